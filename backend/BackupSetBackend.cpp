// Backup sets (kind 7): the record, creation and removal, and the property
// road. The mailbox-store and replication queries are the domain server's.
#include "AppMgr/BackupSetInterface.h"
#include "NamedRecord.h"
#include "NotServed.h"
#include "RecordCodec.h"
#include "Store.h"

namespace ykbackend {
namespace {

EntityRef ref(unsigned long id) { return EntityRef{BSInterfaceType, id, 0, YK_BACKUPSET_NOT_FOUND, "backup set"}; }

class BackupSetBackend final : public NotServedBSInterface {
public:
    int lookupBackupSet(unsigned long backupSetId, std::string& name, unsigned long& flags, unsigned long& krpId,
                        unsigned long& krpTime, unsigned long& origKrId, std::string& guid,
                        unsigned long& modifiedTime, std::string& errorText, void*) override
    {
        NamedRecord r;
        int status = lookupNamedRecord(ref(backupSetId), r, errorText, "BSInterface::lookupBackupSet");
        if (status == 0) {
            r.handOut(name, flags, krpId, krpTime, origKrId);
            guid = r.guid;
            modifiedTime = r.modified;
        }
        return status;
    }

    int updateBackupSet(unsigned long backupSetId, std::string& name, unsigned long& flags, int,
                        unsigned long krpId, unsigned long krpTime, unsigned long origKrId, std::string guid,
                        std::string& errorText, void*) override
    {
        NamedRecord r = NamedRecord::sent(name, flags, krpId, krpTime);
        r.origKrId = origKrId;
        r.guid = guid;
        return storeNamedRecord(ref(backupSetId), r, true, errorText, "BSInterface::updateBackupSet");
    }

    // A new backup set under a name no backup set holds yet, stored as the
    // identity creations store theirs (a record of flags, KRPid, KRPtime and
    // Korvel id of origin), with a new id.
    int createBackupSet(std::string& name, unsigned long& backupSetId, int, int, unsigned long origKrId,
                        std::string guid, std::string& errorText, void*) override
    {
        const char* op = "BSInterface::createBackupSet";
        return guarded(errorText, op, [&] {
            Session s;
            int status = 0;
            s.write([&] {
                Entity e;
                if (findEntityBy(s, BSInterfaceType, EntityColumn::Name, name, e)) {
                    status = failWith(errorText, op, YK_BS_ALREADY_EXISTS,
                                      "backup set \"" + name + "\" exists already");
                    return;
                }
                e = Entity{};
                e.kind = BSInterfaceType;
                e.id1 = nextEntityId(s, BSInterfaceType);
                e.name = name;
                e.guid = guid.empty() ? newGuid() : guid;
                e.record = RecordWriter().num(0ul).num(0ul).num(0ul).num(origKrId).str();
                insertEntity(s, e);
                backupSetId = e.id1;
            });
            return status;
        });
    }
    // The record with its properties; id 0 names no backup set (never all).
    int deleteBackupSet(unsigned long backupSetId, std::string& errorText, void*) override
    {
        const char* op = "BSInterface::deleteBackupSet";
        return guarded(errorText, op, [&] {
            Session s;
            int status = 0;
            s.write([&] {
                const std::int64_t key = backupSetId ? entityKey(s, BSInterfaceType, backupSetId, 0) : 0;
                if (!key) {
                    status = failWith(errorText, op, YK_BACKUPSET_NOT_FOUND,
                                      "backup set " + std::to_string(backupSetId) + " not found");
                    return;
                }
                removeEntity(s, key);
            });
            return status;
        });
    }

    int loadBackupSetProperties(unsigned long backupSetId, long refTime, std::string& errorText,
                                PropCallBack* callback, void*) override
    {
        return loadEntityProperties(ref(backupSetId), refTime, callback, errorText,
                                    "BSInterface::loadBackupSetProperties");
    }
    int writeBackupSetProperties(unsigned long backupSetId, const std::list<const ApplProperty*>& records, bool,
                                 std::string& errorText, void*, int* change) override
    {
        return writeEntityProperties(ref(backupSetId), records, errorText, change,
                                     "BSInterface::writeBackupSetProperties");
    }
    int removeBackupSetProperties(unsigned long backupSetId, const std::list<const ApplProperty*>& records, bool,
                                  std::string& errorText, void*, int* change) override
    {
        return removeEntityProperties(ref(backupSetId), records, errorText, change,
                                      "BSInterface::removeBackupSetProperties");
    }
    int removeBackupSetPropertiesByName(unsigned long backupSetId, const std::list<std::string>& names, bool,
                                        std::string& errorText, void*, int* change) override
    {
        return removeEntityPropertiesByName(ref(backupSetId), names, errorText, change,
                                            "BSInterface::removeBackupSetPropertiesByName");
    }
};

}  // namespace

void* newBackupSetInterface() { return static_cast<BSInterface*>(new BackupSetBackend()); }

}  // namespace ykbackend
