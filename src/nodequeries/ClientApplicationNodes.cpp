// The queries of ClientApplicationList that resolve application nodes or
// read the agent families of what they list: the backup configuration nodes
// of a node, the file-system backup set of a PostgreSQL instance, and the
// block-level-replication subclients of a subclient.
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "EvDebug.h"

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/Subclient.h"
#include "queries/BackupConfigNodes.h"
#include "queries/Untouched.h"

int ClientApplicationList::getBackupConfigNodesXML(ApplicationId* node, std::string& result, bool first,
                                                   long number, bool second, void* ctx)
{
    const char* label = ykservice::serviceRoad(ykservice::Road::BackupConfigNodes).label;
    return ykUntouched(label, -1, [&]() {
        EvDebug log;
        if (!node) {
            log.Error(label, "ApplicationId cannot be null. Failed to get backup config nodes");
            return -1;
        }
        unsigned long clientId = 0, appTypeId = 0, subclientId = 0, korvelId = 0;
        YKClient* client = node->getClient(ctx);
        if (!client) {
            log.Error(label, "Failed to get client ID");
            return -1;
        }
        client->getClientId(clientId, ctx);
        YKApplicationType* appType = node->getApplicationType(ctx);
        if (!appType) {
            log.Error(label, "Failed to get apptype ID");
            return -1;
        }
        appTypeId = appType->getAppTypeId();
        Subclient* subclient = node->getSubclient(ctx);
        if (!subclient) {
            log.Error(label, "Failed to get subclient ID");
            return -1;
        }
        subclient->getSubclientId(subclientId, ctx);
        if (YKKorvel* korvel = node->getKorvel(ctx))
            korvel->getKorvelId(korvelId, ctx);
        else
            log.Error(label, "Could not get Korvel ID");

        const ykservice::BackupConfigNodesIds ids{number, korvelId, clientId, appTypeId, subclientId, first, second};
        char failure[200];
        std::snprintf(failure, sizeof failure,
                      "Unable to serialize request XML. ClientID [%lu], appTypeID [%lu], subclientID [%lu]", clientId,
                      appTypeId, subclientId);
        return ykservice::sendBackupConfigNodes(ykservice::Road::BackupConfigNodes, ids, result, ctx, failure);
    });
}

// The first listed backup set that the PostgreSQL backup set marks as its
// instance's file-system backup set; a failed read counts as not marked.
int ClientApplicationList::getPostgresFSBackupsetId(unsigned long id1, unsigned long id2, unsigned long id3,
                                                    unsigned long* backupSetId, void* ctx)
{
    if (backupSetId == nullptr) return 1;
    *backupSetId = 0;
    std::list<unsigned long> ids;
    std::list<std::string> names;
    std::list<int> values;
    if (getBackupSetList(ids, names, values, id1, id2, id3, ctx, 1) != 0) return 1;
    for (unsigned long id : ids) {
        PostgreSQLBackupSet backupSet(id);
        bool isFileSystem = false;  // a failed read leaves it as it is
        backupSet.isDefaultFSBackupSet(isFileSystem, ctx);
        if (isFileSystem) {
            *backupSetId = id;
            return 0;
        }
    }
    return 1;
}

// The block-level-replication subclients whose parent is the given
// subclient, among the subclients of its backup set (itself included). The
// per-subclient reads answer nothing of their own: a subclient whose flag or
// parents cannot be read is left out.
int ClientApplicationList::getAssociatedBLRSubclients(unsigned long korvelId, unsigned long subclientId,
                                                      std::vector<unsigned long>& result, void* ctx)
{
    static const char* const label = "getAssociatedBLRSubclients";
    ApplicationId node(korvelId, subclientId);
    int status = node.getApplicationId(ctx);
    if (status != 0) {
        EvDebug().Error(label, "Failed to lookup AppId for korvelId [%lu] subclientId [%lu]", korvelId, subclientId);
        return status;
    }
    const AppIdInfo info = *node.getAppIdInfo();
    std::list<unsigned long> ids;
    std::list<std::string> names;
    status = getSubclientList(ids, names, info.clientId, info.appTypeId, info.instanceId, info.backupSetId, ctx, 1);
    if (status != 0) {
        EvDebug().Error(label, "Failed getSubclientList for client [%lu] apptype [%lu] instance [%lu] backupset [%lu]",
                        info.clientId, info.appTypeId, info.instanceId, info.backupSetId);
        return status;
    }
    for (unsigned long id : ids) {
        Subclient subclient(id);
        bool replication = false;
        subclient.isBlockLevelReplicationSC(replication, ctx);
        if (!replication) continue;
        std::vector<int> parents;
        subclient.getParentSubclientIdForBLRSC(parents, ctx);
        for (int parent : parents)
            if (parent >= 0 && static_cast<unsigned long>(parent) == subclientId) result.push_back(id);
    }
    return 0;
}
