// The coordinator node of a cluster of type 11 (the first of its data access
// nodes) against the bare work it cannot avoid: parsing the same text into a
// message and reading the first entry's client id. Both run in the same
// program over lists of 1 and 1000 nodes; the ratio printed at the end is
// library time / bare time (target <= 1.2x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AppMgr/ClusterInstances.h"
#include "QMMessageClasses.h"
#define BENCH_NO_ALLOCATION_COUNT
#include "BenchSupport.h"

namespace {

constexpr std::uint32_t kNodesTag = 518983043u;
constexpr std::uint32_t kNodeListTag = 6051235u;

std::string nodesText(int count)
{
    App::DataAccessNodes nodes;
    std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, kNodesTag, kNodeListTag, true);
    for (int i = 0; i < count; ++i) {
        YkEntities::ClientEntity client;
        client.setint64(0, 0, 1000 + i, ykTag::kClientEntityType, ykTag::kClientId);
        client.setstring(1, 1, "node" + std::to_string(i), ykTag::kClientEntityType, ykTag::kClientName);
        list.push_back(client);
    }
    std::string xml;
    nodes.serializeUTF8(xml);
    return xml;
}

// A cluster instance whose properties are loaded from memory, not from a
// back end: the cluster type and the node list.
class BenchCluster : public GlusterFSInstance {
public:
    BenchCluster(std::string nodes) : GlusterFSInstance(1), nodes_(std::move(nodes)) {}

    int initProperties(void*) override
    {
        if (arePropsInitialized()) return 0;
        clearProperties();
        addLoadedProperty("Distributed Cluster Type", APPMGR_PROP_INT, "11", 1);
        addLoadedProperty("Data Access Nodes", APPMGR_PROP_STRING, nodes_, 2);
        setPropsInitialized();
        return 0;
    }

private:
    std::string nodes_;
};

void BM_CoordinatorNode(benchmark::State& state)
{
    BenchCluster cluster(nodesText(static_cast<int>(state.range(0))));
    unsigned long node = 0;
    for (auto _ : state) {
        if (cluster.getCoordinatorNode(node, nullptr) != 0) state.SkipWithError("no coordinator node");
        benchmark::DoNotOptimize(node);
    }
}
BENCHMARK(BM_CoordinatorNode)->Arg(1)->Arg(1000);

void BM_BareParseAndFirstEntry(benchmark::State& state)
{
    const std::string text = nodesText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QMMessageBase nodes(30, 561);
        nodes.unserialize(text);
        std::int64_t id = 0;
        if (nodes.isSet(1, kNodesTag, kNodeListTag)) {
            std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, kNodesTag, kNodeListTag, false);
            if (!list.empty()) id = list.front().getint64(0, ykTag::kClientEntityType, ykTag::kClientId);
        }
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_BareParseAndFirstEntry)->Arg(1)->Arg(1000);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"1", "1000"}) {
        const double library = reporter.at((std::string("BM_CoordinatorNode/") + n).c_str());
        const double bare = reporter.at((std::string("BM_BareParseAndFirstEntry/") + n).c_str());
        if (library > 0 && bare > 0)
            std::printf("coordinator node / bare parse, %s node(s): %.2fx (%.2f us / %.2f us; target <= 1.2x)\n", n,
                        library / bare, library * 1e6, bare * 1e6);
    }
    benchmark::Shutdown();
    return 0;
}
