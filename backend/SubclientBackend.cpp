// Subclients (kind 8): the record, found by id or GUID, the property road,
// the content road and the store and directory associations of a mail
// subclient (kept as its properties "Associated Stores" and "Associated
// ActiveDirs": each name encoded as the library's list texts are, ' ' as
// "+1", '+' as "+2", a leading '`' doubled and an empty name as "`", the
// names joined by one space).
#include "AppMgr/SubclientInterface.h"
#include "NamedRecord.h"
#include "NotServed.h"

namespace ykbackend {
namespace {

constexpr int kKind = SCInterfaceType;

EntityRef ref(unsigned long id) { return EntityRef{kKind, id, 0, YK_SUBCLIENT_NOT_FOUND, "subclient"}; }

std::string encodedList(const std::list<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) {
        if (&name != &names.front()) out.push_back(' ');
        if (name.empty()) {
            out.push_back('`');
            continue;
        }
        std::string::size_type i = 0;
        if (name[0] == '`') {
            out.append("``");
            i = 1;
        }
        for (; i < name.size(); ++i) {
            if (name[i] == ' ')
                out.append("+1");
            else if (name[i] == '+')
                out.append("+2");
            else
                out.push_back(name[i]);
        }
    }
    return out;
}

class SubclientBackend final : public NotServedSCInterface {
public:
    int lookupSubclientById(unsigned long subclientId, std::string& name, unsigned long& flags,
                            unsigned long& krpId, unsigned long& krpTime, unsigned long& origKrId,
                            std::string& guid, std::string& errorText, void*) override
    {
        NamedRecord r;
        int status = lookupNamedRecord(ref(subclientId), r, errorText, "SCInterface::lookupSubclientById");
        if (status == 0) {
            r.handOut(name, flags, krpId, krpTime, origKrId);
            guid = r.guid;
        }
        return status;
    }

    int lookupSubclientByGUID(std::string guid, std::string& name, unsigned long& flags, unsigned long& krpId,
                              unsigned long& krpTime, unsigned long& origKrId, unsigned long& subclientId,
                              std::string& errorText, void*) override
    {
        NamedRecord r;
        int status = lookupNamedRecordByGuid(kKind, guid, r, errorText, "SCInterface::lookupSubclientByGUID");
        if (status == 0) {
            r.handOut(name, flags, krpId, krpTime, origKrId);
            subclientId = r.id;
        }
        return status;
    }

    int updateSubclient(unsigned long subclientId, std::string& name, unsigned long& flags, int,
                        unsigned long krpId, unsigned long krpTime, std::string& errorText, void*) override
    {
        return storeNamedRecord(ref(subclientId), NamedRecord::sent(name, flags, krpId, krpTime), false, errorText, "SCInterface::updateSubclient");
    }

    int loadSubclientProperties(unsigned long subclientId, long refTime, std::string& errorText,
                                PropCallBack* callback, void*) override
    {
        return loadEntityProperties(ref(subclientId), refTime, callback, errorText,
                                    "SCInterface::loadSubclientProperties");
    }
    int writeSubclientProperties(unsigned long subclientId, const std::list<const ApplProperty*>& records, bool,
                                 std::string& errorText, void*, int* change) override
    {
        return writeEntityProperties(ref(subclientId), records, errorText, change,
                                     "SCInterface::writeSubclientProperties");
    }
    int removeSubclientProperties(unsigned long subclientId, const std::list<const ApplProperty*>& records, bool,
                                  std::string& errorText, void*, int* change) override
    {
        return removeEntityProperties(ref(subclientId), records, errorText, change,
                                      "SCInterface::removeSubclientProperties");
    }
    int removeSubclientPropertiesByName(unsigned long subclientId, const std::list<std::string>& names, bool,
                                        std::string& errorText, void*, int* change) override
    {
        return removeEntityPropertiesByName(ref(subclientId), names, errorText, change,
                                            "SCInterface::removeSubclientPropertiesByName");
    }

    int loadSubclientContent(unsigned long subclientId, long refTime, std::string& errorText,
                             ContentCallBack* callback, void*, bool, int contentType, bool) override
    {
        return loadEntityContent(ref(subclientId), refTime, contentType, callback, errorText,
                                 "SCInterface::loadSubclientContent");
    }
    int writeStoreAssociations(unsigned long subclientId, const std::list<std::string>& names, std::string& errorText,
                               void*) override
    {
        return writeEntityProperty(ref(subclientId), "Associated Stores", APPMGR_PROP_STRING, encodedList(names),
                                   errorText, "SCInterface::writeStoreAssociations");
    }
    int writeActiveDirectoryAssociations(unsigned long subclientId, const std::list<std::string>& names,
                                         std::string& errorText, void*) override
    {
        return writeEntityProperty(ref(subclientId), "Associated ActiveDirs", APPMGR_PROP_STRING,
                                   encodedList(names), errorText, "SCInterface::writeActiveDirectoryAssociations");
    }

    int writeSubclientContent(unsigned long subclientId, int contentType, const std::list<std::string*>& addList,
                              const std::list<std::string*>& deleteList, bool, bool, bool full,
                              std::string& errorText, void*, int* change) override
    {
        return writeEntityContent(ref(subclientId), contentType, addList, deleteList, full, errorText, change,
                                  "SCInterface::writeSubclientContent");
    }
};

}  // namespace

void* newSubclientInterface() { return static_cast<SCInterface*>(new SubclientBackend()); }

}  // namespace ykbackend
