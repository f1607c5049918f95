// The distributed-cluster instances over the reference back end, loaded
// through the real dynamic-loading road: every settings row of every class
// round-trips through the back end's instance properties, and the
// coordinator node follows the stored cluster type, the data access nodes
// included. Nothing here is an operation the back end leaves unserved.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "BackendHome.h"
#include "ClusterRowCases.h"
#include "RowCases.h"
#include "QMMessageClasses.h"

namespace {

class ClusterInstanceBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    // A new instance record of the back end; its id.
    unsigned long newInstance()
    {
        const unsigned long id = nextId_++;
        std::string name = "cluster" + std::to_string(id), err;
        unsigned long flags = 0;
        tb::seedRecord(InstInterfaceType, id);
        EXPECT_EQ(tb::iface<InstInterface>()->updateInstance(id, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        return id;
    }

    tb::TempHome home{"appmgr-cluster"};
    unsigned long nextId_ = 300;
};

// Each row on an instance of its own: absent values, two writes read back by
// a fresh object of the class, the stored name and type code as the back end
// hands them out again.
TEST_F(ClusterInstanceBackendTest, EveryRowRoundTrips)
{
    const std::vector<tb::ClusterRow> rows = tb::clusterRowCases(tb::familyKeyOf);

    std::string cls;
    unsigned long id = 0;
    tb::RowHarness<DistributedClusterInstance> h;
    h.extra = [&](const tb::ClusterRow& row) { cls = row.cls; };
    h.restart = [&] { id = newInstance(); };
    h.make = [&] { return tb::makeClusterInstance(cls, id); };
    h.stored = [&](const std::string& key) -> std::optional<tb::RowStored> {
        Instance probe(id);
        int status = 0;
        const ApplProperty* p = probe.getProperty(key, status, nullptr);
        if (p == nullptr || p->getNameString() != key) return std::nullopt;
        return tb::RowStored{p->getNameString(), static_cast<unsigned long>(p->getType()), p->getValueString()};
    };
    h.literalOf = tb::literalsOf(tb::familyLiterals());
    tb::walkRows(rows, h);
}

// The coordinator node by stored type, through the back end: the property of
// the type, the first data access node (64 bits of it) for 11 and 13, none
// usable giving 0 with YK_DB_NODATA, and Greenplum's master alone.
TEST_F(ClusterInstanceBackendTest, CoordinatorNodeByStoredType)
{
    struct Case {
        int type;
        const char* property;  // written by setCoordinatorNode
        std::optional<std::string> nodes;
        unsigned long read;
        int status;
    };
    const std::string wide = tb::dataAccessNodesText({(1LL << 40) + 3, 7});
    const Case cases[] = {
        {0, "Coordinator Node", std::nullopt, 9, 0},
        {1, "Greenplum Master Client Id", std::nullopt, 9, 0},
        {6, "Solr Index Client Id", std::nullopt, 9, 0},
        {7, "Coordinator Node", std::nullopt, 9, 0},
        {11, "Coordinator Node", wide, (1UL << 40) + 3, 0},
        {13, "Coordinator Node", std::nullopt, 0, YK_DB_NODATA},
        {13, "Coordinator Node", std::string("<App_DataAccessNodes />"), 0, YK_DB_NODATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const unsigned long id = newInstance();
        DistributedClusterInstance writer(id);
        ASSERT_EQ(writer.setClusterType(App::DistributedClusterType(c.type), nullptr), 0);
        if (c.nodes) {
            ASSERT_EQ(writer.setDataAccessNodes(*c.nodes, nullptr), 0);
        }
        ASSERT_EQ(writer.setCoordinatorNode(9, nullptr), 0);

        std::unique_ptr<DistributedClusterInstance> reader = std::make_unique<DistributedClusterInstance>(id);
        unsigned long node = 99;
        EXPECT_EQ(reader->getCoordinatorNode(node, nullptr), c.status);
        EXPECT_EQ(node, c.read);
        unsigned long stored = 0;
        GreenplumInstance probe(id);
        int status = 0;
        const ApplProperty* p = probe.getProperty(c.property, status, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getValueString(), "9");
        EXPECT_EQ(p->getType(), APPMGR_PROP_ULONG);
        EXPECT_EQ(probe.getMasterClientId(stored, nullptr), c.type == 1 ? 0 : YK_PROP_NOT_FOUND);
    }

    const unsigned long id = newInstance();
    GreenplumInstance gp(id);
    unsigned long node = 99;
    EXPECT_EQ(gp.getCoordinatorNode(node, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(node, 99u);
    EXPECT_EQ(gp.setCoordinatorNode(1UL << 33, nullptr), 0);
    EXPECT_EQ(GreenplumInstance(id).getCoordinatorNode(node, nullptr), 0);
    EXPECT_EQ(node, 1UL << 33);
}

// A MongoDB instance of an id above 32 bits reads and writes its own record.
TEST_F(ClusterInstanceBackendTest, MongoDBInstanceIdAbove32Bits)
{
    nextId_ = (1UL << 32) + 5;
    const unsigned long wide = newInstance();
    nextId_ = 5;
    const unsigned long narrow = newInstance();
    ASSERT_EQ(MongoDBInstance(narrow).setPort(1, nullptr), 0);
    ASSERT_EQ(MongoDBInstance(wide).setPort(27017, nullptr), 0);
    int port = 0;
    EXPECT_EQ(MongoDBInstance(wide).getPort(port, nullptr), 0);
    EXPECT_EQ(port, 27017);
    EXPECT_EQ(MongoDBInstance(narrow).getPort(port, nullptr), 0);
    EXPECT_EQ(port, 1);
}

}  // namespace
