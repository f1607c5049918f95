// Names under which the agent-specific subclient classes (database, mail,
// groupware, file-system, replication, virtual-server and cloud-application
// subclients) store their properties, with a few defaults and separators.
//
// The literal of a constant, not its identifier, is the stored key. The
// exported constants are declared here and defined once in the library; the
// two exported names of NTAPMovariSubclientConfiguration are static members
// of that class.
#pragma once

#include "AppMgr/SubclientPropNames.h"

extern const std::string YK_NAS_EXCLUDE_QUOTA_TREES;  // "Exclude Quota Trees"
extern const std::string YK_NAS_CASE_SENSITIVITY;  // "Case Sensitivity"
extern const std::string YK_NAS_UNICODE_FILE_HISTORY;  // "Unicode File History"
extern const std::string YK_LOTUSNOTES_DBIID;  // "LNDB DBiid"
extern const std::string DBIID_Delimiter;  // ":"
extern const std::string YK_NOTES_COLLECT_USER_IDENTITY;  // "LNMV Collect User Identity"
extern const std::string YK_SC_PROXY_HOST;  // "Proxy Host"
extern const std::string YK_DEFAULT_SC_PROXY_HOST;  // ""
extern const std::string YK_SAN_VOL_WIN2K_WWN;  // "Fiber Channel Port_Name"
extern const std::string YK_SAN_VOL_WIN2K_LUN;  // "Logical Unit Number"
extern const std::string YK_SAN_VOL_USE_HOTSPOT;  // "UseHotSpot"
extern const std::string YK_LOW_DISK_SPACE_WATERMARK;  // "Low Disk Space Watermark"
extern const std::string YK_HIGH_DISK_SPACE_WATERMARK;  // "High Disk Space Watermark"
extern const std::string YK_USE_DISK_SPACE_WATERMARK;  // "Use Disk Space Watermark"
extern const std::string YK_LOW_SIZE_WATERMARK;  // "Low Size Watermark"
extern const std::string YK_HIGH_SIZE_WATERMARK;  // "High Size Watermark"
extern const std::string YK_USE_SIZE_WATERMARK;  // "Use Size Watermark"
extern const std::string YK_MB_ARCHIVAL_TIME;  // "Mailbox Archival Time"
extern const std::string YK_MIN_MSG_SIZE;  // "Minimum Msg Size"
extern const std::string YK_STUB_RETENTION_TIME;  // "Stub Retention Time"
extern const std::string YK_LEAVE_BODY_WITH_STUB;  // "Leave Body with stub"
extern const std::string YK_PST_LOCATION;  // "PST file location"
extern const std::string YK_PST_USERNAME;  // "PST file User"
extern const std::string YK_PST_USERPASSWORD;  // "PST file Password"
extern const std::string YK_MV_RULE_FLAG;  // "Movari Rule Flag"
extern const std::string YK_MB_MIGRATE_FOLDER_LIST;  // "Mailbox Folders to Migrate"
extern const std::string YK_MINABLE_SUBCLIENT_ID;  // "Minable Subclient Id"
extern const std::string YK_WIN2000_SYSTEM_STATE_SUBCLIENT_FLAG;  // "System State Subclient"
extern const std::string YK_REPLICATION_POLICY;  // "Replication Policy"
extern const std::string YK_NOT_ALLOW_INCREMENTAL;  // "Not allow Incremental"
extern const std::string YK_IMAGE_WINFS_SKIP_SNAPSHOT;  // "Image WinFS Skip Snapshot"
extern const std::string YK_SYBASE_DATA_BACKUP_STREAMS;  // "Sybase Data backup streams"
extern const std::string YK_SYBASE_LOG_BACKUP_STREAMS;  // "Sybase Log backup streams"
extern const std::string YK_SYBASE_USE_DUMP_BASED_BACKUP_COPY;  // "Sybase Snap Backup copy uses dump based approach"
extern const std::string YK_SYBASE_CREATE_AUXILIARY_SERVER;  // "Sybase create an Auxiliary server"
extern const std::string YK_SYBASE_AUXILIARY_HOME_PATH;  // "Sybase Auxiliary server Home path"
extern const std::string YK_SYBASE_AUXILIARY_ASE;  // "Sybase Auxiliary server ASE path"
extern const std::string YK_SYBASE_AUXILIARY_OCS;  // "Sybase Auxiliary server OCS path"
extern const std::string YK_SYBASE_AUXILIARY_USER;  // "Sybase Auxiliary server User"
extern const std::string YK_SYBASE_USE_CONFIGURED_INSTANCE;  // "Sybase Use Configured Instance Enabled"
extern const std::string YK_SYBASE_INSTANCE_FOR_BACKUPCOPY;  // "Sybase Configured Instance Name"
extern const std::string YK_SYBASE_CLIENTID_FOR_BACKUPCOPY;  // "Sybase Configured Instance Client Id "
extern const std::string YK_SYBASE_INSTANCEID_FOR_BACKUPCOPY;  // "Sybase Configured Instance Id"
extern const std::string YK_SYBASE_AUXILIARY_USER_PASSWORD;  // "Sybase Auxiliary server Use Pwd"

// The derived-subclient names, in build order (shared definitions first).
const YkPropNameRow* ykDerivedSubclientPropNameTable(size_t& count);
