// The local configuration database: the singleton's status flags, the
// status monitor thread, the supported-package check, the status itself and
// the layer library's operational controls.
#include "AppMgr/Platform.h"

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include "AppMgr/APPEventWrapper.h"
#include "YKPlatformInfo.h"
#include "YkThread.h"
#include "foundation/PlatformInternal.h"

using namespace platform_detail;

namespace platform_detail {
// Set by stopLQSDbStatusMonitor and cleared before a new monitor starts; the monitor thread and
// recomputeFromMonitor poll it.
std::atomic<bool> monitorStopRequested{false};
}  // namespace platform_detail

namespace {

// exchange(false) in isLQSDbEnabled lets only the first call in the process log the status.
std::atomic<bool> logLQSDbStatusOnce{true};

// Monitor thread.
const char* const kLQSDbStatusEventName = "LQSDbStatus_NamedEvent_93DCA92D-56D4-490B-8511-36F175F63B2D";
// How long one wait of the monitor lasts before it looks at the stop flag
// again; the semaphore is shared between processes, so a release meant to
// wake this thread may be taken by another process's monitor.
constexpr unsigned int kMonitorWaitMs = 200;

// Local-database layer library and its controls.
typedef void (*LQSGetControlFunction)(AppMgr_LQSControlTypes type, bool& enabled, int& error, std::string& message);
// The cached entry points are atomic so lqsControlEntry can return them without taking the
// platform lock.
typedef void (*LQSSetControlFunction)(AppMgr_LQSControlTypes type, bool enable, int& error, std::string& message);
// Opened at most once by lqsControlEntry and shared by both control entry points.
std::atomic<void*> lqsLayerHandle{nullptr};
std::atomic<LQSGetControlFunction> lqsGetControl{nullptr};
std::atomic<LQSSetControlFunction> lqsSetControl{nullptr};
// The local-database interface library; no operation of this library opens
// one, freeAppMgrLQSDbLib closes it when it is open.
void* lqsInterfaceLibHandle = nullptr;
void* lqsInterfaceFunction = nullptr;

void initializeLQSDbStatus();

}  // namespace

// ------------------------------------------------------------------ local-database flags

namespace {
// Writes the flag under the platform lock and logs the old and new value as 0 or 1.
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
    // Polls every 2 ms and gives up as soon as a stop is requested, since the stopping thread
    // holds this lock while it joins.
    while (!platformCriticalSection.enter(false)) {
        if (monitorStopRequested.load()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    {
        // The status lock is taken inside the platform lock, the same order isLQSDbEnabled uses.
        YkCriticalSectionLock status(&lqsDbInitLock);
        initializeLQSDbStatus();
    }
    platformCriticalSection.leave();
}
}  // namespace

void* PlatformInfoSingleton::LQSDbEventMonitorHandler(void*)
{
    EvEventWrapper ev("LQSDbEventMonitorHandler");
    // The semaphore starts at count 0; the single release lets the first wait succeed, so the
    // status is recomputed once as the monitor starts, unless another process's monitor takes the
    // count first.
    YkNamedSemaphore event(kLQSDbStatusEventName, 0, nullptr, false);
    event.release(1);
    ev.Debug(0, "Event LQS_DBSTATUS_NAMEDEVENT created.");
    while (!monitorStopRequested.load()) {
        int rc = event.timedWait(kMonitorWaitMs);
        // Checked again after the wait so the release made by a stop is not handled as a status
        // event.
        if (monitorStopRequested.load()) break;
        if (rc == 0) {
            ev.Debug(0, "LQSDb Status Event signaled.");
            recomputeFromMonitor();
        } else if (rc < 0) {
            // A failed wait sleeps one wait period before retrying so an error does not spin the
            // loop; other non-zero results just loop again.
            std::this_thread::sleep_for(std::chrono::milliseconds(kMonitorWaitMs));
        }
    }
    return nullptr;
}

void PlatformInfoSingleton::startLQSDbStatusMonitor()
{
    YkCriticalSectionLock lock(&platformCriticalSection);
    // Starts at most one monitor, and only while the process is flagged as a cloud or FS-core
    // laptop.
    if (hLQSDbEventThread || !(bIsCloudLaptop || bIsFSCoreLaptop)) return;
    EvEventWrapper ev("PlatformInfoSingleton::startLQSDbStatusMonitor");
    YkThread* thread = new (std::nothrow) YkThread();
    if (!thread) {
        ev.Debug("PlatformInfoSingleton::startLQSDbStatusMonitor",
                 "Failed to allocate memory for LQSDb Event Monitoring Thread.");
        return;
    }
    // Cleared before the thread starts so a flag left set by an earlier stop does not end the new
    // monitor at once.
    monitorStopRequested.store(false);
    // When the thread cannot be created, the object is freed and hLQSDbEventThread stays null, so
    // a later call can try again.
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
    // The platform lock is held through the join; this is why the monitor only tries that lock.
    YkCriticalSectionLock lock(&platformCriticalSection);
    if (!hLQSDbEventThread) return;
    // Cooperative stop: the thread sees the flag when its wait returns (at
    // once for this release, or at the end of its wait period) and never
    // blocks on the platform lock once the flag is set.
    monitorStopRequested.store(true);
    {
        YkNamedSemaphore event(kLQSDbStatusEventName, 0, nullptr, false);
        // Wakes the monitor at once instead of leaving it until its 200 ms wait ends.
        if (event.isValid()) event.release(1);
    }
    hLQSDbEventThread->join();
    delete hLQSDbEventThread;
    hLQSDbEventThread = nullptr;
    EvEventWrapper ev("PlatformInfoSingleton::stopLQSDbStatusMonitor");
    ev.Debug(0, "LQSDb Event Monitoring Thread Stopped.");
}

// ------------------------------------------------------------------ local-database status

LQS_SupportedPackages::LQS_SupportedPackages() : optionalPackages{701, 751, 702, 54, 0}, advancedFSInstalled(false) {}

bool LQS_SupportedPackages::isSQLCorePackage(int id) const { return id == 353; }

// Ids 1, 1002 and 1003 all count as the FS core package.
bool LQS_SupportedPackages::isFSCorePackage(int id) const { return id == 1 || id == 1002 || id == 1003; }

bool LQS_SupportedPackages::isOptionalPackage(int id)
{
    // The list ends with 0, so an id of 0 counts as optional; matching 702 also records
    // advancedFSInstalled.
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
    // Operation is only allowed when the package list can be read and holds one to three ids;
    // otherwise allowed stays false.
    if (info.GetListOfInstalledPackages(packages) && !packages.empty() && packages.size() <= 3) {
        for (int id : packages) {
            ev.Debug(9, "Install Package Id [%d]", id);
            // Each id is checked as FS core, then SQL core, then optional; any other id stops the
            // scan and disallows operation.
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
            // Any SQL core package decides by MSSQLAgent 1MinRPOEnabled alone, whether or not an
            // FS core package is present; e.g. {353, 1} lands here.
            allowed = readNumber("MSSQLAgent", "1MinRPOEnabled", value) && value != 0;
        }
    }
    ev.Debug(0, "isLQSDbAllowed [%d] fsCore [%d] sqlCore [%d] invCfg [%d]", allowed ? 1 : 0, fsCore ? 1 : 0,
             sqlCore ? 1 : 0, invalid ? 1 : 0);
    return allowed;
}

namespace {
// Recomputes the three flags; the callers hold the platform lock and then the status lock.
void initializeLQSDbStatus()
{
    EvEventWrapper ev("initializeLQSDbStatus");
    ev.Debug(5, "Initializing LQSDb status");
    bool allowed = false, cloud = false;
    unsigned int forced = 0;
    // A non-zero nLQSDbForcedON skips the cloud and package checks and marks the database allowed
    // but not cloud.
    if (readNumber("Plorix", "nLQSDbForcedON", forced) && forced != 0) {
        allowed = true;
        ev.Debug(0, "LQS Laptop Forced ON for LQSDb Usage.");
    } else {
        YKPlatformInfo info = focusedInfo();
        if (info.IsCloudLaptopClient()) {
            // A cloud laptop client is marked both allowed and cloud, so it is also flagged as an
            // FS-core laptop below.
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
        // The database counts as enabled only when sLQSDbStatus reads exactly ONLINE.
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
        // Same lock order as recomputeFromMonitor, so the two cannot deadlock each other.
        YkCriticalSectionLock platform(&platformCriticalSection);
        YkCriticalSectionLock status(&lqsDbInitLock);
        // The status is computed here only on the first call; after that, only the monitor
        // recomputes it.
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
    // Closes only the interface library; the layer library in lqsLayerHandle stays open.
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
    // Fast path without the lock, then a second check under the lock so two first callers do not
    // both resolve the entry.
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
    // Clears any pending error so the dlerror after dlsym reports only this lookup.
    dlerror();
    void* address = dlsym(handle, entryName);
    if (!address) {
        // A null address is logged only when dlerror reports an error, but in either case it is
        // treated as a failure.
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
    // When bit 0 of the platform type is set, the call succeeds with enabled false, so callers get
    // an answer instead of a failure.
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
    // The GetInterface control is answered from the local disable flag without loading the layer
    // library.
    if (type == AppMgr_LQSControl_GetInterface) {
        enabled = !isNewAppMgrGetInterfaceDisabled();
        return true;
    }
    LQSGetControlFunction fn = lqsControlEntry(lqsGetControl, "GetLQSOperationalControl", message);
    if (!fn) return false;
    int error = 0;
    // Only the two remote query types reach the library; any other type returns false with error
    // 1.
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
        // While controls are unavailable, disabling succeeds as a no-op and only enabling fails.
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
        // Stores the inverse: enabling clears the disable flag.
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
    // The library result is logged only when it reports error 0.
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
    // disabled defaults to 1 when the value cannot be read, so caching is used only when
    // sDisableCloudCaching is explicitly 0 and the client is a cloud laptop.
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

