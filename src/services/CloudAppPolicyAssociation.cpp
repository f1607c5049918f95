/*
 * Carries the policy-association calls of the SharePoint, OneDrive and second-generation cloud-app
 * classes over the service roads of foundation/ServiceRoad.h. Every public method first clears the
 * object's status and error text, then hands its request to one of three helpers. storeRequest
 * completes the request header and sends the request. readAssociations sends the caller's request
 * and appends the answer's association list. lookupClients builds an Office 365 lookup and appends
 * the listed clients. Each helper leaves the step results in the object's status and errorString
 * members through runServiceRoad and returns the same result, with the Road value choosing the row
 * used.
 */
#include "AppMgr/CloudAppPolicyAssociation.h"

#include <cstdint>

#include "QMMessageClasses.h"

#include "AppMgr/appMgrStructDefines.h"
#include "services/AnswerLists.h"
#include "foundation/ServiceRoad.h"

using namespace ykservice;

namespace {

// List field tags passed to lookupClients as listTag: the answer list that holds the member
// servers, and the one that holds the pseudo-clients.
constexpr std::uint32_t kMemberServerListTag = 2065814u;
constexpr std::uint32_t kPseudoClientListTag = 13453930u;

// A request header that already names a user keeps it; anything missing is
// made, with user 1.
void completeHeader(QMMessageBase& request)
{
    const std::uint32_t tag = request.getTagID();
    // Each level is tested with isSet before its accessor is taken, so the chain stops at the
    // first absent element.
    if (request.isSet(0, tag, ykTag::kRequestHeader)) {
        QMMessageBase& header = request.getObjectAccessor(true, false, 0, 0, tag, ykTag::kRequestHeader, 18, 74);
        if (header.isSet(1, ykTag::kRequestHeaderType, ykTag::kUser) &&
            header.getObjectAccessor(true, false, 1, 1, ykTag::kRequestHeaderType, ykTag::kUser, 18, 15)
                .isSet(0, ykTag::kUserEntityType, ykTag::kUserId))
            return;
    }
    // Reached when the header, its user element or that user's id is absent; the request then gets
    // its header from setRequestHeader with user 1.
    setRequestHeader(request, 1);
}

// Store and statistics families: the caller's request with its header
// completed; Answer decides where the error code is (the row's rule).
template <class Answer, class Request>
int storeRequest(Road road, Request* request, void* ctx, int& status, std::string& errorText)
{
    // A null request makes no call: YK_BAD_ARGS is stored in status and returned.
    if (!request) return status = YK_BAD_ARGS;
    // The header is completed on the caller's own request object, so the caller sees the added
    // header after the call, whatever the result.
    completeHeader(*request);
    // The answer is only received for the road's error check and is dropped on return; store calls
    // hand back just the result, status and error text.
    Answer answer;
    return runServiceRoad(road, *request, answer, ctx, status, errorText);
}

// Read family: the caller's request unchanged; the answer's associations are
// appended to out.
int readAssociations(Road road, const Plx::GetCloudAppPolicyAssociationReq* request,
                     std::vector<Plx::CloudAppAssociation>* out, void* ctx, int& status, std::string& errorText)
{
    // Both pointers are needed; either one null gives YK_BAD_ARGS without a call.
    if (!request || !out) return status = YK_BAD_ARGS;
    Plx::GetCloudAppAssociationsResp answer;
    const int result = runServiceRoad(road, *request, answer, ctx, status, errorText);
    // Entries are appended after what out already holds; on failure, or when the answer has no
    // list in field 1, out stays as it was.
    if (result == 0) appendListField<Plx::CloudAppAssociation>(answer, 1, ykTag::kAssociationList, *out);
    return result;
}

// Office 365 lookups: a header only when a user is named; the clients of the
// answer's list are appended to out.
template <class Answer>
int lookupClients(Road road, QMMessageBase& request, int userId, std::uint32_t listTag,
                  std::vector<YkEntities::ClientEntity>* out, int& status, std::string& errorText)
{
    // Only out is checked: the request is always a local object of the calling method.
    if (!out) return status = YK_BAD_ARGS;
    // A userId of 0 sends the request without a header; any other value, say 5, gets a header
    // naming user 5.
    if (userId != 0) setRequestHeader(request, userId);
    Answer answer;
    // These lookups take no caller context, so nullptr goes to the road.
    const int result = runServiceRoad(road, request, answer, nullptr, status, errorText);
    if (result == 0) appendListField<YkEntities::ClientEntity>(answer, 1, listTag, *out);
    return result;
}

}  // namespace

// ---- SharePoint web sites and their plans ---------------------------------

int SharePointWebSitePlanPolicyAssociation::SetSharePointWebSitePlanPolicyAssociations(
    Plx::SetCloudAppPolicyAssociationReq* request, std::string&, void* ctx)
{
    // Clearing first means status and errorString describe this call only; every public method
    // here starts the same way.
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::SharePointSetAssociations, request, ctx, status,
                                                       errorString);
}

int SharePointWebSitePlanPolicyAssociation::UpdateSharePointWebSitePlanPolicyAssociations(
    Plx::UpdateCloudAppPolicyAssociationReq* request, std::string&, void* ctx)
{
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::SharePointUpdateAssociations, request, ctx, status,
                                                       errorString);
}

int SharePointWebSitePlanPolicyAssociation::GetSharePointWebSitePlanPolicyAssociations(
    Plx::GetCloudAppPolicyAssociationReq* request, std::vector<Plx::CloudAppAssociation>* out, std::string&,
    void* ctx)
{
    clearErrors();
    return readAssociations(Road::SharePointGetAssociations, request, out, ctx, status, errorString);
}

int SharePointWebSitePlanPolicyAssociation::GetO365SharePointMemberServers(
    int clientId, std::vector<YkEntities::ClientEntity>* out, std::string&, int userId)
{
    clearErrors();
    Plx::GetOffice365SPV2MemberServerReq request;
    // The client id goes into field 1, widened to 64 bits.
    request.setint64(1, 1, clientId, request.getTagID(), ykTag::kClientId);
    return lookupClients<Plx::GetOffice365SPV2MemberServerResp>(Road::SharePointMemberServers, request, userId,
                                                                kMemberServerListTag, out, status, errorString);
}

int SharePointWebSitePlanPolicyAssociation::GetO365SharePointPseudoClients(
    std::vector<YkEntities::ClientEntity>* out, std::string&, int userId)
{
    clearErrors();
    Plx::GetOffice365SPV2PseudoClientsReq request;
    // The pseudo-client request carries no fields of its own, only the header when userId is
    // nonzero.
    return lookupClients<Plx::GetOffice365SPV2PseudoClientsResp>(Road::SharePointPseudoClients, request, userId,
                                                                 kPseudoClientListTag, out, status, errorString);
}

// ---- OneDrive users ----------------------------------------------------------

int OneDriveUserPolicyAssociation::SetOneDriveUserPolicyAssociations(Plx::SetCloudAppPolicyAssociationReq* request,
                                                                     std::string&, void* ctx)
{
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::OneDriveSetAssociations, request, ctx, status,
                                                       errorString);
}

int OneDriveUserPolicyAssociation::SetOneDriveV1UserPolicyAssociations(
    Plx::SetCloudAppV1PolicyAssociationReq* request, std::string&, void* ctx)
{
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::OneDriveSetV1Associations, request, ctx, status,
                                                       errorString);
}

int OneDriveUserPolicyAssociation::UpdateOneDriveUserPolicyAssociations(
    Plx::UpdateCloudAppPolicyAssociationReq* request, std::string&, void* ctx)
{
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::OneDriveUpdateAssociations, request, ctx, status,
                                                       errorString);
}

int OneDriveUserPolicyAssociation::GetOneDriveUserPolicyAssociations(Plx::GetCloudAppPolicyAssociationReq* request,
                                                                     std::vector<Plx::CloudAppAssociation>* out,
                                                                     std::string&, void* ctx)
{
    clearErrors();
    return readAssociations(Road::OneDriveGetAssociations, request, out, ctx, status, errorString);
}

int OneDriveUserPolicyAssociation::SetCloudAppUserBackupStatsInfo(Plx::SetCloudAppUserBackupStats* request,
                                                                  std::string&, void* ctx)
{
    clearErrors();
    // Backup statistics are answered with a generic answer instead of an associations answer, so
    // the error code is looked for where that answer type keeps it.
    return storeRequest<Plx::GenericResp>(Road::OneDriveSetBackupStats, request, ctx, status, errorString);
}

// ---- users of the second-generation cloud-app agents -----------------------

int V2CloudAppsUserPolicyAssociation::SetV2CloudAppsUserPolicyAssociations(
    Plx::SetCloudAppPolicyAssociationReq* request, std::string&, void* ctx)
{
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::V2CloudAppsSetAssociations, request, ctx, status,
                                                       errorString);
}

int V2CloudAppsUserPolicyAssociation::UpdateV2CloudAppsUserPolicyAssociations(
    Plx::UpdateCloudAppPolicyAssociationReq* request, std::string&, void* ctx)
{
    clearErrors();
    return storeRequest<Plx::CloudAppAssociationsResp>(Road::V2CloudAppsUpdateAssociations, request, ctx, status,
                                                       errorString);
}

int V2CloudAppsUserPolicyAssociation::GetV2CloudAppsUserPolicyAssociations(
    Plx::GetCloudAppPolicyAssociationReq* request, std::vector<Plx::CloudAppAssociation>* out, std::string&,
    void* ctx)
{
    clearErrors();
    return readAssociations(Road::V2CloudAppsGetAssociations, request, out, ctx, status, errorString);
}

int V2CloudAppsUserPolicyAssociation::SetV2CloudAppsUserBackupStatsInfo(Plx::SetCloudAppUserBackupStats* request,
                                                                        std::string&, void* ctx)
{
    clearErrors();
    // The second-generation agents send their statistics over their own row with the same generic
    // answer.
    return storeRequest<Plx::GenericResp>(Road::V2CloudAppsSetBackupStats, request, ctx, status, errorString);
}
