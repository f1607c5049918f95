/*
 * Client facade for backup-agent requests. Each operation serializes a QMMessageBase message to
 * XML, fetches the agent interface, sends the text over a service-road row with sendToAgent, and
 * usually parses the answer XML back into a message. The row is either looked up by message id
 * through agentRoad, or taken from a road with the caller's first number substituted through
 * withFirst. Three shared helpers differ in how they treat the answer: jobRequest for the Oracle
 * job calls with per-group log texts, plainRequest which always resets the answer, and
 * requestThenParse which parses without a reset. Operations clear and then write the shared status
 * and errorText members.
 */
#include "AppMgr/PlxBackup.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "AppMgr/BackendCall.h"
#include "EvDebug.h"
#include "PlxLog.h"
#include "foundation/ServiceRoad.h"

namespace {

using ykservice::Road;

// Every request travels over its row of the service road (the message ids
// are the rows'), through the agent-request interface the operation fetched.
unsigned int idOf(Road road) { return ykservice::serviceRoad(road).messageId; }

// The row of the request of messageId.
const ykservice::ServiceRoad& agentRoad(unsigned int messageId)
{
    // A linear scan of the whole table in which the first matching row wins, so a later row with
    // the same id is never reached.
    for (const ykservice::ServiceRoad& row : ykservice::kServiceRoads)
        if (row.gateway == ykservice::Gateway::PlxAgent && row.messageId == messageId) return row;
    // An id without an agent row throws instead of returning. Every caller in this file calls
    // agentRoad inside ykNoThrow.
    throw std::logic_error("no agent-request row for the message id");
}

// A row whose first number is the caller's.
ykservice::ServiceRoad withFirst(Road road, unsigned long first)
{
    // Only handlerKind is set on the overrides; serviceRoad receives the other members as
    // default-constructed.
    ykservice::RoadOverrides overrides;
    overrides.handlerKind = first;
    return ykservice::serviceRoad(road, overrides);
}

// Sends xml over row through agent; the answer replaces xml (the agent
// request has no error text).
int sendToAgent(const ykservice::ServiceRoad& row, PlxBackupInterface& agent, std::string& xml)
{
    std::string gatewayText;
    // The gateway text is discarded, and the null argument passes no error text, so only the
    // returned code reports failure. xml is both the request and, on return, the answer.
    return ykservice::sendServiceRequestInPlace(row, xml, nullptr, gatewayText, &agent);
}

// Sybase: the details and their wrapper.
constexpr std::uint32_t kSybaseTag = 371855493;
// These pairs are passed unchanged to setint64, getint64, isSet and the accessors as message tag
// and field tag; each field must use its own message's tag.
constexpr std::uint32_t kPlxBackupInfoTag = 378120374;
constexpr std::uint32_t kPlxBackupInfoDetails = 6706277;
constexpr std::uint32_t kSybaseFirst = 1107017;
constexpr std::uint32_t kSybaseSecond = 3075641;
constexpr std::uint32_t kSybaseText = 3050537;
constexpr std::uint32_t kSybaseFourth = 9142044;
constexpr std::uint32_t kSybaseKind = 4209912;
constexpr std::uint32_t kSybaseLast = 15426173;
constexpr std::uint32_t kSybaseArchSecond = 5714861;

// The nested details come back as a message of the kind; registered, it
// keeps its tag and element name when assigned to the caller's object.
// Registered when the library is loaded: registering waits for the XML kind
// lock, which a fork holds across fork(), and a child forked while a first
// call was waiting would find that call's static half made, and wait on it.
[[maybe_unused]] const int kSybaseKindRegistered =
    QMMessageBase::registerKind(22, 205, kSybaseTag, "Plx_SybaseDBBackupInfo");

// Oracle/DB2 redirect-restore paths.
constexpr std::uint32_t kPathsTag = 373008061;
// The paths request: fields set by getOracleDB2RedirectRestorePaths, plus the error-code field
// written by jobRequest on failure.
constexpr std::uint32_t kPathsFirst = 11371771;
constexpr std::uint32_t kPathsJobId = 2052042;
constexpr std::uint32_t kPathsLast = 2168846;
constexpr std::uint32_t kPathsZero = 15105854;
constexpr std::uint32_t kPathsErrorCode = 12873970;

// UTC time to a client's local time.
constexpr std::uint32_t kUtcTag = 379697841;
constexpr std::uint32_t kUtcTime = 10530417;

// Client base version.
constexpr std::uint32_t kVersionReqTag = 381254488;
constexpr std::uint32_t kVersionRespTag = 376827990;
constexpr std::uint32_t kVersionText = 2909961;

// SAP HANA snapshot backup job.
constexpr std::uint32_t kHanaTag = 365122329;
constexpr std::uint32_t kHanaBackupId = 11809882;
constexpr std::uint32_t kJobSummaryTag = 362365257;

// Database instances associated with a client.
constexpr std::uint32_t kAssocReqTag = 516161297;
constexpr std::uint32_t kAssocEntity = 8864517;
constexpr std::uint32_t kEntityTag = 315321865;
constexpr std::uint32_t kEntityAppType = 12057227;

const char* const kNoInterface = "Internal error failed to get the PlxBackupInterface";
const char* const kNoHandle = "Failed to get the handle PlxBackupInterface";
const char* const kResponseTrace = "Response XML [%s]";
const char* const kSerializeFailed = "XML serialization failed. ErrorCode [%d]";
const char* const kParseFailedTab = "XML Unserialization failed\tfor response [%s] errorCode = [%d]";

}  // namespace

// The texts of the Oracle job requests, which differ between two groups.
struct YkPlxJobTexts {
    // Format strings in the order jobRequest uses their arguments. serialized takes the status
    // then the XML, serializeFailed and requestFailed take a code, answer takes the XML, and
    // parseFailed takes the XML then the code. noHandle is printed through "%s".
    const char* serialized;
    const char* serializeFailed;
    const char* answer;
    const char* parseFailed;
    const char* requestFailed;
    const char* noHandle;
};

namespace {

#define YK_PLX_SERIALIZED "After serializing XML errorCode = [%d] errorString = [%s]"
// The groups differ only in wording, so the group a request uses changes its log lines and nothing
// else.
const YkPlxJobTexts kFirstGroup = {
    YK_PLX_SERIALIZED,
    "XML Serialization failed [%d]",
    "serialized XML = {%s]",
    "XML UnSerialization failed  for str [%s] errorCode=[%d]",
    "Call PlxBackupIfc->handleXMLRequest failed with an error [%d]",
    "Failed to get the handle PlxBackupInterface",
};
const YkPlxJobTexts kSecondGroup = {
    YK_PLX_SERIALIZED,
    "XML Serialization failed [%d] ",
    "serialized response XML = [%s]",
    "XML Unserialize failed for str [%s] errorCode [%d]",
    " Call PlxBackupIfc->handleXMLRequest failed with an error [%d] ",
    "Failed to get the handle to PlxBackupInterface",
};
// Reuses the second group except for the serialized line.
const YkPlxJobTexts kRegKeyTexts = {
    "After serializing req XML errorCode = [%d] errorString = [%s]",
    kSecondGroup.serializeFailed,
    kSecondGroup.answer,
    kSecondGroup.parseFailed,
    kSecondGroup.requestFailed,
    kSecondGroup.noHandle,
};
#undef YK_PLX_SERIALIZED

// writerLog names the log by the full signature and can carry a job id; debugLog takes a short
// name and job id 0. The third field is the only other difference.
YkPlxLog writerLog(const char* signature, long long jobId = 0) { return YkPlxLog{signature, jobId, false}; }
YkPlxLog debugLog(const char* name) { return YkPlxLog{name, 0, true}; }

}  // namespace

PlxBackup::PlxBackup() = default;

PlxBackup::~PlxBackup() = default;

void PlxBackup::clearErrors()
{
    status = 0;
    errorText.clear();
}

PlxBackupInterface* PlxBackup::getPlxBackupInterface()
{
    return ykDirectInterface<PlxBackupInterface>(platformType, status, errorText, "PlxBackup::getPlxBackupInterface");
}

// ------------------------------------------------------------ plain text

int PlxBackup::setSybaseCatalogEntries(unsigned long n, std::string& xml, void*)
{
    // The caller's n replaces the row's first number. xml goes out as given and comes back holding
    // the answer.
    return ykNoThrow(status, errorText, "setSybaseCatalogEntries", [&]() -> int {
        clearErrors();
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        if (!iface) {
            // This operation logs and returns -1, while getVSMemberServers returns the status the
            // getter left without a log line.
            debugLog("setSybaseCatalogEntries").error(__LINE__, "%s", kNoInterface);
            return -1;
        }
        return sendToAgent(withFirst(Road::PlxSybaseCatalog, n), *iface, xml);
    });
}

int PlxBackup::getVSMemberServers(unsigned long n, std::string& xml, void*)
{
    return ykNoThrow(status, errorText, "getVSMemberServers", [&]() -> int {
        clearErrors();
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        // Returns the status left by getPlxBackupInterface, with no log line of its own.
        if (!iface) return status;
        return sendToAgent(withFirst(Road::PlxVSMemberServers, n), *iface, xml);
    });
}

// ------------------------------------------------------------ Oracle job requests

int PlxBackup::jobRequest(const char* signature, long long jobId, unsigned int messageId, QMMessageBase& msg,
                          const YkPlxJobTexts& texts, Answer answer, QMMessageBase* pathsErrorCode)
{
    // The log carries the job id, so each trace and error line of the request is tied to that job.
    const YkPlxLog log = writerLog(signature, jobId);
    // Only the redirect-restore paths keep every failure in the message.
    auto failed = [&](int failure) {
        // For getOracleDB2RedirectRestorePaths, pathsErrorCode is &msg. The code is therefore set
        // on the very message the caller reads after the return.
        if (pathsErrorCode) pathsErrorCode->setint64(6, 12, failure, kPathsTag, kPathsErrorCode);
        return failure;
    };
    return ykNoThrow(status, errorText, signature, [&]() -> int {
        clearErrors();
        std::string xml;
        status = msg.serialize(xml, false);
        log.trace(5, __LINE__, texts.serialized, status, log.shown(5, xml).c_str());
        if (status != 0) {
            log.error(__LINE__, texts.serializeFailed, status);
            return failed(status);
        }
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        if (!iface) {
            log.error(__LINE__, "%s", texts.noHandle);
            return failed(-1);
        }
        // The row is found from the message id, not the caller's unnamed first parameter, so the
        // row's own numbers go out.
        status = sendToAgent(agentRoad(messageId), *iface, xml);
        if (status != 0) {
            log.error(__LINE__, texts.requestFailed, status);
            return failed(status);
        }
        // With None, the answer XML is dropped and msg keeps what was sent. With Reset, msg is
        // cleared so that only the answer's fields remain. With Keep, the answer is parsed on top
        // of the fields that were sent.
        if (answer == Answer::None) return 0;
        if (answer == Answer::Reset) msg.reset();
        log.trace(5, __LINE__, texts.answer, log.shown(5, xml).c_str());
        status = msg.unserialize(xml);
        if (status != 0) {
            log.error(__LINE__, texts.parseFailed, log.shown(-1, xml).c_str(), status);
            // The value failed returns is dropped because status already holds that code and is
            // returned below.
            failed(status);
        }
        return status;
    });
}

int PlxBackup::updateOracleProperties(const unsigned int&, const long long& jobId, Plx::OraDatabase& msg)
{
    // Sends only: Answer::None leaves msg as the caller built it.
    return jobRequest("int PlxBackup::updateOracleProperties(const unsigned int&, const longlong_t&, Plx::OraDatabase&)",
                      jobId, idOf(Road::PlxOraDatabase), msg, kFirstGroup, Answer::None);
}

int PlxBackup::getObjectList(const unsigned int&, const long long& jobId, Plx::OraObjectList& msg)
{
    return jobRequest("int PlxBackup::getObjectList(const unsigned int&, const longlong_t&, Plx::OraObjectList&)",
                      jobId, idOf(Road::PlxOraObjectList), msg, kFirstGroup, Answer::Reset);
}

int PlxBackup::getDatabaseContent(const unsigned int&, const long long& jobId, Plx::OraDatabaseContent& msg)
{
    return jobRequest(
        "int PlxBackup::getDatabaseContent(const unsigned int&, const longlong_t&, Plx::OraDatabaseContent&)", jobId,
        idOf(Road::PlxOraDatabaseContent), msg, kFirstGroup, Answer::Reset);
}

int PlxBackup::checkOraPhaseSkip(const unsigned int&, const long long& jobId, Plx::OraBkpPhaseCheck& msg)
{
    return jobRequest("int PlxBackup::checkOraPhaseSkip(const unsigned int&, const longlong_t&, Plx::OraBkpPhaseCheck&)",
                      jobId, idOf(Road::PlxOraBkpPhaseCheck), msg, kSecondGroup, Answer::Reset);
}

int PlxBackup::getDataSize(const unsigned int&, const long long& jobId, Plx::OraDataSize& msg)
{
    return jobRequest("int PlxBackup::getDataSize(const unsigned int&, const longlong_t&, Plx::OraDataSize&)", jobId,
                      idOf(Road::PlxOraDataSize), msg, kSecondGroup, Answer::Reset);
}

int PlxBackup::setBrowseError(const unsigned int&, const long long& jobId, Plx::OraBrowseError& msg)
{
    return jobRequest("int PlxBackup::setBrowseError(const unsigned int&, const longlong_t&, Plx::OraBrowseError&)",
                      jobId, idOf(Road::PlxOraBrowseError), msg, kSecondGroup, Answer::Keep);
}

int PlxBackup::fetchRegKeys(const unsigned int&, const long long& jobId, Plx::RegKeyList& msg)
{
    return jobRequest("int PlxBackup::fetchRegKeys(const unsigned int&, const longlong_t&, Plx::RegKeyList&)", jobId,
                      idOf(Road::PlxRegKeyList), msg, kRegKeyTexts, Answer::Keep);
}

int PlxBackup::getOracleDB2RedirectRestorePaths(const unsigned int& first, const long long& jobId,
                                                Plx::OracleDB2DatabasePaths& msg, const long long& last)
{
    // The first number is stored as a signed 32-bit value, so an unsigned value above 2147483647
    // goes out negative; for example, 4294967295 is stored as -1.
    msg.setint64(2, 5, static_cast<std::int32_t>(first), kPathsTag, kPathsFirst);
    msg.setint64(3, 6, jobId, kPathsTag, kPathsJobId);
    // A last value of zero or less leaves that field as msg already had it.
    if (last > 0) msg.setint64(10, 19, last, kPathsTag, kPathsLast);
    msg.setint64(7, 13, 0, kPathsTag, kPathsZero);
    // Passing &msg as pathsErrorCode records each failure code in msg as well as returning it.
    return jobRequest("int PlxBackup::getOracleDB2RedirectRestorePaths(const unsigned int&, const longlong_t&, "
                      "Plx::OracleDB2DatabasePaths&, const longlong_t&)",
                      jobId, idOf(Road::PlxOracleDB2RestorePaths), msg, kFirstGroup, Answer::Reset, &msg);
}

// ------------------------------------------------------------ plain requests

int PlxBackup::plainRequest(const YkPlxLog& log, unsigned int messageId, QMMessageBase& request,
                            QMMessageBase& answer, const char* serializedTrace, const char* parseFailure,
                            const char* requestFailure, bool traceRequest, std::string* answerText)
{
    // log.name also labels the ykNoThrow scope, so the log lines and a failure reported by
    // ykNoThrow share one name.
    return ykNoThrow(status, errorText, log.name, [&]() -> int {
        clearErrors();
        std::string xml;
        status = request.serialize(xml, false);
        // Only the code is traced here. The request text appears only in the separate level-6 line
        // when traceRequest is set.
        log.trace(5, __LINE__, serializedTrace, status);
        if (status != 0) {
            log.error(__LINE__, kSerializeFailed, status);
            return status;
        }
        if (traceRequest) log.trace(6, __LINE__, "Request XML [%s]", log.shown(6, xml).c_str());
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        if (!iface) {
            log.error(__LINE__, "%s", kNoHandle);
            return -1;
        }
        status = sendToAgent(agentRoad(messageId), *iface, xml);
        if (status != 0) {
            // A null requestFailure skips this log line, as getClientBaseVersion does. The code is
            // still returned.
            if (requestFailure) log.error(__LINE__, requestFailure, status);
            return status;
        }
        // The answer is always cleared first. When request and answer are one object, as in the
        // single-message callers below, the sent fields are dropped before the answer is read.
        answer.reset();
        log.trace(6, __LINE__, kResponseTrace, log.shown(6, xml).c_str());
        status = answer.unserialize(xml);
        if (status != 0) log.error(__LINE__, parseFailure, log.shown(-1, xml).c_str(), status);
        // The raw answer XML is handed back even when parsing failed, so callers can log it next
        // to their own errors.
        if (answerText) answerText->swap(xml);
        return status;
    });
}

namespace {
// Serialized-trace text shared by the requests below; it takes only the code.
const char* const kSerializedRequest = "XML errorCode after serializing request = [%d]";
}  // namespace

int PlxBackup::getDatabasePathsForClient(Plx::ClientDatabasePaths& msg)
{
    // Request and answer are the same message, so after the call msg holds only what the answer
    // set.
    return plainRequest(writerLog("int PlxBackup::getDatabasePathsForClient(Plx::ClientDatabasePaths&)"),
                        idOf(Road::PlxClientDatabasePaths), msg, msg, kSerializedRequest,
                        "XML Unserialization failed for response [%s] errorCode = [%d]");
}

int PlxBackup::getRacJobControlHost(Plx::GetRacJobControlHostReq& msg)
{
    return plainRequest(writerLog("int PlxBackup::getRacJobControlHost(Plx::GetRacJobControlHostReq&)"),
                        idOf(Road::PlxRacJobControlHost), msg, msg, kSerializedRequest,
                        "XML Unserialization failed for response [%s] errorCode\t= [%d]");
}

int PlxBackup::disableBlockTrackingOnRacNode(Plx::DisableBlockLevelOnRacNodeWorkQReq& msg)
{
    return plainRequest(
        writerLog("int PlxBackup::disableBlockTrackingOnRacNode(Plx::DisableBlockLevelOnRacNodeWorkQReq&)"),
        idOf(Road::PlxDisableBlockLevelOnRacNode), msg, msg, kSerializedRequest, kParseFailedTab);
}

int PlxBackup::getProxyDBInstallDir(Plx::GetProxyDBInstallDirReq& request, Plx::GetProxyDBInstallDirResp& answer)
{
    return plainRequest(
        writerLog("int PlxBackup::getProxyDBInstallDir(Plx::GetProxyDBInstallDirReq&, Plx::GetProxyDBInstallDirResp&)"),
        idOf(Road::PlxProxyDBInstallDir), request, answer, "XML error Code after serializing request = [%d]",
        kParseFailedTab);
}

// A request whose answer is parsed into the caller's answer message without
// a reset, whatever the request answered. A request that cannot be
// serialised is not sent; a parse failure counts only when the request
// itself succeeded.
int PlxBackup::requestThenParse(const YkPlxLog& log, unsigned int messageId, QMMessageBase& request,
                                QMMessageBase& answer, bool traceAnswer)
{
    return ykNoThrow(status, errorText, log.name, [&]() -> int {
        clearErrors();
        // The interface is fetched before serializing, so the input XML is traced even when no
        // interface is available. That case returns -1 before any serialize failure is reported.
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        std::string xml;
        int serialized = request.serialize(xml, false);
        log.trace(3, __LINE__, "Input XML [%s]", log.shown(3, xml).c_str());
        if (!iface) {
            log.error(__LINE__, "%s", kNoInterface);
            return -1;
        }
        if (serialized != 0) {
            log.error(__LINE__, "XML Serialization failed [%d]", serialized);
            return serialized;
        }
        // The send status is kept, and the answer is parsed even after a failed send.
        status = sendToAgent(agentRoad(messageId), *iface, xml);
        if (traceAnswer) log.trace(3, __LINE__, "Output XML [%s]", log.shown(3, xml).c_str());
        int parsed = answer.unserialize(xml);
        // For example, a send of -5 with a parse of 3 returns -5, and a send of 0 with a parse of
        // 3 returns 3.
        if (status == 0 && parsed != 0) {
            log.error(__LINE__, "XML Unserialization failed for response [%s] errorCode = [%d]",
                      log.shown(-1, xml).c_str(), parsed);
            status = parsed;
        }
        return status;
    });
}

int PlxBackup::createNewAppClusterEntities(Plx::DiscoverAppClusterEntities& request, Plx::GenericResp& answer)
{
    return requestThenParse(
        writerLog("int PlxBackup::createNewAppClusterEntities(Plx::DiscoverAppClusterEntities&, Plx::GenericResp&)"),
        idOf(Road::PlxAppClusterEntities), request, answer, true);
}

int PlxBackup::getAssociatedDBInstances(int clientId, int appTypeId, App::GetAssociatedDBInstanceListResp& answer,
                                        void*)
{
    return ykNoThrow(status, errorText, "getAssociatedDBInstances", [&]() -> int {
        App::GetAssociatedDBInstanceListReq request;
        // Creates the request's single entity object, whose two fields carry the app type and the
        // client id.
        QMMessageBase& entity = request.getObjectAccessor(true, true, 1, 1, kAssocReqTag, kAssocEntity, 18, 5);
        entity.setint64(0, 0, appTypeId, kEntityTag, kEntityAppType);
        entity.setint64(4, 10, clientId, kEntityTag, ykTag::kClientId);
        // The request is local to this call; only answer, parsed without a reset, outlives it.
        return requestThenParse(debugLog("getAssociatedDBInstances"), idOf(Road::PlxAssociatedDBInstances), request,
                                answer, false);
    });
}

// ------------------------------------------------------------ built messages

int PlxBackup::getSybaseDBBackupDetails(Plx::SybaseDBBackupInfo& info, const unsigned int& first,
                                        const long long& jobId, const unsigned int& second, const std::string& text,
                                        const unsigned int& instanceId, const unsigned int& fourth, const int& last,
                                        void*)
{
    // Fills info field by field before sending. Fields not set here keep whatever info already
    // held.
    info.setint64(1, 1, first, kSybaseTag, kSybaseFirst);
    info.setint64(7, 10, jobId, kSybaseTag, ykTag::kJobId);
    info.setint64(4, 4, second, kSybaseTag, kSybaseSecond);
    info.setstring(5, 5, text, kSybaseTag, kSybaseText);
    info.setint64(2, 2, instanceId, kSybaseTag, ykTag::kInstanceId);
    // A fourth value of 0 leaves that field as info already had it.
    if (fourth != 0) info.setint64(3, 3, fourth, kSybaseTag, kSybaseFourth);
    // last of -1 sets kind 2 and leaves the last field alone. Any other value sets kind 1 and
    // stores last as unsigned, so -2 goes out as 4294967294 with a 32-bit unsigned int.
    if (last != -1) {
        info.setint64(16, 19, 1, kSybaseTag, kSybaseKind);
        info.setint64(6, 9, static_cast<unsigned int>(last), kSybaseTag, kSybaseLast);
    } else {
        info.setint64(16, 19, 2, kSybaseTag, kSybaseKind);
    }
    return getSybaseDBInfo("PlxBackup::getSybaseDBBackupDetails", info);
}

int PlxBackup::getSybaseArchFileDetails(Plx::SybaseDBBackupInfo& info, const unsigned int& first,
                                        const unsigned int& second)
{
    info.setint64(1, 1, first, kSybaseTag, kSybaseFirst);
    info.setint64(10, 13, static_cast<std::int32_t>(second), kSybaseTag, kSybaseArchSecond);
    // Kind 3 sets this query apart from the backup-details kinds 1 and 2; all three share
    // getSybaseDBInfo.
    info.setint64(16, 19, 3, kSybaseTag, kSybaseKind);
    return getSybaseDBInfo("PlxBackup::getSybaseArchFileDetails", info);
}

// The ykNoThrow result is discarded. The returned reference is to the status member itself, so it
// reflects status after the lambda.
int& PlxBackup::getSybaseDBInfo(const char* operation, Plx::SybaseDBBackupInfo& info)
{
    const YkPlxLog log = debugLog(operation);
    ykNoThrow(status, errorText, operation, [&]() -> int {
        clearErrors();
        Plx::PlxBackupInfo wrapper;
        // info is nested in the wrapper as its details object. Only the wrapper is serialized and
        // sent.
        wrapper.setObjectAccessor(info, 2, 2, kPlxBackupInfoTag, kPlxBackupInfoDetails);
        std::string xml;
        status = wrapper.serialize(xml, false);
        if (status != 0) {
            log.error(__LINE__, "XML Serialization failed [%d]", status);
            return status;
        }
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        if (!iface) {
            log.error(__LINE__, "%s", kNoInterface);
            return -1;
        }
        // The row's first number is read back from info, so both callers set that field before
        // calling.
        const auto first = static_cast<std::uint32_t>(info.getint64(1, kSybaseTag, kSybaseFirst));
        status = sendToAgent(withFirst(Road::PlxSybaseDBInfo, first), *iface, xml);
        // The interface is released right after the send, before tracing and parsing.
        iface.reset();
        log.trace(10, __LINE__, "XML str = [%s] errorCode = [%d]", log.shown(10, xml).c_str(), status);
        if (status != 0) return status;
        wrapper.reset();
        status = wrapper.unserialize(xml);
        if (status != 0) {
            log.error(__LINE__, "XML UnSerialization failed  for str [%s] errorCode=[%d]", log.shown(-1, xml).c_str(),
                      status);
            return status;
        }
        // info is replaced only when the answer carries the details. Otherwise info keeps the
        // fields that were sent, and the call still returns 0.
        if (wrapper.isSet(2, kPlxBackupInfoTag, kPlxBackupInfoDetails))
            static_cast<QMMessageBase&>(info) =
                wrapper.getObjectAccessor(true, false, 2, 2, kPlxBackupInfoTag, kPlxBackupInfoDetails, 22, 205);
        return 0;
    });
    return status;
}

int PlxBackup::getUTCToClientLocalTime(unsigned long n, unsigned long clientId, Plx::GetUTCToLocalTimeofClient& msg,
                                       unsigned long utcTime)
{
    const YkPlxLog log = debugLog("PlxBackup::getUTCToClientLocalTime");
    return ykNoThrow(status, errorText, log.name, [&]() -> int {
        clearErrors();
        // clientId is narrowed to 32 bits; where unsigned long is 64 bits, 4294967297 goes out as
        // 1.
        msg.setint64(1, 1, static_cast<std::uint32_t>(clientId), kUtcTag, ykTag::kClientId);
        msg.setint64(2, 2, static_cast<std::int64_t>(utcTime), kUtcTag, kUtcTime);
        std::string xml;
        status = msg.serialize(xml, false);
        if (status != 0) {
            log.error(__LINE__, "XML serialization failed for client request object clientId=[%lu] UTCTime=[%lu]",
                      clientId, utcTime);
            return status;
        }
        log.trace(5, __LINE__, "After serializing XML. xmlString=[%s]", log.shown(5, xml).c_str());
        YkIfacePtr<PlxBackupInterface> iface(getPlxBackupInterface());
        // No log line here; the status the getter left is returned.
        if (!iface) return status;
        status = sendToAgent(withFirst(Road::PlxUTCToClientLocalTime, n), *iface, xml);
        if (status != 0) {
            log.error(__LINE__, "Call to PlxBackupIfc->handleXMLRequest() failed");
            return status;
        }
        // msg is cleared before parsing, so the client id and time that were sent do not survive
        // into the answer.
        msg.reset();
        status = msg.unserialize(xml);
        if (status != 0)
            log.error(__LINE__, "XML unserialization failed for server reponse xmlStr=[%s]",
                      log.shown(-1, xml).c_str());
        return status;
    });
}

int PlxBackup::getClientBaseVersion(int clientId, std::string& version)
{
    const YkPlxLog log = writerLog("int PlxBackup::getClientBaseVersion(int, std::string&)");
    return ykNoThrow(status, errorText, log.name, [&]() -> int {
        Plx::GetClientBaseVersionReq request;
        Plx::GetClientBaseVersionResp answer;
        request.getObjectAccessor(true, true, 1, 1, kVersionReqTag, ykTag::kClient, 18, 4)
            .setint64(0, 0, clientId, ykTag::kClientEntityType, ykTag::kClientId);
        std::string text;
        // plainRequest writes status, so its failure code is returned. The null request-failure
        // text suppresses that one log line.
        if (plainRequest(log, idOf(Road::PlxClientBaseVersion), request, answer, kSerializedRequest, kParseFailedTab,
                         nullptr, false, &text) != 0)
            return status;
        if (answer.isSet(5, kVersionRespTag, ykTag::kEntityResponse)) {
            QMMessageBase& error =
                answer.getObjectAccessor(true, false, 2, 5, kVersionRespTag, ykTag::kEntityResponse, 22, 422);
            // A nonzero error code is logged and the call returns 0 with version untouched. An
            // unset or zero code falls through to read the version.
            if (error.isSet(1, ykTag::kPlxGenericResp, ykTag::kErrorCode) &&
                static_cast<std::int32_t>(error.getint64(1, ykTag::kPlxGenericResp, ykTag::kErrorCode)) != 0) {
                log.error(__LINE__, "Error returned from getClientBaseVersion. Response [%s]",
                          log.shown(-1, text).c_str());
                return 0;
            }
        }
        // Reached when the answer has no error response, or when its code is unset or zero.
        version = answer.getstring(1, 1, kVersionRespTag, kVersionText);
        return 0;
    });
}

int PlxBackup::getHanaSnapBackupJobId(const std::string& internalBackupId, int& jobId)
{
    const YkPlxLog log = writerLog("int PlxBackup::getHanaSnapBackupJobId(const string&, int&)");
    return ykNoThrow(status, errorText, log.name, [&]() -> int {
        JobManager::SapHanaBkp request;
        JobManager::JobSummary answer;
        request.setstring(2, 2, internalBackupId, kHanaTag, kHanaBackupId);
        std::string text;
        if (plainRequest(log, idOf(Road::PlxHanaSnapBackupJob), request, answer, kSerializedRequest, kParseFailedTab,
                         "Failed to get HANA Snap backup jobId.Error code [%d]", true, &text) != 0)
            return status;
        // Read before isSet is checked. A missing field or a job id of 0 leaves jobId unchanged
        // and is logged, and the call still returns 0.
        const auto found = static_cast<std::int32_t>(answer.getint64(1, kJobSummaryTag, ykTag::kJobId));
        if (answer.isSet(1, kJobSummaryTag, ykTag::kJobId) && found != 0) {
            jobId = found;
        } else {
            log.error(__LINE__, "Snap jobid not found for the internalbackupid [%s]. Response [%s]",
                      internalBackupId.c_str(), log.shown(-1, text).c_str());
        }
        return 0;
    });
}
