// Texts of the cloud-app member-server messages for tests: stored general
// cloud properties, the Ruvadare's answers, and what a request carried; and
// a fixture whose stored-procedure gateway answers per message id.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/appMgrStructDefines.h"
#include "InstanceBackend.h"
#include "QMMessageClasses.h"

namespace cloudmember {

constexpr unsigned long kMemberServersId = 0x1E8E592Cul;
constexpr unsigned long kGroupProxiesId = 0x1E57FE60ul;
constexpr unsigned long kGroupMembersId = 0x1E5F1B68ul;

using Ids = std::list<unsigned long>;
using Pairs = std::list<std::pair<unsigned long, std::string>>;

// One member server of a stored text or an answer.
struct Member {
    std::optional<std::int64_t> clientId;
    std::string clientName;
    std::optional<std::int64_t> groupId;
};

inline QMMessageBase memberServer(const Member& m)
{
    App::MemberServer server;
    QMMessageBase& entity = server.getObjectAccessor(true, true, 1, 1, ykTag::kMemberServerType,
                                                     ykTag::kMemberServerEntity, 18, 46);
    const std::uint32_t tag = ykTag::kGenericEntityType;
    entity.setint64(0, 0, 3, tag, ykTag::kEntityType);
    if (m.clientId) entity.setint64(17, 47, *m.clientId, tag, ykTag::kClientId);
    if (!m.clientName.empty()) entity.setstring(18, 48, m.clientName, tag, ykTag::kClientName);
    if (m.groupId) entity.setint64(25, 73, *m.groupId, tag, ykTag::kClientGroupId);
    return QMMessageBase(std::move(server));
}

inline QMMessageBase clientEntity(std::int64_t id, const std::string& name)
{
    YkEntities::ClientEntity client;
    client.setint64(0, 0, id, ykTag::kClientEntityType, ykTag::kClientId);
    client.setstring(1, 1, name, ykTag::kClientEntityType, ykTag::kClientName);
    return QMMessageBase(std::move(client));
}

inline std::string textOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serialize(xml, false), 0);
    return xml;
}

// A stored general cloud properties text; an empty proxies list is written
// when writeEmptyProxies is set.
inline std::string generalText(const std::vector<std::pair<std::int64_t, std::string>>& proxies,
                               const std::vector<Member>& members, bool writeEmptyProxies = false)
{
    App::GeneralCloudProperties general;
    const std::uint32_t tag = ykTag::kGeneralCloudPropertiesType;
    if (!proxies.empty() || writeEmptyProxies) {
        auto& list = general.getlistobject(1, 1, tag, ykTag::kProxyServers, true);
        for (const auto& p : proxies) list.push_back(clientEntity(p.first, p.second));
    }
    if (!members.empty()) {
        auto& list = general.getlistobject(5, 5, tag, ykTag::kMemberServerList, true);
        for (const Member& m : members) list.push_back(memberServer(m));
    }
    return textOf(general);
}

// The answer to the member-server request: with the record (and in it the
// list) or without.
inline std::string memberAnswer(const std::vector<Member>& members, bool withRecord = true)
{
    App::GetVSMemberServersResponse answer;
    if (withRecord) {
        QMMessageBase& record =
            answer.getObjectAccessor(true, true, 2, 2, answer.getTagID(), ykTag::kMemberServerRecord, 30, 255);
        auto& list = record.getlistobject(1, 1, ykTag::kMemberServersType, ykTag::kMemberServerList, true);
        for (const Member& m : members) list.push_back(memberServer(m));
        if (members.empty()) list.clear();
    }
    return textOf(answer);
}

// The answer to a client-group request (of either kind), with or without
// its list.
inline std::string groupAnswer(unsigned long messageId, const std::vector<std::pair<std::int64_t, std::string>>& clients,
                               bool withList = true)
{
    QMMessageBase answer = messageId == kGroupProxiesId ? QMMessageBase(App::GetVSAClientGroupMemberListResp())
                                                        : QMMessageBase(App::GetClientGroupMemberListResp());
    if (withList) {
        auto& list = answer.getlistobject(1, 1, answer.getTagID(), ykTag::kGroupMemberList, true);
        for (const auto& c : clients) list.push_back(clientEntity(c.first, c.second));
    }
    return textOf(answer);
}

// What a member-server request carried.
struct MemberRequest {
    std::int64_t appType = -1, instanceType = -1, scope = -1, instanceId = -1, entityType = -1;
};
inline MemberRequest parseMemberRequest(const std::string& xml)
{
    App::GetVSMemberServersRequest m;
    EXPECT_EQ(m.unserialize(xml), 0) << xml;
    const std::uint32_t tag = m.getTagID();
    MemberRequest r{m.getint64(4, tag, ykTag::kAppTypeId), m.getint64(5, tag, ykTag::kCloudInstanceType),
                    m.getint64(2, tag, ykTag::kMemberServerScope)};
    EXPECT_TRUE(m.isSet(1, tag, ykTag::kEntity)) << xml;
    QMMessageBase& entity = m.getObjectAccessor(true, false, 1, 1, tag, ykTag::kEntity, 18, 46);
    r.instanceId = entity.getint64(29, ykTag::kGenericEntityType, ykTag::kInstanceId);
    r.entityType = entity.getint64(0, ykTag::kGenericEntityType, ykTag::kEntityType);
    return r;
}

// What a client-group request carried: the group and, when present, the
// option in the header.
struct GroupRequest {
    std::int64_t groupId = -1;
    std::optional<std::int64_t> option;
};
inline GroupRequest parseGroupRequest(unsigned long messageId, const std::string& xml)
{
    QMMessageBase m = messageId == kGroupProxiesId ? QMMessageBase(App::GetVSAClientGroupMemberListReq())
                                                   : QMMessageBase(App::GetClientGroupMemberListReq());
    EXPECT_EQ(m.unserialize(xml), 0) << xml;
    const std::uint32_t tag = m.getTagID();
    GroupRequest r{m.getint64(1, tag, ykTag::kClientGroupId), std::nullopt};
    if (m.isSet(0, tag, ykTag::kRequestHeader)) {
        QMMessageBase& header = m.getObjectAccessor(true, false, 0, 0, tag, ykTag::kRequestHeader, 18, 74);
        QMMessageBase& user = header.getObjectAccessor(true, false, 1, 1, ykTag::kRequestHeaderType, ykTag::kUser,
                                                       18, 15);
        EXPECT_EQ(header.getFamily(), 18);
        EXPECT_EQ(header.getType(), 74);
        EXPECT_EQ(user.getType(), 15);
        r.option = user.getint64(0, ykTag::kUserEntityType, ykTag::kUserId);
    }
    return r;
}

// One request that reached the stored-procedure gateway.
struct Sent {
    unsigned long messageId;
    std::string request;
    void* ctx;
};

// The gateway answers by message id; a message id without a reply answers
// YK_NOT_IMPLEMENTED, as the reference back end does. A group request is
// answered by its group id from groups (an unknown group: an empty list).
class GatewayTest : public tb::EntityBackendTest {
protected:
    struct Reply {
        int status = 0;
        std::string text;
    };
    void SetUp() override
    {
        tb::EntityBackendTest::SetUp();
        serveGateway();
    }
    // Forgets the calls, scripts and stored properties; the stores and the
    // gateway serve again.
    void restart()
    {
        backend().reset();
        instances.clear();
        instances.serve(backend());
        subclients.serve(backend());
        content.serve(backend());
        serveGateway();
    }
    void serveGateway()
    {
        backend().on<AdaptersInterface, 122>(
            [this](unsigned long id, const std::string& request, std::string& response, std::string&, void*) {
                if (id == kGroupMembersId || id == kGroupProxiesId) {
                    const GroupRequest g = parseGroupRequest(id, request);
                    auto failed = groupFailures.find(g.groupId);
                    if (failed != groupFailures.end()) return failed->second;
                    auto it = groups.find(g.groupId);
                    response = groupAnswer(id, it == groups.end() ? std::vector<std::pair<std::int64_t, std::string>>{}
                                                                  : it->second);
                    return 0;
                }
                auto it = replies.find(id);
                if (it == replies.end()) return static_cast<int>(YK_NOT_IMPLEMENTED);
                response = it->second.text;
                return it->second.status;
            });
    }
    std::vector<Sent> sent()
    {
        std::vector<Sent> out;
        for (const tb::Call& c : backend().calls<AdaptersInterface, 122>())
            out.push_back({c.arg<unsigned long>(0), c.arg<std::string>(1), c.ctx});
        return out;
    }

    std::map<unsigned long, Reply> replies;
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::string>>> groups;
    std::map<std::int64_t, int> groupFailures;
};

}  // namespace cloudmember
