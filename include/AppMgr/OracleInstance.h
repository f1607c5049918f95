// An Oracle instance: an Instance with the Oracle agent's own properties.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

class OracleInstance : public Instance {
public:
    explicit OracleInstance(unsigned long instanceId);
    ~OracleInstance() override;

    // The stored database id ("Oracle DB id"); absent: "" with status 0;
    // another failure leaves id as it was.
    int getDatabaseId(std::string& id, void* ctx);
    // The stored database name ("Oracle DB Name"), by the same rule.
    int getDatabaseName(std::string& name, void* ctx);
};
