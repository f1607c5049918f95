// Instance-interface helpers for tests, on top of the scriptable back end.
//
// InstanceStore keeps instance records and properties in memory and serves
// the InstInterface:
//   2 lookupInstance        the stored record; YK_INSTANCE_NOT_FOUND when none
//   3 updateInstance        stores name, flags, KRPid, KRPtime
//   6 loadInstanceProperties  hands each stored property to the callback; 0
//   7 writeInstanceProperties stores each record (name matched without regard
//                             to case: value and type replace, else appended)
//   8 removeInstanceProperties, 9 removeInstancePropertiesByName
//   12 writeAGInstanceProperties  as 7 (the availability-group write)
// put, find, properties, clear and fail come from PropertyStore (ids are
// instance ids, or subclient ids in SubclientPropertyStore); for the load
// slot, fail's deliverFirst hands the properties to the callback first.
// SubclientPropertyStore serves the same property operations of the
// SCInterface (5 load, 6 write, 7 remove, 8 remove by name) and its record
// lookup (2) from a flags word per subclient.
// Content operations: ContentStore (ContentBackend.h).
//
//   tb::InstanceStore inst;
//   inst.serve(backend());
//   inst.putRecord(5, {"inst5", 0, 11, 12, 13, "GUID-5"});
//   inst.put(5, "Snap Engine", 10, "3");
//   inst.fail(7, 0x1234, "disk full");   // next write fails
#pragma once

#include <map>
#include <string>

#include "ClientBackend.h"
#include "ContentBackend.h"
#include "PropertyStore.h"

namespace tb {

struct InstanceRecord {
    std::string name;
    unsigned long flags = 0;
    unsigned long krpId = 0;
    unsigned long krpTime = 0;
    unsigned long origKrId = 0;
    std::string guid;
};

class InstanceStore : public PropertyStore {
public:
    void serve(ScriptableBackend& backend);
    void putRecord(unsigned long id, const InstanceRecord& record) { records_[id] = record; }
    const InstanceRecord* record(unsigned long id) const;

private:
    std::map<unsigned long, InstanceRecord> records_;
};

class SubclientPropertyStore : public PropertyStore {
public:
    void serve(ScriptableBackend& backend);
    // Subclients without a flags word look up with flags 0.
    void setFlags(unsigned long id, unsigned long flags) { flags_[id] = flags; }

private:
    std::map<unsigned long, unsigned long> flags_;
};

// Fixture base: the scriptable back end with instance records, subclient
// records, properties of both and content of both, and a check at the end
// of every test that no interface object was left unreleased.
class EntityBackendTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the process the Ruvadare (platform bit 0) or a client.
    void onRuvadare(bool yes);

    // Calls of one slot (plain functions, usable inside EXPECT_* macros).
    int count(AppMgrLibInterfaceType kind, int slot) { return static_cast<int>(backend().calls(kind, slot).size()); }
    Call last(AppMgrLibInterfaceType kind, int slot) { return backend().calls(kind, slot).back(); }

    InstanceStore instances;
    SubclientPropertyStore subclients;
    ContentStore content;
};

}  // namespace tb
