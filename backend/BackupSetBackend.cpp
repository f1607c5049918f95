// Backup sets (kind 7): the record, creation and removal, and the property
// road; deleting (and restoring) a backup set with its subclients; the
// subclient-policy association ("Associated subclient Policy" of the
// backup set and of its subclients) and the copy of a policy; the client a
// backup set's application nodes sit under. Mailbox stores and wildcard
// expressions are the names the backup set's subclients associate
// ("Associated Stores", "Associated Wildcard Expression"); the
// replication pairs of a replication set are its subclients, their paths
// and transfer times the pair fields (pair_field). The data-interface pairs
// and the system-state components of a replication set are the domain
// server's.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "AppMgr/BackupSetInterface.h"
#include "KindTree.h"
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
    // Korvel id of origin), with a new id. It is made by its own create
    // operation (a subclient policy): nodes that stand on it do not take it
    // with them when they go.
    int createBackupSet(std::string& name, unsigned long& backupSetId, int, int, unsigned long origKrId,
                        std::string guid, std::string& errorText, void*) override
    {
        const char* op = "BSInterface::createBackupSet";
        return guarded(errorText, op, [&] {
            Session s;
            int status = 0;
            s.write([&] {
                if (nameHeld(s, BSInterfaceType, name)) {
                    status = failWith(errorText, op, YK_BS_ALREADY_EXISTS,
                                      "backup set \"" + name + "\" exists already");
                    return;
                }
                Entity e;
                e.kind = BSInterfaceType;
                e.id1 = nextEntityId(s, BSInterfaceType);
                e.name = name;
                e.guid = guid.empty() ? newGuid() : guid;
                e.record = RecordWriter().num(0ul).num(0ul).num(0ul).num(origKrId).str();
                insertEntity(s, e);
                recordLevelMaker(s, e.ekey, false);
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

    int deleteAllBackupSet(unsigned long backupSetId, std::string& errorText, void*) override
    {
        return markAll(backupSetId, true, errorText, "BSInterface::deleteAllBackupSet");
    }
    int undeleteAllBackupSet(unsigned long backupSetId, std::string& errorText, void*) override
    {
        return markAll(backupSetId, false, errorText, "BSInterface::undeleteAllBackupSet");
    }

    // The lowest client id among the backup set's application nodes.
    int getClientIdForBackupSet(unsigned long backupSetId, unsigned long& clientId, std::string& errorText,
                                void*) override
    {
        static const char* const op = "BSInterface::getClientIdForBackupSet";
        return guarded(errorText, op, [&] {
            const std::vector<unsigned long> clients = below(backupSetId, NodeLevel::Client, 1);
            if (clients.empty())
                return failWith(errorText, op, YK_BACKUPSET_NOT_FOUND, entityLabel(ref(backupSetId)) + " has no application node");
            clientId = clients.front();
            return 0;
        });
    }

    // ---- subclient policies

    // Associates the backup set with the policy (0: none) and its
    // subclients with it.
    int setSubclientPolicyId(unsigned long backupSetId, int policyId, std::string& errorText, void*) override
    {
        return policyWrite(backupSetId, errorText, "BSInterface::setSubclientPolicyId", [&](Session& s) {
            const std::int64_t key = entityKey(s, BSInterfaceType, backupSetId, 0);
            if (!key) return false;
            const std::string* name = &kPolicyName;
            const std::string text = std::to_string(policyId);
            if (policyId)
                writeProperties(s, key, {PropertyWrite{name, APPMGR_PROP_INT, &text}});
            else
                removeProperties(s, key, {name});
            associateSubclients(s, backupSetId, static_cast<unsigned long>(static_cast<unsigned int>(policyId)));
            return true;
        });
    }
    // Brings the subclients of every backup set associated with the policy
    // into line with that association.
    int reassociateSubclientPolicy(unsigned long backupSetId, std::string& errorText, void*) override
    {
        return policyWrite(backupSetId, errorText, "BSInterface::reassociateSubclientPolicy", [&](Session& s) {
            if (!backupSetId || !entityKey(s, BSInterfaceType, backupSetId, 0)) return false;
            const std::string policy = std::to_string(static_cast<int>(backupSetId));
            for (unsigned long id : idsWithProperty(s, BSInterfaceType, kPolicyName, policy))
                associateSubclients(s, id, backupSetId);
            return true;
        });
    }
    // Brings the backup set's subclients into line with its association.
    int UpdateAssocBackupset(unsigned long backupSetId, std::string& errorText, void*) override
    {
        return policyWrite(backupSetId, errorText, "BSInterface::UpdateAssocBackupset", [&](Session& s) {
            const std::int64_t key = entityKey(s, BSInterfaceType, backupSetId, 0);
            if (!key) return false;
            std::string value;
            const unsigned long policy =
                loadProperty(s, key, 0, kPolicyName, value) ? static_cast<unsigned int>(std::atoi(value.c_str())) : 0;
            associateSubclients(s, backupSetId, policy);
            return true;
        });
    }
    // A new backup set under the given name with the record and the current
    // properties of this one; its id is handed back. Like a created one, it
    // stays when the nodes on it go.
    int CloneSubclientPolicy(unsigned long backupSetId, std::string& name, unsigned long& id, std::string& errorText,
                             void*) override
    {
        static const char* const op = "BSInterface::CloneSubclientPolicy";
        return guarded(errorText, op, [&] {
            if (name.empty()) return failWith(errorText, op, YK_BAD_ARGS, "a copy needs its name");
            Session s;
            int status = 0;
            s.write([&] {
                Entity source;
                if (!backupSetId || !findEntity(s, BSInterfaceType, backupSetId, 0, source)) {
                    status = failWith(errorText, op, YK_BACKUPSET_NOT_FOUND, entityLabel(ref(backupSetId)) + " not found");
                    return;
                }
                if (nameHeld(s, BSInterfaceType, name)) {
                    status = failWith(errorText, op, YK_BS_ALREADY_EXISTS, "backup set \"" + name + "\" exists already");
                    return;
                }
                StoredProperties props;
                loadProperties(s, source.ekey, 0, props);
                std::vector<std::string> texts;
                std::vector<long> types;
                props.forEach([&](const std::string& n, unsigned long type, const std::string& v, unsigned long) {
                    texts.push_back(n);
                    texts.push_back(v);
                    types.push_back(static_cast<long>(type));
                });
                Entity copy;
                copy.kind = BSInterfaceType;
                copy.id1 = nextEntityId(s, BSInterfaceType);
                copy.name = name;
                copy.guid = newGuid();
                copy.record = source.record;
                insertEntity(s, copy);
                recordLevelMaker(s, copy.ekey, false);
                std::vector<PropertyWrite> writes;
                for (size_t i = 0; i < types.size(); ++i)
                    writes.push_back(PropertyWrite{&texts[2 * i], types[i], &texts[2 * i + 1]});
                writeProperties(s, copy.ekey, writes);
                id = copy.id1;
            });
            return status;
        });
    }

    // ---- mailbox stores

    // The subclient of the backup set (lowest id first) that associates the
    // store (names compared without regard to case).
    int getDefaultSubclientForStore(unsigned long& subclientId, unsigned long backupSetId, const std::string& storeName,
                                    std::string& errorText, void*) override
    {
        static const char* const op = "BSInterface::getDefaultSubclientForStore";
        return guarded(errorText, op, [&] {
            for (const auto& sc : namesBySubclient(backupSetId, kStores))
                for (const std::string& store : sc.second)
                    if (sameName(store, storeName)) {
                        subclientId = sc.first;
                        return 0;
                    }
            return failWith(errorText, op, YK_DB_NODATA,
                            "no subclient of " + entityLabel(ref(backupSetId)) + " holds store \"" + storeName + "\"");
        });
    }
    // The stores the backup set's subclients associate, each once, in
    // subclient order; appended to the list.
    int getStoreList(unsigned long backupSetId, std::list<std::string>& stores, std::string& errorText, void*) override
    {
        return guarded(errorText, "BSInterface::getStoreList", [&] {
            appendNames(backupSetId, kStores, stores);
            return 0;
        });
    }
    // The wildcard expressions the backup set's subclients associate
    // ("Associated Wildcard Expression"), each once; appended.
    int getWildcardExpressionList(unsigned long backupSetId, std::list<std::string>& expressions,
                                  std::string& errorText, void*) override
    {
        return guarded(errorText, "BSInterface::getWildcardExpressionList", [&] {
            appendNames(backupSetId, kWildcards, expressions);
            return 0;
        });
    }

    // ---- replication pairs

    // A new pair conflicts with a pair of the set that has the same source
    // path (first) or the same destination path (second).
    int isNewPairConflicting(unsigned long backupSetId, bool& conflicting, const std::string& source,
                             const std::string& destination, DataPairConflict& first, DataPairConflict& second,
                             void*) override
    {
        std::string errorText;
        return guarded(errorText, "BSInterface::isNewPairConflicting", [&] {
            bool sameSource = false, sameDestination = false;
            Session s;
            s.read([&] {
                unsigned long destinationClient = 0;
                std::string value;
                if (currentProperty(s, BSInterfaceType, backupSetId, 0, kDestinationHost, value))
                    destinationClient = static_cast<unsigned long>(std::atol(value.c_str()));
                for (unsigned long pair : below(s, backupSetId, NodeLevel::Subclient)) {
                    DataPairConflict found;
                    found.pairId = pair;
                    found.sourcePath = pairText(s, pair, kSourcePath);
                    found.destinationPath = pairText(s, pair, kDestinationPath);
                    found.destinationClientId = destinationClient;
                    NodeFilter node;
                    node.subclient = pair;
                    const std::vector<unsigned long> clients = nodeIds(s, NodeLevel::Client, node);
                    found.sourceClientId = clients.empty() ? 0 : clients.front();
                    if (!sameSource && !source.empty() && found.sourcePath == source) {
                        first = found;
                        sameSource = true;
                    }
                    if (!sameDestination && !destination.empty() && found.destinationPath == destination) {
                        second = found;
                        sameDestination = true;
                    }
                }
            });
            conflicting = sameSource || sameDestination;
            return 0;
        });
    }
    // The latest transfer time (pair field 13) of the set's pairs; 0 when
    // none has transferred.
    int getLastTransferTime(unsigned long backupSetId, int& lastTransferTime, void*) override
    {
        std::string errorText;
        return guarded(errorText, "BSInterface::getLastTransferTime", [&] {
            Session s;
            lastTransferTime = s.read([&] { return backupSetId ? lastTransfer(s, backupSetId) : 0; });
            return 0;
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

private:
    static int markAll(unsigned long backupSetId, bool deleted, std::string& errorText, const char* op)
    {
        NodeFilter under;
        under.backupSet = backupSetId;
        return markDeletedWithTree(errorText, op, YK_BACKUPSET_NOT_FOUND, entityLabel(ref(backupSetId)), under, deleted,
                                   [&](Session& s) { return markNamedRecordDeleted(s, BSInterfaceType, backupSetId, deleted); });
    }

    // Ids of a level below the backup set, up to `most` (none for id 0).
    static std::vector<unsigned long> below(Session& s, unsigned long backupSetId, NodeLevel level,
                                            size_t most = static_cast<size_t>(-1))
    {
        return backupSetId ? nodeIdsOnBackupSet(s, level, backupSetId, most) : std::vector<unsigned long>();
    }
    static std::vector<unsigned long> below(unsigned long backupSetId, NodeLevel level, size_t most)
    {
        Session s;
        return s.read([&] { return below(s, backupSetId, level, most); });
    }

    // One write that answers YK_BACKUPSET_NOT_FOUND when fn finds no such
    // backup set.
    static int policyWrite(unsigned long backupSetId, std::string& errorText, const char* op,
                           const std::function<bool(Session&)>& fn)
    {
        return guarded(errorText, op, [&] {
            Session s;
            const bool found = s.write([&] { return fn(s); });
            return found ? 0 : failWith(errorText, op, YK_BACKUPSET_NOT_FOUND, entityLabel(ref(backupSetId)) + " not found");
        });
    }
    // The subclients below the backup set take the policy (0: lose theirs).
    static void associateSubclients(Session& s, unsigned long backupSetId, unsigned long policy)
    {
        const std::string* name = &kPolicyName;
        const std::string text = std::to_string(policy);
        for (unsigned long sc : below(s, backupSetId, NodeLevel::Subclient)) {
            const std::int64_t key = entityKey(s, SCInterfaceType, sc, 0);
            if (!key) continue;
            if (policy)
                writeProperties(s, key, {PropertyWrite{name, APPMGR_PROP_ULONG, &text}});
            else
                removeProperties(s, key, {name});
        }
    }

    // The names each subclient of the backup set associates under the list
    // property, by subclient id.
    static std::map<unsigned long, std::list<std::string>> namesBySubclient(unsigned long backupSetId,
                                                                           const std::string& property)
    {
        Session s;
        return s.read([&] {
            std::map<unsigned long, std::list<std::string>> found;
            std::string value;
            for (unsigned long sc : below(s, backupSetId, NodeLevel::Subclient))
                if (currentProperty(s, SCInterfaceType, sc, 0, property, value)) found[sc] = decodeNameList(value);
            return found;
        });
    }
    static void appendNames(unsigned long backupSetId, const std::string& property, std::list<std::string>& out)
    {
        std::list<std::string> names;
        for (auto& sc : namesBySubclient(backupSetId, property))
            for (std::string& store : sc.second) {
                if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, store); }))
                    names.push_back(std::move(store));
            }
        out.splice(out.end(), names);
    }

    // The latest transfer time of the set's pairs, read as an int (0 when
    // none is later than 0). Two walks in step, and the first to end
    // answers: the set's pairs one by one, or the transfer times of the
    // store from the latest down until one is of a pair of the set (the
    // shorter way when many pairs stand on the set).
    static int lastTransfer(Session& s, unsigned long backupSetId)
    {
        LevelWalk pairs(s, NodeLevel::Subclient, backupSetId);
        Stmt latestFirst = s.prepare(
            "SELECT number & 4294967295, EXISTS (SELECT 1 FROM app_node_standing WHERE backup_set=?1 AND "
            "subclient=pair_id) FROM pair_field WHERE code=?2 AND (number & 4294967295) BETWEEN 1 AND 2147483647 "
            "AND pair_id<>0 ORDER BY (number & 4294967295) DESC");
        latestFirst.bind(1, backupSetId).bind(2, kLastTransfer);
        int latest = 0;
        for (unsigned long pair = 0;;) {
            if (!pairs.next(pair)) return latest;
            Stmt st = s.prepare("SELECT number FROM pair_field WHERE pair_id=?1 AND code=?2");
            if (st.bind(1, pair).bind(2, kLastTransfer).step())
                latest = std::max(latest, static_cast<int>(static_cast<std::uint32_t>(st.u64(0))));
            if (!latestFirst.step()) return 0;
            if (latestFirst.i64(1)) return static_cast<int>(latestFirst.i64(0));
        }
    }

    static std::string pairText(Session& s, unsigned long pair, unsigned long code)
    {
        Stmt st = s.prepare("SELECT text FROM pair_field WHERE pair_id=?1 AND code=?2");
        return st.bind(1, pair).bind(2, code).step() ? st.text(0) : std::string();
    }

    static const std::string kPolicyName;       // "Associated subclient Policy"
    static const std::string kStores;           // "Associated Stores"
    static const std::string kWildcards;        // "Associated Wildcard Expression"
    static const std::string kDestinationHost;  // "FLR Destination HostId"
    // Pair field codes: the last transfer time, the source and destination paths.
    static constexpr unsigned long kLastTransfer = 13, kSourcePath = 10001, kDestinationPath = 10002;
};

const std::string BackupSetBackend::kPolicyName = "Associated subclient Policy";
const std::string BackupSetBackend::kStores = "Associated Stores";
const std::string BackupSetBackend::kWildcards = "Associated Wildcard Expression";
const std::string BackupSetBackend::kDestinationHost = "FLR Destination HostId";

}  // namespace

void* newBackupSetInterface() { return static_cast<BSInterface*>(new BackupSetBackend()); }

}  // namespace ykbackend
