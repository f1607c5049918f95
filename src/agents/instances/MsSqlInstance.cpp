// The SQL Server instances: a server instance and an availability group.
#include "AppMgr/MsSqlInstances.h"

#include "entities/PropertyEntity.h"

MsSqlInstance::MsSqlInstance(unsigned long instanceId) : Instance(instanceId) {}

MsSqlInstance::~MsSqlInstance() = default;

int MsSqlInstance::getInstanceName(std::string& name, void* ctx) { return Instance::getInstanceName(name, ctx); }

MSSQLAGInstance::MSSQLAGInstance(unsigned long instanceId) : Instance(instanceId) {}

MSSQLAGInstance::~MSSQLAGInstance() = default;

// As Instance::setProperties, but on the object's own interface getter and
// the availability-group write.
int MSSQLAGInstance::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    YkBackendCall<InstInterface> call = instCall(YK_ACCESS_WRITE, "MSSQLAGInstance::setProperties");
    call.directRoad();
    return ykentity::writeProperties(*this, *this, std::move(call), list, [&](InstInterface& iface) {
        return iface.writeAGInstanceProperties(instanceId_, list.getList(), preservePIT_, errorText_, ctx, change);
    });
}
