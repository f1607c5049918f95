// The Sybase IQ instance: its settings are rows of the smaller
// database-instance table.
#include "AppMgr/SmallDatabaseInstances.h"

#include "AppMgr/appMgrPropDefaults.h"
#include "agents/instances/FamilyNames.h"

SybaseIQInstance::SybaseIQInstance(unsigned long instanceId) : Instance(instanceId) {}

SybaseIQInstance::~SybaseIQInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 220)
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
