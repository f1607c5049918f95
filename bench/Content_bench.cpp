// Comparing two content lists of N items: the hashed comparison against the
// plain per-item scan of the second list. Ratios, not absolute times, are
// what to read: the hashed form grows with N, the scan with N * N.
#include <string>
#include <strings.h>

#include <benchmark/benchmark.h>

#include "AppMgr/Content.h"

namespace {

// Two lists of N paths sharing about half their items; a quarter of the
// shared ones differ in letter case.
void makeLists(int n, BackupContent& first, BackupContent& second)
{
    for (int i = 0; i < n; ++i) {
        first.addToContent("/data/projects/dir" + std::to_string(i % 97) + "/file_" + std::to_string(i) + ".txt");
        std::string other = "/data/projects/dir" + std::to_string(i % 97) + "/file_" +
                            std::to_string(i % 2 == 0 ? i : n + i) + ".txt";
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
    state.SetComplexityN(state.range(0));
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
}
BENCHMARK(BM_CaseContentDifference)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
