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
#include "RowWalker.h"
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

// A value given to a setter, and a sentinel a getter must not touch.
template <class V>
V sample(const char* fn)
{
    if constexpr (std::is_same<V, std::string>::value) return std::string("value of ") + fn;
    else if constexpr (std::is_same<V, bool>::value) return true;
    else return static_cast<V>(7);
}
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

// The value a setter takes, as the test holds it (a text for const char*).
template <class P>
using Held = std::conditional_t<std::is_same<std::decay_t<P>, const char*>::value, std::string,
                                std::remove_const_t<std::remove_reference_t<P>>>;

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

class AccessorTableTest : public tb::ClientBackendTest {
protected:
    std::vector<Row> rows;
    std::map<std::string, GetterCheck> getters;
    std::map<std::string, std::vector<Write>> writes;
    std::map<std::string, std::vector<Remover>> removers;
    std::map<std::string, long> pinned;
    // The second operation of each flag row (its switch), a plain member.
    std::vector<std::pair<std::string, long>> switches;
    // The next entry of the current virtual run, -1 in the plain section.
    long next = 0;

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

    // The entry a row's operation must have: the next of its run, or none.
    // Each virtual run follows the hand-written operation before it (runs 3
    // to 6 follow one another); the plain rows come last, out of the table.
    template <class M>
    long pin(const char* fn, M member)
    {
        static const std::map<std::string, long> runStarts = {
            {"isVirtualClient", tb::tableEntry(&CP::setUndeletedPlatform) + 1},
            {"getDataEncType", tb::tableEntry(&CP::GetPackageInstallState) + 1},
            {"getStrProperty", tb::tableEntry(&CP::createDefaults) + 1},
            {"getProxyForExchange", tb::tableEntry(&CP::getClientInfoWithProperty) + 1},
            {"getNasCapabilities", -1},
        };
        auto start = runStarts.find(fn);
        if (start != runStarts.end()) next = start->second;
        pinned[fn] = next;
        if (next >= 0) ++next;
        return tb::tableEntry(member);
    }

    // ---- Rows -------------------------------------------------------------
    template <class T, class R, YkAbsent Absent, YkHow How, class D, class A>
    void getRow(const char* fn, const char* nameId, const std::string& key, unsigned long code, const D& def,
                const A& arg, int (CP::*m)(T&, void*))
    {
        const long slot = pin(fn, m);
        rows.push_back(tb::rowGet<CP, T>(
            "ClientProperties", fn, nameId, key, code, Absent, asT<T>(def), How,
            [m](CP& e, T& v) { return (e.*m)(v, kCtx); }, slot));

        GetterCheck g;
        const T d = asT<T>(def);
        g.absentShown = shown(d);
        g.absentStatus = Absent == YkAbsent::NotFound || Absent == YkAbsent::Keep ? YK_PROP_NOT_FOUND : 0;
        g.absentStored = How == YkHow::ByType ? 0 : g.absentStatus;
        if (Absent == YkAbsent::Keep) g.absentShown = shown(sentinel<T>());
        if constexpr (How == YkHow::Preset) {
            g.onFailure = OnFailure::Fills;
            g.failedShown = shown(d);
        } else if constexpr (How == YkHow::FailedValue) {
            g.onFailure = OnFailure::Fills;
            g.failedShown = shown(asT<T>(arg));
        } else if constexpr (How == YkHow::ClientIdDefault) {
            g.absentShown = shown(asT<T>(kClient));
        } else if constexpr (How == YkHow::NotEqual || How == YkHow::Equals) {
            g.onFailure = OnFailure::False;
        }
        std::function<T(const std::string&)> expect;
        if constexpr (How == YkHow::NotEqual || How == YkHow::Equals) {
            static_assert(std::is_same<T, bool>::value, "a comparison reads a flag");
            const R against = asT<R>(arg);
            bool equal = How == YkHow::Equals;
            expect = [against, equal](const std::string& t) { return (parse<R>(t) == against) == equal; };
        } else if constexpr (How == YkHow::NonZero) {
            expect = [d](const std::string& t) {
                T v = asT<T>(parse<R>(t));
                return v == T{} ? d : v;
            };
        } else {
            expect = [](const std::string& t) { return asT<T>(parse<R>(t)); };
        }
        g.sentinelShown = shown(sentinel<T>());
        g.readWith = [m](CP& cp, int& status) {
            T value = sentinel<T>();
            status = (cp.*m)(value, kCtx);
            return shown(value);
        };
        g.reader.fn = fn;
        g.reader.key = key;
        g.reader.read = [m](int& status) {
            CP cp(kClient);
            T value = sentinel<T>();
            status = (cp.*m)(value, kCtx);
            return shown(value);
        };
        g.reader.expect = [expect](const std::string& t) { return shown(expect(t)); };
        getters[fn] = g;
    }

    // A setter with a value: V as the test holds it, written as R.
    template <class P, class R, YkPit Pit, YkHow How, class A, class M>
    void setRow(const char* fn, const char* nameId, const std::string& key, unsigned long code, const A& arg,
                M m)
    {
        using V = Held<P>;
        const long slot = pin(fn, m);
        Row c = tb::rowSet<CP, V>("ClientProperties", fn, nameId, key, code, Pit, How,
                                  [m](CP& e, V& v) { return (e.*m)(passedTo<P>(v), kCtx); }, slot);
        // The text the getters read back: the sample as it is stored.
        c.write = [m](CP& e, int i, std::string& sent) {
            V s = tb::rowSample<V>(i);
            sent = tb::rowText(storedAs<R>(s));
            return (e.*m)(passedTo<P>(s), kCtx);
        };
        rows.push_back(c);
        const bool pit = Pit == YkPit::On;
        const V value = sample<V>(fn);
        std::vector<Write>& w = writes[fn];
        w.push_back({fn, key, getStringValue(storedAs<R>(value)), pit, static_cast<int>(code), [m, fn](CP& cp) {
                         V v = sample<V>(fn);
                         return (cp.*m)(passedTo<P>(v), kCtx);
                     }});
        if constexpr (std::is_same<std::decay_t<P>, const char*>::value) {
            w.push_back({std::string(fn) + " (null)", key, "", pit, static_cast<int>(code),
                         [m](CP& cp) { return (cp.*m)(nullptr, kCtx); }});
        }
        if constexpr (How == YkHow::RemoveOn) {
            removers[fn].push_back({std::string(fn) + "(" + std::to_string(arg) + ")", key, static_cast<int>(code),
                                    [m, arg](CP& cp) { return (cp.*m)(arg, kCtx); }});
        }
    }
    // A setter without a value: fn(ctx) writes arg.
    template <class R, class A>
    void fixedRow(const char* fn, const char* nameId, const std::string& key, unsigned long code, const A& arg,
                  int (CP::*m)(void*))
    {
        const long slot = pin(fn, m);
        Row c = tb::rowSet<CP, R>("ClientProperties", fn, nameId, key, code, YkPit::Keep, YkHow::Fixed,
                                  [m](CP& e, R) { return (e.*m)(kCtx); }, slot);
        c.write = [m, arg](CP& e, int, std::string& sent) {
            sent = tb::rowText(asT<R>(arg));
            return (e.*m)(kCtx);
        };
        rows.push_back(c);
        writes[fn].push_back({fn, key, getStringValue(asT<R>(arg)), false, static_cast<int>(code),
                              [m](CP& cp) { return (cp.*m)(kCtx); }});
    }
    void flagRow(const char* is, const char* set, const char* nameId, const std::string& key, unsigned long code,
                 unsigned long long bit, int (CP::*test)(bool&, void*), int (CP::*change)(bool, void*))
    {
        const long slot = pin(is, test);
        switches.emplace_back(set, tb::tableEntry(change));
        rows.push_back(tb::rowFlag<CP>(
            "ClientProperties", is, nameId, key, code, [test](CP& e, bool& v) { return (e.*test)(v, kCtx); },
            [change](CP& e) { return (e.*change)(true, kCtx); }, [change](CP& e) { return (e.*change)(false, kCtx); },
            slot));
        GetterCheck g;
        g.absentShown = shown(false);
        g.sentinelShown = shown(true);
        g.readWith = [test](CP& cp, int& status) {
            bool value = true;
            status = (cp.*test)(value, kCtx);
            return shown(value);
        };
        g.reader = {is, key, [test](int& status) {
                        CP cp(kClient);
                        bool value = true;
                        status = (cp.*test)(value, kCtx);
                        return shown(value);
                    },
                    [bit](const std::string& t) {
                        return shown((static_cast<unsigned int>(parse<unsigned long>(t)) & bit) != 0);
                    }};
        getters[is] = g;
        writes[is].push_back({set, key, std::to_string(bit), false, static_cast<int>(code),
                              [change](CP& cp) { return (cp.*change)(true, kCtx); }});
    }
    template <YkHow How>
    void removeRow(const char* fn, const char* nameId, const std::string& key, unsigned long code,
                   int (CP::*m)(void*))
    {
        const long slot = pin(fn, m);
        rows.push_back(tb::rowRemove<CP>("ClientProperties", fn, nameId, key, code,
                                         [m](CP& e) { return (e.*m)(kCtx); }, slot));
        removers[fn].push_back({fn, key, static_cast<int>(code), [m](CP& cp) { return (cp.*m)(kCtx); }});
    }
    template <class M>
    void ownRow(const char* fn, M member)
    {
        Row c;
        c.shape = tb::RowShape::Own;
        c.cls = "ClientProperties";
        c.fn = fn;
        c.slot = pin(fn, member);
        rows.push_back(c);
    }

    template <class P, class V>
    static decltype(auto) passedTo(V& value)
    {
        if constexpr (std::is_same<std::decay_t<P>, const char*>::value) return value.c_str();
        else return (value);
    }
    // The value as the row stores it (a text as it is).
    template <class R, class V>
    static auto storedAs(const V& value)
    {
        if constexpr (std::is_same<R, std::string>::value) return std::string(value);
        else return static_cast<R>(value);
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
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    getRow<T, R, YkAbsent::absent, YkHow::how>(#fn, #name, name, code, def, arg, &CP::fn);
#define YK_CP_SET_Plain(fn, P, R, name, code, pit, how, arg) \
    setRow<P, R, YkPit::pit, YkHow::how>(#fn, #name, name, code, arg, &CP::fn);
#define YK_CP_SET_Logged YK_CP_SET_Plain
#define YK_CP_SET_RemoveOn YK_CP_SET_Plain
#define YK_CP_SET_Fixed(fn, P, R, name, code, pit, how, arg) fixedRow<R>(#fn, #name, name, code, arg, &CP::fn);
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_CP_SET_##how(fn, T, R, name, code, pit, how, arg)
#define YK_ROW_FLAG(Class, is, set, clear, name, code, bit, write) \
    flagRow(#is, #set, #name, name, code, bit, &CP::is, &CP::set);
#define YK_ROW_REMOVE(Class, fn, name, code, how) removeRow<YkHow::how>(#fn, #name, name, code, &CP::fn);
#define YK_ROW_OWN(Class, fn, params) ownRow(#fn, &CP::fn);
#include "AppMgr/rows/ClientPropertiesRows.def"
#undef YK_CP_SET_Plain
#undef YK_CP_SET_Logged
#undef YK_CP_SET_RemoveOn
#undef YK_CP_SET_Fixed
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
