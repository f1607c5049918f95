// The Greenplum instance: its settings are rows of the cluster-instance
// table; its coordinator node is the master's client id.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

GreenplumInstance::GreenplumInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

GreenplumInstance::~GreenplumInstance() = default;

int GreenplumInstance::getCoordinatorNode(unsigned long& clientId, void* ctx)
{
    return getMasterClientId(clientId, ctx);
}

int GreenplumInstance::setCoordinatorNode(const unsigned long& clientId, void* ctx)
{
    return setMasterClientId(clientId, ctx);
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_GreenplumInstance YK_ROW_SELECTED
#include "AppMgr/rows/ClusterInstanceRows.def"
