#include "SqlLiterals.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "FXString.h"

namespace tb {

namespace {

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A universal character name as UTF-8, through the UTF-16 units the
// platform's conversion takes.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    std::wstring units;
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        units += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        units += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        units += static_cast<wchar_t>(cp);
    }
    out += FXString::ToString(units);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(std::string_view text, const std::string& file, const std::string& onlyUnder)
        : s_(text), file_(file), onlyUnder_(onlyUnder)
    {
    }

    std::vector<LiteralRun> runs()
    {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                newline();
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                continue;
            }
            if (c == '\\' && next(1) == '\n') {  // line continuation
                i_ += 1;
                newline();
                continue;
            }
            if (c == '\\' && next(1) == '\r' && next(2) == '\n') {
                i_ += 2;
                newline();
                continue;
            }
            if (c == '/' && next(1) == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                continue;
            }
            if (c == '/' && next(1) == '*') {
                i_ += 2;
                while (i_ < s_.size() && !(s_[i_] == '*' && next(1) == '/')) {
                    if (s_[i_] == '\n') ++line_;
                    ++i_;
                }
                i_ += 2;
                continue;
            }
            if (c == '#' && atLineStart_ && lineMarker()) continue;
            atLineStart_ = false;
            if (c == '"') {
                literal(false);
                continue;
            }
            if (identStart(c)) {
                size_t end = i_;
                while (end < s_.size() && identChar(s_[end])) ++end;
                const std::string_view word = s_.substr(i_, end - i_);
                if (end < s_.size() && s_[end] == '"') {
                    if (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR") {
                        i_ = end;
                        literal(true);
                        continue;
                    }
                    if (word == "u8" || word == "u" || word == "U" || word == "L") {
                        i_ = end;
                        literal(false);
                        continue;
                    }
                }
                i_ = end;
                endRun();
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c)) ||
                (c == '.' && std::isdigit(static_cast<unsigned char>(next(1))))) {
                number();
                endRun();
                continue;
            }
            if (c == '\'') {
                charLiteral();
                endRun();
                continue;
            }
            ++i_;
            endRun();
        }
        endRun();
        return std::move(out_);
    }

private:
    char next(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

    void newline()
    {
        ++i_;
        ++line_;
        atLineStart_ = true;
    }

    // "# <line> \"<file>\" <flags>" (or "#line <line> \"<file>\""): the next
    // line is that line of that file. Any other directive is read as tokens
    // (a #define's body holds literals too).
    bool lineMarker()
    {
        size_t j = i_ + 1;
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        if (s_.compare(j, 4, "line") == 0) {
            j += 4;
            while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        }
        if (j >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[j]))) return false;
        int number = 0;
        while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) number = number * 10 + (s_[j++] - '0');
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        if (j < s_.size() && s_[j] == '"') {
            std::string name;
            ++j;
            while (j < s_.size() && s_[j] != '"' && s_[j] != '\n') {
                if (s_[j] == '\\' && j + 1 < s_.size()) ++j;
                name += s_[j++];
            }
            file_ = name;
        }
        while (j < s_.size() && s_[j] != '\n') ++j;
        i_ = j < s_.size() ? j + 1 : j;
        line_ = number;
        atLineStart_ = true;
        if (!onlyUnder_.empty() && file_.compare(0, onlyUnder_.size(), onlyUnder_) != 0) {
            // Up to the next line marker.
            endRun();
            while (i_ < s_.size() && !(s_[i_] == '#' && i_ + 1 < s_.size() && s_[i_ + 1] == ' ')) {
                const size_t eol = s_.find('\n', i_);
                i_ = eol == std::string::npos ? s_.size() : eol + 1;
            }
        }
        return true;
    }

    void startRun()
    {
        if (inRun_) return;
        inRun_ = true;
        run_ = LiteralRun{std::string(), file_, line_};
    }

    void endRun()
    {
        if (!inRun_) return;
        inRun_ = false;
        out_.push_back(std::move(run_));
    }

    // At the opening quote.
    void literal(bool raw)
    {
        startRun();
        ++i_;
        if (raw) {
            size_t open = s_.find('(', i_);
            if (open == std::string::npos) {
                i_ = s_.size();
                return;
            }
            const std::string close = ")" + std::string(s_.substr(i_, open - i_)) + "\"";
            size_t end = s_.find(close, open + 1);
            if (end == std::string::npos) end = s_.size();
            const std::string_view body = s_.substr(open + 1, end - open - 1);
            for (char ch : body)
                if (ch == '\n') ++line_;
            run_.text += body;
            i_ = end == s_.size() ? end : end + close.size();
            return;
        }
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            if (s_[i_] != '\\') {
                run_.text += s_[i_++];
                continue;
            }
            escape(run_.text);
        }
        if (i_ < s_.size() && s_[i_] == '"') ++i_;
    }

    // At a backslash inside a plain literal.
    void escape(std::string& out)
    {
        ++i_;
        if (i_ >= s_.size()) return;
        const char e = s_[i_++];
        switch (e) {
        case 'n': out += '\n'; return;
        case 't': out += '\t'; return;
        case 'r': out += '\r'; return;
        case 'a': out += '\a'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'v': out += '\v'; return;
        case '\n': ++line_; return;  // a continued line inside the literal
        case 'x': {
            unsigned value = 0;
            while (i_ < s_.size() && hexValue(s_[i_]) >= 0) value = value * 16 + static_cast<unsigned>(hexValue(s_[i_++]));
            out += static_cast<char>(value & 0xFF);
            return;
        }
        case 'u':
        case 'U': {
            std::uint32_t cp = 0;
            for (int k = 0; k < (e == 'u' ? 4 : 8) && i_ < s_.size() && hexValue(s_[i_]) >= 0; ++k)
                cp = cp * 16 + static_cast<std::uint32_t>(hexValue(s_[i_++]));
            appendUtf8(out, cp);
            return;
        }
        default:
            break;
        }
        if (e >= '0' && e <= '7') {
            unsigned value = static_cast<unsigned>(e - '0');
            for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k)
                value = value * 8 + static_cast<unsigned>(s_[i_++] - '0');
            out += static_cast<char>(value & 0xFF);
            return;
        }
        out += e;  // \\ \" \' \?
    }

    void charLiteral()
    {
        ++i_;
        std::string ignored;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') {
            if (s_[i_] == '\\')
                escape(ignored);
            else
                ++i_;
        }
        if (i_ < s_.size() && s_[i_] == '\'') ++i_;
    }

    // A preprocessing number, digit separators and exponent signs included.
    void number()
    {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (next(1) == '+' || next(1) == '-')) {
                i_ += 2;
            } else if (identChar(c) || c == '.' || (c == '\'' && identChar(next(1)))) {
                ++i_;
            } else {
                break;
            }
        }
    }

    const std::string_view s_;
    std::string file_;
    const std::string onlyUnder_;
    size_t i_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
    bool inRun_ = false;
    LiteralRun run_;
    std::vector<LiteralRun> out_;
};

}  // namespace

std::vector<LiteralRun> literalRuns(std::string_view text, const std::string& file, const std::string& onlyUnder)
{
    return Reader(text, file, onlyUnder).runs();
}

std::string sqlStatementWord(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t end = i;
    while (end < text.size() && identChar(text[end])) ++end;
    const std::string word = text.substr(i, end - i);
    for (const char* w : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "REPLACE"})
        if (word == w) return word;
    return std::string();
}

}  // namespace tb
