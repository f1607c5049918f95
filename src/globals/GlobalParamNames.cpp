// The global-parameter name table: every name constant in build order, the
// second names, and the per-application-type arrays built from them.
//
// All of it is built by this unit's initialiser in the order of definition:
// the names (each second name right after its source), then the arrays,
// which copy the names they hold. Nothing here reads a constant of another
// unit, so the table does not depend on the order in which units start.
// Names private to the library sit in the unnamed namespace, where the
// unit's global-parameter accessors can use them by name.
#include "AppMgr/GlobalParamNames.h"


#include "AppMgr/GlobalParamCacheLRU.h"
#include "foundation/SecretNames.h"
#include "globals/GlobalParamLog.h"

#define YK_GPN_EXPORTED(row, id, literal) extern const std::string id = literal;
#define YK_GPN_UNIT(row, id, literal) \
    namespace {                       \
    const std::string id = literal;   \
    }
#define YK_GPN_SHARED(row, id, literal) YK_GPN_UNIT(row, id, literal)
#define YK_GPN_ALIAS(row, id, source, literal) extern const std::string id = source;
#define YK_GPN_ARRAY_BEGIN(array, size) extern const std::string array[size] = {
#define YK_GPN_SLOT(array, id, constant) constant,
#define YK_GPN_ARRAY_END(array, size) };
#include "names/GlobalParamNames.def"

namespace {

// Defaults of the job high-priority mark and its switch.
[[maybe_unused]] constexpr int DEF_JOB_HIGH_PRIORITY_MARK = 100;
[[maybe_unused]] constexpr int DEF_JOB_HIGH_PRIORITY_MARK_ENABLE = 0;

// Each array lists its slots by application type id: slot i must name id i,
// and every slot up to the array's size must be there (a short initialiser
// would leave the missing slots empty instead of naming them invalid).
template <std::size_t N>
constexpr bool slotsRunById(const int (&ids)[N], std::size_t size)
{
    if (N != size) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (ids[i] != static_cast<int>(i)) return false;
    return true;
}

#define YK_GPN_ARRAY_BEGIN(array, size) constexpr int array##Ids[] = {
#define YK_GPN_SLOT(array, id, constant) id,
#define YK_GPN_ARRAY_END(array, size) \
    }                                 \
    ;                                 \
    static_assert(slotsRunById(array##Ids, size), #array ": one slot per application type id, in id order");
#include "names/GlobalParamNames.def"

struct AppTypeArray {
    const std::string* slots;
    std::int64_t size;
};

}  // namespace

const std::string& getAppTypeGlobalParamName(YkAppTypeParam param, std::int64_t appTypeId)
{
    static constexpr AppTypeArray arrays[] = {
        {appTypePriorityTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeCaseSensitivityTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeDirOrderTable, YK_APPTYPE_DIR_PARAM_SLOTS},
        {appTypeDirDelimiterTable, YK_APPTYPE_DIR_PARAM_SLOTS},
        {appTypeChunkSizeMBTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeUpdateRecoverySecTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeUpdateIntervalSecTable, YK_APPTYPE_PARAM_SLOTS},
    };
    const auto which = static_cast<std::size_t>(param);
    if (which >= sizeof(arrays) / sizeof(arrays[0])) return YK_INVALID_PROPERTY;
    const AppTypeArray& a = arrays[which];
    if (appTypeId < 0 || appTypeId >= a.size) return YK_INVALID_PROPERTY;
    return a.slots[appTypeId];
}

const YkGlobalParamNameRow* ykGlobalParamNameTable(std::size_t& count)
{
#define YK_GPN_EXPORTED(row, id, literal) \
    {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Exported, &id},
#define YK_GPN_UNIT(row, id, literal) {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Unit, &id},
#define YK_GPN_SHARED(row, id, literal) {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Shared, &id},
#define YK_GPN_HOLE(row) {row, "", "", 0, YkGlobalParamNameRow::Hole, nullptr},
#define YK_GPN_ALIAS(row, id, source, literal) \
    {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Alias, &id},
    static const YkGlobalParamNameRow rows[] = {
#include "names/GlobalParamNames.def"
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// ---- names of the value cache and the masking of secret values
//
// Defined after every name above, so they copy names already built.


extern const std::string liveLookupList[YK_LIVE_LOOKUP_PARAM_COUNT] = {
    JM_CURRENT_JOB_ACTIVITY_LEVEL,
    JM_JOB_ACTIVITY_LEVEL_HIGH_WATER_MARK,
    JM_JOB_ACTIVITY_LEVEL_LOW_WATER_MARK,
    JM_CURRENT_SRMJOB_ACTIVITY_LEVEL,
    JM_SRMJOB_ACTIVITY_LEVEL_HIGH_WATER_MARK,
    JM_REPLICATION_ACTIVITY_LEVEL_HIGH_WATER_MARK,
    JOBS_COMPLETE_PAST_OPER_WINDOW,
    JOBS_COMPLETE_IF_ACT_DISABLED,
    JOBS_QUEUED_IF_JOBS_RUNNNING,
    SECURE_AGENT_INSTALL,
    YK_ALERT_SENDERS_ADDRESS,
    YK_ALERT_SMTP_PORT,
    YK_ALERT_SMTP_MAX_MESSAGE_SIZE_KB,
    YK_ALERT_SMTP_PASSWORD,
    YK_ALERT_SMTP_IS_SSL,
    YK_ALERT_SMTP_IS_CREDENTIAL,
    YK_ALERT_SMTP_USERNAME,
    YK_ALERT_SMTP_DISPLAY_NAME,
    YK_SMTP_REGISTERUSER_EMAIL_TEMPLATE,
    YK_SMTP_RESET_PASSWORD_EMAIL_TEMPLATE,
    YK_ALERT_SMTP_START_TLS,
    ZENTRAV_SURVEY_DOWNLOADSITE,
    ZENTRAV_SURVEY_UPLOADSITE,
    ZENTRAV_SURVEY_UPLOADSITE_PASSWD,
    ZENTRAV_SURVEY_UPLOADSITE_USER,
    ZENTRAV_SURVEY_REGISTRATIONSITE,
    ZENTRAV_SURVEY_REGISTRATIONSITE_PASSWD,
    ZENTRAV_SURVEY_REGISTRATIONSITE_USER,
    ZENTRAV_SURVEY_ENABLED,
    ZENTRAV_SURVEY_YKMETRICSERVER,
    ZENTRAV_SURVEY_LASTCOLLECTIONTIME,
    ZENTRAV_SURVEY_LASTSCRIPTDOWNLOADTIME,
    ZENTRAV_SURVEY_LASTUPLOADTIME,
    ZENTRAV_SURVEY_COLLECTION_FREQ_HOURS,
    ZENTRAV_SURVEY_UPLOAD_FREQ_DAYS,
    ZENTRAV_SURVEY_USE_METRICS_AS_PROXY,
    ZENTRAV_SURVEY_USE_METRICS_GATEWAY,
    DEF_ZENTRAV_SURVEY_MAILID,
    KORVEL_REGISTRAION_INFO,
    ZENTRAV_SURVEY_SPECIAL_CLIENTGROUP,
    ZENTRAV_SURVEY_FORWARD,
    ZENTRAV_SURVEY_PROXY_CLIENT,
    ZENTRAV_SURVEY_DATACOLLECTION_TIME,
    ZENTRAV_SURVEY_PROXYCLIENT_ENABLED,
    ZENTRAV_SURVEY_PRIVATE_DOWNLOADSITE,
    ZENTRAV_SURVEY_PRIVATE_UPLOADSITE,
    ZENTRAV_SURVEY_PRIVATE_ENABLED,
    ZENTRAV_SURVEY_PRIVATE_SPECIAL_CLIENTGROUP,
    ZENTRAV_SURVEY_PRIVATE_PROXY_CLIENT,
    ZENTRAV_SURVEY_PRIVATE_DATACOLLECTION_TIME,
    ZENTRAV_SURVEY_PRIVATE_PROXYCLIENT_ENABLED,
    ZENTRAV_SURVEY_PRIVATE_LASTCOLLECTIONTIME,
    ZENTRAV_SURVEY_PRIVATE_LASTSCRIPTDOWNLOADTIME,
    ZENTRAV_SURVEY_PRIVATE_LASTUPLOADTIME,
    ZENTRAV_SURVEY_PRIVATE_COLLECTION_FREQ_HOURS,
    ZENTRAV_SURVEY_PRIVATE_UPLOAD_FREQ_DAYS,
    KORVEL_PRIVATE_REGISTRAION_INFO,
    DEF_ZENTRAV_SURVEY_PRIVATE_MAILID,
    ZENTRAV_SURVEY_PRIVATE_UPLOADSITE_PASSWD,
    ZENTRAV_SURVEY_PRIVATE_UPLOADSITE_USER,
    ZENTRAV_SURVEY_RUNNING,
    ZENTRAV_USE_PROXY_AUTHENTICATION,
    ZENTRAV_SURVEY_RANDOMIZATION,
    ZENTRAV_SURVEY_SCRUB_PATH_INFO,
    ZENTRAV_SURVEY_PRIVATE_SCRUB_PATH_INFO,
    ZENTRAV_SURVEY_EXCLUDE_SCRUBLIST,
    ZENTRAV_SURVEY_PRIVATE_EXCLUDE_SCRUBLIST,
    ZENTRAV_SURVEY_SCRUBREGEX,
    METRICREPORT_SEARCH_SYNC_TIME,
    ZENTRAV_SURVEY_PRIVATE_SCRUBREGEX,
    ZENTRAV_SURVEY_LAST_TROUBLESHOOTING_XML_DOWNLOADTIME,
    ZENTRAV_SURVEY_TROUBLESHOOTING_XML_REQUEST_QUEUE,
    ZENTRAV_SURVEY_LAST_TROUBLESHOOTING_XML_REQUEST_ID,
    ZENTRAV_SURVEY_WIA_SCHEDULE_ID_LIST,
    ZENTRAV_SURVEY_LAST_PROACTIVESUPPORT_XML_REQUEST_ID,
    ZENTRAV_SURVEY_SCHEDULE_INTERVAL_OPTION,
    ZENTRAV_SURVEY_CHANGED,
    ZENTRAV_METRICS_REPORTING_SERVER_ENABLED,
    ZENTRAV_METRICS_DIRECTDIP_ENABLED,
    ZENTRAV_METRICS_DIRECTDIP_LASTCOLLECTIONTIME,
    ZENTRAV_METRICS_LAST_REMOTE_OPS_XML_REQUEST_ID,
    CUSTOMREPORT_SEARCH_SYNC_TIME,
    SW_STORE_AUTOUPDATE_LASTUPDATESTATUS,
    SW_STORE_AUTOUPDATE_LASTUPDATEMESSAGE,
    SW_STORE_AUTOUPDATE_LASTUPDATETIME,
    "PushMetricReportContentonDemand",
};

extern const std::string gatedUpdateList[YK_GATED_UPDATE_PARAM_COUNT] = {JM_CURRENT_JOB_ACTIVITY_LEVEL};

const char* ykGlobalParamLogValue(const std::string& name, const std::string& value)
{
    const bool secret = value == PREVENT_ADMIN_ACCESS_ENABLED || ykIsSecretName(name);
    return secret ? YK_GLOBAL_PARAM_MASKED_VALUE : value.c_str();
}
