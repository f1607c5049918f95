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
// SubclientPropertyStore serves the same property operations of the
// SCInterface (5 load, 6 write, 7 remove, 8 remove by name) and its record
// lookup (2) from a flags word per subclient.
// Content operations: ContentStore (ContentBackend.h).
//
//   tb::InstanceStore inst;
//   inst.serve(backend());
//   inst.putRecord(5, {"inst5", 0, 11, 12, 13, "GUID-5"});
//   inst.props.put(5, "Snap Engine", 10, "3");
//   inst.props.fail(7, 0x1234, "disk full");   // next write fails
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ClientBackend.h"  // StoredProperty
#include "ContentBackend.h"

namespace tb {

// Properties of entities of one kind, with scripted failures per slot.
class EntityPropertyStore {
public:
    void put(unsigned long id, const std::string& name, unsigned long type, const std::string& value,
             unsigned long propId = 0);
    const StoredProperty* find(unsigned long id, const std::string& name) const;
    const std::vector<StoredProperty>& properties(unsigned long id) const;
    void clear() { props_.clear(); }
    void fail(int slot, int status, const std::string& text = {}, bool deliverFirst = false);

    // Bodies of the four operations (used by the serving stores).
    int load(int slot, unsigned long id, std::string& err, PropCallBack* cb);
    int write(int slot, unsigned long id, const std::list<const ApplProperty*>& records, std::string& err);
    int remove(int slot, unsigned long id, const std::list<const ApplProperty*>& records, std::string& err);
    int removeNames(int slot, unsigned long id, const std::list<std::string>& names, std::string& err);

private:
    struct Failure {
        int status;
        std::string text;
        bool deliverFirst;
    };
    bool takeFailure(int slot, Failure& f);
    void erase(unsigned long id, const std::string& name);

    std::map<unsigned long, std::vector<StoredProperty>> props_;
    std::map<int, std::deque<Failure>> failures_;
};

struct InstanceRecord {
    std::string name;
    unsigned long flags = 0;
    unsigned long krpId = 0;
    unsigned long krpTime = 0;
    unsigned long origKrId = 0;
    std::string guid;
};

class InstanceStore {
public:
    void serve(ScriptableBackend& backend);
    void putRecord(unsigned long id, const InstanceRecord& record) { records_[id] = record; }
    const InstanceRecord* record(unsigned long id) const;

    EntityPropertyStore props;

private:
    std::map<unsigned long, InstanceRecord> records_;
};

class SubclientPropertyStore {
public:
    void serve(ScriptableBackend& backend);
    // Subclients without a flags word look up with flags 0.
    void setFlags(unsigned long id, unsigned long flags) { flags_[id] = flags; }

    EntityPropertyStore props;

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
