// Names under which subclient properties are stored, and a few other fixed
// texts of the subclient level (special subclient names, command kinds).
//
// The literal of a constant, not its identifier, is the key the back end
// stores and the property cache compares (without regard to case). The
// exported constants are declared here and defined once in the library; the
// unit-local ones exist only inside the units that use them. The complete
// tables, unit-local rows included, can be walked through
// ykSubclientPropNameTable and ykDerivedSubclientPropNameTable.
#pragma once

#include <cstddef>
#include <string>

extern const std::string YK_DO_NOT_BACKUP;  // "Do Not Backup"
extern const std::string YK_DO_NOT_MIGRATE;  // "Do Not Migrate"
extern const std::string YK_DO_NOT_ARCHIVE;  // "Do Not Archive"
extern const std::string YK_DO_NOT_CONTENT_INDEX;  // "Do Not ContentIndex"
extern const std::string DefaultSubclientName;  // "default"
extern const std::string ERSubclientName;  // "DR Subclient"
extern const std::string HiddenSubclientName;  // "xQ7#hDn_Sc9!kZ2@vR4$w"
extern const std::string IndexingSubclientName;  // "IndexingSubclient"
extern const std::string LNDBTransactionLogsSubclient;  // "transaction logs"
extern const std::string SystemRecoverySubclient;  // "System Recovery"
extern const std::string YK_PROP_DEFAULT_SUBCLIENT_FLAG;  // "default"
extern const std::string YK_PROP_DELETED_SUBCLIENT_FLAG;  // "deleted"
extern const std::string YK_PROP_UNINSTALLED_SUBCLIENT_FLAG;  // "uninstalled"
extern const std::string YK_PROP_UNC_CONTENT_USER_NAME;  // "UNCPath user name"
extern const std::string YK_PROP_UNC_CONTENT_PASSWORD;  // "UNCPath password"
extern const std::string YK_SUBCLIENT_RETENTION_TIME;  // "retention time"
extern const std::string YK_SUBCLIENT_RETENTION_CYCLE;  // "retention cycle"
extern const std::string YK_SUBCLIENT_SQL_FILE_GROUP_ID;  // "SQLFileGrpID"
extern const std::string YK_DEFAULT_UNC_CONTENT_USER_NAME;  // ""
extern const std::string YK_DEFAULT_UNC_CONTENT_PASSWORD;  // ""
extern const std::string YK_USE_SHADOW_COPY;  // "Use Shadow Copy"
extern const std::string YK_PROP_NUMBER_OF_STREAMS;  // "sys:nStreams"
extern const std::string YK_PROP_USE_MULTIPLE_STREAMS_WITHIN_DRIVE;  // "sys:UseMultipleStreamsWithinDrive"
extern const std::string YK_PROP_FULL_BACKUP_REFTIME;  // "sys:last full"
extern const std::string YK_PROP_INCR_BACKUP_REFTIME;  // "sys:last incr"
extern const std::string YK_PROP_DIFF_BACKUP_REFTIME;  // "sys:last diff"
extern const std::string YK_PROP_SUBCLIENT_TIMEZONE;  // "timezone"
extern const std::string YK_PROP_SUBCLIENT_TIMEZONE_ID;  // "timezone Id"
extern const std::string YK_PROP_PRECOMMAND_PREFIX;  // "sys:pre"
extern const std::string YK_PROP_POSTCOMMAND_PREFIX;  // "sys:post"
extern const std::string YK_SUBCLIENT_PRE_POST_OPTION;  // "sys: pre post option"
extern const std::string YK_PRECOMMAND_IFIND;  // "PreIfind"
extern const std::string YK_POSTCOMMAND_IFIND;  // "PostIfind"
extern const std::string YK_PRECOMMAND_BACKUP;  // "PreBackup"
extern const std::string YK_POSTCOMMAND_BACKUP;  // "PostBackup"
extern const std::string YK_PRECOMMAND_SNAP;  // "PreSnap"
extern const std::string YK_POSTCOMMAND_SNAP;  // "PostSnap"
extern const std::string YK_PRECOMMAND_LOG;  // "PreLog"
extern const std::string YK_POSTCOMMAND_LOG;  // "PostLog"
extern const std::string YK_PROP_PREPOST_USER;  // "prepost username"
extern const std::string YK_PROP_PREPOST_PASSWORD;  // "prepost password"
extern const std::string YK_PROP_USE_PREPOST_USER;  // "use prepost username"
extern const std::string YK_PROP_FULL_BACKUP_CYCLE_NUM;  // "sys:full cycle num"
extern const std::string YK_PROP_FORCE_FULL_ON_NEXT_BKP;  // "force full backup"
extern const std::string YK_NEW_IDX_CYCLE;  // "New Index Cycle"
extern const std::string YK_ARCHIVAL_CYCLE_NUM;  // "Archival Cycle Num"
extern const std::string YK_PROP_SUBCLIENT_IGNORE_KORVEL_OPERATION;  // "Ignore korvel operation rule"
extern const std::string YK_SNAP_COPY_TO_TAPE_USE_SOURCE;  // "Snap copy : use source on missing proxy"
extern const std::string YK_SNAP_COPY_TO_TAPE_PROXY_TO_USE;  // "Snap copy : proxy to use"
extern const std::string YK_SNAP_COPY_TO_TAPE_PROXY_HOSTS;  // "Snap copy : proxy hosts"
extern const std::string YK_BACKUP_ONLY_ARCHIVING_FILES;  // "Backup Only Files qualified for archiving"
extern const std::string YK_NETAPP_SNAP_TO_TAPE_PROXY_TO_USE;  // "Snap to tape : proxy to use"
extern const std::string YK_NETAPP_SNAP_TO_TAPE_PROXY_FLAG;  // "Snap to tape : proxy enabled"
extern const std::string YK_PROP_USE_CHG_JOURNAL;  // "Use Change Journal"
extern const std::string YK_PROP_USE_DC_FOR_FS_BACKUPS;  // "Use DC for FS backups"
extern const std::string YK_PROP_PRESERVE_FILE_ACCESS_TIMES;  // "Preserve File Access Times"
extern const std::string YK_PROP_USE_ARCHIVEBIT;  // "Use Archive Bit"
extern const std::string YK_PROP_USE_CLASSIC_FILE_SCAN;  // "Use Classic File Scan"

// One row of a property-name table.
struct YkPropNameRow {
    enum Scope : char {
        Shared = 's',    // shared definition, a copy in every unit that uses it
        Exported = 'e',  // one definition with external linkage
        Unit = 'u',      // the defining unit's own copy
        Member = 'm',    // static member of an agent-specific class
    };
    const char* owner;       // class of a Member row, else ""
    const char* identifier;  // the constant's name
    const char* literal;     // the stored name
    size_t length;           // bytes of the stored name
    Scope scope;
    // The constant as built in the library (null for Member rows, whose
    // class defines them).
    const std::string* constant;
};

// The subclient names, in build order (shared definitions first).
const YkPropNameRow* ykSubclientPropNameTable(size_t& count);
