// System V shared memory (libYkLib).
#pragma once
#include <cstddef>
#include <sys/types.h>

class YKSharedMemUtil {
public:
    enum { YK_SHM_ALREADY_EXISTS = 183 };
    virtual ~YKSharedMemUtil() = default;
    // Makes and attaches a new segment; 0 on success, 183 when a segment
    // with this key exists, otherwise the errno value.
    int createSharedMemory(key_t key, size_t size, void** addr, int& handle);
    // Attaches an existing segment; 0 on success, otherwise the errno value.
    int getSharedMemory(key_t key, size_t size, void** addr, int& handle);
    // Detaches and removes; 0 on success.
    int deleteSharedMemory(void* addr, int handle);
};
