/*
 * Checks the BasicConversion readers and writers against the C printf and scanf forms, then the
 * splitting, trimming and escaping helpers declared in the same header. The text and hex helpers
 * seed their output with a non-empty string, so each expectation also shows that the writer
 * replaces the old contents rather than appending to them. The number readers are compared with
 * sscanf on the same text, type by type, so overflow and failed reads must match the C library.
 * The escaping tests check that decode undoes encode and that the encoded form holds no separator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"

namespace {

// Starts the output at "stale", so text('\0') giving "" proves that toString cleared the output
// rather than appending nothing to it.
template <class T>
std::string text(T v)
{
    std::string out = "stale";
    BasicConversion::toString(v, out);
    return out;
}

// Seeded like text(); "0x0" for zero shows the old contents were replaced.
template <class T>
std::string hex(T v)
{
    std::string out = "stale";
    BasicConversion::toHexString(v, out);
    return out;
}

// Both char types print as one character rather than as a number, so 65 gives "A" and a NUL byte
// gives the empty text. Floating values take the six decimals of %f: 1.5 gives "1.500000".
TEST(BasicConversionTest, ToStringUsesThePrintfForms)
{
    EXPECT_EQ(text(true), "1");
    EXPECT_EQ(text(false), "0");
    EXPECT_EQ(text(static_cast<unsigned char>(65)), "A");
    EXPECT_EQ(text(static_cast<unsigned char>(0)), "");
    EXPECT_EQ(text('\0'), "");
    EXPECT_EQ(text(static_cast<short>(SHRT_MIN)), "-32768");
    EXPECT_EQ(text(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(text(INT_MIN), "-2147483648");
    EXPECT_EQ(text(UINT_MAX), "4294967295");
    EXPECT_EQ(text(LONG_MIN), "-9223372036854775808");
    EXPECT_EQ(text(ULONG_MAX), "18446744073709551615");
    EXPECT_EQ(text(-5LL), "-5");
    EXPECT_EQ(text(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(text(1.5), "1.500000");
    EXPECT_EQ(text(-0.25f), "-0.250000");
    EXPECT_EQ(text(std::string("as is")), "as is");
    EXPECT_EQ(text("literal"), "literal");
}

// The expected text comes from snprintf itself, so only the lengths are fixed here. 1e300 under %f
// has 301 integer digits, a point and six decimals, 308 in all. The most negative double has 309
// digits, a sign and the same seven characters.
TEST(BasicConversionTest, LargeDoublesHaveNoLengthLimit)
{
    const std::string big = text(1e300);
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", 1e300);
    EXPECT_EQ(big, expected);
    EXPECT_EQ(big.size(), 308u);
    EXPECT_EQ(text(-1.7976931348623157e308).size(), 309u + 1u + 7u);
}

// Hex output is lower case with a "0x" prefix and no padding, and -1LL prints all 64 bits. The
// reader takes a leading blank, a sign and either case of prefix, and stops at the first character
// that is not a hex digit, so "ffz" still reads 255.
TEST(BasicConversionTest, HexForms)
{
    EXPECT_EQ(hex(static_cast<unsigned short>(0xBEEF)), "0xbeef");
    EXPECT_EQ(hex(255u), "0xff");
    EXPECT_EQ(hex(0u), "0x0");
    EXPECT_EQ(hex(0xABCDEF0123UL), "0xabcdef0123");
    EXPECT_EQ(hex(-1LL), "0xffffffffffffffff");
    EXPECT_EQ(hex(16ULL), "0x10");

    for (const char* t : {"0xff", "ff", "0XFF", " FF", "+0xff", "ffz"}) {
        unsigned int v = 0;
        BasicConversion::fromHexString(v, t);
        EXPECT_EQ(v, 255u) << t;
    }
    long long ll = 0;
    BasicConversion::fromHexString(ll, "0xffffffffffffffff");
    EXPECT_EQ(ll, -1);
    unsigned short us = 7;
    // Text with no hex digit leaves the output at its earlier value, 7.
    BasicConversion::fromHexString(us, "xyz");
    EXPECT_EQ(us, 7);
    BasicConversion::fromHexString(us, "0x");  // "0" then an x that is not followed by a digit
    EXPECT_EQ(us, 0);
}

// By these cases, false comes only from the empty text, a text whose first character is '0', or
// exactly "false". Case matters, so "FALSE" reads true, and a leading blank makes " 0" read true.
TEST(BasicConversionTest, BooleanReading)
{
    for (const char* t : {"", "0", "0.5", "false", "0abc"}) {
        bool b = true;
        BasicConversion::fromString(b, std::string(t));
        EXPECT_FALSE(b) << '"' << t << '"';
    }
    for (const char* t : {"FALSE", "no", " 0", "1", "x"}) {
        bool b = false;
        BasicConversion::fromString(b, std::string(t));
        EXPECT_TRUE(b) << '"' << t << '"';
    }
}

// The texts cover overflow of every width, a sign alone, blanks alone and trailing junk. Where
// sscanf reads nothing, both outputs keep their start value, 12345 or 0.5.
TEST(BasicConversionTest, NumberReadingMatchesScanf)
{
    // Each text against what sscanf gives for the same format.
    const char* texts[] = {"42",   " 42x", "\t\n-7", "+13", "abc", "", "-", "+", " ",
                           "4294967297", "-4294967297", "99999999999999999999", "-99999999999999999999",
                           "9223372036854775808", "-9223372036854775809", "65536", "-1", "007", "1e5"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::string s(t);
        {
            int mine = 12345, ref = 12345;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%d", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            unsigned int mine = 12345, ref = 12345;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%u", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            short mine = 123, ref = 123;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%hd", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            unsigned short mine = 123, ref = 123;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%hu", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            long mine = 12345, ref = 12345;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%ld", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            unsigned long mine = 12345, ref = 12345;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%lu", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            long long mine = 12345, ref = 12345;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%lld", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            unsigned long long mine = 12345, ref = 12345;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%llu", &ref);
            EXPECT_EQ(mine, ref);
        }
        {
            double mine = 0.5, ref = 0.5;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%lf", &ref);
            // "1e5" reads as 100000 here, while the integer readers stop at the 'e' and give 1.
            EXPECT_EQ(mine, ref);
        }
        {
            float mine = 0.5f, ref = 0.5f;
            BasicConversion::fromString(mine, s);
            std::sscanf(t, "%f", &ref);
            EXPECT_EQ(mine, ref);
        }
    }
}

// The number readers leave their output alone when the text holds no number. The char readers do
// not parse at all: the empty text gives 0 and "Zed" gives its first character.
TEST(BasicConversionTest, TextWithoutANumberLeavesTheOutput)
{
    int i = 77;
    BasicConversion::fromString(i, std::string("abc"));
    EXPECT_EQ(i, 77);
    double d = 1.25;
    BasicConversion::fromString(d, std::string("x1"));
    EXPECT_EQ(d, 1.25);
    unsigned char c = 9;
    BasicConversion::fromString(c, std::string());
    EXPECT_EQ(c, 0);
    char first = 0;
    BasicConversion::fromString(first, std::string("Zed"));
    EXPECT_EQ(first, 'Z');
}

// Every reader over a NUL-terminated text answers a null text as it answers
// the empty text, starting from the same output.
template <class T>
void expectNullReadsAsEmpty(T start)
{
    // Both outputs start from the same value, so a reader that leaves its output alone on the
    // empty text must also leave it alone on null.
    T fromNull = start, fromEmpty = start;
    BasicConversion::fromString(fromNull, static_cast<const char*>(nullptr));
    BasicConversion::fromString(fromEmpty, "");
    EXPECT_EQ(fromNull, fromEmpty);
}

TEST(BasicConversionTest, NullTextReadsAsTheEmptyText)
{
    expectNullReadsAsEmpty<bool>(true);
    expectNullReadsAsEmpty<char>('x');
    expectNullReadsAsEmpty<unsigned char>(9);
    expectNullReadsAsEmpty<short>(-3);
    expectNullReadsAsEmpty<unsigned short>(3);
    expectNullReadsAsEmpty<int>(77);
    expectNullReadsAsEmpty<unsigned int>(77u);
    expectNullReadsAsEmpty<long>(-77L);
    expectNullReadsAsEmpty<unsigned long>(77UL);
    expectNullReadsAsEmpty<long long>(-77LL);
    expectNullReadsAsEmpty<unsigned long long>(77ULL);
    expectNullReadsAsEmpty<float>(0.5f);
    expectNullReadsAsEmpty<double>(1.25);
    expectNullReadsAsEmpty<std::string>("stale");
    // For std::string the null text must also clear the output, not only match the empty read.
    std::string out = "stale";
    BasicConversion::fromString(out, static_cast<const char*>(nullptr));
    EXPECT_EQ(out, "");
}

// Texts from toString must read back exactly at the ends of each range, including the minimum
// values whose absolute value does not fit the signed type.
TEST(BasicConversionTest, RoundTripOfExtremes)
{
    long long ll = 0;
    BasicConversion::fromString(ll, text(LLONG_MIN));
    EXPECT_EQ(ll, LLONG_MIN);
    unsigned long long ull = 0;
    BasicConversion::fromString(ull, text(ULLONG_MAX));
    EXPECT_EQ(ull, ULLONG_MAX);
    short sh = 0;
    BasicConversion::fromString(sh, text(static_cast<short>(SHRT_MIN)));
    EXPECT_EQ(sh, SHRT_MIN);
}

// ---- splitting -------------------------------------------------------------

TEST(StringParserTest, Components)
{
    using V = std::vector<std::string>;
    // n is a least count: fewer components are padded with empty ones ("a b" with 5), while more
    // are never cut ("a b c" with 2 keeps all three).
    struct Case {
        const char* text;
        char sep;
        int n;
        V expected;
    };
    // The empty text yields no components, yet a single blank yields two empty ones. Adjacent and
    // trailing separators each leave an empty component.
    const Case cases[] = {
        {"a b c", ' ', 0, {"a", "b", "c"}},
        {"a  b", ' ', 0, {"a", "", "b"}},
        {" ", ' ', 0, {"", ""}},
        {"", ' ', 0, {}},
        {"", ' ', 3, {"", "", ""}},
        {"a b", ' ', 5, {"a", "b", "", "", ""}},
        {"a b c", ' ', 2, {"a", "b", "c"}},
        {"x,,y,", ',', 0, {"x", "", "y", ""}},
        {"one", '?', 0, {"one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StringParser parser(c.text, c.sep);
        EXPECT_EQ(parser.getComponents(c.n), c.expected);
    }
}

// The parser does not clear its result between calls, so the second call returns the first set
// followed by a fresh one.
TEST(StringParserTest, SecondCallAppendsAnotherSet)
{
    StringParser parser("a b", ' ');
    parser.getComponents(0);
    EXPECT_EQ(parser.getComponents(0), (std::vector<std::string>{"a", "b", "a", "b"}));
}

// The functor counts separators across calls and returns true only on the nth. A count of zero is
// true for any character, and the third comma after the second is false again.
TEST(NthDelimiterTest, CountsDelimiters)
{
    NthDelimiter zero(0, ',');
    EXPECT_TRUE(zero('x'));
    NthDelimiter second(2, ',');
    EXPECT_FALSE(second('a'));
    EXPECT_FALSE(second(','));
    EXPECT_FALSE(second('b'));
    EXPECT_TRUE(second(','));
    EXPECT_FALSE(second(','));
}

// Only the C-locale blank characters are trimmed, and only at the ends. Byte 0xA0 counts as text
// at either end, and inner blanks stay.
TEST(TrimWhiteSpaceTest, Cases)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"\t x \n", "x"},
        {" \t\r\n\v\f", ""},
        {"", ""},
        {"\xA0x ", "\xA0x"},
        {" a b ", "a b"},
        {"x\xA0", "x\xA0"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        trimWhiteSpace(s);
        EXPECT_EQ(s, c.out);
    }
}

// ---- escaping --------------------------------------------------------------

TEST(TransformStringTest, EncodeAndDecode)
{
    struct Case {
        std::string plain, encoded;
    };
    // A blank encodes as "+1" and a plus as "+2". The empty text becomes a lone backquote, and a
    // text starting with a backquote gets one more in front, so "`" and the empty text stay apart.
    // A backquote later in the text is left as is.
    const Case cases[] = {
        {"two words", "two+1words"},
        {"a+b", "a+2b"},
        {"", "`"},
        {"`x y", "``x+1y"},
        {"`", "``"},
        {"``", "```"},
        {" +", "+1+2"},
        {"x`", "x`"},
        {"++  ", "+2+2+1+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        // Encode rewrites s in place, as the find on the next line relies on, and decode then
        // works on that encoded s.
        std::string s = c.plain;
        EXPECT_EQ(transform_string_encode(s, ' ', '+'), c.encoded);
        EXPECT_EQ(s.find(' '), std::string::npos);
        EXPECT_EQ(transform_string_decode(s, ' ', '+'), c.plain);
    }
}

TEST(TransformStringTest, DecodeOfTextsTheEncoderNeverMakes)
{
    struct Case {
        std::string in, out;
    };
    // The plus and the character after it decode as one unit: '1' gives a blank and any other
    // character gives '+', so "a+xb" loses its x. A lone backquote decodes to the empty text.
    const Case cases[] = {
        {"a+xb", "a+b"},  // to followed by anything but '1' stands for itself
        {"a+", "a+"},     // a trailing to is kept
        {"+", "+"},
        {"`", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(transform_string_decode(s, ' ', '+'), c.out) << c.in;
    }
}

TEST(StringListTest, EncodeJoinsAndDecodeSplits)
{
    // The items cover a blank, a plus, the empty item and a leading backquote, one of each escape.
    const std::vector<std::string> items{"core", "My Files", "A+B", "", "`tick"};
    const std::string joined = encodeStringList(items);
    EXPECT_EQ(joined, "core My+1Files A+2B ` ``tick");
    // Decoding appends to the vector, so "kept" stays in front of the decoded items.
    std::vector<std::string> back{"kept"};
    decodeStringList(joined, back);
    EXPECT_EQ(back, (std::vector<std::string>{"kept", "core", "My Files", "A+B", "", "`tick"}));

    EXPECT_EQ(encodeStringList({"core", "My Files"}, ','), "core,My+1Files");
    // An empty list joins to the empty text, and that text decodes to no items, unlike the one
    // empty item, which encodes as "`".
    EXPECT_EQ(encodeStringList({}), "");
    std::vector<std::string> none;
    decodeStringList("", none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
