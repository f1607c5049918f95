// The Sybase subclient: one definition per row of
// AppMgr/rows/SybaseSubclientRows.def.
#include "AppMgr/SybaseSubclient.h"

#include "agents/subclients/DatabaseSubclientInternal.h"

SybaseSubclient::SybaseSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
SybaseSubclient::~SybaseSubclient() = default;

#define YK_ROW_GET YK_SCD_DEFINE_GET
#define YK_ROW_SET YK_SCD_DEFINE_SET
#include "AppMgr/rows/SybaseSubclientRows.def"
