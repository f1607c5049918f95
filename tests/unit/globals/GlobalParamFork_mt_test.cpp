// A child forked while other threads fill the value cache and write the log
// can use the library: every lock those threads may hold at the fork is
// free again in the child.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "EvDebug.h"
#include "ForkBesideAllocations.h"
#include "ScriptableBackend.h"
#include "YKPlatformInfo.h"

namespace {

using GP = GlobalParamInterface;

// Exit codes of the child; a child that hangs is killed by its alarm.
enum ChildStatus { kChildOk = 0, kSetFailed = 10, kNotCached, kGetFailed, kWrongValue };

int childWork()
{
    YKGlobalParam gp;
    if (gp.set("JobStreamLimit", "20", nullptr) != 0) return kSetFailed;
    std::string cachedValue;
    bool flag = true;
    if (!GlobalParamCacheLRU::getInstance()->getFromLru("JobStreamLimit", cachedValue, flag) || cachedValue != "20")
        return kNotCached;
    std::string value;
    if (gp.get("JobStreamLimit", value, nullptr) != 0) return kGetFailed;
    if (value != "20") return kWrongValue;
    EvDebug log;
    log.DebugLvl("child", 10, "child read [%s]", value.c_str());
    YKPlatformInfo store;
    unsigned long long n = 0;
    store.getNumber("Ruvadare", "GlobalParamCacheMaxEntries", n);
    return kChildOk;
}

class ForkTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        EvDebug::setDebugLevel(10);
        backend().on<GP, 3>([](const ApplProperty&, std::string&, bool, void*) { return 0; });
        backend().on<GP, 2>([](const std::string&, std::string& v, std::string&, long, void*) {
            v = "20";
            return 0;
        });
    }
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        BackendTest::TearDown();
    }
};

TEST_F(ForkTest, ChildUsesTheLibraryWhileThreadsFillTheCacheAndLog)
{
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    GlobalParamCacheLRU* cache = GlobalParamCacheLRU::getInstance();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            EvDebug log;
            YKPlatformInfo store;
            unsigned long long n = 0;
            for (unsigned i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                // More names than the cache holds: inserts evict and log.
                cache->addToLru("Fill" + std::to_string(t) + "_" + std::to_string(i % 700), "v", false);
                log.DebugLvl("filler", 10, "thread %d round %u", t, i);
                if (i % 64 == 0) store.getNumber("Ruvadare", "GlobalParamCacheMaxEntries", n);
            }
        });

    tb::ForkedChildren children;
    for (int round = 0; round < 200; ++round) children.run(30, childWork);  // a hang ends the child (a bound only a hang reaches), not the test
    stop = true;
    for (auto& th : threads) th.join();
    EXPECT_EQ(children.hung, 0) << "children that hung (killed by their alarm) of 200";
    EXPECT_EQ(children.failed, 0) << "children that failed of 200";
}

// The instance and its lock are made under the creation lock; a thread that
// makes and destroys instances while another forks blocks neither.
TEST_F(ForkTest, MakingAndDestroyingInstancesWhileForking)
{
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1200 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done.load()) {
            std::fprintf(stderr, "deadlock: forking beside instance creation did not finish\n");
            std::abort();
        }
    });
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            GlobalParamCacheLRU::getInstance()->addToLru("Churn", "v", false);
            delete GlobalParamCacheLRU::getInstance();
        }
    });
    tb::ForkedChildren children;
    for (int round = 0; round < 300; ++round)
        children.run(30, [] {
            // The published instance may be half destroyed at the fork: the
            // child makes one of its own (its lock, the store and the log).
            GlobalParamCacheLRU c;
            std::string v;
            bool flag = false;
            return c.addToLru("Child", "1", false) == 0 && c.getFromLru("Child", v, flag) ? 0 : 1;
        });
    stop = true;
    churn.join();
    done = true;
    watchdog.join();
    EXPECT_EQ(children.hung, 0) << "children that hung of 300";
    EXPECT_EQ(children.failed, 0) << "children that failed of 300";
}

}  // namespace
