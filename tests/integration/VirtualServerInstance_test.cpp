// The virtual-server instance over the reference back end, loaded through
// the real dynamic-loading road: a plain and an enciphered setting round
// trip through the instance's properties, a client fallback finds the
// owning client through the adapters and reads its properties, the
// client-group flag falls back to the global parameter, and the aiming at a
// virtual machine's parent, which the back end does not serve, answers false.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedInstances.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/ykGlobalParam.h"
#include "AgentInstances.h"
#include "BackendHome.h"
#include "EvDebug.h"

namespace {

constexpr unsigned long kVirtualServerAgent = 106;

std::string debugLog()
{
    std::ifstream in(EvGetDefaultDebugFileInstance()->getFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VirtualServerBackendTest : public tb::AgentInstanceTest {
protected:
    VirtualServerBackendTest() : AgentInstanceTest("appmgr-vsinst", kVirtualServerAgent, "vs", 400) {}
};

TEST_F(VirtualServerBackendTest, PlainAndEncipheredSettingsRoundTrip)
{
    const unsigned long id = newInstance(newClient("hyperv-host"));
    const std::string secret = "vC10ud-s3cret";
    ASSERT_EQ(InstanceTypeVirtualServer(id).setVirtualServerHost("vcenter.example", nullptr), 0);
    ASSERT_EQ(InstanceTypeVirtualServer(id).setVirtualServerVCloudPassword(secret, nullptr), 0);

    InstanceTypeVirtualServer vs(id);
    std::string host, clear, sealed;
    EXPECT_EQ(vs.getVirtualServerHost(host, nullptr), 0);
    EXPECT_EQ(host, "vcenter.example");
    EXPECT_EQ(vs.getVirtualServerVCloudPassword(clear, nullptr, false), 0);
    EXPECT_EQ(clear, secret);
    EXPECT_EQ(vs.getVirtualServerVCloudPassword(sealed, nullptr, true), 0);
    EXPECT_NE(sealed, secret);
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(debugLog().find(secret), std::string::npos);
}

TEST_F(VirtualServerBackendTest, ClientFallbackAndClientGroupFlag)
{
    const unsigned long client = newClient("azure-host");
    const unsigned long id = newInstance(client);
    ASSERT_EQ(ClientProperties(client).setAzureTenantId("tenant-from-client", nullptr), 0);

    InstanceTypeVirtualServer vs(id);
    std::string tenant;
    EXPECT_EQ(vs.getAzureTenantId(tenant, nullptr), 0) << vs.getErrorString();
    EXPECT_EQ(tenant, "tenant-from-client");
    ASSERT_EQ(vs.setAzureTenantId("own-tenant", nullptr), 0);
    EXPECT_EQ(InstanceTypeVirtualServer(id).getAzureTenantId(tenant, nullptr), 0);
    EXPECT_EQ(tenant, "own-tenant");

    bool create = false;
    EXPECT_EQ(InstanceTypeVirtualServer(id).isCreateClientGroupSet(create, nullptr), 0);
    EXPECT_TRUE(create);
    ASSERT_EQ(YKGlobalParam().setCreateClientGroupforVSClients(false, nullptr), 0);
    EXPECT_EQ(InstanceTypeVirtualServer(id).isCreateClientGroupSet(create, nullptr), 0);
    EXPECT_FALSE(create);
    ASSERT_EQ(InstanceTypeVirtualServer(id).setCreateClientGroupFlag(true, nullptr), 0);
    EXPECT_EQ(InstanceTypeVirtualServer(id).isCreateClientGroupSet(create, nullptr), 0);
    EXPECT_TRUE(create);
}

// The job-manager and Ruvadare requests of the parent lookup are not served:
// a discovered virtual machine's instance answers false after the log line.
TEST_F(VirtualServerBackendTest, DiscoveredVmWithoutParentLookup)
{
    const unsigned long plain = newInstance(newClient("esx-host"));
    const unsigned long vm = newInstance(newClient("vm-guest"));
    std::string one = "1";
    ASSERT_EQ(Instance(vm).setGenericString("Discovered VM Instance", one, false, nullptr), 0);
    // The machine's backup set 12 with its subclient 41: the lookup gets as
    // far as the job data links of the subclient.
    std::string err, setName = "vmSet", scName = "default";
    unsigned long flags = 8;
    tb::seedRecord(BSInterfaceType, 12);
    tb::seedRecord(SCInterfaceType, 41);
    ASSERT_EQ(tb::iface<BSInterface>()->updateBackupSet(12, setName, flags, 1, 0, 0, 0, "", err, nullptr), 0) << err;
    ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(41, scName, flags, 1, 0, 0, err, nullptr), 0) << err;
    tb::linkTo(home.db(), BSInterfaceType, 12, InstInterfaceType, vm, 0);
    tb::linkTo(home.db(), SCInterfaceType, 41, BSInterfaceType, 12, 0);

    InstanceTypeVirtualServer object(1);
    EXPECT_TRUE(CreateInstanceTypeVirtualServerObject(plain, 12, object));
    EXPECT_EQ(object.getInstanceId(), plain);
    EXPECT_FALSE(CreateInstanceTypeVirtualServerObject(vm, 12, object));
    EXPECT_EQ(object.getInstanceId(), vm);
    const std::string log = debugLog();
    EXPECT_NE(log.find("is not served by this back end] returned from App_ExecuteSP::executeStoredProcedure."),
              std::string::npos);
    EXPECT_NE(log.find("Failed to get Parent instance from Child BackupSet[12]"), std::string::npos);
}

}  // namespace
