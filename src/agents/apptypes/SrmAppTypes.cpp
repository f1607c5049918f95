// The storage-resource, its proxy and the virtual-server agent types: the
// storage-resource settings (rows of SrmAppTypeRows.def) and its proxy query.
#include "agents/apptypes/AppTypeUnit2.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeVirtualServer, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeSRM, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeSRMproxy, YKApplicationType)

#include "AppMgr/rows/SrmAppTypeRows.def"

// Always the object's own interface getter (the interface switch is not
// asked), one call, no repeat. The outputs follow every answer of the back
// end, a failed one included.
int ApplicationTypeSRM::isSRMproxyAgent(bool& isProxy, unsigned long* answer, void* ctx)
{
    return propertyCall(YK_ACCESS_READ, "ApplicationTypeSRM::isSRMproxyAgent")
        .directRoad()
        .run([&](AppTypeInterface& iface) {
            unsigned long found = 0;
            const int status = iface.isSRMproxyAgent(getClientId(), &found, errorText_, ctx);
            isProxy = found != 0;
            if (answer != nullptr) *answer = found;
            return status;
        });
}
