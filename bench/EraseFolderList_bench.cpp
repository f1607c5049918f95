// The end-user erase folder list reader (decode and ';' peeling of every
// piece) against a bare reader of the same text that splits and decodes
// alike, for a list of 10 000 folders, reported as a ratio of CPU times
// measured in the same run.
#define BENCH_NO_ALLOCATION_COUNT
#include <benchmark/benchmark.h>

#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedAppTypes.h"
#include "BenchSupport.h"

namespace {

// 10 000 folders of the usual shape, a few with blanks to escape.
const std::string& storedList()
{
    static const std::string text = [] {
        std::vector<std::string> folders;
        folders.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            folders.push_back((i % 10 == 0 ? "D:\\Shared Data\\user " : "D:\\Users\\u") + std::to_string(i) +
                              "\\Documents");
        return encodeStringList(folders, ' ');
    }();
    return text;
}

void BM_ReadFolderList(benchmark::State& state)
{
    const std::string& text = storedList();
    for (auto _ : state) {
        std::list<std::string> folders;
        ykAppendEraseFolders(text, folders);
        benchmark::DoNotOptimize(folders);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReadFolderList)->Unit(benchmark::kMicrosecond);

// The same text read by the least a reader must do (bareSplitAndDecode):
// cut at its blanks and ';', each folder decoded.
void BM_BareSplitAndDecode(benchmark::State& state)
{
    const std::string& text = storedList();
    for (auto _ : state) {
        std::list<std::string> folders;
        bareSplitAndDecode(text, folders);
        benchmark::DoNotOptimize(folders);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BareSplitAndDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.at("BM_ReadFolderList");
    const double bare = reporter.at("BM_BareSplitAndDecode");
    if (read > 0 && bare > 0)
        std::printf("folder list of 10000: read %.1f ns per folder, bare split-and-decode %.1f ns per folder; "
                    "read / bare: %.2fx\n",
                    read * 1e9, bare * 1e9, read / bare);
    benchmark::Shutdown();
    return 0;
}
