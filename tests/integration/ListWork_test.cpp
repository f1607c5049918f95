// The work of the reference back end's lists and lookups about one client,
// one level or one subclient, as SQLite counts it (StatementWork.h): the
// siblings of a subclient, the default subclient of a backup set and of a
// client, the subclients associated with a subclient policy, the indexing
// subclient, the backup sets with their flags, the application ids of a
// client's level and the move of an instance between clients. Each is
// asked in a small store and again once the store around what it reads has
// grown: its answer stays the same, it scans nothing, and its work stays
// within what it took in the small store. On an instance and a backup set
// that many clients share, the calls about one client cost what they cost
// with a few sharers; those whose answer takes in every subclient below the
// shared backup set grow with those subclients and no faster.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;
using tb::iface;
using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

constexpr unsigned long kDefault = 0x8;  // flags-word bit of a default backup set or subclient
constexpr unsigned long kDeleted = 0x4;  // flags-word bit of a deleted subclient
constexpr unsigned long kPolicy = 77;

// One call: its answer as one text (its status first), read while its work
// is measured. In the larger store its work may be `growth` times what it
// was in the small one (with the slack of checkWork); its answer is the
// same unless it takes in what grew (sameAnswer false); its status is
// `status`.
struct Call {
    const char* what;
    std::function<std::string()> run;
    double growth = 1;
    bool sameAnswer = true;
    int status = 0;
};

std::string joined(const IdList& ids)
{
    std::string out;
    for (unsigned long id : ids) out += std::to_string(id) + " ";
    return out;
}

std::string joined(const NameList& names)
{
    std::string out;
    for (const std::string& name : names) out += name + "|";
    return out;
}

class ListWorkTest : public StatementWorkTest {
protected:
    // A node of the client with a subclient of its own on a stored instance,
    // and on a stored backup set (an id) or one of that name below the
    // instance: levels which other clients' nodes may stand on too.
    template <class BackupSet>
    static AppIdInfo nodeOn(unsigned long client, unsigned long instance, BackupSet backupSet,
                            const std::string& subclient)
    {
        ApplicationId node(kKorvel, client, kAppType, instance, backupSet, subclient);
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        return *node.getAppIdInfo();
    }

    static void setFlags(int kind, unsigned long id, const std::string& name, unsigned long flags)
    {
        std::string err, n = name;
        if (kind == SCInterfaceType)
            ASSERT_EQ(iface<SCInterface>()->updateSubclient(id, n, flags, 1, 0, 0, err, nullptr), 0) << err;
        else
            ASSERT_EQ(iface<BSInterface>()->updateBackupSet(id, n, flags, 1, 0, 0, 0, "", err, nullptr), 0) << err;
    }

    static void associate(unsigned long subclient, unsigned long policy)
    {
        Subclient sc(subclient);
        ASSERT_EQ(sc.setSubclientPolicyId(policy, nullptr), 0) << sc.getErrorString();
    }

    static void markIndexing(unsigned long subclient)
    {
        SubclientConf conf(subclient);
        ASSERT_EQ(conf.setIndexSubClient(true, nullptr), 0) << conf.getErrorString();
    }

    static std::unique_ptr<AdaptersInterface> adapters() { return iface<AdaptersInterface>(); }

    static std::string siblings(unsigned long subclient, bool withDeleted)
    {
        IdList ids;
        NameList names;
        unsigned long n[5] = {};
        std::string err;
        const int status = adapters()->getSiblingSubclientList(subclient, ids, names, n[0], n[1], n[2], n[3], n[4],
                                                               err, nullptr, withDeleted);
        std::string out = std::to_string(status) + ": " + joined(ids) + joined(names);
        for (unsigned long v : n) out += " " + std::to_string(v);
        return out;
    }

    static std::string associated(unsigned long policy, unsigned long client)
    {
        IdList ids;
        std::string err;
        const int status = adapters()->getAssociatedSubclient(ids, err, policy, client, nullptr);
        return std::to_string(status) + ": " + joined(ids);
    }

    static std::string indexing(unsigned long client, unsigned long instance)
    {
        unsigned long found = 0;
        std::string err;
        const int status = adapters()->getIndexingSubclient(client, kAppType, instance, found, err, nullptr);
        return std::to_string(status) + ": " + std::to_string(found);
    }

    static std::string defaultOfAgent(unsigned long client, unsigned long instance)
    {
        unsigned long found = 0;
        std::string err;
        const int status = adapters()->getDefaultSubclientByIds(client, kAppType, instance, found, err, nullptr);
        return std::to_string(status) + ": " + std::to_string(found);
    }

    static std::string defaultOfBackupSet(unsigned long backupSet)
    {
        unsigned long found = 0;
        std::string err;
        const int status = adapters()->getDefaultSubclient(kAppType, backupSet, found, err, nullptr);
        return std::to_string(status) + ": " + std::to_string(found);
    }

    static std::string defaultBackupSetOf(const std::string& client)
    {
        std::string name = client, instanceName, err;
        unsigned long c = 0, i = 0, b = 0, sc = 0;
        const int status =
            adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instanceName, b, sc, err, nullptr);
        return std::to_string(status) + ": " + std::to_string(c) + " " + std::to_string(i) + " " + instanceName +
               " " + std::to_string(b) + " " + std::to_string(sc);
    }

    static std::string backupSetsWithFlags(unsigned long client, unsigned long instance)
    {
        IdList ids;
        NameList names;
        std::list<int> values;
        std::string err;
        const int status =
            adapters()->getBackupSetListWithFlags(ids, names, values, err, client, kAppType, instance, nullptr, 0);
        std::string out = std::to_string(status) + ": " + joined(ids) + joined(names);
        for (int v : values) out += " " + std::to_string(v);
        return out;
    }

    static std::string applications(unsigned long client, unsigned long instance, unsigned long backupSet)
    {
        std::list<std::string> apps;
        std::string err;
        const int status =
            adapters()->getApplications(apps, err, kKorvel, client, kAppType, instance, backupSet, nullptr, false);
        return std::to_string(status) + ": " + joined(apps);
    }

    // Runs each call in both rounds; `grow` (not measured) runs between them.
    // Each answers its status, and its work is checked.
    static void inTwoRounds(const std::vector<Call>& calls, const std::function<void()>& grow)
    {
        std::vector<Work> first(calls.size());
        std::vector<std::string> answers(calls.size());
        for (int round = 0; round < 2; ++round) {
            if (round == 1) grow();
            for (size_t i = 0; i < calls.size(); ++i) {
                const Call& call = calls[i];
                SCOPED_TRACE(std::string(call.what) + (round ? " in the larger store" : ""));
                std::string answer;
                const Work work = measure([&] { answer = call.run(); });
                const std::string status = std::to_string(call.status) + ": ";
                EXPECT_EQ(answer.compare(0, status.size(), status), 0) << answer;
                Work scaled = work;
                if (round == 1) scaled.steps = static_cast<long>(work.steps / call.growth);
                checkWork(scaled, round, first[i]);
                if (round == 0) {
                    answers[i] = answer;
                } else if (call.sameAnswer) {
                    EXPECT_EQ(answer, answers[i]) << "the answer changed as the store grew";
                }
            }
        }
    }

    tb::TempHome home{"appmgr-listwork"};
};

// The measured client holds one instance with two backup sets, a default
// one of a default subclient, two subclients associated with a policy (one
// of them its indexing subclient) and a deleted one. The larger store adds
// clients whose instances, backup sets and subclients carry the same names,
// flags and marks (a default subclient in each backup set, an indexing
// subclient each, another policy), and a backup set of 300 subclients.
TEST_F(ListWorkTest, CallsAboutOneClientLevelOrSubclientDoNotGrowWithTheStore)
{
    std::string err;
    const unsigned long client = newClient("measured");
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    const AppIdInfo def = createNode(client, "inst-a", "bs-0", "default");
    const AppIdInfo one = createNode(client, "inst-a", "bs-0", "sc-1");
    const AppIdInfo two = createNode(client, "inst-a", "bs-0", "sc-2");
    const AppIdInfo gone = createNode(client, "inst-a", "bs-0", "sc-3");
    createNode(client, "inst-a", "bs-1", "sc-4");
    setFlags(BSInterfaceType, def.backupSetId, "bs-0", kDefault);
    setFlags(SCInterfaceType, def.subclientId, "default", kDefault);
    setFlags(SCInterfaceType, gone.subclientId, "sc-3", kDeleted);
    associate(one.subclientId, kPolicy);
    associate(two.subclientId, kPolicy);
    markIndexing(two.subclientId);

    auto grow = [] {
        for (int c = 0; c < 4; ++c) {
            const unsigned long other = newClient("other-" + std::to_string(c));
            for (int b = 0; b < 4; ++b) {
                const std::string bs = "bs-" + std::to_string(b);
                const AppIdInfo d = createNode(other, "inst-a", bs, "default");
                setFlags(BSInterfaceType, d.backupSetId, bs, kDefault);
                setFlags(SCInterfaceType, d.subclientId, "default", kDefault);
                for (int k = 1; k < 10; ++k) {
                    const AppIdInfo n = createNode(other, "inst-a", bs, "sc-" + std::to_string(k));
                    associate(n.subclientId, kPolicy + 1);
                    if (k == 2) markIndexing(n.subclientId);
                }
            }
        }
        const unsigned long big = newClient("big");
        for (int k = 0; k < 300; ++k) createNode(big, "inst-a", "bs-0", "sc-" + std::to_string(k));
    };

    const std::vector<Call> calls = {
        {"getSiblingSubclientList", [&] { return siblings(one.subclientId, false); }},
        {"getSiblingSubclientList with the deleted", [&] { return siblings(one.subclientId, true); }},
        {"getDefaultSubclient",
         [&] {
             unsigned long found = 0;
             const int status = adapters()->getDefaultSubclient(kAppType, def.backupSetId, found, err, nullptr);
             return std::to_string(status) + ": " + std::to_string(found);
         }},
        {"getDefaultBackupsetInstanceId",
         [&] {
             std::string name = "measured", instanceName;
             unsigned long c = 0, i = 0, b = 0, s = 0;
             const int status =
                 adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instanceName, b, s, err, nullptr);
             return std::to_string(status) + ": " + std::to_string(c) + " " + std::to_string(i) + " " +
                    instanceName + " " + std::to_string(b) + " " + std::to_string(s);
         }},
        {"getAssociatedSubclient of the client", [&] { return associated(kPolicy, client); }},
        {"getAssociatedSubclient of any client", [&] { return associated(kPolicy, 0); }},
        {"getIndexingSubclient of the client", [&] { return indexing(client, 0); }},
        {"getIndexingSubclient of the client's instance", [&] { return indexing(client, def.instanceId); }},
    };
    inTwoRounds(calls, grow);
}

// Clients on an instance and a backup set that other clients' nodes stand
// on too (two each, with subclients of their own): three sharers in the
// small store, 300 more in the larger. The client "q" holds three nodes on
// both shared levels, the client "r" three on the shared instance under a
// backup set of its own. Their applications and backup sets on the shared
// levels, r's default, indexing and associated subclients and q's (found
// from the few subclients holding the value rather than from q's places,
// which hold every subclient linked below a backup set q stands on) cost
// the same in both stores. A subclient's siblings on the shared backup set
// take in the subclients below it and grow no faster than those do.
TEST_F(ListWorkTest, CallsAboutOneClientOnSharedLevelsDoNotGrowWithTheSharers)
{
    const unsigned long q = newClient("q"), r = newClient("r");
    const AppIdInfo shared = createNode(q, "inst-s", "bs-s", "q-0");
    const unsigned long instance = shared.instanceId, backupSet = shared.backupSetId;
    const AppIdInfo second = nodeOn(q, instance, backupSet, "q-1");
    nodeOn(q, instance, backupSet, "q-2");
    associate(second.subclientId, kPolicy);
    markIndexing(second.subclientId);
    AppIdInfo own[3];
    for (int k = 0; k < 3; ++k) own[k] = nodeOn(r, instance, std::string("r-bs"), "r-" + std::to_string(k));
    setFlags(BSInterfaceType, backupSet, "bs-s", kDefault);
    setFlags(SCInterfaceType, shared.subclientId, "q-0", kDefault);
    setFlags(BSInterfaceType, own[0].backupSetId, "r-bs", kDefault);
    setFlags(SCInterfaceType, own[0].subclientId, "r-0", kDefault);
    associate(own[1].subclientId, kPolicy);
    markIndexing(own[1].subclientId);

    int sharers = 0;
    auto share = [&](int count) {
        for (int c = 0; c < count; ++c, ++sharers) {
            const unsigned long other = newClient("sharer-" + std::to_string(sharers));
            for (int k = 0; k < 2; ++k) nodeOn(other, instance, backupSet, "s-" + std::to_string(k));
        }
    };
    share(3);
    constexpr long kSmall = 3 + 3 * 2, kLarge = kSmall + 300 * 2;  // subclients below the shared backup set
    const double growth = double(kLarge) / kSmall;

    const std::vector<Call> calls = {
        {"getApplications of q's shared instance", [&] { return applications(q, instance, 0); }},
        {"getApplications of q's shared backup set", [&] { return applications(q, 0, backupSet); }},
        {"getApplications of r's shared instance", [&] { return applications(r, instance, 0); }},
        {"getBackupSetListWithFlags of q's shared instance", [&] { return backupSetsWithFlags(q, instance); }},
        {"getBackupSetListWithFlags of r's shared instance", [&] { return backupSetsWithFlags(r, instance); }},
        {"getDefaultSubclientByIds of r's shared instance", [&] { return defaultOfAgent(r, instance); }},
        {"getIndexingSubclient of r's shared instance", [&] { return indexing(r, instance); }},
        {"getAssociatedSubclient of r", [&] { return associated(kPolicy, r); }},
        {"getSiblingSubclientList on the shared backup set", [&] { return siblings(second.subclientId, false); },
         growth, false},
        {"getAssociatedSubclient of q", [&] { return associated(kPolicy, q); }},
        {"getIndexingSubclient of q's shared instance", [&] { return indexing(q, instance); }},
    };
    inTwoRounds(calls, [&] { share(300); });
}

// The searches for one subclient among those below a backup set that many
// clients share, every sharer holding a default subclient on it and one
// associated with another policy (as one instance and backup set shared by
// thousands of clients): three sharers in the small store, 300 more in the
// larger. The client "q" made the shared levels and holds their first
// default subclient, and a subclient associated with the policy that is its
// indexing subclient. The searches that stop at the first default one, and
// those that start from the few subclients holding the value they seek,
// cost the same in both stores.
TEST_F(ListWorkTest, SearchesAmongTheSubclientsOfASharedBackupSetDoNotGrowWithTheSharers)
{
    std::string err;
    const unsigned long q = newClient("q");
    const AppIdInfo first = createNode(q, "inst-s", "bs-s", "q-0");
    const unsigned long instance = first.instanceId, backupSet = first.backupSetId;
    const AppIdInfo marked = nodeOn(q, instance, backupSet, "q-1");
    associate(marked.subclientId, kPolicy);
    markIndexing(marked.subclientId);
    setFlags(BSInterfaceType, backupSet, "bs-s", kDefault);
    setFlags(SCInterfaceType, first.subclientId, "q-0", kDefault);

    int sharers = 0;
    auto share = [&](int count) {
        for (int c = 0; c < count; ++c, ++sharers) {
            const unsigned long other = newClient("sharer-" + std::to_string(sharers));
            const AppIdInfo d = nodeOn(other, instance, backupSet, "s-default");
            setFlags(SCInterfaceType, d.subclientId, "s-default", kDefault);
            associate(nodeOn(other, instance, backupSet, "s-1").subclientId, kPolicy + 1);
        }
    };
    share(3);

    const std::vector<Call> calls = {
        {"getDefaultSubclient of the shared backup set",
         [&] {
             unsigned long found = 0;
             const int status = adapters()->getDefaultSubclient(kAppType, backupSet, found, err, nullptr);
             return std::to_string(status) + ": " + std::to_string(found);
         }},
        {"getDefaultBackupsetInstanceId of q",
         [&] {
             std::string name = "q", instanceName;
             unsigned long c = 0, i = 0, b = 0, sc = 0;
             const int status =
                 adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instanceName, b, sc, err, nullptr);
             return std::to_string(status) + ": " + std::to_string(c) + " " + std::to_string(i) + " " +
                    instanceName + " " + std::to_string(b) + " " + std::to_string(sc);
         }},
        {"getDefaultSubclientByIds of q's shared instance", [&] { return defaultOfAgent(q, instance); }},
        {"getDefaultSubclientByIds of q", [&] { return defaultOfAgent(q, 0); }},
        {"getAssociatedSubclient of q", [&] { return associated(kPolicy, q); }},
        {"getIndexingSubclient of q", [&] { return indexing(q, 0); }},
        {"getIndexingSubclient of q's shared instance", [&] { return indexing(q, instance); }},
    };
    inTwoRounds(calls, [&] { share(300); });
    for (size_t i : {0, 2, 3}) EXPECT_EQ(calls[i].run(), "0: " + std::to_string(first.subclientId)) << calls[i].what;
    for (size_t i : {4, 5, 6}) EXPECT_EQ(calls[i].run(), "0: " + std::to_string(marked.subclientId) + (i == 4 ? " " : ""));
}

// An instance linked below its client's agent type (as an earlier back end
// stored them) moves to another client and back: the move finds it among
// the client's own instances, not among every instance of that name, which
// in the larger store 300 other clients hold too, each linked below its
// own agent type.
TEST_F(ListWorkTest, MovingAnInstanceDoesNotGrowWithItsNameInOtherClients)
{
    std::string err;
    auto linkedInstance = [&](const std::string& client) {
        const unsigned long id = newClient(client);
        EXPECT_EQ(iface<AppTypeInterface>()->createAppType(id, kAppType, 0, 0, err, nullptr), 0) << err;
        const AppIdInfo made = createNode(id, "db", "bs", "sc");
        tb::linkTo(home.db(), InstInterfaceType, made.instanceId, AppTypeInterfaceType, kAppType, id);
        return id;
    };
    linkedInstance("source");
    const unsigned long target = newClient("target");
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(target, kAppType, 0, 0, err, nullptr), 0) << err;
    auto move = [](const char* from, const char* to) {
        unsigned long appType = kAppType;
        long result = -1;
        std::string text;
        const int status = adapters()->moveInstanceToClient("DB", from, to, appType, result, text, nullptr);
        return std::to_string(status) + ": " + std::to_string(appType) + " " + std::to_string(result) + " " + text;
    };
    const std::vector<Call> calls = {
        {"moveInstanceToClient", [&] { return move("source", "target"); }},
        {"moveInstanceToClient back", [&] { return move("TARGET", "source"); }},
    };
    inTwoRounds(calls, [&] {
        for (int c = 0; c < 300; ++c) linkedInstance("other-" + std::to_string(c));
    });
}

// Two backup sets that many clients share, each the client q's default
// backup set on an instance of its own: below A no subclient is default,
// below B only the last one made (another client's). Three sharers in the
// small store, 300 more in the larger (B's default moves to the last of
// them). The searches for the first default subclient in id order (of a
// backup set, of q's agent or instance, of an instance alone) and for q's
// default backup set read the default subclients only, so they cost the
// same in both stores, as does finding none.
TEST_F(ListWorkTest, SearchesForTheFirstDefaultSubclientDoNotReadTheOthers)
{
    std::string err;
    const unsigned long q = newClient("q");
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(q, kAppType, 0, 0, err, nullptr), 0) << err;
    const AppIdInfo a = createNode(q, "inst-a", "bs-a", "q-a");
    const AppIdInfo b = createNode(q, "inst-b", "bs-b", "q-b");
    setFlags(BSInterfaceType, a.backupSetId, "bs-a", kDefault);
    setFlags(BSInterfaceType, b.backupSetId, "bs-b", kDefault);

    int sharers = 0;
    AppIdInfo last;  // B's default subclient
    auto share = [&](int count) {
        for (int c = 0; c < count; ++c, ++sharers) {
            const unsigned long other = newClient("sharer-" + std::to_string(sharers));
            nodeOn(other, a.instanceId, a.backupSetId, "s-a");
            const AppIdInfo made = nodeOn(other, b.instanceId, b.backupSetId, "s-b");
            if (last.subclientId) setFlags(SCInterfaceType, last.subclientId, "s-b", 0);
            setFlags(SCInterfaceType, made.subclientId, "s-b", kDefault);
            last = made;
        }
    };
    share(3);

    auto lastDefault = [&] { return "0: " + std::to_string(last.subclientId); };
    const std::vector<Call> calls = {
        {"getDefaultSubclient of A", [&] { return defaultOfBackupSet(a.backupSetId); }, 1, true, YK_DB_NODATA},
        {"getDefaultSubclient of B", [&] { return defaultOfBackupSet(b.backupSetId); }, 1, false},
        {"getDefaultBackupsetInstanceId of q", [&] { return defaultBackupSetOf("q"); }},
        {"getDefaultSubclientByIds of q's instance A", [&] { return defaultOfAgent(q, a.instanceId); }, 1, true,
         YK_DB_NODATA},
        {"getDefaultSubclientByIds of q's instance B", [&] { return defaultOfAgent(q, b.instanceId); }, 1, false},
        {"getDefaultSubclientByIds of q", [&] { return defaultOfAgent(q, 0); }, 1, false},
        {"getDefaultSubclientByIds of instance A", [&] { return defaultOfAgent(0, a.instanceId); }, 1, true,
         YK_DB_NODATA},
        {"getDefaultSubclientByIds of instance B", [&] { return defaultOfAgent(0, b.instanceId); }, 1, false},
    };
    inTwoRounds(calls, [&] { share(300); });
    for (size_t i : {1, 4, 5, 7}) EXPECT_EQ(calls[i].run(), lastDefault()) << calls[i].what;
    EXPECT_EQ(calls[2].run(), "0: " + std::to_string(q) + " " + std::to_string(a.instanceId) + " inst-a " +
                                  std::to_string(a.backupSetId) + " 0");
}

// The default searches follow the flags and the levels: a subclient below
// the backup set flagged default (with other bits too), a lower one
// flagged, then unflagged, the backup set's flag cleared and set again, a
// node standing on a subclient that is not linked below the backup set and
// whose record, stored later, is flagged, and the node of a default
// subclient removed with its subclient.
TEST_F(ListWorkTest, TheDefaultSearchesFollowTheFlagsAndTheLevels)
{
    const unsigned long q = newClient("q");
    const AppIdInfo one = createNode(q, "inst", "bs", "one");
    const AppIdInfo two = createNode(q, "inst", "bs", "two");
    setFlags(BSInterfaceType, one.backupSetId, "bs", kDefault);
    const std::string none = std::to_string(YK_DB_NODATA) + ": 0";
    auto both = [&] { return defaultOfBackupSet(one.backupSetId) + " | " + defaultOfAgent(q, one.instanceId); };
    auto found = [&](unsigned long id) { return "0: " + std::to_string(id) + " | 0: " + std::to_string(id); };
    EXPECT_EQ(both(), none + " | " + none);
    setFlags(SCInterfaceType, two.subclientId, "two", kDefault | kDeleted);
    EXPECT_EQ(both(), found(two.subclientId));
    setFlags(SCInterfaceType, one.subclientId, "one", kDefault);
    EXPECT_EQ(both(), found(one.subclientId));
    setFlags(SCInterfaceType, one.subclientId, "one", 0x1000);
    EXPECT_EQ(both(), found(two.subclientId));
    setFlags(BSInterfaceType, one.backupSetId, "bs", 0);
    EXPECT_EQ(both(), "0: " + std::to_string(two.subclientId) + " | " + none);
    setFlags(BSInterfaceType, one.backupSetId, "bs", kDefault);
    EXPECT_EQ(both(), found(two.subclientId));

    constexpr unsigned long kLate = 9000;  // a subclient id nothing was stored under
    ApplicationId byIds(kKorvel, q, kAppType, one.instanceId, one.backupSetId, kLate);
    ASSERT_EQ(byIds.createApplicationId(nullptr), 0) << byIds.getErrorString();
    tb::seedRecord(SCInterfaceType, kLate);
    EXPECT_EQ(both(), found(two.subclientId));
    setFlags(SCInterfaceType, kLate, "late", kDefault);
    EXPECT_EQ(both(), found(two.subclientId));
    ApplicationId gone(kKorvel, two.appId);
    ASSERT_EQ(gone.removeApplicationId(nullptr), 0) << gone.getErrorString();
    EXPECT_EQ(both(), found(kLate));
    EXPECT_EQ(defaultOfAgent(0, one.instanceId), "0: " + std::to_string(kLate));
    EXPECT_EQ(defaultBackupSetOf("q"), "0: " + std::to_string(q) + " " + std::to_string(one.instanceId) + " inst " +
                                           std::to_string(one.backupSetId) + " " + std::to_string(kLate));
}

// The client holds 300 instances of one node each; every tenth subclient of
// every other client is associated with the policy asked for, every tenth
// of the client's with another: 10 such subclients in the small store, 110
// in the larger. The client's subclients associated with the policy (none)
// are found from the client's places or from the subclients holding the
// value, whichever reads less, at the same cost in both stores.
TEST_F(ListWorkTest, TheSubclientsOfAClientHoldingAValueCostTheSameAsItsHoldersGrow)
{
    std::string err;
    const unsigned long client = newClient("many");
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    for (int k = 0; k < 300; ++k) {
        const AppIdInfo n = createNode(client, "inst-" + std::to_string(k), "bs", "sc");
        if (k % 10 == 0) associate(n.subclientId, kPolicy + 1);
    }
    int made = 0;
    unsigned long other = 0;
    auto grow = [&](int nodes) {
        for (int k = 0; k < nodes; ++k, ++made) {
            if (made % 100 == 0) other = newClient("other-" + std::to_string(made / 100));
            const AppIdInfo n = createNode(other, "inst-" + std::to_string(made % 100 / 20),
                                           "bs-" + std::to_string(made % 20), "sc-" + std::to_string(made % 100));
            if (made % 10 == 0) associate(n.subclientId, kPolicy);
        }
    };
    grow(100);
    const std::vector<Call> calls = {
        {"getAssociatedSubclient of the client", [&] { return associated(kPolicy, client); }},
    };
    inTwoRounds(calls, [&] { grow(1000); });
    EXPECT_EQ(associated(kPolicy, client), "0: ");
}

// An instance of five nodes moves from one client to another and back, and
// a move onto a client that holds an instance of that name already is
// refused; the larger store gives both clients 300 instances more. The
// move seeks the instances of that name in each client, not among every
// instance of either.
TEST_F(ListWorkTest, MovingAnInstanceDoesNotGrowWithItsClientsOtherInstances)
{
    const unsigned long from = newClient("from"), to = newClient("to"), holder = newClient("holder");
    for (int k = 0; k < 5; ++k) createNode(from, "db", "bs", "sc-" + std::to_string(k));
    createNode(holder, "DB", "bs", "sc");
    auto move = [](const char* source, const char* target) {
        unsigned long appType = kAppType;
        long result = -1;
        std::string text;
        const int status = adapters()->moveInstanceToClient("db", source, target, appType, result, text, nullptr);
        return std::to_string(status) + ": " + std::to_string(appType) + " " + std::to_string(result);
    };
    const std::vector<Call> calls = {
        {"moveInstanceToClient", [&] { return move("from", "to"); }},
        {"moveInstanceToClient back", [&] { return move("to", "from"); }},
        {"moveInstanceToClient onto a client with an instance of that name", [&] { return move("from", "holder"); },
         1, true, YK_APPMGR_GENERIC_ERROR},
    };
    inTwoRounds(calls, [&] {
        for (unsigned long client : {from, to, holder})
            for (int k = 0; k < 300; ++k) createNode(client, "db-" + std::to_string(k), "bs", "sc");
    });
}

}  // namespace
