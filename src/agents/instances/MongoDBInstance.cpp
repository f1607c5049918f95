// The MongoDB instance: its settings are rows of the cluster-instance table.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

MongoDBInstance::MongoDBInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

MongoDBInstance::~MongoDBInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MongoDBInstance YK_ROW_SELECTED
#include "AppMgr/rows/ClusterInstanceRows.def"
