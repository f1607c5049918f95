// The global-parameter value cache against a bare hash map under one mutex,
// measured alternately within each round of one run: get (a hit, made the
// most recent) and put (a refresh of a cached name), on 1 and on 8 threads;
// and the lock-free live-lookup test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "AppMgr/GlobalParamCacheLRU.h"

namespace {

constexpr size_t kNames = 1000;

const std::vector<std::string>& names()
{
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (size_t i = 0; i < kNames; ++i) v.push_back("GlobalParameterName" + std::to_string(i));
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

// The threads of one run meet here before each side of a round, so that
// every thread works on the same side at the same time.
class RoundGate {
public:
    void arriveAndWait(int parties)
    {
        std::unique_lock<std::mutex> lock(lock_);
        const unsigned long generation = generation_;
        if (++arrived_ == parties) {
            arrived_ = 0;
            ++generation_;
            done_.notify_all();
            return;
        }
        done_.wait(lock, [&] { return generation_ != generation; });
    }

private:
    std::mutex lock_;
    std::condition_variable done_;
    int arrived_ = 0;
    unsigned long generation_ = 0;
};

RoundGate& gate()
{
    static RoundGate g;
    return g;
}

// One iteration is a round: every name once through the cache and once
// through the bare map, the two sides taking turns at going first, each
// timed apart on the wall clock (with several threads the waits for the
// lock are part of the work). Counters, averaged over the threads:
// "cache_ns" and "map_ns" per call, "ratio" = cache time / map time.
template <class CacheCall, class MapCall>
void cacheAgainstMap(benchmark::State& state, CacheCall cacheCall, MapCall mapCall)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<std::string>& n = names();
    const int threads = state.threads();
    const size_t offset = static_cast<size_t>(state.thread_index()) * 97;
    Clock::duration cacheTime{}, mapTime{};
    size_t round = 0;
    for (auto _ : state) {
        const bool cacheFirst = round++ % 2 == 0;
        for (const bool onCache : {cacheFirst, !cacheFirst}) {
            if (threads > 1) gate().arriveAndWait(threads);
            const auto t0 = Clock::now();
            if (onCache)
                for (size_t i = 0; i < kNames; ++i) cacheCall(n[(offset + i) % kNames]);
            else
                for (size_t i = 0; i < kNames; ++i) mapCall(n[(offset + i) % kNames]);
            (onCache ? cacheTime : mapTime) += Clock::now() - t0;
        }
    }
    const double calls = static_cast<double>(state.iterations()) * kNames;
    const double cacheNs = std::chrono::duration<double, std::nano>(cacheTime).count();
    const double mapNs = std::chrono::duration<double, std::nano>(mapTime).count();
    state.counters["cache_ns"] = benchmark::Counter(cacheNs / calls, benchmark::Counter::kAvgThreads);
    state.counters["map_ns"] = benchmark::Counter(mapNs / calls, benchmark::Counter::kAvgThreads);
    state.counters["ratio"] = benchmark::Counter(mapNs > 0 ? cacheNs / mapNs : 0, benchmark::Counter::kAvgThreads);
}

// get: a hit, made the most recent.
void BM_Get(benchmark::State& state)
{
    GlobalParamCacheLRU& c = cache();
    Baseline& b = baseline();
    std::string value;
    bool flag = false;
    cacheAgainstMap(
        state, [&](const std::string& name) { benchmark::DoNotOptimize(c.getFromLru(name, value, flag)); },
        [&](const std::string& name) { benchmark::DoNotOptimize(b.get(name, value)); });
}

// put: a refresh of a cached name.
void BM_Put(benchmark::State& state)
{
    GlobalParamCacheLRU& c = cache();
    Baseline& b = baseline();
    const std::string value = "a new value of the parameter";
    cacheAgainstMap(
        state, [&](const std::string& name) { benchmark::DoNotOptimize(c.addToLru(name, value, false)); },
        [&](const std::string& name) { b.put(name, value); });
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

BENCHMARK(BM_Get)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_Put)->Threads(1)->Threads(8)->UseRealTime();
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
