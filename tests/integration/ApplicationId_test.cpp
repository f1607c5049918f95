// Application nodes over the reference back end, loaded through the real
// dynamic-loading road: created by names, resolved by text, by names and by
// ids, listed under their backup set, archive groups kept, removed.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "BackendHome.h"

namespace {

class AppIdBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-appid"};
};

TEST_F(AppIdBackendTest, CreateResolveListRemove)
{
    ApplicationId created(2, 7, 58, "inst'1", "bs", "sc");
    ASSERT_EQ(created.createApplicationId(nullptr), 0) << created.getErrorString();
    const AppIdInfo made = *created.getAppIdInfo();
    EXPECT_NE(made.appId, 0ul);
    EXPECT_NE(made.subclientId, 0ul);
    const std::string text = created.toString(nullptr);
    EXPECT_EQ(text, "2:" + std::to_string(made.appId));

    ApplicationId byText(text);
    ASSERT_EQ(byText.getApplicationId(nullptr), 0) << byText.getErrorString();
    EXPECT_EQ(byText.getAppIdInfo()->subclientName, "sc");
    ApplicationId byNames(2, 7, 58, "INST'1", "bs", "sc");
    ASSERT_EQ(byNames.getApplicationId(nullptr), 0);
    EXPECT_EQ(byNames.getAppIdInfo()->appId, made.appId);
    ApplicationId byIds(2, 7, 58, made.instanceId, made.backupSetId, made.subclientId);
    ASSERT_EQ(byIds.getApplicationId(nullptr), 0);

    EXPECT_EQ(byText.setArchiveGroup(YK_DATA_ARCHIVE_GROUP, 11, nullptr, nullptr), 0);
    ApplicationId again(text);
    unsigned long group = 0;
    EXPECT_EQ(again.getDataArchiveGroup(group, nullptr), 0);
    EXPECT_EQ(group, 11ul);
    EXPECT_EQ(again.getArchiveGroup(group, 4, 2, YK_DATA_ARCHIVE_GROUP, nullptr), 0);
    EXPECT_EQ(group, 11ul);

    std::list<std::string> texts;
    ClientApplicationList list;
    EXPECT_EQ(list.getApplications(texts, 2, 7, 58, made.instanceId, made.backupSetId, nullptr, false), 0);
    EXPECT_EQ(texts, std::list<std::string>{text});

    EXPECT_EQ(byText.removeApplicationId(nullptr), 0);
    ApplicationId gone(text);
    EXPECT_EQ(gone.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
}

}  // namespace
