// Subclient policies and the mailbox queries over the reference back end,
// through the library and the real loading road: a policy created under its
// name with a new id and its agent type, a name taken twice, removal of the
// record with its properties, and the mailbox-store and file-replication
// queries of a backup set with nothing below it.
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

// A backup set without subclients associates no store; the data-interface
// pairs and system-state components of a replication set are the domain
// server's.
TEST_F(SubclientPoliciesTest, MailboxStoreQueriesOfABackupSetWithoutSubclients)
{
    ExchangeMBoxBackupSet bs(77);
    std::list<std::string> stores;
    EXPECT_EQ(bs.getStoreList(stores, nullptr), 0) << bs.getErrorString();
    unsigned long subclient = 0;
    EXPECT_EQ(bs.getDefaultSubclientForStore("store", subclient, nullptr), YK_DB_NODATA);
    EXPECT_NE(bs.getErrorString().find("store"), std::string::npos) << bs.getErrorString();
    EXPECT_EQ(bs.getWildcardExpressionList(stores, nullptr), 0);
    EXPECT_TRUE(stores.empty());
}

TEST_F(SubclientPoliciesTest, FileReplicationQueriesOfAnEmptySet)
{
    FileReplicationBackupSet bs(78);
    bool conflict = true;
    DataPairConflict first, second;
    EXPECT_EQ(bs.doesNewPairConflict(conflict, "a", "b", first, second, nullptr), 0);
    EXPECT_FALSE(conflict);
    int time = 5;
    EXPECT_EQ(bs.getLastSetXferUTC(time, nullptr), 0);
    EXPECT_EQ(time, 0);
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
