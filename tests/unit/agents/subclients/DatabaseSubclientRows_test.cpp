// The accessor tables of the database, discovery, object-server and
// document-repository subclients (AppMgr/rows/{MsSql,Sybase,MySql,Discovery,
// Documentum}SubclientRows.def), walked as one table by tb::walkRows:
// absence, round trip, stored name and type code, the name table's texts;
// and for every row what a failing load or write leaves, the range checks of
// the backup mode and the run-as choices, the clear operations, and the
// preserve-PIT flag of the writes that lower it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "RowWalker.h"
#include "SubclientBackend.h"
#include "agents/subclients/DatabaseSubclientInternal.h"

namespace {

constexpr unsigned long kId = 33;

// One object of every class over the same subclient.
struct Pack {
    Pack() : classes(kId, kId, kId, kId, kId, kId, kId) {}
    template <class C>
    C& as()
    {
        return std::get<C>(classes);
    }
    std::tuple<MsSqlSubclient, SybaseSubclient, MySqlSubclient, PostgreSQLSubclient, VUZSubclient,
               ObjectServerSubclient, DocumentumSubclient>
        classes;
};

// What the walker's rows leave out, per row (class and operation).
struct RowInfo {
    std::vector<long> bounds;  // a Bounded or Ranged setter's (low, high); a Fixed one's value
    std::function<Subclient&(Pack&)> object;
    std::function<int(Pack&, long value)> writeNumber;  // setters of a number
    std::function<int(Pack&)> writeFixed;               // Fixed setters
};

std::string rowId(const std::string& cls, const std::string& fn) { return cls + "::" + fn; }

struct Table {
    std::vector<tb::RowCase<Pack>> rows;
    std::map<std::string, RowInfo> info;
};

// A Fixed setter's case: walked by the test's own check (it writes `arg`).
#define TEST_SET_Fixed(Class, fn, T, R, name, code, pit, how, ...)                                              \
    {                                                                                                          \
        t.rows.push_back(tb::rowSet<Pack, R>(#Class, #fn, #name, tb::rowKey(ykscd::name), code, YkPit::pit, YkHow::how, \
                                             [](Pack& p, R&) { return p.as<Class>().fn(nullptr); }));          \
        RowInfo& i = t.info[rowId(#Class, #fn)];                                                              \
        i.bounds = std::vector<long>{__VA_ARGS__};                                                            \
        i.object = [](Pack& p) -> Subclient& { return p.as<Class>(); };                                       \
        i.writeFixed = [](Pack& p) { return p.as<Class>().fn(nullptr); };                                     \
    }
#define TEST_SET_VALUE(Class, fn, T, R, name, code, pit, how, ...)                                              \
    {                                                                                                          \
        t.rows.push_back(tb::rowSet<Pack, R>(#Class, #fn, #name, tb::rowKey(ykscd::name), code, YkPit::pit, YkHow::how, \
                                             [](Pack& p, R& v) { return p.as<Class>().fn(v, nullptr); }));     \
        RowInfo& i = t.info[rowId(#Class, #fn)];                                                              \
        i.bounds = std::vector<long>{__VA_ARGS__};                                                            \
        i.object = [](Pack& p) -> Subclient& { return p.as<Class>(); };                                       \
        i.writeNumber = tb::rowNumberWriter<R, Pack>(                                                         \
            [](Pack& p, auto& v) { return p.as<Class>().fn(v, nullptr); });                                   \
    }
#define TEST_SET_Plain TEST_SET_VALUE
#define TEST_SET_Bounded TEST_SET_VALUE
#define TEST_SET_Ranged TEST_SET_VALUE

const Table& table()
{
    static const Table t = [] {
        Table t;
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                         \
    {                                                                                                          \
        t.rows.push_back(tb::rowGet<Pack, T>(#Class, #fn, #name, tb::rowKey(ykscd::name), code, YkAbsent::absent,        \
                                             static_cast<T>(def), YkHow::how,                                  \
                                             [](Pack& p, T& v) { return p.as<Class>().fn(v, nullptr); }));     \
        t.info[rowId(#Class, #fn)].object = [](Pack& p) -> Subclient& { return p.as<Class>(); };              \
    }
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) TEST_SET_##how(Class, fn, T, R, name, code, pit, how, arg)
#define YK_ROW_OWN(Class, fn, params)
#define YK_ROWS_KEEP
#include "AppMgr/rows/MsSqlSubclientRows.def"
#include "AppMgr/rows/SybaseSubclientRows.def"
#include "AppMgr/rows/MySqlSubclientRows.def"
#include "AppMgr/rows/DiscoverySubclientRows.def"
#include "AppMgr/rows/DocumentumSubclientRows.def"
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
        return t;
    }();
    return t;
}

class DatabaseSubclientRowsTest : public tb::OneSubclientTest {
protected:
    DatabaseSubclientRowsTest() : OneSubclientTest({kId, "database", "GUID-33", 0, 0, 0, 0}) {}
    tb::RowHarness<Pack> harness();
    void checkGet(const tb::RowCase<Pack>& row, const RowInfo& info);
    void checkSet(const tb::RowCase<Pack>& row, const RowInfo& info);
    void checkChecked(const tb::RowCase<Pack>& row, const RowInfo& info);
    void checkFixed(const tb::RowCase<Pack>& row, const RowInfo& info);
    const tb::RowCase<Pack>& getterOf(const tb::RowCase<Pack>& row)
    {
        for (const tb::RowCase<Pack>& r : table().rows)
            if (r.shape == tb::RowShape::Get && r.cls == row.cls && r.key == row.key) return r;
        ADD_FAILURE() << "no getter for " << row.key;
        return row;
    }
    std::string readBack(const tb::RowCase<Pack>& row)
    {
        Pack fresh;
        std::string shown;
        bool kept = false;
        EXPECT_EQ(getterOf(row).read(fresh, shown, kept), 0);
        return shown;
    }
};

bool checked(YkHow how) { return how == YkHow::Bounded || how == YkHow::Ranged || how == YkHow::Fixed; }

tb::RowHarness<Pack> DatabaseSubclientRowsTest::harness()
{
    tb::RowHarness<Pack> h = rowHarness<Pack>();
    h.literalOf = tb::rowLiterals([](std::map<std::string, std::string>& m) {
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/SubclientDerivedPropNames.def"
    });
    h.lastWritePit = [this]() -> std::optional<bool> {
        if (store.history().empty()) return std::nullopt;
        return store.history().back().preservePIT;
    };
    h.ownCheck = [](const tb::RowCase<Pack>& row) { return checked(row.how); };
    h.extra = [this](const tb::RowCase<Pack>& row) {
        const RowInfo& info = table().info.at(rowId(row.cls, row.fn));
        if (row.shape == tb::RowShape::Get) checkGet(row, info);
        if (row.shape == tb::RowShape::Set && !checked(row.how)) checkSet(row, info);
        if (row.how == YkHow::Bounded || row.how == YkHow::Ranged) checkChecked(row, info);
        if (row.how == YkHow::Fixed) checkFixed(row, info);
    };
    return h;
}

// A failing load answers its status and text and leaves the value as it was
// (the dump sweep cache's getter empties it first).
void DatabaseSubclientRowsTest::checkGet(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    restart();
    Pack p;
    tb::rowLoadFails(row, p, store, info.object(p), row.defText);
}

// The stored text is the value's own; the preserve-PIT flag the write carried
// is the row's, and the object's flag is as it was after the write, whether
// it succeeded or failed.
void DatabaseSubclientRowsTest::checkSet(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "flag raised before" : "flag lowered before");
        restart();
        {
            Pack p;
            info.object(p).setPreservePIT(before);
            tb::rowWriteStores(row, p, store, kId);
            ASSERT_FALSE(store.history().empty());
            EXPECT_EQ(store.history().back().preservePIT, row.pit == YkPit::Off ? false : before);
            EXPECT_EQ(info.object(p).getPreservePIT(), before);
        }
        restart();
        {
            Pack p;
            info.object(p).setPreservePIT(before);
            tb::rowWriteFails(row, p, store, kId, info.object(p));
            EXPECT_EQ(info.object(p).getPreservePIT(), before);
        }
    }
}

// Inside the range a value is written; outside it a Bounded setter answers
// -1 with status 0 and no text, a Ranged one YK_INVALID_DATA with "Invalid
// data.", both with nothing written.
void DatabaseSubclientRowsTest::checkChecked(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    ASSERT_EQ(info.bounds.size(), 2u);
    const long low = info.bounds[0], high = info.bounds[1];
    for (long value = low; value <= high; ++value) {
        SCOPED_TRACE(value);
        restart();
        Pack p;
        EXPECT_EQ(info.writeNumber(p, value), 0);
        const tb::StoredProperty* s = store.find(kId, row.key);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->value, std::to_string(value));
        EXPECT_EQ(s->type, row.code);
        EXPECT_EQ(readBack(row), std::to_string(value));
    }
    for (long value : {low - 1, high + 1, -1L, 100L, -2147483648L}) {
        if (value >= low && value <= high) continue;
        SCOPED_TRACE(value);
        restart();
        Pack p;
        store.fail(6, 0x6161, "write failed");
        EXPECT_EQ(info.writeNumber(p, low), 0x6161) << "a value inside the range reaches the back end";
        const int writesBefore = writes();
        const int answer = info.writeNumber(p, value);
        EXPECT_EQ(writes(), writesBefore) << "nothing sent";
        EXPECT_EQ(store.find(kId, row.key), nullptr);
        if (row.how == YkHow::Bounded) {
            EXPECT_EQ(answer, -1);
            EXPECT_EQ(info.object(p).getStatus(), 0);
            EXPECT_EQ(info.object(p).getErrorString(), "");
        } else {
            EXPECT_EQ(answer, YK_INVALID_DATA);
            EXPECT_EQ(info.object(p).getStatus(), YK_INVALID_DATA);
            EXPECT_EQ(info.object(p).getErrorString(), "Invalid data.");
        }
    }
}

// A clear operation writes its value (the property stays present) and the
// getter reads it back.
void DatabaseSubclientRowsTest::checkFixed(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    ASSERT_EQ(info.bounds.size(), 1u);
    restart();
    store.put(kId, row.key, row.code, "1");
    Pack p;
    EXPECT_EQ(info.writeFixed(p), 0);
    const tb::StoredProperty* s = store.find(kId, row.key);
    ASSERT_NE(s, nullptr) << "a clear writes, it never removes";
    EXPECT_EQ(s->value, std::to_string(info.bounds[0]));
    EXPECT_EQ(s->type, row.code);
    EXPECT_EQ(readBack(row), std::to_string(info.bounds[0]));
}

TEST_F(DatabaseSubclientRowsTest, WalkEveryRow)
{
    tb::walkRows(table().rows, harness());
}

}  // namespace
