// The value cache and its creation under many threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AppMgr/FXMutex.h"
#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "GlobalParamCachePeer.h"
#include "ScriptableBackend.h"

namespace {

using Peer = GlobalParamCacheLRUTestPeer;

class CacheThreadsTest : public tb::BackendTest {
protected:
    // Counts the calls the scripted back end has recorded on slot 2 of GlobalParamInterface, the
    // slot the getOnce test scripts as the read; callers compare two counts instead of relying on
    // an absolute number.
    size_t readCount() { return backend().calls<GlobalParamInterface, 2>().size(); }
};

TEST_F(CacheThreadsTest, ConcurrentFirstUseBuildsOneInstance)
{
    // The race is repeated twenty times because a single round may not get the threads to overlap
    // inside getInstance.
    for (int round = 0; round < 20; ++round) {
        // getInstance may build an instance here only for it to be deleted; the assertion below
        // shows that deleting the published instance resets m_instance to null, so each round
        // starts with no instance.
        delete GlobalParamCacheLRU::getInstance();
        ASSERT_EQ(GlobalParamCacheLRU::m_instance, nullptr);
        // All eight threads spin on this flag, so their calls to getInstance start at nearly the
        // same moment once it is set.
        std::atomic<bool> go{false};
        std::vector<GlobalParamCacheLRU*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                while (!go.load()) std::this_thread::yield();
                GlobalParamCacheLRU* c = GlobalParamCacheLRU::getInstance();
                // Each thread adds its own key, T0 to T7, so the count of 8 checked below is
                // reached only if every thread wrote into the same instance.
                c->addToLru("T" + std::to_string(t), "v", false);  // the instance is fully built
                seen[t] = c;
            });
        go = true;
        for (auto& th : threads) th.join();
        for (GlobalParamCacheLRU* c : seen) EXPECT_EQ(c, seen[0]);
        EXPECT_EQ(seen[0]->getEntryCount(), 8u);
    }
}

TEST_F(CacheThreadsTest, StressKeepsTheInvariants)
{
    // A local instance rather than the published one, so other tests cannot disturb this state and
    // this test cannot disturb theirs.
    GlobalParamCacheLRU c;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    std::atomic<bool> broken{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            // Seeding with the thread number keeps each thread's sequence of operations repeatable
            // from run to run.
            std::mt19937 rng(t);
            std::string v;
            bool flag = false;
            for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
                // Only 1500 distinct names, so threads keep hitting the same keys and the same
                // entries.
                std::string name = "P" + std::to_string(rng() % 1500);
                // Adds take two of the six outcomes; gets, membership checks, removals and
                // live-lookup checks take one each.
                switch (rng() % 6) {
                case 0:
                case 1: c.addToLru(name, std::to_string(i), i & 1); break;
                case 2: c.getFromLru(name, v, flag); break;
                case 3: c.isInLru(name, (i & 1) != 0); break;
                case 4: c.removeFromLru(name); break;
                default: c.isLiveLookupParam(name); break;
                }
                // The consistency check runs every 2000 iterations, including the first; once
                // broken is set it stays set.
                if (i % 2000 == 0 && !Peer::consistent(c)) broken = true;
                // Only thread 0 clears, at iterations 0, 50000 and so on, so each clear races with
                // the other fifteen threads.
                if (i % 50000 == 0 && t == 0) c.clearLru();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(broken.load());
    EXPECT_TRUE(Peer::consistent(c));
    EXPECT_LE(c.getEntryCount(), c.getMaxEntries());
}

TEST_F(CacheThreadsTest, OncePerProcessGetterAgreesAcrossThreads)
{
    // The scripted read answers every name with "77", so a getOnce that returns 5 would mean its
    // default was used.
    backend().on<GlobalParamInterface, 2>([](const std::string&, std::string& v, std::string&, long, void*) {
        v = "77";
    });
    // One once-value is shared by all threads, while each thread has its own YKGlobalParam.
    YkOnceValue<int> once;
    std::vector<int> got(8, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            YKGlobalParam gp;
            int out = -1;
            EXPECT_EQ(gp.getOnce(once, "Once", out, 5, nullptr), 0);
            got[t] = out;
        });
    for (auto& th : threads) th.join();
    for (int v : got) EXPECT_EQ(v, 77);
    // The read count is taken after the threads have finished; a further getOnce on the settled
    // once-value must not raise it.
    const size_t reads = readCount();
    YKGlobalParam gp;
    int out = 0;
    gp.getOnce(once, "Once", out, 5, nullptr);
    EXPECT_EQ(readCount(), reads);  // no read once settled
}

TEST_F(CacheThreadsTest, WritersOnManyThreadsFeedOneCache)
{
    // Clearing first makes the count reflect only the writes of this test.
    GlobalParamCacheLRU::getInstance()->clearLru();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            YKGlobalParam gp;
            // 8 threads times 50 names gives 400 entries; the thread prefix keeps names from
            // different threads apart.
            for (int i = 0; i < 50; ++i) gp.set("W" + std::to_string(t) + "_" + std::to_string(i), i, nullptr);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(GlobalParamCacheLRU::getInstance()->getEntryCount(), 400u);
    EXPECT_TRUE(Peer::consistent(*GlobalParamCacheLRU::getInstance()));
}

// Threads write and remove one parameter in mixed spellings; the back end
// takes the calls in some order and may return late. Once all are done the
// cache holds no spelling with a value other than the back end's.
TEST_F(CacheThreadsTest, OverlappingWritesOfOneNameLeaveTheCacheInLineWithTheBackEnd)
{
    const std::string spellings[] = {"JobStreamLimit", "JOBSTREAMLIMIT", "jobstreamlimit"};
    std::mutex storeLock;
    // stored and storedValue model the back end's single value for all three spellings: a write
    // sets it and a removal clears it.
    bool stored = false;
    std::string storedValue;
    auto lateReturn = [](const std::string& v) {
        // Calls whose last character has a code divisible by 3 sleep for 50 microseconds, so calls
        // return out of order relative to the order in which they were stored.
        if (v.back() % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::yield();
    };
    backend().on<GlobalParamInterface, 3>([&](const ApplProperty& p, std::string&, bool, void*) {
        {
            std::lock_guard<std::mutex> g(storeLock);
            stored = true;
            // The value is recorded before the delay, so the most recent store is not necessarily
            // the call that returns last.
            storedValue = p.getValueString();
        }
        lateReturn(p.getValueString());
    });
    backend().on<GlobalParamInterface, 5>([&](const std::string& name, std::string&, void*) {
        {
            std::lock_guard<std::mutex> g(storeLock);
            stored = false;
        }
        lateReturn(name);
    });
    GlobalParamCacheLRU* cache = GlobalParamCacheLRU::getInstance();
    int behind = 0;
    for (int round = 0; round < 300; ++round) {
        cache->clearLru();
        // Resetting the model without the lock is fine here because no thread of this round has
        // started yet.
        stored = false;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&, t] {
                YKGlobalParam gp;
                while (!go.load()) std::this_thread::yield();
                for (int i = 0; i < 4; ++i) {
                    const std::string& name = spellings[(t + i) % 3];
                    // Which calls remove changes from round to round; for example, in round 0,
                    // thread 2 removes on its fourth call because 2+3+0 is 5. Written values are
                    // unique within a round, such as v0_9 for thread 2 on its second call.
                    if ((t + i + round) % 5 == 0)
                        gp.removeProperty(name, nullptr);
                    else
                        gp.set(name, "v" + std::to_string(round) + "_" + std::to_string(t * 4 + i), nullptr);
                }
            });
        go = true;
        for (auto& th : threads) th.join();
        for (const std::string& name : spellings) {
            std::string v;
            bool flag = false;
            // An uncached spelling is acceptable; a round counts as behind only if some spelling
            // is cached while the back end holds nothing or holds another value.
            if (cache->getFromLru(name, v, flag) && (!stored || v != storedValue)) {
                ++behind;
                break;
            }
        }
        ASSERT_TRUE(Peer::consistent(*cache));
    }
    EXPECT_EQ(behind, 0) << "rounds of 300 that left the cache behind the back end";
}

TEST_F(CacheThreadsTest, FXMutexExcludesOtherThreads)
{
    FXMutex m;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                auto_lock outer(&m, true);
                // The same thread takes the lock twice, so the lock must be re-entrant for the
                // test to finish; the final count is 8 × 2000 = 16000, and the lock count must be
                // back at 0.
                auto_lock inner(&m, true);  // re-entrant
                ++counter;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, 16000);
    EXPECT_EQ(m.GetLockCount(), 0);
}

}  // namespace
