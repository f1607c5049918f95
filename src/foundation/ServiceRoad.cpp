/*
 * Runs a request through one row of the road table: serialise, log and send through the row's
 * gateway, decode the answer, read its error code. runServiceRoad guards walk against exceptions;
 * walk calls logAndSend, which calls send to pick the stored-procedure gateway, the XML handler or
 * sendToAgent. The ServiceExchange carries the handler kind and agent in, and the texts and failed
 * step out. sendServiceRequest enters at logAndSend.
 */
#include "foundation/ServiceRoad.h"

#include <exception>

#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "XMLDecoder.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/adapters.h"
#include "AppMgr/appMgrInterfaces.h"
#include "foundation/LogMask.h"

namespace ykservice {

// Each row of ServiceRoads.def becomes one ServiceRoad initialiser in field order, its id turned
// into a string as the name; the header expands the same file into Road, so kServiceRoads[Road::X]
// is X's row.
#define YK_SERVICE_ROAD(id, label, messageId, gateway, context, serializer, serializeFailure, requestLog,   \
                        requestLevel, answerLog, answerLevel, decodeFailure, errorRule, handlerKind)       \
    {#id,          label,         messageId,     Gateway::gateway,    Context::context,                    \
     Serializer::serializer,      serializeFailure, requestLog,       requestLevel,                        \
     answerLog,    answerLevel,   decodeFailure, ErrorRule::errorRule, handlerKind},
const ServiceRoad kServiceRoads[static_cast<int>(Road::Count)] = {
#include "foundation/ServiceRoads.def"
};
#undef YK_SERVICE_ROAD

namespace {

// The generic answer that holds the error code: the answer itself or its
// error element; null when there is none.
const QMMessageBase* genericAnswer(const QMMessageBase& answer, ErrorRule rule, std::uint32_t& tag)
{
    // Family 22 answers use the Plx generic-answer tag and accessor arguments; all others use the
    // App ones.
    const bool plx = answer.getFamily() == 22;
    switch (rule) {
    case ErrorRule::None:
        return nullptr;
    case ErrorRule::Bare:
        // Bare: the answer is itself the generic answer, read under its own tag.
        tag = answer.getTagID();
        return &answer;
    case ErrorRule::Element:
        break;
    }
    const std::uint32_t answerTag = answer.getTagID();
    // Without a set error element there is nothing to read: answerErrorCode then returns false and
    // answerErrorText an empty string.
    if (!answer.isSet(1, answerTag, ykTag::kErrorElement)) return nullptr;
    tag = plx ? ykTag::kPlxGenericResp : ykTag::kAppGenericResp;
    // Reading through the holder never changes the answer: the field is set.
    return &const_cast<QMMessageBase&>(answer).getObjectAccessor(true, false, 1, 1, answerTag, ykTag::kErrorElement,
                                                                 plx ? 22 : 30, plx ? 422 : 1595);
}

// Slot 2 of the agent-request interface: it answers in place of the
// request text and has no error text of its own.
int sendToAgent(const ServiceRoad& row, unsigned long first, std::string& requestText, std::string& answerText,
                std::string& gatewayText, PlxBackupInterface* agent)
{
    // Holds an interface only when the caller passed none; it is released when this function
    // returns.
    YkIfacePtr<PlxBackupInterface> fetched;
    if (!agent) {
        unsigned long platformType = 0;
        int status = 0;
        fetched.reset(ykDirectInterface<PlxBackupInterface>(platformType, status, gatewayText, row.label));
        // No interface: the lookup's status is returned, and gatewayText keeps what the lookup
        // wrote.
        if (!fetched) return status;
        agent = fetched.get();
    }
    // The agent replaces its argument with the answer, so the request is copied into answerText
    // first and requestText stays as sent.
    answerText = requestText;
    return agent->handleXMLRequest(first, static_cast<unsigned int>(row.messageId), answerText);
}

int send(const ServiceRoad& row, unsigned long handlerKind, std::string& requestText, std::string& answerText,
         void* ctx, std::string& gatewayText, PlxBackupInterface* agent)
{
    void* passed = row.context == Context::Caller ? ctx : nullptr;
    int result = 0;
    switch (row.gateway) {
    case Gateway::GetSP:
    case Gateway::SetSP:
    case Gateway::ExecuteSP: {
        App_ExecuteSP gateway;
        if (row.gateway == Gateway::GetSP)
            result = gateway.executeGetStoredProcedure(row.messageId, requestText, answerText, passed);
        else if (row.gateway == Gateway::SetSP)
            result = gateway.executeSetStoredProcedure(row.messageId, requestText, answerText, passed);
        else
            result = gateway.executeStoredProcedure(row.messageId, requestText, answerText, passed);
        gatewayText = gateway.getErrorString();
        break;
    }
    case Gateway::Handler:
    case Gateway::HandlerService: {
        // The handler answers in place of the request text; its fourth
        // argument receives the error text.
        XMLHandler gateway;
        answerText = requestText;
        result = row.gateway == Gateway::Handler
                     ? gateway.handleXMLReq(handlerKind, row.messageId, answerText, gatewayText, "", 0)
                     : gateway.handleXMLReq_Service(handlerKind, row.messageId, answerText, gatewayText, "", 0);
        // The object's own error string is used only when the handler wrote none.
        if (gatewayText.empty()) gatewayText = gateway.getErrorString();
        break;
    }
    case Gateway::PlxAgent:
        result = sendToAgent(row, handlerKind, requestText, answerText, gatewayText, agent);
        break;
    }
    return result;
}

// The row's request log, its gateway, its answer log; secrets in the texts
// are masked before they reach the log.
int logAndSend(const ServiceRoad& row, unsigned long handlerKind, std::string& requestText, std::string& answerText,
               void* ctx, std::string& gatewayText, PlxBackupInterface* agent)
{
    EvEventWrapper ev(row.label);
    // The level is checked first, so the masked copy is built only when the line will be written.
    if (row.requestLog && EvDebug::getDebugLevel() >= row.requestLogLevel)
        ev.Debug(row.label, row.requestLogLevel, row.requestLog, maskSecretXml(requestText).c_str());
    const int gatewayStatus = send(row, handlerKind, requestText, answerText, ctx, gatewayText, agent);
    if (row.answerLog && EvDebug::getDebugLevel() >= row.answerLogLevel)
        ev.Debug(row.label, row.answerLogLevel, row.answerLog, maskSecretXml(answerText).c_str());
    return gatewayStatus;
}

int walk(const ServiceRoad& row, const QMMessageBase& request, QMMessageBase& answer, void* ctx, int& status,
         std::string& errorText, ServiceExchange& ex)
{
    EvDebug log;
    std::string& requestText = ex.requestText;
    std::string& answerText = ex.answerText;
    std::string& gatewayText = ex.gatewayText;
    // The row picks the UTF-8 or plain serialiser; any non-zero result ends the walk before
    // anything is sent.
    status = row.serializer == Serializer::Utf8 ? request.serializeUTF8(requestText, false)
                                                : request.serialize(requestText, false);
    if (status != 0) {
        if (row.serializeFailure) log.Error(row.label, "%s", row.serializeFailure);
        // Cleared so the exchange never hands back a partial request text.
        requestText.clear();
        ex.failed = Step::Serialize;
        return status;
    }
    // ex.handlerKind -1, the default, means the row's kind; 5 would be sent as 5.
    const unsigned long kind = ex.handlerKind >= 0 ? static_cast<unsigned long>(ex.handlerKind) : row.handlerKind;
    const int gatewayStatus = logAndSend(row, kind, requestText, answerText, ctx, gatewayText, ex.agent);

    XMLDecoder decoder;
    int decoded = decoder.initialize();
    // The answer is decoded even after a gateway failure, since it may still carry an error code.
    if (decoded == 0) decoded = decoder.unSerialize(answer, answerText, nullptr);
    long long code = 0;
    if (gatewayStatus != 0) {
        ex.failed = Step::Gateway;
        status = gatewayStatus;
        // After a gateway failure, status and errorText hold the gateway's, whatever is returned.
        errorText = gatewayText;
        // The code is returned in 32 bits; one whose low 32 bits are 0
        // (2^32, -2^32) would read as a success: the gateway's status then.
        if (decoded == 0 && answerErrorCode(answer, row.errorRule, code) && static_cast<int>(code) != 0)
            return static_cast<int>(code);
        return gatewayStatus;
    }
    status = decoded;
    if (status != 0) {
        // decodeFailure is used as a format whose argument is the masked answer text.
        if (row.decodeFailure) log.Error(row.label, row.decodeFailure, maskSecretXml(answerText).c_str());
        ex.failed = Step::Decode;
        return status;
    }
    // A set error code, for example 7, is returned while status stays 0; without one, the 0 status
    // is returned.
    if (answerErrorCode(answer, row.errorRule, code)) return static_cast<int>(code);
    return status;
}

}  // namespace

int runServiceRoad(const ServiceRoad& row, const QMMessageBase& request, QMMessageBase& answer, void* ctx,
                   int& status, std::string& errorText, ServiceExchange* exchange)
{
    ServiceExchange own;
    // A null exchange gets a local one, so walk always has texts to fill; they are lost on return.
    ServiceExchange& ex = exchange ? *exchange : own;
    // The result is not always the stored status (an answer's error code is
    // returned only), so the exception guard is this road's own.
    try {
        return walk(row, request, answer, ctx, status, errorText, ex);
    } catch (const std::exception& e) {
        errorText = e.what();
    } catch (...) {
        errorText = "Unhandled exception occurred!";
    }
    ykLogUnhandledException(row.label);
    return status = YK_NEW_UNKNOWN_EXCEPTION;
}

int sendServiceRequest(const ServiceRoad& row, std::string& requestText, std::string& answerText, void* ctx,
                       std::string& gatewayText, PlxBackupInterface* agent)
{
    // The row's own handler kind is used; there is no exchange to override it.
    return logAndSend(row, row.handlerKind, requestText, answerText, ctx, gatewayText, agent);
}

int sendServiceRequestInPlace(const ServiceRoad& row, std::string& xml, void* ctx, std::string& gatewayText,
                              PlxBackupInterface* agent)
{
    std::string answer;
    const int status = sendServiceRequest(row, xml, answer, ctx, gatewayText, agent);
    // The answer is swapped into xml only after the send returns; if it throws, xml still holds
    // the request.
    xml.swap(answer);
    return status;
}

bool answerErrorCode(const QMMessageBase& answer, ErrorRule rule, long long& code)
{
    std::uint32_t tag = 0;
    const QMMessageBase* generic = genericAnswer(answer, rule, tag);
    // code is written only when the generic answer exists and has its error code set.
    if (!generic || !generic->isSet(1, tag, ykTag::kErrorCode)) return false;
    code = generic->getint64(1, tag, ykTag::kErrorCode);
    return true;
}

std::string answerErrorText(const QMMessageBase& answer, ErrorRule rule)
{
    std::uint32_t tag = 0;
    const QMMessageBase* generic = genericAnswer(answer, rule, tag);
    return generic ? generic->getstring(2, 2, tag, ykTag::kErrorText) : std::string();
}

void setRequestHeader(QMMessageBase& request, std::int64_t userId)
{
    // The header is reached through the request's own tag, then its user element through the
    // header type tag; only the user id is set.
    QMMessageBase& header =
        request.getObjectAccessor(true, true, 0, 0, request.getTagID(), ykTag::kRequestHeader, 18, 74);
    QMMessageBase& user = header.getObjectAccessor(true, true, 1, 1, ykTag::kRequestHeaderType, ykTag::kUser, 18, 15);
    user.setint64(0, 0, userId, ykTag::kUserEntityType, ykTag::kUserId);
}

}  // namespace ykservice
