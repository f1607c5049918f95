// Application nodes over the reference back end, loaded through the real
// dynamic-loading road: created by names, resolved by text, by names and by
// ids, listed under their backup set, archive groups kept, removed; its
// instance, backup set and subclient stored as entities of their own.
#include <list>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Instance.h"
#include "BackendHome.h"

namespace {

class AppIdBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-appid"};
};

TEST_F(AppIdBackendTest, CreateResolveListRemove)
{
    ApplicationId created(2, 7, 58, "inst'1", "bs", "sc");
    ASSERT_EQ(created.createApplicationId(nullptr), 0) << created.getErrorString();
    const AppIdInfo made = *created.getAppIdInfo();
    EXPECT_NE(made.appId, 0ul);
    EXPECT_NE(made.subclientId, 0ul);
    const std::string text = created.toString(nullptr);
    EXPECT_EQ(text, "2:" + std::to_string(made.appId));

    ApplicationId byText(text);
    ASSERT_EQ(byText.getApplicationId(nullptr), 0) << byText.getErrorString();
    EXPECT_EQ(byText.getAppIdInfo()->subclientName, "sc");
    ApplicationId byNames(2, 7, 58, "INST'1", "bs", "sc");
    ASSERT_EQ(byNames.getApplicationId(nullptr), 0);
    EXPECT_EQ(byNames.getAppIdInfo()->appId, made.appId);
    ApplicationId byIds(2, 7, 58, made.instanceId, made.backupSetId, made.subclientId);
    ASSERT_EQ(byIds.getApplicationId(nullptr), 0);

    EXPECT_EQ(byText.setArchiveGroup(YK_DATA_ARCHIVE_GROUP, 11, nullptr, nullptr), 0);
    ApplicationId again(text);
    unsigned long group = 0;
    EXPECT_EQ(again.getDataArchiveGroup(group, nullptr), 0);
    EXPECT_EQ(group, 11ul);
    EXPECT_EQ(again.getArchiveGroup(group, 4, 2, YK_DATA_ARCHIVE_GROUP, nullptr), 0);
    EXPECT_EQ(group, 11ul);

    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 2, 7, 58, made.instanceId, made.backupSetId, nullptr, false), 0);
    EXPECT_EQ(texts, std::list<std::string>{text});

    EXPECT_EQ(byText.removeApplicationId(nullptr), 0);
    ApplicationId gone(text);
    EXPECT_EQ(gone.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
}

// The three level names as the levels' own interfaces read them.
struct LevelNames {
    int status = 0;
    std::string instance, backupSet, subclient;
};

LevelNames levelNames(const AppIdInfo& node)
{
    LevelNames out;
    Instance instance(node.instanceId);
    BackupSet backupSet(node.backupSetId);
    Subclient subclient(node.subclientId);
    out.status = instance.getInstanceName(out.instance, nullptr) | backupSet.getBackupSetName(out.backupSet, nullptr) |
                 subclient.getSubclientName(out.subclient, nullptr);
    return out;
}

TEST_F(AppIdBackendTest, LevelsAreEntitiesAndNodesShareThem)
{
    ApplicationId first(3, 7, 58, "Inst", "Set'; DROP TABLE entity; --", "one");
    ASSERT_EQ(first.createApplicationId(nullptr), 0) << first.getErrorString();
    const AppIdInfo a = *first.getAppIdInfo();
    LevelNames names = levelNames(a);
    EXPECT_EQ(names.status, 0);
    EXPECT_EQ(names.instance, "Inst");
    EXPECT_EQ(names.backupSet, "Set'; DROP TABLE entity; --");
    EXPECT_EQ(names.subclient, "one");
    EXPECT_NE(a.instanceId, static_cast<unsigned long>(YK_DEFAULT_INSTANCE_ID));

    // A second subclient under the same instance and backup set (named
    // without regard to case) reuses both; another client gets its own.
    ApplicationId second(3, 7, 58, "INST", "set'; drop table entity; --", "two");
    ASSERT_EQ(second.createApplicationId(nullptr), 0) << second.getErrorString();
    const AppIdInfo b = *second.getAppIdInfo();
    EXPECT_EQ(b.instanceId, a.instanceId);
    EXPECT_EQ(b.backupSetId, a.backupSetId);
    EXPECT_NE(b.subclientId, a.subclientId);
    EXPECT_EQ(b.instanceName, "Inst");
    ApplicationId elsewhere(3, 8, 58, "Inst", "Set'; DROP TABLE entity; --", "one");
    ASSERT_EQ(elsewhere.createApplicationId(nullptr), 0);
    EXPECT_NE(elsewhere.getAppIdInfo()->instanceId, a.instanceId);

    // Creating a node that is stored already answers that node, and the
    // callback still gives the object its objects.
    ApplicationId again(3, 7, 58, "inst", "SET'; DROP TABLE ENTITY; --", "ONE");
    ASSERT_EQ(again.createApplicationId(nullptr), 0);
    EXPECT_EQ(again.getAppIdInfo()->appId, a.appId);
    ASSERT_NE(again.getSubclient(nullptr), nullptr);
    EXPECT_EQ(again.getSubclient(nullptr)->getSubclientId(), a.subclientId);

    // Resolution level by level: ids, names, or a mix.
    struct Case {
        const char* what;
        ApplicationId id;
        unsigned long appId;
    } cases[] = {
        {"ids", ApplicationId(3, 7, 58, a.instanceId, a.backupSetId, b.subclientId), b.appId},
        {"instance id", ApplicationId(3, 7, 58, a.instanceId, "set'; DROP TABLE entity; --", "Two"), b.appId},
        {"backup-set id", ApplicationId(3, 7, 58, a.instanceId, a.backupSetId, "one"), a.appId},
        {"names", ApplicationId(3, 7, 58, "inst", "SET'; DROP TABLE entity; --", "one"), a.appId},
    };
    for (Case& c : cases) {
        ASSERT_EQ(c.id.getApplicationId(nullptr), 0) << c.what << ": " << c.id.getErrorString();
        EXPECT_EQ(c.id.getAppIdInfo()->appId, c.appId) << c.what;
        EXPECT_EQ(c.id.getAppIdInfo()->subclientName, c.appId == a.appId ? "one" : "two") << c.what;
    }
    struct Missing {
        const char* what;
        ApplicationId id;
    } missing[] = {
        {"other client", ApplicationId(3, 9, 58, "Inst", "Set'; DROP TABLE entity; --", "one")},
        {"other agent type", ApplicationId(3, 7, 59, "Inst", "Set'; DROP TABLE entity; --", "one")},
        {"other Korvel", ApplicationId(4, 7, 58, "Inst", "Set'; DROP TABLE entity; --", "one")},
        {"other subclient", ApplicationId(3, 7, 58, a.instanceId, a.backupSetId, "three")},
        {"other backup set", ApplicationId(3, 7, 58, a.instanceId, a.backupSetId + 1000, "one")},
        {"wildcard name", ApplicationId(3, 7, 58, "%", "%", "%")},
    };
    for (Missing& m : missing) EXPECT_EQ(m.id.getApplicationId(nullptr), YK_APPID_NOT_FOUND) << m.what;

    // Removal takes the node's subclient with it; the shared levels stay.
    ASSERT_EQ(first.removeApplicationId(nullptr), 0) << first.getErrorString();
    Subclient gone(a.subclientId);
    std::string name;
    EXPECT_NE(gone.getSubclientName(name, nullptr), 0);
    names = levelNames(b);
    EXPECT_EQ(names.status, 0);
    EXPECT_EQ(names.backupSet, "Set'; DROP TABLE entity; --");
    ApplicationId stillThere(3, 7, 58, "Inst", "Set'; DROP TABLE entity; --", "two");
    EXPECT_EQ(stillThere.getApplicationId(nullptr), 0);
    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 3, 7, 58, a.instanceId, a.backupSetId, nullptr, false), 0);
    EXPECT_EQ(texts, std::list<std::string>{"3:" + std::to_string(b.appId)});
    EXPECT_EQ(first.removeApplicationId(nullptr), YK_APPID_NOT_FOUND);
}

TEST_F(AppIdBackendTest, CallbackFailureAndIncompleteNames)
{
    // An agent type without instances keeps the default instance: no
    // instance entity is made, and the callback starts at the backup set.
    struct Probe : ApplicationId {
        using ApplicationId::ApplicationId;
        unsigned long level = 0;
        int answer = 0;
        int postCreateCallBack(int number, std::string text, void* ctx, unsigned long lvl) override
        {
            level = lvl;
            int status = ApplicationId::postCreateCallBack(number, text, ctx, lvl);
            return answer ? answer : status;
        }
    };
    Probe fs(3, 7, 33, "ignored", "fsbs", "fssc");
    ASSERT_EQ(fs.createApplicationId(nullptr), 0) << fs.getErrorString();
    EXPECT_EQ(fs.level, 4ul);
    EXPECT_EQ(fs.getAppIdInfo()->instanceId, static_cast<unsigned long>(YK_DEFAULT_INSTANCE_ID));
    EXPECT_NE(fs.getSubclient(nullptr), nullptr);
    Probe more(3, 7, 33, 1ul, fs.getAppIdInfo()->backupSetId, "fssc2");
    ASSERT_EQ(more.createApplicationId(nullptr), 0);
    EXPECT_EQ(more.level, 5ul);

    // A refused callback: nothing the creation stored stays.
    Probe refused(3, 7, 58, "newinst", "newbs", "newsc");
    refused.answer = 0x4242;
    EXPECT_EQ(refused.createApplicationId(nullptr), 0x4242);
    EXPECT_EQ(refused.level, 3ul);
    const AppIdInfo r = *refused.getAppIdInfo();
    ApplicationId lookup(3, 7, 58, "newinst", "newbs", "newsc");
    EXPECT_EQ(lookup.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
    Instance instance(r.instanceId);
    std::string name;
    EXPECT_NE(instance.getInstanceName(name, nullptr), 0);
    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
    EXPECT_TRUE(texts.empty());

    ApplicationId incomplete(3, 7, 58, "", "bs", "sc");
    EXPECT_EQ(incomplete.createApplicationId(nullptr), YK_APPID_BAD_ARGS);
}

// The post-create step may resolve or create its own node again: it is
// handed the node at once (its own creation is what it would wait for).
TEST_F(AppIdBackendTest, APostCreateStepMeetsItsOwnNode)
{
    struct Reentrant : ApplicationId {
        using ApplicationId::ApplicationId;
        int resolved = -1, created = -1;
        unsigned long resolvedId = 0, createdId = 0;
        int postCreateCallBack(int, std::string, void*, unsigned long) override
        {
            ApplicationId self(3, 7, 58, "own", "bs", "sc");
            resolved = self.getApplicationId(nullptr);
            resolvedId = self.getAppIdInfo()->appId;
            ApplicationId again(3, 7, 58, "own", "bs", "sc");
            created = again.createApplicationId(nullptr);
            createdId = again.getAppIdInfo()->appId;
            return 0;
        }
    };
    Reentrant node(3, 7, 58, "own", "bs", "sc");
    ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    EXPECT_EQ(node.resolved, 0);
    EXPECT_EQ(node.created, 0);
    EXPECT_EQ(node.resolvedId, node.getAppIdInfo()->appId);
    EXPECT_EQ(node.createdId, node.getAppIdInfo()->appId);
}

// A database of an earlier version gains what pending nodes need on first
// open, and a creator's own step lists its node there as anywhere: nodes
// are created there as anywhere. A node marked pending by a creator of the version before
// creators were recorded (the mark alone) whose lock nobody holds is taken
// back by the next creation.
TEST_F(AppIdBackendTest, AnEarlierDatabaseTakesNewNodes)
{
    ApplicationId first(3, 7, 58, "inst", "bs", "first");
    ASSERT_EQ(first.createApplicationId(nullptr), 0) << first.getErrorString();

    struct Case {
        const char* home;
        const char* downgrade;
        bool firstStays;
    };
    const Case cases[] = {
        {"appmgr-appid-v7",
         "DROP VIEW app_node_standing; DROP TABLE app_node_creator; DROP TABLE app_node_pending; "
         "PRAGMA user_version=7",
         true},
        {"appmgr-appid-v8",
         "DROP VIEW app_node_standing; DROP TABLE app_node_creator; INSERT INTO app_node_pending (ekey, level, "
         "instance_key, instance_id, backup_set_key, backup_set_id, subclient_key, subclient_id) "
         "SELECT ekey, 0, 0, 0, 0, 0, 0, 0 FROM app_node; PRAGMA user_version=8",
         false},
        {"appmgr-appid-v9",
         "DROP VIEW app_node_standing; CREATE VIEW app_node_standing AS SELECT * FROM app_node n WHERE NOT EXISTS "
         "(SELECT 1 FROM app_node_pending p WHERE p.ekey=n.ekey); PRAGMA user_version=9",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        tb::TempHome earlier(c.home);
        tb::copyAsEarlier(home.db(), earlier, c.downgrade);

        // The creator's own step lists its node with the others.
        struct Listing : ApplicationId {
            using ApplicationId::ApplicationId;
            std::list<std::string> texts;
            int postCreateCallBack(int, std::string, void*, unsigned long) override
            {
                ClientApplicationList list;
                EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
                return 0;
            }
        };
        Listing second(3, 7, 58, "inst", "bs", "second");
        ASSERT_EQ(second.createApplicationId(nullptr), 0) << second.getErrorString();
        EXPECT_EQ(second.texts.size(), c.firstStays ? 2u : 1u) << "the step did not list its own node";
        ApplicationId stored(3, 7, 58, "inst", "bs", "first");
        EXPECT_EQ(stored.getApplicationId(nullptr), c.firstStays ? 0 : YK_APPID_NOT_FOUND) << stored.getErrorString();
        std::list<std::string> texts;
        ClientApplicationList list;
        EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
        EXPECT_EQ(texts.size(), c.firstStays ? 2u : 1u);
        ::setenv("YK_HOME", home.dir().c_str(), 1);
    }
}

// The database file keeps a view of standing nodes that any reader of the
// file can use: the view that shows a creator's step its own node depends
// on a function of the back end's connections and stays out of the file.
TEST_F(AppIdBackendTest, TheStoredViewOfStandingNodesReadsWithoutTheBackEnd)
{
    ApplicationId node(3, 7, 58, "inst", "bs", "plain");
    ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(home.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM app_node_standing", -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sqlite3_errmsg(db);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The back end compares names as C strings: "x\0one" and "x\0two" would be
// one node, and a lookup of client "c\0two" would answer client "c\0one".
// Such names are refused before they are sent, and nothing is stored.
TEST_F(AppIdBackendTest, NamesHoldingANulByteAreRefusedNotMerged)
{
    const std::string one("x\0one", 5), two("x\0two", 5);
    ApplicationId first(3, 7, 58, "inst", "bs", one);
    EXPECT_EQ(first.createApplicationId(nullptr), YK_INVALID_DATA);
    ApplicationId second(3, 7, 58, "inst", "bs", two);
    EXPECT_EQ(second.createApplicationId(nullptr), YK_INVALID_DATA);
    EXPECT_EQ(second.getAppIdInfo()->appId, 0ul);
    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
    EXPECT_TRUE(texts.empty());

    YKClient client(0UL);
    client.setName(std::string("c\0one", 5));
    EXPECT_EQ(client.create(nullptr), YK_INVALID_DATA);
    YKClient plain(0UL);
    plain.setName("c");
    ASSERT_EQ(plain.create(nullptr), 0) << plain.getErrorString();
    YKClient lookup(std::string("c\0two", 5), false, 0);
    EXPECT_EQ(lookup.lookup(nullptr), YK_INVALID_DATA);
    unsigned long id = 0;
    EXPECT_NE(lookup.getClientId(id, nullptr), 0);
    EXPECT_EQ(id, 0ul);
}

}  // namespace
