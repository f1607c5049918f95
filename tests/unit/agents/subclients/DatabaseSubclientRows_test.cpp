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
#include "RowCases.h"
#include "SubclientBackend.h"
#include "agents/subclients/DatabaseSubclientInternal.h"

namespace {

constexpr unsigned long kId = 33;

// One object of every class over the same subclient. A setter of a number
// sends `number` in place of the walker's sample when one is given.
struct Pack : tb::RowNumberChoice {
    Pack() : classes(kId, kId, kId, kId, kId, kId, kId) {}
    template <class C>
    C& as()
    {
        return std::get<C>(classes);
    }
    // The object of the row's class, as a subclient.
    Subclient& object(const std::string& cls)
    {
        Subclient* found = nullptr;
        std::apply([&](auto&... o) { ((found = found ? found : (cls == typeName(o) ? &o : nullptr)), ...); },
                   classes);
        EXPECT_NE(found, nullptr) << cls;
        return found ? *found : std::get<0>(classes);
    }
    std::tuple<MsSqlSubclient, SybaseSubclient, MySqlSubclient, PostgreSQLSubclient, VUZSubclient,
               ObjectServerSubclient, DocumentumSubclient>
        classes;

private:
    static const char* typeName(const MsSqlSubclient&) { return "MsSqlSubclient"; }
    static const char* typeName(const SybaseSubclient&) { return "SybaseSubclient"; }
    static const char* typeName(const MySqlSubclient&) { return "MySqlSubclient"; }
    static const char* typeName(const PostgreSQLSubclient&) { return "PostgreSQLSubclient"; }
    static const char* typeName(const VUZSubclient&) { return "VUZSubclient"; }
    static const char* typeName(const ObjectServerSubclient&) { return "ObjectServerSubclient"; }
    static const char* typeName(const DocumentumSubclient&) { return "DocumentumSubclient"; }
};

// A write of `value` through a setter of a number.
int writeNumber(const tb::RowCase<Pack>& row, Pack& p, long value) { return tb::rowWriteNumber(row, p, value); }

const std::vector<tb::RowCase<Pack>>& table()
{
    static const std::vector<tb::RowCase<Pack>> rows = [] {
        std::vector<tb::RowCase<Pack>> rows;
#define YK_CASE_ENTITY Pack
#define YK_CASE_KEY(name) tb::rowKey(ykscd::name)
#define YK_CASE_CTX nullptr
#define YK_ROW YK_CASE
#define YK_ROWS_KEEP
#include "AppMgr/rows/MsSqlSubclientRows.def"
#include "AppMgr/rows/SybaseSubclientRows.def"
#include "AppMgr/rows/MySqlSubclientRows.def"
#include "AppMgr/rows/DiscoverySubclientRows.def"
#include "AppMgr/rows/DocumentumSubclientRows.def"
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#include "RowCasesEnd.h"
        return rows;
    }();
    return rows;
}

class DatabaseSubclientRowsTest : public tb::OneSubclientTest {
protected:
    DatabaseSubclientRowsTest() : OneSubclientTest({kId, "database", "GUID-33", 0, 0, 0, 0}) {}
    tb::RowHarness<Pack> harness();
    void checkGet(const tb::RowCase<Pack>& row);
    void checkSet(const tb::RowCase<Pack>& row);
    void checkChecked(const tb::RowCase<Pack>& row);
    void checkFixed(const tb::RowCase<Pack>& row);
    const tb::RowCase<Pack>& getterOf(const tb::RowCase<Pack>& row)
    {
        for (const tb::RowCase<Pack>& r : table())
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
        if (row.shape == tb::RowShape::Get) checkGet(row);
        if (row.shape == tb::RowShape::Set && !checked(row.how)) checkSet(row);
        if (row.how == YkHow::Bounded || row.how == YkHow::Ranged) checkChecked(row);
        if (row.how == YkHow::Fixed) checkFixed(row);
    };
    return h;
}

// A failing load answers its status and text and leaves the value as it was
// (the dump sweep cache's getter empties it first).
void DatabaseSubclientRowsTest::checkGet(const tb::RowCase<Pack>& row)
{
    restart();
    Pack p;
    tb::rowLoadFails(row, p, store, p.object(row.cls), row.defText);
}

// The stored text is the value's own; the preserve-PIT flag the write carried
// is the row's, and the object's flag is as it was after the write, whether
// it succeeded or failed.
void DatabaseSubclientRowsTest::checkSet(const tb::RowCase<Pack>& row)
{
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "flag raised before" : "flag lowered before");
        restart();
        {
            Pack p;
            p.object(row.cls).setPreservePIT(before);
            tb::rowWriteStores(row, p, store, kId);
            ASSERT_FALSE(store.history().empty());
            EXPECT_EQ(store.history().back().preservePIT, row.pit == YkPit::Off ? false : before);
            EXPECT_EQ(p.object(row.cls).getPreservePIT(), before);
        }
        restart();
        {
            Pack p;
            p.object(row.cls).setPreservePIT(before);
            tb::rowWriteFails(row, p, store, kId, p.object(row.cls));
            EXPECT_EQ(p.object(row.cls).getPreservePIT(), before);
        }
    }
}

// Inside the range a value is written; outside it a Bounded setter answers
// -1 with status 0 and no text, a Ranged one YK_INVALID_DATA with "Invalid
// data.", both with nothing written.
void DatabaseSubclientRowsTest::checkChecked(const tb::RowCase<Pack>& row)
{
    ASSERT_EQ(row.bounds.size(), 2u);
    const long low = row.bounds[0], high = row.bounds[1];
    for (long value = low; value <= high; ++value) {
        SCOPED_TRACE(value);
        restart();
        Pack p;
        EXPECT_EQ(writeNumber(row, p, value), 0);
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
        EXPECT_EQ(writeNumber(row, p, low), 0x6161) << "a value inside the range reaches the back end";
        const int writesBefore = writes();
        const int answer = writeNumber(row, p, value);
        EXPECT_EQ(writes(), writesBefore) << "nothing sent";
        EXPECT_EQ(store.find(kId, row.key), nullptr);
        if (row.how == YkHow::Bounded) {
            EXPECT_EQ(answer, -1);
            EXPECT_EQ(p.object(row.cls).getStatus(), 0);
            EXPECT_EQ(p.object(row.cls).getErrorString(), "");
        } else {
            EXPECT_EQ(answer, YK_INVALID_DATA);
            EXPECT_EQ(p.object(row.cls).getStatus(), YK_INVALID_DATA);
            EXPECT_EQ(p.object(row.cls).getErrorString(), "Invalid data.");
        }
    }
}

// A clear operation writes its value (the property stays present) and the
// getter reads it back.
void DatabaseSubclientRowsTest::checkFixed(const tb::RowCase<Pack>& row)
{
    restart();
    store.put(kId, row.key, row.code, "1");
    Pack p;
    std::string sent;
    EXPECT_EQ(row.write(p, 0, sent), 0);
    const tb::StoredProperty* s = store.find(kId, row.key);
    ASSERT_NE(s, nullptr) << "a clear writes, it never removes";
    EXPECT_EQ(s->value, sent);
    EXPECT_EQ(s->type, row.code);
    EXPECT_EQ(readBack(row), sent);
}

TEST_F(DatabaseSubclientRowsTest, WalkEveryRow)
{
    tb::walkRows(table(), harness());
}

}  // namespace
