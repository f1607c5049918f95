// Local configuration store and platform information.
#include "ConfigStore.h"
#include "YKPlatformInfo.h"
#include "YkForkGuard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ykstore {

namespace {

// Folds only the ASCII letters A to Z, so matching does not depend on the locale, and bytes of
// UTF-8 characters are left unchanged.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Gives the value of a hex digit in either case, or -1 when the character is not one. unescape
// uses -1 to reject a malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes a byte as "\x" and two lowercase hex digits. For example '=' (0x3d) becomes "\x3d".
// unescape reverses this.
void appendHexEscape(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0xf];
}

// extra: characters escaped in addition to control characters and '\\'.
std::string escape(const std::string& s, const char* extra, bool edgeBlanks) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A blank is escaped only when it is the first or last byte, because trimBlanks would
        // otherwise strip it on the next read. For example " a " becomes "\x20a\x20".
        bool edge = edgeBlanks && (i == 0 || i + 1 == s.size()) && isBlank(static_cast<char>(c));
        // Control bytes include '\n' and '\r', so an escaped text can never split the line it is
        // written on.
        if (c < 0x20 || c == 0x7f || c == '\\' || std::strchr(extra, c) != nullptr || edge) {
            appendHexEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// False on a malformed escape.
bool unescape(const std::string& s, std::string& out) {
    // Each backslash must begin exactly four bytes, "\x" and two hex digits. Anything else fails
    // the whole text instead of passing it through.
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // The escape needs positions i+1 to i+3 inside s. A backslash in the last three bytes is
        // therefore malformed.
        if (i + 3 >= s.size() || s[i + 1] != 'x') return false;
        int hi = hexValue(s[i + 2]);
        int lo = hexValue(s[i + 3]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

// Also strips '\r', so a file saved with CRLF line ends parses the same as one with LF.
std::string trimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (isBlank(s[b]) || s[b] == '\r')) ++b;
    while (e > b && (isBlank(s[e - 1]) || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Index of the first unescaped '=' ('=' inside a key is always escaped).
size_t findSeparator(const std::string& line) { return line.find('='); }

}  // namespace

// Equal only when lengths match and every byte matches after ASCII folding. Bytes of 0x80 and
// above must be identical.
bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Opaque sections are skipped. Their name holds a raw damaged header, which must never match a
// lookup.
Section* Store::findSection(const std::string& name) {
    for (auto& s : sections_)
        if (!s.opaque && equalNoCase(s.name, name)) return &s;
    return nullptr;
}

// Scans every non-opaque section of that name in file order. A key under a repeated header is
// therefore found when no earlier header of the name has it.
std::pair<const Section*, size_t> Store::findEntry(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_) {
        if (s.opaque || !equalNoCase(s.name, section)) continue;
        for (size_t i = 0; i < s.entries.size(); ++i)
            if (equalNoCase(s.entries[i].first, key)) return {&s, i};
    }
    return {nullptr, 0};
}

const std::string* Store::find(const std::string& section, const std::string& key) const {
    const auto at = findEntry(section, key);
    // The pointer points into sections_, so it is valid only until the next change to this store.
    return at.first ? &at.first->entries[at.second].second : nullptr;
}

void Store::set(const std::string& section, const std::string& key, const std::string& value) {
    const auto at = findEntry(section, key);
    if (at.first) {
        // findEntry is const and hands back a const pointer. Turning it into an index recovers
        // mutable access to the same section.
        sections_[static_cast<size_t>(at.first - sections_.data())].entries[at.second].second = value;
        return;
    }
    Section* s = findSection(section);
    if (!s) {
        // A new section is appended at the end, so serialize writes it after every existing one.
        sections_.emplace_back();
        s = &sections_.back();
        s->name = section;
    }
    s->entries.emplace_back(key, value);
}

bool Store::remove(const std::string& section, const std::string& key) {
    const auto at = findEntry(section, key);
    if (!at.first) return false;
    Section& s = sections_[static_cast<size_t>(at.first - sections_.data())];
    const size_t i = at.second;
    // After the erase, kept lines that stood after the removed entry move back by one, so each
    // comment keeps its neighbours. For example, (2,"#c") over entries e0..e2 becomes (1,"#c")
    // after removing e0, and it still precedes e2.
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(i));
    for (auto& line : s.kept)
        if (line.first > i) --line.first;
    return true;
}

// The search order is each section's name, then its keys and values in pairs, then its kept lines.
// It stops at the first true.
bool Store::anyText(const std::function<bool(const std::string&)>& fn) const {
    for (const auto& s : sections_) {
        if (fn(s.name)) return true;
        for (const auto& e : s.entries)
            if (fn(e.first) || fn(e.second)) return true;
        for (const auto& line : s.kept)
            if (fn(line.second)) return true;
    }
    return false;
}

namespace {
const char kFileComment[] = "# Local configuration store. Written by libYkLib; keep one key=value per line.";
}

// Parsing never fails. Anything it cannot read is kept verbatim and recorded by clearing clean_.
Store Store::parse(const std::string& text) {
    Store store;
    // Lines before the first header live in an opaque section of no name.
    store.sections_.emplace_back();
    store.sections_.back().opaque = true;
    Section* current = &store.sections_.back();
    // Each kept line stores how many entries preceded it in its section. serialize uses that count
    // to put the line back in the same place.
    const auto keep = [&](const std::string& raw, bool fault) {
        current->kept.emplace_back(current->entries.size(), raw);
        if (fault) store.clean_ = false;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // The raw, untrimmed line is what gets kept, so comments and damaged lines round-trip byte
        // for byte.
        const std::string raw = text.substr(pos, end - pos);
        std::string line = trimBlanks(raw);
        // A final line without '\n' ends the loop, because pos then passes text.size().
        pos = end + 1;
        // serialize always writes kFileComment first. Skipping it here stops it from piling up as
        // a kept line on each rewrite.
        if (line.empty() || line == kFileComment) continue;
        if (line[0] == '#' || line[0] == ';') {
            keep(raw, false);
            continue;
        }
        if (line[0] == '[') {
            std::string name;
            // A header fails when it lacks a closing ']', has a bad escape, or unescapes to an
            // empty name. For example "[]" and "[a" both become opaque sections.
            if (line.size() < 2 || line.back() != ']' || !unescape(line.substr(1, line.size() - 2), name) ||
                name.empty()) {
                store.sections_.emplace_back();
                current = &store.sections_.back();
                current->name = raw;
                current->opaque = true;
                store.clean_ = false;
                continue;
            }
            // A header met again starts a section of its own, so that the
            // lines under it are written back under it; its keys still
            // belong to the first.
            store.sections_.emplace_back();
            current = &store.sections_.back();
            current->name = name;
            continue;
        }
        size_t eq = findSeparator(line);
        std::string key, value;
        // Key lines in an opaque section are kept as faults. This covers lines before the first
        // header and lines under a damaged one. The key and value are trimmed on each side of the
        // first '='.
        if (current->opaque || eq == std::string::npos || !unescape(trimBlanks(line.substr(0, eq)), key) ||
            key.empty() || !unescape(trimBlanks(line.substr(eq + 1)), value)) {
            keep(raw, true);
            continue;
        }
        // A repeated key is dropped: the first line answers.
        if (!store.findEntry(current->name, key).first) current->entries.emplace_back(std::move(key), std::move(value));
    }
    return store;
}

// The file comment always comes first, and parse skips it when reading the file back.
std::string Store::serialize() const {
    std::string out = kFileComment;
    out += '\n';
    for (const auto& s : sections_) {
        // A section left with nothing goes, but a header that did not parse
        // stays even with nothing under it: it is a damaged line too.
        if (s.entries.empty() && s.kept.empty() && !(s.opaque && !s.name.empty())) continue;
        if (!s.opaque) {
            out += '[';
            out += escape(s.name, "[]", true);
            out += "]\n";
        } else if (!s.name.empty()) {
            out += s.name;
            out += '\n';
        }
        size_t k = 0;
        // The loop runs one step past the last entry so kept lines counted after every entry are
        // flushed. For example, kept (0,"#a") and (2,"#b") over e0 and e1 write #a, e0, e1, #b.
        for (size_t i = 0; i <= s.entries.size(); ++i) {
            for (; k < s.kept.size() && s.kept[k].first <= i; ++k) {
                out += s.kept[k].second;
                out += '\n';
            }
            if (i == s.entries.size()) break;
            // '[', '#' and ';' in a key are escaped so that a key starting with them is not read
            // back as a header or comment. '=' is escaped so it cannot be taken as the separator.
            out += escape(s.entries[i].first, "=[#;", true);
            out += '=';
            out += escape(s.entries[i].second, "", true);
            out += '\n';
        }
        // Sections are separated by a blank line, which parse skips.
        out += '\n';
    }
    return out;
}

std::string storePath(const std::string& focus) {
    const char* home = std::getenv("YK_HOME");
    if (!home || !*home) return std::string();
    // An empty focus means the process-wide focus. Slashes are replaced so the name stays a single
    // file name directly under Registry. For example "a/b" becomes "a_b.reg".
    std::string name = focus.empty() ? YKPI_Focus::getFocus() : focus;
    for (auto& c : name)
        if (c == '/' || c == '\\') c = '_';
    std::string path = home;
    // Safe because home was checked to be non-empty above.
    if (path.back() != '/') path += '/';
    return path + "Registry/" + name + ".reg";
}

// An existing path answers by its type: a file at dir gives false.
bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    // Stopping at slash 0 avoids recursing on "" for a path such as "/x".
    if (slash != std::string::npos && slash > 0) {
        if (!makeDirs(dir.substr(0, slash))) return false;
    }
    // EEXIST covers another thread or process creating the directory between the stat and the
    // mkdir.
    if (::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST) return true;
    return false;
}

namespace {

// Identity (device, inode) plus size and both timestamps decide whether the cached parse still
// matches the file.
struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    std::shared_ptr<const Store> store;
};

std::mutex& cacheMutex() {
    static std::mutex m;
    static YkForkGuard acrossFork(ykfork::kConfigReaders, m);
    return m;
}

std::map<std::string, CacheEntry>& cache() {
    // Allocated and never freed, so no static destructor runs on it.
    static auto* c = new std::map<std::string, CacheEntry>();
    return *c;
}

std::mutex& writeMutex() {
    static std::mutex m;
    static YkForkGuard acrossFork(ykfork::kConfigWriter, m);
    return m;
}

// The store's locks are made when the library is loaded: making one
// registers it with the fork guard, which waits while a fork is under way,
// and a child forked then would find it half made and wait on it.
[[maybe_unused]] const bool storeLocksMade = (cacheMutex(), writeMutex(), true);

// Compares to the nanosecond, so a rewrite within the same second is still seen as a change.
bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the whole file through an open descriptor; false on error.
bool readAll(int fd, std::string& out) {
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A read of 0 bytes is end of file. Interrupted reads are retried, and any other error
        // fails the whole read.
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

// Loops over partial writes until every byte is written. EINTR retries, and any other error
// returns false with errno set.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Every writer holds the store's lock from making its temporary file until
// renaming it, so a temporary file found under the lock belongs to a writer
// that died mid-write: a full copy of the store, keys included, that nobody
// will ever rename. Removes those of the store at path.
void removeStaleTemporaries(const std::string& dir, const std::string& path) {
    // Matches names made by mkostemp in update, that is the base name of path plus ".tmp.". When
    // path has no slash, npos+1 wraps to 0 and the whole path is used.
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp.";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const struct dirent* e = ::readdir(d)) {
        // unlinkat removes the entry relative to the directory being read, so names need no
        // joining.
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

}  // namespace

// The stat happens before the lock. A cache hit returns the same shared store to every caller,
// which is why it is const.
std::shared_ptr<const Store> load(const std::string& path, int& err) {
    err = 0;
    if (path.empty()) {
        err = ENOENT;
        return nullptr;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        err = errno;
        return nullptr;
    }
    // A directory or device at the path is refused with EINVAL rather than read.
    if (!S_ISREG(st.st_mode)) {
        err = EINVAL;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto it = cache().find(path);
    if (it != cache().end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        it->second.size == st.st_size && sameTime(it->second.mtime, st.st_mtim) &&
        sameTime(it->second.ctime, st.st_ctim)) {
        return it->second.store;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    struct stat fst;
    std::string text;
    // fstat on the open descriptor describes exactly the file read, which may differ from the
    // earlier stat.
    bool ok = ::fstat(fd, &fst) == 0 && readAll(fd, text);
    // errno is saved before close, which may overwrite it. When a failure left errno at 0, EIO is
    // reported.
    int readErr = errno;
    ::close(fd);
    if (!ok) {
        err = readErr ? readErr : EIO;
        return nullptr;
    }
    auto store = std::make_shared<const Store>(Store::parse(text));
    CacheEntry entry;
    entry.dev = fst.st_dev;
    entry.ino = fst.st_ino;
    entry.size = fst.st_size;
    entry.mtime = fst.st_mtim;
    entry.ctime = fst.st_ctim;
    entry.store = store;
    // Only cache what we actually read: a file replaced between stat and
    // open is re-read next time because its identity differs.
    cache()[path] = entry;
    return store;
}

// Returns 0 both when fn changed nothing and when the write succeeded.
int update(const std::string& path, const std::function<bool(Store&)>& fn) {
    if (path.empty()) return ENOENT;
    size_t slash = path.find_last_of('/');
    // A path without a slash lives in the current directory.
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (!makeDirs(dir)) return errno ? errno : ENOENT;

    // The mutex orders the threads of this process, and the flock on the lock file orders
    // processes. Both are held until the rename is done.
    std::lock_guard<std::mutex> guard(writeMutex());
    std::string lockPath = path + ".lock";
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return errno;
    // flock is retried after a signal. Any other failure closes the lock file and returns that
    // errno.
    while (::flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int e = errno;
            ::close(lockFd);
            return e;
        }
    }

    removeStaleTemporaries(dir, path);
    int result = 0;
    int err = 0;
    Store store;
    // A missing file (ENOENT) starts from an empty store. Any other load error aborts without
    // calling fn.
    auto current = load(path, err);
    if (current) {
        // The cached store is const and shared, so fn works on a private copy.
        store = *current;
    } else if (err != ENOENT) {
        result = err;
    }
    // When fn answers false, nothing is written and the file stays untouched.
    if (result == 0 && fn(store)) {
        std::string tmpl = path + ".tmp.XXXXXX";
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);  // made with mode 0600
        if (fd < 0) {
            result = errno;
        } else {
            // The content is flushed to disk before the rename, so the name never points at a
            // partly written file.
            bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, store.serialize()) && ::fsync(fd) == 0;
            int e = errno;
            // A close failure counts only when every earlier step succeeded, so the first error is
            // the one reported.
            if (::close(fd) != 0 && ok) {
                ok = false;
                e = errno;
            }
            // rename replaces the old file in one step. Readers see either the whole old store or
            // the whole new one.
            if (ok && ::rename(name.data(), path.c_str()) != 0) {
                ok = false;
                e = errno;
            }
            if (!ok) {
                ::unlink(name.data());
                result = e ? e : EIO;
            }
        }
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return result;
}

}  // namespace ykstore

// ------------------------------------------------------------------ focus

namespace {
std::mutex& focusMutex() {
    static std::mutex m;
    static YkForkGuard acrossFork(ykfork::kConfigFocus, m);
    return m;
}
// Made when the library is loaded, as the store's locks are.
[[maybe_unused]] const bool focusLockMade = (focusMutex(), true);
std::string& focusOverride() {
    static auto* s = new std::string();
    return *s;
}
}  // namespace

// The override comes first and is returned as a copy made under the lock. Next comes YK_FOCUS when
// it is set and non-empty, and last the fixed default.
std::string YKPI_Focus::getFocus() {
    {
        std::lock_guard<std::mutex> lock(focusMutex());
        if (!focusOverride().empty()) return focusOverride();
    }
    const char* env = std::getenv("YK_FOCUS");
    if (env && *env) return env;
    return "Instance001";
}

// Setting an empty focus clears the override, so getFocus falls back to the environment again.
void YKPI_Focus::setFocus(const std::string& focus) {
    std::lock_guard<std::mutex> lock(focusMutex());
    focusOverride() = focus;
}

// ------------------------------------------------------------------ YKPlatformInfo

namespace {

// Accepts an optional sign, an optional "0x" prefix and then only digits. Whitespace, which
// strtoull would skip, is refused. For example "0x1F" gives 31.
bool parseNumber(const std::string& text, unsigned long long& out) {
    if (text.empty()) return false;
    const char* p = text.c_str();
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (!*p) return false;
    // Every character is checked first, so trailing junk such as "12ab" in base 10 fails instead
    // of parsing as 12.
    for (const char* q = p; *q; ++q) {
        char c = *q;
        bool ok = (c >= '0' && c <= '9') ||
                  (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!ok) return false;
    }
    errno = 0;
    unsigned long long v = std::strtoull(p, nullptr, base);
    if (errno == ERANGE) return false;
    // A minus sign wraps modulo 2^64, so "-1" gives 18446744073709551615.
    out = negative ? (0ULL - v) : v;
    return true;
}

}  // namespace

// The focus is captured once at construction. A later YKPI_Focus::setFocus does not move an
// existing object.
YKPlatformInfo::YKPlatformInfo() : focus_(YKPI_Focus::getFocus()) {}
YKPlatformInfo::~YKPlatformInfo() = default;

void YKPlatformInfo::setFocus(const std::string& focus) {
    focus_ = focus.empty() ? YKPI_Focus::getFocus() : focus;
}

std::string YKPlatformInfo::getStorePath() const { return ykstore::storePath(focus_); }

// A return of 0 covers both an unreadable store and a missing key. lastError_ is 0 only in the
// second case.
int YKPlatformInfo::getString(const std::string& section, const std::string& key, std::string& out) {
    int err = 0;
    auto store = ykstore::load(getStorePath(), err);
    if (!store) {
        lastError_ = err;
        return 0;
    }
    lastError_ = 0;
    const std::string* v = store->find(section, key);
    if (!v) return 0;
    out = *v;
    return 1;
}

int YKPlatformInfo::getNumber(const std::string& section, const std::string& key, unsigned long long& out) {
    std::string text;
    // out is untouched on any failure, so callers can preset a default before the call.
    if (!getString(section, key, text)) return 0;
    unsigned long long v = 0;
    if (!parseNumber(text, v)) return 0;
    out = v;
    return 1;
}

int YKPlatformInfo::setString(const std::string& section, const std::string& key, const std::string& value) {
    if (section.empty() || key.empty()) {
        lastError_ = EINVAL;
        return 0;
    }
    // The callback answers false when the value is unchanged, so update skips rewriting the file.
    lastError_ = ykstore::update(getStorePath(), [&](ykstore::Store& s) {
        const std::string* old = s.find(section, key);
        if (old && *old == value) return false;
        s.set(section, key, value);
        return true;
    });
    return lastError_ == 0 ? 1 : 0;
}

int YKPlatformInfo::setNumber(const std::string& section, const std::string& key, unsigned long long value) {
    // The number is stored as decimal text, which parseNumber reads back.
    return setString(section, key, std::to_string(value));
}

int YKPlatformInfo::removeKey(const std::string& section, const std::string& key) {
    bool removed = false;
    lastError_ = ykstore::update(getStorePath(), [&](ykstore::Store& s) {
        removed = s.remove(section, key);
        return removed;
    });
    // Returns 1 only when the store was written and the key existed.
    return (lastError_ == 0 && removed) ? 1 : 0;
}

bool YKPlatformInfo::IsCloudLaptopClient() {
    unsigned long long v = 0;
    // A missing or non-numeric value reads as false.
    return getNumber("Base", "nCloudLaptop", v) && v != 0;
}

int YKPlatformInfo::getClientList(std::vector<std::string>& out) {
    out.clear();
    int err = 0;
    auto store = ykstore::load(getStorePath(), err);
    if (!store) {
        lastError_ = err;
        return 0;
    }
    lastError_ = 0;
    static const std::string prefix = "Machines/";
    for (const auto& s : store->sections()) {
        // Only sections named "Machines/<client>" or "Machines/<client>/..." count, with the
        // prefix matched in any case. "Machines/" alone is skipped.
        if (s.opaque || s.name.size() <= prefix.size() || !ykstore::equalNoCase(s.name.substr(0, prefix.size()), prefix))
            continue;
        std::string client = s.name.substr(prefix.size());
        // Only the first path part is the client. For example "machines/Box7/Disk" gives "Box7".
        client = client.substr(0, client.find('/'));
        if (client.empty()) continue;
        bool seen = false;
        for (const auto& c : out)
            if (ykstore::equalNoCase(c, client)) seen = true;
        // Duplicates are compared without regard to case, and the first spelling met is kept.
        if (!seen) out.push_back(client);
    }
    // Returns 0 when no client was found, even when lastError_ is 0.
    return out.empty() ? 0 : 1;
}

int YKPlatformInfo::getClientHostName(const std::string& clientName, std::string& out) {
    if (clientName.empty()) return 0;
    return getString("Machines/" + clientName, "sHOSTNAME", out);
}

int YKPlatformInfo::GetListOfInstalledPackages(std::vector<int>& out) {
    std::string text;
    if (!getString("Packages", "sInstalled", text)) return 0;
    std::vector<int> ids;
    size_t pos = 0;
    // Splits on commas, trims blanks and skips empty items. For example " 3, ,12" gives {3, 12}.
    // Looping while pos <= size also handles a final item after the last comma.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        std::string item = text.substr(pos, comma - pos);
        size_t b = item.find_first_not_of(" \t");
        size_t e = item.find_last_not_of(" \t");
        item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
        pos = comma + 1;
        if (item.empty()) continue;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(item.c_str(), &end, 10);
        // Any item that is not a whole decimal number within the int range fails the call and
        // leaves out unchanged.
        if (errno != 0 || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return 0;
        ids.push_back(static_cast<int>(v));
    }
    out = ids;
    return 1;
}

// ------------------------------------------------------------------ YKPI_*

unsigned long long YKPI_Base::getPlatformType() {
    // Defaults to 4 when the key is missing or not a number, because getNumber leaves v untouched
    // then.
    unsigned long long v = 4;
    info_.getNumber("Base", "nPlatformType", v);
    return v;
}

std::string YKPI_Base::getHomeDirectory() {
    const char* home = std::getenv("YK_HOME");
    // Returns YK_HOME as it is, including an empty value, or empty when it is unset.
    return home ? std::string(home) : std::string();
}

std::string YKPI_Base::getInstallDirectory() {
    std::string dir;
    // An empty value falls back to the home directory in the same way as a missing one.
    if (info_.getString("Base", "dINSTALLDIR", dir) && !dir.empty()) return dir;
    return getHomeDirectory();
}

unsigned long long YKPI_Ruvadarer::getKorvelId() {
    unsigned long long v = 0;
    // Stays 0 when the key is missing or not a number.
    info_.getNumber("Ruvadare", "nKorvelId", v);
    return v;
}
