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

void AdaptersBase::clearErrors()
{
    status = 0;
    errorString.clear();
}

AdaptersInterface* AdaptersBase::getAdaptersInterface()
{
    return ykDirectInterface<AdaptersInterface>(platformType, status, errorString,
                                                "AdaptersBase::getAdaptersInterface");
}

YkBackendCall<AdaptersInterface> AdaptersBase::adaptersCall()
{
    return YkBackendCall<AdaptersInterface>(status, errorString).platformType(platformType).getter([this] {
        return getAdaptersInterface();
    });
}

int AdaptersBase::getActiveApplicationInfo(unsigned long clientId, const std::string& appName,
                                           unsigned long& appTypeId, unsigned long& instanceId, std::string& text,
                                           void* ctx)
{
    return adaptersCall()
        .plain()
        .fetchErrorText(text)
        .label("AdaptersBase::getActiveApplicationInfo")
        .run([&](AdaptersInterface& iface) {
            return iface.getActiveApplicationInfo(clientId, appName, appTypeId, instanceId, text, ctx);
        });
}

// ------------------------------------------------------------------ App_ExecuteSP

int App_ExecuteSP::execute(int slot, YkAccessFlags access, const char* label, unsigned long messageId,
                           const std::string& request, std::string& response, void* ctx)
{
    EvEventWrapper ev(label);
    return adaptersCall().access(access).label(label).run([&](AdaptersInterface& iface) {
        ev.Debug(5, "Execute SP messageId[%d]", static_cast<int>(messageId));
        switch (slot) {
        case 122: return iface.executeStoredProcedure(messageId, request, response, errorString, ctx);
        case 161: return iface.executeSetStoredProcedure(messageId, request, response, errorString, ctx);
        default: return iface.executeGetStoredProcedure(messageId, request, response, errorString, ctx);
        }
    });
}

int App_ExecuteSP::executeStoredProcedure(unsigned long messageId, const std::string& request,
                                          std::string& response, void* ctx)
{
    return execute(122, YK_ACCESS_WRITE, "App_ExecuteSP::executeSPProcedure()", messageId, request, response, ctx);
}

int App_ExecuteSP::executeGetStoredProcedure(unsigned long messageId, const std::string& request,
                                             std::string& response, void* ctx)
{
    return execute(162, YK_ACCESS_PLAIN, "App_ExecuteSP::executeGetStoredProcedure()", messageId, request,
                   response, ctx);
}

int App_ExecuteSP::executeSetStoredProcedure(unsigned long messageId, const std::string& request,
                                             std::string& response, void* ctx)
{
    return execute(161, YK_ACCESS_WRITE, "App_ExecuteSP::executeSetStoredProcedure()", messageId, request,
                   response, ctx);
}

// ------------------------------------------------------------------ XMLHandler

int XMLHandler::handleXMLReq(unsigned long kind, unsigned long messageId, std::string& request,
                             std::string& errorText, std::string extra, unsigned long number)
{
    return adaptersCall().write().fetchErrorText(errorText).label("XMLHandler::handleXMLReq").run(
        [&](AdaptersInterface& iface) {
            return iface.handleXMLRequest(kind, messageId, request, errorText, extra, number);
        });
}

namespace {
// The service road's own network back end, opened once for the process.
std::mutex serviceMutex;
YkForkGuard serviceMutexAcrossFork(ykfork::kServiceRoad, serviceMutex);
void* serviceLibHandle = nullptr;
AppMgrLibInterfaceFunction serviceEntry = nullptr;
}  // namespace

AdaptersInterface* XMLHandler::getServiceInterface()
{
    static const char* const op = "XMLHandler::handleXMLReq_Service";
    AppMgrLibInterfaceFunction entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(serviceMutex);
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
            dlerror();
            void* address = dlsym(serviceLibHandle, "getLibraryInterface");
            if (!address) {
                const char* e = dlerror();
                EvDebug log;
                log.Error(op, "GetProcAddress [%s] failed. Error [%s]", "getLibraryInterface",
                          e ? e : "NULL function pointer");
            }
            serviceEntry = reinterpret_cast<AppMgrLibInterfaceFunction>(address);
        }
        entry = serviceEntry;
    }
    void* object = entry ? entry(AdaptersInterfaceType) : nullptr;
    if (!object) {
        status = YK_GET_INTERFACE_FAILED;
        errorString = "get Interface failed";
    }
    return static_cast<AdaptersInterface*>(object);
}

int XMLHandler::handleXMLReq_Service(unsigned long kind, unsigned long messageId, std::string& request,
                                     std::string& errorText, std::string extra, unsigned long number)
{
    return YkBackendCall<AdaptersInterface>(status, errorString)
        .directRoad()
        .getter([this] { return getServiceInterface(); })
        .label("XMLHandler::handleXMLReq_Service")
        .run([&](AdaptersInterface& iface) {
            return iface.handleXMLRequest(kind, messageId, request, errorText, extra, number);
        });
}

int XMLHandler::processXMLRequest(QMMessageBase& request, QMMessageBase** response, std::string& errorText,
                                  void* ctx)
{
    return adaptersCall().write().fetchErrorText(errorText).label("XMLHandler::processXMLRequest").run(
        [&](AdaptersInterface& iface) { return iface.processXMLRequest(request, response, errorText, ctx); });
}
