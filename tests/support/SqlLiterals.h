// The string literals of a C++ text as the compiler joins them: each run of
// adjacent literals (plain ones with their escapes, raw ones R"x(...)x",
// with or without an encoding prefix) becomes one text, as translation
// joins them. Whitespace, comments, line continuations and the line markers
// of preprocessed output ("# 12 \"file\" 1") between two literals do not
// end a run; any other token does. In preprocessed output the markers also
// tell which source file and line each run comes from.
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

// The first word of text after blanks, when it is one of the words an SQL
// statement that reads or writes rows starts with (SELECT, INSERT, UPDATE,
// DELETE, WITH, REPLACE, in capitals as the back end writes them); "" when
// it is not.
std::string sqlStatementWord(const std::string& text);

}  // namespace tb
