// Reading query plans and the statements triggers run
// (tests/support/QueryPlans.h), as the statement-plan test does for the
// back end's store.
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QueryPlans.h"
#include "SqlLiterals.h"

namespace {

void exec(sqlite3* db, const char* sql)
{
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << " in " << sql;
    sqlite3_free(msg);
}

// Each plan line that reads rows is told with the tables it reads: under an
// alias, inside a view folded into the statement, through a foreign key's
// action; the result of a subquery or of a common table expression is no
// table (what it read has lines of its own).
TEST(QueryPlansTest, EachLineThatReadsRowsIsToldWithTheTablesItReads)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    exec(db, "PRAGMA foreign_keys=ON");
    exec(db,
         "CREATE TABLE item (id INTEGER PRIMARY KEY, kind INTEGER, name TEXT, owner INTEGER REFERENCES item(id) "
         "ON DELETE CASCADE);"
         "CREATE INDEX item_by_kind ON item(kind, name);"
         "CREATE INDEX item_by_owner ON item(owner);"
         "CREATE TABLE note (item INTEGER REFERENCES item(id) ON DELETE CASCADE, text TEXT);"
         "CREATE VIEW live AS SELECT * FROM item i WHERE i.owner IS NOT NULL;"
         "CREATE TRIGGER note_kept AFTER UPDATE OF text ON note BEGIN "
         "INSERT INTO note (item, text) VALUES (old.item, old.text); END;");
    const tb::SchemaNames schema = tb::readSchemaNames(db);
    struct Case {
        const char* sql;
        std::vector<std::string> reads;  // "<verb> <name>: <tables>" of each line that reads rows
    };
    const Case cases[] = {
        {"SELECT name FROM item WHERE kind=?1", {"SEARCH item: item"}},
        {"SELECT x.id FROM item AS x WHERE x.text=?1", {}},
        {"SELECT x.id FROM item x WHERE x.name=?1", {"SCAN x: item"}},
        {"/* item */ select X.id from item -- note\n x where x.name=?1", {"SCAN x: item"}},
        {"SELECT name FROM live WHERE name=?1", {"SCAN i: item"}},
        {"WITH k(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM k WHERE n<5) SELECT n FROM k", {"SCAN k: ", "SCAN k: "}},
        {"SELECT n.owner FROM (SELECT DISTINCT owner FROM item WHERE name=?1 LIMIT 5) n JOIN note m ON m.item=n.owner",
         {"SCAN item: item", "SCAN n: ", "SCAN m: note"}},
        {"DELETE FROM item WHERE id=?1", {"SEARCH item: item", "SCAN note: note", "SEARCH item: item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::vector<tb::PlanStep> steps;
        std::string error;
        const bool planned = tb::queryPlan(db, c.sql, schema, steps, error);
        if (std::string(c.sql).find("x.text") != std::string::npos) {
            EXPECT_FALSE(planned);  // no such column
            EXPECT_NE(error.find("text"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(planned) << error;
        std::vector<std::string> reads;
        for (const tb::PlanStep& line : steps) {
            if (line.verb.empty()) continue;
            std::string tables = line.known ? "" : "?";
            for (const std::string& t : line.tables) tables += (tables.empty() ? "" : " ") + t;
            reads.push_back(line.verb + " " + line.name + ": " + tables);
        }
        EXPECT_EQ(reads, c.reads) << tb::planText(steps);
    }
    const auto triggers = tb::triggerStatements(schema);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].first, "note_kept");
    EXPECT_EQ(tb::normalisedSql(triggers[0].second), "INSERT INTO note (item, text) VALUES (?, ?)");
    EXPECT_EQ(tb::searchedColumns("SEARCH e USING INDEX entity_by_name (kind=? AND name>? AND name<?)"),
              (std::set<std::string>{"kind", "name"}));
    sqlite3_close(db);
}


// The query of each form a statement may take is planned and judged: a
// table staged by CREATE TEMP TABLE ... AS, a view, an INSERT ... SELECT, a
// WITH clause; a planted read of a whole table in each is caught, the same
// read by its owner is not. A search by a kind alone, or by a kind and a
// name while the statement names the owner, is caught too; by a kind and a
// name alone, in a statement that names no owner, it is not.
TEST(QueryPlansTest, TheQueryOfEachFormIsPlannedAndAWholeReadInItIsCaught)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    exec(db,
         "CREATE TABLE item (id INTEGER PRIMARY KEY, kind INTEGER, owner INTEGER, name TEXT);"
         "CREATE INDEX item_by_kind_name ON item(kind, name);"
         "CREATE INDEX item_by_owner ON item(owner);"
         "CREATE TABLE note (item INTEGER, text TEXT);"
         "CREATE TABLE entry (id INTEGER PRIMARY KEY, kind INTEGER, owner INTEGER, name TEXT);"
         "CREATE INDEX entry_by_kind_name ON entry(kind, name);");
    const tb::SchemaNames schema = tb::readSchemaNames(db);
    tb::PlanRules rules;
    rules.growing = {"item", "note", "entry"};
    rules.shared = {{"item", "kind"}, {"entry", "kind"}};
    rules.owned = {{"entry", "name"}};
    rules.owners = {"owner"};
    const std::string whole = "reads every row of item";
    const std::string shared = "narrows item only by a column most of its rows share";
    const std::string owned =
        "narrows entry by a name that the rows below every owner repeat, not by the owner the statement names (owner)";
    struct Case {
        const char* sql;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"CREATE TEMP TABLE staged AS SELECT id FROM item WHERE name=?1", {whole}},
        {"CREATE TEMP TABLE staged AS SELECT id FROM item WHERE owner=?1", {}},
        {"CREATE VIEW v AS SELECT id FROM item WHERE name=?1", {whole}},
        {"CREATE VIEW v AS SELECT id FROM item WHERE owner=?1", {}},
        {"CREATE TEMP VIEW IF NOT EXISTS v (a) AS SELECT id FROM item WHERE name=?1", {whole}},
        {"CREATE TEMP VIEW IF NOT EXISTS v (a) AS SELECT id FROM item WHERE owner=?1", {}},
        {"INSERT INTO note (item, text) SELECT id, name FROM item WHERE name=?1", {whole}},
        {"INSERT INTO note (item, text) SELECT id, name FROM item WHERE owner=?1", {}},
        {"WITH x AS (SELECT id FROM item WHERE name=?1) SELECT id FROM x", {whole}},
        {"WITH x AS (SELECT id FROM item WHERE owner=?1) SELECT id FROM x", {}},
        {"WITH x AS (SELECT id, name FROM item WHERE name=?1) INSERT INTO note SELECT * FROM x", {whole}},
        {"WITH x AS (SELECT id, name FROM item WHERE owner=?1) INSERT INTO note SELECT * FROM x", {}},
        {"SELECT id FROM item WHERE kind=?1", {shared}},
        {"SELECT id FROM entry WHERE kind=?1 AND name=?2", {}},
        {"SELECT id FROM entry WHERE kind=?1 AND owner=?2 AND name=?3", {owned}},
        {"SELECT e.id FROM entry e WHERE e.kind=?1 AND ?2=e.owner AND e.name=?3", {owned}},
        {"SELECT id FROM entry WHERE kind=?1 AND owner=0 AND name=?2", {}},
        {"SELECT id FROM item WHERE kind=?1 AND owner=?2 AND name=?3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const tb::RowReading reads = tb::rowReading(c.sql);
        ASSERT_EQ(reads.kind, tb::RowReading::Query);
        std::vector<tb::PlanStep> steps;
        std::string error;
        ASSERT_TRUE(tb::queryPlan(db, reads.query, schema, steps, error)) << error;
        std::vector<tb::PlanFinding> findings;
        for (const tb::PlanStep& line : steps) tb::judgePlanLine(line, reads.query, schema, rules, findings);
        std::vector<std::string> why;
        for (const tb::PlanFinding& f : findings) why.push_back(f.why);
        EXPECT_EQ(why, c.findings) << tb::planText(steps);
    }
    sqlite3_close(db);
}

// The columns a statement sets to a parameter, of the table a plan line
// names: under its alias, on either side of the sign, unqualified only where
// the table is read under its own name.
TEST(QueryPlansTest, TheColumnsSetToAParameterAreToldByTheNameAPlanGives)
{
    tb::SchemaNames schema;
    schema.tables = {"item", "note"};
    const std::string join =
        "SELECT x.id FROM item x JOIN item y ON y.owner=x.id WHERE x.kind=?1 AND ?2=Y.\"name\" AND x.owner=0 AND "
        "y.kind = :k AND text=?4";
    EXPECT_EQ(tb::parameterColumns(join, "x", schema), (std::set<std::string>{"kind"}));
    EXPECT_EQ(tb::parameterColumns(join, "y", schema), (std::set<std::string>{"kind", "name"}));
    EXPECT_EQ(tb::parameterColumns("SELECT id FROM item WHERE kind=?1 AND owner==?2 AND name='a'", "item", schema),
              (std::set<std::string>{"kind", "owner"}));
    EXPECT_EQ(tb::parameterColumns("SELECT id FROM item i WHERE kind=?1", "i", schema), std::set<std::string>());
}

// A trigger runs its WHEN clause and each statement of its body, however
// written (any case, comments, a ';' inside a string), each value of the
// changed row as a parameter; new and old name the row only before a dot.
TEST(QueryPlansTest, ATriggerRunsItsWhenClauseAndEachStatementOfItsBody)
{
    struct Case {
        const char* trigger;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {"CREATE TRIGGER a AFTER UPDATE OF v ON t WHEN old.v < new.v BEGIN "
         "INSERT INTO h (k, v) VALUES (old.k, old.v); END",
         {"SELECT ? < ?", "INSERT INTO h (k, v) VALUES (?, ?)"}},
        {"create trigger if not exists b after insert on t\n"
         "when new.kind=6 and exists (select 1 from u where x=new.id)\n"
         "begin\n  update u set n=new.name where x=new.id;\n  -- and; more\n  delete from h where k=NEW.\"k\";\nend",
         {"SELECT ?=6 and exists (select 1 from u where x=?)", "update u set n=? where x=?",
          "delete from h where k=?"}},
        {"CREATE TEMP TRIGGER c BEFORE DELETE ON t FOR EACH ROW BEGIN "
         "SELECT RAISE(ABORT, 'no; never') WHERE old.k=0; UPDATE u SET renewed=1, new_k=old.k WHERE k=0; END;",
         {"SELECT RAISE(ABORT, 'no; never') WHERE ?=0", "UPDATE u SET renewed=1, new_k=? WHERE k=0"}},
        {"CREATE TRIGGER d AFTER UPDATE ON t WHEN (old.a IN (1, 2) OR new.a IN (1, 2)) AND "
         "CASE WHEN old.b THEN 1 ELSE 0 END BEGIN DELETE FROM h; END",
         {"SELECT (? IN (1, 2) OR ? IN (1, 2)) AND CASE WHEN ? THEN 1 ELSE 0 END", "DELETE FROM h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        std::vector<std::string> statements;
        for (const std::string& st : tb::triggerStatements(std::string_view(c.trigger)))
            statements.push_back(tb::normalisedSql(st));
        EXPECT_EQ(statements, c.statements);
    }
}

}  // namespace
