// Configuration store and platform information.
#include "YKPlatformInfo.h"
#include "YKPassword.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "PlatformTestHome.h"

namespace {

class PlatformInfoTest : public ::testing::Test {
protected:
    TempHome home;
    YKPlatformInfo info;
};

// Each case leaves key "key" of section "Sec" unreachable. A miss must return 0 and leave both
// out-arguments at their seeded values, 77 and "untouched". The cases run in this order over one
// home, and nothing here deletes a store once it is written, so the no-file case must come first.
TEST_F(PlatformInfoTest, AbsentKeysLeaveOutArgumentsUntouched) {
    struct Case {
        const char* what;
        const char* store;  // nullptr: no store file at all
    };
    const Case cases[] = {
        {"no store file", nullptr},
        {"empty store", ""},
        {"other section", "[Other]\nkey=5\n"},
        {"other key", "[Sec]\nkeyX=5\n"},
        {"key outside any section", "key=5\n[Sec]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only cases that carry text write the store, and each writeStore replaces the whole file,
        // so no case sees an earlier case's lines.
        if (c.store) home.writeStore(c.store);
        unsigned long long n = 77;
        std::string s = "untouched";
        EXPECT_EQ(0, info.getNumber("Sec", "key", n));
        EXPECT_EQ(0, info.getString("Sec", "key", s));
        EXPECT_EQ(77u, n);
        EXPECT_EQ("untouched", s);
    }
}

TEST_F(PlatformInfoTest, NumbersRoundTripAndBadNumbersReadAsAbsent) {
    // 18446744073709551615 is the largest unsigned 64-bit value, so reading it back unchanged
    // shows that no bits are lost on the way through the store.
    ASSERT_NE(0, info.setNumber("EventManager", "AppMgr_DEBUGLEVEL", 18446744073709551615ULL));
    unsigned long long n = 0;
    ASSERT_NE(0, info.getNumber("EventManager", "AppMgr_DEBUGLEVEL", n));
    EXPECT_EQ(18446744073709551615ULL, n);

    // Parse rules under test: "0x1F" reads as hex 31, "-1" reads as all bits set, and spaces
    // around both key and value are trimmed. Trailing letters, an empty value, and a value above
    // the 64-bit range all count as absent.
    home.writeStore("[N]\nhex=0x1F\nneg=-1\nspaced =  42  \ntext=12abc\nempty=\nhuge=99999999999999999999\n");
    struct Case {
        const char* key;
        bool found;
        unsigned long long value;
    };
    const Case cases[] = {{"hex", true, 31},  {"neg", true, ~0ULL},  {"spaced", true, 42},
                          {"text", false, 0}, {"empty", false, 0},   {"huge", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // v is seeded with 123 so that a miss can be seen to leave the out-argument untouched.
        unsigned long long v = 123;
        EXPECT_EQ(c.found, info.getNumber("N", c.key, v) != 0);
        EXPECT_EQ(c.found ? c.value : 123u, v);
    }
}

TEST_F(PlatformInfoTest, StringsWithAwkwardCharactersRoundTrip) {
    // Each value holds something that could clash with the line format: '=', line ends,
    // backslashes, brackets, comment marks, UTF-8 bytes, and an embedded NUL. The NUL survives
    // only because the explicit length 10 stops the literal from being cut at it.
    const std::string values[] = {
        "plain", "", "  leading and trailing  ", "a=b=c", "line1\nline2\r\n", "back\\slash\\x41",
        "[not a section]", "#not a comment", std::string("nul\0inside", 10), "\xc3\xa9t\xc3\xa9 UTF-8",
    };
    int i = 0;
    // The keys are k0 to k9, in a section whose name holds a '/' and a space. The index i ties
    // each key to its value for the read-back loop.
    for (const auto& v : values) ASSERT_NE(0, info.setString("Machines/client one", "k" + std::to_string(i++), v));
    ASSERT_NE(0, info.setString("Odd]Section", "key=with[=", "x"));
    // A second object reads the values back, so the check goes through the stored file rather than
    // through the writer's object.
    YKPlatformInfo fresh;
    i = 0;
    for (const auto& v : values) {
        std::string out;
        ASSERT_NE(0, fresh.getString("Machines/client one", "k" + std::to_string(i++), out));
        EXPECT_EQ(v, out);
    }
    std::string out;
    EXPECT_NE(0, fresh.getString("Odd]Section", "key=with[=", out));
    EXPECT_EQ("x", out);
    // Names match without regard to case.
    EXPECT_NE(0, fresh.getString("MACHINES/CLIENT ONE", "K0", out));
    EXPECT_EQ("plain", out);
}

TEST_F(PlatformInfoTest, MalformedStoreKeepsGoodEntriesAndNeverCrashes) {
    // Expected outcome: "a=1" and "b=2" stay readable, and the second "[Good]" adds to the first
    // section. The later "a=duplicate loses" is ignored because the first value wins. Lines under
    // "[Unclosed" or "[]" belong to no section, and a bad escape "\q" or a short "\x4" rejects its
    // value.
    std::string garbage = "\x01\x02\xff\xfe binary junk\n"
                          "[Good]\n"
                          "a=1\n"
                          "line without separator\n"
                          "bad=\\q escape\n"
                          "trunc=\\x4\n"
                          "=no key\n"
                          "[Unclosed\n"
                          "lost=1\n"
                          "[]\n"
                          "alsolost=1\n"
                          "[Good]\n"
                          "b=2\n"
                          "a=duplicate loses\n";
    // The three NUL bytes are appended with an explicit length because a string literal would stop
    // at the first NUL.
    garbage += std::string("\0\0\0", 3);
    home.writeStore(garbage);
    std::string s;
    EXPECT_NE(0, info.getString("Good", "a", s));
    EXPECT_EQ("1", s);
    EXPECT_NE(0, info.getString("Good", "b", s));
    EXPECT_EQ("2", s);
    // The empty key is checked too, so "=no key" must not become a readable entry.
    for (const char* key : {"bad", "trunc", "lost", "alsolost", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(0, info.getString("Good", key, s));
        EXPECT_EQ(0, info.getString("Unclosed", key, s));
    }
    // A write over a malformed store succeeds and keeps what could be read.
    ASSERT_NE(0, info.setNumber("Good", "c", 3));
    // Reading after the write shows that the first value of "a" survived the rewrite of the
    // damaged file.
    EXPECT_NE(0, info.getString("Good", "a", s));
    EXPECT_EQ("1", s);

    // Random bytes of every kind parse without a crash.
    unsigned seed = 12345;
    // The loop runs 50 rounds of 400 bytes from a linear congruential sequence with a fixed seed,
    // so every run sees the same input. Even rounds draw from characters of the store format,
    // which builds header-like and key-like fragments. Odd rounds take any byte value. The result
    // is ignored; only finishing without a crash is tested.
    for (int round = 0; round < 50; ++round) {
        std::string junk;
        for (int i = 0; i < 400; ++i) {
            seed = seed * 1103515245u + 12345u;
            const char alphabet[] = "[]=\\x0aF \n#;/ab";
            // sizeof alphabet - 1 leaves out the terminating NUL, so the index runs over the 15
            // visible entries, 0 to 14.
            junk += (round % 2) ? static_cast<char>(seed >> 16) : alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        home.writeStore(junk);
        info.getString("a", "b", s);
    }
}

TEST_F(PlatformInfoTest, RewritesKeepLinesThatDoNotParseInTheirPlaces) {
    // A damaged line (here a key line whose '=' became ':') must survive
    // other writes, or the value it held would be lost for good.
    home.writeStore("; hand-written note\n"
                    "stray=before any section\n"
                    "[Base]\n"
                    "# comment\n"
                    "a=1\n"
                    "sSecret:0123abcd\n"
                    "b=2\n"
                    "bad=\\q\n"
                    "[Unclosed\n"
                    "lost=1\n"
                    "[Other]\n"
                    "c=3\n");
    // The three writes run in order against one store, and the expected text below is the result
    // of all of them together.
    ASSERT_NE(0, info.setNumber("Base", "d", 4));
    ASSERT_NE(0, info.removeKey("Base", "a"));
    ASSERT_NE(0, info.setNumber("Unclosed", "e", 5));
    // The expected text shows these rules. A header comment is put first. Lines before any section
    // stay on top, and a blank line follows each section. The removed key's line is gone, while
    // damaged lines keep their places. The new "d" goes after them at the end of "[Base]". Writing
    // to "Unclosed" starts a new proper "[Unclosed]" at the end instead of reusing the damaged
    // header.
    EXPECT_EQ("# Local configuration store. Written by libYkLib; keep one key=value per line.\n"
              "; hand-written note\n"
              "stray=before any section\n"
              "\n"
              "[Base]\n"
              "# comment\n"
              "sSecret:0123abcd\n"
              "b=2\n"
              "bad=\\q\n"
              "d=4\n"
              "\n"
              "[Unclosed\n"
              "lost=1\n"
              "\n"
              "[Other]\n"
              "c=3\n"
              "\n"
              "[Unclosed]\n"
              "e=5\n"
              "\n",
              readFile(home.storePath()));
    std::string s;
    // "a" is gone after removeKey. "lost" stays unreadable because it still sits under the damaged
    // header, even though a real "[Unclosed]" now exists.
    EXPECT_EQ(0, info.getString("Base", "a", s));
    EXPECT_NE(0, info.getString("Base", "b", s));
    EXPECT_EQ("2", s);
    EXPECT_EQ(0, info.getString("Unclosed", "lost", s));
    // A second write gives the same text: kept lines do not pile up.
    const std::string once = readFile(home.storePath());
    ASSERT_NE(0, info.setNumber("Base", "d", 5));
    ASSERT_NE(0, info.setNumber("Base", "d", 4));
    EXPECT_EQ(once, readFile(home.storePath()));
}

// The non-blank lines of a store text, the file's own comment left out.
std::vector<std::string> storeLines(const std::string& text) {
    // Splitting is on '\n', and a last line without a line end is still taken. Empty lines and
    // lines starting with '#' are skipped, so the header comment and the blank separators that
    // writes add drop out of comparisons.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// The writes run in order on each case's store, and each expected list is derived from the one
// before it. So "remove a key" looks for "k=w" because the first write changed it. "Remove a
// section's last key" drops the "[New]" header along with "a=1".
TEST_F(PlatformInfoTest, EveryDamagedLineOutlivesEveryWrite) {
    // Each store holds [Other] with k=v and m=2 beside its damage; every
    // write leaves the damaged lines where they were, and the store keeps
    // reading as damaged (the cipher refuses to make a key in it).
    const struct {
        const char* what;
        const char* store;
    } cases[] = {
        {"header without its bracket, nothing under it", "[Base\n[Other]\nk=v\nm=2\n"},
        {"header without its bracket at the end", "[Other]\nk=v\nm=2\n[Base\n"},
        {"header without its bracket at the end, no line end", "[Other]\nk=v\nm=2\n[Base"},
        {"the same damaged header twice in a row", "[Base\n[Base\n[Other]\nk=v\nm=2\n"},
        {"the same damaged header twice apart", "[Base\n[Other]\nk=v\nm=2\n[Base\n"},
        {"damaged header with a line under it", "[Base\nlost=1\n[Other]\nk=v\nm=2\n"},
        {"header with no name", "[]\n[Other]\nk=v\nm=2\n"},
        {"header with a bad escape", "[Ba\\qse]\n[Other]\nk=v\nm=2\n"},
        {"damaged key line at the end", "[Other]\nk=v\nm=2\nbroken line\n"},
        {"damaged key line under a header met again", "[Other]\nk=v\nj=1\n[Base\n[Other]\nm=2\nbroken line\n"},
        {"damaged header between keys of one section", "[Other]\nk=v\nj=1\n[Base\n[Other]\nm=2\n"},
    };
    using Lines = std::vector<std::string>;
    const auto without = [](Lines lines, const Lines& gone) {
        // Each line in gone is erased at its first occurrence and must be present in lines.
        for (const std::string& line : gone) lines.erase(std::find(lines.begin(), lines.end(), line));
        return lines;
    };
    const auto plus = [](Lines lines, const Lines& added) {
        // New lines go at the very end, after any trailing damaged lines. New sections are
        // therefore expected after everything already in the store.
        lines.insert(lines.end(), added.begin(), added.end());
        return lines;
    };
    // Each write, and the store's lines it leaves from the lines before it.
    const struct {
        const char* what;
        std::function<int(YKPlatformInfo&)> write;
        std::function<Lines(const Lines&)> lines;
    } writes[] = {
        {"change a value", [](YKPlatformInfo& i) { return i.setString("Other", "k", "w"); },
         [&](const Lines& l) {
             Lines out = l;
             *std::find(out.begin(), out.end(), "k=v") = "k=w";
             return out;
         }},
        {"add a section", [](YKPlatformInfo& i) { return i.setString("New", "a", "1"); },
         [&](const Lines& l) { return plus(l, {"[New]", "a=1"}); }},
        {"add the damaged header's section", [](YKPlatformInfo& i) { return i.setString("Base", "x", "1"); },
         [&](const Lines& l) { return plus(l, {"[Base]", "x=1"}); }},
        {"remove a key", [](YKPlatformInfo& i) { return i.removeKey("Other", "k"); },
         [&](const Lines& l) { return without(l, {"k=w"}); }},
        {"remove a section's last key", [](YKPlatformInfo& i) { return i.removeKey("New", "a"); },
         [&](const Lines& l) { return without(l, {"[New]", "a=1"}); }},
        {"the same write again", [](YKPlatformInfo& i) { return i.setString("Base", "x", "2"); },
         [&](const Lines& l) {
             Lines out = l;
             *std::find(out.begin(), out.end(), "x=1") = "x=2";
             return out;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.writeStore(c.store);
        // The seeded stores have no '#' or blank lines, so their filtered lines start the chain as
        // they are.
        Lines expected = storeLines(c.store);
        for (const auto& w : writes) {
            SCOPED_TRACE(w.what);
            ASSERT_NE(0, w.write(info));
            expected = w.lines(expected);
            EXPECT_EQ(expected, storeLines(readFile(home.storePath())));
            // A 256-byte buffer is passed with its size in and out. After every write, encrypt
            // must still fail with YKPWD_KEY_DAMAGED, which shows the store still reads as
            // damaged.
            char out[256];
            unsigned long size = sizeof out;
            YKPassword cipher;
            EXPECT_EQ(0, cipher.encrypt("secret", out, &size));
            EXPECT_EQ(YKPWD_KEY_DAMAGED, cipher.getLastStatus());
        }
        std::string s;
        // After all six writes, "m" is untouched, "x" holds the last value written, and "lost" has
        // never become readable.
        EXPECT_NE(0, info.getString("Other", "m", s));
        EXPECT_EQ("2", s);
        EXPECT_NE(0, info.getString("Base", "x", s));
        EXPECT_EQ("2", s);
        EXPECT_EQ(0, info.getString("Base", "lost", s));
    }
}

TEST_F(PlatformInfoTest, StaleTemporaryFilesAreRemovedAndNewOnesArePrivate) {
    // Left by writers killed mid-write: full copies of the store.
    ASSERT_NE(0, info.setString("Base", "k", "v"));
    const std::string registry = home.dir() + "/Registry/";
    // Only temporaries of this instance's store, named "<store>.tmp." plus a suffix, count as
    // stale. Another instance's temporary and names that merely look alike must survive.
    const char* stale[] = {"Instance001.reg.tmp.a1B2c3", "Instance001.reg.tmp.zzzzzz"};
    const char* others[] = {"Instance002.reg.tmp.a1B2c3", "Instance001.reg.tmpx", "Instance001.reg.bak"};
    for (const char* name : stale) std::ofstream(registry + name) << "[Base]\nsPasswordCipherKey=00\n";
    for (const char* name : others) std::ofstream(registry + name) << "x";

    // The umask is cleared around the write, so the 0600 mode cannot come from the process mask.
    // It is restored before the asserts, so a failed assert does not leave it cleared.
    const mode_t oldMask = ::umask(0);
    const int ok = info.setString("Base", "k", "w");
    ::umask(oldMask);
    ASSERT_NE(0, ok);
    for (const char* name : stale) EXPECT_NE(0, ::access((registry + name).c_str(), F_OK)) << name;
    for (const char* name : others) EXPECT_EQ(0, ::access((registry + name).c_str(), F_OK)) << name;
    // The store is the renamed temporary file: private from its creation.
    struct stat st;
    ASSERT_EQ(0, ::stat(home.storePath().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
}

TEST_F(PlatformInfoTest, TemporaryFileOfARunningWriterIsKept) {
    ASSERT_NE(0, info.setString("Base", "k", "v"));
    // The temporary file has the same name form as a stale one. Only the lock held by the child
    // tells the parent's write that this file belongs to a running writer.
    const std::string tmp = home.storePath() + ".tmp.live01";
    int ready[2];
    // The pipe tells the parent that the child already holds the lock and has created its
    // temporary file. Only then does the parent start its write.
    ASSERT_EQ(0, ::pipe(ready));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A writer in the middle of its write: it holds the lock and its
        // temporary file exists until it renames it into place.
        int fd = ::open((home.storePath() + ".lock").c_str(), O_RDWR);
        // Child exit codes: 2 if the lock fails, 3 if the pipe write fails, 4 if the rename fails,
        // 1 if the temporary file vanished, and 0 if it was kept.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
        std::ofstream(tmp) << "[Base]\nk=v\nchild=1\n";
        if (::write(ready[1], "x", 1) != 1) ::_exit(3);
        ::usleep(300 * 1000);
        bool kept = ::access(tmp.c_str(), F_OK) == 0;
        if (::rename(tmp.c_str(), home.storePath().c_str()) != 0) ::_exit(4);
        ::_exit(kept ? 0 : 1);
    }
    char c;
    ASSERT_EQ(1, ::read(ready[0], &c, 1));
    // Because the parent must block here, any removal of stale temporaries that ran before taking
    // the lock would delete the child's file and make it exit with 1.
    EXPECT_NE(0, info.setString("Base", "parent", "1"));  // waits for the child's lock
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the running writer's temporary file was removed";
    std::string s;
    // Both keys present means the parent read the store after the child's rename and did not
    // overwrite the child's "child=1".
    EXPECT_NE(0, info.getString("Base", "child", s));
    EXPECT_NE(0, info.getString("Base", "parent", s));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(PlatformInfoTest, StoreDirectoryInPlaceOfFileReadsAsAbsent) {
    ::mkdir((home.dir() + "/Registry").c_str(), 0755);
    ::mkdir(home.storePath().c_str(), 0755);
    std::string s = "x";
    // A directory at the store path reads as absent and leaves s unchanged. A write fails and sets
    // a nonzero error code.
    EXPECT_EQ(0, info.getString("a", "b", s));
    EXPECT_EQ("x", s);
    EXPECT_EQ(0, info.setString("a", "b", "c"));
    EXPECT_NE(0, info.getLastError());
}

TEST_F(PlatformInfoTest, WithoutHomeReadsAreAbsentAndWritesFail) {
    ::unsetenv("YK_HOME");
    std::string s = "x";
    // With YK_HOME unset, reads miss and writes fail in the same way as with a directory in place
    // of the file.
    EXPECT_EQ(0, info.getString("a", "b", s));
    EXPECT_EQ("x", s);
    EXPECT_EQ(0, info.setString("a", "b", "c"));
    EXPECT_NE(0, info.getLastError());
}

TEST_F(PlatformInfoTest, WritesReplaceTheFileAndLeaveNoTemporaries) {
    ASSERT_NE(0, info.setString("S", "k", "v1"));
    struct stat before;
    ASSERT_EQ(0, ::stat(home.storePath().c_str(), &before));
    ASSERT_NE(0, info.setString("S", "k", "v2"));
    struct stat after;
    ASSERT_EQ(0, ::stat(home.storePath().c_str(), &after));
    // A new inode: the content was renamed into place, not rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);

    DIR* d = ::opendir((home.dir() + "/Registry").c_str());
    ASSERT_NE(nullptr, d);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    // Only the store and its lock file may remain. Any leftover temporary from the two writes
    // fails here with its name.
    for (const auto& n : names) EXPECT_TRUE(n == "Instance001.reg" || n == "Instance001.reg.lock") << n;

    // Removing a key.
    EXPECT_NE(0, info.removeKey("S", "k"));
    // A second removal of the same key returns 0 because the key is already gone.
    EXPECT_EQ(0, info.removeKey("S", "k"));
    std::string s = "x";
    EXPECT_EQ(0, info.getString("S", "k", s));
}

TEST_F(PlatformInfoTest, ReadersNeverSeeAHalfWrittenValue) {
    // The two values differ in length and letter. A torn read, mixing parts of both or cut short,
    // cannot equal either of them.
    const std::string a(20000, 'A'), b(30000, 'B');
    ASSERT_NE(0, info.setString("Big", "v", a));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            // Each reader has its own object. A failed read and a value other than exactly a or b
            // both count as bad.
            YKPlatformInfo r;
            while (!stop) {
                std::string v;
                if (!r.getString("Big", "v", v) || (v != a && v != b)) ++bad;
                ++reads;
            }
        });
    }
    // The writes alternate, starting with b when i is 0, so the value changes on every one of the
    // 100 writes.
    for (int i = 0; i < 100; ++i) ASSERT_NE(0, info.setString("Big", "v", (i % 2) ? a : b));
    while (reads < 100) std::this_thread::yield();
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(0, bad.load());
}

TEST_F(PlatformInfoTest, ConcurrentWritersLoseNoUpdate) {
    const int kThreads = 8, kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes its own section with its own object. If a write were based on a stale
        // read of the file, another thread's keys would go missing in the check below. For
        // example, thread 3 writes key k7 as 3007.
        threads.emplace_back([t] {
            YKPlatformInfo w;
            for (int k = 0; k < kKeys; ++k) w.setNumber("T" + std::to_string(t), "k" + std::to_string(k), t * 1000 + k);
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            unsigned long long v = 0;
            ASSERT_NE(0, info.getNumber("T" + std::to_string(t), "k" + std::to_string(k), v));
            EXPECT_EQ(static_cast<unsigned long long>(t * 1000 + k), v);
        }
    }
}

TEST_F(PlatformInfoTest, ConcurrentProcessesLoseNoUpdate) {
    const int kProcs = 3, kKeys = 20;
    std::vector<pid_t> pids;
    for (int p = 0; p < kProcs; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child counts its failed writes and exits with that count. With at most 20
            // writes, the count fits in an exit status, and any failure makes it nonzero.
            YKPlatformInfo w;
            int failures = 0;
            for (int k = 0; k < kKeys; ++k)
                if (!w.setNumber("P" + std::to_string(p), "k" + std::to_string(k), k)) ++failures;
            ::_exit(failures);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcs; ++p) {
        for (int k = 0; k < kKeys; ++k) {
            unsigned long long v = 999;
            EXPECT_NE(0, info.getNumber("P" + std::to_string(p), "k" + std::to_string(k), v));
            EXPECT_EQ(static_cast<unsigned long long>(k), v);
        }
    }
}

TEST_F(PlatformInfoTest, OutsideEditsAreSeenByTheNextRead) {
    home.writeStore("[S]\nk=1\n");
    std::string s;
    ASSERT_NE(0, info.getString("S", "k", s));
    EXPECT_EQ("1", s);
    // A change to the file between two reads must show up on the second read, so the first read's
    // content is not reused.
    home.writeStore("[S]\nk=2\n");
    ASSERT_NE(0, info.getString("S", "k", s));
    EXPECT_EQ("2", s);
}

TEST_F(PlatformInfoTest, FocusSelectsTheStore) {
    // The default focus is Instance001. YK_FOCUS overrides it, and setFocus overrides even the set
    // environment variable, as the following checks show.
    EXPECT_EQ("Instance001", YKPI_Focus::getFocus());
    ::setenv("YK_FOCUS", "Instance002", 1);
    EXPECT_EQ("Instance002", YKPI_Focus::getFocus());
    YKPlatformInfo two;
    EXPECT_EQ(home.storePath("Instance002"), two.getStorePath());
    ASSERT_NE(0, two.setString("S", "k", "two"));
    YKPI_Focus::setFocus("Instance003");
    EXPECT_EQ("Instance003", YKPI_Focus::getFocus());
    // Clearing the static focus and the variable returns later code in this test, and later tests,
    // to the default store.
    YKPI_Focus::setFocus("");
    ::unsetenv("YK_FOCUS");

    std::string s = "none";
    // info still reads Instance001, where "S/k" was never written, so s stays "none" and the call
    // returns 0.
    EXPECT_EQ(0, info.getString("S", "k", s));  // Instance001
    // The per-object setFocus switches only this object to Instance002's store, where "two" was
    // written above.
    info.setFocus("Instance002");
    EXPECT_NE(0, info.getString("S", "k", s));
    EXPECT_EQ("two", s);
}

TEST_F(PlatformInfoTest, MachineAndPackageQueries) {
    home.writeStore(
        "[Base]\nnCloudLaptop=1\n"
        "[Machines/alpha]\nsHOSTNAME=alpha.example.com\n"
        "[Machines/beta]\nnTempCLIENTID=7\n"
        "[Machines/beta/sub]\nx=1\n"
        "[Packages]\nsInstalled= 1, 702 ,-3,\n");
    // Clients are sections directly under "Machines/". "Machines/beta/sub" is not listed. beta has
    // no "sHOSTNAME", so its host name lookup misses and leaves host untouched.
    std::vector<std::string> clients;
    EXPECT_NE(0, info.getClientList(clients));
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta"}), clients);
    std::string host = "untouched";
    EXPECT_NE(0, info.getClientHostName("alpha", host));
    EXPECT_EQ("alpha.example.com", host);
    host = "untouched";
    EXPECT_EQ(0, info.getClientHostName("beta", host));
    EXPECT_EQ("untouched", host);
    std::vector<int> packages;
    // "sInstalled" is split on commas with spaces trimmed. Negative numbers are accepted and the
    // trailing empty item is ignored, giving 1, 702, -3.
    EXPECT_NE(0, info.GetListOfInstalledPackages(packages));
    EXPECT_EQ((std::vector<int>{1, 702, -3}), packages);
    EXPECT_TRUE(info.IsCloudLaptopClient());

    home.writeStore("[Packages]\nsInstalled=1,x\n");
    packages = {9};
    // One item that is not a number fails the whole list, and the vector keeps its earlier {9}.
    EXPECT_EQ(0, info.GetListOfInstalledPackages(packages));
    EXPECT_EQ(std::vector<int>{9}, packages);
    EXPECT_FALSE(info.IsCloudLaptopClient());
    // With no "Machines/" sections, getClientList returns 0 and leaves clients empty, although it
    // held two names before the call.
    EXPECT_EQ(0, info.getClientList(clients));
    EXPECT_TRUE(clients.empty());
}

TEST_F(PlatformInfoTest, BaseAndRuvadarerDefaults) {
    YKPI_Base base;
    // With no matching entries, the platform type defaults to 4, both directories default to the
    // home directory, and the korvel id defaults to 0.
    EXPECT_EQ(4u, base.getPlatformType());
    EXPECT_EQ(home.dir(), base.getHomeDirectory());
    EXPECT_EQ(home.dir(), base.getInstallDirectory());
    YKPI_Ruvadarer r;
    EXPECT_EQ(0u, r.getKorvelId());

    home.writeStore("[Base]\nnPlatformType=3\ndINSTALLDIR=/opt/yk\n[Ruvadare]\nnKorvelId=12\n");
    // The same objects pick up the new store's values on their next call. These come from
    // "nPlatformType", "dINSTALLDIR" and "nKorvelId" under "[Ruvadare]".
    EXPECT_EQ(3u, base.getPlatformType());
    EXPECT_EQ("/opt/yk", base.getInstallDirectory());
    EXPECT_EQ(12u, r.getKorvelId());
}

}  // namespace
