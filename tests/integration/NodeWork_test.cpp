// The work the reference back end does to resolve, create and remove an
// application node, and to remove a client with its nodes, as SQLite counts
// it: no statement of theirs walks a whole table or index, and their work
// does not grow with the nodes around the node (other instances of its
// client's agent type, other clients). The same holds for the lists and
// lookups about one client, instance, backup set or subclient, for the
// removal of an operation window's rule sets, and for resolving a node by
// names on a backup set of many subclients. A database of an earlier
// version gains the indexes that this takes when it is opened.
//
// (StatementWork.h counts the work.)
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "StatementWork.h"

namespace {

using namespace tb::work;

class NodeWorkTest : public StatementWorkTest {
protected:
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
            checkWork(measure([&] { ops[i].run(round); }), round, first[i]);
        }
    }
}

// Each read runs once in a store that holds little besides what it reads,
// and again once the store holds 600 nodes of other clients (each on an
// instance and a backup set of its own), 300 rule sets of other keys, and
// the backup set of the node resolved by names 300 subclients more: it
// scans nothing either time, and the second run's work stays within what
// the first took.
TEST_F(NodeWorkTest, ReadsAboutOneClientOrLevelDoNotGrowWithTheStore)
{
    std::string err;
    const unsigned long client = newClient("reads");
    ASSERT_EQ(tb::iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    AppIdInfo node;
    for (int k = 0; k < 6; ++k) node = createNode(client, "inst-a", "bs-0", "sc-" + std::to_string(k));
    const unsigned long named = newClient("names");
    createNode(named, "inst-n", "bs-n", "wanted");
    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    std::list<unsigned long> ids;
    std::list<std::string> names;
    std::list<bool> flags;
    std::list<int> values;
    const std::list<unsigned long> rules{1, 0, 3600};
    std::list<std::string> texts;
    auto setRules = [&](unsigned long first, unsigned long second) {
        EXPECT_EQ(adapters()->setOpRules(first, second, 0, 0, 0, rules, rules, rules, rules, rules, rules, rules,
                                         texts, {}, nullptr, 0),
                  0);
    };

    struct Read {
        const char* what;
        std::function<void()> run;
        std::function<void()> prepare = [] {};  // not measured
    };
    const Read reads[] = {
        {"getApplications of the client's agent type",
         [&] {
             std::list<std::string> apps;
             EXPECT_EQ(adapters()->getApplications(apps, err, kKorvel, client, kAppType, 0, 0, nullptr, false), 0);
             EXPECT_EQ(apps.size(), 6u);
         }},
        {"getInstanceList",
         [&] {
             EXPECT_EQ(adapters()->getInstanceList(ids, names, err, 0, client, kAppType, nullptr, 0), 0);
         }},
        {"getBackupSetList",
         [&] {
             EXPECT_EQ(adapters()->getBackupSetList(ids, names, flags, err, 0, 0, node.instanceId, nullptr, 0), 0);
         }},
        {"getSubclientList",
         [&] {
             EXPECT_EQ(adapters()->getSubclientList(ids, names, flags, err, 0, node.backupSetId, nullptr, 0), 0);
         }},
        {"getSubclientListByIds of an instance",
         [&] {
             EXPECT_EQ(adapters()->getSubclientListByIds(ids, names, err, client, kAppType, node.instanceId, 0,
                                                         nullptr, 0),
                       0);
         }},
        {"getBackupSetListWithFlags",
         [&] {
             EXPECT_EQ(adapters()->getBackupSetListWithFlags(ids, names, values, err, client, kAppType, 0, nullptr, 0),
                       0);
         }},
        {"getDefaultSubclientByIds",
         [&] {
             unsigned long found = 0;
             adapters()->getDefaultSubclientByIds(client, kAppType, 0, found, err, nullptr);
         }},
        {"readBackupHost",
         [&] {
             unsigned long host = 0;
             EXPECT_EQ(tb::iface<SCInterface>()->readBackupHost(node.subclientId, host, err, nullptr), 0);
             EXPECT_EQ(host, client);
         }},
        {"getClientIdForBackupSet",
         [&] {
             unsigned long found = 0;
             EXPECT_EQ(tb::iface<BSInterface>()->getClientIdForBackupSet(node.backupSetId, found, err, nullptr), 0);
             EXPECT_EQ(found, client);
         }},
        {"getASMInstanceList",
         [&] {
             EXPECT_EQ(tb::clientIface()->getASMInstanceList(client, kAppType, ids, err, nullptr), 0);
         }},
        {"deleteAllAppType and undeleteAllAppType",
         [&] {
             auto types = tb::iface<AppTypeInterface>();
             EXPECT_EQ(types->deleteAllAppType(kAppType, client, err, nullptr, 0), 0) << err;
             EXPECT_EQ(types->undeleteAllAppType(kAppType, client, err, nullptr), 0) << err;
         }},
        {"deleteAllOfInstance and undeleteAllOfInstance",
         [&] {
             auto instances = tb::iface<InstInterface>();
             EXPECT_EQ(instances->deleteAllOfInstance(node.instanceId, err, nullptr), 0) << err;
             EXPECT_EQ(instances->undeleteAllOfInstance(node.instanceId, err, nullptr), 0) << err;
         }},
        {"deleteAllBackupSet and undeleteAllBackupSet",
         [&] {
             auto sets = tb::iface<BSInterface>();
             EXPECT_EQ(sets->deleteAllBackupSet(node.backupSetId, err, nullptr), 0) << err;
             EXPECT_EQ(sets->undeleteAllBackupSet(node.backupSetId, err, nullptr), 0) << err;
         }},
        {"deleteOpRules of two rule sets", [&] { EXPECT_EQ(adapters()->deleteOpRules(7, nullptr), 0); },
         [&] {
             setRules(7, 1);
             setRules(7, 2);
         }},
        {"resolving a node by names on its backup set",
         [&] {
             ApplicationId found(kKorvel, named, kAppType, "inst-n", "bs-n", "WANTED");
             EXPECT_EQ(found.getApplicationId(nullptr), 0) << found.getErrorString();
         }},
    };

    constexpr size_t kReads = sizeof reads / sizeof reads[0];
    Work first[kReads];
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            for (const char* other : {"neighbour-1", "neighbour-2"}) {
                const unsigned long id = newClient(other);
                for (int k = 0; k < 300; ++k) createNode(id, "inst-" + std::to_string(k), "bs", "sc");
            }
            for (unsigned long k = 0; k < 300; ++k) setRules(100 + k, 0);
            for (int k = 0; k < 300; ++k) createNode(named, "inst-n", "bs-n", "sc-" + std::to_string(k));
        }
        for (size_t i = 0; i < kReads; ++i) {
            SCOPED_TRACE(std::string(reads[i].what) + (round ? " in the larger store" : ""));
            ids.clear();
            names.clear();
            flags.clear();
            values.clear();
            reads[i].prepare();
            checkWork(measure(reads[i].run), round, first[i]);
        }
    }
}

// A database of an earlier version is brought up to date, with the indexes
// the later versions add, when the back end opens it; its nodes resolve as
// before.
TEST_F(NodeWorkTest, AnEarlierDatabaseGainsTheIndexesOfLaterVersions)
{
    struct Earlier {
        int version;
        const char* table;
        const char* indexes;  // the indexes it lacks, by name in order, one blank apart
    };
    const Earlier cases[] = {
        {9, "app_node", "app_node_by_backup_set app_node_by_client app_node_by_instance app_node_by_subclient"},
        {11, "entity", "entity_by_id2"},
        {13, "app_node_name", "app_node_name_by_backup_set app_node_name_by_instance app_node_name_by_subclient"},
        {14, "app_node",
         "app_node_by_backup_set_client app_node_by_backup_set_instance app_node_by_backup_set_subclient "
         "app_node_by_client_instance app_node_by_data_group app_node_by_index_group app_node_by_instance_app_id"},
        {14, "entity", "entity_by_scope"},
        {14, "pair_field", "pair_field_by_low_number pair_field_by_text"},
        {14, "property", "property_by_value"},
        {14, "pair_field_history", "pair_field_history_by_text"},
        {15, "entity", "entity_by_parent_id"},
        {16, "entity", "entity_by_zero_id2 entity_by_zero_scope"},
        {16, "property_history", "property_history_by_end"},
        {16, "pair_field_history", "pair_field_history_by_end"},
        {16, "content", "content_by_removal"},
        {17, "entity", "entity_by_parent_default entity_by_parent_name"},
        {17, "app_node_name", "app_node_name_by_client_instance"},
        {17, "app_node_default",
         "app_node_default_backup_set_by_client app_node_default_backup_set_by_instance "
         "app_node_default_subclient_by_backup_set app_node_default_subclient_by_client "
         "app_node_default_subclient_by_instance"},
        {18, "entity", "entity_by_parent_second_id"},
        {19, "entity", "entity_by_scope_display entity_by_scope_name"},
        {19, "property", "property_several_streams"},
    };
    const AppIdInfo made = createNode(newClient("earlier"), "inst", "bs", "sc");
    for (const Earlier& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        std::string downgrade, list;
        for (std::istringstream in(c.indexes); in >> list;) {
            downgrade += "DROP INDEX IF EXISTS " + list + "; ";
        }
        downgrade += "PRAGMA user_version=" + std::to_string(c.version);
        tb::TempHome earlier("appmgr-nodework-earlier");
        tb::copyAsEarlier(home.db(), earlier, downgrade);
        ApplicationId node(kKorvel, made.clientId, kAppType, "inst", "bs", "sc");
        EXPECT_EQ(node.getApplicationId(nullptr), 0) << node.getErrorString();
        EXPECT_EQ(node.getAppIdInfo()->appId, made.appId);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(earlier.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(tb::schemaVersion(db), tb::kLatestSchemaVersion);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE "
                                     "type='index' AND tbl_name=?1 AND instr(' ' || ?2 || ' ', ' ' || name || ' ') "
                                     "ORDER BY name)",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(stmt, 1, c.table, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, c.indexes, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const unsigned char* names = sqlite3_column_text(stmt, 0);
        EXPECT_EQ(std::string(names ? reinterpret_cast<const char*>(names) : ""), c.indexes);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    ::setenv("YK_HOME", home.dir().c_str(), 1);
}

// A database of the version before the nodes on default levels were kept
// apart gains them when the back end opens it: a node standing on a default
// subclient that is not linked below its backup set (a level stored after
// its node) is found by the default searches as before, and the searches
// follow the flags set afterwards.
TEST_F(NodeWorkTest, AnEarlierDatabaseGainsItsNodesOnDefaultLevels)
{
    std::string err;
    const unsigned long client = newClient("earlier");
    const AppIdInfo one = createNode(client, "inst", "bs", "one");
    constexpr unsigned long kLate = 9000;  // a subclient id nothing was stored under
    ApplicationId byIds(kKorvel, client, kAppType, one.instanceId, one.backupSetId, kLate);
    ASSERT_EQ(byIds.createApplicationId(nullptr), 0) << byIds.getErrorString();
    tb::seedRecord(SCInterfaceType, kLate);
    auto flag = [&](int kind, unsigned long id, const std::string& text) {
        std::string name = text;
        unsigned long flags = 0x8;  // the default bit of the flags word
        const int status =
            kind == BSInterfaceType
                ? tb::iface<BSInterface>()->updateBackupSet(id, name, flags, 1, 0, 0, 0, "", err, nullptr)
                : tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
        ASSERT_EQ(status, 0) << err;
    };
    flag(BSInterfaceType, one.backupSetId, "bs");
    flag(SCInterfaceType, kLate, "late");
    tb::TempHome earlier("appmgr-nodework-default");
    std::string downgrade = "DROP TABLE app_node_default; DROP INDEX entity_by_parent_default; "
                            "DROP INDEX entity_by_parent_name; DROP INDEX app_node_name_by_client_instance; ";
    for (const char* trigger : {"on_insert", "on_update", "on_level_insert", "on_level_update", "on_level_delete"})
        downgrade += std::string("DROP TRIGGER app_node_default_") + trigger + "; ";
    tb::copyAsEarlier(home.db(), earlier, downgrade + "PRAGMA user_version=16");
    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    auto defaults = [&] {
        unsigned long ofSet = 0, ofClient = 0;
        EXPECT_EQ(adapters()->getDefaultSubclient(kAppType, one.backupSetId, ofSet, err, nullptr), 0) << err;
        EXPECT_EQ(adapters()->getDefaultSubclientByIds(client, kAppType, 0, ofClient, err, nullptr), 0) << err;
        return std::to_string(ofSet) + " " + std::to_string(ofClient);
    };
    EXPECT_EQ(defaults(), std::to_string(kLate) + " " + std::to_string(kLate));
    flag(SCInterfaceType, one.subclientId, "one");
    EXPECT_EQ(defaults(), std::to_string(one.subclientId) + " " + std::to_string(one.subclientId));
    ::setenv("YK_HOME", home.dir().c_str(), 1);
}

}  // namespace
