// Several threads adding content to one subclient at once through the
// reference back end, loaded through the real dynamic-loading road, each
// through an object of its own.
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/SubclientConf.h"
#include "AgentInstances.h"

namespace {

constexpr unsigned long kId = 0x1'0000'0091UL;

class ContentWritersThreadsTest : public tb::SubclientRecordTest {
protected:
    ContentWritersThreadsTest() : SubclientRecordTest("appmgr-content-writers-mt", kId, "writers") {}
};

// Every entry each thread adds is stored: an addition sends only its own
// entry, not the list the object loaded before the other thread's writes.
TEST_F(ContentWritersThreadsTest, EveryEntryTwoThreadsAddIsStored)
{
    constexpr int kThreads = 2, kEntries = 200;
    auto entry = [](int t, int i) { return "/t" + std::to_string(t) + "/" + std::to_string(i); };
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures, &entry] {
            SubclientConf writer(kId);
            for (int i = 0; i < kEntries; ++i) {
                BackupContent add;
                add.addToContent(entry(t, i));
                if (writer.addToFiles(add, nullptr) != 0) ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int f : failures) EXPECT_EQ(f, 0);

    SubclientConf reader(kId);
    BackupContent files;
    ASSERT_EQ(reader.getFiles(files, nullptr), 0);
    std::set<std::string> got;
    for (const std::string* item : files) got.insert(*item);
    std::vector<std::string> missing;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEntries; ++i)
            if (got.count(entry(t, i)) == 0) missing.push_back(entry(t, i));
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kThreads * kEntries));
    EXPECT_TRUE(missing.empty()) << missing.size() << " entries lost, the first " << missing.front();
}

}  // namespace
