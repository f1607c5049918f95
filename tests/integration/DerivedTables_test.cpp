// The tables the reference back end derives from others and keeps by its
// triggers, against what their definitions give from the rows they are
// derived from: the nodes on default levels (app_node_default), the nodes'
// level names (app_node_name) and the id marks (id_mark, at least the
// highest id stored of each kind). Each is computed here from its
// definition, the default flag read from a record's flags word by this
// test's own reader, and compared with the table after every write: the
// back end's own writes (flags set and cleared, renames, removals, node
// creations and the undo of a failed one) and an earlier back end's writes
// to the file (a level renumbered, a node moved), which reach the stored
// triggers alone.
#include <sqlite3.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "ProcessChildren.h"

namespace {

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAppType = 33;
constexpr unsigned long kDefaultBit = 0x8;  // of a level record's flags word

// The default bit of a record's flags word: the record's first field, 'n',
// its digits and ';' (anything else: a word of 0).
void recordDefault(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* r = sqlite3_value_text(argv[0]);
    std::uint64_t word = 0;
    bool whole = r && r[0] == 'n';
    size_t i = 1;
    for (; whole && r[i] >= '0' && r[i] <= '9'; ++i) word = word * 10 + (r[i] - '0');
    whole = whole && i > 1 && i <= 21 && r[i] == ';';
    sqlite3_result_int(ctx, whole && (word & kDefaultBit) ? 1 : 0);
}

// A connection of this test to the store (the back end's file).
class Db {
public:
    explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, flags, nullptr), SQLITE_OK) << path;
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_create_function(db_, "test_default", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, recordDefault,
                                nullptr, nullptr);
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const std::string& sql)
    {
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << " in "
                                                                                       << sql;
        sqlite3_free(msg);
    }
    // The first column of each row.
    std::vector<std::int64_t> column(const std::string& sql)
    {
        std::vector<std::int64_t> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db_) << " in "
                                                                                      << sql;
        while (st && sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    std::int64_t one(const std::string& sql)
    {
        std::vector<std::int64_t> rows = column(sql);
        return rows.empty() ? -1 : rows[0];
    }

private:
    sqlite3* db_ = nullptr;
};

// The flag of level column n.<level> (kind 7 or 8): its record's, the one of
// second id 0.
std::string levelDefault(const char* kind, const char* level)
{
    return std::string("COALESCE((SELECT test_default(e.record) FROM entity e WHERE e.kind=") + kind +
           " AND e.id1=n." + level + " AND e.id2=0), 0)";
}

// Each derived table with what its definition gives, as the rows where the
// two differ (none when the table is right).
struct Derived {
    const char* table;
    std::string differing;
};
std::vector<Derived> derivedTables()
{
    const std::string defaults = "SELECT * FROM (SELECT n.ekey, n.client, n.app_type, n.instance, n.backup_set, "
                                 "n.subclient, " + levelDefault("7", "backup_set") + " AS b, " +
                                 levelDefault("8", "subclient") + " AS s FROM app_node n) WHERE b OR s";
    // The nodes' level names, compared byte for byte (the table's columns
    // compare without regard to case).
    auto levelName = [](const char* kind, const char* level) {
        return std::string("CAST(COALESCE((SELECT name FROM entity WHERE kind=") + kind + " AND id1=n." + level +
               " AND id2=0), '') AS BLOB)";
    };
    const std::string names = "SELECT n.ekey, n.korvel, n.client, n.app_type, n.instance, n.backup_set, "
                              "n.subclient, " + levelName("6", "instance") + ", " + levelName("7", "backup_set") +
                              ", " + levelName("8", "subclient") + " FROM app_node n";
    const std::string nameRows = "SELECT ekey, korvel, client, app_type, instance, backup_set, subclient, "
                                 "CAST(instance_name AS BLOB), CAST(backup_set_name AS BLOB), "
                                 "CAST(subclient_name AS BLOB) FROM app_node_name";
    return {
        {"app_node_default", "SELECT ekey FROM (" + defaults + " EXCEPT SELECT * FROM app_node_default) UNION "
                             "SELECT ekey FROM (SELECT * FROM app_node_default EXCEPT " + defaults + ")"},
        {"app_node_name", "SELECT ekey FROM (" + names + " EXCEPT " + nameRows + ") UNION SELECT ekey FROM (" +
                              nameRows + " EXCEPT " + names + ")"},
        {"id_mark", "SELECT e.kind FROM (SELECT kind, MAX(id1) AS high FROM entity WHERE id1>0 GROUP BY kind) e "
                    "LEFT JOIN id_mark m ON m.kind=e.kind WHERE m.high IS NULL OR m.high<e.high"},
    };
}

// Fails with the rows of each derived table that differ from its
// definition, after `what`.
void expectDerivedTablesRight(const std::string& db, const std::string& what)
{
    Db store(db, SQLITE_OPEN_READONLY);
    for (const Derived& d : derivedTables()) {
        const std::vector<std::int64_t> wrong = store.column(d.differing);
        std::string keys;
        for (std::int64_t k : wrong) keys += " " + std::to_string(k);
        EXPECT_TRUE(wrong.empty()) << d.table << " differs from its definition after " << what << " (rows" << keys
                                   << ")";
    }
}

unsigned long newClient(const std::string& name)
{
    YKClient client(name, false, 0);
    EXPECT_EQ(client.create(nullptr), 0) << client.getErrorString();
    unsigned long id = 0;
    client.getClientId(id, nullptr);
    return id;
}

AppIdInfo createNode(unsigned long client, const std::string& instance, const std::string& backupSet,
                     const std::string& subclient)
{
    ApplicationId node(kKorvel, client, kAppType, instance, backupSet, subclient);
    EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    return *node.getAppIdInfo();
}

// Stores the flags word and name of a backup set (kind 7) or subclient (8).
int storeLevel(int kind, unsigned long id, std::string name, unsigned long flags)
{
    std::string err;
    return kind == BSInterfaceType
               ? tb::iface<BSInterface>()->updateBackupSet(id, name, flags, 1, 0, 0, 0, "", err, nullptr)
               : tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
}

// Other nodes around those a test looks at: with them the node table is
// large enough for the planner to reach a level's nodes through the level
// indexes (the plans of a store of a few rows differ).
void otherNodes(int count)
{
    const unsigned long other = newClient("other-nodes");
    for (int i = 0; i < count; ++i)
        createNode(other, "inst-" + std::to_string(i % 4), "bs-" + std::to_string(i % 8), "sc-" + std::to_string(i));
}

class DerivedTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-derived"};
};

// The linked SQLite's own answer for a statement that reaches a table's
// rows through either of two indexed equalities (a MULTI-INDEX OR plan)
// and computes a flag per row by a correlated subquery that the outer
// filter also tests: the node on backup set 1 (flagged) and subclient 4,
// reached through its subclient, is the one row. SQLite 3.40 answers none:
// the subqueries of the first branch are reused for the rows of the second.
// The back end's triggers never write such a statement: each reaches the
// nodes of one level column with one equality, and those give the row.
TEST_F(DerivedTablesTest, OneLevelColumnPerStatementGivesTheRowsThatAnOrOfTwoLevelsLoses)
{
    Db db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
    db.exec("CREATE TABLE entity (ekey INTEGER PRIMARY KEY, kind INT, id1 INT, id2 INT, flag INT, "
            "UNIQUE (kind, id1, id2));"
            "CREATE TABLE app_node (ekey INTEGER PRIMARY KEY, backup_set INT, subclient INT);"
            "CREATE INDEX app_node_by_backup_set ON app_node(backup_set);"
            "CREATE INDEX app_node_by_subclient ON app_node(subclient);"
            "INSERT INTO entity (kind, id1, id2, flag) VALUES (7, 1, 0, 1), (8, 4, 0, 0);"
            "INSERT INTO app_node VALUES (1, 1, 4);"
            "WITH RECURSIVE k(n) AS (SELECT 2 UNION ALL SELECT n+1 FROM k WHERE n<300) "
            "INSERT INTO app_node SELECT n, 1000+n, 2000+n FROM k;");
    auto rows = [&](const std::string& where) {
        return db.column("SELECT ekey FROM (SELECT n.ekey, EXISTS (SELECT 1 FROM entity e WHERE e.kind=7 AND "
                         "e.id1=n.backup_set AND e.id2=0 AND e.flag) AS b, EXISTS (SELECT 1 FROM entity e WHERE "
                         "e.kind=8 AND e.id1=n.subclient AND e.id2=0 AND e.flag) AS s FROM app_node n WHERE " +
                         where + ") WHERE b OR s");
    };
    const std::vector<std::int64_t> either = rows("n.backup_set=99 OR n.subclient=4");
    RecordProperty("sqlite", sqlite3_libversion());
    RecordProperty("rows_of_the_or_form", static_cast<int>(either.size()));
    if (either.size() != 1)
        std::printf("SQLite %s answers %zu rows for the OR of two levels (1 is right)\n", sqlite3_libversion(),
                    either.size());
    EXPECT_EQ(rows("n.subclient=4"), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(rows("n.backup_set=99").empty());
}

// A node on a default backup set and on its default subclient; the
// backup set's other subclient is made default instead, through the back
// end's own record update (the old default's flag cleared, then the new
// one's set): the client's default backup set stays, and the default
// subclient of the client's agent (by client and by instance) is the new
// one. Every derived table stays equal to its definition on the way.
TEST_F(DerivedTablesTest, MovingTheDefaultSubclientKeepsTheNodeOnItsDefaultBackupSet)
{
    otherNodes(120);
    std::string err;
    const unsigned long client = newClient("client1");
    ASSERT_EQ(tb::iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    const AppIdInfo node = createNode(client, "inst", "bs", "default");
    const unsigned long kInstance = node.instanceId, kBackupSet = node.backupSetId, kFirst = node.subclientId;
    constexpr unsigned long kSecond = 9005;
    tb::seedRecord(SCInterfaceType, kSecond);
    ASSERT_EQ(storeLevel(BSInterfaceType, kBackupSet, "bs", kDefaultBit), 0);
    ASSERT_EQ(storeLevel(SCInterfaceType, kFirst, "default", kDefaultBit), 0);
    ASSERT_EQ(storeLevel(SCInterfaceType, kSecond, "other", 0), 0);
    tb::linkTo(home.db(), SCInterfaceType, kFirst, BSInterfaceType, kBackupSet, 0);
    tb::linkTo(home.db(), SCInterfaceType, kSecond, BSInterfaceType, kBackupSet, 0);
    expectDerivedTablesRight(home.db(), "the node's creation");

    ASSERT_EQ(storeLevel(SCInterfaceType, kFirst, "default", 0), 0);
    expectDerivedTablesRight(home.db(), "clearing the first subclient's flag");
    ASSERT_EQ(storeLevel(SCInterfaceType, kSecond, "other", kDefaultBit), 0);
    expectDerivedTablesRight(home.db(), "setting the second subclient's flag");

    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    std::string name = "client1", instanceName;
    unsigned long c = 0, i = 0, b = 0, s = 0;
    ASSERT_EQ(adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instanceName, b, s, err, nullptr), 0)
        << err;
    EXPECT_EQ(c, client);
    EXPECT_EQ(i, kInstance);
    EXPECT_EQ(b, kBackupSet);
    EXPECT_EQ(s, kSecond);
    for (unsigned long byClient : {client, 0UL}) {
        SCOPED_TRACE(byClient ? "by client" : "by instance");
        unsigned long found = 0;
        ASSERT_EQ(adapters()->getDefaultSubclientByIds(byClient, kAppType, kInstance, found, err, nullptr), 0)
            << err;
        EXPECT_EQ(found, kSecond);
    }
}

// A default search over the levels linked below an entity reads a level's
// flag from the level's own record (second id 0), as every other read
// does: a row of the level with a second id, linked below, whose own record
// says otherwise, does not decide.
TEST_F(DerivedTablesTest, LinkedLevelsAreDefaultByTheirOwnRecord)
{
    std::string err;
    const unsigned long client = newClient("linked");
    ASSERT_EQ(tb::iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    constexpr unsigned long kInstance = 9101, kBackupSet = 9102, kSubclient = 9104;
    tb::seedRecord(InstInterfaceType, kInstance);
    tb::seedRecord(BSInterfaceType, kBackupSet);
    tb::seedRecord(SCInterfaceType, kSubclient);
    ASSERT_EQ(storeLevel(BSInterfaceType, kBackupSet, "bs", kDefaultBit), 0);
    ASSERT_EQ(storeLevel(SCInterfaceType, kSubclient, "sc", kDefaultBit), 0);
    // Second-id rows of both levels, flagged not default, linked where the
    // levels' own records are not.
    {
        Db db(home.db());
        db.exec("INSERT INTO entity (kind, id1, id2, record) VALUES (7, 9102, 5, 'n0;'), (8, 9104, 5, 'n0;')");
    }
    auto linkSecond = [&](int kind, unsigned long id, int ownerKind, unsigned long owner, unsigned long ownerId2) {
        Db db(home.db());
        db.exec("UPDATE entity SET parent=(SELECT ekey FROM entity WHERE kind=" + std::to_string(ownerKind) +
                " AND id1=" + std::to_string(owner) + " AND id2=" + std::to_string(ownerId2) + ") WHERE kind=" +
                std::to_string(kind) + " AND id1=" + std::to_string(id) + " AND id2=5");
    };
    linkSecond(SCInterfaceType, kSubclient, BSInterfaceType, kBackupSet, 0);
    linkSecond(BSInterfaceType, kBackupSet, InstInterfaceType, kInstance, 0);
    tb::linkTo(home.db(), InstInterfaceType, kInstance, AppTypeInterfaceType, kAppType, client);

    auto adapters = [] { return tb::iface<AdaptersInterface>(); };
    std::string name = "linked", instanceName;
    unsigned long c = 0, i = 0, b = 0, s = 0;
    ASSERT_EQ(adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instanceName, b, s, err, nullptr), 0)
        << err;
    EXPECT_EQ(b, kBackupSet);
    for (unsigned long byClient : {client, 0UL}) {
        SCOPED_TRACE(byClient ? "by client" : "by instance");
        unsigned long found = 0;
        ASSERT_EQ(adapters()->getDefaultSubclientByIds(byClient, kAppType, kInstance, found, err, nullptr), 0)
            << err;
        EXPECT_EQ(found, kSubclient);
    }

    // Flagged on the second-id rows only: no default level.
    ASSERT_EQ(storeLevel(BSInterfaceType, kBackupSet, "bs", 0), 0);
    ASSERT_EQ(storeLevel(SCInterfaceType, kSubclient, "sc", 0), 0);
    {
        Db db(home.db());
        db.exec("UPDATE entity SET record='n8;' WHERE kind IN (7, 8) AND id2=5");
    }
    EXPECT_EQ(adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instanceName, b, s, err, nullptr),
              YK_DB_NODATA);
    unsigned long found = 0;
    EXPECT_EQ(adapters()->getDefaultSubclientByIds(0, kAppType, kInstance, found, err, nullptr), YK_DB_NODATA);
}

// A store that version 18 left with wrong rows of the nodes on default
// levels (a row gone, a row with a flag its level does not have) has them
// made again from the levels' records when the back end opens it, and
// gains the index of linked rows with a second id.
TEST_F(DerivedTablesTest, AnUpgradedStoreHasItsNodesOnDefaultLevelsMadeAgain)
{
    const unsigned long client = newClient("upgraded");
    const AppIdInfo a = createNode(client, "inst", "bs", "one");
    const AppIdInfo b = createNode(client, "inst", "bs", "two");
    const AppIdInfo c = createNode(client, "inst", "other", "three");
    ASSERT_EQ(storeLevel(BSInterfaceType, a.backupSetId, "bs", kDefaultBit), 0);
    ASSERT_EQ(storeLevel(SCInterfaceType, c.subclientId, "three", kDefaultBit), 0);
    expectDerivedTablesRight(home.db(), "flagging the levels");
    tb::TempHome earlier("appmgr-derived-earlier");
    tb::copyAsEarlier(home.db(), earlier,
                      "DELETE FROM app_node_default WHERE ekey=(SELECT ekey FROM app_node WHERE app_id=" +
                          std::to_string(b.appId) + "); UPDATE app_node_default SET backup_set_default=1 WHERE "
                          "subclient=" + std::to_string(c.subclientId) + "; DROP INDEX entity_by_parent_second_id; "
                          "PRAGMA user_version=18");
    {
        Db db(earlier.db());
        EXPECT_EQ(db.one("SELECT count(*) FROM (" + derivedTables()[0].differing + ")"), 2);
    }
    tb::seedRecord(InstInterfaceType, 9999);  // any operation opens the store
    expectDerivedTablesRight(earlier.db(), "the upgrade");
    Db db(earlier.db(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(db.one("PRAGMA user_version"), tb::kLatestSchemaVersion);
    EXPECT_EQ(db.one("SELECT count(*) FROM sqlite_master WHERE name='entity_by_parent_second_id'"), 1);
    ::setenv("YK_HOME", home.dir().c_str(), 1);
}

// Random writes through the back end's write roads, and an earlier back
// end's, on a store of a few hundred nodes: after each, every derived table
// equals its definition.
TEST_F(DerivedTablesTest, EveryDerivedTableFollowsRandomWrites)
{
    constexpr int kNodes = 200, kWrites = 120;
    const std::string names[] = {"a", "b", "c", "d"};
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        tb::TempHome store("appmgr-derived-random");
        std::mt19937 random(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
        const unsigned long clients[] = {newClient("one"), newClient("two")};
        for (int i = 0; i < kNodes; ++i)
            createNode(clients[i % 2], "inst-" + names[i % 3], "bs-" + names[i % 4], "sc-" + std::to_string(i % 60));
        Db db(store.db());
        auto levels = [&](int kind) {
            return db.column("SELECT id1 FROM entity WHERE kind=" + std::to_string(kind) + " AND id2=0");
        };
        auto recordOf = [&](int kind, std::int64_t id, std::string& name, unsigned long& flags) {
            std::string err;
            std::string guid;
            unsigned long krp = 0, time = 0, orig = 0, modified = 0;
            const auto uid = static_cast<unsigned long>(id);
            return kind == BSInterfaceType
                       ? tb::iface<BSInterface>()->lookupBackupSet(uid, name, flags, krp, time, orig, guid, modified,
                                                                   err, nullptr)
                       : tb::iface<SCInterface>()->lookupSubclientById(uid, name, flags, krp, time, orig, guid, err,
                                                                       nullptr);
        };
        for (int w = 0; w < kWrites; ++w) {
            const size_t road = pick(10);
            const int kind = pick(2) ? BSInterfaceType : SCInterfaceType;
            std::vector<std::int64_t> ids = levels(kind);
            const std::int64_t id = ids.empty() ? 0 : ids[pick(ids.size())];
            std::string what;
            std::string name;
            unsigned long flags = 0;
            switch (road) {
            case 0:
            case 1:
            case 2:  // the default flag set or cleared
                if (!ids.empty() && recordOf(kind, id, name, flags) == 0) {
                    flags ^= kDefaultBit;
                    EXPECT_EQ(storeLevel(kind, id, name, flags), 0);
                }
                what = "a flag of level " + std::to_string(kind) + ":" + std::to_string(id);
                break;
            case 3:  // a rename
                if (!ids.empty() && recordOf(kind, id, name, flags) == 0)
                    storeLevel(kind, id, name + "x", flags);  // (a name a sibling holds is refused)
                what = "renaming level " + std::to_string(kind) + ":" + std::to_string(id);
                break;
            case 4:  // a node created, on levels old and new
                createNode(clients[pick(2)], "inst-" + names[pick(3)], "bs-" + names[pick(4)],
                           "sc-" + std::to_string(pick(80)));
                what = "a node's creation";
                break;
            case 5: {  // a creation whose post-create step fails, undone
                tb::Stepping node(kKorvel, clients[pick(2)], kAppType, "inst-" + names[pick(3)],
                                  "bs-new-" + std::to_string(w), "sc-" + std::to_string(pick(80)));
                node.answer = 1;
                EXPECT_NE(node.createApplicationId(nullptr), 0);
                what = "the undo of a failed creation";
                break;
            }
            case 6: {  // a node removed
                const std::vector<std::int64_t> apps = db.column("SELECT ekey FROM app_node");
                if (!apps.empty()) {
                    const std::int64_t key = apps[pick(apps.size())];
                    const std::vector<std::int64_t> ids2 =
                        db.column("SELECT korvel FROM app_node WHERE ekey=" + std::to_string(key));
                    const std::int64_t appId = db.one("SELECT app_id FROM app_node WHERE ekey=" + std::to_string(key));
                    ApplicationId node(static_cast<unsigned long>(ids2.at(0)), static_cast<unsigned long>(appId));
                    EXPECT_EQ(node.removeApplicationId(nullptr), 0) << node.getErrorString();
                }
                what = "a node's removal";
                break;
            }
            case 7: {  // a backup set's record removed
                std::string err;
                std::vector<std::int64_t> sets = levels(BSInterfaceType);
                if (!sets.empty())
                    tb::iface<BSInterface>()->deleteBackupSet(static_cast<unsigned long>(sets[pick(sets.size())]),
                                                              err, nullptr);
                what = "a backup set's removal";
                break;
            }
            case 8:  // an earlier back end renumbers a level
                if (!ids.empty())
                    db.exec("UPDATE entity SET id1=(SELECT MAX(id1)+1 FROM entity WHERE kind=" +
                            std::to_string(kind) + ") WHERE kind=" + std::to_string(kind) + " AND id1=" +
                            std::to_string(id) + " AND id2=0");
                what = "renumbering level " + std::to_string(kind) + ":" + std::to_string(id);
                break;
            default: {  // an earlier back end moves a node to another level
                const std::vector<std::int64_t> apps = db.column("SELECT ekey FROM app_node");
                if (!apps.empty() && !ids.empty())
                    db.exec(std::string("UPDATE app_node SET ") +
                            (kind == BSInterfaceType ? "backup_set" : "subclient") + "=" + std::to_string(id) +
                            " WHERE ekey=" + std::to_string(apps[pick(apps.size())]));
                what = "moving a node";
                break;
            }
            }
            expectDerivedTablesRight(store.db(), "write " + std::to_string(w) + ", " + what);
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
    }
}

}  // namespace
