/*
 * Connects InstanceStore and SubclientPropertyStore to the scriptable back end's instance and
 * subclient interfaces, and sets up the EntityBackendTest fixture. Record lookups and updates use
 * the records_ map or the flags_ map. Property operations go to the PropertyStore base through
 * loadProperties, writeProperties, removeProperties and removePropertyNames, each called with its
 * own operation number and the entity id. SetUp runs the base SetUp first, because the serve calls
 * register on backend(). TearDown checks for unreleased interface objects before the base tears
 * down.
 */
#include "InstanceBackend.h"

#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"

namespace tb {

// ---------------------------------------------------------------- instances

const InstanceRecord* InstanceStore::record(unsigned long id) const
{
    // find keeps the const lookup from inserting, and an unknown id gives nullptr.
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

void InstanceStore::serve(ScriptableBackend& backend)
{
    backend.on<InstInterface, 2>([this](unsigned long id, std::string& name, unsigned long& flags,
                                        unsigned long& krpId, unsigned long& krpTime, unsigned long& origKrId,
                                        std::string& guid, std::string&, void*) {
        const InstanceRecord* r = record(id);
        // An unknown id fails before any out-parameter is written.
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
        // operator[] creates a record for a new id, so updating an unknown instance stores it.
        // origKrId and guid keep their earlier values, or their defaults for a new record.
        InstanceRecord& r = records_[id];
        r.name = name;
        r.flags = flags;
        r.krpId = krpId;
        r.krpTime = krpTime;
    });
    backend.on<InstInterface, 6>([this](unsigned long id, long, std::string& err, PropCallBack* cb, void*) {
        // The operation number passed along is what a scripted failure of PropertyStore is matched
        // against, as in fail(7, ...).
        return loadProperties(6, id, err, cb);
    });
    backend.on<InstInterface, 7>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                        std::string& err, void*, int*) { return writeProperties(7, id, records, err); });
    // The availability-group write: the same store as operation 7.
    backend.on<InstInterface, 12>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                         std::string& err, void*, int*) { return writeProperties(12, id, records, err); });
    backend.on<InstInterface, 8>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                        std::string& err, void*, int*) { return removeProperties(8, id, records, err); });
    backend.on<InstInterface, 9>([this](unsigned long id, const std::list<std::string>& names, bool, std::string& err,
                                        void*, int*) { return removePropertyNames(9, id, names, err); });
}

// ---------------------------------------------------------------- subclients

void SubclientPropertyStore::serve(ScriptableBackend& backend)
{
    backend.on<SCInterface, 2>([this](unsigned long id, std::string&, unsigned long& flags, unsigned long&,
                                      unsigned long&, unsigned long&, std::string&, std::string&, void*) {
        auto it = flags_.find(id);
        // A subclient with no flags word answers 0, and the lambda leaves the other out-parameters
        // as the caller passed them.
        flags = it == flags_.end() ? 0 : it->second;
    });
    backend.on<SCInterface, 5>([this](unsigned long id, long, std::string& err, PropCallBack* cb, void*) {
        return loadProperties(5, id, err, cb);
    });
    backend.on<SCInterface, 6>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                      std::string& err, void*, int*) { return writeProperties(6, id, records, err); });
    backend.on<SCInterface, 7>([this](unsigned long id, const std::list<const ApplProperty*>& records, bool,
                                      std::string& err, void*, int*) { return removeProperties(7, id, records, err); });
    backend.on<SCInterface, 8>([this](unsigned long id, const std::list<std::string>& names, bool, std::string& err,
                                      void*, int*) { return removePropertyNames(8, id, names, err); });
}

// ---------------------------------------------------------------- fixture

void EntityBackendTest::SetUp()
{
    BackendTest::SetUp();
    instances.serve(backend());
    subclients.serve(backend());
    content.serve(backend());
    // Each test starts on the client platform, and a test calls onRuvadare(true) to switch.
    onRuvadare(false);
}

void EntityBackendTest::TearDown()
{
    // EXPECT rather than ASSERT, so the base TearDown still runs when objects leak.
    EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
    BackendTest::TearDown();
}

void EntityBackendTest::onRuvadare(bool yes)
{
    // The yes flag selects between the two platform type values.
    setPlatformType(yes ? 1 : 4);
    // Deleting the cached singleton and asking for it again makes it get built anew after the type
    // change, instead of keeping the old platform info.
    PlatformInfoSingleton::deletePlatformInfoSingleton();
    PlatformInfoSingleton::getPlatformInfoSingleton();
}

}  // namespace tb
