// The global-parameter value cache against a bare hash map under one mutex,
// measured in the same run: get (a hit, made the most recent) and put (a
// refresh of a cached name), on 1 and on 8 threads (aggregate throughput:
// items_per_second), and the lock-free live-lookup test.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "AppMgr/GlobalParamCacheLRU.h"

namespace {

constexpr int kNames = 1000;

const std::vector<std::string>& names()
{
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kNames; ++i) v.push_back("GlobalParameterName" + std::to_string(i));
        return v;
    }();
    return n;
}

GlobalParamCacheLRU& cache()
{
    static GlobalParamCacheLRU* c = [] {
        auto* p = new GlobalParamCacheLRU();
        for (const std::string& n : names()) p->addToLru(n, "value of " + n, false);
        return p;
    }();
    return *c;
}

struct Baseline {
    std::mutex lock;
    std::unordered_map<std::string, std::string> map;
    Baseline()
    {
        for (const std::string& n : names()) map[n] = "value of " + n;
    }
    bool get(const std::string& name, std::string& value)
    {
        std::lock_guard<std::mutex> g(lock);
        auto it = map.find(name);
        if (it == map.end()) return false;
        value = it->second;
        return true;
    }
    void put(const std::string& name, const std::string& value)
    {
        std::lock_guard<std::mutex> g(lock);
        map[name] = value;
    }
};

Baseline& baseline()
{
    static Baseline b;
    return b;
}

void BM_CacheGet(benchmark::State& state)
{
    GlobalParamCacheLRU& c = cache();
    std::string value;
    bool flag = false;
    size_t i = state.thread_index() * 97;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.getFromLru(names()[i++ % kNames], value, flag));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MapGet(benchmark::State& state)
{
    Baseline& b = baseline();
    std::string value;
    size_t i = state.thread_index() * 97;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.get(names()[i++ % kNames], value));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CachePut(benchmark::State& state)
{
    GlobalParamCacheLRU& c = cache();
    const std::string value = "a new value of the parameter";
    size_t i = state.thread_index() * 97;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.addToLru(names()[i++ % kNames], value, false));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MapPut(benchmark::State& state)
{
    Baseline& b = baseline();
    const std::string value = "a new value of the parameter";
    size_t i = state.thread_index() * 97;
    for (auto _ : state) {
        b.put(names()[i++ % kNames], value);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CacheLiveLookup(benchmark::State& state)
{
    GlobalParamCacheLRU& c = cache();
    const std::string probes[] = {"ZADIDOPassword", "AuditTrailRecordingLevel", "PushMetricReportContentonDemand"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.isLiveLookupParam(probes[i++ % 3]));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CacheGet)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_MapGet)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_CachePut)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_MapPut)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_CacheLiveLookup)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The C library takes a mutex without atomic instructions while the
    // process has never started a second thread, but not a try-lock (which
    // the cache's lock begins with). The cache serves multi-threaded hosts:
    // one thread started first puts both sides on the same footing, also
    // when only the one-thread cases are run.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
