// Comparing two content lists of N items: the hashed comparison against the
// plain per-item scan of the second list. Ratios, not absolute times, are
// what to read: the hashed form grows with N, the scan with N * N. The
// program ends with the cost per item of the differences at each N and its
// growth from 1 000 to 100 000 items, measured in the same run.
#include <cstdio>
#include <string>
#include <strings.h>

#include <benchmark/benchmark.h>

#include "AppMgr/Content.h"

#define BENCH_NO_ALLOCATION_COUNT
#include "BenchSupport.h"

namespace {

// Two lists of N paths sharing about half their items; a quarter of the
// shared ones differ in letter case. Each list is filled in one go, as the
// content load fills the stored list item by item and a caller builds the
// list it passes: the items of one list lie near each other in the heap,
// not interleaved with those of the other list.
std::string pathOf(int dir, int file)
{
    return "/data/projects/dir" + std::to_string(dir) + "/file_" + std::to_string(file) + ".txt";
}

void makeLists(int n, BackupContent& first, BackupContent& second)
{
    for (int i = 0; i < n; ++i) first.addToContent(pathOf(i % 97, i));
    for (int i = 0; i < n; ++i) {
        std::string other = pathOf(i % 97, i % 2 == 0 ? i : n + i);
        if (i % 8 == 0) other[1] = 'D';
        second.addToContent(other);
    }
}

void BM_ContentDifference(benchmark::State& state)
{
    BackupContent first, second;
    makeLists(static_cast<int>(state.range(0)), first, second);
    for (auto _ : state) {
        BackupContent::ItemList out;
        ApplBackupContent::getContentDifference(first, second, out, false);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContentDifference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CaseContentDifference(benchmark::State& state)
{
    BackupContent first, second;
    makeLists(static_cast<int>(state.range(0)), first, second);
    for (auto _ : state) {
        BackupContent::ItemList out;
        ApplBackupContent::getCaseContentDifference(first, second, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CaseContentDifference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The per-item scan of the second list, for comparison (kept to sizes that
// finish).
void BM_PlainScanDifference(benchmark::State& state)
{
    BackupContent first, second;
    makeLists(static_cast<int>(state.range(0)), first, second);
    for (auto _ : state) {
        BackupContent::ItemList out;
        for (std::string* item : first.getList()) {
            bool found = false;
            for (const std::string* other : second.getList())
                if (strcasecmp(item->c_str(), other->c_str()) == 0) {
                    found = true;
                    break;
                }
            if (!found) out.push_back(item);
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PlainScanDifference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"BM_ContentDifference", "BM_CaseContentDifference"}) {
        const std::string base(name);
        const double small = reporter.at((base + "/1000").c_str());
        const double mid = reporter.at((base + "/10000").c_str());
        const double large = reporter.at((base + "/100000").c_str());
        if (small > 0 && mid > 0 && large > 0)
            std::printf("%s per item: N=1000 %.1f ns, N=10000 %.1f ns, N=100000 %.1f ns; "
                        "N=100000 / N=1000: %.2fx (target <= 2x)\n",
                        name + 3, small * 1e9, mid * 1e9, large * 1e9, large / small);
    }
    benchmark::Shutdown();
    return 0;
}
