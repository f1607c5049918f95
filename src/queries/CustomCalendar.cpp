/*
 * CustomCalendar and AppTimeZone methods that each wrap one AdaptersInterface call of the same
 * name in a lambda and run it through adaptersOp under its own number, 81 to 95 for the calendar
 * and 101 for the time zone. Every call passes null as the first argument and the caller's ctx as
 * the context, and the lambda hands the interface the text argument t and the context c it
 * receives. The two setters that carry calendar or month text first build a YkBackendCall with
 * adaptersCall, register those strings with sends, and run on that call through adaptersOpOn.
 */
#include "AppMgr/CustomCalendar.h"

using Iface = AdaptersInterface;
using UL = CustomCalendar::UL;

int CustomCalendar::getStartDay(UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    // The interface's text argument t comes from adaptersOp, not from the caller; the result
    // reaches the caller through day.
    return adaptersOp<81>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getStartDay(in1, in2, in3, day, t, c);
    });
}

int CustomCalendar::getEndDay(UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<82>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getEndDay(in1, in2, in3, day, t, c);
    });
}

// getDay takes three signed values ahead of the three unsigned ones the other day queries share.
int CustomCalendar::getDay(long s1, long s2, long s3, UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<83>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getDay(s1, s2, s3, in1, in2, in3, day, t, c);
    });
}

int CustomCalendar::getLastWeekDay(UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<84>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getLastWeekDay(in1, in2, in3, day, t, c);
    });
}

int CustomCalendar::getLastWeekDayOfMonth(long s1, UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<85>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getLastWeekDayOfMonth(s1, in1, in2, in3, day, t, c);
    });
}

int CustomCalendar::getLastWeekend(UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<86>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getLastWeekend(in1, in2, in3, day, t, c);
    });
}

int CustomCalendar::getNthWeekDay(long s1, UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<87>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getNthWeekDay(s1, in1, in2, in3, day, t, c);
    });
}

int CustomCalendar::getNthWeekendDay(long s1, UL in1, UL in2, UL in3, UL& day, void* ctx)
{
    return adaptersOp<88>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getNthWeekendDay(s1, in1, in2, in3, day, t, c);
    });
}

// One signed and one unsigned input, and six outputs passed by reference to the interface.
int CustomCalendar::getStartDayTime(long s1, UL in1, UL& out1, UL& out2, UL& out3, UL& out4, UL& out5, UL& out6,
                                    void* ctx)
{
    return adaptersOp<89>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getStartDayTime(s1, in1, out1, out2, out3, out4, out5, out6, t, c);
    });
}

int CustomCalendar::getCustomCalList(std::list<CustomCalendarInfo>& calendars, void* ctx)
{
    return adaptersOp<90>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getCustomCalList(calendars, t, c);
    });
}

int CustomCalendar::setCustomCalList(const CustomCalendarInfo& calendar, void* ctx)
{
    // The name and description are registered with sends on this call before it runs, and op 91
    // runs on this same call through adaptersOpOn.
    YkBackendCall<AdaptersInterface> road = adaptersCall();
    road.sends({&calendar.name, &calendar.description});
    return adaptersOpOn<91>(road, nullptr, nullptr, ctx,
                            [&](Iface& i, std::string& t, void* c) { return i.setCustomCalList(calendar, t, c); });
}

int CustomCalendar::removeCustomCalList(const std::list<CustomCalendarInfo>& calendars, void* ctx)
{
    return adaptersOp<92>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.removeCustomCalList(calendars, t, c);
    });
}

int CustomCalendar::getCustomCalMonthList(UL calendarId, std::list<CustomCalendarMonthInfo>& months, void* ctx)
{
    return adaptersOp<93>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getCustomCalMonthList(calendarId, months, t, c);
    });
}

int CustomCalendar::setCustomCalMonthList(const std::list<CustomCalendarMonthInfo>& months, long& number, void* ctx)
{
    YkBackendCall<AdaptersInterface> road = adaptersCall();
    // One sends per month with that month's name; an empty list registers nothing and still makes
    // the call.
    for (const CustomCalendarMonthInfo& month : months) road.sends({&month.name});
    return adaptersOpOn<94>(road, nullptr, nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        // number is passed by reference to the interface.
        return i.setCustomCalMonthList(months, number, t, c);
    });
}

int CustomCalendar::removeCustomCalMonthList(const std::list<CustomCalendarMonthInfo>& months, void* ctx)
{
    return adaptersOp<95>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.removeCustomCalMonthList(months, t, c);
    });
}

// AppTimeZone uses the same helper, under number 101.
int AppTimeZone::getTimeZone(TimeZoneInfo& timeZone, void* ctx)
{
    return adaptersOp<101>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getTimeZone(timeZone, t, c);
    });
}
