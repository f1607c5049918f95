// The proxy-list reader of the cloud-app classes over a stored general
// cloud properties text of N proxy clients, read through the Google
// connector's getMemberServers (the reader the service types use, with the
// member servers, of which the text holds none),
// against the bare work it cannot avoid: parsing the same text into a
// message and collecting every proxy's client id. Both run in the same
// program for N = 10, 1 000 and 100 000, alternating in one loop; the run
// prints library time / bare time (target <= 1.3x) and the time per entry.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "AppMgr/CloudAppInstances.h"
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

// A Google connector instance whose properties are loaded from memory: its
// proxy text is the one its getProxyServers reads.
class BenchCloud : public GoogleInstance {
public:
    explicit BenchCloud(std::string text) : GoogleInstance(1), text_(std::move(text)) {}
    int initProperties(void*) override
    {
        if (arePropsInitialized()) return 0;
        clearProperties();
        addLoadedProperty("Cloud Apps Instance Type", APPMGR_PROP_INT, "1", 1);
        addLoadedProperty("Proxy Clients", APPMGR_PROP_STRING, text_, 2);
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
    for (auto _ : state) {
        std::list<unsigned long> ids;
        const auto t0 = Clock::now();
        if (cloud.getMemberServers(ids, nullptr) != 0) state.SkipWithError("read failed");
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareIds(text));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ids.size());
        library += t1 - t0;
        bare += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double libUs = std::chrono::duration<double, std::micro>(library).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["library_us"] = libUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? libUs / bareUs : 0;
    lastRun()[state.range(0)] = {libUs, bareUs};
}
BENCHMARK(BM_ProxyListVsBare)->Arg(10)->Arg(1000)->Arg(100000)->MinTime(0.5);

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
