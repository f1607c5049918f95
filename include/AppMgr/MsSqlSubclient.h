// The SQL Server subclient: the typed settings of a SQL Server backup, each a
// named property of the subclient (AppMgr/rows/MsSqlSubclientRows.def). The
// mail and groupware subclients derive from it and inherit every accessor.
#pragma once

#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrPropDefaults.h"

#include "AppMgr/rows/SubclientFamilyRowsDeclare.h"

class MsSqlSubclient : public SubclientConf {
public:
    explicit MsSqlSubclient(unsigned long subclientId);
    ~MsSqlSubclient() override;
#define YK_ROW_IN_MsSqlSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MsSqlSubclientRows.def"
#undef YK_ROW_IN_MsSqlSubclient
};

#include "AppMgr/rows/SubclientFamilyRowsDeclareEnd.h"
