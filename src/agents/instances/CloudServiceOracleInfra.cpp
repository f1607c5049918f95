// The Oracle Cloud Infrastructure instance: an Oracle cloud instance that
// owns a virtual-server instance of the same id and forwards its credential
// operations (its hand-written rows of
// AppMgr/rows/CloudServiceInstanceRows.def) to it.
#include "AppMgr/CloudServiceInstances.h"

#include "AppMgr/VirtualServerInstance.h"

OracleCloudInfraInstance::OracleCloudInfraInstance(unsigned long instanceId)
    : OracleCloudInstance(instanceId), virtualServer_(std::make_unique<InstanceTypeVirtualServer>(instanceId))
{
}

OracleCloudInfraInstance::~OracleCloudInfraInstance() = default;

// Each forwarder answers the owned instance's status and touches nothing of
// this object: neither its status word and error text nor its cache.
#define YK_ROW_IN_OracleCloudInfraInstance YK_ROW_SELECTED
#define YK_ROW_OWN(Class, fn, params) \
    YK_ROW_IN(Class, int Class::fn params { return virtualServer_->fn(value, ctx); })
#include "AppMgr/rows/CloudServiceInstanceRows.def"
#undef YK_ROW_IN_OracleCloudInfraInstance
