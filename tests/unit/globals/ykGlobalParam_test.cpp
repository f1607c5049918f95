// Global-parameter access: the road to the back end, the value cache kept
// up to date, the generic typed operations, the accessor recipes, the
// per-application-type settings and the failure paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "EvDebug.h"
#include "ScriptableBackend.h"

// One-shot allocation failure on the calling thread, for the out-of-memory
// path of the cache.
#include "FailingAllocation.h"

namespace {

// An arbitrary non-null context pointer; the tests only check that it reaches the back end
// unchanged through each call's ctx field.
void* const kCtx = reinterpret_cast<void*>(0x9c);
using GP = GlobalParamInterface;

// Each test starts with debug level 10, so the accessor's fetch and set lines can be searched in
// the log, and with an empty value cache, since the cache is a process-wide singleton that
// outlives each test.
class GlobalParamTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        EvDebug::setDebugLevel(10);
        // Without this, entries written by an earlier test would still be in the singleton and
        // make cached() report them here.
        cache()->clearLru();
    }
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        // Every interface object the accessor obtains must be released on every path, exceptions
        // included; a non-zero live count shows one was kept.
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    static GlobalParamCacheLRU* cache() { return GlobalParamCacheLRU::getInstance(); }
    // Records of the calls made through one slot of GlobalParamInterface; in these tests slot 2 is
    // the read, 3 the write, 4 and 5 the removals by property and by name, 6 and 7 the
    // per-application-type read and write.
    template <int Slot>
    std::vector<tb::Call> calls() { return backend().calls<GP, Slot>(); }
    // The back end answers reads of `name` with `value`; others not stored.
    void store(const std::string& name, const std::string& value)
    {
        // Replaces the read handler, so only the latest store() answers; a read of any other name
        // gets YK_DB_NODATA, which the generic reads report as not found.
        backend().on<GP, 2>([=](const std::string& n, std::string& v, std::string&, long, void*) {
            if (n != name) return YK_DB_NODATA;
            v = value;
            return 0;
        });
    }
    bool cached(const std::string& name, std::string* value = nullptr)
    {
        std::string v;
        // The flag starts true so that the check below proves getFromLru set it to false for every
        // entry it returned.
        bool flag = true;
        bool in = cache()->getFromLru(name, v, flag);
        if (in) {
            EXPECT_FALSE(flag);
        }
        if (value) *value = v;
        return in;
    }
    // logText() holds the log of the whole test, so a match may come from any earlier call in it.
    bool logged(const std::string& text) { return logText().find(text) != std::string::npos; }
};

// A fresh object has no error text, and init and initAll return 0. Until setRefTime or
// setPreservePIT is called, a read sends a reference time of 0 and a write sends false as its
// preserve argument.
TEST_F(GlobalParamTest, FreshObject)
{
    YKGlobalParam gp;
    EXPECT_EQ(gp.getErrorString(), "");
    EXPECT_EQ(gp.init(kCtx), 0);
    EXPECT_EQ(gp.initAll(kCtx), 0);
    std::string v;
    gp.get("AuditTrailRecordingLevel", v, kCtx);
    gp.set("AuditTrailRecordingLevel", 3, kCtx);
    ASSERT_EQ(calls<2>().size(), 1u);
    EXPECT_EQ(calls<2>()[0].arg<long>(3), 0);
    ASSERT_EQ(calls<3>().size(), 1u);
    EXPECT_FALSE(calls<3>()[0].arg<bool>(2));
}

// The read takes the normal road with the local database allowed and not as a writer, carries the
// name, the reference time and the context, and overwrites "old" with the stored text.
TEST_F(GlobalParamTest, ReadRoadFlagsRefTimeAndContext)
{
    store("AuditTrailRecordingLevel", "3");
    YKGlobalParam gp;
    gp.setRefTime(1700000000L);
    std::string v = "old";
    EXPECT_EQ(gp.getProperty("AuditTrailRecordingLevel", v, kCtx), 0);
    EXPECT_EQ(v, "3");
    auto c = calls<2>();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(c[0].normalRoad);
    EXPECT_TRUE(c[0].allowLocalDb);
    EXPECT_FALSE(c[0].isDbWriterAPI);
    EXPECT_EQ(c[0].arg<std::string>(0), "AuditTrailRecordingLevel");
    EXPECT_EQ(c[0].arg<long>(3), 1700000000L);
    EXPECT_EQ(c[0].ctx, kCtx);
    EXPECT_TRUE(logged("fetching for propName [AuditTrailRecordingLevel]"));
    // Reads never feed the cache.
    EXPECT_FALSE(cached("AuditTrailRecordingLevel"));
}

// YK_DB_NODATA from the back end becomes YK_PROP_NOT_FOUND for every generic read, leaves each
// output untouched and is not logged as an error.
TEST_F(GlobalParamTest, AbsentParameterAndGenericReads)
{
    YKGlobalParam gp;
    backend().answer<GP, 2>(YK_DB_NODATA);
    std::string text = "kept";
    int i = 42;
    bool b = true;
    EXPECT_EQ(gp.getProperty("X", text, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(gp.get("X", text, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(gp.get("X", i, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(gp.get("X", b, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(gp.getErrorCode(), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(b);
    EXPECT_FALSE(logged("Error ["));
    // Recipes: default, no default, text default.
    EXPECT_EQ(gp.getPlain("X", i, 2, kCtx), 0);
    // getPlain writes its default 2 and returns 0, getPlainNoDefault returns 0 but keeps 7, and
    // getText writes its text default; the error code afterwards is 0 again.
    EXPECT_EQ(i, 2);
    i = 7;
    EXPECT_EQ(gp.getPlainNoDefault("X", i, kCtx), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(gp.getText("X", text, "dflt", kCtx), 0);
    EXPECT_EQ(text, "dflt");
    EXPECT_EQ(gp.getErrorCode(), 0);
}

// Text that is not a number returns 0 from the int read and from getPlain yet leaves i at 5,
// because a value exists and getPlain's default 9 is not taken. For bool, only "", "0", "0abc" and
// "false" give false here, while "False" gives true.
TEST_F(GlobalParamTest, Conversions)
{
    YKGlobalParam gp;
    store("N", "not a number");
    int i = 5;
    EXPECT_EQ(gp.get("N", i, kCtx), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(gp.getPlain("N", i, 9, kCtx), 0);
    EXPECT_EQ(i, 5);
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"", false},    {"0", false},    {"0abc", false}, {"false", false},
                 {"1", true},    {"true", true},  {"yes", true},   {"False", true}};
    for (const Case& k : cases) {
        store("B", k.text);
        // b starts at the opposite of the expected value, so a read that leaves it untouched fails
        // the check.
        bool b = !k.value;
        EXPECT_EQ(gp.get("B", b, kCtx), 0) << k.text;
        EXPECT_EQ(b, k.value) << k.text;
    }
}

// A failure other than not-found, the net-fallback status included, is returned as it is, keeps
// the output and the back end's error text, and is tried only once. 0x1234 is 4660 in decimal, the
// number in the expected log line.
TEST_F(GlobalParamTest, ReadFailureIsLoggedAndNotRepeated)
{
    YKGlobalParam gp;
    struct Case {
        int status;
    } cases[] = {{YK_APPMGR_LQSDB_NET_FALLBACK}, {0x1234}};
    for (const Case& k : cases) {
        // The single read counted below for each case shows the recorded calls are cleared here
        // between cases.
        backend().reset();
        backend().install();
        backend().answer<GP, 2>(k.status, "back end says no");
        int i = 11;
        EXPECT_EQ(gp.getPlain("Level", i, 2, kCtx), k.status);
        EXPECT_EQ(i, 11);
        EXPECT_EQ(gp.getErrorString(), "back end says no");
        EXPECT_EQ(calls<2>().size(), 1u);
    }
    EXPECT_TRUE(logged("Error [4660-back end says no] fetching GlobalParam [Level]"));
}

// setPreservePIT makes writes send true as argument 2; clrPreservePIT sets it back to false. Every
// write, forced or not, goes as a writer without the local database and puts the written text into
// the cache.
TEST_F(GlobalParamTest, WritesFeedTheCacheForcedOrNot)
{
    YKGlobalParam gp;
    gp.setPreservePIT();
    bool pit = false;
    gp.getPreservePIT(pit);
    EXPECT_TRUE(pit);
    for (bool force : {false, true}) {
        cache()->clearLru();
        backend().reset();
        backend().install();
        // Type 7 is the type the int setter sends, as the records in the next test show.
        ApplNativeProperty prop("AuditTrailRecordingLevel", 7, std::string("3"), 0);
        EXPECT_EQ(gp.setProperty(prop, kCtx, force), 0);
        auto c = calls<3>();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_FALSE(c[0].allowLocalDb);
        EXPECT_TRUE(c[0].isDbWriterAPI);
        EXPECT_TRUE(c[0].arg<bool>(2));
        EXPECT_EQ(c[0].ctx, kCtx);
        std::string v;
        EXPECT_TRUE(cached("AuditTrailRecordingLevel", &v));
        EXPECT_EQ(v, "3");
    }
    gp.clrPreservePIT();
    gp.set("AuditTrailRecordingLevel", 4, kCtx);
    EXPECT_FALSE(calls<3>().back().arg<bool>(2));
    // The logged value is the "3" from the loop; the later write of 4 does not replace it in the
    // log, which keeps the whole test.
    EXPECT_TRUE(logged("setProperty - propName [AuditTrailRecordingLevel] propValue [3]"));
}

// The text setters send type 1, the int setter type 7, and setPlain passes its type argument
// through; a bool goes as "1", numbers as decimal text.
TEST_F(GlobalParamTest, RecordsSentByTheSetters)
{
    YKGlobalParam gp;
    std::vector<std::tuple<std::string, long, std::string>> sent;
    backend().on<GP, 3>([&](const ApplProperty& p, std::string&, bool, void*) {
        sent.emplace_back(p.getNameString(), p.getType(), p.getValueString());
    });
    gp.set("T", std::string("text"), kCtx);
    gp.set("I", -5, kCtx);
    gp.setPlain("B", 2, true, kCtx);
    gp.setPlain("U", 8, 7u, kCtx);
    gp.setText("S", "s", kCtx);
    EXPECT_EQ(sent, (std::vector<std::tuple<std::string, long, std::string>>{
                        {"T", 1, "text"}, {"I", 7, "-5"}, {"B", 2, "1"}, {"U", 8, "7"}, {"S", 1, "s"}}));
}

// A failed write returns the back end's status, keeps the value cached before and logs the status
// with the back end's text.
TEST_F(GlobalParamTest, FailedWriteLeavesTheCache)
{
    cache()->addToLru("P", "before", false);
    backend().answer<GP, 3>(YK_APPMGR_LQSDB_NET_FALLBACK, "no");
    YKGlobalParam gp;
    EXPECT_EQ(gp.set("P", std::string("after"), kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<3>().size(), 1u);
    std::string v;
    EXPECT_TRUE(cached("P", &v));
    EXPECT_EQ(v, "before");
    EXPECT_TRUE(logged("Error [" + std::to_string(YK_APPMGR_LQSDB_NET_FALLBACK) + "-no] setting GlobalParam [P]"));
}

// The write handler arms a one-shot allocation failure after the back end accepts the value, so it
// is the cache's copy that fails; the write still returns 0 and the name is absent afterwards
// whether it was new or held a stale value.
TEST_F(GlobalParamTest, CacheThatCannotTakeAWrittenValueDropsTheName)
{
    const std::string longValue(64, 'n');
    struct Case {
        const char* name;
        bool cachedBefore;
    } cases[] = {{"NewName", false}, {"OldName", true}};
    for (const Case& k : cases) {
        if (k.cachedBefore) cache()->addToLru(k.name, "stale", false);
        backend().on<GP, 3>([](const ApplProperty&, std::string&, bool, void*) { tb::failNextAllocation = 1; });
        YKGlobalParam gp;
        EXPECT_EQ(gp.set(k.name, longValue, kCtx), 0) << k.name;
        // Back at 0, the counter shows an allocation actually hit the armed failure, so it cannot
        // leak into a later test.
        EXPECT_EQ(tb::failNextAllocation, 0) << "the failure was not consumed";
        EXPECT_FALSE(cached(k.name)) << k.name;
    }
    EXPECT_TRUE(logged("Error - out of memory adding GlobalParam [OldName]"));
}

// For these two names the written value is logged as six asterisks, while the plain value is
// logged as written; neither secret appears anywhere in the log.
TEST_F(GlobalParamTest, SecretValuesAreMaskedWhenWritten)
{
    YKGlobalParam gp;
    gp.set("ZADIDOPassword", std::string("hunter2"), kCtx);
    gp.set("AccessToken", std::string("tok-abc"), kCtx);
    gp.set("Plain", std::string("visible"), kCtx);
    EXPECT_TRUE(logged("propName [ZADIDOPassword] propValue [******]"));
    EXPECT_TRUE(logged("propName [AccessToken] propValue [******]"));
    EXPECT_TRUE(logged("propName [Plain] propValue [visible]"));
    EXPECT_FALSE(logged("hunter2"));
    EXPECT_FALSE(logged("tok-abc"));
}

// Removal by property uses slot 4 and by name slot 5 as a writer, and each success drops the name
// from the cache. A failed removal returns the back end's status, keeps the entry and logs 0x77 as
// 119.
TEST_F(GlobalParamTest, RemovalsDropTheNameOnlyOnSuccess)
{
    YKGlobalParam gp;
    cache()->addToLru("A", "1", false);
    cache()->addToLru("B", "2", false);
    ApplNativeProperty a("A", 1, std::string("1"), 0);
    EXPECT_EQ(gp.removeProperty(a, kCtx), 0);
    EXPECT_EQ(gp.removeProperty("B", kCtx), 0);
    EXPECT_FALSE(cached("A"));
    EXPECT_FALSE(cached("B"));
    ASSERT_EQ(calls<4>().size(), 1u);
    ASSERT_EQ(calls<5>().size(), 1u);
    EXPECT_TRUE(calls<5>()[0].isDbWriterAPI);
    EXPECT_EQ(calls<5>()[0].arg<std::string>(0), "B");

    cache()->addToLru("C", "3", false);
    backend().answer<GP, 5>(0x77, "locked");
    EXPECT_EQ(gp.removeProperty("C", kCtx), 0x77);
    EXPECT_TRUE(cached("C"));
    EXPECT_TRUE(logged("Error [119-locked] removing GlobalParam [C]"));
}

// The back end matches names without regard to case: a write or removal
// through any spelling reaches every cached spelling of the name, and leaves
// names that only share a prefix alone.
TEST_F(GlobalParamTest, WritesAndRemovalsReachEveryCachedSpelling)
{
    // Each case starts from two cached spellings of one name plus a longer name that shares its
    // prefix, then writes or removes through one spelling.
    struct Case {
        const char* what;
        const char* written;  // the spelling written or removed
        bool removal;
    } cases[] = {
        {"write in upper case", "JOBSTREAMLIMIT", false},
        {"write in lower case", "jobstreamlimit", false},
        {"write in a cached spelling", "JobStreamLimit", false},
        {"removal in lower case", "jobstreamlimit", true},
        {"removal in a cached spelling", "JOBSTREAMLIMIT", true},
    };
    const char* const spellings[] = {"JobStreamLimit", "JOBSTREAMLIMIT"};
    for (const Case& k : cases) {
        cache()->clearLru();
        for (const char* n : spellings) cache()->addToLru(n, "10", false);
        cache()->addToLru("JobStreamLimitX", "keep", false);
        YKGlobalParam gp;
        if (k.removal)
            EXPECT_EQ(gp.removeProperty(k.written, kCtx), 0) << k.what;
        else
            EXPECT_EQ(gp.set(k.written, std::string("20"), kCtx), 0) << k.what;
        for (const char* n : spellings) {
            std::string v;
            if (k.removal) {
                EXPECT_FALSE(cached(n)) << k.what << ": " << n;
            } else {
                EXPECT_TRUE(cached(n, &v)) << k.what << ": " << n;
                EXPECT_EQ(v, "20") << k.what << ": " << n;
            }
        }
        std::string v;
        // After a write the spelling used is cached even when it was not before, as in the
        // lower-case case; after a removal it is gone.
        EXPECT_EQ(cached(k.written, &v), !k.removal) << k.what;
        // JobStreamLimitX only shares the prefix, so neither a write nor a removal may touch its
        // value.
        EXPECT_TRUE(cached("JobStreamLimitX", &v)) << k.what;
        EXPECT_EQ(v, "keep") << k.what;
    }
}

// With no interface of this type served, each operation returns YK_GET_INTERFACE_FAILED with this
// error text, the fetch is still logged, and the failed write leaves nothing in the cache.
TEST_F(GlobalParamTest, NoBackEnd)
{
    backend().serve(GlobalParamInterfaceType, false);
    YKGlobalParam gp;
    std::string v;
    EXPECT_EQ(gp.getProperty("X", v, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(gp.getErrorString(), "get Interface failed");
    EXPECT_TRUE(logged("fetching for propName [X]"));
    EXPECT_EQ(gp.set("X", 1, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_FALSE(cached("X"));
    EXPECT_EQ(gp.removeProperty("X", kCtx), YK_GET_INTERFACE_FAILED);
}

TEST_F(GlobalParamTest, DisabledSwitchTakesTheObjectsOwnGetter)
{
    // The switch must be set before the singleton is first obtained on the next line, since that
    // is when it is read.
    setNumber("Plorix", "nDisableAppMgrGetInterface", 1);
    PlatformInfoSingleton::getPlatformInfoSingleton();  // reads the switch
    YKGlobalParam gp;
    std::string v;
    gp.getProperty("X", v, kCtx);
    gp.set("X", 1, kCtx);
    gp.removeProperty("X", kCtx);
    for (const tb::Call& c : backend().calls()) EXPECT_FALSE(c.normalRoad) << c.name;
    // Exactly three calls show each operation reached the back end once, and all of them off the
    // normal road.
    EXPECT_EQ(backend().calls().size(), 3u);
}

// An exception of any type thrown by the back end becomes YK_NEW_UNKNOWN_EXCEPTION with fixed
// error text, and the failed write caches nothing.
TEST_F(GlobalParamTest, ExceptionsBecomeAStatusAndTheInterfaceIsReleased)
{
    backend().on<GP, 2>([](const std::string&, std::string&, std::string&, long, void*) -> int { throw 5; });
    backend().on<GP, 3>([](const ApplProperty&, std::string&, bool, void*) -> int { throw 5; });
    backend().on<GP, 5>([](const std::string&, std::string&, void*) -> int { throw 5; });
    YKGlobalParam gp;
    std::string v;
    EXPECT_EQ(gp.getProperty("X", v, kCtx), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(gp.getErrorString(), "Unhandled exception occurred!");
    EXPECT_EQ(gp.set("X", 1, kCtx), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_FALSE(cached("X"));
    EXPECT_EQ(gp.removeProperty("X", kCtx), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_TRUE(logged("Unhandled exception occurred!"));
    // TearDown checks that every interface object was deleted.
}

// A missing OpBackup gives status 0 and a valid window "0 0"; stored "3600 7200" is parsed into
// the window, while text that does not parse returns -1 and leaves the window invalid.
TEST_F(GlobalParamTest, OpWindows)
{
    YKGlobalParam gp;
    backend().answer<GP, 2>(YK_DB_NODATA);
    OpWindow w;
    EXPECT_EQ(gp.get("OpBackup", w, kCtx), 0);
    EXPECT_TRUE(w.isValid());
    std::string text;
    w.get(text);
    EXPECT_EQ(text, "0 0");

    store("OpBackup", "3600 7200");
    OpWindow w2;
    EXPECT_EQ(gp.get("OpBackup", w2, kCtx), 0);
    w2.get(text);
    EXPECT_EQ(text, "3600 7200");
    store("OpBackup", "junk");
    EXPECT_EQ(gp.get("OpBackup", w2, kCtx), -1);
    EXPECT_FALSE(w2.isValid());

    // An invalid window sends nothing and keeps the previous error.
    backend().reset();
    backend().install();
    backend().answer<GP, 2>(0x55, "earlier");
    // This failed read sets the error text "earlier", which the refused set below must leave
    // unchanged.
    gp.get("Other", text, kCtx);
    EXPECT_EQ(gp.set("OpBackup", w2, kCtx), -1);
    EXPECT_EQ(gp.getErrorString(), "earlier");
    EXPECT_TRUE(calls<3>().empty());
    // The valid default window from the first read is written normally.
    ASSERT_EQ(gp.set("OpBackup", w, kCtx), 0);
    EXPECT_EQ(calls<3>().size(), 1u);
}

// setRanged accepts 0 to 4 inclusive: -1 and 5 return YK_INVALID_DATA with "Invalid data." and
// send nothing, and a success clears the error text, so only two writes reach slot 3.
TEST_F(GlobalParamTest, RangeLimitedSetter)
{
    YKGlobalParam gp;
    struct Case {
        int value;
        int status;
    } cases[] = {{-1, YK_INVALID_DATA}, {0, 0}, {4, 0}, {5, YK_INVALID_DATA}};
    for (const Case& k : cases) {
        EXPECT_EQ(gp.setRanged("AuditTrailRecordingLevel", 7, k.value, 0, 4, kCtx), k.status) << k.value;
        EXPECT_EQ(gp.getErrorString(), k.status ? "Invalid data." : "") << k.value;
    }
    EXPECT_EQ(calls<3>().size(), 2u);
}

// Case one keeps 12 after one read. Case two takes the default 99 on not-found and keeps it with
// status 0. Case three returns the 0x66 failure first without keeping anything, so the second call
// reads again and gets 12, making two reads.
TEST_F(GlobalParamTest, OncePerProcessGetter)
{
    struct Case {
        int firstStatus;
        size_t reads;
        int value;
    } cases[] = {{0, 1, 12}, {YK_DB_NODATA, 1, 99}, {0x66, 2, 12}};
    for (const Case& k : cases) {
        backend().reset();
        backend().install();
        // A fresh once value per case, so a value kept by the previous case does not carry over.
        YkOnceValue<int> once;
        backend().answer<GP, 2>(k.firstStatus);
        backend().answer<GP, 2>(0);
        backend().on<GP, 2>([](const std::string&, std::string& v, std::string&, long, void*) { v = "12"; });
        YKGlobalParam gp;
        int out = -1;
        int first = gp.getOnce(once, "Once", out, 99, kCtx);
        EXPECT_EQ(first, k.firstStatus == YK_DB_NODATA ? 0 : k.firstStatus);
        EXPECT_EQ(gp.getOnce(once, "Once", out, 99, kCtx), 0);
        EXPECT_EQ(gp.getOnce(once, "Once", out, 99, kCtx), 0);
        EXPECT_EQ(out, k.value);
        EXPECT_EQ(calls<2>().size(), k.reads);
    }
}

// ---- per-application-type settings

TEST_F(GlobalParamTest, AppType1000AnswersWithoutTheBackEnd)
{
    // Type 1000 answers these getters from built-in values with no interface created: chunk size
    // is "16384" as text but 8192 as int, priority 6, recovery and interval 300, CWE-valid false,
    // and type 7 gives "0".
    backend().serve(GlobalParamInterfaceType, false);
    YKGlobalParam gp;
    const int id = 1000;
    std::string t;
    int i = -1;
    bool b = true;
    EXPECT_EQ(gp.getChunkSizeMB(id, t, kCtx), 0);
    EXPECT_EQ(t, "16384");
    EXPECT_EQ(gp.getChunkSizeMB(id, i, kCtx), 0);
    EXPECT_EQ(i, 8192);
    EXPECT_EQ(gp.getAppPriority(id, i, kCtx), 0);
    EXPECT_EQ(i, 6);
    EXPECT_EQ(gp.getUpdateRecoverySec(id, t, kCtx), 0);
    EXPECT_EQ(t, "300");
    EXPECT_EQ(gp.getUpdateIntervalSec(id, i, kCtx), 0);
    EXPECT_EQ(i, 300);
    EXPECT_EQ(gp.getisCWEjobValid(id, b, kCtx), 0);
    EXPECT_FALSE(b);
    EXPECT_EQ(gp.getUpdateIntervalMB(7, t, kCtx), 0);
    EXPECT_EQ(t, "0");
    EXPECT_EQ(backend().created(), 0);
}

// The text forms for type 1000 still read by index (priority 1, case sensitivity 2, order 3,
// delimiter 4); for type 33, CWE-valid reads index 8 and chunk size index 7, and "21" reads as
// true.
TEST_F(GlobalParamTest, AppTypeReadsByIndex)
{
    std::vector<unsigned long> indexes;
    backend().on<GP, 6>([&](unsigned long, unsigned long index, std::string& v, std::string&, void*) {
        indexes.push_back(index);
        v = "21";
    });
    YKGlobalParam gp;
    const int id = 1000;
    std::string t;
    int i = 0;
    EXPECT_EQ(gp.getAppPriority(id, t, kCtx), 0);
    EXPECT_EQ(gp.getCaseSensitivity(id, i, kCtx), 0);
    EXPECT_EQ(gp.getDirOrder(id, t, kCtx), 0);
    EXPECT_EQ(gp.getDirDelimiter(id, t, kCtx), 0);
    const int other = 33;
    bool b = false;
    EXPECT_EQ(gp.getisCWEjobValid(other, b, kCtx), 0);
    EXPECT_TRUE(b);
    EXPECT_EQ(gp.getChunkSizeMB(other, i, kCtx), 0);
    EXPECT_EQ(i, 21);
    EXPECT_EQ(indexes, (std::vector<unsigned long>{1, 2, 3, 4, 8, 7}));
    auto c = calls<6>();
    EXPECT_EQ(c[0].arg<unsigned long>(0), 1000UL);
    EXPECT_TRUE(c[0].allowLocalDb);
    EXPECT_FALSE(c[0].isDbWriterAPI);
    EXPECT_EQ(c[0].ctx, kCtx);
}

// Not-found makes the named getters return YK_INVALID_GLOBAL_PROP with the output kept and the
// back end's text and code recorded, while getAppProperty returns YK_DB_NODATA itself.
TEST_F(GlobalParamTest, AppTypeReadFailures)
{
    YKGlobalParam gp;
    backend().answer<GP, 6>(YK_DB_NODATA, "nothing here");
    std::string t = "kept";
    int i = 4;
    EXPECT_EQ(gp.getDirDelimiter(5, t, kCtx), YK_INVALID_GLOBAL_PROP);
    EXPECT_EQ(gp.getAppPriority(5, i, kCtx), YK_INVALID_GLOBAL_PROP);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(gp.getErrorString(), "nothing here");
    EXPECT_EQ(gp.getErrorCode(), YK_DB_NODATA);
    EXPECT_EQ(gp.getAppProperty(5, 4, t, kCtx), YK_DB_NODATA);

    backend().reset();
    backend().install();
    backend().on<GP, 6>([](unsigned long, unsigned long, std::string& v, std::string&, void*) { v = "abc"; });
    // Non-numeric "abc" still returns 0 but leaves i at 4.
    EXPECT_EQ(gp.getDirOrder(5, i, kCtx), 0);
    EXPECT_EQ(i, 4);

    backend().serve(GlobalParamInterfaceType, false);
    // With no interface, a getter reports YK_INVALID_GLOBAL_PROP while a setter reports
    // YK_GET_INTERFACE_FAILED.
    EXPECT_EQ(gp.getCaseSensitivity(5, t, kCtx), YK_INVALID_GLOBAL_PROP);
    EXPECT_EQ(gp.setDirOrder(5, std::string("1"), kCtx), YK_GET_INTERFACE_FAILED);
}

// Setters send the type id, an index and the value as text: chunk size 7, priority 1, CWE-valid 8
// as "1" or "0", delimiter 4, recovery 5, interval 6, case sensitivity 2; none of them touches the
// cache.
TEST_F(GlobalParamTest, AppTypeWrites)
{
    std::vector<std::tuple<unsigned long, unsigned long, std::string>> sent;
    backend().on<GP, 7>([&](unsigned long id, unsigned long index, const std::string& v, std::string&, void*) {
        sent.emplace_back(id, index, v);
    });
    YKGlobalParam gp;
    const int id = 1000;
    gp.setChunkSizeMB(id, 4096, kCtx);
    gp.setChunkSizeMB(id, std::string("x"), kCtx);
    gp.setAppPriority(3, 9, kCtx);
    gp.setisCWEjobValid(3, true, kCtx);
    gp.setisCWEjobValid(3, false, kCtx);
    gp.setDirDelimiter(3, std::string("/"), kCtx);
    gp.setUpdateRecoverySec(3, 60, kCtx);
    gp.setUpdateIntervalSec(3, std::string("61"), kCtx);
    gp.setCaseSensitivity(3, std::string("1"), kCtx);
    EXPECT_EQ(sent, (std::vector<std::tuple<unsigned long, unsigned long, std::string>>{
                        {1000, 7, "4096"}, {1000, 7, "x"}, {3, 1, "9"}, {3, 8, "1"}, {3, 8, "0"},
                        {3, 4, "/"}, {3, 5, "60"}, {3, 6, "61"}, {3, 2, "1"}}));
    EXPECT_TRUE(calls<7>()[0].isDbWriterAPI);
    EXPECT_FALSE(cached("ChunkSizeMB"));

    backend().answer<GP, 7>(YK_APPMGR_LQSDB_NET_FALLBACK, "later");
    EXPECT_EQ(gp.setAppPriority(3, 1, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    // Nine earlier writes plus this failed one make ten; the failure is returned and logged with
    // the back end's text.
    EXPECT_EQ(calls<7>().size(), 10u);
    EXPECT_TRUE(logged("-later] setting apptype properties"));
}

}  // namespace
