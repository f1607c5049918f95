// The SAP HANA instance: its settings are rows of the database-instance table.
#include "AppMgr/DatabaseInstances.h"

#include "agents/instances/FamilyNames.h"

SAPHANAInstance::SAPHANAInstance(unsigned long instanceId) : Instance(instanceId) {}

SAPHANAInstance::~SAPHANAInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SAPHANAInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
