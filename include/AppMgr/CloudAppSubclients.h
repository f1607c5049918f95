// The subclients of cloud-application instances (application type 134) and
// their neighbours: CloudAppsSubclient and the classes over it (database
// services, source-code hosts, Salesforce, the mailbox-style connectors),
// DistributedSystemSubclient (application type 301) and
// CloudConnectorSubclient.
//
// Every setting is one named property of the subclient, read and written
// through its property cache; the classes hold nothing of their own. Every
// accessor clears the errors first, stores its status and returns it; a
// getter meets an absent property with its default and status 0 and leaves
// the caller's value as it was on any other failure. The accessors are the
// rows of AppMgr/rows/CloudAppSubclientRows.def, besides:
//   - CloudAppsSubclient::getDynamicContent: the default XML
//     "<App_CloudDBEntity><children type="17"/></App_CloudDBEntity>" only for
//     the default subclient of its backup set; any other gets
//     YK_PROP_NOT_FOUND with its text untouched; a subclient that cannot be
//     looked up answers the lookup's status and reads nothing;
//   - GoogleCloudSpannerSubclient::getSubclientInfo writes no default; an
//     empty result (the caller's text empty afterwards) gives
//     YK_CONTENT_NOT_FOUND;
//   - CloudConnectorSubclient::getContent answers 0 and touches nothing;
//   - the records of GitAppSubClient are stored whole as the XML of their
//     message: a record whose field 1 holds a non-zero id is not written (0);
//     a record that cannot be serialised gives YK_MESSAGE_SERIALIZE_FAILED
//     with nothing written; a read that finds no text (absent, empty or any
//     failed read) gives YK_CONTENT_NOT_FOUND with the record untouched, a
//     text that does not parse YK_MESSAGE_UNSERIALIZE_FAILED;
//   - GitHubSubclient::getGitHubSubClientType: absent gives
//     YK_CONTENT_NOT_FOUND with the variable untouched;
//   - MailboxCloudSubclient::getRegularExp (list form) replaces the caller's
//     list with the expressions of the stored App::GoogleSubclient message;
//     an absent or empty text parses nothing and leaves the list (status 0);
//     a text that does not parse answers the message library's status.
// No accessor is virtual.
#pragma once

#include <list>
#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientMessages.h"
#include "AppMgr/rows/YkRows.h"
#include "QMMessageEnums.h"

#include "AppMgr/rows/SubclientFamilyDeclare.h"

#define YK_SC_FAMILY_CLASS(Class, Base)                 \
public:                                                 \
    explicit Class(unsigned long subclientId);          \
    ~Class() override;

class CloudAppsSubclient : public SubclientConf {
    YK_SC_FAMILY_CLASS(CloudAppsSubclient, SubclientConf)
#define YK_ROW_IN_CloudAppsSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_CloudAppsSubclient
};

class OracleCloudSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(OracleCloudSubclient, CloudAppsSubclient)
#define YK_ROW_IN_OracleCloudSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_OracleCloudSubclient
};

class RDSSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(RDSSubclient, CloudAppsSubclient)
#define YK_ROW_IN_RDSSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_RDSSubclient
};

class GoogleCloudSpannerSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(GoogleCloudSpannerSubclient, CloudAppsSubclient)
#define YK_ROW_IN_GoogleCloudSpannerSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_GoogleCloudSpannerSubclient
};

class DocumentDBSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(DocumentDBSubclient, CloudAppsSubclient)
};

class RedshiftSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(RedshiftSubclient, CloudAppsSubclient)
};

class TableStorageSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(TableStorageSubclient, CloudAppsSubclient)
};

class DistributedSystemSubclient : public SubclientConf {
    YK_SC_FAMILY_CLASS(DistributedSystemSubclient, SubclientConf)
};

// A cloud-connector subclient: the automatic-discovery switch and a content
// test that answers 0 at once.
class CloudConnectorSubclient : public SubclientConf {
    YK_SC_FAMILY_CLASS(CloudConnectorSubclient, SubclientConf)
#define YK_ROW_IN_CloudConnectorSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_CloudConnectorSubclient
};

// Source-code hosting accounts.
class GitAppSubClient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(GitAppSubClient, CloudAppsSubclient)
#define YK_ROW_IN_GitAppSubClient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_GitAppSubClient
};

class GitHubSubclient : public GitAppSubClient {
    YK_SC_FAMILY_CLASS(GitHubSubclient, GitAppSubClient)
#define YK_ROW_IN_GitHubSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_GitHubSubclient
};

class AzureDevOpsSubclient : public GitAppSubClient {
    YK_SC_FAMILY_CLASS(AzureDevOpsSubclient, GitAppSubClient)
};

class SalesforceSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(SalesforceSubclient, CloudAppsSubclient)
#define YK_ROW_IN_SalesforceSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_SalesforceSubclient
};

// The mailbox-style connectors share their enterprise, discovery,
// automatic-adding and regular-expression settings under the same keys.
class MailboxCloudSubclient : public CloudAppsSubclient {
    YK_SC_FAMILY_CLASS(MailboxCloudSubclient, CloudAppsSubclient)
#define YK_ROW_IN_MailboxCloudSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_MailboxCloudSubclient
};

class GoogleSubclient : public MailboxCloudSubclient {
    YK_SC_FAMILY_CLASS(GoogleSubclient, MailboxCloudSubclient)
#define YK_ROW_IN_GoogleSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_GoogleSubclient
};

class OneDriveSubclient : public MailboxCloudSubclient {
    YK_SC_FAMILY_CLASS(OneDriveSubclient, MailboxCloudSubclient)
#define YK_ROW_IN_OneDriveSubclient YK_ROW_SELECTED
#include "AppMgr/rows/CloudAppSubclientRows.def"
#undef YK_ROW_IN_OneDriveSubclient
};

class V2CloudAppsSubclient : public MailboxCloudSubclient {
    YK_SC_FAMILY_CLASS(V2CloudAppsSubclient, MailboxCloudSubclient)
};

#undef YK_SC_FAMILY_CLASS
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
