// Per-node operations of an application id: identity fields, archive groups
// (also for a job), instance availability, incremental support, the default
// subclient, and the operations forwarded to the node's subclient.
#include <list>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/AppTypeIds.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Instance.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/ykGlobalParam.h"

namespace {

// Status that the storage-policy check can report while still allowing the association. It reaches
// the caller through warning rather than failing the set.
constexpr int kStoragePolicyWarning = 0x500000cb;

// Linear scan over the short literal lists used in this file.
bool isOneOf(unsigned long v, std::initializer_list<unsigned long> set)
{
    for (unsigned long s : set)
        if (s == v) return true;
    return false;
}

// get's status is ignored. Value starts at 0, so an unreadable parameter behaves like one set to
// 0.
int readGlobalInt(const char* name)
{
    int value = 0;
    YKGlobalParam param;
    param.get(name, value, nullptr);
    return value;
}

}  // namespace

// Resolves on demand, then hands the node's subclient to op. A resolved node
// without a subclient answers YK_SUBCLIENT_NOT_FOUND.
template <class F>
int ApplicationId::forward(void* ctx, F&& op)
{
    return guarded("ApplicationId::forward", [&]() -> int {
        clearErrors();
        // getApplicationId runs only when there is neither a subclient nor an earlier resolution,
        // so a resolved node is not looked up again. Its status becomes lastError.
        if (!subclient_ && !initialized) lastError = getApplicationId(ctx);
        if (lastError) return lastError;
        if (!subclient_) {
            errorString = "the node has no subclient";
            return YK_SUBCLIENT_NOT_FOUND;
        }
        return op(*subclient_);
    });
}

// The lambda captures the wrapper's arguments and ctx by reference. That holds because forward
// calls it before the wrapper returns. Each wrapper returns the subclient's status unchanged.
#define YK_FORWARD(call) return forward(ctx, [&](Subclient& sc) { return sc.call; })

// Every wrapper below resolves the node on first use and answers YK_SUBCLIENT_NOT_FOUND when there
// is no subclient.
int ApplicationId::addPreCommand(const std::string& name, const std::string& command, void* ctx, int* change) { YK_FORWARD(addPreCommand(name, command, ctx, change)); }
int ApplicationId::addPostCommand(const std::string& name, const std::string& command, void* ctx, int* change) { YK_FORWARD(addPostCommand(name, command, ctx, change)); }
int ApplicationId::delPreCommand(const std::string& name, void* ctx, int* change) { YK_FORWARD(delPreCommand(name, ctx, change)); }
int ApplicationId::delPostCommand(const std::string& name, void* ctx, int* change) { YK_FORWARD(delPostCommand(name, ctx, change)); }
int ApplicationId::getPreCommand(const std::string& name, std::string& command, void* ctx) { YK_FORWARD(getPreCommand(name, command, ctx)); }
int ApplicationId::getPostCommand(const std::string& name, std::string& command, void* ctx) { YK_FORWARD(getPostCommand(name, command, ctx)); }
int ApplicationId::getBackupTime(int level, BackupRefTime& time, void* ctx) { YK_FORWARD(getBackupTime(level, time, ctx)); }
int ApplicationId::addBackupTime(BackupRefTime& time, void* ctx) { YK_FORWARD(addBackupTime(time, ctx)); }
int ApplicationId::removeBackupTime(int level, void* ctx) { YK_FORWARD(removeBackupTime(level, ctx)); }
int ApplicationId::getReasonForClearBackupTime(YKClearReason& reason, void* ctx) { YK_FORWARD(getReasonForClearBackupTime(reason, ctx)); }
int ApplicationId::setReasonForClearBackupTime(YKClearReason reason, void* ctx) { YK_FORWARD(setReasonForClearBackupTime(reason, ctx)); }
int ApplicationId::getFullBackupCycleNum(unsigned long& value, void* ctx) { YK_FORWARD(getFullBackupCycleNum(value, ctx)); }
int ApplicationId::setFullBackupCycleNum(const unsigned long& value, void* ctx) { YK_FORWARD(setFullBackupCycleNum(value, ctx)); }
int ApplicationId::incrementFullBackupCycleNum(void* ctx) { YK_FORWARD(incrementFullBackupCycleNum(ctx)); }
int ApplicationId::getNonFullBackupCycleNum(unsigned long& value, void* ctx) { YK_FORWARD(getNonFullBackupCycleNum(value, ctx)); }
int ApplicationId::setNonFullBackupCycleNum(const unsigned long& value, void* ctx) { YK_FORWARD(setNonFullBackupCycleNum(value, ctx)); }
int ApplicationId::incrementNonFullBackupCycleNum(void* ctx) { YK_FORWARD(incrementNonFullBackupCycleNum(ctx)); }
// The keyed overloads pass key unchanged to the subclient methods of the same names.
int ApplicationId::getFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx) { YK_FORWARD(getFullBackupCycleNum(key, value, ctx)); }
int ApplicationId::setFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx) { YK_FORWARD(setFullBackupCycleNum(key, value, ctx)); }
int ApplicationId::incrementFullBackupCycleNum(unsigned long key, void* ctx) { YK_FORWARD(incrementFullBackupCycleNum(key, ctx)); }
int ApplicationId::getNonFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx) { YK_FORWARD(getNonFullBackupCycleNum(key, value, ctx)); }
int ApplicationId::setNonFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx) { YK_FORWARD(setNonFullBackupCycleNum(key, value, ctx)); }
int ApplicationId::incrementNonFullBackupCycleNum(unsigned long key, void* ctx) { YK_FORWARD(incrementNonFullBackupCycleNum(key, ctx)); }
int ApplicationId::getBackupJobId(int level, bool snap, unsigned long& jobId, void* ctx) { YK_FORWARD(getBackupJobId(level, snap, jobId, ctx)); }
int ApplicationId::updateBackupJobId(int level, bool snap, unsigned long jobId, void* ctx) { YK_FORWARD(updateBackupJobId(level, snap, jobId, ctx)); }
int ApplicationId::removeBackupJobId(int level, bool snap, void* ctx) { YK_FORWARD(removeBackupJobId(level, snap, ctx)); }

int ApplicationId::removeBackupTime(int level, YKClearReason reason, void* ctx)
{
    // Uses the immediate-removal path (afterCurrentJob false).
    return removeBackupTime(level, reason, false, ctx);
}

int ApplicationId::removeBackupTime(int level, YKClearReason reason, bool afterCurrentJob, void* ctx)
{
    return forward(ctx, [&](Subclient& sc) {
        // With afterCurrentJob, one subclient call handles both the removal and the reason.
        // Otherwise removal comes first, and the reason is written only if removal succeeded.
        if (afterCurrentJob) return sc.removeBackupTimeAfterCurrentJob(level, reason, ctx);
        int status = sc.removeBackupTime(level, ctx);
        return status ? status : sc.setReasonForClearBackupTime(reason, ctx);
    });
}

#undef YK_FORWARD

// ---------------------------------------------------------------- identity and archive groups

int ApplicationId::getAppId(unsigned long& out, void* ctx)
{
    // toString's text is discarded; it is called for the appIdInfo and lastError it leaves behind.
    // out is written even when lastError is nonzero, so callers must check the status before
    // trusting it.
    toString(ctx);
    out = appIdInfo.appId;
    return lastError;
}

int ApplicationId::getAppType(unsigned long& out, void* ctx)
{
    toString(ctx);
    out = appIdInfo.appTypeId;
    return lastError;
}

int ApplicationId::getArchiveGroup(unsigned long& out, int kind, void* ctx)
{
    toString(ctx);
    // Any kind other than YK_DATA_ARCHIVE_GROUP reads the index group.
    out = kind == YK_DATA_ARCHIVE_GROUP ? appIdInfo.dataArchiveGroupId : appIdInfo.indexArchiveGroupId;
    return lastError;
}

int ApplicationId::getDataArchiveGroup(unsigned long& out, void* ctx) { return getArchiveGroup(out, YK_DATA_ARCHIVE_GROUP, ctx); }
int ApplicationId::getIndexArchiveGroup(unsigned long& out, void* ctx) { return getArchiveGroup(out, YK_INDEX_ARCHIVE_GROUP, ctx); }

int ApplicationId::setArchiveGroup(int kind, unsigned long groupId, void* ctx, int* change)
{
    // Both groups are written together, so the group not being changed is taken from the resolved
    // record. Resolution must therefore come first.
    if (resolveFirst(ctx)) return lastError;
    return kind == YK_DATA_ARCHIVE_GROUP ? updateArchiveGroups(groupId, appIdInfo.indexArchiveGroupId, ctx, change)
                                         : updateArchiveGroups(appIdInfo.dataArchiveGroupId, groupId, ctx, change);
}

int ApplicationId::setGroupChecked(unsigned long groupId, bool data, void* ctx, int* change, int* warning)
{
    if (resolveFirst(ctx)) return lastError;
    int check = 0;
    PropertiesQuery query;
    // A false result fails the set, and check becomes both lastError and the returned status.
    if (!query.checkIsStoragePolicyEntityAssociationAllowed(static_cast<int>(groupId), check, nullptr))
        return lastError = check;
    // warning is optional and is written only for this one status. Callers that read it should
    // preset it.
    if (warning && check == kStoragePolicyWarning) *warning = kStoragePolicyWarning;
    return data ? updateArchiveGroups(groupId, appIdInfo.indexArchiveGroupId, ctx, change)
                : updateArchiveGroups(appIdInfo.dataArchiveGroupId, groupId, ctx, change);
}

int ApplicationId::setDataArchiveGroup(unsigned long groupId, void* ctx, int* change, int* warning)
{
    return setGroupChecked(groupId, true, ctx, change, warning);
}

int ApplicationId::setIndexArchiveGroup(unsigned long groupId, void* ctx, int* change, int* warning)
{
    return setGroupChecked(groupId, false, ctx, change, warning);
}

int ApplicationId::getArchiveGroup(unsigned long& out, unsigned long opType, unsigned long backupLevel, int kind,
                                   void* ctx)
{
    return guarded("ApplicationId::getArchiveGroup", [&]() -> int {
        // Starts from the stored group. The steps below replace out with a job-specific group only
        // when every condition holds.
        getArchiveGroup(out, kind, ctx);
        // A node that could not be resolved keeps the record's group.
        if (lastError) return lastError;
        // For agents without incremental index support, the index group stays the stored one.
        if (kind == YK_INDEX_ARCHIVE_GROUP && !IsIncrementalSupported()) return lastError;
        int exchangeSnap = 0;
        // For TitaniumDb with opType 59 or 60, a nonzero global parameter lets those op types take
        // the back-end path, like 4 and 43.
        if (appIdInfo.appTypeId == YK_APPTYPE_TitaniumDb && (opType == 59 || opType == 60))
            exchangeSnap = readGlobalInt("ExchDBSnapBkpIncrSPSupport");
        Subclient* sc = getSubclient(ctx);
        if (auto* conf = dynamic_cast<SubclientConf*>(sc)) {
            long long firstJobId = 0;
            lastError = conf->getFirstJobIdForTurbo(firstJobId, ctx);
            // A subclient with a first turbo job id above 0 keeps the stored group unless
            // bAllowIncrSPForArchiver is nonzero.
            if (lastError == 0 && firstJobId > 0 && readGlobalInt("bAllowIncrSPForArchiver") == 0) return lastError;
        }
        // The back-end lookup runs only for opType 4 or 43 (or the enabled TitaniumDb case) at
        // backupLevel 2, 256 or 4. For example, opType 4 at level 1 keeps the stored group.
        if (!((opType == 4 || opType == 43 || exchangeSnap) && isOneOf(backupLevel, {2, 256, 4}))) return lastError;
        YkIfacePtr<AppIdInterface> iface(getAppIdInterface());
        if (!iface) return lastError;
        // out keeps the stored group if the call fails or answers 0. A value such as 17 replaces
        // it.
        unsigned long result = ~0ul;
        lastError = iface->getArchiveGroupForJob(result, out, errorString, ctx);
        // A result still all ones was not written by the back end.
        if (lastError == 0 && result != 0 && result != ~0ul) out = result;
        return lastError;
    });
}

// Returns 1 for every agent type not in the list, including types this list does not know.
int ApplicationId::IsIncrementalSupported()
{
    // The database agents answer 0: no incremental backup of their index.
    return isOneOf(appIdInfo.appTypeId,
                   {YK_APPTYPE_Oracle, YK_APPTYPE_Informix, YK_APPTYPE_SqlServer, YK_APPTYPE_NotesDb,
                    YK_APPTYPE_SqlServer2000, YK_APPTYPE_Oracle8, YK_APPTYPE_Oracle8i, YK_APPTYPE_DB2,
                    YK_APPTYPE_UnixNotesDb, YK_APPTYPE_Domino6Db, YK_APPTYPE_UnixDB2, YK_APPTYPE_SqlServerYukon,
                    YK_APPTYPE_GroupwiseDb, YK_APPTYPE_UnixNotes6Db, YK_APPTYPE_OracleRac, YK_APPTYPE_MsSql,
                    YK_APPTYPE_NotesMovari, YK_APPTYPE_DB2_103})
               ? 0
               : 1;
}

int ApplicationId::isInstanceAvailable(bool& out, void* ctx)
{
    clearErrors();
    out = false;
    // Uses the same one-time resolution as forward. out is true only after a successful resolution
    // with an instance whose id differs from YK_DEFAULT_INSTANCE_ID.
    if (!instance_ && !initialized) lastError = getApplicationId(ctx);
    if (lastError == 0 && instance_) out = instance_->getInstanceId() != static_cast<unsigned long>(YK_DEFAULT_INSTANCE_ID);
    return lastError;
}

int ApplicationId::getDefaultSubClient(Subclient& out)
{
    const char* label = "ApplicationId::getDefaultSubClient";
    int failure = 0;
    std::list<std::string> texts;
    ClientApplicationList list;
    // Reads appIdInfo directly without resolving, so this node must already be resolved. Lists
    // every node sharing its korvel, client, agent type, instance and backup set.
    int status = list.getApplications(texts, appIdInfo.korvelId, appIdInfo.clientId, appIdInfo.appTypeId,
                                      appIdInfo.instanceId, appIdInfo.backupSetId, nullptr, false);
    if (status) return status;
    for (const std::string& text : texts) {
        ApplicationId node(text);
        // A node that fails to resolve is logged and skipped. Its status is kept in failure, but
        // the scan goes on.
        if (int s = node.getApplicationId(nullptr)) {
            EvEventWrapper ev(label);
            ev.Debug(label, "Failed to get appId [%s] Error [%s]", text.c_str(), node.getErrorString());
            failure = s;
            continue;
        }
        Subclient* sc = node.getSubclient(nullptr);
        bool isDefault = false;
        // A node without a subclient counts as not default.
        int s = sc ? sc->isDefaultSubclient(isDefault, nullptr) : 0;
        if (s) {
            EvEventWrapper ev(label);
            ev.Debug(label, "Failed to determine if the subclient is default for appId [%s] Error [%s]", text.c_str(),
                     sc->getErrorString().c_str());
            failure = s;
            continue;
        }
        if (sc && isDefault) {
            // Copies the first default subclient found and stops the scan.
            out = *sc;
            break;
        }
    }
    // Holds the last failure seen before the match or the end. A found default can still come back
    // with a nonzero status. A clean scan with no default returns 0 and leaves out unchanged.
    return failure;
}
