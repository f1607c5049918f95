// The default number of backup streams of a node's agent type.
#include <cstdlib>
#include <string>

#include "AppMgr/AppTypeIds.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/ClusterInstances.h"
#include "AppMgr/utilities.h"

namespace {

// Returned whenever no default applies: agent types not handled below, cloud-app instances of
// other types, a cloud-app node without an instance id, and any exception.
constexpr int kNoDefault = -1;

bool isFileSystemType(int agentTypeId)
{
    switch (agentTypeId) {
    case YK_APPTYPE_NtFileSystem: case YK_APPTYPE_Win2KFileSystem: case YK_APPTYPE_HpuxFileSystem:
    case YK_APPTYPE_Hpux64FileSystem: case YK_APPTYPE_SolarisFileSystem: case YK_APPTYPE_Solaris64FileSystem:
    case YK_APPTYPE_AixFileSystem: case YK_APPTYPE_LinuxFileSystem: case YK_APPTYPE_WinXPFileSystem32:
    case YK_APPTYPE_WinXPFileSystem64: case YK_APPTYPE_Tru64FileSystem64: case YK_APPTYPE_Tru64FileSystem32:
    case YK_APPTYPE_WinDotNetFileSystem32: case YK_APPTYPE_WinDotNetFileSystem64: case YK_APPTYPE_AppleFileSystem:
    case YK_APPTYPE_FreeBsdFileSystem:
        return true;
    default:
        return false;
    }
}

// File-system clients: four streams up to release 10, none from release 12
// and on release 11 past service pack 21, none for NAS and non-NDMP clients.
int fileSystemStreams(int agentTypeId, int clientId, void* ctx)
{
    // Without a client to ask (id 0 or below), or for the 32-bit Tru64 type, the answer is four
    // and no version is read.
    if (clientId <= 0 || agentTypeId == YK_APPTYPE_Tru64FileSystem32) return 4;
    int release = 0;
    int servicePack = 0;
    std::string version;
    ClientProperties properties(static_cast<unsigned long>(clientId));
    // Release is the first two characters of the version text read as a number. For example, a
    // text starting "11" with service pack 22 returns 0 below. If the read fails, release and
    // service pack stay 0, so only the NAS and non-NDMP checks can give 0; otherwise the last line
    // gives 4.
    if (properties.getVersionInfo(version, ctx) == 0) {
        release = std::atoi(version.substr(0, 2).c_str());
        int minor = 0;
        ParseSPVersionInfo(version, servicePack, minor);
    }
    // Releases 1 to 10 return before the client lookups, so NAS and non-NDMP clients of those
    // releases still get four.
    if (release >= 1 && release <= 10) return 4;
    // Release 11 with service pack 21 or lower falls through to the client checks.
    if (release == 11 && servicePack > 21) return 0;
    YKClient client(static_cast<unsigned long>(clientId));
    bool yes = false;
    // A failed query (nonzero status) counts as a no. yes is reset before the second query so the
    // first answer cannot carry into it.
    if (client.isNASClient(yes, nullptr) == 0 && yes) return 0;
    yes = false;
    if (client.isNonNDMPClient(yes, nullptr) == 0 && yes) return 0;
    // Reached by release 0, by release 11 with pack 21 or lower, and by any release above 11. Only
    // the last gets 0.
    return release > 11 ? 0 : 4;
}

}  // namespace

int getDefaultNumberofBackupStreams(int agentTypeId, int clientId, int instanceId, void* ctx)
{
    try {
        // File-system ids are caught before the switch, so none of them reaches its default.
        if (isFileSystemType(agentTypeId)) return fileSystemStreams(agentTypeId, clientId, ctx);
        switch (agentTypeId) {
        case YK_APPTYPE_DistributedCluster: {
            if (instanceId <= 0) return 4;
            DistributedClusterInstance instance(static_cast<unsigned long>(instanceId));
            // getClusterType's status is not checked. The code starts as 0 and yields 0 streams
            // unless the read leaves 1 or 15 in it.
            auto type = App::DistributedClusterType(0);
            instance.getClusterType(type, ctx);
            const int code = static_cast<int>(type);
            return code == 1 || code == 15 ? 4 : 0;
        }
        case YK_APPTYPE_VirtualServer:
            return 5;
        case YK_APPTYPE_NetWareFileSystem:
            return 2;
        case YK_APPTYPE_CloudApps: {
            if (instanceId <= 0) return kNoDefault;
            CloudAppsInstance instance(static_cast<unsigned long>(instanceId));
            // As with clusters, the read's status is ignored. Only codes 33 and 34 give 0 streams;
            // every other code gives no default.
            auto type = App::CloudAppsInstanceType(0);
            instance.getInstanceType(type, ctx);
            const int code = static_cast<int>(type);
            return code == 33 || code == 34 ? 0 : kNoDefault;
        }
        default:
            return kNoDefault;
        }
    } catch (...) {
        // Reports no failure: an allocation that fails counts as no default.
        ykLogUnhandledException("getDefaultNumberofBackupStreams");
        return kNoDefault;
    }
}
