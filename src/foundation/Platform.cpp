// Back-end selection and loading, the platform singleton, the local
// configuration database status and controls, and the cloud request id
// channel.
#include "AppMgr/Platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <unistd.h>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/appMgrInterfaces.h"
#include "CWyLibrary.h"
#include "EvDebug.h"
#include "FXString.h"
#include "YKPlatformInfo.h"
#include "YkFeatureCache.h"
#include "YkForkGuard.h"
#include "YkThread.h"
#include "foundation/LibraryPath.h"

// ------------------------------------------------------------------ locks

YkCriticalSection::YkCriticalSection() : section_(new YkCriticalSectionH) {}

YkCriticalSection::YkCriticalSection(int forkRank) : section_(new YkCriticalSectionH(forkRank)) {}

YkCriticalSection::~YkCriticalSection() { delete section_; }

int YkCriticalSection::enter(bool wait) { return section_->enter(wait); }

void YkCriticalSection::leave() { section_->leave(); }

YkCriticalSectionLock::YkCriticalSectionLock(YkCriticalSection* section) : section_(section)
{
    if (section_) section_->enter(true);
}

YkCriticalSectionLock::~YkCriticalSectionLock()
{
    if (section_) section_->leave();
}

// ------------------------------------------------------------------ unit state
// Constructed in this order when the library is loaded: the platform lock,
// the feature-switch cache, the local-database status lock.

namespace {
YkCriticalSection platformCriticalSection(ykfork::kPlatform);
YkFeatureCache g_featureCache(YKPI_Focus::getFocus());
}  // namespace

YkCriticalSection lqsDbInitLock(ykfork::kLocalDbStatus);
bool l_InitializeLQSDbStatus = false;

namespace {

std::atomic<bool> disableNewAppMgrGetInterface{false};
std::atomic<bool> logLQSDbStatusOnce{true};

// Which of the kept functions came from the loaded library (and go with it).
bool entryFromLibrary = false;
bool enableCacheFromLibrary = false;
bool cleanPoolFromLibrary = false;
bool terminateFromLibrary = false;

// Monitor thread.
const char* const kLQSDbStatusEventName = "LQSDbStatus_NamedEvent_93DCA92D-56D4-490B-8511-36F175F63B2D";
std::atomic<bool> monitorStopRequested{false};
// How long one wait of the monitor lasts before it looks at the stop flag
// again; the semaphore is shared between processes, so a release meant to
// wake this thread may be taken by another process's monitor.
constexpr unsigned int kMonitorWaitMs = 200;

// Local-database layer library and its controls.
typedef void (*LQSGetControlFunction)(AppMgr_LQSControlTypes type, bool& enabled, int& error, std::string& message);
typedef void (*LQSSetControlFunction)(AppMgr_LQSControlTypes type, bool enable, int& error, std::string& message);
std::atomic<void*> lqsLayerHandle{nullptr};
std::atomic<LQSGetControlFunction> lqsGetControl{nullptr};
std::atomic<LQSSetControlFunction> lqsSetControl{nullptr};
// The local-database interface library; no operation of this library opens
// one, freeAppMgrLQSDbLib closes it when it is open.
void* lqsInterfaceLibHandle = nullptr;
void* lqsInterfaceFunction = nullptr;

thread_local const AppMgrInterfaceRequest* currentRequest = nullptr;

struct RequestScope {
    AppMgrInterfaceRequest req;
    const AppMgrInterfaceRequest* saved;
    RequestScope(AppMgrLibInterfaceType type, bool allowLocalDb, bool isDbWriterAPI)
        : req{type, allowLocalDb, isDbWriterAPI}, saved(currentRequest)
    {
        currentRequest = &req;
    }
    ~RequestScope() { currentRequest = saved; }
};

YKPlatformInfo focusedInfo()
{
    YKPlatformInfo info;
    info.setFocus(YKPI_Focus::getFocus());
    return info;
}

// 32-bit read of a configuration number: true when found.
bool readNumber(const char* section, const char* key, unsigned int& out)
{
    YKPlatformInfo info = focusedInfo();
    unsigned long long v = 0;
    if (!info.getNumber(section, key, v)) return false;
    out = static_cast<unsigned int>(v);
    return true;
}

const char* errorTextOr(const CWyError& err, const char* fallback)
{
    static thread_local std::string text;
    text = err.AsString();
    return (err.IsError() && !text.empty()) ? text.c_str() : fallback;
}

void initializeLQSDbStatus();

}  // namespace

// ------------------------------------------------------------------ singleton state

PlatformInfoSingleton* PlatformInfoSingleton::platformInstance = nullptr;
std::atomic<unsigned long> PlatformInfoSingleton::platformType{0};
CWyLibrary* PlatformInfoSingleton::CWyLibPtr = nullptr;
std::atomic<AppMgrLibInterfaceFunction> PlatformInfoSingleton::libInterfaceFunction{nullptr};
std::atomic<AppMgrEnableCacheFunction> PlatformInfoSingleton::enableCacheFunction{nullptr};
std::atomic<AppMgrSessionFunction> PlatformInfoSingleton::cleanSessionPoolFunction{nullptr};
std::atomic<AppMgrSessionFunction> PlatformInfoSingleton::terminateSessionsFunction{nullptr};
bool PlatformInfoSingleton::isUseLQSDBEnabled = false;
bool PlatformInfoSingleton::bIsCloudLaptop = false;
bool PlatformInfoSingleton::bIsFSCoreLaptop = false;
YkThread* PlatformInfoSingleton::hLQSDbEventThread = nullptr;

PlatformInfoSingleton::PlatformInfoSingleton()
{
    getAppMgrGetInterfaceDisableRegHook();
    startLQSDbStatusMonitor();
}

PlatformInfoSingleton::~PlatformInfoSingleton()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    stopLQSDbStatusMonitor();
    freeAppMgrLQSDbLib();
    if (CWyLibPtr) {
        delete CWyLibPtr;
        CWyLibPtr = nullptr;
        if (entryFromLibrary) libInterfaceFunction.store(nullptr);
        if (enableCacheFromLibrary) enableCacheFunction.store(nullptr);
        if (cleanPoolFromLibrary) cleanSessionPoolFunction.store(nullptr);
        if (terminateFromLibrary) terminateSessionsFunction.store(nullptr);
        entryFromLibrary = enableCacheFromLibrary = cleanPoolFromLibrary = terminateFromLibrary = false;
    }
}

PlatformInfoSingleton* PlatformInfoSingleton::getPlatformInfoSingleton()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (!platformInstance) {
        platformInstance = new PlatformInfoSingleton();
        YKPI_Base base;
        base.setFocus(YKPI_Focus::getFocus());
        unsigned long type = static_cast<unsigned long>(base.getPlatformType());
        if (type > 447) {
            EvEventWrapper ev("PlatformInfoSingleton::getPlatformInfoSingleton");
            ev.Debug("PlatformInfoSingleton::getPlatformInfoSingleton",
                     "Unknown platform type [%lu] encountered. Will continue assuming non-ZS platform.", type);
            type = 4;
        }
        platformType.store(type);
    }
    return platformInstance;
}

void PlatformInfoSingleton::deletePlatformInfoSingleton()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (platformInstance) {
        delete platformInstance;
        platformInstance = nullptr;
        platformType.store(0);
    }
}

unsigned long PlatformInfoSingleton::getPlatformType() { return platformType.load(); }

extern "C" unsigned long ykAppMgrPlatformType() { return PlatformInfoSingleton::getPlatformType(); }

AppMgrLibInterfaceFunction PlatformInfoSingleton::getLibInterfaceFunction()
{
    static const char* const op = "PlatformInfoSingleton::getLibInterfaceFunction";
    YkCriticalSectionLock lock(&platformCriticalSection);
    // The platform type is read when the singleton is made; make it first so
    // that a caller of an installed entry point also sees the right type.
    if (!platformInstance) getPlatformInfoSingleton();
    if (AppMgrLibInterfaceFunction fn = libInterfaceFunction.load()) return fn;

    delete CWyLibPtr;
    CWyLibPtr = new CWyLibrary();

    unsigned long type = platformType.load();
    const char* name =
        ((type & 0x1) || IsAppMgrServiceLiteEnabled()) ? kDatabaseBackEndLibrary : kNetworkBackEndLibrary;
    const std::string path = backEndLibraryPath(name);

    EvEventWrapper ev(op);
    CWyError err = CWyLibPtr->Load(path, CWyLibrary::WY_LAZY);
    if (err.IsError()) {
        ev.Debug(op, "Load library [%s] failed. Error [%s]", path.c_str(), errorTextOr(err, ""));
        delete CWyLibPtr;
        CWyLibPtr = nullptr;
        return nullptr;
    }
    void* address = nullptr;
    err = CWyLibPtr->GetAddress("getLibraryInterface", &address);
    if (err.IsError() || !address) {
        ev.Debug(op, "GetProcAddress [%s] failed. Error [%s]", "getLibraryInterface",
                 errorTextOr(err, "NULL function pointer"));
        delete CWyLibPtr;
        CWyLibPtr = nullptr;
        return nullptr;
    }
    AppMgrLibInterfaceFunction fn = reinterpret_cast<AppMgrLibInterfaceFunction>(address);
    libInterfaceFunction.store(fn);
    entryFromLibrary = true;
    return fn;
}

void PlatformInfoSingleton::setLibInterfaceFunction(AppMgrLibInterfaceFunction fn)
{
    libInterfaceFunction.store(fn);
}

void PlatformInfoSingleton::setEnableAppMgrCacheFunction(AppMgrEnableCacheFunction fn)
{
    enableCacheFunction.store(fn);
}

void PlatformInfoSingleton::setCleanSessionPoolFunction(AppMgrSessionFunction fn)
{
    cleanSessionPoolFunction.store(fn);
}

void PlatformInfoSingleton::setTerminateSessionsFunction(AppMgrSessionFunction fn)
{
    terminateSessionsFunction.store(fn);
}

// The shared procedure of the three back-end hooks.
template <class Fn>
void PlatformInfoSingleton::runHook(const char* label, const char* skipText, int skipLevel, std::atomic<Fn>& hook,
                                    const char* entryName, bool enable)
{
    if (!getLibInterfaceFunction()) return;
    EvEventWrapper ev(label);
    // An installed entry point does not make the singleton; the platform
    // type is only known once it exists.
    getPlatformInfoSingleton();
    if (getPlatformType() & 0x1) {
        ev.Debug(label, skipLevel, "%s", skipText);
        return;
    }
    YkCriticalSectionLock lock(&platformCriticalSection);
    Fn fn = hook.load();
    if (!fn) {
        if (!CWyLibPtr) {
            ev.Debug(label, "Can't get library handle.");
            return;
        }
        void* address = nullptr;
        CWyError err = CWyLibPtr->GetAddress(entryName, &address);
        if (err.IsError() || !address) {
            ev.Debug(label, "GetProcAddress [%s] failed. Error [%s]", entryName,
                     errorTextOr(err, "NULL function pointer"));
            return;
        }
        fn = reinterpret_cast<Fn>(address);
        hook.store(fn);
        if (&hook == static_cast<void*>(&enableCacheFunction)) enableCacheFromLibrary = true;
        if (&hook == static_cast<void*>(&cleanSessionPoolFunction)) cleanPoolFromLibrary = true;
        if (&hook == static_cast<void*>(&terminateSessionsFunction)) terminateFromLibrary = true;
    }
    if constexpr (std::is_same_v<Fn, AppMgrEnableCacheFunction>)
        fn(enable);
    else
        fn();
}

void PlatformInfoSingleton::EnableAppMgrMessageCache(bool enable)
{
    runHook("PlatformInfoSingleton::EnableAppMgrMessageCache",
            "EnableAppMgrMessageCache valid only on client. Skipping this function.", 1, enableCacheFunction,
            "EnableClientMessageCache", enable);
}

void PlatformInfoSingleton::cleanUpAppMgrSessionPool()
{
    runHook("PlatformInfoSingleton::cleanUpAppMgrSessionPool",
            "cleanUpAppMgrSessionPool valid only on client. Skipping this function.", 10, cleanSessionPoolFunction,
            "CleanClientSessionPool", false);
}

void PlatformInfoSingleton::terminateAppMgrSessions()
{
    runHook("PlatformInfoSingleton::terminateAppMgrSessions",
            "terminateAppMgrSessions valid only on client. Skipping this function.", 10, terminateSessionsFunction,
            "TerminateClientSessions", false);
}

int PlatformInfoSingleton::EnableAppMgrServerSideMessageCache(unsigned long) { return 0; }

// ------------------------------------------------------------------ local-database flags

namespace {
void setFlag(bool& flag, bool value, const char* label, const char* format)
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    bool old = flag;
    flag = value;
    EvEventWrapper ev(label);
    ev.Debug(0, format, old ? 1 : 0, value ? 1 : 0);
}
}  // namespace

void PlatformInfoSingleton::SetEnableLQSDB(bool enable)
{
    setFlag(isUseLQSDBEnabled, enable, "PlatformInfoSingleton::SetEnableLQSDB", "isUseLQSDBEnabled from [%d] to [%d]");
}

bool PlatformInfoSingleton::GetEnableLQSDB()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    return isUseLQSDBEnabled;
}

void PlatformInfoSingleton::SetCloudLaptop(bool cloudLaptop)
{
    setFlag(bIsCloudLaptop, cloudLaptop, "PlatformInfoSingleton::SetCloudLaptop", "bIsCloudLaptop from [%d] to [%d]");
}

bool PlatformInfoSingleton::isCloudLaptop()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    return bIsCloudLaptop;
}

void PlatformInfoSingleton::SetFSCoreLaptop(bool fsCoreLaptop)
{
    setFlag(bIsFSCoreLaptop, fsCoreLaptop, "PlatformInfoSingleton::SetFSCoreLaptop",
            "bIsFSCoreLaptop from [%d] to [%d]");
}

bool PlatformInfoSingleton::isFSCoreLaptop()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    return bIsFSCoreLaptop;
}

// ------------------------------------------------------------------ status monitor

namespace {
// Runs the status computation for the monitor: the platform lock, then the
// status lock. The platform lock is only tried, so that a stop (which holds
// it while it waits for this thread) is never blocked by the thread.
void recomputeFromMonitor()
{
    while (!platformCriticalSection.enter(false)) {
        if (monitorStopRequested.load()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    {
        YkCriticalSectionLock status(&lqsDbInitLock);
        initializeLQSDbStatus();
    }
    platformCriticalSection.leave();
}
}  // namespace

void* PlatformInfoSingleton::LQSDbEventMonitorHandler(void*)
{
    EvEventWrapper ev("LQSDbEventMonitorHandler");
    YkNamedSemaphore event(kLQSDbStatusEventName, 0, nullptr, false);
    event.release(1);
    ev.Debug(0, "Event LQS_DBSTATUS_NAMEDEVENT created.");
    while (!monitorStopRequested.load()) {
        int rc = event.timedWait(kMonitorWaitMs);
        if (monitorStopRequested.load()) break;
        if (rc == 0) {
            ev.Debug(0, "LQSDb Status Event signaled.");
            recomputeFromMonitor();
        } else if (rc < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kMonitorWaitMs));
        }
    }
    return nullptr;
}

void PlatformInfoSingleton::startLQSDbStatusMonitor()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (hLQSDbEventThread || !(bIsCloudLaptop || bIsFSCoreLaptop)) return;
    EvEventWrapper ev("PlatformInfoSingleton::startLQSDbStatusMonitor");
    YkThread* thread = new (std::nothrow) YkThread();
    if (!thread) {
        ev.Debug("PlatformInfoSingleton::startLQSDbStatusMonitor",
                 "Failed to allocate memory for LQSDb Event Monitoring Thread.");
        return;
    }
    monitorStopRequested.store(false);
    if (thread->createThread(&PlatformInfoSingleton::LQSDbEventMonitorHandler, nullptr) != 0) {
        delete thread;
        ev.Debug("PlatformInfoSingleton::startLQSDbStatusMonitor",
                 "Failed to allocate memory for LQSDb Event Monitoring Thread.");
        return;
    }
    hLQSDbEventThread = thread;
    ev.Debug(0, "LQSDb Event Monitoring Thread Started.");
}

void PlatformInfoSingleton::stopLQSDbStatusMonitor()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (!hLQSDbEventThread) return;
    // Cooperative stop: the thread sees the flag when its wait returns (at
    // once for this release, or at the end of its wait period) and never
    // blocks on the platform lock once the flag is set.
    monitorStopRequested.store(true);
    {
        YkNamedSemaphore event(kLQSDbStatusEventName, 0, nullptr, false);
        if (event.isValid()) event.release(1);
    }
    hLQSDbEventThread->join();
    delete hLQSDbEventThread;
    hLQSDbEventThread = nullptr;
    EvEventWrapper ev("PlatformInfoSingleton::stopLQSDbStatusMonitor");
    ev.Debug(0, "LQSDb Event Monitoring Thread Stopped.");
}

// ------------------------------------------------------------------ free functions

void* getAppMgrPlatformInterface(AppMgrLibInterfaceType type, unsigned long& platformType, int& status,
                                 std::string& errorText, bool allowLocalDb, bool isDbWriterAPI)
{
    static const char* const op = "::getAppMgrPlatformInterface";
    status = 0;
    errorText.clear();
    // The logging object is made when there is something to write: most
    // requests write nothing, and each object carries its own log handle.
    std::optional<EvEventWrapper> wrapper;
    auto ev = [&wrapper]() -> EvEventWrapper& {
        if (!wrapper) wrapper.emplace(op);
        return *wrapper;
    };
    YkCriticalSectionLock lock(&platformCriticalSection);
    PlatformInfoSingleton::getPlatformInfoSingleton();
    unsigned long type_ = PlatformInfoSingleton::getPlatformType();
    platformType = type_;
    int level = EvDebug::getDebugLevel();
    bool lqsEnabled = isLQSDbEnabled();
    if ((type_ & 0x1) && lqsEnabled) ev().Debug(op, "Warning LQS Database Subsystem enabled on the Zentrav!");
    if (!isNewAppMgrGetInterfaceDisabled() && !(type_ & 0x1) && (type_ & 0x4) && lqsEnabled && !isDbWriterAPI &&
        allowLocalDb) {
        ev().Debug(op,
                   "Warning failed to load YkAppMgrLQSDb Library Interface [%d:%s], continue and attempt to load "
                   "platform YkVevOvuRud library Interface.",
                   static_cast<int>(type), getAppMgrInterfaceName(type));
    }
    void* object = nullptr;
    if (AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction()) {
        RequestScope scope(type, allowLocalDb, isDbWriterAPI);
        try {
            object = fn(type);
        } catch (...) {
            object = nullptr;
            ev().Debug(op, "Unhandled exception occurred!");
        }
    }
    if (object) {
        if (level > 2 && !(type_ & 0x3))
            ev().Debug(3, "Loaded YkVevOvuRud Library Interface [%d:%s] isDbWriterAPI[%d]", static_cast<int>(type),
                       getAppMgrInterfaceName(type), isDbWriterAPI ? 1 : 0);
    } else {
        status = YK_GET_INTERFACE_FAILED;
        errorText = "get Interface failed";
        ev().Debug(op, "get Interface failed");
    }
    return object;
}

const AppMgrInterfaceRequest* getAppMgrCurrentInterfaceRequest() { return currentRequest; }

const char* getAppMgrInterfaceName(AppMgrLibInterfaceType type)
{
    // The printed name of a kind is the name of its interface class.
    switch (type) {
#define YK_IFACE_KIND_NAME(Iface, Kind) \
    case Kind: return #Iface;
        YK_IFACE_KINDS(YK_IFACE_KIND_NAME)
#undef YK_IFACE_KIND_NAME
    default: return "UnknownInterface";
    }
}

bool isNewAppMgrGetInterfaceDisabled() { return disableNewAppMgrGetInterface.load(); }

void setAppMgrGetInterfaceDisabled(bool disabled) { disableNewAppMgrGetInterface.store(disabled); }

void getAppMgrGetInterfaceDisableRegHook()
{
    if (disableNewAppMgrGetInterface.load()) return;
    unsigned int value = 0;
    if (readNumber("Plorix", "nDisableAppMgrGetInterface", value)) disableNewAppMgrGetInterface.store(value != 0);
    EvEventWrapper ev("getAppMgrGetInterfaceDisableRegHook");
    ev.Debug(7, "New AppMgr GetInterface Function is %s",
             disableNewAppMgrGetInterface.load() ? "DISABLED" : "ENABLED");
}

bool IsAppMgrSvcProcess() { return false; }

bool IsAppMgrServiceLiteEnabled()
{
    if (!g_featureCache.IsFeatureEnabled("AppMgrSvcLiteDisable")) {
        EvEventWrapper ev("IsAppMgrServiceLiteEnabled");
        ev.Debug(5, "AppMgrServiceLite feature is enabled");
        return IsAppMgrSvcProcess();
    }
    return false;
}

void EnableAppMgrClientMessageCache(bool enable) { PlatformInfoSingleton::EnableAppMgrMessageCache(enable); }

int EnableAppMgrServerSideMessageCache(unsigned long value)
{
    return PlatformInfoSingleton::EnableAppMgrServerSideMessageCache(value);
}

void CleanAppMgrClientSessionPool() { PlatformInfoSingleton::cleanUpAppMgrSessionPool(); }

void TerminateAppMgrClientSessions() { PlatformInfoSingleton::terminateAppMgrSessions(); }

// ------------------------------------------------------------------ local-database status

LQS_SupportedPackages::LQS_SupportedPackages() : optionalPackages{701, 751, 702, 54, 0}, advancedFSInstalled(false) {}

bool LQS_SupportedPackages::isSQLCorePackage(int id) const { return id == 353; }

bool LQS_SupportedPackages::isFSCorePackage(int id) const { return id == 1 || id == 1002 || id == 1003; }

bool LQS_SupportedPackages::isOptionalPackage(int id)
{
    for (int p : optionalPackages) {
        if (p == id) {
            if (id == 702) advancedFSInstalled = true;
            return true;
        }
    }
    return false;
}

bool LQS_SupportedPackages::isLQSDbOperationAllowed()
{
    EvEventWrapper ev("LQS_SupportedPackages::isLQSDbOperationAllowed");
    YKPlatformInfo info = focusedInfo();
    std::vector<int> packages;
    bool fsCore = false, sqlCore = false, invalid = false, allowed = false;
    if (info.GetListOfInstalledPackages(packages) && !packages.empty() && packages.size() <= 3) {
        for (int id : packages) {
            ev.Debug(9, "Install Package Id [%d]", id);
            if (isFSCorePackage(id)) {
                fsCore = true;
            } else if (isSQLCorePackage(id)) {
                sqlCore = true;
            } else if (isOptionalPackage(id)) {
                ev.Debug(9, "Optional Package Id [%d]", id);
            } else {
                ev.Debug(0, "Invalid Package NOT supported by LQS for PackageId[%d]", id);
                invalid = true;
                break;
            }
        }
        unsigned int value = 0;
        if (invalid) {
            allowed = false;
        } else if (fsCore && !sqlCore) {
            if (readNumber("FileSystemAgent", "nLaptopAgent", value) && value != 0) {
                if (advancedFSInstalled)
                    ev.Debug(0, "LQSDb NOT Enabled: Advance File System Agent installed and NOT supported by LQS "
                                "Laptop configurations.");
                else
                    allowed = true;
            }
        } else if (sqlCore) {
            allowed = readNumber("MSSQLAgent", "1MinRPOEnabled", value) && value != 0;
        }
    }
    ev.Debug(0, "isLQSDbAllowed [%d] fsCore [%d] sqlCore [%d] invCfg [%d]", allowed ? 1 : 0, fsCore ? 1 : 0,
             sqlCore ? 1 : 0, invalid ? 1 : 0);
    return allowed;
}

namespace {
void initializeLQSDbStatus()
{
    EvEventWrapper ev("initializeLQSDbStatus");
    ev.Debug(5, "Initializing LQSDb status");
    bool allowed = false, cloud = false;
    unsigned int forced = 0;
    if (readNumber("Plorix", "nLQSDbForcedON", forced) && forced != 0) {
        allowed = true;
        ev.Debug(0, "LQS Laptop Forced ON for LQSDb Usage.");
    } else {
        YKPlatformInfo info = focusedInfo();
        if (info.IsCloudLaptopClient()) {
            cloud = allowed = true;
        } else {
            ev.Debug(3, "Not Cloud Laptop checking LQS Laptop Packaging and Operations are Allowed.");
            LQS_SupportedPackages packages;
            allowed = packages.isLQSDbOperationAllowed();
        }
    }
    PlatformInfoSingleton::SetFSCoreLaptop(allowed);
    PlatformInfoSingleton::SetCloudLaptop(cloud);
    bool online = false;
    if (allowed || cloud) {
        YKPlatformInfo info = focusedInfo();
        std::string status;
        online = info.getString("Plorix", "sLQSDbStatus", status) && status == "ONLINE";
    }
    PlatformInfoSingleton::SetEnableLQSDB(online);
    ev.Debug(3, "isCloudLaptop [%d] isLQSDbAllowed [%d] lqsStatusDb [%d]", cloud ? 1 : 0, allowed ? 1 : 0,
             online ? 1 : 0);
}
}  // namespace

bool isLQSDbEnabled()
{
    {
        YkCriticalSectionLock platform(&platformCriticalSection);
        YkCriticalSectionLock status(&lqsDbInitLock);
        if (!l_InitializeLQSDbStatus) {
            l_InitializeLQSDbStatus = true;
            initializeLQSDbStatus();
        }
    }
    bool enabled = PlatformInfoSingleton::GetEnableLQSDB();
    if (logLQSDbStatusOnce.exchange(false)) {
        EvEventWrapper ev("isLQSDbEnabled");
        ev.Debug(0, "Use LQSDb Enabled [%d] IsCloudLaptop [%d] IsFSCoreLaptop [%d]", enabled ? 1 : 0,
                 PlatformInfoSingleton::isCloudLaptop() ? 1 : 0, PlatformInfoSingleton::isFSCoreLaptop() ? 1 : 0);
    }
    return enabled;
}

void freeAppMgrLQSDbLib()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (lqsInterfaceLibHandle) {
        dlclose(lqsInterfaceLibHandle);
        lqsInterfaceLibHandle = nullptr;
        lqsInterfaceFunction = nullptr;
    }
}

namespace {
// One of the layer library's control entry points, opening the library on
// first use; null with message set when it cannot be had.
template <class Fn>
Fn lqsControlEntry(std::atomic<Fn>& kept, const char* entryName, std::string& message)
{
    if (Fn fn = kept.load()) return fn;
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (Fn fn = kept.load()) return fn;
    EvEventWrapper ev("AppMgrLQSControl");
    static const char* const libName = "libYkLQSDb.so";
    void* handle = lqsLayerHandle.load();
    if (!handle) {
        handle = dlopen(libName, RTLD_LAZY);
        if (!handle) {
            if (const char* e = dlerror()) ev.Debug("AppMgrLQSControl", "Warning: Load library [%s] failed with [%s]", libName, e);
        } else {
            ev.Debug(3, "Successfully loaded YkLQSDb Interface Library [%s]", libName);
            lqsLayerHandle.store(handle);
        }
    }
    if (!handle) {
        message = "Warning failure to load YkLQSDb.dll";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle, entryName);
    if (!address) {
        if (const char* e = dlerror())
            ev.Debug("AppMgrLQSControl", "Warning: GetProcAddress [%s] failed with [%s]", entryName, e);
        message = std::string("Warning failure to load YkLQSDb.dll API [") + entryName + "]";
        return nullptr;
    }
    Fn fn = reinterpret_cast<Fn>(address);
    kept.store(fn);
    return fn;
}
}  // namespace

bool AppMgrGetLQSControl(AppMgr_LQSControlTypes type, bool& enabled, std::string& message)
{
    message.clear();
    PlatformInfoSingleton::getPlatformInfoSingleton();
    if (PlatformInfoSingleton::getPlatformType() & 0x1) {
        enabled = false;
        message = "ZS Platform, LQS Control Operations not allowed.";
        return true;
    }
    if (!isLQSDbEnabled()) {
        enabled = false;
        message = "LQS Database is not ONLINE.";
        return true;
    }
    if (type == AppMgr_LQSControl_GetInterface) {
        enabled = !isNewAppMgrGetInterfaceDisabled();
        return true;
    }
    LQSGetControlFunction fn = lqsControlEntry(lqsGetControl, "GetLQSOperationalControl", message);
    if (!fn) return false;
    int error = 0;
    if (type == AppMgr_LQSControl_RemoteQueries || type == AppMgr_LQSControl_RemotePropQueries) {
        fn(type, enabled, error, message);
    } else {
        message = "Warning unsupported control type";
        error = 1;
    }
    return error == 0;
}

bool AppMgrSetLQSControl(AppMgr_LQSControlTypes type, bool enable, std::string& message)
{
    message.clear();
    PlatformInfoSingleton::getPlatformInfoSingleton();
    if (PlatformInfoSingleton::getPlatformType() & 0x1) {
        if (!enable) return true;
        message = "ZS Platform, LQS Control Operations not allowed.";
        return false;
    }
    if (!isLQSDbEnabled()) {
        if (!enable) return true;
        message = "LQS Database is not ONLINE.";
        return false;
    }
    EvEventWrapper ev("AppMgrSetLQSControl");
    if (type == AppMgr_LQSControl_GetInterface) {
        disableNewAppMgrGetInterface.store(!enable);
        ev.Debug("AppMgrSetLQSControl",
                 "Warning AppMgr LQS Interface has been programmatically %s for use by caller if LQS Database is "
                 "ONLINE!",
                 isNewAppMgrGetInterfaceDisabled() ? "DISABLED" : "ENABLED");
        return true;
    }
    LQSSetControlFunction fn = lqsControlEntry(lqsSetControl, "SetLQSOperationalControl", message);
    if (!fn) return false;
    int error = 0;
    if (type == AppMgr_LQSControl_RemoteQueries) {
        fn(type, enable, error, message);
        if (error == 0)
            ev.Debug("AppMgrSetLQSControl",
                     "Warning AppMgr LQS Database Remote Queries has been programmatically %s for use by caller if "
                     "LQS Database is ONLINE!",
                     enable ? "ENABLED" : "DISABLED");
    } else if (type == AppMgr_LQSControl_RemotePropQueries) {
        fn(type, enable, error, message);
        if (error == 0)
            ev.Debug("AppMgrSetLQSControl",
                     "Warning AppMgr LQS Database Remote Property Queries has been programmatically %s for use by "
                     "caller if LQS Database is ONLINE!",
                     enable ? "ENABLED" : "DISABLED");
    } else {
        message = "Warning unsupported control type";
        error = 1;
    }
    return error == 0;
}

bool isCloudLaptopPlatform()
{
    EvEventWrapper ev("isCloudLaptopPlatform");
    YKPlatformInfo info = focusedInfo();
    bool cloud = info.IsCloudLaptopClient();
    unsigned int disabled = 1;
    if (!readNumber("Plorix", "sDisableCloudCaching", disabled)) disabled = 1;
    if (disabled != 0) {
        ev.Debug(6, "AppMgr Cloud caching is disabled. Not using AppMgrCloud. Will route requests to VevOvuRud");
        return false;
    }
    if (cloud) {
        ev.Debug(6, "This is a cloud laptop client. AppMgrCloud will be loaded and client caching will be used.");
        return true;
    }
    return false;
}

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

// ------------------------------------------------------------------ process exit

// A monitor still running when the process ends is stopped before the locks
// it uses are destroyed; nothing is logged, the log may be gone already.
struct PlatformExitGuard {
    ~PlatformExitGuard()
    {
        YkCriticalSectionLock lock(&platformCriticalSection);
        if (YkThread* thread = PlatformInfoSingleton::hLQSDbEventThread) {
            monitorStopRequested.store(true);
            thread->join();
            delete thread;
            PlatformInfoSingleton::hLQSDbEventThread = nullptr;
        }
    }
};
static PlatformExitGuard platformExitGuard;

std::string backEndLibraryPath(const std::string& name)
{
    if (YKPI_Focus::getFocus().empty()) return name;
    YKPI_Base base;
    base.setFocus(YKPI_Focus::getFocus());
    const std::string homeDir = base.getHomeDirectory();
    return homeDir.empty() ? name : FXPath::Append(homeDir, name);
}
