// The cloud-app instances over the reference back end, loaded through the
// real dynamic-loading road: a fresh instance reads every class's defaults,
// settings of several classes round trip through the instance's properties,
// the instance type gives its names, the region text reads as a list, and
// the Azure password falls back to the hosting client's, found through the
// adapters, in its stored form.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedInstances.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AgentInstances.h"
#include "BackendHome.h"

namespace {

// The agent number handed to the fixture for every instance made in this file.
constexpr unsigned long kCloudAppsAgent = 134;

class CloudAppsBackendTest : public tb::AgentInstanceTest {
protected:
    CloudAppsBackendTest() : AgentInstanceTest("appmgr-cloudapps", kCloudAppsAgent, "cloud", 500) {}
};

TEST_F(CloudAppsBackendTest, FreshInstanceDefaultsAndRoundTrips)
{
    // One new client and one new instance on it; every accessor below works on the same instance
    // id.
    const unsigned long id = newInstance(newClient("cloud-proxy"));

    // `users` starts at 7, so reading 0 shows the getter wrote the default.
    int files = 0, users = 7;
    EXPECT_EQ(SalesforceInstance(id).getFilesPerBackup(files, nullptr), 0);
    EXPECT_EQ(files, 50);
    EXPECT_EQ(SalesforceInstance(id).getNumberOfUsers(users, nullptr), 0);
    EXPECT_EQ(users, 0);
    App::MSCloudRegion region = App::MSCloudRegion(0);
    EXPECT_EQ(OneDriveInstance(id).getMSCloudRegion(region, nullptr), 0);
    // Region 1 is what a fresh instance reads before any write.
    EXPECT_EQ(static_cast<int>(region), 1);
    int credential = -5;
    EXPECT_EQ(CloudAppsInstance(id).getCredentialId(credential, nullptr), YK_PROP_NOT_FOUND);
    // The credential id is not found and the output keeps its preset -5.
    EXPECT_EQ(credential, -5);
    std::string name = "before";
    EXPECT_EQ(CloudAppsInstance(id).getInstanceTypeDisplayName(name, nullptr), 0);
    EXPECT_EQ(name, "");

    // Different instance classes write to the same id, and the reads below go through other
    // classes, for example the region set through V2CloudAppsInstance and read through
    // OneDriveInstance.
    ASSERT_EQ(SalesforceInstance(id).setFilesPerBackup(12, nullptr), 0);
    // The secret holds XML-special characters, and they must read back unchanged.
    ASSERT_EQ(SalesforceInstance(id).setConsumerSecret("s3cr<et>&", nullptr), 0);
    // A value above 32 bits, to check it is not truncated.
    ASSERT_EQ(RDSInstance(id).setVSAInstanceId(0x500000001UL, nullptr), 0);
    ASSERT_EQ(V2CloudAppsInstance(id).setMSCloudRegion(App::MSCloudRegion(4), nullptr), 0);
    ASSERT_EQ(GoogleInstance(id).setProvider(25, nullptr), 0);
    // Leading and trailing spaces and an empty item; the read below expects two trimmed items,
    // with the empty one dropped.
    ASSERT_EQ(CloudAppsInstance(id).setRegionEndPoints(" us-east-1,,eu-west-2 ", nullptr), 0);

    SalesforceInstance sf(id);
    std::string secret;
    EXPECT_EQ(sf.getFilesPerBackup(files, nullptr), 0);
    EXPECT_EQ(files, 12);
    EXPECT_EQ(sf.getConsumerSecret(secret, nullptr), 0);
    EXPECT_EQ(secret, "s3cr<et>&");
    unsigned long vsa = 0;
    EXPECT_EQ(RDSInstance(id).getVSAInstanceId(vsa, nullptr), 0);
    EXPECT_EQ(vsa, 0x500000001UL);
    EXPECT_EQ(OneDriveInstance(id).getMSCloudRegion(region, nullptr), 0);
    EXPECT_EQ(static_cast<int>(region), 4);

    CloudAppsInstance base(id);
    EXPECT_EQ(base.getInstanceTypeName(name, nullptr), 0);
    EXPECT_EQ(name, "Cloud");
    EXPECT_EQ(base.getInstanceTypeDisplayName(name, nullptr), 0);
    // The test expects this display name after setProvider(25); before that write the display name
    // read empty.
    EXPECT_EQ(name, "Alibaba Cloud OSS");
    std::vector<std::string> regions;
    EXPECT_EQ(base.getRegionEndPoints(regions, nullptr), 0);
    EXPECT_EQ(regions, (std::vector<std::string>{"us-east-1", "eu-west-2"}));
}

TEST_F(CloudAppsBackendTest, AzurePasswordFallsBackToTheHostingClient)
{
    const unsigned long client = newClient("azure-proxy");
    const unsigned long id = newInstance(client);
    ASSERT_EQ(ClientProperties(client).setCloudUserPassword("client-pass", nullptr), 0);
    std::string sealed;
    // The `true` argument asks for the stored form, which the fallback result is compared against.
    ASSERT_EQ(ClientProperties(client).getCloudUserPassword(sealed, true, nullptr), 0);

    CloudAppsInstance inst(id);
    std::string password;
    EXPECT_EQ(inst.getAzurePassword(password, nullptr), 0) << inst.getErrorString();
    // With no Azure password of its own, the instance answers with the hosting client's password
    // in its stored form.
    EXPECT_EQ(password, sealed);
    // Once the instance has its own password, a new object reads that one instead of the client's.
    ASSERT_EQ(inst.setAzurePassword("own-pass", nullptr), 0);
    EXPECT_EQ(CloudAppsInstance(id).getAzurePassword(password, nullptr), 0);
    EXPECT_EQ(password, "own-pass");
}

}  // namespace
