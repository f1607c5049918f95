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
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AdaptersListsDefaults.h"
#include "AdaptersListsServed.h"
#include "ListRows.h"
#include "StoreSchema.h"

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

// Subclients of the agent over every client with their record and their
// backup set's.
const char* const kSubclientsOfEveryAgent =
    YK_PLACES "SELECT DISTINCT c.id1, c.record, COALESCE(b.record, '') FROM sc_place p "
    "CROSS JOIN entity c ON c.kind=?93 AND c.id1=p.subclient AND c.id2=0 "
    "LEFT JOIN entity b ON b.kind=?92 AND b.id1=p.backup_set AND b.id2=0 WHERE " YK_AGENT_FILTER
    " ORDER BY " YK_ID_ORDER("c.id1");

// The places of YK_PLACES_OF_CLIENT_INSTANCE ([0]) and YK_PLACES_OF_CLIENT
// ([1]) taken apart, for a search that need not build them whole. The
// client's nodes, each with its backup set (placed when not 0), its
// subclient and whether that subclient's property ?4 holds the text ?5
// (sought as YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY seeks it); and the backup
// sets linked below the instances linked below the client's agent types (a
// subclient linked below a backup set placed either way is placed with it).
#define YK_HOLDS(id)                                                                                          \
    "EXISTS (SELECT 1 FROM entity c CROSS JOIN property v ON v.ekey=c.ekey AND v.name=?4 AND +v.value=?5 "    \
    "WHERE c.kind=?93 AND c.id1=" id " AND c.id2=0)"
#define YK_CLIENT_NODES_HOLDING(lead)                                                                         \
    "SELECT DISTINCT n.backup_set, n.subclient, n.subclient<>0 AND " YK_HOLDS("n.subclient")                   \
    " FROM app_node_standing n WHERE " lead " AND (?2=0 OR n.app_type=?2) AND (?3=0 OR n.instance=?3)"
const char* const kClientNodesHolding[2] = {YK_CLIENT_NODES_HOLDING("n.client=?1 AND n.instance=?3"),
                                            YK_CLIENT_NODES_HOLDING("n.client=?1")};
#undef YK_CLIENT_NODES_HOLDING
#define YK_LINKED_BACKUP_SETS(linked)                                                                         \
    "SELECT DISTINCT b.id1 FROM " linked " CROSS JOIN entity b ON b.parent=i.ekey AND b.kind=?92 "            \
    "WHERE (?1=0 OR a.id2=?1) AND (?2=0 OR a.id1=?2) AND (?3=0 OR i.id1=?3)"
const char* const kLinkedBackupSetsOfClient[2] = {
    YK_LINKED_BACKUP_SETS(YK_INSTANCE_LINKED),
    YK_LINKED_BACKUP_SETS("entity a CROSS JOIN entity i ON i.parent=a.ekey AND i.kind=?91 AND a.kind=?94 "
                          "AND a.id2=?1 AND a.id2<>0")};
#undef YK_LINKED_BACKUP_SETS
// Whether subclient ?1's property ?4 holds ?5.
const char* const kSubclientHolds = "SELECT " YK_HOLDS("?1");
#undef YK_HOLDS
// The subclients (kind ?93) linked below the row ?1.
const char* const kLinkedSubclients = "SELECT id1 FROM entity WHERE parent=?1 AND kind=?93";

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
// passes the filter, without building the places of the whole store. With a
// client named, the same question seeks the nodes by the client too
// (YK_CLIENT_NODE_FILTER: app_node_by_backup_set_client), for when the
// subclients holding the value are fewer than the subclients linked below
// the backup sets placed for it (placedWithProperty).
#define YK_NODE_FILTER(n) "(?1=0 OR " n ".client=?1) AND (?2=0 OR " n ".app_type=?2) AND (?3=0 OR " n ".instance=?3)"
#define YK_CLIENT_NODE_FILTER(n) n ".client=?1 AND (?2=0 OR " n ".app_type=?2) AND (?3=0 OR " n ".instance=?3)"
#define YK_HOLDERS_PLACED(filter)                                                                             \
    "SELECT DISTINCT c.id1 FROM property v CROSS JOIN entity c ON c.ekey=v.ekey AND c.kind=?93 AND c.id2=0 "  \
    "WHERE v.name=?4 AND v.value=?5 COLLATE NOCASE AND v.value=?5 AND (EXISTS (SELECT 1 FROM app_node_standing n " \
    "WHERE n.subclient=c.id1 AND n.subclient<>0 AND " filter("n") ") OR EXISTS (SELECT 1 FROM entity b "       \
    "WHERE b.ekey=c.parent AND b.kind=?92 AND (EXISTS (SELECT 1 FROM app_node_standing n WHERE n.backup_set=b.id1 " \
    "AND n.backup_set<>0 AND " filter("n") ") OR EXISTS (SELECT 1 FROM entity l CROSS JOIN entity i "            \
    "ON i.ekey=l.parent AND i.kind=?91 CROSS JOIN entity a ON a.ekey=i.parent AND a.kind=?94 WHERE l.kind=?92 AND " \
    "l.id1=b.id1 AND (?1=0 OR a.id2=?1) AND (?2=0 OR a.id1=?2) AND (?3=0 OR i.id1=?3))))) "                   \
    "ORDER BY " YK_ID_ORDER("c.id1")
// Of an instance (no client named), of an agent type alone (no client or
// instance named), of a client.
const char* const kSubclientsOfInstanceWithProperty = YK_PLACES_OF_INSTANCE YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY;
const char* const kHoldersPlaced = YK_HOLDERS_PLACED(YK_NODE_FILTER);
const char* const kHoldersPlacedForClient = YK_HOLDERS_PLACED(YK_CLIENT_NODE_FILTER);
#undef YK_SUBCLIENTS_OF_AGENT_WITH_PROPERTY
#undef YK_HOLDERS_PLACED
#undef YK_CLIENT_NODE_FILTER
#undef YK_NODE_FILTER
// How many subclients hold the value (?1 the name, ?2 the value, without
// regard to case), counted up to ?3.
const char* const kHoldersUpTo =
    "SELECT count(*) FROM (SELECT 1 FROM property WHERE name=?1 AND value=?2 COLLATE NOCASE LIMIT ?3)";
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

// Read from the index of the numbers above 1 alone (YK_SEVERAL_STREAMS),
// not from the number every subclient holds.
const char* const kMultiStreamSubclients =
    "SELECT COUNT(*) FROM property v INDEXED BY property_several_streams CROSS JOIN entity c ON c.ekey=v.ekey "
    "AND c.kind=?1 WHERE " YK_SEVERAL_STREAMS("v.");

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

// A backup set placed for a client and the row keys of it (one per second
// id).
struct PlacedBackupSet {
    unsigned long id;
    std::vector<std::int64_t> keys;
};

// The places of a client (of the agent type when appTypeId is not 0, of one
// instance when instanceId is not 0), read once: the subclients of its
// nodes with whether each holds the value, and the backup sets placed.
struct ClientPlaces {
    std::map<unsigned long, bool> nodes;
    std::vector<PlacedBackupSet> placed;
    std::int64_t keys = 0;  // the row keys of the placed backup sets
};
ClientPlaces placesOfClient(Session& s, unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                            const std::string& name, const std::string& value)
{
    ClientPlaces places;
    std::set<unsigned long> placed;
    {
        Stmt st = s.prepare(kClientNodesHolding[instanceId ? 0 : 1]);
        st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId).bind(4, name).bind(5, value);
        st.bind(93, int(SCInterfaceType));
        while (st.step()) {
            if (st.u64(0)) placed.insert(st.u64(0));
            if (st.u64(1)) places.nodes[st.u64(1)] = st.i64(2) != 0;
        }
    }
    {
        Stmt st = s.prepare(kLinkedBackupSetsOfClient[instanceId ? 0 : 1]);
        st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId);
        st.bind(91, int(InstInterfaceType)).bind(92, int(BSInterfaceType)).bind(94, int(AppTypeInterfaceType));
        while (st.step()) placed.insert(st.u64(0));
    }
    for (unsigned long id : placed) {
        PlacedBackupSet backupSet{id, {}};
        Stmt st = s.prepare(kLevelKeys);
        st.bind(1, int(BSInterfaceType)).bind(2, id);
        while (st.step()) backupSet.keys.push_back(st.i64(0));
        places.keys += static_cast<std::int64_t>(backupSet.keys.size());
        places.placed.push_back(std::move(backupSet));
    }
    return places;
}

// The work, in VM steps about, of asking a subclient holding a value
// whether it is placed for a client (searches of its nodes, its backup
// set's nodes and links), of seeking the subclients linked below one row key
// of a placed backup set, of reading one of them, and of asking it for the
// value.
constexpr std::int64_t kHolderWork = 80, kKeyWork = 15, kRowWork = 3, kAskWork = 20;

// The subclients linked below the backup sets placed for a client, walked
// in rounds (walkUpTo) and kept when their property holds the value; a
// subclient of the client's own nodes was asked already (nodes: whether it
// holds it).
class LinkedWalk {
public:
    LinkedWalk(Session& s, const std::vector<PlacedBackupSet>& placed, const std::map<unsigned long, bool>& nodes,
               const std::string& name, const std::string& value)
        : s_(s), placed_(placed), nodes_(nodes), name_(name), value_(value)
    {
    }
    // Walks on until about `upTo` VM steps are done in all; true once every
    // one is walked.
    bool walkUpTo(std::int64_t upTo)
    {
        for (; set_ < placed_.size(); ++set_, key_ = 0) {
            for (; key_ < placed_[set_].keys.size(); ++key_, st_.reset()) {
                if (!st_) {
                    st_.emplace(s_.prepare(kLinkedSubclients));
                    st_->bind(1, placed_[set_].keys[key_]).bind(93, int(SCInterfaceType));
                    spent_ += kKeyWork;
                }
                while (spent_ < upTo && st_->step()) {
                    spent_ += kRowWork;
                    const unsigned long id = st_->u64(0);
                    if (nodes_.count(id) || !asked_.insert(id).second) continue;
                    spent_ += kAskWork;
                    Stmt holds = s_.prepare(kSubclientHolds);
                    holds.bind(1, id).bind(4, name_).bind(5, value_).bind(93, int(SCInterfaceType));
                    if (holds.step() && holds.i64(0)) held.insert(id);
                }
                if (spent_ >= upTo) return false;
            }
        }
        return true;
    }
    std::set<unsigned long> held;

private:
    Session& s_;
    const std::vector<PlacedBackupSet>& placed_;
    const std::map<unsigned long, bool>& nodes_;
    const std::string& name_;
    const std::string& value_;
    std::set<unsigned long> asked_;
    std::int64_t spent_ = 0;
    size_t set_ = 0, key_ = 0;
    std::optional<Stmt> st_;
};

// The subclients of the client's places whose property holds the value.
// The subclients of the client's own nodes are each asked for it, as
// reading its places already reads those nodes. Those linked below the
// backup sets placed for it may be many more (every subclient below a
// backup set thousands of clients share), so they are walked, or the
// subclients holding the value are (asked whether they are placed for the
// client), whichever reads less (kHolderWork and the others tell how much
// each reads). Holders too few to outweigh the seeks of the row keys are
// walked at once; else the holders are counted up to a bound that grows
// eightfold while the linked walk goes on up to the work of that many
// holders, and once they are counted, up to the work of all of them: the
// walk that ends within it answers. The work is the shorter walk's, within
// a few times.
std::set<unsigned long> placedWithProperty(Session& s, const std::function<void(Stmt&)>& bind, unsigned long clientId,
                                           unsigned long appTypeId, unsigned long instanceId, const std::string& name,
                                           const std::string& value)
{
    const ClientPlaces places = placesOfClient(s, clientId, appTypeId, instanceId, name, value);
    LinkedWalk linked(s, places.placed, places.nodes, name, value);
    const std::int64_t first = places.keys * kKeyWork / kHolderWork + 1;
    bool byHolders = false;
    for (std::int64_t bound = first;; bound *= 8) {
        Stmt holders = s.prepare(kHoldersUpTo);
        holders.bind(1, name).bind(2, value).bind(3, bound);
        const std::int64_t held = holders.step() ? holders.i64(0) : 0;
        if (held < bound) {  // every holder counted
            byHolders = bound == first || !linked.walkUpTo(held * kHolderWork);
            break;
        }
        if (linked.walkUpTo(bound * kHolderWork)) break;
    }
    if (byHolders) {
        linked.held.clear();
        Stmt st = s.prepare(kHoldersPlacedForClient);
        bind(st);
        while (st.step()) linked.held.insert(st.u64(0));
    }
    for (const auto& node : places.nodes)
        if (node.second) linked.held.insert(node.first);
    return std::move(linked.held);
}

// The subclients of the agent (every subclient when all three ids are 0)
// whose property holds the value. With a client named, from the client's
// places and from the subclients holding the value (placedWithProperty).
int subclientsWithProperty(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                               const std::string& name, const std::string& value, Ids& ids, std::string& errText,
                               const char* op)
{
    auto take = [&](Stmt& st) { ids.push_back(st.u64(0)); };
    auto bind = [&](Stmt& st) {
        bindKinds(st);
        st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId).bind(4, name).bind(5, value);
    };
    if (!clientId && !appTypeId && !instanceId)
        return eachRow(kSubclientsWithProperty, [&](Stmt& st) {
            st.bind(1, int(SCInterfaceType)).bind(2, name).bind(3, value);
        }, errText, op, take);
    if (!clientId)
        return eachRow(instanceId ? kSubclientsOfInstanceWithProperty : kHoldersPlaced, bind, errText, op, take);
    return guarded(errText, op, [&] {
        Session s;
        const std::set<unsigned long> held =
            s.read([&] { return placedWithProperty(s, bind, clientId, appTypeId, instanceId, name, value); });
        ids.insert(ids.end(), held.begin(), held.end());
        return 0;
    });
}

// The count of sql for the kind (?1) and, when not null, the property name
// (?2).
int countOf(const char* sql, int kind, const char* name, unsigned long& count, std::string& errText,
            const char* op)
{
    return eachRow(
        sql,
        [&](Stmt& st) {
            st.bind(1, kind);
            if (name) st.bind(2, std::string(name));
        },
        errText, op, [&](Stmt& st) { count = st.u64(0); });
}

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
    return countOf(kMultiStreamSubclients, SCInterfaceType, nullptr, count, errText,
                   "AdaptersInterface::getMultipleStreamSublientCount");
}

// The default subclient of a default backup set of the agent (of the
// instance when instanceId is not 0): the first in id order. With a client
// or an instance named, it is sought among the default levels of their
// places (AdaptersListsDefaults.cpp); else every subclient of the agent's
// places over every client is read with its flags.
int defaultSubclientOfAgent(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                            unsigned long& subclientId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getDefaultSubclientByIds";
    unsigned long found = 0;
    int status = 0;
    if (clientId || instanceId) {
        status = guarded(errText, op, [&] {
            Session s;
            found = s.read([&] {
                return clientId ? defaultSubclientOfClient(s, clientId, appTypeId, instanceId)
                                : defaultSubclientOfInstance(s, appTypeId, instanceId);
            });
            return 0;
        });
    } else {
        status = eachRow(kSubclientsOfEveryAgent, [&](Stmt& st) {
            bindKinds(st);
            st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId);
        }, errText, op, [&](Stmt& st) {
            if (!found && (recordFlags(st.text(1)) & kDefaultFlag) && (recordFlags(st.text(2)) & kDefaultFlag))
                found = st.u64(0);
        });
    }
    if (status) return status;
    if (!found) return failWith(errText, op, YK_DB_NODATA, "no such subclient is stored");
    subclientId = found;
    return 0;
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

}  // namespace lists
}  // namespace ykbackend
