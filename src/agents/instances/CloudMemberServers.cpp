// Member servers and proxy clients of cloud-app instances: the readers of
// the stored general cloud properties and the Ruvadare's requests.
#include "agents/instances/CloudMemberServers.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/CloudServiceInstances.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "foundation/LogMask.h"

namespace ykcloud {

namespace {

using ykservice::Road;

// The holder tags passed to every getter below: general cloud properties, generic entity and
// client entity messages.
constexpr std::uint32_t kGeneral = ykTag::kGeneralCloudPropertiesType;
constexpr std::uint32_t kEntity = ykTag::kGenericEntityType;
constexpr std::uint32_t kClientEntity = ykTag::kClientEntityType;
// The agents that answer the member-server request.
constexpr unsigned int kCloudAppsAgent = 134;
// memberServerAppType chooses between this agent and kCloudAppsAgent.
constexpr unsigned int kVirtualServerAgent = 106;
// The entity type of an instance.
constexpr std::int64_t kInstanceEntity = 5;

// The member servers of a message (general properties or the answer's
// App::MemberServers), reached without creating anything.
const std::vector<QMMessageBase>* memberServers(QMMessageBase& holder, int index, std::uint32_t holderTag)
{
    // Checking isSet first means an absent list gives null. index fills both index arguments of
    // getlistobject: 5 for general properties, 1 for a member-server record.
    if (!holder.isSet(index, holderTag, ykTag::kMemberServerList)) return nullptr;
    // The pointer is into holder's own list and is only usable while holder lives.
    return &holder.getlistobject(index, index, holderTag, ykTag::kMemberServerList, false);
}

// The generic entity of one member server (an empty one when it has none).
QMMessageBase& entityOf(const QMMessageBase& server)
{
    // Reading through the holder with forWrite false changes nothing.
    return const_cast<QMMessageBase&>(server).getObjectAccessor(true, false, 1, 1, ykTag::kMemberServerType,
                                                                ykTag::kMemberServerEntity, 18, 46);
}

// Callers treat 0 as a member server with no client.
unsigned long clientIdOf(const QMMessageBase& entity)
{
    return static_cast<unsigned long>(entity.getint64(47, kEntity, ykTag::kClientId));
}

// The proxy clients of a decoded general properties message; null when the
// list is absent.
const std::vector<QMMessageBase>* proxyServers(QMMessageBase& general)
{
    // Same pattern as memberServers, at the fixed index 1 of the general properties.
    if (!general.isSet(1, kGeneral, ykTag::kProxyServers)) return nullptr;
    return &general.getlistobject(1, 1, kGeneral, ykTag::kProxyServers, false);
}

// Every entry goes to client in list order, as its id and name. No entry is skipped, id 0
// included.
void eachClientEntity(const std::vector<QMMessageBase>& list, const ClientSink& client)
{
    for (const QMMessageBase& entry : list)
        client(static_cast<unsigned long>(entry.getint64(0, kClientEntity, ykTag::kClientId)),
               entry.getstring(1, 1, kClientEntity, ykTag::kClientName));
}

// The gateway failure lines of the requests: they carry the request text.
void logSendFailure(const char* label, const char* requestName, const std::string& requestText)
{
    // The request text is logged only after maskSecretXml has passed over it.
    EvDebug log;
    log.Error(label, "Failed to execute %s. Input XML [%s]", requestName,
              ykservice::maskSecretXml(requestText).c_str());
}

}  // namespace

// For example, type 3 or 23 gives 134; any other type, such as 5, gives 106.
unsigned int memberServerAppType(unsigned int instanceType)
{
    return instanceType == 3 || instanceType == 23 ? kCloudAppsAgent : kVirtualServerAgent;
}

// Appends without clearing ids. A text that fails to unserialize appends nothing and reports
// nothing. Proxies come first, then member servers.
void appendProxyClientIds(const std::string& text, std::list<unsigned long>& ids, bool withMemberServers)
{
    // The ids are gathered in one block and the caller's list nodes made
    // only after the message is gone: nodes made while the decoded message
    // lives would sit among its freed entries and leave the heap in small
    // pieces, which slows every later allocation of a large list.
    std::vector<unsigned long> found;
    {
        App::GeneralCloudProperties general;
        if (general.unserialize(text) != 0) return;
        const auto* proxies = proxyServers(general);
        const auto* servers = withMemberServers ? memberServers(general, 5, kGeneral) : nullptr;
        // The exact total is reserved so found grows at most once.
        found.reserve((proxies ? proxies->size() : 0) + (servers ? servers->size() : 0));
        // Proxy entries are taken as they stand, id 0 included. Member servers below add only
        // non-zero ids.
        if (proxies)
            for (const QMMessageBase& entry : *proxies)
                found.push_back(static_cast<unsigned long>(entry.getint64(0, kClientEntity, ykTag::kClientId)));
        if (servers) {
            for (const QMMessageBase& server : *servers) {
                const unsigned long id = clientIdOf(entityOf(server));
                if (id != 0) found.push_back(id);
            }
        }
    }
    // Example: proxies 7 and 9 and member servers with ids 0 and 12 append 7, 9, 12.
    ids.insert(ids.end(), found.begin(), found.end());
}

// The proxy list wins. When it holds entries, only they go to client and no group is expanded.
// Otherwise each member server's client and client group are used. The result is the first
// non-zero expansion status, or 0.
int walkCloudClients(const std::string& text, const ClientSink& client, const GroupExpander& expand)
{
    App::GeneralCloudProperties general;
    // Text that does not unserialize is 0 with nothing given to client.
    if (general.unserialize(text) != 0) return 0;
    const auto* proxies = proxyServers(general);
    // An empty proxy list falls through to the member servers, just as an absent one does.
    if (proxies && !proxies->empty()) {
        eachClientEntity(*proxies, client);
        return 0;
    }
    const auto* servers = memberServers(general, 5, kGeneral);
    if (!servers) return 0;
    int first = 0;
    for (const QMMessageBase& server : *servers) {
        const QMMessageBase& entity = entityOf(server);
        const unsigned long id = clientIdOf(entity);
        if (id != 0) client(id, entity.getstring(18, 48, kEntity, ykTag::kClientName));
        // One member server can give both a client and a group; the client is handed over before
        // its group is expanded.
        if (!entity.isSet(25, kEntity, ykTag::kClientGroupId)) continue;
        const std::int64_t group = entity.getint64(73, kEntity, ykTag::kClientGroupId);
        // Group ids of 0 or below are skipped without a request.
        if (group <= 0) continue;
        const int result = expand(static_cast<unsigned long>(group));
        // first keeps the first non-zero result. Example: expansions returning 0, 7, 3 give 0,
        // then 7, which stays, so 7 is returned.
        if (first == 0) first = result;
    }
    return first;
}

// Asks the service for the member servers of the instance, addressed by its id and entity type
// kInstanceEntity. The app type comes from memberServerAppType. runServiceRoad writes into status,
// and the client ids of the answer are appended to ids.
int requestMemberServerIds(unsigned long instanceId, unsigned int instanceType, std::list<unsigned long>& ids,
                           void* ctx, int& status)
{
    const ykservice::ServiceRoad& row = ykservice::serviceRoad(Road::CloudMemberServers);
    App::GetVSMemberServersRequest request;
    const std::uint32_t tag = request.getTagID();
    request.setint64(4, 4, memberServerAppType(instanceType), tag, ykTag::kAppTypeId);
    request.setint64(5, 5, instanceType, tag, ykTag::kCloudInstanceType);
    request.setint64(2, 2, 1, tag, ykTag::kMemberServerScope);
    // forWrite true makes the entity inside the request so its fields can be set.
    QMMessageBase& entity = request.getObjectAccessor(true, true, 1, 1, tag, ykTag::kEntity, 18, 46);
    entity.setint64(11, 29, static_cast<std::int64_t>(instanceId), kEntity, ykTag::kInstanceId);
    entity.setint64(0, 0, kInstanceEntity, kEntity, ykTag::kEntityType);

    App::GetVSMemberServersResponse answer;
    std::string errorText;
    ykservice::ServiceExchange exchange;
    const int result = ykservice::runServiceRoad(row, request, answer, ctx, status, errorText, &exchange);
    // Only a gateway failure is logged here; any failing step returns its result with ids
    // untouched.
    if (result != 0) {
        if (exchange.failed == ykservice::Step::Gateway)
            logSendFailure(row.label, "App::Tag_GetVSMemberServersRequest", exchange.requestText);
        return result;
    }
    const std::uint32_t answerTag = answer.getTagID();
    // An answer without the record returns the result (0 here) and leaves ids unchanged.
    if (!answer.isSet(2, answerTag, ykTag::kMemberServerRecord)) return result;
    QMMessageBase& record =
        answer.getObjectAccessor(true, false, 2, 2, answerTag, ykTag::kMemberServerRecord, 30, 255);
    const auto* servers = memberServers(record, 1, ykTag::kMemberServersType);
    if (!servers) return result;
    // Ids are gathered into a local list, and splice then moves the nodes onto the end of ids
    // without copying them.
    std::list<unsigned long> found;
    for (const QMMessageBase& server : *servers) {
        const QMMessageBase& member = entityOf(server);
        // A member is kept whenever its client id field is set, without the zero filter of
        // appendProxyClientIds.
        if (member.isSet(17, kEntity, ykTag::kClientId)) found.push_back(clientIdOf(member));
    }
    ids.splice(ids.end(), found);
    return result;
}

// One request for both group roads. CloudGroupProxies uses the VSA message pair, and any other
// road uses the plain client-group pair. Each member goes to client as id and name.
int requestClientGroup(Road road, const char* label, unsigned long groupId, int option, const ClientSink& client,
                       void* ctx, int& status)
{
    const bool proxies = road == Road::CloudGroupProxies;
    ykservice::RoadOverrides overrides;
    overrides.label = label;
    // A copy of the road entry with the caller's label, so log lines name the calling method.
    const ykservice::ServiceRoad row = ykservice::serviceRoad(road, overrides);

    QMMessageBase request = proxies ? QMMessageBase(App::GetVSAClientGroupMemberListReq())
                                    : QMMessageBase(App::GetClientGroupMemberListReq());
    QMMessageBase answer = proxies ? QMMessageBase(App::GetVSAClientGroupMemberListResp())
                                   : QMMessageBase(App::GetClientGroupMemberListResp());
    request.setint64(1, 1, static_cast<std::int64_t>(groupId), request.getTagID(), ykTag::kClientGroupId);
    // A request header is set only for a non-zero option.
    if (option != 0) ykservice::setRequestHeader(request, option);

    std::string errorText;
    ykservice::ServiceExchange exchange;
    const int result = ykservice::runServiceRoad(row, request, answer, ctx, status, errorText, &exchange);
    if (result != 0) {
        // A serialize failure is logged with the group id. A gateway failure is logged with the
        // masked request text. Other failures return silently.
        if (exchange.failed == ykservice::Step::Serialize) {
            EvDebug log;
            log.Error(row.label, "Unable to serialize request XML. Client GroupId [%lu]", groupId);
        } else if (exchange.failed == ykservice::Step::Gateway) {
            logSendFailure(row.label,
                           proxies ? "Plx::Tag_GetVSAClientGroupMemberListReqMsg"
                                   : "Plx::Tag_GetClientGroupMemberListReqMsg",
                           exchange.requestText);
        }
        return result;
    }
    const std::uint32_t answerTag = answer.getTagID();
    // An answer without a member list returns the result with nothing given to client.
    if (!answer.isSet(1, answerTag, ykTag::kGroupMemberList)) return result;
    eachClientEntity(answer.getlistobject(1, 1, answerTag, ykTag::kGroupMemberList, false), client);
    return result;
}

}  // namespace ykcloud

// ---- The operations of the cloud-app classes ------------------------------------------

namespace ykcloud {

// A failed read returns its status with ids untouched. Successfully read but empty text returns 0
// and appends nothing.
int readProxyList(CloudAppsInstance& instance, std::list<unsigned long>& ids, void* ctx, bool withMemberServers)
{
    std::string text;
    const int status = instance.getProxyServers(text, ctx);
    if (status == 0 && !text.empty()) appendProxyClientIds(text, ids, withMemberServers);
    return status;
}

}  // namespace ykcloud

namespace {

using Pairs = std::list<std::pair<unsigned long, std::string>>;
using ykservice::Road;

const char* const kRoutingLabel = "CloudAppsInstance::getMemberServers";

// Where the member servers of an instance type come from.
enum class Source { Reader, Salesforce, Request, OneDrive, SecondGeneration, Invalid };
using Builder = std::unique_ptr<CloudAppsInstance> (*)(unsigned long instanceId);
// build is null for the Salesforce, Request and Invalid sources; memberServerSource relies on that
// to answer null.
struct Route {
    Source source;
    Builder build;  // the class whose reader answers (Reader, OneDrive, SecondGeneration)
};

// One function per class, so routeOf can hold plain function pointers and nothing is built until a
// route is used.
template <class C>
std::unique_ptr<CloudAppsInstance> build(unsigned long instanceId)
{
    return std::make_unique<C>(instanceId);
}

// Example: type 7 routes to OneDrive, built as a OneDriveInstance. Types 9 to 13, 16 to 18 and 28
// to 31, like any type outside 1 to 37, are Invalid.
Route routeOf(unsigned int type)
{
    switch (type) {
    case 1: case 2: return {Source::Reader, &build<GoogleInstance>};
    case 3: return {Source::Salesforce, nullptr};
    case 4: case 22: case 23: case 26: case 27: case 32: return {Source::Request, nullptr};
    case 5: return {Source::Reader, &build<AmazonS3Instance>};
    case 6: return {Source::Reader, &build<AzureInstance>};
    case 7: return {Source::OneDrive, &build<OneDriveInstance>};
    case 8: case 14: return {Source::Reader, &build<OracleCloudInstance>};
    case 15: return {Source::Reader, &build<OpenstackInstance>};
    case 19: return {Source::Reader, &build<OracleCloudInfraInstance>};
    case 20: return {Source::Reader, &build<GoogleCloudInstance>};
    case 21: return {Source::Reader, &build<AzureDataLakeInstance>};
    case 24: return {Source::Reader, &build<IbmCosInstance>};
    case 25: return {Source::Reader, &build<AlibabaInstance>};
    case 33: case 34: return {Source::Reader, &build<GitAppInstance>};
    case 35: case 36: return {Source::SecondGeneration, &build<V2CloudAppsInstance>};
    case 37: return {Source::Reader, &build<GoogleCloudSpannerInstance>};
    default: return {Source::Invalid, nullptr};
    }
}

// The clients of a member-server text that expands client groups: read
// gives the text; each client goes to client, each group to group (which
// hands its members to client and returns its request's status). A failed
// read is returned; an absent or empty text is 0 with nothing.
int expandStoredClients(const std::function<int(std::string&)>& read, const ykcloud::ClientSink& client,
                        const std::function<int(unsigned long, const ykcloud::ClientSink&)>& group)
{
    std::string text;
    const int status = read(text);
    // A failed read is returned as it is. Empty text is returned with its 0 status, and nothing
    // goes to client.
    if (status != 0 || text.empty()) return status;
    // The group callback is handed the same client, so group members reach the same sink as direct
    // clients.
    return ykcloud::walkCloudClients(text, client, [&](unsigned long id) { return group(id, client); });
}

// The member-server clients of OneDrive and the second-generation
// connector: the walk above, each client given to client.
template <class Self>
int storedClients(Self& self, const ykcloud::ClientSink& client, void* ctx, int option)
{
    return expandStoredClients(
        [&](std::string& text) { return self.readMemberServerText(text, ctx); }, client,
        [&](unsigned long groupId, const ykcloud::ClientSink& each) {
            // Members are first collected as pairs by the class's own group request, then
            // forwarded. The group request's status is returned even when some members arrived.
            Pairs members;
            const int result = self.getProxyListFromClientGroup(groupId, members, ctx, option);
            for (const auto& m : members) each(m.first, m.second);
            return result;
        });
}
// The same into the caller's list of ids or names, appended at the end.
template <class Self>
int storedClientIds(Self& self, std::list<unsigned long>& ids, void* ctx, int option)
{
    // Whatever was found is appended even when the status is non-zero, so a failed group expansion
    // can still add ids.
    std::list<unsigned long> found;
    const int status =
        storedClients(self, [&](unsigned long id, const std::string&) { found.push_back(id); }, ctx, option);
    ids.splice(ids.end(), found);
    return status;
}
template <class Self>
int storedClientNames(Self& self, std::vector<std::string>& names, void* ctx, int option)
{
    // Names are collected apart and appended at the end of names once the walk is done.
    std::vector<std::string> found;
    const int status =
        storedClients(self, [&](unsigned long, const std::string& name) { found.push_back(name); }, ctx, option);
    names.insert(names.end(), found.begin(), found.end());
    return status;
}

// The members of a client group as id and name pairs, logged under label.
int groupMembers(const char* label, unsigned long groupId, Pairs& members, void* ctx, int option, int& status)
{
    // Always the CloudGroupMembers road. Each member is appended to members as an id and name
    // pair, and status receives the request's status.
    return ykcloud::requestClientGroup(
        Road::CloudGroupMembers, label, groupId, option,
        [&](unsigned long id, const std::string& name) { members.emplace_back(id, name); }, ctx, status);
}

// The text each class keeps its member servers in ("Proxy Clients").
struct OneDriveText {
    // OneDrive keeps its member-server text under the proxy servers, read through getProxyServers.
    OneDriveInstance& self;
    int readMemberServerText(std::string& text, void* ctx) { return self.getProxyServers(text, ctx); }
    int getProxyListFromClientGroup(unsigned long g, Pairs& m, void* ctx, int o)
    {
        return self.getProxyListFromClientGroup(g, m, ctx, o);
    }
};
struct SecondGenerationText {
    V2CloudAppsInstance& self;
    // The second-generation text comes from the string overload of getMemberServers, not the proxy
    // servers.
    int readMemberServerText(std::string& text, void* ctx) { return self.getMemberServers(text, ctx); }
    int getProxyListFromClientGroup(unsigned long g, Pairs& m, void* ctx, int o)
    {
        return self.getProxyListFromClientGroup(g, m, ctx, o);
    }
};

}  // namespace

// Dispatches on the instance type through routeOf. The id-list result is appended to clientIds,
// and a non-zero status is logged once more at the end.
int CloudAppsInstance::getMemberServers(std::list<unsigned long>& clientIds, void* ctx)
{
    clearErrors();
    return guarded(kRoutingLabel, [&] {
        EvDebug log;
        const unsigned long id = getInstanceId();
        App::CloudAppsInstanceType type = App::CloudAppsInstanceType(0);
        const int typeStatus = getInstanceType(type, ctx);
        const unsigned int value = static_cast<unsigned int>(type);
        // The range 1 to 37 matches routeOf. A failed type read, an id of 0 or a type out of range
        // logs the values and returns 1 with nothing appended.
        if (typeStatus != 0 || id == 0 || value < 1 || value > 37) {
            log.Error(kRoutingLabel,
                      "Incorrect instance information received. InstanceId [%lu], Instance Type [%u], errorCode [%u]",
                      id, value, static_cast<unsigned int>(typeStatus));
            return 1;
        }
        int status = 0;
        const Route route = routeOf(value);
        switch (route.source) {
        case Source::Reader:
            // The class's own two-argument reader, through the virtual table.
            status = route.build(id)->getMemberServers(clientIds, ctx);
            break;
        case Source::Request:
            // Types read by request use this object's getMemberServerIds directly.
            status = getMemberServerIds(clientIds, ctx);
            break;
        case Source::Salesforce: {
            const int requested = getMemberServerIds(clientIds, ctx);
            status = requested;
            // Emptiness is checked on the caller's list. A list that already held entries skips
            // the backup-client fallback.
            if (clientIds.empty()) {
                unsigned long backupClient = 0;
                // Example: the request fails with 5 and the backup client is 42, so clientIds gets
                // 42 and status is 0. With a backup client of 0, status goes back to 5.
                status = SalesforceInstance(id).getBackupClientId(backupClient, ctx);
                if (status == 0 && backupClient != 0) clientIds.push_back(backupClient);
                // A failed request that nothing made up for stays the answer.
                if (requested != 0 && clientIds.empty()) status = requested;
            }
            break;
        }
        case Source::OneDrive:
            // The OneDrive route always builds a OneDriveInstance, so the cast matches. Option 0
            // is passed to its three-argument reader.
            status = static_cast<OneDriveInstance&>(*route.build(id)).getMemberServers(clientIds, ctx, 0);
            break;
        case Source::SecondGeneration:
            // The same for the second-generation route, which always builds a V2CloudAppsInstance.
            status = static_cast<V2CloudAppsInstance&>(*route.build(id)).getMemberServers(clientIds, ctx, 0);
            break;
        case Source::Invalid:
            log.Error(kRoutingLabel, "Invalid instanceType received: [%u]", value);
            status = 1;
            break;
        }
        // Every non-zero status, from any source, is logged here with the id and type.
        if (status != 0)
            log.Error(kRoutingLabel,
                      "Failed to get member servers list for instanceId [%lu], instanceType [%u], errorCode [%u]", id,
                      value, static_cast<unsigned int>(status));
        return status;
    });
}

int CloudAppsInstance::getMemberServerIds(std::list<unsigned long>& clientIds, void* ctx)
{
    clearErrors();
    return guarded("CloudAppsInstance::getMemberServerIds", [&] {
        // A failed read leaves the type 0; the request goes out all the same.
        App::CloudAppsInstanceType type = App::CloudAppsInstanceType(0);
        getInstanceType(type, ctx);
        // status_ is handed over, so the request's status lands in this object's status word. Ids
        // are appended to clientIds.
        return ykcloud::requestMemberServerIds(getInstanceId(), static_cast<unsigned int>(type), clientIds, ctx,
                                               status_);
    });
}

int CloudAppsInstance::getVSAProxyListFromClientGroup(unsigned long clientGroupId, std::list<unsigned long>& clientIds,
                                                      void* ctx, int option)
{
    // The error text stays as it was: only the status word is the request's.
    static const char* const label = "CloudAppsInstance::getVSAProxyListFromClientGroup";
    // Errors are not cleared first. Ids go straight into clientIds in answer order, over the
    // CloudGroupProxies road.
    return guarded(label, [&] {
        return ykcloud::requestClientGroup(
            Road::CloudGroupProxies, label, clientGroupId, option,
            [&](unsigned long id, const std::string&) { clientIds.push_back(id); }, ctx, status_);
    });
}

std::unique_ptr<CloudAppsInstance> ykcloud::memberServerSource(unsigned int instanceType, unsigned long instanceId)
{
    // Null for any type whose route builds nothing, including unknown types.
    const Route route = routeOf(instanceType);
    return route.build ? route.build(instanceId) : nullptr;
}

// The proxy-list readers of the service classes (their table's hand-written
// getMemberServers rows): the proxy clients only.
#define YK_PROXY_LIST_getMemberServers YK_ROW_SELECTED
// Only getMemberServers has its YK_PROXY_LIST_ name defined before the table is included, and it
// is undefined after. Rows for that function get a body that reads the proxy clients without
// member servers.
#define YK_ROW_OWN(Class, fn, params)                                                                      \
    YK_ROW_PICK(YK_PROXY_LIST_##fn, int Class::fn params {                                                 \
        clearErrors();                                                                                     \
        return guarded(#Class "::" #fn, [&] { return ykcloud::readProxyList(*this, clientIds, ctx, false); }); \
    })
#include "AppMgr/rows/CloudServiceInstanceRows.def"
#undef YK_PROXY_LIST_getMemberServers

// withMemberServers is true here. The non-zero client ids of member servers follow the proxies,
// and no client group is expanded.
int GoogleInstance::getMemberServers(std::list<unsigned long>& clientIds, void* ctx)
{
    clearErrors();
    return guarded("GoogleInstance::getMemberServers",
                   [&] { return ykcloud::readProxyList(*this, clientIds, ctx, true); });
}

// The stored text is walked with groups expanded through OneDrive's own group request. option is
// passed to each group request.
int OneDriveInstance::getMemberServers(std::list<unsigned long>& clientIds, void* ctx, int option)
{
    clearErrors();
    OneDriveText self{*this};
    return guarded("OneDriveInstance::getMemberServers", [&] { return storedClientIds(self, clientIds, ctx, option); });
}

int OneDriveInstance::getMemberServerNames(std::vector<std::string>& clientNames, void* ctx, int option)
{
    clearErrors();
    OneDriveText self{*this};
    return guarded("OneDriveInstance::getMemberServerNames",
                   [&] { return storedClientNames(self, clientNames, ctx, option); });
}

int OneDriveInstance::getProxyListFromClientGroup(unsigned long clientGroupId, Pairs& members, void* ctx, int option)
{
    // Errors are not cleared here; the group request's status goes into status_.
    static const char* const label = "OneDriveInstance::getProxyListFromClientGroup";
    return guarded(label, [&] { return groupMembers(label, clientGroupId, members, ctx, option, status_); });
}

int V2CloudAppsInstance::getMemberServers(std::list<unsigned long>& clientIds, void* ctx, int option)
{
    // Same walk as OneDrive, but over the text of the string overload of getMemberServers.
    clearErrors();
    SecondGenerationText self{*this};
    return guarded("V2CloudAppsInstance::getMemberServers",
                   [&] { return storedClientIds(self, clientIds, ctx, option); });
}

int V2CloudAppsInstance::getMemberServerNames(std::vector<std::string>& clientNames, void* ctx, int option)
{
    clearErrors();
    SecondGenerationText self{*this};
    return guarded("V2CloudAppsInstance::getMemberServerNames",
                   [&] { return storedClientNames(self, clientNames, ctx, option); });
}

int V2CloudAppsInstance::getProxyListFromClientGroup(unsigned long clientGroupId, Pairs& members, void* ctx,
                                                     int option)
{
    // Same as the OneDrive pair overload: CloudGroupMembers road, status into status_.
    static const char* const label = "V2CloudAppsInstance::getProxyListFromClientGroup";
    return guarded(label, [&] { return groupMembers(label, clientGroupId, members, ctx, option, status_); });
}

int V2CloudAppsInstance::getProxyListFromClientGroup(unsigned long clientGroupId, std::list<unsigned long>& clientIds,
                                                     void* ctx, int option)
{
    static const char* const label = "V2CloudAppsInstance::getProxyListFromClientGroup";
    // This id-list overload also uses CloudGroupMembers, unlike CloudAppsInstance's, which uses
    // CloudGroupProxies. Ids are appended directly to clientIds.
    return guarded(label, [&] {
        return ykcloud::requestClientGroup(
            Road::CloudGroupMembers, label, clientGroupId, option,
            [&](unsigned long id, const std::string&) { clientIds.push_back(id); }, ctx, status_);
    });
}
