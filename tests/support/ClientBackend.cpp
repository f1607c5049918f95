/*
 * Connects slots 6 to 9 of the ClientInterface to the in-memory property store: each lambda passes
 * its client id, records or names and error text to the matching PropertyStore operation, along
 * with its own slot number, and returns that operation's status. The fixture starts the base back
 * end, then serves the store, and at teardown checks that every interface object was released.
 */
#include "ClientBackend.h"

#include "AppMgr/Properties.h"

namespace tb {

void ClientPropertyStore::serve(ScriptableBackend& backend)
{
    // The unnamed long, bool, void* and int* parameters only match the slot's signature. The slot
    // number passed on is what fail() scripts are given, so a failure queued for slot 6 applies to
    // this load.
    backend.on<ClientInterface, 6>([this](unsigned long clientId, long, std::string& err,
                                          PropCallBack* callback, void*) -> int {
        return loadProperties(6, clientId, err, callback);
    });
    backend.on<ClientInterface, 7>([this](unsigned long clientId,
                                          const std::list<const ApplProperty*>& records, bool,
                                          std::string& err, void*, int*) -> int {
        return writeProperties(7, clientId, records, err);
    });
    backend.on<ClientInterface, 8>([this](unsigned long clientId,
                                          const std::list<const ApplProperty*>& records, bool,
                                          std::string& err, void*, int*) -> int {
        return removeProperties(8, clientId, records, err);
    });
    backend.on<ClientInterface, 9>([this](unsigned long clientId, const std::list<std::string>& names,
                                          bool, std::string& err, void*, int*) -> int {
        return removePropertyNames(9, clientId, names, err);
    });
}

void ClientBackendTest::SetUp()
{
    BackendTest::SetUp();
    // The store is served only after the base SetUp has prepared the back end its actions are
    // installed on.
    store.serve(backend());
}

void ClientBackendTest::TearDown()
{
    EXPECT_EQ(backend().live(), 0) << "interface objects were not released";
    BackendTest::TearDown();
}

}  // namespace tb
