#include "AppMgr/ClientProperties.h"

#include <cstdint>
#include <string>

#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/ykGlobalParam.h"
#include "AppMgr/adapters.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/ComponentLookup.h"
#include "AppMgr/CredentialMgrHelper.h"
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
#define YK_PROPNAME_UNIT(id, literal) static const std::string id(literal);
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id(literal);
#include "names/ClientPropNames.def"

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

// Names the file-replication accessors carry as literals.
const std::string kFLRLogFilePath = "FLR Log Filepath";
const std::string kFLRLogFilePathGUID = "FLR Log Filepath GUID";

// Fields of the member-server messages (type identifier of the owning class,
// field identifier).
constexpr std::uint32_t kMemberServersTag = 0x1EBEB576u;
constexpr std::uint32_t kMemberServersListField = 0x1F8596u;
constexpr std::uint32_t kMemberServerTag = 0x1EE51E9Du;
constexpr std::uint32_t kMemberServerEntityField = 0x12F3CBu;
constexpr std::uint32_t kGenericEntityTag = 0x128C0C7Au;
constexpr std::uint32_t kEntityClientIdField = 0x253646u;
constexpr std::uint32_t kEntityClientGroupIdField = 0x8A35AFu;

// Drops what was appended to a list after it held `size` items.
template <class List>
void cutBack(List& list, std::size_t size)
{
    while (list.size() > size) list.pop_back();
}

}  // namespace

// ---- Construction, copy, identity ----------------------------------------

ClientProperties::ClientProperties(unsigned long clientId)
    : clientId_(clientId), platformType_(0), errorCode_(0), preservePIT_(false)
{
}

ClientProperties::ClientProperties(const ClientProperties& other)
    : PropCallBack(other),
      ApplProperties(other),
      clientId_(other.clientId_),
      platformType_(other.platformType_),
      refTime_(ykentity::copyRefTime(other.refTime_.get())),
      errorCode_(other.errorCode_),
      errorString_(other.errorString_),
      preservePIT_(other.preservePIT_)
{
}

ClientProperties::~ClientProperties() = default;

ClientProperties& ClientProperties::operator=(const ClientProperties& other)
{
    if (this == &other) return *this;
    ApplProperties::operator=(other);
    clientId_ = other.clientId_;
    platformType_ = other.platformType_;
    refTime_ = ykentity::copyRefTime(other.refTime_.get());
    errorCode_ = other.errorCode_;
    errorString_ = other.errorString_;
    preservePIT_ = other.preservePIT_;
    return *this;
}

void ClientProperties::clearErrors()
{
    errorCode_ = 0;
    errorString_.clear();
}

const std::string& ClientProperties::getErrorString(int) const
{
    return errorString_;
}

int ClientProperties::setClientId(unsigned long clientId)
{
    clientId_ = clientId;
    resetPropsInitialized();
    return 0;
}

int ClientProperties::setRefTime(const YKDate& date)
{
    if (ykentity::changeRefTime(refTime_, date)) resetPropsInitialized();
    return 0;
}

void ClientProperties::clearRefTime()
{
    if (ykentity::dropRefTime(refTime_)) resetPropsInitialized();
}

// ---- Back-end road ------------------------------------------------------------

ClientInterface* ClientProperties::getClientInterface()
{
    return ykDirectInterface<ClientInterface>(platformType_, errorCode_, errorString_,
                                              "ClientProperties::getClientInterface");
}

YkBackendCall<ClientInterface> ClientProperties::clientCall(YkAccessFlags access, const char* label)
{
    YkBackendCall<ClientInterface> call(errorCode_, errorString_);
    call.platformType(platformType_)
        .getter([this] { return getClientInterface(); })
        .access(access)
        .label(label);
    return call;
}

int ClientProperties::init(void* ctx)
{
    clearErrors();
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
    if (arePropsInitialized()) return 0;
    return guarded("ClientProperties::initProperties", [&] {
        clearProperties();
        const long refTime = ykentity::refSeconds(refTime_);
        int status = clientCall(YK_ACCESS_READ, "ClientProperties::initProperties")
                         .repeatOnFallback([this] { clearProperties(); })
                         .run([&](ClientInterface& iface) {
                             return iface.getProperties(clientId_, refTime, errorString_, this, ctx);
                         });
        // Only a complete load counts. After 100 (nothing stored) or a failure
        // the cache stays empty, whatever the back end handed over before it
        // answered, and the next read asks again.
        if (status == 0)
            setPropsInitialized();
        else
            clearProperties();
        return status;
    });
}

int ClientProperties::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    return guarded("ClientProperties::setProperties", [&] {
        int status = clientCall(YK_ACCESS_WRITE, "ClientProperties::setProperties")
                         .run([&](ClientInterface& iface) {
                             return iface.setProperties(clientId_, list.getList(), preservePIT_,
                                                        errorString_, ctx, change);
                         });
        if (status == 0) {
            ykentity::followWrite(*this, onRuvadare(), list);
        }
        return status;
    });
}

int ClientProperties::removeProperties(const PropertiesList& list, void* ctx, int* change)
{
    return guarded("ClientProperties::removeProperties", [&] {
        int status = clientCall(YK_ACCESS_WRITE, "ClientProperties::removeProperties")
                         .run([&](ClientInterface& iface) {
                             return iface.removeProperties(clientId_, list.getList(), preservePIT_,
                                                           errorString_, ctx, change);
                         });
        if (status == 0) {
            ykentity::followRemoval(*this, onRuvadare(), list);
        }
        return status;
    });
}

int ClientProperties::removeProperties(const PropNameList& names, void* ctx, int* change)
{
    if (!ykentity::acceptNames(names, errorCode_, errorString_)) return errorCode_;
    return guarded("ClientProperties::removeProperties", [&] {
        int status = clientCall(YK_ACCESS_WRITE, "ClientProperties::removeProperties")
                         .run([&](ClientInterface& iface) {
                             return iface.removePropertiesByName(clientId_, names, preservePIT_,
                                                                 errorString_, ctx, change);
                         });
        if (status == 0) {
            ykentity::followRemoval(*this, onRuvadare(), names);
        }
        return status;
    });
}

int ClientProperties::getPropertiesCallback(const std::string& name, unsigned long type,
                                            const std::string& value, unsigned long propId)
{
    return addLoadedProperty(name, type, value, propId);
}

int ClientProperties::getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                                  const std::string& value, unsigned long propId, bool)
{
    return updateLoadedProperty(name, type, value, propId);
}

// ---- Removal recipes ----------------------------------------------------------

int ClientProperties::removeProp(const std::string& name, int type, void* ctx)
{
    int status = 0;
    ykNoThrow(status, errorString_, "ClientProperties::removeProperty",
              [&] { return removeNamedProperty(name, type, ctx, nullptr); });
    return status;
}

int ClientProperties::deleteProp(const std::string& name, int type, void* ctx)
{
    int status = 0;
    ykNoThrow(status, errorString_, "ClientProperties::removeProperties", [&] {
        PropertiesList list;
        list.addToPropList(name, type, std::string(), 0);
        return removeProperties(list, ctx, nullptr);
    });
    return status;
}

// ---- Defaults -----------------------------------------------------------------

int ClientProperties::createDefaults(unsigned long appTypeId, std::string& errText, void* ctx)
{
    clearErrors();
    guarded("ClientProperties::createDefaults", [&] {
        if (appTypeId != 13 && appTypeId != 88) return 0;  // the NAS agent types
        PropertiesList list;
        list.addToPropList(ApplNativeProperty(YK_PROP_NAS_FS_PLX, APPMGR_PROP_BOOL, true, 0));
        return setProperties(list, ctx, nullptr);
    });
    errText = errorString_;
    return errorCode_;
}

// ---- Package install state and deleted-platform markers -------------------------

std::string ClientProperties::getPackagePropertyName(int packageId)
{
    return YK_PROP_PACKAGE_STATE + std::to_string(packageId);
}

std::string ClientProperties::getDeletedPlatPropName(int platformId)
{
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

int ClientProperties::isDeletedPlatform(bool& deleted, int platformId, void* ctx)
{
    return getProp(getDeletedPlatPropName(platformId), APPMGR_PROP_BOOL, deleted, false, ctx);
}

int ClientProperties::setDeletedPlatform(int platformId, void* ctx)
{
    return setProp(getDeletedPlatPropName(platformId), APPMGR_PROP_BOOL, true, ctx);
}

int ClientProperties::setUndeletedPlatform(int platformId, void* ctx)
{
    return setProp(getDeletedPlatPropName(platformId), APPMGR_PROP_BOOL, false, ctx);
}

// ---- RSA keys -------------------------------------------------------------------

int ClientProperties::readKey(const std::string& name, YkcBucket& key, const char* label, void* ctx)
{
    clearErrors();
    return guarded(label, [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
        if (record == nullptr) {
            if (status != YK_PROP_NOT_FOUND) return status;
            key = YkcBucket(0);
            return 0;
        }
        try {
            key = Ykc::unWrapKey(getPropertyValue<std::string>(*record));
        } catch (...) {
            key = YkcBucket(0);
            return YK_INVALID_DATA;
        }
        return 0;
    });
}

int ClientProperties::writeKey(const std::string& name, const YkcBucket& key, void* ctx)
{
    clearErrors();
    std::string wrapped;
    try {
        wrapped = Ykc::bin2hex(Ykc::wrapKey(key, false));
    } catch (...) {
        return errorCode_ = YK_APPMGR_GENERIC_ERROR;
    }
    return setProp(name, APPMGR_PROP_STRING, wrapped, ctx);
}

int ClientProperties::getRSAPubKey(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PUB_KEY, key, "ClientProperties::getRSAPubKey", ctx);
}

int ClientProperties::setRSAPubKey(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PUB_KEY, key, ctx);
}

int ClientProperties::getRSAPriKeyBPF(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_BPF, key, "ClientProperties::getRSAPriKeyBPF", ctx);
}

int ClientProperties::setRSAPriKeyBPF(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_BPF, key, ctx);
}

int ClientProperties::getRSAPriKeyUPF(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_UPF, key, "ClientProperties::getRSAPriKeyUPF", ctx);
}

int ClientProperties::setRSAPriKeyUPF(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_UPF, key, ctx);
}

int ClientProperties::getRSAPriKeySF(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_SF, key, "ClientProperties::getRSAPriKeySF", ctx);
}

int ClientProperties::setRSAPriKeySF(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_SF, key, ctx);
}

bool ClientProperties::isRSAPubKeyPresent(void*)
{
    YkcBucket key(0);
    return getRSAPubKey(key, nullptr) == 0 && key.getSize() != 0;
}

// ---- Time zones -------------------------------------------------------------------


void ClientProperties::extractTimeZone(const std::string& text, TimeZoneData& tz) const
{
    yktz::extractTimeZone(text, tz, "ClientProperties::extractTimeZone");
}

void ClientProperties::encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    yktz::encodeTimeZone(tz, text);
}

int ClientProperties::getTimeZone(TimeZoneData& tz, void* ctx)
{
    return getTimeZone(tz, false, ctx);
}

int ClientProperties::getTimeZone(TimeZoneData& tz, bool wholeText, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getTimeZone", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_PROP_CLIENT_TIMEZONE, status, ctx);
        if (record == nullptr) {
            if (status == YK_PROP_NOT_FOUND) yktz::setDefaultTimeZone(tz, YK_DEFAULT_CLIENT_TZ_NAME);
            return status;
        }
        const std::string text = getPropertyValue<std::string>(*record);
        if (wholeText)
            tz.setName(text);
        else
            extractTimeZone(text, tz);
        return 0;
    });
}

int ClientProperties::setTimeZone(const TimeZoneData& tz, void* ctx)
{
    std::string text;
    encodeTimeZone(tz, text);
    return setProp(YK_PROP_CLIENT_TIMEZONE, APPMGR_PROP_STRING, text, ctx);
}

int ClientProperties::getTimeZoneId(unsigned int& id, void* ctx)
{
    return getProp(YK_PROP_KORVEL_TIMEZONE_ID, APPMGR_PROP_UINT, id, 0u, ctx, YK_PROP_NOT_FOUND);
}

int ClientProperties::setTimeZoneId(unsigned int id, void* ctx)
{
    return setProp(YK_PROP_KORVEL_TIMEZONE_ID, APPMGR_PROP_UINT, id, ctx);
}

int ClientProperties::getClientTimeZoneId(unsigned int& id, void* ctx)
{
    return getProp(YK_PROP_TIMEZONE_ID, APPMGR_PROP_UINT, id, 0u, ctx, YK_PROP_NOT_FOUND);
}

int ClientProperties::setClientTimeZoneId(unsigned int id, void* ctx)
{
    return setProp(YK_PROP_TIMEZONE_ID, APPMGR_PROP_UINT, id, ctx);
}

// ---- Direct back-end queries ---------------------------------------------------------

int ClientProperties::getClientInfoWithProperty(std::list<_AppClientInfo>& clients, std::string name,
                                                std::string value, std::string& errText, void* ctx)
{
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
    return clientCall(YK_ACCESS_READ, "ClientProperties::getSRMAgentlessPlxType")
        .keepErrors()
        .repeatOnFallback()
        .run([&](ClientInterface& iface) {
            return iface.getSRMAgentlessPlxType(clientId_, type, errorString_, ctx);
        });
}

int ClientProperties::setPostInstallProperties(unsigned long number, std::string text, std::string& errText,
                                               void* ctx)
{
    return clientCall(YK_ACCESS_WRITE, "ClientProperties::setClientPostInstallProperties")
        .keepErrors()
        .fetchErrorText(errText)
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
            if (iface == nullptr) status = errorCode_;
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
    return clientCall(YK_ACCESS_PLAIN, "ClientProperties::setClientFSNodeData")
        .directRoad()
        .run([&](ClientInterface& iface) {
            // Only the low 32 bits of the client id travel.
            return iface.setClientFSNodeData(static_cast<unsigned int>(clientId_), text, number, flag, errText,
                                             nullptr);
        });
}

// ---- File replication ------------------------------------------------------------------

int ClientProperties::getFLRlogFileLocation(std::string& location, void* ctx)
{
    return getProp(kFLRLogFilePath, APPMGR_PROP_STRING, location, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int ClientProperties::getFLRlogFileGUID(std::string& guid, void* ctx)
{
    return getProp(kFLRLogFilePathGUID, APPMGR_PROP_STRING, guid, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int ClientProperties::setFLRlogFileGUID(const std::string& guid, void* ctx)
{
    return setProp(kFLRLogFilePathGUID, APPMGR_PROP_STRING, guid, ctx);
}

int ClientProperties::setFLRlogFileLocation(const std::string& location, std::string& guid,
                                            std::list<DataPairConflict>&, void* ctx)
{
    // Both writes are made; a failed GUID write is not hidden by a location
    // write that succeeds.
    const int guidStatus = setFLRlogFileGUID(guid, ctx);
    const std::string guidText = errorString_;
    const int status = setProp(kFLRLogFilePath, APPMGR_PROP_STRING, location, ctx);
    if (guidStatus != 0) {
        errorCode_ = guidStatus;
        errorString_ = guidText;
        return guidStatus;
    }
    return status;
}

int ClientProperties::getFLRpairListForDestinationVolumeGUID(std::string& volumeGUID,
                                                             std::list<unsigned long>& pairIds,
                                                             std::string& errText, void* ctx)
{
    const long refTime = ykentity::refSeconds(refTime_);
    return clientCall(YK_ACCESS_READ, "ClientProperties::getFLRpairListForDestinationVolumeGUID")
        .directRoad()
        .run([&](ClientInterface& iface) {
            return iface.getFLRpairListForDestinationVolumeGUID(volumeGUID, pairIds, errText, refTime, ctx);
        });
}

int ClientProperties::GetFRsetsWithDestClientId(std::list<unsigned long>& ids1, std::list<unsigned long>& ids2,
                                                std::list<unsigned long>& ids3, std::string& errText, void* ctx)
{
    return clientCall(YK_ACCESS_READ, "ClientProperties::GetFRsetsWithDestClientId")
        .directRoad()
        .run([&](ClientInterface& iface) {
            return iface.GetFRsetsWithDestClientId(clientId_, ids1, ids2, ids3, errText, ctx);
        });
}

// ---- Cloud member servers --------------------------------------------------------------

int ClientProperties::getMemberServerIds(std::list<unsigned long>& ids, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getMemberServerIds", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_PROP_CLOUD_VS_MEMBER_SERVERS, status, ctx);
        if (record == nullptr) return status == YK_PROP_NOT_FOUND ? 0 : status;

        App::MemberServers servers;
        if (servers.unserialize(getPropertyValue<std::string>(*record)) != 0) return -1;
        std::list<unsigned long> found;
        for (QMMessageBase& entry :
             servers.getlistobject(1, 1, kMemberServersTag, kMemberServersListField, false)) {
            QMMessageBase& entity =
                entry.getObjectAccessor(true, false, 1, 1, kMemberServerTag, kMemberServerEntityField, 18, 46);
            // The id of a field that is set, all 64 bits of it.
            auto take = [&](int index, int tag, std::uint32_t field) {
                if (!entity.isSet(index, kGenericEntityTag, field)) return false;
                found.push_back(static_cast<unsigned long>(entity.getint64(tag, kGenericEntityTag, field)));
                return true;
            };
            if (!take(17, 47, kEntityClientIdField)) take(25, 73, kEntityClientGroupIdField);
        }
        ids.splice(ids.end(), found);
        return 0;
    });
}

// ---- Indexing V2 ------------------------------------------------------------------------

namespace {

// The switch of a cloud-application instance type: 35 Dynamics 365 (bit 11),
// 36 Teams (bit 12); null for any other type.
const std::string* cloudAppSwitch(int cloudAppType, unsigned int& bit)
{
    switch (cloudAppType) {
    case 35: bit = 11; return &YK_PROP_MS_DYNAMICS_365_INDEXING_V2;
    case 36: bit = 12; return &YK_PROP_MS_TEAMS_INDEXING_V2;
    default: return nullptr;
    }
}

}  // namespace

int ClientProperties::setIndexingV2Switch(const std::string& name, unsigned int bit, bool on, void* ctx)
{
    int status = setProp(name, APPMGR_PROP_BOOL, on, ctx);
    return status == 0 ? updateIndexingV2EnabledMask(on, bit, ctx) : status;
}

int ClientProperties::setUseIndexingV2(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_INDEXING_V2, 0, on, ctx);
}

int ClientProperties::getUseIndexingV2(bool& on, void* ctx)
{
    return getProp(YK_PROP_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForVSA(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_VSA_INDEXING_V2, 1, on, ctx);
}

int ClientProperties::getUseIndexingV2ForVSA(bool& on, void* ctx)
{
    return getProp(YK_PROP_VSA_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForNDMP(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_NDMP_INDEXING_V2, 2, on, ctx);
}

int ClientProperties::getUseIndexingV2ForNDMP(bool& on, void* ctx)
{
    return getProp(YK_PROP_NDMP_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForAzureAD(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_AZURE_AD_INDEXING_V2, 4, on, ctx);
}

int ClientProperties::getUseIndexingV2ForAzureAD(bool& on, void* ctx)
{
    return getProp(YK_PROP_AZURE_AD_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForExchangeMailbox(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_EXCHANGE_MAILBOX_INDEXING_V2, 5, on, ctx);
}

int ClientProperties::getUseIndexingV2ForExchangeMailbox(bool& on, void* ctx)
{
    return getProp(YK_PROP_EXCHANGE_MAILBOX_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForMSSQL(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_MSSQL_INDEXING_V2, 6, on, ctx);
}

int ClientProperties::getUseIndexingV2ForMSSQL(bool& on, void* ctx)
{
    return getProp(YK_PROP_MSSQL_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForOneDrive(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_ONEDRIVE_INDEXING_V2, 7, on, ctx);
}

int ClientProperties::getUseIndexingV2ForOneDrive(bool& on, void* ctx)
{
    return getProp(YK_PROP_ONEDRIVE_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForOracle(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_ORACLE_INDEXING_V2, 8, on, ctx);
}

int ClientProperties::getUseIndexingV2ForOracle(bool& on, void* ctx)
{
    return getProp(YK_PROP_ORACLE_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForSAPHANA(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_SAPHANA_INDEXING_V2, 9, on, ctx);
}

int ClientProperties::getUseIndexingV2ForSAPHANA(bool& on, void* ctx)
{
    return getProp(YK_PROP_SAPHANA_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForSharepoint(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_SHAREPOINT_INDEXING_V2, 10, on, ctx);
}

int ClientProperties::getUseIndexingV2ForSharepoint(bool& on, void* ctx)
{
    return getProp(YK_PROP_SHAREPOINT_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForV2CloudApps(bool on, int cloudAppType, void* ctx)
{
    clearErrors();
    unsigned int bit = 0;
    const std::string* name = cloudAppSwitch(cloudAppType, bit);
    return name ? setIndexingV2Switch(*name, bit, on, ctx) : 0;
}

int ClientProperties::getUseIndexingV2ForV2CloudApps(bool& on, int cloudAppType, void* ctx)
{
    clearErrors();
    unsigned int bit = 0;
    const std::string* name = cloudAppSwitch(cloudAppType, bit);
    if (name == nullptr) {
        on = false;
        return 0;
    }
    return getProp(*name, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setIndexingV2EnabledMask(unsigned long mask, void* ctx)
{
    return setProp(YK_PROP_INDEXING_V2_ENABLED_MASK, APPMGR_PROP_ULONG, mask, ctx);
}

int ClientProperties::getIndexingV2EnabledMask(unsigned long& mask, void* ctx)
{
    // Read unsigned: every bit, bit 63 included, reads back as written.
    return getProp(YK_PROP_INDEXING_V2_ENABLED_MASK, APPMGR_PROP_LONG, mask, 0UL, ctx);
}

int ClientProperties::updateIndexingV2EnabledMask(bool on, unsigned int bit, void* ctx)
{
    if (bit >= 64) {
        errorCode_ = YK_INVALID_DATA;
        errorString_ = ykStatusText(YK_INVALID_DATA);
        return errorCode_;
    }
    unsigned long mask = 0;
    int status = getIndexingV2EnabledMask(mask, ctx);
    if (status != 0) return status;
    ykentity::changeFlag(mask, 1UL << bit, on);
    return setIndexingV2EnabledMask(mask, ctx);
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

#define YK_CA_GET(fn, T, R, name, code, def, absent) \
    int ClientProperties::fn(T& value, void* ctx) { return getPropAs<R>(name, code, value, rowValue<T>(def), ctx, absent); }
#define YK_CA_GET_FALSE_FIRST(fn, name, code, def)                        \
    int ClientProperties::fn(bool& value, void* ctx)                      \
    {                                                                     \
        value = false;                                                    \
        return getProp(name, code, value, def, ctx);                      \
    }
#define YK_CA_GET_CLIENT_ID(fn, name, code) \
    int ClientProperties::fn(unsigned long& value, void* ctx) { return getPropClientId(name, code, value, ctx); }
#define YK_CA_GET_NONZERO(fn, T, name, code, def) \
    int ClientProperties::fn(T& value, void* ctx) { return getPropNonZero<T>(name, code, value, def, ctx); }
#define YK_CA_GET_ALWAYS(fn, T, R, name, code, def, failed)                                              \
    int ClientProperties::fn(T& value, void* ctx)                                                         \
    {                                                                                                     \
        return getPropAlways<R>(name, code, value, rowValue<T>(def), rowValue<T>(failed), ctx);          \
    }
#define YK_CA_GET_NOT_FOUND_TEXT(fn, name) \
    int ClientProperties::fn(std::string& value, void* ctx) { return getPropNotFoundText(name, value, ctx); }
#define YK_CA_GET_NOT(fn, name, code, off) \
    int ClientProperties::fn(bool& value, void* ctx) { return getPropNot(name, code, value, off, ctx); }
#define YK_CA_GET_MARKER(fn, name, code, marker) \
    int ClientProperties::fn(bool& value, void* ctx) { return getPropMarker(name, code, value, marker, ctx); }
#define YK_CA_MASK_BIT(is, set, name, code, bit)                                                       \
    int ClientProperties::is(bool& value, void* ctx) { return getPropMaskBit(name, code, value, bit, ctx); } \
    int ClientProperties::set(bool on, void* ctx) { return setPropMaskBit(name, code, on, bit, ctx); }
#define YK_CA_SET(fn, P, T, name, code, recipe) \
    int ClientProperties::fn(P value, void* ctx) { return recipe(name, code, rowValue<T>(value), ctx); }
#define YK_CA_SET_FIXED(fn, T, name, code, value) \
    int ClientProperties::fn(void* ctx) { return setProp(name, code, rowValue<T>(value), ctx); }
#define YK_CA_SET_CTEXT(fn, name, code) \
    int ClientProperties::fn(const char* value, void* ctx) { return setPropCText(name, code, value, ctx); }
#define YK_CA_GET_ZERO_FIRST(fn, T, name, code) \
    int ClientProperties::fn(T& value, void* ctx) { return getPropZeroFirst(name, code, value, ctx); }
#define YK_CA_GET_EQUALS(fn, name, code, match) \
    int ClientProperties::fn(bool& value, void* ctx) { return getPropEquals(name, code, value, match, ctx); }
#define YK_CA_GET_BY_TYPE(fn, T, name, code, def, useDefault)                                           \
    int ClientProperties::fn(T& value, void* ctx)                                                         \
    {                                                                                                     \
        constexpr PROPERTY_ENUM kCode = static_cast<PROPERTY_ENUM>(code);                                    \
        return getPropertyByType<T>(value, name, kCode, rowValue<T>(def), ctx, useDefault);              \
    }
#define YK_CA_SET_BY_TYPE(fn, P, T, name, code)                                                         \
    int ClientProperties::fn(P value, void* ctx)                                                          \
    {                                                                                                     \
        constexpr PROPERTY_ENUM kCode = static_cast<PROPERTY_ENUM>(code);                                    \
        return setPropertyByType<T>(value, name, kCode, ctx);                                             \
    }
#define YK_CA_SET_OR_REMOVE(fn, name, code, none) \
    int ClientProperties::fn(int value, void* ctx) { return setPropOrRemove(name, code, value, none, ctx); }
#define YK_CA_REMOVE(fn, name, code) \
    int ClientProperties::fn(void* ctx) { return removeProp(name, code, ctx); }
#define YK_CA_DELETE(fn, name, code) \
    int ClientProperties::fn(void* ctx) { return deleteProp(name, code, ctx); }
#include "AppMgr/ClientAccessors.def"

int ClientProperties::setVorticDriverInstalled(unsigned int value, int, void* ctx)
{
    return setPropNative(YK_PROP_VORTIC_DRIVER, value, ctx);
}

void UpdateDataInterfacePairs(int, App::WildcardDIPProcessRequestType) {}

int ClientProperties::setGuid(const std::string& guid, void* ctx)
{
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
    const char* text = ykStatusText(status);
    errorString_ = text != nullptr ? text : "";
    return errorCode_ = status;
}

int ClientProperties::readListItems(const std::string& name, char separator, std::vector<std::string>& items,
                                    void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getProperty", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
        if (record == nullptr) return status == YK_PROP_NOT_FOUND ? 0 : status;
        StringParser parser(record->getValueString(), separator);
        items.swap(parser.getComponents(0));
        return 0;
    });
}

int ClientProperties::writeListItems(const std::string& name, const std::vector<std::string>& items,
                                     char separator, void* ctx)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) text.push_back(separator);
        text.append(items[i]);
    }
    return setProp(name, APPMGR_PROP_STRING, text, ctx);
}

namespace {

// True when an item would be split at `separator` when read back.
bool holdsSeparator(const std::vector<std::string>& items, char separator)
{
    for (const std::string& item : items)
        if (item.find(separator) != std::string::npos) return true;
    return false;
}

template <class List>
std::vector<std::string> asTexts(const List& numbers, const char* format)
{
    std::vector<std::string> texts;
    char buffer[32];
    for (const auto& n : numbers) {
        std::snprintf(buffer, sizeof buffer, format, n);
        texts.emplace_back(buffer);
    }
    return texts;
}

}  // namespace

// ---- Host names, IP addresses, discovered subclients ---------------------------------

int ClientProperties::readNetworkList(bool hostnames, std::vector<std::string>& items, void* ctx)
{
    clearErrors();
    items.clear();
    return guarded(hostnames ? "ClientProperties::getHostnames" : "ClientProperties::getIPAddresses", [&] {
        ClientNetworkInfo network;
        std::string text;
        int status = hostnames ? network.getHostnames(getClientId(), text, errorString_, ctx)
                               : network.getIPAddresses(getClientId(), text, errorString_, ctx);
        if (ykComponentPropAbsent(status)) return 0;
        if (status != 0) return status;
        StringParser parser(text, ipAddress_delimiter[0]);
        items.swap(parser.getComponents(0));
        return 0;
    });
}

int ClientProperties::getHostnames(std::vector<std::string>& names, void* ctx)
{
    return readNetworkList(true, names, ctx);
}

int ClientProperties::getIPAddresses(std::vector<std::string>& addresses, void* ctx)
{
    return readNetworkList(false, addresses, ctx);
}

int ClientProperties::setHostnames(const std::vector<std::string>& names, void* ctx)
{
    clearErrors();
    if (holdsSeparator(names, ipAddress_delimiter[0])) return failWith(YK_INVALID_DATA);
    return guarded("ClientProperties::setHostnames", [&] {
        std::string text;
        for (const std::string& name : names) text.append(name).append(ipAddress_delimiter);
        text = FXString::TrimRight(text, ipAddress_delimiter);
        ClientNetworkInfo network;
        int status = network.setHostnames(getClientId(), text, errorString_, ctx);
        if (status == 0)
            UpdateDataInterfacePairs(static_cast<int>(getClientId()), App::WILDCARD_DIP_HOST_NAMES_CHANGED);
        return status;
    });
}

int ClientProperties::setIPAddresses(const std::vector<std::string>& addresses, void* ctx)
{
    clearErrors();
    if (holdsSeparator(addresses, ipAddress_delimiter[0])) return failWith(YK_INVALID_DATA);
    return guarded("ClientProperties::setIPAddresses", [&] {
        std::string text;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (i != 0) text.append(ipAddress_delimiter);
            text.append(addresses[i]);
        }
        ClientNetworkInfo network;
        int status = network.setIPAddresses(getClientId(), text, errorString_, ctx);
        if (status == 0)
            UpdateDataInterfacePairs(static_cast<int>(getClientId()), App::WILDCARD_DIP_IP_ADDRESSES_CHANGED);
        return status;
    });
}

int ClientProperties::getVSADiscoveredSubclientIdList(std::list<unsigned long>& ids, void* ctx)
{
    static const std::string kDiscovered = "VSA Discover Subclient ID";
    clearErrors();
    return guarded("ClientProperties::getVSADiscoveredSubclientIdList", [&] {
        PropertiesList ints;
        int status = getPropertiesByType(ints, APPMGR_PROP_INT, ctx);
        std::list<unsigned long> found;
        for (const ApplProperty* record : ints) {
            if (record == nullptr || record->getName() != kDiscovered) continue;
            Subclient subclient(static_cast<unsigned long>(static_cast<long>(record->getIntegerValue())));
            unsigned long id = 0;
            status = subclient.getSubclientId(id, ctx);
            if (status == 0 && id != 0) found.push_back(id);
        }
        ids.splice(ids.end(), found);
        return status;
    });
}

int ClientProperties::getVSADiscoveredSubclientId(unsigned long& id, void* ctx)
{
    std::list<unsigned long> ids;
    int status = getVSADiscoveredSubclientIdList(ids, ctx);
    if (!ids.empty()) id = ids.front();
    return status;
}

// ---- Lists kept in one property ----------------------------------------------------------

int ClientProperties::getWebServerProxyList(std::list<std::string>& proxies, void* ctx)
{
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_WEB_SERVER_PROXY_LIST, tz_delimiter[0], items, ctx);
    for (std::string& item : items) proxies.push_back(std::move(transform_string_decode(item, ' ', '+')));
    return status;
}

int ClientProperties::setWebServerProxyList(const std::list<std::string>& proxies, void* ctx)
{
    clearErrors();
    std::vector<std::string> items(proxies.begin(), proxies.end());
    // The separator is not escaped: an item holding it would come back split.
    if (holdsSeparator(items, tz_delimiter[0])) return failWith(YK_INVALID_DATA);
    for (std::string& item : items) transform_string_encode(item, ' ', '+');
    return writeListItems(YK_PROP_WEB_SERVER_PROXY_LIST, items, tz_delimiter[0], ctx);
}

int ClientProperties::getObjServerMemberServers(std::list<unsigned long>& ids, void* ctx)
{
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_OBJ_SERVER_MEMBER_SERVERS, tz_delimiter[0], items, ctx);
    for (const std::string& item : items) ids.push_back(std::strtoul(item.c_str(), nullptr, 10));
    return status;
}

int ClientProperties::setObjServerMemberServers(const std::list<unsigned long>& ids, void* ctx)
{
    clearErrors();
    return writeListItems(YK_PROP_OBJ_SERVER_MEMBER_SERVERS, asTexts(ids, "%ld"), tz_delimiter[0], ctx);
}

int ClientProperties::getOutlookAdddinAssociatedUserGroups(std::list<int>& groups, void* ctx)
{
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_OUTLOOK_ADDIN_USERGROUPS, tz_delimiter[0], items, ctx);
    for (const std::string& item : items) groups.push_back(std::atoi(item.c_str()));
    return status;
}

int ClientProperties::setOutlookAdddinAssociatedUserGroups(std::list<int> groups, void* ctx)
{
    clearErrors();
    return writeListItems(YK_PROP_OUTLOOK_ADDIN_USERGROUPS, asTexts(groups, "%d"), tz_delimiter[0], ctx);
}

int ClientProperties::getAssociatedADservers(std::list<int>& servers, void* ctx)
{
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_AD_SERVERS, ipAddress_delimiter[0], items, ctx);
    for (const std::string& item : items) servers.push_back(std::atoi(item.c_str()));
    return status;
}

int ClientProperties::setAssociatedADservers(std::list<int> servers, void* ctx)
{
    clearErrors();
    return writeListItems(YK_PROP_AD_SERVERS, asTexts(servers, "%d"), ipAddress_delimiter[0], ctx);
}

namespace {
constexpr unsigned long kSharePointMemberServersProp = 1046;
}

int ClientProperties::getSharePointMemberServers(std::wstring& servers, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getSharePointMemberServers", [&] {
        ComponentLookup lookup;
        unsigned long number = 0, componentId = 0;
        long long number64 = 0;
        std::string text;
        int status = lookup.getComponentProp(kSharePointMemberServersProp, COMPONENT_TYPE_CLIENT, getClientId(),
                                             static_cast<PROPERTY_ENUM>(APPMGR_PROP_STRING), number, number64, text,
                                             componentId, 0, errorString_, ctx);
        if (ykComponentPropAbsent(status)) {
            servers.clear();
            return 0;
        }
        if (status != 0) return status;
        std::wstring wide;
        if (utf8ToUnicode(std::string(text.c_str()), wide) != YK_UTF_SUCCESS)
            return failWith(YK_UTF8_TO_UCS2_CONV_FAILED);
        servers.swap(wide);
        return 0;
    });
}

int ClientProperties::setSharePointMemberServers(const std::wstring& servers, void* ctx)
{
    (void)ctx;  // the write goes without the caller's context
    clearErrors();
    return guarded("ClientProperties::setSharePointMemberServers", [&] {
        std::string text;
        if (unicodeToUtf8(servers, text) != YK_UTF_SUCCESS) return failWith(YK_UCS2_TO_UTF8_CONV_FAILED);
        ComponentLookup lookup;
        unsigned long componentId = 0;
        return lookup.setComponentProp(componentId, kSharePointMemberServersProp, COMPONENT_TYPE_CLIENT,
                                       getClientId(), static_cast<PROPERTY_ENUM>(APPMGR_PROP_STRING), 0, 0, text,
                                       errorString_, false, nullptr);
    });
}

// ---- OpenVMS and IBM i proxy clients --------------------------------------------------------

namespace {

constexpr std::uint32_t kProxyListReqTag = 0x1E98D279u;
constexpr std::uint32_t kProxyListReqClientField = 0x253646u;
constexpr std::uint32_t kProxyListReqSelectorField = 0x2B2E46u;
constexpr std::uint32_t kConfigNodesTag = 0x1E3980DDu;
constexpr std::uint32_t kConfigNodesListField = 0x201B81u;
constexpr std::uint32_t kEntityTypeField = 0xB7BB66u;
constexpr std::uint32_t kEntityField360 = 0x9B3DBDu;
const char* const kEmptyProxyList = "<App_BackupConfigurationNodes />";

}  // namespace

int ClientProperties::getOpenVMSProxyClientList(std::vector<unsigned long>& ids, int selector, void* ctx)
{
    static const char* const op = "getOpenVMSProxyClientList";
    clearErrors();
    return guarded("ClientProperties::getOpenVMSProxyClientList", [&] {
        App::OpenVMSProxyClientListReq request;
        request.setint64(1, 1, static_cast<std::int64_t>(getClientId()), kProxyListReqTag,
                         kProxyListReqClientField);
        request.setint64(2, 2, selector, kProxyListReqTag, kProxyListReqSelectorField);
        std::string requestXml;
        request.serialize(requestXml, false);
        EvEvent log(op);
        log.DebugLvl(op, 3, "Request XML to get Open VMS/IBMi proxy list [%s]",
                     ykservice::maskSecretXmlAt(3, requestXml).c_str());
        App_ExecuteSP gateway;
        std::string answer;
        int status = gateway.executeStoredProcedure(request.getTagID(), requestXml, answer, ctx);
        log.DebugLvl(op, 3, "Response XML of Open VMS/IBMi proxy list [%s]",
                     ykservice::maskSecretXmlAt(3, answer).c_str());
        if (status != 0 || answer.empty()) {
            log.Debug(op, "Failed to get Open VMS/IBMi proxy list. Request XML [%s]. Error [%s]",
                      ykservice::maskSecretXmlAt(1, requestXml).c_str(),
                      gateway.getErrorString().c_str());
            return status;
        }
        App::BackupConfigurationNodes nodes;
        if (nodes.unserialize(answer) != 0) return 0;
        std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, kConfigNodesTag, kConfigNodesListField, false);
        if (list.empty()) return 0;
        ids.clear();
        for (const QMMessageBase& node : list)
            ids.push_back(static_cast<unsigned long>(node.getint64(47, kGenericEntityTag, kEntityClientIdField)));
        return 0;
    });
}

int ClientProperties::getOpenVMSProxyClientId(int& id, void* ctx)
{
    std::vector<unsigned long> ids;
    int status = getOpenVMSProxyClientList(ids, 1, ctx);
    id = ids.empty() ? -1 : static_cast<int>(ids.front());
    return status;
}

int ClientProperties::setOpenVMSProxyClientId(int id, void* ctx)
{
    int first = setProp(YK_PROP_OPEN_VMS_PROXY_CLIENT, APPMGR_PROP_INT, id, ctx);
    std::string firstText = errorString_;
    std::string xml;
    int built = guarded("ClientProperties::setOpenVMSProxyClientId", [&] {
        App::BackupConfigurationNodes nodes;
        YkEntities::GenericEntity entity;
        entity.setint64(17, 47, id, kGenericEntityTag, kEntityClientIdField);
        entity.setint64(0, 0, 3, kGenericEntityTag, kEntityTypeField);
        entity.setint64(147, 360, 3, kGenericEntityTag, kEntityField360);
        nodes.getlistobject(1, 1, kConfigNodesTag, kConfigNodesListField, true).push_back(entity);
        return nodes.serialize(xml, true);
    });
    int second = built == 0 ? setOpenVMSProxyClientList(xml, ctx) : built;
    // The first failure is the answer.
    if (first != 0) {
        errorString_ = firstText;
        return errorCode_ = first;
    }
    return second;
}

int ClientProperties::getOpenVMSProxyClientList(std::string& text, void* ctx)
{
    return getProp(YK_PROP_OPEN_VMS_PROXY_CLIENT_LIST, APPMGR_PROP_STRING, text, std::string(kEmptyProxyList), ctx);
}

int ClientProperties::setOpenVMSProxyClientList(const std::string& text, void* ctx)
{
    return setProp(YK_PROP_OPEN_VMS_PROXY_CLIENT_LIST, APPMGR_PROP_STRING, text, ctx);
}

// ---- Passwords and credentials ------------------------------------------------------------------

namespace {

constexpr std::uint32_t kCredentialEntityTag = 0x12BB1F3Au;
constexpr std::uint32_t kCredentialIdField = 0xEB37D2u;
constexpr std::uint32_t kUserPasswordTag = 0x148F63A6u;
constexpr std::uint32_t kUserNameField = 0x1AFCF6u;
constexpr std::uint32_t kPasswordField = 0x89BA9Bu;

// A stored cipher text deciphered into `out` (an empty text stays empty).
bool decipher(const std::string& sealed, std::string& out)
{
    if (sealed.empty()) {
        out.clear();
        return true;
    }
    std::string why;
    return ykentity::runCipher(false, sealed, out, why);
}

}  // namespace

int ClientProperties::getCloudUserPassword(std::string& password, bool asStored, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getCloudUserPassword", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_CLOUD_USER_PASSWORD, status, ctx);
        if (record == nullptr) {
            if (status != YK_PROP_NOT_FOUND) return status;
            password = YK_DEFAULT_STR_PROP_VALUE;
            return 0;
        }
        if (asStored) {
            password = record->getValueString();
            return 0;
        }
        std::string plain;
        if (!decipher(record->getValueString(), plain)) return failWith(YK_INVALID_DATA);
        password.swap(plain);
        ykentity::wipe(&plain[0], plain.size());
        return 0;
    });
}

int ClientProperties::setCloudUserPassword(const std::string& password, void* ctx)
{
    clearErrors();
    std::string sealed, why;
    if (!ykentity::runCipher(true, password, sealed, why)) return failWith(YK_APPMGR_GENERIC_ERROR);
    return setProp(YK_CLOUD_USER_PASSWORD, APPMGR_PROP_STRING, sealed, ctx);
}

int ClientProperties::setFileServerCredentials(const std::string& xml, void* ctx)
{
    return setProp(YK_PROP_FILESERVER_CREDENTIALS, APPMGR_PROP_STRING, xml, ctx);
}

int ClientProperties::getFileServerCredentials(std::string& xml, void* ctx)
{
    return getProp(YK_PROP_FILESERVER_CREDENTIALS, APPMGR_PROP_STRING, xml, std::string(), ctx, YK_PROP_NOT_FOUND);
}

int ClientProperties::getFileServerCredentials(std::string& user, std::string& password, bool decrypt, void* ctx)
{
    std::string xml;
    int status = getFileServerCredentials(xml, ctx);
    return guarded("ClientProperties::getFileServerCredentials", [&] {
        if (status == 0) {
            YkEntities::CredentialEntity reference;
            if (reference.unserialize(xml) == 0 && reference.isSet(0, kCredentialEntityTag, kCredentialIdField)) {
                return credentialsFromManager(
                    static_cast<int>(reference.getint64(0, kCredentialEntityTag, kCredentialIdField)), user,
                    password, decrypt);
            }
        }
        Common::UserPassword pair;
        if (status != 0 || pair.unserialize(xml) != 0 || !pair.isSet(1, kUserPasswordTag, kUserNameField)) {
            return 1;
        }
        std::string stored = pair.getpstringobject(2, 5, kUserPasswordTag, kPasswordField).c_str();
        std::string plain;
        if (decrypt && !decipher(stored, plain)) return failWith(YK_INVALID_DATA);
        user = pair.getstring(1, 1, kUserPasswordTag, kUserNameField);
        password = decrypt ? plain : stored;
        ykentity::wipe(&plain[0], plain.size());
        return 0;
    });
}

// The credential behind a credential id, from the credential manager: the
// user name lands in user whatever the outcome, the password (enciphered
// there) only on success.
int ClientProperties::credentialsFromManager(int credentialId, std::string& user, std::string& password,
                                             bool decrypt)
{
    CredentialMgrHelper manager;
    int value1 = 0, value4 = 0;
    std::string sealed, text3;
    const int status =
        manager.getCredentialsFromAssocIdForEntity(0, credentialId, value1, user, sealed, text3, value4, nullptr);
    if (status != 0) {
        ykentity::wipe(&sealed[0], sealed.size());
        errorString_ = manager.getErrorString();
        return status;
    }
    YkLogWriter* writer = g_ptrLogWriter.get();
    if (writer && writer->getLevel() > 1)
        writer->write(2, __PRETTY_FUNCTION__, __LINE__, "Queried CredentialId [%d] and got User [%s]", credentialId,
                      user.c_str());
    std::string plain;
    const bool ok = !decrypt || decipher(sealed, plain);
    if (ok) password = decrypt ? plain : sealed;
    ykentity::wipe(&plain[0], plain.size());
    ykentity::wipe(&sealed[0], sealed.size());
    return ok ? 0 : failWith(YK_INVALID_DATA);
}

int ClientProperties::isForceEncryptionEnabled(bool& enabled, void* ctx)
{
    enabled = false;
    std::string stored;
    int status = getProp(YK_FORCE_ENCRYPTION_PROP_NAME, APPMGR_PROP_STRING, stored,
                         std::string(YK_FORCE_ENCRYPTION_OFF), ctx);
    if (status == 0) enabled = stored != YK_FORCE_ENCRYPTION_OFF;
    return status;
}

int ClientProperties::setForceEncryption(bool on, void* ctx)
{
    return setProp(YK_FORCE_ENCRYPTION_PROP_NAME, APPMGR_PROP_STRING,
                   std::string(on ? YK_FORCE_ENCRYPTION_ON : YK_FORCE_ENCRYPTION_OFF), ctx);
}

// ---- File activity anomaly ---------------------------------------------------------------------

namespace {

constexpr std::uint32_t kAlertListReqTag = 16778217u;
constexpr std::uint32_t kAlertListRespTag = 16778218u;
constexpr std::uint32_t kAlertListField = 13738010u;
constexpr std::uint32_t kAlertItemTag = 16777220u;
constexpr std::uint32_t kAlertItemObjectField = 9013596u;
constexpr std::uint32_t kAlertItemStateField = 13488114u;
constexpr std::uint32_t kAlertObjectTag = 16777219u;
constexpr std::uint32_t kAlertNameField = 3373707u;
constexpr std::uint32_t kSetClientPropsTag = 519516847u;
constexpr std::uint32_t kClientPropsObjectTag = 511888185u;
constexpr std::uint32_t kClientEntityHolderTag = 511172587u;
constexpr std::uint32_t kClientEntityTag = 305124270u;
constexpr std::uint32_t kActivityHolderTag = 507196485u;
constexpr std::uint32_t kActivityListHolderTag = 509201611u;
constexpr std::uint32_t kActivityOptionTag = 519752592u;
constexpr int kActivityKindDataAging = 16;

// The client-properties request that switches data aging off for a client.
App::SetClientPropertiesRequest dataAgingOffRequest(unsigned long clientId)
{
    App::SetClientPropertiesRequest request;
    QMMessageBase& props = request.getObjectAccessor(true, true, 2, 2, kSetClientPropsTag, 3693406u, 30, 163);
    props.getObjectAccessor(true, true, 1, 1, kClientPropsObjectTag, 1242059u, 30, 115)
        .getObjectAccessor(true, true, 1, 1, kClientEntityHolderTag, 6586254u, 18, 4)
        .setint64(0, 0, static_cast<std::int64_t>(clientId), kClientEntityTag, 2438726u);
    App::ActivityControlOptions option;
    option.setint64(1, 1, kActivityKindDataAging, kActivityOptionTag, 1431273u);
    option.setint64(2, 2, 0, kActivityOptionTag, 15934476u);
    option.setint64(3, 3, 0, kActivityOptionTag, 10878235u);
    request.getObjectAccessor(true, true, 2, 2, kSetClientPropsTag, 3693406u, 30, 163)
        .getObjectAccessor(true, true, 3, 3, kClientPropsObjectTag, 13732965u, 30, 136)
        .getObjectAccessor(true, true, 57, 78, kActivityHolderTag, 9740291u, 30, 294)
        .getlistobject(2, 2, kActivityListHolderTag, 11673456u, true)
        .push_back(option);
    return request;
}

}  // namespace

int ClientProperties::disableDataAgingOnAnomaly(EvEvent& log)
{
    static const char* const op = "setAnomalyFlag";
    YKGui::AlertListReq alerts;
    alerts.setint64(2, 2, 1, kAlertListReqTag, 2094723u);
    alerts.setint64(1, 1, 1, kAlertListReqTag, 2829862u);
    std::string xml;
    if (int status = alerts.serialize(xml, false)) {
        log.Debug(op, "Serialization failed for object AlertListReq.");
        return status;
    }
    XMLHandler handler;
    std::string error;
    if (int status = handler.handleXMLReq(1, alerts.getTagID(), xml, error, std::string(), 0)) {
        log.Debug(op, "error [%s] in sending xml Request", error.c_str());
        return status;
    }
    log.DebugLvl(op, 10, "Response xml[%s]", ykservice::maskSecretXmlAt(10, xml).c_str());
    YKGui::AlertListResp answer;
    if (int status = answer.unserialize(xml)) {
        log.Debug(op, "unserialization failed for xml[%s]", ykservice::maskSecretXmlAt(1, xml).c_str());
        return status;
    }
    bool active = false;
    for (QMMessageBase& item : answer.getlistobject(1, 1, kAlertListRespTag, kAlertListField, false)) {
        const std::string& name = item.getObjectAccessor(true, false, 1, 1, kAlertItemTag, kAlertItemObjectField, 1, 50)
                                      .getstringByRef(2, 2, kAlertObjectTag, kAlertNameField);
        if (name.find("File Activity Anomaly Alert") == std::string::npos) continue;
        active = (item.getint64(12, kAlertItemTag, kAlertItemStateField) & 0x3) == 0;
        break;
    }
    if (!active) return 0;

    App::SetClientPropertiesRequest request = dataAgingOffRequest(getClientId());
    xml.clear();
    if (int status = request.serialize(xml, false)) {
        log.Debug(op, "Serialization failed for object SetClientPropertiesRequest.");
        return status;
    }
    error.clear();
    int status = handler.handleXMLReq(1, request.getTagID(), xml, error, std::string(), 0);
    log.DebugLvl(op, 10, "Response xml[%s].", ykservice::maskSecretXmlAt(10, xml).c_str());
    if (status != 0)
        log.Error(op, "error [%s] in switching data aging off for client [%lu]", error.c_str(), getClientId());
    return status;
}

int ClientProperties::setAnomalyFlag(int flag, void* ctx)
{
    static const char* const op = "setAnomalyFlag";
    EvEvent log(op);
    if (setProp(YK_CA_KEY_ANOMALY_FLAG, APPMGR_PROP_INT, 0, ctx) != 0)
        log.Debug(op, "Failed to reset the Anomaly flag");
    int status = setProp(YK_CA_KEY_ANOMALY_FLAG, APPMGR_PROP_INT, flag, ctx);
    std::string disable = "false";
    {
        YKGlobalParam params;
        params.get("bDisableDataAgingOnFileAnomaly", disable, nullptr);
    }
    log.DebugLvl(op, 10, "bDisableDataAgingOnFileAnomaly [%s].", disable.c_str());
    if (flag <= 0 || status != 0 || disable != "true") return status;
    return guarded("ClientProperties::setAnomalyFlag", [&] { return disableDataAgingOnAnomaly(log); });
}

int ClientProperties::setFileActivityAnomaly(int flag, int created, int modified, int deleted, int renamed, void* ctx)
{
    static const char* const op = "setFileActivityAnomaly";
    // The critical event that reports an anomaly, and its catalogue values.
    constexpr unsigned int kAnomalyEvent = 0x07000125u;
    constexpr int kEventModule = 2;
    constexpr unsigned long kEventCategory = 0x1893D9D1ul;
    clearErrors();
    EvEvent log(op);
    std::string link = "/adminconsole/#/fileAnomaly/<clientId>/?clientName=<clientName>";
    std::string url;
    YKPI_Focus::setFocus(YKPI_Focus::getFocus());
    log.initialize(kEventModule, kEventCategory, 0, nullptr, std::string());
    {
        YKGlobalParam params;
        params.getWebConsoleURL(url, nullptr);
    }
    std::string::size_type cut = url.rfind("/webconsole");
    if (cut == std::string::npos)
        log.Error(op, "Could not find proper webconsole URL [%s]", url.c_str());
    else
        url.erase(cut);
    link = FXString::ReplaceAll(url + link, "<clientId>", std::to_string(getClientId()));
    link = FXString::ReplaceAll(link, "<clientName>", EvDebug::getClientName());

    // Every write is made; the first failure is the answer.
    int first = setAnomalyFlag(flag, ctx);
    std::string firstText = errorString_;
    const std::pair<const std::string*, int> counts[] = {
        {&YK_CA_KEY_ANOMALY_DELETED_FILES, deleted},
        {&YK_CA_KEY_ANOMALY_CREATED_FILES, created},
        {&YK_CA_KEY_ANOMALY_MODIFIED_FILES, modified},
        {&YK_CA_KEY_ANOMALY_RENAMED_FILES, renamed},
    };
    for (const auto& count : counts) {
        int status = setProp(*count.first, APPMGR_PROP_INT, count.second, ctx);
        if (first == 0 && status != 0) {
            first = status;
            firstText = errorString_;
        }
    }

    std::string kinds;
    if (flag & 0x1) kinds += "Created ";
    if (flag & 0x2) kinds += "Renamed ";
    if (flag & 0x4) kinds += "Modified ";
    if (flag & 0x8) kinds += "Deleted ";
    // The event takes its arguments twice: formatting consumes them.
    const auto addArguments = [&] {
        log << kinds.c_str() << modified << deleted << renamed << created << link.c_str();
    };
    addArguments();
    char text[1024] = {};
    log.evPrintf(kAnomalyEvent, text, sizeof text, 0);
    log.Error(op, "setting anomaly flag %s", text);
    addArguments();
    log.CriticalEvent(kAnomalyEvent, 0, 0);

    errorString_ = firstText;
    return errorCode_ = first;
}
