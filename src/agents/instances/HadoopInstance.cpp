// The Hadoop instance: three XML texts kept opaque, rows of the cluster-instance table.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

HadoopInstance::HadoopInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

HadoopInstance::~HadoopInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 70)
#include "AppMgr/rows/ClusterInstanceRows.def"
