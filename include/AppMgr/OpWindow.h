// Operation windows: the times of day at which an operation may run.
#pragma once

#include <string>

// Names of the operation windows (the stored property names).
#define YK_OPWINDOW_NAME(id, literal) extern const std::string id;
#include "AppMgr/names/OpWindowExported.def"

// One time of day.
class OpTime {
public:
    OpTime();
    explicit OpTime(int secondsOfDay);
    OpTime(int hour, int minute, int second);

    // 0, or -1 (time invalid, other fields kept) when out of range.
    int set(int secondsOfDay);
    int set(int hour, int minute, int second);
    // Sets the local time of day of now + offset seconds; its seconds of day,
    // or -1.
    int now(long offset);
    // Seconds of day, or -1 when invalid.
    int get() const;
    // The nearest whole minute (30 seconds round up); -1 when invalid.
    int get(int& hour, int& minute) const;
    int get(int& hour, int& minute, int& second) const;
    // "%02d:%02d %s" with the 12-hour clock and "a.m."/"p.m."; points into
    // this time, valid until the next call.
    const char* getAscii();
    bool isValid() const { return valid_; }
    OpTime& operator=(const OpTime& other);
    OpTime(const OpTime& other) = default;

private:
    int hour_;
    int minute_;
    int second_;
    int secondsOfDay_;
    char text_[128];
    bool valid_;
};

// A window from start (inclusive) to end (exclusive); start == end is open all
// day, start > end runs past midnight. Its text is "<start> <end>" in seconds
// of day.
class OpWindow {
public:
    OpWindow();  // 00:00:00 to 00:00:00, "0 0"
    explicit OpWindow(const std::string& text);
    OpWindow(OpTime& start, OpTime& end);
    OpWindow(const OpWindow& other) = default;

    int set(OpTime& start, OpTime& end);
    int set(const std::string& text);
    int set();
    int get(OpTime& start, OpTime& end) const;
    int get(std::string& text) const;
    bool isValid() const { return valid_; }
    bool isAllowed(const OpTime& t) const;
    // Takes other's two times; the text is rebuilt from them.
    OpWindow& operator=(const OpWindow& other);

private:
    std::string text_;
    OpTime end_;
    OpTime start_;
    bool valid_;
};
