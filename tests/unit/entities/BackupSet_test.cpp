// The backup set: record lifecycle and flags, the property road, the settings
// table and the subclient-policy operations.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "AppMgr/BackupSet.h"
#include "BackupSetBackend.h"
#include "RowCases.h"

namespace App {
enum MSCloudRegion : int {};
}

namespace {

constexpr unsigned long kBackupSet = 77;
// Only the identity of this pointer matters: tests check that the very same pointer reaches the
// back end.
void* const kCtx = reinterpret_cast<void*>(0xb5);

// The base supplies the scripted back end, the backup set property store and the call records read
// through calls<N>() and loads().
class BackupSetTest : public tb::EntityStoreTest<tb::BackupSetPropertyStore> {
protected:
    void serveRecord(const std::string& name, unsigned long flags, unsigned long krpId, const std::string& guid)
    {
        // Fills the record on slot 2. Time is krpId + 1, orig is always 5 and m is always 1234, so
        // copies and updates can be checked field by field. The lambda copies its arguments, so it
        // outlives the caller's strings.
        backend().on<BSInterface, 2>([=](unsigned long, std::string& n, unsigned long& f, unsigned long& id,
                                         unsigned long& t, unsigned long& orig, std::string& g, unsigned long& m,
                                         std::string&, void*) {
            n = name;
            f = flags;
            id = krpId;
            t = krpId + 1;
            orig = 5;
            g = guid;
            m = 1234;
        });
    }
};

// Before any lookup, the object already answers orig KR id 2 with a low write flag, and reading
// them makes no back-end call at all.
TEST_F(BackupSetTest, NewObjectAndUpdateBeforeLookup)
{
    BackupSet bs(kBackupSet);
    unsigned long orig = 0;
    EXPECT_EQ(bs.getOrigKRId(orig, kCtx), 0);
    EXPECT_EQ(orig, 2UL);
    EXPECT_FALSE(bs.getWriteFlag());
    EXPECT_TRUE(backend().calls().empty());
    // Not looked up: the update logs and sends nothing.
    EXPECT_EQ(bs.update(kCtx), 0);
    EXPECT_TRUE(calls<3>().empty());
    EXPECT_NE(logText().find("No update will be done on BackupSet Object."), std::string::npos);

    // The write interface is fetched first; without one its failure is the
    // answer, and the two messages follow it in the log.
    backend().serve(BSInterfaceType, false);
    EXPECT_EQ(bs.update(kCtx), YK_GET_INTERFACE_FAILED);
    std::string log = logText();
    std::size_t failed = log.find("get Interface failed");
    // The search for the second message starts past the first "No update..." entry, so it matches
    // only text logged by the second update. The interface failure must appear before that text.
    std::size_t second = log.find("BackupSet object is getting modified without having initilized.",
                                  log.find("No update will be done on BackupSet Object.") + 1);
    ASSERT_NE(failed, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(failed, second);
}

// Served flags 0x1 pass through setMining, setHidden and clearSPOffice365 and reach the update as
// 0x21, with isMining then reading false. Only one slot 2 lookup is made. The update sends krp id
// 9 as argument 4, orig 5 as argument 6 and the GUID as argument 7, then clears the modified mark
// while keeping the record looked up.
TEST_F(BackupSetTest, FlagsChangeAfterOneLookupAndTravelWithUpdate)
{
    serveRecord("bs", 0x1, 9, "G1");
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setMining(kCtx), 0);
    bool office = false;
    EXPECT_EQ(bs.isSPOffice365(office, kCtx), 0);
    EXPECT_TRUE(office);
    EXPECT_EQ(bs.setHidden(kCtx), 0);
    EXPECT_EQ(bs.clearSPOffice365(kCtx), 0);
    bool mining = true;
    bs.isMining(mining, kCtx);
    EXPECT_FALSE(mining);
    EXPECT_TRUE(bs.isModified());
    EXPECT_EQ(calls<2>().size(), 1u);
    ASSERT_EQ(bs.update(kCtx), 0);
    auto up = calls<3>();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].arg<unsigned long>(2), 0x21UL);
    EXPECT_EQ(up[0].arg<unsigned long>(4), 9UL);
    EXPECT_EQ(up[0].arg<unsigned long>(6), 5UL);
    EXPECT_EQ(up[0].arg<std::string>(7), "G1");
    EXPECT_FALSE(bs.isModified());
    EXPECT_TRUE(bs.isLookedUp());
}

// A flag setter whose lookup fails returns the lookup status and its error text and marks nothing
// modified. The flags getter returns the same status and leaves the -1 in its output untouched.
TEST_F(BackupSetTest, FlagSetterWhoseLookupFailsChangesNothing)
{
    backend().answer<BSInterface, 2>(0x60001, "no such backup set");
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setHidden(kCtx), 0x60001);
    EXPECT_EQ(bs.getErrorString(), "no such backup set");
    EXPECT_FALSE(bs.isModified());
    long flags = -1;
    EXPECT_EQ(bs.getBackupSetStatusFlags(flags, kCtx), 0x60001);
    EXPECT_EQ(flags, -1);
}

// On platform type 1, update drops the record, so the following isHidden looks it up again: slot 2
// is called twice.
TEST_F(BackupSetTest, OnTheRuvadareAnUpdateDropsTheRecord)
{
    setPlatformType(1);
    serveRecord("bs", 0, 1, "");
    BackupSet bs(kBackupSet);
    ASSERT_EQ(bs.setHidden(kCtx), 0);
    ASSERT_EQ(bs.update(kCtx), 0);
    EXPECT_FALSE(bs.isLookedUp());
    bool hidden = false;
    bs.isHidden(hidden, kCtx);
    EXPECT_EQ(calls<2>().size(), 2u);
}

// setBackupSetName compares against the current name. The same name sends nothing, while "  new  "
// is trimmed to "new" and written at once through slot 3. When the next write fails with 0x1234,
// that status is returned and the name stays "new".
TEST_F(BackupSetTest, NameWritesThroughAndFallsBackOnFailure)
{
    serveRecord("old", 0, 1, "");
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setBackupSetName("old", kCtx), 0);
    EXPECT_TRUE(calls<3>().empty());
    EXPECT_EQ(bs.setBackupSetName("  new  ", kCtx), 0);
    ASSERT_EQ(calls<3>().size(), 1u);
    EXPECT_EQ(calls<3>()[0].arg<std::string>(1), "new");
    backend().answer<BSInterface, 3>(0x1234);
    EXPECT_EQ(bs.setBackupSetName("newer", kCtx), 0x1234);
    std::string name;
    bs.getBackupSetName(name, kCtx);
    EXPECT_EQ(name, "new");
}

// Reads on slots 2, 12 and 23 each repeat once after a fallback, giving two calls per slot. The
// second getClientIdForBackupSet adds no slot 23 call, so the client id 42 is kept after the first
// fetch. Writes on slots 3, 10 and 13 are made once and return the fallback.
TEST_F(BackupSetTest, ReadsRepeatOnFallbackAndWritesDoNot)
{
    backend().answer<BSInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<BSInterface, 2>(0);
    backend().answer<BSInterface, 12>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<BSInterface, 12>(0);
    backend().answer<BSInterface, 23>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<BSInterface, 23>(0);
    backend().on<BSInterface, 23>([](unsigned long, unsigned long& c, std::string&, void*) { c = 42; });
    for (int slot : {3, 10, 13}) backend().answer(BSInterfaceType, slot, YK_APPMGR_LQSDB_NET_FALLBACK);
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.lookup(kCtx), 0);
    EXPECT_EQ(bs.initProperties(kCtx), 0);
    unsigned long client = 0;
    EXPECT_EQ(bs.getClientIdForBackupSet(client, kCtx), 0);
    EXPECT_EQ(client, 42UL);
    EXPECT_EQ(bs.getClientIdForBackupSet(client, kCtx), 0);
    for (int slot : {2, 12, 23}) EXPECT_EQ(backend().calls(BSInterfaceType, slot).size(), 2u) << slot;

    EXPECT_EQ(bs.update(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(bs.deleteAll(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(bs.setPlanID(3, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    for (int slot : {3, 10, 13}) EXPECT_EQ(backend().calls(BSInterfaceType, slot).size(), 1u) << slot;

    // A backup set with id 0 yields client id 0 with status 0, overwriting the 9 passed in.
    BackupSet none(0);
    client = 9;
    EXPECT_EQ(none.getClientIdForBackupSet(client, kCtx), 0);
    EXPECT_EQ(client, 0UL);
}

// Copy and assignment keep krp id 31, its time 32 (31 + 1) and the GUID, and both updates send 31
// and 32. Slot 2 is called only for the source's lookup.
TEST_F(BackupSetTest, CopiesCarryEveryRecordField)
{
    serveRecord("bs", 0x8, 31, "GUID-1");
    BackupSet source(kBackupSet);
    ASSERT_EQ(source.lookup(kCtx), 0);
    BackupSet copy(source);
    BackupSet assigned(1);
    assigned = source;
    for (BackupSet* bs : {&copy, &assigned}) {
        unsigned long krp = 0;
        EXPECT_EQ(bs->getKRPid(krp, kCtx), 0);
        EXPECT_EQ(krp, 31UL);
        std::string guid;
        EXPECT_EQ(bs->getGUIDStr(guid, kCtx), 0);
        EXPECT_EQ(guid, "GUID-1");
        ASSERT_EQ(bs->update(kCtx), 0);
    }
    EXPECT_EQ(calls<2>().size(), 1u);
    for (const tb::Call& c : calls<3>()) {
        EXPECT_EQ(c.arg<unsigned long>(4), 31UL);
        EXPECT_EQ(c.arg<unsigned long>(5), 32UL);
    }
}

// Removing a property while the cache is unloaded keeps it unloaded. The later getPlanID therefore
// still performs its one load and sees the 12 stored after the removal.
TEST_F(BackupSetTest, PropertyRemovalOnAClientKeepsAnUnloadedCacheUnloaded)
{
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.removePlanID(kCtx), 0);
    EXPECT_FALSE(bs.arePropsInitialized());
    store.put("Associated Plan", 7, "12");
    int plan = 0;
    EXPECT_EQ(bs.getPlanID(plan, kCtx), 0);
    EXPECT_EQ(plan, 12);
    EXPECT_EQ(loads(), 1);
}

// ---- the settings table -----------------------------------------------------

// The names of BackupSetNames.def as the tests address them: the exported
// constants, and copies of the unit's own.
namespace names {
// Exported and declared names alias the global constants, while unit names are local string copies
// with the same text.
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#define YK_PROPNAME_DECLARED(id, literal) using ::id;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/BackupSetNames.def"
}  // namespace names

// Maps each identifier's text to its literal, giving the harness its key for every row.
std::map<std::string, std::string> nameTable()
{
    return {
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/BackupSetNames.def"
    };
}

// Every row of AppMgr/rows/BackupSetRows.def: absent values and statuses
// (preset and kept values included), round trips under the exact key and
// type code, one write per setter answered from one load with the write flag
// low, a stored value read by the readers without a setter, the numbers the
// positive-number readers take, removals, the name table's text as the key,
// the table entries of the virtual rows.
TEST_F(BackupSetTest, EverySettingRow)
{
    std::vector<tb::RowCase<BackupSet>> rows;
#define YK_CASE_ENTITY BackupSet
#define YK_CASE_KEY(name) names::name
#define YK_CASE_CTX kCtx
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_REMOVE YK_CASE_REMOVE
#include "AppMgr/rows/BackupSetRows.def"
    // 89 rows, and none of them names a status of its own for an absent value.
    EXPECT_EQ(rows.size(), 89u);
    EXPECT_TRUE(tb::absentStatusesOf(rows).empty());

    tb::RowHarness<BackupSet> h = rowHarness<BackupSet>([] { return std::make_unique<BackupSet>(kBackupSet); });
    // For backup sets, the write flag travels as argument 2 of slot 13.
    h.lastWritePit = [&]() -> std::optional<bool> {
        if (calls<13>().empty()) return std::nullopt;
        return calls<13>().back().arg<bool>(2);
    };
    h.literalOf = tb::literalsOf(nameTable());
    h.pinnedSlots = {
        {"isUseDCforBackup", 41},
        {"setUseDCforBackup", 42},
        {"isDecompressData", 51},
        {"setDecompressData", 52},
        {"isOnDemandBackupset", 53},
        {"setOnDemandBackupset", 54},
        {"isLegalHoldBackupset", 55},
        {"isSiloBackupset", 56},
        {"isUseDCserviceForScan", 57},
        {"setUseDCserviceForScan", 58},
        {"setIgnoreKorvelOperationRules", 67},
        {"getIgnoreKorvelOperationRules", 68},
        {"getUserDescritpion", 69},
        {"setUserDescritpion", 70},
        {"isRQXFSMVBackupset", 71},
        {"setRQXFSMVBBackupset", 72},
        {"isWildCardContentBackupset", 73},
        {"setWildCardContentBackupset", 74},
        {"isDedupBackupset", 75},
        {"setDedupBackupset", 76},
    };
    // A getter counts as having a setter when some Set row shares its key; getters without one are
    // checked against a value placed directly in the store.
    auto hasSetter = [&](const tb::RowCase<BackupSet>& get) {
        for (const tb::RowCase<BackupSet>& r : rows)
            if (r.shape == tb::RowShape::Set && r.key == get.key) return true;
        return false;
    };
    h.extra = [&](const tb::RowCase<BackupSet>& row) {
        restart();
        if (row.shape == tb::RowShape::Set) {
            BackupSet bs(kBackupSet);
            expectOneWrite(rows, row, bs);
            EXPECT_FALSE(calls<13>().at(0).arg<bool>(2));  // the base class never raises the write flag
        } else if (row.shape == tb::RowShape::Get && row.how == YkHow::Positive) {
            // A positive-number reader shows "1" only for a stored value above zero: absent, "0"
            // and "-2" all show "0", and "5" shows "1". Each case restarts with a fresh store and
            // object.
            struct Case {
                const char* stored;  // null: absent
                const char* shown;
            } cases[] = {{nullptr, "0"}, {"0", "0"}, {"-2", "0"}, {"5", "1"}};
            for (const Case& c : cases) {
                restart();
                if (c.stored) store.put(row.key, row.code, c.stored);
                BackupSet bs(kBackupSet);
                std::string shown;
                bool kept = false;
                EXPECT_EQ(row.read(bs, shown, kept), 0);
                EXPECT_EQ(shown, c.shown) << (c.stored ? c.stored : "absent");
            }
        } else if (row.shape == tb::RowShape::Get && !hasSetter(row)) {
            // The value "5" is stored under the row's own key and type code; the reader must
            // return it as is.
            store.put(row.key, row.code, "5");
            BackupSet bs(kBackupSet);
            std::string shown;
            bool kept = false;
            EXPECT_EQ(row.read(bs, shown, kept), 0);
            EXPECT_EQ(shown, "5");
        }
    };
    tb::walkRows(rows, h);
}

TEST_F(BackupSetTest, ExportedNamesAreTheStoredKeys)
{
#define YK_PROPNAME_EXPORTED(id, literal) EXPECT_EQ(id, std::string(literal)) << #id;
// Declared names are checked exactly like exported ones.
#define YK_PROPNAME_DECLARED(id, literal) YK_PROPNAME_EXPORTED(id, literal)
#include "names/BackupSetNames.def"
}

TEST_F(BackupSetTest, ReadersWithTheirOwnRules)
{
    // SILO Copy ID 5 makes isSiloBackupset true and isLegalHoldBackupset false.
    store.put("SILO Copy ID", 7, "5");
    store.put("Prefered Web Server ClientId", 7, "-3");
    BackupSet bs(kBackupSet);
    bool silo = false, hold = true;
    EXPECT_EQ(bs.isSiloBackupset(silo, kCtx), 0);
    EXPECT_TRUE(silo);
    EXPECT_EQ(bs.isLegalHoldBackupset(hold, kCtx), 0);
    EXPECT_FALSE(hold);
    // Nothing is stored for the policy, so getSubclientPolicyId overwrites the -5 with 0.
    int policy = -5;
    EXPECT_EQ(bs.getSubclientPolicyId(policy, kCtx), 0);
    EXPECT_EQ(policy, 0);
    EXPECT_EQ(bs.setFilerMigratedBackupSetFlag(kCtx), 0);
    bool filer = false;
    EXPECT_EQ(bs.getFilerMigratedBackupSetFlag(filer, kCtx), 0);
    EXPECT_TRUE(filer);

    bool enabled = true;
    int days = -7;
    // With nothing stored, enabled is set false and days keeps the caller's -7.
    EXPECT_EQ(bs.getTrueUpOptionsForSinglor(enabled, days, kCtx), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(days, -7);

    // A failed load leaves the preset values of the pruning readers.
    BackupSet failing(kBackupSet + 1);
    backend().answer<BSInterface, 12>(0x4321);
    int retDays = 1, retCycle = 2, type = 3;
    // The load's status 0x4321 is returned. retDays alone is reset, to -1, while retCycle and type
    // keep 2 and 3.
    EXPECT_EQ(failing.getIndexPruningProperties(retDays, retCycle, type, kCtx), 0x4321);
    EXPECT_EQ(retDays, -1);
    EXPECT_EQ(retCycle, 2);
    EXPECT_EQ(type, 3);
}

// true stores the current time with type code 10, no earlier than the time read just before the
// call. false removes the property. Together they make one slot 13 write and one slot 14 removal.
TEST_F(BackupSetTest, SubclientDirtyWritesTheTimeOrRemoves)
{
    BackupSet bs(kBackupSet);
    bool dirty = true;
    long before = static_cast<long>(std::time(nullptr));
    ASSERT_EQ(bs.setSubclientDirty(dirty, kCtx), 0);
    const tb::StoredProperty* p = store.find("Subclient Dirty");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, 10UL);
    EXPECT_GE(std::stol(p->value), before);
    dirty = false;
    ASSERT_EQ(bs.setSubclientDirty(dirty, kCtx), 0);
    EXPECT_EQ(store.find("Subclient Dirty"), nullptr);
    EXPECT_EQ(calls<14>().size(), 1u);
    EXPECT_EQ(calls<13>().size(), 1u);
}

// ---- subclient policies -----------------------------------------------------

TEST_F(BackupSetTest, ASecondPolicyIsRefused)
{
    // With policy 3 already stored, attaching 7 is refused with YK_SUBCLIENT_POLICY_ASSOC_FAILED
    // and no slot 6 call. Attaching 0 is allowed and written through the writer API with argument
    // 1 equal to 0.
    store.put("Associated subclient Policy", 7, "3");
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setSubclientPolicyId(7, kCtx), YK_SUBCLIENT_POLICY_ASSOC_FAILED);
    EXPECT_EQ(bs.getErrorString(), "Subclient Policy getting created without name.");
    EXPECT_TRUE(calls<6>().empty());
    EXPECT_EQ(bs.setSubclientPolicyId(0, kCtx), 0);
    ASSERT_EQ(calls<6>().size(), 1u);
    EXPECT_EQ(calls<6>()[0].arg<int>(1), 0);
    EXPECT_TRUE(calls<6>()[0].isDbWriterAPI);

    // reassociateSubclientPolicy is a write: a fallback on slot 7 is returned after a single call.
    backend().answer<BSInterface, 7>(YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(bs.reassociateSubclientPolicy(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<7>().size(), 1u);

    // The write interface comes first: without one nothing is read or
    // refused, the fetch's failure is the answer.
    backend().serve(BSInterfaceType, false);
    EXPECT_EQ(bs.setSubclientPolicyId(7, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(bs.getErrorString(), "get Interface failed");
}

// A backup set whose subclient list and default marks the test decides.
class ScriptedBackupSet : public BackupSet {
public:
    using BackupSet::BackupSet;
    // Status handed back by getSubclientList; the list is copied out whatever the status.
    int listStatus = 0;
    std::list<unsigned long> subclients;
    std::list<unsigned long> defaults;

protected:
    // These overrides replace the back-end reads, so the guard's decision depends only on the
    // fields above.
    int getSubclientList(std::list<unsigned long>& ids, std::list<std::string>&, unsigned long, void*) override
    {
        ids = subclients;
        return listStatus;
    }
    // Sets isDefault only for a listed id; otherwise the caller's value is left as it was.
    int isDefaultSubclient(unsigned long id, bool& isDefault, void*) override
    {
        for (unsigned long d : defaults)
            if (d == id) isDefault = true;
        return 0;
    }
};

// Subclients 1 and 2, with only 1 a default, mean a user-defined subclient exists. The call
// returns YK_BS_USER_DEFINED_SUBCLIENTS and no slot 6 association happens. An empty list read with
// status 0 associates once.
TEST_F(BackupSetTest, PolicyGuardForBackupSetsWithDefaultSubclientsOnly)
{
    ScriptedBackupSet bs(kBackupSet);
    bs.subclients = {1, 2};
    bs.defaults = {1};
    EXPECT_EQ(bs.setSubclientPolicyIdForNonUserDefinedSubclientBackset(13, 5, kCtx), YK_BS_USER_DEFINED_SUBCLIENTS);
    EXPECT_TRUE(calls<6>().empty());

    // A subclient list that cannot be read proves nothing: nothing is attached.
    bs.listStatus = 0x9999;
    bs.subclients.clear();
    EXPECT_EQ(bs.setSubclientPolicyIdForNonUserDefinedSubclientBackset(13, 5, kCtx), 0x9999);
    EXPECT_TRUE(calls<6>().empty());

    bs.listStatus = 0;
    EXPECT_EQ(bs.setSubclientPolicyIdForNonUserDefinedSubclientBackset(13, 5, kCtx), 0);
    EXPECT_EQ(calls<6>().size(), 1u);

    // The plain backup set reads its subclients through the adapters list
    // (operation 20, flag 15); without subclients it associates.
    BackupSet plain(kBackupSet);
    EXPECT_EQ(plain.setSubclientPolicyIdForNonUserDefinedSubclientBackset(13, 5, kCtx), 0);
    auto lists = backend().calls(AdaptersInterfaceType, 20);
    ASSERT_EQ(lists.size(), 1u);
    // Argument 4 carries the method's first argument, 13, and argument 5 carries the backup set
    // id. A failing list (0x4242) is returned as is and adds no association.
    EXPECT_EQ(lists[0].arg<unsigned long>(4), 13u);
    EXPECT_EQ(lists[0].arg<unsigned long>(5), static_cast<unsigned long>(kBackupSet));
    EXPECT_EQ(lists[0].arg<int>(7), 15);
    EXPECT_EQ(lists[0].ctx, kCtx);
    EXPECT_EQ(calls<6>().size(), 2u);
    backend().answer(AdaptersInterfaceType, 20, 0x4242);
    EXPECT_EQ(plain.setSubclientPolicyIdForNonUserDefinedSubclientBackset(13, 5, kCtx), 0x4242);
    EXPECT_EQ(calls<6>().size(), 2u);
}

}  // namespace
