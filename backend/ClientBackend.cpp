// Clients (kind 4): the record with its three installation entries, found
// by id, name, host name and port, GUID or display name; the client's
// property set; the replication pairs of a destination volume (pair field
// 10008, the destination GUID) and the replication sets whose destination
// host ("FLR Destination HostId") is a client; a client's instances of an
// agent type. Removing a client removes what is its own with it.
#include "AppMgr/ClientInterface.h"
#include "Backend.h"
#include "ComponentBackend.h"
#include "IdOrder.h"
#include "KindTree.h"
#include "NotServed.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

constexpr int kKind = ClientInterfaceType;
constexpr int kPlatforms = 3;

// The record's texts that are not names (the entity write checks those):
// a NUL byte in any of them is refused, but in installation entries kept as
// they were stored (keptPlatforms).
void encode(const _AppClientInfo& r, const ClientPlatformInfo* platforms, Entity& e, bool keptPlatforms = false)
{
    refuseNulText(r.ZSHostName, "the ZS host name", kKind, r.clientId);
    refuseNulText(r.password, "the password", kKind, r.clientId);
    refuseNulText(r.clientDescription, "the description", kKind, r.clientId);
    refuseNulText(r.jobResultDirectory, "the job result directory", kKind, r.clientId);
    e.kind = kKind;
    e.id1 = r.clientId;
    e.scope = r.KorvelId;
    e.name = r.clientName;
    e.host = r.netHostName;
    e.port = r.YKDPort;
    e.guid = r.GUID;
    e.display = r.displayName;
    RecordWriter w;
    w.num(r.clientId).num(r.KorvelId).num(r.KRPid).num(r.KRPtime).num(r.operatingSystemId).num(r.YKDPort)
        .num(r.evtMgrPort).num(r.clientSkewTime).num(r.statusFlags).num(r.releaseId)
        .text(r.clientName).text(r.netHostName).text(r.ZSHostName).text(r.password).text(r.clientDescription)
        .text(r.jobResultDirectory).num(r.spaceCheckFlags).num(r.origKRId).text(r.GUID).num(r.reserved)
        .num(r.specialClientFlags).text(r.displayName);
    for (int i = 0; i < kPlatforms; ++i) {
        ClientPlatformInfo p = platforms ? platforms[i] : ClientPlatformInfo{};
        if (!keptPlatforms) refuseNulText(p.installDirectory, "an installation directory", kKind, r.clientId);
        w.num(p.platformType).text(p.installDirectory);
    }
    e.record = w.str();
}

void decode(const Entity& e, _AppClientInfo& r, ClientPlatformInfo* platforms)
{
    RecordReader rd(e.record);
    rd.num(r.clientId).num(r.KorvelId).num(r.KRPid).num(r.KRPtime).num(r.operatingSystemId).num(r.YKDPort)
        .num(r.evtMgrPort).num(r.clientSkewTime).num(r.statusFlags).num(r.releaseId)
        .text(r.clientName).text(r.netHostName).text(r.ZSHostName).text(r.password).text(r.clientDescription)
        .text(r.jobResultDirectory).num(r.spaceCheckFlags).num(r.origKRId).text(r.GUID).num(r.reserved)
        .num(r.specialClientFlags).text(r.displayName);
    for (int i = 0; i < kPlatforms; ++i) {
        ClientPlatformInfo p;
        rd.num(p.platformType).text(p.installDirectory);
        if (platforms && rd.complete()) platforms[i] = p;
    }
    r.clientId = e.id1;
}

// The client the record names: by id, else by name, else by host name (and
// YKD port when one is given), else by GUID, else by display name.
bool find(Session& s, const _AppClientInfo& r, Entity& e)
{
    if (r.clientId) return findEntity(s, kKind, r.clientId, 0, e);
    if (!r.clientName.empty()) return findEntityBy(s, kKind, EntityColumn::Name, r.clientName, e);
    if (!r.netHostName.empty())
        return r.YKDPort ? findEntityByHostPort(s, kKind, r.netHostName, r.YKDPort, e)
                         : findEntityBy(s, kKind, EntityColumn::Host, r.netHostName, e);
    if (!r.GUID.empty()) return findEntityBy(s, kKind, EntityColumn::Guid, r.GUID, e);
    if (!r.displayName.empty()) return findEntityBy(s, kKind, EntityColumn::Display, r.displayName, e);
    return false;
}

std::string label(const _AppClientInfo& r)
{
    if (r.clientId) return "client " + std::to_string(r.clientId);
    if (!r.clientName.empty()) return "client \"" + r.clientName + "\"";
    if (!r.netHostName.empty()) return "client on host \"" + r.netHostName + "\"";
    if (!r.GUID.empty()) return "client with GUID \"" + r.GUID + "\"";
    if (!r.displayName.empty()) return "client shown as \"" + r.displayName + "\"";
    return "client without id or name";
}

// Why a client cannot take the name: another client holds it (names match
// without regard to case, as lookups do). Empty when it can.
std::string nameClash(Session& s, const std::string& name)
{
    Entity holder;
    if (name.empty() || !findEntityBy(s, kKind, EntityColumn::Name, name, holder)) return {};
    return "a client named \"" + name + "\" already exists";
}

// Why a client cannot take the GUID: another client holds it (GUIDs match
// without regard to case, as lookups by GUID do). Empty when it can; an
// empty GUID is no one's.
std::string guidClash(Session& s, const std::string& guid)
{
    if (guid.empty() || !guidHeld(s, kKind, guid)) return {};
    return "a client with GUID \"" + guid + "\" already exists";
}

EntityRef ref(unsigned long id) { return EntityRef{kKind, id, 0, YK_CLIENT_NOT_FOUND, "client"}; }

class ClientBackend final : public NotServedClientInterface {
public:
    int lookupClient(_AppClientInfo* record, ClientPlatformInfo* platforms, std::string& errorText, void*) override
    {
        static const char* const op = "ClientInterface::lookupClient";
        return guarded(errorText, op, [&] {
            if (!record) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            Entity e;
            bool found;
            {
                Session s;
                found = find(s, *record, e);
            }
            if (!found) {
                record->clientId = 0;
                return failWith(errorText, op, YK_DB_NODATA, label(*record) + " not found");
            }
            decode(e, *record, platforms);
            return 0;
        });
    }

    int createClient(_AppClientInfo* record, ClientPlatformInfo* platforms, std::string& errorText, void*) override
    {
        static const char* const op = "ClientInterface::createClient";
        return guarded(errorText, op, [&] {
            if (!record) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            _AppClientInfo stored = *record;
            Session s;
            std::string clash = s.write([&]() -> std::string {
                Entity existing;
                if (stored.clientId && findEntity(s, kKind, stored.clientId, 0, existing))
                    return label(stored) + " already exists";
                std::string clash = nameClash(s, stored.clientName);
                if (clash.empty()) clash = guidClash(s, stored.GUID);
                if (!clash.empty()) return clash;
                if (!stored.clientId) stored.clientId = nextEntityId(s, kKind);
                if (stored.GUID.empty()) stored.GUID = newGuid();
                Entity e;
                encode(stored, platforms, e);
                insertEntity(s, e);
                return {};
            });
            if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
            record->clientId = stored.clientId;
            record->GUID = stored.GUID;
            return 0;
        });
    }

    int modifyClient(_AppClientInfo* record, ClientPlatformInfo* platforms, std::string& errorText, void*) override
    {
        static const char* const op = "ClientInterface::modifyClient";
        return guarded(errorText, op, [&] {
            if (!record) return failWith(errorText, op, YK_BAD_ARGS, "no record");
            Session s;
            return s.write([&] {
                Entity e;
                if (!find(s, *record, e))
                    return failWith(errorText, op, YK_CLIENT_NOT_FOUND, label(*record) + " not found");
                // A new name and a new GUID must be free, as for a create.
                if (!sameName(record->clientName, e.name)) {
                    std::string clash = nameClash(s, record->clientName);
                    if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
                }
                if (!sameName(record->GUID, e.guid)) {
                    std::string clash = guidClash(s, record->GUID);
                    if (!clash.empty()) return failWith(errorText, op, YK_APPMGR_GENERIC_ERROR, clash);
                }
                _AppClientInfo stored = *record;
                stored.clientId = e.id1;
                if (platforms) {
                    encode(stored, platforms, e);
                } else {
                    // Keep the stored entries.
                    _AppClientInfo previous;
                    ClientPlatformInfo kept[kPlatforms];
                    decode(e, previous, kept);
                    encode(stored, kept, e, true);
                }
                updateEntity(s, e);
                return 0;
            });
        });
    }

    // Removes the client with everything that is its own, in one write: its
    // nodes and the instances, backup sets and subclients a node creation
    // made that no other client's node stands on (with their properties,
    // content, pair fields and component values), the extended properties
    // kept under its id, its agent types with their volumes, its component
    // values and its client-group memberships; a client stored later under
    // the same id starts empty. Subclient policies and the other levels made
    // by their own create operation stay.
    int removeClient(unsigned long clientId, std::string& errorText, void*) override
    {
        static const char* const op = "ClientInterface::removeClient";
        return guarded(errorText, op, [&] {
            Session s;
            const bool found = s.write([&] {
                const std::int64_t key = entityKey(s, kKind, clientId, 0);
                if (!key) return false;
                removeNodesOfClient(s, clientId);
                removeExtendedPropertiesOfClient(s, clientId);
                removeComponentValues(s, COMPONENT_TYPE_CLIENT, clientId);
                removeEntity(s, key);  // its agent types with what they own
                s.prepare("DELETE FROM dc_volume WHERE client=?1").bind(1, clientId).run();
                std::vector<std::int64_t> memberships;
                {
                    Stmt st = s.prepare("SELECT ekey FROM entity WHERE kind=?1 AND id1=?2");
                    st.bind(1, kClientGroupMemberKind).bind(2, clientId);
                    while (st.step()) memberships.push_back(st.i64(0));
                }
                for (std::int64_t m : memberships) removeEntity(s, m);
                return true;
            });
            return found ? 0 : failWith(errorText, op, YK_CLIENT_NOT_FOUND, entityLabel(ref(clientId)) + " not found");
        });
    }

    int getProperties(unsigned long clientId, long refTime, std::string& errorText, PropCallBack* callback,
                      void*) override
    {
        return loadEntityProperties(ref(clientId), refTime, callback, errorText, "ClientInterface::getProperties");
    }
    int setProperties(unsigned long clientId, const std::list<const ApplProperty*>& records, bool,
                      std::string& errorText, void*, int* change) override
    {
        return writeEntityProperties(ref(clientId), records, errorText, change, "ClientInterface::setProperties");
    }
    int removeProperties(unsigned long clientId, const std::list<const ApplProperty*>& records, bool,
                         std::string& errorText, void*, int* change) override
    {
        return removeEntityProperties(ref(clientId), records, errorText, change,
                                      "ClientInterface::removeProperties");
    }
    int removePropertiesByName(unsigned long clientId, const std::list<std::string>& names, bool,
                               std::string& errorText, void*, int* change) override
    {
        return removeEntityPropertiesByName(ref(clientId), names, errorText, change,
                                            "ClientInterface::removePropertiesByName");
    }

    int getClientInfoWithProperty(std::list<_AppClientInfo>& clients, std::string name, std::string value,
                                  std::string& errorText, void*) override
    {
        static const char* const op = "ClientInterface::getClientInfoWithProperty";
        return guarded(errorText, op, [&] {
            std::vector<Entity> found;
            {
                Session s;
                s.read([&] {
                    for (unsigned long id : idsWithProperty(s, kKind, name, value)) {
                        Entity e;
                        if (findEntity(s, kKind, id, 0, e)) found.push_back(std::move(e));
                    }
                });
            }
            for (const Entity& e : found) {
                _AppClientInfo info;
                decode(e, info, nullptr);
                clients.push_back(std::move(info));
            }
            if (found.empty())
                return failWith(errorText, op, YK_DB_NODATA, "no client has \"" + name + "\" = \"" + value + "\"");
            return 0;
        });
    }

    // The pairs whose destination GUID (matched without regard to case) was
    // the volume's as of refTime (0 or less: now), in id order; appended.
    int getFLRpairListForDestinationVolumeGUID(std::string& volumeGUID, std::list<unsigned long>& pairIds,
                                               std::string& errorText, long refTime, void*) override
    {
        return guarded(errorText, "ClientInterface::getFLRpairListForDestinationVolumeGUID", [&] {
            if (volumeGUID.empty()) return 0;
            Session s;
            std::list<unsigned long> found = s.read([&] {
                Stmt st = refTime <= 0
                              ? s.prepare("SELECT pair_id FROM pair_field WHERE code=?1 AND text=?2 COLLATE NOCASE "
                                          "ORDER BY " YK_ID_ORDER("pair_id"))
                              : s.prepare("SELECT pair_id FROM (SELECT pair_id FROM pair_field WHERE code=?1 "
                                          "AND text=?2 COLLATE NOCASE AND valid_from<=?3 "
                                          "UNION SELECT pair_id FROM pair_field_history WHERE code=?1 "
                                          "AND text=?2 COLLATE NOCASE AND valid_from<=?3 AND valid_to>?3) "
                                          "ORDER BY " YK_ID_ORDER("pair_id"));
                st.bind(1, kDestinationGuid).bind(2, volumeGUID);
                if (refTime > 0) st.bind(3, static_cast<std::int64_t>(refTime));
                std::list<unsigned long> ids;
                while (st.step()) ids.push_back(st.u64(0));
                return ids;
            });
            pairIds.splice(pairIds.end(), found);
            return 0;
        });
    }

    // The replication sets (backup sets) whose destination host is the
    // client, in id order: their ids, the client their application nodes sit
    // under (the source; 0 for none) and their instance (0 for none);
    // appended to the three lists.
    int GetFRsetsWithDestClientId(unsigned long clientId, std::list<unsigned long>& ids1,
                                  std::list<unsigned long>& ids2, std::list<unsigned long>& ids3,
                                  std::string& errorText, void*) override
    {
        return guarded(errorText, "ClientInterface::GetFRsetsWithDestClientId", [&] {
            if (!clientId) return 0;
            std::list<unsigned long> sets, sources, instances;
            Session s;
            s.read([&] {
                // The host id is kept as an int property.
                const std::string host = std::to_string(static_cast<int>(clientId));
                for (unsigned long set : idsWithProperty(s, BSInterfaceType, "FLR Destination HostId", host)) {
                    const std::vector<unsigned long> clients = nodeIdsOnBackupSet(s, NodeLevel::Client, set, 1);
                    const std::vector<unsigned long> insts = nodeIdsOnBackupSet(s, NodeLevel::Instance, set, 1);
                    sets.push_back(set);
                    sources.push_back(clients.empty() ? 0 : clients.front());
                    instances.push_back(insts.empty() ? 0 : insts.front());
                }
            });
            ids1.splice(ids1.end(), sets);
            ids2.splice(ids2.end(), sources);
            ids3.splice(ids3.end(), instances);
            return 0;
        });
    }

    // The instances the client holds under the agent type `appTypeId`, in id
    // order; appended.
    int getASMInstanceList(unsigned long clientId, unsigned long appTypeId, std::list<unsigned long>& instanceIds,
                           std::string& errorText, void*) override
    {
        return guarded(errorText, "ClientInterface::getASMInstanceList", [&] {
            if (!clientId || !appTypeId) return 0;
            NodeFilter under;
            under.client = clientId;
            under.appType = appTypeId;
            Session s;
            const std::vector<unsigned long> ids = s.read([&] { return nodeIds(s, NodeLevel::Instance, under); });
            instanceIds.insert(instanceIds.end(), ids.begin(), ids.end());
            return 0;
        });
    }

private:
    static constexpr unsigned long kDestinationGuid = 10008;  // the pair field of the destination GUID
};

}  // namespace

void* newClientInterface() { return static_cast<ClientInterface*>(new ClientBackend()); }

}  // namespace ykbackend
