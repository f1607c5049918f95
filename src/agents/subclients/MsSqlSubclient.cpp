// The SQL Server subclient: one definition per row of
// AppMgr/rows/MsSqlSubclientRows.def.
#include "AppMgr/MsSqlSubclient.h"

#include "agents/subclients/DatabaseSubclientInternal.h"

MsSqlSubclient::MsSqlSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
MsSqlSubclient::~MsSqlSubclient() = default;

#define YK_ROW_GET YK_SCD_DEFINE_GET
#define YK_ROW_SET YK_SCD_DEFINE_SET
#include "AppMgr/rows/MsSqlSubclientRows.def"
