// The node factories: the class each of the six levels of a node gets for
// every agent-type id. The tables are walked here (each id in one row, the
// defaults, every id's class); the rows themselves are checked against a few
// fixed cases where agent types of one family part ways. Without a back end
// every nested code reads as failed, so the agent types chosen by a code
// build their generic class.
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/AgentFamilies.h"
#include "AppMgr/AppTypeIds.h"
#include "AppMgr/ApplicationId.h"
#include "identity/NodeClassIds.h"

namespace {

// Shows the slots of a node built from a record, without resolving it.
struct Builder : ApplicationId {
    void build(const AppIdInfo& info)
    {
        appIdInfo = info;
        buildAll(nullptr);
    }
    Subclient* subclient() const { return subclient_.get(); }
    BackupSet* backupSet() const { return backupSet_.get(); }
    Instance* instance() const { return instance_.get(); }
    YKApplicationType* appType() const { return appType_.get(); }
    YKClient* client() const { return client_.get(); }
    YKKorvel* korvel() const { return korvel_.get(); }
    // The classes of the six slots, "-" for an empty one.
    template <class T>
    static std::string nameOf(const T* p)
    {
        return p ? typeid(*p).name() : "-";
    }
    std::vector<std::string> classes() const
    {
        return {nameOf(subclient()), nameOf(backupSet()), nameOf(instance()),
                nameOf(appType()),   nameOf(client()),    nameOf(korvel())};
    }
};

AppIdInfo fullRecord(unsigned long appTypeId)
{
    AppIdInfo r;
    r.korvelId = 2;
    r.clientId = 3;
    r.appTypeId = appTypeId;
    r.instanceId = 4;
    r.backupSetId = 5;
    r.subclientId = 6;
    return r;
}

struct Row {
    std::string level, cls, how;
    const std::type_info* type;
    std::vector<unsigned long> ids;
};
const std::vector<Row>& classRows()
{
    static const std::vector<Row> rows = {
#define YK_NODE_CLASS(level, cls, how, ...) {#level, #cls, #how, &typeid(cls), {__VA_ARGS__}},
#include "identity/NodeClasses.def"
    };
    return rows;
}
const std::map<std::string, const std::type_info*>& defaults()
{
    static const std::map<std::string, const std::type_info*> rows = {
#define YK_NODE_DEFAULT(level, cls) {#level, &typeid(cls)},
#include "identity/NodeClasses.def"
    };
    return rows;
}
struct NestedRow {
    std::string level, code, cls;
    std::vector<int> values;
};
const std::vector<NestedRow>& nestedRows()
{
    static const std::vector<NestedRow> rows = {
#define YK_NODE_NESTED(level, code, cls, ...) {#level, #code, #cls, {__VA_ARGS__}},
#include "identity/NodeClasses.def"
    };
    return rows;
}

const std::vector<std::string> kLevels = {"Subclient", "BackupSet", "Instance", "ApplicationType", "Client", "Korvel"};

// Whether the level tells the id apart: 1 to its last id, and the
// subclient policy at the levels that know it.
bool distinguished(const std::string& level, unsigned long id)
{
    if (level == "Instance") return id >= 1 && id <= kLastInstanceDistinguished;
    return (id >= 1 && id <= kLastDistinguished) || id == YK_APPTYPE_SubclientPolicy;
}

// The class the table gives a level for an id; the default for an id
// without a row and for ids the level does not tell apart.
const std::type_info* expected(const std::string& level, unsigned long id)
{
    const bool known = distinguished(level, id);
    if (known)
        for (const Row& row : classRows())
            if (row.level == level)
                for (unsigned long rowId : row.ids)
                    if (rowId == id) return row.type;
    return defaults().at(level);
}

std::vector<unsigned long> walkedIds()
{
    std::vector<unsigned long> ids;
    for (unsigned long id = 0; id <= YK_APPTYPE_SubclientPolicy + 500; ++id) ids.push_back(id);
    for (unsigned long id : {0x100000000ul, 0x100000000ul + 106, 0x100000000ul + YK_APPTYPE_SubclientPolicy,
                             ULONG_MAX - 1, ULONG_MAX})
        ids.push_back(id);
    return ids;
}

// Every id stands in one row of its level at most, inside the ids the
// level tells apart; every level has its default; every nested value stands
// once in its level's table of that code.
TEST(NodeClasses, EachIdStandsInOneRowOfItsLevel)
{
    std::map<std::string, std::set<unsigned long>> seen;
    for (const Row& row : classRows()) {
        for (unsigned long id : row.ids) {
            EXPECT_TRUE(seen[row.level].insert(id).second) << row.level << " id " << id << " twice";
            EXPECT_TRUE(distinguished(row.level, id)) << row.level << " id " << id;
        }
    }
    EXPECT_EQ(seen.size(), 4u);
    for (const std::string& level : kLevels) EXPECT_EQ(defaults().count(level), 1u) << level;
    std::map<std::string, std::set<int>> values;
    for (const NestedRow& row : nestedRows())
        for (int v : row.values) {
            EXPECT_TRUE(values[row.level + "/" + row.code].insert(v).second) << row.cls << " value " << v;
            EXPECT_TRUE(v > 0 && v < 64) << row.cls;
        }
    // The nested codes stand on the rows that read them.
    std::map<std::string, std::string> chosenBy;
    for (const Row& row : classRows())
        if (row.how.rfind("By", 0) == 0)
            for (unsigned long id : row.ids) chosenBy[row.level + " " + std::to_string(id)] = row.how;
    const std::map<std::string, std::string> wanted = {
        {"Subclient 64", "ByClusterType"},  {"Instance 64", "ByClusterType"},     {"Subclient 134", "ByCloudAppType"},
        {"BackupSet 134", "ByCloudAppType"}, {"Instance 134", "ByCloudAppType"}, {"Subclient 1030", "ByPolicyAgentType"},
    };
    EXPECT_EQ(chosenBy, wanted);
}

// Every id builds, at every level, the class its row gives (the default
// for the others), each for the level's own id; the agent-type level with
// the client id and the agent-type id.
TEST(NodeClasses, EveryIdBuildsTheClassOfItsRow)
{
    Builder node;
    for (unsigned long id : walkedIds()) {
        SCOPED_TRACE(id);
        node.build(fullRecord(id));
        ASSERT_NE(node.subclient(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*node.subclient())), std::type_index(*expected("Subclient", id)));
        EXPECT_EQ(node.subclient()->getSubclientId(), 6u);
        ASSERT_NE(node.backupSet(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*node.backupSet())), std::type_index(*expected("BackupSet", id)));
        EXPECT_EQ(node.backupSet()->getBackupSetId(), 5u);
        ASSERT_NE(node.instance(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*node.instance())), std::type_index(*expected("Instance", id)));
        EXPECT_EQ(node.instance()->getInstanceId(), 4u);
        ASSERT_NE(node.appType(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*node.appType())), std::type_index(*expected("ApplicationType", id)));
        EXPECT_EQ(node.appType()->getAppTypeId(), id);
        EXPECT_EQ(node.appType()->getClientId(), 3u);
        ASSERT_NE(node.client(), nullptr);
        EXPECT_EQ(typeid(*node.client()), typeid(YKClient));
        ASSERT_NE(node.korvel(), nullptr);
        EXPECT_EQ(typeid(*node.korvel()), typeid(YKKorvel));
    }
}

// Where agent types of one family part ways, and the ids the levels do not
// tell apart. Classes in slot order: subclient, backup set, instance, agent
// type.
TEST(NodeClasses, FamiliesPartWhereTheirAgentTypesDo)
{
    struct Case {
        unsigned long id;
        std::vector<const std::type_info*> classes;
    };
    const std::vector<Case> cases = {
        {0, {&typeid(Subclient), &typeid(BackupSet), &typeid(Instance), &typeid(YKApplicationType)}},
        {302, {&typeid(Subclient), &typeid(BackupSet), &typeid(Instance), &typeid(YKApplicationType)}},
        {1029, {&typeid(Subclient), &typeid(BackupSet), &typeid(Instance), &typeid(YKApplicationType)}},
        {1031, {&typeid(Subclient), &typeid(BackupSet), &typeid(Instance), &typeid(YKApplicationType)}},
        {1030, {&typeid(SubclientConf), &typeid(FsBackupSet), &typeid(Instance), &typeid(ApplicationTypeFS)}},
        {139, {&typeid(AzureActiveDirectorySubclient), &typeid(AzureActiveDirectoryBackupSet), &typeid(Instance),
               &typeid(ApplicationTypeAzureActiveDirectory)}},
        {301, {&typeid(DistributedSystemSubclient), &typeid(DistributedSystemBackupSet), &typeid(Instance),
               &typeid(ApplicationTypeDistributedSystem)}},
        {71, {&typeid(GroupwiseSubclient), &typeid(BackupSet), &typeid(MsExchange2000DbInstance),
              &typeid(ApplicationTypeGroupwise)}},
        {27, {&typeid(MsExchangeSubclient), &typeid(BackupSet), &typeid(MsExchangeDbInstance), &typeid(ApplicationTypeFS)}},
        {31, {&typeid(MsExchange2000Subclient), &typeid(BackupSet), &typeid(MsExchange2000DbInstance),
              &typeid(ApplicationTypeFS)}},
        {9, {&typeid(MsExchangeSubclient), &typeid(BackupSet), &typeid(MsExchangeDbInstance), &typeid(YKApplicationType)}},
        {15, {&typeid(MsExchange2000Subclient), &typeid(BackupSet), &typeid(MsExchange2000DbInstance),
              &typeid(YKApplicationType)}},
        {127, {&typeid(VUZSubclient), &typeid(BackupSet), &typeid(VUZInstance), &typeid(ApplicationTypeWinFSMovari)}},
        {130, {&typeid(WinXPFsSubclientConfiguration), &typeid(FsBackupSet), &typeid(Instance), &typeid(YKApplicationType)}},
        {54, {&typeid(MsXchgArchiverSubclient), &typeid(TitaniumMBoxBackupSet), &typeid(MsTitaniumMBoxInstance),
              &typeid(ApplicationTypeTitaniumMB)}},
        {64, {&typeid(DistributedSubclient), &typeid(FsBackupSet), &typeid(DistributedClusterInstance),
              &typeid(ApplicationTypeFS)}},
        {134, {&typeid(CloudAppsSubclient), &typeid(CloudAppsBackupSet), &typeid(CloudAppsInstance),
               &typeid(ApplicationTypeFS)}},
    };
    Builder node;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        node.build(fullRecord(c.id));
        const std::vector<std::string> built = node.classes();
        for (size_t level = 0; level < c.classes.size(); ++level)
            EXPECT_EQ(built[level], c.classes[level]->name()) << kLevels[level];
    }
}

// The builders do not look at the level's id: a node that names only a
// client and an agent type still gets all six objects, each for id 0. A
// subclient policy without a backup set is the one node without a
// subclient object.
TEST(NodeClasses, LevelsWithoutTheirIdsStillGetObjects)
{
    for (unsigned long appTypeId : {0ul, 1ul, 106ul, 1030ul}) {
        SCOPED_TRACE(appTypeId);
        AppIdInfo r;
        r.appTypeId = appTypeId;
        r.clientId = appTypeId == 0 ? 0 : 3;
        Builder node;
        node.build(r);
        EXPECT_EQ(node.subclient() == nullptr, appTypeId == 1030);
        ASSERT_NE(node.backupSet(), nullptr);
        EXPECT_EQ(node.backupSet()->getBackupSetId(), 0u);
        ASSERT_NE(node.instance(), nullptr);
        EXPECT_EQ(node.instance()->getInstanceId(), 0u);
        ASSERT_NE(node.appType(), nullptr);
        EXPECT_EQ(node.appType()->getAppTypeId(), appTypeId);
        EXPECT_NE(node.client(), nullptr);
        EXPECT_NE(node.korvel(), nullptr);
    }
}

// A second build replaces every object; the slots never keep an old one.
// The single builders replace their own slot only.
TEST(NodeClasses, RebuildingReplacesEveryObject)
{
    Builder node;
    node.build(fullRecord(106));
    AppIdInfo other = fullRecord(2);
    other.subclientId = 60;
    other.instanceId = 40;
    node.build(other);
    EXPECT_EQ(node.subclient()->getSubclientId(), 60u);
    EXPECT_EQ(typeid(*node.subclient()), typeid(OracleBackpack));
    EXPECT_EQ(node.instance()->getInstanceId(), 40u);
    EXPECT_EQ(node.appType()->getAppTypeId(), 2u);
    other.appTypeId = 1030;
    other.backupSetId = 0;
    node.build(other);
    EXPECT_EQ(node.subclient(), nullptr);

    Builder single;
    single.build(fullRecord(33));
    Instance* instance = single.instance();
    single.getAppIdInfo()->subclientId = 61;
    single.buildSubclient(nullptr);
    EXPECT_EQ(single.subclient()->getSubclientId(), 61u);
    EXPECT_EQ(single.instance(), instance);
    single.getAppIdInfo()->appTypeId = 106;
    single.buildBackupset(nullptr);
    single.buildInstance(nullptr);
    single.buildApplicationType(nullptr);
    single.buildClient(nullptr);
    single.buildKorvel(nullptr);
    EXPECT_EQ(typeid(*single.subclient()), typeid(WinXPFsSubclientConfiguration));
    EXPECT_EQ(typeid(*single.backupSet()), typeid(VirtualServerBackupSet));
    EXPECT_EQ(typeid(*single.instance()), typeid(InstanceTypeVirtualServer));
    EXPECT_EQ(typeid(*single.appType()), typeid(ApplicationTypeVirtualServer));
}

}  // namespace
