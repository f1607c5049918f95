// The names the file-system subclient units use, in the namespace ykfs:
// every unit that includes this holds its own copies of the derived-subclient
// and file-system subclient names beside `using` declarations of the
// exported ones and of the subclient's own keys, so that a row names any of
// them as ykfs::<id>, or bare.
#pragma once

#include <string>

#include "AppMgr/FileSystemSubclients.h"
#include "entities/SubclientInternal.h"

namespace {
namespace ykfs {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/SubclientDerivedPropNames.def"
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/FileSystemSubclientNames.def"
// Keys of the subclient's own name tables.
using ::kUseVSSOptions;
using ::kSRMDataCollectionOptions;
using ::YK_PROP_USE_CLASSIC_FILE_SCAN;
using ::YK_PROP_USE_CHG_JOURNAL;
using ::YK_PROP_USE_DC_FOR_FS_BACKUPS;
using ::YK_USE_SHADOW_COPY;
const std::string& YK_PROP_NTAP_MV_USER_NAME = NTAPMovariSubclientConfiguration::YK_PROP_NTAP_MV_USER_NAME;
const std::string& YK_PROP_NTAP_MV_USER_PASSWORD = NTAPMovariSubclientConfiguration::YK_PROP_NTAP_MV_USER_PASSWORD;
}  // namespace ykfs
}  // namespace

using namespace ykfs;
