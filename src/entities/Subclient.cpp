// Subclient: record, roads to the subclient interface, property plumbing and
// the core settings of every subclient.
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

// ---------------------------------------------------------------- names
// Shared definitions and unit-local names are this unit's own copies;
// exported names are defined here once.
#define YK_PROPNAME_SHARED(id, literal) static const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#include "names/SubclientPropNames.def"

namespace {

// Names the accessors carry as literals.
const std::string kLastDataSP = "last data SP";
const std::string kLastLogSP = "last log SP";
const std::string kPlanParentEntityType = "Associated Plan Parent EntityType";
const std::string kPlanParentEntityId = "Associated Plan Parent EntityId";
const std::string kDCPlan = "Associated DC Plan";
const std::string kDCPlanParentEntityType = "Associated DC Plan Parent EntityType";
const std::string kDCPlanParentEntityId = "Associated DC Plan Parent EntityId";
const std::string kUseGlobalFilters = "use global filters";
const std::string kUseZSSettingForGlobalFilters = "use zs setting for global filters";
const std::string kUseSCPFilters = "use SCP filters";
const std::string kSingleInstancingOption = "Single Instancing Option";
// Client facts the back end delivers with the properties.
const std::string kClientReleaseId = "Client Release ID";
const std::string kClientId = "Client ID";
const std::string kIsNasClient = "Is NAS Client";
const std::string kUseVSSOptions = "Use VSS Options";
const std::string kUseVSSEnabled = "Use VSS Enabled";
const std::string kSRMDataCollectionOptions = "SRM Data Collection Options";
const std::string kArchiveRetentionMode = "Is Archive Retention Mode Enabled";
const std::string kDisableArchivingTurboRule = "Disable Archiving Turbo Rule";
// Also the content-bearing subclient's turbo switch.
const std::string kIsTurboSubclient = "Is Turbo Subclient";
// Names of Pelto, mail-store, service-level, Solr and company settings.
const std::string kPeltoFirstJobId = "Pelto:First Ful Job Id";
const std::string kPeltoArchivonType = "Pelto Archivon Type";
const std::string kOutlookAddinPrivateShare = "OutlookAddinStore Private Share";
const std::string kOutlookAddinPublicShare = "OutlookAddinStore Public Share";
const std::string kExcludeFromSLA = "Exclude from SLA";
const std::string kRPOMinutes = "RPO Minutes";
const std::string kRTOMinutes = "RTO Minutes";
const std::string kIgnoreStrikesBefore = "Ignore Strikes Before";
const std::string kUseSPBasedDaysRetention = "Use SP Based Days Retention";
const std::string kSolrIndexClientId = "Solr Index Client Id";
const std::string kTaggedCompanyId = "Tagged CompanyId";
const std::string kJobStartTime = "JobStartTime";
const std::string kExtentBackupDisabled = "Extent backup disabled";
const std::string kUseStoragePolicyRetention = "Use Storage Policy Retention";
const std::string kSourceContentMapping = "Source Content Mapping";
const std::string kSourceSubclientId = "Source Subclient Id";
const std::string kFilerMigratedSubclient = "Filer Migrated Subclient";
const std::string kBLRRecoveryOptionsXML = "Block Level Replication Recovery Options XML";
// The client property table's name of the same setting.
const std::string kDonotSingleInstanceEmail = "Do not Single Instance Email Messages";
const std::string kLastPreCmdChange = "last pre cmd change";
const std::string kLastPostCmdChange = "last post cmd change";
const std::string kLastContentChange = "last content change";
const std::string kLastDataArchChange = "last data arch change";
const std::string kLastIdxArchChange = "last idx arch change";

const char* const kInvalidData = "Invalid data.";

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

const std::string* turboTimeName(int type)
{
    switch (type) {
    case YK_BACKUP_TYPE_FULL: return &YK_PROP_TURBO_FULL_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_INCR: return &YK_PROP_TURBO_INCR_BACKUP_REFTIME;
    default: return nullptr;
    }
}

const std::string* removeAfterJobName(int type)
{
    switch (type) {
    case YK_BACKUP_TYPE_FULL: return &YK_PROP_REM_FULL_BACKUP_REFTIME;
    case YK_BACKUP_TYPE_INCR: return &YK_PROP_REM_INCR_BACKUP_REFTIME;
    default: return nullptr;
    }
}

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
    std::snprintf(text, sizeof text, "Pelto:last incr jobId client %d", clientId);
    return text;
}

// The tape or snap backup reference time, proper or temporary copy.
const std::string& bkpRefTimeName(bool tape, bool temporary)
{
    if (tape)
        return temporary ? YK_PROP_TEMP_TAPEBKP_REFERENCE_TIME : YK_PROP_TAPEBKP_REFERENCE_TIME;
    return temporary ? YK_PROP_TEMP_SNAPBKP_REFERENCE_TIME : YK_PROP_SNAPBKP_REFERENCE_TIME;
}

std::string keyedName(const std::string& name, unsigned long key)
{
    std::string text;
    BasicConversion::toString(key, text);
    return name + "_" + text;
}

}  // namespace

const YkPropNameRow* ykSubclientPropNameTable(size_t& count)
{
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
    static const YkPropNameRow rows[] = {
#include "names/SubclientPropNames.def"
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// ---------------------------------------------------------------- construction

Subclient::Subclient(unsigned long subclientId)
    : PropCallBack(),
      ApplProperties(),
      subclientId_(subclientId),
      platformType_(0),
      flags_(0),
      krpId_(0),
      krpTime_(0),
      origKrId_(2),
      status_(0),
      lookedUp_(false),
      modified_(false),
      preservePIT_(true)
{
    clearErrors();
}

Subclient::Subclient(const std::string& guid)
    : PropCallBack(),
      ApplProperties(),
      subclientId_(0),
      platformType_(0),
      flags_(0),
      krpId_(0),
      krpTime_(0),
      origKrId_(2),
      guid_(guid),
      status_(0),
      lookedUp_(false),
      modified_(false),
      preservePIT_(true)
{
    clearErrors();
}

// The copy also takes KRPid, KRPtime and OrigKRId: a copy that takes over
// the looked-up flag never looks up again, so it must hold the record
// fields the flag vouches for.
Subclient::Subclient(const Subclient& other)
    : PropCallBack(),
      ApplProperties(other),
      subclientId_(other.subclientId_),
      platformType_(other.platformType_),
      flags_(other.flags_),
      krpId_(other.krpId_),
      krpTime_(other.krpTime_),
      origKrId_(other.origKrId_),
      guid_(other.guid_),
      name_(other.name_),
      refTime_(ykentity::copyRefTime(other.refTime_.get())),
      status_(other.status_),
      errorString_(other.errorString_),
      lookedUp_(other.lookedUp_),
      modified_(other.modified_),
      preservePIT_(other.preservePIT_)
{
}

Subclient::~Subclient() = default;

Subclient& Subclient::operator=(const Subclient& other)
{
    if (this == &other)
        return *this;
    ApplProperties::operator=(other);
    std::unique_ptr<YKDate> date = ykentity::copyRefTime(other.refTime_.get());
    subclientId_ = other.subclientId_;
    name_ = other.name_;
    platformType_ = other.platformType_;
    flags_ = other.flags_;
    krpId_ = other.krpId_;
    krpTime_ = other.krpTime_;
    origKrId_ = other.origKrId_;
    guid_ = other.guid_;
    errorString_ = other.errorString_;
    lookedUp_ = other.lookedUp_;
    modified_ = other.modified_;
    preservePIT_ = other.preservePIT_;
    refTime_ = std::move(date);
    return *this;
}

// ---------------------------------------------------------------- identity

void Subclient::clearErrors()
{
    status_ = 0;
    errorString_.clear();
}

int Subclient::init(void*)
{
    return 0;
}

const std::string& Subclient::getErrorString(int) const
{
    return errorString_;
}

int Subclient::getSubclientId(unsigned long& subclientId, void* ctx)
{
    return ykentity::getLookedUp(*this, subclientId_, subclientId, ctx);
}

int Subclient::setSubclientId(unsigned long subclientId)
{
    subclientId_ = subclientId;
    lookedUp_ = false;
    resetPropsInitialized();
    resetAll();
    return 0;
}

int Subclient::getSubclientName(std::string& name, void* ctx)
{
    return ykentity::getLookedUp(*this, name_, name, ctx);
}

int Subclient::setSubclientName(const std::string& name, void* ctx)
{
    clearErrors();
    bool refused = false;
    int result = guarded("Subclient::setSubclientName", [&] {
        int status = lookup(ctx);
        if (status != 0 || name == name_)
            return status;
        // Only the default subclient may be named "default"; the refusal is
        // not recorded as the object's status.
        if ((flags_ & YK_SC_FLAG_DEFAULT) == 0 && strcasecmp(name.c_str(), "default") == 0) {
            refused = true;
            return 0;
        }
        return ykentity::updateField(*this, name_, name, ctx);
    });
    return refused ? -1 : result;
}

int Subclient::createDefaults(int kind, std::string& text, void* ctx)
{
    clearErrors();
    return guarded("Subclient::createDefaults", [&] {
        int status = kind == 5 ? setUsePrePostUser(1, ctx) : 0;
        text = errorString_;
        return status;
    });
}

// ---------------------------------------------------------------- reference time

int Subclient::setRefTime(const YKDate& date)
{
    try {
        if (!ykentity::changeRefTime(refTime_, date))
            return 0;
    } catch (...) {
        return YK_NEW_UNKNOWN_EXCEPTION;
    }
    resetPropsInitialized();
    resetAll();
    return 0;
}

void Subclient::clearRefTime()
{
    if (!ykentity::dropRefTime(refTime_))
        return;
    resetPropsInitialized();
    resetAll();
}

int Subclient::writeBackDefault(int absentStatus, const std::function<int()>& write)
{
    return status_ = ykentity::writeBackDefault(refSeconds(), absentStatus, write);
}

// ---------------------------------------------------------------- record

SCInterface* Subclient::getSCInterface()
{
    return ykDirectInterface<SCInterface>(platformType_, status_, errorString_, "Subclient::getSCInterface");
}

YkBackendCall<SCInterface> Subclient::scCall(YkAccessFlags access, const char* label)
{
    YkBackendCall<SCInterface> call(status_, errorString_);
    call.platformType(platformType_).getter([this] { return getSCInterface(); }).access(access).label(label);
    return call;
}

int Subclient::lookup(void* ctx)
{
    clearErrors();
    if (lookedUp_)
        return 0;
    const bool byGuid = subclientId_ == 0 && !guid_.empty();
    auto call = scCall(YK_ACCESS_READ, "Subclient::lookup");
    call.repeatOnFallback().sends({byGuid ? &guid_ : nullptr});
    return call.run([&](SCInterface& sc) {
        // The back end fills temporaries; the record takes them only on
        // success, so a failed lookup leaves it as it was.
        std::string name = name_;
        std::string guid = guid_;
        unsigned long flags = flags_, krpId = krpId_, krpTime = krpTime_, origKrId = origKrId_;
        unsigned long id = subclientId_;
        int status;
        if (byGuid)
            status = sc.lookupSubclientByGUID(guid_, name, flags, krpId, krpTime, origKrId, id, errorString_, ctx);
        else
            status = sc.lookupSubclientById(subclientId_, name, flags, krpId, krpTime, origKrId, guid, errorString_,
                                            ctx);
        if (status == 0) {
            name_.swap(name);
            guid_.swap(guid);
            flags_ = flags;
            krpId_ = krpId;
            krpTime_ = krpTime;
            origKrId_ = origKrId;
            subclientId_ = id;
            lookedUp_ = true;
        }
        return status;
    });
}

int Subclient::update(void* ctx)
{
    clearErrors();
    if (!lookedUp_) {
        // Nothing is sent for a record that was never read.
        EvEventWrapper log("Subclient::update");
        log.Debug(1, "%s", "Subclient object is getting modified without having initilized.");
        log.Debug(1, "%s", "No update will be done on Subclient Object.");
        return scCall(YK_ACCESS_WRITE, "Subclient::update").run([](SCInterface&) { return 0; });
    }
    return scCall(YK_ACCESS_WRITE, "Subclient::update").sends({&name_}).run([&](SCInterface& sc) {
        int status = sc.updateSubclient(subclientId_, name_, flags_, 1, krpId_, krpTime_, errorString_, ctx);
        if (status == 0) {
            lookedUp_ = !onRuvadare();
            modified_ = false;
        }
        return status;
    });
}

int Subclient::getKRPid(unsigned long& value, void* ctx)
{
    return ykentity::getCachedFirst(*this, krpId_, value, ctx);
}

int Subclient::getKRPtime(unsigned long& value, void* ctx)
{
    return ykentity::getCachedFirst(*this, krpTime_, value, ctx);
}

int Subclient::setKRPid(unsigned long value)
{
    return ykentity::setHeld(krpId_, value, modified_);
}

int Subclient::setKRPtime(unsigned long value)
{
    return ykentity::setHeld(krpTime_, value, modified_);
}

int Subclient::getOrigKRId(unsigned long& value, void* ctx)
{
    return ykentity::getCachedFirst(*this, origKrId_, value, ctx);
}

int Subclient::setOrigKRId(unsigned long value)
{
    return ykentity::setHeld(origKrId_, value, modified_);
}

int Subclient::getGUIDStr(std::string& guid, void* ctx)
{
    return ykentity::getLookedUp(*this, guid_, guid, ctx);
}

int Subclient::setGUIDStr(const std::string& guid, void* ctx)
{
    clearErrors();
    return guarded("Subclient::setGUIDStr", [&] {
        int status = lookup(ctx);
        if (status != 0 || guid == guid_)
            return status;
        return ykentity::updateField(*this, guid_, guid, ctx, true);
    });
}

// ---------------------------------------------------------------- property plumbing

int Subclient::getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                                     unsigned long propId)
{
    return addLoadedProperty(name, type, value, propId);
}

int Subclient::getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                           const std::string& value, unsigned long propId, bool)
{
    return updateLoadedProperty(name, type, value, propId);
}

int Subclient::initAll(void*)
{
    return 0;
}

void Subclient::resetAll()
{
}

int Subclient::initProperties(void* ctx)
{
    clearErrors();
    return ykentity::loadPropertiesOnce(*this, [&] {
        const long seconds = refSeconds();
        return scCall(YK_ACCESS_READ, "Subclient::initProperties")
            .repeatOnFallback([this] { clearProperties(); })
            .run([&](SCInterface& sc) {
                return sc.loadSubclientProperties(subclientId_, seconds, errorString_,
                                                  static_cast<PropCallBack*>(this), ctx);
            });
    });
}

int Subclient::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    return scCall(YK_ACCESS_WRITE, "Subclient::setProperties").run([&](SCInterface& sc) {
        int status = sc.writeSubclientProperties(subclientId_, list.getList(), preservePIT_, errorString_, ctx,
                                                 change);
        if (status == 0)
            ykentity::followWrite(*this, onRuvadare(), list);
        return status;
    });
}

int Subclient::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return scCall(YK_ACCESS_WRITE, "Subclient::removeProperties").run([&](SCInterface& sc) {
        int status = sc.removeSubclientProperties(subclientId_, list.getList(), preservePIT_, errorString_, ctx,
                                                  change);
        if (status == 0)
            ykentity::followRemoval(*this, onRuvadare(), list);
        return status;
    });
}

int Subclient::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    return removeProperties(names, preservePIT_, ctx, change);
}

int Subclient::removeProperties(const PropNameList& names, bool preservePIT, void* ctx, int* change)
{
    if (!ykentity::acceptNames(names, status_, errorString_)) return status_;
    return scCall(YK_ACCESS_WRITE, "Subclient::removeProperties").run([&](SCInterface& sc) {
        int status = sc.removeSubclientPropertiesByName(subclientId_, names, preservePIT, errorString_, ctx, change);
        if (status == 0)
            ykentity::followRemoval(*this, onRuvadare(), names);
        return status;
    });
}

int Subclient::getU64Property(const std::string& name, unsigned long long& value, void* ctx)
{
    return getProp(name, APPMGR_PROP_INT64, value, 0ULL, ctx);
}

// ---------------------------------------------------------------- recipes

int Subclient::getPropByName(const std::string& name, std::string& value, void* ctx, const std::string& def)
{
    return getProp(name, APPMGR_PROP_STRING, value, def, ctx);
}

int Subclient::removeProp(const std::string& name, int type, void* ctx, bool pitOff, int* change)
{
    clearErrors();
    std::optional<PitOff> off;
    if (pitOff)
        off.emplace(*this);
    return guarded("Subclient::removeProperty", [&] { return removeNamedProperty(name, type, ctx, change); });
}

int Subclient::testFlag(unsigned long bit, bool& value, void* ctx)
{
    return ykentity::testFlag(*this, flags_, bit, value, ctx);
}

int Subclient::changeFlag(unsigned long bit, bool on, FlagWrite how, void* ctx)
{
    clearErrors();
    int status = lookup(ctx);
    if (status != 0)
        return status;
    unsigned long changed = flags_;
    ykentity::changeFlag(changed, bit, on);
    if (how == FlagWrite::Immediate)
        return ykentity::updateField(*this, flags_, changed, ctx);
    flags_ = changed;
    modified_ = true;
    return status_ = 0;
}

// ---------------------------------------------------------------- plain accessors

#define YK_SC_GET(fn, T, name, code, def) \
    int Subclient::fn(T& value, void* ctx) { return getProp(name, code, value, def, ctx); }
#define YK_SC_GET_AS(fn, T, R, name, code, def) \
    int Subclient::fn(T& value, void* ctx) { return getPropAs<R>(name, code, value, def, ctx); }
#define YK_SC_GET_NO_DEFAULT(fn, T, name, code) \
    int Subclient::fn(T& value, void* ctx) { return getPropNoDefault<T>(name, code, value, ctx); }
#define YK_SC_GET_KEEP_NOT_FOUND(fn, T, name, code, def) \
    int Subclient::fn(T& value, void* ctx) { return getProp(name, code, value, def, ctx, YK_PROP_NOT_FOUND); }
#define YK_SC_GET_BY_NAME(fn, name, def) \
    int Subclient::fn(std::string& value, void* ctx) { return getPropByName(name, value, ctx, def); }
#define YK_SC_SET(fn, P, name, code) \
    int Subclient::fn(P value, void* ctx) { return setProp(name, code, value, ctx); }
#define YK_SC_SET_PIT_OFF(fn, P, name, code) \
    int Subclient::fn(P value, void* ctx) { return setPropPitOff(name, code, value, ctx); }
#define YK_SC_SET_FIXED(fn, name, code, value) \
    int Subclient::fn(void* ctx) { return setProp(name, code, value, ctx); }
#define YK_SC_REMOVE(fn, name, code) \
    int Subclient::fn(void* ctx) { return removeProp(name, code, ctx); }
#define YK_SC_FLAG(is, set, clear, bit, how)                                                          \
    int Subclient::is(bool& value, void* ctx) { return testFlag(bit, value, ctx); }                   \
    int Subclient::set(void* ctx) { return changeFlag(bit, true, FlagWrite::how, ctx); }              \
    int Subclient::clear(void* ctx) { return changeFlag(bit, false, FlagWrite::how, ctx); }
#include "names/SubclientAccessors.def"

#define YK_SC_READER(getter, T, ReadAs, nameId, literal, getCode, def, absentStatus, preset, opts) \
    int Subclient::getter(T& value, void* ctx)                                                   \
    {                                                                                            \
        return getRow<ReadAs>(nameId, getCode, value, def, absentStatus, preset, opts, ctx);     \
    }
#define YK_SC_WRITER(setter, SetParam, nameId, literal, setCode, opts) \
    int Subclient::setter(SetParam value, void* ctx) { return setRow(nameId, setCode, value, opts, ctx); }
#define YK_SC_FLAG_WRITE(is, set, clear, bit)                                                   \
    int Subclient::is(bool& value, void* ctx) { return testFlag(bit, value, ctx); }             \
    int Subclient::set(void* ctx) { return changeFlag(bit, true, FlagWrite::Immediate, ctx); }   \
    int Subclient::clear(void* ctx)                                                             \
    {                                                                                           \
        changeFlag(bit, false, FlagWrite::Immediate, ctx);                                      \
        return 0;                                                                               \
    }
#define YK_SC_FLAG_SWITCH(is, set, bit)                                                       \
    int Subclient::is(bool& value, void* ctx) { return testFlag(bit, value, ctx); }           \
    int Subclient::set(bool on, void* ctx) { return changeFlag(bit, on, FlagWrite::Immediate, ctx); }
#define YK_SC_FLAG_MARK(is, set, bit)                                                 \
    int Subclient::is(bool& value, void* ctx) { return testFlag(bit, value, ctx); }   \
    int Subclient::set(void* ctx) { return changeFlag(bit, true, FlagWrite::Immediate, ctx); }
#define YK_SC_FLAG_LATER_MARK(is, set, bit)                                           \
    int Subclient::is(bool& value, void* ctx) { return testFlag(bit, value, ctx); }   \
    int Subclient::set(void* ctx) { return changeFlag(bit, true, FlagWrite::Deferred, ctx); }
#define YK_SC_FLAG_LATER(is, set, clear, bit) \
    YK_SC_FLAG_LATER_MARK(is, set, bit)       \
    int Subclient::clear(void* ctx) { return changeFlag(bit, false, FlagWrite::Deferred, ctx); }
#include "names/SubclientFamilies.def"

// ---------------------------------------------------------------- plain settings with logic

int Subclient::setFilerMigratedSubclientFlag(void* ctx)
{
    return setRow(kFilerMigratedSubclient, APPMGR_PROP_BOOL, true, YK_SC_ROW_PLAIN, ctx);
}

// -1 is never stored: it removes the property, which then reads -1 again.
int Subclient::setJobStartTime(int startTime, void* ctx)
{
    if (startTime == -1)
        return removeProp(kJobStartTime, APPMGR_PROP_INT, ctx);
    return setRow(kJobStartTime, APPMGR_PROP_INT, startTime, YK_SC_ROW_TYPED, ctx);
}

// Turning the storage-policy retention on also lets user-deleted stubs
// expire at once; the second write follows only a successful first.
int Subclient::setUseStoragePolicyRetention(bool value, void* ctx)
{
    int status = setRow(kUseStoragePolicyRetention, APPMGR_PROP_BOOL, value, YK_SC_ROW_PLAIN, ctx);
    if (status != 0 || !value)
        return status;
    return setUserDeletedStubsExpirationDays(0, ctx);
}

// The archiving defaults in one call. A failing step (any non-zero status)
// ends the run with its status; what was written before it stays.
int Subclient::setDefaultArchivingProperty(bool archiving, void* ctx)
{
    clearErrors();
    if (archiving) {
        const std::function<int()> steps[] = {
            [&] { return setExtendedStoragePolicyRetention(true, ctx); },
            [&] { return setArchiveRetentionMode(true, ctx); },
            [&] { return setRetainItemsOnSourceIndefinitely(false, ctx); },
            [&] { return setUserDeletedStubsExpirationDays(-1, ctx); },
            [&] { return setBackupOnlyArchivingFiles(true, ctx); },
        };
        for (const auto& step : steps) {
            const int status = step();
            if (status != 0)
                return status_ = status;
        }
    }
    return status_ = setEnableRedundancyForDataBackedup(false, ctx);
}

// ---------------------------------------------------------------- time zone

void Subclient::extractTimeZone(const std::string& text, TimeZoneData& tz) const
{
    yktz::extractTimeZone(text, tz, "Subclient::extractTimeZone");
}

void Subclient::encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    yktz::encodeTimeZone(tz, text);
}

int Subclient::getTimeZone(TimeZoneData& tz, void* ctx)
{
    return getTimeZone(tz, false, ctx);
}

// wholeText: the stored text, unparsed, into the name (cut to its capacity).
// Absent: the defaults, answered with YK_PROP_NOT_FOUND.
int Subclient::getTimeZone(TimeZoneData& tz, bool wholeText, void* ctx)
{
    std::string text;
    const int status = getRow<std::string>(YK_PROP_SUBCLIENT_TIMEZONE, APPMGR_PROP_STRING, text, YK_SC_KEEP,
                                           YK_PROP_NOT_FOUND, YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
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
    encodeTimeZone(tz, text);
    return setRow(YK_PROP_SUBCLIENT_TIMEZONE, APPMGR_PROP_STRING, text, YK_SC_ROW_PLAIN, ctx);
}

// ---------------------------------------------------------------- NDMP Unicode and IBM i DR libraries

namespace {
const std::string* const kNdmpUnicodeNames[] = {&YK_PROP_NDMP_UTF8_VOLUMES_INFO, &YK_PROP_NDMP_NOT_UTF8_VOLUMES_INFO,
                                                &YK_PROP_NDMP_UNKNOWN_UTF8_VOLUMES_INFO};
const char kIbmiLibraryOpen[] = "<App_IBMIDRBackupLibraryPath path=\"";
const char kIbmiLibraryClose[] = "\"/>";
}  // namespace

// A failed read of the first text ends the read; a failed read of a later one
// does not stop the others but is the answer (the first such failure, with
// its text). Texts of failed reads keep their values.
int Subclient::getNdmpUnicodeInfo(std::string& utf8, std::string& notUtf8, std::string& unknown, void* ctx)
{
    std::string* const texts[] = {&utf8, &notUtf8, &unknown};
    int failure = 0;
    std::string failureText;
    for (int i = 0; i < 3; ++i) {
        const int status = getRow<std::string>(*kNdmpUnicodeNames[i], APPMGR_PROP_STRING, *texts[i], std::string(),
                                               0, YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
        if (status != 0 && i == 0)
            return status;
        if (status != 0 && failure == 0) {
            failure = status;
            failureText = errorString_;
        }
    }
    if (failure != 0) {
        errorString_ = failureText;
        status_ = failure;
    }
    return status_;
}

// An empty text removes its property. The three go with the preserve-PIT
// flag off; the first failure ends the run.
int Subclient::setNdmpUnicodeInfo(const std::string& utf8, const std::string& notUtf8, const std::string& unknown,
                                  void* ctx)
{
    const std::string* const texts[] = {&utf8, &notUtf8, &unknown};
    clearErrors();
    PitOff off(*this);
    for (int i = 0; i < 3; ++i) {
        const int status = texts[i]->empty() ? removeProp(*kNdmpUnicodeNames[i], APPMGR_PROP_STRING, ctx)
                                             : setProp(*kNdmpUnicodeNames[i], APPMGR_PROP_STRING, *texts[i], ctx);
        if (status != 0)
            return status;
    }
    return status_;
}

int Subclient::removeNdmpUnicodeInfo(void* ctx)
{
    const std::string none;
    return setNdmpUnicodeInfo(none, none, none, ctx);
}

// The paths of the stored run of <App_IBMIDRBackupLibraryPath path="..."/>
// elements, appended in order. Pieces are cut at each closing text; a piece
// that does not begin with the element (case ignored) is skipped.
int Subclient::getIbmiDrBackupLibraryPaths(std::vector<std::string>& paths, void* ctx)
{
    std::string xml;
    const int status = getRow<std::string>(YK_PROP_IBMi_DR_BACKUP_LIBRARY_PATH_XML, APPMGR_PROP_STRING, xml,
                                           YK_SC_KEEP, YK_PROP_NOT_FOUND, YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
    if (status != 0)
        return status;
    return guarded("Subclient::getIbmiDrBackupLibraryPaths", [&] {
        const std::size_t openLength = sizeof kIbmiLibraryOpen - 1;
        const std::size_t closeLength = sizeof kIbmiLibraryClose - 1;
        std::size_t from = 0;
        while (from < xml.size()) {
            std::size_t end = xml.find(kIbmiLibraryClose, from);
            if (end == std::string::npos)
                end = xml.size();
            if (end - from >= openLength && strncasecmp(xml.c_str() + from, kIbmiLibraryOpen, openLength) == 0)
                paths.push_back(xml.substr(from + openLength, end - from - openLength));
            from = end + closeLength;
        }
        return 0;
    });
}

// ---------------------------------------------------------------- runtime forecasts

namespace {

// The key of one phase combination: the operation types and the level widened
// with their sign for the three "%lu", the three integers for the "%d".
std::string phaseKey(const std::string& pattern, YKOpType first, YKOpType second, YKBkpLevel level, int a, int b,
                     int c)
{
    char key[512] = {};
    std::snprintf(key, sizeof key, pattern.c_str(), static_cast<unsigned long>(static_cast<long>(first)),
                  static_cast<unsigned long>(static_cast<long>(second)),
                  static_cast<unsigned long>(static_cast<long>(level)), a, b, c);
    return key;
}

// The values in decimal, each followed by the separator (trailing) or
// between them.
std::string joinInts(const std::vector<int>& values, bool trailing)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !trailing)
            text += ',';
        text += std::to_string(values[i]);
        if (trailing)
            text += ',';
    }
    return text;
}

}  // namespace

// Runtimes and the calculation time are read as unsigned 64-bit numbers and
// keep their low 32 bits.
int Subclient::getForecastedRuntime(std::string key, unsigned int& runtime, void* ctx)
{
    return getRow<unsigned long long>(key, APPMGR_PROP_ULONG, runtime, 0U, 0, YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
}

int Subclient::setForecastedRuntime(std::string key, unsigned int runtime, void* ctx)
{
    return setRow(key, APPMGR_PROP_ULONG, runtime, YK_SC_ROW_PIT_OFF, ctx);
}

int Subclient::getAnomalousRuntime(std::string key, unsigned int& runtime, void* ctx)
{
    return getForecastedRuntime(std::move(key), runtime, ctx);
}

int Subclient::setAnomalousRuntime(std::string key, unsigned int runtime, void* ctx)
{
    return setForecastedRuntime(std::move(key), runtime, ctx);
}

int Subclient::getArimaParamCalcTime(std::string key, int& time, void* ctx)
{
    return getRow<unsigned long long>(key, APPMGR_PROP_ULONG, time, 0, 0, YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
}

int Subclient::setArimaParamCalcTime(std::string key, int time, void* ctx)
{
    return setRow(key, APPMGR_PROP_ULONG, time, YK_SC_ROW_PIT_OFF, ctx);
}

// Every value is followed by ",", the last one too.
int Subclient::setArimaParam(std::string key, std::vector<int> params, void* ctx)
{
    return setRow(key, APPMGR_PROP_STRING, joinInts(params, true), YK_SC_ROW_PIT_OFF, ctx);
}

// The caller's text is emptied first and stays empty on any failure; an
// absent combination answers YK_PROP_NOT_FOUND.
int Subclient::getDynamicPhasePercentage(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                         std::string& text, void* ctx)
{
    return getRow<std::string>(phaseKey(YK_PROP_DYNAMIC_PHASE_PERCENTAGE, first, second, level, a, b, c),
                               APPMGR_PROP_STRING, text, std::string(), YK_PROP_NOT_FOUND, std::string(),
                               YK_SC_ROW_PLAIN, ctx);
}

int Subclient::getDynamicPhaseTimings(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                      std::string& text, void* ctx)
{
    return getRow<std::string>(phaseKey(YK_PROP_DYNAMIC_PHASE_TIMING, first, second, level, a, b, c),
                               APPMGR_PROP_STRING, text, std::string(), YK_PROP_NOT_FOUND, std::string(),
                               YK_SC_ROW_PLAIN, ctx);
}

int Subclient::setDynamicPhasePercentage(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                         const std::vector<int>& percentages, void* ctx)
{
    return setRow(phaseKey(YK_PROP_DYNAMIC_PHASE_PERCENTAGE, first, second, level, a, b, c), APPMGR_PROP_STRING,
                  joinInts(percentages, false), YK_SC_ROW_PLAIN, ctx);
}

// ---------------------------------------------------------------- disk-cleanup file types and owners

namespace {

// "%name%": a group of file types (the entry "%" names the empty group).
bool fileTypeGroup(const std::string& entry, std::string& name)
{
    if (entry.empty() || entry[0] != '%' || entry.rfind('%') != entry.size() - 1)
        return false;
    name = entry.size() < 2 ? std::string() : entry.substr(1, entry.size() - 2);
    return true;
}

}  // namespace

// The plain entries in stored order, then the extensions of every group in
// the order of the back end's answer (each without its first "\/\/" run).
// The caller's list is appended to.
int Subclient::getExpandedDiskCleanupFileTypes(std::list<std::string>& types, void* ctx)
{
    const char* const label = "Subclient::getExpandedDiskCleanupFileTypes";
    EvEvent log(label);
    std::string xml;
    const int status = getDiskCleanupFileTypesXML(xml, ctx);
    if (status != 0)
        return status;
    return guarded(label, [&] {
        App::DiskCleanupFileTypes stored;
        stored.unserialize(xml);
        const std::vector<std::string>& entries = ykmsg::texts(stored, ykmsg::kDiskCleanupFileTypes);
        if (entries.empty()) {
            log.Error(label, "%s", "Disk Cleanup File Type list is empty/NULL in DB.");
            return 0;
        }
        std::vector<std::string> groups;
        for (const std::string& entry : entries) {
            std::string name;
            if (fileTypeGroup(entry, name))
                groups.push_back(name);
            else
                types.push_back(entry);
        }
        if (groups.empty())
            return 0;

        App::FileTypesAndExtensionsReq request;
        ykmsg::setTexts(request, ykmsg::kFileTypesRequestGroups, groups);
        std::string text;
        int result = request.serialize(text, false);
        if (result != 0) {
            log.Error(label, "Unable to serialize request XML [%s] ", ykservice::maskSecretXmlAt(-1, text).c_str());
            return result;
        }
        log.DebugLvl(label, 3, "App_FileTypesAndExtensionsReq request XML [%s] ",
                     ykservice::maskSecretXmlAt(3, text).c_str());
        result = getExtensionForFileType(text, ctx);
        if (result != 0)
            return result;
        App::FileTypesAndExtensionsResp response;
        result = response.unserialize(text);
        if (result != 0) {
            log.Error(label, "Unable to unserialize response XML [%s] ", ykservice::maskSecretXmlAt(-1, text).c_str());
            return result;
        }
        log.DebugLvl(label, 3, "App_FileTypesAndExtensionsResp response XML [%s] ",
                     ykservice::maskSecretXmlAt(3, text).c_str());
        for (QMMessageBase& group : ykmsg::entries(response, ykmsg::kFileTypesResponseGroups)) {
            for (std::string extension : ykmsg::texts(group, ykmsg::kFileTypeExtensions)) {
                const std::string::size_type marker = extension.find("\\/\\/");
                if (marker != std::string::npos)
                    extension.erase(marker, 4);
                types.push_back(std::move(extension));
            }
        }
        return 0;
    });
}

// The stored owner entries, appended; an absent property adds none.
int Subclient::getDiskCleanUpFileOwnerInfo(std::list<App::OwnerInfo>& owners, void* ctx)
{
    std::string xml;
    const int status = getRow<std::string>(YK_PROP_DISK_CLEANUP_FILE_OWNER_INFO, APPMGR_PROP_STRING, xml,
                                           std::string(), 0, YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
    if (status != 0 || xml.empty())
        return status;
    return guarded("Subclient::getDiskCleanUpFileOwnerInfo", [&] {
        App::DiskCleanupFileOwnerInfo info;
        info.unserialize(xml);
        for (const QMMessageBase& entry : ykmsg::entries(info, ykmsg::kDiskCleanupOwners))
            owners.emplace_back(entry);
        return 0;
    });
}

// ---------------------------------------------------------------- block-level replication

namespace {

// Volume names are packed "first+second" joined by ','; a name holding either
// separator could not be read back as written.
bool packableVolume(const std::string& volume)
{
    return volume.find_first_of(",+") == std::string::npos;
}

}  // namespace

// The caller's map is emptied first, so every failure leaves it empty. A
// later pair for the same volume replaces an earlier one; parent ids keep
// their low 32 bits.
int Subclient::getParentVolumeSubclientMapBLRSC(std::map<std::string, int>& parents, void* ctx)
{
    parents.clear();
    std::string xml;
    const int status = getRow<std::string>(YK_BLR_REP_PARENT_SUBCLIENT_ID, APPMGR_PROP_STRING, xml,
                                           std::string("<App_FSBLRParentVolumeSubclientMap />"), 0, YK_SC_KEEP,
                                           YK_SC_ROW_PLAIN, ctx);
    if (status != 0)
        return status;
    return guarded("Subclient::getParentVolumeSubclientMapBLRSC", [&] {
        App::FSBLRParentVolumeSubclientMap map;
        map.unserialize(xml);
        for (const QMMessageBase& pair : ykmsg::entries(map, ykmsg::kBLRParentMapPairs))
            parents[ykmsg::text(pair, ykmsg::kBLRPairVolume)] =
                static_cast<int>(static_cast<std::uint32_t>(ykmsg::number(pair, ykmsg::kBLRPairParentId)));
        return 0;
    });
}

// A map that cannot be serialised is not written: its status is the answer.
int Subclient::setParentVolumeSubclientMapBLRSC(const std::map<std::string, int>& parents, void* ctx)
{
    clearErrors();
    std::string xml;
    const int status = guarded("Subclient::setParentVolumeSubclientMapBLRSC", [&] {
        App::FSBLRParentVolumeSubclientMap map;
        std::vector<QMMessageBase> pairs;
        pairs.reserve(parents.size());
        for (const auto& entry : parents) {
            App::FSBLRVolumeSubclientPair pair;
            ykmsg::setText(pair, ykmsg::kBLRPairVolume, entry.first);
            ykmsg::setNumber(pair, ykmsg::kBLRPairParentId, entry.second);
            pairs.push_back(std::move(pair));
        }
        if (!pairs.empty())
            ykmsg::setEntries(map, ykmsg::kBLRParentMapPairs, pairs);
        const int result = map.serialize(xml, false);
        if (result != 0)
            errorString_ = QMMessageBase::statusText(result);
        return result;
    });
    if (status != 0)
        return status;
    return setRow(YK_BLR_REP_PARENT_SUBCLIENT_ID, APPMGR_PROP_STRING, xml, YK_SC_ROW_PLAIN, ctx);
}

// The distinct parent ids, ascending; the list is emptied first.
int Subclient::getParentSubclientIdForBLRSC(std::vector<int>& ids, void* ctx)
{
    ids.clear();
    std::map<std::string, int> parents;
    const int status = getParentVolumeSubclientMapBLRSC(parents, ctx);
    if (status != 0)
        return status;
    std::set<int> distinct;
    for (const auto& entry : parents)
        distinct.insert(entry.second);
    ids.assign(distinct.begin(), distinct.end());
    return status_;
}

int Subclient::getParentSubclientIdForBLRSC(int& id, void* ctx)
{
    std::vector<int> ids;
    const int status = getParentSubclientIdForBLRSC(ids, ctx);
    if (status == 0 && !ids.empty())
        id = ids.front();
    return status;
}

int Subclient::setSynthFullYetToRunForBLR(void* ctx)
{
    return setRow(YK_BLR_YET_TO_RUN_SYNTH_FULL, APPMGR_PROP_INT, 1, YK_SC_ROW_PLAIN, ctx);
}

// Neither clears nor stores the object's status: the removal's answer only.
int Subclient::removeSynthFullYetToRunForBLR(void* ctx)
{
    const int kept = status_;
    const std::string keptText = errorString_;
    const int status = removeProp(YK_BLR_YET_TO_RUN_SYNTH_FULL, APPMGR_PROP_INT, ctx);
    status_ = kept;
    errorString_ = keptText;
    return status;
}

// Pairs "a+b" joined by ','; entries that do not split into two parts are
// skipped. The caller's list is appended to.
int Subclient::getBLRVolumePairs(std::vector<Common::BLRFSVolumePair>& pairs, void* ctx)
{
    std::string text;
    const int status = getRow<std::string>(YK_PROP_FS_BLR_VOLUME_PAIRS, APPMGR_PROP_STRING, text, std::string(), 0,
                                           YK_SC_KEEP, YK_SC_ROW_PLAIN, ctx);
    if (status != 0 || text.empty())
        return status;
    return guarded("Subclient::getBLRVolumePairs", [&] {
        std::string::size_type from = 0;
        while (from <= text.size()) {
            std::string::size_type end = text.find(',', from);
            if (end == std::string::npos)
                end = text.size();
            const std::string entry = text.substr(from, end - from);
            const std::string::size_type plus = entry.find('+');
            if (plus != std::string::npos && entry.find('+', plus + 1) == std::string::npos) {
                Common::BLRFSVolumePair pair;
                ykmsg::setText(pair, ykmsg::kBLRVolumePairFirst, entry.substr(0, plus));
                ykmsg::setText(pair, ykmsg::kBLRVolumePairSecond, entry.substr(plus + 1));
                pairs.push_back(std::move(pair));
            }
            from = end + 1;
        }
        return 0;
    });
}

// A volume holding ',' or '+' would be split apart on the next read: such a
// list is refused with YK_INVALID_DATA and nothing is written.
int Subclient::setBLRVolumePairs(const std::vector<Common::BLRFSVolumePair>& pairs, void* ctx)
{
    clearErrors();
    std::string text;
    for (const Common::BLRFSVolumePair& pair : pairs) {
        const std::string first = ykmsg::text(pair, ykmsg::kBLRVolumePairFirst);
        const std::string second = ykmsg::text(pair, ykmsg::kBLRVolumePairSecond);
        if (!packableVolume(first) || !packableVolume(second)) {
            errorString_ = kInvalidData;
            return status_ = YK_INVALID_DATA;
        }
        if (!text.empty())
            text += ',';
        text += first + "+" + second;
    }
    return setRow(YK_PROP_FS_BLR_VOLUME_PAIRS, APPMGR_PROP_STRING, text, YK_SC_ROW_PLAIN, ctx);
}

// Sends the parents' source jobs to the Ruvadare with the full 64-bit
// subclient id. A request that cannot be serialised is not sent; a failure
// is stored in the object with its text.
int Subclient::setBLRSCSourceBackupJobs(const std::vector<Plx::BLRFSSourceJobs>& jobs, void* ctx)
{
    const char* const label = "Subclient::setBLRSCSourceBackupJobs";
    EvEvent log(label);
    clearErrors();
    return guarded(label, [&] {
        Plx::SetBLRSubclientParentJobs message;
        ykmsg::setNumber(message, ykmsg::kBLRParentJobsSubclientId, static_cast<std::int64_t>(subclientId_));
        ykmsg::setEntries(message, ykmsg::kBLRParentJobsSourceJobs, jobs);
        std::string request;
        int result = message.serialize(request, false);
        if (result != 0) {
            errorString_ = QMMessageBase::statusText(result);
            return result;
        }
        App_ExecuteSP gateway;
        std::string response;
        result = gateway.executeStoredProcedure(ykmsg::kSetBLRSubclientParentJobsId, request, response, ctx);
        if (result != 0) {
            log.Error(label, "Failed to execute App::Tag_SetBLRSubclientParentJobs. Input XML [%s]",
                      ykservice::maskSecretXmlAt(-1, request).c_str());
            errorString_ = gateway.getErrorString();
        }
        return result;
    });
}

// ---------------------------------------------------------------- plan settings

int Subclient::getPlanParentEntity(int& entityType, int& entityId, void* ctx)
{
    int status = getProp(kPlanParentEntityType, APPMGR_PROP_INT, entityType, -1, ctx);
    if (status != 0)
        return status;
    return getProp(kPlanParentEntityId, APPMGR_PROP_INT, entityId, -1, ctx);
}

int Subclient::setPlanParentEntity(int entityType, int entityId, void* ctx)
{
    int status = setProp(kPlanParentEntityType, APPMGR_PROP_INT, entityType, ctx);
    if (status != 0)
        return status;
    status = setProp(kPlanParentEntityId, APPMGR_PROP_INT, entityId, ctx);
    if (status != 0) {
        // Take the first half back out; the second write's failure stands.
        const std::string text = errorString_;
        removeProp(kPlanParentEntityType, APPMGR_PROP_INT, ctx);
        status_ = status;
        errorString_ = text;
    }
    return status;
}

int Subclient::removePlanParentEntity(void* ctx)
{
    int status = removeProp(kPlanParentEntityType, APPMGR_PROP_INT, ctx);
    if (status != 0)
        return status;
    return removeProp(kPlanParentEntityId, APPMGR_PROP_INT, ctx);
}

int Subclient::getDCPlanID(int& planId, int& parentEntityType, int& parentEntityId, void* ctx)
{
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
    int status = getProp(YK_USE_VORTIC, APPMGR_PROP_BOOL, stored, false, ctx, YK_PROP_NOT_FOUND);
    if (status == 0)
        value = stored;
    if (status != YK_PROP_NOT_FOUND)
        return status;
    // Never stored: on for releases above 15 that back up a DDB.
    unsigned long release = 0;
    status = getClientVersion(release, ctx);
    if (status != 0)
        return status;
    bool ddb = false;
    if (release > 15) {
        status = getDDBbackupFlag(ddb, ctx);
        if (status != 0)
            return status;
    }
    value = ddb;
    return status_ = 0;
}

int Subclient::setUseGlobalFilters(bool value, void* ctx)
{
    int status = setProp(kUseGlobalFilters, APPMGR_PROP_BOOL, value, ctx);
    if (value && status == 0)
        return setUseZSSettingForGlobalFilters(false, ctx);
    return status;
}

int Subclient::setUseZSSettingForGlobalFilters(bool value, void* ctx)
{
    int status = setProp(kUseZSSettingForGlobalFilters, APPMGR_PROP_BOOL, value, ctx);
    if (value && status == 0)
        return setUseGlobalFilters(false, ctx);
    return status;
}

// ---------------------------------------------------------------- pre and post commands

int Subclient::writeCommand(const std::string& prefix, const std::string& kind, const std::string* command,
                            int changeType, void* ctx, int* change)
{
    const std::string name = prefix + " " + kind;
    int indicator = 0;
    int status = command != nullptr ? setProp(name, APPMGR_PROP_STRING, *command, ctx, &indicator)
                                    : removeProp(name, APPMGR_PROP_STRING, ctx, false, &indicator);
    if (status != 0 || indicator != YK_COMMAND_CHANGED_INDICATOR || change == nullptr)
        return status;
    *change = changeType;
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
    return getPropByName(YK_PROP_PRECOMMAND_PREFIX + " " + kind, command, ctx);
}

int Subclient::getPostCommand(const std::string& kind, std::string& command, void* ctx)
{
    return getPropByName(YK_PROP_POSTCOMMAND_PREFIX + " " + kind, command, ctx);
}

int Subclient::setRangedInt(const std::string& name, int value, bool accepted, void* ctx)
{
    if (accepted)
        return setProp(name, APPMGR_PROP_INT, value, ctx);
    clearErrors();
    errorString_ = kInvalidData;
    return status_ = YK_INVALID_DATA;
}

int Subclient::setUseCMUser(int value, void* ctx)
{
    return setRangedInt(YK_PROP_USE_CREDENTIAL_USER, value, value == 0 || value == 3, ctx);
}

int Subclient::setUsePrePostUser(int value, void* ctx)
{
    return setRangedInt(YK_PROP_USE_PREPOST_USER, value, value >= 0 && value <= 2, ctx);
}

// ---------------------------------------------------------------- streams

int Subclient::getMaxNumberOfStreamsExchange(int& value, void* ctx)
{
    int status = getPropNoDefault<int>(YK_PROP_NUMBER_OF_STREAMS_EXCHANGE, APPMGR_PROP_INT, value, ctx);
    if (status == YK_PROP_NOT_FOUND)
        return getMaxNumberOfStreams(value, nullptr);
    return status;
}

int Subclient::isUseMultipleStreamsWithinDriveSet(bool& isSet, void* ctx)
{
    isSet = false;
    bool stored = false;
    int status = getPropNoDefault<bool>(YK_PROP_USE_MULTIPLE_STREAMS_WITHIN_DRIVE, APPMGR_PROP_BOOL, stored, ctx);
    if (status == 0)
        isSet = true;
    return status;
}

// ---------------------------------------------------------------- reference times

// Reference times are written as 64-bit seconds ("%ld") and read back as
// such; times past the 32-bit range survive the round trip.
int Subclient::getBackupTime(int type, BackupRefTime& time, void* ctx)
{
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
    int status = setPropPitOff(*name, APPMGR_PROP_UINT, time.toUnixTime(), ctx);
    // A failed write is the answer; the turbo copy follows a stored time only.
    if (status != 0 || turboTimeName(type) == nullptr)
        return status;
    return copyRefTime(type, ctx);
}

int Subclient::copyRefTime(int type, void* ctx)
{
    clearErrors();
    BackupRefTime time(0);
    int status = getBackupTime(type, time, ctx);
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
    return removeProp(*name, APPMGR_PROP_UINT, ctx, true);
}

int Subclient::removeBackupTimeAfterCurrentJob(int type, YKClearReason reason, void* ctx)
{
    clearErrors();
    const std::string* name = removeAfterJobName(type);
    if (name == nullptr)
        return YK_INVALID_DATA;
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
    return removeProp(*name, APPMGR_PROP_UINT, ctx, true);
}

int Subclient::getChangeTimeStamp(ChangeRefTime& time, void* ctx)
{
    clearErrors();
    const std::string* name = changeTimeName(time.getChangeType());
    if (name == nullptr)
        return YK_INVALID_DATA;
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
    return setPropPitOff(*name, APPMGR_PROP_ULONG, time.toUnixTime(), ctx);
}

// ---------------------------------------------------------------- cycle numbers

int Subclient::incrementCycle(int (Subclient::*get)(unsigned long&, void*),
                              int (Subclient::*set)(const unsigned long&, void*), void* ctx)
{
    unsigned long value = 0;
    int status = (this->*get)(value, ctx);
    if (status != 0)
        return status;
    return (this->*set)(value + 1, ctx);
}

int Subclient::incrementKeyedCycle(unsigned long key, int (Subclient::*get)(unsigned long, unsigned long&, void*),
                                   int (Subclient::*set)(unsigned long, const unsigned long&, void*), void* ctx)
{
    unsigned long value = 0;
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
    if (status != 0 && status != YK_PROP_NOT_FOUND)
        return status;
    return setArchivalCycleNum(value + 1, ctx);
}

// ---------------------------------------------------------------- second group

int Subclient::isFailOverToSPdataPaths(unsigned long selector, bool& value, void* ctx)
{
    const std::string& name =
        selector == 1 ? YK_PROP_FULL_FAILOVER_TO_SP_DATAPATHS : YK_PROP_NONFULL_FAILOVER_TO_SP_DATAPATHS;
    return getProp(name, APPMGR_PROP_BOOL, value, false, ctx);
}

int Subclient::setFailOverToSPdataPaths(unsigned long selector, const bool& value, void* ctx)
{
    const std::string& name =
        selector == 1 ? YK_PROP_FULL_FAILOVER_TO_SP_DATAPATHS : YK_PROP_NONFULL_FAILOVER_TO_SP_DATAPATHS;
    return setProp(name, APPMGR_PROP_BOOL, value, ctx);
}

int Subclient::setSingleInstancingOption(unsigned long value, void* ctx)
{
    if (value <= 2)
        return setProp(kSingleInstancingOption, APPMGR_PROP_INT, value, ctx);
    clearErrors();
    errorString_ = kInvalidData;
    return status_ = YK_INVALID_DATA;
}

int Subclient::setVerifySyntheticFull(void* ctx)
{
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
        if (record == nullptr)
            return status == YK_PROP_NOT_FOUND ? 0 : status;
        StringParser parser(record->getValueString(), client_delimiter[0]);
        std::list<std::string> names;
        for (std::string& item : parser.getComponents(0)) {
            transform_string_decode(item, ' ', '+');
            names.push_back(std::move(item));
        }
        proxies.splice(proxies.end(), names);
        return 0;
    });
}

int Subclient::getBackupHost(unsigned long& hostId, void* ctx)
{
    return scCall(YK_ACCESS_READ, "Subclient::getBackupHost").repeatOnFallback().run([&](SCInterface& sc) {
        return sc.readBackupHost(subclientId_, hostId, errorString_, ctx);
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
        .run([&](SCInterface& sc) {
            return sc.writePairField(pairId, fieldCode, number, text, errorText, preservePIT, ctx);
        });
}

// ---------------------------------------------------------------- symbolic links
// One type-124 property per link. Link names match exactly (byte by byte)
// everywhere; records of other type codes are never taken for links.

namespace {

std::vector<std::string> associationsOf(const ApplProperty& record)
{
    SymbolicLinkProperty link(record.getNameString(), record.getValueString());
    SymbolicLinkProperty::List items;
    link.GetValue(items);
    return std::vector<std::string>(items.begin(), items.end());
}

bool isLink(const ApplProperty* record)
{
    return record != nullptr && static_cast<int>(record->getType()) == APPMGR_PROP_SYMBOLIC_LINK;
}

}  // namespace

int Subclient::getSymbolicLinkContentAssociations(SymbolicLinkAssociations& links, void* ctx)
{
    clearErrors();
    return guarded("Subclient::getSymbolicLinkContentAssociations", [&] {
        PropertiesList current;
        int status = getProperties(current, ctx);
        if (status != 0)
            return status;
        // Of two link records of one name the first answers, as in every
        // other read of the cache.
        SymbolicLinkAssociations read;
        for (const ApplProperty* record : current)
            if (isLink(record))
                read.emplace(record->getNameString(), associationsOf(*record));
        for (auto& entry : read)
            links[entry.first] = std::move(entry.second);
        return 0;
    });
}

int Subclient::updateSymbolicLinkAssociations(const SymbolicLinkAssociations& links, void* ctx)
{
    clearErrors();
    return guarded("Subclient::updateSymbolicLinkAssociations", [&] {
        PropertiesList current;
        int status = getProperties(current, ctx);
        if (status != 0)
            return status;
        std::map<std::string, const ApplProperty*> stored;
        for (const ApplProperty* record : current)
            if (isLink(record))
                stored.emplace(record->getNameString(), record);

        // Every link of the map, in map order; a stored link keeps its id.
        // The cache changes only when the write succeeds.
        PropertiesList update;
        for (const auto& link : links) {
            SymbolicLinkProperty::List items(link.second.begin(), link.second.end());
            auto record = std::make_unique<SymbolicLinkProperty>(link.first, items);
            auto found = stored.find(link.first);
            if (found != stored.end())
                record->setPropId(found->second->getPropId());
            update.adopt(record.release());
        }

        // Stored links the map does not name go first, one removal each; a
        // failed removal ends the update before anything is written.
        for (const ApplProperty* record : current) {
            if (!isLink(record) || links.count(record->getNameString()) != 0)
                continue;
            SymbolicLinkProperty stale(record->getNameString(), record->getValueString());
            stale.setPropId(record->getPropId());
            status = ApplProperties::removeProperty(stale, ctx, nullptr);
            if (status != 0)
                return status;
        }
        return setProperties(update, ctx, nullptr);
    });
}

// ---------------------------------------------------------------- property families

int Subclient::getSRMDataCollectionOptions(unsigned long& value, void* ctx)
{
    int status = getPropNoDefault<unsigned long>(kSRMDataCollectionOptions, APPMGR_PROP_ULONG, value, ctx);
    if (status != YK_PROP_NOT_FOUND)
        return status;
    // Never stored: none for clients of release 15 and later, else the
    // collection of release 14 and before.
    unsigned long release = 0;
    status = getClientVersion(release, nullptr);
    if (status != 0)
        return status;
    value = release > 14 ? 0UL : 513UL;
    return status_ = 0;
}

int Subclient::isUseArchiveBit(bool& value, void* ctx)
{
    int status = getPropNoDefault<bool>(YK_PROP_USE_ARCHIVEBIT, APPMGR_PROP_BOOL, value, ctx);
    if (status != YK_PROP_NOT_FOUND)
        return status;
    // Never stored: on for NAS clients; a client that cannot be read counts
    // as none.
    bool nas = false;
    isNasClient(nas, ctx);
    value = nas;
    return status_ = 0;
}

int Subclient::setNothingToBackup(int value, void* ctx)
{
    int status = setPropPitOff(YK_PROP_BACKUP_NOTHING, APPMGR_PROP_INT, value, ctx);
    if (status != 0)
        return status;
    return setLastBackupTime(value, ctx);
}

int Subclient::setExtendedStoragePolicyRetention(bool value, void* ctx)
{
    int status = setProp(YK_PROP_EXTENDED_STORAGE_POLICY_RETENTION, APPMGR_PROP_BOOL, value, ctx);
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
    value = turbo && (honour || (archiveMode && !backupMode));
    return status;
}

int Subclient::getTrueUpOptionsForFS(bool& enabled, int& days, int& jobs, void* ctx)
{
    int status = isTrueUpOptionEnabledForFS(enabled, ctx);
    if (status != 0 || !enabled)
        return status;
    getRunTrueUpJobAfterDaysForFS(days, ctx);
    return getRunTrueUpJobAfterJobsForFS(jobs, ctx);
}

int Subclient::setBlockLevel(const std::string& name, unsigned long value, void* ctx)
{
    int status = setProp(name, APPMGR_PROP_ULONG, value, ctx);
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

// ---------------------------------------------------------------- last job ids

int Subclient::getBackupJobId(int level, bool snapshot, unsigned long& jobId, void* ctx)
{
    clearErrors();
    const std::string* name = jobIdName(level, snapshot);
    if (name == nullptr)
        return YK_INVALID_DATA;
    // Job ids keep their 64 bits: the stored decimal text is read whole.
    jobId = 0;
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

// ---------------------------------------------------------------- back-end queries

int Subclient::getExtensionForFileType(std::string& xml, void* ctx)
{
    const std::string request = xml;
    return scCall(YK_ACCESS_READ, "Subclient::getExtensionForFileType")
        .repeatOnFallback([&] { xml = request; }, 1)
        .run([&](SCInterface& sc) { return sc.expandFileTypes(xml, ctx); });
}

int Subclient::getFSBackupsetContent(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                                     unsigned long instanceId, unsigned long backupSetId, unsigned long refTime,
                                     bool includeDeleted, std::string& contentXml, std::string& fileTypesXml,
                                     std::vector<unsigned long>& ids, void* ctx)
{
    clearErrors();
    return guarded("Subclient::getFSBackupsetContent", [&] {
        const std::string content = contentXml;
        const std::string fileTypes = fileTypesXml;
        const std::vector<unsigned long> given = ids;
        return scCall(YK_ACCESS_READ, "Subclient::getFSBackupsetContent")
            .repeatOnFallback(
                [&] {
                    contentXml = content;
                    fileTypesXml = fileTypes;
                    ids = given;
                },
                1)
            .run([&](SCInterface& sc) {
                return sc.readFSBackupsetContent(korvelId, clientId, appTypeId, instanceId, backupSetId, refTime,
                                                 includeDeleted, contentXml, fileTypesXml, ids, ctx);
            });
    });
}

int Subclient::getSmartCopySubclients(std::vector<RefCopySCInfo>& subclients, void* ctx)
{
    return scCall(YK_ACCESS_READ, "Subclient::getSmartCopySubclients").directRoad().run([&](SCInterface& sc) {
        return sc.readSmartCopySubclients(subclientId_, subclients, ctx);
    });
}

int Subclient::setContentGroups(unsigned long number, std::string& text, void* ctx)
{
    return scCall(YK_ACCESS_WRITE, "Subclient::setContentGroups").run([&](SCInterface& sc) {
        return sc.writeContentGroups(number, text, ctx);
    });
}

// ---------------------------------------------------------------- Pelto

int Subclient::getPeltoWebServerDetails(int& clientId, std::string& hostName, std::string& url, void* ctx)
{
    int status = getProp(YK_PROP_PELTO_WEB_SERVER_ID, APPMGR_PROP_INT, clientId, 0, ctx);
    if (status != 0)
        return status;
    status = getPeltoWebServerUrl(url, ctx);
    if (status != 0)
        return status;
    // The host name comes from the client record of the web server's id
    // (0 when none is stored): the client's own status is the answer.
    return guarded("Subclient::getPeltoWebServerDetails", [&] {
        YKClient client(static_cast<unsigned long>(clientId));
        return client.getNetworkHostname(hostName, ctx);
    });
}

int Subclient::setPeltoClientRefTime(int level, int clientId, unsigned long refTime, void* ctx)
{
    clearErrors();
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
    return getPropAs<unsigned long long>(peltoIncrJobIdName(clientId), APPMGR_PROP_INT64, jobId,
                                         static_cast<long long>(YK_DEFAULT_INT_PROP_VALUE), ctx);
}

int Subclient::updateLastIncrPeltoJobId(int clientId, long long jobId, void* ctx)
{
    return setPropPitOff(peltoIncrJobIdName(clientId), APPMGR_PROP_INT64, jobId, ctx);
}

// ---------------------------------------------------------------- backup reference times

int Subclient::setTapeBkpReferenceTime(const std::string& refTime, bool temporary, void* ctx)
{
    return setPropPitOff(bkpRefTimeName(true, temporary), APPMGR_PROP_STRING, refTime, ctx);
}

int Subclient::getTapeBkpReferenceTime(std::string& refTime, bool temporary, void* ctx)
{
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
    return setPropPitOff(bkpRefTimeName(tape, !fromTemporary), APPMGR_PROP_STRING, refTime, ctx);
}

int Subclient::removeBkpRefTime(bool tape, bool temporary, void* ctx)
{
    return removeProp(bkpRefTimeName(tape, temporary), APPMGR_PROP_STRING, ctx, true);
}

// ---------------------------------------------------------------- NAS cycle, Solr

int Subclient::EnableNASDataLossOnBackupCycle(void* ctx)
{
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
    value = text.size() > 5;
    return status;
}
