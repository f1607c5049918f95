/*
 * Pulls string literals out of C or C++ source text, which may carry preprocessor line markers,
 * and reads SQL: a tokenizer, a statement splitter, a check of whether tokens start like an SQLite
 * statement, and a sorter of what a statement reads or creates. Reader walks the text once and
 * joins literals that only whitespace, comments or line breaks separate into one LiteralRun,
 * stamped with the file and line of its first literal. sqlTokens underlies the SQL side: splitSql,
 * leadingVerb, rowReading and normalisedSql all work on its token offsets. StatementShape decides
 * from those tokens whether a statement is shaped, and sqlStatements keeps a split only when its
 * first statement is.
 */
#include "SqlLiterals.h"

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <sqlite3.h>

#include "FXString.h"

namespace tb {

namespace {

// Identifier characters are ASCII letters, digits and underscore only; the SQL tokenizer adds
// bytes of 0x80 and up on its own.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A universal character name as UTF-8, through the UTF-16 units the
// platform's conversion takes.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    std::wstring units;
    // A code point above U+FFFF becomes a surrogate pair: for U+1F600, subtracting 0x10000 leaves
    // 0xF600, so 0xD800 + (0xF600 >> 10) = 0xD83D and 0xDC00 + (0xF600 & 0x3FF) = 0xDE00. Any
    // other value, including one past U+10FFFF, is cast to a single unit as it stands.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        units += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        units += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        units += static_cast<wchar_t>(cp);
    }
    out += FXString::ToString(units);
}

// Value of one hex digit in either case, or -1 so that callers stop at the first byte that is not
// a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Single-pass scanner: i_ is the cursor, line_ and file_ track the source position, and run_ with
// inRun_ holds the run being built until a token that is not a string literal ends it.
class Reader {
public:
    Reader(std::string_view text, const std::string& file, const std::string& onlyUnder)
        : s_(text), file_(file), onlyUnder_(onlyUnder)
    {
    }

    // Consumes the text once and returns every run found; call it only once per Reader, because
    // out_ is moved out.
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
            // Backslash-newline: step over the backslash here; newline() then steps over the
            // newline and counts the line.
            if (c == '\\' && next(1) == '\n') {  // line continuation
                i_ += 1;
                newline();
                continue;
            }
            // The same for a continuation that ends in CR LF.
            if (c == '\\' && next(1) == '\r' && next(2) == '\n') {
                i_ += 2;
                newline();
                continue;
            }
            if (c == '/' && next(1) == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                continue;
            }
            // An unterminated block comment runs to the end of the text; each newline inside it is
            // still counted.
            if (c == '/' && next(1) == '*') {
                i_ += 2;
                while (i_ < s_.size() && !(s_[i_] == '*' && next(1) == '/')) {
                    if (s_[i_] == '\n') ++line_;
                    ++i_;
                }
                i_ += 2;
                continue;
            }
            // Only a '#' that is first on its line can be a line marker; when lineMarker returns
            // false, the '#' falls through to the last branch and ends the run like any other
            // sign.
            if (c == '#' && atLineStart_ && lineMarker()) continue;
            atLineStart_ = false;
            if (c == '"') {
                literal(false);
                continue;
            }
            // An identifier followed directly by a quote may be a literal prefix; the prefix adds
            // nothing to the text, so u"x" and "x" give the same bytes.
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
                // Any other identifier, including a word before a quote that is not in the lists
                // above, ends the run; that quote then starts a new run.
                i_ = end;
                endRun();
                continue;
            }
            // Numbers and character literals are consumed whole so that a quote inside them is not
            // taken for the start of a literal; they end the run.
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
            // Any other byte is a one-byte sign and ends the run.
            ++i_;
            endRun();
        }
        // A run still open at the end of the text is kept.
        endRun();
        return std::move(out_);
    }

private:
    // Lookahead of k bytes that yields a zero char past the end, so peeking never reads outside
    // the text.
    char next(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

    // Steps over a newline and sets atLineStart_ again, so the next '#' may be read as a line
    // marker.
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
        // Scans with its own index j so that on a false return nothing is consumed and i_ still
        // points at the '#'.
        size_t j = i_ + 1;
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        if (s_.compare(j, 4, "line") == 0) {
            j += 4;
            while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        }
        // No digits after '#' or '#line' means no marker, so #define or #include lines are read as
        // ordinary tokens.
        if (j >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[j]))) return false;
        int number = 0;
        while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) number = number * 10 + (s_[j++] - '0');
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        if (j < s_.size() && s_[j] == '"') {
            std::string name;
            ++j;
            while (j < s_.size() && s_[j] != '"' && s_[j] != '\n') {
                // A backslash in the file name keeps only the byte after it, so a doubled
                // backslash becomes one.
                if (s_[j] == '\\' && j + 1 < s_.size()) ++j;
                name += s_[j++];
            }
            file_ = name;
        }
        while (j < s_.size() && s_[j] != '\n') ++j;
        // The rest of the marker line, flags included, is dropped; the cursor lands at the start
        // of the next line, which becomes line `number` of file_.
        i_ = j < s_.size() ? j + 1 : j;
        line_ = number;
        atLineStart_ = true;
        // With a prefix given, a file whose name does not start with it contributes no runs: the
        // open run is closed and whole lines are skipped until one starting with '#' and a space,
        // so a #line marker does not stop the skip.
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
        // The run records the file and line of its first literal; later literals in it only append
        // text.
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
        // Opens a run only if none is open, so a literal right after another joins the same run.
        startRun();
        ++i_;
        if (raw) {
            size_t open = s_.find('(', i_);
            if (open == std::string::npos) {
                i_ = s_.size();
                return;
            }
            // The raw delimiter is whatever lies between the quote and '(': for R"x(a)x" it is x,
            // the closing sequence is )x followed by a quote, and the body is a.
            const std::string close = ")" + std::string(s_.substr(i_, open - i_)) + "\"";
            size_t end = s_.find(close, open + 1);
            // An unclosed raw literal takes the rest of the text as its body.
            if (end == std::string::npos) end = s_.size();
            const std::string_view body = s_.substr(open + 1, end - open - 1);
            for (char ch : body)
                if (ch == '\n') ++line_;
            run_.text += body;
            // Newlines in the body were counted above because a raw literal may span lines.
            i_ = end == s_.size() ? end : end + close.size();
            return;
        }
        // A plain literal stops at its closing quote or, when unclosed, at the end of the line;
        // the newline is left for the main loop to count.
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
        // Called with i_ on the backslash and leaves i_ after the whole escape; a backslash at the
        // very end of the text adds nothing.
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
        // A hex escape takes every hex digit that follows and keeps the low 8 bits: digits 141
        // give 0x141, stored as 0x41.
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
        // Octal takes at most three digits in all: \101 is 1*64 + 0*8 + 1 = 65, and a fourth digit
        // stays plain text.
        if (e >= '0' && e <= '7') {
            unsigned value = static_cast<unsigned>(e - '0');
            for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k)
                value = value * 8 + static_cast<unsigned>(s_[i_++] - '0');
            out += static_cast<char>(value & 0xFF);
            return;
        }
        out += e;  // \\ \" \' \?
    }

    // Skips a character literal; its escapes are decoded into a discarded string only so that an
    // escaped quote or backslash does not end it early.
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
        // Greedy over identifier characters and dots, so 0x1Fu or 1.5e3f is one token.
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // A sign right after e, E, p or P belongs to the exponent, so 1e+5 and 0x1p-3 stay
            // whole.
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (next(1) == '+' || next(1) == '-')) {
                i_ += 2;
            } else if (identChar(c) || c == '.' || (c == '\'' && identChar(next(1)))) {
                ++i_;
            } else {
                break;
            }
        }
    }

    // View of the caller's text; the Reader must not outlive it.
    const std::string_view s_;
    // Current source file, replaced by each line marker that names one.
    std::string file_;
    // File-name prefix of the files to keep; empty keeps every file.
    const std::string onlyUnder_;
    size_t i_ = 0;
    // Line of the current position, counted from 1 until a marker sets it.
    int line_ = 1;
    bool atLineStart_ = true;
    bool inRun_ = false;
    LiteralRun run_;
    std::vector<LiteralRun> out_;
};

}  // namespace

// Runs of joined string literals in order of appearance, each with the file and line where it
// starts.
std::vector<LiteralRun> literalRuns(std::string_view text, const std::string& file, const std::string& onlyUnder)
{
    return Reader(text, file, onlyUnder).runs();
}

// Splits SQL into tokens given as byte offsets [begin, end) into sql; comments and whitespace
// yield no token but leave a gap between offsets, which normalisedSql relies on.
std::vector<SqlToken> sqlTokens(std::string_view sql)
{
    std::vector<SqlToken> out;
    size_t i = 0;
    const size_t n = sql.size();
    // Lookahead that yields a zero char past the end.
    auto at = [&](size_t k) { return k < n ? sql[k] : '\0'; };
    while (i < n) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '-' && at(i + 1) == '-') {
            while (i < n && sql[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            const size_t close = sql.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
            continue;
        }
        SqlToken t;
        t.begin = i;
        // Quoted strings and x'..' blobs; a doubled quote is an escaped quote, so 'it''s' is one
        // token, and an unclosed string runs to the end.
        if (c == '\'' || ((c == 'x' || c == 'X') && at(i + 1) == '\'')) {
            t.kind = SqlToken::String;
            i += c == '\'' ? 1 : 2;
            while (i < n) {
                if (sql[i] == '\'' && at(i + 1) == '\'') {
                    i += 2;
                } else if (sql[i++] == '\'') {
                    break;
                }
            }
        } else if (c == '"' || c == '`' || c == '[') {
            t.kind = SqlToken::QuotedName;
            const char close = c == '[' ? ']' : c;
            ++i;
            while (i < n) {
                // Double quotes and backticks escape themselves by doubling; a bracketed name ends
                // at its first ']'.
                if (sql[i] == close && close != ']' && at(i + 1) == close) {
                    i += 2;
                } else if (sql[i++] == close) {
                    break;
                }
            }
        } else if (identStart(c) || static_cast<unsigned char>(c) >= 0x80) {
            // Bytes 0x80 and up count as word characters, so UTF-8 names stay one word; '$' may
            // appear inside a word but does not start one.
            t.kind = SqlToken::Word;
            while (i < n && (identChar(sql[i]) || sql[i] == '$' || static_cast<unsigned char>(sql[i]) >= 0x80)) ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
            t.kind = SqlToken::Number;
            while (i < n) {
                const char d = sql[i];
                // Only e or E takes a following sign here, unlike the C reader's p as well.
                if ((d == 'e' || d == 'E') && (at(i + 1) == '+' || at(i + 1) == '-')) {
                    i += 2;
                } else if (identChar(d) || d == '.') {
                    ++i;
                } else {
                    break;
                }
            }
        } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && identChar(at(i + 1)))) {
            // ?, ?NNN, :name, @name and $name; a ':', '@' or '$' with no name after it is a sign.
            t.kind = SqlToken::Parameter;
            ++i;
            while (i < n && identChar(sql[i])) ++i;
        } else {
            // Every other byte is a one-byte sign, so <= gives two tokens.
            t.kind = SqlToken::Sign;
            ++i;
        }
        t.end = i;
        out.push_back(t);
    }
    return out;
}

namespace {

// ASCII upper-casing per byte, used for every keyword comparison so that SQL case does not matter.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isSign(std::string_view text, const SqlToken& t, char c) { return t.kind == SqlToken::Sign && text[t.begin] == c; }

// The token that closes the parenthesis opened at `open`.
size_t closing(std::string_view text, const std::vector<SqlToken>& tokens, size_t open)
{
    // Expects tokens[open] to be '('; returns the index of its matching ')', or tokens.size() when
    // unbalanced. For ( a ( b ) ) starting at 0 the depth runs 1, 2, 1, 0 and index 5 is returned.
    int depth = 0;
    for (size_t k = open; k < tokens.size(); ++k) {
        if (isSign(text, tokens[k], '(')) ++depth;
        if (isSign(text, tokens[k], ')') && --depth == 0) return k;
    }
    return tokens.size();
}

// Whether the tokens of one statement start as a statement of SQLite does:
// its first word, then what that statement has next (enough to tell it
// from words of a message that start with the same word).
class StatementShape {
public:
    // k_ is a cursor that the checks advance as they accept words; fits reads from just after the
    // verb.
    StatementShape(std::string_view sql, const std::vector<SqlToken>& tokens) : sql_(sql), t_(tokens) {}

    // The verb, or "" when the tokens from k on are no statement.
    std::string verb(size_t k)
    {
        while (sign(k, '(')) ++k;
        // Leading parentheses were skipped above, so (SELECT 1) is checked as SELECT 1.
        if (!isWord(k)) return std::string();
        const std::string v = word(k);
        k_ = k + 1;
        return fits(v) ? v : std::string();
    }

private:
    bool isWord(size_t k) const { return k < t_.size() && t_[k].kind == SqlToken::Word; }
    bool isName(size_t k) const
    {
        return k < t_.size() && (t_[k].kind == SqlToken::Word || t_[k].kind == SqlToken::QuotedName);
    }
    std::string word(size_t k) const
    {
        return isWord(k) ? upper(sql_.substr(t_[k].begin, t_[k].end - t_[k].begin)) : std::string();
    }
    bool sign(size_t k, char c) const
    {
        return k < t_.size() && t_[k].kind == SqlToken::Sign && sql_[t_[k].begin] == c;
    }
    // A statement ends after its last token or at ';'.
    bool end(size_t k) const { return k >= t_.size() || sign(k, ';'); }
    // Compares the upper-cased word at k with the list; a token that is not a word never matches,
    // since word gives an empty string.
    bool is(size_t k, std::initializer_list<const char*> words) const
    {
        const std::string w = word(k);
        for (const char* x : words)
            if (w == x) return true;
        return false;
    }
    // Advances the cursor only on a match, so optional keywords can be tried one after another.
    bool accept(std::initializer_list<const char*> words)
    {
        if (!is(k_, words)) return false;
        ++k_;
        return true;
    }
    // [schema .] name
    bool table()
    {
        if (!isName(k_)) return false;
        ++k_;
        // A dot counts as a schema separator only when a name follows it.
        if (sign(k_, '.') && isName(k_ + 1)) k_ += 2;
        return true;
    }
    // [AS] alias, INDEXED BY name, NOT INDEXED (of UPDATE and DELETE)
    void aliasAndIndex()
    {
        // After AS the next token is taken as the alias whatever it is; a bare word is an alias
        // only when it is none of the keywords that can follow the table.
        if (accept({"AS"})) {
            ++k_;
        } else if (isWord(k_) && !is(k_, {"INDEXED", "NOT", "SET", "WHERE", "RETURNING", "ORDER", "LIMIT"})) {
            ++k_;
        }
        // INDEXED BY name: after INDEXED, two more tokens, BY and the name, are skipped.
        if (accept({"INDEXED"})) {
            k_ += 2;
        } else if (is(k_, {"NOT"}) && is(k_ + 1, {"INDEXED"})) {
            k_ += 2;
        }
    }
    // Whether a word of a result column that follows it makes it an
    // expression.
    bool firstColumn()
    {
        // Example: in SELECT name FROM t, name is followed by FROM, so the column goes on and a
        // FROM is found: true. In the sentence select an item from the list, an is followed by the
        // word item, which is in no list below: false.
        accept({"DISTINCT", "ALL"});
        if (k_ >= t_.size()) return false;
        const SqlToken& t = t_[k_];
        if (t.kind != SqlToken::Word) {
            if (t.kind != SqlToken::Sign) return true;  // a value, a parameter, a quoted name
            const char c = sql_[t.begin];
            return c == '*' || c == '(' || c == '-' || c == '+' || c == '~';
        }
        // Keywords that begin an expression count at once.
        if (is(k_, {"CASE", "CAST", "NOT", "EXISTS", "NULL", "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME",
                    "CURRENT_TIMESTAMP", "RAISE"}))
            return true;
        // A plain name: a function, or a column (which only a FROM gives)
        // followed by what goes on with an expression or a list.
        if (sign(k_ + 1, '(')) return true;
        // Goes on: any sign other than ';', or a keyword that continues an expression, gives an
        // alias or starts FROM.
        const bool goesOn = (k_ + 1 < t_.size() && t_[k_ + 1].kind == SqlToken::Sign && !sign(k_ + 1, ';')) ||
                            is(k_ + 1, {"FROM", "AS", "AND", "OR", "IS", "IN", "NOT", "LIKE", "GLOB", "BETWEEN",
                                        "COLLATE", "ISNULL", "NOTNULL", "REGEXP", "MATCH"});
        if (!goesOn) return false;
        // A FROM must then come before the statement ends, so a column name with no FROM never
        // qualifies.
        for (size_t k = k_ + 1; k < t_.size() && !sign(k, ';'); ++k)
            if (is(k, {"FROM"})) return true;
        return false;
    }
    // Each branch checks what SQLite expects right after that verb; any verb not listed is not
    // shaped.
    bool fits(const std::string& v)
    {
        if (v == "SELECT") return firstColumn();
        // VALUES must be followed directly by '('.
        if (v == "VALUES") return sign(k_, '(');
        if (v == "WITH") {
            // [RECURSIVE] name [(columns)] AS [[NOT] MATERIALIZED] (
            accept({"RECURSIVE"});
            // The CTE name must be present; its optional column list is skipped up to its closing
            // ')'.
            if (!isName(k_++)) return false;
            if (sign(k_, '(')) k_ = closing(sql_, t_, k_) + 1;
            if (!accept({"AS"})) return false;
            accept({"NOT"});
            accept({"MATERIALIZED"});
            return sign(k_, '(');
        }
        if (v == "INSERT" || v == "REPLACE") {
            // INSERT OR <conflict> INTO: the word after OR is skipped without being checked, as it
            // is for UPDATE OR below.
            if (v == "INSERT" && accept({"OR"})) ++k_;
            if (!accept({"INTO"}) || !table()) return false;
            // An alias after the table name is skipped.
            if (accept({"AS"})) ++k_;
            return sign(k_, '(') || is(k_, {"VALUES", "SELECT", "DEFAULT", "WITH"});
        }
        if (v == "UPDATE") {
            if (accept({"OR"})) ++k_;
            if (!table()) return false;
            aliasAndIndex();
            return is(k_, {"SET"});
        }
        if (v == "DELETE") {
            if (!accept({"FROM"}) || !table()) return false;
            aliasAndIndex();
            return end(k_) || is(k_, {"WHERE", "RETURNING", "ORDER", "LIMIT"});
        }
        if (v == "CREATE") {
            // TEMP is optional; UNIQUE must lead to INDEX and VIRTUAL to TABLE.
            accept({"TEMP", "TEMPORARY"});
            if (accept({"UNIQUE"})) return is(k_, {"INDEX"});
            if (accept({"VIRTUAL"})) return is(k_, {"TABLE"});
            return is(k_, {"TABLE", "INDEX", "VIEW", "TRIGGER"});
        }
        if (v == "DROP") return is(k_, {"TABLE", "INDEX", "VIEW", "TRIGGER"});
        if (v == "ALTER") return is(k_, {"TABLE"});
        if (v == "PRAGMA") return table() && (end(k_) || sign(k_, '=') || sign(k_, '('));
        if (v == "BEGIN") {
            accept({"DEFERRED", "IMMEDIATE", "EXCLUSIVE"});
            accept({"TRANSACTION"});
            return end(k_);
        }
        if (v == "COMMIT" || v == "END") {
            accept({"TRANSACTION"});
            return end(k_);
        }
        if (v == "ROLLBACK") {
            accept({"TRANSACTION"});
            // ROLLBACK TO [SAVEPOINT] must name the savepoint.
            if (accept({"TO"})) {
                accept({"SAVEPOINT"});
                if (!isName(k_++)) return false;
            }
            return end(k_);
        }
        if (v == "SAVEPOINT" || v == "RELEASE" || v == "DETACH") {
            if (v == "RELEASE") accept({"SAVEPOINT"});
            if (v == "DETACH") accept({"DATABASE"});
            // Exactly one name, then the end.
            return isName(k_) && end(k_ + 1);
        }
        if (v == "ANALYZE" || v == "REINDEX" || v == "VACUUM") {
            if (end(k_)) return true;
            // Bare, or with one name; only VACUUM may add INTO after the name.
            return table() && (end(k_) || (v == "VACUUM" && is(k_, {"INTO"})));
        }
        if (v == "ATTACH") {
            // ATTACH is shaped when an AS within the statement is followed by a single name and
            // the end.
            for (size_t k = k_; !end(k); ++k)
                if (is(k, {"AS"})) return isName(k + 1) && end(k + 2);
            return false;
        }
        if (v == "EXPLAIN") {
            // QUERY must be followed by PLAN; the rest is checked as a statement of its own by a
            // fresh shape starting at the cursor.
            if (accept({"QUERY"}) && !accept({"PLAN"})) return false;
            return !StatementShape(sql_, t_).verb(k_).empty();
        }
        return false;
    }

    std::string_view sql_;
    const std::vector<SqlToken>& t_;
    size_t k_ = 0;
};

// Trims ASCII whitespace at both ends of a view without copying.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Splits text into statements at semicolons, giving each statement's text without its ';' and
// naming its verb.
std::vector<SqlStatement> splitSql(std::string_view text)
{
    std::vector<SqlStatement> out;
    const std::vector<SqlToken> tokens = sqlTokens(text);
    size_t start = 0;  // of the statement being read, in text
    size_t first = 0;  // its first token
    // k runs one past the last token so that the tail after the last ';' is handled as a statement
    // too.
    for (size_t k = 0; k <= tokens.size(); ++k) {
        const bool last = k == tokens.size();
        if (!last && !(tokens[k].kind == SqlToken::Sign && text[tokens[k].begin] == ';')) continue;
        const size_t stop = last ? text.size() : tokens[k].begin;
        // A ';' splits only where sqlite3_complete reports the text so far, ';' included, as a
        // complete statement, so semicolons inside a CREATE TRIGGER body do not split it.
        if (!last && !sqlite3_complete(std::string(text.substr(start, stop + 1 - start)).c_str())) continue;
        // A statement wrapped whole in parentheses is the one inside (a
        // subquery written on its own).
        size_t from = first, to = k;
        // Example: (SELECT 1) gives tokens ( SELECT 1 ); the '(' at from closes at to - 1, so one
        // layer is peeled and the text becomes SELECT 1. For (a) + (b) the first '(' closes early
        // and nothing is peeled.
        while (to - from >= 2 && isSign(text, tokens[from], '(') && isSign(text, tokens[to - 1], ')') &&
               closing(text, tokens, from) == to - 1) {
            ++from;
            --to;
        }
        // A statement with no tokens, as between two adjacent semicolons, is dropped.
        if (from < to) {
            const std::vector<SqlToken> own(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                            tokens.begin() + static_cast<std::ptrdiff_t>(to));
            SqlStatement st;
            // Unpeeled text runs from the last split point and is trimmed of whitespace only, so a
            // leading comment stays; peeled text runs from the first inner token to the last.
            st.text = from == first ? std::string(trimmed(text.substr(start, stop - start)))
                                    : std::string(text.substr(tokens[from].begin, tokens[to - 1].end - tokens[from].begin));
            st.verb = StatementShape(text, own).verb(0);
            st.shaped = !st.verb.empty();
            // When not shaped, verb is still the first word upper-cased, or empty when the
            // statement has no word.
            if (!st.shaped) {
                size_t w = 0;
                while (w < own.size() && own[w].kind != SqlToken::Word) ++w;
                if (w < own.size()) st.verb = upper(text.substr(own[w].begin, own[w].end - own[w].begin));
            }
            out.push_back(std::move(st));
        }
        // The next statement's text starts just after this ';'.
        start = stop + 1;
        first = k + 1;
    }
    return out;
}

// Returns nothing at all when the first statement is not shaped, so text that merely begins like
// prose yields no statements.
std::vector<SqlStatement> sqlStatements(std::string_view text)
{
    std::vector<SqlStatement> out = splitSql(text);
    if (!out.empty() && !out[0].shaped) out.clear();
    return out;
}

// Looks only at the first word after any '(' and matches it against the known verbs, with no check
// of what follows; for select an item it returns SELECT.
std::string leadingVerb(std::string_view text)
{
    const std::vector<SqlToken> t = sqlTokens(text);
    size_t k = 0;
    while (k < t.size() && isSign(text, t[k], '(')) ++k;
    if (k == t.size() || t[k].kind != SqlToken::Word) return std::string();
    const std::string word = upper(text.substr(t[k].begin, t[k].end - t[k].begin));
    for (const char* v : {"ALTER", "ANALYZE", "ATTACH", "BEGIN", "COMMIT", "CREATE", "DELETE", "DETACH", "DROP", "END",
                          "EXPLAIN", "INSERT", "PRAGMA", "REINDEX", "RELEASE", "REPLACE", "ROLLBACK", "SAVEPOINT",
                          "SELECT", "UPDATE", "VACUUM", "VALUES", "WITH"})
        if (word == v) return word;
    return std::string();
}

// Verbs whose statement is itself a query over rows.
bool readsOrWritesRows(const std::string& verb)
{
    for (const char* v : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH", "VALUES"})
        if (verb == v) return true;
    return false;
}

// Sorts a statement into a query to run with its text, a statement that reads every row, or
// neither; for CREATE TABLE or VIEW it also records the name made.
RowReading rowReading(std::string_view statement)
{
    RowReading out;
    const std::vector<SqlToken> t = sqlTokens(statement);
    size_t k = 0;
    while (k < t.size() && isSign(statement, t[k], '(')) ++k;
    auto word = [&](size_t at) {
        return at < t.size() && t[at].kind == SqlToken::Word ? upper(statement.substr(t[at].begin, t[at].end - t[at].begin))
                                                             : std::string();
    };
    const std::string verb = word(k);
    // For row verbs the whole statement is the query.
    if (readsOrWritesRows(verb)) {
        out.kind = RowReading::Query;
        out.query = std::string(statement);
        return out;
    }
    if (verb == "ANALYZE" || verb == "VACUUM" || verb == "REINDEX") {
        out.kind = RowReading::EveryRow;
        return out;
    }
    if (verb == "PRAGMA") {
        // PRAGMA [schema.]name ...
        size_t name = k + 1;
        if (name + 1 < t.size() && isSign(statement, t[name + 1], '.')) name += 2;
        const std::string pragma = word(name);
        for (const char* p : {"INTEGRITY_CHECK", "QUICK_CHECK", "FOREIGN_KEY_CHECK", "OPTIMIZE"})
            if (pragma == p) out.kind = RowReading::EveryRow;
        return out;
    }
    if (verb != "CREATE") return out;
    ++k;
    // A TEMP or TEMPORARY keyword marks the object temporary.
    const bool temporary = word(k) == "TEMP" || word(k) == "TEMPORARY";
    if (temporary) ++k;
    const std::string what = word(k++);
    if (what != "TABLE" && what != "VIEW") return out;
    // IF NOT EXISTS is skipped.
    if (word(k) == "IF" && word(k + 1) == "NOT" && word(k + 2) == "EXISTS") k += 3;
    // With schema.name, a schema spelled temp in any case also makes the object temporary.
    if (k + 2 < t.size() && isSign(statement, t[k + 1], '.')) {
        out.temporary = upper(statement.substr(t[k].begin, t[k].end - t[k].begin)) == "TEMP";
        k += 2;
    }
    if (k >= t.size()) return out;
    // The name is kept as written, quotes or brackets included.
    out.creates = std::string(statement.substr(t[k].begin, t[k].end - t[k].begin));
    out.temporary = out.temporary || temporary;
    out.view = what == "VIEW";
    ++k;
    // Only a view's column list is skipped before AS; a table with a column definition list has
    // '(' where AS is looked for, so its kind is not set.
    if (what == "VIEW" && k < t.size() && isSign(statement, t[k], '(')) k = closing(statement, t, k) + 1;
    if (word(k) != "AS" || k + 1 >= t.size()) return out;
    out.kind = RowReading::Query;
    // The query is everything after AS, trimmed: CREATE VIEW v AS SELECT 1 gives SELECT 1.
    out.query = std::string(trimmed(statement.substr(t[k + 1].begin)));
    return out;
}

// Rewrites SQL with comments dropped and each gap between tokens, whatever it held, as one space;
// tokens that touch stay joined. SELECT  a, then a newline, then b -- x becomes SELECT a, b.
std::string normalisedSql(std::string_view sql)
{
    std::string out;
    size_t previous = std::string_view::npos;
    for (const SqlToken& t : sqlTokens(sql)) {
        if (previous != std::string_view::npos && t.begin > previous) out += ' ';
        out.append(sql.substr(t.begin, t.end - t.begin));
        previous = t.end;
    }
    return out;
}

}  // namespace tb
