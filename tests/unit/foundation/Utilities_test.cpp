/*
 * Checks the free helpers from the utilities header: version-string parsing, agent-type id
 * classification, start-of-day timestamps, small string and name helpers, and the password
 * wrapper. Most tests walk a table of inputs and expected outputs, and each check prints the input
 * that failed. The password tests run in a fixture that points YK_HOME at a fresh temporary
 * directory before each test and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "AppMgr/utilities.h"

namespace {

// Read from the table: an SP prefix gives the service-pack number, and a trailing letter gives the
// minor as its place in the alphabet (a=1, b=2, x=24, z=26), winning over a dotted minor as in
// "SP12.34z". A dotted form without SP takes the two parts after the first dot. An SP number too
// large for int gives -1.
TEST(UtilitiesTest, ParseSPVersionInfo)
{
    struct Case {
        const char* version;
        int sp, minor;
    };
    const Case cases[] = {
        {"SP2", 2, 0},        {"SP3.1", 3, 1},      {"7.0", 0, 0},      {"7.1.2", 1, 2},
        {"SP2a", 2, 1},       {"SP2b", 2, 2},       {"SP2 HPK3", 2, 3}, {"SP1-x", 1, 0},
        {"SP1+x", 1, 0},      {"", 0, 0},           {"   ", 0, 0},      {"11", 0, 0},
        {"  SP4  ", 4, 0},    {"SP", 0, 0},         {"7.", 0, 0},       {"SPx", 0, 24},
        {"SP12.34z", 12, 26}, {"SP99999999999999999999", -1, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start at -7, so a case that leaves a value unwritten fails instead of
        // passing by chance, even where the expected value is 0.
        int sp = -7, minor = -7;
        ParseSPVersionInfo(c.version, sp, minor);
        EXPECT_EQ(sp, c.sp) << '"' << c.version << '"';
        EXPECT_EQ(minor, c.minor) << '"' << c.version << '"';
    }
}

// Spot checks of the three id classifiers; the next test walks every id.
TEST(UtilitiesTest, Classification)
{
    for (unsigned long id : {13, 17, 18, 19, 20, 21, 29, 36, 38, 40, 48, 63, 64, 66, 74, 75, 88})
        EXPECT_TRUE(IsUnixTypeFS(id)) << id;
    for (unsigned long id : {0, 1, 12, 14, 93, 89})
        EXPECT_FALSE(IsUnixTypeFS(id)) << id;

    struct Case {
        unsigned long id;
        int type;
    };
    const Case types[] = {{1, 1},  {93, 1}, {11, 2}, {33, 2}, {34, 2}, {42, 2}, {43, 2}, {91, 2},
                          {17, 3}, {21, 3}, {29, 3}, {74, 3}, {12, 4}, {86, 4}, {0, 0},  {94, 0},
                          {13, 0}, {40, 0}};
    for (const Case& c : types)
        EXPECT_EQ(GetSCPPlxType(c.id), c.type) << c.id;

    for (unsigned long id : {4, 16, 70})
        EXPECT_TRUE(IsBackupSetCaseSensitive(id)) << id;
    for (unsigned long id : {0, 5, 15, 71})
        EXPECT_FALSE(IsBackupSetCaseSensitive(id)) << id;
}

// Every agent-type id up to well past the largest one the rules name.
TEST(UtilitiesTest, ClassificationOfEveryId)
{
    const std::set<unsigned long> unixFs = {13, 17, 18, 19, 20, 21, 29, 36, 38, 40, 48, 63, 64, 66, 74, 75, 88};
    const std::map<unsigned long, int> scpTypes = {
        {1, 1},  {93, 1}, {11, 2}, {33, 2}, {34, 2}, {42, 2}, {43, 2}, {91, 2}, {17, 3}, {18, 3}, {19, 3},
        {20, 3}, {21, 3}, {29, 3}, {36, 3}, {38, 3}, {63, 3}, {74, 3}, {12, 4}, {86, 4}};
    const std::set<unsigned long> caseSensitive = {4, 16, 70};
    // 1200 is far past 93, the largest id in the sets, so any id the rules do not list must give
    // false or type 0.
    for (unsigned long id = 0; id <= 1200; ++id) {
        EXPECT_EQ(IsUnixTypeFS(id), unixFs.count(id) == 1) << id;
        const auto type = scpTypes.find(id);
        EXPECT_EQ(GetSCPPlxType(id), type == scpTypes.end() ? 0 : type->second) << id;
        EXPECT_EQ(IsBackupSetCaseSensitive(id), caseSensitive.count(id) == 1) << id;
    }
}

// A zone with both standard and daylight time is used, so each case checks that the result is
// midnight local time for the given day. Hours, minutes and fraction are dropped, and an
// out-of-range day in February rolls over into March.
TEST(UtilitiesTest, TimestampGivesTheStartOfTheLocalDay)
{
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    tagTIMESTAMP_STRUCT ts{2024, 3, 7, 15, 30, 0, 123};
    EXPECT_EQ(AppTimeStampTotime_t(&ts), 1709787600);  // 2024-03-07 00:00 EST
    tagTIMESTAMP_STRUCT summer{2024, 7, 15, 0, 0, 0, 0};
    EXPECT_EQ(AppTimeStampTotime_t(&summer), 1721016000);  // 2024-07-15 00:00 EDT
    tagTIMESTAMP_STRUCT overflowDay{2024, 2, 30, 0, 0, 0, 0};
    EXPECT_EQ(AppTimeStampTotime_t(&overflowDay), 1709269200);  // normalised to 1 March
    // TZ goes back to UTC so later tests in the same process do not inherit the Eastern rule.
    setenv("TZ", "UTC0", 1);
    tzset();
}

TEST(UtilitiesTest, SmallHelpers)
{
    char name[16];
    // The buffer is prefilled with 'x' so the checks see that the helper writes the nine-letter
    // name and its terminator and nothing further; index 10 still holds 'x'.
    std::memset(name, 'x', sizeof name);
    GetProcessNameAndID(name);
    EXPECT_STREQ(name, "VevOvuRud");
    EXPECT_EQ(name[10], 'x');

    EXPECT_EQ(_stricmp("DiskFull", "diskFULL"), 0);
    // The comparison ignores case when ordering too: "a" sorts before "B" although its byte value
    // is larger.
    EXPECT_LT(_stricmp("a", "B"), 0);
    EXPECT_GT(_stricmp("b", "A"), 0);
    EXPECT_EQ(ykcast::lld(-5L), -5LL);

    // Known major numbers map to names, and anything else, such as 7 or 24, gives the "unknown
    // version" text.
    EXPECT_STREQ(GetExchangeVersionStr(15), "Exchange 2013");
    EXPECT_STREQ(GetExchangeVersionStr(6), "Exchange 55");
    EXPECT_STREQ(GetExchangeVersionStr(19), "Exchange 2019");
    EXPECT_STREQ(GetExchangeVersionStr(7), "Exchange unknown version");
    EXPECT_STREQ(GetSharePointVersionStr(22), "SharePoint 2010");
    EXPECT_STREQ(GetSharePointVersionStr(24), "SharePoint unknown version");
}

class PasswordWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's with a unique suffix, so each test gets its own YK_HOME.
        // TearDown uses remove_all with an error_code so that cleanup cannot throw.
        char tmpl[] = "/tmp/pwdwrap-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        setenv("YK_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    std::string home_;
};

// The encrypted text must differ from the password, and a wrapper built from that text must
// decrypt back to the original.
TEST_F(PasswordWrapperTest, EncryptThenDecryptGivesThePasswordBack)
{
    PasswordWrapper plain("s3cret pass");
    const char* enc = plain.encrypt();
    ASSERT_NE(enc, nullptr);
    const std::string cipher(enc);
    EXPECT_NE(cipher, "s3cret pass");

    PasswordWrapper back(cipher);
    const char* dec = back.decrypt();
    ASSERT_NE(dec, nullptr);
    EXPECT_STREQ(dec, "s3cret pass");

    // strongEncrypt is the same operation; its text deciphers the same way.
    const char* strong = plain.strongEncrypt();
    ASSERT_NE(strong, nullptr);
    PasswordWrapper strongBack{std::string(strong)};
    // decrypt is called twice on the same wrapper; the second call must still give the password.
    ASSERT_NE(strongBack.decrypt(), nullptr);
    EXPECT_STREQ(strongBack.decrypt(), "s3cret pass");
}

TEST_F(PasswordWrapperTest, RefusalsGiveNull)
{
    // Text that is not a cipher decrypts to null. getEncPassword with 1 on a two-character
    // password must still give a result.
    PasswordWrapper foreign("not a cipher text");
    EXPECT_EQ(foreign.decrypt(), nullptr);
    PasswordWrapper w("pw");
    EXPECT_NE(w.getEncPassword(1), nullptr);
}

}  // namespace
