// Ids the reference back end numbers, loaded through the real
// dynamic-loading road: an id whose record was removed is not given to a
// later record of its kind (a host that kept the id would reach the wrong
// record), also in a database made before the back end kept its id marks.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientGroup.h"
#include "AppMgr/ContentIndexEngine.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace {

using tb::iface;

class BackendIdsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-backend-ids"};
};

unsigned long createClient(const std::string& name)
{
    _AppClientInfo rec;
    rec.clientName = name;
    std::string err;
    EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

bool removeClient(unsigned long id)
{
    std::string err;
    return iface<ClientInterface>()->removeClient(id, err, nullptr) == 0;
}

// One kind of numbered id: create makes a record with a new id (0 when it
// failed), remove removes the record of that id.
struct NumberedKind {
    const char* what;
    std::function<unsigned long(int n)> create;
    std::function<bool(unsigned long id)> remove;
};

std::vector<NumberedKind> numberedKinds()
{
    // The instance and backup set ids of the nodes made for their subclients.
    auto levels = std::make_shared<std::pair<unsigned long, unsigned long>>();
    return {
        {"client", [](int n) { return createClient("client-" + std::to_string(n)); }, removeClient},
        {"client group",
         [](int n) {
             _AppClientGroupInfo rec{};
             rec.KorvelId = 7;
             rec.name = "group-" + std::to_string(n);
             std::string err;
             EXPECT_EQ(iface<ClientGroupInterface>()->createClientGroup(&rec, err, nullptr), 0) << err;
             return rec.clientGroupId;
         },
         [](unsigned long id) {
             std::string err;
             return iface<ClientGroupInterface>()->removeClientGroup(id, err, nullptr) == 0;
         }},
        {"Korvel",
         [](int n) {
             YKKorvel korvel(std::string("korvel-") + std::to_string(n));
             korvel.setKorvelName("korvel-" + std::to_string(n));
             EXPECT_EQ(korvel.create(nullptr), 0) << korvel.getErrorString();
             unsigned long id = 0;
             korvel.getKorvelId(id, nullptr);
             return id;
         },
         [](unsigned long id) {
             YKKorvel korvel(id);
             return korvel.remove(nullptr) == 0;
         }},
        {"application id",
         [](int n) {
             ApplicationId node(2, 7, 58, "inst", "bs", "sc-" + std::to_string(n));
             EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
             return node.getAppIdInfo()->appId;
         },
         [](unsigned long id) {
             ApplicationId node(2, id);
             return node.removeApplicationId(nullptr) == 0;
         }},
        {"subclient of a node",
         [levels](int n) {
             ApplicationId node(2, 8, 58, "inst", "bs", "sc-" + std::to_string(n));
             EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
             *levels = {node.getAppIdInfo()->instanceId, node.getAppIdInfo()->backupSetId};
             return node.getAppIdInfo()->subclientId;
         },
         [levels](unsigned long subclientId) {
             // The node's subclient goes with the node.
             ApplicationId node(2, 8, 58, levels->first, levels->second, subclientId);
             return node.removeApplicationId(nullptr) == 0;
         }},
        {"search engine cloud",
         [](int n) {
             ContentIndexEngine engine;
             std::string err;
             EXPECT_EQ(engine.addCloud("cloud-" + std::to_string(n), "", 0, 0, 0, err, nullptr), 0) << err;
             return engine.getCloudId();
         },
         [](unsigned long id) {
             ContentIndexEngine engine;
             std::string err;
             return engine.removeCloud(id, err, nullptr) == 0;
         }},
    };
}

// The newest record is removed and another made, again and again: each new
// record gets an id no record had before.
TEST_F(BackendIdsTest, TheIdOfARemovedRecordIsNotGivenToALaterOne)
{
    constexpr int kRounds = 20;
    for (const NumberedKind& kind : numberedKinds()) {
        SCOPED_TRACE(kind.what);
        unsigned long kept = kind.create(0);
        ASSERT_NE(kept, 0u);
        unsigned long highest = kept;
        int reused = 0;
        for (int n = 1; n <= kRounds; ++n) {
            unsigned long id = kind.create(n);
            ASSERT_NE(id, 0u);
            if (id <= highest) ++reused;
            highest = std::max(highest, id);
            ASSERT_TRUE(kind.remove(id)) << id;
        }
        EXPECT_EQ(reused, 0) << "of " << kRounds << " removed ids";
    }
}

// A database of the version before the id marks: its marks start from the
// ids it holds when it is first opened.
TEST_F(BackendIdsTest, ADatabaseOfTheEarlierVersionIsUpgradedOnFirstOpen)
{
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(createClient("old-" + std::to_string(n)), static_cast<unsigned long>(n));

    // The same database as the earlier version wrote it, in another home.
    tb::TempHome upgraded("appmgr-backend-ids-v3");
    tb::copyAsEarlier(home.db(), upgraded,
                      "DROP TRIGGER id_mark_on_insert; DROP TRIGGER id_mark_on_update; DROP TABLE id_mark; "
                      "PRAGMA user_version=3");

    // The back end now works in the copy: the newest client removed, the
    // next one does not get its id.
    ASSERT_TRUE(removeClient(3));
    EXPECT_EQ(createClient("new"), 4u);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(upgraded.db().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(tb::schemaVersion(db), tb::kLatestSchemaVersion);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT high FROM id_mark WHERE kind=4", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(stmt, 0), 4);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
