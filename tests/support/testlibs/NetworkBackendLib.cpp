// A network back end for the service-request tests, loaded through the real
// dynamic-loading road under the name "libYKVevOvuRud.so":
//  - "getLibraryInterface" hands every request on to the back end that the
//    process installed on the platform singleton (the scriptable back end
//    of the unit tests), so that requests over the network back end are
//    scripted and recorded like all others;
//  - "GetDataInPreInstallMode" answers from "$YK_HOME/tb_preinstall.txt"
//    ("<result> <url>"; 0 when the file is missing) and writes its two
//    given texts, joined by '|', to "$YK_HOME/tb_preinstall_args.txt".
#include <cstdlib>
#include <fstream>
#include <string>

#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"

namespace {
std::string homeFile(const char* name)
{
    const char* home = std::getenv("YK_HOME");
    return std::string(home && *home ? home : "/tmp") + "/" + name;
}
}  // namespace

extern "C" {

void* getLibraryInterface(AppMgrLibInterfaceType type)
{
    // The platform may load this very library as its back end: answer
    // nothing rather than call ourselves.
    static thread_local bool inside = false;
    if (inside) return nullptr;
    inside = true;
    AppMgrLibInterfaceFunction installed = PlatformInfoSingleton::getLibInterfaceFunction();
    inside = false;
    if (!installed || installed == &getLibraryInterface) return nullptr;
    return installed(type);
}

int GetDataInPreInstallMode(std::string first, std::string& url, std::string third)
{
    std::ofstream(homeFile("tb_preinstall_args.txt")) << first << '|' << third;
    std::ifstream in(homeFile("tb_preinstall.txt"));
    int result = 0;
    if (!(in >> result)) return 0;
    in >> url;
    return result;
}
}
