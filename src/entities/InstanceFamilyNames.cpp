// Names under which the agent-specific instance classes store their
// properties (the instance-family table).
#include "AppMgr/InstanceFamilyPropNames.h"

#define YK_PROPNAME_SHARED(id, literal) static const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
// Member names are defined as static data members of their class.
#define YK_PROPNAME_MEMBER(cls, id, literal) const std::string cls::id = literal;
#include "names/InstanceFamilyPropNames.def"

const YkPropNameRow* ykInstanceFamilyPropNameTable(size_t& count)
{
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
// Member rows name their class and carry a null pointer. The other kinds point at the objects
// defined above.
#define YK_PROPNAME_MEMBER(cls, id, literal) {#cls, #id, literal, sizeof(literal) - 1, YkPropNameRow::Member, nullptr},
    static const YkPropNameRow rows[] = {
#include "names/InstanceFamilyPropNames.def"
    };
    // One row for each entry in the family list.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}
