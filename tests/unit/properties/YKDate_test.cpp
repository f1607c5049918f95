/*
 * Tests YKDate, a time value paired with calendar fields read in the process's local time zone,
 * and its tagged forms BackupRefTime and ChangeRefTime. Comparisons look only at the time value.
 * getComponent reads the fields, with a zero-based month. setComponent changes one field and
 * renormalises through the zone, so day 31 of April becomes 1 May and a month change across
 * daylight saving keeps the clock hour. A setComponent whose result cannot be represented fails
 * and leaves the object as it was. The fixture pins the zone to UTC around every test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "AppMgr/YKDate.h"

namespace {

// Dates follow the process's time zone; each test names its own.
class YKDateTest : public ::testing::Test {
protected:
    static void useZone(const char* tz)
    {
        // tzset makes the C library reread TZ, so the next conversion YKDate does uses the zone
        // just named.
        setenv("TZ", tz, 1);
        tzset();
    }
    // Starting and ending in UTC makes the expected values below hold, and a zone set by one test
    // never reaches the next.
    void SetUp() override { useZone("UTC0"); }
    void TearDown() override { useZone("UTC0"); }
};

constexpr long k20240307_090503 = 1709802303;  // UTC
// From noon on 15 June 2024, one year on is exactly 365 days, since the next 29 February is in
// 2028.
constexpr long k20240615_120000 = 1718452800;
constexpr long k20240410_100520 = 1712743520;

// b equals a despite its tag 3, c is one second later and so greater, and a negative time sorts
// before both.
TEST_F(YKDateTest, ComparisonsLookAtTheTimeValueOnly)
{
    YKDate a(k20240307_090503);
    BackupRefTime b(3, YKDate(k20240307_090503));
    ChangeRefTime c(4, YKDate(k20240307_090503 + 1));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(c > b);
    EXPECT_TRUE(c != a);
    EXPECT_FALSE(c < a);
    YKDate neg(-10L);
    EXPECT_TRUE(neg < a);
}

TEST_F(YKDateTest, ComponentsAndText)
{
    YKDate d(k20240307_090503);
    EXPECT_EQ(d.getComponent(YKDATE_YEAR), 2024);
    // March reads 2 here, but toString prints it as 3.
    EXPECT_EQ(d.getComponent(YKDATE_MONTH), 2);
    EXPECT_EQ(d.getComponent(YKDATE_DAY), 7);
    EXPECT_EQ(d.getComponent(YKDATE_HOUR), 9);
    EXPECT_EQ(d.getComponent(YKDATE_MINUTE), 5);
    EXPECT_EQ(d.getComponent(YKDATE_SECOND), 3);
    // After the prefix, month+1, day, hour, minute and second are each right-aligned in two places
    // and the year is printed in full.
    EXPECT_EQ(d.toString(), "Date:  3/ 7/2024  9: 5: 3");
    for (int c : {0, 1, 4, 9, -1})
        EXPECT_EQ(d.getComponent(static_cast<DateComponent>(c)), -1) << c;

    YKDate january(1704067200L);  // 1 January 2024, midnight
    EXPECT_EQ(january.getComponent(YKDATE_MONTH), 0);
    EXPECT_EQ(january.toString(), "Date:  1/ 1/2024  0: 0: 0");
    YKDate late(1735689599L);  // 31 December 2024, 23:59:59
    EXPECT_EQ(late.toString(), "Date: 12/31/2024 23:59:59");
}

TEST_F(YKDateTest, SetComponentChangesOneFieldAndNormalises)
{
    struct Case {
        long start;
        DateComponent c;
        int v;
        long expected;
    };
    // Traced from 10:05:20 on 10 April: minute 30 is 25 minutes on, day 31 overflows April to 1
    // May (21 days), month 12 rolls to January 2025, hour -1 is 23:00 the day before (11 hours
    // back), and second 60 is 10:06:00 (40 seconds on).
    const Case cases[] = {
        {k20240410_100520, YKDATE_MINUTE, 30, k20240410_100520 + 25 * 60},
        {k20240615_120000, YKDATE_YEAR, 2025, k20240615_120000 + 365L * 86400},
        {k20240410_100520, YKDATE_DAY, 31, k20240410_100520 + 21L * 86400},  // 1 May
        {k20240410_100520, YKDATE_MONTH, 12, 1736503520},                      // 10 Jan 2025
        {1709208000, YKDATE_YEAR, 2025, 1740830400},                           // 29 Feb 2024 -> 1 Mar 2025
        {k20240410_100520, YKDATE_HOUR, -1, k20240410_100520 - 11L * 3600},   // counts back
        {k20240410_100520, YKDATE_SECOND, 60, k20240410_100520 + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        YKDate d(c.start);
        EXPECT_EQ(d.setComponent(c.c, c.v), 0);
        EXPECT_EQ(d.toUnixTime(), c.expected);
        // A date rebuilt from the stored time must give the same text, so the fields setComponent
        // leaves agree with its time value.
        YKDate fresh(d.toUnixTime());
        EXPECT_EQ(d.toString(), fresh.toString());
    }
}

TEST_F(YKDateTest, SetComponentOfNoComponent)
{
    YKDate d(k20240410_100520);
    for (int c : {0, 9, -1, 100}) {
        EXPECT_EQ(d.setComponent(static_cast<DateComponent>(c), 5), -1) << c;
        EXPECT_EQ(d.toUnixTime(), k20240410_100520);
    }
    // Codes 1 and 4 return 0 yet move nothing.
    for (int c : {1, 4}) {
        EXPECT_EQ(d.setComponent(static_cast<DateComponent>(c), 5), 0) << c;
        EXPECT_EQ(d.toUnixTime(), k20240410_100520);
    }
}

TEST_F(YKDateTest, ChangingTheMonthAcrossDaylightSavingKeepsTheClockTime)
{
    // EST is five hours behind UTC, and EDT runs from the second Sunday of March to the first
    // Sunday of November.
    useZone("EST5EDT,M3.2.0,M11.1.0");
    YKDate d(1705338000L);  // 15 January 2024 12:00 EST
    ASSERT_EQ(d.getComponent(YKDATE_HOUR), 12);
    ASSERT_EQ(d.setComponent(YKDATE_MONTH, 6), 0);
    EXPECT_EQ(d.getComponent(YKDATE_MONTH), 6);
    EXPECT_EQ(d.getComponent(YKDATE_HOUR), 12);
    // 12:00 EDT is 16:00 UTC, against 17:00 UTC for the January start, so the clock hour stays 12
    // while the offset changes.
    EXPECT_EQ(d.toUnixTime(), 1721059200L);  // 15 July 2024 12:00 EDT
    ASSERT_EQ(d.setComponent(YKDATE_MONTH, 0), 0);
    EXPECT_EQ(d.getComponent(YKDATE_HOUR), 12);
    EXPECT_EQ(d.toUnixTime(), 1705338000L);
}

TEST_F(YKDateTest, UnrepresentableFieldsFailAndChangeNothing)
{
    YKDate d(k20240410_100520);
    const std::string before = d.toString();
    EXPECT_NE(d.setComponent(YKDATE_YEAR, INT_MIN), 0);
    EXPECT_EQ(d.toUnixTime(), k20240410_100520);
    EXPECT_EQ(d.toString(), before);

    // The largest year fits; twelve more months past it do not.
    ASSERT_EQ(d.setComponent(YKDATE_YEAR, INT_MAX), 0);
    const long far = d.toUnixTime();
    const std::string farText = d.toString();
    EXPECT_NE(d.setComponent(YKDATE_MONTH, INT_MAX), 0);
    EXPECT_EQ(d.toUnixTime(), far);
    EXPECT_EQ(d.toString(), farText);
}

TEST_F(YKDateTest, RejectedTimeValueLeavesZeroedFields)
{
    // A time value that cannot be converted is kept as given, but every field reads as zero.
    YKDate d(LONG_MAX);
    EXPECT_EQ(d.toUnixTime(), LONG_MAX);
    EXPECT_EQ(d.getComponent(YKDATE_YEAR), 0);
    d.setTime(k20240307_090503);
    EXPECT_EQ(d.getComponent(YKDATE_YEAR), 2024);
    d.setTime(LONG_MIN);  // keeps the last good fields
    EXPECT_EQ(d.getComponent(YKDATE_YEAR), 2024);
}

TEST_F(YKDateTest, CopiesAndTaggedTimes)
{
    YKDate d(k20240307_090503);
    YKDate copy(d);
    EXPECT_TRUE(copy == d);
    EXPECT_EQ(copy.toString(), d.toString());
    YKDate assigned(0L);
    assigned = d;
    EXPECT_EQ(assigned.toString(), d.toString());
    YKDate& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.toUnixTime(), k20240307_090503);

    BackupRefTime b(7, d);
    BackupRefTime bc(b);
    EXPECT_EQ(bc.getBackupType(), 7);
    EXPECT_TRUE(bc == d);
    b = YKDate(100L);  // the base assignment changes the date part only
    EXPECT_EQ(b.getBackupType(), 7);
    EXPECT_EQ(b.toUnixTime(), 100);
    BackupRefTime other(2, YKDate(5L));
    b = other;
    EXPECT_EQ(b.getBackupType(), 2);
    EXPECT_EQ(b.toUnixTime(), 5);
    b.setBackupType(9);
    EXPECT_EQ(b.getBackupType(), 9);

    ChangeRefTime c(3, d);
    ChangeRefTime cc(c);
    EXPECT_EQ(cc.getChangeType(), 3);
    c = ChangeRefTime(8, YKDate(1L));
    EXPECT_EQ(c.getChangeType(), 8);
    EXPECT_EQ(c.toUnixTime(), 1);

    // A BackupRefTime built from a tag alone takes the current time, so it lies between two reads
    // of the clock.
    const long before = ::time(nullptr);
    BackupRefTime now(1);
    EXPECT_GE(now.toUnixTime(), before);
    EXPECT_LE(now.toUnixTime(), ::time(nullptr));
}

}  // namespace
