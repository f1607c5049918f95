// Property cache costs, reported as ratios measured in the same run:
//  (a) a cached typed int read through ApplProperties against a bare lookup of
//      the same name in a case-folded std::unordered_map<std::string,
//      std::string>, with the heap allocations of the cached read counted;
//  (b) loading N records through the back-end callback (and the read that
//      asked for the load), per record, for N = 100, 10 000 and 100 000.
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

#include "AppMgr/Properties.h"
#include "BenchSupport.h"

namespace {

struct Stored {
    std::string name;
    std::string value;
};

std::vector<Stored> makeRecords(size_t n)
{
    std::vector<Stored> records;
    records.reserve(n);
    char name[64];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "Client Property Name %06zu", i);
        records.push_back({name, std::to_string(i * 7 % 1000)});
    }
    return records;
}

// An entity whose load hands `records` over through the callback.
class BenchEntity : public virtual ApplProperties, public virtual PropCallBack {
public:
    const std::vector<Stored>* records = nullptr;

    int initProperties(void*) override
    {
        if (arePropsInitialized())
            return 0;
        clearProperties();
        for (const Stored& r : *records)
            getPropertiesCallback(r.name, APPMGR_PROP_INT, r.value, 0);
        setPropsInitialized();
        return 0;
    }
    int setProperties(const PropertiesList&, void*, int*) override { return 0; }
    int removeProperties(const PropertiesList&, void*, int*) override { return 0; }
    int removeProperties(const PropNameList&, void*, int*) override { return 0; }
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override
    {
        return addLoadedProperty(name, type, value, propId);
    }
};

constexpr size_t kCachedRecords = 500;
const std::string kWanted = "client property name 000321";  // stored as "Client Property Name 000321"

void BM_CachedIntRead(benchmark::State& state)
{
    const std::vector<Stored> records = makeRecords(kCachedRecords);
    BenchEntity entity;
    entity.records = &records;
    int status = 0;
    entity.getProperty(kWanted, status, nullptr);  // load once
    int value = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(entity.getTypedProperty(kWanted, APPMGR_PROP_INT, value, 90, nullptr));
        benchmark::DoNotOptimize(value);
    }
    state.counters["allocs/read"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CachedIntRead);

void BM_FoldedMapLookup(benchmark::State& state)
{
    const std::vector<Stored> records = makeRecords(kCachedRecords);
    auto fold = [](const std::string& s, std::string& out) {
        out.assign(s);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    std::unordered_map<std::string, std::string> map;
    std::string key;
    for (const Stored& r : records) {
        fold(r.name, key);
        map.emplace(key, r.value);
    }
    std::string folded;
    folded.reserve(64);
    for (auto _ : state) {
        fold(kWanted, folded);
        auto it = map.find(folded);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_FoldedMapLookup);

void BM_LoadThroughCallback(benchmark::State& state)
{
    const std::vector<Stored> records = makeRecords(static_cast<size_t>(state.range(0)));
    BenchEntity entity;
    entity.records = &records;
    const std::string& wanted = records.back().name;
    int status = 0;
    // A load is what the first read of an entity does: the read that follows
    // is part of it (it indexes what the load appended).
    for (auto _ : state) {
        entity.resetPropsInitialized();
        benchmark::DoNotOptimize(entity.getProperty(wanted, status, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadThroughCallback)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto at = [&](const char* name) { return reporter.at(name); };
    const double read = at("BM_CachedIntRead");
    const double map = at("BM_FoldedMapLookup");
    if (read > 0 && map > 0)
        std::printf("cached int read / folded map lookup: %.2fx (target <= 1.5x)\n", read / map);
    const double small = at("BM_LoadThroughCallback/100");
    const double mid = at("BM_LoadThroughCallback/10000");
    const double large = at("BM_LoadThroughCallback/100000");
    if (small > 0 && mid > 0 && large > 0) {
        std::printf("load per record: N=100 %.1f ns, N=10000 %.1f ns, N=100000 %.1f ns\n", small * 1e9,
                    mid * 1e9, large * 1e9);
        std::printf("per-record cost N=10000 / N=100: %.2fx, N=100000 / N=100: %.2fx (target <= 1.3x)\n",
                    mid / small, large / small);
    }
    benchmark::Shutdown();
    return 0;
}
