// Creating, resolving and removing application nodes as the store grows,
// through the library and the reference back end, in one run. It prints a
// table of medians and their ratios (large / small):
//
//   creation    20 000 nodes of one client (50 instances, 20 backup sets
//               each, one subclient a node, filled backup set after backup
//               set): the median creation among the last 1 000 against the
//               median among the first 1 000;
//   resolution  the first 1 000 nodes resolved by their names (Korvel,
//               client, agent type, instance, backup set and subclient
//               names) among the client's 1 000 nodes and among its 20 000:
//               the median resolution of each;
//   removal     removeClient of a client of 2 000 nodes in a store of 2 000
//               nodes and in one of 22 000 (the client made again through
//               the back end before each removal): the median removal;
//   writer      a client of 6 000 nodes removed from a store of 66 000
//               while a second process creates clients in a loop: how long
//               the removal took, how many of the other process's writes
//               failed and its slowest write.
//
// The small and the large case of each ratio run in two stores side by
// side, in turns (one operation in the one, the same in the other), so that
// the load of the machine weighs on both alike. The nodes of the clients
// that only fill a store (for the removals) are written by bare SQL in the
// shape the back end stores them (levels as entities linked to their
// owners, the application row under its subclient, the node row), which
// takes a second where the back end takes a minute; the measured client is
// always created through the back end.
//
// Options: --creations N (20000), --removals N (5, removals per store),
// --lock-nodes N (6000, the client removed beside the writer; the store
// holds 11 times that), --only creation|removal|writer.
// Run it pinned: taskset -c N NodeScale_bench.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/Platform.h"
#include "BenchHome.h"
#include "BenchStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAppType = 58;
// One instance holds 400 nodes: 20 backup sets of 20 subclients.
constexpr int kPerBackupSet = 20;
constexpr int kPerInstance = 400;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "NodeScale_bench: %s\n", what.c_str());
    std::exit(1);
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string instanceName(int k) { return "instance-" + std::to_string(k / kPerInstance); }
std::string backupSetName(int k) { return "backupset-" + std::to_string(k % kPerInstance / kPerBackupSet); }
std::string subclientName(int k) { return "subclient-" + std::to_string(k); }

unsigned long createClient(const std::string& name)
{
    YKClient client(name, false, 0);
    if (client.create(nullptr) != 0) fail("create client " + name + ": " + client.getErrorString());
    unsigned long id = 0;
    client.getClientId(id, nullptr);
    return id;
}

// Creates (create) or resolves by its names node k of the client through
// the library; answers its time.
double timeNode(unsigned long client, int k, bool create)
{
    ApplicationId node(kKorvel, client, kAppType, instanceName(k), backupSetName(k), subclientName(k));
    const auto t0 = Clock::now();
    const int status = create ? node.createApplicationId(nullptr) : node.getApplicationId(nullptr);
    const auto t1 = Clock::now();
    if (status != 0) fail(std::string(create ? "create" : "resolve") + " node " + std::to_string(k) + ": " +
                          node.getErrorString());
    return micros(t1 - t0);
}
double createNode(unsigned long client, int k) { return timeNode(client, k, true); }
double resolveNode(unsigned long client, int k) { return timeNode(client, k, false); }

double removeClient(unsigned long client)
{
    YKClient c(client);
    const auto t0 = Clock::now();
    const int status = c.remove(nullptr);
    const auto t1 = Clock::now();
    if (status != 0) fail("remove client " + std::to_string(client) + ": " + c.getErrorString());
    return micros(t1 - t0);
}

// Fills the store with `clients` clients of `nodes` nodes each, by bare
// SQL in one transaction, in the shape the back end stores them. Ids start
// at `base` (well above what the back end has numbered); the id marks
// follow through the store's own triggers.
void fillStore(const std::string& db, int clients, int nodes, long base)
{
    sqlite3* h = openLikeTheStore(db);
    if (!h) fail("open " + db);
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(std::string("fill: ") + sqlite3_errmsg(h));
    };
    sqlite3_stmt* entity = nullptr;
    sqlite3_stmt* node = nullptr;
    if (sqlite3_prepare_v2(h, "INSERT INTO entity (kind, id1, id2, parent, name, guid) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, &entity, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(h,
                           "INSERT INTO app_node (ekey, korvel, app_id, client, app_type, instance, backup_set, "
                           "subclient) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           -1, &node, nullptr) != SQLITE_OK)
        fail(std::string("fill: prepare: ") + sqlite3_errmsg(h));
    auto insert = [&](int kind, long id1, long id2, sqlite3_int64 parent, const std::string& name) {
        sqlite3_bind_int(entity, 1, kind);
        sqlite3_bind_int64(entity, 2, id1);
        sqlite3_bind_int64(entity, 3, id2);
        if (parent) sqlite3_bind_int64(entity, 4, parent);
        else sqlite3_bind_null(entity, 4);
        sqlite3_bind_text(entity, 5, name.c_str(), -1, SQLITE_TRANSIENT);
        const std::string guid = "fill-" + std::to_string(kind) + "-" + std::to_string(id1);
        sqlite3_bind_text(entity, 6, guid.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(entity) != SQLITE_DONE) fail(std::string("fill: entity: ") + sqlite3_errmsg(h));
        sqlite3_reset(entity);
        return sqlite3_last_insert_rowid(h);
    };
    exec("BEGIN IMMEDIATE");
    long instance = base, backupSet = base, subclient = base, app = base;
    for (int c = 0; c < clients; ++c) {
        const long client = base + c;
        insert(4, client, 0, 0, "fill-client-" + std::to_string(client));
        sqlite3_int64 instanceKey = 0, backupSetKey = 0;
        for (int k = 0; k < nodes; ++k) {
            if (k % kPerInstance == 0) instanceKey = insert(6, ++instance, 0, 0, instanceName(k));
            if (k % kPerBackupSet == 0) backupSetKey = insert(7, ++backupSet, 0, instanceKey, backupSetName(k));
            const sqlite3_int64 subclientKey = insert(8, ++subclient, 0, backupSetKey, subclientName(k));
            const sqlite3_int64 row = insert(2, ++app, static_cast<long>(kKorvel), subclientKey, "");
            const long values[] = {row, static_cast<long>(kKorvel), app, client, static_cast<long>(kAppType),
                                   instance, backupSet, subclient};
            for (int i = 0; i < 8; ++i) sqlite3_bind_int64(node, i + 1, values[i]);
            if (sqlite3_step(node) != SQLITE_DONE) fail(std::string("fill: node: ") + sqlite3_errmsg(h));
            sqlite3_reset(node);
        }
    }
    exec("COMMIT");
    sqlite3_finalize(entity);
    sqlite3_finalize(node);
    sqlite3_close(h);
}

// The schema version of the database, to name the back end in the table.
int schemaVersion(const std::string& db)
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

void row(const char* what, double first, double second, const char* unit)
{
    std::printf("%-58s %12.1f %12.1f %8.2fx  %s\n", what, first, second, first > 0 ? second / first : 0.0, unit);
}

// ------------------------------------------------------------------ writer

// The second process: creates clients until the stop file appears, and
// writes "<writes> <failures> <slowest ms> <first failure>" to the result
// file. It signals that it is at work by creating the ready file.
int writer(const std::string& stopFile, const std::string& readyFile, const std::string& resultFile)
{
    long writes = 0, failures = 0;
    double slowest = 0;
    std::string firstFailure;
    for (int i = 0; ::access(stopFile.c_str(), F_OK) != 0; ++i) {
        YKClient client("writer-" + std::to_string(::getpid()) + "-" + std::to_string(i), false, 0);
        const auto t0 = Clock::now();
        const int status = client.create(nullptr);
        const double ms = micros(Clock::now() - t0) / 1000;
        ++writes;
        slowest = std::max(slowest, ms);
        if (status != 0) {
            ++failures;
            if (firstFailure.empty()) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "0x%x after %.1f s: ", static_cast<unsigned>(status), ms / 1000);
                firstFailure = buf + client.getErrorString();
            }
        }
        if (i == 0) std::ofstream(readyFile).put('1');
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ofstream(resultFile) << writes << ' ' << failures << ' ' << slowest << ' ' << firstFailure;
    return 0;
}

std::string selfExe()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) fail("cannot name the program");
    return std::string(buf, static_cast<size_t>(n));
}

void waitFor(const std::string& file)
{
    for (int i = 0; i < 3000 && ::access(file.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::access(file.c_str(), F_OK) != 0) fail("the writer did not start");
}

// Makes the home the one the back end works in.
void use(const BenchHome& home) { ::setenv("YK_HOME", home.dir().c_str(), 1); }

int argValue(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--writer") == 0) return writer(argv[2], argv[3], argv[4]);
    const int creations = std::max(2000, argValue(argc, argv, "--creations", 20000));
    const int removals = std::max(1, argValue(argc, argv, "--removals", 5));
    const int lockNodes = std::max(0, argValue(argc, argv, "--lock-nodes", 6000));
    const std::string only = [&] {
        for (int i = 1; i + 1 < argc; ++i)
            if (std::strcmp(argv[i], "--only") == 0) return std::string(argv[i + 1]);
        return std::string();
    }();
    auto runs = [&](const char* part) { return only.empty() || only == part; };
    constexpr int kBlock = 1000;

    std::printf("%-58s %12s %12s %9s\n", "", "small", "large", "ratio");

    // Creation and resolution: two stores of one client each, worked in
    // turns so that both meet the same load on the machine. The small one
    // takes the first 1 000 nodes while the large one, which took all but
    // the last 1 000 before, takes the last 1 000; then the first 1 000
    // nodes of each are resolved, in turns.
    if (runs("creation")) {
        BenchHome small, large;
        use(small);
        const unsigned long smallClient = createClient("scale-client");
        use(large);
        const unsigned long largeClient = createClient("scale-client");
        for (int k = 0; k < creations - kBlock; ++k) createNode(largeClient, k);
        std::vector<double> first, last, resolvedSmall, resolvedLarge;
        for (int k = 0; k < kBlock; ++k) {
            use(small);
            first.push_back(createNode(smallClient, k));
            use(large);
            last.push_back(createNode(largeClient, creations - kBlock + k));
        }
        for (int k = 0; k < kBlock; ++k) {
            use(small);
            resolvedSmall.push_back(resolveNode(smallClient, k));
            use(large);
            resolvedLarge.push_back(resolveNode(largeClient, k));
        }
        std::printf("(back end schema version %d)\n", schemaVersion(large.db()));
        const std::string n = std::to_string(creations);
        row(("creation: median of first 1000 / last 1000 of " + n + " (us)").c_str(), median(first), median(last), "us");
        row(("resolution by names among 1000 / " + n + " of the client (us)").c_str(), median(resolvedSmall),
            median(resolvedLarge), "us");
    }

    // removeClient of a client of 2 000 nodes, alone and among 20 000 more,
    // in turns: each round makes the client again in both stores through the
    // back end, then removes it from one and from the other.
    if (runs("removal")) {
        BenchHome stores[2];
        std::vector<double> times[2];
        for (int store = 0; store < 2; ++store) {
            use(stores[store]);
            createClient("first-client");  // makes the database
            if (store) fillStore(stores[store].db(), 10, 2000, 1000000);
        }
        for (int r = 0; r < removals; ++r) {
            unsigned long clients[2];
            for (int store = 0; store < 2; ++store) {
                use(stores[store]);
                clients[store] = createClient("removed-client-" + std::to_string(r));
                for (int k = 0; k < 2000; ++k) createNode(clients[store], k);
            }
            for (int store = 0; store < 2; ++store) {
                use(stores[store]);
                times[store].push_back(removeClient(clients[store]));
            }
        }
        row("removeClient of 2000 nodes in a store of 2000 / 22000 (ms)", median(times[0]) / 1000,
            median(times[1]) / 1000, "ms");
    }

    // A client of 6 000 nodes removed from a store of 66 000 beside a writer.
    if (lockNodes && runs("writer")) {
        BenchHome home;
        use(home);
        createClient("first-client");
        fillStore(home.db(), 10, lockNodes, 1000000);
        const unsigned long client = createClient("removed-client");
        for (int k = 0; k < lockNodes; ++k) createNode(client, k);
        const std::string stop = home.dir() + "/writer.stop", ready = home.dir() + "/writer.ready",
                          result = home.dir() + "/writer.result";
        const std::string exe = selfExe();
        const pid_t pid = ::fork();
        if (pid < 0) fail("fork");
        if (pid == 0) {
            ::execl(exe.c_str(), exe.c_str(), "--writer", stop.c_str(), ready.c_str(), result.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        waitFor(ready);
        const double removal = removeClient(client);
        // Let the writer's last write that waited for the removal answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ofstream(stop).put('1');
        int status = 0;
        ::waitpid(pid, &status, 0);
        long writes = 0, failures = 0;
        double slowest = 0;
        std::string firstFailure;
        {
            std::ifstream in(result);
            in >> writes >> failures >> slowest;
            std::getline(in >> std::ws, firstFailure);
        }
        const std::string size = std::to_string(lockNodes) + " nodes from a store of " + std::to_string(11 * lockNodes);
        std::printf("removeClient of %s beside a writer: %.1f ms\n", size.c_str(), removal / 1000);
        std::printf("  the other process: %ld writes, %ld failed, slowest %.1f ms%s%s\n", writes, failures, slowest,
                    failures ? "; first failure: " : "", firstFailure.c_str());
    }
    return 0;
}
