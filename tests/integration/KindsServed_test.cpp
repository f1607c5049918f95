// The queries and writes of the stored kinds that the reference back end
// answers from its records, each through the library's public operation and
// the real loading road: deleting and restoring an agent type, instance or
// backup set with everything below it, search strings, the storage-resource
// proxy query, subclient-policy association and copy, mailbox stores and
// wildcard expressions, replication pairs and sets, a client's instances of
// an agent type, a subclient's backup host, log-monitoring properties; and
// every one of these operations called with value-initialised arguments and
// null pointers.
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedAppTypes2.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/Instance.h"
#include "AppMgr/LogMonitor.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/ReplicationSubclients.h"
#include "AppMgr/Subclient.h"
#include "BackendHome.h"

using namespace tb;

namespace {

// Every stored node is made under kKorvel; kClient and kAppType are the client and agent type most
// tests share, and other numbers (33, 84, 99, 9, 10, 12) appear only where a test needs a second
// owner, an absent one or a different agent type.
constexpr unsigned long kKorvel = 2, kClient = 7, kAppType = 58;

class KindsServedTest : public ::testing::Test {
protected:
    // Stops each test before any library call if the interface table of the dynamically loaded
    // back end could not be reached.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    // A stored node (its instance, backup set and subclient made by name).
    AppIdInfo node(unsigned long client, unsigned long appType, const std::string& instance, const std::string& bs,
                   const std::string& sc)
    {
        // Creating the application id stores the instance, backup set and subclient by name; two
        // calls with the same client, agent type and instance name share one instance id.
        ApplicationId id(kKorvel, client, appType, instance, bs, sc);
        EXPECT_EQ(id.createApplicationId(nullptr), 0) << id.getErrorString();
        // A copy of the ids is returned; since the check above is EXPECT and not ASSERT, a failed
        // creation still returns whatever the info holds and the test goes on.
        return *id.getAppIdInfo();
    }

    TempHome home{"kinds-served"};
};

// The out value starts false, so a failed read shows as "not deleted" while the EXPECT inside
// records the failing status.
bool instanceDeleted(unsigned long id)
{
    Instance i(id);
    bool out = false;
    EXPECT_EQ(i.isDeleted(out, nullptr), 0);
    return out;
}
bool backupSetDeleted(unsigned long id)
{
    BackupSet b(id);
    bool out = false;
    EXPECT_EQ(b.isDeleted(out, nullptr), 0);
    return out;
}
bool subclientDeleted(unsigned long id)
{
    Subclient s(id);
    bool out = false;
    EXPECT_EQ(s.isDeleted(out, nullptr), 0);
    return out;
}

// Checks how far each deleteAll reaches and that undeleteAll restores the same records.
TEST_F(KindsServedTest, DeleteAllMarksEverythingBelowAndUndeleteRestores)
{
    // a and b share instance "inst" but have different backup sets; other sits under agent type
    // 33, so it is outside every tree deleted below.
    const AppIdInfo a = node(kClient, kAppType, "inst", "bs1", "sc1");
    const AppIdInfo b = node(kClient, kAppType, "inst", "bs2", "sc2");
    const AppIdInfo other = node(kClient, 33, "inst33", "bs33", "sc33");
    YKApplicationType at(kClient, kAppType);
    // The agent type's own record is created here; the absent case at the end shows deleteAll on
    // an unstored agent type fails.
    ASSERT_EQ(at.create(nullptr), 0) << at.getErrorString();

    // A backup set takes its subclients along, nothing else.
    BackupSet bs(a.backupSetId);
    ASSERT_EQ(bs.deleteAll(nullptr), 0) << bs.getErrorString();
    EXPECT_TRUE(backupSetDeleted(a.backupSetId));
    EXPECT_TRUE(subclientDeleted(a.subclientId));
    // b's subclient is under a different backup set, so it must be untouched.
    EXPECT_FALSE(subclientDeleted(b.subclientId));
    EXPECT_FALSE(instanceDeleted(a.instanceId));
    ASSERT_EQ(bs.undeleteAll(nullptr), 0);
    EXPECT_FALSE(backupSetDeleted(a.backupSetId));
    EXPECT_FALSE(subclientDeleted(a.subclientId));

    // An instance takes both backup sets and subclients.
    Instance inst(a.instanceId);
    ASSERT_EQ(inst.deleteAll(nullptr), 0) << inst.getErrorString();
    EXPECT_TRUE(instanceDeleted(a.instanceId));
    // b's backup set is reached because b shares a's instance.
    EXPECT_TRUE(backupSetDeleted(b.backupSetId));
    EXPECT_TRUE(subclientDeleted(b.subclientId));
    ASSERT_EQ(inst.undeleteAll(nullptr), 0);
    EXPECT_FALSE(instanceDeleted(a.instanceId));
    EXPECT_FALSE(subclientDeleted(b.subclientId));

    // An agent type marks its own record and its tree; another agent type's
    // tree stays as it was.
    ASSERT_EQ(at.deleteAll(nullptr, 1), 0) << at.getErrorString();
    // A fresh object reads the flag from the store, not from state left in at.
    YKApplicationType reader(kClient, kAppType);
    bool deleted = false;
    EXPECT_EQ(reader.isDeleted(deleted, nullptr), 0);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(instanceDeleted(a.instanceId));
    EXPECT_TRUE(subclientDeleted(a.subclientId));
    EXPECT_TRUE(subclientDeleted(b.subclientId));
    EXPECT_FALSE(backupSetDeleted(other.backupSetId));
    EXPECT_FALSE(subclientDeleted(other.subclientId));
    ASSERT_EQ(at.undeleteAll(nullptr), 0);
    EXPECT_FALSE(subclientDeleted(a.subclientId));

    // What is not stored is reported so.
    EXPECT_EQ(BackupSet(a.backupSetId + 1000).deleteAll(nullptr), YK_BACKUPSET_NOT_FOUND);
    EXPECT_EQ(Instance(a.instanceId + 1000).undeleteAll(nullptr), YK_INSTANCE_NOT_FOUND);
    YKApplicationType absent(kClient, 99);
    // Agent type 99 was never created, so deletion reports not found and leaves an error text.
    EXPECT_EQ(absent.deleteAll(nullptr, 0), YK_APPTYPE_NOT_FOUND);
    EXPECT_FALSE(absent.getErrorString().empty());
}

TEST_F(KindsServedTest, SearchStringsAreKeptPerKindAndReplaced)
{
    YKApplicationType at(kClient, kAppType);
    ASSERT_EQ(at.create(nullptr), 0) << at.getErrorString();
    // The empty string and the "+" are kept as written, and order is kept, as the equality below
    // requires.
    std::list<std::string> sent{"*.doc", "report +1", ""};
    ASSERT_EQ(at.SetSearchString(0, sent, nullptr), 0) << at.getErrorString();
    std::list<std::string> three{"x"};
    // Kind 3 is stored apart from kind 0.
    ASSERT_EQ(at.SetSearchString(3, three, nullptr), 0);

    // Read starts non-empty to show that a get replaces the list rather than appending to it.
    std::list<std::string> read{"left over"};
    EXPECT_EQ(at.GetSearchString(0, read, nullptr), 0) << at.getErrorString();
    EXPECT_EQ(read, sent);
    EXPECT_EQ(at.GetSearchString(3, read, nullptr), 0);
    EXPECT_EQ(read, three);
    // A kind never written answers success with an empty list.
    EXPECT_EQ(at.GetSearchString(4, read, nullptr), 0);
    EXPECT_TRUE(read.empty());

    std::list<std::string> replaced{"*.xls"};
    // A second set for kind 0 replaces the earlier list entirely.
    ASSERT_EQ(at.SetSearchString(0, replaced, nullptr), 0);
    EXPECT_EQ(at.GetSearchString(0, read, nullptr), 0);
    EXPECT_EQ(read, replaced);

    YKApplicationType absent(kClient, 99);
    EXPECT_EQ(absent.SetSearchString(0, replaced, nullptr), YK_APPTYPE_NOT_FOUND);
    // For an absent agent type the set reports the type missing, but the get only reports no data.
    EXPECT_EQ(absent.GetSearchString(0, read, nullptr), YK_DB_NODATA);
}

TEST_F(KindsServedTest, ProxyAgentIsTheClientStoredAgentTypesNameAsProxy)
{
    // Two agent types on clients 9 and 10 both name kClient as their proxy; kClient itself gets no
    // stored agent type here.
    ApplicationTypeSRM first(9, kAppType), second(10, kAppType);
    ASSERT_EQ(first.create(nullptr), 0) << first.getErrorString();
    ASSERT_EQ(second.create(nullptr), 0) << second.getErrorString();
    ASSERT_EQ(first.setProxyClientId(kClient, nullptr), 0) << first.getErrorString();
    ASSERT_EQ(second.setProxyClientId(kClient, nullptr), 0);

    ApplicationTypeSRM proxy(kClient, kAppType);
    bool isProxy = false;
    unsigned long answer = 0;
    EXPECT_EQ(proxy.isSRMproxyAgent(isProxy, &answer, nullptr), 0) << proxy.getErrorString();
    EXPECT_TRUE(isProxy);
    // The count is expected to equal the number of agent types naming kClient as proxy: first and
    // second, so 2.
    EXPECT_EQ(answer, 2UL);

    ApplicationTypeSRM notProxy(9, kAppType);
    // A null count pointer is accepted; only the flag is filled.
    EXPECT_EQ(notProxy.isSRMproxyAgent(isProxy, nullptr, nullptr), 0);
    EXPECT_FALSE(isProxy);
}

TEST_F(KindsServedTest, SubclientPolicyAssociationReachesTheSubclients)
{
    const AppIdInfo a = node(kClient, kAppType, "inst", "bs1", "sc1");
    SubclientPolicy policy("Daily", 33);
    ASSERT_EQ(policy.create(nullptr), 0) << policy.getErrorString();
    // The policy's id is its backup set id, narrowed to int because setSubclientPolicyId takes an
    // int.
    const int policyId = static_cast<int>(policy.getBackupSetId());

    BackupSet bs(a.backupSetId);
    // Setting the policy on the backup set is expected to reach its subclient already stored, as
    // read back through the Subclient below.
    ASSERT_EQ(bs.setSubclientPolicyId(policyId, nullptr), 0) << bs.getErrorString();
    int stored = 0;
    EXPECT_EQ(BackupSet(a.backupSetId).getSubclientPolicyId(stored, nullptr), 0);
    EXPECT_EQ(stored, policyId);
    unsigned long ofSubclient = 0;
    EXPECT_EQ(Subclient(a.subclientId).getSubclientPolicyId(ofSubclient, nullptr), 0);
    EXPECT_EQ(ofSubclient, static_cast<unsigned long>(policyId));

    // A subclient added later takes the association when the backup set or
    // the policy is brought up to date.
    const AppIdInfo later = node(kClient, kAppType, "inst", "bs1", "sc-later");
    // The subclient made after the association has none until the backup set is brought up to
    // date.
    ASSERT_EQ(BackupSet(a.backupSetId).UpdateAssocBackupset(nullptr), 0);
    EXPECT_EQ(Subclient(later.subclientId).getSubclientPolicyId(ofSubclient, nullptr), 0);
    EXPECT_EQ(ofSubclient, static_cast<unsigned long>(policyId));
    const AppIdInfo third = node(kClient, kAppType, "inst", "bs1", "sc-third");
    // This time the update starts from the policy's id rather than from the backup set.
    ASSERT_EQ(BackupSet(policy.getBackupSetId()).reassociateSubclientPolicy(nullptr), 0);
    EXPECT_EQ(Subclient(third.subclientId).getSubclientPolicyId(ofSubclient, nullptr), 0);
    EXPECT_EQ(ofSubclient, static_cast<unsigned long>(policyId));

    // Policy 0 takes the association away.
    ASSERT_EQ(BackupSet(a.backupSetId).setSubclientPolicyId(0, nullptr), 0);
    EXPECT_EQ(BackupSet(a.backupSetId).getSubclientPolicyId(stored, nullptr), 0);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(Subclient(a.subclientId).getSubclientPolicyId(ofSubclient, nullptr), 0);
    EXPECT_EQ(ofSubclient, 0UL);

    EXPECT_EQ(BackupSet(a.backupSetId + 1000).UpdateAssocBackupset(nullptr), YK_BACKUPSET_NOT_FOUND);
}

TEST_F(KindsServedTest, CloneSubclientPolicyCopiesRecordAndProperties)
{
    SubclientPolicy policy("Daily", 33);
    ASSERT_EQ(policy.create(nullptr), 0) << policy.getErrorString();
    std::string name = "Daily copy";
    unsigned long id = 0;
    BackupSet source(policy.getBackupSetId());
    // The copy gets a new id, distinct from the source policy's.
    ASSERT_EQ(source.CloneSubclientPolicy(name, id, nullptr), 0) << source.getErrorString();
    EXPECT_NE(id, 0UL);
    EXPECT_NE(id, policy.getBackupSetId());

    SubclientPolicy copy(id);
    std::string copyName;
    EXPECT_EQ(copy.getSubclientPolicyName(copyName, nullptr), 0) << copy.getErrorString();
    EXPECT_EQ(copyName, "Daily copy");
    int agentType = 0;
    // The copy keeps the source's agent type, 33.
    EXPECT_EQ(copy.getSubclientPolicyPlxType(agentType, nullptr), 0);
    EXPECT_EQ(agentType, 33);

    // A name already held is refused.
    unsigned long again = 0;
    // Reusing the copy's name fails and leaves the out id at 0.
    EXPECT_EQ(source.CloneSubclientPolicy(name, again, nullptr), YK_BS_ALREADY_EXISTS);
    EXPECT_EQ(again, 0UL);
}

TEST_F(KindsServedTest, MailboxStoresAreTheSubclientsAssociations)
{
    // Both subclients sit in the same backup set, whose store list gathers their associations.
    const AppIdInfo a = node(kClient, kAppType, "exch", "mailbox", "sc-a");
    const AppIdInfo b = node(kClient, kAppType, "exch", "mailbox", "sc-b");
    MsExchangeSubclient first(a.subclientId, false), second(b.subclientId, false);
    ASSERT_EQ(first.setStoreAssociations({"Store One", "Store+2"}, nullptr), 0) << first.getErrorString();
    // "store one" differs from the first subclient's "Store One" only in case.
    ASSERT_EQ(second.setStoreAssociations({"store one", "Archive"}, nullptr), 0);
    ASSERT_EQ(second.SetWilcardExpAssociation({"Store*", "A?chive"}, nullptr), 0);

    ExchangeMBoxBackupSet bs(a.backupSetId);
    std::list<std::string> stores{"kept"};
    EXPECT_EQ(bs.getStoreList(stores, nullptr), 0) << bs.getErrorString();
    // "kept" stays in front since results are appended; "store one" is dropped as a case-blind
    // duplicate of "Store One", and the other stores follow in the order written.
    EXPECT_EQ(stores, (std::list<std::string>{"kept", "Store One", "Store+2", "Archive"}));
    std::list<std::string> wildcards;
    EXPECT_EQ(bs.getWildcardExpressionList(wildcards, nullptr), 0);
    EXPECT_EQ(wildcards, (std::list<std::string>{"Store*", "A?chive"}));

    unsigned long subclient = 0;
    // Matching is case-blind: "ARCHIVE" finds b's "Archive".
    EXPECT_EQ(bs.getDefaultSubclientForStore("ARCHIVE", subclient, nullptr), 0);
    EXPECT_EQ(subclient, b.subclientId);
    EXPECT_EQ(bs.getDefaultSubclientForStore("store one", subclient, nullptr), 0);
    // Both subclients hold this store in some case; the one written first, a, is expected.
    EXPECT_EQ(subclient, a.subclientId);
    EXPECT_EQ(bs.getDefaultSubclientForStore("nowhere", subclient, nullptr), YK_DB_NODATA);
}

TEST_F(KindsServedTest, ReplicationPairsAndSetsAnswerFromPairFields)
{
    const unsigned long destination = 12;
    // Agent type 84, with both pairs in one set, so the set's destination host applies to both.
    const AppIdInfo a = node(kClient, 84, "fr", "set", "pair-a");
    const AppIdInfo b = node(kClient, 84, "fr", "set", "pair-b");
    FileReplicationBackupSet set(a.backupSetId);
    ASSERT_EQ(set.setDestinationHostId(static_cast<int>(destination), nullptr), 0) << set.getErrorString();

    FileReplicationSubClient pairA(a.subclientId), pairB(b.subclientId);
    ASSERT_EQ(pairA.setsrcPath("C:\\data", nullptr), 0) << pairA.getErrorString();
    ASSERT_EQ(pairA.setdestPath("D:\\copy", nullptr), 0);
    ASSERT_EQ(pairB.setsrcPath("C:\\other", nullptr), 0);
    ASSERT_EQ(pairB.setdestPath("D:\\other", nullptr), 0);
    // Transfer times of the two pairs; the set's last time is expected to be the larger,
    // 1700000500 from pairB.
    ASSERT_EQ(pairA.setLastXferUTC(1700000000, nullptr), 0);
    ASSERT_EQ(pairB.setLastXferUTC(1700000500, nullptr), 0);
    // Mixed-case volume GUID, later looked up in lower case.
    std::string volume = "{9A5C-VOL}";
    ASSERT_EQ(pairB.setDestinationGUID(volume, nullptr), 0);

    bool conflict = false;
    DataPairConflict first, second;
    // The new pair's source equals pairA's and its destination equals pairB's, so first describes
    // pairA and second pairB.
    EXPECT_EQ(set.doesNewPairConflict(conflict, "C:\\data", "D:\\other", first, second, nullptr), 0);
    EXPECT_TRUE(conflict);
    EXPECT_EQ(first.pairId, a.subclientId);
    EXPECT_EQ(first.sourceClientId, kClient);
    EXPECT_EQ(first.sourcePath, "C:\\data");
    // The destination client of a pair comes from the set's destination host, 12.
    EXPECT_EQ(first.destinationClientId, destination);
    EXPECT_EQ(second.pairId, b.subclientId);
    EXPECT_EQ(second.destinationPath, "D:\\other");
    EXPECT_EQ(set.doesNewPairConflict(conflict, "C:\\new", "D:\\new", first, second, nullptr), 0);
    EXPECT_FALSE(conflict);

    int last = 0;
    EXPECT_EQ(set.getLastSetXferUTC(last, nullptr), 0);
    EXPECT_EQ(last, 1700000500);

    ClientProperties source(kClient);
    std::list<unsigned long> pairs, none;
    std::string errText, lower = "{9a5c-vol}";
    // Lower-case lookup still finds pairB, so the GUID match ignores case.
    EXPECT_EQ(source.getFLRpairListForDestinationVolumeGUID(lower, pairs, errText, nullptr), 0) << errText;
    EXPECT_EQ(pairs, std::list<unsigned long>{b.subclientId});

    ClientProperties target(destination);
    std::list<unsigned long> sets, sources, instances;
    // The destination client lists the set, the set's source client and its instance, one entry
    // each since both pairs share a set.
    EXPECT_EQ(target.GetFRsetsWithDestClientId(sets, sources, instances, errText, nullptr), 0) << errText;
    EXPECT_EQ(sets, std::list<unsigned long>{a.backupSetId});
    EXPECT_EQ(sources, std::list<unsigned long>{kClient});
    EXPECT_EQ(instances, std::list<unsigned long>{a.instanceId});
    // kClient is no set's destination; one list passed three times still ends empty.
    EXPECT_EQ(source.GetFRsetsWithDestClientId(none, none, none, errText, nullptr), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(KindsServedTest, ClientAndBackupSetOfStoredNodes)
{
    const AppIdInfo a = node(kClient, kAppType, "asm1", "bs", "sc");
    const AppIdInfo b = node(kClient, kAppType, "asm2", "bs", "sc");
    // Agent type 33 is excluded; the list holds only the two kAppType instances, in the order they
    // were created.
    node(kClient, 33, "elsewhere", "bs", "sc");

    ClientProperties cp(kClient);
    std::list<unsigned long> instances;
    std::string errText;
    EXPECT_EQ(cp.GetASMInstanceList(kAppType, instances, errText, nullptr), 0) << errText;
    EXPECT_EQ(instances, (std::list<unsigned long>{a.instanceId, b.instanceId}));

    unsigned long client = 0;
    BackupSet bs(a.backupSetId);
    EXPECT_EQ(bs.getClientIdForBackupSet(client, nullptr), 0) << bs.getErrorString();
    EXPECT_EQ(client, kClient);
    EXPECT_EQ(BackupSet(a.backupSetId + 1000).getClientIdForBackupSet(client, nullptr), YK_BACKUPSET_NOT_FOUND);
    // A backup set not stored resets the out client to 0.
    EXPECT_EQ(client, 0UL);

    unsigned long host = 0;
    Subclient sc(b.subclientId);
    EXPECT_EQ(sc.getBackupHost(host, nullptr), 0) << sc.getErrorString();
    // With no backup host set, the subclient's own client is expected.
    EXPECT_EQ(host, kClient);
    EXPECT_EQ(Subclient(b.subclientId + 1000).getBackupHost(host, nullptr), YK_SUBCLIENT_NOT_FOUND);
}

TEST_F(KindsServedTest, LogMonitorReadsPropertiesOfStoredEntities)
{
    const AppIdInfo a = node(kClient, kAppType, "lm", "bs", "policy");
    Subclient sc(a.subclientId);
    // The Content value holds a \x12 character between two paths.
    ASSERT_EQ(sc.setProperty(ApplNativeProperty("Content", APPMGR_PROP_STRING, std::string("/var/log\x12*.log"), 0),
                             nullptr),
              0)
        << sc.getErrorString();

    LogMonitor lm;
    std::vector<std::string> contents{"first"};
    std::string error;
    EXPECT_EQ(lm.getContents(a.subclientId, SCInterfaceType, contents, error, nullptr), 0) << error;
    // getContents splits the value at the \x12 and appends the parts after "first".
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "/var/log", "*.log"}));
    std::string value;
    // The property name lookup ignores case, and the raw unsplit value comes back.
    EXPECT_EQ(lm.getProperties(a.subclientId, SCInterfaceType, "content", value, error, nullptr), 0);
    EXPECT_EQ(value, "/var/log\x12*.log");
    EXPECT_EQ(lm.getProperties(a.subclientId, SCInterfaceType, "Absent", value, error, nullptr), YK_PROP_NOT_FOUND);
    // A missing property also fills the error text.
    EXPECT_FALSE(error.empty());
    // An absent "Content" appends nothing.
    EXPECT_EQ(lm.getContents(a.subclientId + 1000, SCInterfaceType, contents, error, nullptr), 0);
    // No Content for an unstored subclient appends nothing and still succeeds.
    EXPECT_EQ(contents.size(), 3U);
}

// Every operation served here, called on the raw interfaces with
// value-initialised arguments and null pointers: none crashes or answers
// YK_NOT_IMPLEMENTED.
TEST_F(KindsServedTest, ServedSlotsTakeEmptyArguments)
{
    // All arguments are default values: ids 0, empty strings and lists, null pointers.
    std::string err, text, name;
    std::list<std::string> texts;
    std::list<unsigned long> ids1, ids2, ids3;
    unsigned long number = 0;
    int time = 0;
    bool flag = false;
    DataPairConflict c1, c2;
    std::vector<int> statuses;

    // The raw interface table of each kind, bypassing the wrapper classes.
    auto at = iface<AppTypeInterface>();
    ASSERT_NE(at, nullptr);
    statuses.push_back(at->deleteAllAppType(0, 0, err, nullptr, 0));
    statuses.push_back(at->undeleteAllAppType(0, 0, err, nullptr));
    statuses.push_back(at->setSearchString(0, 0, 0, texts, err, nullptr));
    statuses.push_back(at->getSearchString(0, 0, 0, texts, err, nullptr));
    statuses.push_back(at->isSRMproxyAgent(0, nullptr, err, nullptr));

    auto bs = iface<BSInterface>();
    ASSERT_NE(bs, nullptr);
    statuses.push_back(bs->setSubclientPolicyId(0, 0, err, nullptr));
    statuses.push_back(bs->reassociateSubclientPolicy(0, err, nullptr));
    statuses.push_back(bs->UpdateAssocBackupset(0, err, nullptr));
    statuses.push_back(bs->CloneSubclientPolicy(0, name, number, err, nullptr));
    statuses.push_back(bs->deleteAllBackupSet(0, err, nullptr));
    statuses.push_back(bs->undeleteAllBackupSet(0, err, nullptr));
    statuses.push_back(bs->getDefaultSubclientForStore(number, 0, std::string(), err, nullptr));
    statuses.push_back(bs->getStoreList(0, texts, err, nullptr));
    statuses.push_back(bs->getWildcardExpressionList(0, texts, err, nullptr));
    statuses.push_back(bs->isNewPairConflicting(0, flag, std::string(), std::string(), c1, c2, nullptr));
    statuses.push_back(bs->getLastTransferTime(0, time, nullptr));
    statuses.push_back(bs->getClientIdForBackupSet(0, number, err, nullptr));

    auto client = iface<ClientInterface>();
    ASSERT_NE(client, nullptr);
    statuses.push_back(client->getFLRpairListForDestinationVolumeGUID(text, ids1, err, 0, nullptr));
    statuses.push_back(client->GetFRsetsWithDestClientId(0, ids1, ids2, ids3, err, nullptr));
    statuses.push_back(client->getASMInstanceList(0, 0, ids1, err, nullptr));

    auto inst = iface<InstInterface>();
    ASSERT_NE(inst, nullptr);
    statuses.push_back(inst->deleteAllOfInstance(0, err, nullptr));
    statuses.push_back(inst->undeleteAllOfInstance(0, err, nullptr));

    auto lm = iface<LogMonitorInterface>();
    ASSERT_NE(lm, nullptr);
    statuses.push_back(lm->getProperties(0, 0, std::string(), text, err, nullptr));

    auto sc = iface<SCInterface>();
    ASSERT_NE(sc, nullptr);
    statuses.push_back(sc->readBackupHost(0, number, err, nullptr));

    // The index in the message names the failing call in push order.
    for (size_t i = 0; i < statuses.size(); ++i) EXPECT_NE(statuses[i], YK_NOT_IMPLEMENTED) << "call " << i;
    // Zero ids must not fill any output list.
    EXPECT_TRUE(ids1.empty());
    EXPECT_TRUE(texts.empty());
}

}  // namespace
