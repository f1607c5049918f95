// A temporary home directory for benchmarks that load the reference back end:
// it holds links to the two back-end libraries of the build and is made the
// process's YK_HOME; the destructor removes it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

class BenchHome {
public:
    BenchHome()
    {
        char tmpl[] = "/tmp/appmgr-bench.XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        dir_ = made ? made : "/tmp";
        for (const char* lib : {"libYKVevOvuRud.so", "libYKAppMgrDB.so"})
            (void)::symlink((libDir() + "/" + lib).c_str(), (dir_ + "/" + lib).c_str());
        ::setenv("YK_HOME", dir_.c_str(), 1);
    }
    ~BenchHome()
    {
        if (dir_ != "/tmp") (void)std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    const std::string& dir() const { return dir_; }
    std::string db() const { return dir_ + "/AppMgrDB/appmgr.db"; }

private:
    static std::string libDir()
    {
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
        return exe.substr(0, exe.rfind('/')) + "/../lib";
    }

    std::string dir_;
};
