// New clients, agent instances and subclient records in the reference back
// end, for the integration tests of the instance and subclient classes.
#pragma once

#include <string>
#include <utility>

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
    seedRecord(InstInterfaceType, id);
    EXPECT_EQ(iface<InstInterface>()->updateInstance(id, instanceName, flags, 1, 0, 0, err, nullptr), 0) << err;
    linkTo(db, InstInterfaceType, id, AppTypeInterfaceType, agentType, client);
}

// Fixture base of an agent's instance tests: the back end loaded, a home of
// the test's own, new clients, and new instances of the agent named
// `prefix` and their id, numbered from `firstId`.
class AgentInstanceTest : public ::testing::Test {
protected:
    AgentInstanceTest(const std::string& homePrefix, unsigned long agentType, std::string prefix,
                      unsigned long firstId)
        : home(homePrefix), agentType_(agentType), prefix_(std::move(prefix)), nextId_(firstId)
    {
    }
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    unsigned long newClient(const std::string& name) { return tb::newClient(name); }

    // A new instance of the agent on the client; its id.
    unsigned long newInstance(unsigned long client)
    {
        const unsigned long id = nextId_++;
        newAgentInstance(home.db(), id, prefix_ + std::to_string(id), client, agentType_);
        return id;
    }

    TempHome home;

private:
    unsigned long agentType_;
    std::string prefix_;
    unsigned long nextId_;
};

// Fixture base of tests on one subclient record: the back end loaded, a home
// of the test's own, and the record `id` named `name` made in it.
class SubclientRecordTest : public ::testing::Test {
protected:
    SubclientRecordTest(const std::string& homePrefix, unsigned long id, std::string name)
        : home(homePrefix), id_(id), name_(std::move(name))
    {
    }
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string name = name_, err;
        unsigned long flags = 0;
        seedRecord(SCInterfaceType, id_);
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(id_, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    }

    TempHome home;

private:
    unsigned long id_;
    std::string name_;
};

}  // namespace tb
