// The Korvel's record: lookup, writes, the time-zone text and the flags word.
#include <gtest/gtest.h>

#include <climits>

#include "AppMgr/Korvel.h"
#include "ScriptableBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0xc0);

// TearDown fails the test if any interface object fetched during it is still live, then runs the
// base teardown.
class KorvelTest : public tb::BackendTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    // Recorded calls to one KorvelInterface slot; the tests use 2 for lookup, 3 for the create
    // made by an update of a never-looked-up object, 4 for a modify and 5 for remove.
    template <int Slot>
    std::vector<tb::Call> calls() { return backend().calls<KorvelInterface, Slot>(); }

    // The record the back end fills on a lookup.
    void serveRecord(unsigned long id, const std::string& name, const std::string& tz, int flags)
    {
        // Fills only id, name, time-zone text and flags, leaving the other outs as the caller
        // passed them; it captures by value, so the lambda outlives this call.
        backend().on<KorvelInterface, 2>([=](unsigned long& korvelId, unsigned long&, unsigned long&, unsigned long&,
                                             std::string& n, std::string&, std::string&, std::string&,
                                             std::string& tzText, int& f, std::string&, std::string&, void*) {
            korvelId = id;
            n = name;
            tzText = tz;
            f = flags;
        });
    }
};

TEST_F(KorvelTest, GettersLookUpOnceWhenTheFieldIsEmpty)
{
    // Only the first two colons split the text, so the name keeps "Pacific: US" with its own
    // colon.
    serveRecord(7, "Main", "1:-300:Pacific: US", 6);
    YKKorvel korvel(7UL);
    unsigned long id = 0;
    // The id came from the constructor, so no lookup (slot 2) is made.
    EXPECT_EQ(korvel.getKorvelId(id, kCtx), 0);
    EXPECT_EQ(id, 7UL);
    EXPECT_TRUE(calls<2>().empty());
    std::string name;
    EXPECT_EQ(korvel.getKorvelName(name, kCtx), 0);
    EXPECT_EQ(name, "Main");
    // The second read is served from the field the first lookup filled: still one call.
    EXPECT_EQ(korvel.getKorvelName(name, kCtx), 0);
    EXPECT_EQ(calls<2>().size(), 1u);
    TimeZoneData tz;
    EXPECT_EQ(korvel.getTimeZone(tz, kCtx), 0);
    EXPECT_EQ(tz.first, 1UL);
    EXPECT_EQ(tz.second, -300);
    EXPECT_EQ(tz.getName(), "Pacific: US");

    // Flags: 6 -> set bit 0 -> 7, clear bit 1 -> 5.
    korvel.setSNMPAlerts(true);
    korvel.setHideNCO(false);
    unsigned long flags = 0;
    EXPECT_EQ(korvel.getFlags(flags, kCtx), 0);
    EXPECT_EQ(flags, 5UL);
    bool exact = false;
    // With the word at 5, the exact-index flag reads true.
    korvel.isUseExactIndexForRestore(exact, kCtx);
    EXPECT_TRUE(exact);
    // setFlags takes the whole word as given and marks the object modified.
    korvel.setFlags(~0UL);
    korvel.getFlags(flags, kCtx);
    EXPECT_EQ(flags, ~0UL);
    EXPECT_TRUE(korvel.isModified());
}

TEST_F(KorvelTest, AFailedLookupLeavesNoHalfWrittenRecord)
{
    // The back end fills part of the record and then answers 0x20001; none of the partial values
    // (99, "partial", "secret") may be kept.
    backend().on<KorvelInterface, 2>([](unsigned long& korvelId, unsigned long&, unsigned long&, unsigned long&,
                                        std::string& n, std::string&, std::string&, std::string& pwd, std::string&,
                                        int&, std::string&, std::string&, void*) {
        korvelId = 99;
        n = "partial";
        pwd = "secret";
    });
    backend().answer<KorvelInterface, 2>(0x20001, "not found");
    YKKorvel korvel(std::string("  Named "));
    std::string name;
    // The name passed to the constructor keeps its spaces, while setKorvelName below trims them.
    EXPECT_EQ(korvel.getKorvelName(name, kCtx), 0);  // set by the constructor: no lookup
    EXPECT_EQ(name, "  Named ");
    unsigned long id = 5;
    // The failing lookup returns the back end's status, leaves id at 5 and takes the back end's
    // text as the error string.
    EXPECT_EQ(korvel.getKorvelId(id, kCtx), 0x20001);
    EXPECT_EQ(id, 5UL);
    EXPECT_EQ(korvel.getErrorString(), "not found");
    EXPECT_FALSE(korvel.isLookedUp());
    std::string pwd = "x";
    korvel.getUserPassword(pwd, kCtx);
    EXPECT_EQ(pwd, "x");
    korvel.setKorvelName("  Main  ");
    korvel.getKorvelName(name, kCtx);
    EXPECT_EQ(name, "Main");
}

TEST_F(KorvelTest, LookupRepeatsOnFallbackAtMostThreeTimes)
{
    serveRecord(3, "Second", "", 0);
    // The first answer is the fallback status and the second 0: one repeat, made off the normal
    // road.
    backend().answer<KorvelInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<KorvelInterface, 2>(0);
    YKKorvel korvel(std::string("x"));
    EXPECT_EQ(korvel.lookup(kCtx), 0);
    EXPECT_EQ(calls<2>().size(), 2u);
    EXPECT_FALSE(calls<2>()[1].normalRoad);

    YKKorvel endless(std::string("y"));
    // Reset and reinstall so that calls are counted from zero for the second object.
    backend().reset();
    backend().install();
    backend().answer<KorvelInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(endless.lookup(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    // The lookup stops after its first call plus YK_MAX_NET_FALLBACK_REPEATS repeats and returns
    // the fallback status.
    EXPECT_EQ(calls<2>().size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_FALSE(endless.isLookedUp());
}

TEST_F(KorvelTest, UpdateCreatesThenModifiesAndWritesNeverRepeat)
{
    YKKorvel korvel(4UL);
    EXPECT_EQ(korvel.update(kCtx), 0);
    ASSERT_EQ(calls<3>().size(), 1u);
    // Argument 8 carries the encoded default time zone: first 0, second 1500, empty name.
    EXPECT_EQ(calls<3>()[0].arg<std::string>(8), "0:1500:");
    EXPECT_TRUE(calls<3>()[0].isDbWriterAPI);
    EXPECT_EQ(korvel.update(kCtx), 0);
    EXPECT_EQ(calls<4>().size(), 1u);
    // A remove answered with the fallback status returns it after one call; writes are not
    // repeated.
    backend().answer<KorvelInterface, 5>(YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(korvel.remove(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<5>().size(), 1u);
}

TEST_F(KorvelTest, TimeZoneText)
{
    YKKorvel korvel(1UL);
    // Texts without two colons keep the defaults 0 and 1500; "7abc" yields 7 from its leading
    // digits; "-1" becomes ULONG_MAX; "x:y:Zone" and "::" keep both defaults; the name is whatever
    // follows the second colon.
    struct Case {
        const char* text;
        unsigned long first;
        long second;
        const char* name;
    } cases[] = {
        {"", 0, 1500, ""},       {"12", 0, 1500, ""},    {"12:34", 0, 1500, ""}, {"12:34:", 12, 34, ""},
        {"x:y:Zone", 0, 1500, "Zone"}, {"7abc:8:Z", 7, 8, "Z"}, {"::", 0, 1500, ""},
        {"-1:5:Z", ULONG_MAX, 5, "Z"}, {"1:-300:Pacific: US", 1, -300, "Pacific: US"},
    };
    for (const Case& c : cases) {
        TimeZoneData tz;
        EXPECT_EQ(korvel.extractTimeZone(c.text, tz), 0);
        EXPECT_EQ(tz.first, c.first) << c.text;
        EXPECT_EQ(tz.second, c.second) << c.text;
        EXPECT_EQ(tz.getName(), c.name) << c.text;
    }
    TimeZoneData tz;
    tz.first = 1;
    tz.second = -300;
    tz.setName("Pacific: US");
    std::string text;
    // encodeTimeZone joins first, second and name with colons, the inverse of the cases above.
    korvel.encodeTimeZone(tz, text);
    EXPECT_EQ(text, "1:-300:Pacific: US");

    // The name is cut to the record's array; the text itself has no limit.
    TimeZoneData longName;
    // getErrorString returns a writable reference; a successful extract clears the "earlier" text.
    korvel.getErrorString() = "earlier";
    EXPECT_EQ(korvel.extractTimeZone("2:3:" + std::string(1000, 'n'), longName), 0);
    EXPECT_EQ(korvel.getErrorString(), "");
    // 1000 characters of name are cut to NAME_CAPACITY - 1.
    EXPECT_EQ(longName.getName(), std::string(TimeZoneData::NAME_CAPACITY - 1, 'n'));
}

// A Korvel whose time-zone reader refuses every text.
class StrictKorvel : public YKKorvel {
public:
    using YKKorvel::YKKorvel;
    // Returning 1 for every text makes lookup's time-zone step fail, whatever record the back end
    // sends.
    int extractTimeZone(const std::string&, TimeZoneData&) override { return 1; }
};

TEST_F(KorvelTest, LookedUpStateAfterWritesAndRefusedTimeZones)
{
    // A successful remove leaves the object looked up: update then modifies.
    YKKorvel korvel(4UL);
    // remove on a new object succeeds and leaves it looked up, so the update after it modifies
    // (slot 4) instead of creating (slot 3).
    ASSERT_EQ(korvel.remove(kCtx), 0);
    EXPECT_TRUE(korvel.isLookedUp());
    ASSERT_EQ(korvel.update(kCtx), 0);
    EXPECT_TRUE(calls<3>().empty());
    EXPECT_EQ(calls<4>().size(), 1u);

    // A time zone set before the first lookup is replaced by the stored one.
    serveRecord(6, "Main", "2:30:Stored", 0);
    YKKorvel fresh(6UL);
    TimeZoneData mine;
    mine.first = 9;
    mine.setName("Mine");
    // The time zone set here does not prevent the first lookup; the stored "2:30:Stored" replaces
    // it.
    fresh.setTimeZone(mine);
    TimeZoneData tz;
    EXPECT_EQ(fresh.getTimeZone(tz, kCtx), 0);
    EXPECT_EQ(tz.getName(), "Stored");

    // A refused time-zone text fails the lookup and takes nothing.
    StrictKorvel strict(std::string("strict"));
    // The record served above still answers, but its text is refused, so lookup returns
    // YK_KORVEL_BAD_TIMEZONE, stays not looked up and logs the text in brackets.
    EXPECT_EQ(strict.lookup(kCtx), YK_KORVEL_BAD_TIMEZONE);
    EXPECT_EQ(strict.getErrorString(), "Error extracting TimeZone.");
    EXPECT_FALSE(strict.isLookedUp());
    EXPECT_NE(logText().find("Error extracting TimeZone. [2:30:Stored]"), std::string::npos);

    // No back-end interface on the direct road.
    backend().serve(KorvelInterfaceType, false);
    YKKorvel none(std::string("none"));
    EXPECT_EQ(none.lookup(kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(none.getErrorString(), "get Interface failed");
}

}  // namespace
