// Job-manager requests over the reference back end, which keeps no jobs:
// each answers "not implemented". (The links and the access check are
// served: SettingsServed_test.cpp.)
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/JobManagerHelper.h"
#include "AppMgr/appMgrStructDefines.h"
#include "BackendHome.h"

using namespace tb;

namespace {

class ServiceRequestsBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"servicereq"};
};

TEST_F(ServiceRequestsBackendTest, JobManagerRequestsAreNotImplemented)
{
    JobManagerHelper helper;
    JobManager::JobStatus status = JobManager::JobStatus(-1);
    JobManager::JobSubState subState = JobManager::JobSubState(-1);
    JobManager::JobSubStatus subStatus = JobManager::JobSubStatus(-1);
    EXPECT_EQ(helper.getJobStatus(5, status, subState, subStatus, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(helper.getErrorString().find("not served by this back end"), std::string::npos)
        << helper.getErrorString();
    EXPECT_EQ(subState, 101);

    bool valid = true;
    std::string text;
    EXPECT_EQ(helper.validateJobToken(5, "token", valid, text), YK_NOT_IMPLEMENTED);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(text.empty());
}

}  // namespace
