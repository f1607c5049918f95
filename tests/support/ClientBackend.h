// Client-interface helpers for tests, on top of the scriptable back end.
//
// ClientPropertyStore keeps the stored properties of clients in memory and
// serves the property operations of the ClientInterface from them:
//   6 getProperties        hands each stored property of the client to the
//                          callback, in storage order; 0 (also when none)
//   7 setProperties        stores each record (name matched without regard
//                          to case: the value and type replace the stored
//                          ones, a new name is appended)
//   8 removeProperties     removes the records' names
//   9 removePropertiesByName  removes the names
// Usage:
//   tb::ClientPropertyStore store;
//   store.serve(backend());                    // after install()
//   store.put(42, "DiskFullPercent", 7, "80");
//   store.fail(7, 0x1234, "disk full");        // next write fails, stores nothing
//   store.fail(6, 0xa00018, "", true);         // next load delivers, then answers
// The answers of fail() win over the scriptable back end's answer(); calls
// and object counts are read from the back end as usual. ClientBackendTest
// (below) sets this up per test.
#pragma once

#include <string>
#include <vector>

#include "PropertyStore.h"
#include "ScriptableBackend.h"

namespace tb {

// put, find, properties, clear and fail come from PropertyStore (ids are
// client ids). For slot 6, fail's deliverFirst hands the stored properties
// to the callback before answering.
class ClientPropertyStore : public PropertyStore {
public:
    // Installs the store's actions for slots 6 to 9 of the ClientInterface.
    // The store must outlive every call the back end serves with it.
    void serve(ScriptableBackend& backend);
};

// Fixture base for client tests: the scriptable back end with a property
// store serving the client's property operations, and a check at the end of
// every test that no interface object was left unreleased.
class ClientBackendTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls of one ClientInterface slot (usable inside EXPECT_* macros).
    template <int Slot>
    std::vector<Call> clientCalls() { return backend().calls<ClientInterface, Slot>(); }
    // Property loads (slot 6) and writes (slot 7) that reached the back end.
    int loads() { return static_cast<int>(backend().calls<ClientInterface, 6>().size()); }
    int writes() { return static_cast<int>(backend().calls<ClientInterface, 7>().size()); }

    ClientPropertyStore store;
};

}  // namespace tb
