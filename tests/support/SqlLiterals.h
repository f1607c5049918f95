// The string literals of a C++ text as the compiler joins them: each run of
// adjacent literals (plain ones with their escapes, raw ones R"x(...)x",
// with or without an encoding prefix) becomes one text, as translation
// joins them. Whitespace, comments, line continuations and the line markers
// of preprocessed output ("# 12 \"file\" 1") between two literals do not
// end a run; any other token does. In preprocessed output the markers also
// tell which source file and line each run comes from. Then the SQL
// statements such a text holds, however they are written.
//
// The tests that read the SQL statements of the reference back end use it
// on the preprocessed back-end sources (where macros are expanded) and on
// the sources themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

struct LiteralRun {
    std::string text;  // the joined, unescaped text
    std::string file;  // where the run's first literal stands
    int line = 0;
};

// The literal runs of text, in order. `file` names the text until a line
// marker names another. With `onlyUnder` given, the lines of files whose
// path does not start with it are passed over unread (the system's headers
// in a preprocessed source).
std::vector<LiteralRun> literalRuns(std::string_view text, const std::string& file,
                                    const std::string& onlyUnder = std::string());

// One token of an SQL text: a word (keyword or plain name), a quoted name
// ("x", `x`, [x]), a string or blob literal, a number, a parameter (?1, :a,
// @a, $a) or one sign. Blanks and comments ("--" to the line's end, "/* */")
// are no tokens.
struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Parameter, Sign };
    Kind kind = Sign;
    size_t begin = 0;  // where it stands in the text
    size_t end = 0;
};
std::vector<SqlToken> sqlTokens(std::string_view sql);

// One statement of an SQL text.
struct SqlStatement {
    std::string text;  // as written, without its ';' and the blanks around it
    std::string verb;  // its first word in capitals: SELECT, INSERT, CREATE, PRAGMA, ...
    bool shaped = false;  // it starts as a statement does (see sqlStatements)
};

// Every statement of an SQL text, as SQLite reads them: a ';' ends one
// where SQLite's own reading says a statement is complete (not inside a
// string, a quoted name, a comment or a trigger's body); blank ones (only
// blanks and comments) are left out. A statement wrapped whole in
// parentheses (a subquery written on its own) is the one inside them.
std::vector<SqlStatement> splitSql(std::string_view text);

// The statements a text holds (splitSql) when it is SQL: when the first
// begins, after blanks, comments and opening parentheses, with a word that
// starts a statement of SQLite, in any case, followed by what such a
// statement has next (SELECT by what starts a result column, DELETE by FROM
// and a table, UPDATE by a table and SET, WITH by a name and AS, ...). A
// text whose first statement does not (the words of a message, a name, a
// piece of a statement) holds none.
std::vector<SqlStatement> sqlStatements(std::string_view text);

// The first word of a text after blanks, comments and opening parentheses,
// in capitals, when it is a word a statement of SQLite starts with (SELECT,
// DELETE, PRAGMA, ...); "" when it is not. Words of a message may start so
// too: sqlStatements tells them apart.
std::string leadingVerb(std::string_view text);

// The verbs of the statements that read or write rows (SELECT, INSERT,
// UPDATE, DELETE, REPLACE, WITH, VALUES): those a query plan says
// something about.
bool readsOrWritesRows(const std::string& verb);

// What a statement reads of the rows a store holds, for its query plan:
// - Query: a query the planner plans. The statement itself when it reads or
//   writes rows (readsOrWritesRows: also an INSERT ... SELECT and anything
//   a WITH clause leads), and the query of CREATE [TEMP] TABLE [IF NOT
//   EXISTS] t AS <query> and of CREATE [TEMP] VIEW [IF NOT EXISTS] v
//   [(columns)] AS <query>, which a statement reads.
// - EveryRow: every row of what it names, by what it is: ANALYZE, VACUUM,
//   REINDEX and the pragmas that check every row (integrity_check,
//   quick_check, foreign_key_check, optimize).
// - None: the rest, which read no rows a plan tells of: a table's own
//   columns, an index (built from its table's rows once, when it is
//   added), a trigger (its statements are read on their own), DROP,
//   ALTER, the other pragmas, transactions and savepoints, ATTACH, DETACH
//   and EXPLAIN (which runs nothing).
struct RowReading {
    enum Kind { None, Query, EveryRow };
    Kind kind = None;
    std::string query;  // Query: the text to plan, as written
    // What a CREATE [TEMP] TABLE or VIEW makes (its name as written, without
    // a schema), and whether in the temporary schema; else "".
    std::string creates;
    bool temporary = false;
    bool view = false;
};
RowReading rowReading(std::string_view statement);

// A statement as it is named in a list: comments left out, the blanks
// between two tokens as one blank, none around the statement; tokens kept
// as written. Two layouts of one statement over literals read the same.
std::string normalisedSql(std::string_view sql);

}  // namespace tb
