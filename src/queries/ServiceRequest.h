// The road of a request that travels as an XML message to the Ruvadare:
// serialise the request, hand the text to the stored-procedure gateway,
// decode the answer text, and look at the answer's error element. Each
// operation gives its own texts and choices in a ServiceRequestRoad.
#pragma once

#include "QMMessageBase.h"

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

// Walks the road with a gateway of its own. status receives each step's
// result in turn, as the operation's stored status: the serialiser's (on
// failure logged, the request text emptied, nothing sent), the gateway's
// (never examined), then the decoder's (on failure logged with the answer
// text). Returns the final status: 0 when answer holds the decoded answer.
int runServiceRequest(const ServiceRequestRoad& road, const QMMessageBase& request, QMMessageBase& answer,
                      void* ctx, int& status);

// The answer's error element (field 1, position 1, tag 3496912, a generic
// answer of the App or Plx family): true with its error code when the
// element and its code are both set.
bool answerErrorCode(QMMessageBase& answer, long long& code);

}  // namespace ykquery
