// The database, discovery and document-repository subclient units' own names.
//
// Every unit that includes this holds its own copies of the shared and
// unit-local names of names/SubclientDerivedPropNames.def, in the namespace
// ykscd beside `using` declarations of the exported ones, so that a row names
// any of them as ykscd::<id> (the subclient's own units name some of the same
// identifiers at file scope) or, where the name is the unit's alone, bare.
#pragma once

#include <string>

#include "AppMgr/SubclientDerivedPropNames.h"
#include "entities/SubclientInternal.h"

namespace {
namespace ykscd {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/SubclientDerivedPropNames.def"
}  // namespace ykscd
}  // namespace

// The rows name these constants bare (AppMgr/rows/YkRowsDefine.h defines
// every row as one call of Subclient::RowAccess).
using namespace ykscd;
