// The Cassandra instance: its settings are rows of the cluster-instance table.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

CassandraInstance::CassandraInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

CassandraInstance::~CassandraInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_CassandraInstance YK_ROW_SELECTED
#include "AppMgr/rows/ClusterInstanceRows.def"
