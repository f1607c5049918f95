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
            bool stored = findEntity(s, ref.kind, ref.id1, ref.id2, e);
            NamedRecord r;
            if (stored) decode(e, r);
            e.kind = ref.kind;
            e.id1 = ref.id1;
            e.id2 = ref.id2;
            e.name = in.name;
            if (!in.guid.empty()) e.guid = in.guid;
            else if (e.guid.empty()) e.guid = newGuid();
            if (setOrigin) r.origKrId = in.origKrId;
            e.record = RecordWriter().num(in.flags).num(in.krpId).num(in.krpTime).num(r.origKrId).str();
            putEntity(s, e, stored);
        });
        return 0;
    });
}

}  // namespace ykbackend
