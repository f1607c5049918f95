// What a node creation's post-create step and its failure leave to others:
// the creator's own step reads its node as it will stand while no other
// caller sees it; failed creations that overlap leave no level behind, in
// whatever order they fail or their dead creators are taken back, so that a
// name is never split into two instances or backup sets; and a creator
// whose process could not be named is still taken back once it is gone,
// even after the lock file was replaced.
//
// The child processes are this test program run again with only
// NodeStepChild.Run selected and its task in APPMGR_BACKEND_CHILD.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "ProcessChildren.h"

namespace {

using tb::countIn;
using tb::exists;
using tb::Stepping;
using tb::waitFor;
using tb::writeWhole;

constexpr int kWaitMs = 8000;
constexpr const char* kRunner = "NodeStepChild.Run";

// Hides the system's boot id from this process (a mount namespace of its
// own, /dev/null bound over the file): the back end can then not name the
// process. False when the system does not allow it.
bool hideBootId()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount("/dev/null", "/proc/sys/kernel/random/boot_id", nullptr, MS_BIND, nullptr) != 0) return false;
    std::ifstream id("/proc/sys/kernel/random/boot_id");
    std::string text;
    std::getline(id, text);
    return text.empty();
}

// What a child process does, by APPMGR_BACKEND_CHILD:
//   hang:<dir>:<instance>:<subclient>  creates the node
//                  <instance>:bs:<subclient>; its post-create step leaves
//                  <dir>/hanging-<subclient> and never answers
//   unnamed:<dir>:<instance>  the same for subclient sc, in a process whose
//                  boot id cannot be read (or leaves <dir>/no-namespace
//                  and ends when that cannot be arranged)
// (all nodes of Korvel 3, client 7, agent type 58)
TEST(NodeStepChild, Run)
{
    const char* task = std::getenv("APPMGR_BACKEND_CHILD");
    if (!task) GTEST_SKIP() << "runs only as a child process of the other tests";
    std::vector<std::string> p = tb::split(task);
    ASSERT_GE(p.size(), 3u);
    const std::string dir = p[1];
    if (p[0] == "unnamed") {
        if (!hideBootId()) {
            writeWhole(dir + "/no-namespace", "");
            return;
        }
        p.push_back("sc");
    } else {
        ASSERT_EQ(p[0], "hang");
    }
    ASSERT_EQ(p.size(), 4u);
    Stepping node(3, 7, 58, p[2], "bs", p[3]);
    node.step = [&] {
        writeWhole(dir + "/hanging-" + p[3], "");
        for (;;) ::pause();
    };
    node.createApplicationId(nullptr);
    FAIL() << "the post-create step answered";
}

class NodeCreationStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        ::setenv("YK_NODE_CREATION_WAIT_MS", std::to_string(kWaitMs).c_str(), 1);
    }
    void TearDown() override { ::unsetenv("YK_NODE_CREATION_WAIT_MS"); }

    // How many entities of the kind (6 instances, 7 backup sets) hold the name.
    long named(int kind, const std::string& name) const
    {
        const std::string sql =
            "SELECT count(*) FROM entity WHERE kind=" + std::to_string(kind) + " AND name='" + name + "'";
        return countIn(home.db(), sql.c_str());
    }

    tb::TempHome home{"appmgr-node-steps"};
};

// What the readers of a subclient's place answer for it.
struct Place {
    int infoStatus = -1, hostStatus = -1, siblingStatus = -1;
    std::string owner;
    unsigned long ownerId = 0, appType = 0, host = 0;
    bool isDefault = false;
    std::list<std::string> siblings, listed;
    unsigned long levels[5] = {};

    static Place of(unsigned long subclientId)
    {
        Place p;
        SubclientHelper helper;
        p.infoStatus =
            helper.getSubclientClientAppTypeInfo(subclientId, p.owner, p.ownerId, p.appType, p.isDefault, nullptr);
        Subclient subclient(subclientId);
        p.hostStatus = subclient.getBackupHost(p.host, nullptr);
        ClientApplicationList list;
        std::list<unsigned long> ids;
        p.siblingStatus = list.getSiblingSubclientList(subclientId, ids, p.siblings, p.levels[0], p.levels[1],
                                                       p.levels[2], p.levels[3], p.levels[4], nullptr, false);
        EXPECT_EQ(list.getApplications(p.listed, 3, 7, 58, 0, 0, nullptr, false), 0);
        return p;
    }
    bool operator==(const Place& o) const
    {
        return infoStatus == o.infoStatus && hostStatus == o.hostStatus && siblingStatus == o.siblingStatus &&
               owner == o.owner && ownerId == o.ownerId && appType == o.appType && host == o.host &&
               isDefault == o.isDefault && siblings == o.siblings && listed == o.listed &&
               std::equal(std::begin(levels), std::end(levels), std::begin(o.levels));
    }
};

}  // namespace

// The creator's post-create step reads its new subclient's place, backup
// host and siblings as they read once the creation has answered; another
// thread of the same process, at the same time, is not shown the node.
TEST_F(NodeCreationStepsTest, TheCreatorsOwnStepReadsItsNodeAsItWillStand)
{
    _AppClientInfo client;
    client.clientId = 7;
    client.KorvelId = 3;
    client.clientName = "host";
    std::string err;
    ASSERT_EQ(tb::iface<ClientInterface>()->createClient(&client, nullptr, err, nullptr), 0) << err;
    ApplicationId first(3, 7, 58, "inst", "bs", "first");
    ASSERT_EQ(first.createApplicationId(nullptr), 0) << first.getErrorString();

    Place inStep, elsewhere;
    Stepping node(3, 7, 58, "inst", "bs", "second");
    node.step = [&] {
        const unsigned long subclientId = node.getAppIdInfo()->subclientId;
        inStep = Place::of(subclientId);
        std::thread([&] { elsewhere = Place::of(subclientId); }).join();
    };
    ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
    const Place after = Place::of(node.getAppIdInfo()->subclientId);

    EXPECT_EQ(after.infoStatus, 0);
    EXPECT_EQ(after.owner, "host");
    EXPECT_EQ(after.ownerId, 7ul);
    EXPECT_EQ(after.appType, 58ul);
    EXPECT_EQ(after.hostStatus, 0);
    EXPECT_EQ(after.host, 7ul);
    EXPECT_EQ(after.siblingStatus, 0);
    EXPECT_EQ(after.siblings, std::list<std::string>{"first"});
    EXPECT_EQ(after.levels[4], first.getAppIdInfo()->backupSetId);
    EXPECT_EQ(after.listed.size(), 2u);
    EXPECT_TRUE(inStep == after) << "in the step: info " << inStep.infoStatus << " client " << inStep.ownerId
                                 << ", host " << inStep.hostStatus << ", siblings " << inStep.siblingStatus << " ("
                                 << inStep.siblings.size() << "), listed " << inStep.listed.size();
    EXPECT_EQ(elsewhere.listed, std::list<std::string>{first.toString(nullptr)});
    EXPECT_NE(elsewhere.hostStatus, 0);
}

// Two creations under one new instance and backup set overlap: the first
// makes both levels and its subclient, the second finds the levels by name
// while the first is pending and makes only its subclient. Both steps
// fail, in either order: no level is left, and a third creation under the
// same names makes one instance and one backup set.
TEST_F(NodeCreationStepsTest, OverlappingFailedCreationsLeaveNoLevels)
{
    for (const bool firstFailsFirst : {true, false}) {
        SCOPED_TRACE(firstFailsFirst ? "the first fails first" : "the second fails first");
        const std::string instance = firstFailsFirst ? "inst-a" : "inst-b";
        std::atomic<bool> secondInStep{false}, firstAnswered{false}, secondAnswered{false};
        int secondStatus = -1;
        std::thread second;
        const std::string backupSet = "bs-" + instance;
        Stepping one(3, 7, 58, instance, backupSet, "one");
        Stepping two(3, 7, 58, instance, backupSet, "two");
        two.answer = 0x4243;
        two.step = [&] {
            secondInStep = true;
            if (firstFailsFirst) {
                EXPECT_TRUE(waitFor([&] { return firstAnswered.load(); }));
            }
        };
        one.answer = 0x4242;
        one.step = [&] {
            second = std::thread([&] {
                secondStatus = two.createApplicationId(nullptr);
                secondAnswered = true;
            });
            EXPECT_TRUE(waitFor([&] { return secondInStep.load(); })) << "the second creation did not reach its step";
            if (!firstFailsFirst) {
                EXPECT_TRUE(waitFor([&] { return secondAnswered.load(); }));
            }
        };
        EXPECT_EQ(one.createApplicationId(nullptr), 0x4242);
        firstAnswered = true;
        second.join();
        EXPECT_EQ(secondStatus, 0x4243);
        EXPECT_EQ(two.getAppIdInfo()->instanceId, one.getAppIdInfo()->instanceId) << "the second made its own levels";

        EXPECT_EQ(named(6, instance), 0) << "the instance was left behind";
        EXPECT_EQ(named(7, backupSet), 0) << "the backup set was left behind";
        ApplicationId third(3, 7, 58, instance, backupSet, "three");
        ASSERT_EQ(third.createApplicationId(nullptr), 0) << third.getErrorString();
        EXPECT_EQ(named(6, instance), 1);
        EXPECT_EQ(named(7, backupSet), 1);
        ApplicationId gone(3, 7, 58, instance, backupSet, "two");
        EXPECT_EQ(gone.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
    }
    tb::expectWholeDatabase(home.db());
}

// The same two creations, each creator killed in its step: the next
// creation takes both back (in the order they began) and leaves no level.
TEST_F(NodeCreationStepsTest, OverlappingDeadCreationsLeaveNoLevels)
{
    const std::string dir = home.dir();
    std::vector<pid_t> creators;
    for (const char* subclient : {"one", "two"}) {
        creators.push_back(tb::spawnChild("hang:" + dir + ":dead:" + subclient, kRunner));
        ASSERT_TRUE(waitFor([&] { return exists(dir + "/hanging-" + subclient); }))
            << "the creator of " << subclient << " did not reach its step";
    }
    EXPECT_EQ(named(6, "dead"), 1) << "the second creator made an instance of its own";
    EXPECT_EQ(named(7, "bs"), 1) << "the second creator made a backup set of its own";
    for (pid_t creator : creators) {
        ASSERT_EQ(::kill(creator, SIGKILL), 0);
        EXPECT_EQ(tb::waitChild(creator), 128 + SIGKILL);
    }

    ApplicationId other(3, 7, 58, "other", "bs", "sc");
    ASSERT_EQ(other.createApplicationId(nullptr), 0) << other.getErrorString();
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node_pending"), 0);
    EXPECT_EQ(named(6, "dead"), 0) << "the instance was left behind";
    EXPECT_EQ(named(7, "bs"), 1) << "the backup set was left behind";  // other's own

    ApplicationId again(3, 7, 58, "dead", "bs", "three");
    ASSERT_EQ(again.createApplicationId(nullptr), 0) << again.getErrorString();
    EXPECT_EQ(named(6, "dead"), 1);
    EXPECT_EQ(named(7, "bs"), 2);  // other's and dead's
    tb::expectWholeDatabase(home.db());
}

// A creator whose process cannot be named (its boot id cannot be read)
// dies in its step after the lock file was replaced: its mark names no lock
// file, so it is asked through the lock file as it now is, and the next
// creation of the node takes it back instead of waiting for it.
TEST_F(NodeCreationStepsTest, ACreatorThatCouldNotBeNamedIsTakenBackAfterTheLockFileWasReplaced)
{
    const std::string dir = home.dir();
    ApplicationId warm(3, 7, 58, "warm", "bs", "sc");  // the lock file and the database are there
    ASSERT_EQ(warm.createApplicationId(nullptr), 0) << warm.getErrorString();
    const pid_t creator = tb::spawnChild("unnamed:" + dir + ":unnamed", kRunner);
    ASSERT_TRUE(waitFor([&] { return exists(dir + "/hanging-sc") || exists(dir + "/no-namespace"); }));
    if (exists(dir + "/no-namespace")) {
        EXPECT_EQ(tb::waitChild(creator), 0);
        GTEST_SKIP() << "this system does not let a process hide its boot id";
    }
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node_creator WHERE process=''"), 1);
    const std::string lockFile = home.db() + "-creating";
    ASSERT_EQ(::unlink(lockFile.c_str()), 0);
    writeWhole(lockFile, "");
    ASSERT_EQ(::kill(creator, SIGKILL), 0);
    EXPECT_EQ(tb::waitChild(creator), 128 + SIGKILL);

    ApplicationId again(3, 7, 58, "unnamed", "bs", "sc");
    EXPECT_EQ(again.createApplicationId(nullptr), 0) << again.getErrorString();
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node_pending"), 0);
    EXPECT_EQ(named(6, "unnamed"), 1);
}
