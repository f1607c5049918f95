// Text and path helpers (libYkLib).
#pragma once
#include <strings.h>
#include <string>
#include <vector>

class FXString : public std::string {
public:
    using std::string::string;
    FXString() = default;
    FXString(const std::string& s) : std::string(s) {}

    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Splits at any of the separator characters; empty pieces kept.
    static std::vector<std::string> Split(const std::string& text, const std::string& separators);
    static std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);
    // Removes every trailing character found in chars.
    static std::string TrimRight(const std::string& text, const std::string& chars = " \t\r\n");
    static std::string ToString(const std::wstring& text);   // UTF-16 units to UTF-8
    static std::wstring ToWstring(const std::string& text);  // UTF-8 to UTF-16 units
    // Removes prefix from the left of text when it is there (ASCII case ignored).
    static bool RemoveLeftNoCase(std::string& text, const std::string& prefix);
    // Case-sensitive prefix test.
    static bool MatchLeft(const std::string& text, const std::string& prefix) {
        return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
    }
    static int CompareNoCase(const char* a, const char* b) { return strcasecmp(a, b); }
    static int CompareNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }
};

std::string trim(const std::string& s);
std::string ltrim(const std::string& s);

class FXPath {
public:
    // Appends each component with one '/' between; returns the new path.
    static std::string Append(const std::string& path, const std::string& c1);
    static std::string Append(const std::string& path, const std::string& c1, const std::string& c2);
};

// "<host>*<client>*<port1>*<port2>" (host name alone when client is empty).
std::string MangleHostName(const std::string& hostName, const std::string& clientName, int port1, int port2);
