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

// Kind of back-end interface object asked of the back-end library; the
// printed names come from getAppMgrInterfaceName.
enum AppMgrLibInterfaceType {
    UnknownInterfaceType = 0,
    AdaptersInterfaceType = 1,
    AppIdInterfaceType = 2,
    KorvelInterfaceType = 3,
    ClientInterfaceType = 4,
    AppTypeInterfaceType = 5,
    InstInterfaceType = 6,
    BSInterfaceType = 7,
    SCInterfaceType = 8,
    GlobalParamInterfaceType = 9,
    ClientGroupInterfaceType = 10,
    SnapInterfaceType = 11,
    MailBoxDelegateInterfaceType = 12,
    LogMonitorInterfaceType = 13,
    PlxBackupInterfaceType = 14,
    CACertificateInterfaceType = 15,
    CertificateInterfaceType = 16
};

// The back end's entry point "getLibraryInterface": a new interface object of
// the kind asked for (as a pointer to that kind's interface class, converted
// to void*), owned by the caller, or null.
typedef void* (*AppMgrLibInterfaceFunction)(AppMgrLibInterfaceType type);
// Back-end hooks: the message cache switch, the session-pool clean-up and
// the session termination.
typedef void (*AppMgrEnableCacheFunction)(bool enable);
typedef void (*AppMgrSessionFunction)();

// Operational controls of the local configuration database layer.
enum AppMgr_LQSControlTypes {
    AppMgr_LQSControl_GetInterface = 0,      // the interface-disable switch
    AppMgr_LQSControl_RemoteQueries = 1,     // remote queries of the local database
    AppMgr_LQSControl_RemotePropQueries = 2  // remote property queries of the local database
};
