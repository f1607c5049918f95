// Text conversions of property values, the splitter of stored texts and the
// list escaping.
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

// ================================================================ conversions

namespace {

// Matches the characters the C locale's isspace accepts, space plus the control range from tab
// through carriage return, without consulting the current locale.
inline bool isCSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns c's value as a digit in base, or -1 when c is no digit or its value is not below base;
// letters count in either case, so 'F' gives 15 in base 16 but is rejected in base 10.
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
    // Set once at least one digit was consumed; white space or a lone sign leaves it false, so the
    // callers report failure and their targets stay unchanged.
    bool found = false;
    bool negative = false;
    bool overflow = false;  // the magnitude exceeds 64 bits
    // Digit value without the sign; it stops changing once overflow is set.
    unsigned long long magnitude = 0;
};

// Reads digits up to the first non-digit and ignores the rest, so "12abc" gives 12; a null pointer
// gives a result with found false.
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
    // The prefix is skipped only when a hex digit follows it, so "0x" and "0xg" read as the single
    // digit 0 and stop at the x.
    if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        digitValue(static_cast<unsigned char>(s[2]), 16) >= 0)
        s += 2;
    const unsigned long long ubase = static_cast<unsigned long long>(base);
    for (int d; (d = digitValue(static_cast<unsigned char>(*s), base)) >= 0; ++s) {
        r.found = true;
        // After overflow the remaining digits are still consumed but no longer added.
        if (r.overflow)
            continue;
        const unsigned long long ud = static_cast<unsigned long long>(d);
        // Checked before multiplying: magnitude*base+d fits in 64 bits exactly when magnitude is
        // at most (ULLONG_MAX-d)/base.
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
    // A negative number may reach one past LLONG_MAX, so "-9223372036854775808" has magnitude
    // 2^63, passes the check and becomes LLONG_MIN through the unsigned negation, while
    // "9223372036854775808" saturates to LLONG_MAX.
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
    // An overflowing magnitude gives ULLONG_MAX even with a minus sign; otherwise "-1" gives
    // ULLONG_MAX and "-5" gives ULLONG_MAX-4.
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
    // Without digits out keeps its previous value. For a 16-bit short, "70000" keeps its low bits
    // and gives 70000-65536 = 4464.
    long long v;
    if (scanSigned(text, v))
        out = static_cast<T>(v);
}

template <class T>
void readUnsigned(T& out, const char* text, int base = 10)
{
    // Serves every unsigned target and, with base 16, the hex readers; "-1" read into an unsigned
    // int leaves all its bits set.
    unsigned long long v;
    if (scanUnsigned(text, base, v))
        out = static_cast<T>(v);
}

template <class T>
void writeInteger(T value, std::string& out, int base = 10, bool hexPrefix = false)
{
    // 32 bytes cover the longest case, 20 decimal digits plus a sign or the prefix plus 16 hex
    // digits; to_chars writes lowercase digits and no terminator, so the text ends at res.ptr.
    char buf[32];
    char* p = buf;
    if (hexPrefix) {
        *p++ = '0';
        *p++ = 'x';
    }
    const auto res = std::to_chars(p, buf + sizeof buf, value, base);
    out.assign(buf, res.ptr);
}

void writeFixed(double value, std::string& out)
{
    char buf[64];
    // %f always prints six decimals and every integer digit, so 1.5 gives "1.500000"; snprintf
    // returns the full length needed even when it had to cut the output.
    const int n = std::snprintf(buf, sizeof buf, "%f", value);
    // A negative return is an output error, after which the text is emptied.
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
    // The second pass needs one byte more for the terminator, which resize drops again; 1e100
    // takes 101 integer digits plus ".000000", 108 characters.
    std::snprintf(&big[0], big.size(), "%f", value);
    big.resize(static_cast<size_t>(n));
    out.swap(big);
}

bool readBool(const char* text)
{
    // Only null, empty, a text starting with '0' and exactly "false" read as false, so "01" gives
    // false while "no", "False" and "off" give true.
    if (text == nullptr || text[0] == '\0' || text[0] == '0')
        return false;
    return std::strcmp(text, "false") != 0;
}

}  // namespace

// Booleans are written as "1" and "0", which readBool maps back to true and false.
void BasicConversion::toString(bool value, std::string& out) { out.assign(value ? "1" : "0"); }
void BasicConversion::toString(char value, std::string& out)
{
    // A NUL char becomes the empty string, and reading an empty string takes its terminator as
    // '\0', so the round trip holds.
    if (value == '\0')
        out.clear();
    else
        out.assign(1, value);
}
// Stored as that single byte, not as a number.
void BasicConversion::toString(unsigned char value, std::string& out) { toString(static_cast<char>(value), out); }
void BasicConversion::toString(short value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned short value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(int value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned int value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(long long value, std::string& out) { writeInteger(value, out); }
void BasicConversion::toString(unsigned long long value, std::string& out) { writeInteger(value, out); }
// Goes through the six-decimal fixed format, so digits below 1e-6 are lost: 1e-7 is written as
// "0.000000".
void BasicConversion::toString(float value, std::string& out) { writeFixed(static_cast<double>(value), out); }
void BasicConversion::toString(double value, std::string& out) { writeFixed(value, out); }

void BasicConversion::toHexString(unsigned short value, std::string& out) { writeInteger(value, out, 16, true); }
void BasicConversion::toHexString(unsigned int value, std::string& out) { writeInteger(value, out, 16, true); }
void BasicConversion::toHexString(unsigned long value, std::string& out) { writeInteger(value, out, 16, true); }
void BasicConversion::toHexString(long long value, std::string& out)
{
    // The value is reinterpreted as unsigned, so -1 is written as "0xffffffffffffffff", which
    // fromHexString(long long&) reads back to -1.
    writeInteger(static_cast<unsigned long long>(value), out, 16, true);
}
void BasicConversion::toHexString(unsigned long long value, std::string& out) { writeInteger(value, out, 16, true); }

void BasicConversion::fromString(bool& out, const char* text) { out = readBool(text); }
// Takes only the first character; a null pointer gives '\0'.
void BasicConversion::fromString(char& out, const char* text) { out = text != nullptr ? text[0] : '\0'; }
void BasicConversion::fromString(unsigned char& out, const char* text)
{
    out = text != nullptr ? static_cast<unsigned char>(text[0]) : 0;
}
// Integer readers accept leading white space, a sign and trailing text after the digits.
void BasicConversion::fromString(short& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned short& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(int& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned int& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(long& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned long& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(long long& out, const char* text) { readSigned(out, text); }
void BasicConversion::fromString(unsigned long long& out, const char* text) { readUnsigned(out, text); }
void BasicConversion::fromString(float& out, const char* text)
{
    if (text == nullptr)
        return;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // Assigned only when strtof consumed something, so "abc" leaves out unchanged while "1.5kg"
    // gives 1.5.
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

// The std::string overloads pass c_str to the matching pointer overload, so text after an embedded
// NUL is ignored.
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

// An optional 0x or 0X may follow the sign, so "ff" and "0xFF" both give 255, while "10" gives 16.
void BasicConversion::fromHexString(unsigned short& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
void BasicConversion::fromHexString(unsigned int& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
void BasicConversion::fromHexString(unsigned long& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
// Read through the 64-bit unsigned path, so "0xffffffffffffffff" becomes -1 after narrowing.
void BasicConversion::fromHexString(long long& out, const std::string& text) { readUnsigned(out, text.c_str(), 16); }
void BasicConversion::fromHexString(unsigned long long& out, const std::string& text)
{
    readUnsigned(out, text.c_str(), 16);
}

// ================================================================ splitting and escaping

bool NthDelimiter::operator()(char c)
{
    // With n_ zero every character matches. Otherwise only the n_-th delimiter answers true: with
    // n_ 2 over "a,b,c,d" only the second comma does, and later commas push seen_ past n_ and
    // answer false.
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

// Splits text_ at every separator and keeps empty parts, so "a,,b," gives "a", "", "b", "". The
// parts are appended after whatever components_ already holds, and the reference returned belongs
// to this parser.
std::vector<std::string>& StringParser::getComponents(int n)
{
    int count = 0;
    // An empty text yields no part at all, not one empty part.
    if (!text_.empty()) {
        std::string::size_type start = 0;
        for (;;) {
            ++count;
            const std::string::size_type sep = text_.find(separator_, start);
            if (sep == std::string::npos) {
                // With no separator left, the rest of the text, empty after a trailing separator,
                // is the last part.
                components_.emplace_back(text_, start);
                break;
            }
            components_.emplace_back(text_, start, sep - start);
            start = sep + 1;
        }
    }
    // Pads with empty strings so that indexes up to n-1 are valid: "a,b" with n 4 gives "a", "b",
    // "", "", while an n at or below the count adds nothing.
    if (n > count)
        components_.resize(components_.size() + static_cast<size_t>(n - count));
    return components_;
}

void trimWhiteSpace(std::string& text)
{
    // Only ASCII white space is trimmed; bytes of 0x80 and above stay whatever the locale.
    auto isTrimmable = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x80 && isCSpace(u);
    };
    std::string::size_type first = 0;
    while (first < text.size() && isTrimmable(text[first]))
        ++first;
    std::string::size_type last = text.size();
    // last never passes first, so a text of only white space ends up empty.
    while (last > first && isTrimmable(text[last - 1]))
        --last;
    if (first != 0 || last != text.size())
        text = text.substr(first, last - first);
}

// Writes from as to followed by '1' and to itself as to followed by '2'; with ' ' and '+', "a b+c"
// becomes "a+1b+2c". The text is replaced in place and returned.
std::string& transform_string_encode(std::string& text, char from, char to)
{
    // An empty item becomes a single backquote so it still leaves a mark in a list; decoding "`"
    // gives the empty text again.
    if (text.empty()) {
        text.assign(1, '`');
        return text;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 2);
    std::string::size_type i = 0;
    // Doubled because decoding always drops one leading backquote: "`x" is stored as "``x" and
    // decodes to "`x".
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

// Drops one leading backquote, turns to followed by '1' into from and to followed by any other
// character into to, both characters being used up; a to at the very end is kept.
std::string& transform_string_decode(std::string& text, char from, char to)
{
    if (text.empty())
        return text;
    std::string out;
    out.reserve(text.size());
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

// Joins the encoded items with delimiter, so {"", "a b"} with ',' gives "`,a+1b", and an empty
// vector gives the empty text.
std::string encodeStringList(const std::vector<std::string>& items, char delimiter)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            out.push_back(delimiter);
        std::string item(items[i]);
        out.append(transform_string_encode(item, ' ', '+'));
    }
    return out;
}

// Appends the decoded parts to items without clearing it; the empty text adds nothing and "`" adds
// one empty item.
void decodeStringList(const std::string& text, std::vector<std::string>& items, char delimiter)
{
    StringParser parser(text, delimiter);
    for (std::string& part : parser.getComponents(0))
        items.push_back(transform_string_decode(part, ' ', '+'));
}
