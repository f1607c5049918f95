// What every unit of the agent-type classes shares: its own copies of the
// agent-type names (local::), the exported ones reached under the same
// qualifier, and the definitions of the accessor rows (each one call of
// YKApplicationType::RowAccess, the row access every agent type inherits).
//
// A unit includes this header once, then each of its tables; its rows name
// their keys as the tables write them (seen here through local::).
#pragma once

#include <string>

#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/rows/YkRowsDefine.h"

namespace {
namespace local {
#define YK_PROPNAME_SHARED(id, literal) [[maybe_unused]] const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) [[maybe_unused]] const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/AppTypePropNames.def"
#define YK_PROPNAME_UNIT(id, literal) [[maybe_unused]] const std::string id = literal;
#include "names/AppTypeLiteralKeys.def"
}  // namespace local
}  // namespace

// The keys of the rows, by the names the tables write.
using namespace local;
// Hands an operation's error text back to its caller (who may pass the
// object's own text) and returns the operation's status; a copy that cannot
// be made leaves the caller's text as it was rather than throwing.
inline int handBackErrorText(int status, const std::string& own, std::string& errText) noexcept
{
    try {
        if (&own != &errText) errText = own;
    } catch (...) {
    }
    return status;
}

// The constructor of an agent-type class: both ids to its base, nothing else.
#define YK_APPTYPE_CONSTRUCTOR(Class, Base) \
    Class::Class(unsigned long clientId, unsigned long appTypeId) : Base(clientId, appTypeId) {}
