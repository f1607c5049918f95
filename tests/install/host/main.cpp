// A host built against the installed headers and libraries.
#include <cstdio>
#include <cstring>

#include "AppMgr/Platform.h"
#include "AppMgr/appMgrStructDefines.h"

int main()
{
    const char* text = ykStatusText(YK_GET_INTERFACE_FAILED);
    if (text == nullptr || std::strcmp(text, "get Interface failed") != 0) {
        std::fprintf(stderr, "unexpected status text\n");
        return 1;
    }
    std::printf("%s\n", getAppMgrInterfaceName(ClientInterfaceType));
    return 0;
}
