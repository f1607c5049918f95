// Every SQL statement of the reference back end, read the way SQLite will
// run it. The statements are found in the back end's sources, as the
// compiler sees them: the build runs each backend/*.cpp through the
// preprocessor (tests/CMakeLists.txt), and every run of adjacent string
// literals whose text starts as a statement that reads or writes rows
// (SELECT, INSERT, UPDATE, DELETE, WITH, REPLACE) is one statement the back
// end can prepare; its store prepares only literals (SqlLiteral.h), so no
// statement is put together at run time. A statement added later is read
// without anyone listing it.
//
// Each statement goes through EXPLAIN QUERY PLAN on the back end's own
// connection to a store it made (schema steps, the temporary view of
// standing nodes and its function), holding 100 000 nodes. The planner has
// no statistics (the back end never writes sqlite_stat1), so the plans are
// the ones every store gets. A plan fails when it reads a table that grows
// with the store whole: a SCAN of it, an automatic index or a Bloom filter
// built over it, or a SEARCH that narrows it by a column nearly every row
// shares (the kind of an entity, ...) and nothing else. Statements whose
// answer is the whole table are listed below, each with its reason; an entry
// that no failing plan needs any more fails too.
#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ComponentLookup.h"
#include "BackendHome.h"
#include "QueryPlans.h"
#include "SqlLiterals.h"

#ifndef APPMGR_BACKEND_SOURCES
#error "APPMGR_BACKEND_SOURCES names the back end's source directory (tests/CMakeLists.txt)"
#endif

namespace {

// ------------------------------------------------------------- the tables

// The tables that grow with the store: one row or more per entity, node,
// property, value or volume kept.
const char* const kGrowingTables[] = {
    "entity", "property", "property_history", "content", "app_node", "app_node_name", "app_node_default", "level_maker", "dc_volume",
    "pair_field", "pair_field_history", "component_property",
};
// The tables that do not, each with why.
struct Bounded {
    const char* table;
    const char* why;
};
const Bounded kBoundedTables[] = {
    {"id_mark", "one row per kind of id"},
    {"app_node_pending", "only the creations whose post-create step has not answered (taken back when the creator is gone)"},
    {"app_node_creator", "one row per pending node"},
    {"sqlite_sequence", "one row per table"},
};

// Columns that nearly every row of their table shares with many others: a
// search by such a column alone reads a whole part of the store.
struct SharedColumn {
    const char* table;
    const char* column;
};
const SharedColumn kSharedColumns[] = {
    {"entity", "kind"},                   // every entity of one interface kind
    {"component_property", "comp_type"},  // every value of one component type
    {"app_node", "korvel"},               // every node of the Korvel (a store holds one or few)
    {"pair_field", "code"},               // one field of every pair
    {"pair_field_history", "code"},
};

// ------------------------------------------------- statements of the list

// Statements whose answer is the whole table, so that reading it whole is
// what they are for: a distinctive part of the statement, and why.
struct WholeTable {
    const char* fragment;
    const char* why;
};
const WholeTable kWholeTable[] = {
    {"FROM app_node_standing WHERE 1 AND",
     "the form for a filter that names no client, instance, backup set or subclient: the nodes of every client"},
    {"DELETE FROM property_history WHERE valid_to<=", "pruning the history of the whole store up to a time"},
    {"DELETE FROM content WHERE removed IS NOT NULL AND removed<=", "pruning the history of the whole store up to a time"},
    {"DELETE FROM pair_field_history WHERE valid_to<=", "pruning the history of the whole store up to a time"},
    {"SELECT MAX(comp_id) FROM component_property WHERE (comp_type = 1 AND prop_id = 1) OR comp_type = 2",
     "the highest cloud id: the rows of component types 1 and 2 grow with the clouds, not with the store"},
    {"WHERE e.kind=?1 AND c.type=1 AND c.removed IS NULL",
     "overlapping subclients: a path may be any item of any subclient's volume entries, which no index reaches"},
    {"FROM entity e JOIN content c ON c.ekey=e.ekey",
     "entities by content pattern (LIKE): any entry of any entity of the kind may match, no index serves a pattern"},
    {"SELECT name, guid, record FROM entity WHERE kind=?1 ORDER BY id1", "the GUID list without a name: every entry"},
    {"FROM app_node_standing WHERE backup_set<>0 UNION SELECT b.id1, a.id2",
     "the places of an agent type's backup sets and subclients over every client (no client or instance named)"},
    {"UNION SELECT client FROM app_node_standing WHERE app_type=?3)", "every client with the agent type"},
    // The forms for id 0, which names no RAC instance, client, group, cloud or
    // volume: their answer is whatever was stored without one, read by kind
    // (the forms for an id seek it).
    {"WHERE kind=?1 AND scope=?2 ORDER BY (id1<0)", "the RAC instances of RAC instance 0"},
    {"WHERE kind=?1 AND scope=?2 AND port=?3 ORDER BY", "a RAC member of RAC instance 0"},
    {"WHERE kind=?1 AND scope=?2 ORDER BY modified", "the modified files of client 0"},
    {"AND a.kind=?2 AND a.id2=?3 UNION", "the applications and source paths of client 0"},
    {"WHERE kind=?1 AND id2=?2 AND ?2=0 ORDER BY", "the agent types of client 0"},
    {"m.id2=?3 AND ?3=0 AND", "the clients of client group 0"},
    {"WHERE kind=?1 AND id2=?2 AND ?2=0", "the members of client group 0, the clients of cloud 0"},
    {"AND id2=0 AND scope=?2 AND ?2=0 ORDER BY", "the snapshot workflows of volume 0"},
    {"SELECT m.port, m.record FROM entity m WHERE m.kind=?1 AND m.scope IN",
     "the RAC members of client 0 or of a client with instance 0: those of RAC instance 0 are read by kind"},
};

// ------------------------------------------------------------- the texts

// The text with each run of blanks and line ends as one blank: list entries
// match however a statement is laid out over its literals.
std::string blanksAsOne(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// The whole file in one read.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    return text;
}

// A file's bytes, mapped for reading (a preprocessed source is some
// megabytes; a copy of each would be filled and, under the address
// sanitizer, kept in quarantine).
class MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const char*>(p);
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        if (fd >= 0) ::close(fd);
    }
    ~MappedFile()
    {
        if (data_) ::munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return data_ ? std::string_view(data_, size_) : std::string_view(); }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

std::vector<std::string> filesEndingWith(const std::string& dir, const std::string& suffix)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One statement text with the places it stands in ("File.cpp:12").
struct Statement {
    std::string sql;
    std::set<std::string> places;
};

// The statements of the back end's preprocessed sources, de-duplicated (a
// header's statements come with every source that includes it), and the
// back-end files the preprocessed sources hold.
struct Sources {
    std::map<std::string, Statement> statements;  // by text
    std::set<std::string> filesSeen;              // base names
    std::vector<std::string> problems;
};

Sources readStatements()
{
    Sources out;
    const std::string sourceDir = APPMGR_BACKEND_SOURCES;
    const std::string textDir = APPMGR_BACKEND_SQL_TEXTS;
    const std::vector<std::string> sources = filesEndingWith(sourceDir, ".cpp");
    if (sources.empty()) out.problems.push_back("no back-end source in " + sourceDir);
    for (const std::string& source : sources) {
        const std::string name = source.substr(0, source.size() - 4);
        const MappedFile mapped(textDir + "/" + name + ".i");
        const std::string_view text = mapped.text();
        if (text.empty()) {
            out.problems.push_back("no preprocessed text of backend/" + source + " in " + textDir);
            continue;
        }
        for (tb::LiteralRun& run : tb::literalRuns(text, source, sourceDir + "/")) {
            // Only what the back end's own files say: not the system's
            // headers nor the library's.
            if (run.file.compare(0, sourceDir.size() + 1, sourceDir + "/") != 0) continue;
            const std::string file = baseName(run.file);
            out.filesSeen.insert(file);
            if (tb::sqlStatementWord(run.text).empty()) continue;
            Statement& st = out.statements[run.text];
            st.sql = run.text;
            st.places.insert(file + ":" + std::to_string(run.line));
        }
    }
    return out;
}

// Every statement-like text of the back end's files as they are written
// (the sources, and headers too) must be part of a statement read above:
// a text outside every compiled source, or one the preprocessor left out,
// would not be checked.
void checkEveryWrittenTextIsRead(Sources& sources)
{
    const std::string sourceDir = APPMGR_BACKEND_SOURCES;
    std::vector<std::string> files = filesEndingWith(sourceDir, ".cpp");
    for (const std::string& h : filesEndingWith(sourceDir, ".h")) files.push_back(h);
    for (const std::string& file : files) {
        const std::vector<tb::LiteralRun> runs = tb::literalRuns(readFile(sourceDir + "/" + file), file);
        bool statements = false;
        for (const tb::LiteralRun& run : runs) {
            if (tb::sqlStatementWord(run.text).empty()) continue;
            statements = true;
            bool found = false;
            for (const auto& entry : sources.statements)
                if (entry.first.find(run.text) != std::string::npos) {
                    found = true;
                    break;
                }
            if (!found)
                sources.problems.push_back("backend/" + file + ":" + std::to_string(run.line) +
                                           ": a statement text no compiled source holds: " + run.text);
        }
        if (statements && !sources.filesSeen.count(file))
            sources.problems.push_back("backend/" + file + " holds statements but no back-end source includes it");
    }
}

// --------------------------------------------------------- judging a plan

// One plan line that reads a growing table whole, and why.
struct Finding {
    std::string line;
    std::string why;
};

bool growing(const std::string& table)
{
    return std::find(std::begin(kGrowingTables), std::end(kGrowingTables), table) != std::end(kGrowingTables);
}

bool sharedColumn(const std::string& table, const std::string& column)
{
    for (const SharedColumn& c : kSharedColumns)
        if (table == c.table && column == c.column) return true;
    return false;
}

void judge(const tb::PlanStep& line, std::vector<Finding>& out)
{
    if (line.verb.empty()) return;
    if (!line.known) {
        out.push_back({line.detail, "cannot tell which table \"" + line.name + "\" is"});
        return;
    }
    for (const std::string& table : line.tables) {
        if (!growing(table)) continue;
        if (line.verb == "SCAN") {
            out.push_back({line.detail, "reads every row of " + table});
        } else if (line.verb == "BLOOM" || line.detail.find(" AUTOMATIC ") != std::string::npos) {
            out.push_back({line.detail, "builds an index or filter over every row of " + table});
        } else {
            const std::set<std::string> columns = tb::searchedColumns(line.detail);
            bool shared = !columns.empty();
            for (const std::string& c : columns) shared = shared && sharedColumn(table, c);
            if (shared) out.push_back({line.detail, "narrows " + table + " only by a column most of its rows share"});
        }
    }
}

// ------------------------------------------------------------- the store

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAppType = 58;

// The back end's connection to the store: the first connection to the
// home's database opened while the extension is registered.
sqlite3* backendConnection = nullptr;
std::string backendDatabase;

int captureConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    const char* file = sqlite3_db_filename(db, "main");
    if (!backendConnection && file && backendDatabase == file) backendConnection = db;
    return SQLITE_OK;
}

using Extension = void (*)();

// The plans do not depend on how many rows there are (no statistics); the
// store holds what a large one holds all the same. One statement per kind of
// row fills it in about two seconds. Under the address sanitizer every page
// SQLite allocates is filled and kept in quarantine, which takes three times
// as long: there a fifth of the nodes plan the same.
#if defined(__SANITIZE_ADDRESS__)
#define YK_PLANS_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YK_PLANS_INSTRUMENTED 1
#endif
#endif
#ifdef YK_PLANS_INSTRUMENTED
constexpr int kNodes = 20000;
#else
constexpr int kNodes = 100000;
#endif

void exec(sqlite3* db, const char* sql)
{
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << " in " << sql;
    sqlite3_free(msg);
}

// Rows of one kind of entity, n = 0 .. ?1-1: row key ?2+n, ids ?4+n*?5 and
// ?6+n*?7, owned by the row ?8+n/?9 (none when ?8 is 0), named ?10 followed
// by n%?11, or "default" where n%?11 is 0 and ?12 is 1. One statement for
// all of them: a statement per row would keep a statement journal per row
// (the id-mark triggers), which takes seconds.
const char* const kFillEntities =
    "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<?1) "
    "INSERT INTO entity (ekey, kind, id1, id2, parent, name, guid) "
    "SELECT ?2+n, ?3, ?4+n*?5, ?6+n*?7, CASE WHEN ?8 THEN ?8+n/?9 END, "
    "CASE WHEN ?12 AND n%?11=0 THEN 'default' ELSE ?10 || (n%?11) END, 'GUID-' || (?2+n) FROM k";

// kNodes nodes as node creations store them: clients of 600 nodes (3
// instances of 10 backup sets of 20 subclients), each client with its
// agent type, each level with its maker row, each subclient with a
// property; one transaction on a connection of the test's own.
void fillStore(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* entities = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, kFillEntities, -1, &entities, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    constexpr sqlite3_int64 kFirstId = 100000;  // above the ids the back end gave
    constexpr sqlite3_int64 kRows = 1000000;    // row keys of one kind: kRows*(k+1) on
    struct Kind {
        int kind;
        sqlite3_int64 count, id1Base, id1Step, id2Base, id2Step, parentKind, perParent;
        const char* name;
        sqlite3_int64 nameModulo, defaults;
    };
    const Kind kinds[] = {
        {ClientInterfaceType, (kNodes + 599) / 600, kFirstId, 1, 0, 0, -1, 1, "client-", kRows, 0},
        {AppTypeInterfaceType, (kNodes + 599) / 600, static_cast<sqlite3_int64>(kAppType), 0, kFirstId, 1, 0, 1, "", 1,
         0},
        {InstInterfaceType, (kNodes + 199) / 200, kFirstId, 1, 0, 0, -1, 1, "instance-", 3, 0},
        {BSInterfaceType, (kNodes + 19) / 20, kFirstId, 1, 0, 0, 2, 10, "backupset-", 10, 1},
        {SCInterfaceType, kNodes, kFirstId, 1, 0, 0, 3, 20, "subclient-", 20, 1},
        {AppIdInterfaceType, kNodes, kFirstId, 1, static_cast<sqlite3_int64>(kKorvel), 0, 4, 1, "", 1, 0},
    };
    for (size_t k = 0; k < sizeof kinds / sizeof kinds[0]; ++k) {
        const Kind& e = kinds[k];
        const sqlite3_int64 values[] = {e.count,    kRows * static_cast<sqlite3_int64>(k + 1), e.kind, e.id1Base,
                                        e.id1Step,  e.id2Base, e.id2Step,
                                        e.parentKind < 0 ? 0 : kRows * (e.parentKind + 1), e.perParent};
        for (int i = 0; i < 9; ++i) sqlite3_bind_int64(entities, i + 1, values[i]);
        sqlite3_bind_text(entities, 10, e.name, -1, SQLITE_STATIC);
        sqlite3_bind_int64(entities, 11, e.nameModulo);
        sqlite3_bind_int64(entities, 12, e.defaults);
        EXPECT_EQ(sqlite3_step(entities), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(entities);
    }
    sqlite3_finalize(entities);
    // The nodes, and the level makers and subclient properties of the rows
    // stored above.
    const std::pair<const char*, std::vector<sqlite3_int64>> rest[] = {
        {"WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM k WHERE n+1<?1) "
         "INSERT INTO app_node (ekey, korvel, app_id, client, app_type, instance, backup_set, subclient) "
         "SELECT ?2+n, ?3, ?4+n, ?4+n/600, ?5, ?4+n/200, ?4+n/20, ?4+n FROM k",
         {kNodes, 6 * kRows, static_cast<sqlite3_int64>(kKorvel), kFirstId, static_cast<sqlite3_int64>(kAppType)}},
        {"INSERT INTO level_maker (ekey, by_node) SELECT ekey, 1 FROM entity WHERE ekey>=?1 AND ekey<?2",
         {3 * kRows, 6 * kRows}},
        {"INSERT INTO property (ekey, name, type, value, valid_from) "
         "SELECT ekey, 'description', 1, 'made for the plan test', 1 FROM entity WHERE ekey>=?1 AND ekey<?2",
         {5 * kRows, 6 * kRows}},
    };
    for (const auto& statement : rest) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, statement.first, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        for (size_t i = 0; i < statement.second.size(); ++i)
            sqlite3_bind_int64(st, static_cast<int>(i + 1), statement.second[i]);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

class StatementPlansTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    void TearDown() override { sqlite3_cancel_auto_extension(reinterpret_cast<Extension>(captureConnection)); }

    // Opens the store through the back end (it makes the schema, the view of
    // standing nodes and the component table) and keeps its connection.
    sqlite3* openStore()
    {
        backendConnection = nullptr;
        backendDatabase = home.db();
        EXPECT_EQ(sqlite3_auto_extension(reinterpret_cast<Extension>(captureConnection)), SQLITE_OK);
        ComponentLookup lookup;
        unsigned long created = 0;
        std::string err;
        EXPECT_EQ(lookup.setComponentProp(created, 2102, COMPONENT_TYPE_CLIENT, 12, APPMGR_PROP_STRING, 0, 0, "x", err,
                                          false, nullptr),
                  0)
            << err << lookup.getErrorString();
        sqlite3_cancel_auto_extension(reinterpret_cast<Extension>(captureConnection));
        return backendConnection;
    }

    tb::TempHome home{"appmgr-plans"};
};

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
    EXPECT_EQ(tb::sqlStatementWord("\n  WITH x AS (SELECT 1) SELECT * FROM x"), "WITH");
    EXPECT_EQ(tb::sqlStatementWord("Selected nothing"), "");
    EXPECT_EQ(tb::sqlStatementWord("SELECTED"), "");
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
    EXPECT_EQ(blanksAsOne(triggers[0].second), "INSERT INTO note (item, text) VALUES (?, ?)");
    EXPECT_EQ(tb::searchedColumns("SEARCH e USING INDEX entity_by_name (kind=? AND name>? AND name<?)"),
              (std::set<std::string>{"kind", "name"}));
    sqlite3_close(db);
}

TEST_F(StatementPlansTest, NoStatementReadsATableThatGrowsWithTheStoreWhole)
{
    Sources sources = readStatements();
    checkEveryWrittenTextIsRead(sources);
    for (const std::string& problem : sources.problems) ADD_FAILURE() << problem;
    ASSERT_GT(sources.statements.size(), 100u) << "the back end's statements were not found";

    sqlite3* db = openStore();
    ASSERT_NE(db, nullptr) << "the back end's connection was not seen";
    fillStore(home.db());
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM app_node_standing", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), kNodes) << "the store does not hold the nodes it was filled with";
    sqlite3_finalize(count);

    const tb::SchemaNames schema = tb::readSchemaNames(db);
    // The triggers' statements run inside the writes that fire them.
    const auto triggers = tb::triggerStatements(schema);
    EXPECT_FALSE(triggers.empty()) << "the triggers' statements were not found";
    for (const auto& trigger : triggers) {
        Statement& known = sources.statements[trigger.second];
        known.sql = trigger.second;
        known.places.insert("trigger " + trigger.first);
    }
    for (const std::string& table : schema.tables) {
        bool judged = growing(table);
        for (const Bounded& b : kBoundedTables) judged = judged || table == b.table;
        EXPECT_TRUE(judged) << "the table " << table << " is new here: say whether it grows with the store";
    }

    // APPMGR_PLAN_DUMP names a file to write every statement's plan to (to
    // compare the plans before and after a change of the schema).
    const char* dumpPath = std::getenv("APPMGR_PLAN_DUMP");
    std::ofstream dump;
    if (dumpPath && *dumpPath) dump.open(dumpPath);
    std::vector<bool> used(sizeof kWholeTable / sizeof kWholeTable[0], false);
    std::ostringstream failures;
    int failing = 0;
    for (const auto& entry : sources.statements) {
        const Statement& st = entry.second;
        std::string places;
        for (const std::string& p : st.places) places += (places.empty() ? "" : ", ") + p;
        std::vector<tb::PlanStep> steps;
        std::string error;
        if (!tb::queryPlan(db, st.sql, schema, steps, error)) {
            ADD_FAILURE() << places << ": the statement does not prepare (" << error << "):\n    " << st.sql;
            continue;
        }
        const std::string plan = tb::planText(steps);
        std::vector<Finding> found;
        for (const tb::PlanStep& line : steps) judge(line, found);
        if (dump) dump << places << "\n  " << st.sql << "\n" << plan << "\n";
        if (found.empty()) continue;
        bool listed = false;
        for (size_t k = 0; k < used.size(); ++k)
            if (blanksAsOne(st.sql).find(blanksAsOne(kWholeTable[k].fragment)) != std::string::npos) {
                used[k] = true;
                listed = true;
            }
        if (listed) continue;
        ++failing;
        failures << "\n" << places << ":\n  SQL: " << st.sql << "\n";
        for (const Finding& f : found) failures << "  plan line: " << f.line << "  -- " << f.why << "\n";
        failures << "  whole plan:\n" << plan;
    }
    EXPECT_EQ(failing, 0) << failing << " of " << sources.statements.size()
                          << " statements read a table that grows with the store whole:\n"
                          << failures.str();
    for (size_t k = 0; k < used.size(); ++k)
        EXPECT_TRUE(used[k]) << "the listed statement \"" << kWholeTable[k].fragment
                             << "\" is no longer one that reads a whole table: take it off the list";
}

}  // namespace
