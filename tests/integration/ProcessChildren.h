// What the tests that run this test program again as child processes
// share: starting a child on one task and waiting for it (or killing it in
// a node creation's post-create step), reading what it left in files, and
// checking the database afterwards.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"

namespace tb {

// Starts this program again as a child that runs only the test `runner`
// (default BackendChild.Run), with its task in APPMGR_BACKEND_CHILD;
// returns its pid.
inline pid_t spawnChild(const std::string& task, const char* runner = "BackendChild.Run")
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("APPMGR_BACKEND_CHILD", task.c_str(), 1);
        // The child runs its one test whatever shard the parent ran in.
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        if (FILE* quiet = std::fopen("/dev/null", "w")) ::dup2(fileno(quiet), STDOUT_FILENO);  // failures go to stderr
        char exe[] = "/proc/self/exe";
        std::string filter = std::string("--gtest_filter=") + runner;
        char* argv[] = {exe, filter.data(), nullptr};
        ::execv(exe, argv);
        ::_exit(127);
    }
    return pid;
}

inline int waitChild(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string p; std::getline(in, p, ':');) parts.push_back(p);
    return parts;
}

// How many rows the query counts in the database (-1 when it cannot).
inline long countIn(const std::string& db, const char* sql)
{
    sqlite3* conn = nullptr;
    long n = -1;
    if (sqlite3_open(db.c_str(), &conn) == SQLITE_OK) {
        sqlite3_busy_timeout(conn, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return n;
}

// The database file passes SQLite's integrity and foreign-key checks.
inline void expectWholeDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const unsigned char* verdict = sqlite3_column_text(stmt, 0);
    EXPECT_STREQ(verdict ? reinterpret_cast<const char*>(verdict) : "(no answer)", "ok");
    sqlite3_finalize(stmt);
    EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

inline bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The lines of a text file (none when it cannot be read).
inline std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// How long a wait for an event may take before the test counts it as never
// coming: a bound that only a failing run reaches (a loaded machine running
// a sanitizer build takes seconds to start a child), never what a test
// decides by.
constexpr std::chrono::milliseconds kEventLimit = std::chrono::minutes(2);

// Waits up to limit for done(); its last answer.
template <class Fn>
bool waitFor(Fn&& done, std::chrono::milliseconds limit = kEventLimit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Writes text to path whole: a reader that sees the file sees all of it.
inline void writeWhole(const std::string& path, const std::string& text)
{
    { std::ofstream(path + ".tmp") << text; }
    EXPECT_EQ(::rename((path + ".tmp").c_str(), path.c_str()), 0);
}

// A node creation whose post-create step runs `step`, then answers `answer`.
struct Stepping : ApplicationId {
    using ApplicationId::ApplicationId;
    std::function<void()> step;
    int answer = 0;
    int postCreateCallBack(int, std::string, void*, unsigned long) override
    {
        if (step) step();
        return answer;
    }
};

// Starts the child task (one whose node creation hangs in its post-create
// step once it has left the file `hanging`) and kills it there.
inline void killInStep(const std::string& task, const std::string& hanging, const char* runner)
{
    pid_t creator = spawnChild(task, runner);
    ASSERT_TRUE(waitFor([&] { return exists(hanging); })) << "the creator did not reach its step";
    ASSERT_EQ(::kill(creator, SIGKILL), 0);
    EXPECT_EQ(waitChild(creator), 128 + SIGKILL);
}

}  // namespace tb
