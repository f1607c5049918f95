// The dynamic content of a cloud database subclient.
#include "agents/subclients/DynamicContent.h"

#include "AppMgr/Subclient.h"
#include "AppMgr/appMgrStructDefines.h"

namespace {
// Each unit-scoped name in the included table becomes a string constant private to this file.
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"
}  // namespace

namespace yksc {

const char* const kDefaultCloudDbDynamicContent = "<App_CloudDBEntity><children type=\"17\"/></App_CloudDBEntity>";

int readDynamicContent(Subclient& subclient, std::string& content, void* ctx)
{
    bool isDefault = false;
    // The default-subclient test runs before any property read, and its failure status is returned
    // as is.
    const int tested = subclient.isDefaultSubclient(isDefault, ctx);
    if (tested != 0) return tested;
    int status = 0;
    const ApplProperty* record =
        static_cast<ApplProperties&>(subclient).getProperty(YK_PROP_CLOUD_DB_DYNAMIC_CONTENT, status, ctx);
    if (record != nullptr) {
        content = record->getValueString();
        return 0;
    }
    // Only an absent property falls through to the default; any other failure leaves content
    // untouched.
    if (status != YK_PROP_NOT_FOUND) return status;
    // A non-default subclient gets no fallback text.
    if (!isDefault) return YK_PROP_NOT_FOUND;
    content = kDefaultCloudDbDynamicContent;
    return 0;
}

}  // namespace yksc
