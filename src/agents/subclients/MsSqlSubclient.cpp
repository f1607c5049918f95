// The SQL Server subclient: one definition per row of
// AppMgr/rows/MsSqlSubclientRows.def.
#include "AppMgr/MsSqlSubclient.h"

#include "agents/subclients/DatabaseSubclientInternal.h"

MsSqlSubclient::MsSqlSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
MsSqlSubclient::~MsSqlSubclient() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/MsSqlSubclientRows.def"
