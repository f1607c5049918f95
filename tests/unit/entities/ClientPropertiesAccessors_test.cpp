// The typed accessors of ClientProperties, walked row by row from their
// table (AppMgr/rows/ClientPropertiesRows.def): every getter on an absent property, on
// stored texts and on a failed load; every setter's stored name, type code,
// text and write flag, a failed write, and the round trip through every
// getter of the same key; every removal's stored name and type code; and
// the cache after a write or removal: kept in place elsewhere, loaded again
// on the Ruvadare.
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "AppMgr/Platform.h"
#include "VirtualTable.h"
#include "entities/ClientAccessorKeys.h"

// The unit's own name constants, as the library's unit builds them (the
// exported ones come with AppMgr/ClientProperties.h).
#define YK_PROPNAME_SHARED(id, literal) static const std::string id(literal);
#define YK_PROPNAME_UNIT(id, literal) static const std::string id(literal);
#include "names/ClientPropNames.def"

namespace {

using CP = ClientProperties;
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

// How a getter behaves when the load fails.
enum class OnFailure { Keeps, False, Fills };

class AccessorTableTest : public tb::ClientBackendTest {
protected:
    struct Getter {
        std::string fn;
        std::string key;
        // Reads with a fresh object: the delivered value as text, the status.
        std::function<std::string(int&)> read;
        // What it delivers for a stored text.
        std::function<std::string(const std::string&)> expect;
    };
    struct Setter {
        std::string fn;
        std::string key;
        std::string text;
        std::function<int(CP&)> write;
        std::function<void()> check;
    };
    // A removal: its row's name and type code.
    struct Remover {
        std::string fn;
        std::string key;
        int code;
        std::function<int(CP&)> remove;
    };
    std::vector<Getter> getters;
    std::vector<Setter> setters;
    std::vector<Remover> removers;
    // Every plain row must stay out of the table of virtual operations.
    std::vector<std::pair<std::string, long>> entries;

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

    template <class M>
    void plain(const char* fn, M member)
    {
        entries.emplace_back(fn, tb::tableEntry(member));
    }

    // ---- Rows -------------------------------------------------------------
    // Rows pass plain functions, so each value type instantiates this once.
    template <class T, class R>
    void getter(const char* fn, int (CP::*m)(T&, void*), const std::string& key, const T& def, int absent,
                OnFailure onFailure, const T& failed, T (*expect)(const std::string&), int absentStored = -1)
    {
        if (absentStored == -1) absentStored = absent;
        Getter g;
        g.fn = fn;
        g.key = key;
        g.read = [m](int& status) {
            CP cp(kClient);
            T value = sentinel<T>();
            status = (cp.*m)(value, kCtx);
            return shown(value);
        };
        g.expect = [expect](const std::string& text) { return shown(static_cast<T>(expect(text))); };
        getters.push_back(g);

        SCOPED_TRACE(fn);
        // Absent: the row's default and status.
        store.clear();
        {
            CP cp(kClient);
            T value = sentinel<T>();
            EXPECT_EQ((cp.*m)(value, kCtx), absent);
            EXPECT_EQ(shown(value), shown(def));
            EXPECT_EQ(cp.getErrorCode(), absentStored);
        }
        // A failed load: the load's status; the value as the row says.
        store.fail(6, kLoadFailed, "load failed");
        {
            CP cp(kClient);
            T value = sentinel<T>();
            EXPECT_EQ((cp.*m)(value, kCtx), kLoadFailed);
            EXPECT_EQ(cp.getErrorString(), "load failed");
            const T want = onFailure == OnFailure::Keeps ? sentinel<T>()
                           : onFailure == OnFailure::Fills ? failed
                                                           : T{};
            EXPECT_EQ(shown(value), shown(want));
        }
        // Stored texts, found whatever the letter case of the stored name.
        for (const char* text : {"7", "-1", "0", "12abc", "", "x", "true"}) {
            SCOPED_TRACE(std::string("stored '") + text + "'");
            store.clear();
            std::string upper = key;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            store.put(kClient, upper, 1, text);
            int status = -1;
            EXPECT_EQ(g.read(status), g.expect(text));
            EXPECT_EQ(status, 0);
        }
    }
    // Writes value with setter m and checks the stored record and the write
    // flag; then the round trip through every getter of the key.
    template <class V>
    void setter(const char* fn, const std::string& key, int storedCode, const std::string& text, bool writeFlag,
                int (*call)(CP&))
    {
        Setter s;
        s.fn = fn;
        s.key = key;
        s.text = text;
        s.write = call;
        s.check = [=] {
            SCOPED_TRACE(fn);
            store.clear();
            CP cp(kClient);
            const std::size_t before = clientCalls<7>().size();
            EXPECT_EQ(call(cp), 0);
            const tb::StoredProperty* p = store.find(kClient, key);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->name, key);
            EXPECT_EQ(p->type, static_cast<unsigned long>(storedCode));
            EXPECT_EQ(p->value, text);
            auto calls = clientCalls<7>();
            ASSERT_EQ(calls.size(), before + 1);
            EXPECT_EQ(calls.back().arg<bool>(2), writeFlag);
            EXPECT_EQ(calls.back().ctx, kCtx);
            for (const Getter& g : getters) {
                if (!sameName(g.key, key)) continue;
                SCOPED_TRACE("read back by " + g.fn);
                int status = -1;
                EXPECT_EQ(g.read(status), g.expect(text));
                EXPECT_EQ(status, 0);
            }
            // A failed write is reported and stored; the flag is back.
            store.fail(7, kWriteFailed, "refused");
            EXPECT_EQ(call(cp), kWriteFailed);
            EXPECT_EQ(cp.getErrorCode(), kWriteFailed);
            EXPECT_EQ(cp.getErrorString(), "refused");
        };
        setters.push_back(s);
    }
    void remover(const char* fn, const std::string& key, int code, int (*call)(CP&))
    {
        removers.push_back({fn, key, code, call});
    }

    void walk();
};

template <class T>
constexpr int ownCode()
{
    if constexpr (std::is_enum<T>::value) return APPMGR_PROP_INT;
    else if constexpr (std::is_same<T, long long>::value || std::is_same<T, unsigned long long>::value) return -1;
    else return nativePropertyType<T>();
}

template <class T>
T zero()
{
    return T{};
}

template <class T, class D>
T asT(const D& d)
{
    return static_cast<T>(d);
}

void AccessorTableTest::walk()
{
#define YK_CA_GET(fn, T, R, name, code, def, absent)                                                       \
    getter<T, R>(#fn, &CP::fn, name, asT<T>(def), absent, OnFailure::Keeps, zero<T>(),                            \
                 [](const std::string& t) { return static_cast<T>(parse<R>(t)); });
#define YK_CA_GET_FALSE_FIRST(fn, name, code, def)                                                         \
    getter<bool, bool>(#fn, &CP::fn, name, def, 0, OnFailure::False, false,                                \
                       [](const std::string& t) { return parse<bool>(t); });
#define YK_CA_GET_CLIENT_ID(fn, name, code)                                                                \
    getter<unsigned long, unsigned long>(#fn, &CP::fn, name, kClient, 0, OnFailure::Keeps, 0UL,              \
                                         [](const std::string& t) { return parse<unsigned long>(t); });
#define YK_CA_GET_NONZERO(fn, T, name, code, def)                                                          \
    getter<T, T>(#fn, &CP::fn, name, asT<T>(def), 0, OnFailure::Keeps, zero<T>(), [](const std::string& t) {      \
        T v = parse<T>(t);                                                                                 \
        return v == zero<T>() ? asT<T>(def) : v;                                                                 \
    });
#define YK_CA_GET_ALWAYS(fn, T, R, name, code, def, failed)                                                \
    getter<T, R>(#fn, &CP::fn, name, asT<T>(def), 0, OnFailure::Fills, asT<T>(failed),                      \
                 [](const std::string& t) { return static_cast<T>(parse<R>(t)); });
#define YK_CA_GET_NOT(fn, name, code, off)                                                                 \
    getter<bool, int>(#fn, &CP::fn, name, false, 0, OnFailure::False, false,                                \
                      [](const std::string& t) { return parse<int>(t) != static_cast<int>(off); });
#define YK_CA_GET_MARKER(fn, name, code, marker)                                                           \
    getter<bool, std::string>(#fn, &CP::fn, name, false, 0, OnFailure::False, false,                       \
                              [](const std::string& t) { return t == (marker); });
#define YK_CA_MASK_BIT(is, set, name, code, bit)                                                           \
    getter<bool, unsigned long>(#is, &CP::is, name, false, 0, OnFailure::Keeps, false,                      \
                                [](const std::string& t) {                                                 \
                                    return (static_cast<unsigned int>(parse<unsigned long>(t)) & (bit)) != 0; \
                                });                                                                        \
    setter<bool>(#set, name, code, std::to_string(bit), false, [](CP& cp) { return cp.set(true, kCtx); });
#define YK_CA_SET(fn, P, T, name, code, recipe)                                                            \
    {                                                                                                      \
        using V = std::decay_t<P>;                                                                         \
        const bool native = std::string(#recipe).find("Native") != std::string::npos;                      \
        const bool pit = std::string(#recipe).find("PreservePIT") != std::string::npos;                    \
        setter<V>(#fn, name, native ? ownCode<T>() : (code), getStringValue(static_cast<T>(sample<V>(#fn))), pit, \
                  [](CP& cp) {                                                                             \
                      V v = sample<V>(#fn);                                                                \
                      return cp.fn(v, kCtx);                                                               \
                  });                                                                                      \
    }
#define YK_CA_SET_FIXED(fn, T, name, code, value) \
    setter<T>(#fn, name, code, getStringValue(static_cast<T>(value)), false, [](CP& cp) { return cp.fn(kCtx); });
#define YK_CA_SET_CTEXT(fn, name, code)                                                                    \
    setter<std::string>(#fn, name, code, "value of " #fn, false,                                          \
                        [](CP& cp) { return cp.fn("value of " #fn, kCtx); });                              \
    setter<std::string>(#fn " (null)", name, code, "", false, [](CP& cp) { return cp.fn(nullptr, kCtx); });
#define YK_CA_GET_ZERO_FIRST(fn, T, name, code)                                                            \
    getter<T, T>(#fn, &CP::fn, name, zero<T>(), 0, OnFailure::Fills, zero<T>(),                            \
                 [](const std::string& t) { return parse<T>(t); });
#define YK_CA_GET_EQUALS(fn, name, code, match)                                                            \
    getter<bool, int>(#fn, &CP::fn, name, false, 0, OnFailure::False, false,                                \
                      [](const std::string& t) { return parse<int>(t) == (match); });
#define YK_CA_GET_BY_TYPE(fn, T, name, code, def, useDefault)                                              \
    getter<T, T>(#fn, &CP::fn, name, (useDefault) ? asT<T>(def) : sentinel<T>(),                             \
                 (useDefault) ? 0 : YK_PROP_NOT_FOUND, OnFailure::Keeps, zero<T>(),                          \
                 [](const std::string& t) { return parse<T>(t); }, 0);
#define YK_CA_SET_BY_TYPE(fn, P, T, name, code)                                                            \
    setter<T>(#fn, name, code, getStringValue(sample<T>(#fn)), false, [](CP& cp) {                        \
        T v = sample<T>(#fn);                                                                              \
        return cp.fn(v, kCtx);                                                                             \
    });
#define YK_CA_SET_OR_REMOVE(fn, name, code, none)                                                          \
    setter<int>(#fn, name, code, "7", false, [](CP& cp) { return cp.fn(7, kCtx); });                      \
    remover(#fn "(" #none ")", name, code, [](CP& cp) { return cp.fn(none, kCtx); });
#define YK_CA_REMOVE(fn, name, code) remover(#fn, name, code, [](CP& cp) { return cp.fn(kCtx); });
#define YK_CA_DELETE(fn, name, code) remover(#fn, name, code, [](CP& cp) { return cp.fn(kCtx); });
#include "AppMgr/rows/ClientPropertiesRows.def"
    // The rows of the plain section, by their member pointers.
#define YK_CA_SECTION(n) ((n) == 0)
#define YK_CA_GET(fn, T, R, name, code, def, absent) plain(#fn, &CP::fn);
#define YK_CA_GET_FALSE_FIRST(fn, name, code, def) plain(#fn, &CP::fn);
#define YK_CA_GET_ZERO_FIRST(fn, T, name, code) plain(#fn, &CP::fn);
#define YK_CA_GET_EQUALS(fn, name, code, match) plain(#fn, &CP::fn);
#define YK_CA_GET_BY_TYPE(fn, T, name, code, def, useDefault) plain(#fn, &CP::fn);
#define YK_CA_SET(fn, P, T, name, code, recipe) plain(#fn, &CP::fn);
#define YK_CA_SET_FIXED(fn, T, name, code, value) plain(#fn, &CP::fn);
#define YK_CA_SET_BY_TYPE(fn, P, T, name, code) plain(#fn, &CP::fn);
#define YK_CA_SET_OR_REMOVE(fn, name, code, none) plain(#fn, &CP::fn);
#define YK_CA_REMOVE(fn, name, code) plain(#fn, &CP::fn);
#define YK_CA_DELETE(fn, name, code) plain(#fn, &CP::fn);
#define YK_CA_GET_CLIENT_ID(fn, name, code) plain(#fn, &CP::fn);
#define YK_CA_GET_NONZERO(fn, T, name, code, def) plain(#fn, &CP::fn);
#define YK_CA_GET_ALWAYS(fn, T, R, name, code, def, failed) plain(#fn, &CP::fn);
#define YK_CA_GET_NOT_FOUND_TEXT(fn, name) plain(#fn, &CP::fn);
#define YK_CA_GET_NOT(fn, name, code, off) plain(#fn, &CP::fn);
#define YK_CA_GET_MARKER(fn, name, code, marker) plain(#fn, &CP::fn);
#define YK_CA_MASK_BIT(is, set, name, code, bit) plain(#is, &CP::is); plain(#set, &CP::set);
#define YK_CA_SET_CTEXT(fn, name, code) plain(#fn, &CP::fn);
#define YK_CA_OWN(fn, params) plain(#fn, &CP::fn);
#include "AppMgr/rows/ClientPropertiesRows.def"
}

TEST_F(AccessorTableTest, EveryRowReadsWritesAndRoundTripsAsItsShapeSays)
{
    walk();
    EXPECT_GT(getters.size(), 190u);
    EXPECT_GT(setters.size(), 190u);
    for (const Setter& s : setters) s.check();
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(AccessorTableTest, PlainRowsStayOutOfTheVirtualTable)
{
    walk();
    ASSERT_GT(entries.size(), 600u);
    for (const auto& entry : entries) EXPECT_EQ(entry.second, -1) << entry.first;
}

TEST_F(AccessorTableTest, EveryRemovalNamesItsRowsKeyAndCodeAndReportsFailure)
{
    walk();
    ASSERT_EQ(removers.size(), 14u);
    for (const Remover& r : removers) {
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
}

// A write or removal on a loaded cache: elsewhere the cache takes the change
// in place and nothing is loaded again; on the Ruvadare the cache is dropped
// and the next read loads everything again.
TEST_F(AccessorTableTest, AChangeReloadsTheCacheOnTheRuvadareOnly)
{
    walk();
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
        for (const Setter& s : setters) afterChange(s.fn, s.key, s.write, s.text);
        for (const Remover& r : removers) afterChange(r.fn, r.key, r.remove, "");
    }
}

}  // namespace
