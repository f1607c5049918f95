// The one walker of the accessor tables. A test expands its table (rows of
// AppMgr/rows/YkRows.h) into RowCase values through RowCases.h (built on the
// tb::rowGet / rowSet / rowFlag / rowRemove makers below), describes how its
// entity is made and where its values are stored (RowHarness), and calls
// walkRows. The walker checks, for every row:
//   Get     what a read that finds nothing gives: the status and value its
//           `absent` column says, an AbsentStatus row's status being its
//           `arg` and an AbsentOk row's 0 (Pass rows: skipped);
//   Set     two writes of distinct samples, each: status 0, one value stored
//           under the row's key with the row's type code, the preserve-PIT
//           flag the row says (where the harness sees it), and the value read
//           back by the getter of the same class and key on a fresh object;
//   Flag    set, then test: true; clear, then test: false (status 0);
//   Remove  a stored value is gone after the remover (status 0);
// and, for every row, that its key is the text the name table gives its
// name id (when the harness can look names up), that its table slot is the
// pinned one (where the test pins one), and whatever the harness's `extra`
// adds for rows of its own behaviours.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/rows/YkRows.h"
#include "AppMgr/utilities.h"
#include "VirtualTable.h"

namespace tb {

// The text a value compares by: flags "1"/"0", texts as they are, numbers and
// enumerations in decimal.
template <class T>
std::string rowText(const T& value)
{
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>)
        return value ? "1" : "0";
    else if constexpr (std::is_same_v<V, std::wstring>) {
        std::string text;  // wide texts compare by their UTF-8 form
        unicodeToUtf8(value, text);
        return text;
    } else if constexpr (std::is_convertible_v<V, std::string>)
        return std::string(value);
    else if constexpr (std::is_enum_v<V>)
        return std::to_string(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<V>)
        return std::to_string(value);
    else if constexpr (std::is_unsigned_v<V>)
        return std::to_string(static_cast<unsigned long long>(value));
    else
        return std::to_string(static_cast<long long>(value));
}

// A value of T other than v (a sentinel a read must overwrite or keep).
template <class T>
T rowOther(const T& v)
{
    if constexpr (std::is_same_v<T, bool>)
        return !v;
    else if constexpr (std::is_same_v<T, std::string>)
        return v + "~kept";
    else if constexpr (std::is_same_v<T, std::wstring>)
        return v + L"~kept";
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(v) + 1);
    else
        return static_cast<T>(v + 1);
}

// The i-th sample a setter writes (i = 0, 1): two distinct values of T, so
// that at least one differs from any default.
template <class T>
T rowSample(int i)
{
    if constexpr (std::is_same_v<T, bool>)
        return i == 0;
    else if constexpr (std::is_same_v<T, std::string>)
        return i == 0 ? "row sample" : "other sample";
    else if constexpr (std::is_same_v<T, std::wstring>)
        return i == 0 ? L"row sample \u00e9\u4e2d" : L"other sample";
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(i == 0 ? 1 : 2);
    else
        return static_cast<T>(i == 0 ? 7 : 3);
}

// The stored key of a row as text: a name as it is, a numbered property as
// its number.
inline std::string rowKey(const std::string& name) { return name; }
inline std::string rowKey(const char* name) { return name; }
template <class N, class = std::enable_if_t<std::is_integral_v<N> || std::is_enum_v<N>>>
std::string rowKey(N number)
{
    return rowText(number);
}

enum class RowShape { Get, Set, Flag, Remove, Own };

template <class E>
struct RowCase {
    RowShape shape = RowShape::Get;
    std::string cls;     // the Class column
    std::string fn;      // the operation (a flag row: its test)
    std::string nameId;  // the name column as written
    std::string key;     // the stored key: the name's text, or the number
    unsigned long code = 0;
    YkAbsent absent = YkAbsent::Default;
    YkPit pit = YkPit::Keep;
    YkHow how = YkHow::Plain;
    std::string defText;  // def as text (Get rows)
    long slot = -1;       // the operation's table entry (-1: plain member)
    std::string argText;  // the `arg` column as written
    // An AbsentStatus getter: the status its absence answers.
    std::optional<long> absentStatus;
    // A Bounded or Ranged setter: its range (low, high).
    std::vector<long> bounds;
    // A getter's or setter's operation, a member pointer of its exact type
    // (RowCases.h), for a test that calls it with values of its own.
    std::any op;
    // Get rows: the def column as written.
    std::string defColumn;
    // What the expansion's view made of the row's types (RowCases.h).
    std::any typed;

    // Get: reads into a value that holds rowOther(def) first; hands out the
    // value as text and whether it is still that sentinel.
    std::function<int(E&, std::string& shown, bool& kept)> read;
    // Set: writes rowSample(i); `sent` receives the sample as text.
    std::function<int(E&, int i, std::string& sent)> write;
    // Flag: the test and the two changes.
    std::function<int(E&, bool&)> test;
    std::function<int(E&)> on, off;
    // Remove.
    std::function<int(E&)> remove;

    // ---- Columns a walk reads beyond the walker's checks (RowCases.h).
    // Get and Set: the T and R columns as written.
    std::string typeText, storedTypeText;
    // Flag: when a change reaches the back end, the bit, and the table
    // entries of the set and clear operations by name.
    YkFlagWrite flagWrite = YkFlagWrite::Deferred;
    unsigned long bit = 0;
    std::map<std::string, long> changeSlots;
};

// A stored value as the harness sees it.
struct RowStored {
    std::string name;
    unsigned long code = 0;
    std::string value;
};

template <class E>
struct RowHarness {
    // Empties the store and the back end's scripts (called before each row).
    std::function<void()> restart;
    // A fresh entity over the store.
    std::function<std::unique_ptr<E>()> make;
    // The value stored under a key, or nothing.
    std::function<std::optional<RowStored>(const std::string& key)> stored;
    // Stores a value under a key (for the remover rows).
    std::function<void(const std::string& key, unsigned long code, const std::string& value)> put;
    // The preserve-PIT flag the last write carried, where the back end sees it.
    std::function<std::optional<bool>()> lastWritePit;
    // The text the name table gives a name id, where the test can look it up.
    std::function<std::optional<std::string>(const std::string& nameId)> literalOf;
    // The status a Keep or NotFound read answers (YK_PROP_NOT_FOUND unless
    // the class says otherwise).
    int notFoundStatus = YK_PROP_NOT_FOUND;
    // The pinned table entries by operation name, where the test pins them.
    std::map<std::string, long> pinnedSlots;
    // Rows whose `how` the walker does not check generically: the whole
    // check of such a row (absence, round trip) is the harness's.
    std::function<bool(const RowCase<E>&)> ownCheck;
    std::function<void(const RowCase<E>&)> extra;
    // Getters of other `how` values that read back what a setter of the same
    // class and key wrote (Plain, Preset, KeepErrors and
    // AbsentStatus getters always do).
    std::function<bool(const RowCase<E>& getter)> readsBack;
};

// ---- Makers: each expands one row of a table into a RowCase.

template <class E, class T, class Get>
RowCase<E> rowGet(const char* cls, const char* fn, const char* nameId, std::string key, unsigned long code,
                  YkAbsent absent, const T& def, YkHow how, Get get, long slot = -1)
{
    RowCase<E> c;
    c.shape = RowShape::Get;
    c.cls = cls;
    c.fn = fn;
    c.nameId = nameId;
    c.key = std::move(key);
    c.code = code;
    c.absent = absent;
    c.how = how;
    c.defText = rowText(def);
    c.slot = slot;
    c.read = [def, get](E& e, std::string& shown, bool& kept) {
        T value = rowOther(def);
        const T sentinel = value;
        int status = get(e, value);
        shown = rowText(value);
        kept = rowText(sentinel) == shown;
        return status;
    };
    return c;
}

template <class E, class T, class Set>
RowCase<E> rowSet(const char* cls, const char* fn, const char* nameId, std::string key, unsigned long code, YkPit pit,
                  YkHow how, Set set, long slot = -1)
{
    RowCase<E> c;
    c.shape = RowShape::Set;
    c.cls = cls;
    c.fn = fn;
    c.nameId = nameId;
    c.key = std::move(key);
    c.code = code;
    c.pit = pit;
    c.how = how;
    c.slot = slot;
    c.write = [set](E& e, int i, std::string& sent) {
        T sample = rowSample<T>(i);
        sent = rowText(sample);
        return set(e, sample);
    };
    return c;
}

template <class E>
RowCase<E> rowFlag(const char* cls, const char* is, const char* nameId, std::string key, unsigned long code,
                   std::function<int(E&, bool&)> test, std::function<int(E&)> on, std::function<int(E&)> off,
                   long slot = -1)
{
    RowCase<E> c;
    c.shape = RowShape::Flag;
    c.cls = cls;
    c.fn = is;
    c.nameId = nameId;
    c.key = std::move(key);
    c.code = code;
    c.slot = slot;
    c.test = std::move(test);
    c.on = std::move(on);
    c.off = std::move(off);
    return c;
}

template <class E>
RowCase<E> rowRemove(const char* cls, const char* fn, const char* nameId, std::string key, unsigned long code,
                     std::function<int(E&)> remove, long slot = -1)
{
    RowCase<E> c;
    c.shape = RowShape::Remove;
    c.cls = cls;
    c.fn = fn;
    c.nameId = nameId;
    c.key = std::move(key);
    c.code = code;
    c.slot = slot;
    c.remove = std::move(remove);
    return c;
}

// The walker's view of the properties of one entity of a property store
// (tests/support/PropertyStore.h): the value stored under exactly the row's
// key (a name stored in another case is not the row's).
template <class Store>
std::function<std::optional<RowStored>(const std::string&)> storedIn(const Store& store, unsigned long id)
{
    return [&store, id](const std::string& key) -> std::optional<RowStored> {
        const auto* p = store.find(id, key);
        if (p == nullptr || p->name != key) return std::nullopt;
        return RowStored{p->name, p->type, p->value};
    };
}

// The same, and storing a value under a key, as the harness's store.
template <class E, class Store>
void rowStoreOf(RowHarness<E>& h, Store& store, unsigned long id)
{
    h.stored = storedIn(store, id);
    h.put = [&store, id](const std::string& key, unsigned long code, const std::string& value) {
        store.put(id, key, code, value);
    };
}

// ---- The walk.

template <class E>
void walkRows(const std::vector<RowCase<E>>& rows, const RowHarness<E>& h)
{
    ASSERT_FALSE(rows.empty()) << "the table expanded to no rows";
    auto getterOf = [&](const RowCase<E>& set) -> const RowCase<E>* {
        for (const RowCase<E>& r : rows)
            if (r.shape == RowShape::Get && r.cls == set.cls && r.key == set.key &&
                (r.how == YkHow::Plain || r.how == YkHow::Preset ||
                 r.how == YkHow::KeepErrors || r.how == YkHow::AbsentStatus || (h.readsBack && h.readsBack(r))))
                return &r;
        return nullptr;
    };
    for (const RowCase<E>& row : rows) {
        SCOPED_TRACE(row.cls + "::" + row.fn);
        if (h.literalOf && !row.nameId.empty()) {
            if (std::optional<std::string> literal = h.literalOf(row.nameId)) {
                EXPECT_EQ(row.key, *literal) << "the key is not the name table's text of " << row.nameId;
            }
        }
        auto pinned = h.pinnedSlots.find(row.fn);
        if (pinned != h.pinnedSlots.end()) {
            EXPECT_EQ(row.slot, pinned->second) << "table entry";
        }
        if (h.extra) h.extra(row);
        if (h.ownCheck && h.ownCheck(row)) continue;

        h.restart();
        switch (row.shape) {
        case RowShape::Get: {
            if (row.absent == YkAbsent::Pass) break;
            std::unique_ptr<E> e = h.make();
            std::string shown;
            bool kept = false;
            int status = row.read(*e, shown, kept);
            if (row.absentStatus) {
                EXPECT_EQ(status, *row.absentStatus) << "status of an absent value";
                if (row.absent == YkAbsent::Keep)
                    EXPECT_TRUE(kept) << "an absent value changed the caller's value to " << shown;
                else
                    EXPECT_EQ(shown, row.defText);
                break;
            }
            // An AbsentOk getter answers 0 where others answer "not found".
            const int notFound = row.how == YkHow::AbsentOk ? 0 : h.notFoundStatus;
            switch (row.absent) {
            case YkAbsent::Default:
            case YkAbsent::DefaultClearText:
                EXPECT_EQ(status, 0);
                EXPECT_EQ(shown, row.defText);
                break;
            case YkAbsent::NotFound:
                EXPECT_EQ(status, notFound);
                EXPECT_EQ(shown, row.defText);
                break;
            case YkAbsent::Keep:
                EXPECT_EQ(status, notFound);
                EXPECT_TRUE(kept) << "an absent value changed the caller's value to " << shown;
                break;
            case YkAbsent::Pass:
                break;
            }
            break;
        }
        case RowShape::Set: {
            const RowCase<E>* getter = getterOf(row);
            for (int i = 0; i < 2; ++i) {
                std::unique_ptr<E> e = h.make();
                std::string sent;
                ASSERT_EQ(row.write(*e, i, sent), 0) << "sample " << i;
                std::optional<RowStored> s = h.stored(row.key);
                ASSERT_TRUE(s.has_value()) << "nothing stored under " << row.key;
                EXPECT_EQ(s->code, row.code) << "type code";
                if (h.lastWritePit && row.pit != YkPit::Keep) {
                    std::optional<bool> pit = h.lastWritePit();
                    if (pit) {
                        EXPECT_EQ(*pit, row.pit != YkPit::Off) << "preserve-PIT flag of the write";
                    }
                }
                if (getter) {
                    std::unique_ptr<E> fresh = h.make();
                    std::string shown;
                    bool kept = false;
                    EXPECT_EQ(getter->read(*fresh, shown, kept), 0) << "read back by " << getter->fn;
                    EXPECT_EQ(shown, sent) << "read back by " << getter->fn;
                }
            }
            break;
        }
        case RowShape::Flag: {
            std::unique_ptr<E> e = h.make();
            bool value = false;
            EXPECT_EQ(row.on(*e), 0);
            EXPECT_EQ(row.test(*e, value), 0);
            EXPECT_TRUE(value);
            EXPECT_EQ(row.off(*e), 0);
            value = true;
            EXPECT_EQ(row.test(*e, value), 0);
            EXPECT_FALSE(value);
            break;
        }
        case RowShape::Remove: {
            ASSERT_TRUE(h.put) << "the harness cannot store a value for a remover";
            h.put(row.key, row.code, "1");
            std::unique_ptr<E> e = h.make();
            EXPECT_EQ(row.remove(*e), 0);
            EXPECT_FALSE(h.stored(row.key).has_value()) << row.key << " is still stored";
            break;
        }
        case RowShape::Own:
            break;
        }
    }
}

// ---- Checks a walk's `extra` shares.

// The walker's look-up of a name table held as a map from name ids to texts.
inline std::function<std::optional<std::string>(const std::string&)> literalsOf(
    std::map<std::string, std::string> table)
{
    return [table = std::move(table)](const std::string& id) -> std::optional<std::string> {
        auto found = table.find(id);
        if (found == table.end()) return std::nullopt;
        return found->second;
    };
}

// The same over the name texts `fill` puts into the map (a test fills it
// from the name tables its rows take their names from).
template <class Fill>
std::function<std::optional<std::string>(const std::string&)> rowLiterals(Fill fill)
{
    std::map<std::string, std::string> names;
    fill(names);
    return literalsOf(std::move(names));
}

// A writer of whole numbers for a setter of R on E (none for a setter of
// anything else): bounds checks write values a table names as numbers.
template <class R, class E, class F>
std::function<int(E&, long)> rowNumberWriter(F set)
{
    if constexpr (std::is_arithmetic_v<R>)
        return [set](E& e, long v) {
            R value = static_cast<R>(v);
            return set(e, value);
        };
    else
        return nullptr;
}

// A read of `row` on `e` while the store's load (operation 5) fails: the
// read and `entity` answer 0x5151 "load failed", and the value is kept, or,
// for a Preset row where `presetShown` is given, shows that text.
template <class E, class Store, class Entity>
void rowLoadFails(const RowCase<E>& row, E& e, Store& store, Entity& entity,
                  const std::optional<std::string>& presetShown = std::nullopt)
{
    store.fail(5, 0x5151, "load failed");
    std::string shown;
    bool kept = false;
    EXPECT_EQ(row.read(e, shown, kept), 0x5151);
    EXPECT_EQ(entity.getStatus(), 0x5151);
    EXPECT_EQ(entity.getErrorString(), "load failed");
    if (row.how == YkHow::Preset && presetShown)
        EXPECT_EQ(shown, *presetShown);
    else
        EXPECT_TRUE(kept) << "a failing load changed the value to " << shown;
}

// A write of sample 0 of `row` that succeeds: the value's own text is stored
// under the row's key, for the entity of `id`.
template <class E, class Store>
void rowWriteStores(const RowCase<E>& row, E& e, Store& store, unsigned long id)
{
    std::string sent;
    ASSERT_EQ(row.write(e, 0, sent), 0);
    const auto* s = store.find(id, row.key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->value, sent) << "stored text";
    EXPECT_EQ(s->name, row.key) << "stored name";
}

// A write of `row` on `e` while the store's write (operation 6) fails: the
// write and `entity` answer 0x6161 "write failed" and nothing is stored for
// the entity of `id`.
template <class E, class Store, class Entity>
void rowWriteFails(const RowCase<E>& row, E& e, Store& store, unsigned long id, Entity& entity, int sample = 0)
{
    store.fail(6, 0x6161, "write failed");
    std::string sent;
    EXPECT_EQ(row.write(e, sample, sent), 0x6161);
    EXPECT_EQ(entity.getStatus(), 0x6161);
    EXPECT_EQ(entity.getErrorString(), "write failed");
    EXPECT_EQ(store.find(id, row.key), nullptr) << "a failed write stored " << row.key;
}

}  // namespace tb
