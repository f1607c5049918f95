// The reference back end's lookups of an entity by its name below one
// owner, as SQLite counts their work (StatementWork.h): a name is unique
// below its owner only, so other owners may hold entities of that name by
// the thousand; the lookup seeks the owner and the name, and its work does
// not grow with them.
#include <sqlite3.h>

#include <string>

#include <gtest/gtest.h>

#include "AppMgr/SnapRecords.h"
#include "BackendHome.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;

class OwnerNameWorkTest : public StatementWorkTest {
protected:
    static std::unique_ptr<AdaptersInterface> adapters() { return tb::iface<AdaptersInterface>(); }

    // Stores `count` workflows named `name`, each on a snapshot volume of its
    // own from `firstVolume` on, the way an earlier writer left them.
    void storeWorkFlows(int count, unsigned long firstVolume, const std::string& name)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
        const std::string sql = "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<" +
                                std::to_string(count) + ") INSERT INTO entity (kind, id1, id2, scope, name) SELECT 7201, " +
                                std::to_string(firstVolume) + "+n, 0, " + std::to_string(firstVolume) + "+n, '" + name +
                                "' FROM k";
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }

    tb::TempHome home{"appmgr-ownername"};
};

// A workflow "daily" of snapshot volume 7 beside 20 of that name on other
// volumes; the larger store holds 2 000 more. Looking it up by volume and
// name, and refusing a second one of that name on the volume, cost the
// same in both.
TEST_F(OwnerNameWorkTest, AWorkflowIsSoughtByItsVolumeAndNameNotAmongThoseOfOtherVolumes)
{
    std::string err;
    _SnapshotVolWorkFlowInfo made(0, 7, "daily");
    ASSERT_EQ(adapters()->createSnapshotVolWorkFlow(&made, err, nullptr), 0) << err;
    ASSERT_NE(made.workFlowId, 0u);
    storeWorkFlows(20, 100000, "daily");
    const WorkRead reads[] = {
        {"lookupSnapshotVolWorkFlow by volume and name",
         [&] {
             _SnapshotVolWorkFlowInfo found(0, 7, "DAILY");
             EXPECT_EQ(adapters()->lookupSnapshotVolWorkFlow(&found, err, nullptr), 0) << err;
             EXPECT_EQ(found.workFlowId, made.workFlowId);
         }},
        {"createSnapshotVolWorkFlow of a name the volume holds",
         [&] {
             _SnapshotVolWorkFlowInfo again(0, 7, "daily");
             EXPECT_NE(adapters()->createSnapshotVolWorkFlow(&again, err, nullptr), 0);
         }},
    };
    checkReads(reads, [&] { storeWorkFlows(2000, 200000, "daily"); });
}

}  // namespace
