// The road of a request that travels as an XML message to the Ruvadare:
// serialise the request, hand the text to a gateway (the stored-procedure
// gateway, the XML handler or the agent-request interface), decode the
// answer text and look at the answer's error element. Every request is one row of ServiceRoads.def; the
// road reads its choices from the row and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "QMMessageBase.h"

class PlxBackupInterface;

namespace ykservice {

enum class Gateway {
    GetSP,          // App_ExecuteSP::executeGetStoredProcedure
    SetSP,          // App_ExecuteSP::executeSetStoredProcedure
    ExecuteSP,      // App_ExecuteSP::executeStoredProcedure
    Handler,        // XMLHandler::handleXMLReq
    HandlerService, // XMLHandler::handleXMLReq_Service
    PlxAgent        // PlxBackupInterface::handleXMLRequest (slot 2 of the agent-request interface)
};
// The context the gateway receives: the caller's, or none.
enum class Context { Caller, Null };
enum class Serializer { Utf8, Plain };
// Where the answer's error code is: in the error element (field 1), in the
// answer itself (a bare generic answer), or not read at all.
enum class ErrorRule { Element, Bare, None };

struct ServiceRoad {
    const char* name;         // the row's own name (tests, tools)
    const char* label;        // log name of every line of the road
    std::uint32_t messageId;  // the request's tag id, given to the gateway
    Gateway gateway;
    Context context;
    Serializer serializer;
    const char* serializeFailure;
    const char* requestLog;  // logged with the request text before sending, or none
    int requestLogLevel;
    const char* answerLog;  // logged with the answer text after sending, or none
    int answerLogLevel;
    const char* decodeFailure;
    ErrorRule errorRule;
    unsigned long handlerKind;  // the kind given to the XML handler, or the agent request's first number
};

#define YK_SERVICE_ROAD(id, label, messageId, gateway, context, serializer, serializeFailure, requestLog,  \
                        requestLevel, answerLog, answerLevel, decodeFailure, errorRule, handlerKind)      \
    id,
enum class Road : int {
#include "foundation/ServiceRoads.def"
    Count
};
#undef YK_SERVICE_ROAD

// Every row, in the order of ServiceRoads.def.
extern const ServiceRoad kServiceRoads[static_cast<int>(Road::Count)];
inline const ServiceRoad& serviceRoad(Road road) { return kServiceRoads[static_cast<int>(road)]; }

// Choices an operation makes at run time over its row: the request's own
// tag as the message id (a request the caller may have filled), the handler
// kind, the log name. What is not given stays the row's.
struct RoadOverrides {
    std::optional<std::uint32_t> messageId;
    std::optional<unsigned long> handlerKind;
    const char* label = nullptr;
};
inline ServiceRoad serviceRoad(Road road, const RoadOverrides& overrides)
{
    ServiceRoad row = serviceRoad(road);
    if (overrides.messageId) row.messageId = *overrides.messageId;
    if (overrides.handlerKind) row.handlerKind = *overrides.handlerKind;
    if (overrides.label) row.label = overrides.label;
    return row;
}

// What an operation may want of one walk beyond its status: the handler
// kind when the caller chooses it, and back the texts that travelled, the
// gateway's error text and the step that failed (for the operation's own
// log lines and results).
enum class Step { None, Serialize, Gateway, Decode };
struct ServiceExchange {
    long handlerKind = -1;  // in: the kind given to the XML handler; -1: the row's
    // in: the agent-request interface a PlxAgent row sends through (the
    // caller's, which it releases); none: one fetched on the direct road.
    PlxBackupInterface* agent = nullptr;
    std::string requestText;
    std::string answerText;
    std::string gatewayText;
    Step failed = Step::None;
};

// Walks the road of row. status and errorText are the operation's stored
// status and text (locals where an operation stores nothing): each step
// stores its result in status.
//  - a failed serialisation is logged, nothing is sent, its status returned;
//  - a failed gateway stores its status and text; the answer's error code,
//    cut to 32 bits, is returned when the answer decodes and carries one
//    that is not 0 in those bits, otherwise the gateway's status: never 0
//    after a failed gateway;
//  - a failed decoding is logged with the answer text, its status returned;
//  - after a good decoding, the row's error rule: a set error code is
//    returned (not stored), otherwise the stored status.
// No exception leaves: "Unhandled exception occurred!" is logged under the
// label and YK_NEW_UNKNOWN_EXCEPTION stored and returned.
// A row without a failed-serialisation or failed-decoding text leaves that
// line to the operation (its text takes more than the road knows).
int runServiceRoad(const ServiceRoad& row, const QMMessageBase& request, QMMessageBase& answer, void* ctx,
                   int& status, std::string& errorText, ServiceExchange* exchange = nullptr);
inline int runServiceRoad(Road road, const QMMessageBase& request, QMMessageBase& answer, void* ctx, int& status,
                          std::string& errorText, ServiceExchange* exchange = nullptr)
{
    return runServiceRoad(serviceRoad(road), request, answer, ctx, status, errorText, exchange);
}

// The sending part of the road, for requests whose own texts (written
// before and after) the row cannot hold: the row's request log, its
// gateway with its message id and context, its answer log. requestText is
// the serialised request; answerText receives the answer, gatewayText the
// gateway's error text. Returns the gateway's status. Exceptions pass: the
// caller guards. A PlxAgent row sends through agent when given (the
// caller's object, which the caller releases), otherwise through one
// fetched on the direct road and released here; none to be had:
// YK_GET_INTERFACE_FAILED with "get Interface failed".
int sendServiceRequest(const ServiceRoad& row, std::string& requestText, std::string& answerText, void* ctx,
                       std::string& gatewayText, PlxBackupInterface* agent = nullptr);
// The same for a text that travels in place (the XML handler's and the
// agent request's way): the answer replaces xml.
int sendServiceRequestInPlace(const ServiceRoad& row, std::string& xml, void* ctx, std::string& gatewayText,
                              PlxBackupInterface* agent = nullptr);

// The error code of an answer by the rule: true with the code when the
// element (or the bare generic answer) holds one. The error element is a
// generic answer of the App family, or of the Plx family in Plx answers.
bool answerErrorCode(const QMMessageBase& answer, ErrorRule rule, long long& code);
// The error text of the answer's error element, "" when absent.
std::string answerErrorText(const QMMessageBase& answer, ErrorRule rule);

// The request header: field 0 of the request, whose requesting user has
// userId.
void setRequestHeader(QMMessageBase& request, std::int64_t userId);

}  // namespace ykservice
