// The agent-type names: the exported constants, defined once here, and the
// table of all rows.
#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/SubclientPropNames.h"

namespace {
namespace local {
// Shared and unit names become internal-linkage strings of this unit, so table rows can point at
// them without exporting them.
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/AppTypePropNames.def"
}  // namespace local
}  // namespace

// extern is needed because a namespace-scope const would otherwise have internal linkage; exported
// names are defined only here.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#include "names/AppTypePropNames.def"

const YkPropNameRow* ykAppTypePropNameTable(size_t& count)
{
// Each .def entry becomes one row: the identifier as text, the literal, its length without the
// terminating NUL, its kind and the address of its string.
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &local::id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &local::id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
    static const YkPropNameRow rows[] = {
#include "names/AppTypePropNames.def"
    };
    // The row count comes from the array size, so it follows the .def file automatically.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}
