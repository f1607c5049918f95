// Subclient property families: every row of AppMgr/rows/SubclientRows.def
// walked as one table (default when absent, round trip, stored name, type
// code, text form, preserve-PIT flag), the row recipes' columns that no row
// uses yet, the flag rows, and the places of the virtual accessors in the
// class's table of virtual operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"

namespace {

constexpr unsigned long kId = 7;

// The text a setter must store for a value of its parameter type.
template <class V>
std::string storedText(const V& v)
{
    if constexpr (std::is_same<V, std::string>::value)
        return v;
    else if constexpr (std::is_same<V, bool>::value)
        return v ? "1" : "0";
    else
        return std::to_string(v);
}

// A stored text as the getter's reader takes it: numbers from the start of
// the text, flags by the bool rule, texts unchanged.
template <class R>
R readAs(const std::string& text)
{
    if constexpr (std::is_same<R, std::string>::value)
        return text;
    else if constexpr (std::is_same<R, bool>::value)
        return !(text.empty() || text[0] == '0' || text == "false");
    else if constexpr (std::is_signed<R>::value)
        return static_cast<R>(std::strtoll(text.c_str(), nullptr, 10));
    else
        return static_cast<R>(std::strtoull(text.c_str(), nullptr, 10));
}

// A sample value other than the getter's default.
template <class V, class D>
V sampleOther(const D& def)
{
    if constexpr (std::is_same<V, std::string>::value) {
        (void)def;
        return "a b+c\x12" "d ";
    } else if constexpr (std::is_same<V, bool>::value) {
        return !static_cast<bool>(def);
    } else {
        return static_cast<V>(def) == V(7) ? V(9) : V(7);
    }
}
template <class V>
V sampleOther(const YkScKeep&)
{
    return sampleOther<V>(V{});
}

// The default a getter hands out (or the value it keeps).
template <class T, class D>
T defaultOf(const D& def, const T&)
{
    return static_cast<T>(def);
}
template <class T>
T defaultOf(const YkScKeep&, const T& kept)
{
    return kept;
}

// What an absent property leaves: the default, else the preset, else the
// value as it was.
template <class T, class D, class P>
T absentValue(const D& def, const P& preset, const T& start)
{
    if constexpr (std::is_same<D, YkScKeep>::value)
        return defaultOf<T>(preset, start);
    else
        return defaultOf<T>(def, start);
}

// The code a typed constructor of ApplNativeProperty fixes for a value type.
template <class V>
int typedCode()
{
    if constexpr (std::is_same<V, bool>::value) return APPMGR_PROP_BOOL;
    if constexpr (std::is_same<V, int>::value) return APPMGR_PROP_INT;
    if constexpr (std::is_same<V, unsigned int>::value) return APPMGR_PROP_UINT;
    if constexpr (std::is_same<V, long>::value) return APPMGR_PROP_LONG;
    if constexpr (std::is_same<V, unsigned long>::value) return APPMGR_PROP_ULONG;
    return -1;
}

using tb::tableEntry;

// Reads into a value that starts as `start`: the status, and ok when the
// value ended as `expected`.
template <class T, class Get>
int readFrom(const T& start, const T& expected, bool& ok, Get get)
{
    T v = start;
    const int status = get(v);
    ok = v == expected;
    return status;
}

struct Row {
    const char* getter = nullptr;
    const char* setter = nullptr;  // null: a reader without a setter
    std::string literal;
    int setCode = 0;
    int absentStatus = 0;
    unsigned options = 0;
    long getterEntry = -1;
    long setterEntry = -1;
    int typedCodeOfValue = -1;
    // Reads a subclient without the property: status, and whether the value
    // is the default (or stayed as it was).
    std::function<int(Subclient&, bool& asDefault)> readAbsent;
    // Reads a subclient whose load fails: status, and whether the value
    // stayed (or holds the preset).
    std::function<int(Subclient&, bool& asExpected)> readFailing;
    // Reads a stored text: status, and whether the value is that text as the
    // reader takes it.
    std::function<int(Subclient&, const std::string& text, bool& asStored)> readStored;
    // Writes a sample other than the default: status; text := the text the
    // store must hold.
    std::function<int(Subclient&, std::string& text)> write;
};

std::vector<Row> familyRows()
{
    std::vector<Row> rows;
#define YK_SC_READER(getterFn, T, ReadAs, nameId, lit, getCode, def, absent, preset, opts)                         \
    {                                                                                                               \
        Row r;                                                                                                      \
        r.getter = #getterFn;                                                                                       \
        r.literal = lit;                                                                                            \
        r.absentStatus = absent;                                                                                    \
        r.options = opts;                                                                                           \
        r.getterEntry = tableEntry(&Subclient::getterFn);                                                           \
        r.readAbsent = +[](Subclient& sc, bool& asDefault) {                                                         \
            using Value = T;                                                                                        \
            const Value start = sampleOther<Value>(def);                                                            \
            return readFrom(start, absentValue<Value>(def, preset, start), asDefault,                               \
                            [&](Value& v) { return sc.getterFn(v, nullptr); });                                     \
        };                                                                                                          \
        r.readFailing = +[](Subclient& sc, bool& asExpected) {                                                       \
            using Value = T;                                                                                        \
            const Value start = sampleOther<Value>(def);                                                            \
            return readFrom(start, defaultOf<Value>(preset, start), asExpected,                                     \
                            [&](Value& v) { return sc.getterFn(v, nullptr); });                                     \
        };                                                                                                          \
        r.readStored = +[](Subclient& sc, const std::string& text, bool& asStored) {                                 \
            using Value = T;                                                                                        \
            using Reader = ReadAs;                                                                                  \
            Value v{};                                                                                              \
            int st = sc.getterFn(v, nullptr);                                                                       \
            asStored = v == static_cast<Value>(readAs<Reader>(text));                                               \
            return st;                                                                                              \
        };                                                                                                          \
        rows.push_back(r);                                                                                          \
    }
#define YK_SC_SETTING(getterFn, setterFn, T, SetParam, ReadAs, nameId, lit, getCode, sCode, def, absent, preset,    \
                      opts)                                                                                         \
    YK_SC_READER(getterFn, T, ReadAs, nameId, lit, getCode, def, absent, preset, opts)                              \
    {                                                                                                               \
        using V = std::decay_t<SetParam>;                                                                           \
        Row& r = rows.back();                                                                                       \
        r.setter = #setterFn;                                                                                       \
        r.setCode = sCode;                                                                                          \
        r.setterEntry = tableEntry(&Subclient::setterFn);                                                           \
        r.typedCodeOfValue = typedCode<V>();                                                                        \
        r.write = +[](Subclient& sc, std::string& text) {                                                            \
            V sample = sampleOther<V>(def);                                                                         \
            text = storedText(sample);                                                                              \
            return sc.setterFn(sample, nullptr);                                                                    \
        };                                                                                                          \
    }
#include "AppMgr/rows/SubclientRows.def"
    return rows;
}

struct Writer {
    const char* setter;
    std::string literal;
    int setCode;
    unsigned options;
    long setterEntry;
    int typedCodeOfValue;
    std::function<int(Subclient&, std::string& text)> write;
};

std::vector<Writer> writerRows()
{
    std::vector<Writer> rows;
#define YK_SC_WRITER(setterFn, SetParam, nameId, lit, sCode, opts)                                             \
    rows.push_back({#setterFn, lit, sCode, opts, tableEntry(&Subclient::setterFn),                             \
                    typedCode<std::decay_t<SetParam>>(), +[](Subclient& sc, std::string& text) {                \
                        std::decay_t<SetParam> sample = sampleOther<std::decay_t<SetParam>>(YK_SC_KEEP);       \
                        text = storedText(sample);                                                             \
                        return sc.setterFn(sample, nullptr);                                                   \
                    }});
#define YK_SC_SETTING(...)
#include "AppMgr/rows/SubclientRows.def"
    return rows;
}

class SubclientFamiliesTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "fam", "GUID-7", 0x1, 0, 0, 2});
    }
};

TEST_F(SubclientFamiliesTest, EveryRowReadsItsDefaultAndRoundTrips)
{
    const std::vector<Row> rows = familyRows();
    ASSERT_GE(rows.size(), 90u);
    unsigned long id = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.getter);
        ++id;
        store.addSubclient({id, "s", "", 0, 0, 0, 2});

        Subclient absent(id);
        bool asDefault = false;
        EXPECT_EQ(row.readAbsent(absent, asDefault), row.absentStatus);
        EXPECT_TRUE(asDefault);

        // A stored number reads back through the row's reader.
        store.put(id, row.literal, 1, "5");
        Subclient stored(id);
        bool asStored = false;
        EXPECT_EQ(row.readStored(stored, "5", asStored), 0);
        EXPECT_TRUE(asStored) << row.literal;
        store.clear();

        if (!row.setter) continue;
        SCOPED_TRACE(row.setter);
        const std::size_t before = store.history().size();
        Subclient sc(id);
        std::string text;
        ASSERT_EQ(row.write(sc, text), 0);
        ASSERT_EQ(store.history().size(), before + 1);
        const tb::SubclientPropertyOp& op = store.history().back();
        EXPECT_EQ(op.slot, 6);
        EXPECT_EQ(op.name, row.literal);
        EXPECT_EQ(op.type, static_cast<unsigned long>(row.setCode));
        EXPECT_EQ(op.value, text);
        EXPECT_EQ(op.preservePIT, (row.options & YK_SC_ROW_PIT_OFF) == 0);
        EXPECT_TRUE(sc.getPreservePIT());
        Subclient reread(id);
        EXPECT_EQ(row.readStored(reread, text, asStored), 0);
        EXPECT_TRUE(asStored) << text;
        store.clear();
    }
}

TEST_F(SubclientFamiliesTest, EveryRowKeepsOrPresetsItsValueWhenTheLoadFails)
{
    for (const Row& row : familyRows()) {
        SCOPED_TRACE(row.getter);
        Subclient sc(kId);
        store.fail(5, 0x5151, "load failed");
        bool asExpected = false;
        EXPECT_EQ(row.readFailing(sc, asExpected), 0x5151);
        EXPECT_TRUE(asExpected);
        EXPECT_EQ(sc.getErrorString(), "load failed");
        if (row.write) {
            std::string text;
            store.fail(6, 0x5252);
            EXPECT_EQ(row.write(sc, text), 0x5252);
            EXPECT_TRUE(sc.getPreservePIT());
        }
    }
    EXPECT_TRUE(store.properties(kId).empty());
}

TEST_F(SubclientFamiliesTest, WritersStoreTheirTextUnderTheirCode)
{
    const std::vector<Writer> rows = writerRows();
    ASSERT_FALSE(rows.empty());
    for (const Writer& row : rows) {
        SCOPED_TRACE(row.setter);
        for (bool pit : {true, false}) {
            Subclient sc(kId);
            sc.setPreservePIT(pit);
            std::string text;
            ASSERT_EQ(row.write(sc, text), 0);
            const tb::SubclientPropertyOp& op = store.history().back();
            EXPECT_EQ(op.name, row.literal);
            EXPECT_EQ(op.type, static_cast<unsigned long>(row.setCode));
            EXPECT_EQ(op.value, text);
            EXPECT_EQ(op.preservePIT, pit && (row.options & YK_SC_ROW_PIT_OFF) == 0);
            EXPECT_EQ(sc.getPreservePIT(), pit);
        }
    }
}

// The preserve-PIT flag comes back as it was before a PIT-off write, true
// or false, and whether or not the write succeeded.
TEST_F(SubclientFamiliesTest, PitOffRowsPutTheFlagBack)
{
    int pitOffRows = 0;
    for (const Row& row : familyRows()) {
        if (!row.write || (row.options & YK_SC_ROW_PIT_OFF) == 0) continue;
        SCOPED_TRACE(row.setter);
        ++pitOffRows;
        for (bool pit : {true, false}) {
            Subclient sc(kId);
            sc.setPreservePIT(pit);
            std::string text;
            ASSERT_EQ(row.write(sc, text), 0);
            EXPECT_FALSE(store.history().back().preservePIT);
            EXPECT_EQ(sc.getPreservePIT(), pit);
            store.fail(6, 0x77);
            EXPECT_EQ(row.write(sc, text), 0x77);
            EXPECT_EQ(sc.getPreservePIT(), pit);
        }
    }
    EXPECT_EQ(pitOffRows, 24);
}

// Typed rows write the record their typed constructor builds: the code of
// the value's type. Virtual rows are virtual operations, the others plain
// members.
TEST_F(SubclientFamiliesTest, TypedAndVirtualColumnsMatchTheClass)
{
    int typed = 0, virtualRows = 0;
    for (const Row& row : familyRows()) {
        SCOPED_TRACE(row.getter);
        const bool isVirtual = (row.options & YK_SC_ROW_VIRTUAL) != 0;
        virtualRows += isVirtual;
        EXPECT_EQ(row.getterEntry >= 0, isVirtual);
        if (row.setter) {
            EXPECT_EQ(row.setterEntry >= 0, isVirtual);
        }
        if (row.options & YK_SC_ROW_TYPED) {
            ++typed;
            EXPECT_EQ(row.setCode, row.typedCodeOfValue);
        }
    }
    for (const Writer& row : writerRows()) {
        SCOPED_TRACE(row.setter);
        EXPECT_EQ(row.setterEntry >= 0, (row.options & YK_SC_ROW_VIRTUAL) != 0);
        if (row.options & YK_SC_ROW_TYPED) {
            EXPECT_EQ(row.setCode, row.typedCodeOfValue);
        }
    }
    EXPECT_EQ(typed, 17);
    EXPECT_EQ(virtualRows, 8);  // with isUseArchiveBit/setUseArchiveBit and the SRM getter: 19 in all
}

// ---------------------------------------------------------------- columns of the row recipe

class RowProbe : public Subclient {
public:
    explicit RowProbe(unsigned long id) : Subclient(id) {}
    using Subclient::getRow;
};

TEST_F(SubclientFamiliesTest, RecipeColumnsAbsentStatusPresetKeepAndWriteBack)
{
    const std::string name = "Probe Setting";
    {
        // Absent with YK_PROP_NOT_FOUND: the default, and that status.
        RowProbe sc(kId);
        int v = 3;
        EXPECT_EQ(sc.getRow<int>(name, 7, v, 0, YK_PROP_NOT_FOUND, YK_SC_KEEP, 0, nullptr), YK_PROP_NOT_FOUND);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(sc.getStatus(), YK_PROP_NOT_FOUND);
        // No default: the value as it was.
        v = 3;
        EXPECT_EQ(sc.getRow<int>(name, 7, v, YK_SC_KEEP, YK_PROP_NOT_FOUND, YK_SC_KEEP, 0, nullptr),
                  YK_PROP_NOT_FOUND);
        EXPECT_EQ(v, 3);
        EXPECT_EQ(sc.getRow<int>(name, 7, v, YK_SC_KEEP, 0, YK_SC_KEEP, 0, nullptr), 0);
        EXPECT_EQ(v, 3);
    }
    {
        // A preset other than the default: a failing read leaves the preset,
        // an absent property gives the default.
        RowProbe sc(kId);
        long long v = 9;
        store.fail(5, 0x31);
        EXPECT_EQ(sc.getRow<unsigned long long>(name, 15, v, 1, 0, 0, 0, nullptr), 0x31);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(sc.getRow<unsigned long long>(name, 15, v, 1, 0, 0, 0, nullptr), 0);
        EXPECT_EQ(v, 1);
    }
    {
        // Write-back: the default is stored, with the getter's code.
        RowProbe sc(kId);
        int v = 3;
        EXPECT_EQ(sc.getRow<int>(name, 7, v, 90, 0, YK_SC_KEEP, YK_SC_ROW_WRITE_BACK, nullptr), 0);
        EXPECT_EQ(v, 90);
        ASSERT_NE(store.find(kId, name), nullptr);
        EXPECT_EQ(store.find(kId, name)->value, "90");
        EXPECT_EQ(store.find(kId, name)->type, 7u);
        // Stored now: read, nothing written.
        const std::size_t writes = store.history().size();
        v = 0;
        EXPECT_EQ(sc.getRow<int>(name, 7, v, 90, 0, YK_SC_KEEP, YK_SC_ROW_WRITE_BACK, nullptr), 0);
        EXPECT_EQ(v, 90);
        EXPECT_EQ(store.history().size(), writes);
    }
    {
        // A failed write-back is the answer, with its text.
        RowProbe sc(kId);
        std::string v;
        store.fail(6, 0x44, "read only");
        EXPECT_EQ(sc.getRow<std::string>("Other", 1, v, std::string("x"), 0, YK_SC_KEEP, YK_SC_ROW_WRITE_BACK,
                                          nullptr),
                  0x44);
        EXPECT_EQ(v, "x");
        EXPECT_EQ(sc.getErrorString(), "read only");
    }
}

// ---------------------------------------------------------------- flag rows

struct FlagRow {
    const char* name;
    unsigned long bit;
    std::function<int(Subclient&, bool&)> test;
    std::function<int(Subclient&)> set;
    std::function<int(Subclient&)> clear;
};

std::vector<FlagRow> flagRows()
{
    std::vector<FlagRow> rows;
#define YK_SC_FLAG_WRITE(is, set, clear, bit)                                                  \
    rows.push_back({#is, bit, [](Subclient& s, bool& v) { return s.is(v, nullptr); },          \
                    [](Subclient& s) { return s.set(nullptr); }, [](Subclient& s) { return s.clear(nullptr); }});
#define YK_SC_FLAG_SWITCH(is, set, bit)                                                        \
    rows.push_back({#is, bit, [](Subclient& s, bool& v) { return s.is(v, nullptr); },          \
                    [](Subclient& s) { return s.set(true, nullptr); },                        \
                    [](Subclient& s) { return s.set(false, nullptr); }});
#define YK_SC_FLAG_MARK(is, set, bit)                                                          \
    rows.push_back({#is, bit, [](Subclient& s, bool& v) { return s.is(v, nullptr); },          \
                    [](Subclient& s) { return s.set(nullptr); }, nullptr});
#include "AppMgr/rows/SubclientRows.def"
    return rows;
}

std::vector<FlagRow> laterFlagRows()
{
    std::vector<FlagRow> rows;
#define YK_SC_FLAG_LATER(is, set, clear, bit)                                                  \
    rows.push_back({#is, bit, [](Subclient& s, bool& v) { return s.is(v, nullptr); },          \
                    [](Subclient& s) { return s.set(nullptr); }, [](Subclient& s) { return s.clear(nullptr); }});
#define YK_SC_FLAG_LATER_MARK(is, set, bit)                                                    \
    rows.push_back({#is, bit, [](Subclient& s, bool& v) { return s.is(v, nullptr); },          \
                    [](Subclient& s) { return s.set(nullptr); }, nullptr});
#include "AppMgr/rows/SubclientRows.def"
    return rows;
}

// Bits changed in the object only: seen by the same object at once, by a new
// one after update; a failed lookup changes nothing.
TEST_F(SubclientFamiliesTest, LaterFlagRowsWaitForTheUpdate)
{
    const std::vector<FlagRow> rows = laterFlagRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].bit, 0x400000u);   // precreated (no clear)
    EXPECT_EQ(rows[1].bit, 0x1000000u);  // ad hoc archive rule
    for (const FlagRow& row : rows) {
        SCOPED_TRACE(row.name);
        store.addSubclient({kId, "fam", "GUID-7", 0x9, 0, 0, 2});
        Subclient sc(kId);
        bool on = true;
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_FALSE(on);
        const int updates = count<4>();
        ASSERT_EQ(row.set(sc), 0);
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_TRUE(on);
        EXPECT_EQ(count<4>(), updates);
        EXPECT_EQ(store.record(kId)->flags, 0x9u);
        Subclient other(kId);
        ASSERT_EQ(row.test(other, on), 0);
        EXPECT_FALSE(on);
        ASSERT_EQ(sc.update(nullptr), 0);
        EXPECT_EQ(store.record(kId)->flags, 0x9 | row.bit);
        if (row.clear) {
            ASSERT_EQ(row.clear(sc), 0);
            ASSERT_EQ(row.test(sc, on), 0);
            EXPECT_FALSE(on);
            ASSERT_EQ(sc.update(nullptr), 0);
            EXPECT_EQ(store.record(kId)->flags, 0x9u);
        }

        store.addSubclient({kId, "fam", "GUID-7", 0x9, 0, 0, 2});
        Subclient fresh(kId);
        store.fail(2, 0x68);
        EXPECT_EQ(row.set(fresh), 0x68);
        if (row.clear) {
            store.fail(2, 0x69);
            EXPECT_EQ(row.clear(fresh), 0x69);
        }
        ASSERT_EQ(row.test(fresh, on), 0);
        EXPECT_FALSE(on);
    }
}

TEST_F(SubclientFamiliesTest, FlagRowsChangeTheirBitThroughAnUpdateAtOnce)
{
    const std::vector<FlagRow> rows = flagRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].bit, 0x2000u);   // object-server data store
    EXPECT_EQ(rows[1].bit, 0x10000u);  // reference copy
    EXPECT_EQ(rows[2].bit, 0x20000u);  // Pelto drive
    EXPECT_EQ(rows[3].bit, 0x80000u);  // user-centric (set only)
    for (const FlagRow& row : rows) {
        SCOPED_TRACE(row.name);
        store.addSubclient({kId, "fam", "GUID-7", 0x9, 0, 0, 2});
        Subclient sc(kId);
        bool on = true;
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_FALSE(on);
        ASSERT_EQ(row.set(sc), 0);
        EXPECT_EQ(store.record(kId)->flags, 0x9 | row.bit);
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_TRUE(on);
        // Sent again even when the bit already has the value.
        const int updates = count<4>();
        ASSERT_EQ(row.set(sc), 0);
        EXPECT_EQ(count<4>(), updates + 1);
        if (row.clear) {
            ASSERT_EQ(row.clear(sc), 0);
            EXPECT_EQ(store.record(kId)->flags, 0x9u);
        } else {
            store.addSubclient({kId, "fam", "GUID-7", 0x9, 0, 0, 2});
        }

        // A failed update: the word as it was; set answers the failure.
        Subclient again(kId);
        store.fail(4, 0x66, "locked");
        EXPECT_EQ(row.set(again), 0x66);
        EXPECT_EQ(again.getErrorString(), "locked");
        ASSERT_EQ(row.test(again, on), 0);
        EXPECT_FALSE(on);

        // A failed lookup: nothing changes, the caller's bool stays.
        Subclient fresh(kId);
        store.fail(2, 0x67);
        on = true;
        EXPECT_EQ(row.test(fresh, on), 0x67);
        EXPECT_TRUE(on);
        store.fail(2, 0x68);
        EXPECT_EQ(row.set(fresh), 0x68);
        EXPECT_EQ(store.record(kId)->flags, 0x9u);
    }
}

TEST_F(SubclientFamiliesTest, ClearingTheObjectServerFlagAnswersZeroWhateverHappened)
{
    store.addSubclient({kId, "fam", "GUID-7", 0x2000 | 0x8, 0, 0, 2});
    Subclient sc(kId);
    store.fail(4, 0x66, "locked");
    EXPECT_EQ(sc.clearObjServerDataStoreSubclient(nullptr), 0);
    EXPECT_EQ(sc.getStatus(), 0x66);
    EXPECT_EQ(sc.getErrorString(), "locked");
    bool on = false;
    ASSERT_EQ(sc.isObjServerDataStoreSubclient(on, nullptr), 0);
    EXPECT_TRUE(on);

    Subclient fresh(kId);
    store.fail(2, 0x67);
    EXPECT_EQ(fresh.clearObjServerDataStoreSubclient(nullptr), 0);
    EXPECT_EQ(fresh.getStatus(), 0x67);
    EXPECT_EQ(store.record(kId)->flags, 0x2008u);
}

// ---------------------------------------------------------------- virtual table

TEST(SubclientVirtualTable, FamilyAccessorsStandInTheirTwoRuns)
{
    using S = Subclient;
    using KeyedIncrement = int (S::*)(unsigned long, void*);
    const long runs[][16] = {
        {tableEntry(&S::setSkipMetaFileCreation), tableEntry(&S::IsClientCacheDBDirty),
         tableEntry(&S::setClientCacheDBDirty), tableEntry(&S::getItemPastExpiryDays),
         tableEntry(&S::setItemPastExpiryDays), tableEntry(&S::isUseChangeJournal), tableEntry(&S::setUseChangeJournal),
         tableEntry(&S::isUseDCforBackup), tableEntry(&S::setUseDCforBackup), tableEntry(&S::isUseClassicScanforBackup),
         tableEntry(&S::setUseClassicScanforBackup), tableEntry(&S::isPreserveFileAccessTimes),
         tableEntry(&S::setPreserveFileAccessTimes), tableEntry(&S::isUseArchiveBit), tableEntry(&S::setUseArchiveBit),
         tableEntry(&S::isOnDemandSPDoc)},
        {tableEntry(static_cast<KeyedIncrement>(&S::incrementNonFullBackupCycleNum)),
         tableEntry(&S::getNumberOfSynthFullVersions), tableEntry(&S::setNumberOfSynthFullVersions),
         tableEntry(&S::getUseVSSCommonOptions), tableEntry(&S::setUseVSSCommonOptions),
         tableEntry(&S::getSRMDataCollectionOptions), tableEntry(&S::getPrePostCMAssocId), -2},
    };
    for (const auto& run : runs) {
        ASSERT_GE(run[0], 0);
        for (int i = 1; i < 16 && run[i] != -2; ++i) EXPECT_EQ(run[i], run[0] + i) << "entry " << i;
    }
}

}  // namespace
