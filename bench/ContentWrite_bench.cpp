// Writing a subclient's content of N items through the library and the
// reference back end (SubclientConf::simpleAddToFiles, then
// simpleRemoveFromFiles of the same items), against bare SQLite statements
// on the same database in one transaction each, doing the same work for
// another stored subclient: per text a SELECT for a present entry of that
// text (the duplicate check the store makes too) and, when there is none,
// an INSERT (one INSERT ... WHERE NOT EXISTS reads the table it writes,
// for which SQLite makes a scratch table on every run, the dearer way);
// then one UPDATE per text that finds the present entry by its text and
// sets its removal time, as the store keeps a removed entry. Both sides
// find an entry by its text through the store's own index on (entity,
// type, text, removed). The bare connection is opened as the store opens
// its own (read-write, SQLITE_OPEN_NOMUTEX, foreign keys on, WAL,
// synchronous=NORMAL).
//
// Each iteration writes a fresh pair of subclients. The removals start in
// a later second than the additions, as when a host removes entries it
// added earlier (the store then keeps them as history); afterwards both
// subclients' rows are deleted, so that every iteration finds the table
// as the one before. The four steps are timed apart by the CPU time of the
// thread (everything runs on it; on a shared machine the wall clock also
// counts the time other processes hold the core). The counters are the
// medians over the iterations, in microseconds per item, and the ratios
// library / bare; the wall-clock ratios follow as *_wall_ratio. The
// program ends with the cost per item at each N and its growth from the
// smallest to the largest N, measured in the same run.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "AppMgr/Content.h"
#include "AppMgr/Platform.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientInterface.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BenchHome.h"

namespace {

using Clock = std::chrono::steady_clock;

// The CPU time of the calling thread.
Clock::duration threadCpu()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// Wall clock and thread CPU time at one moment.
struct Mark {
    Clock::time_point wall = Clock::now();
    Clock::duration cpu = threadCpu();
};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "ContentWrite_bench: cannot %s\n", what);
    std::exit(1);
}

// Paths as a file-system subclient lists them: directories of files.
std::string pathOf(int i) { return "/data/projects/dir" + std::to_string(i / 100) + "/file_" + std::to_string(i) + ".txt"; }

void waitPast(std::time_t t)
{
    while (std::time(nullptr) <= t) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

double usPerItem(Clock::duration d, int n) { return std::chrono::duration<double, std::micro>(d).count() / n; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The home with the back end, and a second connection to its database for
// the bare statements.
class Fixture {
public:
    Fixture()
    {
        newSubclient();  // opens and creates the database
        const std::string path = home_.db();
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            fail("open the database");
        sqlite3_busy_timeout(db_, 30000);
        exec("PRAGMA foreign_keys=ON");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        present_ = prepare("SELECT 1 FROM content WHERE ekey=?1 AND type=1 AND text=?2 AND removed IS NULL");
        insert_ = prepare("INSERT INTO content (ekey, type, text, added) VALUES (?1, 1, ?2, ?3)");
        remove_ = prepare("UPDATE content SET removed=?3 WHERE ekey=?1 AND type=1 AND text=?2 AND removed IS NULL");
        clear_ = prepare("DELETE FROM content WHERE ekey IN (?1, ?2)");
        ekey_ = prepare("SELECT ekey FROM entity WHERE kind=?1 AND id1=?2");
    }
    ~Fixture()
    {
        for (sqlite3_stmt* s : {present_, insert_, remove_, clear_, ekey_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // A new stored subclient; its id.
    unsigned long newSubclient()
    {
        const unsigned long id = ++lastId_;
        AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction();
        std::unique_ptr<SCInterface> sc(fn ? static_cast<SCInterface*>(fn(SCInterface::kKind)) : nullptr);
        std::string name = "bench-" + std::to_string(id), err;
        unsigned long flags = 0;
        if (!sc || sc->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr) != 0) fail("store a subclient");
        return id;
    }

    std::int64_t entityKey(unsigned long id)
    {
        sqlite3_bind_int64(ekey_, 1, SCInterface::kKind);
        sqlite3_bind_int64(ekey_, 2, static_cast<sqlite3_int64>(id));
        if (sqlite3_step(ekey_) != SQLITE_ROW) fail("find a subclient row");
        std::int64_t key = sqlite3_column_int64(ekey_, 0);
        sqlite3_reset(ekey_);
        return key;
    }

    // The bare additions of the texts to the entity, in one transaction.
    void bareInsert(std::int64_t ekey, const std::vector<std::string>& texts)
    {
        writeEach(insert_, ekey, texts, "insert", present_);
    }

    // The bare removals of the texts from the entity, in one transaction.
    void bareRemove(std::int64_t ekey, const std::vector<std::string>& texts)
    {
        writeEach(remove_, ekey, texts, "remove");
    }

    // Deletes every content row of the two entities.
    void clear(std::int64_t first, std::int64_t second)
    {
        sqlite3_bind_int64(clear_, 1, first);
        sqlite3_bind_int64(clear_, 2, second);
        if (sqlite3_step(clear_) != SQLITE_DONE) fail("clear");
        sqlite3_reset(clear_);
    }

private:
    // Runs the statement once per text (?1 the entity, ?2 the text, ?3 the
    // time) in one transaction, skipping a text the query `unless` (?1, ?2)
    // finds; each run must change one row, as each of the library's does.
    void writeEach(sqlite3_stmt* stmt, std::int64_t ekey, const std::vector<std::string>& texts, const char* what,
                   sqlite3_stmt* unless = nullptr)
    {
        const sqlite3_int64 now = static_cast<sqlite3_int64>(std::time(nullptr));
        exec("BEGIN IMMEDIATE");
        for (const std::string& t : texts) {
            if (unless) {
                sqlite3_bind_int64(unless, 1, ekey);
                sqlite3_bind_text(unless, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
                const int found = sqlite3_step(unless);
                sqlite3_reset(unless);
                if (found == SQLITE_ROW) continue;
                if (found != SQLITE_DONE) fail(what);
            }
            sqlite3_bind_int64(stmt, 1, ekey);
            sqlite3_bind_text(stmt, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, now);
            if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(db_) != 1) fail(what);
            sqlite3_reset(stmt);
        }
        exec("COMMIT");
    }

    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) fail(sql);
        return stmt;
    }

    BenchHome home_;
    unsigned long lastId_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* present_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* ekey_ = nullptr;
};

// Built on first use and kept for every size; destroyed at exit, which
// removes the temporary home with its database.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

struct Medians {
    double libAdd, bareAdd, libRemove, bareRemove;
};
std::map<int, Medians> g_results;

void BM_ContentWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    BackupContent list;
    for (int i = 0; i < n; ++i) {
        texts.push_back(pathOf(i));
        list.addToContent(texts.back());
    }
    // Per step: CPU and wall time per item of each iteration.
    enum Step { kLibAdd, kBareAdd, kLibRemove, kBareRemove, kSteps };
    std::vector<double> cpu[kSteps], wall[kSteps];
    for (auto _ : state) {
        state.PauseTiming();
        const unsigned long libId = f.newSubclient();
        SubclientConf sc(libId);
        const std::int64_t bareKey = f.entityKey(f.newSubclient());
        state.ResumeTiming();

        Mark start[kSteps], end[kSteps];
        start[kLibAdd] = Mark();
        if (sc.simpleAddToFiles(list, nullptr) != 0) fail("add the content");
        end[kLibAdd] = start[kBareAdd] = Mark();
        f.bareInsert(bareKey, texts);
        end[kBareAdd] = Mark();
        state.PauseTiming();
        waitPast(std::time(nullptr));
        state.ResumeTiming();
        start[kLibRemove] = Mark();
        if (sc.simpleRemoveFromFiles(list, nullptr) != 0) fail("remove the content");
        end[kLibRemove] = start[kBareRemove] = Mark();
        f.bareRemove(bareKey, texts);
        end[kBareRemove] = Mark();
        state.PauseTiming();
        f.clear(f.entityKey(libId), bareKey);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            cpu[i].push_back(usPerItem(end[i].cpu - start[i].cpu, n));
            wall[i].push_back(usPerItem(end[i].wall - start[i].wall, n));
        }
    }
    Medians c{median(cpu[kLibAdd]), median(cpu[kBareAdd]), median(cpu[kLibRemove]), median(cpu[kBareRemove])};
    Medians w{median(wall[kLibAdd]), median(wall[kBareAdd]), median(wall[kLibRemove]), median(wall[kBareRemove])};
    g_results[n] = c;
    state.counters["lib_add_us"] = c.libAdd;
    state.counters["bare_add_us"] = c.bareAdd;
    state.counters["add_ratio"] = c.libAdd / c.bareAdd;
    state.counters["lib_remove_us"] = c.libRemove;
    state.counters["bare_remove_us"] = c.bareRemove;
    state.counters["remove_ratio"] = c.libRemove / c.bareRemove;
    state.counters["add_wall_ratio"] = w.libAdd / w.bareAdd;
    state.counters["remove_wall_ratio"] = w.libRemove / w.bareRemove;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * n);
}
BENCHMARK(BM_ContentWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!g_results.empty()) {
        std::printf("\nmedian CPU us per item (ratio library / bare):\n");
        for (const auto& r : g_results)
            std::printf("  N=%-7d add %8.2f / %6.2f = %5.2fx   remove %8.2f / %6.2f = %5.2fx\n", r.first,
                        r.second.libAdd, r.second.bareAdd, r.second.libAdd / r.second.bareAdd, r.second.libRemove,
                        r.second.bareRemove, r.second.libRemove / r.second.bareRemove);
        const Medians& lo = g_results.begin()->second;
        const Medians& hi = g_results.rbegin()->second;
        if (g_results.size() > 1)
            std::printf("per-item growth N=%d -> N=%d: library add %.2fx, library remove %.2fx, bare add %.2fx, "
                        "bare remove %.2fx\n",
                        g_results.begin()->first, g_results.rbegin()->first, hi.libAdd / lo.libAdd,
                        hi.libRemove / lo.libRemove, hi.bareAdd / lo.bareAdd, hi.bareRemove / lo.bareRemove);
    }
    benchmark::Shutdown();
    return 0;
}
