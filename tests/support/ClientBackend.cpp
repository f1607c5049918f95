#include "ClientBackend.h"

#include "AppMgr/Properties.h"

namespace tb {

void ClientPropertyStore::serve(ScriptableBackend& backend)
{
    backend.on<ClientInterface, 6>([this](unsigned long clientId, long, std::string& err,
                                          PropCallBack* callback, void*) -> int {
        Failure f;
        bool failing = takeFailure(6, f);
        if (!failing || f.deliverFirst) {
            // A copy: a callback may not change the store, but be safe.
            std::vector<StoredProperty> props = properties(clientId);
            for (const StoredProperty& p : props)
                callback->getPropertiesCallback(p.name, p.type, p.value, p.propId);
        }
        if (!failing) return 0;
        return answer(f, err);
    });
    backend.on<ClientInterface, 7>([this](unsigned long clientId,
                                          const std::list<const ApplProperty*>& records, bool,
                                          std::string& err, void*, int*) -> int {
        Failure f;
        if (takeFailure(7, f)) return answer(f, err);
        for (const ApplProperty* r : records)
            if (r) put(clientId, r->getNameString(), static_cast<unsigned long>(r->getType()),
                       r->getValueString(), r->getPropId());
        return 0;
    });
    backend.on<ClientInterface, 8>([this](unsigned long clientId,
                                          const std::list<const ApplProperty*>& records, bool,
                                          std::string& err, void*, int*) -> int {
        Failure f;
        if (takeFailure(8, f)) return answer(f, err);
        for (const ApplProperty* r : records)
            if (r) remove(clientId, r->getNameString());
        return 0;
    });
    backend.on<ClientInterface, 9>([this](unsigned long clientId, const std::list<std::string>& names,
                                          bool, std::string& err, void*, int*) -> int {
        Failure f;
        if (takeFailure(9, f)) return answer(f, err);
        for (const std::string& n : names) remove(clientId, n);
        return 0;
    });
}

void ClientBackendTest::SetUp()
{
    BackendTest::SetUp();
    store.serve(backend());
}

void ClientBackendTest::TearDown()
{
    EXPECT_EQ(backend().live(), 0) << "interface objects were not released";
    BackendTest::TearDown();
}

}  // namespace tb
