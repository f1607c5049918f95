// The work the reference back end does to resolve a node by its names, to
// create one, to mark an instance, an agent type or a backup set deleted
// with what lies below it (and back), and to remove a client, as SQLite
// counts it (StatementWork.h): it does not grow with the store around the
// client the call names. The store grows by the shapes a large store has:
// names that recur in every client, a backup set of many subclients, a
// client of many instances, other clients with many deleted levels. Writes
// count the pages they write too: a level marked deleted rewrites its own
// row, not the index entries of its name or GUID, which lie anywhere in
// their indexes.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "BackendHome.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;

// One measured call: a step that is not counted, then the call.
struct Call {
    const char* what;
    std::function<void(int round)> run;
    std::function<void(int round)> prepare = [](int) {};
};

class IdentityWorkTest : public StatementWorkTest {
protected:
    static AppIdInfo resolve(unsigned long client, const std::string& instance, const std::string& backupSet,
                             const std::string& subclient)
    {
        ApplicationId node(kKorvel, client, kAppType, instance, backupSet, subclient);
        EXPECT_EQ(node.getApplicationId(nullptr), 0) << node.getErrorString();
        return *node.getAppIdInfo();
    }

    // Runs each call once in the store as it is, then grows the store
    // (grow) and runs each again: nothing scans, and the second run's steps
    // and pages written stay within what the first took (the slack covers a
    // few rows met by the way), the pages asked for within twice that (a
    // B-tree that grew past its root page asks for two pages a seek).
    static void checkCalls(const Call* calls, size_t count, const std::function<void()>& grow)
    {
        std::vector<Work> first(count);
        for (int round = 0; round < 2; ++round) {
            if (round == 1) grow();
            for (size_t i = 0; i < count; ++i) {
                SCOPED_TRACE(std::string(calls[i].what) + (round ? " in the larger store" : ""));
                calls[i].prepare(round);
                const Work work = measure([&] { calls[i].run(round); });
                ASSERT_GT(work.steps, 0) << "the back end's statements were not counted";
                EXPECT_EQ(work.scanSteps, 0) << "statements that scanned:" << listed(work.scanning);
                if (std::getenv("YK_SHOW_WORK"))
                    std::printf("%-50s round %d: %6ld steps %5ld pages %4ld written\n", calls[i].what, round,
                                work.steps, work.pages, work.pagesWritten);
                if (round == 0) {
                    first[i] = work;
                    continue;
                }
                EXPECT_LE(work.steps, first[i].steps * 3 / 2 + 200)
                    << "the steps grew from " << first[i].steps << " to " << work.steps;
                EXPECT_LE(work.pages, first[i].pages * 2 + 40)
                    << "the pages asked for grew from " << first[i].pages << " to " << work.pages;
                EXPECT_LE(work.pagesWritten, first[i].pagesWritten * 3 / 2 + 4)
                    << "the pages written grew from " << first[i].pagesWritten << " to " << work.pagesWritten;
            }
        }
    }

    tb::TempHome home{"appmgr-identitywork"};
};

// The names of the measured client's node recur: the larger store has
// 150 other clients with the same instance, backup set and subclient
// names, the measured backup set 150 subclients more, the measured
// instance 150 backup sets more (each with a "default" subclient) and the
// measured client 150 instances more.
TEST_F(IdentityWorkTest, ResolvingByNamesDoesNotGrowWhereNamesRecur)
{
    const unsigned long client = newClient("measured");
    const AppIdInfo one = createNode(client, "instance-1", "bs-1", "subclient-1");
    const AppIdInfo dflt = createNode(client, "instance-1", "bs-1", "default");
    const AppIdInfo other = createNode(client, "instance-1", "bs-2", "default");
    const Call calls[] = {
        {"resolving by names, the case differing",
         [&](int) { EXPECT_EQ(resolve(client, "INSTANCE-1", "bs-1", "Subclient-1").appId, one.appId); }},
        {"resolving a default subclient by names",
         [&](int) { EXPECT_EQ(resolve(client, "instance-1", "bs-2", "default").appId, other.appId); }},
        {"resolving by names below given level ids",
         [&](int) {
             ApplicationId node(kKorvel, client, kAppType, dflt.instanceId, dflt.backupSetId, "DEFAULT");
             EXPECT_EQ(node.getApplicationId(nullptr), 0) << node.getErrorString();
             EXPECT_EQ(node.getAppIdInfo()->appId, dflt.appId);
         }},
        {"resolving an unknown name",
         [&](int) {
             ApplicationId node(kKorvel, client, kAppType, "instance-1", "bs-1", "nowhere");
             EXPECT_NE(node.getApplicationId(nullptr), 0);
         }},
        {"creating a node on a stored backup set by names",
         [&](int round) { createNode(client, "instance-1", "bs-1", "new-" + std::to_string(round)); }},
    };
    checkCalls(calls, sizeof calls / sizeof calls[0], [&] {
        for (int k = 0; k < 150; ++k) {
            const unsigned long neighbour = newClient("neighbour-" + std::to_string(k));
            createNode(neighbour, "instance-1", "bs-1", "subclient-1");
            createNode(neighbour, "instance-1", "bs-2", "default");
            createNode(client, "instance-1", "bs-1", "sc-" + std::to_string(k));
            createNode(client, "instance-1", "bs-x" + std::to_string(k), "default");
            createNode(client, "instance-x" + std::to_string(k), "bs-1", "subclient-1");
        }
    });
}

// Resolving by names reads the names the level records have now: a level
// renamed (its case too), a level whose record is stored after its node
// (the node made with level ids), and an instance moved to another client
// with its nodes.
TEST_F(IdentityWorkTest, ResolvingByNamesFollowsTheLevelRecords)
{
    std::string err;
    const unsigned long client = newClient("names");
    const unsigned long other = newClient("other");
    const AppIdInfo node = createNode(client, "inst", "bs", "sc");
    auto found = [&](unsigned long at, const std::string& i, const std::string& b, const std::string& c) {
        ApplicationId n(kKorvel, at, kAppType, i, b, c);
        return n.getApplicationId(nullptr) == 0 ? n.getAppIdInfo()->appId : 0ul;
    };
    auto instances = tb::iface<InstInterface>();
    auto subclients = tb::iface<SCInterface>();
    unsigned long flags = 0;

    std::string name = "renamed";
    ASSERT_EQ(instances->updateInstance(node.instanceId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    EXPECT_EQ(found(client, "RENAMED", "bs", "sc"), node.appId);
    EXPECT_EQ(found(client, "inst", "bs", "sc"), 0ul);
    name = "Sc-Two";
    ASSERT_EQ(subclients->updateSubclient(node.subclientId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    EXPECT_EQ(found(client, "renamed", "bs", "sc-two"), node.appId);
    EXPECT_EQ(found(client, "renamed", "bs", "sc"), 0ul);

    // Levels given by ids nothing was stored under, named afterwards.
    ApplicationId byIds(kKorvel, client, kAppType, 900ul, 901ul, 902ul);
    ASSERT_EQ(byIds.createApplicationId(nullptr), 0) << byIds.getErrorString();
    const unsigned long late = byIds.getAppIdInfo()->appId;
    EXPECT_EQ(found(client, "late-i", "late-b", "late-s"), 0ul);
    tb::seedRecord(InstInterfaceType, 900);
    tb::seedRecord(BSInterfaceType, 901);
    tb::seedRecord(SCInterfaceType, 902);
    for (auto [kind, id, text] : {std::tuple{InstInterfaceType, 900ul, "late-i"}, {BSInterfaceType, 901ul, "late-b"},
                                  {SCInterfaceType, 902ul, "late-s"}}) {
        name = text;
        const int status = kind == InstInterfaceType ? instances->updateInstance(id, name, flags, 1, 0, 0, err, nullptr)
                           : kind == BSInterfaceType
                               ? tb::iface<BSInterface>()->updateBackupSet(id, name, flags, 1, 0, 0, 0, "", err, nullptr)
                               : subclients->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
        ASSERT_EQ(status, 0) << err;
    }
    EXPECT_EQ(found(client, "LATE-I", "late-b", "late-s"), late);

    // The instance moves to the other client with its nodes.
    unsigned long appType = kAppType;
    long moved = 0;
    ASSERT_EQ(tb::iface<AdaptersInterface>()->moveInstanceToClient("renamed", "names", "other", appType, moved, err,
                                                                  nullptr),
              0)
        << err;
    EXPECT_EQ(found(other, "renamed", "bs", "sc-two"), node.appId);
    EXPECT_EQ(found(client, "renamed", "bs", "sc-two"), 0ul);
}

// An instance and a backup set on which the nodes of many clients stand
// (given by their ids): removing one client of 10 nodes on them, or one of
// its nodes, keeps the shared levels and costs the same with 5 sharers as
// with 200.
TEST_F(IdentityWorkTest, RemovalsOnSharedLevelsDoNotGrowWithTheSharers)
{
    const AppIdInfo first = createNode(newClient("first"), "shared", "shared", "sc");
    auto share = [&](unsigned long client, const std::string& subclient) {
        ApplicationId node(kKorvel, client, kAppType, first.instanceId, first.backupSetId, subclient);
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        return *node.getAppIdInfo();
    };
    for (int k = 0; k < 5; ++k) share(newClient("sharer-" + std::to_string(k)), "sc");
    unsigned long removed = 0;
    AppIdInfo node;
    const Call calls[] = {
        {"removing a client of 10 nodes on shared levels",
         [&](int) {
             YKClient gone(removed);
             EXPECT_EQ(gone.remove(nullptr), 0) << gone.getErrorString();
         },
         [&](int round) {
             removed = newClient("removed-" + std::to_string(round));
             for (int k = 0; k < 10; ++k) share(removed, "sc-" + std::to_string(k));
         }},
        {"removing a node on shared levels",
         [&](int) {
             ApplicationId gone(kKorvel, node.appId);
             EXPECT_EQ(gone.removeApplicationId(nullptr), 0) << gone.getErrorString();
         },
         [&](int round) { node = share(first.clientId, "gone-" + std::to_string(round)); }},
        {"resolving a node on shared levels by names",
         [&](int) { EXPECT_EQ(resolve(first.clientId, "shared", "shared", "sc").appId, first.appId); }},
    };
    checkCalls(calls, sizeof calls / sizeof calls[0], [&] {
        for (int k = 5; k < 200; ++k) share(newClient("sharer-" + std::to_string(k)), "sc");
    });
    // The shared levels stay with the nodes on them.
    EXPECT_EQ(resolve(first.clientId, "shared", "shared", "sc").instanceId, first.instanceId);
}

// The measured client holds an instance of 3 backup sets of 5 subclients
// and 100 instances of one node; the larger store has 4 other clients of
// 300 nodes with the same names, every third of their backup sets and
// every other subclient marked deleted.
TEST_F(IdentityWorkTest, WritesAboutOneLevelDoNotGrowWithTheStore)
{
    std::string err;
    const unsigned long client = newClient("measured");
    ASSERT_EQ(tb::iface<AppTypeInterface>()->createAppType(client, kAppType, 0, 0, err, nullptr), 0) << err;
    AppIdInfo node;
    for (int k = 0; k < 15; ++k)
        node = createNode(client, "inst-a", "bs-" + std::to_string(k / 5), "sc-" + std::to_string(k));
    for (int k = 0; k < 100; ++k) createNode(client, "inst-" + std::to_string(k), "bs-0", "sc-0");
    unsigned long removed = 0;
    const Call calls[] = {
        {"deleteAllOfInstance and undeleteAllOfInstance",
         [&](int) {
             auto instances = tb::iface<InstInterface>();
             EXPECT_EQ(instances->deleteAllOfInstance(node.instanceId, err, nullptr), 0) << err;
             EXPECT_EQ(instances->undeleteAllOfInstance(node.instanceId, err, nullptr), 0) << err;
         }},
        {"deleteAllAppType and undeleteAllAppType",
         [&](int) {
             auto types = tb::iface<AppTypeInterface>();
             EXPECT_EQ(types->deleteAllAppType(kAppType, client, err, nullptr, 0), 0) << err;
             EXPECT_EQ(types->undeleteAllAppType(kAppType, client, err, nullptr), 0) << err;
         }},
        {"deleteAllBackupSet and undeleteAllBackupSet",
         [&](int) {
             auto sets = tb::iface<BSInterface>();
             EXPECT_EQ(sets->deleteAllBackupSet(node.backupSetId, err, nullptr), 0) << err;
             EXPECT_EQ(sets->undeleteAllBackupSet(node.backupSetId, err, nullptr), 0) << err;
         }},
        {"creating a node with an instance of its own",
         [&](int round) { createNode(client, "inst-new-" + std::to_string(round), "bs-0", "sc-0"); }},
        {"creating a node on a stored backup set",
         [&](int round) { createNode(client, "inst-a", "bs-1", "sc-new-" + std::to_string(round)); }},
        {"removing a client of 15 nodes",
         [&](int) {
             YKClient gone(removed);
             EXPECT_EQ(gone.remove(nullptr), 0) << gone.getErrorString();
         },
         [&](int round) {
             removed = newClient("removed-" + std::to_string(round));
             for (int k = 0; k < 15; ++k)
                 createNode(removed, "inst-a", "bs-" + std::to_string(k / 5), "sc-" + std::to_string(k));
         }},
    };
    checkCalls(calls, sizeof calls / sizeof calls[0], [&] {
        auto sets = tb::iface<BSInterface>();
        auto subclients = tb::iface<SCInterface>();
        for (int c = 0; c < 4; ++c) {
            const unsigned long neighbour = newClient("neighbour-" + std::to_string(c));
            for (int k = 0; k < 300; ++k) {
                const AppIdInfo made = createNode(neighbour, "inst-a", "bs-" + std::to_string(k / 5),
                                                  "sc-" + std::to_string(k));
                if (k % 15 == 0) {
                    EXPECT_EQ(sets->deleteAllBackupSet(made.backupSetId, err, nullptr), 0) << err;
                }
                std::string name = made.subclientName;
                unsigned long deleted = 0x4;  // the subclient record's deleted bit
                if (k % 2) {
                    EXPECT_EQ(subclients->updateSubclient(made.subclientId, name, deleted, 1, 0, 0, err, nullptr), 0)
                        << err;
                }
            }
        }
    });
}

// The measured client's instance "inst-r" holds 20 nodes, its instance
// "inst-0" the backup sets "bs-0" and "bs-1" of 10 nodes each, beside a
// client of 400 nodes (so that the indexes a rename writes are more than
// their root page in both stores); the larger store gives the client 40
// instances more of 10 nodes (each with a "bs-0"), "inst-0" 30 backup sets
// more and "bs-1" 100 subclients more. Renaming a
// level (and naming it back), or to the name a sibling holds (refused), and
// making a backup set under a name many hold (refused) seek the name: they
// cost the same in both stores, however many levels the client, the
// instance or the backup set holds besides.
TEST_F(IdentityWorkTest, RenamesSeekTheNameNotEveryLevelBesideIt)
{
    std::string err;
    const unsigned long client = newClient("measured");
    AppIdInfo renamed, set, sub;
    for (int k = 0; k < 20; ++k) renamed = createNode(client, "inst-r", "bs-r", "sc-" + std::to_string(k));
    for (int k = 0; k < 10; ++k) set = createNode(client, "inst-0", "bs-0", "sc-" + std::to_string(k));
    for (int k = 0; k < 10; ++k) sub = createNode(client, "inst-0", "bs-1", "sc-" + std::to_string(k));
    const unsigned long neighbour = newClient("neighbour");
    for (int k = 0; k < 400; ++k)
        createNode(neighbour, "inst-" + std::to_string(k / 200), "bs-" + std::to_string(k / 20),
                   "sc-" + std::to_string(k));
    auto instances = tb::iface<InstInterface>();
    auto sets = tb::iface<BSInterface>();
    auto subclients = tb::iface<SCInterface>();
    // Renames the level to `to` and, when that is taken, expects `refused`;
    // else names it back.
    auto rename = [&](int kind, unsigned long id, const std::string& from, const std::string& to, int refused) {
        for (const std::string& name : {to, from}) {
            std::string n = name;
            unsigned long flags = 0;
            const int status = kind == InstInterfaceType
                                   ? instances->updateInstance(id, n, flags, 1, 0, 0, err, nullptr)
                               : kind == BSInterfaceType
                                   ? sets->updateBackupSet(id, n, flags, 1, 0, 0, 0, "", err, nullptr)
                                   : subclients->updateSubclient(id, n, flags, 1, 0, 0, err, nullptr);
            EXPECT_EQ(status, name == to ? refused : 0) << name << ": " << err;
            if (refused) return;
        }
    };
    const Call calls[] = {
        {"renaming an instance of 20 nodes",
         [&](int round) {
             rename(InstInterfaceType, renamed.instanceId, "inst-r", "new-" + std::to_string(round), 0);
         }},
        {"renaming an instance to a sibling's name",
         [&](int) { rename(InstInterfaceType, renamed.instanceId, "inst-r", "INST-0", YK_APPMGR_GENERIC_ERROR); }},
        {"renaming a backup set of 10 nodes",
         [&](int round) { rename(BSInterfaceType, set.backupSetId, "bs-0", "new-" + std::to_string(round), 0); }},
        {"renaming a backup set to a sibling's name",
         [&](int) { rename(BSInterfaceType, set.backupSetId, "bs-0", "Bs-1", YK_BS_ALREADY_EXISTS); }},
        {"renaming a subclient",
         [&](int round) { rename(SCInterfaceType, sub.subclientId, "sc-9", "new-" + std::to_string(round), 0); }},
        {"renaming a subclient to a sibling's name",
         [&](int) { rename(SCInterfaceType, sub.subclientId, "sc-9", "SC-0", YK_APPMGR_GENERIC_ERROR); }},
        {"creating a backup set under a name many hold",
         [&](int) {
             std::string name = "bs-0";
             unsigned long id = 0;
             EXPECT_EQ(sets->createBackupSet(name, id, 0, 0, 0, "", err, nullptr), YK_BS_ALREADY_EXISTS) << err;
         }},
    };
    checkCalls(calls, sizeof calls / sizeof calls[0], [&] {
        for (int i = 0; i < 40; ++i)
            for (int k = 0; k < 10; ++k)
                createNode(client, "inst-x" + std::to_string(i), "bs-0", "sc-" + std::to_string(k));
        for (int k = 0; k < 30; ++k) createNode(client, "inst-0", "bs-x" + std::to_string(k), "sc-0");
        for (int k = 10; k < 110; ++k) createNode(client, "inst-0", "bs-1", "sc-" + std::to_string(k));
    });
}

}  // namespace
