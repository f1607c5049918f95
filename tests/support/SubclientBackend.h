// Subclient-interface helpers for tests, on top of the scriptable back end.
//
// SubclientStore keeps stored subclients (record and properties) in memory
// and serves the record and property operations of the SCInterface:
//   2 lookupSubclientById     fills the record of the id; YK_SUBCLIENT_NOT_FOUND
//                             when there is none
//   3 lookupSubclientByGUID   the same by GUID (exact), filling the id
//   4 updateSubclient         stores name, flags word, KRPid and KRPtime
//   5 loadSubclientProperties hands each stored property of the subclient to
//                             the callback, in storage order; 0 (also when none)
//   6 writeSubclientProperties  stores each record (name matched without
//                             regard to case: value and type replace the
//                             stored ones, a new name is appended)
//   7 removeSubclientProperties the records' names are removed
//   8 removeSubclientPropertiesByName  the names are removed
// Every property write and removal is also kept in history(), in order,
// with the preserve-PIT value it carried.
// It also answers the four direct queries:
//   18 expandFileTypes        the text becomes fileTypesAnswer (the texts
//                             that came in are kept in fileTypeRequests)
//   19 readFSBackupsetContent the two texts become backupSetContent and
//                             fileTypesAnswer; backupSetIds are appended
//   20 readSmartCopySubclients appends smartCopies[subclient id]
//   21 writeContentGroups      appends (number, text) to contentGroups
// A queued fail() of these slots answers its status after the store has
// delivered (deliverFirst) or without delivering.
// Usage:
//   tb::SubclientStore store;
//   store.serve(backend());                       // after install()
//   store.addSubclient({7, "sc", "GUID-7", 0x1});
//   store.put(7, "sys:nStreams", 7, "3");
//   store.fail(6, 0x1234, "disk full");           // next write fails, stores nothing
//   store.fail(5, 0xa00018, "", true);            // next load delivers, then answers
//   store.setChangeIndicator(6, 0x6000);          // next write sets *change
// The answers of fail() win over the scriptable back end's answer(); calls
// and object counts are read from the back end as usual.
// SubclientBackendTest (below) sets this up per test.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/SubclientInterface.h"
#include "ClientBackend.h"
#include "PropertyStore.h"
#include "RowWalker.h"
#include "ScriptableBackend.h"

namespace tb {

struct SubclientRecord {
    unsigned long id = 0;
    std::string name;
    std::string guid;
    unsigned long flags = 0;
    unsigned long krpId = 0;
    unsigned long krpTime = 0;
    unsigned long origKrId = 0;
};

// One property write or removal that reached the store.
struct SubclientPropertyOp {
    int slot;  // 6 write, 7 removal by record, 8 removal by name
    std::string name;
    unsigned long type;  // 0 for removals by name
    std::string value;
    bool preservePIT;
};

// put, find, properties, clear and fail come from PropertyStore (ids are
// subclient ids). For slots 2, 3 and 5, fail's deliverFirst fills the
// out-values / hands the properties to the callback before answering.
class SubclientStore : public PropertyStore {
public:
    // Installs the store's actions for slots 2 to 8 of the SCInterface. The
    // store must outlive every call the back end serves with it.
    void serve(ScriptableBackend& backend);

    void addSubclient(const SubclientRecord& record);
    // The stored record of that id, or null.
    const SubclientRecord* record(unsigned long id) const;

    const std::vector<SubclientPropertyOp>& history() const { return history_; }

    // What the direct queries answer and what they received.
    std::string fileTypesAnswer;
    std::vector<std::string> fileTypeRequests;
    std::string backupSetContent;
    std::vector<unsigned long> backupSetIds;
    std::map<unsigned long, std::vector<RefCopySCInfo>> smartCopies;
    std::vector<std::pair<unsigned long, std::string>> contentGroups;

    // The next successful call of slot 6, 7 or 8 stores value through its
    // change indicator (when the caller passed one).
    void setChangeIndicator(int slot, int value);

private:
    void applyChange(int slot, int* change);
    void serveQueries(ScriptableBackend& backend);

    std::map<unsigned long, SubclientRecord> records_;
    std::vector<SubclientPropertyOp> history_;
    std::map<int, std::deque<int>> changes_;
};

// Fixture base for subclient tests: the scriptable back end with a store
// serving the subclient's record and property operations, and a check at the
// end of every test that no interface object was left unreleased.
class SubclientBackendTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls of one SCInterface slot (usable inside EXPECT_* macros).
    template <int Slot>
    std::vector<Call> scCalls() { return backend().calls<SCInterface, Slot>(); }
    template <int Slot>
    int count() { return static_cast<int>(scCalls<Slot>().size()); }
    // Property loads (slot 5) and writes (slot 6) that reached the back end.
    int loads() { return count<5>(); }
    int writes() { return count<6>(); }

    SubclientStore store;
};

// Fixture base of tests on one subclient record: the store is emptied and
// given `record` before every test and again at each restart().
class OneSubclientTest : public SubclientBackendTest {
protected:
    explicit OneSubclientTest(SubclientRecord record) : record_(std::move(record)) {}
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        restart();
    }
    void restart()
    {
        store.clear();
        store.addSubclient(record_);
    }
    // A walker harness over the record: restart() before each row, entities
    // made of `args`, values stored under the record's id.
    template <class E, class... Args>
    RowHarness<E> rowHarness(Args... args)
    {
        RowHarness<E> h;
        h.restart = [this] { restart(); };
        h.make = [args...] { return std::make_unique<E>(args...); };
        rowStoreOf(h, store, record_.id);
        return h;
    }

private:
    SubclientRecord record_;
};

}  // namespace tb
