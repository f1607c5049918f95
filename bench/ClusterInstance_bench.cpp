// The coordinator node of a cluster of type 11 (the first of its data access
// nodes) against the bare work it cannot avoid: parsing the same text into a
// message and reading the first entry's client id. Both run in the same
// program over lists of 1 and 1000 nodes, alone and alternating in one loop;
// the alternating run prints library time / bare time (target <= 1.2x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AppMgr/ClusterInstances.h"
#include "QMMessageClasses.h"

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

// Per node count: the mean library and bare time of the last run.
struct Means {
    double libraryUs = 0, bareUs = 0;
};
std::map<long, Means>& lastRun()
{
    static std::map<long, Means> runs;
    return runs;
}

// The bare work: parse the text into a message of the kind, read the first
// entry's client id.
std::int64_t bareFirstNode(const std::string& text)
{
    QMMessageBase nodes(30, 561);
    nodes.unserialize(text);
    if (!nodes.isSet(1, kNodesTag, kNodeListTag)) return 0;
    std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, kNodesTag, kNodeListTag, false);
    return list.empty() ? 0 : list.front().getint64(0, ykTag::kClientEntityType, ykTag::kClientId);
}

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
    for (auto _ : state) benchmark::DoNotOptimize(bareFirstNode(text));
}
BENCHMARK(BM_BareParseAndFirstEntry)->Arg(1)->Arg(1000);

// Both in each iteration, timed apart, so that a busy machine slows both
// alike; the counters give the mean of each and their ratio.
void BM_CoordinatorNodeVsBare(benchmark::State& state)
{
    const std::string text = nodesText(static_cast<int>(state.range(0)));
    BenchCluster cluster(text);
    using Clock = std::chrono::steady_clock;
    Clock::duration library{}, bare{};
    unsigned long node = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        cluster.getCoordinatorNode(node, nullptr);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareFirstNode(text));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(node);
        library += t1 - t0;
        bare += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double libUs = std::chrono::duration<double, std::micro>(library).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["library_us"] = libUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? libUs / bareUs : 0;
    lastRun()[state.range(0)] = {libUs, bareUs};  // the final run, after the calibration runs, stays
}
BENCHMARK(BM_CoordinatorNodeVsBare)->Arg(1)->Arg(1000)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [nodes, m] : lastRun())
        std::printf("coordinator node / bare parse, %ld node(s): %.2fx (%.2f us / %.2f us; target <= 1.2x)\n", nodes,
                    m.bareUs > 0 ? m.libraryUs / m.bareUs : 0.0, m.libraryUs, m.bareUs);
    benchmark::Shutdown();
    return 0;
}
