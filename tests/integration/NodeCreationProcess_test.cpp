// Node creations across processes: a caller that meets a node whose
// creator's post-create step has not answered waits for the answer and is
// handed only what stays; a creator that dies, forks, throws or loses its
// lock file leaves no node handed with 0 that is gone later, no caller
// waiting on a creator that is gone, and no mark behind.
//
// The child processes are this test program run again (fork and exec) with
// only NodeChild.Run selected and its task in APPMGR_BACKEND_CHILD. Callers
// here wait for a creator at most YK_NODE_CREATION_WAIT_MS (set below), so
// that a wait that should not happen costs seconds, not the full bound.
// Whether a caller waited is seen, not timed: a caller that finds a creator
// at work makes the file YK_NODE_CREATION_SEEN names (a note the back end
// makes only for tests); see seenIn.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "ProcessChildren.h"

namespace {

using tb::countIn;
using tb::exists;
using tb::expectWholeDatabase;
using tb::lines;
using tb::split;
using tb::Stepping;
using tb::waitChild;
using tb::waitFor;
using tb::writeWhole;

struct TempHome : tb::TempHome {
    TempHome() : tb::TempHome("appmgr-node-proc") {}
};

pid_t spawnNode(const std::string& task) { return tb::spawnChild(task, "NodeChild.Run"); }

// A node of Korvel 3, client 7, agent type 58 with the given level names.
AppIdInfo nodeNamed(const std::string& instance, const std::string& backupSet, const std::string& subclient)
{
    AppIdInfo info;
    info.korvelId = 3;
    info.clientId = 7;
    info.appTypeId = 58;
    info.instanceName = instance;
    info.backupSetName = backupSet;
    info.subclientName = subclient;
    return info;
}

// Leaves <dir>/calling, then creates or resolves the node <instance>:bs:sc
// and leaves "<status> <app id>" and the error text in <dir>/answer.
void askNode(const std::string& op, const std::string& dir, const std::string& instance)
{
    std::string err;
    writeWhole(dir + "/calling", "");
    AppIdInfo info = nodeNamed(instance, "bs", "sc");
    const int status = op == "create" ? tb::iface<AppIdInterface>()->createApplicationId(info, err, nullptr, nullptr)
                                      : tb::iface<AppIdInterface>()->getApplicationId(info, err, nullptr);
    writeWhole(dir + "/answer", std::to_string(status) + " " + std::to_string(info.appId) + "\n" + err);
}

// The file a caller that finds a creator at work makes (it waits for it)
// while YK_NODE_CREATION_SEEN names it: <dir>/seen, for the processes this
// one starts from now on.
std::string seenIn(const std::string& dir)
{
    const std::string seen = dir + "/seen";
    ::setenv("YK_NODE_CREATION_SEEN", seen.c_str(), 1);
    return seen;
}

// Until the other process, calling since <dir>/calling, has found the
// creator at work (it waits for it) or has answered.
bool otherWaitsOrAnswered(const std::string& dir)
{
    return waitFor([&] { return exists(dir + "/seen") || exists(dir + "/answer"); });
}

// The status and app id in <dir>/answer (-1 and 0 when there is none).
std::pair<int, unsigned long> answerIn(const std::string& dir)
{
    const std::vector<std::string> answer = lines(dir + "/answer");
    std::pair<int, unsigned long> got{-1, 0};
    if (!answer.empty()) std::istringstream(answer[0]) >> got.first >> got.second;
    return got;
}

// The application id texts of client 7's agent type 58.
std::list<std::string> listed()
{
    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
    return texts;
}

// ------------------------------------------------------------ child tasks

// What a child process does, by APPMGR_BACKEND_CHILD:
//   node:<instance>:<backup set>:<subclient>  creates that node
//   appid:<create|get>:<dir>:<instance>  with the back end in use,
//                               askNode(create|get, dir, instance)
//   hang:<dir>:<instance>       creates the node <instance>:bs:sc through
//                               ApplicationId; its post-create step leaves
//                               <dir>/hanging and never answers
//   forkhang:<dir>:<instance>   the same, but the step first forks a child
//                               that lives on until <dir>/release exists
//   forkget:<dir>:<instance>:<answer>  creates the node <instance>:bs:sc;
//                               its step forks a child that resolves the
//                               node (askNode get), waits until the child
//                               waits for the step (or has answered), then
//                               answers <answer>
// (all nodes of Korvel 3, client 7, agent type 58)
TEST(NodeChild, Run)
{
    const char* task = std::getenv("APPMGR_BACKEND_CHILD");
    if (!task) GTEST_SKIP() << "runs only as a child process of the other tests";
    std::vector<std::string> p = split(task);
    ASSERT_FALSE(p.empty());
    if (p[0] == "node") {
        ASSERT_EQ(p.size(), 4u);
        AppIdInfo info = nodeNamed(p[1], p[2], p[3]);
        std::string err;
        ASSERT_EQ(tb::iface<AppIdInterface>()->createApplicationId(info, err, nullptr, nullptr), 0) << err;
    } else if (p[0] == "appid") {
        ASSERT_EQ(p.size(), 4u);
        std::string err;
        AppIdInfo warm = nodeNamed("warm-up", "bs", "sc");  // loads the back end and opens the database
        EXPECT_EQ(tb::iface<AppIdInterface>()->getApplicationId(warm, err, nullptr), YK_APPID_NOT_FOUND) << err;
        askNode(p[1], p[2], p[3]);
    } else if (p[0] == "hang" || p[0] == "forkhang") {
        ASSERT_EQ(p.size(), 3u);
        const std::string dir = p[1];
        const bool forks = p[0] == "forkhang";
        Stepping node(3, 7, 58, p[2], "bs", "sc");
        node.step = [&] {
            if (forks) {
                const pid_t child = ::fork();
                if (child == 0) {
                    waitFor([&] { return exists(dir + "/release"); });
                    ::_exit(0);
                }
                writeWhole(dir + "/forked", std::to_string(child));
            }
            writeWhole(dir + "/hanging", "");
            for (;;) ::pause();
        };
        node.createApplicationId(nullptr);
        FAIL() << "the post-create step answered";
    } else if (p[0] == "forkget") {
        ASSERT_EQ(p.size(), 4u);
        const std::string dir = p[1];
        pid_t child = -1;
        Stepping node(3, 7, 58, p[2], "bs", "sc");
        node.answer = std::stoi(p[3]);
        node.step = [&] {
            seenIn(dir);
            child = ::fork();
            if (child == 0) {
                askNode("get", dir, p[2]);
                ::_exit(0);
            }
            EXPECT_TRUE(otherWaitsOrAnswered(dir)) << "the forked child neither waited nor answered";
        };
        EXPECT_EQ(node.createApplicationId(nullptr), node.answer) << node.getErrorString();
        EXPECT_EQ(waitChild(child), 0);
    } else {
        FAIL() << "unknown task " << task;
    }
}

// ------------------------------------------------------------------ tests

// Starts a creator on the task (hang or forkhang) and kills it once its
// post-create step runs.
void killInStep(const std::string& task, const std::string& dir)
{
    tb::killInStep(task, dir + "/hanging", "NodeChild.Run");
}

constexpr int kWaitMs = 8000;

class NodeCreationProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        ::setenv("YK_NODE_CREATION_WAIT_MS", std::to_string(kWaitMs).c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("YK_NODE_CREATION_WAIT_MS");
        ::unsetenv("YK_NODE_CREATION_SEEN");
    }
    TempHome home;
};

}  // namespace

// A node creation whose callback fails while another process places a node
// of its own on the instance (and backup set) the creation made: the other
// process was told its node exists, so that node and the levels it stands
// on stay; only what the failed creation made for itself goes.
TEST_F(NodeCreationProcessTest, AFailedCreationKeepsWhatAnotherProcessPlacedOnItsLevels)
{
    struct Refusing : ApplicationId {
        using ApplicationId::ApplicationId;
        std::string otherTask;
        int otherExit = -1;
        int postCreateCallBack(int, std::string, void*, unsigned long) override
        {
            otherExit = waitChild(spawnNode(otherTask));
            return 0x4242;
        }
    };
    struct Case {
        const char* instance;
        const char* otherBackupSet;  // the backup set of the other process's node
        bool backupSetStays;
    };
    const Case cases[] = {
        {"shared-inst", "bs", true},        // on the same instance and backup set
        {"other-inst", "other-bs", false},  // on the same instance only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        Refusing refused(3, 7, 58, c.instance, "bs", "mine");
        refused.otherTask = std::string("node:") + c.instance + ":" + c.otherBackupSet + ":theirs";
        EXPECT_EQ(refused.createApplicationId(nullptr), 0x4242);
        EXPECT_EQ(refused.otherExit, 0);
        const AppIdInfo mine = *refused.getAppIdInfo();

        ApplicationId theirs(3, 7, 58, c.instance, c.otherBackupSet, "theirs");
        ASSERT_EQ(theirs.getApplicationId(nullptr), 0) << theirs.getErrorString();
        EXPECT_EQ(theirs.getAppIdInfo()->instanceId, mine.instanceId);
        EXPECT_EQ(theirs.getAppIdInfo()->backupSetId == mine.backupSetId, c.backupSetStays);
        ASSERT_NE(theirs.getSubclient(nullptr), nullptr);

        ApplicationId gone(3, 7, 58, c.instance, "bs", "mine");
        EXPECT_EQ(gone.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
        Subclient subclient(mine.subclientId);
        EXPECT_NE(subclient.lookup(nullptr), 0);
        BackupSet backupSet(mine.backupSetId);
        EXPECT_EQ(backupSet.lookup(nullptr) == 0, c.backupSetStays);
    }
    expectWholeDatabase(home.db());
}

// A caller that meets a node whose creator's post-create step has not
// answered yet waits for the answer. After a step that succeeded it is
// handed that node; after one that failed, a creator creates the node afresh
// and a resolver finds none. Whatever it was handed stays.
TEST_F(NodeCreationProcessTest, ACallerMeetingANodeInCreationIsHandedOnlyWhatStays)
{
    struct Answering : ApplicationId {
        using ApplicationId::ApplicationId;
        std::string otherTask, dir;
        int answer = 0;
        pid_t other = -1;
        int postCreateCallBack(int, std::string, void*, unsigned long) override
        {
            // The other process asks for this node while the step runs: the
            // step answers once the other has either answered (it was handed
            // the node in creation) or found this creator at work (it waits).
            seenIn(dir);
            other = spawnNode(otherTask);
            EXPECT_TRUE(otherWaitsOrAnswered(dir)) << "the other process neither waited nor answered";
            ::unsetenv("YK_NODE_CREATION_SEEN");
            return answer;
        }
    };
    struct Case {
        const char* otherOp;  // what the other process does with the node
        int answer;           // what the creator's post-create step answers
    };
    const Case cases[] = {{"create", 0}, {"create", 0x4242}, {"get", 0}, {"get", 0x4242}};
    for (const Case& c : cases) {
        const bool failed = c.answer != 0, resolver = std::string(c.otherOp) == "get";
        const std::string instance = std::string(c.otherOp) + "-" + std::to_string(c.answer);
        SCOPED_TRACE(instance);
        const std::string dir = home.dir() + "/" + instance;
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);

        Answering creator(3, 7, 58, instance, "bs", "sc");
        creator.answer = c.answer;
        creator.dir = dir;
        creator.otherTask = std::string("appid:") + c.otherOp + ":" + dir + ":" + instance;
        EXPECT_EQ(creator.createApplicationId(nullptr), c.answer) << creator.getErrorString();
        const unsigned long created = creator.getAppIdInfo()->appId;
        ASSERT_NE(created, 0ul);
        EXPECT_EQ(waitChild(creator.other), 0);

        const std::vector<std::string> answer = lines(dir + "/answer");
        ASSERT_GE(answer.size(), 1u);
        std::istringstream in(answer[0]);
        int otherStatus = -1;
        unsigned long otherId = 0;
        in >> otherStatus >> otherId;
        EXPECT_EQ(otherStatus, failed && resolver ? YK_APPID_NOT_FOUND : 0) << answer.back();
        if (!failed) {
            EXPECT_EQ(otherId, created);
        } else if (!resolver) {
            EXPECT_NE(otherId, created);
        }

        EXPECT_TRUE(exists(dir + "/seen")) << "the other process did not wait for the step";
        // What the other process was handed is there, and nothing else.
        ApplicationId now(3, 7, 58, instance, "bs", "sc");
        EXPECT_EQ(now.getApplicationId(nullptr), failed && resolver ? YK_APPID_NOT_FOUND : 0);
        if (!(failed && resolver)) {
            EXPECT_EQ(now.getAppIdInfo()->appId, otherId);
            EXPECT_NE(now.getSubclient(nullptr), nullptr);
        }
    }
    // One node for each case but the failed creation that only a resolver met.
    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
    EXPECT_EQ(texts.size(), 3u);
    expectWholeDatabase(home.db());
}

// A creator that ends while its post-create step runs leaves a node that no
// one is handed; the next creator of that node takes the dead creation back
// (its instance too) and creates the node afresh.
TEST_F(NodeCreationProcessTest, ANodeWhoseCreatorDiedIsCreatedAfresh)
{
    const std::string dir = home.dir();
    ASSERT_NO_FATAL_FAILURE(killInStep("hang:" + dir + ":dead-inst", dir));

    ApplicationId resolved(3, 7, 58, "dead-inst", "bs", "sc");
    EXPECT_EQ(resolved.getApplicationId(nullptr), YK_APPID_NOT_FOUND);

    struct Probe : ApplicationId {
        using ApplicationId::ApplicationId;
        unsigned long level = 0;
        int postCreateCallBack(int, std::string, void*, unsigned long lvl) override
        {
            level = lvl;
            return 0;
        }
    };
    Probe again(3, 7, 58, "dead-inst", "bs", "sc");
    ASSERT_EQ(again.createApplicationId(nullptr), 0) << again.getErrorString();
    EXPECT_EQ(again.level, 3ul);
    ApplicationId now(3, 7, 58, "dead-inst", "bs", "sc");
    ASSERT_EQ(now.getApplicationId(nullptr), 0) << now.getErrorString();
    EXPECT_EQ(now.getAppIdInfo()->appId, again.getAppIdInfo()->appId);
    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 3, 7, 58, 0, 0, nullptr, false), 0);
    EXPECT_EQ(texts, std::list<std::string>{now.toString(nullptr)});
    expectWholeDatabase(home.db());
}

// The creator forks during its post-create step and dies there while the
// child lives on: the child does not keep the creation lock, so no caller
// waits for it; the node is not there and is created afresh at once.
TEST_F(NodeCreationProcessTest, AChildForkedByACreatorThatDiedHoldsNothingUp)
{
    const std::string dir = home.dir();
    ASSERT_NO_FATAL_FAILURE(killInStep("forkhang:" + dir + ":forked-inst", dir));
    const std::vector<std::string> forked = lines(dir + "/forked");
    ASSERT_EQ(forked.size(), 1u);
    ASSERT_EQ(::kill(std::stoi(forked[0]), 0), 0) << "the forked child is gone already";

    const std::string seen = seenIn(dir);
    ApplicationId resolved(3, 7, 58, "forked-inst", "bs", "sc");
    EXPECT_EQ(resolved.getApplicationId(nullptr), YK_APPID_NOT_FOUND) << resolved.getErrorString();
    Stepping again(3, 7, 58, "forked-inst", "bs", "sc");
    EXPECT_EQ(again.createApplicationId(nullptr), 0) << again.getErrorString();
    ::unsetenv("YK_NODE_CREATION_SEEN");
    EXPECT_FALSE(exists(seen)) << "a caller waited for the child";
    writeWhole(dir + "/release", "");
    EXPECT_EQ(listed(), std::list<std::string>{again.toString(nullptr)});
}

// A child forked during the post-create step is not the creator: it waits
// for the step like any other process, and is handed the node only when
// the step succeeded.
TEST_F(NodeCreationProcessTest, AChildForkedDuringTheStepWaitsForIt)
{
    for (int answer : {0, 0x4242}) {
        SCOPED_TRACE(answer);
        const std::string instance = "forkget-" + std::to_string(answer);
        const std::string dir = home.dir() + "/" + instance;
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(waitChild(spawnNode("forkget:" + dir + ":" + instance + ":" + std::to_string(answer))), 0);

        const auto [status, appId] = answerIn(dir);
        ApplicationId now(3, 7, 58, instance, "bs", "sc");
        if (answer) {
            EXPECT_EQ(status, YK_APPID_NOT_FOUND) << "the child was handed a node its parent's step took back";
            EXPECT_EQ(now.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
        } else {
            EXPECT_EQ(status, 0);
            ASSERT_EQ(now.getApplicationId(nullptr), 0) << now.getErrorString();
            EXPECT_EQ(now.getAppIdInfo()->appId, appId);
        }
    }
}

// A post-create step that fails by an exception has failed: the creation
// is taken back whole, and the node is neither listed nor found.
TEST_F(NodeCreationProcessTest, AStepThatThrowsTakesTheCreationBack)
{
    Stepping creator(3, 7, 58, "throwing-inst", "bs", "sc");
    creator.step = [] { throw std::runtime_error("the step broke"); };
    EXPECT_NE(creator.createApplicationId(nullptr), 0);

    ApplicationId now(3, 7, 58, "throwing-inst", "bs", "sc");
    EXPECT_EQ(now.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node"), 0);
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node_pending"), 0);
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM entity WHERE name='throwing-inst'"), 0);
}

// A node is not listed to another caller (here another thread of the
// creator's process) while its step runs, nor after the step failed.
TEST_F(NodeCreationProcessTest, APendingNodeIsNotListed)
{
    std::list<std::string> during;
    auto listElsewhere = [&] { std::thread([&] { during = listed(); }).join(); };
    Stepping failing(3, 7, 58, "listed-inst", "bs", "sc");
    failing.step = listElsewhere;
    failing.answer = 0x4242;
    EXPECT_EQ(failing.createApplicationId(nullptr), 0x4242);
    EXPECT_TRUE(during.empty()) << during.front();
    EXPECT_TRUE(listed().empty());

    Stepping succeeding(3, 7, 58, "listed-inst", "bs", "sc");
    succeeding.step = listElsewhere;
    ASSERT_EQ(succeeding.createApplicationId(nullptr), 0) << succeeding.getErrorString();
    EXPECT_TRUE(during.empty()) << during.front();
    EXPECT_EQ(listed(), std::list<std::string>{succeeding.toString(nullptr)});
}

// The lock file removed, or replaced by another file, while the creator's
// step runs: the creator still counts as at work, so another process that
// creates the same node waits and is handed the creator's node, which
// stays.
TEST_F(NodeCreationProcessTest, ALockFileSwappedUnderALiveCreatorDoesNotMakeItLookGone)
{
    const std::string lockFile = home.db() + "-creating";
    for (const char* swap : {"removed", "replaced"}) {
        SCOPED_TRACE(swap);
        const std::string instance = std::string("swap-") + swap;
        const std::string dir = home.dir() + "/" + instance;
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        pid_t other = -1;
        Stepping creator(3, 7, 58, instance, "bs", "sc");
        creator.step = [&] {
            ASSERT_EQ(::unlink(lockFile.c_str()), 0);
            if (std::string(swap) == "replaced") writeWhole(lockFile, "");
            seenIn(dir);
            other = spawnNode("appid:create:" + dir + ":" + instance);
            EXPECT_TRUE(otherWaitsOrAnswered(dir)) << "the other process neither waited nor answered";
            ::unsetenv("YK_NODE_CREATION_SEEN");
        };
        ASSERT_EQ(creator.createApplicationId(nullptr), 0) << creator.getErrorString();
        EXPECT_EQ(waitChild(other), 0);
        const auto [status, appId] = answerIn(dir);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(appId, creator.getAppIdInfo()->appId) << "the other process created the node afresh";
        EXPECT_TRUE(exists(dir + "/seen")) << "the other process did not find the creator at work";

        ApplicationId now(3, 7, 58, instance, "bs", "sc");
        ASSERT_EQ(now.getApplicationId(nullptr), 0) << now.getErrorString();
        EXPECT_EQ(now.getAppIdInfo()->appId, creator.getAppIdInfo()->appId);
    }
    EXPECT_EQ(listed().size(), 2u);
    expectWholeDatabase(home.db());
}

// A creator whose creation was taken back while its step ran (its mark and
// node are gone) answers a failure, never 0.
TEST_F(NodeCreationProcessTest, ACreatorWhoseCreationWasTakenBackDoesNotAnswer0)
{
    Stepping creator(3, 7, 58, "taken-inst", "bs", "sc");
    creator.step = [&] {
        sqlite3* conn = nullptr;
        ASSERT_EQ(sqlite3_open(home.db().c_str(), &conn), SQLITE_OK);
        sqlite3_busy_timeout(conn, 5000);
        EXPECT_EQ(sqlite3_exec(conn,
                               "PRAGMA foreign_keys=ON; DELETE FROM entity WHERE ekey IN "
                               "(SELECT ekey FROM app_node_pending)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(conn);
    };
    EXPECT_EQ(creator.createApplicationId(nullptr), YK_SESSION_LOCK_FAILED);
    ApplicationId now(3, 7, 58, "taken-inst", "bs", "sc");
    EXPECT_EQ(now.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
}

// The mark of a creator that died is taken back by the next creation of
// any node, with the levels only it stood on.
TEST_F(NodeCreationProcessTest, ADeadCreatorsNodeIsTakenBackByAnUnrelatedCreation)
{
    const std::string dir = home.dir();
    ASSERT_NO_FATAL_FAILURE(killInStep("hang:" + dir + ":dead-inst", dir));

    Stepping other(3, 7, 58, "other-inst", "bs", "sc");
    ASSERT_EQ(other.createApplicationId(nullptr), 0) << other.getErrorString();
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node_pending"), 0);
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM app_node"), 1);
    EXPECT_EQ(countIn(home.db(), "SELECT count(*) FROM entity WHERE name='dead-inst'"), 0);
    EXPECT_EQ(listed(), std::list<std::string>{other.toString(nullptr)});
    expectWholeDatabase(home.db());
}
