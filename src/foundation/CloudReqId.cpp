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
#include <sys/shm.h>
#include <sys/stat.h>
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

// The System V key of a key file, or -1 (logged under op). The key file
// lies in a directory others may write to, so it must be this user's own
// regular file: a link would key the segment of whatever it leads to, and
// another user's file the segment that user keys.
key_t ownFileKey(const std::string& path, const char* op, EvDebug& log)
{
    const key_t key = ::ftok(path.c_str(), kShmProjectId);
    if (key == static_cast<key_t>(-1)) {
        log.Error(op, "Failed to generate ftok key. %s, %d", path.c_str(), errno);
        return key;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        log.Error(op, "The shared memory key file %s is not a regular file of this user's", path.c_str());
        return static_cast<key_t>(-1);
    }
    return key;
}

// Whether the attached segment was made by, and belongs to, this user. A
// segment of another user's is detached again (never removed) and logged.
bool ownSegment(void* address, int handle, const std::string& keyFile, key_t key, const char* op, EvDebug& log)
{
    struct shmid_ds state;
    if (::shmctl(handle, IPC_STAT, &state) == 0 && state.shm_perm.uid == ::geteuid() &&
        state.shm_perm.cuid == ::geteuid())
        return true;
    ::shmdt(address);
    log.Error(op, "The shared memory segment [%s][%u] is not this user's", keyFile.c_str(),
              static_cast<unsigned int>(key));
    return false;
}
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

    const key_t key = ownFileKey(path, op, log);
    if (key == static_cast<key_t>(-1)) return false;
    shmKey = static_cast<int>(key);

    void* address = nullptr;
    int code = createSharedMemory(key, kShmSize, &address, shmHandle);
    if (code == YK_SHM_ALREADY_EXISTS) {
        int handle = 0;
        code = getSharedMemory(key, kShmSize, &address, handle);
        if (code != 0) {
            log.Error(op, "Failed to open shared memory [%s][%u] to read the AppMgr request id. Error Code = %d",
                      keyFileName().c_str(), static_cast<unsigned int>(key), code);
            return false;
        }
        if (!ownSegment(address, handle, keyFileName(), key, op, log)) return false;
        shmHandle = handle;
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
    const key_t key = ownFileKey(path, op, log);
    if (key == static_cast<key_t>(-1)) return result;
    shmKey = static_cast<int>(key);

    void* address = nullptr;
    int handle = 0;
    int code = getSharedMemory(key, kShmSize, &address, handle);
    if (code != 0 || !address) {
        log.Error(op, "Failed to open shared memory [%s][%u] to read the AppMgr request id. Error Code = %d",
                  keyFileName().c_str(), static_cast<unsigned int>(key), code);
        return result;
    }
    if (!ownSegment(address, handle, keyFileName(), key, op, log)) return result;
    shmHandle = handle;
    std::memcpy(&result.requestId, address, kShmSize);
    int rc = deleteSharedMemory(address, shmHandle);
    if (rc != 0)
        log.Error(op, "deleteSharedMemory failed, handle=%d, Ptr=%p returnCode = %d", shmHandle, address, rc);
    shmHandle = 0;
    shmAddress = nullptr;
    return result;
}
