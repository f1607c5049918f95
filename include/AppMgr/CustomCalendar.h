// Custom calendars the back end keeps, their months and the date arithmetic
// over them, and the back end's time-zone information. The back end does
// the arithmetic; each operation is one adapters-interface operation.
#pragma once

#include <list>
#include <string>

#include "AppMgr/adapters.h"

class CustomCalendar : public AdaptersBase {
public:
    using UL = unsigned long;

    // Operations 81 to 89: the day (or day and start time) of a period.
    virtual int getStartDay(UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getEndDay(UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getDay(long s1, long s2, long s3, UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getLastWeekDay(UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getLastWeekDayOfMonth(long s1, UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getLastWeekend(UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getNthWeekDay(long s1, UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getNthWeekendDay(long s1, UL in1, UL in2, UL in3, UL& day, void* ctx);
    virtual int getStartDayTime(long s1, UL in1, UL& out1, UL& out2, UL& out3, UL& out4, UL& out5, UL& out6,
                                void* ctx);
    // Operations 90 to 95: the calendars and their months.
    virtual int getCustomCalList(std::list<CustomCalendarInfo>& calendars, void* ctx);
    virtual int setCustomCalList(const CustomCalendarInfo& calendar, void* ctx);
    virtual int removeCustomCalList(const std::list<CustomCalendarInfo>& calendars, void* ctx);
    virtual int getCustomCalMonthList(UL calendarId, std::list<CustomCalendarMonthInfo>& months, void* ctx);
    virtual int setCustomCalMonthList(const std::list<CustomCalendarMonthInfo>& months, long& number, void* ctx);
    virtual int removeCustomCalMonthList(const std::list<CustomCalendarMonthInfo>& months, void* ctx);
};

class AppTimeZone : public AdaptersBase {
public:
    // Operation 101.
    virtual int getTimeZone(TimeZoneInfo& timeZone, void* ctx);
};
