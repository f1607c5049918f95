// ERAppId's requests for the last successful disaster-recovery backup, over
// the service road; they need no node. The search for the disaster-recovery
// application and its archive groups are in nodequeries/ERAppId.cpp.
#include "AppMgr/ERAppId.h"

#include <cstdint>
#include <string>

#include "EvDebug.h"
#include "EvMessageContainer.h"
#include "QMMessageClasses.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

using namespace ykservice;

namespace {

// The two event message ids that raiseEvent fills with arguments; an event carrying any other
// positive id is still raised, just with no arguments appended.
constexpr int kEventThreeArguments = 0x23000ad8;
constexpr int kEventWithJobId = 0x23000ad9;

// Request and answer fields.
constexpr std::uint32_t kFlagField = 7114010u;
constexpr std::uint32_t kSubclientField = 14483979u;
constexpr std::uint32_t kFirstTimeField = 6091538u;
constexpr std::uint32_t kSecondTimeField = 11806667u;
constexpr std::uint32_t kEventField = 1912318u;
constexpr std::uint32_t kEventTag = 507830814u;
constexpr std::uint32_t kEventIdField = 2432520u;
// The event's three argument fields; argument i is read at position i + 2 of the event object,
// after its id at position 1.
constexpr std::uint32_t kEventArgumentFields[] = {15604529u, 11890820u, 7561091u};

const char* const kSerializeFailure = "Failed to serialize [App::GetLastSuccessfulDRBackupReq] with errorCode [%d].";
const char* const kDecodeFailure =
    "Failed to unserialize [App::GetLastSuccessfulDRBackupResp] with errorCode [%d] for XML [%s].";

// The request, the road and its two failure lines.
int lastBackup(Road road, App::GetLastSuccessfulDRBackupReq& request, App::GetLastSuccessfulDRBackupResp& answer,
               void* ctx, int& status, std::string& errorText, ServiceExchange& ex)
{
    const ServiceRoad& row = serviceRoad(road);
    // Both queries go through here, so they share the road's run and its two failure lines;
    // ex.failed tells which step broke, and the answer XML is logged only through maskSecretXml.
    const int result = runServiceRoad(row, request, answer, ctx, status, errorText, &ex);
    EvDebug log;
    if (ex.failed == Step::Serialize) log.Error(row.label, kSerializeFailure, result);
    if (ex.failed == Step::Decode) log.Error(row.label, kDecodeFailure, result, maskSecretXml(ex.answerText).c_str());
    return result;
}

// The event the answer carries, when it names one: raised and written to
// the debug log.
void raiseEvent(const char* label, const App::GetLastSuccessfulDRBackupResp& answer, std::int64_t jobId,
                int eventNumber)
{
    const std::uint32_t tag = answer.getTagID();
    // Nothing is raised when the answer holds no event or, below, when the event holds no id.
    if (!answer.isSet(4, tag, kEventField)) return;
    const QMMessageBase& event =
        const_cast<App::GetLastSuccessfulDRBackupResp&>(answer).getObjectAccessor(true, false, 4, 4, tag,
                                                                                   kEventField, 30, 507);
    if (!event.isSet(1, kEventTag, kEventIdField)) return;
    EvMessageContainer message(static_cast<int>(event.getint64(1, kEventTag, kEventIdField)));
    int argument[3];
    // All three arguments are read whatever the id, each narrowed from 64 bits to int.
    for (int i = 0; i < 3; ++i) argument[i] = static_cast<int>(event.getint64(i + 2, kEventTag, kEventArgumentFields[i]));
    if (message.GetMessageID() == kEventThreeArguments) {
        message << argument[0] << argument[1] << argument[2];
    } else if (message.GetMessageID() == kEventWithJobId) {
        // This id takes four values, with the job id read from the answer placed after the first
        // argument.
        message << argument[0] << jobId << argument[1] << argument[2];
    }
    // A zero or negative id is dropped only here, after the argument step, so no event is raised
    // for it.
    if (message.GetMessageID() <= 0) return;
    EvEvent::InfoEvent(message, static_cast<long long>(eventNumber), 0);
    char text[4104] = {};
    EvEvent::evPrintf(message, text, sizeof text, 0);
    // The last byte is forced to NUL so that the debug line ends inside the buffer even when
    // evPrintf fills it.
    text[sizeof text - 1] = '\0';
    EvDebug().Debug(label, "%s", text);
}

}  // namespace

int ERAppId::getLastSuccessFulDRBackup(std::int64_t& jobId, std::int64_t& jobTime, const std::string& /*text*/,
                                       bool flag, void* ctx)
{
    clearErrors();
    App::GetLastSuccessfulDRBackupReq request;
    // flag is sent as 1 or 0 and, below, also picks which of the two time fields is read from the
    // answer.
    request.setint64(1, 1, flag ? 1 : 0, request.getTagID(), kFlagField);
    App::GetLastSuccessfulDRBackupResp answer;
    ServiceExchange ex;
    const int result = lastBackup(Road::DrLastBackup, request, answer, ctx, status, errorString, ex);
    // A road failure wins over the service status; on either, jobId and jobTime keep whatever the
    // caller passed in.
    if (result != 0 || status != 0) return result != 0 ? result : status;
    const std::uint32_t tag = answer.getTagID();
    jobId = answer.getint64(1, tag, ykTag::kJobId);
    jobTime = flag ? answer.getint64(2, tag, kFirstTimeField) : answer.getint64(3, tag, kSecondTimeField);
    return status;
}

int ERAppId::getDRBackupTimeForDelayStubbing(int subclientId, std::int64_t& jobId, std::int64_t& jobTime,
                                             std::string& text, int eventNumber, void* ctx)
{
    const char* const label = serviceRoad(Road::DrBackupForStubbing).label;
    clearErrors();
    // The outputs are zeroed first, so every failure below leaves 0 for the job id and the time.
    text.clear();
    jobId = 0;
    jobTime = 0;
    App::GetLastSuccessfulDRBackupReq request;
    const std::uint32_t requestTag = request.getTagID();
    // This request always sends flag 1 and names the subclient in its own entity, so the answer's
    // first time field is the one read below.
    request.setint64(1, 1, 1, requestTag, kFlagField);
    QMMessageBase& subclient = request.getObjectAccessor(true, true, 2, 2, requestTag, kSubclientField, 18, 10);
    subclient.setint64(0, 0, subclientId, ykTag::kSubclientEntityType, ykTag::kSubclientId);
    App::GetLastSuccessfulDRBackupResp answer;
    ServiceExchange ex;
    const int result = lastBackup(Road::DrBackupForStubbing, request, answer, ctx, status, errorString, ex);
    // Only a serialize failure returns the road's result and skips the debug line; any other road
    // failure returns status, with the outputs still 0.
    if (ex.failed == Step::Serialize) return result;
    if (result == 0 && status == 0) {
        const std::uint32_t tag = answer.getTagID();
        jobId = answer.getint64(1, tag, ykTag::kJobId);
        jobTime = answer.getint64(2, tag, kFirstTimeField);
        // A throw while raising the event is logged and swallowed, so the job id and time already
        // read are still returned.
        try {
            raiseEvent(label, answer, jobId, eventNumber);
        } catch (...) {
            ykLogUnhandledException(label);
        }
    }
    EvDebug().Debug(label, "For input subclient [%d] returned outJobId = [%lld] outJobTime = [%lld].", subclientId,
                    static_cast<long long>(jobId), static_cast<long long>(jobTime));
    return status;
}
