// The DB2 instances: the settings are rows of the DB2 instance table; the
// default storage policies are written only after the storage-policy check.
#include "AppMgr/DB2Instances.h"

#include "AppMgr/PropertyQueries.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "agents/instances/FamilyNames.h"

namespace {

// A pass of the storage-policy check that the caller is to be told of.
constexpr int kPolicyNotice = 0x500000cb;

constexpr const char* kPolicyCheckFailed = "The storage policy association could not be checked.";

}  // namespace

// Instance is a virtual base: the initializer below runs only when this is
// the complete object; a more-derived class builds the shared Instance.
DB2Instance::DB2Instance(unsigned long instanceId) : Instance(instanceId) {}

DB2Instance::~DB2Instance() = default;

UnixDB2Instance::UnixDB2Instance(unsigned long instanceId) : Instance(instanceId), DB2Instance(instanceId) {}

UnixDB2Instance::~UnixDB2Instance() = default;

// The check stores no status of its own. A refusal comes with its code; a
// check that failed without a verdict (its request or answer could not be
// handled) may leave the code 0, which must not pass as success: the policy
// was not written.
int DB2Instance::setStoragePolicy(const std::string& name, int policyId, void* ctx, int* warning)
{
    clearErrors();
    int code = 0;
    bool allowed = false;
    const int checked = guarded("DB2Instance::setStoragePolicy", [&] {
        PropertiesQuery check;
        allowed = check.checkIsStoragePolicyEntityAssociationAllowed(policyId, code, nullptr);
        return 0;
    });
    if (checked != 0) return checked;
    if (!allowed) return code != 0 ? storeStatus(code, "") : storeStatus(YK_APPMGR_GENERIC_ERROR, kPolicyCheckFailed);
    if (warning != nullptr && code == kPolicyNotice) *warning = code;
    return rowSet<int>(name, APPMGR_PROP_INT, policyId, ctx);
}

int DB2Instance::setDefaultDataSP(const int& policyId, void* ctx, int* warning)
{
    return setStoragePolicy(ykfam::YK_DB2_DEFAULT_DATA_SP, policyId, ctx, warning);
}

int DB2Instance::setDefaultIndexSP(const int& policyId, void* ctx, int* warning)
{
    return setStoragePolicy(ykfam::YK_DB2_DEFAULT_INDEX_SP, policyId, ctx, warning);
}

int DB2Instance::setDefaultCommandLineSP(const int& policyId, void* ctx, int* warning)
{
    return setStoragePolicy(ykfam::YK_DB2_DEFAULT_COMMAND_LINE_SP, policyId, ctx, warning);
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_DB2Instance YK_ROW_SELECTED
#include "AppMgr/rows/DB2InstanceRows.def"
