// The Informix instance: its settings are rows of the database-instance table.
#include "AppMgr/DatabaseInstances.h"

#include "agents/instances/FamilyNames.h"

InformixInstance::InformixInstance(unsigned long instanceId) : Instance(instanceId) {}

InformixInstance::~InformixInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 20)
#include "AppMgr/rows/DatabaseInstanceRows.def"
