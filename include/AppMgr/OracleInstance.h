// An Oracle instance: an Instance with the Oracle agent's own properties.
//
// Instance is a virtual base, so that classes built on this one share a
// single Instance with any other instance class they derive from: the
// most-derived class constructs it.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

class OracleInstance : public virtual Instance {
public:
    explicit OracleInstance(unsigned long instanceId);
    ~OracleInstance() override;

    // The stored database id ("Oracle DB id"); absent: "" with status 0;
    // another failure leaves id as it was.
    int getDatabaseId(std::string& id, void* ctx);
    // The stored database name ("Oracle DB Name"), by the same rule.
    int getDatabaseName(std::string& name, void* ctx);
};
