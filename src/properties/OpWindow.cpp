// Operation windows: times of day and the windows built from them.
#include "AppMgr/OpWindow.h"

#include <cstdio>
#include <ctime>
#include <sstream>

// Each entry of the included list becomes a namespace-scope std::string constant, with the given
// identifier holding the given text.
#define YK_OPWINDOW_NAME(id, literal) const std::string id = literal;
#include "AppMgr/names/OpWindowExported.def"
#include "YkLocalTime.h"

// This unit's own copies of the shared property names; nothing here uses them.
namespace {
[[maybe_unused]] const std::string YK_CLOUD_USER_ID = "Cloud User ID";
[[maybe_unused]] const std::string YK_CLOUD_USER_PASSWORD = "Cloud User Password";
[[maybe_unused]] const std::string YK_CLOUD_AZURE_SUBSCRIPTION_ID = "Azure Subscription Id";
[[maybe_unused]] const std::string YK_CLOUD_AZURE_TENANT_ID = "Azure Tenant Id";
[[maybe_unused]] const std::string YK_PROP_CLOUD_VS_AMAZON_ACCESS_KEY = "Amazon Center Access Key";
[[maybe_unused]] const std::string YK_PROP_CLOUD_VS_AMAZON_SECRET_KEY = "Amazon Center Secret Key";
[[maybe_unused]] const std::string YK_PELTO_DRIVE_USER_ID = "Pelto Drive User Id";
[[maybe_unused]] const std::string YK_PELTO_DRIVE_USER_GUID = "Pelto Drive User GUID";
[[maybe_unused]] const std::string YK_PROP_UNC_CREDENTIAL_REF_ID = "UNCPath Credential Assoc Id";
[[maybe_unused]] const std::string YK_PROP_PREPOST_CREDENTIAL_REF_ID = "prepost Credential Assoc Id";
[[maybe_unused]] const std::string YK_PROP_USE_CREDENTIAL_USER = "Use Credential Record";
[[maybe_unused]] const std::string YK_DB_DUMP_CONFIG_XML = "DB Dump Config";
[[maybe_unused]] const std::string YK_ORACLE_DB_ARCHIVE_CONFIG_OPTIONS_XML = "Oracle DB Archive Config Options XML";
[[maybe_unused]] const std::string JMBackupOptypeListForBLR = "4, 14, 18, 30, 43, 59, 60, 65";
}  // namespace

// ---- OpTime -------------------------------------------------------------------

OpTime::OpTime() : hour_(0), minute_(0), second_(0), secondsOfDay_(0), text_(), valid_(false) {}

// Delegating to the default constructor first means a value outside 0..86399 leaves this time
// invalid instead of holding uninitialised fields.
OpTime::OpTime(int secondsOfDay) : OpTime()
{
    set(secondsOfDay);
}

OpTime::OpTime(int hour, int minute, int second) : OpTime()
{
    set(hour, minute, second);
}

// Splits seconds since midnight into fields, e.g. 45296 gives 12 h, 34 min, 56 s. A refused value
// changes only valid_, so the old fields remain but get() reports -1.
int OpTime::set(int s)
{
    if (s < 0 || s > 86399) {
        valid_ = false;
        return -1;
    }
    hour_ = s / 3600;
    minute_ = (s % 3600) / 60;
    second_ = (s % 3600) % 60;
    secondsOfDay_ = s;
    valid_ = true;
    return 0;
}

int OpTime::set(int hour, int minute, int second)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        valid_ = false;
        return -1;
    }
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    // The fields recombine into seconds since midnight, e.g. 23:59:59 gives 86399, the top of the
    // range set(int) accepts.
    secondsOfDay_ = hour * 3600 + minute * 60 + second;
    valid_ = true;
    return 0;
}

// Adds offset seconds to the current time and turns the result into local clock fields through
// ykLocalTime. It returns seconds of day, or -1 if the sum overflows time_t or the conversion
// fails.
int OpTime::now(long offset)
{
    const time_t current = ::time(nullptr);
    time_t t;
    if (__builtin_add_overflow(static_cast<long>(current), offset, &t)) {
        valid_ = false;
        return -1;
    }
    struct tm local;
    if (!ykLocalTime(t, local)) {
        valid_ = false;
        return -1;
    }
    set(local.tm_hour, local.tm_min, local.tm_sec);
    return get();
}

int OpTime::get() const
{
    return valid_ ? secondsOfDay_ : -1;
}

// Rounds to the nearest minute. At 30 seconds or more the minute goes up, carrying into the hour,
// so 23:59:30 becomes 00:00.
int OpTime::get(int& hour, int& minute) const
{
    if (!valid_)
        return -1;
    int h = hour_;
    int m = minute_;
    if (second_ >= 30) {
        m = minute_ + 1;
        if (m == 60) {
            m = 0;
            h = hour_ + 1;
            if (h == 24)
                h = 0;
        }
    }
    hour = h;
    minute = m;
    return 0;
}

int OpTime::get(int& hour, int& minute, int& second) const
{
    if (!valid_)
        return -1;
    hour = hour_;
    minute = minute_;
    second = second_;
    return 0;
}

// Writes a 12-hour form into this object's own buffer, so the next call overwrites the returned
// text. Hour 0 shows as 12 a.m., hour 12 as 12 p.m., and hour 13 as 01 p.m.
const char* OpTime::getAscii()
{
    const char* suffix = "a.m.";
    int shown = hour_;
    if (hour_ > 11) {
        suffix = "p.m.";
        shown = hour_ - 12;
    }
    if (shown == 0)
        shown = 12;
    std::snprintf(text_, sizeof text_, "%02d:%02d %s", shown, minute_, suffix);
    return text_;
}

OpTime& OpTime::operator=(const OpTime& other)
{
    // Copying goes through set(seconds), so an invalid source, whose get() gives -1, makes this
    // time invalid too.
    if (this != &other)
        set(other.get());
    return *this;
}

// ---- OpWindow -----------------------------------------------------------------

OpWindow::OpWindow() : valid_(false)
{
    set();
}

OpWindow::OpWindow(const std::string& text) : valid_(false)
{
    set(text);
}

OpWindow::OpWindow(OpTime& start, OpTime& end) : valid_(false)
{
    set(start, end);
}

int OpWindow::set(OpTime& start, OpTime& end)
{
    if (!start.isValid() || !end.isValid()) {
        valid_ = false;
        return -1;
    }
    start_ = start;
    end_ = end;
    // The text is the two seconds-of-day values joined by a space, e.g. 3600 and 7200 give "3600
    // 7200". This is the form that set(text) reads back.
    text_ = std::to_string(start_.get()) + " " + std::to_string(end_.get());
    valid_ = true;
    return 0;
}

int OpWindow::set(const std::string& text)
{
    int start = -1;
    int end = -1;
    std::istringstream in(text);
    in >> start;
    // The end is read only if the stream is still good after the start. So "3600" alone hits end
    // of input, leaves end at -1, and is refused.
    if (in.good())
        in >> end;
    if (start < 0 || end < 0) {
        valid_ = false;
        return -1;
    }
    start_.set(start);
    end_.set(end);
    if (!start_.isValid() || !end_.isValid()) {
        valid_ = false;
        return -1;
    }
    // The caller's string is kept exactly as given, spacing included.
    text_ = text;
    valid_ = true;
    return 0;
}

int OpWindow::set()
{
    // By default the window runs from midnight to midnight, which isAllowed treats as open all
    // day.
    OpTime midnight(0);
    return set(midnight, midnight);
}

int OpWindow::get(OpTime& start, OpTime& end) const
{
    if (!valid_)
        return -1;
    start = start_;
    end = end_;
    return 0;
}

int OpWindow::get(std::string& text) const
{
    if (!valid_)
        return -1;
    text = text_;
    return 0;
}

bool OpWindow::isAllowed(const OpTime& t) const
{
    if (!valid_ || !t.isValid())
        return false;
    const int s = start_.get();
    const int e = end_.get();
    const int x = t.get();
    // Equal ends allow every time. Otherwise a start before the end gives a same-day half-open
    // range.
    if (s == e)
        return true;
    if (s < e)
        return s <= x && x < e;
    // A start after the end wraps past midnight. With 22:00 to 06:00 (79200, 21600), 23:00 and
    // 05:00 are allowed and 12:00 is not.
    return x >= s || x < e;
}

OpWindow& OpWindow::operator=(const OpWindow& other)
{
    // No shortcut for self-assignment: a window assigned to itself also gets
    // the text made from its two times.
    if (!other.valid_) {
        valid_ = false;
        return *this;
    }
    OpTime start;
    OpTime end;
    // Because the times pass through get and set, the text is rebuilt rather than copied: a window
    // read from "3600   7200" gets "3600 7200".
    if (other.get(start, end) != 0)
        valid_ = false;
    else
        set(start, end);
    return *this;
}
