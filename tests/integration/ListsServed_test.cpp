// The lists and lookups of the hierarchy that the reference back end
// answers through the adapters interface: each written through one public
// operation (or an interface operation of the entity) and read back through
// the library's query, over the real loading road.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/AgentQueries.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientGroupInterface.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/ContentIndexEngine.h"
#include "AppMgr/CustomCalendar.h"
#include "AppMgr/OracleRacInstance.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

using namespace tb;

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

// Default Korvel id for newClient and newGroup; clients and groups put in Korvel 3 instead show
// which lists a Korvel argument narrows.
constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAgent = 58;    // an agent type with instances
constexpr unsigned long kDefault = 0x8;   // flags-word bit of a default backup set or subclient
constexpr unsigned long kDeleted = 0x4;   // flags-word bit of a deleted subclient

// Creates a client through ClientInterface and returns the id that the interface writes back into
// the record. It uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in
// functions returning void; on failure the test goes on with whatever clientId the record then
// holds. An empty host leaves netHostName empty.
unsigned long newClient(const std::string& name, unsigned long korvelId = kKorvel, const std::string& host = "")
{
    _AppClientInfo rec{};
    rec.clientName = name;
    rec.KorvelId = korvelId;
    rec.netHostName = host;
    // getRirOSType later reads this operating system id back as 14 for a client made here.
    rec.operatingSystemId = 14;
    std::string err;
    EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

// Creates a client group the same way and returns the id written back into its record; a failed
// creation is reported but does not stop the test.
unsigned long newGroup(const std::string& name, unsigned long korvelId = kKorvel)
{
    _AppClientGroupInfo rec{};
    rec.name = name;
    rec.KorvelId = korvelId;
    std::string err;
    EXPECT_EQ(iface<ClientGroupInterface>()->createClientGroup(&rec, err, nullptr), 0) << err;
    return rec.clientGroupId;
}

// A new application node of the client's agent kAgent.
AppIdInfo newNode(unsigned long clientId, const std::string& instance, const std::string& backupSet,
                  const std::string& subclient)
{
    // Nodes of one client that share instance and backup-set names share their ids. The sibling
    // test relies on this: it reads the instance and backup set of the "logs" node back as those
    // of the "default" node.
    ApplicationId node(kKorvel, clientId, kAgent, instance, backupSet, subclient);
    EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    // The caller gets its own copy of the node's info, so the ApplicationId can go out of scope
    // here.
    return *node.getAppIdInfo();
}

// Rewrites the flags word of a stored subclient or backup set through its
// own interface.
void setFlags(int kind, unsigned long id, const std::string& name, unsigned long flags)
{
    // Any kind other than SCInterfaceType is handled as a backup set. The name is passed through
    // the local copy n.
    std::string err, n = name;
    // A failing ASSERT here returns only from this void helper; the calling test keeps running,
    // with the failure recorded.
    if (kind == SCInterfaceType)
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(id, n, flags, 1, 0, 0, err, nullptr), 0) << err;
    else
        ASSERT_EQ(iface<BSInterface>()->updateBackupSet(id, n, flags, 1, 0, 0, 0, "", err, nullptr), 0) << err;
}

// gtest builds a new fixture for each test, so each test gets its own TempHome "lists-served",
// made before SetUp and destroyed after the test body.
class ListsServedTest : public ::testing::Test {
protected:
    // Stops the test when the library's interface function was not found, so no test body runs
    // against a library that did not load.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"lists-served"};
};

// Membership is written from the group side (setClientList) and from the client side
// (setClientGroupList), then read from both sides. The fourth argument decides whether a write
// adds to the membership or replaces it.
TEST_F(ListsServedTest, ClientGroupMembershipFromEitherSide)
{
    // far sits in Korvel 3, so it drops out once the client list is narrowed to kKorvel.
    const unsigned long a = newClient("alpha"), b = newClient("beta"), far = newClient("far", 3);
    const unsigned long ops = newGroup("Ops"), dev = newGroup("Dev");
    ClientGroupAssoc assoc;
    // The clients are written as b, a, far but read back below as a, b, far, so the read order
    // does not follow the order of the write.
    ASSERT_EQ(assoc.setClientList(ops, {b, a, far}, 0, nullptr), 0) << assoc.getErrorString();
    // With 0 this adds Dev to a's groups and keeps Ops, so a belongs to both groups.
    ASSERT_EQ(assoc.setClientGroupList(a, {dev}, 0, nullptr), 0) << assoc.getErrorString();

    ClientApplicationList list;
    IdList ids;
    NameList names;
    // Korvel 0 narrows nothing: far, of Korvel 3, is listed.
    ASSERT_EQ(list.getClientList(ids, names, 0UL, ops, nullptr, 0), 0) << list.getErrorString();
    EXPECT_EQ(ids, (IdList{a, b, far}));
    EXPECT_EQ(names, (NameList{"alpha", "beta", "far"}));
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientList(ids, names, kKorvel, ops, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{a, b})) << "the Korvel narrows the clients";
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientGroupList(ids, names, 0UL, a, nullptr, 0), 0);
    EXPECT_EQ(names, (NameList{"Ops", "Dev"}));

    // A number other than 0 makes the list the whole membership of that side.
    ASSERT_EQ(assoc.setClientGroupList(a, {dev}, 1, nullptr), 0);
    // Trace: a's membership was just replaced by Dev alone, which took a out of Ops; removing far
    // from Ops then leaves only b.
    ASSERT_EQ(assoc.removeClient(ops, {far}, 0, nullptr), 0);
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientList(ids, names, 0UL, ops, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{b}));
    ASSERT_EQ(assoc.removeClientGroup(a, {}, 0, nullptr), 0) << "an empty list removes every group of the client";
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientGroupList(ids, names, 0UL, a, nullptr, 0), 0);
    EXPECT_TRUE(ids.empty());

    // Unknown ids change nothing.
    EXPECT_EQ(assoc.setClientList(ops, {a, 9999}, 0, nullptr), YK_CLIENT_NOT_FOUND);
    // An unknown group id answers YK_DB_NODATA, where an unknown client id answers
    // YK_CLIENT_NOT_FOUND.
    EXPECT_EQ(assoc.setClientGroupList(b, {dev, 9999}, 0, nullptr), YK_DB_NODATA);
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientList(ids, names, 0UL, ops, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{b}));

    // Membership goes with the group.
    std::string err;
    // Removing the group through its interface also drops b's membership, so b's group list comes
    // back empty.
    ASSERT_EQ(iface<ClientGroupInterface>()->removeClientGroup(ops, err, nullptr), 0) << err;
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientGroupList(ids, names, 0UL, b, nullptr, 0), 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(ListsServedTest, ClientListsByAgentHostAndRole)
{
    // beta is in Korvel 3 and gets an application node. alpha gets only an agent record, made by
    // createAppType below.
    const unsigned long a = newClient("alpha", kKorvel, "alpha.example"), b = newClient("beta", 3, "beta.example");
    newNode(b, "Instance001", "defaultBackupSet", "default");
    std::string err;
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(a, kAgent, 0, 0, err, nullptr), 0) << err;

    ClientApplicationList list;
    IdList ids;
    NameList names;
    // beta, of Korvel 3, is listed although 2 is passed here, so this argument does not narrow the
    // list to a Korvel.
    ASSERT_EQ(list.getClientListByAppType(ids, names, 2, kAgent, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(names, (NameList{"alpha", "beta"})) << "an agent record and an application node both count";
    ids.clear();
    names.clear();
    // An agent type that no client has gives an empty list with status 0, not an error.
    ASSERT_EQ(list.getClientListByAppType(ids, names, 2, 80, nullptr), 0);
    EXPECT_TRUE(ids.empty());

    // With 0, the host names of clients in both Korvels are returned, paired by position with the
    // ids.
    ASSERT_EQ(list.getAllClientNetHostName(0, ids, names, err, nullptr), 0) << err;
    EXPECT_EQ(ids, (IdList{a, b}));
    EXPECT_EQ(names, (NameList{"alpha.example", "beta.example"}));

    // A client is a media agent once its media agent status is stored.
    ClientProperties props(b);
    // Storing status 1 is what makes beta appear in both media agent lists below.
    ASSERT_EQ(props.setZazadUvadeStatus(1, nullptr), 0) << props.getErrorString();
    ids.clear();
    ASSERT_EQ(list.getZazadUvadeList(0, ids, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(ids, (IdList{b}));
    std::string text;
    ASSERT_EQ(list.getMAList(0, text, nullptr), 0);
    // getMAList returns the client names as one text, each name ended by a newline.
    EXPECT_EQ(text, "beta\n");
    ids.clear();
    ASSERT_EQ(list.getZazadUvadeList(kKorvel, ids, nullptr), 0);
    EXPECT_TRUE(ids.empty()) << "beta belongs to Korvel 3";

    // The count starts at 99 so the check shows that the call overwrites it with 0 when no client
    // has encryption set.
    unsigned long count = 99;
    ASSERT_EQ(list.getEncryptedClientCount(count, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(count, 0u);
    ClientProperties alpha(a);
    ASSERT_EQ(alpha.setClientEncryption(true, nullptr), 0) << alpha.getErrorString();
    ASSERT_EQ(list.getEncryptedClientCount(count, nullptr), 0);
    EXPECT_EQ(count, 1u);

    unsigned long os = 0;
    std::string name, host, guid;
    int status = -1;
    // The call answers from the stored client record: the OS id 14 and host set by newClient, and
    // a guid the test never sets, which must not be empty.
    ASSERT_EQ(list.getRirOSType(a, os, name, host, guid, status, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(os, 14u);
    EXPECT_EQ(name, "alpha");
    EXPECT_EQ(host, "alpha.example");
    EXPECT_FALSE(guid.empty());
    // An unknown client id answers YK_CLIENT_NOT_FOUND.
    EXPECT_EQ(list.getRirOSType(4242, os, name, host, guid, status, nullptr), YK_CLIENT_NOT_FOUND);
}

TEST_F(ListsServedTest, SubclientsOfANodeByKindDefaultAndPlace)
{
    const unsigned long client = newClient("host");
    // Three subclients share one instance and the backup set "defaultBackupSet"; "arch" sits under
    // the second backup set "archive" and so is no sibling of theirs.
    const AppIdInfo first = newNode(client, "Instance001", "defaultBackupSet", "default");
    const AppIdInfo logs = newNode(client, "Instance001", "defaultBackupSet", "logs");
    const AppIdInfo old = newNode(client, "Instance001", "defaultBackupSet", "old");
    const AppIdInfo other = newNode(client, "Instance001", "archive", "arch");
    // The backup set gets the default bit plus 0x1000; getWBABackupSet below finds it by the
    // 0x1000 bit.
    setFlags(BSInterfaceType, first.backupSetId, "defaultBackupSet", kDefault | 0x1000);
    setFlags(SCInterfaceType, first.subclientId, "default", kDefault);
    // old is flagged deleted, so sibling lists include it only when deleted subclients are asked
    // for.
    setFlags(SCInterfaceType, old.subclientId, "old", kDeleted);

    ClientApplicationList list;
    IdList ids;
    NameList names;
    // The call fills the five slots with the parents of the subclient, in the order Korvel,
    // client, agent, instance, backup set.
    unsigned long n[5] = {};
    // The siblings of logs exclude logs itself, the deleted old (false asks for live subclients
    // only) and arch, which sits under another backup set, leaving only "default".
    ASSERT_EQ(list.getSiblingSubclientList(logs.subclientId, ids, names, n[0], n[1], n[2], n[3], n[4], nullptr, false), 0)
        << list.getErrorString();
    EXPECT_EQ(names, (NameList{"default"})) << "without the deleted sibling";
    EXPECT_EQ(n[0], kKorvel);
    EXPECT_EQ(n[1], client);
    EXPECT_EQ(n[2], kAgent);
    EXPECT_EQ(n[3], first.instanceId);
    EXPECT_EQ(n[4], first.backupSetId);
    ids.clear();
    names.clear();
    // This overload leaves out the five parent ids; true also lists deleted siblings, so old comes
    // back.
    ASSERT_EQ(list.getSiblingSubclientList(logs.subclientId, ids, names, nullptr, true), 0);
    EXPECT_EQ(names, (NameList{"default", "old"}));
    EXPECT_EQ(list.getSiblingSubclientList(987654, ids, names, nullptr, true), YK_SUBCLIENT_NOT_FOUND);

    unsigned long sc = 0;
    // Finds the subclient carrying the kDefault bit under the given backup set.
    ASSERT_EQ(list.getDefaultSubclient(kAgent, first.backupSetId, sc, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(sc, first.subclientId);
    sc = 0;
    // The same default subclient is found from the client and agent, with 0 in the backup-set
    // slot.
    ASSERT_EQ(list.getDefaultSubclient(client, kAgent, 0UL, sc, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(sc, first.subclientId);
    // The archive backup set has no subclient flagged default, so the answer is YK_DB_NODATA.
    EXPECT_EQ(list.getDefaultSubclient(kAgent, other.backupSetId, sc, nullptr), YK_DB_NODATA);

    // The backup sets with their flags words, and the one flagged 0x1000.
    std::list<int> values;
    ids.clear();
    names.clear();
    // values holds each backup set's flags word in the same order as ids: 0x8 | 0x1000 = 0x1008
    // for the first set and 0 for archive, which was never flagged.
    ASSERT_EQ(list.getBackupSetList(ids, names, values, client, kAgent, 0, nullptr, 1), 0);
    EXPECT_EQ(ids, (IdList{first.backupSetId, other.backupSetId}));
    EXPECT_EQ(values, (std::list<int>{int(kDefault | 0x1000), 0}));
    unsigned long bs = 0;
    std::string bsName;
    // The backup set found is the one whose flags word holds 0x1000.
    ASSERT_EQ(list.getWBABackupSet(client, kAgent, bs, bsName, nullptr), 0);
    EXPECT_EQ(bs, first.backupSetId);

    // "HOST" finds the client stored as "host", so this lookup matches the client name whatever
    // its case.
    std::string clientName = "HOST", instanceName;
    unsigned long c = 0, inst = 0, dsc = 0;
    bs = 0;
    // From the client name, the call follows the default backup set to its instance and then to
    // that set's default subclient, filling all four.
    ASSERT_EQ(list.getDefaultBackupsetInstanceId(clientName, kAgent, c, inst, instanceName, bs, dsc, nullptr), 0)
        << list.getErrorString();
    EXPECT_EQ(c, client);
    EXPECT_EQ(inst, first.instanceId);
    EXPECT_EQ(instanceName, "Instance001");
    EXPECT_EQ(bs, first.backupSetId);
    EXPECT_EQ(dsc, first.subclientId);
    clientName = "nobody";
    EXPECT_EQ(list.getDefaultBackupsetInstanceId(clientName, kAgent, c, inst, instanceName, bs, dsc, nullptr),
              YK_CLIENT_NOT_FOUND);

    SubclientHelper helper;
    std::string owner;
    unsigned long ownerId = 0, appType = 0;
    bool isDefault = false;
    // For the default subclient, the call returns the owning client's name and id, the agent type,
    // and isDefault true.
    ASSERT_EQ(helper.getSubclientClientAppTypeInfo(first.subclientId, owner, ownerId, appType, isDefault, nullptr), 0)
        << helper.getErrorString();
    EXPECT_EQ(owner, "host");
    EXPECT_EQ(ownerId, client);
    EXPECT_EQ(appType, kAgent);
    EXPECT_TRUE(isDefault);

    // Starts at -1 so the check shows that a live subclient's deleted time is written as 0; the
    // deleted old reads a positive time.
    long deletedAt = -1;
    ASSERT_EQ(helper.getDeletedTime(logs.subclientId, deletedAt, nullptr), 0) << helper.getErrorString();
    EXPECT_EQ(deletedAt, 0);
    ASSERT_EQ(helper.getDeletedTime(old.subclientId, deletedAt, nullptr), 0);
    EXPECT_GT(deletedAt, 0);
    EXPECT_EQ(helper.getDeletedTime(987654, deletedAt, nullptr), YK_SUBCLIENT_NOT_FOUND);
}

TEST_F(ListsServedTest, SubclientsByTheirStoredProperties)
{
    const unsigned long client = newClient("host"), other = newClient("other");
    const AppIdInfo a = newNode(client, "Instance001", "bs", "a");
    const AppIdInfo b = newNode(client, "Instance001", "bs", "b");
    const AppIdInfo c = newNode(other, "Instance001", "bs", "c");
    // a and c, under different clients, get policy 77 and four streams; b keeps its defaults.
    for (unsigned long id : {a.subclientId, c.subclientId}) {
        Subclient sc(id);
        ASSERT_EQ(sc.setSubclientPolicyId(77, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setMaxNumberOfStreams(4, nullptr), 0);
    }
    SubclientConf conf(b.subclientId);
    // Only b is marked as an index subclient, so getIndexingSubclient below finds b for host and
    // nothing for other.
    ASSERT_EQ(conf.setIndexSubClient(true, nullptr), 0) << conf.getErrorString();

    ClientApplicationList list;
    IdList ids;
    // Client 0 lists every subclient with policy 77; passing other narrows the list to c.
    ASSERT_EQ(list.getAssociatedSubclient(ids, 77, 0, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(ids, (IdList{a.subclientId, c.subclientId}));
    ids.clear();
    ASSERT_EQ(list.getAssociatedSubclient(ids, 77, other, nullptr), 0);
    EXPECT_EQ(ids, (IdList{c.subclientId}));

    unsigned long count = 0;
    // The count is 2: the two subclients given four streams, and not b.
    ASSERT_EQ(list.getMultipleStreamSublientCount(count, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(count, 2u);

    unsigned long indexing = 0;
    ASSERT_EQ(list.getIndexingSubclient(client, kAgent, indexing, 0, nullptr), 0) << list.getErrorString();
    EXPECT_EQ(indexing, b.subclientId);
    // other has no index subclient, so the answer is YK_DB_NODATA.
    EXPECT_EQ(list.getIndexingSubclient(other, kAgent, indexing, 0, nullptr), YK_DB_NODATA);
}

TEST_F(ListsServedTest, CloudClientsAreKeptPerCloud)
{
    ContentIndexEngine engine;
    std::string err;
    // Adding the cloud leaves the engine holding it, which is the cloud that the client-list calls
    // below work on and that getCloudId returns.
    ASSERT_EQ(engine.addCloud("Archive", "", 0, 0, 0, err, nullptr), 0) << err;
    // The lists pair by position: client 30 with 3 and client 10 with 1.
    IdList first{30, 10}, second{3, 1};
    ASSERT_EQ(engine.setCloudClientList(first, second, err, nullptr), 0) << err;
    ASSERT_EQ(engine.addCloudClient(20, 2, err, nullptr), 0) << err;
    // Client 10 already stands in the list, so its pair 10, 1 becomes 10, 5 rather than a second
    // entry.
    ASSERT_EQ(engine.addCloudClient(10, 5, err, nullptr), 0) << "a pair is replaced by its first number";
    IdList gotFirst, gotSecond;
    ASSERT_EQ(engine.getCloudClientList(gotFirst, gotSecond, err, nullptr), 0) << err;
    // The pairs come back ordered by their first number, each second number still with its client:
    // 10→5, 20→2, 30→3.
    EXPECT_EQ(gotFirst, (IdList{10, 20, 30}));
    EXPECT_EQ(gotSecond, (IdList{5, 2, 3}));

    ASSERT_EQ(engine.delCloudClient(20, err, nullptr), 0) << err;
    // Deleting 20 a second time finds nothing and answers YK_DB_NODATA.
    EXPECT_EQ(engine.delCloudClient(20, err, nullptr), YK_DB_NODATA);
    first = {30};
    second = {7};
    // Setting the list replaces every stored pair, so 10 goes and only 30 with 7 remains.
    ASSERT_EQ(engine.setCloudClientList(first, second, err, nullptr), 0) << "the whole list";
    gotFirst.clear();
    gotSecond.clear();
    ASSERT_EQ(engine.getCloudClientList(gotFirst, gotSecond, err, nullptr), 0);
    EXPECT_EQ(gotFirst, (IdList{30}));
    EXPECT_EQ(gotSecond, (IdList{7}));

    // Removing the cloud removes its clients; a cloud that is not stored takes none.
    const unsigned long cloud = engine.getCloudId();
    ASSERT_EQ(engine.removeCloud(cloud, err, nullptr), 0) << engine.getErrorString();
    gotFirst.clear();
    gotSecond.clear();
    ASSERT_EQ(engine.getCloudClientList(gotFirst, gotSecond, err, nullptr), 0);
    EXPECT_TRUE(gotFirst.empty());
    // Once the cloud is removed, adding a client to it answers YK_DB_NODATA.
    EXPECT_EQ(engine.addCloudClient(1, 1, err, nullptr), YK_DB_NODATA);
}

TEST_F(ListsServedTest, AnInstanceMovesToAnotherClient)
{
    const unsigned long from = newClient("source"), to = newClient("target");
    const AppIdInfo node = newNode(from, "Instance001", "bs", "sc");
    // A second instance on the source shows that the move takes only the instance named.
    newNode(from, "Instance002", "bs", "sc");

    InstanceMove move;
    long result = -1;
    std::string text;
    // The instance and clients are named in another case than stored ("instance001", "TARGET") and
    // are still found; result 0 reports the move done.
    ASSERT_EQ(move.moveToClient("instance001", "source", "TARGET", 0, result, text, nullptr), 0) << text;
    EXPECT_EQ(result, 0);
    ClientApplicationList list;
    std::list<std::string> apps;
    // After the move the target has exactly one application, the moved node.
    ASSERT_EQ(list.getApplications(apps, kKorvel, to, 0, 0, 0, nullptr, false), 0);
    EXPECT_EQ(apps.size(), 1u);
    // The node is looked up by the same instance, backup set and subclient ids, now under the
    // target client.
    ApplicationId moved(kKorvel, to, kAgent, node.instanceId, node.backupSetId, node.subclientId);
    EXPECT_EQ(moved.getApplicationId(nullptr), 0) << "the node now stands below the target";
    apps.clear();
    ASSERT_EQ(list.getApplications(apps, kKorvel, from, 0, 0, 0, nullptr, false), 0);
    EXPECT_EQ(apps.size(), 1u) << "Instance002 stays";

    // An unknown instance is reported both as the return value and in result.
    EXPECT_EQ(move.moveToClient("Instance009", "source", "target", 0, result, text, nullptr), YK_INSTANCE_NOT_FOUND);
    EXPECT_EQ(result, YK_INSTANCE_NOT_FOUND);
    // An unknown target client answers YK_CLIENT_NOT_FOUND.
    EXPECT_EQ(move.moveToClient("Instance002", "source", "nowhere", 0, result, text, nullptr), YK_CLIENT_NOT_FOUND);
}

// Workflows and RAC members are records of another group of the adapters
// interface; here they are stored as that group stores them.
TEST_F(ListsServedTest, WorkflowsOfAVolumeAndThePhysicalClientOfARacClient)
{
    // rac holds the instance racdb; node1 and node2 are the clients that the RAC rows below name
    // as its members.
    const unsigned long rac = newClient("rac"), node1 = newClient("node1"), node2 = newClient("node2");
    const AppIdInfo node = newNode(rac, "racdb", "bs", "sc");
    sqlite3* db = nullptr;
    // The rows are written straight into the home's database file, which the library then reads.
    ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
    // The kind 7201 rows read back below give workflow ids 3 and 5 for scope 40; the scope 41 row
    // and the second id1 3 row (id2 1, no name) test that neither adds an entry. The kind 7202
    // rows carry the RAC instance id as scope and a physical client id as port, with member
    // numbers 1 and 2 as id1.
    const std::string rows =
        "INSERT INTO entity (kind, id1, id2, scope, name) VALUES (7201, 5, 0, 40, 'w5'), (7201, 3, 0, 40, 'w3'), "
        "(7201, 4, 0, 41, 'w4'), (7201, 3, 1, 40, '');"
        "INSERT INTO entity (kind, id1, id2, scope, port, record) VALUES "
        "(7202, 1, 0, " + std::to_string(node.instanceId) + ", " + std::to_string(node1) + ", 'n1;'), "
        "(7202, 2, 0, " + std::to_string(node.instanceId) + ", " + std::to_string(node2) + ", 'n2;');";
    // Any SQL error fails the test here, with SQLite's message.
    ASSERT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The connection is closed before the library queries the same file.
    sqlite3_close(db);

    ClientApplicationList list;
    IdList ids;
    ASSERT_EQ(list.getSnapshotWorkflowList(40, ids, nullptr), 0) << list.getErrorString();
    // Workflows 3 and 5 come back ascending, though w5 was inserted first, and 3 only once, though
    // two rows carry id1 3.
    EXPECT_EQ(ids, (IdList{3, 5}));

    OracleRacInstance members;
    std::string err;
    unsigned long physical = 0;
    // Member number 2 gives the port of the row with id1 2, which is node2.
    ASSERT_EQ(members.getPhysicalClientIdfromRACClientId(rac, 2, physical, err, nullptr), 0) << err;
    EXPECT_EQ(physical, node2);
    // Member number 0 gives node1, the member row with id1 1.
    ASSERT_EQ(members.getPhysicalClientIdfromRACClientId(rac, 0, physical, err, nullptr), 0) << err;
    EXPECT_EQ(physical, node1);
    // node1 is no RAC client itself; no row has its instance as scope, so the answer is
    // YK_DB_NODATA.
    EXPECT_EQ(members.getPhysicalClientIdfromRACClientId(node1, 0, physical, err, nullptr), YK_DB_NODATA);
}

TEST_F(ListsServedTest, TimeZoneOfTheBackEnd)
{
    AppTimeZone zone;
    TimeZoneInfo tz;
    // Starts as "unset" so the check shows that getTimeZone writes a name.
    tz.name = "unset";
    ASSERT_EQ(zone.getTimeZone(tz, nullptr), 0) << zone.getErrorString();
    EXPECT_NE(tz.name, "unset");
    EXPECT_FALSE(tz.standardName.empty());
    // Biases are minutes west of UTC, so the span from UTC+14 to UTC−12 reads -840 to 720.
    EXPECT_GE(tz.bias, -14 * 60);
    EXPECT_LE(tz.bias, 12 * 60);
}

// The biases are the zone's own, as the tz database gives them: a daylight
// shift of 30 minutes (Lord Howe) reads as such, and a zone whose winter
// time is its daylight time, behind its standard time (Dublin), reads that;
// a zone without daylight time reads daylight bias 0. Each zone is the
// process's TZ in turn (the test's thread is the only one that converts
// times meanwhile), the one before it restored afterwards.
TEST_F(ListsServedTest, TimeZoneBiasesAreTheZonesOwn)
{
    // Worked example: New York in summer reads 300 + -60 = 240 minutes west, UTC−4; Lord Howe
    // reads -630 + -30 = -660, UTC+11; Dublin's winter reads -60 + 60 = 0, GMT.
    const struct {
        const char* zone;
        long bias, daylightBias;  // minutes west of UTC; daylight time: bias + daylightBias
        const char *standardName, *daylightName;
    } zones[] = {
        {"America/New_York", 300, -60, "EST", "EDT"},  {"Europe/Berlin", -60, -60, "CET", "CEST"},
        {"Asia/Kolkata", -330, 0, "IST", ""},          {"Australia/Lord_Howe", -630, -30, "+1030", "+11"},
        {"Europe/Dublin", -60, 60, "IST", "GMT"},
    };
    // The value is copied into a string at once, because setenv may invalidate the pointer that
    // getenv returned.
    const char* was = std::getenv("TZ");
    const std::string before = was ? was : "";
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        // Each zone needs its file in the system tz database; without it the test fails with that
        // reason.
        ASSERT_EQ(::access((std::string("/usr/share/zoneinfo/") + z.zone).c_str(), R_OK), 0)
            << "the tz database (Debian package tzdata) is not installed";
        ::setenv("TZ", z.zone, 1);
        ::tzset();
        // A new AppTimeZone is made after tzset, so it reads the zone just set.
        AppTimeZone zone;
        TimeZoneInfo tz;
        ASSERT_EQ(zone.getTimeZone(tz, nullptr), 0) << zone.getErrorString();
        // The name reported is the TZ value itself.
        EXPECT_EQ(tz.name, z.zone);
        EXPECT_EQ(tz.bias, z.bias);
        // Each zone's standard bias is 0; the difference of daylight time is carried by
        // daylightBias alone.
        EXPECT_EQ(tz.standardBias, 0);
        EXPECT_EQ(tz.daylightBias, z.daylightBias);
        EXPECT_EQ(tz.standardName, z.standardName);
        EXPECT_EQ(tz.daylightName, z.daylightName);
    }
    // Puts back the TZ the process had before, or unsets it when it had none, then calls tzset so
    // later conversions use it.
    if (was)
        ::setenv("TZ", before.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// A backup set stored with id 0, flagged default and linked below the
// client's instance, is no default backup set: the client's first default
// one is the one it has (backup set 0 stands for none).
TEST_F(ListsServedTest, ABackupSetOfIdZeroIsNoDefaultBackupSet)
{
    // The client gets an ordinary node, whose backup set "plain" lends its record to backup set 0.
    const unsigned long client = newClient("zeroes");
    const AppIdInfo plain = newNode(client, "Instance001", "plain", "sc");
    ClientApplicationList list;
    std::string clientName = "zeroes", instanceName;
    unsigned long c = 0, inst = 0, bs = 0, dsc = 0;
    // Backup set 0 takes the record of a default one (the interface stores
    // no record under id 0), which then loses its flag; it is linked below
    // the instance, itself linked below the client's agent type.
    seedRecord(BSInterfaceType, 0);
    // Flagging plain default before the copy makes the record that backup set 0 receives carry the
    // default bit.
    setFlags(BSInterfaceType, plain.backupSetId, "plain", kDefault);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
    // Prepares one statement, binds the three values as ?1 to ?3, runs it once and expects it to
    // finish. A failing ASSERT leaves only the lambda.
    auto run = [db](const char* sql, sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64 c) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_int64(st, 1, a);
        sqlite3_bind_int64(st, 2, b);
        sqlite3_bind_int64(st, 3, c);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    };
    // Copies the stored record of plain's backup set into the row of backup set 0.
    run("UPDATE entity SET record=(SELECT record FROM entity WHERE kind=?1 AND id1=?2 AND id2=0) WHERE kind=?1 AND "
        "id1=0 AND id2=0 AND ?3=0",
        BSInterfaceType, static_cast<sqlite3_int64>(plain.backupSetId), 0);
    // Stores an agent type row for the client, which the instance link below names as its parent;
    // OR IGNORE keeps an existing row.
    run("INSERT OR IGNORE INTO entity (kind, id1, id2) VALUES (?1, ?2, ?3)", AppTypeInterfaceType, kAgent, client);
    sqlite3_close(db);
    // Clearing plain's flag leaves backup set 0 as the only record flagged default.
    setFlags(BSInterfaceType, plain.backupSetId, "plain", 0);
    linkTo(home.db(), InstInterfaceType, plain.instanceId, AppTypeInterfaceType, kAgent, client);
    linkTo(home.db(), BSInterfaceType, 0, InstInterfaceType, plain.instanceId, 0);
    // Backup set 0 is flagged and linked but is not returned as the default; the message prints
    // whatever backup set id the call left in bs.
    EXPECT_EQ(list.getDefaultBackupsetInstanceId(clientName, kAgent, c, inst, instanceName, bs, dsc, nullptr),
              YK_DB_NODATA)
        << "backup set " << bs;

    // A real backup set under the same Instance001, once flagged default, is the one found, along
    // with that instance.
    const AppIdInfo real = newNode(client, "Instance001", "real", "sc");
    setFlags(BSInterfaceType, real.backupSetId, "real", kDefault);
    ASSERT_EQ(list.getDefaultBackupsetInstanceId(clientName, kAgent, c, inst, instanceName, bs, dsc, nullptr), 0)
        << list.getErrorString();
    EXPECT_EQ(bs, real.backupSetId);
    EXPECT_EQ(inst, real.instanceId);
}

// Every operation of this group called on the interface with
// value-initialised arguments: no crash, and an answer of its own.
TEST_F(ListsServedTest, EveryServedSlotAnswersEmptyArguments)
{
    // Each operation of this group is called with zero ids, empty lists and strings, and default
    // flag values.
    auto a = iface<AdaptersInterface>();
    ASSERT_NE(a, nullptr);
    IdList ids, ids2;
    NameList names;
    std::list<int> ints;
    std::string e, t1, t2, t3;
    unsigned long n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0;
    long l = 0;
    int i = 0;
    bool f = false;
    TimeZoneInfo tz;
    // The braced list evaluates its elements left to right, so the calls run in the order written.
    const std::list<int> answers = {
        a->getClientListByIds(ids, names, e, 0, 0, nullptr, 0),
        a->getClientGroupListByIds(ids, names, e, 0, 0, nullptr, 0),
        a->setClientGroupList(0, {}, 0, e, nullptr),
        a->setClientList(0, {}, 0, e, nullptr),
        a->removeClientGroup(0, {}, e, nullptr),
        a->removeClient(0, {}, e, nullptr),
        a->getZazadUvadeList(ids, names, e, 0, YkZazadUvadeListType{}, YkZazadUvadeListOption{}, YkZazadUvadeListFlag{}),
        a->getSiblingSubclientList(0, ids, names, n1, n2, n3, n4, n5, e, nullptr, false),
        a->getRirOSType(0, e, n1, t1, t2, t3, i, nullptr),
        a->getClientListByAppType(ids, names, e, 0, 0, nullptr),
        a->getDefaultBackupsetInstanceId(t1, 0, n1, n2, t2, n3, n4, e, nullptr),
        a->getAssociatedSubclient(ids, e, 0, 0, nullptr),
        a->getSnapshotWorkflowList(0, ids, e, nullptr),
        a->getPhysicalClientIdfromRACClientId(0, 0, n1, e, nullptr),
        a->getAllClientNetHostName(0, ids, names, e, nullptr),
        a->getMAList(0, t1, e, nullptr),
        a->getIndexingSubclient(0, 0, 0, n1, e, nullptr),
        a->getEncryptedClientCount(n1, e, nullptr),
        a->getMultipleStreamSublientCount(n1, e, nullptr),
        a->getDefaultSubclient(0, 0, n1, e, nullptr),
        a->getDefaultSubclientByIds(0, 0, 0, n1, e, nullptr),
        a->getTimeZone(tz, e, nullptr),
        a->moveInstanceToClient("", "", "", n1, l, t1, nullptr),
        a->getSubclientDeletedTime(0, l, e, nullptr),
        a->getCloudClientList(ids, ids2, 0, e, nullptr),
        a->setCloudClientList(ids, ids2, 0, e, nullptr),
        a->addCloudClient(0, 0, 0, e, nullptr),
        a->delCloudClient(0, 0, e, nullptr),
        a->getCloudList(ids, names, 0, e, nullptr),
        a->removeCloud(0, e, nullptr),
        a->getSubclientClientAppTypeInfo(0, t1, n1, n2, f, e, nullptr),
        a->getBackupSetListWithFlags(ids, names, ints, e, 0, 0, 0, nullptr, 0),
    };
    // No operation may answer YK_NOT_IMPLEMENTED; any other code, errors included, passes.
    for (int answer : answers) EXPECT_NE(answer, YK_NOT_IMPLEMENTED);
    // With zero ids, no list operation appended anything to the shared out lists.
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(names.empty());
}

}  // namespace

// An instance made by an application id creation has no parent link to its
// agent type: the instance lists find it through its nodes, once each.
TEST_F(ListsServedTest, InstancesMadeByApplicationIdsAreListed)
{
    // The second client's Instance003 must stay out of the list for lister.
    const unsigned long client = newClient("lister"), other = newClient("other");
    const AppIdInfo first = newNode(client, "Instance001", "bs", "sc");
    // A second node under Instance001 adds no second entry: each instance is listed once.
    newNode(client, "Instance001", "bs2", "sc");
    const AppIdInfo second = newNode(client, "Instance002", "bs", "sc");
    newNode(other, "Instance003", "bs", "sc");

    ClientApplicationList list;
    IdList ids;
    NameList names;
    ASSERT_EQ(list.getInstanceList(ids, names, kKorvel, client, kAgent, nullptr, 0), 0);
    // The instance list holds only lister's two instances, in order of creation.
    EXPECT_EQ(ids, (IdList{first.instanceId, second.instanceId}));
    EXPECT_EQ(names, (NameList{"Instance001", "Instance002"}));
}
