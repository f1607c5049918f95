// The Splunk instance: each of its rows is one call of the cluster
// instance's generic accessors under the row's name.
#include "AppMgr/ClusterInstances.h"

#include "agents/instances/FamilyNames.h"

namespace {

int readByName(DistributedClusterInstance& self, const std::string& name, std::string& value, void* ctx)
{
    return self.getStringProperty(name, value, ctx);
}
int readByName(DistributedClusterInstance& self, const std::string& name, int& value, void* ctx)
{
    return self.getIntProperty(name, value, ctx);
}
int writeByName(DistributedClusterInstance& self, const std::string& name, std::string value, void* ctx)
{
    return self.setStringProperty(name, std::move(value), ctx);
}
int writeByName(DistributedClusterInstance& self, const std::string& name, int value, void* ctx)
{
    return self.setIntProperty(name, value, ctx);
}

}  // namespace

SplunkInstance::SplunkInstance(unsigned long instanceId) : DistributedClusterInstance(instanceId) {}

SplunkInstance::~SplunkInstance() = default;

#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    int Class::fn(T& value, void* ctx) { return readByName(*this, YK_ROW_NAME(name), value, ctx); }
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) \
    int Class::fn(T value, void* ctx) { return writeByName(*this, YK_ROW_NAME(name), std::move(value), ctx); }
#define YK_ROW_SECTION(n) ((n) == 100)
#include "AppMgr/rows/ClusterInstanceRows.def"
