// Client time zones: the stored text "<first>:<second>:<name>", its parser
// and writer, and the accessors of "timezone", "Korvel timezone Id" and
// "timezone Id".
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"

namespace {

// Client id used both to seed the store and to build every ClientProperties in this file.
constexpr unsigned long kClient = 42;
// An opaque context pointer that is never dereferenced; tests only check that it reaches the
// back-end calls unchanged.
void* const kCtx = reinterpret_cast<void*>(0x7e11);
// The warning the parser logs when it falls back to the default record; tests count how often it
// appears rather than where.
const char* const kBadTimeZone = "Bad TimeZone found. Will use default values instead.";

class TimeZoneTest : public tb::ClientBackendTest {
protected:
    // Counts every occurrence of the warning in the whole log so far; a test takes the count
    // before and after a step to get the lines that step added.
    size_t badTimeZoneLines()
    {
        const std::string log = logText();
        size_t n = 0;
        for (size_t at = log.find(kBadTimeZone); at != std::string::npos; at = log.find(kBadTimeZone, at + 1)) ++n;
        return n;
    }
    // Builds a record with chosen non-default values, so a test can tell whether a call overwrote
    // each field or left it alone.
    static TimeZoneData record(unsigned long first, long second, const std::string& name)
    {
        TimeZoneData tz;
        tz.first = first;
        tz.second = second;
        tz.setName(name);
        return tz;
    }
    static void expectRecord(const TimeZoneData& tz, unsigned long first, long second, const std::string& name)
    {
        EXPECT_EQ(tz.first, first);
        EXPECT_EQ(tz.second, second);
        EXPECT_EQ(tz.getName(), name);
    }
};

TEST_F(TimeZoneTest, ParserSplitsAtTheFirstTwoSeparatorsOnly)
{
    // With two separators, each number is read from the start of its field: leading spaces are
    // skipped, trailing junk is ignored, "-1" wraps to ULONG_MAX, and a field without a number
    // gives 0 or 1500. Everything after the second separator, extra colons included, is the name.
    // With fewer than two separators the whole record becomes 0, 1500, "" and exactly one warning
    // is logged.
    struct Case {
        const char* text;
        unsigned long first;
        long second;
        const char* name;
        size_t logLines;
    } cases[] = {
        {"60:-300:Pacific", 60, -300, "Pacific", 0},
        {"1:2:(UTC+05:30) Chennai", 1, 2, "(UTC+05:30) Chennai", 0},
        {"0:1500:", 0, 1500, "", 0},
        {"abc", 0, 1500, "", 1},
        {"5:abc", 0, 1500, "", 1},
        {"", 0, 1500, "", 1},
        {":", 0, 1500, "", 1},
        {"::", 0, 1500, "", 0},
        {"x:y:z", 0, 1500, "z", 0},
        {" 7:8x:n", 7, 8, "n", 0},
        {"-1:0:n", ULONG_MAX, 0, "n", 0},
        {"9:-9223372036854775808:a:b:", 9, LONG_MIN, "a:b:", 0},
    };
    ClientProperties cp(kClient);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        const size_t before = badTimeZoneLines();
        // The stale record is reset before every parse, so each case must write all three fields
        // itself, even on fallback.
        TimeZoneData tz = record(77, 77, "stale");
        cp.extractTimeZone(c.text, tz);
        expectRecord(tz, c.first, c.second, c.name);
        EXPECT_EQ(badTimeZoneLines() - before, c.logLines);
    }
    // The warning must also name the parsing method, so the log shows where the fallback came
    // from.
    EXPECT_NE(logText().find("ClientProperties::extractTimeZone"), std::string::npos);
}

TEST_F(TimeZoneTest, EncodedRecordsParseBackUnchanged)
{
    ClientProperties cp(kClient);
    // The list covers the default record, a name that holds colons, and the extreme values of both
    // numbers, so parsing must split only at the first two separators.
    const TimeZoneData records[] = {TimeZoneData(), record(60, -300, "Pacific"),
                                    record(1, 2, "(UTC+05:30) Chennai:Kolkata:"),
                                    record(ULONG_MAX, LONG_MIN, ":"), record(0, LONG_MAX, "")};
    for (const TimeZoneData& tz : records) {
        SCOPED_TRACE(tz.getName());
        // The text starts non-empty, so the encoder must replace it rather than append to it.
        std::string text = "old";
        cp.encodeTimeZone(tz, text);
        TimeZoneData back = record(5, 5, "x");
        cp.extractTimeZone(text, back);
        expectRecord(back, tz.first, tz.second, tz.getName());
    }
    std::string text;
    cp.encodeTimeZone(TimeZoneData(), text);
    // The default record encodes to a text that parses back to itself with no warning. The
    // "0:1500:" case in the table above shows this.
    EXPECT_EQ(text, "0:1500:");
    cp.encodeTimeZone(record(60, -300, "Pacific"), text);
    EXPECT_EQ(text, "60:-300:Pacific");
    // Encoding logs nothing, and neither does parsing a well-formed text.
    EXPECT_EQ(badTimeZoneLines(), 0u);
}

TEST_F(TimeZoneTest, LongStoredNamesAreCutToTheRecord)
{
    // The 1000-character name is far longer than the record can hold.
    store.put(kClient, "timezone", 1, "1:2:" + std::string(1000, 'n'));
    ClientProperties cp(kClient);
    TimeZoneData tz;
    EXPECT_EQ(cp.getTimeZone(tz, kCtx), 0);
    // The split form keeps only the first NAME_CAPACITY - 1 characters of the name.
    EXPECT_EQ(tz.getName(), std::string(TimeZoneData::NAME_CAPACITY - 1, 'n'));
    EXPECT_EQ(cp.getTimeZone(tz, true, kCtx), 0);
    // The whole-text form takes the full stored text as the name, so it is cut to the same length.
    EXPECT_EQ(tz.getName().size(), TimeZoneData::NAME_CAPACITY - 1);
}

TEST_F(TimeZoneTest, ReadsTheStoredTimeZone)
{
    // The property is stored as "TimeZone", yet the accessor finds it, so name lookup ignores
    // case.
    store.put(kClient, "TimeZone", 1, "60:-300:Pacific");
    ClientProperties cp(kClient);
    TimeZoneData tz;
    EXPECT_EQ(cp.getTimeZone(tz, kCtx), 0);
    expectRecord(tz, 60, -300, "Pacific");

    // The whole-text form takes the text as the name and keeps the numbers.
    tz = record(3, 4, "x");
    EXPECT_EQ(cp.getTimeZone(tz, true, kCtx), 0);
    expectRecord(tz, 3, 4, "60:-300:Pacific");
    // Both reads are served by one load: the first read fetches the client's properties, and the
    // second reuses them.
    EXPECT_EQ(loads(), 1);
    // The context given to getTimeZone is the one passed to the slot-6 back-end call.
    EXPECT_EQ(clientCalls<6>()[0].ctx, kCtx);
}

TEST_F(TimeZoneTest, EmptyStoredTextGivesTheDefaultWithOneLogLine)
{
    // The property exists but is empty, so the read returns 0 and the parser's fallback supplies
    // the default and its one warning.
    store.put(kClient, "timezone", 1, "");
    ClientProperties cp(kClient);
    TimeZoneData tz = record(3, 4, "x");
    EXPECT_EQ(cp.getTimeZone(tz, kCtx), 0);
    expectRecord(tz, 0, 1500, "");
    EXPECT_EQ(badTimeZoneLines(), 1u);
}

TEST_F(TimeZoneTest, AbsentPropertiesGiveDefaultsAndNotFound)
{
    ClientProperties cp(kClient);
    for (bool whole : {false, true}) {
        TimeZoneData tz = record(3, 4, "x");
        // An absent property still fills the default record, but returns YK_PROP_NOT_FOUND and
        // keeps it as the object's error code.
        EXPECT_EQ(cp.getTimeZone(tz, whole, kCtx), YK_PROP_NOT_FOUND);
        EXPECT_EQ(cp.getErrorCode(), YK_PROP_NOT_FOUND);
        expectRecord(tz, 0, 1500, "");
    }
    unsigned int id = 9;
    // Both id accessors zero their output when the property is absent.
    EXPECT_EQ(cp.getTimeZoneId(id, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(id, 0u);
    id = 9;
    EXPECT_EQ(cp.getClientTimeZoneId(id, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(cp.getErrorCode(), YK_PROP_NOT_FOUND);
    // No text was parsed, so no fallback warning is logged.
    EXPECT_EQ(badTimeZoneLines(), 0u);
}

TEST_F(TimeZoneTest, FailedLoadLeavesRecordAndIdsAsTheyWere)
{
    store.put(kClient, "timezone", 1, "60:-300:Pacific");
    ClientProperties cp(kClient);
    store.fail(6, 0x7011, "offline");
    TimeZoneData tz = record(3, 4, "x");
    // A failed load returns the back end's status and leaves the caller's record untouched.
    EXPECT_EQ(cp.getTimeZone(tz, kCtx), 0x7011);
    expectRecord(tz, 3, 4, "x");
    // The earlier load failed, so the id read loads again and needs its own armed failure.
    store.fail(6, 0x7011, "offline");
    unsigned int id = 9;
    EXPECT_EQ(cp.getTimeZoneId(id, kCtx), 0x7011);
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(cp.getErrorString(), "offline");
}

TEST_F(TimeZoneTest, WritesStoreTheTextsAndTheIdsUnderTheirOwnNames)
{
    ClientProperties cp(kClient);
    // The writes are checked below for their stored text and for the type code each accessor
    // chooses.
    EXPECT_EQ(cp.setTimeZone(record(60, -300, "(UTC+05:30) Chennai"), kCtx), 0);
    // This id is above INT_MAX, so it must be stored and read back as an unsigned value.
    EXPECT_EQ(cp.setTimeZoneId(4000000000u, kCtx), 0);
    EXPECT_EQ(cp.setClientTimeZoneId(0, kCtx), 0);

    struct Case {
        const char* name;
        unsigned long type;
        const char* value;
    } cases[] = {{"timezone", 1, "60:-300:(UTC+05:30) Chennai"},
                 {"Korvel timezone Id", 8, "4000000000"},
                 {"timezone Id", 8, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tb::StoredProperty* p = store.find(kClient, c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->value, c.value);
    }
    auto writes = clientCalls<7>();
    // Each setter makes exactly one slot-7 write call.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].ctx, kCtx);

    // A second object reads through its own load, so the values checked come from the store and
    // not from the writer's cache.
    ClientProperties reader(kClient);
    TimeZoneData tz;
    EXPECT_EQ(reader.getTimeZone(tz, kCtx), 0);
    expectRecord(tz, 60, -300, "(UTC+05:30) Chennai");
    unsigned int id = 7;
    EXPECT_EQ(reader.getTimeZoneId(id, kCtx), 0);
    EXPECT_EQ(id, 4000000000u);
    EXPECT_EQ(reader.getClientTimeZoneId(id, kCtx), 0);
    EXPECT_EQ(id, 0u);
    // Successful reads leave the error code at 0.
    EXPECT_EQ(reader.getErrorCode(), 0);
}

TEST_F(TimeZoneTest, FailedWriteIsStoredAndReturned)
{
    ClientProperties cp(kClient);
    store.fail(7, 0x7012, "refused");
    // A refused write returns the back end's status and keeps both its code and its message on the
    // object.
    EXPECT_EQ(cp.setTimeZone(TimeZoneData(), kCtx), 0x7012);
    EXPECT_EQ(cp.getErrorCode(), 0x7012);
    EXPECT_EQ(cp.getErrorString(), "refused");
    // Nothing reaches the store when the write fails.
    EXPECT_EQ(store.find(kClient, "timezone"), nullptr);
}

}  // namespace
