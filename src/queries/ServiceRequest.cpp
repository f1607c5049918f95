/*
 * Builds a full ServiceRoad row from a ServiceRequestRoad and runs it. Get and Set map to the
 * GetSP and SetSP gateways, and any other value maps to ExecuteSP. The remaining fields are fixed:
 * caller context, UTF-8 serialisation and no error rule. The service's error text is dropped, so
 * only the returned code and status reach the caller.
 */
#include "queries/ServiceRequest.h"

#include <string>

namespace ykquery {

int runServiceRequest(const ServiceRequestRoad& road, const QMMessageBase& request, QMMessageBase& answer,
                      void* ctx, int& status)
{
    using namespace ykservice;
    const Gateway gateway = road.gateway == SpGateway::Get   ? Gateway::GetSP
                            : road.gateway == SpGateway::Set ? Gateway::SetSP
                                                             : Gateway::ExecuteSP;
    const ServiceRoad row{"runtime",          road.label,         static_cast<std::uint32_t>(road.messageId),
                          gateway,            Context::Caller,    Serializer::Utf8,
                          road.serializeFailure, road.requestLog, road.requestLogLevel,
                          road.answerLog,     7,                  road.decodeFailure,
                          ErrorRule::None,    0};
    std::string errorText;
    return runServiceRoad(row, request, answer, ctx, status, errorText);
}

}  // namespace ykquery
