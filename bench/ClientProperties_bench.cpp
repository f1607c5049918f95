// Client accessor costs on a loaded cache of 500 properties, reported as
// ratios measured in the same run against a bare lookup of the same name in
// a case-folded std::unordered_map<std::string, std::string> followed by
// strtol: getDiskFullThreshold (a typed int read) and getDataPipeInterface
// (a text read by name into a caller's text that already has room), with
// the heap allocations per read counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppMgr/ClientProperties.h"
#include "BenchSupport.h"

namespace {

constexpr size_t kProperties = 500;

struct Stored {
    std::string name;
    std::string value;
};

// 500 properties; the two the accessors read stand among them.
std::vector<Stored> makeProperties()
{
    std::vector<Stored> props;
    char name[64];
    for (size_t i = 0; i < kProperties - 2; ++i) {
        std::snprintf(name, sizeof name, "Client Property Name %06zu", i);
        props.push_back({name, std::to_string(i * 7 % 1000)});
        if (i == kProperties / 3) props.push_back({"DiskFullPercent", "85"});
        if (i == 2 * kProperties / 3) props.push_back({"DataPipeInterface", "10.20.30.40"});
    }
    return props;
}

// A client whose cache holds the properties as a load leaves them.
class LoadedClient : public ClientProperties {
public:
    explicit LoadedClient(const std::vector<Stored>& props) : ClientProperties(42)
    {
        for (const Stored& p : props) getPropertiesCallback(p.name, APPMGR_PROP_STRING, p.value, 0);
        setPropsInitialized();
    }
};

void BM_GetDiskFullThreshold(benchmark::State& state)
{
    LoadedClient client(makeProperties());
    int value = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.getDiskFullThreshold(value, nullptr));
        benchmark::DoNotOptimize(value);
    }
    state.counters["allocs/read"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetDiskFullThreshold);

void BM_GetDataPipeInterface(benchmark::State& state)
{
    LoadedClient client(makeProperties());
    std::string value;
    value.reserve(64);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.getDataPipeInterface(value, nullptr));
        benchmark::DoNotOptimize(value.data());
    }
    state.counters["allocs/read"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetDataPipeInterface);

void BM_FoldedMapStrtol(benchmark::State& state)
{
    auto fold = [](const std::string& s, std::string& out) {
        out.assign(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    std::unordered_map<std::string, std::string> map;
    std::string key;
    for (const Stored& p : makeProperties()) {
        fold(p.name, key);
        map.emplace(key, p.value);
    }
    const std::string wanted = "DiskFullPercent";
    std::string folded;
    folded.reserve(64);
    int value = 0;
    for (auto _ : state) {
        fold(wanted, folded);
        auto it = map.find(folded);
        value = it == map.end() ? 90 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FoldedMapStrtol);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto at = [&](const char* name) { return reporter.at(name); };
    const double base = at("BM_FoldedMapStrtol");
    for (const char* name : {"BM_GetDiskFullThreshold", "BM_GetDataPipeInterface"}) {
        const double t = at(name);
        if (t > 0 && base > 0)
            std::printf("%s / folded map + strtol: %.2fx (target <= 1.5x)\n", name + 3, t / base);
    }
    benchmark::Shutdown();
    return 0;
}
