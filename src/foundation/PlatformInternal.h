// State and helpers shared by the platform sources (Platform.cpp,
// LQSDb.cpp, CloudReqId.cpp); none of it is exported from the library.
#pragma once

#include <atomic>

#include "AppMgr/Platform.h"
#include "YKPlatformInfo.h"

namespace platform_detail __attribute__((visibility("hidden"))) {

// The platform lock; defined in Platform.cpp, before the other unit state.
extern YkCriticalSection platformCriticalSection;

// Set when the new get-interface path is turned off (setting or control).
extern std::atomic<bool> disableNewAppMgrGetInterface;

// Stop request for the local-database status monitor thread.
extern std::atomic<bool> monitorStopRequested;

inline YKPlatformInfo focusedInfo()
{
    YKPlatformInfo info;
    info.setFocus(YKPI_Focus::getFocus());
    return info;
}

// 32-bit read of a configuration number: true when found.
inline bool readNumber(const char* section, const char* key, unsigned int& out)
{
    YKPlatformInfo info = focusedInfo();
    unsigned long long v = 0;
    if (!info.getNumber(section, key, v)) return false;
    out = static_cast<unsigned int>(v);
    return true;
}

}  // namespace platform_detail
