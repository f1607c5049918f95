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
};

}  // namespace

void* newAppTypeInterface() { return static_cast<AppTypeInterface*>(new AppTypeBackend()); }

}  // namespace ykbackend
