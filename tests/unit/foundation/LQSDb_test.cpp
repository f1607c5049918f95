// Local configuration database status, its monitor thread and the controls.
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "AppMgr/Platform.h"
#include "EvDebug.h"
#include "ScriptableBackend.h"
#include "YKPlatformInfo.h"
#include "YkThread.h"

namespace {

// Name of the named semaphore that the monitor thread waits on; signalStatusChange opens the same
// name to wake it.
const char* const kEventName = "LQSDbStatus_NamedEvent_93DCA92D-56D4-490B-8511-36F175F63B2D";

class LQSDbTest : public tb::BackendTest {
protected:
    // The smallest setup for which isLQSDbEnabled is true, as in the "forced, online" row:
    // platform type 4, forcing on, and a status of exactly ONLINE.
    void makeOnlineLaptop()
    {
        setPlatformType(4);
        setNumber("Plorix", "nLQSDbForcedON", 1);
        setString("Plorix", "sLQSDbStatus", "ONLINE");
    }
    template <class Pred>
    static bool waitFor(Pred pred, int ms = 5000)
    {
        // Polls every 10 ms, 500 tries at the default 5000 ms, then tries once more, so a
        // condition that turns true during the last sleep still counts.
        for (int i = 0; i < ms / 10; ++i) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pred();
    }
    static void signalStatusChange()
    {
        // created is filled in but not looked at: either this call or the monitor may have made
        // the semaphore.
        bool created = false;
        YkNamedSemaphore event(kEventName, 0, &created, false);
        event.release(1);
    }
};

TEST_F(LQSDbTest, StatusFollowsForcingCloudLaptopAndPackages)
{
    struct Case {
        const char* what;
        int forced;                 // -1 absent
        int cloudLaptop;            // Base/nCloudLaptop
        const char* packages;       // nullptr: none installed
        int laptopAgent;            // FileSystemAgent/nLaptopAgent, -1 absent
        int oneMinRpo;              // MSSQLAgent/1MinRPOEnabled, -1 absent
        const char* dbStatus;       // nullptr absent
        bool fsCore, cloud, enabled;
        const char* logged;         // an entry of this case, or nullptr
    };
    const char* const advancedFS =
        "LQSDb NOT Enabled: Advance File System Agent installed and NOT supported by LQS Laptop configurations.";
    // Each row writes only the keys it names, and -1 or nullptr leaves a key absent. Forcing wins
    // over the cloud laptop flag ("forced beats cloud" reports cloud false), the status must be
    // upper-case ONLINE, and in "1,5" the walk ends at the unknown id: fsCore from 1 is logged,
    // yet the result is not allowed.
    const Case cases[] = {
        {"forced, online", 1, 0, nullptr, -1, -1, "ONLINE", true, false, true, nullptr},
        {"forced, offline", 1, 0, nullptr, -1, -1, "OFFLINE", true, false, false, nullptr},
        {"forced, lower-case online", 1, 0, nullptr, -1, -1, "online", true, false, false, nullptr},
        {"cloud laptop", -1, 1, nullptr, -1, -1, "ONLINE", true, true, true, nullptr},
        {"forced beats cloud", 1, 1, nullptr, -1, -1, "ONLINE", true, false, true, nullptr},
        {"fs core and optional", 0, 0, "1002,54", 1, -1, "ONLINE", true, false, true, "isLQSDbAllowed [1] fsCore [1] sqlCore [0] invCfg [0]"},
        {"fs core without laptop agent", -1, 0, "1", 0, -1, "ONLINE", false, false, false, nullptr},
        {"advanced fs", -1, 0, "1,702", 1, -1, "ONLINE", false, false, false, advancedFS},
        {"advanced fs, laptop agent off", -1, 0, "1,702", -1, -1, "ONLINE", false, false, false, nullptr},
        {"sql core", -1, 0, "353,1", -1, 1, "ONLINE", true, false, true, "isLQSDbAllowed [1] fsCore [1] sqlCore [1] invCfg [0]"},
        {"sql core without 1-minute RPO", -1, 0, "353", 1, 0, "ONLINE", false, false, false, nullptr},
        {"four packages", -1, 0, "1,54,701,751", 1, 1, "ONLINE", false, false, false, "isLQSDbAllowed [0] fsCore [0] sqlCore [0] invCfg [0]"},
        {"unknown package", -1, 0, "5", 1, 1, "ONLINE", false, false, false, "Invalid Package NOT supported by LQS for PackageId[5]"},
        {"unknown package stops the walk", -1, 0, "1,5", 1, 1, "ONLINE", false, false, false, "isLQSDbAllowed [0] fsCore [1] sqlCore [0] invCfg [1]"},
        {"nothing", -1, 0, nullptr, -1, -1, "ONLINE", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows only write the keys they use, so the state and the four optional keys left by the
        // row before are cleared first.
        resetPlatformState();
        YKPlatformInfo info;
        info.setFocus(YKPI_Focus::getFocus());
        for (auto key : {std::make_pair("Plorix", "nLQSDbForcedON"), std::make_pair("Plorix", "sLQSDbStatus"),
                         std::make_pair("FileSystemAgent", "nLaptopAgent"),
                         std::make_pair("MSSQLAgent", "1MinRPOEnabled")})
            info.removeKey(key.first, key.second);
        if (c.forced >= 0) setNumber("Plorix", "nLQSDbForcedON", c.forced);
        setNumber("Base", "nCloudLaptop", c.cloudLaptop);
        setString("Packages", "sInstalled", c.packages ? c.packages : "");
        if (c.laptopAgent >= 0) setNumber("FileSystemAgent", "nLaptopAgent", c.laptopAgent);
        if (c.oneMinRpo >= 0) setNumber("MSSQLAgent", "1MinRPOEnabled", c.oneMinRpo);
        if (c.dbStatus) setString("Plorix", "sLQSDbStatus", c.dbStatus);
        // Remembers where this row's entries begin, so the searches below see only what this row's
        // calls logged.
        const size_t logFrom = logText().size();
        EXPECT_EQ(isLQSDbEnabled(), c.enabled);
        EXPECT_EQ(PlatformInfoSingleton::isFSCoreLaptop(), c.fsCore);
        EXPECT_EQ(PlatformInfoSingleton::isCloudLaptop(), c.cloud);
        // The one-time initialisation flag is expected set after every row's first computation.
        EXPECT_TRUE(l_InitializeLQSDbStatus);
        const std::string caseLog = logText().substr(logFrom);
        if (c.logged) {
            EXPECT_NE(caseLog.find(c.logged), std::string::npos) << caseLog;
        }
        // The advanced file system only speaks up where it refuses a
        // switched-on laptop agent.
        if (c.logged != advancedFS) {
            EXPECT_EQ(caseLog.find(advancedFS), std::string::npos) << caseLog;
        }
    }
}

TEST_F(LQSDbTest, StatusIsComputedOnceUntilSignalled)
{
    makeOnlineLaptop();
    EXPECT_TRUE(isLQSDbEnabled());
    setString("Plorix", "sLQSDbStatus", "OFFLINE");
    // The first call logs the change of isUseLQSDBEnabled from 0 to 1, and the cached value then
    // stays as it is.
    EXPECT_TRUE(isLQSDbEnabled());   // no monitor: nothing recomputes it
    EXPECT_NE(logText().find("isUseLQSDBEnabled from [0] to [1]"), std::string::npos);
}

TEST_F(LQSDbTest, MonitorRecomputesTheStatusWhenTheEventIsReleased)
{
    setPlatformType(4);
    setNumber("Plorix", "nLQSDbForcedON", 1);
    setString("Plorix", "sLQSDbStatus", "OFFLINE");
    // A host that marked the laptop before the singleton exists gets a monitor.
    PlatformInfoSingleton::SetFSCoreLaptop(true);
    PlatformInfoSingleton::SetEnableLQSDB(true);   // stale: the monitor's first pass corrects it
    // Creating the singleton with the laptop flag already set starts the monitor. The wait below
    // lasts until the monitor has created its event, so no release is sent before anyone listens.
    PlatformInfoSingleton::getPlatformInfoSingleton();
    EXPECT_NE(logText().find("LQSDb Event Monitoring Thread Started."), std::string::npos);
    EXPECT_TRUE(waitFor([this] { return logText().find("Event LQS_DBSTATUS_NAMEDEVENT created.") != std::string::npos; }));
    // The semaphore is shared with other processes, which may take a
    // release; keep signalling until the status follows.
    EXPECT_TRUE(waitFor([] {
        signalStatusChange();
        return !PlatformInfoSingleton::GetEnableLQSDB();
    }));

    setString("Plorix", "sLQSDbStatus", "ONLINE");
    EXPECT_TRUE(waitFor([] {
        signalStatusChange();
        return PlatformInfoSingleton::GetEnableLQSDB();
    }));
    EXPECT_NE(logText().find("LQSDb Status Event signaled."), std::string::npos);

    // Deleting the singleton stops the monitor, which logs the matching Stopped entry.
    PlatformInfoSingleton::deletePlatformInfoSingleton();
    EXPECT_NE(logText().find("LQSDb Event Monitoring Thread Stopped."), std::string::npos);
    // The flags outlive the singleton.
    EXPECT_TRUE(PlatformInfoSingleton::GetEnableLQSDB());
}

TEST_F(LQSDbTest, NoMonitorWithoutALaptopFlag)
{
    // With no laptop flag and no cloud laptop setting, creating and deleting the singleton starts
    // no monitor, so neither monitor entry appears.
    PlatformInfoSingleton::getPlatformInfoSingleton();
    PlatformInfoSingleton::deletePlatformInfoSingleton();
    EXPECT_EQ(logText().find("LQSDb Event Monitoring Thread"), std::string::npos);
}

TEST_F(LQSDbTest, ControlsOnTheRuvadare)
{
    // Platform type 1 refuses every control. Get still returns true but reports disabled with the
    // refusal message, setting false succeeds and clears the message, and setting true fails.
    setPlatformType(1);
    std::string message = "old";
    bool enabled = true;
    EXPECT_TRUE(AppMgrGetLQSControl(AppMgr_LQSControl_RemoteQueries, enabled, message));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(message, "ZS Platform, LQS Control Operations not allowed.");
    EXPECT_TRUE(AppMgrSetLQSControl(AppMgr_LQSControl_RemoteQueries, false, message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(AppMgrSetLQSControl(AppMgr_LQSControl_RemoteQueries, true, message));
    EXPECT_EQ(message, "ZS Platform, LQS Control Operations not allowed.");
}

TEST_F(LQSDbTest, ControlsWhenTheDatabaseIsNotOnline)
{
    // Type 4 without forcing or an ONLINE status follows the same pattern with the not-ONLINE
    // message. Disabling succeeds yet leaves isNewAppMgrGetInterfaceDisabled false.
    setPlatformType(4);
    std::string message;
    bool enabled = true;
    EXPECT_TRUE(AppMgrGetLQSControl(AppMgr_LQSControl_GetInterface, enabled, message));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(message, "LQS Database is not ONLINE.");
    EXPECT_TRUE(AppMgrSetLQSControl(AppMgr_LQSControl_GetInterface, false, message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(isNewAppMgrGetInterfaceDisabled());
    EXPECT_FALSE(AppMgrSetLQSControl(AppMgr_LQSControl_GetInterface, true, message));
    EXPECT_EQ(message, "LQS Database is not ONLINE.");
}

TEST_F(LQSDbTest, InterfaceSwitchControl)
{
    makeOnlineLaptop();
    std::string message;
    bool enabled = false;
    // With the database online, switching GetInterface off sets the flag seen by
    // isNewAppMgrGetInterfaceDisabled and logs a warning. Get then reports enabled as the opposite
    // of that flag.
    EXPECT_TRUE(AppMgrSetLQSControl(AppMgr_LQSControl_GetInterface, false, message));
    EXPECT_TRUE(isNewAppMgrGetInterfaceDisabled());
    EXPECT_NE(logText().find("Warning AppMgr LQS Interface has been programmatically DISABLED for use by caller if "
                             "LQS Database is ONLINE!"),
              std::string::npos);
    enabled = true;
    EXPECT_TRUE(AppMgrGetLQSControl(AppMgr_LQSControl_GetInterface, enabled, message));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(AppMgrSetLQSControl(AppMgr_LQSControl_GetInterface, true, message));
    EXPECT_FALSE(isNewAppMgrGetInterfaceDisabled());
    EXPECT_TRUE(AppMgrGetLQSControl(AppMgr_LQSControl_GetInterface, enabled, message));
    EXPECT_TRUE(enabled);
}

TEST_F(LQSDbTest, ControlsWithoutTheLayerLibrary)
{
    const char* path = std::getenv("LD_LIBRARY_PATH");
    // If LD_LIBRARY_PATH already reaches testlibs, the library would load and the failure path
    // could not be reached.
    if (path && std::string(path).find("testlibs") != std::string::npos) GTEST_SKIP() << "layer library reachable";
    makeOnlineLaptop();
    std::string message;
    bool enabled = true;
    // The remote-query controls need libYkLQSDb.so. When it cannot be loaded, Get and Set both
    // fail with the same message and the loader's error is logged.
    EXPECT_FALSE(AppMgrGetLQSControl(AppMgr_LQSControl_RemoteQueries, enabled, message));
    EXPECT_EQ(message, "Warning failure to load YkLQSDb.dll");
    EXPECT_FALSE(AppMgrSetLQSControl(AppMgr_LQSControl_RemotePropQueries, true, message));
    EXPECT_EQ(message, "Warning failure to load YkLQSDb.dll");
    EXPECT_NE(logText().find("Warning: Load library [libYkLQSDb.so] failed with ["), std::string::npos);
}

// The layer library is opened by its bare name; a child process with the
// test library on its search path runs the controls through it.
TEST_F(LQSDbTest, ControlsThroughTheLayerLibrary)
{
    // The threadsafe style starts the child by re-running the test binary. The dynamic loader
    // reads LD_LIBRARY_PATH only at process start, so only the child sees the path set below when
    // it opens the library by bare name.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = tb::testLibDir() + "/../testlibs";
    ::setenv("LD_LIBRARY_PATH", dir.c_str(), 1);
    // In the child, TearDown is called by hand before std::_Exit, which skips destructors and
    // atexit handlers, so the fixture still cleans up and the exit code is just the failure count.
    EXPECT_EXIT(
        {
            makeOnlineLaptop();
            std::string message;
            bool enabled = false;
            int failures = 0;
            auto check = [&failures](bool ok, const char* what) {
                // Each failed check is named on stderr and counted. ExitedWithCode(0) passes only
                // when every check held, and the stderr text tells which one did not.
                if (!ok) {
                    std::fprintf(stderr, "failed: %s\n", what);
                    ++failures;
                }
            };
            check(AppMgrSetLQSControl(AppMgr_LQSControl_RemoteQueries, true, message), "set 1");
            check(AppMgrGetLQSControl(AppMgr_LQSControl_RemoteQueries, enabled, message) && enabled, "get 1");
            check(AppMgrSetLQSControl(AppMgr_LQSControl_RemotePropQueries, false, message), "set 2");
            check(AppMgrGetLQSControl(AppMgr_LQSControl_RemotePropQueries, enabled, message) && !enabled, "get 2");
            check(!AppMgrGetLQSControl(static_cast<AppMgr_LQSControlTypes>(3), enabled, message) &&
                      message == "Warning unsupported control type",
                  "get 3");
            check(!AppMgrSetLQSControl(static_cast<AppMgr_LQSControlTypes>(3), true, message) &&
                      message == "Warning unsupported control type",
                  "set 3");
            std::string log = logText();
            check(log.find("Warning AppMgr LQS Database Remote Queries has been programmatically ENABLED for use by "
                           "caller if LQS Database is ONLINE!") != std::string::npos,
                  "log 1");
            check(log.find("Warning AppMgr LQS Database Remote Property Queries has been programmatically DISABLED "
                           "for use by caller if LQS Database is ONLINE!") != std::string::npos,
                  "log 2");
            TearDown();
            std::fflush(stderr);
            std::_Exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("LD_LIBRARY_PATH");
}

TEST_F(LQSDbTest, CloudLaptopPlatformNeedsCloudCachingSwitchedOn)
{
    struct Case {
        int cloudLaptop;
        int disableCaching;   // -1 absent
        bool expected;
    };
    // isCloudLaptopPlatform holds only when nCloudLaptop is 1 and sDisableCloudCaching is present
    // and 0. An absent key counts as caching switched off.
    for (const Case& c : {Case{1, -1, false}, Case{1, 1, false}, Case{1, 0, true}, Case{0, 0, false}}) {
        setNumber("Base", "nCloudLaptop", c.cloudLaptop);
        YKPlatformInfo info;
        info.setFocus(YKPI_Focus::getFocus());
        // Clears the previous case's value, so the -1 case really has no key.
        info.removeKey("Plorix", "sDisableCloudCaching");
        if (c.disableCaching >= 0) setNumber("Plorix", "sDisableCloudCaching", c.disableCaching);
        EXPECT_EQ(isCloudLaptopPlatform(), c.expected) << c.cloudLaptop << "/" << c.disableCaching;
    }
}

TEST_F(LQSDbTest, PackageClassification)
{
    LQS_SupportedPackages p;
    EXPECT_TRUE(p.isSQLCorePackage(353));
    EXPECT_FALSE(p.isSQLCorePackage(1));
    for (int id : {1, 1002, 1003}) EXPECT_TRUE(p.isFSCorePackage(id));
    EXPECT_FALSE(p.isFSCorePackage(353));
    for (int id : {701, 751, 54, 0}) EXPECT_TRUE(p.isOptionalPackage(id));
    // isOptionalPackage has a side effect: asking about 702 marks the advanced file system as
    // installed, and isAdvancedFSInstalled reports that from then on.
    EXPECT_FALSE(p.isAdvancedFSInstalled());
    EXPECT_TRUE(p.isOptionalPackage(702));
    EXPECT_TRUE(p.isAdvancedFSInstalled());
    EXPECT_FALSE(p.isOptionalPackage(5));
    freeAppMgrLQSDbLib();   // nothing open: nothing happens
}

}  // namespace
