// Cloud-app and virtual-machine subclient settings over the reference back
// end, loaded through the real dynamic-loading road: a cloud flag, a
// repository record and a virtual-machine password written through one
// object come back from fresh ones.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedSubclients.h"
#include "AgentInstances.h"
#include "BackendHome.h"
#include "YKPassword.h"

namespace {

// Every object in this test opens this one subclient id, which is wider than 32 bits.
constexpr unsigned long kId = 0x300000073UL;

class CloudVmSubclientsBackendTest : public tb::SubclientRecordTest {
protected:
    // The fixture is handed the home name, the subclient id and the subclient's name.
    CloudVmSubclientsBackendTest() : SubclientRecordTest("appmgr-cloudvm", kId, "cloud and vm") {}
};

TEST_F(CloudVmSubclientsBackendTest, CloudFlagRecordAndVmPasswordReadBackInNewObjects)
{
    const std::string secret = "vm pass phrase";
    // The buffer starts zero-filled, so reading it as a C string below stops after whatever
    // encrypt wrote, as long as that is shorter than 1024 bytes; size passes the capacity in.
    std::vector<char> buffer(1024, '\0');
    unsigned long size = buffer.size();
    YKPassword cipher;
    // Unlike the setters below, encrypt signals success with a nonzero result.
    ASSERT_NE(cipher.encrypt(secret.c_str(), buffer.data(), &size), 0);
    const std::string sealed = buffer.data();
    {
        // The writers live only inside this block, so every read that follows comes from a fresh
        // object rather than from a writer's state.
        SalesforceSubclient salesforce(kId);
        ASSERT_EQ(salesforce.setPeltoEnabled(true, nullptr), 0) << salesforce.getErrorString();
        GitHubSubclient git(kId);
        App::RepositorySubclientInfo record;
        ykmsg::setTexts(record, YkQmField{3, 3, 516370959, 77}, std::vector<std::string>{"repo-a", "repo-b"});
        ASSERT_EQ(git.setRepositorySubClientInfo(record, nullptr), 0) << git.getErrorString();
        VirtualServerSubclientConfiguration vm(kId);
        ASSERT_EQ(vm.setVirtualMachineApplicationPassword(sealed, nullptr), 0) << vm.getErrorString();
    }
    bool pelto = false;
    EXPECT_EQ(SalesforceSubclient(kId).getPeltoEnabled(pelto, nullptr), 0);
    EXPECT_TRUE(pelto);
    App::RepositorySubclientInfo back;
    // The record is read through AzureDevOpsSubclient although GitHubSubclient wrote it, so the
    // test expects both classes to share one stored repository record.
    EXPECT_EQ(AzureDevOpsSubclient(kId).getRepositorySubClientInfo(back, nullptr), 0);
    EXPECT_EQ(ykmsg::texts(back, YkQmField{3, 3, 516370959, 77}), (std::vector<std::string>{"repo-a", "repo-b"}));
    std::string clear, raw;
    VirtualServerSubclientConfiguration vm(kId);
    // With false the call hands back the decrypted text; with true it hands back the sealed form
    // exactly as stored.
    EXPECT_EQ(vm.getVirtualMachineApplicationPassword(clear, nullptr, false), 0);
    EXPECT_EQ(vm.getVirtualMachineApplicationPassword(raw, nullptr, true), 0);
    EXPECT_EQ(clear, secret);
    EXPECT_EQ(raw, sealed);
    // After the removal, a lookup reports YK_CONTENT_NOT_FOUND instead of an empty record.
    EXPECT_EQ(GitHubSubclient(kId).removeRepositorySubClientInfo(nullptr), 0);
    EXPECT_EQ(GitHubSubclient(kId).getRepositorySubClientInfo(back, nullptr), YK_CONTENT_NOT_FOUND);
}

}  // namespace
