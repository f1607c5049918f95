#include "NamedRecord.h"

#include "RecordCodec.h"

namespace ykbackend {

namespace {

void decode(const Entity& e, NamedRecord& out)
{
    RecordReader(e.record).num(out.flags).num(out.krpId).num(out.krpTime).num(out.origKrId);
    out.name = e.name;
    out.guid = e.guid;
    out.modified = static_cast<unsigned long>(e.modified);
    out.id = e.id1;
}

// The siblings a named record's name must differ from: the records of its
// kind below the same owner, and those that nodes standing on the record
// hold at its level beside it (the same Korvel, client, agent type and the
// levels above). ?1 the kind, ?2 the record's id, ?3 the name, ?4 the
// owner's row key (0: none).
//
// Each is sought by the name: below the owner in entity_by_parent_name, and
// beside the record in the nodes' level names (app_node_name, whose indexes
// lead with the levels above and the name), once for each distinct place
// (`above`) of the nodes on the record; the record of each level found
// must hold the name now. So a rename reads the nodes on the record and the
// levels of that name, not every level of its client or below its owner.
#define YK_SIBLING_NAMED(level, above, sameAbove)                                                             \
    "SELECT 1 FROM entity o WHERE ?4<>0 AND o.parent=?4 AND o.kind=?1 AND o.name=?3 AND o.id1<>?2 "          \
    "UNION ALL SELECT 1 FROM (SELECT DISTINCT korvel, client, app_type" above " FROM app_node WHERE " level    \
    "=?2) g CROSS JOIN app_node_name m ON m.korvel=g.korvel AND m.client=g.client AND m.app_type=g.app_type"   \
    sameAbove " AND m." level "_name=?3 AND m." level "<>?2 CROSS JOIN entity o ON o.kind=?1 AND "             \
    "o.id1=m." level " AND o.id2=0 AND o.name=?3 LIMIT 1"

// Whether a sibling of the stored record already holds the name (names
// compared as the name column compares them).
bool siblingHolds(Session& s, const Entity& e, const std::string& name)
{
    const char* sql = nullptr;
    switch (e.kind) {
    case InstInterfaceType: sql = YK_SIBLING_NAMED("instance", "", ""); break;
    case BSInterfaceType: sql = YK_SIBLING_NAMED("backup_set", ", instance", " AND m.instance=g.instance"); break;
    case SCInterfaceType:
        sql = YK_SIBLING_NAMED("subclient", ", instance, backup_set",
                               " AND m.instance=g.instance AND m.backup_set=g.backup_set");
        break;
    default: return false;
    }
    Stmt st = s.prepare(sql);
    st.bind(1, e.kind).bind(2, e.id1).bind(3, name).bind(4, e.parent);
    return st.step();
}

#undef YK_SIBLING_NAMED

// A backup set has a status of its own for a name that is taken; the other
// kinds answer as clients and client groups do.
int nameTakenStatus(int kind) { return kind == BSInterfaceType ? YK_BS_ALREADY_EXISTS : YK_APPMGR_GENERIC_ERROR; }

}  // namespace

int lookupNamedRecord(const EntityRef& ref, NamedRecord& out, std::string& errorText, const char* operation)
{
    return guarded(errorText, operation, [&] {
        Entity e;
        bool found;
        {
            Session s;
            found = findEntity(s, ref.kind, ref.id1, ref.id2, e);
        }
        if (!found) return failWith(errorText, operation, YK_DB_NODATA, entityLabel(ref) + " not found");
        decode(e, out);
        return 0;
    });
}

int lookupNamedRecordByGuid(int kind, const std::string& guid, NamedRecord& out, std::string& errorText,
                            const char* operation)
{
    return guarded(errorText, operation, [&] {
        Entity e;
        bool found = false;
        if (!guid.empty()) {
            Session s;
            found = findEntityBy(s, kind, EntityColumn::Guid, guid, e);
        }
        if (!found) return failWith(errorText, operation, YK_DB_NODATA, "nothing stored with GUID \"" + guid + "\"");
        decode(e, out);
        return 0;
    });
}

int storeNamedRecord(const EntityRef& ref, const NamedRecord& in, bool setOrigin, std::string& errorText,
                     const char* operation)
{
    return guarded(errorText, operation, [&] {
        if (!ref.id1) return failWith(errorText, operation, YK_BAD_ARGS, std::string(ref.what) + " id 0");
        Session s;
        s.write([&] {
            Entity e;
            if (!findEntity(s, ref.kind, ref.id1, ref.id2, e))
                throw StoreError(ref.notFound, entityLabel(ref) + " not found");
            // A new name must be free among the record's siblings.
            if (!in.name.empty() && !sameName(in.name, e.name) && siblingHolds(s, e, in.name))
                throw StoreError(nameTakenStatus(ref.kind),
                                 "a sibling of " + entityLabel(ref) + " is named \"" + in.name + "\" already");
            NamedRecord r;
            decode(e, r);
            e.name = in.name;
            if (!in.guid.empty()) e.guid = in.guid;
            else if (e.guid.empty()) e.guid = newGuid();
            if (setOrigin) r.origKrId = in.origKrId;
            e.record = RecordWriter().num(in.flags).num(in.krpId).num(in.krpTime).num(r.origKrId).str();
            updateEntity(s, e);
        });
        return 0;
    });
}

}  // namespace ykbackend
