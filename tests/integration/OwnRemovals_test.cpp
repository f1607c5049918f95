// A removal takes what is its own and nothing else: removing a node leaves
// the node of another Korvel that shares its subclient, and removing a
// client takes its nodes with the levels, properties, content, pair fields,
// volumes and group memberships that are its own, so that a client stored
// later under its id starts empty. Over the reference back end, loaded
// through the real dynamic-loading road.
#include <list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "AppMgr/AppTypeInterface.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientGroupInterface.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kAgent = 58;

unsigned long newClient(const std::string& name, unsigned long id = 0)
{
    _AppClientInfo rec;
    rec.clientId = id;
    rec.clientName = name;
    rec.KorvelId = 2;
    std::string err;
    EXPECT_EQ(tb::iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

BackupContent contentOf(const char* item)
{
    BackupContent list;
    list.addToContent(item);
    return list;
}

std::list<std::string> contentOfSubclient(unsigned long id)
{
    BackupContent files;
    SubclientConf(id).getFiles(files, nullptr);
    std::list<std::string> out;
    for (const std::string* item : files.getList()) out.push_back(*item);
    return out;
}

// The subclient's "Owner" property as a fresh object reads it: its status
// and text.
std::pair<int, std::string> ownerOf(unsigned long subclientId)
{
    std::string text;
    Subclient sc(subclientId);
    const int status = sc.getStringProperty("Owner", text, nullptr);
    return {status, text};
}

class OwnRemovalsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-own-removals"};
};

TEST_F(OwnRemovalsTest, RemovingANodeLeavesTheNodeThatSharesItsSubclient)
{
    const unsigned long client = newClient("shared");
    ApplicationId first(2, client, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(first.createApplicationId(nullptr), 0) << first.getErrorString();
    const AppIdInfo a = *first.getAppIdInfo();
    // The same levels by id in Korvel 3: a second node on the same subclient.
    ApplicationId second(3, client, kAgent, a.instanceId, a.backupSetId, a.subclientId);
    ASSERT_EQ(second.createApplicationId(nullptr), 0) << second.getErrorString();
    const AppIdInfo b = *second.getAppIdInfo();
    ASSERT_EQ(b.subclientId, a.subclientId);
    ASSERT_EQ(Subclient(a.subclientId).setStringProperty("Owner", "korvel 3", nullptr), 0);
    ASSERT_EQ(SubclientConf(a.subclientId).updateFiles(contentOf("/data"), BackupContent(), nullptr), 0);

    ASSERT_EQ(ApplicationId(2, a.appId).removeApplicationId(nullptr), 0);
    EXPECT_EQ(ApplicationId(2, a.appId).getApplicationId(nullptr), YK_APPID_NOT_FOUND);
    ApplicationId stays(3, b.appId);
    ASSERT_EQ(stays.getApplicationId(nullptr), 0) << stays.getErrorString();
    EXPECT_EQ(stays.getAppIdInfo()->subclientName, "sc");
    EXPECT_EQ(ownerOf(a.subclientId), std::make_pair(0, std::string("korvel 3")));
    EXPECT_EQ(contentOfSubclient(a.subclientId), std::list<std::string>{"/data"});

    // The last node on the subclient takes it with it.
    ASSERT_EQ(stays.removeApplicationId(nullptr), 0);
    std::string name;
    EXPECT_NE(Subclient(a.subclientId).getSubclientName(name, nullptr), 0) << "the subclient is gone";
}

// What a client leaves behind, read through the public classes where they
// reach it and through the back end's interfaces where only they do.
struct Traces {
    int nodeStatus = 0;                  // resolving the client's node
    std::list<std::string> apps;         // the client's nodes listed
    std::list<unsigned long> instances;  // its instances of the agent type
    int subclientStatus = 0;             // the node's subclient looked up
    int pairStatus = 0;                  // a pair field of that subclient
    size_t volumes = 0;                  // the agent type's volumes
    std::list<unsigned long> groups;     // the groups it is a member of
};

Traces tracesOf(unsigned long client, const AppIdInfo& node)
{
    Traces t;
    ApplicationId byNames(2, client, kAgent, node.instanceName, node.backupSetName, node.subclientName);
    t.nodeStatus = byNames.getApplicationId(nullptr);
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(t.apps, 2, client, 0, 0, 0, nullptr, false), 0);
    std::string err;
    ClientProperties cp(client);
    EXPECT_EQ(cp.GetASMInstanceList(kAgent, t.instances, err, nullptr), 0) << err;
    std::string name;
    t.subclientStatus = Subclient(node.subclientId).getSubclientName(name, nullptr);
    unsigned long number = 0;
    std::string text;
    t.pairStatus = tb::iface<SCInterface>()->readPairField(node.subclientId, 10001, number, text, err, 0, nullptr);
    std::list<DCVolAndMountPathData> volumes;
    EXPECT_EQ(tb::iface<AppTypeInterface>()->getDCVolumesWithMountPaths(client, kAgent, volumes, err, nullptr), 0);
    t.volumes = volumes.size();
    std::list<std::string> names;
    (void)tb::iface<AdaptersInterface>()->getClientGroupListByIds(t.groups, names, err, 0, client, nullptr, 0);
    return t;
}

TEST_F(OwnRemovalsTest, ARemovedClientTakesWhatIsItsOwnAndItsIdStartsEmpty)
{
    const unsigned long client = newClient("leaving"), neighbour = newClient("staying");
    std::string err;
    ASSERT_EQ(tb::iface<AppTypeInterface>()->createAppType(client, kAgent, 0, 0, err, nullptr), 0) << err;
    ApplicationId made(2, client, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(made.createApplicationId(nullptr), 0) << made.getErrorString();
    const AppIdInfo node = *made.getAppIdInfo();
    ApplicationId next(2, neighbour, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(next.createApplicationId(nullptr), 0) << next.getErrorString();
    const AppIdInfo other = *next.getAppIdInfo();

    ASSERT_EQ(Subclient(node.subclientId).setStringProperty("Owner", "leaving", nullptr), 0);
    ASSERT_EQ(SubclientConf(node.subclientId).updateFiles(contentOf("/home"), BackupContent(), nullptr), 0);
    ASSERT_EQ(tb::iface<SCInterface>()->writePairField(node.subclientId, 10001, 7, "pair", err, false, nullptr), 0);
    unsigned long volumeId = 0, first = 1, second = 2, third = 3, fourth = 4;
    std::string volume = "/mnt/v";
    long stamp = 5;
    ASSERT_EQ(tb::iface<AppTypeInterface>()->changeDCVolume(client, kAgent, 1, volumeId, volume, first, second, third,
                                                            stamp, fourth, err, nullptr),
              0)
        << err;
    _AppClientGroupInfo group;
    group.name = "group";
    group.KorvelId = 2;
    ASSERT_EQ(tb::iface<ClientGroupInterface>()->createClientGroup(&group, err, nullptr), 0) << err;
    ASSERT_EQ(tb::iface<AdaptersInterface>()->setClientGroupList(client, {group.clientGroupId}, 0, err, nullptr), 0)
        << err;

    const Traces before = tracesOf(client, node);
    ASSERT_EQ(before.nodeStatus, 0);
    ASSERT_EQ(before.apps.size(), 1u);
    ASSERT_EQ(before.instances, std::list<unsigned long>{node.instanceId});
    ASSERT_EQ(before.subclientStatus, 0);
    ASSERT_EQ(before.pairStatus, 0);
    ASSERT_EQ(before.volumes, 1u);
    ASSERT_EQ(before.groups.size(), 1u);

    YKClient leaving(client);
    ASSERT_EQ(leaving.remove(nullptr), 0) << leaving.getErrorString();
    EXPECT_EQ(ApplicationId(2, node.appId).getApplicationId(nullptr), YK_APPID_NOT_FOUND);

    // A client stored again under the removed id inherits nothing.
    ASSERT_EQ(newClient("arriving", client), client);
    const Traces after = tracesOf(client, node);
    EXPECT_EQ(after.nodeStatus, YK_APPID_NOT_FOUND);
    EXPECT_TRUE(after.apps.empty());
    EXPECT_TRUE(after.instances.empty());
    EXPECT_NE(after.subclientStatus, 0) << "the subclient went with its node";
    EXPECT_EQ(ownerOf(node.subclientId).second, "");
    EXPECT_TRUE(contentOfSubclient(node.subclientId).empty());
    EXPECT_EQ(after.pairStatus, YK_PROP_NOT_FOUND);
    EXPECT_EQ(after.volumes, 0u);
    EXPECT_TRUE(after.groups.empty());

    // The neighbour's node of the same names is its own and stays.
    ApplicationId neighbours(2, neighbour, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(neighbours.getApplicationId(nullptr), 0) << neighbours.getErrorString();
    EXPECT_EQ(neighbours.getAppIdInfo()->appId, other.appId);
    EXPECT_EQ(YKClient(client + 1000).remove(nullptr), YK_CLIENT_NOT_FOUND);
}

// A node still in creation (its post-create step running) when its client is
// removed goes with the client: the creation answers a failure, and neither
// the node nor its levels stay.
TEST_F(OwnRemovalsTest, ANodeInCreationGoesWithItsClient)
{
    struct RemovesItsClient : ApplicationId {
        using ApplicationId::ApplicationId;
        int removed = -1;
        int postCreateCallBack(int number, std::string text, void* ctx, unsigned long level) override
        {
            YKClient client(getAppIdInfo()->clientId);
            removed = client.remove(nullptr);
            return ApplicationId::postCreateCallBack(number, text, ctx, level);
        }
    };
    const unsigned long client = newClient("mid-creation");
    RemovesItsClient node(2, client, kAgent, "inst", "bs", "sc");
    EXPECT_NE(node.createApplicationId(nullptr), 0);
    EXPECT_EQ(node.removed, 0);
    const AppIdInfo made = *node.getAppIdInfo();
    ASSERT_NE(made.appId, 0ul);
    EXPECT_EQ(ApplicationId(2, made.appId).getApplicationId(nullptr), YK_APPID_NOT_FOUND);
    std::string name;
    EXPECT_NE(Subclient(made.subclientId).getSubclientName(name, nullptr), 0);
    std::list<std::string> apps;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(apps, 2, client, 0, 0, 0, nullptr, false), 0);
    EXPECT_TRUE(apps.empty());
}

}  // namespace
