// Lists and lookups of the hierarchy that the adapters interface answers
// from the stored entities, their properties and the application nodes.
//
// Where a backup set or subclient stands (client, agent type, instance,
// backup set) is read from two places: the application nodes (app_node,
// written when an application id is created) and the parent links of the
// entity table (a subclient below its backup set, a backup set below its
// instance, an instance below its agent type (id1 the agent type, id2 the
// client)). The queries below take the union of both.
//
// Lists are in unsigned id order (IdOrder.h); an empty list answers 0. A
// lookup that finds nothing answers the not-found status of what it looks
// for, or YK_DB_NODATA when nothing matches its question.
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "AdaptersListsServed.h"
#include "ForkHandling.h"
#include "ListRows.h"

namespace ykbackend {
namespace lists {
namespace {

// Kinds bound as ?91 to ?94 in the queries over the places below (every
// such query names all four).
void bindKinds(Stmt& st)
{
    st.bind(91, int(InstInterfaceType)).bind(92, int(BSInterfaceType)).bind(93, int(SCInterfaceType));
    st.bind(94, int(AppTypeInterfaceType));
}

// bs_place: every placed backup set with its client, agent type and
// instance; sc_place: every placed subclient with its client, agent type,
// instance and backup set.
#define YK_PLACES                                                                                             \
    "WITH bs_place(backup_set, client, app_type, instance) AS ("                                              \
    "SELECT backup_set, client, app_type, instance FROM app_node_standing WHERE backup_set<>0 "                        \
    "UNION SELECT b.id1, a.id2, a.id1, i.id1 FROM entity b JOIN entity i ON b.parent=i.ekey AND i.kind=?91 "   \
    "JOIN entity a ON i.parent=a.ekey AND a.kind=?94 WHERE b.kind=?92), "                                     \
    "sc_place(subclient, client, app_type, instance, backup_set) AS ("                                        \
    "SELECT subclient, client, app_type, instance, backup_set FROM app_node_standing WHERE subclient<>0 "              \
    "UNION SELECT c.id1, p.client, p.app_type, p.instance, p.backup_set FROM entity c "                       \
    "JOIN entity b ON c.parent=b.ekey AND b.kind=?92 JOIN bs_place p ON p.backup_set=b.id1 WHERE c.kind=?93) "

// ?1 client, ?2 agent type, ?3 instance (each 0: any).
#define YK_AGENT_FILTER "(?1=0 OR p.client=?1) AND (?2=0 OR p.app_type=?2) AND (?3=0 OR p.instance=?3)"

// The places of YK_PLACES that the agent filter keeps, found from the level
// the filter names: the instance (?3), the client (?1), or both, each sought
// in app_node by its index and in the entity table by its id (the client's
// agent types by their id2, entity_by_id2: a client id is never 0, which
// "a.id2<>0" tells the planner); the other terms narrow what was found. Only
// the places of that level are built, not those of the whole store.
#define YK_NODE_PLACE(col, lead)                                                                              \
    "SELECT " col " FROM app_node_standing WHERE " lead " AND (?1=0 OR client=?1) AND (?2=0 OR app_type=?2) "   \
    "AND (?3=0 OR instance=?3) "
#define YK_PLACES_OF(nodeLead, linked)                                                                        \
    "WITH bs_place(backup_set, client, app_type, instance) AS ("                                              \
    YK_NODE_PLACE("backup_set, client, app_type, instance", nodeLead) "AND backup_set<>0 "                    \
    "UNION SELECT b.id1, a.id2, a.id1, i.id1 FROM " linked " CROSS JOIN entity b ON b.parent=i.ekey AND "     \
    "b.kind=?92 WHERE (?1=0 OR a.id2=?1) AND (?2=0 OR a.id1=?2) AND (?3=0 OR i.id1=?3)), "                    \
    "sc_place(subclient, client, app_type, instance, backup_set) AS ("                                        \
    YK_NODE_PLACE("subclient, client, app_type, instance, backup_set", nodeLead) "AND subclient<>0 "          \
    "UNION SELECT c.id1, p.client, p.app_type, p.instance, p.backup_set FROM bs_place p CROSS JOIN entity b " \
    "ON b.kind=?92 AND b.id1=p.backup_set CROSS JOIN entity c ON c.parent=b.ekey AND c.kind=?93) "
#define YK_INSTANCE_LINKED                                                                                    \
    "entity i CROSS JOIN entity a ON i.parent=a.ekey AND a.kind=?94 AND i.kind=?91 AND i.id1=?3"
#define YK_PLACES_OF_INSTANCE YK_PLACES_OF("instance=?3", YK_INSTANCE_LINKED)
#define YK_PLACES_OF_CLIENT                                                                                   \
    YK_PLACES_OF("client=?1", "entity a CROSS JOIN entity i ON i.parent=a.ekey AND i.kind=?91 AND a.kind=?94 "  \
                              "AND a.id2=?1 AND a.id2<>0")
// Of one client's nodes on an instance that many clients may share: the
// nodes are sought by both (app_node_by_client_instance), so that the
// instance's other clients are not read.
#define YK_PLACES_OF_CLIENT_INSTANCE YK_PLACES_OF("client=?1 AND instance=?3", YK_INSTANCE_LINKED)

// One statement per form of the agent filter: of a client's instance, of an
// instance, of a client, and (neither named) over every place.
struct AgentForms {
    const char* clientInstance;
    const char* instance;
    const char* client;
    const char* every;
    const char* pick(unsigned long clientId, unsigned long instanceId) const
    {
        return instanceId ? (clientId ? clientInstance : instance) : clientId ? client : every;
    }
};
#define YK_AGENT_FORMS(select)                                                                                \
    {YK_PLACES_OF_CLIENT_INSTANCE select, YK_PLACES_OF_INSTANCE select, YK_PLACES_OF_CLIENT select,         \
     YK_PLACES select}

#define YK_BACKUP_SETS_OF_AGENT                                                                               \
    "SELECT DISTINCT b.id1, b.name, b.record FROM bs_place p "                                               \
    "CROSS JOIN entity b ON b.kind=?92 AND b.id1=p.backup_set AND b.id2=0 WHERE " YK_AGENT_FILTER             \
    " ORDER BY " YK_ID_ORDER("b.id1")
const AgentForms kBackupSetsOfAgent = YK_AGENT_FORMS(YK_BACKUP_SETS_OF_AGENT);

// Subclients of the agent with their record and their backup set's.
#define YK_SUBCLIENTS_OF_AGENT                                                                                \
    "SELECT DISTINCT c.id1, c.record, COALESCE(b.record, '') FROM sc_place p "                                \
    "CROSS JOIN entity c ON c.kind=?93 AND c.id1=p.subclient AND c.id2=0 "                                    \
    "LEFT JOIN entity b ON b.kind=?92 AND b.id1=p.backup_set AND b.id2=0 WHERE " YK_AGENT_FILTER              \
    " ORDER BY " YK_ID_ORDER("c.id1")
const AgentForms kSubclientsOfAgent = YK_AGENT_FORMS(YK_SUBCLIENTS_OF_AGENT);

// Subclients of the agent whose property ?4 holds the text ?5: each
// subclient of the agent's places, its property sought by its row key and
// name (the value, "+v.value", only compared, so that no index of values
// is preferred to it).
#define YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY                                                                  \
    "SELECT DISTINCT c.id1 FROM sc_place p CROSS JOIN entity c ON c.kind=?93 AND c.id1=p.subclient AND c.id2=0 " \
    "CROSS JOIN property v ON v.ekey=c.ekey AND v.name=?4 AND +v.value=?5 WHERE " YK_AGENT_FILTER              \
    " ORDER BY " YK_ID_ORDER("c.id1")
// With neither a client nor an instance named, each subclient holding the
// value (found by it, property_by_value) is asked whether one of its places
// passes the filter, without building the places of the whole store.
#define YK_NODE_FILTER(n) "(?1=0 OR " n ".client=?1) AND (?2=0 OR " n ".app_type=?2) AND (?3=0 OR " n ".instance=?3)"
const AgentForms kSubclientsOfAgentWithProperty = {
    YK_PLACES_OF_CLIENT_INSTANCE YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY,
    YK_PLACES_OF_INSTANCE YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY,
    YK_PLACES_OF_CLIENT YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY,
    "SELECT DISTINCT c.id1 FROM property v CROSS JOIN entity c ON c.ekey=v.ekey AND c.kind=?93 AND c.id2=0 "
    "WHERE v.name=?4 AND v.value=?5 COLLATE NOCASE AND v.value=?5 AND (EXISTS (SELECT 1 FROM app_node_standing n "
    "WHERE n.subclient=c.id1 AND n.subclient<>0 AND " YK_NODE_FILTER("n") ") OR EXISTS (SELECT 1 FROM entity b "
    "WHERE b.ekey=c.parent AND b.kind=?92 AND (EXISTS (SELECT 1 FROM app_node_standing n WHERE n.backup_set=b.id1 "
    "AND n.backup_set<>0 AND " YK_NODE_FILTER("n") ") OR EXISTS (SELECT 1 FROM entity l CROSS JOIN entity i "
    "ON i.ekey=l.parent AND i.kind=?91 CROSS JOIN entity a ON a.ekey=i.parent AND a.kind=?94 WHERE l.kind=?92 AND "
    "l.id1=b.id1 AND (?1=0 OR a.id2=?1) AND (?2=0 OR a.id1=?2) AND (?3=0 OR i.id1=?3))))) "
    "ORDER BY " YK_ID_ORDER("c.id1")};
#undef YK_NODE_FILTER
// With no agent named: every subclient whose property ?2 holds ?3, found by
// the value (property_by_value finds it in any case, the exact comparison
// keeps its own).
const char* const kSubclientsWithProperty =
    "SELECT DISTINCT c.id1 FROM property v CROSS JOIN entity c ON c.ekey=v.ekey AND c.kind=?1 AND c.id2=0 "
    "WHERE v.name=?2 AND v.value=?3 COLLATE NOCASE AND v.value=?3 ORDER BY " YK_ID_ORDER("c.id1");

// The subclients that stand on backup set ?2 but ?1: those of its nodes,
// and those below it by parent link when it is placed (a node stands on it,
// or it is linked below an instance linked below an agent type), as the
// places of YK_PLACES have them; each found from the backup set alone.
const char* const kSubclientsOfBackupSet =
    "SELECT c.id1, c.name, c.record FROM entity c WHERE c.kind=?93 AND c.id2=0 AND c.id1<>?1 AND c.id1 IN ("
    "SELECT subclient FROM app_node_standing WHERE backup_set=?2 AND subclient<>0 "
    "UNION SELECT s.id1 FROM entity b CROSS JOIN entity s ON s.parent=b.ekey AND +s.kind=?93 "
    "WHERE b.kind=?92 AND b.id1=?2 AND (EXISTS (SELECT 1 FROM app_node_standing WHERE backup_set=?2) OR "
    "EXISTS (SELECT 1 FROM entity l CROSS JOIN entity i ON i.ekey=l.parent AND i.kind=?91 "
    "CROSS JOIN entity a ON a.ekey=i.parent AND a.kind=?94 WHERE l.kind=?92 AND l.id1=?2))) "
    "ORDER BY " YK_ID_ORDER("c.id1");

// Bounded by ?98 and ?99: run by eachRowInIdOrder (IdOrder.h).
const char* const kClientsOfKorvel =
    "SELECT id1, name, host FROM entity WHERE kind=?1 AND (?2=0 OR scope=?2) AND id1 BETWEEN ?98 AND ?99 ORDER BY id1";

// A client is a media agent (ZazadUvade) once its "MA status" is stored:
// found by that property (property_by_value), not among every client.
const char* const kMediaAgents =
    "SELECT c.id1, c.name FROM property v CROSS JOIN entity c ON c.ekey=v.ekey AND c.kind=?1 "
    "WHERE v.name=?3 AND (?2=0 OR c.scope=?2) ORDER BY " YK_ID_ORDER("c.id1");
const char* const kMediaAgentStatus = "MA status";

const char* const kEncryptedClients =
    "SELECT COUNT(*) FROM entity c JOIN property v ON v.ekey=c.ekey AND v.name=?2 "
    "WHERE c.kind=?1 AND v.value NOT IN ('', '0')";
const char* const kClientEncryption = "Encrypt: encryption";

const char* const kMultiStreamSubclients =
    "SELECT COUNT(*) FROM entity c JOIN property v ON v.ekey=c.ekey AND v.name=?2 "
    "WHERE c.kind=?1 AND CAST(v.value AS INTEGER) > 1";
const char* const kStreams = "sys:nStreams";

const char* const kSubclientPolicy = "Associated subclient Policy";
const char* const kIndexSubclient = "Index SubClient";
const char* const kTrue = "1";

constexpr unsigned long kDeletedSubclient = 0x4;

// Where one subclient stands; ids are 0 where its place is not stored.
struct Place {
    unsigned long korvel = 0, client = 0, appType = 0, instance = 0, backupSet = 0;
};

// The application node of the subclient, else its parent links.
Place placeOf(Session& s, unsigned long subclientId)
{
    Place p;
    {
        Stmt st = s.prepare(
            "SELECT korvel, client, app_type, instance, backup_set FROM app_node_standing WHERE subclient=?1 "
            "ORDER BY app_id LIMIT 1");
        st.bind(1, subclientId);
        if (st.step()) {
            p = Place{st.u64(0), st.u64(1), st.u64(2), st.u64(3), st.u64(4)};
            return p;
        }
    }
    Stmt st = s.prepare(
        "SELECT b.id1, i.id1, a.id1, a.id2 FROM entity c "
        "LEFT JOIN entity b ON c.parent=b.ekey AND b.kind=?2 "
        "LEFT JOIN entity i ON b.parent=i.ekey AND i.kind=?3 "
        "LEFT JOIN entity a ON i.parent=a.ekey AND a.kind=?4 "
        "WHERE c.kind=?1 AND c.id1=?5 AND c.id2=0");
    st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, int(InstInterfaceType));
    st.bind(4, int(AppTypeInterfaceType)).bind(5, subclientId);
    if (st.step()) {
        p.backupSet = st.isNull(0) ? 0 : st.u64(0);
        p.instance = st.isNull(1) ? 0 : st.u64(1);
        p.appType = st.isNull(2) ? 0 : st.u64(2);
        p.client = st.isNull(3) ? 0 : st.u64(3);
    }
    Entity client;
    if (p.client && findEntity(s, ClientInterfaceType, p.client, 0, client)) p.korvel = client.scope;
    return p;
}

// The stored entity (kind, id, 0), read in a session of its own.
bool storedEntity(int kind, unsigned long id, Entity& e)
{
    Session s;
    return s.read([&] { return findEntity(s, kind, id, 0, e); });
}

std::string subclientLabel(unsigned long id) { return "subclient " + std::to_string(id) + " not found"; }

// The first subclient id of the agent's rows that pick accepts.
template <class Pick>
int firstSubclientOfAgent(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                          unsigned long& subclientId, std::string& errText, const char* op, Pick pick)
{
    unsigned long found = 0;
    int status = eachRow(kSubclientsOfAgent.pick(clientId, instanceId), [&](Stmt& st) {
        bindKinds(st);
        st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId);
    }, errText, op, [&](Stmt& st) {
        if (!found && pick(recordFlags(st.text(1)), recordFlags(st.text(2)))) found = st.u64(0);
    });
    if (status) return status;
    if (!found) return failWith(errText, op, YK_DB_NODATA, "no such subclient is stored");
    subclientId = found;
    return 0;
}

// The subclients of the agent (every subclient when all three ids are 0)
// whose property holds the value.
int subclientsWithProperty(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                               const std::string& name, const std::string& value, Ids& ids, std::string& errText,
                               const char* op)
{
    auto take = [&](Stmt& st) { ids.push_back(st.u64(0)); };
    if (!clientId && !appTypeId && !instanceId)
        return eachRow(kSubclientsWithProperty, [&](Stmt& st) {
            st.bind(1, int(SCInterfaceType)).bind(2, name).bind(3, value);
        }, errText, op, take);
    return eachRow(kSubclientsOfAgentWithProperty.pick(clientId, instanceId), [&](Stmt& st) {
        bindKinds(st);
        st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId).bind(4, name).bind(5, value);
    }, errText, op, take);
}

int countOf(const char* sql, int kind, const char* name, unsigned long& count, std::string& errText,
            const char* op)
{
    return eachRow(sql, [&](Stmt& st) { st.bind(1, kind).bind(2, std::string(name)); }, errText, op,
                   [&](Stmt& st) { count = st.u64(0); });
}

// Snapshot-volume workflows and Oracle RAC members are records of the
// records group (AdaptersRecords.cpp; their kinds in Backend.h): a
// workflow's scope is its snapshot volume; a member's scope is its RAC
// instance, its port the member's (physical) client and its record's first
// number the member's node number.

}  // namespace

int mediaAgents(Ids& ids, Names& names, std::string& errText, unsigned long korvelId, const char* op)
{
    return listRows(kMediaAgents, [&](Stmt& st) {
        st.bind(1, int(ClientInterfaceType)).bind(2, korvelId).bind(3, std::string(kMediaAgentStatus));
    }, ids, names, errText, op);
}

// The media agents' names, each followed by a newline.
int mediaAgentText(unsigned long korvelId, std::string& list, std::string& errText)
{
    Ids ids;
    Names names;
    int status = mediaAgents(ids, names, errText, korvelId, "AdaptersInterface::getMAList");
    if (status) return status;
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    list = text;
    return 0;
}

int clientHostNames(unsigned long korvelId, Ids& ids, Names& names, std::string& errText)
{
    return eachRowInIdOrder(
        kClientsOfKorvel, [&](Stmt& st) { st.bind(1, int(ClientInterfaceType)).bind(2, korvelId); }, errText,
        "AdaptersInterface::getAllClientNetHostName", [&](Stmt& st) {
            ids.push_back(st.u64(0));
            names.push_back(st.text(2));
        });
}

// The clients with the agent type: a stored agent type record or an
// application node of it.
int clientsWithAppType(Ids& ids, Names& names, std::string& errText, unsigned long appTypeId)
{
    return listRows(
        "SELECT c.id1, c.name FROM entity c WHERE c.kind=?1 AND c.id2=0 AND c.id1 IN "
        "(SELECT id2 FROM entity WHERE kind=?2 AND id1=?3 UNION SELECT client FROM app_node_standing WHERE app_type=?3) "
        "ORDER BY " YK_ID_ORDER("c.id1"),
        [&](Stmt& st) { st.bind(1, int(ClientInterfaceType)).bind(2, int(AppTypeInterfaceType)).bind(3, appTypeId); },
        ids, names, errText, "AdaptersInterface::getClientListByAppType");
}

// The client's operating system id, name, host name, GUID and status flags.
int clientSystem(unsigned long clientId, std::string& errText, unsigned long& osId, std::string& name,
                 std::string& host, std::string& guid, int& statusFlags)
{
    static const char* const op = "AdaptersInterface::getRirOSType";
    return guarded(errText, op, [&] {
        Entity e;
        if (!storedEntity(ClientInterfaceType, clientId, e))
            return failWith(errText, op, YK_CLIENT_NOT_FOUND, "client " + std::to_string(clientId) + " not found");
        // The record's first numbers: client id, Korvel id, KRPid, KRPtime,
        // operating system id, YKD port, event manager port, skew, status flags.
        unsigned long skip = 0, os = 0, flags = 0;
        RecordReader(e.record).num(skip).num(skip).num(skip).num(skip).num(os).num(skip).num(skip).num(skip).num(flags);
        osId = os;
        name = e.name;
        host = e.host;
        guid = e.guid;
        statusFlags = static_cast<int>(flags);
        return 0;
    });
}

// The other subclients of the subclient's backup set (deleted ones only
// when asked for), and the subclient's Korvel, client, agent type, instance
// and backup set.
int siblingSubclients(unsigned long subclientId, Ids& ids, Names& names, unsigned long& korvelId,
                      unsigned long& clientId, unsigned long& appTypeId, unsigned long& instanceId,
                      unsigned long& backupSetId, std::string& errText, bool withDeleted)
{
    static const char* const op = "AdaptersInterface::getSiblingSubclientList";
    return guarded(errText, op, [&] {
        Place p;
        Ids foundIds;
        Names foundNames;
        Session s;
        bool stored = s.read([&] {
            if (!entityKey(s, SCInterfaceType, subclientId, 0)) return false;
            p = placeOf(s, subclientId);
            if (!p.backupSet) return true;
            Stmt st = s.prepare(kSubclientsOfBackupSet);
            bindKinds(st);
            st.bind(1, subclientId).bind(2, p.backupSet);
            while (st.step()) {
                if (!withDeleted && (recordFlags(st.text(2)) & kDeletedSubclient)) continue;
                foundIds.push_back(st.u64(0));
                foundNames.push_back(st.text(1));
            }
            return true;
        });
        if (!stored) return failWith(errText, op, YK_SUBCLIENT_NOT_FOUND, subclientLabel(subclientId));
        ids.splice(ids.end(), foundIds);
        names.splice(names.end(), foundNames);
        korvelId = p.korvel;
        clientId = p.client;
        appTypeId = p.appType;
        instanceId = p.instance;
        backupSetId = p.backupSet;
        return 0;
    });
}

// The subclient's client (name and id), agent type and default flag.
int subclientPlace(unsigned long subclientId, std::string& clientName, unsigned long& clientId,
                   unsigned long& appTypeId, bool& isDefault, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getSubclientClientAppTypeInfo";
    return guarded(errText, op, [&] {
        Entity sc, client;
        Place p;
        Session s;
        bool stored = s.read([&] {
            if (!findEntity(s, SCInterfaceType, subclientId, 0, sc)) return false;
            p = placeOf(s, subclientId);
            if (p.client) findEntity(s, ClientInterfaceType, p.client, 0, client);
            return true;
        });
        if (!stored) return failWith(errText, op, YK_SUBCLIENT_NOT_FOUND, subclientLabel(subclientId));
        clientName = client.name;
        clientId = p.client;
        appTypeId = p.appType;
        isDefault = (recordFlags(sc.record) & kDefaultFlag) != 0;
        return 0;
    });
}

// The time the subclient was last stored when it is marked deleted; 0 for
// a subclient that is not.
int subclientDeletedTime(unsigned long subclientId, long& deletedTime, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getSubclientDeletedTime";
    return guarded(errText, op, [&] {
        Entity e;
        if (!storedEntity(SCInterfaceType, subclientId, e))
            return failWith(errText, op, YK_SUBCLIENT_NOT_FOUND, subclientLabel(subclientId));
        deletedTime = (recordFlags(e.record) & kDeletedSubclient) ? static_cast<long>(e.modified) : 0;
        return 0;
    });
}

// For the client of that name and the agent type: the first instance (in
// id order) with a default backup set, that backup set and its default
// subclient (0 when it has none).
int defaultBackupSetOfClient(const std::string& clientName, unsigned long appTypeId, unsigned long& clientId,
                             unsigned long& instanceId, std::string& instanceName, unsigned long& backupSetId,
                             unsigned long& subclientId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getDefaultBackupsetInstanceId";
    return guarded(errText, op, [&] {
        Entity client;
        bool found = false;
        if (!clientName.empty()) {
            Session s;
            found = s.read([&] { return findEntityBy(s, ClientInterfaceType, EntityColumn::Name, clientName, client); });
        }
        if (!found) return failWith(errText, op, YK_CLIENT_NOT_FOUND, "client \"" + clientName + "\" not found");
        unsigned long instance = 0, backupSet = 0;
        std::string name;
        int status = eachRow(YK_PLACES_OF_CLIENT
                             "SELECT DISTINCT p.instance, p.backup_set, b.record, COALESCE(i.name, '') FROM bs_place p "
                             "CROSS JOIN entity b ON b.kind=?92 AND b.id1=p.backup_set AND b.id2=0 "
                             "LEFT JOIN entity i ON i.kind=?91 AND i.id1=p.instance AND i.id2=0 "
                             "WHERE p.client=?1 AND p.app_type=?2 ORDER BY " YK_ID_ORDER("p.instance") ", "
                             YK_ID_ORDER("p.backup_set"),
                             [&](Stmt& st) {
                                 bindKinds(st);
                                 st.bind(1, client.id1).bind(2, appTypeId).bind(3, 0UL);
                             },
                             errText, op, [&](Stmt& st) {
                                 if (backupSet || !(recordFlags(st.text(2)) & kDefaultFlag)) return;
                                 instance = st.u64(0);
                                 backupSet = st.u64(1);
                                 name = st.text(3);
                             });
        if (status) return status;
        if (!backupSet)
            return failWith(errText, op, YK_DB_NODATA,
                            "client \"" + clientName + "\" has no default backup set of agent type " +
                                std::to_string(appTypeId));
        unsigned long subclient = 0;
        if (defaultSubclientOfBackupSet(backupSet, subclient, errText) == YK_DB_NODATA) errText.clear();
        clientId = client.id1;
        instanceId = instance;
        instanceName = name;
        backupSetId = backupSet;
        subclientId = subclient;
        return 0;
    });
}

// The subclients associated with the subclient policy (their "Associated
// subclient Policy"), of one client when clientId is not 0.
int subclientsWithPolicy(Ids& ids, std::string& errText, unsigned long policyId, unsigned long clientId)
{
    return subclientsWithProperty(clientId, 0, 0, kSubclientPolicy, std::to_string(policyId), ids, errText,
                                      "AdaptersInterface::getAssociatedSubclient");
}

// The agent's subclient marked "Index SubClient".
int indexingSubclient(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                      unsigned long& subclientId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getIndexingSubclient";
    Ids ids;
    int status = subclientsWithProperty(clientId, appTypeId, instanceId, kIndexSubclient, kTrue, ids, errText, op);
    if (status) return status;
    if (ids.empty()) return failWith(errText, op, YK_DB_NODATA, "the agent has no indexing subclient");
    subclientId = ids.front();
    return 0;
}

// Clients whose "Encrypt: encryption" holds a value other than 0.
int countEncryptedClients(unsigned long& count, std::string& errText)
{
    return countOf(kEncryptedClients, ClientInterfaceType, kClientEncryption, count, errText,
                   "AdaptersInterface::getEncryptedClientCount");
}

// Subclients whose number of streams ("sys:nStreams") is above 1.
int countMultiStreamSubclients(unsigned long& count, std::string& errText)
{
    return countOf(kMultiStreamSubclients, SCInterfaceType, kStreams, count, errText,
                   "AdaptersInterface::getMultipleStreamSublientCount");
}

// The backup set's first default subclient, below it by parent link or
// application node.
int defaultSubclientOfBackupSet(unsigned long backupSetId, unsigned long& subclientId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getDefaultSubclient";
    unsigned long found = 0;
    int status = eachRow(
        "SELECT c.id1, c.record FROM entity c WHERE c.kind=?1 AND c.id2=0 AND c.id1 IN "
        "(SELECT s.id1 FROM entity b CROSS JOIN entity s ON s.parent=b.ekey AND +s.kind=?1 AND +s.id2=0 "
        "WHERE b.kind=?2 AND b.id1=?3 AND b.id2=0 UNION SELECT subclient FROM app_node_standing WHERE backup_set=?3) "
        "ORDER BY " YK_ID_ORDER("c.id1"),
        [&](Stmt& st) { st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, backupSetId); },
        errText, op, [&](Stmt& st) {
            if (!found && (recordFlags(st.text(1)) & kDefaultFlag)) found = st.u64(0);
        });
    if (status) return status;
    if (!found)
        return failWith(errText, op, YK_DB_NODATA, "backup set " + std::to_string(backupSetId) + " has no default subclient");
    subclientId = found;
    return 0;
}

// The default subclient of a default backup set of the agent (of the
// instance when instanceId is not 0).
int defaultSubclientOfAgent(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                            unsigned long& subclientId, std::string& errText)
{
    return firstSubclientOfAgent(clientId, appTypeId, instanceId, subclientId, errText,
                                 "AdaptersInterface::getDefaultSubclientByIds",
                                 [](unsigned long sc, unsigned long bs) {
                                     return (sc & kDefaultFlag) && (bs & kDefaultFlag);
                                 });
}

// The agent's backup sets (of one instance when instanceId is not 0) with
// their flags words.
int backupSetsWithFlags(Ids& ids, Names& names, std::list<int>& values, std::string& errText,
                        unsigned long clientId, unsigned long appTypeId, unsigned long instanceId)
{
    return eachRow(kBackupSetsOfAgent.pick(clientId, instanceId), [&](Stmt& st) {
        bindKinds(st);
        st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId);
    }, errText, "AdaptersInterface::getBackupSetListWithFlags", [&](Stmt& st) {
        ids.push_back(st.u64(0));
        names.push_back(st.text(1));
        values.push_back(static_cast<int>(recordFlags(st.text(2))));
    });
}

// One kind of local time of the zone (standard or daylight): its offset
// east of UTC in seconds and its abbreviation.
struct ZoneTime {
    bool seen = false;
    long offset = 0;
    std::string name;
};

// The time zone of the machine the back end runs on: its name (TZ, else
// the standard abbreviation), both abbreviations and the biases in minutes
// west of UTC. The standard and daylight offsets are the zone's own, as the
// tz database gives them for the year from now (a day at a time, the C
// library telling them apart by tm_isdst): a daylight shift of 30 minutes
// reads as such, and so does a zone whose daylight time is the winter one,
// behind its standard time. A zone without daylight time in that year reads
// daylight bias 0 and no daylight name.
int backEndTimeZone(TimeZoneInfo& timeZone, std::string& errText)
{
    return guarded(errText, "AdaptersInterface::getTimeZone", [&] {
        constexpr std::time_t kDay = 24 * 60 * 60;
        const std::time_t now = std::time(nullptr);
        ZoneTime standard, daylight;
        {
            TimeConversion conversion;
            for (int day = 0; day <= 366 && !(standard.seen && daylight.seen); ++day) {
                const std::time_t at = now + day * kDay;
                std::tm local{};
                if (!localtime_r(&at, &local)) continue;
                ZoneTime& kind = local.tm_isdst > 0 ? daylight : standard;
                if (kind.seen) continue;
                kind.seen = true;
                kind.offset = local.tm_gmtoff;
                kind.name = local.tm_zone ? local.tm_zone : "";
            }
        }
        // A zone that keeps daylight time all year reads it as its standard time.
        if (!standard.seen) std::swap(standard, daylight);
        const char* env = std::getenv("TZ");
        TimeZoneInfo tz;
        tz.standardName = standard.name;
        tz.daylightName = daylight.seen ? daylight.name : "";
        tz.name = env && *env ? env : tz.standardName;
        tz.bias = -standard.offset / 60;
        tz.standardBias = 0;
        tz.daylightBias = daylight.seen ? -(daylight.offset - standard.offset) / 60 : 0;
        timeZone = tz;
        return 0;
    });
}

// The workflows of the snapshot volume (their scope). For a volume other
// than 0 the statement says "scope<>0", which lets an index of the entities
// whose scope is not 0 (by kind and scope) find them; volume 0 reads the
// kind.
int snapshotWorkflows(unsigned long volumeId, Ids& ids, std::string& errText)
{
#define YK_WORKFLOWS(volume) \
    "SELECT id1 FROM entity WHERE kind=?1 AND id2=0 AND scope=?2 AND " volume " ORDER BY " YK_ID_ORDER("id1")
    const char* const sql = volumeId ? YK_WORKFLOWS("scope<>0") : YK_WORKFLOWS("?2=0");
#undef YK_WORKFLOWS
    return eachRow(sql, [&](Stmt& st) { st.bind(1, kWorkFlowKind).bind(2, volumeId); }, errText,
                   "AdaptersInterface::getSnapshotWorkflowList", [&](Stmt& st) { ids.push_back(st.u64(0)); });
}

// The client of the member with that node number (0: the first member) of
// the RAC instances of the RAC client (its instances, by application node
// or parent link). The client's agent types are found by their second id
// (entity_by_id2, which "a.id2<>0" lets the planner use; agent types
// stored without a client have none there). Members are kept under their
// RAC instance's id (the entity's scope): when none of the client's
// instances is 0, "m.scope<>0" lets the index of the entities whose scope is
// not 0 seek each instance's members; otherwise (client 0, or a node under
// instance 0) the members kept without a RAC instance are among the answer,
// and only the kind's rows hold those.
#define YK_RAC_MEMBERS(scope, agents)                                                                         \
    "SELECT m.port, m.record FROM entity m WHERE m.kind=?1 AND " scope "m.scope IN "                          \
    "(SELECT instance FROM app_node_standing WHERE client=?2 UNION SELECT i.id1 FROM entity a CROSS JOIN entity i " \
    "ON i.parent=a.ekey AND i.kind=?4 WHERE a.kind=?3 AND a.id2=?2" agents ") ORDER BY " YK_ID_ORDER("m.id1")
const char* const kRacMembersOfClient[] = {
    YK_RAC_MEMBERS("", ""),                          // client 0
    YK_RAC_MEMBERS("", " AND a.id2<>0"),             // a client with instance 0
    YK_RAC_MEMBERS("m.scope<>0 AND ", " AND a.id2<>0"),
};
// Whether instance 0 is one of the client's (client not 0).
const char* const kClientHasInstanceZero =
    "SELECT 1 FROM app_node_standing WHERE client=?2 AND instance=0 UNION ALL SELECT 1 FROM entity a "
    "CROSS JOIN entity i ON i.parent=a.ekey AND i.kind=?4 AND i.id1=0 WHERE a.kind=?3 AND a.id2=?2 AND a.id2<>0 "
    "LIMIT 1";
int racPhysicalClient(unsigned long racClientId, int nodeNumber, unsigned long& physicalClientId,
                      std::string& errText)
{
    static const char* const op = "AdaptersInterface::getPhysicalClientIdfromRACClientId";
    unsigned long found = 0;
    int status = guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            auto bind = [&](Stmt& st) {
                st.bind(1, kRacMemberKind).bind(2, racClientId).bind(3, int(AppTypeInterfaceType));
                st.bind(4, int(InstInterfaceType));
            };
            int form = 0;
            if (racClientId) {
                Stmt zero = s.prepare(kClientHasInstanceZero);
                bind(zero);
                form = zero.step() ? 1 : 2;
            }
            Stmt st = s.prepare(kRacMembersOfClient[form]);
            bind(st);
            while (st.step()) {
                unsigned long node = 0;
                RecordReader(st.text(1)).num(node);
                if (!found && (nodeNumber == 0 || node == static_cast<unsigned long>(nodeNumber))) found = st.u64(0);
            }
        });
        return 0;
    });
    if (status) return status;
    if (!found)
        return failWith(errText, op, YK_DB_NODATA,
                        "RAC client " + std::to_string(racClientId) + " has no member node " + std::to_string(nodeNumber));
    physicalClientId = found;
    return 0;
}
#undef YK_RAC_MEMBERS

}  // namespace lists
}  // namespace ykbackend
