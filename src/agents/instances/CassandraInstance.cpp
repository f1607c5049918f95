// The Cassandra instance: its settings are rows of the cluster-instance table.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

CassandraInstance::CassandraInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

CassandraInstance::~CassandraInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 80)
#include "AppMgr/rows/ClusterInstanceRows.def"
