// Text and path helpers.
#include "FXString.h"

#include <gtest/gtest.h>

namespace {

// Every character of the separator set splits, and empty pieces are kept: ",a,,b," gives five
// pieces, three of them empty. An empty text gives one empty piece, and an empty set gives the
// text whole.
TEST(FXStringTest, SplitKeepsEmptyPieces) {
    struct Case {
        std::string text, seps;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {",a,,b,", ",", {"", "a", "", "b", ""}},
        {"a;b,c", ",;", {"a", "b", "c"}},
        {"", ",", {""}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pieces, FXString::Split(c.text, c.seps)) << c.text;
}

TEST(FXStringTest, ReplaceTrimAndPrefixes) {
    EXPECT_EQ("x-y-z", FXString::ReplaceAll("x, y, z", ", ", "-"));
    // Scanning resumes after each inserted replacement, so "aa" becomes "aaaa" instead of growing
    // without end. An empty pattern leaves the text unchanged.
    EXPECT_EQ("aaaa", FXString::ReplaceAll("aa", "a", "aa"));  // no re-scan of inserted text
    EXPECT_EQ("abc", FXString::ReplaceAll("abc", "", "X"));
    // By default TrimRight strips spaces, tabs and line ends from the right only. The two-argument
    // form strips any character of the given set.
    EXPECT_EQ("  a b", FXString::TrimRight("  a b \t\r\n"));
    EXPECT_EQ("a", FXString::TrimRight("a;;;", ";"));
    EXPECT_EQ("", FXString::TrimRight("   "));
    // trim strips both ends and ltrim only the left end, so the trailing line feed survives ltrim.
    // All-blank or empty input gives an empty string.
    EXPECT_EQ("a b", trim(" \t a b \n"));
    EXPECT_EQ("a b \n", ltrim(" \t a b \n"));
    EXPECT_EQ("", trim(" \t\r\n"));
    EXPECT_EQ("", ltrim(""));

    std::string s = "ORACLE:db";
    // RemoveLeftNoCase compares the prefix case-insensitively and removes it only on a match,
    // returning whether it did. MatchLeft compares case-sensitively.
    EXPECT_TRUE(FXString::RemoveLeftNoCase(s, "oracle:"));
    EXPECT_EQ("db", s);
    EXPECT_FALSE(FXString::RemoveLeftNoCase(s, "dbx"));
    EXPECT_EQ("db", s);
    EXPECT_TRUE(FXString::MatchLeft("abc", "ab"));
    EXPECT_FALSE(FXString::MatchLeft("abc", "AB"));
}

// An output of 5004 characters comes back whole, and an empty result is an empty string.
TEST(FXStringTest, FormatHandlesLongOutput) {
    std::string big(5000, 'q');
    EXPECT_EQ("<" + big + "> 42", FXString::Format("<%s> %d", big.c_str(), 42));
    EXPECT_EQ("", FXString::Format("%s", ""));
}

TEST(FXStringTest, WideTextIsUtf16Units) {
    // U+00E9, U+20AC, U+1F600 (a surrogate pair in UTF-16).
    const std::string utf8 = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    // ToWstring yields UTF-16 code units even where wchar_t is wider: U+1F600 becomes the pair
    // D83D DE00. ToString joins the pair back into four UTF-8 bytes.
    const std::wstring units = {L'a', 0xE9, 0x20AC, 0xD83D, 0xDE00};
    EXPECT_EQ(units, FXString::ToWstring(utf8));
    EXPECT_EQ(utf8, FXString::ToString(units));
    // Broken input becomes U+FFFD, never a crash or an over-read.
    struct Case {
        std::string in;
        std::wstring out;
    };
    const Case bad[] = {
        {"\xff", {0xFFFD}},
        {"\xc3", {0xFFFD}},
        {"\xe2\x82", {0xFFFD, 0xFFFD}},
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},          // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // encoded surrogate
    };
    // Each byte of a broken sequence becomes its own U+FFFD: the truncated two-byte input gives
    // two, and the three bytes of the encoded surrogate give three.
    for (const auto& c : bad) EXPECT_EQ(c.out, FXString::ToWstring(c.in));
    // A lone surrogate unit is written as the UTF-8 form of U+FFFD, and the character after it is
    // kept.
    EXPECT_EQ("\xef\xbf\xbd" "x", FXString::ToString(std::wstring{0xD800, L'x'}));  // lone surrogate
}

// Append leaves exactly one slash between the parts, merging trailing slashes of the path with
// leading ones of the component. An empty side yields the other side unchanged, and the root "/"
// gains no second slash.
TEST(FXPathTest, AppendPutsOneSeparator) {
    struct Case {
        std::string path, comp, out;
    };
    const Case cases[] = {
        {"/home/yk", "lib.so", "/home/yk/lib.so"},
        {"/home/yk/", "lib.so", "/home/yk/lib.so"},
        {"/home/yk//", "/lib.so", "/home/yk/lib.so"},
        {"", "lib.so", "lib.so"},
        {"/home", "", "/home"},
        {"/", "etc", "/etc"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, FXPath::Append(c.path, c.comp)) << c.path << " + " << c.comp;
    // The three-part form appends each part in turn, with the same rule at each joint.
    EXPECT_EQ("/a/b/c", FXPath::Append("/a/", "b", "/c"));
}

// The host, the client and both numbers are joined with '*'. With an empty client the host stands
// alone and the numbers are dropped; a negative number keeps its sign.
TEST(MangleHostNameTest, JoinsWithStars) {
    EXPECT_EQ("host.example.com*client1*8400*8401", MangleHostName("host.example.com", "client1", 8400, 8401));
    EXPECT_EQ("host", MangleHostName("host", "", 1, 2));
    EXPECT_EQ("h*c*-1*0", MangleHostName("h", "c", -1, 0));
}

}  // namespace
