// Critical section, threads and named semaphores.
#include "YkThread.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// enter(true) waits and enter(false) only tries, and both return 1 on success. Entries by the same
// thread are counted, so three enters need three leaves before another thread can get in.
TEST(YkCriticalSection, ReentrantAndFreeOnlyAfterEveryLeave) {
    YkCriticalSectionH cs;
    ASSERT_EQ(1, cs.enter(true));
    ASSERT_EQ(1, cs.enter(true));  // same thread again
    ASSERT_EQ(1, cs.enter(false));
    // Makes a non-blocking attempt from a fresh thread, leaves at once if it got in, and returns
    // enter's answer (0 while the main thread still holds the section).
    auto otherTry = [&] {
        int got = -1;
        std::thread t([&] {
            got = cs.enter(false);
            if (got) cs.leave();
        });
        t.join();
        return got;
    };
    cs.leave();
    cs.leave();
    EXPECT_EQ(0, otherTry());  // still held once
    cs.leave();
    EXPECT_EQ(1, otherTry());
}

// Eight threads each enter twice per step. If two were inside at once, `inside` would exceed 1,
// and lost updates would leave counter below 8 × 5000 = 40000.
TEST(YkCriticalSection, MutualExclusionUnderContention) {
    YkCriticalSectionH cs;
    long counter = 0;  // deliberately unsynchronised apart from cs
    int inside = 0;
    std::atomic<int> overlaps{0};
    std::vector<std::thread> ts;
    for (int t = 0; t < 8; ++t) {
        ts.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                cs.enter(true);
                cs.enter(true);
                if (++inside != 1) ++overlaps;
                ++counter;
                --inside;
                cs.leave();
                cs.leave();
            }
        });
    }
    for (auto& t : ts) t.join();
    EXPECT_EQ(8 * 5000, counter);
    EXPECT_EQ(0, overlaps.load());
}

void* addOne(void* arg) {
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return nullptr;
}

void* recordId(void* arg) {
    *static_cast<unsigned long*>(arg) = YkThread::getCurrentThreadID();
    return nullptr;
}

// The flag is set before the loop, so the test cancels only a thread that is already running.
void* sleepForever(void* arg) {
    static_cast<std::atomic<bool>*>(arg)->store(true);
    for (;;) ::usleep(1000);  // usleep is a cancellation point
    return nullptr;
}

TEST(YkThreadTest, CreateJoinAndThreadIds) {
    std::atomic<int> n{0};
    YkThread t;
    EXPECT_FALSE(t.isRunning());
    ASSERT_EQ(0, t.createThread(addOne, &n));
    EXPECT_TRUE(t.isRunning());
    EXPECT_NE(0, t.createThread(addOne, &n));  // one thread per object
    EXPECT_EQ(0, t.join());
    EXPECT_EQ(1, n.load());
    // A thread that was already joined cannot be joined again.
    EXPECT_NE(0, t.join());
    EXPECT_NE(0, t.createThread(nullptr, nullptr));

    unsigned long other = 0;
    {
        YkThread u;
        ASSERT_EQ(0, u.createThread(recordId, &other));
    }  // the destructor joins
    EXPECT_NE(0u, other);
    EXPECT_NE(YkThread::getCurrentThreadID(), other);
    // The main thread's id equals the process id, while the other thread's id differs, so ids are
    // per thread.
    EXPECT_EQ(static_cast<unsigned long>(::getpid()), YkThread::getCurrentThreadID());  // main thread
}

TEST(YkThreadTest, TerminateCancelsABlockedThread) {
    std::atomic<bool> started{false};
    YkThread t;
    ASSERT_EQ(0, t.createThread(sleepForever, &started));
    while (!started) std::this_thread::yield();
    EXPECT_EQ(0, t.terminateThread());
    EXPECT_FALSE(t.isRunning());
    // Once the thread has ended, terminating again fails.
    EXPECT_NE(0, t.terminateThread());
}

class NamedSemaphoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and test name keep parallel runs and tests apart, and unlinking first clears a
        // semaphore left by an aborted run.
        name = "yk_test/sem_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        YkNamedSemaphore::unlink(name);
    }
    void TearDown() override { YkNamedSemaphore::unlink(name); }
    std::string name;
};

TEST_F(NamedSemaphoreTest, PosixNameIsValid) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A '/' is put in front, and every '/' of the input, a leading one included, becomes '_'.
    const Case cases[] = {{"plain", "/plain"}, {"a/b/c", "/a_b_c"}, {"/lead", "/_lead"}};
    for (const auto& c : cases) EXPECT_EQ(c.out, YkNamedSemaphore::posixName(c.in));
    std::string longName(400, 'n');
    std::string p = YkNamedSemaphore::posixName(longName);
    // A 400-character name is cut to at most 251 characters, yet names that differ only past the
    // cut still map apart.
    EXPECT_LE(p.size(), 251u);
    EXPECT_EQ('/', p[0]);
    EXPECT_EQ(std::string::npos, p.find('/', 1));
    EXPECT_NE(p, YkNamedSemaphore::posixName(longName + "x"));
}

TEST_F(NamedSemaphoreTest, SharedByNameAcrossObjectsAndThreads) {
    bool created = false;
    YkNamedSemaphore a(name, 0, &created, false);
    ASSERT_TRUE(a.isValid());
    EXPECT_TRUE(created);
    YkNamedSemaphore b(name, 5, &created, false);
    ASSERT_TRUE(b.isValid());
    EXPECT_FALSE(created);  // opened, the count of 5 is not applied

    // The count is 0, so a 20 ms wait times out with 1.
    EXPECT_EQ(1, b.timedWait(20));
    std::thread waiter([&] { EXPECT_EQ(0, b.wait()); });
    // The pause lets the waiter block before the release; the test passes either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, a.release());
    waiter.join();

    // Two releases allow exactly two immediate waits, and the third finds 0. A release of 0 is
    // refused.
    EXPECT_EQ(0, a.release(2));
    EXPECT_EQ(0, b.timedWait(0));
    EXPECT_EQ(0, b.timedWait(0));
    EXPECT_EQ(1, b.timedWait(0));
    EXPECT_NE(0, a.release(0));
}

}  // namespace
