// Subclient policies and the mailbox queries over the reference back end,
// through the library and the real loading road: a policy created under its
// name with a new id and its agent type, a name taken twice, removal of the
// record with its properties, and the mailbox-store and file-replication
// queries the back end leaves to the domain server.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

using namespace tb;

namespace {

class SubclientPoliciesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"scpolicies"};
};

TEST_F(SubclientPoliciesTest, CreateLookUpAndRemove)
{
    SubclientPolicy policy("  Daily Policy ", 33);
    ASSERT_EQ(policy.create(nullptr), 0) << policy.getErrorString();
    const unsigned long id = policy.getBackupSetId();
    ASSERT_NE(id, 0ul);

    SubclientPolicy byId(id);
    std::string name;
    EXPECT_EQ(byId.getSubclientPolicyName(name, nullptr), 0) << byId.getErrorString();
    EXPECT_EQ(name, "Daily Policy");
    int agentType = 0;
    EXPECT_EQ(byId.getSubclientPolicyPlxType(agentType, nullptr), 0);
    EXPECT_EQ(agentType, 33);

    // A second policy takes a new id; a name already held is refused.
    SubclientPolicy second("Weekly Policy", 1);
    ASSERT_EQ(second.create(nullptr), 0) << second.getErrorString();
    EXPECT_NE(second.getBackupSetId(), id);
    SubclientPolicy again("Daily Policy", 1);
    EXPECT_EQ(again.create(nullptr), YK_BS_ALREADY_EXISTS);
    EXPECT_FALSE(again.getErrorString().empty());

    // Removed with its properties; the other policy stays.
    SubclientPolicy remover(id);
    ASSERT_EQ(remover.remove(nullptr), 0) << remover.getErrorString();
    SubclientPolicy gone(id);
    EXPECT_NE(gone.getSubclientPolicyName(name, nullptr), 0);
    SubclientPolicy kept(second.getBackupSetId());
    EXPECT_EQ(kept.getSubclientPolicyName(name, nullptr), 0);
    EXPECT_EQ(name, "Weekly Policy");
    // A second removal finds nothing.
    SubclientPolicy twice(id);
    EXPECT_NE(twice.remove(nullptr), 0);
}

TEST_F(SubclientPoliciesTest, DeleteOfIdZeroOrUnknownRemovesNothing)
{
    SubclientPolicy policy("Kept", 2);
    ASSERT_EQ(policy.create(nullptr), 0) << policy.getErrorString();
    auto bs = iface<BSInterface>();
    ASSERT_NE(bs, nullptr);
    std::string err;
    EXPECT_EQ(bs->deleteBackupSet(0, err, nullptr), YK_BACKUPSET_NOT_FOUND);
    EXPECT_EQ(bs->deleteBackupSet(policy.getBackupSetId() + 1000, err, nullptr), YK_BACKUPSET_NOT_FOUND);
    SubclientPolicy kept(policy.getBackupSetId());
    std::string name;
    EXPECT_EQ(kept.getSubclientPolicyName(name, nullptr), 0);
    EXPECT_EQ(name, "Kept");
}

TEST_F(SubclientPoliciesTest, MailboxStoreQueriesAreNotServed)
{
    ExchangeMBoxBackupSet bs(77);
    std::list<std::string> stores;
    EXPECT_EQ(bs.getStoreList(stores, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(bs.getErrorString().find("getStoreList is not served by this back end"), std::string::npos)
        << bs.getErrorString();
    unsigned long subclient = 0;
    EXPECT_EQ(bs.getDefaultSubclientForStore("store", subclient, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(bs.getWildcardExpressionList(stores, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_TRUE(stores.empty());
}

TEST_F(SubclientPoliciesTest, FileReplicationQueriesAreNotServed)
{
    FileReplicationBackupSet bs(78);
    bool conflict = false;
    DataPairConflict first, second;
    EXPECT_EQ(bs.doesNewPairConflict(conflict, "a", "b", first, second, nullptr), YK_NOT_IMPLEMENTED);
    int time = 0;
    EXPECT_EQ(bs.getLastSetXferUTC(time, nullptr), YK_NOT_IMPLEMENTED);
    unsigned long one = 1, two = 0;
    std::string t1, t2;
    EXPECT_EQ(bs.getFRdataInterfacePair(one, two, t1, t2, nullptr), YK_NOT_IMPLEMENTED);
    std::list<FLRSystemStateInfo> infos;
    EXPECT_EQ(bs.getFLRSystemStateInfo(1, "t", infos, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_TRUE(infos.empty());
    // These queries take no error text from the back end.
    EXPECT_EQ(bs.getErrorString(), "");
}

}  // namespace
