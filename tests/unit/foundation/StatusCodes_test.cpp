// The status values that break the (area << 16) | number rule.
#include <gtest/gtest.h>

#include "AppMgr/appMgrStructDefines.h"

namespace {

TEST(StatusCodes, OddValuesAreKeptAsStored)
{
    EXPECT_EQ(YK_PROP_EXISTS_IN_PLX, 8388611);
    EXPECT_EQ(YK_APPMGR_NO_RIGHTS, 0xa00015);
    EXPECT_EQ(YK_APPMGR_LQSDB_NET_FALLBACK, 0xa00018);
    EXPECT_EQ(YK_DB_NODATA >> 16, 0);
    // Expands each entry of the status table through a local YK_STATUS macro to find the largest
    // code from 0xa0000 to 0xa0014, skipping 0x80003. That maximum must be YK_ERROR_JOBS_RUNNING,
    // and every application-manager code listed next must lie above it.
    int maxGeneral = 0;
#define YK_STATUS(name, value, text) \
    if ((value) != 0x80003 && (value) >= 0xa0000 && (value) <= 0xa0014 && (value) > maxGeneral) maxGeneral = (value);
#include "AppMgr/appMgrStatusCodes.def"
#undef YK_STATUS
    EXPECT_EQ(maxGeneral, YK_ERROR_JOBS_RUNNING);
    for (int v : {YK_APPMGR_NO_RIGHTS, YK_APPMGR_JOB_NOT_ACTIVE, YK_APPMGR_JOB_NOT_FOUND, YK_APPMGR_LQSDB_NET_FALLBACK})
        EXPECT_GT(v, maxGeneral);
    // A value the table gives no text yields null, while a listed code yields its message.
    EXPECT_EQ(ykStatusText(0x80003), nullptr);
    EXPECT_STREQ(ykStatusText(YK_GET_INTERFACE_FAILED), "get Interface failed");
}

}  // namespace
