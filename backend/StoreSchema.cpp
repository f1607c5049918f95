#include "StoreSchema.h"

namespace ykbackend {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entity (
    ekey     INTEGER PRIMARY KEY AUTOINCREMENT,
    kind     INTEGER NOT NULL,
    id1      INTEGER NOT NULL,
    id2      INTEGER NOT NULL DEFAULT 0,
    scope    INTEGER NOT NULL DEFAULT 0,
    parent   INTEGER REFERENCES entity(ekey) ON DELETE CASCADE,
    name     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    host     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    port     INTEGER NOT NULL DEFAULT 0,
    guid     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    display  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    record   BLOB NOT NULL DEFAULT x'',
    modified INTEGER NOT NULL DEFAULT 0,
    UNIQUE (kind, id1, id2)
);
CREATE INDEX IF NOT EXISTS entity_by_name ON entity(kind, name);
CREATE INDEX IF NOT EXISTS entity_by_host ON entity(kind, host, port);
CREATE INDEX IF NOT EXISTS entity_by_guid ON entity(kind, guid);
CREATE INDEX IF NOT EXISTS entity_by_display ON entity(kind, display);
CREATE INDEX IF NOT EXISTS entity_by_parent ON entity(parent);

CREATE TABLE IF NOT EXISTS property (
    prop_id    INTEGER PRIMARY KEY AUTOINCREMENT,
    ekey       INTEGER NOT NULL REFERENCES entity(ekey) ON DELETE CASCADE,
    name       TEXT NOT NULL COLLATE NOCASE,
    type       INTEGER NOT NULL,
    value      TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    UNIQUE (ekey, name)
);
-- An entity's properties in property-id order, as loads read them.
CREATE INDEX IF NOT EXISTS property_by_entity ON property(ekey);
CREATE TABLE IF NOT EXISTS property_history (
    prop_id    INTEGER NOT NULL,
    ekey       INTEGER NOT NULL,
    name       TEXT NOT NULL COLLATE NOCASE,
    type       INTEGER NOT NULL,
    value      TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    valid_to   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS property_history_by_entity ON property_history(ekey, valid_to);
-- A changed value keeps the one it replaces, unless that one was current
-- for no whole second.
CREATE TRIGGER IF NOT EXISTS property_keep_replaced
AFTER UPDATE OF type, value ON property
WHEN old.valid_from < new.valid_from
BEGIN
    INSERT INTO property_history (prop_id, ekey, name, type, value, valid_from, valid_to)
    VALUES (old.prop_id, old.ekey, old.name, old.type, old.value, old.valid_from, new.valid_from);
END;

CREATE TABLE IF NOT EXISTS content (
    ekey       INTEGER NOT NULL REFERENCES entity(ekey) ON DELETE CASCADE,
    type       INTEGER NOT NULL,
    text       TEXT NOT NULL,
    added      INTEGER NOT NULL,
    removed    INTEGER
);
CREATE INDEX IF NOT EXISTS content_by_entity ON content(ekey, type, removed);

-- One row per application node: its Korvel id and application id, its
-- place in the hierarchy and its two archive groups. The node's
-- application row (an entity) owns it.
CREATE TABLE IF NOT EXISTS app_node (
    ekey        INTEGER PRIMARY KEY REFERENCES entity(ekey) ON DELETE CASCADE,
    korvel      INTEGER NOT NULL,
    app_id      INTEGER NOT NULL,
    client      INTEGER NOT NULL,
    app_type    INTEGER NOT NULL,
    instance    INTEGER NOT NULL,
    backup_set  INTEGER NOT NULL,
    subclient   INTEGER NOT NULL,
    data_group  INTEGER NOT NULL DEFAULT 0,
    index_group INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS app_node_by_id ON app_node(app_id, korvel);
CREATE INDEX IF NOT EXISTS app_node_by_level ON app_node(korvel, client, app_type, instance, backup_set);
)sql";


namespace {

// Version 4: id marks. A kind's mark is the highest id of that kind ever
// stored, so that an id whose owner was removed is never numbered again (a
// host that kept it would reach another record). The marks of an earlier
// database start from the ids it holds; from then on the triggers raise
// them with every entity stored. Ids above 2^63-1 read as negative and do
// not count, as they do not for numbering.
const char* const kIdMarkStep = R"sql(
CREATE TABLE IF NOT EXISTS id_mark (
    kind INTEGER PRIMARY KEY,
    high INTEGER NOT NULL
);
INSERT OR IGNORE INTO id_mark (kind, high) SELECT kind, MAX(id1) FROM entity WHERE id1>0 GROUP BY kind;
CREATE TRIGGER IF NOT EXISTS id_mark_on_insert AFTER INSERT ON entity WHEN new.id1>0
BEGIN
    INSERT OR IGNORE INTO id_mark (kind, high) VALUES (new.kind, 0);
    UPDATE id_mark SET high=new.id1 WHERE kind=new.kind AND high<new.id1;
END;
CREATE TRIGGER IF NOT EXISTS id_mark_on_update AFTER UPDATE OF kind, id1 ON entity WHEN new.id1>0
BEGIN
    INSERT OR IGNORE INTO id_mark (kind, high) VALUES (new.kind, 0);
    UPDATE id_mark SET high=new.id1 WHERE kind=new.kind AND high<new.id1;
END;
)sql";

// Version 5: an entity's present content entries found by their text. The
// statements that add and remove one entry compare the text byte for byte
// (the column's own collation), so the index holds it with that collation;
// with `removed` after it, a lookup of a present entry (removed IS NULL)
// goes straight to it instead of walking every entry of the type.
const char* const kContentByText = R"sql(
CREATE INDEX IF NOT EXISTS content_by_text ON content(ekey, type, text, removed);
)sql";

// Version 6: the data-classification volumes of a client's agent type. The
// volume text is also the volume's mount path; the four values and the time
// stamp are kept as they were sent.
const char* const kDcVolumeStep = R"sql(
CREATE TABLE IF NOT EXISTS dc_volume (
    volume_id  INTEGER PRIMARY KEY AUTOINCREMENT,
    client     INTEGER NOT NULL,
    app_type   INTEGER NOT NULL,
    text       TEXT NOT NULL,
    first      INTEGER NOT NULL,
    second     INTEGER NOT NULL,
    third      INTEGER NOT NULL,
    fourth     INTEGER NOT NULL,
    time_stamp INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS dc_volume_by_agent ON dc_volume(client, app_type);
)sql";

// Version 7: the fields of replication pairs, one row per (pair, field
// code) holding the number and the text the field travels as. A changed
// field keeps the value it replaces, and a deleted one its last value, in
// pair_field_history with the interval in which it was current (unless that
// was no whole second), so reads as of a past time find them.
const char* const kPairFieldStep = R"sql(
CREATE TABLE IF NOT EXISTS pair_field (
    pair_id    INTEGER NOT NULL,
    code       INTEGER NOT NULL,
    number     INTEGER NOT NULL,
    text       TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    PRIMARY KEY (pair_id, code)
);
CREATE TABLE IF NOT EXISTS pair_field_history (
    pair_id    INTEGER NOT NULL,
    code       INTEGER NOT NULL,
    number     INTEGER NOT NULL,
    text       TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    valid_to   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS pair_field_history_by_field ON pair_field_history(pair_id, code, valid_to);
CREATE TRIGGER IF NOT EXISTS pair_field_keep_replaced
AFTER UPDATE OF number, text ON pair_field
WHEN old.valid_from < new.valid_from
BEGIN
    INSERT INTO pair_field_history (pair_id, code, number, text, valid_from, valid_to)
    VALUES (old.pair_id, old.code, old.number, old.text, old.valid_from, new.valid_from);
END;
)sql";

// Version 8: nodes whose creation has not answered yet. A creation commits
// its node, then runs the caller's post-create step outside the store; until
// that step has answered, the node carries this mark with what the creation
// made (the highest level it created, and the row key and id of each level
// entity it created, 0 where the level was there already), so that a failed
// step, or the next creator after a creator that died, can take it back.
// Nobody else is handed a marked node while its creator lives (see
// AppIdBackend.cpp).
const char* const kPendingNodeStep = R"sql(
CREATE TABLE IF NOT EXISTS app_node_pending (
    ekey           INTEGER PRIMARY KEY REFERENCES entity(ekey) ON DELETE CASCADE,
    level          INTEGER NOT NULL,
    instance_key   INTEGER NOT NULL,
    instance_id    INTEGER NOT NULL,
    backup_set_key INTEGER NOT NULL,
    backup_set_id  INTEGER NOT NULL,
    subclient_key  INTEGER NOT NULL,
    subclient_id   INTEGER NOT NULL
);
)sql";

// Version 9: who creates a pending node. Beside its mark, the creator's
// row records the identity of the lock file the creator locked and the
// creator's process (see NodeCreation.h), so that a lock file removed or
// replaced under a creator does not make it look gone. A mark of version 8
// has no such row and is asked through the lock file alone. The nodes that
// stand (not pending) are what every listing of nodes reads.
const char* const kCreatorStep = R"sql(
CREATE TABLE IF NOT EXISTS app_node_creator (
    ekey     INTEGER PRIMARY KEY REFERENCES app_node_pending(ekey) ON DELETE CASCADE,
    lock_dev INTEGER NOT NULL,
    lock_ino INTEGER NOT NULL,
    process  TEXT NOT NULL
);
CREATE VIEW IF NOT EXISTS app_node_standing AS
    SELECT * FROM app_node n WHERE NOT EXISTS (SELECT 1 FROM app_node_pending p WHERE p.ekey=n.ekey);
)sql";

// Version 10: nodes found by each of their levels. Removing a node or a
// client asks, level by level, whether any node still stands on the
// instance, backup set or subclient it stood on, and a client's removal
// starts from the client's nodes; without these every such question read
// the whole app_node table. (Resolving and creating a node by names walks
// app_node_by_level.) The columns hold ids, compared as integers.
const char* const kNodeLevelStep = R"sql(
CREATE INDEX IF NOT EXISTS app_node_by_client ON app_node(client);
CREATE INDEX IF NOT EXISTS app_node_by_instance ON app_node(instance);
CREATE INDEX IF NOT EXISTS app_node_by_backup_set ON app_node(backup_set);
CREATE INDEX IF NOT EXISTS app_node_by_subclient ON app_node(subclient);
)sql";

// Version 11: who made each level entity, by row key: a node creation
// (by_node 1: the instance, backup set or subclient it stored for its node)
// or the level's own create operation (by_node 0: a backup set that
// createBackupSet or CloneSubclientPolicy made, a subclient policy whatever
// nodes stand on it later). A node's removal and the undo of a node creation
// take only levels a node creation made. A level stored before this version
// (or by an earlier back end) has no row here and is judged by its links, by
// what it holds and by the nodes that stood on it (madeByNodeCreation in
// AppIdBackend.cpp); from version 13 on, what shows such a backup set a
// policy leaves its row here when it goes.
const char* const kLevelMakerStep = R"sql(
CREATE TABLE IF NOT EXISTS level_maker (
    ekey    INTEGER PRIMARY KEY REFERENCES entity(ekey) ON DELETE CASCADE,
    by_node INTEGER NOT NULL
);
)sql";

// Version 12: entities found by their second id, for the statements that
// name it: the rule sets of an operation window, removed by their first key
// number (scope) among the records of their table (id2), and a client's
// agent types, the entities of that kind with the client as id2. Without it
// each such question read every entity of the kind. The index holds only
// the entities whose id2 is not 0 and is used only by a statement that says
// "id2<>0" beside its other terms: without statistics in the file, the
// planner would otherwise prefer it to the better index of statements that
// merely test id2 (the levels, whose id2 is 0, sought by parent or name).
// With id1 in it, a lookup of agent types reads the index alone.
const char* const kSecondIdStep = R"sql(
CREATE INDEX IF NOT EXISTS entity_by_id2 ON entity(kind, id2, scope, id1) WHERE id2<>0;
)sql";

// Version 13: what shows a backup set without an owner and without a maker
// (stored before makers were recorded, or by an earlier back end) to be a
// subclient policy outlasts its own removal: when a node of agent type 1030
// (the nodes that stand on a policy by its id) or the policy's agent type
// ("Associated subclient Policy Plx Type", a property) goes, such a backup
// set (kind 7, id2 0, no owner) is recorded as made by its own create
// operation, whatever removed them: a node's or a client's removal, the undo
// of a creation, the removal of a level above them, or an earlier back end
// writing to this file. A maker already recorded stays as it is; a backup
// set that goes itself (the node or property going with it) leaves nothing.
// Each statement finds its one backup set by key.
const char* const kPolicyEvidenceStep = R"sql(
CREATE TRIGGER IF NOT EXISTS policy_node_gone AFTER DELETE ON app_node WHEN old.app_type=1030
BEGIN
    INSERT INTO level_maker (ekey, by_node)
    SELECT e.ekey, 0 FROM entity e WHERE e.kind=7 AND e.id1=old.backup_set AND e.id2=0 AND e.parent IS NULL
        AND NOT EXISTS (SELECT 1 FROM level_maker m WHERE m.ekey=e.ekey);
END;
CREATE TRIGGER IF NOT EXISTS policy_agent_type_gone AFTER DELETE ON property
WHEN old.name='Associated subclient Policy Plx Type'
BEGIN
    INSERT INTO level_maker (ekey, by_node)
    SELECT e.ekey, 0 FROM entity e WHERE e.ekey=old.ekey AND e.kind=7 AND e.parent IS NULL
        AND NOT EXISTS (SELECT 1 FROM level_maker m WHERE m.ekey=e.ekey);
END;
)sql";

// Version 14: the level names of each node, for resolving a node by names.
// A name is a column of the level's entity, the node holds only the level
// ids: finding the instances of a name that a client's nodes use had to walk
// either every instance of the client or every instance of that name in the
// store, and a name that recurs in every client (a "default" subclient in
// every backup set) over a backup set of many subclients made both walks
// long. Here each node (pending ones too) has a row with its level ids and
// the names its level entities have ('' for a level without a record), kept
// by triggers: a node's row follows the node (its insert and a change of its
// levels), and a level entity stored, renamed, renumbered or removed passes
// its name to the rows of the nodes on its id (found by app_node's level
// indexes; a level stored or removed while no node stands on its id, as a
// node creation stores its levels before its node, costs one index seek). The three indexes lead with the levels above the one named and
// end with its id, so each distinct level of that name is one seek. A
// database of an earlier version gains the rows of its nodes (before the
// indexes, which are then built in one sort each: about half a second for
// 100 000 nodes).
const char* const kNodeNameStep = R"sql(
CREATE TABLE IF NOT EXISTS app_node_name (
    ekey            INTEGER PRIMARY KEY REFERENCES app_node(ekey) ON DELETE CASCADE,
    korvel          INTEGER NOT NULL,
    client          INTEGER NOT NULL,
    app_type        INTEGER NOT NULL,
    instance        INTEGER NOT NULL,
    backup_set      INTEGER NOT NULL,
    subclient       INTEGER NOT NULL,
    instance_name   TEXT NOT NULL COLLATE NOCASE,
    backup_set_name TEXT NOT NULL COLLATE NOCASE,
    subclient_name  TEXT NOT NULL COLLATE NOCASE
);
INSERT OR IGNORE INTO app_node_name
    SELECT n.ekey, n.korvel, n.client, n.app_type, n.instance, n.backup_set, n.subclient,
           COALESCE((SELECT name FROM entity WHERE kind=6 AND id1=n.instance AND id2=0), ''),
           COALESCE((SELECT name FROM entity WHERE kind=7 AND id1=n.backup_set AND id2=0), ''),
           COALESCE((SELECT name FROM entity WHERE kind=8 AND id1=n.subclient AND id2=0), '')
    FROM app_node n;
CREATE INDEX IF NOT EXISTS app_node_name_by_instance
    ON app_node_name(korvel, client, app_type, instance_name, instance);
CREATE INDEX IF NOT EXISTS app_node_name_by_backup_set
    ON app_node_name(korvel, client, app_type, instance, backup_set_name, backup_set);
CREATE INDEX IF NOT EXISTS app_node_name_by_subclient
    ON app_node_name(korvel, client, app_type, instance, backup_set, subclient_name, subclient);
CREATE TRIGGER IF NOT EXISTS app_node_name_on_insert AFTER INSERT ON app_node
BEGIN
    INSERT OR REPLACE INTO app_node_name VALUES (new.ekey, new.korvel, new.client, new.app_type, new.instance,
        new.backup_set, new.subclient,
        COALESCE((SELECT name FROM entity WHERE kind=6 AND id1=new.instance AND id2=0), ''),
        COALESCE((SELECT name FROM entity WHERE kind=7 AND id1=new.backup_set AND id2=0), ''),
        COALESCE((SELECT name FROM entity WHERE kind=8 AND id1=new.subclient AND id2=0), ''));
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_update
AFTER UPDATE OF korvel, client, app_type, instance, backup_set, subclient ON app_node
BEGIN
    INSERT OR REPLACE INTO app_node_name VALUES (new.ekey, new.korvel, new.client, new.app_type, new.instance,
        new.backup_set, new.subclient,
        COALESCE((SELECT name FROM entity WHERE kind=6 AND id1=new.instance AND id2=0), ''),
        COALESCE((SELECT name FROM entity WHERE kind=7 AND id1=new.backup_set AND id2=0), ''),
        COALESCE((SELECT name FROM entity WHERE kind=8 AND id1=new.subclient AND id2=0), ''));
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_instance_insert AFTER INSERT ON entity
WHEN new.kind=6 AND new.id2=0 AND EXISTS (SELECT 1 FROM app_node WHERE instance=new.id1)
BEGIN
    UPDATE app_node_name SET instance_name=new.name WHERE ekey IN (SELECT ekey FROM app_node WHERE instance=new.id1);
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_backup_set_insert AFTER INSERT ON entity
WHEN new.kind=7 AND new.id2=0 AND EXISTS (SELECT 1 FROM app_node WHERE backup_set=new.id1)
BEGIN
    UPDATE app_node_name SET backup_set_name=new.name WHERE ekey IN (SELECT ekey FROM app_node WHERE backup_set=new.id1);
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_subclient_insert AFTER INSERT ON entity
WHEN new.kind=8 AND new.id2=0 AND EXISTS (SELECT 1 FROM app_node WHERE subclient=new.id1)
BEGIN
    UPDATE app_node_name SET subclient_name=new.name WHERE ekey IN (SELECT ekey FROM app_node WHERE subclient=new.id1);
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_level_update AFTER UPDATE OF kind, id1, id2, name ON entity
WHEN (old.kind IN (6, 7, 8) OR new.kind IN (6, 7, 8))
    AND (old.kind<>new.kind OR old.id1<>new.id1 OR old.id2<>new.id2 OR old.name<>new.name COLLATE BINARY)
BEGIN
    UPDATE app_node_name SET instance_name=''
        WHERE old.kind=6 AND old.id2=0 AND ekey IN (SELECT ekey FROM app_node WHERE instance=old.id1);
    UPDATE app_node_name SET backup_set_name=''
        WHERE old.kind=7 AND old.id2=0 AND ekey IN (SELECT ekey FROM app_node WHERE backup_set=old.id1);
    UPDATE app_node_name SET subclient_name=''
        WHERE old.kind=8 AND old.id2=0 AND ekey IN (SELECT ekey FROM app_node WHERE subclient=old.id1);
    UPDATE app_node_name SET instance_name=new.name
        WHERE new.kind=6 AND new.id2=0 AND ekey IN (SELECT ekey FROM app_node WHERE instance=new.id1);
    UPDATE app_node_name SET backup_set_name=new.name
        WHERE new.kind=7 AND new.id2=0 AND ekey IN (SELECT ekey FROM app_node WHERE backup_set=new.id1);
    UPDATE app_node_name SET subclient_name=new.name
        WHERE new.kind=8 AND new.id2=0 AND ekey IN (SELECT ekey FROM app_node WHERE subclient=new.id1);
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_instance_delete AFTER DELETE ON entity
WHEN old.kind=6 AND old.id2=0 AND EXISTS (SELECT 1 FROM app_node WHERE instance=old.id1)
BEGIN
    UPDATE app_node_name SET instance_name='' WHERE ekey IN (SELECT ekey FROM app_node WHERE instance=old.id1);
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_backup_set_delete AFTER DELETE ON entity
WHEN old.kind=7 AND old.id2=0 AND EXISTS (SELECT 1 FROM app_node WHERE backup_set=old.id1)
BEGIN
    UPDATE app_node_name SET backup_set_name='' WHERE ekey IN (SELECT ekey FROM app_node WHERE backup_set=old.id1);
END;
CREATE TRIGGER IF NOT EXISTS app_node_name_on_subclient_delete AFTER DELETE ON entity
WHEN old.kind=8 AND old.id2=0 AND EXISTS (SELECT 1 FROM app_node WHERE subclient=old.id1)
BEGIN
    UPDATE app_node_name SET subclient_name='' WHERE ekey IN (SELECT ekey FROM app_node WHERE subclient=old.id1);
END;
)sql";

// Version 15: reads about one level, one archive group or one property
// value. The nodes on a backup set are sought by each level above and below
// it, so that the lowest client or instance on it, or each of its subclients
// once, is found without reading every node on it (a backup set many
// clients share holds many nodes per subclient); one client's nodes on an
// instance by both ids, so that a list about that client under an instance
// thousands of clients share does not read every node of the instance to
// keep the client's; the nodes on an instance by
// application id, so that the first of them is found the same way; the
// nodes of an archive group by either group. Properties are found by name
// and value, the value compared without regard to case (a lookup that
// compares it exactly keeps only the rows of its case), instead of reading
// every entity of the kind; pair fields by text (without regard to case, as
// a destination GUID is compared) and code, instead of reading every pair
// field (and their earlier values by text and code, for the pairs of a
// destination volume as of a past time); and by code and the low 32 bits of their number (the int a
// transfer time is read as), so that the latest transfer of a replication
// set is found from the latest ones of the store down when that is the
// shorter way. Entities by kind and scope, for the statements that name a scope
// other than 0 and say "scope<>0" (the records kept under a RAC instance or
// a client, the rows of one Korvel or client group): like entity_by_id2,
// it holds only those entities, and statements that merely test the scope
// plan as they did.
const char* const kLevelSeekStep = R"sql(
CREATE INDEX IF NOT EXISTS app_node_by_backup_set_client ON app_node(backup_set, client);
CREATE INDEX IF NOT EXISTS app_node_by_client_instance ON app_node(client, instance);
CREATE INDEX IF NOT EXISTS app_node_by_backup_set_instance ON app_node(backup_set, instance);
CREATE INDEX IF NOT EXISTS app_node_by_backup_set_subclient ON app_node(backup_set, subclient);
CREATE INDEX IF NOT EXISTS app_node_by_instance_app_id ON app_node(instance, app_id);
CREATE INDEX IF NOT EXISTS app_node_by_data_group ON app_node(data_group);
CREATE INDEX IF NOT EXISTS app_node_by_index_group ON app_node(index_group);
CREATE INDEX IF NOT EXISTS property_by_value ON property(name, value COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS pair_field_by_text ON pair_field(text COLLATE NOCASE, code, pair_id);
CREATE INDEX IF NOT EXISTS pair_field_history_by_text ON pair_field_history(text COLLATE NOCASE, code);
CREATE INDEX IF NOT EXISTS entity_by_scope ON entity(kind, scope, id1) WHERE scope<>0;
CREATE INDEX IF NOT EXISTS pair_field_by_low_number ON pair_field(code, (number & 4294967295));
)sql";

// Version 16: the entities linked below one entity, by kind and id. The
// subclients linked below a backup set come in id order from it, so that a
// search for the first of them that passes (the default subclient of a
// backup set thousands of clients share) reads no further than that one.
// Only the entities that have a parent are in it.
const char* const kParentIdStep = R"sql(
CREATE INDEX IF NOT EXISTS entity_by_parent_id ON entity(parent, kind, id1) WHERE parent IS NOT NULL;
)sql";

// Version 17: seeks for what the lists about owner 0 and the pruning of
// the history read. The entities stored with 0 for their owner, of the kinds
// whose lists name one (YK_ZERO_ID2, YK_ZERO_SCOPE in StoreSchema.h): the
// indexes of versions 12 and 15 hold only the entities whose owner is not 0,
// so these lists read every entity of the kind to keep the few stored with
// 0; here each has an index that holds only them. Earlier values and
// removed content entries by the time they ended, so that pruning the
// history up to a time reads what it removes and not the rest of the
// history (or every present content entry); of the content, only the
// removed entries are in it.
const char* const kOwnerZeroHistoryStep =
    "CREATE INDEX IF NOT EXISTS entity_by_zero_id2 ON entity(kind, id2, id1) WHERE " YK_ZERO_ID2("") ";"
    "CREATE INDEX IF NOT EXISTS entity_by_zero_scope ON entity(kind, scope, id1) WHERE " YK_ZERO_SCOPE("") ";"
    "CREATE INDEX IF NOT EXISTS property_history_by_end ON property_history(valid_to);"
    "CREATE INDEX IF NOT EXISTS pair_field_history_by_end ON pair_field_history(valid_to);"
    "CREATE INDEX IF NOT EXISTS content_by_removal ON content(removed) WHERE removed IS NOT NULL;";

// Version 18: what a search that stops at its first default level, or at a
// sibling of a name, seeks instead of reading every candidate.
//
// The entities flagged default (YK_DEFAULT_FLAGGED) that have a parent, by
// parent, kind and id: the default subclients linked below a backup set,
// and the default backup sets linked below an instance, come from it in id
// order, however many others are linked there. The entities that have a
// parent by parent, kind and name: a name below one owner (the siblings of
// a renamed level, a client's instance of a name) is one seek. The nodes'
// level names by client and instance name (with the agent type and the
// instance): a client's instances of a name, in any Korvel and agent type,
// are one seek.
//
// The nodes that stand on a default backup set or a default subclient,
// each with its levels and which of the two is default (app_node_default),
// kept by triggers as app_node_name is: a node's row follows the node (its
// insert and a change of its levels; it goes with the node), and a backup
// set or subclient record stored, flagged, unflagged, renumbered or removed
// while it is default before or after redoes the rows of the nodes on its
// id (found by app_node's level indexes; a level stored or removed while no
// node stands on it costs one seek). The partial indexes hold the nodes on
// a default subclient by backup set, by client and instance and (those on
// a default backup set too) by instance, and the nodes on a default backup set by client and instance
// and by instance, each ending with the default level's id, so that the
// first default one in id order is one seek. A database of an earlier
// version gains the rows of its nodes on default levels (two seeks a node)
// and the indexes: its first open takes about 0.4 s more for 100 000
// nodes.
#define YK_LEVEL_FLAGGED(kind, id)                                                                            \
    "EXISTS (SELECT 1 FROM entity e WHERE e.kind=" kind " AND e.id1=" id " AND e.id2=0 AND "                   \
    YK_DEFAULT_FLAGGED_FULL("e.record", "char(59)") ")"
// The columns of the row of node n (a table alias or new.) in
// app_node_default; a statement keeps the row when either flag is set.
#define YK_NODE_DEFAULT_COLUMNS(n)                                                                            \
    n ".ekey, " n ".client, " n ".app_type, " n ".instance, " n ".backup_set, " n ".subclient, "                \
    YK_LEVEL_FLAGGED("7", n ".backup_set") " AS backup_set_default, " YK_LEVEL_FLAGGED("8", n ".subclient")     \
    " AS subclient_default"
// Of app_node (columns prefixed by n): the nodes on the level entity v (a
// trigger's old. or new.), when it is a backup set or subclient.
#define YK_NODES_ON_LEVEL(v, n)                                                                               \
    "((" v ".kind=7 AND " v ".id2=0 AND " n "backup_set=" v ".id1) OR (" v ".kind=8 AND " v ".id2=0 AND "       \
    n "subclient=" v ".id1))"
// The end of the two statements that redo the rows of the nodes on the
// level entities v (`on`, and `onN` with the columns of app_node n): the
// statement before it says "DELETE FROM app_node_default WHERE ekey IN
// (SELECT ekey FROM app_node WHERE ".
#define YK_REDO_NODES_ON(on, onN)                                                                             \
    on ");\n    INSERT OR REPLACE INTO app_node_default SELECT * FROM (SELECT " YK_NODE_DEFAULT_COLUMNS("n")      \
    " FROM app_node n WHERE " onN ") WHERE backup_set_default OR subclient_default;\n"
const char* const kDefaultLevelStep =
    "CREATE INDEX IF NOT EXISTS entity_by_parent_default ON entity(parent, kind, id1) "
    "WHERE parent IS NOT NULL AND " YK_DEFAULT_FLAGGED("record") ";\n"
    "CREATE INDEX IF NOT EXISTS entity_by_parent_name ON entity(parent, kind, name) WHERE parent IS NOT NULL;\n"
    "CREATE INDEX IF NOT EXISTS app_node_name_by_client_instance "
    "ON app_node_name(client, instance_name, app_type, instance);\n"
    R"sql(CREATE TABLE IF NOT EXISTS app_node_default (
    ekey               INTEGER PRIMARY KEY REFERENCES app_node(ekey) ON DELETE CASCADE,
    client             INTEGER NOT NULL,
    app_type           INTEGER NOT NULL,
    instance           INTEGER NOT NULL,
    backup_set         INTEGER NOT NULL,
    subclient          INTEGER NOT NULL,
    backup_set_default INTEGER NOT NULL,
    subclient_default  INTEGER NOT NULL
);
INSERT OR REPLACE INTO app_node_default SELECT * FROM (SELECT )sql" YK_NODE_DEFAULT_COLUMNS("n") R"sql( FROM app_node n)
    WHERE backup_set_default OR subclient_default;
CREATE INDEX IF NOT EXISTS app_node_default_subclient_by_backup_set
    ON app_node_default(backup_set, subclient) WHERE subclient_default=1;
CREATE INDEX IF NOT EXISTS app_node_default_subclient_by_client
    ON app_node_default(client, instance, subclient) WHERE subclient_default=1;
CREATE INDEX IF NOT EXISTS app_node_default_subclient_by_instance
    ON app_node_default(instance, subclient) WHERE subclient_default=1 AND backup_set_default=1;
CREATE INDEX IF NOT EXISTS app_node_default_backup_set_by_client
    ON app_node_default(client, instance, backup_set) WHERE backup_set_default=1;
CREATE INDEX IF NOT EXISTS app_node_default_backup_set_by_instance
    ON app_node_default(instance, backup_set) WHERE backup_set_default=1;
CREATE TRIGGER IF NOT EXISTS app_node_default_on_insert AFTER INSERT ON app_node
BEGIN
    INSERT OR REPLACE INTO app_node_default SELECT * FROM (SELECT )sql" YK_NODE_DEFAULT_COLUMNS("new") R"sql()
        WHERE backup_set_default OR subclient_default;
END;
CREATE TRIGGER IF NOT EXISTS app_node_default_on_update
AFTER UPDATE OF ekey, client, app_type, instance, backup_set, subclient ON app_node
BEGIN
    DELETE FROM app_node_default WHERE ekey=old.ekey;
    INSERT OR REPLACE INTO app_node_default SELECT * FROM (SELECT )sql" YK_NODE_DEFAULT_COLUMNS("new") R"sql()
        WHERE backup_set_default OR subclient_default;
END;
CREATE TRIGGER IF NOT EXISTS app_node_default_on_level_insert AFTER INSERT ON entity
WHEN new.kind IN (7, 8) AND new.id2=0 AND )sql" YK_DEFAULT_FLAGGED("new.record") R"sql(
BEGIN
    DELETE FROM app_node_default WHERE ekey IN (SELECT ekey FROM app_node WHERE )sql"
    YK_REDO_NODES_ON(YK_NODES_ON_LEVEL("new", ""), YK_NODES_ON_LEVEL("new", "n.")) R"sql(END;
CREATE TRIGGER IF NOT EXISTS app_node_default_on_level_update AFTER UPDATE OF kind, id1, id2, record ON entity
WHEN ((old.kind IN (7, 8) AND old.id2=0) OR (new.kind IN (7, 8) AND new.id2=0))
    AND ((old.kind<>new.kind OR old.id1<>new.id1 OR old.id2<>new.id2)
         AND ()sql" YK_DEFAULT_FLAGGED("old.record") " OR " YK_DEFAULT_FLAGGED("new.record") R"sql()
         OR )sql" YK_DEFAULT_FLAGGED("old.record") " <> " YK_DEFAULT_FLAGGED("new.record") R"sql()
BEGIN
    DELETE FROM app_node_default WHERE ekey IN (SELECT ekey FROM app_node WHERE )sql"
    YK_REDO_NODES_ON(YK_NODES_ON_LEVEL("old", "") " OR " YK_NODES_ON_LEVEL("new", ""),
                     YK_NODES_ON_LEVEL("old", "n.") " OR " YK_NODES_ON_LEVEL("new", "n.")) R"sql(END;
CREATE TRIGGER IF NOT EXISTS app_node_default_on_level_delete AFTER DELETE ON entity
WHEN old.kind IN (7, 8) AND old.id2=0 AND )sql" YK_DEFAULT_FLAGGED("old.record") R"sql(
BEGIN
    DELETE FROM app_node_default WHERE ekey IN (SELECT ekey FROM app_node WHERE )sql"
    YK_REDO_NODES_ON(YK_NODES_ON_LEVEL("old", ""), YK_NODES_ON_LEVEL("old", "n.")) R"sql(END;
)sql";
#undef YK_REDO_NODES_ON
#undef YK_NODES_ON_LEVEL

// Version 19: the nodes on default levels kept by statements that each
// reach the nodes of one level kind, and that write only the flag that
// changed.
//
// The triggers of version 18 redid the rows of the nodes on a level by one
// statement that reached them through either level column (a backup set's
// nodes OR a subclient's) and computed both flags per row. SQLite 3.40
// answers such a statement wrongly once app_node is large enough for a
// MULTI-INDEX OR plan: the flag subqueries of the first branch are reused
// for the rows of the second, so a node reached through its subclient took
// the flag of no backup set, and its row went or never came. Every
// statement here names one level column with one equality, and a row's
// columns are the node's own.
//
// A level's flag turning on or off changes one flag of the rows of the
// nodes on it, and what it does per node is no more than a rename of the
// level does to app_node_name: the rows that keep the other flag have that
// flag set (found by app_node_default_subclient_by_backup_set for a backup
// set, by the node's key for a subclient), and the nodes whose other flag is
// clear gain or lose their row, which carries the other flag as 0 (a node
// has a row exactly while one of its flags is set). A record stored,
// flagged, unflagged, renumbered or removed turns its old level off (when it
// was a default level) before it turns its new level on (when it is one);
// when one record is both, the two are different levels. The triggers keep
// the names of version 18, whose bodies they replace.
//
// The rows of version 18 may have been left wrong, by its own writes or by
// an earlier back end's through its triggers: they are made again from the
// levels' records (as version 18 first made them).
//
// The linked rows of a level that have a second id (not the level's own
// record) by parent, kind and id (entity_by_parent_second_id): a default
// search over the levels linked below an entity reads the level's flag from
// its own record (second id 0), and those rows, which the index of flagged
// rows cannot find by that flag, are found here.

// Whether v (a trigger's old. or new.) is the record of a default level of
// the kind: a constant of the trigger, tested once per statement.
#define YK_DEFAULT_LEVEL(v, kind)                                                                                  \
    v ".kind=" kind " AND " v ".id2=0 AND " YK_DEFAULT_FLAGGED_FULL(v ".record", "char(59)")
// The statements that turn the backup set v.id1 (when v, a trigger's old.
// or new., is a default backup set's record) on, or off.
#define YK_BACKUP_SET_ON(v)                                                                                   \
    "    UPDATE app_node_default SET backup_set_default=1 WHERE " YK_DEFAULT_LEVEL(v, "7") " AND backup_set=" v     \
    ".id1 AND subclient_default=1;\n"                                                                          \
    "    INSERT OR IGNORE INTO app_node_default SELECT ekey, client, app_type, instance, backup_set, subclient, " \
    "1, 0 FROM app_node WHERE " YK_DEFAULT_LEVEL(v, "7") " AND backup_set=" v ".id1;\n"
#define YK_BACKUP_SET_OFF(v)                                                                                  \
    "    DELETE FROM app_node_default WHERE " YK_DEFAULT_LEVEL(v, "7") " AND ekey IN (SELECT ekey FROM app_node "      \
    "WHERE backup_set=" v ".id1) AND subclient_default=0;\n"                                                   \
    "    UPDATE app_node_default SET backup_set_default=0 WHERE " YK_DEFAULT_LEVEL(v, "7") " AND backup_set=" v     \
    ".id1 AND subclient_default=1;\n"
// The same for the subclient v.id1.
#define YK_SUBCLIENT_ON(v)                                                                                    \
    "    UPDATE app_node_default SET subclient_default=1 WHERE " YK_DEFAULT_LEVEL(v, "8") " AND ekey IN (SELECT ekey " \
    "FROM app_node WHERE subclient=" v ".id1);\n"                                                              \
    "    INSERT OR IGNORE INTO app_node_default SELECT ekey, client, app_type, instance, backup_set, subclient, " \
    "0, 1 FROM app_node WHERE " YK_DEFAULT_LEVEL(v, "8") " AND subclient=" v ".id1;\n"
#define YK_SUBCLIENT_OFF(v)                                                                                   \
    "    DELETE FROM app_node_default WHERE " YK_DEFAULT_LEVEL(v, "8") " AND ekey IN (SELECT ekey FROM app_node "      \
    "WHERE subclient=" v ".id1) AND backup_set_default=0;\n"                                                   \
    "    UPDATE app_node_default SET subclient_default=0 WHERE " YK_DEFAULT_LEVEL(v, "8") " AND ekey IN (SELECT ekey " \
    "FROM app_node WHERE subclient=" v ".id1);\n"
const char* const kDefaultFlagStep =
    "DROP TRIGGER IF EXISTS app_node_default_on_level_insert;\n"
    "DROP TRIGGER IF EXISTS app_node_default_on_level_update;\n"
    "DROP TRIGGER IF EXISTS app_node_default_on_level_delete;\n"
    "CREATE TRIGGER app_node_default_on_level_insert AFTER INSERT ON entity\n"
    "WHEN new.kind IN (7, 8) AND new.id2=0 AND " YK_DEFAULT_FLAGGED("new.record") "\nBEGIN\n"
    YK_BACKUP_SET_ON("new") YK_SUBCLIENT_ON("new") "END;\n"
    "CREATE TRIGGER app_node_default_on_level_update AFTER UPDATE OF kind, id1, id2, record ON entity\n"
    "WHEN ((old.kind IN (7, 8) AND old.id2=0) OR (new.kind IN (7, 8) AND new.id2=0))\n"
    "    AND ((old.kind<>new.kind OR old.id1<>new.id1 OR old.id2<>new.id2)\n"
    "         AND (" YK_DEFAULT_FLAGGED("old.record") " OR " YK_DEFAULT_FLAGGED("new.record") ")\n"
    "         OR " YK_DEFAULT_FLAGGED("old.record") " <> " YK_DEFAULT_FLAGGED("new.record") ")\nBEGIN\n"
    YK_BACKUP_SET_OFF("old") YK_SUBCLIENT_OFF("old") YK_BACKUP_SET_ON("new") YK_SUBCLIENT_ON("new") "END;\n"
    "CREATE TRIGGER app_node_default_on_level_delete AFTER DELETE ON entity\n"
    "WHEN old.kind IN (7, 8) AND old.id2=0 AND " YK_DEFAULT_FLAGGED("old.record") "\nBEGIN\n"
    YK_BACKUP_SET_OFF("old") YK_SUBCLIENT_OFF("old") "END;\n"
    "DELETE FROM app_node_default;\n"
    "INSERT OR REPLACE INTO app_node_default SELECT * FROM (SELECT " YK_NODE_DEFAULT_COLUMNS("n")
    " FROM app_node n) WHERE backup_set_default OR subclient_default;\n"
    "CREATE INDEX IF NOT EXISTS entity_by_parent_second_id ON entity(parent, kind, id1) "
    "WHERE parent IS NOT NULL AND id2<>0;\n";
#undef YK_SUBCLIENT_OFF
#undef YK_SUBCLIENT_ON
#undef YK_BACKUP_SET_OFF
#undef YK_BACKUP_SET_ON
#undef YK_DEFAULT_LEVEL
#undef YK_NODE_DEFAULT_COLUMNS
#undef YK_LEVEL_FLAGGED

// Version 20: the entities of a kind sought by owner (scope) and name or
// display name: the workflow of a volume or the entity below an owner by
// its name, the RAC member of an instance and the month of a calendar by
// their display name (seeking the kind and the name alone read the
// entities of that name below every owner); and the subclients' numbers of
// streams above 1 (YK_SEVERAL_STREAMS).
const char* const kOwnerNameStep =
    "CREATE INDEX IF NOT EXISTS entity_by_scope_name ON entity(kind, scope, name);"
    "CREATE INDEX IF NOT EXISTS entity_by_scope_display ON entity(kind, scope, display);"
    "CREATE INDEX IF NOT EXISTS property_several_streams ON property(name, ekey) WHERE " YK_SEVERAL_STREAMS("") ";";

}  // namespace

const SchemaStep kSchemaSteps[] = {
    {4, kIdMarkStep, "schema step 4"},
    {5, kContentByText, "schema step 5"},
    {6, kDcVolumeStep, "schema step 6"},
    {7, kPairFieldStep, "schema step 7"},
    {8, kPendingNodeStep, "schema step 8"},
    {9, kCreatorStep, "schema step 9"},
    {10, kNodeLevelStep, "schema step 10"},
    {11, kLevelMakerStep, "schema step 11"},
    {12, kSecondIdStep, "schema step 12"},
    {13, kPolicyEvidenceStep, "schema step 13"},
    {14, kNodeNameStep, "schema step 14"},
    {15, kLevelSeekStep, "schema step 15"},
    {16, kParentIdStep, "schema step 16"},
    {17, kOwnerZeroHistoryStep, "schema step 17"},
    {18, kDefaultLevelStep, "schema step 18"},
    {19, kDefaultFlagStep, "schema step 19"},
    {20, kOwnerNameStep, "schema step 20"},
};
const int kSchemaStepCount = static_cast<int>(sizeof kSchemaSteps / sizeof kSchemaSteps[0]);

// The nodes a connection of this back end reads as standing: those without
// a mark, and a pending node to its creator's own post-create step (the
// thread whose creation it is, in the process that began it), which reads
// its node as it will stand. yk_own_creation is a function each connection
// defines (Store.cpp), so the view lives in the connection's temporary
// schema, where it stands before the stored view of the same name: the
// database file keeps a view any reader can use, the one of version 9.
const char* const kStandingView = R"sql(
CREATE TEMP VIEW IF NOT EXISTS app_node_standing AS
    SELECT * FROM main.app_node n WHERE NOT EXISTS
        (SELECT 1 FROM main.app_node_pending p WHERE p.ekey=n.ekey AND NOT yk_own_creation(p.ekey));
)sql";

}  // namespace ykbackend
