// Per-operation logging object of the library.
#pragma once

#include <atomic>
#include <cstdarg>
#include <ctime>
#include <string>

class EvDebug;
class EvDebugFileInstance;

// The library's one log-file instance; every wrapper's handle is built on it.
extern EvDebugFileInstance applicationMgrGloableInst;

// An operation makes one on its stack, named "Class::operation", and writes
// its messages through it; the wrapper owns one debug-log handle on the
// library's log file. Not copyable.
class EvEventWrapper {
public:
    EvEventWrapper();
    explicit EvEventWrapper(const char* name);
    ~EvEventWrapper();
    EvEventWrapper(const EvEventWrapper&) = delete;
    EvEventWrapper& operator=(const EvEventWrapper&) = delete;

    // Creates and configures the handle; refreshes the logging parameters
    // at most once every 120 seconds across the library.
    void init();

    // One message at level under the operation name op.
    void Debug(const char* op, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void DebugLvl(const char* op, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // One message at level under the wrapper's own name.
    void Debug(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // One message at level 1 under the operation name op.
    void Debug(const char* op, const char* format, ...) __attribute__((format(printf, 3, 4)));

    const std::string& getName() const { return name_; }

    static int m_logLevel;
    static std::atomic<bool> initialize;
    static char sysName[1025];

    // Time of the last refresh of the logging parameters (seconds since
    // the epoch).
    static std::atomic<long long> startTime;

private:
    void write(const char* op, int level, const char* format, va_list args);

    std::string name_;
    EvDebug* handle_ = nullptr;
};
