// A host built against the installed headers and libraries.
#include <cstdio>
#include <cstring>
#include <string>

#include "AppMgr/ClientPropertyDefs.h"
#include "AppMgr/GlobalParamNames.h"
#include "AppMgr/InstancePropNames.h"
#include "AppMgr/OpWindow.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrStructDefines.h"

int main()
{
    const char* text = ykStatusText(YK_GET_INTERFACE_FAILED);
    if (text == nullptr || std::strcmp(text, "get Interface failed") != 0) {
        std::fprintf(stderr, "unexpected status text\n");
        return 1;
    }
    // Exported names, declared from the installed name tables (AppMgr/names)
    // and bound to the library's definitions.
    struct Name {
        const std::string& constant;
        const char* stored;
    } names[] = {
        {MAX_EVENTS_PARAM, "MaxEvents"},
        {HPUX_FS_PRIORITY_PARAM, "HPUXFilesystemPriority"},
        {YK_PROP_DISK_FULL_THRESHOLD, "DiskFullPercent"},
        {DefaultInstanceName, "defaultInstance"},
        {OP_MEDIA_INVENTORY, "OpMediaInventory"},
    };
    for (const Name& n : names) {
        if (n.constant != n.stored) {
            std::fprintf(stderr, "unexpected name %s\n", n.constant.c_str());
            return 1;
        }
    }
    std::printf("%s\n", getAppMgrInterfaceName(ClientInterfaceType));
    return 0;
}
