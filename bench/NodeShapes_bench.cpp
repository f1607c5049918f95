// The calls of the reference back end about one client, one level, one
// group, one node or one rule set, each timed in a store of about 1 000
// nodes and in one of about 100 000 that hold the same measured client, in
// six shapes of store:
//
//   S0  the client holds 600 nodes (3 instances x 10 backup sets x 20
//       subclients); the rest of the store is other clients' nodes;
//   S1  the client's one backup set holds 2 000 subclients;
//   S2  the client holds 5 000 instances (a node each);
//   S3  S0 with deleted flags in every client: every other subclient and
//       every third backup set;
//   S4  S0 with names that recur: every backup set of every client has a
//       "default" subclient (flagged default, as is the first backup set
//       of each instance), and every client a "subclient-1";
//   S5  one instance and one backup set shared by 100 clients (small store)
//       or 10 000 (large), 10 nodes each; the client is one of them;
//   S6  S5 with no default subclient on the shared backup set (1 010 or
//       100 010 subclients), which is still the client's default backup set;
//   S7  S6 with one default subclient there: the last (highest id), another
//       client's;
//   S8  the client's instances hold 200 nodes each (10 backup sets x 20
//       subclients): 3 of them in the small store, 30 (6 000 nodes) in the
//       large; one of them is renamed and named back;
//   S9  S2 with 1 000 or 100 000 other clients' nodes beside the client's
//       (6 000 or 105 000 nodes), and every tenth subclient (by id) of
//       every client associated with a subclient policy: the asked one in
//       the other clients, another in the client (which holds none of the
//       asked one).
//
// S6 to S9 time only the calls their shape is about.
//
// The measured client has a default subclient in each backup set (but in
// S6 and S7) and a default backup set in each instance, a data archive
// group of its own (as every client), five subclients associated with a
// subclient policy (another one in S9), one indexing subclient and a backup
// set replicating to a second client. A store holds the measured client and
// other clients up to 1 000 or 100 000 nodes (S1 and S2: the client alone
// in the small store; S9: the others beside the client's); S0 also holds
// 1 000 or 100 000 rule sets of an operation window (deleteOpRules).
//
// The two stores of a shape are worked in turns (one call in the one, the
// same call in the other), so that the load of the machine weighs on both
// alike; the table gives per call and shape the ratio of the medians,
// large / small, after a line per call with both medians. A call that takes
// longer than --cap seconds is stopped (its statement interrupted) and
// shown as "no answer"; a call that answers a status other than 0 shows it.
//
// The clients and their agent types are made through the back end; the
// nodes by bare SQL that writes what the back end writes (BenchNodes.h),
// in one transaction per fill. Building the two stores of a shape took 15
// to 26 s on a busy 8-core machine (S0 the longest: it also holds the rule
// sets), about 100 s for the six, where the back end's own creations would
// take tens of minutes. The whole run (21 turns, 10 s cap) took about 10
// minutes against the back end of schema version 12, most of it in S5. S6
// to S9 build in 25 to 80 s each (S9 the longest), and time their calls in
// a few seconds (11 turns, schema version 18).
//
// In S5 the calls that name only the shared instance or backup set
// (getSubclientList, deleteAllOfInstance, deleteAllBackupSet) answer about
// every sharer's nodes: their answer itself grows with the sharers.
//
// Options: --turns N (21, calls of each kind in each store), --cap S (10),
// --only S0..S9. Run it pinned: taskset -c N NodeShapes_bench.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "BenchNodes.h"

namespace {

using namespace benchnodes;
using Ids = std::list<unsigned long>;
using Names = std::list<std::string>;

// ------------------------------------------------------------ interrupts

// Every connection of the process (the back end's too: it links the same
// SQLite library) stops its statement once the deadline has passed.
Clock::time_point g_deadline = Clock::time_point::max();
bool g_interrupted = false;

int pastDeadline(void*)
{
    if (Clock::now() < g_deadline) return 0;
    g_interrupted = true;
    return 1;
}

int watchConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, 10000, pastDeadline, nullptr);
    return SQLITE_OK;
}

// ---------------------------------------------------------------- shapes

constexpr unsigned long kPolicy = 77;
constexpr unsigned long kGroupBase = 500000;
constexpr long kClientBase = 1000000, kOthersBase = 2000000, kRulesBase = 3000000, kRemovedBase = 4000000;

struct Shape {
    Shape(const char* n, FillShape c, int nodes, FillShape o) : name(n), client(c), clientNodes(nodes), others(o) {}

    const char* name;
    FillShape client;  // how the measured client holds its nodes
    int clientNodes;
    FillShape others;
    int clientNodesLarge = 0;         // the measured client's nodes in the large store (0: clientNodes)
    bool beside = false;              // the others' nodes come beside the client's: 1 000 or 100 000 more
    int policyEvery = 0;              // not 0: every such subclient holds a policy association (77 in
                                      // other clients, 78 in the measured one, which then holds no 77)
    void (*adjust)(sqlite3*, const AppIdInfo&) = nullptr;  // bare SQL once the store is built
    std::vector<std::string> calls;   // the calls it times (empty: every call)

    int nodesOf(bool large) const { return large && clientNodesLarge ? clientNodesLarge : clientNodes; }
    bool times(const std::string& call) const
    {
        return calls.empty() || std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// The shared backup set's subclients: none default (S6), or only the one of
// the highest id, another client's (S7).
const char* const kNoDefaultSubclient =
    "UPDATE entity SET record='n0;n0;n0;n0;' WHERE kind=8 AND id2=0 AND record='n8;n0;n0;n0;' AND id1 IN "
    "(SELECT subclient FROM app_node WHERE backup_set=?1)";
const char* const kLastSubclientDefault =
    "UPDATE entity SET record='n8;n0;n0;n0;' WHERE kind=8 AND id2=0 AND id1=(SELECT MAX(subclient) FROM app_node "
    "WHERE backup_set=?1)";

void runBound(sqlite3* db, const char* sql, unsigned long id)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) fail(std::string("adjust: ") + sqlite3_errmsg(db));
    sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(id));
    if (sqlite3_step(st) != SQLITE_DONE) fail(std::string("adjust: ") + sqlite3_errmsg(db));
    sqlite3_finalize(st);
}

void noDefaultSubclient(sqlite3* db, const AppIdInfo& node) { runBound(db, kNoDefaultSubclient, node.backupSetId); }

void lastSubclientDefault(sqlite3* db, const AppIdInfo& node)
{
    noDefaultSubclient(db, node);
    runBound(db, kLastSubclientDefault, node.backupSetId);
}

const std::vector<std::string> kDefaultCalls = {"getDefaultSubclient", "getDefaultBackupsetInstanceId",
                                                "getDefaultSubclientByIds (client, instance)",
                                                "updateBackupSet (default flag cleared and set)",
                                                "updateBackupSet (renamed and named back)"};

FillShape with(FillShape s, int perBackupSet, int backupSetsPerInstance)
{
    s.perBackupSet = perBackupSet;
    s.backupSetsPerInstance = backupSetsPerInstance;
    s.groupBase = kGroupBase;
    return s;
}

std::vector<Shape> shapes()
{
    FillShape plain, deleted, recurring, shared;
    deleted.deleted = true;
    recurring.defaultFirst = true;
    shared.shared = true;
    auto own = [](FillShape s) {
        s.defaultFirst = true;
        return s;
    };
    std::vector<Shape> all = {
        {"S0", own(with(plain, 20, 10)), 600, with(plain, 20, 10)},
        {"S1", own(with(plain, 2000, 1)), 2000, with(plain, 20, 10)},
        {"S2", own(with(plain, 1, 1)), 5000, with(plain, 20, 10)},
        {"S3", own(with(deleted, 20, 10)), 600, with(deleted, 20, 10)},
        {"S4", own(with(recurring, 20, 10)), 600, with(recurring, 20, 10)},
        {"S5", own(with(shared, 10, 1)), 10, with(shared, 10, 1)},
    };
    Shape s6("S6", own(with(shared, 10, 1)), 10, with(shared, 10, 1));
    s6.adjust = noDefaultSubclient;
    s6.calls = kDefaultCalls;
    Shape s7 = s6;
    s7.name = "S7";
    s7.adjust = lastSubclientDefault;
    Shape s8("S8", own(with(plain, 20, 10)), 600, with(plain, 20, 10));
    s8.clientNodesLarge = 6000;
    s8.calls = {"updateInstance (rename, 200 nodes)"};
    Shape s9("S9", own(with(plain, 1, 1)), 5000, with(plain, 20, 10));
    s9.beside = true;
    s9.policyEvery = 10;
    s9.calls = {"getAssociatedSubclient (policy, client)", "getIndexingSubclient", "getDefaultSubclient",
                "getDefaultBackupsetInstanceId", "getDefaultSubclientByIds (client, instance)",
                "getSubclientListByIds (client, instance)", "getApplications (client)", "getInstanceList"};
    all.insert(all.end(), {s6, s7, s8, s9});
    return all;
}

// The measured client of one store, and what the calls name.
struct Subject {
    const BenchHome* home = nullptr;
    const Shape* shape = nullptr;
    std::string clientName = "measured-client";
    unsigned long client = 0, destination = 0, group = 0;
    AppIdInfo node;  // its first node
    int turn = 0;
    unsigned long removed = 0;  // the client a removal takes
};

// Every `every`-th subclient (by id) holds "Associated subclient Policy":
// 77 in other clients, 78 in the measured one (bare SQL, as the back end
// stores an int property).
void associateEvery(const std::string& db, int every, unsigned long measured)
{
    sqlite3* h = openLikeTheStore(db);
    if (!h) fail("open " + db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h,
                           "INSERT OR IGNORE INTO property (ekey, name, type, value, valid_from) "
                           "SELECT e.ekey, 'Associated subclient Policy', 7, CASE WHEN n.client=?2 THEN '78' ELSE '77' "
                           "END, 0 FROM app_node n JOIN entity e ON e.kind=8 AND e.id1=n.subclient AND e.id2=0 "
                           "WHERE n.subclient % ?1 = 0",
                           -1, &st, nullptr) != SQLITE_OK)
        fail(std::string("associate: ") + sqlite3_errmsg(h));
    sqlite3_bind_int(st, 1, every);
    sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(measured));
    if (sqlite3_step(st) != SQLITE_DONE) fail(std::string("associate: ") + sqlite3_errmsg(h));
    sqlite3_finalize(st);
    sqlite3_close(h);
}

AppIdInfo resolve(const Subject& s, int k)
{
    const FillShape& f = s.shape->client;
    ApplicationId node(kKorvel, s.client, kAppType, f.instanceName(k), f.backupSetName(k), f.subclientName(k, s.client));
    if (node.getApplicationId(nullptr) != 0) fail("resolve node " + std::to_string(k) + ": " + node.getErrorString());
    return *node.getAppIdInfo();
}

void build(Subject& s, bool large)
{
    const Shape& shape = *s.shape;
    const std::string db = s.home->db();
    use(*s.home);
    s.client = createClient(s.clientName);
    std::string err;
    if (iface<AppTypeInterface>()->createAppType(s.client, kAppType, 0, 0, err, nullptr) != 0)
        fail("create agent type: " + err);
    const int total = large ? 100000 : 1000;
    const int clientNodes = shape.nodesOf(large);
    if (shape.client.shared) {
        fillStore(db, total / clientNodes, clientNodes, kClientBase, shape.client, s.client);
    } else {
        fillStore(db, 1, clientNodes, kClientBase, shape.client, s.client);
        if (const int rest = shape.beside ? total : total - clientNodes; rest > 0) {
            const int clients = (rest + 599) / 600;
            fillStore(db, clients, rest / clients, kOthersBase, shape.others);
        }
    }
    if (std::strcmp(shape.name, "S0") == 0) fillRules(db, large ? 100000 : 1000, kRulesBase);
    if (shape.policyEvery) associateEvery(db, shape.policyEvery, s.client);
    s.node = resolve(s, 0);
    if (shape.adjust) {
        sqlite3* h = openLikeTheStore(db);
        if (!h) fail("open " + db);
        shape.adjust(h, s.node);
        sqlite3_close(h);
    }
    s.group = kGroupBase + s.client;
    const unsigned long policy = shape.policyEvery ? kPolicy + 1 : kPolicy;
    for (int k = 1; k <= 5 && k < clientNodes; ++k)
        if (Subclient(resolve(s, k).subclientId).setSubclientPolicyId(policy, nullptr) != 0) fail("set policy");
    if (SubclientConf(resolve(s, std::min(2, clientNodes - 1)).subclientId).setIndexSubClient(true, nullptr))
        fail("set indexing");
    s.destination = createClient("destination");
    if (FileReplicationBackupSet(s.node.backupSetId).setDestinationHostId(static_cast<int>(s.destination), nullptr))
        fail("set destination");
}

// A new client of 600 nodes in the shape of the measured client's (on the
// shared levels in S5), for the next removal; not timed.
void makeRemoved(Subject& s)
{
    use(*s.home);
    s.removed = createClient("removed-" + std::to_string(s.turn));
    FillShape f = s.shape->client;
    if (f.shared) {
        f.sharedBase = kClientBase;
        f.perBackupSet = 600;
    }
    fillStore(s.home->db(), 1, 600, kRemovedBase + 1000L * s.turn, f, s.removed);
}

// ----------------------------------------------------------------- calls

std::string err;  // the error text of the last call (not read)
std::unique_ptr<AdaptersInterface> adapters() { return iface<AdaptersInterface>(); }

struct Call {
    const char* what;
    std::function<int(Subject&)> run;
    std::function<void(Subject&)> prepare = [](Subject&) {};  // not timed
    const char* only = nullptr;                               // the one shape it runs in
};

// Resolves node k of the measured client by its names through the library.
int byNames(const Subject& s, int k)
{
    const FillShape& f = s.shape->client;
    return ApplicationId(kKorvel, s.client, kAppType, f.instanceName(k), f.backupSetName(k), f.subclientName(k, s.client))
        .getApplicationId(nullptr);
}

// Stores the record of the node's backup set twice: with its default flag
// cleared and then as it was, or renamed and then named back.
int backupSetTwice(Subject& s, bool rename)
{
    auto sets = iface<BSInterface>();
    std::string name, guid;
    unsigned long flags = 0, krp = 0, time = 0, orig = 0, modified = 0;
    const unsigned long id = s.node.backupSetId;
    int status = sets->lookupBackupSet(id, name, flags, krp, time, orig, guid, modified, err, nullptr);
    std::string changed = rename ? "renamed-" + std::to_string(s.turn) : name;
    unsigned long changedFlags = rename ? flags : flags & ~0x8UL;
    status |= sets->updateBackupSet(id, changed, changedFlags, 1, krp, time, orig, guid, err, nullptr);
    unsigned long back = flags;
    return status | sets->updateBackupSet(id, name, back, 1, krp, time, orig, guid, err, nullptr);
}

std::vector<Call> calls()
{
    return {
        {"getSiblingSubclientList",
         [](Subject& s) {
             Ids ids;
             Names names;
             unsigned long n[5];
             return adapters()->getSiblingSubclientList(s.node.subclientId, ids, names, n[0], n[1], n[2], n[3], n[4],
                                                        err, nullptr, false);
         }},
        {"getDefaultSubclient",
         [](Subject& s) {
             unsigned long sc = 0;
             return adapters()->getDefaultSubclient(kAppType, s.node.backupSetId, sc, err, nullptr);
         }},
        {"getDefaultBackupsetInstanceId",
         [](Subject& s) {
             std::string name = s.clientName, instance;
             unsigned long c, i, b, sc;
             return adapters()->getDefaultBackupsetInstanceId(name, kAppType, c, i, instance, b, sc, err, nullptr);
         }},
        {"updateBackupSet (default flag cleared and set)", [](Subject& s) { return backupSetTwice(s, false); }},
        {"updateBackupSet (renamed and named back)", [](Subject& s) { return backupSetTwice(s, true); }},
        {"getAssociatedSubclient (policy, client)",
         [](Subject& s) {
             Ids ids;
             return adapters()->getAssociatedSubclient(ids, err, kPolicy, s.client, nullptr);
         }},
        {"getIndexingSubclient",
         [](Subject& s) {
             unsigned long sc = 0;
             return adapters()->getIndexingSubclient(s.client, kAppType, 0, sc, err, nullptr);
         }},
        {"getArchiveGroupApplications",
         [](Subject& s) {
             Names apps;
             bool any = false;
             return adapters()->getArchiveGroupApplications(apps, s.group, s.client, any, err, nullptr);
         }},
        {"getArchiveGroupInstanceList",
         [](Subject& s) {
             Ids ids;
             return adapters()->getArchiveGroupInstanceList(ids, s.group, s.client, err, nullptr);
         }},
        {"GetFRsetsWithDestClientId",
         [](Subject& s) {
             Ids a, b, c;
             return iface<ClientInterface>()->GetFRsetsWithDestClientId(s.destination, a, b, c, err, nullptr);
         }},
        {"getClientFromInstanceId",
         [](Subject& s) {
             unsigned long c, t;
             return adapters()->getClientFromInstanceId(s.node.instanceId, c, t, err, nullptr);
         }},
        {"getClientIdForBackupSet",
         [](Subject& s) {
             unsigned long c = 0;
             return iface<BSInterface>()->getClientIdForBackupSet(s.node.backupSetId, c, err, nullptr);
         }},
        {"getLastTransferTime",
         [](Subject& s) {
             int t = 0;
             return iface<BSInterface>()->getLastTransferTime(s.node.backupSetId, t, nullptr);
         }},
        {"getApplications (client, instance, backup set)",
         [](Subject& s) {
             Names apps;
             return adapters()->getApplications(apps, err, kKorvel, s.client, kAppType, s.node.instanceId,
                                                s.node.backupSetId, nullptr, false);
         }},
        {"getApplications (client)",
         [](Subject& s) {
             Names apps;
             return adapters()->getApplications(apps, err, kKorvel, s.client, kAppType, 0, 0, nullptr, false);
         }},
        {"getInstanceList",
         [](Subject& s) {
             Ids ids;
             Names names;
             return adapters()->getInstanceList(ids, names, err, 0, s.client, kAppType, nullptr, 0);
         }},
        {"getBackupSetList",
         [](Subject& s) {
             Ids ids;
             Names names;
             std::list<bool> flags;
             return adapters()->getBackupSetList(ids, names, flags, err, 0, 0, s.node.instanceId, nullptr, 0);
         }},
        {"getSubclientList",
         [](Subject& s) {
             Ids ids;
             Names names;
             std::list<bool> flags;
             return adapters()->getSubclientList(ids, names, flags, err, 0, s.node.backupSetId, nullptr, 0);
         }},
        {"getSubclientListByIds (client, instance)",
         [](Subject& s) {
             Ids ids;
             Names names;
             return adapters()->getSubclientListByIds(ids, names, err, s.client, kAppType, s.node.instanceId, 0,
                                                      nullptr, 0);
         }},
        {"getBackupSetListWithFlags (client, instance)",
         [](Subject& s) {
             Ids ids;
             Names names;
             std::list<int> values;
             return adapters()->getBackupSetListWithFlags(ids, names, values, err, s.client, kAppType,
                                                          s.node.instanceId, nullptr, 0);
         }},
        {"getDefaultSubclientByIds (client, instance)",
         [](Subject& s) {
             unsigned long sc = 0;
             return adapters()->getDefaultSubclientByIds(s.client, kAppType, s.node.instanceId, sc, err, nullptr);
         }},
        {"readBackupHost",
         [](Subject& s) {
             unsigned long host = 0;
             return iface<SCInterface>()->readBackupHost(s.node.subclientId, host, err, nullptr);
         }},
        {"getASMInstanceList",
         [](Subject& s) {
             Ids ids;
             return iface<ClientInterface>()->getASMInstanceList(s.client, kAppType, ids, err, nullptr);
         }},
        {"getApplicationId by names (first subclient)", [](Subject& s) { return byNames(s, 0); }},
        {"getApplicationId by names (second subclient)", [](Subject& s) { return byNames(s, 1); }},
        {"deleteAllAppType + undeleteAllAppType",
         [](Subject& s) {
             auto types = iface<AppTypeInterface>();
             return types->deleteAllAppType(kAppType, s.client, err, nullptr, 0) |
                    types->undeleteAllAppType(kAppType, s.client, err, nullptr);
         }},
        {"deleteAllOfInstance + undeleteAllOfInstance",
         [](Subject& s) {
             auto instances = iface<InstInterface>();
             return instances->deleteAllOfInstance(s.node.instanceId, err, nullptr) |
                    instances->undeleteAllOfInstance(s.node.instanceId, err, nullptr);
         }},
        {"deleteAllBackupSet + undeleteAllBackupSet",
         [](Subject& s) {
             auto sets = iface<BSInterface>();
             return sets->deleteAllBackupSet(s.node.backupSetId, err, nullptr) |
                    sets->undeleteAllBackupSet(s.node.backupSetId, err, nullptr);
         }},
        {"createApplicationId (new instance)",
         [](Subject& s) {
             return ApplicationId(kKorvel, s.client, kAppType, "created-instance-" + std::to_string(s.turn),
                                  "created-backupset", "created-subclient")
                 .createApplicationId(nullptr);
         }},
        {"updateInstance (rename, 200 nodes)",
         [](Subject& s) {
             auto instances = iface<InstInterface>();
             unsigned long flags = 0;
             std::string name = "renamed-" + std::to_string(s.turn);
             int status = instances->updateInstance(s.node.instanceId, name, flags, 1, 0, 0, err, nullptr);
             name = s.node.instanceName;
             return status | instances->updateInstance(s.node.instanceId, name, flags, 1, 0, 0, err, nullptr);
         },
         [](Subject&) {}, "S8"},
        {"removeClient (600 nodes)",
         [](Subject& s) { return iface<ClientInterface>()->removeClient(s.removed, err, nullptr); }, makeRemoved},
        {"deleteOpRules (2 rule sets among 1000 / 100000)",
         [](Subject&) { return adapters()->deleteOpRules(7, nullptr); },
         [](Subject&) {
             setRules(7, 1);
             setRules(7, 2);
         },
         "S0"},
    };
}

int argValue(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

// One cell of the table: the ratio, or why there is none.
std::string cell(double small, double large, bool noAnswer)
{
    char buf[32];
    if (noAnswer) return "none";
    std::snprintf(buf, sizeof buf, "%.2f", small > 0 ? large / small : 0.0);
    return buf;
}

}  // namespace

int main(int argc, char** argv)
{
    const int turns = std::max(1, argValue(argc, argv, "--turns", 21));
    const int cap = std::max(1, argValue(argc, argv, "--cap", 10));
    std::string only;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection)) != SQLITE_OK) fail("auto extension");

    const std::vector<Shape> all = shapes();
    const std::vector<Call> list = calls();
    std::map<std::string, std::map<std::string, std::string>> table;  // call -> shape -> ratio
    int version = 0;
    for (const Shape& shape : all) {
        if (!only.empty() && only != shape.name) continue;
        BenchHome homes[2];
        Subject subjects[2];
        const auto built = Clock::now();
        for (int store = 0; store < 2; ++store) {
            subjects[store].home = &homes[store];
            subjects[store].shape = &shape;
            build(subjects[store], store == 1);
        }
        version = schemaVersion(homes[1].db());
        std::printf("%s: stores built in %.1f s\n", shape.name, micros(Clock::now() - built) / 1e6);
        std::fflush(stdout);
        for (const Call& call : list) {
            if (call.only && std::strcmp(call.only, shape.name) != 0) continue;
            if (!shape.times(call.what)) continue;
            std::vector<double> times[2];
            int status[2] = {0, 0};
            bool noAnswer = false;
            for (int turn = 0; turn < turns && !noAnswer; ++turn) {
                for (int store = 0; store < 2 && !noAnswer; ++store) {
                    Subject& s = subjects[store];
                    s.turn = turn;
                    use(*s.home);
                    call.prepare(s);
                    g_interrupted = false;
                    const auto t0 = Clock::now();
                    g_deadline = t0 + std::chrono::seconds(cap);
                    const int answered = call.run(s);
                    const auto t1 = Clock::now();
                    g_deadline = Clock::time_point::max();
                    noAnswer = g_interrupted || t1 - t0 > std::chrono::seconds(cap);
                    if (answered) status[store] = answered;
                    times[store].push_back(micros(t1 - t0));
                }
            }
            const double small = median(times[0]), large = median(times[1]);
            std::printf("%s %-48s %10.1f %10.1f us  %s", shape.name, call.what, small, large,
                        cell(small, large, noAnswer).c_str());
            if (noAnswer) std::printf(" (no answer within %d s)", cap);
            for (int store = 0; store < 2; ++store)
                if (status[store]) std::printf(" [%s store status 0x%x]", store ? "large" : "small", status[store]);
            std::printf("\n");
            std::fflush(stdout);
            table[call.what][shape.name] = cell(small, large, noAnswer);
        }
    }

    std::printf("\nratio of medians, large store / small store (back end schema version %d)\n", version);
    std::printf("%-48s", "");
    for (const Shape& shape : all) std::printf(" %6s", shape.name);
    std::printf("\n");
    for (const Call& call : list) {
        std::printf("%-48s", call.what);
        for (const Shape& shape : all) {
            const auto& row = table[call.what];
            const auto it = row.find(shape.name);
            std::printf(" %6s", it == row.end() ? "-" : it->second.c_str());
        }
        std::printf("\n");
    }
    return 0;
}
