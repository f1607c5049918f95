// A small host program on a client machine: it walks the road of one
// request through the application manager against the reference back end.
//
//   appmgr_example [client name] [disk-full percent]
//
// The home directory is YK_HOME. The program puts the back-end libraries
// there when they are missing (links to the built ones), creates the
// client when it is not stored yet, writes its "DiskFullPercent" through
// the client's property set, and reads it back through a second, fresh
// client object, so the value comes from the database and not from a
// cache. It then creates an application node of the client by names and
// resolves it again, stores an agent type with two instances, and prints
// the client's application list: its agent types, the instances of each and
// the application ids of its nodes. Last, it resolves (or creates) a SQL
// Server instance node and takes its instance object, the class the node
// factories build for it: the run that finds the instance's VDI time-out
// unset writes it, and the next run in the same home directory reads it
// back. Every step prints its status.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <sys/stat.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/MsSqlInstances.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/ykGlobalParam.h"

namespace {

const char* const kDiskFullName = "DiskFullPercent";

int step(const char* what, int status, const std::string& errorText = {})
{
    std::printf("  %-58s status %d (0x%x)%s%s\n", what, status, static_cast<unsigned>(status),
                errorText.empty() ? "" : "  ", errorText.c_str());
    return status;
}

// Runs one operation of a node and prints its status. The node keeps its
// error text as a C string, so the text is read once the operation has run
// (the arguments of one call are evaluated in no fixed order).
int nodeStep(const char* what, ApplicationId& node, int (ApplicationId::*op)(void*))
{
    const int status = (node.*op)(nullptr);
    return step(what, status, node.getErrorString());
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string executableDirectory()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// Links the back-end libraries into the home directory when they are not
// there yet; false when one cannot be had.
bool provideBackend(const std::string& home)
{
    std::string candidates[] = {executableDirectory() + "/../lib",
#ifdef APPMGR_BACKEND_DIR
                                APPMGR_BACKEND_DIR
#endif
    };
    for (const char* name : {"libYKVevOvuRud.so", "libYKAppMgrDB.so"}) {
        std::string target = home + "/" + name;
        if (exists(target)) continue;
        bool linked = false;
        for (const std::string& dir : candidates) {
            if (dir.empty() || !exists(dir + "/" + name)) continue;
            char real[4096];
            if (!::realpath((dir + "/" + name).c_str(), real)) continue;
            linked = ::symlink(real, target.c_str()) == 0;
            if (linked) break;
        }
        if (!linked) {
            std::printf("cannot provide %s in %s\n", name, home.c_str());
            return false;
        }
    }
    return true;
}

// Prints the client's application list as ClientApplicationList answers
// it: the agent types, then the application id of every node of the client,
// each resolved to the names of its levels.
int listApplications(unsigned long clientId)
{
    ClientApplicationList list;
    std::list<unsigned long> types;
    std::list<std::string> typeNames;
    if (step("ClientApplicationList::getApplicationTypes", list.getApplicationTypes(types, typeNames, clientId, nullptr, 0),
             list.getErrorString()) != 0)
        return 1;
    for (unsigned long type : types) std::printf("  agent type %lu\n", type);
    std::list<std::string> appIds;
    if (step("ClientApplicationList::getApplications", list.getApplications(appIds, 0, clientId, 0, 0, 0, nullptr, false),
             list.getErrorString()) != 0)
        return 1;
    for (const std::string& text : appIds) {
        ApplicationId node(text);
        const int status = node.getApplicationId(nullptr);
        if (status != 0) return step("ApplicationId::getApplicationId", status, node.getErrorString());
        const AppIdInfo& n = *node.getAppIdInfo();
        std::printf("  application %-6s agent type %lu, instance %lu \"%s\", backup set %lu \"%s\", subclient %lu \"%s\"\n",
                    text.c_str(), n.appTypeId, n.instanceId, n.instanceName.c_str(), n.backupSetId,
                    n.backupSetName.c_str(), n.subclientId, n.subclientName.c_str());
    }
    return 0;
}

// A SQL Server instance as the node factories build it: the node is
// resolved by names (created when the store has none yet), and its instance
// object is the SQL Server family's. Its VDI time-out is written by the run
// that finds it unset and read back by the next run, a process of its own.
int sqlServerInstance(unsigned long clientId)
{
    const unsigned long kKorvelId = 2, kSqlServerType = 81, kTimeout = 300;
    const char* const kInstanceName = "SQL1";
    ApplicationId node(kKorvelId, clientId, kSqlServerType, kInstanceName, "default", "default");
    int status = nodeStep("ApplicationId::getApplicationId", node, &ApplicationId::getApplicationId);
    if (status == YK_APPID_NOT_FOUND) {
        std::printf("  (not stored yet: creating it)\n");
        status = nodeStep("ApplicationId::createApplicationId", node, &ApplicationId::createApplicationId);
    }
    if (status != 0) return 1;
    auto* sql = dynamic_cast<MsSqlInstance*>(node.getInstance(nullptr));
    std::printf("  node %s: instance %lu \"%s\", built as %s\n", node.toString(nullptr).c_str(),
                node.getAppIdInfo()->instanceId, kInstanceName, sql ? "MsSqlInstance" : "another class");
    if (!sql) return 1;

    unsigned long timeout = 0;
    if (step("MsSqlInstance::getVDITimeout", sql->getVDITimeout(timeout, nullptr), sql->getErrorString()) != 0)
        return 1;
    if (timeout != 0) {
        std::printf("VDI time-out of SQL Server instance \"%s\" is %lu, written by an earlier run\n", kInstanceName,
                    timeout);
        return 0;
    }
    std::printf("  (not set yet: writing %lu; the next run in this home directory reads it back)\n", kTimeout);
    return step("MsSqlInstance::setVDITimeout", sql->setVDITimeout(kTimeout, nullptr), sql->getErrorString()) != 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string clientName = argc > 1 ? argv[1] : "demo-client";
    const int percent = argc > 2 ? std::atoi(argv[2]) : 85;

    const char* homeEnv = std::getenv("YK_HOME");
    if (!homeEnv || !*homeEnv || !exists(homeEnv)) {
        std::printf("YK_HOME must name an existing directory\n");
        return 2;
    }
    const std::string home = homeEnv;
    std::printf("The road of one request (home directory %s)\n", home.c_str());
    if (!provideBackend(home)) return 2;

    unsigned long clientId = 0;
    {
        std::printf("1. The client \"%s\"\n", clientName.c_str());
        YKClient client(clientName, false, 0);
        int status = step("YKClient::lookup", client.lookup(nullptr), client.getErrorString());
        if (status == YK_DB_NODATA) {
            std::printf("  (not stored yet: creating it)\n");
            client.setNetworkHostname(clientName + ".example.net");
            status = step("YKClient::create", client.create(nullptr), client.getErrorString());
        }
        if (status != 0) return 1;
        status = step("YKClient::getClientId", client.getClientId(clientId, nullptr), client.getErrorString());
        if (status != 0) return 1;
        std::printf("  client id %lu\n", clientId);

        std::printf("2. Write \"%s\" = %d\n", kDiskFullName, percent);
        ClientProperties* props = client.getClientProperties(nullptr);
        step("YKClient::getClientProperties", props ? 0 : client.getErrorCode(), client.getErrorString());
        if (!props && client.getErrorCode() == YK_DB_NODATA) {
            // No property stored yet: the load found nothing, so the first
            // call gives no object; the object it made is handed out by the
            // next call.
            props = client.getClientProperties(nullptr);
            step("YKClient::getClientProperties (empty set)", props ? 0 : client.getErrorCode(),
                 client.getErrorString());
        }
        if (!props) return 1;
        if (step("ClientProperties::setDiskFullThreshold", props->setDiskFullThreshold(percent, nullptr),
                 props->getErrorString()) != 0)
            return 1;
    }

    // A fresh object: nothing cached, so the value comes from the database.
    std::printf("3. Read it back through a new client object\n");
    YKClient reader(clientId);
    ClientProperties* props = reader.getClientProperties(nullptr);
    step("YKClient(clientId) -> getClientProperties (loads the set)", props ? 0 : reader.getErrorCode(), reader.getErrorString());
    if (!props) return 1;
    int value = -1;
    int status = step("ClientProperties::getDiskFullThreshold", props->getDiskFullThreshold(value, nullptr),
                      props->getErrorString());
    if (status != 0) return 1;
    std::printf("%s of client %lu is %d\n", kDiskFullName, clientId, value);

    // A domain-wide global parameter: written, then read back by a new object.
    const char* const kParamName = "AuditTrailRecordingLevel";
    const int level = 3;
    std::printf("4. Write global parameter \"%s\" = %d and read it back\n", kParamName, level);
    YKGlobalParam writer;
    if (step("YKGlobalParam::set", writer.set(kParamName, level, nullptr), writer.getErrorString()) != 0) return 1;
    YKGlobalParam paramReader;
    int readLevel = -1;
    if (step("YKGlobalParam::get", paramReader.get(kParamName, readLevel, nullptr), paramReader.getErrorString()) != 0)
        return 1;
    std::printf("global parameter %s is %d\n", kParamName, readLevel);

    // A node of the client named by names: created (or found), then
    // resolved by a second object from the same names.
    std::printf("5. Create the node \"default\" / \"default\" / \"default\" and resolve it by names\n");
    {
        const unsigned long kKorvelId = 2, kFileSystemType = 33;
        ApplicationId node(kKorvelId, clientId, kFileSystemType, "default", "default", "default");
        if (nodeStep("ApplicationId::createApplicationId", node, &ApplicationId::createApplicationId) != 0) return 1;
        ApplicationId found(kKorvelId, clientId, kFileSystemType, "default", "default", "default");
        if (nodeStep("ApplicationId::getApplicationId", found, &ApplicationId::getApplicationId) != 0) return 1;
        std::printf("node %s, subclient id %lu\n", found.toString(nullptr).c_str(), found.getAppIdInfo()->subclientId);
    }

    // An agent type with instances, stored with two of them: the agent type
    // through its own object, each instance as the first level of a node
    // named by names.
    const unsigned long kPostgreSqlType = 125;
    std::printf("6. Store agent type %lu with the instances \"Instance001\" and \"Instance002\"\n", kPostgreSqlType);
    {
        YKApplicationType agent(clientId, kPostgreSqlType);
        if (agent.lookup(nullptr) != 0) {
            std::printf("  (not stored yet: creating it)\n");
            if (step("YKApplicationType::create", agent.create(nullptr), agent.getErrorString()) != 0) return 1;
        }
        for (const char* instanceName : {"Instance001", "Instance002"}) {
            ApplicationId node(2, clientId, kPostgreSqlType, instanceName, "default", "default");
            if (nodeStep("ApplicationId::createApplicationId", node, &ApplicationId::createApplicationId) != 0)
                return 1;
            std::printf("  node %s: instance %lu \"%s\"\n", node.toString(nullptr).c_str(),
                        node.getAppIdInfo()->instanceId, instanceName);
        }
    }

    // The client's application list, read back from the stored records.
    std::printf("7. The application list of client %lu\n", clientId);
    if (listApplications(clientId) != 0) return 1;

    std::printf("8. A SQL Server instance of client %lu, its setting kept from one run to the next\n", clientId);
    if (sqlServerInstance(clientId) != 0) return 1;

    PlatformInfoSingleton::deletePlatformInfoSingleton();
    return value == percent && readLevel == level ? 0 : 1;
}
