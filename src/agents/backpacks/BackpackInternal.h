// The backpack units' own names and values, and the access helper their rows
// use (Subclient::RowAccess).
//
// Every unit that includes this holds its own copies of the shared and
// unit-local names of names/BackpackPropNames.def, in the namespace ykbp
// beside `using` declarations of the exported ones, so that a row names any
// of them as ykbp::<id> (the subclient's own units name some of the same
// identifiers at file scope).
#pragma once

#include <string>

#include "AppMgr/DerivedBackpacks.h"
#include "entities/SubclientRowAccess.h"
#include "AppMgr/rows/YkRowsDefine.h"

namespace {
namespace ykbp {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/BackpackPropNames.def"
}  // namespace ykbp
using namespace ykbp;

// The file's named values.
constexpr char YK_ORACLE_LOG_DEST_DELIM = '?';
constexpr bool YK_DEFAULT_ORACLE_ARCHLOG_DELETE_ALL = false;
constexpr bool YK_DEFAULT_ORACLE_ARCHLOG_SECOND_COPY = false;
}  // namespace
