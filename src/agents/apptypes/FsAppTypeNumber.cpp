// The file-system application type number, asked of the application-type
// interface.
#include "agents/apptypes/AppTypeUnit.h"

int ApplicationTypeFS::getFSAppTypeNumber(unsigned long id, unsigned long& number, std::string& errorText, void* ctx)
{
    clearErrors();
    return callBackend(
        YK_ACCESS_READ, "ApplicationTypeFS::getFSAppTypeNumber",
        [&](AppTypeInterface& iface) { return iface.getFSAppTypeNumber(getClientId(), id, number, errorText, ctx); },
        true);
}
