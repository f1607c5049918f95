// Typed accessors of the extended properties: the text and list tables,
// the list texts, service-pack information, virtual-server content and the
// client metadata XML.
#include <gtest/gtest.h>

#include "AppMgr/ExtendedProperties.h"
#include "ExtendedStore.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0xe8);

class ExtendedAccessorsTest : public tb::ExtendedStoreTest {};

struct TextRow {
    int (ExtendedProperties::*get)(std::string&, void*);
    int (ExtendedProperties::*set)(const std::string&, void*);
    const char* name;
    unsigned long type;
};
const TextRow kTextRows[] = {
#define YK_EXTPROP_TEXT(get, set, id, literal, type) {&ExtendedProperties::get, &ExtendedProperties::set, literal, type},
#include "AppMgr/ExtendedPropertyAccessors.def"
};

struct ListRow {
    int (ExtendedProperties::*get)(std::list<std::string>&, void*);
    int (ExtendedProperties::*set)(const std::list<std::string>&, void*);
    const char* name;
};
const ListRow kListRows[] = {
#define YK_EXTPROP_LIST(get, set, id, literal, type) {&ExtendedProperties::get, &ExtendedProperties::set, literal},
#include "AppMgr/ExtendedPropertyAccessors.def"
};

TEST_F(ExtendedAccessorsTest, TextAccessorsDefaultRoundTripAndStoredName)
{
    EXPECT_EQ(std::size(kTextRows), 6u);
    for (const TextRow& row : kTextRows) {
        restart();
        store.put("other", 1, "x");
        ExtendedProperties ext(3, 4);
        std::string value = "before";
        EXPECT_EQ((ext.*row.get)(value, kCtx), 0) << row.name;
        EXPECT_EQ(value, "") << row.name;
        EXPECT_EQ((ext.*row.set)("a value", kCtx), 0) << row.name;
        const tb::EntityProperty* stored = store.find(row.name);
        ASSERT_NE(stored, nullptr) << row.name;
        EXPECT_EQ(stored->name, row.name);
        EXPECT_EQ(stored->type, row.type);
        EXPECT_EQ(stored->value, "a value");
        EXPECT_EQ(calls<97>()[0].arg<int*>(5), nullptr);
        ExtendedProperties again(3, 4);
        EXPECT_EQ((again.*row.get)(value, kCtx), 0);
        EXPECT_EQ(value, "a value") << row.name;
    }
}

TEST_F(ExtendedAccessorsTest, SpaceListsEscapeOnePass)
{
    struct Case {
        std::list<std::string> items;
        const char* text;
    };
    const Case cases[] = {
        {{"a b", "c+d"}, "a+1b c+2d"},
        {{}, ""},
        {{""}, "`"},
        {{"`q"}, "``q"},
        {{"x", "", "y"}, "x ` y"},
        {{"+1"}, "+21"},
    };
    for (const ListRow& row : kListRows) {
        for (const Case& c : cases) {
            restart();
            ExtendedProperties ext(3);
            EXPECT_EQ((ext.*row.set)(c.items, kCtx), 0);
            ASSERT_NE(store.find(row.name), nullptr) << row.name;
            EXPECT_EQ(store.find(row.name)->value, c.text) << row.name;
            ExtendedProperties reader(3);
            std::list<std::string> back{"kept"};
            EXPECT_EQ((reader.*row.get)(back, kCtx), 0);
            std::list<std::string> expected{"kept"};
            expected.insert(expected.end(), c.items.begin(), c.items.end());
            EXPECT_EQ(back, expected) << c.text;
        }
    }
    // Stored texts that the encoder never writes decode without harm; a
    // trailing '+' is kept.
    std::list<std::string> odd;
    ExtendedProperties::decodeSpaceList("ab+ +3 `", odd);
    EXPECT_EQ(odd, (std::list<std::string>{"ab+", "+", ""}));
    odd.clear();
    ExtendedProperties::decodeSpaceList("a  b", odd);
    EXPECT_EQ(odd, (std::list<std::string>{"a", "", "b"}));
}

TEST_F(ExtendedAccessorsTest, ShareListPairs)
{
    ExtendedProperties ext(3);
    const std::list<DirSharePair> pairs{{"d1", "s1"}, {"", "s2"}, {"d3", "s3"}};
    EXPECT_EQ(ext.setOnlineContextIndexingLocationShareNameList(pairs, kCtx), 0);
    ASSERT_NE(store.find("Context Indexing List"), nullptr);
    EXPECT_EQ(store.find("Context Indexing List")->value, "d1*s1??d3*s3");
    ExtendedProperties reader(3);
    std::list<DirSharePair> back;
    EXPECT_EQ(reader.getOnlineContextIndexingLocationShareNameList(back, kCtx), 0);
    ASSERT_EQ(back.size(), 3u);
    auto it = back.begin();
    EXPECT_EQ(it->dir, "d1");
    EXPECT_EQ(it->share, "s1");
    ++it;
    EXPECT_EQ(it->dir, "");
    EXPECT_EQ(it->share, "");
    ++it;
    EXPECT_EQ(it->dir, "d3");

    std::list<DirSharePair> odd;
    ExtendedProperties::decodeShareList("a*b*c?solo?x?y*z", odd);
    ASSERT_EQ(odd.size(), 4u);
    EXPECT_EQ(odd.front().dir, "a");
    EXPECT_EQ(odd.front().share, "b");
    EXPECT_EQ((++odd.begin())->dir, "solo");
    EXPECT_EQ((++odd.begin())->share, "");
    EXPECT_EQ(ExtendedProperties::encodeShareList({}), "");

    std::list<DirSharePair> absent{{"k", "v"}};
    ExtendedProperties empty(99);
    restart();
    EXPECT_EQ(empty.getOnlineContextIndexingLocationShareNameList(absent, kCtx), 0);
    EXPECT_EQ(absent.size(), 1u);
}

TEST_F(ExtendedAccessorsTest, ServicePackInfoReadsAndWritesBothParts)
{
    store.put("Service Pack Info", 1, "SP7");
    ExtendedProperties ext(3);
    std::string info;
    unsigned long time = 99;
    EXPECT_EQ(ext.getServicePackInfo(info, time, kCtx), 0);
    EXPECT_EQ(info, "SP7");
    EXPECT_EQ(time, 0u);

    EXPECT_EQ(ext.setServicePackInfo("SP8", 1700000000UL, kCtx), 0);
    ASSERT_NE(store.find("Service Pack Info Time"), nullptr);
    EXPECT_EQ(store.find("Service Pack Info Time")->type, 10u);
    EXPECT_EQ(store.find("Service Pack Info Time")->value, "1700000000");
    ExtendedProperties reader(3);
    EXPECT_EQ(reader.getServicePackInfo(info, time, kCtx), 0);
    EXPECT_EQ(info, "SP8");
    EXPECT_EQ(time, 1700000000UL);

    // Both writes are made; the first failure is the answer.
    restart();
    backend().answer<AdaptersInterface, 97>(0x1111, "first failed");
    backend().answer<AdaptersInterface, 97>(0);
    ExtendedProperties writer(3);
    EXPECT_EQ(writer.setServicePackInfo("SP9", 5, kCtx), 0x1111);
    EXPECT_EQ(calls<97>().size(), 2u);
    EXPECT_EQ(writer.getStatus(), 0x1111);
    EXPECT_EQ(writer.getErrorString(), "first failed");

    restart();
    backend().answer<AdaptersInterface, 97>(0);
    backend().answer<AdaptersInterface, 97>(0x2222);
    EXPECT_EQ(writer.setServicePackInfo("SP9", 5, kCtx), 0x2222);

    // A failed load leaves both outputs as they were.
    restart();
    store.put("a", 1, "1");
    backend().answer<AdaptersInterface, 96>(0x3333);
    ExtendedProperties failing(3);
    info = "keep";
    time = 4;
    EXPECT_EQ(failing.getServicePackInfo(info, time, kCtx), 0x3333);
    EXPECT_EQ(info, "keep");
    EXPECT_EQ(time, 4u);
}

TEST_F(ExtendedAccessorsTest, VirtualServerContentClearsTheWriteFlagForGood)
{
    ExtendedProperties ext(3);
    EXPECT_EQ(ext.setDataClassificationQuery("q", kCtx), 0);
    EXPECT_EQ(ext.setVirtualServerContentForClient("<vs/>", kCtx), 0);
    EXPECT_EQ(ext.setDataClassificationQuery("q2", kCtx), 0);
    auto writes = calls<97>();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(writes[0].arg<bool>(2));
    EXPECT_FALSE(writes[1].arg<bool>(2));
    EXPECT_FALSE(writes[2].arg<bool>(2));
    ASSERT_NE(store.find("Virtual Server Content"), nullptr);
    EXPECT_EQ(store.find("Virtual Server Content")->type, 128u);
}

TEST_F(ExtendedAccessorsTest, ClientMetadataKeepsOnlyTheLatestJob)
{
    ExtendedProperties ext(3);
    EXPECT_EQ(ext.setVirtualServerContentForClient("<vs/>", kCtx), 0);
    EXPECT_EQ(ext.setClientMetadataXMLForJobId(5, "x", kCtx), 0);
    EXPECT_EQ(ext.setClientMetadataXMLForJobId(7, "y", kCtx), 0);
    EXPECT_EQ(store.find("5"), nullptr);
    EXPECT_EQ(store.find("Virtual Server Content"), nullptr);
    ASSERT_NE(store.find("7"), nullptr);
    EXPECT_EQ(store.find("7")->type, 128u);
    std::string xml;
    ExtendedProperties reader(3);
    EXPECT_EQ(reader.getClientMetadataXML(xml, kCtx), 0);
    EXPECT_EQ(xml, "y");
    // The same job again: written in place, nothing else to remove.
    const size_t removals = calls<98>().size();
    EXPECT_EQ(ext.setClientMetadataXMLForJobId(7, "z", kCtx), 0);
    EXPECT_EQ(calls<98>().size(), removals);
    EXPECT_EQ(store.find("7")->value, "z");
}

TEST_F(ExtendedAccessorsTest, ClientMetadataFailedWriteKeepsTheOldOne)
{
    store.put("5", 128, "x");
    backend().answer<AdaptersInterface, 97>(0x4444, "write failed");
    ExtendedProperties ext(3);
    EXPECT_EQ(ext.setClientMetadataXMLForJobId(6, "y", kCtx), 0x4444);
    EXPECT_TRUE(calls<98>().empty());
    ASSERT_NE(store.find("5"), nullptr);
    EXPECT_EQ(ext.getErrorString(), "write failed");

    // A failed load stops before anything is written.
    restart();
    store.put("a", 1, "1");
    backend().answer<AdaptersInterface, 96>(0x5555);
    ExtendedProperties failing(3);
    EXPECT_EQ(failing.setClientMetadataXMLForJobId(6, "y", kCtx), 0x5555);
    EXPECT_TRUE(calls<97>().empty());
}

TEST_F(ExtendedAccessorsTest, ClientMetadataPicksTheGreatestJobNumber)
{
    std::string xml = "unchanged";
    ExtendedProperties none(3);
    EXPECT_EQ(none.getClientMetadataXML(xml, kCtx), YK_DB_NODATA);
    EXPECT_EQ(xml, "unchanged");

    store.put("Data Classifier Query", 1, "q");
    store.put("name", 128, "not a job");
    ExtendedProperties noJobs(3);
    EXPECT_EQ(noJobs.getClientMetadataXML(xml, kCtx), 0);
    EXPECT_EQ(xml, "unchanged");

    store.put("3", 128, "three");
    store.put("12", 128, "twelve");
    store.put("012", 128, "twelve again");
    ExtendedProperties ext(3);
    EXPECT_EQ(ext.getClientMetadataXML(xml, kCtx), 0);
    EXPECT_EQ(xml, "twelve");
}

}  // namespace
