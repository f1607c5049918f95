// A removal takes no subclient policy (a backup set made by its own create
// operation: createBackupSet, CloneSubclientPolicy, the library's create
// road): it stays, with its properties, when the nodes on it go, with their
// client or when a creation on it is taken back, while the levels node
// creations made go with their last node. In a store that recorded no maker
// of its levels (of version 9, or written by an earlier back end), what
// shows a policy keeps it whatever the order of the removals. Over the
// reference back end, loaded through the real dynamic-loading road.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/BackupSetInterface.h"
#include "AppMgr/Client.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/InstanceInterface.h"
#include "AppMgr/Properties.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientInterface.h"
#include "BackendHome.h"
#include "OwnRemovals.h"

namespace {

using namespace own;  // the helpers the removal tests share

// A subclient policy: a backup set its own create operation made.
unsigned long newPolicy(const std::string& name)
{
    std::string text = name, err;
    unsigned long id = 0;
    EXPECT_EQ(tb::iface<BSInterface>()->createBackupSet(text, id, 0, 0, 0, "", err, nullptr), 0) << err;
    return id;
}

// A node of the agent type standing on the backup set by id, with an
// instance and a subclient of its own names.
AppIdInfo onBackupSet(unsigned long client, unsigned long appType, unsigned long backupSet,
                      const std::string& subclient)
{
    AppIdInfo info;
    info.korvelId = 2;
    info.clientId = client;
    info.appTypeId = appType;
    info.instanceName = "inst";
    info.backupSetId = backupSet;
    info.subclientName = subclient;
    return info;
}

// A node of agent type 1030 (the nodes of a subclient policy) standing on
// the policy by id.
AppIdInfo onPolicy(unsigned long client, unsigned long policy, const std::string& subclient)
{
    return onBackupSet(client, 1030, policy, subclient);
}

// The backup set's name and its "Owner" property as fresh objects read them
// (status of the lookup, name, property text).
struct BackupSetSeen {
    int status = 0;
    std::string name, owner;
    bool operator==(const BackupSetSeen& o) const { return status == o.status && name == o.name && owner == o.owner; }
};
void PrintTo(const BackupSetSeen& b, std::ostream* os)
{
    *os << "{status " << b.status << ", \"" << b.name << "\", owner \"" << b.owner << "\"}";
}
BackupSetSeen seen(unsigned long backupSetId)
{
    BackupSetSeen out;
    BackupSet bs(backupSetId);
    out.status = bs.getBackupSetName(out.name, nullptr);
    (void)BackupSet(backupSetId).getStringProperty("Owner", out.owner, nullptr);
    return out;
}

// The stores that recorded no maker of their levels, as copies of the
// home's database: one of version 9, and one an earlier back end wrote its
// levels to (the file of the latest version).
struct EarlierStore {
    const char* store;
    const char* downgrade;
};
const EarlierStore kEarlierStores[] = {
    {"version 9", "DROP TRIGGER IF EXISTS policy_node_gone; DROP TRIGGER IF EXISTS policy_agent_type_gone; "
                  "DROP TABLE IF EXISTS level_maker; PRAGMA user_version=9"},
    {"written by an earlier back end", "DELETE FROM level_maker"},
};

using PolicyRemovalsTest = own::RemovalsTest;

// Removing the client whose nodes were the only ones on a subclient policy
// leaves the policy (a backup set createBackupSet or CloneSubclientPolicy
// made) with its properties; the subclients and instances the node
// creations made go with their nodes, and so does a backup set a node
// creation made without an instance entity above it (under the default
// instance), though it has no owner either.
TEST_F(PolicyRemovalsTest, APolicyStaysWhenTheLastNodeOnItGoesWithItsClient)
{
    const unsigned long policy = newPolicy("policy");
    std::string copyName = "copy", err;
    unsigned long copy = 0;
    ASSERT_EQ(tb::iface<BSInterface>()->CloneSubclientPolicy(policy, copyName, copy, err, nullptr), 0) << err;
    for (unsigned long set : {policy, copy}) {
        SCOPED_TRACE(set);
        ASSERT_EQ(BackupSet(set).setStringProperty("Owner", "admin", nullptr), 0);
        const BackupSetSeen before = seen(set);
        ASSERT_EQ(before.status, 0);
        ASSERT_EQ(before.owner, "admin");
        const unsigned long client = newClient("on-" + before.name);
        ApplicationId node(onPolicy(client, set, "sc"));
        ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        const AppIdInfo made = *node.getAppIdInfo();
        ASSERT_EQ(made.backupSetId, set);
        ApplicationId plain(2, client, kAgent, 1ul, "bs", "sc");
        ASSERT_EQ(plain.createApplicationId(nullptr), 0) << plain.getErrorString();
        const unsigned long plainSet = plain.getAppIdInfo()->backupSetId;
        ASSERT_EQ(seen(plainSet).status, 0);

        ASSERT_EQ(YKClient(client).remove(nullptr), 0);
        EXPECT_EQ(seen(set), before) << "the policy went with the client's node";
        EXPECT_NE(seen(plainSet).status, 0) << "the backup set the node creation made stays";
        std::string name;
        unsigned long flags = 0, krp = 0, time = 0, origin = 0;
        std::string guid;
        EXPECT_NE(tb::iface<SCInterface>()->lookupSubclientById(made.subclientId, name, flags, krp, time, origin,
                                                                guid, err, nullptr),
                  0)
            << "the subclient the node creation made stays";
        EXPECT_NE(tb::iface<InstInterface>()->lookupInstance(made.instanceId, name, flags, krp, time, origin, guid,
                                                             err, nullptr),
                  0)
            << "the instance the node creation made stays";
    }
}

// A creation on a policy whose post-create step fails takes back only what
// it made, even when the policy passed it by: during the step, the client of
// the only other node on the policy is removed (the policy is then kept for
// the pending node), and the failed step's undo still leaves the policy.
TEST_F(PolicyRemovalsTest, AFailedCreationOnAPolicyLeavesThePolicy)
{
    struct RemovesTheOtherClient : ApplicationId {
        using ApplicationId::ApplicationId;
        unsigned long other = 0;
        int removed = -1;
        int postCreateCallBack(int, std::string, void*, unsigned long) override
        {
            removed = YKClient(other).remove(nullptr);
            return 1;  // the step fails
        }
    };
    const unsigned long policy = newPolicy("policy");
    ASSERT_EQ(BackupSet(policy).setStringProperty("Owner", "admin", nullptr), 0);
    const BackupSetSeen before = seen(policy);
    const unsigned long first = newClient("first"), second = newClient("second");
    ApplicationId standing(onPolicy(first, policy, "sc"));
    ASSERT_EQ(standing.createApplicationId(nullptr), 0) << standing.getErrorString();

    RemovesTheOtherClient failing(onPolicy(second, policy, "sc"));
    failing.other = first;
    EXPECT_NE(failing.createApplicationId(nullptr), 0);
    EXPECT_EQ(failing.removed, 0);
    const AppIdInfo made = *failing.getAppIdInfo();
    EXPECT_EQ(ApplicationId(2, made.appId).getApplicationId(nullptr), YK_APPID_NOT_FOUND);
    EXPECT_EQ(seen(policy), before) << "the failed creation's undo took the policy";
    std::string name;
    EXPECT_NE(Subclient(made.subclientId).getSubclientName(name, nullptr), 0) << "its own subclient stays";

    // The next creation on the policy finds it as it was.
    ApplicationId again(onPolicy(second, policy, "sc"));
    ASSERT_EQ(again.createApplicationId(nullptr), 0) << again.getErrorString();
    EXPECT_EQ(again.getAppIdInfo()->backupSetId, policy);
}

// A database of version 9 or earlier, or one an earlier back end wrote its
// levels to, recorded no maker of them. There the subclient policies stay
// with their properties when the nodes on them go with their client: the
// backup sets createBackupSet and CloneSubclientPolicy made, on which nodes
// of agent type 1030 stand by id, and one the library's create road made (it
// holds the policy's agent type) on which a node of agent type 1 stands by
// id. The backup sets node creations made go with their last node, with
// their properties and their subclients' content: the one made under an
// instance, and those made without an owner, under the default instance of
// an agent type without instances (1) and under an instance given by an id
// nothing was stored under.
TEST_F(PolicyRemovalsTest, AnEarlierDatabaseTellsItsPoliciesFromTheBackupSetsNodeCreationsMade)
{
    const unsigned long client = newClient("earlier");
    std::string copyName = "copy", err;
    unsigned long copy = 0;
    const unsigned long policy = newPolicy("policy");
    ASSERT_EQ(tb::iface<BSInterface>()->CloneSubclientPolicy(policy, copyName, copy, err, nullptr), 0) << err;
    SubclientPolicy typed("typed", 1);
    ASSERT_EQ(typed.create(nullptr), 0) << typed.getErrorString();
    const struct {
        unsigned long backupSet, appType;  // the policy, and the agent type of the node on it
    } policies[] = {{policy, 1030}, {copy, 1030}, {typed.getBackupSetId(), 1}};
    std::vector<BackupSetSeen> kept;
    for (const auto& p : policies) {
        ASSERT_EQ(BackupSet(p.backupSet).setStringProperty("Owner", "admin", nullptr), 0);
        ApplicationId node(onBackupSet(client, p.appType, p.backupSet, "sc"));
        ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        ASSERT_EQ(node.getAppIdInfo()->backupSetId, p.backupSet);
        kept.push_back(seen(p.backupSet));
    }
    std::vector<AppIdInfo> made;
    auto create = [&made](ApplicationId&& node) {
        ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        const AppIdInfo info = *node.getAppIdInfo();
        ASSERT_EQ(BackupSet(info.backupSetId).setStringProperty("Owner", "node", nullptr), 0);
        ASSERT_EQ(SubclientConf(info.subclientId).updateFiles(contentOf("/data"), BackupContent(), nullptr), 0);
        made.push_back(info);
    };
    ASSERT_NO_FATAL_FAILURE(create(ApplicationId(2, client, 1, "inst", "bs", "sc")));
    ASSERT_NO_FATAL_FAILURE(create(ApplicationId(2, client, kAgent, 1ul, "bs", "sc")));
    ASSERT_NO_FATAL_FAILURE(create(ApplicationId(2, client, kAgent, "inst", "bs", "sc")));

    for (const EarlierStore& st : kEarlierStores) {
        SCOPED_TRACE(st.store);
        tb::TempHome earlier("appmgr-own-removals-earlier");  // YK_HOME from here on
        tb::copyAsEarlier(home.db(), earlier, st.downgrade);
        ASSERT_EQ(YKClient(client).remove(nullptr), 0);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(seen(policies[i].backupSet), kept[i]) << "the policy went with the client's node";
        for (const AppIdInfo& node : made) {
            SCOPED_TRACE("the backup set of agent type " + std::to_string(node.appTypeId) + " under instance " +
                         std::to_string(node.instanceId));
            EXPECT_NE(seen(node.backupSetId).status, 0) << "the backup set the node creation made stays";
            EXPECT_EQ(seen(node.backupSetId).owner, "");
            EXPECT_TRUE(contentOfSubclient(node.subclientId).empty());
        }
        ::setenv("YK_HOME", home.dir().c_str(), 1);
    }
}

// In a store without maker records, a backup set without an owner stays, with
// its properties, whatever the order in which the nodes on it go, once the
// store has shown it a subclient policy: a node of agent type 1030 stood on
// it (the policy made by createBackupSet, by CloneSubclientPolicy, or by the
// library's create road whose agent-type write failed), though that node went
// first, by itself or with its client, and the other nodes on it stand under
// the default instance; or it held the policy's agent type, though that went
// first. Where nothing tells a policy from a backup set a node creation
// made, it stays too, unless the node that made it goes with the last
// removal: then it goes, as every level a node creation made does.
TEST_F(PolicyRemovalsTest, AnEarlierStoreKeepsAPolicyWhateverTheOrderOfRemovals)
{
    enum class Made { ByCreate, ByClone, ByLibrary, ByLibraryWithoutItsAgentType, ByNodeCreation };
    enum class Road { ItsNode, ItsClient, ItsAgentType };
    struct Removal {
        size_t node;  // the index of the node whose removal this is (not for the agent type)
        Road road;
    };
    struct Case {
        const char* what;
        Made made;
        std::vector<unsigned long> nodes;  // their agent types, each of its own client, in creation order
        bool storedBetween;                // a row stored between the backup set and its first node
        std::vector<Removal> removals;
        bool kept;
    };
    const Case cases[] = {
        {"1030 node by itself first", Made::ByCreate, {1030, 1}, false, {{0, Road::ItsNode}, {1, Road::ItsClient}}, true},
        {"1030 node with its client first", Made::ByCreate, {1030, 1}, false,
         {{0, Road::ItsClient}, {1, Road::ItsClient}}, true},
        {"the other node stored first, 1030 node first", Made::ByCreate, {1, 1030}, false,
         {{1, Road::ItsNode}, {0, Road::ItsClient}}, true},
        {"the other client first", Made::ByCreate, {1, 1030}, false, {{0, Road::ItsClient}, {1, Road::ItsClient}},
         true},
        {"a clone", Made::ByClone, {1030, 1}, false, {{0, Road::ItsNode}, {1, Road::ItsClient}}, true},
        {"a failed agent-type write", Made::ByLibraryWithoutItsAgentType, {1030, 1}, false,
         {{0, Road::ItsClient}, {1, Road::ItsClient}}, true},
        {"its agent type removed first", Made::ByLibrary, {1}, false, {{0, Road::ItsAgentType}, {0, Road::ItsClient}},
         true},
        {"nothing tells it a policy", Made::ByCreate, {1}, true, {{0, Road::ItsClient}}, true},
        {"made by a node creation that goes last", Made::ByNodeCreation, {kAgent, 1}, false,
         {{1, Road::ItsClient}, {0, Road::ItsClient}}, false},
        {"made by a node creation that went first", Made::ByNodeCreation, {kAgent, 1}, false,
         {{0, Road::ItsClient}, {1, Road::ItsClient}}, true},
    };
    struct Stored {
        unsigned long backupSet = 0;
        std::vector<AppIdInfo> nodes;
        BackupSetSeen before;
    };
    std::vector<Stored> made(sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < made.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string tag = " " + std::to_string(i);
        std::vector<unsigned long> clients;
        for (size_t n = 0; n < c.nodes.size(); ++n) clients.push_back(newClient("node " + std::to_string(n) + tag));
        Stored& m = made[i];
        std::string err, name = "policy" + tag;
        switch (c.made) {
        case Made::ByCreate:
            m.backupSet = newPolicy(name);
            break;
        case Made::ByClone:
            ASSERT_EQ(tb::iface<BSInterface>()->CloneSubclientPolicy(newPolicy("source" + tag), name, m.backupSet, err,
                                                                     nullptr),
                      0)
                << err;
            break;
        case Made::ByLibrary: {
            SubclientPolicy policy(name, 1);
            EXPECT_EQ(policy.create(nullptr), 0) << policy.getErrorString();
            m.backupSet = policy.getBackupSetId();
            break;
        }
        case Made::ByLibraryWithoutItsAgentType: {
            plant(home.db(), "CREATE TRIGGER refuse_agent_type BEFORE INSERT ON property WHEN new.name="
                             "'Associated subclient Policy Plx Type' BEGIN SELECT RAISE(ABORT, 'refused'); END");
            SubclientPolicy policy(name, 1);
            EXPECT_NE(policy.create(nullptr), 0) << "the agent-type write was refused";
            m.backupSet = policy.getBackupSetId();
            plant(home.db(), "DROP TRIGGER refuse_agent_type");
            break;
        }
        case Made::ByNodeCreation:
            break;
        }
        if (c.storedBetween) newClient("between" + tag);
        for (size_t n = 0; n < c.nodes.size(); ++n) {
            ApplicationId node = m.backupSet ? ApplicationId(2, clients[n], c.nodes[n], 1ul, m.backupSet, "sc")
                                             : ApplicationId(2, clients[n], c.nodes[n], 1ul, "bs" + tag, "sc");
            ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
            m.nodes.push_back(*node.getAppIdInfo());
            m.backupSet = m.nodes.back().backupSetId;
        }
        ASSERT_NE(m.backupSet, 0ul);
        ASSERT_EQ(BackupSet(m.backupSet).setStringProperty("Owner", "admin", nullptr), 0);
        m.before = seen(m.backupSet);
        ASSERT_EQ(m.before.status, 0);
    }

    for (const EarlierStore& st : kEarlierStores) {
        SCOPED_TRACE(st.store);
        tb::TempHome earlier("appmgr-own-removals-earlier");  // YK_HOME from here on
        tb::copyAsEarlier(home.db(), earlier, st.downgrade);
        for (size_t i = 0; i < made.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            for (const Removal& r : c.removals) {
                const AppIdInfo& node = made[i].nodes[r.node];
                switch (r.road) {
                case Road::ItsNode:
                    EXPECT_EQ(ApplicationId(2, node.appId).removeApplicationId(nullptr), 0);
                    break;
                case Road::ItsClient:
                    EXPECT_EQ(YKClient(node.clientId).remove(nullptr), 0);
                    break;
                case Road::ItsAgentType:
                    EXPECT_EQ(BackupSet(made[i].backupSet)
                                  .removeProperties(PropNameList{"Associated subclient Policy Plx Type"}, nullptr,
                                                    nullptr),
                              0);
                    break;
                }
            }
            if (c.kept)
                EXPECT_EQ(seen(made[i].backupSet), made[i].before) << "the backup set went with the last node";
            else
                EXPECT_NE(seen(made[i].backupSet).status, 0) << "the backup set the node creation made stays";
        }
        ::setenv("YK_HOME", home.dir().c_str(), 1);
    }
}

}  // namespace
