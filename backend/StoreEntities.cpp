// The entity table of the store: finding, numbering, storing and removing
// entities (see Store.h).
#include "Store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "AppMgr/appMgrStructDefines.h"
#include "IdOrder.h"

namespace ykbackend {

namespace {

#define YK_ENTITY_COLUMNS "ekey, kind, id1, id2, scope, parent, name, host, port, guid, display, record, modified"

bool readEntity(Stmt& stmt, Entity& out)
{
    if (!stmt.step()) return false;
    out.ekey = stmt.i64(0);
    out.kind = static_cast<int>(stmt.i64(1));
    out.id1 = stmt.u64(2);
    out.id2 = stmt.u64(3);
    out.scope = stmt.u64(4);
    out.parent = stmt.isNull(5) ? 0 : stmt.i64(5);
    out.name = stmt.text(6);
    out.host = stmt.text(7);
    out.port = stmt.u64(8);
    out.guid = stmt.text(9);
    out.display = stmt.text(10);
    out.record = stmt.text(11);
    out.modified = stmt.i64(12);
    return true;
}

}  // namespace

bool findEntity(Session& s, int kind, unsigned long id1, unsigned long id2, Entity& out)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND id1=?2 AND id2=?3");
    stmt.bind(1, kind).bind(2, id1).bind(3, id2);
    return readEntity(stmt, out);
}

std::vector<Entity> listEntities(Session& s, int kind)
{
    std::vector<Entity> out;
    for (const auto& half : kIdHalves) {
        Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND id1 BETWEEN ?98 AND ?99 "
                              "ORDER BY id1, " YK_ID_ORDER("id2"));
        stmt.bind(1, kind).bind(98, half[0]).bind(99, half[1]);
        for (Entity e; readEntity(stmt, e);) out.push_back(e);
    }
    return out;
}

bool findEntityBy(Session& s, int kind, EntityColumn column, const std::string& value, Entity& out)
{
    const char* sql = nullptr;
    switch (column) {
    case EntityColumn::Name:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND name=?2 "
              "ORDER BY " YK_ID_ORDER("id1") " LIMIT 1";
        break;
    case EntityColumn::Host:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND host=?2 "
              "ORDER BY " YK_ID_ORDER("id1") " LIMIT 1";
        break;
    case EntityColumn::Guid:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND guid=?2 "
              "ORDER BY " YK_ID_ORDER("id1") " LIMIT 1";
        break;
    case EntityColumn::Display:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND display=?2 "
              "ORDER BY " YK_ID_ORDER("id1") " LIMIT 1";
        break;
    }
    Stmt stmt = s.prepare(sql);
    stmt.bind(1, kind).bind(2, value);
    return readEntity(stmt, out);
}

bool findEntityByHostPort(Session& s, int kind, const std::string& host, unsigned long port, Entity& out)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS
                          " FROM entity WHERE kind=?1 AND host=?2 AND port=?3 ORDER BY " YK_ID_ORDER("id1") " LIMIT 1");
    stmt.bind(1, kind).bind(2, host).bind(3, port);
    return readEntity(stmt, out);
}

bool findEntityByScopeName(Session& s, int kind, unsigned long scope, const std::string& name, Entity& out)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS
                          " FROM entity WHERE kind=?1 AND scope=?2 AND name=?3 "
                          "ORDER BY " YK_ID_ORDER("id1") " LIMIT 1");
    stmt.bind(1, kind).bind(2, scope).bind(3, name);
    return readEntity(stmt, out);
}

bool guidHeld(Session& s, int kind, const std::string& guid)
{
    Stmt stmt = s.prepare("SELECT 1 FROM entity WHERE kind=?1 AND guid=?2 LIMIT 1");
    stmt.bind(1, kind).bind(2, guid);
    return stmt.step();
}

bool nameHeld(Session& s, int kind, const std::string& name)
{
    Stmt stmt = s.prepare("SELECT 1 FROM entity WHERE kind=?1 AND name=?2 LIMIT 1");
    stmt.bind(1, kind).bind(2, name);
    return stmt.step();
}

std::int64_t entityKey(Session& s, int kind, unsigned long id1, unsigned long id2)
{
    Stmt stmt = s.prepare("SELECT ekey FROM entity WHERE kind=?1 AND id1=?2 AND id2=?3");
    stmt.bind(1, kind).bind(2, id1).bind(3, id2);
    return stmt.step() ? stmt.i64(0) : 0;
}

unsigned long idMark(Session& s, int kind)
{
    Stmt stmt = s.prepare("SELECT high FROM id_mark WHERE kind=?1");
    stmt.bind(1, kind);
    return stmt.step() ? stmt.u64(0) : 0;
}

void raiseIdMark(Session& s, int kind, unsigned long id)
{
    if (static_cast<std::int64_t>(id) <= 0) return;
    Stmt stmt = s.prepare(
        "INSERT INTO id_mark (kind, high) VALUES (?1, ?2) ON CONFLICT (kind) DO UPDATE SET high=excluded.high "
        "WHERE high<excluded.high");
    stmt.bind(1, kind).bind(2, id).run();
}

unsigned long nextEntityId(Session& s, int kind)
{
    // Stored entities raise their kind's mark themselves (the id_mark triggers).
    const std::int64_t high = static_cast<std::int64_t>(idMark(s, kind));
    if (high < INT64_MAX) return static_cast<unsigned long>(high + 1);
    // The top id is taken: the lowest free one.
    Stmt stmt = s.prepare(
        "SELECT MIN(free) FROM ("
        "SELECT 1 AS free WHERE NOT EXISTS (SELECT 1 FROM entity WHERE kind=?1 AND id1=1) "
        "UNION ALL "
        "SELECT e.id1 + 1 FROM entity e WHERE e.kind=?1 AND e.id1>0 AND e.id1<9223372036854775807 "
        "AND NOT EXISTS (SELECT 1 FROM entity n WHERE n.kind=?1 AND n.id1=e.id1+1))");
    stmt.bind(1, kind);
    if (!stmt.step() || stmt.isNull(0))
        throw StoreError(YK_APPMGR_GENERIC_ERROR, "AppMgr database " + s.path() + ": no free id left");
    return stmt.u64(0);
}

bool sameName(const std::string& a, const std::string& b)
{
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

namespace {

void bindEntity(Stmt& stmt, const Entity& e)
{
    stmt.bind(1, e.kind).bind(2, e.id1).bind(3, e.id2).bind(4, e.scope);
    if (e.parent) stmt.bind(5, e.parent);
    else stmt.bindNull(5);
    stmt.bind(6, e.name).bind(7, e.host).bind(8, e.port).bind(9, e.guid).bind(10, e.display);
    stmt.bind(11, e.record).bind(12, e.modified);
}

}  // namespace

void insertEntity(Session& s, Entity& e)
{
    refuseNulText(e.name, "the name", e.kind, e.id1, e.id2);
    refuseNulText(e.host, "the host name", e.kind, e.id1, e.id2);
    refuseNulText(e.guid, "the GUID", e.kind, e.id1, e.id2);
    refuseNulText(e.display, "the display name", e.kind, e.id1, e.id2);
    e.modified = nowSeconds();
    Stmt stmt = s.prepare(
        "INSERT INTO entity (kind, id1, id2, scope, parent, name, host, port, guid, display, record, modified) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    bindEntity(stmt, e);
    stmt.run();
    e.ekey = s.lastInsertId();
}

namespace {

// The columns of an entity row that indexes hold, in groups that change
// together: an update rewrites the index entries of every column it sets,
// even to the value it holds, and an entry of a GUID (random) or name lies
// anywhere in its index. Each group's statement sets it with the unindexed
// columns (record, modified), which every update writes.
enum EntityGroup { kKeys, kParent, kName, kHost, kGuid, kDisplay, kGroups };
const char* const kSetGroup[kGroups] = {
    "UPDATE entity SET kind=?1, id1=?2, id2=?3, scope=?4, record=?11, modified=?12 WHERE ekey=?13",
    "UPDATE entity SET parent=?5, record=?11, modified=?12 WHERE ekey=?13",
    "UPDATE entity SET name=?6, record=?11, modified=?12 WHERE ekey=?13",
    "UPDATE entity SET host=?7, port=?8, record=?11, modified=?12 WHERE ekey=?13",
    "UPDATE entity SET guid=?9, record=?11, modified=?12 WHERE ekey=?13",
    "UPDATE entity SET display=?10, record=?11, modified=?12 WHERE ekey=?13",
};

// Which groups of the stored row differ from the entity (texts byte for
// byte: a name that changes its case is written); every group for a row
// not stored. Refuses a NUL byte in a text the row does not hold yet: one
// read from the row and written back unchanged passes.
void changedGroups(Session& s, const Entity& e, bool (&changed)[kGroups])
{
    Stmt was = s.prepare("SELECT kind, id1, id2, scope, parent, name, host, port, guid, display FROM entity "
                         "WHERE ekey=?1");
    was.bind(1, e.ekey);
    const bool stored = was.step();
    auto check = [&](const std::string& text, int column, const char* what) {
        if (holdsNul(text) && !(stored && was.text(column) == text)) refuseNulText(text, what, e.kind, e.id1, e.id2);
    };
    check(e.name, 5, "the name");
    check(e.host, 6, "the host name");
    check(e.guid, 8, "the GUID");
    check(e.display, 9, "the display name");
    for (bool& group : changed) group = !stored;
    if (!stored) return;
    changed[kKeys] = was.i64(0) != e.kind || was.u64(1) != e.id1 || was.u64(2) != e.id2 || was.u64(3) != e.scope;
    changed[kParent] = (was.isNull(4) ? 0 : was.i64(4)) != e.parent;
    changed[kName] = was.text(5) != e.name;
    changed[kHost] = was.text(6) != e.host || was.u64(7) != e.port;
    changed[kGuid] = was.text(8) != e.guid;
    changed[kDisplay] = was.text(9) != e.display;
}

}  // namespace

void updateEntity(Session& s, Entity& e)
{
    bool changed[kGroups];
    changedGroups(s, e, changed);
    int groups = 0, group = 0;
    for (int g = 0; g < kGroups; ++g)
        if (changed[g]) ++groups, group = g;
    e.modified = nowSeconds();
    const char* const sql =
        groups == 0   ? "UPDATE entity SET record=?11, modified=?12 WHERE ekey=?13"
        : groups == 1 ? kSetGroup[group]
                      : "UPDATE entity SET kind=?1, id1=?2, id2=?3, scope=?4, parent=?5, name=?6, host=?7, port=?8, "
                        "guid=?9, display=?10, record=?11, modified=?12 WHERE ekey=?13";
    Stmt stmt = s.prepare(sql);
    bindEntity(stmt, e);
    stmt.bind(13, e.ekey);
    stmt.run();
}

void removeEntity(Session& s, std::int64_t ekey)
{
    // The history has no foreign key (it outlives removed properties), so
    // it goes first, for the entity and everything it owns. An entity that
    // owns none (a node's application row, a level no node stands on any
    // more: what removals take node by node) needs no walk of what it owns,
    // which costs temporary tables of its own.
    bool owns;
    {
        Stmt stmt = s.prepare("SELECT 1 FROM entity WHERE parent=?1 LIMIT 1");
        stmt.bind(1, ekey);
        owns = stmt.step();
    }
    if (owns) {
        Stmt stmt = s.prepare(
            "WITH RECURSIVE owned(k) AS (SELECT ?1 UNION SELECT ekey FROM entity, owned WHERE parent=owned.k) "
            "DELETE FROM property_history WHERE ekey IN (SELECT k FROM owned)");
        stmt.bind(1, ekey).run();
    } else {
        Stmt stmt = s.prepare("DELETE FROM property_history WHERE ekey=?1");
        stmt.bind(1, ekey).run();
    }
    Stmt stmt = s.prepare("DELETE FROM entity WHERE ekey=?1");
    stmt.bind(1, ekey).run();
}


bool holdsNul(const std::string& text) { return std::memchr(text.data(), 0, text.size()) != nullptr; }

void refuseNulText(const std::string& text, const char* what, int kind, unsigned long id1, unsigned long id2)
{
    if (!holdsNul(text)) return;
    std::string entity = "the entity of kind " + std::to_string(kind);
    entity += id2 ? " and ids " + std::to_string(id1) + ", " + std::to_string(id2) : " and id " + std::to_string(id1);
    throw StoreError(YK_INVALID_DATA, std::string(what) + " of " + entity + " holds a NUL byte");
}

void putEntity(Session& s, Entity& e, bool stored)
{
    if (stored)
        updateEntity(s, e);
    else
        insertEntity(s, e);
}

}  // namespace ykbackend
