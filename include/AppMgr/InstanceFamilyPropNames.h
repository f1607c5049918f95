// Names under which the agent-specific instance classes (database, mail,
// groupware, document-management, virtual-server, cluster, big-data and
// cloud-application instances) store their properties, with some of their
// default texts and prefixes.
//
// The literal of a constant, not its identifier, is the key the back end
// stores and the property cache compares (without regard to case): names
// that differ only in case ("Oracle DB ID", "Oracle DB id") address one
// stored property. The exported constants are declared here; the complete
// table, unit-local rows included, can be walked through
// ykInstanceFamilyPropNameTable.
#pragma once

#include <cstddef>
#include <string>

#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow

extern const std::string YK_INFORMIX_USERID;  // "Informix UserId"
extern const std::string YK_INFORMIX_PASSWORD;  // "Informix Password"
extern const std::string YK_INFORMIX_CMD_POLICY;  // "Informix Command Policy"
extern const std::string YK_INFORMIX_LOG_POLICY;  // "Informix Log Policy"
extern const std::string YK_INFORMIX_DIR;  // "Informix Dir"
extern const std::string YK_INFORMIX_ONCONFIG;  // "Informix Onconfig"
extern const std::string YK_INFORMIX_MAX_BAR_STREAMS;  // "Informix Max Bar Streams"
extern const std::string YK_INFORMIX_VERSION;  // "Informix Version"
extern const std::string YK_INFORMIX_DOMAIN_NAME;  // "Domain Name"
extern const std::string YK_INFORMIX_SQL_HOST_FILE_LOC;  // "Informix SQL Host File path"
extern const std::string YK_ORACLE_SID;  // "Oracle SID"
extern const std::string YK_ORACLE_VERSION;  // "Oracle Version"
extern const std::string YK_ORACLE_HOME;  // "Oracle Home"
extern const std::string YK_ORACLE_USER;  // "Oracle User"
extern const std::string YK_EBU_HOME;  // "EBU Home"
extern const std::string YK_ORACLE_SQL_CONNECT;  // "SQL Connect"
extern const std::string YK_ORACLE_SQL_CONNECT_PWD;  // "SQL Connect Password"
extern const std::string YK_ORACLE_SQL_CONNECT_MACHINE;  // "SQL Connect Machine"
extern const std::string YK_ORACLE_CATALOG_CONNECT;  // "Catalog Connect"
extern const std::string YK_ORACLE_CATALOG_CONNECT_PWD;  // "Catalog Connect Password"
extern const std::string YK_ORACLE_CATALOG_CONNECT_MACHINE;  // "Catalog Connect Machine"
extern const std::string YK_ORACLE_PASSWORD;  // "Oracle Password"
extern const std::string YK_USE_CATALOG_CONNECT;  // "use Catalog Connect"
extern const std::string YK_ORACLE_BLOCK_SIZE;  // "Oracle block size"
extern const std::string YK_ORACLE_AUTO_BACKUP_CONTROL_FILE;  // "Auto Backup Control File"
extern const std::string YK_ORACLE_ASM_INSTANCE;  // "Oracle ASM Instance"
extern const std::string YK_STARTUP_PFILE;  // "Oracle pfile"
extern const std::string YK_ARCHIVE_DEST;  // "Archive dest"
extern const std::string YK_ARCHIVE_DEST1;  // "Archive dest1"
extern const std::string YK_ARCHIVE_DEST2;  // "Archive dest2"
extern const std::string YK_ARCHIVE_DEST3;  // "Archive dest3"
extern const std::string YK_ARCHIVE_DEST4;  // "Archive dest4"
extern const std::string YK_ARCHIVE_DEST5;  // "Archive dest5"
extern const std::string YK_ORACLE_PROXY_COPY;  // "Oracle proxy copy"
extern const std::string YK_TNS_ADMIN;  // "TNS admin path"
extern const std::string YK_PRIMARY_NODE;  // "Oracle primary node"
extern const std::string YK_PARALLEL_DB;  // "Oracle parallel DB"
extern const std::string YK_ORACLE_DB_STATUS;  // "Oracle DB status"
extern const std::string YK_ORACLE_DOMAIN_NAME;  // "Domain Name"
extern const std::string YK_ORACLE_DOMAIN_USER_PASSWORD;  // "Domain User Password"
extern const std::string YK_DEFAULT_TNS_ADMIN;  // "$ORACLE_HOME/network/admin"
extern const std::string YK_ORACLE_DB_NAME;  // "Oracle DB Name"
extern const std::string YK_ORACLE_DB_ID;  // "Oracle DB id"
extern const std::string YK_IS_PARALLEL_DB;  // "isParallel"
extern const std::string YK_ORACLE_THREAD_NUMBER;  // "Oracle thread number"
extern const std::string YK_MSSQL7_SORT_ORDER;  // "sort order"
extern const std::string YK_MSSQL7_CODE_PAGE;  // "code page"
extern const std::string YK_MSSQL_ENABLE_DISCOVERY;  // "Enable Discovery"
extern const std::string YK_MSSQL_DEFAULT_SP_FOR_DISCOVERED_DB;  // "Discovered DB Default SP"
extern const std::string YK_MSSQL_DEFAULT_LOG_SP_FOR_DISCOVERED_DB;  // "Discovered DB Default Log SP"
extern const std::string YK_NOTES_PROFILE_PREFIX;  // "Profile:"
extern const std::string YK_NOTES_VIEW_PREFIX;  // "View:"
extern const std::string YK_NOTES_DOC_DATAPATH;  // "LNDoc DataPath"
extern const std::string YK_NOTES_DOC_INSTANCENAME;  // "LNDoc Instance Name"
extern const std::string YK_NOTES_DB_DATAPATH;  // "LNDB DataPath"
extern const std::string YK_NOTES_DB_INSTANCENAME;  // "LNDB Instance Name"
extern const std::string YK_EXCHANGE_USERNAME;  // "User Name"
extern const std::string YK_EXCHANGE_USERPASS;  // "User Password"
extern const std::string YK_EXCHANGE_SERVERNAME;  // "Server Name"
extern const std::string YK_EXCHANGE_PROFILENAME;  // "Profile Name"
extern const std::string YK_EXCHANGE_MAILBOXNAME;  // "Mailbox Name"
extern const std::string YK_EXCHANGE_BKUP_DEL_ITEM_RETENTION;  // "Backup deleted item retention"
extern const std::string YK_EXCHANGE_BKUP_HIDDEN_MAILBOX;  // "Backup hidden mailbox"
extern const std::string YK_EXCHANGE_MB_DOMAIN;  // "Mailbox Domain"
extern const std::string YK_EXCHANGE_FORCE_RECALL_OUTLOOKADDIN;  // "Force Recall for Outlook Addin User"
extern const std::string YK_EXCHANGE_FORCE_RECALL_OWA;  // "Force Recall for OWA User"
extern const std::string YK_EXCHANGE_PROFILENAME_DEFAULT;  // "ykadmin"
extern const std::string YK_EXCHANGE_SERVERNAME_DEFAULT;  // ""
extern const std::string YK_EXCHANGE_USERNAME_DEFAULT;  // ""
extern const std::string YK_EXCHANGE_USERPASS_DEFAULT;  // ""
extern const std::string YK_DB2_INST_STATUS;  // "DB2 Instance Status"
extern const std::string YK_DB2_VERSION;  // "DB2 Version"
extern const std::string YK_DB2_HOME;  // "DB2 Home"
extern const std::string YK_DB2_INST_USERID;  // "DB2 User Id"
extern const std::string YK_DB2_INST_DOMAIN;  // "DB2 Domain"
extern const std::string YK_DB2_INST_DOMAIN_PASSWORD;  // "DB2 Domain Password"
extern const std::string YK_DB2_DEFAULT_DATA_SP;  // "DB2 Default Data SP"
extern const std::string YK_DB2_DEFAULT_COMMAND_LINE_SP;  // "DB2 Default Command Line SP"
extern const std::string YK_DB2_DEFAULT_COMMAND_LINE_ENC_FLG;  // "DB2 Default Command Line SC Enc Flag"
extern const std::string YK_DB2_DEFAULT_COMMAND_LINE_NW_AGENT;  // "DB2 Default Command Line SC Network Agent"
extern const std::string YK_DB2_DEFAULT_COMMAND_LINE_SW_COMP;  // "DB2 Default Command Line SC SW Compression"
extern const std::string YK_DB2_AUTO_DETECT;  // "DB2 Auto Detect"
extern const std::string YK_DB2_PARTITION_CLIENTS;  // "DB2 Partition Clients"
extern const std::string YK_DB2_NUMBER_PARTITION_CLIENTS;  // "DB2 Number of Partition Clients"
extern const std::string YK_DB2_PURESCALE_INSTANCE;  // "DB2 PureScaleInstance"
extern const std::string YK_SYBASE_VERSION;  // "SYBASE version"
extern const std::string YK_CLOUDAPPS_INSTANCE_TYPE;  // "Cloud Apps Instance Type"
extern const std::string YK_CLOUD_CRED_ID;  // "Cloud Credential ID"
extern const std::string YK_AZURE_ACCOUNT_NAME;  // "Azure Account Name"
extern const std::string YK_AZURE_ACCESS_KEY;  // "Azure Access Key"
extern const std::string YK_AMAZON_S3_ACCESS_KEY_ID;  // "Amazon S3 Access Key Id"
extern const std::string YK_AMAZON_S3_SECRET_ACCESS_KEY;  // "Amazon S3 Secret Access Key"
extern const std::string YK_ORACLOUD_USERNAME;  // "Oracle Cloud User"
extern const std::string YK_ORACLOUD_PASSWORD;  // "Oracle Cloud Password"
extern const std::string YK_OPENSTACK_USERNAME;  // "Openstack Cloud User"
extern const std::string YK_OPENSTACK_PASSWORD;  // "Openstack Cloud Password"
extern const std::string YK_GOOGLE_CLOUD_USERNAME;  // "Google Cloud Cloud User"
extern const std::string YK_GOOGLE_CLOUD_PASSWORD;  // "Google Cloud Cloud Password"
extern const std::string YK_AZURE_DL_USERNAME;  // "Azure DL Cloud User"
extern const std::string YK_AZURE_DL_PASSWORD;  // "Azure DL Cloud Password"
extern const std::string YK_IBMCOS_USERNAME;  // "IBM COS Cloud User"
extern const std::string YK_IBMCOS_PASSWORD;  // "IBM COS Cloud Password"
extern const std::string YK_ALIOSS_USERNAME;  // "Ali OSS Cloud User"
extern const std::string YK_ALIOSS_PASSWORD;  // "Ali OSS Cloud Password"

// Settings of Kubernetes instances; the class has no other member.
class K8sInstance {
public:
    static const std::string ENDPOINT_URL;  // "K8s Endpoint URL"
    static const std::string SECRET_NAME;   // "K8s Secret Name"
    static const std::string SECRET_KEY;    // "K8s Secret Key"
    static const std::string SECRET_TYPE;   // "K8s Secret Type"
};

// The instance-family names, in build order (shared definitions first).
const YkPropNameRow* ykInstanceFamilyPropNameTable(size_t& count);
