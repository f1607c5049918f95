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

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ScriptableBackend.h"

namespace tb {

struct StoredProperty {
    std::string name;
    unsigned long type = 0;
    std::string value;
    unsigned long propId = 0;
};

class ClientPropertyStore {
public:
    // Installs the store's actions for slots 6 to 9 of the ClientInterface.
    // The store must outlive every call the back end serves with it.
    void serve(ScriptableBackend& backend);

    void put(unsigned long clientId, const std::string& name, unsigned long type,
             const std::string& value, unsigned long propId = 0);
    // The stored property of that name (case ignored), or null.
    const StoredProperty* find(unsigned long clientId, const std::string& name) const;
    const std::vector<StoredProperty>& properties(unsigned long clientId) const;
    void clear() { props_.clear(); }

    // The next call of that slot answers status (and text, written into the
    // operation's error text) without changing the store. For slot 6,
    // deliverFirst hands the stored properties to the callback before
    // answering.
    void fail(int slot, int status, const std::string& text = {}, bool deliverFirst = false);

private:
    struct Failure {
        int status;
        std::string text;
        bool deliverFirst;
    };
    bool takeFailure(int slot, Failure& f);
    void store(unsigned long clientId, const std::string& name, unsigned long type,
               const std::string& value, unsigned long propId);
    void remove(unsigned long clientId, const std::string& name);

    std::map<unsigned long, std::vector<StoredProperty>> props_;
    std::map<int, std::deque<Failure>> failures_;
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
