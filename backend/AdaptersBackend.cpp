// The adapters interface (kind 1): the lists of the hierarchy and the id
// and GUID resolvers, read from the stored entities, and the extended
// properties of a node (ExtendedPropertiesBackend.cpp), and of the stored
// procedures (operation 122) the storage-policy association check alone.
// Every other operation answers YK_NOT_IMPLEMENTED ("<operation> is not
// served by this back end").
//
// The hierarchy below a client is the entity table's parent column: an
// instance's parent is the application type (client id, application type
// id) it belongs to, a backup set's the instance, a subclient's the backup
// set. Lists are in unsigned id order (IdOrder.h) and answer 0 also when
// they are empty.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

#include "AdaptersListsServed.h"
#include "AdaptersRecordsServed.h"
#include "AdaptersSettingsServed.h"
#include "Backend.h"
#include "ComponentBackend.h"
#include "ForkHandling.h"
#include "ListRows.h"
#include "NotServed.h"
#include "RecordCodec.h"
#include "StoreSchema.h"

namespace ykbackend {
namespace {

// Bounded by ?98 and ?99: run by listRowsInIdOrder (IdOrder.h). [0] every
// entity of the kind (?2 0), [1] those of one scope, which entity_by_scope
// gives in id order (it holds the entities whose scope is not 0, and only
// a statement saying so uses it).
#define YK_ENTITIES_OF_SCOPE(scope) \
    "SELECT id1, name FROM entity WHERE kind=?1 AND " scope " AND id1 BETWEEN ?98 AND ?99 ORDER BY id1"
const char* const kEntitiesOfScope[2] = {YK_ENTITIES_OF_SCOPE("?2=0"),
                                         YK_ENTITIES_OF_SCOPE("scope=?2 AND scope<>0")};
#undef YK_ENTITIES_OF_SCOPE
// An instance belongs to a client's agent type through its parent link
// (made with the instance) or through an application node (an instance
// made by an application id creation has no parent).
//
// The level lists go from the level they are asked about down, seeking
// each level below by its parent link or id (CROSS JOIN fixes that order:
// without statistics in the file the planner would rather walk every entity
// of the listed kind and test its parent).
const char* const kInstancesOfAppType =
    "SELECT id1, name FROM ("
    "SELECT i.id1, i.name FROM entity a CROSS JOIN entity i ON i.parent=a.ekey "
    "WHERE a.kind=?2 AND a.id2=?3 AND a.id1=?4 AND i.kind=?1 AND i.id2=0 "
    "UNION SELECT i.id1, i.name FROM (SELECT DISTINCT n.instance FROM app_node_standing n "
    "WHERE n.client=?3 AND n.app_type=?4) placed CROSS JOIN entity i ON i.kind=?1 AND i.id1=placed.instance "
    "AND i.id2=0) "
    "ORDER BY " YK_ID_ORDER("id1");
const char* const kBackupSetsOfInstance =
    "SELECT b.id1, b.name, b.record FROM entity i CROSS JOIN entity b ON b.parent=i.ekey "
    "WHERE b.kind=?1 AND i.kind=?2 AND i.id1=?3 ORDER BY " YK_ID_ORDER("b.id1");
const char* const kSubclientsOfBackupSet =
    "SELECT c.id1, c.name, c.record FROM entity b CROSS JOIN entity c ON c.parent=b.ekey "
    "WHERE c.kind=?1 AND b.kind=?2 AND b.id1=?3 ORDER BY " YK_ID_ORDER("c.id1");
// The subclients of the nodes of one client's agent type (the application
// node table), each once.
const char* const kSubclientsOfAgent =
    "SELECT c.id1, c.name, c.record FROM "
    "(SELECT DISTINCT subclient FROM app_node_standing WHERE client=?2 AND app_type=?3 AND subclient>0) placed "
    "CROSS JOIN entity c ON c.kind=?1 AND c.id1=placed.subclient AND c.id2=0 "
    "ORDER BY " YK_ID_ORDER("c.id1");
const char* const kSubclientsOfInstance =
    "SELECT c.id1, c.name, c.record FROM entity i CROSS JOIN entity b ON b.parent=i.ekey "
    "CROSS JOIN entity c ON c.parent=b.ekey "
    "WHERE c.kind=?1 AND b.kind=?2 AND i.kind=?3 AND i.id1=?4 ORDER BY " YK_ID_ORDER("c.id1");

// Custom calendars and their months are entities of the adapters kind:
// a calendar (id2 kCalendarRows) by its id, named by its name; a month
// (id2 kMonthRows) below its calendar (parent, and scope the calendar id),
// found by "<year>-<month>" in its display column.
constexpr unsigned long kCalendarRows = 1;
constexpr unsigned long kMonthRows = 2;

std::string encodeCalendar(const CustomCalendarInfo& c)
{
    return RecordWriter().num(c.flags).num(c.startYear).num(c.startMonth).num(c.firstDayOfWeek).text(c.description)
        .str();
}

CustomCalendarInfo decodeCalendar(const Entity& e)
{
    CustomCalendarInfo c;
    c.calendarId = e.id1;
    c.name = e.name;
    RecordReader(e.record).num(c.flags).num(c.startYear).num(c.startMonth).num(c.firstDayOfWeek).text(c.description);
    return c;
}

std::string monthKey(const CustomCalendarMonthInfo& m)
{
    return std::to_string(m.year) + "-" + std::to_string(m.month);
}

std::string encodeMonth(const CustomCalendarMonthInfo& m)
{
    return RecordWriter().num(m.year).num(m.month).num(m.startTime).num(m.endTime).str();
}

CustomCalendarMonthInfo decodeMonth(const Entity& e)
{
    CustomCalendarMonthInfo m;
    m.calendarId = e.scope;
    m.name = e.name;
    RecordReader(e.record).num(m.year).num(m.month).num(m.startTime).num(m.endTime);
    return m;
}

// Every entity of the adapters kind of one table (and, for months, one
// calendar), in id order.
std::vector<Entity> adaptersRows(Session& s, unsigned long table, unsigned long scope, bool byScope)
{
    std::vector<Entity> out;
    // The tables' id2 are not 0: "id2<>0" lets entity_by_id2 (kind, id2,
    // scope) find them.
    Stmt st = s.prepare(byScope ? "SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND id2<>0 AND scope=?3 "
                                  "ORDER BY " YK_ID_ORDER("id1")
                                : "SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND id2<>0 "
                                  "ORDER BY " YK_ID_ORDER("id1"));
    st.bind(1, int(AdaptersInterfaceType)).bind(2, table);
    if (byScope) st.bind(3, scope);
    std::vector<unsigned long> ids;
    while (st.step()) ids.push_back(st.u64(0));
    for (unsigned long id : ids) {
        Entity e;
        if (findEntity(s, AdaptersInterfaceType, id, table, e)) out.push_back(e);
    }
    return out;
}

// The stored month of (calendar, year, month); false when there is none.
bool findMonth(Session& s, const CustomCalendarMonthInfo& m, Entity& out)
{
    unsigned long id = 0;
    {
        Stmt st = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND scope=?3 AND display=?4");
        st.bind(1, int(AdaptersInterfaceType)).bind(2, kMonthRows).bind(3, m.calendarId).bind(4, monthKey(m));
        if (!st.step()) return false;
        id = st.u64(0);
    }
    return findEntity(s, AdaptersInterfaceType, id, kMonthRows, out);
}

// Operation window rules: one record (id2 kOpWindowRows) per rule set,
// found by its five key numbers ("k1:k2:k3:k4:k5" in the display column,
// the first key number as scope). The seven number lists are parallel
// columns of the rules; the first three are read as a rule's day mask,
// start and end (seconds since midnight) of a window in which the
// operation may not run. A window whose end lies before its start runs
// across midnight: from the start to the end of the day and from midnight
// to the end.
constexpr unsigned long kOpWindowRows = 3;
using Numbers = std::list<unsigned long>;

std::string ruleKey(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4, unsigned long k5)
{
    return std::to_string(k1) + ":" + std::to_string(k2) + ":" + std::to_string(k3) + ":" + std::to_string(k4) +
           ":" + std::to_string(k5);
}

// Key numbers 4 and 5 reach the allowed test as the library's int: it sends
// their low 32 bits, and they arrive here widened with their sign. So rules
// are told apart by those 32 bits, and a key number fits when they give it
// back, read unsigned (below 2^32) or widened with their sign (2^64 - 2^31
// and above, the form the allowed test receives); any other number could
// never be asked for. A number of 2^31 and above thus has two forms that
// name one rule set: it is found under whichever it was stored with. Where an
// earlier version stored one under each, the form asked with wins until the
// rule set is stored again: a store replaces it under every form of its key
// (one record stays, the twins go), so that every reader, the allowed test
// included, finds what was stored last.
bool fitsNarrowKey(unsigned long k) { return k <= 0xFFFFFFFFUL || k >= 0xFFFFFFFF80000000UL; }

std::vector<unsigned long> narrowKeyForms(unsigned long k)
{
    if (!fitsNarrowKey(k)) return {k};
    const std::uint32_t low = static_cast<std::uint32_t>(k);
    const unsigned long plain = low;
    const unsigned long widened = static_cast<unsigned long>(static_cast<long>(static_cast<std::int32_t>(low)));
    if (plain == widened) return {k};
    return {k, k == plain ? widened : plain};
}

// The texts a rule set of the key may be stored under, the key as given
// first.
std::vector<std::string> ruleKeys(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                  unsigned long k5)
{
    std::vector<std::string> keys;
    for (unsigned long f4 : narrowKeyForms(k4))
        for (unsigned long f5 : narrowKeyForms(k5)) keys.push_back(ruleKey(k1, k2, k3, f4, f5));
    return keys;
}

// Whether the rule's window covers the time of day.
bool windowCovers(unsigned long start, unsigned long end, unsigned long timeOfDay)
{
    if (end < start) return timeOfDay >= start || timeOfDay < end;
    return start <= timeOfDay && timeOfDay < end;
}

struct RuleSet {
    Numbers lists[7];
    std::list<std::string> texts;
    std::list<bool> flags;
};

std::string encodeRules(const RuleSet& r)
{
    RecordWriter w;
    for (const Numbers& l : r.lists) {
        w.num(l.size());
        for (unsigned long n : l) w.num(n);
    }
    w.num(r.texts.size());
    for (const std::string& t : r.texts) w.text(t);
    w.num(r.flags.size());
    for (bool f : r.flags) w.num(f ? 1 : 0);
    return w.str();
}

RuleSet decodeRules(const std::string& record)
{
    RuleSet r;
    RecordReader in(record);
    auto count = [&] {
        unsigned long n = 0;
        in.num(n);
        return in.complete() ? n : 0UL;
    };
    for (Numbers& l : r.lists)
        for (unsigned long i = 0, n = count(); i < n && in.complete(); ++i) {
            unsigned long v = 0;
            in.num(v);
            l.push_back(v);
        }
    for (unsigned long i = 0, n = count(); i < n && in.complete(); ++i) {
        std::string t;
        in.text(t);
        r.texts.push_back(t);
    }
    for (unsigned long i = 0, n = count(); i < n && in.complete(); ++i) {
        unsigned long v = 0;
        in.num(v);
        r.flags.push_back(v != 0);
    }
    return r;
}

// The stored rule set of the key; false when there is none.
bool findRules(Session& s, const std::string& key, Entity& out)
{
    unsigned long id = 0;
    {
        Stmt st = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND display=?3");
        st.bind(1, int(AdaptersInterfaceType)).bind(2, kOpWindowRows).bind(3, key);
        if (!st.step()) return false;
        id = st.u64(0);
    }
    return findEntity(s, AdaptersInterfaceType, id, kOpWindowRows, out);
}

// The rule set stored under the first of the keys that has one.
bool findRules(Session& s, const std::vector<std::string>& keys, Entity& out)
{
    for (const std::string& key : keys)
        if (findRules(s, key, out)) return true;
    return false;
}

// The groups of served slots, stacked; each overrides only its own slots.
using AdaptersServed = AdaptersSettingsServed<
    AdaptersRecordsServed<AdaptersListsServed<ComponentPropsServed<NotServedAdaptersInterface>>>>;

class AdaptersBackend final : public AdaptersServed {
public:
    // This back end runs no replication jobs: there is none to clear.
    int cleanRQXJobByPairId(unsigned long, unsigned long, std::string&, void*) override { return 0; }

    int getApplications(std::list<std::string>& appIds, std::string& errText, unsigned long korvelId,
                        unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                        unsigned long backupSetId, void*, bool) override
    {
        return guarded(errText, "AdaptersInterface::getApplications", [&] {
            listApplicationIds(appIds, korvelId, clientId, appTypeId, instanceId, backupSetId);
            return 0;
        });
    }

    int getKorvelList(IdList& ids, NameList& names, std::string& errText, unsigned long, void*, bool) override
    {
        return listRowsInIdOrder(kEntitiesOfScope[0], [](Stmt& st) { st.bind(1, int(KorvelInterfaceType)).bind(2, 0UL); },
                                 ids, names, errText, "AdaptersInterface::getKorvelList");
    }

    // id: the Korvel whose clients are listed, 0 for every client.
    int getClientList(IdList& ids, NameList& names, std::string& errText, unsigned long id, void*, int) override
    {
        return listRowsInIdOrder(kEntitiesOfScope[id ? 1 : 0],
                                 [&](Stmt& st) { st.bind(1, int(ClientInterfaceType)).bind(2, id); },
                                 ids, names, errText, "AdaptersInterface::getClientList");
    }

    // The stored clients among list3, in id order.
    int getClientListByList(IdList& ids, NameList& names, const IdList& list3, std::string& errText, void*,
                            bool) override
    {
        static const char* const op = "AdaptersInterface::getClientListByList";
        return guarded(errText, op, [&] {
            std::map<unsigned long, std::string> found;
            Session s;
            s.read([&] {
                Entity e;
                for (unsigned long id : list3)
                    if (findEntity(s, ClientInterfaceType, id, 0, e)) found[id] = e.name;
            });
            for (auto& f : found) {
                ids.push_back(f.first);
                names.push_back(f.second);
            }
            return 0;
        });
    }

    // id: the Korvel whose client groups are listed, 0 for every group.
    int getClientGroupList(IdList& ids, NameList& names, std::string& errText, unsigned long id, void*,
                           int) override
    {
        return listRowsInIdOrder(kEntitiesOfScope[id ? 1 : 0],
                                 [&](Stmt& st) { st.bind(1, int(ClientGroupInterfaceType)).bind(2, id); }, ids,
                                 names, errText, "AdaptersInterface::getClientGroupList");
    }

    int getApplicationTypes(IdList& ids, NameList& names, std::string& errText, unsigned long clientId, void*,
                            int) override
    {
        static const char* const op = "AdaptersInterface::getApplicationTypes";
        return guarded(errText, op, [&] {
            Session s;
            s.read([&] {
                // A client's agent types (id2 the client) from entity_by_id2;
                // those stored under client 0 from entity_by_zero_id2.
                static_assert(listsKind(YK_ZERO_ID2(""), AppTypeInterfaceType), "agent types of client 0");
                Stmt st = s.prepare(clientId ? "SELECT id1, record FROM entity WHERE kind=?1 AND id2=?2 AND id2<>0 "
                                               "ORDER BY " YK_ID_ORDER("id1")
                                             : "SELECT id1, record FROM entity WHERE kind=?1 AND id2=?2 AND "
                                               YK_ZERO_ID2("") " ORDER BY " YK_ID_ORDER("id1"));
                st.bind(1, int(AppTypeInterfaceType)).bind(2, clientId);
                while (st.step()) {
                    ids.push_back(st.u64(0));
                    names.push_back(std::string());
                }
            });
            return 0;
        });
    }

    // (Korvel id, client id, application type id).
    int getInstanceList(IdList& ids, NameList& names, std::string& errText, unsigned long, unsigned long clientId,
                        unsigned long appTypeId, void*, int) override
    {
        return instances(ids, names, clientId, appTypeId, errText, "AdaptersInterface::getInstanceList");
    }
    // (client id, application type id).
    int getInstanceListByIds(IdList& ids, NameList& names, std::string& errText, unsigned long clientId,
                             unsigned long appTypeId, void*, int) override
    {
        return instances(ids, names, clientId, appTypeId, errText, "AdaptersInterface::getInstanceListByIds");
    }
    int getInstanceListOf(unsigned long clientId, unsigned long appTypeId, IdList& ids, NameList& names,
                          std::string& errText, void*, int) override
    {
        return instances(ids, names, clientId, appTypeId, errText, "AdaptersInterface::getInstanceListOf");
    }

    // (client id, application type id, instance id): the instance's backup sets.
    int getBackupSetList(IdList& ids, NameList& names, std::list<bool>& isDefault, std::string& errText,
                         unsigned long, unsigned long, unsigned long instanceId, void*, int) override
    {
        return listRowsWithDefault(kBackupSetsOfInstance, [&](Stmt& st) {
            st.bind(1, int(BSInterfaceType)).bind(2, int(InstInterfaceType)).bind(3, instanceId);
        }, ids, names, isDefault, errText, "AdaptersInterface::getBackupSetList");
    }

    int getSubclientList(IdList& ids, NameList& names, std::list<bool>& isDefault, std::string& errText,
                         unsigned long, unsigned long backupSetId, void*, int) override
    {
        return listRowsWithDefault(kSubclientsOfBackupSet, [&](Stmt& st) {
            st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, backupSetId);
        }, ids, names, isDefault, errText, "AdaptersInterface::getSubclientList");
    }

    // The backup set's subclients, or with backup set 0 those of every backup
    // set of the instance; with both 0, every subclient node of the client's
    // agent type.
    int getSubclientListByIds(IdList& ids, NameList& names, std::string& errText, unsigned long clientId,
                              unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId, void*,
                              int) override
    {
        static const char* const op = "AdaptersInterface::getSubclientListByIds";
        std::list<bool> scratch;
        if (!instanceId && !backupSetId)
            return listRowsWithDefault(kSubclientsOfAgent, [&](Stmt& st) {
                st.bind(1, int(SCInterfaceType)).bind(2, clientId).bind(3, appTypeId);
            }, ids, names, scratch, errText, op);
        if (backupSetId)
            return listRowsWithDefault(kSubclientsOfBackupSet, [&](Stmt& st) {
                st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, backupSetId);
            }, ids, names, scratch, errText, op);
        return listRowsWithDefault(kSubclientsOfInstance, [&](Stmt& st) {
            st.bind(1, int(SCInterfaceType)).bind(2, int(BSInterfaceType)).bind(3, int(InstInterfaceType))
                .bind(4, instanceId);
        }, ids, names, scratch, errText, op);
    }

    int getClientIdFromGUID(std::string guid, unsigned long& clientId, std::string& errText, void*) override
    {
        return idByGuid(ClientInterfaceType, guid, clientId, YK_CLIENT_NOT_FOUND, errText,
                        "AdaptersInterface::getClientIdFromGUID");
    }

    int getKorvelIdFromGUID(std::string guid, unsigned long& korvelId, std::string& errText, void*) override
    {
        return idByGuid(KorvelInterfaceType, guid, korvelId, YK_KORVEL_NOT_FOUND, errText,
                        "AdaptersInterface::getKorvelIdFromGUID");
    }

    // The client and agent type the instance belongs to: its parent link,
    // else (an instance a node creation made has none) the first standing
    // node on it, as the instance lists place it.
    int getClientFromInstanceId(unsigned long instanceId, unsigned long& clientId, unsigned long& appTypeId,
                                std::string& errText, void*) override
    {
        static const char* const op = "AdaptersInterface::getClientFromInstanceId";
        return guarded(errText, op, [&] {
            Session s;
            bool found = s.read([&] {
                Stmt byParent = s.prepare(
                    "SELECT a.id2, a.id1 FROM entity i JOIN entity a ON i.parent=a.ekey "
                    "WHERE i.kind=?1 AND i.id1=?2 AND a.kind=?3");
                byParent.bind(1, int(InstInterfaceType)).bind(2, instanceId).bind(3, int(AppTypeInterfaceType));
                if (byParent.step()) {
                    clientId = byParent.u64(0);
                    appTypeId = byParent.u64(1);
                    return true;
                }
                Stmt byNode = s.prepare(
                    "SELECT n.client, n.app_type FROM app_node_standing n WHERE n.instance=?2 AND EXISTS "
                    "(SELECT 1 FROM entity i WHERE i.kind=?1 AND i.id1=?2 AND i.id2=0) ORDER BY n.app_id LIMIT 1");
                byNode.bind(1, int(InstInterfaceType)).bind(2, instanceId);
                if (!byNode.step()) return false;
                clientId = byNode.u64(0);
                appTypeId = byNode.u64(1);
                return true;
            });
            if (!found)
                return failWith(errText, op, YK_INSTANCE_NOT_FOUND,
                                "instance " + std::to_string(instanceId) + " belongs to no stored agent");
            return 0;
        });
    }

    int getCustomCalList(std::list<CustomCalendarInfo>& calendars, std::string& errText, void*) override
    {
        return guarded(errText, "AdaptersInterface::getCustomCalList", [&] {
            Session s;
            std::vector<Entity> rows = s.read([&] { return adaptersRows(s, kCalendarRows, 0, false); });
            for (const Entity& e : rows) calendars.push_back(decodeCalendar(e));
            return 0;
        });
    }

    // Stores the calendar under its id; a calendar without an id is the
    // stored one of the same name, or a new one.
    int setCustomCalList(const CustomCalendarInfo& calendar, std::string& errText, void*) override
    {
        static const char* const op = "AdaptersInterface::setCustomCalList";
        return guarded(errText, op, [&] {
            if (calendar.name.empty()) return failWith(errText, op, YK_BAD_ARGS, "a calendar needs a name");
            Session s;
            s.write([&] {
                Entity e;
                bool stored = calendar.calendarId
                                  ? findEntity(s, AdaptersInterfaceType, calendar.calendarId, kCalendarRows, e)
                                  : false;
                if (!stored && !calendar.calendarId) {
                    // The first of that name in id order, sought by the name.
                    Stmt named = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND name=?3 AND id2=?2 "
                                           "ORDER BY " YK_ID_ORDER("id1") " LIMIT 1");
                    named.bind(1, int(AdaptersInterfaceType)).bind(2, kCalendarRows).bind(3, calendar.name);
                    stored = named.step() && findEntity(s, AdaptersInterfaceType, named.u64(0), kCalendarRows, e);
                }
                if (!stored) {
                    e.kind = AdaptersInterfaceType;
                    e.id1 = calendar.calendarId ? calendar.calendarId : nextEntityId(s, AdaptersInterfaceType);
                    e.id2 = kCalendarRows;
                }
                e.name = calendar.name;
                e.record = encodeCalendar(calendar);
                putEntity(s, e, stored);
            });
            return 0;
        });
    }

    // Removes the calendars with their months.
    int removeCustomCalList(const std::list<CustomCalendarInfo>& calendars, std::string& errText, void*) override
    {
        return guarded(errText, "AdaptersInterface::removeCustomCalList", [&] {
            Session s;
            s.write([&] {
                for (const CustomCalendarInfo& c : calendars) {
                    std::int64_t key = entityKey(s, AdaptersInterfaceType, c.calendarId, kCalendarRows);
                    if (key) removeEntity(s, key);
                }
            });
            return 0;
        });
    }

    // The calendar's months by year and month.
    int getCustomCalMonthList(unsigned long calendarId, std::list<CustomCalendarMonthInfo>& months,
                              std::string& errText, void*) override
    {
        return guarded(errText, "AdaptersInterface::getCustomCalMonthList", [&] {
            Session s;
            std::vector<Entity> rows = s.read([&] { return adaptersRows(s, kMonthRows, calendarId, true); });
            std::vector<CustomCalendarMonthInfo> found;
            for (const Entity& e : rows) found.push_back(decodeMonth(e));
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                return a.year != b.year ? a.year < b.year : a.month < b.month;
            });
            months.insert(months.end(), found.begin(), found.end());
            return 0;
        });
    }

    // Stores each month under its calendar (which must be stored); number
    // := how many were stored.
    int setCustomCalMonthList(const std::list<CustomCalendarMonthInfo>& months, long& number, std::string& errText,
                              void*) override
    {
        static const char* const op = "AdaptersInterface::setCustomCalMonthList";
        return guarded(errText, op, [&] {
            Session s;
            long stored = 0;
            bool known = s.write([&] {
                for (const CustomCalendarMonthInfo& m : months) {
                    std::int64_t calendar = entityKey(s, AdaptersInterfaceType, m.calendarId, kCalendarRows);
                    if (!calendar) return false;
                    Entity e;
                    bool update = findMonth(s, m, e);
                    if (!update) {
                        e = Entity();
                        e.kind = AdaptersInterfaceType;
                        e.id1 = nextEntityId(s, AdaptersInterfaceType);
                        e.id2 = kMonthRows;
                    }
                    e.parent = calendar;
                    e.scope = m.calendarId;
                    e.display = monthKey(m);
                    e.name = m.name;
                    e.record = encodeMonth(m);
                    putEntity(s, e, update);
                    ++stored;
                }
                return true;
            });
            if (!known) return failWith(errText, op, YK_DB_NODATA, "a month names a calendar that is not stored");
            number = stored;
            return 0;
        });
    }

    int removeCustomCalMonthList(const std::list<CustomCalendarMonthInfo>& months, std::string& errText,
                                 void*) override
    {
        return guarded(errText, "AdaptersInterface::removeCustomCalMonthList", [&] {
            Session s;
            s.write([&] {
                for (const CustomCalendarMonthInfo& m : months) {
                    Entity e;
                    if (findMonth(s, m, e)) removeEntity(s, e.ekey);
                }
            });
            return 0;
        });
    }

    int setOpRules(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4, unsigned long k5,
                   const Numbers& l1, const Numbers& l2, const Numbers& l3, const Numbers& l4, const Numbers& l5,
                   const Numbers& l6, const Numbers& l7, std::list<std::string>& texts, const std::list<bool>& flags,
                   void*, unsigned long) override
    {
        static const char* const op = "AdaptersInterface::setOpRules";
        return guarded(errorText, op, [&] {
            for (int number : {4, 5}) {
                const unsigned long k = number == 4 ? k4 : k5;
                if (!fitsNarrowKey(k))
                    return failWith(errorText, op, YK_BAD_ARGS,
                                    "key number " + std::to_string(number) + " (" + std::to_string(k) +
                                        ") does not fit the 32 bits the allowed test is asked with");
            }
            RuleSet r{{l1, l2, l3, l4, l5, l6, l7}, texts, flags};
            const std::string key = ruleKey(k1, k2, k3, k4, k5);
            Session s;
            s.write([&] {
                Entity e;
                bool stored = false;
                for (const std::string& form : ruleKeys(k1, k2, k3, k4, k5)) {
                    Entity found;
                    if (!findRules(s, form, found)) continue;
                    if (stored)
                        removeEntity(s, found.ekey);  // a twin under another form of the key
                    else
                        e = found;
                    stored = true;
                }
                if (!stored) {
                    e.kind = AdaptersInterfaceType;
                    e.id1 = nextEntityId(s, AdaptersInterfaceType);
                    e.id2 = kOpWindowRows;
                    e.scope = k1;
                    e.display = key;
                }
                e.record = encodeRules(r);
                putEntity(s, e, stored);
            });
            return 0;
        });
    }

    // The rule set of the first five key numbers into the first seven lists.
    int getOpRules(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4, unsigned long k5,
                   unsigned long, Numbers& l1, Numbers& l2, Numbers& l3, Numbers& l4, Numbers& l5, Numbers& l6,
                   Numbers& l7, Numbers&, std::list<bool>& flags, std::list<std::string>& texts, void*,
                   unsigned long) override
    {
        return guarded(errorText, "AdaptersInterface::getOpRules", [&] {
            Session s;
            Entity e;
            if (!s.read([&] { return findRules(s, ruleKeys(k1, k2, k3, k4, k5), e); })) return int(YK_DB_NODATA);
            RuleSet r = decodeRules(e.record);
            Numbers* out[] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7};
            for (int i = 0; i < 7; ++i) out[i]->insert(out[i]->end(), r.lists[i].begin(), r.lists[i].end());
            flags.insert(flags.end(), r.flags.begin(), r.flags.end());
            texts.insert(texts.end(), r.texts.begin(), r.texts.end());
            return 0;
        });
    }

    // Every rule set whose first key number is first.
    int deleteOpRules(unsigned long first, void*) override
    {
        return guarded(errorText, "AdaptersInterface::deleteOpRules", [&] {
            Session s;
            s.write([&] {
                std::vector<unsigned long> ids;
                {
                    // "id2<>0" lets the planner take entity_by_id2 (StoreSchema.cpp).
                    Stmt st = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND scope=?3 AND id2<>0");
                    st.bind(1, int(AdaptersInterfaceType)).bind(2, kOpWindowRows).bind(3, first);
                    while (st.step()) ids.push_back(st.u64(0));
                }
                for (unsigned long id : ids) {
                    std::int64_t key = entityKey(s, AdaptersInterfaceType, id, kOpWindowRows);
                    if (key) removeEntity(s, key);
                }
            });
            return 0;
        });
    }

    // Allowed unless a stored rule of the key covers the day and time; the
    // rule level is 1 when the key has rules, else 0.
    int IsOperationAllowed(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long dayMask,
                           unsigned long timeOfDay, bool& allowed, bool& second, unsigned long*,
                           OpwindowRuleLevel& level, std::string& errText, void*, int k4, int k5, int,
                           unsigned long, long) override
    {
        return guarded(errText, "AdaptersInterface::IsOperationAllowed", [&] {
            Session s;
            Entity e;
            bool found = s.read([&] {
                return findRules(
                    s, ruleKeys(k1, k2, k3, static_cast<unsigned long>(k4), static_cast<unsigned long>(k5)), e);
            });
            allowed = true;
            second = false;
            level = static_cast<OpwindowRuleLevel>(found ? 1 : 0);
            if (!found) return 0;
            RuleSet r = decodeRules(e.record);
            auto days = r.lists[0].begin(), starts = r.lists[1].begin(), ends = r.lists[2].begin();
            for (; days != r.lists[0].end() && starts != r.lists[1].end() && ends != r.lists[2].end();
                 ++days, ++starts, ++ends)
                if ((*days & dayMask) && windowCovers(*starts, *ends, timeOfDay)) allowed = false;
            return 0;
        });
    }

    // The back end's local day (1 Sunday .. 7 Saturday), time of day and day start.
    int getOpWindowDayAndTime(unsigned long, unsigned long& dayNumber, unsigned long& timeOfDay,
                              unsigned long& dayStart, void*) override
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        TimeConversion conversion;
        localtime_r(&now, &local);
        dayNumber = static_cast<unsigned long>(local.tm_wday + 1);
        timeOfDay = static_cast<unsigned long>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
        local.tm_hour = local.tm_min = local.tm_sec = 0;
        local.tm_isdst = -1;
        dayStart = static_cast<unsigned long>(std::mktime(&local));
        return 0;
    }

private:
    int instances(IdList& ids, NameList& names, unsigned long clientId, unsigned long appTypeId,
                  std::string& errText, const char* op)
    {
        return listRows(kInstancesOfAppType, [&](Stmt& st) {
            st.bind(1, int(InstInterfaceType)).bind(2, int(AppTypeInterfaceType)).bind(3, clientId).bind(4, appTypeId);
        }, ids, names, errText, op);
    }

    static int idByGuid(int kind, const std::string& guid, unsigned long& id, int notFound, std::string& errText,
                        const char* op)
    {
        return guarded(errText, op, [&] {
            Entity e;
            bool found = false;
            if (!guid.empty()) {
                Session s;
                found = s.read([&] { return findEntityBy(s, kind, EntityColumn::Guid, guid, e); });
            }
            if (!found) return failWith(errText, op, notFound, "nothing stored with GUID \"" + guid + "\"");
            id = e.id1;
            return 0;
        });
    }
    // Stored procedures by message id. Served: the storage-policy
    // association check (505275274), which allows every association (error
    // code 0, allowed 1), so that policies can be set against this back end.
    // Every other message answers YK_NOT_IMPLEMENTED.
    int executeStoredProcedure(unsigned long messageId, const std::string&, std::string& response,
                               std::string& errText, void*) override
    {
        constexpr unsigned long kStoragePolicyCheck = 505275274UL;
        if (messageId != kStoragePolicyCheck)
            return notServed(errText, "AdaptersInterface", "executeStoredProcedure");
        response =
            "<App_CheckStoragePolicyAssociationToSubclientResp>"
            "<int idx=\"1\" pos=\"1\" tag=\"2050334\">1</int>"
            "<int idx=\"2\" pos=\"2\" tag=\"10268693\">0</int>"
            "</App_CheckStoragePolicyAssociationToSubclientResp>";
        return 0;
    }
    // Extended properties of a node (ExtendedPropertiesBackend.cpp).
    int loadExtendedProperties(const AppIdInfo& identity, long refTime, std::string& errorText,
                               PropCallBack* callback, void*) override
    {
        return ykbackend::loadExtendedProperties(identity, refTime, errorText, callback);
    }
    int writeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records, bool,
                                std::string& errorText, void*, int* extra) override
    {
        return ykbackend::writeExtendedProperties(identity, records, errorText, extra);
    }
    int removeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records, bool,
                                 std::string& errorText, void*, int* extra) override
    {
        return ykbackend::removeExtendedProperties(identity, records, errorText, extra);
    }
    int removeExtendedPropertiesByName(const AppIdInfo& identity, const std::list<std::string>& names, bool,
                                       std::string& errorText, void*, int* extra) override
    {
        return ykbackend::removeExtendedPropertiesByName(identity, names, errorText, extra);
    }
};

}  // namespace

void* newAdaptersInterface() { return static_cast<AdaptersInterface*>(new AdaptersBackend()); }

}  // namespace ykbackend
