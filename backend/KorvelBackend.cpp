// The Korvel (kind 3): the domain's own record, found by id, else by GUID,
// else by name.
#include "AppMgr/KorvelInterface.h"
#include "Backend.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

// Keeps each Korvel as one entity of kind KorvelInterfaceType with id2 0: the caller's reference
// parameters are bundled into KorvelFields, encode packs them into the record text next to the
// entity's name and GUID columns, and decode unpacks them straight back into the caller's
// variables. find picks the entity by id, else GUID, else name, and label names the Korvel in that
// same order for error text. Create and modify do their clash checks and their write inside one
// Session::write, refusing a name or GUID another Korvel already holds.
constexpr int kKind = KorvelInterfaceType;

// The record as the interface passes it: the caller's own fields.
struct KorvelFields {
    // Each field is a reference, so even a const KorvelFields lets decode, create and modify write
    // into the caller's variables.
    unsigned long& korvelId;
    unsigned long& korvelNumber;
    unsigned long& clientId;
    unsigned long& parentKorvelId;
    std::string& name;
    std::string& smtpServerName;
    std::string& userName;
    std::string& userPassword;
    std::string& timeZone;
    int& flags;
    std::string& guid;
};

// A NUL byte in a text of the record is refused (the entity write checks
// the name and GUID).
void encode(const KorvelFields& r, Entity& e)
{
    refuseNulText(r.smtpServerName, "the SMTP server name", kKind, r.korvelId);
    refuseNulText(r.userName, "the user name", kKind, r.korvelId);
    refuseNulText(r.userPassword, "the password", kKind, r.korvelId);
    refuseNulText(r.timeZone, "the time zone", kKind, r.korvelId);
    e.kind = kKind;
    e.id1 = r.korvelId;
    e.name = r.name;
    e.guid = r.guid;
    // RecordReader in decode must read the fields in exactly this order; the id, name and GUID go
    // into the record as well as into the entity's columns.
    e.record = RecordWriter()
                   .num(r.korvelId).num(r.korvelNumber).num(r.clientId).num(r.parentKorvelId)
                   .text(r.name).text(r.smtpServerName).text(r.userName).text(r.userPassword)
                   .text(r.timeZone).num(r.flags).text(r.guid)
                   .str();
}

void decode(const Entity& e, const KorvelFields& r)
{
    RecordReader(e.record)
        .num(r.korvelId).num(r.korvelNumber).num(r.clientId).num(r.parentKorvelId)
        .text(r.name).text(r.smtpServerName).text(r.userName).text(r.userPassword)
        .text(r.timeZone).num(r.flags).text(r.guid);
    // The entity's id1 wins over the id copy kept inside the record.
    r.korvelId = e.id1;
}

bool find(Session& s, const KorvelFields& r, Entity& e)
{
    // The first non-empty key decides: with korvelId 7 and a GUID given, only id 7 is looked up
    // and the GUID is not consulted.
    if (r.korvelId) return findEntity(s, kKind, r.korvelId, 0, e);
    if (!r.guid.empty()) return findEntityBy(s, kKind, EntityColumn::Guid, r.guid, e);
    if (!r.name.empty()) return findEntityBy(s, kKind, EntityColumn::Name, r.name, e);
    return false;
}

std::string label(const KorvelFields& r)
{
    if (r.korvelId) return "Korvel " + std::to_string(r.korvelId);
    if (!r.guid.empty()) return "Korvel with GUID \"" + r.guid + "\"";
    if (!r.name.empty()) return "Korvel \"" + r.name + "\"";
    return "Korvel without id, GUID or name";
}

// Why a Korvel cannot take the name: another Korvel holds it (names match
// without regard to case, as lookups do). Empty when it can.
std::string nameClash(Session& s, const std::string& name)
{
    Entity holder;
    // Any holder counts, so modify calls this only when the name actually changes, otherwise a
    // Korvel would clash with itself.
    if (name.empty() || !findEntityBy(s, kKind, EntityColumn::Name, name, holder)) return {};
    return "a Korvel named \"" + name + "\" already exists";
}

// Why a Korvel cannot take the GUID: another Korvel holds it (GUIDs match
// without regard to case, as lookups by GUID do). Empty when it can; an
// empty GUID is no one's.
std::string guidClash(Session& s, const std::string& guid)
{
    if (guid.empty() || !guidHeld(s, kKind, guid)) return {};
    return "a Korvel with GUID \"" + guid + "\" already exists";
}

// These two macros give every override the same parameter list and build KorvelFields from it in
// the same order.
#define YK_KORVEL_FIELD_PARAMS                                                                              \
    unsigned long &korvelId, unsigned long &korvelNumber, unsigned long &clientId,                          \
        unsigned long &parentKorvelId, std::string &name, std::string &smtpServerName, std::string &userName, \
        std::string &userPassword, std::string &timeZone, int &flags, std::string &guid
#define YK_KORVEL_FIELDS                                                                                    \
    KorvelFields{korvelId, korvelNumber, clientId, parentKorvelId, name, smtpServerName, userName,          \
                 userPassword, timeZone, flags, guid}

class KorvelBackend final : public NotServedKorvelInterface {
public:
    int lookupKorvel(YK_KORVEL_FIELD_PARAMS, std::string& errorText, void*) override
    {
        static const char* const op = "KorvelInterface::lookupKorvel";
        const KorvelFields r = YK_KORVEL_FIELDS;
        return guarded(errorText, op, [&] {
            Entity e;
            bool found;
            {
                // The session lives only for the lookup, so it has ended before the not-found
                // reply or the decode.
                Session s;
                found = find(s, r, e);
            }
            if (!found) return failWith(errorText, op, YK_KORVEL_NOT_FOUND, label(r) + " not found");
            decode(e, r);
            return 0;
        });
    }

    int createKorvel(YK_KORVEL_FIELD_PARAMS, std::string& errorText, void*) override
    {
        static const char* const op = "KorvelInterface::createKorvel";
        const KorvelFields r = YK_KORVEL_FIELDS;
        return guarded(errorText, op, [&] {
            unsigned long newId = r.korvelId;
            std::string newGuidText = r.guid;
            // stored points at the local newId and newGuidText, so a generated id or GUID is
            // encoded, while the caller's variables change only after the write succeeds.
            const KorvelFields stored{newId,         korvelNumber, clientId, parentKorvelId, name, smtpServerName,
                                      userName,      userPassword, timeZone, flags,          newGuidText};
            Session s;
            std::string clash = s.write([&]() -> std::string {
                Entity existing;
                // Only a given id is checked; an id of 0 is assigned by nextEntityId after every
                // check has passed.
                if (newId && findEntity(s, kKind, newId, 0, existing)) return label(r) + " already exists";
                std::string clash = nameClash(s, r.name);
                // The GUID is checked only when the name is free, so at most one clash is
                // reported.
                if (clash.empty()) clash = guidClash(s, r.guid);
                if (!clash.empty()) return clash;
                if (!newId) newId = nextEntityId(s, kKind);
                if (newGuidText.empty()) newGuidText = newGuid();
                Entity e;
                encode(stored, e);
                insertEntity(s, e);
                return {};
            });
            // An existing id, name or GUID all answer the generic error, not a not-found code.
            if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
            r.korvelId = newId;
            r.guid = newGuidText;
            return 0;
        });
    }

    int modifyKorvel(YK_KORVEL_FIELD_PARAMS, std::string& errorText, void*) override
    {
        static const char* const op = "KorvelInterface::modifyKorvel";
        const KorvelFields r = YK_KORVEL_FIELDS;
        return guarded(errorText, op, [&] {
            Session s;
            return s.write([&] {
                Entity e;
                // The same id-then-GUID-then-name order applies, so a modify with korvelId 0 can
                // find its Korvel by GUID.
                if (!find(s, r, e)) return failWith(errorText, op, YK_KORVEL_NOT_FOUND, label(r) + " not found");
                // A new name and a new GUID must be free, as for a create.
                if (!sameName(r.name, e.name)) {
                    std::string clash = nameClash(s, r.name);
                    if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
                }
                if (!sameName(r.guid, e.guid)) {
                    std::string clash = guidClash(s, r.guid);
                    if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
                }
                // The stored id is kept even when the Korvel was found by GUID or name, and it is
                // handed back to the caller below.
                unsigned long id = e.id1;
                // Unlike create, no GUID is generated here: the caller's GUID, even an empty one,
                // is stored as given.
                const KorvelFields stored{id,       korvelNumber, clientId, parentKorvelId, name, smtpServerName,
                                          userName, userPassword, timeZone, flags,          guid};
                encode(stored, e);
                updateEntity(s, e);
                r.korvelId = id;
                return 0;
            });
        });
    }

    int removeKorvel(unsigned long korvelId, std::string& errorText, void*) override
    {
        static const char* const op = "KorvelInterface::removeKorvel";
        return guarded(errorText, op, [&] {
            bool found = removeStoredEntity(kKind, korvelId, 0);
            return found ? 0
                         : failWith(errorText, op, YK_KORVEL_NOT_FOUND,
                                    "Korvel " + std::to_string(korvelId) + " not found");
        });
    }
};

#undef YK_KORVEL_FIELD_PARAMS
#undef YK_KORVEL_FIELDS

}  // namespace

// Cast to KorvelInterface* before the conversion to void*, so a cast back yields the right base
// pointer.
void* newKorvelInterface() { return static_cast<KorvelInterface*>(new KorvelBackend()); }

}  // namespace ykbackend
