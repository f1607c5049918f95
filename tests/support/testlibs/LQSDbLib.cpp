// A stand-in for the local-database layer library: keeps the two remote
// query controls in memory.
#include <string>

#include "AppMgr/appMgrStructDefines.h"

namespace {
bool controls[3] = {false, false, false};
}

extern "C" {

void GetLQSOperationalControl(AppMgr_LQSControlTypes type, bool& enabled, int& error, std::string& message)
{
    if (type < 0 || type > 2) {
        error = 2;
        message = "bad control";
        return;
    }
    enabled = controls[type];
    error = 0;
}

void SetLQSOperationalControl(AppMgr_LQSControlTypes type, bool enable, int& error, std::string& message)
{
    if (type < 0 || type > 2) {
        error = 2;
        message = "bad control";
        return;
    }
    controls[type] = enable;
    error = 0;
}
}
