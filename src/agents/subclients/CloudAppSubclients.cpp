// The cloud-app subclients: the constructors, one definition per row of
// AppMgr/rows/CloudAppSubclientRows.def, and the dynamic content, the
// Spanner information and the cloud connector's content test.
#include "AppMgr/CloudAppSubclients.h"

#include "agents/subclients/DynamicContent.h"
#include "agents/subclients/SubclientFamilyInternal.h"

// Each use defines a constructor that forwards the id to the named base and a defaulted
// destructor; the macro is undefined after the list.
#define YK_SC_CLASS(Class, Base)                                   \
    Class::Class(unsigned long subclientId) : Base(subclientId) {} \
    Class::~Class() = default;
// The second column is the direct base. For example, GoogleSubclient derives from
// MailboxCloudSubclient, which derives from CloudAppsSubclient, which derives from SubclientConf.
YK_SC_CLASS(CloudAppsSubclient, SubclientConf)
YK_SC_CLASS(OracleCloudSubclient, CloudAppsSubclient)
YK_SC_CLASS(RDSSubclient, CloudAppsSubclient)
YK_SC_CLASS(GoogleCloudSpannerSubclient, CloudAppsSubclient)
YK_SC_CLASS(DocumentDBSubclient, CloudAppsSubclient)
YK_SC_CLASS(RedshiftSubclient, CloudAppsSubclient)
YK_SC_CLASS(TableStorageSubclient, CloudAppsSubclient)
YK_SC_CLASS(DistributedSystemSubclient, SubclientConf)
YK_SC_CLASS(CloudConnectorSubclient, SubclientConf)
YK_SC_CLASS(GitAppSubClient, CloudAppsSubclient)
YK_SC_CLASS(GitHubSubclient, GitAppSubClient)
YK_SC_CLASS(AzureDevOpsSubclient, GitAppSubClient)
YK_SC_CLASS(SalesforceSubclient, CloudAppsSubclient)
YK_SC_CLASS(MailboxCloudSubclient, CloudAppsSubclient)
YK_SC_CLASS(GoogleSubclient, MailboxCloudSubclient)
YK_SC_CLASS(OneDriveSubclient, MailboxCloudSubclient)
YK_SC_CLASS(V2CloudAppsSubclient, MailboxCloudSubclient)
#undef YK_SC_CLASS

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/CloudAppSubclientRows.def"

int CloudAppsSubclient::getDynamicContent(std::string& content, void* ctx)
{
    // Errors are cleared first so that only this call's failure can be left on the subclient.
    clearErrors();
    return guarded("CloudAppsSubclient::getDynamicContent",
                   [&] { return yksc::readDynamicContent(*this, content, ctx); });
}

int GoogleCloudSpannerSubclient::getSubclientInfo(std::string& info, void* ctx)
{
    // The property is read with Keep for an absent value and a default of 0.
    const int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(
        *this, YK_CLOUD_GOOGLE_SPANNER_SUBCLIENT_INFO, APPMGR_PROP_STRING, info, 0, 0, ctx);
    // Text that is not empty returns the read's own status.
    if (!info.empty()) return status;
    // Empty text, whether absent or stored empty, is recorded and returned as
    // YK_CONTENT_NOT_FOUND. This also replaces any error status from the read.
    return status_ = YK_CONTENT_NOT_FOUND;
}

// Always reports 0 and leaves content as the caller passed it.
int CloudConnectorSubclient::getContent(bool& /*content*/, void* /*ctx*/) { return 0; }
