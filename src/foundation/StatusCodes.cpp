#include "AppMgr/appMgrStructDefines.h"

bool ykIsStorableName(const std::string& name) { return name.find('\0') == std::string::npos; }

const char* ykStatusText(int status)
{
    switch (status) {
#define YK_STATUS(name, value, text) case value: return text;
#include "AppMgr/appMgrStatusCodes.def"
    default:
        return nullptr;
    }
}
