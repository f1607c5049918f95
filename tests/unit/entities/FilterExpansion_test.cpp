// Filter reads of content-bearing subclients with file-type groups expanded.
#include <gtest/gtest.h>

#include "AppMgr/SubclientConf.h"
#include "InstanceBackend.h"

namespace {

using tb::texts;
using Items = std::vector<std::string>;
using FileTypes = std::vector<std::pair<std::string, std::vector<std::string>>>;
constexpr unsigned long kId = 7;

// Stores filter items through the content store and reads them back through SubclientConf, so each
// test sees what a real filter read makes of them; fetches() counts the file-type definition
// requests on slot 18.
class FilterExpansionTest : public tb::EntityBackendTest {
protected:
    // Each call replaces the definitions served for later reads; the XML is captured by value, so
    // the served text does not change after this returns.
    void defineTypes(const FileTypes& types)
    {
        std::string xml = tb::fileTypesXml(types);
        backend().on<SCInterface, 18>([xml](std::string& out, void*) { out = xml; });
    }
    void storeFilters(const Items& items)
    {
        for (const std::string& item : items) content.put(tb::kSubclient, kId, 4, item);
    }
    Items read(bool optimize = false, int* status = nullptr)
    {
        SubclientConf sc(kId);
        BackupContent filters;
        // Content type 4 is the filter list; the last argument turns on pattern optimisation,
        // while ReadsWithoutExpansion shows that true in the sixth place leaves groups unexpanded.
        int s = sc.getFilters2(4, filters, nullptr, false, true, false, optimize);
        if (status) *status = s;
        return texts(filters);
    }
    int fetches() { return count(SCInterfaceType, 18); }
};

TEST_F(FilterExpansionTest, GroupsExpandInPlaceOfTheirItems)
{
    defineTypes({{"Documents", {"*.doc", "*.txt"}}, {"Images", {"*.png"}}});
    storeFilters({"*.tmp", "\\%Documents%", "/%IMAGES%", "\\%Unknown%", "%Documents%", "\\Documents%"});
    // Only a group item with a leading backslash or slash and both percent signs expands, and
    // names match in any letter case; unknown groups and malformed items keep their order, and the
    // expansions follow them.
    EXPECT_EQ(read(), (Items{"*.tmp", "\\%Unknown%", "%Documents%", "\\Documents%", "*.doc", "*.txt", "*.png"}));
    // With optimisation on, each "*.ext" member comes out as "<MR>ext".
    EXPECT_EQ(read(true),
              (Items{"*.tmp", "\\%Unknown%", "%Documents%", "\\Documents%", "<MR>doc", "<MR>txt", "<MR>png"}));
}

TEST_F(FilterExpansionTest, PatternOptimisation)
{
    const std::pair<const char*, const char*> cases[] = {
        {"*.doc", "<MR>doc"}, {"*.tar.gz", "<MR>tar.gz"}, {"*.", "<MR>"},     {"*.d?c", "*.d?c"},
        {"*.*", "*.*"},       {"*.dir/x", "*.dir/x"},     {"*.a\\b", "*.a\\b"}, {"a*.doc", "a*.doc"},
        {"*.[ab]", "*.[ab]"},
    };
    FileTypes types;
    // Each pattern is also a group name, so "\%*.doc%" expands to the single member "*.doc".
    for (const auto& c : cases) types.push_back({c.first, {c.first}});
    defineTypes(types);
    for (const auto& c : cases) {
        // Cleared so that each read holds just the one group item under test.
        content.clear();
        storeFilters({std::string("\\%") + c.first + "%"});
        EXPECT_EQ(read(true), Items{c.second}) << c.first;
    }
}

TEST_F(FilterExpansionTest, RepeatedGroupsAndSplitDefinitions)
{
    // A name defined twice (in any letter case) collects both definitions.
    defineTypes({{"Docs", {"*.doc"}}, {"DOCS", {"*.rtf"}}, {"", {"*.none"}}});
    // "\%%" names the empty group, which still expands to its definition.
    storeFilters({"\\%docs%", "\\%docs%", "\\%%"});
    EXPECT_EQ(read(), (Items{"*.doc", "*.rtf", "*.doc", "*.rtf", "*.none"}));
}

TEST_F(FilterExpansionTest, GroupsThatReachThemselvesEnd)
{
    defineTypes({{"A", {"*.a", "\\%B%"}}, {"B", {"*.b", "/%a%"}}, {"Self", {"\\%Self%", "*.s"}}});
    storeFilters({"\\%A%", "\\%Self%"});
    // Each group expands at most once per read, so B's reference back to A and Self's reference to
    // itself add nothing.
    EXPECT_EQ(read(), (Items{"*.a", "*.s", "*.b"}));
}

TEST_F(FilterExpansionTest, ReadsWithoutExpansion)
{
    defineTypes({{"Documents", {"*.doc"}}});
    storeFilters({"\\%Documents%"});
    SubclientConf sc(kId);
    BackupContent filters;
    ASSERT_EQ(sc.getRawFilters(4, filters, nullptr), 0);
    EXPECT_EQ(texts(filters), Items{"\\%Documents%"});
    ASSERT_EQ(sc.getFilters2(4, filters, nullptr, false, true, true, false), 0);
    EXPECT_EQ(texts(filters), Items{"\\%Documents%"});
    // An unsupported content type is refused, and no read up to here has fetched definitions.
    EXPECT_EQ(sc.getFilters(25, filters, nullptr), YK_BAD_CONTENT_TYPE);
    EXPECT_EQ(fetches(), 0);
    ASSERT_EQ(sc.getFilters(4, filters, nullptr), 0);  // the virtual read expands
    EXPECT_EQ(texts(filters), Items{"*.doc"});
    EXPECT_EQ(fetches(), 1);
}

TEST_F(FilterExpansionTest, DefinitionFailures)
{
    storeFilters({"*.tmp", "\\%Documents%"});
    // Definitions that cannot be parsed leave the items unexpanded and set the status to 1.
    backend().on<SCInterface, 18>([](std::string& out, void*) { out = "<not a message"; });
    int status = 0;
    EXPECT_EQ(read(false, &status), (Items{"*.tmp", "\\%Documents%"}));
    EXPECT_EQ(status, 1);

    backend().on<SCInterface, 18>([](std::string&, void*) { return 0x888; });
    EXPECT_EQ(read(false, &status), (Items{"*.tmp", "\\%Documents%"}));
    EXPECT_EQ(status, 0x888);

    backend().on<SCInterface, 18>([](std::string&, void*) { return YK_APPMGR_LQSDB_NET_FALLBACK; });
    read(false, &status);
    EXPECT_EQ(status, YK_APPMGR_LQSDB_NET_FALLBACK);
    // The first two reads fetch once each; the fallback answer makes the third read fetch twice.
    EXPECT_EQ(fetches(), 2 + 1 + 1);  // the file-type read repeats once
}

}  // namespace
