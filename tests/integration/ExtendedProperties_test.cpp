// Extended properties over the reference back end, loaded through the real
// dynamic-loading road: typed values round-trip per node, removals, the
// client metadata replacement, response-file versions and reads as of a
// past time.
#include <unistd.h>

#include <ctime>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ExtendedProperties.h"
#include "BackendHome.h"

namespace {

// Each test gets its own tb::TempHome, and SetUp stops the test before any back-end call if the
// library's interface function could not be obtained.
class ExtendedPropertiesBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-extended-properties"};
};

TEST_F(ExtendedPropertiesBackendTest, ValuesRoundTripPerNode)
{
    ExtendedProperties agent(7, 33);
    std::string text;
    // Before any write, node (7, 33) holds nothing: initProperties answers YK_DB_NODATA, while a
    // getter still answers 0 and leaves the text empty.
    EXPECT_EQ(agent.initProperties(nullptr), YK_DB_NODATA);
    EXPECT_EQ(agent.getDataClassificationQuery(text, nullptr), 0);
    EXPECT_EQ(text, "");

    // The quote and the "--" in this query must come back unchanged, so the value is stored and
    // read back exactly as given.
    ASSERT_EQ(agent.setDataClassificationQuery("size > 10'; DROP TABLE property; --", nullptr), 0)
        << agent.getErrorString();
    // The empty tag and the tags holding a space or '+' must read back in the same order.
    ASSERT_EQ(agent.setDataClassificationTagList({"a b", "c+d", ""}, nullptr), 0) << agent.getErrorString();
    ASSERT_EQ(agent.setOnlineContextIndexingLocationShareNameList({{"d1", "s1"}, {"d2", "s2"}}, nullptr), 0);
    ASSERT_EQ(agent.setServicePackInfo("SP12", 1700000000UL, nullptr), 0) << agent.getErrorString();

    // A second object with the same ids does the reading, so the values come from the back end and
    // not from state held by the writing object.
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
    // Removal goes by the stored property name, so the query written above must read back empty
    // from a fresh object afterwards.
    ASSERT_EQ(reader.removeProperties(names, nullptr, nullptr), 0) << reader.getErrorString();
    ExtendedProperties after(7, 33);
    // The text is set first so that the empty result shows the getter overwrote it.
    text = "x";
    EXPECT_EQ(after.getDataClassificationQuery(text, nullptr), 0);
    EXPECT_EQ(text, "");
    // A property that was never set also answers 0, not an error.
    EXPECT_EQ(after.getSharePointDocPattern(text, nullptr), 0);
}

TEST_F(ExtendedPropertiesBackendTest, ClientMetadataAndResponseFileVersions)
{
    ExtendedProperties ext(8);
    ASSERT_EQ(ext.setVirtualServerContentForClient("<vs/>", nullptr), 0) << ext.getErrorString();
    // Job 5 and then job 12: the reader sees only "<twelve/>" and getProperties lists a single
    // record, so the later job's XML replaces the earlier one.
    ASSERT_EQ(ext.setClientMetadataXMLForJobId(5, "<five/>", nullptr), 0) << ext.getErrorString();
    ASSERT_EQ(ext.setClientMetadataXMLForJobId(12, "<twelve/>", nullptr), 0) << ext.getErrorString();
    ExtendedProperties reader(8);
    std::string xml;
    EXPECT_EQ(reader.getClientMetadataXML(xml, nullptr), 0);
    EXPECT_EQ(xml, "<twelve/>");
    PropertiesList all;
    EXPECT_EQ(reader.getProperties(all, nullptr), 0);
    EXPECT_EQ(all.size(), 1u);

    // The two outputs start at different values, so their equality shows that both calls set them:
    // writing the same response file again gives back the stored time, and the times list holds
    // only that entry.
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
    // Taken two seconds after the first write and one second before the second, so with
    // whole-second clocks this moment falls strictly between them.
    const long between = static_cast<long>(::time(nullptr));
    ::sleep(1);
    ASSERT_EQ(ext.setSharePointDocPattern("*.docx", nullptr), 0) << ext.getErrorString();

    ExtendedProperties past(9, 1);
    YKDate date(between);
    // With the reference time set, the reader sees the value as it stood then; clearRefTime goes
    // back to the latest value.
    past.setRefTime(date);
    std::string pattern;
    EXPECT_EQ(past.getSharePointDocPattern(pattern, nullptr), 0);
    EXPECT_EQ(pattern, "*.doc");
    past.clearRefTime();
    EXPECT_EQ(past.getSharePointDocPattern(pattern, nullptr), 0);
    EXPECT_EQ(pattern, "*.docx");
}

// The library refuses a name or value holding a NUL byte before it is
// sent; a host that writes a node's extended properties to the back end
// directly is refused as on every entity's property road (stored, "E\0a"
// would be one property with "E\0b", and a value would read back cut), and
// nothing of the write is stored, not even the node.
TEST_F(ExtendedPropertiesBackendTest, TheBackEndRefusesANameOrValueHoldingANul)
{
    // This one stored property must be left untouched by all the refused writes below.
    ExtendedProperties stored(10, 33);
    ASSERT_EQ(stored.setSharePointDocPattern("*.doc", nullptr), 0) << stored.getErrorString();
    AppIdInfo fresh;
    // Client 11 has no stored node, so each refused write is tried on an existing node and on a
    // new one.
    fresh.clientId = 11;
    ApplNativeProperty good("Other", APPMGR_PROP_STRING, "2", 0);
    // The explicit length of 3 keeps the NUL; built from the literal alone, the name would stop at
    // "E".
    ApplNativeProperty nameA(std::string("E\0a", 3), APPMGR_PROP_STRING, "a", 0);
    ApplNativeProperty nameB(std::string("E\0b", 3), APPMGR_PROP_STRING, "b", 0);
    ApplNativeProperty cutValue("Value", APPMGR_PROP_STRING, std::string("7\0" "8", 3), 0);
    for (const AppIdInfo& node : {stored.getIdentity(), fresh}) {
        // Two of the lists put a valid record before the bad one, so a write is refused whole and
        // the good record is not stored either.
        for (const std::list<const ApplProperty*>& records :
             {std::list<const ApplProperty*>{&nameA}, std::list<const ApplProperty*>{&good, &nameB},
              std::list<const ApplProperty*>{&cutValue}, std::list<const ApplProperty*>{&good, &cutValue}}) {
            SCOPED_TRACE("client " + std::to_string(node.clientId) + ", " + std::to_string(records.size()) +
                         " record(s)");
            std::string err;
            int extra = -1;
            EXPECT_EQ(tb::iface<AdaptersInterface>()->writeExtendedProperties(node, records, true, err, nullptr,
                                                                               &extra),
                      YK_INVALID_DATA);
            EXPECT_NE(err.find("holds a NUL byte"), std::string::npos) << err;
        }
    }
    ExtendedProperties reader(10, 33);
    PropertiesList all;
    ASSERT_EQ(reader.getProperties(all, nullptr), 0) << reader.getErrorString();
    EXPECT_EQ(all.size(), 1u);
    std::string pattern;
    EXPECT_EQ(reader.getSharePointDocPattern(pattern, nullptr), 0);
    EXPECT_EQ(pattern, "*.doc");
    ExtendedProperties none(11);
    EXPECT_EQ(none.initProperties(nullptr), YK_DB_NODATA);

    // The database is opened read-only and counted directly: no entity guid may start with
    // "extended:11:", meaning the refused writes for client 11 created no node.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(home.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM entity WHERE guid LIKE 'extended:11:%'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "the refused write stored its node";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace
