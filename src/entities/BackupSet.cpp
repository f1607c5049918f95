// A backup set: record, flags, property road and settings.
#include "AppMgr/BackupSet.h"

#include <ctime>

#include "EvDebug.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Subclient.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "AppMgr/rows/YkRowsDefine.h"

// Works as in the other entity files: exported names get external linkage, and unit names stay
// internal to this file.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#include "names/BackupSetNames.def"

// ---- construction -----------------------------------------------------------

BackupSet::BackupSet(unsigned long backupSetId) : backupSetId_(backupSetId) { clearErrors(); }

// Copies the held clientId_ and the looked-up and modified flags with the record, so a copy
// neither looks up again nor loses held changes.
BackupSet::BackupSet(const BackupSet& other)
    : PropCallBack(other),
      ApplProperties(other),
      YkEntityPlumbing(other),
      flags_(other.flags_),
      KRPid_(other.KRPid_),
      KRPtime_(other.KRPtime_),
      name_(other.name_),
      backupSetId_(other.backupSetId_),
      clientId_(other.clientId_),
      modifiedTime_(other.modifiedTime_),
      origKRId_(other.origKRId_),
      GUID_(other.GUID_),
      lookedUp_(other.lookedUp_),
      modified_(other.modified_),
      writeFlag_(other.writeFlag_)
{
}

BackupSet::~BackupSet()
{
    // refTime_ is released before the event wrapper is built.
    refTime_.reset();
    EvEventWrapper ev("BackupSet::~BackupSet");
}

// Every record field travels with the looked-up flag: a copy that counts as
// looked up must hold the record that was looked up, or a later update would
// send values that were never stored.
BackupSet& BackupSet::operator=(const BackupSet& other)
{
    // Self-assignment returns at once.
    if (this == &other) return *this;
    ApplProperties::operator=(other);
    YkEntityPlumbing::operator=(other);
    backupSetId_ = other.backupSetId_;
    name_ = other.name_;
    flags_ = other.flags_;
    KRPid_ = other.KRPid_;
    KRPtime_ = other.KRPtime_;
    lookedUp_ = other.lookedUp_;
    modified_ = other.modified_;
    writeFlag_ = other.writeFlag_;
    modifiedTime_ = other.modifiedTime_;
    clientId_ = other.clientId_;
    origKRId_ = other.origKRId_;
    GUID_ = other.GUID_;
    return *this;
}

void BackupSet::clearErrors() { clearStatus(); }

std::string& BackupSet::getErrorString(int) { return errorText_; }
int BackupSet::init(void*) { return 0; }
int BackupSet::initAll(void*) { return 0; }

// Only clears errText; nothing held on the object is reset.
int BackupSet::createDefaults(std::string& errText, void*)
{
    errText.clear();
    return 0;
}

// Writes the given defaults as properties and passes the status to keepStatus. It then copies the
// object's error text into errText, so the caller gets the text even when the write fails.
int BackupSet::writeDefaults(const PropertiesList& list, std::string& errText, void* ctx)
{
    clearErrors();
    const int status = setProperties(list, ctx, nullptr);
    keepStatus(status);
    errText = errorText_;
    return status;
}

unsigned long BackupSet::getBackupSetId() { return backupSetId_; }

// Besides emptying both caches, a new id clears modified_, dropping any held changes of the old
// id.
int BackupSet::setBackupSetId(unsigned long id)
{
    backupSetId_ = id;
    lookedUp_ = false;
    modified_ = false;
    resetPropsInitialized();
    return 0;
}

// ---- reference time ---------------------------------------------------------

YKDate* BackupSet::getRefTime() const { return refTime_.get(); }

int BackupSet::setRefTime(YKDate& date)
{
    if (changeRefTime(date)) resetPropsInitialized();
    return 0;
}

void BackupSet::clearRefTime()
{
    if (dropRefTime()) resetPropsInitialized();
}

// ---- the back-end road ------------------------------------------------------

BSInterface* BackupSet::getBSInterface()
{
    return directInterface<BSInterface>("BackupSet::getBSInterface");
}

// One back-end call per use. names lists the strings the call sends (update passes name_ and
// GUID_), and with repeat true, reset is handed to repeatOnFallback before the call runs.
template <class Op>
int BackupSet::callBackend(YkAccessFlags access, const char* label, Op&& op, bool repeat,
                           std::function<void()> reset, std::initializer_list<const std::string*> names)
{
    YkBackendCall<BSInterface> call = propertyCall(access, label);
    call.sends(names);
    if (repeat) call.repeatOnFallback(std::move(reset));
    return call.run(op);
}

// Held after the first success; a failure leaves lookedUp_ false, so the next call tries again.
int BackupSet::lookup(void* ctx)
{
    clearErrors();
    if (lookedUp_) return 0;
    int status = callBackend(
        YK_ACCESS_READ, "BackupSet::lookup",
        [&](BSInterface& iface) {
            return iface.lookupBackupSet(backupSetId_, name_, flags_, KRPid_, KRPtime_, origKRId_, GUID_,
                                         modifiedTime_, errorText_, ctx);
        },
        true);
    if (status == 0) lookedUp_ = true;
    return status;
}

int BackupSet::update(void* ctx)
{
    clearErrors();
    if (!lookedUp_) {
        // Nothing to send: the record on the object was never read. The
        // fetch of the write road still runs, so its failure is reported.
        int status = callBackend(YK_ACCESS_WRITE, "BackupSet::update", [](BSInterface&) { return 0; });
        EvEventWrapper ev("BackupSet::update");
        ev.Debug(1, "%s", "BackupSet object is getting modified without having initilized.");
        ev.Debug(1, "%s", "No update will be done on BackupSet Object.");
        return status;
    }
    // The whole held record is sent, not only the fields that changed.
    int status = callBackend(
        YK_ACCESS_WRITE, "BackupSet::update",
        [&](BSInterface& iface) {
            return iface.updateBackupSet(backupSetId_, name_, flags_, 1, KRPid_, KRPtime_, origKRId_, GUID_,
                                         errorText_, ctx);
        },
        false, {}, {&name_, &GUID_});
    // After a successful update, onRuvadare() being true clears lookedUp_, so the next read
    // fetches the stored record; otherwise the held record stays in place. modified_ is cleared
    // either way.
    if (status == 0) {
        if (onRuvadare()) lookedUp_ = false;
        modified_ = false;
    }
    return status;
}

int BackupSet::deleteAll(void* ctx)
{
    return callBackend(YK_ACCESS_WRITE, "BackupSet::deleteAll",
                       [&](BSInterface& iface) { return iface.deleteAllBackupSet(backupSetId_, errorText_, ctx); });
}

int BackupSet::undeleteAll(void* ctx)
{
    return callBackend(YK_ACCESS_WRITE, "BackupSet::undeleteAll",
                       [&](BSInterface& iface) { return iface.undeleteAllBackupSet(backupSetId_, errorText_, ctx); });
}

// Answers from the cheapest source first: id 0 gives 0 with no call, a held clientId_ is returned
// as is, and only then is the back end asked.
int BackupSet::getClientIdForBackupSet(unsigned long& out, void* ctx)
{
    clearErrors();
    if (backupSetId_ == 0) {
        out = 0;
        return 0;
    }
    if (clientId_ != 0) {
        out = clientId_;
        return 0;
    }
    int status = callBackend(
        YK_ACCESS_READ, "BackupSet::getClientIdForBackupSet",
        [&](BSInterface& iface) { return iface.getClientIdForBackupSet(backupSetId_, out, errorText_, ctx); }, true,
        [&] { out = 0; });
    // A success is kept for later calls; a failure sets out to 0 and keeps nothing, so the next
    // call asks again.
    if (status == 0)
        clientId_ = out;
    else
        out = 0;
    return status;
}

// ---- property road ----------------------------------------------------------

int BackupSet::getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                                     unsigned long propId)
{
    return addLoadedProperty(name, type, value, propId);
}

int BackupSet::initProperties(void* ctx)
{
    clearErrors();
    // Properties load as of refSeconds(), which is why setRefTime and clearRefTime reset the
    // loaded set.
    return ykentity::loadProperties(*this, [&] { return propertyCall(YK_ACCESS_READ, "BackupSet::initProperties"); },
                                    [&](BSInterface& iface) {
                                        return iface.loadBackupSetProperties(backupSetId_, refSeconds(), errorText_,
                                                                             this, ctx);
                                    });
}

int BackupSet::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    // writeFlag_ goes with every property write and remove of this object.
    return ykentity::writeProperties(*this, *this, propertyCall(YK_ACCESS_WRITE, "BackupSet::setProperties"), list,
                                     [&](BSInterface& iface) {
                                         return iface.writeBackupSetProperties(backupSetId_, list.getList(),
                                                                               writeFlag_, errorText_, ctx, change);
                                     });
}

int BackupSet::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return ykentity::removeProperties(*this, *this, propertyCall(YK_ACCESS_WRITE, "BackupSet::removeProperties"),
                                      list, [&](BSInterface& iface) {
                                          return iface.removeBackupSetProperties(backupSetId_, list.getList(),
                                                                                 writeFlag_, errorText_, ctx, change);
                                      });
}

int BackupSet::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    return ykentity::removeProperties(*this, *this, propertyCall(YK_ACCESS_WRITE, "BackupSet::removeProperties"),
                                      names, [&](BSInterface& iface) {
                                          return iface.removeBackupSetPropertiesByName(backupSetId_, names, writeFlag_,
                                                                                       errorText_, ctx, change);
                                      });
}

// ---- record values ----------------------------------------------------------

int BackupSet::getBackupSetName(std::string& v, void* ctx) { return ykentity::getLookedUp(*this, name_, v, ctx); }
int BackupSet::getGUIDStr(std::string& v, void* ctx) { return ykentity::getLookedUp(*this, GUID_, v, ctx); }
int BackupSet::getmodifiedTime(unsigned long& v, void* ctx) { return ykentity::getLookedUp(*this, modifiedTime_, v, ctx); }
// Unlike the name and GUID, these reads go through getCachedFirst, and their setters hand
// modified_ to setHeld.
int BackupSet::getKRPid(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, KRPid_, v, ctx); }
int BackupSet::getKRPtime(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, KRPtime_, v, ctx); }
int BackupSet::getOrigKRId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, origKRId_, v, ctx); }
int BackupSet::setKRPid(unsigned long v) { return ykentity::setHeld(KRPid_, v, modified_); }
int BackupSet::setKRPtime(unsigned long v) { return ykentity::setHeld(KRPtime_, v, modified_); }
int BackupSet::setOrigKRId(unsigned long v) { return ykentity::setHeld(origKRId_, v, modified_); }

// Looks up first, so the flags come from the stored record; on failure v keeps its value.
int BackupSet::getBackupSetStatusFlags(long& v, void* ctx)
{
    int status = lookup(ctx);
    if (status == 0) v = static_cast<long>(flags_);
    return status;
}

// Writes a text field of the record through at once: nothing is sent when
// the value is already stored, and a failed update puts the old value back.
int BackupSet::writeThrough(std::string& field, const std::string& value, void* ctx)
{
    // The lookup runs first, so the comparison is with the stored value rather than an unread
    // field; setting the name it already has returns 0 with no update.
    clearErrors();
    int status = lookup(ctx);
    if (status != 0) return status;
    if (field == value) return 0;
    return status_ = ykentity::updateField(*this, field, value, ctx, true);
}

int BackupSet::setBackupSetName(const std::string& v, void* ctx) { return writeThrough(name_, v, ctx); }
int BackupSet::setGUIDStr(const std::string& v, void* ctx) { return writeThrough(GUID_, v, ctx); }

// ---- flags word -------------------------------------------------------------

int BackupSet::testFlagBit(unsigned long bit, bool& out, void* ctx) { return ykentity::testFlag(*this, flags_, bit, out, ctx); }

// The held flag change goes through changeHeldFlag, which is given modified_ and the context.
int BackupSet::changeFlagBit(unsigned long bit, bool on, void* ctx)
{
    return ykentity::changeHeldFlag(*this, flags_, bit, on, modified_, ctx);
}

// Each use defines the reader, setter and clearer of one bit; thirteen bits get all three
// accessors this way.
#define YK_BS_FLAG(bit, reader, setter, clearer)                                              \
    int BackupSet::reader(bool& out, void* ctx) { return testFlagBit(bit, out, ctx); }         \
    int BackupSet::setter(void* ctx) { return changeFlagBit(bit, true, ctx); }                 \
    int BackupSet::clearer(void* ctx) { return changeFlagBit(bit, false, ctx); }
YK_BS_FLAG(YK_BS_FLAG_DELETED, isDeleted, setDeleted, setUndeleted)
YK_BS_FLAG(YK_BS_FLAG_DEFAULT, isDefaultBackupSet, setDefaultBackupSet, clearDefaultBackupSet)
YK_BS_FLAG(YK_BS_FLAG_DUMMY, isDummy, setDummy, clearDummy)
YK_BS_FLAG(YK_BS_FLAG_HIDDEN, isHidden, setHidden, clearHidden)
YK_BS_FLAG(YK_BS_FLAG_LUMO, isLumoBackupset, setLumoBackupset, clearLumoBackupset)
YK_BS_FLAG(YK_BS_FLAG_MY_BACKUPSET, isMyBackupset, setMyBackupset, clearMyBackupset)
YK_BS_FLAG(YK_BS_FLAG_WBP, isWBP, setWBP, clearWBP)
YK_BS_FLAG(YK_BS_FLAG_SPDB, isSPDB, setSPDB, clearSPDB)
YK_BS_FLAG(YK_BS_FLAG_FAN_IN, isFanInBackupSet, setFanInBackupSet, clearFanInBackupSet)
YK_BS_FLAG(YK_BS_FLAG_ON_DEMAND_SP_DOC, isOnDemandSPDoc, setOnDemandSPDoc, clearOnDemandSPDoc)
YK_BS_FLAG(YK_BS_FLAG_SP_SITE_COLLECTION, isSPSiteCollection, setSPSiteCollection, clearSPSiteCollection)
YK_BS_FLAG(YK_BS_FLAG_MINING, isMining, setMining, clearMining)
YK_BS_FLAG(YK_BS_FLAG_SP_OFFICE365, isSPOffice365, setSPOffice365, clearSPOffice365)
#undef YK_BS_FLAG
int BackupSet::IsUserCentricBackupSet(bool& out, void* ctx) { return testFlagBit(YK_BS_FLAG_USER_CENTRIC, out, ctx); }
// The user-centric bit is defined by hand, with a reader and a setter only.
int BackupSet::setUserCentricBackupSet(void* ctx) { return changeFlagBit(YK_BS_FLAG_USER_CENTRIC, true, ctx); }

// ---- named settings ---------------------------------------------------------

#include "AppMgr/rows/BackupSetRows.def"

// days is read only when the option is enabled; when it is disabled, or the first read fails, days
// keeps its value.
int BackupSet::getTrueUpOptionsForSinglor(bool& enabled, int& days, void* ctx)
{
    clearErrors();
    int status = isTrueUpOptionEnabledForSinglor(enabled, ctx);
    if (status == 0 && enabled) status = getRunTrueUpJobAfterDaysForSinglor(days, ctx);
    return status_ = status;
}

int BackupSet::getIndexPruningProperties(int& retDays, int& retCycle, int& type, void* ctx)
{
    clearErrors();
    // Three reads run in order, and the first failure stops the rest; outputs after the failing
    // one keep their values.
    int status = getIndexPruningRetDays(retDays, ctx);
    if (status == 0) status = getIndexPruningRetCycle(retCycle, ctx);
    if (status == 0) status = getIndexPruningType(type, ctx);
    return status_ = status;
}

int BackupSet::setIndexPruningProperties(int retDays, int retCycle, int type, void* ctx)
{
    clearErrors();
    // The writes run in the same order. A failure stops the rest, and writes that already
    // succeeded are not undone.
    int status = setIndexPruningRetDays(retDays, ctx);
    if (status == 0) status = setIndexPruningRetCycle(retCycle, ctx);
    if (status == 0) status = setIndexPruningType(type, ctx);
    return status_ = status;
}

int BackupSet::setSubclientDirty(bool& dirty, void* ctx)
{
    clearErrors();
    // Marking dirty stores the current time in seconds as decimal text. Clearing removes the
    // property, so the record built here then serves only to name it.
    long when = dirty ? static_cast<long>(std::time(nullptr)) : 0;
    std::string text;
    BasicConversion::toString(when, text);
    ApplNativeProperty record(YK_SUBCLIENT_DIRTY, 10, text, 0);
    int status;
    if (dirty) {
        // One property is written on its own; the removal below wraps the same record in a list
        // because removeProperties takes a list or names.
        status = setProperty(record, ctx, nullptr);
    } else {
        PropertiesList list;
        list.addToPropList(record);
        status = removeProperties(list, ctx, nullptr);
    }
    return status_ = status;
}

// ---- subclient policies -----------------------------------------------------

int BackupSet::policyCall(const char* label, const std::function<int(BSInterface&)>& op)
{
    // The event wrapper lives across the back-end call, so the call runs inside the labelled
    // event.
    EvEventWrapper ev(label);
    return callBackend(YK_ACCESS_WRITE, label, op);
}

int BackupSet::reassociateSubclientPolicy(void* ctx)
{
    return policyCall("BackupSet::reassociateSubclientPolicy", [&](BSInterface& iface) {
        // Both policy writes run through policyCall and send only the backup set id.
        return iface.reassociateSubclientPolicy(backupSetId_, errorText_, ctx);
    });
}

int BackupSet::UpdateAssocBackupset(void* ctx)
{
    return policyCall("BackupSet::UpdateAssocBackupset", [&](BSInterface& iface) {
        return iface.UpdateAssocBackupset(backupSetId_, errorText_, ctx);
    });
}

int BackupSet::CloneSubclientPolicy(std::string& name, unsigned long& id, void* ctx)
{
    const char* label = "BackupSet::CloneSubclientPolicy";
    EvEventWrapper ev(label);
    // The copy's name is stored: one holding a NUL byte is not sent.
    return callBackend(
        YK_ACCESS_WRITE, label,
        [&](BSInterface& iface) { return iface.CloneSubclientPolicy(backupSetId_, name, id, errorText_, ctx); }, false,
        {}, {&name});
}

int BackupSet::setSubclientPolicyId(int policyId, void* ctx)
{
    EvEventWrapper ev("BackupSet::setSubclientPolicyId");
    // A backup set takes one policy: with a policy to attach, the current
    // association is read (while the write interface is held), and a second
    // association is refused with the error code left at 0.
    bool refused = false;
    int status = callBackend(YK_ACCESS_WRITE, "BackupSet::setSubclientPolicyId", [&](BSInterface& iface) {
        // A policyId of 0 skips the check, so detaching always reaches the back end; a failed read
        // of the current id is returned as is.
        if (policyId != 0) {
            int current = 0;
            int read = getSubclientPolicyId(current, ctx);
            if (read != 0) return read;
            if (current != 0) {
                // The lambda returns 0 here, so callBackend reports success; refused then turns
                // that into YK_SUBCLIENT_POLICY_ASSOC_FAILED below.
                refused = true;
                return 0;
            }
        }
        return iface.setSubclientPolicyId(backupSetId_, policyId, errorText_, ctx);
    });
    if (!refused) return status;
    errorText_ = "Subclient Policy getting created without name.";
    // errorText_ is replaced with a fixed text only on the refused path.
    return YK_SUBCLIENT_POLICY_ASSOC_FAILED;
}

int BackupSet::setSubclientPolicyIdForNonUserDefinedSubclientBackset(int appTypeId, int policyId, void* ctx)
{
    clearErrors();
    std::list<unsigned long> ids;
    std::list<std::string> names;
    // Without the list of subclients nothing shows that they are all default
    // subclients: the failure is reported and no policy is attached.
    int status = getSubclientList(ids, names, static_cast<unsigned long>(appTypeId), ctx);
    if (status != 0) return status_ = status;
    // Every subclient must be a default one. The first that is not stops the call with
    // YK_BS_USER_DEFINED_SUBCLIENTS, and an empty list goes straight to setSubclientPolicyId.
    for (unsigned long id : ids) {
        bool isDefault = false;
        isDefaultSubclient(id, isDefault, ctx);
        if (!isDefault) {
            EvDebug log;
            log.Error("setSubclientPolicyIdForNonUserDefinedSubclientBackset", "%s",
                      "BackupSet with user defined subclients is not allowd to update associated subclient policy.");
            return YK_BS_USER_DEFINED_SUBCLIENTS;
        }
    }
    return setSubclientPolicyId(policyId, ctx);
}

// The backup set's subclients of the application type (list flag 15).
int BackupSet::getSubclientList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                unsigned long appTypeId, void* ctx)
{
    ClientApplicationList list;
    return list.getSubclientList(ids, names, appTypeId, backupSetId_, ctx, 15);
}

int BackupSet::isDefaultSubclient(unsigned long subclientId, bool& isDefault, void* ctx)
{
    // A fresh Subclient object is built for each id and looked up before it is asked.
    Subclient subclient(subclientId);
    subclient.lookup(ctx);
    return subclient.isDefaultSubclient(isDefault, ctx);
}
