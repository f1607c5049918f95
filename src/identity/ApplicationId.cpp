// Application identity: naming, resolving, creating and removing one node,
// its archive groups, and the operations forwarded to its subclient.
#include "AppMgr/ApplicationId.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/AgentFamilies.h"
#include "AppMgr/AppTypeIds.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/BasicConversion.h"
#include "NodeClassIds.h"

const std::string YK_INVALID_APPID_STRING = "1:0";
// Numeric and text ids share the ":" delimiter, as in "1:0".
const std::string YK_NUMERIC_APPLICATIONID_DELIMITER = ":";
const std::string YK_STRING_APPLICATIONID_DELIMITER = YK_NUMERIC_APPLICATIONID_DELIMITER;
const std::string GenException = "General Exception:";

namespace {

// This message is reported when the id text parses to a zero korvel id or a zero app id.
const char* const kBadArgs = "Bad Arguments used for constructing ApplicationId object.";

// One decimal part of the id text: leading white space, an optional '+',
// then digits up to the first other character. A '-', no digits or a value
// beyond 64 bits gives 0 (refused by the caller).
unsigned long parseIdPart(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // At most one '+' is skipped, so "++5" gives 0.
    if (i < text.size() && text[i] == '+') ++i;
    unsigned long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        unsigned long digit = static_cast<unsigned long>(text[i] - '0');
        // This refuses any digit that would push value*10+digit past ULONG_MAX. For example, once
        // value exceeds (ULONG_MAX-7)/10, a following '7' returns 0.
        if (value > (ULONG_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

// A linear scan of the small set passed at the call site.
bool isOneOf(unsigned long v, std::initializer_list<unsigned long> set)
{
    for (unsigned long s : set)
        if (s == v) return true;
    return false;
}

}  // namespace

// The modes are tested in a fixed order and the first match wins. For example, korvel 1, client 2,
// type 3, instance 4, backup set 5 and subclient name "a" give mode 5. Mode 1 never comes from
// here, and 0 means no complete set of fields.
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

// Only the text is stored here. callBackend splits it into korvel and app ids on the first attempt
// of a repeatable call, because the mode is 1.
ApplicationId::ApplicationId(const std::string& appIdStr) : appIdString(appIdStr) { appIdInfo.accessMode = 1; }

ApplicationId::ApplicationId(unsigned long korvelId, unsigned long appId)
{
    appIdInfo.korvelId = korvelId;
    appIdInfo.appId = appId;
    appIdInfo.accessMode = 2;
}

// These constructors delegate down to the all-ids one. Each layer sets its own field and
// overwrites the mode, so the outermost constructor decides it, and the names are stored trimmed.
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

// The mode is recomputed from whichever fields the given info holds.
ApplicationId::ApplicationId(const AppIdInfo& info) : appIdInfo(info) { appIdInfo.setAccessMode(); }

// Objects are not shared between copies; a resolved copy builds its own in rebuildAfterCopy.
ApplicationId::ApplicationId(const ApplicationId& other)
    : AppIdCallBack(other),
      appIdInfo(other.appIdInfo),
      appIdString(other.appIdString),
      lastError(other.lastError),
      errorString(other.errorString),
      initialized(other.initialized),
      platformType(other.platformType)
{
    rebuildAfterCopy();
}

ApplicationId::~ApplicationId() { deleteAllComponents(); }

ApplicationId& ApplicationId::operator=(const ApplicationId& other)
{
    // Self-assignment returns at once; otherwise the object would drop and rebuild its own objects
    // for nothing.
    if (this == &other) return *this;
    appIdInfo = other.appIdInfo;
    deleteAllComponents();
    appIdString = other.appIdString;
    lastError = other.lastError;
    errorString = other.errorString;
    platformType = other.platformType;
    initialized = other.initialized;
    rebuildAfterCopy();
    return *this;
}

// A copy builds objects of its own. When they cannot all be built it stays
// unresolved with no objects, so that its getters resolve again.
void ApplicationId::rebuildAfterCopy()
{
    // Only a resolved copy rebuilds, and it does so with no context.
    if (initialized && !buildObjects(nullptr)) {
        deleteAllComponents();
        initialized = false;
    }
}

// A resolution or creation whose objects could not all be built: no
// objects, not resolved, YK_NEW_UNKNOWN_EXCEPTION.
int ApplicationId::failedBuild()
{
    deleteAllComponents();
    initialized = false;
    errorString = "Unhandled exception occurred!";
    return lastError = YK_NEW_UNKNOWN_EXCEPTION;
}

void ApplicationId::setAppIdInfo(const AppIdInfo& info)
{
    // The mode is taken from info as given, not recomputed; init then drops the objects and marks
    // the id unresolved.
    appIdInfo = info;
    deleteAllComponents();
    init();
}

void ApplicationId::deleteAllComponents()
{
    // Objects are released from the subclient up to the korvel.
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

// What a class of a level is constructed from: most levels take their own
// id, the agent-type level the client id and the agent-type id. The id
// slots: the agent-type ids a level tells apart (1 to Last, and 1030 in
// the slot after Last when the level knows the subclient policy) have one
// each; every other id shares slot 0 with the id 0, whose class is the
// default.
template <class B, unsigned long AppIdInfo::*Id, unsigned long Last, bool Policy>
struct OwnIdLevel {
    using Base = B;
    // Slot 0 is the default, 1 to Last are distinguished ids, and there is one more slot for the
    // policy type. For example, Last 3 with Policy gives 5 slots.
    static constexpr std::size_t kSlots = Last + (Policy ? 2 : 1);
    template <class T>
    static std::unique_ptr<Base> construct(const AppIdInfo& r) { return std::make_unique<T>(r.*Id); }
    static constexpr bool distinguishes(unsigned long id)
    {
        return (id >= 1 && id <= Last) || (Policy && id == YK_APPTYPE_SubclientPolicy);
    }
    static std::size_t slot(unsigned long id)
    {
        // Ids up to Last, including 0, index themselves. For example, with Last 3 the id 2 goes to
        // slot 2, the policy type to slot 4, and the id 9 to slot 0.
        if (id <= Last) return id;
        return Policy && id == YK_APPTYPE_SubclientPolicy ? Last + 1 : 0;
    }
};
using SubclientLevel = OwnIdLevel<Subclient, &AppIdInfo::subclientId, kLastDistinguished, true>;
using BackupSetLevel = OwnIdLevel<BackupSet, &AppIdInfo::backupSetId, kLastDistinguished, true>;
using InstanceLevel = OwnIdLevel<Instance, &AppIdInfo::instanceId, kLastInstanceDistinguished, false>;
using KorvelLevel = OwnIdLevel<YKKorvel, &AppIdInfo::korvelId, 0, false>;
// This construct hides the base's, so calls made through ApplicationTypeLevel build from both the
// client id and the agent-type id.
struct ApplicationTypeLevel : OwnIdLevel<YKApplicationType, &AppIdInfo::appTypeId, kLastDistinguished, true> {
    template <class T>
    static std::unique_ptr<Base> construct(const AppIdInfo& r) { return std::make_unique<T>(r.clientId, r.appTypeId); }
};
// With Last 0 the client and korvel levels have a single slot, so only their default class is ever
// built.
struct ClientLevel : OwnIdLevel<YKClient, &AppIdInfo::clientId, 0, false> {
    template <class T>
    static std::unique_ptr<Base> construct(const AppIdInfo& r)
    {
        // A non-zero korvel id selects the two-argument constructor.
        return r.korvelId ? std::make_unique<T>(r.korvelId, r.clientId) : std::make_unique<T>(r.clientId);
    }
};

// A row may list only ids its level tells apart: any other id would land
// in slot 0 and silently replace the level's default class for the id 0
// and for every id beyond the range. The build stops at such a row, and
// the message names it.
template <class Level>
constexpr bool allDistinguished(std::initializer_list<unsigned long> ids)
{
    for (unsigned long id : ids)
        if (!Level::distinguishes(id)) return false;
    return true;
}
// This first expansion of NodeClasses.def only checks the rows at compile time; the table
// constructors below expand the same file again to fill their arrays.
#define YK_NODE_CLASS(level, cls, how, ...)                                                             \
    static_assert(allDistinguished<level##Level>({__VA_ARGS__}),                                        \
                  "node-class row YK_NODE_CLASS(" #level ", " #cls ", " #how ", " #__VA_ARGS__         \
                  ") lists an id that the " #level " level does not tell apart; it would replace the " \
                  "level's default class");
#include "NodeClasses.def"

// The codes that choose a class, read from the back end on first use. One
// object serves one buildAll, so that every level of the node sees the same
// read; a single builder reads through one of its own. The cluster type is
// read on the cluster instance that the instance level then keeps when no
// class of its own is chosen.
class NestedReads {
public:
    // The first call constructs the cluster instance and reads its type; later calls in the same
    // build return the stored value.
    int clusterType(const AppIdInfo& r, void* ctx)
    {
        if (!clusterRead_) {
            cluster_ = std::make_unique<DistributedClusterInstance>(r.instanceId);
            auto type = App::DistributedClusterType(0);
            cluster_->getClusterType(type, ctx);
            clusterType_ = static_cast<int>(type);
            clusterRead_ = true;
        }
        return clusterType_;
    }
    // This hands over the instance the type was read on. If none was read, or it was already
    // taken, a fresh one is made.
    std::unique_ptr<Instance> takeClusterInstance(const AppIdInfo& r)
    {
        if (cluster_) return std::move(cluster_);
        return std::make_unique<DistributedClusterInstance>(r.instanceId);
    }
    int cloudAppType(const AppIdInfo& r, void* ctx)
    {
        if (!cloudRead_) {
            CloudAppsInstance probe(r.instanceId);
            auto type = App::CloudAppsInstanceType(0);
            probe.getInstanceType(type, ctx);
            cloudAppType_ = static_cast<int>(type);
            cloudRead_ = true;
        }
        return cloudAppType_;
    }
    // Unlike the other two codes, the policy agent type is not stored and is read again on each
    // call.
    static int policyAgentType(const AppIdInfo& r, void* ctx)
    {
        SubclientPolicy policy(r.backupSetId);
        int type = 0;
        policy.getSubclientPolicyPlxType(type, ctx);
        return type;
    }

private:
    std::unique_ptr<DistributedClusterInstance> cluster_;
    int clusterType_ = 0;
    bool clusterRead_ = false;
    int cloudAppType_ = 0;
    bool cloudRead_ = false;
};

// The fields are references, valid only for the duration of one build.
struct BuildInput {
    const AppIdInfo& record;
    void* ctx;
    NestedReads& reads;
};
template <class Level>
using Maker = std::unique_ptr<typename Level::Base> (*)(const BuildInput&);

// How a row's class is built.
struct Plain {
    template <class Level, class T>
    static std::unique_ptr<typename Level::Base> make(const BuildInput& in)
    {
        return Level::template construct<T>(in.record);
    }
};
struct NotLikeArchiving {
    template <class Level, class T>
    static std::unique_ptr<typename Level::Base> make(const BuildInput& in)
    {
        // This builds from the subclient id and false, bypassing the level's construct.
        return std::make_unique<T>(in.record.subclientId, false);
    }
};
struct ForExchangeMailbox {
    template <class Level, class T>
    static std::unique_ptr<typename Level::Base> make(const BuildInput& in)
    {
        // The two flags are set after construction, before the object is returned.
        auto sc = std::make_unique<T>(in.record.subclientId);
        sc->setIsLikeMV(false);
        sc->setIsForExchangeMB(true);
        return sc;
    }
};

// The nested codes: how each is read, and the class built for a value
// without a row (the row's class, constructed; the cluster instance the
// type was read on, kept).
struct ClusterType {
    static int read(const BuildInput& in) { return in.reads.clusterType(in.record, in.ctx); }
    template <class Level, class T>
    static std::unique_ptr<typename Level::Base> generic(const BuildInput& in)
    {
        // At the instance level an unlisted cluster type keeps the instance already used for the
        // read instead of constructing another.
        if constexpr (std::is_same<Level, InstanceLevel>::value)
            return in.reads.takeClusterInstance(in.record);
        else
            return Level::template construct<T>(in.record);
    }
};
struct CloudAppType {
    static int read(const BuildInput& in) { return in.reads.cloudAppType(in.record, in.ctx); }
    template <class Level, class T>
    static std::unique_ptr<typename Level::Base> generic(const BuildInput& in)
    {
        return Level::template construct<T>(in.record);
    }
};
// This inherits generic from CloudAppType and replaces only how the code is read.
struct PolicyAgentType : CloudAppType {
    static int read(const BuildInput& in) { return NestedReads::policyAgentType(in.record, in.ctx); }
};

// The classes a nested code selects at a level, by value; null: the row's
// own class.
template <class Level, class Code>
struct NestedTable {
    // at() throws for a row value of 64 or more. The throw escapes the static table's
    // initialisation inside buildInto's try, so that build fails and the table is attempted again
    // on the next use.
    static constexpr int kCodes = 64;
    std::array<Maker<Level>, kCodes> byCode{};
    NestedTable()
    {
#define YK_NODE_NESTED(level, code, cls, ...)                                                        \
    if constexpr (std::is_same<Level, level##Level>::value && std::is_same<Code, code>::value) {    \
        static_assert(std::is_base_of<typename Level::Base, cls>::value, #cls " is no " #level);     \
        for (int value : {__VA_ARGS__}) byCode.at(value) = &Plain::make<Level, cls>;                \
    }
#include "NodeClasses.def"
    }
    static const NestedTable& get()
    {
        // The table is built once, on first use; C++ makes this static initialisation thread-safe.
        static const NestedTable table;
        return table;
    }
};

template <class Code>
struct ChosenBy {
    template <class Level, class T>
    static std::unique_ptr<typename Level::Base> make(const BuildInput& in)
    {
        const int value = Code::read(in);
        const auto& table = NestedTable<Level, Code>::get().byCode;
        // A negative value, a value of 64 or more, or a value with no row falls back to generic.
        // For example, 70 always does.
        if (value >= 0 && value < static_cast<int>(table.size()) && table[value]) return table[value](in);
        return Code::template generic<Level, T>(in);
    }
};
using ByClusterType = ChosenBy<ClusterType>;
using ByCloudAppType = ChosenBy<CloudAppType>;
using ByPolicyAgentType = ChosenBy<PolicyAgentType>;

// One level's choice by agent-type id: the level's rows expanded into an
// array over its id slots, built once.
template <class Level>
struct LevelTable {
    std::array<Maker<Level>, Level::kSlots> bySlot{};
    LevelTable()
    {
// The default class fills every slot first, and the rows expanded afterwards overwrite only their
// own slots.
#define YK_NODE_DEFAULT(level, cls)                                             \
    if constexpr (std::is_same<Level, level##Level>::value) {                 \
        static_assert(std::is_base_of<typename Level::Base, cls>::value, #cls); \
        bySlot.fill(&Plain::make<Level, cls>);                                 \
    }
#include "NodeClasses.def"
#define YK_NODE_CLASS(level, cls, how, ...)                                                          \
    if constexpr (std::is_same<Level, level##Level>::value) {                                       \
        static_assert(std::is_base_of<typename Level::Base, cls>::value, #cls " is no " #level);     \
        for (unsigned long id : {__VA_ARGS__}) bySlot[Level::slot(id)] = &how::template make<Level, cls>; \
    }
#include "NodeClasses.def"
    }
    static Maker<Level> choose(unsigned long appTypeId)
    {
        // The table is built once; each lookup maps the type to its slot.
        static const LevelTable table;
        return table.bySlot[Level::slot(appTypeId)];
    }
};

// A subclient policy without a backup set has no subclient object.
template <class Level>
bool levelHasObject(const AppIdInfo& r)
{
    // Only the subclient level is ever skipped. It then stays empty while buildInto still reports
    // success.
    return !std::is_same<Level, SubclientLevel>::value || r.appTypeId != YK_APPTYPE_SubclientPolicy ||
           r.backupSetId != 0;
}

// Replaces the object in slot; false when an exception stopped the build
// (the slot is then empty).
template <class Level>
bool buildInto(std::unique_ptr<typename Level::Base>& slot, const char* label, const AppIdInfo& r,
               NestedReads& reads, void* ctx)
{
    // The slot is emptied first, so a failed build never leaves the previous object in place.
    slot.reset();
    try {
        if (levelHasObject<Level>(r)) slot = LevelTable<Level>::choose(r.appTypeId)(BuildInput{r, ctx, reads});
        return true;
    } catch (...) {
        slot.reset();
        ykLogUnhandledException(label);
        return false;
    }
}

}  // namespace

// Each single builder has its own NestedReads, so it reads the nested codes anew rather than
// sharing a read with a full build.
#define YK_SINGLE_BUILDER(fn, Level, slot)                                  \
    void ApplicationId::fn(void* ctx)                                       \
    {                                                                       \
        NestedReads reads;                                                  \
        buildInto<Level>(slot, "ApplicationId::" #fn, appIdInfo, reads, ctx); \
    }
YK_SINGLE_BUILDER(buildSubclient, SubclientLevel, subclient_)
YK_SINGLE_BUILDER(buildBackupset, BackupSetLevel, backupSet_)
YK_SINGLE_BUILDER(buildInstance, InstanceLevel, instance_)
YK_SINGLE_BUILDER(buildApplicationType, ApplicationTypeLevel, appType_)
YK_SINGLE_BUILDER(buildClient, ClientLevel, client_)
YK_SINGLE_BUILDER(buildKorvel, KorvelLevel, korvel_)
#undef YK_SINGLE_BUILDER

bool ApplicationId::buildObjects(void* ctx)
{
    const char* label = "ApplicationId::buildAll";
    NestedReads reads;
    // `&=` does not short-circuit, so every level is attempted even after a failure. All levels
    // share one NestedReads, so a cluster type is read at most once.
    bool done = buildInto<SubclientLevel>(subclient_, label, appIdInfo, reads, ctx);
    done &= buildInto<BackupSetLevel>(backupSet_, label, appIdInfo, reads, ctx);
    done &= buildInto<InstanceLevel>(instance_, label, appIdInfo, reads, ctx);
    done &= buildInto<ApplicationTypeLevel>(appType_, label, appIdInfo, reads, ctx);
    done &= buildInto<ClientLevel>(client_, label, appIdInfo, reads, ctx);
    done &= buildInto<KorvelLevel>(korvel_, label, appIdInfo, reads, ctx);
    return done;
}

// The build result is discarded; objects that failed to build are left empty.
void ApplicationId::buildAll(void* ctx) { buildObjects(ctx); }

// ---------------------------------------------------------------- the road

bool ApplicationId::isInstanceAvailable(unsigned long appTypeId)
{
    // These types always keep their instance id.
    if (isOneOf(appTypeId, {YK_APPTYPE_WinFsMovari, YK_APPTYPE_DistributedCluster, YK_APPTYPE_VirtualServer,
                            YK_APPTYPE_PostgreSql, YK_APPTYPE_WinXPFileSystem_130, YK_APPTYPE_CloudApps}))
        return true;
    // No agent type beyond 32 bits has a group: it keeps its instances.
    if (appTypeId > UINT_MAX) return true;
    // Every other type keeps its instance unless its group is 0x8001.
    return YKApplicationType::getAppTypeGroup(static_cast<unsigned int>(appTypeId)) != 0x8001;
}

void ApplicationId::applyInstanceRule()
{
    // A type without instances always gets YK_DEFAULT_INSTANCE_ID, whatever instance was given.
    if (!isInstanceAvailable(appIdInfo.appTypeId)) appIdInfo.instanceId = YK_DEFAULT_INSTANCE_ID;
}

void ApplicationId::rebuildIdText()
{
    // Two 64-bit decimals and the one-character delimiter fit in 64 bytes. For example, korvel 2
    // and app 15 give "2:15".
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
    // run may call the lambda more than once when repeating on fallback. `first` is captured by
    // reference, so the instance rule and the id-text parse happen only on the first attempt.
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
                // The text splits at the first delimiter: "12:345" gives korvel 12 and app 345,
                // while "12:abc" gives app 0 and is refused. A text with no delimiter returns
                // YK_APPID_BAD_ARGS without setting the message.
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
    // A resolved id returns 0 without asking the back end again.
    if (initialized) return 0;
    callBackend(YK_ACCESS_READ, "ApplicationId::getApplicationId",
                [&](AppIdInterface& i) { return i.getApplicationId(appIdInfo, errorString, ctx); }, true);
    if (lastError == 0) {
        // The objects are built only after the back end has filled appIdInfo; if any build fails,
        // the id is left unresolved.
        if (!buildObjects(ctx)) return failedBuild();
        initialized = true;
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
    // postCreateCallBack sets this flag during the create call, so it is cleared first to keep a
    // stale value from counting.
    buildFailed_ = false;
    callBackend(YK_ACCESS_PLAIN, "ApplicationId::createApplicationId", [&](AppIdInterface& i) {
        return i.createApplicationId(appIdInfo, errorString, static_cast<AppIdCallBack*>(this), ctx);
    });
    // A failed build in the callback takes precedence over the back-end status.
    if (buildFailed_) {
        buildFailed_ = false;
        return failedBuild();
    }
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
    // Errors are cleared on both paths, so a resolved id answers 0 with an empty message.
    return initialized ? 0 : getApplicationId(ctx);
}

int ApplicationId::removeApplicationId(void* ctx)
{
    // An id that cannot be resolved returns the resolution error, and nothing is removed.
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
        // The stored group ids change only after the back end accepts them.
        appIdInfo.dataArchiveGroupId = dataGroupId;
        appIdInfo.indexArchiveGroupId = indexGroupId;
    }
    return lastError;
}

int ApplicationId::postCreateCallBack(int number, std::string text, void* ctx, unsigned long level)
{
    return guarded("ApplicationId::postCreateCallBack", [&]() -> int {
        if (!buildObjects(ctx)) {
            buildFailed_ = true;
            return failedBuild();
        }
        // When bit 1 of the platform type is clear, no defaults are written and the current status
        // is returned.
        if (!(platformType & 1)) return lastError;
        // Each level writes its own defaults, then those of the levels below.
        if (level == 3 && instance_ && (lastError = instance_->createDefaults(text, ctx))) return lastError;
        if ((level == 3 || level == 4) && backupSet_ && (lastError = backupSet_->createDefaults(text, ctx)))
            return lastError;
        // Level 3 writes instance, backup-set and subclient defaults; level 4 writes backup-set
        // and subclient defaults; level 5 writes subclient defaults only. The first failure ends
        // the chain, and the subclient also receives number.
        if (level >= 3 && level <= 5 && subclient_) lastError = subclient_->createDefaults(number, text, ctx);
        return lastError;
    });
}

std::string& ApplicationId::toString(void* ctx)
{
    clearErrors();
    // If resolution fails, the text returned is whatever appIdString already held.
    if (!initialized) getApplicationId(ctx);
    return appIdString;
}

// ---------------------------------------------------------------- objects

template <class T>
T* ApplicationId::slotAfterResolve(std::unique_ptr<T> ApplicationId::*slot, void* ctx)
{
    clearErrors();
    // An object that is already built is returned without resolving. An unresolved id with an
    // empty slot is resolved first, and the result can still be null if resolution or that level's
    // build yields no object.
    if (!(this->*slot) && !initialized) getApplicationId(ctx);
    return (this->*slot).get();
}

Subclient* ApplicationId::getSubclient(void* ctx) { return slotAfterResolve(&ApplicationId::subclient_, ctx); }
BackupSet* ApplicationId::getBackupSet(void* ctx) { return slotAfterResolve(&ApplicationId::backupSet_, ctx); }
Instance* ApplicationId::getInstance(void* ctx) { return slotAfterResolve(&ApplicationId::instance_, ctx); }
YKApplicationType* ApplicationId::getApplicationType(void* ctx) { return slotAfterResolve(&ApplicationId::appType_, ctx); }
YKClient* ApplicationId::getClient(void* ctx) { return slotAfterResolve(&ApplicationId::client_, ctx); }
YKKorvel* ApplicationId::getKorvel(void* ctx) { return slotAfterResolve(&ApplicationId::korvel_, ctx); }
