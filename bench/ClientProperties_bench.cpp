// Client accessor costs on a loaded cache of 500 properties, reported as
// ratios measured in the same run against a bare lookup of the same name in
// a case-folded std::unordered_map<std::string, std::string> followed by
// strtol: getDiskFullThreshold (a typed int read) and getDataPipeInterface
// (a text read by name into a caller's text that already has room), with
// the heap allocations per read counted. A second set on a cache of 450
// properties: getMaxStreams (int), getMongoDBInstance (text) and
// isFBRCapable (a bool read that sets false first), each against the bare
// case-folded map read of the same kind (strtol, a text copy, the bool rule)
// in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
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

// ---- A cache of 450 properties ----------------------------------------------

constexpr size_t kProperties450 = 450;

std::vector<Stored> makeProperties450()
{
    std::vector<Stored> props;
    char name[64];
    for (size_t i = 0; props.size() < kProperties450; ++i) {
        std::snprintf(name, sizeof name, "Client Property Name %06zu", i);
        props.push_back({name, std::to_string(i * 7 % 1000)});
        if (i == kProperties450 / 4) props.push_back({"MaxStreams", "16"});
        if (i == kProperties450 / 2) props.push_back({"Mongo DB Instance", "mongodb://index-01:27017"});
        if (i == 3 * kProperties450 / 4) props.push_back({"FBR Capable ZazadUvade", "1"});
    }
    return props;
}

void fold(const std::string& s, std::string& out)
{
    out.assign(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::unordered_map<std::string, std::string> foldedMap(const std::vector<Stored>& props)
{
    std::unordered_map<std::string, std::string> map;
    std::string key;
    for (const Stored& p : props) {
        fold(p.name, key);
        map.emplace(key, p.value);
    }
    return map;
}

// Runs read() per iteration and counts the heap allocations per read.
template <class Read>
void timedReads(benchmark::State& state, Read&& read)
{
    const long long before = g_allocations.load();
    for (auto _ : state) read();
    state.counters["allocs/read"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_Cached450Int(benchmark::State& state)
{
    LoadedClient client(makeProperties450());
    int value = 0;
    timedReads(state, [&] {
        benchmark::DoNotOptimize(client.getMaxStreams(value, nullptr));
        benchmark::DoNotOptimize(value);
    });
}
BENCHMARK(BM_Cached450Int);

void BM_Cached450Text(benchmark::State& state)
{
    LoadedClient client(makeProperties450());
    std::string value;
    value.reserve(64);
    timedReads(state, [&] {
        benchmark::DoNotOptimize(client.getMongoDBInstance(value, nullptr));
        benchmark::DoNotOptimize(value.data());
    });
}
BENCHMARK(BM_Cached450Text);

void BM_Cached450FalseFirst(benchmark::State& state)
{
    LoadedClient client(makeProperties450());
    bool value = false;
    timedReads(state, [&] {
        benchmark::DoNotOptimize(client.isFBRCapable(value, nullptr));
        benchmark::DoNotOptimize(value);
    });
}
BENCHMARK(BM_Cached450FalseFirst);

// The bare reads: fold the wanted name, look it up, convert.
template <class Convert>
void foldedMapRead(benchmark::State& state, const char* wanted, Convert&& convert)
{
    const auto map = foldedMap(makeProperties450());
    const std::string name = wanted;
    std::string folded;
    folded.reserve(64);
    timedReads(state, [&] {
        fold(name, folded);
        auto it = map.find(folded);
        convert(it == map.end() ? nullptr : &it->second);
    });
}

void BM_FoldedMap450Int(benchmark::State& state)
{
    int value = 0;
    foldedMapRead(state, "MaxStreams", [&](const std::string* text) {
        value = text ? static_cast<int>(std::strtol(text->c_str(), nullptr, 10)) : 0;
        benchmark::DoNotOptimize(value);
    });
}
BENCHMARK(BM_FoldedMap450Int);

void BM_FoldedMap450Text(benchmark::State& state)
{
    std::string value;
    value.reserve(64);
    foldedMapRead(state, "Mongo DB Instance", [&](const std::string* text) {
        if (text) value.assign(*text); else value.clear();
        benchmark::DoNotOptimize(value.data());
    });
}
BENCHMARK(BM_FoldedMap450Text);

void BM_FoldedMap450Bool(benchmark::State& state)
{
    bool value = false;
    foldedMapRead(state, "FBR Capable ZazadUvade", [&](const std::string* text) {
        value = text && !(text->empty() || (*text)[0] == '0' || *text == "false");
        benchmark::DoNotOptimize(value);
    });
}
BENCHMARK(BM_FoldedMap450Bool);

void BM_FoldedMapStrtol(benchmark::State& state)
{
    const auto map = foldedMap(makeProperties());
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
    const std::pair<const char*, const char*> pairs450[] = {
        {"BM_Cached450Int", "BM_FoldedMap450Int"},
        {"BM_Cached450Text", "BM_FoldedMap450Text"},
        {"BM_Cached450FalseFirst", "BM_FoldedMap450Bool"},
    };
    for (const auto& pair : pairs450) {
        const double t = at(pair.first), b = at(pair.second);
        if (t > 0 && b > 0)
            std::printf("%s / %s: %.2fx (target <= 1.5x)\n", pair.first + 3, pair.second + 3, t / b);
    }
    benchmark::Shutdown();
    return 0;
}
