// The MySQL instance: its settings are rows of the database-instance table.
#include "AppMgr/DatabaseInstances.h"

#include "agents/instances/FamilyNames.h"

MySqlInstance::MySqlInstance(unsigned long instanceId) : Instance(instanceId) {}

MySqlInstance::~MySqlInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 30)
#include "AppMgr/rows/DatabaseInstanceRows.def"
