// Extended properties of one node: the property road over the adapters
// interface, the typed accessors and the Ostrel response files.
#include "AppMgr/ExtendedProperties.h"

#include <ctime>
#include <list>
#include <type_traits>
#include <vector>

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Client.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/rows/YkRows.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "AppMgr/rows/YkRowsDefine.h"

namespace {

// Each entry of the included list becomes one std::string constant in this unit, so the rows and
// accessors below name their properties through these constants.
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/ExtendedPropertyNames.def"

// The stored text of a row's value: a text as it is, a list as a space list.
const std::string& storedText(const std::string& value) { return value; }
// Chosen at compile time in RowAccess::setRow by the row's value type.
std::string storedText(const std::list<std::string>& items) { return ExtendedProperties::encodeSpaceList(items); }

// Response-file message fields: the bean's client list, an entry's client,
// and the client entity's id, name and GUID.
constexpr std::uint32_t kBeanTag = 562186957u;
constexpr std::uint32_t kClientListTag = 4949512u;
constexpr std::uint32_t kClientInfoTag = 562219833u;
constexpr std::uint32_t kClientGuidTag = 11510996u;

// A version's name read as an unsigned decimal number; 0 when it holds none.
unsigned long nameNumber(const ApplProperty& record)
{
    unsigned long n = 0;
    // storeResponseFile names each version by std::to_string of its store time, so this reads that
    // time back; e.g. a version named "1700" reads 1700.
    BasicConversion::fromString(n, record.getNameString());
    return n;
}

// The entries' texts, as put(text, entry) appends them, joined by separator.
template <class List, class Put>
std::string joinList(const List& entries, char separator, Put&& put)
{
    std::string text;
    bool first = true;
    for (const auto& entry : entries) {
        // The separator goes before every entry but the first, whether or not put appended
        // anything; e.g. with a put that appends the entry, a, b and c with ' ' give "a b c", and
        // no entries give "".
        if (!first) text.push_back(separator);
        first = false;
        put(text, entry);
    }
    return text;
}

}  // namespace

// ---- construction -----------------------------------------------------------

ExtendedProperties::ExtendedProperties() = default;

ExtendedProperties::ExtendedProperties(const AppIdInfo& info) : identity_(info) {}

ExtendedProperties::ExtendedProperties(unsigned long clientId) { initIdentity(clientId, 0, 0, 0, 0); }

ExtendedProperties::ExtendedProperties(unsigned long clientId, unsigned long appTypeId)
{
    initIdentity(clientId, appTypeId, 0, 0, 0);
}

ExtendedProperties::ExtendedProperties(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId)
{
    initIdentity(clientId, appTypeId, instanceId, 0, 0);
}

// These constructors set the ids they take and zero the rest; the unnamed third parameter of the
// backup-set forms is ignored, so their instanceId is 0.
ExtendedProperties::ExtendedProperties(unsigned long clientId, unsigned long appTypeId, unsigned long,
                                       unsigned long backupSetId)
{
    initIdentity(clientId, appTypeId, 0, backupSetId, 0);
}

ExtendedProperties::ExtendedProperties(unsigned long clientId, unsigned long appTypeId, unsigned long,
                                       unsigned long backupSetId, unsigned long subclientId)
{
    initIdentity(clientId, appTypeId, 0, backupSetId, subclientId);
}

ExtendedProperties::ExtendedProperties(const ExtendedProperties& other)
    : PropCallBack(other),
      ApplProperties(other),
      YkEntityPlumbing(other),
      identity_(other.identity_),
      writeFlag_(other.writeFlag_)
{
}

ExtendedProperties::~ExtendedProperties() = default;

// Assignment copies ApplProperties and YkEntityPlumbing but not PropCallBack, which the copy
// constructor does copy; a self-assignment returns at once.
ExtendedProperties& ExtendedProperties::operator=(const ExtendedProperties& other)
{
    if (this == &other) return *this;
    ApplProperties::operator=(other);
    YkEntityPlumbing::operator=(other);
    status_ = other.status_;  // an assignment hands the status over too
    identity_ = other.identity_;
    writeFlag_ = other.writeFlag_;
    return *this;
}

void ExtendedProperties::initIdentity(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                                      unsigned long backupSetId, unsigned long subclientId)
{
    // Only the five ids are set; the identity's names stay as they were.
    identity_.clientId = clientId;
    identity_.appTypeId = appTypeId;
    identity_.instanceId = instanceId;
    identity_.backupSetId = backupSetId;
    identity_.subclientId = subclientId;
}

void ExtendedProperties::clearErrors() { clearStatus(); }

std::string& ExtendedProperties::getErrorString(int) { return errorText_; }

// This definition returns 0, so with it init's status is the one initProperties gave.
int ExtendedProperties::initAll(void*) { return 0; }

int ExtendedProperties::init(void* ctx)
{
    clearErrors();
    status_ = initProperties(ctx);
    // initAll runs only after a successful load; status_ keeps the result of whichever step
    // failed.
    if (status_ == 0) status_ = initAll(ctx);
    return status_;
}

// ---- reference time ---------------------------------------------------------

YKDate* ExtendedProperties::getRefTime() const { return refTime_.get(); }

int ExtendedProperties::setRefTime(YKDate& date)
{
    // The loaded cache is marked uninitialized only when changeRefTime returns true, so the
    // properties are loaded again; the result is 0 in every case.
    if (changeRefTime(date)) resetPropsInitialized();
    return 0;
}

void ExtendedProperties::clearRefTime()
{
    if (dropRefTime()) resetPropsInitialized();
}

// ---- the property road ------------------------------------------------------

AdaptersInterface* ExtendedProperties::getAdaptersInterface()
{
    return directInterface<AdaptersInterface>("ExtendedProperties::getAdaptersInterface");
}

YkBackendCall<AdaptersInterface> ExtendedProperties::adaptersCall()
{
    // The getter is passed as a lambda rather than as its result, so the call can fetch the
    // interface again each time it runs.
    return backendCall<AdaptersInterface>([this] { return getAdaptersInterface(); });
}

namespace {
// The road of a write or a removal: written, on the direct road. The names
// of the node's identity record go with it; one holding a NUL byte would
// name another node, so nothing is sent then (YK_INVALID_DATA).
YkBackendCall<AdaptersInterface> writeRoad(YkBackendCall<AdaptersInterface> road, const AppIdInfo& node,
                                           const char* label)
{
    road.write().directRoad().label(label).sends({&node.instanceName, &node.backupSetName, &node.subclientName});
    return road;
}
}  // namespace

int ExtendedProperties::getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                                              unsigned long propId)
{
    // initProperties passes this as the load callback, so each property the adapter delivers is
    // added to the cache here, and the result goes back to the adapter.
    return addLoadedProperty(name, type, value, propId);
}

// The load repeats on YK_APPMGR_LQSDB_NET_FALLBACK through the object's own
// getter, within the library-wide limit, each time with an emptied cache; a
// load that fails leaves the cache empty and unloaded.
int ExtendedProperties::initProperties(void* ctx)
{
    clearErrors();
    return ykentity::loadProperties(
        *this, [&] { return adaptersCall().read().label("ExtendedProperties::initProperties"); },
        [&](AdaptersInterface& iface) {
            return iface.loadExtendedProperties(identity_, refSeconds(), errorText_, this, ctx);
        },
        true);
}

int ExtendedProperties::setProperties(const PropertiesList& list, void* ctx, int* extra)
{
    return ykentity::writeProperties(
        *this, *this, writeRoad(adaptersCall(), identity_, "ExtendedProperties::setProperties"), list,
        [&](AdaptersInterface& iface) {
            // writeFlag_ is sent with every write and removal; the two metadata setters below
            // clear it, and it stays cleared for later writes on this object.
            return iface.writeExtendedProperties(identity_, list.getList(), writeFlag_, errorText_, ctx, extra);
        });
}

int ExtendedProperties::removeProperties(const PropertiesList& list, void* ctx, int* extra)
{
    return ykentity::removeProperties(
        *this, *this, writeRoad(adaptersCall(), identity_, "ExtendedProperties::removeProperties"), list,
        [&](AdaptersInterface& iface) {
            return iface.removeExtendedProperties(identity_, list.getList(), writeFlag_, errorText_, ctx, extra);
        });
}

int ExtendedProperties::removeProperties(const PropNameList& names, void* ctx, int* extra)
{
    return ykentity::removeProperties(
        *this, *this, writeRoad(adaptersCall(), identity_, "ExtendedProperties::removeProperties"), names,
        [&](AdaptersInterface& iface) {
            return iface.removeExtendedPropertiesByName(identity_, names, writeFlag_, errorText_, ctx, extra);
        });
}

int ExtendedProperties::collectByType(PropertiesList& out, int type, void* ctx)
{
    const int status = initProperties(ctx);
    // YK_DB_NODATA counts as an empty result, not a failure: the cache is still scanned and the
    // status is returned, so callers can tell "no data" apart from found rows.
    if (status != 0 && status != YK_DB_NODATA) return status;
    for (const ApplProperty* record : getPropCache())
        if (record != nullptr && static_cast<int>(record->getType()) == type) out.addToPropList(*record);
    return status;
}

// ---- list texts -------------------------------------------------------------

std::string ExtendedProperties::encodeSpaceList(const std::list<std::string>& items)
{
    return joinList(items, ' ', [](std::string& text, const std::string& item) {
        std::string part(item);
        // Each item is copied before it is encoded, so the caller's list is untouched; the
        // encoding uses the pair ' ' and '+', which decodeSpaceList reverses after splitting on '
        // '.
        text.append(transform_string_encode(part, ' ', '+'));
    });
}

void ExtendedProperties::decodeSpaceList(const std::string& text, std::list<std::string>& items)
{
    StringParser parser(text, ' ');
    // Decoded items are appended after any the list already holds.
    for (std::string& part : parser.getComponents(0)) items.push_back(transform_string_decode(part, ' ', '+'));
}

std::string ExtendedProperties::encodeShareList(const std::list<DirSharePair>& pairs)
{
    return joinList(pairs, '?', [](std::string& text, const DirSharePair& pair) {
        // A pair is written as dir*share only when both parts are non-empty; otherwise nothing is
        // written for it, though joinList still places the separator.
        if (!pair.dir.empty() && !pair.share.empty()) text.append(pair.dir).append(1, '*').append(pair.share);
    });
}

void ExtendedProperties::decodeShareList(const std::string& text, std::list<DirSharePair>& pairs)
{
    StringParser entries(text, '?');
    for (const std::string& entry : entries.getComponents(0)) {
        StringParser pieces(entry, '*');
        std::vector<std::string>& parts = pieces.getComponents(2);
        // Each entry splits on '*' into directory, then share, in the order encodeShareList wrote
        // them.
        pairs.push_back(DirSharePair{parts[0], parts[1]});
    }
}

// ---- typed accessors --------------------------------------------------------

int ExtendedProperties::readText(const std::string& name, std::string& value, void* ctx)
{
    clearErrors();
    // A property with nothing stored reads as YK_DEFAULT_STR_PROP_VALUE; the result is kept in
    // status_ for the callers that return status_.
    return status_ = ykentity::readSetting<std::string>(*this, name, value, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
}

int ExtendedProperties::writeText(const std::string& name, int type, const std::string& value, void* ctx)
{
    clearErrors();
    return status_ = setNamedProperty(name, type, value, ctx);
}

int ExtendedProperties::readList(const std::string& name, std::list<std::string>& items, void* ctx)
{
    std::string text;
    // items is filled only when the read succeeded; on a failure it is untouched, and status_
    // holds readText's result.
    if (readText(name, text, ctx) == 0) decodeSpaceList(text, items);
    return status_;
}

// The rows: a text reads through readText, a list through readList; both
// write their stored text through writeText. Plain rows only: nothing stored
// reads as "" (or an untouched list) with status 0, and a write keeps the
// preserve flag as it stands.
struct ExtendedProperties::RowAccess {
    template <YkHow H>
    static constexpr bool can()
    {
        // Only plain rows are served; can() is false for every other kind.
        return H == YkHow::Plain;
    }
    template <class R, YkAbsent A, YkHow H, class T, class D, class P>
    static int get(ExtendedProperties& o, const std::string& name, int, T& value, const D&, const P&, void* ctx)
    {
        static_assert(A == YkAbsent::Default, "an extended row reads its default when nothing is stored");
        // A string row reads through readText; any other value type is read as a space list.
        if constexpr (std::is_same_v<T, std::string>)
            return o.readText(name, value, ctx);
        else
            return o.readList(name, value, ctx);
    }
    template <YkHow H, YkPit P, class R, class V, class... Arg>
    static int setRow(ExtendedProperties& o, const std::string& name, int code, const V& value, void* ctx,
                      const Arg&...)
    {
        static_assert(P == YkPit::Keep, "an extended row keeps the preserve flag as it stands");
        return o.writeText(name, code, storedText(value), ctx);
    }
};

#include "AppMgr/rows/ExtendedPropertiesRows.def"

// Both parts are read (written) whatever the first gave; the first failure,
// with its error text, is the answer.
int ExtendedProperties::getServicePackInfo(std::string& info, unsigned long& time, void* ctx)
{
    const int first = readText(YK_PROP_SERVICE_PACK_INFO, info, ctx);
    // The text is copied because the second read overwrites errorText_; firstFailure gives it back
    // when the first part failed.
    std::string firstText = errorText_;
    const int second = ykentity::readSetting<unsigned long>(*this, YK_PROP_SERVICE_PACK_INFO_TIME, time,
                                                            static_cast<unsigned long>(YK_DEFAULT_ULONG_PROP_VALUE),
                                                            0, ctx);
    return firstFailure(first, firstText, second);
}

// The info and its time go in two writes: an info text that cannot be
// stored (it holds a NUL byte) is refused before either, so that no time is
// stored for an info that never was.
int ExtendedProperties::setServicePackInfo(const std::string& info, unsigned long time, void* ctx)
{
    clearErrors();
    if (!ykIsStorableName(info)) {
        ykentity::refuseUnstorable(*this);
        return status_;
    }
    const int first = writeText(YK_PROP_SERVICE_PACK_INFO, APPMGR_PROP_STRING, info, ctx);
    std::string firstText = errorText_;
    // The time is stored as decimal text, e.g. 1700 as "1700".
    const int second = writeText(YK_PROP_SERVICE_PACK_INFO_TIME, APPMGR_PROP_ULONG, std::to_string(time), ctx);
    return firstFailure(first, firstText, second);
}

// When the first call failed, its status and text win even if the second succeeded; e.g. first 3
// and second 0 give 3 with the first text, while first 0 and second 5 give 5 with the second's
// text, which is still in errorText_.
int ExtendedProperties::firstFailure(int first, std::string& firstText, int second)
{
    if (first == 0) return status_ = second;
    errorText_.swap(firstText);
    return status_ = first;
}

int ExtendedProperties::getOnlineContextIndexingLocationShareNameList(std::list<DirSharePair>& pairs, void* ctx)
{
    std::string text;
    if (readText(YK_PROP_CI_LOCATION_SHARE_LIST, text, ctx) == 0) decodeShareList(text, pairs);
    return status_;
}

int ExtendedProperties::setOnlineContextIndexingLocationShareNameList(const std::list<DirSharePair>& pairs,
                                                                      void* ctx)
{
    return writeText(YK_PROP_CI_LOCATION_SHARE_LIST, APPMGR_PROP_STRING, encodeShareList(pairs), ctx);
}

int ExtendedProperties::setVirtualServerContentForClient(const std::string& xml, void* ctx)
{
    // The preserve flag is cleared before this write and stays cleared for later writes and
    // removals on this object.
    writeFlag_ = false;
    return writeText(YK_PROP_VS_CONTENT, APPMGR_PROP_VS_CONTENT_METADATA, xml, ctx);
}

// The new metadata is written before the older ones are removed, so that a
// failed write leaves what was stored in place.
int ExtendedProperties::setClientMetadataXMLForJobId(const int& jobId, const std::string& xml, void* ctx)
{
    clearErrors();
    PropertiesList older;
    // The older versions are gathered before the write, so the new row is never among them; only a
    // real failure stops here, and with no older rows the write alone is the answer.
    int status = collectByType(older, APPMGR_PROP_VS_CONTENT_METADATA, ctx);
    if (status != 0 && status != YK_DB_NODATA) return status_ = status;
    writeFlag_ = false;
    const std::string name = std::to_string(jobId);
    const bool hadAny = status == 0;
    status = writeText(name, APPMGR_PROP_VS_CONTENT_METADATA, xml, ctx);
    if (status != 0 || !hadAny) return status;
    PropertiesList stale;
    for (const ApplProperty* record : older)
        if (record != nullptr && !propertyNamesMatch(record->getNameString(), name, false)) stale.addToPropList(*record);
    if (stale.empty()) return status_ = 0;
    // Errors are cleared so that any error text left is the removal's; a removal that finds
    // nothing (YK_DB_NODATA) counts as success.
    clearErrors();
    status = removeProperties(stale, ctx, nullptr);
    return status_ = status == YK_DB_NODATA ? 0 : status;
}

int ExtendedProperties::getClientMetadataXML(std::string& xml, void* ctx)
{
    clearErrors();
    PropertiesList list;
    const int status = collectByType(list, APPMGR_PROP_VS_CONTENT_METADATA, ctx);
    // Unlike the setters, this returns YK_DB_NODATA as the status, with xml untouched.
    if (status != 0) return status_ = status;
    unsigned long best = 0;
    for (const ApplProperty* record : list) {
        if (record == nullptr) continue;
        const unsigned long n = nameNumber(*record);
        // The highest numeric name wins, and names that read as 0 never do, since best starts at
        // 0; e.g. names 7, 12 and 9 give the value of 12, and with none above 0, xml is left as
        // passed and 0 is returned.
        if (n > best) {
            best = n;
            xml = record->getValueString();
        }
    }
    return status_ = 0;
}

// ---- Ostrel response files --------------------------------------------------

int ExtendedProperties::setOstrelResponseFile(const std::string& xml, void* ctx)
{
    return storeResponseFile(xml, nullptr, ctx);
}

int ExtendedProperties::setOstrelResponseFile(const std::string& xml, unsigned long& time, void* ctx)
{
    return storeResponseFile(xml, &time, ctx);
}

int ExtendedProperties::storeResponseFile(const std::string& xml, unsigned long* time, void* ctx)
{
    clearErrors();
    const long long now = static_cast<long long>(std::time(nullptr));
    // time is set to now up front and is changed below only when an identical text is already
    // stored.
    if (time) *time = static_cast<unsigned long>(now);
    PropertiesList versions;
    int status = collectByType(versions, APPMGR_PROP_BMR_RESPONSE_FILE, ctx);
    unsigned long latest = 0;
    // Because this starts from the default text, a collection that fails or finds nothing makes
    // any other xml count as new.
    const std::string* latestText = &YK_DEFAULT_STR_PROP_VALUE;
    if (status == 0) {
        for (const ApplProperty* record : versions) {
            if (record == nullptr) continue;
            const unsigned long n = nameNumber(*record);
            if (n > latest) {
                latest = n;
                latestText = &record->getValueString();
            }
        }
    }
    // A new version, named by the current time, is written only when xml differs from the latest
    // stored one; e.g. with versions 100 (A) and 200 (B), xml B writes nothing and sets time to
    // 200, while xml C writes a version named by now.
    if (*latestText != xml) return writeText(std::to_string(now), APPMGR_PROP_BMR_RESPONSE_FILE, xml, ctx);
    // The caller learns when the identical text was stored; after a failed collection this stays
    // 0, and the failure status is returned.
    if (time) *time = latest;
    return status_ = status;
}

int ExtendedProperties::getOstrelResponseFileTimes(std::list<unsigned long>& times, void* ctx)
{
    clearErrors();
    PropertiesList versions;
    const int status = collectByType(versions, APPMGR_PROP_BMR_RESPONSE_FILE, ctx);
    if (status == 0)
        for (const ApplProperty* record : versions)
            if (record != nullptr) times.push_back(nameNumber(*record));
    return status_ = status;
}

int ExtendedProperties::getAllOstrelResponseFilesAndTimes(std::list<unsigned long>& times,
                                                          std::list<std::string>& files, void* ctx)
{
    clearErrors();
    PropertiesList versions;
    const int status = collectByType(versions, APPMGR_PROP_BMR_RESPONSE_FILE, ctx);
    if (status == 0) {
        for (const ApplProperty* record : versions) {
            if (record == nullptr) continue;
            times.push_back(nameNumber(*record));
            // times and files are appended in step, so the same index pairs a version's time with
            // its text.
            files.push_back(record->getValueString());
        }
    }
    return status_ = status;
}

// A collection that fails is the answer, with xml untouched; without stored
// versions (100), or without one of that time, the caller's own text is
// refreshed.
int ExtendedProperties::getOstrelResponseFileByTime(unsigned long time, std::string& xml, void* ctx)
{
    clearErrors();
    PropertiesList versions;
    const int status = collectByType(versions, APPMGR_PROP_BMR_RESPONSE_FILE, ctx);
    if (status != 0 && status != YK_DB_NODATA) return status_ = status;
    if (status == 0) {
        for (const ApplProperty* record : versions) {
            if (record != nullptr && nameNumber(*record) == time) {
                xml = record->getValueString();
                // The first version whose name reads as this time wins.
                break;
            }
        }
    }
    return status_ = refreshResponseFile(xml);
}

// Every client entry of the response file gets the current name and GUID of
// the node's client. xml changes only when the whole refresh succeeded. A
// response file may hold credentials: only its length is ever logged.
int ExtendedProperties::refreshResponseFile(std::string& xml)
{
    static const char* const label = "ExtendedProperties::getOstrelResponseFileByTime";
    ResponseFile::ResponseFileBean bean;
    int status = bean.unserialize(xml);
    if (status != 0) {
        EvDebug log;
        log.Error(label, "Error %d while unserializing response XML from DB. XML fetched from DB holds %zu bytes",
                  status, xml.size());
        return status;
    }
    std::vector<QMMessageBase> clients = bean.getlistobject(7, 13, kBeanTag, kClientListTag, true);
    for (QMMessageBase& entry : clients) {
        // entity is a copy of the entry's client object; its changes reach the entry only through
        // setObjectAccessor below.
        QMMessageBase entity = entry.getObjectAccessor(false, true, 1, 1, kClientInfoTag, ykTag::kClient, 18, 4);
        const long long entryClientId =
            static_cast<long long>(entity.getint64(0, ykTag::kClientEntityType, ykTag::kClientId));
        // The GUID and name come from the node's own client, identity_.clientId, for every entry;
        // entryClientId appears only in the failure lines.
        YKClient client(identity_.clientId);
        std::string guid, name;
        status = client.getGUIDStr(guid, nullptr);
        if (status != 0) {
            EvDebug log;
            log.Error(label, "Error %d while fetching GUID for clientId %lld", status, entryClientId);
            // Any lookup failure returns at once; the edits live only in clients, so neither the
            // bean's list nor xml has changed.
            return status;
        }
        status = client.getName(name, nullptr);
        if (status != 0) {
            EvDebug log;
            log.Error(label, "Error %d while fetching Name for clientId %lld", status, entryClientId);
            return status;
        }
        entity.setstring(4, 10, guid, ykTag::kClientEntityType, kClientGuidTag);
        entity.setstring(1, 1, name, ykTag::kClientEntityType, ykTag::kClientName);
        entry.setObjectAccessor(entity, 1, 1, kClientInfoTag, ykTag::kClient);
    }
    // The edited list goes back into the bean only after every entry succeeded; an empty list
    // still reserializes the bean.
    bean.setlistobject(7, 13, std::move(clients), kBeanTag, kClientListTag);
    std::string text;
    status = bean.serialize(text, false);
    if (status != 0) return status;
    xml.swap(text);
    return 0;
}
