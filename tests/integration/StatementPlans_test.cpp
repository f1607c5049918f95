// Every SQL statement of the reference back end, read the way SQLite will
// run it. The statements are found in the back end's sources, as the
// compiler sees them: the build runs each backend/*.cpp through the
// preprocessor (tests/CMakeLists.txt), and every run of adjacent string
// literals that is SQL holds the statements the back end can prepare or run
// (tb::sqlStatements: each statement of the text, however it is written: in
// any case, after comments, in parentheses, several in one script); its
// store prepares only literals (SqlLiteral.h), so no statement is put
// together at run time. A text that starts with a statement's first word
// but is not taken for SQL must be one SQLite does not prepare either. The
// triggers' statements (WHEN clause and body) are read from the store's
// schema and from every trigger the sources create. A statement added later
// is read without anyone listing it.
//
// Each statement that reads or writes rows goes through EXPLAIN QUERY PLAN
// on the back end's own connection to a store it made (schema steps, the
// temporary view of standing nodes and its function), holding 100 000
// nodes. The planner has no statistics (the back end never writes
// sqlite_stat1), so the plans are the ones every store gets. A plan fails
// when it reads a table that grows with the store whole: a SCAN of it, an
// automatic index or a Bloom filter built over it, or a SEARCH that narrows
// it by a column nearly every row shares (the kind of an entity, ...) and
// nothing else. Statements whose answer is the whole table are listed
// below, each whole statement with its reason; an entry that names no
// statement, or one whose plan no longer fails, fails too.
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
// search by such a column alone reads a whole part of the store. Besides
// the kinds and types, the names of values that each owner holds one of (a
// property's name, a component value's property id, a pair's field code):
// a search by the name alone reads that value of every owner that holds it.
// The other leading columns of the growing tables' indexes narrow to one
// owner or one value: the owner itself (an entity's parent, id2 or scope,
// a property's or content's entity, a node's level or group, a volume's
// agent), an id, a GUID, a host, a value or a text sought, or the time up
// to which the history is pruned.
struct SharedColumn {
    const char* table;
    const char* column;
};
const SharedColumn kSharedColumns[] = {
    {"entity", "kind"},                   // every entity of one interface kind
    {"component_property", "comp_type"},  // every value of one component type
    {"component_property", "prop_id"},    // one property of every component
    {"app_node", "korvel"},               // every node of the Korvel (a store holds one or few)
    {"property", "name"},                 // one property of every entity that holds it
    {"property_history", "name"},
    {"pair_field", "code"},               // one field of every pair
    {"pair_field_history", "code"},
};

// Columns whose values an entity shares with those of other owners: a name
// is unique below its owner only (every backup set has a subclient named
// "default", every volume may have a workflow of a name), so a search by
// the kind and the name alone, in a statement that names the owner, reads
// the entities of that name below every owner. A statement that names no
// owner asks for every entity of the name (a client's name is its own).
struct OwnedColumn {
    const char* table;
    const char* column;
};
const OwnedColumn kOwnedColumns[] = {{"entity", "name"}, {"entity", "display"}};
// The columns that name an entity's owner for every kind. (id2 names the
// owner of some kinds and, in the rows of the adapters and the settings,
// the table a row belongs to, whose keys no other table shares: a search
// by the key alone reads its row.)
const char* const kOwnerColumns[] = {"parent", "scope"};

// ------------------------------------------------- statements of the list

// Statements whose answer is the whole table, so that reading it whole is
// what they are for: each one whole statement, named exactly (as
// normalisedSql gives it: comments left out, blanks folded), and why. An
// entry names no other statement, however much of it that one shares.
struct WholeTable {
    const char* statement;
    const char* why;
};
// The filter of the node lists: each level named or 0 for any.
#define YK_ANY_NODE                                                                                          \
    " AND (?1=0 OR client=?1) AND (?2=0 OR app_type=?2) AND (?3=0 OR instance=?3) AND (?4=0 OR backup_set=?4) " \
    "AND (?5=0 OR subclient=?5) ORDER BY "
// The places of every backup set and subclient of an agent type.
#define YK_EVERY_PLACE                                                                                       \
    "WITH bs_place(backup_set, client, app_type, instance) AS (SELECT backup_set, client, app_type, instance " \
    "FROM app_node_standing WHERE backup_set<>0 UNION SELECT b.id1, a.id2, a.id1, i.id1 FROM entity b JOIN "  \
    "entity i ON b.parent=i.ekey AND i.kind=?91 JOIN entity a ON i.parent=a.ekey AND a.kind=?94 WHERE "      \
    "b.kind=?92), sc_place(subclient, client, app_type, instance, backup_set) AS (SELECT subclient, client, " \
    "app_type, instance, backup_set FROM app_node_standing WHERE subclient<>0 UNION SELECT c.id1, p.client, "  \
    "p.app_type, p.instance, p.backup_set FROM entity c JOIN entity b ON c.parent=b.ekey AND b.kind=?92 JOIN " \
    "bs_place p ON p.backup_set=b.id1 WHERE c.kind=?93) "
const WholeTable kWholeTable[] = {
    // A filter that names no client, instance, backup set or subclient.
    {"SELECT DISTINCT client FROM app_node_standing WHERE 1 AND client<>0" YK_ANY_NODE "(client<0), client",
     "the clients of every node"},
    {"SELECT DISTINCT app_type FROM app_node_standing WHERE 1 AND app_type<>0" YK_ANY_NODE "(app_type<0), app_type",
     "the agent types of every node"},
    {"SELECT DISTINCT instance FROM app_node_standing WHERE 1 AND instance<>0" YK_ANY_NODE "(instance<0), instance",
     "the instances of every node"},
    {"SELECT DISTINCT backup_set FROM app_node_standing WHERE 1 AND backup_set<>0" YK_ANY_NODE
     "(backup_set<0), backup_set",
     "the backup sets of every node"},
    {"SELECT DISTINCT subclient FROM app_node_standing WHERE 1 AND subclient<>0" YK_ANY_NODE
     "(subclient<0), subclient",
     "the subclients of every node"},
    {"SELECT korvel, app_id FROM app_node_standing WHERE 1 AND (?1=0 OR korvel=?1) AND (?2=0 OR client=?2) AND "
     "(?3=0 OR app_type=?3) AND (?4=0 OR instance=?4) AND (?5=0 OR backup_set=?5) ORDER BY app_id, korvel",
     "the application ids of every node"},
    {YK_EVERY_PLACE "SELECT DISTINCT b.id1, b.name, b.record FROM bs_place p CROSS JOIN entity b ON b.kind=?92 AND "
                    "b.id1=p.backup_set AND b.id2=0 WHERE (?1=0 OR p.client=?1) AND (?2=0 OR p.app_type=?2) AND "
                    "(?3=0 OR p.instance=?3) ORDER BY (b.id1<0), b.id1",
     "an agent type's backup sets over every client (no client or instance named): every node and level is a "
     "place to weigh"},
    {YK_EVERY_PLACE "SELECT DISTINCT c.id1, c.record, COALESCE(b.record, '') FROM sc_place p CROSS JOIN entity c ON "
                    "c.kind=?93 AND c.id1=p.subclient AND c.id2=0 LEFT JOIN entity b ON b.kind=?92 AND "
                    "b.id1=p.backup_set AND b.id2=0 WHERE (?1=0 OR p.client=?1) AND (?2=0 OR p.app_type=?2) AND "
                    "(?3=0 OR p.instance=?3) ORDER BY (c.id1<0), c.id1",
     "an agent type's subclients over every client (no client or instance named): every node and level is a "
     "place to weigh"},
    {"SELECT c.id1, c.name FROM entity c WHERE c.kind=?1 AND c.id2=0 AND c.id1 IN (SELECT id2 FROM entity WHERE "
     "kind=?2 AND id1=?3 UNION SELECT client FROM app_node_standing WHERE app_type=?3) ORDER BY (c.id1<0), c.id1",
     "every client with the agent type: its nodes are sought by agent type alone, which nearly every node shares"},
    {"SELECT MAX(comp_id) FROM component_property WHERE (comp_type = 1 AND prop_id = 1) OR comp_type = 2",
     "the highest cloud id: the rows of component types 1 and 2 grow with the clouds, not with the store"},
    {"SELECT e.id1, c.text FROM content c JOIN entity e ON e.ekey=c.ekey WHERE e.kind=?1 AND c.type=1 AND "
     "c.removed IS NULL",
     "overlapping subclients: a path may be any item of any subclient's volume entries, which no index reaches"},
    {"SELECT DISTINCT e.id1 FROM entity e JOIN content c ON c.ekey=e.ekey WHERE e.kind=?1 AND e.id2=0 AND "
     "c.removed IS NULL AND (?2=0 OR c.type=?2) AND (CASE WHEN ?4<>0 THEN c.text LIKE ?3 ELSE c.text=?3 END) "
     "ORDER BY (e.id1<0), e.id1",
     "entities by content pattern (LIKE): any entry of any entity of the kind may match, no index serves a pattern"},
    {"SELECT name, guid, record FROM entity WHERE kind=?1 ORDER BY id1", "the GUID list without a name: every entry"},
    // Lists and counts of the holders of one value: every holder is read
    // (its property by name, then its entity), since any may answer.
    {"SELECT c.id1, c.name FROM property v CROSS JOIN entity c ON c.ekey=v.ekey AND c.kind=?1 WHERE v.name=?3 AND "
     "(?2=0 OR c.scope=?2) ORDER BY (c.id1<0), c.id1",
     "the media agents: every client that holds the media agent's status"},
    {"SELECT COUNT(*) FROM entity c JOIN property v ON v.ekey=c.ekey AND v.name=?2 WHERE c.kind=?1 AND v.value NOT "
     "IN ('', '0')",
     "the count of encrypted clients: every client that holds the setting (one row per client at most)"},
    {"SELECT COUNT(*) FROM property v INDEXED BY property_several_streams CROSS JOIN entity c ON c.ekey=v.ekey AND "
     "c.kind=?1 WHERE v.name='sys:nStreams' AND CAST(v.value AS INTEGER) > 1",
     "the count of subclients of several streams: each one (the index holds only the numbers above 1)"},
    {"SELECT comp_id, text FROM component_property WHERE comp_type = 1 AND prop_id = 1 AND comp_id <> 2 ORDER BY "
     "(comp_id<0), comp_id",
     "the list of clouds: the name of every cloud (the rows grow with the clouds, not with the store)"},
    // The view of the nodes: every node. Each statement that reads it is
    // planned with the view folded in, its own terms narrowing it.
    {"CREATE VIEW IF NOT EXISTS app_node_standing AS SELECT * FROM app_node n WHERE NOT EXISTS (SELECT 1 FROM "
     "app_node_pending p WHERE p.ekey=n.ekey)",
     "the stored view of standing nodes"},
    {"CREATE TEMP VIEW IF NOT EXISTS app_node_standing AS SELECT * FROM main.app_node n WHERE NOT EXISTS (SELECT 1 "
     "FROM main.app_node_pending p WHERE p.ekey=n.ekey AND NOT yk_own_creation(p.ekey))",
     "each connection's view of standing nodes"},
    // Upgrade steps: each runs once, when a store of an earlier version is
    // opened, and fills what it adds from every row.
    {"INSERT OR IGNORE INTO id_mark (kind, high) SELECT kind, MAX(id1) FROM entity WHERE id1>0 GROUP BY kind",
     "version 4 starts each kind's id mark from the highest id stored"},
    {"INSERT OR IGNORE INTO app_node_name SELECT n.ekey, n.korvel, n.client, n.app_type, n.instance, n.backup_set, "
     "n.subclient, COALESCE((SELECT name FROM entity WHERE kind=6 AND id1=n.instance AND id2=0), ''), "
     "COALESCE((SELECT name FROM entity WHERE kind=7 AND id1=n.backup_set AND id2=0), ''), COALESCE((SELECT name "
     "FROM entity WHERE kind=8 AND id1=n.subclient AND id2=0), '') FROM app_node n",
     "version 14 gives every node the names of its levels"},
    // The flag test of a default level record, as the schema writes it for
    // the level of column n.<level>.
#define YK_LEVEL_DEFAULT(kind, level)                                                                        \
    "EXISTS (SELECT 1 FROM entity e WHERE e.kind=" kind " AND e.id1=n." level " AND e.id2=0 AND (CASE WHEN "     \
    "CAST(e.record AS TEXT) GLOB 'n[0-9]*' || char(59) || '*' AND instr(CAST(e.record AS TEXT), char(59)) "      \
    "BETWEEN 3 AND 22 AND substr(CAST(e.record AS TEXT), 2, instr(CAST(e.record AS TEXT), char(59)) - 2) NOT "  \
    "GLOB '*[^0-9]*' THEN CAST(substr(substr(CAST(e.record AS TEXT), 2, instr(CAST(e.record AS TEXT), "         \
    "char(59)) - 2), -4) AS INTEGER) & 8 ELSE 0 END <> 0))"
    {"INSERT OR REPLACE INTO app_node_default SELECT * FROM (SELECT n.ekey, n.client, n.app_type, n.instance, "
     "n.backup_set, n.subclient, " YK_LEVEL_DEFAULT("7", "backup_set") " AS backup_set_default, "
     YK_LEVEL_DEFAULT("8", "subclient") " AS subclient_default FROM app_node n) WHERE backup_set_default OR "
     "subclient_default",
     "version 18 records every node that stands on a default backup set or subclient (version 19 again, after "
     "emptying the table)"},
    {"DELETE FROM app_node_default",
     "version 19 makes the nodes on default levels again from the levels' records, whatever an earlier version "
     "left"},
#undef YK_LEVEL_DEFAULT
};
#undef YK_EVERY_PLACE
#undef YK_ANY_NODE

// ------------------------------------------------------------- the texts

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

// One statement with the places it stands in ("File.cpp:12").
struct Statement {
    std::string sql;   // as written (the first place's text)
    std::string verb;  // SELECT, INSERT, CREATE, PRAGMA, ...
    std::set<std::string> places;
};

// The statements of the back end's preprocessed sources, by their
// normalised text (a header's statements come with every source that
// includes it), and the back-end files the preprocessed sources hold.
struct Sources {
    std::map<std::string, Statement> statements;
    std::set<std::string> filesSeen;  // base names
    std::vector<std::string> problems;
    // Texts that start with a statement's first word but were not taken for
    // SQL (words of a message), with their place: none may be a statement
    // SQLite prepares.
    std::vector<std::pair<std::string, std::string>> notTaken;

    void add(const std::string& sql, const std::string& verb, const std::string& place)
    {
        Statement& st = statements[tb::normalisedSql(sql)];
        if (st.sql.empty()) {
            st.sql = sql;
            st.verb = verb;
        }
        st.places.insert(place);
    }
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
            const std::string place = file + ":" + std::to_string(run.line);
            const std::vector<tb::SqlStatement> found = tb::sqlStatements(run.text);
            for (const tb::SqlStatement& st : found) out.add(st.text, st.verb, place);
            if (found.empty() && !tb::leadingVerb(run.text).empty()) out.notTaken.emplace_back(place, run.text);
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
            for (const tb::SqlStatement& st : tb::sqlStatements(run.text)) {
                statements = true;
                const std::string written = tb::normalisedSql(st.text);
                bool found = false;
                for (const auto& entry : sources.statements)
                    if (entry.first.find(written) != std::string::npos) {
                        found = true;
                        break;
                    }
                if (!found)
                    sources.problems.push_back("backend/" + file + ":" + std::to_string(run.line) +
                                               ": a statement text no compiled source holds: " + st.text);
            }
        }
        if (statements && !sources.filesSeen.count(file))
            sources.problems.push_back("backend/" + file + " holds statements but no back-end source includes it");
    }
}

// Whether a statement makes a trigger (CREATE [TEMP] TRIGGER ...).
bool createsTrigger(const std::string& sql)
{
    const std::vector<tb::SqlToken> t = tb::sqlTokens(sql);
    for (size_t k = 0; k < t.size() && k < 3; ++k) {
        std::string word = sql.substr(t[k].begin, t[k].end - t[k].begin);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (k == 0 && word != "CREATE") return false;
        if (k > 0 && word == "TRIGGER") return true;
        if (k > 0 && word != "TEMP" && word != "TEMPORARY") return false;
    }
    return false;
}

// --------------------------------------------------------- judging a plan

bool growing(const std::string& table)
{
    return std::find(std::begin(kGrowingTables), std::end(kGrowingTables), table) != std::end(kGrowingTables);
}

tb::PlanRules planRules()
{
    tb::PlanRules rules;
    rules.growing.insert(std::begin(kGrowingTables), std::end(kGrowingTables));
    for (const SharedColumn& c : kSharedColumns) rules.shared.emplace(c.table, c.column);
    for (const OwnedColumn& c : kOwnedColumns) rules.owned.emplace(c.table, c.column);
    rules.owners.insert(std::begin(kOwnerColumns), std::end(kOwnerColumns));
    return rules;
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

    for (const auto& text : sources.notTaken) {
        sqlite3_stmt* st = nullptr;
        const bool prepares = sqlite3_prepare_v2(db, text.second.c_str(), -1, &st, nullptr) == SQLITE_OK && st;
        sqlite3_finalize(st);
        EXPECT_FALSE(prepares) << text.first << ": SQLite prepares a text not taken for a statement: " << text.second;
    }

    // The tables and views the back end makes in a connection's temporary
    // schema (ids staged for a later statement, a view of its own) are made
    // here too, a table empty, so that the statements that read them are
    // planned; a table is then judged as every other.
    for (const auto& entry : sources.statements) {
        const tb::RowReading made = tb::rowReading(entry.second.sql);
        if (!made.temporary || made.creates.empty()) continue;
        const std::string sql = made.kind == tb::RowReading::Query && !made.view
                                    ? "CREATE TEMP TABLE IF NOT EXISTS " + made.creates + " AS SELECT * FROM (" +
                                          made.query + ") WHERE 0"
                                    : entry.second.sql;
        exec(db, sql.c_str());
    }
    const tb::SchemaNames schema = tb::readSchemaNames(db);
    // The triggers' statements (WHEN clause and body) run inside the writes
    // that fire them: those of the store's triggers, and of every trigger
    // the sources create (one a later step drops is planned all the same).
    const auto triggers = tb::triggerStatements(schema);
    EXPECT_FALSE(triggers.empty()) << "the triggers' statements were not found";
    for (const auto& trigger : triggers)
        sources.add(trigger.second, tb::splitSql(trigger.second).at(0).verb, "trigger " + trigger.first);
    std::vector<std::pair<std::string, std::string>> created;  // (place, CREATE TRIGGER text)
    for (const auto& entry : sources.statements)
        if (createsTrigger(entry.second.sql)) created.emplace_back(*entry.second.places.begin(), entry.second.sql);
    for (const auto& c : created)
        for (const std::string& st : tb::triggerStatements(c.second))
            sources.add(st, tb::splitSql(st).at(0).verb, "trigger at " + c.first);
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
    const tb::PlanRules rules = planRules();
    std::map<std::string, size_t> listed;  // normalised statement, entry
    for (size_t k = 0; k < sizeof kWholeTable / sizeof kWholeTable[0]; ++k)
        EXPECT_TRUE(listed.emplace(tb::normalisedSql(kWholeTable[k].statement), k).second)
            << "listed twice: " << kWholeTable[k].statement;
    std::vector<bool> found(sizeof kWholeTable / sizeof kWholeTable[0], false);
    std::vector<bool> needed(found.size(), false);
    std::ostringstream failures;
    int failing = 0, planned = 0;
    for (const auto& entry : sources.statements) {
        const Statement& st = entry.second;
        const auto list = listed.find(entry.first);
        if (list != listed.end()) found[list->second] = true;
        std::string places;
        for (const std::string& p : st.places) places += (places.empty() ? "" : ", ") + p;
        // The query a statement runs (also that of a CREATE ... AS and of a
        // view) is planned; a statement that reads every row by what it is
        // (ANALYZE, ...) needs no plan to say so; the rest read no rows a
        // plan tells of (a trigger's statements are planned where it runs).
        const tb::RowReading reads = tb::rowReading(st.sql);
        if (reads.kind == tb::RowReading::None) {
            if (dump) dump << places << "\n  " << entry.first << "\n    (not planned: " << st.verb << ")\n\n";
            continue;
        }
        std::vector<tb::PlanStep> steps;
        std::vector<tb::PlanFinding> findings;
        if (reads.kind == tb::RowReading::EveryRow) {
            findings.push_back({st.verb, "reads every row of what it names"});
        } else {
            ++planned;
            std::string error;
            if (!tb::queryPlan(db, reads.query, schema, steps, error)) {
                ADD_FAILURE() << places << ": the statement does not prepare (" << error << "):\n    " << st.sql;
                continue;
            }
        }
        const std::string plan = tb::planText(steps);
        for (const tb::PlanStep& line : steps) tb::judgePlanLine(line, reads.query, schema, rules, findings);
        if (dump) dump << places << "\n  " << entry.first << "\n" << plan << "\n";
        if (findings.empty()) continue;
        if (list != listed.end()) {
            needed[list->second] = true;
            continue;
        }
        ++failing;
        failures << "\n" << places << ":\n  SQL: " << entry.first << "\n";
        for (const tb::PlanFinding& f : findings) failures << "  plan line: " << f.line << "  -- " << f.why << "\n";
        failures << "  whole plan:\n" << plan;
    }
    if (dump) {
        for (const auto& text : sources.notTaken) dump << "not taken for SQL, " << text.first << ": " << text.second << "\n";
        dump << sources.statements.size() << " statements, " << planned << " planned\n";
    }
    EXPECT_EQ(failing, 0) << failing << " of " << planned
                          << " statements read a table that grows with the store whole:\n"
                          << failures.str();
    for (size_t k = 0; k < found.size(); ++k) {
        EXPECT_TRUE(found[k]) << "the listed statement is no statement of the back end: " << kWholeTable[k].statement;
        EXPECT_TRUE(!found[k] || needed[k])
            << "the listed statement no longer reads a whole table: take it off the list: " << kWholeTable[k].statement;
    }
}

}  // namespace
