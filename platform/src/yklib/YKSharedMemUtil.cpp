// System V shared memory.
#include "YKSharedMemUtil.h"

#include <cerrno>
#include <sys/ipc.h>
#include <sys/shm.h>

// Creates the segment exclusively with owner-only access, so an existing key yields
// YK_SHM_ALREADY_EXISTS instead of attaching; only a successful call sets addr and handle.
int YKSharedMemUtil::createSharedMemory(key_t key, size_t size, void** addr, int& handle) {
    if (!addr || size == 0) return EINVAL;
    int id = shmget(key, size, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0) return errno == EEXIST ? YK_SHM_ALREADY_EXISTS : errno;
    void* p = shmat(id, nullptr, 0);
    // If attaching fails, the new segment is marked for removal so no unattached segment is left
    // behind; errno is saved first because shmctl may change it.
    if (p == reinterpret_cast<void*>(-1)) {
        int e = errno;
        shmctl(id, IPC_RMID, nullptr);
        return e;
    }
    *addr = p;
    handle = id;
    return 0;
}

int YKSharedMemUtil::getSharedMemory(key_t key, size_t size, void** addr, int& handle) {
    if (!addr) return EINVAL;
    // Flag 0 only opens a segment that already exists; the call fails if size exceeds that
    // segment's size.
    int id = shmget(key, size, 0);
    if (id < 0) return errno;
    void* p = shmat(id, nullptr, 0);
    if (p == reinterpret_cast<void*>(-1)) return errno;
    *addr = p;
    handle = id;
    return 0;
}

int YKSharedMemUtil::deleteSharedMemory(void* addr, int handle) {
    int rc = 0;
    if (addr && shmdt(addr) != 0) rc = errno;
    // Detaches before marking for removal; the first failing call's errno is returned, and a
    // negative handle skips removal.
    if (handle >= 0 && shmctl(handle, IPC_RMID, nullptr) != 0 && rc == 0) rc = errno;
    return rc;
}
