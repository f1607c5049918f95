#include "AppMgr/appMgrStructDefines.h"

const char* ykStatusText(int status)
{
    switch (status) {
#define YK_STATUS(name, value, text) case value: return text;
#include "AppMgr/appMgrStatusCodes.def"
    default:
        return nullptr;
    }
}
