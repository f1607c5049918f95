// A fresh temporary product home for one test: YK_HOME and YK_LOG_DIR point
// into it, YK_FOCUS is unset, and the directory is removed afterwards.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "YKPlatformInfo.h"

// Owns a temporary directory for one test's lifetime. Construction points the environment at it
// and destruction deletes it, so tests in one process do not see each other's files.
class TempHome {
public:
    TempHome() {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp.
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/yk_home_XXXXXX";
        dir_ = tmpl;
        // mkdtemp replaces the X's in place inside dir_'s buffer. No test can run without the
        // directory, so failure aborts.
        if (!::mkdtemp(&dir_[0])) std::abort();
        ::setenv("YK_HOME", dir_.c_str(), 1);
        ::setenv("YK_LOG_DIR", (dir_ + "/logs").c_str(), 1);
        ::unsetenv("YK_FOCUS");
        YKPI_Focus::setFocus("");
    }
    // FTW_DEPTH makes nftw visit a directory's entries before the directory itself, so remove
    // finds each directory empty. FTW_PHYS removes symbolic links instead of following them.
    ~TempHome() {
        ::nftw(dir_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
               FTW_DEPTH | FTW_PHYS);
        ::unsetenv("YK_HOME");
        ::unsetenv("YK_LOG_DIR");
    }
    // A copy would delete the same directory a second time.
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& dir() const { return dir_; }
    std::string storePath(const std::string& focus = "Instance001") const {
        return dir_ + "/Registry/" + focus + ".reg";
    }
    // Writes raw content as the store of a focus.
    void writeStore(const std::string& content, const std::string& focus = "Instance001") const {
        ::mkdir((dir_ + "/Registry").c_str(), 0755);
        // The content goes to a side file that is renamed over the store, replacing it in one
        // step. The temporary stream closes at the end of its statement, before the rename.
        std::string tmp = storePath(focus) + ".test";
        std::ofstream(tmp, std::ios::binary) << content;
        ::rename(tmp.c_str(), storePath(focus).c_str());
    }

private:
    std::string dir_;
};

// Returns the file's bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
