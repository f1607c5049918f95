// Global parameters over the reference back end, loaded through the real
// dynamic-loading road: write, read back, history as of a past time,
// removal, the application-type settings and the value cache fed by writes.
#include <unistd.h>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "BackendHome.h"

namespace {

// Each test gets a fresh fixture and so its own tb::TempHome, named "appmgr-global-param", for the
// back end to work in.
class GlobalParamBackendTest : public ::testing::Test {
protected:
    // Asserting the interface function is non-null stops a test before any read or write when the
    // back end library did not load.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-global-param"};
};

TEST_F(GlobalParamBackendTest, WriteReadRemove)
{
    YKGlobalParam gp;
    std::string v = "kept";
    // A name that is not stored answers YK_PROP_NOT_FOUND and leaves the output string as it was
    // ("kept").
    EXPECT_EQ(gp.get("AuditTrailRecordingLevel", v, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(v, "kept");
    int level = 0;
    // getPlain takes a fallback (2 here) and answers 0 with it when the name is not stored.
    EXPECT_EQ(gp.getPlain("AuditTrailRecordingLevel", level, 2, nullptr), 0);
    EXPECT_EQ(level, 2);

    ASSERT_EQ(gp.set("AuditTrailRecordingLevel", 3, nullptr), 0) << gp.getErrorString();
    // A fresh YKGlobalParam reads the value back, so the 3 comes from the store, not from gp
    // itself.
    EXPECT_EQ(YKGlobalParam().get("AuditTrailRecordingLevel", level, nullptr), 0);
    EXPECT_EQ(level, 3);
    std::string cached;
    bool flag = true;
    // The write fed the LRU cache, which now holds the text "3" and clears the flag.
    EXPECT_TRUE(GlobalParamCacheLRU::getInstance()->getFromLru("AuditTrailRecordingLevel", cached, flag));
    EXPECT_EQ(cached, "3");
    EXPECT_FALSE(flag);

    // Names with quotes and SQL in them are plain data.
    const std::string odd = "Name'; DROP TABLE property; --";
    ASSERT_EQ(gp.set(odd, std::string("v'1"), nullptr), 0) << gp.getErrorString();
    EXPECT_EQ(gp.get(odd, v, nullptr), 0);
    EXPECT_EQ(v, "v'1");

    // Removing the name also drops it from the cache, as the isInLru check below shows.
    EXPECT_EQ(gp.removeProperty("AuditTrailRecordingLevel", nullptr), 0) << gp.getErrorString();
    EXPECT_EQ(gp.get("AuditTrailRecordingLevel", v, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(GlobalParamCacheLRU::getInstance()->isInLru("AuditTrailRecordingLevel", false));
    // This form of removeProperty takes a property record that carries the odd name.
    ApplNativeProperty rec(odd, 1, std::string(), 0);
    EXPECT_EQ(gp.removeProperty(rec, nullptr), 0) << gp.getErrorString();
    EXPECT_EQ(gp.get(odd, v, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(gp.get(odd, v, nullptr), YK_PROP_NOT_FOUND);  // the database is still whole
}

TEST_F(GlobalParamBackendTest, ReadsAsOfAPastTime)
{
    YKGlobalParam gp;
    ASSERT_EQ(gp.set("JobStreamLimit", 10, nullptr), 0) << gp.getErrorString();
    ::sleep(2);
    const long between = static_cast<long>(::time(nullptr));
    ::sleep(1);
    ASSERT_EQ(gp.set("JobStreamLimit", 20, nullptr), 0) << gp.getErrorString();
    int value = 0;
    EXPECT_EQ(gp.get("JobStreamLimit", value, nullptr), 0);
    EXPECT_EQ(value, 20);
    YKGlobalParam past;
    // setRefTime makes `past` read the value as of `between`, so it answers 10 while the current
    // value is 20.
    past.setRefTime(between);
    EXPECT_EQ(past.get("JobStreamLimit", value, nullptr), 0);
    EXPECT_EQ(value, 10);
}

TEST_F(GlobalParamBackendTest, AppTypeSettings)
{
    YKGlobalParam gp;
    int chunk = 0;
    // With nothing stored for application type 33 the read answers YK_INVALID_GLOBAL_PROP and
    // leaves YK_DB_NODATA as the error code.
    EXPECT_EQ(gp.getChunkSizeMB(33, chunk, nullptr), YK_INVALID_GLOBAL_PROP);
    EXPECT_EQ(gp.getErrorCode(), YK_DB_NODATA);
    ASSERT_EQ(gp.setChunkSizeMB(33, 4096, nullptr), 0) << gp.getErrorString();
    ASSERT_EQ(gp.setisCWEjobValid(33, true, nullptr), 0) << gp.getErrorString();
    ASSERT_EQ(gp.setDirDelimiter(34, std::string("\\"), nullptr), 0) << gp.getErrorString();
    EXPECT_EQ(gp.getChunkSizeMB(33, chunk, nullptr), 0);
    EXPECT_EQ(chunk, 4096);
    bool cwe = false;
    EXPECT_EQ(gp.getisCWEjobValid(33, cwe, nullptr), 0);
    EXPECT_TRUE(cwe);
    std::string delim;
    EXPECT_EQ(gp.getDirDelimiter(34, delim, nullptr), 0);
    EXPECT_EQ(delim, "\\");
    // The delimiter was set for type 34 only, so type 33 has none although its other settings
    // exist.
    EXPECT_EQ(gp.getDirDelimiter(33, delim, nullptr), YK_INVALID_GLOBAL_PROP);
}

}  // namespace
