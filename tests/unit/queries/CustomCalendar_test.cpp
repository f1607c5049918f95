// Custom calendars and time zone: one table over the operations.
#include <gtest/gtest.h>

#include "AppMgr/CustomCalendar.h"
#include "AdapterCases.h"
#include "VirtualTable.h"

namespace {

using tq::expectArg;
using tq::onFresh;
using CC = CustomCalendar;
using UL = unsigned long;

class CustomCalendarTest : public tb::BackendTest {};

// Needs no back end: it only compares the entry numbers that tb::tableEntry reports for member
// pointers.
TEST(CustomCalendarOrder, VirtualOperationsInTheirOrder)
{
    // The fifteen CustomCalendar operations, listed in the order the test expects them to hold.
    const long entries[] = {
        tb::tableEntry(&CC::getStartDay),        tb::tableEntry(&CC::getEndDay),
        tb::tableEntry(&CC::getDay),             tb::tableEntry(&CC::getLastWeekDay),
        tb::tableEntry(&CC::getLastWeekDayOfMonth), tb::tableEntry(&CC::getLastWeekend),
        tb::tableEntry(&CC::getNthWeekDay),      tb::tableEntry(&CC::getNthWeekendDay),
        tb::tableEntry(&CC::getStartDayTime),    tb::tableEntry(&CC::getCustomCalList),
        tb::tableEntry(&CC::setCustomCalList),   tb::tableEntry(&CC::removeCustomCalList),
        tb::tableEntry(&CC::getCustomCalMonthList), tb::tableEntry(&CC::setCustomCalMonthList),
        tb::tableEntry(&CC::removeCustomCalMonthList),
    };
    // Entry i must equal 5 + i, so getStartDay is at 5 and removeCustomCalMonthList at 19. The
    // bound 15 matches the array length, and the streamed i names the failing position.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(entries[i], 5 + i) << i;
    // getTimeZone belongs to a separate class, so its count starts again at 5.
    EXPECT_EQ(tb::tableEntry(&AppTimeZone::getTimeZone), 5);
}

// The three-input arithmetic: (1, 2, 3) at arguments 0 to 2.
void threeInputs(const tb::Call& c)
{
    // Argument i must equal i + 1, that is 1, 2 and 3, matching the values the three helper
    // passes. UL makes i + 1 an unsigned long.
    for (UL i = 0; i < 3; ++i) expectArg(c, i, i + 1);
}
// One signed input, then three: (-1, 2, 3, 4).
void fourInputs(const tb::Call& c)
{
    // The signed operations take a long first, so -1 is compared as a long.
    expectArg(c, 0, -1L);
    // Arguments 1 to 3 must be 2, 3 and 4, the unsigned inputs after the -1.
    for (UL i = 1; i < 4; ++i) expectArg(c, i, i + 1);
}

// Each case gives a back-end slot number, a call that should reach that slot and, optionally, a
// check on the arguments recorded for the call.
TEST_F(CustomCalendarTest, EachOperationTakesItsRowsRoad)
{
    // Static storage lets the capture-less case lambdas below refer to these objects directly.
    static std::list<CustomCalendarInfo> calendars;
    static std::list<CustomCalendarMonthInfo> months;
    static CustomCalendarInfo calendar;
    using Op = int (CC::*)(UL, UL, UL, UL&, void*);
    using SignedOp = int (CC::*)(long, UL, UL, UL, UL&, void*);
    // Builds a case for an operation with three unsigned inputs: it passes 1, 2 and 3 plus an
    // out-parameter, and threeInputs checks the arguments.
    auto three = [](int slot, Op op) {
        return tq::OpCase{slot, [op](void* c, std::string&, std::string& ot) {
                              // Receives the operation's result, which no check reads.
                              UL day = 0;
                              // Calls op through the member pointer on the CustomCalendar that
                              // onFresh supplies, passing the case's context pointer c last.
                              return onFresh<CC>(ot, [&](CC& o) { return (o.*op)(1, 2, 3, day, c); });
                          }, threeInputs};
    };
    // Same as three, but for operations that take a leading long; it passes -1, 2, 3 and 4,
    // checked by fourInputs.
    auto four = [](int slot, SignedOp op) {
        return tq::OpCase{slot, [op](void* c, std::string&, std::string& ot) {
                              UL day = 0;
                              return onFresh<CC>(ot, [&](CC& o) { return (o.*op)(-1, 2, 3, 4, day, c); });
                          }, fourInputs};
    };
    // Slots 81 to 95 follow the order of the operation table; getTimeZone uses 101.
    std::vector<tq::OpCase> cases = {
        three(81, &CC::getStartDay),
        three(82, &CC::getEndDay),
        {83, [](void* c, std::string&, std::string& ot) {
             UL day = 0;
             // getDay takes six numeric inputs. The check reads only argument 1, as the long -2,
             // and argument 5, as the unsigned long 6.
             return onFresh<CC>(ot, [&](CC& o) { return o.getDay(-1, -2, -3, 4, 5, 6, day, c); });
         }, [](const tb::Call& c) { expectArg(c, 1, -2L); expectArg(c, 5, 6UL); }},
        three(84, &CC::getLastWeekDay),
        four(85, &CC::getLastWeekDayOfMonth),
        three(86, &CC::getLastWeekend),
        four(87, &CC::getNthWeekDay),
        four(88, &CC::getNthWeekendDay),
        {89, [](void* c, std::string&, std::string& ot) {
             // Six out-parameters; no check reads them.
             UL o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0, o6 = 0;
             // The check expects -7 as a long at argument 0 and 8 as an unsigned long at argument
             // 1.
             return onFresh<CC>(ot, [&](CC& o) { return o.getStartDayTime(-7, 8, o1, o2, o3, o4, o5, o6, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, -7L); expectArg(c, 1, 8UL); }},
        {90, [](void* c, std::string&, std::string& ot) {
             // No check is given, so the case only requires that slot 90 is reached.
             return onFresh<CC>(ot, [&](CC& o) { return o.getCustomCalList(calendars, c); });
         }},
        {91, [](void* c, std::string&, std::string& ot) {
             // The check compares addresses: argument 0 must be the static calendar itself.
             return onFresh<CC>(ot, [&](CC& o) { return o.setCustomCalList(calendar, c); });
         }, [](const tb::Call& c) { EXPECT_EQ(c.arg<const CustomCalendarInfo*>(0), &calendar); }},
        {92, [](void* c, std::string&, std::string& ot) {
             return onFresh<CC>(ot, [&](CC& o) { return o.removeCustomCalList(calendars, c); });
         }},
        {93, [](void* c, std::string&, std::string& ot) {
             // 12 must reach the back end as an unsigned long at argument 0.
             return onFresh<CC>(ot, [&](CC& o) { return o.getCustomCalMonthList(12, months, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, 12UL); }},
        {94, [](void* c, std::string&, std::string& ot) {
             // An out count for setCustomCalMonthList; no check reads it.
             long n = 0;
             return onFresh<CC>(ot, [&](CC& o) { return o.setCustomCalMonthList(months, n, c); });
         }},
        {95, [](void* c, std::string&, std::string& ot) {
             return onFresh<CC>(ot, [&](CC& o) { return o.removeCustomCalMonthList(months, c); });
         }},
        {101, [](void* c, std::string&, std::string& ot) {
             // getTimeZone is on AppTimeZone, so onFresh is given that type here.
             TimeZoneInfo tz;
             return onFresh<AppTimeZone>(ot, [&](AppTimeZone& o) { return o.getTimeZone(tz, c); });
         }},
    };
    // runOpCases runs every case against the fixture's back end.
    tq::runOpCases(backend(), cases);
}

TEST_F(CustomCalendarTest, ListsGoToTheBackEndAsTheCallerHasThem)
{
    // A list with one entry, id 4, goes in; the handler below must see this very list.
    CustomCalendarInfo held;
    held.calendarId = 4;
    std::list<CustomCalendarInfo> calendars{held};
    // The slot-90 handler appends an entry whose id is the list size plus 10. With one entry
    // already there, that gives 1 + 10 = 11.
    backend().on<AdaptersInterface, 90>([](std::list<CustomCalendarInfo>& l, std::string&, void*) {
        CustomCalendarInfo added;
        added.calendarId = l.size() + 10;
        l.push_back(added);
    });
    CC cal;
    // A null context is accepted, and the call returns 0.
    EXPECT_EQ(cal.getCustomCalList(calendars, nullptr), 0);
    // Two entries means the handler appended to the caller's own list.
    ASSERT_EQ(calendars.size(), 2u);
    // 11 is the id the handler derived from the list's size of 1.
    EXPECT_EQ(calendars.back().calendarId, 11u);
}

}  // namespace
