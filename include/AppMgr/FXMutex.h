// Lock classes: a lockable resource that records its owning thread, a
// recursive mutex over the POSIX thread library, and a scoped lock.
//
// FXMutex is re-entrant: the thread that holds it may lock it again, and
// other threads can take it once every successful lock was matched by an
// Unlock. A mutex destroyed while held is released as often as it was taken.
// auto_lock releases only what it took itself. Neither is copyable.
#pragma once

#include <cstdint>

#include <pthread.h>

// The calling thread's id: the low 32 bits of its POSIX thread handle.
std::uint32_t GetCurrentThreadId();

// A time span (one 64-bit quantity).
struct CTimeInterval {
    std::int64_t value = 0;
};

class FXLockableResource {
public:
    FXLockableResource() = default;
    FXLockableResource(const FXLockableResource&) = delete;
    FXLockableResource& operator=(const FXLockableResource&) = delete;
    virtual ~FXLockableResource() = default;
    virtual bool TryLock() = 0;
    // One attempt through TryLock(); the interval is not waited out.
    virtual bool TryLock(CTimeInterval interval) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    std::uint32_t GetOwnerThreadId() const { return m_ownerThreadId; }
    void SetLockOwner() { m_ownerThreadId = GetCurrentThreadId(); }
    void ClearLockOwner() { m_ownerThreadId = 0; }

protected:
    std::uint32_t m_ownerThreadId = 0;
};

class FXMutex : public FXLockableResource {
public:
    FXMutex();
    FXMutex(const FXMutex&) = delete;
    FXMutex& operator=(const FXMutex&) = delete;
    ~FXMutex() override;
    bool TryLock() override;
    bool TryLock(CTimeInterval interval) override;
    void Lock() override;
    void Unlock() override;
    virtual void Init();

    // Successful locks not yet matched by Unlock.
    std::int32_t GetLockCount() const { return m_lockCount; }

private:
    pthread_mutex_t m_mutex;
    std::int32_t m_lockCount = 0;
};

class auto_lock {
public:
    // resource may be null; it is not owned.
    auto_lock(FXLockableResource* resource, bool lockNow);
    auto_lock(const auto_lock&) = delete;
    auto_lock& operator=(const auto_lock&) = delete;
    ~auto_lock();
    void Lock();
    void Unlock();

private:
    FXLockableResource* m_resource;
    bool m_locked = false;
};
