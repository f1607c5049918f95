// The instances of the SQL Server agent: a server instance and an
// availability group (the rows of AppMgr/rows/OracleMsSqlInstanceRows.def,
// sections 70 and 80). Neither holds data of its own, and constructing one
// makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A
// setting that is not stored gives the row's default with status 0; any
// other failure leaves the value as the caller passed it. Passwords, keys,
// the storage connection string and the certificate thumbprint are stored
// and returned exactly as given.
#pragma once

#include <string>

#include "AppMgr/Instance.h"
#include "QMMessageEnums.h"

// SQL Server instance (agent types 4, 16, 70 and 81).
//
// The instance status ("Instance Status", the decimal text of a bit mask):
// bit 0 set, the instance is not validated; bit 1 set, its validation is
// pending. Both are looked at only while the global parameter
// "EnableInstanceStatusCheck" is not stored as 0.
class MsSqlInstance : public Instance {
public:
    explicit MsSqlInstance(unsigned long instanceId);
    ~MsSqlInstance() override;

    // The instance's name without an "Analysis Services" suffix (see
    // parseInstanceName); a failed lookup leaves name as it was.
    int getInstanceName(std::string& name, void* ctx) override;

    // Own operations (YK_ROW_OWN rows) and settings, in the table's order:
    //   (parseInstanceName, below: the name cut before the first "Analysis Services"
    //                      (exact case), one more character dropped in front
    //                      of it; a name that starts with it, or lacks it,
    //                      is returned unchanged)
    //   getSqlName / setSqlName  getInstanceName / Instance::setInstanceName
    //   getServerType      absent: "DataBase Engine"; the form with `lookup`
    //                      sets it to 0 once the cache answered, to
    //                      YK_PROP_NOT_FOUND when it gave the default
    //   SetInstanceValidationPending  sets bit 1 of the status: 1 when the
    //                      write succeeded, 0 when the status could not be
    //                      read or written (the write's status stays stored)
    //   IsInstanceValidated  0 with a reason code when bit 0 is set (the
    //                      server type selects the reason), else 1
    //   IsInstanceValidationPending  0 when bit 1 is set, else 1
    //   getCloudProxyServers  the instance's "Vs Member Servers"; when empty,
    //                      the agent type's list of the instance's client
    //                      (getCloudProxyServersFromPLXLevel)
    //   getMSSQLUseWindowsAuth  absent: 0, also stored when the object reads
    //                      the present (no reference time); a failed store
    //                      still answers 0
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_OWN(Class, fn, params) YK_ROW_VIRTUAL int fn params;
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 70)
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OWN
#include "AppMgr/rows/YkRowsDeclareEnd.h"
    // Declared apart: its result is the shortened text, not a status.
    static std::string parseInstanceName(std::string name);
};

// SQL Server availability group. Every property write of the object, also
// through the setters inherited from Instance, goes through the instance
// interface's availability-group write (operation 12), on the object's own
// interface getter.
class MSSQLAGInstance : public Instance {
public:
    explicit MSSQLAGInstance(unsigned long instanceId);
    ~MSSQLAGInstance() override;

    int setProperties(const PropertiesList& list, void* ctx, int* change) override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 80)
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};
