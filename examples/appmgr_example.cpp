// A small host program: links the application manager and prints what it
// knows about a status code.
#include <cstdio>

#include "AppMgr/appMgrStructDefines.h"

int main()
{
    std::printf("libYKAppMgr loaded; status 0x%x reads \"%s\"\n", YK_GET_INTERFACE_FAILED,
                ykStatusText(YK_GET_INTERFACE_FAILED));
    return 0;
}
