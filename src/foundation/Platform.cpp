// Back-end selection and loading, and the platform singleton. The local
// configuration database is in LQSDb.cpp, the cloud request id channel in
// CloudReqId.cpp.
#include "AppMgr/Platform.h"

#include <atomic>
#include <optional>
#include <type_traits>
#include <vector>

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
#include "foundation/PlatformInternal.h"

using namespace platform_detail;

// ------------------------------------------------------------------ locks

YkCriticalSection::YkCriticalSection() : section_(new YkCriticalSectionH) {}

YkCriticalSection::YkCriticalSection(int forkRank) : section_(new YkCriticalSectionH(forkRank)) {}

YkCriticalSection::~YkCriticalSection() { delete section_; }

int YkCriticalSection::enter(bool wait) { return section_->enter(wait); }

void YkCriticalSection::leave() { section_->leave(); }

// A null section makes this lock do nothing; otherwise enter waits until the section is free and
// the destructor leaves it.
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

namespace platform_detail {
// Defined before g_featureCache and lqsDbInitLock, so within this unit it is constructed first and
// destroyed last.
YkCriticalSection platformCriticalSection(ykfork::kPlatform);
}  // namespace platform_detail

namespace {
// Built at load with the focus current at that moment; IsAppMgrServiceLiteEnabled reads its
// feature switches.
YkFeatureCache g_featureCache(YKPI_Focus::getFocus());
}  // namespace

YkCriticalSection lqsDbInitLock(ykfork::kLocalDbStatus);
bool l_InitializeLQSDbStatus = false;

namespace platform_detail {
std::atomic<bool> disableNewAppMgrGetInterface{false};
}  // namespace platform_detail

namespace {

// Which of the kept functions came from the loaded library (and go with it).
bool entryFromLibrary = false;
// Set only when the pointer was resolved from CWyLibPtr; the destructor clears just those, because
// they point into the library it unloads, and keeps pointers installed through the setters.
bool enableCacheFromLibrary = false;
bool cleanPoolFromLibrary = false;
bool terminateFromLibrary = false;

// The request being served on this thread, or null outside a getAppMgrPlatformInterface call; read
// by getAppMgrCurrentInterfaceRequest.
thread_local const AppMgrInterfaceRequest* currentRequest = nullptr;

// Publishes req for the life of the back-end call and restores the previous pointer on exit, so a
// nested request on the same thread sees its own request and the outer one gets its own back
// afterwards.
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

const char* errorTextOr(const CWyError& err, const char* fallback)
{
    // Thread-local so the returned pointer stays valid after return, until the next call on the
    // same thread.
    static thread_local std::string text;
    text = err.AsString();
    return (err.IsError() && !text.empty()) ? text.c_str() : fallback;
}

}  // namespace

// ------------------------------------------------------------------ singleton state

PlatformInfoSingleton* PlatformInfoSingleton::platformInstance = nullptr;
// 0 until the singleton is made and again after it is deleted; read without the lock.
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

// Runs under the platform lock, from getPlatformInfoSingleton.
PlatformInfoSingleton::PlatformInfoSingleton()
{
    getAppMgrGetInterfaceDisableRegHook();
    startLQSDbStatusMonitor();
}

PlatformInfoSingleton::~PlatformInfoSingleton()
{
    // Taken again when called from deletePlatformInfoSingleton, which already holds the same
    // section.
    YkCriticalSectionLock lock(&platformCriticalSection);
    stopLQSDbStatusMonitor();
    freeAppMgrLQSDbLib();
    // Unloading the library makes any pointer resolved from it dangle, so those are cleared along
    // with their flags.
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
        // The type is read once, when the singleton is made. Any value above 447 is logged and
        // replaced, e.g. 500 is stored as 4.
        if (type > 447) {
            EvEventWrapper ev("PlatformInfoSingleton::getPlatformInfoSingleton");
            ev.Debug("PlatformInfoSingleton::getPlatformInfoSingleton",
                     "Unknown platform type [%lu] encountered. Will continue assuming non-ZS platform.", type);
            type = 4;
        }
        // Stored after the instance exists; a reader without the lock sees 0 until this store.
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
    // A pointer already stored, whether loaded earlier or installed through
    // setLibInterfaceFunction, is returned without touching the library.
    if (AppMgrLibInterfaceFunction fn = libInterfaceFunction.load()) return fn;

    delete CWyLibPtr;
    CWyLibPtr = new CWyLibrary();

    unsigned long type = platformType.load();
    // Bit 0x1 of the type, or the service-lite switch, picks the database library: type 5 loads
    // the database back end, type 4 the network back end.
    const char* name =
        ((type & 0x1) || IsAppMgrServiceLiteEnabled()) ? kDatabaseBackEndLibrary : kNetworkBackEndLibrary;
    const std::string path = backEndLibraryPath(name);

    EvEventWrapper ev(op);
    // Lazy binding: symbols of the library are resolved when first used.
    CWyError err = CWyLibPtr->Load(path, CWyLibrary::WY_LAZY);
    // On failure the handle is dropped and null returned; nothing is remembered, so the next call
    // tries to load again.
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
    // Marks the entry point as coming from CWyLibPtr, so the destructor clears it when it unloads
    // the library.
    entryFromLibrary = true;
    return fn;
}

void PlatformInfoSingleton::setLibInterfaceFunction(AppMgrLibInterfaceFunction fn)
{
    // An installed pointer is handed out by getLibInterfaceFunction instead of loading a library.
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
    // Without an entry point (no library and none installed) the hook returns silently.
    if (!getLibInterfaceFunction()) return;
    EvEventWrapper ev(label);
    // An installed entry point does not make the singleton; the platform
    // type is only known once it exists.
    getPlatformInfoSingleton();
    // When the type has bit 0x1 the hook is not run; the skip is logged at skipLevel.
    if (getPlatformType() & 0x1) {
        ev.Debug(label, skipLevel, "%s", skipText);
        return;
    }
    // The lock covers resolving and running the hook, so two threads do not resolve the same entry
    // at once.
    YkCriticalSectionLock lock(&platformCriticalSection);
    Fn fn = hook.load();
    if (!fn) {
        // A null handle here means the entry point was installed through a setter and no library
        // was loaded.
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
        // The address of the hook tells which one was resolved, so its flag is set and the
        // destructor clears it on unload.
        if (&hook == static_cast<void*>(&enableCacheFunction)) enableCacheFromLibrary = true;
        if (&hook == static_cast<void*>(&cleanSessionPoolFunction)) cleanPoolFromLibrary = true;
        if (&hook == static_cast<void*>(&terminateSessionsFunction)) terminateFromLibrary = true;
    }
    // Chosen at compile time: the cache hook takes enable; the session hooks take no argument and
    // ignore it.
    if constexpr (std::is_same_v<Fn, AppMgrEnableCacheFunction>)
        fn(enable);
    else
        fn();
}

void PlatformInfoSingleton::EnableAppMgrMessageCache(bool enable)
{
    // The skip is logged at level 1 here, and at level 10 by the two session hooks.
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

// Does nothing and returns 0; the argument is ignored.
int PlatformInfoSingleton::EnableAppMgrServerSideMessageCache(unsigned long) { return 0; }

// ------------------------------------------------------------------ free functions

void* getAppMgrPlatformInterface(AppMgrLibInterfaceType type, unsigned long& platformType, int& status,
                                 std::string& errorText, bool allowLocalDb, bool isDbWriterAPI)
{
    static const char* const op = "::getAppMgrPlatformInterface";
    // Outputs are reset first, so a successful call leaves status 0 and errorText empty.
    status = 0;
    errorText.clear();
    // The logging object is made when there is something to write: most
    // requests write nothing, and each object carries its own log handle.
    std::optional<EvEventWrapper> wrapper;
    // Makes the log object on first use; requests that log nothing never create one.
    auto ev = [&wrapper]() -> EvEventWrapper& {
        if (!wrapper) wrapper.emplace(op);
        return *wrapper;
    };
    // The whole lookup, including the back-end call fn(type), runs under the platform lock.
    YkCriticalSectionLock lock(&platformCriticalSection);
    PlatformInfoSingleton::getPlatformInfoSingleton();
    unsigned long type_ = PlatformInfoSingleton::getPlatformType();
    platformType = type_;
    int level = EvDebug::getDebugLevel();
    bool lqsEnabled = isLQSDbEnabled();
    if ((type_ & 0x1) && lqsEnabled) ev().Debug(op, "Warning LQS Database Subsystem enabled on the Zentrav!");
    // Only logs a warning; the same back-end path is taken whether or not this holds.
    if (!isNewAppMgrGetInterfaceDisabled() && !(type_ & 0x1) && (type_ & 0x4) && lqsEnabled && !isDbWriterAPI &&
        allowLocalDb) {
        ev().Debug(op,
                   "Warning failed to load YkAppMgrLQSDb Library Interface [%d:%s], continue and attempt to load "
                   "platform YkVevOvuRud library Interface.",
                   static_cast<int>(type), getAppMgrInterfaceName(type));
    }
    void* object = nullptr;
    if (AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction()) {
        // Lives around the call, so the back end can read the request through
        // getAppMgrCurrentInterfaceRequest while it builds the object.
        RequestScope scope(type, allowLocalDb, isDbWriterAPI);
        // An exception from the back end is logged and treated as a null object, so it ends in the
        // failure status below.
        try {
            object = fn(type);
        } catch (...) {
            object = nullptr;
            ev().Debug(op, "Unhandled exception occurred!");
        }
    }
    if (object) {
        // Success is logged only at debug level 3 or more, and only when neither bit 0x1 nor bit
        // 0x2 of the type is set.
        if (level > 2 && !(type_ & 0x3))
            ev().Debug(3, "Loaded YkVevOvuRud Library Interface [%d:%s] isDbWriterAPI[%d]", static_cast<int>(type),
                       getAppMgrInterfaceName(type), isDbWriterAPI ? 1 : 0);
    } else {
        // Reached when there is no entry point, when the back end threw, or when it returned null.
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
// Each kind listed in YK_IFACE_KINDS becomes one case returning its interface class name as
// written in the list.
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
    // Once disabled, through the setter or an earlier read, the setting is not read again.
    if (disableNewAppMgrGetInterface.load()) return;
    unsigned int value = 0;
    // A nonzero value disables, zero enables; a missing setting leaves the flag as it was.
    if (readNumber("Plorix", "nDisableAppMgrGetInterface", value)) disableNewAppMgrGetInterface.store(value != 0);
    EvEventWrapper ev("getAppMgrGetInterfaceDisableRegHook");
    ev.Debug(7, "New AppMgr GetInterface Function is %s",
             disableNewAppMgrGetInterface.load() ? "DISABLED" : "ENABLED");
}

bool IsAppMgrSvcProcess() { return false; }

bool IsAppMgrServiceLiteEnabled()
{
    // Service lite counts only when the AppMgrSvcLiteDisable switch is off, and then the answer is
    // IsAppMgrSvcProcess's.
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

// ------------------------------------------------------------------ process exit

// A monitor still running when the process ends is stopped before the locks
// it uses are destroyed; nothing is logged, the log may be gone already.
struct PlatformExitGuard {
    // Static objects of this unit are destroyed in reverse order of definition, so this runs
    // before platformCriticalSection is destroyed. It asks the monitor to stop and joins it before
    // freeing the thread.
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
    // With no focus the bare name is returned; with a home directory H the result is
    // FXPath::Append(H, name).
    if (YKPI_Focus::getFocus().empty()) return name;
    YKPI_Base base;
    base.setFocus(YKPI_Focus::getFocus());
    const std::string homeDir = base.getHomeDirectory();
    return homeDir.empty() ? name : FXPath::Append(homeDir, name);
}
