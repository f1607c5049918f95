// A removal takes what is its own and nothing else: removing a node leaves
// the node of another Korvel that shares its subclient, and removing a
// client takes its nodes with the levels, properties, content, pair fields,
// volumes and group memberships that are its own, so that a client stored
// later under its id starts empty (the policies that stay are
// PolicyRemovals_test.cpp's); component values and extended properties go
// with their owner; a row an earlier version stored with a NUL byte in its
// name can still be rewritten. Over the reference back end, loaded through
// the real dynamic-loading road.
#include <functional>
#include <list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "AppMgr/AppTypeInterface.h"
#include "AppMgr/ApplProperty.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSetInterface.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientGroup.h"
#include "AppMgr/ClientGroupInterface.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/ComponentLookup.h"
#include "AppMgr/ExtendedProperties.h"
#include "AppMgr/InstanceInterface.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientInterface.h"
#include "BackendHome.h"
#include "OwnRemovals.h"

namespace {

using namespace own;  // the helpers the removal tests share

// The subclient's "Owner" property as a fresh object reads it: its status
// and text.
std::pair<int, std::string> ownerOf(unsigned long subclientId)
{
    std::string text;
    Subclient sc(subclientId);
    const int status = sc.getStringProperty("Owner", text, nullptr);
    return {status, text};
}

// The component value (property 2102, a text) kept under the type and id:
// the read's status, the text in text.
int componentText(ComponentTypeEnum type, unsigned long id, std::string& text)
{
    unsigned long num = 0, found = 0;
    long long i64 = 0;
    std::string err;
    text.clear();
    return ComponentLookup().getComponentProp(2102, type, id, APPMGR_PROP_STRING, num, i64, text, found, 0, err,
                                              nullptr);
}

int setComponentText(ComponentTypeEnum type, unsigned long id, const std::string& text)
{
    unsigned long created = 0;
    std::string err;
    return ComponentLookup().setComponentProp(created, 2102, type, id, APPMGR_PROP_STRING, 0, 0, text, err, false,
                                              nullptr);
}

class OwnRemovalsTest : public own::RemovalsTest {
protected:
    // Two nodes of the client on one subclient: "inst"/"bs"/"sc" in Korvel
    // 2, and the same levels by id in Korvel 3.
    void twoNodesOnOneSubclient(unsigned long client, AppIdInfo& a, AppIdInfo& b)
    {
        ApplicationId first(2, client, kAgent, "inst", "bs", "sc");
        ASSERT_EQ(first.createApplicationId(nullptr), 0) << first.getErrorString();
        a = *first.getAppIdInfo();
        ApplicationId second(3, client, kAgent, a.instanceId, a.backupSetId, a.subclientId);
        ASSERT_EQ(second.createApplicationId(nullptr), 0) << second.getErrorString();
        b = *second.getAppIdInfo();
        ASSERT_EQ(b.subclientId, a.subclientId);
    }
};

TEST_F(OwnRemovalsTest, RemovingANodeLeavesTheNodeThatSharesItsSubclient)
{
    const unsigned long client = newClient("shared");
    AppIdInfo a, b;
    ASSERT_NO_FATAL_FAILURE(twoNodesOnOneSubclient(client, a, b));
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

// A row an earlier version stored with a NUL byte in its name (node
// creations and createBackupSet stored such names) can still be rewritten:
// marking it and the rows below it deleted, renaming it, storing its record
// with the name read back, and a client's record with the installation
// entries it keeps. A NUL byte in a text the caller sends is refused (a
// name, a record's text, a property, a content item), and the refusal names
// the entity.
TEST_F(OwnRemovalsTest, ARowStoredWithANulInItsNameCanBeRewritten)
{
    _AppClientInfo rec;
    rec.clientName = "old";
    rec.KorvelId = 2;
    ClientPlatformInfo platforms[3];
    platforms[0].installDirectory = "/opt/abc";
    std::string err;
    ASSERT_EQ(tb::iface<ClientInterface>()->createClient(&rec, platforms, err, nullptr), 0) << err;
    const unsigned long client = rec.clientId;
    ApplicationId made(2, client, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(made.createApplicationId(nullptr), 0) << made.getErrorString();
    const AppIdInfo node = *made.getAppIdInfo();
    auto nulName = [](int kind, unsigned long id, const char* hex) {
        return "UPDATE entity SET name=CAST(x'" + std::string(hex) + "' AS TEXT) WHERE kind=" + std::to_string(kind) +
               " AND id1=" + std::to_string(id) + " AND id2=0;";
    };
    plant(home.db(), nulName(InstInterfaceType, node.instanceId, "690061") +
                         nulName(BSInterfaceType, node.backupSetId, "620061") +
                         nulName(SCInterfaceType, node.subclientId, "730061") +
                         "UPDATE entity SET record=replace(record, '/opt/abc', '/opt/a' || char(0) || 'c') "
                         "WHERE kind=4 AND id1=" + std::to_string(client));
    std::string scName;
    unsigned long flags = 0, krp = 0, time = 0, origin = 0;
    std::string guid;
    ASSERT_EQ(tb::iface<SCInterface>()->lookupSubclientById(node.subclientId, scName, flags, krp, time, origin, guid,
                                                            err, nullptr),
              0)
        << err;
    ASSERT_EQ(scName, std::string("s\0a", 3));
    _AppClientInfo stored;
    stored.clientId = client;
    ClientPlatformInfo kept[3];
    ASSERT_EQ(tb::iface<ClientInterface>()->lookupClient(&stored, kept, err, nullptr), 0) << err;
    ASSERT_EQ(kept[0].installDirectory, std::string("/opt/a\0c", 8));

    struct Case {
        const char* road;
        int status;
        const char* names;  // what the error text names ("" for a write that passes)
        std::function<int(std::string&)> write;
    };
    const std::string scText = "of the entity of kind 8 and id " + std::to_string(node.subclientId);
    const std::string clientText = "of the entity of kind 4 and id " + std::to_string(client);
    const std::string scLabel = "for subclient " + std::to_string(node.subclientId);
    const Case cases[] = {
        {"deleteAllBackupSet", 0, "",
         [&](std::string& e) { return tb::iface<BSInterface>()->deleteAllBackupSet(node.backupSetId, e, nullptr); }},
        {"undeleteAllBackupSet", 0, "",
         [&](std::string& e) { return tb::iface<BSInterface>()->undeleteAllBackupSet(node.backupSetId, e, nullptr); }},
        {"deleteAllOfInstance", 0, "",
         [&](std::string& e) { return tb::iface<InstInterface>()->deleteAllOfInstance(node.instanceId, e, nullptr); }},
        {"updateSubclient (the name read back)", 0, "",
         [&](std::string& e) {
             std::string name = scName;
             unsigned long f = flags | 0x100;
             return tb::iface<SCInterface>()->updateSubclient(node.subclientId, name, f, 1, krp, time, e, nullptr);
         }},
        {"updateBackupSet (a new name)", 0, "",
         [&](std::string& e) {
             std::string name = "renamed";
             unsigned long f = 0;
             return tb::iface<BSInterface>()->updateBackupSet(node.backupSetId, name, f, 1, 0, 0, 0, "", e, nullptr);
         }},
        {"modifyClient (the installation entries kept)", 0, "",
         [&](std::string& e) {
             _AppClientInfo r = stored;
             r.clientDescription = "changed";
             return tb::iface<ClientInterface>()->modifyClient(&r, nullptr, e, nullptr);
         }},
        {"updateSubclient (a new name with a NUL)", YK_INVALID_DATA, scText.c_str(),
         [&](std::string& e) {
             std::string name("t\0a", 3);
             unsigned long f = flags;
             return tb::iface<SCInterface>()->updateSubclient(node.subclientId, name, f, 1, krp, time, e, nullptr);
         }},
        {"writeSubclientProperties (a value with a NUL)", YK_INVALID_DATA, scLabel.c_str(),
         [&](std::string& e) {
             ApplNativeProperty bad("Owner", APPMGR_PROP_STRING, std::string("o\0a", 3), 0);
             return tb::iface<SCInterface>()->writeSubclientProperties(node.subclientId, {&bad}, true, e, nullptr,
                                                                       nullptr);
         }},
        {"writeSubclientContent (an item with a NUL)", YK_INVALID_DATA, scLabel.c_str(),
         [&](std::string& e) {
             std::string item("/a\0b", 4);
             return tb::iface<SCInterface>()->writeSubclientContent(node.subclientId, 1, {&item}, {}, true, true,
                                                                    false, e, nullptr, nullptr);
         }},
        {"modifyClient (a new installation entry with a NUL)", YK_INVALID_DATA, clientText.c_str(),
         [&](std::string& e) {
             _AppClientInfo r = stored;
             ClientPlatformInfo sent[3];
             sent[1].installDirectory = std::string("/x\0y", 4);
             return tb::iface<ClientInterface>()->modifyClient(&r, sent, e, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        std::string e;
        EXPECT_EQ(c.write(e), c.status) << e;
        if (*c.names) {
            EXPECT_NE(e.find(c.names), std::string::npos) << e;
            EXPECT_NE(e.find("holds a NUL byte"), std::string::npos) << e;
        }
    }
    std::string name;
    ASSERT_EQ(tb::iface<SCInterface>()->lookupSubclientById(node.subclientId, name, flags, krp, time, origin, guid,
                                                            err, nullptr),
              0);
    EXPECT_EQ(name, scName) << "the refused name was stored";
    ASSERT_EQ(tb::iface<ClientInterface>()->lookupClient(&stored, kept, err, nullptr), 0) << err;
    EXPECT_EQ(stored.clientDescription, "changed");
    EXPECT_EQ(kept[0].installDirectory, std::string("/opt/a\0c", 8));
}

// Component values of a client (type 3) and of a client group (type 8) go
// with their owner: a client or group stored later under the same id reads
// none, and the values of other owners of the same type stay.
TEST_F(OwnRemovalsTest, ComponentValuesGoWithTheirOwner)
{
    struct Case {
        const char* owner;
        ComponentTypeEnum type;
        unsigned long (*store)(const std::string& name, unsigned long id);  // under the id (0: a new one)
        int (*remove)(unsigned long id);
    };
    const Case cases[] = {
        {"client", COMPONENT_TYPE_CLIENT,
         [](const std::string& name, unsigned long id) { return newClient(name, id); },
         [](unsigned long id) { return YKClient(id).remove(nullptr); }},
        {"client group", COMPONENT_TYPE_CLIENT_GROUP,
         [](const std::string& name, unsigned long id) {
             _AppClientGroupInfo group;
             group.clientGroupId = id;
             group.name = name;
             group.KorvelId = 2;
             std::string err;
             EXPECT_EQ(tb::iface<ClientGroupInterface>()->createClientGroup(&group, err, nullptr), 0) << err;
             return group.clientGroupId;
         },
         [](unsigned long id) { return YKClientGroup(id).remove(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        const unsigned long leaving = c.store("leaving", 0), staying = c.store("staying", 0);
        ASSERT_NE(leaving, staying);
        for (unsigned long id : {leaving, staying})
            ASSERT_EQ(setComponentText(c.type, id, "value " + std::to_string(id)), 0);
        ASSERT_EQ(c.remove(leaving), 0);
        std::string text;
        EXPECT_EQ(componentText(c.type, leaving, text), YK_PROP_NOT_FOUND) << text;
        ASSERT_EQ(c.store("arriving", leaving), leaving);
        EXPECT_EQ(componentText(c.type, leaving, text), YK_PROP_NOT_FOUND) << "the new owner reads " << text;
        EXPECT_EQ(componentText(c.type, staying, text), 0);
        EXPECT_EQ(text, "value " + std::to_string(staying));
    }
}

// Component values of a subclient (type 6) go with it, when its last node
// goes and when its client goes, in the same removal; the values of the
// other subclients stay.
TEST_F(OwnRemovalsTest, ComponentValuesOfASubclientGoWithIt)
{
    const struct {
        const char* road;
        int (*remove)(unsigned long client, const AppIdInfo& node);
    } cases[] = {
        {"removeApplicationId",
         [](unsigned long, const AppIdInfo& node) {
             return ApplicationId(2, node.appId).removeApplicationId(nullptr);
         }},
        {"removeClient", [](unsigned long client, const AppIdInfo&) { return YKClient(client).remove(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const unsigned long client = newClient(std::string("leaving by ") + c.road),
                            neighbour = newClient(std::string("staying by ") + c.road);
        AppIdInfo nodes[2];
        for (int i = 0; i < 2; ++i) {
            ApplicationId node(2, i ? neighbour : client, kAgent, "inst", "bs", "sc");
            ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
            nodes[i] = *node.getAppIdInfo();
            ASSERT_EQ(setComponentText(COMPONENT_TYPE_SUBCLIENT, nodes[i].subclientId, "value"), 0);
        }
        ASSERT_NE(nodes[0].subclientId, nodes[1].subclientId);
        ASSERT_EQ(c.remove(client, nodes[0]), 0);
        std::string text;
        EXPECT_EQ(componentText(COMPONENT_TYPE_SUBCLIENT, nodes[0].subclientId, text), YK_PROP_NOT_FOUND) << text;
        EXPECT_EQ(componentText(COMPONENT_TYPE_SUBCLIENT, nodes[1].subclientId, text), 0);
        EXPECT_EQ(text, "value");
    }
}

// A node may stand on a subclient id that has no record: what is kept by
// that id (component values, pair fields) stays while another node stands
// on it, and goes with the last one.
TEST_F(OwnRemovalsTest, WhatASubclientIdWithoutARecordKeepsGoesWithItsLastNode)
{
    constexpr unsigned long kNoRecord = 9001;
    const unsigned long client = newClient("unrecorded");
    ApplicationId first(2, client, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(first.createApplicationId(nullptr), 0) << first.getErrorString();
    const AppIdInfo levels = *first.getAppIdInfo();
    AppIdInfo nodes[2];
    for (int i = 0; i < 2; ++i) {
        ApplicationId node(2 + i, client, kAgent, levels.instanceId, levels.backupSetId, kNoRecord);
        ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        nodes[i] = *node.getAppIdInfo();
        ASSERT_EQ(nodes[i].subclientId, kNoRecord);
    }
    std::string err, text;
    ASSERT_EQ(setComponentText(COMPONENT_TYPE_SUBCLIENT, kNoRecord, "value"), 0);
    ASSERT_EQ(tb::iface<SCInterface>()->writePairField(kNoRecord, 10001, 7, "pair", err, false, nullptr), 0) << err;
    auto pairStatus = [&err] {
        unsigned long number = 0;
        std::string pair;
        return tb::iface<SCInterface>()->readPairField(kNoRecord, 10001, number, pair, err, 0, nullptr);
    };

    ASSERT_EQ(ApplicationId(2, nodes[0].appId).removeApplicationId(nullptr), 0);
    EXPECT_EQ(componentText(COMPONENT_TYPE_SUBCLIENT, kNoRecord, text), 0) << "a node still stands on the id";
    EXPECT_EQ(pairStatus(), 0);
    ASSERT_EQ(ApplicationId(3, nodes[1].appId).removeApplicationId(nullptr), 0);
    EXPECT_EQ(componentText(COMPONENT_TYPE_SUBCLIENT, kNoRecord, text), YK_PROP_NOT_FOUND) << text;
    EXPECT_EQ(pairStatus(), YK_PROP_NOT_FOUND);
}

// A node's extended properties (kept by its five level ids, whatever the
// Korvel) go with the last node on those ids, and the pair fields of its
// subclient with the subclient; removing a client takes every extended
// property kept under its id (of its nodes and of the client itself), and
// none of a client whose id only begins with the same digits.
TEST_F(OwnRemovalsTest, ExtendedPropertiesAndPairFieldsGoWithTheirNode)
{
    const unsigned long client = newClient("seven", 7), longer = newClient("seventy", 70);
    AppIdInfo a, b;
    ASSERT_NO_FATAL_FAILURE(twoNodesOnOneSubclient(client, a, b));
    std::string err;
    auto extendedOf = [](const AppIdInfo& n) { return ExtendedProperties(n); };
    auto pairStatus = [&err](unsigned long subclient) {
        unsigned long number = 0;
        std::string text;
        return tb::iface<SCInterface>()->readPairField(subclient, 10001, number, text, err, 0, nullptr);
    };
    ASSERT_EQ(extendedOf(a).setDataClassificationQuery("size > 1", nullptr), 0);
    ASSERT_EQ(tb::iface<SCInterface>()->writePairField(a.subclientId, 10001, 7, "pair", err, false, nullptr), 0)
        << err;

    ASSERT_EQ(ApplicationId(2, a.appId).removeApplicationId(nullptr), 0);
    EXPECT_EQ(extendedOf(b).initProperties(nullptr), 0) << "the node of Korvel 3 still stands on those ids";
    EXPECT_EQ(pairStatus(a.subclientId), 0);
    ASSERT_EQ(ApplicationId(3, b.appId).removeApplicationId(nullptr), 0);
    EXPECT_EQ(extendedOf(b).initProperties(nullptr), YK_DB_NODATA);
    EXPECT_EQ(pairStatus(a.subclientId), YK_PROP_NOT_FOUND);

    // Removing the client.
    ApplicationId third(2, client, kAgent, "inst", "bs", "other");
    ASSERT_EQ(third.createApplicationId(nullptr), 0) << third.getErrorString();
    const AppIdInfo c = *third.getAppIdInfo();
    ApplicationId neighbours(2, longer, kAgent, "inst", "bs", "sc");
    ASSERT_EQ(neighbours.createApplicationId(nullptr), 0) << neighbours.getErrorString();
    const AppIdInfo n = *neighbours.getAppIdInfo();
    ASSERT_EQ(extendedOf(c).setDataClassificationQuery("size > 2", nullptr), 0);
    ASSERT_EQ(ExtendedProperties(client).setDataClassificationQuery("size > 3", nullptr), 0);
    ASSERT_EQ(extendedOf(n).setDataClassificationQuery("size > 4", nullptr), 0);
    ASSERT_EQ(ExtendedProperties(longer).setDataClassificationQuery("size > 5", nullptr), 0);

    ASSERT_EQ(YKClient(client).remove(nullptr), 0);
    ASSERT_EQ(newClient("seven again", client), client);
    EXPECT_EQ(extendedOf(c).initProperties(nullptr), YK_DB_NODATA);
    EXPECT_EQ(ExtendedProperties(client).initProperties(nullptr), YK_DB_NODATA);
    EXPECT_EQ(extendedOf(n).initProperties(nullptr), 0);
    EXPECT_EQ(ExtendedProperties(longer).initProperties(nullptr), 0);
}

}  // namespace
