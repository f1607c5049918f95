// The instance-family names (src/names/InstanceFamilyPropNames.def) as the
// including unit's own constants, ykfam::X: the shared and unit rows are
// copies of this unit, the exported rows the library's one definition. The
// instance units see them by name, as the rows of their tables write them.
// No include guard is needed beyond #pragma once: one copy per unit.
#pragma once

#include <string>

#include "AppMgr/InstanceFamilyPropNames.h"

#define YK_PROPNAME_SHARED(id, literal) namespace ykfam { static const std::string id = literal; }
#define YK_PROPNAME_UNIT(id, literal) namespace ykfam { static const std::string id = literal; }
#define YK_PROPNAME_EXPORTED(id, literal) namespace ykfam { using ::id; }
#include "names/InstanceFamilyPropNames.def"

using namespace ykfam;
