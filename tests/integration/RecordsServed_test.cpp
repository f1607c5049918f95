// The records group of the adapters interface over the reference back end,
// through the library's own query classes and the real dynamic-loading road:
// archive groups of application nodes, entities found by property and
// content, instances by name, the ten-number operation window rule,
// snapshot-volume workflows, RAC members, GUID lists, platform information,
// client files, SQL Server authentication, replication paths by client, and
// the records kept for their writers.
#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AgentInstances.h"
#include "AppMgr/AgentQueries.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Content.h"
#include "AppMgr/DerivedAppTypes2.h"
#include "AppMgr/DomainQueries.h"
#include "AppMgr/NameResolvers.h"
#include "AppMgr/OperationWindowRule.h"
#include "AppMgr/OracleRacInstance.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/ReplicationSubclients.h"
#include "AppMgr/SnapshotVolWorkFlow.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace {

// An agent type beyond 32 bits keeps named instances.
constexpr unsigned long kWideAgent = 0x100000001UL;

using Ids = std::list<unsigned long>;
using Texts = std::list<std::string>;

// A new application node of the client and agent type; its record.
AppIdInfo newNode(unsigned long client, unsigned long appType, const std::string& instance, const std::string& sc)
{
    // Builds the node on the given client and agent type with the fixed first argument and "bs",
    // then creates it. EXPECT_EQ is used instead of ASSERT_EQ because gtest's fatal assertions
    // only compile in functions that return void.
    ApplicationId node(2, client, appType, instance, "bs", sc);
    EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    // Copies the record after createApplicationId, so the caller sees the ids the back end
    // assigned (korvelId, appId, instanceId, subclientId).
    return *node.getAppIdInfo();
}

void setGroup(const AppIdInfo& node, int kind, unsigned long group)
{
    // The node is addressed by the text "korvelId:appId". A failed ASSERT here returns only from
    // this helper, and the calling test goes on running.
    ApplicationId id(std::to_string(node.korvelId) + ":" + std::to_string(node.appId));
    ASSERT_EQ(id.setArchiveGroup(kind, group, nullptr, nullptr), 0) << id.getErrorString();
}

// One number of a query on the database file.
long long count(const std::string& db, const std::string& sql)
{
    // Gives -1 when the open, the prepare or the first step fails, or when the query yields no
    // row.
    sqlite3* h = nullptr;
    long long n = -1;
    if (sqlite3_open(db.c_str(), &h) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        // sqlite3_finalize accepts a null statement, so this runs even when prepare failed.
        sqlite3_finalize(st);
    }
    // Close runs even after a failed open, because sqlite3_open can still hand back a handle that
    // needs freeing.
    sqlite3_close(h);
    return n;
}

std::string readFile(const std::string& path)
{
    // Binary mode and a whole-buffer copy keep embedded NUL bytes, which the client-file test
    // depends on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordsServedTest : public ::testing::Test {
protected:
    // Every test first checks that the dynamic-loading road produced a library interface function.
    // A failure here stops the test body before it runs.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    // Each test gets its own temporary home. home.db() and home.dir() later point at its database
    // file and directory.
    tb::TempHome home{"appmgr-records"};
};

TEST_F(RecordsServedTest, ArchiveGroupsListMoveAndDefaultFileSystemGroup)
{
    const unsigned long client = tb::newClient("arch");
    // a and b share one client and c sits on another. b uses the wide agent type, so both
    // agent-type ranges are covered.
    const AppIdInfo a = newNode(client, 33, "inst-a", "default");
    const AppIdInfo b = newNode(client, kWideAgent, "inst-b", "other");
    const AppIdInfo c = newNode(tb::newClient("elsewhere"), 29, "inst-c", "sc");
    // a and c take 11 as their data group and b takes it as its index group, so the listing below
    // must count both kinds.
    setGroup(a, YK_DATA_ARCHIVE_GROUP, 11);
    setGroup(b, YK_INDEX_ARCHIVE_GROUP, 11);
    setGroup(c, YK_DATA_ARCHIVE_GROUP, 11);
    auto text = [](const AppIdInfo& n) { return std::to_string(n.korvelId) + ":" + std::to_string(n.appId); };

    ArchiveGroupApplicationList list;
    Texts apps;
    bool any = false;
    // Client 0 lists every client's nodes (a, b, c, in creation order) and sets any to true.
    // Passing the client id narrows the list to a and b.
    ASSERT_EQ(list.getApplications(apps, 11, 0, any, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(apps, (Texts{text(a), text(b), text(c)}));
    EXPECT_TRUE(any);
    apps.clear();
    ASSERT_EQ(list.getApplications(apps, 11, client, any, nullptr), 0);
    EXPECT_EQ(apps, (Texts{text(a), text(b)}));
    Ids instances;
    ASSERT_EQ(list.getInstanceList(instances, 11, client, nullptr), 0);
    // The instance list for the same group and client gives the instance ids of a and b, not their
    // "korvel:app" texts.
    EXPECT_EQ(instances, (Ids{a.instanceId, b.instanceId}));

    // The storage policy of every node that used group 11 becomes 12.
    ApplicationQuery query;
    ASSERT_EQ(query.updateAppIdsSPs(11, 12, nullptr), 0) << query.getErrorString();
    apps.clear();
    ASSERT_EQ(list.getApplications(apps, 11, 0, any, nullptr), 0);
    // After the move, group 11 has no nodes and any is reset to false, which shows the call writes
    // false and does not only set true.
    EXPECT_TRUE(apps.empty());
    EXPECT_FALSE(any);
    ASSERT_EQ(list.getApplications(apps, 12, 0, any, nullptr), 0);
    // apps was left empty by the previous call, so exactly the three moved nodes come back under
    // 12.
    EXPECT_EQ(apps.size(), 3u);

    // The default file-system subclient's data group.
    GetFileSystemDefaultSCArchGrpId fsGroup;
    unsigned long group = 0;
    // Before a's subclient is updated with these flags, the client has no default file-system
    // subclient to report.
    EXPECT_EQ(fsGroup.getFileSystemDefaultSCArchGrpId(client, group, nullptr), YK_DB_NODATA);
    std::string name = "default", err;
    unsigned long flags = 0x8;
    // Updates a's subclient with the name "default" and flags 0x8. After that, the query finds it
    // on the client.
    ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(a.subclientId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    ASSERT_EQ(fsGroup.getFileSystemDefaultSCArchGrpId(client, group, nullptr), 0) << fsGroup.getErrorString();
    // The group is 12, not 11: a's data group was 11, and updateAppIdsSPs moved it to 12.
    EXPECT_EQ(group, 12ul);
}

// Asking the same question again and again keeps the back end's memory
// bounded: each statement is prepared once, not once per call. Between calls
// the process keeps blocks of the size of a statement's text, as a busy
// process does, so that no two calls find the heap the same.
TEST_F(RecordsServedTest, RepeatedQuestionsKeepTheStoreMemoryBounded)
{
    const unsigned long client = tb::newClient("repeat");
    const AppIdInfo node = newNode(client, 33, "inst", "default");
    setGroup(node, YK_DATA_ARCHIVE_GROUP, 21);
    std::string name = "default", err;
    unsigned long flags = 0x8;
    // The same subclient setup as the archive-group test, so every call below has a row to find.
    ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(node.subclientId, name, flags, 1, 0, 0, err, nullptr), 0)
        << err;
    GetFileSystemDefaultSCArchGrpId fsGroup;
    // The blocks are held until the test ends, so the heap keeps growing and fragmenting between
    // calls.
    std::vector<std::unique_ptr<char[]>> kept;
    // ASSERT inside a void lambda returns only from the lambda. A failure is still recorded for
    // the test.
    auto ask = [&](int times) {
        for (int i = 0; i < times; ++i) {
            unsigned long group = 0;
            ASSERT_EQ(fsGroup.getFileSystemDefaultSCArchGrpId(client, group, nullptr), 0) << fsGroup.getErrorString();
            ASSERT_EQ(group, 21ul);
            // Each call keeps 32 blocks of 16 to 512 bytes, 8448 bytes in all. Over the 1050 calls
            // that is about 8.9 MB outside the store.
            for (std::size_t size = 16; size <= 512; size += 16) kept.emplace_back(new char[size]);
        }
    };
    ask(50);  // the pages read and the statements prepared once
    // sqlite3_memory_used counts only SQLite's own allocations, so the kept blocks do not enter
    // the comparison.
    const sqlite3_int64 before = sqlite3_memory_used();
    ask(1000);
    // 64 KiB over 1000 calls allows about 65 bytes of growth per call. Re-preparing a statement
    // each call would exceed that.
    EXPECT_LT(sqlite3_memory_used() - before, 64 * 1024) << "bytes before: " << before;
}

TEST_F(RecordsServedTest, EntitiesFoundByPropertyContentAndInstanceName)
{
    const unsigned long withNdmp = tb::newClient("ndmp");
    const unsigned long without = tb::newClient("plain");
    const unsigned long upper = tb::newClient("ndmp-upper");
    // Two clients get "1" and one gets "0". Only the "1" clients should be listed as having the
    // enabler installed.
    for (auto set : {std::make_pair(withNdmp, "1"), std::make_pair(without, "0"), std::make_pair(upper, "1")}) {
        ClientProperties cp(set.first);
        ASSERT_EQ(cp.setPropertyByType<std::string>(set.second, "NDMP Restore Enabler", APPMGR_PROP_STRING, nullptr),
                  0)
            << cp.getErrorString();
    }
    PropertiesQuery props;
    Ids ids;
    ASSERT_EQ(props.getCLListHavingNDMPRestoreEnablerInstalled(ids, nullptr), 0) << props.getErrorString();
    // The list keeps creation order and leaves out the client whose value is "0".
    EXPECT_EQ(ids, (Ids{withNdmp, upper}));
    ids.clear();
    // A table type the query does not handle is refused with YK_BAD_TABLE_ID, not answered with an
    // empty list.
    EXPECT_EQ(props.getIdsWithProp(static_cast<PropTableType>(3), "x", "y", false, ids, nullptr), YK_BAD_TABLE_ID);

    // A replication subclient's volume map is file content "<index>" 0x15 "<items>".
    const AppIdInfo rep = newNode(withNdmp, 47, "rep", "pairs");
    {
        ReplicationSubclientConfiguration sc(rep.subclientId);
        BackupContent items;
        items.addToContent("/data");
        // Puts "/data" under volume index 12. Nothing reaches the store until setVolumeMap writes
        // the map.
        ASSERT_EQ(sc.setApplicationList(12, items, nullptr), 0);
        ASSERT_EQ(sc.setVolumeMap(nullptr), 0) << sc.getErrorString();
    }
    ContentQuery content;
    // The volume index 12 written above finds rep's subclient. Index 1 was never written and finds
    // none.
    ASSERT_EQ(content.getSCListHavingVolId(12, ids, nullptr), 0) << content.getErrorString();
    EXPECT_EQ(ids, Ids{rep.subclientId});
    ids.clear();
    ASSERT_EQ(content.getSCListHavingVolId(1, ids, nullptr), 0);
    EXPECT_TRUE(ids.empty());

    // An instance by its name on the client.
    tb::newAgentInstance(home.db(), 500, "rep", withNdmp, 47);
    DocInstance doc;
    unsigned long appType = 0, instance = 0;
    // The lookup matches "REP" to the stored "rep", so instance names are compared without regard
    // to case.
    ASSERT_EQ(doc.getDocumentumInstanceId(withNdmp, "REP", appType, instance, nullptr), 0) << doc.getErrorString();
    EXPECT_EQ(appType, 47ul);
    EXPECT_EQ(instance, 500ul);
    std::string text;
    appType = instance = 0;
    // "inst-x" does not exist yet on any client, so it is not found.
    ASSERT_EQ(doc.getActiveApplicationInfo(withNdmp, "inst-x", appType, instance, text, nullptr), YK_INSTANCE_NOT_FOUND);
    const AppIdInfo named = newNode(without, kWideAgent, "inst-x", "sc");
    // Once the node named "inst-x" is created on without, the lookup returns its wide agent type
    // and instance id.
    ASSERT_EQ(doc.getActiveApplicationInfo(without, "inst-x", appType, instance, text, nullptr), 0) << text;
    EXPECT_EQ(appType, kWideAgent);
    EXPECT_EQ(instance, named.instanceId);
    // The name lookup is bound to the client. "rep" is only on withNdmp and "inst-x" only on
    // without, so each crossed lookup fails.
    EXPECT_EQ(doc.getDocumentumInstanceId(without, "rep", appType, instance, nullptr), YK_INSTANCE_NOT_FOUND);
    EXPECT_EQ(doc.getDocumentumInstanceId(withNdmp, "inst-x", appType, instance, nullptr), YK_INSTANCE_NOT_FOUND);
}

TEST_F(RecordsServedTest, TenNumberRuleReplacesTheRuleSetOfItsKey)
{
    using Numbers = OperationWindowRule::Numbers;
    OperationWindowRule rules;
    std::string text = "weekday window";
    unsigned long number = 0;
    // No backups on Wednesdays (mask 8) between 09:00 and 17:00.
    ASSERT_EQ(rules.setOpRule(5, 1000, 0, 0, 0, 1, 2, 3, 4, 5, Numbers{8}, Numbers{9 * 3600}, Numbers{17 * 3600},
                              text, number, true, nullptr, 0),
              0)
        << rules.getErrorString();
    // The first rule stored under key 5 is given number 1.
    EXPECT_EQ(number, 1ul);
    Numbers l1, l2, l3, l4, l5, l6, l7, l8;
    std::list<bool> flags;
    Texts texts;
    // Each output list holds one entry per rule: l1 the day masks, l4 the five numbers passed just
    // before the lists.
    ASSERT_EQ(rules.getOpRules(5, l1, l2, l3, l4, l5, l6, l7, l8, flags, texts, nullptr), 0);
    EXPECT_EQ(l1, Numbers{8});
    EXPECT_EQ(l4, (Numbers{1, 2, 3, 4, 5}));
    EXPECT_EQ(texts, Texts{"weekday window"});
    EXPECT_EQ(flags, std::list<bool>{true});
    bool allowed = true;
    // Day mask 8 at 10:00 (36000 seconds) falls inside 32400 to 61200, so the operation is
    // refused.
    EXPECT_EQ(rules.IsOperationAllowed(5, 0, 8, 10 * 3600, 0, allowed, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(allowed);
}

TEST_F(RecordsServedTest, SnapshotVolumeWorkFlowLifeCycle)
{
    unsigned long id = 0;
    {
        // The workflow is named under 77. Its fields are only set on the object until create
        // writes them.
        SnapshotVolWorkFlow wf(77, "nightly");
        wf.setMountHostId(5);
        wf.setMountHostName("mount host");
        wf.setMountCommand("mount -o ro");
        wf.setFlags(3);
        // The second volume has an empty name, to check that an empty text survives the round
        // trip.
        ASSERT_EQ(wf.setSnapshotVolumeInfo({1, 2}, {10, 20}, {"vol a", ""}, nullptr), 0);
        ASSERT_EQ(wf.create(nullptr), 0) << wf.getErrorString();
        ASSERT_EQ(wf.getSnapshotVolWorkFlowId(id, nullptr), 0);
        EXPECT_NE(id, 0ul);
        // A second workflow under 77 whose name differs only in case is refused, so names are
        // compared without regard to case.
        SnapshotVolWorkFlow twin(77, "NIGHTLY");
        EXPECT_EQ(twin.create(nullptr), YK_BAD_ARGS);
    }
    {
        // A new object built from the same 77 and name finds the id that create assigned.
        SnapshotVolWorkFlow byName(77, "nightly");
        unsigned long found = 0;
        ASSERT_EQ(byName.getSnapshotVolWorkFlowId(found, nullptr), 0);
        EXPECT_EQ(found, id);
    }
    // Built from the id alone, the object reads each field back from the store.
    SnapshotVolWorkFlow wf(id);
    std::string command, host;
    unsigned long flags = 0;
    ASSERT_EQ(wf.getMountCommand(command, nullptr), 0) << wf.getErrorString();
    EXPECT_EQ(command, "mount -o ro");
    ASSERT_EQ(wf.getMountHostName(host, nullptr), 0);
    EXPECT_EQ(host, "mount host");
    ASSERT_EQ(wf.getFlags(flags, nullptr), 0);
    EXPECT_EQ(flags, 3ul);
    std::list<unsigned long> volIds, numbers;
    Texts names;
    ASSERT_EQ(wf.getSnapshotVolumeInfo(volIds, numbers, names, nullptr), 0);
    EXPECT_EQ(names, (Texts{"vol a", ""}));

    // setDeleted only marks the object. update writes the mark, and the fresh object below then
    // sees it.
    ASSERT_EQ(wf.setDeleted(nullptr), 0);
    ASSERT_EQ(wf.update(nullptr), 0) << wf.getErrorString();
    bool deleted = false;
    SnapshotVolWorkFlow again(id);
    ASSERT_EQ(again.isDeleted(deleted, nullptr), 0);
    EXPECT_TRUE(deleted);

    std::list<unsigned long> o1, o2, o3, o4;
    // A new workflow has no operations, and the call succeeds with empty lists.
    ASSERT_EQ(again.getWorkFlowOperation(o1, o2, o3, o4, nullptr), 0);
    EXPECT_TRUE(o1.empty());
    // The third list is empty, to check that an empty list between filled ones keeps the others in
    // place.
    ASSERT_EQ(again.setWorkFlowOperation({1, 2}, {3}, {}, {4, 5, 6}, nullptr), 0);
    ASSERT_EQ(again.getWorkFlowOperation(o1, o2, o3, o4, nullptr), 0);
    EXPECT_EQ(o1, (std::list<unsigned long>{1, 2}));
    EXPECT_EQ(o4, (std::list<unsigned long>{4, 5, 6}));

    // remove deletes the workflow row and its operation rows. A fresh object then gets
    // YK_DB_NODATA from both lookup and operations.
    ASSERT_EQ(again.remove(nullptr), 0) << again.getErrorString();
    SnapshotVolWorkFlow gone(id);
    EXPECT_EQ(gone.lookup(nullptr), YK_DB_NODATA);
    EXPECT_EQ(gone.getWorkFlowOperation(o1, o2, o3, o4, nullptr), YK_DB_NODATA);
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM entity WHERE kind=7201"), 0) << "the operations go with it";
}

OracleRacInstanceInfo member(long number, unsigned long rac, unsigned long client, const std::string& name)
{
    // numbers[3] is 900 plus the member number, so member 3 expects instance 903 below. numbers[6]
    // is -1 and texts[9] is "last", to check that a negative value and that text slot round-trip.
    OracleRacInstanceInfo m;
    m.numbers[0] = number;
    m.numbers[1] = static_cast<std::int64_t>(rac);
    m.numbers[2] = static_cast<std::int64_t>(client);
    m.numbers[3] = 900 + number;
    m.numbers[6] = -1;
    m.texts[0] = name;
    m.texts[9] = "last";
    return m;
}

TEST_F(RecordsServedTest, RacMembersStoredListedAndRemoved)
{
    OracleRacInstance rac;
    // Two members belong to rac 40 (clients 7 and 8) and one to rac 41, so the listing for 40 must
    // leave out the 41 member.
    ASSERT_EQ(rac.setRacInstanceList({member(1, 40, 7, "orcl1"), member(2, 40, 8, "orcl2"), member(1, 41, 7, "x")},
                                     nullptr),
              0)
        << rac.getErrorString();
    // The same key again replaces the member.
    ASSERT_EQ(rac.setRacInstanceList({member(3, 40, 7, "orcl1")}, nullptr), 0);
    std::list<OracleRacInstanceInfo> members;
    ASSERT_EQ(rac.getRacInstanceList(40, members, nullptr), 0);
    // rac 40 still has two members, because the second set replaced the client-7 member rather
    // than adding a third.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.front().numbers[0], 3);
    EXPECT_EQ(members.front().numbers[6], -1);
    EXPECT_EQ(members.front().texts[9], "last");
    EXPECT_EQ(members.back().texts[0], "orcl2");

    OracleRacInstanceInfo info;
    // One member is fetched by rac and client. Client 8 gives orcl2.
    ASSERT_EQ(rac.getRacInstanceInfo(40, 8, info, nullptr), 0);
    EXPECT_EQ(info.texts[0], "orcl2");
    std::string name;
    unsigned long number = 0, instance = 0;
    std::list<long> values;
    // For rac 40 and client 7 this gives the replaced member: number 3, instance 903 (900 + 3),
    // and all seven numbers as a list.
    ASSERT_EQ(rac.getRacClientInstanceId(40, 7, name, number, instance, values, nullptr), 0);
    EXPECT_EQ(name, "orcl1");
    EXPECT_EQ(number, 3ul);
    EXPECT_EQ(instance, 903ul);
    EXPECT_EQ(values.size(), 7u);

    // The member number is 0 here, yet the client-7 member goes, so removal matches on rac and
    // client only.
    ASSERT_EQ(rac.removeRacInstanceList({member(0, 40, 7, "orcl1")}, nullptr), 0);
    members.clear();
    ASSERT_EQ(rac.getRacInstanceList(40, members, nullptr), 0);
    ASSERT_EQ(members.size(), 1u);
    // After removal, the single-member lookup for client 7 reports no data.
    EXPECT_EQ(rac.getRacInstanceInfo(40, 7, info, nullptr), YK_DB_NODATA);
}

TEST_F(RecordsServedTest, GuidListsAndSmtpAddresses)
{
    GUIDFromName names;
    // Two entries share the name "shared" with entity type 3, and one of them has no GUID.
    std::list<GUIDNameInfo> guids(3);
    guids.front() = GUIDNameInfo{"ann@example.com", "GUID-A", 4, 2};
    *std::next(guids.begin()) = GUIDNameInfo{"shared", "", 5, 3};
    guids.back() = GUIDNameInfo{"shared", "GUID-C", 6, 3};
    // setGUIDList fills the missing GUID into the caller's own list, which is why it is read back
    // from guids.
    ASSERT_EQ(names.setGUIDList(guids, nullptr), 0) << names.getErrorString();
    const std::string given = std::next(guids.begin())->guid;
    EXPECT_FALSE(given.empty()) << "an entry without a GUID is given one";

    std::list<GUIDNameInfo> read;
    // "SHARED" matches the two entries stored as "shared", so the name lookup ignores case.
    ASSERT_EQ(names.getGUIDList("SHARED", read, nullptr), 0);
    ASSERT_EQ(read.size(), 2u);
    // The generated GUID is the one stored, and the entries come back in the order they were
    // given.
    EXPECT_EQ(read.front().guid, given);
    EXPECT_EQ(read.back().id, 6ul);
    EXPECT_EQ(read.back().entityType, 3);

    ExchangeMBox mbox;
    std::string guid;
    // The first entry's name is used as an SMTP address and gives its GUID. An address never
    // stored gives YK_DB_NODATA.
    ASSERT_EQ(mbox.GetGUIDFromSMTPAdd("ann@example.com", guid, nullptr), 0);
    EXPECT_EQ(guid, "GUID-A");
    EXPECT_EQ(mbox.GetGUIDFromSMTPAdd("bob@example.com", guid, nullptr), YK_DB_NODATA);
}

TEST_F(RecordsServedTest, PlatformInfoAndKeptRecords)
{
    PlatformInfo info;
    info.firstKey = 3;
    // The all-ones second key and the top-bit value check that the full unsigned long range is
    // stored without loss.
    info.secondKey = ~0ul;
    info.text = "linux x86_64";
    info.value = 1ul << 63;
    ASSERT_EQ(info.setPlatformInfo(nullptr), 0);
    PlatformInfo read;
    read.firstKey = 3;
    read.secondKey = ~0ul;
    // The two keys alone select the record, and getPlatformInfo fills text and value on the
    // object.
    ASSERT_EQ(read.getPlatformInfo(nullptr), 0);
    EXPECT_EQ(read.text, "linux x86_64");
    EXPECT_EQ(read.value, 1ul << 63);
    ASSERT_EQ(read.deletePlatformInfo(nullptr), 0);
    // After deletePlatformInfo, the same keys find no record.
    EXPECT_EQ(read.getPlatformInfo(nullptr), YK_DB_NODATA);

    OutlookAddIn addIn;
    std::string text = "session";
    std::wstring wide = L"sessi\u00f3n";
    // The wide text is stored as UTF-8. The query below matches the two-byte form of the accented
    // letter, under id 42.
    ASSERT_EQ(addIn.setAddInSessionInfo(text, wide, 42), 0) << addIn.getErrorString();
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM entity WHERE kind=7204 AND id1=42 AND display='sessi\xc3\xb3n'"),
              1);
    App_VSDiscoveryData vs;
    // Two pushes with the same four leading numbers leave one row. Its display text is the four
    // numbers joined by colons.
    ASSERT_EQ(vs.pushVSData(1, 2, 3, 4, "<vm/>", 5, nullptr), 0);
    ASSERT_EQ(vs.pushVSData(1, 2, 3, 4, "<vm2/>", 6, nullptr), 0);
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM entity WHERE kind=7205 AND display='1:2:3:4'"), 1);
}

TEST_F(RecordsServedTest, ClientFilesStoredFetchedAndListed)
{
    const unsigned long client = tb::newClient("files");
    const std::string source = home.dir() + "/source.cfg";
    {
        std::ofstream out(source, std::ios::binary);
        // The length 16 keeps the embedded NUL: 8 letters, newline, NUL, then "binary".
        out << std::string("line one\n\0binary", 16);
    }
    App_ClientFileContentManager files;
    ASSERT_EQ(files.setClientFileContent(client, source, "etc/app.cfg", nullptr), 0);
    // The same source is stored under a second name, so the listing below has two entries.
    ASSERT_EQ(files.setClientFileContent(client, source, "etc/other.cfg", nullptr), 0);
    const std::string target = home.dir() + "/fetched.cfg";
    ASSERT_EQ(files.getClientFileContent(client, target, "etc/app.cfg", nullptr), 0);
    EXPECT_EQ(readFile(target), std::string("line one\n\0binary", 16));
    // The file belongs to its client, so the next client id finds nothing.
    EXPECT_EQ(files.getClientFileContent(client + 1, target, "etc/app.cfg", nullptr), YK_DB_NODATA);

    ClientApplicationList list;
    std::string result;
    // The client is named, not numbered. Stored names are joined by newlines, with no trailing
    // newline.
    ASSERT_EQ(list.getModifiedFileList("files", result, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(result, "etc/app.cfg\netc/other.cfg");
    EXPECT_EQ(list.getModifiedFileList("nobody", result, nullptr), YK_CLIENT_NOT_FOUND);
}

TEST_F(RecordsServedTest, SqlServerAuthenticationFromTheAgentType)
{
    const unsigned long client = tb::newClient("sql");
    MSSQLAuthentication auth;
    unsigned long windows = 9;
    std::string user, password;
    // windows starts at 9 so the later calls show it being written. Before agent type 81 exists on
    // the client, the call fails with YK_APPTYPE_NOT_FOUND.
    EXPECT_EQ(auth.getMSSQLAuthentication(client, windows, user, password, false, nullptr, nullptr),
              YK_APPTYPE_NOT_FOUND);
    YKApplicationType agent(client, 81);
    ASSERT_EQ(agent.create(nullptr), 0) << agent.getErrorString();
    ApplicationTypeMSSQL sql(client, 81);
    ASSERT_EQ(sql.setMSSQLUserName("sa", nullptr), 0);
    ASSERT_EQ(sql.setMSSQLUserPassword("secret", nullptr), 0);
    ASSERT_EQ(sql.setMSSQLOverrideGlobalAuth(1, nullptr), 0);
    int overrides = 0;
    // With the override set, the call gives the stored user and password, reports SQL login
    // (windows 0) and fills the optional overrides value with 1.
    ASSERT_EQ(auth.getMSSQLAuthentication(client, windows, user, password, false, &overrides, nullptr), 0)
        << auth.getErrorString();
    EXPECT_EQ(windows, 0ul);
    EXPECT_EQ(user, "sa");
    EXPECT_EQ(password, "secret");
    EXPECT_EQ(overrides, 1);
    ASSERT_EQ(sql.setMSSQLUseWindowsAuth(1, nullptr), 0);
    // Once windows authentication is set on the agent type, windows becomes 1.
    ASSERT_EQ(auth.getMSSQLAuthentication(client, windows, user, password, true, nullptr, nullptr), 0);
    EXPECT_EQ(windows, 1ul);
}

TEST_F(RecordsServedTest, ReplicationPathsBySourceAndDestinationClient)
{
    const unsigned long source = tb::newClient("source");
    std::string destGuid;
    unsigned long destination = 0;
    {
        _AppClientInfo rec;
        rec.clientName = "destination";
        rec.KorvelId = 2;
        std::string err;
        // The destination client is created through ClientInterface so that its GUID and id can be
        // read from the record it fills.
        ASSERT_EQ(tb::iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
        destGuid = rec.GUID;
        destination = rec.clientId;
    }
    ASSERT_FALSE(destGuid.empty());
    const AppIdInfo pair1 = newNode(source, 84, "rep", "pair1");
    const AppIdInfo pair2 = newNode(source, 84, "rep", "pair2");
    struct Pair {
        unsigned long id;
        const char* src;
        const char* dest;
        const char* mountPoint;
    };
    // The first pair copies to a UNC share with no mount point. The second copies to a local path
    // under the mount point F:\copy.
    for (const Pair& p : {Pair{pair1.subclientId, "D:\\data", "\\\\nas\\share\\data", ""},
                          Pair{pair2.subclientId, "E:\\logs", "F:\\copy\\logs", "F:\\copy"}}) {
        FileReplicationSubClient sc(p.id);
        ASSERT_EQ(sc.setsrcPath(p.src, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setdestPath(p.dest, nullptr), 0);
        std::string guid = destGuid;
        ASSERT_EQ(sc.setDestinationGUID(guid, nullptr), 0);
        std::string mp = p.mountPoint;
        // The mount point is stored only for pairs that have one, so the first pair's volume must
        // come from its destination path.
        if (!mp.empty()) {
            ASSERT_EQ(sc.setMPforDestChild(mp, nullptr), 0);
        }
    }
    ClientApplicationList list;
    Texts paths;
    // Source paths are found by the source client, in the order the pairs were created.
    ASSERT_EQ(list.GetAllRQXSourcePathsByClient(source, paths), 0) << list.getErrorString();
    EXPECT_EQ(paths, (Texts{"D:\\data", "E:\\logs"}));
    ASSERT_EQ(list.GetAllRQXDestinationPathsByClient(destination, paths, 2), 0);
    EXPECT_EQ(paths, (Texts{"\\\\nas\\share\\data", "F:\\copy\\logs"}));
    // The list holds one path after holding two, so each call replaces the list rather than
    // appending. With 1, only the first pair's path comes back.
    ASSERT_EQ(list.GetAllRQXDestinationPathsByClient(destination, paths, 1), 0);
    EXPECT_EQ(paths, Texts{"\\\\nas\\share\\data"});
    // The source client is no pair's destination, so nothing comes back.
    ASSERT_EQ(list.GetAllRQXDestinationPathsByClient(source, paths, 2), 0);
    EXPECT_TRUE(paths.empty());
    std::list<DestVolumesInfo> volumes;
    std::string err;
    ASSERT_EQ(list.GetRQXDestinationVolsByDestClient(destination, volumes, err), 0) << err;
    ASSERT_EQ(volumes.size(), 2u);
    // The UNC destination "\\nas\share\data" gives the share root "\\nas\share" as its volume
    // path. The second volume takes its name from the stored mount point.
    EXPECT_EQ(volumes.front().path, "\\\\nas\\share");
    EXPECT_EQ(volumes.back().volumeName, "F:\\copy");
}

TEST_F(RecordsServedTest, PruneGivesUpHistoryThatEnded)
{
    const unsigned long client = tb::newClient("prune");
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setPropertyByType<std::string>("a", "Some Setting", APPMGR_PROP_STRING, nullptr), 0);
    }
    // A value replaced after a whole second is kept as history.
    const std::time_t start = std::time(nullptr);
    // Spins until the clock turns over, so the second value is written in a later second than the
    // first.
    while (std::time(nullptr) == start) {
    }
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setPropertyByType<std::string>("b", "Some Setting", APPMGR_PROP_STRING, nullptr), 0);
    }
    // The replaced value "a" is the single history row.
    ASSERT_EQ(count(home.db(), "SELECT COUNT(*) FROM property_history"), 1);
    ApplicationQuery query;
    std::string err;
    // A time of 0 removes no history.
    ASSERT_EQ(query.pruneUnusedData(0, err, nullptr), 0) << err;
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM property_history"), 1) << "0 prunes nothing";
    // The history row ended at the replacement, a later second than start, so pruning up to start
    // keeps it.
    ASSERT_EQ(query.pruneUnusedData(static_cast<unsigned long>(start), err, nullptr), 0) << err;
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM property_history"), 1) << "it ended after that time";
    // One second past now lies after the row's end, so it is pruned.
    ASSERT_EQ(query.pruneUnusedData(static_cast<unsigned long>(std::time(nullptr)) + 1, err, nullptr), 0) << err;
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM property_history"), 0);
    EXPECT_EQ(count(home.db(), "SELECT COUNT(*) FROM property"), 1) << "current values stay";
}

// Every served slot, called with value-initialised arguments and null
// pointers, answers without crashing and is served.
TEST_F(RecordsServedTest, ServedSlotsTakeEmptyArguments)
{
    // The slots are reached through the adapters interface itself, without the wrapper classes the
    // other tests use.
    auto a = tb::iface<AdaptersInterface>();
    ASSERT_NE(a, nullptr);
    Texts texts, texts2;
    Ids ids;
    std::string t, t2, err;
    std::wstring w;
    bool flag = false;
    unsigned long n = 0, m = 0;
    std::list<OracleRacInstanceInfo> rac;
    OracleRacInstanceInfo one;
    std::list<GUIDNameInfo> guids;
    std::list<DestVolumesInfo> vols;
    std::list<long> values;
    // The results are kept in call order, so the index printed on failure identifies the slot.
    const std::vector<int> answers = {
        a->getArchiveGroupApplications(texts, 0, 0, flag, err, nullptr),
        a->getArchiveGroupInstanceList(ids, 0, 0, err, nullptr),
        a->updateAppIdsSPs(0, 0, err, nullptr),
        a->pruneUnusedData(0, err, nullptr),
        a->getIdsWithProp(ids, err, PropTableType{}, "", "", false, nullptr),
        a->getIdsWithContent(ids, err, ContentTableType{}, "", 0, false, nullptr),
        a->getActiveApplicationInfo(0, "", n, m, err, nullptr),
        a->setOpRule(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}, t, n, false, nullptr, 0),
        a->lookupSnapshotVolWorkFlow(nullptr, err, nullptr),
        a->createSnapshotVolWorkFlow(nullptr, err, nullptr),
        a->updateSnapshotVolWorkFlow(nullptr, err, nullptr),
        a->removeSnapshotVolWorkFlow(0, err, nullptr),
        a->setWorkFlowOperation(0, {}, {}, {}, {}, nullptr),
        a->getWorkFlowOperation(0, ids, ids, ids, ids, nullptr),
        a->getRacInstanceList(0, rac, err, nullptr),
        a->setRacInstanceList({}, err, nullptr),
        a->removeRacInstanceList({}, err, nullptr),
        a->getRacClientInstanceId(0, 0, t, n, m, values, err, nullptr),
        a->getDocumentumInstanceId(0, "", n, m, err, nullptr),
        a->getGUIDList("", guids, err, nullptr),
        a->setGUIDList(guids, err, nullptr),
        a->setAddInSessionInfo(t, w, 0, err, nullptr),
        a->getFileSystemDefaultSCArchGrpId(0, n, err, nullptr),
        a->getModifiedFileList("", t, err, nullptr),
        a->getMSSQLAuthentication(0, n, t, t2, err, false, nullptr, nullptr),
        a->getAllRQXDestinationPathsByClient(0, texts, err),
        a->getAllRQXSourcePathsByClient(0, texts2, err),
        a->getRQXDestinationVolsByDestClient(0, vols, err),
        a->deletePlatformInfo(0, 0, nullptr),
        a->getPlatformInfo(n, m, t, n, nullptr),
        a->setPlatformInfo(0, 0, t, 0, nullptr),
        a->getClientFileContent(0, "", "", nullptr),
        a->setClientFileContent(0, "", "", nullptr),
        a->pushVSData(0, 0, 0, 0, "", 0, nullptr),
        a->getRacInstanceInfo(0, 0, one, err, nullptr),
        a->getGUIDFromSMTPAdd("", t, nullptr),
    };
    // Error codes are allowed here. Only YK_NOT_IMPLEMENTED counts as a failure.
    for (size_t i = 0; i < answers.size(); ++i) EXPECT_NE(answers[i], YK_NOT_IMPLEMENTED) << "call " << i;
}

}  // namespace
