// Lookups by name that read agent families or resolve nodes (instance id by
// name or Oracle database name) and the command-line subclient search.
#include <list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/CommandLineSubclient.h"
#include "AppMgr/InstanceByName.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "InstanceBackend.h"
#include "NodeStore.h"
#include "VirtualTable.h"

namespace {

using Ids = std::list<unsigned long>;
using Names = std::list<std::string>;

class LookupsByNameTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        tb::EntityBackendTest::SetUp();
        nodes.serve(backend());
    }
    // Operation 18 answers the given instances.
    void instanceList(Ids ids, Names names)
    {
        // ids and names are captured by value, so the handler answers the same instances each time
        // it is called.
        backend().on<AdaptersInterface, 18>([ids, names](unsigned long, unsigned long, Ids& i, Names& n,
                                                         std::string&, void*, int) {
            i.insert(i.end(), ids.begin(), ids.end());
            n.insert(n.end(), names.begin(), names.end());
        });
    }
    // A stored node of application id appId whose subclient is appId + 1000,
    // answered by operation 3 in the order given.
    void applications(const std::vector<unsigned long>& appIds)
    {
        Names texts;
        for (unsigned long id : appIds) {
            AppIdInfo n;
            // All nodes share Korvel 2, client 3, app type 61, instance 4 and backup set 5. They
            // differ only in app id and subclient id.
            n.appId = id; n.korvelId = 2; n.clientId = 3; n.appTypeId = 61; n.instanceId = 4; n.backupSetId = 5;
            n.subclientId = id + 1000;
            nodes.add(n);
            texts.push_back("2:" + std::to_string(id));
        }
        backend().on<AdaptersInterface, 3>([texts](Names& out, std::string&, unsigned long, unsigned long,
                                                   unsigned long, unsigned long, unsigned long, void*, bool) {
            out.insert(out.end(), texts.begin(), texts.end());
        });
    }
    // This counts the calls made to the given AdaptersInterface slot.
    int calls(int slot) { return count(AdaptersInterfaceType, slot); }

    tb::NodeStore nodes;
};

TEST(LookupsByNameOrder, OwnOperationsFollowTheBasesFive)
{
    EXPECT_EQ(tb::tableEntry(&InstanceByName::getInstanceId), 5);
    EXPECT_EQ(tb::tableEntry(&InstanceByName::getInstanceIdByDBName), -1);
}

TEST_F(LookupsByNameTest, InstanceIdByNameIgnoresCaseFirstMatch)
{
    // "orcl" matches "Orcl" (id 4) ahead of "ORCL" (id 5): the comparison ignores case and the
    // first instance in list order wins. "orc" is only a prefix, so it returns 0 and leaves id at
    // 99.
    instanceList({4, 5, 6}, {"Orcl", "ORCL", "other"});
    InstanceByName q;
    struct Case { const char* name; int result; unsigned long id; } cases[] = {
        {"orcl", 1, 4},
        {"OTHER", 1, 6},
        {"orc", 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned long id = 99;
        EXPECT_EQ(q.getInstanceId(10, 11, c.name, &id, nullptr), c.result);
        EXPECT_EQ(id, c.id);
    }
    // The last listing call carries the two numbers passed in and the int 1 as argument 6.
    const tb::Call call = last(AdaptersInterfaceType, 18);
    EXPECT_EQ(call.arg<unsigned long>(0), 10u);
    EXPECT_EQ(call.arg<unsigned long>(1), 11u);
    EXPECT_EQ(call.arg<int>(6), 1);
}

TEST_F(LookupsByNameTest, InstanceLookupFailuresAnswerMinusOne)
{
    InstanceByName q;
    unsigned long id = 99;
    // A null output asks nothing.
    EXPECT_EQ(q.getInstanceId(1, 2, "x", nullptr, nullptr), -1);
    EXPECT_EQ(q.getInstanceIdByDBName(1, 2, "x", nullptr, nullptr), -1);
    EXPECT_EQ(calls(18), 0);
    backend().answer<AdaptersInterface, 18>(0x1234, "no list");
    // A failed listing gives -1 and leaves id untouched. getStatus stays 0, so the failure shows
    // only in the return value.
    EXPECT_EQ(q.getInstanceId(1, 2, "x", &id, nullptr), -1);
    EXPECT_EQ(q.getInstanceIdByDBName(1, 2, "x", &id, nullptr), -1);
    EXPECT_EQ(id, 99u);
    EXPECT_EQ(q.getStatus(), 0);
}

TEST_F(LookupsByNameTest, InstanceIdByDatabaseNameExactFirstMatch)
{
    instanceList({4, 5, 6, 7}, {"a", "b", "c", "d"});
    // Instance 4 has no database name, 5 cannot be read, 6 and 7 share one.
    instances.put(6, YK_ORACLE_DB_NAME, 1, "PROD");
    instances.put(7, YK_ORACLE_DB_NAME, 1, "PROD");
    InstanceByName q;
    // "PROD" finds 6, the first of the two instances that share it. "prod" finds nothing, so the
    // database-name comparison is case-sensitive.
    struct Case { const char* db; int result; unsigned long id; } cases[] = {
        {"PROD", 1, 6},
        {"prod", 0, 99},
        // An empty name matches neither an instance without one nor one
        // whose name cannot be read.
        {"", 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        unsigned long id = 99;
        EXPECT_EQ(q.getInstanceIdByDBName(10, 11, c.db, &id, nullptr), c.result);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(LookupsByNameTest, InstanceWhoseDatabaseNameCannotBeReadIsPassedOver)
{
    instanceList({5, 6}, {"a", "b"});
    instances.put(5, YK_ORACLE_DB_NAME, 1, "PROD");
    instances.put(6, YK_ORACLE_DB_NAME, 1, "PROD");
    // The first load (instance 5) delivers its properties, then fails.
    instances.fail(6, 0x1234, "unreadable", true);
    InstanceByName q;
    unsigned long id = 99;
    // Instance 5 also carries "PROD", yet the answer is 6: a load that fails counts as no match
    // even after it delivered properties.
    EXPECT_EQ(q.getInstanceIdByDBName(10, 11, "PROD", &id, nullptr), 1);
    EXPECT_EQ(id, 6u);
}

TEST_F(LookupsByNameTest, CommandLineSearchOnlyForDatabaseAgents)
{
    applications({40});
    subclients.setFlags(1040, YK_SC_FLAG_COMMAND_LINE | YK_SC_FLAG_LOG_COMMAND_LINE);
    CommandLineSubclient q;
    // Subclient 1040 carries both flags, so whether anything is found depends only on the type.
    // Without the log flag, types 2, 135 and 104 are searched and type 1 is not. With it, 61 and
    // 135 are searched and 2 and 22 are not. For an unsearched type, null comes back with no
    // listing call.
    struct Case { unsigned long type; bool log; bool found; } cases[] = {
        {1, false, false}, {2, false, true}, {135, false, true}, {104, false, true},
        {2, true, false}, {22, true, false}, {61, true, true}, {135, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.log ? " log" : ""));
        // The backend is reset and served again for each case, so calls(3) counts only this case.
        backend().reset();
        nodes.serve(backend());
        instances.serve(backend());
        subclients.serve(backend());
        applications({40});
        ApplicationId* found = c.log ? q.getLogCommandLineAppId(2, 3, c.type, 4, 5, nullptr)
                                     : q.getCommandLineAppId(2, 3, c.type, 4, 5, nullptr);
        EXPECT_EQ(found != nullptr, c.found);
        EXPECT_EQ(calls(3), c.found ? 1 : 0);
        if (found) {
            const tb::Call call = last(AdaptersInterfaceType, 3);
            EXPECT_EQ(call.arg<unsigned long>(2), 2u);
            EXPECT_EQ(call.arg<unsigned long>(4), c.type);
            // The command-line listing passes false as argument 8.
            EXPECT_EQ(call.arg<bool>(8), false);
            unsigned long appId = 0;
            EXPECT_EQ(found->getAppId(appId, nullptr), 0);
            EXPECT_EQ(appId, 40u);
        }
    }
}

TEST_F(LookupsByNameTest, CommandLineSearchTakesTheFirstMarkedSubclient)
{
    applications({40, 41, 42});
    // Subclient 1040 has no flag, 1041 has only the log flag and 1042 has both. The plain search
    // therefore finds 42, the first node whose subclient carries YK_SC_FLAG_COMMAND_LINE.
    subclients.setFlags(1040, 0);
    subclients.setFlags(1041, YK_SC_FLAG_LOG_COMMAND_LINE);
    subclients.setFlags(1042, YK_SC_FLAG_COMMAND_LINE | YK_SC_FLAG_LOG_COMMAND_LINE);
    CommandLineSubclient q;
    ApplicationId* plain = q.getCommandLineAppId(2, 3, 61, 4, 5, nullptr);
    ASSERT_NE(plain, nullptr);
    unsigned long appId = 0;
    EXPECT_EQ(plain->getAppId(appId, nullptr), 0);
    EXPECT_EQ(appId, 42u);
    EXPECT_EQ(q.getStatus(), 0);
    // The log search shares the one held identity: the first is replaced.
    ApplicationId* log = q.getLogCommandLineAppId(2, 3, 61, 4, 5, nullptr);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->getAppId(appId, nullptr), 0);
    // The log search takes 41, the first node carrying YK_SC_FLAG_LOG_COMMAND_LINE, even though 42
    // also carries it.
    EXPECT_EQ(appId, 41u);
}

TEST_F(LookupsByNameTest, CommandLineSearchWithoutAMarkKeepsTheHeldIdentity)
{
    applications({40});
    subclients.setFlags(1040, YK_SC_FLAG_COMMAND_LINE);
    CommandLineSubclient q;
    ApplicationId* held = q.getCommandLineAppId(2, 3, 61, 4, 5, nullptr);
    ASSERT_NE(held, nullptr);
    subclients.setFlags(1040, 0);
    // The second search finds nothing and returns null, yet the identity returned earlier still
    // reads 40.
    EXPECT_EQ(q.getCommandLineAppId(2, 3, 61, 4, 5, nullptr), nullptr);
    unsigned long appId = 0;
    EXPECT_EQ(held->getAppId(appId, nullptr), 0);  // still valid
    EXPECT_EQ(appId, 40u);
}

TEST_F(LookupsByNameTest, CommandLineSearchLogsANodeWithoutSubclientAndGoesOn)
{
    applications({40, 41});
    // A subclient-policy node without a backup set has no subclient object.
    AppIdInfo bare = nodes.nodes[40];
    bare.appTypeId = 1030;
    bare.backupSetId = 0;
    nodes.add(bare);
    subclients.setFlags(1041, YK_SC_FLAG_COMMAND_LINE);
    CommandLineSubclient q;
    ApplicationId* found = q.getCommandLineAppId(2, 3, 61, 4, 5, nullptr);
    ASSERT_NE(found, nullptr);
    unsigned long appId = 0;
    EXPECT_EQ(found->getAppId(appId, nullptr), 0);
    EXPECT_EQ(appId, 41u);
    EXPECT_NE(logText().find("getSubclient() failed for appId:[40]"), std::string::npos) << logText();
}

TEST_F(LookupsByNameTest, CommandLineSearchKeepsTheListStatusWhenNothingIsFound)
{
    // With nothing found, getStatus reports the listing's status 0x1234.
    backend().answer<AdaptersInterface, 3>(0x1234, "no list");
    CommandLineSubclient q;
    EXPECT_EQ(q.getCommandLineAppId(2, 3, 61, 4, 5, nullptr), nullptr);
    EXPECT_EQ(q.getStatus(), 0x1234);
}

}  // namespace
