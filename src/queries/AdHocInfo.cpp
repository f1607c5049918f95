/*
 * Runs ad hoc requests through service roads and keeps each outcome in the object's status and
 * errorString. Cloning a subclient takes two exchanges in order. First the source's properties are
 * fetched; then the first subclient info returned is copied into a create request under the new
 * name with id zero, and that request is sent. A failure at any step stops the clone with a
 * message. Reading a data masking policy fetches it by id and copies the first policy returned
 * into the caller's object, and the TurboNAS listing is passed to the adapters back end through
 * adaptersOp.
 */
#include "AppMgr/AdHocInfo.h"

#include <cstdint>

#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

#include "AppMgr/Subclient.h"

using namespace ykservice;

namespace {

// These labels name the operation in log lines and are passed to ykNoThrow.
constexpr const char kCloneLabel[] = "int AdHocInfo::cloneSubclientEntity(int, Subclient*, std::string, void*)";
constexpr const char kMaskingLabel[] = "AdHocInfo::getMaskingPolicyConfig";

// Field tags of the messages below.
constexpr std::uint32_t kEntityListField = 13163649u;
constexpr std::uint32_t kEntityListTag = 505284658u;
constexpr std::uint32_t kSelectionField = 14220294u;
constexpr std::uint32_t kSelectionTag = 512346112u;
constexpr std::uint32_t kSubclientInfos = 3792318u;
constexpr std::uint32_t kPropertyErrors = 13987691u;
constexpr std::uint32_t kCreateErrorField = 11998273u;
constexpr std::uint32_t kErrorMessageField = 13334585u;
constexpr std::uint32_t kPolicyEntityTag = 317513761u;

// Builds the properties request for one subclient: an entity list holding a single entity with the
// subclient id, plus a selection of property levels.
App::GetSubClientPropertiesRequest propertiesRequest(unsigned long subclientId)
{
    App::GetSubClientPropertiesRequest request;
    QMMessageBase& entities =
        request.getObjectAccessor(true, true, 1, 1, request.getTagID(), kEntityListField, 30, 290);
    YkEntities::GenericEntity entity;
    entity.setint64(0, 0, 7, entity.getTagID(), ykTag::kEntityType);
    // The id travels as a signed 32-bit value.
    entity.setint64(5, 11, static_cast<std::int32_t>(subclientId), entity.getTagID(), ykTag::kSubclientId);
    entities.getlistobject(1, 1, kEntityListTag, ykTag::kEntity, true).push_back(entity);
    QMMessageBase& selection =
        request.getObjectAccessor(true, true, 2, 2, request.getTagID(), kSelectionField, 30, 181);
    selection.setint64(5, 5, 30, kSelectionTag, ykTag::kPropertyLevels);
    return request;
}

}  // namespace

int AdHocInfo::cloneSubclientEntity(int requestKind, Subclient* source, std::string newName, void* /*context*/)
{
    EvDebug log;
    // Checked before any exchange; the failure is reported through errorString and a -1 return,
    // while status is left as it was.
    if (!source) {
        log.Error(kCloneLabel, "subclient object is null, cannot perform clone");
        errorString = "subclient object is null, cannot perform clone";
        return -1;
    }
    // rc stays -1 unless a branch sets it, so every failure path that only returns 0 from the
    // lambda still makes the call return -1 with errorString set.
    int rc = -1;
    int guard = 0;
    ykNoThrow(guard, errorString, kCloneLabel, [&]() {
        const unsigned long subclientId = source->getSubclientId();
        // The object keeps the handler's status; the road's other results
        // are this operation's.
        int walked = 0;
        std::string walkedText;

        App::GetSubClientPropertiesRequest request = propertiesRequest(subclientId);
        App::GetSubClientPropertiesResponse properties;
        ServiceExchange ex;
        ex.handlerKind = requestKind;
        int result = runServiceRoad(Road::CloneSubclientProperties, request, properties, nullptr, walked,
                                    walkedText, &ex);
        // A serialize failure of the first request leaves status untouched.
        if (ex.failed == Step::Serialize) {
            log.Error(kCloneLabel, "Failed to serialize GetSubClientPropertiesRequest. Subclient ID [%lu]", subclientId);
            errorString = "Failed to serialize GetSubClientPropertiesRequest.";
            return 0;
        }
        // The gateway's text replaces errorString whenever the gateway failed or returned any
        // text, even when the exchange succeeded.
        if (ex.failed == Step::Gateway || !ex.gatewayText.empty()) errorString = ex.gatewayText;
        // A nonzero handler result with no failed step counts as a failure, just as a gateway
        // error does; its value goes to status and becomes the return value.
        if (ex.failed == Step::Gateway || (ex.failed == Step::None && result != 0)) {
            status = result;
            log.Error(kCloneLabel, "Failed to get subclient properties for subclient id [%lu]. Error Msg [%s]",
                      subclientId, errorString.c_str());
            rc = result;
            return 0;
        }
        // From here on status stays 0 even when decoding or the answer's content fails the clone.
        // Those failures show only in errorString and the -1 return.
        status = 0;
        if (ex.failed == Step::Decode) {
            log.Error(kCloneLabel, "Failed to unserialize subclient properties XML. Response string [%s]",
                      maskSecretXmlAt(-1, ex.answerText).c_str());
            errorString = "Failed to unserialize subclient properties XML.";
            return 0;
        }
        log.DebugLvl(kCloneLabel, 3, "Get Subclient properties request response [%s]. Error string [%s]",
                     maskSecretXmlAt(3, ex.answerText).c_str(), errorString.c_str());

        const std::uint32_t answerTag = properties.getTagID();
        // Errors listed in the answer end the clone before any subclient info is read, and only
        // the first error's message is kept.
        if (properties.isSet(2, answerTag, kPropertyErrors)) {
            auto& errors = properties.getlistobject(2, 2, answerTag, kPropertyErrors, false);
            if (!errors.empty()) {
                errorString = errors.front().getstring(2, 2, ykTag::kEntityResponseType, kErrorMessageField);
                log.Error(kCloneLabel, "Error occurred while fetching subclient properties of [%lu]. Error message [%s]",
                          subclientId, errorString.c_str());
                return 0;
            }
        }
        auto& infos = properties.getlistobject(1, 1, answerTag, kSubclientInfos, false);
        if (infos.empty()) {
            log.Error(kCloneLabel, "No subclient properties returned for subclient id [%lu]. Response string [%s]",
                      subclientId, maskSecretXmlAt(-1, ex.answerText).c_str());
            errorString = "No subclient properties returned.";
            return 0;
        }

        App::CreateSubClientRequest create;
        // The whole first info is copied, then only the entity's name and id are overwritten, so
        // the create request carries every other field of the source's info.
        create.setObjectAccessor(infos.front(), 1, 1, create.getTagID(), kSubclientInfos);
        QMMessageBase& info = create.getObjectAccessor(true, true, 1, 1, create.getTagID(), kSubclientInfos, 30, 27);
        QMMessageBase& entity =
            info.getObjectAccessor(true, true, 1, 1, ykTag::kSubclientInfoType, ykTag::kSubclientEntity, 18, 10);
        entity.setstring(1, 1, newName, ykTag::kSubclientEntityType, ykTag::kSubclientName);
        entity.setint64(0, 0, 0, ykTag::kSubclientEntityType, ykTag::kSubclientId);

        std::string createText;
        // createText is used only for the debug log below. runServiceRoad is handed create itself
        // and reports its own serialize step.
        if (create.serialize(createText, false) != 0) {
            log.Error(kCloneLabel, "Failed to serialize CreateSubclientReq. Subclient name [%s]", newName.c_str());
            errorString = "Failed to serialize CreateSubclientReq.";
            return 0;
        }
        log.DebugLvl(kCloneLabel, 3, "Request message to create subclient [%s]",
                     maskSecretXmlAt(3, createText).c_str());

        App::CreateSubClientResponse created;
        ServiceExchange cx;
        cx.handlerKind = requestKind;
        result = runServiceRoad(Road::CloneSubclientCreate, create, created, nullptr, walked, walkedText, &cx);
        if (cx.failed == Step::Gateway || !cx.gatewayText.empty()) errorString = cx.gatewayText;
        // Unlike in the first exchange, a serialize failure here also sets status and rc from the
        // road's result.
        if (cx.failed == Step::Serialize || cx.failed == Step::Gateway || (cx.failed == Step::None && result != 0)) {
            status = result;
            log.Error(kCloneLabel, "Failed to create subclient request XML [%s]. Error Msg [%s]",
                      maskSecretXmlAt(-1, cx.answerText).c_str(), errorString.c_str());
            rc = result;
            return 0;
        }
        status = 0;
        if (cx.failed == Step::Decode) {
            log.Error(kCloneLabel, "Failed to unserialize CreateSubClientResponse [%s]",
                      maskSecretXmlAt(-1, cx.answerText).c_str());
            errorString = "Failed to unserialize CreateSubClientResponse.";
            return 0;
        }
        const std::uint32_t createdTag = created.getTagID();
        // An error element counts only when its code is set and nonzero; a present element with
        // code 0 leaves the clone successful.
        if (created.isSet(1, createdTag, kCreateErrorField)) {
            const QMMessageBase& element =
                created.getObjectAccessor(true, false, 1, 1, createdTag, kCreateErrorField, 30, 291);
            const long long code = element.getint64(6, ykTag::kEntityResponseType, ykTag::kErrorCode);
            if (element.isSet(3, ykTag::kEntityResponseType, ykTag::kErrorCode) && code != 0) {
                // The 64-bit code is narrowed to int for status.
                status = static_cast<int>(code);
                errorString = element.getstring(2, 2, ykTag::kEntityResponseType, kErrorMessageField);
                log.Error(kCloneLabel,
                          "Failed to create new subclient [%lu], Error code [%d], Error Message [%s] requestXml = [%s]",
                          subclientId, status, errorString.c_str(), maskSecretXmlAt(-1, cx.answerText).c_str());
                return 0;
            }
        }
        log.Debug(kCloneLabel, "Successfully created subclient [%s]. Response message [%s]", newName.c_str(),
                  maskSecretXmlAt(1, cx.answerText).c_str());
        rc = 0;
        return 0;
    });
    // A nonzero guard from ykNoThrow goes to status and overrides rc.
    if (guard != 0) {
        status = guard;
        return -1;
    }
    return rc;
}

int AdHocInfo::getMaskingPolicyConfig(int policyId, App::DBDMPolicy& policy)
{
    // The previous outcome is cleared first, and the lambda's return value becomes this call's
    // return value.
    clearErrors();
    return ykNoThrow(status, errorString, kMaskingLabel, [&]() {
        EvDebug log;
        App::GetDataMaskingPoliciesReq request;
        QMMessageBase& entity =
            request.getObjectAccessor(true, true, 2, 2, request.getTagID(), ykTag::kPolicy, 18, 147);
        entity.setint64(0, 0, policyId, kPolicyEntityTag, ykTag::kPolicyId);
        App::GetDataMaskingPoliciesResponse answer;
        int walked = 0;
        std::string walkedText;
        ServiceExchange ex;
        const int result =
            runServiceRoad(Road::MaskingPolicyConfig, request, answer, nullptr, walked, walkedText, &ex);
        // A serialize failure or a nonzero handler result returns that result, with the road's
        // walkedText as the error text.
        if (ex.failed == Step::Serialize || (ex.failed == Step::None && result != 0)) {
            errorString = walkedText;
            return result;
        }
        // A gateway failure or an empty answer is logged along with the masked request. The
        // gateway's result is returned when it is nonzero.
        if (ex.failed == Step::Gateway || ex.answerText.empty()) {
            const int gateway = ex.failed == Step::Gateway ? result : 0;
            log.Error(kMaskingLabel,
                      "failed to get masking policy configuration for policy id [%d], xml request [%s], error [%d]",
                      policyId, maskSecretXmlAt(-1, ex.requestText).c_str(), gateway);
            errorString = ex.gatewayText;
            // An empty answer is no policy, never a success.
            return gateway != 0 ? gateway : 1;
        }
        log.DebugLvl(kMaskingLabel, 7, "Response XML for Data masking policy id [%d], request xml [%s], response xml [%s]",
                     policyId, maskSecretXmlAt(7, ex.requestText).c_str(), maskSecretXmlAt(7, ex.answerText).c_str());
        const std::uint32_t tag = answer.getTagID();
        // A decode failure, a missing policy list or an empty one each return 1, and the request
        // and answer are logged masked.
        if (ex.failed == Step::Decode || !answer.isSet(1, tag, ykTag::kPolicyList) ||
            answer.getlistobject(1, 1, tag, ykTag::kPolicyList, false).empty()) {
            log.Error(kMaskingLabel, "Policy detials are not returned from server. Request [%s] response [%s]",
                      maskSecretXmlAt(-1, ex.requestText).c_str(), maskSecretXmlAt(-1, ex.answerText).c_str());
            return 1;
        }
        // Only the QMMessageBase part of policy is assigned, taken from the first policy in the
        // list.
        static_cast<QMMessageBase&>(policy) = answer.getlistobject(1, 1, tag, ykTag::kPolicyList, false).front();
        return 0;
    });
}

int AdHocInfo::GetTurboNASsubClientsUsingProxyClient(unsigned int proxyClientId,
                                                     std::list<nasSubClientConf>& subclients, std::string& errorText,
                                                     void* context)
{
    // The records are the back end's (declared, not defined here), so a
    // repeat cannot cut what a failed attempt appended.
    return adaptersOp<141>(&errorText, context, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getTurboNASsubClientsUsingProxyClient(proxyClientId, subclients, t, c);
    });
}

// The id and context are ignored. The name comes back empty, and status takes YK_NOT_IMPLEMENTED,
// which is also returned.
int AdHocInfo::getGlobalFilerNameFromId(unsigned long /*filerId*/, std::wstring& filerName, void* /*context*/)
{
    clearErrors();
    filerName.clear();
    return status = YK_NOT_IMPLEMENTED;
}
