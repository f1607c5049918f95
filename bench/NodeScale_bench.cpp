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
//               failed and its slowest write;
//   reads       the lists and lookups about one client of 20 nodes (2
//               instances of 2 backup sets of 5 subclients), called on the
//               back end's interfaces, in a store of 1 000 nodes and in one
//               of 100 000 (the rest other clients'): the median call;
//               deleteOpRules of two rule sets among 1 000 and among
//               100 000 entities of its kind: the median removal;
//   names       the first 1 000 nodes of a client of 20 000 resolved by
//               their names where each backup set holds 10 subclients and
//               where each holds 200 (20 backup sets an instance): the
//               median resolution.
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
// holds 11 times that), --reads N (300, calls of each read in each store),
// --only creation|removal|writer|reads|names.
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
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BenchNodes.h"

namespace {

using namespace benchnodes;

// One instance holds 20 backup sets, of 20 subclients unless told (400
// nodes).
FillShape shapeOf(int perBackupSet) { return FillShape{perBackupSet}; }
constexpr int kPerBackupSet = 20;

// Creates (create) or resolves by its names node k of the client through
// the library (perBackupSet nodes a backup set); answers its time.
double timeNode(unsigned long client, int k, bool create, int perBackupSet = kPerBackupSet)
{
    const FillShape shape = shapeOf(perBackupSet);
    ApplicationId node(kKorvel, client, kAppType, shape.instanceName(k), shape.backupSetName(k),
                       shape.subclientName(k, client));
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

// ------------------------------------------------------------------- reads

// The client the reads are about, and one of its nodes.
struct Agent {
    unsigned long client = 0;
    AppIdInfo node;
};

// A client of 20 nodes made through the library: 2 instances of 2 backup
// sets of 5 subclients.
Agent makeAgent()
{
    Agent a;
    a.client = createClient("reads-client");
    std::string err;
    if (iface<AppTypeInterface>()->createAppType(a.client, kAppType, 0, 0, err, nullptr) != 0)
        fail("create agent type: " + err);
    for (int k = 0; k < 20; ++k) {
        ApplicationId node(kKorvel, a.client, kAppType, "inst-" + std::to_string(k / 10),
                           "bs-" + std::to_string(k / 5 % 2), "sc-" + std::to_string(k));
        if (node.createApplicationId(nullptr) != 0) fail(std::string("create node: ") + node.getErrorString());
        a.node = *node.getAppIdInfo();
    }
    return a;
}

struct Read {
    const char* what;
    std::function<void(const Agent&)> run;
    std::function<void()> prepare = [] {};  // not timed
};

// The reads about one client, each one call (its answer is not kept).
std::vector<Read> reads()
{
    using Ids = std::list<unsigned long>;
    using Names = std::list<std::string>;
    static std::string err;
    return {
        {"getApplications",
         [](const Agent& a) {
             std::list<std::string> apps;
             iface<AdaptersInterface>()->getApplications(apps, err, kKorvel, a.client, kAppType, 0, 0, nullptr, false);
         }},
        {"getInstanceList",
         [](const Agent& a) {
             Ids ids;
             Names names;
             iface<AdaptersInterface>()->getInstanceList(ids, names, err, 0, a.client, kAppType, nullptr, 0);
         }},
        {"getBackupSetList",
         [](const Agent& a) {
             Ids ids;
             Names names;
             std::list<bool> flags;
             iface<AdaptersInterface>()->getBackupSetList(ids, names, flags, err, 0, 0, a.node.instanceId, nullptr, 0);
         }},
        {"getSubclientList",
         [](const Agent& a) {
             Ids ids;
             Names names;
             std::list<bool> flags;
             iface<AdaptersInterface>()->getSubclientList(ids, names, flags, err, 0, a.node.backupSetId, nullptr, 0);
         }},
        {"getSubclientListByIds (client, agent type)",
         [](const Agent& a) {
             Ids ids;
             Names names;
             iface<AdaptersInterface>()->getSubclientListByIds(ids, names, err, a.client, kAppType, 0, 0, nullptr, 0);
         }},
        {"getSubclientListByIds (instance)",
         [](const Agent& a) {
             Ids ids;
             Names names;
             iface<AdaptersInterface>()->getSubclientListByIds(ids, names, err, a.client, kAppType, a.node.instanceId,
                                                               0, nullptr, 0);
         }},
        {"getBackupSetListWithFlags",
         [](const Agent& a) {
             Ids ids;
             Names names;
             std::list<int> values;
             iface<AdaptersInterface>()->getBackupSetListWithFlags(ids, names, values, err, a.client, kAppType, 0,
                                                                   nullptr, 0);
         }},
        {"getDefaultSubclientByIds",
         [](const Agent& a) {
             unsigned long found = 0;
             iface<AdaptersInterface>()->getDefaultSubclientByIds(a.client, kAppType, 0, found, err, nullptr);
         }},
        {"readBackupHost",
         [](const Agent& a) {
             unsigned long host = 0;
             iface<SCInterface>()->readBackupHost(a.node.subclientId, host, err, nullptr);
         }},
        {"getClientIdForBackupSet",
         [](const Agent& a) {
             unsigned long client = 0;
             iface<BSInterface>()->getClientIdForBackupSet(a.node.backupSetId, client, err, nullptr);
         }},
        {"getASMInstanceList",
         [](const Agent& a) {
             Ids ids;
             iface<ClientInterface>()->getASMInstanceList(a.client, kAppType, ids, err, nullptr);
         }},
        {"deleteAllAppType + undeleteAllAppType",
         [](const Agent& a) {
             auto types = iface<AppTypeInterface>();
             types->deleteAllAppType(kAppType, a.client, err, nullptr, 0);
             types->undeleteAllAppType(kAppType, a.client, err, nullptr);
         }},
        {"deleteAllOfInstance + undeleteAllOfInstance",
         [](const Agent& a) {
             auto instances = iface<InstInterface>();
             instances->deleteAllOfInstance(a.node.instanceId, err, nullptr);
             instances->undeleteAllOfInstance(a.node.instanceId, err, nullptr);
         }},
        {"deleteAllBackupSet + undeleteAllBackupSet",
         [](const Agent& a) {
             auto sets = iface<BSInterface>();
             sets->deleteAllBackupSet(a.node.backupSetId, err, nullptr);
             sets->undeleteAllBackupSet(a.node.backupSetId, err, nullptr);
         }},
        {"deleteOpRules (2 rule sets) among 1000 / 100000 of its kind",
         [](const Agent&) { iface<AdaptersInterface>()->deleteOpRules(7, nullptr); },
         [] {
             setRules(7, 1);
             setRules(7, 2);
         }},
    };
}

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
    const int readCalls = std::max(1, argValue(argc, argv, "--reads", 300));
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

    // The reads about one client of 20 nodes in a store of 1 000 nodes and in
    // one of 100 000, called in turns; deleteOpRules among 1 000 and 100 000
    // entities of its kind (rule sets).
    if (runs("reads")) {
        BenchHome stores[2];
        Agent agents[2];
        for (int store = 0; store < 2; ++store) {
            use(stores[store]);
            agents[store] = makeAgent();
            if (store) fillStore(stores[store].db(), 50, 2000, 1000000);
            else fillStore(stores[store].db(), 1, 980, 1000000);
            fillRules(stores[store].db(), store ? 100000 : 1000, 1000000);
        }
        for (const Read& read : reads()) {
            std::vector<double> times[2];
            for (int i = 0; i < readCalls; ++i)
                for (int store = 0; store < 2; ++store) {
                    use(stores[store]);
                    read.prepare();
                    const auto t0 = Clock::now();
                    read.run(agents[store]);
                    times[store].push_back(micros(Clock::now() - t0));
                }
            row((std::string(read.what) + " (us)").c_str(), median(times[0]), median(times[1]), "us");
        }
    }

    // The first 1 000 nodes of a client of 20 000 (made through the back end,
    // its nodes by bare SQL) resolved by names, 10 and 200 subclients a
    // backup set, in turns.
    if (runs("names")) {
        const int perBackupSet[2] = {10, 200};
        BenchHome stores[2];
        unsigned long clients[2];
        for (int store = 0; store < 2; ++store) {
            use(stores[store]);
            clients[store] = createClient("names-client");
            fillStore(stores[store].db(), 1, 20000, 1000000, shapeOf(perBackupSet[store]), clients[store]);
        }
        std::vector<double> times[2];
        for (int k = 0; k < kBlock; ++k)
            for (int store = 0; store < 2; ++store) {
                use(stores[store]);
                times[store].push_back(timeNode(clients[store], k, false, perBackupSet[store]));
            }
        row("resolution by names, 10 / 200 subclients a backup set (us)", median(times[0]), median(times[1]), "us");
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
