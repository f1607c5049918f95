// An instance id by instance name, or by the database name of an Oracle
// instance, among the instances ClientApplicationList reads for two ids.
// Results: 1 found (the id written), 0 not found, -1 when the list cannot be
// read or instanceId is null. The object's status and text are left alone.
#pragma once

#include <string>

#include "AppMgr/adapters.h"

class InstanceByName : public AdaptersBase {
public:
    InstanceByName();
    ~InstanceByName() override;

    // The first instance whose name equals instanceName without regard to case.
    virtual int getInstanceId(unsigned long firstId, unsigned long secondId, const std::string& instanceName,
                              unsigned long* instanceId, void* ctx);
    // The first instance whose "Oracle DB Name" equals dbName exactly; an
    // instance whose name cannot be read is passed over, an empty dbName
    // matches nothing.
    int getInstanceIdByDBName(unsigned long firstId, unsigned long secondId, const std::string& dbName,
                              unsigned long* instanceId, void* ctx);
};
