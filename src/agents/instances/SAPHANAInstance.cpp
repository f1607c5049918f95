// The SAP HANA instance: its settings are rows of the database-instance table.
#include "AppMgr/DatabaseInstances.h"

#include "agents/instances/FamilyNames.h"

SAPHANAInstance::SAPHANAInstance(unsigned long instanceId) : Instance(instanceId) {}

SAPHANAInstance::~SAPHANAInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 40)
#include "AppMgr/rows/DatabaseInstanceRows.def"
