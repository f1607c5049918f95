// Subclient: plan settings, filter switches, pre and post commands, streams
// and the other settings with logic.
#include "AppMgr/Subclient.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/Client.h"
#include "AppMgr/DerivedProperties.h"
#include "AppMgr/SubclientMessages.h"
#include "AppMgr/adapters.h"
#include "EvDebug.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "entities/SubclientInternal.h"

// ---------------------------------------------------------------- plan settings

int Subclient::getPlanParentEntity(int& entityType, int& entityId, void* ctx)
{
    // The type is read first; if that read fails its status is returned at once and entityId keeps
    // the value the caller passed. The -1 on each read is the default handed to getProp.
    int status = getProp(kPlanParentEntityType, APPMGR_PROP_INT, entityType, -1, ctx);
    if (status != 0)
        return status;
    return getProp(kPlanParentEntityId, APPMGR_PROP_INT, entityId, -1, ctx);
}

int Subclient::setPlanParentEntity(int entityType, int entityId, void* ctx)
{
    // The pair is written type first, then id, so a failed type write leaves nothing to undo.
    int status = setProp(kPlanParentEntityType, APPMGR_PROP_INT, entityType, ctx);
    if (status != 0)
        return status;
    status = setProp(kPlanParentEntityId, APPMGR_PROP_INT, entityId, ctx);
    if (status != 0) {
        // Take the first half back out; the second write's failure stands.
        const std::string text = errorText_;
        removeProp(kPlanParentEntityType, APPMGR_PROP_INT, ctx);
        status_ = status;
        errorText_ = text;
    }
    return status;
}

int Subclient::removePlanParentEntity(void* ctx)
{
    // Removal follows the same order as the writes. A failed type removal stops before the id, so
    // the id row stays in place.
    int status = removeProp(kPlanParentEntityType, APPMGR_PROP_INT, ctx);
    if (status != 0)
        return status;
    return removeProp(kPlanParentEntityId, APPMGR_PROP_INT, ctx);
}

int Subclient::getDCPlanID(int& planId, int& parentEntityType, int& parentEntityId, void* ctx)
{
    // Three reads are chained on status. The first failure skips the rest, so later outputs keep
    // the caller's values, and that failure is returned.
    int status = getProp(kDCPlan, APPMGR_PROP_INT, planId, -1, ctx);
    if (status == 0)
        status = getProp(kDCPlanParentEntityType, APPMGR_PROP_INT, parentEntityType, -1, ctx);
    if (status == 0)
        status = getProp(kDCPlanParentEntityId, APPMGR_PROP_INT, parentEntityId, -1, ctx);
    return status;
}

// ---------------------------------------------------------------- snapshot and filter switches

int Subclient::isUseVORTIC(bool& value, void* ctx)
{
    bool stored = false;
    // The read gets YK_PROP_NOT_FOUND as its last argument, and its answer is tested against that
    // same status below. value takes the stored row only on status 0.
    int status = getProp(YK_USE_VORTIC, APPMGR_PROP_BOOL, stored, false, ctx, YK_PROP_NOT_FOUND);
    if (status == 0)
        value = stored;
    // Any status other than YK_PROP_NOT_FOUND, 0 included, is returned as it stands. Only an
    // absent row goes on to the derived answer.
    if (status != YK_PROP_NOT_FOUND)
        return status;
    // Never stored: on for releases above 15 that back up a DDB.
    unsigned long release = 0;
    status = getClientVersion(release, ctx);
    if (status != 0)
        return status;
    bool ddb = false;
    // Example: release 15 skips the DDB read and answers false, while release 16 answers the DDB
    // backup flag. A failed version or flag read is returned with value left untouched.
    if (release > 15) {
        status = getDDBbackupFlag(ddb, ctx);
        if (status != 0)
            return status;
    }
    value = ddb;
    // The derived answer replaces the first read's not-found status with 0, stored in status_.
    return status_ = 0;
}

int Subclient::setUseGlobalFilters(bool value, void* ctx)
{
    // Turning this on turns the ZS setting off. That call passes false, so it writes once and
    // never calls back. Turning this off touches only this row.
    int status = setProp(kUseGlobalFilters, APPMGR_PROP_BOOL, value, ctx);
    if (value && status == 0)
        return setUseZSSettingForGlobalFilters(false, ctx);
    return status;
}

int Subclient::setUseZSSettingForGlobalFilters(bool value, void* ctx)
{
    // This mirrors setUseGlobalFilters: the two rows are never both left on by these setters, and
    // the recursion ends after one step because false never calls across.
    int status = setProp(kUseZSSettingForGlobalFilters, APPMGR_PROP_BOOL, value, ctx);
    if (value && status == 0)
        return setUseGlobalFilters(false, ctx);
    return status;
}

// ---------------------------------------------------------------- pre and post commands

int Subclient::writeCommand(const std::string& prefix, const std::string& kind, const std::string* command,
                            int changeType, void* ctx, int* change)
{
    // The row name is prefix, a space, then kind. A null command removes that row; a non-null one
    // writes it.
    const std::string name = prefix + " " + kind;
    int indicator = 0;
    int status = command != nullptr ? setProp(name, APPMGR_PROP_STRING, *command, ctx, &indicator)
                                    : removeProp(name, APPMGR_PROP_STRING, ctx, false, &indicator);
    // indicator is handed to the write or removal by pointer. Only when it comes back as
    // YK_COMMAND_CHANGED_INDICATOR and the caller gave change is the change type reported and the
    // time stamped; otherwise the write's status is the answer.
    if (status != 0 || indicator != YK_COMMAND_CHANGED_INDICATOR || change == nullptr)
        return status;
    *change = changeType;
    // *change is set before the stamp, so it stays set even if stamping fails. The stamp is now,
    // under changeType, and its status rather than the write's is the answer.
    return guarded("Subclient::writeCommand", [&] {
        ChangeRefTime now(changeType, YKDate());
        return setChangeTimeStamp(now, ctx);
    });
}

int Subclient::addPreCommand(const std::string& kind, const std::string& command, void* ctx, int* change)
{
    return writeCommand(YK_PROP_PRECOMMAND_PREFIX, kind, &command, YK_CHANGE_TYPE_PRE_COMMAND, ctx, change);
}

int Subclient::addPostCommand(const std::string& kind, const std::string& command, void* ctx, int* change)
{
    return writeCommand(YK_PROP_POSTCOMMAND_PREFIX, kind, &command, YK_CHANGE_TYPE_POST_COMMAND, ctx, change);
}

int Subclient::delPreCommand(const std::string& kind, void* ctx, int* change)
{
    return writeCommand(YK_PROP_PRECOMMAND_PREFIX, kind, nullptr, YK_CHANGE_TYPE_PRE_COMMAND, ctx, change);
}

int Subclient::delPostCommand(const std::string& kind, void* ctx, int* change)
{
    return writeCommand(YK_PROP_POSTCOMMAND_PREFIX, kind, nullptr, YK_CHANGE_TYPE_POST_COMMAND, ctx, change);
}

int Subclient::getPreCommand(const std::string& kind, std::string& command, void* ctx)
{
    // This is a Default-absence read: a missing row gives YK_DEFAULT_STR_PROP_VALUE with status 0,
    // as RowAccess::get describes. The name is built exactly as writeCommand builds it.
    return RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, YK_PROP_PRECOMMAND_PREFIX + " " + kind, APPMGR_PROP_STRING, command, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
}

int Subclient::getPostCommand(const std::string& kind, std::string& command, void* ctx)
{
    return RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, YK_PROP_POSTCOMMAND_PREFIX + " " + kind, APPMGR_PROP_STRING, command, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
}

int Subclient::setRangedInt(const std::string& name, int value, bool accepted, void* ctx)
{
    // The caller decides acceptance. A refused value writes nothing and answers YK_INVALID_DATA,
    // with "Invalid data." stored as RowAccess::refuseInvalidData stores it.
    if (accepted)
        return setProp(name, APPMGR_PROP_INT, value, ctx);
    clearErrors();
    errorText_ = kInvalidData;
    return status_ = YK_INVALID_DATA;
}

int Subclient::setUseCMUser(int value, void* ctx)
{
    // Only 0 and 3 are accepted; 1, 2 and every other value are refused.
    return setRangedInt(YK_PROP_USE_CREDENTIAL_USER, value, value == 0 || value == 3, ctx);
}

int Subclient::setUsePrePostUser(int value, void* ctx)
{
    // 0, 1 and 2 are accepted; -1 and 3 are refused.
    return setRangedInt(YK_PROP_USE_PREPOST_USER, value, value >= 0 && value <= 2, ctx);
}

// ---------------------------------------------------------------- streams

int Subclient::getMaxNumberOfStreamsExchange(int& value, void* ctx)
{
    // A row of its own wins. With none, the subclient's general stream count is answered instead,
    // read with a null context rather than ctx.
    int status = getPropNoDefault<int>(YK_PROP_NUMBER_OF_STREAMS_EXCHANGE, APPMGR_PROP_INT, value, ctx);
    if (status == YK_PROP_NOT_FOUND)
        return getMaxNumberOfStreams(value, nullptr);
    return status;
}

int Subclient::isUseMultipleStreamsWithinDriveSet(bool& isSet, void* ctx)
{
    // isSet tells whether the row exists at all, not what it holds. A stored false still sets it,
    // while any failure, not-found included, leaves it false and is returned.
    isSet = false;
    bool stored = false;
    int status = getPropNoDefault<bool>(YK_PROP_USE_MULTIPLE_STREAMS_WITHIN_DRIVE, APPMGR_PROP_BOOL, stored, ctx);
    if (status == 0)
        isSet = true;
    return status;
}


// ---------------------------------------------------------------- second group

int Subclient::isFailOverToSPdataPaths(unsigned long selector, bool& value, void* ctx)
{
    // Selector 1 picks the full-backup row; every other value, 0 included, picks the non-full row.
    const std::string& name =
        selector == 1 ? YK_PROP_FULL_FAILOVER_TO_SP_DATAPATHS : YK_PROP_NONFULL_FAILOVER_TO_SP_DATAPATHS;
    return getProp(name, APPMGR_PROP_BOOL, value, false, ctx);
}

int Subclient::setFailOverToSPdataPaths(unsigned long selector, const bool& value, void* ctx)
{
    // The selection matches isFailOverToSPdataPaths, so a value written under a selector reads
    // back under that same selector.
    const std::string& name =
        selector == 1 ? YK_PROP_FULL_FAILOVER_TO_SP_DATAPATHS : YK_PROP_NONFULL_FAILOVER_TO_SP_DATAPATHS;
    return setProp(name, APPMGR_PROP_BOOL, value, ctx);
}

int Subclient::setSingleInstancingOption(unsigned long value, void* ctx)
{
    // Values 0 to 2 are written. 3 and above are refused with YK_INVALID_DATA and "Invalid data.",
    // and nothing is written.
    if (value <= 2)
        return setProp(kSingleInstancingOption, APPMGR_PROP_INT, value, ctx);
    clearErrors();
    errorText_ = kInvalidData;
    return status_ = YK_INVALID_DATA;
}

int Subclient::setVerifySyntheticFull(void* ctx)
{
    // The current time is stored as int seconds. clearVerifySyntheticFull writes 0 into the same
    // row rather than removing it.
    const int now = static_cast<int>(::time(nullptr));
    return setPropPitOff(YK_VERIFY_SYNTHETIC_FULL, APPMGR_PROP_INT, now, ctx);
}

int Subclient::clearVerifySyntheticFull(void* ctx)
{
    return setPropPitOff(YK_VERIFY_SYNTHETIC_FULL, APPMGR_PROP_INT, 0, ctx);
}

int Subclient::setSnapCopyToTapeProxyList(const std::list<std::string>& proxies, void* ctx)
{
    clearErrors();
    return guarded("Subclient::setSnapCopyToTapeProxyList", [&] {
        // Each name goes through transform_string_encode with ' ' and '+', and the names are
        // joined with client_delimiter. The address test keeps the delimiter off the front, so it
        // only separates names. An empty list writes an empty text.
        std::string text;
        for (const std::string& proxy : proxies) {
            std::string item = proxy;
            transform_string_encode(item, ' ', '+');
            if (&proxy != &proxies.front())
                text += client_delimiter;
            text += item;
        }
        return setProp(YK_SNAP_COPY_TO_TAPE_PROXY_HOSTS, APPMGR_PROP_STRING, text, ctx);
    });
}

int Subclient::getSnapCopyToTapeProxyList(std::list<std::string>& proxies, void* ctx)
{
    clearErrors();
    return guarded("Subclient::getSnapCopyToTapeProxyList", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_SNAP_COPY_TO_TAPE_PROXY_HOSTS, status, ctx);
        // An absent row answers 0 with proxies untouched; any other failure returns its status.
        if (record == nullptr)
            return status == YK_PROP_NOT_FOUND ? 0 : status;
        // The text is split on the first character of client_delimiter, and each part is decoded
        // with the same two characters the write used.
        StringParser parser(record->getValueString(), client_delimiter[0]);
        std::list<std::string> names;
        for (std::string& item : parser.getComponents(0)) {
            transform_string_decode(item, ' ', '+');
            names.push_back(std::move(item));
        }
        // The names are appended after whatever proxies already holds; the list is not cleared
        // first.
        proxies.splice(proxies.end(), names);
        return 0;
    });
}

int Subclient::getBackupHost(unsigned long& hostId, void* ctx)
{
    return scCall(YK_ACCESS_READ, "Subclient::getBackupHost").repeatOnFallback().run([&](SCInterface& sc) {
        // The host is read by this subclient's id, and the interface's error text is written into
        // errorText_.
        return sc.readBackupHost(subclientId_, hostId, errorText_, ctx);
    });
}

int Subclient::getFRPairData(unsigned long pairId, unsigned long fieldCode, unsigned long& number,
                             std::string& text, std::string& errorText, unsigned long refTime, void* ctx)
{
    return scCall(YK_ACCESS_READ, "Subclient::getFRPairData").directRoad().run([&](SCInterface& sc) {
        return sc.readPairField(pairId, fieldCode, number, text, errorText, refTime, ctx);
    });
}

int Subclient::setFRPairData(unsigned long pairId, unsigned long fieldCode, unsigned long number,
                             std::string& text, std::string& errorText, bool preservePIT, void* ctx)
{
    return scCall(YK_ACCESS_WRITE, "Subclient::setFRPairData")
        .fetchErrorText(errorText)
        .sends({&text})
        .run([&](SCInterface& sc) {
            return sc.writePairField(pairId, fieldCode, number, text, errorText, preservePIT, ctx);
        });
}


// ---------------------------------------------------------------- property families

int Subclient::getSRMDataCollectionOptions(unsigned long& value, void* ctx)
{
    // Only an absent row goes on to the release test; a stored value or another failure is
    // returned as read.
    int status = getPropNoDefault<unsigned long>(kSRMDataCollectionOptions, APPMGR_PROP_ULONG, value, ctx);
    if (status != YK_PROP_NOT_FOUND)
        return status;
    // Never stored: none for clients of release 15 and later, else the
    // collection of release 14 and before.
    unsigned long release = 0;
    status = getClientVersion(release, nullptr);
    if (status != 0)
        return status;
    // Example: release 15 gives 0 and release 14 gives 513. The release is read with a null
    // context, and the derived answer is stored as status 0.
    value = release > 14 ? 0UL : 513UL;
    return status_ = 0;
}

int Subclient::isUseArchiveBit(bool& value, void* ctx)
{
    int status = getPropNoDefault<bool>(YK_PROP_USE_ARCHIVEBIT, APPMGR_PROP_BOOL, value, ctx);
    // A stored value, or any failure other than YK_PROP_NOT_FOUND, is answered as read.
    if (status != YK_PROP_NOT_FOUND)
        return status;
    // Never stored: on for NAS clients; a client that cannot be read counts
    // as none.
    bool nas = false;
    isNasClient(nas, ctx);
    value = nas;
    // The status of the NAS test is dropped, and the derived answer is stored as status 0.
    return status_ = 0;
}

int Subclient::setNothingToBackup(int value, void* ctx)
{
    // The row is written first. Only when that write succeeds is value passed on to
    // setLastBackupTime, whose status then becomes the answer.
    int status = setPropPitOff(YK_PROP_BACKUP_NOTHING, APPMGR_PROP_INT, value, ctx);
    if (status != 0)
        return status;
    return setLastBackupTime(value, ctx);
}

int Subclient::setExtendedStoragePolicyRetention(bool value, void* ctx)
{
    int status = setProp(YK_PROP_EXTENDED_STORAGE_POLICY_RETENTION, APPMGR_PROP_BOOL, value, ctx);
    // The same value is also written to the turbo-subclient row, through alsoWrite given the first
    // write's status.
    return alsoWrite(status, [&] { return setProp(kIsTurboSubclient, APPMGR_PROP_BOOL, value, ctx); });
}

int Subclient::isHonorArchiverAgentRetention(bool& value, void* ctx)
{
    // Every read is made; a failed one counts as false and the last read's
    // status is the answer.
    bool turbo = false, honour = false, archiveMode = false, backupMode = false;
    getProp(kIsTurboSubclient, APPMGR_PROP_BOOL, turbo, false, ctx);
    getProp(YK_PROP_HONOR_ARCHIVER_AGENT_RETENTION, APPMGR_PROP_BOOL, honour, false, ctx);
    getProp(kArchiveRetentionMode, APPMGR_PROP_BOOL, archiveMode, false, ctx);
    int status = getProp(YK_PROP_RETAIN_ITEMS_ON_SOURCE_INDEFINITELY, APPMGR_PROP_BOOL, backupMode, false, ctx);
    // Example: turbo on, honour off, archive mode on and backup mode off gives true. Turning
    // backup mode on makes it false, and turbo off always gives false.
    value = turbo && (honour || (archiveMode && !backupMode));
    return status;
}

int Subclient::getTrueUpOptionsForFS(bool& enabled, int& days, int& jobs, void* ctx)
{
    // When the option is off or cannot be read, days and jobs are not touched. The days read's
    // status is dropped; the jobs read's status is the answer.
    int status = isTrueUpOptionEnabledForFS(enabled, ctx);
    if (status != 0 || !enabled)
        return status;
    getRunTrueUpJobAfterDaysForFS(days, ctx);
    return getRunTrueUpJobAfterJobsForFS(jobs, ctx);
}

int Subclient::setBlockLevel(const std::string& name, unsigned long value, void* ctx)
{
    int status = setProp(name, APPMGR_PROP_ULONG, value, ctx);
    // Example: value 1 also writes 1 to the snap-backups row, while 0 or 2 writes only the named
    // row.
    if (value != 1)
        return status;
    return alsoWrite(status, [&] { return setProp(YK_PROP_ENABLE_SNAP_BACKUPS, APPMGR_PROP_ULONG, value, ctx); });
}

int Subclient::setUseBlockLevelBackup(unsigned long value, void* ctx)
{
    return setBlockLevel(YK_PROP_USE_BLOCK_LEVEL_BACKUPS, value, ctx);
}

int Subclient::setUseBlockLevelSPOSBackup(unsigned long value, void* ctx)
{
    return setBlockLevel(YK_PROP_USE_BLOCK_LEVEL_SPOS_BACKUPS, value, ctx);
}


// ---------------------------------------------------------------- NAS cycle, Solr

int Subclient::EnableNASDataLossOnBackupCycle(void* ctx)
{
    // Enable and Disable both set the same fast-incremental switch, one turning it on and the
    // other off.
    return setFastIncrementalForCycle(true, ctx);
}

int Subclient::DisableNASDataLossOnBackupCycle(void* ctx)
{
    return setFastIncrementalForCycle(false, ctx);
}

int Subclient::isSolrIndexClient(bool& value, void* ctx)
{
    // Any text longer than five bytes names an index client; an absent or
    // unreadable one names none.
    std::string text;
    const int status = getProp(kSolrIndexClientId, APPMGR_PROP_STRING, text, std::string(), ctx);
    // Example: a stored "12345" gives false and "123456" gives true. The read's status is answered
    // alongside.
    value = text.size() > 5;
    return status;
}
