// The distributed-cluster instances: every settings row, the coordinator
// node and type name by cluster type, the data access nodes, the Greenplum
// coordinator, the generic accessors and the 64-bit instance and client ids.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "InstanceBackend.h"
#include "ClusterRowCases.h"
#include "RowCases.h"
#include "QMMessageClasses.h"

namespace {

constexpr unsigned long kId = 5;
const char* const kType = "Distributed Cluster Type";
const char* const kCoordinator = "Coordinator Node";
const char* const kMaster = "Greenplum Master Client Id";
const char* const kSolr = "Solr Index Client Id";
const char* const kNodes = "Data Access Nodes";

class ClusterInstanceTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        instances.putRecord(kId, {"cluster5", 0, 0, 0, 0, "GUID-5"});
    }
    void storeType(int type) { instances.put(kId, kType, APPMGR_PROP_INT, std::to_string(type)); }
    std::string storedValue(const char* name)
    {
        const tb::StoredProperty* p = instances.find(kId, name);
        return p ? p->value : "<none>";
    }
};

// ---------------------------------------------------------------- rows

// Every row of AppMgr/rows/ClusterInstanceRows.def on an object of its
// class: absent values (Keep rows: YK_PROP_NOT_FOUND, the caller's value
// kept), round trips under the exact key with the row's type code, the name
// table's text as the key, and the table entries of the virtual rows.
TEST_F(ClusterInstanceTest, EverySettingRow)
{
    const std::vector<tb::ClusterRow> rows = tb::clusterRowCases(tb::familyKeyOf);
    EXPECT_EQ(rows.size(), 90u);

    // The virtual operations the cluster instance adds behind Instance's, in
    // order; Greenplum overrides the first two.
    const long first = tb::tableEntry(&DistributedClusterInstance::getCoordinatorNode);
    EXPECT_EQ(first, 56);  // behind getIgnoreKorvelOperationRules
    EXPECT_EQ(tb::tableEntry(&DistributedClusterInstance::setCoordinatorNode), first + 1);
    EXPECT_EQ(tb::tableEntry(&DistributedClusterInstance::getDistributedBackupClusterTypeName), first + 2);
    EXPECT_EQ(tb::tableEntry(&GreenplumInstance::getCoordinatorNode), first);
    EXPECT_EQ(tb::tableEntry(&GreenplumInstance::setCoordinatorNode), first + 1);

    std::string cls;
    tb::RowHarness<DistributedClusterInstance> h;
    h.extra = [&](const tb::ClusterRow& row) { cls = row.cls; };
    h.restart = [&] { instances.clear(); };
    h.make = [&] { return tb::makeClusterInstance(cls, kId); };
    h.stored = tb::storedIn(instances, kId);
    h.literalOf = tb::literalsOf(tb::familyLiterals());
    h.pinnedSlots = {{"setDataAccessNodes", first + 3}, {"getDataAccessNodes", first + 4},
                     {"getClusterType", -1},            {"setClusterType", -1},
                     {"getMasterClientId", -1},         {"getHadoopConfig", -1}};
    tb::walkRows(rows, h);
}

// The stored texts the walker's samples do not show: the odd spellings, the
// blank (or none) before "/>" in the XML defaults, a stored "false".
TEST_F(ClusterInstanceTest, StoredNamesAndDefaultTexts)
{
    EXPECT_EQ(tb::familyKeyOf("YK_GREENPLUM_MASTER_DIRECTORY"), "Master Diretory");
    EXPECT_EQ(tb::familyKeyOf("YK_CASSANDRA_GATEWAY_PASSWORD"), "Cassandra gateway passowrd");
    EXPECT_EQ(tb::familyKeyOf("YK_CASSANDRD_GATEWAY_USERNAME"), "Cassandra gateway username");

    std::string text;
    HadoopInstance hadoop(kId);
    EXPECT_EQ(hadoop.getHBaseBackupStatus(text, nullptr), 0);
    EXPECT_EQ(text, "<App_HBaseBackupJobStatus/>");
    EXPECT_EQ(hadoop.getHBaseConfigXML(text, nullptr), 0);
    EXPECT_EQ(text, "<App_HBaseConfig/>");
    text = "mine";
    EXPECT_EQ(hadoop.getHadoopConfig(text, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "mine");
    EXPECT_EQ(hadoop.getStatus(), YK_PROP_NOT_FOUND);

    CassandraInstance cassandra(kId);
    EXPECT_EQ(cassandra.getJMXConfig(text, nullptr), 0);
    EXPECT_EQ(text, "<App_JMXConnection />");
    EXPECT_EQ(cassandra.getAuthConfig(text, nullptr), 0);
    EXPECT_EQ(text, "<App_AuthConfig />");

    GreenplumInstance greenplum(kId);
    unsigned int port = 0;
    EXPECT_EQ(greenplum.getMasterPort(port, nullptr), 0);
    EXPECT_EQ(port, 5439u);
    EXPECT_EQ(greenplum.getDefaultDatabaseName(text, nullptr), 0);
    EXPECT_EQ(text, "template1");

    instances.put(kId, "cassandra enable commit log backups", APPMGR_PROP_BOOL, "false");
    CassandraInstance stored(kId);
    bool on = true;
    EXPECT_EQ(stored.getEnableCommitLogBackup(on, nullptr), 0);
    EXPECT_FALSE(on);
}

// ---------------------------------------------------------------- coordinator node and type name

// The source of the coordinator node and the name, by stored cluster type:
// every property holds a distinct id, so the id read tells which was read.
TEST_F(ClusterInstanceTest, CoordinatorNodeAndNameFollowTheStoredType)
{
    struct Case {
        std::optional<int> type;
        const char* name;
        unsigned long read;     // 5 Coordinator Node, 6 master, 7 Solr, 12 first node
        const char* writesTo;
    };
    const Case cases[] = {
        {std::nullopt, "Unknown", 5, kCoordinator},
        {0, "Unknown", 5, kCoordinator},    {1, "Greenplum", 6, kMaster},   {2, "Hadoop", 5, kCoordinator},
        {3, "GPFS", 5, kCoordinator},       {4, "UXFS", 5, kCoordinator},   {5, "winfs", 5, kCoordinator},
        {6, "solr", 7, kSolr},              {7, "solr", 5, kCoordinator},   {8, "MongoDB", 5, kCoordinator},
        {9, "Cassandra", 5, kCoordinator},  {10, "Unknown", 5, kCoordinator},
        {11, "GLUSTERFS", 12, kCoordinator}, {12, "Unknown", 5, kCoordinator},
        {13, "LUSTREFS", 12, kCoordinator}, {14, "Unknown", 5, kCoordinator}, {15, "Unknown", 5, kCoordinator},
        {16, "Splunk", 5, kCoordinator},    {17, "Unknown", 5, kCoordinator}, {-1, "Unknown", 5, kCoordinator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? std::to_string(*c.type) : "absent");
        instances.clear();
        if (c.type) storeType(*c.type);
        instances.put(kId, kCoordinator, APPMGR_PROP_ULONG, "5");
        instances.put(kId, kMaster, APPMGR_PROP_ULONG, "6");
        instances.put(kId, kSolr, APPMGR_PROP_ULONG, "7");
        instances.put(kId, kNodes, APPMGR_PROP_STRING, tb::dataAccessNodesText({12, 7}));

        DistributedClusterInstance inst(kId);
        std::string name;
        EXPECT_EQ(inst.getDistributedBackupClusterTypeName(name, nullptr), 0);
        EXPECT_EQ(name, c.name);
        unsigned long node = 99;
        EXPECT_EQ(inst.getCoordinatorNode(node, nullptr), 0);
        EXPECT_EQ(node, c.read);

        // The write goes under the type's name with type code 10; types 11
        // and 13 still read the first node afterwards.
        EXPECT_EQ(inst.setCoordinatorNode(9, nullptr), 0);
        EXPECT_EQ(storedValue(c.writesTo), "9");
        EXPECT_EQ(instances.find(kId, c.writesTo)->type, static_cast<unsigned long>(APPMGR_PROP_ULONG));
        EXPECT_EQ(inst.getCoordinatorNode(node, nullptr), 0);
        EXPECT_EQ(node, c.read == 12 ? 12u : 9u);
    }
}

// An absent property is 0 with status 0 on the plain class, type 1 included;
// a failed type read counts as type 0 and is not reported, but the name
// query reports it with "Unknown".
TEST_F(ClusterInstanceTest, AbsentValuesAndFailedTypeReads)
{
    for (int type : {0, 1, 6}) {
        SCOPED_TRACE(type);
        instances.clear();
        storeType(type);
        DistributedClusterInstance inst(kId);
        unsigned long node = 99;
        EXPECT_EQ(inst.getCoordinatorNode(node, nullptr), 0);
        EXPECT_EQ(node, 0u);
    }

    instances.clear();
    storeType(11);
    instances.fail(6, 0x4711, "load failed");
    DistributedClusterInstance failing(kId);
    std::string name = "before";
    EXPECT_EQ(failing.getDistributedBackupClusterTypeName(name, nullptr), 0x4711);
    EXPECT_EQ(name, "Unknown");
    // The type read fails alone: type 0's property answers, unreported.
    instances.put(kId, kCoordinator, APPMGR_PROP_ULONG, "5");
    instances.put(kId, kNodes, APPMGR_PROP_STRING, tb::dataAccessNodesText({12}));
    unsigned long node = 99;
    instances.fail(6, 0x4711, "load failed");
    EXPECT_EQ(DistributedClusterInstance(kId).getCoordinatorNode(node, nullptr), 0);
    EXPECT_EQ(node, 5u);
    instances.clear();
    storeType(1);
    instances.fail(6, 0x4711, "load failed");
    EXPECT_EQ(DistributedClusterInstance(kId).setCoordinatorNode(9, nullptr), 0);
    EXPECT_EQ(storedValue(kCoordinator), "9");
    EXPECT_EQ(storedValue(kMaster), "<none>");
    // Both reads fail: the failure, the caller's value kept.
    instances.fail(6, 0x4711, "load failed");
    instances.fail(6, 0x4711, "load failed");
    node = 99;
    EXPECT_EQ(DistributedClusterInstance(kId).getCoordinatorNode(node, nullptr), 0x4711);
    EXPECT_EQ(node, 99u);
}

// Types 11 and 13: the first data access node's client id, all 64 bits of
// it; no usable node gives 0 with YK_DB_NODATA.
TEST_F(ClusterInstanceTest, DataAccessNodeCases)
{
    struct Case {
        const char* label;
        std::optional<std::string> text;
        unsigned long node;
        int status;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0, YK_DB_NODATA},
        {"empty message", std::string("<App_DataAccessNodes />"), 0, YK_DB_NODATA},
        {"empty text", std::string(""), 0, YK_DB_NODATA},
        {"not XML", std::string("<App_DataAccessNodes><list"), 0, YK_DB_NODATA},
        {"two nodes", tb::dataAccessNodesText({12, 7}), 12, 0},
        {"id above 2^31", tb::dataAccessNodesText({3000000000LL, 7}), 3000000000UL, 0},
        {"id above 2^32", tb::dataAccessNodesText({(1LL << 40) + 3, 7}), (1UL << 40) + 3, 0},
    };
    for (int type : {11, 13}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(type) + " " + c.label);
            instances.clear();
            storeType(type);
            if (c.text) instances.put(kId, kNodes, APPMGR_PROP_STRING, *c.text);
            std::unique_ptr<DistributedClusterInstance> inst;
            if (type == 11)
                inst = std::make_unique<GlusterFSInstance>(kId);
            else
                inst = std::make_unique<LustreFSInstance>(kId);
            unsigned long node = 99;
            EXPECT_EQ(inst->getCoordinatorNode(node, nullptr), c.status);
            EXPECT_EQ(node, c.node);
            EXPECT_EQ(inst->getStatus(), c.status);
        }
    }

    // The text itself is stored and returned unchanged; absent it is "".
    instances.clear();
    DistributedClusterInstance inst(kId);
    std::string text = "x";
    EXPECT_EQ(inst.getDataAccessNodes(text, nullptr), 0);
    EXPECT_EQ(text, "");
    const std::string nodes = tb::dataAccessNodesText({4});
    EXPECT_EQ(inst.setDataAccessNodes(nodes, nullptr), 0);
    EXPECT_EQ(storedValue(kNodes), nodes);
}

// ---------------------------------------------------------------- kinds

// Greenplum's coordinator is the master's client id whatever the stored
// type; absent, the caller's value stays and the status is "not found".
TEST_F(ClusterInstanceTest, GreenplumCoordinatorIsTheMaster)
{
    storeType(11);
    instances.put(kId, kCoordinator, APPMGR_PROP_ULONG, "5");
    instances.put(kId, kNodes, APPMGR_PROP_STRING, tb::dataAccessNodesText({12}));
    std::unique_ptr<DistributedClusterInstance> gp = std::make_unique<GreenplumInstance>(kId);
    unsigned long node = 99;
    EXPECT_EQ(gp->getCoordinatorNode(node, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(node, 99u);
    EXPECT_EQ(gp->getStatus(), YK_PROP_NOT_FOUND);

    EXPECT_EQ(gp->setCoordinatorNode(42, nullptr), 0);
    EXPECT_EQ(storedValue(kMaster), "42");
    EXPECT_EQ(storedValue(kCoordinator), "5");
    unsigned long master = 0;
    EXPECT_EQ(GreenplumInstance(kId).getMasterClientId(master, nullptr), 0);
    EXPECT_EQ(master, 42u);
    EXPECT_EQ(GreenplumInstance(kId).setMasterClientId(1UL << 40, nullptr), 0);
    EXPECT_EQ(GreenplumInstance(kId).getCoordinatorNode(node, nullptr), 0);
    EXPECT_EQ(node, 1UL << 40);
}

// The file-system kinds name and find their coordinator by the stored type,
// not by their class, and are deleted whole through either base.
TEST_F(ClusterInstanceTest, FileSystemKindsFollowTheStoredType)
{
    using Make = std::function<Instance*()>;
    const Make makers[] = {[] { return new GPFSInstance(kId); }, [] { return new UXFSInstance(kId); },
                           [] { return new GlusterFSInstance(kId); }, [] { return new LustreFSInstance(kId); },
                           [] { return new DistributedWinFSInstance(kId); }};
    for (const Make& make : makers) {
        for (std::optional<int> type : {std::optional<int>(), std::optional<int>(5)}) {
            instances.clear();
            if (type) storeType(*type);
            std::unique_ptr<Instance> inst(make());
            auto* cluster = dynamic_cast<DistributedClusterInstance*>(inst.get());
            ASSERT_NE(cluster, nullptr);
            std::string name;
            EXPECT_EQ(cluster->getDistributedBackupClusterTypeName(name, nullptr), 0);
            EXPECT_EQ(name, type ? "winfs" : "Unknown");
            unsigned long node = 99;
            EXPECT_EQ(cluster->getCoordinatorNode(node, nullptr), 0);
            EXPECT_EQ(node, 0u);
        }
    }
}

// MongoDB keeps all 64 bits of its instance id: an id of 2^32 or more reads
// its own instance, not the one of its low 32 bits.
TEST_F(ClusterInstanceTest, MongoDBKeepsTheWholeInstanceId)
{
    const unsigned long wide = (1UL << 32) + kId;
    instances.put(kId, "MongoDB Port", APPMGR_PROP_INT, "1");
    instances.put(wide, "MongoDB Port", APPMGR_PROP_INT, "27017");
    MongoDBInstance mongo(wide);
    EXPECT_EQ(mongo.getInstanceId(), wide);
    int port = 0;
    EXPECT_EQ(mongo.getPort(port, nullptr), 0);
    EXPECT_EQ(port, 27017);
    const unsigned int narrow = kId;
    MongoDBInstance small(narrow);
    EXPECT_EQ(small.getPort(port, nullptr), 0);
    EXPECT_EQ(port, 1);
}

// The generic accessors read and write any name, and the Splunk settings are
// exactly what they store under Splunk's names.
TEST_F(ClusterInstanceTest, GenericAccessorsAndSplunk)
{
    DistributedClusterInstance inst(kId);
    std::string text = "x";
    int number = 3;
    EXPECT_EQ(inst.getStringProperty("No Such", text, nullptr), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(inst.getIntProperty("No Such", number, nullptr), 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(inst.setStringProperty("Splunk Url", "https://splunk:8089", nullptr), 0);
    EXPECT_EQ(inst.setIntProperty("Splunk Primary Node Client Id", -17, nullptr), 0);
    EXPECT_EQ(instances.find(kId, "Splunk Primary Node Client Id")->type, static_cast<unsigned long>(APPMGR_PROP_INT));

    SplunkInstance splunk(kId);
    EXPECT_EQ(splunk.getUrl(text, nullptr), 0);
    EXPECT_EQ(text, "https://splunk:8089");
    EXPECT_EQ(splunk.getPrimaryNodeClientId(number, nullptr), 0);
    EXPECT_EQ(number, -17);

    instances.fail(7, 0x5150, "write failed");
    EXPECT_EQ(splunk.setPassword("secret", nullptr), 0x5150);
    EXPECT_EQ(splunk.getStatus(), 0x5150);
}

// ---------------------------------------------------------------- the read without a default

// The instance's read that keeps the caller's value when nothing is stored,
// answering the status its caller names; and a Keep row marked AbsentOk,
// which answers 0.
class KeptReads : public Instance {
public:
    using Instance::Instance;
    int kept(std::string& value, int absentStatus)
    {
        return readInstancePropertyKept<std::string>("Some Setting", APPMGR_PROP_STRING, value, nullptr,
                                                     absentStatus);
    }
    int keptNotFound(std::string& value)
    {
        return readInstancePropertyKept<std::string>("Some Setting", APPMGR_PROP_STRING, value, nullptr);
    }
    int keptOk(int& value)
    {
        return rowGet<int, YkAbsent::Keep, YkHow::AbsentOk>("Some Number", APPMGR_PROP_INT, value, 0, 0, nullptr);
    }
};

TEST_F(ClusterInstanceTest, ReadsWithoutADefault)
{
    KeptReads inst(kId);
    std::string text = "mine";
    EXPECT_EQ(inst.keptNotFound(text), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "mine");
    EXPECT_EQ(inst.kept(text, 0), 0);
    EXPECT_EQ(text, "mine");
    EXPECT_EQ(inst.getStatus(), 0);
    int number = 4;
    EXPECT_EQ(inst.keptOk(number), 0);
    EXPECT_EQ(number, 4);

    instances.put(kId, "Some Setting", APPMGR_PROP_STRING, "stored");
    instances.put(kId, "Some Number", APPMGR_PROP_INT, "8");
    KeptReads found(kId);
    EXPECT_EQ(found.kept(text, 0), 0);
    EXPECT_EQ(text, "stored");
    EXPECT_EQ(found.keptOk(number), 0);
    EXPECT_EQ(number, 8);
}

}  // namespace
