// The instance base: record, flags, property plumbing, content load and
// write, and the settings every instance has.
#include "AppMgr/Instance.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BasicConversion.h"
#include "entities/EntityAccessors.h"
#include "EvDebug.h"
#include "entities/PropertyEntity.h"
#include "AppMgr/rows/YkRowsDefine.h"

// ---------------------------------------------------------------- names

// The unit's own copies live in namespace ykinst (the subclient unit exports
// constants of the same names and texts); the exported constants are brought
// into it, so the unit names every constant as ykinst::X.
#define YK_PROPNAME_SHARED(id, literal) namespace ykinst { static const std::string id = literal; }
// Shared and unit-only names are both defined as a static copy inside ykinst for this translation
// unit. The two kinds differ only in the kind their table rows record below.
#define YK_PROPNAME_UNIT(id, literal) namespace ykinst { static const std::string id = literal; }
// An exported name is defined once at global scope with external linkage, and a using-declaration
// brings it into ykinst. ykinst::id then names that same object rather than a second copy, so the
// unit can spell every constant the same way.
#define YK_PROPNAME_EXPORTED(id, literal) \
    extern const std::string id = literal; \
    namespace ykinst { using ::id; }
#include "names/InstancePropNames.def"

// The same .def list is expanded a second time with row-building macros, so every name declared
// above yields exactly one row, in the order of the list. The caller gets the row count through
// count.
const YkPropNameRow* ykInstancePropNameTable(size_t& count)
{
// Each row holds an empty class name, the identifier as text, the literal, its length and its
// kind. The length uses sizeof on the literal, which counts the terminating NUL, hence the minus
// one: "abc" gives 4 - 1 = 3. The last field points at the unit's own copy.
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &ykinst::id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &ykinst::id},
// Exported rows point at the global object, which is the same object ykinst::id refers to through
// the using-declaration.
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &::id},
    // As a function-local static, the array is built once, and the returned pointer stays valid
    // for the rest of the program.
    static const YkPropNameRow rows[] = {
#include "names/InstancePropNames.def"
    };
    // The element count of the array: a list of 20 names gives count 20.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

namespace {

// updateContent stores this text together with YK_INSTANCE_UNAVAILABLE when the instance's deleted
// flag is set.
const char* const kUnavailableText = "Instance logically uninstalled, hence not available for modifications.";

}  // namespace

// ---------------------------------------------------------------- construction

Instance::Instance(unsigned long instanceId)
    : ApplBackupContent(),
      ApplProperties(),
      ContentCallBack(),
      PropCallBack(),
      instanceId_(instanceId),
      flags_(0),
      krpId_(0),
      krpTime_(0),
      lookedUp_(false),
      modified_(false),
      preservePIT_(false),
      origKrId_(2)
{
    // The object starts with no stored status or error text. The record counts as unread
    // (lookedUp_ false), so the first accessor goes to the back end.
    clearErrors();
}

// The callback bases are default-constructed rather than copied. The record members start at the
// same defaults as the id constructor before copyRecord overwrites them.
Instance::Instance(const Instance& other)
    : ApplBackupContent(other),
      ApplProperties(other),
      ContentCallBack(),
      PropCallBack(),
      YkEntityPlumbing(other),
      instanceId_(other.instanceId_),
      flags_(0),
      krpId_(0),
      krpTime_(0),
      lookedUp_(false),
      modified_(false),
      preservePIT_(false),
      origKrId_(2)
{
    // The looked-up and modified flags are taken over too. A copy of a record that was already
    // read answers its getters from memory.
    copyRecord(other);
}

Instance::~Instance() = default;

// This copies the plumbing base and every record member. The property and content bases are not
// touched here: the copy constructor copies them in its initializer list, and operator= copies
// them itself.
void Instance::copyRecord(const Instance& other)
{
    YkEntityPlumbing::operator=(other);
    instanceId_ = other.instanceId_;
    name_ = other.name_;
    flags_ = other.flags_;
    lookedUp_ = other.lookedUp_;
    modified_ = other.modified_;
    preservePIT_ = other.preservePIT_;
    // The domain fields and the GUID travel with the record: a copy that
    // takes over the looked-up flag does not look up again.
    krpId_ = other.krpId_;
    krpTime_ = other.krpTime_;
    origKrId_ = other.origKrId_;
    guid_ = other.guid_;
}

// The self-assignment guard keeps the bases from copying onto themselves. After it, the property
// cache, content cache and record are copied in that order.
Instance& Instance::operator=(const Instance& other)
{
    if (this == &other) return *this;
    ApplProperties::operator=(other);
    ApplBackupContent::operator=(other);
    copyRecord(other);
    return *this;
}

// Error clearing is delegated to the plumbing base, which holds the stored status.
void Instance::clearErrors() { clearStatus(); }

// The code argument is ignored. The answer is whatever text the last back-end call or refusal
// stored.
const std::string& Instance::getErrorString(int) const { return errorText_; }

// Initialisation has nothing to do: the record is read lazily by lookup.
int Instance::init(void*) { return 0; }

// There are no defaults to create: the text comes back empty with status 0.
int Instance::createDefaults(std::string& text, void*)
{
    text.clear();
    return 0;
}

// ---------------------------------------------------------------- road

YkBackendCall<InstInterface> Instance::instCall(YkAccessFlags access, const char* label)
{
    // Every back-end call of the instance goes through here, with the interface getter, the access
    // kind and a label that names the calling method.
    return backendCall<InstInterface>([this] { return getInstInterface(); }, access, label);
}

InstInterface* Instance::getInstInterface()
{
    // The label is handed to the plumbing helper together with the interface request.
    return directInterface<InstInterface>("Instance::getInstInterface");
}

// ---------------------------------------------------------------- identity

int Instance::setInstanceId(unsigned long instanceId)
{
    // A new id makes everything held for the old id stale. The record must be read again, pending
    // in-memory changes are dropped, and both caches count as not loaded, so the next getter
    // reloads.
    instanceId_ = instanceId;
    lookedUp_ = false;
    modified_ = false;
    resetPropsInitialized();
    resetContentInitialized();
    return 0;
}

// getLookedUp always calls lookup, which returns at once once the record is read. A fresh object
// therefore reads the record before handing out its name.
int Instance::getInstanceName(std::string& name, void* ctx) { return ykentity::getLookedUp(*this, name_, name, ctx); }

int Instance::getGUIDStr(std::string& guid, void* ctx) { return ykentity::getLookedUp(*this, guid_, guid, ctx); }

// Names are stored trimmed of white space. An unchanged name sends nothing.
int Instance::setInstanceName(const std::string& name, void* ctx)
{
    return setRecordText(name_, name, ctx, "Instance::setInstanceName");
}

// The GUID follows the same rule as the name: it is trimmed, written through at once, and restored
// on a failed update.
int Instance::setGUIDStr(const std::string& guid, void* ctx)
{
    return setRecordText(guid_, guid, ctx, "Instance::setGUIDStr");
}

// The lookup comes first so that the update sends a complete record. The comparison is made on the
// untrimmed value: with "abc" stored, " abc" differs, so an update is sent and the field ends up
// as "abc" again.
int Instance::setRecordText(std::string& field, const std::string& value, void* ctx, const char* label)
{
    clearErrors();
    return guarded(label, [&] {
        int status = lookup(ctx);
        // A lookup failure is returned as is. An equal value returns the lookup's 0 without any
        // write.
        if (status != 0 || field == value) return status;
        return ykentity::updateField(*this, field, value, ctx, true);
    });
}

// changeRefTime reports whether the time actually changed. Only then are both caches marked not
// loaded, because properties and content are loaded as of the reference time.
int Instance::setRefTime(const YKDate& date)
{
    if (!changeRefTime(date)) return 0;
    resetPropsInitialized();
    resetContentInitialized();
    return 0;
}

// Dropping a reference time that was not set leaves the caches loaded.
void Instance::clearRefTime()
{
    if (!dropRefTime()) return;
    resetPropsInitialized();
    resetContentInitialized();
}

// ---------------------------------------------------------------- record

int Instance::lookup(void* ctx)
{
    // Errors are cleared before the cached-record check, so even an answer from memory leaves no
    // earlier error behind.
    clearErrors();
    if (lookedUp_) return 0;
    // A read that ends with the network fallback status runs again. Because each attempt reads
    // into fresh locals, a repeat starts clean.
    return instCall(YK_ACCESS_READ, "Instance::lookup").repeatOnFallback().run([&](InstInterface& iface) {
        // Read into fresh fields; the object's record changes only on success.
        std::string name, guid;
        // origKrId local starts at 0, while the object's member starts at 2 until a successful
        // read replaces it.
        unsigned long flags = 0, krpId = 0, krpTime = 0, origKrId = 0;
        int status =
            iface.lookupInstance(instanceId_, name, flags, krpId, krpTime, origKrId, guid, errorText_, ctx);
        if (status == 0) {
            name_.swap(name);
            guid_.swap(guid);
            flags_ = flags;
            krpId_ = krpId;
            krpTime_ = krpTime;
            origKrId_ = origKrId;
            // Only a successful read marks the record as read, so a failure makes the next
            // accessor try again.
            lookedUp_ = true;
        }
        return status;
    });
}

// Only the name, flags and KRP values are sent. guid_ and origKrId_ are not part of this call.
int Instance::update(void* ctx)
{
    if (!lookedUp_) {
        // Nothing is sent for a record that was never read (or, on the
        // Ruvadare, not read again since the last update); the interface is
        // still fetched, so a failed fetch is what the caller gets.
        int status = instCall(YK_ACCESS_WRITE, "Instance::update").run([this](InstInterface&) { return status_; });
        EvEventWrapper ev("Instance::update");
        ev.Debug(1, "%s", "Instance object is getting modified without having initilized.");
        ev.Debug(1, "%s", "No update will be done on Instance Object.");
        return status;
    }
    // name_ is the one text registered in the call's sends list for this update.
    return instCall(YK_ACCESS_WRITE, "Instance::update").sends({&name_}).run([&](InstInterface& iface) {
        int status = iface.updateInstance(instanceId_, name_, flags_, 1, krpId_, krpTime_, errorText_, ctx);
        if (status == 0) {
            // On the Ruvadare a successful update marks the record as unread, so the next getter
            // reads it from the back end again. Elsewhere the in-memory record stays current.
            // Either way nothing is pending afterwards.
            lookedUp_ = !onRuvadare();
            modified_ = false;
        }
        return status;
    });
}

// getCachedFirst answers a non-zero value from memory and looks the record up only for 0. A fresh
// object has krpId_ 0 and reads the record first, while after setKRPid(5) the getter answers 5
// with no back-end call.
int Instance::getKRPid(unsigned long& value, void* ctx) { return ykentity::getCachedFirst(*this, krpId_, value, ctx); }
int Instance::getKRPtime(unsigned long& value, void* ctx) { return ykentity::getCachedFirst(*this, krpTime_, value, ctx); }
// Because origKrId_ starts at 2, a fresh object answers 2 here without any lookup.
int Instance::getOrigKRId(unsigned long& value, void* ctx) { return ykentity::getCachedFirst(*this, origKrId_, value, ctx); }

// Setters only change memory and mark the record modified. Nothing is sent until update.
int Instance::setKRPid(unsigned long value) { return ykentity::setHeld(krpId_, value, modified_); }
int Instance::setKRPtime(unsigned long value) { return ykentity::setHeld(krpTime_, value, modified_); }
int Instance::setOrigKRId(unsigned long value) { return ykentity::setHeld(origKrId_, value, modified_); }

// ---------------------------------------------------------------- flags

int Instance::testFlag(unsigned long bit, bool& value, void* ctx)
{
    // Reads flags_ only after lookup succeeds. On failure the output is left unchanged.
    return ykentity::testFlag(*this, flags_, bit, value, ctx);
}

int Instance::changeFlag(unsigned long bit, bool on, void* ctx)
{
    // The record is read first, so the bit is changed on the stored flags rather than on an unread
    // zero word. The change stays in memory until update.
    return ykentity::changeHeldFlag(*this, flags_, bit, on, modified_, ctx);
}

// Each flag accessor below is one bit of flags_. Tests look the record up; changes also mark it
// modified.
int Instance::isDeleted(bool& value, void* ctx) { return testFlag(YK_INST_FLAG_DELETED, value, ctx); }
int Instance::setUndeleted(void* ctx) { return changeFlag(YK_INST_FLAG_DELETED, false, ctx); }
int Instance::isHidden(bool& value, void* ctx) { return testFlag(YK_INST_FLAG_HIDDEN, value, ctx); }
int Instance::setHidden(void* ctx) { return changeFlag(YK_INST_FLAG_HIDDEN, true, ctx); }
int Instance::clearHidden(void* ctx) { return changeFlag(YK_INST_FLAG_HIDDEN, false, ctx); }
int Instance::isDummy(bool& value, void* ctx) { return testFlag(YK_INST_FLAG_DUMMY, value, ctx); }
int Instance::setDummy(void* ctx) { return changeFlag(YK_INST_FLAG_DUMMY, true, ctx); }
int Instance::clearDummy(void* ctx) { return changeFlag(YK_INST_FLAG_DUMMY, false, ctx); }
int Instance::isOnDemand(bool& value, void* ctx) { return testFlag(YK_INST_FLAG_ON_DEMAND, value, ctx); }
int Instance::setOnDemand(void* ctx) { return changeFlag(YK_INST_FLAG_ON_DEMAND, true, ctx); }
int Instance::clearOnDemand(void* ctx) { return changeFlag(YK_INST_FLAG_ON_DEMAND, false, ctx); }
// Like the other flag changes, this reads the record first and leaves the bit pending until the
// next update.
int Instance::setOracleStatusTransientFlag(void* ctx)
{
    return changeFlag(YK_INST_FLAG_ORACLE_STATUS_TRANSIENT, true, ctx);
}
int Instance::clearOracleStatusTransientFlag(void* ctx)
{
    return changeFlag(YK_INST_FLAG_ORACLE_STATUS_TRANSIENT, false, ctx);
}
// Unlike the other tests, this reads the held word directly: there is no lookup and no error
// clearing. On an unread record flags_ is 0, so the answer is false.
bool Instance::isOracleStatusTransientFlagSet() const { return (flags_ & YK_INST_FLAG_ORACLE_STATUS_TRANSIENT) != 0; }

// Deleting is only a flag change held in memory until update. deleteAll is the separate back-end
// call.
int Instance::setDeleted(void* ctx)
{
    clearErrors();
    // The shared default instance can never be marked deleted through this method.
    if (instanceId_ == YK_DEFAULT_INSTANCE_ID) {
        // Refused before any lookup; the refusal is answered, not recorded:
        // the stored status and error text stay clear.
        EvDebug log;
        log.Error("Instance::setDeleted", "%s", "Attempt to deconfigure shared default instance denied.");
        return YK_INST_IN_USE;
    }
    return changeFlag(YK_INST_FLAG_DELETED, true, ctx);
}

// This acts on the back end directly. No lookup is done, and lookedUp_ and flags_ are left as they
// were, so the held record may no longer match what is stored.
int Instance::deleteAll(void* ctx)
{
    return instCall(YK_ACCESS_WRITE, "Instance::deleteAll").run([&](InstInterface& iface) {
        return iface.deleteAllOfInstance(instanceId_, errorText_, ctx);
    });
}

// Like deleteAll, this is a single write with no lookup and no change to the held record.
int Instance::undeleteAll(void* ctx)
{
    return instCall(YK_ACCESS_WRITE, "Instance::undeleteAll").run([&](InstInterface& iface) {
        return iface.undeleteAllOfInstance(instanceId_, errorText_, ctx);
    });
}

// ---------------------------------------------------------------- properties

int Instance::getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                                    unsigned long propId)
{
    // The property load calls this once for each stored property, which adds it to the property
    // cache.
    return addLoadedProperty(name, type, value, propId);
}

int Instance::getPropertiesCallbackUpdate(const std::string& name, unsigned long type, const std::string& value,
                                          unsigned long propId, bool)
{
    // The trailing bool is ignored; the loaded property replaces its cache entry.
    return updateLoadedProperty(name, type, value, propId);
}

// Properties are loaded as of the reference time and stay cached until setInstanceId or a
// reference-time change resets the cache.
int Instance::initProperties(void* ctx)
{
    // A loaded cache answers at once and leaves the status and text alone
    // (a read that keeps an earlier error relies on it).
    if (arePropsInitialized()) return 0;
    clearErrors();
    // The seconds are taken once, so a repeated load asks for the same point in time.
    const long seconds = refSeconds();
    // loadProperties gets a factory for the read call and the load itself. The object passes
    // itself as the callback, so each property arrives through getPropertiesCallback.
    return ykentity::loadProperties(*this, [&] { return instCall(YK_ACCESS_READ, "Instance::initProperties"); },
                                    [&](InstInterface& iface) {
                                        return iface.loadInstanceProperties(instanceId_, seconds, errorText_,
                                                                            static_cast<PropCallBack*>(this), ctx);
                                    });
}

// The object is given both as the entity and as its own property cache. preservePIT_ travels with
// every property write, and so does a value set by setGenericString.
int Instance::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    return ykentity::writeProperties(*this, *this, instCall(YK_ACCESS_WRITE, "Instance::setProperties"), list,
                                     [&](InstInterface& iface) {
                                         return iface.writeInstanceProperties(instanceId_, list.getList(), preservePIT_,
                                                                              errorText_, ctx, change);
                                     });
}

// Removes the listed records, with the same plumbing and preservePIT_ handling as setProperties.
int Instance::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return ykentity::removeProperties(*this, *this, instCall(YK_ACCESS_WRITE, "Instance::removeProperties"), list,
                                      [&](InstInterface& iface) {
                                          return iface.removeInstanceProperties(instanceId_, list.getList(),
                                                                                preservePIT_, errorText_, ctx, change);
                                      });
}

// This overload removes by name only, through the back end's by-name call.
int Instance::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    return ykentity::removeProperties(*this, *this, instCall(YK_ACCESS_WRITE, "Instance::removeProperties"), names,
                                      [&](InstInterface& iface) {
                                          return iface.removeInstancePropertiesByName(instanceId_, names, preservePIT_,
                                                                                      errorText_, ctx, change);
                                      });
}

// ---------------------------------------------------------------- settings

// The rows name their keys as the table writes them: the unit's own copies,
// and the subclient's exported constants of the same texts where the
// subclient exports one (the snapshot-to-tape settings).
using ykinst::YK_CLOUD_DB_ACCESSNODES_XML;
using ykinst::YK_CLOUD_DB_OVERRIDE_ACCESSNODE;
using ykinst::YK_INSTANCE_LAST_BACKUP_SIZE;
using ykinst::YK_INSTANCE_LAST_BACKUP_TIME;
using ykinst::YK_LAST_DB_SYNC_TIME;
using ykinst::YK_PROP_ASSOCIATED_PLAN;
using ykinst::YK_PROP_DUMP_SWEEP_SCHEDULE;
using ykinst::YK_PROP_ENABLE_SNAP_BACKUPS;
using ykinst::YK_PROP_INSTANCE_DESCRIPTION;
using ykinst::YK_PROP_INSTANCE_STATUS;
using ykinst::YK_PROP_LAST_LOG_DUMP_INFO;
using ykinst::YK_PROP_NUMBER_OF_STREAMS_FOR_SNAP_BACKUP;
using ykinst::YK_PROP_RMAN_FOR_TAPEMOVEMENT;
using ykinst::YK_PROP_SNAP_ENGINE;
using ykinst::YK_PROP_USE_MULTIPLE_STREAMS_WITHIN_DRIVE_FOR_SNAP_BACKUP;
#include "AppMgr/rows/InstanceRows.def"

// A record of the associated-plan name is built with type 7 and an empty value, and the property
// base removes it. There is no change counter.
int Instance::removePlanID(void* ctx)
{
    ApplNativeProperty record(ykinst::YK_PROP_ASSOCIATED_PLAN, 7, std::string(), 0);
    return guarded("Instance::removePlanID",
                     [&] { return ApplProperties::removeProperty(record, ctx, nullptr); });
}

// A type-7 setting read as a number with default 0. The output is set only on status 0: a stored 1
// gives true, while 0 or a negative number gives false.
int Instance::isVMInstance(bool& value, void* ctx)
{
    int number = 0;
    int status = readInstanceProperty<int>("Discovered VM Instance", 7, number, 0, ctx);
    if (status == 0) value = number > 0;
    return status;
}

// The refusal is both stored and returned, so getErrorString reports "Invalid data." afterwards.
int Instance::refuseInvalidData()
{
    clearErrors();
    errorText_ = "Invalid data.";
    return status_ = YK_INVALID_DATA;
}

int Instance::getGenericString(const char* name, std::string& value, void* ctx)
{
    // A null name is refused before any string is built from it.
    if (name == nullptr) return refuseInvalidData();
    // Generic strings are type-1 settings with the shared string default.
    return readInstanceProperty<std::string>(std::string(name), 1, value, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int Instance::setGenericString(const char* name, std::string& value, bool preservePIT, void* ctx)
{
    if (name == nullptr) return refuseInvalidData();
    // preservePIT_ takes the caller's value for this write, because writeInstanceProperty sends
    // preservePIT_ rather than an argument.
    ykrows::PitScope scope(preservePIT_, preservePIT);
    return writeInstanceProperty(std::string(name), 1, value, ctx);
}

// ---------------------------------------------------------------- content

void Instance::initContentCallback(unsigned long contentType, const std::string& text)
{
    // The content load calls this for each stored entry, adding the text to the list of its type.
    addToContentCache(static_cast<int>(contentType), text);
}

// This only sets how the content cache compares entries. The full update in updateContent uses
// that mode to find stored entries missing from the new list.
void Instance::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive)
        setContentCaseSensitive();
    else
        setContentCaseInsensitive();
}

// Both bools are ignored by initContent, so this is a plain content load.
int Instance::initAll(void* ctx) { return initContent(ctx, true, false); }

int Instance::initContent(void* ctx, bool, bool)
{
    clearErrors();
    // Unlike initProperties, the errors are cleared before the loaded check.
    if (isContentInitialized()) return 0;
    auto emptyAll = [this] {
        for (int type = YK_CONTENT_MIN_INDEX; type <= YK_CONTENT_MAX_INDEX; ++type) clearContentCache(type);
    };
    // Every type's list is emptied before the first attempt, so the loaded cache holds exactly
    // what this load delivers.
    emptyAll();
    // One reference time serves every attempt of the load.
    const long seconds = refSeconds();
    // A repeat after YK_APPMGR_LQSDB_NET_FALLBACK starts from empty lists, so
    // entries the failed attempt delivered are not held twice.
    return instCall(YK_ACCESS_READ, "Instance::initContent").repeatOnFallback(emptyAll).run([&](InstInterface& iface) {
        int status =
            iface.loadInstanceContent(instanceId_, seconds, errorText_, static_cast<ContentCallBack*>(this), ctx);
        // Only a complete load marks the cache as loaded, so a failed one is retried on the next
        // call.
        if (status == 0) setContentInitialized();
        return status;
    });
}

// This keeps a loaded cache in step after a write without reloading it. A type outside the content
// range is ignored.
void Instance::applyWrittenContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full)
{
    if (!ykIsContentType(type)) return;
    if (full) clearContentCache(static_cast<int>(type));  // add is the complete content now
    updateContentCache(static_cast<int>(type), add, del);
}

// errs is passed to the back-end write for per-entry results. The returned status is that of the
// write or of the first refusal.
int Instance::updateContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full,
                            void* ctx, int* errs)
{
    // The list an add or remove form handed over, passed straight here as a
    // full update by that form's call: only what that form asked for is sent.
    int formStatus = 0;
    // sendFormChanges returns true when it has handled the call, leaving the result in formStatus.
    // Its own calls pass full as false, so they cannot reach this branch again.
    if (full && sendFormChanges(type, add, del,
                                [&](const BackupContent& a, const BackupContent& d) {
                                    return Instance::updateContent(type, a, d, false, ctx, errs);
                                },
                                formStatus))
        return formStatus;
    // One label serves both the guard and the back-end call.
    static const char* const label = "Instance::updateContent";
    clearErrors();
    // acceptContent stores its own refusal, and that stored status is returned.
    if (!ykentity::acceptContent(add, del, *this)) return status_;
    return guarded(label, [&] {
        bool deleted = false;
        // isDeleted reads the record, so a lookup failure stops the write here.
        int status = isDeleted(deleted, ctx);
        if (status != 0) return status;
        if (deleted) {
            errorText_ = kUnavailableText;
            return YK_INSTANCE_UNAVAILABLE;
        }
        return instCall(YK_ACCESS_WRITE, label).run([&](InstInterface& iface) {
            // Deletions start as the caller's list. A full update on the Ruvadare adds to it.
            BackupContent deletions(del);
            if (full && onRuvadare()) {
                // The complete new list becomes explicit deletions of what is
                // stored and missing from it.
                if (!ykIsContentType(type)) {
                    errorText_ = "Content type out of range for a full update.";
                    return YK_BAD_CONTENT_TYPE;
                }
                if (!isContentInitialized()) {
                    // A cache that is not loaded may still hold the entries of
                    // an earlier load (the Ruvadare keeps them after each
                    // write); they are emptied so that only what is stored now
                    // is compared, and nothing stale is sent as a deletion.
                    for (int t = YK_CONTENT_MIN_INDEX; t <= YK_CONTENT_MAX_INDEX; ++t) clearContentCache(t);
                    // The stored content is loaded here through the same callback, on the
                    // interface already fetched for this write.
                    int loaded = iface.loadInstanceContent(instanceId_, 0, errorText_,
                                                           static_cast<ContentCallBack*>(this), ctx);
                    if (loaded != 0) {
                        EvDebug log;
                        log.Debug(label, "Error [%d] fetching existing content for instance [%lu]", loaded,
                                  instanceId_);
                        return loaded;
                    }
                }
                BackupContent::ItemList missing;
                // The entries of the cached list for this type that are absent from add become
                // deletions, using the cache's case mode. For example, stored {a, b, c} with add
                // {a, c} adds b to the deletions.
                getContentDifference(*accessContentCache()[type], add, missing, isContentCaseSensitive());
                for (const std::string* item : missing) deletions.addToContent(*item);
            }
            // The files type is flagged to the back end separately, and full is passed through as
            // well.
            int written = iface.writeInstanceContent(instanceId_, static_cast<int>(type), add.getList(),
                                                     deletions.getList(), type == YK_CONTENT_TYPE_FILES,
                                                     preservePIT_, full, errorText_, ctx, errs);
            if (written == 0) {
                // When the change needs a reload, the cache is marked not loaded and the next read
                // fetches it. Otherwise a loaded cache is patched with add and the caller's del.
                if (ykentity::changeReloadsCache(*this))
                    resetContentInitialized();
                else if (isContentInitialized())
                    applyWrittenContent(type, add, del, full);
            }
            return written;
        });
    });
}
