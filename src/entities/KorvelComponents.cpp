// The domain's certificates, private keys and service levels: numbered
// component properties of the domain (component type 1, component id the
// Korvel id), each read or written through a ComponentLookup of its own.
#include <string>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/Korvel.h"

// An object that was built without an id (by name, say) finds its id in the
// record first: the settings of component 0 belong to no domain, so nothing
// is read or written for it.
int YKKorvel::resolveKorvelId(void* ctx)
{
    if (rec_.korvelId != 0) return 0;
    unsigned long id = 0;
    int status = getKorvelId(id, ctx);
    if (status == 0 && id == 0) {
        errorString_ = "The Korvel record has no id.";
        status = YK_KORVEL_NOT_FOUND;
    }
    return status;
}

int YKKorvel::getComponentText(unsigned long propId, std::string& value, void* ctx)
{
    if (int st = resolveKorvelId(ctx)) return status_ = st;
    ComponentLookup lookup;
    unsigned long number = 0, foundId = 0;
    long long number64 = 0;
    status_ = lookup.getComponentProp(propId, COMPONENT_TYPE_KORVEL, rec_.korvelId, APPMGR_PROP_STRING, number,
                                      number64, value, foundId, 0, errorString_, ctx);
    if (ykComponentPropAbsent(status_)) {
        value.clear();
        status_ = 0;
    }
    return status_;
}

int YKKorvel::getComponentNumber(unsigned long propId, unsigned long& value, unsigned long def, void* ctx)
{
    if (int st = resolveKorvelId(ctx)) return status_ = st;
    ComponentLookup lookup;
    unsigned long foundId = 0;
    long long number64 = 0;
    std::string text;
    status_ = lookup.getComponentProp(propId, COMPONENT_TYPE_KORVEL, rec_.korvelId, APPMGR_PROP_UINT, value,
                                      number64, text, foundId, 0, errorString_, ctx);
    if (ykComponentPropAbsent(status_)) {
        value = def;
        status_ = 0;
    }
    return status_;
}

// Writes pass no caller context on to the back end.
int YKKorvel::setComponentText(unsigned long propId, const std::string& value, void* ctx)
{
    if (int st = resolveKorvelId(ctx)) return status_ = st;
    ComponentLookup lookup;
    unsigned long newId = 0;
    return status_ = lookup.setComponentProp(newId, propId, COMPONENT_TYPE_KORVEL, rec_.korvelId,
                                             APPMGR_PROP_STRING, 0, 0, value, errorString_, false, nullptr);
}

int YKKorvel::setComponentNumber(unsigned long propId, unsigned long value, void* ctx)
{
    if (int st = resolveKorvelId(ctx)) return status_ = st;
    ComponentLookup lookup;
    lookup.setPreservePIT(true);
    unsigned long newId = 0;
    return status_ = lookup.setComponentProp(newId, propId, COMPONENT_TYPE_KORVEL, rec_.korvelId, APPMGR_PROP_UINT,
                                             value, 0, std::string(), errorString_, false, nullptr);
}
