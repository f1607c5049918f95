// The platform singleton and the interface fetch over the scriptable back end.
#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "AppMgr/BackendCall.h"
#include "AppMgr/Platform.h"
#include "EvDebug.h"
#include "ScriptableBackend.h"

namespace {

class PlatformTest : public tb::BackendTest {
protected:
    // The value is written to configuration and then reread with refreshAllParams, so the new
    // level applies to the very next log line.
    void setDebugLevel(int level)
    {
        setNumber("EventManager", "AppMgr_DEBUGLEVEL", level);
        EvDebug().refreshAllParams();
    }
    void TearDown() override
    {
        // Level 1 is restored so that a raised level cannot add log lines that later tests'
        // expectations would see.
        setDebugLevel(1);
        tb::BackendTest::TearDown();
    }
    // An adapters object on the normal road; null on failure.
    std::unique_ptr<AdaptersInterface> fetch(AppMgrLibInterfaceType type, YkAccessFlags access, int& status,
                                             std::string& text)
    {
        unsigned long pt = 0;
        // Only the two flags of YkAccessFlags are passed on; pt receives the platform type the
        // fetch settled on.
        void* p = getAppMgrPlatformInterface(type, pt, status, text, access.allowLocalDb, access.isDbWriterAPI);
        lastPlatformType = pt;
        // Objects of other kinds never reach the caller: a ClientInterface is deleted through its
        // own class, and the caller gets an empty pointer even on success, so status is then the
        // only sign of the outcome.
        if (p && type != AdaptersInterfaceType) {
            // Other kinds: release through their own class.
            if (type == ClientInterfaceType) delete static_cast<ClientInterface*>(p);
            return std::unique_ptr<AdaptersInterface>();
        }
        return std::unique_ptr<AdaptersInterface>(static_cast<AdaptersInterface*>(p));
    }
    // Sets configuration so that the local database counts as forced on and its status reads
    // ONLINE.
    void makeOnlineLaptop()
    {
        setNumber("Plorix", "nLQSDbForcedON", 1);
        setString("Plorix", "sLQSDbStatus", "ONLINE");
    }
    unsigned long lastPlatformType = 0;
};

// The kinds -1, 0 and 17 fall outside the named range, and each of them prints UnknownInterface.
TEST(PlatformNames, InterfaceNamesPrintTheKind)
{
    // Every kind number with the text the logs print for it.
    struct Case {
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {-1, "UnknownInterface"},
        {0, "UnknownInterface"},
        {1, "AdaptersInterface"},
        {2, "AppIdInterface"},
        {3, "KorvelInterface"},
        {4, "ClientInterface"},
        {5, "AppTypeInterface"},
        {6, "InstInterface"},
        {7, "BSInterface"},
        {8, "SCInterface"},
        {9, "GlobalParamInterface"},
        {10, "ClientGroupInterface"},
        {11, "SnapInterface"},
        {12, "MailBoxDelegateInterface"},
        {13, "LogMonitorInterface"},
        {14, "PlxBackupInterface"},
        {15, "CACertificateInterface"},
        {16, "CertificateInterface"},
        {17, "UnknownInterface"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(getAppMgrInterfaceName(static_cast<AppMgrLibInterfaceType>(c.kind)), c.name) << "kind " << c.kind;
// The X-macro expands once per kind and checks that each interface class's kName matches the name
// printed for its kind number.
#define CHECK_NAME(Iface, Kind) EXPECT_STREQ(getAppMgrInterfaceName(Kind), Iface::kName);
    YK_IFACE_KINDS(CHECK_NAME)
#undef CHECK_NAME
}

TEST_F(PlatformTest, PlatformTypeIsReadOnceAndOutOfRangeBecomesClient)
{
    struct Case {
        unsigned long long stored;
        unsigned long expected;
        bool logged;
    };
    // 447 is kept as stored, while 448 is replaced by 4 and logged, so 447 is the highest value
    // kept in this table.
    for (const Case& c : {Case{448, 4, true}, Case{447, 447, false}, Case{1, 1, false}}) {
        // Deleting the singleton clears the cached type to 0, so the next fetch reads the stored
        // value again.
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        EXPECT_EQ(PlatformInfoSingleton::getPlatformType(), 0u);
        setPlatformType(c.stored);
        int status = -1;
        std::string text;
        auto obj = fetch(AdaptersInterfaceType, YK_ACCESS_READ, status, text);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(lastPlatformType, c.expected);
        EXPECT_EQ(PlatformInfoSingleton::getPlatformType(), c.expected);
        std::string line = "Unknown platform type [" + std::to_string(c.stored) +
                           "] encountered. Will continue assuming non-ZS platform.";
        EXPECT_EQ(logText().find(line) != std::string::npos, c.logged) << c.stored;
        // Not read again while the singleton lives.
        setPlatformType(5);
        fetch(AdaptersInterfaceType, YK_ACCESS_READ, status, text);
        EXPECT_EQ(lastPlatformType, c.expected);
    }
}

TEST_F(PlatformTest, DisableSwitchIsReadFromConfigurationWhenTheSingletonIsMade)
{
    setDebugLevel(7);
    struct Case {
        int stored;   // -1: absent
        bool disabled;
        const char* text;
    };
    for (const Case& c : {Case{-1, false, "ENABLED"}, Case{0, false, "ENABLED"}, Case{1, true, "DISABLED"}}) {
        resetPlatformState();
        backend().install();
        if (c.stored >= 0) setNumber("Plorix", "nDisableAppMgrGetInterface", c.stored);
        // Searching from this offset limits each check to the lines this round wrote.
        size_t before = logText().size();
        PlatformInfoSingleton::getPlatformInfoSingleton();
        EXPECT_EQ(isNewAppMgrGetInterfaceDisabled(), c.disabled) << c.stored;
        EXPECT_NE(logText().find(std::string("New AppMgr GetInterface Function is ") + c.text, before),
                  std::string::npos)
            << c.stored;
    }
    // Once on, the key is not read again.
    setNumber("Plorix", "nDisableAppMgrGetInterface", 0);
    // Deleting and recreating the singleton still leaves the switch on even though the stored
    // value is now 0.
    PlatformInfoSingleton::deletePlatformInfoSingleton();
    PlatformInfoSingleton::getPlatformInfoSingleton();
    EXPECT_TRUE(isNewAppMgrGetInterfaceDisabled());
}

TEST_F(PlatformTest, UnservedKindFailsAndTheEntryPointStays)
{
    // The scriptable back end refuses ClientInterface objects, so that fetch fails inside the back
    // end rather than at load time.
    backend().serve(ClientInterfaceType, false);
    int status = -1;
    // The text starts as "old" to show that a failure overwrites it and a later success clears it.
    std::string text = "old";
    fetch(ClientInterfaceType, YK_ACCESS_WRITE, status, text);
    EXPECT_EQ(status, YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    EXPECT_NE(logText().find("[::getAppMgrPlatformInterface] get Interface failed"), std::string::npos);

    auto obj = fetch(AdaptersInterfaceType, YK_ACCESS_WRITE, status, text);
    EXPECT_NE(obj, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "");
    // No interface request is left pending after a failed fetch followed by a good one.
    EXPECT_EQ(getAppMgrCurrentInterfaceRequest(), nullptr);
}

TEST_F(PlatformTest, LaptopReadLogsTheLocalDatabaseFallbackAndIsServedByTheNetworkBackEnd)
{
    setPlatformType(4);
    makeOnlineLaptop();
    const std::string warning =
        "Warning failed to load YkAppMgrLQSDb Library Interface [1:AdaptersInterface], continue and attempt to "
        "load platform YkVevOvuRud library Interface.";
    struct Case {
        YkAccessFlags access;
        bool warned;
    };
    // Only a read attempts the local database first and logs the fallback; write and plain access
    // go straight to the network back end.
    for (const Case& c : {Case{YK_ACCESS_READ, true}, Case{YK_ACCESS_WRITE, false}, Case{YK_ACCESS_PLAIN, false}}) {
        size_t before = logText().size();
        int status = -1;
        std::string text;
        auto obj = fetch(AdaptersInterfaceType, c.access, status, text);
        EXPECT_NE(obj, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(logText().find(warning, before) != std::string::npos, c.warned);
    }
    EXPECT_TRUE(isLQSDbEnabled());
    // With the interface-disable switch on the local-database road is never taken.
    setAppMgrGetInterfaceDisabled(true);
    size_t before = logText().size();
    int status = -1;
    std::string text;
    fetch(AdaptersInterfaceType, YK_ACCESS_READ, status, text);
    EXPECT_EQ(logText().find(warning, before), std::string::npos);
}

TEST_F(PlatformTest, LocalDatabaseOnTheRuvadareIsWarnedAbout)
{
    // Platform type 1 with the laptop settings warns about the local database but never attempts
    // the local-database load.
    setPlatformType(1);
    makeOnlineLaptop();
    int status = -1;
    std::string text;
    auto obj = fetch(AdaptersInterfaceType, YK_ACCESS_READ, status, text);
    EXPECT_NE(obj, nullptr);
    EXPECT_NE(logText().find("Warning LQS Database Subsystem enabled on the Zentrav!"), std::string::npos);
    EXPECT_EQ(logText().find("Warning failed to load YkAppMgrLQSDb"), std::string::npos);
}

TEST_F(PlatformTest, SuccessIsLoggedAboveLevelTwoOffTheRuvadare)
{
    setDebugLevel(3);
    setPlatformType(4);
    int status = -1;
    std::string text;
    // A write fetch is what makes the logged line carry isDbWriterAPI[1].
    fetch(ClientInterfaceType, YK_ACCESS_WRITE, status, text);
    EXPECT_NE(logText().find("Loaded YkVevOvuRud Library Interface [4:ClientInterface] isDbWriterAPI[1]"),
              std::string::npos);
}

// The counters are atomics and reset by each test, because the platform calls the hooks through
// plain function pointers.
std::atomic<int> cleanCalls{0};
std::atomic<int> cacheCalls{0};
std::atomic<bool> cacheArg{false};
void cleanHook() { ++cleanCalls; }
void cacheHook(bool enable)
{
    ++cacheCalls;
    cacheArg = enable;
}

TEST_F(PlatformTest, HooksWithoutALibraryObject)
{
    setPlatformType(4);
    cleanCalls = 0;
    // With no back-end library installed, the clean call can only log that it has no library
    // handle.
    CleanAppMgrClientSessionPool();
    EXPECT_NE(logText().find("Can't get library handle."), std::string::npos);

    // Once hooks are registered directly, the calls reach them without any library being loaded.
    PlatformInfoSingleton::setCleanSessionPoolFunction(&cleanHook);
    PlatformInfoSingleton::setEnableAppMgrCacheFunction(&cacheHook);
    CleanAppMgrClientSessionPool();
    EnableAppMgrClientMessageCache(true);
    EXPECT_EQ(cleanCalls, 1);
    EXPECT_EQ(cacheCalls, 1);
    EXPECT_TRUE(cacheArg);
    // The server-side switch returns 0 on this platform type, whatever value it is given.
    EXPECT_EQ(EnableAppMgrServerSideMessageCache(12345), 0);
}

TEST_F(PlatformTest, HooksAreSkippedOnTheRuvadare)
{
    setPlatformType(1);
    cleanCalls = 0;
    cacheCalls = 0;
    PlatformInfoSingleton::setCleanSessionPoolFunction(&cleanHook);
    PlatformInfoSingleton::setEnableAppMgrCacheFunction(&cacheHook);
    // The cache switch's skip is a plain entry, the session hooks' skips
    // are written at level 10.
    for (int level : {9, 10}) {
        setDebugLevel(level);
        const size_t from = logText().size();
        CleanAppMgrClientSessionPool();
        EnableAppMgrClientMessageCache(true);
        TerminateAppMgrClientSessions();
        std::string log = logText().substr(from);
        EXPECT_NE(log.find("L1 [PlatformInfoSingleton::EnableAppMgrMessageCache] EnableAppMgrMessageCache valid only "
                           "on client. Skipping this function."),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("L10 [PlatformInfoSingleton::cleanUpAppMgrSessionPool] cleanUpAppMgrSessionPool valid only "
                           "on client. Skipping this function.") != std::string::npos,
                  level == 10)
            << log;
        EXPECT_EQ(log.find("L10 [PlatformInfoSingleton::terminateAppMgrSessions] terminateAppMgrSessions valid only on "
                           "client. Skipping this function.") != std::string::npos,
                  level == 10)
            << log;
    }
    // On platform type 1 neither registered hook is ever reached.
    EXPECT_EQ(cleanCalls, 0);
    EXPECT_EQ(cacheCalls, 0);
    EXPECT_EQ(EnableAppMgrServerSideMessageCache(0), 0);
}

TEST_F(PlatformTest, NoEntryPointMeansNoHookAndNoObject)
{
    // With no entry point, the registered clean hook is not called and no object can be fetched.
    PlatformInfoSingleton::setLibInterfaceFunction(nullptr);   // nothing in the home directory either
    PlatformInfoSingleton::setCleanSessionPoolFunction(&cleanHook);
    cleanCalls = 0;
    CleanAppMgrClientSessionPool();
    EXPECT_EQ(cleanCalls, 0);
    int status = -1;
    std::string text;
    EXPECT_EQ(fetch(AdaptersInterfaceType, YK_ACCESS_READ, status, text), nullptr);
    EXPECT_EQ(status, YK_GET_INTERFACE_FAILED);
    // Without an entry point both service checks report false.
    EXPECT_FALSE(IsAppMgrServiceLiteEnabled());
    EXPECT_FALSE(IsAppMgrSvcProcess());
}

}  // namespace
