// The domain's certificates, private keys and service levels: numbered
// component properties of the domain.
#include <string>

#include "AppMgr/Korvel.h"

int YKKorvel::resolveKorvelId(void*) { return 0; }

int YKKorvel::getComponentText(unsigned long, std::string&, void*) { return status_ = YK_NOT_IMPLEMENTED; }
int YKKorvel::setComponentText(unsigned long, const std::string&, void*) { return status_ = YK_NOT_IMPLEMENTED; }
int YKKorvel::getComponentNumber(unsigned long, unsigned long&, unsigned long, void*)
{
    return status_ = YK_NOT_IMPLEMENTED;
}
int YKKorvel::setComponentNumber(unsigned long, unsigned long, void*) { return status_ = YK_NOT_IMPLEMENTED; }

#define YK_KORVEL_TEXT_PROP(getter, setter, propId)                                                   \
    int YKKorvel::getter(std::string& value, void* ctx) { return getComponentText(propId, value, ctx); } \
    int YKKorvel::setter(const std::string& value, void* ctx) { return setComponentText(propId, value, ctx); }
#define YK_KORVEL_NUMBER_PROP(getter, setter, propId, def)                                                  \
    int YKKorvel::getter(unsigned long& value, void* ctx) { return getComponentNumber(propId, value, def, ctx); } \
    int YKKorvel::setter(unsigned long value, void* ctx) { return setComponentNumber(propId, value, ctx); }
#include "AppMgr/KorvelComponentProps.def"
