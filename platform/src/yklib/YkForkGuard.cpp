// Locks kept usable across fork() (see YkForkGuard.h).
#include "YkForkGuard.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

struct YkForkGuard::Entry {
    int rank;
    std::uint64_t order;  // registration order, unique
    void* lock;
    Step acquire;
    Step releaseInParent;
    Step resetInChild;
    // Fork preparations that are taking the lock or hold it; the entry is
    // not removed (nor its lock destroyed) while any does.
    unsigned pins = 0;
    bool taken = false;  // held by the fork preparation of thread `taker`
    pthread_t taker{};
};

namespace {

using Entry = YkForkGuard::Entry;

bool ranksBefore(const Entry* a, const Entry* b)
{
    return a->rank < b->rank || (a->rank == b->rank && a->order < b->order);
}

struct Registry {
    // A leaf: whoever holds it waits for no other lock (see the header).
    std::mutex mutex;
    std::vector<Entry*> entries;  // ascending (rank, order)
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

bool takenHere(const Entry* e)
{
    return e->taken && ::pthread_equal(e->taker, ::pthread_self());
}

// Under the registry mutex: lets go of every lock this thread's fork
// preparation took, highest rank first.
void releaseTaken(Registry& r)
{
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it) {
        Entry* e = *it;
        if (!takenHere(e)) continue;
        e->releaseInParent(e->lock);
        e->taken = false;
        --e->pins;
    }
}

void beforeFork()
{
    Registry& r = registry();
    for (;;) {
        r.mutex.lock();
        // Take the registered locks one at a time in rank order, each with
        // the registry mutex let go while waiting for it.
        const Entry* last = nullptr;
        for (;;) {
            auto next = last ? std::upper_bound(r.entries.begin(), r.entries.end(), last, ranksBefore)
                             : r.entries.begin();
            if (next == r.entries.end()) break;
            Entry* e = *next;
            ++e->pins;
            r.mutex.unlock();
            e->acquire(e->lock);
            r.mutex.lock();
            e->taken = true;
            e->taker = ::pthread_self();
            last = e;
        }
        // A lock registered behind the walk has not been taken: start again
        // rather than wait for it out of rank order. Otherwise the registry
        // mutex stays held across fork(), so that none is registered or
        // removed before the handlers after it.
        if (std::all_of(r.entries.begin(), r.entries.end(), takenHere)) return;
        releaseTaken(r);
        r.mutex.unlock();
        ::sched_yield();
    }
}

void afterForkInParent()
{
    Registry& r = registry();
    releaseTaken(r);
    r.mutex.unlock();
}

void afterForkInChild()
{
    Registry& r = registry();
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it)
        if (takenHere(*it)) (*it)->resetInChild((*it)->lock);
    // The child's only thread: no other fork preparation is under way.
    for (Entry* e : r.entries) {
        e->taken = false;
        e->pins = 0;
    }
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
    try {
        r.entries.insert(std::upper_bound(r.entries.begin(), r.entries.end(), entry_, ranksBefore), entry_);
    } catch (...) {
        delete entry_;
        throw;
    }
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
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(r.mutex);
            if (entry_->pins == 0) {
                r.entries.erase(std::find(r.entries.begin(), r.entries.end(), entry_));
                break;
            }
        }
        // A fork is under way and takes or holds this lock: wait until the
        // parent has let it go.
        const timespec pause{0, 100 * 1000};
        ::nanosleep(&pause, nullptr);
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
