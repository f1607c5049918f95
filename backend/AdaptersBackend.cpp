// The adapters interface (kind 1): the lists of the hierarchy and the id
// and GUID resolvers, read from the stored entities, and the extended
// properties of a node (ExtendedPropertiesBackend.cpp). Every other operation
// answers YK_NOT_IMPLEMENTED ("<operation> is not served by this back end").
//
// The hierarchy below a client is the entity table's parent column: an
// instance's parent is the application type (client id, application type
// id) it belongs to, a backup set's the instance, a subclient's the backup
// set. Lists are in id order and answer 0 also when they are empty.
#include <map>

#include "Backend.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

constexpr int kDefaultFlag = 0x8;   // flags-word bit of a default backup set or subclient

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

// Appends (id, name) of every row of a two-column query to the lists.
template <class Bind>
int listRows(const char* sql, Bind bind, IdList& ids, NameList& names, std::string& errText, const char* op)
{
    return guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            Stmt st = s.prepare(sql);
            bind(st);
            while (st.step()) {
                ids.push_back(st.u64(0));
                names.push_back(st.text(1));
            }
        });
        return 0;
    });
}

// As listRows, with a third column: the record, whose flags word gives the
// default flag.
template <class Bind>
int listRowsWithDefault(const char* sql, Bind bind, IdList& ids, NameList& names, std::list<bool>& isDefault,
                        std::string& errText, const char* op)
{
    return guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            Stmt st = s.prepare(sql);
            bind(st);
            while (st.step()) {
                unsigned long flags = 0;
                RecordReader(st.text(2)).num(flags);
                ids.push_back(st.u64(0));
                names.push_back(st.text(1));
                isDefault.push_back((flags & kDefaultFlag) != 0);
            }
        });
        return 0;
    });
}

const char* const kEntitiesOfScope =
    "SELECT id1, name FROM entity WHERE kind=?1 AND (?2=0 OR scope=?2) ORDER BY id1";
const char* const kInstancesOfAppType =
    "SELECT i.id1, i.name FROM entity i JOIN entity a ON i.parent=a.ekey "
    "WHERE i.kind=?1 AND a.kind=?2 AND a.id2=?3 AND a.id1=?4 ORDER BY i.id1";
const char* const kBackupSetsOfInstance =
    "SELECT b.id1, b.name, b.record FROM entity b JOIN entity i ON b.parent=i.ekey "
    "WHERE b.kind=?1 AND i.kind=?2 AND i.id1=?3 ORDER BY b.id1";
const char* const kSubclientsOfBackupSet =
    "SELECT c.id1, c.name, c.record FROM entity c JOIN entity b ON c.parent=b.ekey "
    "WHERE c.kind=?1 AND b.kind=?2 AND b.id1=?3 ORDER BY c.id1";
const char* const kSubclientsOfInstance =
    "SELECT c.id1, c.name, c.record FROM entity c JOIN entity b ON c.parent=b.ekey "
    "JOIN entity i ON b.parent=i.ekey "
    "WHERE c.kind=?1 AND b.kind=?2 AND i.kind=?3 AND i.id1=?4 ORDER BY c.id1";

class AdaptersBackend final : public NotServedAdaptersInterface {
public:
    int getKorvelList(IdList& ids, NameList& names, std::string& errText, unsigned long, void*, bool) override
    {
        return listRows(kEntitiesOfScope, [](Stmt& st) { st.bind(1, int(KorvelInterfaceType)).bind(2, 0UL); },
                        ids, names, errText, "AdaptersInterface::getKorvelList");
    }

    // id: the Korvel whose clients are listed, 0 for every client.
    int getClientList(IdList& ids, NameList& names, std::string& errText, unsigned long id, void*, int) override
    {
        return listRows(kEntitiesOfScope, [&](Stmt& st) { st.bind(1, int(ClientInterfaceType)).bind(2, id); },
                        ids, names, errText, "AdaptersInterface::getClientList");
    }

    // The stored clients among list3, in id order.
    int getClientListByList(IdList& ids, NameList& names, const IdList& list3, std::string& errText, void*,
                            bool) override
    {
        static const char* const op = "AdaptersInterface::getClientListByList";
        return guarded(errText, op, [&] {
            std::map<unsigned long, std::string> found;
            Session s;
            s.read([&] {
                Entity e;
                for (unsigned long id : list3)
                    if (findEntity(s, ClientInterfaceType, id, 0, e)) found[id] = e.name;
            });
            for (auto& f : found) {
                ids.push_back(f.first);
                names.push_back(f.second);
            }
            return 0;
        });
    }

    // id: the Korvel whose client groups are listed, 0 for every group.
    int getClientGroupList(IdList& ids, NameList& names, std::string& errText, unsigned long id, void*,
                           int) override
    {
        return listRows(kEntitiesOfScope, [&](Stmt& st) { st.bind(1, int(ClientGroupInterfaceType)).bind(2, id); },
                        ids, names, errText, "AdaptersInterface::getClientGroupList");
    }

    int getApplicationTypes(IdList& ids, NameList& names, std::string& errText, unsigned long clientId, void*,
                            int) override
    {
        static const char* const op = "AdaptersInterface::getApplicationTypes";
        return guarded(errText, op, [&] {
            Session s;
            s.read([&] {
                Stmt st = s.prepare("SELECT id1, record FROM entity WHERE kind=?1 AND id2=?2 ORDER BY id1");
                st.bind(1, int(AppTypeInterfaceType)).bind(2, clientId);
                while (st.step()) {
                    ids.push_back(st.u64(0));
                    names.push_back(std::string());
                }
            });
            return 0;
        });
    }

    // (Korvel id, client id, application type id).
    int getInstanceList(IdList& ids, NameList& names, std::string& errText, unsigned long, unsigned long clientId,
                        unsigned long appTypeId, void*, int) override
    {
        return instances(ids, names, clientId, appTypeId, errText, "AdaptersInterface::getInstanceList");
    }
    // (client id, application type id).
    int getInstanceListByIds(IdList& ids, NameList& names, std::string& errText, unsigned long clientId,
                             unsigned long appTypeId, void*, int) override
    {
        return instances(ids, names, clientId, appTypeId, errText, "AdaptersInterface::getInstanceListByIds");
    }
    int getInstanceListOf(unsigned long clientId, unsigned long appTypeId, IdList& ids, NameList& names,
                          std::string& errText, void*, int) override
    {
        return instances(ids, names, clientId, appTypeId, errText, "AdaptersInterface::getInstanceListOf");
    }

    // (client id, application type id, instance id): the instance's backup sets.
    int getBackupSetList(IdList& ids, NameList& names, std::list<bool>& isDefault, std::string& errText,
                         unsigned long, unsigned long, unsigned long instanceId, void*, int) override
    {
        return listRowsWithDefault(kBackupSetsOfInstance, [&](Stmt& st) {
            st.bind(1, int(BSInterfaceType)).bind(2, int(InstInterfaceType)).bind(3, instanceId);
        }, ids, names, isDefault, errText, "AdaptersInterface::getBackupSetList");
    }

    int getSubclientList(IdList& ids, NameList& names, std::list<bool>& isDefault, std::string& errText,
                         unsigned long, unsigned long backupSetId, void*, int) override
    {
        return listRowsWithDefault(kSubclientsOfBackupSet, [&](Stmt& st) {
            st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, backupSetId);
        }, ids, names, isDefault, errText, "AdaptersInterface::getSubclientList");
    }

    // The backup set's subclients, or with backup set 0 those of every backup
    // set of the instance.
    int getSubclientListByIds(IdList& ids, NameList& names, std::string& errText, unsigned long,
                              unsigned long, unsigned long instanceId, unsigned long backupSetId, void*,
                              int) override
    {
        static const char* const op = "AdaptersInterface::getSubclientListByIds";
        std::list<bool> scratch;
        if (backupSetId)
            return listRowsWithDefault(kSubclientsOfBackupSet, [&](Stmt& st) {
                st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, backupSetId);
            }, ids, names, scratch, errText, op);
        return listRowsWithDefault(kSubclientsOfInstance, [&](Stmt& st) {
            st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, int(InstInterfaceType))
                .bind(4, instanceId);
        }, ids, names, scratch, errText, op);
    }

    int getClientIdFromGUID(std::string guid, unsigned long& clientId, std::string& errText, void*) override
    {
        return idByGuid(ClientInterfaceType, guid, clientId, YK_CLIENT_NOT_FOUND, errText,
                        "AdaptersInterface::getClientIdFromGUID");
    }

    int getKorvelIdFromGUID(std::string guid, unsigned long& korvelId, std::string& errText, void*) override
    {
        return idByGuid(KorvelInterfaceType, guid, korvelId, YK_KORVEL_NOT_FOUND, errText,
                        "AdaptersInterface::getKorvelIdFromGUID");
    }

    int getClientFromInstanceId(unsigned long instanceId, unsigned long& clientId, unsigned long& appTypeId,
                                std::string& errText, void*) override
    {
        static const char* const op = "AdaptersInterface::getClientFromInstanceId";
        return guarded(errText, op, [&] {
            Session s;
            bool found = s.read([&] {
                Stmt st = s.prepare(
                    "SELECT a.id2, a.id1 FROM entity i JOIN entity a ON i.parent=a.ekey "
                    "WHERE i.kind=?1 AND i.id1=?2 AND a.kind=?3");
                st.bind(1, int(InstInterfaceType)).bind(2, instanceId).bind(3, int(AppTypeInterfaceType));
                if (!st.step()) return false;
                clientId = st.u64(0);
                appTypeId = st.u64(1);
                return true;
            });
            if (!found)
                return failWith(errText, op, YK_INSTANCE_NOT_FOUND,
                                "instance " + std::to_string(instanceId) + " belongs to no stored agent");
            return 0;
        });
    }

private:
    int instances(IdList& ids, NameList& names, unsigned long clientId, unsigned long appTypeId,
                  std::string& errText, const char* op)
    {
        return listRows(kInstancesOfAppType, [&](Stmt& st) {
            st.bind(1, int(InstInterfaceType)).bind(2, int(AppTypeInterfaceType)).bind(3, clientId).bind(4, appTypeId);
        }, ids, names, errText, op);
    }

    static int idByGuid(int kind, const std::string& guid, unsigned long& id, int notFound, std::string& errText,
                        const char* op)
    {
        return guarded(errText, op, [&] {
            Entity e;
            bool found = false;
            if (!guid.empty()) {
                Session s;
                found = s.read([&] { return findEntityBy(s, kind, EntityColumn::Guid, guid, e); });
            }
            if (!found) return failWith(errText, op, notFound, "nothing stored with GUID \"" + guid + "\"");
            id = e.id1;
            return 0;
        });
    }
    // Extended properties of a node (ExtendedPropertiesBackend.cpp).
    int loadExtendedProperties(const AppIdInfo& identity, long refTime, std::string& errorText,
                               PropCallBack* callback, void*) override
    {
        return ykbackend::loadExtendedProperties(identity, refTime, errorText, callback);
    }
    int writeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records, bool,
                                std::string& errorText, void*, int* extra) override
    {
        return ykbackend::writeExtendedProperties(identity, records, errorText, extra);
    }
    int removeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records, bool,
                                 std::string& errorText, void*, int* extra) override
    {
        return ykbackend::removeExtendedProperties(identity, records, errorText, extra);
    }
    int removeExtendedPropertiesByName(const AppIdInfo& identity, const std::list<std::string>& names, bool,
                                       std::string& errorText, void*, int* extra) override
    {
        return ykbackend::removeExtendedPropertiesByName(identity, names, errorText, extra);
    }
};

}  // namespace

void* newAdaptersInterface() { return static_cast<AdaptersInterface*>(new AdaptersBackend()); }

}  // namespace ykbackend
