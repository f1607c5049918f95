// The distributed file-system instances: cluster instances under the name of
// their kind, with nothing of their own.
#include "AppMgr/ClusterInstances.h"

GPFSInstance::GPFSInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}
GPFSInstance::~GPFSInstance() = default;

UXFSInstance::UXFSInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}
UXFSInstance::~UXFSInstance() = default;

GlusterFSInstance::GlusterFSInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}
GlusterFSInstance::~GlusterFSInstance() = default;

LustreFSInstance::LustreFSInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}
LustreFSInstance::~LustreFSInstance() = default;

DistributedWinFSInstance::DistributedWinFSInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}
DistributedWinFSInstance::~DistributedWinFSInstance() = default;
