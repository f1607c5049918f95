/*
 * Plans each statement of an SQL text with SQLite's EXPLAIN QUERY PLAN and judges the plan lines
 * against rules about growing tables. Before planning, the words of the text are scanned to learn
 * what each name a plan line may print stands for: tables, their aliases, common table expressions
 * and views, with the tables inside any view read. resolve then attaches those real tables to each
 * SCAN, SEARCH or BLOOM line, or marks the line unknown. readSchemaNames supplies the schema the
 * other functions need, and triggerStatements turns trigger bodies into standalone statements so
 * they can be planned too. judgePlanLine reports full reads, automatic indexes or filters, and
 * searches narrowed by columns most rows share.
 */
#include "QueryPlans.h"

#include <cctype>
#include <sstream>

#include "SqlLiterals.h"

namespace tb {

namespace {

std::string lower(std::string s)
{
    // Each byte goes through unsigned char so std::tolower never receives a negative value for
    // bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The words and signs of an SQL text (quoted names unquoted, string
// literals and comments left out, numbers as "0", parameters as "?"), in
// lower case.
std::vector<std::string> planWords(const std::string& sql)
{
    std::vector<std::string> out;
    for (const SqlToken& t : sqlTokens(sql)) {
        switch (t.kind) {
        case SqlToken::String:
            break;
        case SqlToken::Number:
            out.push_back("0");
            break;
        case SqlToken::Parameter:
            out.push_back("?");
            break;
        case SqlToken::QuotedName: {
            // Drops the opening quote, and the closing one when the token has at least two
            // characters; e.g. a five-character quoted Foo yields "foo", while a lone
            // one-character quote yields "".
            const size_t close = t.end - t.begin >= 2 ? 1 : 0;
            out.push_back(lower(sql.substr(t.begin + 1, t.end - t.begin - 1 - close)));
            break;
        }
        default:
            out.push_back(lower(sql.substr(t.begin, t.end - t.begin)));
        }
    }
    return out;
}

// Only tokens starting with a letter or underscore are words, so "0", "?" and signs never count as
// names.
bool isWord(const std::string& t) { return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_'); }

// Words that may follow a table's name where no alias is given.
const std::set<std::string> kNotAnAlias = {
    "where", "join", "left", "right", "full", "inner", "cross", "natural", "outer", "on", "using", "order",
    "group", "limit", "set", "values", "union", "except", "intersect", "indexed", "not", "when", "having",
    "window", "returning", "default", "select", "and", "or", "from", "as", "do", "collate", "is", "in", "exists",
};

// What each name a plan may give stands for in a statement: the tables it
// names, under their own names and their aliases, also inside the views it
// reads; "" for the names of common table expressions and of views.
using Names = std::map<std::string, std::set<std::string>>;

void collectNames(const std::string& sql, const SchemaNames& schema, Names& names, std::set<std::string>& viewsRead)
{
    const std::vector<std::string> t = planWords(sql);
    for (size_t k = 0; k < t.size(); ++k) {
        if (!isWord(t[k])) continue;
        // name AS ( ... ) or name(columns) AS ( ... ): a common table expression.
        if (k + 2 < t.size() && t[k + 1] == "as" && t[k + 2] == "(") names[t[k]].insert("");
        if (k + 1 < t.size() && t[k + 1] == "(" &&
            (k == 0 || t[k - 1] == "with" || t[k - 1] == "," || t[k - 1] == "recursive")) {
            // For "recent(a, b) AS (", scans to the first ")" and then checks for AS ( after it.
            size_t close = k + 1;
            while (close < t.size() && t[close] != ")") ++close;
            if (close + 2 < t.size() && t[close + 1] == "as" && t[close + 2] == "(") names[t[k]].insert("");
        }
        const bool table = schema.tables.count(t[k]) != 0;
        const bool view = schema.views.count(t[k]) != 0;
        if (!table && !view) continue;
        // A name right after "." is taken as a column unless main or temp qualifies it;
        // "main.jobs" counts, "j.jobs" is skipped.
        if (k > 0 && t[k - 1] == "." && !(k > 1 && (t[k - 2] == "main" || t[k - 2] == "temp"))) continue;  // a column
        // A view stands for "" itself; the tables it reads are added by the recursion below.
        const std::string stands = table ? t[k] : std::string();
        names[t[k]].insert(stands);
        size_t a = k + 1;
        if (a < t.size() && t[a] == "as") ++a;
        // E.g. "FROM jobs j WHERE" adds names["j"] = {"jobs"}; in "FROM jobs WHERE" the next word
        // is in kNotAnAlias and no alias is added.
        if (a < t.size() && isWord(t[a]) && !kNotAnAlias.count(t[a])) names[t[a]].insert(stands);
        // viewsRead.insert succeeds only the first time, so each view's text is scanned once even
        // if it is read repeatedly or reaches itself.
        if (view && viewsRead.insert(t[k]).second) collectNames(schema.views.at(t[k]), schema, names, viewsRead);
    }
}

// Whether the line at `at` reads the result of a subquery computed by an
// earlier line ("CO-ROUTINE n", "MATERIALIZE n") of that name, rather than a
// table the subquery reads under the same name (those lines are part of it).
bool readsSubquery(const std::vector<PlanStep>& lines, size_t first, size_t at, const std::string& name)
{
    std::map<int, int> parentOf;
    // Ids of this statement's earlier lines mapped to their parents, used to walk up from the line
    // at `at`.
    for (size_t k = first; k < at; ++k) parentOf[lines[k].id] = lines[k].parent;
    for (size_t k = first; k < at; ++k) {
        const std::string& d = lines[k].detail;
        if (d != "CO-ROUTINE " + name && d != "MATERIALIZE " + name) continue;
        bool inside = false;
        // Walks the ancestors of the line at `at`; the walk stops at id 0 or at an id not found
        // among the earlier lines.
        for (int up = lines[at].parent; up && !inside; up = parentOf.count(up) ? parentOf[up] : 0)
            inside = up == lines[k].id;
        // A matching subquery line that is not an ancestor means the name refers to its computed
        // result.
        if (!inside) return true;
    }
    return false;
}

// Fills in what the lines from `first` on read.
void resolve(std::vector<PlanStep>& lines, size_t first, const Names& names, const SchemaNames& schema)
{
    for (size_t at = first; at < lines.size(); ++at) {
        PlanStep& line = lines[at];
        std::istringstream words(line.detail);
        std::string verb, name;
        // E.g. "SEARCH j USING INDEX ix (owner=?)" gives verb SEARCH and name j.
        words >> verb >> name;
        if (verb == "BLOOM") {  // "BLOOM FILTER ON x (...)"
            std::string on;
            // The first read took FILTER as the name; these reads skip ON and take the real name.
            words >> on >> name;
        } else if (verb != "SCAN" && verb != "SEARCH") {
            continue;
        }
        // Lines with no name, a parenthesised name, or a CONSTANT row are not attached to a table.
        if (name.empty() || name[0] == '(' || name == "CONSTANT") continue;
        line.verb = verb;
        line.name = name;
        // verb and name are already set, but a line reading a subquery's result gets no tables.
        if (readsSubquery(lines, first, at, name)) continue;
        const auto it = names.find(lower(name));
        if (it != names.end()) {
            for (const std::string& table : it->second)
                if (!table.empty()) line.tables.insert(table);
        } else if (schema.tables.count(lower(name))) {
            line.tables.insert(lower(name));  // reached through a foreign key's action
        } else {
            // A name neither collected from the statement nor a schema table cannot be mapped to a
            // table.
            line.known = false;
        }
    }
}

}  // namespace

SchemaNames readSchemaNames(sqlite3* db)
{
    SchemaNames out;
    // Both main and temp schemas are read; a schema whose query fails to prepare is skipped.
    for (const char* sql :
         {"SELECT type, name, sql FROM main.sqlite_schema", "SELECT type, name, sql FROM temp.sqlite_schema"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string name = lower(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const unsigned char* text = sqlite3_column_text(st, 2);
            if (type == "table") out.tables.insert(name);
            // Text is appended with a newline, so a view named in both schemas has both texts
            // scanned.
            if (type == "view" && text) out.views[name] += std::string(reinterpret_cast<const char*>(text)) + "\n";
            if (type == "trigger" && text) out.triggers[name] = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(st);
    }
    return out;
}

std::vector<std::string> triggerStatements(std::string_view createTrigger)
{
    std::vector<std::string> out;
    const std::vector<SqlToken> t = sqlTokens(createTrigger);
    auto wordIs = [&](size_t k, const char* w) {
        return t[k].kind == SqlToken::Word &&
               lower(std::string(createTrigger.substr(t[k].begin, t[k].end - t[k].begin))) == w;
    };
    size_t begin = 0;
    while (begin < t.size() && !wordIs(begin, "begin")) ++begin;
    size_t end = t.size();
    while (end > begin + 1 && !wordIs(end - 1, "end")) --end;
    // No BEGIN, or no END after it, yields no statements.
    if (begin == t.size() || end <= begin + 1) return out;
    --end;
    // The text from token `from` up to token `to`, each value of the changed
    // row as a parameter.
    auto withParameters = [&](size_t from, size_t to) {
        std::string text;
        size_t copied = t[from].begin;
        for (size_t k = from; k < to; ++k) {
            // new.col or old."col" becomes "?", e.g. "WHERE id = new.id" becomes "WHERE id = ?",
            // so the statement can be prepared outside the trigger.
            if ((wordIs(k, "new") || wordIs(k, "old")) && k + 2 < to && t[k + 1].kind == SqlToken::Sign &&
                createTrigger[t[k + 1].begin] == '.' &&
                (t[k + 2].kind == SqlToken::Word || t[k + 2].kind == SqlToken::QuotedName)) {
                text.append(createTrigger.substr(copied, t[k].begin - copied));
                text += '?';
                copied = t[k + 2].end;
                k += 2;
            }
        }
        // Text stops at the start of token `to`, so the BEGIN or END at `to` is left out.
        text.append(createTrigger.substr(copied, t[to].begin - copied));
        return text;
    };
    int depth = 0;
    // A WHEN clause at parenthesis depth zero before BEGIN becomes "SELECT <condition>", so its
    // plan is judged too.
    for (size_t k = 0; k < begin; ++k) {
        if (t[k].kind == SqlToken::Sign && createTrigger[t[k].begin] == '(') ++depth;
        if (t[k].kind == SqlToken::Sign && createTrigger[t[k].begin] == ')') --depth;
        if (depth == 0 && wordIs(k, "when") && k + 1 < begin) {
            out.push_back("SELECT " + withParameters(k + 1, begin));
            break;
        }
    }
    if (end > begin + 1) {
        for (const SqlStatement& st : splitSql(withParameters(begin + 1, end))) out.push_back(st.text);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> triggerStatements(const SchemaNames& schema)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& trigger : schema.triggers)
        for (std::string& st : triggerStatements(trigger.second)) out.emplace_back(trigger.first, std::move(st));
    return out;
}

bool queryPlan(sqlite3* db, const std::string& sql, const SchemaNames& schema, std::vector<PlanStep>& steps,
               std::string& error)
{
    Names names;
    std::set<std::string> viewsRead;
    // Names are collected once over the whole text and shared by every statement in it.
    collectNames(sql, schema, names, viewsRead);
    const char* rest = sql.c_str();
    while (*rest) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, rest, -1, &st, &tail) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
        // A null statement with SQLITE_OK means only blanks or comments remain.
        if (!st) break;  // only blanks or comments left
        // sqlite3_sql gives the text of just this statement, not the rest of `rest`.
        const std::string explain = std::string("EXPLAIN QUERY PLAN ") + sqlite3_sql(st);
        sqlite3_finalize(st);
        rest = tail;
        if (sqlite3_prepare_v2(db, explain.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
        // resolve and readsSubquery look only at the lines from `first` on, i.e. this statement's
        // own plan.
        const size_t first = steps.size();
        std::map<int, int> depth;  // by line id
        while (sqlite3_step(st) == SQLITE_ROW) {
            PlanStep line;
            line.id = sqlite3_column_int(st, 0);
            line.parent = sqlite3_column_int(st, 1);
            line.detail = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            // One below the parent's depth; a parent not yet seen, such as 0, gives 0, e.g. id 3
            // with parent 0 has depth 0, and id 5 with parent 3 has depth 1.
            line.depth = depth[line.id] = depth.count(line.parent) ? depth[line.parent] + 1 : 0;
            steps.push_back(std::move(line));
        }
        sqlite3_finalize(st);
        resolve(steps, first, names, schema);
    }
    return true;
}

std::string planText(const std::vector<PlanStep>& steps)
{
    std::string out;
    // Four spaces plus two per depth level, e.g. depth 1 indents by six.
    for (const PlanStep& line : steps) out += std::string(2 * static_cast<size_t>(line.depth) + 4, ' ') + line.detail + "\n";
    return out;
}

std::set<std::string> searchedColumns(const std::string& detail)
{
    std::set<std::string> out;
    // Uses the last parenthesised group, e.g. "SEARCH j USING INDEX ix (owner=? AND name>?)"
    // yields {"owner", "name"}.
    const size_t open = detail.rfind('(');
    const size_t close = detail.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return out;
    const std::string inner = detail.substr(open + 1, close - open - 1);
    size_t pos = 0;
    while (pos < inner.size()) {
        size_t end = inner.find(" AND ", pos);
        if (end == std::string::npos) end = inner.size();
        const std::string term = inner.substr(pos, end - pos);
        out.insert(lower(term.substr(0, term.find_first_of("=<>"))));
        // Adding 5 skips the " AND " separator.
        pos = end + 5;
    }
    return out;
}

std::set<std::string> parameterColumns(const std::string& sql, const std::string& name, const SchemaNames& schema)
{
    std::set<std::string> out;
    const std::string alias = lower(name);
    const bool table = schema.tables.count(alias) != 0;
    const std::vector<std::string> t = planWords(sql);
    // The column of `alias` that ends just before `end` ("alias . c", or a
    // lone "c"), or "".
    auto columnBefore = [&](size_t end) -> std::string {
        if (end == 0 || !isWord(t[end - 1])) return std::string();
        // "x . c" yields c only when x is the alias; a bare column counts only when the name is
        // itself a table.
        if (end >= 3 && t[end - 2] == ".") return t[end - 3] == alias ? t[end - 1] : std::string();
        return table ? t[end - 1] : std::string();
    };
    // The column of `alias` that starts at `at`, or "".
    auto columnAt = [&](size_t at) -> std::string {
        if (at >= t.size() || !isWord(t[at])) return std::string();
        if (at + 2 < t.size() && t[at + 1] == ".") return t[at] == alias && isWord(t[at + 2]) ? t[at + 2] : std::string();
        return table ? t[at] : std::string();
    };
    for (size_t k = 0; k < t.size(); ++k) {
        // The second "=" of "==" is skipped, so each comparison is handled once.
        if (t[k] != "=" || (k > 0 && t[k - 1] == "=")) continue;
        const size_t after = k + 1 < t.size() && t[k + 1] == "=" ? k + 2 : k + 1;  // "=" or "=="
        if (after < t.size() && t[after] == "?") {
            const std::string c = columnBefore(k);
            if (!c.empty()) out.insert(c);
        }
        if (k > 0 && t[k - 1] == "?" && !(k > 1 && t[k - 2] == ".")) {
            const std::string c = columnAt(after);
            if (!c.empty()) out.insert(c);
        }
    }
    return out;
}

void judgePlanLine(const PlanStep& line, const std::string& sql, const SchemaNames& schema, const PlanRules& rules,
                   std::vector<PlanFinding>& out)
{
    // Only lines that resolve gave a SCAN, SEARCH or BLOOM verb are judged.
    if (line.verb.empty()) return;
    if (!line.known) {
        out.push_back({line.detail, "cannot tell which table \"" + line.name + "\" is"});
        return;
    }
    for (const std::string& table : line.tables) {
        if (!rules.growing.count(table)) continue;
        if (line.verb == "SCAN") {
            out.push_back({line.detail, "reads every row of " + table});
        } else if (line.verb == "BLOOM" || line.detail.find(" AUTOMATIC ") != std::string::npos) {
            out.push_back({line.detail, "builds an index or filter over every row of " + table});
        } else {
            const std::set<std::string> columns = searchedColumns(line.detail);
            // shared starts true only when some column is searched, and it stays true only while
            // every column is owned or shared; e.g. {kind} with (table, kind) shared but not owned
            // reports the narrowing below.
            bool shared = !columns.empty(), owned = false;
            for (const std::string& c : columns) {
                const bool isOwned = rules.owned.count({table, c}) != 0;
                owned = owned || isOwned;
                shared = shared && (isOwned || rules.shared.count({table, c}));
            }
            if (shared && !owned) {
                out.push_back({line.detail, "narrows " + table + " only by a column most of its rows share"});
            } else if (shared) {
                // The search uses an owned column; the line is reported when the statement
                // compares an owner column to a parameter, naming the first such owner.
                const std::set<std::string> named = parameterColumns(sql, line.name, schema);
                for (const std::string& owner : rules.owners)
                    if (named.count(owner)) {
                        out.push_back({line.detail, "narrows " + table + " by a name that the rows below every " +
                                                        "owner repeat, not by the owner the statement names (" +
                                                        owner + ")"});
                        break;
                    }
            }
        }
    }
}

}  // namespace tb
