// The cloud-app service instances: Azure storage, Amazon S3, the cloud
// databases, Oracle cloud, the object stores, Cloud Spanner and the
// source-code hosts. Every accessor is a row of
// AppMgr/rows/CloudServiceInstanceRows.def over the instance's access helper;
// the Git remover is the one written by hand. (The Oracle Cloud
// Infrastructure instance: CloudServiceOracleInfra.cpp.)
#include "AppMgr/CloudServiceInstances.h"

#include "agents/instances/FamilyNames.h"
#include "agents/instances/VirtualServerShapes.h"

#define YK_CLOUDSVC_LIFECYCLE(Class, Base)                  \
    Class::Class(unsigned long instanceId) : Base(instanceId) {} \
    Class::~Class() = default;

YK_CLOUDSVC_LIFECYCLE(AzureInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AmazonS3Instance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AmazonDynamoDBInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AmazonDocumentDBInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AmazonRedshiftInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AzureTableStorageInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(OracleCloudInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(OpenstackInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(GoogleCloudInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AzureDataLakeInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(IbmCosInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(AlibabaInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(GoogleCloudSpannerInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(GitAppInstance, CloudAppsInstance)
YK_CLOUDSVC_LIFECYCLE(GitHubInstance, GitAppInstance)
YK_CLOUDSVC_LIFECYCLE(AzureDevopsInstance, GitAppInstance)

#undef YK_CLOUDSVC_LIFECYCLE

// The rows of every section; the hand-written ones expand to nothing here.
#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/CloudServiceInstanceRows.def"

// A record of the id's decimal text under the key, type code 7, removed
// through the property cache (which matches the stored property by name).
int GitAppInstance::removeStagingPathCredentialAssocId(int id, void* ctx)
{
    clearErrors();
    return guarded("GitAppInstance::removeStagingPathCredentialAssocId", [&] {
        ApplNativeProperty record(ykfam::YK_GITAPPS_STAGING_PATH_IMPERSONATION_CREDENTIAL_ASSOC_ID,
                                  APPMGR_PROP_INT, ykrows::settingText(id), 0);
        return ApplProperties::removeProperty(record, ctx, nullptr);
    });
}
