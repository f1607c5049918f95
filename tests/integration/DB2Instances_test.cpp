// The DB2, Documentum, smaller database and SAP instances over the reference
// back end loaded through the real dynamic-loading road: a DB2 storage
// policy set after the back end's association check, a Documentum list and
// settings of the other classes read back in a new object.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "BackendHome.h"

namespace {

// The id is above 2^32, so the round trips below also check that wide ids survive storage through
// the back end.
constexpr unsigned long kId = 0x100000093UL;

class DB2InstancesBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setup stops here if the dynamically loaded interface is missing, before any back end
        // call is made.
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string name = "db2-93", err;
        unsigned long flags = 0;
        // The record is seeded and then named "db2-93" through updateInstance; a non-zero return
        // fails setup and prints the back end's error text.
        tb::seedRecord(InstInterfaceType, kId);
        ASSERT_EQ(tb::iface<InstInterface>()->updateInstance(kId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    }
    // Members are built before SetUp runs, so the temporary home exists before the record is
    // seeded.
    tb::TempHome home{"appmgr-db2-instances"};
};

TEST_F(DB2InstancesBackendTest, PolicyPassesTheBackendsCheck)
{
    {
        // The writers live in an inner scope and are destroyed before a new object reads, so the
        // reads cannot come from a writer's in-memory state.
        UnixDB2Instance db2(kId);
        int warning = -1;
        ASSERT_EQ(db2.setDefaultCommandLineSP(17, nullptr, &warning), 0) << db2.getErrorString();
        // The warning keeps its -1 sentinel, so the setter reported no warning.
        EXPECT_EQ(warning, -1);
        ASSERT_EQ(db2.setDB2Version("11.5", nullptr), 0) << db2.getErrorString();
        EXPECT_FALSE(db2.getPreservePIT());
    }
    DB2Instance db2(kId);
    int policy = 0;
    EXPECT_EQ(db2.getDefaultCommandLineSP(policy, nullptr), 0);
    EXPECT_EQ(policy, 17);
    EXPECT_EQ(db2.getDefaultCommandLineSPLast(policy, nullptr), 0);
    // The "last" getter reads back 1, not the 17 just set.
    EXPECT_EQ(policy, 1);
    std::string text;
    EXPECT_EQ(db2.getDB2Version(text, nullptr), 0);
    EXPECT_EQ(text, "11.5");
}

TEST_F(DB2InstancesBackendTest, DocumentumListsRoundTrip)
{
    using Ids = std::vector<unsigned long>;
    using Texts = std::vector<std::string>;
    {
        DocumentumInstance doc(kId);
        // The second id needs more than 32 bits and the second path is empty, so both are checked
        // to survive the round trip.
        ASSERT_EQ(doc.setFTIList({7, 0x200000000UL}, {"idx one", "B+"}, {"/opt/fti", ""}, nullptr), 0)
            << doc.getErrorString();
        ASSERT_EQ(doc.setSAList({3}, {"sa"}, {"/sa path"}, nullptr), 0) << doc.getErrorString();
        // Two ids against one name are rejected with YK_INVALID_DATA, and the read further down
        // shows the earlier {3} list is kept.
        EXPECT_EQ(doc.setSAList({4, 5}, {"short"}, {"a", "b"}, nullptr), YK_INVALID_DATA);
        ASSERT_EQ(doc.setFTIEnabled(true, nullptr), 0) << doc.getErrorString();
        ASSERT_EQ(static_cast<DB2Instance&>(doc).setDomainName("CORP", nullptr), 0);
        ASSERT_EQ(doc.setUserId("user1", nullptr), 0);
    }
    DocumentumInstance doc(kId);
    Ids ids;
    Texts names, paths;
    EXPECT_EQ(doc.getFTIList(ids, names, paths, nullptr), 0) << doc.getErrorString();
    EXPECT_EQ(ids, (Ids{7, 0x200000000UL}));
    EXPECT_EQ(names, (Texts{"idx one", "B+"}));
    EXPECT_EQ(paths, (Texts{"/opt/fti", ""}));
    ids.clear();
    names.clear();
    paths.clear();
    EXPECT_EQ(doc.getSAList(ids, names, paths, nullptr), 0);
    EXPECT_EQ(ids, (Ids{3}));
    EXPECT_EQ(paths, (Texts{"/sa path"}));
    bool enabled = false;
    EXPECT_EQ(doc.isFTIEnabled(enabled, nullptr), 0);
    EXPECT_TRUE(enabled);
    std::string user;
    EXPECT_EQ(doc.getSQLUser(user, nullptr), 0);
    // The SQL user is built from the domain and the user id joined by a backslash: "CORP" + "\\" +
    // "user1".
    EXPECT_EQ(user, "CORP\\user1");
}

TEST_F(DB2InstancesBackendTest, OtherClassesRoundTrip)
{
    {
        VUZInstance vuz(kId);
        // 4000000000 is above INT_MAX, so this checks that the value is kept unsigned.
        ASSERT_EQ(vuz.setInstanceType(4000000000u, nullptr), 0) << vuz.getErrorString();
        PostgreSQLInstance pg(kId);
        ASSERT_EQ(pg.setPgDataDir("/pg", nullptr), 0) << pg.getErrorString();
        SybaseIQInstance iq(kId);
        // A negative value checks that the sign is kept.
        ASSERT_EQ(iq.setDbAutoDiscovery(-3, nullptr), 0) << iq.getErrorString();
        SAPforSAPDBInstance maxdb(kId);
        ASSERT_EQ(maxdb.setSAPExeFolder("/sap/exe", nullptr), 0) << maxdb.getErrorString();
    }
    unsigned int type = 0;
    EXPECT_EQ(VUZInstance(kId).getInstanceType(type, nullptr), 0);
    EXPECT_EQ(type, 4000000000u);
    std::string text;
    EXPECT_EQ(PostgreSQLInstance(kId).getPgDataDir(text, nullptr), 0);
    EXPECT_EQ(text, "/pg");
    int number = 0;
    EXPECT_EQ(SybaseIQInstance(kId).getDbAutoDiscovery(number, nullptr), 0);
    EXPECT_EQ(number, -3);
    // The folder is read through SAPInstance after being written by SAPforSAPDBInstance, so both
    // classes share the stored value.
    EXPECT_EQ(SAPInstance(kId).getSAPExeFolder(text, nullptr), 0);
    EXPECT_EQ(text, "/sap/exe");
    int replication = 0;
    // The replication type is never set in this test, yet it reads back 1.
    EXPECT_EQ(PostgreSQLInstance(kId).getReplicationType(replication, nullptr), 0);
    EXPECT_EQ(replication, 1);
}

}  // namespace
