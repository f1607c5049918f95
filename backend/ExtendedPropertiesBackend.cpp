// Extended properties of a node, served for the adapters interface (kind
// 1, operations 96 load, 97 write, 98 and 99 remove). Each node whose
// extended properties are stored is one store entity of this kind, (1, n, 96), found by the text of
// its five level ids (client, agent type, instance, backup set, subclient)
// in its GUID column and made by the first write, so that its properties
// keep their history like every other property table and load as of a past
// time. The other parts of the identity record (application id, archive
// groups, names, access mode) do not name the node here. The write flag
// changes nothing in this store.
#include <string>
#include <vector>

#include "Backend.h"

namespace ykbackend {
namespace {

constexpr int kKind = AdaptersInterfaceType;
constexpr unsigned long kExtendedNode = 96;  // id2 of a node's extended-property entity

std::string clientPrefix(unsigned long clientId) { return "extended:" + std::to_string(clientId) + ":"; }

std::string nodeKey(const AppIdInfo& node)
{
    return clientPrefix(node.clientId) + std::to_string(node.appTypeId) + ":" + std::to_string(node.instanceId) +
           ":" + std::to_string(node.backupSetId) + ":" + std::to_string(node.subclientId);
}

std::int64_t findNode(Session& s, const std::string& key)
{
    Entity e;
    return findEntityBy(s, kKind, EntityColumn::Guid, key, e) && e.id2 == kExtendedNode ? e.ekey : 0;
}

std::int64_t ensureNode(Session& s, const std::string& key)
{
    if (std::int64_t found = findNode(s, key)) return found;
    Entity e;
    e.kind = kKind;
    e.id1 = nextEntityId(s, kKind);
    e.id2 = kExtendedNode;
    e.guid = key;
    insertEntity(s, e);
    return e.ekey;
}

// Runs change(session, node key) in one write transaction; the node is made
// first when create is set, and a node that is not stored changes nothing.
template <class Change>
int changeNode(const AppIdInfo& node, bool create, std::string& errorText, int* extra, const char* operation,
               Change&& change)
{
    return guarded(errorText, operation, [&] {
        const std::string key = nodeKey(node);
        Session s;
        int changed = s.write([&] {
            std::int64_t ekey = create ? ensureNode(s, key) : findNode(s, key);
            return ekey ? change(s, ekey) : 0;
        });
        if (extra) *extra = changed;
        return 0;
    });
}

}  // namespace

void removeExtendedPropertiesOfNode(Session& s, const AppIdInfo& node)
{
    // Most nodes hold none: the key is looked up first (by the GUID index).
    const std::int64_t ekey = findNode(s, nodeKey(node));
    if (!ekey) return;
    Stmt other = s.prepare(
        "SELECT 1 FROM app_node WHERE subclient=?5 AND +client=?1 AND +app_type=?2 AND +instance=?3 AND +backup_set=?4 "
        "LIMIT 1");
    other.bind(1, node.clientId).bind(2, node.appTypeId).bind(3, node.instanceId).bind(4, node.backupSetId);
    other.bind(5, node.subclientId);
    if (other.step()) return;
    removeEntity(s, ekey);
}

void removeExtendedPropertiesOfClient(Session& s, unsigned long clientId)
{
    // Every key of the client starts with its prefix, which ends in ':';
    // ';' is the character after it, so the range is one walk of the GUID
    // index.
    std::string prefix = clientPrefix(clientId), end = prefix;
    end.back() = ';';
    std::vector<std::int64_t> keys;
    {
        Stmt st = s.prepare("SELECT ekey FROM entity WHERE kind=?1 AND guid>=?2 AND guid<?3 AND id2=?4");
        st.bind(1, kKind).bind(2, prefix).bind(3, end).bind(4, kExtendedNode);
        while (st.step()) keys.push_back(st.i64(0));
    }
    for (std::int64_t ekey : keys) removeEntity(s, ekey);
}

int loadExtendedProperties(const AppIdInfo& identity, long refTime, std::string& errorText, PropCallBack* callback)
{
    static const char* const operation = "loadExtendedProperties";
    return guarded(errorText, operation, [&] {
        if (!callback) return failWith(errorText, operation, YK_BAD_ARGS, "no callback");
        const std::string key = nodeKey(identity);
        StoredProperties rows;
        {
            Session s;
            s.read([&] {
                rows.clear();
                if (std::int64_t ekey = findNode(s, key)) loadProperties(s, ekey, refTime, rows);
            });
        }
        // The callbacks run after the database is free again.
        rows.forEach([callback](const std::string& name, unsigned long type, const std::string& value,
                                unsigned long propId) { callback->getPropertiesCallback(name, type, value, propId); });
        if (rows.empty())
            return failWith(errorText, operation, YK_DB_NODATA, "no extended properties stored for " + key);
        return 0;
    });
}

int writeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records,
                            std::string& errorText, int* extra)
{
    static const char* const operation = "writeExtendedProperties";
    return guarded(errorText, operation, [&] {
        std::vector<PropertyWrite> writes;
        for (const ApplProperty* r : records) {
            if (!r) continue;
            // A name holding a NUL byte would be matched only up to it (and
            // replace another property), a value would read back cut: the
            // whole write is refused before anything is stored, as on every
            // entity's property road.
            if (holdsNul(r->getNameString()) || holdsNul(r->getValueString()))
                return refuseNul(errorText, operation, "a property name or value");
            writes.push_back(PropertyWrite{&r->getNameString(), r->getType(), &r->getValueString()});
        }
        return changeNode(identity, true, errorText, extra, operation,
                          [&](Session& s, std::int64_t ekey) { return writeProperties(s, ekey, writes); });
    });
}

int removeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records,
                             std::string& errorText, int* extra)
{
    std::vector<const std::string*> names;
    for (const ApplProperty* r : records)
        if (r) names.push_back(&r->getNameString());
    return changeNode(identity, false, errorText, extra, "removeExtendedProperties",
                      [&](Session& s, std::int64_t ekey) { return removeProperties(s, ekey, names); });
}

int removeExtendedPropertiesByName(const AppIdInfo& identity, const std::list<std::string>& names,
                                   std::string& errorText, int* extra)
{
    std::vector<const std::string*> list;
    for (const std::string& n : names) list.push_back(&n);
    return changeNode(identity, false, errorText, extra, "removeExtendedPropertiesByName",
                      [&](Session& s, std::int64_t ekey) { return removeProperties(s, ekey, list); });
}

}  // namespace ykbackend
