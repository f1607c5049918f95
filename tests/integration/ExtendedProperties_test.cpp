// Extended properties over the reference back end, loaded through the real
// dynamic-loading road: typed values round-trip per node, removals, the
// client metadata replacement, response-file versions and reads as of a
// past time.
#include <unistd.h>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ExtendedProperties.h"
#include "BackendHome.h"

namespace {

class ExtendedPropertiesBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-extended-properties"};
};

TEST_F(ExtendedPropertiesBackendTest, ValuesRoundTripPerNode)
{
    ExtendedProperties agent(7, 33);
    std::string text;
    EXPECT_EQ(agent.initProperties(nullptr), YK_DB_NODATA);
    EXPECT_EQ(agent.getDataClassificationQuery(text, nullptr), 0);
    EXPECT_EQ(text, "");

    ASSERT_EQ(agent.setDataClassificationQuery("size > 10'; DROP TABLE property; --", nullptr), 0)
        << agent.getErrorString();
    ASSERT_EQ(agent.setDataClassificationTagList({"a b", "c+d", ""}, nullptr), 0) << agent.getErrorString();
    ASSERT_EQ(agent.setOnlineContextIndexingLocationShareNameList({{"d1", "s1"}, {"d2", "s2"}}, nullptr), 0);
    ASSERT_EQ(agent.setServicePackInfo("SP12", 1700000000UL, nullptr), 0) << agent.getErrorString();

    ExtendedProperties reader(7, 33);
    EXPECT_EQ(reader.getDataClassificationQuery(text, nullptr), 0);
    EXPECT_EQ(text, "size > 10'; DROP TABLE property; --");
    std::list<std::string> tags;
    EXPECT_EQ(reader.getDataClassificationTagList(tags, nullptr), 0);
    EXPECT_EQ(tags, (std::list<std::string>{"a b", "c+d", ""}));
    std::list<DirSharePair> shares;
    EXPECT_EQ(reader.getOnlineContextIndexingLocationShareNameList(shares, nullptr), 0);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares.back().share, "s2");
    unsigned long time = 0;
    EXPECT_EQ(reader.getServicePackInfo(text, time, nullptr), 0);
    EXPECT_EQ(text, "SP12");
    EXPECT_EQ(time, 1700000000UL);

    // Another node of the same client holds nothing.
    ExtendedProperties client(7);
    EXPECT_EQ(client.initProperties(nullptr), YK_DB_NODATA);
    ExtendedProperties subclient(7, 33, 0, 4, 5);
    EXPECT_EQ(subclient.initProperties(nullptr), YK_DB_NODATA);

    PropNameList names{"data classifier query"};
    ASSERT_EQ(reader.removeProperties(names, nullptr, nullptr), 0) << reader.getErrorString();
    ExtendedProperties after(7, 33);
    text = "x";
    EXPECT_EQ(after.getDataClassificationQuery(text, nullptr), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(after.getSharePointDocPattern(text, nullptr), 0);
}

TEST_F(ExtendedPropertiesBackendTest, ClientMetadataAndResponseFileVersions)
{
    ExtendedProperties ext(8);
    ASSERT_EQ(ext.setVirtualServerContentForClient("<vs/>", nullptr), 0) << ext.getErrorString();
    ASSERT_EQ(ext.setClientMetadataXMLForJobId(5, "<five/>", nullptr), 0) << ext.getErrorString();
    ASSERT_EQ(ext.setClientMetadataXMLForJobId(12, "<twelve/>", nullptr), 0) << ext.getErrorString();
    ExtendedProperties reader(8);
    std::string xml;
    EXPECT_EQ(reader.getClientMetadataXML(xml, nullptr), 0);
    EXPECT_EQ(xml, "<twelve/>");
    PropertiesList all;
    EXPECT_EQ(reader.getProperties(all, nullptr), 0);
    EXPECT_EQ(all.size(), 1u);

    unsigned long stored = 0, again = 1;
    ASSERT_EQ(ext.setOstrelResponseFile("<r/>", stored, nullptr), 0) << ext.getErrorString();
    EXPECT_EQ(ExtendedProperties(8).setOstrelResponseFile("<r/>", again, nullptr), 0);
    EXPECT_EQ(again, stored);
    std::list<unsigned long> times;
    EXPECT_EQ(ExtendedProperties(8).getOstrelResponseFileTimes(times, nullptr), 0);
    EXPECT_EQ(times, (std::list<unsigned long>{stored}));
}

TEST_F(ExtendedPropertiesBackendTest, ReadsAsOfAPastTime)
{
    ExtendedProperties ext(9, 1);
    ASSERT_EQ(ext.setSharePointDocPattern("*.doc", nullptr), 0) << ext.getErrorString();
    ::sleep(2);
    const long between = static_cast<long>(::time(nullptr));
    ::sleep(1);
    ASSERT_EQ(ext.setSharePointDocPattern("*.docx", nullptr), 0) << ext.getErrorString();

    ExtendedProperties past(9, 1);
    YKDate date(between);
    past.setRefTime(date);
    std::string pattern;
    EXPECT_EQ(past.getSharePointDocPattern(pattern, nullptr), 0);
    EXPECT_EQ(pattern, "*.doc");
    past.clearRefTime();
    EXPECT_EQ(past.getSharePointDocPattern(pattern, nullptr), 0);
    EXPECT_EQ(pattern, "*.docx");
}

}  // namespace
