/*
 * Caches one client's properties and reads, writes and removes them through the back end's client
 * interface. The property names come from ClientPropNames.def, which is expanded once into string
 * objects and once more into a table that describes them. Every back-end operation builds its call
 * through clientCall and chains its own options, such as fallback repeats, text checks and
 * error-text copies, before run. initProperties fills the cache through the getPropertiesCallback
 * pair. setClientId and a changed reference time mark the cache stale, so the next read loads it
 * again.
 */
#include "AppMgr/ClientProperties.h"

#include <climits>
#include <cstdint>
#include <string>

#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/adapters.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"

// ---- Property names ---------------------------------------------------------

// Shared definitions and unit-local names are this unit's own copies;
// exported names are declared extern in AppMgr/ClientProperties.h and defined
// here once.
#define YK_PROPNAME_SHARED(id, literal) static const std::string id(literal);
// Each .def entry becomes one std::string object. Shared and unit names get internal linkage. An
// extern const with an initializer defines an exported name with external linkage, which matches
// the header's declaration.
#define YK_PROPNAME_UNIT(id, literal) static const std::string id(literal);
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id(literal);
#include "names/ClientPropNames.def"

// The same .def, expanded again, yields one row per name in file order: the identifier as text,
// its literal, the literal's length without the terminating NUL, its kind and the address of the
// object defined above. For example, a literal "abc" gets length 3. The array is static, so the
// returned pointer stays valid, and count is set on every call.
const YkPropNameRow* ykClientPropNameTable(size_t& count)
{
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
    static const YkPropNameRow rows[] = {
#include "names/ClientPropNames.def"
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

namespace {

// Drops what was appended to a list after it held `size` items.
template <class List>
void cutBack(List& list, std::size_t size)
{
    while (list.size() > size) list.pop_back();
}

}  // namespace

// ---- Construction, copy, identity ----------------------------------------

ClientProperties::ClientProperties(unsigned long clientId)
    : clientId_(clientId), preservePIT_(false)
{
}

ClientProperties::ClientProperties(const ClientProperties& other)
    : PropCallBack(other),
      ApplProperties(other),
      YkEntityPlumbing(other),
      clientId_(other.clientId_),
      preservePIT_(other.preservePIT_)
{
}

ClientProperties::~ClientProperties() = default;

ClientProperties& ClientProperties::operator=(const ClientProperties& other)
{
    if (this == &other) return *this;
    ApplProperties::operator=(other);
    YkEntityPlumbing::operator=(other);
    status_ = other.status_;  // an assignment hands the status over too
    clientId_ = other.clientId_;
    preservePIT_ = other.preservePIT_;
    return *this;
}

void ClientProperties::clearErrors()
{
    clearStatus();
}

const std::string& ClientProperties::getErrorString(int) const
{
    return errorText_;
}

// Every call marks the cache stale, even one with the same id, so the next read loads the
// properties of this id.
int ClientProperties::setClientId(unsigned long clientId)
{
    clientId_ = clientId;
    resetPropsInitialized();
    return 0;
}

// Only a reference time that changeRefTime reports as changed makes the cache stale; setting the
// same time again keeps the cache.
int ClientProperties::setRefTime(const YKDate& date)
{
    if (changeRefTime(date)) resetPropsInitialized();
    return 0;
}

void ClientProperties::clearRefTime()
{
    if (dropRefTime()) resetPropsInitialized();
}

// ---- Back-end road ------------------------------------------------------------

ClientInterface* ClientProperties::getClientInterface()
{
    return directInterface<ClientInterface>("ClientProperties::getClientInterface");
}

// Each back-end operation starts here. The interface getter, the access kind and the label are
// bound, and the caller chains its own options before run.
YkBackendCall<ClientInterface> ClientProperties::clientCall(YkAccessFlags access, const char* label)
{
    return backendCall<ClientInterface>([this] { return getClientInterface(); }, access, label);
}

int ClientProperties::init(void* ctx)
{
    clearErrors();
    // initAll runs only after a successful property load; in this class it does nothing and
    // returns 0.
    return guarded("ClientProperties::init", [&] {
        int status = initProperties(ctx);
        return status == 0 ? initAll(ctx) : status;
    });
}

int ClientProperties::initAll(void*)
{
    return 0;
}

int ClientProperties::initProperties(void* ctx)
{
    clearErrors();
    // Only a complete load counts. After 100 (nothing stored) or a failure
    // the cache stays empty, whatever the back end handed over before it
    // answered, and the next read asks again.
    return guarded("ClientProperties::initProperties", [&] {
        // The time is read once, before the call, so the lambda passes one fixed value. The object
        // itself is passed as the callback that receives the loaded properties.
        const long refTime = refSeconds();
        return ykentity::loadProperties(
            *this, [&] { return clientCall(YK_ACCESS_READ, "ClientProperties::initProperties"); },
            [&](ClientInterface& iface) { return iface.getProperties(clientId_, refTime, errorText_, this, ctx); },
            true);
    });
}

int ClientProperties::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    return guarded("ClientProperties::setProperties", [&] {
        // The list goes out with preservePIT_ and the caller's change pointer, which the calls in
        // this file leave null.
        return ykentity::writeProperties(*this, *this, clientCall(YK_ACCESS_WRITE, "ClientProperties::setProperties"),
                                         list, [&](ClientInterface& iface) {
                                             return iface.setProperties(clientId_, list.getList(), preservePIT_,
                                                                        errorText_, ctx, change);
                                         });
    });
}

int ClientProperties::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return guarded("ClientProperties::removeProperties", [&] {
        return ykentity::removeProperties(
            *this, *this, clientCall(YK_ACCESS_WRITE, "ClientProperties::removeProperties"), list,
            [&](ClientInterface& iface) {
                return iface.removeProperties(clientId_, list.getList(), preservePIT_, errorText_, ctx, change);
            });
    });
}

int ClientProperties::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    return guarded("ClientProperties::removeProperties", [&] {
        return ykentity::removeProperties(
            *this, *this, clientCall(YK_ACCESS_WRITE, "ClientProperties::removeProperties"), names,
            [&](ClientInterface& iface) {
                return iface.removePropertiesByName(clientId_, names, preservePIT_, errorText_, ctx, change);
            });
    });
}

// The interface calls this back during initProperties; each entry it hands over goes into the
// cache through addLoadedProperty.
int ClientProperties::getPropertiesCallback(const std::string& name, unsigned long type,
                                            const std::string& value, unsigned long propId)
{
    return addLoadedProperty(name, type, value, propId);
}

// This is the update form of the callback; its final flag is ignored.
int ClientProperties::getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                                  const std::string& value, unsigned long propId, bool)
{
    return updateLoadedProperty(name, type, value, propId);
}

// ---- Removal recipes ----------------------------------------------------------

int ClientProperties::removeProp(const std::string& name, int type, void* ctx)
{
    // Removes one name through removeNamedProperty. ykNoThrow turns a failure into the status and
    // errorText_ under the label given here.
    int status = 0;
    ykNoThrow(status, errorText_, "ClientProperties::removeProperty",
              [&] { return removeNamedProperty(name, type, ctx, nullptr); });
    return status;
}

// Unlike removeProp, this builds a one-entry list with an empty value and id 0 and sends it
// through the list form of removeProperties.
int ClientProperties::deleteProp(const std::string& name, int type, void* ctx)
{
    int status = 0;
    ykNoThrow(status, errorText_, "ClientProperties::removeProperties", [&] {
        PropertiesList list;
        list.addToPropList(name, type, std::string(), 0);
        return removeProperties(list, ctx, nullptr);
    });
    return status;
}

// ---- Defaults -----------------------------------------------------------------

int ClientProperties::createDefaults(unsigned long appTypeId, std::string& errText, void* ctx)
{
    // Only the NAS agent types 13 and 88 get a default; any other type writes nothing. The result
    // of guarded is not used: the caller gets the object's status, and its error text copied into
    // errText. For example, type 13 stores YK_PROP_NAS_FS_PLX as true.
    clearErrors();
    guarded("ClientProperties::createDefaults", [&] {
        if (appTypeId != 13 && appTypeId != 88) return 0;  // the NAS agent types
        PropertiesList list;
        list.addToPropList(ApplNativeProperty(YK_PROP_NAS_FS_PLX, APPMGR_PROP_BOOL, true, 0));
        return setProperties(list, ctx, nullptr);
    });
    errText = errorText_;
    return status_;
}

// ---- Package install state and deleted-platform markers -------------------------

std::string ClientProperties::getPackagePropertyName(int packageId)
{
    // The id follows the prefix with no separator, so package 42 is read under the prefix followed
    // by "42".
    return YK_PROP_PACKAGE_STATE + std::to_string(packageId);
}

std::string ClientProperties::getDeletedPlatPropName(int platformId)
{
    // Unlike the package name, a space sits between prefix and id, so platform 7 gives the prefix,
    // a space and "7".
    return YK_PROP_CLIENT_PLATFORM_DELETED + " " + std::to_string(platformId);
}

int ClientProperties::GetPackageInstallState(int packageId, bool& installed, void* ctx)
{
    return getProp(getPackagePropertyName(packageId), APPMGR_PROP_BOOL, installed, false, ctx);
}

int ClientProperties::SetPackageInstallState(int packageId, bool installed, void* ctx)
{
    return setProp(getPackagePropertyName(packageId), APPMGR_PROP_BOOL, installed, ctx);
}

// For example, id 3000000000 exceeds INT_MAX (2147483647), so it is read directly under the prefix
// and its full decimal id. Both branches build the same kind of name.
int ClientProperties::isInstalled(unsigned long packageId, bool& installed, void* ctx)
{
    // A package id beyond int has no GetPackageInstallState form: its
    // property is read under the full decimal id.
    const int status = packageId <= static_cast<unsigned long>(INT_MAX)
                           ? GetPackageInstallState(static_cast<int>(packageId), installed, ctx)
                           : getProp(YK_PROP_PACKAGE_STATE + std::to_string(packageId), APPMGR_PROP_BOOL, installed,
                                     false, ctx);
    // On any failure other than a missing interface, the answer is forced to false. With
    // YK_GET_INTERFACE_FAILED, the flag is left as getProp left it.
    if (status != 0 && status != YK_GET_INTERFACE_FAILED) installed = false;
    return status;
}

int ClientProperties::isDeletedPlatform(bool& deleted, int platformId, void* ctx)
{
    return getProp(getDeletedPlatPropName(platformId), APPMGR_PROP_BOOL, deleted, false, ctx);
}

int ClientProperties::setDeletedPlatform(int platformId, void* ctx)
{
    return setProp(getDeletedPlatPropName(platformId), APPMGR_PROP_BOOL, true, ctx);
}

// Undeleting stores false rather than removing the property.
int ClientProperties::setUndeletedPlatform(int platformId, void* ctx)
{
    return setProp(getDeletedPlatPropName(platformId), APPMGR_PROP_BOOL, false, ctx);
}

// ---- Direct back-end queries ---------------------------------------------------------

int ClientProperties::getClientInfoWithProperty(std::list<_AppClientInfo>& clients, std::string name,
                                                std::string value, std::string& errText, void* ctx)
{
    // The size before the call lets a fallback repeat cut back what the failed attempt appended.
    // For example, with 3 clients already listed and 2 appended before a fallback, the list
    // returns to 3 before the repeat, so no client is listed twice.
    const std::size_t before = clients.size();
    return clientCall(YK_ACCESS_READ, "ClientProperties::getClientInfoWithProperty")
        .keepErrors()
        .fetchErrorText(errText)
        .repeatOnFallback([&] { cutBack(clients, before); })
        .run([&](ClientInterface& iface) {
            return iface.getClientInfoWithProperty(clients, name, value, errText, ctx);
        });
}

int ClientProperties::getSRMAgentlessPlxType(unsigned long& type, void* ctx)
{
    // No cut-back is needed on a repeat, because type is simply written again.
    return clientCall(YK_ACCESS_READ, "ClientProperties::getSRMAgentlessPlxType")
        .keepErrors()
        .repeatOnFallback()
        .run([&](ClientInterface& iface) {
            return iface.getSRMAgentlessPlxType(clientId_, type, errorText_, ctx);
        });
}

int ClientProperties::setPostInstallProperties(unsigned long number, std::string text, std::string& errText,
                                               void* ctx)
{
    // The text is checked before sending, and a refusal's text lands in errText. A back-end
    // failure is logged with its code and the client id.
    return clientCall(YK_ACCESS_WRITE, "ClientProperties::setClientPostInstallProperties")
        .keepErrors()
        .fetchErrorText(errText)
        .sends({&text})
        .refusalText(errText)
        .run([&](ClientInterface& iface) {
            int status = iface.setPostInstallProperties(clientId_, number, text, errText, ctx);
            if (status != 0) {
                EvDebug log;
                log.Error("ClientProperties::setClientPostInstallProperties",
                          "Error[%s], code[%d] returned for clientId[%lu]", errText.c_str(), status, clientId_);
            }
            return status;
        });
}

int ClientProperties::getClientOwnerAssignmentValue(std::string& value, std::string& errText, void* ctx)
{
    // The status is this operation's own: the object's error code is not set
    // from it (the direct road's getter sets it when it finds no interface).
    int status = 0;
    YkBackendCall<ClientInterface>(status, errText)
        .platformType(platformType_)
        .getter([&] {
            ClientInterface* iface = getClientInterface();
            // A missing interface sets the object's status; that status is copied into this call's
            // own status so the caller sees it.
            if (iface == nullptr) status = status_;
            return iface;
        })
        .read()
        .keepErrors()
        .label("ClientProperties::getClientOwnerAssignmentValue")
        .run([&](ClientInterface& iface) {
            int result = iface.getClientOwnerAssignmentValue(clientId_, value, errText, ctx);
            if (result != 0) {
                EvDebug log;
                log.Error("ClientProperties::getClientOwnerAssignmentValue",
                          "Error[%s], code[%d] returned for clientId[%lu]", errText.c_str(), result, clientId_);
            }
            return result;
        });
    return status;
}

int ClientProperties::setClientFSNodeData(std::string text, std::string& errText, int number, bool flag)
{
    clearErrors();
    // The call uses plain access on the direct road and passes no context. For example, client id
    // 0x100000005 travels as 5.
    return clientCall(YK_ACCESS_PLAIN, "ClientProperties::setClientFSNodeData")
        .directRoad()
        .sends({&text})
        .run([&](ClientInterface& iface) {
            // Only the low 32 bits of the client id travel.
            return iface.setClientFSNodeData(static_cast<unsigned int>(clientId_), text, number, flag, errText,
                                             nullptr);
        });
}

// ---- Typed accessors of the table ---------------------------------------------

std::string defaultServicePassword()
{
    YKPlatformInfo info;
    std::string password;
    if (!info.getString(YK_CA_DEFAULT_PASSWORD_SECTION, YK_CA_DEFAULT_PASSWORD_KEY, password))
        password = YK_CA_DEFAULT_PASSWORD_FALLBACK;
    return password;
}

// Each row is one call of ClientProperties::RowAccess (AppMgr/ClientProperties.h).
#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/ClientPropertiesRows.def"

int ClientProperties::setVorticDriverInstalled(unsigned int value, int, void* ctx)
{
    return setPropNative(YK_PROP_VORTIC_DRIVER, value, ctx);
}

void UpdateDataInterfacePairs(int, App::WildcardDIPProcessRequestType) {}

int ClientProperties::setGuid(const std::string& guid, void* ctx)
{
    // The client's own write happens first, and its status is what this method returns; the Korvel
    // step below never changes it.
    int status = setProp(YK_PROP_GUID, APPMGR_PROP_STRING, guid, ctx);
    if (getClientId() == 2) {
        // The Ruvadare's own client: its Korvel carries the same GUID. Only
        // a Korvel that was found is saved (a failed lookup would otherwise
        // make a new record). The lookup and the save answer nobody.
        int ignored = 0;
        std::string ignoredText;
        ykNoThrow(ignored, ignoredText, "ClientProperties::setGuid", [&] {
            YKKorvel korvel(2UL);
            int found = korvel.init(nullptr);
            if (found != 0) return found;
            korvel.setKorvelGUID(guid, ctx);
            EvDebug log;
            log.Debug("ClientProperties::setGuid", "Successfully Intercepted Korvel GUID update.");
            return korvel.update(nullptr);
        });
    }
    return status;
}

int ClientProperties::getStrProperty(const std::string& name, std::string& value, void* ctx)
{
    return getProp(name, APPMGR_PROP_STRING, value, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int ClientProperties::removeIdxLogsCache(void* ctx)
{
    return guarded("ClientProperties::removeIdxLogsCache", [&] {
        // Nine properties are removed in one call. Each entry carries only a name and a type, with
        // an empty value and id 0, as in deleteProp.
        static const std::pair<const std::string*, int> kLogsCache[] = {
            {&YK_PROP_IDX2_LOGS_CACHE_STATUS, APPMGR_PROP_BOOL},
            {&YK_PROP_IDX2_LOGS_CACHE_DISABLED_REASON, APPMGR_PROP_STRING},
            {&YK_PROP_IDX2_LOGS_CACHE_PATH, APPMGR_PROP_STRING},
            {&YK_PROP_IDX2_LOGS_CACHE_DISK, APPMGR_PROP_STRING},
            {&YK_PROP_IDX2_LOGS_CACHE_TOTAL_DISK_SIZE, APPMGR_PROP_LONG},
            {&YK_PROP_IDX2_LOGS_CACHE_USED_DISK_SIZE, APPMGR_PROP_LONG},
            {&YK_PROP_IDX2_LOGS_CACHE_FREE_DISK_SIZE, APPMGR_PROP_LONG},
            {&YK_PROP_IDX2_LOGS_CACHE_MIN_SPACE, APPMGR_PROP_STRING},
            {&YK_PROP_IDX2_LOGS_CACHE_ALERT_SPACE, APPMGR_PROP_STRING},
        };
        PropertiesList list;
        for (const auto& entry : kLogsCache)
            list.addToPropList(*entry.first, entry.second, std::string(), 0);
        return removeProperties(list, ctx, nullptr);
    });
}

int ClientProperties::GetASMInstanceList(unsigned long id, std::list<unsigned long>& ids, std::string& errText,
                                         void* ctx)
{
    EvEvent scope;
    return clientCall(YK_ACCESS_PLAIN, "ClientProperties::GetASMInstanceList")
        .directRoad()
        .run([&](ClientInterface& iface) { return iface.getASMInstanceList(getClientId(), id, ids, errText, ctx); });
}

// ---- Shared helpers of the operations below ----------------------------------------

int ClientProperties::failWith(int status)
{
    // Fills the error text from the status table, or leaves it empty when the table has no text
    // for the code, then stores and returns the status.
    const char* text = ykStatusText(status);
    errorText_ = text != nullptr ? text : "";
    return status_ = status;
}

int ClientProperties::readListItems(const std::string& name, char separator, std::vector<std::string>& items,
                                    void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getProperty", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
        // An absent property counts as success and leaves items untouched; any other failure is
        // returned.
        if (record == nullptr) return status == YK_PROP_NOT_FOUND ? 0 : status;
        StringParser parser(record->getValueString(), separator);
        // The swap replaces whatever items held with the parsed components.
        items.swap(parser.getComponents(0));
        return 0;
    });
}

int ClientProperties::writeListItems(const std::string& name, const std::vector<std::string>& items,
                                     char separator, void* ctx)
{
    // The separator goes only between items, so {"a","b"} with ',' becomes "a,b", and an empty
    // vector writes an empty string.
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) text.push_back(separator);
        text.append(items[i]);
    }
    return setProp(name, APPMGR_PROP_STRING, text, ctx);
}
