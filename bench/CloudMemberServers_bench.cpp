// The proxy-list reader of the cloud-app service classes over a stored
// general cloud properties text of N proxy clients, read through
// AzureInstance::getMemberServers, against the bare work it cannot avoid:
// parsing the same text into a message and collecting every proxy's client
// id. Both run in the same program for N = 10, 1 000 and 100 000,
// alternating in one loop (and in which goes first); the run prints library
// time / bare time (target <= 1.3x) and the time per entry.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/CloudServiceInstances.h"
#include "QMMessageClasses.h"

namespace {

std::string proxiesText(long count)
{
    App::GeneralCloudProperties general;
    auto& list = general.getlistobject(1, 1, ykTag::kGeneralCloudPropertiesType, ykTag::kProxyServers, true);
    for (long i = 0; i < count; ++i) {
        YkEntities::ClientEntity client;
        client.setint64(0, 0, 1000 + i, ykTag::kClientEntityType, ykTag::kClientId);
        client.setstring(1, 1, "proxy" + std::to_string(i), ykTag::kClientEntityType, ykTag::kClientName);
        list.push_back(client);
    }
    std::string xml;
    general.serialize(xml, false);
    return xml;
}

// An Azure storage instance whose properties are loaded from memory: its
// proxy text is the one its getProxyServers reads.
class BenchCloud : public AzureInstance {
public:
    explicit BenchCloud(std::string text) : AzureInstance(1), text_(std::move(text)) {}
    int initProperties(void*) override
    {
        if (arePropsInitialized()) return 0;
        clearProperties();
        addLoadedProperty("Cloud Apps Instance Type", APPMGR_PROP_INT, "6", 1);
        addLoadedProperty("Azure Proxy Clients", APPMGR_PROP_STRING, text_, 2);
        setPropsInitialized();
        return 0;
    }

private:
    std::string text_;
};

std::size_t bareIds(const std::string& text)
{
    QMMessageBase general(30, 577);
    general.unserialize(text);
    std::list<unsigned long> ids;
    const std::uint32_t tag = ykTag::kGeneralCloudPropertiesType;
    if (general.isSet(1, tag, ykTag::kProxyServers))
        for (const QMMessageBase& e : general.getlistobject(1, 1, tag, ykTag::kProxyServers, false))
            ids.push_back(static_cast<unsigned long>(e.getint64(0, ykTag::kClientEntityType, ykTag::kClientId)));
    return ids.size();
}

struct Means {
    double libraryUs = 0, bareUs = 0;
};
std::map<long, Means>& lastRun()
{
    static std::map<long, Means> runs;
    return runs;
}

void BM_ProxyListVsBare(benchmark::State& state)
{
    const std::string text = proxiesText(state.range(0));
    BenchCloud cloud(text);
    using Clock = std::chrono::steady_clock;
    Clock::duration library{}, bare{};
    // The two alternate which goes first: the first after an iteration's
    // result list is freed meets the heap in another state than the second,
    // and a fixed order would charge that to one side.
    bool libraryFirst = true;
    for (auto _ : state) {
        std::list<unsigned long> ids;
        const auto runLibrary = [&] {
            const auto t0 = Clock::now();
            if (cloud.getMemberServers(ids, nullptr) != 0) state.SkipWithError("read failed");
            library += Clock::now() - t0;
        };
        const auto runBare = [&] {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(bareIds(text));
            bare += Clock::now() - t0;
        };
        if (libraryFirst) {
            runLibrary();
            runBare();
        } else {
            runBare();
            runLibrary();
        }
        libraryFirst = !libraryFirst;
        if (ids.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("proxies missing");
    }
    const double n = static_cast<double>(state.iterations());
    const double libUs = std::chrono::duration<double, std::micro>(library).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["library_us"] = libUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? libUs / bareUs : 0;
    lastRun()[state.range(0)] = {libUs, bareUs};
}
BENCHMARK(BM_ProxyListVsBare)->Arg(10)->Arg(1000)->MinTime(0.5);
// An even number of rounds, so each side goes first as often.
BENCHMARK(BM_ProxyListVsBare)->Arg(100000)->Iterations(4);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [n, m] : lastRun())
        std::printf("proxy list / bare parse, %ld proxies: %.2fx (%.2f us / %.2f us; %.3f us per entry; target <= 1.3x)\n",
                    n, m.bareUs > 0 ? m.libraryUs / m.bareUs : 0.0, m.libraryUs, m.bareUs, m.libraryUs / n);
    benchmark::Shutdown();
    return 0;
}
