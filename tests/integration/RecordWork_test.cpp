// The work of the reference back end's reads by archive group and by
// property value, and of its reads about an instance or backup set that
// many clients share, as SQLite counts it (StatementWork.h): no statement of
// theirs walks a whole table or index, and their work does not grow with
// the clients, nodes and backup sets around what they read, nor with the
// clients whose nodes stand on the level they read.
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

    struct Read {
        const char* what;
        std::function<void()> run;
    };

    // Runs each read in the store as it is, then again after grow(): it
    // scans nothing either time, and its work stays within what it took first.
    template <size_t N>
    static void checkReads(const Read (&reads)[N], const std::function<void()>& grow)
    {
        Work first[N];
        for (int round = 0; round < 2; ++round) {
            if (round == 1) grow();
            for (size_t i = 0; i < N; ++i) {
                SCOPED_TRACE(std::string(reads[i].what) + (round ? " in the larger store" : ""));
                checkWork(measure(reads[i].run), round, first[i]);
            }
        }
    }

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

// An instance and backup set on which the nodes of five clients stand, ten
// each on the same ten subclients (one client's id above 2^63), the backup
// set a replication set whose pairs have transferred; then 60 clients more
// on them.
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
        ASSERT_EQ(pair.setLastXferUTC(1700000000 + k * (k % 2 ? 1 : -1), nullptr), 0) << pair.getErrorString();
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
        for (unsigned long c = 0; c < 60; ++c) share(kFirst + 10 + c);
    });
}

}  // namespace
