// The backup set: record lifecycle and flags, the property road, the settings
// table and the subclient-policy operations.
#include <gtest/gtest.h>

#include <functional>

#include "AppMgr/BackupSet.h"
#include "BackupSetBackend.h"

namespace App {
enum MSCloudRegion : int {};
}

namespace {

constexpr unsigned long kBackupSet = 77;
void* const kCtx = reinterpret_cast<void*>(0xb5);

class BackupSetTest : public tb::EntityStoreTest<tb::BackupSetPropertyStore> {
protected:
    void serveRecord(const std::string& name, unsigned long flags, unsigned long krpId, const std::string& guid)
    {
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
    std::size_t second = log.find("BackupSet object is getting modified without having initilized.",
                                  log.find("No update will be done on BackupSet Object.") + 1);
    ASSERT_NE(failed, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(failed, second);
}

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

    BackupSet none(0);
    client = 9;
    EXPECT_EQ(none.getClientIdForBackupSet(client, kCtx), 0);
    EXPECT_EQ(client, 0UL);
}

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

template <class T>
T sampleValue(const T& def)
{
    if constexpr (std::is_same_v<T, bool>) return !def;
    else if constexpr (std::is_same_v<T, std::string>) return "sample value";
    else if constexpr (std::is_same_v<T, App::MSCloudRegion>) return App::MSCloudRegion(4);
    else return static_cast<T>(def == T(77) ? 78 : 77);
}

struct SettingRow {
    const char* getter;
    std::string literal;
    int typeCode;
    int absentStatus;
    std::function<int(BackupSet&, bool& isDefault)> readAbsent;
    std::function<int(BackupSet&, std::string& text, bool& readBack)> roundTrip;
};

std::vector<SettingRow> settingRows()
{
    std::vector<SettingRow> rows;
#define YK_BS_SETTING(getter, setter, T, SetParam, ReadAs, nameId, literal, typeCode, def, absentStatus, preset) \
    rows.push_back({#getter, literal, typeCode, absentStatus,                                                  \
                    [](BackupSet& bs, bool& isDefault) {                                                      \
                        using V = T;                                                                           \
                        V out = sampleValue<V>(V{});                                                           \
                        V expected = static_cast<V>(def);                                                      \
                        int st = bs.getter(out, kCtx);                                                         \
                        isDefault = out == expected;                                                           \
                        return st;                                                                             \
                    },                                                                                         \
                    [](BackupSet& bs, std::string& text, bool& readBack) {                                    \
                        using V = T;                                                                           \
                        V out = V{};                                                                           \
                        V sample = sampleValue<V>(static_cast<V>(def));                                        \
                        text = tb::storedText(sample);                                                         \
                        int st = bs.setter(sample, kCtx);                                                      \
                        if (st == 0) st = bs.getter(out, kCtx);                                                \
                        readBack = out == sample;                                                              \
                        return st;                                                                             \
                    }});
#include "names/BackupSetSettings.def"
    return rows;
}

TEST_F(BackupSetTest, EverySettingDefaultsWhenAbsentAndRoundTrips)
{
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.getter);
        restart();
        BackupSet bs(kBackupSet);
        bool isDefault = false;
        EXPECT_EQ(row.readAbsent(bs, isDefault), row.absentStatus);
        EXPECT_TRUE(isDefault);
        std::string text;
        bool readBack = false;
        EXPECT_EQ(row.roundTrip(bs, text, readBack), 0);
        EXPECT_TRUE(readBack);
        ASSERT_EQ(store.props.size(), 1u);
        EXPECT_EQ(store.props[0].name, row.literal);
        EXPECT_EQ(store.props[0].type, static_cast<unsigned long>(row.typeCode));
        EXPECT_EQ(store.props[0].value, text);
        EXPECT_EQ(loads(), 1);
        EXPECT_FALSE(calls<13>().at(0).arg<bool>(2));  // the base class never raises the write flag
    }
}

TEST_F(BackupSetTest, ReadOnlySettingsByTheirRows)
{
    struct Reader {
        const char* getter;
        std::string literal;
        int typeCode;
        std::function<int(BackupSet&, int& out)> read;
        int def;
        int absentStatus;
    };
    std::vector<Reader> readers;
#define YK_BS_READER(getter, T, ReadAs, nameId, literal, typeCode, def, absentStatus, preset)             \
    readers.push_back({#getter, literal, typeCode,                                                          \
                       [](BackupSet& bs, int& out) {                                                        \
                           T value = static_cast<T>(out);                                                   \
                           int st = bs.getter(value, kCtx);                                                 \
                           out = static_cast<int>(value);                                                   \
                           return st;                                                                       \
                       },                                                                                   \
                       static_cast<int>(def), absentStatus});
#include "names/BackupSetSettings.def"
    ASSERT_FALSE(readers.empty());
    for (const Reader& row : readers) {
        SCOPED_TRACE(row.getter);
        restart();
        BackupSet absent(kBackupSet);
        int out = 99;
        EXPECT_EQ(row.read(absent, out), row.absentStatus);
        EXPECT_EQ(out, row.def);
        store.put(row.literal, static_cast<unsigned long>(row.typeCode), "5");
        BackupSet stored(kBackupSet);
        EXPECT_EQ(row.read(stored, out), 0);
        EXPECT_EQ(out, 5);
    }

    struct Positive {
        const char* getter;
        std::string literal;
        int (BackupSet::*read)(bool&, void*);
    };
    std::vector<Positive> positives;
#define YK_BS_POSITIVE(getter, nameId, literal, typeCode) positives.push_back({#getter, literal, &BackupSet::getter});
#include "names/BackupSetSettings.def"
    ASSERT_FALSE(positives.empty());
    for (const Positive& row : positives) {
        SCOPED_TRACE(row.getter);
        struct Case {
            const char* stored;  // null: absent
            bool expected;
        } cases[] = {{nullptr, false}, {"0", false}, {"-2", false}, {"5", true}};
        for (const Case& c : cases) {
            restart();
            if (c.stored) store.put(row.literal, 7, c.stored);
            BackupSet bs(kBackupSet);
            bool out = !c.expected;
            EXPECT_EQ((bs.*row.read)(out, kCtx), 0);
            EXPECT_EQ(out, c.expected) << (c.stored ? c.stored : "absent");
        }
    }
}

TEST_F(BackupSetTest, ExportedNamesAreTheStoredKeys)
{
#define YK_BS_NAME(id, literal) EXPECT_EQ(id, std::string(literal)) << #id;
#define YK_BS_GLOBAL_NAME(id, literal) YK_BS_NAME(id, literal)
#include "names/BackupSetSettings.def"
}

TEST_F(BackupSetTest, ReadersWithTheirOwnRules)
{
    store.put("SILO Copy ID", 7, "5");
    store.put("Prefered Web Server ClientId", 7, "-3");
    BackupSet bs(kBackupSet);
    bool silo = false, hold = true;
    EXPECT_EQ(bs.isSiloBackupset(silo, kCtx), 0);
    EXPECT_TRUE(silo);
    EXPECT_EQ(bs.isLegalHoldBackupset(hold, kCtx), 0);
    EXPECT_FALSE(hold);
    int policy = -5;
    EXPECT_EQ(bs.getSubclientPolicyId(policy, kCtx), 0);
    EXPECT_EQ(policy, 0);
    EXPECT_EQ(bs.setFilerMigratedBackupSetFlag(kCtx), 0);
    bool filer = false;
    EXPECT_EQ(bs.getFilerMigratedBackupSetFlag(filer, kCtx), 0);
    EXPECT_TRUE(filer);

    bool enabled = true;
    int days = -7;
    EXPECT_EQ(bs.getTrueUpOptionsForSinglor(enabled, days, kCtx), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(days, -7);

    // A failed load leaves the preset values of the pruning readers.
    BackupSet failing(kBackupSet + 1);
    backend().answer<BSInterface, 12>(0x4321);
    int retDays = 1, retCycle = 2, type = 3;
    EXPECT_EQ(failing.getIndexPruningProperties(retDays, retCycle, type, kCtx), 0x4321);
    EXPECT_EQ(retDays, -1);
    EXPECT_EQ(retCycle, 2);
    EXPECT_EQ(type, 3);
}

TEST_F(BackupSetTest, SubclientDirtyWritesTheTimeOrRemoves)
{
    BackupSet bs(kBackupSet);
    bool dirty = true;
    long before = static_cast<long>(std::time(nullptr));
    ASSERT_EQ(bs.setSubclientDirty(dirty, kCtx), 0);
    const tb::EntityProperty* p = store.find("Subclient Dirty");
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
    store.put("Associated subclient Policy", 7, "3");
    BackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setSubclientPolicyId(7, kCtx), YK_SUBCLIENT_POLICY_ASSOC_FAILED);
    EXPECT_EQ(bs.getErrorString(), "Subclient Policy getting created without name.");
    EXPECT_TRUE(calls<6>().empty());
    EXPECT_EQ(bs.setSubclientPolicyId(0, kCtx), 0);
    ASSERT_EQ(calls<6>().size(), 1u);
    EXPECT_EQ(calls<6>()[0].arg<int>(1), 0);
    EXPECT_TRUE(calls<6>()[0].isDbWriterAPI);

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
    int listStatus = 0;
    std::list<unsigned long> subclients;
    std::list<unsigned long> defaults;

protected:
    int getSubclientList(std::list<unsigned long>& ids, std::list<std::string>&, unsigned long, void*) override
    {
        ids = subclients;
        return listStatus;
    }
    int isDefaultSubclient(unsigned long id, bool& isDefault, void*) override
    {
        for (unsigned long d : defaults)
            if (d == id) isDefault = true;
        return 0;
    }
};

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
