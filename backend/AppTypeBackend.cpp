// Application types (kind 5): the record of (client id, application type
// id) and its property road.
#include "AppMgr/AppTypeInterface.h"
#include "Backend.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

constexpr int kKind = AppTypeInterfaceType;

struct AppTypeRecord {
    std::string name;
    unsigned long flags = 0;
    unsigned long krpId = 0;
    unsigned long krpTime = 0;
};

std::string encode(const AppTypeRecord& r)
{
    return RecordWriter().text(r.name).num(r.flags).num(r.krpId).num(r.krpTime).str();
}

AppTypeRecord decode(const std::string& text)
{
    AppTypeRecord r;
    RecordReader(text).text(r.name).num(r.flags).num(r.krpId).num(r.krpTime);
    return r;
}

EntityRef ref(unsigned long appTypeId, unsigned long clientId)
{
    return EntityRef{kKind, appTypeId, clientId, YK_APPTYPE_NOT_FOUND, "application type"};
}

class AppTypeBackend final : public NotServedAppTypeInterface {
public:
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
            if (!appTypeId) return failWith(errorText, op, YK_BAD_ARGS, "application type id 0");
            Session s;
            bool created = s.write([&] {
                if (entityKey(s, kKind, appTypeId, clientId)) return false;
                Entity e;
                e.kind = kKind;
                e.id1 = appTypeId;
                e.id2 = clientId;
                // Removed with its client when the client is stored.
                e.parent = entityKey(s, ClientInterfaceType, clientId, 0);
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

    int updateAppType(unsigned long appTypeId, unsigned long clientId, unsigned long& flags, int,
                      unsigned long krpId, unsigned long krpTime, std::string& errorText, void*) override
    {
        static const char* const op = "AppTypeInterface::updateAppType";
        return guarded(errorText, op, [&] {
            Session s;
            bool found = s.write([&] {
                Entity e;
                if (!findEntity(s, kKind, appTypeId, clientId, e)) return false;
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

    int loadAppTypeProperties(unsigned long appTypeId, unsigned long clientId, long refTime, std::string& errorText,
                              PropCallBack* callback, void*) override
    {
        return loadEntityProperties(ref(appTypeId, clientId), refTime, callback, errorText,
                                    "AppTypeInterface::loadAppTypeProperties");
    }
    int writeAppTypeProperties(unsigned long appTypeId, unsigned long clientId,
                               const std::list<const ApplProperty*>& records, bool, std::string& errorText, void*,
                               int* change) override
    {
        return writeEntityProperties(ref(appTypeId, clientId), records, errorText, change,
                                     "AppTypeInterface::writeAppTypeProperties");
    }
    int removeAppTypeProperties(unsigned long appTypeId, unsigned long clientId,
                                const std::list<const ApplProperty*>& records, bool, std::string& errorText, void*,
                                int* change) override
    {
        return removeEntityProperties(ref(appTypeId, clientId), records, errorText, change,
                                      "AppTypeInterface::removeAppTypeProperties");
    }
    int removeAppTypePropertiesByName(unsigned long appTypeId, unsigned long clientId,
                                      const std::list<std::string>& names, bool, std::string& errorText, void*,
                                      int* change) override
    {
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
            auto bindFields = [&](Stmt& st) {
                st.bind(1, volumeText).bind(2, first).bind(3, second).bind(4, third).bind(5, fourth);
                st.bind(6, static_cast<std::int64_t>(timeStamp));
            };
            switch (opCode) {
            case kVolumeAdd:
                if (volumeText.empty()) return failWith(errorText, op, YK_BAD_ARGS, "a volume needs its text");
                volumeId = s.write([&] {
                    Stmt st = s.prepare(
                        "INSERT INTO dc_volume (text, first, second, third, fourth, time_stamp, client, app_type) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
                    bindFields(st);
                    st.bind(7, clientId).bind(8, appTypeId).run();
                    return static_cast<unsigned long>(s.lastInsertId());
                });
                return 0;
            case kVolumeUpdate:
            case kVolumeDelete: {
                const bool found = s.write([&] {
                    Stmt st = s.prepare(opCode == kVolumeUpdate
                                            ? "UPDATE dc_volume SET text=?1, first=?2, second=?3, third=?4, "
                                              "fourth=?5, time_stamp=?6 WHERE volume_id=?7 AND client=?8 AND app_type=?9"
                                            : "DELETE FROM dc_volume WHERE volume_id=?7 AND client=?8 AND app_type=?9");
                    if (opCode == kVolumeUpdate) bindFields(st);
                    st.bind(7, volumeId).bind(8, clientId).bind(9, appTypeId).run();
                    return s.changes() > 0;
                });
                return found ? 0 : failWith(errorText, op, YK_BAD_ARGS, "volume " + std::to_string(volumeId) + " not found");
            }
            case kVolumePurge:
                s.write([&] {
                    s.prepare("DELETE FROM dc_volume WHERE client=?1 AND app_type=?2").bind(1, clientId).bind(2, appTypeId).run();
                });
                return 0;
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
                    v.mountPath = v.volumeText;
                    v.first = st.u64(2);
                    v.second = st.u64(3);
                    v.third = st.u64(4);
                    v.fourth = st.u64(5);
                    v.timeStamp = static_cast<long>(st.i64(6));
                    rows.push_back(std::move(v));
                }
                return rows;
            });
            volumes.splice(volumes.end(), found);
            return 0;
        });
    }

private:
    enum : int { kVolumeAdd = 1, kVolumePurge = 3, kVolumeDelete = 4, kVolumeUpdate = 5 };
};

}  // namespace

void* newAppTypeInterface() { return static_cast<AppTypeInterface*>(new AppTypeBackend()); }

}  // namespace ykbackend
