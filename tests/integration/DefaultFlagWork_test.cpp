// What a level's default flag costs to set and clear, as SQLite counts the
// work (StatementWork.h): the nodes on default levels (app_node_default)
// follow the flag, and per node on the level that is no more work than a
// rename of the level does to the nodes' level names (app_node_name).
#include <sqlite3.h>

#include <string>

#include <gtest/gtest.h>

#include "AppMgr/appMgrInterfaces.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;

class DefaultFlagWorkTest : public StatementWorkTest {
protected:
    // Runs statements on the store, as another writer would.
    void store(const std::string& sql) { storeSql(home.db(), sql); }
    long count(const std::string& sql) { return firstValue(home.db(), sql); }

    tb::TempHome home{"appmgr-flagwork"};
};

// A backup set that 20 010 nodes of 10 000 clients share, one of its ten
// subclients default: setting and clearing its default flag take together
// no more steps than two renames of it, and scan nothing.
TEST_F(DefaultFlagWorkTest, SettingABackupSetsFlagCostsNoMoreThanRenamingIt)
{
    std::string err;
    const AppIdInfo first = createNode(newClient("first"), "inst", "shared", "sc-0");
    const std::string bs = std::to_string(first.backupSetId), inst = std::to_string(first.instanceId);
    for (int i = 1; i < 10; ++i) createNode(first.clientId, "inst", "shared", "sc-" + std::to_string(i));
    store("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM k WHERE n<20000) "
          "INSERT INTO entity (kind, id1, id2) SELECT " + std::to_string(int(AppIdInterfaceType)) +
          ", 1000000+n, 0 FROM k;"
          "WITH s(i, id) AS (SELECT row_number() OVER (ORDER BY subclient) - 1, subclient FROM (SELECT DISTINCT "
          "subclient FROM app_node WHERE backup_set=" + bs + ")) "
          "INSERT INTO app_node (ekey, korvel, app_id, client, app_type, instance, backup_set, subclient) "
          "SELECT e.ekey, 2, e.id1, 100000+e.id1%10000, 58, " + inst + ", " + bs + ", s.id FROM entity e "
          "JOIN s ON s.i=e.id1%10 WHERE e.kind=" + std::to_string(int(AppIdInterfaceType)) + " AND e.id1>1000000");
    ASSERT_EQ(count("SELECT count(*) FROM app_node WHERE backup_set=" + bs), 20010);
    std::string sc = "sc-0";
    unsigned long flags = 0x8;  // the default bit of the flags word
    ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(first.subclientId, sc, flags, 1, 0, 0, err, nullptr), 0)
        << err;

    auto backupSet = [&](const std::string& name, unsigned long word) {
        return measure([&] {
            std::string n = name;
            unsigned long f = word;
            EXPECT_EQ(tb::iface<BSInterface>()->updateBackupSet(first.backupSetId, n, f, 1, 0, 0, 0, "", err, nullptr),
                      0)
                << err;
        });
    };
    const Work set = backupSet("shared", 0x8);
    const Work clear = backupSet("shared", 0);
    const Work renamed = backupSet("renamed", 0);
    const Work back = backupSet("shared", 0);
    std::printf("setting the flag: %ld steps, clearing it: %ld, renaming: %ld and %ld\n", set.steps, clear.steps,
                renamed.steps, back.steps);
    for (const Work* w : {&set, &clear, &renamed, &back})
        EXPECT_EQ(w->scanSteps, 0) << "statements that scanned:" << listed(w->scanning);
    EXPECT_LE(set.steps + clear.steps, renamed.steps + back.steps);
}

}  // namespace
