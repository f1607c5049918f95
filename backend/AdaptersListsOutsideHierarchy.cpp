// The lists of the adapters interface that are not about the hierarchy:
// the time zone of the machine the back end runs on, and two lists read
// from records of the records group (AdaptersRecords.cpp; their kinds in
// Backend.h): the workflows of a snapshot volume, a workflow's scope being
// its snapshot volume, and the members of an Oracle RAC instance, a
// member's scope being its RAC instance, its port the member's (physical)
// client and its record's first number the member's node number.
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "AdaptersListsServed.h"
#include "ForkHandling.h"
#include "ListRows.h"
#include "StoreSchema.h"

namespace ykbackend {
namespace lists {

// One kind of local time of the zone (standard or daylight): its offset
// east of UTC in seconds and its abbreviation.
struct ZoneTime {
    bool seen = false;
    long offset = 0;
    std::string name;
};

// The time zone of the machine the back end runs on: its name (TZ, else
// the standard abbreviation), both abbreviations and the biases in minutes
// west of UTC. The standard and daylight offsets are the zone's own, as the
// tz database gives them for the year from now (a day at a time, the C
// library telling them apart by tm_isdst): a daylight shift of 30 minutes
// reads as such, and so does a zone whose daylight time is the winter one,
// behind its standard time. A zone without daylight time in that year reads
// daylight bias 0 and no daylight name.
int backEndTimeZone(TimeZoneInfo& timeZone, std::string& errText)
{
    return guarded(errText, "AdaptersInterface::getTimeZone", [&] {
        constexpr std::time_t kDay = 24 * 60 * 60;
        const std::time_t now = std::time(nullptr);
        ZoneTime standard, daylight;
        {
            TimeConversion conversion;
            for (int day = 0; day <= 366 && !(standard.seen && daylight.seen); ++day) {
                const std::time_t at = now + day * kDay;
                std::tm local{};
                if (!localtime_r(&at, &local)) continue;
                ZoneTime& kind = local.tm_isdst > 0 ? daylight : standard;
                if (kind.seen) continue;
                kind.seen = true;
                kind.offset = local.tm_gmtoff;
                kind.name = local.tm_zone ? local.tm_zone : "";
            }
        }
        // A zone that keeps daylight time all year reads it as its standard time.
        if (!standard.seen) std::swap(standard, daylight);
        const char* env = std::getenv("TZ");
        TimeZoneInfo tz;
        tz.standardName = standard.name;
        tz.daylightName = daylight.seen ? daylight.name : "";
        tz.name = env && *env ? env : tz.standardName;
        tz.bias = -standard.offset / 60;
        tz.standardBias = 0;
        tz.daylightBias = daylight.seen ? -(daylight.offset - standard.offset) / 60 : 0;
        timeZone = tz;
        return 0;
    });
}

// The workflows of the snapshot volume (their scope). For a volume other
// than 0 the statement says "scope<>0", which lets an index of the entities
// whose scope is not 0 (by kind and scope) find them; for volume 0 it says
// so (YK_ZERO_SCOPE), which lets the index of those stored under 0 find them.
int snapshotWorkflows(unsigned long volumeId, Ids& ids, std::string& errText)
{
    static_assert(listsKind(YK_ZERO_SCOPE(""), kWorkFlowKind), "workflows of volume 0 are in entity_by_zero_scope");
#define YK_WORKFLOWS(volume) \
    "SELECT id1 FROM entity WHERE kind=?1 AND id2=0 AND scope=?2 AND " volume " ORDER BY " YK_ID_ORDER("id1")
    const char* const sql = volumeId ? YK_WORKFLOWS("scope<>0") : YK_WORKFLOWS(YK_ZERO_SCOPE(""));
#undef YK_WORKFLOWS
    return eachRow(sql, [&](Stmt& st) { st.bind(1, kWorkFlowKind).bind(2, volumeId); }, errText,
                   "AdaptersInterface::getSnapshotWorkflowList", [&](Stmt& st) { ids.push_back(st.u64(0)); });
}

// The client of the member with that node number (0: the first member) of
// the RAC instances of the RAC client (its instances, by application node
// or parent link). The client's agent types are found by their second id
// (entity_by_id2, which "a.id2<>0" lets the planner use; for client 0,
// entity_by_zero_id2, which YK_ZERO_ID2 lets it use). Members are kept under
// their RAC instance's id (the entity's scope): "m.scope<>0" lets the index
// of the entities whose scope is not 0 seek each instance's members; when
// instance 0 may be one of the client's (client 0, or a node under instance
// 0), the members kept without a RAC instance are among the answer too,
// sought in the index of those kept under 0 (YK_ZERO_SCOPE).
#define YK_RAC_INSTANCES(agents)                                                                               \
    "SELECT instance FROM app_node_standing WHERE client=?2 UNION SELECT i.id1 FROM entity a CROSS JOIN entity i " \
    "ON i.parent=a.ekey AND i.kind=?4 WHERE a.kind=?3 AND a.id2=?2 AND " agents
#define YK_RAC_MEMBERS(scope, agents)                                                                          \
    "SELECT m.id1, m.port, m.record FROM entity m WHERE m.kind=?1 AND " scope " AND m.scope IN ("             \
        YK_RAC_INSTANCES(agents) ")"
#define YK_RAC_MEMBERS_WITH_ZERO(agents)                                                                       \
    "SELECT port, record FROM (" YK_RAC_MEMBERS("m.scope<>0", agents) " UNION ALL "                           \
        YK_RAC_MEMBERS(YK_ZERO_SCOPE("m."), agents) ") ORDER BY " YK_ID_ORDER("id1")
const char* const kRacMembersOfClient[] = {
    YK_RAC_MEMBERS_WITH_ZERO(YK_ZERO_ID2("a.")),  // client 0
    YK_RAC_MEMBERS_WITH_ZERO("a.id2<>0"),         // a client with instance 0
    "SELECT m.port, m.record FROM entity m WHERE m.kind=?1 AND m.scope<>0 AND m.scope IN (" YK_RAC_INSTANCES(
        "a.id2<>0") ") ORDER BY " YK_ID_ORDER("m.id1"),
};
static_assert(listsKind(YK_ZERO_ID2(""), AppTypeInterfaceType) && listsKind(YK_ZERO_SCOPE(""), kRacMemberKind),
              "the forms for client and instance 0 bind kinds the indexes of those stored under 0 hold");
#undef YK_RAC_MEMBERS_WITH_ZERO
#undef YK_RAC_MEMBERS
#undef YK_RAC_INSTANCES
// Whether instance 0 is one of the client's (client not 0).
const char* const kClientHasInstanceZero =
    "SELECT 1 FROM app_node_standing WHERE client=?2 AND instance=0 UNION ALL SELECT 1 FROM entity a "
    "CROSS JOIN entity i ON i.parent=a.ekey AND i.kind=?4 AND i.id1=0 WHERE a.kind=?3 AND a.id2=?2 AND a.id2<>0 "
    "LIMIT 1";
int racPhysicalClient(unsigned long racClientId, int nodeNumber, unsigned long& physicalClientId,
                      std::string& errText)
{
    static const char* const op = "AdaptersInterface::getPhysicalClientIdfromRACClientId";
    unsigned long found = 0;
    int status = guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            auto bind = [&](Stmt& st) {
                st.bind(1, kRacMemberKind).bind(2, racClientId).bind(3, int(AppTypeInterfaceType));
                st.bind(4, int(InstInterfaceType));
            };
            int form = 0;
            if (racClientId) {
                Stmt zero = s.prepare(kClientHasInstanceZero);
                bind(zero);
                form = zero.step() ? 1 : 2;
            }
            Stmt st = s.prepare(kRacMembersOfClient[form]);
            bind(st);
            while (st.step()) {
                unsigned long node = 0;
                RecordReader(st.text(1)).num(node);
                if (!found && (nodeNumber == 0 || node == static_cast<unsigned long>(nodeNumber))) found = st.u64(0);
            }
        });
        return 0;
    });
    if (status) return status;
    if (!found)
        return failWith(errText, op, YK_DB_NODATA,
                        "RAC client " + std::to_string(racClientId) + " has no member node " + std::to_string(nodeNumber));
    physicalClientId = found;
    return 0;
}

}  // namespace lists
}  // namespace ykbackend
