// Text conversions of property values, the splitter of stored texts, and the
// escaping that lets several texts share one value.
#pragma once

#include <string>
#include <vector>

// Conversions between native values and their stored texts.
//
// toString/toHexString replace `out`. fromString/fromHexString read a value
// from the start of `text` as the scanf conversion of the type would (leading
// white space skipped, the number read as far as it goes, the rest ignored; a
// value out of range is narrowed as scanf narrows it) and leave `out` untouched
// when the text does not begin with a number. They never throw and never have
// undefined behaviour, whatever the text.
class BasicConversion {
public:
    static void toString(bool value, std::string& out);
    static void toString(char value, std::string& out);
    static void toString(unsigned char value, std::string& out);
    static void toString(short value, std::string& out);
    static void toString(unsigned short value, std::string& out);
    static void toString(int value, std::string& out);
    static void toString(unsigned int value, std::string& out);
    static void toString(long value, std::string& out);
    static void toString(unsigned long value, std::string& out);
    static void toString(long long value, std::string& out);
    static void toString(unsigned long long value, std::string& out);
    static void toString(float value, std::string& out);
    static void toString(double value, std::string& out);

    static void toHexString(unsigned short value, std::string& out);
    static void toHexString(unsigned int value, std::string& out);
    static void toHexString(unsigned long value, std::string& out);
    static void toHexString(long long value, std::string& out);
    static void toHexString(unsigned long long value, std::string& out);

    static void fromString(bool& out, const std::string& text);
    static void fromString(char& out, const std::string& text);
    static void fromString(unsigned char& out, const std::string& text);
    static void fromString(short& out, const std::string& text);
    static void fromString(unsigned short& out, const std::string& text);
    static void fromString(int& out, const std::string& text);
    static void fromString(unsigned int& out, const std::string& text);
    static void fromString(long& out, const std::string& text);
    static void fromString(unsigned long& out, const std::string& text);
    static void fromString(long long& out, const std::string& text);
    static void fromString(unsigned long long& out, const std::string& text);
    static void fromString(float& out, const std::string& text);
    static void fromString(double& out, const std::string& text);
    // Text "conversion", so that templates over the value type also serve texts.
    static void fromString(std::string& out, const std::string& text) { out = text; }
    static void toString(const std::string& value, std::string& out) { out = value; }
    static void toString(const char* value, std::string& out) { out = value ? value : ""; }

    // The same readers over a NUL-terminated text (no copy is made); a null
    // text reads as the empty text.
    static void fromString(bool& out, const char* text);
    static void fromString(char& out, const char* text);
    static void fromString(unsigned char& out, const char* text);
    static void fromString(short& out, const char* text);
    static void fromString(unsigned short& out, const char* text);
    static void fromString(int& out, const char* text);
    static void fromString(unsigned int& out, const char* text);
    static void fromString(long& out, const char* text);
    static void fromString(unsigned long& out, const char* text);
    static void fromString(long long& out, const char* text);
    static void fromString(unsigned long long& out, const char* text);
    static void fromString(float& out, const char* text);
    static void fromString(double& out, const char* text);
    static void fromString(std::string& out, const char* text) { out = text ? text : ""; }

    // Hexadecimal readers accept the text with or without the 0x prefix.
    static void fromHexString(unsigned short& out, const std::string& text);
    static void fromHexString(unsigned int& out, const std::string& text);
    static void fromHexString(unsigned long& out, const std::string& text);
    static void fromHexString(long long& out, const std::string& text);
    static void fromHexString(unsigned long long& out, const std::string& text);
};

// Predicate that is true at the n-th `delimiter` of a text (at once for n 0).
class NthDelimiter {
public:
    NthDelimiter(int n, char delimiter) : seen_(0), n_(n), delimiter_(delimiter) {}
    bool operator()(char c);

private:
    int seen_;
    int n_;
    char delimiter_;
};

// Splits a text at every separator: k separators give k+1 components (empty
// ones kept), an empty text gives none. getComponents(n) pads with empty
// components up to n and never cuts; each call appends another set.
class StringParser {
public:
    StringParser(const std::string& text, char separator);
    virtual ~StringParser();
    std::vector<std::string>& getComponents(int n);

private:
    std::vector<std::string> components_;
    std::string text_;
    char separator_;
};

// Removes ASCII white space (space, \t, \n, \v, \f, \r) from both ends, in
// place; bytes of 0x80 and above are never removed.
void trimWhiteSpace(std::string& text);

// Escapes `text` in place so that it holds no `from` character: an empty text
// becomes one backquote, a leading backquote is doubled, each `from` becomes
// `to` '1' and each `to` becomes `to` '2'. Returns the text.
std::string& transform_string_encode(std::string& text, char from, char to);
// Undoes transform_string_encode with the same pair, in place. A `to` at the
// very end of the text (never produced by the encoder) is kept.
std::string& transform_string_decode(std::string& text, char from, char to);

// List texts: each item encoded with (' ', '+') and joined with `delimiter`
// (no delimiter before the first item or after the last; an empty list is the
// empty text).
std::string encodeStringList(const std::vector<std::string>& items, char delimiter = ' ');
// Splits at `delimiter` and decodes each item with (' ', '+'); the items are
// appended to `items`. The empty text gives no item.
void decodeStringList(const std::string& text, std::vector<std::string>& items, char delimiter = ' ');
