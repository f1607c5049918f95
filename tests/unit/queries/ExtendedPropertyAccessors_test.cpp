// Typed accessors of the extended properties: the text and list tables,
// the list texts, service-pack information, virtual-server content and the
// client metadata XML.
#include <gtest/gtest.h>

#include <any>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/ExtendedProperties.h"
#include "ExtendedStore.h"
#include "RowCases.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0xe8);

using RowCase = tb::RowCase<ExtendedProperties>;

// The texts of the name table by id.
std::map<std::string, std::string> extendedNames()
{
    std::map<std::string, std::string> names;
#define YK_PROPNAME(id, literal) names[#id] = literal;
#include "names/ExtendedPropertyNames.def"
    return names;
}

// A list travels through the walker as its space list text: the items a
// getter appended, and a setter's items decoded from the sample.
struct SpaceListText {
    using List = std::list<std::string>;
    static void show(const List& items, int status, std::string& seen)
    {
        if (status == 0) seen = ExtendedProperties::encodeSpaceList(items);
    }
    static List make(const std::string& text)
    {
        List items;
        ExtendedProperties::decodeSpaceList(text, items);
        return items;
    }
};
using SpaceListView = tb::RowTextView<std::list<std::string>, SpaceListText>;

// Every row of the table.
std::vector<RowCase> extendedRows()
{
    const std::map<std::string, std::string> names = extendedNames();
    std::vector<RowCase> rows;
#define YK_CASE_ENTITY ExtendedProperties
#define YK_CASE_KEY(name) names.at(#name)
#define YK_CASE_CTX kCtx
#undef YK_CASE_VIEW
#define YK_CASE_VIEW SpaceListView
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/ExtendedPropertiesRows.def"
#include "RowCasesEnd.h"
#undef YK_CASE_VIEW
#define YK_CASE_VIEW tb::RowSame
    return rows;
}

class ExtendedAccessorsTest : public tb::ExtendedStoreTest {
protected:
    // The walker's view: a node of client 3 and agent type 4 whose store
    // holds another property, so that a read loads and finds the row's
    // property absent.
    tb::RowHarness<ExtendedProperties> harness()
    {
        tb::RowHarness<ExtendedProperties> h;
        h.restart = [this] {
            restart();
            store.put("other", 1, "x");
        };
        h.make = [] { return std::make_unique<ExtendedProperties>(3, 4); };
        h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
            const tb::StoredProperty* p = store.find(key);
            if (!p) return std::nullopt;
            return tb::RowStored{p->name, p->type, p->value};
        };
        h.put = [this](const std::string& key, unsigned long code, const std::string& value) {
            store.put(key, code, value);
        };
        h.literalOf = [names = extendedNames()](const std::string& id) -> std::optional<std::string> {
            auto it = names.find(id);
            if (it == names.end()) return std::nullopt;
            return it->second;
        };
        h.extra = [this](const RowCase& r) {
            if (r.shape == tb::RowShape::Set) writesTheValueAtOnce(r);
        };
        return h;
    }

    // A write stores the value as its text under the row's name, at once
    // and without the extra argument.
    void writesTheValueAtOnce(const RowCase& r)
    {
        restart();
        store.put("other", 1, "x");
        ExtendedProperties ext(3, 4);
        std::string sent;
        EXPECT_EQ(r.write(ext, 0, sent), 0);
        const tb::StoredProperty* stored = store.find(r.key);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->name, r.key);
        EXPECT_EQ(stored->value, sent);
        ASSERT_EQ(calls<97>().size(), 1u);
        EXPECT_EQ(calls<97>()[0].arg<int*>(5), nullptr);
    }
};

// Every row: "" (nothing appended) and 0 when absent, the stored name and
// type code, the value stored at once and read back on a fresh object.
TEST_F(ExtendedAccessorsTest, EveryRowWalks)
{
    const std::vector<RowCase> rows = extendedRows();
    size_t texts = 0;
    for (const RowCase& r : rows)
        if (r.shape == tb::RowShape::Get && r.fn.find("List") == std::string::npos) ++texts;
    EXPECT_EQ(texts, 6u);
    tb::walkRows(rows, harness());
}

// The list rows of the table, for the cases of the space list below: the
// operations of the getters and setters of a list, by the name they share.
struct ListRow {
    using Get = int (ExtendedProperties::*)(std::list<std::string>&, void*);
    using Set = int (ExtendedProperties::*)(const std::list<std::string>&, void*);
    Get get = nullptr;
    Set set = nullptr;
    std::string name;
};
std::vector<ListRow> listRows()
{
    std::map<std::string, ListRow> byName;
    for (const RowCase& r : extendedRows()) {
        if (const ListRow::Get* get = std::any_cast<ListRow::Get>(&r.op)) {
            byName[r.key].get = *get;
            byName[r.key].name = r.key;
        } else if (const ListRow::Set* set = std::any_cast<ListRow::Set>(&r.op)) {
            byName[r.key].set = *set;
        }
    }
    std::vector<ListRow> rows;
    for (const auto& entry : byName)
        if (entry.second.get) rows.push_back(entry.second);
    return rows;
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
    const std::vector<ListRow> lists = listRows();
    ASSERT_EQ(lists.size(), 2u);
    for (const ListRow& row : lists) {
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

// An info text holding a NUL byte cannot be stored: the pair is refused
// whole, so no time is stored for an info that never was.
TEST_F(ExtendedAccessorsTest, ServicePackInfoHoldingANulByteStoresNothing)
{
    store.put("Service Pack Info", 1, "SP7");
    ExtendedProperties ext(3);
    EXPECT_EQ(ext.setServicePackInfo(std::string("SP8\0x", 5), 1700000000UL, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(ext.getStatus(), YK_INVALID_DATA);
    EXPECT_EQ(ext.getErrorString(), "Invalid data.");
    EXPECT_TRUE(calls<97>().empty());
    EXPECT_EQ(store.find("Service Pack Info")->value, "SP7");
    EXPECT_EQ(store.find("Service Pack Info Time"), nullptr);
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
