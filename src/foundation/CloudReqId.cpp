// The cloud request id: the exported accessors and the shared-memory
// channel that carries the id between the threads of one process.
#include "AppMgr/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/ipc.h>
#include <unistd.h>

#include "EvDebug.h"
#include "YKPlatformInfo.h"
#include "YkThread.h"
#include "foundation/PlatformInternal.h"

using namespace platform_detail;

// ------------------------------------------------------------------ cloud request id

bool setAppMgrCloudReqID(unsigned long) { return true; }

unsigned long getAppMgrCloudReqID() { return 0; }

namespace {
constexpr int kShmProjectId = 0xfefa;
constexpr size_t kShmSize = 4;
}  // namespace

std::string AppMgrShmUtil::keyFileName()
{
    char name[256];
    std::snprintf(name, sizeof name, "%s_%d_%u", "APPMGR_CLOUD_COMM_SHARED_MEMORY", static_cast<int>(::getpid()),
                  static_cast<unsigned int>(YkThread::getCurrentThreadID()));
    return name;
}

std::string AppMgrShmUtil::keyFilePath() const
{
    YKPlatformInfo info = focusedInfo();
    std::string dir;
    info.getString("Base", "dORVANETEMPDIR", dir);
    if (dir.empty()) {
        // No temporary directory configured: keep the key file out of the
        // root directory.
        const char* tmp = std::getenv("TMPDIR");
        dir = (tmp && *tmp) ? tmp : "/tmp";
    }
    return dir + "/" + keyFileName();
}

bool AppMgrShmUtil::setAPIRequest(unsigned long requestId)
{
    static const char* const op = "AppMgrShmUtil::setAPIRequest";
    EvDebug log;
    std::string path = keyFilePath();

    int attempts = 10;
    int rc = -1;
    int err = 0;
    while (attempts > 0) {
        --attempts;
        rc = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (rc >= 0) {
            ::close(rc);
            break;
        }
        err = errno;
        if (err == EEXIST) break;
    }
    if (rc < 0 && err != EEXIST) {
        log.Error(op, "Shared memory key creation failed. %d, %d, %d", rc, err, attempts);
        return false;
    }

    key_t key = ::ftok(path.c_str(), kShmProjectId);
    if (key == static_cast<key_t>(-1)) {
        log.Error(op, "Failed to generate ftok key. %s, %d", path.c_str(), errno);
        return false;
    }
    shmKey = static_cast<int>(key);

    void* address = nullptr;
    int code = createSharedMemory(key, kShmSize, &address, shmHandle);
    if (code == YK_SHM_ALREADY_EXISTS) {
        code = getSharedMemory(key, kShmSize, &address, shmHandle);
        if (code != 0) {
            log.Error(op, "Failed to open shared memory [%s][%u] to read the AppMgr request id. Error Code = %d",
                      keyFileName().c_str(), static_cast<unsigned int>(key), code);
            return false;
        }
    } else if (code != 0) {
        log.Error(op, "Failed to connect to shared memory, %d", code);
        return false;
    }
    shmAddress = address;
    unsigned int value = static_cast<unsigned int>(requestId & 0xffffffffUL);
    std::memset(shmAddress, 0, kShmSize);
    std::memcpy(shmAddress, &value, kShmSize);
    return true;
}

AppMgrShmWrapper AppMgrShmUtil::getAPIRequest()
{
    static const char* const op = "AppMgrShmUtil::getAPIRequest";
    AppMgrShmWrapper result;
    EvDebug log;
    std::string path = keyFilePath();
    key_t key = ::ftok(path.c_str(), kShmProjectId);
    if (key == static_cast<key_t>(-1)) {
        log.Error(op, "Failed to generate ftok key. %s, %d", path.c_str(), errno);
        return result;
    }
    shmKey = static_cast<int>(key);

    void* address = nullptr;
    int code = getSharedMemory(key, kShmSize, &address, shmHandle);
    if (code != 0 || !address) {
        log.Error(op, "Failed to open shared memory [%s][%u] to read the AppMgr request id. Error Code = %d",
                  keyFileName().c_str(), static_cast<unsigned int>(key), code);
        return result;
    }
    std::memcpy(&result.requestId, address, kShmSize);
    int rc = deleteSharedMemory(address, shmHandle);
    if (rc != 0)
        log.Error(op, "deleteSharedMemory failed, handle=%d, Ptr=%p returnCode = %d", shmHandle, address, rc);
    shmHandle = 0;
    shmAddress = nullptr;
    return result;
}
