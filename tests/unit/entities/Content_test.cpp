// Content lists, the content cache and list comparisons.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <strings.h>
#include <tuple>
#include <unordered_map>

#include <gtest/gtest.h>

#include "AppMgr/Content.h"
#include "AppMgr/Properties.h"
#include "ContentBackend.h"

using tb::contentOf;
using tb::texts;
using Items = std::vector<std::string>;

namespace {

// Texts that come from outside and must survive exactly.
Items outsideTexts()
{
    return {"C:\\Data\\file.txt", "/usr/local/bin", "a;b;c", std::string("vol\x15/alt\x15path"),
            std::string("x\x12y"), "", std::string(1 << 20, 'p'), "  blanks  ", "\xc3\xa9t\xc3\xa9"};
}

TEST(BackupContent, StoresOutsideTextsExactly)
{
    BackupContent list = contentOf(outsideTexts());
    EXPECT_EQ(texts(list), outsideTexts());
    BackupContent copy(list);
    EXPECT_EQ(texts(copy), outsideTexts());
}

// An item holding a NUL byte is kept whole, so that a write can refuse the
// list instead of storing a cut item; the list knows whether it holds one
// through copies, removals and clean-ups.
TEST(BackupContent, KeepsTextsWholeAndKnowsWhenOneHoldsANul)
{
    const std::string withNul("ab\0cd", 5);
    BackupContent list = contentOf({"x"});
    EXPECT_FALSE(list.holdsNul());
    list.addToContent(withNul);
    EXPECT_EQ(texts(list), (Items{"x", withNul}));
    EXPECT_TRUE(list.holdsNul());
    BackupContent copy(list), assigned, appended = contentOf({"y"});
    assigned = list;
    appended = appended + list;
    for (const BackupContent* other : {&copy, &assigned, &appended}) EXPECT_TRUE(other->holdsNul());
    list.delFromContent("ab", true);  // byte for byte: the whole text
    EXPECT_TRUE(list.holdsNul());
    list.delFromContent(withNul, true);
    EXPECT_EQ(texts(list), Items{"x"});
    EXPECT_FALSE(list.holdsNul());
    copy.cleanUpContent();
    EXPECT_FALSE(copy.holdsNul());
}

TEST(BackupContent, CopiesShareNoTexts)
{
    BackupContent a = contentOf({"x", "y"});
    BackupContent b(a);
    BackupContent c;
    c = a;
    a.delFromContent("x", true);
    EXPECT_EQ(texts(a), Items{"y"});
    EXPECT_EQ(texts(b), (Items{"x", "y"}));
    EXPECT_EQ(texts(c), (Items{"x", "y"}));
    EXPECT_NE(*b.begin(), *c.begin());
}

TEST(BackupContent, SelfAssignmentAndAppending)
{
    BackupContent a = contentOf({"a", "b"});
    const BackupContent& same = a;
    a = same;
    EXPECT_EQ(texts(a), (Items{"a", "b"}));

    BackupContent r = contentOf({"c"});
    BackupContent& result = a + r;
    EXPECT_EQ(&result, &a);
    EXPECT_EQ(texts(a), (Items{"a", "b", "c"}));
    EXPECT_EQ(texts(r), Items{"c"});

    BackupContent l = contentOf({"a", "b"});
    l = l + l;  // a list appended to itself doubles once
    EXPECT_EQ(texts(l), (Items{"a", "b", "a", "b"}));

    BackupContent m = contentOf({"a", "b"});
    m.insertAtEnd(m.begin(), m.end());
    EXPECT_EQ(texts(m), (Items{"a", "b", "a", "b"}));
}

TEST(BackupContent, RemovesFirstMatchOnly)
{
    struct Case {
        Items before;
        std::string text;
        bool caseSensitive;
        Items after;
    };
    const Case cases[] = {
        {{"ABC", "abc", "abc"}, "abc", true, {"ABC", "abc"}},
        {{"ABC", "abc", "abc"}, "abc", false, {"abc", "abc"}},
        {{}, "abc", false, {}},
        {{"x"}, "y", false, {"x"}},
        {{"", "x"}, "", true, {"x"}},
    };
    for (const Case& c : cases) {
        BackupContent list = contentOf(c.before);
        list.delFromContent(c.text, c.caseSensitive);
        EXPECT_EQ(texts(list), c.after) << c.text << " " << c.caseSensitive;
    }
}

// ---- comparisons

// The plain scans the comparisons must agree with.
Items naiveDifference(const Items& a, const Items& b, bool exact, bool wantMatch)
{
    Items out;
    for (const std::string& x : a) {
        bool found = std::any_of(b.begin(), b.end(), [&](const std::string& y) {
            return exact ? x == y : strcasecmp(x.c_str(), y.c_str()) == 0;
        });
        if (found == wantMatch) out.push_back(x);
    }
    return out;
}

Items naiveCaseDifference(const Items& a, const Items& b)
{
    Items out;
    for (const std::string& x : a) {
        bool folded = false, twin = false;
        for (const std::string& y : b) {
            folded = folded || strcasecmp(x.c_str(), y.c_str()) == 0;
            twin = twin || x == y;
        }
        if (folded && !twin) out.push_back(x);
    }
    return out;
}

// Every comparison of la with lb gives what the plain scans give.
void expectPlainScanResults(const BackupContent& la, const BackupContent& lb)
{
    const Items a = texts(la), b = texts(lb);
    for (bool exact : {true, false}) {
        BackupContent::ItemList diff, common;
        ApplBackupContent::getContentDifference(la, lb, diff, exact);
        ApplBackupContent::getCommonContent(la, lb, common, exact);
        EXPECT_EQ(texts(diff), naiveDifference(a, b, exact, false));
        EXPECT_EQ(texts(common), naiveDifference(a, b, exact, true));
    }
    BackupContent::ItemList recased;
    ApplBackupContent::getCaseContentDifference(la, lb, recased);
    EXPECT_EQ(texts(recased), naiveCaseDifference(a, b));
}

TEST(ContentComparison, AgreesWithPlainScansOnRandomLists)
{
    std::mt19937 rng(7);
    const Items alphabet = {"a", "A", "b", "B", "ab", "Ab", "aB", "AB", "", "/x", "/X", std::string("\x15")};
    for (int round = 0; round < 200; ++round) {
        Items a, b;
        for (int i = rng() % 8; i > 0; --i) a.push_back(alphabet[rng() % alphabet.size()]);
        for (int i = rng() % 8; i > 0; --i) b.push_back(alphabet[rng() % alphabet.size()]);
        BackupContent la = contentOf(a), lb = contentOf(b);
        expectPlainScanResults(la, lb);
    }
}

TEST(ContentComparison, AgreesWithPlainScansAfterListsChange)
{
    // Longer lists than above, changed between comparisons by every
    // operation that adds or removes items.
    std::mt19937 rng(11);
    auto randomText = [&] {
        static const char letters[] = {'a', 'A', 'b', 'B', '/'};
        std::string text;
        for (int i = rng() % 4; i > 0; --i) text += letters[rng() % sizeof letters];
        return text;
    };
    BackupContent la, lb;
    for (int round = 0; round < 60; ++round) {
        BackupContent& target = round % 2 == 0 ? la : lb;
        switch (rng() % 6) {
        case 0:
            for (int i = rng() % 200; i > 0; --i) target.addToContent(randomText());
            break;
        case 1:
            for (int i = rng() % 40; i > 0; --i) target.delFromContent(randomText(), rng() % 2 == 0);
            break;
        case 2:
            target = target + (round % 2 == 0 ? lb : la);
            break;
        case 3:
            target.insertAtEnd(target.begin(), target.end());
            break;
        case 4:
            target = contentOf({randomText(), randomText()});
            break;
        default:
            if (target.size() > 400) target.cleanUpContent();
            break;
        }
        expectPlainScanResults(la, lb);
    }
}

TEST(ContentComparison, AgreesWithPlainScansAtEverySize)
{
    // The comparisons work through the lists in fixed-size runs and fetch
    // ahead only once the lists outgrow the caches: sizes around run edges,
    // one list much longer than the other, and lists long enough to take
    // the fetching path. Texts come from a pool small enough that items
    // repeat, match across the lists and differ only in letter case.
    std::mt19937 rng(23);
    auto randomList = [&](std::size_t size) {
        BackupContent list;
        for (std::size_t i = 0; i < size; ++i) {
            std::string text = "/dir" + std::to_string(rng() % 7) + "/File" + std::to_string(rng() % 4000);
            if (rng() % 3 == 0) text[1] = 'D';
            if (rng() % 5 == 0) text += ".TXT";
            list.addToContent(text);
        }
        return list;
    };
    const std::pair<std::size_t, std::size_t> sizes[] = {
        {0, 0},   {1, 0},     {0, 1},     {1, 1},     {15, 17},  {16, 16},  {31, 33},   {32, 32},
        {64, 65}, {127, 3},   {3, 127},   {200, 200}, {4096, 1}, {1, 4096}, {2500, 2400}, {3000, 5},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + " / " + std::to_string(size.second));
        expectPlainScanResults(randomList(size.first), randomList(size.second));
    }
}

TEST(ContentComparison, ListFormsSkipNullsAndCaseRulesReadCStrings)
{
    // Lists of pointers that did not come from a BackupContent: null
    // entries, texts with a NUL inside.
    std::string cut("ab\0x", 4), cutOther("ab\0y", 4), upper("AB"), mixed("aB"), other("c");
    const BackupContent::ItemList first = {&cut, nullptr, &mixed, &other};
    const BackupContent::ItemList second = {nullptr, &upper, &cutOther};
    struct Case {
        bool exact;
        Items difference, intersection;
    };
    const Case cases[] = {
        // Byte for byte the whole texts differ; without regard to case
        // the C-string forms "ab", "aB" and "AB" are one.
        {true, {cut, "aB", "c"}, {}},
        {false, {"c"}, {cut, "aB"}},
    };
    for (const Case& c : cases) {
        BackupContent::ItemList diff, common;
        getDifference(first, second, diff, c.exact);
        getIntersection(first, second, common, c.exact);
        EXPECT_EQ(texts(diff), c.difference) << c.exact;
        EXPECT_EQ(texts(common), c.intersection) << c.exact;
    }
    // "ab\0x" has a C-string twin in "ab\0y"; "aB" only variants.
    BackupContent::ItemList recased;
    getCaseDifference(first, second, recased);
    EXPECT_EQ(texts(recased), Items{"aB"});
}

// Lists that hold an item with a NUL byte compare as the pointer-list forms
// do: byte for byte the whole texts, without regard to case their C-string
// forms (as SearchContentItem matches).
TEST(ContentComparison, ListsHoldingANulCompareAsThePointerForms)
{
    const std::string cut("ab\0x", 4), cutOther("ab\0y", 4);
    BackupContent first = contentOf({cut, "aB", "c"}), second = contentOf({"AB", cutOther});
    for (bool exact : {true, false}) {
        SCOPED_TRACE(exact);
        BackupContent::ItemList byList, byPointers, commonByList, commonByPointers;
        ApplBackupContent::getContentDifference(first, second, byList, exact);
        getDifference(first.getList(), second.getList(), byPointers, exact);
        ApplBackupContent::getCommonContent(first, second, commonByList, exact);
        getIntersection(first.getList(), second.getList(), commonByPointers, exact);
        EXPECT_EQ(texts(byList), texts(byPointers));
        EXPECT_EQ(texts(commonByList), texts(commonByPointers));
    }
    BackupContent::ItemList recased;
    ApplBackupContent::getCaseContentDifference(first, second, recased);
    EXPECT_EQ(texts(recased), Items{"aB"});
}

TEST(ContentComparison, ResultsBorrowFirstListAndAppend)
{
    BackupContent a = contentOf({"x", "y", "x"}), b = contentOf({"Y"});
    BackupContent::ItemList out;
    ApplBackupContent::getContentDifference(a, b, out, false);
    ApplBackupContent::getContentDifference(a, BackupContent(), out, false);
    EXPECT_EQ(texts(out), (Items{"x", "x", "x", "y", "x"}));
    EXPECT_EQ(out.front(), a.getList().front());  // borrowed, not copied
}

TEST(ContentComparison, ExactTwinIsNoCaseDifference)
{
    // Results borrow the first list's texts: keep the lists alive.
    BackupContent first = contentOf({"abc"}), withTwin = contentOf({"ABC", "abc"}), variant = contentOf({"ABC"});
    BackupContent::ItemList out;
    ApplBackupContent::getCaseContentDifference(first, withTwin, out);
    EXPECT_TRUE(out.empty());
    ApplBackupContent::getCaseContentDifference(first, variant, out);
    EXPECT_EQ(texts(out), Items{"abc"});
}

// Two texts whose case-folded hashes agree in the upper 32 bits and the low
// four: in the table of a short list they share a home slot and everything
// the table keeps of their hashes, and only their texts tell them apart.
std::pair<std::string, std::string> textsSharingTableBits()
{
    std::unordered_map<std::uint64_t, std::string> seen;
    for (std::uint64_t i = 0;; ++i) {
        std::string text = "item-" + std::to_string(i);
        const std::uint64_t hash = PropNameHash()(text);
        const std::uint64_t bits = (hash >> 32) << 4 | (hash & 15);
        const auto [it, added] = seen.emplace(bits, text);
        if (!added) return {it->second, text};
    }
}

TEST(ContentComparison, TextsAlikeInTheTableStayApart)
{
    const auto [a, b] = textsSharingTableBits();
    ASSERT_NE(a, b);
    BackupContent first = contentOf({a}), other = contentOf({b}), both = contentOf({b, a});
    for (bool caseSensitive : {true, false}) {
        BackupContent::ItemList out;
        ApplBackupContent::getContentDifference(first, other, out, caseSensitive);
        EXPECT_EQ(texts(out), Items{a});
        out.clear();
        ApplBackupContent::getCommonContent(first, other, out, caseSensitive);
        EXPECT_TRUE(out.empty());
        ApplBackupContent::getCommonContent(first, both, out, caseSensitive);
        EXPECT_EQ(texts(out), Items{a});
    }
    BackupContent::ItemList out;
    ApplBackupContent::getCaseContentDifference(first, other, out);
    EXPECT_TRUE(out.empty());
}

TEST(ContentComparison, XmlItemsCompareByKey)
{
    const std::string a1 = tb::sharePointItemXml("Site/Doc", "v1");
    const std::string a2 = tb::sharePointItemXml("Site/Doc", "v2");
    const std::string upper = tb::sharePointItemXml("SITE/DOC", "v1");
    const std::string other = tb::sharePointItemXml("Site/Other");
    BackupContent first = contentOf({a1, other}), second = contentOf({a2});

    BackupContent::ItemList diff;
    ApplBackupContent::getXMLContentDifference(first, second, diff, true);
    EXPECT_EQ(texts(diff), Items{other});

    BackupContent recasedFirst = contentOf({upper});
    BackupContent::ItemList recased;
    ApplBackupContent::getXMLCaseContentDifference(recasedFirst, second, recased);
    EXPECT_EQ(texts(recased), Items{upper});
    BackupContent::ItemList insensitive;
    ApplBackupContent::getXMLContentDifference(recasedFirst, second, insensitive, false);
    EXPECT_TRUE(insensitive.empty());
}

TEST(ContentComparison, UnparsableXmlItemsMatchNothing)
{
    BackupContent bad = contentOf({"<not xml", "garbage"});
    BackupContent twins = contentOf({"<not xml", "garbage"});
    BackupContent::ItemList diff, recased;
    ApplBackupContent::getXMLContentDifference(bad, twins, diff, false);
    EXPECT_EQ(texts(diff), (Items{"<not xml", "garbage"}));
    ApplBackupContent::getXMLCaseContentDifference(bad, bad, recased);
    EXPECT_TRUE(recased.empty());
}

// ---- the cache, with an owner whose load and write are scripted

class FakeOwner : public ApplBackupContent {
public:
    int initContent(void*, bool loadFlagA, bool loadFlagB) override
    {
        ++loads;
        lastFlags = {loadFlagA, loadFlagB};
        if (isContentInitialized()) return 0;
        if (loadStatus != 0) return loadStatus;
        for (int t = YK_CONTENT_MIN_INDEX; t <= YK_CONTENT_MAX_INDEX; ++t) clearContentCache(t);
        for (const auto& e : stored) addToContentCache(e.first, e.second);
        setContentInitialized();
        return 0;
    }
    int updateContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full, void*,
                      int*) override
    {
        writes.push_back({type, texts(add), texts(del), full});
        return 0;
    }
    struct Write {
        unsigned int type;
        Items add, del;
        bool full;
    };
    std::vector<std::pair<int, std::string>> stored;
    std::vector<Write> writes;
    int loads = 0;
    int loadStatus = 0;
    std::pair<bool, bool> lastFlags;
};

// The writes an owner received, in order: type, add list, delete list, full.
using ExpectedWrites = std::vector<std::tuple<unsigned, Items, Items, bool>>;
void expectWrites(const std::vector<FakeOwner::Write>& writes, const ExpectedWrites& expected)
{
    ASSERT_EQ(writes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(writes[i].type, std::get<0>(expected[i])) << i;
        EXPECT_EQ(writes[i].add, std::get<1>(expected[i])) << i;
        EXPECT_EQ(writes[i].del, std::get<2>(expected[i])) << i;
        EXPECT_EQ(writes[i].full, std::get<3>(expected[i])) << i;
    }
}

TEST(ContentCache, NewCacheIsEmptyAndNotLoaded)
{
    FakeOwner owner;
    EXPECT_FALSE(owner.isContentInitialized());
    ASSERT_EQ(owner.accessContentCache().size(), 25u);
    for (const BackupContent* list : owner.accessContentCache()) EXPECT_EQ(list->size(), 0u);
}

TEST(ContentCache, ReadsLoadOnceAndCopy)
{
    FakeOwner owner;
    owner.stored = {{1, "/a"}, {3, "f3"}, {13, "f13"}, {24, "last"}};
    BackupContent files;
    ASSERT_EQ(owner.getFiles(files, nullptr, true), 0);
    EXPECT_EQ(owner.lastFlags, std::make_pair(true, true));
    ASSERT_EQ(owner.getRawFiles(files, nullptr), 0);
    EXPECT_EQ(owner.loads, 1);
    EXPECT_EQ(texts(files), Items{"/a"});

    BackupContent f;
    ASSERT_EQ(owner.getFilters(3, f, nullptr, true), 0);
    EXPECT_EQ(texts(f), (Items{"f3", "f13"}));
    ASSERT_EQ(owner.getFilters(3, f, nullptr, false), 0);
    EXPECT_EQ(texts(f), Items{"f3"});
    ASSERT_EQ(owner.getFiles(24, f, nullptr), 0);
    EXPECT_EQ(texts(f), Items{"last"});

    owner.getFilters(3, f, nullptr, false, false);  // loadFlagA false forces a reload
    EXPECT_EQ(owner.lastFlags, std::make_pair(false, false));
    EXPECT_TRUE(owner.isContentInitialized());
}

TEST(ContentCache, RefusesTypesOutsideTheTable)
{
    FakeOwner owner;
    BackupContent list = contentOf({"kept"});
    for (int type : {25, -1, 1000}) {
        EXPECT_EQ(owner.getFiles(type, list, nullptr), YK_BAD_CONTENT_TYPE);
        EXPECT_EQ(owner.getFilters(type, list, nullptr), YK_BAD_CONTENT_TYPE);
        EXPECT_EQ(owner.copyContent(type, 1, nullptr), YK_BAD_CONTENT_TYPE);
        EXPECT_EQ(owner.copyContent(1, type, nullptr), YK_BAD_CONTENT_TYPE);
        EXPECT_EQ(owner.addToFiles(type, list, nullptr), YK_BAD_CONTENT_TYPE);
        EXPECT_EQ(owner.addToContentCache(type, "x"), 0);
        EXPECT_EQ(owner.delFromContentCache(type, "x"), 0);
        owner.clearContentCache(type);
    }
    EXPECT_EQ(texts(list), Items{"kept"});
    EXPECT_EQ(owner.loads, 0);
    EXPECT_TRUE(owner.writes.empty());
}

TEST(ContentCache, FailedLoadLeavesCallerListAndIsReported)
{
    FakeOwner owner;
    owner.loadStatus = 0x1234;
    BackupContent list = contentOf({"kept"});
    EXPECT_EQ(owner.getFiles(list, nullptr), 0x1234);
    EXPECT_EQ(owner.getFilters(2, list, nullptr), 0x1234);
    EXPECT_EQ(owner.copyContent(2, 1, nullptr), 0x1234);
    EXPECT_EQ(owner.addToFiles(list, nullptr), 0x1234);
    EXPECT_EQ(texts(list), Items{"kept"});
    EXPECT_TRUE(owner.writes.empty());
}

TEST(ContentCache, CopyContent)
{
    FakeOwner owner;
    owner.stored = {{1, "/a"}, {1, "/b"}, {2, "old"}};
    ASSERT_EQ(owner.copyContent(2, 1, nullptr), 0);
    EXPECT_EQ(texts(*owner.accessContentCache()[2]), (Items{"/a", "/b"}));
    ASSERT_EQ(owner.copyContent(1, 1, nullptr), 0);
    EXPECT_EQ(owner.accessContentCache()[1]->size(), 0u);
}

TEST(ContentCache, CacheMaintenance)
{
    FakeOwner owner;
    owner.addToContentCache(1, "a");
    owner.addToContentCache(1, "b");
    owner.updateContentCache(1, contentOf({"a", "c"}), contentOf({"a", "z"}));
    EXPECT_EQ(texts(*owner.accessContentCache()[1]), (Items{"b", "a", "c"}));  // present item moves to the end

    owner.addToContentCache(2, "ABC");
    owner.delFromContentCache(2, "abc");
    EXPECT_EQ(owner.accessContentCache()[2]->size(), 0u);
    owner.setContentCaseSensitive();
    owner.addToContentCache(2, "ABC");
    owner.delFromContentCache(2, "abc");
    EXPECT_EQ(owner.accessContentCache()[2]->size(), 1u);
}

TEST(ContentCache, CopyAndAssignmentAreDeep)
{
    FakeOwner a;
    a.addToContentCache(5, "x");
    a.setContentInitialized();
    a.setContentCaseSensitive();
    FakeOwner b(a);
    FakeOwner c;
    c.addToContentCache(5, "old");
    c = a;
    const FakeOwner& same = c;
    c = same;
    a.clearContentCache(5);
    for (const FakeOwner* o : {&b, &c}) {
        EXPECT_EQ(texts(*o->accessContentCache()[5]), Items{"x"});
        EXPECT_TRUE(o->isContentInitialized());
        EXPECT_TRUE(o->isContentCaseSensitive());
    }
}

// The add and remove forms hand the owner only the changes, as a plain
// update: the items to add as given, and for each item to remove the loaded
// item it matches by the cache's case rule, or the item itself when none
// does. They reach the owner through their update sibling, so an override
// of it serves them; one that answers without reaching the base leaves the
// next full update a full one.
class FilterTypeThreeOnly : public FakeOwner {
public:
    int updateFilters(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                      int* errs = nullptr) override
    {
        return type == 3 ? ApplBackupContent::updateFilters(type, add, del, ctx, errs) : 0;
    }
};

TEST(ContentCache, AddAndRemoveFormsSendOnlyTheChanges)
{
    FakeOwner owner;
    owner.stored = {{1, "/a"}, {1, "/b"}, {4, "*.tmp"}, {4, "*.bak"}};
    ASSERT_EQ(owner.addToFiles(contentOf({"/c"}), nullptr), 0);
    ASSERT_EQ(owner.removeFromFiles(contentOf({"/A", "/gone"}), nullptr), 0);  // case rule of the cache
    ASSERT_EQ(owner.addToFiles(7, contentOf({"n"}), nullptr), 0);
    ASSERT_EQ(owner.removeFromFiles(7, contentOf({"n"}), nullptr), 0);
    ASSERT_EQ(owner.removeFromFilters(4, contentOf({"*.TMP", "*.tmp"}), nullptr), 0);  // one loaded item each
    ASSERT_EQ(owner.addToFilters(4, contentOf({"*.log"}), nullptr), 0);
    expectWrites(owner.writes, {{1, {"/c"}, {}, false},
                                {1, {}, {"/a", "/gone"}, false},
                                {7, {"n"}, {}, false},
                                {7, {}, {"n"}, false},
                                {4, {}, {"*.tmp", "*.tmp"}, false},
                                {4, {"*.log"}, {}, false}});

    FilterTypeThreeOnly three;
    ASSERT_EQ(three.addToFilters(3, contentOf({"*.x"}), nullptr), 0);
    ASSERT_EQ(three.addToFilters(5, contentOf({"*.y"}), nullptr), 0);
    ASSERT_EQ(three.updateFilters(3, contentOf({"*.z"}), BackupContent(), nullptr), 0);
    ASSERT_EQ(three.updateFiles(5, contentOf({"*.w"}), BackupContent(), nullptr), 0);
    expectWrites(three.writes, {{3, {"*.x"}, {}, false}, {3, {"*.z"}, {}, true}, {5, {"*.w"}, {}, true}});
}

// The add and remove forms with an item holding a NUL byte hand the items
// as given to the owner's write (which refuses them), before anything is
// loaded: a complete list made from them would carry the item or, by the
// case rule, remove another ("/keep" for "/keep\0zz").
TEST(ContentCache, AddAndRemoveFormsHandNulItemsToTheOwnerUnloaded)
{
    FakeOwner owner;
    owner.stored = {{1, "/keep"}, {4, "*.tmp"}};
    const std::string added("/\0etc/secret-dir", 16), removed("/keep\0zz", 8);
    owner.addToFiles(contentOf({"/c", added}), nullptr);
    owner.removeFromFiles(contentOf({removed}), nullptr);
    owner.addToFilters(4, contentOf({added}), nullptr);
    owner.removeFromFiles(9, contentOf({removed}), nullptr);
    expectWrites(owner.writes, {{1, {"/c", added}, {}, false},
                                {1, {}, {removed}, false},
                                {4, {added}, {}, false},
                                {9, {}, {removed}, false}});
    EXPECT_EQ(owner.loads, 0);
}

TEST(ContentCache, WriteFormsReachTheOwner)
{
    FakeOwner owner;
    BackupContent add = contentOf({"+"}), del = contentOf({"-"});
    owner.updateFiles(add, del, nullptr);
    owner.simpleAddToFiles(add, nullptr);
    owner.simpleRemoveFromFiles(del, nullptr);
    owner.simpleUpdateFiles(9, add, del, nullptr);
    owner.simpleAddToFilters(5, add, nullptr);
    owner.simpleRemoveFromFilters(5, del, nullptr);
    owner.updateFilters(30, add, del, nullptr);  // passed on untested
    owner.updateSymbolicLinkContent(add, nullptr);
    owner.simpleUpdateSymbolicLinkContent(add, del, nullptr);
    expectWrites(owner.writes, {
                                   {1, {"+"}, {"-"}, true},
                                   {1, {"+"}, {}, false},
                                   {1, {}, {"-"}, false},
                                   {9, {"+"}, {"-"}, false},
                                   {5, {"+"}, {}, false},
                                   {5, {}, {"-"}, false},
                                   {30, {"+"}, {"-"}, true},
                                   {15, {"+"}, {}, true},
                                   {15, {"+"}, {"-"}, false},
                               });
    EXPECT_EQ(owner.loads, 0);
}

}  // namespace
