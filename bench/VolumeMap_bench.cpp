// A replication subclient's volume map of 10,000 volumes: the entries handed
// to the content callback (raw cache and map) and the map encoded back into
// entries, against a bare loop that splits and decodes the same entries into
// a std::map and encodes them back, in the same run. Two bare loops:
// BM_VolumeMapVsBareLoop fills the containers the class keeps (a
// std::map<int, BackupContent>, entries into a BackupContent), so its ratio
// is what the class's own code adds; BM_VolumeMapVsPlainVectors fills a
// std::map of std::vector<std::string> and a vector of entries, so its ratio
// also holds what the owned-pointer list BackupContent costs. Each alternates
// the class and its bare loop and reports "ratio" = class time / bare time
// per round.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AppMgr/DerivedSubclients.h"

namespace {

constexpr int kVolumes = 10000;
const char kSep = '\x15';

std::vector<std::string> entries()
{
    std::vector<std::string> out;
    for (int i = 0; i < kVolumes; ++i)
        out.push_back(std::to_string(i) + kSep + "app+1" + std::to_string(i) + " logs db" + std::to_string(i % 97));
    return out;
}

// The class with its map in reach, fed without a back end.
const std::string& textOf(const std::string& s) { return s; }
const std::string& textOf(const std::string* s) { return *s; }

class Replication : public ReplicationSubclientConfiguration {
public:
    Replication() : ReplicationSubclientConfiguration(7UL) {}
    const VolumeMap& volumes() const { return volumeMap_; }
};

std::string decoded(std::string part)
{
    transform_string_decode(part, ' ', '+');
    return part;
}

// Splits and decodes the entries into a map of Items (push_back of texts),
// then encodes the map back into Out (push of entry texts).
template <class Items, class Out, class Push>
Out bareRound(const std::vector<std::string>& in, Push push)
{
    std::map<int, Items> map;
    for (const std::string& e : in) {
        const std::size_t sep = e.find(kSep);
        int index = 0;
        BasicConversion::fromString(index, e.substr(0, sep));
        Items items;
        const std::string rest = sep == std::string::npos ? std::string() : e.substr(sep + 1);
        std::size_t start = 0;
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ', start);
            push(items, decoded(rest.substr(start, blank - start)));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
        map.emplace(index, std::move(items));
    }
    Out out;
    for (auto& volume : map) {
        std::string text = std::to_string(volume.first) + kSep;
        bool first = true;
        for (const auto& stored : volume.second) {
            std::string item = textOf(stored);
            transform_string_encode(item, ' ', '+');
            if (!first) text += ' ';
            text += item;
            first = false;
        }
        push(out, std::move(text));
    }
    return out;
}

std::vector<std::string> textsOf(const BackupContent& c)
{
    std::vector<std::string> out;
    for (const std::string* s : c.getList()) out.push_back(*s);
    return out;
}
std::vector<std::string> textsOf(const std::vector<std::string>& v) { return v; }

template <class Bare>
void classVsBare(benchmark::State& state, Bare bare)
{
    const std::vector<std::string> in = entries();
    {
        Replication check;
        for (const std::string& e : in) check.initContentCallback(1, e);
        BackupContent out;
        check.encodeVolMap(out, check.volumes());
        const std::vector<std::string> plain = textsOf(bare(in));
        if (textsOf(out) != plain || plain.size() != static_cast<std::size_t>(kVolumes))
            state.SkipWithError("the two forms disagree");
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration cls{}, bareTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            Replication sc;
            for (const std::string& e : in) sc.initContentCallback(1, e);
            BackupContent out;
            sc.encodeVolMap(out, sc.volumes());
            benchmark::DoNotOptimize(out);
        }
        const auto t1 = Clock::now();
        {
            auto plain = bare(in);
            benchmark::DoNotOptimize(plain);
        }
        const auto t2 = Clock::now();
        cls += t1 - t0;
        bareTime += t2 - t1;
    }
    state.counters["ratio"] = bareTime.count() > 0 ? static_cast<double>(cls.count()) / bareTime.count() : 0.0;
    state.counters["class_ms"] = benchmark::Counter(std::chrono::duration<double, std::milli>(cls).count(),
                                                    benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(std::chrono::duration<double, std::milli>(bareTime).count(),
                                                   benchmark::Counter::kAvgIterations);
}

void BM_VolumeMapVsBareLoop(benchmark::State& state)
{
    classVsBare(state, [](const std::vector<std::string>& in) {
        return bareRound<BackupContent, BackupContent>(in,
                                                       [](BackupContent& c, const std::string& t) { c.addToContent(t); });
    });
}
BENCHMARK(BM_VolumeMapVsBareLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_VolumeMapVsPlainVectors(benchmark::State& state)
{
    classVsBare(state, [](const std::vector<std::string>& in) {
        return bareRound<std::vector<std::string>, std::vector<std::string>>(
            in, [](std::vector<std::string>& v, std::string t) { v.push_back(std::move(t)); });
    });
}
BENCHMARK(BM_VolumeMapVsPlainVectors)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
