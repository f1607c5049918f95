// The entry codec of the Documentum content lists.
#include "agents/DocumentumEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppMgr/Content.h"

namespace {

using Ids = std::vector<unsigned long>;
using Texts = std::vector<std::string>;

// Copies each item out of the content, in iteration order.
std::vector<std::string> itemsOf(const BackupContent& content)
{
    std::vector<std::string> items;
    for (const std::string* item : content) items.push_back(*item);
    return items;
}

TEST(DocumentumEntryCodec, EncodesIdNameAndPathWithoutInnerSpaces)
{
    BackupContent add;
    ASSERT_TRUE(ykdocumentum::encodeEntries({7, 12}, {"idx one", "B+"}, {"/opt/fti", "/data/x"}, add));
    // Each entry is id, name and path separated by single blanks; a blank inside a text becomes
    // "+1" and a '+' becomes "+2".
    EXPECT_EQ(itemsOf(add), (Texts{"7 idx+1one /opt/fti", "12 B+2 /data/x"}));
}

TEST(DocumentumEntryCodec, EmptyTextsAndFullIdsRoundTrip)
{
    const Ids ids{0, 18446744073709551615UL, 4294967296UL};
    const Texts names{"", "`tick", "a b+c"};
    const Texts paths{"/p q", "", "+"};
    BackupContent add;
    ASSERT_TRUE(ykdocumentum::encodeEntries(ids, names, paths, add));
    // An empty text is written as "`", and a leading "`" is doubled.
    EXPECT_EQ(itemsOf(add)[0], "0 ` /p+1q");
    // The largest unsigned long id is written in full.
    EXPECT_EQ(itemsOf(add)[1], "18446744073709551615 ``tick `");

    Ids outIds;
    Texts outNames;
    Texts outPaths;
    ykdocumentum::decodeEntries(add, outIds, outNames, outPaths);
    EXPECT_EQ(outIds, ids);
    EXPECT_EQ(outNames, names);
    // Decoding gives back exactly the ids, names and paths that were encoded.
    EXPECT_EQ(outPaths, paths);
}

TEST(DocumentumEntryCodec, LongerNamesOrPathsAreIgnoredShorterAreRefused)
{
    BackupContent add;
    EXPECT_TRUE(ykdocumentum::encodeEntries({1, 2, 3}, {"a", "b", "c", "d"}, {"p", "q", "r", "s"}, add));
    // Names and paths beyond the number of ids are ignored.
    EXPECT_EQ(add.size(), 3u);

    struct Case {
        const char* what;
        Texts names;
        Texts paths;
    } const cases[] = {
        {"names short", {"a"}, {"p", "q"}},
        {"paths short", {"a", "b"}, {"p"}},
        {"both empty", {}, {}},
    };
    for (const Case& c : cases) {
        BackupContent refused;
        // With fewer names or paths than ids the call returns false.
        EXPECT_FALSE(ykdocumentum::encodeEntries({1, 2}, c.names, c.paths, refused)) << c.what;
        // A refused call adds no entries at all.
        EXPECT_EQ(refused.size(), 0u) << c.what;
    }
    BackupContent none;
    // Empty inputs succeed and add nothing.
    EXPECT_TRUE(ykdocumentum::encodeEntries({}, {}, {}, none));
    EXPECT_EQ(none.size(), 0u);
}

TEST(DocumentumEntryCodec, DecodingPadsCutsAndAppends)
{
    struct Case {
        std::string entry;
        unsigned long id;
        std::string name;
        std::string path;
    } const cases[] = {
        {"5 solo", 5, "solo", ""},
        {"5 a b c", 5, "a", "b"},
        {"x name path", 0, "name", "path"},
        {"", 0, "", ""},
        {"9 ` `", 9, "", ""},
    };
    for (const Case& c : cases) {
        Ids ids{99};
        Texts names{"kept"};
        Texts paths{"kept"};
        // Appends one value to each vector: a missing path reads empty, fields after the third are
        // ignored, a non-numeric id reads 0, and "`" reads as empty.
        ykdocumentum::decodeEntry(c.entry, ids, names, paths);
        EXPECT_EQ(ids, (Ids{99, c.id})) << c.entry;
        EXPECT_EQ(names, (Texts{"kept", c.name})) << c.entry;
        EXPECT_EQ(paths, (Texts{"kept", c.path})) << c.entry;
    }
}

}  // namespace
