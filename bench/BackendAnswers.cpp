// The answers of a reference back end on randomised stores, written as
// text, so that two back ends can be compared on copies of the same stores
// (scripts/backend-answers runs both and compares).
//
//   BackendAnswers build DIR [--seed N] [--stores K]
//       makes K stores (3) under DIR/store-<i>, from the seed (1): clients
//       under numbered ids and ids from 2^63 up, nodes of two agent types
//       whose names differ only in case or recur ("default",
//       "subclient-1"), deleted, default and other flags on levels,
//       subclient policies, indexing subclients, archive groups,
//       replication destinations, instances moved to another client,
//       removed nodes, a backup set no node stands on, operation-window
//       rule sets; and by bare SQL (BenchNodes.h) many clients' nodes on
//       shared levels (those of another client's node among them), nodes
//       under ids from 2^63 up and a node whose creation has not answered;
//   BackendAnswers answer DIR OUT
//       copies each store of DIR into a temporary home, calls every list
//       and lookup of the adapters, application-id, instance, backup-set,
//       subclient, agent-type and client interfaces that reads nodes or
//       levels, with every stored id and 0 and an id nobody holds as each
//       filter, then the writes that rename levels (to a name another
//       level holds, or a new one) and set or clear their default flags,
//       move instances between clients, make backup sets, mark, make and
//       remove nodes and remove rule sets and clients, each followed by
//       what it left, and
//       writes each answer (status, error text, out values, lists in
//       order) as one line of OUT.
//
// The back end is the build's own, or the one in the directory
// BENCH_BACKEND_DIR names (BenchHome.h).
#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <list>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/DerivedSubclients.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "BenchNodes.h"

namespace {

using namespace benchnodes;
using Ids = std::list<unsigned long>;
using Names = std::list<std::string>;
constexpr unsigned long kOtherAppType = 59, kMissing = 987654321;
// First key numbers of operation-window rule sets.
const unsigned long kRuleKeys[] = {5, 6, 7, (1UL << 63) + 5};

// ----------------------------------------------------------------- build

struct Builder {
    // Seeded once per store. Every random choice of the builder draws from it in call order, so
    // the same seed and the same sequence of calls give the same draws. Adding a chance() or
    // reordering steps shifts every later pick.
    std::mt19937_64 rng;
    // Kept in step with clientNames: entry c of each belongs to the same client. Both are pushed
    // together, and only for clients whose creation returned 0.
    std::vector<unsigned long> clients;
    std::vector<std::string> clientNames;
    // Copies of the info of each node whose creation returned 0. Entries stay after
    // removeApplicationId, so later picks, fill's included, may land on a removed node.
    std::vector<AppIdInfo> nodes;
    std::string err;
    // Counts only moves whose call returned 0.
    int moved = 0;  // instances moved to another client

    explicit Builder(unsigned long seed) : rng(seed) {}
    // Returns rng() % n, a value in [0, n). n must not be 0, so any() needs a non-empty vector.
    size_t pick(size_t n) { return static_cast<size_t>(rng() % n); }
    // Returns a reference into v, which stays valid only while v is not grown.
    template <class T>
    const T& any(const std::vector<T>& v) { return v[pick(v.size())]; }
    // True when a draw in 0..99 falls below percent. chance(70) holds for draws 0 to 69, chance(0)
    // never holds and chance(100) always does.
    bool chance(int percent) { return static_cast<int>(rng() % 100) < percent; }

    // Makes eight clients named from pairs that differ only in case. About half of them get their
    // index appended, for example "Alpha1" for entry 1. Each created client always gets kAppType,
    // and gets kOtherAppType only about half the time.
    void makeClients()
    {
        const std::vector<std::string> names = {"alpha", "Alpha", "beta", "BETA", "gamma", "delta", "Delta", "eps"};
        for (int i = 0; i < 8; ++i) {
            // Value-initialised, so clientId stays 0 for kinds 0 and 3, and that 0 is what
            // createClient receives.
            _AppClientInfo rec{};
            rec.clientName = names[static_cast<size_t>(i)] + (chance(50) ? "" : std::to_string(i));
            rec.KorvelId = kKorvel;
            // Kind 1 gives ids 2^63 to 2^63+4. Kind 2 gives 2^64-1 down to 2^64-5.
            const size_t kind = pick(4);
            if (kind == 1) rec.clientId = (1UL << 63) + pick(5);
            if (kind == 2) rec.clientId = ~0UL - pick(5);
            // rec.clientId is read after the call, so the id recorded is whatever createClient
            // left in rec. A nonzero status skips the client and its agent types.
            if (iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr) != 0) continue;
            clients.push_back(rec.clientId);
            clientNames.push_back(rec.clientName);
            // The agent-type creation status is ignored.
            for (unsigned long type : {kAppType, kOtherAppType})
                if (type == kAppType || chance(50))
                    iface<AppTypeInterface>()->createAppType(rec.clientId, type, 0, 0, err, nullptr);
        }
    }

    // Each client gets 3 to 22 attempts, since pick(20) yields 0..19. Names come from lists that
    // repeat a name in other case, so levels whose names differ only in case are attempted.
    void makeNodes()
    {
        const std::vector<std::string> instances = {"inst-a", "INST-A", "inst-b", "Inst-C"},
                                       sets = {"bs-1", "BS-1", "default", "bs-2"},
                                       subclients = {"sc-1", "SC-1", "default", "subclient-1", "Default", "sc-2",
                                                     "sc-3", "sc-4"};
        for (size_t c = 0; c < clients.size(); ++c)
            for (int k = 3 + static_cast<int>(pick(20)); k > 0; --k) {
                // Seventy percent use kAppType. The rest use kOtherAppType, which makeClients gave
                // only some clients, so some of these attempts name a type the client lacks.
                ApplicationId node(kKorvel, clients[c], chance(70) ? kAppType : kOtherAppType, any(instances),
                                   any(sets), any(subclients));
                // The pointed-to info is copied into nodes, so later changes to node don't reach
                // the vector.
                if (node.createApplicationId(nullptr) == 0) nodes.push_back(*node.getAppIdInfo());
            }
    }

    // For each node, independent random writes: flags on its subclient (40%), backup set (20%) and
    // instance (5%, deleted only). It also sets subclient policies, indexing subclients, archive
    // groups, replication destinations and last transfer times. Any step may hit a level shared
    // with another node, so later writes can overwrite earlier ones.
    void markLevels()
    {
        // Flag values drawn for subclients and backup sets: deleted, default, both, another bit
        // with default, and none.
        const std::vector<unsigned long> flags = {kDeletedFlag, kDefaultFlag, kDeletedFlag | kDefaultFlag,
                                                  0x1000 | kDefaultFlag, 0};
        for (const AppIdInfo& n : nodes) {
            std::string name, guid;
            unsigned long f = 0, krp = 0, time = 0, orig = 0, modified = 0;
            // The lookup comes first so the update can hand back the stored name, and only the
            // flags change. The update runs only when the lookup returns 0.
            if (chance(40) && iface<SCInterface>()->lookupSubclientById(n.subclientId, name, f, krp, time, orig, guid,
                                                                        err, nullptr) == 0) {
                // Only the flags from the lookup are replaced.
                f = any(flags);
                iface<SCInterface>()->updateSubclient(n.subclientId, name, f, 1, 0, 0, err, nullptr);
            }
            if (chance(20) && iface<BSInterface>()->lookupBackupSet(n.backupSetId, name, f, krp, time, orig, guid,
                                                                    modified, err, nullptr) == 0) {
                f = any(flags);
                iface<BSInterface>()->updateBackupSet(n.backupSetId, name, f, 1, 0, 0, 0, "", err, nullptr);
            }
            if (chance(5) && iface<InstInterface>()->lookupInstance(n.instanceId, name, f, krp, time, orig, guid, err,
                                                                    nullptr) == 0) {
                f = kDeletedFlag;
                iface<InstInterface>()->updateInstance(n.instanceId, name, f, 1, 0, 0, err, nullptr);
            }
            // Policy ids 77 and 78 are the ones reads() queries through getAssociatedSubclient,
            // together with 0.
            if (chance(30)) Subclient(n.subclientId).setSubclientPolicyId(chance(50) ? 77 : 78, nullptr);
            if (chance(10)) SubclientConf(n.subclientId).setIndexSubClient(true, nullptr);
            // The data group is 11 to 13. The index group is 0 half the time, else 12 or 13.
            // reads() later queries every group these leave in app_node.
            if (chance(50))
                iface<AppIdInterface>()->updateArchiveGroups(n.appId, 11 + pick(3), chance(50) ? 0 : 12 + pick(2), err,
                                                             nullptr, nullptr);
            // The destination is one of the clients built above.
            if (chance(15))
                FileReplicationBackupSet(n.backupSetId).setDestinationHostId(static_cast<int>(any(clients)), nullptr);
            // The transfer time is drawn from a range of 1000 values.
            if (chance(10)) FileReplicationSubClient(n.subclientId).setLastXferUTC(1700000000 + pick(1000), nullptr);
        }
    }

    // Three moves of a random node's instance, from its own client's name to a random client name,
    // which may be the same client. Then four removals of random nodes, where one node may be
    // drawn twice. Then a backup set with no node, and rule sets under each of the kRuleKeys.
    void moveAndRemove()
    {
        for (int i = 0; i < 3 && !nodes.empty(); ++i) {
            const AppIdInfo& n = any(nodes);
            std::string from, to = any(clientNames), text;
            // Maps the node's client id to its name through the parallel vectors. Every node was
            // made for a client in clients, so a name is always found.
            for (size_t c = 0; c < clients.size(); ++c)
                if (clients[c] == n.clientId) from = clientNames[c];
            unsigned long count = 0;
            long result = 0;
            if (iface<AdaptersInterface>()->moveInstanceToClient(n.instanceName, from, to, count, result, text,
                                                                 nullptr) == 0)
                ++moved;
        }
        for (int i = 0; i < 4 && !nodes.empty(); ++i) {
            // A copy, so whatever removeApplicationId writes into its argument leaves nodes
            // untouched.
            AppIdInfo n = any(nodes);
            iface<AppIdInterface>()->removeApplicationId(n, err, nullptr);
        }
        std::string name = "standalone";
        unsigned long id = 0;
        iface<BSInterface>()->createBackupSet(name, id, 0, 0, 0, "", err, nullptr);
        // Each of the four first keys, with second key 1 and 2, gets rules 70% of the time, so
        // some keys have no rules at all.
        for (unsigned long first : kRuleKeys)
            for (unsigned long second : {1UL, 2UL})
                if (chance(70)) setRules(first, second);
    }

    // Clients' nodes by bare SQL: on shared levels of their own, on those
    // of a node made above, under ids from 2^63 up; one node left pending.
    void fill(const std::string& db)
    {
        // The counts handed to fillStore are drawn: 5 to 24 and 1 to 3 here. The flags of the
        // shape are drawn per store.
        FillShape shared;
        shared.shared = true;
        shared.perBackupSet = 1000;
        shared.deleted = chance(50);
        shared.defaultFirst = chance(50);
        shared.groupBase = chance(50) ? 11 : 0;
        fillStore(db, 5 + static_cast<int>(pick(20)), 1 + static_cast<int>(pick(3)), 7000000, shared);
        // Runs only when a node was made through the back end, so these clients' nodes are placed
        // on levels taken from that node's backup set.
        if (!nodes.empty()) {
            shared.sharedBase = static_cast<long>(any(nodes).backupSetId) - 1;
            fillStore(db, 4, 2, 7100000, shared);
        }
        FillShape high;
        high.perBackupSet = 2;
        high.backupSetsPerInstance = 2;
        high.deleted = true;
        fillStore(db, 2, 6, LONG_MIN / 2, high);
        sqlite3* h = openLikeTheStore(db);
        if (!h) fail("open " + db);
        // INSERT ... SELECT copies the ekey of the row with app_id 7000002. If no such row exists,
        // the statement adds nothing and still returns SQLITE_OK, so no pending node results and
        // no error is raised.
        if (sqlite3_exec(h,
                         "INSERT INTO app_node_pending (ekey, level, instance_key, instance_id, backup_set_key, "
                         "backup_set_id, subclient_key, subclient_id) SELECT ekey, 6, 0, 0, 0, 0, 0, 0 FROM app_node "
                         "WHERE app_id=7000002",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(std::string("pending: ") + sqlite3_errmsg(h));
        // A TRUNCATE checkpoint writes the WAL contents into the main database file and empties
        // the WAL. This puts the pending row in the file that build() copies.
        sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
};

// Each store is built in its own fresh home from seed*1000+i, so stores differ while each one can
// be rebuilt. For example, seed 1 store 2 uses 1002.
void build(const std::string& dir, unsigned long seed, int stores)
{
    (void)std::system(("mkdir -p '" + dir + "'").c_str());
    for (int i = 0; i < stores; ++i) {
        BenchHome home;
        use(home);
        Builder b(seed * 1000 + static_cast<unsigned long>(i));
        // Clients come first because nodes need client ids. Marks apply to the nodes just made.
        // Moves and removals follow the marks. The bare SQL fill runs last, on the database file
        // the back end wrote.
        b.makeClients();
        b.makeNodes();
        b.markLevels();
        b.moveAndRemove();
        b.fill(home.db());
        std::printf("store %d: %zu clients and %zu node creations through the back end, %d instances moved\n", i,
                    b.clients.size(), b.nodes.size(), b.moved);
        const std::string to = dir + "/store-" + std::to_string(i);
        // Replaces any earlier store-i with the home's AppMgrDB directory. It then deletes the
        // shared-memory files, which SQLite rebuilds when the copy is next opened.
        if (std::system(("rm -rf '" + to + "' && cp -r '" + home.dir() + "/AppMgrDB' '" + to + "' && rm -f '" + to +
                         "'/*-shm")
                            .c_str()) != 0)
            fail("copy the store to " + to);
    }
}

// ---------------------------------------------------------------- answer

// One answer as text: the call and its arguments, status, error text and
// what it handed out.
class Answer {
public:
    // Arguments go into head_ until out() is called; from then on every arg() goes into outs_. For
    // example, Answer("x").arg(1).out(2).arg(3).done(0, "e") yields x 1 = 0x0 "e" | 2 3.
    explicit Answer(const std::string& call) { head_ << call; }
    // An argument, or after out() a value handed out.
    template <class T>
    Answer& arg(const T& value)
    {
        // Every value is preceded by one space, which is why outs_ begins with a space after the
        // "|".
        std::ostringstream& to = handedOut_ ? outs_ : head_;
        to << ' ';
        write(to, value);
        return *this;
    }
    template <class T>
    Answer& out(const T& value)
    {
        // Never reset, so every later arg() also lands among the values handed out.
        handedOut_ = true;
        return arg(value);
    }
    std::string done(int status, const std::string& err) const
    {
        std::ostringstream line;
        // The status is printed in hex. A negative int prints as its unsigned bits, for example -1
        // as ffffffff with a 32-bit int. std::hex is set on this stream only, after head_ and
        // outs_ were already rendered, so they keep decimal.
        line << head_.str() << " = 0x" << std::hex << status << " \"" << err << "\" |" << outs_.str() << "\n";
        return line.str();
    }

private:
    // Strings and char pointers are quoted. Other scalars, bools included (printed as 1 or 0), use
    // operator<<.
    static void write(std::ostream& to, const std::string& v) { to << '"' << v << '"'; }
    static void write(std::ostream& to, const char* v) { write(to, std::string(v)); }
    template <class T>
    static void write(std::ostream& to, const T& v) { to << v; }
    // Overload resolution picks this for any std::list, since it is more specialised than the
    // generic template. Each item is followed by a space: {3, 4} prints as [3 4 ] and an empty
    // list as [].
    template <class T>
    static void write(std::ostream& to, const std::list<T>& v)
    {
        to << '[';
        for (const T& x : v) {
            write(to, x);
            to << ' ';
        }
        to << ']';
    }
    std::ostringstream head_, outs_;
    bool handedOut_ = false;
};

// The ids and names a store holds, read before the back end opens it.
struct Held {
    // Id filters in store order, each ending in 0 and kMissing. apps holds stored app ids only.
    std::vector<unsigned long> clients, instances, sets, subclients, groups, apps;
    // Kept in step with clients. held() appends to both tails together, so entry c of each still
    // pairs up.
    std::vector<std::string> clientNames;
};

// Reads the store with bare SQL before the back end opens it. Ordering by ekey makes both back
// ends get filters in the same order, so their answer files line up.
Held held(const std::string& db)
{
    Held h;
    sqlite3* c = openLikeTheStore(db);
    if (!c) fail("open " + db);
    // Fails on a statement that won't prepare. The cast maps a negative 64-bit column value back
    // to its unsigned id; for example INT64_MIN + 5 becomes 2^63 + 5.
    auto read = [&](const char* sql, std::vector<unsigned long>& into) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c, sql, -1, &st, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(c));
        while (sqlite3_step(st) == SQLITE_ROW) into.push_back(static_cast<unsigned long>(sqlite3_column_int64(st, 0)));
        sqlite3_finalize(st);
    };
    read("SELECT id1 FROM entity WHERE kind=4 ORDER BY ekey", h.clients);
    read("SELECT id1 FROM entity WHERE kind=6 ORDER BY ekey", h.instances);
    read("SELECT id1 FROM entity WHERE kind=7 ORDER BY ekey", h.sets);
    read("SELECT id1 FROM entity WHERE kind=8 ORDER BY ekey", h.subclients);
    // UNION drops duplicates, so a group used both as data and as index group appears once.
    read("SELECT DISTINCT data_group FROM app_node UNION SELECT index_group FROM app_node", h.groups);
    read("SELECT app_id FROM app_node ORDER BY ekey", h.apps);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c, "SELECT name FROM entity WHERE kind=4 ORDER BY ekey", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) h.clientNames.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(c);
    // Every id filter also gets 0 and an id nobody holds. apps is left out, because
    // getApplicationId is only asked about stored nodes.
    for (auto* ids : {&h.clients, &h.instances, &h.sets, &h.subclients, &h.groups}) {
        ids->push_back(0);
        ids->push_back(kMissing);
    }
    // A name no client holds, and an upper-case form of a built name that only appears as "alpha"
    // or "Alpha". Appended after the id tails, so the two extra ids pair with these two names.
    h.clientNames.push_back("nobody");
    h.clientNames.push_back("ALPHA");
    return h;
}

// 0 plus both built agent types, used as the type filter in every query.
const unsigned long kTypes[] = {0, kAppType, kOtherAppType};

// Every read, its answers appended to out.
void reads(const Held& h, std::string& out)
{
    std::string e;
    auto a = [] { return iface<AdaptersInterface>(); };
    // A list of ids, names and flags about an agent type and an id.
    auto flagged = [&](const char* call, unsigned long type, unsigned long id,
                       const std::function<int(Ids&, Names&, std::list<bool>&)>& op) {
        Ids ids;
        Names names;
        std::list<bool> flags;
        e.clear();
        const int s = op(ids, names, flags);
        out += Answer(call).arg(type).arg(id).out(ids).arg(names).arg(flags).done(s, e);
    };
    for (unsigned long c : h.clients) {
        for (unsigned long t : kTypes) {
            for (unsigned long i : h.instances) {
                Ids ids;
                Names names;
                int s = a()->getSubclientListByIds(ids, names, e, c, t, i, 0, nullptr, 0);
                out += Answer("getSubclientListByIds").arg(c).arg(t).arg(i).out(ids).arg(names).done(s, e);
                std::list<int> values;
                // Lists and error text are cleared before each reuse, so an answer never shows
                // what the previous call left in them.
                ids.clear(), names.clear(), e.clear();
                s = a()->getBackupSetListWithFlags(ids, names, values, e, c, t, i, nullptr, 0);
                out += Answer("getBackupSetListWithFlags").arg(c).arg(t).arg(i).out(ids).arg(names).arg(values).done(s, e);
                unsigned long sc = 0;
                e.clear();
                s = a()->getDefaultSubclientByIds(c, t, i, sc, e, nullptr);
                out += Answer("getDefaultSubclientByIds").arg(c).arg(t).arg(i).out(sc).done(s, e);
                sc = 0, e.clear();
                s = a()->getIndexingSubclient(c, t, i, sc, e, nullptr);
                out += Answer("getIndexingSubclient").arg(c).arg(t).arg(i).out(sc).done(s, e);
                // With an instance filter, getApplications is also asked with no backup set and
                // with one nobody holds. The stored sets are tried with instance 0 below.
                for (unsigned long b : {0UL, kMissing}) {
                    Names apps;
                    e.clear();
                    s = a()->getApplications(apps, e, kKorvel, c, t, i, b, nullptr, false);
                    out += Answer("getApplications").arg(c).arg(t).arg(i).arg(b).out(apps).done(s, e);
                }
            }
            for (unsigned long b : h.sets) {
                Names apps;
                e.clear();
                int s = a()->getApplications(apps, e, kKorvel, c, t, 0, b, nullptr, false);
                out += Answer("getApplications").arg(c).arg(t).arg(0).arg(b).out(apps).done(s, e);
                Ids ids;
                Names names;
                e.clear();
                s = a()->getSubclientListByIds(ids, names, e, c, t, 0, b, nullptr, 0);
                out += Answer("getSubclientListByIds").arg(c).arg(t).arg(0).arg(b).out(ids).arg(names).done(s, e);
            }
            Ids ids, asm_;
            Names names;
            e.clear();
            int s = a()->getInstanceList(ids, names, e, 0, c, t, nullptr, 0);
            out += Answer("getInstanceList").arg(c).arg(t).out(ids).arg(names).done(s, e);
            ids.clear(), names.clear(), e.clear();
            s = a()->getInstanceListOf(c, t, ids, names, e, nullptr, 0);
            out += Answer("getInstanceListOf").arg(c).arg(t).out(ids).arg(names).done(s, e);
            ids.clear(), names.clear(), e.clear();
            s = a()->getInstanceListByIds(ids, names, e, c, t, nullptr, 0);
            out += Answer("getInstanceListByIds").arg(c).arg(t).out(ids).arg(names).done(s, e);
            e.clear();
            s = iface<ClientInterface>()->getASMInstanceList(c, t, asm_, e, nullptr);
            out += Answer("getASMInstanceList").arg(c).arg(t).out(asm_).done(s, e);
            ids.clear(), names.clear(), e.clear();
            s = a()->getClientListByAppType(ids, names, e, c, t, nullptr);
            out += Answer("getClientListByAppType").arg(c).arg(t).out(ids).arg(names).done(s, e);
            std::string name, guid;
            unsigned long f = 0, krp = 0, time = 0;
            e.clear();
            s = iface<AppTypeInterface>()->lookupAppType(t, c, name, f, krp, time, e, nullptr);
            out += Answer("lookupAppType").arg(t).arg(c).out(name).arg(f).done(s, e);
        }
        // 0 plus the two policy ids markLevels may set.
        for (unsigned long policy : {0UL, 77UL, 78UL}) {
            Ids ids;
            e.clear();
            int s = a()->getAssociatedSubclient(ids, e, policy, c, nullptr);
            out += Answer("getAssociatedSubclient").arg(policy).arg(c).out(ids).done(s, e);
        }
        for (unsigned long g : h.groups) {
            Names apps;
            Ids ids;
            bool any = false;
            e.clear();
            int s = a()->getArchiveGroupApplications(apps, g, c, any, e, nullptr);
            out += Answer("getArchiveGroupApplications").arg(g).arg(c).out(apps).arg(any).done(s, e);
            e.clear();
            s = a()->getArchiveGroupInstanceList(ids, g, c, e, nullptr);
            out += Answer("getArchiveGroupInstanceList").arg(g).arg(c).out(ids).done(s, e);
        }
        Ids sets, sources, instances, types;
        Names names;
        e.clear();
        int s = iface<ClientInterface>()->GetFRsetsWithDestClientId(c, sets, sources, instances, e, nullptr);
        out += Answer("GetFRsetsWithDestClientId").arg(c).out(sets).arg(sources).arg(instances).done(s, e);
        e.clear();
        s = a()->getApplicationTypes(types, names, e, c, nullptr, 0);
        out += Answer("getApplicationTypes").arg(c).out(types).arg(names).done(s, e);
        // A name the builder uses, a case variant of another, and one no node holds.
        for (const char* app : {"inst-a", "INST-B", "nothing"}) {
            unsigned long t = 0, i = 0;
            e.clear();
            s = a()->getActiveApplicationInfo(c, app, t, i, e, nullptr);
            out += Answer("getActiveApplicationInfo").arg(c).arg(app).out(t).arg(i).done(s, e);
        }
    }
    // name is a fresh copy per pass, so anything the call writes into it does not reach h.
    for (std::string name : h.clientNames)
        for (unsigned long t : kTypes) {
            std::string instanceName;
            unsigned long c = 0, i = 0, b = 0, sc = 0;
            e.clear();
            int s = a()->getDefaultBackupsetInstanceId(name, t, c, i, instanceName, b, sc, e, nullptr);
            out += Answer("getDefaultBackupsetInstanceId").arg(name).arg(t).out(c).arg(i).arg(instanceName).arg(b).arg(sc).done(s, e);
        }
    for (unsigned long i : h.instances) {
        unsigned long c = 0, t = 0, f = 0, krp = 0, time = 0, orig = 0;
        std::string name, guid;
        e.clear();
        int s = a()->getClientFromInstanceId(i, c, t, e, nullptr);
        out += Answer("getClientFromInstanceId").arg(i).out(c).arg(t).done(s, e);
        e.clear();
        s = iface<InstInterface>()->lookupInstance(i, name, f, krp, time, orig, guid, e, nullptr);
        out += Answer("lookupInstance").arg(i).out(name).arg(f).done(s, e);
        for (unsigned long t2 : kTypes)
            flagged("getBackupSetList", t2, i, [&](Ids& ids, Names& names, std::list<bool>& flags) {
                return a()->getBackupSetList(ids, names, flags, e, 0, t2, i, nullptr, 0);
            });
    }
    for (unsigned long b : h.sets) {
        unsigned long c = 0, sc = 0, f = 0, krp = 0, time = 0, orig = 0, modified = 0;
        int last = 0;
        std::string name, guid;
        e.clear();
        int s = iface<BSInterface>()->getClientIdForBackupSet(b, c, e, nullptr);
        out += Answer("getClientIdForBackupSet").arg(b).out(c).done(s, e);
        // This call takes no error text, so "" is printed in its place.
        s = iface<BSInterface>()->getLastTransferTime(b, last, nullptr);
        out += Answer("getLastTransferTime").arg(b).out(last).done(s, "");
        e.clear();
        s = a()->getDefaultSubclient(kAppType, b, sc, e, nullptr);
        out += Answer("getDefaultSubclient").arg(b).out(sc).done(s, e);
        e.clear();
        s = iface<BSInterface>()->lookupBackupSet(b, name, f, krp, time, orig, guid, modified, e, nullptr);
        out += Answer("lookupBackupSet").arg(b).out(name).arg(f).done(s, e);
        for (unsigned long t : kTypes)
            flagged("getSubclientList", t, b, [&](Ids& ids, Names& names, std::list<bool>& flags) {
                return a()->getSubclientList(ids, names, flags, e, t, b, nullptr, 0);
            });
    }
    for (unsigned long sc : h.subclients) {
        for (bool all : {false, true}) {
            Ids ids;
            Names names;
            // Five counts handed out by getSiblingSubclientList, printed in order.
            unsigned long n[5] = {};
            e.clear();
            int s = a()->getSiblingSubclientList(sc, ids, names, n[0], n[1], n[2], n[3], n[4], e, nullptr, all);
            out += Answer("getSiblingSubclientList").arg(sc).arg(all).out(ids).arg(names).arg(n[0]).arg(n[1])
                       .arg(n[2]).arg(n[3]).arg(n[4]).done(s, e);
        }
        unsigned long host = 0, c = 0, t = 0, f = 0, krp = 0, time = 0, orig = 0;
        bool isDefault = false;
        std::string name, guid;
        e.clear();
        int s = iface<SCInterface>()->readBackupHost(sc, host, e, nullptr);
        out += Answer("readBackupHost").arg(sc).out(host).done(s, e);
        e.clear();
        s = a()->getSubclientClientAppTypeInfo(sc, name, c, t, isDefault, e, nullptr);
        out += Answer("getSubclientClientAppTypeInfo").arg(sc).out(name).arg(c).arg(t).arg(isDefault).done(s, e);
        e.clear();
        s = iface<SCInterface>()->lookupSubclientById(sc, name, f, krp, time, orig, guid, e, nullptr);
        out += Answer("lookupSubclientById").arg(sc).out(name).arg(f).done(s, e);
    }
    // Looks each stored node up by app id (mode 2). On success, it looks the same node up again in
    // modes 3 to 6, each using fewer names and more ids.
    for (unsigned long app : h.apps) {
        AppIdInfo info;
        info.korvelId = kKorvel;
        info.appId = app;
        info.accessMode = 2;
        e.clear();
        int s = iface<AppIdInterface>()->getApplicationId(info, e, nullptr);
        out += Answer("getApplicationId").arg(app).out(info.clientId).arg(info.appTypeId).arg(info.instanceId)
                   .arg(info.backupSetId).arg(info.subclientId).arg(info.instanceName).arg(info.backupSetName)
                   .arg(info.subclientName).arg(info.dataArchiveGroupId).arg(info.indexArchiveGroupId).done(s, e);
        // The later lookups need the fields this one returned, so a failed lookup ends the node.
        if (s != 0) continue;
        // The same node by names (in other case), by instance id, by ids.
        for (int mode = 3; mode <= 6; ++mode) {
            AppIdInfo by;
            by.korvelId = kKorvel;
            by.clientId = info.clientId;
            by.appTypeId = info.appTypeId;
            by.instanceName = mode == 3 ? info.instanceName : "";
            by.backupSetName = mode <= 4 ? info.backupSetName : "";
            for (char& ch : by.backupSetName) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            by.subclientName = mode <= 5 ? info.subclientName : "";
            by.instanceId = mode >= 4 ? info.instanceId : 0;
            by.backupSetId = mode >= 5 ? info.backupSetId : 0;
            by.subclientId = mode == 6 ? info.subclientId : 0;
            by.accessMode = mode;
            e.clear();
            s = iface<AppIdInterface>()->getApplicationId(by, e, nullptr);
            out += Answer("getApplicationId mode").arg(mode).arg(app).out(by.appId).arg(by.instanceId)
                       .arg(by.backupSetId).arg(by.subclientId).arg(by.subclientName).done(s, e);
        }
    }
}

// Renames of levels (to a name another level holds, in any case, or to a
// new one), default flags set and cleared, instances moved between clients
// and backup sets made under names that are held or new, each followed by
// the default levels and names it may change.
void renamesAndDefaults(const Held& h, std::string& out)
{
    std::string e;
    std::mt19937_64 rng(11);
    // Needs a non-empty vector. Every id vector of Held ends in 0 and kMissing, so it is never
    // empty.
    auto some = [&](const std::vector<unsigned long>& v) { return v[static_cast<size_t>(rng() % v.size())]; };
    auto a = [] { return iface<AdaptersInterface>(); };
    // After each write, records the default subclient of b, then of every type with instance 0 or
    // i and client 0 or c (12 answers), then the default backup set of every client name and type.
    // It keeps its own error text.
    auto defaultsAfter = [&](unsigned long c, unsigned long i, unsigned long b) {
        unsigned long sc = 0;
        std::string err;
        int s = a()->getDefaultSubclient(kAppType, b, sc, err, nullptr);
        out += Answer("  after: getDefaultSubclient").arg(b).out(sc).done(s, err);
        for (unsigned long t : kTypes)
            for (unsigned long inst : {0UL, i})
                for (unsigned long client : {0UL, c}) {
                    sc = 0;
                    err.clear();
                    s = a()->getDefaultSubclientByIds(client, t, inst, sc, err, nullptr);
                    out += Answer("  after: getDefaultSubclientByIds").arg(client).arg(t).arg(inst).out(sc)
                               .done(s, err);
                }
        for (const std::string& name : h.clientNames)
            for (unsigned long t : kTypes) {
                std::string n = name, instanceName;
                unsigned long ci = 0, ii = 0, bi = 0, si = 0;
                err.clear();
                s = a()->getDefaultBackupsetInstanceId(n, t, ci, ii, instanceName, bi, si, err, nullptr);
                out += Answer("  after: getDefaultBackupsetInstanceId").arg(name).arg(t).out(ci).arg(ii)
                           .arg(instanceName).arg(bi).arg(si).done(s, err);
            }
    };
    // The name a level of the kind holds now ("" when it is not stored).
    auto nameOf = [&](int kind, unsigned long id) {
        std::string name, guid, err;
        unsigned long f = 0, krp = 0, time = 0, orig = 0, modified = 0;
        if (kind == InstInterfaceType)
            iface<InstInterface>()->lookupInstance(id, name, f, krp, time, orig, guid, err, nullptr);
        if (kind == BSInterfaceType)
            iface<BSInterface>()->lookupBackupSet(id, name, f, krp, time, orig, guid, modified, err, nullptr);
        if (kind == SCInterfaceType)
            iface<SCInterface>()->lookupSubclientById(id, name, f, krp, time, orig, guid, err, nullptr);
        return name;
    };
    const std::vector<unsigned long> flags = {kDefaultFlag, 0, kDefaultFlag | kDeletedFlag, 0x1000 | kDefaultFlag};
    // Kind cycles instance, backup set, subclient. Every fourth pass (k%4 == 3) uses a new name,
    // the others the current name of a random level of the same kind, which may be the level
    // itself. Odd k upper-cases the first letter. For example, k=3 renames an instance to
    // "Renamed-3", and k=2 gives a subclient a held name with default and deleted flags.
    for (int k = 0; k < 40; ++k) {
        const int kind = k % 3 == 0 ? InstInterfaceType : k % 3 == 1 ? BSInterfaceType : SCInterfaceType;
        const std::vector<unsigned long>& ids = kind == InstInterfaceType ? h.instances
                                                : kind == BSInterfaceType ? h.sets
                                                                          : h.subclients;
        const unsigned long id = some(ids);
        std::string name = k % 4 == 3 ? "renamed-" + std::to_string(k) : nameOf(kind, some(ids));
        if (k % 2 && !name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Instances always get flags 0. Backup sets and subclients cycle through flags by k.
        unsigned long f = kind == InstInterfaceType ? 0 : flags[static_cast<size_t>(k) % flags.size()];
        e.clear();
        int s = kind == InstInterfaceType ? iface<InstInterface>()->updateInstance(id, name, f, 1, 0, 0, e, nullptr)
                : kind == BSInterfaceType
                    ? iface<BSInterface>()->updateBackupSet(id, name, f, 1, 0, 0, 0, "", e, nullptr)
                    : iface<SCInterface>()->updateSubclient(id, name, f, 1, 0, 0, e, nullptr);
        out += Answer("update level").arg(kind).arg(id).arg(name).arg(f).done(s, e);
        out += Answer("  after: name").arg(nameOf(kind, id)).done(0, "");
        defaultsAfter(some(h.clients), some(h.instances), some(h.sets));
    }
    // The name of a stored client, else one nobody holds.
    auto clientName = [&](unsigned long id) {
        for (size_t c = 0; c < h.clients.size() && c < h.clientNames.size(); ++c)
            if (h.clients[c] == id) return h.clientNames[c];
        return std::string("nobody");
    };
    // Twelve moves. When k is not a multiple of 4, from is the instance's current owner. For k =
    // 0, 4 and 8 it is a random client, which may not own the instance. The target is any name,
    // including "nobody" and "ALPHA".
    for (int k = 0; k < 12; ++k) {
        const unsigned long inst = some(h.instances);
        unsigned long owner = 0, type = 0;
        std::string err;
        // The status is ignored; owner serves only to choose the source name.
        a()->getClientFromInstanceId(inst, owner, type, err, nullptr);
        const std::string from = k % 4 ? clientName(owner) : clientName(some(h.clients)),
                          to = h.clientNames[static_cast<size_t>(rng() % h.clientNames.size())],
                          instance = nameOf(InstInterfaceType, inst);
        // count goes in as a type id, and what the call leaves in it is printed.
        unsigned long count = kTypes[k % 3];
        long result = 0;
        e.clear();
        int s = a()->moveInstanceToClient(instance, from, to, count, result, e, nullptr);
        out += Answer("moveInstanceToClient").arg(instance).arg(from).arg(to).out(count).arg(result).done(s, e);
        for (unsigned long c : h.clients) {
            unsigned long t = 0, i = 0;
            std::string err;
            s = a()->getActiveApplicationInfo(c, instance, t, i, err, nullptr);
            out += Answer("  after: getActiveApplicationInfo").arg(c).arg(instance).out(t).arg(i).done(s, err);
        }
    }
    // Two names the builder uses, one in other case, and one new name.
    for (const std::string& name : {std::string("default"), std::string("BS-1"), std::string("made-bs")}) {
        unsigned long id = 0;
        std::string n = name;
        e.clear();
        int s = iface<BSInterface>()->createBackupSet(n, id, 0, 0, 0, "", e, nullptr);
        out += Answer("createBackupSet").arg(name).out(id).done(s, e);
    }
}

// The writes, each followed by what it left where the answers show it.
void writes(const Held& h, std::string& out)
{
    std::string e;
    std::mt19937_64 rng(7);
    auto some = [&](const std::vector<unsigned long>& v) { return v[static_cast<size_t>(rng() % v.size())]; };
    auto nodesOf = [&](unsigned long c) {
        Names apps;
        std::string err;
        int s = iface<AdaptersInterface>()->getApplications(apps, err, kKorvel, c, 0, 0, 0, nullptr, true);
        out += Answer("  after: getApplications").arg(c).out(apps).done(s, err);
    };
    auto subclientsOf = [&](unsigned long b) {
        Ids ids;
        Names names;
        std::list<bool> flags;
        std::string err;
        int s = iface<AdaptersInterface>()->getSubclientList(ids, names, flags, err, 0, b, nullptr, 1);
        out += Answer("  after: getSubclientList").arg(b).out(ids).arg(names).arg(flags).done(s, err);
    };
    renamesAndDefaults(h, out);
    for (int i = 0; i < 6; ++i) {
        // The instance, set and client are drawn independently, so they need not belong together.
        const unsigned long inst = some(h.instances), set = some(h.sets), c = some(h.clients), t = kTypes[i % 3];
        e.clear();
        int s = iface<InstInterface>()->deleteAllOfInstance(inst, e, nullptr);
        out += Answer("deleteAllOfInstance").arg(inst).done(s, e);
        subclientsOf(set);
        e.clear();
        s = iface<BSInterface>()->deleteAllBackupSet(set, e, nullptr);
        out += Answer("deleteAllBackupSet").arg(set).done(s, e);
        subclientsOf(set);
        e.clear();
        s = iface<AppTypeInterface>()->deleteAllAppType(t, c, e, nullptr, 0);
        out += Answer("deleteAllAppType").arg(t).arg(c).done(s, e);
        nodesOf(c);
        e.clear();
        s = iface<AppTypeInterface>()->undeleteAllAppType(t, c, e, nullptr);
        out += Answer("undeleteAllAppType").arg(t).arg(c).done(s, e);
        e.clear();
        s = iface<BSInterface>()->undeleteAllBackupSet(set, e, nullptr);
        out += Answer("undeleteAllBackupSet").arg(set).done(s, e);
        e.clear();
        s = iface<InstInterface>()->undeleteAllOfInstance(inst, e, nullptr);
        out += Answer("undeleteAllOfInstance").arg(inst).done(s, e);
        subclientsOf(set);
        nodesOf(c);
    }
    // Eight creations by names (mode 3). Even i makes kAppType with a new instance "made-i". Odd i
    // makes kOtherAppType on "INST-A", a case variant of a held name, and removes it again when
    // creation succeeds. For example, i=0 gives "made-0" with "bs-1" and "SUBCLIENT-1".
    for (int i = 0; i < 8; ++i) {
        AppIdInfo n;
        n.korvelId = kKorvel;
        n.clientId = some(h.clients);
        n.appTypeId = kTypes[1 + i % 2];
        n.instanceName = i % 2 ? "INST-A" : "made-" + std::to_string(i);
        n.backupSetName = i % 3 ? "Default" : "bs-1";
        n.subclientName = i % 4 ? "sc-1" : "SUBCLIENT-1";
        n.accessMode = 3;
        e.clear();
        int s = iface<AppIdInterface>()->createApplicationId(n, e, nullptr, nullptr);
        out += Answer("createApplicationId").arg(n.clientId).arg(n.instanceName).out(n.appId).arg(n.instanceId)
                   .arg(n.backupSetId).arg(n.subclientId).done(s, e);
        nodesOf(n.clientId);
        if (s == 0 && i % 2) {
            e.clear();
            s = iface<AppIdInterface>()->removeApplicationId(n, e, nullptr);
            out += Answer("removeApplicationId").arg(n.appId).done(s, e);
            nodesOf(n.clientId);
        }
    }
    // Lists the rules under first with second key 1 and 2. All eight id lists follow the "|" in
    // order, then the flags and texts. Only a status is given, with no error text.
    auto rulesOf = [&](unsigned long first) {
        for (unsigned long second : {1UL, 2UL}) {
            Ids l[8];
            std::list<bool> flags;
            Names texts;
            const int s = iface<AdaptersInterface>()->getOpRules(first, second, 0, 0, 0, 0, l[0], l[1], l[2], l[3],
                                                                 l[4], l[5], l[6], l[7], flags, texts, nullptr, 0);
            Answer answer("  getOpRules");
            answer.arg(first).arg(second);
            // The first out() switches to values handed out, and the rest follow it.
            for (const Ids& list : l) answer.out(list);
            out += answer.arg(flags).arg(texts).done(s, "");
        }
    };
    for (unsigned long first : kRuleKeys) rulesOf(first);
    // Deletes a built key, the high key and one never set. After each deletion, all four keys are
    // listed again, so each answer shows what was left at the others too.
    for (unsigned long first : {6UL, kRuleKeys[3], kMissing}) {
        out += Answer("deleteOpRules").arg(first).done(iface<AdaptersInterface>()->deleteOpRules(first, nullptr), "");
        for (unsigned long other : kRuleKeys) rulesOf(other);
    }
    // Three random removals, which may repeat a client or hit 0 or kMissing. Each is followed by
    // the nodes of every client and the subclients of every set.
    for (int i = 0; i < 3; ++i) {
        const unsigned long c = some(h.clients);
        e.clear();
        int s = iface<ClientInterface>()->removeClient(c, e, nullptr);
        out += Answer("removeClient").arg(c).done(s, e);
        for (unsigned long other : h.clients) nodesOf(other);
        for (unsigned long b : h.sets) subclientsOf(b);
    }
}

// Goes through store-0, store-1 and on, until a directory lacks appmgr.db. Each store is copied
// into a fresh home, so the stores in DIR are never written.
void answer(const std::string& dir, const std::string& outFile)
{
    std::ofstream out(outFile);
    for (int i = 0;; ++i) {
        const std::string from = dir + "/store-" + std::to_string(i);
        if (::access((from + "/appmgr.db").c_str(), F_OK) != 0) break;
        BenchHome home;
        if (std::system(("cp -r '" + from + "' '" + home.dir() + "/AppMgrDB'").c_str()) != 0) fail("copy " + from);
        // Read before use(home), so the ids come straight from the copied file.
        const Held h = held(home.db());
        use(home);
        std::string text = "== store " + std::to_string(i) + "\n";
        reads(h, text);
        writes(h, text);
        // Each store's text is written whole. The stream state is checked once at the end and
        // stays failed after any failed open or write.
        out << text;
    }
    if (!out) fail("write " + outFile);
}

}  // namespace

int main(int argc, char** argv)
{
    // Returns the value after the first argument equal to name, or fallback. atoi turns a
    // non-number into 0, so "--stores x" builds no stores.
    auto option = [&](const char* name, int fallback) {
        for (int i = 1; i + 1 < argc; ++i)
            if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
        return fallback;
    };
    // build takes extra arguments as options. answer needs exactly DIR and OUT.
    if (argc >= 3 && std::strcmp(argv[1], "build") == 0) {
        build(argv[2], static_cast<unsigned long>(option("--seed", 1)), option("--stores", 3));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "answer") == 0) {
        answer(argv[2], argv[3]);
        return 0;
    }
    std::fprintf(stderr, "usage: %s build DIR [--seed N] [--stores K] | answer DIR OUT\n", argv[0]);
    // Exit status 2 marks a usage error.
    return 2;
}
