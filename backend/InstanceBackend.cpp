// Instances (kind 6): the record, the property road and the content road;
// deleting (and restoring) an instance with everything below it sets (and
// clears) the deleted bit of its record and of the backup sets and
// subclients its application nodes hold.
#include "AppMgr/InstanceInterface.h"
#include "KindTree.h"
#include "NamedRecord.h"
#include "NotServed.h"

namespace ykbackend {
namespace {

// Serves the instance interface over the shared stored-entity helpers: each operation turns the
// instance id into one EntityRef (kind InstInterfaceType, second id 0, not-found code
// YK_INSTANCE_NOT_FOUND, label "instance") and hands it, with its own operation name for error
// text, to the named-record, property or content helper. Lookup copies the record's fields and
// GUID out only when the helper answers 0. Deleting and undeleting go through markAll, which marks
// the instance's own record and then the backup sets and subclients whose application nodes sit
// under it, all in one write.
EntityRef ref(unsigned long id) { return EntityRef{InstInterfaceType, id, 0, YK_INSTANCE_NOT_FOUND, "instance"}; }

// Overrides the operations below on top of NotServedInstInterface; the unnamed parameters of each
// override are never read.
class InstanceBackend final : public NotServedInstInterface {
public:
    int lookupInstance(unsigned long instanceId, std::string& name, unsigned long& flags, unsigned long& krpId,
                       unsigned long& krpTime, unsigned long& origKrId, std::string& guid, std::string& errorText,
                       void*) override
    {
        NamedRecord r;
        int status = lookupNamedRecord(ref(instanceId), r, errorText, "InstInterface::lookupInstance");
        // On any non-zero status the caller's output variables are left as they were.
        if (status == 0) {
            r.handOut(name, flags, krpId, krpTime, origKrId);
            guid = r.guid;
        }
        return status;
    }

    int updateInstance(unsigned long instanceId, std::string& name, unsigned long& flags, int, unsigned long krpId,
                       unsigned long krpTime, std::string& errorText, void*) override
    {
        // The unnamed int is not read; the record is rebuilt from the caller's name, flags, krpId
        // and krpTime alone.
        return storeNamedRecord(ref(instanceId), NamedRecord::sent(name, flags, krpId, krpTime), false, errorText, "InstInterface::updateInstance");
    }

    int deleteAllOfInstance(unsigned long instanceId, std::string& errorText, void*) override
    {
        return markAll(instanceId, true, errorText, "InstInterface::deleteAllOfInstance");
    }
    int undeleteAllOfInstance(unsigned long instanceId, std::string& errorText, void*) override
    {
        return markAll(instanceId, false, errorText, "InstInterface::undeleteAllOfInstance");
    }

    int loadInstanceProperties(unsigned long instanceId, long refTime, std::string& errorText,
                               PropCallBack* callback, void*) override
    {
        // refTime is passed through unchanged; which property values it selects is up to
        // loadEntityProperties.
        return loadEntityProperties(ref(instanceId), refTime, callback, errorText,
                                    "InstInterface::loadInstanceProperties");
    }
    int writeInstanceProperties(unsigned long instanceId, const std::list<const ApplProperty*>& records, bool,
                                std::string& errorText, void*, int* change) override
    {
        return writeEntityProperties(ref(instanceId), records, errorText, change,
                                     "InstInterface::writeInstanceProperties");
    }
    int writeAGInstanceProperties(unsigned long instanceId, const std::list<const ApplProperty*>& records, bool,
                                  std::string& errorText, void*, int* change) override
    {
        // Reaches the same helper as writeInstanceProperties, so the two differ only in the
        // operation name reported in errors.
        return writeEntityProperties(ref(instanceId), records, errorText, change,
                                     "InstInterface::writeAGInstanceProperties");
    }
    int removeInstanceProperties(unsigned long instanceId, const std::list<const ApplProperty*>& records, bool,
                                 std::string& errorText, void*, int* change) override
    {
        return removeEntityProperties(ref(instanceId), records, errorText, change,
                                      "InstInterface::removeInstanceProperties");
    }
    int removeInstancePropertiesByName(unsigned long instanceId, const std::list<std::string>& names, bool,
                                       std::string& errorText, void*, int* change) override
    {
        return removeEntityPropertiesByName(ref(instanceId), names, errorText, change,
                                            "InstInterface::removeInstancePropertiesByName");
    }

    int loadInstanceContent(unsigned long instanceId, long refTime, std::string& errorText,
                            ContentCallBack* callback, void*) override
    {
        // Passes 0 where writeInstanceContent passes the caller's contentType.
        return loadEntityContent(ref(instanceId), refTime, 0, callback, errorText,
                                 "InstInterface::loadInstanceContent");
    }
    int writeInstanceContent(unsigned long instanceId, int contentType, const std::list<std::string*>& addList,
                             const std::list<std::string*>& deleteList, bool, bool, bool full,
                             std::string& errorText, void*, int* change) override
    {
        // Of the three bools only full is forwarded; the first two are ignored.
        return writeEntityContent(ref(instanceId), contentType, addList, deleteList, full, errorText, change,
                                  "InstInterface::writeInstanceContent");
    }

private:
    // The filter names only the instance, so markTreeDeleted starts at the backup-set level and
    // marks backup sets and subclients, never other instances. markOwn answers false when the
    // instance record is not stored, and then nothing below it is marked. Example: instance flags
    // 0x5 with deleted set become 0x7; flags already holding the bit are not rewritten.
    static int markAll(unsigned long instanceId, bool deleted, std::string& errorText, const char* op)
    {
        NodeFilter below;
        below.instance = instanceId;
        return markDeletedWithTree(errorText, op, YK_INSTANCE_NOT_FOUND, entityLabel(ref(instanceId)), below, deleted,
                                   [&](Session& s) { return markNamedRecordDeleted(s, InstInterfaceType, instanceId, deleted); });
    }
};

}  // namespace

// The cast to InstInterface* comes before the conversion to void*, so a caller that casts the
// void* back to InstInterface* gets the right base pointer.
void* newInstanceInterface() { return static_cast<InstInterface*>(new InstanceBackend()); }

}  // namespace ykbackend
