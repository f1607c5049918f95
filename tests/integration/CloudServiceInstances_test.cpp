// The cloud-app service instances over the reference back end, loaded
// through the real dynamic-loading road: settings of a few classes round
// trip through a fresh instance's properties, the base's secret key falls
// back to the hosting client found through the adapters while Azure's
// access key does not, and the Oracle Cloud Infrastructure credentials
// reach the virtual-server instance's properties, the password enciphered.
#include <string>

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

class CloudServiceBackendTest : public tb::AgentInstanceTest {
protected:
    CloudServiceBackendTest() : AgentInstanceTest("appmgr-cloudsvc", kCloudAppsAgent, "cloud", 700) {}
};

TEST_F(CloudServiceBackendTest, SettingsRoundTrip)
{
    const unsigned long id = newInstance(newClient("cloud-proxy"));
    // 0x100000000 needs more than 32 bits, so the round trip checks it is not truncated.
    ASSERT_EQ(AmazonDynamoDBInstance(id).setTemporaryReadThroughput(0x100000000UL, nullptr), 0);
    ASSERT_EQ(GoogleCloudSpannerInstance(id).setInstanceName(" spanner-a ", nullptr), 0);
    ASSERT_EQ(GitAppInstance(id).setStagingPathCredentialAssocId(42, nullptr), 0);

    unsigned long read = 0, write = 0;
    AmazonDynamoDBInstance db(id);
    EXPECT_EQ(db.getTemporaryReadThroughput(read, nullptr), 0);
    EXPECT_EQ(read, 0x100000000UL);
    EXPECT_EQ(db.getTemporaryWriteThroughput(write, nullptr), 0);
    // The write throughput was never set and reads 500.
    EXPECT_EQ(write, 500UL);

    std::string name;
    EXPECT_EQ(GoogleCloudSpannerInstance(id).getInstanceName(name, nullptr), 0);
    // The spaces around the name are kept.
    EXPECT_EQ(name, " spanner-a ");
    EXPECT_EQ(CloudAppsInstance(id).getInstanceName(name, nullptr), 0);
    // The base class's instance name is the record's name, "cloud" followed by the id, not the
    // Spanner setting.
    EXPECT_EQ(name, "cloud" + std::to_string(id));

    GitAppInstance git(id);
    int assoc = 0;
    EXPECT_EQ(git.getStagingPathCredentialAssocId(assoc, nullptr), 0);
    EXPECT_EQ(assoc, 42);
    // Removing id 42 makes a new object read 0 with a 0 answer.
    EXPECT_EQ(git.removeStagingPathCredentialAssocId(42, nullptr), 0) << git.getErrorString();
    EXPECT_EQ(GitAppInstance(id).getStagingPathCredentialAssocId(assoc, nullptr), 0);
    EXPECT_EQ(assoc, 0);
}

TEST_F(CloudServiceBackendTest, KeysAndTheHostingClient)
{
    const unsigned long client = newClient("azure-proxy");
    const unsigned long id = newInstance(client);
    ASSERT_EQ(ClientProperties(client).setAccessKey("client-access", nullptr), 0);
    ASSERT_EQ(ClientProperties(client).setSecretKey("client-secret", nullptr), 0);

    AzureInstance azure(id);
    std::string value = "before";
    // The Azure access key does not fall back to the client's: it reads empty with a 0 answer.
    EXPECT_EQ(azure.getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "");
    // The secret key, unlike the access key, falls back to the hosting client's value.
    EXPECT_EQ(azure.getSecretKey(value, nullptr), 0) << azure.getErrorString();
    EXPECT_EQ(value, "client-secret");
    ASSERT_EQ(azure.setAccessKey("storage-key", nullptr), 0);
    EXPECT_EQ(AzureInstance(id).getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "storage-key");
    // The base class still reads the client's access key after Azure's own key was stored, so the
    // two classes read different sources.
    EXPECT_EQ(CloudAppsInstance(id).getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "client-access");
}

TEST_F(CloudServiceBackendTest, OciCredentialsReachTheVirtualServerInstance)
{
    const unsigned long id = newInstance(newClient("oci-proxy"));
    const std::string secret = "0c1-key-pass";
    OracleCloudInfraInstance oci(id);
    ASSERT_EQ(oci.setOracleCloudInfrastructureTenancyId("ocid1.tenancy.oc1", nullptr), 0);
    ASSERT_EQ(oci.setOracleCloudInfrastructurePrivateKeyPassword(secret, nullptr), 0);

    InstanceTypeVirtualServer vs(id);
    std::string tenancy, sealed, clear;
    // Settings written through the Oracle class are read back through the virtual-server class on
    // the same id.
    EXPECT_EQ(vs.getOracleCloudInfrastructureTenancyId(tenancy, nullptr), 0);
    EXPECT_EQ(tenancy, "ocid1.tenancy.oc1");
    EXPECT_EQ(OracleCloudInfraInstance(id).getOracleCloudInfrastructurePrivateKeyPassword(sealed, nullptr), 0);
    // The stored password is non-empty and differs from the secret that was written.
    EXPECT_FALSE(sealed.empty());
    EXPECT_NE(sealed, secret);
    // With its last argument true, getProp returns the password in clear, equal to the secret
    // written.
    EXPECT_EQ(vs.getProp("Oracle Cloud Infrastructure Private Key Password", clear, nullptr, true), 0);
    EXPECT_EQ(clear, secret);
}

}  // namespace
