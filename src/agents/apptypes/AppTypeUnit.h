// What every unit of the agent-type classes shares: its own copies of the
// agent-type names (local::), the exported ones reached under the same
// qualifier, and the definitions of the accessor rows over
// YKApplicationType's protected access helper.
//
// A unit includes this header once, then each of its tables with
//   #define YK_ROW_GET YK_APPTYPE_ROW_GET      (and _SET, _REMOVE)
// around the #include.
#pragma once

#include <string>

#include "AppMgr/DerivedAppTypes.h"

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

#define YK_ROW_NAME(name) local::name
#define YK_APPTYPE_ROW_GET YK_ROW_DEFINE_GET
#define YK_APPTYPE_ROW_SET YK_ROW_DEFINE_SET
// A remover keeps its answer as the object's status, as the getters and
// setters do.
#define YK_APPTYPE_ROW_REMOVE(Class, fn, name, code, how) \
    int Class::fn(void* ctx) { return removeSetting(YK_ROW_NAME(name), code, ctx); }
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
