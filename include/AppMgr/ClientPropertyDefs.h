// Free-standing declarations of the client property set: the exported
// property names and the name table, the value helpers used by the typed
// accessors, the stored enumerations and the data-interface pair hook.
// AppMgr/ClientProperties.h includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"


// Exported names of the client property-name table (the literal, not the
// identifier, is the key the back end stores and the property cache compares
// without regard to case). The complete table, unit-local rows included, can
// be walked through ykClientPropNameTable.
extern const std::string YK_PROP_DISK_FULL_THRESHOLD;  // "DiskFullPercent"
extern const std::string YK_PROP_CACHE_AGING_THRESHOLD;  // "AgingDays"
extern const std::string YK_PROP_MEDIA_AGENT_STATUS;  // "MA status"
extern const std::string YK_PROP_DATA_PIPE_INTERFACE;  // "DataPipeInterface"
extern const std::string YK_PROP_CLIENT_PRIORITY;  // "JMPriority"
extern const std::string YK_PROP_CLIENT_DELETED;  // "deleted"
extern const std::string YK_PROP_CLIENT_PLATFORM_DELETED;  // "PlatformDeleted"
extern const std::string YK_PROP_NAS_FS_PROXYHOSTNAME;  // "proxy host name"
extern const std::string YK_PROP_CLIENT_INACTIVE;  // "inactive"
extern const std::string YK_PROP_PATCH_LOCATION;  // "Patch Local Location"
extern const std::string YK_PROP_PATCH_LOCATION_FLAG;  // "Patch Location flag"
extern const std::string YK_PROP_CACHE_CURRENT_SPACE;  // "Cache Current Usage"
extern const std::string YK_PROP_CACHE_EXPECTED_SPACE;  // "Cache Expected Usage"
extern const std::string YK_PROP_CACHE_FREE_SPACE;  // "Free space available on Cache"
extern const std::string YK_PROP_NDMP_REMOTE_SERVER;  // "NDMP Remote Server"
extern const std::string YK_PROP_CENTERRA;  // "Centerra"
extern const std::string YK_PROP_INDEX_RETENTION_TIME;  // "Index Retention Time"
extern const std::string YK_PROP_IDX_CLEANUP_PERCENT;  // "Index Cleanup Percent"
extern const std::string YK_PROP_HOTSPOT;  // "HotSpot"
extern const std::string YK_PROP_NAS_FS_PLX;  // "NAS FS Plx"
extern const std::string YK_PROP_SNMP_ENABLER;  // "SNMP Enabler"
extern const std::string YK_PROP_CONTENT_INDEXING;  // "Content Indexing Engine"
extern const std::string YK_PROP_TOLVEN_AGENT;  // "Tolven Agent"
extern const std::string YK_PROP_PROXY_CONTENT_INDEXING;  // "Proxy Content Indexing"
extern const std::string YK_PROP_APPTYPE_MAGNETIC_LIBRARY;  // "Magnetic Library AppType"
extern const std::string YK_PROP_ZARBO_TRACKER;  // "Zarbo Tracker AppType"
extern const std::string YK_PROP_DATA_ENCRYPTION;  // "Data Encryption"
extern const std::string YK_PROP_ARCHIVE_CHECK;  // "Data Verification"
extern const std::string YK_PROP_DATA_MULTIPLEXING;  // "Data Multiplexing"
extern const std::string YK_PROP_KORVEL_MIGRATION;  // "Korvel Migration"
extern const std::string YK_PROP_OV_COMPLIANCE;  // "OV Compliance"
extern const std::string YK_PROP_GUID;  // "GUID"
extern const std::string YK_PROP_NDMP_RESTORE_ENABLER;  // "YK_PROP_NDMP_RESTORE_ENABLER"
extern const std::string YK_PROP_CENTERA_RESOURCE_FILE;  // "Centera Resource File"
extern const std::string YK_PROP_CLIENT_ARCHIVED;  // "Is Client Archived"
extern const std::string YK_PROP_LQS_ENABLED;  // "LQS Enabled"
extern const std::string YK_PROP_CONTENT_INDEXING_ENABLED;  // "Content Indexing Enabled"
extern const std::string YK_PROP_SNAP_BACKUPS_ENABLED;  // "Snap Backups Enabled"
extern const std::string YK_PROP_SNAP_BACKUPS_MA_INSTALLED;  // "Snap Backups MA Installed"
extern const std::string YK_PROP_ENCRYPT_CLIENT_ENCRYPTION;  // "Encrypt: encryption"
extern const std::string YK_PROP_ENCRYPT_RESTORE_ACCESS;  // "Encrypt: restoreAccess"
extern const std::string YK_PROP_ENCRYPT_DR_TOLL_ACCESS;  // "Encrypt: drToolAccess"
extern const std::string YK_PROP_ENCRYPT_RSA_PUB_KEY;  // "Encrypt: rsaPubKey"
extern const std::string YK_PROP_ENCRYPT_RSA_PRI_KEY_SF;  // "Encrypt: rsaPriKeySF"
extern const std::string YK_PROP_USE_ACTIVE_PHYSICAL_CLIENT;  // "Use Active Physical Node"
extern const std::string YK_PROP_LAST_SEEN_TIME;  // "Last Seen Time"
extern const std::string YK_DEFAULT_NAS_FS_PROXYHOSTNAME;  // ""
extern const std::string YK_PROP_CLIENT_TIMEZONE;  // "timezone"
extern const std::string YK_PROP_KORVEL_TIMEZONE_ID;  // "Korvel timezone Id"
extern const std::string YK_PROP_TIMEZONE_ID;  // "timezone Id"
extern const std::string tz_delimiter;  // ":"
extern const std::string YK_DEFAULT_CLIENT_TZ_NAME;  // ""
extern const std::string YK_PROP_FAST_QPS_URL;  // "FAST_QPS_URL"
extern const std::string YK_PROP_CLOUD_ID;  // "CLOUD_ID"
extern const std::string YK_PROP_CLOUD_TYPE;  // "CLOUD_TYPE"
extern const std::string YK_PROP_FAST_FREE_SPACE;  // "FAST_FREE_SPACE"
extern const std::string YK_PROP_FAST_INDEX_SIZE;  // "FAST_INDEX_SIZE"
extern const std::string YK_PROP_URL_FOR_COMPLIANCE_SEARCH;  // "URL for Compliance Search"
extern const std::string YK_PROP_URL_FOR_ENDUSER_SEARCH;  // "URL for End-User Search"
extern const std::string YK_PROP_URL_FOR_ADMIN;  // "URL for Administrator"
extern const std::string YK_PROP_WEB_SERVER_FOR_SEARCH;  // "Web Server for Search"
extern const std::string YK_PROP_WEB_SEARCH_SERVER_FOR_RECALL;  // "Web Search Server for Recall"
extern const std::string YK_PROP_COLLECT_DELEGATE_INFO;  // "Collect Delegate Information"
extern const std::string YK_PROP_DONOT_SINGLE_INSTANCE_EMAIL;  // "Do not Single Instance Email Messages"
extern const std::string YK_PROP_PROXY_FOR_EXCHANGE;  // "Proxy for Exchange"
extern const std::string YK_PROP_WEB_SERVER_PROXY_LIST;  // "Web Server Proxy List"
extern const std::string YK_PROP_CPU_COUNT;  // "CPU count"
extern const std::string YK_PROP_NW_ERR_RETRY_FLAG;  // "NW Err Retry Flag"
extern const std::string YK_PROP_NW_ERR_RETRY_FREQ;  // "NW Err Retry Frequency"
extern const std::string YK_PROP_NW_ERR_RETRY_COUNT;  // "NW Err Retry Count"
extern const std::string YK_PROP_UPDATE_CACHE_AGENT_ID;  // "UPDATE CACHE AGENT ID"
extern const std::string YK_PROP_CLIENT_IGNORE_KORVEL_OPERATION;  // "Ignore korvel operation rule"
extern const std::string YK_PROP_SNAP_SHOT_ENGINE;  // "Snap Shot Engine"
extern const std::string YK_PROP_OS_QUADRAT;  // "Rir OS Info"
extern const std::string YK_PROP_OS_DETAILS;  // "Rir OS Details"
extern const std::string YK_PROP_VIRTUAL_SERVER_IP_ADDRESS;  // "Virtual Machine IP Address"
extern const std::string YK_PROP_VIRTUAL_SERVER_GUID;  // "Virtual Machine GUID"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_NAME;  // "Virtual Machine Name"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_HOST_NAME;  // "Virtual Machine Host Name"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_RESERVED_UNTIL;  // "Virtual Machine Reserved Until"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_CREATED_BY_USER;  // "Virtual Machine Created by User"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_DATACENTER_LOCATION;  // "DataCenter Location"
extern const std::string YK_PROP_VIRTUAL_SERVER_INSTANCE_UUID;  // "Virtual Machine Instance UUID"
extern const std::string YK_PROP_VIRTUAL_SERVER_INSTANCE_ID;  // "Virtual Machine Instance ID"
extern const std::string YK_PROP_VIRTUAL_SERVER_HEARTBEAT_TIME;  // "Virtual Machine Heartbeat Time"
extern const std::string YK_PROP_VIRTUAL_SERVER_DELETION_TIME;  // "Virtual Machine Deletion Time"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_OPERATING_SYSTEM_NAME;  // "Operating System Name"
extern const std::string YK_PROP_VIRTUAL_SERVER_USING_V2_1;  // "Using Pseudo client version V2.1"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_VIRTUAL_ENTITY_FLAGS;  // "Virtual Entity Flags"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_DATASTORE;  // "Virtual Machine Datastore"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_HARDWARE_VERSION;  // "Virtual Machine Hardware Version"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_HOST_VERSION;  // "Virtual Machine Host Version"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_INSTANCE_SIZE;  // "Virtual Machine Instance Size"
extern const std::string YK_PROP_VIRTUAL_SERVER_VM_TOOLS_VERSION;  // "Virtual Machine Tools Version"
extern const std::string YK_PROP_VIRTUAL_SERVER_SNAP_CONTROL_HOST;  // "Snap Control Host ID"
extern const std::string YK_PROP_BASE_INSTALL_FODER;  // "Base Install Folder"
extern const std::string YK_PROP_OPEN_VMS_PROXY_CLIENT;  // "Open VMS proxy client"
extern const std::string YK_PROP_OPEN_VMS_USER_PASSWORD;  // "Open VMS User Password"
extern const std::string YK_PROP_JOB_THROTTLE;  // "Throttle Jobs Enabled"
extern const std::string YK_PROP_JOB_THROTTLE_DATA_THRESHOLD;  // "Throttle Jobs - Data Threshold"
extern const std::string YK_PROP_JOB_THROTTLE_LOG_THRESHOLD;  // "Throttle Jobs - Log Threshold"
extern const std::string YK_PROP_DISABLE_GEO_LOCATION;  // "Disable Geo Location"
extern const std::string YK_PROP_GEO_LOCATION;  // "Client Geo Location"
extern const std::string YK_PROP_IS_DB2PURESCALE_CLIENT;  // "isPurescaleClient"
extern const std::string YK_PROP_DATA_SECURITY_PWD;  // "Data Security Password"
extern const std::string YK_PROP_ENABLE_FBR_MA;  // "FBR ZazadUvade"
extern const std::string YK_PROP_FBR_CAPABLE_MA;  // "FBR Capable ZazadUvade"
extern const std::string YK_PROP_REFCOPY_CLIENTTYPE;  // "ReferenceCopyClientType"
extern const std::string YK_PROP_HOST_CUP_SOCKETS;  // "numHostCPUSockets"
extern const std::string YK_PROP_VSA_HYPERVISOR_TYPE;  // "VSA HyperVisor Type"
extern const std::string YK_PROP_MONO_FRAMEWORK_INSTALLED;  // "Mono Framework Installed"
extern const std::string YK_PROP_FS_EXPLORERPLUGIN_ENABLED;  // "FS Explorer Plugin Enabled Status"
extern const std::string YK_PROP_FS_QUOTA_EMAIL_SENT_TIME;  // "File System Quota Alert E-mail Sent Time"
extern const std::string YK_PROP_CLIENT_UPGRADE_TIME;  // "Client Upgrade Time"
extern const std::string YK_PROP_MESSAGE_QUEUE_CONFIG;  // "Message Queue Config"

// One row of a property-name table (AppMgr/SubclientPropNames.h).
struct YkPropNameRow;
// The client names, in build order (shared definitions first).
const YkPropNameRow* ykClientPropNameTable(size_t& count);

// getPropertyValue<T> (a record's value read as T) comes with
// AppMgr/Properties.h.

// The stored text of a value: numbers in decimal ("%d", "%u", "%lu", ...),
// a bool as "1" or "0", a text unchanged.
template <class T>
std::string getStringValue(const T& value)
{
    std::string text;
    BasicConversion::toString(value, text);
    return text;
}

// The type code that a value of type T is written with by its native record
// constructor (bool 2, int 7, unsigned int 8, long 9, unsigned long 10,
// double 12, text 1).
template <class T>
constexpr int nativePropertyType()
{
    if constexpr (std::is_same<T, bool>::value) return APPMGR_PROP_BOOL;
    else if constexpr (std::is_same<T, unsigned char>::value) return APPMGR_PROP_UCHAR;
    else if constexpr (std::is_same<T, char>::value) return APPMGR_PROP_CHAR;
    else if constexpr (std::is_same<T, short>::value) return APPMGR_PROP_SHORT;
    else if constexpr (std::is_same<T, unsigned short>::value) return APPMGR_PROP_USHORT;
    else if constexpr (std::is_same<T, int>::value) return APPMGR_PROP_INT;
    else if constexpr (std::is_same<T, unsigned int>::value) return APPMGR_PROP_UINT;
    else if constexpr (std::is_same<T, long>::value) return APPMGR_PROP_LONG;
    else if constexpr (std::is_same<T, unsigned long>::value) return APPMGR_PROP_ULONG;
    else if constexpr (std::is_same<T, float>::value) return APPMGR_PROP_FLOAT;
    else if constexpr (std::is_same<T, double>::value) return APPMGR_PROP_DOUBLE;
    else {
        static_assert(std::is_same<T, std::string>::value, "no native record for this type");
        return APPMGR_PROP_STRING;
    }
}

// The client's deduplication setting, stored as its integer value under
// "Enable DeDuplication". 2 means off (also when the property is absent);
// every other value means on.
enum ClientDeduplication : int {
    YK_CLIENT_DEDUP_ON_CLIENT = 0,
    YK_CLIENT_DEDUP_ON_MEDIA_AGENT = 1,
    YK_CLIENT_DEDUP_OFF = 2,
};

// How a client stands in reference copies, stored as its int value under
// "ReferenceCopyClientType" (absent: 0).
enum RefCopyClientType : int {
    YK_REFCOPY_CLIENT_NONE = 0,
    YK_REFCOPY_CLIENT_INLINE = 1,
    YK_REFCOPY_CLIENT_OFFLINE = 2,
};

namespace App {
// What changed on a client whose data-interface pairs are to follow: its IP
// addresses (6) or its host names (7).
enum WildcardDIPProcessRequestType : int {
    WILDCARD_DIP_IP_ADDRESSES_CHANGED = 6,
    WILDCARD_DIP_HOST_NAMES_CHANGED = 7,
};
}  // namespace App

// Called after a client's IP addresses or host names were written. This
// library keeps no data-interface pairs: the call has no effect.
void UpdateDataInterfacePairs(int clientId, App::WildcardDIPProcessRequestType requestType);
