/*
 * Stores and reads site replication records through three service routes: set, get and remove. The
 * field-by-field calls pass their arguments to BuildReplicationInfo, which builds one record and
 * skips empty strings and negative numbers, so those values mean "leave unset". The same builder
 * makes the query for reads, and readBack copies the first answer record into the caller's
 * outputs. Shortcut setters and getters fill the arguments they do not expose with unset or
 * default values and go through writeOne and readOne. Results and errors are kept in the status
 * and errorString members after clearErrors.
 */
#include "AppMgr/VSASiteReplication.h"

#include <exception>
#include <iterator>
#include <vector>

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/appMgrStructDefines.h"
#include "services/RecordRoad.h"

using namespace ykservice;

namespace {

// Tag of the replication record; it owns all of the record's top-level fields.
constexpr std::uint32_t kRecordTag = 509548758u;
// Tag space of the reference block nested in field 9.
constexpr std::uint32_t kReferenceTag = 315763688u;
// Tag space of each tracking-id entry in the field 12 list.
constexpr std::uint32_t kTrackingTag = 519407003u;

// Record fields: index, value position, field tag.
struct Field {
    // Index checked by isSet and passed to every setter.
    int index;
    // Value position. getint64 takes only this, not the index.
    int position;
    std::uint32_t tag;
};
// Positions advance by 4 after a text field and by 1 after a number, block or list. For example,
// kName2 is at 6 and kText4 at 10, while kLastRestore is at 22 and kLastBackup at 23.
constexpr Field kName1{2, 2, 11357301u}, kName2{3, 6, 12250436u}, kText4{4, 10, 12439878u}, kName3{5, 14, 15439799u},
    kText6{6, 18, 15629241u}, kLastRestore{7, 22, 613893u}, kLastBackup{8, 23, 13252325u}, kReference{9, 24, 10504165u},
    kSubclient{10, 25, ykTag::kEntity}, kNumber11{11, 26, 14706116u}, kTracking{12, 27, 16609409u},
    kText13{13, 28, 8816286u}, kText14{14, 32, 9791546u}, kText15{15, 36, 9791547u}, kText16{16, 40, 9791548u},
    kStatus{17, 44, ykTag::kStatus}, kFlags{18, 45, 13627015u};
// Reference-block fields. The number is written at index 3, and index 0 is read instead when the
// answer also sets it.
constexpr Field kRefNumberSent{3, 6, 8319360u}, kRefNumberOther{0, 0, 4784064u};
// Subclient-block fields, read in the subclient entity tag space rather than kRecordTag.
constexpr Field kSubclientId{0, 0, ykTag::kSubclientId}, kBackupSetId{4, 10, ykTag::kBackupSetId};
// Tracking-entry fields: the first id is at index 1 and the second at index 2.
constexpr Field kFirstId{1, 1, 11966858u}, kSecondId{2, 5, 11359794u};

void setText(QMMessageBase& m, std::uint32_t owner, const Field& f, const std::string& value)
{
    // An empty string is never written, so "" means leave the field out and a real empty value
    // cannot be sent.
    if (!value.empty()) m.setstring(f.index, f.position, value, owner, f.tag);
}
void setNumber(QMMessageBase& m, std::uint32_t owner, const Field& f, std::int64_t value)
{
    // Negative numbers are never written, so -1 means leave the field out, while 0 is written.
    if (value >= 0) m.setint64(f.index, f.position, value, owner, f.tag);
}
void readText(const QMMessageBase& m, std::uint32_t owner, const Field& f, std::string& out)
{
    // An unset field leaves out unchanged, so the caller's existing values survive a partial
    // answer.
    if (m.isSet(f.index, owner, f.tag)) out = m.getstring(f.index, f.position, owner, f.tag);
}
template <class T>
void readNumber(const QMMessageBase& m, std::uint32_t owner, const Field& f, T& out)
{
    // Reads by position only. static_cast narrows the 64-bit value, so an int output keeps only
    // what fits.
    if (m.isSet(f.index, owner, f.tag)) out = static_cast<T>(m.getint64(f.position, owner, f.tag));
}
QMMessageBase& sub(QMMessageBase& m, const Field& f, int family, int type)
{
    // Used by readBack for the reference and subclient blocks, only after isSet has confirmed that
    // the field is present.
    return m.getObjectAccessor(true, false, f.index, f.position, kRecordTag, f.tag, family, type);
}

// Reads the first record of an answer into the caller's outputs.
void readBack(QMMessageBase& record, std::string& name2, std::string& text4, std::string& name3,
              std::string& text6, VSASiteReplication::TextList& firstIds, VSASiteReplication::TextList& secondIds,
              int& referenceNumber, int& backupSetId, int& subclientId, App::VSAReplicationStatus& status,
              int& flags, std::string& text13, std::string& text14, std::string& text15, std::string& text16,
              std::int64_t& lastRestoreTime, std::int64_t& lastBackupTime, std::int64_t& number11)
{
    const std::uint32_t t = kRecordTag;
    readText(record, t, kName2, name2);
    readText(record, t, kText4, text4);
    readText(record, t, kName3, name3);
    readText(record, t, kText6, text6);
    readText(record, t, kText13, text13);
    readText(record, t, kText14, text14);
    readText(record, t, kText15, text15);
    readText(record, t, kText16, text16);
    readNumber(record, t, kFlags, flags);
    // The stored 64-bit value is narrowed to int before the enum cast.
    if (record.isSet(kStatus.index, t, kStatus.tag))
        status = static_cast<App::VSAReplicationStatus>(static_cast<int>(record.getint64(kStatus.position, t, kStatus.tag)));
    readNumber(record, t, kLastBackup, lastBackupTime);
    readNumber(record, t, kLastRestore, lastRestoreTime);
    readNumber(record, t, kNumber11, number11);
    if (record.isSet(kReference.index, t, kReference.tag)) {
        const QMMessageBase& ref = sub(record, kReference, 18, 44);
        // The number is taken only when field 3 is set; the answer's own
        // field 0 wins when it is set too.
        if (ref.isSet(kRefNumberSent.index, kReferenceTag, kRefNumberSent.tag)) {
            const Field& from = ref.isSet(kRefNumberOther.index, kReferenceTag, kRefNumberOther.tag) ? kRefNumberOther
                                                                                                     : kRefNumberSent;
            referenceNumber = static_cast<int>(ref.getint64(from.position, kReferenceTag, from.tag));
        }
    }
    // Both ids come from the subclient block: the subclient id at index 0 and the backup set id at
    // index 4.
    if (record.isSet(kSubclient.index, t, kSubclient.tag)) {
        const QMMessageBase& sc = sub(record, kSubclient, 18, 10);
        readNumber(sc, ykTag::kSubclientEntityType, kBackupSetId, backupSetId);
        readNumber(sc, ykTag::kSubclientEntityType, kSubclientId, subclientId);
    }
    // Ids are appended to the caller's lists rather than replacing their contents. An entry that
    // lacks one id adds to only one list, so the two lists can end up with different lengths and
    // out of step.
    if (record.isSet(kTracking.index, t, kTracking.tag)) {
        for (const QMMessageBase& entry :
             record.getlistobject(kTracking.index, kTracking.position, t, kTracking.tag, false)) {
            if (entry.isSet(kFirstId.index, kTrackingTag, kFirstId.tag))
                firstIds.push_back(entry.getstring(kFirstId.index, kFirstId.position, kTrackingTag, kFirstId.tag));
            if (entry.isSet(kSecondId.index, kTrackingTag, kSecondId.tag))
                secondIds.push_back(entry.getstring(kSecondId.index, kSecondId.position, kTrackingTag, kSecondId.tag));
        }
    }
}

}  // namespace

std::unique_ptr<App::VSAReplicationInfo> VSASiteReplication::BuildReplicationInfo(
    std::string name1, std::string name2, std::string text4, std::string name3, std::string text6,
    TextList& firstIds, TextList& secondIds, int referenceNumber, std::string text13, std::string text14,
    std::string text15, std::string text16, std::int64_t lastRestoreTime, std::int64_t lastBackupTime,
    std::int64_t number11, Status status, int flags)
{
    // Any exception gives nullptr instead of propagating; callers turn that into
    // YK_NEW_UNKNOWN_EXCEPTION.
    try {
        auto record = std::make_unique<App::VSAReplicationInfo>();
        QMMessageBase& r = *record;
        const std::uint32_t t = kRecordTag;
        // kName1 is only ever written; readBack never reads it back.
        setText(r, t, kName1, name1);
        setText(r, t, kName2, name2);
        setText(r, t, kText4, text4);
        setText(r, t, kName3, name3);
        setText(r, t, kText6, text6);
        // Times of -1 are left out. A uint64 maximum passed by the callers has already been cast
        // to -1 and is left out as well.
        setNumber(r, t, kLastRestore, lastRestoreTime);
        setNumber(r, t, kLastBackup, lastBackupTime);
        setText(r, t, kText13, text13);
        setText(r, t, kText14, text14);
        setText(r, t, kText15, text15);
        setText(r, t, kText16, text16);
        setNumber(r, t, kNumber11, number11);
        // The status is written whenever its numeric value is not negative.
        setNumber(r, t, kStatus, static_cast<std::int64_t>(status));
        // flags -1 is left out, but flags 0 is written as 0.
        setNumber(r, t, kFlags, flags);
        // Only a positive reference number builds the block, so 0 and -1 both leave field 9 unset.
        if (referenceNumber > 0) {
            QMMessageBase holder(18, 44, kReferenceTag, "YkEntities_IdaEntity");
            holder.setint64(kRefNumberSent.index, kRefNumberSent.position, referenceNumber, kReferenceTag,
                            kRefNumberSent.tag);
            r.setObjectAccessor(holder, kReference.index, kReference.position, t, kReference.tag);
        }
        // As many entries as the second list holds; past the end of the
        // first list an entry has no first id.
        auto first = firstIds.begin();
        for (const std::string& second : secondIds) {
            App::VSAReplicationTrakingIdInfo entry;
            entry.setstring(kSecondId.index, kSecondId.position, second, kTrackingTag, kSecondId.tag);
            if (first != firstIds.end())
                entry.setstring(kFirstId.index, kFirstId.position, *first++, kTrackingTag, kFirstId.tag);
            // With an empty secondIds the loop never runs and no tracking list is touched,
            // whatever firstIds holds.
            r.getlistobject(kTracking.index, kTracking.position, t, kTracking.tag, true).push_back(entry);
        }
        return record;
    } catch (...) {
        EvDebug().Error("VSASiteReplication::BuildReplicationInfo", "%s", "Unhandled exception occurred!");
        return nullptr;
    }
}

int VSASiteReplication::setReplication(const std::string& name1, std::string& name2, std::string& text4,
                                       std::string& name3, std::string& text6, TextList& firstIds,
                                       TextList& secondIds, int referenceNumber, void* ctx, Status status, int flags,
                                       std::string text13, std::string text14, std::string text15,
                                       std::string text16, std::uint64_t lastRestoreTime,
                                       std::uint64_t lastBackupTime, std::int64_t number11)
{
    // The unsigned times are cast back to signed, so a uint64 maximum becomes -1 and is left
    // unset.
    auto record = BuildReplicationInfo(name1, name2, text4, name3, text6, firstIds, secondIds, referenceNumber,
                                       text13, text14, text15, text16, static_cast<std::int64_t>(lastRestoreTime),
                                       static_cast<std::int64_t>(lastBackupTime), number11, status, flags);
    // A failed build sets the member status and returns it without calling the service.
    if (!record) return this->status = YK_NEW_UNKNOWN_EXCEPTION;
    // setSiteReplication ignores the string pointer and ctx; its errors go to the member
    // errorString.
    return setSiteReplication(record.get(), &errorString, ctx);
}

int VSASiteReplication::createReplication(const std::string& name1, std::string& name2, std::string& text4,
                                          std::string& name3, std::string& text6, TextList& firstIds,
                                          TextList& secondIds, int referenceNumber, void* ctx, Status status,
                                          int flags, std::string text13, std::string text14, std::string text15,
                                          std::string text16, std::uint64_t lastRestoreTime,
                                          std::uint64_t lastBackupTime, std::int64_t number11)
{
    // Identical to setReplication; both names lead to the same write path.
    return setReplication(name1, name2, text4, name3, text6, firstIds, secondIds, referenceNumber, ctx, status,
                          flags, text13, text14, text15, text16, lastRestoreTime, lastBackupTime, number11);
}

int VSASiteReplication::createReplication(const std::string& name1, int referenceNumber, void* ctx, Status status,
                                          int flags)
{
    // Every optional field gets its unset value: empty strings, no tracking ids, and -1 for both
    // times and number11.
    std::string empty2, empty4, empty3, empty6;
    TextList first, second;
    return createReplication(name1, empty2, empty4, empty3, empty6, first, second, referenceNumber, ctx, status,
                             flags, "", "", "", "", static_cast<std::uint64_t>(-1), static_cast<std::uint64_t>(-1),
                             -1);
}

int VSASiteReplication::getReplication(const std::string& name1, std::string& name2, std::string& text4,
                                       std::string& name3, std::string& text6, TextList& firstIds,
                                       TextList& secondIds, int& referenceNumber, int& backupSetId,
                                       int& subclientId, Status& status, int& flags, std::string& text13,
                                       std::string& text14, std::string& text15, std::string& text16,
                                       std::int64_t& lastRestoreTime, std::int64_t& lastBackupTime,
                                       std::int64_t& number11, void* ctx)
{
    // Every input that passes the set rules becomes part of the query, so values already in the
    // output arguments shape what is asked for. backupSetId and subclientId are outputs only.
    auto query = BuildReplicationInfo(name1, name2, text4, name3, text6, firstIds, secondIds, referenceNumber,
                                      text13, text14, text15, text16, lastRestoreTime, lastBackupTime, number11,
                                      status, flags);
    if (!query) return this->status = YK_NEW_UNKNOWN_EXCEPTION;
    std::list<App::VSAReplicationInfo> records;
    const int result = getSiteReplication(query.get(), &records, &errorString, ctx);
    this->status = result;
    // On failure or when nothing matches, the outputs keep their incoming values.
    if (result != 0 || records.empty()) return this->status;
    // Only the first answer record is read back; any others are dropped.
    readBack(records.front(), name2, text4, name3, text6, firstIds, secondIds, referenceNumber, backupSetId,
             subclientId, status, flags, text13, text14, text15, text16, lastRestoreTime, lastBackupTime, number11);
    return this->status;
}

int VSASiteReplication::deleteReplication(std::string name1, std::string name2, std::string name3, void* ctx)
{
    TextList first, second;
    // Apart from the status, every argument other than the three names is empty or -1 and is left
    // out.
    auto record = BuildReplicationInfo(name1, name2, "", name3, "", first, second, -1, "", "", "", "", -1, -1, -1,
                                       App::VSA_REPLICATION_STATUS_NONE, -1);
    if (!record) return status = YK_NEW_UNKNOWN_EXCEPTION;
    return removeSiteReplication(record.get(), &errorString, ctx);
}

int VSASiteReplication::setSiteReplication(const App::VSAReplicationInfo* record, std::string*, void*)
{
    clearErrors();
    // writeRecord rejects a null record with YK_BAD_ARGS before building a request.
    return writeRecord<App::SetVSAReplicationReq, App::VSAReplicationResp>(Road::VsaSetReplication, record, status,
                                                                          errorString);
}

int VSASiteReplication::setSiteReplication(const std::list<App::VSAReplicationInfo>* records, std::string*, void*)
{
    clearErrors();
    // Every record in the list is copied into the request's field 1 and sent in one request.
    return writeRecords<App::SetVSAReplicationReq, App::VSAReplicationResp>(Road::VsaSetReplication, records, status,
                                                                           errorString);
}

int VSASiteReplication::getSiteReplication(const App::VSAReplicationInfo* query,
                                           std::list<App::VSAReplicationInfo>* records, std::string*, void*)
{
    clearErrors();
    // The answer's records are read from its field 1. Copies are appended to records after
    // anything it already holds.
    return readRecords<App::GetVSAReplicationReq, App::GetVSAReplicationResp>(Road::VsaGetReplication, query, 1,
                                                                             records, status, errorString);
}

int VSASiteReplication::removeSiteReplication(const App::VSAReplicationInfo* record, std::string*, void*)
{
    clearErrors();
    if (!record) return status = YK_BAD_ARGS;
    App::DeleteVSAReplicationReq request;
    App::GenericResp answer;
    // Unlike a write, the record goes into field 1 as a single object rather than a list entry,
    // and the answer type is GenericResp.
    request.setObjectAccessor(*record, 1, 1, request.getTagID(), kRecordFieldTag);
    return runServiceRoad(Road::VsaRemoveReplication, request, answer, nullptr, status, errorString);
}

// ---- shortcuts ----------------------------------------------------------------

int VSASiteReplication::writeOne(std::string& name1, std::string& name2, std::string& name3, TextList& firstIds,
                                 TextList& secondIds, Status status, int flags, std::int64_t lastRestoreTime,
                                 std::int64_t lastBackupTime, void* ctx)
{
    std::string text4, text6;
    // referenceNumber 0 and number11 -1 keep those fields out, and the empty texts are left out as
    // well.
    return setReplication(name1, name2, text4, name3, text6, firstIds, secondIds, 0, ctx, status, flags, "", "", "",
                          "", static_cast<std::uint64_t>(lastRestoreTime), static_cast<std::uint64_t>(lastBackupTime),
                          -1);
}

int VSASiteReplication::readOne(std::string& name1, std::string& name2, std::string& name3, TextList& firstIds,
                                TextList& secondIds, Status& status, int& flags, std::int64_t& lastRestoreTime,
                                std::int64_t& lastBackupTime, void* ctx)
{
    // Outputs that the shortcuts do not expose are collected in locals and then dropped.
    std::string text4, text6, text13, text14, text15, text16;
    int reference = 0, backupSetId = 0, subclientId = 0;
    // number11 starts at 0 and, since 0 is not negative, joins the query; reference 0 stays out
    // because only positive values build the block.
    std::int64_t number11 = 0;
    return getReplication(name1, name2, text4, name3, text6, firstIds, secondIds, reference, backupSetId,
                          subclientId, status, flags, text13, text14, text15, text16, lastRestoreTime,
                          lastBackupTime, number11, ctx);
}

int VSASiteReplication::setLastBackupTime(std::string name1, std::string name2, std::string name3,
                                          std::int64_t time, void* ctx)
{
    TextList a, b;
    // Flags 0 is not negative, so this write also sets flags to 0; the restore time of -1 is left
    // out.
    return writeOne(name1, name2, name3, a, b, App::VSA_REPLICATION_STATUS_NONE, 0, -1, time, ctx);
}

int VSASiteReplication::setLastRestoreTime(std::string name1, std::string name2, std::string name3,
                                           std::int64_t time, void* ctx)
{
    TextList a, b;
    // As with the backup time, flags 0 is written along with the time, and the backup time of -1
    // is left out.
    return writeOne(name1, name2, name3, a, b, App::VSA_REPLICATION_STATUS_NONE, 0, time, -1, ctx);
}

int VSASiteReplication::setStatus(std::string name1, std::string name2, std::string name3, Status status,
                                  void* ctx)
{
    TextList a, b;
    // Flags and both times are -1, so only the names and the status are written.
    return writeOne(name1, name2, name3, a, b, status, -1, -1, -1, ctx);
}

int VSASiteReplication::setFlags(std::string name1, std::string name2, std::string name3, int flags, void* ctx)
{
    TextList a, b;
    // Both times are -1 and left out; flags is written whenever it is not negative, including 0.
    return writeOne(name1, name2, name3, a, b, App::VSA_REPLICATION_STATUS_NONE, flags, -1, -1, ctx);
}

int VSASiteReplication::setTrackingIds(std::string name1, std::string name2, std::string name3,
                                       TextList& firstIds, TextList& secondIds, void* ctx)
{
    // Tracking ids are paired by position; when the lengths differ, BuildReplicationInfo sizes the
    // list by secondIds.
    return writeOne(name1, name2, name3, firstIds, secondIds, App::VSA_REPLICATION_STATUS_NONE, -1, -1, -1, ctx);
}

int VSASiteReplication::setTrackingId(std::string name1, std::string name2, std::string name3,
                                      std::string& firstId, std::string& secondId, void* ctx)
{
    TextList a{firstId}, b{secondId};
    // Ids are written with setstring directly, not setText, so even empty ids produce one entry
    // holding both.
    return writeOne(name1, name2, name3, a, b, App::VSA_REPLICATION_STATUS_NONE, -1, -1, -1, ctx);
}

int VSASiteReplication::getLastBackupTime(std::string name1, std::string name2, std::string name3,
                                          std::int64_t& time, void* ctx)
{
    TextList a, b;
    Status status = App::VSA_REPLICATION_STATUS_NONE;
    int flags = 0;
    std::int64_t restore = 0;
    // Flags and the restore time start at 0 and enter the query as 0, as does the caller's
    // incoming time unless it is negative. time is overwritten only when the answer carries a
    // backup time.
    return readOne(name1, name2, name3, a, b, status, flags, restore, time, ctx);
}

int VSASiteReplication::getLastRestoreTime(std::string name1, std::string name2, std::string name3,
                                           std::int64_t& time, void* ctx)
{
    TextList a, b;
    Status status = App::VSA_REPLICATION_STATUS_NONE;
    int flags = 0;
    std::int64_t backup = 0;
    // As with the backup time, the zero flags and backup values and the caller's incoming time all
    // enter the query.
    return readOne(name1, name2, name3, a, b, status, flags, time, backup, ctx);
}

int VSASiteReplication::getStatus(std::string name1, std::string name2, std::string name3, Status& status,
                                  void* ctx)
{
    TextList a, b;
    int flags = 0;
    std::int64_t restore = 0, backup = 0;
    // The caller's incoming status becomes part of the query, as do the zero flags and times.
    return readOne(name1, name2, name3, a, b, status, flags, restore, backup, ctx);
}

int VSASiteReplication::getFlags(std::string name1, std::string name2, std::string name3, int& flags, void* ctx)
{
    TextList a, b;
    Status status = App::VSA_REPLICATION_STATUS_NONE;
    std::int64_t restore = 0, backup = 0;
    // The caller's incoming flags enter the query unless they are negative.
    return readOne(name1, name2, name3, a, b, status, flags, restore, backup, ctx);
}

int VSASiteReplication::getTrackingIds(std::string name1, std::string name2, std::string name3,
                                       TextList& firstIds, TextList& secondIds, void* ctx)
{
    Status status = App::VSA_REPLICATION_STATUS_NONE;
    int flags = 0;
    std::int64_t restore = 0, backup = 0;
    // The caller's lists seed the query's tracking entries, and the answer's ids are then appended
    // after their existing contents.
    return readOne(name1, name2, name3, firstIds, secondIds, status, flags, restore, backup, ctx);
}
