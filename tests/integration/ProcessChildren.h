// What the tests that run this test program again as child processes
// share: starting a child on one task and waiting for it, reading what it
// left in files, and checking the database afterwards.
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

// Waits up to limit (20 seconds) for done(); its last answer.
template <class Fn>
bool waitFor(Fn&& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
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

}  // namespace tb
