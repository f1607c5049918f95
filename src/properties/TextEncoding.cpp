// Conversions between UTF-8 and UTF-16 text.
#include "AppMgr/utilities.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

// ================================================================ UTF-8 and UTF-16

namespace {

using UTF32 = unsigned int;
using UTF16 = unsigned short;
using UTF8 = unsigned char;

// Indexed by a lead byte, it gives how many continuation bytes ConvertUTF8toUTF16 reads after that
// byte; a count above 3 makes the sequence longer than 4 bytes, which isLegalUTF8 refuses.
const int trailingBytesForUTF8[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Indexed by the continuation count, this is the value subtracted once after the lead and
// continuation bytes have been summed with six-bit shifts, which strips the marker bits they
// carry. For C3 A9: (0xC3 << 6) + 0xA9 = 0x3169, and 0x3169 - 0x3080 = 0xE9.
const UTF32 offsetsFromUTF8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                  0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// Indexed by the number of bytes a character is encoded in, these are the bits ORed into its lead
// byte; entries 0 and 1 leave a one-byte character unchanged.
const UTF8 firstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// These are the bounds of the UTF-16 surrogate ranges. A high unit followed by a low one encodes a
// character above kMaxBmp.
constexpr UTF32 kSurHighStart = 0xD800;
constexpr UTF32 kSurHighEnd = 0xDBFF;
constexpr UTF32 kSurLowStart = 0xDC00;
constexpr UTF32 kSurLowEnd = 0xDFFF;
constexpr UTF32 kMaxBmp = 0xFFFF;
constexpr UTF32 kMaxLegalUtf32 = 0x10FFFF;

}  // namespace

// Checks one sequence of 1 to 4 bytes whose length comes from its lead byte. The second-byte
// bounds for E0, F0 and F4 refuse overlong three- and four-byte forms and values past
// kMaxLegalUtf32. Lead bytes 0x80 to 0xC1 and lead bytes above 0xF4 are refused.
bool isLegalUTF8(const unsigned char* source, int length)
{
    if (length < 1 || length > 4)
        return false;
    const UTF8 b0 = source[0];
    if (length == 4 && (source[3] < 0x80 || source[3] > 0xBF))
        return false;
    if (length >= 3 && (source[2] < 0x80 || source[2] > 0xBF))
        return false;
    if (length >= 2) {
        // Every second byte is a continuation byte, whatever the lead byte
        // (also after 0xF4, whose own bound below is only an upper one).
        const UTF8 b1 = source[1];
        if (b1 < 0x80 || b1 > 0xBF)
            return false;
        switch (b0) {
        case 0xE0:
            if (b1 < 0xA0)
                return false;
            break;
        case 0xF0:
            if (b1 < 0x90)
                return false;
            break;
        case 0xF4:
            if (b1 > 0x8F)
                return false;
            break;
        default:
            if (b1 < 0x80)
                return false;
        }
    }
    if (b0 >= 0x80 && b0 < 0xC2)
        return false;
    if (b0 > 0xF4)
        return false;
    return true;
}

// Converts as far as it can and moves both start pointers to where it stopped, so a caller can
// resume. On any stop before the end of the source, the source pointer rests on the first byte of
// the character that was not written.
ConversionResult ConvertUTF8toUTF16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    unsigned short** targetStart, unsigned short* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        const int extra = trailingBytesForUTF8[*source];
        // Fewer bytes remain than the lead byte calls for, so the truncated character stays
        // unread.
        if (extra >= sourceEnd - source) {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, extra + 1)) {
            result = sourceIllegal;
            break;
        }
        UTF32 ch = 0;
        for (int i = 0; i < extra; ++i) {
            ch += *source++;
            ch <<= 6;
        }
        ch += *source++;
        ch -= offsetsFromUTF8[extra];

        // The output check comes after decoding, so the source is stepped back over the whole
        // character.
        if (target >= targetEnd) {
            source -= extra + 1;
            result = targetExhausted;
            break;
        }
        if (ch <= kMaxBmp) {
            // In strict mode a decoded value in the surrogate range is refused; otherwise it is
            // stored as a single unit.
            if (ch >= kSurHighStart && ch <= kSurLowEnd && flags == strictConversion) {
                source -= extra + 1;
                result = sourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(ch);
        } else if (ch > kMaxLegalUtf32) {
            // Legal sequences never get here.
            source -= extra + 1;
            result = sourceIllegal;
            break;
        } else {
            // A character above kMaxBmp needs two free units. For U+1F600: 0x1F600 - 0x10000 =
            // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            if (target + 1 >= targetEnd) {
                source -= extra + 1;
                result = targetExhausted;
                break;
            }
            ch -= 0x10000UL;
            *target++ = static_cast<UTF16>((ch >> 10) + kSurHighStart);
            *target++ = static_cast<UTF16>((ch & 0x3FFUL) + kSurLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Follows the same contract as ConvertUTF8toUTF16: the start pointers end where conversion
// stopped. Without strictConversion, an unpaired surrogate is written as the three-byte sequence
// of its own value.
ConversionResult ConvertUTF16toUTF8(const unsigned short** sourceStart, const unsigned short* sourceEnd,
                                    unsigned char** targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF16* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        const UTF16* oldSource = source;
        UTF32 ch = *source++;
        if (ch >= kSurHighStart && ch <= kSurHighEnd) {
            if (source < sourceEnd) {
                const UTF32 ch2 = *source;
                if (ch2 >= kSurLowStart && ch2 <= kSurLowEnd) {
                    // Joins a surrogate pair. 0xD83D followed by 0xDE00 gives (0x3D << 10) + 0x200
                    // + 0x10000 = 0x1F600.
                    ch = ((ch - kSurHighStart) << 10) + (ch2 - kSurLowStart) + 0x10000UL;
                    ++source;
                } else if (flags == strictConversion) {
                    --source;
                    result = sourceIllegal;
                    break;
                }
            } else if (flags == strictConversion) {
                // A high surrogate whose partner is missing: strict mode
                // never writes a lone surrogate.
                --source;
                result = sourceExhausted;
                break;
            }
        } else if (flags == strictConversion && ch >= kSurLowStart && ch <= kSurLowEnd) {
            --source;
            result = sourceIllegal;
            break;
        }
        int bytes;
        if (ch < 0x80)
            bytes = 1;
        else if (ch < 0x800)
            bytes = 2;
        else if (ch < 0x10000)
            bytes = 3;
        else
            bytes = 4;
        // When there is not enough room, the source goes back to the character's first unit, which
        // for a pair is its high half.
        if (targetEnd - target < bytes) {
            source = oldSource;
            result = targetExhausted;
            break;
        }
        // Bytes are written from the end backwards, six bits each, and the lead byte with its mark
        // comes last: 0xE9 gives 0xA9 and then 0xC3.
        target += bytes;
        UTF8* p = target;
        for (int i = bytes; i > 1; --i) {
            *--p = static_cast<UTF8>((ch & 0x3F) | 0x80);
            ch >>= 6;
        }
        *--p = static_cast<UTF8>(ch | firstByteMark[bytes]);
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Converts strict UTF-8 to a wide string that holds one UTF-16 unit per element; out is changed
// only on success, through the swap.
int utf8ToUnicode(const std::string& in, std::wstring& out)
{
    if (in.size() > 2147483646u)
        return YK_UTF_NO_MEMORY;
    const size_t n = in.size();
    // n + 1 units are enough. Each UTF-8 byte yields at most one unit (a four-byte sequence yields
    // two), and the extra unit holds the terminator.
    std::unique_ptr<UTF16[]> units(new (std::nothrow) UTF16[n + 1]);
    if (!units)
        return YK_UTF_NO_MEMORY;
    const UTF8* src = reinterpret_cast<const UTF8*>(in.data());
    UTF16* dst = units.get();
    // Any stop, including a truncated last character, fails the whole call.
    if (ConvertUTF8toUTF16(&src, src + n, &dst, units.get() + n, strictConversion) != conversionOK)
        return YK_UTF_CONVERSION_FAILED;
    *dst = 0;
    try {
        std::wstring wide;
        wide.reserve(static_cast<size_t>(dst - units.get()));
        for (const UTF16* p = units.get(); *p != 0; ++p)
            wide.push_back(static_cast<wchar_t>(*p));
        out.swap(wide);
    } catch (...) {
        return YK_UTF_NO_MEMORY;
    }
    return YK_UTF_SUCCESS;
}

int unicodeToUtf8(const std::wstring& in, std::string& out)
{
    if (in.size() > 536870911u)
        return YK_UTF_NO_MEMORY;
    const size_t n = in.size();
    std::unique_ptr<UTF16[]> units(new (std::nothrow) UTF16[n + 1]);
    // Each unit becomes at most three bytes, and a surrogate pair becomes four bytes for two
    // units, so 4n bytes hold any result; one more byte holds the terminator.
    std::unique_ptr<UTF8[]> bytes(new (std::nothrow) UTF8[4 * n + 1]);
    if (!units || !bytes)
        return YK_UTF_NO_MEMORY;
    // Each wide character holds one UTF-16 unit. A value beyond 0xFFFF is no
    // unit (a character beyond U+FFFF comes as its surrogate pair): taken
    // as its low sixteen bits it would store another text, so it is refused.
    // So is U+0000: the UTF-8 text would end there and lose the rest.
    for (size_t i = 0; i < n; ++i) {
        const UTF32 unit = static_cast<UTF32>(in[i]);
        if (unit > kMaxBmp || unit == 0)
            return YK_UTF_CONVERSION_FAILED;
        units[i] = static_cast<UTF16>(unit);
    }
    units[n] = 0;
    const UTF16* src = units.get();
    UTF8* dst = bytes.get();
    // Strict mode refuses lone surrogates among the units.
    if (ConvertUTF16toUTF8(&src, src + n, &dst, bytes.get() + 4 * n, strictConversion) != conversionOK)
        return YK_UTF_CONVERSION_FAILED;
    *dst = 0;
    try {
        // Copying up to the terminator takes the whole text, because zero units were refused
        // above.
        out.assign(reinterpret_cast<const char*>(bytes.get()));
    } catch (...) {
        return YK_UTF_NO_MEMORY;
    }
    return YK_UTF_SUCCESS;
}

// Returns its argument as it came; no conversion takes place.
std::string StringToWString(std::string s)
{
    return s;
}
