// The Exchange agent types: the mailbox and database settings (rows of
// ExchangeAppTypeRows.def) and the defaults of two archiving types.
#include "agents/apptypes/AppTypeUnit.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeExchangeMB, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeExchange2000MB, ApplicationTypeExchangeMB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeTitaniumMB, ApplicationTypeExchange2000MB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeTitaniumMovari, ApplicationTypeTitaniumMB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeXchgArchiver, ApplicationTypeTitaniumMB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeX2KMovari, ApplicationTypeExchange2000MB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeX55Movari, ApplicationTypeExchangeMB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeTitaniumDB, YKApplicationType)

#include "AppMgr/rows/ExchangeAppTypeRows.def"

// One write of one record, "new index if fail" true. Unlike the base's
// defaults it leaves KRPid and KRPtime as they are. errText may be the
// object's own error text.
int ApplicationTypeExchangeMB::writeNewIndexDefault(std::string& errText, void* ctx)
{
    int status = guarded("ApplicationTypeExchangeMB::createDefaults", [&] {
        clearErrors();
        PropertiesList list;
        list.addToPropList(local::YK_PROP_NEW_INDEX_IF_FAIL, APPMGR_PROP_BOOL, "1", 0);
        return setProperties(list, ctx, nullptr);
    });
    return handBackErrorText(status, getErrorString(), errText);
}

int ApplicationTypeX2KMovari::createDefaults(std::string& errText, void* ctx)
{
    return writeNewIndexDefault(errText, ctx);
}

int ApplicationTypeX55Movari::createDefaults(std::string& errText, void* ctx)
{
    return writeNewIndexDefault(errText, ctx);
}
