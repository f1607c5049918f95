// Application nodes for the benchmarks that load the reference back end:
// clients made through the library, the back end's interfaces, and stores
// filled by bare SQL in the shape the back end stores its nodes (levels as
// entities linked to their owners, the application row under its
// subclient, the node row), which takes a second where the back end takes
// a minute. Also the timing helpers those benchmarks share.
#pragma once

#include <errno.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AppMgr/Client.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BenchHome.h"
#include "BenchStore.h"

namespace benchnodes {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAppType = 58;

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

inline double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Makes the home the one the back end works in.
inline void use(const BenchHome& home) { ::setenv("YK_HOME", home.dir().c_str(), 1); }

template <class Iface>
std::unique_ptr<Iface> iface()
{
    AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction();
    if (!fn) fail("the back end is not loaded");
    return std::unique_ptr<Iface>(static_cast<Iface*>(fn(Iface::kKind)));
}

inline unsigned long createClient(const std::string& name)
{
    YKClient client(name, false, 0);
    if (client.create(nullptr) != 0) fail("create client " + name + ": " + client.getErrorString());
    unsigned long id = 0;
    client.getClientId(id, nullptr);
    return id;
}

// How filled clients hold their nodes: node k of a client lies in backup
// set k / perBackupSet of its instance, backupSetsPerInstance backup sets
// an instance.
struct FillShape {
    int perBackupSet = 20;
    int backupSetsPerInstance = 20;
    bool deleted = false;        // every other subclient and every third backup set flagged deleted
    bool defaultFirst = false;   // the first subclient of each backup set is "default" (flagged so, as
                                 // is the first backup set of each instance)
    bool shared = false;         // every client's nodes stand on one instance and one backup set
    long sharedBase = 0;         // not 0: backup set sharedBase + 1 and its instance (else made here)
    unsigned long groupBase = 0; // not 0: a client's nodes take data archive group groupBase + client id

    int perInstance() const { return perBackupSet * backupSetsPerInstance; }
    std::string instanceName(int k) const { return "instance-" + std::to_string(shared ? 0 : k / perInstance()); }
    std::string backupSetName(int k) const
    {
        return "backupset-" + std::to_string(shared ? 0 : k % perInstance() / perBackupSet);
    }
    std::string subclientName(int k, unsigned long owner) const
    {
        if (defaultFirst && k % perBackupSet == 0) return "default";
        return shared ? "subclient-" + std::to_string(owner) + "-" + std::to_string(k)
                      : "subclient-" + std::to_string(k);
    }
};

// The flags word the back end stores for a level named through its own
// update operation (NamedRecord.cpp): flags, then three numbers of 0.
inline std::string levelRecord(unsigned long flags)
{
    return flags ? "n" + std::to_string(flags) + ";n0;n0;n0;" : std::string();
}
constexpr unsigned long kDeletedFlag = 0x4;
constexpr unsigned long kDefaultFlag = 0x8;

// Fills the store with `clients` clients of `nodes` nodes each, by bare SQL
// in one transaction, in the shape the back end stores them; with `client`
// not 0, the first of them is that stored client. Ids start above `base`
// (well above what the back end has numbered); the id marks follow through
// the store's own triggers.
inline void fillStore(const std::string& db, int clients, int nodes, long base, const FillShape& shape = {},
                      unsigned long client = 0)
{
    sqlite3* h = openLikeTheStore(db);
    if (!h) fail("open " + db);
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(std::string("fill: ") + sqlite3_errmsg(h));
    };
    sqlite3_stmt* entity = nullptr;
    sqlite3_stmt* node = nullptr;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO entity (kind, id1, id2, parent, name, guid, record) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &entity, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(h,
                           "INSERT INTO app_node (ekey, korvel, app_id, client, app_type, instance, backup_set, "
                           "subclient, data_group) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           -1, &node, nullptr) != SQLITE_OK)
        fail(std::string("fill: prepare: ") + sqlite3_errmsg(h));
    auto insert = [&](int kind, long id1, long id2, sqlite3_int64 parent, const std::string& name,
                      unsigned long flags = 0) {
        sqlite3_bind_int(entity, 1, kind);
        sqlite3_bind_int64(entity, 2, id1);
        sqlite3_bind_int64(entity, 3, id2);
        if (parent) sqlite3_bind_int64(entity, 4, parent);
        else sqlite3_bind_null(entity, 4);
        sqlite3_bind_text(entity, 5, name.c_str(), -1, SQLITE_TRANSIENT);
        const std::string guid = "fill-" + std::to_string(kind) + "-" + std::to_string(id1);
        sqlite3_bind_text(entity, 6, guid.c_str(), -1, SQLITE_TRANSIENT);
        const std::string record = levelRecord(flags);
        sqlite3_bind_text(entity, 7, record.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(entity) != SQLITE_DONE) fail(std::string("fill: entity: ") + sqlite3_errmsg(h));
        sqlite3_reset(entity);
        return sqlite3_last_insert_rowid(h);
    };
    exec("BEGIN IMMEDIATE");
    long instance = base, backupSet = base, subclient = base, app = base;
    sqlite3_int64 instanceKey = 0, backupSetKey = 0;
    const bool makeShared = shape.shared && !shape.sharedBase;
    if (shape.shared && shape.sharedBase) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT i.ekey, i.id1, b.ekey FROM entity b JOIN entity i ON b.parent=i.ekey "
                                  "WHERE b.kind=7 AND b.id1=?1 AND b.id2=0", -1, &st, nullptr) != SQLITE_OK)
            fail(std::string("fill: prepare: ") + sqlite3_errmsg(h));
        sqlite3_bind_int64(st, 1, shape.sharedBase + 1);
        if (sqlite3_step(st) != SQLITE_ROW) fail("fill: no shared levels of base " + std::to_string(shape.sharedBase));
        instanceKey = sqlite3_column_int64(st, 0);
        instance = static_cast<long>(sqlite3_column_int64(st, 1));
        backupSetKey = sqlite3_column_int64(st, 2);
        backupSet = shape.sharedBase + 1;
        sqlite3_finalize(st);
    }
    int sets = 0;  // backup sets made, for the deleted flags
    for (int c = 0; c < clients; ++c) {
        const long owner = client && c == 0 ? static_cast<long>(client) : base + c;
        if (!client || c > 0) insert(4, owner, 0, 0, "fill-client-" + std::to_string(owner));
        for (int k = 0; k < nodes; ++k) {
            const bool newLevels = shape.shared ? makeShared && c == 0 && k == 0 : true;
            if (newLevels && k % shape.perInstance() == 0)
                instanceKey = insert(6, ++instance, 0, 0, shape.instanceName(k));
            if (newLevels && k % shape.perBackupSet == 0) {
                const bool firstOfInstance = k % shape.perInstance() == 0;
                backupSetKey = insert(7, ++backupSet, 0, instanceKey, shape.backupSetName(k),
                                      (shape.deleted && sets % 3 == 2 ? kDeletedFlag : 0) |
                                          (shape.defaultFirst && firstOfInstance ? kDefaultFlag : 0));
                ++sets;
            }
            const bool isDefault = shape.defaultFirst && k % shape.perBackupSet == 0;
            const sqlite3_int64 subclientKey =
                insert(8, ++subclient, 0, backupSetKey, shape.subclientName(k, owner),
                       (shape.deleted && k % 2 ? kDeletedFlag : 0) | (isDefault ? kDefaultFlag : 0));
            const sqlite3_int64 row = insert(2, ++app, static_cast<long>(kKorvel), subclientKey, "");
            const long values[] = {row,      static_cast<long>(kKorvel), app,       owner, static_cast<long>(kAppType),
                                   instance, backupSet,                 subclient,
                                   shape.groupBase ? static_cast<long>(shape.groupBase) + owner : 0};
            for (int i = 0; i < 9; ++i) sqlite3_bind_int64(node, i + 1, values[i]);
            if (sqlite3_step(node) != SQLITE_DONE) fail(std::string("fill: node: ") + sqlite3_errmsg(h));
            sqlite3_reset(node);
        }
    }
    exec("COMMIT");
    sqlite3_finalize(entity);
    sqlite3_finalize(node);
    sqlite3_close(h);
}

// Rule sets of the operation window by bare SQL, in the shape the back end
// stores them (adapters-kind entities of table 3, scope and display by key).
inline void fillRules(const std::string& db, int count, long base)
{
    sqlite3* h = openLikeTheStore(db);
    if (!h) fail("open " + db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "INSERT INTO entity (kind, id1, id2, scope, display) VALUES (1, ?1, 3, ?2, ?3)", -1, &st,
                           nullptr) != SQLITE_OK)
        fail(std::string("rules: ") + sqlite3_errmsg(h));
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        const long first = 1000 + i;
        const std::string key = std::to_string(first) + ":0:0:0:0";
        sqlite3_bind_int64(st, 1, base + i);
        sqlite3_bind_int64(st, 2, first);
        sqlite3_bind_text(st, 3, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) fail(std::string("rules: ") + sqlite3_errmsg(h));
        sqlite3_reset(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// Two rule sets of the first key number, through the back end.
inline void setRules(unsigned long first, unsigned long second)
{
    const std::list<unsigned long> rules{1, 0, 3600};
    std::list<std::string> texts;
    if (iface<AdaptersInterface>()->setOpRules(first, second, 0, 0, 0, rules, rules, rules, rules, rules, rules, rules,
                                               texts, {}, nullptr, 0) != 0)
        fail("setOpRules");
}

// The schema version of the database, to name the back end in a table.
inline int schemaVersion(const std::string& db)
{
    sqlite3* h = openLikeTheStore(db);
    if (!h) return 0;
    sqlite3_stmt* st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return version;
}

}  // namespace benchnodes
