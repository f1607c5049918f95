#include "AppMgr/ClientProperties.h"

#include <string>

#include "entities/PropertyEntity.h"

// ---- Property names ---------------------------------------------------------

// Exported rows are declared extern in AppMgr/ClientProperties.h, which gives
// these definitions external linkage.
#define YK_PROPNAME_EXPORTED(id, literal) const std::string id(literal);
#define YK_PROPNAME_UNIT(id, literal) static const std::string id(literal);
#include "names/ClientPropNames.def"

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
