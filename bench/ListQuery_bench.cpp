// The subclients of one backup set holding 10 000 of them, listed through the
// library and the reference back end (ClientApplicationList::getSubclientList
// -> the adapters interface -> SQLite: ids, names and default flags), against
// a bare SELECT of the same rows into the same three lists, in the same
// database and the same run. The bare connection is opened as the back end
// opens its own (no mutex of SQLite's, the same pragmas and busy timeout),
// runs the back end's statement in one read transaction, and reads the
// default flag from the stored record as the back end does.
// Each iteration runs both, timed apart; the counters give the median of each
// over the run (thread CPU time, so that a busy machine does not tilt it),
// their ratio ("ratio" = library / bare, of the medians), the ratio of the
// means ("mean_ratio") and the allocations per listed row of each side.
// Target: ratio <= 1.3. Run it pinned to one core:
//   taskset -c 2 build/bin/ListQuery_bench
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BenchHome.h"
#include "BenchStore.h"
#include "BenchSupport.h"

namespace {

constexpr int kSubclients = 10000;
constexpr unsigned long kAppType = 33;     // the file system agent
constexpr unsigned long kInstanceId = 90;
constexpr unsigned long kBackupSetId = 50;
constexpr unsigned long kFirstSubclientId = 1000;
constexpr unsigned long kDefaultFlag = 0x8;  // a subclient record's flags-word bit "default"

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "ListQuery_bench: cannot %s\n", what);
    std::exit(1);
}

template <class Iface>
std::unique_ptr<Iface> iface()
{
    AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction();
    if (!fn) fail("load the back end");
    return std::unique_ptr<Iface>(static_cast<Iface*>(fn(Iface::kKind)));
}

// The flags word: the first field of a stored record, 'n' <decimal> ';'.
unsigned long recordFlags(const unsigned char* record, int size)
{
    if (size < 3 || record[0] != 'n') return 0;
    unsigned long n = 0;
    for (int i = 1; i < size && record[i] >= '0' && record[i] <= '9'; ++i) n = n * 10 + (record[i] - '0');
    return n;
}

struct Lists {
    std::list<unsigned long> ids;
    std::list<std::string> names;
    std::list<bool> isDefault;
};

// A temporary home holding the back end and one backup set with its
// subclients, and a second connection to the same database for the bare
// statement.
class Home {
public:
    Home()
    {
        std::string err;
        // The hierarchy: a client, its file system agent, an instance and a
        // backup set, each through the back end's own operations.
        _AppClientInfo client;
        client.clientName = "bench-client";
        client.KorvelId = 2;
        if (iface<ClientInterface>()->createClient(&client, nullptr, err, nullptr) != 0) fail("create the client");
        if (iface<AppTypeInterface>()->createAppType(client.clientId, kAppType, 0, 0, err, nullptr) != 0)
            fail("create the agent type");
        std::string name = "Instance001";
        unsigned long flags = 0;
        if (iface<InstInterface>()->updateInstance(kInstanceId, name, flags, 1, 0, 0, err, nullptr) != 0)
            fail("create the instance");
        name = "defaultBackupSet";
        flags = kDefaultFlag;
        if (iface<BSInterface>()->updateBackupSet(kBackupSetId, name, flags, 1, 0, 0, 0, "", err, nullptr) != 0)
            fail("create the backup set");
        // Two subclients as the back end stores them, the default one and
        // a plain one; the others are copies of the plain one's row with
        // their own id and name.
        for (unsigned long id : {kFirstSubclientId, kFirstSubclientId + 1}) {
            name = id == kFirstSubclientId ? "default" : "subclient-1";
            flags = id == kFirstSubclientId ? kDefaultFlag : 0;
            if (iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr) != 0)
                fail("create a subclient");
        }

        db_ = openLikeTheStore(home_.db());
        if (!db_) fail("open the database");
        exec("BEGIN IMMEDIATE");
        link(InstInterfaceType, kInstanceId, AppTypeInterfaceType, kAppType, client.clientId);
        link(BSInterfaceType, kBackupSetId, InstInterfaceType, kInstanceId, 0);
        link(SCInterfaceType, kFirstSubclientId, BSInterfaceType, kBackupSetId, 0);
        link(SCInterfaceType, kFirstSubclientId + 1, BSInterfaceType, kBackupSetId, 0);
        sqlite3_stmt* copy = nullptr;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO entity (kind, id1, id2, scope, parent, name, record, modified) "
                               "SELECT kind, ?1, id2, scope, parent, ?2, record, modified FROM entity "
                               "WHERE kind=?3 AND id1=?4",
                               -1, &copy, nullptr) != SQLITE_OK)
            fail("prepare the copy");
        for (int i = 2; i < kSubclients; ++i) {
            const std::string scName = "subclient-" + std::to_string(i);
            sqlite3_bind_int64(copy, 1, static_cast<sqlite3_int64>(kFirstSubclientId + i));
            sqlite3_bind_text(copy, 2, scName.data(), static_cast<int>(scName.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(copy, 3, SCInterfaceType);
            sqlite3_bind_int64(copy, 4, static_cast<sqlite3_int64>(kFirstSubclientId + 1));
            if (sqlite3_step(copy) != SQLITE_DONE) fail("store the subclients");
            sqlite3_reset(copy);
        }
        sqlite3_finalize(copy);
        exec("COMMIT");
        // Both sides read a database at rest.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (sqlite3_prepare_v3(db_,
                               "SELECT c.id1, c.name, c.record FROM entity c JOIN entity b ON c.parent=b.ekey "
                               "WHERE c.kind=?1 AND b.kind=?2 AND b.id1=?3 ORDER BY c.id1",
                               -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) != SQLITE_OK)
            fail("prepare the select");
    }
    ~Home()
    {
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }

    // Through the library: a fresh query object, as a host makes one.
    static size_t library(Lists& out)
    {
        ClientApplicationList list;
        if (list.getSubclientList(out.ids, out.names, out.isDefault, kAppType, kBackupSetId, nullptr, 0) != 0)
            fail("list through the library");
        return out.ids.size();
    }

    // The bare road: the back end's statement into the same lists.
    size_t bare(Lists& out)
    {
        exec("BEGIN");
        sqlite3_bind_int(select_, 1, SCInterfaceType);
        sqlite3_bind_int(select_, 2, BSInterfaceType);
        sqlite3_bind_int64(select_, 3, static_cast<sqlite3_int64>(kBackupSetId));
        while (sqlite3_step(select_) == SQLITE_ROW) {
            out.ids.push_back(static_cast<unsigned long>(sqlite3_column_int64(select_, 0)));
            out.names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select_, 1)),
                                   static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
            const auto* record = static_cast<const unsigned char*>(sqlite3_column_blob(select_, 2));
            out.isDefault.push_back((recordFlags(record, sqlite3_column_bytes(select_, 2)) & kDefaultFlag) != 0);
        }
        sqlite3_reset(select_);
        exec("COMMIT");
        return out.ids.size();
    }

private:
    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }

    // Puts the stored entity (kind, id1) below its owner.
    void link(int kind, unsigned long id1, int ownerKind, unsigned long ownerId1, unsigned long ownerId2)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_,
                           "UPDATE entity SET parent=(SELECT ekey FROM entity WHERE kind=?3 AND id1=?4 AND id2=?5) "
                           "WHERE kind=?1 AND id1=?2",
                           -1, &st, nullptr);
        sqlite3_bind_int(st, 1, kind);
        sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(id1));
        sqlite3_bind_int(st, 3, ownerKind);
        sqlite3_bind_int64(st, 4, static_cast<sqlite3_int64>(ownerId1));
        sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(ownerId2));
        if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(db_) != 1) fail("place an entity below its owner");
        sqlite3_finalize(st);
    }

    BenchHome home_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

Home& home()
{
    static Home h;
    return h;
}

// CPU time of the calling thread.
std::chrono::nanoseconds threadTime()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_SubclientListVsBareSelect(benchmark::State& state)
{
    Home& h = home();
    {
        Lists a, b;
        if (Home::library(a) != kSubclients || h.bare(b) != kSubclients) fail("list every stored subclient");
        if (a.ids != b.ids || a.names != b.names || a.isDefault != b.isDefault) fail("list the same rows both ways");
        if (a.isDefault.front() != true || a.isDefault.back() != false) fail("read the default flags");
    }
    std::vector<double> libraryUs, bareUs;
    long long libraryAllocations = 0, bareAllocations = 0;
    for (auto _ : state) {
        // Each side starts from the same heap: the other side's lists are
        // released (untimed) before it runs.
        long long allocations[2] = {0, 0};
        double us[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            auto lists = std::make_unique<Lists>();
            const long long a0 = g_allocations.load(std::memory_order_relaxed);
            const auto c0 = threadTime();
            benchmark::DoNotOptimize(side == 0 ? Home::library(*lists) : h.bare(*lists));
            const auto c1 = threadTime();
            allocations[side] = g_allocations.load(std::memory_order_relaxed) - a0;
            us[side] = std::chrono::duration<double, std::micro>(c1 - c0).count();
            state.PauseTiming();
            lists.reset();
            state.ResumeTiming();
        }
        libraryUs.push_back(us[0]);
        bareUs.push_back(us[1]);
        libraryAllocations += allocations[0];
        bareAllocations += allocations[1];
    }
    const double libMedian = median(libraryUs), bareMedian = median(bareUs);
    double libMean = 0, bareMean = 0;
    for (double v : libraryUs) libMean += v;
    for (double v : bareUs) bareMean += v;
    const double rows = static_cast<double>(state.iterations()) * kSubclients;
    state.counters["library_us"] = libMedian;
    state.counters["bare_us"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0 ? libMedian / bareMedian : 0;
    state.counters["mean_ratio"] = bareMean > 0 ? libMean / bareMean : 0;
    state.counters["lib_allocs/row"] = static_cast<double>(libraryAllocations) / rows;
    state.counters["bare_allocs/row"] = static_cast<double>(bareAllocations) / rows;
}
BENCHMARK(BM_SubclientListVsBareSelect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
