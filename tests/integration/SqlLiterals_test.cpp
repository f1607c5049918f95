// Reading the SQL statements of a C++ source (tests/support/SqlLiterals.h),
// which the statement-plan test does over every back-end source: the
// literals as the compiler joins them, then every statement they hold,
// however it is written, and nothing from texts that are not SQL.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SqlLiterals.h"

namespace {

// The literal runs are read as the compiler joins them.
TEST(SqlLiteralsTest, RunsOfLiteralsAreJoinedAsTheCompilerJoinsThem)
{
    struct Case {
        const char* source;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"f(\"SELECT a \" \"FROM t\");", {"SELECT a FROM t"}},
        {"f(\"a\\tb\\\"c\\\\d\\x41\\101\\n\");", {"a\tb\"c\\dAA\n"}},
        {"f(\"caf\\u00e9 \\U0001F600\");", {"caf\xc3\xa9 \xf0\x9f\x98\x80"}},
        {"f(R\"sql(SELECT \"x\" )\" FROM t)sql\");", {"SELECT \"x\" )\" FROM t"}},
        {"f(\"SELECT \" // note\n \"1\" /* more */ \"2\");", {"SELECT 12"}},
        {"f(\"a\" X \"b\");", {"a", "b"}},
        {"f('\"', \"b\", u8\"c\" L\"d\", 1'000, \"e\");", {"b", "cd", "e"}},
        {"#define Q \"SELECT a \" \\\n  \"FROM t\"\n", {"SELECT a FROM t"}},
        {"f(\"a\"\n# 7 \"/x/y.h\" 1\n\"b\");", {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<std::string> texts;
        for (const tb::LiteralRun& run : tb::literalRuns(c.source, "x.cpp")) texts.push_back(run.text);
        EXPECT_EQ(texts, c.texts);
    }
    const std::vector<tb::LiteralRun> marked = tb::literalRuns("x;\n# 40 \"/src/A.h\" 2\n\n\"SELECT 1\";", "x.cpp");
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].file, "/src/A.h");
    EXPECT_EQ(marked[0].line, 41);
}

// The statements of a source's literals (verb, then the statement as a list
// names it), for each way a statement may be written.
std::vector<std::string> statementsOf(const char* source)
{
    std::vector<std::string> out;
    for (const tb::LiteralRun& run : tb::literalRuns(source, "x.cpp"))
        for (const tb::SqlStatement& st : tb::sqlStatements(run.text))
            out.push_back(st.verb + ": " + tb::normalisedSql(st.text));
    return out;
}

// Every statement is found however it is written: in any case, after a
// comment of either kind, wrapped in parentheses, its pieces joined from
// several literals (as a macro's expansion leaves them), several in one
// text (a ';' inside a string, a quoted name, a comment or a trigger's body
// ends none), any statement SQLite runs.
TEST(SqlLiteralsTest, EveryStatementIsFoundHoweverItIsWritten)
{
    struct Case {
        const char* source;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {R"src(f("select id1 from entity where name like ?1");)src", {"SELECT: select id1 from entity where name like ?1"}},
        {R"src(f("Select id1\n  From entity");)src", {"SELECT: Select id1 From entity"}},
        {R"src(f("-- every name\nSELECT name FROM entity");)src", {"SELECT: SELECT name FROM entity"}},
        {R"src(f("/* every entry */ SELECT COUNT(*) FROM content");)src", {"SELECT: SELECT COUNT(*) FROM content"}},
        {R"src(f("  /* a */ -- b\n /**/ delete from t");)src", {"DELETE: delete from t"}},
        {R"src(f("(SELECT ekey FROM property WHERE value LIKE ?1)");)src",
         {"SELECT: SELECT ekey FROM property WHERE value LIKE ?1"}},
        {R"src(f("((select 1 from t))");)src", {"SELECT: select 1 from t"}},
        {R"src(f("(SELECT 1) UNION SELECT 2");)src", {"SELECT: (SELECT 1) UNION SELECT 2"}},
        {R"src(f("SELECT id1 FROM entity WHERE host=?1 ORDER BY " "(id1<0), " "id1");)src",
         {"SELECT: SELECT id1 FROM entity WHERE host=?1 ORDER BY (id1<0), id1"}},
        {R"src(f("SELECT a FROM t" /* joined */
              " WHERE b=?1");)src",
         {"SELECT: SELECT a FROM t WHERE b=?1"}},
        {R"src(f(R"sql(
              CREATE TABLE IF NOT EXISTS t (a TEXT DEFAULT ';');
              -- a note; with a semicolon
              insert into t select a from u;
              CREATE TRIGGER IF NOT EXISTS k AFTER INSERT ON t WHEN new.a<>';'
              BEGIN
                  INSERT INTO u VALUES (new.a); DELETE FROM v WHERE "x;y"=1;
              END;
              UPDATE t SET a='--' WHERE a=/* ; */ 1;
              )sql");)src",
         {"CREATE: CREATE TABLE IF NOT EXISTS t (a TEXT DEFAULT ';')", "INSERT: insert into t select a from u",
          "CREATE: CREATE TRIGGER IF NOT EXISTS k AFTER INSERT ON t WHEN new.a<>';' BEGIN INSERT INTO u VALUES "
          "(new.a); DELETE FROM v WHERE \"x;y\"=1; END",
          "UPDATE: UPDATE t SET a='--' WHERE a= 1"}},
        {R"src(f("WITH RECURSIVE k(n) AS (SELECT 1) SELECT n FROM k");)src",
         {"WITH: WITH RECURSIVE k(n) AS (SELECT 1) SELECT n FROM k"}},
        {R"src(f("with x as (select 1) select * from x");)src", {"WITH: with x as (select 1) select * from x"}},
        {R"src(f("VALUES (1, 2)");)src", {"VALUES: VALUES (1, 2)"}},
        {R"src(f("REPLACE INTO t (a) VALUES (?1)");)src", {"REPLACE: REPLACE INTO t (a) VALUES (?1)"}},
        {R"src(f("INSERT OR IGNORE INTO main.t DEFAULT VALUES");)src",
         {"INSERT: INSERT OR IGNORE INTO main.t DEFAULT VALUES"}},
        {R"src(f("update or replace t AS x indexed by i set a=1");)src",
         {"UPDATE: update or replace t AS x indexed by i set a=1"}},
        {R"src(f("DELETE FROM \"t\" WHERE a=?1 RETURNING a");)src", {"DELETE: DELETE FROM \"t\" WHERE a=?1 RETURNING a"}},
        {R"src(f("SELECT * FROM t"); g("SELECT COUNT(*) FROM t"); h("SELECT ?1"); i("select -1");)src",
         {"SELECT: SELECT * FROM t", "SELECT: SELECT COUNT(*) FROM t", "SELECT: SELECT ?1", "SELECT: select -1"}},
        {R"src(f("SELECT DISTINCT a FROM t"); g("SELECT CASE WHEN 1 THEN 2 END"); h("SELECT x'00'");)src",
         {"SELECT: SELECT DISTINCT a FROM t", "SELECT: SELECT CASE WHEN 1 THEN 2 END", "SELECT: SELECT x'00'"}},
        {R"src(f("PRAGMA user_version="); g("pragma main.journal_mode=WAL"); h("PRAGMA foreign_key_list(t)");)src",
         {"PRAGMA: PRAGMA user_version=", "PRAGMA: pragma main.journal_mode=WAL",
          "PRAGMA: PRAGMA foreign_key_list(t)"}},
        {R"src(f("BEGIN IMMEDIATE"); g("begin"); h("COMMIT"); i("ROLLBACK TO SAVEPOINT s"); j("release s");)src",
         {"BEGIN: BEGIN IMMEDIATE", "BEGIN: begin", "COMMIT: COMMIT", "ROLLBACK: ROLLBACK TO SAVEPOINT s",
          "RELEASE: release s"}},
        {R"src(f("CREATE TEMP VIEW v AS SELECT 1"); g("DROP INDEX IF EXISTS i"); h("ALTER TABLE t ADD b");)src",
         {"CREATE: CREATE TEMP VIEW v AS SELECT 1", "DROP: DROP INDEX IF EXISTS i", "ALTER: ALTER TABLE t ADD b"}},
        {R"src(f("EXPLAIN QUERY PLAN SELECT a FROM t"); g("ANALYZE"); h("VACUUM"); i("ATTACH ?1 AS x");)src",
         {"EXPLAIN: EXPLAIN QUERY PLAN SELECT a FROM t", "ANALYZE: ANALYZE", "VACUUM: VACUUM",
          "ATTACH: ATTACH ?1 AS x"}},
        {R"src(f("SELECT 1;;  ; SELECT 2 ; -- end");)src", {"SELECT: SELECT 1", "SELECT: SELECT 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(statementsOf(c.source), c.statements);
    }
}

// Texts that are not SQL hold no statement, though they start with a word
// a statement starts with: the words of a message, a name, a piece of a
// statement a macro joins to others.
TEST(SqlLiteralsTest, TextsThatAreNotSqlHoldNoStatement)
{
    const char* const sources[] = {
        R"src(f("Select failed"); g("select a client first"); h("Selected nothing"); i("SELECTED");)src",
        R"src(f("Select from the list"); g("select the client from the list");)src",
        R"src(f("Delete failed: "); g("delete from the list failed"); h("DELETE the node");)src",
        R"src(f("Update the store"); g("update of the record failed"); h("UPDATE"); i("Updated");)src",
        R"src(f("insert into the list failed"); g("Insert a value"); h("Replace text"); i("replace into it now");)src",
        R"src(f(" with mode 0700"); g("With care"); h("WITH x"); i("with x as well"); j("with k(n) as said");)src",
        R"src(f("create schema"); g("Create the client"); h("drop it"); i("alter the value");)src",
        R"src(f("Values: 3"); g("values of the key"); h("End of list"); i("begin the copy"); j("commit it");)src",
        R"src(f("Pragma of the day"); g("explain this"); h("rollback of the change failed"); i("vacuum the floor");)src",
        R"src(f(" ORDER BY (id1<0), id1"); g(" AND scope<>0"); h("FROM entity WHERE kind=?1"); i("(x<0), x");)src",
        R"src(f("yk_own_creation"); g("AdaptersInterface::getSnapshotWorkflowList"); h("-- select 1"); i("");)src",
        R"src(f("/* SELECT 1 */"); g("'SELECT 1'"); h("\"DELETE FROM t\""); i("(select)");)src",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        EXPECT_EQ(statementsOf(source), std::vector<std::string>());
    }
    // Still, they start with such a word (the plan test asks SQLite about
    // those texts).
    EXPECT_EQ(tb::leadingVerb("/* a */ (select the client"), "SELECT");
    EXPECT_EQ(tb::leadingVerb(" with mode 0700"), "WITH");
    EXPECT_EQ(tb::leadingVerb("Selected nothing"), "");
    EXPECT_EQ(tb::leadingVerb("' SELECT 1'"), "");
}

// What each form of statement reads: the query of a CREATE ... AS and of a
// view is planned as a statement that reads or writes rows is; a statement
// that reads every row by what it is says so; the rest read no rows. One
// case at least for every word a statement starts with.
TEST(SqlLiteralsTest, EachFormOfStatementIsPlannedOrReadsNoRows)
{
    using R = tb::RowReading;
    struct Case {
        const char* sql;
        R::Kind kind;
        const char* query;    // what is planned
        const char* creates;  // and what the statement makes
        bool temporary, view;
    };
    const Case cases[] = {
        {"CREATE TEMP TABLE staged AS SELECT id1 FROM entity WHERE kind=?1", R::Query,
         "SELECT id1 FROM entity WHERE kind=?1", "staged", true, false},
        {"create temporary table if not exists temp.s as\n  with k(n) as (select 1) select n from k", R::Query,
         "with k(n) as (select 1) select n from k", "s", true, false},
        {"CREATE TABLE t2 AS VALUES (1)", R::Query, "VALUES (1)", "t2", false, false},
        {"CREATE TABLE IF NOT EXISTS main.copy AS SELECT * FROM u", R::Query, "SELECT * FROM u", "copy", false, false},
        {"CREATE VIEW v AS SELECT a FROM t", R::Query, "SELECT a FROM t", "v", false, true},
        {"CREATE TEMP VIEW IF NOT EXISTS \"v w\" (a, b) AS /* x */ SELECT a, b FROM t", R::Query,
         "SELECT a, b FROM t", "\"v w\"", true, true},
        {"(SELECT a FROM t)", R::Query, "(SELECT a FROM t)", "", false, false},
        {"INSERT INTO t (a) SELECT a FROM u WHERE b=?1", R::Query, "INSERT INTO t (a) SELECT a FROM u WHERE b=?1", "",
         false, false},
        {"WITH x AS (SELECT a FROM u) INSERT INTO t SELECT a FROM x", R::Query,
         "WITH x AS (SELECT a FROM u) INSERT INTO t SELECT a FROM x", "", false, false},
        {"REPLACE INTO t SELECT * FROM u", R::Query, "REPLACE INTO t SELECT * FROM u", "", false, false},
        {"UPDATE t SET a=1", R::Query, "UPDATE t SET a=1", "", false, false},
        {"DELETE FROM t", R::Query, "DELETE FROM t", "", false, false},
        {"VALUES (1)", R::Query, "VALUES (1)", "", false, false},
        {"ANALYZE", R::EveryRow, "", "", false, false},
        {"VACUUM", R::EveryRow, "", "", false, false},
        {"REINDEX entity", R::EveryRow, "", "", false, false},
        {"PRAGMA integrity_check", R::EveryRow, "", "", false, false},
        {"pragma main.quick_check(10)", R::EveryRow, "", "", false, false},
        {"PRAGMA foreign_key_check(t)", R::EveryRow, "", "", false, false},
        {"PRAGMA optimize", R::EveryRow, "", "", false, false},
        {"PRAGMA user_version=20", R::None, "", "", false, false},
        {"CREATE TABLE t (a INTEGER, b AS (a+1))", R::None, "", "t", false, false},
        {"CREATE TEMP TABLE ids (id INTEGER PRIMARY KEY)", R::None, "", "ids", true, false},
        {"CREATE INDEX IF NOT EXISTS i ON t(a) WHERE a IN (SELECT 1)", R::None, "", "", false, false},
        {"CREATE TRIGGER k AFTER INSERT ON t BEGIN INSERT INTO u SELECT * FROM t; END", R::None, "", "", false, false},
        {"CREATE VIRTUAL TABLE f USING fts5(a)", R::None, "", "", false, false},
        {"DROP VIEW IF EXISTS v", R::None, "", "", false, false},
        {"ALTER TABLE t ADD b", R::None, "", "", false, false},
        {"EXPLAIN QUERY PLAN SELECT a FROM t", R::None, "", "", false, false},
        {"ATTACH ?1 AS x", R::None, "", "", false, false},
        {"DETACH x", R::None, "", "", false, false},
        {"BEGIN IMMEDIATE", R::None, "", "", false, false},
        {"COMMIT", R::None, "", "", false, false},
        {"END", R::None, "", "", false, false},
        {"SAVEPOINT s", R::None, "", "", false, false},
        {"RELEASE s", R::None, "", "", false, false},
        {"ROLLBACK", R::None, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const R r = tb::rowReading(c.sql);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.query, c.query);
        EXPECT_EQ(r.creates, c.creates);
        EXPECT_EQ(r.temporary, c.temporary);
        EXPECT_EQ(r.view, c.view);
    }
}

// A statement is named by its tokens: comments left out, blanks folded.
TEST(SqlLiteralsTest, AStatementIsNamedByItsTokens)
{
    EXPECT_EQ(tb::normalisedSql("  SELECT a,b\n\tFROM t -- note\n WHERE x=?1 /* c */ AND y='a  b'  "),
              "SELECT a,b FROM t WHERE x=?1 AND y='a  b'");
    EXPECT_EQ(tb::normalisedSql("SELECT a/**/FROM t"), "SELECT a FROM t");
    EXPECT_EQ(tb::normalisedSql("SELECT \"a  b\", [c d], `e` FROM t"), "SELECT \"a  b\", [c d], `e` FROM t");
    EXPECT_NE(tb::normalisedSql("SELECT a FROM t WHERE b=1"), tb::normalisedSql("select a from t where b=1"));
}

}  // namespace
