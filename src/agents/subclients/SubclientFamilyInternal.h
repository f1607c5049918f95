// What the units of the subclient families share: the derived-subclient
// names (each unit its own copies of the shared and unit-local rows of
// names/SubclientDerivedPropNames.def, at file scope beside the exported
// ones) and the access helper of their rows (Subclient::RowAccess), through
// which AppMgr/rows/YkRowsDefine.h defines every row of a family table
// (AppMgr/rows/<Family>SubclientRows.def).
#pragma once

#include <string>

#include "AppMgr/SubclientDerivedPropNames.h"
#include "entities/SubclientInternal.h"

namespace {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"
}  // namespace
