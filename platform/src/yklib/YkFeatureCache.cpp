// Feature switches from the configuration store.
#include "YkFeatureCache.h"

#include "YKPlatformInfo.h"

#include <strings.h>

YkFeatureCache::YkFeatureCache(const std::string& focus) : focus_(focus) {}

// Reads the switch afresh on each call: "true", "yes" or "on" in any case means on, otherwise it
// is on only when getNumber succeeds with a nonzero value; a missing entry means off.
bool YkFeatureCache::IsFeatureEnabled(const std::string& name) const {
    YKPlatformInfo info;
    info.setFocus(focus_);
    std::string text;
    if (!info.getString("FeatureSwitches", name, text)) return false;
    if (strcasecmp(text.c_str(), "true") == 0 || strcasecmp(text.c_str(), "yes") == 0 ||
        strcasecmp(text.c_str(), "on") == 0)
        return true;
    unsigned long long v = 0;
    return info.getNumber("FeatureSwitches", name, v) && v != 0;
}
