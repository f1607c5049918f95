// Snapshot information records (kind 11), one store entity per control id
// with the whole record as its fields. A control id of 0 names no record:
// it is never stored, and a lookup or removal with it finds nothing. The
// record's password is kept as the caller hands it.
#include <list>
#include <string>

#include "Backend.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

// All records here share this entity kind; with the control id and a second id of 0 it forms the
// key passed to findEntity and removeStoredEntity.
constexpr int kKind = SnapInterfaceType;

std::string encode(const _AppSnapInfo& r)
{
    RecordWriter w;
    // The field order is the stored format: decode reads the fields back in the same order, so a
    // new field must be appended in both places. The control id is not encoded; it travels as the
    // entity's id1.
    w.num(r.snapId).text(r.auxText1).text(r.arrayId).text(r.auxText2).text(r.hostName).num(r.auxNumber1);
    w.text(r.userName).text(r.userPswd).num(r.flags).num(r.auxNumber2).num(r.auxNumber3).text(r.description);
    w.text(r.deviceGroup).num(r.options);
    return w.str();
}

void decode(const Entity& e, _AppSnapInfo& r)
{
    // The record is reset first so none of the caller's old values survive, and controlId then
    // comes from the entity key, not from the encoded text.
    r = _AppSnapInfo();
    r.controlId = e.id1;
    RecordReader(e.record)
        .num(r.snapId).text(r.auxText1).text(r.arrayId).text(r.auxText2).text(r.hostName).num(r.auxNumber1)
        .text(r.userName).text(r.userPswd).num(r.flags).num(r.auxNumber2).num(r.auxNumber3).text(r.description)
        .text(r.deviceGroup).num(r.options);
}

// For example, label(42) gives "snap info 42", which is used in the not-found and already-stored
// messages.
std::string label(unsigned long controlId) { return "snap info " + std::to_string(controlId); }

// Create needs the record to be absent, Update needs it present, and Store writes in either case.
enum class Write { Create, Update, Store };

// Stores one record inside the session's transaction; false when the
// record's presence does not suit the write.
bool storeRecord(Session& s, const _AppSnapInfo& r, Write how)
{
    Entity e;
    bool stored = findEntity(s, kKind, r.controlId, 0, e);
    // Store never fails here, so false means either a create of an existing id or an update of a
    // missing one.
    if ((how == Write::Create && stored) || (how == Write::Update && !stored)) return false;
    e.kind = kKind;
    e.id1 = r.controlId;
    e.host = r.hostName;
    e.record = encode(r);
    // stored tells putEntity whether the entity already exists, as found by the lookup just above.
    putEntity(s, e, stored);
    return true;
}

int write(const _AppSnapInfo* r, Write how, std::string& errorText, const char* operation)
{
    return guarded(errorText, operation, [&] {
        if (!r) return failWith(errorText, operation, YK_BAD_ARGS, "no record");
        if (r->controlId == 0) return failWith(errorText, operation, YK_BAD_ARGS, "control id 0");
        Session s;
        // A false result from storeRecord is mapped by the write mode: Create reports the id as
        // already stored, anything else as not found.
        if (s.write([&] { return storeRecord(s, *r, how); })) return 0;
        if (how == Write::Create)
            return failWith(errorText, operation, YK_INVALID_DATA, label(r->controlId) + " is already stored");
        return failWith(errorText, operation, YK_DB_NODATA, label(r->controlId) + " not found");
    });
}

class SnapBackend final : public NotServedSnapInterface {
public:
    int lookupSnapInfo(_AppSnapInfo* info, std::string& errorText, void*) override
    {
        const char* op = "SnapInterface::lookupSnapInfo";
        return guarded(errorText, op, [&] {
            if (!info) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            Entity e;
            bool found = false;
            // Id 0 is answered as not found without opening a session, giving the text "snap info
            // 0 not found".
            if (info->controlId != 0) {
                Session s;
                found = findEntity(s, kKind, info->controlId, 0, e);
            }
            if (!found) return failWith(errorText, op, YK_DB_NODATA, label(info->controlId) + " not found");
            // The caller's record is overwritten only here; a failed lookup leaves it as it was.
            decode(e, *info);
            return 0;
        });
    }
    int createSnapInfo(_AppSnapInfo* info, std::string& errorText, void*) override
    {
        return write(info, Write::Create, errorText, "SnapInterface::createSnapInfo");
    }
    int updateSnapInfo(_AppSnapInfo* info, std::string& errorText, void*) override
    {
        return write(info, Write::Update, errorText, "SnapInterface::updateSnapInfo");
    }
    int setSnapInfo(_AppSnapInfo* info, std::string& errorText, void*) override
    {
        return write(info, Write::Store, errorText, "SnapInterface::setSnapInfo");
    }
    int removeSnapInfo(unsigned long controlId, std::string& errorText, void*) override
    {
        const char* op = "SnapInterface::removeSnapInfo";
        return guarded(errorText, op, [&] {
            // The || short-circuits, so id 0 never reaches removeStoredEntity, and a missing id
            // and id 0 give the same YK_DB_NODATA.
            if (controlId == 0 || !removeStoredEntity(kKind, controlId, 0))
                return failWith(errorText, op, YK_DB_NODATA, label(controlId) + " not found");
            return 0;
        });
    }
    // Appends every stored record, in control-id order.
    int getSnapInfoList(std::list<_AppSnapInfo>* list, std::string& errorText, void*) override
    {
        const char* op = "SnapInterface::getSnapInfoList";
        return guarded(errorText, op, [&] {
            if (!list) return failWith(errorText, op, YK_BAD_ARGS, "no list");
            std::vector<Entity> rows;
            {
                // The session lives only in this block, so it is released before the rows are
                // decoded into the caller's list.
                Session s;
                rows = s.read([&] { return listEntities(s, kKind); });
            }
            for (const Entity& e : rows) {
                _AppSnapInfo r;
                decode(e, r);
                // Records are appended, so entries already in the list stay in front of them.
                list->push_back(std::move(r));
            }
            return 0;
        });
    }
    // Stores every record of the list in one transaction: all or none.
    int setSnapInfoList(std::list<_AppSnapInfo>* list, std::string& errorText, void*) override
    {
        const char* op = "SnapInterface::setSnapInfoList";
        return guarded(errorText, op, [&] {
            if (!list) return failWith(errorText, op, YK_BAD_ARGS, "no list");
            // Every id is checked before the session opens, so a single id 0 anywhere in the list
            // means nothing is stored.
            for (const _AppSnapInfo& r : *list)
                if (r.controlId == 0) return failWith(errorText, op, YK_BAD_ARGS, "control id 0");
            Session s;
            s.write([&] {
                // With Write::Store, storeRecord never returns false, so its result is not looked
                // at; an empty list runs an empty transaction and returns 0.
                for (const _AppSnapInfo& r : *list) storeRecord(s, r, Write::Store);
            });
            return 0;
        });
    }
};

// Agent requests are answered by the database agents, not by the database:
// every request answers YK_NOT_IMPLEMENTED, with the reason in place of
// the answer text.
class PlxBackupBackend final : public NotServedPlxBackupInterface {
public:
    int handleXMLRequest(unsigned long, unsigned int messageId, std::string& xml) override
    {
        // Building the text can throw; the catch keeps any exception inside, and the result is
        // YK_NOT_IMPLEMENTED either way.
        try {
            xml = "PlxBackupInterface::handleXMLRequest: request " + std::to_string(messageId) +
                  " is answered by the database agents, not by this back end";
        } catch (...) {
        }
        return YK_NOT_IMPLEMENTED;
    }
};

}  // namespace

// Casting to the interface type before the conversion to void* makes the pointer address the
// interface subobject, so a caller that casts it back to SnapInterface* gets a valid pointer.
void* newSnapInterface() { return static_cast<SnapInterface*>(new SnapBackend()); }
void* newPlxBackupInterface() { return static_cast<PlxBackupInterface*>(new PlxBackupBackend()); }

}  // namespace ykbackend
