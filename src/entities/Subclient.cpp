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

#include "entities/SubclientInternal.h"
#include "AppMgr/rows/YkRowsDefine.h"

// ---------------------------------------------------------------- names
// Exported names are defined here once; the others are each unit's own
// copies (entities/SubclientInternal.h).
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#include "names/SubclientPropNames.def"

// Builds a table of every name in SubclientPropNames.def by defining the three row macros and then
// including the file inside the array initializer. Each row holds the identifier spelled as text,
// the literal, its length without the closing NUL (a literal "abc" gives 3), the kind of name, and
// the address of the string object.
const YkPropNameRow* ykSubclientPropNameTable(size_t& count)
{
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
    static const YkPropNameRow rows[] = {
#include "names/SubclientPropNames.def"
    };
    // The array is a function-local static, so it is built on the first call and the returned
    // pointer stays valid afterwards; count is its element count.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// ---------------------------------------------------------------- construction

Subclient::Subclient(unsigned long subclientId)
    : PropCallBack(),
      ApplProperties(),
      subclientId_(subclientId),
      flags_(0),
      krpId_(0),
      krpTime_(0),
      origKrId_(2),
      lookedUp_(false),
      modified_(false),
      preservePIT_(true)
{
    // lookedUp_ starts false, so the first lookup() asks the back end by this id; origKrId_ starts
    // at 2 and preservePIT_ at true until the record or a setter changes them.
    clearErrors();
}

// With subclientId_ 0 and a non-empty GUID, lookup() takes the by-GUID road and fills in the id on
// success. An empty GUID leaves the object to be looked up by id 0.
Subclient::Subclient(const std::string& guid)
    : PropCallBack(),
      ApplProperties(),
      subclientId_(0),
      flags_(0),
      krpId_(0),
      krpTime_(0),
      origKrId_(2),
      guid_(guid),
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
      YkEntityPlumbing(other),
      subclientId_(other.subclientId_),
      flags_(other.flags_),
      krpId_(other.krpId_),
      krpTime_(other.krpTime_),
      origKrId_(other.origKrId_),
      guid_(other.guid_),
      name_(other.name_),
      lookedUp_(other.lookedUp_),
      modified_(other.modified_),
      preservePIT_(other.preservePIT_)
{
}

// Members and bases clean themselves up; nothing is owned by hand.
Subclient::~Subclient() = default;

Subclient& Subclient::operator=(const Subclient& other)
{
    // Self-assignment returns at once, before any member is overwritten.
    if (this == &other)
        return *this;
    // Base parts are assigned first, then every record field along with lookedUp_, for the same
    // reason as in the copy constructor.
    ApplProperties::operator=(other);
    YkEntityPlumbing::operator=(other);
    subclientId_ = other.subclientId_;
    name_ = other.name_;
    flags_ = other.flags_;
    krpId_ = other.krpId_;
    krpTime_ = other.krpTime_;
    origKrId_ = other.origKrId_;
    guid_ = other.guid_;
    lookedUp_ = other.lookedUp_;
    modified_ = other.modified_;
    preservePIT_ = other.preservePIT_;
    return *this;
}

// ---------------------------------------------------------------- identity

void Subclient::clearErrors()
{
    // Resets the status kept by the base; every public operation that reports a status calls this
    // first.
    clearStatus();
}

// No setup is needed; the context is ignored and 0 is returned.
int Subclient::init(void*)
{
    return 0;
}

// The code argument is ignored; the text is whatever the last back-end call or refusal left in
// errorText_.
const std::string& Subclient::getErrorString(int) const
{
    return errorText_;
}

int Subclient::getSubclientId(unsigned long& subclientId, void* ctx)
{
    // The id is read through ykentity::getLookedUp, with ctx passed along to it.
    return ykentity::getLookedUp(*this, subclientId_, subclientId, ctx);
}

// Pointing the object at another id drops everything cached for the old one. lookedUp_ false
// forces the next lookup() to read the new record, and the property and content marks are cleared
// so their next reads reload. It always returns 0.
int Subclient::setSubclientId(unsigned long subclientId)
{
    subclientId_ = subclientId;
    lookedUp_ = false;
    resetPropsInitialized();
    resetAll();
    return 0;
}

// The name is read through ykentity::getLookedUp, with ctx passed along to it.
int Subclient::getSubclientName(std::string& name, void* ctx)
{
    return ykentity::getLookedUp(*this, name_, name, ctx);
}

// A lookup comes first, so the comparison is against the stored name; an unchanged name sends
// nothing.
int Subclient::setSubclientName(const std::string& name, void* ctx)
{
    clearErrors();
    // The refusal is kept outside the guarded lambda, because the lambda returns 0 for it so that
    // guarded records no error.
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
        // The new name goes through ykentity::updateField with ctx.
        return ykentity::updateField(*this, name_, name, ctx);
    });
    // For example, a subclient without YK_SC_FLAG_DEFAULT renamed to "DEFAULT" makes the lambda
    // return 0, and the caller gets -1.
    return refused ? -1 : result;
}

// Only kind 5 writes anything: it sets UsePrePostUser to 1. Every kind then copies errorText_ into
// text, so the caller also gets the message from a failed write.
int Subclient::createDefaults(int kind, std::string& text, void* ctx)
{
    clearErrors();
    return guarded("Subclient::createDefaults", [&] {
        int status = kind == 5 ? setUsePrePostUser(1, ctx) : 0;
        text = errorText_;
        return status;
    });
}

// ---------------------------------------------------------------- reference time

int Subclient::setRefTime(const YKDate& date)
{
    // changeRefTime returning false means nothing changed, and the caches stay as they are. An
    // exception from it is turned into YK_NEW_UNKNOWN_EXCEPTION without resetting anything.
    try {
        if (!changeRefTime(date))
            return 0;
    } catch (...) {
        return YK_NEW_UNKNOWN_EXCEPTION;
    }
    // After a real change, the property and content caches are invalidated, so their next loads
    // use the new reference time through refSeconds().
    resetPropsInitialized();
    resetAll();
    return 0;
}

void Subclient::clearRefTime()
{
    // Same as setRefTime: the caches are dropped only when dropRefTime reports that something was
    // cleared.
    if (!dropRefTime())
        return;
    resetPropsInitialized();
    resetAll();
}

// ---------------------------------------------------------------- record

SCInterface* Subclient::getSCInterface()
{
    // The interface is fetched without the wrapper that backendCall puts around it.
    return directInterface<SCInterface>("Subclient::getSCInterface");
}

YkBackendCall<SCInterface> Subclient::scCall(YkAccessFlags access, const char* label)
{
    // The interface is handed to backendCall as a function, not fetched here, together with the
    // access kind and the label used in its logging.
    return backendCall<SCInterface>([this] { return getSCInterface(); }, access, label);
}

// A record already read is not read again: the call returns 0 without contacting the back end.
int Subclient::lookup(void* ctx)
{
    clearErrors();
    if (lookedUp_)
        return 0;
    // The GUID is used only when no id is known. Once a by-GUID lookup succeeds, subclientId_ is
    // filled in, so later lookups go by id.
    const bool byGuid = subclientId_ == 0 && !guid_.empty();
    auto call = scCall(YK_ACCESS_READ, "Subclient::lookup");
    // The GUID is sent only on the by-GUID road. The call may be repeated after a fallback, and it
    // starts from the current fields each time.
    call.repeatOnFallback().sends({byGuid ? &guid_ : nullptr});
    return call.run([&](SCInterface& sc) {
        // The back end fills temporaries; the record takes them only on
        // success, so a failed lookup leaves it as it was.
        std::string name = name_;
        std::string guid = guid_;
        unsigned long flags = flags_, krpId = krpId_, krpTime = krpTime_, origKrId = origKrId_;
        // The key being searched (guid_ or subclientId_) is passed directly; all other outputs go
        // into these copies.
        unsigned long id = subclientId_;
        int status;
        if (byGuid)
            status = sc.lookupSubclientByGUID(guid_, name, flags, krpId, krpTime, origKrId, id, errorText_, ctx);
        else
            status = sc.lookupSubclientById(subclientId_, name, flags, krpId, krpTime, origKrId, guid, errorText_,
                                            ctx);
        if (status == 0) {
            name_.swap(name);
            guid_.swap(guid);
            flags_ = flags;
            krpId_ = krpId;
            krpTime_ = krpTime;
            origKrId_ = origKrId;
            subclientId_ = id;
            // lookedUp_ is set only here. After a failed lookup it stays false, so the next caller
            // tries again.
            lookedUp_ = true;
        }
        return status;
    });
}

// update() sends the cached record fields to the back end. It is meant to follow a lookup() and
// any setters.
int Subclient::update(void* ctx)
{
    clearErrors();
    if (!lookedUp_) {
        // Nothing is sent for a record that was never read.
        EvEventWrapper log("Subclient::update");
        log.Debug(1, "%s", "Subclient object is getting modified without having initilized.");
        log.Debug(1, "%s", "No update will be done on Subclient Object.");
        // An empty write call still runs, so the caller gets whatever status that call produces,
        // but updateSubclient is never reached.
        return scCall(YK_ACCESS_WRITE, "Subclient::update").run([](SCInterface&) { return 0; });
    }
    return scCall(YK_ACCESS_WRITE, "Subclient::update").sends({&name_}).run([&](SCInterface& sc) {
        // krpId_ and krpTime_ are sent together with the name and flags. origKrId_ is not among
        // the arguments, so setOrigKRId changes only the local copy.
        int status = sc.updateSubclient(subclientId_, name_, flags_, 1, krpId_, krpTime_, errorText_, ctx);
        if (status == 0) {
            // On the Ruvadare, a successful write clears lookedUp_, so the next read fetches the
            // record again instead of trusting the cached fields.
            lookedUp_ = !onRuvadare();
            modified_ = false;
        }
        return status;
    });
}

int Subclient::getKRPid(unsigned long& value, void* ctx)
{
    // KRPid, KRPtime and OrigKRId are read through ykentity::getCachedFirst, with ctx passed
    // along.
    return ykentity::getCachedFirst(*this, krpId_, value, ctx);
}

int Subclient::getKRPtime(unsigned long& value, void* ctx)
{
    return ykentity::getCachedFirst(*this, krpTime_, value, ctx);
}

int Subclient::setKRPid(unsigned long value)
{
    // setHeld gets modified_ by reference. These setters only change the cached fields, and
    // update() is what sends them.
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

// As in setSubclientName, a lookup comes first and an unchanged GUID sends nothing; the write
// passes an extra true to updateField.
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
    // The back end calls this once for each property while loadSubclientProperties runs; each
    // entry is added to the cache through addLoadedProperty.
    return addLoadedProperty(name, type, value, propId);
}

int Subclient::getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                           const std::string& value, unsigned long propId, bool)
{
    // Used when a loaded property replaces a cached one. The trailing flag is ignored.
    return updateLoadedProperty(name, type, value, propId);
}

// A plain subclient has nothing more to load; SubclientConf overrides this to load content.
int Subclient::initAll(void*)
{
    return 0;
}

// Nothing beyond properties is cached here. setSubclientId and the reference-time setters still
// call it, so SubclientConf can drop its content.
void Subclient::resetAll()
{
}

int Subclient::initProperties(void* ctx)
{
    clearErrors();
    // The reference time is read once, before the call. The load, including any repeat, uses this
    // single value.
    const long seconds = refSeconds();
    return ykentity::loadProperties(*this, [&] { return scCall(YK_ACCESS_READ, "Subclient::initProperties"); }, [&](SCInterface& sc) {
        // this is passed as the PropCallBack, so each property arrives through
        // getPropertiesCallback.
        return sc.loadSubclientProperties(subclientId_, seconds, errorText_, static_cast<PropCallBack*>(this), ctx);
    });
}

int Subclient::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    return ykentity::writeProperties(*this, *this, scCall(YK_ACCESS_WRITE, "Subclient::setProperties"), list,
                                     [&](SCInterface& sc) {
                                         // preservePIT_ is taken from the object; the two-argument
                                         // removeProperties below lets a caller choose it per
                                         // call.
                                         return sc.writeSubclientProperties(subclientId_, list.getList(), preservePIT_,
                                                                            errorText_, ctx, change);
                                     });
}

int Subclient::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return ykentity::removeProperties(*this, *this, scCall(YK_ACCESS_WRITE, "Subclient::removeProperties"), list,
                                      [&](SCInterface& sc) {
                                          return sc.removeSubclientProperties(subclientId_, list.getList(),
                                                                              preservePIT_, errorText_, ctx, change);
                                      });
}

int Subclient::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    // This overload uses the object's preservePIT_.
    return removeProperties(names, preservePIT_, ctx, change);
}

int Subclient::removeProperties(const PropNameList& names, bool preservePIT, void* ctx, int* change)
{
    return ykentity::removeProperties(*this, *this, scCall(YK_ACCESS_WRITE, "Subclient::removeProperties"), names,
                                      [&](SCInterface& sc) {
                                          return sc.removeSubclientPropertiesByName(subclientId_, names, preservePIT,
                                                                                    errorText_, ctx, change);
                                      });
}

int Subclient::getU64Property(const std::string& name, unsigned long long& value, void* ctx)
{
    // Reads a 64-bit integer property; the trailing 0ULL is handed to getProp as the default.
    return getProp(name, APPMGR_PROP_INT64, value, 0ULL, ctx);
}

// ---------------------------------------------------------------- recipes

int Subclient::removeProp(const std::string& name, int type, void* ctx, bool pitOff, int* change)
{
    // removeProp deletes one named property.
    clearErrors();
    std::optional<PitOff> off;
    // When pitOff is set, the PitOff object lives in the optional until the function returns, so
    // it spans the whole removal.
    if (pitOff)
        off.emplace(*this);
    return guarded("Subclient::removeProperty", [&] { return removeNamedProperty(name, type, ctx, change); });
}

int Subclient::getPropByName(const std::string& name, std::string& value, void* ctx, const std::string& def)
{
    // The def argument is handed to RowAccess::get as the value to use when the property is
    // absent.
    return RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(*this, name, APPMGR_PROP_STRING, value, def,
                                                                        0, ctx);
}

int Subclient::writeBackDefault(int absentStatus, const std::function<int()>& write)
{
    // The helper's result is also stored in status_, so it is both reported and recorded.
    return status_ = ykentity::writeBackDefault(refSeconds(), absentStatus, write);
}

int Subclient::testFlag(unsigned long bit, bool& value, void* ctx)
{
    // Bit tests and changes on the flags row go through RowAccess.
    return RowAccess::test(*this, bit, value, ctx);
}

int Subclient::changeFlag(unsigned long bit, bool on, FlagWrite how, void* ctx)
{
    // The runtime choice is mapped onto the two template forms of RowAccess::change.
    return how == FlagWrite::Immediate ? RowAccess::change<YkFlagWrite::Immediate>(*this, bit, on, ctx)
                                       : RowAccess::change<YkFlagWrite::Deferred>(*this, bit, on, ctx);
}

// ---------------------------------------------------------------- table rows

// One definition per row, each one call of RowAccess.
#include "AppMgr/rows/SubclientRows.def"

// ---------------------------------------------------------------- plain settings with logic

int Subclient::setFilerMigratedSubclientFlag(void* ctx)
{
    // Stores true under kFilerMigratedSubclient as a bool property with YkPit::Keep.
    return RowAccess::set<YkPit::Keep>(*this, kFilerMigratedSubclient, APPMGR_PROP_BOOL, true, ctx);
}

// -1 is never stored: it removes the property, which then reads -1 again.
int Subclient::setJobStartTime(int startTime, void* ctx)
{
    // For example, setJobStartTime(-1) followed by a read of the start time gives -1 by way of the
    // removal, not a stored value.
    if (startTime == -1)
        return removeProp(kJobStartTime, APPMGR_PROP_INT, ctx);
    return RowAccess::set<YkPit::Keep>(*this, kJobStartTime, APPMGR_PROP_INT, startTime, ctx);
}

// Turning the storage-policy retention on also lets user-deleted stubs
// expire at once; the second write follows only a successful first.
int Subclient::setUseStoragePolicyRetention(bool value, void* ctx)
{
    int status = RowAccess::set<YkPit::Keep>(*this, kUseStoragePolicyRetention, APPMGR_PROP_BOOL, value, ctx);
    // Turning the retention off writes only this flag; the stub expiration days are left as they
    // were.
    if (status != 0 || !value)
        return status;
    return setUserDeletedStubsExpirationDays(0, ctx);
}

// The archiving defaults in one call. A failing step (any non-zero status)
// ends the run with its status; what was written before it stays.
int Subclient::setDefaultArchivingProperty(bool archiving, void* ctx)
{
    // Without archiving, only the redundancy flag is written.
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
            // For example, if the third step returns 5, steps four and five and the redundancy
            // write are skipped, and 5 becomes both the result and status_.
            if (status != 0)
                return status_ = status;
        }
    }
    // Reached after all five archiving steps succeed, or directly when archiving is false.
    return status_ = setEnableRedundancyForDataBackedup(false, ctx);
}

// ---------------------------------------------------------------- back-end queries

int Subclient::getExtensionForFileType(std::string& xml, void* ctx)
{
    // xml is both the request and the answer. The original request is kept, so a repeat after a
    // fallback sends the request again and not a half-written answer.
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
    // The three in-out arguments are copied before the call and restored before any repeat, so a
    // retry starts from the caller's inputs.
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
    // Uses the direct road for this read; the list is filled by readSmartCopySubclients for this
    // subclient id.
    return scCall(YK_ACCESS_READ, "Subclient::getSmartCopySubclients").directRoad().run([&](SCInterface& sc) {
        return sc.readSmartCopySubclients(subclientId_, subclients, ctx);
    });
}

int Subclient::setContentGroups(unsigned long number, std::string& text, void* ctx)
{
    // The write carries only number and text, not this object's id.
    return scCall(YK_ACCESS_WRITE, "Subclient::setContentGroups").run([&](SCInterface& sc) {
        return sc.writeContentGroups(number, text, ctx);
    });
}
