// The mail instances' list reads against the bare work they cannot avoid, in
// the same program: getAllStoreAssociations of N items against a bare
// decodeStringList of the same text, and getTargetMailboxs among 10 000
// properties (100 of them target mailboxes) against a bare scan of the
// cache. Each pair also runs alternating in one loop, whose counter "ratio"
// is library time / bare time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/MailInstances.h"

namespace {

// The same text feeds both the archiver's stored property and the bare decode, so both sides
// decode identical input.
std::string storesText(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("Storage Group " + std::to_string(i) + "+x");
    return encodeStringList(items);
}

// An archiver whose properties are loaded from memory, not from a back end.
class BenchArchiver : public MsXchgArchiverInstance {
public:
    BenchArchiver(std::string stores, int properties)
        : MsXchgArchiverInstance(1), stores_(std::move(stores)), properties_(properties)
    {
    }

    // Loads from memory once: clearProperties empties the cache, then "All Associated Stores"
    // takes id 1 and the i-th extra property id 2 + i. Every hundredth one is a mailbox property,
    // so 10 000 properties give 100 of them, named "Target Mailboxes 0" to "Target Mailboxes 99"
    // with values mailbox0 to mailbox9900.
    int initProperties(void*) override
    {
        if (arePropsInitialized()) return 0;
        clearProperties();
        addLoadedProperty("All Associated Stores", APPMGR_PROP_STRING, stores_, 1);
        for (int i = 0; i < properties_; ++i) {
            if (i % 100 == 0)
                addLoadedProperty("Target Mailboxes " + std::to_string(i / 100), APPMGR_PROP_EXCHANGE_MBOX,
                                  "mailbox" + std::to_string(i), 2 + i);
            else
                addLoadedProperty("Setting " + std::to_string(i), APPMGR_PROP_STRING, "value", 2 + i);
        }
        // Marks the load done, so later initProperties calls return at once without reloading.
        setPropsInitialized();
        return 0;
    }

private:
    std::string stores_;
    // How many properties follow the stores property; 0 leaves only that one.
    int properties_;
};

void libraryStores(BenchArchiver& a)
{
    std::list<std::string> out;
    a.getAllStoreAssociations(out, nullptr);
    benchmark::DoNotOptimize(out);
}

void bareStores(const std::string& text)
{
    std::vector<std::string> out;
    decodeStringList(text, out);
    benchmark::DoNotOptimize(out);
}

void libraryMailboxes(BenchArchiver& a)
{
    std::list<std::string> out;
    a.getTargetMailboxs(out, nullptr);
    benchmark::DoNotOptimize(out);
}

// Walks the whole property cache and keeps every value whose name contains "Target Mailboxes"
// anywhere, not only at its start; with the cache built here it finds the 100 mailbox properties.
void bareMailboxes(BenchArchiver& a)
{
    std::list<std::string> out;
    for (const ApplProperty* p : a.getPropCache())
        if (p->getNameString().find("Target Mailboxes") != std::string::npos) out.push_back(p->getValueString());
    benchmark::DoNotOptimize(out);
}

// Runs the library call, then the bare one, in each iteration, timing each on the steady clock;
// the counter "ratio" is the summed library time over the summed bare time, so 150 µs against 100
// µs gives 1.5, and it is 0 if no bare time was measured. The library side always goes first.
template <class Lib, class Bare>
void alternate(benchmark::State& state, Lib lib, Bare bare)
{
    using Clock = std::chrono::steady_clock;
    double libNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        lib();
        auto t1 = Clock::now();
        bare();
        auto t2 = Clock::now();
        libNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["ratio"] = bareNs > 0 ? libNs / bareNs : 0;
}

void BM_StoreAssociations(benchmark::State& state)
{
    // Properties are loaded before the loop, so loading is not timed; with 0 extra properties the
    // stores property is the only one.
    BenchArchiver a(storesText(static_cast<int>(state.range(0))), 0);
    a.initProperties(nullptr);
    for (auto _ : state) libraryStores(a);
}
void BM_BareDecodeStringList(benchmark::State& state)
{
    const std::string text = storesText(static_cast<int>(state.range(0)));
    for (auto _ : state) bareStores(text);
}
void BM_StoreAssociationsAlternating(benchmark::State& state)
{
    const std::string text = storesText(static_cast<int>(state.range(0)));
    BenchArchiver a(text, 0);
    a.initProperties(nullptr);
    alternate(state, [&] { libraryStores(a); }, [&] { bareStores(text); });
}

void BM_TargetMailboxs(benchmark::State& state)
{
    // An empty stores text and 10 000 extra properties, the same set BM_BareCacheScan and the
    // alternating case build.
    BenchArchiver a("", 10000);
    a.initProperties(nullptr);
    for (auto _ : state) libraryMailboxes(a);
}
void BM_BareCacheScan(benchmark::State& state)
{
    BenchArchiver a("", 10000);
    a.initProperties(nullptr);
    for (auto _ : state) bareMailboxes(a);
}
void BM_TargetMailboxsAlternating(benchmark::State& state)
{
    BenchArchiver a("", 10000);
    a.initProperties(nullptr);
    alternate(state, [&] { libraryMailboxes(a); }, [&] { bareMailboxes(a); });
}

// Each store benchmark runs with 1, 100 and 10 000 items, passed in as state.range(0).
BENCHMARK(BM_StoreAssociations)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_BareDecodeStringList)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_StoreAssociationsAlternating)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_TargetMailboxs);
BENCHMARK(BM_BareCacheScan);
BENCHMARK(BM_TargetMailboxsAlternating);

}  // namespace

BENCHMARK_MAIN();
