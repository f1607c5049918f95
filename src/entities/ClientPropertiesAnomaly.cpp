// ClientProperties: file activity anomaly and data aging.
#include "AppMgr/ClientProperties.h"


#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/ykGlobalParam.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"
#include "entities/ClientPropertiesInternal.h"

// ---- File activity anomaly ---------------------------------------------------------------------

namespace {

// The tag and field numbers below address parts of the alert-list request and response and of the
// client-properties request through the generic message accessors; each accessor call pairs one of
// them with its own literal numbers.
constexpr std::uint32_t kAlertListReqTag = 16778217u;
constexpr std::uint32_t kAlertListRespTag = 16778218u;
constexpr std::uint32_t kAlertListField = 13738010u;
constexpr std::uint32_t kAlertItemTag = 16777220u;
constexpr std::uint32_t kAlertItemObjectField = 9013596u;
constexpr std::uint32_t kAlertObjectTag = 16777219u;
constexpr std::uint32_t kAlertNameField = 3373707u;
constexpr std::uint32_t kSetClientPropsTag = 519516847u;
constexpr std::uint32_t kClientPropsObjectTag = 511888185u;
constexpr std::uint32_t kClientEntityHolderTag = 511172587u;
constexpr std::uint32_t kActivityHolderTag = 507196485u;
constexpr std::uint32_t kActivityListHolderTag = 509201611u;
constexpr std::uint32_t kActivityOptionTag = 519752592u;
// Written as the first field of the single activity-control option in the data-aging-off request;
// the option's other two fields are written as 0.
constexpr int kActivityKindDataAging = 16;

// The client-properties request that switches data aging off for a client.
App::SetClientPropertiesRequest dataAgingOffRequest(unsigned long clientId)
{
    // The request carries the client entity, identified by clientId, and a list holding one
    // activity-control option. The same properties accessor is fetched twice, once for the client
    // branch and once for the activity branch.
    App::SetClientPropertiesRequest request;
    QMMessageBase& props = request.getObjectAccessor(true, true, 2, 2, kSetClientPropsTag, 3693406u, 30, 163);
    props.getObjectAccessor(true, true, 1, 1, kClientPropsObjectTag, ykTag::kClient, 30, 115)
        .getObjectAccessor(true, true, 1, 1, kClientEntityHolderTag, 6586254u, 18, 4)
        .setint64(0, 0, static_cast<std::int64_t>(clientId), ykTag::kClientEntityType, ykTag::kClientId);
    App::ActivityControlOptions option;
    option.setint64(1, 1, kActivityKindDataAging, kActivityOptionTag, 1431273u);
    option.setint64(2, 2, 0, kActivityOptionTag, 15934476u);
    option.setint64(3, 3, 0, kActivityOptionTag, 10878235u);
    // The option built above is appended to the activity list under the properties object, so the
    // request ends up with exactly one entry there.
    request.getObjectAccessor(true, true, 2, 2, kSetClientPropsTag, 3693406u, 30, 163)
        .getObjectAccessor(true, true, 3, 3, kClientPropsObjectTag, 13732965u, 30, 136)
        .getObjectAccessor(true, true, 57, 78, kActivityHolderTag, 9740291u, 30, 294)
        .getlistobject(2, 2, kActivityListHolderTag, 11673456u, true)
        .push_back(option);
    return request;
}

}  // namespace

// Asks for the alert list and scans it for the first alert whose name contains "File Activity
// Anomaly Alert". Only if that alert is active does it send the data-aging-off request for this
// client. It returns 0 when no such alert exists or the alert is inactive. Any serialize, send or
// parse failure returns that status before anything is switched off.
int ClientProperties::disableDataAgingOnAnomaly(EvEvent& log)
{
    static const char* const op = "setAnomalyFlag";
    YKGui::AlertListReq alerts;
    alerts.setint64(2, 2, 1, kAlertListReqTag, 2094723u);
    alerts.setint64(1, 1, 1, kAlertListReqTag, 2829862u);
    std::string xml;
    if (int status = alerts.serialize(xml, false)) {
        log.Debug(op, "Serialization failed for object AlertListReq.");
        return status;
    }
    // Both requests go to the XML handler (kind 1); it answers in place of
    // the request text.
    std::string error;
    if (int status = ykservice::sendServiceRequestInPlace(ykservice::serviceRoad(ykservice::Road::AnomalyAlerts), xml,
                                                           nullptr, error)) {
        log.Debug(op, "error [%s] in sending xml Request", error.c_str());
        return status;
    }
    // After a successful send, xml holds the response text, so it is parsed from the same buffer.
    log.DebugLvl(op, 10, "Response xml[%s]", ykservice::maskSecretXmlAt(10, xml).c_str());
    YKGui::AlertListResp answer;
    if (int status = answer.unserialize(xml)) {
        log.Debug(op, "unserialization failed for xml[%s]", ykservice::maskSecretXmlAt(1, xml).c_str());
        return status;
    }
    bool active = false;
    // The loop stops at the first name match, so any later alert with a matching name is never
    // looked at.
    for (QMMessageBase& item : answer.getlistobject(1, 1, kAlertListRespTag, kAlertListField, false)) {
        const std::string& name = item.getObjectAccessor(true, false, 1, 1, kAlertItemTag, kAlertItemObjectField, 1, 50)
                                      .getstringByRef(2, 2, kAlertObjectTag, kAlertNameField);
        if (name.find("File Activity Anomaly Alert") == std::string::npos) continue;
        // The alert counts as active when the low two bits of its status are clear. A status of 4
        // gives 4 & 3 = 0, which is active; a status of 1 or 2 is inactive.
        active = (item.getint64(12, kAlertItemTag, ykTag::kStatus) & 0x3) == 0;
        break;
    }
    if (!active) return 0;

    App::SetClientPropertiesRequest request = dataAgingOffRequest(getClientId());
    // The buffer still holds the alert-list response and must be emptied before the second request
    // is serialized into it.
    xml.clear();
    if (int status = request.serialize(xml, false)) {
        log.Debug(op, "Serialization failed for object SetClientPropertiesRequest.");
        return status;
    }
    error.clear();
    int status = ykservice::sendServiceRequestInPlace(ykservice::serviceRoad(ykservice::Road::AnomalyDataAgingOff),
                                                      xml, nullptr, error);
    // The response is logged whatever the send status. Only a failure is raised to an error log
    // carrying the client id.
    log.DebugLvl(op, 10, "Response xml[%s].", ykservice::maskSecretXmlAt(10, xml).c_str());
    if (status != 0)
        log.Error(op, "error [%s] in switching data aging off for client [%lu]", error.c_str(), getClientId());
    return status;
}

// Writes 0 and then the real flag, so the property always passes through a reset. A failed reset
// is only logged, and the second write's status is what counts. When the global parameter asks for
// it, it then tries to turn data aging off.
int ClientProperties::setAnomalyFlag(int flag, void* ctx)
{
    static const char* const op = "setAnomalyFlag";
    EvEvent log(op);
    if (setProp(YK_CA_KEY_ANOMALY_FLAG, APPMGR_PROP_INT, 0, ctx) != 0)
        log.Debug(op, "Failed to reset the Anomaly flag");
    int status = setProp(YK_CA_KEY_ANOMALY_FLAG, APPMGR_PROP_INT, flag, ctx);
    // Starts as "false" before the lookup, so the data-aging step runs only if the parameter reads
    // exactly "true".
    std::string disable = "false";
    {
        YKGlobalParam params;
        params.get("bDisableDataAgingOnFileAnomaly", disable, nullptr);
    }
    log.DebugLvl(op, 10, "bDisableDataAgingOnFileAnomaly [%s].", disable.c_str());
    // With flag 3, a successful write and the parameter "true", it carries on. A parameter of
    // "TRUE", a flag of 0 or a failed write returns the write status unchanged.
    if (flag <= 0 || status != 0 || disable != "true") return status;
    // guarded runs the alert check under the given label. Its status becomes the result, replacing
    // the 0 from the write.
    return guarded("ClientProperties::setAnomalyFlag", [&] { return disableDataAgingOnAnomaly(log); });
}

// Records the flag and four file counts as client properties. It builds a console link for this
// client from the web console URL, then writes the event text to the error log and raises a
// critical event. Every write is attempted even after one fails, and the status and error text of
// the first failure are kept.
int ClientProperties::setFileActivityAnomaly(int flag, int created, int modified, int deleted, int renamed, void* ctx)
{
    static const char* const op = "setFileActivityAnomaly";
    // The critical event that reports an anomaly, and its catalogue values.
    constexpr unsigned int kAnomalyEvent = 0x07000125u;
    constexpr int kEventModule = 2;
    constexpr unsigned long kEventCategory = 0x1893D9D1ul;
    clearErrors();
    EvEvent log(op);
    std::string link = "/adminconsole/#/fileAnomaly/<clientId>/?clientName=<clientName>";
    std::string url;
    YKPI_Focus::setFocus(YKPI_Focus::getFocus());
    log.initialize(kEventModule, kEventCategory, 0, nullptr, std::string());
    {
        YKGlobalParam params;
        params.getWebConsoleURL(url, nullptr);
    }
    // Everything from the last "/webconsole" onward is cut off, so the link is appended to the
    // base that comes before it. If that segment is missing, an error is logged and the full URL
    // is used as the base.
    std::string::size_type cut = url.rfind("/webconsole");
    if (cut == std::string::npos)
        log.Error(op, "Could not find proper webconsole URL [%s]", url.c_str());
    else
        url.erase(cut);
    // Both placeholders in the link template are filled in: the numeric client id, then the client
    // name.
    link = FXString::ReplaceAll(url + link, "<clientId>", std::to_string(getClientId()));
    link = FXString::ReplaceAll(link, "<clientName>", EvDebug::getClientName());

    // Every write is made; the first failure is the answer.
    int first = setAnomalyFlag(flag, ctx);
    // errorText_ is copied right away because each later setProp call overwrites it.
    std::string firstText = errorText_;
    const std::pair<const std::string*, int> counts[] = {
        {&YK_CA_KEY_ANOMALY_DELETED_FILES, deleted},
        {&YK_CA_KEY_ANOMALY_CREATED_FILES, created},
        {&YK_CA_KEY_ANOMALY_MODIFIED_FILES, modified},
        {&YK_CA_KEY_ANOMALY_RENAMED_FILES, renamed},
    };
    for (const auto& count : counts) {
        int status = setProp(*count.first, APPMGR_PROP_INT, count.second, ctx);
        // Only the first failing write is recorded; later failures are ignored once first is
        // nonzero.
        if (first == 0 && status != 0) {
            first = status;
            firstText = errorText_;
        }
    }

    std::string kinds;
    // Each set bit adds one word. Flag 5 (bits 0x1 and 0x4) gives "Created Modified ", and bits
    // above 0x8 add nothing.
    if (flag & 0x1) kinds += "Created ";
    if (flag & 0x2) kinds += "Renamed ";
    if (flag & 0x4) kinds += "Modified ";
    if (flag & 0x8) kinds += "Deleted ";
    // The event takes its arguments twice: formatting consumes them.
    const auto addArguments = [&] {
        log << kinds.c_str() << modified << deleted << renamed << created << link.c_str();
    };
    addArguments();
    // A zeroed 1024-byte buffer receives the event text formatted by evPrintf with the arguments
    // just queued.
    char text[1024] = {};
    log.evPrintf(kAnomalyEvent, text, sizeof text, 0);
    log.Error(op, "setting anomaly flag %s", text);
    // The same arguments are queued again, in the same order, for the critical event.
    addArguments();
    log.CriticalEvent(kAnomalyEvent, 0, 0);

    // Restores the first failure's text so the caller sees the error that belongs to the returned
    // status, not one from a later write.
    errorText_ = firstText;
    return status_ = first;
}
