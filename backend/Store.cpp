#include "Store.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <unordered_map>

#include "AppMgr/appMgrStructDefines.h"

namespace ykbackend {

namespace {

constexpr int kSchemaVersion = 7;
constexpr int kBusyTimeoutMs = 30000;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entity (
    ekey     INTEGER PRIMARY KEY AUTOINCREMENT,
    kind     INTEGER NOT NULL,
    id1      INTEGER NOT NULL,
    id2      INTEGER NOT NULL DEFAULT 0,
    scope    INTEGER NOT NULL DEFAULT 0,
    parent   INTEGER REFERENCES entity(ekey) ON DELETE CASCADE,
    name     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    host     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    port     INTEGER NOT NULL DEFAULT 0,
    guid     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    display  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    record   BLOB NOT NULL DEFAULT x'',
    modified INTEGER NOT NULL DEFAULT 0,
    UNIQUE (kind, id1, id2)
);
CREATE INDEX IF NOT EXISTS entity_by_name ON entity(kind, name);
CREATE INDEX IF NOT EXISTS entity_by_host ON entity(kind, host, port);
CREATE INDEX IF NOT EXISTS entity_by_guid ON entity(kind, guid);
CREATE INDEX IF NOT EXISTS entity_by_display ON entity(kind, display);
CREATE INDEX IF NOT EXISTS entity_by_parent ON entity(parent);

CREATE TABLE IF NOT EXISTS property (
    prop_id    INTEGER PRIMARY KEY AUTOINCREMENT,
    ekey       INTEGER NOT NULL REFERENCES entity(ekey) ON DELETE CASCADE,
    name       TEXT NOT NULL COLLATE NOCASE,
    type       INTEGER NOT NULL,
    value      TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    UNIQUE (ekey, name)
);
-- An entity's properties in property-id order, as loads read them.
CREATE INDEX IF NOT EXISTS property_by_entity ON property(ekey);
CREATE TABLE IF NOT EXISTS property_history (
    prop_id    INTEGER NOT NULL,
    ekey       INTEGER NOT NULL,
    name       TEXT NOT NULL COLLATE NOCASE,
    type       INTEGER NOT NULL,
    value      TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    valid_to   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS property_history_by_entity ON property_history(ekey, valid_to);
-- A changed value keeps the one it replaces, unless that one was current
-- for no whole second.
CREATE TRIGGER IF NOT EXISTS property_keep_replaced
AFTER UPDATE OF type, value ON property
WHEN old.valid_from < new.valid_from
BEGIN
    INSERT INTO property_history (prop_id, ekey, name, type, value, valid_from, valid_to)
    VALUES (old.prop_id, old.ekey, old.name, old.type, old.value, old.valid_from, new.valid_from);
END;

CREATE TABLE IF NOT EXISTS content (
    ekey       INTEGER NOT NULL REFERENCES entity(ekey) ON DELETE CASCADE,
    type       INTEGER NOT NULL,
    text       TEXT NOT NULL,
    added      INTEGER NOT NULL,
    removed    INTEGER
);
CREATE INDEX IF NOT EXISTS content_by_entity ON content(ekey, type, removed);

-- One row per application node: its Korvel id and application id, its
-- place in the hierarchy and its two archive groups. The node's
-- application row (an entity) owns it.
CREATE TABLE IF NOT EXISTS app_node (
    ekey        INTEGER PRIMARY KEY REFERENCES entity(ekey) ON DELETE CASCADE,
    korvel      INTEGER NOT NULL,
    app_id      INTEGER NOT NULL,
    client      INTEGER NOT NULL,
    app_type    INTEGER NOT NULL,
    instance    INTEGER NOT NULL,
    backup_set  INTEGER NOT NULL,
    subclient   INTEGER NOT NULL,
    data_group  INTEGER NOT NULL DEFAULT 0,
    index_group INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS app_node_by_id ON app_node(app_id, korvel);
CREATE INDEX IF NOT EXISTS app_node_by_level ON app_node(korvel, client, app_type, instance, backup_set);
)sql";

// Version 4: id marks. A kind's mark is the highest id of that kind ever
// stored, so that an id whose owner was removed is never numbered again (a
// host that kept it would reach another record). The marks of an earlier
// database start from the ids it holds; from then on the triggers raise
// them with every entity stored. Ids above 2^63-1 read as negative and do
// not count, as they do not for numbering.
const char* const kIdMarkStep = R"sql(
CREATE TABLE IF NOT EXISTS id_mark (
    kind INTEGER PRIMARY KEY,
    high INTEGER NOT NULL
);
INSERT OR IGNORE INTO id_mark (kind, high) SELECT kind, MAX(id1) FROM entity WHERE id1>0 GROUP BY kind;
CREATE TRIGGER IF NOT EXISTS id_mark_on_insert AFTER INSERT ON entity WHEN new.id1>0
BEGIN
    INSERT OR IGNORE INTO id_mark (kind, high) VALUES (new.kind, 0);
    UPDATE id_mark SET high=new.id1 WHERE kind=new.kind AND high<new.id1;
END;
CREATE TRIGGER IF NOT EXISTS id_mark_on_update AFTER UPDATE OF kind, id1 ON entity WHEN new.id1>0
BEGIN
    INSERT OR IGNORE INTO id_mark (kind, high) VALUES (new.kind, 0);
    UPDATE id_mark SET high=new.id1 WHERE kind=new.kind AND high<new.id1;
END;
)sql";

// Version 5: an entity's present content entries found by their text. The
// statements that add and remove one entry compare the text byte for byte
// (the column's own collation), so the index holds it with that collation;
// with `removed` after it, a lookup of a present entry (removed IS NULL)
// goes straight to it instead of walking every entry of the type.
const char* const kContentByText = R"sql(
CREATE INDEX IF NOT EXISTS content_by_text ON content(ekey, type, text, removed);
)sql";

// Version 6: the data-classification volumes of a client's agent type. The
// volume text is also the volume's mount path; the four values and the time
// stamp are kept as they were sent.
const char* const kDcVolumeStep = R"sql(
CREATE TABLE IF NOT EXISTS dc_volume (
    volume_id  INTEGER PRIMARY KEY AUTOINCREMENT,
    client     INTEGER NOT NULL,
    app_type   INTEGER NOT NULL,
    text       TEXT NOT NULL,
    first      INTEGER NOT NULL,
    second     INTEGER NOT NULL,
    third      INTEGER NOT NULL,
    fourth     INTEGER NOT NULL,
    time_stamp INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS dc_volume_by_agent ON dc_volume(client, app_type);
)sql";

// Version 7: the fields of replication pairs, one row per (pair, field
// code) holding the number and the text the field travels as. A changed
// field keeps the value it replaces, and a deleted one its last value, in
// pair_field_history with the interval in which it was current (unless that
// was no whole second), so reads as of a past time find them.
const char* const kPairFieldStep = R"sql(
CREATE TABLE IF NOT EXISTS pair_field (
    pair_id    INTEGER NOT NULL,
    code       INTEGER NOT NULL,
    number     INTEGER NOT NULL,
    text       TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    PRIMARY KEY (pair_id, code)
);
CREATE TABLE IF NOT EXISTS pair_field_history (
    pair_id    INTEGER NOT NULL,
    code       INTEGER NOT NULL,
    number     INTEGER NOT NULL,
    text       TEXT NOT NULL,
    valid_from INTEGER NOT NULL,
    valid_to   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS pair_field_history_by_field ON pair_field_history(pair_id, code, valid_to);
CREATE TRIGGER IF NOT EXISTS pair_field_keep_replaced
AFTER UPDATE OF number, text ON pair_field
WHEN old.valid_from < new.valid_from
BEGIN
    INSERT INTO pair_field_history (pair_id, code, number, text, valid_from, valid_to)
    VALUES (old.pair_id, old.code, old.number, old.text, old.valid_from, new.valid_from);
END;
)sql";

std::string sqliteText(sqlite3* db, int rc)
{
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return msg ? msg : sqlite3_errstr(rc);
}

}  // namespace

// ------------------------------------------------------------ the database

// The connection to one database file. It is opened on first use and
// closed before the process forks (see the fork handlers below), so it is
// opened again on the first use after a fork, in parent and child alike.
// Opening, closing and every use happen with mutex() held.
class Database {
public:
    explicit Database(const std::string& path) : path_(path) {}
    ~Database() { close(); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }
    std::mutex& mutex() { return mutex_; }

    [[noreturn]] void fail(int rc, const char* what) const
    {
        throw StoreError(rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? YK_SESSION_LOCK_FAILED
                                                                  : YK_APPMGR_GENERIC_ERROR,
                         std::string("AppMgr database ") + path_ + ": " + what + ": " +
                             sqliteText(db_, rc));
    }

    sqlite3_stmt* statement(const char* sql)
    {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc, "prepare");
        statements_.emplace(sql, stmt);
        return stmt;
    }

    void exec(const char* sql, const char* what)
    {
        char* msg = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            std::string text = msg ? msg : sqlite3_errstr(rc);
            sqlite3_free(msg);
            throw StoreError(rc == SQLITE_BUSY ? YK_SESSION_LOCK_FAILED : YK_APPMGR_GENERIC_ERROR,
                             std::string("AppMgr database ") + path_ + ": " + what + ": " + text);
        }
    }

    // Opens the connection unless it is open. Throws StoreError when the
    // database cannot be opened (and is tried again on the next use).
    void use()
    {
        if (db_) return;
        try {
            open();
        } catch (...) {
            close();
            throw;
        }
    }

    // Closes the connection with its prepared statements.
    void close() noexcept
    {
        for (auto& entry : statements_) sqlite3_finalize(entry.second);
        statements_.clear();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    // The database holds secrets: its directory is the owner's alone
    // (0700) and so is the file (0600). SQLite makes its side files
    // (-wal, -shm, -journal) with the database file's mode. The modes are
    // set, not only asked for, so that a permissive umask cannot widen them
    // and a strict one cannot lock the owner out.
    void open()
    {
        std::string dir = path_.substr(0, path_.rfind('/'));
        std::string home = dir.substr(0, dir.rfind('/'));
        struct stat st {};
        if (::stat(home.c_str(), &st) != 0)
            throw StoreError(YK_APPMGR_GENERIC_ERROR,
                             "AppMgr database " + path_ + ": the home directory " + home +
                                 (errno == ENOENT ? std::string(" does not exist")
                                                  : std::string(" cannot be reached: ") + std::strerror(errno)));
        if (!S_ISDIR(st.st_mode))
            throw StoreError(YK_APPMGR_GENERIC_ERROR,
                             "AppMgr database " + path_ + ": the home directory " + home +
                                 " is not a directory");
        if (::mkdir(dir.c_str(), 0700) == 0)
            (void)::chmod(dir.c_str(), 0700);
        else if (errno != EEXIST)
            throw StoreError(YK_APPMGR_GENERIC_ERROR, "AppMgr database " + path_ +
                                                          ": cannot create " + dir + ": " +
                                                          std::strerror(errno));
        // An empty file is an empty database to SQLite. When it cannot be
        // made here, opening it below says why.
        int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)::fchmod(fd, 0600);
            ::close(fd);
        }
        int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string text = sqliteText(db_, rc);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw StoreError(YK_APPMGR_GENERIC_ERROR,
                             "AppMgr database " + path_ + ": cannot open: " + text);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        exec("PRAGMA foreign_keys=ON", "foreign keys");
        exec("PRAGMA journal_mode=WAL", "WAL mode");
        exec("PRAGMA synchronous=NORMAL", "synchronous mode");

        // Every statement of the schema only adds what is missing: a
        // database of an earlier version takes the newer tables and indexes,
        // then the steps past its version. The version is read again once
        // the database is taken for writing, since another process may have
        // brought it up to date in the meantime.
        if (schemaVersion() < kSchemaVersion) {
            exec("BEGIN IMMEDIATE", "create schema");
            try {
                const int current = schemaVersion();
                if (current < kSchemaVersion) {
                    exec(kSchema, "create schema");
                    if (current < 4) exec(kIdMarkStep, "schema step 4");
                    if (current < 5) exec(kContentByText, "schema step 5");
                    if (current < 6) exec(kDcVolumeStep, "schema step 6");
                    if (current < 7) exec(kPairFieldStep, "schema step 7");
                    exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), "create schema");
                }
                exec("COMMIT", "create schema");
            } catch (...) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }

    int schemaVersion()
    {
        sqlite3_stmt* version = statement("PRAGMA user_version");
        int rc = sqlite3_step(version);
        int current = rc == SQLITE_ROW ? sqlite3_column_int(version, 0) : 0;
        sqlite3_reset(version);
        return current;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;  // by the address of the SQL literal
};

namespace {

// The databases of this process by path, and the one of the home directory
// the last session used: a session finds it again without building its path
// while YK_HOME names the same directory.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Database>> open;
    std::string lastHome;  // YK_HOME as the last lookup saw it ("" when unset)
    std::shared_ptr<Database> last;
};

Registry*& registrySlot();

// No connection crosses a fork: SQLite keeps the locks a process holds on
// a database file in the process's memory, and a child that inherited a
// connection would take the parent's locks for its own while holding none
// (the parent's last close would then remove the write-ahead log under the
// child, and another process would reset the shared index under it).
// Before a fork every connection is closed, with its lock held so that no
// operation is half done; after it, parent and child give the locks back
// and open again on their next use.
void closeBeforeFork()
{
    Registry* r = registrySlot();
    if (!r) return;
    r->mutex.lock();
    for (auto& entry : r->open) {
        entry.second->mutex().lock();
        entry.second->close();
    }
}

void releaseAfterFork()
{
    Registry* r = registrySlot();
    if (!r) return;
    for (auto& entry : r->open) entry.second->mutex().unlock();
    r->mutex.unlock();
}

Registry*& registrySlot()
{
    static Registry* r = [] {
        auto* made = new Registry();  // deleted when the back end is unloaded
        ::pthread_atfork(closeBeforeFork, releaseAfterFork, releaseAfterFork);
        return made;
    }();
    return r;
}

// The database of the current home directory.
std::shared_ptr<Database> databaseOfHome()
{
    Registry& r = *registrySlot();
    const char* env = std::getenv("YK_HOME");
    const char* home = env ? env : "";
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.last && r.lastHome == home) return r.last;
    }
    const std::string path = databasePath();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.open.find(path);
    if (it == r.open.end()) it = r.open.emplace(path, std::make_shared<Database>(path)).first;
    r.lastHome = home;
    r.last = it->second;
    return it->second;
}

// When the back end is unloaded, its databases are closed with it.
__attribute__((destructor)) void closeAllDatabases()
{
    Registry*& r = registrySlot();
    delete r;
    r = nullptr;
}

std::string ownDirectory()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownDirectory), &info) && info.dli_fname) {
        std::string file = info.dli_fname;
        auto slash = file.rfind('/');
        if (slash != std::string::npos) return file.substr(0, slash);
    }
    return ".";
}

}  // namespace

std::string databasePath()
{
    const char* home = std::getenv("YK_HOME");
    static const std::string own = ownDirectory();
    std::string dir = home && *home ? std::string(home) : own;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/AppMgrDB/appmgr.db";
}

std::int64_t nowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// ------------------------------------------------------------- statements

Stmt::~Stmt()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Stmt& Stmt::bind(int index, std::int64_t value)
{
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) db_->fail(rc, "bind");
    return *this;
}

Stmt& Stmt::bind(int index, const std::string& value)
{
    int rc = sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) db_->fail(rc, "bind");
    return *this;
}

Stmt& Stmt::bindNull(int index)
{
    int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) db_->fail(rc, "bind");
    return *this;
}

bool Stmt::step()
{
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_->fail(rc, "statement");
}

void Stmt::run()
{
    while (step()) {
    }
}

std::int64_t Stmt::i64(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Stmt::text(int column) const
{
    const void* data = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

std::pair<size_t, size_t> Stmt::appendText(int column, std::string& buffer) const
{
    const void* data = sqlite3_column_blob(stmt_, column);
    const size_t size = static_cast<size_t>(sqlite3_column_bytes(stmt_, column));
    const size_t at = buffer.size();
    if (data && size) buffer.append(static_cast<const char*>(data), size);
    return {at, data ? size : 0};
}

bool Stmt::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// --------------------------------------------------------------- sessions

Session::Session() : db_(databaseOfHome()), lock_(db_->mutex()) { db_->use(); }

Session::~Session() = default;

Stmt Session::prepare(const char* sql) { return Stmt(*db_, db_->statement(sql)); }

void Session::begin(bool immediate)
{
    Stmt stmt = prepare(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    stmt.run();
}

void Session::commit()
{
    Stmt stmt = prepare("COMMIT");
    stmt.run();
}

void Session::rollback() noexcept
{
    if (!sqlite3_get_autocommit(db_->handle()))
        sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

int Session::changes() const { return sqlite3_changes(db_->handle()); }
std::int64_t Session::lastInsertId() const { return sqlite3_last_insert_rowid(db_->handle()); }
const std::string& Session::path() const { return db_->path(); }

// --------------------------------------------------------------- entities

namespace {

#define YK_ENTITY_COLUMNS "ekey, kind, id1, id2, scope, parent, name, host, port, guid, display, record, modified"

bool readEntity(Stmt& stmt, Entity& out)
{
    if (!stmt.step()) return false;
    out.ekey = stmt.i64(0);
    out.kind = static_cast<int>(stmt.i64(1));
    out.id1 = stmt.u64(2);
    out.id2 = stmt.u64(3);
    out.scope = stmt.u64(4);
    out.parent = stmt.isNull(5) ? 0 : stmt.i64(5);
    out.name = stmt.text(6);
    out.host = stmt.text(7);
    out.port = stmt.u64(8);
    out.guid = stmt.text(9);
    out.display = stmt.text(10);
    out.record = stmt.text(11);
    out.modified = stmt.i64(12);
    return true;
}

}  // namespace

bool findEntity(Session& s, int kind, unsigned long id1, unsigned long id2, Entity& out)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND id1=?2 AND id2=?3");
    stmt.bind(1, kind).bind(2, id1).bind(3, id2);
    return readEntity(stmt, out);
}

std::vector<Entity> listEntities(Session& s, int kind)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 ORDER BY id1, id2");
    stmt.bind(1, kind);
    std::vector<Entity> out;
    for (Entity e; readEntity(stmt, e);) out.push_back(e);
    return out;
}

bool findEntityBy(Session& s, int kind, EntityColumn column, const std::string& value, Entity& out)
{
    const char* sql = nullptr;
    switch (column) {
    case EntityColumn::Name:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND name=?2 ORDER BY id1 LIMIT 1";
        break;
    case EntityColumn::Host:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND host=?2 ORDER BY id1 LIMIT 1";
        break;
    case EntityColumn::Guid:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND guid=?2 ORDER BY id1 LIMIT 1";
        break;
    case EntityColumn::Display:
        sql = "SELECT " YK_ENTITY_COLUMNS " FROM entity WHERE kind=?1 AND display=?2 ORDER BY id1 LIMIT 1";
        break;
    }
    Stmt stmt = s.prepare(sql);
    stmt.bind(1, kind).bind(2, value);
    return readEntity(stmt, out);
}

bool findEntityByHostPort(Session& s, int kind, const std::string& host, unsigned long port, Entity& out)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS
                          " FROM entity WHERE kind=?1 AND host=?2 AND port=?3 ORDER BY id1 LIMIT 1");
    stmt.bind(1, kind).bind(2, host).bind(3, port);
    return readEntity(stmt, out);
}

bool findEntityByScopeName(Session& s, int kind, unsigned long scope, const std::string& name, Entity& out)
{
    Stmt stmt = s.prepare("SELECT " YK_ENTITY_COLUMNS
                          " FROM entity WHERE kind=?1 AND scope=?2 AND name=?3 ORDER BY id1 LIMIT 1");
    stmt.bind(1, kind).bind(2, scope).bind(3, name);
    return readEntity(stmt, out);
}

std::int64_t entityKey(Session& s, int kind, unsigned long id1, unsigned long id2)
{
    Stmt stmt = s.prepare("SELECT ekey FROM entity WHERE kind=?1 AND id1=?2 AND id2=?3");
    stmt.bind(1, kind).bind(2, id1).bind(3, id2);
    return stmt.step() ? stmt.i64(0) : 0;
}

unsigned long idMark(Session& s, int kind)
{
    Stmt stmt = s.prepare("SELECT high FROM id_mark WHERE kind=?1");
    stmt.bind(1, kind);
    return stmt.step() ? stmt.u64(0) : 0;
}

void raiseIdMark(Session& s, int kind, unsigned long id)
{
    if (static_cast<std::int64_t>(id) <= 0) return;
    Stmt stmt = s.prepare(
        "INSERT INTO id_mark (kind, high) VALUES (?1, ?2) ON CONFLICT (kind) DO UPDATE SET high=excluded.high "
        "WHERE high<excluded.high");
    stmt.bind(1, kind).bind(2, id).run();
}

unsigned long nextEntityId(Session& s, int kind)
{
    // Stored entities raise their kind's mark themselves (the id_mark triggers).
    const std::int64_t high = static_cast<std::int64_t>(idMark(s, kind));
    if (high < INT64_MAX) return static_cast<unsigned long>(high + 1);
    // The top id is taken: the lowest free one.
    Stmt stmt = s.prepare(
        "SELECT MIN(free) FROM ("
        "SELECT 1 AS free WHERE NOT EXISTS (SELECT 1 FROM entity WHERE kind=?1 AND id1=1) "
        "UNION ALL "
        "SELECT e.id1 + 1 FROM entity e WHERE e.kind=?1 AND e.id1>0 AND e.id1<9223372036854775807 "
        "AND NOT EXISTS (SELECT 1 FROM entity n WHERE n.kind=?1 AND n.id1=e.id1+1))");
    stmt.bind(1, kind);
    if (!stmt.step() || stmt.isNull(0))
        throw StoreError(YK_APPMGR_GENERIC_ERROR, "AppMgr database " + s.path() + ": no free id left");
    return stmt.u64(0);
}

bool sameName(const std::string& a, const std::string& b)
{
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

namespace {

void bindEntity(Stmt& stmt, const Entity& e)
{
    stmt.bind(1, e.kind).bind(2, e.id1).bind(3, e.id2).bind(4, e.scope);
    if (e.parent) stmt.bind(5, e.parent);
    else stmt.bindNull(5);
    stmt.bind(6, e.name).bind(7, e.host).bind(8, e.port).bind(9, e.guid).bind(10, e.display);
    stmt.bind(11, e.record).bind(12, e.modified);
}

}  // namespace

void insertEntity(Session& s, Entity& e)
{
    e.modified = nowSeconds();
    Stmt stmt = s.prepare(
        "INSERT INTO entity (kind, id1, id2, scope, parent, name, host, port, guid, display, record, modified) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    bindEntity(stmt, e);
    stmt.run();
    e.ekey = s.lastInsertId();
}

void updateEntity(Session& s, Entity& e)
{
    e.modified = nowSeconds();
    Stmt stmt = s.prepare(
        "UPDATE entity SET kind=?1, id1=?2, id2=?3, scope=?4, parent=?5, name=?6, host=?7, port=?8, "
        "guid=?9, display=?10, record=?11, modified=?12 WHERE ekey=?13");
    bindEntity(stmt, e);
    stmt.bind(13, e.ekey);
    stmt.run();
}

void removeEntity(Session& s, std::int64_t ekey)
{
    // The history has no foreign key (it outlives removed properties), so
    // it goes first, for the entity and everything it owns.
    {
        Stmt stmt = s.prepare(
            "WITH RECURSIVE owned(k) AS (SELECT ?1 UNION SELECT ekey FROM entity, owned WHERE parent=owned.k) "
            "DELETE FROM property_history WHERE ekey IN (SELECT k FROM owned)");
        stmt.bind(1, ekey).run();
    }
    Stmt stmt = s.prepare("DELETE FROM entity WHERE ekey=?1");
    stmt.bind(1, ekey).run();
}

// ------------------------------------------------------------- properties

namespace {

// One load buffer kept between loads: a load of many rows would otherwise
// grow its buffers (copying what they hold, and touching fresh pages) each
// time again. Its lock is only ever tried: a load that finds it taken (by
// another thread, or by one that held it when the process forked) works
// with a buffer of its own.
struct SpareLoadBuffer {
    std::mutex mutex;
    StoredProperties rows;
    bool held = false;
};

SpareLoadBuffer& spareLoadBuffer()
{
    static SpareLoadBuffer spare;
    return spare;
}

constexpr size_t kKeptLoadBufferBytes = size_t(16) << 20;

}  // namespace

StoredProperties StoredProperties::take()
{
    SpareLoadBuffer& spare = spareLoadBuffer();
    std::unique_lock<std::mutex> lock(spare.mutex, std::try_to_lock);
    if (!lock.owns_lock() || !spare.held) return StoredProperties();
    spare.held = false;
    return std::move(spare.rows);
}

void StoredProperties::release(StoredProperties&& rows) noexcept
{
    if (rows.capacityBytes() > kKeptLoadBufferBytes) return;
    rows.clear();
    SpareLoadBuffer& spare = spareLoadBuffer();
    std::unique_lock<std::mutex> lock(spare.mutex, std::try_to_lock);
    if (!lock.owns_lock() || (spare.held && spare.rows.capacityBytes() >= rows.capacityBytes())) return;
    spare.rows = std::move(rows);
    spare.held = true;
}

void loadProperties(Session& s, std::int64_t ekey, std::int64_t refTime, StoredProperties& out)
{
    out.clear();
    auto collect = [&out](Stmt& stmt) {
        while (stmt.step()) {
            StoredProperties::Row row;
            row.type = stmt.u64(1);
            row.propId = stmt.u64(3);
            row.name = stmt.appendText(0, out.text_);
            row.value = stmt.appendText(2, out.text_);
            out.rows_.push_back(row);
        }
    };
    if (refTime <= 0) {
        Stmt stmt = s.prepare("SELECT name, type, value, prop_id FROM property WHERE ekey=?1 ORDER BY prop_id");
        stmt.bind(1, ekey);
        collect(stmt);
    } else {
        Stmt stmt = s.prepare(
            "SELECT name, type, value, prop_id FROM property WHERE ekey=?1 AND valid_from<=?2 "
            "UNION ALL "
            "SELECT name, type, value, prop_id FROM property_history "
            "WHERE ekey=?1 AND valid_from<=?2 AND valid_to>?2 "
            "ORDER BY 4");
        stmt.bind(1, ekey).bind(2, refTime);
        collect(stmt);
    }
}

bool loadProperty(Session& s, std::int64_t ekey, std::int64_t refTime, const std::string& name, std::string& value)
{
    Stmt stmt = refTime <= 0
                    ? s.prepare("SELECT value FROM property WHERE ekey=?1 AND name=?3 ORDER BY prop_id LIMIT 1")
                    : s.prepare("SELECT value, prop_id FROM property WHERE ekey=?1 AND name=?3 AND valid_from<=?2 "
                                "UNION ALL "
                                "SELECT value, prop_id FROM property_history "
                                "WHERE ekey=?1 AND name=?3 AND valid_from<=?2 AND valid_to>?2 "
                                "ORDER BY 2 LIMIT 1");
    stmt.bind(1, ekey).bind(3, name);
    if (refTime > 0) stmt.bind(2, refTime);
    if (!stmt.step()) return false;
    value.clear();
    stmt.appendText(0, value);
    return true;
}

int writeProperties(Session& s, std::int64_t ekey, const std::vector<PropertyWrite>& records)
{
    const std::int64_t now = nowSeconds();
    int changed = 0;
    for (const PropertyWrite& r : records) {
        Stmt stmt = s.prepare(
            "INSERT INTO property (ekey, name, type, value, valid_from) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (ekey, name) DO UPDATE SET type=excluded.type, value=excluded.value, "
            "valid_from=excluded.valid_from "
            "WHERE type IS NOT excluded.type OR value IS NOT excluded.value");
        stmt.bind(1, ekey).bind(2, *r.name).bind(3, static_cast<std::int64_t>(r.type)).bind(4, *r.value).bind(5, now);
        stmt.run();
        changed += s.changes();
    }
    return changed;
}

int removeProperties(Session& s, std::int64_t ekey, const std::vector<const std::string*>& names)
{
    const std::int64_t now = nowSeconds();
    int removed = 0;
    for (const std::string* name : names) {
        {
            Stmt keep = s.prepare(
                "INSERT INTO property_history (prop_id, ekey, name, type, value, valid_from, valid_to) "
                "SELECT prop_id, ekey, name, type, value, valid_from, ?3 FROM property "
                "WHERE ekey=?1 AND name=?2 AND valid_from<?3");
            keep.bind(1, ekey).bind(2, *name).bind(3, now).run();
        }
        Stmt stmt = s.prepare("DELETE FROM property WHERE ekey=?1 AND name=?2");
        stmt.bind(1, ekey).bind(2, *name).run();
        removed += s.changes();
    }
    return removed;
}

// ---------------------------------------------------------------- content

std::vector<StoredContent> loadContent(Session& s, std::int64_t ekey, std::int64_t refTime, int type)
{
    std::vector<StoredContent> out;
    Stmt stmt = s.prepare(
        "SELECT type, text FROM content WHERE ekey=?1 AND (?2=0 OR type=?2) "
        "AND ((?3<=0 AND removed IS NULL) OR (?3>0 AND added<=?3 AND (removed IS NULL OR removed>?3))) "
        "ORDER BY rowid");
    stmt.bind(1, ekey).bind(2, type).bind(3, refTime);
    while (stmt.step()) out.push_back(StoredContent{stmt.u64(0), stmt.text(1)});
    return out;
}

int writeContent(Session& s, std::int64_t ekey, int type, const std::vector<const std::string*>& adds,
                 const std::vector<const std::string*>& removes, bool replaceAll)
{
    const std::int64_t now = nowSeconds();
    int changed = 0;
    // An entry added and removed within the same second was never present
    // as of any whole second: it is dropped instead of kept.
    if (replaceAll) {
        Stmt stmt = s.prepare("UPDATE content SET removed=?3 WHERE ekey=?1 AND type=?2 AND removed IS NULL AND added<?3");
        stmt.bind(1, ekey).bind(2, type).bind(3, now).run();
        changed += s.changes();
        Stmt drop = s.prepare("DELETE FROM content WHERE ekey=?1 AND type=?2 AND removed IS NULL AND added>=?3");
        drop.bind(1, ekey).bind(2, type).bind(3, now).run();
        changed += s.changes();
    }
    // Each text is looked up once; its present entry is then kept as
    // history or dropped by its row id.
    std::vector<std::int64_t> keep, drop;
    for (const std::string* text : removes) {
        Stmt find = s.prepare(
            "SELECT rowid, added FROM content WHERE ekey=?1 AND type=?2 AND text=?3 AND removed IS NULL");
        find.bind(1, ekey).bind(2, type).bind(3, *text);
        keep.clear();
        drop.clear();
        while (find.step()) (find.i64(1) < now ? keep : drop).push_back(find.i64(0));
        for (std::int64_t row : keep) {
            Stmt stmt = s.prepare("UPDATE content SET removed=?2 WHERE rowid=?1");
            stmt.bind(1, row).bind(2, now).run();
            changed += s.changes();
        }
        for (std::int64_t row : drop) {
            Stmt stmt = s.prepare("DELETE FROM content WHERE rowid=?1");
            stmt.bind(1, row).run();
            changed += s.changes();
        }
    }
    for (const std::string* text : adds) {
        {
            Stmt present = s.prepare("SELECT 1 FROM content WHERE ekey=?1 AND type=?2 AND text=?3 AND removed IS NULL");
            if (present.bind(1, ekey).bind(2, type).bind(3, *text).step()) continue;
        }
        Stmt stmt = s.prepare("INSERT INTO content (ekey, type, text, added) VALUES (?1, ?2, ?3, ?4)");
        stmt.bind(1, ekey).bind(2, type).bind(3, *text).bind(4, now).run();
        ++changed;
    }
    return changed;
}

}  // namespace ykbackend
