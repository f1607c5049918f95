// The VUZ instance: its settings are rows of the smaller database-instance
// table, under keys of its own.
#include "AppMgr/SmallDatabaseInstances.h"

#include "AppMgr/appMgrPropDefaults.h"
#include "agents/instances/FamilyNames.h"

namespace ykfam {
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

VUZInstance::VUZInstance(unsigned long instanceId) : Instance(instanceId) {}

VUZInstance::~VUZInstance() = default;

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 200)
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
