// The lists of the document-repository subclient: the full-text index and
// storage-area content lists (types 16 and 17), the per-item stream counts
// and the storage-area encryption flags; their stored forms, appending
// reads, short lists refused, and stored texts no writer produces.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/DocumentumSubclient.h"
#include "ContentBackend.h"
#include "SubclientBackend.h"

namespace {

// Subclient id used by every test here; SetUp registers a record under it, so each
// DocumentumSubclient built with kId finds that record.
constexpr unsigned long kId = 35;
using Ids = std::list<unsigned long>;
using Texts = std::list<std::string>;
using Items = std::vector<std::string>;

class DocumentumListsTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        // Routes the backend's content-list calls to this in-memory content store, so
        // content.writes() records every list write, and content.put/fail shape what the getters
        // read.
        content.serve(backend());
        // The record has no flags set. Each test starts from this one record and an empty content
        // store.
        store.addSubclient({kId, "repository", "GUID-35", 0, 0, 0, 0});
    }
    tb::ContentStore content;
};

TEST_F(DocumentumListsTest, IndexListDropsUnnamedEntriesStorageAreaListKeepsThem)
{
    DocumentumSubclient repo(kId);
    // Both setters get the same input, whose second entry has an empty name. The index list drops
    // that entry and the storage-area list keeps it.
    ASSERT_EQ(repo.setFTIList({5, 6}, {"Idx A", ""}, {"/x", "/y"}, nullptr), 0);
    ASSERT_EQ(repo.setSAList({5, 6}, {"Idx A", ""}, {"/x", "/y"}, nullptr), 0);
    ASSERT_EQ(content.writes().size(), 2u);
    EXPECT_EQ(content.writes()[0].type, 16);
    // Only entry 5 survives in the index list. The space in "Idx A" is stored as "+1", and the id,
    // name and path are joined by single spaces.
    EXPECT_EQ(content.writes()[0].add, (Items{"5 Idx+1A /x"}));
    // The index list goes out as one write marked full.
    EXPECT_TRUE(content.writes()[0].full);
    EXPECT_EQ(content.writes()[1].type, 17);
    // The storage-area list keeps entry 6, with its empty name stored as "`" so the entry still
    // has three space-separated parts.
    EXPECT_EQ(content.writes()[1].add, (Items{"5 Idx+1A /x", "6 ` /y"}));
    // The storage-area write removes nothing; it only adds.
    EXPECT_TRUE(content.writes()[1].del.empty());
}

TEST_F(DocumentumListsTest, ListsReadBackAppendedAfterWhatTheCallerHeld)
{
    // The largest unsigned long shows that ids survive their text form without truncation.
    const unsigned long big = std::numeric_limits<unsigned long>::max();
    using Set = int (DocumentumSubclient::*)(Ids, Texts, Texts, void*);
    using Get = int (DocumentumSubclient::*)(Ids&, Texts&, Texts&, void*);
    struct Case {
        const char* what;
        Set set;
        Get get;
    };
    // Member-function pointers run the same round trip against both the index list and the
    // storage-area list.
    const Case cases[] = {{"index", &DocumentumSubclient::setFTIList, &DocumentumSubclient::getFTIList},
                          {"storage area", &DocumentumSubclient::setSAList, &DocumentumSubclient::getSAList}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentumSubclient repo(kId);
        // The names hold a literal '+' and a leading '`', and the paths hold an empty text and a
        // space. All of them must survive encoding and decoding unchanged.
        ASSERT_EQ((repo.*c.set)({big, 7}, {"a+b c", "`tick"}, {"", "/p q"}, nullptr), 0);
        // A second object reads what the first one wrote to the content store.
        DocumentumSubclient fresh(kId);
        // The output lists are pre-filled: getters append what they read after the caller's
        // elements and do not clear the lists first.
        Ids ids{1};
        Texts names{"kept"}, paths{"kept"};
        EXPECT_EQ((fresh.*c.get)(ids, names, paths, nullptr), 0);
        EXPECT_EQ(ids, (Ids{1, big, 7}));
        EXPECT_EQ(names, (Texts{"kept", "a+b c", "`tick"}));
        EXPECT_EQ(paths, (Texts{"kept", "", "/p q"}));
    }
}

TEST_F(DocumentumListsTest, ShortEntriesReadWithEmptyFieldsAndFailedReadsLeaveTheLists)
{
    // These stored texts are ones no setter produces. "9" has only an id, and "x name" has an id
    // that is not a number.
    content.put(tb::kSubclient, kId, 17, "9");
    content.put(tb::kSubclient, kId, 17, "x name");
    DocumentumSubclient repo(kId);
    Ids ids;
    Texts names, paths;
    EXPECT_EQ(repo.getSAList(ids, names, paths, nullptr), 0);
    // A missing or non-numeric id reads 0, and each missing field reads as an empty text. The
    // getter still returns 0.
    EXPECT_EQ(ids, (Ids{9, 0}));
    EXPECT_EQ(names, (Texts{"", "name"}));
    EXPECT_EQ(paths, (Texts{"", ""}));

    DocumentumSubclient failing(kId);
    content.fail(tb::kSubclient, true, 0x7171, "no content");
    Ids kept{3};
    Texts keptNames{"n"}, keptPaths{"p"};
    // A failed content read returns the injected status and keeps it as the object's status. The
    // caller's lists are not touched.
    EXPECT_EQ(failing.getFTIList(kept, keptNames, keptPaths, nullptr), 0x7171);
    EXPECT_EQ(failing.getStatus(), 0x7171);
    EXPECT_EQ(kept, Ids{3});
    EXPECT_EQ(keptNames, Texts{"n"});
}

// A second or third list shorter than the first is refused: YK_INVALID_DATA
// with "Invalid data.", nothing written.
TEST_F(DocumentumListsTest, ShorterListsAreRefused)
{
    // Each case passes a second or third list shorter than the first.
    struct Case {
        const char* what;
        std::function<int(DocumentumSubclient&)> call;
    };
    const Case cases[] = {
        {"index names", [](DocumentumSubclient& r) { return r.setFTIList({1, 2}, {"a"}, {"p", "q"}, nullptr); }},
        {"index paths", [](DocumentumSubclient& r) { return r.setFTIList({1, 2}, {"a", "b"}, {"p"}, nullptr); }},
        {"area names", [](DocumentumSubclient& r) { return r.setSAList({1}, {}, {"p"}, nullptr); }},
        {"area paths", [](DocumentumSubclient& r) { return r.setSAList({1, 2}, {"a", "b"}, {}, nullptr); }},
        {"streams", [](DocumentumSubclient& r) { return r.setStreams({1, 2}, {4}, nullptr); }},
        {"flags", [](DocumentumSubclient& r) { return r.setEncryptedList({"a", "b"}, {true}, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentumSubclient repo(kId);
        EXPECT_EQ(c.call(repo), YK_INVALID_DATA);
        EXPECT_EQ(repo.getStatus(), YK_INVALID_DATA);
        EXPECT_EQ(repo.getErrorString(), "Invalid data.");
    }
    // No refused call reached either the content store or the property store.
    EXPECT_TRUE(content.writes().empty());
    EXPECT_EQ(writes(), 0);
    // Longer second and third lists are fine: their extra elements are unused.
    DocumentumSubclient repo(kId);
    // Only the first element of the longer counts list is used, so the stored text is "1 4" and 5
    // is dropped.
    EXPECT_EQ(repo.setStreams({1}, {4, 5}, nullptr), 0);
    EXPECT_EQ(store.find(kId, "Documentum Streams")->value, "1 4");
}

TEST_F(DocumentumListsTest, StreamsAndEncryptionFlagsAreOneTextEach)
{
    const unsigned long big = std::numeric_limits<unsigned long>::max();
    DocumentumSubclient repo(kId);
    // The counts list is signed: -1 is stored as "-1", next to the largest id.
    ASSERT_EQ(repo.setStreams({11, big}, {2, -1}, nullptr), 0);
    ASSERT_EQ(repo.setEncryptedList({"SA one", "filestore_01"}, {true, false}, nullptr), 0);
    // Each id is followed by its count, and the pairs are joined by single spaces into one string
    // property.
    EXPECT_EQ(store.find(kId, "Documentum Streams")->value, "11 2 18446744073709551615 -1");
    // Spaces in names are encoded as "+1", and true/false flags are stored as 1/0.
    EXPECT_EQ(store.find(kId, "Documentum Strorage Area Encryption")->value, "SA+1one 1 filestore_01 0");
    EXPECT_EQ(store.find(kId, "Documentum Streams")->type, static_cast<unsigned long>(APPMGR_PROP_STRING));

    DocumentumSubclient fresh(kId);
    Ids ids{5};
    std::list<int> counts{6};
    Texts names{"kept"};
    std::list<bool> flags{false};
    // Both getters append after the caller's elements, like the content-list getters.
    EXPECT_EQ(fresh.getStreams(ids, counts, nullptr), 0);
    EXPECT_EQ(fresh.getEncryptedList(names, flags, nullptr), 0);
    EXPECT_EQ(ids, (Ids{5, 11, big}));
    EXPECT_EQ(counts, (std::list<int>{6, 2, -1}));
    EXPECT_EQ(names, (Texts{"kept", "SA one", "filestore_01"}));
    EXPECT_EQ(flags, (std::list<bool>{false, true, false}));
}

TEST_F(DocumentumListsTest, EmptyAbsentAndForeignPairTexts)
{
    struct Case {
        const char* stored;  // null: absent
        Ids ids;
        std::list<int> counts;
    };
    // Stored stream texts and the ids and counts each one reads to. Absent and empty texts both
    // read as empty lists.
    const Case streams[] = {
        {nullptr, {}, {}},
        {"", {}, {}},
        {"11 2 12", {11}, {2}},       // a trailing part without its partner is dropped
        {"x 3 4 y", {0, 4}, {3, 0}},  // a part without a number reads 0
    };
    for (const Case& c : streams) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Each case starts from an empty store with the record added again, so no earlier text
        // remains.
        store.clear();
        store.addSubclient({kId, "repository", "GUID-35", 0, 0, 0, 0});
        if (c.stored) store.put(kId, "Documentum Streams", APPMGR_PROP_STRING, c.stored);
        DocumentumSubclient repo(kId);
        Ids ids;
        std::list<int> counts;
        EXPECT_EQ(repo.getStreams(ids, counts, nullptr), 0);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(counts, c.counts);
    }
    // This is a flag text no setter writes. "false" reads false, "yes" reads true, and the
    // trailing "C" has no partner and is dropped.
    store.put(kId, "Documentum Strorage Area Encryption", APPMGR_PROP_STRING, "A false B yes C");
    DocumentumSubclient repo(kId);
    Texts names;
    std::list<bool> flags;
    EXPECT_EQ(repo.getEncryptedList(names, flags, nullptr), 0);
    EXPECT_EQ(names, (Texts{"A", "B"}));
    EXPECT_EQ(flags, (std::list<bool>{false, true}));

    DocumentumSubclient failing(kId);
    // An injected store failure makes getStreams return its status and leaves the caller's ids
    // unchanged.
    store.fail(5, 0x5151, "load failed");
    Ids ids{1};
    std::list<int> counts{1};
    EXPECT_EQ(failing.getStreams(ids, counts, nullptr), 0x5151);
    EXPECT_EQ(ids, Ids{1});
}

TEST_F(DocumentumListsTest, EmptyListsWriteTheEmptyText)
{
    DocumentumSubclient repo(kId);
    // Empty lists still store a property, whose value is the empty text rather than no property at
    // all.
    ASSERT_EQ(repo.setStreams({}, {}, nullptr), 0);
    ASSERT_EQ(repo.setEncryptedList({}, {}, nullptr), 0);
    ASSERT_NE(store.find(kId, "Documentum Streams"), nullptr);
    EXPECT_EQ(store.find(kId, "Documentum Streams")->value, "");
    EXPECT_EQ(store.find(kId, "Documentum Strorage Area Encryption")->value, "");
}

}  // namespace
