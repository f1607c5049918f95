// Subclient: names and constants shared by the units of the subclient.
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/Subclient.h"
#include "AppMgr/rows/YkRows.h"
#include "entities/EntityAccessors.h"
#include "entities/PasswordCipher.h"
#include "entities/PropertyEntity.h"
#include "entities/SubclientRowAccess.h"

// Shared definitions and unit-local names are each unit's own copies;
// exported names are defined once, in Subclient.cpp.
#define YK_PROPNAME_SHARED(id, literal) static const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "names/SubclientPropNames.def"

namespace {

#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientUnitNames.def"

// The name column of a flag row whose bit is one of the record's own flags.
[[maybe_unused]] constexpr YkRecordFlags Record{};

}  // namespace
