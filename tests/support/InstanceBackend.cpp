#include "InstanceBackend.h"

#include <strings.h>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"

namespace tb {

namespace {
bool sameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }
const std::vector<StoredProperty> kNone;
}  // namespace

// ---------------------------------------------------------------- properties

void EntityPropertyStore::put(unsigned long id, const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId)
{
    for (StoredProperty& p : props_[id]) {
        if (sameName(p.name, name)) {
            p.type = type;
            p.value = value;
            return;
        }
    }
    props_[id].push_back({name, type, value, propId});
}

const StoredProperty* EntityPropertyStore::find(unsigned long id, const std::string& name) const
{
    for (const StoredProperty& p : properties(id))
        if (sameName(p.name, name)) return &p;
    return nullptr;
}

const std::vector<StoredProperty>& EntityPropertyStore::properties(unsigned long id) const
{
    auto it = props_.find(id);
    return it == props_.end() ? kNone : it->second;
}

void EntityPropertyStore::fail(int slot, int status, const std::string& text, bool deliverFirst)
{
    failures_[slot].push_back({status, text, deliverFirst});
}

bool EntityPropertyStore::takeFailure(int slot, Failure& f)
{
    auto it = failures_.find(slot);
    if (it == failures_.end() || it->second.empty()) return false;
    f = it->second.front();
    it->second.pop_front();
    return true;
}

void EntityPropertyStore::erase(unsigned long id, const std::string& name)
{
    std::vector<StoredProperty>& list = props_[id];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (sameName(it->name, name)) {
            list.erase(it);
            return;
        }
    }
}

int EntityPropertyStore::load(int slot, unsigned long id, std::string& err, PropCallBack* cb)
{
    Failure f{};
    bool failing = takeFailure(slot, f);
    if (!failing || f.deliverFirst)
        for (const StoredProperty& p : properties(id)) cb->getPropertiesCallback(p.name, p.type, p.value, p.propId);
    if (!failing) return 0;
    err = f.text;
    return f.status;
}

int EntityPropertyStore::write(int slot, unsigned long id, const std::list<const ApplProperty*>& records,
                               std::string& err)
{
    Failure f{};
    if (takeFailure(slot, f)) {
        err = f.text;
        return f.status;
    }
    for (const ApplProperty* r : records)
        put(id, r->getNameString(), static_cast<unsigned long>(r->getType()), r->getValueString());
    return 0;
}

int EntityPropertyStore::remove(int slot, unsigned long id, const std::list<const ApplProperty*>& records,
                                std::string& err)
{
    Failure f{};
    if (takeFailure(slot, f)) {
        err = f.text;
        return f.status;
    }
    for (const ApplProperty* r : records) erase(id, r->getNameString());
    return 0;
}

int EntityPropertyStore::removeNames(int slot, unsigned long id, const std::list<std::string>& names,
                                     std::string& err)
{
    Failure f{};
    if (takeFailure(slot, f)) {
        err = f.text;
        return f.status;
    }
    for (const std::string& n : names) erase(id, n);
    return 0;
}

// ---------------------------------------------------------------- instances

const InstanceRecord* InstanceStore::record(unsigned long id) const
{
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

void InstanceStore::serve(ScriptableBackend& backend)
{
    backend.on<InstInterface, 2>([this](unsigned long id, std::string& name, unsigned long& flags,
                                        unsigned long& krpId, unsigned long& krpTime, unsigned long& origKrId,
                                        std::string& guid, std::string&, void*) {
        const InstanceRecord* r = record(id);
        if (r == nullptr) return YK_INSTANCE_NOT_FOUND;
        name = r->name;
        flags = r->flags;
        krpId = r->krpId;
        krpTime = r->krpTime;
        origKrId = r->origKrId;
        guid = r->guid;
        return 0;
    });
    backend.on<InstInterface, 3>([this](unsigned long id, std::string& name, unsigned long& flags, int,
                                        unsigned long krpId, unsigned long krpTime, std::string&, void*) {
        InstanceRecord& r = records_[id];
        r.name = name;
        r.flags = flags;
        r.krpId = krpId;
        r.krpTime = krpTime;
    });
    backend.on<InstInterface, 6>([this](unsigned long id, long, std::string& err, PropCallBack* cb, void*) {
        return props.load(6, id, err, cb);
    });
    backend.on<InstInterface, 7>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                        std::string& err, void*, int*) { return props.write(7, id, records, err); });
    backend.on<InstInterface, 8>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                        std::string& err, void*, int*) { return props.remove(8, id, records, err); });
    backend.on<InstInterface, 9>([this](unsigned long id, const std::list<std::string>& names, bool, std::string& err,
                                        void*, int*) { return props.removeNames(9, id, names, err); });
}

// ---------------------------------------------------------------- subclients

void SubclientPropertyStore::serve(ScriptableBackend& backend)
{
    backend.on<SCInterface, 2>([this](unsigned long id, std::string&, unsigned long& flags, unsigned long&,
                                      unsigned long&, unsigned long&, std::string&, std::string&, void*) {
        auto it = flags_.find(id);
        flags = it == flags_.end() ? 0 : it->second;
    });
    backend.on<SCInterface, 5>([this](unsigned long id, long, std::string& err, PropCallBack* cb, void*) {
        return props.load(5, id, err, cb);
    });
    backend.on<SCInterface, 6>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                      std::string& err, void*, int*) { return props.write(6, id, records, err); });
    backend.on<SCInterface, 7>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                      std::string& err, void*, int*) { return props.remove(7, id, records, err); });
    backend.on<SCInterface, 8>([this](unsigned long id, const std::list<std::string>& names, bool, std::string& err,
                                      void*, int*) { return props.removeNames(8, id, names, err); });
}

// ---------------------------------------------------------------- fixture

void EntityBackendTest::SetUp()
{
    BackendTest::SetUp();
    instances.serve(backend());
    subclients.serve(backend());
    content.serve(backend());
    onRuvadare(false);
}

void EntityBackendTest::TearDown()
{
    EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
    BackendTest::TearDown();
}

void EntityBackendTest::onRuvadare(bool yes)
{
    setPlatformType(yes ? 1 : 4);
    PlatformInfoSingleton::deletePlatformInfoSingleton();
    PlatformInfoSingleton::getPlatformInfoSingleton();
}

}  // namespace tb
