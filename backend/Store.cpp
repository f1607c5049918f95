// The connection to the store's database, its sessions and statements, and
// the fork handling of its connections (see Store.h).
#include "Store.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>
#include <unordered_map>

#include "AppMgr/appMgrStructDefines.h"
#include "EvDebug.h"
#include "ForkHandling.h"
#include "NodeCreation.h"
#include "SqlLiteral.h"
#include "StoreSchema.h"

namespace ykbackend {

namespace {

constexpr int kBusyTimeoutMs = 30000;

// How long an operation waits for another process's write before it fails
// with YK_SESSION_LOCK_FAILED: 30 seconds, or the milliseconds
// YK_STORE_BUSY_TIMEOUT_MS gives (1 to 30000). An upgrade of the store
// under way in another process is waited for however long it takes, with
// no lock of the back end held (waitForUpgrade).
int busyTimeoutMs()
{
    const char* text = std::getenv("YK_STORE_BUSY_TIMEOUT_MS");
    if (!text || !*text) return kBusyTimeoutMs;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    return (*end || ms < 1 || ms > kBusyTimeoutMs) ? kBusyTimeoutMs : static_cast<int>(ms);
}

// One line in the process's debug log, labelled as the store's.
__attribute__((format(printf, 1, 2))) void logLine(const char* format, ...)
{
    EvDebug log;
    va_list args;
    va_start(args, format);
    log.handleMsgEventDebug_NEW(1, "AppMgr database", -1, 0, "", format, args);
    va_end(args);
}

// ------------------------------------------------------- the upgrade marker
//
// A process that brings the store up to date holds the first byte of
// "<database>-upgrading" locked from before it takes the database for
// writing until its transaction has ended. The lock is an
// open-file-description lock, so the system drops it when its holder ends,
// however it ends (SQLite then rolls the unfinished upgrade back): nobody
// waits for an upgrade that is gone. The lock is only held inside the
// opening of a connection, under the database's mutex, which the fork
// handlers take: no child is forked while it is held.
//
// Nobody waits for the marker while holding a lock of the back end: taking
// it for an upgrade only tries, and a process that finds it held lets go of
// the database and waits for it in waitForUpgrade, which takes a shared
// lock of the byte (it waits while the upgrader's exclusive one is held)
// and lets it go at once. A fork during that moment gives the child a share
// of the lock's open file description, which the explicit unlock ends for
// both.

std::string upgradeMarkerPath(const std::string& databasePath) { return databasePath + "-upgrading"; }

struct flock markerByte(short type)
{
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    byte.l_start = 0;
    byte.l_len = 1;
    return byte;
}

// Whether another process holds the marker of the database for its
// upgrade (an exclusive lock; the shared ones of processes that wait for an
// upgrade do not count).
bool upgradeUnderWay(const std::string& databasePath)
{
    const int fd = ::open(upgradeMarkerPath(databasePath).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock byte = markerByte(F_RDLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &byte) == 0 && byte.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// The marker held for one upgrade. While another process holds it, taking
// it throws UpgradeUnderWay (with a line in the log when that is an
// upgrade, not only another process's wait for one): the caller lets the
// database go, waits for the marker and opens the store again. When the
// file cannot be made or locked, the upgrade goes on without it (others
// then wait for it only as long as for any write).
class UpgradeMarker {
public:
    UpgradeMarker(const std::string& databasePath, int version)
        : fd_(::open(upgradeMarkerPath(databasePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (fd_ < 0) return;
        (void)::fchmod(fd_, 0600);
        struct flock byte = markerByte(F_WRLCK);
        if (::fcntl(fd_, F_OFD_SETLK, &byte) == 0) return;
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err != EAGAIN && err != EACCES) return;
        const std::string text = databasePath + ": at version " + std::to_string(version) +
                                 ", and another process is bringing it up to date: waiting for that to end";
        if (upgradeUnderWay(databasePath)) logLine("%s", text.c_str());
        throw UpgradeUnderWay(YK_SESSION_LOCK_FAILED, databasePath, "AppMgr database " + text, true);
    }
    // Closing the descriptor drops the lock.
    ~UpgradeMarker()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    UpgradeMarker(const UpgradeMarker&) = delete;
    UpgradeMarker& operator=(const UpgradeMarker&) = delete;

private:
    int fd_;
};

// What the operations of this thread have done, for OperationAttempt:
// how many sessions ended and how many writes were applied (committed
// transactions and statements that wrote on their own).
thread_local unsigned long tSessionsEnded = 0;
thread_local unsigned long tWrites = 0;
thread_local OperationAttempt* tAttempt = nullptr;

// A test's hold of an upgrade, inert unless the environment variable
// YK_STORE_UPGRADE_HOLD names a file (only the tests of the waits for an
// upgrade set it, in the process that upgrades): once the upgrade holds the
// store for writing and the marker, it leaves "<file>.held" and goes on
// when the file itself exists, so that a test decides by what it saw
// happen while the upgrade was under way, not by how long that took.
void holdUpgradeForTest()
{
    const char* file = std::getenv("YK_STORE_UPGRADE_HOLD");
    if (!file || !*file) return;
    const int fd = ::open((std::string(file) + ".held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    while (::access(file, F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string sqliteText(sqlite3* db, int rc)
{
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return msg ? msg : sqlite3_errstr(rc);
}

// yk_own_creation(row key): 1 when the pending node of that row key is one
// the calling thread of this process is creating (its own post-create step
// is running), else 0. The view of standing nodes asks it, so that a
// creator's own step reads its node as it will stand while every other
// caller still does not. It depends on who calls, so it is not
// deterministic: SQLite evaluates it anew on every use.
void ownCreationFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    sqlite3_result_int(context, ownCreation(sqlite3_value_int64(args[0])) ? 1 : 0);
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

    [[noreturn]] void fail(int rc, const char* what)
    {
        std::string text = std::string("AppMgr database ") + path_ + ": " + what + ": " + sqliteText(db_, rc);
        const Upgrade met = upgradeMet_;
        upgradeMet_ = Upgrade::NotMet;
        if ((rc & 0xff) == SQLITE_BUSY && met != Upgrade::NotMet)
            throw UpgradeUnderWay(YK_SESSION_LOCK_FAILED, path_, text, met == Upgrade::SessionWaits);
        throw StoreError(rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? YK_SESSION_LOCK_FAILED
                                                                  : YK_APPMGR_GENERIC_ERROR,
                         text);
    }

    // What a statement run through Stmt does, for the busy handler: which
    // statement is under way (and whether it begins a write transaction),
    // how many of the session's statements are in use; and the writes it
    // applied, for OperationAttempt.
    void stepping(sqlite3_stmt* stmt, bool beginsWrite)
    {
        stepping_ = stmt;
        beginsWrite_ = beginsWrite;
        upgradeMet_ = Upgrade::NotMet;
    }
    void stepped(sqlite3_stmt* stmt, int rc)
    {
        stepping_ = nullptr;
        beginsWrite_ = false;
        if (rc == SQLITE_DONE && sqlite3_get_autocommit(db_) && !sqlite3_stmt_readonly(stmt)) ++tWrites;
    }
    void statementTaken() { ++statementsInUse_; }
    void statementGiven() { --statementsInUse_; }

    // The prepared statement of a SQL literal, kept by the literal's
    // address; a text that is not one of the back end's literals is refused
    // (kept by its address, it would never be found again).
    sqlite3_stmt* statement(const char* sql)
    {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        if (!isOwnLiteral(sql))
            throw StoreError(YK_APPMGR_GENERIC_ERROR,
                             "AppMgr database " + path_ + ": prepare: the statement text is not a literal");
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
        busyTimeout_ = std::chrono::milliseconds(busyTimeoutMs());
        sqlite3_busy_handler(db_, &Database::onBusy, this);
        rc = sqlite3_create_function(db_, "yk_own_creation", 1, SQLITE_UTF8, nullptr, ownCreationFunction, nullptr,
                                     nullptr);
        if (rc != SQLITE_OK) fail(rc, "register yk_own_creation");
        exec("PRAGMA foreign_keys=ON", "foreign keys");
        exec("PRAGMA journal_mode=WAL", "WAL mode");
        exec("PRAGMA synchronous=NORMAL", "synchronous mode");

        const int found = schemaVersion();
        if (found < kSchemaVersion) upgrade(found);
        exec(kStandingView, "view of standing nodes");
    }

    // Brings a database of an earlier version up to date. Every statement
    // of the schema only adds what is missing: a database of an earlier
    // version takes the newer tables and indexes, then the steps past its
    // version. On a large store this takes long (README), and every other
    // process that opens the store meanwhile wants to do the same: each
    // holds the upgrade marker around its transaction, so the next one
    // finds it held, lets the database go and waits for the marker however
    // long the upgrade takes (the busy timeout would fail it; Session). The version is read again once the database is taken
    // for writing, since another process may have brought it up to date in
    // the meantime; then nothing is left to do.
    void upgrade(int found)
    {
        UpgradeMarker marker(path_, found);
        struct Upgrading {
            explicit Upgrading(bool& flag) : flag(flag) { flag = true; }
            ~Upgrading() { flag = false; }
            bool& flag;
        } upgrading(upgrading_);
        exec("BEGIN IMMEDIATE", "create schema");
        const auto start = std::chrono::steady_clock::now();
        int current = kSchemaVersion;
        try {
            current = schemaVersion();
            if (current < kSchemaVersion) {
                holdUpgradeForTest();
                if (current == 0)
                    logLine("%s: making its tables, version %d", path_.c_str(), kSchemaVersion);
                else
                    logLine("%s: bringing it up to date from version %d to %d", path_.c_str(), current,
                            kSchemaVersion);
                exec(kSchema, "create schema");
                for (int i = 0; i < kSchemaStepCount; ++i)
                    if (current < kSchemaSteps[i].version) exec(kSchemaSteps[i].sql, kSchemaSteps[i].what);
                exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), "create schema");
            }
            exec("COMMIT", "create schema");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        if (current < kSchemaVersion)
            logLine("%s: up to date at version %d after %lld ms", path_.c_str(), kSchemaVersion,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                            .count()));
    }

    // SQLite's busy handler of the connection: called while another
    // connection holds a lock this one needs (count: how often it was called
    // for this lock before). It sleeps and has the lock tried again, as
    // SQLite's own busy timeout does, for up to the busy timeout; past it,
    // the statement fails with SQLITE_BUSY, unless another process is
    // bringing the store up to date (it holds the upgrade marker): that is
    // waited for however long it takes, with one line in the log and with
    // no lock of the back end held, where the statement can be given up and
    // run again; where it cannot, it fails as any other wait does (Upgrade). This connection's own upgrade waits for others'
    // writes as long as any write does.
    static int onBusy(void* self, int count) { return static_cast<Database*>(self)->waitWhileBusy(count); }

    // How a statement that meets an upgrade past the busy timeout goes on.
    enum class Upgrade {
        NotMet,
        // The start of a write transaction, the only statement of its
        // session in use: it fails, and the session lets the database go,
        // waits for the upgrade, takes the database again and begins anew.
        SessionWaits,
        // The start of a write transaction, or a statement that writes on
        // its own, in an operation that can still be started over: it
        // fails, and the operation starts over after the wait.
        OperationRestarts,
        // Anything else (a statement of the opening, a read, or an operation
        // past the point where it could start over): it cannot let the
        // database go, and a wait holding it would hold up every fork of the
        // process for as long as the upgrade takes; it fails after the busy
        // timeout, as a wait for any other write does.
        Fails,
    };
    Upgrade upgradeWait() const
    {
        if (!stepping_) return Upgrade::Fails;
        if (beginsWrite_ && statementsInUse_ == 1) return Upgrade::SessionWaits;
        const bool writeStart = beginsWrite_ || (sqlite3_get_autocommit(db_) && !sqlite3_stmt_readonly(stepping_));
        if (writeStart && OperationAttempt::innermostRepeatable()) return Upgrade::OperationRestarts;
        return Upgrade::Fails;
    }

    int waitWhileBusy(int count)
    {
        static const int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        constexpr int kLastDelay = static_cast<int>(sizeof kDelaysMs / sizeof kDelaysMs[0]) - 1;
        const auto now = std::chrono::steady_clock::now();
        if (count == 0) {
            busySince_ = now;
            waitLogged_ = false;
        }
        auto delay = std::chrono::milliseconds(kDelaysMs[std::min(count, kLastDelay)]);
        const auto left = busyTimeout_ - std::chrono::duration_cast<std::chrono::milliseconds>(now - busySince_);
        if (left.count() > 0) {
            delay = std::min(delay, left);
        } else {
            if (upgrading_ || !upgradeUnderWay(path_)) return 0;
            const Upgrade wait = upgradeWait();
            if (wait == Upgrade::Fails) return 0;
            if (!waitLogged_) {
                logLine("%s: another process is bringing it up to date: waiting for that to end", path_.c_str());
                waitLogged_ = true;
            }
            upgradeMet_ = wait;
            return 0;
        }
        std::this_thread::sleep_for(delay);
        return 1;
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
    std::chrono::milliseconds busyTimeout_{kBusyTimeoutMs};
    std::chrono::steady_clock::time_point busySince_;  // when the lock waited for was first busy
    bool waitLogged_ = false;                           // the wait for its upgrade is in the log
    bool upgrading_ = false;                            // this connection is bringing the store up to date
    sqlite3_stmt* stepping_ = nullptr;                  // the statement Stmt::step runs
    bool beginsWrite_ = false;                          // it begins a write transaction
    int statementsInUse_ = 0;                           // Stmt objects over the cache's statements
    Upgrade upgradeMet_ = Upgrade::NotMet;              // how the failing statement met an upgrade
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

}  // namespace

// No connection crosses a fork: SQLite keeps the locks a process holds on
// a database file in the process's memory, and a child that inherited a
// connection would take the parent's locks for its own while holding none
// (the parent's last close would then remove the write-ahead log under the
// child, and another process would reset the shared index under it).
// Before a fork every connection is closed, with its lock held so that no
// operation is half done; after it, parent and child give the locks back
// and open again on their next use.
void lockStoreBeforeFork()
{
    Registry* r = registrySlot();
    if (!r) return;
    r->mutex.lock();
    for (auto& entry : r->open) {
        entry.second->mutex().lock();
        entry.second->close();
    }
}

void unlockStoreAfterFork()
{
    Registry* r = registrySlot();
    if (!r) return;
    for (auto& entry : r->open) entry.second->mutex().unlock();
    r->mutex.unlock();
}

namespace {

Registry*& registrySlot()
{
    static Registry* r = new Registry();  // deleted when the back end is unloaded
    return r;
}

// The database of the current home directory. The first step of every
// session, with no lock held: registering the fork handling.
std::shared_ptr<Database> databaseOfHome()
{
    registerForkHandling();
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

Stmt::Stmt(Database& db, sqlite3_stmt* stmt) : db_(&db), stmt_(stmt) { db.statementTaken(); }

Stmt::~Stmt()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        db_->statementGiven();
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
    db_->stepping(stmt_, beginsWrite_);
    const int rc = sqlite3_step(stmt_);
    db_->stepped(stmt_, rc);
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

Session::Session() : db_(databaseOfHome()), lock_(db_->mutex(), std::defer_lock) { acquire(); }

Session::~Session() { ++tSessionsEnded; }

void Session::acquire()
{
    for (;;) {
        lock_.lock();
        try {
            db_->use();
            return;
        } catch (const UpgradeUnderWay&) {
        }
        lock_.unlock();
        waitForUpgrade(db_->path());
    }
}

Stmt Session::prepare(const char* sql) { return Stmt(*db_, db_->statement(sql)); }

void Session::begin(bool immediate)
{
    for (;;) {
        try {
            Stmt stmt = prepare(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
            stmt.beginsWrite_ = immediate;
            stmt.run();
            writing_ = immediate;
            return;
        } catch (const UpgradeUnderWay& e) {
            if (!e.inSession()) throw;
        }
        // Nothing of the transaction was done, and no statement of the
        // session is in use: the database goes free during the wait.
        lock_.unlock();
        waitForUpgrade(db_->path());
        acquire();
    }
}

void Session::commit()
{
    Stmt stmt = prepare("COMMIT");
    stmt.run();
    if (writing_) ++tWrites;
    writing_ = false;
}

void Session::rollback() noexcept
{
    writing_ = false;
    if (!sqlite3_get_autocommit(db_->handle()))
        sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// ------------------------------------------------------- waits for upgrades

void waitForUpgrade(const std::string& databasePath)
{
    const int fd = ::open(upgradeMarkerPath(databasePath).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    struct flock byte = markerByte(F_RDLCK);
    int rc;
    while ((rc = ::fcntl(fd, F_OFD_SETLKW, &byte)) != 0 && errno == EINTR) byte = markerByte(F_RDLCK);
    if (rc == 0) {
        byte = markerByte(F_UNLCK);
        (void)::fcntl(fd, F_OFD_SETLK, &byte);
    }
    ::close(fd);
}

OperationAttempt::OperationAttempt() : outer_(tAttempt), sessionsEnded_(tSessionsEnded), writes_(tWrites)
{
    tAttempt = this;
}

OperationAttempt::~OperationAttempt() { tAttempt = outer_; }

bool OperationAttempt::innermostRepeatable()
{
    return tAttempt && tAttempt->sessionsEnded_ == tSessionsEnded && tAttempt->writes_ == tWrites;
}

int Session::changes() const { return sqlite3_changes(db_->handle()); }
std::int64_t Session::lastInsertId() const { return sqlite3_last_insert_rowid(db_->handle()); }
const std::string& Session::path() const { return db_->path(); }

}  // namespace ykbackend
