// The two listings of the replication agent type (getAppCredentialsList,
// getOracleInstanceList) over a loaded cache of N properties (N = 100,
// 10 000, 100 000; one in ten names an application's credentials, one in ten
// an Oracle user), against a bare loop over a std::vector of name/value
// pairs doing the same search and collecting the same names, in the same run.
// Each run counts N items, so the times are per cached property.
// Targets: the per-property cost of each listing flat within 1.5x from
// N = 100 to N = 100 000; the ratio library / bare loop is printed.
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#define BENCH_NO_ALLOCATION_COUNT
#include "AppMgr/DerivedAppTypes.h"
#include "BenchSupport.h"

namespace {

std::string nameOf(long i)
{
    if (i % 10 == 0) return "app" + std::to_string(i) + " credentials";
    if (i % 10 == 5) return "oracle user:inst" + std::to_string(i);
    return "other property " + std::to_string(i);
}

// A replication agent type whose cache holds n properties, loaded.
std::unique_ptr<ApplicationTypeReplication> loaded(long n)
{
    auto rep = std::make_unique<ApplicationTypeReplication>(1, 47);
    for (long i = 0; i < n; ++i)
        rep->getPropertiesCallback(nameOf(i), APPMGR_PROP_STRING, "value " + std::to_string(i),
                                   static_cast<unsigned long>(i) + 1);
    rep->setPropsInitialized();
    return rep;
}

std::vector<std::pair<std::string, std::string>> pairs(long n)
{
    std::vector<std::pair<std::string, std::string>> v;
    v.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) v.emplace_back(nameOf(i), "value " + std::to_string(i));
    return v;
}

void BM_CredentialsList(benchmark::State& state)
{
    const long n = state.range(0);
    auto rep = loaded(n);
    for (auto _ : state) {
        PropertiesList list;
        if (rep->getAppCredentialsList(list, nullptr) != 0 || list.size() != static_cast<size_t>(n / 10))
            state.SkipWithError("wrong listing");
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CredentialsBare(benchmark::State& state)
{
    const long n = state.range(0);
    const auto v = pairs(n);
    const std::string word = "credentials";
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& p : v) {
            const size_t at = p.first.find(word);
            if (at == std::string::npos) continue;
            out.emplace_back(p.first.substr(0, at == 0 ? p.first.size() : at - 1), p.second);
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_InstanceList(benchmark::State& state)
{
    const long n = state.range(0);
    auto rep = loaded(n);
    for (auto _ : state) {
        std::list<std::string> instances;
        if (rep->getOracleInstanceList(instances, nullptr) != 0 || instances.size() != static_cast<size_t>(n / 10))
            state.SkipWithError("wrong listing");
        benchmark::DoNotOptimize(instances);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_InstanceBare(benchmark::State& state)
{
    const long n = state.range(0);
    const auto v = pairs(n);
    const std::string prefix = "oracle user:";
    for (auto _ : state) {
        std::list<std::string> out;
        for (const auto& p : v) {
            const size_t at = p.first.find(prefix);
            if (at != std::string::npos) out.push_back(p.first.substr(at + prefix.size()));
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_CredentialsList)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_CredentialsBare)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_InstanceList)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_InstanceBare)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"Credentials", "Instance"}) {
        const std::string lib = std::string("BM_") + kind + "List/";
        const std::string bare = std::string("BM_") + kind + "Bare/";
        double first = 0, worst = 0;
        for (const char* n : {"100", "10000", "100000"}) {
            const double l = reporter.at((lib + n).c_str());
            const double b = reporter.at((bare + n).c_str());
            if (l <= 0 || b <= 0) continue;
            std::printf("%s listing, N=%s: %.1f ns per property, bare loop %.1f ns, library / bare %.2fx\n", kind,
                        n, l * 1e9, b * 1e9, l / b);
            if (first == 0) first = l;
            if (l / first > worst) worst = l / first;
        }
        if (first > 0)
            std::printf("%s listing: largest per-property cost / cost at N=100: %.2fx (target <= 1.5x)\n", kind,
                        worst);
    }
    benchmark::Shutdown();
    return 0;
}
