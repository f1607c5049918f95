// Feature switches (libYkLib): section "FeatureSwitches" of the
// configuration store, one key per switch, non-zero = on.
#pragma once
#include <string>

class YkFeatureCache {
public:
    explicit YkFeatureCache(const std::string& focus);
    bool IsFeatureEnabled(const std::string& name) const;
private:
    std::string focus_;
};
