// An application type of a client: record, property road and settings.
#include "AppMgr/ApplicationType.h"

#include "EvDebug.h"

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Client.h"
#include "entities/EntityAccessors.h"
#include "entities/TimeZoneText.h"
#include "entities/PropertyEntity.h"
#include "AppMgr/rows/YkRowsDefine.h"

// Each entry of the names file becomes a std::string constant: exported names get external linkage
// for other files, and unit names stay internal to this one.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#include "names/AppTypeNames.def"

// Declared extern so other files can link to it; a const object at namespace scope would otherwise
// have internal linkage.
extern const char YK_APPTYPE_PROP_DELIM = ' ';

// ---- construction -----------------------------------------------------------

YKApplicationType::YKApplicationType(unsigned long clientId, unsigned long appTypeId)
    : appTypeId_(appTypeId), clientId_(clientId)
{
}

// Copies the looked-up flag with the record fields, so a copy of a looked-up object returns its
// held record without a new lookup.
YKApplicationType::YKApplicationType(const YKApplicationType& other)
    : PropCallBack(other),
      ApplProperties(other),
      YkEntityPlumbing(other),
      appTypeId_(other.appTypeId_),
      name_(other.name_),
      flags_(other.flags_),
      clientId_(other.clientId_),
      KRPid_(other.KRPid_),
      KRPtime_(other.KRPtime_),
      lookedUp_(other.lookedUp_),
      writeFlag_(other.writeFlag_)
{
}

YKApplicationType::~YKApplicationType() = default;

// Every record field travels with the looked-up flag: a copy that counts as
// looked up must hold the record that was looked up, or a later update would
// send values that were never stored.
YKApplicationType& YKApplicationType::operator=(const YKApplicationType& other)
{
    // Self-assignment returns at once, leaving the object untouched.
    if (this == &other) return *this;
    ApplProperties::operator=(other);
    YkEntityPlumbing::operator=(other);
    appTypeId_ = other.appTypeId_;
    clientId_ = other.clientId_;
    name_ = other.name_;
    flags_ = other.flags_;
    KRPid_ = other.KRPid_;
    KRPtime_ = other.KRPtime_;
    lookedUp_ = other.lookedUp_;
    writeFlag_ = other.writeFlag_;
    return *this;
}

void YKApplicationType::clearErrors() { clearStatus(); }

// The int argument is ignored; the same error text is returned for any code.
std::string& YKApplicationType::getErrorString(int) { return errorText_; }
int YKApplicationType::init(void*) { return 0; }
int YKApplicationType::initAll(void*) { return 0; }

unsigned long YKApplicationType::getAppTypeId() { return appTypeId_; }
unsigned long YKApplicationType::getClientId() { return clientId_; }

// A new key empties both caches: the next lookup reads the record again, and the properties load
// again for the new id.
int YKApplicationType::setAppTypeId(unsigned long id)
{
    appTypeId_ = id;
    lookedUp_ = false;
    resetPropsInitialized();
    return 0;
}

// Works like setAppTypeId: the client id goes into every record and property call, so both caches
// go stale.
int YKApplicationType::setClientId(unsigned long id)
{
    clientId_ = id;
    lookedUp_ = false;
    resetPropsInitialized();
    return 0;
}

// ---- reference time ---------------------------------------------------------

YKDate* YKApplicationType::getRefTime() const { return refTime_.get(); }

// Loaded properties are read as of the reference time, so they are reset only when changeRefTime
// reports a change.
int YKApplicationType::setRefTime(YKDate& date)
{
    if (changeRefTime(date)) resetPropsInitialized();
    return 0;
}

void YKApplicationType::clearRefTime()
{
    if (dropRefTime()) resetPropsInitialized();
}

// ---- the back-end road ------------------------------------------------------

AppTypeInterface* YKApplicationType::getAppTypeInterface()
{
    return directInterface<AppTypeInterface>("YKApplicationType::getAppTypeInterface");
}

// After one successful lookup, later calls return 0 with no back-end call until setAppTypeId,
// setClientId, setKRPid or setKRPtime clears the flag. A failed lookup leaves the flag false, so
// the next call tries again.
int YKApplicationType::lookup(void* ctx)
{
    clearErrors();
    if (lookedUp_) return 0;
    int status = callBackend(
        YK_ACCESS_READ, "YKApplicationType::lookup",
        [&](AppTypeInterface& iface) {
            return iface.lookupAppType(appTypeId_, clientId_, name_, flags_, KRPid_, KRPtime_, errorText_, ctx);
        },
        true);
    if (status == 0) lookedUp_ = true;
    return status;
}

int YKApplicationType::update(void* ctx)
{
    // Sends the held flags_ and KRP values whether or not a lookup ran, so bits changed through
    // changeFlagBit reach the back end here.
    int status = callBackend(YK_ACCESS_WRITE, "YKApplicationType::update", [&](AppTypeInterface& iface) {
        return iface.updateAppType(appTypeId_, clientId_, flags_, 1, KRPid_, KRPtime_, errorText_, ctx);
    });
    if (status == 0) afterRecordWrite();
    return status;
}

// The record must exist before its defaults. The type's defaults follow a successful create, and
// the client's defaults for this type follow those. When onRuvadare() is false, the call ends
// after the create.
int YKApplicationType::create(void* ctx)
{
    int status = callBackend(YK_ACCESS_WRITE, "YKApplicationType::create", [&](AppTypeInterface& iface) {
        return iface.createAppType(clientId_, appTypeId_, KRPid_, KRPtime_, errorText_, ctx);
    });
    if (status != 0) return status;
    afterRecordWrite();
    if (!onRuvadare()) return 0;
    // A new application type on the Ruvadare gets its defaults, and its
    // client the client-level defaults of the type.
    status = createDefaults(errorText_, ctx);
    // A failure here stops before the client's defaults and is kept in status_.
    if (status != 0) return status_ = status;
    // A separate client object for clientId_ creates the defaults; its status becomes this
    // object's status.
    YKClient client(clientId_);
    return status_ = client.createDefaults(appTypeId_, errorText_, ctx);
}

// Only the KRP values held on the object are zeroed; nothing reaches the back end, and the result
// is always 0.
int YKApplicationType::createDefaults(std::string& errText, void*)
{
    KRPid_ = 0;
    KRPtime_ = 0;
    errText.clear();
    return 0;
}

int YKApplicationType::remove(void* ctx)
{
    int status = callBackend(YK_ACCESS_WRITE, "YKApplicationType::remove", [&](AppTypeInterface& iface) {
        return iface.removeAppType(clientId_, appTypeId_, errorText_, ctx);
    });
    if (status == 0) afterRecordWrite();
    return status;
}

int YKApplicationType::deleteAll(void* ctx, int n)
{
    return callBackend(YK_ACCESS_WRITE, "YKApplicationType::deleteAll", [&](AppTypeInterface& iface) {
        return iface.deleteAllAppType(appTypeId_, clientId_, errorText_, ctx, n);
    });
}

int YKApplicationType::undeleteAll(void* ctx)
{
    return callBackend(YK_ACCESS_WRITE, "YKApplicationType::undeleteAll", [&](AppTypeInterface& iface) {
        return iface.undeleteAllAppType(appTypeId_, clientId_, errorText_, ctx);
    });
}

int YKApplicationType::SetSearchString(unsigned long kind, std::list<std::string>& strings, void* ctx)
{
    // strings is registered through sendsEach as data the call sends, before the write runs.
    return propertyCall(YK_ACCESS_WRITE, "YKApplicationType::SetSearchString")
        .sendsEach(strings)
        .run([&](AppTypeInterface& iface) {
            return iface.setSearchString(clientId_, appTypeId_, kind, strings, errorText_, ctx);
        });
}

// Reads on the direct road under its own label, unlike SetSearchString, which goes through
// sendsEach.
int YKApplicationType::GetSearchString(unsigned long kind, std::list<std::string>& strings, void* ctx)
{
    return propertyCall(YK_ACCESS_READ, "YKApplicationType::GetSearchString")
        .directRoad()
        .label("YKApplicationType::GetSearchString")
        .run([&](AppTypeInterface& iface) {
            return iface.getSearchString(clientId_, appTypeId_, kind, strings, errorText_, ctx);
        });
}

// indexing is false before the call, and the reset lambda sets it false again, so true can come
// only from the back end's answer.
int YKApplicationType::isIndexingAppType(bool& indexing)
{
    clearErrors();
    indexing = false;
    return callBackend(
        YK_ACCESS_READ, "YKApplicationType::isIndexingAppType",
        [&](AppTypeInterface& iface) { return iface.isIndexingAppType(appTypeId_, indexing, errorText_, nullptr); },
        true, [&] { indexing = false; });
}

// ---- property road ----------------------------------------------------------

int YKApplicationType::getPropertiesCallback(const std::string& name, unsigned long type,
                                             const std::string& value, unsigned long propId)
{
    // initProperties passes this object to the loader as its callback; each property reported here
    // is added to the loaded set.
    return addLoadedProperty(name, type, value, propId);
}

int YKApplicationType::initProperties(void* ctx)
{
    clearErrors();
    // refSeconds() passes the reference time to the loader, which is why setRefTime and
    // clearRefTime reset the loaded properties.
    return ykentity::loadProperties(*this, [&] { return propertyCall(YK_ACCESS_READ, "YKApplicationType::initProperties"); },
                                    [&](AppTypeInterface& iface) {
                                        return iface.loadAppTypeProperties(appTypeId_, clientId_, refSeconds(),
                                                                           errorText_, this, ctx);
                                    });
}

int YKApplicationType::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    // writeFlag_ travels with every property write and remove of this object, so all three calls
    // share one setting.
    return ykentity::writeProperties(*this, *this, propertyCall(YK_ACCESS_WRITE, "YKApplicationType::setProperties"),
                                     list, [&](AppTypeInterface& iface) {
                                         return iface.writeAppTypeProperties(appTypeId_, clientId_, list.getList(),
                                                                             writeFlag_, errorText_, ctx, change);
                                     });
}

int YKApplicationType::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return ykentity::removeProperties(
        *this, *this, propertyCall(YK_ACCESS_WRITE, "YKApplicationType::removeProperties"), list,
        [&](AppTypeInterface& iface) {
            return iface.removeAppTypeProperties(appTypeId_, clientId_, list.getList(), writeFlag_, errorText_, ctx,
                                                 change);
        });
}

int YKApplicationType::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    return ykentity::removeProperties(
        *this, *this, propertyCall(YK_ACCESS_WRITE, "YKApplicationType::removeProperties"), names,
        [&](AppTypeInterface& iface) {
            return iface.removeAppTypePropertiesByName(appTypeId_, clientId_, names, writeFlag_, errorText_, ctx,
                                                       change);
        });
}

// ---- record values and flags --------------------------------------------

int YKApplicationType::getAppTypeName(std::string& name, void* ctx) { return ykentity::getLookedUp(*this, name_, name, ctx); }

int YKApplicationType::getKRPid(unsigned long& id, void*) { id = KRPid_; return 0; }
int YKApplicationType::getKRPtime(unsigned long& time, void*) { time = KRPtime_; return 0; }

// Changing a KRP value clears the looked-up flag and the loaded properties, as setAppTypeId does.
int YKApplicationType::setKRPid(unsigned long id)
{
    KRPid_ = id;
    lookedUp_ = false;
    resetPropsInitialized();
    return 0;
}

int YKApplicationType::setKRPtime(unsigned long time)
{
    KRPtime_ = time;
    lookedUp_ = false;
    resetPropsInitialized();
    return 0;
}

int YKApplicationType::testFlagBit(unsigned long bit, bool& out, void* ctx)
{
    return ykentity::testFlag(*this, flags_, bit, out, ctx);
}

// Changes only flags_ on the object; the bit reaches the back end with the next update, and the
// result is always 0.
int YKApplicationType::changeFlagBit(unsigned long bit, bool on)
{
    clearErrors();
    ykentity::changeFlag(flags_, bit, on);
    return 0;
}

// Each flag accessor pairs a test through testFlag with a change of the held word; the setters
// send nothing themselves.
int YKApplicationType::isDeleted(bool& out, void* ctx) { return testFlagBit(YK_APPTYPE_FLAG_DELETED, out, ctx); }
int YKApplicationType::isMigrated(bool& out, void* ctx) { return testFlagBit(YK_APPTYPE_FLAG_MIGRATED, out, ctx); }
int YKApplicationType::setDeleted(void*) { return changeFlagBit(YK_APPTYPE_FLAG_DELETED, true); }
int YKApplicationType::setUndeleted(void*) { return changeFlagBit(YK_APPTYPE_FLAG_DELETED, false); }
int YKApplicationType::getRequiresMoreConfig(bool& out, void* ctx) { return testFlagBit(YK_APPTYPE_FLAG_REQUIRES_MORE_CONFIG, out, ctx); }
int YKApplicationType::setRequiresMoreConfig(void*) { return changeFlagBit(YK_APPTYPE_FLAG_REQUIRES_MORE_CONFIG, true); }
int YKApplicationType::clearRequiresMoreConfig(void*) { return changeFlagBit(YK_APPTYPE_FLAG_REQUIRES_MORE_CONFIG, false); }
int YKApplicationType::getIsKRPtemplate(bool& out, void* ctx) { return testFlagBit(YK_APPTYPE_FLAG_KRP_TEMPLATE, out, ctx); }
int YKApplicationType::isVUZDiscoveredAppType(bool& out, void* ctx) { return testFlagBit(YK_APPTYPE_FLAG_VUZ_DISCOVERED, out, ctx); }
int YKApplicationType::setVUZDiscoveredAppType(void*) { return changeFlagBit(YK_APPTYPE_FLAG_VUZ_DISCOVERED, true); }
int YKApplicationType::clearVUZDiscoveredAppType(void*) { return changeFlagBit(YK_APPTYPE_FLAG_VUZ_DISCOVERED, false); }
int YKApplicationType::isAutoDiscovered(bool& out, void* ctx) { return testFlagBit(YK_APPTYPE_FLAG_AUTO_DISCOVERED, out, ctx); }
int YKApplicationType::setAutoDiscovered(void*) { return changeFlagBit(YK_APPTYPE_FLAG_AUTO_DISCOVERED, true); }
int YKApplicationType::setUnAutoDiscovered(void*) { return changeFlagBit(YK_APPTYPE_FLAG_AUTO_DISCOVERED, false); }

// ---- named settings ---------------------------------------------------------

// The recipes of the readiness checks before their rows; kept as thin
// adaptors over the access helper.
int YKApplicationType::readCheck(const std::string& name, std::string& out, void* ctx)
{
    return rowGet<std::string, YkAbsent::Default, YkHow::Preset>(name, APPMGR_PROP_STRING, out, std::string(), 0,
                                                                 ctx);
}

int YKApplicationType::writeCheck(const std::string& name, const std::string& value, bool lowerWriteFlag,
                                  void* ctx)
{
    // With lowerWriteFlag the YkPit::Off variant is used; otherwise rowSet's default preserve mode
    // applies.
    return lowerWriteFlag ? rowSet<std::string, YkPit::Off>(name, APPMGR_PROP_STRING, value, ctx)
                          : rowSet<std::string>(name, APPMGR_PROP_STRING, value, ctx);
}

#include "AppMgr/rows/ApplicationTypeRows.def"

// ---- time zone --------------------------------------------------------------

void YKApplicationType::encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    yktz::encodeTimeZone(tz, text);
}

void YKApplicationType::extractTimeZone(const std::string& text, TimeZoneData& tz) const
{
    yktz::extractTimeZone(text, tz, "YKApplicationType::extractTimeZone");
}

int YKApplicationType::getTimeZone(TimeZoneData& tz, void* ctx)
{
    std::string text;
    // YK_PROP_NOT_FOUND is passed as the status for an absent setting, which lets the branches
    // below tell absence apart from failure.
    int status = readSetting<std::string>(YK_PROP_TIMEZONE_APPTYPE, text, std::string(), YK_PROP_NOT_FOUND, ctx);
    if (status == 0) {
        extractTimeZone(text, tz);
    } else if (status == YK_PROP_NOT_FOUND) {
        // An absent time zone fills tz with the default zone YK_DEFAULT_PLX_TZ_NAME but still
        // returns YK_PROP_NOT_FOUND; any other failure leaves tz untouched.
        yktz::setDefaultTimeZone(tz, YK_DEFAULT_PLX_TZ_NAME);
    }
    return status;
}

int YKApplicationType::setTimeZone(const TimeZoneData& tz, void* ctx)
{
    std::string text;
    // The time zone is stored as text, the form that getTimeZone reads back through
    // extractTimeZone.
    encodeTimeZone(tz, text);
    return writeSetting(YK_PROP_TIMEZONE_APPTYPE, 1, text, ctx);
}

// ---- operation windows --------------------------------------------------

int YKApplicationType::get(const std::string& name, OpWindow& window, void* ctx)
{
    std::string text;
    int status = readSetting<std::string>(name, text, std::string(), YK_PROP_NOT_FOUND, ctx);
    // A stored window is parsed from its text. An absent one is reset through window.set(), and
    // that status replaces not-found, so an absent window can return 0.
    if (status == 0)
        status = window.set(text);
    else if (status == YK_PROP_NOT_FOUND)
        status = window.set();
    return status_ = status;
}

int YKApplicationType::set(const std::string& name, OpWindow& window, void* ctx)
{
    clearErrors();
    std::string text;
    int status = window.get(text);
    // Only a negative status from window.get stops the write; 0 or a positive status still sends
    // the text.
    if (status < 0) return status_ = status;
    return writeSetting(name, 1, text, ctx);
}

// ---- application type groups ------------------------------------------------

int YKApplicationType::getAppTypeGroup(unsigned int id)
{
    // Inclusive id ranges, each mapped to a group value.
    struct Range {
        unsigned int first, last;
        int group;
    };
    static const Range kRanges[] = {
        {1, 1, 0x8001},     {2, 4, 0x8002},     {6, 9, 0x8002},     {10, 13, 0x8001},   {14, 16, 0x8002},
        {17, 21, 0x8001},   {22, 23, 0x8002},   {24, 25, 0x8001},   {26, 27, 0x8002},   {28, 29, 0x8001},
        {30, 32, 0x8002},   {33, 34, 0x8001},   {35, 35, 0x8002},   {36, 36, 0x8001},   {37, 37, 0x8002},
        {38, 38, 0x8001},   {40, 43, 0x8001},   {44, 46, 0x8002},   {47, 48, 0x8001},   {50, 50, 0x8001},
        {51, 57, 0x8002},   {58, 58, 0x8001},   {59, 62, 0x8002},   {63, 66, 0x8001},   {67, 71, 0x8002},
        {72, 76, 0x8001},   {77, 82, 0x8002},   {83, 83, 0x8001},   {85, 88, 0x8001},   {89, 90, 0x8002},
        {91, 91, 0x8001},   {93, 93, 0x8001},   {103, 103, 0x8002}, {105, 105, 0x8002}, {106, 106, 0x8001},
        {1000, 1000, 0x8001}, {1030, 1030, 0x8001},
    };
    // A linear scan in which the first matching range wins. Id 8 falls in 6..9 and gives 0x8002;
    // ids in no range, such as 0, 5, 39, 84 or 1001, give 0.
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last) return r.group;
    return 0;
}
