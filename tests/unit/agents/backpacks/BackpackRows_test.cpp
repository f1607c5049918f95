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
#include "RowCases.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"
#include "agents/backpacks/BackpackInternal.h"

namespace {

constexpr unsigned long kId = 31;

// One object of every backpack class over the same subclient. as<C>() gives
// the object a row of class C is called on: C itself, or with `derived` the
// most derived class that inherits C's rows. A setter of a number sends
// `number` in place of the walker's sample when one is given.
struct Pack : tb::RowNumberChoice {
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
    // The object that a row of class `cls` reads its status and error text
    // from.
    Subclient& object(const std::string& cls)
    {
        static const std::map<std::string, Subclient& (*)(Pack&)> byClass = {
#define YK_PACK_CLASS(C) {#C, [](Pack& p) -> Subclient& { return p.as<C>(); }}
            YK_PACK_CLASS(OracleBackpack),  YK_PACK_CLASS(DB2Backpack),      YK_PACK_CLASS(MsSqlBackpack),
            YK_PACK_CLASS(InformixBackpack), YK_PACK_CLASS(SybaseIQBackpack), YK_PACK_CLASS(SAPHANABackpack),
#undef YK_PACK_CLASS
        };
        return byClass.at(cls)(*this);
    }
    bool derived;
    std::tuple<OracleBackpack, SAPforSAPDBBackpack, DB2Backpack, UnixDB2Backpack, MsSqlBackpack, InformixBackpack,
               SybaseIQBackpack, SAPHANABackpack, SAPBackpack>
        classes;
};

// Every row of the table, in table order.
std::vector<tb::RowCase<Pack>> expand()
{
    std::vector<tb::RowCase<Pack>> rows;
#define YK_CASE_ENTITY Pack
#define YK_CASE_KEY(name) tb::rowKey(ykbp::name)
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/BackpackRows.def"
#include "RowCasesEnd.h"
    return rows;
}

const std::vector<tb::RowCase<Pack>>& table()
{
    static const std::vector<tb::RowCase<Pack>> rows = expand();
    return rows;
}

// DB2Backpack's virtual accessors, in table order.
std::vector<std::string> virtualRun()
{
    std::vector<std::string> run;
    for (const tb::RowCase<Pack>& row : table())
        if (row.cls == "DB2Backpack" && row.slot != -1) run.push_back(row.fn);
    return run;
}

class BackpackRowsTest : public tb::OneSubclientTest, public ::testing::WithParamInterface<bool> {
protected:
    BackpackRowsTest() : OneSubclientTest({kId, "backpack", "GUID-31", 0, 0, 0, 0}) {}
    tb::RowHarness<Pack> harness();
    void checkGet(const tb::RowCase<Pack>& row);
    void checkSet(const tb::RowCase<Pack>& row);
    void checkBounded(const tb::RowCase<Pack>& row);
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
        if (row.shape == tb::RowShape::Get) checkGet(row);
        if (row.shape == tb::RowShape::Set && row.how != YkHow::Bounded) checkSet(row);
        if (row.how == YkHow::Bounded) checkBounded(row);
    };
    return h;
}

// A failing load answers its status and text and leaves the value as it was.
void BackpackRowsTest::checkGet(const tb::RowCase<Pack>& row)
{
    restart();
    Pack p(GetParam());
    tb::rowLoadFails(row, p, store, p.object(row.cls));
}

// The stored text is the value's own ("1"/"0", decimal, the text itself); a
// failing write answers its status and text.
void BackpackRowsTest::checkSet(const tb::RowCase<Pack>& row)
{
    restart();
    {
        Pack p(GetParam());
        tb::rowWriteStores(row, p, store, kId);
    }
    restart();
    {
        Pack p(GetParam());
        tb::rowWriteFails(row, p, store, kId, p.object(row.cls));
    }
}

// Inside the bounds a value is written; one below or above answers -1 with
// nothing written, status 0 and the text cleared (an earlier failure's text
// included).
void BackpackRowsTest::checkBounded(const tb::RowCase<Pack>& row)
{
    ASSERT_EQ(row.bounds.size(), 2u);
    const long low = row.bounds[0], high = row.bounds[1];
    const tb::RowCase<Pack>* getter = nullptr;
    for (const tb::RowCase<Pack>& r : table())
        if (r.shape == tb::RowShape::Get && r.cls == row.cls && r.key == row.key) getter = &r;
    ASSERT_NE(getter, nullptr);
    for (long value : {low, high, (low + high) / 2}) {
        restart();
        Pack p(GetParam());
        SCOPED_TRACE(value);
        EXPECT_EQ(tb::rowWriteNumber(row, p, value), 0);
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
        EXPECT_EQ(tb::rowWriteNumber(row, p, 3), 0x6161) << "a write inside the bounds reaches the back end";
        const int writesBefore = writes();
        EXPECT_EQ(tb::rowWriteNumber(row, p, value), -1);
        EXPECT_EQ(writes(), writesBefore) << "nothing sent";
        EXPECT_EQ(p.object(row.cls).getStatus(), 0);
        EXPECT_EQ(p.object(row.cls).getErrorString(), "");
        EXPECT_EQ(store.find(kId, row.key), nullptr);
    }
}

TEST_P(BackpackRowsTest, WalkEveryRow)
{
    tb::walkRows(table(), harness());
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
    EXPECT_EQ(virtualRun(), expected);
    std::map<std::string, long> pinned;
    for (size_t i = 0; i < expected.size(); ++i) pinned[expected[i]] = kFirstDb2Slot + static_cast<long>(i);
    for (const tb::RowCase<Pack>& row : table()) {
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
