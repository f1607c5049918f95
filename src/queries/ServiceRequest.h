// The service request road for requests whose choices are made at run time:
// a thin use of the one road of services/ServiceRoad.h.
#pragma once

#include "QMMessageBase.h"
#include "services/ServiceRoad.h"

namespace ykquery {

// The stored-procedure operation that carries the request.
enum class SpGateway { Get, Set, Execute };

struct ServiceRequestRoad {
    const char* label;        // log name of every line of the road
    unsigned long messageId;  // the request's tag id, given to the gateway
    SpGateway gateway = SpGateway::Execute;
    const char* serializeFailure = "Failed to serialize XML Response.";
    const char* requestLog = nullptr;  // logged with the request text before sending, or none
    int requestLogLevel = 7;
    const char* answerLog = "output xml = [%s]";  // logged at level 7 with the answer text, or none
    const char* decodeFailure = "Unserialize Failed. Output XML[%s]";
};

// The road of ykservice::runServiceRoad with the caller's context and no
// error rule: status receives each step's result; 0 when answer holds the
// decoded answer.
int runServiceRequest(const ServiceRequestRoad& road, const QMMessageBase& request, QMMessageBase& answer,
                      void* ctx, int& status);

// The answer's error element (field 1, position 1, tag 3496912, a generic
// answer of the App or Plx family): true with its error code when the
// element and its code are both set.
inline bool answerErrorCode(QMMessageBase& answer, long long& code)
{
    return ykservice::answerErrorCode(answer, ykservice::ErrorRule::Element, code);
}

}  // namespace ykquery
