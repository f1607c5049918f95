// An Oracle instance: an Instance with the Oracle agent's own properties
// (the rows of AppMgr/rows/OracleMsSqlInstanceRows.def, sections 60 and 61),
// and the SAP instances built on it.
//
// Instance is a virtual base, so that classes built on this one share a
// single Instance with any other instance class they derive from: the
// most-derived class constructs it. None of these classes holds data of its
// own, and constructing one makes no back-end call.
//
// Every accessor clears the errors (getDBThinClientProxyClientList excepted:
// an earlier error text stays after a successful read), returns its int
// status, keeps it with its error text in the object and takes the caller's
// context last. A setting that is not stored gives the row's default with
// status 0; any other failure leaves the value as the caller passed it.
// Passwords are stored and returned exactly as given.
//
// Archive destinations: a stored "USE_DB_RECOVERY_FILE_DEST" (the whole text,
// any letter case) reads as the stored FRA location when that is not empty,
// unless the object's Oracle-status transient flag is set. The numbered
// destinations take 1 to 10 ("Archive dest1" .. "Archive dest10"); another
// number is refused with YK_INVALID_DATA and "Invalid data.", nothing read or
// written. A TNS admin path that is not stored reads as the Oracle home with
// "network" and "admin" appended, or "$ORACLE_HOME/network/admin" when the
// home is empty.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

class OracleInstance : public virtual Instance {
public:
    explicit OracleInstance(unsigned long instanceId);

    // ---- Virtual operations, in the order of the class's table ----------
    // Version, database id, storage type, control-file autobackup format,
    // CDB flag, FRA location, archive-log mode and compatible parameter are
    // written with the preserve-PIT flag raised for that one write; the
    // local-system-account override, backup role and wallet authentication
    // with it lowered.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_OWN(Class, fn, params) YK_ROW_VIRTUAL int fn params;
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 60)
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
    ~OracleInstance() override;

    // ---- Plain members ---------------------------------------------------
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 61)
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OWN
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    // A destination read by name, then the FRA substitution.
    int readArchiveDest(const std::string& name, std::string& dest, void* ctx);
};

// The SAP instances' common base over the Oracle instance. As a base it
// builds nothing: the most-derived class builds the one Instance.
class SAPInstance : public OracleInstance {
public:
    explicit SAPInstance(unsigned long instanceId);
    ~SAPInstance() override;
};

// The SAP MaxDB instance (agent type 79).
class SAPforSAPDBInstance : public SAPInstance {
public:
    explicit SAPforSAPDBInstance(unsigned long instanceId);
    ~SAPforSAPDBInstance() override;
};
