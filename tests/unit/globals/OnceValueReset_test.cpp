// The test-only reset of the once-per-process values: a value kept before
// the reset is read again from the domain afterwards.
#include <gtest/gtest.h>

#include "GlobalParamAccessorsFixture.h"

namespace {

class OnceValueResetTest : public gpa::AccessorTest {
protected:
    void SetUp() override
    {
        AccessorTest::SetUp();
        ykResetOnceValuesForTesting();
    }
    void TearDown() override
    {
        ykResetOnceValuesForTesting();
        AccessorTest::TearDown();
    }
};

TEST_F(OnceValueResetTest, FirstReleaseIdIsReadAgainAfterAReset)
{
    YKGlobalParam gp;
    unsigned long id = 0;
    stored["ZSFirstReleaseId"] = "14";
    ASSERT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0);
    EXPECT_EQ(id, 14u);
    stored["ZSFirstReleaseId"] = "15";
    ASSERT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0);
    EXPECT_EQ(id, 14u) << "kept for the life of the process";
    EXPECT_EQ(reads.size(), 1u);

    ykResetOnceValuesForTesting();
    GlobalParamCacheLRU::getInstance()->clearLru();
    ASSERT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0);
    EXPECT_EQ(id, 15u);
    EXPECT_EQ(reads.size(), 2u);

    // After a reset an absent id reads its default again.
    ykResetOnceValuesForTesting();
    GlobalParamCacheLRU::getInstance()->clearLru();
    stored.clear();
    ASSERT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0);
    EXPECT_EQ(id, 0u);
}

}  // namespace
