// The end-user erase folder list reader (decode and ';' peeling of every
// piece) against a bare split of the same text at its blanks, for a list of
// 10 000 folders, reported as a ratio measured in the same run.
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

// The same text cut at its blanks into a list, nothing decoded.
void BM_BareSplit(benchmark::State& state)
{
    const std::string& text = storedList();
    for (auto _ : state) {
        std::list<std::string> pieces;
        for (size_t start = 0;;) {
            const size_t end = text.find(' ', start);
            pieces.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BareSplit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.at("BM_ReadFolderList");
    const double split = reporter.at("BM_BareSplit");
    if (read > 0 && split > 0)
        std::printf("folder list of 10000: read %.1f ns per folder, bare split %.1f ns per folder; read / split: "
                    "%.2fx\n",
                    read * 1e9, split * 1e9, read / split);
    benchmark::Shutdown();
    return 0;
}
