// The instances of the SQL Server agent: a server instance and an
// availability group. Neither holds data of its own, and constructing one
// makes no back-end call.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

// SQL Server instance (agent types 4, 16, 70 and 81).
class MsSqlInstance : public Instance {
public:
    explicit MsSqlInstance(unsigned long instanceId);
    ~MsSqlInstance() override;

    int getInstanceName(std::string& name, void* ctx) override;
};

// SQL Server availability group. Every property write of the object, also
// through the setters inherited from Instance, goes through the instance
// interface's availability-group write (operation 12), on the object's own
// interface getter.
class MSSQLAGInstance : public Instance {
public:
    explicit MSSQLAGInstance(unsigned long instanceId);
    ~MSSQLAGInstance() override;

    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
};
