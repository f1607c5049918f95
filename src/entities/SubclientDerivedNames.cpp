// Names under which the agent-specific subclient classes store their
// properties: the exported constants, defined once here, and the table of all
// rows.
#include "AppMgr/SubclientDerivedPropNames.h"

namespace {
namespace local {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"
}  // namespace local
}  // namespace

#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"

const YkPropNameRow* ykDerivedSubclientPropNameTable(size_t& count)
{
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &local::id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &local::id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
#define YK_PROPNAME_MEMBER(cls, id, literal) {#cls, #id, literal, sizeof(literal) - 1, YkPropNameRow::Member, nullptr},
    static const YkPropNameRow rows[] = {
#include "names/SubclientDerivedPropNames.def"
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}
