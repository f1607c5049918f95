// The reference back end's lists about owner 0 (the RAC members of RAC
// instance 0, the files and agent types of client 0 and what stands below
// them, the clients of client group 0 and of search-engine cloud 0, the
// workflows of snapshot volume 0) and its pruning of the history, as SQLite
// counts their work (StatementWork.h): they answer what is stored under 0
// (or ended before the time) and nothing of the rest, scan nothing, and
// their work does not grow with what is stored under other owners (or
// ended later) of the same kinds.
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ReplicationSubclients.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;

using Ids = std::list<unsigned long>;

constexpr unsigned long kInstance = 9001, kBackupSet = 9002, kSubclient = 9003;  // below client 0's agent type

class OwnerZeroWorkTest : public StatementWorkTest {
protected:
    static std::unique_ptr<AdaptersInterface> adapters() { return tb::iface<AdaptersInterface>(); }

    // Runs statements on the store the way an earlier writer left rows.
    void store(const std::string& sql) { storeSql(home.db(), sql); }
    long count(const std::string& sql) { return firstValue(home.db(), sql); }

    static void agentType(unsigned long client)
    {
        std::string err;
        EXPECT_EQ(tb::iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    }

    static OracleRacInstanceInfo racMember(unsigned long racInstance, unsigned long client, const std::string& name)
    {
        OracleRacInstanceInfo member;
        member.numbers[1] = static_cast<std::int64_t>(racInstance);
        member.numbers[2] = static_cast<std::int64_t>(client);
        member.texts[0] = name;
        return member;
    }

    void clientFile(unsigned long client, const std::string& name)
    {
        const std::string path = home.dir() + "/file.txt";
        std::ofstream(path) << "content of " << name;
        EXPECT_EQ(adapters()->setClientFileContent(client, path, name, nullptr), 0);
    }

    using Read = WorkRead;

    tb::TempHome home{"appmgr-ownerzero"};
};

// Stored under 0: a client of id 0 with two files and its agent type, an
// instance, backup set and subclient below that (the subclient the source
// of a replication pair); two members of RAC instance 0 and one of the
// instance of client 0; a client whose agent type has instance 0; two
// clients of client group 0 and of cloud 0; two workflows of volume 0 (one
// with its operations). Beside them a few of each kind under other owners;
// then 150 clients more, each with that agent type, a file, a RAC member
// of an instance of its own, a membership of one of ten groups, a client
// of one of ten clouds and a workflow of a volume of its own.
TEST_F(OwnerZeroWorkTest, ListsAboutOwnerZeroDoNotGrowWithTheOtherOwners)
{
    const unsigned long first = newClient("first"), second = newClient("second"), third = newClient("third");
    const unsigned long racClient = newClient("rac-with-instance-0");
    agentType(0);
    agentType(first);
    agentType(racClient);
    const std::string agentOf = "(SELECT ekey FROM entity WHERE kind=5 AND id1=" + std::to_string(kAppType) + " AND id2=";
    const std::string one = std::to_string(first), two = std::to_string(second), three = std::to_string(third);
    store("INSERT INTO entity (kind, id1, id2, name) VALUES (4, 0, 0, 'client-zero');"
          "INSERT INTO entity (kind, id1, id2, name, parent) VALUES (6, " + std::to_string(kInstance) +
          ", 0, 'zero-inst', " + agentOf + "0));"
          "INSERT INTO entity (kind, id1, id2, name, parent) VALUES (7, " + std::to_string(kBackupSet) +
          ", 0, 'zero-bs', (SELECT ekey FROM entity WHERE kind=6 AND id1=" + std::to_string(kInstance) + "));"
          "INSERT INTO entity (kind, id1, id2, name, parent) VALUES (8, " + std::to_string(kSubclient) +
          ", 0, 'zero-sc', (SELECT ekey FROM entity WHERE kind=7 AND id1=" + std::to_string(kBackupSet) + "));"
          "INSERT INTO entity (kind, id1, id2, name, parent) VALUES (6, 0, 0, 'inst-0', " + agentOf +
          std::to_string(racClient) + "));"
          "INSERT INTO entity (kind, id1, id2, scope) VALUES (6401, " + one + ", 0, 0), (6401, " + two + ", 0, 0), "
          "(6401, " + three + ", 7, 7);"
          "INSERT INTO entity (kind, id1, id2, scope, record) VALUES (6402, 20, 0, 0, 'n2;'), (6402, 10, 0, 0, 'n1;'), "
          "(6402, 30, 7, 7, 'n3;');"
          "INSERT INTO entity (kind, id1, id2, scope, name) VALUES (7201, 5, 0, 0, 'w5'), (7201, 3, 0, 0, 'w3'), "
          "(7201, 3, 1, 0, ''), (7201, 4, 0, 40, 'w4')");
    {
        FileReplicationSubClient sc(kSubclient);
        ASSERT_EQ(sc.setsrcPath("C:\\zero", nullptr), 0) << sc.getErrorString();
    }
    clientFile(0, "a.txt");
    clientFile(0, "b.txt");
    clientFile(first, "a.txt");
    std::string err;
    ASSERT_EQ(adapters()->setRacInstanceList({racMember(0, first, "z1"), racMember(0, second, "z2"),
                                              racMember(kInstance, third, "i1"), racMember(40, second, "o1")},
                                             err, nullptr),
              0)
        << err;

    const Read reads[] = {
        {"getRacInstanceList of RAC instance 0",
         [&] {
             std::list<OracleRacInstanceInfo> members;
             EXPECT_EQ(adapters()->getRacInstanceList(0, members, err, nullptr), 0) << err;
             std::list<std::string> names;
             for (const OracleRacInstanceInfo& m : members) names.push_back(m.texts[0]);
             EXPECT_EQ(names, (std::list<std::string>{"z1", "z2"}));
         }},
        {"getRacInstanceInfo of RAC instance 0",
         [&] {
             OracleRacInstanceInfo member;
             EXPECT_EQ(adapters()->getRacInstanceInfo(0, second, member, err, nullptr), 0) << err;
             EXPECT_EQ(member.texts[0], "z2");
             EXPECT_EQ(adapters()->getRacInstanceInfo(0, third, member, err, nullptr), YK_DB_NODATA);
         }},
        {"getModifiedFileList of client 0",
         [&] {
             std::string files;
             EXPECT_EQ(adapters()->getModifiedFileList("client-zero", files, err, nullptr), 0) << err;
             EXPECT_EQ(files, "a.txt\nb.txt");
         }},
        {"getApplicationTypes of client 0",
         [&] {
             Ids ids;
             std::list<std::string> names;
             EXPECT_EQ(adapters()->getApplicationTypes(ids, names, err, 0, nullptr, 0), 0) << err;
             EXPECT_EQ(ids, Ids{kAppType});
         }},
        {"getActiveApplicationInfo of client 0",
         [&] {
             unsigned long appType = 0, instance = 0;
             EXPECT_EQ(adapters()->getActiveApplicationInfo(0, "ZERO-INST", appType, instance, err, nullptr), 0)
                 << err;
             EXPECT_EQ(appType, kAppType);
             EXPECT_EQ(instance, kInstance);
         }},
        {"getAllRQXSourcePathsByClient of client 0",
         [&] {
             std::list<std::string> paths;
             EXPECT_EQ(adapters()->getAllRQXSourcePathsByClient(0, paths, err), 0) << err;
             EXPECT_EQ(paths, std::list<std::string>{"C:\\zero"});
         }},
        {"getClientListByIds of client group 0",
         [&] {
             Ids ids;
             std::list<std::string> names;
             EXPECT_EQ(adapters()->getClientListByIds(ids, names, err, 0, 0, nullptr, 0), 0) << err;
             EXPECT_EQ(ids, (Ids{first, second}));
         }},
        {"removeClient of client group 0, of a client not in it",
         [&] { EXPECT_EQ(adapters()->removeClient(0, Ids{third}, err, nullptr), 0) << err; }},
        {"getCloudClientList of cloud 0",
         [&] {
             Ids firsts, seconds;
             EXPECT_EQ(adapters()->getCloudClientList(firsts, seconds, 0, err, nullptr), 0) << err;
             EXPECT_EQ(firsts, (Ids{10, 20}));
             EXPECT_EQ(seconds, (Ids{1, 2}));
         }},
        {"getSnapshotWorkflowList of volume 0",
         [&] {
             Ids ids;
             EXPECT_EQ(adapters()->getSnapshotWorkflowList(0, ids, err, nullptr), 0) << err;
             EXPECT_EQ(ids, (Ids{3, 5}));
         }},
        {"getPhysicalClientIdfromRACClientId of client 0",
         [&] {
             unsigned long physical = 0;
             EXPECT_EQ(adapters()->getPhysicalClientIdfromRACClientId(0, 0, physical, err, nullptr), 0) << err;
             EXPECT_EQ(physical, third) << "the member of client 0's instance";
         }},
        {"getPhysicalClientIdfromRACClientId of a client with instance 0",
         [&] {
             unsigned long physical = 0;
             EXPECT_EQ(adapters()->getPhysicalClientIdfromRACClientId(racClient, 0, physical, err, nullptr), 0)
                 << err;
             EXPECT_EQ(physical, first) << "the first member of RAC instance 0";
         }},
    };
    checkReads(reads, [&] {
        std::list<OracleRacInstanceInfo> members;
        std::string rows;
        for (unsigned long c = 0; c < 150; ++c) {
            const unsigned long other = newClient("other-" + std::to_string(c));
            agentType(other);
            clientFile(other, "f.txt");
            members.push_back(racMember(100 + c, other, "m"));
            const std::string id = std::to_string(other), owner = std::to_string(100 + c % 10);
            rows += "INSERT INTO entity (kind, id1, id2, scope) VALUES (6401, " + id + ", " + owner + ", " + owner +
                    ");INSERT INTO entity (kind, id1, id2, scope, record) VALUES (6402, " + id + ", " + owner + ", " +
                    owner + ", 'n1;');INSERT INTO entity (kind, id1, id2, scope, name) VALUES (7201, " +
                    std::to_string(1000 + c) + ", 0, " + std::to_string(1000 + c) + ", 'w');";
        }
        ASSERT_EQ(adapters()->setRacInstanceList(members, err, nullptr), 0) << err;
        store(rows);
    });
    // Cloud 0 is no cloud; the clients kept under it go with its removal all
    // the same, and those of the other clouds stay.
    (void)adapters()->removeCloud(0, err, nullptr);
    Ids firsts, seconds;
    ASSERT_EQ(adapters()->getCloudClientList(firsts, seconds, 0, err, nullptr), 0) << err;
    EXPECT_TRUE(firsts.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM entity WHERE kind=6402"), 151);
    ASSERT_EQ(adapters()->removeClient(0, Ids{}, err, nullptr), 0) << err;
    EXPECT_EQ(count("SELECT COUNT(*) FROM entity WHERE kind=6401"), 151) << "only group 0's members went";
}

// Earlier property values, removed content entries and earlier pair field
// values that ended at 1000, 2000 and 3000 (seconds since the epoch); then
// 2 000 more of each that ended at 5000. Pruning up to 1500 removes those
// of 1000, reading none of the later ones.
TEST_F(OwnerZeroWorkTest, PruningTheHistoryReadsWhatItRemoves)
{
    const unsigned long client = newClient("history");
    auto history = [&](int count, int ended) {
        const std::string n = std::to_string(count), t = std::to_string(ended);
        store("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<" + n + ") "
              "INSERT INTO property_history (prop_id, ekey, name, type, value, valid_from, valid_to) "
              "SELECT 1, (SELECT ekey FROM entity WHERE kind=4 AND id1=" + std::to_string(client) +
              "), 'p', 1, 'v' || n, 1, " + t + " FROM k;"
              "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<" + n + ") "
              "INSERT INTO content (ekey, type, text, added, removed) SELECT (SELECT ekey FROM entity WHERE kind=4 "
              "AND id1=" + std::to_string(client) + "), 1, 'c' || n, 1, " + t + " FROM k;"
              "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<" + n + ") "
              "INSERT INTO pair_field_history (pair_id, code, number, text, valid_from, valid_to) "
              "SELECT n, 1, 0, 'f', 1, " + t + " FROM k");
    };
    history(3, 1000);
    history(3, 2000);
    history(3, 3000);
    store("INSERT INTO content (ekey, type, text, added) SELECT ekey, 1, 'present', 1 FROM entity WHERE kind=4 AND "
          "id1=" + std::to_string(client));
    const char* const kept[] = {"SELECT COUNT(*) FROM property_history", "SELECT COUNT(*) FROM pair_field_history",
                                "SELECT COUNT(*) FROM content WHERE removed IS NOT NULL"};
    std::string err;
    Work first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "in the larger store" : "");
        if (round == 1) {
            history(3, 1000);
            history(2000, 5000);
        }
        checkWork(measure([&] { EXPECT_EQ(adapters()->pruneUnusedData(1500, err, nullptr), 0) << err; }), round,
                  first);
        for (const char* sql : kept) EXPECT_EQ(count(sql), round ? 2006 : 6) << sql;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM content WHERE removed IS NULL"), 1) << "present entries stay";
}

}  // namespace
