// Lock classes of the global-parameter cache (see AppMgr/FXMutex.h).
#include "AppMgr/FXMutex.h"

std::uint32_t GetCurrentThreadId()
{
    return static_cast<std::uint32_t>(pthread_self());
}

// The interval is ignored: one untimed attempt is made.
bool FXLockableResource::TryLock(CTimeInterval)
{
    return TryLock();
}

FXMutex::FXMutex()
{
    Init();
}

FXMutex::~FXMutex()
{
    while (m_lockCount > 0) Unlock();
    pthread_mutex_destroy(&m_mutex);
}

void FXMutex::Init()
{
    m_ownerThreadId = 0;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // Recursive, so the owning thread may lock again; m_lockCount counts the nested holds.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

void FXMutex::Lock()
{
    if (pthread_mutex_lock(&m_mutex) != 0) return;
    ++m_lockCount;
    SetLockOwner();
}

bool FXMutex::TryLock()
{
    if (pthread_mutex_trylock(&m_mutex) != 0) return false;
    ++m_lockCount;
    SetLockOwner();
    return true;
}

bool FXMutex::TryLock(CTimeInterval interval)
{
    return FXLockableResource::TryLock(interval);
}

void FXMutex::Unlock()
{
    // The owner is cleared only when the last nested hold is released.
    if (m_lockCount > 0 && --m_lockCount == 0) ClearLockOwner();
    pthread_mutex_unlock(&m_mutex);
}

auto_lock::auto_lock(FXLockableResource* resource, bool lockNow) : m_resource(resource)
{
    if (lockNow) Lock();
}

auto_lock::~auto_lock()
{
    Unlock();
}

void auto_lock::Lock()
{
    // m_locked turns repeated Lock or Unlock calls into no-ops, and a null resource is never
    // touched; the destructor releases only a hold this object took.
    if (m_resource && !m_locked) {
        m_resource->Lock();
        m_locked = true;
    }
}

void auto_lock::Unlock()
{
    if (m_resource && m_locked) {
        m_resource->Unlock();
        m_locked = false;
    }
}
