// The plain-form reader of the combined mail agent's server list against a
// bare split-and-decode of the same text, measured in the same run and
// reported as a ratio of CPU times (the medians where the runs are
// repeated): 1,000 names, some encoded (blanks) and some items holding two
// names joined by ';'.
#define BENCH_NO_ALLOCATION_COUNT
#include <benchmark/benchmark.h>

#include <cstdio>
#include <list>
#include <string>

#include "AppMgr/DerivedAppTypes.h"
#include "BenchSupport.h"

namespace {

const std::string& serverListText()
{
    static const std::string text = [] {
        std::list<std::string> names;
        for (int i = 0; i < 1000; ++i)
            names.push_back((i % 3 == 0 ? "exch server " : "mbx") + std::to_string(i));
        std::string plain = ApplicationTypeExchangeSinglor::encodeServerList(names);
        // Every tenth item holds a second name after a ';'.
        size_t item = 0;
        for (size_t at = plain.find(' '); at != std::string::npos; at = plain.find(' ', at + 1))
            if (++item % 10 == 0) plain.insert(at, ";dag" + std::to_string(item));
        return plain;
    }();
    return text;
}

void BM_ServerListReader(benchmark::State& state)
{
    const std::string& text = serverListText();
    for (auto _ : state) {
        std::list<std::string> names;
        ApplicationTypeExchangeSinglor::decodeServerList(text, names);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ServerListReader);

// The least a reader must do (bareSplitAndDecode).
void BM_BareSplitAndDecode(benchmark::State& state)
{
    const std::string& text = serverListText();
    for (auto _ : state) {
        std::list<std::string> names;
        bareSplitAndDecode(text, names);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_BareSplitAndDecode);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reader = reporter.at("BM_ServerListReader");
    const double bare = reporter.at("BM_BareSplitAndDecode");
    if (reader > 0 && bare > 0)
        std::printf("server list reader / bare split-and-decode (1,000 names): %.2fx\n", reader / bare);
    benchmark::Shutdown();
    return 0;
}
