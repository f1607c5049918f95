// Job-manager, link and access requests over the reference back end, which
// keeps none of their data: each answers "not implemented" and the access
// check stays closed.
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/JobManagerHelper.h"
#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/VSALinks.h"
#include "AppMgr/appMgrStructDefines.h"
#include "BackendHome.h"

using namespace tb;

namespace {

class ServiceRequestsBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"servicereq"};
};

TEST_F(ServiceRequestsBackendTest, AccessIsRefusedWhereTheBackEndHasNoAnswer)
{
    AccessController access;
    EXPECT_EQ(access.canAccess(1, 2), 0);
}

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

TEST_F(ServiceRequestsBackendTest, LinksAreNotImplemented)
{
    App_JMVSAAppJobLink jobs;
    VSAJobLinkInfo record;
    EXPECT_EQ(jobs.getParentJobInfoForGivenChildJob(7, 0, record, 0, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(record.parentJobId, 0);
    App_ArchVsaAFLink af;
    EXPECT_EQ(af.addAFMappingEntry(1, 2, 0, 0, "", 2, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(af.getErrorString().find("not served by this back end"), std::string::npos);
}

}  // namespace
