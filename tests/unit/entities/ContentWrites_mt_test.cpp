// The add and remove forms' changes travel with the list they hand their
// update sibling: a child forked while other threads write content can
// write content itself, and none of the forms those threads had under way
// turns one of the child's full updates into a plain one. Copies of one
// form's list sent by several threads send its changes once.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppMgr/Instance.h"
#include "ContentBackend.h"
#include "ForkBesideAllocations.h"
#include "ForwardingContentOwner.h"

namespace {

using tb::contentOf;
using Items = std::vector<std::string>;
constexpr unsigned long kId = 41;

// An instance whose content paths are [/a] and whose writes are only noted
// (no back end): every add form hands its update sibling [/a, item].
class NotingInstance : public Instance {
public:
    explicit NotingInstance(unsigned long id) : Instance(id) {}
    int initContent(void*, bool, bool) override
    {
        if (!isContentInitialized()) {
            addToContentCache(YK_CONTENT_TYPE_FILES, "/a");
            setContentInitialized();
        }
        return 0;
    }
    int updateContent(unsigned int, const BackupContent& add, const BackupContent& del, bool full, void*,
                      int*) override
    {
        added = tb::texts(add);
        removed = tb::texts(del);
        wasFull = full;
        return 0;
    }
    bool sentOnly(const std::string& item) const { return added == Items{item} && removed.empty() && !wasFull; }

    Items added, removed;
    bool wasFull = false;
};

TEST(ContentWritesFork, AChildForkedBesideWritingThreadsWritesAndTakesNoneOfTheirChanges)
{
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    constexpr int kThreads = 4, kRounds = 200;
    std::atomic<bool> stop{false};
    std::vector<std::atomic<int>> wrong(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Half the threads pass the base call on to a thread of its own.
            tb::ForwardingContentOwner<NotingInstance> writer(
                kId, t % 2 ? tb::ContentRoad::kToBaseOnAnotherThread : tb::ContentRoad::kPlain);
            const std::string item = "/t" + std::to_string(t);
            while (!stop.load())
                if (writer.addToFiles(contentOf({item}), nullptr) != 0 || !writer.sentOnly(item)) ++wrong[t];
        });

    tb::ForkedChildren children;
    for (int round = 0; round < kRounds; ++round)
        children.run(30, [] {  // a bound only a hang reaches
            // The list thread 0 hands its update sibling, as a full update
            // of the child's own.
            NotingInstance full(kId);
            if (full.updateFiles(contentOf({"/a", "/t0"}), BackupContent(), nullptr) != 0 || !full.wasFull) return 1;
            tb::ForwardingContentOwner<NotingInstance> adder(kId, tb::ContentRoad::kToBaseOnAnotherThread);
            if (adder.addToFiles(contentOf({"/c"}), nullptr) != 0 || !adder.sentOnly("/c")) return 2;
            return 0;
        });
    stop = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(children.hung, 0) << "children that hung (ended by their alarm) of " << kRounds;
    EXPECT_EQ(children.failed, 0) << "children that failed of " << kRounds;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t].load(), 0) << "thread " << t;
}

// An instance whose content paths are [/a] and whose writes go to one log
// (no back end); a plain write can be held until the test lets it go.
struct WriteLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<bool, Items>> writes;  // full, add
    bool holdPlain = false, plainHeld = false, go = false;

    int note(bool full, const BackupContent& add)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!full && holdPlain && !plainHeld) {
            plainHeld = true;
            changed.notify_all();
            changed.wait(lock, [&] { return go; });
        }
        writes.emplace_back(full, tb::texts(add));
        return 0;
    }
    void waitPlainHeld()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return plainHeld; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
        changed.notify_all();
    }
};
WriteLog* writeLog = nullptr;

// A NotingInstance whose writes go to the shared write log.
class LoggingInstance : public NotingInstance {
public:
    explicit LoggingInstance(unsigned long id) : NotingInstance(id) {}
    int updateContent(unsigned int, const BackupContent& add, const BackupContent&, bool full, void*, int*) override
    {
        return writeLog->note(full, add);
    }
};

// copies: that many copies of the list an add form of /x hands over
// ([/a /x]) whose own call drops it (its worker never runs).
void copiesOfAFormsList(std::vector<BackupContent>& copies, std::size_t count)
{
    tb::ForwardingContentOwner<LoggingInstance> form(kId, tb::ContentRoad::kToWorkerLater);
    form.seesList = [&](int, const BackupContent& list) { copies.assign(count, list); };
    ASSERT_EQ(form.addToFiles(contentOf({"/x"}), nullptr), 0);
    ASSERT_EQ(copies.size(), count);
}

// Copies of one form's list sent at once by threads of their own, each
// through an object of the form's entity: one sends the form's change, the
// others the full update they were asked for.
TEST(ContentWritesThreads, CopiesOfOneFormsListSentAtOnceSendItsChangesOnce)
{
    constexpr std::size_t kThreads = 8;
    WriteLog log;
    writeLog = &log;
    std::vector<BackupContent> copies;
    copiesOfAFormsList(copies, kThreads);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t ready = 0;
    bool start = false;
    std::vector<int> statuses(kThreads, -1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            LoggingInstance sender(kId);
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++ready;
                changed.notify_all();
                changed.wait(lock, [&] { return start; });
            }
            statuses[t] = sender.updateFiles(copies[t], BackupContent(), nullptr);
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return ready == kThreads; });
        start = true;
        changed.notify_all();
    }
    for (std::thread& thread : threads) thread.join();
    writeLog = nullptr;
    std::size_t plain = 0, full = 0;
    for (const auto& write : log.writes) {
        if (write.first) {
            ++full;
            EXPECT_EQ(write.second, (Items{"/a", "/x"}));
        } else {
            ++plain;
            EXPECT_EQ(write.second, Items{"/x"});
        }
    }
    EXPECT_EQ(plain, 1u);
    EXPECT_EQ(full, kThreads - 1);
    for (int status : statuses) EXPECT_EQ(status, 0);
}

// While the first send of a form's list is under way (held in the owner's
// write), a copy of that list sent by another thread is a full update.
TEST(ContentWritesThreads, ACopySentWhileTheFirstSendIsUnderWayIsAFullUpdate)
{
    WriteLog log;
    log.holdPlain = true;
    writeLog = &log;
    std::vector<BackupContent> copies;
    copiesOfAFormsList(copies, 2);
    int first = -1;
    std::thread sender([&] { first = LoggingInstance(kId).updateFiles(copies[0], BackupContent(), nullptr); });
    log.waitPlainHeld();
    const int second = LoggingInstance(kId).updateFiles(copies[1], BackupContent(), nullptr);
    log.release();
    sender.join();
    writeLog = nullptr;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    ASSERT_EQ(log.writes.size(), 2u);
    EXPECT_EQ(log.writes[0], std::make_pair(true, Items{"/a", "/x"}));
    EXPECT_EQ(log.writes[1], std::make_pair(false, Items{"/x"}));
}

}  // namespace
