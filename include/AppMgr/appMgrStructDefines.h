// Records, enumerations and status codes shared by every area of the
// application manager.
#pragma once

#include <string>

// Status codes.
#define YK_STATUS(name, value, text) constexpr int name = value;
#include "AppMgr/appMgrStatusCodes.def"

// Stored text of a status, or nullptr when the status carries none of its own.
const char* ykStatusText(int status);

// Whether a name (of a record, a node level or a property) or another
// narrow text (a value, a list item) may be sent to the back end: it holds
// no NUL byte. The back end takes texts as C strings, so a name holding one
// would be taken for another that shares its part before the NUL ("x\0one"
// and "x\0two" would be one name) and a value would be stored cut.
bool ykIsStorableName(const std::string& name);

// Upper bound on how often a read repeats a request that answered
// YK_APPMGR_LQSDB_NET_FALLBACK.
constexpr int YK_MAX_NET_FALLBACK_REPEATS = 3;

// Kind of back-end interface object asked of the back-end library; the
// printed names come from getAppMgrInterfaceName.
enum AppMgrLibInterfaceType : int {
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

// ------------------------------------------------------------------ adapters
// Records and enumerations of the adapters interface (kind 1). Records the
// back end alone fills or reads are declared here only; the ones this
// library or the reference back end store are laid out in full.
#include <string>

// Fixed arguments of the Zazad Uvade list (adapters operation 14): the list
// kind, its option and its flag, always sent as 2, 0, 0.
using YkZazadUvadeListType = int;
using YkZazadUvadeListOption = int;
using YkZazadUvadeListFlag = int;
constexpr YkZazadUvadeListType YK_ZAZADUVADE_LIST_TYPE = 2;
constexpr YkZazadUvadeListOption YK_ZAZADUVADE_LIST_OPTION = 0;
constexpr YkZazadUvadeListFlag YK_ZAZADUVADE_LIST_FLAG = 0;

// Application type of an agent, as its numeric id.
enum YKAppType : unsigned long {
    YK_APPTYPE_UNKNOWN = 0,
};

// Which property table a property query searches (1: clients, 4: subclients).
enum PropTableType : int {
    YK_PROP_TABLE_CLIENT = 1,
    YK_PROP_TABLE_SUBCLIENT = 4,
};
// Which content table a content query searches (2: subclients).
enum ContentTableType : int {
    YK_CONTENT_TABLE_SUBCLIENT = 2,
};
// Level at which the deciding operation window rule is defined; the back
// end reports it.
enum OpwindowRuleLevel : int {
    YK_OPWINDOW_RULE_LEVEL_NONE = 0,
};
// Kinds the back end defines; passed through as their int values.
enum YK_FILTERS_TYPES : int;
enum TPPMType : int;
namespace YkEntities {
enum EntityType : int;
}

// One entry of a GUID lookup by name.
struct GUIDNameInfo {
    std::string name;
    std::string guid;
    unsigned long id = 0;
    int entityType = 0;
};

// One custom calendar.
struct CustomCalendarInfo {
    unsigned long calendarId = 0;
    std::string name;
    std::string description;
    unsigned long flags = 0;
    long startYear = 0;      // first year of the calendar
    int startMonth = 1;      // month in which its year begins, 1 to 12
    int firstDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

// One month of a custom calendar.
struct CustomCalendarMonthInfo {
    unsigned long calendarId = 0;
    long year = 0;
    int month = 0;           // 1 to 12 within the calendar's year
    std::string name;
    long startTime = 0;      // seconds since the epoch
    long endTime = 0;        // seconds since the epoch
};

// Time-zone information of the back end.
struct TimeZoneInfo {
    unsigned long timeZoneId = 0;
    std::string name;
    std::string standardName;
    std::string daylightName;
    long bias = 0;           // minutes west of UTC
    long standardBias = 0;
    long daylightBias = 0;
};

// A replication destination path and its volume.
struct DestVolumesInfo {
    std::string path;
    std::string volumeName;
};

// Records the back end fills and reads; this library only passes them on.
struct OracleRacInstanceInfo;
struct SubclientContentInfo;
struct MSSQLInstanceInfo90;
struct MailBoxHistory;
struct nasSubClientConf;
struct FirewallConfigurations;
struct FirewallTrivialConf;
struct proxyTPPM;
struct VSAAFLinkInfo;
struct VSAJobLinkInfo;
struct YKDataBuffer;
class EvAlertEx;
class EvMessageContainer;
namespace YKGui {
class AlertEvAlertExList;
class ControlSRMAdvisories;
class SyncSRMClientAdvisories;
class SyncSRMSourceAdvisories;
class AlertSRMAdvisoryTypeListReq;
class AlertSRMAdvisoryTypeListResp;
}
namespace App {
class GetHTTPProxySettingsReq;
class HTTPProxySettings;
}
