// Agent types of the SQL Server, file-replication, storage-resource,
// combined mail-agent and distributed-system agents over the reference back
// end, loaded through the real dynamic-loading road: their settings round-trip
// through the agent type's stored properties, and the storage-resource proxy
// query, which the domain server answers, is refused by name.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "AppMgr/DerivedAppTypes.h"
#include "BackendHome.h"

namespace {

class AgentTypesBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    }
    tb::TempHome home{"appmgr-agent-types2"};
};

TEST_F(AgentTypesBackendTest, SettingsRoundTripThroughTheStore)
{
    YKApplicationType record(9, 81);
    ASSERT_EQ(record.create(nullptr), 0) << record.getErrorString();

    ApplicationTypeMSSQL sql(9, 81);
    ASSERT_EQ(sql.setMSSQLUserPassword("p@ss'; --", nullptr), 0) << sql.getErrorString();
    ASSERT_EQ(sql.setCloudProxyServers(L"px\u00e9 px2", nullptr), 0) << sql.getErrorString();
    unsigned long auth = 7;
    ASSERT_EQ(sql.getMSSQLUseWindowsAuth(auth, nullptr), 0);
    EXPECT_EQ(auth, 0UL);

    ApplicationTypeMSSQL reader(9, 81);
    std::string password;
    std::wstring proxies;
    EXPECT_EQ(reader.getMSSQLUserPassword(password, nullptr), 0);
    EXPECT_EQ(password, "p@ss'; --");
    EXPECT_EQ(reader.getCloudProxyServers(proxies, nullptr), 0);
    EXPECT_EQ(proxies, L"px\u00e9 px2");
    auth = 7;
    EXPECT_EQ(reader.getMSSQLOverrideGlobalAuth(auth, nullptr), 0);
    EXPECT_EQ(auth, 0UL);

    ApplicationTypeFileReplication flr(9, 81);
    std::string guid = "{guid}";
    std::list<DataPairConflict> conflicts;
    ASSERT_EQ(flr.setLogFileLocation("/log", guid, conflicts, nullptr), 0) << flr.getErrorString();
    ASSERT_EQ(flr.setReplicationOptionFlags(4294967297UL, nullptr), 0);
    ApplicationTypeFileReplication flrReader(9, 81);
    std::string path;
    unsigned long flags = 0, throttle = 0;
    EXPECT_EQ(flrReader.getLogFileLocation(path, nullptr), 0);
    EXPECT_EQ(path, "/log");
    EXPECT_EQ(flrReader.getReplicationOptionFlags(flags, nullptr), 0);
    EXPECT_EQ(flags, 4294967297UL);
    EXPECT_EQ(flrReader.getDestLogVolThrottlePerCent(throttle, nullptr), 0);
    EXPECT_EQ(throttle, 25UL);

    ApplicationTypeExchangeSinglor ex(9, 81);
    ASSERT_EQ(ex.setServerList(std::list<std::string>{"mbx 1", "mbx2"}, nullptr), 0) << ex.getErrorString();
    ApplicationTypeExchangeSinglor exReader(9, 81);
    std::list<std::string> physical, dags;
    EXPECT_EQ(exReader.getServerList(physical, dags, nullptr), 0);
    EXPECT_EQ(physical, (std::list<std::string>{"mbx 1", "mbx2"}));
    EXPECT_TRUE(dags.empty());

    ApplicationTypeDistributedSystem ds(9, 81);
    ASSERT_EQ(ds.setDistributedSystemProperty("Zookeeper", "zk1:2181", nullptr), 0);
    std::string name = "ZOOKEEPER", value;
    ApplicationTypeDistributedSystem dsReader(9, 81);
    EXPECT_EQ(dsReader.getDistributedSystemProperty(name, value, nullptr), 0);
    EXPECT_EQ(value, "zk1:2181");
}

// No stored agent type names the client as its proxy: not a proxy agent.
TEST_F(AgentTypesBackendTest, ProxyQueryOfAClientNoAgentTypeNames)
{
    ApplicationTypeSRM srm(9, 58);
    bool proxy = true;
    unsigned long answer = 5;
    EXPECT_EQ(srm.isSRMproxyAgent(proxy, &answer, nullptr), 0) << srm.getErrorString();
    EXPECT_FALSE(proxy);
    EXPECT_EQ(answer, 0UL);
}

}  // namespace
