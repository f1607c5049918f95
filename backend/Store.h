// The store of the reference back end: one SQLite database file,
// "<home>/AppMgrDB/appmgr.db", shared by every thread and process of the
// machine that loads the back end. Beside it, "appmgr.db-creating" carries
// the locks of node creations in progress (NodeCreation.h); it must not be
// removed or replaced while processes use the store (a creator working on
// a lock file that was swapped is only known by its process).
// "appmgr.db-upgrading" shows an upgrade under way: the process that brings
// a store of an earlier schema version up to date holds its first byte
// locked (an open-file-description lock, which goes with the process) for
// as long as the upgrade runs. Another process waits for that however long
// it takes, whether it opens the store meanwhile (and would upgrade it too)
// or its own writes find the store taken for writing; every other wait for
// a lock ends with YK_SESSION_LOCK_FAILED after the busy timeout (30 s, or
// YK_STORE_BUSY_TIMEOUT_MS, 1 to 30000 ms). Those waits go to the process's
// debug log, as does each upgrade, once. A wait for an upgrade holds no lock
// of the back end (ForkHandling.h): the waiting operation lets the database
// go, waits for the marker, then takes the database again and starts over
// what it had not done yet (the opening, the write transaction, or the whole
// operation; see runAcrossUpgrades), so that a fork() beside it goes on at
// once.
//
// Tables
//   entity            one row per stored entity: kind (the interface kind
//                     that owns it), its ids, the texts it is looked up by,
//                     and its whole record encoded as fields (RecordCodec.h)
//   property          the current properties of an entity; names match
//                     without regard to case; prop_id is stable for as long
//                     as the property exists
//   property_history  earlier values, each with the interval in which it
//                     was current; loads as of a past time read them
//   content           content entries of an entity by content type, with
//                     the interval in which each was present
//   app_node          one row per application node: its ids level by level
//                     and its archive groups, owned by its application row
//   app_node_pending  the nodes whose creator's post-create step has not
//                     answered yet, with what each creation made
//   app_node_creator  who the creator of each pending node is
//   app_node_standing (a view) the nodes that are not pending: what every
//                     listing of nodes reads. Each connection lays over it
//                     a temporary view of the same name that also shows a
//                     pending node to its creator's own post-create step
//                     (the function yk_own_creation); the file keeps the
//                     plain one
//   id_mark           per kind of id, the highest id ever stored, so that
//                     removed ids are not numbered again
//   pair_field        the fields of replication pairs by field code, with
//   pair_field_history  their earlier values (reads as of a past time)
//
// Every statement binds its values. Each write runs as one IMMEDIATE
// transaction; a read that takes more than one statement runs in one
// deferred transaction. The database is in WAL mode with foreign keys on
// and a busy timeout, so several processes can use it at once; inside a
// process one connection per database serves every thread, one operation
// at a time. No connection crosses a fork: each process opens its own.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ykbackend {

// A failure inside the store, carrying the status and text to answer with.
class StoreError : public std::runtime_error {
public:
    StoreError(int status, const std::string& text) : std::runtime_error(text), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

class Database;

// Another process is bringing the store up to date: the operation let go
// of everything and waits for that (waitForUpgrade), then starts again.
// Its status and text are those of a write that found the store locked
// (YK_SESSION_LOCK_FAILED), for a caller that meets it anyway.
class UpgradeUnderWay : public StoreError {
public:
    UpgradeUnderWay(int status, const std::string& databasePath, const std::string& text, bool inSession)
        : StoreError(status, text), databasePath_(databasePath), inSession_(inSession)
    {
    }
    const std::string& databasePath() const { return databasePath_; }
    // true: the session that met it waits and goes on itself (an opening,
    // or the start of a write transaction); false: the whole operation
    // starts over (runAcrossUpgrades).
    bool inSession() const { return inSession_; }

private:
    std::string databasePath_;
    bool inSession_;
};

// Waits, with no lock of the back end held, until no process holds the
// upgrade marker of the database (Store.cpp); at once when none does.
void waitForUpgrade(const std::string& databasePath);

// One run of an operation, for as long as it may be started over from
// scratch: while none of its sessions has ended (after which it may have
// answered through a callback) and none of its writes has been applied.
// Attempts nest (an operation reached from another's callback has its own).
class OperationAttempt {
public:
    OperationAttempt();
    ~OperationAttempt();
    OperationAttempt(const OperationAttempt&) = delete;
    OperationAttempt& operator=(const OperationAttempt&) = delete;

    // Whether the innermost attempt of this thread may still be started over.
    static bool innermostRepeatable();

private:
    OperationAttempt* outer_;
    unsigned long sessionsEnded_;
    unsigned long writes_;
};

// Runs fn, one whole operation of the back end, and runs it again from its
// start after a wait for another process's upgrade (waitForUpgrade, with
// nothing held) when a write of it met that upgrade past the busy timeout
// while it could still be started over (OperationAttempt): the write was
// not applied and whatever fn did before was inside the sessions it left.
// A write that meets the upgrade when its operation can no longer be started
// over fails after the busy timeout (YK_SESSION_LOCK_FAILED), as a wait for
// any other process's write does: it would have to wait holding the
// database, and with it every fork() of the process.
template <class Fn>
auto runAcrossUpgrades(Fn&& fn) -> decltype(fn())
{
    for (;;) {
        std::string databasePath;
        try {
            OperationAttempt attempt;
            return fn();
        } catch (const UpgradeUnderWay& e) {
            databasePath = e.databasePath();
        }
        waitForUpgrade(databasePath);
    }
}

// One prepared statement of the connection's cache, in use for the scope
// of this object: its bindings are cleared and it is reset on the way out.
class Stmt {
public:
    Stmt(Database& db, sqlite3_stmt* stmt);
    Stmt(Stmt&& other) noexcept : db_(other.db_), stmt_(other.stmt_), beginsWrite_(other.beginsWrite_)
    {
        other.stmt_ = nullptr;
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    // Parameters are numbered from 1. Unsigned 64-bit values are stored
    // with their bit pattern (they read back unchanged).
    Stmt& bind(int index, std::int64_t value);
    Stmt& bind(int index, unsigned long value) { return bind(index, static_cast<std::int64_t>(value)); }
    Stmt& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Stmt& bind(int index, const std::string& value);
    Stmt& bindNull(int index);

    // true: a row is ready; false: done. Throws StoreError on failure.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::int64_t i64(int column) const;
    unsigned long u64(int column) const { return static_cast<unsigned long>(i64(column)); }
    std::string text(int column) const;
    // Appends the column's bytes to buffer; returns where they start in it
    // and how many there are.
    std::pair<size_t, size_t> appendText(int column, std::string& buffer) const;
    bool isNull(int column) const;

private:
    friend class Session;
    Database* db_;
    sqlite3_stmt* stmt_;
    bool beginsWrite_ = false;  // BEGIN IMMEDIATE of a session's transaction
};

// Exclusive use of the database for one operation. Opening it finds (or
// opens and, on first use, creates) the database of the home directory:
// the directory "AppMgrDB" with mode 0700, the database 0600.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Stmt prepare(const char* sql);
    // Runs fn inside BEGIN IMMEDIATE ... COMMIT; rolls back when fn throws.
    template <class Fn>
    auto write(Fn&& fn) -> decltype(fn())
    {
        return transaction(true, std::forward<Fn>(fn));
    }
    // Runs fn inside one deferred (read) transaction.
    template <class Fn>
    auto read(Fn&& fn) -> decltype(fn())
    {
        return transaction(false, std::forward<Fn>(fn));
    }
    int changes() const;
    std::int64_t lastInsertId() const;
    const std::string& path() const;

private:
    // fn inside one transaction (immediate: taken for writing at once);
    // committed when fn returns, rolled back when it throws.
    template <class Fn>
    auto transaction(bool immediate, Fn&& fn) -> decltype(fn())
    {
        begin(immediate);
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                commit();
            } else {
                auto result = fn();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    // BEGIN; for an immediate one met by an upgrade past the busy timeout
    // with no other statement of the session under way, the database is
    // let go during the wait for that upgrade, then taken again.
    void begin(bool immediate);
    void commit();
    void rollback() noexcept;
    // Takes the database's mutex and opens the connection; when the opening
    // meets an upgrade under way in another process, lets the mutex go,
    // waits for that and tries again.
    void acquire();

    std::shared_ptr<Database> db_;
    std::unique_lock<std::mutex> lock_;
    bool writing_ = false;  // inside an immediate transaction
};

// Seconds since the epoch.
std::int64_t nowSeconds();

// The database file of the current home directory: "<home>/AppMgrDB/appmgr.db",
// the home directory being YK_HOME, or the back end's own directory when
// YK_HOME is unset or empty.
std::string databasePath();

// ---------------------------------------------------------------- entities

// One stored entity. (kind, id1, id2) identify it; the texts are what it
// is looked up by; record holds every field of its kind (RecordCodec.h).
struct Entity {
    std::int64_t ekey = 0;          // row key, 0 when not stored
    int kind = 0;
    unsigned long id1 = 0;          // the entity's own id
    unsigned long id2 = 0;          // the id of the owner where it is part of the key
    unsigned long scope = 0;        // what names are unique in (the Korvel of a client group)
    std::int64_t parent = 0;        // row key of the owning entity (removed with it), 0 for none
    std::string name;
    std::string host;
    unsigned long port = 0;
    std::string guid;
    std::string display;
    std::string record;
    std::int64_t modified = 0;      // seconds since the epoch of the last store
};

// Columns an entity may be looked up by (with its kind).
enum class EntityColumn { Name, Host, Guid, Display };

bool findEntity(Session& s, int kind, unsigned long id1, unsigned long id2, Entity& out);
// Every stored entity of the kind, in id order.
std::vector<Entity> listEntities(Session& s, int kind);
bool findEntityBy(Session& s, int kind, EntityColumn column, const std::string& value, Entity& out);
bool findEntityByHostPort(Session& s, int kind, const std::string& host, unsigned long port, Entity& out);
bool findEntityByScopeName(Session& s, int kind, unsigned long scope, const std::string& name, Entity& out);
// Whether an entity of the kind holds the GUID (GUIDs compared as the GUID
// column compares them: ASCII letters without regard to case); one search
// of the GUID index.
bool guidHeld(Session& s, int kind, const std::string& guid);
// Whether an entity of the kind holds the name (names compared as the name
// column compares them); one seek, however many hold it.
bool nameHeld(Session& s, int kind, const std::string& name);
// Row key of the entity, 0 when absent.
std::int64_t entityKey(Session& s, int kind, unsigned long id1, unsigned long id2);
// A free id1 for a new entity of the kind: one above the kind's id mark,
// or the lowest free one when the mark is the top id. Automatic ids run
// from 1 to 2^63-1 (the ids that read the same signed and unsigned);
// stored ids above that do not count.
unsigned long nextEntityId(Session& s, int kind);
// Id marks: the highest id of a kind ever stored (0 when none), so that an
// id is not numbered again after its owner was removed. Storing an entity
// raises the mark of its kind; ids numbered outside the entity table raise
// a mark of their own (a negative kind) with raiseIdMark, which never lowers
// a mark and passes over ids above 2^63-1.
unsigned long idMark(Session& s, int kind);
void raiseIdMark(Session& s, int kind, unsigned long id);
// Whether two names are the same name as the name columns compare them
// (ASCII letters without regard to case).
bool sameName(const std::string& a, const std::string& b);
// Stores a new entity (fills ekey and modified) or replaces an existing
// one's columns (by ekey). A new entity whose name, host name, GUID or
// display name holds a NUL byte is refused (refuseNulText); a replacement
// is refused only for such a text the row does not hold already, so that a
// row an earlier version stored with one can still be rewritten (its flags
// marked, its other texts changed) with that text as it reads.
void insertEntity(Session& s, Entity& e);
void updateEntity(Session& s, Entity& e);
// Either of the two: updateEntity when the entity is stored, else insertEntity.
void putEntity(Session& s, Entity& e, bool stored);
// Removes the entity with its properties, history, content and the
// entities it owns.
void removeEntity(Session& s, std::int64_t ekey);
// Whether the text holds a NUL byte. Texts are stored by their length, so
// such a text would be stored whole, read back cut by every C-string reader
// and, as a name, matched only up to that byte (another name of the same
// length that differs after it would reach the same row).
bool holdsNul(const std::string& text);
// Throws StoreError YK_INVALID_DATA "<what> of the entity of kind <kind>
// and id <id1> holds a NUL byte" ("ids <id1>, <id2>" when id2 is not 0)
// when the text holds one. Every name the store keeps passes here (the
// entity writes above); a record's other texts are checked by the kind that
// encodes them.
void refuseNulText(const std::string& text, const char* what, int kind, unsigned long id1, unsigned long id2 = 0);

// -------------------------------------------------------------- properties

// Loaded properties: the texts of all rows in one buffer, so that a load
// makes no allocation per row. forEach hands each row over as strings that
// are reused from row to row.
class StoredProperties {
public:
    struct Row {
        unsigned long type = 0;
        unsigned long propId = 0;
        std::pair<size_t, size_t> name;   // start and length in text_
        std::pair<size_t, size_t> value;
    };

    bool empty() const { return rows_.empty(); }
    size_t size() const { return rows_.size(); }
    void clear()
    {
        rows_.clear();
        text_.clear();
    }
    // fn(const std::string& name, unsigned long type, const std::string& value, unsigned long propId)
    template <class Fn>
    void forEach(Fn&& fn) const
    {
        std::string name, value;
        for (const Row& row : rows_) {
            name.assign(text_, row.name.first, row.name.second);
            value.assign(text_, row.value.first, row.value.second);
            fn(name, row.type, value, row.propId);
        }
    }

    // Bytes of room the buffers hold.
    size_t capacityBytes() const { return rows_.capacity() * sizeof(Row) + text_.capacity(); }

    // A buffer for one load, with the room an earlier load left in it when
    // one was handed back; give it back with release when done.
    static StoredProperties take();
    // Keeps the buffer's room for the next load (one buffer, of at most
    // 16 MiB, is kept), or frees it.
    static void release(StoredProperties&& rows) noexcept;

private:
    friend void loadProperties(Session& s, std::int64_t ekey, std::int64_t refTime, StoredProperties& out);
    friend void loadPropertiesOf(Session& s, int kind, unsigned long id1, unsigned long id2, std::int64_t refTime,
                                 StoredProperties& out);
    // Appends the rows the statement gives (name, type, value, prop_id).
    void collect(Stmt& stmt);
    std::vector<Row> rows_;
    std::string text_;
};
struct PropertyWrite {
    const std::string* name;
    long type;
    const std::string* value;
};

// Properties of the entity as of refTime (seconds since the epoch; 0 or
// less means now), in property-id order.
void loadProperties(Session& s, std::int64_t ekey, std::int64_t refTime, StoredProperties& out);
// The same for the entity stored as (kind, id1, id2), found by the one
// statement that reads the properties (none when it is not stored).
void loadPropertiesOf(Session& s, int kind, unsigned long id1, unsigned long id2, std::int64_t refTime,
                      StoredProperties& out);
// The value of one property as of refTime (its name matching without regard
// to case); false when it is not stored.
bool loadProperty(Session& s, std::int64_t ekey, std::int64_t refTime, const std::string& name, std::string& value);
// Sets each property (the name of an existing one matching without regard
// to case keeps its stored spelling and id). Returns how many changed.
int writeProperties(Session& s, std::int64_t ekey, const std::vector<PropertyWrite>& records);
// Sets one property of the entity stored as (kind, id1, id2), as
// writeProperties does, in one statement that is its own transaction.
// Returns 1 when it changed, 0 when it already held that, -1 when no such
// entity is stored.
int writeOneProperty(Session& s, int kind, unsigned long id1, unsigned long id2, const PropertyWrite& record);
// Removes the named properties (names match without regard to case).
// Returns how many were removed.
int removeProperties(Session& s, std::int64_t ekey, const std::vector<const std::string*>& names);

// ----------------------------------------------------------------- content

struct StoredContent {
    unsigned long type;
    std::string text;
};
// Content entries present at refTime (0 or less: now), of one type or of
// all types (type 0), in the order they were added.
std::vector<StoredContent> loadContent(Session& s, std::int64_t ekey, std::int64_t refTime, int type);
// Removes the listed entries of the type (all of them when replaceAll) and
// adds the listed ones not already present. Returns how many changed.
int writeContent(Session& s, std::int64_t ekey, int type, const std::vector<const std::string*>& adds,
                 const std::vector<const std::string*>& removes, bool replaceAll);

}  // namespace ykbackend
