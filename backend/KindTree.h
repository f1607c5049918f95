// What the interface classes of the stored kinds read from the application
// tree (the app_node rows) and write below an entity: the ids of one level
// under given upper levels, the deleted bit of a named record, and the list
// texts the mail subclients' associations are kept in.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "Store.h"

namespace ykbackend {

// The levels of an application node, as its columns name them.
enum class NodeLevel { Client, AppType, Instance, BackupSet, Subclient };

// Upper levels a node must sit under; 0 matches any.
struct NodeFilter {
    unsigned long client = 0;
    unsigned long appType = 0;
    unsigned long instance = 0;
    unsigned long backupSet = 0;
    unsigned long subclient = 0;
};

// The distinct non-zero ids of `level` among the stored nodes the filter
// matches, in id order.
std::vector<unsigned long> nodeIds(Session& s, NodeLevel level, const NodeFilter& filter);

// Sets (or clears) the deleted bit in the flags word of the stored named
// record of the kind (instance, backup set or subclient). False when it is
// not stored.
bool markNamedRecordDeleted(Session& s, int kind, unsigned long id, bool deleted);

// Marks the instances, backup sets and subclients below the lowest level
// the filter names deleted (or not): the named records' deleted bits of
// their kinds.
void markTreeDeleted(Session& s, const NodeFilter& filter, bool deleted);

// Marks an entity and the named records below it deleted (or not) in one
// write: markOwn changes the entity's own record and answers false when it
// is not stored, which answers notFound with "<label> not found".
int markDeletedWithTree(std::string& errorText, const char* operation, int notFound, const std::string& label,
                        const NodeFilter& below, bool deleted, const std::function<bool(Session&)>& markOwn);

// A list of names as one text: each name with ' ' as "+1", '+' as "+2", a
// leading '`' doubled and an empty name as "`", the names joined by one
// space; and back.
std::string encodeNameList(const std::list<std::string>& names);
std::list<std::string> decodeNameList(const std::string& text);

// One current property of a stored entity; false when absent.
bool currentProperty(Session& s, int kind, unsigned long id1, unsigned long id2, const std::string& name,
                     std::string& value);

// The id1 of every stored entity of the kind whose current property `name`
// (without regard to case) holds `value`, in id order: exactly, or with
// anyCase without regard to case; with ownRowsOnly only the entities whose
// id2 is 0.
std::vector<unsigned long> idsWithProperty(Session& s, int kind, const std::string& name, const std::string& value,
                                           bool anyCase = false, bool ownRowsOnly = false);

// The distinct ids of a level (client, instance or subclient) among the
// standing nodes on a backup set (not 0), in id order, one at a time: the
// nodes on the backup set are read in that order, and where a second node
// stands on the same id the walk seeks past the others, so that an id many
// clients' nodes share costs what two nodes cost.
class LevelWalk {
public:
    LevelWalk(Session& s, NodeLevel level, unsigned long backupSet);
    bool next(unsigned long& id);

private:
    void nextHalf();

    Session& s_;
    const char* sql_;
    unsigned long backupSet_;
    int half_ = 0;
    std::int64_t from_ = 1;  // 0 (no level) is left out
    std::optional<Stmt> st_;
    bool any_ = false;  // last_ holds the id last handed out by st_
    std::int64_t last_ = 0;
};

// What nodeIds answers for the level (client, instance or subclient) with
// a filter of the backup set alone (LevelWalk), up to `most` ids.
std::vector<unsigned long> nodeIdsOnBackupSet(Session& s, NodeLevel level, unsigned long backupSet,
                                              size_t most = static_cast<size_t>(-1));

}  // namespace ykbackend
