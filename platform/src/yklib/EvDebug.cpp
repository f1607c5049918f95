// Debug and event log.
#include "EvDebug.h"
#include "EventCatalogue.h"

#include "ConfigStore.h"
#include "YKPlatformInfo.h"
#include "YkForkGuard.h"
#include "YkThread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include "YkLocalTime.h"

namespace {

const unsigned long long kDefaultMaxMB = 5;

std::string programName() {
    // program_invocation_short_name (GNU) is the base name of argv[0].
    if (program_invocation_short_name && *program_invocation_short_name) return program_invocation_short_name;
    return "process";
}

std::string defaultLogPath() {
    std::string dir;
    const char* logDir = std::getenv("YK_LOG_DIR");
    if (logDir && *logDir) {
        dir = logDir;
    } else {
        const char* home = std::getenv("YK_HOME");
        if (home && *home) {
            dir = home;
            if (dir.back() != '/') dir += '/';
            dir += "Log Files";
        } else {
            const char* tmp = std::getenv("TMPDIR");
            dir = (tmp && *tmp) ? tmp : "/tmp";
        }
    }
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + programName() + ".log";
}

bool writeFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Room after the cap for the note of what was left out: a formatted text
// that was cut already passes the entry's own cap unchanged.
const size_t kLeftOutRoom = 64;

// Where a text of size bytes is cut to keep at most limit bytes: never
// inside a UTF-8 character.
size_t cutAt(const char* text, size_t size, size_t limit) {
    if (size <= limit) return size;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void appendLeftOut(std::string& out, size_t leftOut) {
    if (leftOut == 0) return;
    out += "\u2026 (";
    out += std::to_string(leftOut);
    out += " bytes left out)";
}

// The formatted text, at most EvMaxLogTextBytes of it and the note of what
// was left out.
std::string vformat(const char* format, va_list args) {
    if (!format) return std::string();
    char small[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    const size_t full = static_cast<size_t>(n);
    const size_t kept = std::min(full, EvMaxLogTextBytes + 1);
    std::string out(kept + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(&out[0], out.size(), format, copy);
    va_end(copy);
    out.resize(cutAt(out.data(), kept, EvMaxLogTextBytes));
    appendLeftOut(out, full - out.size());
    return out;
}

// "2024-05-01 10:11:12.345 <pid> <tid> <tag> [<label>] <text>"; trailing
// line ends of text are dropped and inner ones become spaces, so an entry
// is always exactly one line.
std::string formatEntry(const char* tag, const char* label, const std::string& text) {
    struct timeval tv;
    ::gettimeofday(&tv, nullptr);
    struct tm tmv;
    time_t secs = tv.tv_sec;
    ykLocalTime(secs, tmv);
    char head[96];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d.%03ld %ld %lu %s [",
                  tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec,
                  static_cast<long>(tv.tv_usec / 1000), static_cast<long>(::getpid()),
                  YkThread::getCurrentThreadID(), tag);
    std::string line = head;
    line += label ? label : "";
    line += "] ";
    size_t len = text.size();
    while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r')) --len;
    const size_t kept = len > EvMaxLogTextBytes + kLeftOutRoom ? cutAt(text.data(), len, EvMaxLogTextBytes) : len;
    line.reserve(line.size() + kept + 32);
    for (size_t i = 0; i < kept; ++i) {
        char c = text[i];
        line += (c == '\n' || c == '\r') ? ' ' : c;
    }
    appendLeftOut(line, len - kept);
    return line;
}

std::atomic<int> g_level{0};
std::atomic<bool> g_levelLoaded{false};

int loadDebugLevel() {
    YKPlatformInfo info;
    unsigned long long v = 1;
    if (!info.getNumber("EventManager", "AppMgr_DEBUGLEVEL", v)) v = 1;
    int level = static_cast<int>(v);
    g_level.store(level);
    g_levelLoaded.store(true);
    return level;
}

}  // namespace

// ------------------------------------------------------------------ file instance

struct EvDebugFileInstance::Impl {
    std::mutex m;
    YkForkGuard acrossFork{ykfork::kDebugLog, m};
    std::string fixedPath;   // empty: follow the environment
    std::string openPath;
    int fd = -1;
    std::atomic<unsigned long long> maxBytes{kDefaultMaxMB * 1024 * 1024};

    std::string currentPath() const { return fixedPath.empty() ? defaultLogPath() : fixedPath; }

    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        openPath.clear();
    }

    // The log may sit in a directory others write to (the temporary
    // directory when neither YK_LOG_DIR nor YK_HOME is set), so what is at
    // the path is trusted only when it is a regular file of this user's,
    // linked nowhere else: a symbolic link is not followed, and a FIFO
    // (opened without waiting for a reader), a device, another user's file
    // or a hard link are left as they are. Nothing is logged there then, as
    // when the directory cannot be written; rotation reopens through here.
    bool openFile(const std::string& path) {
        closeFile();
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) ykstore::makeDirs(path.substr(0, slash));
        int opened = ::open(path.c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
        if (opened < 0) return false;
        struct stat st;
        if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
            ::close(opened);
            return false;
        }
        // Lines may hold what a user must not read: owner only, also for a
        // file an older build created wider.
        ::fchmod(opened, 0600);
        fd = opened;
        openPath = path;
        return true;
    }

    // Reopens when the path changed or the file was rotated or removed
    // behind our back (another handle or process on the same file).
    bool ensureOpen(const std::string& path) {
        if (fd >= 0 && openPath == path) {
            struct stat onDisk, mine;
            if (::stat(path.c_str(), &onDisk) == 0 && ::fstat(fd, &mine) == 0 &&
                onDisk.st_ino == mine.st_ino && onDisk.st_dev == mine.st_dev)
                return true;
        }
        return openFile(path);
    }

    void write(const std::string& line) {
        std::string data = line;
        data += '\n';
        std::lock_guard<std::mutex> lock(m);
        std::string path = currentPath();
        if (!ensureOpen(path)) return;
        struct stat st;
        unsigned long long limit = maxBytes.load();
        if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
            static_cast<unsigned long long>(st.st_size) + data.size() > limit) {
            std::string old = path + ".1";
            ::rename(path.c_str(), old.c_str());
            if (!openFile(path)) return;
        }
        writeFully(fd, data.data(), data.size());
    }
};

EvDebugFileInstance::EvDebugFileInstance() : impl_(new Impl) {}

EvDebugFileInstance::EvDebugFileInstance(const std::string& filePath) : impl_(new Impl) {
    impl_->fixedPath = filePath;
}

EvDebugFileInstance::~EvDebugFileInstance() {
    impl_->closeFile();
    delete impl_;
}

std::string EvDebugFileInstance::getFilePath() const { return impl_->currentPath(); }

void EvDebugFileInstance::setMaxSizeMB(unsigned long long mb) {
    if (mb == 0) mb = kDefaultMaxMB;
    if (mb > (1ULL << 20)) mb = 1ULL << 20;
    impl_->maxBytes.store(mb * 1024 * 1024);
}

void EvDebugFileInstance::setMaxSizeBytes(unsigned long long bytes) {
    impl_->maxBytes.store(bytes == 0 ? kDefaultMaxMB * 1024 * 1024 : bytes);
}

void EvDebugFileInstance::writeLine(const std::string& line) { impl_->write(line); }

EvDebugFileInstance* EvGetDefaultDebugFileInstance() {
    // Never destroyed: threads may still log while the process exits.
    static EvDebugFileInstance* inst = new EvDebugFileInstance();
    return inst;
}

namespace {
// Made when the library is loaded: making it registers its lock with the
// fork guard, which waits while a fork is under way, and a child forked then
// would find it half made and wait on it at its first log line.
[[maybe_unused]] const bool defaultInstanceMade = (EvGetDefaultDebugFileInstance(), true);
}  // namespace

// ------------------------------------------------------------------ EvDebug

EvDebug::EvDebug() : inst_(EvGetDefaultDebugFileInstance()) {}

EvDebug::EvDebug(EvDebugFileInstance* inst) : inst_(inst ? inst : EvGetDefaultDebugFileInstance()) {}

EvDebug::~EvDebug() = default;

int EvDebug::initialize(unsigned int, long long, bool, const std::string&) { return 0; }

int EvDebug::setLogFileSize(unsigned long long sizeMB) {
    inst_->setMaxSizeMB(sizeMB);
    return 0;
}

int EvDebug::refreshAllParams() {
    loadDebugLevel();
    return 0;
}

int EvDebug::getDebugLevel() {
    if (!g_levelLoaded.load()) return loadDebugLevel();
    return g_level.load();
}

void EvDebug::setDebugLevel(int level) {
    g_level.store(level);
    g_levelLoaded.store(true);
}

void EvDebug::writeEntry(const char* tag, const char* op, const std::string& text) {
    const char* label = (op && *op) ? op : defaultOp_.c_str();
    inst_->writeLine(formatEntry(tag, label, text));
}

void EvDebug::handleMsgEventDebug_NEW(int level, const char* op, int, long long, const char*,
                                      const char* format, va_list args) {
    if (level > getDebugLevel()) return;
    char tag[16];
    std::snprintf(tag, sizeof tag, "L%d", level);
    writeEntry(tag, op, vformat(format, args));
}

void EvDebug::Debug(const char* op, const char* format, ...) {
    va_list args;
    va_start(args, format);
    handleMsgEventDebug_NEW(1, op, -1, 0, "", format, args);
    va_end(args);
}

void EvDebug::DebugLvl(const char* op, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    handleMsgEventDebug_NEW(level, op, -1, 0, "", format, args);
    va_end(args);
}

void EvDebug::debug(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    handleMsgEventDebug_NEW(level, nullptr, -1, 0, "", format, args);
    va_end(args);
}

void EvDebug::Error(const char* op, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    writeEntry("ERROR", op, text);
}

EvEvent::EvEvent() = default;

EvEvent::EvEvent(const char* name) : name_(name ? name : "") { defaultOp_ = name_; }

EvEvent::~EvEvent() = default;

int EvEvent::initialize(int module, unsigned long category, int, EvEventCallback, const std::string&) {
    module_ = module;
    category_ = category;
    arguments_.clear();
    return 0;
}

int EvEvent::addArgument(const void* data, int kind) {
    switch (kind) {
    case EV_ARG_INT: {
        if (data == nullptr) return -1;
        const unsigned char* b = static_cast<const unsigned char*>(data);
        const std::uint32_t raw = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                  static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        arguments_.push_back(std::to_string(static_cast<std::int32_t>(raw)));
        return 0;
    }
    case EV_ARG_TEXT:
        arguments_.push_back(data ? static_cast<const char*>(data) : "");
        return 0;
    default:
        return -1;
    }
}

EvEvent& EvEvent::operator<<(int value) {
    const std::uint32_t raw = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(raw), static_cast<unsigned char>(raw >> 8),
                                    static_cast<unsigned char>(raw >> 16), static_cast<unsigned char>(raw >> 24)};
    addArgument(bytes, EV_ARG_INT);
    return *this;
}

EvEvent& EvEvent::operator<<(const char* text) {
    addArgument(text, EV_ARG_TEXT);
    return *this;
}

std::string EvEvent::eventText(unsigned int messageId) const {
    std::string text;
    if (evcatalogue::expand(messageId, arguments_, text)) return text;
    char id[32];
    std::snprintf(id, sizeof id, "0x%08X", messageId);
    text = std::string("Event [") + id + "]";
    for (const std::string& a : arguments_) text += " " + a;
    return text;
}

int EvEvent::evPrintf(unsigned int messageId, char* buffer, std::size_t size, int) {
    const std::string text = eventText(messageId);
    arguments_.clear();
    if (buffer == nullptr || size == 0) return -1;
    return evcatalogue::copyTerminated(text, buffer, size);
}

int EvEvent::CriticalEvent(unsigned int messageId, int, int) {
    const std::string text = eventText(messageId);
    arguments_.clear();
    char head[96];
    std::snprintf(head, sizeof head, "Critical event [0x%08X] module [%d] category [0x%lX]: ", messageId, module_,
                  category_);
    writeEntry("CRITICAL", nullptr, head + text);
    return 0;
}

std::string EvDebug::getClientName() {
    YKPlatformInfo info;
    std::string name;
    if (info.getString("Base", "sClientName", name) && !name.empty()) return name;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return std::string();
    return host;
}

// ------------------------------------------------------------------ YkLogWriter

namespace {
// One statement of the global writer under "<function>:<line>[ job <id>]".
void writeWriterLine(int level, const char* function, int line, long long jobId, const std::string& text) {
    std::string label = function ? function : "";
    if (line > 0) label += ":" + std::to_string(line);
    if (jobId != 0) label += " job " + std::to_string(jobId);
    char tag[16];
    std::snprintf(tag, sizeof tag, "L%d", level);
    EvGetDefaultDebugFileInstance()->writeLine(formatEntry(tag, label.c_str(), text));
}
}  // namespace

void YkLogWriter::write(int level, const char* function, int line, const char* format, ...) {
    if (level > EvDebug::getDebugLevel()) return;
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    writeWriterLine(level, function, line, 0, text);
}

int YkLogWriter::getLevel() const { return EvDebug::getDebugLevel(); }

void YkLogWriter::writeJob(int level, const char* function, int line, long long jobId, int flags,
                           const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeJobV(level, function, line, jobId, flags, format, args);
    va_end(args);
}

void YkLogWriter::writeJobV(int level, const char* function, int line, long long jobId, int,
                            const char* format, va_list args) {
    if (level > getLevel()) return;
    writeWriterLine(level, function, line, jobId, vformat(format, args));
}

boost::shared_ptr<YkLogWriter> g_ptrLogWriter(new YkLogWriter());
