// A temporary home directory for benchmarks that load the reference back end:
// it holds links to the two back-end libraries of the build (or of the
// directory BENCH_BACKEND_DIR names, to run another build's back end) and is
// made the process's YK_HOME. The destructor removes it; a home that is still there
// when the program exits (a benchmark that gives up through std::exit, even
// halfway through building its fixture) is removed at exit.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

class BenchHome {
public:
    BenchHome()
    {
        char tmpl[] = "/tmp/appmgr-bench.XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        dir_ = made ? made : "/tmp";
        if (made) keep(dir_);
        for (const char* lib : {"libYKVevOvuRud.so", "libYKAppMgrDB.so"})
            (void)::symlink((libDir() + "/" + lib).c_str(), (dir_ + "/" + lib).c_str());
        ::setenv("YK_HOME", dir_.c_str(), 1);
    }
    ~BenchHome()
    {
        if (dir_ == "/tmp") return;
        removeDir(dir_);
        std::vector<std::string>& homes = live();
        homes.erase(std::remove(homes.begin(), homes.end(), dir_), homes.end());
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    const std::string& dir() const { return dir_; }
    std::string db() const { return dir_ + "/AppMgrDB/appmgr.db"; }

private:
    static std::string libDir()
    {
        if (const char* other = std::getenv("BENCH_BACKEND_DIR"); other && *other) return other;
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
        return exe.substr(0, exe.rfind('/')) + "/../lib";
    }

    static void removeDir(const std::string& dir) { (void)std::system(("rm -rf '" + dir + "'").c_str()); }

    // The homes made and not yet removed. Never destroyed, so that it is
    // still there for the exit handler and for homes that static objects
    // own, whatever order the exit takes them in.
    static std::vector<std::string>& live()
    {
        static auto* homes = new std::vector<std::string>;
        return *homes;
    }
    static void removeLive()
    {
        for (const std::string& dir : live()) removeDir(dir);
        live().clear();
    }
    static void keep(const std::string& dir)
    {
        static const bool atExit = std::atexit(&BenchHome::removeLive) == 0;
        (void)atExit;
        live().push_back(dir);
    }

    std::string dir_;
};
