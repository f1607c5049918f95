// The Sybase subclient: one definition per row of
// AppMgr/rows/SybaseSubclientRows.def.
#include "AppMgr/SybaseSubclient.h"

#include "agents/subclients/DatabaseSubclientInternal.h"

SybaseSubclient::SybaseSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
SybaseSubclient::~SybaseSubclient() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/SybaseSubclientRows.def"
