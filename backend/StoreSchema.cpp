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
// (or by an earlier back end) has no row here and is judged by its links and
// by the nodes that stood on it (madeByNodeCreation in AppIdBackend.cpp).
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

// Version 13: replication pair fields found by their value. A volume's
// pairs are the pairs whose destination GUID field holds the volume's GUID
// (compared without regard to case, as GUIDs are), now or as of a past
// time; without these each such question read every field of every pair.
// The text leads: a statement that names a field code without a text (every
// pair holds the same codes) finds nothing here to prefer over the pair ids'
// index. With the pair id in it, the current fields are read from the index
// alone.
const char* const kPairFieldByText = R"sql(
CREATE INDEX IF NOT EXISTS pair_field_by_text ON pair_field(text COLLATE NOCASE, code, pair_id);
CREATE INDEX IF NOT EXISTS pair_field_history_by_text ON pair_field_history(text COLLATE NOCASE, code);
)sql";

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
    {13, kPairFieldByText, "schema step 13"},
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
