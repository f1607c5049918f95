/*
 * Checks OpTime, a seconds-of-day value that is either valid in 0..86399 or invalid (get returns
 * -1), and OpWindow, a start and end pair of OpTimes with a "start end" text form. The tests cover
 * setting a time by seconds or by fields, rounding to the nearest minute, the 12-hour text form,
 * and reading the local clock with an offset. They also cover how a window decides whether a time
 * is allowed, including windows that wrap past midnight, and how parsing text and assigning
 * windows keep or leave their outputs untouched on failure.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "AppMgr/OpWindow.h"

namespace {

TEST(OpTimeTest, SetBySecondsOfDay)
{
    struct Case {
        int s;
        int result;
    };
    // 0 and 86399 are the first and last valid seconds of a day; 86400 and -1 fall outside, so set
    // returns -1 and get() then reports -1.
    for (const Case& c : {Case{0, 0}, Case{86399, 0}, Case{86400, -1}, Case{-1, -1}}) {
        OpTime t;
        EXPECT_EQ(t.set(c.s), c.result) << c.s;
        EXPECT_EQ(t.isValid(), c.result == 0);
        EXPECT_EQ(t.get(), c.result == 0 ? c.s : -1);
    }
    // 86399 splits as 23*3600 + 59*60 + 59.
    OpTime t(86399);
    int h, m, s;
    ASSERT_EQ(t.get(h, m, s), 0);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);
}

TEST(OpTimeTest, SetByFieldsRefusesOutOfRange)
{
    OpTime t(1, 2, 3);
    // 1*3600 + 2*60 + 3 = 3723.
    EXPECT_EQ(t.get(), 3723);
    // A refused set also drops the earlier valid value, so isValid turns false.
    EXPECT_EQ(t.set(24, 0, 0), -1);
    EXPECT_FALSE(t.isValid());
    EXPECT_EQ(t.set(0, 60, 0), -1);
    EXPECT_EQ(t.set(0, 0, 60), -1);
    EXPECT_EQ(t.set(-1, 0, 0), -1);
    // Seeded with 9 so the test can show that a failing get leaves its out-parameters as they
    // were.
    int h = 9, m = 9, s = 9;
    EXPECT_EQ(t.get(h, m, s), -1);
    EXPECT_EQ(t.get(h, m), -1);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(t.set(23, 59, 59), 0);
    EXPECT_EQ(t.get(), 86399);
}

TEST(OpTimeTest, NearestMinute)
{
    struct Case {
        int h, m, s, eh, em;
    };
    // From 30 seconds up, the minute rounds up and carries into the hour: 10:59:30 gives 11:00,
    // and 23:59:45 wraps to 0:00 rather than 24:00; 10:20:29 stays at 20, while 10:20:30 goes to
    // 21.
    const Case cases[] = {{10, 59, 30, 11, 0}, {23, 59, 45, 0, 0}, {10, 20, 29, 10, 20}, {10, 20, 30, 10, 21}};
    for (const Case& c : cases) {
        OpTime t(c.h, c.m, c.s);
        int h = -1, m = -1;
        ASSERT_EQ(t.get(h, m), 0);
        EXPECT_EQ(h, c.eh);
        EXPECT_EQ(m, c.em);
    }
}

TEST(OpTimeTest, TwelveHourText)
{
    struct Case {
        int h, m, s;
        const char* text;
    };
    // Hour 0 prints as 12 a.m., hour 12 as 12 p.m., and hours 13 to 23 lose 12; seconds are cut
    // rather than rounded, so 11:59:59 stays 11:59.
    const Case cases[] = {{0, 0, 0, "12:00 a.m."},  {0, 5, 59, "12:05 a.m."}, {12, 0, 0, "12:00 p.m."},
                          {12, 30, 0, "12:30 p.m."}, {13, 5, 0, "01:05 p.m."}, {23, 59, 0, "11:59 p.m."},
                          {11, 59, 59, "11:59 a.m."}};
    for (const Case& c : cases) {
        OpTime t(c.h, c.m, c.s);
        EXPECT_STREQ(t.getAscii(), c.text);
    }
    // A default-built time is invalid yet still gives text, the same text as midnight.
    OpTime never;
    EXPECT_STREQ(never.getAscii(), "12:00 a.m.");
}

TEST(OpTimeTest, AssignmentTakesTheSecondsOfDay)
{
    OpTime a(3600);
    OpTime b(7200);
    b = a;
    EXPECT_EQ(b.get(), 3600);
    OpTime invalid;
    // Assigning an invalid time carries the invalid state over instead of keeping b's 3600.
    b = invalid;
    EXPECT_FALSE(b.isValid());
    int h, m, s;
    EXPECT_EQ(b.get(h, m, s), -1);
    b.set(5);
    EXPECT_EQ(b.get(), 5);
}

TEST(OpTimeTest, NowFollowsTheLocalClock)
{
    // With TZ fixed to UTC, local seconds-of-day equal epoch seconds mod 86400, so the expected
    // value can be computed here.
    setenv("TZ", "UTC0", 1);
    tzset();
    OpTime t;
    const time_t before = ::time(nullptr);
    const int s = t.now(3600);
    const time_t after = ::time(nullptr);
    ASSERT_TRUE(t.isValid());
    // now(offset) adds the offset in seconds before taking the second of the day; the clock may
    // tick between the two reads, so either bound is accepted.
    const int lo = static_cast<int>((before + 3600) % 86400);
    const int hi = static_cast<int>((after + 3600) % 86400);
    EXPECT_TRUE(s == lo || s == hi);
    // An offset of LONG_MAX is refused with -1 and leaves the time invalid.
    EXPECT_EQ(t.now(LONG_MAX), -1);
    EXPECT_FALSE(t.isValid());
}

TEST(OpWindowTest, DefaultWindowIsOpenAllDay)
{
    OpWindow w;
    EXPECT_TRUE(w.isValid());
    std::string text;
    ASSERT_EQ(w.get(text), 0);
    // Start and end both 0 allow every valid second of the day.
    EXPECT_EQ(text, "0 0");
    for (int s : {0, 1, 43200, 86399}) {
        OpTime t(s);
        EXPECT_TRUE(w.isAllowed(t)) << s;
    }
    OpTime invalid;
    // Even a window open all day refuses an invalid time.
    EXPECT_FALSE(w.isAllowed(invalid));
}

TEST(OpWindowTest, WindowsWithinADayAndPastMidnight)
{
    struct Case {
        int start, end;
        int at;
        bool allowed;
    };
    // Start is inclusive and end exclusive; when start is later than end, as in 79200 to 21600
    // (22:00 to 06:00), the window covers 79200..86399 and 0..21599.
    const Case cases[] = {
        {3600, 7200, 3600, true},   {3600, 7200, 7199, true},   {3600, 7200, 7200, false},
        {3600, 7200, 3599, false},  {79200, 21600, 79200, true}, {79200, 21600, 86399, true},
        {79200, 21600, 0, true},    {79200, 21600, 21599, true}, {79200, 21600, 21600, false},
        {79200, 21600, 43200, false},
    };
    for (const Case& c : cases) {
        OpTime start(c.start), end(c.end), at(c.at);
        OpWindow w(start, end);
        EXPECT_EQ(w.isAllowed(at), c.allowed) << c.start << "-" << c.end << " at " << c.at;
    }
    OpTime start(3600), end(7200);
    OpWindow w(start, end);
    std::string text;
    w.get(text);
    EXPECT_EQ(text, "3600 7200");
}

TEST(OpWindowTest, SetFromText)
{
    struct Case {
        const char* text;
        int result;
        int start, end;
    };
    // Leading spaces and anything after the second number are accepted, and an unreadable second
    // field after a good first one gives end 0; a missing or non-numeric first number, a negative
    // number or one of 86400 and up is refused.
    const Case cases[] = {
        {"3600 7200", 0, 3600, 7200},
        {"  3600   7200  ", 0, 3600, 7200},
        {"3600 7200 tail", 0, 3600, 7200},
        {"3600 word", 0, 3600, 0},
        {"3600", -1, 0, 0},
        {"", -1, 0, 0},
        {"   ", -1, 0, 0},
        {"abc 5", -1, 0, 0},
        {"-1 5", -1, 0, 0},
        {"5 -1", -1, 0, 0},
        {"0 86400", -1, 0, 0},
        {"86400 0", -1, 0, 0},
        {"99999999999 0", -1, 0, 0},
        {"0 86399", 0, 0, 86399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpWindow w;
        EXPECT_EQ(w.set(std::string(c.text)), c.result);
        EXPECT_EQ(w.isValid(), c.result == 0);
        std::string text = "untouched";
        if (c.result == 0) {
            ASSERT_EQ(w.get(text), 0);
            // get(text) returns the text exactly as set, spacing and tail included, while get(s,
            // e) returns the parsed times.
            EXPECT_EQ(text, c.text);
            OpTime s, e;
            ASSERT_EQ(w.get(s, e), 0);
            EXPECT_EQ(s.get(), c.start);
            EXPECT_EQ(e.get(), c.end);
        } else {
            // On failure both getters return -1 and leave their outputs as they were.
            EXPECT_EQ(w.get(text), -1);
            EXPECT_EQ(text, "untouched");
            OpTime s(5), e(6);
            EXPECT_EQ(w.get(s, e), -1);
            EXPECT_EQ(s.get(), 5);
        }
    }
}

TEST(OpWindowTest, AssignmentRebuildsTheText)
{
    OpWindow spaced(std::string("  3600   7200  x"));
    ASSERT_TRUE(spaced.isValid());
    OpWindow copy;
    copy = spaced;
    std::string text;
    ASSERT_EQ(copy.get(text), 0);
    // The source keeps its raw text, but assignment gives the target text built from the times, so
    // spacing and the tail are gone.
    EXPECT_EQ(text, "3600 7200");

    // Assigned to itself, a window also takes the text made from its times.
    OpWindow& alias = spaced;
    spaced = alias;
    ASSERT_TRUE(spaced.isValid());
    ASSERT_EQ(spaced.get(text), 0);
    EXPECT_EQ(text, "3600 7200");

    OpWindow invalid(std::string("bad"));
    ASSERT_FALSE(invalid.isValid());
    // Assigning an invalid window makes the target invalid as well.
    copy = invalid;
    EXPECT_FALSE(copy.isValid());
    // A later successful set makes it valid again.
    EXPECT_EQ(copy.set(), 0);
    EXPECT_TRUE(copy.isValid());
}

TEST(OpWindowTest, InvalidTimesMakeTheWindowInvalid)
{
    OpTime good(10), bad;
    OpWindow w;
    // One invalid time makes set refuse the whole pair and turns the window invalid; an invalid
    // window then allows no time at all.
    EXPECT_EQ(w.set(good, bad), -1);
    EXPECT_FALSE(w.isValid());
    OpTime t(10);
    EXPECT_FALSE(w.isAllowed(t));
}

TEST(OpWindowTest, Names)
{
    struct Case {
        const std::string& name;
        const char* stored;
    };
    // Each name constant must equal the short string stored for it.
    const Case cases[] = {
        {OP_BACKUP, "OpBackup"},
        {OP_BACKUP_FILESYSTEM, "OpBkpFS"},
        {OP_BACKUP_MSEXCHANGE_MB, "OpBkpMSExgMB"},
        {OP_BACKUP_MSEXCHANGE_DB, "OpBkpMSExgDB"},
        {OP_FULL_BACKUP, "OpFullBackup"},
        {OP_FULL_BACKUP_FILESYSTEM, "OpFullBkpFS"},
        {OP_FULL_BACKUP_MSEXCHANGE_MB, "OpFullBkpMSExgMB"},
        {OP_FULL_BACKUP_MSEXCHANGE_DB, "OpFullBkpMSExgDB"},
        {OP_RESTORE, "OpRestore"},
        {OP_RESTORE_FILESYSTEM, "OpRestoreFS"},
        {OP_RESTORE_MSEXCHANGE_MB, "OpRestoreMSExgMB"},
        {OP_RESTORE_MSEXCHANGE_DB, "OpRestoreMSExgDB"},
        {OP_SYNTHETIC_FULL, "OpSynthFull"},
        {OP_CRASH_RECOVERY, "OpDR"},
        {OP_AUX_COPY, "OpAuxCopy"},
        {OP_ARCH_PRUNING, "OpArchPrune"},
        {OP_SCHEDULED_EXPORT, "OpScheduledExport"},
        {OP_MEDIA_INVENTORY, "OpMediaInventory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, c.stored);
}

}  // namespace
