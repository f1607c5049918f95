// The recursive mutex and the scoped lock of the value cache.
#include <gtest/gtest.h>

#include <thread>
#include <type_traits>

#include "AppMgr/FXMutex.h"

namespace {

// Compile-time checks: the types themselves reject copying a mutex or a scoped lock.
static_assert(!std::is_copy_constructible_v<FXMutex> && !std::is_copy_assignable_v<FXMutex>,
              "a mutex is not copyable");
static_assert(!std::is_copy_constructible_v<auto_lock> && !std::is_copy_assignable_v<auto_lock>,
              "a scoped lock is not copyable");

// Tries the mutex from a second thread and releases it at once on success. Because the mutex is
// recursive, only another thread can show whether it is held.
bool lockableElsewhere(FXMutex& m)
{
    bool got = false;
    std::thread t([&] {
        got = m.TryLock();
        if (got) m.Unlock();
    });
    t.join();
    return got;
}

// Counts the lock calls that reach a resource.
class CountingResource : public FXLockableResource {
public:
    // The comma operator counts the call and then reports success.
    bool TryLock() override { return ++locks, true; }
    // The interval form defers to the base class rather than counting directly.
    bool TryLock(CTimeInterval i) override { return FXLockableResource::TryLock(i); }
    void Lock() override { ++locks; }
    void Unlock() override { ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

// Two Lock calls from one thread nest: the count is 2 and the owner is this thread. The mutex
// stays held against other threads until the count is back to 0, when the owner resets to 0.
TEST(FXMutexTest, ReentrantCountAndOwner)
{
    FXMutex m;
    EXPECT_EQ(m.GetOwnerThreadId(), 0u);
    m.Lock();
    m.Lock();
    EXPECT_EQ(m.GetLockCount(), 2);
    EXPECT_EQ(m.GetOwnerThreadId(), GetCurrentThreadId());
    EXPECT_FALSE(lockableElsewhere(m));
    m.Unlock();
    EXPECT_FALSE(lockableElsewhere(m));
    m.Unlock();
    EXPECT_EQ(m.GetLockCount(), 0);
    EXPECT_EQ(m.GetOwnerThreadId(), 0u);
    EXPECT_TRUE(lockableElsewhere(m));
}

// Another thread's TryLock with an interval fails while the mutex is held, and the test finishes
// as soon as that thread is joined. The holder's own TryLock succeeds and nests the count to 2.
TEST(FXMutexTest, TryLockWithIntervalDoesNotWait)
{
    FXMutex m;
    m.Lock();
    bool got = true;
    std::thread t([&] { got = m.TryLock(CTimeInterval{60'000'000}); });
    t.join();
    EXPECT_FALSE(got);
    EXPECT_TRUE(m.TryLock(CTimeInterval{1}));  // the holder may take it again
    EXPECT_EQ(m.GetLockCount(), 2);
    m.Unlock();
    m.Unlock();
}

TEST(FXMutexTest, DestroyedWhileHeldReleasesEveryLock)
{
    auto* m = new FXMutex;
    m->Lock();
    m->Lock();
    delete m;  // would hang or leak the lock otherwise; nothing to observe but a clean end
    SUCCEED();
}

TEST(AutoLockTest, NullResourceDoesNothing)
{
    auto_lock l(nullptr, true);
    l.Lock();
    l.Unlock();
    SUCCEED();
}

// Built with false, the guard takes nothing; repeated Lock calls reach the resource once. Built
// with true, it locks once, repeated Unlock calls release once, and the destructor adds no second
// release. Two locks and two unlocks in total.
TEST(AutoLockTest, TakesOnceAndReleasesOnlyWhatItTook)
{
    CountingResource r;
    {
        auto_lock l(&r, false);
        EXPECT_EQ(r.locks, 0);
        l.Lock();
        l.Lock();
        EXPECT_EQ(r.locks, 1);
    }
    EXPECT_EQ(r.unlocks, 1);
    {
        auto_lock l(&r, true);
        l.Unlock();
        l.Unlock();
    }
    EXPECT_EQ(r.locks, 2);
    EXPECT_EQ(r.unlocks, 2);
}

// Built with true, the guard holds the real mutex for its whole scope, and the mutex is free to
// other threads again once the scope ends.
TEST(AutoLockTest, GuardsAnFXMutex)
{
    FXMutex m;
    {
        auto_lock l(&m, true);
        EXPECT_FALSE(lockableElsewhere(m));
    }
    EXPECT_TRUE(lockableElsewhere(m));
}

}  // namespace
