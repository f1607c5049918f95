// Points in time: seconds since the epoch with the local broken-down time kept
// beside them, and the tagged forms used as backup and change reference times.
#pragma once

#include <ctime>
#include <string>

// Calendar components of a date, by number.
enum DateComponent : int {
    YKDATE_RESERVED_0 = 0,
    YKDATE_RESERVED_1 = 1,
    YKDATE_YEAR = 2,    // full year (2024)
    YKDATE_MONTH = 3,   // 0 to 11, January is 0
    YKDATE_RESERVED_4 = 4,
    YKDATE_DAY = 5,     // day of month, 1 to 31
    YKDATE_HOUR = 6,    // 0 to 23
    YKDATE_MINUTE = 7,  // 0 to 59
    YKDATE_SECOND = 8,  // 0 to 60
};

class YKDate {
public:
    YKDate();  // now
    YKDate(const long& t);
    YKDate(const YKDate& other);  // copies the time value; the local time is recomputed
    virtual ~YKDate();

    // Comparisons look at the time values only.
    virtual bool operator<(const YKDate& other) const;
    virtual bool operator>(const YKDate& other) const;
    virtual bool operator==(const YKDate& other) const;
    virtual bool operator!=(const YKDate& other) const;
    virtual YKDate& operator=(const YKDate& other);

    virtual long toUnixTime() const;
    virtual void setTime(long t);
    // "Date: " month "/" day "/" year " " hour ":" minute ":" second, each
    // padded with spaces ("%2d", year "%4d"), month counted from 1.
    virtual std::string toString() const;
    // The component's value; -1 for a number that names no kept component.
    virtual int getComponent(DateComponent c) const;
    // Sets one component and normalises the date as local time, letting the C
    // library decide whether daylight saving applies at the new date (so 12:00
    // stays 12:00 across a daylight-saving boundary). Returns 0; -1 for a
    // number that names no component (0, above 8, negative) or when the
    // resulting date cannot be represented, in both cases changing nothing.
    // 1 and 4 change nothing and return 0.
    virtual int setComponent(DateComponent c, int v);

    // Local broken-down time from the time value (unchanged when the C
    // library rejects the value).
    void compute();
    // Time value from the broken-down time read as local time (fields are
    // normalised in place); -1 when they cannot be represented.
    void compute_reverse();

private:
    time_t time_;
    struct tm tm_;  // tm_year holds the full year
};

class BackupRefTime : public YKDate {
public:
    BackupRefTime(int type, const YKDate& date);
    explicit BackupRefTime(int type);
    BackupRefTime(const BackupRefTime& other);
    ~BackupRefTime() override;
    using YKDate::operator=;
    virtual BackupRefTime& operator=(const BackupRefTime& other);

    int getBackupType() const { return backupType_; }
    void setBackupType(int type) { backupType_ = type; }

private:
    int backupType_;
};

class ChangeRefTime : public YKDate {
public:
    ChangeRefTime(int type, const YKDate& date);
    ChangeRefTime(const ChangeRefTime& other);
    ~ChangeRefTime() override;
    using YKDate::operator=;
    virtual ChangeRefTime& operator=(const ChangeRefTime& other);

    int getChangeType() const { return changeType_; }

private:
    int changeType_;
};
