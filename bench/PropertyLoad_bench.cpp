// Loading a client's N integer properties through the library and the
// reference back end (YKClient(id) -> getClientProperties -> one typed read,
// the load and the read that asked for it timed together), against a bare
// SQLite SELECT of the same rows, each copied into two strings, in the same
// database and the same run. Each iteration runs both, timed apart; the
// counters give the mean of each and their ratio ("ratio" = library time /
// bare time per load). Target: ratio <= 1.3 at every N.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AppMgr/Client.h"
#include "BenchHome.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/PropBuilder.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "PropertyLoad_bench: cannot %s\n", what);
    std::exit(1);
}

std::string propertyName(size_t i)
{
    char name[64];
    std::snprintf(name, sizeof name, "Client Property %06zu", i);
    return name;
}

// One temporary home holding the back end and a stored client per size, and
// a second connection to the same database for the bare SELECT.
class Home {
public:
    Home() = default;
    ~Home()
    {
        sqlite3_finalize(select_);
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
            if (props->setProperties(list, nullptr, nullptr) != 0) fail("write the properties");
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
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
            const int nameSize = sqlite3_column_bytes(select_, 1);
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(select_, 3));
            const int valueSize = sqlite3_column_bytes(select_, 3);
            rows.push_back(Row{sqlite3_column_int64(select_, 0), std::string(name, static_cast<size_t>(nameSize)),
                               sqlite3_column_int64(select_, 2),
                               std::string(value, static_cast<size_t>(valueSize))});
        }
        sqlite3_reset(select_);
        benchmark::DoNotOptimize(rows.data());
        return rows.size();
    }

private:
    void openDatabase()
    {
        if (db_) return;
        std::string db = home_.db();
        if (sqlite3_open(db.c_str(), &db_) != SQLITE_OK) fail("open the database");
        sqlite3_busy_timeout(db_, 30000);
        if (sqlite3_prepare_v2(db_, "SELECT prop_id, name, type, value FROM property WHERE ekey=?1", -1, &select_,
                               nullptr) != SQLITE_OK)
            fail("prepare the select");
    }

    BenchHome home_;
    std::map<size_t, Stored> clients_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

Home& home()
{
    static Home h;
    return h;
}

void BM_PropertyLoadVsBareSelect(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const Home::Stored& stored = home().client(n);
    if (home().bareLoad(stored) != n) fail("read the stored rows");
    using Clock = std::chrono::steady_clock;
    Clock::duration library{}, bare{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Home::libraryLoad(stored));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(home().bareLoad(stored));
        auto t2 = Clock::now();
        library += t1 - t0;
        bare += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double libMs = std::chrono::duration<double, std::milli>(library).count() / iterations;
    const double bareMs = std::chrono::duration<double, std::milli>(bare).count() / iterations;
    state.counters["library_ms"] = libMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = bareMs > 0 ? libMs / bareMs : 0;
}
BENCHMARK(BM_PropertyLoadVsBareSelect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
