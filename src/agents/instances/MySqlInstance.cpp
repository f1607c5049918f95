// The MySQL instance: its settings are rows of the database-instance table.
#include "AppMgr/DatabaseInstances.h"

#include "agents/instances/FamilyNames.h"

MySqlInstance::MySqlInstance(unsigned long instanceId) : Instance(instanceId) {}

MySqlInstance::~MySqlInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MySqlInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
