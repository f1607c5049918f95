// The reference back end used by several processes: what one process wrote
// is there for the next, two processes writing at once lose nothing, and a
// process killed in the middle of its writes leaves the database consistent
// with every committed write whole.
//
// The child processes are this test program run again (fork and exec) with
// only BackendChild.Run selected and its task in APPMGR_BACKEND_CHILD.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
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

namespace {

// This program's temporary homes.
struct TempHome : tb::TempHome {
    TempHome() : tb::TempHome("appmgr-backend-proc") {}
};
using tb::clientIface;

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

// Starts this program again as a child with the given task; returns its pid.
pid_t spawnChild(const std::string& task)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("APPMGR_BACKEND_CHILD", task.c_str(), 1);
        if (FILE* quiet = std::fopen("/dev/null", "w")) ::dup2(fileno(quiet), STDOUT_FILENO);  // failures go to stderr
        char exe[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=BackendChild.Run";
        char* argv[] = {exe, filter, nullptr};
        ::execv(exe, argv);
        ::_exit(127);
    }
    return pid;
}

int waitChild(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string p; std::getline(in, p, ':');) parts.push_back(p);
    return parts;
}

// ------------------------------------------------------------ child tasks

// What a child process does, by APPMGR_BACKEND_CHILD:
//   road:<client name>:<value>  create the client and write DiskFullPercent
//                               through YKClient and its property set
//   distinct:<client>:<prefix>:<n>  n writes of one property each
//   loop:<client>               endless writes of A, B and C, all three the
//                               same counter in one write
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

    // Let it commit a good number of writes, then kill it mid-stream.
    long seen = 0;
    for (int tries = 0; tries < 500 && seen < 200; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Collect got;
        std::string err;
        if (clientIface()->getProperties(client, 0, err, &got, nullptr) == 0 && !got.got.empty())
            seen = std::atol(got.got[0].second.c_str());
    }
    ASSERT_GE(seen, 1) << "the child wrote nothing";
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    EXPECT_EQ(waitChild(child), 128 + SIGKILL);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);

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

}  // namespace
