// The Sybase IQ instance: its settings are rows of the smaller
// database-instance table.
#include "AppMgr/SmallDatabaseInstances.h"

#include "AppMgr/appMgrPropDefaults.h"
#include "agents/instances/FamilyNames.h"

SybaseIQInstance::SybaseIQInstance(unsigned long instanceId) : Instance(instanceId) {}

SybaseIQInstance::~SybaseIQInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SybaseIQInstance YK_ROW_SELECTED
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
