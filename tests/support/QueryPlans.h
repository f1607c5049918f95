// The query plans SQLite makes for a statement (EXPLAIN QUERY PLAN), each
// line that reads rows told with the tables it reads. A plan names what it
// reads by the name the statement gives it (an alias, also the aliases
// inside a view folded into the statement, or a table a foreign key's
// action reaches); a line that reads the result of a subquery or of a
// common table expression reads no table itself (what that one read shows
// in lines of its own).
#pragma once

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

// The tables and views of a database (main and temp), with the texts of its
// views and triggers; names in lower case.
struct SchemaNames {
    std::set<std::string> tables;
    std::map<std::string, std::string> views;
    std::map<std::string, std::string> triggers;
};
SchemaNames readSchemaNames(sqlite3* db);

// The statements a trigger runs, each value of the changed row (new.x,
// old.x, in any case) as a parameter: its WHEN clause as "SELECT <clause>",
// then each statement of its body, however written.
std::vector<std::string> triggerStatements(std::string_view createTrigger);
// Those of every trigger of the schema (trigger name, statement).
std::vector<std::pair<std::string, std::string>> triggerStatements(const SchemaNames& schema);

// One line of a plan.
struct PlanStep {
    int id = 0;
    int parent = 0;
    int depth = 0;       // how deep it is nested
    std::string detail;  // as SQLite says it
    // For a line that reads rows ("SCAN x", "SEARCH x ...", "BLOOM FILTER ON
    // x ..."): SCAN, SEARCH or BLOOM, else empty.
    std::string verb;
    std::string name;             // x
    std::set<std::string> tables;  // the tables x stands for (none for a subquery's result)
    bool known = true;            // false: x is nothing the statement names
};

// The plan of each statement of sql, in order; false with SQLite's error
// when one does not prepare.
bool queryPlan(sqlite3* db, const std::string& sql, const SchemaNames& schema, std::vector<PlanStep>& steps,
               std::string& error);

// The lines, each indented by its depth.
std::string planText(const std::vector<PlanStep>& steps);

// The columns a SEARCH line constrains, in lower case: from
// "... (a=? AND b>? AND b<?)", a and b.
std::set<std::string> searchedColumns(const std::string& detail);

// The columns of `name` (as a plan names it: an alias, or a table read
// under its own name) that a statement sets equal to a parameter, in lower
// case: "x.c=?1" and "?1=x.c" for the alias x, and an unqualified "c=?1"
// when `name` is a table of the schema. A value of the changed row in a
// trigger's statement is a parameter too (triggerStatements).
std::set<std::string> parameterColumns(const std::string& sql, const std::string& name, const SchemaNames& schema);

// What a plan line may not read of a store, by which it is judged:
// - growing: the tables that grow with the store; a line fails that reads
//   one whole (a SCAN, an automatic index or a Bloom filter built over it),
// - shared: the columns (table, column) that most of a table's rows share
//   with many others; a SEARCH of a growing table by those alone fails,
// - owned: the columns whose values the rows of different owners repeat
//   (a name unique below its owner only), and owners, the columns that
//   name an owner: a SEARCH by shared and owned columns alone fails in a
//   statement that sets an owner column of that table to a parameter.
struct PlanRules {
    std::set<std::string> growing;
    std::set<std::pair<std::string, std::string>> shared;
    std::set<std::pair<std::string, std::string>> owned;
    std::set<std::string> owners;
};
// One plan line that reads a growing table whole, and why.
struct PlanFinding {
    std::string line;
    std::string why;
};
// Adds the findings of one line of the plan of sql to out.
void judgePlanLine(const PlanStep& line, const std::string& sql, const SchemaNames& schema, const PlanRules& rules,
                   std::vector<PlanFinding>& out);

}  // namespace tb
