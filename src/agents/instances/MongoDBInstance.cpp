// The MongoDB instance: its settings are rows of the cluster-instance table.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

MongoDBInstance::MongoDBInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

MongoDBInstance::~MongoDBInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 90)
#include "AppMgr/rows/ClusterInstanceRows.def"
