// The back end's locks across fork(): one set of fork handlers for all of
// them, taking them in the one order its threads take them:
//
//   1. the store's table of open databases   (Store.cpp; taken alone)
//   2. each database's mutex                 (held by a Session for one operation)
//   3. the table of creation-lock descriptors (NodeCreation.cpp; a creation
//                                             takes it inside its Session)
//   4. the local-time conversion lock        (below; a leaf)
//
// A thread that holds one of them may wait only for a later one, and for
// another process only as long as the busy timeout (Store.h): a wait for
// another process's upgrade of the store, which may last however long the
// upgrade does, lets the database's mutex go first (Session), and so does a
// wait for the creator of a pending node (AppIdBackend.cpp, between two
// sessions).
//
// Before fork() the forking thread takes them all in that order, so that no
// operation is half done at the fork; afterwards the parent lets them go
// and the child, where only the forking thread lives, makes them free
// again (and drops its share of the creation locks, which stay with the
// parent).
//
// These handlers are registered after those of the libraries below the back
// end, so they prepare first: the back end's locks come before every lock the
// platform's fork guard ranks (YkForkGuard.h). A thread that holds a lock of
// the back end may take one of those; no thread waits for a lock of the back
// end while it holds one of those (the library holds none of them across a
// call of the back end's operations, and the entry point, which the library
// calls under its platform lock, takes no lock of the back end).
//
// The lock of the spare property-load buffer (StoreProperties.cpp) is only
// ever tried, never waited for: a child that finds it held loads with a
// buffer of its own.
#pragma once

namespace ykbackend {

// Registers the handlers, once for the process: first thing in every
// Session and every local-time conversion, before any of the locks above is
// taken and with none held (a registration may wait for a fork that another
// thread is preparing, and that fork for the locks of the libraries). Not at
// load: the platform loads the back end under its own lock. A fork that
// another thread was already preparing when the handlers were registered
// does not run them (the C library's rule); the registration comes before
// the first lock of the back end is taken.
void registerForkHandling();

// The steps of each group of locks, defined beside the locks.
// The store: takes the table, then every database's mutex, closing its
// connection; lets them all go again (parent and child alike).
void lockStoreBeforeFork();
void unlockStoreAfterFork();
// The creation locks: takes the descriptor table; lets it go in the parent;
// in the child, drops the child's share of every creation lock, then lets
// the table go.
void lockCreationsBeforeFork();
void unlockCreationsInParent();
void dropCreationsInChild();

// The C library converts local time under a lock of its own that fork()
// does not release: a child forked while a thread was inside localtime_r()
// or mktime() would hang at its first conversion (every line the platform
// logs converts the time). Every conversion of the back end runs while it
// holds this object, whose lock the fork handlers take; so do its reads of
// the zone globals (tzname, timezone, daylight) that a conversion sets.
class TimeConversion {
public:
    TimeConversion();
    ~TimeConversion();
    TimeConversion(const TimeConversion&) = delete;
    TimeConversion& operator=(const TimeConversion&) = delete;
};

}  // namespace ykbackend
