#include <gtest/gtest.h>

#include <string>

#include "AppMgr/utilities.h"

namespace {

std::string bytes(std::initializer_list<unsigned char> b)
{
    return std::string(b.begin(), b.end());
}

TEST(TextEncodingTest, WholeTextRoundTrips)
{
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"plain ASCII", L"plain ASCII"},
        {bytes({0xC3, 0xA9}), std::wstring(1, wchar_t(0xE9))},
        {bytes({0xE2, 0x82, 0xAC}), std::wstring(1, wchar_t(0x20AC))},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), std::wstring{wchar_t(0xDBFF), wchar_t(0xDFFF)}},
        {bytes({0xEF, 0xBF, 0xBF}), std::wstring(1, wchar_t(0xFFFF))},
    };
    for (const Case& c : cases) {
        std::wstring wide = L"stale";
        ASSERT_EQ(utf8ToUnicode(c.utf8, wide), 0);
        EXPECT_EQ(wide, c.wide);
        std::string back = "stale";
        ASSERT_EQ(unicodeToUtf8(c.wide, back), 0);
        EXPECT_EQ(back, c.utf8);
    }
}

TEST(TextEncodingTest, MalformedUtf8FailsAndLeavesTheOutput)
{
    const std::string bad[] = {
        bytes({'a', 0xC3}),              // ends inside a sequence
        bytes({0xE2, 0x82}),             // likewise
        bytes({0xC0, 0x80}),             // over-long
        bytes({0x80}),                   // lone continuation byte
        bytes({0xED, 0xA0, 0x80}),       // encoded surrogate
        bytes({0xF5, 0x80, 0x80, 0x80}), // beyond U+10FFFF
        bytes({0xFF}),
        bytes({0xF8, 0x88, 0x80, 0x80, 0x80}),
        bytes({0xE0, 0x80, 0x80}),       // over-long three bytes
        bytes({0xF4, 0x7A, 0x9B, 0xA4}), // 0xF4 followed by an ASCII byte
    };
    for (const std::string& in : bad) {
        std::wstring out = L"kept";
        EXPECT_EQ(utf8ToUnicode(in, out), -33333);
        EXPECT_EQ(out, L"kept");
    }
}

TEST(TextEncodingTest, LoneSurrogatesFailInStrictConversion)
{
    const std::wstring bad[] = {
        std::wstring(1, wchar_t(0xDC00)),                 // lone low
        std::wstring{wchar_t(0xD800), wchar_t('a')},      // high, then no low
        std::wstring{wchar_t('a'), wchar_t(0xDBFF)},      // high as the last unit
        std::wstring(1, wchar_t(0xD800)),
    };
    for (const std::wstring& in : bad) {
        std::string out = "kept";
        EXPECT_EQ(unicodeToUtf8(in, out), -33333);
        EXPECT_EQ(out, "kept");
    }
}

// Wide text holds UTF-16 units. A wide character beyond 0xFFFF is no unit:
// cut to its low sixteen bits it would store another text (0x1F600 as
// U+F600), so the conversion refuses it and leaves the output alone.
TEST(TextEncodingTest, WideCharactersBeyondSixteenBitsAreRefused)
{
    const std::wstring bad[] = {
        std::wstring(1, wchar_t(0x1F600)),
        std::wstring(1, wchar_t(0x10000)),
        std::wstring(1, wchar_t(0x110041)),                    // low bits 'A'
        std::wstring{wchar_t('a'), wchar_t(0x1F600), wchar_t('b')},
        std::wstring{wchar_t(0xD83D), wchar_t(0x1DE00)},       // high surrogate, then a cut low one
        std::wstring(1, wchar_t(-1)),
        std::wstring{wchar_t('x'), wchar_t(0), wchar_t(0x1F600)},  // also behind an embedded zero
    };
    for (const std::wstring& in : bad) {
        std::string out = "kept";
        EXPECT_EQ(unicodeToUtf8(in, out), -33333);
        EXPECT_EQ(out, "kept");
    }
    // The same character as its surrogate pair converts.
    std::string out;
    ASSERT_EQ(unicodeToUtf8(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, out), 0);
    EXPECT_EQ(out, bytes({0xF0, 0x9F, 0x98, 0x80}));
}

// UTF-8 input ends at an embedded zero. A wide text holding U+0000 is
// refused: its stored UTF-8 text would be cut there and lose the rest.
TEST(TextEncodingTest, EmbeddedZeroEndsUtf8InputAndIsRefusedInWideText)
{
    std::wstring wide;
    ASSERT_EQ(utf8ToUnicode(std::string("ab\0cd", 5), wide), 0);
    EXPECT_EQ(wide, L"ab");
    for (const std::wstring& in : {std::wstring(L"xy\0z", 4), std::wstring(1, L'\0'), std::wstring(L"xy\0", 3)}) {
        std::string narrow = "kept";
        EXPECT_EQ(unicodeToUtf8(in, narrow), -33333);
        EXPECT_EQ(narrow, "kept");
    }
}

TEST(ConvertUtfTest, Utf8ToUtf16ModesAndPositions)
{
    const std::string in = bytes({'a', 0xED, 0xA0, 0x80, 'b'});
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(in.data());
    unsigned short units[8] = {};

    const unsigned char* src = begin;
    unsigned short* dst = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&src, begin + in.size(), &dst, units + 8, strictConversion), sourceIllegal);
    EXPECT_EQ(src, begin + 1);  // at 0xED
    EXPECT_EQ(dst, units + 1);

    src = begin;
    dst = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&src, begin + in.size(), &dst, units + 8, lenientConversion), conversionOK);
    ASSERT_EQ(dst, units + 3);
    EXPECT_EQ(units[1], 0xD800);
    EXPECT_EQ(units[2], 'b');

    // Truncated source, and a target with no room for a surrogate pair.
    const std::string four = bytes({0xF0, 0x9F, 0x98, 0x80});
    const unsigned char* fb = reinterpret_cast<const unsigned char*>(four.data());
    src = fb;
    dst = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&src, fb + 3, &dst, units + 8, strictConversion), sourceExhausted);
    EXPECT_EQ(src, fb);
    src = fb;
    dst = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&src, fb + 4, &dst, units + 1, strictConversion), targetExhausted);
    EXPECT_EQ(src, fb);
    EXPECT_EQ(dst, units);
}

TEST(ConvertUtfTest, Utf16ToUtf8ModesAndPositions)
{
    const unsigned short euro[] = {0x20AC};
    unsigned char out[8] = {};
    const unsigned short* src = euro;
    unsigned char* dst = out;
    EXPECT_EQ(ConvertUTF16toUTF8(&src, euro + 1, &dst, out + 2, strictConversion), targetExhausted);
    EXPECT_EQ(src, euro);
    EXPECT_EQ(dst, out);

    // Lenient mode writes a lone surrogate by itself, three bytes.
    const unsigned short lone[] = {0xD800, 'a'};
    src = lone;
    dst = out;
    EXPECT_EQ(ConvertUTF16toUTF8(&src, lone + 2, &dst, out + 8, lenientConversion), conversionOK);
    EXPECT_EQ(dst - out, 4);
    EXPECT_EQ(std::string(out, out + 3), bytes({0xED, 0xA0, 0x80}));

    src = lone;
    dst = out;
    EXPECT_EQ(ConvertUTF16toUTF8(&src, lone + 2, &dst, out + 8, strictConversion), sourceIllegal);
    EXPECT_EQ(src, lone);

    // A high surrogate at the end of the source: strict mode stops before it.
    const unsigned short tail[] = {'x', 0xD83D};
    src = tail;
    dst = out;
    EXPECT_EQ(ConvertUTF16toUTF8(&src, tail + 2, &dst, out + 8, strictConversion), sourceExhausted);
    EXPECT_EQ(src, tail + 1);
    EXPECT_EQ(dst, out + 1);
    src = tail;
    dst = out;
    EXPECT_EQ(ConvertUTF16toUTF8(&src, tail + 2, &dst, out + 8, lenientConversion), conversionOK);
    EXPECT_EQ(dst, out + 4);
}

TEST(ConvertUtfTest, IsLegalUtf8)
{
    struct Case {
        std::string seq;
        bool legal;
    };
    const Case cases[] = {
        {bytes({'a'}), true},
        {bytes({0xC2, 0x80}), true},
        {bytes({0xC1, 0xBF}), false},
        {bytes({0xE0, 0xA0, 0x80}), true},
        {bytes({0xE0, 0x9F, 0x80}), false},
        {bytes({0xED, 0xA0, 0x80}), true},  // encoded surrogates pass this test
        {bytes({0xF0, 0x90, 0x80, 0x80}), true},
        {bytes({0xF0, 0x8F, 0x80, 0x80}), false},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},
        {bytes({0xF4, 0x90, 0x80, 0x80}), false},
        {bytes({0xF5, 0x80, 0x80, 0x80}), false},
        {bytes({0xE2, 0x82, 0x2C}), false},
        {bytes({0xF4, 0x7A, 0x9B, 0xA4}), false},  // after 0xF4, too, the second byte must continue
        {bytes({0xF4, 0x80, 0x80, 0x80}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLegalUTF8(reinterpret_cast<const unsigned char*>(c.seq.data()), static_cast<int>(c.seq.size())),
                  c.legal)
            << testing::PrintToString(c.seq);
    }
    const unsigned char five[] = {0xF8, 0x88, 0x80, 0x80, 0x80};
    EXPECT_FALSE(isLegalUTF8(five, 5));
    EXPECT_FALSE(isLegalUTF8(five, 0));
}

TEST(TextEncodingTest, StringToWStringIsIdentity)
{
    EXPECT_EQ(StringToWString("abc"), "abc");
}

}  // namespace
