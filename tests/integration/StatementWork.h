// The work the reference back end's statements do, as SQLite counts it:
// virtual-machine steps and the steps of full scans, read from each
// statement when it finishes, and the pages its connection asked its cache
// for and wrote. The back end's connection is one of the test
// process's SQLite library (both link the same one): an automatic
// extension, called for every connection opened after it is registered,
// lets a test read those counts from the back end's statements. With
// YK_SHOW_STATEMENTS set, each recorded statement's steps, pages and text
// go to the standard error, and each measured run's steps in all, to find
// what a run that grew spent its steps on.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "BackendHome.h"

namespace tb {
namespace work {

// The work of the statements run while recording.
struct Work {
    long steps = 0;                  // virtual-machine steps
    long scanSteps = 0;              // steps of full scans of a table or an index
    long pages = 0;                  // pages asked of the connection's cache
    long pagesWritten = 0;           // pages written (to the log, at commit)
    std::set<std::string> scanning;  // the statements that scanned
};

inline bool recording = false;
inline Work recorded;

// Each statement's counts (and its connection's page counts) are read and
// reset when it finishes, recorded or not, so that a recorded run counts its
// own work only.
inline int onStatementEnd(unsigned type, void*, void* p, void*)
{
    if (type != SQLITE_TRACE_PROFILE) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const int steps = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
    const int scans = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    sqlite3* db = sqlite3_db_handle(stmt);
    int hits = 0, misses = 0, writes = 0, high = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_HIT, &hits, &high, 1);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &high, 1);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &writes, &high, 1);
    if (!recording) return 0;
    if (std::getenv("YK_SHOW_STATEMENTS"))
        std::fprintf(stderr, "%8d %6d %.160s\n", steps, hits + misses, sqlite3_sql(stmt));
    recorded.steps += steps;
    recorded.scanSteps += scans;
    recorded.pages += hits + misses;
    recorded.pagesWritten += writes;
    if (scans) recorded.scanning.insert(sqlite3_sql(stmt));
    return 0;
}

inline int countStatements(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, onStatementEnd, nullptr);
    return SQLITE_OK;
}

using Extension = void (*)();

inline Work measure(const std::function<void()>& op)
{
    recorded = Work{};
    recording = true;
    op();
    recording = false;
    if (std::getenv("YK_SHOW_STATEMENTS")) std::fprintf(stderr, "%8ld steps in all\n", recorded.steps);
    return recorded;
}

inline std::string listed(const std::set<std::string>& statements)
{
    std::ostringstream out;
    for (const std::string& sql : statements) out << "\n  " << sql;
    return out.str();
}

// The work of one run of an operation: counted, with no scan; in the
// second round (1) within what the first took, kept in `first` (the slack
// covers a few more rows met by the way).
inline void checkWork(const Work& work, int round, Work& first)
{
    ASSERT_GT(work.steps, 0) << "the back end's statements were not counted";
    EXPECT_EQ(work.scanSteps, 0) << "statements that scanned:" << listed(work.scanning);
    if (round == 0) {
        first = work;
        return;
    }
    EXPECT_LE(work.steps, first.steps * 3 / 2 + 200)
        << "the work grew from " << first.steps << " steps to " << work.steps;
}

// One read of a work test: what it is, and the calls it makes.
struct WorkRead {
    const char* what;
    std::function<void()> run;
};

// Runs each read in the store as it is, then again after grow(): it scans
// nothing either time, and its work stays within what it took first.
template <size_t N>
void checkReads(const WorkRead (&reads)[N], const std::function<void()>& grow)
{
    Work first[N];
    for (int round = 0; round < 2; ++round) {
        if (round == 1) grow();
        for (size_t i = 0; i < N; ++i) {
            SCOPED_TRACE(std::string(reads[i].what) + (round ? " in the larger store" : ""));
            checkWork(measure(reads[i].run), round, first[i]);
        }
    }
}

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAppType = 58;

// Counts the back end's statements from the first connection it opens
// (registered before the home's database is first opened).
class StatementWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<Extension>(countStatements)), SQLITE_OK);
    }
    void TearDown() override { sqlite3_cancel_auto_extension(reinterpret_cast<Extension>(countStatements)); }

    static unsigned long newClient(const std::string& name)
    {
        YKClient client(name, false, 0);
        EXPECT_EQ(client.create(nullptr), 0) << client.getErrorString();
        unsigned long id = 0;
        client.getClientId(id, nullptr);
        return id;
    }

    static AppIdInfo createNode(unsigned long client, const std::string& instance, const std::string& backupSet,
                                const std::string& subclient)
    {
        ApplicationId node(kKorvel, client, kAppType, instance, backupSet, subclient);
        EXPECT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        return *node.getAppIdInfo();
    }
};

// Runs statements on the store `database` in one transaction, as another writer
// (or an earlier build's writes) would.
inline void storeSql(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, ("BEGIN;" + sql + ";COMMIT;").c_str(), nullptr, nullptr, &msg), SQLITE_OK)
        << (msg ? msg : "") << " in " << sql;
    sqlite3_free(msg);
    sqlite3_close(db);
}

// The first column of the first row of a query on the store `database`, -1 when it
// gives none.
inline long firstValue(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

}  // namespace work
}  // namespace tb
