// The back end's one fork handling (see ForkHandling.h).
#include "ForkHandling.h"

#include <pthread.h>

#include <mutex>

namespace ykbackend {

namespace {

std::mutex gConversionMutex;

// How many registrations of the handlers this thread's fork is running. A
// child forked while the registration was under way starts it again (the
// C library's once-only calls do so in a child), and may then hold the
// handlers twice: only the outermost run takes and lets go of the locks.
thread_local int tForkDepth = 0;

void beforeFork()
{
    if (tForkDepth++) return;
    lockStoreBeforeFork();
    lockCreationsBeforeFork();
    gConversionMutex.lock();
}

void afterForkInParent()
{
    if (--tForkDepth) return;
    gConversionMutex.unlock();
    unlockCreationsInParent();
    unlockStoreAfterFork();
}

// In the child the forking thread is the only one: the plain mutexes are
// let go without regard to which thread took them.
void afterForkInChild()
{
    if (--tForkDepth) return;
    gConversionMutex.unlock();
    dropCreationsInChild();
    unlockStoreAfterFork();
}

// Unregistered by the C library when the back end is unloaded.
void install() { ::pthread_atfork(beforeFork, afterForkInParent, afterForkInChild); }

}  // namespace

void registerForkHandling()
{
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    ::pthread_once(&once, install);
}

TimeConversion::TimeConversion()
{
    registerForkHandling();
    gConversionMutex.lock();
}

TimeConversion::~TimeConversion() { gConversionMutex.unlock(); }

}  // namespace ykbackend
