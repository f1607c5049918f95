// The node factories: buildAll over 10 000 nodes whose agent types cycle
// through every id the factories tell apart (0 to 301 and 1030), against
// constructing the same six objects per node from a constructor list
// worked out beforehand. The codes that choose a class (cluster type,
// cloud-app type, the policy's agent type) come from a small in-process
// back end, so the factories' reads of them are part of the timed work.
// Both run alternately in one loop, taking turns at going first, timed in
// the thread's CPU time; the counter "ratio" is buildAll time /
// constructor-list time (target <= 1.2x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "AppMgr/AgentFamilies.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSetInterface.h"
#include "AppMgr/InstanceInterface.h"
#include "AppMgr/Platform.h"
#include "BenchHome.h"

namespace {

constexpr int kNodes = 10000;

// The codes by instance id and backup-set id: cluster and cloud-app types
// cycle through some listed and unlisted values, the policy's agent type
// between 1 and 2.
int clusterTypeOf(unsigned long instanceId) { return static_cast<int>(instanceId % 18); }
int cloudAppTypeOf(unsigned long instanceId) { return static_cast<int>(instanceId % 40); }
int policyAgentTypeOf(unsigned long backupSetId) { return 1 + static_cast<int>(backupSetId % 2); }

class BenchInstances : public InstInterface {
public:
    int loadInstanceProperties(unsigned long instanceId, long, std::string&, PropCallBack* callback, void*) override
    {
        callback->getPropertiesCallback("Distributed Cluster Type", APPMGR_PROP_INT,
                                        std::to_string(clusterTypeOf(instanceId)), 1);
        callback->getPropertiesCallback("Cloud Apps Instance Type", APPMGR_PROP_INT,
                                        std::to_string(cloudAppTypeOf(instanceId)), 2);
        return 0;
    }
};
class BenchBackupSets : public BSInterface {
public:
    int loadBackupSetProperties(unsigned long backupSetId, long, std::string&, PropCallBack* callback, void*) override
    {
        callback->getPropertiesCallback("Associated subclient Policy Plx Type", APPMGR_PROP_INT,
                                        std::to_string(policyAgentTypeOf(backupSetId)), 1);
        return 0;
    }
};
void* benchInterface(AppMgrLibInterfaceType kind)
{
    if (kind == InstInterface::kKind) return new BenchInstances;
    if (kind == BSInterface::kKind) return new BenchBackupSets;
    return nullptr;
}

std::vector<unsigned long> everyId()
{
    std::vector<unsigned long> ids;
    for (unsigned long id = 0; id <= 301; ++id) ids.push_back(id);
    ids.push_back(1030);
    return ids;
}

AppIdInfo nodeRecord(int i, unsigned long appTypeId)
{
    AppIdInfo r;
    r.korvelId = 2;
    r.clientId = 3 + static_cast<unsigned long>(i % 7);
    r.appTypeId = appTypeId;
    r.instanceId = 100 + static_cast<unsigned long>(i);
    r.backupSetId = 20000 + static_cast<unsigned long>(i);
    r.subclientId = 40000 + static_cast<unsigned long>(i);
    return r;
}

// Constructors of every class the factories build, by level and class.
template <class Base>
using Make = std::unique_ptr<Base> (*)(const AppIdInfo&);
struct Makers {
    std::map<std::type_index, Make<Subclient>> subclient;
    std::map<std::type_index, Make<BackupSet>> backupSet;
    std::map<std::type_index, Make<Instance>> instance;
    std::map<std::type_index, Make<YKApplicationType>> appType;
};
template <class T>
std::unique_ptr<Subclient> makeSubclient(const AppIdInfo& r)
{
    if constexpr (std::is_same<T, MsExchangeSubclient>::value)
        return std::make_unique<T>(r.subclientId, false);
    else
        return std::make_unique<T>(r.subclientId);
}
template <class T>
std::unique_ptr<BackupSet> makeBackupSet(const AppIdInfo& r) { return std::make_unique<T>(r.backupSetId); }
template <class T>
std::unique_ptr<Instance> makeInstance(const AppIdInfo& r) { return std::make_unique<T>(r.instanceId); }
template <class T>
std::unique_ptr<YKApplicationType> makeAppType(const AppIdInfo& r) { return std::make_unique<T>(r.clientId, r.appTypeId); }

template <class L, class T>
void addMaker(Makers& m)
{
    if constexpr (std::is_base_of<Subclient, T>::value && std::is_same<L, Subclient>::value)
        m.subclient[typeid(T)] = &makeSubclient<T>;
    else if constexpr (std::is_same<L, BackupSet>::value)
        m.backupSet[typeid(T)] = &makeBackupSet<T>;
    else if constexpr (std::is_same<L, Instance>::value)
        m.instance[typeid(T)] = &makeInstance<T>;
    else if constexpr (std::is_same<L, YKApplicationType>::value)
        m.appType[typeid(T)] = &makeAppType<T>;
}
// The levels of the node-class table, as types (the client and Korvel
// levels have one class each and no list here).
using Level_Subclient = Subclient;
using Level_BackupSet = BackupSet;
using Level_Instance = Instance;
using Level_ApplicationType = YKApplicationType;
struct Level_Client {};
struct Level_Korvel {};
const Makers& makers()
{
    static const Makers m = [] {
        Makers out;
#define YK_NODE_CLASS(level, cls, how, ...) addMaker<Level_##level, cls>(out);
#define YK_NODE_NESTED(level, code, cls, ...) addMaker<Level_##level, cls>(out);
#define YK_NODE_DEFAULT(level, cls) addMaker<Level_##level, cls>(out);
#include "../src/identity/NodeClasses.def"
        return out;
    }();
    return m;
}

// One node's constructor list: the constructors of the classes buildAll
// gave its six levels.
struct ConstructorList {
    AppIdInfo record;
    Make<Subclient> subclient = nullptr;
    Make<BackupSet> backupSet;
    Make<Instance> instance;
    Make<YKApplicationType> appType;
};
struct BuiltSlots {
    std::unique_ptr<Subclient> subclient;
    std::unique_ptr<BackupSet> backupSet;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<YKApplicationType> appType;
    std::unique_ptr<YKClient> client;
    std::unique_ptr<YKKorvel> korvel;
};

struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadCpuClock, duration>;
    static time_point now()
    {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec));
    }
};

void BM_BuildAllAgainstConstructorList(benchmark::State& state)
{
    BenchHome home;
    PlatformInfoSingleton::setLibInterfaceFunction(&benchInterface);
    const std::vector<unsigned long> ids = everyId();
    std::vector<std::unique_ptr<ApplicationId>> nodes;
    std::vector<ConstructorList> lists;
    for (int i = 0; i < kNodes; ++i) {
        const AppIdInfo r = nodeRecord(i, ids[static_cast<size_t>(i) % ids.size()]);
        nodes.push_back(std::make_unique<ApplicationId>(r));
        ApplicationId probe(r);
        probe.buildAll(nullptr);
        ConstructorList list;
        list.record = r;
        const Makers& m = makers();
        if (Subclient* sc = probe.getSubclient(nullptr)) list.subclient = m.subclient.at(typeid(*sc));
        list.backupSet = m.backupSet.at(typeid(*probe.getBackupSet(nullptr)));
        list.instance = m.instance.at(typeid(*probe.getInstance(nullptr)));
        list.appType = m.appType.at(typeid(*probe.getApplicationType(nullptr)));
        lists.push_back(list);
    }
    std::vector<BuiltSlots> slots(kNodes);

    // The thread's CPU time: on a busy machine the wall clock also counts
    // the time the thread waits for a processor.
    using Clock = ThreadCpuClock;
    Clock::duration library{}, bare{};
    auto buildAll = [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) nodes[i]->buildAll(nullptr);
    };
    auto construct = [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const ConstructorList& l = lists[i];
            BuiltSlots& s = slots[i];
            s.subclient.reset();
            if (l.subclient) s.subclient = l.subclient(l.record);
            s.backupSet.reset();
            s.backupSet = l.backupSet(l.record);
            s.instance.reset();
            s.instance = l.instance(l.record);
            s.appType.reset();
            s.appType = l.appType(l.record);
            s.client.reset();
            s.client = std::make_unique<YKClient>(l.record.korvelId, l.record.clientId);
            s.korvel.reset();
            s.korvel = std::make_unique<YKKorvel>(l.record.korvelId);
        }
    };
    // Alternating by blocks of one cycle of ids, so that a busy machine
    // slows both alike. The side that runs second in a block is slower by
    // its place alone, so the two take turns at going first: block b of
    // round k starts with buildAll when b + k is even.
    const size_t block = ids.size();
    size_t round = 0;
    for (auto _ : state) {
        bool libraryFirst = round++ % 2 == 0;
        for (size_t first = 0; first < lists.size(); first += block, libraryFirst = !libraryFirst) {
            const size_t last = std::min(first + block, lists.size());
            const auto t0 = Clock::now();
            if (libraryFirst)
                buildAll(first, last);
            else
                construct(first, last);
            const auto t1 = Clock::now();
            if (libraryFirst)
                construct(first, last);
            else
                buildAll(first, last);
            const auto t2 = Clock::now();
            (libraryFirst ? library : bare) += t1 - t0;
            (libraryFirst ? bare : library) += t2 - t1;
        }
        benchmark::ClobberMemory();
    }
    const double libraryNs = std::chrono::duration<double, std::nano>(library).count();
    const double bareNs = std::chrono::duration<double, std::nano>(bare).count();
    const double runs = static_cast<double>(state.iterations());
    state.counters["buildAll_us"] = libraryNs / runs / 1000.0;
    state.counters["list_us"] = bareNs / runs / 1000.0;
    state.counters["ratio"] = bareNs > 0 ? libraryNs / bareNs : 0;
    PlatformInfoSingleton::setLibInterfaceFunction(nullptr);
}
BENCHMARK(BM_BuildAllAgainstConstructorList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
