// One property write through the library and the reference back end
// (YKClient -> ClientProperties -> client interface -> SQLite), against a
// bare SQLite upsert of the same row in the same database, in the same run.
// BM_WriteThroughLibraryVsBareUpsert alternates the two and reports their
// ratio ("ratio" = library time / bare time per write).
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AppMgr/Client.h"
#include "BenchHome.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Platform.h"

namespace {

const char* const kName = "DiskFullPercent";

// A temporary home with the back end, one stored client with its property
// set loaded, and a second connection to the same database for the bare
// upserts.
class Fixture {
public:
    Fixture()
    {
        client_ = std::make_unique<YKClient>("bench-client", false, 0);
        if (client_->lookup(nullptr) != 0 && client_->create(nullptr) != 0) fail("create the client");
        props_ = client_->getClientProperties(nullptr);
        if (!props_) props_ = client_->getClientProperties(nullptr);
        if (!props_ || props_->setPropertyByType<int>(90, kName, APPMGR_PROP_INT, nullptr) != 0)
            fail("write the property");
        unsigned long id = 0;
        client_->getClientId(id, nullptr);

        std::string db = home_.db();
        if (sqlite3_open(db.c_str(), &db_) != SQLITE_OK) fail("open the database");
        sqlite3_busy_timeout(db_, 30000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", nullptr,
                     nullptr, nullptr);
        // The same row the library writes: the client's property of that name.
        sqlite3_stmt* key = nullptr;
        sqlite3_prepare_v2(db_, "SELECT ekey FROM entity WHERE kind=4 AND id1=?1", -1, &key, nullptr);
        sqlite3_bind_int64(key, 1, static_cast<sqlite3_int64>(id));
        if (sqlite3_step(key) != SQLITE_ROW) fail("find the client row");
        ekey_ = sqlite3_column_int64(key, 0);
        sqlite3_finalize(key);
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO property (ekey, name, type, value, valid_from) VALUES (?1, ?2, 7, ?3, ?4) "
                               "ON CONFLICT (ekey, name) DO UPDATE SET type=excluded.type, value=excluded.value, "
                               "valid_from=excluded.valid_from "
                               "WHERE type IS NOT excluded.type OR value IS NOT excluded.value",
                               -1, &upsert_, nullptr) != SQLITE_OK)
            fail("prepare the upsert");
    }
    ~Fixture()
    {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
        client_.reset();
    }

    void libraryWrite(int value)
    {
        if (props_->setPropertyByType<int>(value, kName, APPMGR_PROP_INT, nullptr) != 0) fail("library write");
    }

    void bareWrite(int value)
    {
        std::string text = std::to_string(value);
        sqlite3_bind_int64(upsert_, 1, ekey_);
        sqlite3_bind_text(upsert_, 2, kName, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(upsert_, 4, static_cast<sqlite3_int64>(std::time(nullptr)));
        if (sqlite3_step(upsert_) != SQLITE_DONE) fail("bare upsert");
        sqlite3_reset(upsert_);
    }

private:
    [[noreturn]] static void fail(const char* what)
    {
        std::fprintf(stderr, "Backend_bench: cannot %s\n", what);
        std::exit(1);
    }

    BenchHome home_;
    std::unique_ptr<YKClient> client_;
    ClientProperties* props_ = nullptr;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_int64 ekey_ = 0;
};

void BM_WriteThroughLibrary(benchmark::State& state)
{
    Fixture f;
    int i = 0;
    for (auto _ : state) f.libraryWrite(++i);
}
BENCHMARK(BM_WriteThroughLibrary);

void BM_BareSqliteUpsert(benchmark::State& state)
{
    Fixture f;
    int i = 0;
    for (auto _ : state) f.bareWrite(++i);
}
BENCHMARK(BM_BareSqliteUpsert);

// Both writes in each iteration, timed apart; the counters give the mean of
// each and their ratio.
void BM_WriteThroughLibraryVsBareUpsert(benchmark::State& state)
{
    Fixture f;
    using Clock = std::chrono::steady_clock;
    Clock::duration library{}, bare{};
    int i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        f.libraryWrite(++i);
        auto t1 = Clock::now();
        f.bareWrite(++i);
        auto t2 = Clock::now();
        library += t1 - t0;
        bare += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double libUs = std::chrono::duration<double, std::micro>(library).count() / n;
    double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["library_us"] = libUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? libUs / bareUs : 0;
}
BENCHMARK(BM_WriteThroughLibraryVsBareUpsert)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
