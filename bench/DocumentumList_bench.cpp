// The Documentum full-text-index list read, reported as a ratio measured in
// the same run: DocumentumInstance::getFTIList over 10 000 cached entries
// against a bare split-and-decode of the same texts into the same three
// vectors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DB2Instances.h"
#define BENCH_NO_ALLOCATION_COUNT
#include "BenchSupport.h"

namespace {

// Number of entries each benchmark reads per iteration; BM_GetFTIList also checks that exactly
// this many ids come back, and both sides report it as items processed.
constexpr int kEntries = 10000;
// First argument given to initContentCallback for every entry; this file only passes it through.
constexpr int kFTIContent = 16;

// Builds one text per entry: a decimal id, then name and path, joined by single blanks; name and
// path go through transform_string_encode with the same arguments the bare benchmark later decodes
// with.
std::vector<std::string> makeEntries()
{
    std::vector<std::string> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        std::string name = "index server " + std::to_string(i), path = "/opt/documentum/fti/" + std::to_string(i);
        // Ids start at 100000000000, so for i = 7 the id field is 100000000007; every id here has
        // twelve digits.
        entries.push_back(std::to_string(100000000000UL + i) + " " + transform_string_encode(name, ' ', '+') + " " +
                          transform_string_encode(path, ' ', '+'));
    }
    return entries;
}

// A Documentum instance whose content cache is filled in memory, as a load
// from the back end fills it.
class CachedDocumentum : public DocumentumInstance {
public:
    explicit CachedDocumentum(const std::vector<std::string>& entries)
        : Instance(1), DocumentumInstance(1), entries_(entries)
    {
    }

    // Hands every entry to initContentCallback once; after setContentInitialized a later call
    // returns 0 at once, so repeated reads see the same filled cache.
    int initContent(void*, bool, bool) override
    {
        if (isContentInitialized()) return 0;
        for (const std::string& e : entries_) initContentCallback(kFTIContent, e);
        setContentInitialized();
        return 0;
    }

private:
    // A reference, not a copy: the vector must outlive the instance, as entries does in
    // BM_GetFTIList, where it is declared first.
    const std::vector<std::string>& entries_;
};

struct Lists {
    std::vector<unsigned long> ids;
    std::vector<std::string> names, paths;
};

// Each iteration reads into fresh vectors, so both benchmarks pay for growing their results; a
// nonzero status or a count other than kEntries stops the run with an error.
void BM_GetFTIList(benchmark::State& state)
{
    const std::vector<std::string> entries = makeEntries();
    CachedDocumentum inst(entries);
    for (auto _ : state) {
        Lists l;
        int status = inst.getFTIList(l.ids, l.names, l.paths, nullptr);
        if (status != 0 || l.ids.size() != kEntries) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_GetFTIList)->Unit(benchmark::kMillisecond);

// The same entries split at each space and decoded, with nothing around it.
void BM_BareSplitAndDecode(benchmark::State& state)
{
    const std::vector<std::string> entries = makeEntries();
    for (auto _ : state) {
        Lists l;
        l.ids.reserve(entries.size());
        l.names.reserve(entries.size());
        l.paths.reserve(entries.size());
        for (const std::string& e : entries) {
            std::string fields[3];
            size_t start = 0;
            // Cuts up to three fields at blanks; for "12 ab" it takes "12", then "ab" up to the
            // end, after which start is 6, past e.size() of 5, so the loop stops and the third
            // field stays empty.
            for (int f = 0; f < 3 && start <= e.size(); ++f) {
                size_t end = e.find(' ', start);
                if (end == std::string::npos) end = e.size();
                fields[f].assign(e, start, end - start);
                start = end + 1;
            }
            l.ids.push_back(std::strtoul(fields[0].c_str(), nullptr, 10));
            l.names.push_back(std::move(transform_string_decode(fields[1], ' ', '+')));
            l.paths.push_back(std::move(transform_string_decode(fields[2], ' ', '+')));
        }
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareSplitAndDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double list = reporter.at("BM_GetFTIList");
    const double bare = reporter.at("BM_BareSplitAndDecode");
    // Prints the ratio only when both recorded figures are positive, which also keeps the division
    // away from zero; figures of 1.2 and 1.0 print 1.20x.
    if (list > 0 && bare > 0)
        std::printf("getFTIList / bare split-and-decode: %.2fx (target <= 1.3x)\n", list / bare);
    benchmark::Shutdown();
    return 0;
}
