// Application rows of the reference back end: one entity of the
// application-identity kind per node (id1 the application id, id2 the
// Korvel id), its record the five ids, the three names and both archive
// groups.
#include <vector>

#include "AppMgr/appMgrInterfaces.h"
#include "Backend.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {

namespace {

std::string encode(const AppIdInfo& n)
{
    RecordWriter w;
    w.num(n.clientId).num(n.appTypeId).num(n.instanceId).num(n.backupSetId).num(n.subclientId);
    w.text(n.instanceName).text(n.backupSetName).text(n.subclientName);
    w.num(n.dataArchiveGroupId).num(n.indexArchiveGroupId);
    return w.str();
}

AppIdInfo decode(const Entity& e)
{
    AppIdInfo n;
    n.appId = e.id1;
    n.korvelId = e.id2;
    RecordReader r(e.record);
    r.num(n.clientId).num(n.appTypeId).num(n.instanceId).num(n.backupSetId).num(n.subclientId);
    r.text(n.instanceName).text(n.backupSetName).text(n.subclientName);
    r.num(n.dataArchiveGroupId).num(n.indexArchiveGroupId);
    return n;
}

// A level named by its id, else by its name.
bool levelMatches(unsigned long wantId, const std::string& wantName, unsigned long id, const std::string& name)
{
    return wantId ? wantId == id : (!wantName.empty() && sameName(wantName, name));
}

bool nodeMatches(const AppIdInfo& want, const AppIdInfo& n)
{
    if (want.appId) return want.appId == n.appId && want.korvelId == n.korvelId;
    return want.korvelId == n.korvelId && want.clientId == n.clientId && want.appTypeId == n.appTypeId &&
           levelMatches(want.instanceId, want.instanceName, n.instanceId, n.instanceName) &&
           levelMatches(want.backupSetId, want.backupSetName, n.backupSetId, n.backupSetName) &&
           levelMatches(want.subclientId, want.subclientName, n.subclientId, n.subclientName);
}

std::vector<AppIdInfo> allNodes(Session& s)
{
    std::vector<AppIdInfo> out;
    for (const Entity& e : listEntities(s, AppIdInterfaceType)) out.push_back(decode(e));
    return out;
}

Entity toEntity(const AppIdInfo& n)
{
    Entity e;
    e.kind = AppIdInterfaceType;
    e.id1 = n.appId;
    e.id2 = n.korvelId;
    e.record = encode(n);
    return e;
}

}  // namespace

// The application id texts ("<Korvel id>:<app id>") of the stored nodes
// under the given ids; a 0 id does not narrow the list.
void listApplicationIds(std::list<std::string>& out, unsigned long korvelId, unsigned long clientId,
                        unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId)
{
    Session s;
    s.read([&] {
        for (const AppIdInfo& n : allNodes(s)) {
            if ((korvelId && n.korvelId != korvelId) || (clientId && n.clientId != clientId) ||
                (appTypeId && n.appTypeId != appTypeId) || (instanceId && n.instanceId != instanceId) ||
                (backupSetId && n.backupSetId != backupSetId))
                continue;
            out.push_back(std::to_string(n.korvelId) + ":" + std::to_string(n.appId));
        }
    });
}

namespace {

class AppIdBackend final : public NotServedAppIdInterface {
public:
    // Creates the levels the record names only by name, assigns the ids,
    // commits, then calls back (outside the store's lock) with the highest
    // level it created. A failed callback removes the node again.
    int createApplicationId(AppIdInfo& info, std::string& errText, AppIdCallBack* callback, void* ctx) override
    {
        static const char* const op = "AppIdInterface::createApplicationId";
        unsigned long level = 0;
        int status = guarded(errText, op, [&] {
            Session s;
            return s.write([&] {
                std::vector<AppIdInfo> nodes = allNodes(s);
                for (const AppIdInfo& n : nodes)
                    if (!info.appId && nodeMatches(info, n)) {
                        info = n;
                        return 0;
                    }
                unsigned long top = 0;
                for (const AppIdInfo& n : nodes)
                    for (unsigned long id : {n.appId, n.instanceId, n.backupSetId, n.subclientId})
                        if (id > top) top = id;
                info.appId = nextEntityId(s, AppIdInterfaceType);
                if (info.appId <= top) info.appId = top + 1;
                top = info.appId;
                if (!info.instanceId) { info.instanceId = ++top; level = 3; }
                if (!info.backupSetId) { info.backupSetId = ++top; if (!level) level = 4; }
                if (!info.subclientId) { info.subclientId = ++top; if (!level) level = 5; }
                Entity e = toEntity(info);
                insertEntity(s, e);
                return 0;
            });
        });
        if (status || !callback || !level) return status;
        status = callback->postCreateCallBack(0, errText, ctx, level);
        if (status) {
            guarded(errText, op, [&] {
                Session s;
                s.write([&] { removeEntity(s, entityKey(s, AppIdInterfaceType, info.appId, info.korvelId)); });
                return 0;
            });
        }
        return status;
    }

    // Completes the record in every access mode; unknown: YK_APPID_NOT_FOUND.
    int getApplicationId(AppIdInfo& info, std::string& errText, void*) override
    {
        static const char* const op = "AppIdInterface::getApplicationId";
        return guarded(errText, op, [&] {
            Session s;
            return s.read([&] {
                for (const AppIdInfo& n : allNodes(s))
                    if (nodeMatches(info, n)) {
                        int mode = info.accessMode;
                        info = n;
                        info.accessMode = mode;
                        return 0;
                    }
                return failWith(errText, op, YK_APPID_NOT_FOUND, "no such application");
            });
        });
    }

    int removeApplicationId(AppIdInfo& info, std::string& errText, void*) override
    {
        static const char* const op = "AppIdInterface::removeApplicationId";
        return guarded(errText, op, [&] {
            Session s;
            return s.write([&] {
                std::int64_t key = entityKey(s, AppIdInterfaceType, info.appId, info.korvelId);
                if (!key) return failWith(errText, op, YK_APPID_NOT_FOUND, "no such application");
                removeEntity(s, key);
                return 0;
            });
        });
    }

    int updateArchiveGroups(unsigned long appId, unsigned long dataGroupId, unsigned long indexGroupId,
                            std::string& errText, void*, int*) override
    {
        static const char* const op = "AppIdInterface::updateArchiveGroups";
        return guarded(errText, op, [&] {
            Session s;
            return s.write([&] {
                for (AppIdInfo n : allNodes(s))
                    if (n.appId == appId) {
                        n.dataArchiveGroupId = dataGroupId;
                        n.indexArchiveGroupId = indexGroupId;
                        Entity e = toEntity(n);
                        e.ekey = entityKey(s, AppIdInterfaceType, n.appId, n.korvelId);
                        updateEntity(s, e);
                        return 0;
                    }
                return failWith(errText, op, YK_APPID_NOT_FOUND, "no such application");
            });
        });
    }

    // No job-specific group is kept: the caller's group stands.
    int getArchiveGroupForJob(unsigned long& result, unsigned long, std::string&, void*) override
    {
        result = 0;
        return 0;
    }
};

}  // namespace

void* newAppIdInterface() { return static_cast<AppIdInterface*>(new AppIdBackend()); }

}  // namespace ykbackend
