// The typed accessors of ClientProperties, walked row by row from their
// table (AppMgr/rows/ClientPropertiesRows.def) with the walker of the
// accessor tables (RowWalker.h): every row's absence, round trip, stored
// name, type code and preserve-PIT flag, and its entry in the table of
// virtual operations. Besides the walker's checks, each row gets those of
// its own behaviour: every getter on an absent property, on stored texts and
// on a failed load; every setter's stored name, type code, text and write
// flag, a failed write, and the round trip through every getter of the same
// key; every removal's stored name and type code; and the cache after a
// write or removal: kept in place elsewhere, loaded again on the Ruvadare.
#include <any>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/Platform.h"
#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow
#include "ClientBackend.h"
#include "RowCases.h"
#include "VirtualTable.h"
#include "entities/ClientAccessorKeys.h"

// The unit's own name constants, as the library's unit builds them (the
// exported ones come with AppMgr/ClientProperties.h).
#define YK_PROPNAME_SHARED(id, literal) static const std::string id(literal);
#define YK_PROPNAME_UNIT(id, literal) static const std::string id(literal);
#include "names/ClientPropNames.def"

namespace {

using CP = ClientProperties;
using Row = tb::RowCase<CP>;
constexpr unsigned long kClient = 42;
void* const kCtx = reinterpret_cast<void*>(0xc0ffee);
constexpr int kLoadFailed = 0x7010;
constexpr int kWriteFailed = 0x7011;

bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// What a reader of type R makes of a stored text, by the stated rules: the
// bool rule; a number from the start of the text in the reader's width (0
// without one); a text unchanged.
template <class R>
R parse(const std::string& text)
{
    if constexpr (std::is_same<R, std::string>::value) {
        return text;
    } else if constexpr (std::is_same<R, bool>::value) {
        return !(text.empty() || text[0] == '0' || text == "false");
    } else if constexpr (std::is_floating_point<R>::value) {
        return static_cast<R>(std::strtod(text.c_str(), nullptr));
    } else if constexpr (std::is_signed<R>::value) {
        return static_cast<R>(std::strtoll(text.c_str(), nullptr, 10));
    } else {
        return static_cast<R>(std::strtoull(text.c_str(), nullptr, 10));
    }
}

// A delivered value as text, for comparison.
template <class T>
std::string shown(const T& value)
{
    if constexpr (std::is_same<T, std::string>::value) return value;
    else if constexpr (std::is_same<T, bool>::value) return value ? "true" : "false";
    else if constexpr (std::is_enum<T>::value) return std::to_string(static_cast<long long>(value));
    else return std::to_string(value);
}

// A sentinel a getter must not touch.
template <class T>
T sentinel()
{
    if constexpr (std::is_same<T, std::string>::value) return "untouched";
    else if constexpr (std::is_same<T, bool>::value) return true;
    else return static_cast<T>(77);
}

template <class T, class D>
T asT(const D& d)
{
    return static_cast<T>(d);
}

// How a getter behaves when the load fails.
enum class OnFailure { Keeps, False, Fills };

// The checks of the rows' own behaviours, by operation.
struct Reader {
    std::string fn;
    std::string key;
    // Reads with a fresh object: the delivered value as text, the status.
    std::function<std::string(int&)> read;
    // What it delivers for a stored text.
    std::function<std::string(const std::string&)> expect;
};
struct GetterCheck {
    Reader reader;
    std::string absentShown;
    int absentStatus = 0;
    int absentStored = 0;
    OnFailure onFailure = OnFailure::Keeps;
    std::string failedShown;  // Fills: what a failed load leaves
    std::string sentinelShown;
    std::function<std::string(CP&, int&)> readWith;
};
struct Write {
    std::string label;
    std::string key;
    std::string text;
    bool pit = false;
    int storedCode = 0;
    std::function<int(CP&)> write;
};
struct Remover {
    std::string fn;
    std::string key;
    int code = 0;
    std::function<int(CP&)> remove;
};

// The values of the constants the table's arg and bit columns name; any
// other column is a literal (a quoted text without its quotes).
std::string columnValue(const std::string& column)
{
    static const std::map<std::string, std::string> named = {
        {"YK_CLIENT_DEDUP_OFF", std::to_string(static_cast<long long>(YK_CLIENT_DEDUP_OFF))},
        {"YK_CA_DATA_SECURITY_MARKER", YK_CA_DATA_SECURITY_MARKER},
        {"YK_PROP_JOB_THROTTLE_ENABLED", std::to_string(YK_PROP_JOB_THROTTLE_ENABLED)},
        {"YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS", std::to_string(YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS)},
    };
    auto it = named.find(column);
    if (it != named.end()) return it->second;
    if (column.size() >= 2 && column.front() == '"') return column.substr(1, column.size() - 2);
    return column;
}

// Whether a value of R converts to T.
template <class T, class R, class = void>
struct Castable : std::false_type {};
template <class T, class R>
struct Castable<T, R, std::void_t<decltype(static_cast<T>(std::declval<R>()))>> : std::true_type {};

template <class T, class R>
T castTo(const R& value)
{
    if constexpr (Castable<T, R>::value) {
        return static_cast<T>(value);
    } else {
        ADD_FAILURE() << "a read of this row's stored type does not give its type";
        return T{};
    }
}

// The value as the row stores it (a text as it is).
template <class R, class V>
auto storedAs(const V& value)
{
    if constexpr (std::is_same<R, std::string>::value) return std::string(value);
    else return static_cast<R>(value);
}

// A setter's own operation with a value of the test's choosing.
template <class V>
std::function<int(CP&, V)> setterOf(const Row& c)
{
    using ByValue = int (CP::*)(V, void*);
    using ByRef = int (CP::*)(const V&, void*);
    if (const ByValue* m = std::any_cast<ByValue>(&c.op)) return [m = *m](CP& cp, V v) { return (cp.*m)(v, kCtx); };
    if (const ByRef* m = std::any_cast<ByRef>(&c.op)) return [m = *m](CP& cp, V v) { return (cp.*m)(v, kCtx); };
    ADD_FAILURE() << "no operation of " << c.fn;
    return [](CP&, V) { return -1; };
}

// The checks of a getter row, from its types and columns.
template <class T, class R>
GetterCheck getterCheck(const Row& c)
{
    using Getter = int (CP::*)(T&, void*);
    const Getter* found = std::any_cast<Getter>(&c.op);
    if (found == nullptr) {
        ADD_FAILURE() << "no operation of " << c.fn;
        return {};
    }
    const Getter m = *found;
    const YkHow how = c.how;
    GetterCheck g;
    const T d = parse<T>(c.defText);
    g.absentShown = shown(d);
    g.absentStatus = c.absent == YkAbsent::NotFound || c.absent == YkAbsent::Keep ? YK_PROP_NOT_FOUND : 0;
    g.absentStored = how == YkHow::ByType ? 0 : g.absentStatus;
    if (c.absent == YkAbsent::Keep) g.absentShown = shown(sentinel<T>());
    if (how == YkHow::Preset) {
        g.onFailure = OnFailure::Fills;
        g.failedShown = shown(d);
    } else if (how == YkHow::FailedValue) {
        g.onFailure = OnFailure::Fills;
        g.failedShown = shown(parse<T>(columnValue(c.argText)));
    } else if (how == YkHow::ClientIdDefault) {
        if constexpr (std::is_arithmetic<T>::value) {
            g.absentShown = shown(asT<T>(kClient));
        } else {
            ADD_FAILURE() << "a client id default of a value that is no number";
        }
    } else if (how == YkHow::NotEqual || how == YkHow::Equals) {
        g.onFailure = OnFailure::False;
    }
    std::function<T(const std::string&)> expect;
    if (how == YkHow::NotEqual || how == YkHow::Equals) {
        if constexpr (std::is_same<T, bool>::value) {
            const R against = parse<R>(columnValue(c.argText));
            const bool equal = how == YkHow::Equals;
            expect = [against, equal](const std::string& t) { return (parse<R>(t) == against) == equal; };
        } else {
            ADD_FAILURE() << "a comparison reads a flag";
        }
    } else if (how == YkHow::NonZero) {
        expect = [d](const std::string& t) {
            T v = castTo<T>(parse<R>(t));
            return v == T{} ? d : v;
        };
    } else {
        expect = [](const std::string& t) { return castTo<T>(parse<R>(t)); };
    }
    g.sentinelShown = shown(sentinel<T>());
    g.readWith = [m](CP& cp, int& status) {
        T value = sentinel<T>();
        status = (cp.*m)(value, kCtx);
        return shown(value);
    };
    g.reader.fn = c.fn;
    g.reader.key = c.key;
    g.reader.read = [m](int& status) {
        CP cp(kClient);
        T value = sentinel<T>();
        status = (cp.*m)(value, kCtx);
        return shown(value);
    };
    g.reader.expect = [expect](const std::string& t) { return expect ? shown(expect(t)) : std::string("?"); };
    return g;
}

// The writes and removals of a setter row with a value (V as the walker
// holds it, written as R), and the text each sample is stored as.
struct SetterChecks {
    std::vector<Write> writes;
    std::vector<Remover> removers;
    std::function<std::string(int sample)> stored;
};

// The walker's view of the rows: a const char* setter takes the walker's
// text; and each getter's and setter's checks are made from its types.
struct ClientRows {
    template <class T>
    using Of = std::conditional_t<std::is_same<T, const char*>::value, std::string, T>;
    template <class T, class Call>
    static int read(Of<T>& seen, const Call& call)
    {
        return call(seen);
    }
    template <class T, class Call>
    static int write(Of<T>& value, const Call& call)
    {
        if constexpr (std::is_same<T, const char*>::value) {
            const char* text = value.c_str();
            return call(text);
        } else {
            return call(value);
        }
    }
    template <tb::RowShape S, class T, class R>
    static std::any typed(const Row& c)
    {
        if constexpr (S == tb::RowShape::Get)
            return getterCheck<T, R>(c);
        else
            return setterChecks<T, R>(c);
    }

    template <class V, class R>
    static SetterChecks setterChecks(const Row& c)
    {
        using Held = Of<V>;
        SetterChecks s;
        const bool pit = c.pit == YkPit::On;
        const int code = static_cast<int>(c.code);
        s.stored = [](int i) { return tb::rowText(storedAs<R>(tb::rowSample<Held>(i))); };
        s.writes.push_back({c.fn, c.key, getStringValue(storedAs<R>(tb::rowSample<Held>(0))), pit, code,
                            [write = c.write](CP& cp) {
                                std::string sent;
                                return write(cp, 0, sent);
                            }});
        if constexpr (std::is_same<V, const char*>::value) {
            const std::function<int(CP&, const char*)> set = setterOf<const char*>(c);
            s.writes.push_back({c.fn + " (null)", c.key, "", pit, code, [set](CP& cp) { return set(cp, nullptr); }});
        }
        if (c.how == YkHow::RemoveOn) {
            if constexpr (std::is_arithmetic<V>::value) {
                const V arg = parse<V>(columnValue(c.argText));
                const std::function<int(CP&, V)> set = setterOf<V>(c);
                s.removers.push_back(
                    {c.fn + "(" + c.argText + ")", c.key, code, [set, arg](CP& cp) { return set(cp, arg); }});
            } else {
                ADD_FAILURE() << c.fn << ": a value that removes the property is a number";
            }
        }
        return s;
    }
};

class AccessorTableTest : public tb::ClientBackendTest {
protected:
    std::vector<Row> rows;
    std::map<std::string, GetterCheck> getters;
    std::map<std::string, std::vector<Write>> writes;
    std::map<std::string, std::vector<Remover>> removers;
    std::map<std::string, long> pinned;
    // The second operation of each flag row (its switch), a plain member.
    std::vector<std::pair<std::string, long>> switches;

    // Removals (slot 8) are served here: each record's name and type code
    // is kept, then the name leaves the store; removeFails answers once.
    std::vector<std::pair<std::string, unsigned long>> removed;
    int removeFails = 0;
    void SetUp() override
    {
        tb::ClientBackendTest::SetUp();
        backend().on<ClientInterface, 8>([this](unsigned long id, const std::list<const ApplProperty*>& records,
                                                bool, std::string& err, void*, int*) -> int {
            if (removeFails != 0) {
                err = "removal refused";
                return std::exchange(removeFails, 0);
            }
            std::vector<tb::StoredProperty> kept = store.properties(id);
            for (const ApplProperty* r : records) {
                removed.emplace_back(r->getNameString(), r->getType());
                for (auto it = kept.begin(); it != kept.end();)
                    it = sameName(it->name, r->getNameString()) ? kept.erase(it) : it + 1;
            }
            store.clear();
            for (const tb::StoredProperty& p : kept) store.put(id, p.name, p.type, p.value, p.propId);
            return 0;
        });
    }

    // The entries the rows' operations must have, in table order: the next
    // of the current virtual run, or none. Each virtual run follows the
    // hand-written operation before it (runs 3 to 6 follow one another); the
    // plain rows come last, out of the table.
    void pinInTableOrder()
    {
        const std::map<std::string, long> runStarts = {
            {"isVirtualClient", tb::tableEntry(&CP::setUndeletedPlatform) + 1},
            {"getDataEncType", tb::tableEntry(&CP::GetPackageInstallState) + 1},
            {"getStrProperty", tb::tableEntry(&CP::createDefaults) + 1},
            {"getProxyForExchange", tb::tableEntry(&CP::getClientInfoWithProperty) + 1},
            {"getNasCapabilities", -1},
        };
        long next = 0;
        for (const Row& row : rows) {
            auto start = runStarts.find(row.fn);
            if (start != runStarts.end()) next = start->second;
            pinned[row.fn] = next;
            if (next >= 0) ++next;
        }
    }

    // The checks of each row's own behaviour, from its case.
    void takeGetter(const Row& row)
    {
        const GetterCheck* g = std::any_cast<GetterCheck>(&row.typed);
        ASSERT_NE(g, nullptr) << row.fn;
        getters[row.fn] = *g;
    }
    void takeSetter(Row& row)
    {
        const SetterChecks* found = std::any_cast<SetterChecks>(&row.typed);
        ASSERT_NE(found, nullptr) << row.fn;
        const SetterChecks& s = *found;
        for (const Write& w : s.writes) writes[row.fn].push_back(w);
        for (const Remover& r : s.removers) removers[row.fn].push_back(r);
        // The walker reads back the sample as it is stored.
        row.write = [write = row.write, stored = s.stored](CP& e, int i, std::string& sent) {
            const int status = write(e, i, sent);
            sent = stored(i);
            return status;
        };
    }
    // A setter without a value: fn(ctx) writes arg (a flag as "1"/"0").
    void takeFixed(const Row& row)
    {
        const std::string text = row.argText == "true" ? "1" : row.argText == "false" ? "0" : row.argText;
        writes[row.fn].push_back({row.fn, row.key, text, false, static_cast<int>(row.code), [row](CP& cp) {
                                      std::string sent;
                                      return row.write(cp, 0, sent);
                                  }});
    }
    void takeFlag(const Row& row)
    {
        using Switch = int (CP::*)(bool, void*);
        const Switch* change = std::any_cast<Switch>(&row.op);
        ASSERT_NE(change, nullptr) << row.fn << " switches with set(bool, ctx)";
        switches.emplace_back(row.fn + " (switch)", tb::tableEntry(*change));
        const unsigned long long bit = std::stoull(columnValue(row.argText));
        GetterCheck g;
        g.absentShown = shown(false);
        g.sentinelShown = shown(true);
        g.readWith = [test = row.test](CP& cp, int& status) {
            bool value = true;
            status = test(cp, value);
            return shown(value);
        };
        g.reader = {row.fn, row.key,
                    [test = row.test](int& status) {
                        CP cp(kClient);
                        bool value = true;
                        status = test(cp, value);
                        return shown(value);
                    },
                    [bit](const std::string& t) {
                        return shown((static_cast<unsigned int>(parse<unsigned long>(t)) & bit) != 0);
                    }};
        getters[row.fn] = g;
        writes[row.fn].push_back({row.fn + " (on)", row.key, std::to_string(bit), false, static_cast<int>(row.code),
                                  row.on});
    }
    void takeRemover(const Row& row)
    {
        removers[row.fn].push_back({row.fn, row.key, static_cast<int>(row.code), row.remove});
    }

    void expand();
    // The whole walk: the walker's checks and those of each row's behaviour.
    tb::RowHarness<CP> harness();
    void checkGetter(const GetterCheck& g);
    void checkWrite(const Write& w);
    void checkRemover(const Remover& r);
};

void AccessorTableTest::expand()
{
#define YK_CASE_ENTITY CP
#define YK_CASE_KEY(name) std::string(name)
#define YK_CASE_CTX kCtx
#undef YK_CASE_VIEW
#define YK_CASE_VIEW ClientRows
#define YK_ROW YK_CASE
#define YK_ROW_OWN YK_CASE_OWN_ENTRY
#include "AppMgr/rows/ClientPropertiesRows.def"
#include "RowCasesEnd.h"
#undef YK_CASE_VIEW
#define YK_CASE_VIEW tb::RowSame
    pinInTableOrder();
    for (Row& row : rows) {
        switch (row.shape) {
        case tb::RowShape::Get:
            takeGetter(row);
            break;
        case tb::RowShape::Set:
            if (row.how == YkHow::Fixed)
                takeFixed(row);
            else
                takeSetter(row);
            break;
        case tb::RowShape::Flag:
            takeFlag(row);
            break;
        case tb::RowShape::Remove:
            takeRemover(row);
            break;
        case tb::RowShape::Own:
            break;
        }
    }
}

// The text the client's name table gives a constant, by its identifier.
std::optional<std::string> literalOf(const std::string& nameId)
{
    size_t count = 0;
    const YkPropNameRow* table = ykClientPropNameTable(count);
    for (size_t i = 0; i < count; ++i)
        if (nameId == table[i].identifier) return std::string(table[i].literal, table[i].length);
    return std::nullopt;
}

tb::RowHarness<CP> AccessorTableTest::harness()
{
    tb::RowHarness<CP> h;
    h.restart = [this] { store.clear(); };
    h.make = [] { return std::make_unique<CP>(kClient); };
    h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
        const tb::StoredProperty* p = store.find(kClient, key);
        if (p == nullptr) return std::nullopt;
        return tb::RowStored{p->name, p->type, p->value};
    };
    h.put = [this](const std::string& key, unsigned long code, const std::string& value) {
        store.put(kClient, key, code, value);
    };
    h.lastWritePit = [this]() -> std::optional<bool> {
        auto calls = clientCalls<7>();
        if (calls.empty()) return std::nullopt;
        return calls.back().arg<bool>(2);
    };
    h.literalOf = literalOf;
    h.pinnedSlots = pinned;
    // The client-id default follows the object: its own check.
    h.ownCheck = [](const Row& row) { return row.how == YkHow::ClientIdDefault; };
    h.extra = [this](const Row& row) {
        auto g = getters.find(row.fn);
        if (g != getters.end()) checkGetter(g->second);
        auto w = writes.find(row.fn);
        if (w != writes.end())
            for (const Write& each : w->second) checkWrite(each);
        auto r = removers.find(row.fn);
        if (r != removers.end())
            for (const Remover& each : r->second) checkRemover(each);
    };
    return h;
}

void AccessorTableTest::checkGetter(const GetterCheck& g)
{
    // Absent: the row's default and status.
    store.clear();
    {
        CP cp(kClient);
        int status = -1;
        EXPECT_EQ(g.readWith(cp, status), g.absentShown);
        EXPECT_EQ(status, g.absentStatus);
        EXPECT_EQ(cp.getErrorCode(), g.absentStored);
    }
    // A failed load: the load's status; the value as the row says.
    store.fail(6, kLoadFailed, "load failed");
    {
        CP cp(kClient);
        int status = -1;
        const std::string value = g.readWith(cp, status);
        EXPECT_EQ(status, kLoadFailed);
        EXPECT_EQ(cp.getErrorString(), "load failed");
        const std::string want = g.onFailure == OnFailure::Keeps ? g.sentinelShown
                                 : g.onFailure == OnFailure::Fills ? g.failedShown
                                                                   : shown(false);
        EXPECT_EQ(value, want);
    }
    // Stored texts, found whatever the letter case of the stored name.
    for (const char* text : {"7", "-1", "0", "12abc", "", "x", "true"}) {
        SCOPED_TRACE(std::string("stored '") + text + "'");
        store.clear();
        std::string upper = g.reader.key;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        store.put(kClient, upper, 1, text);
        int status = -1;
        EXPECT_EQ(g.reader.read(status), g.reader.expect(text));
        EXPECT_EQ(status, 0);
    }
}

// Writes with the setter and checks the stored record and the write flag;
// then the round trip through every getter of the key, and a failed write.
void AccessorTableTest::checkWrite(const Write& w)
{
    SCOPED_TRACE(w.label);
    store.clear();
    CP cp(kClient);
    const std::size_t before = clientCalls<7>().size();
    EXPECT_EQ(w.write(cp), 0);
    const tb::StoredProperty* p = store.find(kClient, w.key);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, w.key);
    EXPECT_EQ(p->type, static_cast<unsigned long>(w.storedCode));
    EXPECT_EQ(p->value, w.text);
    auto calls = clientCalls<7>();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().arg<bool>(2), w.pit);
    EXPECT_EQ(calls.back().ctx, kCtx);
    for (const auto& entry : getters) {
        const Reader& g = entry.second.reader;
        if (!sameName(g.key, w.key)) continue;
        SCOPED_TRACE("read back by " + g.fn);
        int status = -1;
        EXPECT_EQ(g.read(status), g.expect(w.text));
        EXPECT_EQ(status, 0);
    }
    // A failed write is reported and stored; the flag is back.
    store.fail(7, kWriteFailed, "refused");
    EXPECT_EQ(w.write(cp), kWriteFailed);
    EXPECT_EQ(cp.getErrorCode(), kWriteFailed);
    EXPECT_EQ(cp.getErrorString(), "refused");
}

void AccessorTableTest::checkRemover(const Remover& r)
{
    SCOPED_TRACE(r.fn);
    store.clear();
    store.put(kClient, r.key, static_cast<unsigned long>(r.code), "5");
    store.put(kClient, "Other", 1, "kept");
    CP cp(kClient);
    ASSERT_EQ(cp.init(kCtx), 0);
    removed.clear();
    EXPECT_EQ(r.remove(cp), 0);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].first, r.key);
    EXPECT_EQ(removed[0].second, static_cast<unsigned long>(r.code));
    EXPECT_EQ(store.find(kClient, r.key), nullptr);
    EXPECT_NE(store.find(kClient, "Other"), nullptr);
    EXPECT_EQ(cp.getErrorCode(), 0);
    // Gone from the cache as well.
    std::string text = "untouched";
    EXPECT_EQ(cp.getStrProperty(r.key, text, kCtx), 0);
    EXPECT_EQ(text, "");

    removeFails = kWriteFailed;
    EXPECT_EQ(r.remove(cp), kWriteFailed);
    EXPECT_EQ(cp.getErrorCode(), kWriteFailed);
    EXPECT_EQ(cp.getErrorString(), "removal refused");
}

TEST_F(AccessorTableTest, EveryRowWalksAsItsColumnsAndItsBehaviourSay)
{
    expand();
    tb::walkRows(rows, harness());
    EXPECT_GT(getters.size(), 190u);
    EXPECT_GT(writes.size(), 190u);
    std::size_t removals = 0;
    for (const auto& r : removers) removals += r.second.size();
    EXPECT_EQ(removals, 14u);
    EXPECT_EQ(backend().live(), 0);
}

// Every plain row, the switches of the flag rows among them, stays out of
// the table of virtual operations (the walker checks each row's own entry).
TEST_F(AccessorTableTest, PlainRowsStayOutOfTheVirtualTable)
{
    expand();
    std::size_t plain = 0;
    for (const auto& p : pinned) plain += p.second == -1;
    for (const Row& row : rows) {
        if (pinned.at(row.fn) != -1) continue;
        EXPECT_EQ(row.slot, -1) << row.fn;
    }
    for (const auto& s : switches) EXPECT_EQ(s.second, -1) << s.first;
    EXPECT_GT(plain + switches.size(), 600u);
}

// A write or removal on a loaded cache: elsewhere the cache takes the change
// in place and nothing is loaded again; on the Ruvadare the cache is dropped
// and the next read loads everything again.
TEST_F(AccessorTableTest, AChangeReloadsTheCacheOnTheRuvadareOnly)
{
    expand();
    for (bool ruvadare : {false, true}) {
        SCOPED_TRACE(ruvadare ? "Ruvadare" : "client");
        setPlatformType(ruvadare ? 1 : 4);
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        PlatformInfoSingleton::getPlatformInfoSingleton();
        auto afterChange = [&](const std::string& fn, const std::string& key,
                               const std::function<int(CP&)>& change, const std::string& text) {
            SCOPED_TRACE(fn);
            store.clear();
            store.put(kClient, "Other", 1, "kept");
            CP cp(kClient);
            ASSERT_EQ(cp.init(kCtx), 0);
            const int before = loads();
            ASSERT_EQ(change(cp), 0);
            EXPECT_EQ(cp.arePropsInitialized(), !ruvadare);
            std::string value = "untouched";
            EXPECT_EQ(cp.getStrProperty(key, value, kCtx), 0);
            EXPECT_EQ(value, text);
            EXPECT_EQ(loads() - before, ruvadare ? 1 : 0);
        };
        for (const auto& w : writes)
            for (const Write& each : w.second) afterChange(each.label, each.key, each.write, each.text);
        for (const auto& r : removers)
            for (const Remover& each : r.second) afterChange(each.fn, each.key, each.remove, "");
    }
}

}  // namespace
