// Backup sets (kind 7): the record and the property road.
#include "AppMgr/BackupSetInterface.h"
#include "NamedRecord.h"
#include "NotServed.h"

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
