// Component properties and search-engine clouds (see ComponentBackend.h).
//
// A value is stored with its kind and all three arguments it came with: the
// text, the numeric (unsigned long) and the 64-bit (long long) value; for
// the numeric kinds (2, 8, 10) and the 64-bit kind (15) the other number
// column holds the same value, so a value reads back in the argument of
// whatever numeric kind asks for it. A property that is not stored reads
// as YK_PROP_NOT_FOUND.
#include "ComponentBackend.h"

#include <algorithm>
#include <cstdint>

#include "Backend.h"
#include "IdOrder.h"
#include "NotServed.h"

namespace ykbackend {
namespace {

// One row holds one value under its (comp_type, comp_id, prop_id) key, so a second write of the
// same property replaces the row instead of adding one; kind, num, i64 and text are all NOT NULL,
// so every write fills all three value columns.
const char* const kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS component_property (
    comp_type INTEGER NOT NULL,
    comp_id   INTEGER NOT NULL,
    prop_id   INTEGER NOT NULL,
    kind      INTEGER NOT NULL,
    num       INTEGER NOT NULL,
    i64       INTEGER NOT NULL,
    text      TEXT NOT NULL,
    modified  INTEGER NOT NULL,
    PRIMARY KEY (comp_type, comp_id, prop_id)
))sql";
// Serves the case-insensitive name match of kFindCloudByName, whose key is the same (comp_type,
// prop_id, text COLLATE NOCASE).
const char* const kCreateNameIndex =
    "CREATE INDEX IF NOT EXISTS component_property_by_text ON component_property(comp_type, prop_id, text COLLATE NOCASE)";
const char* const kSelectValue =
    "SELECT num, i64, text FROM component_property WHERE comp_type = ?1 AND comp_id = ?2 AND prop_id = ?3";
const char* const kUpsertValue = R"sql(
INSERT INTO component_property (comp_type, comp_id, prop_id, kind, num, i64, text, modified)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
ON CONFLICT (comp_type, comp_id, prop_id) DO UPDATE SET
    kind = excluded.kind, num = excluded.num, i64 = excluded.i64, text = excluded.text,
    modified = excluded.modified)sql";
// Id 2 is never a stored cloud, so a name is only found on a real cloud; if two clouds' names
// match without regard to case, LIMIT 1 keeps the first in YK_ID_ORDER.
const char* const kFindCloudByName =
    "SELECT comp_id FROM component_property WHERE comp_type = 1 AND prop_id = 1 AND comp_id <> 2 "
    "AND text = ?1 COLLATE NOCASE ORDER BY " YK_ID_ORDER("comp_id") " LIMIT 1";
// Rows of component type 2 count too, so a new cloud id is never one that still has values kept
// under type 2.
const char* const kHighestCloudId =
    "SELECT MAX(comp_id) FROM component_property WHERE (comp_type = 1 AND prop_id = 1) OR comp_type = 2";
const char* const kListClouds =
    "SELECT comp_id, text FROM component_property WHERE comp_type = 1 AND prop_id = 1 AND comp_id <> 2 "
    "ORDER BY " YK_ID_ORDER("comp_id");
const char* const kRemoveValues = "DELETE FROM component_property WHERE comp_type = ?1 AND comp_id = ?2";
// Removes the cloud's name row together with every type-2 value under the same id; the number of
// deleted rows tells whether anything was stored.
const char* const kRemoveCloud =
    "DELETE FROM component_property WHERE (comp_type = 1 AND prop_id = 1 AND comp_id = ?1) "
    "OR (comp_type = 2 AND comp_id = ?1)";

constexpr unsigned long kCloudNameProp = 1;
constexpr unsigned long kCloudNameLookupId = 2;    // component id of name lookups and creation
constexpr unsigned long kFirstCloudId = 3;         // never 2: that id means "by name"
constexpr unsigned long kLastCloudId = 0xFFFFFFFFUL;  // the cloud removal slot carries 32 bits
// The id mark of the clouds (Store.h): a removed cloud's id is not given
// to a new cloud.
constexpr int kCloudIdMark = -1;

// Runs at the start of every transaction before any statement; both statements are IF NOT EXISTS,
// so running them again changes nothing.
void ensureTable(Session& s)
{
    s.prepare(kCreateTable).run();
    s.prepare(kCreateNameIndex).run();
}

bool isCloudName(unsigned long propId, ComponentTypeEnum type)
{
    return type == COMPONENT_TYPE_KORVEL && propId == kCloudNameProp;
}

std::string label(ComponentTypeEnum type, unsigned long id, unsigned long propId)
{
    return "property " + std::to_string(propId) + " of component " + std::to_string(static_cast<int>(type)) +
           "/" + std::to_string(id);
}

// The cloud of that name, 0 when none.
unsigned long findCloud(Session& s, const std::string& name)
{
    Stmt q = s.prepare(kFindCloudByName);
    q.bind(1, name);
    return q.step() ? q.u64(0) : 0;
}

// Mirrors the numeric argument into the other number column, so a value written as ULONG reads
// back in i64 and an INT64 of 5 reads back as num 5; other kinds store both numbers as passed.
void storeValue(Session& s, ComponentTypeEnum type, unsigned long id, unsigned long propId, PROPERTY_ENUM kind,
                unsigned long num, long long i64, const std::string& text)
{
    switch (kind) {
    case APPMGR_PROP_BOOL:
    case APPMGR_PROP_UINT:
    case APPMGR_PROP_ULONG: i64 = static_cast<long long>(num); break;
    case APPMGR_PROP_INT64: num = static_cast<unsigned long>(i64); break;
    default: break;
    }
    // The upsert stamps modified with the current time on each write, including an overwrite.
    Stmt u = s.prepare(kUpsertValue);
    u.bind(1, static_cast<int>(type))
        .bind(2, id)
        .bind(3, propId)
        .bind(4, static_cast<int>(kind))
        .bind(5, num)
        .bind(6, static_cast<std::int64_t>(i64))
        .bind(7, text)
        .bind(8, nowSeconds());
    u.run();
}

}  // namespace

void removeComponentValues(Session& s, ComponentTypeEnum type, unsigned long componentId)
{
    ensureTable(s);
    s.prepare(kRemoveValues).bind(1, static_cast<int>(type)).bind(2, componentId).run();
}

// The kind argument is not used: all three columns come back whatever kind asks.
int readComponentProp(unsigned long propId, ComponentTypeEnum type, unsigned long componentId, PROPERTY_ENUM,
                      unsigned long& num, long long& i64, std::string& text, unsigned long& foundId,
                      std::string& errText)
{
    // The error text names the adapters-interface operation, not this function.
    static const char* const op = "AdaptersInterface::getComponentProp";
    return guarded(errText, op, [&] {
        Session s;
        // For a name lookup the text argument is the input, the cloud's name, and foundId is the
        // output.
        if (isCloudName(propId, type) && componentId == kCloudNameLookupId) {
            unsigned long cloud = s.read([&] {
                ensureTable(s);
                return findCloud(s, text);
            });
            if (!cloud)
                return failWith(errText, op, YK_PROP_NOT_FOUND, "no search engine cloud is named \"" + text + "\"");
            foundId = cloud;
            return 0;
        }
        // An ordinary property copies num, i64 and text only when its row exists; when it does
        // not, the output arguments keep the values the caller passed in.
        bool found = s.read([&] {
            ensureTable(s);
            Stmt q = s.prepare(kSelectValue);
            q.bind(1, static_cast<int>(type)).bind(2, componentId).bind(3, propId);
            if (!q.step()) return false;
            num = q.u64(0);
            i64 = static_cast<long long>(q.i64(1));
            text = q.text(2);
            return true;
        });
        if (!found) return failWith(errText, op, YK_PROP_NOT_FOUND, label(type, componentId, propId) + " is not stored");
        foundId = componentId;
        return 0;
    });
}

int writeComponentProp(unsigned long& newId, unsigned long propId, ComponentTypeEnum type, unsigned long componentId,
                       PROPERTY_ENUM kind, unsigned long num, long long i64, const std::string& text,
                       std::string& errText, bool addNew)
{
    static const char* const op = "AdaptersInterface::setComponentProp";
    return guarded(errText, op, [&] {
        Session s;
        // Only property 1 of type 1 is a cloud name; every other property is upserted as given,
        // and writing it also creates its row.
        if (!isCloudName(propId, type)) {
            s.write([&] {
                ensureTable(s);
                storeValue(s, type, componentId, propId, kind, num, i64, text);
            });
            return 0;
        }

        // A cloud's name: a new cloud, or a new name for one.
        if (componentId == kCloudNameLookupId && !addNew)
            return failWith(errText, op, YK_INVALID_DATA, "component id 2 names no search engine cloud");
        // A rename uses the cloud's own id with addNew false; a creation uses id 2 with addNew
        // true; the two mixed combinations are refused above.
        if (componentId != kCloudNameLookupId && addNew)
            return failWith(errText, op, YK_INVALID_DATA, "a new search engine cloud is made with component id 2");
        int status = 0;
        std::string why;
        unsigned long cloud = s.write([&]() -> unsigned long {
            ensureTable(s);
            unsigned long named = findCloud(s, text);
            // A name already held by this same cloud passes, so a cloud can be renamed to a change
            // of case of its own name; for a creation componentId is 2, which findCloud never
            // returns, so any match refuses.
            if (named && named != componentId) {
                status = YK_APPMGR_GENERIC_ERROR;
                why = "a search engine cloud named \"" + text + "\" is stored already";
                return 0;
            }
            unsigned long id = componentId;
            if (addNew) {
                Stmt q = s.prepare(kHighestCloudId);
                // MAX over no rows yields one NULL row, which counts as 0.
                unsigned long highest = q.step() && !q.isNull(0) ? q.u64(0) : 0;
                // Takes the id mark into account, so the id of a removed cloud is skipped: a
                // highest stored id of 5 and a mark of 7 give the new cloud id 8.
                highest = std::max(highest, idMark(s, kCloudIdMark));
                if (highest >= kLastCloudId) {
                    status = YK_APPMGR_GENERIC_ERROR;
                    why = "no search engine cloud id is left";
                    return 0;
                }
                // Below 3 the first id is 3, so ids 0 to 2 are never handed out, e.g. with nothing
                // stored and a mark of 0.
                id = highest < kFirstCloudId ? kFirstCloudId : highest + 1;
            }
            // A cloud's name is always stored as a string value, whatever kind and numbers the
            // caller passed.
            storeValue(s, type, id, propId, APPMGR_PROP_STRING, 0, 0, text);
            raiseIdMark(s, kCloudIdMark, id);
            return id;
        });
        // The failure is reported after the write callback has returned, with the status and text
        // it left.
        if (status) return failWith(errText, op, status, why);
        // A rename leaves newId as the caller passed it.
        if (addNew) newId = cloud;
        return 0;
    });
}

int listSearchEngineClouds(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getCloudList";
    // Rows are gathered into these local lists and spliced onto the caller's lists only on
    // success, so a failure leaves them as they were; on success the clouds are appended after any
    // entries already there.
    std::list<unsigned long> newIds;
    std::list<std::string> newNames;
    int status = guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            ensureTable(s);
            Stmt q = s.prepare(kListClouds);
            while (q.step()) {
                newIds.push_back(q.u64(0));
                newNames.push_back(q.text(1));
            }
        });
        return 0;
    });
    if (status == 0) {
        ids.splice(ids.end(), newIds);
        names.splice(names.end(), newNames);
    }
    return status;
}

int removeSearchEngineCloud(unsigned long cloudId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::removeCloud";
    return guarded(errText, op, [&] {
        Session s;
        // changes() counts the rows deleted by kRemoveCloud, the name row plus any type-2 values.
        int removed = s.write([&] {
            ensureTable(s);
            Stmt d = s.prepare(kRemoveCloud);
            d.bind(1, cloudId);
            d.run();
            return s.changes();
        });
        // An id with neither a name nor any values stored is reported as YK_DB_NODATA.
        if (removed == 0)
            return failWith(errText, op, YK_DB_NODATA, "search engine cloud " + std::to_string(cloudId) + " is not stored");
        return 0;
    });
}

}  // namespace ykbackend
