// Operation window rules: the road of each operation, the fixed keys of the
// short forms and the day and time of the allowed tests.
#include <ctime>

#include <gtest/gtest.h>

#include "AppMgr/OperationWindowRule.h"
#include "AdapterCases.h"
#include "VirtualTable.h"
#include "YKClock.h"

namespace {

using tq::expectArg;
using Numbers = std::list<unsigned long>;
using Texts = std::list<std::string>;
using Flags = std::list<bool>;
using OWR = OperationWindowRule;

// Checks that OperationWindowRule sends each of its overloads to the matching adapter operation
// number, and that the caller's values and fixed keys land at known argument positions of the
// recorded call. Each test scripts answers or handlers per operation on the back end, calls a rule
// object, then reads back the recorded calls and the object's status and error text. Some
// allowed-test forms take fewer numbers, so they first obtain the day, the time of day and the day
// start: the six-number form asks operation 48, and the two-number form reads the YKClock source.
// The day is then turned into a bit mask before operation 46 is called. Lists only bundles the
// output containers the long overloads need.
struct Lists {
    Numbers l1, l2, l3, l4, l5, l6, l7, l8;
    Flags flags;
    Texts texts;
    std::string text;
    unsigned long number = 0;
};

class OperationWindowRuleTest : public tb::BackendTest {
protected:
    void TearDown() override
    {
        // Clears the clock source that the two-number test installs, so later tests do not read a
        // pinned time; this is done before the base teardown runs.
        YKClock::setSource(nullptr);
        tb::BackendTest::TearDown();
    }
};

// Runs one call on a fresh rule object and returns its return code. It also copies the object's
// error text into objectText so a case can compare it with the back end's text.
int run(std::string& objectText, const std::function<int(OWR&)>& op)
{
    OWR o;
    int rc = op(o);
    objectText = o.getErrorString();
    return rc;
}

TEST(OperationWindowRuleOrder, VirtualOperationsInTheirOrder)
{
    using L = Numbers;
    // Each overload is cast to its exact signature so that the address taken is unambiguous;
    // tableEntry yields the method's virtual-table slot.
    const long entries[] = {
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, unsigned long, L&, L&, L&, L&, L&, L&, L&, L&, Flags&,
                                               Texts&, void*, unsigned long)>(&OWR::getOpRules)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, L&, L&, L&, L&, L&, L&, L&, L&, Flags&, Texts&,
                                               void*)>(&OWR::getOpRules)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, unsigned long, L, L, L, std::string&, unsigned long&,
                                               bool, void*, unsigned long)>(&OWR::setOpRule)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, L, L, L, L, L, L, L, Texts&, Flags, void*,
                                               unsigned long)>(&OWR::setOpRules)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, L, L, L, std::string&, unsigned long&, bool, void*)>(
            &OWR::setOpRule)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, L, L, L, L, L, L, L, Texts&, Flags, void*)>(
            &OWR::setOpRules)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, std::string&, bool&, bool&, OpwindowRuleLevel&,
                                               unsigned long*, void*, long)>(&OWR::IsOperationAllowed)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, unsigned long, bool&, bool&, OpwindowRuleLevel&,
                                               unsigned long*, void*, long)>(&OWR::IsOperationAllowed)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, bool&, unsigned long*, void*, long)>(
            &OWR::IsOperationAllowed)),
        tb::tableEntry(static_cast<int (OWR::*)(unsigned long, unsigned long, bool&, unsigned long*, void*, long)>(
            &OWR::IsOperationAllowed)),
        tb::tableEntry(&OWR::deleteOpRules),
    };
    // The eleven methods must occupy consecutive slots 5 through 15 in declaration order.
    // Inserting or moving a virtual method shifts every later slot and fails here, and the index
    // is printed.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(entries[i], 5 + i) << i;
}

TEST_F(OperationWindowRuleTest, EachOperationTakesItsRowsRoad)
{
    std::vector<tq::OpCase> cases = {
        {45, [](void* c, std::string&, std::string& ot) {
             Lists x;
             return run(ot, [&](OWR& o) {
                 // The six leading numbers reach positions 0 to 5 unchanged. The trailing 77 lands
                 // at position 17, after the eight lists, the flags and the texts.
                 return o.getOpRules(1, 2, 3, 4, 5, 6, x.l1, x.l2, x.l3, x.l4, x.l5, x.l6, x.l7, x.l8, x.flags,
                                     x.texts, c, 77);
             });
         }, [](const tb::Call& c) { for (unsigned long i = 0; i < 6; ++i) expectArg(c, i, i + 1); expectArg(c, 17, 77UL); }},
        {44, [](void* c, std::string&, std::string& ot) {
             Lists x;
             return run(ot, [&](OWR& o) {
                 // The ten-number setOpRule reaches operation 44: its tenth number sits at
                 // position 9, the true flag at 15 and the trailing 77 at 17.
                 return o.setOpRule(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, Numbers{1}, Numbers{2}, Numbers{3}, x.text,
                                    x.number, true, c, 77);
             });
         }, [](const tb::Call& c) { expectArg(c, 9, 10UL); expectArg(c, 15, true); expectArg(c, 17, 77UL); }, false},
        {43, [](void* c, std::string&, std::string& ot) {
             Lists x;
             return run(ot, [&](OWR& o) {
                 // Empty lists are enough here; only the fifth number (position 4) and the
                 // trailing 77 (position 15) are checked.
                 return o.setOpRules(1, 2, 3, 4, 5, {}, {}, {}, {}, {}, {}, {}, x.texts, {}, c, 77);
             });
         }, [](const tb::Call& c) { expectArg(c, 4, 5UL); expectArg(c, 15, 77UL); }},
        {47, [](void* c, std::string&, std::string& ot) {
             // deleteOpRules sends only its id, at position 0, to operation 47.
             return run(ot, [&](OWR& o) { return o.deleteOpRules(9, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, 9UL); }},
        {179, [](void* c, std::string&, std::string& ot) {
             Lists x;
             return run(ot, [&](OWR& o) {
                 // This setOpRule reaches operation 179, not 44. The seventh number lands at 6,
                 // the empty list takes 7, and 8 and 9 land at positions 8 and 9.
                 return o.setOpRule(1, 2, 3, 4, 5, 6, 7, Numbers{}, 8, 9, {}, {}, {}, {}, true, x.text, x.number,
                                    false, c, 77);
             });
         }, [](const tb::Call& c) { expectArg(c, 6, 7UL); expectArg(c, 8, 8UL); expectArg(c, 9, 9UL); expectArg(c, 19, 77UL); }, false},
        {46, [](void* c, std::string& ct, std::string& ot) {
             bool allowed = false, second = false;
             OpwindowRuleLevel level{};
             return run(ot, [&](OWR& o) {
                 // The nine-number form goes to operation 46 with no day lookup. Its seventh,
                 // eighth and ninth numbers become positions 3, 4 and 14, and its fourth number is
                 // narrowed to int at position 11.
                 return o.IsOperationAllowed(1, 2, 3, 0x80000005UL, 5, 6, 8, 52215, 1000, ct, allowed, second,
                                             level, nullptr, c, -3);
             });
         }, [](const tb::Call& c) {
             expectArg(c, 0, 1UL);
             expectArg(c, 3, 8UL);
             expectArg(c, 4, 52215UL);
             expectArg(c, 11, static_cast<int>(0x80000005UL));
             expectArg(c, 14, 1000UL);
             expectArg(c, 15, -3L);
         }},
        {48, [](void* c, std::string&, std::string& ot) {
             bool allowed = false, second = false;
             OpwindowRuleLevel level{};
             return run(ot, [&](OWR& o) {
                 // The six-number form first reaches operation 48, with the first number at
                 // position 0; its later operation 46 call is checked in the day test.
                 return o.IsOperationAllowed(1, 2, 3, 4, 5, 6, allowed, second, level, nullptr, c, 0);
             });
         }, [](const tb::Call& c) { expectArg(c, 0, 1UL); }},
    };
    tq::runOpCases(backend(), cases);
}

TEST_F(OperationWindowRuleTest, ShortFormsSendTheirFixedKeys)
{
    OWR o;
    Lists x;
    EXPECT_EQ(o.getOpRules(7, x.l1, x.l2, x.l3, x.l4, x.l5, x.l6, x.l7, x.l8, x.flags, x.texts, nullptr), 0);
    auto get = backend().calls<AdaptersInterface, 45>();
    ASSERT_EQ(get.size(), 1u);
    // The short form fills in the keys the long form takes as arguments: the id, then 1000, then
    // zeros. A 0 stands in for the trailing number at position 17.
    const unsigned long getKeys[] = {7, 1000, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) expectArg(get[0], i, getKeys[i]);
    expectArg(get[0], 17, 0UL);

    EXPECT_EQ(o.setOpRules(7, {}, {}, {}, {}, {}, {}, {}, x.texts, {}, nullptr), 0);
    auto set = backend().calls<AdaptersInterface, 43>();
    ASSERT_EQ(set.size(), 1u);
    // setOpRules follows the same pattern with five keys, and its trailing position is 15.
    const unsigned long setKeys[] = {7, 1000, 0, 0, 0};
    for (int i = 0; i < 5; ++i) expectArg(set[0], i, setKeys[i]);
    expectArg(set[0], 15, 0UL);

    EXPECT_EQ(o.setOpRule(7, 55, {}, 1, 2, {}, {}, {}, {}, false, x.text, x.number, false, nullptr), 0);
    auto rule = backend().calls<AdaptersInterface, 179>();
    ASSERT_EQ(rule.size(), 1u);
    // The short setOpRule places its second argument, 55, at position 6 after the six keys, and 0
    // at its trailing position 19.
    const unsigned long ruleKeys[] = {7, 1000, 0, 0, 0, 0, 55};
    for (int i = 0; i < 7; ++i) expectArg(rule[0], i, ruleKeys[i]);
    expectArg(rule[0], 19, 0UL);
}

TEST_F(OperationWindowRuleTest, FiveNumberSetOpRuleIsNotServedAndKeepsTheLastStatus)
{
    // With the adapter interface unserved, deleteOpRules cannot fetch it and sets the object's
    // status and text; the next call must leave both as they are.
    backend().serve(AdaptersInterfaceType, false);
    OWR o;
    ASSERT_EQ(o.deleteOpRules(1, nullptr), YK_GET_INTERFACE_FAILED);
    Lists x;
    // The five-number setOpRule answers YK_NOT_IMPLEMENTED without touching the status or the
    // error text.
    EXPECT_EQ(o.setOpRule(1, 2, 3, 4, 5, {}, {}, {}, x.text, x.number, false, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(o.getStatus(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(o.getErrorString(), "get Interface failed");
}

TEST_F(OperationWindowRuleTest, SixNumberTestTakesTheBackEndsDay)
{
    struct Case {
        unsigned long dayNumber;
        unsigned long mask;
    };
    // A back-end day n from 1 to 7 becomes bit n-1, so day 4 gives 8. Day 0 gives the same bit as
    // day 7, and day 9 falls outside the range and gives 0.
    for (Case k : {Case{1, 1}, Case{4, 8}, Case{7, 64}, Case{0, 64}, Case{9, 0}}) {
        // The back end is reset on every pass, so each pass records exactly one operation 46 call.
        backend().reset();
        // Operation 48 fills the day, the time of day and the day start by reference. Only the day
        // is transformed, into the mask, before operation 46 is called.
        backend().on<AdaptersInterface, 48>([&](unsigned long, unsigned long& day, unsigned long& tod,
                                                unsigned long& start, void*) {
            day = k.dayNumber;
            tod = 3600;
            start = 86400;
        });
        // Setting allowed here shows that the rule hands operation 46's verdict back to the
        // caller.
        backend().on<AdaptersInterface, 46>([](unsigned long, unsigned long, unsigned long, unsigned long,
                                               unsigned long, bool& allowed, bool&, unsigned long*,
                                               OpwindowRuleLevel&, std::string&, void*, int, int, int,
                                               unsigned long, long) { allowed = true; });
        OWR o;
        bool allowed = false, second = false;
        OpwindowRuleLevel level{};
        EXPECT_EQ(o.IsOperationAllowed(1, 2, 3, 4, 5, 6, allowed, second, level, nullptr, nullptr, 0), 0);
        EXPECT_TRUE(allowed);
        auto calls = backend().calls<AdaptersInterface, 46>();
        ASSERT_EQ(calls.size(), 1u);
        expectArg(calls[0], 3, k.mask);
        expectArg(calls[0], 4, 3600UL);
        expectArg(calls[0], 14, 86400UL);
    }
}

TEST_F(OperationWindowRuleTest, SixNumberTestStopsWhenTheDayCannotBeHad)
{
    // A null fetch, then a failing operation 48: its status, no operation 46,
    // and allowed stays as the caller had it.
    OWR o;
    bool allowed = false, second = false;
    OpwindowRuleLevel level{};
    backend().serve(AdaptersInterfaceType, false);
    EXPECT_EQ(o.IsOperationAllowed(1, 2, 3, 4, 5, 6, allowed, second, level, nullptr, nullptr, 0),
              YK_GET_INTERFACE_FAILED);
    backend().serve(AdaptersInterfaceType, true);
    backend().answer<AdaptersInterface, 48>(0x48);
    EXPECT_EQ(o.IsOperationAllowed(1, 2, 3, 4, 5, 6, allowed, second, level, nullptr, nullptr, 0), 0x48);
    EXPECT_FALSE(allowed);
    EXPECT_TRUE(backend().calls(AdaptersInterfaceType, 46).empty());
}

TEST_F(OperationWindowRuleTest, AllowedTestFailureIsReturned)
{
    // The five-number form returns operation 46's failure status and stores it, but the back end's
    // text does not reach the object's error string.
    backend().answer<AdaptersInterface, 46>(0x46, "no rule table");
    OWR o;
    bool allowed = false;
    EXPECT_EQ(o.IsOperationAllowed(1, 3, 8, 100, 0, allowed, nullptr, nullptr, 0), 0x46);
    EXPECT_EQ(o.getStatus(), 0x46);
    EXPECT_EQ(o.getErrorString(), "") << "the five-number form's text is its own";
}

// Builds a fixed local time of 14:30:15. tm_mon counts from zero, and tm_isdst -1 lets mktime
// decide whether daylight saving applies.
std::time_t wednesdayAfternoon()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 16;   // a Wednesday
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 15;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST_F(OperationWindowRuleTest, TwoNumberTestAsksAsOfTheLocalClock)
{
    // The rule reads the current time through YKClock, so this pins it; TearDown clears it again.
    YKClock::setSource(&wednesdayAfternoon);
    OWR o;
    bool allowed = false;
    unsigned long pointer = 0;
    int ctx = 0;
    EXPECT_EQ(o.IsOperationAllowed(11, 33, allowed, &pointer, &ctx, 5), 0);
    auto calls = backend().calls<AdaptersInterface, 46>();
    ASSERT_EQ(calls.size(), 1u);
    expectArg(calls[0], 0, 11UL);
    // 1000 is supplied as a fixed key at position 1, as in the short forms.
    expectArg(calls[0], 1, 1000UL);
    expectArg(calls[0], 2, 33UL);
    // The local weekday gives mask 8, the same bit that back-end day 4 gives in the day test.
    expectArg(calls[0], 3, 8UL);
    // This is the number of seconds since local midnight: 14*3600 + 30*60 + 15 = 52215.
    expectArg(calls[0], 4, 52215UL);
    std::time_t now = wednesdayAfternoon();
    // The day start is local midnight of the same day, rebuilt the same way: the clock fields are
    // zeroed and tm_isdst is -1, so mktime picks the offset in force at midnight.
    std::tm midnight{};
    localtime_r(&now, &midnight);
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    expectArg(calls[0], 14, static_cast<unsigned long>(std::mktime(&midnight)));
    expectArg(calls[0], 15, 5L);
    // The pointer and the context arrive as the very addresses the caller passed.
    EXPECT_EQ(calls[0].arg<unsigned long*>(7), &pointer);
    EXPECT_EQ(calls[0].ctx, &ctx);
}

}  // namespace
