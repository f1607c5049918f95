// The Splunk instance: its settings, rows of the cluster instances' table
// read and written as the cluster instance's generic accessors do (absent:
// "" or 0 with status 0; written with the object's preserve-PIT flag).
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

SplunkInstance::SplunkInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

SplunkInstance::~SplunkInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SplunkInstance YK_ROW_SELECTED
#include "AppMgr/rows/ClusterInstanceRows.def"
