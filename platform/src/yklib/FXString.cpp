// Text and path helpers.
#include "FXString.h"

#include <cstdarg>
#include <cstdio>

// The output is measured with a null-buffer vsnprintf on a va_copy, because a va_list is consumed
// once. The text is then formatted into one extra byte for the terminator, which is then cut off.
// A null format, an empty result or a formatting error gives an empty string.
std::string FXString::Format(const char* format, ...) {
    if (!format) return std::string();
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

// Each separator character ends a field, so "a,,b" with "," gives {"a","","b"} and "" gives {""}.
// The result is never empty, and empty separators return the whole text as one field.
std::vector<std::string> FXString::Split(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t pos = separators.empty() ? std::string::npos : text.find_first_of(separators, start);
        if (pos == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// Scanning resumes after each match and never rescans inserted text, so replacing "a" with "aa"
// ends. Matches do not overlap: "aaa" with "aa" to "b" gives "ba".
std::string FXString::ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(from, start);
        if (pos == std::string::npos) break;
        out.append(text, start, pos - start);
        out += to;
        start = pos + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

// Text made only of characters from chars becomes empty.
std::string FXString::TrimRight(const std::string& text, const std::string& chars) {
    size_t end = text.find_last_not_of(chars);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

namespace {
// Picks 1 to 4 bytes by range; U+00E9 gives 0xC3 0xA9. ToString keeps the value at or below
// 0x10FFFF.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
const unsigned long kReplacement = 0xFFFD;
}  // namespace

// A high surrogate followed by a low one combines: 0xD83D 0xDE00 gives 0x1F600. A lone surrogate
// or a value past 0x10FFFF becomes U+FFFD.
std::string FXString::ToString(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long u = static_cast<unsigned long>(text[i]);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
            unsigned long lo = static_cast<unsigned long>(text[i + 1]);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = kReplacement;
        appendUtf8(out, u);
    }
    return out;
}

// Bad lead bytes, stray continuation bytes, and truncated or malformed sequences each give one
// U+FFFD and advance one byte, so the next byte is tried as a new lead.
std::wstring FXString::ToWstring(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned long cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        bool ok = i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        // Code points from 0x10000 become a surrogate pair: 0x1F600 minus 0x10000 is 0xF600,
        // giving 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
        i += len;
    }
    return out;
}

// Text is left unchanged unless it starts with prefix, ignoring case; an empty prefix always
// matches.
bool FXString::RemoveLeftNoCase(std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size() || strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) != 0) return false;
    text.erase(0, prefix.size());
    return true;
}

namespace {
const char kSpace[] = " \t\r\n\f\v";
}

// Empty or all-whitespace input gives an empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(kSpace);
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

std::string ltrim(const std::string& s) {
    size_t b = s.find_first_not_of(kSpace);
    return b == std::string::npos ? std::string() : s.substr(b);
}

// Joins with exactly one slash: "a//" and "/b" give "a/b", and "/" and "b" give "/b". An empty
// side returns the other unchanged.
std::string FXPath::Append(const std::string& path, const std::string& c1) {
    if (c1.empty()) return path;
    if (path.empty()) return c1;
    size_t end = path.find_last_not_of('/');
    std::string head = end == std::string::npos ? std::string() : path.substr(0, end + 1);
    size_t start = c1.find_first_not_of('/');
    std::string tail = start == std::string::npos ? std::string() : c1.substr(start);
    return head + "/" + tail;
}

std::string FXPath::Append(const std::string& path, const std::string& c1, const std::string& c2) {
    return Append(Append(path, c1), c2);
}

// Without a client name the host name is returned as is; "h", "c", 1, 2 give "h*c*1*2".
std::string MangleHostName(const std::string& hostName, const std::string& clientName, int port1, int port2) {
    if (clientName.empty()) return hostName;
    return hostName + "*" + clientName + "*" + std::to_string(port1) + "*" + std::to_string(port2);
}
