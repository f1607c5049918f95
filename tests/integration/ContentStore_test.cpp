// The content store of the reference back end, loaded through the real
// dynamic-loading road: random mixes of additions, removals and full
// updates against a plain in-memory model (present entries now and as of
// earlier seconds), and a database of schema version 3 taken over by the
// current back end.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <list>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Properties.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace {

using Entries = std::vector<std::pair<unsigned long, std::string>>;  // (type, text) in load order

class Collect : public ContentCallBack {
public:
    void initContentCallback(unsigned long type, const std::string& text) override { got.emplace_back(type, text); }
    void SetCaseSensitive(bool) override {}
    Entries got;
};

void waitPast(std::time_t t)
{
    while (std::time(nullptr) <= t) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

int storeSubclient(unsigned long id)
{
    std::string name = "content-" + std::to_string(id), err;
    unsigned long flags = 0;
    tb::seedRecord(SCInterfaceType, id);
    return tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
}

// The content of the subclient of one type (0: all types) as of refTime.
Entries load(unsigned long id, int type, long refTime = 0)
{
    Collect c;
    std::string err;
    EXPECT_EQ(tb::iface<SCInterface>()->loadSubclientContent(id, refTime, err, &c, nullptr, false, type, false), 0)
        << err;
    return c.got;
}

Entries ofType(const Entries& all, int type)
{
    Entries out;
    for (const auto& e : all)
        if (type == 0 || e.first == static_cast<unsigned long>(type)) out.push_back(e);
    return out;
}

// What the store promises: a full update first drops every present entry
// of the type; a removal drops the present entry with exactly that text; an
// addition appends the text unless it is present. Texts match byte for
// byte. The count is of the entries dropped and appended.
struct Model {
    Entries present;

    int write(unsigned long type, const std::vector<std::string>& adds, const std::vector<std::string>& removes,
              bool full)
    {
        int changed = 0;
        auto drop = [&](auto match) {
            auto end = std::remove_if(present.begin(), present.end(),
                                      [&](const auto& e) { return e.first == type && match(e.second); });
            changed += static_cast<int>(present.end() - end);
            present.erase(end, present.end());
        };
        if (full) drop([](const std::string&) { return true; });
        for (const std::string& r : removes) drop([&](const std::string& t) { return t == r; });
        for (const std::string& a : adds) {
            if (std::find(present.begin(), present.end(), std::make_pair(type, a)) != present.end()) continue;
            present.emplace_back(type, a);
            ++changed;
        }
        return changed;
    }
};

unsigned testSeed()
{
    const char* fixed = std::getenv("APPMGR_TEST_SEED");
    return fixed && *fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
}

class ContentStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-content"};
};

// Several rounds of random writes, each round in a later second than the
// one before, so that the removals of a round keep the entries of the
// rounds before in the history. Texts come from a small pool with entries
// that differ only in letter case or trailing space, lists repeat items,
// and the two subclients share texts.
TEST_F(ContentStoreTest, RandomWritesLeaveWhatAPlainModelHolds)
{
    const unsigned seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (APPMGR_TEST_SEED repeats a run)");
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    std::vector<std::string> pool;
    for (int i = 0; i < 12; ++i) {
        std::string t = "/data/dir" + std::to_string(i % 4) + "/file" + std::to_string(i);
        pool.push_back(t);
        pool.push_back("/Data/DIR" + std::to_string(i % 4) + "/File" + std::to_string(i));
    }
    pool.push_back("/data/dir0/file0 ");
    pool.push_back("*.tmp");
    pool.push_back("/donn\xc3\xa9" "es");
    pool.push_back("/DONN\xc3\x89" "ES");

    const unsigned long ids[] = {41, 42};
    Model models[2];
    for (unsigned long id : ids) ASSERT_EQ(storeSubclient(id), 0);
    auto list = [&](int most) {
        std::vector<std::string> out(static_cast<size_t>(pick(most + 1)));
        for (auto& t : out) t = pool[static_cast<size_t>(pick(static_cast<int>(pool.size())))];
        return out;
    };

    std::vector<std::pair<std::time_t, Entries>> asOf[2];
    for (int round = 0; round < 3; ++round) {
        for (int op = 0; op < 60; ++op) {
            const int which = pick(2);
            const unsigned long type = 1 + static_cast<unsigned long>(pick(3));
            const bool full = pick(8) == 0;
            std::vector<std::string> adds = list(full ? 12 : 6), removes = list(4);
            std::list<std::string*> addList, removeList;
            for (auto& t : adds) addList.push_back(&t);
            for (auto& t : removes) removeList.push_back(&t);
            std::string err;
            int changed = -1;
            ASSERT_EQ(tb::iface<SCInterface>()->writeSubclientContent(ids[which], static_cast<int>(type), addList,
                                                                      removeList, false, true, full, err, nullptr,
                                                                      &changed),
                      0)
                << err;
            SCOPED_TRACE("round " + std::to_string(round) + ", write " + std::to_string(op));
            EXPECT_EQ(changed, models[which].write(type, adds, removes, full));
            if (op % 10 == 9) {
                for (int s = 0; s < 2; ++s)
                    for (int t = 0; t <= 3; ++t)
                        ASSERT_EQ(load(ids[s], t), ofType(models[s].present, t)) << "type " << t;
            }
        }
        const std::time_t now = std::time(nullptr);
        for (int s = 0; s < 2; ++s) asOf[s].emplace_back(now, models[s].present);
        waitPast(now);
    }
    for (int s = 0; s < 2; ++s)
        for (const auto& then : asOf[s])
            for (int t = 0; t <= 3; ++t)
                EXPECT_EQ(load(ids[s], t, static_cast<long>(then.first)), ofType(then.second, t))
                    << "subclient " << ids[s] << ", type " << t << ", as of " << then.first;
}

// A database left by a back end of schema version 3 (without the index of
// content by text) holds history and present entries; the current back end
// takes it over on first open: it reads the same, a lookup of one entry by
// its text goes through an index, and the stored version is the current
// one.
TEST_F(ContentStoreTest, AVersion3DatabaseIsUpgradedOnFirstOpenAndReadsTheSame)
{
    constexpr unsigned long kId = 7;
    ASSERT_EQ(storeSubclient(kId), 0);
    std::string a = "/etc", b = "/Etc", c = "/home", d = "*.tmp", err;
    auto sc = tb::iface<SCInterface>();
    ASSERT_EQ(sc->writeSubclientContent(kId, 1, {&a, &b, &c}, {}, false, true, false, err, nullptr, nullptr), 0);
    ASSERT_EQ(sc->writeSubclientContent(kId, 2, {&d}, {}, false, true, false, err, nullptr, nullptr), 0);
    const std::time_t before = std::time(nullptr);
    waitPast(before);
    ASSERT_EQ(sc->writeSubclientContent(kId, 1, {}, {&b}, false, true, false, err, nullptr, nullptr), 0);
    const Entries now = load(kId, 0), then = load(kId, 0, static_cast<long>(before));
    ASSERT_EQ(now, (Entries{{1, "/etc"}, {1, "/home"}, {2, "*.tmp"}}));
    ASSERT_EQ(then, (Entries{{1, "/etc"}, {1, "/Etc"}, {1, "/home"}, {2, "*.tmp"}}));

    // The same database as version 3 had it, in a second home.
    tb::TempHome old{"appmgr-content-v3"};
    tb::copyAsEarlier(home.db(), old, "DROP INDEX IF EXISTS content_by_text; PRAGMA user_version=3");

    EXPECT_EQ(load(kId, 0), now);  // the old home is YK_HOME now: the first use opens and upgrades it
    EXPECT_EQ(load(kId, 0, static_cast<long>(before)), then);
    ASSERT_EQ(sc->writeSubclientContent(kId, 1, {&b}, {&c}, false, true, false, err, nullptr, nullptr), 0) << err;
    EXPECT_EQ(load(kId, 1), (Entries{{1, "/etc"}, {1, "/Etc"}}));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(old.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(tb::schemaVersion(db), tb::kLatestSchemaVersion);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "EXPLAIN QUERY PLAN SELECT 1 FROM content "
                                 "WHERE ekey=?1 AND type=?2 AND text=?3 AND removed IS NULL",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    std::string plan;
    while (sqlite3_step(stmt) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_NE(plan.find("text=?"), std::string::npos) << plan;
}

}  // namespace
