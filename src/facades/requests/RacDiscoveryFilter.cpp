// The Oracle RAC discovery filter of the agent-request facade.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/BackendCall.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/OracleInstance.h"
#include "AppMgr/OracleRacInstance.h"
#include "AppMgr/PlxBackup.h"
#include "FXString.h"
#include "PlxLog.h"

namespace {

// The log text in buildConfigured repeats this value as "getClientListByAppType(80)", so a change
// here should change that message too.
constexpr unsigned long kOracleRacAppType = 80;
constexpr unsigned long kListKind = 2;

// Discovery: node, database, instance.
constexpr std::uint32_t kNodeTag = 379026413;
// buildConfigured writes entity and member fields with the same tag pairs that matches, entityOf,
// membersOf and keepNewInstances read back, so a changed constant moves the writer and the readers
// together.
constexpr std::uint32_t kNodeDatabases = 10617017;
constexpr std::uint32_t kDbTag = 373577993;
constexpr std::uint32_t kDbName = 10668710;
constexpr std::uint32_t kDbId = 11184086;
constexpr std::uint32_t kDbSecondName = 1183002;
constexpr std::uint32_t kDbInstances = 288467;
constexpr std::uint32_t kDbNew = 5250516;
constexpr std::uint32_t kDbPseudoClient = 14417444;
constexpr std::uint32_t kDiscInstanceTag = 381383936;
constexpr std::uint32_t kInstanceName = 340160;  // also the instance entity's name

// Configured entities.
constexpr std::uint32_t kInfoTag = 513675575;
constexpr std::uint32_t kInfoEntity = 1479829;
constexpr std::uint32_t kInfoRac = 10635371;
constexpr std::uint32_t kEntityTag = 304196856;
constexpr std::uint32_t kRacTag = 510036043;
constexpr std::uint32_t kRacMembers = 3232327;
constexpr std::uint32_t kMemberTag = 510109001;
constexpr std::uint32_t kMemberNumber = 12336610;
constexpr std::uint32_t kMemberName = 8408411;
constexpr std::uint32_t kMemberClient = 7781239;
constexpr std::uint32_t kAssocRespTag = 515630013;
constexpr std::uint32_t kAssocRespList = 10567584;

// Used as the log name with job id 0 and no debug log, so every line of this filter goes to the
// global log writer under the full member signature.
const char* const kSignature =
    "int PlxBackup::filterOldRACEntitiesFromDiscoverListForClient(Plx::DiscoverRACNode*, long unsigned int, "
    "std::vector<App::InstanceInformation>&, bool, void*)";

// CompareNoCase gives 0 on equal texts, so "ORCL1" and "orcl1" count as the same name.
bool sameNoCase(const std::string& a, const std::string& b) { return FXString::CompareNoCase(a, b) == 0; }

// The status of getAssociatedCompanyId is ignored; the result is whatever company holds
// afterwards, starting from -1.
long companyOf(unsigned long clientId)
{
    long company = -1;
    ClientProperties(clientId).getAssociatedCompanyId(company, nullptr);
    return company;
}

// Returns a reference into info, namely the entity slot that buildConfigured fills with
// setObjectAccessor under kInfoTag/kInfoEntity.
QMMessageBase& entityOf(QMMessageBase& info)
{
    return info.getObjectAccessor(true, false, 1, 1, kInfoTag, kInfoEntity, 18, 8);
}

// Returns a reference to the member list of the RAC object that buildConfigured stores under
// kInfoRac, with one element per RAC instance record.
std::vector<QMMessageBase>& membersOf(QMMessageBase& info)
{
    return info.getObjectAccessor(true, false, 10, 19, kInfoTag, kInfoRac, 30, 221)
        .getlistobject(8, 8, kRacTag, kRacMembers, false);
}

// Whether the configured entity stands for the discovered database. Reads
// the entity's database id and its pseudo-client's company each time.
bool matches(QMMessageBase& info, const QMMessageBase& db, long clientCompany)
{
    QMMessageBase& entity = entityOf(info);
    std::string databaseId;
    OracleInstance(static_cast<unsigned long>(entity.getint64(0, kEntityTag, ykTag::kInstanceId)))
        .getDatabaseId(databaseId, nullptr);
    long company = companyOf(static_cast<unsigned long>(entity.getint64(19, kEntityTag, ykTag::kClientId)));
    // Both company values come from companyOf, so two clients whose value stays at -1 compare as
    // equal here.
    if (company != clientCompany) return false;
    // The database id must match exactly, case included, unlike the names below.
    if (db.getstring(3, 9, kDbTag, kDbId) != databaseId) return false;
    const std::string name = entity.getstring(1, 1, kEntityTag, kInstanceName);
    // Either discovered name is enough: an entity named "SALES" matches a database whose first or
    // second name is "sales".
    return sameNoCase(name, db.getstring(1, 1, kDbTag, kDbName)) ||
           sameNoCase(name, db.getstring(7, 16, kDbTag, kDbSecondName));
}

// One configured entity per RAC instance of every Oracle RAC client,
// appended to configured. -1 when the clients cannot be listed.
int buildConfigured(std::vector<App::InstanceInformation>& configured, const YkPlxLog& log)
{
    ClientApplicationList lists;
    std::list<unsigned long> clientIds;
    std::list<std::string> clientNames;
    // Only a failure to list the clients fails the whole build; a failing instance list for one
    // client skips just that client.
    if (lists.getClientListByAppType(clientIds, clientNames, kListKind, kOracleRacAppType, nullptr) != 0) {
        log.error(__LINE__, "getClientListByAppType(80) failed");
        return -1;
    }
    for (unsigned long clientId : clientIds) {
        std::list<unsigned long> ids;
        std::list<std::string> names;
        if (lists.getInstanceList(ids, names, kListKind, clientId, kOracleRacAppType, nullptr, 1) != 0) {
            log.error(__LINE__, "get RAC Instance list for client = [%lu] failed", clientId);
            continue;
        }
        // Names are paired with ids by position in the two lists.
        auto name = names.begin();
        for (unsigned long instanceId : ids) {
            // A list with fewer names than ids gives the rest no name.
            std::string instanceName;
            if (name != names.end()) instanceName = *name++;

            App::InstanceInformation info;
            YkEntities::InstanceEntity entity;
            // The client and instance ids stored here are what matches later reads back through
            // entityOf.
            entity.setint64(7, 19, static_cast<std::int64_t>(clientId), kEntityTag, ykTag::kClientId);
            entity.setint64(0, 0, static_cast<std::int64_t>(instanceId), kEntityTag, ykTag::kInstanceId);
            entity.setstring(1, 1, instanceName, kEntityTag, kInstanceName);
            info.setObjectAccessor(entity, 1, 1, kInfoTag, kInfoEntity);

            std::list<OracleRacInstanceInfo> records;
            // A failed record list is only logged: the entity is still appended, with members
            // built from whatever records holds.
            if (OracleRacInstance().getRacInstanceList(instanceId, records, nullptr) != 0)
                log.error(__LINE__, "getRacInstanceList(%lu) failed", instanceId);
            std::vector<App::OracleRACDBInstance> members;
            for (const OracleRacInstanceInfo& record : records) {
                App::OracleRACDBInstance member;
                member.setint64(9, 18, record.numbers[0], kMemberTag, kMemberNumber);
                // This member name is what keepNewInstances compares with the discovered instance
                // names.
                member.setstring(2, 2, record.texts[0], kMemberTag, kMemberName);
                member.getObjectAccessor(true, true, 1, 1, kMemberTag, kMemberClient, 18, 4)
                    .setint64(0, 0, record.numbers[2], ykTag::kClientEntityType, ykTag::kClientId);
                members.push_back(std::move(member));
            }
            App::OracleRACInstance rac;
            rac.setlistobject(8, 8, members, kRacTag, kRacMembers);
            info.setObjectAccessor(rac, 10, 19, kInfoTag, kInfoRac);
            // Each configured RAC instance becomes one entry, so two clients with 3 and 1
            // instances append 4 entries.
            configured.push_back(std::move(info));
        }
    }
    return 0;
}

// Drops the discovered instances that are already members of the entity;
// true when one is left.
bool keepNewInstances(QMMessageBase& db, QMMessageBase& info, const YkPlxLog& log)
{
    bool anyNew = false;
    // A reference into db, so the erase below removes instances from the caller's node itself.
    std::vector<QMMessageBase>& instances = db.getlistobject(4, 13, kDbTag, kDbInstances, false);
    for (auto it = instances.begin(); it != instances.end();) {
        const std::string name = it->getstring(1, 1, kDiscInstanceTag, kInstanceName);
        bool known = false;
        for (const QMMessageBase& member : membersOf(info))
            if (sameNoCase(member.getstring(2, 2, kMemberTag, kMemberName), name)) {
                known = true;
                break;
            }
        if (known) {
            log.trace(0, __LINE__, "Instance [%s] is already configured", name.c_str());
            // erase returns the next element, which is why this branch does not advance it.
            it = instances.erase(it);
        } else {
            log.trace(0, __LINE__, "Instance [%s] is found new for this DB", name.c_str());
            anyNew = true;
            ++it;
        }
    }
    // For example, discovered A and B against member "a" drops A, keeps B and returns true.
    return anyNew;
}

}  // namespace

// With associated set, configured is replaced by the backend's list; otherwise the built entries
// are appended to what it already holds.
int PlxBackup::filterOldRACEntitiesFromDiscoverListForClient(Plx::DiscoverRACNode* node, unsigned long clientId,
                                                             std::vector<App::InstanceInformation>& configured,
                                                             bool associated, void*)
{
    const YkPlxLog log{kSignature, 0, false};
    // Any exception is logged and gives -1, even when configured or the node were already changed.
    try {
        if (associated) {
            App::GetAssociatedDBInstanceListResp answer;
            if (getAssociatedDBInstances(static_cast<int>(clientId), static_cast<int>(kOracleRacAppType), answer,
                                         nullptr) != 0) {
                log.error(__LINE__, "getAssociatedDBInstances() failed , cannot load existing RAC entities");
                return -1;
            }
            std::vector<QMMessageBase>& list = answer.getlistobject(1, 1, kAssocRespTag, kAssocRespList, false);
            if (list.empty()) log.trace(0, __LINE__, "no existing RAC entities for this client");
            std::string xml;
            answer.serialize(xml, false);
            // The answer is always serialized, but shown masks it only when level 6 is written and
            // otherwise gives an empty text.
            log.trace(6, __LINE__, "old entities=[%s]", log.shown(6, xml).c_str());
            std::vector<App::InstanceInformation> fresh(list.size());
            // Only the QMMessageBase part of each answer element is copied into a fresh
            // InstanceInformation.
            for (std::size_t i = 0; i < list.size(); ++i) static_cast<QMMessageBase&>(fresh[i]) = list[i];
            configured.swap(fresh);
        } else {
            std::vector<App::InstanceInformation> built;
            if (buildConfigured(built, log) != 0) return -1;
            for (App::InstanceInformation& info : built) configured.push_back(std::move(info));
        }
        // Without a node, only configured is filled.
        if (node == nullptr) return 0;

        std::vector<QMMessageBase>& databases = node->getlistobject(4, 10, kNodeTag, kNodeDatabases, false);
        // Worked out once, because every matches call compares against the same client company.
        const long clientCompany = companyOf(clientId);
        for (auto db = databases.begin(); db != databases.end();) {
            const std::string dbName = db->getstring(1, 1, kDbTag, kDbName);
            auto entry = configured.begin();
            while (entry != configured.end() && !matches(*entry, *db, clientCompany)) ++entry;
            if (entry == configured.end()) {
                log.trace(0, __LINE__, " Detected new database [%s]", dbName.c_str());
                // A new database is kept with all its instances and flagged 1.
                db->setint64(5, 14, 1, kDbTag, kDbNew);
                ++db;
                continue;
            }
            const std::int64_t pseudoClient = entityOf(*entry).getint64(19, kEntityTag, ykTag::kClientId);
            log.trace(0, __LINE__, "Database [%s] already configured on pseudo client [%lld]", dbName.c_str(),
                      static_cast<long long>(pseudoClient));
            db->setint64(5, 14, 0, kDbTag, kDbNew);
            db->setint64(6, 15, pseudoClient, kDbTag, kDbPseudoClient);
            // A known database stays only when one of its instances is new, so a database whose
            // instances A and B are both configured is erased from the node.
            if (keepNewInstances(*db, *entry, log)) {
                ++db;
            } else {
                log.trace(0, __LINE__, "No new instances detected for DB [%s]", dbName.c_str());
                db = databases.erase(db);
            }
        }
        std::string xml;
        // Serialized after filtering, so the log shows only what the node still holds.
        node->serialize(xml, false);
        log.trace(6, __LINE__, "new entities = [%s]", log.shown(6, xml).c_str());
        return 0;
    } catch (...) {
        ykLogUnhandledException("PlxBackup::filterOldRACEntitiesFromDiscoverListForClient");
        return -1;
    }
}
