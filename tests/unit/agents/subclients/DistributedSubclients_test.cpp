// The distributed subclients: their accessor table walked as one
// (AppMgr/rows/DistributedSubclientRows.def), the filling of the first node
// of a Solr node list, the preserve-PIT flag of Cassandra's backed-up content
// and the cluster-type lookup.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClusterInstances.h"
#include "AppMgr/DerivedSubclients.h"
#include "InstanceBackend.h"
#include "QMMessageClasses.h"
#include "RowCases.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"
#include "entities/SubclientInternal.h"

namespace {

// The subclient registered by these fixtures; kId + 1 is a second one in the cloud-database test.
constexpr unsigned long kId = 73;
// The pair of tags handed to getlistobject to reach the node list of a DataAccessNodes message.
// nodeList and nodesOf use the same pair, so what one builds the other finds.
constexpr std::uint32_t kNodesTag = 518983043u;
constexpr std::uint32_t kNodeListTag = 6051235u;

// One object of each distributed class over kId. With derived set, DistributedSubclient's rows run
// on the MongoDbSubclient and AmazonDynamoDBSubclient's on the CosmosDBSubclient, so the same row
// table is checked through a second object.
struct Objects {
    explicit Objects(bool derived) : derived(derived), classes(kId, kId, kId, kId, kId, kId, kId, kId, kId) {}
    template <class C>
    C& as()
    {
        // if constexpr compiles each redirect only for its own C. Every other class, and both of
        // these when derived is false, gets its own tuple element.
        if constexpr (std::is_same_v<C, DistributedSubclient>) {
            if (derived) return std::get<MongoDbSubclient>(classes);
        } else if constexpr (std::is_same_v<C, AmazonDynamoDBSubclient>) {
            if (derived) return std::get<CosmosDBSubclient>(classes);
        }
        return std::get<C>(classes);
    }
    bool derived;
    std::tuple<DistributedSubclient, MongoDbSubclient, GPFSSubclient, CassandraSubclient, HadoopSubclient,
               SplunkSubclient, LustreFSSubclient, AmazonDynamoDBSubclient, CosmosDBSubclient>
        classes;
};

const std::vector<tb::RowCase<Objects>>& table()
{
    // Built once, on the first call, from the .def with YK_ROW expanded as YK_CASE, and shared by
    // both parameter values.
    static const std::vector<tb::RowCase<Objects>> rows = [] {
        std::vector<tb::RowCase<Objects>> rows;
#define YK_CASE_ENTITY Objects
#define YK_CASE_KEY(name) tb::rowKey(name)
#define YK_CASE_CTX nullptr
#define YK_ROW YK_CASE
#include "AppMgr/rows/DistributedSubclientRows.def"
#include "RowCasesEnd.h"
        return rows;
    }();
    return rows;
}

// The bool parameter is passed to Objects. false walks the declaring classes and true the
// redirected objects, named by the instantiation below.
class DistributedRowsTest : public tb::OneSubclientTest, public ::testing::WithParamInterface<bool> {
protected:
    DistributedRowsTest() : OneSubclientTest({kId, "dist", "GUID-73", 0, 0, 0, 0}) {}
};

TEST_P(DistributedRowsTest, WalkEveryRow)
{
    const bool derived = GetParam();
    tb::RowHarness<Objects> h = rowHarness<Objects>(derived);
    // DistributedSubclient's rows are its new virtual operations, in table
    // order after SubclientConf's; the other classes' rows are plain members.
    const long first = tb::tableEntry(&SubclientConf::getFilters) + 1;
    // Only DistributedSubclient rows get a table entry, first plus their position among those
    // rows. Their .def order must therefore match the table order: setDataAccessNodes at first,
    // getDataAccessNodes at first + 1, setSolrAccessNodes at first + 2. Any other row is pinned to
    // -1.
    std::vector<std::string> declaring;
    for (const tb::RowCase<Objects>& row : table()) {
        if (row.cls != "DistributedSubclient") {
            h.pinnedSlots[row.fn] = -1;
            continue;
        }
        h.pinnedSlots[row.fn] = first + static_cast<long>(declaring.size());
        declaring.push_back(row.fn);
    }
    // Both name files feed one map, so a row keyed by a distributed name or a unit name finds its
    // text.
    h.literalOf = tb::rowLiterals([](std::map<std::string, std::string>& m) {
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "AppMgr/names/DistributedSubclientNames.def"
#define YK_PROPNAME_UNIT(id, literal) m[#id] = literal;
#include "names/SubclientUnitNames.def"
    });
    // Gives the preserve-PIT flag carried by the most recent write in the store's history.
    h.lastWritePit = [this]() -> std::optional<bool> { return store.history().back().preservePIT; };
    h.extra = [&](const tb::RowCase<Objects>& row) {
        // Only setters whose row lowers the flag (YkPit::Off) get this check.
        if (row.shape != tb::RowShape::Set || row.pit != YkPit::Off) return;
        // Put back whatever the write gave, with the flag as it was.
        for (bool before : {true, false}) {
            restart();
            Objects o(derived);
            o.as<CassandraSubclient>().setPreservePIT(before);
            // Under a failing write the setter must answer the back end's 0x6161 and send the flag
            // off. Afterwards the object's own flag must be back at its starting value, for both
            // true and false.
            store.fail(6, 0x6161, "write failed");
            std::string sent;
            EXPECT_EQ(row.write(o, 0, sent), 0x6161);
            EXPECT_FALSE(scCalls<6>().back().arg<bool>(2)) << "the failed write went out with the flag off";
            EXPECT_EQ(o.as<CassandraSubclient>().getPreservePIT(), before);
        }
    };
    tb::walkRows(table(), h);

    // After the walk, these tie the collected order to the real table entries. getSolrIndexNodes
    // has no entry.
    EXPECT_EQ(declaring, (std::vector<std::string>{"setDataAccessNodes", "getDataAccessNodes", "setSolrAccessNodes"}));
    EXPECT_EQ(tb::tableEntry(&DistributedSubclient::setDataAccessNodes), first);
    EXPECT_EQ(tb::tableEntry(&DistributedSubclient::setSolrAccessNodes), first + 2);
    EXPECT_EQ(tb::tableEntry(&DistributedSubclient::getSolrIndexNodes), -1);
}

INSTANTIATE_TEST_SUITE_P(DeclaringAndDerivedClasses, DistributedRowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Derived") : std::string("Declaring");
                         });

// ---- node lists

struct Node {
    std::optional<long long> id;
    std::optional<std::string> name;
    std::optional<std::string> host;
};

// One ClientEntity per Node, with only the id, name and host that are present. nodesOf reads back
// only fields that isSet reports, so tests can tell a missing field from an empty one.
std::string nodeList(const std::vector<Node>& nodes)
{
    App::DataAccessNodes message;
    std::vector<QMMessageBase>& list = message.getlistobject(1, 1, kNodesTag, kNodeListTag, true);
    for (const Node& n : nodes) {
        YkEntities::ClientEntity client;
        if (n.id) client.setint64(0, 0, *n.id, ykTag::kClientEntityType, ykTag::kClientId);
        if (n.name) client.setstring(1, 1, *n.name, ykTag::kClientEntityType, ykTag::kClientName);
        if (n.host) client.setstring(2, 5, *n.host, ykTag::kClientEntityType, ykTag::kClientHostName);
        list.push_back(client);
    }
    std::string text;
    message.serialize(text, false);
    return text;
}

std::vector<Node> nodesOf(const std::string& text)
{
    App::DataAccessNodes message;
    EXPECT_EQ(message.unserialize(text), 0);
    std::vector<Node> out;
    for (const QMMessageBase& c : message.getlistobject(1, 1, kNodesTag, kNodeListTag, false)) {
        Node n;
        if (c.isSet(0, ykTag::kClientEntityType, ykTag::kClientId))
            n.id = c.getint64(0, ykTag::kClientEntityType, ykTag::kClientId);
        if (c.isSet(1, ykTag::kClientEntityType, ykTag::kClientName))
            n.name = c.getstring(1, 1, ykTag::kClientEntityType, ykTag::kClientName);
        if (c.isSet(2, ykTag::kClientEntityType, ykTag::kClientHostName))
            n.host = c.getstring(2, 5, ykTag::kClientEntityType, ykTag::kClientHostName);
        out.push_back(n);
    }
    return out;
}

// Client lookups are answered from clients, and every asked id is logged in lookedUp. A known id
// fills the name and host and answers 0; an unknown one answers YK_CLIENT_NOT_FOUND.
class DistributedNodesTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "dist", "GUID-73", 0, 0, 0, 0});
        backend().on<ClientInterface, 2>([this](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
            lookedUp.push_back(rec->clientId);
            auto it = clients.find(rec->clientId);
            if (it == clients.end()) return static_cast<int>(YK_CLIENT_NOT_FOUND);
            rec->clientName = it->second.first;
            rec->netHostName = it->second.second;
            return 0;
        });
    }
    std::map<unsigned long, std::pair<std::string, std::string>> clients;
    std::vector<unsigned long> lookedUp;
};

TEST_F(DistributedNodesTest, SolrNodesGetTheFirstNodesNames)
{
    // clients[7] and clients[wide] hold different names, so a lookup that narrowed the id would
    // answer "seven".
    const unsigned long wide = 0x100000007UL;  // not 7 once narrowed to 32 bits
    clients[7] = {"seven", "seven.example"};
    clients[wide] = {"wide", "wide.example"};
    // Only the first node is filled. Node 7 has no name and gets "seven" and its host; node 8
    // keeps "eight" and gains no host, though it is not in clients.
    const std::string stored = nodeList({{7, std::nullopt, std::nullopt}, {8, std::string("eight"), std::nullopt}});
    store.put(kId, "Solr Index Client Id", 1, stored);
    DistributedSubclient sc(kId);
    std::string nodes;
    ASSERT_EQ(sc.getSolrIndexNodes(nodes, nullptr), 0);
    std::vector<Node> got = nodesOf(nodes);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name.value_or("-"), "seven");
    EXPECT_EQ(got[0].host.value_or("-"), "seven.example");
    EXPECT_EQ(got[1].name.value_or("-"), "eight");
    EXPECT_FALSE(got[1].host.has_value());

    // The whole 64-bit id names the client.
    got = nodesOf(getAccessNodesFromClientId(nodeList({{static_cast<long long>(wide), {}, {}}})));
    EXPECT_EQ(got[0].name.value_or("-"), "wide");
    EXPECT_EQ(lookedUp.back(), wide);

    // The data access nodes come back as stored.
    store.put(kId, "Data Access Nodes", 10, stored);
    DistributedSubclient plain(kId);
    ASSERT_EQ(plain.getDataAccessNodes(nodes, nullptr), 0);
    EXPECT_EQ(nodes, stored);
}

TEST_F(DistributedNodesTest, TextsThatCannotBeFilledComeBackUnchanged)
{
    clients[7] = {"seven", "seven.example"};
    // Each case gives no node to fill, so the text must come back unchanged. That covers no or
    // unreadable text, an empty list, a first id of 0 or none, and a first node that already has a
    // name.
    const std::string cases[] = {
        "",
        "not a message",
        nodeList({}),
        nodeList({{0, {}, {}}}),
        nodeList({{std::nullopt, {}, {}}}),
        nodeList({{7, std::string("named"), std::nullopt}}),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(getAccessNodesFromClientId(text), text);
    }
    // A client that cannot be read gives empty names.
    std::vector<Node> got = nodesOf(getAccessNodesFromClientId(nodeList({{9, {}, {}}})));
    EXPECT_EQ(got[0].name.value_or("-"), "");
    EXPECT_EQ(got[0].host.value_or("-"), "");
}

TEST_F(DistributedNodesTest, AbsentSolrNodesReadEmpty)
{
    DistributedSubclient sc(kId);
    std::string nodes = "kept";
    // When nothing is stored the output is emptied with 0. A failing load instead answers its code
    // and leaves the output as it was.
    EXPECT_EQ(sc.getSolrIndexNodes(nodes, nullptr), 0);
    EXPECT_EQ(nodes, "");
    store.fail(5, 0x5252, "load failed");
    DistributedSubclient failing(kId);
    nodes = "kept";
    EXPECT_EQ(failing.getSolrIndexNodes(nodes, nullptr), 0x5252);
    EXPECT_EQ(nodes, "kept");
}

TEST_F(DistributedNodesTest, CloudDatabasesReadTheSharedDynamicContent)
{
    store.addSubclient({kId + 1, "default", "GUID-74", 0x8, 0, 0, 0});
    // The second subclient, registered under the "default" name, reads a fixed App_CloudDBEntity
    // content with nothing stored. The other one answers YK_PROP_NOT_FOUND and leaves the output
    // until its own write is read back by a fresh object.
    CosmosDBSubclient defaultSc(kId + 1);
    std::string content = "kept";
    EXPECT_EQ(defaultSc.getDynamicContent(content, nullptr), 0);
    EXPECT_EQ(content, "<App_CloudDBEntity><children type=\"17\"/></App_CloudDBEntity>");
    AmazonDynamoDBSubclient other(kId);
    content = "kept";
    EXPECT_EQ(other.getDynamicContent(content, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(content, "kept");
    ASSERT_EQ(other.setDynamicContent("<mine/>", nullptr), 0);
    AmazonDynamoDBSubclient fresh(kId);
    EXPECT_EQ(fresh.getDynamicContent(content, nullptr), 0);
    EXPECT_EQ(content, "<mine/>");
}

class DistributedClusterTypeTest : public tb::EntityBackendTest {};

TEST_F(DistributedClusterTypeTest, ClusterTypeLeavesTheSubclientsStatus)
{
    instances.put(5, "Distributed Cluster Type", 7, "9");
    // The failed write leaves the subclient's status at 0x6d6d. Reading instance 5's cluster type
    // must not overwrite that status or its text.
    subclients.fail(6, 0x6d6d, "own failure");
    CassandraSubclient sc(kId);
    EXPECT_EQ(sc.setCassandraContent("<x/>", nullptr), 0x6d6d);
    App::DistributedClusterType type = App::DistributedClusterType(0);
    EXPECT_EQ(sc.getClusterType(5, type), 0);
    EXPECT_EQ(static_cast<int>(type), 9);
    EXPECT_EQ(sc.getStatus(), 0x6d6d);
    EXPECT_EQ(sc.getErrorString(), "own failure");
    // Instance 6 has no cluster type stored. type held 9 from the call before, and the getter
    // answers 0 and sets it to 0 rather than leaving it.
    EXPECT_EQ(sc.getClusterType(6, type), 0);
    EXPECT_EQ(static_cast<int>(type), 0);
}

}  // namespace
