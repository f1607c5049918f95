// Locks kept usable across fork(): registering and destroying them while
// other threads fork, and what the child finds.
#include "YkForkGuard.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ForkBesideAllocations.h"
#include "YkLocalTime.h"

namespace {

// Ends the whole test program when the parent deadlocks, so that a hang
// fails the run instead of blocking it. It counts from the last round that
// ended, not from the start: on a loaded machine (or under a sanitizer,
// where every fork is slow) a healthy test may take minutes, while a
// deadlock shows as no round ending at all.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(m_);
              for (;;) {
                  const unsigned long seen = rounds_;
                  if (cv_.wait_for(lock, std::chrono::seconds(seconds),
                                   [&] { return done_ || rounds_ != seen; })) {
                      if (done_) return;
                      continue;
                  }
                  std::fprintf(stderr, "deadlock: no fork round ended within %d s\n", seconds);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    void roundEnded()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            ++rounds_;
        }
        cv_.notify_one();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    unsigned long rounds_ = 0;
    std::thread thread_;
};

// Forks `rounds` children, each running childWork (0: success) under an
// alarm, while `threads` threads run body(thread index) over and over; a
// child that hangs or fails fails the test.
void forkWhileRunning(Watchdog& watchdog, int threads, const std::function<void(int)>& body, int rounds,
                      const std::function<int()>& childWork)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            while (!stop.load(std::memory_order_relaxed)) body(t);
        });
    tb::ForkedChildren children;
    for (int round = 0; round < rounds; ++round) {
        children.run(30, childWork);  // a bound only a hang reaches
        watchdog.roundEnded();
    }
    stop = true;
    for (auto& th : running) th.join();
    EXPECT_EQ(children.hung, 0) << "children that hung (killed by their alarm) of " << rounds;
    EXPECT_EQ(children.failed, 0) << "children that failed of " << rounds;
}

// A lock of the libraries with its registration.
struct GuardedMutex {
    explicit GuardedMutex(int rank) : guard(rank, m) {}
    std::mutex m;
    YkForkGuard guard;
};

// Registration and removal happen while the thread holds another
// registered lock (as a lock made lazily inside a locked section is), and
// while the forking thread takes the registered locks one by one.
TEST(YkForkGuard, RegisteringUnderAHeldLockWhileForkingNeitherDeadlocksNorInverts)
{
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    Watchdog watchdog(60);
    GuardedMutex outer(ykfork::kCacheCreation);
    auto registerUnderOuter = [&](int) {
        std::lock_guard<std::mutex> held(outer.m);
        auto inner = std::make_unique<GuardedMutex>(ykfork::kCacheEntries);
        std::lock_guard<std::mutex> use(inner->m);
    };
    forkWhileRunning(watchdog, 3, registerUnderOuter, 300, [&] {
        // Every lock is free in the child, and registration works there.
        std::lock_guard<std::mutex> held(outer.m);
        GuardedMutex fresh(ykfork::kCacheEntries);
        std::lock_guard<std::mutex> use(fresh.m);
        return 0;
    });
}

// Locks are made, used and destroyed while the forking thread may be
// about to take them or hold them.
TEST(YkForkGuard, LocksDestroyedWhileForkingAreNeverTakenAfterTheirEnd)
{
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    Watchdog watchdog(60);
    auto makeUseDestroy = [](int t) {
        const int ranks[] = {ykfork::kPlatform, ykfork::kCacheEntries, ykfork::kOnceValue, ykfork::kDebugLog};
        auto lock = std::make_unique<GuardedMutex>(ranks[t]);
        for (int i = 0; i < 4; ++i) std::lock_guard<std::mutex> use(lock->m);
    };
    forkWhileRunning(watchdog, 4, makeUseDestroy, 300, [] { return 0; });
}

// A lock another thread holds at the fork, plain or recursive, is free in
// the child.
TEST(YkForkGuard, LocksHeldByOtherThreadsAreFreeInTheChild)
{
    Watchdog watchdog(60);
    GuardedMutex plain(ykfork::kCacheEntries);
    std::recursive_mutex recursive;
    YkForkGuard recursiveGuard(ykfork::kPlatform, recursive);
    auto holdBoth = [&](int) {
        std::lock_guard<std::recursive_mutex> a(recursive);
        std::lock_guard<std::recursive_mutex> again(recursive);
        std::lock_guard<std::mutex> b(plain.m);
    };
    forkWhileRunning(watchdog, 1, holdBoth, 200, [&] {
        std::lock_guard<std::recursive_mutex> a(recursive);
        std::lock_guard<std::mutex> b(plain.m);
        return 0;
    });
}

// The C library converts local time under a lock that fork() keeps held in
// the child; conversions of other threads must not leave it so.
TEST(YkForkGuard, LocalTimeConversionsOfOtherThreadsLeaveTheChildAbleToConvert)
{
    // mktime() rereads the time-zone settings and may allocate as it does.
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    Watchdog watchdog(60);
    auto convert = [](int t) {
        std::tm fields{};
        ykLocalTime(static_cast<std::time_t>(1700000000 + t * 86400), fields);
        ykMakeTime(fields);
    };
    forkWhileRunning(watchdog, 4, convert, 300, [] {
        std::tm fields{};
        if (!ykLocalTime(1700000000, fields)) return 1;
        return ykMakeTime(fields) == static_cast<std::time_t>(1700000000) ? 0 : 2;
    });
}

}  // namespace
