// Lookups by name that read agent families or resolve application nodes:
// an instance by its name or an Oracle instance's database name, and the
// search for the command-line subclient of a database agent.
#include <strings.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "EvDebug.h"

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/CommandLineSubclient.h"
#include "AppMgr/InstanceByName.h"
#include "AppMgr/OracleInstance.h"
#include "AppMgr/Subclient.h"
#include "queries/Untouched.h"

// ---------------------------------------------------------------- InstanceByName

namespace {

// Reads the instance list of the two ids; the first instance for which
// match(id, name) holds is written to *instanceId. 1, 0 or -1.
template <class Match>
int findInstance(unsigned long firstId, unsigned long secondId, unsigned long* instanceId, void* ctx, Match&& match)
{
    // A null output pointer gives -1 before any list is read.
    if (!instanceId) return -1;
    std::list<unsigned long> ids;
    std::list<std::string> names;
    ClientApplicationList list;
    // A nonzero answer from the instance-list read gives -1, and *instanceId is left untouched.
    if (list.getInstanceList(firstId, secondId, ids, names, ctx, 1) != 0) return -1;
    auto id = ids.begin();
    // Ids and names are walked in step, and the walk stops at the end of the shorter list, so an
    // entry without a partner is never tested.
    for (auto n = names.begin(); id != ids.end() && n != names.end(); ++id, ++n) {
        // The first match wins; a later instance that also matches is never seen.
        if (match(*id, *n)) {
            *instanceId = *id;
            return 1;
        }
    }
    // 0 means nothing matched, which includes an empty instance list.
    return 0;
}

}  // namespace

InstanceByName::InstanceByName() = default;
InstanceByName::~InstanceByName() = default;

int InstanceByName::getInstanceId(unsigned long firstId, unsigned long secondId, const std::string& instanceName,
                                  unsigned long* instanceId, void* ctx)
{
    return ykUntouched("InstanceByName::getInstanceId", -1, [&]() {
        return findInstance(firstId, secondId, instanceId, ctx, [&](unsigned long, const std::string& name) {
            // Names compare without regard to case, so "ORCL" finds "orcl"; the instance id plays
            // no part in the test.
            return strcasecmp(name.c_str(), instanceName.c_str()) == 0;
        });
    });
}

int InstanceByName::getInstanceIdByDBName(unsigned long firstId, unsigned long secondId, const std::string& dbName,
                                          unsigned long* instanceId, void* ctx)
{
    // The pointer is checked before the empty-name test, so a null pointer gives -1 even when the
    // name is empty.
    if (!instanceId) return -1;
    // An empty database name matches nothing: the call answers 0 without listing instances and
    // leaves *instanceId unchanged.
    if (dbName.empty()) return 0;
    return ykUntouched("InstanceByName::getInstanceIdByDBName", -1, [&]() {
        return findInstance(firstId, secondId, instanceId, ctx, [&](unsigned long id, const std::string&) {
            // Each instance is opened by its id to read its database name. A failed read counts as
            // no match, and the comparison is case-sensitive, unlike the search by instance name.
            OracleInstance instance(id);
            std::string name;
            return instance.getDatabaseName(name, ctx) == 0 && name == dbName;
        });
    });
}

// ---------------------------------------------------------------- CommandLineSubclient

// Which subclients a search looks for: the agent types that have them, the
// mark, and the function text of its log line.
struct CommandLineSearch {
    // A requested type outside this list makes find return nullptr without any query.
    std::vector<unsigned long> appTypes;
    // True selects the log command-line test instead of the command-line test.
    bool logSubclient;
    // Serves as the label for ykNoThrow and as the function text of the error line when a node has
    // no subclient.
    const char* function;
};

namespace {

// The database agents' application types.
const CommandLineSearch kCommandLine{
    {2, 3, 5, 22, 23, 37, 61, 62, 79, 80, 103, 104, 128, 135}, false,
    "ApplicationId* CommandLineSubclient::getCommandLineAppId(long unsigned int, long unsigned int, "
    "long unsigned int, long unsigned int, long unsigned int, void*)"};
// Only types 61 and 135 qualify here; both also appear in kCommandLine.
const CommandLineSearch kLogCommandLine{
    {61, 135}, true,
    "ApplicationId* CommandLineSubclient::getLogCommandLineAppId(long unsigned int, long unsigned int, "
    "long unsigned int, long unsigned int, long unsigned int, void*)"};

}  // namespace

CommandLineSubclient::CommandLineSubclient() = default;

CommandLineSubclient::~CommandLineSubclient()
{
    // Deletes the last identity that was found; any pointer returned earlier becomes invalid here.
    delete found_;
    found_ = nullptr;
}

// The returned pointer is owned by this object and stays valid until the next successful search or
// until destruction.
ApplicationId* CommandLineSubclient::getCommandLineAppId(unsigned long korvelId, unsigned long clientId,
                                                         unsigned long appTypeId, unsigned long instanceId,
                                                         unsigned long backupSetId, void* ctx)
{
    return find(kCommandLine, korvelId, clientId, appTypeId, instanceId, backupSetId, ctx);
}

ApplicationId* CommandLineSubclient::getLogCommandLineAppId(unsigned long korvelId, unsigned long clientId,
                                                            unsigned long appTypeId, unsigned long instanceId,
                                                            unsigned long backupSetId, void* ctx)
{
    return find(kLogCommandLine, korvelId, clientId, appTypeId, instanceId, backupSetId, ctx);
}

ApplicationId* CommandLineSubclient::find(const CommandLineSearch& kind, unsigned long korvelId,
                                          unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                                          unsigned long backupSetId, void* ctx)
{
    // Errors are cleared first, so a type that is refused leaves no stale error behind.
    clearErrors();
    const auto& types = kind.appTypes;
    if (std::find(types.begin(), types.end(), appTypeId) == types.end()) return nullptr;
    ApplicationId* result = nullptr;
    // result is set only inside the body; if search throws, ykNoThrow records the failure in
    // status and errorString, and nullptr is returned.
    ykNoThrow(status, errorString, kind.function, [&]() {
        result = search(kind, korvelId, clientId, appTypeId, instanceId, backupSetId, ctx);
        return status;
    });
    return result;
}

ApplicationId* CommandLineSubclient::search(const CommandLineSearch& kind, unsigned long korvelId,
                                            unsigned long clientId, unsigned long appTypeId,
                                            unsigned long instanceId, unsigned long backupSetId, void* ctx)
{
    std::list<std::string> appIds;
    ClientApplicationList list;
    // status takes the list answer, but the loop still runs over any ids that came back; each
    // subclient test then overwrites status.
    status = list.getApplications(appIds, korvelId, clientId, appTypeId, instanceId, backupSetId, ctx, false);
    for (const std::string& text : appIds) {
        ApplicationId node(text);
        Subclient* subclient = node.getSubclient(ctx);
        // A node without a subclient is logged with its app id and skipped; the id shows 0 if it
        // cannot be read.
        if (!subclient) {
            unsigned long appId = 0;
            node.getAppId(appId, ctx);
            EvEvent(kind.function).Error(kind.function, "getSubclient() failed for appId:[%lu]", appId);
            continue;
        }
        bool marked = false;
        status = kind.logSubclient ? subclient->isLogCommandLineSubclient(marked, ctx)
                                   : subclient->isCommandLineSubclient(marked, ctx);
        // The first subclient marked true ends the search, so later matches are not considered.
        if (marked) {
            // The new identity is made before the old one goes, so a failure
            // to make it leaves the held one valid.
            auto next = std::make_unique<ApplicationId>(text);
            delete found_;
            found_ = next.release();
            return found_;
        }
    }
    // When nothing matches, nullptr is returned, but found_ still holds and owns the identity from
    // any earlier match.
    return nullptr;
}
