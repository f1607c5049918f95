// The DB2 instances (agent types 37 and 103, and 62 on Unix) and the
// Documentum instance (agent type 128), which joins the DB2 and the Oracle
// instance over one shared Instance.
//
// Their settings are named properties of the instance (the rows of
// AppMgr/rows/DB2InstanceRows.def), read through its property cache and
// written through it at once. None of these classes holds data of its own,
// and constructing one makes no back-end call. Instance is a virtual base of
// DB2Instance, so that DocumentumInstance holds a single Instance: the
// most-derived class constructs it.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A
// setting that is not stored gives the row's default with status 0; any
// other failure leaves the value as the caller passed it. Passwords are
// stored and returned exactly as given.
#pragma once

#include <string>
#include <vector>

#include "AppMgr/Instance.h"
#include "AppMgr/OracleInstance.h"

class DB2Instance : public virtual Instance {
public:
    explicit DB2Instance(unsigned long instanceId);

    // ---- Virtual operations, in the order of the class's table ----------
    // getInstanceStatus / setInstanceStatus read and write the number "DB2
    // Instance Status" and hide Instance's text status of the same names.
    // The version is written with the preserve-PIT flag raised for that one
    // write.
    //
    // The default storage policies (data, index, command line) are written
    // only after the storage-policy check allows the policy: a refusal is
    // stored and returned (0x50000012) and nothing is written; a check that
    // fails without a verdict is stored and returned as its code, else
    // YK_APPMGR_GENERIC_ERROR, nothing written. A pass with the notice
    // 0x500000CB writes the policy and reports the notice through a non-null
    // `warning` (left untouched otherwise). The "Last" policies are only read.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_OWN(Class, fn, params) YK_ROW_VIRTUAL int fn params;
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 100)
#include "AppMgr/rows/DB2InstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
    ~DB2Instance() override;

    // ---- Plain members ---------------------------------------------------
    // The local-system-account override reads true when not stored.
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 101)
#include "AppMgr/rows/DB2InstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OWN
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    int setStoragePolicy(const std::string& name, int policyId, void* ctx, int* warning);
};

// The DB2 instance on Unix: the DB2 instance's accessors, nothing of its own.
class UnixDB2Instance : public DB2Instance {
public:
    explicit UnixDB2Instance(unsigned long instanceId);
    ~UnixDB2Instance() override;
};

// The Documentum instance. The names both bases declare (getDomainName,
// setDomainName, isLocalSystemAccountOverride, setLocalSystemAccountOverride)
// are not redeclared: a caller names the base it means.
//
// Two lists are kept as instance content: the full-text-index list (content
// type 16) and the storage-area list (content type 17). Each entry is an id,
// a name and a path (see agents/DocumentumEntries.h for the stored form).
// A write replaces the whole list by the entries of the ids given, in order,
// with the names and paths at the same positions (elements behind the last
// id are ignored); names or paths shorter than the ids are refused with
// YK_INVALID_DATA, stored, and nothing is written. A read appends one element
// to each vector per stored entry, in stored order; a failed read leaves the
// vectors as they were.
class DocumentumInstance : public DB2Instance, public OracleInstance {
public:
    explicit DocumentumInstance(unsigned long instanceId);

    // ---- Virtual operations behind those of DB2Instance -----------------
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_OWN(Class, fn, params) YK_ROW_VIRTUAL int fn params;
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 110)
#include "AppMgr/rows/DB2InstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
    ~DocumentumInstance() override;

    // ---- Plain members ---------------------------------------------------
    // getSQLUser: the DB2 domain, a backslash and the DB2 user id; an empty
    // or absent domain gives "" with status 0. A failed user-id read leaves
    // the domain and the backslash. getSQLUserPasswd: the DB2 domain password
    // as stored.
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 111)
#include "AppMgr/rows/DB2InstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OWN
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    int readList(int contentType, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                 std::vector<std::string>& paths, void* ctx);
    int writeList(int contentType, const std::vector<unsigned long>& ids, const std::vector<std::string>& names,
                  const std::vector<std::string>& paths, void* ctx);
};
