// The status monitor under repeated creation and deletion of the singleton
// while other threads fetch interfaces and read the status.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/BackendCall.h"
#include "AppMgr/Platform.h"
#include "EvDebug.h"
#include "ScriptableBackend.h"
#include "YkThread.h"

namespace {

class LQSDbMtTest : public tb::BackendTest {};

TEST_F(LQSDbMtTest, MonitorStartsAndStopsCleanlyWhileRequestsRun)
{
    setPlatformType(4);
    setNumber("Plorix", "nLQSDbForcedON", 1);
    setString("Plorix", "sLQSDbStatus", "ONLINE");
    PlatformInfoSingleton::SetFSCoreLaptop(true);
    // At level 1 every request here logs the local-database fallback
    // warning: megabytes within the run, past the log's size limit, so
    // that the entries of the first cycles would be rotated away. The
    // monitor's entries are written at level 0.
    const int level = EvDebug::getDebugLevel();
    EvDebug::setDebugLevel(0);

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                unsigned long pt = 0;
                int status = -1;
                std::string text;
                int rc = YkBackendCall<AdaptersInterface>(status, text).platformType(pt).read().run(
                    [](AdaptersInterface& a) {
                        std::string r, e;
                        return a.executeGetStoredProcedure(0, "", r, e, nullptr);
                    });
                if (rc != 0) ++failures;
                isLQSDbEnabled();
            }
        });
    std::thread signaller([&] {
        bool created = false;
        YkNamedSemaphore event("LQSDbStatus_NamedEvent_93DCA92D-56D4-490B-8511-36F175F63B2D", 0, &created, false);
        while (!stop.load()) {
            event.release(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 30; ++i) {
        PlatformInfoSingleton::getPlatformInfoSingleton();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PlatformInfoSingleton::deletePlatformInfoSingleton();
    }
    stop = true;
    for (auto& r : readers) r.join();
    signaller.join();
    PlatformInfoSingleton::deletePlatformInfoSingleton();

    EvDebug::setDebugLevel(level);

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(backend().live(), 0);
    EXPECT_TRUE(PlatformInfoSingleton::GetEnableLQSDB());
    // Every monitor that was started was stopped again, and the entries
    // of all cycles are in the log.
    std::string log = logText();
    auto count = [&log](const char* what) {
        int n = 0;
        for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
        return n;
    };
    int started = count("LQSDb Event Monitoring Thread Started.");
    EXPECT_GE(started, 30);
    EXPECT_EQ(started, count("LQSDb Event Monitoring Thread Stopped."));
    EXPECT_EQ(count("Failed to allocate memory for LQSDb Event Monitoring Thread."), 0);
}

}  // namespace
