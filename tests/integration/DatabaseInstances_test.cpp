// The database instance classes over the reference back end loaded through
// the real dynamic-loading road: a setting of each class and the Sybase
// backup-server list read back in a new object.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "BackendHome.h"

namespace {

// The instance id every object in this file is built on; SetUp gives it a record so each class has
// a stored instance to write to and read from.
constexpr unsigned long kId = 91;

class DatabaseInstancesBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The back end is reached through the library interface function, so without it nothing
        // below can run and the test stops here.
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string name = "db91", err;
        unsigned long flags = 0;
        // Seeds the instance record for kId, then stores its name through the instance interface;
        // a nonzero return fails the test with the interface's error text.
        tb::seedRecord(InstInterfaceType, kId);
        ASSERT_EQ(tb::iface<InstInterface>()->updateInstance(kId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    }
    // Constructed with the fixture, before SetUp runs, so the record seeded there goes into this
    // test's own home.
    tb::TempHome home{"appmgr-database-instances"};
};

// One text, number or flag setting of every class, written by one object and
// read by another; the availability group writes through its own operation.
TEST_F(DatabaseInstancesBackendTest, EveryClassRoundTrips)
{
    {
        // The writers live in this block and are destroyed before the readers are built, so each
        // value below is read back from the store by a new object.
        SybaseInstance sybase(kId);
        ASSERT_EQ(sybase.setSortOrder("nocase", nullptr), 0) << sybase.getErrorString();
        ASSERT_EQ(sybase.setSybaseBlockSize(65536ul, nullptr), 0) << sybase.getErrorString();
        InformixInstance informix(kId);
        // A negative count checks that the signed setting keeps its sign.
        ASSERT_EQ(informix.setMaxBarStreams(-2, nullptr), 0) << informix.getErrorString();
        MySqlInstance mysql(kId);
        // 3000000000 is above the signed 32-bit maximum of 2147483647, so a value cut to 32 bits
        // would not read back unchanged.
        ASSERT_EQ(mysql.setMysqlProxyServerInstance(3000000000ul, nullptr), 0) << mysql.getErrorString();
        ASSERT_EQ(mysql.setMySqlBinLog(true, nullptr), 0) << mysql.getErrorString();
        SAPHANAInstance hana(kId);
        ASSERT_EQ(hana.setHanaScaleOut(true, nullptr), 0) << hana.getErrorString();
        MsSqlInstance sql(kId);
        ASSERT_EQ(sql.setInstanceStatus("5", nullptr), 0) << sql.getErrorString();
        MSSQLAGInstance group(kId);
        ASSERT_EQ(group.setSnapEngine(8, nullptr), 0) << group.getErrorString();
    }
    SybaseInstance sybase(kId);
    std::string text;
    unsigned long number = 0;
    EXPECT_EQ(sybase.getSortOrder(text, nullptr), 0);
    EXPECT_EQ(text, "nocase");
    EXPECT_EQ(sybase.getSybaseBlockSize(number, nullptr), 0);
    EXPECT_EQ(number, 65536u);
    InformixInstance informix(kId);
    int streams = 0;
    EXPECT_EQ(informix.getMaxBarStreams(streams, nullptr), 0);
    EXPECT_EQ(streams, -2);
    MySqlInstance mysql(kId);
    EXPECT_EQ(mysql.getMysqlProxyServerInstance(number, nullptr), 0);
    EXPECT_EQ(number, 3000000000ul);
    bool flag = false;
    EXPECT_EQ(mysql.getMySqlBinLog(flag, nullptr), 0);
    EXPECT_TRUE(flag);
    SAPHANAInstance hana(kId);
    flag = false;
    EXPECT_EQ(hana.isHanaScaleOut(flag, nullptr), 0);
    EXPECT_TRUE(flag);
    // Never written, so "commoncrypto" is the value a read gives when nothing is stored.
    EXPECT_EQ(hana.getSSLProvider(text, nullptr), 0);
    EXPECT_EQ(text, "commoncrypto");
    OracleInstance oracle(kId);
    EXPECT_EQ(oracle.getDatabaseName(text, nullptr), 0);
    EXPECT_EQ(text, "");
    MsSqlInstance sql(kId);
    EXPECT_EQ(sql.getInstanceStatus(text, nullptr), 0);
    EXPECT_EQ(text, "5");
    EXPECT_EQ(sql.getSnapEngine(number, nullptr), 0);
    EXPECT_EQ(number, 8u);
}

TEST_F(DatabaseInstancesBackendTest, BackupServerListRoundTrips)
{
    {
        SybaseInstance sybase(kId);
        // The second entry has first number 0, and the reads below expect it dropped: only 7 and 8
        // come back, while spaces, '+', '`' and an empty text are kept.
        ASSERT_EQ(sybase.setBackupServerList({7, 0, 8}, {2, 9, 3}, {"SYB BS", "x", ""}, {4096, 9, 1},
                                             {"host a", "x", "+"}, {"a+b", "x", "`c"}, nullptr),
                  0)
            << sybase.getErrorString();
    }
    SybaseInstance sybase(kId);
    std::list<unsigned long> n1, n2, n4;
    std::list<std::string> t3, t5, t6;
    ASSERT_EQ(sybase.getBackupServerList(n1, n2, t3, n4, t5, t6, nullptr), 0) << sybase.getErrorString();
    EXPECT_EQ(n1, (std::list<unsigned long>{7, 8}));
    EXPECT_EQ(n2, (std::list<unsigned long>{2, 3}));
    EXPECT_EQ(t3, (std::list<std::string>{"SYB BS", ""}));
    EXPECT_EQ(n4, (std::list<unsigned long>{4096, 1}));
    EXPECT_EQ(t5, (std::list<std::string>{"host a", "+"}));
    EXPECT_EQ(t6, (std::list<std::string>{"a+b", "`c"}));

    // A new list replaces the stored one.
    ASSERT_EQ(sybase.setBackupServerList({5}, {5}, {"e"}, {5}, {"f"}, {"g"}, nullptr), 0) << sybase.getErrorString();
    SybaseInstance fresh(kId);
    // The lists are emptied so the check does not depend on whether the getter appends to or
    // replaces what it is handed.
    n1.clear();
    n2.clear();
    n4.clear();
    t3.clear();
    t5.clear();
    t6.clear();
    ASSERT_EQ(fresh.getBackupServerList(n1, n2, t3, n4, t5, t6, nullptr), 0) << fresh.getErrorString();
    // One entry, not three or four, shows the second write replaced the stored list.
    EXPECT_EQ(n1, std::list<unsigned long>{5});
    EXPECT_EQ(t6, std::list<std::string>{"g"});
}

}  // namespace
