/*
 * Each EvEventWrapper owns its own EvDebug handle tied to the shared global log instance, and
 * routes its Debug and DebugLvl overloads through one write method. Building a wrapper sets up the
 * handle and, when more than 120 seconds have passed since the process-wide startTime, refreshes
 * the logging parameters and moves startTime forward. The handle is deleted when the wrapper is
 * destroyed.
 */
#include "AppMgr/APPEventWrapper.h"

#include <cstdarg>

#include "EvDebug.h"

namespace {
// Module code of the library's log entries.
constexpr unsigned int kModuleCode = 412342737;
// Logging parameters are refreshed when a wrapper is made more than this
// many seconds after the last refresh.
constexpr long long kRefreshSeconds = 120;
}  // namespace

// Shared log instance that every wrapper's EvDebug handle is built on.
EvDebugFileInstance applicationMgrGloableInst;

int EvEventWrapper::m_logLevel = 1;
std::atomic<bool> EvEventWrapper::initialize{false};
// Zero-filled at start; passed as the system name with every message.
char EvEventWrapper::sysName[1025] = {};
// Starts at load time, so the first refresh happens only with a wrapper made more than 120 seconds
// later.
std::atomic<long long> EvEventWrapper::startTime{static_cast<long long>(std::time(nullptr))};

EvEventWrapper::EvEventWrapper() { init(); }

EvEventWrapper::EvEventWrapper(const char* name) : name_(name ? name : "") { init(); }

EvEventWrapper::~EvEventWrapper()
{
    delete handle_;
    handle_ = nullptr;
}

void EvEventWrapper::init()
{
    // The handle is made once per wrapper and deleted in the destructor.
    if (!handle_) handle_ = new EvDebug(&applicationMgrGloableInst);
    handle_->initialize(kModuleCode, 0, false, std::string());
    handle_->setLogFileSize(5);
    initialize.store(true);
    long long now = static_cast<long long>(std::time(nullptr));
    // Example: startTime 1000 and now 1121 gives 121 > 120, so parameters are refreshed and
    // startTime becomes about 1121; at 1120 nothing happens.
    if (now - startTime.load() > kRefreshSeconds) {
        handle_->refreshAllParams();
        startTime.store(static_cast<long long>(std::time(nullptr)));
    }
}

void EvEventWrapper::write(const char* op, int level, const char* format, va_list args)
{
    if (handle_) handle_->handleMsgEventDebug_NEW(level, op, -1, 0, sysName, format, args);
}

void EvEventWrapper::Debug(const char* op, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(op, level, format, args);
    va_end(args);
}

void EvEventWrapper::DebugLvl(const char* op, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(op, level, format, args);
    va_end(args);
}

void EvEventWrapper::Debug(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(name_.c_str(), level, format, args);
    va_end(args);
}

// Without an explicit level, messages are written at level 1.
void EvEventWrapper::Debug(const char* op, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(op, 1, format, args);
    va_end(args);
}
