// The instance base: record, flags, properties, settings and content.
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "AppMgr/Instance.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "InstanceBackend.h"
#include "RowCases.h"

namespace {

using tb::Call;
using tb::contentOf;
using tb::texts;
using Items = std::vector<std::string>;
constexpr unsigned long kId = 5;

class InstanceTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        instances.putRecord(kId, {"inst5", 0, 11, 12, 13, "GUID-5"});
    }
};

// ---------------------------------------------------------------- record

TEST_F(InstanceTest, LookupOnceThenFromMemory)
{
    Instance inst(kId);
    std::string name, guid;
    unsigned long krp = 0;
    EXPECT_EQ(inst.getInstanceName(name, nullptr), 0);
    EXPECT_EQ(inst.getGUIDStr(guid, nullptr), 0);
    EXPECT_EQ(inst.getKRPid(krp, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 2), 1);
    EXPECT_EQ(name, "inst5");
    EXPECT_EQ(guid, "GUID-5");
    EXPECT_EQ(krp, 11u);
    EXPECT_TRUE(last(InstInterfaceType, 2).allowLocalDb);
    inst.setInstanceId(kId);
    inst.lookup(nullptr);
    EXPECT_EQ(count(InstInterfaceType, 2), 2);
}

TEST_F(InstanceTest, FailedLookupLeavesNoPartialValues)
{
    backend().on<InstInterface, 2>([](unsigned long, std::string& name, unsigned long& flags, unsigned long& krpId,
                                      unsigned long&, unsigned long&, std::string& guid, std::string&, void*) {
        name = "half";
        flags = 0xff;
        krpId = 99;
        guid = "half-guid";
        return 0x1234;
    });
    Instance inst(kId);
    std::string name = "mine";
    EXPECT_EQ(inst.getInstanceName(name, nullptr), 0x1234);
    EXPECT_EQ(name, "mine");
    EXPECT_FALSE(inst.isOracleStatusTransientFlagSet());
    backend().on<InstInterface, 2>([](unsigned long, std::string&, unsigned long&, unsigned long&, unsigned long&,
                                      unsigned long&, std::string&, std::string&, void*) { return 0; });
    unsigned long krp = 7, orig = 7;
    EXPECT_EQ(inst.getKRPid(krp, nullptr), 0);
    EXPECT_EQ(krp, 0u);  // not the 99 of the failed attempt
    EXPECT_EQ(inst.getOrigKRId(orig, nullptr), 0);
    EXPECT_EQ(orig, 0u);
}

TEST_F(InstanceTest, FallbackRepeatsAreBounded)
{
    backend().on<InstInterface, 2>([](unsigned long, std::string&, unsigned long&, unsigned long&, unsigned long&,
                                      unsigned long&, std::string&, std::string&, void*) {
        return YK_APPMGR_LQSDB_NET_FALLBACK;
    });
    Instance inst(kId);
    EXPECT_EQ(inst.lookup(nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count(InstInterfaceType, 2), 1 + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_FALSE(last(InstInterfaceType, 2).normalRoad);
}

TEST_F(InstanceTest, UpdateSendsTheRecordAndFollowsThePlatform)
{
    for (bool ruvadare : {false, true}) {
        onRuvadare(ruvadare);
        Instance inst(kId);
        EXPECT_EQ(inst.update(nullptr), 0);  // never looked up: nothing sent
        EXPECT_EQ(count(InstInterfaceType, 3), 0);
        ASSERT_EQ(inst.setHidden(nullptr), 0);
        ASSERT_EQ(inst.setDummy(nullptr), 0);
        inst.setKRPtime(77);
        ASSERT_EQ(inst.update(nullptr), 0);
        EXPECT_EQ(instances.record(kId)->flags, YK_INST_FLAG_HIDDEN | YK_INST_FLAG_DUMMY);
        EXPECT_EQ(instances.record(kId)->krpTime, 77u);
        Call c = last(InstInterfaceType, 3);
        EXPECT_TRUE(c.isDbWriterAPI);
        EXPECT_EQ(c.arg<int>(3), 1);
        std::string name;
        inst.getInstanceName(name, nullptr);
        EXPECT_EQ(count(InstInterfaceType, 2), ruvadare ? 2 : 1) << ruvadare;
        backend().reset();
        backend().install();
        instances.serve(backend());
        instances.putRecord(kId, {"inst5", 0, 11, 12, 13, "GUID-5"});
    }
}

TEST_F(InstanceTest, UpdateWithoutLookupSendsNothingAndLogs)
{
    Instance inst(kId);
    EXPECT_EQ(inst.update(nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 0);
    const std::string log = logText();
    EXPECT_NE(log.find("Instance object is getting modified without having initilized."), std::string::npos);
    EXPECT_NE(log.find("No update will be done on Instance Object."), std::string::npos);

    // No interface: the fetch's failure is answered; still nothing is sent.
    backend().serve(InstInterfaceType, false);
    Instance unreachable(kId);
    EXPECT_EQ(unreachable.update(nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(unreachable.getErrorString(), "get Interface failed");
    EXPECT_EQ(count(InstInterfaceType, 3), 0);
    const std::string both = logText();
    size_t lines = 0;
    for (size_t at = both.find("No update will be done on Instance Object."); at != std::string::npos;
         at = both.find("No update will be done on Instance Object.", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
}

TEST_F(InstanceTest, RenameTrimsAndRestoresOnFailure)
{
    Instance inst(kId);
    EXPECT_EQ(inst.setInstanceName("inst5", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 0);
    EXPECT_EQ(inst.setInstanceName("  renamed  ", nullptr), 0);
    EXPECT_EQ(instances.record(kId)->name, "renamed");
    backend().answer<InstInterface, 3>(0x4321, "refused");
    backend().on<InstInterface, 3>([](unsigned long, std::string&, unsigned long&, int, unsigned long, unsigned long,
                                      std::string&, void*) {});
    EXPECT_EQ(inst.setGUIDStr("NEW", nullptr), 0x4321);
    EXPECT_EQ(inst.getErrorString(), "refused");
    std::string guid;
    inst.getGUIDStr(guid, nullptr);
    EXPECT_EQ(guid, "GUID-5");
}

TEST_F(InstanceTest, DefaultInstanceCannotBeDeleted)
{
    instances.putRecord(1, {"default", YK_INST_FLAG_DELETED, 0, 0, 0, ""});
    Instance shared(1);
    EXPECT_EQ(shared.setDeleted(nullptr), YK_INST_IN_USE);
    // Answered, not recorded: the stored status and text stay clear.
    EXPECT_EQ(shared.getStatus(), 0);
    EXPECT_EQ(shared.getErrorString(), "");
    EXPECT_EQ(count(InstInterfaceType, 2), 0);
    EXPECT_NE(logText().find("Attempt to deconfigure shared default instance denied."), std::string::npos);
    // setUndeleted has no such check: it clears bit 1 like on any instance.
    bool deletedShared = true;
    EXPECT_EQ(shared.setUndeleted(nullptr), 0);
    EXPECT_EQ(shared.isDeleted(deletedShared, nullptr), 0);
    EXPECT_FALSE(deletedShared);
    Instance other(kId);
    bool deleted = false;
    EXPECT_EQ(other.setDeleted(nullptr), 0);
    EXPECT_EQ(other.isDeleted(deleted, nullptr), 0);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(other.isOracleStatusTransientFlagSet());
    other.setOracleStatusTransientFlag(nullptr);
    EXPECT_TRUE(other.isOracleStatusTransientFlagSet());
}

TEST_F(InstanceTest, CopiesCarryTheWholeRecord)
{
    Instance source(kId);
    ASSERT_EQ(source.lookup(nullptr), 0);
    YKDate when(1000);
    source.setRefTime(when);
    Instance copy(source);
    Instance assigned(99);
    assigned = source;
    for (Instance* inst : {&copy, &assigned}) {
        unsigned long krpId = 0, krpTime = 0, orig = 0;
        std::string guid;
        EXPECT_EQ(inst->getKRPid(krpId, nullptr), 0);
        EXPECT_EQ(inst->getKRPtime(krpTime, nullptr), 0);
        EXPECT_EQ(inst->getOrigKRId(orig, nullptr), 0);
        EXPECT_EQ(inst->getGUIDStr(guid, nullptr), 0);
        EXPECT_EQ(krpId, 11u);
        EXPECT_EQ(krpTime, 12u);
        EXPECT_EQ(orig, 13u);
        EXPECT_EQ(guid, "GUID-5");
        ASSERT_NE(inst->getRefTime(), nullptr);
        EXPECT_NE(inst->getRefTime(), source.getRefTime());
        EXPECT_EQ(inst->getRefTime()->toUnixTime(), 1000);
    }
    EXPECT_EQ(count(InstInterfaceType, 2), 1);
}

TEST_F(InstanceTest, RecordAndCacheEdges)
{
    // A GUID change is held in memory; the update it triggers carries the
    // other record fields.
    Instance inst(kId);
    ASSERT_EQ(inst.setGUIDStr("NEW-GUID", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 1);
    std::string guid;
    EXPECT_EQ(inst.getGUIDStr(guid, nullptr), 0);
    EXPECT_EQ(guid, "NEW-GUID");
    EXPECT_EQ(instances.record(kId)->guid, "GUID-5");

    // A field that a lookup delivered as 0 is answered without a second call.
    instances.putRecord(kId, {"inst5", 0, 0, 12, 13, "GUID-5"});
    Instance zero(kId);
    unsigned long krp = 9;
    EXPECT_EQ(zero.getKRPid(krp, nullptr), 0);
    EXPECT_EQ(krp, 0u);
    const int lookups = count(InstInterfaceType, 2);
    EXPECT_EQ(zero.getKRPid(krp, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 2), lookups);

    // The same reference time again keeps both caches loaded.
    Instance timed(kId);
    YKDate when(1000);
    timed.setRefTime(when);
    unsigned long engine = 0;
    BackupContent files;
    timed.getSnapEngine(engine, nullptr);
    timed.getFiles(files, nullptr);
    YKDate same(1000);
    timed.setRefTime(same);
    EXPECT_TRUE(timed.arePropsInitialized());
    EXPECT_TRUE(timed.isContentInitialized());
    timed.clearRefTime();
    EXPECT_FALSE(timed.arePropsInitialized());
    EXPECT_FALSE(timed.isContentInitialized());

    // A removal off the Ruvadare does not mark a never-loaded cache loaded.
    Instance unloaded(kId);
    ASSERT_EQ(unloaded.removeProperty(std::string("Snap Engine"), nullptr), 0);
    EXPECT_FALSE(unloaded.arePropsInitialized());
}

TEST_F(InstanceTest, NoInterfaceMeansGetInterfaceFailed)
{
    backend().serve(InstInterfaceType, false);
    Instance inst(kId);
    EXPECT_EQ(inst.deleteAll(nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(inst.getErrorString(), "get Interface failed");
}

// ---------------------------------------------------------------- settings

// Every row of AppMgr/rows/InstanceRows.def: absent values, round trips under
// the exact key with the row's type code and preserve-PIT flag, the name
// table's text as the key, and the table entries of the virtual rows.
TEST_F(InstanceTest, EverySettingRow)
{
    size_t nameCount = 0;
    const YkPropNameRow* names = ykInstancePropNameTable(nameCount);
    std::map<std::string, const YkPropNameRow*> byId;
    for (size_t i = 0; i < nameCount; ++i) byId[names[i].identifier] = &names[i];
    auto keyOf = [&](const char* id) { return byId.count(id) ? *byId.at(id)->constant : std::string("?") + id; };

    std::vector<tb::RowCase<Instance>> rows;
#define YK_CASE_ENTITY Instance
#define YK_CASE_KEY(name) keyOf(#name)
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/InstanceRows.def"
    EXPECT_EQ(rows.size(), 40u);
    EXPECT_TRUE(tb::absentStatusesOf(rows).empty());

    tb::RowHarness<Instance> h;
    h.restart = [&] { instances.clear(); };
    h.make = [] { return std::make_unique<Instance>(kId); };
    h.stored = tb::storedIn(instances, kId);
    h.put = [&](const std::string& key, unsigned long code, const std::string& value) {
        instances.put(kId, key, code, value);
    };
    h.lastWritePit = [&]() -> std::optional<bool> {
        if (count(InstInterfaceType, 7) == 0) return std::nullopt;
        return last(InstInterfaceType, 7).arg<bool>(2);
    };
    std::map<std::string, std::string> literals;
    for (const auto& [id, row] : byId) literals[id] = std::string(row->literal, row->length);
    h.literalOf = tb::literalsOf(literals);
    h.pinnedSlots = {
        {"setSnapCopyToTapeUseSource", 36},
        {"getSnapCopyToTapeUseSource", 37},
        {"setSnapCopyToTapeProxyToUse", 38},
        {"getSnapCopyToTapeProxyToUse", 39},
        {"setSnapEngine", 40},
        {"getSnapEngine", 41},
        {"setEnableSnapBackups", 42},
        {"getEnableSnapBackups", 43},
        {"setUseRMANForTapeMovement", 44},
        {"getUseRMANForTapeMovement", 45},
        {"getMaxNumberOfStreamsForSnapBkup", 46},
        {"setMaxNumberOfStreamsForSnapBkup", 47},
        {"isUseMultipleStreamsWithinDriveForSnapBkup", 48},
        {"setUseMultipleStreamsWithinDriveForSnapBkup", 49},
        {"setIgnoreKorvelOperationRules", 54},
        {"getIgnoreKorvelOperationRules", 55},
    };
    // With the object's flag raised: a Keep row's write sends it as it
    // stands, an Off row's write lowers it for that write alone.
    h.extra = [&](const tb::RowCase<Instance>& row) {
        if (row.shape != tb::RowShape::Set) return;
        instances.clear();
        Instance inst(kId);
        inst.setPreservePIT(true);
        std::string sent;
        ASSERT_EQ(row.write(inst, 0, sent), 0);
        EXPECT_EQ(last(InstInterfaceType, 7).arg<bool>(2), row.pit == YkPit::Keep);
        EXPECT_TRUE(inst.getPreservePIT());
    };
    tb::walkRows(rows, h);
}

// Values the walker's samples do not reach: all 64 bits, texts with blanks
// and separators, negative numbers.
TEST_F(InstanceTest, SettingValuesKeepTheirWidthAndText)
{
    Instance inst(kId);
    ASSERT_EQ(inst.setLastBackupSize(18446744073709551615ULL, nullptr), 0);
    ASSERT_EQ(inst.setUserDescription(" text; as is ", nullptr), 0);
    ASSERT_EQ(inst.setInstanceAssociatedToDumpSchedule(-3, nullptr), 0);
    Instance fresh(kId);
    unsigned long long size = 0;
    std::string text;
    int schedule = 0;
    EXPECT_EQ(fresh.getLastBackupSize(size, nullptr), 0);
    EXPECT_EQ(size, 18446744073709551615ULL);
    EXPECT_EQ(fresh.getUserDescription(text, nullptr), 0);
    EXPECT_EQ(text, " text; as is ");
    EXPECT_EQ(fresh.isInstanceAssociatedToDumpSweepSchedule(schedule, nullptr), 0);
    EXPECT_EQ(schedule, -3);
    EXPECT_EQ(instances.find(kId, "Last Data Backup Size")->value, "18446744073709551615");
}

// An agent's instance class reads and writes its own settings through the
// protected recipes, with types of its own choosing.
class AgentInstance : public Instance {
public:
    using Instance::Instance;
    int getStreams(int& value, void* ctx) { return readInstanceProperty<int>("Agent Streams", 7, value, 4, ctx); }
    int setLabel(const std::string& value, void* ctx)
    {
        return writeInstanceProperty("Agent Label", 1, value, ctx, Pit::Off);
    }
    int getLabel(std::string& value, void* ctx)
    {
        return rowGet<std::string, YkAbsent::NotFound>("Agent Label", 1, value, std::string("none"), 0, ctx);
    }
};

TEST_F(InstanceTest, DerivedClassesUseTheRecipes)
{
    AgentInstance inst(kId);
    int streams = 0;
    EXPECT_EQ(inst.getStreams(streams, nullptr), 0);
    EXPECT_EQ(streams, 4);
    instances.put(kId, "Agent Streams", 7, "9");
    AgentInstance loaded(kId);
    EXPECT_EQ(loaded.getStreams(streams, nullptr), 0);
    EXPECT_EQ(streams, 9);

    std::string label;
    EXPECT_EQ(inst.getLabel(label, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(label, "none");
    inst.setPreservePIT(true);
    ASSERT_EQ(inst.setLabel("north", nullptr), 0);
    EXPECT_FALSE(last(InstInterfaceType, 7).arg<bool>(2));
    EXPECT_TRUE(inst.getPreservePIT());
    EXPECT_EQ(instances.find(kId, "Agent Label")->type, 1u);
    AgentInstance fresh(kId);
    EXPECT_EQ(fresh.getLabel(label, nullptr), 0);
    EXPECT_EQ(label, "north");
}

TEST_F(InstanceTest, TwoGettersKeepPropNotFound)
{
    Instance inst(kId);
    bool v = true;
    EXPECT_EQ(inst.getIgnoreKorvelOperationRules(v, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(v);
    v = true;
    EXPECT_EQ(inst.getSnapCopyToTapeUseSource(v, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(v);
    EXPECT_EQ(inst.setIgnoreKorvelOperationRules(true, nullptr), 0);
    EXPECT_EQ(instances.find(kId, "Ignore korvel operation rule")->type, 2u);
    EXPECT_EQ(inst.getIgnoreKorvelOperationRules(v, nullptr), 0);
    EXPECT_TRUE(v);
}

TEST_F(InstanceTest, ValueReadingRules)
{
    struct Case {
        const char* name;
        const char* stored;
        bool expected;
    };
    const Case cases[] = {
        {"Discovered VM Instance", "1", true},   {"Discovered VM Instance", "0", false},
        {"Discovered VM Instance", "-4", false}, {"Cloud DB : Override Access Node", "2", true},
        {"Cloud DB : Override Access Node", "0", false},
    };
    for (const Case& c : cases) {
        instances.clear();
        instances.put(kId, c.name, 7, c.stored);
        Instance inst(kId);
        bool v = !c.expected;
        int status = std::string(c.name) == "Discovered VM Instance" ? inst.isVMInstance(v, nullptr)
                                                                      : inst.getOverrideAccessNode(v, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(v, c.expected) << c.name << "=" << c.stored;
    }
}

TEST_F(InstanceTest, PlanIdRemoval)
{
    Instance inst(kId);
    int plan = 0;
    inst.setPlanID(7, nullptr);
    inst.getPlanID(plan, nullptr);
    EXPECT_EQ(plan, 7);
    EXPECT_EQ(inst.removePlanID(nullptr), 0);
    EXPECT_EQ(inst.getPlanID(plan, nullptr), 0);
    EXPECT_EQ(plan, -1);
    EXPECT_EQ(instances.find(kId, "Associated Plan"), nullptr);
}

TEST_F(InstanceTest, PreservePitPerWrite)
{
    Instance inst(kId);
    inst.setPreservePIT(true);
    inst.setLastBackupTime(5, nullptr);
    EXPECT_FALSE(last(InstInterfaceType, 7).arg<bool>(2));
    EXPECT_TRUE(inst.getPreservePIT());
    inst.setPreservePIT(false);
    std::string value = "v";
    inst.setGenericString("My Setting", value, true, nullptr);
    EXPECT_TRUE(last(InstInterfaceType, 7).arg<bool>(2));
    EXPECT_FALSE(inst.getPreservePIT());
}

TEST_F(InstanceTest, GenericStringMatchesWithoutCaseAndRefusesNullName)
{
    Instance inst(kId);
    std::string value = "v1", out;
    EXPECT_EQ(inst.setGenericString("My Setting", value, false, nullptr), 0);
    EXPECT_EQ(inst.getGenericString("MY SETTING", out, nullptr), 0);
    EXPECT_EQ(out, "v1");
    EXPECT_EQ(inst.getGenericString(nullptr, out, nullptr), YK_INVALID_DATA);
    EXPECT_EQ(inst.setGenericString(nullptr, value, false, nullptr), YK_INVALID_DATA);
    EXPECT_EQ(inst.getErrorString(), "Invalid data.");
}

TEST_F(InstanceTest, PropertyCacheFollowsThePlatform)
{
    for (bool ruvadare : {false, true}) {
        onRuvadare(ruvadare);
        Instance inst(kId);
        unsigned long engine = 0;
        inst.getSnapEngine(engine, nullptr);
        int loads = count(InstInterfaceType, 6);
        inst.setSnapEngine(9, nullptr);
        inst.getSnapEngine(engine, nullptr);
        EXPECT_EQ(engine, 9u);
        EXPECT_EQ(count(InstInterfaceType, 6) - loads, ruvadare ? 1 : 0) << ruvadare;
        instances.fail(7, 0x99, "nope");
        EXPECT_EQ(inst.setSnapEngine(1, nullptr), 0x99);
        inst.getSnapEngine(engine, nullptr);
        EXPECT_EQ(engine, 9u);
    }
}

TEST_F(InstanceTest, PropertyLoadFailures)
{
    instances.put(kId, "Snap Engine", 10, "3");
    instances.fail(6, YK_DB_NODATA);
    Instance inst(kId);
    unsigned long engine = 1;
    EXPECT_EQ(inst.getSnapEngine(engine, nullptr), 0);  // treated like an empty load
    EXPECT_EQ(engine, 0u);
    EXPECT_EQ(inst.getSnapEngine(engine, nullptr), 0);  // loads again
    EXPECT_EQ(engine, 3u);
    instances.fail(6, 0x777, "down");
    Instance other(kId);
    engine = 5;
    EXPECT_EQ(other.getSnapEngine(engine, nullptr), 0x777);
    EXPECT_EQ(engine, 5u);
    EXPECT_EQ(other.getErrorString(), "down");
}

// ---------------------------------------------------------------- content

TEST_F(InstanceTest, ContentLoadsOnceAndDropsUnknownTypes)
{
    content.put(tb::kInstance, kId, 1, "/a");
    content.put(tb::kInstance, kId, 30, "dropped");
    content.put(tb::kInstance, kId, 9, "profile");
    Instance inst(kId);
    BackupContent files, profiles;
    ASSERT_EQ(inst.getFiles(files, nullptr), 0);
    ASSERT_EQ(inst.getFiles(9, profiles, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 10), 1);
    EXPECT_EQ(texts(files), Items{"/a"});
    EXPECT_EQ(texts(profiles), Items{"profile"});
    YKDate when(500);
    inst.setRefTime(when);
    inst.initAll(nullptr);
    EXPECT_EQ(count(InstInterfaceType, 10), 2);
    EXPECT_EQ(last(InstInterfaceType, 10).arg<long>(1), 500);
}

TEST_F(InstanceTest, FallbackRepeatOfContentLoadHoldsNoDuplicates)
{
    content.put(tb::kInstance, kId, 1, "/a");
    content.fail(tb::kInstance, true, YK_APPMGR_LQSDB_NET_FALLBACK, "", true);
    Instance inst(kId);
    BackupContent files;
    ASSERT_EQ(inst.getFiles(files, nullptr), 0);
    EXPECT_EQ(texts(files), Items{"/a"});
    EXPECT_EQ(count(InstInterfaceType, 10), 2);
}

TEST_F(InstanceTest, FullUpdateOnTheRuvadareDeletesWhatIsMissing)
{
    onRuvadare(true);
    for (const char* item : {"x", "y", "z", "Y2"}) content.put(tb::kInstance, kId, 1, item);
    Instance inst(kId);
    ASSERT_EQ(inst.updateFiles(contentOf({"y", "w", "y2"}), contentOf({"gone"}), nullptr), 0);
    const tb::ContentWrite& w = content.writes().back();
    EXPECT_EQ(w.add, (Items{"y", "w", "y2"}));
    EXPECT_EQ(w.del, (Items{"gone", "x", "z"}));  // Y2 matches y2 without regard to case
    EXPECT_TRUE(w.isFiles);
    EXPECT_TRUE(w.full);
    EXPECT_FALSE(inst.isContentInitialized());
}

TEST_F(InstanceTest, FullUpdateOnTheRuvadareComparesWithWhatIsStoredNow)
{
    onRuvadare(true);
    for (const char* item : {"x", "y"}) content.put(tb::kInstance, kId, 1, item);
    Instance inst(kId);
    ASSERT_EQ(inst.updateFiles(contentOf({"x", "y"}), BackupContent(), nullptr), 0);
    EXPECT_TRUE(content.writes().back().del.empty());
    // y goes elsewhere; the cache, not loaded after the write, still holds it.
    content.clear();
    content.put(tb::kInstance, kId, 1, "x");
    ASSERT_EQ(inst.updateFiles(contentOf({"x"}), BackupContent(), nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 10), 2);
    EXPECT_TRUE(content.writes().back().del.empty());  // nothing stale is deleted
}

TEST_F(InstanceTest, AddAndRemoveKeepOtherItems)
{
    for (bool ruvadare : {true, false}) {
        onRuvadare(ruvadare);
        content.clear();
        for (const char* item : {"/a", "/b"}) content.put(tb::kInstance, kId, 1, item);
        Instance inst(kId);
        ASSERT_EQ(inst.addToFiles(contentOf({"/c"}), nullptr), 0);
        EXPECT_EQ(content.items(tb::kInstance, kId, 1), (Items{"/a", "/b", "/c"})) << ruvadare;
        ASSERT_EQ(inst.removeFromFiles(contentOf({"/a"}), nullptr), 0);
        if (ruvadare) {
            EXPECT_EQ(content.items(tb::kInstance, kId, 1), (Items{"/b", "/c"}));
        }
        BackupContent files;
        inst.getFiles(files, nullptr);
        EXPECT_EQ(texts(files), (Items{"/b", "/c"})) << ruvadare;
    }
}

// Content written through an instance that reads as of a reference time
// goes to the present; the content it answers stays that of its reference
// time: the next read loads again as of it instead of taking the write in.
TEST_F(InstanceTest, ContentWriteUnderAReferenceTimeLoadsAgainAsOfIt)
{
    content.put(tb::kInstance, kId, 1, "/a");
    Instance inst(kId);
    YKDate when(500);
    inst.setRefTime(when);
    BackupContent files;
    ASSERT_EQ(inst.getFiles(files, nullptr), 0);
    ASSERT_EQ(inst.addToFiles(contentOf({"/c"}), nullptr), 0);
    EXPECT_EQ(content.items(tb::kInstance, kId, 1), (Items{"/a", "/c"}));
    EXPECT_FALSE(inst.isContentInitialized());
    ASSERT_EQ(inst.getFiles(files, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 10), 2);
    EXPECT_EQ(last(InstInterfaceType, 10).arg<long>(1), 500);
}

TEST_F(InstanceTest, ClientWriteEditsLoadedCacheInPlace)
{
    content.put(tb::kInstance, kId, 2, "f1");
    Instance inst(kId);
    BackupContent filters;
    inst.getFilters(2, filters, nullptr);
    ASSERT_EQ(inst.simpleUpdateFilters(2, contentOf({"f2"}), contentOf({"F1"}), nullptr), 0);
    EXPECT_FALSE(last(InstInterfaceType, 11).arg<bool>(6));
    inst.getFilters(2, filters, nullptr);
    EXPECT_EQ(texts(filters), Items{"f2"});
    EXPECT_EQ(count(InstInterfaceType, 10), 1);
    Instance unloaded(kId);
    ASSERT_EQ(unloaded.simpleUpdateFiles(BackupContent(), BackupContent(), nullptr), 0);  // sent even when empty
    EXPECT_EQ(count(InstInterfaceType, 11), 2);
    EXPECT_FALSE(unloaded.isContentInitialized());
}

TEST_F(InstanceTest, ContentWriteRefusals)
{
    instances.putRecord(kId, {"inst5", YK_INST_FLAG_DELETED, 0, 0, 0, ""});
    Instance deleted(kId);
    EXPECT_EQ(deleted.updateFiles(contentOf({"x"}), BackupContent(), nullptr), YK_INSTANCE_UNAVAILABLE);
    EXPECT_EQ(deleted.getErrorString(), "Instance logically uninstalled, hence not available for modifications.");
    instances.putRecord(kId, {"inst5", 0, 0, 0, 0, ""});
    onRuvadare(true);
    Instance inst(kId);
    EXPECT_EQ(inst.updateFiles(30, contentOf({"x"}), BackupContent(), nullptr), YK_BAD_CONTENT_TYPE);
    EXPECT_EQ(count(InstInterfaceType, 11), 0);
    EXPECT_EQ(inst.simpleUpdateFiles(30, contentOf({"x"}), BackupContent(), nullptr), 0);
    EXPECT_EQ(last(InstInterfaceType, 11).arg<int>(1), 30);
    EXPECT_FALSE(last(InstInterfaceType, 11).arg<bool>(4));  // not the files type
    content.fail(tb::kInstance, true, 0x555);
    EXPECT_EQ(inst.updateFiles(contentOf({"x"}), BackupContent(), nullptr), 0x555);
    EXPECT_EQ(count(InstInterfaceType, 11), 1);
    EXPECT_NE(logText().find("Error [1365] fetching existing content for instance [5]"), std::string::npos);
}

// ---------------------------------------------------------------- names

TEST(InstanceNames, InstanceTable)
{
    size_t n = 0;
    const YkPropNameRow* rows = ykInstancePropNameTable(n);
    ASSERT_EQ(n, 27u);
    EXPECT_STREQ(rows[0].identifier, "vmFatalError");
    EXPECT_STREQ(rows[0].literal, "**FatalError**");
    int exported = 0;
    for (size_t i = 0; i < n; ++i) {
        exported += rows[i].scope == YkPropNameRow::Exported;
        ASSERT_NE(rows[i].constant, nullptr);
        EXPECT_EQ(*rows[i].constant, std::string(rows[i].literal, rows[i].length));
    }
    EXPECT_EQ(exported, 6);
    EXPECT_EQ(DefaultInstanceName, "defaultInstance");
    EXPECT_EQ(YK_PROP_DELETED_INSTANCE_FLAG, "deleted");
    EXPECT_EQ(YK_PROP_INSTANCE_IGNORE_KORVEL_OPERATION, "Ignore korvel operation rule");
    std::set<std::string> literals;
    for (size_t i = 0; i < n; ++i) literals.insert(rows[i].literal);
    for (const char* s : {"Snap copy : use source on missing proxy", "Cloud DB : Override Access Node",
                          "sys:nStreamsSnapBackup", "Vs Member Servers", "Last Data Backup Size"})
        EXPECT_EQ(literals.count(s), 1u) << s;
}

TEST(InstanceNames, FamilyTable)
{
    size_t n = 0;
    const YkPropNameRow* rows = ykInstanceFamilyPropNameTable(n);
    ASSERT_EQ(n, 519u);
    int shared = 0, exported = 0, members = 0;
    const YkPropNameRow* dbId = nullptr;
    const YkPropNameRow* dbIdUpper = nullptr;
    for (size_t i = 0; i < n; ++i) {
        shared += rows[i].scope == YkPropNameRow::Shared;
        exported += rows[i].scope == YkPropNameRow::Exported;
        members += rows[i].scope == YkPropNameRow::Member;
        if (rows[i].constant != nullptr) {
            EXPECT_EQ(*rows[i].constant, std::string(rows[i].literal, rows[i].length)) << rows[i].identifier;
        }
        if (std::string(rows[i].identifier) == "YK_ORACLE_DB_ID") dbId = &rows[i];
        if (std::string(rows[i].identifier) == "YK_ORACLE_DBID") dbIdUpper = &rows[i];
    }
    EXPECT_EQ(shared, 14);
    EXPECT_EQ(exported + members, 108);
    EXPECT_EQ(members, 4);
    ASSERT_TRUE(dbId && dbIdUpper);
    EXPECT_STREQ(dbId->literal, "Oracle DB id");
    EXPECT_STREQ(dbIdUpper->literal, "Oracle DB ID");
    EXPECT_EQ(K8sInstance::ENDPOINT_URL, "K8s Endpoint URL");
    EXPECT_EQ(YK_DEFAULT_TNS_ADMIN, "$ORACLE_HOME/network/admin");
    bool trailingBlank = false;
    for (size_t i = 0; i < n; ++i) trailingBlank = trailingBlank || std::string(rows[i].literal) == "MySQL proxy instance id ";
    EXPECT_TRUE(trailingBlank);
}

TEST_F(InstanceTest, NamesDifferingOnlyInCaseAddressOneProperty)
{
    Instance inst(kId);
    std::string value = "1234";
    inst.setGenericString(YK_ORACLE_DB_ID.c_str(), value, false, nullptr);
    std::string out;
    EXPECT_EQ(inst.getGenericString("Oracle DB ID", out, nullptr), 0);
    EXPECT_EQ(out, "1234");
}

}  // namespace
