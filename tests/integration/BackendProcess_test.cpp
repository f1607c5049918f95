// The reference back end used by several processes: what one process wrote
// is there for the next, two processes writing at once lose nothing, and a
// process killed in the middle of its writes leaves the database consistent
// with every committed write whole, and a process that forks with the
// back end in use leaves its child a database of its own to write to.
// (Node creations across processes: NodeCreationProcess_test.cpp.)
//
// The child processes are this test program run again (fork and exec) with
// only BackendChild.Run selected and its task in APPMGR_BACKEND_CHILD.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "ProcessChildren.h"

namespace {

// This program's temporary homes.
struct TempHome : tb::TempHome {
    TempHome() : tb::TempHome("appmgr-backend-proc") {}
};
using tb::clientIface;
using tb::exists;
using tb::expectWholeDatabase;
using tb::lines;
using tb::spawnChild;
using tb::split;
using tb::waitChild;
using tb::waitFor;

class Collect : public PropCallBack {
public:
    int getPropertiesCallback(const std::string& name, unsigned long, const std::string& value, unsigned long) override
    {
        got.emplace_back(name, value);
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> got;
};

int writeProps(unsigned long client, const std::vector<std::pair<std::string, std::string>>& items)
{
    std::list<ApplNativeProperty> owned;
    std::list<const ApplProperty*> list;
    for (const auto& item : items) owned.emplace_back(item.first, APPMGR_PROP_STRING, item.second, 0);
    for (const auto& r : owned) list.push_back(&r);
    std::string err;
    return clientIface()->setProperties(client, list, true, err, nullptr, nullptr);
}

unsigned long createClient(const std::string& name)
{
    _AppClientInfo rec;
    rec.clientName = name;
    std::string err;
    EXPECT_EQ(clientIface()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

// Writes one property after the other ("<prefix><n>" = n), each on its own,
// until the file <dir>/<prefix>stop exists (or, should the test that was to
// make it be gone, tb::kEventLimit has passed), and appends the name of
// each write that answered 0 to <dir>/<prefix>log: the writes this process
// saw acknowledged. False at the first write that fails.
bool writeUntil(unsigned long client, const std::string& prefix, const std::string& dir)
{
    const std::string log = dir + "/" + prefix + "log";
    const std::string stop = dir + "/" + prefix + "stop";
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    const auto end = std::chrono::steady_clock::now() + tb::kEventLimit;
    for (long i = 0; ok && !exists(stop) && std::chrono::steady_clock::now() < end; ++i) {
        std::string name = prefix + std::to_string(i);
        ok = writeProps(client, {{name, std::to_string(i)}}) == 0;
        name += '\n';
        if (ok) ok = ::write(fd, name.data(), name.size()) == static_cast<ssize_t>(name.size());
    }
    ::close(fd);
    return ok;
}

// ------------------------------------------------------------ child tasks

// What a child process does, by APPMGR_BACKEND_CHILD:
//   road:<client name>:<value>  create the client and write DiskFullPercent
//                               through YKClient and its property set
//   distinct:<client>:<prefix>:<n>  n writes of one property each
//   loop:<client>               endless writes of A, B and C, all three the
//                               same counter in one write
//   writer:<client>:<prefix>:<dir>  writeUntil()
//   forker:<exit|kill>:<dir>    creates the client "forked", writes parent-0
//                               ... parent-19, forks a child that runs
//                               writer with prefix child-, leaves the child's
//                               pid and the client id in <dir>/forked, then
//                               writes five more and ends (exit), or goes on
//                               writing until it is killed (kill)
TEST(BackendChild, Run)
{
    const char* task = std::getenv("APPMGR_BACKEND_CHILD");
    if (!task) GTEST_SKIP() << "runs only as a child process of the other tests";
    std::vector<std::string> p = split(task);
    ASSERT_FALSE(p.empty());
    if (p[0] == "road") {
        YKClient client(p[1], false, 0);
        ASSERT_EQ(client.create(nullptr), 0) << client.getErrorString();
        ClientProperties* props = client.getClientProperties(nullptr);
        if (!props) props = client.getClientProperties(nullptr);  // the empty set: see the road test
        ASSERT_NE(props, nullptr) << client.getErrorString();
        ASSERT_EQ(props->setPropertyByType<int>(std::atoi(p[2].c_str()), "DiskFullPercent", APPMGR_PROP_INT, nullptr), 0)
            << props->getErrorString();
    } else if (p[0] == "distinct") {
        unsigned long client = std::stoul(p[1]);
        int n = std::atoi(p[3].c_str());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(writeProps(client, {{p[2] + std::to_string(i), std::to_string(i)}}), 0);
    } else if (p[0] == "loop") {
        unsigned long client = std::stoul(p[1]);
        for (long i = 1;; ++i) {
            std::string v = std::to_string(i) + std::string(200, 'v');  // long enough to span pages
            ASSERT_EQ(writeProps(client, {{"A", v}, {"B", v}, {"C", v}}), 0);
        }
    } else if (p[0] == "writer") {
        ASSERT_EQ(p.size(), 4u);
        EXPECT_TRUE(writeUntil(std::stoul(p[1]), p[2], p[3]));
    } else if (p[0] == "forker") {
        ASSERT_EQ(p.size(), 3u);
        const std::string& dir = p[2];
        unsigned long client = createClient("forked");
        ASSERT_NE(client, 0u);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(writeProps(client, {{"parent-" + std::to_string(i), "p"}}), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) std::exit(writeUntil(client, "child-", dir) ? 0 : 1);
        std::ofstream(dir + "/forked.tmp") << child << "\n" << client << "\n";
        ASSERT_EQ(::rename((dir + "/forked.tmp").c_str(), (dir + "/forked").c_str()), 0);
        if (p[1] == "exit") {
            for (int i = 20; i < 25; ++i) ASSERT_EQ(writeProps(client, {{"parent-" + std::to_string(i), "p"}}), 0);
        } else {
            EXPECT_TRUE(writeUntil(client, "parent-after-", dir));  // never stopped
        }
    } else {
        FAIL() << "unknown task " << task;
    }
}

// ------------------------------------------------------------------ tests

class BackendProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home;
};

TEST_F(BackendProcessTest, WhatOneProcessWroteIsThereForTheNext)
{
    ASSERT_EQ(waitChild(spawnChild("road:restart-client:42")), 0);

    YKClient client("restart-client", false, 0);
    unsigned long id = 0;
    ASSERT_EQ(client.getClientId(id, nullptr), 0) << client.getErrorString();
    ClientProperties* props = client.getClientProperties(nullptr);
    ASSERT_NE(props, nullptr) << client.getErrorString();
    int value = 0;
    EXPECT_EQ(props->getPropertyByType<int>(value, "DiskFullPercent", APPMGR_PROP_INT, 90, nullptr, true), 0);
    EXPECT_EQ(value, 42);
}

TEST_F(BackendProcessTest, TwoProcessesWritingAtOnceLoseNothing)
{
    unsigned long client = createClient("shared");
    constexpr int kWrites = 150;
    const std::string id = std::to_string(client);
    pid_t first = spawnChild("distinct:" + id + ":first-:" + std::to_string(kWrites));
    pid_t second = spawnChild("distinct:" + id + ":second-:" + std::to_string(kWrites));
    // This process writes too, at the same time.
    for (int i = 0; i < kWrites; ++i) ASSERT_EQ(writeProps(client, {{"parent-" + std::to_string(i), "p"}}), 0);
    EXPECT_EQ(waitChild(first), 0);
    EXPECT_EQ(waitChild(second), 0);

    Collect all;
    std::string err;
    ASSERT_EQ(clientIface()->getProperties(client, 0, err, &all, nullptr), 0) << err;
    EXPECT_EQ(all.got.size(), static_cast<size_t>(3 * kWrites));
}

TEST_F(BackendProcessTest, AProcessKilledWhileWritingLeavesEveryCommittedWriteWhole)
{
    unsigned long client = createClient("killed");
    pid_t child = spawnChild("loop:" + std::to_string(client));

    // Let it commit a good number of writes, then kill it mid-stream. A
    // loaded machine (or a sanitizer build) may take seconds to start the
    // child: wait on the clock, not on a count of tries.
    long seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (seen < 200 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Collect got;
        std::string err;
        if (clientIface()->getProperties(client, 0, err, &got, nullptr) == 0 && !got.got.empty())
            seen = std::atol(got.got[0].second.c_str());
    }
    ASSERT_GE(seen, 1) << "the child wrote nothing";
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    EXPECT_EQ(waitChild(child), 128 + SIGKILL);

    expectWholeDatabase(home.db());

    Collect got;
    std::string err;
    ASSERT_EQ(clientIface()->getProperties(client, 0, err, &got, nullptr), 0) << err;
    ASSERT_EQ(got.got.size(), 3u);
    EXPECT_EQ(got.got[0].second, got.got[1].second);
    EXPECT_EQ(got.got[1].second, got.got[2].second);
    EXPECT_GE(std::atol(got.got[0].second.c_str()), seen);
    EXPECT_EQ(got.got[0].second.size(), std::to_string(std::atol(got.got[0].second.c_str())).size() + 200);

    // And the database takes new writes.
    EXPECT_EQ(writeProps(client, {{"A", "after"}}), 0);
}

// A process that has used the back end forks; the child writes on after
// the parent has ended (by returning from main, or killed), and so does a
// third process started then. The parent's connection must not reach the
// child: if it does, the child shares the parent's view of the database
// locks without holding them, the parent's last close checkpoints and
// removes the write-ahead log under the child (its later writes are lost),
// and the third process takes the database for unused and resets the
// shared index under the child (the database is damaged). Afterwards the
// database is whole and every write any of them saw acknowledged is there.
// This process leaves the database alone until the writers are done: its
// own open connection would keep the parent from seeing itself as the last.
class BackendForkTest : public BackendProcessTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Orphans of the processes started here come back to this process, so
    // that it can wait for the child of the parent that ended.
    void SetUp() override
    {
        BackendProcessTest::SetUp();
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override
    {
        for (const char* writer : {"/child-stop", "/third-stop"})  // writers left by a failed assertion
            std::ofstream(home.dir() + writer) << std::string();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
};

TEST_P(BackendForkTest, TheChildOfAForkWritesAfterItsParentEndedAndNothingIsLostOrDamaged)
{
    const bool killed = std::string(GetParam()) == "kill";
    const std::string dir = home.dir();
    pid_t parent = spawnChild(std::string("forker:") + GetParam() + ":" + dir);

    ASSERT_TRUE(waitFor([&] { return exists(dir + "/forked"); })) << "the parent did not fork";
    const std::vector<std::string> forked = lines(dir + "/forked");
    ASSERT_EQ(forked.size(), 2u);
    const pid_t child = static_cast<pid_t>(std::stol(forked[0]));
    const unsigned long client = std::stoul(forked[1]);
    if (killed) {
        ASSERT_TRUE(waitFor([&] { return lines(dir + "/parent-after-log").size() >= 10; }))
            << "the parent wrote nothing after the fork";
        ASSERT_EQ(::kill(parent, SIGKILL), 0);
        EXPECT_EQ(waitChild(parent), 128 + SIGKILL);
    } else {
        EXPECT_EQ(waitChild(parent), 0);
    }

    // The child and a third process write after the parent has gone; the
    // third ends first, and the child writes on after it.
    auto childWrites = [&] { return lines(dir + "/child-log").size(); };
    size_t before = childWrites();
    pid_t third = spawnChild("writer:" + std::to_string(client) + ":third-:" + dir);
    EXPECT_TRUE(waitFor([&] { return childWrites() >= before + 100 && lines(dir + "/third-log").size() >= 100; }))
        << "child " << childWrites() - before << ", third " << lines(dir + "/third-log").size()
        << " writes after the parent";
    { std::ofstream(dir + "/third-stop") << std::string(); }
    EXPECT_EQ(waitChild(third), 0);
    before = childWrites();
    EXPECT_TRUE(waitFor([&] { return childWrites() >= before + 50; })) << "the child stopped writing";
    { std::ofstream(dir + "/child-stop") << std::string(); }
    EXPECT_EQ(waitChild(child), 0);

    expectWholeDatabase(home.db());

    Collect all;
    std::string err;
    ASSERT_EQ(clientIface()->getProperties(client, 0, err, &all, nullptr), 0) << err;
    std::set<std::string> stored;
    for (const auto& item : all.got) stored.insert(item.first);
    std::vector<std::string> acknowledged;
    for (int i = 0; i < (killed ? 20 : 25); ++i) acknowledged.push_back("parent-" + std::to_string(i));
    for (const char* log : {"/parent-after-log", "/child-log", "/third-log"})
        for (const std::string& name : lines(dir + log)) acknowledged.push_back(name);
    size_t missing = 0;
    for (const std::string& name : acknowledged)
        if (!stored.count(name) && ++missing <= 5) ADD_FAILURE() << "acknowledged write " << name << " is lost";
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged writes";
}

INSTANTIATE_TEST_SUITE_P(ParentEnds, BackendForkTest, ::testing::Values("exit", "kill"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "exit" ? "ByExit" : "Killed";
                         });

}  // namespace
