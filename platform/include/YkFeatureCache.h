// Feature switches (libYkLib): section "FeatureSwitches" of the
// configuration store, one key per switch; a non-zero number or "true",
// "yes", "on" (any case) = on. Read through the store on every call (the
// store caches the parsed file by modification time).
#pragma once
#include <string>

class YkFeatureCache {
public:
    explicit YkFeatureCache(const std::string& focus);
    bool IsFeatureEnabled(const std::string& name) const;
private:
    std::string focus_;
};
