// Application nodes of the reference back end. A node is one row of the
// app_node table: its Korvel id and application id, its place in the
// hierarchy (client, agent type, instance, backup set, subclient) and its
// two archive groups. The node's application row (an entity of the
// application-identity kind: id1 the application id, id2 the Korvel id)
// owns it. The instance, backup set and subclient of a node are the
// entities the rest of the back end serves (kinds 6, 7 and 8, found by id);
// their names are the names a node is resolved by. The backup set is owned
// by its instance, the subclient by its backup set and the application row
// by its subclient, each where the owner is stored, so that removing a
// level removes what lies under it.
//
// A creation commits its node and then runs the caller's post-create step
// outside the store; a step that fails (by its status or by an exception)
// takes the creation back. Until the step has answered, the node is
// pending: it carries a mark (table app_node_pending, with what the
// creation made; app_node_creator, who its creator is) and its creator
// holds a lock on the node (NodeCreation.h). Another caller that meets a
// pending node, to create it or to resolve it, waits for the answer and
// then finds the node as it stands, or no node (a creator then creates it
// afresh): no one is handed a node that a failed step may still take back.
// Every listing of nodes reads the view app_node_standing, which leaves a
// pending node out for every reader but its creator's own step (the thread
// whose creation it is, in the process that began it), which reads its node
// as it will stand. The level entities the creation made are stored from
// the start: other callers find them by id and in the lists that follow
// parent links (the backup sets of an instance, the subclients of a backup
// set or of an instance, the default subclient of a backup set, and a
// client's backup sets and subclients under an instance linked below the
// client's agent type), and a subclient's place then reads from those links
// alone, without client or agent type. A creator that ends before its step answers leaves the mark
// without the lock; the next creation of any node takes that creation back.
// A creator whose mark was taken back meanwhile answers a failure, never 0.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "AppMgr/appMgrInterfaces.h"
#include "Backend.h"
#include "ComponentBackend.h"
#include "NodeCreation.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {

namespace {

constexpr int kApp = AppIdInterfaceType;
constexpr int kInstance = InstInterfaceType;
constexpr int kBackupSet = BSInterfaceType;
constexpr int kSubclient = SCInterfaceType;
// The instance id that nodes of agent types without instances carry.
constexpr unsigned long kDefaultInstance = 1;

// A node with its level names, and its row key when it is pending (else
// 0); ?1 to ?3 are the three level kinds.
#define YK_NODE_SELECT                                                                                         \
    "SELECT n.app_id, n.korvel, n.client, n.app_type, n.instance, n.backup_set, n.subclient, n.data_group, "   \
    "n.index_group, COALESCE(i.name, ''), COALESCE(b.name, ''), COALESCE(s.name, ''), COALESCE(p.ekey, 0) "    \
    "FROM app_node n "                                                                                         \
    "LEFT JOIN entity i ON i.kind=?1 AND i.id1=n.instance AND i.id2=0 "                                        \
    "LEFT JOIN entity b ON b.kind=?2 AND b.id1=n.backup_set AND b.id2=0 "                                      \
    "LEFT JOIN entity s ON s.kind=?3 AND s.id1=n.subclient AND s.id2=0 "                                       \
    "LEFT JOIN app_node_pending p ON p.ekey=n.ekey "

Stmt& bindLevelKinds(Stmt& stmt) { return stmt.bind(1, kInstance).bind(2, kBackupSet).bind(3, kSubclient); }

void readNode(const Stmt& stmt, AppIdInfo& n, std::int64_t* pending)
{
    if (pending) *pending = stmt.i64(12);
    n.appId = stmt.u64(0);
    n.korvelId = stmt.u64(1);
    n.clientId = stmt.u64(2);
    n.appTypeId = stmt.u64(3);
    n.instanceId = stmt.u64(4);
    n.backupSetId = stmt.u64(5);
    n.subclientId = stmt.u64(6);
    n.dataArchiveGroupId = stmt.u64(7);
    n.indexArchiveGroupId = stmt.u64(8);
    n.instanceName = stmt.text(9);
    n.backupSetName = stmt.text(10);
    n.subclientName = stmt.text(11);
}

// The ids of the levels of that name (names compare as the name column
// does, without regard to case) that nodes of the client's agent type use:
// its instances; with an instance given, the backup sets of that instance;
// with a backup set given too, the subclients of that backup set. In id
// order (as stored, signed), each once; only the first when `first`.
//
// The nodes' level names (app_node_name) are walked from the levels above
// and the name, one seek per distinct level of that name: the work is that
// of the answer, however many levels the level above holds and however often
// the name recurs under other clients or levels. Each level found is asked
// for its name again in its own record, so that a row whose level record
// went is never answered. Plain statements: no temporary table is made.
std::vector<std::int64_t> usedLevelsNamed(Session& s, const AppIdInfo& want, const std::int64_t* instance,
                                          const std::int64_t* backupSet, const std::string& name, bool first)
{
    const int kind = backupSet ? kSubclient : instance ? kBackupSet : kInstance;
    const char* const sql =
        backupSet  ? "SELECT MIN(subclient) FROM app_node_name WHERE korvel=?1 AND client=?2 AND app_type=?3 AND "
                     "instance=?4 AND backup_set=?5 AND subclient_name=?6 AND subclient>=?7"
        : instance ? "SELECT MIN(backup_set) FROM app_node_name WHERE korvel=?1 AND client=?2 AND app_type=?3 AND "
                     "instance=?4 AND backup_set_name=?6 AND backup_set>=?7"
                   : "SELECT MIN(instance) FROM app_node_name WHERE korvel=?1 AND client=?2 AND app_type=?3 AND "
                     "instance_name=?6 AND instance>=?7";
    std::vector<std::int64_t> used;
    for (std::int64_t from = INT64_MIN;;) {
        std::int64_t id;
        {
            Stmt next = s.prepare(sql);
            next.bind(1, want.korvelId).bind(2, want.clientId).bind(3, want.appTypeId).bind(6, name).bind(7, from);
            if (instance) next.bind(4, *instance);
            if (backupSet) next.bind(5, *backupSet);
            if (!next.step() || next.isNull(0)) return used;
            id = next.i64(0);
        }
        Stmt named = s.prepare("SELECT 1 FROM entity WHERE kind=?1 AND id1=?2 AND id2=0 AND name=?3");
        named.bind(1, kind).bind(2, id).bind(3, name);
        if (named.step()) {
            used.push_back(id);
            if (first) return used;
        }
        if (id == INT64_MAX) return used;
        from = id + 1;
    }
}

// The stored node the record names: by Korvel id and application id when
// the application id is given, else level by level. pending, when given,
// receives the node's row key when the node is pending, else 0.
//
// Level by level, each level is the id given or, by a (non-empty) name,
// the levels of that name that nodes under the level above use; the node
// is the first (by application id) of those on such a backup set whose
// subclient is the one given or has that name.
bool findNode(Session& s, const AppIdInfo& want, AppIdInfo& out, std::int64_t* pending = nullptr)
{
    if (want.appId) {
        Stmt stmt = s.prepare(YK_NODE_SELECT "WHERE n.korvel=?4 AND n.app_id=?5");
        bindLevelKinds(stmt).bind(4, want.korvelId).bind(5, want.appId);
        if (!stmt.step()) return false;
        readNode(stmt, out, pending);
        return true;
    }
    auto levels = [&](unsigned long id, const std::string& name, const std::int64_t* instance) {
        if (id) return std::vector<std::int64_t>{static_cast<std::int64_t>(id)};
        if (name.empty()) return std::vector<std::int64_t>{};
        return usedLevelsNamed(s, want, instance, nullptr, name, false);
    };
    bool found = false;
    std::int64_t firstApp = 0;
    for (std::int64_t instance : levels(want.instanceId, want.instanceName, nullptr)) {
        for (std::int64_t backupSet : levels(want.backupSetId, want.backupSetName, &instance)) {
            const std::vector<std::int64_t> subclients =
                want.subclientId ? std::vector<std::int64_t>{static_cast<std::int64_t>(want.subclientId)}
                : want.subclientName.empty() ? std::vector<std::int64_t>{}
                                             : usedLevelsNamed(s, want, &instance, &backupSet, want.subclientName, false);
            for (std::int64_t subclient : subclients) {
                // The subclient's nodes (app_node_by_subclient), those on the
                // backup set kept.
                Stmt stmt = s.prepare(YK_NODE_SELECT "WHERE n.subclient=?9 AND +n.korvel=?4 AND +n.client=?5 AND "
                                      "+n.app_type=?6 AND +n.instance=?7 AND +n.backup_set=?8");
                bindLevelKinds(stmt).bind(4, want.korvelId).bind(5, want.clientId).bind(6, want.appTypeId);
                stmt.bind(7, instance).bind(8, backupSet).bind(9, subclient);
                // The first by application id (compared as stored, signed),
                // picked here: an ORDER BY with a LIMIT would sort in a
                // temporary table.
                while (stmt.step()) {
                    if (found && stmt.i64(0) >= firstApp) continue;
                    readNode(stmt, out, pending);
                    firstApp = stmt.i64(0);
                    found = true;
                }
            }
        }
    }
    return found;
}

#undef YK_NODE_SELECT

// The id of the instance of that name that a node of the client's agent
// type uses, 0 when there is none.
unsigned long findInstance(Session& s, const AppIdInfo& want)
{
    const std::vector<std::int64_t> ids = usedLevelsNamed(s, want, nullptr, nullptr, want.instanceName, true);
    return ids.empty() ? 0 : static_cast<unsigned long>(ids.front());
}

// The id of the backup set of that name that a node of the instance uses.
unsigned long findBackupSet(Session& s, const AppIdInfo& want)
{
    const std::int64_t instance = static_cast<std::int64_t>(want.instanceId);
    const std::vector<std::int64_t> ids = usedLevelsNamed(s, want, &instance, nullptr, want.backupSetName, true);
    return ids.empty() ? 0 : static_cast<unsigned long>(ids.front());
}

// A new level entity of the kind with its name, in the record shape the
// kind's own interface reads (flags, KRPid, KRPtime, Korvel of origin).
Entity newLevel(Session& s, int kind, const std::string& name, std::int64_t owner)
{
    Entity e;
    e.kind = kind;
    e.id1 = nextEntityId(s, kind);
    // A new instance never takes the default instance's id.
    if (kind == kInstance && e.id1 == kDefaultInstance) e.id1 += 1;
    e.name = name;
    e.guid = newGuid();
    e.parent = owner;
    e.record = RecordWriter().num(0ul).num(0ul).num(0ul).num(0ul).str();
    insertEntity(s, e);
    recordLevelMaker(s, e.ekey, true);
    return e;
}

// What a creation stored: the highest level it created (3 instance, 4
// backup set, 5 subclient, 0 none), each level entity it created (row key
// and id, 0 when the level was there already) and its application row.
struct Created {
    struct Level {
        std::int64_t ekey = 0;
        unsigned long id = 0;
    };
    unsigned long level = 0;
    Level instance, backupSet, subclient;
    std::int64_t row = 0;  // the application row
};

void store(Session& s, AppIdInfo& info, Created& made)
{
    auto mark = [&made](unsigned long level, Created::Level& slot, const Entity& e) {
        if (!made.level) made.level = level;
        slot.ekey = e.ekey;
        slot.id = e.id1;
    };
    if (!info.instanceId) info.instanceId = findInstance(s, info);
    if (!info.instanceId) {
        Entity e = newLevel(s, kInstance, info.instanceName, 0);
        info.instanceId = e.id1;
        mark(3, made.instance, e);
    }
    if (!info.backupSetId) info.backupSetId = findBackupSet(s, info);
    if (!info.backupSetId) {
        Entity e = newLevel(s, kBackupSet, info.backupSetName, entityKey(s, kInstance, info.instanceId, 0));
        info.backupSetId = e.id1;
        mark(4, made.backupSet, e);
    }
    if (!info.subclientId) {
        Entity e = newLevel(s, kSubclient, info.subclientName, entityKey(s, kBackupSet, info.backupSetId, 0));
        info.subclientId = e.id1;
        mark(5, made.subclient, e);
    }
    Entity row;
    row.kind = kApp;
    row.id1 = nextEntityId(s, kApp);
    row.id2 = info.korvelId;
    row.parent = entityKey(s, kSubclient, info.subclientId, 0);
    insertEntity(s, row);
    info.appId = row.id1;
    Stmt stmt = s.prepare(
        "INSERT INTO app_node (ekey, korvel, app_id, client, app_type, instance, backup_set, subclient, "
        "data_group, index_group) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    stmt.bind(1, row.ekey).bind(2, info.korvelId).bind(3, info.appId).bind(4, info.clientId);
    stmt.bind(5, info.appTypeId).bind(6, info.instanceId).bind(7, info.backupSetId).bind(8, info.subclientId);
    stmt.bind(9, info.dataArchiveGroupId).bind(10, info.indexArchiveGroupId).run();
    made.row = row.ekey;
    // What the names now read as, for the level ids that were given.
    AppIdInfo stored;
    if (findNode(s, info, stored)) {
        stored.accessMode = info.accessMode;
        info = stored;
    }
}

// What the nodes a removal takes show of the backup sets they stood on,
// read before they go (by backup set id): whether a node of agent type 1030
// stood on it (the nodes that stand on a subclient policy, by its id), and
// whether the node whose creation made it is among them.
struct StoodOn {
    bool policyNode = false;
    bool madeIt = false;
};
using NodesGone = std::map<unsigned long, StoodOn>;

constexpr unsigned long kPolicyAppType = 1030;
// A subclient policy's agent type, which SubclientPolicy::create writes.
const char* const kPolicyAgentType = "Associated subclient Policy Plx Type";

// The nodes a removal takes, with their levels; ?1 the subclient kind, ?2
// the backup set kind. The last column tells whether the node's creation
// made its backup set, as the row keys show it: a creation stores the backup
// set it makes, its subclient under it and its application row one after
// the other in one write, so the node's application row comes right after
// its subclient, the subclient right after the backup set and under it, and
// the backup set was stored in the same second as the application row or in
// the one before (changed since, it no longer shows it).
#define YK_GOING_NODE                                                                                          \
    "SELECT n.ekey, n.instance, n.backup_set, n.subclient, n.app_type, "                                       \
    "EXISTS (SELECT 1 FROM entity a, entity c, entity b WHERE a.ekey=n.ekey AND c.ekey=n.ekey-1 AND "          \
    "c.kind=?1 AND c.id1=n.subclient AND c.id2=0 AND c.parent=n.ekey-2 AND b.ekey=n.ekey-2 AND b.kind=?2 AND " \
    "b.id1=n.backup_set AND b.id2=0 AND a.modified BETWEEN b.modified AND b.modified+1) FROM app_node n "

Stmt& bindGoingKinds(Stmt& stmt) { return stmt.bind(1, kSubclient).bind(2, kBackupSet); }

struct GoingNode {
    std::int64_t row;
    unsigned long instance, backupSet, subclient;
};

// Reads the nodes the statement (YK_GOING_NODE ...) selects, noting in gone
// what they show of their backup sets.
std::vector<GoingNode> readGoingNodes(Stmt& stmt, NodesGone& gone)
{
    std::vector<GoingNode> nodes;
    while (stmt.step()) {
        const GoingNode n{stmt.i64(0), stmt.u64(1), stmt.u64(2), stmt.u64(3)};
        StoodOn& on = gone[n.backupSet];
        if (stmt.u64(4) == kPolicyAppType) on.policyNode = true;
        if (stmt.i64(5)) on.madeIt = true;
        nodes.push_back(n);
    }
    return nodes;
}

// Whether the level entity (by row key) is one a node creation made, which
// a node's removal or a creation's undo may take, as its maker was recorded
// (level_maker). A level stored without a maker (in a database of version 9
// or earlier, or by an earlier back end) is judged by what the store holds:
// a node creation puts the backup set it makes under its instance, where
// that instance has a record, so a backup set with an owner, and every other
// level, is a node creation's. A backup set without an owner may be a
// subclient policy (made by createBackupSet or CloneSubclientPolicy) or one
// a node creation made under an instance without a record (the default
// instance of an agent type without instances); nothing stored tells them
// apart for sure, so it stays unless the node that made it is shown among
// the nodes that go (gone, read before they went: the undone creation's
// mark, or the row keys), none of them was of agent type 1030 (a policy's
// nodes) and it holds no policy's agent type. What shows a policy outlasts
// its removal: a 1030 node or the agent type that goes records the backup
// set's maker (schema step 13), so later removals keep it whatever their
// order. A level made by its own create operation stays (with its
// properties and content) when the nodes on it go, and is not passed to a
// pending creation's mark either.
bool madeByNodeCreation(Session& s, std::int64_t ekey, const NodesGone& gone)
{
    Stmt stmt = s.prepare(
        "SELECT (SELECT by_node FROM level_maker WHERE ekey=?1), kind=?2 AND parent IS NULL, id1, "
        "EXISTS (SELECT 1 FROM property WHERE ekey=?1 AND name=?3) FROM entity WHERE ekey=?1");
    stmt.bind(1, ekey).bind(2, kBackupSet).bind(3, std::string(kPolicyAgentType));
    if (!stmt.step()) return false;
    if (!stmt.isNull(0)) return stmt.i64(0) != 0;
    if (!stmt.i64(1)) return true;
    if (stmt.i64(3)) return false;
    const auto on = gone.find(stmt.u64(2));
    return on != gone.end() && on->second.madeIt && !on->second.policyNode;
}

// Removes a level entity a failed creation made unless something else uses
// it: an entity it owns or a node that stands on it. A level kept while a
// pending creation's node stands on it passes to the mark of the first such
// creation, so that it goes when the last creation that stood on it fails
// (whatever the order): a level no node stands on is never left behind,
// where no creation finds it by name again. unused is the query of the
// level, pass the update that records it in a mark (?1 its row key, ?2 its
// id); gone what the nodes that went showed (madeByNodeCreation).
void removeUnused(Session& s, const Created::Level& level, const char* unused, const char* pass,
                  const NodesGone& gone)
{
    if (!level.ekey || !madeByNodeCreation(s, level.ekey, gone)) return;
    Stmt stmt = s.prepare(unused);
    stmt.bind(1, level.ekey).bind(2, level.id);
    const bool remove = stmt.step() && stmt.i64(0);
    if (remove) {
        removeEntity(s, level.ekey);
        return;
    }
    Stmt heir = s.prepare(pass);
    heir.bind(1, level.ekey).bind(2, level.id).run();
}

#define YK_UNUSED_LEVEL(column)                                                  \
    "SELECT NOT EXISTS (SELECT 1 FROM entity WHERE parent=?1) AND "              \
    "NOT EXISTS (SELECT 1 FROM app_node WHERE " column "=?2)"
// The pending creations are few, the nodes on a level as many as the
// clients that share it: the marks are read first (CROSS JOIN keeps that
// order), each node found by its row key.
#define YK_PASS_LEVEL(column)                                                                                  \
    "UPDATE app_node_pending SET " column "_key=?1, " column "_id=?2 WHERE " column "_key=0 AND ekey="         \
    "(SELECT MIN(p.ekey) FROM app_node_pending p CROSS JOIN app_node n ON n.ekey=p.ekey WHERE n." column "=?2)"

// Undoes a creation whose callback failed: its application row, then the
// levels it created from the bottom up. While the callback ran, another
// creator may have placed a node of its own on a level this creation made
// (levels are found by name) and been told that node exists: such a level
// stays, with everything under it, and passes to that creator's mark while
// its creation is pending.
void undoCreation(Session& s, const Created& made)
{
    NodesGone gone;
    if (made.row) {
        Stmt node = s.prepare(YK_GOING_NODE "WHERE n.ekey=?3");
        bindGoingKinds(node).bind(3, made.row);
        readGoingNodes(node, gone);
        removeEntity(s, made.row);
    }
    // The mark names the backup set this creation made (or one passed to it,
    // judged a node creation's when it was passed).
    if (made.backupSet.ekey) gone[made.backupSet.id].madeIt = true;
    removeUnused(s, made.subclient, YK_UNUSED_LEVEL("subclient"), YK_PASS_LEVEL("subclient"), gone);
    removeUnused(s, made.backupSet, YK_UNUSED_LEVEL("backup_set"), YK_PASS_LEVEL("backup_set"), gone);
    removeUnused(s, made.instance, YK_UNUSED_LEVEL("instance"), YK_PASS_LEVEL("instance"), gone);
}

// After nodes were removed: removes the level entities they stood on (ids,
// 0 for none) from the bottom up, each only when nothing else uses it, as
// an undone creation does (a level a pending creation's node stands on
// passes to its mark the same way). Nodes that name the same level ids
// share the level entities. gone: what the removed nodes showed before they
// went.
void removeLevelsIfUnused(Session& s, unsigned long instance, unsigned long backupSet, unsigned long subclient,
                          const NodesGone& gone)
{
    auto level = [&s](int kind, unsigned long id) { return Created::Level{id ? entityKey(s, kind, id, 0) : 0, id}; };
    removeUnused(s, level(kSubclient, subclient), YK_UNUSED_LEVEL("subclient"), YK_PASS_LEVEL("subclient"), gone);
    removeUnused(s, level(kBackupSet, backupSet), YK_UNUSED_LEVEL("backup_set"), YK_PASS_LEVEL("backup_set"), gone);
    removeUnused(s, level(kInstance, instance), YK_UNUSED_LEVEL("instance"), YK_PASS_LEVEL("instance"), gone);
}

#undef YK_PASS_LEVEL
#undef YK_UNUSED_LEVEL

// ------------------------------------------------------------ pending nodes

// Marks the node a creation stored as pending, with what the creation made
// and who its creator is.
void markPending(Session& s, const Created& made, const CreatorMark& creator)
{
    Stmt stmt = s.prepare(
        "INSERT INTO app_node_pending (ekey, level, instance_key, instance_id, backup_set_key, backup_set_id, "
        "subclient_key, subclient_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    stmt.bind(1, made.row).bind(2, made.level);
    stmt.bind(3, made.instance.ekey).bind(4, made.instance.id);
    stmt.bind(5, made.backupSet.ekey).bind(6, made.backupSet.id);
    stmt.bind(7, made.subclient.ekey).bind(8, made.subclient.id).run();
    // A creator whose process is not known records no lock file either: its
    // mark is asked through the lock file as it now is, like a mark written
    // before creators were recorded. (One that named its file would count as
    // at work for ever once that file was swapped: no process to ask.)
    const bool known = !creator.process.empty();
    Stmt who = s.prepare("INSERT INTO app_node_creator (ekey, lock_dev, lock_ino, process) VALUES (?1, ?2, ?3, ?4)");
    who.bind(1, made.row).bind(2, known ? creator.lockDev : 0).bind(3, known ? creator.lockIno : 0);
    who.bind(4, creator.process).run();
}

// Clears the mark of the node; false when it was no longer there (another
// caller took the creation back).
bool clearPending(Session& s, std::int64_t row)
{
    Stmt stmt = s.prepare("DELETE FROM app_node_pending WHERE ekey=?1");
    stmt.bind(1, row).run();
    return s.changes() == 1;
}

// Who the creator of the pending node with that row key is.
CreatorMark creatorOf(Session& s, std::int64_t row)
{
    CreatorMark creator;
    Stmt stmt = s.prepare("SELECT lock_dev, lock_ino, process FROM app_node_creator WHERE ekey=?1");
    stmt.bind(1, row);
    if (stmt.step()) creator = CreatorMark{stmt.i64(0), stmt.i64(1), stmt.text(2)};
    return creator;
}

// What the creation of the pending node with that row key made.
Created pendingCreation(Session& s, std::int64_t row)
{
    Created made;
    Stmt stmt = s.prepare(
        "SELECT level, instance_key, instance_id, backup_set_key, backup_set_id, subclient_key, subclient_id "
        "FROM app_node_pending WHERE ekey=?1");
    stmt.bind(1, row);
    if (!stmt.step()) return made;
    made.row = row;
    made.level = stmt.u64(0);
    made.instance = {stmt.i64(1), stmt.u64(2)};
    made.backupSet = {stmt.i64(3), stmt.u64(4)};
    made.subclient = {stmt.i64(5), stmt.u64(6)};
    return made;
}

// Takes back every creation whose creator is gone (but this thread's own),
// keeping the levels another node stands on: a creator that died leaves
// nothing behind for longer than the next creation of any node.
void reclaimAbandoned(Session& s)
{
    std::vector<std::int64_t> rows;
    {
        Stmt stmt = s.prepare("SELECT ekey FROM app_node_pending ORDER BY ekey");
        while (stmt.step()) rows.push_back(stmt.i64(0));
    }
    if (rows.empty()) return;
    const CreationProbe probe(s.path());
    for (std::int64_t row : rows)
        if (!ownCreation(row) && !probe.live(row, creatorOf(s, row))) undoCreation(s, pendingCreation(s, row));
}

// How often a caller looks again at a node in creation.
constexpr std::chrono::milliseconds kCreationPoll(20);

// Runs step(session, waiting) in one transaction (write: taken for writing
// at once), again while the step sets waiting (it met a node whose creator
// is at work), for at most creationWaitMs(); answers the step's status, or
// YK_SESSION_LOCK_FAILED when the creator has not answered by then.
template <class Step>
int untilCreated(std::string& errText, const char* op, bool write, Step&& step)
{
    return guarded(errText, op, [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(creationWaitMs());
        for (;;) {
            bool waiting = false;
            int status;
            {
                Session s;
                auto run = [&] { return step(s, waiting); };
                status = write ? s.write(run) : s.read(run);
            }
            if (status || !waiting) return status;
            if (std::chrono::steady_clock::now() >= deadline)
                return failWith(errText, op, YK_SESSION_LOCK_FAILED,
                                "the node is being created by another caller, which has not finished");
            std::this_thread::sleep_for(kCreationPoll);
        }
    });
}

// Each level needs its id or its name; the three ids above them are needed.
bool complete(const AppIdInfo& info)
{
    return info.korvelId && info.clientId && info.appTypeId && (info.instanceId || !info.instanceName.empty()) &&
           (info.backupSetId || !info.backupSetName.empty()) && (info.subclientId || !info.subclientName.empty());
}

}  // namespace

// The application id texts ("<Korvel id>:<app id>") of the stored nodes
// under the given ids; a 0 id does not narrow the list. A pending node is
// not listed.
void listApplicationIds(std::list<std::string>& out, unsigned long korvelId, unsigned long clientId,
                        unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId)
{
    // One statement per filter form, led by the lowest id given that an
    // index of app_node finds (an optional term can be searched by none),
    // with the client beside it when both are given (a level many clients
    // share is not read whole for one client's nodes); without a client,
    // instance or backup set every node is read. The forms of a client's
    // level sort by "+app_id" (the same order), so that an index giving the
    // level's nodes in application-id order is not preferred to the one that
    // seeks the client's nodes on it.
#define YK_APPLICATION_IDS(lead, order)                                                                      \
    "SELECT korvel, app_id FROM app_node_standing WHERE " lead " AND (?1=0 OR korvel=?1) AND (?2=0 OR client=?2) " \
    "AND (?3=0 OR app_type=?3) AND (?4=0 OR instance=?4) AND (?5=0 OR backup_set=?5) ORDER BY " order ", korvel"
    const char* const sql = backupSetId ? (clientId ? YK_APPLICATION_IDS("client=?2 AND backup_set=?5", "+app_id")
                                                    : YK_APPLICATION_IDS("backup_set=?5", "app_id"))
                            : instanceId ? (clientId ? YK_APPLICATION_IDS("client=?2 AND instance=?4", "+app_id")
                                                     : YK_APPLICATION_IDS("instance=?4", "app_id"))
                            : clientId   ? YK_APPLICATION_IDS("client=?2", "app_id")
                                         : YK_APPLICATION_IDS("1", "app_id");
#undef YK_APPLICATION_IDS
    Session s;
    s.read([&] {
        Stmt stmt = s.prepare(sql);
        stmt.bind(1, korvelId).bind(2, clientId).bind(3, appTypeId).bind(4, instanceId).bind(5, backupSetId);
        while (stmt.step()) out.push_back(std::to_string(stmt.u64(0)) + ":" + std::to_string(stmt.u64(1)));
    });
}

namespace {

// After a node's subclient may have gone with it: what is kept by the id of
// a subclient that is no longer stored, without a link to its entity, goes
// too: its pair fields and its component values. A node may stand on an id
// that never had a record; those go only with the last node on the id.
void removeSubclientKeptIfGone(Session& s, unsigned long subclient)
{
    if (!subclient || entityKey(s, kSubclient, subclient, 0)) return;
    Stmt stands = s.prepare("SELECT 1 FROM app_node WHERE subclient=?1 LIMIT 1");
    if (stands.bind(1, subclient).step()) return;
    s.prepare("DELETE FROM pair_field WHERE pair_id=?1").bind(1, subclient).run();
    s.prepare("DELETE FROM pair_field_history WHERE pair_id=?1").bind(1, subclient).run();
    removeComponentValues(s, COMPONENT_TYPE_SUBCLIENT, subclient);
}

}  // namespace

void recordLevelMaker(Session& s, std::int64_t ekey, bool byNode)
{
    Stmt stmt = s.prepare("INSERT OR REPLACE INTO level_maker (ekey, by_node) VALUES (?1, ?2)");
    stmt.bind(1, ekey).bind(2, byNode ? 1 : 0).run();
}

// Removes every node of the client, pending ones too, with the levels they
// stood on that nothing else uses, and what the subclients that go with
// them leave keyed by their ids.
void removeNodesOfClient(Session& s, unsigned long clientId)
{
    NodesGone gone;
    std::vector<GoingNode> nodes;
    {
        Stmt stmt = s.prepare(YK_GOING_NODE "WHERE n.client=?3 ORDER BY n.ekey");
        bindGoingKinds(stmt).bind(3, clientId);
        nodes = readGoingNodes(stmt, gone);
    }
    for (const GoingNode& n : nodes) removeEntity(s, n.row);
    for (const GoingNode& n : nodes) {
        removeLevelsIfUnused(s, n.instance, n.backupSet, n.subclient, gone);
        removeSubclientKeptIfGone(s, n.subclient);
    }
}

#undef YK_GOING_NODE

namespace {

class AppIdBackend final : public NotServedAppIdInterface {
public:
    // Creates the levels the record names only by name (an instance or
    // backup set of that name under the same parent is used again), assigns
    // the ids, commits, then calls back (outside the store's lock) with the
    // highest level it created, 0 for none. Until the callback answers, the
    // node is pending; a failed callback (one that throws included) removes
    // what the creation stored, except the levels another creator's node
    // stands on by then. A record that names a stored node answers that
    // node, and the callback creates nothing; a pending one is waited for.
    int createApplicationId(AppIdInfo& info, std::string& errText, AppIdCallBack* callback, void* ctx) override
    {
        static const char* const op = "AppIdInterface::createApplicationId";
        Created made;
        CreationLock lock;
        auto step = [&](Session& s, bool& waiting) {
            reclaimAbandoned(s);
            AppIdInfo existing;
            std::int64_t pending = 0;
            if (!info.appId && findNode(s, info, existing, &pending)) {
                if (!pending || ownCreation(pending)) {
                    existing.accessMode = info.accessMode;
                    info = existing;
                    return 0;
                }
                // Still marked after the reclaim: its creator is at work.
                waiting = true;
                return 0;
            }
            info.appId = 0;
            store(s, info, made);
            if (callback) {
                lock.take(s.path(), made.row);
                markPending(s, made, lock.mark());
            }
            return 0;
        };
        int status = guarded(errText, op, [&] {
            if (!complete(info)) return failWith(errText, op, YK_APPID_BAD_ARGS, "the node is not named completely");
            return untilCreated(errText, op, true, step);
        });
        if (status || !callback) return status;
        // A step that throws has failed like one that answers a failure.
        status = guarded(errText, "AppIdCallBack::postCreateCallBack",
                         [&] { return callback->postCreateCallBack(0, errText, ctx, made.level); });
        if (!made.row) return status;
        // A child forked during the step shares none of the creation: the
        // process that began it answers for it.
        if (!lock.takenHere())
            return failWith(errText, op, YK_SESSION_LOCK_FAILED,
                            "the node is being created by the process that forked this one");
        // The node stands once its mark is gone; only then is it answered.
        // A mark that is gone already was taken back by another caller (who
        // found no creator at work): the node is not there.
        if (!status) {
            status = guarded(errText, op, [&] {
                Session s;
                return s.write([&] {
                    if (clearPending(s, made.row)) return 0;
                    return failWith(errText, op, YK_SESSION_LOCK_FAILED,
                                    "the creation was taken back by another caller while its post-create step ran");
                });
            });
        }
        // A failed creation is undone while its mark is still there (a mark
        // taken back was undone by the caller who took it), with what the
        // mark holds by now: the levels it made and those passed to it.
        if (status) {
            std::string ignored;
            guarded(ignored, op, [&] {
                Session s;
                s.write([&] {
                    const Created mine = pendingCreation(s, made.row);
                    if (mine.row) undoCreation(s, mine);
                });
                return 0;
            });
        }
        return status;
    }

    // Completes the record in every access mode; unknown: YK_APPID_NOT_FOUND.
    // A pending node is waited for; one whose creator ended before its
    // callback answered is not there (the next creation takes it back).
    int getApplicationId(AppIdInfo& info, std::string& errText, void*) override
    {
        static const char* const op = "AppIdInterface::getApplicationId";
        AppIdInfo found;
        bool hit = false;
        std::int64_t unheld = 0;  // a pending node seen without its creator's lock
        auto step = [&](Session& s, bool& waiting) {
            std::int64_t pending = 0;
            hit = findNode(s, info, found, &pending);
            if (!hit || !pending || ownCreation(pending)) return 0;
            // The creator may have cleared the mark after this read began
            // and then let go: an unheld mark counts once a later read sees
            // it again.
            const bool live = CreationProbe(s.path()).live(pending, creatorOf(s, pending));
            if (live || pending != unheld) {
                unheld = live ? 0 : pending;
                waiting = true;
                return 0;
            }
            hit = false;
            return 0;
        };
        return guarded(errText, op, [&] {
            if (int status = untilCreated(errText, op, false, step)) return status;
            if (!hit) return failWith(errText, op, YK_APPID_NOT_FOUND, "no such application");
            found.accessMode = info.accessMode;
            info = found;
            return 0;
        });
    }

    // Removes the node's application row, and its subclient (with its pair
    // fields) unless another node stands on it (nodes of other Korvels on
    // the same level ids share it); the instance and backup set stay for
    // their other nodes. The node's extended properties go with the last
    // node on its five level ids (they are kept by those ids).
    int removeApplicationId(AppIdInfo& info, std::string& errText, void*) override
    {
        static const char* const op = "AppIdInterface::removeApplicationId";
        return guarded(errText, op, [&] {
            Session s;
            return s.write([&] {
                AppIdInfo node;
                AppIdInfo want;
                want.korvelId = info.korvelId;
                want.appId = info.appId;
                if (!info.appId || !findNode(s, want, node))
                    return failWith(errText, op, YK_APPID_NOT_FOUND, "no such application");
                if (std::int64_t key = entityKey(s, kApp, node.appId, node.korvelId)) removeEntity(s, key);
                removeLevelsIfUnused(s, 0, 0, node.subclientId, NodesGone());
                removeSubclientKeptIfGone(s, node.subclientId);
                removeExtendedPropertiesOfNode(s, node);
                return 0;
            });
        });
    }

    int updateArchiveGroups(unsigned long appId, unsigned long dataGroupId, unsigned long indexGroupId,
                            std::string& errText, void*, int*) override
    {
        static const char* const op = "AppIdInterface::updateArchiveGroups";
        return guarded(errText, op, [&] {
            Session s;
            return s.write([&] {
                Stmt stmt = s.prepare("UPDATE app_node SET data_group=?1, index_group=?2 WHERE app_id=?3");
                stmt.bind(1, dataGroupId).bind(2, indexGroupId).bind(3, appId).run();
                return s.changes() ? 0 : failWith(errText, op, YK_APPID_NOT_FOUND, "no such application");
            });
        });
    }

    // No job-specific group is kept: the caller's group stands.
    int getArchiveGroupForJob(unsigned long& result, unsigned long, std::string&, void*) override
    {
        result = 0;
        return 0;
    }
};

}  // namespace

void* newAppIdInterface() { return static_cast<AppIdInterface*>(new AppIdBackend()); }

}  // namespace ykbackend
