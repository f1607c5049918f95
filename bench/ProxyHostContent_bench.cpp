// The proxy host's content entries. setAlternatePaths of N pairs over N
// stored entries: the stored paths are indexed once under the case rule, so
// the cost per pair stays flat as N grows (the closing line prints it at
// N = 100 and N = 10 000 and their ratio; target within 2x). And the split
// read getFiles against a bare getRawFiles copy of the same content, in the
// same run (ratio printed). The content lives in the object's cache and the
// write is left out, so what is timed is the class's own work.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "AppMgr/FileSystemSubclients.h"

#define BENCH_NO_ALLOCATION_COUNT
#include "BenchSupport.h"

namespace {

// A proxy-host subclient whose content is already loaded and whose writes go
// nowhere.
class CachedProxyHost : public ProxyHostSubclientConfiguration {
public:
    explicit CachedProxyHost(int n) : ProxyHostSubclientConfiguration(1)
    {
        for (int i = 0; i < n; ++i) addToContentCache(1, pathOf(i) + '\x15' + "/alt/" + std::to_string(i));
        setContentInitialized();
    }
    int simpleUpdateFiles(const BackupContent& add, const BackupContent& del, void*, int*) override
    {
        benchmark::DoNotOptimize(add.size() + del.size());
        return 0;
    }
    static std::string pathOf(int i) { return "/Data/Projects/dir" + std::to_string(i % 97) + "/file_" + std::to_string(i); }
};

void BM_SetAlternatePaths(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CachedProxyHost sc(n);
    BackupContent paths, alternates;
    // Every other path given in other letter case; every third alternate new.
    for (int i = 0; i < n; ++i) {
        std::string path = CachedProxyHost::pathOf(i);
        if (i % 2 == 0) path[1] = 'd';
        paths.addToContent(path);
        alternates.addToContent(i % 3 == 0 ? "/new/" + std::to_string(i) : "/alt/" + std::to_string(i));
    }
    for (auto _ : state) benchmark::DoNotOptimize(sc.setAlternatePaths(paths, alternates, nullptr));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SetAlternatePaths)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_GetFilesSplit(benchmark::State& state)
{
    CachedProxyHost sc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BackupContent files;
        benchmark::DoNotOptimize(sc.getFiles(files, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetFilesSplit)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_GetRawFilesCopy(benchmark::State& state)
{
    CachedProxyHost sc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BackupContent files;
        benchmark::DoNotOptimize(sc.getRawFiles(files, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetRawFilesCopy)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.at("BM_SetAlternatePaths/100");
    const double large = reporter.at("BM_SetAlternatePaths/10000");
    if (small > 0 && large > 0)
        std::printf("setAlternatePaths per pair: N=100 %.1f ns, N=10000 %.1f ns; N=10000 / N=100: %.2fx (target <= 2x)\n",
                    small * 1e9, large * 1e9, large / small);
    const double split = reporter.at("BM_GetFilesSplit/10000");
    const double raw = reporter.at("BM_GetRawFilesCopy/10000");
    if (split > 0 && raw > 0)
        std::printf("getFiles / getRawFiles at N=10000: %.2fx (%.1f ns against %.1f ns per entry)\n", split / raw,
                    split * 1e9, raw * 1e9);
    benchmark::Shutdown();
    return 0;
}
