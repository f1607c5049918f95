// The client caching question put to the Ruvadare as an XML request
// (App::GetCachingParameters) over its row of the service road.
#include <cstdint>
#include <string>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/ClientGroupSettings.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

namespace {
constexpr const char* kOp = "isCachingEnabledOnClient";
constexpr std::uint32_t kRequestTag = 505670259;  // App::GetCachingParameters, also the message id
constexpr int kClientEntityFamily = 18;
constexpr int kClientEntityType = 4;
constexpr std::uint32_t kCachingEnabledTag = 15513178;
}  // namespace

int ClientGroupCachingParams::isCachingEnabledOnClient(bool& enabled, uint64_t clientId, std::string clientName,
                                                       void* ctx)
{
    // Uses none of the object's state: its status and text stay as they were.
    int callStatus = 0;
    std::string callText;
    return ykNoThrow(callStatus, callText, kOp, [&]() -> int {
        EvEventWrapper ev(kOp);
        EvDebug log;
        if (clientId == 0 && clientName.empty()) {
            log.Error(kOp, "Invalid Input, both clientId and client name are missing");
            return 1;
        }

        // The request carries the whole 64-bit id, and the name as a text
        // field (the message library escapes it).
        App::GetCachingParameters request;
        QMMessageBase& client = request.getObjectAccessor(true, true, 1, 1, kRequestTag, ykTag::kClient,
                                                          kClientEntityFamily, kClientEntityType);
        client.setint64(0, 0, static_cast<std::int64_t>(clientId), ykTag::kClientEntityType, ykTag::kClientId);
        client.setstring(1, 1, clientName, ykTag::kClientEntityType, ykTag::kClientName);

        std::string requestXml;
        if (int rc = request.serialize(requestXml, false)) {
            log.Error(kOp, "Unable to serialize request XML to get caching parameters");
            return rc;
        }

        // The row logs the request; the answer is logged here, on success.
        std::string responseXml, gatewayText;
        if (int rc = ykservice::sendServiceRequest(ykservice::serviceRoad(ykservice::Road::CachingParameters),
                                                   requestXml, responseXml, ctx, gatewayText)) {
            log.Error(kOp, "Failed to execute App::Tag_GetCachingParameters. Input XML [%s]",
                      ykservice::maskSecretXmlAt(-1, requestXml).c_str());
            return rc;
        }
        ev.DebugLvl(kOp, 4, "Get Caching Parameters resp XML : [%s]",
                    ykservice::maskSecretXmlAt(4, responseXml).c_str());

        App::GetCachingParameters response;
        if (int rc = response.unserialize(responseXml)) {
            log.Error(kOp, "Unable to unserialize response XML to get caching parameters");
            return rc;
        }
        enabled = response.isSet(2, kRequestTag, kCachingEnabledTag) &&
                  response.getint64(2, kRequestTag, kCachingEnabledTag) != 0;
        return 0;
    });
}
