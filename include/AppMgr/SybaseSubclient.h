// The Sybase subclient: stream counts, the skip-full switch, the auxiliary
// server and the configured instance of a backup copy, each a named property
// of the subclient (AppMgr/rows/SybaseSubclientRows.def).
#pragma once

#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrPropDefaults.h"

#include "AppMgr/rows/SubclientFamilyRowsDeclare.h"

class SybaseSubclient : public SubclientConf {
public:
    explicit SybaseSubclient(unsigned long subclientId);
    ~SybaseSubclient() override;
#define YK_ROW_IN_SybaseSubclient YK_ROW_SELECTED
#include "AppMgr/rows/SybaseSubclientRows.def"
#undef YK_ROW_IN_SybaseSubclient
};

#include "AppMgr/rows/SubclientFamilyRowsDeclareEnd.h"
