// Points in time with their local calendar components.
#include "AppMgr/YKDate.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include "YkLocalTime.h"

namespace {

// Local broken-down time with the full year; false when the C library rejects
// the value or the full year does not fit an int.
bool toLocal(time_t t, struct tm& out)
{
    struct tm local;
    if (!ykLocalTime(t, local))
        return false;
    if (local.tm_year > INT_MAX - 1900)
        return false;
    local.tm_year += 1900;
    out = local;
    return true;
}

// Time value of broken-down local time (full year); the fields are normalised
// in place. False when they cannot be represented.
bool fromLocal(struct tm& fields, time_t& out)
{
    // This check keeps the subtraction of 1900 below from overflowing.
    if (fields.tm_year < INT_MIN + 1900)
        return false;
    struct tm t = fields;
    t.tm_year -= 1900;
    // -1 is also a valid time value, so it counts as failure only when errno was set during the
    // conversion.
    errno = 0;
    const time_t value = ykMakeTime(t);
    if (value == static_cast<time_t>(-1) && errno != 0)
        return false;
    // The conversion may have moved the year through normalisation, so adding 1900 back is checked
    // again.
    if (t.tm_year > INT_MAX - 1900)
        return false;
    t.tm_year += 1900;
    fields = t;
    out = value;
    return true;
}

}  // namespace

// tm_ is zeroed first because compute leaves it untouched when the local conversion fails; a
// failed construction therefore shows all-zero components.
YKDate::YKDate() : time_(::time(nullptr))
{
    std::memset(&tm_, 0, sizeof tm_);
    compute();
}

YKDate::YKDate(const long& t) : time_(static_cast<time_t>(t))
{
    std::memset(&tm_, 0, sizeof tm_);
    compute();
}

YKDate::YKDate(const YKDate& other) : time_(other.time_)
{
    std::memset(&tm_, 0, sizeof tm_);
    compute();
}

YKDate::~YKDate() = default;

bool YKDate::operator<(const YKDate& other) const { return time_ < other.time_; }
bool YKDate::operator==(const YKDate& other) const { return time_ == other.time_; }
// Built from the other two operators, so it amounts to time_ > other.time_.
bool YKDate::operator>(const YKDate& other) const { return !(*this < other) && !(*this == other); }
bool YKDate::operator!=(const YKDate& other) const { return !(*this == other); }

// The components are recomputed from the time, not copied. If that fails, tm_ keeps the values it
// held before.
YKDate& YKDate::operator=(const YKDate& other)
{
    time_ = other.time_;
    compute();
    return *this;
}

long YKDate::toUnixTime() const { return static_cast<long>(time_); }

void YKDate::setTime(long t)
{
    time_ = static_cast<time_t>(t);
    compute();
}

void YKDate::compute()
{
    toLocal(time_, tm_);
}

// Derives time_ from tm_, setting -1 when the fields cannot be represented. tm_ itself is
// normalised only on success.
void YKDate::compute_reverse()
{
    time_t value;
    if (fromLocal(tm_, value))
        time_ = value;
    else
        time_ = static_cast<time_t>(-1);
}

// Fields are padded with spaces, not zeros, and the month is shown counting from 1. For example,
// tm_mon 2 and day 5 appear as " 3/ 5".
std::string YKDate::toString() const
{
    char month[16], day[16], year[16], hour[16], minute[16], second[16];
    std::snprintf(month, sizeof month, "%2d", getComponent(YKDATE_MONTH) + 1);
    std::snprintf(day, sizeof day, "%2d", getComponent(YKDATE_DAY));
    std::snprintf(year, sizeof year, "%4d", getComponent(YKDATE_YEAR));
    std::snprintf(hour, sizeof hour, "%2d", getComponent(YKDATE_HOUR));
    std::snprintf(minute, sizeof minute, "%2d", getComponent(YKDATE_MINUTE));
    std::snprintf(second, sizeof second, "%2d", getComponent(YKDATE_SECOND));
    std::string text("Date: ");
    text.append(month).append("/").append(day).append("/").append(year);
    text.append(" ").append(hour).append(":").append(minute).append(":").append(second);
    return text;
}

// The year is the full year, because toLocal added 1900, and the month counts from 0. Any other
// component gives -1.
int YKDate::getComponent(DateComponent c) const
{
    switch (static_cast<int>(c)) {
    case YKDATE_YEAR: return tm_.tm_year;
    case YKDATE_MONTH: return tm_.tm_mon;
    case YKDATE_DAY: return tm_.tm_mday;
    case YKDATE_HOUR: return tm_.tm_hour;
    case YKDATE_MINUTE: return tm_.tm_min;
    case YKDATE_SECOND: return tm_.tm_sec;
    default: return -1;
    }
}

// Changes one field on a copy and commits time_ and tm_ together only when the copy converts; on
// -1 the date is left as it was. The committed fields are the ones the conversion normalised, so
// an out-of-range value may shift other fields.
int YKDate::setComponent(DateComponent c, int v)
{
    struct tm fields = tm_;
    switch (static_cast<int>(c)) {
    case YKDATE_YEAR: fields.tm_year = v; break;
    case YKDATE_MONTH: fields.tm_mon = v; break;
    case YKDATE_DAY: fields.tm_mday = v; break;
    case YKDATE_HOUR: fields.tm_hour = v; break;
    case YKDATE_MINUTE: fields.tm_min = v; break;
    case YKDATE_SECOND: fields.tm_sec = v; break;
    case YKDATE_RESERVED_1:
    case YKDATE_RESERVED_4:
        return 0;  // names nothing the date keeps
    default:
        return -1;
    }
    // The wall-clock fields are what the caller set; whether daylight saving
    // applies at the new date is the C library's to decide.
    fields.tm_isdst = -1;
    time_t value;
    if (!fromLocal(fields, value))
        return -1;
    tm_ = fields;
    time_ = value;
    return 0;
}

// ---- tagged reference times ----------------------------------------------------

BackupRefTime::BackupRefTime(int type, const YKDate& date) : YKDate(date), backupType_(type) {}
// Tagged with the current time.
BackupRefTime::BackupRefTime(int type) : YKDate(), backupType_(type) {}
BackupRefTime::BackupRefTime(const BackupRefTime& other) : YKDate(other), backupType_(other.backupType_) {}
BackupRefTime::~BackupRefTime() = default;

BackupRefTime& BackupRefTime::operator=(const BackupRefTime& other)
{
    // The base assignment recomputes the local fields from the copied time.
    YKDate::operator=(other);
    backupType_ = other.backupType_;
    return *this;
}

ChangeRefTime::ChangeRefTime(int type, const YKDate& date) : YKDate(date), changeType_(type) {}
ChangeRefTime::ChangeRefTime(const ChangeRefTime& other) : YKDate(other), changeType_(other.changeType_) {}
ChangeRefTime::~ChangeRefTime() = default;

ChangeRefTime& ChangeRefTime::operator=(const ChangeRefTime& other)
{
    YKDate::operator=(other);
    changeType_ = other.changeType_;
    return *this;
}
