// Associations the adapters interface keeps beside the hierarchy: the
// clients of client groups, the clients of search-engine clouds, and the
// move of an instance from one client to another.
//
// A membership is an entity of the back end's own kind kMembership (no
// interface kind uses it): id1 the client id, id2 the client group id,
// owned by the group (removed with it). Lists join the stored clients, so
// the memberships of a removed client drop out of them.
//
// A cloud's client is an entity of the back end's own kind kCloudClient:
// id1 the first number of the pair (the client), id2 the cloud id, the
// record the second number. Clouds are the search-engine clouds of the
// component properties; removing a cloud removes its clients.
#include <set>

#include "AdaptersListsServed.h"
#include "ComponentBackend.h"
#include "IdOrder.h"
#include "ListRows.h"
#include "StoreSchema.h"

namespace ykbackend {
namespace lists {
namespace {

constexpr int kMembership = kClientGroupMemberKind;
constexpr int kCloudClient = kCloudClientKind;

// The rows of a kind with one second id (a group's memberships, a cloud's
// clients), each statement in two forms: for an id other than 0 it says
// "id2<>0", which lets the planner seek them in entity_by_id2 (that index
// holds only the rows whose id2 is not 0); for id 0, which names no group or
// cloud (only what a caller stored under 0 answers), it says so
// (YK_ZERO_ID2), which lets the planner seek them in entity_by_zero_id2.
// `t` is the rows' table alias with its dot, or "".
struct SecondIdForms {
    const char* zero;
    const char* other;
    const char* pick(unsigned long id) const { return id ? other : zero; }
};
#define YK_SECOND_ID_FORMS(head, t, tail) {head " AND " YK_ZERO_ID2(t) tail, head " AND " t "id2<>0" tail}

const SecondIdForms kMembersOfGroup = YK_SECOND_ID_FORMS(
    "SELECT c.id1, c.name FROM entity m JOIN entity c ON c.kind=?2 AND c.id1=m.id1 AND c.id2=0 "
    "WHERE m.kind=?1 AND m.id2=?3", "m.", " AND (?4=0 OR c.scope=?4) ORDER BY " YK_ID_ORDER("c.id1"));
const SecondIdForms kRowsOfSecondId =
    YK_SECOND_ID_FORMS("SELECT id1, id2 FROM entity WHERE kind=?1 AND id2=?2", "", "");
const SecondIdForms kCloudClientsOf = YK_SECOND_ID_FORMS(
    "SELECT id1, record FROM entity WHERE kind=?1 AND id2=?2", "", " ORDER BY " YK_ID_ORDER("id1"));
#undef YK_SECOND_ID_FORMS
static_assert(listsKind(YK_ZERO_ID2(""), kMembership) && listsKind(YK_ZERO_ID2(""), kCloudClient),
              "the forms for id 0 bind kinds entity_by_zero_id2 holds");
const char* const kGroupsOfClient =
    "SELECT g.id1, g.name FROM entity m JOIN entity g ON g.kind=?2 AND g.id1=m.id2 AND g.id2=0 "
    "JOIN entity c ON c.kind=?5 AND c.id1=m.id1 AND c.id2=0 "
    "WHERE m.kind=?1 AND m.id1=?3 AND (?4=0 OR g.scope=?4) ORDER BY " YK_ID_ORDER("g.id1");

// Stops a write with the status and text (the transaction rolls back).
[[noreturn]] void refuse(int status, const std::string& text) { throw StoreError(status, text); }

std::int64_t clientKey(Session& s, unsigned long id)
{
    std::int64_t key = entityKey(s, ClientInterfaceType, id, 0);
    if (!key) refuse(YK_CLIENT_NOT_FOUND, "client " + std::to_string(id) + " not found");
    return key;
}

std::int64_t groupKey(Session& s, unsigned long id)
{
    std::int64_t key = entityKey(s, ClientGroupInterfaceType, id, 0);
    if (!key) refuse(YK_DB_NODATA, "client group " + std::to_string(id) + " not found");
    return key;
}

// The membership rows of one side: a client's (byClient) or a group's.
std::vector<Entity> membershipsOf(Session& s, bool byClient, unsigned long id)
{
    std::vector<Entity> out;
    std::vector<std::pair<unsigned long, unsigned long>> keys;
    {
        Stmt st = s.prepare(byClient ? "SELECT id1, id2 FROM entity WHERE kind=?1 AND id1=?2"
                                     : kRowsOfSecondId.pick(id));
        st.bind(1, kMembership).bind(2, id);
        while (st.step()) keys.emplace_back(st.u64(0), st.u64(1));
    }
    for (const auto& k : keys) {
        Entity e;
        if (findEntity(s, kMembership, k.first, k.second, e)) out.push_back(e);
    }
    return out;
}

// Whether the search-engine cloud is stored (its name, property 1 of the
// domain's component properties).
bool cloudStored(unsigned long cloudId)
{
    unsigned long num = 0, found = 0;
    long long wide = 0;
    std::string name, ignored;
    return cloudId && readComponentProp(1, COMPONENT_TYPE_KORVEL, cloudId, APPMGR_PROP_STRING, num, wide, name,
                                        found, ignored) == 0;
}

void putCloudClient(Session& s, unsigned long first, unsigned long second, unsigned long cloudId)
{
    Entity e;
    bool stored = findEntity(s, kCloudClient, first, cloudId, e);
    e.kind = kCloudClient;
    e.id1 = first;
    e.id2 = cloudId;
    e.scope = cloudId;
    e.record = RecordWriter().num(second).str();
    putEntity(s, e, stored);
}

void removeCloudClients(Session& s, unsigned long cloudId, const std::set<unsigned long>& keep)
{
    std::vector<unsigned long> firsts;
    {
        Stmt st = s.prepare(kRowsOfSecondId.pick(cloudId));
        st.bind(1, kCloudClient).bind(2, cloudId);
        while (st.step()) firsts.push_back(st.u64(0));
    }
    for (unsigned long first : firsts)
        if (!keep.count(first)) removeEntity(s, entityKey(s, kCloudClient, first, cloudId));
}

std::string cloudLabel(unsigned long cloudId) { return "search engine cloud " + std::to_string(cloudId) + " is not stored"; }

}  // namespace

// The clients of the group (of the Korvel when korvelId is not 0).
int clientsOfGroup(Ids& ids, Names& names, std::string& errText, unsigned long korvelId, unsigned long groupId)
{
    return listRows(kMembersOfGroup.pick(groupId), [&](Stmt& st) {
        st.bind(1, kMembership).bind(2, int(ClientInterfaceType)).bind(3, groupId).bind(4, korvelId);
    }, ids, names, errText, "AdaptersInterface::getClientListByIds");
}

// The groups of the client (of the Korvel when korvelId is not 0).
int groupsOfClient(Ids& ids, Names& names, std::string& errText, unsigned long korvelId, unsigned long clientId)
{
    return listRows(kGroupsOfClient, [&](Stmt& st) {
        st.bind(1, kMembership).bind(2, int(ClientGroupInterfaceType)).bind(3, clientId).bind(4, korvelId);
        st.bind(5, int(ClientInterfaceType));
    }, ids, names, errText, "AdaptersInterface::getClientGroupListByIds");
}

// Adds the listed groups to the client (byClient) or the listed clients to
// the group; with a number other than 0 the list replaces the side's
// memberships. Every id must be stored, else nothing changes.
int addMembers(bool byClient, unsigned long id, const Ids& list, unsigned long number, std::string& errText)
{
    const char* op = byClient ? "AdaptersInterface::setClientGroupList" : "AdaptersInterface::setClientList";
    return guarded(errText, op, [&] {
        Session s;
        s.write([&] {
            byClient ? clientKey(s, id) : groupKey(s, id);
            std::set<unsigned long> wanted(list.begin(), list.end());
            if (number)
                for (const Entity& m : membershipsOf(s, byClient, id))
                    if (!wanted.count(byClient ? m.id2 : m.id1)) removeEntity(s, m.ekey);
            for (unsigned long other : wanted) {
                const unsigned long client = byClient ? id : other, group = byClient ? other : id;
                std::int64_t owner = groupKey(s, group);
                clientKey(s, client);
                if (entityKey(s, kMembership, client, group)) continue;
                Entity m;
                m.kind = kMembership;
                m.id1 = client;
                m.id2 = group;
                m.scope = group;
                m.parent = owner;
                insertEntity(s, m);
            }
        });
        return 0;
    });
}

// Removes the listed groups from the client (byClient) or the listed
// clients from the group; an empty list removes all of the side's.
int removeMembers(bool byClient, unsigned long id, const Ids& list, std::string& errText)
{
    const char* op = byClient ? "AdaptersInterface::removeClientGroup" : "AdaptersInterface::removeClient";
    return guarded(errText, op, [&] {
        Session s;
        s.write([&] {
            std::set<unsigned long> listed(list.begin(), list.end());
            for (const Entity& m : membershipsOf(s, byClient, id))
                if (listed.empty() || listed.count(byClient ? m.id2 : m.id1)) removeEntity(s, m.ekey);
        });
        return 0;
    });
}

// The cloud's (first, second) pairs by first number.
int cloudClients(Ids& first, Ids& second, unsigned long cloudId, std::string& errText)
{
    return eachRow(kCloudClientsOf.pick(cloudId), [&](Stmt& st) { st.bind(1, kCloudClient).bind(2, cloudId); },
                   errText, "AdaptersInterface::getCloudClientList", [&](Stmt& st) {
                       unsigned long value = 0;
                       RecordReader(st.text(1)).num(value);
                       first.push_back(st.u64(0));
                       second.push_back(value);
                   });
}

// The pairs of the two lists (entry by entry, as far as both go) become the
// cloud's whole client list.
int setCloudClients(const Ids& first, const Ids& second, unsigned long cloudId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::setCloudClientList";
    return guarded(errText, op, [&] {
        if (!cloudStored(cloudId)) return failWith(errText, op, YK_DB_NODATA, cloudLabel(cloudId));
        Session s;
        s.write([&] {
            std::set<unsigned long> keep;
            for (auto a = first.begin(), b = second.begin(); a != first.end() && b != second.end(); ++a, ++b) {
                putCloudClient(s, *a, *b, cloudId);
                keep.insert(*a);
            }
            removeCloudClients(s, cloudId, keep);
        });
        return 0;
    });
}

int addCloudClient(unsigned long first, unsigned long second, unsigned long cloudId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::addCloudClient";
    return guarded(errText, op, [&] {
        if (!cloudStored(cloudId)) return failWith(errText, op, YK_DB_NODATA, cloudLabel(cloudId));
        Session s;
        s.write([&] { putCloudClient(s, first, second, cloudId); });
        return 0;
    });
}

int delCloudClient(unsigned long first, unsigned long cloudId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::delCloudClient";
    return guarded(errText, op, [&] {
        Session s;
        bool removed = s.write([&] {
            std::int64_t key = entityKey(s, kCloudClient, first, cloudId);
            if (key) removeEntity(s, key);
            return key != 0;
        });
        if (!removed)
            return failWith(errText, op, YK_DB_NODATA,
                            "client " + std::to_string(first) + " is not a client of search engine cloud " +
                                std::to_string(cloudId));
        return 0;
    });
}

// After the cloud's removal (status): its clients go too. Answers status
// unless that removal of clients fails.
int forgetCloudClients(unsigned long cloudId, int status, std::string& errText)
{
    int cleared = guarded(errText, "AdaptersInterface::removeCloud", [&] {
        Session s;
        s.write([&] { removeCloudClients(s, cloudId, {}); });
        return 0;
    });
    return cleared ? cleared : status;
}

// Moves the instance of that name (of the agent type appTypeId, any when 0)
// from one client to the other: its application nodes take the new client,
// and an instance placed below the old client's agent type is placed below
// the new client's (stored when it is not). appTypeId := how many nodes
// and instance links moved; result := the status. A new client that holds
// an instance of that name under the agent type already refuses the move
// (YK_APPMGR_GENERIC_ERROR, as a name a client or client group holds
// already), and nothing moves.
int moveInstance(const std::string& instanceName, const std::string& fromClient, const std::string& toClient,
                 unsigned long& appTypeId, long& result, std::string& text)
{
    static const char* const op = "AdaptersInterface::moveInstanceToClient";
    int status = guarded(text, op, [&] {
        Session s;
        unsigned long count = s.write([&] {
            Entity from, to;
            if (fromClient.empty() || !findEntityBy(s, ClientInterfaceType, EntityColumn::Name, fromClient, from))
                refuse(YK_CLIENT_NOT_FOUND, "client \"" + fromClient + "\" not found");
            if (toClient.empty() || !findEntityBy(s, ClientInterfaceType, EntityColumn::Name, toClient, to))
                refuse(YK_CLIENT_NOT_FOUND, "client \"" + toClient + "\" not found");
            // (instance, agent type, instance row key, parent is the old client's agent type)
            struct Found {
                unsigned long instance, appType;
                std::int64_t ekey;
                bool parented;
            };
            // The client's instances of that name: those its nodes stand on,
            // sought by client and name in the nodes' level names
            // (app_node_name_by_client_instance) and asked for the name in
            // their own record, and those linked below the client's agent
            // types, read from those agent types (their second id, the
            // client's: never 0) and sought below each by name
            // (entity_by_parent_name); not among every instance of the
            // client nor among every instance of that name.
            std::vector<Found> found;
            {
                Stmt st = s.prepare(
                    "SELECT DISTINCT i.id1, m.app_type, i.ekey, 0 FROM app_node_name m CROSS JOIN entity i ON "
                    "i.kind=?1 AND i.id1=m.instance AND i.id2=0 AND i.name=?4 WHERE m.client=?2 AND "
                    "m.instance_name=?4 AND (?3=0 OR m.app_type=?3) "
                    "UNION SELECT i.id1, a.id1, i.ekey, 1 FROM entity a CROSS JOIN entity i ON i.parent=a.ekey AND "
                    "i.kind=?1 AND i.name=?4 WHERE a.kind=?5 AND a.id2=?2 AND a.id2<>0 AND (?3=0 OR a.id1=?3)");
                st.bind(1, int(InstInterfaceType)).bind(2, from.id1).bind(3, appTypeId).bind(4, instanceName);
                st.bind(5, int(AppTypeInterfaceType));
                while (st.step()) found.push_back(Found{st.u64(0), st.u64(1), st.i64(2), st.i64(3) != 0});
            }
            if (found.empty())
                refuse(YK_INSTANCE_NOT_FOUND, "client \"" + fromClient + "\" has no instance \"" + instanceName + "\"");
            // The new client must not hold another instance of that name
            // under the agent type already: one name stays one instance.
            for (const Found& f : found) {
                Stmt st = s.prepare(
                    "SELECT 1 FROM app_node_name m CROSS JOIN entity i ON i.kind=?1 AND i.id1=m.instance AND "
                    "i.id2=0 AND i.name=?5 WHERE m.client=?2 AND m.instance_name=?5 AND m.app_type=?3 AND "
                    "m.instance<>?4 UNION ALL SELECT 1 FROM entity a CROSS JOIN entity i ON i.parent=a.ekey AND "
                    "i.kind=?1 AND i.name=?5 WHERE a.kind=?6 AND a.id1=?3 AND a.id2=?2 AND i.id1<>?4 LIMIT 1");
                st.bind(1, int(InstInterfaceType)).bind(2, to.id1).bind(3, f.appType).bind(4, f.instance);
                st.bind(5, instanceName).bind(6, int(AppTypeInterfaceType));
                if (st.step())
                    refuse(YK_APPMGR_GENERIC_ERROR, "client \"" + toClient + "\" has an instance \"" + instanceName +
                                                        "\" of agent type " + std::to_string(f.appType) + " already");
            }
            unsigned long moved = 0;
            for (const Found& f : found) {
                if (f.parented) {
                    std::int64_t agent = entityKey(s, AppTypeInterfaceType, f.appType, to.id1);
                    if (!agent) {
                        Entity a;
                        a.kind = AppTypeInterfaceType;
                        a.id1 = f.appType;
                        a.id2 = to.id1;
                        a.parent = to.ekey;
                        insertEntity(s, a);
                        agent = a.ekey;
                    }
                    Stmt up = s.prepare("UPDATE entity SET parent=?1 WHERE ekey=?2");
                    up.bind(1, agent).bind(2, f.ekey).run();
                    ++moved;
                    continue;
                }
                Stmt up = s.prepare("UPDATE app_node SET client=?1 WHERE client=?2 AND instance=?3 AND app_type=?4");
                up.bind(1, to.id1).bind(2, from.id1).bind(3, f.instance).bind(4, f.appType).run();
                moved += static_cast<unsigned long>(s.changes());
            }
            return moved;
        });
        appTypeId = count;
        return 0;
    });
    result = status;
    return status;
}

}  // namespace lists
}  // namespace ykbackend
