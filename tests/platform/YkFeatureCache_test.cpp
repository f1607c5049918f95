// Feature switches from the configuration store.
#include "YkFeatureCache.h"

#include <gtest/gtest.h>

#include "PlatformTestHome.h"

namespace {

TEST(FeatureCacheTest, SwitchesReadFromTheFocusedStore) {
    TempHome home;
    YkFeatureCache cache("Instance001");
    EXPECT_FALSE(cache.IsFeatureEnabled("AppMgrSvcLiteDisable"));  // no store yet
    home.writeStore("[FeatureSwitches]\nAppMgrSvcLiteDisable=1\nzero=0\nword=TRUE\nno=false\njunk=x1\n");
    struct Case {
        const char* name;
        bool on;
    };
    for (const Case c : {Case{"AppMgrSvcLiteDisable", true}, Case{"appmgrsvclitedisable", true},
                         Case{"zero", false}, Case{"word", true}, Case{"no", false}, Case{"junk", false},
                         Case{"missing", false}})
        EXPECT_EQ(c.on, cache.IsFeatureEnabled(c.name)) << c.name;
    // Another focus has its own store; changes are seen without a rebuild.
    YkFeatureCache other("Instance002");
    EXPECT_FALSE(other.IsFeatureEnabled("AppMgrSvcLiteDisable"));
    home.writeStore("[FeatureSwitches]\nAppMgrSvcLiteDisable=1\n", "Instance002");
    EXPECT_TRUE(other.IsFeatureEnabled("AppMgrSvcLiteDisable"));
}

}  // namespace
