// Loading a client's N integer properties through the library and the
// reference back end (YKClient(id) -> getClientProperties -> one typed read,
// the load and the read that asked for it timed together), against a bare
// SQLite SELECT of the same rows, each copied into two strings, in the same
// database and the same run. The bare connection is opened as the back end
// opens its own (no mutex of SQLite's, the same pragmas and busy timeout) and
// runs the back end's statement. Each iteration runs both, timed apart; the
// counters give the mean of each, their ratio ("ratio" = library time / bare
// time per load, thread CPU time, so that a busy machine does not tilt it;
// "wall_ratio" the same in wall-clock time) and the allocations per loaded
// row of each ("lib_allocs/row", "bare_allocs/row": operator new and
// SQLite's own allocations).
// Target: ratio <= 1.2 at N = 1 000, 10 000 and 100 000, at most 2
// allocations per loaded row. N = 1 shows what one load costs whatever its
// size: the library looks the client up and then loads (two calls to the
// back end, two read transactions) where the bare side runs one statement.
//
// A second pair writes one text property of a stored client through
// ClientProperties::setStringProperty (library, interface object, back end)
// against the bare upsert the back end runs for it, on a connection opened
// the same way ("ratio" = library time / bare time per write; allocations
// per write of each). Target: ratio <= 1.1.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AppMgr/Client.h"
#include "BenchHome.h"
#include "BenchStore.h"
#include "BenchSupport.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/PropBuilder.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "PropertyLoad_bench: cannot %s\n", what);
    std::exit(1);
}

// SQLite's own allocations join the count of operator new: its allocator is
// wrapped before the library first touches it.
sqlite3_mem_methods g_sqliteMemory{};

void* countedSqliteMalloc(int n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return g_sqliteMemory.xMalloc(n);
}
void* countedSqliteRealloc(void* p, int n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return g_sqliteMemory.xRealloc(p, n);
}

void countSqliteAllocations()
{
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteMemory) != SQLITE_OK) fail("read SQLite's allocator");
    sqlite3_mem_methods counted = g_sqliteMemory;
    counted.xMalloc = countedSqliteMalloc;
    counted.xRealloc = countedSqliteRealloc;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) != SQLITE_OK) fail("wrap SQLite's allocator");
}

std::string propertyName(size_t i)
{
    char name[64];
    std::snprintf(name, sizeof name, "Client Property %06zu", i);
    return name;
}

const char* const kWrittenName = "Bench Written Property";

// One temporary home holding the back end and a stored client per size, and
// a second connection to the same database for the bare statements, opened
// as the back end opens its own.
class Home {
public:
    Home() = default;
    ~Home()
    {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    struct Stored {
        unsigned long id = 0;
        sqlite3_int64 ekey = 0;
        std::string wanted;  // the name the typed read asks for
    };

    // The client of n properties, stored on first use.
    const Stored& client(size_t n)
    {
        auto it = clients_.find(n);
        if (it != clients_.end()) return it->second;
        Stored stored;
        {
            YKClient client("bench-client-" + std::to_string(n), false, 0);
            if (client.lookup(nullptr) != 0 && client.create(nullptr) != 0) fail("create the client");
            ClientProperties* props = client.getClientProperties(nullptr);
            if (!props) props = client.getClientProperties(nullptr);
            if (!props) fail("get the client's properties");
            PropertiesList list;
            for (size_t i = 0; i < n; ++i)
                list.addToPropList(propertyName(i), APPMGR_PROP_INT, std::to_string(i * 7 % 1000), 0);
            if (n > 0 && props->setProperties(list, nullptr, nullptr) != 0) fail("write the properties");
            client.getClientId(stored.id, nullptr);
        }
        stored.wanted = propertyName(n / 2);
        openDatabase();
        sqlite3_stmt* key = nullptr;
        sqlite3_prepare_v2(db_, "SELECT ekey FROM entity WHERE kind=4 AND id1=?1", -1, &key, nullptr);
        sqlite3_bind_int64(key, 1, static_cast<sqlite3_int64>(stored.id));
        if (sqlite3_step(key) != SQLITE_ROW) fail("find the client row");
        stored.ekey = sqlite3_column_int64(key, 0);
        sqlite3_finalize(key);
        // Both sides read a database at rest: the rows just written move from
        // the write-ahead log into the database file, whose state would
        // otherwise differ from run to run.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return clients_.emplace(n, stored).first->second;
    }

    // The library road: a fresh client object, its properties, one read.
    static int libraryLoad(const Stored& stored)
    {
        YKClient client(stored.id);
        ClientProperties* props = client.getClientProperties(nullptr);
        if (!props) fail("get the client's properties");
        int value = 0;
        if (props->getPropertyByType<int>(value, stored.wanted, APPMGR_PROP_INT, 0, nullptr, false) != 0)
            fail("read the property");
        return value;
    }

    // The bare road: the same rows, each copied into two strings.
    size_t bareLoad(const Stored& stored)
    {
        struct Row {
            sqlite3_int64 propId;
            std::string name;
            sqlite3_int64 type;
            std::string value;
        };
        std::vector<Row> rows;
        sqlite3_bind_int64(select_, 1, stored.ekey);
        while (sqlite3_step(select_) == SQLITE_ROW) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            const int nameSize = sqlite3_column_bytes(select_, 0);
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
            const int valueSize = sqlite3_column_bytes(select_, 2);
            rows.push_back(Row{sqlite3_column_int64(select_, 3), std::string(name, static_cast<size_t>(nameSize)),
                               sqlite3_column_int64(select_, 1),
                               std::string(value, static_cast<size_t>(valueSize))});
        }
        sqlite3_reset(select_);
        benchmark::DoNotOptimize(rows.data());
        return rows.size();
    }

    // The bare write: the upsert the back end runs for one property.
    void bareWrite(const Stored& stored, const std::string& name, const std::string& value)
    {
        sqlite3_bind_int64(upsert_, 1, stored.ekey);
        sqlite3_bind_text(upsert_, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(upsert_, 3, APPMGR_PROP_STRING);
        sqlite3_bind_text(upsert_, 4, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(upsert_, 5, static_cast<sqlite3_int64>(std::time(nullptr)));
        if (sqlite3_step(upsert_) != SQLITE_DONE) fail("run the upsert");
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }

private:
    void openDatabase()
    {
        if (db_) return;
        db_ = openLikeTheStore(home_.db());
        if (!db_) fail("open the database");
        if (sqlite3_prepare_v3(db_, "SELECT name, type, value, prop_id FROM property WHERE ekey=?1 ORDER BY prop_id",
                               -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) != SQLITE_OK)
            fail("prepare the select");
        if (sqlite3_prepare_v3(db_,
                               "INSERT INTO property (ekey, name, type, value, valid_from) VALUES (?1, ?2, ?3, ?4, ?5) "
                               "ON CONFLICT (ekey, name) DO UPDATE SET type=excluded.type, value=excluded.value, "
                               "valid_from=excluded.valid_from "
                               "WHERE type IS NOT excluded.type OR value IS NOT excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
            fail("prepare the upsert");
    }

    BenchHome home_;
    std::map<size_t, Stored> clients_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

Home& home()
{
    static Home h;
    return h;
}

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: on a shared machine, what the other
// programs take of the core does not land on either side.
std::chrono::nanoseconds threadTime()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// Times (wall and thread CPU) and allocations of the two sides of one pair.
struct Sides {
    Clock::duration library{}, bare{};
    std::chrono::nanoseconds libraryCpu{}, bareCpu{};
    long long libraryAllocations = 0, bareAllocations = 0;

    template <class Library, class Bare>
    void run(Library&& library_, Bare&& bare_)
    {
        const long long a0 = g_allocations.load(std::memory_order_relaxed);
        const auto c0 = threadTime();
        const auto t0 = Clock::now();
        library_();
        const auto t1 = Clock::now();
        const auto c1 = threadTime();
        const long long a1 = g_allocations.load(std::memory_order_relaxed);
        bare_();
        const auto t2 = Clock::now();
        const auto c2 = threadTime();
        const long long a2 = g_allocations.load(std::memory_order_relaxed);
        library += t1 - t0;
        bare += t2 - t1;
        libraryCpu += c1 - c0;
        bareCpu += c2 - c1;
        libraryAllocations += a1 - a0;
        bareAllocations += a2 - a1;
    }

    // Counters per iteration; allocations per `unit` (rows of a load, 1 for
    // a write). "ratio" compares CPU times, "wall_ratio" wall-clock times.
    void report(benchmark::State& state, const char* unit, double perIteration) const
    {
        const double iterations = static_cast<double>(state.iterations());
        auto us = [iterations](auto d) { return std::chrono::duration<double, std::micro>(d).count() / iterations; };
        const double libUs = us(libraryCpu), bareUs = us(bareCpu);
        const double libWall = us(library), bareWall = us(bare);
        state.counters["library_us"] = libUs;
        state.counters["bare_us"] = bareUs;
        state.counters["ratio"] = bareUs > 0 ? libUs / bareUs : 0;
        state.counters["wall_ratio"] = bareWall > 0 ? libWall / bareWall : 0;
        state.counters[std::string("lib_allocs/") + unit] =
            static_cast<double>(libraryAllocations) / iterations / perIteration;
        state.counters[std::string("bare_allocs/") + unit] =
            static_cast<double>(bareAllocations) / iterations / perIteration;
    }
};

void BM_PropertyLoadVsBareSelect(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const Home::Stored& stored = home().client(n);
    if (home().bareLoad(stored) != n) fail("read the stored rows");
    Sides sides;
    for (auto _ : state) {
        sides.run([&] { benchmark::DoNotOptimize(Home::libraryLoad(stored)); },
                  [&] { benchmark::DoNotOptimize(home().bareLoad(stored)); });
    }
    sides.report(state, "row", static_cast<double>(n));
}
BENCHMARK(BM_PropertyLoadVsBareSelect)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_PropertyWriteVsBareUpsert(benchmark::State& state)
{
    const Home::Stored& stored = home().client(0);
    ClientProperties props(stored.id);
    const std::string name = kWrittenName;
    std::string libraryValue, bareValue;
    // Each write changes the stored value, so that both sides update the row.
    unsigned long serial = 0;
    Sides sides;
    for (auto _ : state) {
        ++serial;
        libraryValue = "library " + std::to_string(serial);
        bareValue = "bare " + std::to_string(serial);
        sides.run(
            [&] {
                if (props.setStringProperty(name, libraryValue, nullptr) != 0) fail("write through the library");
            },
            [&] { home().bareWrite(stored, name, bareValue); });
    }
    sides.report(state, "write", 1.0);
}
BENCHMARK(BM_PropertyWriteVsBareUpsert)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    countSqliteAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
