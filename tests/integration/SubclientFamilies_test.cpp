// Subclient settings that pack several values into one property, over the
// reference back end loaded through the real dynamic-loading road: the time
// zone, the volume-to-parent map and the volume pairs read back in a new
// object; a file-type group expands to nothing (the reference back end
// holds no file-type catalogue), and the source-jobs request, which it does
// not serve, answers YK_NOT_IMPLEMENTED.
#include <list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientMessages.h"
#include "AgentInstances.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kId = 70;

class SubclientFamiliesBackendTest : public tb::SubclientRecordTest {
protected:
    SubclientFamiliesBackendTest() : SubclientRecordTest("appmgr-subclient-families", kId, "blr") {}
};

TEST_F(SubclientFamiliesBackendTest, PackedValuesReadBackInANewObject)
{
    {
        Subclient sc(kId);
        TimeZoneData tz;
        tz.first = 1;
        tz.second = -300;
        tz.setName("Europe:Paris");
        ASSERT_EQ(sc.setTimeZone(tz, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setParentVolumeSubclientMapBLRSC({{"C:", 7}, {"D:", 3}}, nullptr), 0) << sc.getErrorString();
        std::vector<Common::BLRFSVolumePair> pairs(2);
        ykmsg::setText(pairs[0], ykmsg::kBLRVolumePairFirst, "a");
        ykmsg::setText(pairs[0], ykmsg::kBLRVolumePairSecond, "b");
        ykmsg::setText(pairs[1], ykmsg::kBLRVolumePairFirst, "c");
        ykmsg::setText(pairs[1], ykmsg::kBLRVolumePairSecond, "d");
        ASSERT_EQ(sc.setBLRVolumePairs(pairs, nullptr), 0) << sc.getErrorString();
    }
    Subclient sc(kId);
    TimeZoneData tz;
    ASSERT_EQ(sc.getTimeZone(tz, nullptr), 0);
    EXPECT_EQ(tz.first, 1u);
    EXPECT_EQ(tz.second, -300);
    EXPECT_EQ(tz.getName(), "Europe:Paris");
    std::map<std::string, int> map;
    ASSERT_EQ(sc.getParentVolumeSubclientMapBLRSC(map, nullptr), 0);
    EXPECT_EQ(map, (std::map<std::string, int>{{"C:", 7}, {"D:", 3}}));
    std::vector<int> ids;
    ASSERT_EQ(sc.getParentSubclientIdForBLRSC(ids, nullptr), 0);
    EXPECT_EQ(ids, (std::vector<int>{3, 7}));
    std::vector<Common::BLRFSVolumePair> pairs;
    ASSERT_EQ(sc.getBLRVolumePairs(pairs, nullptr), 0);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(ykmsg::text(pairs[1], ykmsg::kBLRVolumePairFirst), "c");
    EXPECT_EQ(ykmsg::text(pairs[1], ykmsg::kBLRVolumePairSecond), "d");
}

// The back end holds no file-type catalogue: a group expands to nothing.
TEST_F(SubclientFamiliesBackendTest, FileTypeGroupsExpandToNothingAndUnservedOperationsAnswerNotImplemented)
{
    Subclient sc(kId);
    App::DiskCleanupFileTypes types;
    ykmsg::setTexts(types, ykmsg::kDiskCleanupFileTypes, std::vector<std::string>{"*.tmp", "%Images%"});
    std::string xml;
    ASSERT_EQ(types.serialize(xml, false), 0);
    ASSERT_EQ(sc.setDiskCleanupFileTypesXML(xml, nullptr), 0);
    std::list<std::string> expanded;
    EXPECT_EQ(sc.getExpandedDiskCleanupFileTypes(expanded, nullptr), 0) << sc.getErrorString();
    EXPECT_EQ(expanded, std::list<std::string>{"*.tmp"});
    EXPECT_EQ(sc.setBLRSCSourceBackupJobs({}, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(sc.getStatus(), YK_NOT_IMPLEMENTED);
}

}  // namespace
