// Database, discovery and document-repository subclients over the reference
// back end, loaded through the real dynamic-loading road: an SQL Server
// setting, a discovery id list and the full-text index list come back from
// fresh objects, and the staging directory is the backpack's property too.
#include <limits>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedBackpacks.h"
#include "AppMgr/DerivedSubclients.h"
#include "AgentInstances.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kId = 73;

class DatabaseSubclientsBackendTest : public tb::SubclientRecordTest {
protected:
    DatabaseSubclientsBackendTest() : SubclientRecordTest("appmgr-dbsubclients", kId, "database") {}
};

TEST_F(DatabaseSubclientsBackendTest, SqlServerSettingsReadBackInANewObject)
{
    {
        MsSqlSubclient sql(kId);
        // -1 checks that a negative size is stored and read back as written.
        ASSERT_EQ(sql.setSizeToCommit(-1, nullptr), 0) << sql.getErrorString();
        // Unsigned long's maximum checks that the full width round-trips.
        ASSERT_EQ(sql.setBkpCOnversion(std::numeric_limits<unsigned long>::max(), nullptr), 0);
        MsSqlBackpack backpack(kId);
        ASSERT_EQ(backpack.setBackupStagingDirectory("D:\\stage", nullptr), 0) << backpack.getErrorString();
    }
    MsSqlSubclient sql(kId);
    int size = 0, count = 0;
    unsigned long conversion = 0;
    std::string staging;
    EXPECT_EQ(sql.getSizeToCommit(size, nullptr), 0);
    EXPECT_EQ(sql.getDbCountToCommit(count, nullptr), 0);
    EXPECT_EQ(sql.getBkpCOnversion(conversion, nullptr), 0);
    EXPECT_EQ(sql.getBackupStagingDirectory(staging, nullptr), 0);
    EXPECT_EQ(size, -1);
    // The count is never written here, so 10 is what a read gives when nothing is stored.
    EXPECT_EQ(count, 10) << "absent: the default";
    EXPECT_EQ(conversion, std::numeric_limits<unsigned long>::max());
    EXPECT_EQ(staging, "D:\\stage");
}

TEST_F(DatabaseSubclientsBackendTest, DiscoveryListsReadBackInANewObject)
{
    const std::list<unsigned long> types{104, 125, std::numeric_limits<unsigned long>::max()};
    {
        VUZSubclient vuz(kId);
        ASSERT_EQ(vuz.setAppTypesForDiscover(types, nullptr), 0) << vuz.getErrorString();
        // Writing an empty list of groups is accepted.
        ASSERT_EQ(vuz.setAppgroupsForDiscover({}, nullptr), 0);
    }
    VUZSubclient vuz(kId);
    // Both lists start as {9}: the reads append, so types become 9 followed by what was stored,
    // and the empty stored groups leave {9} unchanged.
    std::list<unsigned long> readTypes{9}, groups{9};
    EXPECT_EQ(vuz.getAppTypesForDiscover(readTypes, nullptr), 0);
    EXPECT_EQ(vuz.getAppgroupsForDiscover(groups, nullptr), 0);
    EXPECT_EQ(readTypes, (std::list<unsigned long>{9, 104, 125, std::numeric_limits<unsigned long>::max()}));
    EXPECT_EQ(groups, std::list<unsigned long>{9});
}

TEST_F(DatabaseSubclientsBackendTest, FullTextIndexListReadsBackInANewObject)
{
    {
        DocumentumSubclient repo(kId);
        // Entry 6 has an empty name and is dropped on read, though its path is not empty; the
        // empty path of entry 7 is kept.
        ASSERT_EQ(repo.setFTIList({5, 6, 7}, {"Idx A", "", "`odd+name"}, {"/x y", "/skipped", ""}, nullptr), 0)
            << repo.getErrorString();
        ASSERT_EQ(repo.setSAList({8}, {"filestore_01"}, {"C:\\sa"}, nullptr), 0);
        // Two ids with one name is refused with YK_INVALID_DATA, and the stored list stays the
        // single entry from the write above.
        EXPECT_EQ(repo.setSAList({1, 2}, {"one"}, {"a", "b"}, nullptr), YK_INVALID_DATA);
    }
    DocumentumSubclient repo(kId);
    std::list<unsigned long> ids;
    std::list<std::string> names, paths;
    EXPECT_EQ(repo.getFTIList(ids, names, paths, nullptr), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{5, 7}));
    EXPECT_EQ(names, (std::list<std::string>{"Idx A", "`odd+name"}));
    EXPECT_EQ(paths, (std::list<std::string>{"/x y", ""}));
    ids.clear();
    names.clear();
    paths.clear();
    EXPECT_EQ(repo.getSAList(ids, names, paths, nullptr), 0);
    EXPECT_EQ(ids, std::list<unsigned long>{8});
    EXPECT_EQ(names, std::list<std::string>{"filestore_01"});
    EXPECT_EQ(paths, std::list<std::string>{"C:\\sa"});
}

}  // namespace
