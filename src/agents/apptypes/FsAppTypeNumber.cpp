// The file-system application type number, asked of the application-type
// interface.
#include "agents/apptypes/AppTypeUnit.h"

// The normal road (the direct one when the interface switch is off), with a
// platform word of its own and the caller's text for a failed fetch's message;
// a fallback answer is asked again through the object's own getter, at most
// YK_MAX_NET_FALLBACK_REPEATS times, after which that answer stands.
int ApplicationTypeFS::getFSAppTypeNumber(unsigned long id, unsigned long& number, std::string& errorText, void* ctx)
{
    unsigned long platformType = 0;
    return YkBackendCall<AppTypeInterface>(status_, errorText_)
        .platformType(platformType)
        .getter([this] { return getAppTypeInterface(); })
        .read()
        .fetchErrorText(errorText)
        .repeatOnFallback()
        .label("ApplicationTypeFS::getFSAppTypeNumber")
        .run([&](AppTypeInterface& iface) { return iface.getFSAppTypeNumber(getClientId(), id, number, errorText, ctx); });
}
