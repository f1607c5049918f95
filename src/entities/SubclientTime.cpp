// Subclient: time zone, reference times, cycle numbers, last job ids and
// the Pelto and backup reference times.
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

namespace {

// Maps each of the seven listed backup types to its reference-time row. Any other type gives null,
// which every caller answers with YK_INVALID_DATA.
const std::string* backupTimeName(int type)
{
    switch (type) {
    case YK_BACKUP_TYPE_FULL: return &YK_PROP_FULL_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_INCR: return &YK_PROP_INCR_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_DIFF: return &YK_PROP_DIFF_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_BACKUP_COPY: return &YK_PROP_BACKUP_COPY_REFTIME;
    case YK_BACKUP_TYPE_BACKUP_COPY_INCR: return &YK_PROP_BACKUP_COPY_INCR_REFTIME;
    case YK_BACKUP_TYPE_ANALYTICS_FULL: return &YK_PROP_ANALYTICS_FULL_REFTIME;
    case YK_BACKUP_TYPE_ANALYTICS_INCR: return &YK_PROP_ANALYTICS_INCR_REFTIME;
    default: return nullptr;
    }
}

// Only full and incremental types have a turbo copy. addBackupTime uses a null here to skip
// copyRefTime.
const std::string* turboTimeName(int type)
{
    switch (type) {
    case YK_BACKUP_TYPE_FULL: return &YK_PROP_TURBO_FULL_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_INCR: return &YK_PROP_TURBO_INCR_BACKUP_REFTIME;
    default: return nullptr;
    }
}

// Only full and incremental types carry a remove-after-job mark; other types give null.
const std::string* removeAfterJobName(int type)
{
    switch (type) {
    case YK_BACKUP_TYPE_FULL: return &YK_PROP_REM_FULL_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_INCR: return &YK_PROP_REM_INCR_BACKUP_REFTIME;
    default: return nullptr;
    }
}

// Each of the five change kinds has its own last-change row. writeCommand stamps the pre-command
// and post-command ones.
const std::string* changeTimeName(int type)
{
    switch (type) {
    case YK_CHANGE_TYPE_PRE_COMMAND: return &kLastPreCmdChange;
    case YK_CHANGE_TYPE_POST_COMMAND: return &kLastPostCmdChange;
    case YK_CHANGE_TYPE_CONTENT: return &kLastContentChange;
    case YK_CHANGE_TYPE_DATA_ARCHIVE_GROUP: return &kLastDataArchChange;
    case YK_CHANGE_TYPE_INDEX_ARCHIVE_GROUP: return &kLastIdxArchChange;
    default: return nullptr;
    }
}

// The stored name of the last job id of a backup level; null for a level
// that keeps none.
const std::string* jobIdName(int level, bool snapshot)
{
    switch (level) {
    // snapshot picks the snap row only for full and incremental levels; a synthetic full uses one
    // row either way.
    case YK_BACKUP_TYPE_FULL: return snapshot ? &YK_PROP_SNAP_FULL_BACKUP_JOBID : &YK_PROP_FULL_BACKUP_JOBID;
    case YK_BACKUP_TYPE_INCR: return snapshot ? &YK_PROP_SNAP_INCR_BACKUP_JOBID : &YK_PROP_INCR_BACKUP_JOBID;
    case YK_BACKUP_TYPE_SYNTH_FULL: return &YK_PROP_SYNTHFULL_BACKUP_JOBID;
    default: return nullptr;
    }
}

// The stored name of a Pelto client's reference time: level 1 the last full
// backup, level 2 the last incremental one; empty for another level.
std::string peltoRefTimeName(int level, int clientId)
{
    // Example: level 1 with client 7 gives "Pelto:last full Client 7". The 64-byte buffer holds
    // the prefix plus any int id. Callers test for the empty name and answer YK_INVALID_DATA.
    char text[64];
    if (level == 1)
        std::snprintf(text, sizeof text, "Pelto:last full Client %d", clientId);
    else if (level == 2)
        std::snprintf(text, sizeof text, "Pelto:last incr Client %d", clientId);
    else
        return std::string();
    return text;
}

std::string peltoIncrJobIdName(int clientId)
{
    char text[64];
    // Example: client 7 gives "Pelto:last incr jobId client 7".
    std::snprintf(text, sizeof text, "Pelto:last incr jobId client %d", clientId);
    return text;
}

// The tape or snap backup reference time, proper or temporary copy.
const std::string& bkpRefTimeName(bool tape, bool temporary)
{
    // Two flags pick one of four rows. copyBkpRefTime flips temporary to move between the proper
    // and temporary copy of the same kind.
    if (tape)
        return temporary ? YK_PROP_TEMP_TAPEBKP_REFERENCE_TIME : YK_PROP_TAPEBKP_REFERENCE_TIME;
    return temporary ? YK_PROP_TEMP_SNAPBKP_REFERENCE_TIME : YK_PROP_SNAPBKP_REFERENCE_TIME;
}

std::string keyedName(const std::string& name, unsigned long key)
{
    std::string text;
    // The name is the base name, an underscore, then the key's text from
    // BasicConversion::toString, so each key gets a row of its own.
    BasicConversion::toString(key, text);
    return name + "_" + text;
}

}  // namespace

// ---------------------------------------------------------------- time zone

void Subclient::extractTimeZone(const std::string& text, TimeZoneData& tz) const
{
    // Parsing is handed to yktz::extractTimeZone, with this method's name given as a label.
    yktz::extractTimeZone(text, tz, "Subclient::extractTimeZone");
}

void Subclient::encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    yktz::encodeTimeZone(tz, text);
}

int Subclient::getTimeZone(TimeZoneData& tz, void* ctx)
{
    // This is the parsed form, the same as calling getTimeZone with wholeText false.
    return getTimeZone(tz, false, ctx);
}

// wholeText: the stored text, unparsed, into the name (cut to its capacity).
// Absent: the defaults, answered with YK_PROP_NOT_FOUND.
int Subclient::getTimeZone(TimeZoneData& tz, bool wholeText, void* ctx)
{
    std::string text;
    // With Keep absence, a missing row leaves text empty and answers YK_PROP_NOT_FOUND, which puts
    // the defaults into tz. Any other failure leaves tz as the caller passed it.
    const int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(*this, YK_PROP_SUBCLIENT_TIMEZONE,
                                                                             APPMGR_PROP_STRING, text, 0, 0, ctx);
    if (status == YK_PROP_NOT_FOUND)
        yktz::setDefaultTimeZone(tz);
    else if (status == 0 && wholeText)
        tz.setName(text);
    else if (status == 0)
        extractTimeZone(text, tz);
    return status;
}

int Subclient::setTimeZone(const TimeZoneData& tz, void* ctx)
{
    std::string text;
    // The zone is encoded before the write, so the stored text is the form extractTimeZone parses
    // back.
    encodeTimeZone(tz, text);
    return RowAccess::set<YkPit::Keep>(*this, YK_PROP_SUBCLIENT_TIMEZONE, APPMGR_PROP_STRING, text, ctx);
}


// ---------------------------------------------------------------- reference times

// Reference times are written as 64-bit seconds ("%ld") and read back as
// such; times past the 32-bit range survive the round trip.
int Subclient::getBackupTime(int type, BackupRefTime& time, void* ctx)
{
    // An unknown type answers YK_INVALID_DATA with time untouched. A failed read still sets time's
    // type, with 0 seconds, and returns the read's status.
    clearErrors();
    const std::string* name = backupTimeName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    long seconds = 0;
    int status = getProp(*name, APPMGR_PROP_INT, seconds, 0L, ctx);
    if (status != 0)
        seconds = 0;
    time.setBackupType(type);
    time.setTime(seconds);
    return status;
}

int Subclient::getTurboReferenceTime(long& seconds, int type, void* ctx)
{
    clearErrors();
    // Only full and incremental turbo times exist; any other type answers YK_INVALID_DATA without
    // a read.
    const std::string* name = turboTimeName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    return getProp(*name, APPMGR_PROP_INT, seconds, 0L, ctx);
}

int Subclient::addBackupTime(BackupRefTime& time, void* ctx)
{
    clearErrors();
    const int type = time.getBackupType();
    const std::string* name = backupTimeName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    // The time is written as its Unix seconds.
    int status = setPropPitOff(*name, APPMGR_PROP_UINT, time.toUnixTime(), ctx);
    // A failed write is the answer; the turbo copy follows a stored time only.
    if (status != 0 || turboTimeName(type) == nullptr)
        return status;
    // copyRefTime reads the time back from the row just written before writing the turbo copy.
    return copyRefTime(type, ctx);
}

int Subclient::copyRefTime(int type, void* ctx)
{
    clearErrors();
    BackupRefTime time(0);
    int status = getBackupTime(type, time, ctx);
    // A time of 0 copies nothing and returns the read's status. getBackupTime turns an absent or
    // unreadable row into 0, so such a row leaves the turbo row alone.
    if (time.toUnixTime() == 0)
        return status;
    const std::string* turbo = turboTimeName(type);
    if (turbo == nullptr)
        return YK_INVALID_DATA;
    return setPropPitOff(*turbo, APPMGR_PROP_UINT, time.toUnixTime(), ctx);
}

int Subclient::removeBackupTime(int type, void* ctx)
{
    clearErrors();
    const std::string* name = backupTimeName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    // Only the reference time itself is removed; any turbo copy written by copyRefTime stays.
    return removeProp(*name, APPMGR_PROP_UINT, ctx, true);
}

int Subclient::removeBackupTimeAfterCurrentJob(int type, YKClearReason reason, void* ctx)
{
    clearErrors();
    const std::string* name = removeAfterJobName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    // The reason is stored as its int value, and isRemoveBackupTimeAfterCurrentJob reads it back
    // into the same enum.
    return setPropPitOff(*name, APPMGR_PROP_UINT, static_cast<int>(reason), ctx);
}

int Subclient::isRemoveBackupTimeAfterCurrentJob(int type, YKClearReason& reason, void* ctx)
{
    clearErrors();
    const std::string* name = removeAfterJobName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    return getPropNoDefault<unsigned int>(*name, APPMGR_PROP_INT, reason, ctx);
}

int Subclient::clearRemoveBackupTimeAfterCurrentJob(int type, void* ctx)
{
    clearErrors();
    const std::string* name = removeAfterJobName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
    // This drops the mark that removeBackupTimeAfterCurrentJob sets.
    return removeProp(*name, APPMGR_PROP_UINT, ctx, true);
}

int Subclient::getChangeTimeStamp(ChangeRefTime& time, void* ctx)
{
    clearErrors();
    const std::string* name = changeTimeName(time.getChangeType());
    if (name == nullptr)
        return YK_INVALID_DATA;
    // The time is read as unsigned 64-bit and narrowed to long for setTime; a failed read gives 0.
    unsigned long long seconds = 0;
    int status = getProp(*name, APPMGR_PROP_ULONG, seconds, 0ULL, ctx);
    if (status != 0)
        seconds = 0;
    time.setTime(static_cast<long>(seconds));
    return status;
}

int Subclient::setChangeTimeStamp(ChangeRefTime& time, void* ctx)
{
    clearErrors();
    const std::string* name = changeTimeName(time.getChangeType());
    if (name == nullptr)
        return YK_INVALID_DATA;
    // The time is written under the same row getChangeTimeStamp reads, picked by the time's change
    // type.
    return setPropPitOff(*name, APPMGR_PROP_ULONG, time.toUnixTime(), ctx);
}

// ---------------------------------------------------------------- cycle numbers

int Subclient::incrementCycle(int (Subclient::*get)(unsigned long&, void*),
                              int (Subclient::*set)(const unsigned long&, void*), void* ctx)
{
    unsigned long value = 0;
    // The getter and setter come in as member pointers, so one body serves both the full and
    // non-full counts. A failed read returns without a write; otherwise the value read plus one is
    // stored, so 4 becomes 5.
    int status = (this->*get)(value, ctx);
    if (status != 0)
        return status;
    return (this->*set)(value + 1, ctx);
}

int Subclient::incrementKeyedCycle(unsigned long key, int (Subclient::*get)(unsigned long, unsigned long&, void*),
                                   int (Subclient::*set)(unsigned long, const unsigned long&, void*), void* ctx)
{
    unsigned long value = 0;
    // In the keyed form the key picks the row. Key 2 reads and writes the base name with "_2", and
    // each key counts on its own.
    int status = (this->*get)(key, value, ctx);
    if (status != 0)
        return status;
    return (this->*set)(key, value + 1, ctx);
}

int Subclient::incrementFullBackupCycleNum(void* ctx)
{
    return incrementCycle(&Subclient::getFullBackupCycleNum, &Subclient::setFullBackupCycleNum, ctx);
}

int Subclient::incrementNonFullBackupCycleNum(void* ctx)
{
    return incrementCycle(&Subclient::getNonFullBackupCycleNum, &Subclient::setNonFullBackupCycleNum, ctx);
}

int Subclient::getFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx)
{
    // 0 is passed as the read's default.
    return getProp(keyedName(YK_PROP_FULL_BACKUP_CYCLE_NUM, key), APPMGR_PROP_ULONG, value, 0UL, ctx);
}

int Subclient::setFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx)
{
    return setPropPitOff(keyedName(YK_PROP_FULL_BACKUP_CYCLE_NUM, key), APPMGR_PROP_ULONG, value, ctx);
}

int Subclient::incrementFullBackupCycleNum(unsigned long key, void* ctx)
{
    return incrementKeyedCycle(key, &Subclient::getFullBackupCycleNum, &Subclient::setFullBackupCycleNum, ctx);
}

int Subclient::getNonFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx)
{
    return getProp(keyedName(YK_PROP_NON_FULL_BACKUP_CYCLE_NUM, key), APPMGR_PROP_ULONG, value, 0UL, ctx);
}

int Subclient::setNonFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx)
{
    return setPropPitOff(keyedName(YK_PROP_NON_FULL_BACKUP_CYCLE_NUM, key), APPMGR_PROP_ULONG, value, ctx);
}

int Subclient::incrementNonFullBackupCycleNum(unsigned long key, void* ctx)
{
    return incrementKeyedCycle(key, &Subclient::getNonFullBackupCycleNum, &Subclient::setNonFullBackupCycleNum,
                               ctx);
}

int Subclient::incrementArchivalCycleNum(void* ctx)
{
    unsigned long value = 0;
    int status = getArchivalCycleNum(value, ctx);
    // Unlike incrementCycle, an absent count does not stop the increment. value starts at 0, so if
    // the read leaves it there the first increment writes 1. Any other failure is returned.
    if (status != 0 && status != YK_PROP_NOT_FOUND)
        return status;
    return setArchivalCycleNum(value + 1, ctx);
}


// ---------------------------------------------------------------- last job ids

int Subclient::getBackupJobId(int level, bool snapshot, unsigned long& jobId, void* ctx)
{
    clearErrors();
    const std::string* name = jobIdName(level, snapshot);
    if (name == nullptr)
        return YK_INVALID_DATA;
    // Job ids keep their 64 bits: the stored decimal text is read whole.
    jobId = 0;
    // jobId is zeroed before the read, and the read goes through unsigned long long so the whole
    // stored width is taken.
    return getPropAs<unsigned long long>(*name, APPMGR_PROP_INT, jobId, 0UL, ctx);
}

int Subclient::updateBackupJobId(int level, bool snapshot, unsigned long jobId, void* ctx)
{
    clearErrors();
    const std::string* name = jobIdName(level, snapshot);
    if (name == nullptr)
        return YK_INVALID_DATA;
    return setPropPitOff(*name, APPMGR_PROP_UINT, jobId, ctx);
}

int Subclient::removeBackupJobId(int level, bool snapshot, void* ctx)
{
    clearErrors();
    const std::string* name = jobIdName(level, snapshot);
    if (name == nullptr)
        return YK_INVALID_DATA;
    return removeProp(*name, APPMGR_PROP_UINT, ctx, true);
}


// ---------------------------------------------------------------- Pelto

int Subclient::getPeltoWebServerDetails(int& clientId, std::string& hostName, std::string& url, void* ctx)
{
    // Three steps run in order, each failure returned at once: the web server's client id, then
    // its URL, then its host name.
    int status = getProp(YK_PROP_PELTO_WEB_SERVER_ID, APPMGR_PROP_INT, clientId, 0, ctx);
    if (status != 0)
        return status;
    status = getPeltoWebServerUrl(url, ctx);
    if (status != 0)
        return status;
    // The host name comes from the client record of the web server's id
    // (0 when none is stored): the client's own status is the answer.
    return guarded("Subclient::getPeltoWebServerDetails", [&] {
        // A client record is built from the stored id, and its getNetworkHostname status, run
        // inside guarded, is the answer.
        YKClient client(static_cast<unsigned long>(clientId));
        return client.getNetworkHostname(hostName, ctx);
    });
}

int Subclient::setPeltoClientRefTime(int level, int clientId, unsigned long refTime, void* ctx)
{
    clearErrors();
    // An empty name means a level other than 1 or 2, answered with YK_INVALID_DATA before any
    // write.
    const std::string name = peltoRefTimeName(level, clientId);
    if (name.empty())
        return YK_INVALID_DATA;
    return setPropPitOff(name, APPMGR_PROP_ULONG, refTime, ctx);
}

int Subclient::getPeltoClientRefTime(int level, int clientId, unsigned long& refTime, void* ctx)
{
    clearErrors();
    const std::string name = peltoRefTimeName(level, clientId);
    if (name.empty())
        return YK_INVALID_DATA;
    // An unknown level leaves refTime as passed; a known level zeroes it before the read.
    refTime = 0;
    return getProp(name, APPMGR_PROP_ULONG, refTime, 0UL, ctx);
}

int Subclient::clearPeltoClientRefTime(int level, int clientId, void* ctx)
{
    clearErrors();
    const std::string name = peltoRefTimeName(level, clientId);
    if (name.empty())
        return YK_INVALID_DATA;
    return removeProp(name, APPMGR_PROP_ULONG, ctx, true);
}

int Subclient::getLastIncrPeltoJobId(int clientId, long long& jobId, void* ctx)
{
    // Job ids keep their 64 bits: the stored text is read as unsigned 64-bit
    // and kept bit for bit.
    jobId = 0;
    // The default YK_DEFAULT_INT_PROP_VALUE is cast to long long to match jobId.
    return getPropAs<unsigned long long>(peltoIncrJobIdName(clientId), APPMGR_PROP_INT64, jobId,
                                         static_cast<long long>(YK_DEFAULT_INT_PROP_VALUE), ctx);
}

int Subclient::updateLastIncrPeltoJobId(int clientId, long long jobId, void* ctx)
{
    // The id is written as APPMGR_PROP_INT64 under this client's own row, the one
    // getLastIncrPeltoJobId reads.
    return setPropPitOff(peltoIncrJobIdName(clientId), APPMGR_PROP_INT64, jobId, ctx);
}

// ---------------------------------------------------------------- backup reference times

int Subclient::setTapeBkpReferenceTime(const std::string& refTime, bool temporary, void* ctx)
{
    return setPropPitOff(bkpRefTimeName(true, temporary), APPMGR_PROP_STRING, refTime, ctx);
}

int Subclient::getTapeBkpReferenceTime(std::string& refTime, bool temporary, void* ctx)
{
    // The read gets YK_PROP_NOT_FOUND as its last argument, as copyBkpRefTime's read does, and
    // that method stops on any non-zero status.
    return getProp(bkpRefTimeName(true, temporary), APPMGR_PROP_STRING, refTime, std::string(), ctx,
                   YK_PROP_NOT_FOUND);
}

int Subclient::setSnapBkpReferenceTime(const std::string& refTime, bool temporary, void* ctx)
{
    return setPropPitOff(bkpRefTimeName(false, temporary), APPMGR_PROP_STRING, refTime, ctx);
}

int Subclient::getSnapBkpReferenceTime(std::string& refTime, bool temporary, void* ctx)
{
    return getProp(bkpRefTimeName(false, temporary), APPMGR_PROP_STRING, refTime, std::string(), ctx,
                   YK_PROP_NOT_FOUND);
}

int Subclient::copyBkpRefTime(std::string& refTime, bool tape, bool fromTemporary, void* ctx)
{
    // The source stays; an absent source (YK_PROP_NOT_FOUND) writes nothing.
    int status = getProp(bkpRefTimeName(tape, fromTemporary), APPMGR_PROP_STRING, refTime, std::string(), ctx,
                         YK_PROP_NOT_FOUND);
    if (status != 0)
        return status;
    // Example: with tape and fromTemporary both true, the temporary tape row is read and the
    // proper tape row written. refTime keeps the copied text for the caller.
    return setPropPitOff(bkpRefTimeName(tape, !fromTemporary), APPMGR_PROP_STRING, refTime, ctx);
}

int Subclient::removeBkpRefTime(bool tape, bool temporary, void* ctx)
{
    // Only the one row of the four that the two flags pick is removed.
    return removeProp(bkpRefTimeName(tape, temporary), APPMGR_PROP_STRING, ctx, true);
}
