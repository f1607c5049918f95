// The parent ids of a replication subclient with a 1,000-volume map: the
// list form of Subclient::getParentSubclientIdForBLRSC (cached property, map
// message parse, map, ordered set) against a bare parse of the same text into
// the message plus a std::set of its ids, in the same run.
// BM_ParentIdsVsBareParse alternates the two and reports "ratio" = accessor
// time / bare time per call.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientMessages.h"

namespace {

constexpr int kVolumes = 1000;

std::string mapText()
{
    std::map<std::string, int> volumes;
    for (int i = 0; i < kVolumes; ++i) volumes["\\\\?\\Volume{" + std::to_string(100000 + i) + "}"] = 1 + i % 37;
    App::FSBLRParentVolumeSubclientMap map;
    std::vector<QMMessageBase> pairs;
    for (const auto& v : volumes) {
        App::FSBLRVolumeSubclientPair pair;
        ykmsg::setText(pair, ykmsg::kBLRPairVolume, v.first);
        ykmsg::setNumber(pair, ykmsg::kBLRPairParentId, v.second);
        pairs.push_back(pair);
    }
    ykmsg::setEntries(map, ykmsg::kBLRParentMapPairs, pairs);
    std::string xml;
    map.serialize(xml, false);
    return xml;
}

// A subclient whose property set holds only the map, loaded without a back
// end.
class CachedSubclient : public Subclient {
public:
    explicit CachedSubclient(const std::string& xml) : Subclient(7UL), xml_(xml) {}
    int initProperties(void*) override
    {
        if (!loaded_) {
            getPropertiesCallback("BLR Parent Subclient ID", 1, xml_, 0);
            loaded_ = true;
        }
        return 0;
    }

private:
    std::string xml_;
    bool loaded_ = false;
};

std::vector<int> bareParentIds(const std::string& xml)
{
    App::FSBLRParentVolumeSubclientMap map;
    map.unserialize(xml);
    std::set<int> ids;
    for (const QMMessageBase& pair : ykmsg::entries(map, ykmsg::kBLRParentMapPairs))
        ids.insert(static_cast<int>(ykmsg::number(pair, ykmsg::kBLRPairParentId)));
    return std::vector<int>(ids.begin(), ids.end());
}

void BM_ParentIdsVsBareParse(benchmark::State& state)
{
    const std::string xml = mapText();
    CachedSubclient sc(xml);
    std::vector<int> ids;
    if (sc.getParentSubclientIdForBLRSC(ids, nullptr) != 0 || ids.size() != 37 || bareParentIds(xml) != ids)
        state.SkipWithError("the two forms disagree");
    using Clock = std::chrono::steady_clock;
    Clock::duration accessor{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sc.getParentSubclientIdForBLRSC(ids, nullptr);
        benchmark::DoNotOptimize(ids);
        const auto t1 = Clock::now();
        std::vector<int> plain = bareParentIds(xml);
        benchmark::DoNotOptimize(plain);
        const auto t2 = Clock::now();
        accessor += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["ratio"] = bare.count() > 0 ? static_cast<double>(accessor.count()) / bare.count() : 0.0;
    state.counters["accessor_us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(accessor).count(), benchmark::Counter::kAvgIterations);
    state.counters["bare_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(bare).count(),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParentIdsVsBareParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
