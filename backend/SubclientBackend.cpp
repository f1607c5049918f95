// Subclients (kind 8): the record, found by id or GUID, the property road
// and the content road; the fields of replication pairs and the subclients
// whose content overlaps; the backup host (the client of the subclient's
// application node); the store and directory associations of a mail
// subclient (kept as its properties "Associated Stores" and "Associated
// ActiveDirs": each name encoded as the library's list texts are, ' ' as
// "+1", '+' as "+2", a leading '`' doubled and an empty name as "`", the
// names joined by one space). File types expand to nothing: the store
// holds no file-type catalogue.
#include <map>
#include <set>

#include "AppMgr/SubclientInterface.h"
#include "KindTree.h"
#include "NamedRecord.h"
#include "NotServed.h"

namespace ykbackend {
namespace {

constexpr int kKind = SCInterfaceType;

EntityRef ref(unsigned long id) { return EntityRef{kKind, id, 0, YK_SUBCLIENT_NOT_FOUND, "subclient"}; }

// Pair operations that share the field codes: drop the earlier values of
// the pair's fields, delete its fields, whether it holds any field.
constexpr unsigned long kAgePair = 99001, kPurgePair = 99002, kPairExists = 99003;

// The separator of a volume entry's fields.
constexpr char kFieldSeparator = '\x15';

// The paths a file content entry names: a volume entry ("<index>" 0x15
// ["<destination>" 0x15] "<items>") its items, split at blanks and decoded;
// any other entry itself.
void addPaths(const std::string& entry, std::set<std::string>& paths)
{
    const size_t last = entry.rfind(kFieldSeparator);
    if (last == std::string::npos) {
        paths.insert(entry);
        return;
    }
    for (std::string& path : decodeNameList(entry.substr(last + 1))) paths.insert(std::move(path));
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
        return writeEntityProperty(ref(subclientId), "Associated Stores", APPMGR_PROP_STRING, encodeNameList(names),
                                   errorText, "SCInterface::writeStoreAssociations");
    }
    int writeActiveDirectoryAssociations(unsigned long subclientId, const std::list<std::string>& names,
                                         std::string& errorText, void*) override
    {
        return writeEntityProperty(ref(subclientId), "Associated ActiveDirs", APPMGR_PROP_STRING,
                                   encodeNameList(names), errorText, "SCInterface::writeActiveDirectoryAssociations");
    }

    int writeSubclientContent(unsigned long subclientId, int contentType, const std::list<std::string*>& addList,
                              const std::list<std::string*>& deleteList, bool, bool, bool full,
                              std::string& errorText, void*, int* change) override
    {
        return writeEntityContent(ref(subclientId), contentType, addList, deleteList, full, errorText, change,
                                  "SCInterface::writeSubclientContent");
    }

    // The backup host of a subclient is the client its application node
    // sits under (the lowest client id should a subclient be placed twice).
    int readBackupHost(unsigned long subclientId, unsigned long& hostId, std::string& errorText, void*) override
    {
        static const char* const op = "SCInterface::readBackupHost";
        return guarded(errorText, op, [&] {
            NodeFilter under;
            under.subclient = subclientId;
            std::vector<unsigned long> clients;
            if (subclientId) {
                Session s;
                clients = s.read([&] { return nodeIds(s, NodeLevel::Client, under); });
            }
            if (clients.empty())
                return failWith(errorText, op, YK_SUBCLIENT_NOT_FOUND,
                                "subclient " + std::to_string(subclientId) + " has no application node");
            hostId = clients.front();
            return 0;
        });
    }

    // The other subclients, in id order, whose present file content names a
    // path that this one's names too; appended to the list.
    int readOverlappingSubclients(unsigned long subclientId, std::list<unsigned long>& subclientIds,
                                  std::string& errorText, void*) override
    {
        return guarded(errorText, "SCInterface::readOverlappingSubclients", [&] {
            Session s;
            std::map<unsigned long, std::set<std::string>> paths = s.read([&] {
                std::map<unsigned long, std::set<std::string>> found;
                Stmt st = s.prepare(
                    "SELECT e.id1, c.text FROM content c JOIN entity e ON e.ekey=c.ekey "
                    "WHERE e.kind=?1 AND c.type=1 AND c.removed IS NULL");
                st.bind(1, kKind);
                while (st.step()) addPaths(st.text(1), found[st.u64(0)]);
                return found;
            });
            const std::set<std::string>& own = paths[subclientId];
            for (const auto& other : paths) {
                if (other.first == subclientId) continue;
                for (const std::string& path : other.second)
                    if (own.count(path)) {
                        subclientIds.push_back(other.first);
                        break;
                    }
            }
            return 0;
        });
    }

    // A pair field as of refTime (0: now): YK_PROP_NOT_FOUND when the pair
    // held none then. 99003 gives 1 when the pair holds any field.
    int readPairField(unsigned long pairId, unsigned long fieldCode, unsigned long& number, std::string& text,
                      std::string& errorText, unsigned long refTime, void*) override
    {
        return guarded(errorText, "SCInterface::readPairField", [&] {
            Session s;
            return s.read([&] {
                if (fieldCode == kPairExists) {
                    Stmt st = s.prepare("SELECT 1 FROM pair_field WHERE pair_id=?1 LIMIT 1");
                    number = st.bind(1, pairId).step() ? 1 : 0;
                    return 0;
                }
                const std::int64_t asOf = static_cast<std::int64_t>(refTime);
                Stmt st = asOf <= 0
                              ? s.prepare("SELECT number, text FROM pair_field WHERE pair_id=?1 AND code=?2")
                              : s.prepare("SELECT number, text, valid_from FROM pair_field "
                                          "WHERE pair_id=?1 AND code=?2 AND valid_from<=?3 "
                                          "UNION ALL "
                                          "SELECT number, text, valid_from FROM pair_field_history "
                                          "WHERE pair_id=?1 AND code=?2 AND valid_from<=?3 AND valid_to>?3 "
                                          "ORDER BY 3 DESC LIMIT 1");
                st.bind(1, pairId).bind(2, fieldCode);
                if (asOf > 0) st.bind(3, asOf);
                if (!st.step()) return YK_PROP_NOT_FOUND;
                number = st.u64(0);
                text = st.text(1);
                return 0;
            });
        });
    }

    // Stores a pair field; 99001 drops the earlier values of the pair's
    // fields, 99002 deletes its fields (their last values stay readable as
    // of earlier times).
    int writePairField(unsigned long pairId, unsigned long fieldCode, unsigned long number, const std::string& text,
                       std::string& errorText, bool, void*) override
    {
        return guarded(errorText, "SCInterface::writePairField", [&] {
            Session s;
            const std::int64_t now = nowSeconds();
            s.write([&] {
                if (fieldCode == kAgePair) {
                    s.prepare("DELETE FROM pair_field_history WHERE pair_id=?1").bind(1, pairId).run();
                } else if (fieldCode == kPurgePair) {
                    s.prepare("INSERT INTO pair_field_history (pair_id, code, number, text, valid_from, valid_to) "
                              "SELECT pair_id, code, number, text, valid_from, ?2 FROM pair_field "
                              "WHERE pair_id=?1 AND valid_from<?2")
                        .bind(1, pairId)
                        .bind(2, now)
                        .run();
                    s.prepare("DELETE FROM pair_field WHERE pair_id=?1").bind(1, pairId).run();
                } else {
                    s.prepare("INSERT INTO pair_field (pair_id, code, number, text, valid_from) "
                              "VALUES (?1, ?2, ?3, ?4, ?5) "
                              "ON CONFLICT (pair_id, code) DO UPDATE SET number=excluded.number, "
                              "text=excluded.text, valid_from=excluded.valid_from "
                              "WHERE number IS NOT excluded.number OR text IS NOT excluded.text")
                        .bind(1, pairId)
                        .bind(2, fieldCode)
                        .bind(3, number)
                        .bind(4, text)
                        .bind(5, now)
                        .run();
                }
            });
            return 0;
        });
    }

    // The store holds no file-type catalogue: whatever file types the
    // request names, the answer lists none (an empty
    // App_FileTypesAndExtensionsResp), so a filter's file-type group stays
    // unexpanded.
    int expandFileTypes(std::string& xml, void*) override
    {
        std::string ignored;
        return guarded(ignored, "SCInterface::expandFileTypes", [&] {
            xml = "<App_FileTypesAndExtensionsResp />";
            return 0;
        });
    }
};

}  // namespace

void* newSubclientInterface() { return static_cast<SCInterface*>(new SubclientBackend()); }

}  // namespace ykbackend
