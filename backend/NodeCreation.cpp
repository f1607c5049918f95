// Creation locks of pending application nodes (see NodeCreation.h).
#include "NodeCreation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "AppMgr/appMgrStructDefines.h"
#include "ForkHandling.h"
#include "Store.h"

namespace ykbackend {

namespace {

std::string creationLockPath(const std::string& databasePath) { return databasePath + "-creating"; }

int openLockFile(const std::string& databasePath)
{
    return ::open(creationLockPath(databasePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

struct flock creationByte(std::int64_t row)
{
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = static_cast<off_t>(row);
    byte.l_len = 1;
    return byte;
}

// ------------------------------------------------------------ the process

// The system's boot id ("" when it cannot be read): a process of an earlier
// boot is gone whatever its pid.
const std::string& bootId()
{
    static const std::string id = [] {
        std::string text;
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::getline(in, text);
        return text;
    }();
    return id;
}

// The start time of a process (clock ticks after boot, field 22 of its
// stat file), and whether it has ended without being waited for (a zombie
// holds no descriptor). -1: no such process; -2: cannot be read.
long long processStart(long pid, bool* ended = nullptr)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ESRCH ? -1 : -2;
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (got <= 0) return got < 0 && errno == ESRCH ? -1 : -2;
    const std::string text(buffer, static_cast<std::size_t>(got));
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -2;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    fields >> state;  // field 3
    std::string skip;
    for (int field = 4; field < 22 && fields >> skip;) ++field;
    long long start = -2;
    if (!(fields >> start)) return -2;
    if (ended) *ended = state == "Z" || state == "X";
    return start;
}

// "<boot id> <pid> <start time>" of this process, "" when not known.
std::string thisProcess()
{
    const long pid = static_cast<long>(::getpid());
    const long long start = processStart(pid);
    if (bootId().empty() || start < 0) return std::string();
    return bootId() + " " + std::to_string(pid) + " " + std::to_string(start);
}

// Whether the process a mark names may still run: false only when it
// surely ended (another boot, no such process, or another process under
// its pid).
bool processMayRun(const std::string& process)
{
    std::istringstream in(process);
    std::string boot;
    long pid = 0;
    long long start = 0;
    if (!(in >> boot >> pid >> start) || pid <= 0 || bootId().empty()) return true;
    if (boot != bootId()) return false;
    bool ended = false;
    const long long now = processStart(pid, &ended);
    if (now == -2) return true;
    return now == start && !ended;
}

// ------------------------------------------------------------ fork

// The descriptors of this process that hold creation locks (descriptor + 1;
// 0 is a free slot). A forked child shares its parent's open file
// descriptions, and with them the locks: at the fork the child's copies are
// pointed at /dev/null, which drops the child's share and leaves the
// parent's lock as it is. The mutex keeps a fork from falling between the
// opening of a lock descriptor and its entry here, or between its leaving
// the table and its closing. A creation takes it inside its session: after
// the database mutexes in the one order of the back end's locks
// (ForkHandling.h), whose fork handling takes it.
constexpr int kHeldMax = 256;
std::atomic<int> gHeld[kHeldMax];
std::mutex gHeldMutex;

bool enterHeld(int fd)
{
    for (auto& slot : gHeld) {
        int free = 0;
        if (slot.compare_exchange_strong(free, fd + 1)) return true;
    }
    return false;
}

void leaveHeld(int fd)
{
    for (auto& slot : gHeld) {
        int mine = fd + 1;
        if (slot.compare_exchange_strong(mine, 0)) return;
    }
}

// ------------------------------------------------------------ own creations

// The pending nodes this thread is creating, innermost last, each with the
// process that took it: a forked child copies the list, but is no creator.
// Plain values, so that nothing is left to destroy when the back end is
// unloaded.
constexpr int kOwnMax = 8;
struct Own {
    std::int64_t row;
    int pid;
};
thread_local Own tOwn[kOwnMax];
thread_local int tOwnCount = 0;

}  // namespace

void lockCreationsBeforeFork() { gHeldMutex.lock(); }

void unlockCreationsInParent() { gHeldMutex.unlock(); }

// Runs in the child, where only async-signal-safe calls are allowed.
void dropCreationsInChild()
{
    int null = -1;
    for (auto& slot : gHeld) {
        const int fd = slot.load(std::memory_order_relaxed) - 1;
        if (fd < 0) continue;
        if (null < 0) null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) ::dup3(null, fd, O_CLOEXEC);
        slot.store(0, std::memory_order_relaxed);
    }
    if (null >= 0) ::close(null);
    gHeldMutex.unlock();
}

// Always inside a Session, which registered the fork handling.
void CreationLock::take(const std::string& databasePath, std::int64_t row)
{
    int err = 0;
    {
        std::lock_guard<std::mutex> noFork(gHeldMutex);
        fd_ = openLockFile(databasePath);
        if (fd_ < 0) {
            err = errno;
        } else if (!enterHeld(fd_)) {
            ::close(fd_);
            fd_ = -1;
            err = EMFILE;
        }
    }
    struct flock byte = creationByte(row);
    struct stat file {};
    if (!err && (::fcntl(fd_, F_OFD_SETLK, &byte) != 0 || ::fstat(fd_, &file) != 0)) err = errno;
    if (err) {
        release();
        throw StoreError(YK_APPMGR_GENERIC_ERROR, "cannot lock the new node in " + creationLockPath(databasePath) +
                                                      ": " + std::strerror(err));
    }
    mark_.lockDev = static_cast<std::int64_t>(file.st_dev);
    mark_.lockIno = static_cast<std::int64_t>(file.st_ino);
    mark_.process = thisProcess();
    pid_ = static_cast<int>(::getpid());
    if (tOwnCount < kOwnMax) tOwn[tOwnCount] = Own{row, pid_};
    ++tOwnCount;
    held_ = true;
}

void CreationLock::release() noexcept
{
    if (fd_ >= 0) {
        std::lock_guard<std::mutex> noFork(gHeldMutex);
        leaveHeld(fd_);
        ::close(fd_);
    }
    fd_ = -1;
    if (held_) --tOwnCount;
    held_ = false;
}

bool CreationLock::takenHere() const { return held_ && pid_ == static_cast<int>(::getpid()); }

bool ownCreation(std::int64_t row)
{
    const int pid = static_cast<int>(::getpid());
    for (int i = 0; i < tOwnCount && i < kOwnMax; ++i)
        if (tOwn[i].row == row && tOwn[i].pid == pid) return true;
    return false;
}

CreationProbe::CreationProbe(const std::string& databasePath) : fd_(openLockFile(databasePath))
{
    struct stat file {};
    if (fd_ >= 0 && ::fstat(fd_, &file) == 0) {
        dev_ = static_cast<std::int64_t>(file.st_dev);
        ino_ = static_cast<std::int64_t>(file.st_ino);
    }
}

CreationProbe::~CreationProbe()
{
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// A test's view of the waits for creators, inert unless the environment
// variable YK_NODE_CREATION_SEEN names a file (only the tests of those waits
// set it): a caller that finds the creator of a pending node at work (and so
// waits for it) makes that file, so that a test decides by seeing the wait,
// not by how long a creator's step took.
bool noteCreatorSeen(bool live)
{
    if (!live) return false;
    const char* file = std::getenv("YK_NODE_CREATION_SEEN");
    if (file && *file) {
        const int fd = ::open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    return true;
}

}  // namespace

bool CreationProbe::live(std::int64_t row, const CreatorMark& creator) const
{
    if (fd_ < 0) return noteCreatorSeen(true);
    // While the creator keeps its descriptor open, its file's inode cannot
    // be used again: the same identity is the same file.
    if (!creator.recorded() || (creator.lockDev == dev_ && creator.lockIno == ino_)) {
        struct flock byte = creationByte(row);
        return noteCreatorSeen(::fcntl(fd_, F_OFD_GETLK, &byte) != 0 || byte.l_type != F_UNLCK);
    }
    return noteCreatorSeen(processMayRun(creator.process));
}

long creationWaitMs()
{
    constexpr long kDefault = 30000;
    const char* text = std::getenv("YK_NODE_CREATION_WAIT_MS");
    if (!text || !*text) return kDefault;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    return (*end || ms < 1 || ms > kDefault) ? kDefault : ms;
}

}  // namespace ykbackend
