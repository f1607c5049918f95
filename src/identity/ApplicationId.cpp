// Application identity: naming, resolving, creating and removing one node,
// its archive groups, and the operations forwarded to its subclient.
#include "AppMgr/ApplicationId.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/AppTypeIds.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/Client.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/SubclientConf.h"

const std::string YK_INVALID_APPID_STRING = "1:0";
const std::string YK_NUMERIC_APPLICATIONID_DELIMITER = ":";
const std::string YK_STRING_APPLICATIONID_DELIMITER = YK_NUMERIC_APPLICATIONID_DELIMITER;
const std::string GenException = "General Exception:";

namespace {

const char* const kBadArgs = "Bad Arguments used for constructing ApplicationId object.";

// One decimal part of the id text: leading white space, an optional '+',
// then digits up to the first other character. A '-', no digits or a value
// beyond 64 bits gives 0 (refused by the caller).
unsigned long parseIdPart(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    unsigned long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        unsigned long digit = static_cast<unsigned long>(text[i] - '0');
        if (value > (ULONG_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

bool isOneOf(unsigned long v, std::initializer_list<unsigned long> set)
{
    for (unsigned long s : set)
        if (s == v) return true;
    return false;
}

}  // namespace

void AppIdInfo::setAccessMode()
{
    const bool base = korvelId && clientId && appTypeId;
    if (korvelId && appId)
        accessMode = 2;
    else if (base && !instanceName.empty() && !backupSetName.empty() && !subclientName.empty())
        accessMode = 3;
    else if (base && instanceId && !backupSetName.empty() && !subclientName.empty())
        accessMode = 4;
    else if (base && instanceId && backupSetId && !subclientName.empty())
        accessMode = 5;
    else if (base && instanceId && backupSetId && subclientId)
        accessMode = 6;
    else
        accessMode = 0;
}

// ---------------------------------------------------------------- construction

ApplicationId::ApplicationId() { appIdInfo.accessMode = 2; }

ApplicationId::ApplicationId(const std::string& appIdStr) : appIdString(appIdStr) { appIdInfo.accessMode = 1; }

ApplicationId::ApplicationId(unsigned long korvelId, unsigned long appId)
{
    appIdInfo.korvelId = korvelId;
    appIdInfo.appId = appId;
    appIdInfo.accessMode = 2;
}

ApplicationId::ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                             const std::string& instanceName, const std::string& backupSetName,
                             const std::string& subclientName)
    : ApplicationId(korvelId, clientId, appTypeId, 0ul, backupSetName, subclientName)
{
    appIdInfo.instanceName = instanceName;
    trimWhiteSpace(appIdInfo.instanceName);
    appIdInfo.accessMode = 3;
}

ApplicationId::ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                             unsigned long instanceId, const std::string& backupSetName,
                             const std::string& subclientName)
    : ApplicationId(korvelId, clientId, appTypeId, instanceId, 0ul, subclientName)
{
    appIdInfo.backupSetName = backupSetName;
    trimWhiteSpace(appIdInfo.backupSetName);
    appIdInfo.accessMode = 4;
}

ApplicationId::ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                             unsigned long instanceId, unsigned long backupSetId, const std::string& subclientName)
    : ApplicationId(korvelId, clientId, appTypeId, instanceId, backupSetId, 0ul)
{
    appIdInfo.subclientName = subclientName;
    trimWhiteSpace(appIdInfo.subclientName);
    appIdInfo.accessMode = 5;
}

ApplicationId::ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                             unsigned long instanceId, unsigned long backupSetId, unsigned long subclientId)
{
    appIdInfo.korvelId = korvelId;
    appIdInfo.clientId = clientId;
    appIdInfo.appTypeId = appTypeId;
    appIdInfo.instanceId = instanceId;
    appIdInfo.backupSetId = backupSetId;
    appIdInfo.subclientId = subclientId;
    appIdInfo.accessMode = 6;
}

ApplicationId::ApplicationId(const AppIdInfo& info) : appIdInfo(info) { appIdInfo.setAccessMode(); }

ApplicationId::ApplicationId(const ApplicationId& other)
    : AppIdCallBack(other),
      appIdInfo(other.appIdInfo),
      appIdString(other.appIdString),
      lastError(other.lastError),
      errorString(other.errorString),
      initialized(other.initialized),
      platformType(other.platformType)
{
    if (initialized) buildAll(nullptr);
}

ApplicationId::~ApplicationId() { deleteAllComponents(); }

ApplicationId& ApplicationId::operator=(const ApplicationId& other)
{
    if (this == &other) return *this;
    appIdInfo = other.appIdInfo;
    deleteAllComponents();
    appIdString = other.appIdString;
    lastError = other.lastError;
    errorString = other.errorString;
    platformType = other.platformType;
    initialized = other.initialized;
    if (initialized) buildAll(nullptr);
    return *this;
}

void ApplicationId::setAppIdInfo(const AppIdInfo& info)
{
    appIdInfo = info;
    deleteAllComponents();
    init();
}

void ApplicationId::deleteAllComponents()
{
    subclient_.reset();
    backupSet_.reset();
    instance_.reset();
    appType_.reset();
    client_.reset();
    korvel_.reset();
}

void ApplicationId::init()
{
    clearErrors();
    deleteAllComponents();
    initialized = false;
}

void ApplicationId::clearErrors()
{
    lastError = 0;
    errorString.clear();
}

namespace {

// The levels of a node: the base class of the level, whether the record
// names the level's object, and how a class of the level is constructed
// from the record. Most levels take their own id.
template <class B, unsigned long AppIdInfo::*Id>
struct OwnIdNode {
    using Base = B;
    static bool named(const AppIdInfo& r) { return r.*Id != 0; }
    template <class T>
    static std::unique_ptr<Base> make(const AppIdInfo& r) { return std::make_unique<T>(r.*Id); }
};
using SubclientNode = OwnIdNode<Subclient, &AppIdInfo::subclientId>;
using BackupSetNode = OwnIdNode<BackupSet, &AppIdInfo::backupSetId>;
using InstanceNode = OwnIdNode<Instance, &AppIdInfo::instanceId>;
using KorvelNode = OwnIdNode<YKKorvel, &AppIdInfo::korvelId>;
struct ApplicationTypeNode {
    using Base = YKApplicationType;
    static bool named(const AppIdInfo& r) { return r.clientId != 0 && r.appTypeId != 0; }
    template <class T>
    static std::unique_ptr<Base> make(const AppIdInfo& r) { return std::make_unique<T>(r.clientId, r.appTypeId); }
};
struct ClientNode {
    using Base = YKClient;
    static bool named(const AppIdInfo& r) { return r.clientId != 0; }
    template <class T>
    static std::unique_ptr<Base> make(const AppIdInfo& r)
    {
        return r.korvelId ? std::make_unique<T>(r.korvelId, r.clientId) : std::make_unique<T>(r.clientId);
    }
};

constexpr bool holds(unsigned long first, unsigned long last, unsigned long id) { return first <= id && id <= last; }

// The object of one level: the class of the first row of the level whose
// range holds the node's agent-type id; nothing when the record does not
// name the level's object.
template <class Level>
std::unique_ptr<typename Level::Base> buildNode(const AppIdInfo& r)
{
    if (!Level::named(r)) return nullptr;
    const unsigned long id = r.appTypeId;
#define YK_NODE_CLASS(level, first, last, cls)                                                  \
    if constexpr (std::is_same<Level, level##Node>::value) {                                  \
        static_assert(std::is_base_of<typename Level::Base, cls>::value, #cls " is no " #level); \
        if (holds(first, last, id)) return Level::template make<cls>(r);                      \
    }
#include "NodeClasses.def"
    return nullptr;
}

}  // namespace

void ApplicationId::buildAll(void*)
{
    deleteAllComponents();
    korvel_ = buildNode<KorvelNode>(appIdInfo);
    client_ = buildNode<ClientNode>(appIdInfo);
    appType_ = buildNode<ApplicationTypeNode>(appIdInfo);
    instance_ = buildNode<InstanceNode>(appIdInfo);
    backupSet_ = buildNode<BackupSetNode>(appIdInfo);
    subclient_ = buildNode<SubclientNode>(appIdInfo);
}

// ---------------------------------------------------------------- the road

bool ApplicationId::isInstanceAvailable(unsigned long appTypeId)
{
    if (isOneOf(appTypeId, {YK_APPTYPE_WinFsMovari, YK_APPTYPE_DistributedCluster, YK_APPTYPE_VirtualServer,
                            YK_APPTYPE_PostgreSql, YK_APPTYPE_WinXPFileSystem_130, YK_APPTYPE_CloudApps}))
        return true;
    // No agent type beyond 32 bits has a group: it keeps its instances.
    if (appTypeId > UINT_MAX) return true;
    return YKApplicationType::getAppTypeGroup(static_cast<unsigned int>(appTypeId)) != 0x8001;
}

void ApplicationId::applyInstanceRule()
{
    if (!isInstanceAvailable(appIdInfo.appTypeId)) appIdInfo.instanceId = YK_DEFAULT_INSTANCE_ID;
}

void ApplicationId::rebuildIdText()
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lu%s%lu", appIdInfo.korvelId, YK_STRING_APPLICATIONID_DELIMITER.c_str(),
                  appIdInfo.appId);
    appIdString = buf;
}

AppIdInterface* ApplicationId::getAppIdInterface()
{
    return ykDirectInterface<AppIdInterface>(platformType, lastError, errorString, "ApplicationId::getAppIdInterface");
}

// One back-end call: the instance rule runs on the first attempt only,
// before the operation.
template <class Op>
int ApplicationId::callBackend(YkAccessFlags access, const char* label, Op&& op, bool repeat)
{
    bool first = true;
    YkBackendCall<AppIdInterface> call(lastError, errorString);
    call.platformType(platformType).getter([this] { return getAppIdInterface(); }).access(access).label(label);
    call.sends({&appIdInfo.instanceName, &appIdInfo.backupSetName, &appIdInfo.subclientName});
    if (repeat) call.repeatOnFallback();
    return call.run([&](AppIdInterface& iface) {
        if (first) {
            first = false;
            applyInstanceRule();
            if (repeat && appIdInfo.accessMode == 1) {
                std::size_t colon = appIdString.find(YK_NUM_APPID_DELIMITER);
                if (colon == std::string::npos) return int(YK_APPID_BAD_ARGS);
                appIdInfo.korvelId = parseIdPart(appIdString.substr(0, colon));
                appIdInfo.appId = parseIdPart(appIdString.substr(colon + 1));
                if (!appIdInfo.korvelId || !appIdInfo.appId) {
                    errorString = kBadArgs;
                    EvEventWrapper ev("ApplicationId::");
                    ev.Debug("ApplicationId::", "%s: appIdStr [%s]", kBadArgs, appIdString.c_str());
                    return int(YK_APPID_BAD_ARGS);
                }
            }
        }
        return op(iface);
    });
}

int ApplicationId::getApplicationId(void* ctx)
{
    clearErrors();
    if (initialized) return 0;
    callBackend(YK_ACCESS_READ, "ApplicationId::getApplicationId",
                [&](AppIdInterface& i) { return i.getApplicationId(appIdInfo, errorString, ctx); }, true);
    if (lastError == 0) {
        initialized = true;
        buildAll(ctx);
        rebuildIdText();
    }
    return lastError;
}

int ApplicationId::createApplicationId(void* ctx)
{
    clearErrors();
    if (initialized) {
        errorString = ykStatusText(YK_APPID_ALREADY_INIT);
        return lastError = YK_APPID_ALREADY_INIT;
    }
    callBackend(YK_ACCESS_PLAIN, "ApplicationId::createApplicationId", [&](AppIdInterface& i) {
        return i.createApplicationId(appIdInfo, errorString, static_cast<AppIdCallBack*>(this), ctx);
    });
    if (lastError == 0) {
        initialized = true;
        rebuildIdText();
    } else {
        // The node was not created: drop what the callback built for it.
        deleteAllComponents();
    }
    return lastError;
}

int ApplicationId::resolveFirst(void* ctx)
{
    clearErrors();
    return initialized ? 0 : getApplicationId(ctx);
}

int ApplicationId::removeApplicationId(void* ctx)
{
    if (resolveFirst(ctx)) return lastError;
    callBackend(YK_ACCESS_PLAIN, "ApplicationId::removeApplicationId",
                [&](AppIdInterface& i) { return i.removeApplicationId(appIdInfo, errorString, ctx); });
    if (lastError == 0) {
        initialized = false;
        deleteAllComponents();
    }
    return lastError;
}

int ApplicationId::updateArchiveGroups(unsigned long dataGroupId, unsigned long indexGroupId, void* ctx, int* change)
{
    if (resolveFirst(ctx)) return lastError;
    callBackend(YK_ACCESS_PLAIN, "ApplicationId::updateArchiveGroups", [&](AppIdInterface& i) {
        return i.updateArchiveGroups(appIdInfo.appId, dataGroupId, indexGroupId, errorString, ctx, change);
    });
    if (lastError == 0) {
        initialized = true;
        appIdInfo.dataArchiveGroupId = dataGroupId;
        appIdInfo.indexArchiveGroupId = indexGroupId;
    }
    return lastError;
}

int ApplicationId::postCreateCallBack(int number, std::string text, void* ctx, unsigned long level)
{
    return guarded("ApplicationId::postCreateCallBack", [&]() -> int {
        buildAll(ctx);
        if (!(platformType & 1)) return lastError;
        // Each level writes its own defaults, then those of the levels below.
        if (level == 3 && instance_ && (lastError = instance_->createDefaults(text, ctx))) return lastError;
        if ((level == 3 || level == 4) && backupSet_ && (lastError = backupSet_->createDefaults(text, ctx)))
            return lastError;
        if (level >= 3 && level <= 5 && subclient_) lastError = subclient_->createDefaults(number, text, ctx);
        return lastError;
    });
}

std::string& ApplicationId::toString(void* ctx)
{
    clearErrors();
    if (!initialized) getApplicationId(ctx);
    return appIdString;
}

// ---------------------------------------------------------------- objects

template <class T>
T* ApplicationId::slotAfterResolve(std::unique_ptr<T> ApplicationId::*slot, void* ctx)
{
    clearErrors();
    if (!initialized) getApplicationId(ctx);
    return (this->*slot).get();
}

Subclient* ApplicationId::getSubclient(void* ctx) { return slotAfterResolve(&ApplicationId::subclient_, ctx); }
BackupSet* ApplicationId::getBackupSet(void* ctx) { return slotAfterResolve(&ApplicationId::backupSet_, ctx); }
Instance* ApplicationId::getInstance(void* ctx) { return slotAfterResolve(&ApplicationId::instance_, ctx); }
YKApplicationType* ApplicationId::getApplicationType(void* ctx) { return slotAfterResolve(&ApplicationId::appType_, ctx); }
YKClient* ApplicationId::getClient(void* ctx) { return slotAfterResolve(&ApplicationId::client_, ctx); }
YKKorvel* ApplicationId::getKorvel(void* ctx) { return slotAfterResolve(&ApplicationId::korvel_, ctx); }
