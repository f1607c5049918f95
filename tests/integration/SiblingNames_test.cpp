// One name names one entity: a rename of an instance, backup set or
// subclient to a name one of its siblings holds (letter case aside) is
// refused and changes nothing, as is a move of an instance onto a client
// that holds an instance of that name under the agent type; an update of a
// record that is not stored answers not found and stores nothing. Over the
// reference back end, loaded through the real dynamic-loading road.
#include <functional>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/AgentQueries.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Subclient.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAgent = 58;
constexpr unsigned long kOtherAgent = 59;

unsigned long newClient(const std::string& name)
{
    _AppClientInfo rec;
    rec.clientName = name;
    rec.KorvelId = kKorvel;
    std::string err;
    EXPECT_EQ(tb::iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

AppIdInfo newNode(unsigned long client, unsigned long agent, const std::string& instance,
                  const std::string& backupSet, const std::string& subclient)
{
    ApplicationId node(kKorvel, client, agent, instance, backupSet, subclient);
    EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    return *node.getAppIdInfo();
}

// The application id of the node the names resolve to (0: none).
unsigned long resolved(unsigned long client, unsigned long agent, const std::string& instance,
                       const std::string& backupSet, const std::string& subclient)
{
    ApplicationId node(kKorvel, client, agent, instance, backupSet, subclient);
    return node.getApplicationId(nullptr) == 0 ? node.getAppIdInfo()->appId : 0;
}

// The name a fresh object of the entity reads.
template <class Entity>
std::string nameOf(unsigned long id, int (Entity::*get)(std::string&, void*))
{
    Entity entity(id);
    std::string name;
    EXPECT_EQ((entity.*get)(name, nullptr), 0);
    return name;
}

class SiblingNamesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-sibling-names"};
};

TEST_F(SiblingNamesTest, ARenameToASiblingsNameIsRefusedAndChangesNothing)
{
    const unsigned long client = newClient("renames"), other = newClient("elsewhere");
    // Two instances of the agent, two backup sets of the first instance, two
    // subclients of its first backup set; the same names on another client.
    const AppIdInfo s1 = newNode(client, kAgent, "i1", "b1", "s1");
    const AppIdInfo s2 = newNode(client, kAgent, "i1", "b1", "s2");
    const AppIdInfo b2 = newNode(client, kAgent, "i1", "b2", "s1");
    const AppIdInfo i2 = newNode(client, kAgent, "i2", "b1", "s1");
    newNode(other, kAgent, "i3", "b3", "s3");
    ASSERT_EQ(s2.backupSetId, s1.backupSetId);
    ASSERT_EQ(b2.instanceId, s1.instanceId);

    struct Kind {
        const char* what;
        unsigned long id;
        int taken;  // what a name a sibling holds answers
        std::function<int(unsigned long, const std::string&)> rename;
        std::function<std::string(unsigned long)> name;
    };
    const Kind kinds[] = {
        {"subclient", s2.subclientId, YK_APPMGR_GENERIC_ERROR,
         [](unsigned long id, const std::string& n) { return Subclient(id).setSubclientName(n, nullptr); },
         [](unsigned long id) { return nameOf<Subclient>(id, &Subclient::getSubclientName); }},
        {"backup set", b2.backupSetId, YK_BS_ALREADY_EXISTS,
         [](unsigned long id, const std::string& n) { return BackupSet(id).setBackupSetName(n, nullptr); },
         [](unsigned long id) { return nameOf<BackupSet>(id, &BackupSet::getBackupSetName); }},
        {"instance", i2.instanceId, YK_APPMGR_GENERIC_ERROR,
         [](unsigned long id, const std::string& n) { return Instance(id).setInstanceName(n, nullptr); },
         [](unsigned long id) { return nameOf<Instance>(id, &Instance::getInstanceName); }},
    };
    struct Case {
        const char* what;
        int kind;         // index into kinds
        const char* to;
        bool refused;
        const char* after;  // the name a fresh object reads then
    } cases[] = {
        {"a sibling's name in other letters", 0, "S1", true, "s2"},
        {"a sibling's name in other letters", 1, "B1", true, "b2"},
        {"a sibling's name in other letters", 2, "I1", true, "i2"},
        {"its own name in other letters", 0, "S2", false, "S2"},
        {"its own name in other letters", 1, "B2", false, "B2"},
        {"its own name in other letters", 2, "I2", false, "I2"},
        {"a name held only on another client", 0, "s3", false, "s3"},
        {"a name held only on another client", 1, "b3", false, "b3"},
        {"a name held only on another client", 2, "i3", false, "i3"},
    };
    for (const Case& c : cases) {
        const Kind& k = kinds[c.kind];
        SCOPED_TRACE(std::string(k.what) + " renamed to " + c.what);
        EXPECT_EQ(k.rename(k.id, c.to), c.refused ? k.taken : 0);
        EXPECT_EQ(k.name(k.id), c.after);
    }

    // The names still name one node each.
    EXPECT_EQ(resolved(client, kAgent, "i1", "b1", "s1"), s1.appId);
    EXPECT_EQ(resolved(client, kAgent, "i1", "b1", "s3"), s2.appId);
    EXPECT_EQ(resolved(client, kAgent, "i1", "b3", "s1"), b2.appId);
    EXPECT_EQ(resolved(client, kAgent, "i3", "b1", "s1"), i2.appId);
}

// The back end's own update operations: an id that is not stored answers
// the kind's not-found status and leaves no record behind; the refusal of a
// sibling's name holds there too, whatever the letters.
TEST_F(SiblingNamesTest, UpdatesOfTheBackEndChangeStoredRecordsOnly)
{
    const unsigned long client = newClient("updates");
    const AppIdInfo first = newNode(client, kAgent, "i1", "b1", "s1");
    const AppIdInfo second = newNode(client, kAgent, "i1", "b1", "s2");
    constexpr unsigned long kAbsent = 4242;

    struct Kind {
        const char* what;
        unsigned long id;
        int notFound;
        std::function<int(unsigned long, const std::string&, std::string&)> update;
        std::function<int(unsigned long, std::string&, std::string&)> lookup;
    };
    const Kind kinds[] = {
        {"instance", first.instanceId, YK_INSTANCE_NOT_FOUND,
         [](unsigned long id, const std::string& name, std::string& err) {
             std::string n = name;
             unsigned long flags = 0;
             return tb::iface<InstInterface>()->updateInstance(id, n, flags, 1, 0, 0, err, nullptr);
         },
         [](unsigned long id, std::string& name, std::string& err) {
             unsigned long flags, krpId, krpTime, origKrId;
             std::string guid;
             return tb::iface<InstInterface>()->lookupInstance(id, name, flags, krpId, krpTime, origKrId, guid, err,
                                                               nullptr);
         }},
        {"backup set", first.backupSetId, YK_BACKUPSET_NOT_FOUND,
         [](unsigned long id, const std::string& name, std::string& err) {
             std::string n = name;
             unsigned long flags = 0;
             return tb::iface<BSInterface>()->updateBackupSet(id, n, flags, 1, 0, 0, 0, "", err, nullptr);
         },
         [](unsigned long id, std::string& name, std::string& err) {
             unsigned long flags, krpId, krpTime, origKrId, modified;
             std::string guid;
             return tb::iface<BSInterface>()->lookupBackupSet(id, name, flags, krpId, krpTime, origKrId, guid,
                                                              modified, err, nullptr);
         }},
        {"subclient", second.subclientId, YK_SUBCLIENT_NOT_FOUND,
         [](unsigned long id, const std::string& name, std::string& err) {
             std::string n = name;
             unsigned long flags = 0;
             return tb::iface<SCInterface>()->updateSubclient(id, n, flags, 1, 0, 0, err, nullptr);
         },
         [](unsigned long id, std::string& name, std::string& err) {
             unsigned long flags, krpId, krpTime, origKrId;
             std::string guid;
             return tb::iface<SCInterface>()->lookupSubclientById(id, name, flags, krpId, krpTime, origKrId, guid,
                                                                  err, nullptr);
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        std::string err, name;
        EXPECT_EQ(k.update(kAbsent, "new", err), k.notFound);
        EXPECT_NE(err.find("not found"), std::string::npos) << err;
        EXPECT_EQ(k.lookup(kAbsent, name, err), YK_DB_NODATA) << "nothing was stored";
    }
    // Subclient 2 beside sibling "s1".
    std::string err, name;
    EXPECT_EQ(kinds[2].update(second.subclientId, "S1", err), YK_APPMGR_GENERIC_ERROR);
    EXPECT_NE(err.find("S1"), std::string::npos) << err;
    ASSERT_EQ(kinds[2].lookup(second.subclientId, name, err), 0) << err;
    EXPECT_EQ(name, "s2");
}

TEST_F(SiblingNamesTest, AMoveOntoAClientHoldingThatInstanceNameIsRefusedAndMovesNothing)
{
    const unsigned long from = newClient("source"), to = newClient("target"), free = newClient("free");
    const AppIdInfo moving = newNode(from, kAgent, "db1", "bs", "sc");
    const AppIdInfo staying = newNode(to, kAgent, "DB1", "bs", "sc");
    newNode(to, kOtherAgent, "other", "bs", "sc");

    InstanceMove move;
    long result = -1;
    std::string text;
    EXPECT_EQ(move.moveToClient("db1", "source", "target", 0, result, text, nullptr), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(result, YK_APPMGR_GENERIC_ERROR);
    EXPECT_NE(text.find("target"), std::string::npos) << text;

    // Nothing moved: each name still names its own node on its own client.
    EXPECT_EQ(resolved(from, kAgent, "db1", "bs", "sc"), moving.appId);
    EXPECT_EQ(resolved(to, kAgent, "db1", "bs", "sc"), staying.appId);
    ClientApplicationList list;
    std::list<std::string> apps;
    ASSERT_EQ(list.getApplications(apps, kKorvel, to, kAgent, 0, 0, nullptr, false), 0);
    EXPECT_EQ(apps.size(), 1u);

    // The instance of that name under another agent type is no obstacle,
    // nor is a client without one.
    newNode(free, kOtherAgent, "db1", "bs", "sc");
    ASSERT_EQ(move.moveToClient("db1", "source", "free", 0, result, text, nullptr), 0) << text;
    EXPECT_EQ(resolved(free, kAgent, "db1", "bs", "sc"), moving.appId);
}

}  // namespace
