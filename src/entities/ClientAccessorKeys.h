// Keys and values of the client accessor table (AppMgr/rows/ClientPropertiesRows.def)
// that are not constants of the client's name table.
#pragma once

#include <string>

#include "names/ForceEncryption.h"
#include "names/WbaConfiguration.h"

// Keys the accessors name by their literal.
inline const std::string YK_CA_KEY_NAS_CLIENT_TYPE = "NAS Client Type";
inline const std::string YK_CA_KEY_NAS_VSERVER_NAME = "NAS vServer Name";
inline const std::string YK_CA_KEY_WBA_CONFIG = "WBA Configuration Parameters";
inline const std::string YK_CA_KEY_WBA_OVERRIDE = "WBA Override Global settings";
inline const std::string YK_CA_KEY_OBJSRV_WEBSVC_URL = "Object Server: Web Service URL";
// The data-security mark: the force-encryption property holding its on text.
inline const std::string YK_CA_KEY_DATA_SECURITY = YK_FORCE_ENCRYPTION_PROP_NAME;
inline const std::string YK_CA_DATA_SECURITY_MARKER = YK_FORCE_ENCRYPTION_ON;

// Keys of the second family of plain accessors, named by their literal
// (spellings are the stored ones).
inline const std::string YK_CA_KEY_CLOUD_VM_MANAGMENT_POWER_ON_PENDING = "Cloud VM Managment Power On Pending";
inline const std::string YK_CA_KEY_VIRTUAL_SERVER_CREDENTIAL_ASSOC_ID = "Virtual Server Credential Assoc Id";
inline const std::string YK_CA_KEY_INDEX_SERVER_ARCHGROUP_ID = "Index Server ArchGroup Id";
inline const std::string YK_CA_KEY_PREPARING_INDEX_SERVER_MONGO_CACHE = "Preparing Index Server Mongo Cache";
inline const std::string YK_CA_KEY_AUTOMATIC_ADVANCED_INDEXING_INSTALL_CALLBACK = "Automatic Advanced Indexing Install Callback";
inline const std::string YK_CA_KEY_ISPHYSICALNODEOFACLUSTER = "IsPhysicalNodeOfACluster";
inline const std::string YK_CA_KEY_FAILOVER_REMOTE_CACHE_SYNC = "Failover Remote cache sync";
inline const std::string YK_CA_KEY_ISINFRASTRUCTURE = "IsInfrastructure";
inline const std::string YK_CA_KEY_EXCLUDE_FROM_SLA = "Exclude from SLA";
inline const std::string YK_CA_KEY_SLA_COPY_REDUNDANCY = "SLA Copy Redundancy";
inline const std::string YK_CA_KEY_SLA_COPY_FALLEN_BEHIND_DAYS = "SLA Copy Fallen Behind Days";
inline const std::string YK_CA_KEY_RPO_MINUTES = "RPO Minutes";
inline const std::string YK_CA_KEY_RTO_MINUTES = "RTO Minutes";
inline const std::string YK_CA_KEY_USE_SP_BASED_DAYS_RETENTION = "Use SP Based Days Retention";
inline const std::string YK_CA_KEY_SYSTEM_DRIVE_TYPE = "System Drive Type";
inline const std::string YK_CA_KEY_JOBSTARTTIME = "JobStartTime";
inline const std::string YK_CA_KEY_ENABLELZOCOMPRESSION = "EnableLZOCompression";
inline const std::string YK_CA_KEY_DISTRIBUTED_SYSTEM_PSEUDO_CLIENT = "Distributed System Pseudo Client";
inline const std::string YK_CA_KEY_CASE_MANAGER_CASE_TYPE = "Case Manager Case Type";
inline const std::string YK_CA_KEY_PELTO_DRIVE_DISABLE_VERSIONS = "Pelto Drive Disable Versions";
inline const std::string YK_CA_KEY_PELTO_DRIVE_ENABLE_AUDIT = "Pelto Drive Enable Audit";
inline const std::string YK_CA_KEY_PELTO_DRIVE_ENABLE_PUSH_NOTIFICATION = "Pelto Drive Enable Push Notification";
inline const std::string YK_CA_KEY_PELTO_DRIVE_STAGING_MACHINE = "Pelto Drive Staging Machine";
inline const std::string YK_CA_KEY_PELTO_DRIVE_STAGING_DIRECTORY = "Pelto Drive Staging Directory";
inline const std::string YK_CA_KEY_OVERRIDE_GLOBAL_ENCRYPTION_SETTINGS = "Override Global Encryption Settings";
inline const std::string YK_CA_KEY_UNCPATH_USER_NAME = "UNCPath user name";
inline const std::string YK_CA_KEY_UNCPATH_PASSWORD = "UNCPath password";
inline const std::string YK_CA_KEY_EDISCOVERY_SUBTYPE = "EDiscovery Subtype";
inline const std::string YK_CA_KEY_CASE_MANAGER_CUSTODIANS = "Case Manager Custodians";
inline const std::string YK_CA_KEY_CASE_MANAGER_FILTER_CRITERIA = "Case Manager Filter Criteria";
inline const std::string YK_CA_KEY_AUTHORIZEDUSERSFORRESTORE = "AuthorizedUsersForRestore";
inline const std::string YK_CA_KEY_AUTHORIZATIONTYPE = "AuthorizationType";
inline const std::string YK_CA_KEY_SOURCE_SERVER_FILER_MIGRATION_DETAILS = "Source Server Filer Migration Details";
// The stored name of a client's restore passkey. Every component of the
// product that reads or writes the passkey uses this same fixed name; it is a
// key, not a secret (the passkey is the value).
inline const std::string YK_CA_KEY_PASSKEY = "fcbb7edeb053c2b4d220f3d08ef8096341ac06e1e8d205e9997db0e159389562";

// Where the default service password lives in the local configuration store,
// and the value it has when the store holds none.
inline constexpr char YK_CA_DEFAULT_PASSWORD_SECTION[] = "AppMgr";
inline constexpr char YK_CA_DEFAULT_PASSWORD_KEY[] = "sDefaultServicePassword";
inline constexpr char YK_CA_DEFAULT_PASSWORD_FALLBACK[] = "0";

// The password the job-results directory, the DAG name-server and the VU2
// cache password getters deliver when their property is absent: the store's
// setting, else the one-character fallback. Never logged.
std::string defaultServicePassword();

// The file-activity anomaly report of a client.
inline const std::string YK_CA_KEY_ANOMALY_FLAG = "Anomaly Flag";
inline const std::string YK_CA_KEY_ANOMALY_CREATED_FILES = "Anomaly Created Files";
inline const std::string YK_CA_KEY_ANOMALY_RENAMED_FILES = "Anomaly Renamed Files";
inline const std::string YK_CA_KEY_ANOMALY_MODIFIED_FILES = "Anomaly Modified Files";
inline const std::string YK_CA_KEY_ANOMALY_DELETED_FILES = "Anomaly Deleted Files";
inline const std::string YK_CA_KEY_ANOMALY_TOTAL_FILES = "Anomaly Total Files";
inline const std::string YK_CA_KEY_ANOMALY_APPLICATION_SIZE = "Anomaly Application Size";
