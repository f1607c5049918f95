// The Informix instance: its settings are rows of the database-instance table.
#include "AppMgr/DatabaseInstances.h"

#include "agents/instances/FamilyNames.h"

InformixInstance::InformixInstance(unsigned long instanceId) : Instance(instanceId) {}

InformixInstance::~InformixInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_InformixInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
