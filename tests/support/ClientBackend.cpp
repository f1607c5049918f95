#include "ClientBackend.h"

#include "AppMgr/Properties.h"

namespace tb {

namespace {
const std::vector<StoredProperty> kNone;
}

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
        if (!f.text.empty()) err = f.text;
        return f.status;
    });
    backend.on<ClientInterface, 7>([this](unsigned long clientId,
                                          const std::list<const ApplProperty*>& records, bool,
                                          std::string& err, void*, int*) -> int {
        Failure f;
        if (takeFailure(7, f)) {
            if (!f.text.empty()) err = f.text;
            return f.status;
        }
        for (const ApplProperty* r : records)
            if (r) store(clientId, r->getNameString(), static_cast<unsigned long>(r->getType()),
                         r->getValueString(), r->getPropId());
        return 0;
    });
    backend.on<ClientInterface, 8>([this](unsigned long clientId,
                                          const std::list<const ApplProperty*>& records, bool,
                                          std::string& err, void*, int*) -> int {
        Failure f;
        if (takeFailure(8, f)) {
            if (!f.text.empty()) err = f.text;
            return f.status;
        }
        for (const ApplProperty* r : records)
            if (r) remove(clientId, r->getNameString());
        return 0;
    });
    backend.on<ClientInterface, 9>([this](unsigned long clientId, const std::list<std::string>& names,
                                          bool, std::string& err, void*, int*) -> int {
        Failure f;
        if (takeFailure(9, f)) {
            if (!f.text.empty()) err = f.text;
            return f.status;
        }
        for (const std::string& n : names) remove(clientId, n);
        return 0;
    });
}

void ClientPropertyStore::put(unsigned long clientId, const std::string& name, unsigned long type,
                              const std::string& value, unsigned long propId)
{
    store(clientId, name, type, value, propId);
}

const StoredProperty* ClientPropertyStore::find(unsigned long clientId, const std::string& name) const
{
    for (const StoredProperty& p : properties(clientId))
        if (propertyNamesMatch(p.name, name, false)) return &p;
    return nullptr;
}

const std::vector<StoredProperty>& ClientPropertyStore::properties(unsigned long clientId) const
{
    auto it = props_.find(clientId);
    return it == props_.end() ? kNone : it->second;
}

void ClientPropertyStore::fail(int slot, int status, const std::string& text, bool deliverFirst)
{
    failures_[slot].push_back({status, text, deliverFirst});
}

bool ClientPropertyStore::takeFailure(int slot, Failure& f)
{
    auto it = failures_.find(slot);
    if (it == failures_.end() || it->second.empty()) return false;
    f = it->second.front();
    it->second.pop_front();
    return true;
}

void ClientPropertyStore::store(unsigned long clientId, const std::string& name, unsigned long type,
                                const std::string& value, unsigned long propId)
{
    std::vector<StoredProperty>& props = props_[clientId];
    for (StoredProperty& p : props) {
        if (propertyNamesMatch(p.name, name, false)) {
            p.type = type;
            p.value = value;
            return;
        }
    }
    props.push_back({name, type, value, propId});
}

void ClientPropertyStore::remove(unsigned long clientId, const std::string& name)
{
    std::vector<StoredProperty>& props = props_[clientId];
    for (auto it = props.begin(); it != props.end();) {
        if (propertyNamesMatch(it->name, name, false))
            it = props.erase(it);
        else
            ++it;
    }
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
