// The names of the agent-specific backup-set classes, in one namespace of
// their own: every unit that includes this header builds its own copy of
// each constant (internal linkage), in table order. The base's exported names
// that these classes read are brought in by name. The units define their
// rows through BackupSet::RowAccess (AppMgr/rows/YkRowsDefine.h).
#pragma once

#include <string>

#include "AppMgr/BackupSet.h"
#include "AppMgr/rows/YkRowsDefine.h"

namespace ykbsnames {
using ::YK_FS_USE_DC_FOR_FS_BACKUPS;
using ::YK_SILO_COPY_ID;
#define YK_PROPNAME(id, literal) static const std::string id = literal;
#include "names/BackupSetDerivedPropNames.def"
#define YK_PROPNAME(id, literal) static const std::string id = literal;
#include "names/BackupSetKeyPropNames.def"
}  // namespace ykbsnames

// The units of the family name a key in their rows as the tables write it.
using namespace ykbsnames;
