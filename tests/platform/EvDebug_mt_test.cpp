// Debug log under many writers: every entry lands whole, once, on its own line.
#include "EvDebug.h"

#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestHome.h"

namespace {

// Entries are "[W<thread>] seq <n> <payload>"; returns the count per thread
// and fails the test on any line that is not a whole entry.
std::map<int, std::set<int>> parseEntries(const std::string& text) {
    // Keyed by thread number; each set holds the seq values seen, so its size counts distinct
    // entries, and a failed insert exposes a repeated entry.
    std::map<int, std::set<int>> seen;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The entry text begins at " [W" after the time, process and thread fields; a line without
        // it did not come from writeMany.
        size_t p = line.find(" [W");
        if (p == std::string::npos) {
            ADD_FAILURE() << "foreign line: " << line;
            continue;
        }
        int thread = -1, seq = -1;
        char payload[300] = {0};
        // %299s leaves room for the terminator in the 300-byte buffer while the 200-byte payload
        // fits; fewer than three matches means the line was cut or merged with another.
        if (std::sscanf(line.c_str() + p, " [W%d] seq %d %299s", &thread, &seq, payload) != 3) {
            ADD_FAILURE() << "torn line: " << line;
            continue;
        }
        // The payload letter follows from the thread number, so thread 3 writes 200 'd'
        // characters; bytes from another writer inside a line fail here.
        EXPECT_EQ(std::string(200, static_cast<char>('a' + thread % 26)), payload) << line;
        EXPECT_TRUE(seen[thread].insert(seq).second) << "duplicate: " << line;
    }
    return seen;
}

void writeMany(EvDebugFileInstance* inst, int threads, int perThread) {
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t) {
        // Capturing by value gives each thread its own t; each builds its own EvDebug over the
        // shared file instance.
        ts.emplace_back([=] {
            EvDebug d(inst);
            std::string label = "W" + std::to_string(t);
            std::string payload(200, static_cast<char>('a' + t % 26));
            for (int i = 0; i < perThread; ++i) d.Debug(label.c_str(), "seq %d %s", i, payload.c_str());
        });
    }
    // All threads are joined before returning, so the caller reads the file only after every write
    // has finished.
    for (auto& t : ts) t.join();
}

TEST(EvDebugConcurrency, ManyThreadsEveryLineIntact) {
    TempHome home;
    EvDebug::setDebugLevel(1);
    const int kThreads = 8, kPer = 300;
    writeMany(EvGetDefaultDebugFileInstance(), kThreads, kPer);
    auto seen = parseEntries(readFile(EvGetDefaultDebugFileInstance()->getFilePath()));
    // 8 threads times 300 entries: every thread must appear, each with all 300 distinct seq
    // values.
    ASSERT_EQ(static_cast<size_t>(kThreads), seen.size());
    for (const auto& kv : seen) EXPECT_EQ(static_cast<size_t>(kPer), kv.second.size()) << "thread " << kv.first;
}

TEST(EvDebugConcurrency, RotationUnderLoadKeepsLinesWhole) {
    TempHome home;
    EvDebug::setDebugLevel(1);
    EvDebugFileInstance inst(home.dir() + "/rot.log");
    // 6 threads times 200 entries of over 200 bytes each far exceed 20000 bytes, so rotation runs
    // many times; only two files survive, so counts are not checked, just line integrity and size.
    inst.setMaxSizeBytes(20000);
    writeMany(&inst, 6, 200);
    std::string cur = readFile(inst.getFilePath()), old = readFile(inst.getFilePath() + ".1");
    EXPECT_LE(cur.size(), 20000u);
    EXPECT_LE(old.size(), 20000u);
    parseEntries(old);
    parseEntries(cur);
}

TEST(EvDebugConcurrency, LevelReadsRaceWithRefresh) {
    TempHome home;
    // The stored level 2 differs from the default 1, so a reader racing the refreshes may see
    // either value, but never any other.
    YKPlatformInfo().setNumber("EventManager", "AppMgr_DEBUGLEVEL", 2);
    std::thread refresher([] {
        EvDebug d;
        for (int i = 0; i < 200; ++i) d.refreshAllParams();
    });
    for (int i = 0; i < 2000; ++i) {
        int level = EvDebug::getDebugLevel();
        ASSERT_TRUE(level == 1 || level == 2) << level;
    }
    refresher.join();
    // Once the refresher has joined, its refreshes have applied the stored level.
    EXPECT_EQ(2, EvDebug::getDebugLevel());
}

}  // namespace
