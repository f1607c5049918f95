// The client caching question put to the Ruvadare as an XML request
// (App::GetCachingParameters) through the stored-procedure gateway.
#include <cstdint>
#include <string>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/ClientGroupSettings.h"
#include "AppMgr/adapters.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "foundation/LogMask.h"

namespace {
constexpr const char* kOp = "isCachingEnabledOnClient";
constexpr std::uint32_t kRequestTag = 505670259;  // App::GetCachingParameters, also the message id
constexpr std::uint32_t kClientFieldTag = 1242059;
constexpr std::uint32_t kClientEntityTag = 305124270;  // YkEntities::ClientEntity
constexpr int kClientEntityFamily = 18;
constexpr int kClientEntityType = 4;
constexpr std::uint32_t kClientIdTag = 2438726;
constexpr std::uint32_t kClientNameTag = 11732214;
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
        QMMessageBase& client = request.getObjectAccessor(true, true, 1, 1, kRequestTag, kClientFieldTag,
                                                          kClientEntityFamily, kClientEntityType);
        client.setint64(0, 0, static_cast<std::int64_t>(clientId), kClientEntityTag, kClientIdTag);
        client.setstring(1, 1, clientName, kClientEntityTag, kClientNameTag);

        std::string requestXml;
        if (int rc = request.serialize(requestXml, false)) {
            log.Error(kOp, "Unable to serialize request XML to get caching parameters");
            return rc;
        }
        ev.DebugLvl(kOp, 4, "Get Caching Parameters request xml [%s]",
                    ykservice::maskSecretXmlAt(4, requestXml).c_str());

        App_ExecuteSP gateway;
        std::string responseXml;
        if (int rc = gateway.executeStoredProcedure(kRequestTag, requestXml, responseXml, ctx)) {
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
