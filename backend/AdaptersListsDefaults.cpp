// The default levels the adapters interface looks up: the default subclient
// of a backup set, of a client's agent and of an instance, and a client's
// default backup set, each the first default one in id order among the
// places that hold it (AdaptersLists.cpp: parent links and application
// nodes, taken together).
//
// Each is sought where only default levels are kept (schema version 18):
// the entities flagged default by their parent (entity_by_parent_default),
// and the nodes that stand on a default backup set or subclient
// (app_node_default). A level's flag is its own record's (second id 0),
// here as in every other read: a linked row with a second id is sought
// among those rows (entity_by_parent_second_id, schema version 19; rarely
// any) and its level's record read. The levels that are not default, such as thousands of
// other clients' subclients below a backup set they share, are not read, so
// a search costs what its answer and the default levels before it cost.
// Ids are compared unsigned (IdOrder.h).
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

// Of a standing node's row in app_node_default (d): the node is not pending.
#define YK_STANDING_ROW "EXISTS (SELECT 1 FROM app_node_standing n WHERE n.ekey=d.ekey)"

// The default subclients of backup set ?3 (kind ?2), of kind ?1: those
// linked below it and those of the standing nodes on it, bounded by ?98 and
// ?99 (stepInIdOrder). Each part gives its ids in id order from its index
// (entity_by_parent_default, app_node_default_subclient_by_backup_set) and
// the union merges them without a sort: its first row answers.
const char* const kDefaultSubclientsOfBackupSet =
    "SELECT s.id1 FROM entity b CROSS JOIN entity s ON s.parent=b.ekey AND s.kind=?1 AND +s.id2=0 AND "
    YK_DEFAULT_FLAGGED("s.record") " WHERE b.kind=?2 AND b.id1=?3 AND b.id2=0 AND s.id1 BETWEEN ?98 AND ?99 "
    "UNION SELECT d.subclient FROM app_node_default d WHERE d.backup_set=?3 AND d.subclient_default=1 AND "
    "d.subclient BETWEEN ?98 AND ?99 AND " YK_STANDING_ROW " ORDER BY 1";

// Of the entity b linked below its parent: the level b.id1 (of b's kind) is
// default by its own record (second id 0). A row of the level itself is
// sought by the flagged rows' index (entity_by_parent_default, [0]); a row
// with a second id by the index of those rows (entity_by_parent_second_id,
// [1]), its level's record read beside it.
#define YK_LINKED_FLAGGED(b) YK_DEFAULT_FLAGGED(b ".record") " AND +" b ".id2=0"
#define YK_LINKED_SECOND_ID(b)                                                                                \
    b ".id2<>0 AND EXISTS (SELECT 1 FROM entity o WHERE o.kind=" b ".kind AND o.id1=" b ".id1 AND o.id2=0 AND " \
    YK_DEFAULT_FLAGGED("o.record") ")"

// The first default subclient (id not 0) linked below the row ?1, of kind
// ?2, bounded by ?98 and ?99 (stepInIdOrder): the first of the two walks
// in id order, merged without a sort.
#define YK_FIRST_LINKED_DEFAULT(which)                                                                        \
    "SELECT s.id1 FROM entity s WHERE s.parent=?1 AND s.kind=?2 AND " which " AND s.id1<>0 AND "                \
    "s.id1 BETWEEN ?98 AND ?99"
const char* const kFirstLinkedDefault = YK_FIRST_LINKED_DEFAULT(YK_LINKED_FLAGGED("s")) " UNION "
    YK_FIRST_LINKED_DEFAULT(YK_LINKED_SECOND_ID("s")) " ORDER BY 1 LIMIT 1";
#undef YK_FIRST_LINKED_DEFAULT

// The default subclients (not 0) of a client's standing nodes (?1, of the
// agent type ?2 when it is not 0), each with whether the node's backup set
// is default: of instance ?3 ([0]), of any instance ([1]). (The backup
// set's flag is read, not sought: app_node_default_subclient_by_client
// holds the default subclients alone.)
#define YK_CLIENT_DEFAULT_SUBCLIENTS(lead)                                                                    \
    "SELECT d.subclient, d.backup_set_default FROM app_node_default d WHERE " lead " AND "                   \
    "d.subclient_default=1 AND (?2=0 OR d.app_type=?2) AND (?3=0 OR d.instance=?3) AND d.subclient<>0 AND "   \
    YK_STANDING_ROW
const char* const kClientDefaultSubclients[2] = {YK_CLIENT_DEFAULT_SUBCLIENTS("d.client=?1 AND d.instance=?3"),
                                                 YK_CLIENT_DEFAULT_SUBCLIENTS("d.client=?1")};
#undef YK_CLIENT_DEFAULT_SUBCLIENTS

// The first (instance, backup set) pair, in signed order from (?4, ?5) on,
// of the standing nodes on a default backup set (not 0) of the agent type
// ?2 (any when 0): of client ?1 and instance ?3, of client ?1, of instance
// ?3; and of client ?1 and agent type ?2 (0 too: none other) [3]
// (pairsFrom walks them). With the instance named, the pairs from (?4, ?5)
// on are those of a backup set from ?5 on, or none once ?4 is past it.
#define YK_DEFAULT_BACKUP_SET_NODES(lead, from)                                                               \
    "SELECT d.instance, d.backup_set FROM app_node_default d WHERE " lead " AND d.backup_set_default=1 AND "  \
    from " AND d.backup_set<>0 AND (?2=0 OR d.app_type=?2) AND " YK_STANDING_ROW                              \
    " ORDER BY d.instance, d.backup_set LIMIT 1"
#define YK_PAIRS_FROM "(d.instance, d.backup_set)>=(?4, ?5)"
#define YK_SETS_FROM "d.instance>=?4 AND d.backup_set>=?5"
const char* const kDefaultBackupSetNodes[4] = {
    YK_DEFAULT_BACKUP_SET_NODES("d.client=?1 AND d.instance=?3", YK_SETS_FROM),
    YK_DEFAULT_BACKUP_SET_NODES("d.client=?1", YK_PAIRS_FROM),
    YK_DEFAULT_BACKUP_SET_NODES("d.instance=?3", YK_SETS_FROM),
    YK_DEFAULT_BACKUP_SET_NODES("d.client=?1 AND d.app_type=?2", YK_PAIRS_FROM)};
#undef YK_SETS_FROM
#undef YK_PAIRS_FROM
#undef YK_DEFAULT_BACKUP_SET_NODES

// The (instance, backup set) pairs of the default backup sets linked below
// an instance linked below an agent type (?2 when it is not 0; [1]: ?2,
// even 0): the client's (?1, never 0: entity_by_id2) instances (?3 when it
// is not 0), or instance ?3's. The backup sets' rows of the level itself
// and those with a second id are read by the two parts.
#define YK_LINKED_DEFAULT_BACKUP_SETS(appType, which)                                                         \
    "SELECT i.id1, b.id1 FROM entity a CROSS JOIN entity i ON i.parent=a.ekey AND i.kind=?91 "                \
    "CROSS JOIN entity b ON b.parent=i.ekey AND b.kind=?92 AND " which " WHERE a.kind=?94 AND a.id2=?1 AND "  \
    "a.id2<>0 AND " appType " AND (?3=0 OR i.id1=?3)"
#define YK_BOTH(appType)                                                                                      \
    YK_LINKED_DEFAULT_BACKUP_SETS(appType, YK_LINKED_FLAGGED("b")) " UNION ALL "                              \
    YK_LINKED_DEFAULT_BACKUP_SETS(appType, YK_LINKED_SECOND_ID("b"))
const char* const kLinkedDefaultBackupSetsOfClient[2] = {YK_BOTH("(?2=0 OR a.id1=?2)"), YK_BOTH("a.id1=?2")};
#undef YK_BOTH
#undef YK_LINKED_DEFAULT_BACKUP_SETS
#define YK_LINKED_DEFAULT_BACKUP_SETS(which)                                                                  \
    "SELECT i.id1, b.id1 FROM entity i CROSS JOIN entity b ON b.parent=i.ekey AND b.kind=?92 AND " which       \
    " CROSS JOIN entity a ON i.parent=a.ekey AND a.kind=?94 WHERE i.kind=?91 AND i.id1=?3 AND (?2=0 OR a.id1=?2)"
const char* const kLinkedDefaultBackupSetsOfInstance = YK_LINKED_DEFAULT_BACKUP_SETS(YK_LINKED_FLAGGED("b"))
    " UNION ALL " YK_LINKED_DEFAULT_BACKUP_SETS(YK_LINKED_SECOND_ID("b"));
#undef YK_LINKED_DEFAULT_BACKUP_SETS
#undef YK_LINKED_SECOND_ID
#undef YK_LINKED_FLAGGED

// The first default subclient (not 0) on a default backup set of an
// instance's standing nodes (?3; of the agent type ?2 when it is not 0),
// bounded by ?98 and ?99 (stepInIdOrder).
const char* const kInstanceDefaultSubclient =
    "SELECT d.subclient FROM app_node_default d WHERE d.instance=?3 AND d.subclient_default=1 AND "
    "d.backup_set_default=1 AND (?2=0 OR d.app_type=?2) AND d.subclient<>0 AND d.subclient BETWEEN ?98 AND ?99 AND "
    YK_STANDING_ROW " ORDER BY d.subclient LIMIT 1";

#undef YK_STANDING_ROW

using Pair = std::pair<unsigned long, unsigned long>;  // (instance, backup set)

// Binds the ids of a search over places: ?1 client, ?2 agent type, ?3
// instance.
void bindPlace(Stmt& st, unsigned long clientId, unsigned long appTypeId, unsigned long instanceId)
{
    st.bind(1, clientId).bind(2, appTypeId).bind(3, instanceId);
}

// Each distinct pair a statement of kDefaultBackupSetNodes answers, one
// seek each: the next is sought from just past the last.
std::vector<Pair> pairsFrom(Session& s, const char* sql, unsigned long clientId, unsigned long appTypeId,
                            unsigned long instanceId)
{
    std::vector<Pair> pairs;
    std::int64_t first = INT64_MIN, second = INT64_MIN;
    for (;;) {
        Stmt st = s.prepare(sql);
        bindPlace(st, clientId, appTypeId, instanceId);
        st.bind(4, first).bind(5, second);
        if (!st.step()) return pairs;
        first = st.i64(0);
        second = st.i64(1);
        pairs.emplace_back(st.u64(0), st.u64(1));
        if (second < INT64_MAX) {
            ++second;
        } else if (first < INT64_MAX) {
            ++first;
            second = INT64_MIN;
        } else {
            return pairs;
        }
    }
}

// Appends the pairs a statement of linked default backup sets answers.
void linkedPairs(Session& s, const char* sql, unsigned long clientId, unsigned long appTypeId,
                 unsigned long instanceId, std::vector<Pair>& pairs)
{
    Stmt st = s.prepare(sql);
    bindPlace(st, clientId, appTypeId, instanceId);
    st.bind(91, int(InstInterfaceType)).bind(92, int(BSInterfaceType)).bind(94, int(AppTypeInterfaceType));
    while (st.step()) pairs.emplace_back(st.u64(0), st.u64(1));
}

// Lowers found (0: none yet) to id when id is not 0 and lower.
void lower(unsigned long& found, unsigned long id)
{
    if (id != 0 && (found == 0 || id < found)) found = id;
}

// Lowers found to the first default subclient linked below each default
// backup set of the pairs (below each of its rows), each walk ending at the
// first default one or at found.
void lowerByLinked(Session& s, const std::vector<Pair>& pairs, unsigned long& found)
{
    std::set<unsigned long> seen;
    for (const Pair& pair : pairs) {
        const unsigned long backupSet = pair.second;
        if (!seen.insert(backupSet).second) continue;
        std::vector<std::int64_t> keys;
        {
            Stmt st = s.prepare(kLevelKeys);
            st.bind(1, int(BSInterfaceType)).bind(2, backupSet);
            while (st.step()) keys.push_back(st.i64(0));
        }
        for (std::int64_t key : keys)
            stepInIdOrder(s, kFirstLinkedDefault, [&](Stmt& st) { st.bind(1, key).bind(2, int(SCInterfaceType)); },
                          [&](Stmt& st) {
                              const unsigned long id = st.u64(0);
                              if (found && id >= found) return false;
                              lower(found, id);
                              return false;
                          });
    }
}

}  // namespace

unsigned long defaultSubclientOfClient(Session& s, unsigned long clientId, unsigned long appTypeId,
                                       unsigned long instanceId)
{
    unsigned long found = 0;
    {
        Stmt st = s.prepare(kClientDefaultSubclients[instanceId ? 0 : 1]);
        bindPlace(st, clientId, appTypeId, instanceId);
        while (st.step())
            if (st.i64(1)) lower(found, st.u64(0));
    }
    std::vector<Pair> pairs = pairsFrom(s, kDefaultBackupSetNodes[instanceId ? 0 : 1], clientId, appTypeId, instanceId);
    linkedPairs(s, kLinkedDefaultBackupSetsOfClient[0], clientId, appTypeId, instanceId, pairs);
    lowerByLinked(s, pairs, found);
    return found;
}

unsigned long defaultSubclientOfInstance(Session& s, unsigned long appTypeId, unsigned long instanceId)
{
    unsigned long found = 0;
    stepInIdOrder(s, kInstanceDefaultSubclient, [&](Stmt& st) { bindPlace(st, 0, appTypeId, instanceId); },
                  [&](Stmt& st) {
                      lower(found, st.u64(0));
                      return false;
                  });
    std::vector<Pair> pairs = pairsFrom(s, kDefaultBackupSetNodes[2], 0, appTypeId, instanceId);
    linkedPairs(s, kLinkedDefaultBackupSetsOfInstance, 0, appTypeId, instanceId, pairs);
    lowerByLinked(s, pairs, found);
    return found;
}

// The backup set's first default subclient (in id order), below it by
// parent link or application node.
int defaultSubclientOfBackupSet(unsigned long backupSetId, unsigned long& subclientId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getDefaultSubclient";
    unsigned long found = 0;
    int status = searchInIdOrder(
        kDefaultSubclientsOfBackupSet,
        [&](Stmt& st) { st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, backupSetId); },
        errText, op, [&](Session&, Stmt& st) {
            found = st.u64(0);
            return true;
        });
    if (status) return status;
    // (A default subclient of id 0 answers as none.)
    if (!found)
        return failWith(errText, op, YK_DB_NODATA,
                        "backup set " + std::to_string(backupSetId) + " has no default subclient");
    subclientId = found;
    return 0;
}

// For the client of that name and the agent type: the first instance (in
// id order) with a default backup set, that backup set (the first of the
// instance) and its default subclient (0 when it has none).
int defaultBackupSetOfClient(const std::string& clientName, unsigned long appTypeId, unsigned long& clientId,
                             unsigned long& instanceId, std::string& instanceName, unsigned long& backupSetId,
                             unsigned long& subclientId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getDefaultBackupsetInstanceId";
    return guarded(errText, op, [&] {
        Entity client, instance;
        bool found = false, named = false;
        Pair first;
        {
            Session s;
            s.read([&] {
                if (clientName.empty() || !findEntityBy(s, ClientInterfaceType, EntityColumn::Name, clientName, client))
                    return;
                named = true;
                std::vector<Pair> pairs = pairsFrom(s, kDefaultBackupSetNodes[3], client.id1, appTypeId, 0);
                linkedPairs(s, kLinkedDefaultBackupSetsOfClient[1], client.id1, appTypeId, 0, pairs);
                for (const Pair& pair : pairs) {
                    if (pair.second == 0) continue;  // backup set 0 is none
                    if (!found || pair < first) first = pair;
                    found = true;
                }
                if (found) findEntity(s, InstInterfaceType, first.first, 0, instance);
            });
        }
        if (!named) return failWith(errText, op, YK_CLIENT_NOT_FOUND, "client \"" + clientName + "\" not found");
        if (!found)
            return failWith(errText, op, YK_DB_NODATA,
                            "client \"" + clientName + "\" has no default backup set of agent type " +
                                std::to_string(appTypeId));
        unsigned long subclient = 0;
        if (defaultSubclientOfBackupSet(first.second, subclient, errText) == YK_DB_NODATA) errText.clear();
        clientId = client.id1;
        instanceId = first.first;
        instanceName = instance.name;
        backupSetId = first.second;
        subclientId = subclient;
        return 0;
    });
}

}  // namespace lists
}  // namespace ykbackend
