#include "queries/ServiceRequest.h"

#include <string>

#include "EvDebug.h"
#include "XMLDecoder.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/adapters.h"

namespace ykquery {

int runServiceRequest(const ServiceRequestRoad& road, const QMMessageBase& request, QMMessageBase& answer,
                      void* ctx, int& status)
{
    EvDebug log;
    std::string requestText, answerText;
    status = request.serializeUTF8(requestText, false);
    if (status != 0) {
        log.Error(road.label, "%s", road.serializeFailure);
        requestText.clear();
        return status;
    }
    EvEventWrapper ev(road.label);
    if (road.requestLog) ev.Debug(road.label, road.requestLogLevel, road.requestLog, requestText.c_str());
    App_ExecuteSP gateway;
    switch (road.gateway) {
    case SpGateway::Get: status = gateway.executeGetStoredProcedure(road.messageId, requestText, answerText, ctx); break;
    case SpGateway::Set: status = gateway.executeSetStoredProcedure(road.messageId, requestText, answerText, ctx); break;
    case SpGateway::Execute: status = gateway.executeStoredProcedure(road.messageId, requestText, answerText, ctx); break;
    }
    if (road.answerLog) ev.Debug(road.label, 7, road.answerLog, answerText.c_str());
    XMLDecoder decoder;
    status = decoder.initialize();
    status = decoder.unSerialize(answer, answerText, nullptr);
    if (status != 0) log.Error(road.label, road.decodeFailure, answerText.c_str());
    return status;
}

bool answerErrorCode(QMMessageBase& answer, long long& code)
{
    constexpr std::uint32_t kErrorElementTag = 3496912u;
    constexpr std::uint32_t kErrorCodeTag = 10268693u;
    const bool plx = answer.getFamily() == 22;
    const std::uint32_t genericTag = plx ? 385007143u : 519224871u;
    const std::uint32_t answerTag = answer.getTagID();
    if (!answer.isSet(1, answerTag, kErrorElementTag)) return false;
    QMMessageBase& element = answer.getObjectAccessor(false, false, 1, 1, answerTag, kErrorElementTag,
                                                      plx ? 22 : 30, plx ? 422 : 1595);
    if (!element.isSet(1, genericTag, kErrorCodeTag)) return false;
    code = element.getint64(1, genericTag, kErrorCodeTag);
    return true;
}

}  // namespace ykquery
