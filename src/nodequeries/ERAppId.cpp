// ERAppId's half that holds the disaster-recovery application as a node:
// the search among the client's applications and the archive groups read
// and written through it. The last-backup requests are in
// queries/ERLastBackup.cpp.
#include "AppMgr/ERAppId.h"

#include <exception>
#include <list>
#include <string>

#include "EvDebug.h"
#include "YKPlatformInfo.h"

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Korvel.h"

namespace {
constexpr unsigned long kDisasterRecoveryAppType = 1000;
}  // namespace

// Frees the identity cached by getERAppId; this object owns it, and it is null until a search
// succeeds.
ERAppId::~ERAppId() { delete erAppId_; }

ApplicationId* ERAppId::getERAppId(void* ctx)
{
    // Once an application has been found, later calls return the cached identity without querying,
    // so ctx is not used again; a failed search leaves erAppId_ null and the next call searches
    // afresh.
    if (erAppId_) return erAppId_;
    try {
        YKPI_Ruvadarer platform;
        platform.setFocus(YKPI_Focus::getFocus());
        const unsigned long korvelId = static_cast<unsigned long>(platform.getKorvelId());
        unsigned long clientId = 0;
        YKKorvel korvel(korvelId);
        // If the client id cannot be read, the call returns nullptr before any application is
        // listed.
        if (korvel.getClientId(clientId, ctx) != 0) return nullptr;
        std::list<std::string> ids;
        ClientApplicationList list;
        // Lists only the client's applications of the disaster-recovery type (1000), with the
        // instance and backup-set ids set to 0.
        list.getApplications(ids, korvelId, clientId, kDisasterRecoveryAppType, 0, 0, ctx, true);
        for (const std::string& text : ids) {
            ApplicationId id(text);
            // An id whose text does not resolve is skipped rather than ending the search.
            if (id.getApplicationId(ctx) != 0) continue;
            unsigned long type = 0;
            id.getAppType(type, ctx);
            if (type != kDisasterRecoveryAppType) continue;
            // The first entry that resolves and reads back type 1000 is copied to the heap and
            // kept until destruction.
            erAppId_ = new ApplicationId(id);
            return erAppId_;
        }
        EvDebug().Debug("ERAppId::getERAppId", "No ERapplicationId found.");
    } catch (const std::exception&) {
        ykLogUnhandledException("ERAppId::getERAppId");
    } catch (...) {
        ykLogUnhandledException("ERAppId::getERAppId");
    }
    return nullptr;
}

int ERAppId::getERArchiveGroup(unsigned long& archiveGroupId, int kind, void* ctx)
{
    // held(ctx) supplies the identity; when it gives none, the call returns YK_APPID_NOT_FOUND
    // without reading anything.
    ApplicationId* id = held(ctx);
    return id ? id->getArchiveGroup(archiveGroupId, kind, ctx) : YK_APPID_NOT_FOUND;
}

int ERAppId::getERArchiveGroup(unsigned long& archiveGroupId, void* ctx)
{
    // With no kind given, the data archive group is read.
    return getERArchiveGroup(archiveGroupId, YK_DATA_ARCHIVE_GROUP, ctx);
}

int ERAppId::setERArchiveGroup(int kind, int archiveGroupId, void* ctx)
{
    ApplicationId* id = held(ctx);
    // The int is sign-extended through long before it becomes unsigned, so 5 stays 5 and -1
    // becomes the largest unsigned long.
    const auto group = static_cast<unsigned long>(static_cast<long>(archiveGroupId));
    return id ? id->setArchiveGroup(kind, group, ctx, nullptr) : YK_APPID_NOT_FOUND;
}

int ERAppId::setERArchiveGroup(int archiveGroupId, void* ctx)
{
    ApplicationId* id = held(ctx);
    const auto group = static_cast<unsigned long>(static_cast<long>(archiveGroupId));
    // The same converted group id is passed as both arguments of updateArchiveGroups.
    return id ? id->updateArchiveGroups(group, group, ctx, nullptr) : YK_APPID_NOT_FOUND;
}
