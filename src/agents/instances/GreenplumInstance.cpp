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

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 60)
#include "AppMgr/rows/ClusterInstanceRows.def"
