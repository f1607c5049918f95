// Loading the back-end library from the home directory through the real
// dynamic-loading road, with the test libraries of tests/support/testlibs.
#include <cstdlib>
#include <sys/stat.h>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "AppMgr/BackendCall.h"
#include "AppMgr/Platform.h"
#include "ScriptableBackend.h"

namespace {

class PlatformLoadTest : public tb::BackendTest {
protected:
    PlatformLoadTest() : tb::BackendTest(false) {}

    void TearDown() override
    {
        ::unsetenv("TB_BACKEND_NO_OBJECTS");
        ::unsetenv("YK_LOG_DIR");
        tb::BackendTest::TearDown();
    }

    // Puts a test library into the home directory under a back-end name.
    void install(const char* testLib, const char* name, const std::string& dir = std::string())
    {
        std::string from = tb::testLibDir() + "/" + testLib;
        ASSERT_TRUE(tb::copyFile(from, (dir.empty() ? home() : dir) + "/" + name)) << from;
    }

    // Status of one fetch; on success the object's answer to operation 162
    // (the path of the library that made it) goes to servedBy.
    int request(std::string& text, std::string* servedBy = nullptr)
    {
        unsigned long pt = 0;
        int status = -1;
        std::unique_ptr<AdaptersInterface> obj(ykPlatformInterface<AdaptersInterface>(pt, status, text, YK_ACCESS_READ));
        if (obj && servedBy) {
            std::string err;
            obj->executeGetStoredProcedure(0, "", *servedBy, err, nullptr);
        }
        return status;
    }

    std::string backendNotes(const std::string& dir = std::string()) const
    {
        std::ifstream in((dir.empty() ? home() : dir) + "/tb_backend.txt");
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(PlatformLoadTest, TheBackEndIsChosenByPlatformTypeAndLoadedFromTheHomeDirectory)
{
    struct Case {
        unsigned long long platformType;
        const char* library;
    };
    for (const Case& c : {Case{4, "libYKVevOvuRud.so"}, Case{1, "libYKAppMgrDB.so"}, Case{5, "libYKAppMgrDB.so"}}) {
        resetPlatformState();
        install("libtb_backend.so", "libYKVevOvuRud.so");
        install("libtb_backend.so", "libYKAppMgrDB.so");
        setPlatformType(c.platformType);
        std::string text, servedBy;
        EXPECT_EQ(request(text, &servedBy), 0) << text;
        EXPECT_EQ(servedBy, home() + "/" + c.library) << c.platformType;
        EXPECT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    }
}

TEST_F(PlatformLoadTest, MissingLibraryFailsAndIsRetriedOnTheNextRequest)
{
    std::string text;
    EXPECT_EQ(request(text), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    std::string log = logText();
    EXPECT_NE(log.find("Load library [" + home() + "/libYKVevOvuRud.so] failed. Error ["), std::string::npos) << log;
    EXPECT_NE(log.find("get Interface failed"), std::string::npos);

    install("libtb_backend.so", "libYKVevOvuRud.so");
    std::string servedBy;
    EXPECT_EQ(request(text, &servedBy), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(servedBy, home() + "/libYKVevOvuRud.so");
}

TEST_F(PlatformLoadTest, LibraryWithoutEntryPointFailsAndIsRetried)
{
    install("libtb_noentry.so", "libYKVevOvuRud.so");
    std::string text;
    EXPECT_EQ(request(text), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    EXPECT_NE(logText().find("GetProcAddress [getLibraryInterface] failed. Error ["), std::string::npos) << logText();

    // A fixed library under the name is picked up without restarting.
    std::string fixedDir = home() + "/fixed";
    ASSERT_EQ(::mkdir(fixedDir.c_str(), 0755), 0);
    install("libtb_backend.so", "libYKVevOvuRud.so", fixedDir);
    ASSERT_EQ(::rename((fixedDir + "/libYKVevOvuRud.so").c_str(), (home() + "/libYKVevOvuRud.so").c_str()), 0);
    EXPECT_EQ(request(text), 0);
}

TEST_F(PlatformLoadTest, BackEndWithoutObjectsYieldsGetInterfaceFailed)
{
    install("libtb_backend.so", "libYKVevOvuRud.so");
    ::setenv("TB_BACKEND_NO_OBJECTS", "1", 1);
    std::string text;
    EXPECT_EQ(request(text), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    // The entry point stays loaded: the library was loaded once.
    ::unsetenv("TB_BACKEND_NO_OBJECTS");
    EXPECT_EQ(request(text), 0);
    std::string notes = backendNotes();
    EXPECT_EQ(notes.find("loaded "), notes.rfind("loaded ")) << notes;
}

TEST_F(PlatformLoadTest, DeletingTheSingletonReloadsTheLibrary)
{
    install("libtb_backend.so", "libYKVevOvuRud.so");
    std::string text, servedBy;
    ASSERT_EQ(request(text, &servedBy), 0);
    EXPECT_EQ(servedBy, home() + "/libYKVevOvuRud.so");

    PlatformInfoSingleton::deletePlatformInfoSingleton();
    EXPECT_EQ(PlatformInfoSingleton::getPlatformType(), 0u);
    // A new home: the next request must load from there.
    std::string second = home() + "/second";
    ASSERT_EQ(::mkdir(second.c_str(), 0755), 0);
    install("libtb_backend.so", "libYKVevOvuRud.so", second);
    ::setenv("YK_LOG_DIR", (home() + "/Log Files").c_str(), 1);
    ::setenv("YK_HOME", second.c_str(), 1);
    servedBy.clear();
    EXPECT_EQ(request(text, &servedBy), 0);
    EXPECT_EQ(servedBy, second + "/libYKVevOvuRud.so");
    ::setenv("YK_HOME", home().c_str(), 1);
}

TEST_F(PlatformLoadTest, EmptyHomeDirectoryUsesTheBareName)
{
    ::setenv("YK_LOG_DIR", (home() + "/Log Files").c_str(), 1);
    ::setenv("YK_HOME", "", 1);
    std::string text;
    const int status = request(text);
    ::setenv("YK_HOME", home().c_str(), 1);
    // The bare name is left to the loader's search, where nothing answers to
    // it. Under clang's address sanitizer, whose runtime wraps dlopen inside
    // the test program, the search takes the program's run path, and the
    // build keeps the reference back end there under that very name.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    if (status == 0) {
        EXPECT_EQ(logText().find("Load library ["), std::string::npos) << logText();
        return;
    }
#endif
#endif
    EXPECT_EQ(status, YK_GET_INTERFACE_FAILED);
    EXPECT_NE(logText().find("Load library [libYKVevOvuRud.so] failed."), std::string::npos) << logText();
}

TEST_F(PlatformLoadTest, HooksAreResolvedInTheLoadedLibrary)
{
    install("libtb_backend.so", "libYKVevOvuRud.so");
    setPlatformType(4);
    EnableAppMgrClientMessageCache(true);
    CleanAppMgrClientSessionPool();
    TerminateAppMgrClientSessions();
    EnableAppMgrClientMessageCache(false);
    std::string notes = backendNotes();
    EXPECT_NE(notes.find("EnableClientMessageCache 1\nCleanClientSessionPool\nTerminateClientSessions\n"
                         "EnableClientMessageCache 0\n"),
              std::string::npos)
        << notes;
}

TEST_F(PlatformLoadTest, HooksLoadTheDatabaseBackEndButDoNothingOnTheRuvadare)
{
    install("libtb_backend.so", "libYKAppMgrDB.so");
    setPlatformType(1);
    CleanAppMgrClientSessionPool();
    EnableAppMgrClientMessageCache(true);
    std::string notes = backendNotes();
    EXPECT_NE(notes.find("loaded " + home() + "/libYKAppMgrDB.so"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("CleanClientSessionPool"), std::string::npos);
    EXPECT_EQ(notes.find("EnableClientMessageCache"), std::string::npos);
}

}  // namespace
