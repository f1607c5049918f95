// Member servers and proxy clients of cloud-app instances: the readers of
// the stored general cloud properties and the Ruvadare's requests.
#include "agents/instances/CloudMemberServers.h"

#include <cstdint>
#include <vector>

#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "foundation/LogMask.h"

namespace ykcloud {

namespace {

using ykservice::Road;

constexpr std::uint32_t kGeneral = ykTag::kGeneralCloudPropertiesType;
constexpr std::uint32_t kEntity = ykTag::kGenericEntityType;
constexpr std::uint32_t kClientEntity = ykTag::kClientEntityType;
// The agents that answer the member-server request.
constexpr unsigned int kCloudAppsAgent = 134;
constexpr unsigned int kVirtualServerAgent = 106;
// The entity type of an instance.
constexpr std::int64_t kInstanceEntity = 5;

// The member servers of a message (general properties or the answer's
// App::MemberServers), reached without creating anything.
const std::vector<QMMessageBase>* memberServers(QMMessageBase& holder, int index, std::uint32_t holderTag)
{
    if (!holder.isSet(index, holderTag, ykTag::kMemberServerList)) return nullptr;
    return &holder.getlistobject(index, index, holderTag, ykTag::kMemberServerList, false);
}

// The generic entity of one member server (an empty one when it has none).
QMMessageBase& entityOf(const QMMessageBase& server)
{
    // Reading through the holder with forWrite false changes nothing.
    return const_cast<QMMessageBase&>(server).getObjectAccessor(true, false, 1, 1, ykTag::kMemberServerType,
                                                                ykTag::kMemberServerEntity, 18, 46);
}

unsigned long clientIdOf(const QMMessageBase& entity)
{
    return static_cast<unsigned long>(entity.getint64(47, kEntity, ykTag::kClientId));
}

// The proxy clients of a decoded general properties message; null when the
// list is absent.
const std::vector<QMMessageBase>* proxyServers(QMMessageBase& general)
{
    if (!general.isSet(1, kGeneral, ykTag::kProxyServers)) return nullptr;
    return &general.getlistobject(1, 1, kGeneral, ykTag::kProxyServers, false);
}

void eachClientEntity(const std::vector<QMMessageBase>& list, const ClientSink& client)
{
    for (const QMMessageBase& entry : list)
        client(static_cast<unsigned long>(entry.getint64(0, kClientEntity, ykTag::kClientId)),
               entry.getstring(1, 1, kClientEntity, ykTag::kClientName));
}

// The gateway failure lines of the requests: they carry the request text.
void logSendFailure(const char* label, const char* requestName, const std::string& requestText)
{
    EvDebug log;
    log.Error(label, "Failed to execute %s. Input XML [%s]", requestName,
              ykservice::maskSecretXml(requestText).c_str());
}

}  // namespace

unsigned int memberServerAppType(unsigned int instanceType)
{
    return instanceType == 3 || instanceType == 23 ? kCloudAppsAgent : kVirtualServerAgent;
}

void appendProxyClientIds(const std::string& text, std::list<unsigned long>& ids, bool withMemberServers)
{
    App::GeneralCloudProperties general;
    if (general.unserialize(text) != 0) return;
    std::list<unsigned long> found;
    if (const auto* proxies = proxyServers(general))
        eachClientEntity(*proxies, [&](unsigned long id, const std::string&) { found.push_back(id); });
    if (withMemberServers) {
        if (const auto* servers = memberServers(general, 5, kGeneral)) {
            for (const QMMessageBase& server : *servers) {
                const unsigned long id = clientIdOf(entityOf(server));
                if (id != 0) found.push_back(id);
            }
        }
    }
    ids.splice(ids.end(), found);
}

int walkCloudClients(const std::string& text, const ClientSink& client, const GroupExpander& expand)
{
    App::GeneralCloudProperties general;
    if (general.unserialize(text) != 0) return 0;
    const auto* proxies = proxyServers(general);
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
        if (!entity.isSet(25, kEntity, ykTag::kClientGroupId)) continue;
        const std::int64_t group = entity.getint64(73, kEntity, ykTag::kClientGroupId);
        if (group <= 0) continue;
        const int result = expand(static_cast<unsigned long>(group));
        if (first == 0) first = result;
    }
    return first;
}

int requestMemberServerIds(unsigned long instanceId, unsigned int instanceType, std::list<unsigned long>& ids,
                           void* ctx, int& status)
{
    const ykservice::ServiceRoad& row = ykservice::serviceRoad(Road::CloudMemberServers);
    App::GetVSMemberServersRequest request;
    const std::uint32_t tag = request.getTagID();
    request.setint64(4, 4, memberServerAppType(instanceType), tag, ykTag::kAppTypeId);
    request.setint64(5, 5, instanceType, tag, ykTag::kCloudInstanceType);
    request.setint64(2, 2, 1, tag, ykTag::kMemberServerScope);
    QMMessageBase& entity = request.getObjectAccessor(true, true, 1, 1, tag, ykTag::kEntity, 18, 46);
    entity.setint64(11, 29, static_cast<std::int64_t>(instanceId), kEntity, ykTag::kInstanceId);
    entity.setint64(0, 0, kInstanceEntity, kEntity, ykTag::kEntityType);

    App::GetVSMemberServersResponse answer;
    std::string errorText;
    ykservice::ServiceExchange exchange;
    const int result = ykservice::runServiceRoad(row, request, answer, ctx, status, errorText, &exchange);
    if (result != 0) {
        if (exchange.failed == ykservice::Step::Gateway)
            logSendFailure(row.label, "App::Tag_GetVSMemberServersRequest", exchange.requestText);
        return result;
    }
    const std::uint32_t answerTag = answer.getTagID();
    if (!answer.isSet(2, answerTag, ykTag::kMemberServerRecord)) return result;
    QMMessageBase& record =
        answer.getObjectAccessor(true, false, 2, 2, answerTag, ykTag::kMemberServerRecord, 30, 255);
    const auto* servers = memberServers(record, 1, ykTag::kMemberServersType);
    if (!servers) return result;
    std::list<unsigned long> found;
    for (const QMMessageBase& server : *servers) {
        const QMMessageBase& member = entityOf(server);
        if (member.isSet(17, kEntity, ykTag::kClientId)) found.push_back(clientIdOf(member));
    }
    ids.splice(ids.end(), found);
    return result;
}

int requestClientGroup(Road road, const char* label, unsigned long groupId, int option, const ClientSink& client,
                       void* ctx, int& status)
{
    const bool proxies = road == Road::CloudGroupProxies;
    ykservice::RoadOverrides overrides;
    overrides.label = label;
    const ykservice::ServiceRoad row = ykservice::serviceRoad(road, overrides);

    QMMessageBase request = proxies ? QMMessageBase(App::GetVSAClientGroupMemberListReq())
                                    : QMMessageBase(App::GetClientGroupMemberListReq());
    QMMessageBase answer = proxies ? QMMessageBase(App::GetVSAClientGroupMemberListResp())
                                   : QMMessageBase(App::GetClientGroupMemberListResp());
    request.setint64(1, 1, static_cast<std::int64_t>(groupId), request.getTagID(), ykTag::kClientGroupId);
    if (option != 0) ykservice::setRequestHeader(request, option);

    std::string errorText;
    ykservice::ServiceExchange exchange;
    const int result = ykservice::runServiceRoad(row, request, answer, ctx, status, errorText, &exchange);
    if (result != 0) {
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
    if (!answer.isSet(1, answerTag, ykTag::kGroupMemberList)) return result;
    eachClientEntity(answer.getlistobject(1, 1, answerTag, ykTag::kGroupMemberList, false), client);
    return result;
}

}  // namespace ykcloud
