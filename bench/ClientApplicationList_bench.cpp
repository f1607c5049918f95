// A client application list of 10 000 clients through the library and the
// reference back end (ClientApplicationList::getClientList -> adapters
// interface -> SQLite), against the bare SQLite query of the same rows into
// the same lists, in the same run. BM_ClientListThroughLibraryVsBareQuery
// alternates the two and reports their ratio ("ratio" = library / bare).
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>

#include <benchmark/benchmark.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Platform.h"
#include "BenchHome.h"

namespace {

// The fixture inserts this many clients, then fails unless a library list returns exactly this
// many.
constexpr int kClients = 10000;
constexpr int kClientKind = 4;

// Owns the benchmark home, a second connection to the back end's database and the prepared bare
// query; all three benchmarks share one instance.
class Fixture {
public:
    // The order matters: the database exists only after the back end's first list, so the
    // connection is opened after run(), and the count check comes after the insert.
    Fixture()
    {
        // A first list makes the back end create its database.
        run();
        if (sqlite3_open(home_.db().c_str(), &db_) != SQLITE_OK) fail("open the database");
        sqlite3_busy_timeout(db_, 30000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // One transaction around the 10 000 inserts, so they commit once instead of once per row.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO entity (kind, id1, scope, name) VALUES (?1, ?2, 2, ?3)", -1, &ins,
                           nullptr);
        for (int i = 1; i <= kClients; ++i) {
            std::string name = "client-" + std::to_string(i);
            sqlite3_bind_int(ins, 1, kClientKind);
            sqlite3_bind_int64(ins, 2, i);
            sqlite3_bind_text(ins, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(ins) != SQLITE_DONE) fail("insert the clients");
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // With ?2 bound to 0 the scope test is always true, so every row of the client kind is
        // read, ordered by id1.
        if (sqlite3_prepare_v2(db_, "SELECT id1, name FROM entity WHERE kind=?1 AND (?2=0 OR scope=?2) ORDER BY id1",
                               -1, &select_, nullptr) != SQLITE_OK)
            fail("prepare the query");
        // A count other than kClients means the library and the bare query would not be reading
        // the same rows, and the ratio would mean nothing.
        if (run() != kClients) fail("list the clients through the library");
    }
    ~Fixture()
    {
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }

    // Through the library; the number of clients listed.
    std::size_t run()
    {
        // Fresh lists and a fresh ClientApplicationList on each call, so every iteration pays for
        // building them, as the bare path pays for its own lists.
        std::list<unsigned long> ids;
        std::list<std::string> names;
        ClientApplicationList list;
        if (list.getClientList(ids, names, 0UL, nullptr, 0) != 0) fail("list through the library");
        return ids.size();
    }

    std::size_t bare()
    {
        std::list<unsigned long> ids;
        std::list<std::string> names;
        // An explicit read transaction per call, so its opening and closing are timed on the bare
        // path too.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(select_, 1, kClientKind);
        sqlite3_bind_int64(select_, 2, 0);
        while (sqlite3_step(select_) == SQLITE_ROW) {
            ids.push_back(static_cast<unsigned long>(sqlite3_column_int64(select_, 0)));
            // The name is built from the column's byte length, with no search for a terminator.
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select_, 1)),
                               static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
        }
        // Resetting lets the same prepared statement run again on the next call.
        sqlite3_reset(select_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return ids.size();
    }

private:
    [[noreturn]] static void fail(const char* what)
    {
        std::fprintf(stderr, "ClientApplicationList_bench: cannot %s\n", what);
        std::exit(1);
    }

    BenchHome home_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

// A function-local static, so the home, the fill and the checks happen once, on the first
// benchmark that runs.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ClientListThroughLibrary(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.run());
}
BENCHMARK(BM_ClientListThroughLibrary)->Unit(benchmark::kMillisecond);

void BM_BareClientQuery(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.bare());
}
BENCHMARK(BM_BareClientQuery)->Unit(benchmark::kMillisecond);

// Each iteration times the library and then the bare query back to back, so load on the machine
// slows both alike. For example, 30 ms library and 10 ms bare give ratio 3.
void BM_ClientListThroughLibraryVsBareQuery(benchmark::State& state)
{
    Fixture& f = fixture();
    using Clock = std::chrono::steady_clock;
    Clock::duration library{}, bare{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(f.run());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(f.bare());
        auto t2 = Clock::now();
        library += t1 - t0;
        bare += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double libMs = std::chrono::duration<double, std::milli>(library).count() / n;
    double bareMs = std::chrono::duration<double, std::milli>(bare).count() / n;
    state.counters["library_ms"] = libMs;
    state.counters["bare_ms"] = bareMs;
    // The ratio is 0, rather than a division by zero, when the bare time measures as 0.
    state.counters["ratio"] = bareMs > 0 ? libMs / bareMs : 0;
}
BENCHMARK(BM_ClientListThroughLibraryVsBareQuery)->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
