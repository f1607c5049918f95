// The application type: record lifecycle, the property road, the settings
// table and the time zone.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "AppMgr/ApplicationType.h"
#include "AppMgr/Client.h"
#include "AppTypeBackend.h"
#include "RowCases.h"

namespace App {
enum DistributedClusterType : int {};
}

namespace {

constexpr unsigned long kClient = 42;
constexpr unsigned long kAppType = 33;
void* const kCtx = reinterpret_cast<void*>(0xa77);

class ApplicationTypeTest : public tb::EntityStoreTest<tb::AppTypePropertyStore> {
protected:
    // The record the back end hands out on a lookup.
    void serveRecord(const std::string& name, unsigned long flags, unsigned long krpId, unsigned long krpTime)
    {
        backend().on<AppTypeInterface, 4>([=](unsigned long, unsigned long, std::string& n, unsigned long& f,
                                              unsigned long& id, unsigned long& t, std::string&, void*) {
            n = name;
            f = flags;
            id = krpId;
            t = krpTime;
        });
    }
};

// One lookup serves both getters: two reads cost a single slot 4 call. That call carries the
// application type id before the client id, allows the local database and does not go through the
// writer API.
TEST_F(ApplicationTypeTest, LookupReadsTheRecordOnceAndUpdateSendsIt)
{
    // Flags 0x800 are what make isMigrated report true below; krp id 7 and time 8 must come back
    // unchanged in the update.
    serveRecord("File System", 0x800, 7, 8);
    YKApplicationType at(kClient, kAppType);
    std::string name;
    EXPECT_EQ(at.getAppTypeName(name, kCtx), 0);
    EXPECT_EQ(name, "File System");
    bool migrated = false;
    EXPECT_EQ(at.isMigrated(migrated, kCtx), 0);
    EXPECT_TRUE(migrated);
    ASSERT_EQ(calls<4>().size(), 1u);
    EXPECT_EQ(calls<4>()[0].arg<unsigned long>(0), kAppType);  // application type id first
    EXPECT_EQ(calls<4>()[0].arg<unsigned long>(1), kClient);
    EXPECT_TRUE(calls<4>()[0].allowLocalDb);
    EXPECT_FALSE(calls<4>()[0].isDbWriterAPI);

    // setDeleted changes only the cached flags; nothing is sent until update, which writes through
    // slot 5. The flags go from 0x800 to 0x802, argument 3 is 1, and krp id 7 and time 8 pass
    // through. The call uses the writer API and the caller's own context pointer.
    EXPECT_EQ(at.setDeleted(kCtx), 0);
    EXPECT_EQ(at.update(kCtx), 0);
    auto up = calls<5>();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].arg<unsigned long>(2), 0x802UL);
    EXPECT_EQ(up[0].arg<int>(3), 1);
    EXPECT_EQ(up[0].arg<unsigned long>(4), 7UL);
    EXPECT_EQ(up[0].arg<unsigned long>(5), 8UL);
    EXPECT_TRUE(up[0].isDbWriterAPI);
    EXPECT_EQ(up[0].ctx, kCtx);
}

// A read answered YK_APPMGR_LQSDB_NET_FALLBACK is made once more off the normal road: the first
// slot 4 call has normalRoad set and the repeat does not. The property load on slot 8 repeats the
// same way, so loads() counts 2.
TEST_F(ApplicationTypeTest, ReadsRepeatOnFallbackThroughTheDirectRoadAndStopAtTheLimit)
{
    // Stored as text "3" under type code 7; getPriority parses it back to the int 3.
    store.put("priority", 7, "3");
    backend().answer<AppTypeInterface, 4>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<AppTypeInterface, 4>(0);
    backend().answer<AppTypeInterface, 8>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<AppTypeInterface, 8>(0);
    YKApplicationType at(kClient, kAppType);
    EXPECT_EQ(at.lookup(kCtx), 0);
    ASSERT_EQ(calls<4>().size(), 2u);
    EXPECT_TRUE(calls<4>()[0].normalRoad);
    EXPECT_FALSE(calls<4>()[1].normalRoad);

    int priority = 0;
    EXPECT_EQ(at.getPriority(priority, kCtx), 0);
    EXPECT_EQ(priority, 3);
    EXPECT_EQ(loads(), 2);
    // The first attempt delivered the property too: it must not stay twice.
    EXPECT_EQ(at.getPropCache().size(), 1u);
}

// Every slot 4 and slot 8 answer is a fallback here. Each read is therefore made 1 +
// YK_MAX_NET_FALLBACK_REPEATS times and then returns the fallback status, and neither the record
// nor the properties count as loaded.
TEST_F(ApplicationTypeTest, AFallbackWithoutEndIsRepeatedAtMostThreeTimes)
{
    backend().answer<AppTypeInterface, 4>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().answer<AppTypeInterface, 8>(YK_APPMGR_LQSDB_NET_FALLBACK);
    YKApplicationType at(kClient, kAppType);
    EXPECT_EQ(at.lookup(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<4>().size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_FALSE(at.isLookedUp());
    EXPECT_EQ(at.initProperties(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(loads(), 1 + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_FALSE(at.arePropsInitialized());
}

// Each of slots 2, 3, 5 and 9 answers with a fallback, yet each is called exactly once and the
// fallback status reaches the caller unchanged.
TEST_F(ApplicationTypeTest, WritesNeverRepeat)
{
    for (int slot : {2, 3, 5, 9}) backend().answer(AppTypeInterfaceType, slot, YK_APPMGR_LQSDB_NET_FALLBACK);
    YKApplicationType at(kClient, kAppType);
    EXPECT_EQ(at.update(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(at.create(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(at.remove(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(at.setPriority(4, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    for (int slot : {2, 3, 5, 9}) EXPECT_EQ(backend().calls(AppTypeInterfaceType, slot).size(), 1u) << slot;
}

// The first slot 4 answer is a fallback, and its handler withdraws the interface. The repeat off
// the normal road then cannot get one, so the lookup reports YK_GET_INTERFACE_FAILED together with
// that error text.
TEST_F(ApplicationTypeTest, DirectRoadWithoutInterfaceReportsGetInterfaceFailed)
{
    backend().answer<AppTypeInterface, 4>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().on<AppTypeInterface, 4>([this](auto&&...) { backend().serve(AppTypeInterfaceType, false); });
    YKApplicationType at(kClient, kAppType);
    EXPECT_EQ(at.lookup(kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(at.getErrorString(), "get Interface failed");
}

// On platform type 4 a record write (update or remove) leaves the record looked up. On platform
// type 1 the record is dropped, so the next read goes back to the back end.
TEST_F(ApplicationTypeTest, AfterARecordWriteTheRuvadareReadsAgainAndAClientDoesNot)
{
    for (unsigned long platform : {4UL, 1UL}) {
        setPlatformType(platform);
        // The platform singleton is dropped after each setPlatformType so that the object built
        // next sees the type just set.
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        YKApplicationType at(kClient, kAppType);
        ASSERT_EQ(at.update(kCtx), 0);
        EXPECT_EQ(at.isLookedUp(), platform != 1) << platform;
        ASSERT_EQ(at.remove(kCtx), 0);
        EXPECT_EQ(at.isLookedUp(), platform != 1) << platform;
    }
}

// create on platform type 1 leaves the object not looked up. getKRPid therefore re-reads, and the
// 5 set before create is gone: the result is 0, overwriting the 1 put in krp. The create also
// makes one client lookup (client slot 2) and one client property set (client slot 6).
TEST_F(ApplicationTypeTest, CreateOnTheRuvadareRunsBothDefaults)
{
    setPlatformType(1);
    YKApplicationType at(kClient, kAppType);
    at.setKRPid(5);
    EXPECT_EQ(at.create(kCtx), 0);
    EXPECT_FALSE(at.isLookedUp());
    unsigned long krp = 1;
    at.getKRPid(krp, kCtx);
    EXPECT_EQ(krp, 0UL);
    // The client's defaults: a client lookup, then its property set.
    EXPECT_EQ((backend().calls<ClientInterface, 2>().size()), 1u);
    EXPECT_EQ((backend().calls<ClientInterface, 6>().size()), 1u);
}

// Copy construction and assignment both keep the looked-up state and every record field. Krp id 11
// and time 12 reach each slot 5 update as arguments 4 and 5, and slot 4 is called only for the
// source's own lookup.
TEST_F(ApplicationTypeTest, CopiesCarryEveryRecordField)
{
    serveRecord("SQL", 0x2, 11, 12);
    YKApplicationType source(kClient, kAppType);
    ASSERT_EQ(source.lookup(kCtx), 0);

    YKApplicationType copy(source);
    YKApplicationType assigned(1, 2);
    assigned = source;
    for (YKApplicationType* at : {&copy, &assigned}) {
        EXPECT_TRUE(at->isLookedUp());
        unsigned long id = 0, time = 0;
        at->getKRPid(id, kCtx);
        at->getKRPtime(time, kCtx);
        EXPECT_EQ(id, 11UL);
        EXPECT_EQ(time, 12UL);
        ASSERT_EQ(at->update(kCtx), 0);
    }
    for (const tb::Call& c : calls<5>()) {
        EXPECT_EQ(c.arg<unsigned long>(4), 11UL);
        EXPECT_EQ(c.arg<unsigned long>(5), 12UL);
    }
    EXPECT_EQ(calls<4>().size(), 1u);
    // Self-assignment must leave the object intact; the application type id 33 is still there
    // afterwards.
    assigned = assigned;
    EXPECT_EQ(assigned.getAppTypeId(), kAppType);
}

// For each platform, the first getPriority loads the properties once. setPriority 9 keeps the
// cache on platform 4, updating it in place, but drops it on platform 1, so there the next read
// loads again: loads() is 1 or 2. After removeProperty the read returns YK_PROP_NOT_FOUND and
// yields YK_DEFAULT_CLIENT_PRIORITY.
TEST_F(ApplicationTypeTest, PropertyWritesUpdateTheCacheInPlaceOrDropItOnTheRuvadare)
{
    for (unsigned long platform : {4UL, 1UL}) {
        store.put("priority", 7, "3");
        setPlatformType(platform);
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        // The back end is rebuilt on each pass so call counts start from zero; store.serve then
        // hooks the store's properties, including the "priority" just put, onto the new back end.
        backend().reset();
        backend().install();
        store.serve(backend());
        YKApplicationType at(kClient, kAppType);
        int priority = 0;
        ASSERT_EQ(at.getPriority(priority, kCtx), 0);
        ASSERT_EQ(at.setPriority(9, kCtx), 0);
        EXPECT_EQ(at.arePropsInitialized(), platform != 1);
        EXPECT_EQ(at.getPriority(priority, kCtx), 0);
        EXPECT_EQ(priority, 9);
        EXPECT_EQ(loads(), platform == 1 ? 2 : 1) << platform;
        ASSERT_EQ(at.removeProperty(std::string("priority"), kCtx), 0);
        EXPECT_EQ(at.getPriority(priority, kCtx), YK_PROP_NOT_FOUND);
        EXPECT_EQ(priority, YK_DEFAULT_CLIENT_PRIORITY);
    }
}

// A load answered YK_DB_NODATA is not an error: getPLXversion returns 0 and yields version 1. The
// cache nevertheless stays unloaded, so the second read loads again and loads() reaches 2.
TEST_F(ApplicationTypeTest, ALoadAnsweringNoDataLeavesTheCacheNotLoaded)
{
    backend().answer<AppTypeInterface, 8>(YK_DB_NODATA);
    YKApplicationType at(kClient, kAppType);
    unsigned long version = 0;
    EXPECT_EQ(at.getPLXversion(version, kCtx), 0);
    EXPECT_EQ(version, 1UL);
    EXPECT_FALSE(at.arePropsInitialized());
    at.getPLXversion(version, kCtx);
    EXPECT_EQ(loads(), 2);
}

// Without a reference time, the load's argument 2 is 0. Setting 1700000000 forces one reload
// carrying that value, while setting an equal date again does not reload, so only two loads occur.
// clearRefTime drops both the loaded properties and the reference time.
TEST_F(ApplicationTypeTest, ReferenceTimeReachesTheLoadAndOnlyAChangeReloads)
{
    YKApplicationType at(kClient, kAppType);
    int priority = 0;
    at.getPriority(priority, kCtx);
    EXPECT_EQ(calls<8>()[0].arg<long>(2), 0);
    YKDate when(1700000000L);
    at.setRefTime(when);
    at.getPriority(priority, kCtx);
    YKDate same(1700000000L);
    at.setRefTime(same);
    at.getPriority(priority, kCtx);
    ASSERT_EQ(loads(), 2);
    EXPECT_EQ(calls<8>()[1].arg<long>(2), 1700000000L);
    at.clearRefTime();
    EXPECT_FALSE(at.arePropsInitialized());
    EXPECT_EQ(at.getRefTime(), nullptr);
}

// ---- the settings table -----------------------------------------------------

// The names of AppTypeNames.def as the tests address them: the exported
// constants, and copies of the unit's own.
namespace names {
// Exported names become using-declarations of the global constants. Names private to the unit are
// copied as strings with the same text, so the rows can address both kinds as names::id.
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/AppTypeNames.def"
}  // namespace names

// Maps each name's identifier text (#id) to its literal; literalsOf turns this into the harness's
// lookup from identifier to stored key.
std::map<std::string, std::string> nameTable()
{
    return {
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/AppTypeNames.def"
    };
}

// Every row of AppMgr/rows/ApplicationTypeRows.def: absent values and
// statuses, round trips under the exact key and type code, one write per
// setter answered from one load, the write flag of the readiness checks,
// removals, the name table's text as the key, the table entries of the
// virtual rows.
TEST_F(ApplicationTypeTest, EverySettingRow)
{
    // The row file expands into one RowCase per getter, setter or remover, using the macros
    // defined next for the entity, the key, the context and each row shape.
    std::vector<tb::RowCase<YKApplicationType>> rows;
#define YK_CASE_ENTITY YKApplicationType
#define YK_CASE_KEY(name) names::name
#define YK_CASE_CTX kCtx
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_REMOVE YK_CASE_REMOVE
#include "AppMgr/rows/ApplicationTypeRows.def"
    // 38 rows in all, of which 3 name a status of their own for a value that is absent.
    EXPECT_EQ(rows.size(), 38u);
    const std::map<std::string, int> absentStatuses = tb::absentStatusesOf(rows);
    EXPECT_EQ(absentStatuses.size(), 3u);

    tb::RowHarness<YKApplicationType> h =
        rowHarness<YKApplicationType>([] { return std::make_unique<YKApplicationType>(kClient, kAppType); });
    // The write flag of the latest property write is argument 3 of the last slot 9 call; the
    // result is empty when no property write has happened.
    h.lastWritePit = [&]() -> std::optional<bool> {
        if (calls<9>().empty()) return std::nullopt;
        return calls<9>().back().arg<bool>(3);
    };
    h.literalOf = tb::literalsOf(nameTable());
    h.pinnedSlots = {
        {"getPriority", 24},
        {"setPriority", 25},
        {"setIgnoreKorvelOperationRules", 30},
        {"getIgnoreKorvelOperationRules", 31},
        {"setUserDescription", 41},
        {"getUserDescription", 42},
    };
    // Per row, after restart: a setter must make one write and leave the write flag raised again.
    // A getter with a recorded absent status must return exactly that status and show its default
    // text.
    h.extra = [&](const tb::RowCase<YKApplicationType>& row) {
        restart();
        YKApplicationType at(kClient, kAppType);
        if (row.shape == tb::RowShape::Set) {
            expectOneWrite(rows, row, at);
            EXPECT_TRUE(at.getWriteFlag());  // put back after a lowered write
        }
        auto noted = absentStatuses.find(row.fn);
        if (noted != absentStatuses.end()) {
            std::string shown;
            bool kept = false;
            EXPECT_EQ(row.read(at, shown, kept), noted->second);
            EXPECT_EQ(shown, row.defText);
        }
    };
    tb::walkRows(rows, h);
}

// Each exported constant must hold exactly the literal that the names file gives it; the
// identifier is printed on a mismatch.
TEST_F(ApplicationTypeTest, ExportedNamesAreTheStoredKeys)
{
#define YK_PROPNAME_EXPORTED(id, literal) EXPECT_EQ(id, std::string(literal)) << #id;
#include "names/AppTypeNames.def"
}

// Each number is parsed at the width of its output. 4294967297, stored with code 8, reads into an
// unsigned int as 1, its low 32 bits. The unsigned long maximum, stored with code 10, reads back
// whole.
TEST_F(ApplicationTypeTest, NumbersAreReadWithTheirOwnWidth)
{
    store.put("SRM Enabled Subclients", 8, "4294967297");  // 2^32 + 1
    store.put("Max cache size", 10, "18446744073709551615");
    YKApplicationType at(kClient, kAppType);
    unsigned int subclients = 0;
    EXPECT_EQ(at.getSRMEnabledSubclients(subclients, kCtx), 0);
    EXPECT_EQ(subclients, 1u);
    unsigned long size = 0;
    EXPECT_EQ(at.getMaxCacheSize(size, kCtx), 0);
    EXPECT_EQ(size, std::numeric_limits<unsigned long>::max());
}

// setSQLCheck and setDBAgentCheck write with argument 3 false, while setCredCheck and setPriority
// write with true. Because getWriteFlag reads true both before and after, the flag is lowered only
// for those two writes and then restored.
TEST_F(ApplicationTypeTest, ReadinessChecksWriteWithTheWriteFlagLoweredOnce)
{
    YKApplicationType at(kClient, kAppType);
    EXPECT_TRUE(at.getWriteFlag());
    ASSERT_EQ(at.setSQLCheck("ok", kCtx), 0);
    ASSERT_EQ(at.setDBAgentCheck("ok", kCtx), 0);
    ASSERT_EQ(at.setCredCheck("ok", kCtx), 0);
    ASSERT_EQ(at.setPriority(2, kCtx), 0);
    auto writes = calls<9>();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_FALSE(writes[0].arg<bool>(3));
    EXPECT_FALSE(writes[1].arg<bool>(3));
    EXPECT_TRUE(writes[2].arg<bool>(3));
    EXPECT_TRUE(writes[3].arg<bool>(3));
    EXPECT_TRUE(at.getWriteFlag());

    // After removal, the SQL check reads as empty text with status 0, replacing the caller's
    // "stale". The removal itself is a single slot 10 call.
    ASSERT_EQ(at.removeSQLAgentCheck(kCtx), 0);
    std::string value = "stale";
    EXPECT_EQ(at.getSQLCheck(value, kCtx), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(calls<10>().size(), 1u);

    // A failed load empties the output of a check.
    YKApplicationType failing(kClient, kAppType + 1);
    backend().answer<AppTypeInterface, 8>(0x1234, "load failed");
    value = "stale";
    EXPECT_EQ(failing.getCredCheck(value, kCtx), 0x1234);
    EXPECT_EQ(value, "");
    EXPECT_EQ(failing.getErrorString(), "load failed");
}

// Time zone text is "first:second:name", and the name takes everything after the second colon,
// colons included. When the first two fields are not both numbers, first falls to 0 and second to
// 1500: "x:y:Pacific" keeps its name, while "5:Pacific" and "Pacific" give none. A default
// TimeZoneData encodes as "0:1500:".
TEST_F(ApplicationTypeTest, TimeZoneTextAndItsDefaults)
{
    YKApplicationType at(kClient, kAppType);
    struct Case {
        const char* text;
        unsigned long first;
        long second;
        const char* name;
    } cases[] = {
        {"5:60:Pacific", 5, 60, "Pacific"},
        {"5:60:Pacific:West", 5, 60, "Pacific:West"},
        {"5:Pacific", 0, 1500, ""},
        {"Pacific", 0, 1500, ""},
        {"x:y:Pacific", 0, 1500, "Pacific"},
        {"3:-300:", 3, -300, ""},
    };
    for (const Case& c : cases) {
        TimeZoneData tz;
        at.extractTimeZone(c.text, tz);
        EXPECT_EQ(tz.first, c.first) << c.text;
        EXPECT_EQ(tz.second, c.second) << c.text;
        EXPECT_EQ(tz.getName(), c.name) << c.text;
    }
    TimeZoneData def;
    std::string text;
    at.encodeTimeZone(def, text);
    EXPECT_EQ(text, "0:1500:");

    // A stored name longer than the record holds is cut to fit.
    std::string longName(TimeZoneData::NAME_CAPACITY * 2, 'z');
    store.put("Plx timezone", 1, "1:2:" + longName);
    TimeZoneData tz;
    EXPECT_EQ(at.getTimeZone(tz, kCtx), 0);
    // A stored name of twice NAME_CAPACITY comes back as its first NAME_CAPACITY - 1 characters.
    EXPECT_EQ(tz.getName(), longName.substr(0, TimeZoneData::NAME_CAPACITY - 1));

    // The store is emptied before this object's first read. The getter returns YK_PROP_NOT_FOUND
    // but still writes the defaults: second becomes 1500 and the name is empty.
    YKApplicationType empty(kClient, kAppType + 1);
    store.props().clear();
    EXPECT_EQ(empty.getTimeZone(tz, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(tz.second, 1500);
    EXPECT_EQ(tz.getName(), "");
}

// A window whose text cannot be produced (get returns a negative value) is refused by set with a
// negative status, and no slot 9 write happens. This branch runs only if "nonsense" really fails.
// Reading an absent window returns the same status as set() on a fresh window.
TEST_F(ApplicationTypeTest, OperationWindows)
{
    YKApplicationType at(kClient, kAppType);
    OpWindow window("1 2");
    OpWindow bad("nonsense");
    std::string badText;
    if (bad.get(badText) < 0) {
        EXPECT_LT(at.set("Backup", bad, kCtx), 0);
        EXPECT_TRUE(calls<9>().empty());
    }
    OpWindow absent;
    EXPECT_EQ(at.get("Backup", absent, kCtx), absent.set());
}

// Search strings come from slot 13 off the normal road. isIndexingAppType repeats once after a
// fallback on slot 20 and returns the value from the second answer.
TEST_F(ApplicationTypeTest, QueriesAndGroups)
{
    YKApplicationType at(kClient, kAppType);
    ASSERT_EQ(at.lookup(kCtx), 0);
    std::list<std::string> strings;
    backend().on<AppTypeInterface, 13>([](unsigned long, unsigned long, unsigned long, std::list<std::string>& l,
                                          std::string&, void*) { l.push_back("a*"); });
    EXPECT_EQ(at.GetSearchString(2, strings, kCtx), 0);
    EXPECT_EQ(strings, std::list<std::string>{"a*"});
    EXPECT_FALSE(calls<13>()[0].normalRoad);

    backend().answer<AppTypeInterface, 20>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<AppTypeInterface, 20>(0);
    backend().on<AppTypeInterface, 20>([](unsigned long, bool& indexing, std::string&, void*) { indexing = true; });
    bool indexing = false;
    EXPECT_EQ(at.isIndexingAppType(indexing), 0);
    EXPECT_TRUE(indexing);
    EXPECT_EQ(calls<20>().size(), 2u);

    // getAppTypeGroup is static. Ids 1, 106, 1000 and 1030 give 0x8001, ids 2 and 105 give 0x8002,
    // and 0, 5, 39, 107 and 1031 give 0; the bounds 1030 against 1031 and 106 against 107 are
    // checked from both sides.
    for (unsigned int id : {1u, 106u, 1000u, 1030u}) EXPECT_EQ(YKApplicationType::getAppTypeGroup(id), 0x8001) << id;
    for (unsigned int id : {2u, 105u}) EXPECT_EQ(YKApplicationType::getAppTypeGroup(id), 0x8002) << id;
    for (unsigned int id : {0u, 5u, 39u, 107u, 1031u}) EXPECT_EQ(YKApplicationType::getAppTypeGroup(id), 0) << id;
}

}  // namespace
