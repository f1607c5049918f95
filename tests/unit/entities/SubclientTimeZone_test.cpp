// Subclient time zone: the stored text "<DS flags>:<offset>:<name>" read and
// written through "timezone", the unparsed form, the id, and the bounded copy
// of long names.
#include <gtest/gtest.h>

#include <string>

#include "AppMgr/Korvel.h"
#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

// The one subclient SetUp adds, and the record every test here reads and writes except the table
// test, which uses fresh ids from 101 up.
constexpr unsigned long kId = 7;
// Each stored text that cannot be split into flags, offset and name is expected to add exactly one
// occurrence of this text to the log.
const char* const kBadTimeZone = "Bad TimeZone found. Will use default values instead.";

class SubclientTimeZoneTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "tz", "GUID-7", 0x1, 0, 0, 2});
    }
    // The log keeps growing across a test, so callers take a count before an action and compare it
    // with a count afterwards.
    size_t badLines()
    {
        const std::string log = logText();
        size_t n = 0;
        // Restarting the search one character past each hit counts every occurrence in the whole
        // log text.
        for (size_t at = log.find(kBadTimeZone); at != std::string::npos; at = log.find(kBadTimeZone, at + 1)) ++n;
        return n;
    }
    // Tests pre-fill a record through this helper (for example 9, 9, "old") so the expectations
    // can show which fields a read overwrites and which it keeps.
    static TimeZoneData record(unsigned long first, long second, const std::string& name)
    {
        TimeZoneData tz;
        tz.first = first;
        tz.second = second;
        tz.setName(name);
        return tz;
    }
};

TEST_F(SubclientTimeZoneTest, StoredTextsReadAsTheirRecords)
{
    // Each row holds the stored text, the expected flags, offset and name, and the number of new
    // "Bad TimeZone" lines. "2:60:Europe:Paris" splits only at the first two colons, so the name
    // keeps its colon. "::Eastern" has empty numbers and reads back as the defaults 0 and 1500.
    // "Eastern" and "5:Eastern" have fewer than two colons, so they give 0, 1500 and "" and log
    // once. "12abc:7:x" reads only the leading digits 12. " 3: -4:y" skips the spaces before each
    // number.
    struct Case {
        const char* text;
        unsigned long first;
        long second;
        const char* name;
        size_t logLines;
    } cases[] = {
        {"1:-300:Eastern", 1, -300, "Eastern", 0},  {"0:1500:", 0, 1500, "", 0},
        {"2:60:Europe:Paris", 2, 60, "Europe:Paris", 0}, {"::Eastern", 0, 1500, "Eastern", 0},
        {"Eastern", 0, 1500, "", 1},                {"5:Eastern", 0, 1500, "", 1},
        {"12abc:7:x", 12, 7, "x", 0},               {" 3: -4:y", 3, -4, "y", 0},
    };
    // Each case gets its own id, so each fresh Subclient reads only the text this case stored.
    unsigned long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.put(++id, "timezone", 1, c.text);
        const size_t before = badLines();
        Subclient sc(id);
        // The record starts at 9, 9, "old", so every expectation below shows an overwrite. The bad
        // texts overwrite as well, with the defaults.
        TimeZoneData tz = record(9, 9, "old");
        ASSERT_EQ(sc.getTimeZone(tz, nullptr), 0);
        EXPECT_EQ(tz.first, c.first);
        EXPECT_EQ(tz.second, c.second);
        EXPECT_EQ(tz.getName(), c.name);
        EXPECT_EQ(badLines() - before, c.logLines);
    }
    // The bad-text log lines carry extractTimeZone as the function they come from.
    EXPECT_NE(logText().find("Subclient::extractTimeZone"), std::string::npos);
}

TEST_F(SubclientTimeZoneTest, WrittenRecordsReadBack)
{
    Subclient sc(kId);
    ASSERT_EQ(sc.setTimeZone(record(1, -300, "Eastern"), nullptr), 0);
    // A write stores "flags:offset:name" as a type 1 property, and the write asks the store to
    // keep the point in time.
    EXPECT_EQ(store.find(kId, "timezone")->value, "1:-300:Eastern");
    EXPECT_EQ(store.find(kId, "timezone")->type, 1u);
    EXPECT_TRUE(store.history().back().preservePIT);
    // A default-built record writes "0:1500:", that is flags 0, offset 1500 and an empty name.
    ASSERT_EQ(sc.setTimeZone(TimeZoneData(), nullptr), 0);
    EXPECT_EQ(store.find(kId, "timezone")->value, "0:1500:");
    std::string text;
    // These are the largest unsigned long and the smallest long, so the round trip shows that
    // neither number is clipped or wrapped. The name "a:b" keeps its colon on the way back.
    Subclient::encodeTimeZone(record(18446744073709551615UL, -9223372036854775807L - 1, "a:b"), text);
    EXPECT_EQ(text, "18446744073709551615:-9223372036854775808:a:b");
    TimeZoneData back;
    sc.extractTimeZone(text, back);
    EXPECT_EQ(back.first, 18446744073709551615UL);
    EXPECT_EQ(back.second, -9223372036854775807L - 1);
    EXPECT_EQ(back.getName(), "a:b");
    // Encoding and extracting a well-formed text leave the object's status at 0.
    EXPECT_EQ(sc.getStatus(), 0);
}

TEST_F(SubclientTimeZoneTest, AbsentGivesTheDefaultsWithNotFound)
{
    Subclient sc(kId);
    // Both the plain read and the whole-text read of an absent property answer YK_PROP_NOT_FOUND,
    // record it as the status, and still reset the record to 0, 1500 and "".
    for (bool whole : {false, true}) {
        TimeZoneData tz = record(9, 9, "old");
        EXPECT_EQ(sc.getTimeZone(tz, whole, nullptr), YK_PROP_NOT_FOUND);
        EXPECT_EQ(sc.getStatus(), YK_PROP_NOT_FOUND);
        EXPECT_EQ(tz.first, 0u);
        EXPECT_EQ(tz.second, 1500);
        EXPECT_EQ(tz.getName(), "");
    }
    unsigned int id = 5;
    // On not found the id is set to 0 rather than left at its preset 5.
    EXPECT_EQ(sc.getSubclientTimeZoneId(id, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(id, 0u);
    // 4000000000 is above the largest int, so reading it back from a fresh object shows it is kept
    // as unsigned. It is stored as decimal text of type 8 under "timezone Id".
    ASSERT_EQ(sc.setSubclientTimeZoneId(4000000000U, nullptr), 0);
    EXPECT_EQ(store.find(kId, "timezone Id")->value, "4000000000");
    EXPECT_EQ(store.find(kId, "timezone Id")->type, 8u);
    ASSERT_EQ(Subclient(kId).getSubclientTimeZoneId(id, nullptr), 0);
    EXPECT_EQ(id, 4000000000U);
}

TEST_F(SubclientTimeZoneTest, WholeTextGoesIntoTheNameAndKeepsTheNumbers)
{
    store.put(kId, "timezone", 1, "1:-300:Eastern");
    TimeZoneData tz = record(9, 8, "old");
    // The whole-text read copies the entire stored text into the name and leaves the numbers at
    // their preset 9 and 8.
    ASSERT_EQ(Subclient(kId).getTimeZone(tz, true, nullptr), 0);
    EXPECT_EQ(tz.first, 9u);
    EXPECT_EQ(tz.second, 8);
    EXPECT_EQ(tz.getName(), "1:-300:Eastern");
}

// A name or whole text longer than the record holds is cut inside the
// record, never written past it.
TEST_F(SubclientTimeZoneTest, LongTextsAreCutToTheNameCapacity)
{
    // Three times the capacity makes both the name part and the whole text overflow. Each read
    // keeps NAME_CAPACITY - 1 characters and puts the terminating zero in the last slot.
    const std::string longName(3 * TimeZoneData::NAME_CAPACITY, 'n');
    store.put(kId, "timezone", 1, "1:2:" + longName);
    for (bool whole : {false, true}) {
        TimeZoneData tz;
        ASSERT_EQ(Subclient(kId).getTimeZone(tz, whole, nullptr), 0);
        EXPECT_EQ(tz.getName().size(), TimeZoneData::NAME_CAPACITY - 1);
        EXPECT_EQ(tz.name[TimeZoneData::NAME_CAPACITY - 1], '\0');
    }
}

TEST_F(SubclientTimeZoneTest, FailedReadKeepsTheRecord)
{
    Subclient sc(kId);
    // This queues a failure for the store call that getTimeZone's read reaches. Unlike not found,
    // the failure leaves the caller's record as it was.
    store.fail(5, 0x5151, "load failed");
    TimeZoneData tz = record(9, 8, "old");
    EXPECT_EQ(sc.getTimeZone(tz, nullptr), 0x5151);
    EXPECT_EQ(sc.getErrorString(), "load failed");
    EXPECT_EQ(tz.getName(), "old");
    EXPECT_EQ(tz.second, 8);
}

// The Korvel conversion is the same text, without a log line, answering 0.
TEST_F(SubclientTimeZoneTest, KorvelConversionLogsNothing)
{
    YKKorvel korvel(1);
    const size_t before = badLines();
    TimeZoneData tz;
    // "5:Eastern" has one colon, yet the answer is 0 and the offset falls back to 1500. The
    // Subclient form of the same text adds a log line, and this one does not.
    EXPECT_EQ(korvel.extractTimeZone("5:Eastern", tz), 0);
    EXPECT_EQ(tz.second, 1500);
    // The same record is reused, and the name keeps its inner colon as in the Subclient table.
    EXPECT_EQ(korvel.extractTimeZone("2:60:Europe:Paris", tz), 0);
    EXPECT_EQ(tz.getName(), "Europe:Paris");
    EXPECT_EQ(badLines(), before);
}

}  // namespace
