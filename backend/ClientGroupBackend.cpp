// Client groups (kind 10): the record, found by id or by Korvel id and name.
#include "AppMgr/ClientGroupInterface.h"
#include "Backend.h"
#include "ComponentBackend.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

// The kind tag written into each entity and passed to every lookup, so group ids and names are
// kept apart from those of other kinds.
constexpr int kKind = ClientGroupInterfaceType;

// A NUL byte in the description is refused (the entity write checks the
// name and GUID).
void encode(const _AppClientGroupInfo& r, Entity& e)
{
    // Only the description is checked here; the group id is passed so that a refusal names the
    // group.
    refuseNulText(r.description, "the description", kKind, r.clientGroupId);
    e.kind = kKind;
    e.id1 = r.clientGroupId;
    e.scope = r.KorvelId;
    e.name = r.name;
    e.guid = r.GUID;
    // The field order must match decode exactly. RecordReader reads fields by position, so
    // reordering or adding a field on one side only misreads every later field of the stored
    // records.
    e.record = RecordWriter()
                   .num(r.clientGroupId).num(r.KorvelId).num(r.userId).num(r.groupFlags).num(r.statusFlags)
                   .text(r.name).text(r.description).text(r.GUID).num(r.origKRId)
                   .str();
}

void decode(const Entity& e, _AppClientGroupInfo& r)
{
    RecordReader(e.record)
        .num(r.clientGroupId).num(r.KorvelId).num(r.userId).num(r.groupFlags).num(r.statusFlags)
        .text(r.name).text(r.description).text(r.GUID).num(r.origKRId);
    // The id comes from the entity rather than from the record bytes, so id1 wins if the two ever
    // differ.
    r.clientGroupId = e.id1;
}

std::string label(const _AppClientGroupInfo& r)
{
    // The same choice find makes: by id when it is nonzero, else by name in the Korvel. For
    // example, id 0 with name "Ops" and Korvel 2 gives: client group "Ops" of Korvel 2.
    return r.clientGroupId ? "client group " + std::to_string(r.clientGroupId)
                           : "client group \"" + r.name + "\" of Korvel " + std::to_string(r.KorvelId);
}

// Why a client group cannot take the name in the Korvel: another group of
// the Korvel holds it (names match without regard to case). Empty when it
// can.
std::string nameClash(Session& s, unsigned long korvelId, const std::string& name)
{
    Entity holder;
    if (!findEntityByScopeName(s, kKind, korvelId, name, holder)) return {};
    return "a client group named \"" + name + "\" already exists in Korvel " + std::to_string(korvelId);
}

bool find(Session& s, const _AppClientGroupInfo& r, Entity& e)
{
    // A nonzero id alone decides, and the name and Korvel are then ignored even if they name
    // another group.
    return r.clientGroupId ? findEntity(s, kKind, r.clientGroupId, 0, e)
                           : findEntityByScopeName(s, kKind, r.KorvelId, r.name, e);
}

class ClientGroupBackend final : public NotServedClientGroupInterface {
public:
    int lookupClientGroup(_AppClientGroupInfo* record, std::string& errorText, void*) override
    {
        static const char* const op = "ClientGroupInterface::lookupClientGroup";
        return guarded(errorText, op, [&] {
            if (!record) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            Entity e;
            bool found = false;
            {
                // The session lives only for the lookup and ends before decode, which works on the
                // copied entity alone.
                Session s;
                found = find(s, *record, e);
            }
            if (!found) return failWith(errorText, op, YK_DB_NODATA, label(*record) + " not found");
            decode(e, *record);
            return 0;
        });
    }

    int createClientGroup(_AppClientGroupInfo* record, std::string& errorText, void*) override
    {
        static const char* const op = "ClientGroupInterface::createClientGroup";
        return guarded(errorText, op, [&] {
            if (!record) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            Session s;
            // The write works on a copy, so the caller's record gets its id only after the insert
            // has succeeded.
            _AppClientGroupInfo stored = *record;
            // The lambda returns the refusal text, and an empty string means the group was
            // inserted. The id check, the name check and the insert all run inside this one write.
            std::string clash = s.write([&]() -> std::string {
                Entity existing;
                if (stored.clientGroupId && findEntity(s, kKind, stored.clientGroupId, 0, existing))
                    return label(stored) + " already exists";
                std::string clash = nameClash(s, stored.KorvelId, stored.name);
                if (!clash.empty()) return clash;
                // An id of 0 asks nextEntityId for a fresh one. A given id is kept because the
                // check above found it free.
                if (!stored.clientGroupId) stored.clientGroupId = nextEntityId(s, kKind);
                Entity e;
                encode(stored, e);
                insertEntity(s, e);
                return {};
            });
            if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
            record->clientGroupId = stored.clientGroupId;
            return 0;
        });
    }

    int updateClientGroup(_AppClientGroupInfo* record, std::string& errorText, void*) override
    {
        static const char* const op = "ClientGroupInterface::updateClientGroup";
        return guarded(errorText, op, [&] {
            if (!record) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            Session s;
            return s.write([&] {
                Entity e;
                if (!find(s, *record, e))
                    return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, label(*record) + " not found");
                // A new name (or Korvel) must be free there, as for a create.
                if (record->KorvelId != e.scope || !sameName(record->name, e.name)) {
                    std::string clash = nameClash(s, record->KorvelId, record->name);
                    if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
                }
                _AppClientGroupInfo stored = *record;
                // The found entity's id is kept, so a record found by name and Korvel updates that
                // group instead of writing under id 0.
                stored.clientGroupId = e.id1;
                encode(stored, e);
                updateEntity(s, e);
                // The id is passed back so that callers who looked the group up by name learn it.
                record->clientGroupId = stored.clientGroupId;
                return 0;
            });
        });
    }

    // The group with its properties and its component values, in one write.
    int removeClientGroup(unsigned long clientGroupId, std::string& errorText, void*) override
    {
        static const char* const op = "ClientGroupInterface::removeClientGroup";
        return guarded(errorText, op, [&] {
            Session s;
            const bool found = s.write([&] {
                const std::int64_t key = entityKey(s, kKind, clientGroupId, 0);
                // A zero key means no group has this id. False is returned, and the failure is
                // reported after the write ends.
                if (!key) return false;
                removeEntity(s, key);
                // Component values are keyed by the group id rather than by the entity key, so
                // they are removed in their own step.
                removeComponentValues(s, COMPONENT_TYPE_CLIENT_GROUP, clientGroupId);
                return true;
            });
            return found ? 0
                         : failWith(errorText, op, YK_APPMGR_GENERIC_ERROR,
                                    "client group " + std::to_string(clientGroupId) + " not found");
        });
    }
};

}  // namespace

// The pointer is converted to ClientGroupInterface* before becoming void*, so callers must cast it
// back to ClientGroupInterface*, not to the backend class.
void* newClientGroupInterface() { return static_cast<ClientGroupInterface*>(new ClientGroupBackend()); }

}  // namespace ykbackend
