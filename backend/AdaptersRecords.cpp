// The records group of the adapters interface: answers from the application
// node table (archive groups), from the entities with their properties and
// content and from replication pair fields (the records that one operation
// writes and another reads: AdaptersKeptRecords.cpp).
#include <cstdlib>
#include <iterator>
#include <vector>

#include "AdaptersRecordsServed.h"
#include "AdaptersRecordsShared.h"
#include "Backend.h"
#include "IdOrder.h"
#include "KindTree.h"
#include "StoreSchema.h"

namespace ykbackend {
namespace {

// Pair field codes: source path, destination path, destination GUID and
// the mount point of the destination.
constexpr unsigned long kSourcePath = 10001;
constexpr unsigned long kDestinationPath = 10002;
constexpr unsigned long kDestinationGuid = 10008;
constexpr unsigned long kDestinationMountPoint = 10013;
// Agent types: SQL Server, and the file-system agents.
constexpr unsigned long kMsSqlAppType = 81;
#define YK_FILE_SYSTEM_APP_TYPES "(33, 11, 1, 34, 42, 43)"

// The entity kind of a property or content table type; 0 for none.
int propertyTableKind(int table)
{
    switch (table) {
    case YK_PROP_TABLE_CLIENT: return ClientInterfaceType;
    case YK_PROP_TABLE_SUBCLIENT: return SCInterfaceType;
    default: return 0;
    }
}

// The volume a destination path lies on: the destination mount point when
// the pair has one, else the path's root ("\\host\share", "D:\", "/").
std::string volumeOf(const std::string& path, const std::string& mountPoint)
{
    if (!mountPoint.empty()) return mountPoint;
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        std::string::size_type host = path.find('\\', 2);
        if (host == std::string::npos) return path;
        std::string::size_type share = path.find('\\', host + 1);
        return share == std::string::npos ? path : path.substr(0, share);
    }
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2) + "\\";
    return path.empty() || path[0] != '/' ? path : "/";
}

// The client's agent types (?2 their kind, ?3 the client id) as the first
// entity `a` of a walk down their parent links (CROSS JOIN keeps that
// order), then what the walk (`below`, ending in its WHERE terms) reaches: a
// client id other than 0 (`named` "a.id2<>0") finds them in
// entity_by_id2, client 0 (YK_ZERO_ID2) in entity_by_zero_id2, each used
// only by a statement saying so.
#define YK_AGENTS_OF_CLIENT(below, named) "entity a CROSS JOIN " below " AND a.kind=?2 AND a.id2=?3 AND " named
#define YK_CLIENT_FORMS(form, below) \
    {form(YK_AGENTS_OF_CLIENT(below, YK_ZERO_ID2("a."))), form(YK_AGENTS_OF_CLIENT(below, "a.id2<>0"))}
static_assert(listsKind(YK_ZERO_ID2(""), AppTypeInterfaceType), "agent types of client 0 are in entity_by_zero_id2");

// The subclients of a client: those below its agent types and those its
// application nodes stand on. ?1 subclient kind, ?2 agent type kind, ?3
// the client id.
#define YK_SUBCLIENTS_OF_CLIENT(agents)                                                                      \
    "SELECT c.id1 FROM " agents " UNION SELECT subclient FROM app_node_standing WHERE client=?3 AND subclient>0"

}  // namespace

// ---------------------------------------------------------------- archive groups

namespace {
// The nodes of an archive group (either of its two): of one client, read
// from the client's nodes (a group many clients share would hold far more;
// "+" keeps the group indexes out of that form); of any client, from the
// nodes of the group, found by either group's index. [client named]
#define YK_GROUP_NODES(what, order)                                                                         \
    {"SELECT " what " FROM app_node_standing WHERE data_group=?1 OR index_group=?1 ORDER BY " order,           \
     "SELECT " what " FROM app_node_standing WHERE client=?2 AND (+data_group=?1 OR +index_group=?1) ORDER BY " \
     order}
const char* const kGroupApplications[2] = YK_GROUP_NODES("korvel, app_id", "app_id, korvel");
const char* const kGroupInstances[2] = YK_GROUP_NODES("DISTINCT instance", YK_ID_ORDER("instance"));
#undef YK_GROUP_NODES

// Steps the statement of the group's nodes (none for group 0).
template <class OnRow>
void eachGroupNode(Session& s, const char* const (&forms)[2], unsigned long groupId, unsigned long clientId,
                   OnRow onRow)
{
    if (!groupId) return;
    Stmt st = s.prepare(forms[clientId ? 1 : 0]);
    st.bind(1, groupId);
    if (clientId) st.bind(2, clientId);
    while (st.step()) onRow(st);
}
}  // namespace

// The application ids ("<Korvel id>:<application id>") of the nodes whose
// data or index archive group is groupId, of one client (0: any); any is
// whether there is one.
int archiveGroupApplications(RecTexts& applications, unsigned long groupId, unsigned long clientId, bool& any,
                             std::string& errText)
{
    return reading(errText, "AdaptersInterface::getArchiveGroupApplications", [&](Session& s) {
        any = false;
        eachGroupNode(s, kGroupApplications, groupId, clientId, [&](Stmt& st) {
            applications.push_back(std::to_string(st.u64(0)) + ":" + std::to_string(st.u64(1)));
            any = true;
        });
        return 0;
    });
}

// The instances of those nodes, each once, in id order.
int archiveGroupInstances(RecIds& instances, unsigned long groupId, unsigned long clientId, std::string& errText)
{
    return reading(errText, "AdaptersInterface::getArchiveGroupInstanceList", [&](Session& s) {
        eachGroupNode(s, kGroupInstances, groupId, clientId, [&](Stmt& st) { instances.push_back(st.u64(0)); });
        return 0;
    });
}

// Every node whose data or index archive group is fromGroup takes toGroup
// there instead (0 as fromGroup, no group, changes nothing).
int moveArchiveGroup(unsigned long fromGroup, unsigned long toGroup, std::string& errText)
{
    return writing(errText, "AdaptersInterface::updateAppIdsSPs", [&](Session& s) {
        if (!fromGroup) return 0;
        s.prepare("UPDATE app_node SET data_group=?2 WHERE data_group=?1").bind(1, fromGroup).bind(2, toGroup).run();
        s.prepare("UPDATE app_node SET index_group=?2 WHERE index_group=?1").bind(1, fromGroup).bind(2, toGroup).run();
        return 0;
    });
}

// The data archive group of the client's default file-system subclient.
int fileSystemDefaultArchiveGroup(unsigned long clientId, unsigned long& groupId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getFileSystemDefaultSCArchGrpId";
    return reading(errText, op, [&](Session& s) {
        // The client's standing nodes on a default subclient (app_node_default),
        // not every node of the client.
        Stmt st = s.prepare(
            "SELECT n.data_group FROM app_node_default d CROSS JOIN app_node_standing n ON n.ekey=d.ekey "
            "WHERE d.client=?1 AND d.subclient_default=1 AND d.app_type IN " YK_FILE_SYSTEM_APP_TYPES
            " ORDER BY n.app_id LIMIT 1");
        st.bind(1, clientId);
        if (st.step()) {
            groupId = st.u64(0);
            return 0;
        }
        return failWith(errText, op, YK_DB_NODATA,
                        "client " + std::to_string(clientId) + " has no default file-system subclient");
    });
}
#undef YK_FILE_SYSTEM_APP_TYPES

// Gives up the history that ended at or before the time `before` (seconds
// since the epoch): earlier property values, removed content entries and
// earlier pair field values, each sought by the time it ended (the indexes
// of version 17). 0 removes nothing.
int pruneHistory(unsigned long before, std::string& errText)
{
    return writing(errText, "AdaptersInterface::pruneUnusedData", [&](Session& s) {
        const auto t = static_cast<std::int64_t>(before);
        if (t <= 0) return 0;
        s.prepare("DELETE FROM property_history WHERE valid_to<=?1").bind(1, t).run();
        s.prepare("DELETE FROM content WHERE removed IS NOT NULL AND removed<=?1").bind(1, t).run();
        s.prepare("DELETE FROM pair_field_history WHERE valid_to<=?1").bind(1, t).run();
        return 0;
    });
}

// ---------------------------------------------------------------- entities by what they hold

// The clients (table 1) or subclients (table 4) whose property of that name
// has that value; anyCase: the value compares without regard to case.
int idsWithProperty(RecIds& ids, int table, const std::string& name, const std::string& value, bool anyCase,
                    std::string& errText)
{
    static const char* const op = "AdaptersInterface::getIdsWithProp";
    const int kind = propertyTableKind(table);
    if (!kind) return failWith(errText, op, YK_BAD_TABLE_ID, "no property table " + std::to_string(table));
    return reading(errText, op, [&](Session& s) {
        for (unsigned long id : ykbackend::idsWithProperty(s, kind, name, value, anyCase, true)) ids.push_back(id);
        return 0;
    });
}

// The subclients (table 2) holding a present content entry of the type (0:
// any) that matches the pattern: like, a pattern in which '%' stands for any
// run of characters and '_' for one; otherwise the exact text.
int idsWithContent(RecIds& ids, int table, const std::string& pattern, int contentType, bool like,
                   std::string& errText)
{
    static const char* const op = "AdaptersInterface::getIdsWithContent";
    if (table != YK_CONTENT_TABLE_SUBCLIENT)
        return failWith(errText, op, YK_BAD_TABLE_ID, "no content table " + std::to_string(table));
    return reading(errText, op, [&](Session& s) {
        Stmt st = s.prepare("SELECT DISTINCT e.id1 FROM entity e JOIN content c ON c.ekey=e.ekey "
                            "WHERE e.kind=?1 AND e.id2=0 AND c.removed IS NULL AND (?2=0 OR c.type=?2) AND "
                            "(CASE WHEN ?4<>0 THEN c.text LIKE ?3 ELSE c.text=?3 END) ORDER BY " YK_ID_ORDER("e.id1"));
        st.bind(1, int(SCInterfaceType)).bind(2, contentType).bind(3, pattern).bind(4, like ? 1 : 0);
        while (st.step()) ids.push_back(st.u64(0));
        return 0;
    });
}

namespace {
// The client's instances of a name: those linked below its agent types,
// sought below each by name (entity_by_parent_name), and those its standing
// nodes stand on, sought by client and name in the nodes' level names
// (app_node_name_by_client_instance) and asked for the name in their own
// record; not among every instance of the client.
#define YK_INSTANCE_BY_NAME(agents)                                                                           \
    "SELECT app_type, instance FROM (SELECT a.id1 AS app_type, i.id1 AS instance FROM " agents                 \
    " UNION SELECT m.app_type, m.instance FROM app_node_name m CROSS JOIN entity i ON i.kind=?1 AND "          \
    "i.id1=m.instance AND i.id2=0 AND i.name=?4 WHERE m.client=?3 AND m.instance_name=?4 AND "                \
    "EXISTS (SELECT 1 FROM app_node_standing n WHERE n.ekey=m.ekey)) "                                         \
    "ORDER BY " YK_ID_ORDER("instance") ", " YK_ID_ORDER("app_type") " LIMIT 1"
const char* const kInstanceByName[2] =
    YK_CLIENT_FORMS(YK_INSTANCE_BY_NAME, "entity i ON i.parent=a.ekey WHERE i.kind=?1 AND i.name=?4");
#undef YK_INSTANCE_BY_NAME
}  // namespace

// The client's instance of that name (the lowest id when several agent types
// have one): its agent type and id.
int instanceByName(unsigned long clientId, const std::string& name, unsigned long& appTypeId,
                   unsigned long& instanceId, std::string& errText, const char* op)
{
    return reading(errText, op, [&](Session& s) {
        Stmt st = s.prepare(kInstanceByName[clientId ? 1 : 0]);
        st.bind(1, int(InstInterfaceType)).bind(2, int(AppTypeInterfaceType)).bind(3, clientId).bind(4, name);
        if (!st.step())
            return failWith(errText, op, YK_INSTANCE_NOT_FOUND,
                            "client " + std::to_string(clientId) + " has no instance \"" + name + "\"");
        appTypeId = st.u64(0);
        instanceId = st.u64(1);
        return 0;
    });
}

// The SQL Server agent type's authentication settings of the client:
// windowsAuth the stored "MSSQL Use Windows Authentication" number (0, SQL
// Server authentication, when none is stored) with the stored user and
// password; overrideGlobal (when given) 1 when the agent type overrides the
// global authentication.
int msSqlAuthentication(unsigned long clientId, unsigned long& windowsAuth, std::string& user,
                        std::string& password, int* overrideGlobal, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getMSSQLAuthentication";
    return reading(errText, op, [&](Session& s) {
        const std::int64_t key = entityKey(s, AppTypeInterfaceType, kMsSqlAppType, clientId);
        if (!key)
            return failWith(errText, op, YK_APPTYPE_NOT_FOUND,
                            "client " + std::to_string(clientId) + " has no SQL Server agent");
        std::string value;
        loadProperty(s, key, 0, "MSSQL Use Windows Authentication", value);
        windowsAuth = std::strtoul(value.c_str(), nullptr, 10);
        user.clear();
        password.clear();
        loadProperty(s, key, 0, "MSSQL username", user);
        loadProperty(s, key, 0, "MSSQL password", password);
        if (overrideGlobal) {
            value.clear();
            loadProperty(s, key, 0, "MSSQL Override Global Authentication", value);
            *overrideGlobal = std::strtoul(value.c_str(), nullptr, 10) != 0 ? 1 : 0;
        }
        return 0;
    });
}

// ---------------------------------------------------------------- operation window rule

// The rule set of the key (n1..n5) becomes the rules whose day masks,
// start and end times are the three lists (read in step), with the five
// numbers n6..n10 as its fourth list, the text and the flag; count is how
// many rules it holds.
int setOneOpRule(AdaptersInterface& iface, const unsigned long (&n)[10], const RecIds& days, const RecIds& starts,
                 const RecIds& ends, std::string& text, unsigned long& count, bool flag, void* ctx,
                 unsigned long trailing)
{
    const RecIds numbers(std::begin(n) + 5, std::end(n));
    const RecIds none;
    RecTexts texts{text};
    int rc = iface.setOpRules(n[0], n[1], n[2], n[3], n[4], days, starts, ends, numbers, none, none, none, texts,
                              std::list<bool>{flag}, ctx, trailing);
    if (rc == 0) count = days.size();
    return rc;
}

// ---------------------------------------------------------------- replication pairs

namespace {
#define YK_SOURCE_PATHS(agents)                                                                               \
    "SELECT text FROM pair_field WHERE code=?4 AND text<>'' AND pair_id IN (" YK_SUBCLIENTS_OF_CLIENT(agents) \
    ") ORDER BY " YK_ID_ORDER("pair_id")
const char* const kPairSourcePaths[2] = YK_CLIENT_FORMS(
    YK_SOURCE_PATHS, "entity i ON i.parent=a.ekey CROSS JOIN entity b ON b.parent=i.ekey CROSS JOIN entity c "
                     "ON c.parent=b.ekey WHERE c.kind=?1 AND c.id2=0");
#undef YK_SOURCE_PATHS
}  // namespace

// The source paths of the pairs whose subclient is the client's.
int pairSourcePaths(unsigned long clientId, RecTexts& paths, std::string& errText)
{
    return reading(errText, "AdaptersInterface::getAllRQXSourcePathsByClient", [&](Session& s) {
        Stmt st = s.prepare(kPairSourcePaths[clientId ? 1 : 0]);
        st.bind(1, int(SCInterfaceType)).bind(2, int(AppTypeInterfaceType)).bind(3, clientId).bind(4, kSourcePath);
        while (st.step()) paths.push_back(st.text(0));
        return 0;
    });
}

#undef YK_SUBCLIENTS_OF_CLIENT
#undef YK_CLIENT_FORMS
#undef YK_AGENTS_OF_CLIENT

namespace {
// The destination paths and mount points of the pairs whose destination
// GUID is the client's GUID.
template <class OnRow>
int eachDestination(unsigned long clientId, std::string& errText, const char* op, OnRow onRow)
{
    return reading(errText, op, [&](Session& s) {
        // The pairs of that destination GUID first (pair_field_by_text),
        // then each one's destination fields.
        Stmt st = s.prepare(
            "SELECT d.text, COALESCE(m.text, '') FROM pair_field g "
            "CROSS JOIN pair_field d ON d.pair_id=g.pair_id AND d.code=?5 "
            "LEFT JOIN pair_field m ON m.pair_id=d.pair_id AND m.code=?4 "
            "WHERE g.code=?3 AND g.text=(SELECT guid FROM entity WHERE kind=?1 AND id1=?2 AND id2=0) COLLATE NOCASE "
            "AND g.text<>'' AND d.text<>'' ORDER BY " YK_ID_ORDER("d.pair_id"));
        st.bind(1, int(ClientInterfaceType)).bind(2, clientId).bind(3, kDestinationGuid);
        st.bind(4, kDestinationMountPoint).bind(5, kDestinationPath);
        while (st.step()) onRow(st.text(0), st.text(1));
        return 0;
    });
}
}  // namespace

int pairDestinationPaths(unsigned long clientId, RecTexts& paths, std::string& errText)
{
    return eachDestination(clientId, errText, "AdaptersInterface::getAllRQXDestinationPathsByClient",
                           [&](const std::string& path, const std::string&) { paths.push_back(path); });
}

int pairDestinationVolumes(unsigned long clientId, std::list<DestVolumesInfo>& volumes, std::string& errText)
{
    return eachDestination(clientId, errText, "AdaptersInterface::getRQXDestinationVolsByDestClient",
                           [&](const std::string& path, const std::string& mountPoint) {
                               volumes.push_back(DestVolumesInfo{path, volumeOf(path, mountPoint)});
                           });
}

}  // namespace ykbackend
