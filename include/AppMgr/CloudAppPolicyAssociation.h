// Associations between the users or web sites of cloud applications and
// their policies at the Ruvadare, and the backup statistics of cloud-app
// users: the caller fills the request, these classes complete its header
// (user 1 unless one is named), send it on the service road and read the
// answer. An error code in an answer is returned, not stored. The
// error-text arguments are neither read nor written; lists are appended to,
// never emptied.
#pragma once

#include <string>
#include <vector>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class SharePointWebSitePlanPolicyAssociation : public AdaptersBase {
public:
    virtual int SetSharePointWebSitePlanPolicyAssociations(Plx::SetCloudAppPolicyAssociationReq* request,
                                                           std::string& errorText, void* ctx);
    virtual int UpdateSharePointWebSitePlanPolicyAssociations(Plx::UpdateCloudAppPolicyAssociationReq* request,
                                                              std::string& errorText, void* ctx);
    // Sends the request as the caller filled it (no header is added).
    virtual int GetSharePointWebSitePlanPolicyAssociations(Plx::GetCloudAppPolicyAssociationReq* request,
                                                           std::vector<Plx::CloudAppAssociation>* out,
                                                           std::string& errorText, void* ctx);
    // The member servers of the Office 365 SharePoint client clientId, and
    // the Office 365 SharePoint pseudo clients. userId 0 names no user (the
    // request then has no header).
    virtual int GetO365SharePointMemberServers(int clientId, std::vector<YkEntities::ClientEntity>* out,
                                               std::string& errorText, int userId);
    virtual int GetO365SharePointPseudoClients(std::vector<YkEntities::ClientEntity>* out, std::string& errorText,
                                               int userId);
};

class OneDriveUserPolicyAssociation : public AdaptersBase {
public:
    virtual int SetOneDriveUserPolicyAssociations(Plx::SetCloudAppPolicyAssociationReq* request,
                                                  std::string& errorText, void* ctx);
    virtual int SetOneDriveV1UserPolicyAssociations(Plx::SetCloudAppV1PolicyAssociationReq* request,
                                                    std::string& errorText, void* ctx);
    virtual int UpdateOneDriveUserPolicyAssociations(Plx::UpdateCloudAppPolicyAssociationReq* request,
                                                     std::string& errorText, void* ctx);
    virtual int GetOneDriveUserPolicyAssociations(Plx::GetCloudAppPolicyAssociationReq* request,
                                                  std::vector<Plx::CloudAppAssociation>* out,
                                                  std::string& errorText, void* ctx);
    virtual int SetCloudAppUserBackupStatsInfo(Plx::SetCloudAppUserBackupStats* request, std::string& errorText,
                                               void* ctx);
};

class V2CloudAppsUserPolicyAssociation : public AdaptersBase {
public:
    virtual int SetV2CloudAppsUserPolicyAssociations(Plx::SetCloudAppPolicyAssociationReq* request,
                                                     std::string& errorText, void* ctx);
    virtual int UpdateV2CloudAppsUserPolicyAssociations(Plx::UpdateCloudAppPolicyAssociationReq* request,
                                                        std::string& errorText, void* ctx);
    virtual int GetV2CloudAppsUserPolicyAssociations(Plx::GetCloudAppPolicyAssociationReq* request,
                                                     std::vector<Plx::CloudAppAssociation>* out,
                                                     std::string& errorText, void* ctx);
    virtual int SetV2CloudAppsUserBackupStatsInfo(Plx::SetCloudAppUserBackupStats* request, std::string& errorText,
                                                  void* ctx);
};
