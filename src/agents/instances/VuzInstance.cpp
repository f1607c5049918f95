// The VUZ instance: its settings are rows of the smaller database-instance
// table, under keys of its own.
#include "AppMgr/SmallDatabaseInstances.h"

#include "AppMgr/appMgrPropDefaults.h"
#include "agents/instances/FamilyNames.h"

namespace ykfam {
// Internal linkage keeps these keys to this unit, inside ykfam beside the shared family names.
static const std::string kVuzInstanceType = "VUZ Instance Type";
static const std::string kVuzFilerName = "NTAP MV filer name";
static const std::string kVuzUser = "VUZ User";
static const std::string kVuzPassword = "VUZ Password";
static const std::string kVuzNbuMasterServer = "NBU Master Server";
static const std::string kVuzNbuStagingPath = "NBU Staging Path";
static const std::string kVuzDataHome = "VUZ Data Home";
static const std::string kVuzExeLocation = "VUZ EXE Location";
static const std::string kVuzClientGroup = "VUZ Associated System Client Group";
}  // namespace ykfam

// The constructor only passes the id to Instance; no row is read until an accessor is called.
VUZInstance::VUZInstance(unsigned long instanceId) : Instance(instanceId) {}

VUZInstance::~VUZInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
// Only the rows marked for VUZInstance are expanded from the shared database-instance table.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_VUZInstance YK_ROW_SELECTED
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
