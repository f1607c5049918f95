// The client and agent type an instance belongs to, over the reference back
// end loaded through the real dynamic-loading road, for an instance that a
// node creation made (it has no parent link, only the nodes that stand on
// it): the name resolver answers them, and the instance classes' client
// fallbacks read the client's values through it.
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedInstances.h"
#include "AppMgr/MsSqlInstances.h"
#include "AppMgr/NameResolvers.h"
#include "AgentInstances.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kVirtualServerAgent = 106;
constexpr unsigned long kMsSqlAgent = 81;

class InstanceOwnerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    // The instance of a new node of the client's agent type.
    static unsigned long nodeInstance(unsigned long clientId, unsigned long agentType, const std::string& instance)
    {
        ApplicationId node(kKorvel, clientId, agentType, instance, "defaultBackupSet", "default");
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        return node.getAppIdInfo()->instanceId;
    }

    tb::TempHome home{"appmgr-instance-owner"};
};

TEST_F(InstanceOwnerTest, ResolverAnswersTheClientOfTheNodes)
{
    tb::newClient("first");  // the node's client is not the first one numbered
    const unsigned long client = tb::newClient("second");
    const unsigned long instance = nodeInstance(client, kVirtualServerAgent, "vcenter");
    ASSERT_NE(instance, 0u);

    ClientFromInstanceId owner;
    unsigned long clientId = 0, appTypeId = 0;
    ASSERT_EQ(owner.getClientId(instance, clientId, nullptr), 0) << owner.getErrorString();
    EXPECT_EQ(clientId, client);
    ASSERT_EQ(owner.getAppType(instance, appTypeId, nullptr), 0) << owner.getErrorString();
    EXPECT_EQ(appTypeId, kVirtualServerAgent);

    // An id no instance holds still belongs to no agent.
    EXPECT_EQ(ClientFromInstanceId().getClientId(instance + 1000, clientId, nullptr), YK_INSTANCE_NOT_FOUND);
}

TEST_F(InstanceOwnerTest, ClientFallbacksReadTheNodesClient)
{
    const unsigned long client = tb::newClient("hyperv");
    ASSERT_EQ(ClientProperties(client).setCloudUserId("user-of-client", nullptr), 0);
    ASSERT_EQ(ClientProperties(client).setProxyServers("proxy-a,proxy-b", nullptr), 0);

    InstanceTypeVirtualServer vs(nodeInstance(client, kVirtualServerAgent, "vcenter"));
    std::string user;
    EXPECT_EQ(vs.getVirtualServerUser(user, nullptr), 0) << vs.getErrorString();
    EXPECT_EQ(user, "user-of-client");

    MsSqlInstance sql(nodeInstance(client, kMsSqlAgent, "SQLEXPRESS"));
    std::wstring servers;
    EXPECT_EQ(sql.getCloudProxyServersFromPLXLevel(servers, nullptr), 0) << sql.getErrorString();
    EXPECT_EQ(servers, L"proxy-a,proxy-b");
}

}  // namespace
