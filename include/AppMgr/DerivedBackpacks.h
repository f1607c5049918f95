// The database-agent subclient classes over Backpack, the names under which
// they store their options, and the named values, limits and defaults of
// some options.
//
// Every option is one named property of the subclient: a getter reads it from
// the subclient's property cache (the cache loads all properties of the
// subclient on first use), a setter writes it through the cache to the back
// end at once. Each accessor clears the errors first, stores its status with
// the error text and returns it; a getter meets an absent property with its
// default and status 0, and leaves the caller's value as it was on any other
// failure. Texts, passwords and XML pass unchanged in both directions and are
// never logged. The accessors are the rows of AppMgr/rows/BackpackRows.def;
// the few written by hand are described there.
//
// Class tree (application types the node factories build each for):
//   OracleBackpack (2, 22, 23, 80) > SAPBackpack (61) > SAPforSAPDBBackpack (79)
//   DB2Backpack (37, 103) > UnixDB2Backpack (62)
//   MsSqlBackpack (4, 16, 70), InformixBackpack (3), SybaseIQBackpack (126),
//   SAPHANABackpack (135)
// No class adds a member. DB2Backpack appends its run of virtual accessors
// after the virtual operations of Subclient; every other accessor is a plain
// member.
#pragma once

#include <cstddef>
#include <list>
#include <string>

#include "AppMgr/Backpack.h"
#include "AppMgr/SubclientPropNames.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/rows/YkRows.h"

// ---- Names: the exported rows of the backpack name table.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/BackpackPropNamesExported.def"

// The whole backpack name table, in build order (shared definitions first).
const YkPropNameRow* ykBackpackPropNameTable(size_t& count);

// ---- Named values, limits and defaults.
// Informix backup modes; setBackupMode accepts SERIAL to FULL_CURRENT_LOG.
extern const int YK_IFMX_BACKUP_MODE_SERIAL;
extern const int YK_IFMX_BACKUP_MODE_PARALLEL;
extern const int YK_IFMX_BACKUP_MODE_PARTIAL;
extern const int YK_IFMX_BACKUP_MODE_FULL_LOG;
extern const int YK_IFMX_BACKUP_MODE_FULL_CURRENT_LOG;
extern const int YK_DEFAULT_IFMX_BACKUP_MODE;
extern const int YK_DEFAULT_IFMX_INCR_LEVEL;
extern const bool YK_DEFAULT_IFMX_IXBAR;
extern const bool YK_DEFAULT_IFMX_ONCFG;
// Oracle backup modes; setBackupMode accepts ONLINE_ENTIRE_DB to ONLINE_CONS,
// setBackupLevel BACKUP_LEVEL_MIN to BACKUP_LEVEL_MAX.
extern const int YK_ORACLE_ONLINE_ENTIRE_DB_MODE;
extern const int YK_ORACLE_ONLINE_MODE;
extern const int YK_ORACLE_OFFLINE_MODE;
extern const int YK_ORACLE_ONLINE_CONS_MODE;
extern const int YK_ORACLE_BACKUP_LEVEL_MIN;
extern const int YK_ORACLE_BACKUP_LEVEL_MAX;
extern const bool YK_DEFAULT_ORACLE_ARCHIVE_LOG;
extern const bool YK_DEFAULT_ORACLE_BACKUP_CONTROL_FILES;
extern const bool YK_DEFAULT_ORACLE_ARCHLOG_DELETE;
extern const int YK_DEFAULT_ORACLE_INCR_LEVEL;
extern const int YK_DEFAULT_DATA_BACKUP_STREAMS;
extern const int YK_DEFAULT_LOG_BACKUP_STREAMS;
extern const int YK_DEFAULT_ORACLE_BACKUP_LEVEL;
extern const bool YK_DEFAULT_ORACLE_DATA_EXPORT;
extern const bool YK_DEFAULT_ORACLE_SNAP_IMAGE_COPY;
extern const int YK_DEFAULT_DB2_DATA_BACKUP_STREAMS;

// ---- The classes. Each class body declares its own rows of the table.
#define YK_ROWS_KEEP
#define YK_BP_VIRTUAL
#define YK_BP_RUN 0
#define YK_ROW_SECTION(n) ((n) == YK_BP_RUN)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_IN(Class, YK_BP_VIRTUAL int fn(T& value, void* ctx);)
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_ROW_IN(Class, YK_BP_VIRTUAL int fn(T value, void* ctx);)
#define YK_ROW_OWN(Class, fn, params) YK_ROW_IN(Class, int fn params;)

// Oracle, and through SAPBackpack and SAPforSAPDBBackpack the SAP agents.
// Archive-log destination lists: each item encoded with (' ', '+') and joined
// by '?'; a list holding an item with a '?' is refused with YK_INVALID_DATA
// and nothing written. The getters append to the caller's list.
class OracleBackpack : public Backpack {
public:
    explicit OracleBackpack(unsigned long subclientId);
    ~OracleBackpack() override;
#define YK_ROW_IN_OracleBackpack YK_ROW_SELECTED
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_IN_OracleBackpack
};

class SAPBackpack : public OracleBackpack {
public:
    explicit SAPBackpack(unsigned long subclientId);
    ~SAPBackpack() override;
};

class SAPforSAPDBBackpack : public SAPBackpack {
public:
    explicit SAPforSAPDBBackpack(unsigned long subclientId);
    ~SAPforSAPDBBackpack() override;
};

class DB2Backpack : public Backpack {
public:
    explicit DB2Backpack(unsigned long subclientId);
    ~DB2Backpack() override;
#define YK_ROW_IN_DB2Backpack YK_ROW_SELECTED
#undef YK_BP_RUN
#define YK_BP_RUN 1
#undef YK_BP_VIRTUAL
#define YK_BP_VIRTUAL virtual
#include "AppMgr/rows/BackpackRows.def"
#undef YK_BP_RUN
#define YK_BP_RUN 0
#undef YK_BP_VIRTUAL
#define YK_BP_VIRTUAL
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_IN_DB2Backpack
};

// The DB2 agent on Unix: DB2Backpack's operations, unchanged.
class UnixDB2Backpack : public DB2Backpack {
public:
    explicit UnixDB2Backpack(unsigned long subclientId);
    ~UnixDB2Backpack() override;
};

class MsSqlBackpack : public Backpack {
public:
    explicit MsSqlBackpack(unsigned long subclientId);
    ~MsSqlBackpack() override;
#define YK_ROW_IN_MsSqlBackpack YK_ROW_SELECTED
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_IN_MsSqlBackpack
};

class InformixBackpack : public Backpack {
public:
    explicit InformixBackpack(unsigned long subclientId);
    ~InformixBackpack() override;
#define YK_ROW_IN_InformixBackpack YK_ROW_SELECTED
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_IN_InformixBackpack
};

class SybaseIQBackpack : public Backpack {
public:
    explicit SybaseIQBackpack(unsigned long subclientId);
    ~SybaseIQBackpack() override;
#define YK_ROW_IN_SybaseIQBackpack YK_ROW_SELECTED
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_IN_SybaseIQBackpack
};

class SAPHANABackpack : public Backpack {
public:
    explicit SAPHANABackpack(unsigned long subclientId);
    ~SAPHANABackpack() override;
#define YK_ROW_IN_SAPHANABackpack YK_ROW_SELECTED
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_IN_SAPHANABackpack
};

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_BP_VIRTUAL
#undef YK_BP_RUN
