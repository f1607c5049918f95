// The work of the reference back end's reads by archive group and by
// property value, and of its reads about an instance or backup set that
// many clients share, as SQLite counts it (StatementWork.h): no statement of
// theirs walks a whole table or index, and their work does not grow with
// the clients, nodes and backup sets around what they read, nor with the
// clients whose nodes stand on the level they read.
#include <cstdint>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/ReplicationSubclients.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;

constexpr unsigned long kGroup = 41, kOtherGroup = 42;
constexpr int kDestination = 77;  // the destination host of the replication set read
constexpr const char* kMark = "Record Mark";

class RecordWorkTest : public StatementWorkTest {
protected:
    static void setGroups(const AppIdInfo& node, unsigned long dataGroup, unsigned long indexGroup)
    {
        std::string err;
        EXPECT_EQ(tb::iface<AppIdInterface>()->updateArchiveGroups(node.appId, dataGroup, indexGroup, err, nullptr,
                                                                   nullptr),
                  0)
            << err;
    }

    // A node of the client on the stored levels of `levels`.
    static AppIdInfo nodeOn(unsigned long client, const AppIdInfo& levels)
    {
        ApplicationId node(kKorvel, client, kAppType, levels.instanceId, levels.backupSetId, levels.subclientId);
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        return *node.getAppIdInfo();
    }

    static void setMark(unsigned long client, const std::string& value)
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setPropertyByType<std::string>(value, kMark, APPMGR_PROP_STRING, nullptr), 0)
            << cp.getErrorString();
    }

    static void replicateTo(unsigned long backupSetId)
    {
        FileReplicationBackupSet set(backupSetId);
        ASSERT_EQ(set.setDestinationHostId(kDestination, nullptr), 0) << set.getErrorString();
    }

    using Read = WorkRead;

    tb::TempHome home{"appmgr-recordwork"};
};

// A client of six nodes, three in an archive group as their data group and
// three as their index group, a replication set sending to one host, and a
// property value held by it (and in another case by a second client); then
// 150 clients more of four nodes each, every node on a backup set of its own.
TEST_F(RecordWorkTest, ReadsByArchiveGroupOrPropertyValueDoNotGrowWithTheStore)
{
    const unsigned long client = newClient("records");
    AppIdInfo nodes[6];
    for (int k = 0; k < 6; ++k) {
        nodes[k] = createNode(client, "inst-a", "bs-0", "sc-" + std::to_string(k));
        if (k < 3)
            setGroups(nodes[k], kGroup, kOtherGroup);
        else
            setGroups(nodes[k], kOtherGroup, kGroup);
    }
    setMark(client, "On");
    const unsigned long twin = newClient("twin");
    setMark(twin, "ON");
    replicateTo(nodes[0].backupSetId);

    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    std::string err;
    const Read reads[] = {
        {"getArchiveGroupApplications of the client",
         [&] {
             std::list<std::string> apps;
             bool any = false;
             EXPECT_EQ(adapters()->getArchiveGroupApplications(apps, kGroup, client, any, err, nullptr), 0) << err;
             EXPECT_EQ(apps.size(), 6u);
             EXPECT_TRUE(any);
         }},
        {"getArchiveGroupApplications of any client",
         [&] {
             std::list<std::string> apps;
             bool any = false;
             EXPECT_EQ(adapters()->getArchiveGroupApplications(apps, kGroup, 0, any, err, nullptr), 0) << err;
             EXPECT_EQ(apps.size(), 6u);
         }},
        {"getArchiveGroupInstanceList of the client",
         [&] {
             std::list<unsigned long> ids;
             EXPECT_EQ(adapters()->getArchiveGroupInstanceList(ids, kGroup, client, err, nullptr), 0) << err;
             EXPECT_EQ(ids, std::list<unsigned long>{nodes[0].instanceId});
         }},
        {"getArchiveGroupInstanceList of any client",
         [&] {
             std::list<unsigned long> ids;
             EXPECT_EQ(adapters()->getArchiveGroupInstanceList(ids, kGroup, 0, err, nullptr), 0) << err;
             EXPECT_EQ(ids, std::list<unsigned long>{nodes[0].instanceId});
         }},
        {"getIdsWithProp of the exact value",
         [&] {
             std::list<unsigned long> ids;
             EXPECT_EQ(adapters()->getIdsWithProp(ids, err, YK_PROP_TABLE_CLIENT, "record mark", "On", false, nullptr),
                       0);
             EXPECT_EQ(ids, std::list<unsigned long>{client});
         }},
        {"getIdsWithProp of the value in any case",
         [&] {
             std::list<unsigned long> ids;
             EXPECT_EQ(adapters()->getIdsWithProp(ids, err, YK_PROP_TABLE_CLIENT, kMark, "on", true, nullptr), 0);
             EXPECT_EQ(ids, (std::list<unsigned long>{client, twin}));
         }},
        {"getClientInfoWithProperty",
         [&] {
             std::list<_AppClientInfo> found;
             EXPECT_EQ(tb::clientIface()->getClientInfoWithProperty(found, kMark, "ON", err, nullptr), 0) << err;
             ASSERT_EQ(found.size(), 1u);
             EXPECT_EQ(found.front().clientId, twin);
         }},
        {"GetFRsetsWithDestClientId",
         [&] {
             std::list<unsigned long> sets, sources, instances;
             EXPECT_EQ(tb::clientIface()->GetFRsetsWithDestClientId(kDestination, sets, sources, instances, err,
                                                                     nullptr),
                       0);
             EXPECT_EQ(sets, std::list<unsigned long>{nodes[0].backupSetId});
             EXPECT_EQ(sources, std::list<unsigned long>{client});
             EXPECT_EQ(instances, std::list<unsigned long>{nodes[0].instanceId});
         }},
    };
    checkReads(reads, [] {
        for (int c = 0; c < 150; ++c) {
            const unsigned long other = newClient("other-" + std::to_string(c));
            for (int k = 0; k < 4; ++k) createNode(other, "inst-" + std::to_string(k), "bs", "sc");
        }
    });
}

// A client of three nodes, a replication pair sending from its subclient to
// its own GUID, two RAC members of one RAC instance, GUID list entries of
// one name and a Korvel of its own; then 150 clients more, each with the
// measured client's agent type and instance name, a replication pair and a
// RAC member, and 300 GUID list entries of other names.
TEST_F(RecordWorkTest, ReadsAboutOneClientOrRecordDoNotGrowWithTheStore)
{
    constexpr unsigned long kRac = 31, kOwnKorvel = 5;
    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    std::string err;
    unsigned long client = 0;
    {
        YKClient made(kOwnKorvel, "one-client", false, 0);
        ASSERT_EQ(made.create(nullptr), 0) << made.getErrorString();
        made.getClientId(client, nullptr);
    }
    auto agent = [&](unsigned long of) {
        EXPECT_EQ(tb::iface<AppTypeInterface>()->createAppType(of, kAppType, 0, 0, err, nullptr), 0) << err;
    };
    agent(client);
    AppIdInfo nodes[3];
    for (int k = 0; k < 3; ++k) nodes[k] = createNode(client, "inst-a", "bs", "sc-" + std::to_string(k));
    std::string guid;
    ASSERT_EQ(YKClient(client).getGUIDStr(guid, nullptr), 0);
    auto pair = [](const AppIdInfo& node, std::string destinationGuid) {
        FileReplicationSubClient sc(node.subclientId);
        ASSERT_EQ(sc.setsrcPath("C:\\src", nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setdestPath("D:\\dst", nullptr), 0);
        ASSERT_EQ(sc.setDestinationGUID(destinationGuid, nullptr), 0);
    };
    pair(nodes[0], guid);
    auto racMember = [](unsigned long rac, unsigned long memberClient, const std::string& name) {
        OracleRacInstanceInfo member;
        member.numbers[1] = static_cast<std::int64_t>(rac);
        member.numbers[2] = static_cast<std::int64_t>(memberClient);
        member.texts[0] = name;
        return member;
    };
    std::string ignored;
    ASSERT_EQ(adapters()->setRacInstanceList({racMember(kRac, client, "m1"), racMember(kRac, client + 1, "m2")},
                                             ignored, nullptr),
              0);
    std::list<GUIDNameInfo> entries{GUIDNameInfo{"wanted", "", 1, 3}, GUIDNameInfo{"wanted", "", 2, 3}};
    ASSERT_EQ(adapters()->setGUIDList(entries, err, nullptr), 0) << err;

    const Read reads[] = {
        {"getActiveApplicationInfo",
         [&] {
             unsigned long appType = 0, instance = 0;
             EXPECT_EQ(adapters()->getActiveApplicationInfo(client, "INST-A", appType, instance, err, nullptr), 0)
                 << err;
             EXPECT_EQ(instance, nodes[0].instanceId);
         }},
        {"getAllRQXSourcePathsByClient",
         [&] {
             std::list<std::string> paths;
             EXPECT_EQ(adapters()->getAllRQXSourcePathsByClient(static_cast<unsigned>(client), paths, err), 0);
             EXPECT_EQ(paths, std::list<std::string>{"C:\\src"});
         }},
        {"getAllRQXDestinationPathsByClient",
         [&] {
             std::list<std::string> paths;
             EXPECT_EQ(adapters()->getAllRQXDestinationPathsByClient(static_cast<unsigned>(client), paths, err), 0);
             EXPECT_EQ(paths, std::list<std::string>{"D:\\dst"});
         }},
        {"getRacInstanceList",
         [&] {
             std::list<OracleRacInstanceInfo> members;
             EXPECT_EQ(adapters()->getRacInstanceList(kRac, members, err, nullptr), 0);
             EXPECT_EQ(members.size(), 2u);
         }},
        {"getRacInstanceInfo",
         [&] {
             OracleRacInstanceInfo member;
             EXPECT_EQ(adapters()->getRacInstanceInfo(kRac, client + 1, member, err, nullptr), 0) << err;
             EXPECT_EQ(member.texts[0], "m2");
         }},
        {"getGUIDList of a name",
         [&] {
             std::list<GUIDNameInfo> found;
             EXPECT_EQ(adapters()->getGUIDList("wanted", found, err, nullptr), 0);
             EXPECT_EQ(found.size(), 2u);
         }},
        {"getClientList of a Korvel",
         [&] {
             std::list<unsigned long> ids;
             std::list<std::string> names;
             EXPECT_EQ(adapters()->getClientList(ids, names, err, kOwnKorvel, nullptr, 0), 0);
             EXPECT_EQ(ids, std::list<unsigned long>{client});
         }},
        {"getApplicationTypes of the client",
         [&] {
             std::list<unsigned long> ids;
             std::list<std::string> names;
             EXPECT_EQ(adapters()->getApplicationTypes(ids, names, err, client, nullptr, 0), 0);
             EXPECT_EQ(ids, std::list<unsigned long>{kAppType});
         }},
    };
    checkReads(reads, [&] {
        std::list<OracleRacInstanceInfo> members;
        std::list<GUIDNameInfo> others;
        for (int c = 0; c < 150; ++c) {
            const unsigned long other = newClient("other-" + std::to_string(c));
            agent(other);
            pair(createNode(other, "inst-a", "bs", "sc"), "{other}");
            members.push_back(racMember(kRac + 1 + c, other, "m"));
            others.push_back(GUIDNameInfo{"other-" + std::to_string(c), "", 0, 3});
            others.push_back(GUIDNameInfo{"else-" + std::to_string(c), "", 0, 3});
        }
        ASSERT_EQ(adapters()->setRacInstanceList(members, ignored, nullptr), 0);
        ASSERT_EQ(adapters()->setGUIDList(others, err, nullptr), 0) << err;
    });
}

// An instance and backup set on which the nodes of five clients stand, ten
// each on the same ten subclients (one client's id above 2^63), the backup
// set a replication set whose pairs have transferred (a pair of another set
// last); then 60 clients more
// on them, each also with five subclients of its own there.
TEST_F(RecordWorkTest, ReadsAboutALevelManyClientsShareDoNotGrowWithItsClients)
{
    constexpr unsigned long kFirst = 900, kHigh = 0x8000000000000003UL;
    AppIdInfo levels[10];
    for (int k = 0; k < 10; ++k) levels[k] = createNode(kFirst, "shared", "set", "sc-" + std::to_string(k));
    auto share = [&](unsigned long client) {
        for (const AppIdInfo& on : levels) {
            const AppIdInfo made = nodeOn(client, on);
            EXPECT_EQ(made.subclientId, on.subclientId);
        }
    };
    for (unsigned long client : {kHigh, kFirst + 1, kFirst + 2, kFirst + 3}) share(client);
    const unsigned long set = levels[0].backupSetId;
    replicateTo(set);
    for (int k = 0; k < 10; ++k) {
        FileReplicationSubClient pair(levels[k].subclientId);
        ASSERT_EQ(pair.setLastXferUTC(k ? 1700000000 + k * (k % 2 ? 1 : -1) : -1, nullptr), 0)
            << pair.getErrorString();
    }
    {  // the latest transfer of the store is another set's
        FileReplicationSubClient later(createNode(kFirst, "shared", "other-set", "sc").subclientId);
        ASSERT_EQ(later.setLastXferUTC(1800000000, nullptr), 0) << later.getErrorString();
    }

    std::string err;
    const Read reads[] = {
        {"getClientFromInstanceId",
         [&] {
             unsigned long client = 0, appType = 0;
             EXPECT_EQ(tb::iface<AdaptersInterface>()->getClientFromInstanceId(levels[0].instanceId, client, appType,
                                                                               err, nullptr),
                       0)
                 << err;
             EXPECT_EQ(client, kFirst);
             EXPECT_EQ(appType, kAppType);
         }},
        {"getClientIdForBackupSet",
         [&] {
             unsigned long client = 0;
             EXPECT_EQ(tb::iface<BSInterface>()->getClientIdForBackupSet(set, client, err, nullptr), 0) << err;
             EXPECT_EQ(client, kFirst);
         }},
        {"getLastTransferTime",
         [&] {
             int last = 0;
             EXPECT_EQ(tb::iface<BSInterface>()->getLastTransferTime(set, last, nullptr), 0);
             EXPECT_EQ(last, 1700000009);
         }},
        {"GetFRsetsWithDestClientId",
         [&] {
             std::list<unsigned long> sets, sources, instances;
             EXPECT_EQ(tb::clientIface()->GetFRsetsWithDestClientId(kDestination, sets, sources, instances, err,
                                                                     nullptr),
                       0);
             EXPECT_EQ(sets, std::list<unsigned long>{set});
             EXPECT_EQ(sources, std::list<unsigned long>{kFirst});
             EXPECT_EQ(instances, std::list<unsigned long>{levels[0].instanceId});
         }},
    };
    checkReads(reads, [&] {
        for (unsigned long c = 0; c < 60; ++c) {
            const unsigned long client = kFirst + 10 + c;
            share(client);
            for (int k = 0; k < 5; ++k) {
                ApplicationId own(kKorvel, client, kAppType, levels[0].instanceId, set,
                                  "own-" + std::to_string(client) + "-" + std::to_string(k));
                EXPECT_EQ(own.createApplicationId(nullptr), 0) << own.getErrorString();
            }
        }
    });
}

// A client of ten file-system nodes (agent type 33), none on a default
// subclient, and a node of another agent type on a default subclient (data
// group kGroup); a second client with an instance "db". The larger store
// gives the first client 300 file-system nodes more and the second 300
// nodes more on instances of their own. The data group of the
// first client's default file-system subclient (none) and the second
// client's instance of the name are sought among the default subclients
// and the instances of that name: they cost the same in both stores.
TEST_F(RecordWorkTest, SearchesForADefaultSubclientOrAnInstanceNameDoNotReadTheClientsOtherNodes)
{
    std::string err;
    constexpr unsigned long kFileSystem = 33;
    const unsigned long client = newClient("files"), named = newClient("named");
    auto fileSystemNode = [&](const std::string& backupSet, const std::string& subclient) {
        ApplicationId node(kKorvel, client, kFileSystem, "fs", backupSet, subclient);
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    };
    for (int k = 0; k < 10; ++k) fileSystemNode("bs", "sc-" + std::to_string(k));
    const AppIdInfo other = createNode(client, "other", "bs", "default");
    setGroups(other, kGroup, 0);
    std::string name = "default";
    unsigned long flags = 0x8;  // the subclient record's default bit
    ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(other.subclientId, name, flags, 1, 0, 0, err, nullptr), 0)
        << err;
    const AppIdInfo db = createNode(named, "db", "bs", "sc");
    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    const Read reads[] = {
        {"getFileSystemDefaultSCArchGrpId of a client without one",
         [&] {
             unsigned long group = 0;
             EXPECT_EQ(adapters()->getFileSystemDefaultSCArchGrpId(client, group, err, nullptr), YK_DB_NODATA);
         }},
        {"getActiveApplicationInfo of an instance by name",
         [&] {
             unsigned long appType = 0, instance = 0;
             EXPECT_EQ(adapters()->getActiveApplicationInfo(named, "DB", appType, instance, err, nullptr), 0) << err;
             EXPECT_EQ(instance, db.instanceId);
         }},
    };
    checkReads(reads, [&] {
        for (int k = 0; k < 300; ++k) {
            fileSystemNode("bs-" + std::to_string(k / 20), "sc-" + std::to_string(k));
            createNode(named, "db-" + std::to_string(k), "bs", "sc");
        }
    });
}

// Three custom calendars, 300 more in the larger store: storing a calendar
// without an id under a name one of them holds updates that one, found by
// its name rather than among every calendar.
TEST_F(RecordWorkTest, StoringACalendarByNameDoesNotReadEveryCalendar)
{
    std::string err;
    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    auto store = [&](const std::string& name) {
        CustomCalendarInfo calendar;
        calendar.name = name;
        calendar.startYear = 2020;
        EXPECT_EQ(adapters()->setCustomCalList(calendar, err, nullptr), 0) << err;
    };
    for (int k = 0; k < 3; ++k) store("calendar-" + std::to_string(k));
    const Read reads[] = {
        {"setCustomCalList of a stored name", [&] { store("CALENDAR-1"); }},
    };
    checkReads(reads, [&] {
        for (int k = 3; k < 303; ++k) store("calendar-" + std::to_string(k));
    });
    std::list<CustomCalendarInfo> calendars;
    ASSERT_EQ(adapters()->getCustomCalList(calendars, err, nullptr), 0) << err;
    EXPECT_EQ(calendars.size(), 303u);
}

}  // namespace
