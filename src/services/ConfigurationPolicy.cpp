/*
 * Stores, reads and removes configuration policies, and asks which subclients and data access
 * nodes a policy is associated with. The store, read and remove methods clear the object's errors,
 * fill a request and run it through runServiceRoad, which leaves its step results in status and
 * errorString; the read appends the returned policies to the caller's vector. The two association
 * queries go through askAssociations instead. It serializes the request itself, sends it with
 * sendServiceRequest and gives back the raw answer text, leaving the object's status and error
 * text as they were.
 */
#include "AppMgr/ConfigurationPolicy.h"

#include <cstdint>
#include <exception>

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/appMgrStructDefines.h"
#include "services/AnswerLists.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

using namespace ykservice;

namespace {

// Field tags of the removed policy entity and of the policy type and detail type in the
// association requests.
constexpr std::uint32_t kPolicyEntityTag = 14174133u;
constexpr std::uint32_t kPolicyTypeTag = 16498572u;
constexpr std::uint32_t kPolicyDetailTypeTag = 1816061u;

// One association query: its request and the texts it logs.
struct AssociationQuery {
    Road road;                     // the row: log name, message id, request line
    const char* serializeFailure;  // takes the policy id and both types
    bool typesAsUnsigned;          // the failure text prints the types as %lu
    const char* gatewayFailure;    // takes the request text
    const char* found;             // takes the answer text
};

// The subclient query prints both types with %d, as ints.
const AssociationQuery kSubclientsQuery = {
    Road::ConfigPolicySubclients,
    "Unable to serialize request XML. policyId [%lu], policyType [%d], policyDetailType [%d]",
    false,
    "Failed to execute Plx::Tag_GetSubclientsForConfigurationPolicyReq. Input XML [%s]",
    "Found subclients associated for configuration policy [%s]",
};
// The node query prints both types with %lu, so typesAsUnsigned is set and askAssociations casts
// them to unsigned long first.
const AssociationQuery kNodesQuery = {
    Road::ConfigPolicyNodes,
    "Unable to serialize request XML. policyId [%lu], policyType [%lu], policyDetailType [%lu]",
    true,
    "Failed to execute Plx::Tag_GetNodesAssociatedForConfigurationPolicyReq. Input XML [%s]",
    "Found data access nodes associated for configuration policy [%s]",
};

// Sends the query in the library's own encoding over its row; the answer
// text goes to answer as it came. The object's stored status and error text
// are not touched, and no exception leaves.
template <class Request>
int askAssociations(const AssociationQuery& query, unsigned long policyId, int policyType, int policyDetailType,
                    std::string& answer, void* ctx)
{
    // The row is looked up before the try, so its label is still at hand in the catch.
    const ServiceRoad& row = serviceRoad(query.road);
    const char* const label = row.label;
    try {
        EvDebug log;
        Request request;
        const std::uint32_t tag = request.getTagID();
        // The three values fill fields 1 to 3; the enum types arrive as int and are widened to 64
        // bits.
        request.setint64(1, 1, static_cast<std::int64_t>(policyId), tag, ykTag::kPolicyId);
        request.setint64(2, 2, policyType, tag, kPolicyTypeTag);
        request.setint64(3, 3, policyDetailType, tag, kPolicyDetailTypeTag);
        std::string requestText;
        int status = request.serialize(requestText, false);
        if (status != 0) {
            // Arguments passed through the variadic logger must agree with the format, hence the
            // casts when the format reads %lu.
            if (query.typesAsUnsigned)
                log.Error(label, query.serializeFailure, policyId, static_cast<unsigned long>(policyType),
                          static_cast<unsigned long>(policyDetailType));
            else
                log.Error(label, query.serializeFailure, policyId, policyType, policyDetailType);
            return status;
        }
        std::string gatewayText;
        // answer receives the reply text directly; only a zero status makes it the result the
        // caller reads.
        status = sendServiceRequest(row, requestText, answer, ctx, gatewayText);
        if (status != 0) {
            // The request text is passed through maskSecretXml before it is logged.
            log.Error(label, query.gatewayFailure, maskSecretXml(requestText).c_str());
            return status;
        }
        // The level test comes first, so the answer is only masked, and the event wrapper only
        // built, when level 3 debugging is on.
        if (EvDebug::getDebugLevel() >= 3)
            EvEventWrapper(label).Debug(label, 3, query.found, maskSecretXml(answer).c_str());
        return 0;
    } catch (...) {
        // Any exception from building, serializing, sending or logging ends here and yields
        // YK_NEW_UNKNOWN_EXCEPTION, with status and errorString untouched.
        ykLogUnhandledException(label);
        return YK_NEW_UNKNOWN_EXCEPTION;
    }
}

}  // namespace

int ConfigurationPolicy::setConfigurationPolicy(Plx::ConfigurationPolicy* policy, std::string&, void* ctx)
{
    clearErrors();
    // A null policy stores YK_BAD_ARGS in status and returns it without building a request.
    if (!policy) return status = YK_BAD_ARGS;
    Plx::SetConfigurationPolicyReq request;
    Plx::ConfigurationPolicyResp answer;
    request.setObjectAccessor(*policy, 1, 1, request.getTagID(), ykTag::kPolicy);
    return runServiceRoad(Road::ConfigSetPolicy, request, answer, ctx, status, errorString);
}

int ConfigurationPolicy::getConfigurationPolicy(Plx::ConfigurationPolicy* query, Plx::ListPropertyLevels levels,
                                                std::vector<Plx::ConfigurationPolicy>* out, std::string&, void* ctx)
{
    clearErrors();
    if (!query || !out) return status = YK_BAD_ARGS;
    Plx::GetConfigurationPolicyReq request;
    Plx::GetConfigurationPolicyResp answer;
    request.setObjectAccessor(*query, 1, 1, request.getTagID(), ykTag::kPolicy);
    // The property level enum goes into field 2 as a 64-bit integer, next to the query policy in
    // field 1.
    request.setint64(2, 2, levels, request.getTagID(), ykTag::kPropertyLevels);
    const int result = runServiceRoad(Road::ConfigGetPolicy, request, answer, ctx, status, errorString);
    // Found policies are appended to out only on success, in answer order; out is never cleared
    // first.
    if (result == 0) appendListField<Plx::ConfigurationPolicy>(answer, 1, ykTag::kPolicyList, *out);
    return result;
}

int ConfigurationPolicy::removeConfigurationPolicy(YkEntities::ConfigurationPolicyEntity* policy, std::string&,
                                                   void* ctx)
{
    clearErrors();
    if (!policy) return status = YK_BAD_ARGS;
    Plx::DeleteConfigurationPolicyReq request;
    Plx::GenericResp answer;
    // Removal always carries a request header naming user 1, set before the entity goes into field
    // 1.
    setRequestHeader(request, 1);
    request.setObjectAccessor(*policy, 1, 1, request.getTagID(), kPolicyEntityTag);
    return runServiceRoad(Road::ConfigRemovePolicy, request, answer, ctx, status, errorString);
}

int ConfigurationPolicy::getSubclientsForConfigurationPolicy(unsigned long policyId,
                                                             Plx::ConfigurationPolicyType policyType,
                                                             Plx::PLXConfigurationPolicyType policyDetailType,
                                                             std::string& answer, void* ctx)
{
    // No clearErrors here: askAssociations leaves the stored status and error text as the last
    // call left them.
    return askAssociations<Plx::GetSubclientsForConfigurationPolicyReq>(kSubclientsQuery, policyId, policyType,
                                                                         policyDetailType, answer, ctx);
}

int ConfigurationPolicy::getNodesAssociatedForConfigurationPolicy(unsigned long policyId,
                                                                  Plx::ConfigurationPolicyType policyType,
                                                                  Plx::PLXConfigurationPolicyType policyDetailType,
                                                                  std::string& answer, void* ctx)
{
    return askAssociations<Plx::GetNodesAssociatedForConfigurationPolicyReq>(kNodesQuery, policyId, policyType,
                                                                              policyDetailType, answer, ctx);
}
