// Locks kept usable across fork().
//
// A child process has only the thread that called fork(); a lock that another
// thread of the parent held at that moment would stay held in the child for
// ever. Every lock of the libraries that one thread may hold while another
// forks is registered here with a rank. Before fork() the forking thread takes
// every registered lock, lowest rank first, so that no lock is held elsewhere
// at the moment of the fork; afterwards the parent releases them and the child
// makes them fresh again, highest rank first.
//
// The ranks are the one lock order of the libraries: a thread that holds a
// lock may wait only for locks of a higher rank. Locks of one rank never nest.
//
//   10 platform lock              (the platform singleton's critical section)
//   20 local-database status lock
//   30 service-road lock          (the network back end's library handle)
//   40 value-cache creation lock
//   50 value-cache entry lock     (one per cache instance)
//   60 once-per-process values    (one per getter)
//   70 configuration-store writer
//   75 configuration-store reader cache
//   77 password cipher            (YKPassword's calls of the crypto library,
//                                  a key made under the store's writer lock)
//   80 configuration focus
//   85 event-message catalogue
//   90 debug log                  (one per log file instance)
//   95 local-time conversion      (YkLocalTime.h)
//
// The registry's own mutex comes after all of them: a thread may register or
// remove a lock while it holds any registered lock (a lock made lazily inside
// a locked section, a cache instance made under the creation lock), and
// whoever holds the registry mutex waits for no other lock. So the fork
// preparation never waits for a registered lock while it holds the registry
// mutex: it walks the registered locks in rank order, and for each one marks
// it pinned under the registry mutex, lets that mutex go, takes the lock, and
// takes the registry mutex again. At the end of the walk, with the registry
// mutex held, every registered lock must be one it took; a lock registered
// behind the walk (below the rank reached) is not waited for out of order:
// everything is let go and the walk starts again. When all are taken, the
// registry mutex stays held across fork() itself, so that none is registered
// or removed until the parent has let them go or the child made them fresh.
//
// Removal (the guard's destructor) waits while a fork preparation has the
// lock pinned, so the preparation never takes or releases a destroyed lock.
// That wait counts as taking the lock: destroy a registered lock only while
// holding no registered lock of its rank or above (as anyone who may lock it
// must). Locks the walk has not reached yet are removed without waiting.
//
// The XML message library below this one keeps its own kind-registry lock
// across fork() with a handler of its own; it is a leaf that is taken after
// all of these. A back end loaded at run time keeps its own locks across
// fork() with handlers registered after these, which prepare first: its locks
// come before all of these. It may take these while it holds its own; the
// library holds none of these across a call of its operations, and its entry
// point, called under the platform lock, takes none of its locks.
//
// A recursive lock is made fresh in the child: fork() from a thread that
// itself holds one of these locks leaves it unheld in the child. A thread
// that forks while it holds a registered plain lock deadlocks, as it would
// taking that lock again.
#pragma once

#include <mutex>

#include <pthread.h>

namespace ykfork {
enum Rank : int {
    kPlatform = 10,
    kLocalDbStatus = 20,
    kServiceRoad = 30,
    kCacheCreation = 40,
    kCacheEntries = 50,
    kOnceValue = 60,
    kConfigWriter = 70,
    kConfigReaders = 75,
    kCipher = 77,
    kConfigFocus = 80,
    kEventCatalogue = 85,
    kDebugLog = 90,
    kTimeConversion = 95,
};
}  // namespace ykfork

// One registered lock; registered for the life of the object.
class YkForkGuard {
public:
    using Step = void (*)(void* lock);
    // acquire before fork(); releaseInParent and resetInChild after it.
    YkForkGuard(int rank, void* lock, Step acquire, Step releaseInParent, Step resetInChild);
    YkForkGuard(int rank, std::mutex& lock);
    YkForkGuard(int rank, std::recursive_mutex& lock);
    ~YkForkGuard();
    YkForkGuard(const YkForkGuard&) = delete;
    YkForkGuard& operator=(const YkForkGuard&) = delete;

    // Makes a recursive POSIX mutex fresh (unheld) in a child process.
    static void resetRecursive(pthread_mutex_t& mutex);

    struct Entry;  // the registration, inside the library

private:
    Entry* entry_;
};
