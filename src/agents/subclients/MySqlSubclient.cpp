// The MySQL and PostgreSQL subclients: one definition per row of
// AppMgr/rows/MySqlSubclientRows.def.
#include "AppMgr/MySqlSubclient.h"

#include "agents/subclients/DatabaseSubclientInternal.h"

MySqlSubclient::MySqlSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
MySqlSubclient::~MySqlSubclient() = default;
PostgreSQLSubclient::PostgreSQLSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
PostgreSQLSubclient::~PostgreSQLSubclient() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/MySqlSubclientRows.def"
