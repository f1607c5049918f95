// Text conversions, the splitter of stored texts, the list escaping, the
// conversions between UTF-8 and UTF-16, and small exported utilities.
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

#include "AppMgr/BasicConversion.h"
#include "YKPassword.h"

// This unit's own copies of some shared property names; nothing here uses them.
namespace {
[[maybe_unused]] const std::string YK_CLOUD_USER_ID = "Cloud User ID";
[[maybe_unused]] const std::string YK_CLOUD_USER_PASSWORD = "Cloud User Password";
[[maybe_unused]] const std::string YK_CLOUD_AZURE_SUBSCRIPTION_ID = "Azure Subscription Id";
[[maybe_unused]] const std::string YK_CLOUD_AZURE_TENANT_ID = "Azure Tenant Id";
[[maybe_unused]] const std::string YK_PROP_CLOUD_VS_AMAZON_ACCESS_KEY = "Amazon Center Access Key";
[[maybe_unused]] const std::string YK_PROP_CLOUD_VS_AMAZON_SECRET_KEY = "Amazon Center Secret Key";
}  // namespace

// ================================================================ conversions

namespace {

// Matches the C-locale isspace set: the space and the control characters tab through carriage
// return (9 to 13). Bytes above 0x7F never match.
inline bool isCSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Gives the value of c as a digit of base, or -1. Only 0-9 and a-f/A-F are known, so bases above
// 16 see no letters past f. A digit not below base is refused, e.g. '9' in base 8 gives -1.
inline int digitValue(unsigned char c, int base)
{
    int d;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else
        return -1;
    return d < base ? d : -1;
}

// The number at the start of a text as strtoll/strtoull see it (C locale):
// white space, an optional sign, for base 16 an optional 0x, then digits.
struct ScannedNumber {
    bool found = false;
    bool negative = false;
    bool overflow = false;  // the magnitude exceeds 64 bits
    unsigned long long magnitude = 0;
};

// A null pointer, or a text with no digit after the sign and prefix, leaves found false, and the
// callers then keep their output unchanged. Scanning stops at the first non-digit, so "12ab" in
// base 10 reads 12.
ScannedNumber scanNumber(const char* s, int base)
{
    ScannedNumber r;
    if (s == nullptr)
        return r;
    while (isCSpace(static_cast<unsigned char>(*s)))
        ++s;
    if (*s == '+' || *s == '-') {
        r.negative = (*s == '-');
        ++s;
    }
    // The 0x is skipped only when a hex digit follows it, so "0xg" reads as the single digit 0 and
    // stops at the x, as strtoull does.
    if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        digitValue(static_cast<unsigned char>(s[2]), 16) >= 0)
        s += 2;
    const unsigned long long ubase = static_cast<unsigned long long>(base);
    for (int d; (d = digitValue(static_cast<unsigned char>(*s), base)) >= 0; ++s) {
        r.found = true;
        // After an overflow the remaining digits are still consumed, so found stays true and the
        // caller reports the saturated value.
        if (r.overflow)
            continue;
        const unsigned long long ud = static_cast<unsigned long long>(d);
        // Tests whether magnitude * base + d would pass ULLONG_MAX without computing it. In base
        // 10 with magnitude 1844674407370955161, d = 5 still fits (giving ULLONG_MAX) while d = 6
        // overflows.
        if (r.magnitude > (ULLONG_MAX - ud) / ubase)
            r.overflow = true;
        else
            r.magnitude = r.magnitude * ubase + ud;
    }
    return r;
}

// strtoll: saturates at the 64-bit limits.
bool scanSigned(const char* s, long long& out)
{
    const ScannedNumber n = scanNumber(s, 10);
    if (!n.found)
        return false;
    // A negative number may reach 2^63 because LLONG_MIN has that magnitude. So
    // "-9223372036854775808" gives LLONG_MIN exactly, while "9223372036854775808" saturates to
    // LLONG_MAX.
    const unsigned long long limit = n.negative ? (static_cast<unsigned long long>(LLONG_MAX) + 1ULL)
                                                : static_cast<unsigned long long>(LLONG_MAX);
    if (n.overflow || n.magnitude > limit)
        out = n.negative ? LLONG_MIN : LLONG_MAX;
    else if (n.negative)
        out = static_cast<long long>(0ULL - n.magnitude);
    else
        out = static_cast<long long>(n.magnitude);
    return true;
}

// strtoull: saturates at the maximum; a minus sign negates modulo 2^64.
bool scanUnsigned(const char* s, int base, unsigned long long& out)
{
    const ScannedNumber n = scanNumber(s, base);
    if (!n.found)
        return false;
    // "-1" yields 0 - 1 = ULLONG_MAX, and "-0x10" in base 16 yields 2^64 - 16.
    if (n.overflow)
        out = ULLONG_MAX;
    else
        out = n.negative ? 0ULL - n.magnitude : n.magnitude;
    return true;
}

// scanf narrows the 64-bit result to the target, keeping its low bits.
template <class T>
void readSigned(T& out, const char* text)
{
    // If the text holds no number, out keeps its old value. The cast keeps only the low bits, so
    // "70000" read into a short gives 70000 - 65536 = 4464.
    long long v;
    if (scanSigned(text, v))
        out = static_cast<T>(v);
}

// Same rule for unsigned targets: "65537" into an unsigned short gives 1, and "-1" gives that
// type's maximum, 65535.
template <class T>
void readUnsigned(T& out, const char* text, int base = 10)
{
    unsigned long long v;
    if (scanUnsigned(text, base, v))
        out = static_cast<T>(v);
}

template <class T>
void writeInteger(T value, std::string& out, int base = 10, bool hexPrefix = false)
{
    // 32 bytes hold the longest output: 0x plus 16 hex digits, or up to 20 decimal digits with a
    // sign.
    char buf[32];
    char* p = buf;
    if (hexPrefix) {
        *p++ = '0';
        *p++ = 'x';
    }
    // to_chars writes lowercase hex digits and a leading minus for negative values. It writes no
    // terminator, so only the range from buf to res.ptr is copied.
    const auto res = std::to_chars(p, buf + sizeof buf, value, base);
    out.assign(buf, res.ptr);
}

void writeFixed(double value, std::string& out)
{
    char buf[64];
    // "%f" always prints six decimals, so 1.5 gives "1.500000". snprintf returns the full length
    // even when buf is too small, and the next check relies on that.
    const int n = std::snprintf(buf, sizeof buf, "%f", value);
    if (n < 0) {
        out.clear();
        return;
    }
    if (static_cast<size_t>(n) < sizeof buf) {
        out.assign(buf, static_cast<size_t>(n));
        return;
    }
    // Large magnitudes print every integer digit: no length limit.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    // Second pass into a buffer with room for the terminator, which is then cut off. Large
    // magnitudes such as 1e300 print far more than 64 characters.
    std::snprintf(&big[0], big.size(), "%f", value);
    big.resize(static_cast<size_t>(n));
    out.swap(big);
}

bool readBool(const char* text)
{
    // Null, empty, and any text beginning with '0' read as false, as does exactly "false". Every
    // other text, including "FALSE", "no" or " 0", reads as true.
    if (text == nullptr || text[0] == '\0' || text[0] == '0')
        return false;
    return std::strcmp(text, "false") != 0;
}

}  // namespace

// Writes "1" or "0", which readBool turns back into true or false.
void BasicConversion::toString(bool value, std::string& out) { out.assign(value ? "1" : "0"); }
// A NUL char becomes the empty string; fromString(char) reads an empty text back as '\0', so the
// pair round-trips.
void BasicConversion::toString(char value, std::string& out)
{
    if (value == '\0')
        out.clear();
    else
        out.assign(1, value);
}
void BasicConversion::toString(unsigned char value, std::string& out) { toString(static_cast<char>(value), out); }
void BasicConversion::toString(short value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned short value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(int value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned int value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(long long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned long long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(float value, std::string& out) { writeFixed(static_cast<double>(value), out); }
void BasicConversion::toString(double value, std::string& out) { writeFixed(value, out); }

// Every hex form starts with 0x and uses lowercase digits, e.g. 255 gives "0xff".
void BasicConversion::toHexString(unsigned short value, std::string& out) { writeInteger(value, out, 16, true); }
void BasicConversion::toHexString(unsigned int value, std::string& out) { writeInteger(value, out, 16, true); }
void BasicConversion::toHexString(unsigned long value, std::string& out) { writeInteger(value, out, 16, true); }
// The cast keeps the bit pattern, so -1 gives "0xffffffffffffffff".
void BasicConversion::toHexString(long long value, std::string& out)
{
    writeInteger(static_cast<unsigned long long>(value), out, 16, true);
}
void BasicConversion::toHexString(unsigned long long value, std::string& out) { writeInteger(value, out, 16, true); }

void BasicConversion::fromString(bool& out, const char* text) { out = readBool(text); }
// Only the first character is read and the rest of the text is ignored; null or empty gives '\0'.
void BasicConversion::fromString(char& out, const char* text) { out = text != nullptr ? text[0] : '\0'; }
void BasicConversion::fromString(unsigned char& out, const char* text)
{
    out = text != nullptr ? static_cast<unsigned char>(text[0]) : 0;
}
void BasicConversion::fromString(short& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned short& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(int& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned int& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(long& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned long& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(long long& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned long long& out, const char* text) { readUnsigned(out, text); }
// Unlike the integer readers, strtof follows the current C locale for the decimal point. out
// changes only when at least one character was parsed.
void BasicConversion::fromString(float& out, const char* text)
{
    if (text == nullptr)
        return;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    if (end != text)
        out = v;
}
void BasicConversion::fromString(double& out, const char* text)
{
    if (text == nullptr)
        return;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end != text)
        out = v;
}

// The string overloads pass c_str(), so an embedded NUL ends the text the parser sees.
void BasicConversion::fromString(bool& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(char& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(unsigned char& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(short& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(unsigned short& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(int& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(unsigned int& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(long& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(unsigned long& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(long long& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(unsigned long long& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(float& out, const std::string& text) { fromString(out, text.c_str()); }
void BasicConversion::fromString(double& out, const std::string& text) { fromString(out, text.c_str()); }

// Reading goes through the unsigned base-16 scanner, so an optional 0x is accepted and "-1" sets
// every bit of the target.
void BasicConversion::fromHexString(unsigned short& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
void BasicConversion::fromHexString(unsigned int& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
void BasicConversion::fromHexString(unsigned long& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
// The signed target receives the narrowed bit pattern, so "0xffffffffffffffff" reads as -1.
void BasicConversion::fromHexString(long long& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
void BasicConversion::fromHexString(unsigned long long& out, const std::string& text)
{
    readUnsigned(out, text.c_str(), 16);
}

// ================================================================ splitting and escaping

bool NthDelimiter::operator()(char c)
{
    // With n_ zero, the very first character matches whether or not it is a delimiter. Otherwise
    // seen_ counts delimiters across calls, and only the n_-th one matches; later delimiters push
    // seen_ past n_ and never match again, so one object serves a single pass over one text.
    if (n_ == 0)
        return true;
    if (c != delimiter_)
        return false;
    ++seen_;
    return seen_ == n_;
}

StringParser::StringParser(const std::string& text, char separator) : text_(text), separator_(separator) {}

StringParser::~StringParser()
{
    components_.clear();
    text_.clear();
}

// Splits on every separator and keeps empty fields: "a,,b" gives "a", "", "b", and "a," gives "a",
// "". Fields are appended to components_, so a second call adds a second copy. An empty text gives
// no fields.
std::vector<std::string>& StringParser::getComponents(int n)
{
    int count = 0;
    if (!text_.empty()) {
        std::string::size_type start = 0;
        for (;;) {
            ++count;
            const std::string::size_type sep = text_.find(separator_, start);
            if (sep == std::string::npos) {
                components_.emplace_back(text_, start);
                break;
            }
            components_.emplace_back(text_, start, sep - start);
            start = sep + 1;
        }
    }
    // Pads with empty strings up to n fields, e.g. "a" with n = 3 gives "a", "", "". An n of 0
    // never pads.
    if (n > count)
        components_.resize(components_.size() + static_cast<size_t>(n - count));
    // The reference points into the parser and stays valid only while the parser lives.
    return components_;
}

// Trims ASCII white space from both ends and leaves bytes above 0x7F. An all-blank text becomes
// empty, and a text with nothing to trim is not reassigned.
void trimWhiteSpace(std::string& text)
{
    auto isTrimmable = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x80 && isCSpace(u);
    };
    std::string::size_type first = 0;
    while (first < text.size() && isTrimmable(text[first]))
        ++first;
    std::string::size_type last = text.size();
    while (last > first && isTrimmable(text[last - 1]))
        --last;
    if (first != 0 || last != text.size())
        text = text.substr(first, last - first);
}

// Escapes from as to followed by '1', and to itself as to followed by '2', so the result never
// holds from. With ' ' and '+', "a b+c" becomes "a+1b+2c".
std::string& transform_string_encode(std::string& text, char from, char to)
{
    // An empty text becomes a lone backtick, so it still yields a field. transform_string_decode
    // drops a leading backtick and gives back the empty text.
    if (text.empty()) {
        text.assign(1, '`');
        return text;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 2);
    std::string::size_type i = 0;
    // A text that already begins with a backtick gets a second one, because decode always strips
    // the first: "`x" becomes "``x" and decodes back to "`x".
    if (text[0] == '`') {
        out.append("``");
        i = 1;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == from) {
            out.push_back(to);
            out.push_back('1');
        } else if (c == to) {
            out.push_back(to);
            out.push_back('2');
        } else {
            out.push_back(c);
        }
    }
    text.swap(out);
    return text;
}

// Reverses transform_string_encode: a to followed by '1' becomes from, a to followed by anything
// else becomes to, and a to as the last character is kept as it is.
std::string& transform_string_decode(std::string& text, char from, char to)
{
    if (text.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    // A leading backtick is always taken as the marker written by encode and skipped, so "`"
    // decodes to the empty text.
    std::string::size_type i = text[0] == '`' ? 1 : 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == to && i + 1 < text.size()) {
            out.push_back(text[i + 1] == '1' ? from : to);
            ++i;
        } else {
            out.push_back(c);
        }
    }
    text.swap(out);
    return text;
}

// Encodes each item with ' ' and '+' and joins the results with delimiter, e.g. {"", "a b"} with '
// ' gives "` a+1b". Encoded items hold no space, so with ' ' as the delimiter every item splits
// back apart. An empty list gives "".
std::string encodeStringList(const std::vector<std::string>& items, char delimiter)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            out.push_back(delimiter);
        // Copied because transform_string_encode rewrites its argument in place.
        std::string item(items[i]);
        out.append(transform_string_encode(item, ' ', '+'));
    }
    return out;
}

// Appends the decoded fields to items without clearing it. An empty text adds nothing, while "`"
// adds one empty item.
void decodeStringList(const std::string& text, std::vector<std::string>& items, char delimiter)
{
    StringParser parser(text, delimiter);
    for (std::string& part : parser.getComponents(0))
        items.push_back(transform_string_decode(part, ' ', '+'));
}

// ================================================================ UTF-8 and UTF-16

namespace {

using UTF32 = unsigned int;
using UTF16 = unsigned short;
using UTF8 = unsigned char;

// Indexed by a lead byte, it gives how many bytes follow that byte in its sequence.
// ConvertUTF8toUTF16 uses it to size each step before isLegalUTF8 checks the bytes.
const int trailingBytesForUTF8[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Indexed by that count. Subtracting the entry removes the marker bits that the shift-and-add loop
// picked up from the lead and continuation bytes.
const UTF32 offsetsFromUTF8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                  0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// Indexed by the output length; the entry is ORed into the lead byte that ConvertUTF16toUTF8
// writes.
const UTF8 firstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

constexpr UTF32 kSurHighStart = 0xD800;
constexpr UTF32 kSurHighEnd = 0xDBFF;
constexpr UTF32 kSurLowStart = 0xDC00;
constexpr UTF32 kSurLowEnd = 0xDFFF;
constexpr UTF32 kMaxBmp = 0xFFFF;
constexpr UTF32 kMaxLegalUtf32 = 0x10FFFF;

}  // namespace

// Checks one sequence of length bytes against the UTF-8 rules. Bytes after the first must lie in
// 0x80..0xBF. Lead bytes 0xE0 and 0xF0 need a higher second byte, which rules out overlong forms,
// and 0xF4 may not go past U+10FFFF. Leads 0x80..0xC1 or above 0xF4 are refused, as are lengths
// outside 1 to 4.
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
    // This also covers one-byte sequences: a continuation byte, or a 0xC0/0xC1 lead, standing on
    // its own is illegal.
    if (b0 >= 0x80 && b0 < 0xC2)
        return false;
    if (b0 > 0xF4)
        return false;
    return true;
}

// Converts until the input ends or a step fails. On every failure *sourceStart points at the start
// of the sequence that failed, so a caller can resume after supplying more input or more output
// room.
ConversionResult ConvertUTF8toUTF16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    unsigned short** targetStart, unsigned short* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        const int extra = trailingBytesForUTF8[*source];
        // The lead byte announces more bytes than remain, so the sequence is cut off at the end of
        // the input.
        if (extra >= sourceEnd - source) {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, extra + 1)) {
            result = sourceIllegal;
            break;
        }
        UTF32 ch = 0;
        // Shift-and-add of the raw bytes; offsetsFromUTF8 removes their marker bits afterwards.
        for (int i = 0; i < extra; ++i) {
            ch += *source++;
            ch <<= 6;
        }
        ch += *source++;
        ch -= offsetsFromUTF8[extra];

        // The output is full, so the source is rewound to the sequence's lead byte.
        if (target >= targetEnd) {
            source -= extra + 1;
            result = targetExhausted;
            break;
        }
        if (ch <= kMaxBmp) {
            // Surrogate code points encoded in UTF-8 are refused only in strict mode; lenient mode
            // writes them as single units.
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
            // This code point needs two units; with only one slot left, the sequence is undone and
            // targetExhausted is returned.
            if (target + 1 >= targetEnd) {
                source -= extra + 1;
                result = targetExhausted;
                break;
            }
            // For example, U+1F600 becomes 0xF600 after the subtraction, which gives 0xD800 + 0x3D
            // = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            ch -= 0x10000UL;
            *target++ = static_cast<UTF16>((ch >> 10) + kSurHighStart);
            *target++ = static_cast<UTF16>((ch & 0x3FFUL) + kSurLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Same contract as ConvertUTF8toUTF16: on failure *sourceStart is left at the unit or pair that
// could not be written.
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
        // A high surrogate followed by a low one combines into a code point above 0xFFFF. In
        // lenient mode an unpaired surrogate is encoded as it stands.
        if (ch >= kSurHighStart && ch <= kSurHighEnd) {
            if (source < sourceEnd) {
                const UTF32 ch2 = *source;
                if (ch2 >= kSurLowStart && ch2 <= kSurLowEnd) {
                    // For example, 0xD83D followed by 0xDE00 gives (0x3D << 10) + 0x200 + 0x10000
                    // = 0x1F600.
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
        // The length follows from the code point: below 0x80 one byte, below 0x800 two, below
        // 0x10000 three (lone surrogates included), and four otherwise.
        int bytes;
        if (ch < 0x80)
            bytes = 1;
        else if (ch < 0x800)
            bytes = 2;
        else if (ch < 0x10000)
            bytes = 3;
        else
            bytes = 4;
        // The output is too small, so source goes back to oldSource; a pair is never half
        // consumed.
        if (targetEnd - target < bytes) {
            source = oldSource;
            result = targetExhausted;
            break;
        }
        target += bytes;
        UTF8* p = target;
        // Fills from the last byte backwards, six bits per continuation byte. For U+00E9 this
        // writes 0xA9, then the lead 0x03 | 0xC0 = 0xC3.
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

// Converts in strict mode; any illegal, truncated or surrogate sequence returns
// YK_UTF_CONVERSION_FAILED and leaves out untouched. n units always suffice, since 1- to 3-byte
// sequences give one unit each and a 4-byte sequence gives two.
int utf8ToUnicode(const std::string& in, std::wstring& out)
{
    // Keeps n + 1 within the range of a positive int.
    if (in.size() > 2147483646u)
        return YK_UTF_NO_MEMORY;
    const size_t n = in.size();
    std::unique_ptr<UTF16[]> units(new (std::nothrow) UTF16[n + 1]);
    if (!units)
        return YK_UTF_NO_MEMORY;
    const UTF8* src = reinterpret_cast<const UTF8*>(in.data());
    UTF16* dst = units.get();
    if (ConvertUTF8toUTF16(&src, src + n, &dst, units.get() + n, strictConversion) != conversionOK)
        return YK_UTF_CONVERSION_FAILED;
    *dst = 0;
    try {
        std::wstring wide;
        wide.reserve(static_cast<size_t>(dst - units.get()));
        // Copying stops at the first zero unit, so a NUL inside the input ends the result. Each
        // UTF-16 unit becomes one wchar_t, so a character above U+FFFF yields two elements, a
        // surrogate pair.
        for (const UTF16* p = units.get(); *p != 0; ++p)
            wide.push_back(static_cast<wchar_t>(*p));
        out.swap(wide);
    } catch (...) {
        return YK_UTF_NO_MEMORY;
    }
    return YK_UTF_SUCCESS;
}

// Each wide character keeps only its low 16 bits and is treated as one UTF-16 unit. Lone
// surrogates make the strict conversion fail and leave out untouched.
int unicodeToUtf8(const std::wstring& in, std::string& out)
{
    // 4 * n + 1 must stay within a positive int; 536870911 is the largest n for which it does.
    if (in.size() > 536870911u)
        return YK_UTF_NO_MEMORY;
    const size_t n = in.size();
    std::unique_ptr<UTF16[]> units(new (std::nothrow) UTF16[n + 1]);
    // Four bytes per unit suffice: a single unit needs at most three bytes, and a pair needs four
    // bytes for its two units.
    std::unique_ptr<UTF8[]> bytes(new (std::nothrow) UTF8[4 * n + 1]);
    if (!units || !bytes)
        return YK_UTF_NO_MEMORY;
    for (size_t i = 0; i < n; ++i)
        units[i] = static_cast<UTF16>(static_cast<UTF32>(in[i]) & 0xFFFFu);
    units[n] = 0;
    const UTF16* src = units.get();
    UTF8* dst = bytes.get();
    if (ConvertUTF16toUTF8(&src, src + n, &dst, bytes.get() + 4 * n, strictConversion) != conversionOK)
        return YK_UTF_CONVERSION_FAILED;
    *dst = 0;
    try {
        // Reads up to the terminator written above, so an embedded NUL ends the result.
        out.assign(reinterpret_cast<const char*>(bytes.get()));
    } catch (...) {
        return YK_UTF_NO_MEMORY;
    }
    return YK_UTF_SUCCESS;
}

// Returns its argument unchanged; no widening takes place.
std::string StringToWString(std::string s)
{
    return s;
}

// ================================================================ password holder

PasswordWrapper::PasswordWrapper(const std::string& pwd) : result_() { init(pwd); }

// A null pointer is stored as the empty text.
PasswordWrapper::PasswordWrapper(const char* pwd) : result_() { init(pwd != nullptr ? pwd : ""); }

// result_ is zero-filled by the constructors. Its last byte is kept zero here, which matters
// because decrypt leaves that byte out of the size it passes.
void PasswordWrapper::init(const std::string& pwd)
{
    password_ = pwd;
    result_[sizeof result_ - 1] = '\0';
}

// Each call builds a fresh YKPassword and writes into result_, so the returned pointer's contents
// are overwritten by the next call on the same wrapper. A zero result or any exception gives
// nullptr.
const char* PasswordWrapper::encrypt()
{
    try {
        YKPassword cipher;
        unsigned long size = sizeof result_;
        return cipher.encrypt(password_.c_str(), result_, &size) != 0 ? result_ : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// Calls encrypt; there is no separate path.
const char* PasswordWrapper::strongEncrypt()
{
    return encrypt();
}

const char* PasswordWrapper::decrypt()
{
    try {
        YKPassword cipher;
        // One byte less than the buffer is offered, so the zero set by init stays after the last
        // byte decrypt can write.
        unsigned long size = sizeof result_ - 1;
        return cipher.decrypt(password_.c_str(), result_, &size) != 0 ? result_ : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// The stored text is first handed to putEncPwd, then n is passed to getEncPwd. Failure of either
// step, or an exception, gives nullptr.
const char* PasswordWrapper::getEncPassword(unsigned long n)
{
    try {
        YKPassword cipher;
        if (cipher.putEncPwd(password_.c_str()) == 0)
            return nullptr;
        unsigned long size = sizeof result_;
        return cipher.getEncPwd(result_, &size, n) != 0 ? result_ : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// ================================================================ classification

bool IsUnixTypeFS(unsigned long appTypeId)
{
    // True only for the listed app type ids; any other id, 0 included, gives false.
    switch (appTypeId) {
    case 13: case 17: case 18: case 19: case 20: case 21: case 29: case 36: case 38:
    case 40: case 48: case 63: case 64: case 66: case 74: case 75: case 88:
        return true;
    default:
        return false;
    }
}

// Groups app type ids into 1 to 4, with 0 for any id not listed. Every id in group 3 also makes
// IsUnixTypeFS true.
int GetSCPPlxType(unsigned long appTypeId)
{
    switch (appTypeId) {
    case 1: case 93:
        return 1;
    case 11: case 33: case 34: case 42: case 43: case 91:
        return 2;
    case 17: case 18: case 19: case 20: case 21: case 29: case 36: case 38: case 63: case 74:
        return 3;
    case 12: case 86:
        return 4;
    default:
        return 0;
    }
}

// True for exactly the three listed app type ids.
bool IsBackupSetCaseSensitive(unsigned long appTypeId)
{
    return appTypeId == 4 || appTypeId == 16 || appTypeId == 70;
}

// ================================================================ versions and times

namespace {

// Digits from pos on; returns the position behind them and sets `value`
// (as "%d" reads them) when there was at least one.
std::string::size_type readDigits(const std::string& text, std::string::size_type pos, int& value)
{
    // Only ASCII digits count, so a sign is not read. With no digit, value keeps its old value and
    // pos is returned.
    std::string::size_type end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end > pos)
        BasicConversion::fromString(value, text.substr(pos, end - pos));
    return end;
}

}  // namespace

// Both outputs start at 0. The service pack is the number right after "SP", or after the first dot
// when there is no "SP". minor follows "HPK", or else the next dot. So "SP12HPK3" gives 12 and 3,
// and "10.3" gives 3 and 0.
void ParseSPVersionInfo(std::string version, int& servicePack, int& minor)
{
    servicePack = 0;
    minor = 0;
    trimWhiteSpace(version);
    if (version.empty())
        return;
    std::string::size_type p = version.find("SP");
    if (p != std::string::npos) {
        p += 2;
    } else {
        p = version.find('.');
        if (p == std::string::npos)
            return;
        p += 1;
    }
    if (p >= version.size())
        return;
    p = readDigits(version, p, servicePack);
    if (p >= version.size())
        return;
    const std::string::size_type hpk = version.find("HPK");
    if (hpk != std::string::npos) {
        p = hpk + 3;
    } else {
        const std::string::size_type dot = version.find('.', p);
        if (dot != std::string::npos)
            p = dot + 1;
    }
    p = readDigits(version, p, minor);
    // A character left after minor's digits, other than '+' or '-', replaces minor with its code
    // minus 96. So "11.0.SP7.a" gives service pack 7 and minor 1.
    if (p < version.size() && version[p] != '+' && version[p] != '-')
        minor = static_cast<unsigned char>(version[p]) - 96;
}

// Only year, month and day are used, so the result is local midnight of that date; mktime decides
// whether daylight time applies. ts must not be null.
time_t AppTimeStampTotime_t(const tagTIMESTAMP_STRUCT* ts)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = ts->year - 1900;
    t.tm_mon = ts->month - 1;
    t.tm_mday = ts->day;
    t.tm_isdst = -1;
    return mktime(&t);
}

void GetProcessNameAndID(char* out)
{
    // Copies 10 bytes including the terminator, so out must hold at least 10 bytes.
    std::memcpy(out, "VevOvuRud", 10);
}

// Any code not listed, such as 7 or 13, gets the unknown-version text.
const char* GetExchangeVersionStr(unsigned long code)
{
    switch (code) {
    case 6: return "Exchange 55";
    case 8: return "Exchange 2000";
    case 10: return "Exchange 2003";
    case 12: return "Exchange 2007";
    case 14: return "Exchange 2010";
    case 15: return "Exchange 2013";
    case 16: return "Exchange 2016";
    case 19: return "Exchange 2019";
    default: return "Exchange unknown version";
    }
}

// Only codes 21 to 23 have a text of their own.
const char* GetSharePointVersionStr(unsigned long code)
{
    switch (code) {
    case 21: return "SharePoint 2007";
    case 22: return "SharePoint 2010";
    case 23: return "SharePoint 2013";
    default: return "SharePoint unknown version";
    }
}

// Maps onto POSIX strcasecmp; only the sign of the result is meaningful, and neither pointer may
// be null.
int _stricmp(const char* a, const char* b)
{
    return strcasecmp(a, b);
}
