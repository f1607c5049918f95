// The work the reference back end does to resolve, create and remove an
// application node, and to remove a client with its nodes, as SQLite counts
// it: no statement of theirs walks a whole table or index, and their work
// does not grow with the nodes around the node (other instances of its
// client's agent type, other clients). A database of the version before
// gains the indexes that this takes when it is opened.
//
// SQLite counts the work of each statement it runs (virtual-machine steps,
// and the steps of full scans). The back end's connection is one of the
// test process's SQLite library (both link the same one): an automatic
// extension, called for every connection opened after it is registered,
// lets the test read those counts from the back end's statements.
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "BackendHome.h"

namespace {

// The work of the statements run while recording.
struct Work {
    long steps = 0;       // virtual-machine steps
    long scanSteps = 0;   // steps of full scans of a table or an index
    std::set<std::string> scanning;  // the statements that scanned
};

bool recording = false;
Work recorded;

// Each statement's counts are read and reset when it finishes, recorded or
// not, so that a recorded run counts its own work only.
int onStatementEnd(unsigned type, void*, void* p, void*)
{
    if (type != SQLITE_TRACE_PROFILE) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const int steps = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
    const int scans = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    if (!recording) return 0;
    recorded.steps += steps;
    recorded.scanSteps += scans;
    if (scans) recorded.scanning.insert(sqlite3_sql(stmt));
    return 0;
}

int countStatements(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, onStatementEnd, nullptr);
    return SQLITE_OK;
}

using Extension = void (*)();

Work measure(const std::function<void()>& op)
{
    recorded = Work{};
    recording = true;
    op();
    recording = false;
    return recorded;
}

std::string listed(const std::set<std::string>& statements)
{
    std::ostringstream out;
    for (const std::string& sql : statements) out << "\n  " << sql;
    return out.str();
}

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAppType = 58;

class NodeWorkTest : public ::testing::Test {
protected:
    // Registered before the home's database is first opened.
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<Extension>(countStatements)), SQLITE_OK);
    }
    void TearDown() override { sqlite3_cancel_auto_extension(reinterpret_cast<Extension>(countStatements)); }

    static unsigned long newClient(const std::string& name)
    {
        YKClient client(name, false, 0);
        EXPECT_EQ(client.create(nullptr), 0) << client.getErrorString();
        unsigned long id = 0;
        client.getClientId(id, nullptr);
        return id;
    }

    static AppIdInfo createNode(unsigned long client, const std::string& instance, const std::string& backupSet,
                                const std::string& subclient)
    {
        ApplicationId node(kKorvel, client, kAppType, instance, backupSet, subclient);
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        return *node.getAppIdInfo();
    }

    // `nodes` nodes of the client under the instance, 20 to a backup set.
    static void fill(unsigned long client, const std::string& instance, int nodes)
    {
        for (int k = 0; k < nodes; ++k)
            createNode(client, instance, "bs-" + std::to_string(k / 20), "sc-" + std::to_string(k));
    }

    tb::TempHome home{"appmgr-nodework"};
};

// Each operation runs once in a store that holds little besides its node's
// backup set and again once the client holds 400 nodes more under another
// instance of the same agent type, and another client 400 more: it scans
// nothing either time, and the second run's work stays within what the
// first took (the slack covers the one more instance the client has).
TEST_F(NodeWorkTest, ResolvingCreatingAndRemovingNodesDoesNotGrowWithTheNodesAroundThem)
{
    const unsigned long client = newClient("node-work");
    fill(client, "inst-a", 6);  // one backup set, "bs-0", of "sc-0" to "sc-5"

    struct Op {
        const char* what;
        std::function<void(int round)> prepare;  // not measured
        std::function<void(int round)> run;
    };
    AppIdInfo toRemove;
    unsigned long removedClient = 0;
    const Op ops[] = {
        {"resolving a node by its names", [](int) {},
         [&](int) {
             ApplicationId node(kKorvel, client, kAppType, "INST-A", "bs-0", "sc-1");
             EXPECT_EQ(node.getApplicationId(nullptr), 0) << node.getErrorString();
         }},
        {"resolving a node by its level ids",
         [&](int) { toRemove = createNode(client, "inst-a", "bs-0", "sc-2"); },
         [&](int) {
             ApplicationId node(kKorvel, client, kAppType, toRemove.instanceId, toRemove.backupSetId,
                                toRemove.subclientId);
             EXPECT_EQ(node.getApplicationId(nullptr), 0) << node.getErrorString();
         }},
        {"creating a node on a stored backup set", [](int) {},
         [&](int round) { createNode(client, "inst-a", "bs-0", "new-" + std::to_string(round)); }},
        {"creating a node with its own backup set", [](int) {},
         [&](int round) { createNode(client, "inst-a", "bs-new-" + std::to_string(round), "sc-0"); }},
        {"removing a node",
         [&](int round) { toRemove = createNode(client, "inst-a", "bs-0", "gone-" + std::to_string(round)); },
         [&](int) {
             ApplicationId node(kKorvel, toRemove.appId);
             EXPECT_EQ(node.removeApplicationId(nullptr), 0) << node.getErrorString();
         }},
        {"removing a client of 10 nodes",
         [&](int round) {
             removedClient = newClient("removed-" + std::to_string(round));
             fill(removedClient, "inst-r", 10);
         },
         [&](int) {
             YKClient gone(removedClient);
             EXPECT_EQ(gone.remove(nullptr), 0) << gone.getErrorString();
         }},
    };

    Work first[sizeof ops / sizeof ops[0]];
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            fill(client, "inst-b", 400);
            fill(newClient("neighbour"), "inst-a", 400);
        }
        for (size_t i = 0; i < sizeof ops / sizeof ops[0]; ++i) {
            SCOPED_TRACE(std::string(ops[i].what) + (round ? " among more nodes" : ""));
            ops[i].prepare(round);
            const Work work = measure([&] { ops[i].run(round); });
            ASSERT_GT(work.steps, 0) << "the back end's statements were not counted";
            EXPECT_EQ(work.scanSteps, 0) << "statements that scanned:" << listed(work.scanning);
            if (round == 0) {
                first[i] = work;
                continue;
            }
            EXPECT_LE(work.steps, first[i].steps * 3 / 2 + 200)
                << "the work grew from " << first[i].steps << " steps to " << work.steps;
        }
    }
}

// A database of version 9 is brought up to date, with the indexes that
// find nodes by client and by each level, when the back end opens it; its
// nodes resolve as before.
TEST_F(NodeWorkTest, AnEarlierDatabaseGainsTheNodeIndexes)
{
    const AppIdInfo made = createNode(newClient("earlier"), "inst", "bs", "sc");
    tb::TempHome earlier("appmgr-nodework-v9");
    tb::copyAsEarlier(home.db(), earlier,
                      "DROP INDEX IF EXISTS app_node_by_client; DROP INDEX IF EXISTS app_node_by_instance; "
                      "DROP INDEX IF EXISTS app_node_by_backup_set; DROP INDEX IF EXISTS app_node_by_subclient; "
                      "PRAGMA user_version=9");
    ApplicationId node(kKorvel, made.clientId, kAppType, "inst", "bs", "sc");
    EXPECT_EQ(node.getApplicationId(nullptr), 0) << node.getErrorString();
    EXPECT_EQ(node.getAppIdInfo()->appId, made.appId);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(earlier.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(tb::schemaVersion(db), tb::kLatestSchemaVersion);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE "
                                 "type='index' AND tbl_name='app_node' AND name IN ('app_node_by_client', "
                                 "'app_node_by_instance', 'app_node_by_backup_set', 'app_node_by_subclient') "
                                 "ORDER BY name)",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const unsigned char* names = sqlite3_column_text(stmt, 0);
    EXPECT_EQ(std::string(names ? reinterpret_cast<const char*>(names) : ""),
              "app_node_by_backup_set app_node_by_client app_node_by_instance app_node_by_subclient");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ::setenv("YK_HOME", home.dir().c_str(), 1);
}

}  // namespace
