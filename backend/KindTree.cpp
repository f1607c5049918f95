#include "KindTree.h"

#include <utility>

#include "AppMgr/appMgrStructDefines.h"
#include "IdOrder.h"
#include "RecordCodec.h"

namespace ykbackend {

namespace {

// The deleted bit of each named record's flags word, as the library's
// instance, backup-set and subclient classes test it.
constexpr unsigned long kInstanceDeleted = 0x2;
constexpr unsigned long kBackupSetDeleted = 0x2;
constexpr unsigned long kSubclientDeleted = 0x4;

// One statement per level and filter form. The store keeps its prepared
// statements by the address of their SQL text, so each is a literal of its
// own. A form leads with the lowest level the filter names (`lead`), which
// an index of app_node finds; the other terms only narrow what it found
// (an optional term, "?n=0 OR ...", can be searched by no index); with the
// client named beside an instance or a backup set, both lead, so that one
// client's nodes on a level many clients share are found without the
// others'. With neither a client nor a level below the agent type named,
// every node is read.
#define YK_NODE_IDS(col, lead)                                                                             \
    "SELECT DISTINCT " col " FROM app_node_standing WHERE " lead " AND " col "<>0 AND (?1=0 OR client=?1) "   \
    "AND (?2=0 OR app_type=?2) AND (?3=0 OR instance=?3) AND (?4=0 OR backup_set=?4) "                     \
    "AND (?5=0 OR subclient=?5) ORDER BY " YK_ID_ORDER(col)
#define YK_NODE_IDS_FORMS(col)                                                                             \
    {YK_NODE_IDS(col, "subclient=?5"), YK_NODE_IDS(col, "client=?1 AND backup_set=?4"),                     \
     YK_NODE_IDS(col, "backup_set=?4"), YK_NODE_IDS(col, "client=?1 AND instance=?3"),                       \
     YK_NODE_IDS(col, "instance=?3"), YK_NODE_IDS(col, "client=?1"), YK_NODE_IDS(col, "1")}
const char* const kNodeIds[][7] = {YK_NODE_IDS_FORMS("client"), YK_NODE_IDS_FORMS("app_type"),
                                   YK_NODE_IDS_FORMS("instance"), YK_NODE_IDS_FORMS("backup_set"),
                                   YK_NODE_IDS_FORMS("subclient")};
#undef YK_NODE_IDS_FORMS
#undef YK_NODE_IDS

const char* nodeIdsStatement(NodeLevel level, const NodeFilter& f)
{
    const int form = f.subclient ? 0
                     : f.backupSet ? (f.client ? 1 : 2)
                     : f.instance  ? (f.client ? 3 : 4)
                     : f.client    ? 5
                                   : 6;
    return kNodeIds[static_cast<int>(level)][form];
}

}  // namespace

std::vector<unsigned long> nodeIds(Session& s, NodeLevel level, const NodeFilter& filter)
{
    Stmt st = s.prepare(nodeIdsStatement(level, filter));
    st.bind(1, filter.client).bind(2, filter.appType).bind(3, filter.instance).bind(4, filter.backupSet);
    st.bind(5, filter.subclient);
    std::vector<unsigned long> ids;
    while (st.step()) ids.push_back(st.u64(0));
    return ids;
}

bool markNamedRecordDeleted(Session& s, int kind, unsigned long id, bool set)
{
    const unsigned long bit = kind == SCInterfaceType ? kSubclientDeleted
                              : kind == BSInterfaceType ? kBackupSetDeleted
                                                        : kInstanceDeleted;
    Entity e;
    if (!id || !findEntity(s, kind, id, 0, e)) return false;
    unsigned long flags = 0, krpId = 0, krpTime = 0, origKrId = 0;
    RecordReader(e.record).num(flags).num(krpId).num(krpTime).num(origKrId);
    const unsigned long marked = set ? (flags | bit) : (flags & ~bit);
    if (marked == flags) return true;
    e.record = RecordWriter().num(marked).num(krpId).num(krpTime).num(origKrId).str();
    updateEntity(s, e);
    return true;
}

void markTreeDeleted(Session& s, const NodeFilter& filter, bool deleted)
{
    const std::pair<NodeLevel, int> levels[] = {{NodeLevel::Instance, InstInterfaceType},
                                                {NodeLevel::BackupSet, BSInterfaceType},
                                                {NodeLevel::Subclient, SCInterfaceType}};
    // Only the levels below the lowest one the filter names: the instance
    // that holds a backup set is not part of the backup set.
    const size_t first = filter.backupSet ? 2 : filter.instance ? 1 : 0;
    for (size_t i = first; i < 3; ++i)
        for (unsigned long id : nodeIds(s, levels[i].first, filter))
            markNamedRecordDeleted(s, levels[i].second, id, deleted);
}

int markDeletedWithTree(std::string& errorText, const char* operation, int notFound, const std::string& label,
                        const NodeFilter& below, bool deleted, const std::function<bool(Session&)>& markOwn)
{
    return guarded(errorText, operation, [&] {
        Session s;
        const bool found = s.write([&] {
            if (!markOwn(s)) return false;
            markTreeDeleted(s, below, deleted);
            return true;
        });
        return found ? 0 : failWith(errorText, operation, notFound, label + " not found");
    });
}

std::string encodeNameList(const std::list<std::string>& names)
{
    std::string out;
    bool first = true;
    for (const std::string& name : names) {
        if (!first) out.push_back(' ');
        first = false;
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

std::list<std::string> decodeNameList(const std::string& text)
{
    std::list<std::string> names;
    if (text.empty()) return names;
    size_t start = 0;
    while (true) {
        const size_t blank = text.find(' ', start);
        const std::string item = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        std::string name;
        for (size_t i = !item.empty() && item[0] == '`' ? 1 : 0; i < item.size(); ++i) {
            if (item[i] == '+' && i + 1 < item.size() && (item[i + 1] == '1' || item[i + 1] == '2')) {
                name += item[i + 1] == '1' ? ' ' : '+';
                ++i;
            } else {
                name += item[i];
            }
        }
        names.push_back(std::move(name));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return names;
}

bool currentProperty(Session& s, int kind, unsigned long id1, unsigned long id2, const std::string& name,
                     std::string& value)
{
    const std::int64_t key = entityKey(s, kind, id1, id2);
    return key && loadProperty(s, key, 0, name, value);
}

namespace {

// A property found by name and value: property_by_value finds the rows
// whose value matches without regard to case, and the exact form keeps
// those of the value's case; the entity of each row is then read by its
// key (CROSS JOIN keeps that order: without statistics the planner would
// rather read every entity of the kind). [anyCase][ownRowsOnly].
#define YK_IDS_WITH_PROPERTY(exact, own)                                                                  \
    "SELECT e.id1 FROM property p CROSS JOIN entity e ON e.ekey=p.ekey WHERE p.name=?2 AND "               \
    "p.value=?3 COLLATE NOCASE" exact " AND e.kind=?1" own " ORDER BY " YK_ID_ORDER("e.id1")
const char* const kIdsWithProperty[2][2] = {
    {YK_IDS_WITH_PROPERTY(" AND p.value=?3", ""), YK_IDS_WITH_PROPERTY(" AND p.value=?3", " AND e.id2=0")},
    {YK_IDS_WITH_PROPERTY("", ""), YK_IDS_WITH_PROPERTY("", " AND e.id2=0")}};
#undef YK_IDS_WITH_PROPERTY

// The ids of a level on a backup set from ?2 up to ?99 in signed order, as
// an index of app_node by backup set and that level gives them.
#define YK_LEVEL_ON_BACKUP_SET(col) \
    "SELECT " col " FROM app_node_standing WHERE backup_set=?1 AND " col ">=?2 AND " col "<=?99 ORDER BY " col
const char* const kLevelOnBackupSet[] = {YK_LEVEL_ON_BACKUP_SET("client"), nullptr,
                                         YK_LEVEL_ON_BACKUP_SET("instance"), nullptr,
                                         YK_LEVEL_ON_BACKUP_SET("subclient")};
#undef YK_LEVEL_ON_BACKUP_SET

}  // namespace

std::vector<unsigned long> idsWithProperty(Session& s, int kind, const std::string& name, const std::string& value,
                                           bool anyCase, bool ownRowsOnly)
{
    Stmt st = s.prepare(kIdsWithProperty[anyCase ? 1 : 0][ownRowsOnly ? 1 : 0]);
    st.bind(1, kind).bind(2, name).bind(3, value);
    std::vector<unsigned long> ids;
    while (st.step()) ids.push_back(st.u64(0));
    return ids;
}

LevelWalk::LevelWalk(Session& s, NodeLevel level, unsigned long backupSet)
    : s_(s), sql_(kLevelOnBackupSet[static_cast<int>(level)]), backupSet_(backupSet)
{
}

void LevelWalk::nextHalf()
{
    st_.reset();
    if (++half_ < 2) from_ = kIdHalves[half_][0];
}

bool LevelWalk::next(unsigned long& id)
{
    // The ids below 2^63, then those from 2^63 up.
    while (half_ < 2) {
        if (!st_) {
            st_.emplace(s_.prepare(sql_));
            st_->bind(1, backupSet_).bind(2, from_).bind(99, kIdHalves[half_][1]);
            any_ = false;
        }
        if (!st_->step()) {
            nextHalf();
            continue;
        }
        const std::int64_t found = st_->i64(0);
        if (any_ && found == last_) {  // more nodes on the last id: seek past them
            if (found == kIdHalves[half_][1]) {
                nextHalf();
            } else {
                st_.reset();
                from_ = found + 1;
            }
            continue;
        }
        any_ = true;
        last_ = found;
        id = static_cast<unsigned long>(found);
        return true;
    }
    return false;
}

std::vector<unsigned long> nodeIdsOnBackupSet(Session& s, NodeLevel level, unsigned long backupSet, size_t most)
{
    std::vector<unsigned long> ids;
    if (!kLevelOnBackupSet[static_cast<int>(level)] || !backupSet) {  // a filter of 0 reads every node
        NodeFilter on;
        on.backupSet = backupSet;
        ids = nodeIds(s, level, on);
        if (ids.size() > most) ids.resize(most);
        return ids;
    }
    LevelWalk walk(s, level, backupSet);
    for (unsigned long id = 0; ids.size() < most && walk.next(id);) ids.push_back(id);
    return ids;
}

}  // namespace ykbackend
