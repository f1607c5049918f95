// The keys the cloud-app units hold as literals of their own, beside the
// instance-family names (agents/instances/FamilyNames.h), under the same
// ykfam:: names their rows use. Each text is a function-local static, built
// on first use whatever the order of the units' static initialisation.
#pragma once

#include <string>

namespace ykcloud {

inline const std::string& msCloudRegionKey()
{
    static const std::string key("MSCloud Region Type");
    return key;
}

}  // namespace ykcloud

namespace ykfam {
static const std::string& kMSCloudRegionType = ykcloud::msCloudRegionKey();
}
