// The backpack accessor table (AppMgr/rows/BackpackRows.def) walked as one
// table by tb::walkRows: absence, round trip, stored name and type code,
// the name table's texts; and for every row the stored text of a write, what
// a failing load or write leaves, the range of the bounded setters, and the
// place of DB2Backpack's virtual accessors. The walk runs twice: through the
// classes that declare the rows and through the classes derived from them
// (SAPforSAPDBBackpack for Oracle, UnixDB2Backpack for DB2).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "AppMgr/DerivedBackpacks.h"
#include "RowWalker.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"
#include "agents/backpacks/BackpackInternal.h"

namespace {

constexpr unsigned long kId = 31;

// One object of every backpack class over the same subclient. as<C>() gives
// the object a row of class C is called on: C itself, or with `derived` the
// most derived class that inherits C's rows.
struct Pack {
    explicit Pack(bool derived)
        : derived(derived), classes(kId, kId, kId, kId, kId, kId, kId, kId, kId)
    {
    }
    template <class C>
    C& as()
    {
        if constexpr (std::is_same_v<C, OracleBackpack>) {
            if (derived) return std::get<SAPforSAPDBBackpack>(classes);
        } else if constexpr (std::is_same_v<C, DB2Backpack>) {
            if (derived) return std::get<UnixDB2Backpack>(classes);
        }
        return std::get<C>(classes);
    }
    // The object that row class C's status and error text are read from.
    template <class C>
    Subclient& subclient()
    {
        return as<C>();
    }
    bool derived;
    std::tuple<OracleBackpack, SAPforSAPDBBackpack, DB2Backpack, UnixDB2Backpack, MsSqlBackpack, InformixBackpack,
               SybaseIQBackpack, SAPHANABackpack, SAPBackpack>
        classes;
};

// What the walker's rows leave out, per row (class and operation).
struct RowInfo {
    std::vector<long> bounds;  // a Bounded setter's (low, high)
    std::function<Subclient&(Pack&)> object;
    std::function<int(Pack&, long value)> writeNumber;  // Set rows of a number
};

std::string rowId(const std::string& cls, const std::string& fn) { return cls + "::" + fn; }

struct Table {
    std::vector<tb::RowCase<Pack>> rows;
    std::map<std::string, RowInfo> info;
    std::vector<std::string> virtualRun;  // DB2Backpack's virtual accessors, in table order
};

const Table& table()
{
    static const Table t = [] {
        Table t;
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                        \
    {                                                                                                         \
        t.rows.push_back(tb::rowGet<Pack, T>(#Class, #fn, #name, tb::rowKey(ykbp::name), code, YkAbsent::absent,        \
                                             static_cast<T>(def), YkHow::how,                                 \
                                             [](Pack& p, T& v) { return p.as<Class>().fn(v, nullptr); },      \
                                             tb::tableEntry(static_cast<int (Class::*)(T&, void*)>(&Class::fn)))); \
        RowInfo& i = t.info[rowId(#Class, #fn)];                                                              \
        i.object = [](Pack& p) -> Subclient& { return p.subclient<Class>(); };                               \
    }
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg)                                                \
    {                                                                                                         \
        t.rows.push_back(tb::rowSet<Pack, R>(#Class, #fn, #name, tb::rowKey(ykbp::name), code, YkPit::pit, YkHow::how, \
                                             [](Pack& p, R& v) { return p.as<Class>().fn(v, nullptr); },      \
                                             tb::tableEntry(static_cast<int (Class::*)(T, void*)>(&Class::fn)))); \
        RowInfo& i = t.info[rowId(#Class, #fn)];                                                              \
        i.bounds = std::vector<long>{arg};                                                                    \
        i.object = [](Pack& p) -> Subclient& { return p.subclient<Class>(); };                               \
        i.writeNumber = tb::rowNumberWriter<R, Pack>(                                                        \
            [](Pack& p, auto v) { return p.as<Class>().fn(v, nullptr); });                                   \
    }
#define YK_ROW_OWN(Class, fn, params)
#define YK_ROWS_KEEP
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/BackpackRows.def"
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 1)
        const size_t firstVirtual = t.rows.size();
#include "AppMgr/rows/BackpackRows.def"
        for (size_t i = firstVirtual; i < t.rows.size(); ++i) t.virtualRun.push_back(t.rows[i].fn);
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
        return t;
    }();
    return t;
}

class BackpackRowsTest : public tb::OneSubclientTest, public ::testing::WithParamInterface<bool> {
protected:
    BackpackRowsTest() : OneSubclientTest({kId, "backpack", "GUID-31", 0, 0, 0, 0}) {}
    tb::RowHarness<Pack> harness();
    void checkGet(const tb::RowCase<Pack>& row, const RowInfo& info);
    void checkSet(const tb::RowCase<Pack>& row, const RowInfo& info);
    void checkBounded(const tb::RowCase<Pack>& row, const RowInfo& info);
};

tb::RowHarness<Pack> BackpackRowsTest::harness()
{
    const bool derived = GetParam();
    tb::RowHarness<Pack> h = rowHarness<Pack>(derived);
    h.literalOf = tb::rowLiterals([](std::map<std::string, std::string>& m) {
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/BackpackPropNames.def"
    });
    h.ownCheck = [](const tb::RowCase<Pack>& row) { return row.how == YkHow::Bounded; };
    h.extra = [this](const tb::RowCase<Pack>& row) {
        const RowInfo& info = table().info.at(rowId(row.cls, row.fn));
        if (row.shape == tb::RowShape::Get) checkGet(row, info);
        if (row.shape == tb::RowShape::Set && row.how != YkHow::Bounded) checkSet(row, info);
        if (row.how == YkHow::Bounded) checkBounded(row, info);
    };
    return h;
}

// A failing load answers its status and text and leaves the value as it was.
void BackpackRowsTest::checkGet(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    restart();
    Pack p(GetParam());
    tb::rowLoadFails(row, p, store, info.object(p));
}

// The stored text is the value's own ("1"/"0", decimal, the text itself); a
// failing write answers its status and text.
void BackpackRowsTest::checkSet(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    restart();
    {
        Pack p(GetParam());
        tb::rowWriteStores(row, p, store, kId);
    }
    restart();
    {
        Pack p(GetParam());
        tb::rowWriteFails(row, p, store, kId, info.object(p));
    }
}

// Inside the bounds a value is written; one below or above answers -1 with
// nothing written, status 0 and the text cleared (an earlier failure's text
// included).
void BackpackRowsTest::checkBounded(const tb::RowCase<Pack>& row, const RowInfo& info)
{
    ASSERT_EQ(info.bounds.size(), 2u);
    const long low = info.bounds[0], high = info.bounds[1];
    const tb::RowCase<Pack>* getter = nullptr;
    for (const tb::RowCase<Pack>& r : table().rows)
        if (r.shape == tb::RowShape::Get && r.cls == row.cls && r.key == row.key) getter = &r;
    ASSERT_NE(getter, nullptr);
    for (long value : {low, high, (low + high) / 2}) {
        restart();
        Pack p(GetParam());
        SCOPED_TRACE(value);
        EXPECT_EQ(info.writeNumber(p, value), 0);
        const tb::StoredProperty* s = store.find(kId, row.key);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->value, std::to_string(value));
        EXPECT_EQ(s->type, row.code);
        std::string shown;
        bool kept = false;
        Pack fresh(GetParam());
        EXPECT_EQ(getter->read(fresh, shown, kept), 0);
        EXPECT_EQ(shown, std::to_string(value));
    }
    for (long value : {low - 1, high + 1, -1L, 100L}) {
        if (value >= low && value <= high) continue;
        SCOPED_TRACE(value);
        restart();
        Pack p(GetParam());
        store.fail(6, 0x6161, "write failed");
        EXPECT_EQ(info.writeNumber(p, 3), 0x6161) << "a write inside the bounds reaches the back end";
        const int writesBefore = writes();
        EXPECT_EQ(info.writeNumber(p, value), -1);
        EXPECT_EQ(writes(), writesBefore) << "nothing sent";
        EXPECT_EQ(info.object(p).getStatus(), 0);
        EXPECT_EQ(info.object(p).getErrorString(), "");
        EXPECT_EQ(store.find(kId, row.key), nullptr);
    }
}

TEST_P(BackpackRowsTest, WalkEveryRow)
{
    tb::walkRows(table().rows, harness());
}

INSTANTIATE_TEST_SUITE_P(DeclaringAndDerivedClasses, BackpackRowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Derived") : std::string("Declaring");
                         });

// DB2Backpack's accessors stand right after Subclient's last virtual
// operation, in table order; every other row is a plain member.
TEST(BackpackVirtualRun, Db2AccessorsFollowSubclientsTable)
{
    constexpr long kFirstDb2Slot = 223;
    EXPECT_EQ(tb::tableEntry(&Subclient::clearUseCMUser) + 1, kFirstDb2Slot);
    const std::vector<std::string> expected = {
        "getBackupMode",          "setBackupMode",          "getBackupType",           "setBackupType",
        "getBackupLevel",         "setBackupLevel",         "getBackupArchiveLogValue", "setBackupArchiveLogValue",
        "getDeleteArchiveLogValue", "setDeleteArchiveLogValue", "getBackupBuffers",     "setBackupBuffers",
        "getBackupBuffersSize",   "setBackupBuffersSize",   "getDataBackupStreams",    "setDataBackupStreams",
        "getBackupDataValue",     "setBackupDataValue",     "getLogBackupsOnlyValue",  "setLogBackupsOnlyValue",
        "getDataStreamsThreshold", "setDataStreamsThreshold", "getDataPartitionStreams", "setDataPartitionStreams",
        "getAutoStorage",         "setAutoStorage",         "getBackupCompression",    "setBackupCompression",
        "getBackupParallelism",   "setBackupParallelism",   "getUseDedupeDevice",      "setUseDedupeDevice",
        "getSkipLogInBkpImage",   "setSkipLogInBkpImage"};
    EXPECT_EQ(table().virtualRun, expected);
    std::map<std::string, long> pinned;
    for (size_t i = 0; i < expected.size(); ++i) pinned[expected[i]] = kFirstDb2Slot + static_cast<long>(i);
    for (const tb::RowCase<Pack>& row : table().rows) {
        SCOPED_TRACE(row.cls + "::" + row.fn);
        if (row.cls == "DB2Backpack" && pinned.count(row.fn))
            EXPECT_EQ(row.slot, pinned[row.fn]);
        else
            EXPECT_EQ(row.slot, -1) << "a plain member";
    }
    // The four plain pairs of DB2Backpack and the hand-written accessors.
    EXPECT_EQ(tb::tableEntry(&DB2Backpack::getEnableTableBrowse), -1);
    EXPECT_EQ(tb::tableEntry(&DB2Backpack::setDeleteArchLogAfter), -1);
    EXPECT_EQ(tb::tableEntry(&OracleBackpack::getBackupArchiveLogDests), -1);
    EXPECT_EQ(tb::tableEntry(&MsSqlBackpack::getCreationTime), -1);
    EXPECT_EQ(tb::tableEntry(&SAPHANABackpack::setDataBackupStreams), -1);
}

}  // namespace
