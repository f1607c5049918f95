// Debug log: level filter, line format, rotation, level from the store.
#include "EvDebug.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "PlatformTestHome.h"

namespace {

std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(readFile(path));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class EvDebugTest : public ::testing::Test {
protected:
    void SetUp() override { EvDebug::setDebugLevel(1); }
    void TearDown() override { EvDebug::setDebugLevel(1); }
    std::string logPath() const { return EvGetDefaultDebugFileInstance()->getFilePath(); }
    TempHome home;
};

TEST_F(EvDebugTest, LogPathFollowsTheEnvironment) {
    std::string name = program_invocation_short_name;
    EXPECT_EQ(home.dir() + "/logs/" + name + ".log", logPath());
    ::unsetenv("YK_LOG_DIR");
    EXPECT_EQ(home.dir() + "/Log Files/" + name + ".log", logPath());
    EvDebug().Debug("Op", "into the home");
    EXPECT_NE(std::string::npos, readFile(logPath()).find("[Op] into the home"));
}

TEST_F(EvDebugTest, EntryCarriesTimeThreadLabelAndTextVerbatim) {
    EvDebug d;
    d.Debug("Client::init", "value %d of %s: 100%% done", 7, "seven");
    d.Error("Client::init", "failed with 0x%x", 0xa0001);
    auto ls = lines(logPath());
    ASSERT_EQ(2u, ls.size());
    // "YYYY-MM-DD HH:MM:SS.mmm <pid> <tid> <tag> [<label>] <text>"
    std::istringstream first(ls[0]);
    std::string date, time, pid, tid, tag;
    first >> date >> time >> pid >> tid >> tag;
    EXPECT_EQ(10u, date.size());
    EXPECT_EQ(12u, time.size());
    EXPECT_EQ(std::to_string(::getpid()), pid);
    EXPECT_EQ("L1", tag);
    EXPECT_NE(std::string::npos, ls[0].find(" [Client::init] value 7 of seven: 100% done"));
    EXPECT_EQ(ls[0].size(), ls[0].find("done") + 4);
    EXPECT_NE(std::string::npos, ls[1].find(" ERROR [Client::init] failed with 0xa0001"));
}

TEST_F(EvDebugTest, LevelFilterAndErrorsAlwaysWritten) {
    struct Case {
        int current;
        int level;
        bool written;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, true}, {1, 2, false}, {3, 3, true}, {3, 4, false}, {0, 1, false}};
    EvDebug d;
    int n = 0;
    for (const auto& c : cases) {
        EvDebug::setDebugLevel(c.current);
        std::string text = "case " + std::to_string(n++);
        d.DebugLvl("Op", c.level, "%s", text.c_str());
        bool found = readFile(logPath()).find("[Op] " + text + "\n") != std::string::npos;
        EXPECT_EQ(c.written, found) << "current " << c.current << " level " << c.level;
    }
    EvDebug::setDebugLevel(-5);
    d.Error("Op", "errors pass any level");
    EXPECT_NE(std::string::npos, readFile(logPath()).find("ERROR [Op] errors pass any level"));
}

TEST_F(EvDebugTest, LevelComesFromTheStoreOnRefresh) {
    EvDebug d;
    d.refreshAllParams();
    EXPECT_EQ(1, EvDebug::getDebugLevel());  // default when absent
    YKPlatformInfo().setNumber("EventManager", "AppMgr_DEBUGLEVEL", 5);
    EXPECT_EQ(1, EvDebug::getDebugLevel());  // cached until refreshed
    d.refreshAllParams();
    EXPECT_EQ(5, EvDebug::getDebugLevel());
    home.writeStore("[EventManager]\nAppMgr_DEBUGLEVEL=garbage\n");
    d.refreshAllParams();
    EXPECT_EQ(1, EvDebug::getDebugLevel());
}

TEST_F(EvDebugTest, MultiLineTextStaysOneEntry) {
    EvDebug().Debug("Op", "first\nsecond\r\n");
    auto ls = lines(logPath());
    ASSERT_EQ(1u, ls.size());
    EXPECT_EQ(ls[0].size(), ls[0].find("[Op] first second") + std::string("[Op] first second").size());
}

TEST_F(EvDebugTest, LongEntriesAreNotTruncated) {
    std::string big(10000, 'x');
    EvDebug().Debug("Op", "<%s>", big.c_str());
    EXPECT_NE(std::string::npos, readFile(logPath()).find("[Op] <" + big + ">\n"));
}

// A text past the line cap keeps its head and says how much was left out;
// the cut never splits a character. Both the formatting and the plain entry
// roads are capped.
TEST_F(EvDebugTest, LongEntriesAreCutAtTheLineCap) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"ASCII", std::string(3 * EvMaxLogTextBytes, 'x')},
        // Two-byte characters from an odd offset: the cap falls inside one.
        {"UTF-8", "y" + [] {
             std::string t;
             while (t.size() < 2 * EvMaxLogTextBytes) t += "\xC3\xA9";
             return t;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(logPath().c_str());
        EvDebug().Debug("Op", "%s", c.text.c_str());
        EvDebug().Error("Op", "%s", c.text.c_str());
        auto ls = lines(logPath());
        ASSERT_EQ(2u, ls.size());
        for (const std::string& l : ls) {
            const std::size_t start = l.find("[Op] ") + 5;
            const std::string shown = l.substr(start);
            const std::size_t mark = shown.rfind("\xE2\x80\xA6 (");
            ASSERT_NE(std::string::npos, mark);
            EXPECT_LE(mark, EvMaxLogTextBytes);
            EXPECT_GE(mark, EvMaxLogTextBytes - 1);
            EXPECT_EQ(c.text.substr(0, mark), shown.substr(0, mark));
            EXPECT_EQ("\xE2\x80\xA6 (" + std::to_string(c.text.size() - mark) + " bytes left out)",
                      shown.substr(mark));
        }
    }
}

// Log lines may hold what only the owner may read: files are created 0600,
// the rotated one too, and a file an older build left wider is narrowed.
TEST_F(EvDebugTest, LogFilesAreTheOwnersOnly) {
    const auto mode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    EvDebugFileInstance inst(home.dir() + "/modes/own.log");
    inst.setMaxSizeBytes(200);
    EvDebug d(&inst);
    d.Debug("Mode", "first");
    EXPECT_EQ(0600, mode(inst.getFilePath()));
    for (int i = 0; i < 10; ++i) d.Debug("Mode", "entry %d %s", i, std::string(40, '.').c_str());
    EXPECT_EQ(0600, mode(inst.getFilePath()));
    EXPECT_EQ(0600, mode(inst.getFilePath() + ".1"));

    const std::string wide = home.dir() + "/modes/wide.log";
    ::mkdir((home.dir() + "/modes").c_str(), 0700);
    std::ofstream(wide) << "older line\n";
    ::chmod(wide.c_str(), 0644);
    EvDebugFileInstance widened(wide);
    EvDebug(&widened).Debug("Mode", "next");
    EXPECT_EQ(0600, mode(wide));
}

// The log in the temporary directory (neither YK_LOG_DIR nor YK_HOME set):
// TMPDIR names a directory anyone may write to, for the life of the object.
class SharedTmpLog {
public:
    explicit SharedTmpLog(const std::string& dir) : dir_(dir) {
        const char* tmp = std::getenv("TMPDIR");
        hadTmp_ = tmp != nullptr;
        if (tmp) oldTmp_ = tmp;
        ::mkdir(dir_.c_str(), 0777);
        ::chmod(dir_.c_str(), 01777);
        ::setenv("TMPDIR", dir_.c_str(), 1);
        ::unsetenv("YK_LOG_DIR");
        ::unsetenv("YK_HOME");
    }
    ~SharedTmpLog() {
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    std::string path() const { return dir_ + "/" + program_invocation_short_name + ".log"; }

private:
    std::string dir_, oldTmp_;
    bool hadTmp_ = false;
};

int modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Another user's file there, or anything that is not a regular file of this
// user's linked nowhere else, is left as it is and receives nothing.
TEST_F(EvDebugTest, InTheTemporaryDirectoryOnlyAFileOfThisUsersIsWritten) {
    SharedTmpLog shared(home.dir() + "/tmp");
    ASSERT_EQ(shared.path(), EvGetDefaultDebugFileInstance()->getFilePath());
    const std::string target = home.dir() + "/target";  // what a link leads to
    struct Case {
        const char* what;
        bool needsRoot;  // only root can give a file to another user
        void (*plant)(const std::string& path, const std::string& target);
        bool viaTarget;  // what stays as it was: the target, or the path itself
        int mode;
    };
    const Case cases[] = {
        {"symbolic link", false,
         [](const std::string& path, const std::string& target) { ::symlink(target.c_str(), path.c_str()); }, true,
         0644},
        {"hard link", false,
         [](const std::string& path, const std::string& target) { ::link(target.c_str(), path.c_str()); }, true,
         0644},
        {"another user's file", true,
         [](const std::string& path, const std::string& target) {
             ::rename(target.c_str(), path.c_str());
             ::chown(path.c_str(), 4242, 4242);
         },
         false, 0644},
        {"directory", false, [](const std::string& path, const std::string&) { ::mkdir(path.c_str(), 0755); }, false,
         0755},
    };
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;
        ++ran;
        std::ofstream(target) << "not the log\n";
        ::chmod(target.c_str(), 0644);
        c.plant(shared.path(), target);
        EvDebug().Debug("Shared", "line for %s", c.what);
        const std::string kept = c.viaTarget ? target : shared.path();
        EXPECT_EQ(c.mode, modeOf(kept));
        struct stat st {};
        if (::lstat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            EXPECT_EQ("not the log\n", readFile(kept));
        }
        ::unlink(shared.path().c_str());
        ::rmdir(shared.path().c_str());
        ::unlink(target.c_str());
    }
    EXPECT_GE(ran, 3);

    // A FIFO with a reader: nothing reaches the reader, and the writer does
    // not wait.
    ASSERT_EQ(0, ::mkfifo(shared.path().c_str(), 0600));
    const int reader = ::open(shared.path().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EvDebug().Debug("Shared", "line for a FIFO");
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    ::unlink(shared.path().c_str());

    // Once the path is free, the log is made there, the owner's only.
    EvDebug().Debug("Shared", "line for a fresh file");
    EXPECT_NE(std::string::npos, readFile(shared.path()).find("[Shared] line for a fresh file"));
    EXPECT_EQ(std::string::npos, readFile(shared.path()).find("line for a FIFO"));
    EXPECT_EQ(0600, modeOf(shared.path()));
}

// Rotation renames the log over whatever holds the old name (a link there
// is replaced, not followed) and goes on in a fresh file of its own.
TEST_F(EvDebugTest, RotationNeitherFollowsNorKeepsALinkAtTheOldName) {
    SharedTmpLog shared(home.dir() + "/tmp");
    const std::string target = home.dir() + "/target";
    std::ofstream(target) << "not the log\n";
    ::chmod(target.c_str(), 0644);
    EvDebugFileInstance inst(shared.path());
    inst.setMaxSizeBytes(300);
    ASSERT_EQ(0, ::symlink(target.c_str(), (shared.path() + ".1").c_str()));
    EvDebug d(&inst);
    for (int i = 0; i < 10; ++i) d.Debug("Rot", "entry %d %s", i, std::string(40, '.').c_str());
    EXPECT_EQ("not the log\n", readFile(target));
    EXPECT_EQ(0644, modeOf(target));
    struct stat st {};
    ASSERT_EQ(0, ::lstat((shared.path() + ".1").c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(std::string::npos, readFile(shared.path() + ".1").find("[Rot] entry "));
    EXPECT_NE(std::string::npos, readFile(shared.path()).find("[Rot] entry 9"));
}

TEST_F(EvDebugTest, RotatesToDotOneWhenOverTheLimit) {
    EvDebugFileInstance inst(home.dir() + "/rot/own.log");
    inst.setMaxSizeBytes(1000);
    EvDebug d(&inst);
    for (int i = 0; i < 40; ++i) d.Debug("Rot", "entry %03d %s", i, std::string(40, '.').c_str());
    std::string cur = readFile(inst.getFilePath());
    std::string old = readFile(inst.getFilePath() + ".1");
    EXPECT_LE(cur.size(), 1000u);
    EXPECT_LE(old.size(), 1000u);
    EXPECT_GT(old.size(), 800u);
    EXPECT_NE(std::string::npos, cur.find("entry 039"));
    // The newest entries are kept in order across the two files, each whole.
    auto a = lines(inst.getFilePath() + ".1"), b = lines(inst.getFilePath());
    a.insert(a.end(), b.begin(), b.end());
    int prev = -1;
    for (const auto& l : a) {
        size_t p = l.find("[Rot] entry ");
        ASSERT_NE(std::string::npos, p) << l;
        int n = std::stoi(l.substr(p + 12, 3));
        EXPECT_EQ(prev < 0 ? n : prev + 1, n);
        prev = n;
    }
    EXPECT_EQ(39, prev);
}

TEST_F(EvDebugTest, EventsAndTheGlobalWriter) {
    EvEvent ev("BackupSet::update");
    EXPECT_EQ("BackupSet::update", ev.getName());
    ev.Debug("Other::op", "named entry");
    ev.Debug("", "own-name entry");
    g_ptrLogWriter->write(1, "void f(int)", 42, "global %s", "writer");
    g_ptrLogWriter->write(2, "void f(int)", 43, "filtered out");
    std::string log = readFile(logPath());
    EXPECT_NE(std::string::npos, log.find("[Other::op] named entry"));
    EXPECT_NE(std::string::npos, log.find("[BackupSet::update] own-name entry"));
    EXPECT_NE(std::string::npos, log.find("[void f(int):42] global writer"));
    EXPECT_EQ(std::string::npos, log.find("filtered out"));
}

}  // namespace
