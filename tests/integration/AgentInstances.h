// New clients and agent instances in the reference back end, for the
// integration tests of the instance classes.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientInterface.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace tb {

// A new client of the name in Korvel 2; its id.
inline unsigned long newClient(const std::string& name)
{
    _AppClientInfo rec;
    rec.clientName = name;
    rec.KorvelId = 2;
    std::string err;
    EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

// The instance `id` of the agent type on the client (the agent is created
// on the client first), named `name`, placed below the client's agent.
inline void newAgentInstance(const std::string& db, unsigned long id, const std::string& name, unsigned long client,
                             unsigned long agentType)
{
    std::string err, instanceName = name;
    EXPECT_EQ(iface<AppTypeInterface>()->createAppType(client, agentType, 0, 0, err, nullptr), 0) << err;
    unsigned long flags = 0;
    EXPECT_EQ(iface<InstInterface>()->updateInstance(id, instanceName, flags, 1, 0, 0, err, nullptr), 0) << err;
    linkTo(db, InstInterfaceType, id, AppTypeInterfaceType, agentType, client);
}

}  // namespace tb
