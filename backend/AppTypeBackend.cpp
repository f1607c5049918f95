// Application types (kind 5): the record of (client id, application type
// id) and its property road; deleting (and restoring) an application type
// with everything below it; its search strings, kept per kind as the
// entity's content entries of that content type; and whether a client is
// the storage-resource proxy of stored agent types.
#include <climits>

#include "AppMgr/AppTypeInterface.h"
#include "Backend.h"
#include "KindTree.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

// The entity kind under which every application type in this file is stored, found, and labelled.
// The property helpers use the same kind through ref().
constexpr int kKind = AppTypeInterfaceType;

// Fields packed into the entity's record text. encode and decode must walk them in the same order:
// name, flags, krpId, krpTime. A new field has to be appended to both, or older records and newer
// readers disagree.
struct AppTypeRecord {
    std::string name;
    unsigned long flags = 0;
    unsigned long krpId = 0;
    unsigned long krpTime = 0;
};

std::string encode(const AppTypeRecord& r)
{
    // Fields are written in a fixed order, and decode relies on that order.
    return RecordWriter().text(r.name).num(r.flags).num(r.krpId).num(r.krpTime).str();
}

AppTypeRecord decode(const std::string& text)
{
    AppTypeRecord r;
    // Fields are read back in encode's order, so each value lands in the field it was written
    // from.
    RecordReader(text).text(r.name).num(r.flags).num(r.krpId).num(r.krpTime);
    return r;
}

// Builds the reference used for labels and by the shared property helpers. Here id1 is the
// application type id and id2 the client id, matching createAppType. It also carries
// YK_APPTYPE_NOT_FOUND and the label text used in error messages.
EntityRef ref(unsigned long appTypeId, unsigned long clientId)
{
    return EntityRef{kKind, appTypeId, clientId, YK_APPTYPE_NOT_FOUND, "application type"};
}

class AppTypeBackend final : public NotServedAppTypeInterface {
public:
    // The client id comes first here, while ref() takes the application type id first. If nothing
    // is stored for the pair, the call fails with YK_APPTYPE_NOT_FOUND.
    int removeAppType(unsigned long clientId, unsigned long appTypeId, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::removeAppType";
        return guarded(errorText, op, [&] {
            bool found = removeStoredEntity(kKind, appTypeId, clientId);
            return found ? 0 : failWith(errorText, op, YK_APPTYPE_NOT_FOUND, entityLabel(ref(appTypeId, clientId)) + " not found");
        });
    }

    int createAppType(unsigned long clientId, unsigned long appTypeId, unsigned long krpId,
                      unsigned long krpTime, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::createAppType";
        return guarded(errorText, op, [&] {
            // An id of 0 is refused before any session opens. markAll likewise treats a zero id as
            // not found.
            if (!appTypeId) return failWith(errorText, op, YK_BAD_ARGS, "application type id 0");
            Session s;
            // The existence test and the insert run inside the same write call. A second create
            // for the same pair sees the first one's entity and fails.
            bool created = s.write([&] {
                // If an entity with this pair exists, the lambda returns false, which is reported
                // as YK_APPTYPE_EXISTS. The stored record is left untouched.
                if (entityKey(s, kKind, appTypeId, clientId)) return false;
                Entity e;
                e.kind = kKind;
                e.id1 = appTypeId;
                e.id2 = clientId;
                // Removed with its client when the client is stored.
                e.parent = entityKey(s, ClientInterfaceType, clientId, 0);
                // A new record starts with an empty name and flags 0; only the two krp values come
                // from the caller.
                AppTypeRecord r;
                r.krpId = krpId;
                r.krpTime = krpTime;
                e.record = encode(r);
                insertEntity(s, e);
                return true;
            });
            return created ? 0 : failWith(errorText, op, YK_APPTYPE_EXISTS, entityLabel(ref(appTypeId, clientId)) + " already exists");
        });
    }

    // Arguments come in application-type-then-client order, the reverse of createAppType. A
    // missing entity fails with YK_DB_NODATA rather than YK_APPTYPE_NOT_FOUND. On failure the
    // output arguments are left as they were.
    int lookupAppType(unsigned long appTypeId, unsigned long clientId, std::string& name, unsigned long& flags,
                      unsigned long& krpId, unsigned long& krpTime, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::lookupAppType";
        return guarded(errorText, op, [&] {
            Entity e;
            bool found;
            {
                Session s;
                found = findEntity(s, kKind, appTypeId, clientId, e);
            }
            if (!found) return failWith(errorText, op, YK_DB_NODATA, entityLabel(ref(appTypeId, clientId)) + " not found");
            AppTypeRecord r = decode(e.record);
            name = r.name;
            flags = r.flags;
            krpId = r.krpId;
            krpTime = r.krpTime;
            return 0;
        });
    }

    // The caller's flags replace the stored flags whole, including the deleted bit. Passing flags
    // without that bit therefore undeletes the record itself, but not the nodes below it. flags is
    // only read, and the int argument is ignored.
    int updateAppType(unsigned long appTypeId, unsigned long clientId, unsigned long& flags, int,
                      unsigned long krpId, unsigned long krpTime, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::updateAppType";
        return guarded(errorText, op, [&] {
            Session s;
            bool found = s.write([&] {
                Entity e;
                if (!findEntity(s, kKind, appTypeId, clientId, e)) return false;
                // The record is decoded first so that the stored name survives the rewrite.
                AppTypeRecord r = decode(e.record);
                r.flags = flags;
                r.krpId = krpId;
                r.krpTime = krpTime;
                e.record = encode(r);
                updateEntity(s, e);
                return true;
            });
            return found ? 0 : failWith(errorText, op, YK_APPTYPE_NOT_FOUND, entityLabel(ref(appTypeId, clientId)) + " not found");
        });
    }

    // The deleted bit of the record and of every instance, backup set and
    // subclient below it; the number the caller passes is not used.
    int deleteAllAppType(unsigned long appTypeId, unsigned long clientId, std::string& errorText, void*, int) override
    {
        return markAll(appTypeId, clientId, true, errorText, "AppTypeInterface::deleteAllAppType");
    }
    // This clears the deleted bit on the same tree that deleteAllAppType marks.
    int undeleteAllAppType(unsigned long appTypeId, unsigned long clientId, std::string& errorText, void*) override
    {
        return markAll(appTypeId, clientId, false, errorText, "AppTypeInterface::undeleteAllAppType");
    }

    // The strings of a kind replace those stored for it (kept with their
    // history as content entries of content type `kind`, one per distinct
    // string, in the order sent).
    int setSearchString(unsigned long clientId, unsigned long appTypeId, unsigned long kind,
                        std::list<std::string>& strings, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::setSearchString";
        // The check runs before guarded and before any session opens, because kind is later cast
        // to int as the content type. For example, INT_MAX + 1 is rejected with YK_BAD_ARGS.
        if (kind > static_cast<unsigned long>(INT_MAX))
            return failWith(errorText, op, YK_BAD_ARGS, "search-string kind " + std::to_string(kind) + " out of range");
        return guarded(errorText, op, [&] {
            // The vector holds pointers into the caller's list. They stay valid only while strings
            // is unchanged, which holds for the length of this call.
            std::vector<const std::string*> adds;
            for (const std::string& text : strings) adds.push_back(&text);
            Session s;
            const bool stored = s.write([&] {
                const std::int64_t key = entityKey(s, kKind, appTypeId, clientId);
                // Content is written only when the entity exists. Otherwise nothing is stored and
                // the lambda returns false, which is reported as not found.
                if (key) writeContent(s, key, static_cast<int>(kind), adds, {}, true);
                return key != 0;
            });
            return stored ? 0
                          : failWith(errorText, op, YK_APPTYPE_NOT_FOUND, entityLabel(ref(appTypeId, clientId)) + " not found");
        });
    }
    // The strings of the kind in the order stored, replacing the list.
    int getSearchString(unsigned long clientId, unsigned long appTypeId, unsigned long kind,
                        std::list<std::string>& strings, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::getSearchString";
        return guarded(errorText, op, [&] {
            std::vector<StoredContent> rows;
            bool stored = false;
            {
                Session s;
                // Rows of other content types may come back here; they are dropped by the type
                // test below.
                rows = s.read([&] {
                    const std::int64_t key = entityKey(s, kKind, appTypeId, clientId);
                    stored = key != 0;
                    return stored ? loadContent(s, key, 0, 0) : std::vector<StoredContent>();
                });
            }
            // For a missing entity the caller's list is left untouched. An existing entity with no
            // strings of this kind yields an empty list and 0.
            if (!stored) return failWith(errorText, op, YK_DB_NODATA, entityLabel(ref(appTypeId, clientId)) + " not found");
            strings.clear();
            for (StoredContent& row : rows)
                if (row.type == kind) strings.push_back(std::move(row.text));
            return 0;
        });
    }

    // How many stored agent types name the client as their storage-resource
    // proxy ("SRM Proxy Client"); 0: the client is no proxy agent.
    int isSRMproxyAgent(unsigned long clientId, unsigned long* answer, std::string& errorText, void*) override
    {
        return guarded(errorText, "AppTypeInterface::isSRMproxyAgent", [&] {
            unsigned long count = 0;
            // Client id 0 answers 0 without opening a session.
            if (clientId) {
                Session s;
                count = s.read([&] {
                    // This counts application-type entities whose "SRM Proxy Client" property
                    // equals the client id as decimal text. For example, client 42 is matched
                    // against "42".
                    return idsWithProperty(s, kKind, kSrmProxyClient, std::to_string(clientId)).size();
                });
            }
            // A null answer pointer is allowed; the call still returns 0.
            if (answer) *answer = count;
            return 0;
        });
    }

    int loadAppTypeProperties(unsigned long appTypeId, unsigned long clientId, long refTime, std::string& errorText,
                              PropCallBack* callback, void*) override
    {
        // refTime and the callback are passed straight to the shared loader for this entity.
        return loadEntityProperties(ref(appTypeId, clientId), refTime, callback, errorText,
                                    "AppTypeInterface::loadAppTypeProperties");
    }
    int writeAppTypeProperties(unsigned long appTypeId, unsigned long clientId,
                               const std::list<const ApplProperty*>& records, bool, std::string& errorText, void*,
                               int* change) override
    {
        // The bool argument is ignored. Whether anything changed is reported through change by the
        // shared writer.
        return writeEntityProperties(ref(appTypeId, clientId), records, errorText, change,
                                     "AppTypeInterface::writeAppTypeProperties");
    }
    int removeAppTypeProperties(unsigned long appTypeId, unsigned long clientId,
                                const std::list<const ApplProperty*>& records, bool, std::string& errorText, void*,
                                int* change) override
    {
        // As with writing, the bool argument is ignored and change is filled by the shared helper.
        return removeEntityProperties(ref(appTypeId, clientId), records, errorText, change,
                                      "AppTypeInterface::removeAppTypeProperties");
    }
    int removeAppTypePropertiesByName(unsigned long appTypeId, unsigned long clientId,
                                      const std::list<std::string>& names, bool, std::string& errorText, void*,
                                      int* change) override
    {
        // Properties are matched by name only, through the shared helper.
        return removeEntityPropertiesByName(ref(appTypeId, clientId), names, errorText, change,
                                            "AppTypeInterface::removeAppTypePropertiesByName");
    }

    // Data-classification volumes of the client's agent type (table
    // dc_volume): 1 adds one and gives its id, 5 replaces the fields of the
    // given one, 4 deletes it, 3 purges every volume of the agent type.
    int changeDCVolume(unsigned long clientId, unsigned long appTypeId, int opCode, unsigned long& volumeId,
                       std::string& volumeText, unsigned long& first, unsigned long& second, unsigned long& third,
                       long& timeStamp, unsigned long& fourth, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::changeDCVolume";
        return guarded(errorText, op, [&] {
            Session s;
            // Binds parameters 1 to 6 for add and update. The delete statement uses only ?7 to ?9,
            // so it skips this step.
            auto bindFields = [&](Stmt& st) {
                st.bind(1, volumeText).bind(2, first).bind(3, second).bind(4, third).bind(5, fourth);
                st.bind(6, static_cast<std::int64_t>(timeStamp));
            };
            switch (opCode) {
            case kVolumeAdd:
                // Only add requires text. volumeId is set only when the insert succeeds.
                if (volumeText.empty()) return failWith(errorText, op, YK_BAD_ARGS, "a volume needs its text");
                volumeId = s.write([&] {
                    Stmt st = s.prepare(
                        "INSERT INTO dc_volume (text, first, second, third, fourth, time_stamp, client, app_type) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
                    bindFields(st);
                    st.bind(7, clientId).bind(8, appTypeId).run();
                    // The new row's id is read inside the same write call, right after this
                    // insert.
                    return static_cast<unsigned long>(s.lastInsertId());
                });
                return 0;
            case kVolumeUpdate:
            case kVolumeDelete: {
                const bool found = s.write([&] {
                    // Both statements number their key parameters ?7 to ?9, so the single bind
                    // line below serves both.
                    Stmt st = s.prepare(opCode == kVolumeUpdate
                                            ? "UPDATE dc_volume SET text=?1, first=?2, second=?3, third=?4, "
                                              "fourth=?5, time_stamp=?6 WHERE volume_id=?7 AND client=?8 AND app_type=?9"
                                            : "DELETE FROM dc_volume WHERE volume_id=?7 AND client=?8 AND app_type=?9");
                    if (opCode == kVolumeUpdate) bindFields(st);
                    st.bind(7, volumeId).bind(8, clientId).bind(9, appTypeId).run();
                    // A row must match the volume, the client, and the agent type. A volume id
                    // belonging to another client or agent type counts as not found.
                    return s.changes() > 0;
                });
                // A missing volume is reported with YK_BAD_ARGS, not a not-found code.
                return found ? 0 : failWith(errorText, op, YK_BAD_ARGS, "volume " + std::to_string(volumeId) + " not found");
            }
            case kVolumePurge:
                // A purge that matches no rows still returns 0.
                s.write([&] {
                    s.prepare("DELETE FROM dc_volume WHERE client=?1 AND app_type=?2").bind(1, clientId).bind(2, appTypeId).run();
                });
                return 0;
            // Any other code, for example 2, is rejected without touching the table.
            default:
                return failWith(errorText, op, YK_BAD_ARGS, "volume operation " + std::to_string(opCode) + " unknown");
            }
        });
    }

    // The agent type's volumes in id order; the mount path is the volume text.
    int getDCVolumesWithMountPaths(unsigned long clientId, unsigned long appTypeId,
                                   std::list<DCVolAndMountPathData>& volumes, std::string& errorText, void*) override
    {
        return guarded(errorText, "AppTypeInterface::getDCVolumesWithMountPaths", [&] {
            Session s;
            // All rows are read inside one read call before the caller's list is touched.
            std::list<DCVolAndMountPathData> found = s.read([&] {
                std::list<DCVolAndMountPathData> rows;
                Stmt st = s.prepare(
                    "SELECT volume_id, text, first, second, third, fourth, time_stamp FROM dc_volume "
                    "WHERE client=?1 AND app_type=?2 ORDER BY volume_id");
                st.bind(1, clientId).bind(2, appTypeId);
                while (st.step()) {
                    DCVolAndMountPathData v;
                    v.volumeId = st.u64(0);
                    v.volumeText = st.text(1);
                    // The mount path is a copy of the volume text.
                    v.mountPath = v.volumeText;
                    v.first = st.u64(2);
                    v.second = st.u64(3);
                    v.third = st.u64(4);
                    v.fourth = st.u64(5);
                    // The stored 64-bit time stamp is narrowed to long.
                    v.timeStamp = static_cast<long>(st.i64(6));
                    rows.push_back(std::move(v));
                }
                return rows;
            });
            // Rows are appended after whatever the caller's list already holds. Unlike
            // getSearchString, the list is not cleared first.
            volumes.splice(volumes.end(), found);
            return 0;
        });
    }

private:
    // Shared by delete and undelete: deleted true sets the bit, false clears it.
    static int markAll(unsigned long appTypeId, unsigned long clientId, bool deleted, std::string& errorText,
                       const char* op)
    {
        // Without both ids the filter would reach the nodes of other agent types.
        if (!appTypeId || !clientId)
            return failWith(errorText, op, YK_APPTYPE_NOT_FOUND, entityLabel(ref(appTypeId, clientId)) + " not found");
        // The filter, restricted to this client and agent type, selects the nodes below the
        // record.
        NodeFilter below;
        below.client = clientId;
        below.appType = appTypeId;
        // The tree helper receives the label, the not-found code, the filter, and a callback that
        // flips the bit on the application type's own record. The callback returns false when that
        // record is missing.
        return markDeletedWithTree(errorText, op, YK_APPTYPE_NOT_FOUND, entityLabel(ref(appTypeId, clientId)), below,
                                   deleted, [&](Session& s) {
                                       Entity e;
                                       if (!findEntity(s, kKind, appTypeId, clientId, e)) return false;
                                       AppTypeRecord r = decode(e.record);
                                       // Worked example: flags 0x5 with deleted true gives 0x7.
                                       // Undeleting 0x7 gives back 0x5, and undeleting 0x5 leaves
                                       // it at 0x5.
                                       const unsigned long flags = deleted ? (r.flags | kDeleted) : (r.flags & ~kDeleted);
                                       // The record is rewritten only when the bit actually
                                       // changes. Deleting an already deleted record still returns
                                       // true.
                                       if (flags != r.flags) {
                                           r.flags = flags;
                                           e.record = encode(r);
                                           updateEntity(s, e);
                                       }
                                       return true;
                                   });
    }

    // updateAppType can overwrite this same bit.
    static constexpr unsigned long kDeleted = 0x2;  // the record's deleted bit
    static constexpr const char* kSrmProxyClient = "SRM Proxy Client";
    // Code 2 has no operation and falls to the default case.
    enum : int { kVolumeAdd = 1, kVolumePurge = 3, kVolumeDelete = 4, kVolumeUpdate = 5 };
};

}  // namespace

// The pointer is converted to AppTypeInterface* before becoming void*. A caller must cast it back
// to AppTypeInterface* before use, and takes ownership of the new object.
void* newAppTypeInterface() { return static_cast<AppTypeInterface*>(new AppTypeBackend()); }

}  // namespace ykbackend
