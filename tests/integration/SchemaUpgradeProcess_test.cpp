// A store of an earlier schema version brought up to date in one process
// while other processes use it. On a large store the upgrade takes long
// (README); every other process waits for it however long that takes and
// then answers as usual: one that opens the store meanwhile (and would
// bring it up to date too), and one that had the store open already when an
// upgrade to a later version took it for writing. Only a wait for an
// upgrade lasts past the busy timeout (shortened here with
// YK_STORE_BUSY_TIMEOUT_MS, so that a store of some ten thousand nodes
// upgrades for longer than it); a process that holds the store for writing
// longer without upgrading it still fails the others' writes, as before.
// A wait for an upgrade holds no lock of the back end: a fork() beside it,
// from another thread of the waiting process, goes on at once, and the
// forked child uses the store.
//
// The tests decide by what they see happen, never by how long something
// takes: the upgrading child holds its upgrade (YK_STORE_UPGRADE_HOLD, a
// hold the back end keeps only for tests) until the test has seen the
// others wait for it in their logs.
//
// The child processes are this test program run again (fork and exec) with
// only UpgradeChild.Run selected and its task in APPMGR_BACKEND_CHILD.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/appMgrStructDefines.h"
#include "BackendHome.h"
#include "ProcessChildren.h"

namespace {

using tb::exists;
using tb::lines;
using tb::spawnChild;
using tb::split;
using tb::waitChild;
using tb::waitFor;

constexpr int kNodes = 30000;
const char* const kClient = "upgrade-kept";
constexpr int kStoredPercent = 42;  // its DiskFullPercent, stored before the upgrade
constexpr int kWrittenValue = 7;    // what a child writes as its UpgradeWrite
const char* const kWaitText = "another process is bringing it up to date: waiting for that to end";
const char* const kUpgradeText = "bringing it up to date from version 13";

// What versions 14 to 16 added, dropped again: the store as version 13 left
// it. Bringing it up to date fills the level names of every node again and
// builds the indexes of version 15 and 16.
const char* const kBackToThirteen =
    "DROP TRIGGER app_node_name_on_insert; DROP TRIGGER app_node_name_on_update;"
    "DROP TRIGGER app_node_name_on_instance_insert; DROP TRIGGER app_node_name_on_backup_set_insert;"
    "DROP TRIGGER app_node_name_on_subclient_insert; DROP TRIGGER app_node_name_on_level_update;"
    "DROP TRIGGER app_node_name_on_instance_delete; DROP TRIGGER app_node_name_on_backup_set_delete;"
    "DROP TRIGGER app_node_name_on_subclient_delete; DROP TABLE app_node_name;"
    "DROP INDEX app_node_by_backup_set_client; DROP INDEX app_node_by_client_instance;"
    "DROP INDEX app_node_by_backup_set_instance; DROP INDEX app_node_by_backup_set_subclient;"
    "DROP INDEX app_node_by_instance_app_id; DROP INDEX app_node_by_data_group; DROP INDEX app_node_by_index_group;"
    "DROP INDEX property_by_value; DROP INDEX pair_field_by_text; DROP INDEX pair_field_history_by_text;"
    "DROP INDEX entity_by_scope; DROP INDEX pair_field_by_low_number; DROP INDEX entity_by_parent_id;"
    "PRAGMA user_version=13";

// ------------------------------------------------------------ child tasks

// The client's DiskFullPercent read through YKClient: "r <status> <value>".
std::string readStored()
{
    YKClient client(kClient, false, 0);
    unsigned long id = 0;
    int status = client.getClientId(id, nullptr);
    int value = 0;
    std::string error = client.getErrorString();
    if (status == 0) {
        ClientProperties* props = client.getClientProperties(nullptr);
        status = props ? props->getPropertyByType<int>(value, "DiskFullPercent", APPMGR_PROP_INT, 0, nullptr, true)
                       : client.getErrorCode();
        error = props ? props->getErrorString() : client.getErrorString();
    }
    if (status != 0) std::fprintf(stderr, "read: %s\n", error.c_str());
    return "r " + std::to_string(status) + " " + std::to_string(value);
}

// The client's UpgradeWrite written through YKClient: "w <status>".
std::string writeValue()
{
    YKClient client(kClient, false, 0);
    unsigned long id = 0;
    int status = client.getClientId(id, nullptr);
    std::string error = client.getErrorString();
    if (status == 0) {
        ClientProperties* props = client.getClientProperties(nullptr);
        status = props ? props->setPropertyByType<int>(kWrittenValue, "UpgradeWrite", APPMGR_PROP_INT, nullptr)
                       : client.getErrorCode();
        error = props ? props->getErrorString() : client.getErrorString();
    }
    if (status != 0) std::fprintf(stderr, "write: %s\n", error.c_str());
    return "w " + std::to_string(status);
}

// Two properties of the client written in one write transaction (straight
// to the back end, which writes one property in a statement of its own):
// "t <status>".
std::string writeTwo()
{
    YKClient client(kClient, false, 0);
    unsigned long id = 0;
    int status = client.getClientId(id, nullptr);
    std::string error = client.getErrorString();
    if (status == 0) {
        const ApplNativeProperty first("UpgradeWrite", APPMGR_PROP_INT, std::to_string(kWrittenValue), 0);
        const ApplNativeProperty second("UpgradeWriteToo", APPMGR_PROP_INT, std::to_string(kWrittenValue), 0);
        status = tb::clientIface()->setProperties(id, {&first, &second}, true, error, nullptr, nullptr);
    }
    if (status != 0) std::fprintf(stderr, "write two: %s\n", error.c_str());
    return "t " + std::to_string(status);
}

std::string runStep(char step)
{
    switch (step) {
    case 'r': return readStored();
    case 'w': return writeValue();
    default: return writeTwo();
    }
}

// The step (r, w or t) runs in a thread of its own; the main thread, once
// <at>.fork exists, forks beside it and leaves <at>.forked as soon as fork()
// has returned. The forked child reads the store (readStored) and ends with
// 0 when that answered the stored value; one that hangs is ended by its
// alarm (a bound only a failing run reaches). Answers the thread's answer,
// then "c <the forked child's exit status>".
void besideFork(const std::string& at, char step, std::ofstream& answers)
{
    std::string answer;
    std::thread worker([&] { answer = runStep(step); });
    int forked = -1;
    if (waitFor([&] { return exists(at + ".fork"); })) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(tb::kEventLimit).count()));
            ::_exit(readStored() == "r 0 " + std::to_string(kStoredPercent) ? 0 : 1);
        }
        tb::writeWhole(at + ".forked", "");
        forked = waitChild(pid);
    }
    worker.join();
    answers << answer << "\nc " << forked << std::endl;
}

// A child's task, by APPMGR_BACKEND_CHILD: "<dir>:<label>:<steps>", the
// steps in order, each answer a line of <dir>/<label>.answers:
//   |  leaves <dir>/<label>.ready and waits for <dir>/<label>.go
//   h  an upgrade of this process holds on (YK_STORE_UPGRADE_HOLD) until
//      <dir>/<label>.hold exists, leaving <dir>/<label>.hold.held meanwhile
//   r  readStored()
//   w  writeValue()
//   t  writeTwo()
//   R, W, T  r, w or t beside a fork (besideFork)
TEST(UpgradeChild, Run)
{
    const char* task = std::getenv("APPMGR_BACKEND_CHILD");
    if (!task) GTEST_SKIP() << "runs only as a child process of the other tests";
    const std::vector<std::string> p = split(task);
    ASSERT_EQ(p.size(), 3u) << task;
    const std::string at = p[0] + "/" + p[1];
    std::ofstream answers(at + ".answers");
    for (char step : p[2]) {
        if (step == '|') {
            tb::writeWhole(at + ".ready", "");
            ASSERT_TRUE(waitFor([&] { return exists(at + ".go"); })) << "never told to go";
        } else if (step == 'h') {
            ::setenv("YK_STORE_UPGRADE_HOLD", (at + ".hold").c_str(), 1);
        } else if (step == 'R' || step == 'W' || step == 'T') {
            besideFork(at, static_cast<char>(step - 'A' + 'a'), answers);
        } else {
            answers << runStep(step) << std::endl;
        }
    }
}

// ------------------------------------------------------------------ tests

// Stores the client with its DiskFullPercent through the library, in the
// store of the current home.
void storeClient()
{
    YKClient client(kClient, false, 0);
    ASSERT_EQ(client.create(nullptr), 0) << client.getErrorString();
    ClientProperties* props = client.getClientProperties(nullptr);
    if (!props) props = client.getClientProperties(nullptr);  // the set was empty
    ASSERT_NE(props, nullptr) << client.getErrorString();
    ASSERT_EQ(props->setPropertyByType<int>(kStoredPercent, "DiskFullPercent", APPMGR_PROP_INT, nullptr), 0)
        << props->getErrorString();
}

void exec(sqlite3* db, const std::string& sql)
{
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << " in " << sql;
    sqlite3_free(msg);
}

// kNodes nodes as node creations store them, each with its application
// row: subclient n under backup set n/20 under instance n/200. One
// statement per kind of row.
void fillNodes(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    const std::string rows = "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<" +
                             std::to_string(kNodes) + ") ";
    const std::string levels = "INSERT INTO entity (kind, id1, name) SELECT ";
    exec(db, "BEGIN IMMEDIATE");
    exec(db, rows + levels + std::to_string(InstInterfaceType) + ", 100000+n, 'instance-' || n FROM k WHERE n<" +
                 std::to_string(kNodes / 200));
    exec(db, rows + levels + std::to_string(BSInterfaceType) + ", 100000+n, 'backupset-' || n FROM k WHERE n<" +
                 std::to_string(kNodes / 20));
    exec(db, rows + levels + std::to_string(SCInterfaceType) + ", 100000+n, 'subclient-' || (n%20) FROM k");
    exec(db, rows + "INSERT INTO entity (ekey, kind, id1, id2) SELECT 1000000+n, " +
                 std::to_string(AppIdInterfaceType) + ", 100000+n, 2 FROM k");
    exec(db, rows +
                 "INSERT INTO app_node (ekey, korvel, app_id, client, app_type, instance, backup_set, subclient) "
                 "SELECT 1000000+n, 2, 100000+n, 100000+n/600, 58, 100000+n/200, 100000+n/20, 100000+n FROM k");
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Whether the child has ended (it is left to waitChild).
bool ended(pid_t child)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// The test's own hold of the store for writing, until release(): a later
// version's upgrade (the upgrade marker taken, a step added and the version
// raised in one transaction, committed at the release), or a plain write
// (rolled back).
class StoreHolder {
public:
    StoreHolder(const std::string& path, bool upgrade) : upgrade_(upgrade)
    {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        if (upgrade) {
            marker_ = ::open((path + "-upgrading").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            EXPECT_GE(marker_, 0);
            struct flock byte {};
            byte.l_type = F_WRLCK;
            byte.l_whence = SEEK_SET;
            byte.l_len = 1;
            EXPECT_EQ(::fcntl(marker_, F_OFD_SETLK, &byte), 0);
        }
        exec(db_, "BEGIN IMMEDIATE");
        if (upgrade)
            exec(db_, "CREATE TABLE IF NOT EXISTS later_step (x INTEGER); PRAGMA user_version=" +
                          std::to_string(tb::kLatestSchemaVersion + 1));
    }
    ~StoreHolder() { release(); }
    StoreHolder(const StoreHolder&) = delete;
    StoreHolder& operator=(const StoreHolder&) = delete;

    void release()
    {
        if (!db_) return;
        exec(db_, upgrade_ ? "COMMIT" : "ROLLBACK");
        sqlite3_close(db_);
        db_ = nullptr;
        if (marker_ >= 0) ::close(marker_);
        marker_ = -1;
    }

private:
    bool upgrade_;
    sqlite3* db_ = nullptr;
    int marker_ = -1;
};

class SchemaUpgradeProcessTest : public ::testing::Test {
protected:
    // One store of kNodes nodes and the client, made once: each test
    // takes a copy of it back to version 13.
    static void SetUpTestSuite()
    {
        source_ = new tb::TempHome("appmgr-upgrade-source");
        storeClient();
        fillNodes(source_->db());
    }
    static void TearDownTestSuite()
    {
        delete source_;
        source_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        ASSERT_EQ(tb::countIn(source_->db(), "SELECT COUNT(*) FROM app_node"), kNodes) << "the store to copy";
        ::setenv("YK_STORE_BUSY_TIMEOUT_MS", "50", 1);
    }
    void TearDown() override { ::unsetenv("YK_STORE_BUSY_TIMEOUT_MS"); }

    // The home's store: a copy of the one made above, as version 13 left it.
    void earlierStore()
    {
        tb::copyAsEarlier(source_->db(), home, kBackToThirteen);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
        exec(db, "PRAGMA journal_mode=WAL");
        sqlite3_close(db);
    }

    // Starts a child on its steps (see UpgradeChild.Run).
    pid_t start(const std::string& label, const std::string& steps)
    {
        return spawnChild(home.dir() + ":" + label + ":" + steps, "UpgradeChild.Run");
    }
    // Waits until the child waits for its go.
    void ready(const std::string& label)
    {
        EXPECT_TRUE(waitFor([&] { return exists(at(label) + ".ready"); })) << label << " did not get ready";
    }
    void go(const std::string& label)
    {
        ready(label);
        tb::writeWhole(at(label) + ".go", "");
    }
    std::vector<std::string> answers(const std::string& label) { return lines(at(label) + ".answers"); }
    std::string at(const std::string& label) const { return home.dir() + "/" + label; }

    // Lets the upgrader child (started on "h|r") go on its read and returns
    // once its upgrade holds the store for writing and the upgrade marker;
    // the upgrade holds on until releaseUpgrade.
    void goUpgrade(const std::string& upgrader)
    {
        go(upgrader);
        EXPECT_TRUE(waitFor([&] { return exists(at(upgrader) + ".hold.held"); }))
            << "the upgrade was not seen under way";
    }
    void releaseUpgrade(const std::string& upgrader) { tb::writeWhole(at(upgrader) + ".hold", ""); }

    // Whether the child has written in its log that it waits for an upgrade
    // (or has ended without).
    bool waits(pid_t child) const { return logged(child, kWaitText) > 0 || ended(child); }

    // Tells the child (on R, W or T) to fork; whether fork() returned there
    // while the wait under way goes on (the test ends that wait only after
    // this answered). A fork that waits for the end of that wait never
    // returns before it: the bound is only how long the test looks.
    bool forkReturns(const std::string& label)
    {
        tb::writeWhole(at(label) + ".fork", "");
        return waitFor([&] { return exists(at(label) + ".forked"); }, std::chrono::seconds(20));
    }

    // How many lines the process wrote to the debug logs of the home that
    // hold the text.
    int logged(pid_t pid, const std::string& text) const
    {
        const std::string dir = home.dir() + "/Log Files";
        const std::string who = " " + std::to_string(pid) + " ";
        int n = 0;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d))
                for (const std::string& line : lines(dir + "/" + e->d_name))
                    if (line.find(who) != std::string::npos && line.find(text) != std::string::npos) ++n;
            ::closedir(d);
        }
        return n;
    }

    // The store is up to date and whole, each node with its level names.
    void expectStoreUpToDate()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(tb::schemaVersion(db), tb::kLatestSchemaVersion);
        sqlite3_close(db);
        EXPECT_EQ(tb::countIn(home.db(), "SELECT COUNT(*) FROM app_node_name"), kNodes);
        tb::expectWholeDatabase(home.db());
    }

    static tb::TempHome* source_;
    tb::TempHome home{"appmgr-upgrade"};
};

tb::TempHome* SchemaUpgradeProcessTest::source_ = nullptr;

// A process that opens the store while another brings it up to date waits
// for that, whatever its first call is, and then answers: it does not
// bring the store up to date again.
TEST_F(SchemaUpgradeProcessTest, ProcessesThatOpenTheStoreDuringItsUpgradeWaitForItAndAnswer)
{
    earlierStore();
    const pid_t upgrader = start("upgrader", "h|r");
    const pid_t reader = start("reader", "|r");
    const pid_t writer = start("writer", "|w");
    goUpgrade("upgrader");
    go("reader");
    go("writer");
    EXPECT_TRUE(waitFor([&] { return waits(reader) && waits(writer); }));
    releaseUpgrade("upgrader");

    EXPECT_EQ(waitChild(upgrader), 0);
    EXPECT_EQ(waitChild(reader), 0);
    EXPECT_EQ(waitChild(writer), 0);
    const std::string stored = "r 0 " + std::to_string(kStoredPercent);
    EXPECT_EQ(answers("upgrader"), std::vector<std::string>{stored});
    EXPECT_EQ(answers("reader"), std::vector<std::string>{stored});
    EXPECT_EQ(answers("writer"), std::vector<std::string>{"w 0"});
    EXPECT_EQ(logged(upgrader, kUpgradeText), 1);
    EXPECT_EQ(logged(upgrader, kWaitText), 0);
    for (pid_t waiter : {reader, writer}) {
        SCOPED_TRACE(waiter == reader ? "reader" : "writer");
        EXPECT_EQ(logged(waiter, kWaitText), 1);
        EXPECT_EQ(logged(waiter, kUpgradeText), 0);
    }
    expectStoreUpToDate();
    YKClient client(kClient, false, 0);
    ClientProperties* props = client.getClientProperties(nullptr);
    ASSERT_NE(props, nullptr) << client.getErrorString();
    int value = 0;
    EXPECT_EQ(props->getPropertyByType<int>(value, "UpgradeWrite", APPMGR_PROP_INT, 0, nullptr, true), 0);
    EXPECT_EQ(value, kWrittenValue);
}

// An upgrader that dies leaves no one waiting: SQLite takes its upgrade
// back, and the process that waited brings the store up to date itself.
TEST_F(SchemaUpgradeProcessTest, AProcessWaitingForAnUpgraderThatDiesBringsTheStoreUpToDateItself)
{
    earlierStore();
    const pid_t upgrader = start("upgrader", "h|r");
    const pid_t reader = start("reader", "|r");
    goUpgrade("upgrader");
    go("reader");
    EXPECT_TRUE(waitFor([&] { return waits(reader); })) << "the reader did not wait";
    ASSERT_EQ(::kill(upgrader, SIGKILL), 0);
    EXPECT_EQ(waitChild(upgrader), 128 + SIGKILL);

    EXPECT_EQ(waitChild(reader), 0);
    EXPECT_EQ(answers("reader"), std::vector<std::string>{"r 0 " + std::to_string(kStoredPercent)});
    // The upgrader was killed inside its upgrade, which was taken back: the
    // reader's is the one that stands.
    EXPECT_EQ(logged(upgrader, "up to date at version"), 0);
    EXPECT_EQ(logged(reader, kUpgradeText), 1);
    expectStoreUpToDate();
}

// A process that had the store open already meets another that holds it
// for writing. Its reads go on meanwhile. A later version's upgrade (the
// marker of an upgrade held, a step added and the version raised in one
// transaction) is waited for past the busy timeout, and the write then goes
// through on the upgraded store; any other writer that holds the store past
// the busy timeout fails the write, as before.
TEST_F(SchemaUpgradeProcessTest, AnOpenProcessWaitsPastTheBusyTimeoutOnlyForAnUpgrade)
{
    struct Case {
        const char* holder;
        bool upgrade;
        int writeStatus;
    };
    const Case cases[] = {
        {"a later version's upgrade", true, 0},
        {"a plain write", false, YK_SESSION_LOCK_FAILED},
    };
    storeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        const std::string label = c.upgrade ? "open-upgrade" : "open-write";
        const pid_t child = start(label, "r|rw");
        ready(label);

        StoreHolder holder(home.db(), c.upgrade);
        go(label);
        // The holder lets go once the child waits past its busy timeout
        // (it says so in its log) or has answered.
        EXPECT_TRUE(waitFor([&] { return waits(child); }));
        holder.release();

        EXPECT_EQ(waitChild(child), 0);
        const std::string stored = "r 0 " + std::to_string(kStoredPercent);
        EXPECT_EQ(answers(label), (std::vector<std::string>{stored, stored, "w " + std::to_string(c.writeStatus)}));
        EXPECT_EQ(logged(child, kWaitText), c.upgrade ? 1 : 0);
    }
}

// A thread that opens the store while another process brings it up to date
// waits for that holding nothing a fork needs: another thread of its
// process forks at once, and the forked child reads the store (after the
// upgrade, which it waits for in turn). The thread then answers as usual.
TEST_F(SchemaUpgradeProcessTest, AForkBesideAThreadWaitingToOpenTheStoreDuringItsUpgradeGoesOnAtOnce)
{
    earlierStore();
    const pid_t upgrader = start("upgrader", "h|r");
    const pid_t forker = start("forker", "|R");
    goUpgrade("upgrader");
    go("forker");
    EXPECT_TRUE(waitFor([&] { return waits(forker); }));
    const bool forkReturned = forkReturns("forker");
    releaseUpgrade("upgrader");
    EXPECT_TRUE(forkReturned) << "fork() waited for the end of the upgrade";

    EXPECT_EQ(waitChild(upgrader), 0);
    EXPECT_EQ(waitChild(forker), 0);
    const std::string stored = "r 0 " + std::to_string(kStoredPercent);
    EXPECT_EQ(answers("forker"), (std::vector<std::string>{stored, "c 0"}));
    EXPECT_EQ(logged(forker, kWaitText), 1);
    EXPECT_EQ(logged(forker, kUpgradeText), 0);
    expectStoreUpToDate();
}

// The same for a write of a process that had the store open already and
// waits past the busy timeout for a later version's upgrade: in a
// statement of its own (one property) or in a write transaction (two).
TEST_F(SchemaUpgradeProcessTest, AForkBesideAWriteWaitingForAnUpgradePastTheBusyTimeoutGoesOnAtOnce)
{
    struct Case {
        const char* write;
        const char* label;
        const char* steps;
        const char* answer;
    };
    const Case cases[] = {
        {"one property", "fork-write-one", "r|W", "w 0"},
        {"two properties", "fork-write-two", "r|T", "t 0"},
    };
    storeClient();
    const std::string stored = "r 0 " + std::to_string(kStoredPercent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        const pid_t child = start(c.label, c.steps);
        ready(c.label);
        StoreHolder upgrade(home.db(), true);
        go(c.label);
        EXPECT_TRUE(waitFor([&] { return waits(child); }));
        const bool forkReturned = forkReturns(c.label);
        upgrade.release();
        EXPECT_TRUE(forkReturned) << "fork() waited for the end of the upgrade";

        EXPECT_EQ(waitChild(child), 0);
        EXPECT_EQ(answers(c.label), (std::vector<std::string>{stored, c.answer, "c 0"}));
        EXPECT_EQ(logged(child, kWaitText), 1);
    }
    YKClient client(kClient, false, 0);
    ClientProperties* props = client.getClientProperties(nullptr);
    ASSERT_NE(props, nullptr) << client.getErrorString();
    int value = 0;
    EXPECT_EQ(props->getPropertyByType<int>(value, "UpgradeWriteToo", APPMGR_PROP_INT, 0, nullptr, true), 0);
    EXPECT_EQ(value, kWrittenValue);
}

}  // namespace
