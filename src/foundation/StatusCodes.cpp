/*
 * Maps each status code of appMgrStatusCodes.def to its text; a storable name holds no NUL.
 */
#include "AppMgr/appMgrStructDefines.h"

#include "properties/NulScan.h"

bool ykIsStorableName(const std::string& name) { return !ykHoldsNul(name); }

const char* ykStatusText(int status)
{
    switch (status) {
#define YK_STATUS(name, value, text) case value: return text;
#include "AppMgr/appMgrStatusCodes.def"
    default:
        return nullptr;
    }
}
