// Threads and synchronisation.
#include "YkThread.h"
#include "YkForkGuard.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

// ------------------------------------------------------------------ critical section

YkCriticalSectionH::YkCriticalSectionH() = default;

// Registers m_ with a fork guard at forkRank, so a fork waits for m_ and the child starts with it
// unlocked; the default constructor registers nothing.
YkCriticalSectionH::YkCriticalSectionH(int forkRank) : fork_(new YkForkGuard(forkRank, m_)) {}

YkCriticalSectionH::~YkCriticalSectionH() = default;

// Returns 1 once m_ is held; 0 only when wait is false and try_lock fails.
int YkCriticalSectionH::enter(bool wait) {
    if (wait) {
        m_.lock();
        return 1;
    }
    return m_.try_lock() ? 1 : 0;
}

void YkCriticalSectionH::leave() { m_.unlock(); }

// ------------------------------------------------------------------ thread

YkThread::YkThread() = default;

// Destroying a started object blocks until its thread function returns.
YkThread::~YkThread() {
    if (started_) join();
}

int YkThread::createThread(ThreadFunc fn, void* arg) {
    if (!fn) return EINVAL;
    // One thread per object until join or terminateThread has reaped it.
    if (started_) return EBUSY;
    int rc = pthread_create(&th_, nullptr, fn, arg);
    if (rc == 0) started_ = true;
    return rc;
}

int YkThread::join() {
    if (!started_) return EINVAL;
    int rc = pthread_join(th_, nullptr);
    // Cleared even when pthread_join fails, so the same handle is never joined twice.
    started_ = false;
    return rc;
}

int YkThread::terminateThread() {
    if (!started_) return EINVAL;
    int rc = pthread_cancel(th_);
    // Reap it either way: a thread that already ended is still joinable.
    int jrc = pthread_join(th_, nullptr);
    started_ = false;
    // A cancel error other than ESRCH (thread already gone) is returned first; otherwise the
    // join's result is returned.
    return rc != 0 && rc != ESRCH ? rc : jrc;
}

unsigned long YkThread::getCurrentThreadID() {
    // The kernel thread id, not the pthread_t handle.
    return static_cast<unsigned long>(::syscall(SYS_gettid));
}

// ------------------------------------------------------------------ named semaphore

namespace {
// 64-bit FNV-1a hash of the unmapped name.
unsigned long long fnv1a(const std::string& s) {
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}
}  // namespace

std::string YkNamedSemaphore::posixName(const std::string& name) {
    std::string out = "/";
    for (char c : name) out += (c == '/' || c == '\0') ? '_' : c;
    // sem_open names live in /dev/shm as "sem.<name>": keep within NAME_MAX.
    const size_t maxLen = NAME_MAX - 4;
    if (out.size() > maxLen) {
        char suffix[24];
        snprintf(suffix, sizeof suffix, "_%016llx", fnv1a(name));
        // The suffix is 17 characters ('_' plus 16 hex digits), so the result is exactly maxLen
        // long, e.g. 234 + 17 = 251. Long names that share a prefix stay distinct through the hash
        // of the full name.
        out = out.substr(0, maxLen - 17) + suffix;
    }
    return out;
}

// Exclusive creation first shows whether this call made the semaphore. On EEXIST the existing
// semaphore is opened and keeps its own count, so initialCount is ignored. Any failure leaves sem_
// at SEM_FAILED, which every method checks.
YkNamedSemaphore::YkNamedSemaphore(const std::string& name, int initialCount, bool* created, bool) {
    if (created) *created = false;
    if (initialCount < 0) initialCount = 0;
    std::string pname = posixName(name);
    sem_ = sem_open(pname.c_str(), O_CREAT | O_EXCL, 0666, static_cast<unsigned>(initialCount));
    if (sem_ != SEM_FAILED) {
        if (created) *created = true;
        return;
    }
    if (errno == EEXIST) sem_ = sem_open(pname.c_str(), 0);
}

YkNamedSemaphore::~YkNamedSemaphore() {
    if (sem_ != SEM_FAILED) sem_close(sem_);
}

int YkNamedSemaphore::release(int count) {
    if (sem_ == SEM_FAILED || count < 1) return EINVAL;
    for (int i = 0; i < count; ++i)
        if (sem_post(sem_) != 0) return errno;
    return 0;
}

int YkNamedSemaphore::wait() {
    if (sem_ == SEM_FAILED) return EINVAL;
    while (sem_wait(sem_) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Returns 0 when signalled, 1 on timeout and -1 on any other error, unlike wait's errno results.
// The deadline is absolute on CLOCK_REALTIME; e.g. 1500 ms adds 1 s and 500000000 ns.
int YkNamedSemaphore::timedWait(unsigned int milliseconds) {
    if (sem_ == SEM_FAILED) return -1;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    ts.tv_sec += milliseconds / 1000;
    ts.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Both parts stay below 1e9, so their sum stays below 2e9 and a single carry suffices.
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    while (sem_timedwait(sem_, &ts) != 0) {
        if (errno == EINTR) continue;
        return errno == ETIMEDOUT ? 1 : -1;
    }
    return 0;
}

int YkNamedSemaphore::unlink(const std::string& name) {
    // Maps the name the same way as the constructor, so it removes the semaphore the constructor
    // opened.
    return sem_unlink(posixName(name).c_str()) == 0 ? 0 : errno;
}
