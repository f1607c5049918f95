// Back-end selection and loading, the platform singleton, the platform lock
// and the local configuration database status of laptop clients.
#pragma once

#include <atomic>
#include <string>

#include "AppMgr/appMgrStructDefines.h"
#include "YKSharedMemUtil.h"

class YkCriticalSectionH;
class YkThread;
class CWyLibrary;

// The platform lock: a re-entrant critical section. A thread that holds it
// may enter it again; it is free once every enter is matched by a leave.
class YkCriticalSection {
public:
    YkCriticalSection();
    // Also kept usable across fork(), taken there at this rank (YkForkGuard.h).
    explicit YkCriticalSection(int forkRank);
    ~YkCriticalSection();
    YkCriticalSection(const YkCriticalSection&) = delete;
    YkCriticalSection& operator=(const YkCriticalSection&) = delete;
    // wait true: block until held; false: try once. Non-zero when held.
    int enter(bool wait = true);
    void leave();

private:
    YkCriticalSectionH* section_;
};

// Scope guard: enters the section (waiting) unless it is null, leaves it at
// the end of the scope.
class YkCriticalSectionLock {
public:
    explicit YkCriticalSectionLock(YkCriticalSection* section);
    ~YkCriticalSectionLock();
    YkCriticalSectionLock(const YkCriticalSectionLock&) = delete;
    YkCriticalSectionLock& operator=(const YkCriticalSectionLock&) = delete;

private:
    YkCriticalSection* section_;
};

// Process-wide platform state; every member is static.
class PlatformInfoSingleton {
public:
    static PlatformInfoSingleton* getPlatformInfoSingleton();
    static void deletePlatformInfoSingleton();
    // Platform type word: bit 0 the Ruvadare, bit 2 a client. 0 before the
    // singleton exists.
    static unsigned long getPlatformType();

    // The back end's "getLibraryInterface", loading the library on first use;
    // null when it cannot be had.
    static AppMgrLibInterfaceFunction getLibInterfaceFunction();
    // Installed by a back end or host before the first request; stored
    // without the lock.
    static void setLibInterfaceFunction(AppMgrLibInterfaceFunction fn);
    static void setEnableAppMgrCacheFunction(AppMgrEnableCacheFunction fn);
    static void setCleanSessionPoolFunction(AppMgrSessionFunction fn);
    static void setTerminateSessionsFunction(AppMgrSessionFunction fn);

    static void EnableAppMgrMessageCache(bool enable);
    static void cleanUpAppMgrSessionPool();
    static void terminateAppMgrSessions();
    static int EnableAppMgrServerSideMessageCache(unsigned long value);

    // Local configuration database flags, read and written under the lock.
    static void SetEnableLQSDB(bool enable);
    static bool GetEnableLQSDB();
    static void SetCloudLaptop(bool cloudLaptop);
    static bool isCloudLaptop();
    static void SetFSCoreLaptop(bool fsCoreLaptop);
    static bool isFSCoreLaptop();

    // The local-database status monitor thread.
    static void startLQSDbStatusMonitor();
    static void stopLQSDbStatusMonitor();

private:
    friend struct PlatformExitGuard;
    PlatformInfoSingleton();
    ~PlatformInfoSingleton();
    PlatformInfoSingleton(const PlatformInfoSingleton&) = delete;
    PlatformInfoSingleton& operator=(const PlatformInfoSingleton&) = delete;

    static void* LQSDbEventMonitorHandler(void*);
    template <class Fn>
    static void runHook(const char* label, const char* skipText, int skipLevel,
                        std::atomic<Fn>& hook, const char* entryName, bool enable);

    static PlatformInfoSingleton* platformInstance;
    static std::atomic<unsigned long> platformType;
    static CWyLibrary* CWyLibPtr;
    static std::atomic<AppMgrLibInterfaceFunction> libInterfaceFunction;
    static std::atomic<AppMgrEnableCacheFunction> enableCacheFunction;
    static std::atomic<AppMgrSessionFunction> cleanSessionPoolFunction;
    static std::atomic<AppMgrSessionFunction> terminateSessionsFunction;
    static bool isUseLQSDBEnabled;
    static bool bIsCloudLaptop;
    static bool bIsFSCoreLaptop;
    static YkThread* hLQSDbEventThread;
};

// The platform type the platform singleton holds (as
// PlatformInfoSingleton::getPlatformType), under an unmangled name: a back
// end finds it with dlsym(RTLD_DEFAULT, "ykAppMgrPlatformType") without
// linking to the library or knowing its C++ symbol names.
extern "C" unsigned long ykAppMgrPlatformType();

// A new interface object of the kind asked for (a pointer to that kind's
// interface class, see AppMgr/appMgrInterfaces.h), owned by the caller, or
// null with YK_GET_INTERFACE_FAILED and "get Interface failed". Readers pass
// (allowLocalDb true, isDbWriterAPI false), writers (false, true). Typed
// callers use ykPlatformInterface<Iface> of AppMgr/BackendCall.h.
void* getAppMgrPlatformInterface(AppMgrLibInterfaceType type, unsigned long& platformType, int& status,
                                 std::string& errorText, bool allowLocalDb, bool isDbWriterAPI);
const char* getAppMgrInterfaceName(AppMgrLibInterfaceType type);
bool isNewAppMgrGetInterfaceDisabled();
// Sets the interface-disable switch directly (hosts and tests; the
// configuration key and AppMgrSetLQSControl are the usual ways).
void setAppMgrGetInterfaceDisabled(bool disabled);
void getAppMgrGetInterfaceDisableRegHook();
bool IsAppMgrSvcProcess();
bool IsAppMgrServiceLiteEnabled();
void EnableAppMgrClientMessageCache(bool enable);
int EnableAppMgrServerSideMessageCache(unsigned long value);
void CleanAppMgrClientSessionPool();
void TerminateAppMgrClientSessions();

// What the library asked for while it calls the back end's entry point on
// the normal road (getAppMgrPlatformInterface), on the calling thread. A
// back end may consult it from inside "getLibraryInterface"; on the direct
// road (an object's own interface getter) there is none.
struct AppMgrInterfaceRequest {
    AppMgrLibInterfaceType type;
    bool allowLocalDb;
    bool isDbWriterAPI;
};
// The request being served on this thread, or null.
const AppMgrInterfaceRequest* getAppMgrCurrentInterfaceRequest();

// Local configuration database status and controls.
extern YkCriticalSection lqsDbInitLock;
extern bool l_InitializeLQSDbStatus;
bool isLQSDbEnabled();
void freeAppMgrLQSDbLib();
bool AppMgrGetLQSControl(AppMgr_LQSControlTypes type, bool& enabled, std::string& message);
bool AppMgrSetLQSControl(AppMgr_LQSControlTypes type, bool enable, std::string& message);
bool isCloudLaptopPlatform();

// Packages that decide whether the local database may be used.
class LQS_SupportedPackages {
public:
    LQS_SupportedPackages();
    bool isLQSDbOperationAllowed();
    bool isSQLCorePackage(int id) const;
    bool isFSCorePackage(int id) const;
    bool isOptionalPackage(int id);
    bool isAdvancedFSInstalled() const { return advancedFSInstalled; }

private:
    int optionalPackages[5];
    bool advancedFSInstalled;
};

// Cloud request id channel.
bool setAppMgrCloudReqID(unsigned long requestId);
unsigned long getAppMgrCloudReqID();

// A request id read from the channel; 0 when there was none.
struct AppMgrShmWrapper {
    unsigned int requestId = 0;
};

// Passes a request id through a 4-byte System V shared memory segment whose
// key file is named after the calling process and thread: the writer and
// the reader must be the same thread.
class AppMgrShmUtil : public YKSharedMemUtil {
public:
    AppMgrShmUtil() = default;
    // Writes the low 32 bits of the id; true on success.
    bool setAPIRequest(unsigned long requestId);
    // Reads the id and removes the segment; 0 when there is nothing to read.
    AppMgrShmWrapper getAPIRequest();

private:
    // "APPMGR_CLOUD_COMM_SHARED_MEMORY_<pid>_<thread id>" of the calling
    // thread, and its path in the configured temporary directory.
    static std::string keyFileName();
    std::string keyFilePath() const;

    void* shmAddress = nullptr;
    int shmHandle = 0;
    int shmKey = 0;
};
