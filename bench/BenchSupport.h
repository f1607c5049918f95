// Shared pieces of the benchmarks: a count of heap allocations (include
// this header in one file of a benchmark program only: it replaces the
// global operator new), the bare reader of a list text, and a reporter that
// keeps the time per iteration, or per item where a run counts items, of
// every run for the ratios a benchmark prints. A program that wants the ratios without the counting
// (which adds an atomic increment to every allocation it times) defines
// BENCH_NO_ALLOCATION_COUNT before including it.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#ifndef BENCH_NO_ALLOCATION_COUNT
inline std::atomic<long long> g_allocations{0};

// The replacements below pair malloc with free; GCC cannot see that through
// the replaced operators.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A typed getter against the bare read of the same name on the same loaded
// cache (getProperty by name, then the record's int reading), alternated in
// one run so that a busy machine slows both alike. `get` calls the getter and
// returns the value it read. Counters: "ratio" = getter time / bare time per
// call, "allocs_per_get" = heap allocations per getter call.
template <class Cache, class Get>
void getterVsBareIntRead(benchmark::State& state, Cache& cache, const std::string& name, Get get)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration getter{}, bare{};
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        const auto t0 = Clock::now();
        int value = get();
        benchmark::DoNotOptimize(value);
        const auto t1 = Clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        int status = 0;
        const auto* record = cache.getProperty(name, status, nullptr);
        int plain = record ? record->getIntegerValue() : 0;
        benchmark::DoNotOptimize(plain);
        const auto t2 = Clock::now();
        getter += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["ratio"] = bare.count() > 0 ? static_cast<double>(getter.count()) / bare.count() : 0.0;
    state.counters["allocs_per_get"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
#endif  // BENCH_NO_ALLOCATION_COUNT

// The least a reader of a list text must do: split at blanks and at ';',
// undo the '+' escape and the leading '`' of an encoded empty name, and keep
// each name (appended to names).
template <class List>
void bareSplitAndDecode(const std::string& text, List& names)
{
    std::string name;
    auto flush = [&] {
        if (!name.empty() && name[0] == '`') name.erase(0, 1);
        names.push_back(name);
        name.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == ';') {
            flush();
        } else if (c == '+' && i + 1 < text.size()) {
            name.push_back(text[++i] == '1' ? ' ' : '+');
        } else {
            name.push_back(c);
        }
    }
    flush();
}

// Keeps the CPU time per iteration, or per item where a run counts items, of
// every run: of the median of a run's repetitions where it has them
// (--benchmark_repetitions), else of the run itself. On a shared machine the
// wall clock also counts the time other processes hold the core; the CPU
// time does not.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perOp;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool wanted = run.repetitions > 1
                                    ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                                    : run.run_type == Run::RT_Iteration;
            if (!wanted || run.iterations == 0)
                continue;
            double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end() && items->second.value > 0)
                seconds = 1.0 / items->second.value;
            perOp[run.run_name.str()] = seconds;
        }
    }
    // Seconds per operation of a run, 0 when it did not run.
    double at(const char* name) const
    {
        const auto it = perOp.find(name);
        return it == perOp.end() ? 0.0 : it->second;
    }
};
