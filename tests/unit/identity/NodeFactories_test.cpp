// The node factories on the scriptable back end: the classes chosen by a
// code read from the back end (the cluster type and the cloud-app type of
// the instance, the subclient policy's agent type), how often each code is
// read, the mail archiver's switches, and the default number of backup
// streams.
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/CloudAppSubclients.h"
#include "AppMgr/CloudServiceInstances.h"
#include "AppMgr/ClusterInstances.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/DistributedSubclients.h"
#include "AppMgr/FileSystemSubclients.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/utilities.h"
#include "BackupSetBackend.h"
#include "ClientBackend.h"
#include "InstanceBackend.h"

namespace {

// The three level ids differ from each other and from the Korvel (2) and client (3) ids, so an id
// check such as getSubclientId() == kSubclient cannot pass on another level's id.
constexpr unsigned long kInstance = 4;
constexpr unsigned long kBackupSet = 5;
constexpr unsigned long kSubclient = 6;

// Builder fills appIdInfo straight from a record and exposes the raw slots subclient_, backupSet_
// and instance_. Unlike getSubclient and getInstance, which resolve an empty slot, these accessors
// read a slot as it stands and never reach the back end.
struct Builder : ApplicationId {
    explicit Builder(const AppIdInfo& r) { appIdInfo = r; }
    Subclient* subclient() const { return subclient_.get(); }
    BackupSet* backupSet() const { return backupSet_.get(); }
    Instance* instance() const { return instance_.get(); }
};

// Every record shares the same Korvel, client, backup-set and subclient ids. Only the agent type
// varies, and the instance id varies only for the wide-id case.
AppIdInfo record(unsigned long appTypeId, unsigned long instanceId = kInstance)
{
    AppIdInfo r;
    r.korvelId = 2;
    r.clientId = 3;
    r.appTypeId = appTypeId;
    r.instanceId = instanceId;
    r.backupSetId = kBackupSet;
    r.subclientId = kSubclient;
    return r;
}

// Compares dynamic class names rather than type_info objects, so a mismatch prints readable names.
// A null pointer yields "-", because typeid on a dereferenced null polymorphic pointer throws
// std::bad_typeid.
template <class T>
std::string nameOf(const T* p)
{
    return p ? typeid(*p).name() : "-";
}

class NodeFactoryCodes : public tb::EntityBackendTest {
protected:
    // Serving the backup-set property store lets the policy's agent type be answered from
    // policies.
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        policies.serve(backend());
    }
    // Counts calls to operation 6 of the instance interface, the load that fail(6, …) makes fail
    // below. Operation 12 is the backup-set load that answer<BSInterface, 12> overrides.
    int instanceLoads() { return count(AppMgrLibInterfaceType(InstInterface::kKind), 6); }
    int backupSetLoads() { return count(AppMgrLibInterfaceType(BSInterface::kKind), 12); }
    // Values are stored as integer text. The "Cloud Apps Instance Type" helper writes to the same
    // instance, kInstance.
    void clusterType(const std::string& value) { instances.put(kInstance, "Distributed Cluster Type", APPMGR_PROP_INT, value); }
    void cloudAppType(const std::string& value) { instances.put(kInstance, "Cloud Apps Instance Type", APPMGR_PROP_INT, value); }

    tb::BackupSetPropertyStore policies;
};

// Agent type 64: the instance's cluster type chooses the subclient and the
// instance class; an unlisted type keeps the generic pair.
TEST_F(NodeFactoryCodes, ClusterTypeChoosesTheSubclientAndTheInstance)
{
    // Rows "5" and "99" show that a listed generic code and an unlisted one both give the generic
    // pair, as the absent property does.
    struct Case {
        const char* type;  // nullptr: not stored
        const std::type_info& subclient;
        const std::type_info& instance;
    } cases[] = {
        {nullptr, typeid(DistributedSubclient), typeid(DistributedClusterInstance)},
        {"1", typeid(GreenplumSubclient), typeid(GreenplumInstance)},
        {"2", typeid(HadoopSubclient), typeid(HadoopInstance)},
        {"3", typeid(GPFSSubclient), typeid(GPFSInstance)},
        {"4", typeid(UXFSSubclient), typeid(UXFSInstance)},
        {"5", typeid(DistributedSubclient), typeid(DistributedClusterInstance)},
        {"8", typeid(MongoDbSubclient), typeid(MongoDBInstance)},
        {"9", typeid(CassandraSubclient), typeid(CassandraInstance)},
        {"11", typeid(GlusterFSSubclient), typeid(GlusterFSInstance)},
        {"13", typeid(LustreFSSubclient), typeid(LustreFSInstance)},
        {"16", typeid(SplunkSubclient), typeid(SplunkInstance)},
        {"99", typeid(DistributedSubclient), typeid(DistributedClusterInstance)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "absent");
        // Clears the previous row's stored type so that it cannot decide this row's classes.
        instances.clear();
        if (c.type) clusterType(c.type);
        Builder node(record(64));
        // The count is taken after Builder is constructed, so the difference covers only buildAll.
        const int before = instanceLoads();
        node.buildAll(nullptr);
        EXPECT_EQ(nameOf(node.subclient()), c.subclient.name());
        EXPECT_EQ(nameOf(node.instance()), c.instance.name());
        // The cluster type never changes the backup-set level; every row expects FsBackupSet.
        EXPECT_EQ(typeid(*node.backupSet()), typeid(FsBackupSet));
        EXPECT_EQ(node.subclient()->getSubclientId(), kSubclient);
        EXPECT_EQ(node.instance()->getInstanceId(), kInstance);
        // buildAll reads the cluster type once and hands it to both the subclient and instance
        // builders, so the difference is exactly 1.
        EXPECT_EQ(instanceLoads() - before, 1) << "one read for both levels";
    }
    // The kept cluster instance keeps what its read loaded.
    instances.clear();
    clusterType("5");
    Builder node(record(64));
    node.buildAll(nullptr);
    const int before = instanceLoads();
    // The out value starts at 0, so reading 5 can only come from the loaded property. The
    // unchanged load count on the next lines shows that no second read took place.
    auto type = App::DistributedClusterType(0);
    // The cast matches the class that row "5" above builds for this type.
    EXPECT_EQ(static_cast<DistributedClusterInstance*>(node.instance())->getClusterType(type, nullptr), 0);
    EXPECT_EQ(static_cast<int>(type), 5);
    EXPECT_EQ(instanceLoads(), before);
}

// The MongoDB instance takes the whole 64-bit instance id.
TEST_F(NodeFactoryCodes, MongoDbInstanceKeepsAllBitsOfItsId)
{
    // wide is 4294967300. Its low 32 bits equal kInstance (4), so an id cut to 32 bits would name
    // another instance, one with no stored type.
    const unsigned long wide = 0x100000000ul + kInstance;
    instances.put(wide, "Distributed Cluster Type", APPMGR_PROP_INT, "8");
    Builder node(record(64, wide));
    node.buildAll(nullptr);
    // ASSERT ends the check if the class differs, since the id check is then meaningless.
    ASSERT_EQ(typeid(*node.instance()), typeid(MongoDBInstance));
    EXPECT_EQ(node.instance()->getInstanceId(), wide);
}

// Agent type 134: the instance's cloud-app type chooses the class of the
// subclient, backup-set and instance levels.
TEST_F(NodeFactoryCodes, CloudAppTypeChoosesThreeLevels)
{
    // Only "3" changes the backup-set class. Some codes change only the subclient (4, 22, 23, 26,
    // 27) or only the instance (5, 6, 19–21, 24, 25), and 99 falls back to the generic triple.
    struct Case {
        const char* type;
        const std::type_info& subclient;
        const std::type_info& backupSet;
        const std::type_info& instance;
    } cases[] = {
        {nullptr, typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
        {"1", typeid(GoogleSubclient), typeid(CloudAppsBackupSet), typeid(GoogleInstance)},
        {"2", typeid(GoogleSubclient), typeid(CloudAppsBackupSet), typeid(GoogleInstance)},
        {"3", typeid(SalesforceSubclient), typeid(SalesforceBackupSet), typeid(SalesforceInstance)},
        {"4", typeid(RDSSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
        {"5", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(AmazonS3Instance)},
        {"6", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(AzureInstance)},
        {"7", typeid(OneDriveSubclient), typeid(CloudAppsBackupSet), typeid(OneDriveInstance)},
        {"8", typeid(OracleCloudSubclient), typeid(CloudAppsBackupSet), typeid(OracleCloudInstance)},
        {"9", typeid(OracleCloudSubclient), typeid(CloudAppsBackupSet), typeid(OracleCloudInstance)},
        {"10", typeid(OracleCloudSubclient), typeid(CloudAppsBackupSet), typeid(OracleCloudInstance)},
        {"19", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(OracleCloudInfraInstance)},
        {"20", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(GoogleCloudInstance)},
        {"21", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(AzureDataLakeInstance)},
        {"22", typeid(AmazonDynamoDBSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
        {"23", typeid(CosmosDBSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
        {"24", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(IbmCosInstance)},
        {"25", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(AlibabaInstance)},
        {"26", typeid(RedshiftSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
        {"27", typeid(DocumentDBSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
        {"35", typeid(V2CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(OneDriveInstance)},
        {"36", typeid(V2CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(OneDriveInstance)},
        {"99", typeid(CloudAppsSubclient), typeid(CloudAppsBackupSet), typeid(CloudAppsInstance)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "absent");
        instances.clear();
        if (c.type) cloudAppType(c.type);
        Builder node(record(134));
        const int before = instanceLoads();
        node.buildAll(nullptr);
        EXPECT_EQ(nameOf(node.subclient()), c.subclient.name());
        EXPECT_EQ(nameOf(node.backupSet()), c.backupSet.name());
        EXPECT_EQ(nameOf(node.instance()), c.instance.name());
        // As with the cluster type, buildAll shares one read among all three builders.
        EXPECT_EQ(instanceLoads() - before, 1) << "one read for the three levels";
    }
    // A single builder reads through its own temporary object.
    instances.clear();
    cloudAppType("3");
    Builder node(record(134));
    const int before = instanceLoads();
    // Called one at a time, each builder makes its own read, giving three loads. They still agree
    // on code 3, as the SalesforceBackupSet check shows.
    node.buildSubclient(nullptr);
    node.buildBackupset(nullptr);
    node.buildInstance(nullptr);
    EXPECT_EQ(instanceLoads() - before, 3);
    EXPECT_EQ(typeid(*node.backupSet()), typeid(SalesforceBackupSet));
}

// Agent type 1030: the policy's agent type chooses the subclient class; a
// policy node without a backup set reads nothing and has no subclient.
TEST_F(NodeFactoryCodes, PolicyAgentTypeChoosesTheSubclient)
{
    struct Case {
        const char* type;
        const std::type_info& subclient;
    } cases[] = {
        {nullptr, typeid(SubclientConf)},
        {"1", typeid(SubclientConf)},
        {"2", typeid(WinDotNetFsSubclientConfiguration)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "absent");
        // Clears the policy properties so that each row starts with only its own agent type
        // stored.
        policies.props().clear();
        if (c.type) policies.put("Associated subclient Policy Plx Type", APPMGR_PROP_INT, c.type);
        Builder node(record(1030));
        const int before = backupSetLoads();
        node.buildAll(nullptr);
        EXPECT_EQ(nameOf(node.subclient()), c.subclient.name());
        EXPECT_EQ(node.subclient()->getSubclientId(), kSubclient);
        EXPECT_EQ(typeid(*node.backupSet()), typeid(FsBackupSet));
        // typeid comparison is exact, so a class derived from Instance would fail here.
        EXPECT_EQ(typeid(*node.instance()), typeid(Instance));
        EXPECT_EQ(backupSetLoads() - before, 1);
    }
    // With backupSetId 0 the policy node gets no subclient object and makes no policy read. A
    // backup-set object is still built.
    AppIdInfo r = record(1030);
    r.backupSetId = 0;
    Builder node(r);
    const int before = backupSetLoads();
    node.buildAll(nullptr);
    EXPECT_EQ(node.subclient(), nullptr);
    EXPECT_NE(node.backupSet(), nullptr);
    EXPECT_EQ(backupSetLoads(), before);
}

// A read that fails (not only an absent property) builds the generic class
// of every level, never one chosen by an unset value.
TEST_F(NodeFactoryCodes, AFailedReadBuildsTheGenericClasses)
{
    // Every code is stored with a non-generic value, so a generic result can only come from the
    // failed read, not from an absent property.
    clusterType("2");
    cloudAppType("3");
    policies.put("Associated subclient Policy Plx Type", APPMGR_PROP_INT, "2");
    // The failure of operation 6 is set up again before the cloud build, so it covers each of the
    // two instance reads.
    instances.fail(6, 0x4444, "load failed");
    Builder cluster(record(64));
    cluster.buildAll(nullptr);
    EXPECT_EQ(typeid(*cluster.subclient()), typeid(DistributedSubclient));
    EXPECT_EQ(typeid(*cluster.instance()), typeid(DistributedClusterInstance));
    instances.fail(6, 0x4444, "load failed");
    Builder cloud(record(134));
    cloud.buildAll(nullptr);
    EXPECT_EQ(typeid(*cloud.subclient()), typeid(CloudAppsSubclient));
    EXPECT_EQ(typeid(*cloud.backupSet()), typeid(CloudAppsBackupSet));
    EXPECT_EQ(typeid(*cloud.instance()), typeid(CloudAppsInstance));
    // The policy read fails with status 0x4444 instead of finding no property; the stored "2"
    // would otherwise choose WinDotNetFsSubclientConfiguration.
    backend().answer<BSInterface, 12>(0x4444, "load failed");
    Builder policy(record(1030));
    policy.buildAll(nullptr);
    EXPECT_EQ(typeid(*policy.subclient()), typeid(SubclientConf));
}

// The builders set no status and write nothing to the log.
TEST_F(NodeFactoryCodes, BuildersSetNoStatusAndLogNothing)
{
    // The platform logs its own settings on first use.
    Builder(record(64)).buildAll(nullptr);
    instances.fail(6, 0x4444, "load failed");
    // The log is captured after a first build, so the platform's first-use lines fall outside the
    // comparison and only the failing buildAll is measured.
    Builder node(record(64));
    const std::string log = logText();
    node.buildAll(nullptr);
    EXPECT_EQ(node.getLastError(), 0);
    EXPECT_STREQ(node.getErrorString(), "");
    EXPECT_EQ(logText(), log);
}

// A getter resolves only while its slot is empty: objects built on an
// unresolved node are handed out without reaching the back end.
TEST_F(NodeFactoryCodes, GettersResolveOnlyForAnEmptySlot)
{
    // Agent type 33 fills every slot through buildAll. The getters then return objects without
    // calling operation 3 of the node interface, the resolution, and leave the status at 0.
    Builder node(record(33));
    node.buildAll(nullptr);
    EXPECT_NE(node.getSubclient(nullptr), nullptr);
    EXPECT_NE(node.getInstance(nullptr), nullptr);
    EXPECT_EQ(node.getLastError(), 0);
    EXPECT_EQ(count(AppMgrLibInterfaceType(AppIdInterface::kKind), 3), 0);
    AppIdInfo r = record(1030);
    r.backupSetId = 0;
    Builder policy(r);
    policy.buildAll(nullptr);
    // The policy node's subclient slot stays empty after buildAll, so getSubclient resolves. The
    // resolution answers not found, which returns null, sets that status and makes exactly one
    // call.
    backend().answer<AppIdInterface, 3>(YK_APPID_NOT_FOUND, "no such node");
    EXPECT_EQ(policy.getSubclient(nullptr), nullptr);
    EXPECT_EQ(policy.getLastError(), YK_APPID_NOT_FOUND) << "an empty slot of an unresolved node resolves";
    EXPECT_EQ(count(AppMgrLibInterfaceType(AppIdInterface::kKind), 3), 1);
}

// Agent types 54 and 137 build the mail archiver for an Exchange mailbox,
// not like-archiving; 67 and 68 the same class as constructed; 8, 9, 26
// and 27 the Exchange subclient, not like-archiving. The like-archiving
// switch shows in the absent auto-add setting of a default subclient, the
// mailbox switch in the archiver's defaults.
TEST_F(NodeFactoryCodes, MailArchiverSwitches)
{
    // Marks the subclient as the default one, the case in which the auto-add setting is read.
    subclients.setFlags(kSubclient, YK_SC_FLAG_DEFAULT);
    struct Case {
        unsigned long appTypeId;
        bool autoAdd;          // absent auto-add: not like-archiving
        bool mailboxDefaults;  // "Recall Link Body" among the defaults
    } cases[] = {{54, true, true}, {137, true, true}, {67, false, false}, {68, false, false},
                 {8, true, false}, {9, true, false},  {26, true, false},  {27, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appTypeId);
        subclients.clear();
        Builder node(record(c.appTypeId));
        node.buildAll(nullptr);
        auto* sc = dynamic_cast<MsExchangeSubclient*>(node.subclient());
        ASSERT_NE(sc, nullptr);
        // Starts at the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the next check.
        bool autoAdd = !c.autoAdd;
        EXPECT_EQ(sc->isAutoAddNewMailBoxToDefault(autoAdd, nullptr), 0);
        EXPECT_EQ(autoAdd, c.autoAdd);
        // The agent types above 50 (54, 137, 67, 68) must build the archiver class. 8, 9, 26 and
        // 27 must build the plain Exchange subclient.
        if (c.appTypeId > 50) {
            EXPECT_EQ(typeid(*sc), typeid(MsXchgArchiverSubclient));
            std::string text;
            // createDefaults writes the defaults to the subclient store, where the presence of
            // "Recall Link Body" shows the mailbox switch.
            EXPECT_EQ(sc->createDefaults(0, text, nullptr), 0);
            EXPECT_EQ(subclients.find(kSubclient, "Recall Link Body") != nullptr, c.mailboxDefaults);
        } else {
            EXPECT_EQ(typeid(*sc), typeid(MsExchangeSubclient));
        }
    }
}

class BackupStreams : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        // Serving the client store lets "SP Version Info" be read by client id.
        clients.serve(backend());
    }
    tb::ClientPropertyStore clients;
};

TEST_F(BackupStreams, ByAgentTypeAndWhatItReads)
{
    // Instances 43 and 53 and client 74 are left without properties to cover absent values. Worked
    // rows: agent 64 gives 4 for instances 0, 40 (type 1) and 41 (type 15), but 0 for 42 (type 2)
    // and for the unstored 43.
    instances.put(40, "Distributed Cluster Type", APPMGR_PROP_INT, "1");
    instances.put(41, "Distributed Cluster Type", APPMGR_PROP_INT, "15");
    instances.put(42, "Distributed Cluster Type", APPMGR_PROP_INT, "2");
    instances.put(50, "Cloud Apps Instance Type", APPMGR_PROP_INT, "33");
    instances.put(51, "Cloud Apps Instance Type", APPMGR_PROP_INT, "34");
    instances.put(52, "Cloud Apps Instance Type", APPMGR_PROP_INT, "3");
    clients.put(70, "SP Version Info", APPMGR_PROP_STRING, "10.0.0");
    clients.put(71, "SP Version Info", APPMGR_PROP_STRING, "11 SP22");
    clients.put(72, "SP Version Info", APPMGR_PROP_STRING, "11 SP21");
    clients.put(73, "SP Version Info", APPMGR_PROP_STRING, "12 SP1");
    // More rows: for agent 33, client 70 ("10.0.0"), 72 ("11 SP21") and the unstored 74 give 4,
    // while 71 ("11 SP22") and 73 ("12 SP1") give 0. Agent 38 gives 4 for every client shown. For
    // 134, instances 50 and 51 give 0, while 52 and the unstored 53 give -1.
    struct Case {
        int agentType, client, instance, streams;
    } cases[] = {
        {12, 0, 0, 2},     {106, 0, 0, 5},    {134, 0, 0, -1},  {134, 0, -3, -1}, {134, 0, 50, 0},
        {134, 0, 51, 0},   {134, 0, 52, -1},  {134, 0, 53, -1}, {64, 0, 0, 4},    {64, 0, -1, 4},
        {64, 0, 40, 4},    {64, 0, 41, 4},    {64, 0, 42, 0},   {64, 0, 43, 0},   {33, 0, 0, 4},
        {33, -5, 0, 4},    {38, 70, 0, 4},    {38, 73, 0, 4},   {33, 70, 0, 4},   {33, 71, 0, 0},
        {33, 72, 0, 4},    {33, 73, 0, 0},    {33, 74, 0, 4},   {1, 74, 0, 4},    {63, 73, 0, 0},
        {2, 70, 40, -1},   {0, 0, 0, -1},     {301, 1, 1, -1},  {13, 70, 0, -1},
    };
    for (const Case& c : cases) {
        // There is no SCOPED_TRACE in this loop, so the streamed message names the failing row.
        EXPECT_EQ(getDefaultNumberofBackupStreams(c.agentType, c.client, c.instance, nullptr), c.streams)
            << "agent type " << c.agentType << " client " << c.client << " instance " << c.instance;
    }
}

}  // namespace
