// The add and remove forms' changes travel with the list they hand their
// update sibling: a child forked while other threads write content can
// write content itself, and none of the forms those threads had under way
// turns one of the child's full updates into a plain one.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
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
        children.run(10, [] {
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

}  // namespace
