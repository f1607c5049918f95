// The direct road to the back end and the logging of the road.
#include "AppMgr/BackendCall.h"

#include "AppMgr/APPEventWrapper.h"
#include "EvDebug.h"

void* ykDirectInterfaceRaw(AppMgrLibInterfaceType type, unsigned long& platformType, int& status,
                           std::string& errorText, const char* label)
{
    status = 0;
    errorText.clear();
    AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction();
    platformType = PlatformInfoSingleton::getPlatformType();
    void* object = nullptr;
    if (fn) {
        try {
            object = fn(type);
        } catch (...) {
            object = nullptr;
        }
    }
    if (!object) {
        status = YK_GET_INTERFACE_FAILED;
        errorText = "get Interface failed";
        const char* op = label ? label : "";
        EvEventWrapper ev(op);
        ev.Debug(op, "get Interface failed");
    }
    return object;
}

void ykLogUnhandledException(const char* label)
{
    // The exception's own text stays with the caller's error text.
    EvDebug log;
    log.Error(label ? label : "", "Unhandled exception occurred!");
}
