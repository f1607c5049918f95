// Locks kept usable across fork() (see YkForkGuard.h).
#include "YkForkGuard.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <vector>

struct YkForkGuard::Entry {
    int rank;
    std::uint64_t order;  // registration order within a rank
    void* lock;
    Step acquire;
    Step releaseInParent;
    Step resetInChild;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<YkForkGuard::Entry*> entries;  // ascending (rank, order)
    std::uint64_t next = 0;
};

void beforeFork();
void afterForkInParent();
void afterForkInChild();

// Never destroyed: locks with static storage in other libraries may
// unregister after this library's own statics are gone.
Registry& registry()
{
    static Registry* r = [] {
        auto* made = new Registry();
        ::pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);
        return made;
    }();
    return *r;
}

// Registered when the library is loaded, before any library loaded later
// registers handlers of its own (those run their preparation first).
[[maybe_unused]] const bool kHandlersInstalled = (registry(), true);

}  // namespace

namespace {

void beforeFork()
{
    Registry& r = registry();
    r.mutex.lock();
    for (YkForkGuard::Entry* e : r.entries) e->acquire(e->lock);
}

void afterForkInParent()
{
    Registry& r = registry();
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it) (*it)->releaseInParent((*it)->lock);
    r.mutex.unlock();
}

void afterForkInChild()
{
    Registry& r = registry();
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it) (*it)->resetInChild((*it)->lock);
    r.mutex.unlock();  // a plain mutex: its unlock does not check the owner
}

void lockPlain(void* m) { static_cast<std::mutex*>(m)->lock(); }
void unlockPlain(void* m) { static_cast<std::mutex*>(m)->unlock(); }
void lockRecursive(void* m) { static_cast<std::recursive_mutex*>(m)->lock(); }
void unlockRecursive(void* m) { static_cast<std::recursive_mutex*>(m)->unlock(); }
void resetRecursiveMutex(void* m)
{
    YkForkGuard::resetRecursive(*static_cast<std::recursive_mutex*>(m)->native_handle());
}

}  // namespace

YkForkGuard::YkForkGuard(int rank, void* lock, Step acquire, Step releaseInParent, Step resetInChild)
    : entry_(new Entry{rank, 0, lock, acquire, releaseInParent, resetInChild})
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    entry_->order = r.next++;
    auto at = std::upper_bound(r.entries.begin(), r.entries.end(), entry_, [](const Entry* a, const Entry* b) {
        return a->rank < b->rank || (a->rank == b->rank && a->order < b->order);
    });
    r.entries.insert(at, entry_);
}

YkForkGuard::YkForkGuard(int rank, std::mutex& lock) : YkForkGuard(rank, &lock, lockPlain, unlockPlain, unlockPlain)
{
}

YkForkGuard::YkForkGuard(int rank, std::recursive_mutex& lock)
    : YkForkGuard(rank, &lock, lockRecursive, unlockRecursive, resetRecursiveMutex)
{
}

YkForkGuard::~YkForkGuard()
{
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> guard(r.mutex);
        r.entries.erase(std::remove(r.entries.begin(), r.entries.end(), entry_), r.entries.end());
    }
    delete entry_;
}

void YkForkGuard::resetRecursive(pthread_mutex_t& mutex)
{
    // The child's thread has a new thread id, so the owner recorded in the
    // mutex is no longer its own and an unlock would be refused. The unlock
    // still tells a thread checker that the lock was let go; then the mutex
    // is made anew.
    ::pthread_mutex_unlock(&mutex);
    pthread_mutexattr_t attr;
    ::pthread_mutexattr_init(&attr);
    ::pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    ::pthread_mutex_init(&mutex, &attr);
    ::pthread_mutexattr_destroy(&attr);
}
