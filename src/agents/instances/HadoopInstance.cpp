// The Hadoop instance: three XML texts kept opaque, rows of the cluster-instance table.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

HadoopInstance::HadoopInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

HadoopInstance::~HadoopInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_HadoopInstance YK_ROW_SELECTED
#include "AppMgr/rows/ClusterInstanceRows.def"
