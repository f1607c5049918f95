/*
 * Client-side adapters that forward each call to an AdaptersInterface object taken from a back-end
 * library. AdaptersBase holds the status, error text and platform type that a call fills in, and
 * builds calls through YkBackendCall with a getter that fetches the interface when the call runs.
 * App_ExecuteSP and XMLHandler go through adaptersOp with a slot number, which also names the
 * operation's log label. handleXMLReq_Service instead uses a network back end that this file opens
 * itself with dlopen, kept apart from the platform's library and guarded by serviceMutex.
 */
#include "AppMgr/adapters.h"

#include <atomic>
#include <mutex>

#include <dlfcn.h>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/Platform.h"
#include "EvDebug.h"
#include "FXString.h"
#include "YKPlatformInfo.h"
#include "YkForkGuard.h"
#include "foundation/LibraryPath.h"

// ------------------------------------------------------------------ AdaptersBase

AdaptersBase::AdaptersBase() : status(0), platformType(0) {}

AdaptersBase::~AdaptersBase() = default;

std::string& AdaptersBase::getErrorString() { return errorString; }

// Resets both outputs, so errors from an earlier call are not reported by the next one.
void AdaptersBase::clearErrors()
{
    status = 0;
    errorString.clear();
}

AdaptersInterface* AdaptersBase::getAdaptersInterface()
{
    // ykDirectInterface writes the platform type, status and error text straight into this
    // object's members; the label names the operation in its log.
    return ykDirectInterface<AdaptersInterface>(platformType, status, errorString,
                                                "AdaptersBase::getAdaptersInterface");
}

YkBackendCall<AdaptersInterface> AdaptersBase::adaptersCall()
{
    // The call shares status and errorString by reference, and the getter captures this, so the
    // interface is fetched only when run is called.
    return YkBackendCall<AdaptersInterface>(status, errorString).platformType(platformType).getter([this] {
        return getAdaptersInterface();
    });
}

int AdaptersBase::getActiveApplicationInfo(unsigned long clientId, const std::string& appName,
                                           unsigned long& appTypeId, unsigned long& instanceId, std::string& text,
                                           void* ctx)
{
    // The result is the back end's return value; appTypeId, instanceId and text are filled by the
    // back end through the references.
    return adaptersCall()
        .plain()
        .fetchErrorText(text)
        .label("AdaptersBase::getActiveApplicationInfo")
        .run([&](AdaptersInterface& iface) {
            return iface.getActiveApplicationInfo(clientId, appName, appTypeId, instanceId, text, ctx);
        });
}

// ------------------------------------------------------------------ App_ExecuteSP

template <int Slot>
int App_ExecuteSP::execute(unsigned long messageId, const std::string& request, std::string& response, void* ctx)
{
    // The label comes from the slot number, so each instantiation logs under its own operation
    // name.
    EvEventWrapper ev(ykAdapterOp(Slot)->label);
    return adaptersOp<Slot>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* passed) {
        ev.Debug(5, "Execute SP messageId[%d]", static_cast<int>(messageId));
        // Slot is a template constant: 122 runs executeStoredProcedure, 161
        // executeSetStoredProcedure, and any other slot (162 here) executeGetStoredProcedure.
        switch (Slot) {
        case 122: return iface.executeStoredProcedure(messageId, request, response, text, passed);
        case 161: return iface.executeSetStoredProcedure(messageId, request, response, text, passed);
        default: return iface.executeGetStoredProcedure(messageId, request, response, text, passed);
        }
    });
}

int App_ExecuteSP::executeStoredProcedure(unsigned long messageId, const std::string& request,
                                          std::string& response, void* ctx)
{
    return execute<122>(messageId, request, response, ctx);
}

int App_ExecuteSP::executeGetStoredProcedure(unsigned long messageId, const std::string& request,
                                             std::string& response, void* ctx)
{
    return execute<162>(messageId, request, response, ctx);
}

int App_ExecuteSP::executeSetStoredProcedure(unsigned long messageId, const std::string& request,
                                             std::string& response, void* ctx)
{
    return execute<161>(messageId, request, response, ctx);
}

// ------------------------------------------------------------------ XMLHandler

int XMLHandler::handleXMLReq(unsigned long kind, unsigned long messageId, std::string& request,
                             std::string& errorText, std::string extra, unsigned long number)
{
    // Slot 140 with the caller's errorText and no context pointer.
    return adaptersOp<140>(&errorText, nullptr, [&](AdaptersInterface& iface, std::string& text, void*) {
        return iface.handleXMLRequest(kind, messageId, request, text, extra, number);
    });
}

namespace {
// The service road's own network back end, opened once for the process.
std::mutex serviceMutex;
YkForkGuard serviceMutexAcrossFork(ykfork::kServiceRoad, serviceMutex);
// The handle and entry are process-wide; this file neither closes the handle nor resets the entry
// once it is set.
void* serviceLibHandle = nullptr;
AppMgrLibInterfaceFunction serviceEntry = nullptr;
}  // namespace

AdaptersInterface* XMLHandler::getServiceInterface()
{
    static const char* const op = "XMLHandler::handleXMLReq_Service";
    AppMgrLibInterfaceFunction entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(serviceMutex);
        // A failed load is not remembered, so each later call tries dlopen again and logs each
        // failure.
        if (!serviceLibHandle) {
            // Found like the platform's back end.
            const std::string path = backEndLibraryPath(kNetworkBackEndLibrary);
            serviceLibHandle = dlopen(path.c_str(), RTLD_LAZY);
            if (!serviceLibHandle) {
                const char* e = dlerror();
                EvDebug log;
                log.Error(op, "Load library [%s] failed. Error [%s]", path.c_str(), e ? e : "");
            }
        }
        if (serviceLibHandle && !serviceEntry) {
            // Clears any stale error, so the dlerror after dlsym reports this lookup only.
            dlerror();
            void* address = dlsym(serviceLibHandle, "getLibraryInterface");
            if (!address) {
                const char* e = dlerror();
                EvDebug log;
                log.Error(op, "GetProcAddress [%s] failed. Error [%s]", "getLibraryInterface",
                          e ? e : "NULL function pointer");
            }
            // A failed lookup stores null, so the next call looks the symbol up again.
            serviceEntry = reinterpret_cast<AppMgrLibInterfaceFunction>(address);
        }
        // The entry is copied under the lock, and the interface is made after the lock is
        // released, so concurrent requests do not wait on each other's back-end call.
        entry = serviceEntry;
    }
    void* object = entry ? entry(AdaptersInterfaceType) : nullptr;
    // Same failure status and text as the platform path gives when no object is returned.
    if (!object) {
        status = YK_GET_INTERFACE_FAILED;
        errorString = "get Interface failed";
    }
    return static_cast<AdaptersInterface*>(object);
}

int XMLHandler::handleXMLReq_Service(unsigned long kind, unsigned long messageId, std::string& request,
                                     std::string& errorText, std::string extra, unsigned long number)
{
    // Slot 140 of the network back end: always its own object, never the
    // platform's.
    YkBackendCall<AdaptersInterface> road(status, errorString);
    // The direct road with this getter skips the platform's library for this call.
    road.directRoad().getter([this] { return getServiceInterface(); });
    return adaptersOpOn<140>(std::move(road), "XMLHandler::handleXMLReq_Service", &errorText, nullptr,
                             [&](AdaptersInterface& iface, std::string& text, void*) {
                                 return iface.handleXMLRequest(kind, messageId, request, text, extra, number);
                             });
}

int XMLHandler::processXMLRequest(QMMessageBase& request, QMMessageBase** response, std::string& errorText,
                                  void* ctx)
{
    // Slot 168 with the caller's errorText and context; the back end may set *response.
    return adaptersOp<168>(&errorText, ctx, [&](AdaptersInterface& iface, std::string& text, void* passed) {
        return iface.processXMLRequest(request, response, text, passed);
    });
}
