// A cached backpack getter against ApplProperties::getTypedProperty on the
// same loaded cache, in the same run: a number (OracleBackpack::getBackupDevice)
// and a text (OracleBackpack::getBackupArchiveLogDest), with the heap
// allocations of each read counted. The getter adds clearing the errors, the
// exception guard and storing the status to the cache's own typed read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AppMgr/DerivedBackpacks.h"
#include "BenchSupport.h"

namespace {

constexpr int kOtherRecords = 500;

// An Oracle subclient whose properties are loaded without a back end: 500
// other records and the two options read here.
class CachedOracle : public OracleBackpack {
public:
    CachedOracle() : OracleBackpack(7UL) {}
    int initProperties(void*) override
    {
        if (arePropsInitialized()) return 0;
        char name[64];
        for (int i = 0; i < kOtherRecords; ++i) {
            std::snprintf(name, sizeof name, "Subclient Option %04d", i);
            getPropertiesCallback(name, APPMGR_PROP_INT, std::to_string(i), 0);
        }
        getPropertiesCallback("Oracle Backup Device", APPMGR_PROP_INT, "3", 0);
        getPropertiesCallback("Source directory", APPMGR_PROP_STRING, "/u01/app/oracle/archive/log/destination", 0);
        setPropsInitialized();
        return 0;
    }
};

template <class Read>
void measure(benchmark::State& state, Read read)
{
    CachedOracle backpack;
    read(backpack);  // load once
    const long long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(read(backpack));
    state.counters["allocs/read"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

int g_number = 0;
std::string g_text(64, ' ');  // room enough: a text read copies into it

void BM_GetterNumber(benchmark::State& state)
{
    measure(state, [](CachedOracle& b) { return b.getBackupDevice(g_number, nullptr); });
}
BENCHMARK(BM_GetterNumber);

void BM_TypedNumber(benchmark::State& state)
{
    const std::string name = "Oracle Backup Device";
    measure(state, [&](CachedOracle& b) {
        return b.getTypedProperty(name, APPMGR_PROP_INT, g_number, 0, nullptr);
    });
}
BENCHMARK(BM_TypedNumber);

void BM_GetterText(benchmark::State& state)
{
    measure(state, [](CachedOracle& b) { return b.getBackupArchiveLogDest(g_text, nullptr); });
}
BENCHMARK(BM_GetterText);

void BM_TypedText(benchmark::State& state)
{
    const std::string name = "Source directory";
    const std::string empty;
    measure(state, [&](CachedOracle& b) {
        return b.getTypedProperty(name, APPMGR_PROP_STRING, g_text, empty, nullptr);
    });
}
BENCHMARK(BM_TypedText);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* what, const char* getter, const char* typed) {
        const double g = reporter.at(getter), t = reporter.at(typed);
        if (g > 0 && t > 0) std::printf("backpack getter / getTypedProperty, %s: %.2fx (target <= 1.3x)\n", what, g / t);
    };
    ratio("number", "BM_GetterNumber", "BM_TypedNumber");
    ratio("text", "BM_GetterText", "BM_TypedText");
    benchmark::Shutdown();
    return 0;
}
