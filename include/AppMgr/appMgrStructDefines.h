// Records, enumerations and status codes shared by every area of the
// application manager.
#pragma once

// Status codes.
#define YK_STATUS(name, value, text) constexpr int name = value;
#include "AppMgr/appMgrStatusCodes.def"

// Stored text of a status, or nullptr when the status carries none of its own.
const char* ykStatusText(int status);

// Upper bound on how often a read repeats a request that answered
// YK_APPMGR_LQSDB_NET_FALLBACK.
constexpr int YK_MAX_NET_FALLBACK_REPEATS = 3;
