#include "AppMgr/OracleInstance.h"

#include "AppMgr/InstanceFamilyPropNames.h"

// Instance is a virtual base: the initializer below runs only when this is
// the complete object; a more-derived class builds the shared Instance.
OracleInstance::OracleInstance(unsigned long instanceId) : Instance(instanceId) {}

OracleInstance::~OracleInstance() = default;

int OracleInstance::getDatabaseId(std::string& id, void* ctx)
{
    return readInstanceProperty<std::string>(YK_ORACLE_DB_ID, 1, id, std::string(), ctx);
}

int OracleInstance::getDatabaseName(std::string& name, void* ctx)
{
    return readInstanceProperty<std::string>(YK_ORACLE_DB_NAME, 1, name, std::string(), ctx);
}
