// The properties of stored entities and their history (see Store.h).
#include "Store.h"

#include <mutex>

namespace ykbackend {

namespace {

// One load buffer kept between loads: a load of many rows would otherwise
// grow its buffers (copying what they hold, and touching fresh pages) each
// time again. Its lock is only ever tried: a load that finds it taken (by
// another thread, or by one that held it when the process forked) works
// with a buffer of its own.
struct SpareLoadBuffer {
    // Only ever try-locked, so a load never waits for another thread's spare buffer.
    std::mutex mutex;
    StoredProperties rows;
    // Set by release when it stores a buffer and cleared by take when it moves it out, so a buffer
    // already moved out is never handed out again.
    bool held = false;
};

SpareLoadBuffer& spareLoadBuffer()
{
    // A function-local static, built on first use, so the spare exists only once some load asks
    // for it.
    static SpareLoadBuffer spare;
    return spare;
}

// 16 << 20 is 16 777 216 bytes (16 MiB); release drops any buffer whose capacity is above this
// instead of keeping it.
constexpr size_t kKeptLoadBufferBytes = size_t(16) << 20;

}  // namespace

// Hands out the kept buffer only if the lock is free and a buffer is held; otherwise it returns a
// fresh, empty StoredProperties.
StoredProperties StoredProperties::take()
{
    SpareLoadBuffer& spare = spareLoadBuffer();
    std::unique_lock<std::mutex> lock(spare.mutex, std::try_to_lock);
    if (!lock.owns_lock() || !spare.held) return StoredProperties();
    spare.held = false;
    return std::move(spare.rows);
}

void StoredProperties::release(StoredProperties&& rows) noexcept
{
    // The buffer is cleared here, before the lock, so only the move is done under the lock.
    if (rows.capacityBytes() > kKeptLoadBufferBytes) return;
    rows.clear();
    SpareLoadBuffer& spare = spareLoadBuffer();
    std::unique_lock<std::mutex> lock(spare.mutex, std::try_to_lock);
    // Of two buffers, the one with more capacity stays spare: an incoming buffer no larger than
    // the held one is left with the caller.
    if (!lock.owns_lock() || (spare.held && spare.rows.capacityBytes() >= rows.capacityBytes())) return;
    spare.rows = std::move(rows);
    spare.held = true;
}

// Appends without clearing, so callers clear first. The column indexes follow every SELECT below:
// name 0, type 1, value 2, prop_id 3. Name and value text go into the shared text_ store, and each
// row keeps what appendText returns.
void StoredProperties::collect(Stmt& stmt)
{
    while (stmt.step()) {
        Row row;
        row.type = stmt.u64(1);
        row.propId = stmt.u64(3);
        row.name = stmt.appendText(0, text_);
        row.value = stmt.appendText(2, text_);
        rows_.push_back(row);
    }
}

void loadProperties(Session& s, std::int64_t ekey, std::int64_t refTime, StoredProperties& out)
{
    out.clear();
    // A refTime of 0 or less reads the current values. A positive one reads the value current at
    // that time: a current row that began by then, or a history row whose interval [valid_from,
    // valid_to) holds it. If a value began at 100 and was replaced at 200, refTime 150 finds the
    // history row and 200 finds the current row.
    if (refTime <= 0) {
        Stmt stmt = s.prepare("SELECT name, type, value, prop_id FROM property WHERE ekey=?1 ORDER BY prop_id");
        stmt.bind(1, ekey);
        out.collect(stmt);
    } else {
        Stmt stmt = s.prepare(
            "SELECT name, type, value, prop_id FROM property WHERE ekey=?1 AND valid_from<=?2 "
            "UNION ALL "
            "SELECT name, type, value, prop_id FROM property_history "
            "WHERE ekey=?1 AND valid_from<=?2 AND valid_to>?2 "
            "ORDER BY 4");
        stmt.bind(1, ekey).bind(2, refTime);
        out.collect(stmt);
    }
}

// If no entity has this kind and ids, the subquery yields NULL, ekey=NULL matches nothing, and out
// stays empty.
void loadPropertiesOf(Session& s, int kind, unsigned long id1, unsigned long id2, std::int64_t refTime,
                      StoredProperties& out)
{
    out.clear();
    if (refTime <= 0) {
        Stmt stmt = s.prepare(
            "SELECT name, type, value, prop_id FROM property "
            "WHERE ekey=(SELECT ekey FROM entity WHERE kind=?3 AND id1=?4 AND id2=?5) ORDER BY prop_id");
        stmt.bind(3, kind).bind(4, static_cast<std::int64_t>(id1)).bind(5, static_cast<std::int64_t>(id2));
        out.collect(stmt);
    } else {
        Stmt stmt = s.prepare(
            "WITH e(ekey) AS (SELECT ekey FROM entity WHERE kind=?3 AND id1=?4 AND id2=?5) "
            "SELECT name, type, value, prop_id FROM property WHERE ekey=(SELECT ekey FROM e) AND valid_from<=?2 "
            "UNION ALL "
            "SELECT name, type, value, prop_id FROM property_history "
            "WHERE ekey=(SELECT ekey FROM e) AND valid_from<=?2 AND valid_to>?2 "
            "ORDER BY 4");
        stmt.bind(2, refTime).bind(3, kind).bind(4, static_cast<std::int64_t>(id1)).bind(5, static_cast<std::int64_t>(id2));
        out.collect(stmt);
    }
}

// Returns false and leaves value untouched when no row matches. Otherwise value becomes the first
// match in prop_id order.
bool loadProperty(Session& s, std::int64_t ekey, std::int64_t refTime, const std::string& name, std::string& value)
{
    Stmt stmt = refTime <= 0
                    ? s.prepare("SELECT value FROM property WHERE ekey=?1 AND name=?3 ORDER BY prop_id LIMIT 1")
                    : s.prepare("SELECT value, prop_id FROM property WHERE ekey=?1 AND name=?3 AND valid_from<=?2 "
                                "UNION ALL "
                                "SELECT value, prop_id FROM property_history "
                                "WHERE ekey=?1 AND name=?3 AND valid_from<=?2 AND valid_to>?2 "
                                "ORDER BY 2 LIMIT 1");
    stmt.bind(1, ekey).bind(3, name);
    // Only the as-of statement has a ?2 parameter.
    if (refTime > 0) stmt.bind(2, refTime);
    if (!stmt.step()) return false;
    value.clear();
    stmt.appendText(0, value);
    return true;
}

int writeProperties(Session& s, std::int64_t ekey, const std::vector<PropertyWrite>& records)
{
    const std::int64_t now = nowSeconds();
    int changed = 0;
    for (const PropertyWrite& r : records) {
        // When type and value are unchanged, the upsert's WHERE skips the update, so changes() is
        // 0. A real change moves valid_from to now, and the schema trigger copies the replaced
        // value into history.
        Stmt stmt = s.prepare(
            "INSERT INTO property (ekey, name, type, value, valid_from) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (ekey, name) DO UPDATE SET type=excluded.type, value=excluded.value, "
            "valid_from=excluded.valid_from "
            "WHERE type IS NOT excluded.type OR value IS NOT excluded.value");
        stmt.bind(1, ekey).bind(2, *r.name).bind(3, static_cast<std::int64_t>(r.type)).bind(4, *r.value).bind(5, now);
        stmt.run();
        changed += s.changes();
    }
    return changed;
}

// Returns 1 if a row was added or changed, 0 if the value was already stored, and -1 if no such
// entity exists. INSERT ... SELECT adds nothing when the entity lookup finds no row.
int writeOneProperty(Session& s, int kind, unsigned long id1, unsigned long id2, const PropertyWrite& record)
{
    {
        Stmt stmt = s.prepare(
            "INSERT INTO property (ekey, name, type, value, valid_from) "
            "SELECT ekey, ?4, ?5, ?6, ?7 FROM entity WHERE kind=?1 AND id1=?2 AND id2=?3 "
            "ON CONFLICT (ekey, name) DO UPDATE SET type=excluded.type, value=excluded.value, "
            "valid_from=excluded.valid_from "
            "WHERE type IS NOT excluded.type OR value IS NOT excluded.value");
        stmt.bind(1, kind)
            .bind(2, static_cast<std::int64_t>(id1))
            .bind(3, static_cast<std::int64_t>(id2))
            .bind(4, *record.name)
            .bind(5, static_cast<std::int64_t>(record.type))
            .bind(6, *record.value)
            .bind(7, nowSeconds());
        stmt.run();
        if (s.changes() > 0) return 1;
    }
    // Nothing changed: the value was already stored, or the entity is not.
    return entityKey(s, kind, id1, id2) ? 0 : -1;
}

int removeProperties(Session& s, std::int64_t ekey, const std::vector<const std::string*>& names)
{
    const std::int64_t now = nowSeconds();
    int removed = 0;
    for (const std::string* name : names) {
        {
            // The removed value is kept in history, ending now, unless it began in this same
            // second; this is the same whole-second rule the update trigger follows.
            Stmt keep = s.prepare(
                "INSERT INTO property_history (prop_id, ekey, name, type, value, valid_from, valid_to) "
                "SELECT prop_id, ekey, name, type, value, valid_from, ?3 FROM property "
                "WHERE ekey=?1 AND name=?2 AND valid_from<?3");
            keep.bind(1, ekey).bind(2, *name).bind(3, now).run();
        }
        Stmt stmt = s.prepare("DELETE FROM property WHERE ekey=?1 AND name=?2");
        stmt.bind(1, ekey).bind(2, *name).run();
        // A name with no stored property deletes nothing and adds 0 to the count.
        removed += s.changes();
    }
    return removed;
}

}  // namespace ykbackend
