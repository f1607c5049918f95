// The proxy-host subclients' content entries (path, 0x15, alternate) and the
// storage-resource agent subclient's content blob and modified time.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "InstanceBackend.h"

namespace {

using tb::contentOf;
using tb::texts;
using Items = std::vector<std::string>;
constexpr unsigned long kId = 83;
const std::string kDelim(1, '\x15');

class ProxyHostTest : public tb::EntityBackendTest {
protected:
    void store(const Items& items)
    {
        for (const std::string& item : items) content.put(tb::kSubclient, kId, 1, item);
    }
    const tb::ContentWrite& lastWrite() { return content.writes().back(); }
};

TEST_F(ProxyHostTest, EntriesSplitAtTheFirstDelimiter)
{
    store({"/plain", "/a" + kDelim + "/alt", "/b" + kDelim + "x" + kDelim + "y", kDelim + "/only-alt",
           "/ends" + kDelim});
    UnixProxyHostSubclientConfiguration sc(kId);
    BackupContent files, alternates;
    ASSERT_EQ(sc.getFiles(files, nullptr), 0);
    ASSERT_EQ(sc.getAlternatePaths(alternates, nullptr), 0);
    EXPECT_EQ(texts(files), (Items{"/plain", "/a", "/b", "", "/ends"}));
    EXPECT_EQ(texts(alternates), (Items{"", "/alt", "x" + kDelim + "y", "/only-alt", ""}));
    // The base's reads still see the stored entries.
    BackupContent raw;
    ASSERT_EQ(sc.getFiles(raw, nullptr, false), 0);
    EXPECT_EQ(raw.size(), 5u);
}

TEST_F(ProxyHostTest, AlternatesAddReplaceOrLeave)
{
    store({"/data" + kDelim + "/old", "/same" + kDelim + "/keep"});
    ProxyHostSubclientConfiguration sc(kId);
    ASSERT_EQ(sc.setAlternatePaths(contentOf({"/new", "/DATA", "/same"}), contentOf({"/n", "/changed", "/KEEP"}),
                                   nullptr),
              0);
    EXPECT_EQ(lastWrite().add, (Items{"/new" + kDelim + "/n", "/DATA" + kDelim + "/changed"}));
    EXPECT_EQ(lastWrite().del, (Items{"/data" + kDelim + "/old"}));
    EXPECT_FALSE(lastWrite().full) << "explicit changes, the other entries kept";

    // Nothing changed: still one write, with two empty lists.
    const size_t before = content.writes().size();
    ProxyHostSubclientConfiguration again(kId);
    ASSERT_EQ(again.setAlternatePaths(contentOf({"/same"}), contentOf({"/keep"}), nullptr), 0);
    EXPECT_EQ(content.writes().size(), before);  // the content update sends nothing for two empty lists
}

TEST_F(ProxyHostTest, CaseSensitiveContentAddsASecondEntry)
{
    store({"/data" + kDelim + "/old"});
    content.setCaseSensitive(true);
    ProxyHostSubclientConfiguration sc(kId);
    ASSERT_EQ(sc.setAlternatePaths(contentOf({"/DATA"}), contentOf({"/old"}), nullptr), 0);
    EXPECT_EQ(lastWrite().add, (Items{"/DATA" + kDelim + "/old"}));
    EXPECT_TRUE(lastWrite().del.empty());
}

// Fewer alternates than paths, or a path holding the delimiter: refused,
// nothing written. An alternate may hold the delimiter.
TEST_F(ProxyHostTest, InvalidPairsAreRefused)
{
    ProxyHostSubclientConfiguration sc(kId);
    const size_t before = content.writes().size();
    EXPECT_EQ(sc.setAlternatePaths(contentOf({"/a", "/b"}), contentOf({"/x"}), nullptr), YK_INVALID_DATA);
    EXPECT_EQ(sc.setAlternatePaths(contentOf({"/a" + kDelim + "b"}), contentOf({"/x"}), nullptr), YK_INVALID_DATA);
    EXPECT_EQ(sc.getStatus(), YK_INVALID_DATA);
    EXPECT_EQ(content.writes().size(), before);
    ASSERT_EQ(sc.setAlternatePaths(contentOf({"/a"}), contentOf({"/x" + kDelim + "y"}), nullptr), 0);
    EXPECT_EQ(lastWrite().add, (Items{"/a" + kDelim + "/x" + kDelim + "y"}));
}

TEST_F(ProxyHostTest, FailedLoadLeavesTheLists)
{
    content.fail(tb::kSubclient, true, 0x9191, "load failed");
    ProxyHostSubclientConfiguration sc(kId);
    BackupContent files = contentOf({"kept"});
    EXPECT_EQ(sc.getFiles(files, nullptr), 0x9191);
    EXPECT_EQ(texts(files), Items{"kept"});
    const size_t before = content.writes().size();
    content.fail(tb::kSubclient, true, 0x9191, "load failed");
    EXPECT_EQ(sc.setAlternatePaths(contentOf({"/a"}), contentOf({"/x"}), nullptr), 0x9191);
    EXPECT_EQ(content.writes().size(), before);
}

// Stored paths equal under the case rule: the first one is compared and
// replaced, the later one never looked at. Case-sensitive content matches
// only the exact path, wherever it stands.
TEST_F(ProxyHostTest, FirstMatchUnderTheCaseRuleWins)
{
    struct Case {
        bool caseSensitive;
        std::string path, alternate;
        Items add, del;
    };
    const std::vector<Case> cases = {
        // Matches "/data" (first) whose alternate differs; "/DATA" would have been equal.
        {false, "/Data", "/two", {"/Data" + kDelim + "/two"}, {"/data" + kDelim + "/one"}},
        // Matches "/data", equal alternate under the rule: nothing written.
        {false, "/DATA", "/ONE", {}, {}},
        // Exact: "/DATA" is the second entry, its alternate equal.
        {true, "/DATA", "/two", {}, {}},
        // Exact: the alternate compares exactly too.
        {true, "/DATA", "/TWO", {"/DATA" + kDelim + "/TWO"}, {"/DATA" + kDelim + "/two"}},
        // Exact: no stored path in this case.
        {true, "/Data", "/one", {"/Data" + kDelim + "/one"}, {}},
    };
    unsigned long id = kId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " -> " + c.alternate + (c.caseSensitive ? " (exact)" : " (case-blind)"));
        ++id;
        for (const std::string& item : Items{"/data" + kDelim + "/one", "/DATA" + kDelim + "/two", "/other"})
            content.put(tb::kSubclient, id, 1, item);
        content.setCaseSensitive(c.caseSensitive);
        ProxyHostSubclientConfiguration sc(id);
        const size_t before = content.writes().size();
        ASSERT_EQ(sc.setAlternatePaths(contentOf({c.path}), contentOf({c.alternate}), nullptr), 0);
        if (c.add.empty() && c.del.empty()) {
            EXPECT_EQ(content.writes().size(), before);
        } else {
            ASSERT_EQ(content.writes().size(), before + 1);
            EXPECT_EQ(lastWrite().add, c.add);
            EXPECT_EQ(lastWrite().del, c.del);
        }
    }
}

// A replaced entry is deleted by the text it is stored with, whatever its
// form, so that the path keeps one entry: a fresh object reads it once, with
// the new alternate. Both proxy-host classes alike.
TEST_F(ProxyHostTest, AReplacedEntryIsDeletedByItsStoredText)
{
    struct Case {
        const char* what;
        bool unixHost;
        std::string stored, path;
    };
    const std::vector<Case> cases = {
        {"plain path", false, "/p2", "/p2"},
        {"plain path (unix)", true, "/p2", "/p2"},
        {"plain path given in upper case", false, "/p2", "/P2"},
        {"path ending in the delimiter", true, "/p2" + kDelim, "/p2"},
        {"path with an alternate", false, "/p2" + kDelim + "/old", "/p2"},
    };
    unsigned long id = kId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        for (const std::string& item : Items{"/p1", c.stored, "/p3"}) content.put(tb::kSubclient, id, 1, item);
        std::unique_ptr<ProxyHostSubclientConfiguration> sc;
        if (c.unixHost)
            sc = std::make_unique<UnixProxyHostSubclientConfiguration>(id);
        else
            sc = std::make_unique<ProxyHostSubclientConfiguration>(id);
        ASSERT_EQ(sc->setAlternatePaths(contentOf({c.path}), contentOf({"/alt"}), nullptr), 0);
        EXPECT_EQ(lastWrite().del, Items{c.stored});
        EXPECT_EQ(lastWrite().add, Items{c.path + kDelim + "/alt"});

        ProxyHostSubclientConfiguration fresh(id);
        BackupContent files, alternates;
        ASSERT_EQ(fresh.getFiles(files, nullptr), 0);
        ASSERT_EQ(fresh.getAlternatePaths(alternates, nullptr), 0);
        EXPECT_EQ(texts(files), (Items{"/p1", "/p3", c.path}));
        EXPECT_EQ(texts(alternates), (Items{"", "", "/alt"}));
    }
}

// Reads after a write reload the entries: the lists follow them, whether
// their count changed or not.
TEST_F(ProxyHostTest, ReadsFollowTheStoredEntries)
{
    store({"/a" + kDelim + "/x", "/b" + kDelim + "/y"});
    ProxyHostSubclientConfiguration sc(kId);
    BackupContent files, alternates;
    ASSERT_EQ(sc.getFiles(files, nullptr), 0);
    EXPECT_EQ(texts(files), (Items{"/a", "/b"}));

    // One entry replaced: same count, other texts and order.
    ASSERT_EQ(sc.setAlternatePaths(contentOf({"/a"}), contentOf({"/a-much-longer-alternate-than-before"}), nullptr), 0);
    ASSERT_EQ(sc.getFiles(files, nullptr), 0);
    ASSERT_EQ(sc.getAlternatePaths(alternates, nullptr), 0);
    EXPECT_EQ(texts(files), (Items{"/b", "/a"}));
    EXPECT_EQ(texts(alternates), (Items{"/y", "/a-much-longer-alternate-than-before"}));

    // One entry added, without a delimiter stored: its alternate is empty.
    content.put(tb::kSubclient, kId, 1, "/c");
    ASSERT_EQ(sc.setAlternatePaths(contentOf({"/d"}), contentOf({""}), nullptr), 0);
    ASSERT_EQ(sc.getFiles(files, nullptr), 0);
    ASSERT_EQ(sc.getAlternatePaths(alternates, nullptr), 0);
    EXPECT_EQ(texts(files), (Items{"/b", "/a", "/c", "/d"}));
    EXPECT_EQ(texts(alternates), (Items{"/y", "/a-much-longer-alternate-than-before", "", ""}));
}

// ---- storage-resource agent

class SrmAgentTest : public tb::EntityBackendTest {
protected:
    std::string value(const std::string& key)
    {
        const tb::StoredProperty* p = subclients.find(kId, key);
        return p ? p->value : "<absent>";
    }
};

TEST_F(SrmAgentTest, WideBlobRecordsTheModifiedTime)
{
    SRMAgentSubClientConfiguration sc(kId);
    const unsigned long before = static_cast<unsigned long>(std::time(nullptr));
    ASSERT_EQ(sc.setContentBlob(std::wstring(L"blob \u00e9"), nullptr), 0);
    unsigned long modified = 0;
    ASSERT_EQ(sc.getLastModifiedTime(modified, nullptr), 0);
    EXPECT_GE(modified, before);
    std::wstring wide;
    std::string text;
    ASSERT_EQ(sc.getContentBlob(wide, nullptr), 0);
    ASSERT_EQ(sc.getContentBlob(text, nullptr), 0);
    EXPECT_EQ(wide, L"blob \u00e9");
    EXPECT_EQ(text, "blob \xc3\xa9");

    // The text form leaves the modified time alone.
    subclients.put(kId, "SRM Last Modified Time", 10, "12345678901");
    SRMAgentSubClientConfiguration fresh(kId);
    ASSERT_EQ(fresh.setContentBlob(std::string("plain"), nullptr), 0);
    EXPECT_EQ(value("SRM Last Modified Time"), "12345678901");
    ASSERT_EQ(fresh.getLastModifiedTime(modified, nullptr), 0);
    EXPECT_EQ(modified, 12345678901UL);
}

TEST_F(SrmAgentTest, WideTextsWithoutUtf8AreRefused)
{
    SRMAgentSubClientConfiguration sc(kId);
    const int writes = count(SCInterfaceType, 6);
    EXPECT_EQ(sc.setContentBlob(std::wstring(L"a\0b", 3), nullptr), YK_UCS2_TO_UTF8_CONV_FAILED);
    EXPECT_EQ(sc.setContentBlob(std::wstring(1, static_cast<wchar_t>(0x1F600)), nullptr), YK_UCS2_TO_UTF8_CONV_FAILED);
    EXPECT_EQ(count(SCInterfaceType, 6), writes);
    subclients.put(kId, "SRM Content Blob", 1, "\xff\xfe");
    SRMAgentSubClientConfiguration stored(kId);
    std::wstring wide = L"kept";
    EXPECT_EQ(stored.getContentBlob(wide, nullptr), YK_UTF8_TO_UCS2_CONV_FAILED);
    EXPECT_EQ(wide, L"kept");
}

TEST_F(SrmAgentTest, FailedWriteRecordsNoTime)
{
    SRMAgentSubClientConfiguration sc(kId);
    subclients.fail(6, 0x6e6e, "view refused");
    EXPECT_EQ(sc.setCollectionView("v", nullptr), 0x6e6e);
    EXPECT_EQ(value("SRM Last Modified Time"), "<absent>");
    ASSERT_EQ(sc.setFileFilter("*.tmp", nullptr), 0);
    EXPECT_NE(value("SRM Last Modified Time"), "<absent>");
    unsigned long options = 0;
    SRMAgentSubClientConfiguration fresh(kId);
    EXPECT_EQ(fresh.getSRMDataCollectionOptions(options, nullptr), 0);
    EXPECT_EQ(options, 513u);
}

}  // namespace
