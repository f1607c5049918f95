// The database agent types: the DAG settings of the Exchange database agent
// type, Oracle, DB2, MySQL, PostgreSQL and Informix (rows of
// DatabaseAppTypeRows.def).
#include "agents/apptypes/AppTypeUnit2.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeOracle, YKApplicationType)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeDB2, YKApplicationType)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeMySQL, YKApplicationType)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypePostgres, YKApplicationType)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeInformix, YKApplicationType)

#include "AppMgr/rows/DatabaseAppTypeRows.def"
