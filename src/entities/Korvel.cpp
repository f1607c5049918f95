// The Korvel's own record.
#include "AppMgr/Korvel.h"

#include "EvDebug.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/BasicConversion.h"
#include "entities/EntityAccessors.h"
#include "entities/TimeZoneText.h"

// The delimiter is an external constant available to other units.
const std::string korvel_tz_delimiter = ":";
const std::string YK_DEFAULT_KORVEL_TZ_NAME = "";

namespace {

// Each constructor fills only the ids and texts it knows. The time zone is set to the default
// name, and the remaining fields keep Record's defaults.
YKKorvel::Record newRecord(unsigned long korvelId, unsigned long clientId, unsigned long parentId,
                           const std::string& name, const std::string& guid)
{
    YKKorvel::Record rec;
    rec.korvelId = korvelId;
    rec.clientId = clientId;
    rec.parentKorvelId = parentId;
    rec.name = name;
    rec.guid = guid;
    yktz::setDefaultTimeZone(rec.timeZone, YK_DEFAULT_KORVEL_TZ_NAME);
    return rec;
}

}  // namespace

// Every constructor goes through newRecord and then initMembers, so the mail texts, error state
// and reference time start out the same whichever one is used.
YKKorvel::YKKorvel(unsigned long korvelId) : rec_(newRecord(korvelId, 0, 0, "", "")) { initMembers(); }

YKKorvel::YKKorvel(const std::string& name) : rec_(newRecord(0, 0, 0, name, "")) { initMembers(); }

YKKorvel::YKKorvel(unsigned long parentKorvelId, unsigned long korvelId)
    : rec_(newRecord(korvelId, 0, parentKorvelId, "", ""))
{
    initMembers();
}

YKKorvel::YKKorvel(unsigned long clientId, unsigned long parentKorvelId, unsigned long korvelId)
    : rec_(newRecord(korvelId, clientId, parentKorvelId, "", ""))
{
    initMembers();
}

YKKorvel::YKKorvel(const std::string& guid, unsigned long korvelId) : rec_(newRecord(korvelId, 0, 0, "", guid))
{
    initMembers();
}

YKKorvel::~YKKorvel()
{
    EvEventWrapper ev("YKKorvel::~YKKorvel");
}

// The mail texts are cleared again and useTolven_ is set to -1, and the error state is cleared.
void YKKorvel::initMembers()
{
    rec_.smtpServerName.clear();
    rec_.userName.clear();
    rec_.userPassword.clear();
    errorString_.clear();
    useTolven_ = -1;
    refTime_ = 0;
    clearErrors();
}

void YKKorvel::clearErrors()
{
    status_ = 0;
    errorString_.clear();
}

std::string& YKKorvel::getErrorString() { return errorString_; }

int YKKorvel::extractTimeZone(const std::string& text, TimeZoneData& tz)
{
    clearErrors();
    yktz::extractTimeZone(text, tz, nullptr);
    return status_;
}

void YKKorvel::encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    yktz::encodeTimeZone(tz, text);
}

KorvelInterface* YKKorvel::getKorvelInterface()
{
    return ykDirectInterface<KorvelInterface>(platformType_, status_, errorString_,
                                              "YKKorvel::getKorvelInterface");
}

// Reads repeat on the fallback status and writes do not. Callers pass the operation as a lambda
// over the interface.
template <class Op>
int YKKorvel::callBackend(bool write, const char* label, Op&& op, bool sendsRecord)
{
    YkBackendCall<KorvelInterface> call(status_, errorString_);
    call.platformType(platformType_).getter([this] { return getKorvelInterface(); }).label(label);
    // The texts a Korvel is found by; a write sends the mail texts of the
    // record too. One that holds a NUL byte is refused (YK_INVALID_DATA)
    // before anything is sent.
    if (sendsRecord) call.sends({&rec_.name, &rec_.guid});
    // Only writes send the mail texts. remove passes false, so it sends no texts at all.
    if (sendsRecord && write) call.sends({&rec_.smtpServerName, &rec_.userName, &rec_.userPassword});
    if (write)
        call.write();
    else
        call.read().repeatOnFallback();
    return call.run(op);
}

int YKKorvel::init(void* ctx)
{
    clearErrors();
    // The lookup's result is also kept as the stored status.
    return status_ = lookup(ctx);
}

int YKKorvel::lookup(void* ctx)
{
    clearErrors();
    // An already-read record answers with status_, which clearErrors has just set to 0.
    if (lookedUp_) return status_;
    // The back end writes into a copy; the object takes it only when the
    // whole record arrived, so a failed or repeated read leaves nothing
    // half-written behind.
    Record got;
    std::string tzText;
    int status = callBackend(false, "YKKorvel::lookup", [&](KorvelInterface& iface) {
        // Each attempt restarts from the object's own record, so the ids are known to the back end
        // and a repeated read does not build on a half-filled copy.
        got = rec_;
        tzText.clear();
        return iface.lookupKorvel(got.korvelId, got.korvelNumber, got.clientId, got.parentKorvelId, got.name,
                                  got.smtpServerName, got.userName, got.userPassword, tzText, got.flags,
                                  got.guid, errorString_, ctx);
    });
    // On failure rec_ is left exactly as it was before the call.
    if (status != 0) return status;
    if (extractTimeZone(tzText, got.timeZone) != 0) {
        errorString_ = "Error extracting TimeZone.";
        EvEvent ev("YKKorvel::lookup");
        ev.Debug("YKKorvel::lookup", "%s [%s]", errorString_.c_str(), tzText.c_str());
        return status_ = YK_KORVEL_BAD_TIMEZONE;
    }
    // The record is replaced only after the time zone has also been decoded.
    rec_ = got;
    lookedUp_ = true;
    return status_ = 0;
}

int YKKorvel::update(void* ctx)
{
    clearErrors();
    // A record never read is created, while one already read is modified.
    return status_ = lookedUp_ ? modify(ctx) : create(ctx);
}

int YKKorvel::send(bool isCreate, void* ctx)
{
    std::string tzText;
    // The time zone is encoded once, before the call, so a write sends the same text on every
    // attempt.
    encodeTimeZone(rec_.timeZone, tzText);
    int status = callBackend(true, isCreate ? "YKKorvel::create" : "YKKorvel::modify", [&](KorvelInterface& iface) {
        Record& r = rec_;
        return isCreate ? iface.createKorvel(r.korvelId, r.korvelNumber, r.clientId, r.parentKorvelId, r.name,
                                             r.smtpServerName, r.userName, r.userPassword, tzText, r.flags,
                                             r.guid, errorString_, ctx)
                        : iface.modifyKorvel(r.korvelId, r.korvelNumber, r.clientId, r.parentKorvelId, r.name,
                                             r.smtpServerName, r.userName, r.userPassword, tzText, r.flags,
                                             r.guid, errorString_, ctx);
    });
    // After a successful create or modify the object counts as read, so update modifies the next
    // time, and nothing is pending.
    if (status == 0) {
        lookedUp_ = true;
        modified_ = false;
    }
    return status;
}

int YKKorvel::create(void* ctx) { return send(true, ctx); }
int YKKorvel::modify(void* ctx) { return send(false, ctx); }

int YKKorvel::remove(void* ctx)
{
    // Only the id is sent. No record texts are registered for this call.
    int status = callBackend(
        true, "YKKorvel::remove",
        [&](KorvelInterface& iface) { return iface.removeKorvel(rec_.korvelId, errorString_, ctx); }, false);
    if (status == 0) {
        // On success the object still counts as read, so a later update modifies rather than
        // creates.
        lookedUp_ = true;
        modified_ = false;
    }
    return status;
}

template <class Field, class V>
int YKKorvel::setField(Field& field, const V& value)
{
    // Each setter converts the value to the field's type and marks the record modified. Nothing is
    // sent until update.
    field = static_cast<Field>(value);
    modified_ = true;
    return 0;
}

int YKKorvel::setFlagBit(unsigned long bit, bool on)
{
    // Unlike testFlagBit, this changes the held word without a lookup.
    ykentity::changeFlag(rec_.flags, bit, on);
    modified_ = true;
    return 0;
}

int YKKorvel::testFlagBit(unsigned long bit, bool& out, void* ctx)
{
    return ykentity::testFlag(*this, rec_.flags, bit, out, ctx);
}

// ---- record fields ----------------------------------------------------------

int YKKorvel::getKorvelId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.korvelId, v, ctx); }
int YKKorvel::setKorvelId(unsigned long v) { return setField(rec_.korvelId, v); }
// getCachedFirst answers a non-zero or non-empty field from memory. A Korvel built by id 12
// answers getKorvelId with 12 without the back end, while getKorvelNumber (0) reads the record
// first.
int YKKorvel::getKorvelNumber(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.korvelNumber, v, ctx); }
int YKKorvel::setKorvelNumber(unsigned long v) { return setField(rec_.korvelNumber, v); }
int YKKorvel::getClientId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.clientId, v, ctx); }
int YKKorvel::setClientId(unsigned long v) { return setField(rec_.clientId, v); }
int YKKorvel::getParentKorvelId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.parentKorvelId, v, ctx); }
int YKKorvel::setParentKorvelId(const unsigned long& v) { return setField(rec_.parentKorvelId, v); }
int YKKorvel::getKorvelName(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.name, v, ctx); }
// Names are stored trimmed of white space, and the record is marked modified.
int YKKorvel::setKorvelName(const std::string& v) { modified_ = true; return ykentity::setTrimmed(rec_.name, v); }
int YKKorvel::getSMTPServerName(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.smtpServerName, v, ctx); }
int YKKorvel::setSMTPServerName(const std::string& v) { return setField(rec_.smtpServerName, v); }
int YKKorvel::getUserName(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.userName, v, ctx); }
int YKKorvel::setUserName(const std::string& v) { return setField(rec_.userName, v); }
int YKKorvel::getUserPassword(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.userPassword, v, ctx); }
int YKKorvel::setUserPassword(const std::string& v) { return setField(rec_.userPassword, v); }
int YKKorvel::getKorvelGUID(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, rec_.guid, v, ctx); }
int YKKorvel::setKorvelGUID(const std::string& v, void*) { return setField(rec_.guid, v); }
// The time zone has no unset test, so it always goes through lookup.
int YKKorvel::getTimeZone(TimeZoneData& v, void* ctx) { return ykentity::getLookedUp(*this, rec_.timeZone, v, ctx); }
int YKKorvel::setTimeZone(const TimeZoneData& v) { return setField(rec_.timeZone, v); }
// The word is a signed 32-bit value; it is handed out widened with its sign
// and stored from the low 32 bits.
int YKKorvel::getFlags(unsigned long& v, void* ctx)
{
    long word = 0;
    int status = ykentity::getLookedUp(*this, rec_.flags, word, ctx);
    if (status == 0) v = static_cast<unsigned long>(word);
    return status;
}
// Only the low 32 bits are kept. For example, 0x100000005 stores 5, and 0xFFFFFFFF stores -1,
// which getFlags hands back with every bit set.
int YKKorvel::setFlags(const unsigned long& v) { return setField(rec_.flags, static_cast<int>(static_cast<unsigned int>(v))); }
// The bit tests read the record first; the bit setters change only the held word and mark it
// modified.
int YKKorvel::isSNMPAlertsEnabled(bool& v, void* ctx) { return testFlagBit(FLAG_SNMP_ALERTS, v, ctx); }
int YKKorvel::setSNMPAlerts(const bool& v) { return setFlagBit(FLAG_SNMP_ALERTS, v); }
int YKKorvel::isHideNCOEnabled(bool& v, void* ctx) { return testFlagBit(FLAG_HIDE_NCO, v, ctx); }
int YKKorvel::setHideNCO(const bool& v) { return setFlagBit(FLAG_HIDE_NCO, v); }
int YKKorvel::isUseExactIndexForRestore(bool& v, void* ctx) { return testFlagBit(FLAG_USE_EXACT_INDEX_FOR_RESTORE, v, ctx); }
int YKKorvel::setUseExactIndexForRestore(bool v) { return setFlagBit(FLAG_USE_EXACT_INDEX_FOR_RESTORE, v); }
