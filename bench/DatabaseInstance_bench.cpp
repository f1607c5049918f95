// Database instance costs, reported as ratios measured in the same run:
//  (a) SybaseInstance::getBackupServerList over 10 000 cached entries against
//      a bare split-and-decode of the same texts into the same six lists;
//  (b) a cached number getter of the settings table (getSybasePageSize)
//      against ApplProperties::getTypedProperty of the same name on the same
//      object.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DatabaseInstances.h"
#define BENCH_NO_ALLOCATION_COUNT
#include "BenchSupport.h"

namespace {

// Each of the 10 000 entries becomes one element of every list, so getBackupServerList must return
// exactly this many, which its benchmark checks.
constexpr int kEntries = 10000;
// The page size is loaded after these 500 filler settings, so both getter benchmarks look it up in
// a table of 501 names rather than one.
constexpr size_t kProperties = 500;
const std::string kPageSize = "SYBASE page size";

// Each entry has six space-separated fields: two numbers, an encoded server name, a number, an
// encoded host and encoded options. For i = 0 that is "1 0 <SYB0 BS> 4096 <host-0> <-Z 0>", each
// bracketed text passed through transform_string_encode with ' ' and '+', the pair the bare reader
// gives transform_string_decode.
std::vector<std::string> makeEntries()
{
    std::vector<std::string> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        std::string server = "SYB" + std::to_string(i) + " BS", host = "host-" + std::to_string(i % 97);
        std::string options = "-Z " + std::to_string(i % 5);
        entries.push_back(std::to_string(i + 1) + " " + std::to_string(i % 13) + " " +
                          transform_string_encode(server, ' ', '+') + " " + std::to_string(4096 + i) + " " +
                          transform_string_encode(host, ' ', '+') + " " +
                          transform_string_encode(options, ' ', '+'));
    }
    return entries;
}

// A Sybase instance whose caches are filled in memory, as a load from the
// back end fills them.
class CachedSybase : public SybaseInstance {
public:
    // Only a reference is kept, so the vector must outlive the instance; each benchmark declares
    // it before the instance.
    explicit CachedSybase(const std::vector<std::string>& entries) : SybaseInstance(1), entries_(entries) {}

    // The flag makes every call after the first return at once, so a timed getter reads the filled
    // cache and never refills it.
    int initContent(void*, bool, bool) override
    {
        if (isContentInitialized()) return 0;
        for (const std::string& e : entries_) initContentCallback(14, e);
        setContentInitialized();
        return 0;
    }
    // The page size goes in last, with type 7 and text "16384"; both getter benchmarks check that
    // value after their loops.
    int initProperties(void*) override
    {
        if (arePropsInitialized()) return 0;
        for (size_t i = 0; i < kProperties; ++i)
            getPropertiesCallback("Sybase Setting " + std::to_string(i), 1, std::to_string(i), 0);
        getPropertiesCallback(kPageSize, 7, "16384", 0);
        setPropsInitialized();
        return 0;
    }

private:
    const std::vector<std::string>& entries_;
};

// The fields in entry order, numbers as unsigned long and texts as strings, in the order
// getBackupServerList takes its lists.
struct Lists {
    std::list<unsigned long> n1, n2, n4;
    std::list<std::string> t3, t5, t6;
};

void BM_GetBackupServerList(benchmark::State& state)
{
    const std::vector<std::string> entries = makeEntries();
    CachedSybase inst(entries);
    for (auto _ : state) {
        // A fresh set each iteration keeps the lists from growing; building and freeing them is
        // timed on the bare side too.
        Lists l;
        int status = inst.getBackupServerList(l.n1, l.n2, l.t3, l.n4, l.t5, l.t6, nullptr);
        if (status != 0 || l.n1.size() != kEntries) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_GetBackupServerList)->Unit(benchmark::kMillisecond);

// The same entries split at each space and decoded, with nothing around it.
void BM_BareSplitAndDecode(benchmark::State& state)
{
    const std::vector<std::string> entries = makeEntries();
    for (auto _ : state) {
        Lists l;
        for (const std::string& e : entries) {
            std::string fields[6];
            size_t start = 0;
            // The loop stops after six fields or once start passes the end. The last field has no
            // trailing space, so find returns npos and the field runs to e.size(). For "1 0 …" the
            // first find gives end = 1, so fields[0] is "1" and the next search starts at 2.
            for (int f = 0; f < 6 && start <= e.size(); ++f) {
                size_t end = e.find(' ', start);
                if (end == std::string::npos) end = e.size();
                fields[f].assign(e, start, end - start);
                start = end + 1;
            }
            l.n1.push_back(std::strtoul(fields[0].c_str(), nullptr, 10));
            l.n2.push_back(std::strtoul(fields[1].c_str(), nullptr, 10));
            l.t3.push_back(std::move(transform_string_decode(fields[2], ' ', '+')));
            l.n4.push_back(std::strtoul(fields[3].c_str(), nullptr, 10));
            l.t5.push_back(std::move(transform_string_decode(fields[4], ' ', '+')));
            l.t6.push_back(std::move(transform_string_decode(fields[5], ' ', '+')));
        }
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareSplitAndDecode)->Unit(benchmark::kMillisecond);

void BM_CachedNumberGetter(benchmark::State& state)
{
    // Empty entries: only the property cache is used here.
    const std::vector<std::string> entries;
    CachedSybase inst(entries);
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inst.getSybasePageSize(value, nullptr));
        benchmark::DoNotOptimize(value);
    }
    // Checked once after the loop, on the value of the last call.
    if (value != 16384) state.SkipWithError("wrong value");
}
BENCHMARK(BM_CachedNumberGetter);

void BM_TypedPropertyRead(benchmark::State& state)
{
    const std::vector<std::string> entries;
    CachedSybase inst(entries);
    // Through the base reference the call is the generic typed read by name, the same lookup the
    // getter's cost is compared against.
    ApplProperties& cache = inst;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.getTypedProperty(kPageSize, APPMGR_PROP_INT, value, 0, nullptr));
        benchmark::DoNotOptimize(value);
    }
    if (value != 16384) state.SkipWithError("wrong value");
}
BENCHMARK(BM_TypedPropertyRead);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A ratio is printed only when both times are positive.
    const double list = reporter.at("BM_GetBackupServerList");
    const double bare = reporter.at("BM_BareSplitAndDecode");
    if (list > 0 && bare > 0)
        std::printf("getBackupServerList / bare split-and-decode: %.2fx (target <= 1.5x)\n", list / bare);
    const double getter = reporter.at("BM_CachedNumberGetter");
    const double typed = reporter.at("BM_TypedPropertyRead");
    if (getter > 0 && typed > 0)
        std::printf("cached number getter / getTypedProperty: %.2fx (target <= 1.3x)\n", getter / typed);
    benchmark::Shutdown();
    return 0;
}
