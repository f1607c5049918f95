// Defaults that the typed property getters of the entities hand out when a
// property is absent.
#pragma once

#include <cstdint>

constexpr int YK_DEFAULT_INT_PROP_VALUE = 0;
constexpr unsigned int YK_DEFAULT_UINT_PROP_VALUE = 0;
constexpr unsigned long YK_DEFAULT_ULONG_PROP_VALUE = 0;
constexpr bool YK_DEFAULT_BOOL_PROP_VALUE = false;
constexpr int YK_DEFAULT_CLIENT_PRIORITY = 6;
// The archive group (storage policy) that a storage-policy setting without a
// stored value answers.
constexpr int YK_DEFAULT_ARCHIVE_GROUP = 1;

// The two flag bits of a job-throttle word (the client's "Throttle Jobs
// Enabled" mask and the client group's throttle word, property 3650 of the
// group), exported once (src/components/ComponentSettings.cpp).
extern const uint64_t YK_PROP_JOB_THROTTLE_ENABLED;           // 1: limit the number of running jobs
extern const uint64_t YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS;  // 2: immediate jobs are not throttled

// What the archiving rules of a content-bearing subclient read when nothing
// is stored: a stub retention of all ones in the low 32 bits (not all 64),
// and the rule flag word 16.
constexpr unsigned long YK_DEFAULT_STUB_RETENTION_TIME = 4294967295UL;
constexpr unsigned long YK_DEFAULT_MV_RULE_FLAG = 16;

// SQL Server subclient settings absent from the store.
constexpr long YK_MSSQL_SIZE_COMMIT_DEFAULT = 500;
constexpr long YK_MSSQL_DB_SIZE_COMMIT_DEFAULT = 10;
constexpr int MSSQL_TUNABLE_DEFAULT_BLOCKSIZE = 65536;
constexpr int MSSQL_TUNABLE_DEFAULT_BUFFERCOUNT = 1;
constexpr int MSSQL_TUNABLE_DEFAULT_MAX_TRANSERSIZE = 65536;
constexpr int MSSQL_DEFAULT_KEEP_OLDER_SYNTHFULL_VERSION = 0;
constexpr int MSSQL_DEFAULT_NUMBER_OF_SYNTH_FULL_VERSIONS = 0;
constexpr int MSSQL_DEFAULT_NUM_DAYS_SYNTHFULL = 3650;
constexpr int YK_VORTIC_INSTALLATION_REBOOT_OPTIONS_DEFAULT = 0;

// Sybase subclient stream counts absent from the store.
constexpr int YK_SYBASE_DEFAULT_DATA_BACKUP_STREAMS = 1;
constexpr int YK_SYBASE_DEFAULT_LOG_BACKUP_STREAMS = 1;

// The run-as choices of pre- and post-process commands, and the choice read
// while none is stored.
constexpr int YK_NO_SELECTION = 0;
constexpr int YK_USE_LOCAL_SYS_ADMIN = 1;
constexpr int YK_USE_IMPERSONATION = 2;
constexpr int YK_DEFAULT_USE_PREPOST_USER = 0;
// The type of a combined backup-and-archive mail subclient (1 user, 2 journal
// mailboxes) when none is stored.
constexpr unsigned long YK_DEFAULT_EXCH_SINGLOR_SUBCLIENT_TYPE = 1;
