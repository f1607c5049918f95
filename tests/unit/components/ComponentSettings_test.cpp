// The setting classes over component properties: every row of
// AppMgr/rows/ComponentSettingsRows.def walked as a table, then the operations of
// the client-group classes that differ from the common shape.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

#include <gtest/gtest.h>

#include "AppMgr/ClientGroupSettings.h"
#include "AppMgr/ContentIndexEngine.h"
#include "ComponentFixture.h"
#include "RowCases.h"

namespace {

// The checks only compare each recorded call's ctx with this pointer; nothing here dereferences
// it.
void* const kCtx = reinterpret_cast<void*>(0xc0);

// A value of any row: numbers as long long, texts as text; kind: the value
// kind it was written with.
struct Value {
    // Carries every numeric value, 64-bit ones included; toT narrows it to whatever type the row's
    // accessor takes.
    long long num = 0;
    std::string text;
    // Only the store's write handler sets this from the kind that was written. Values built by
    // hand, such as {-1, "new text"}, keep the string default.
    PROPERTY_ENUM kind = APPMGR_PROP_STRING;
};
template <class T>
T toT(const Value& v)
{
    // Strings take text; every other type is a static_cast of num. For example, -1 read as
    // unsigned long becomes ULONG_MAX, which is what the setter check expects in the numeric
    // argument.
    if constexpr (std::is_same_v<T, std::string>)
        return v.text;
    else
        return static_cast<T>(v.num);
}

// An object of the row's class addressing component id (a client group, or
// a cloud bound by name); before runs on it first, after the binding has
// been forgotten by the back end: it scripts the answers of the case.
using Before = std::function<void(ComponentLookup&)>;

// Client-group classes take the id in their constructor. ContentIndexEngine is built empty and,
// for a non-zero id, bound by scripting the name lookup to report id as found. Id 0 leaves the
// engine unbound, which the refusal checks depend on.
template <class C>
std::unique_ptr<C> makeObject(unsigned long id)
{
    if constexpr (std::is_same_v<C, ContentIndexEngine>) {
        auto o = std::make_unique<C>();
        if (id != 0) {
            auto& be = tb::ScriptableBackend::instance();
            // Cleared first so no handler left by an earlier case answers the lookup.
            be.reset();
            be.on<AdaptersInterface, 111>([id](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                               unsigned long&, long long&, std::string&, unsigned long& found,
                                               unsigned long, std::string&, void*) { found = id; });
            std::string name = "cloud";
            // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a
            // function that returns a value.
            EXPECT_EQ(o->getCloudFromName(name, kCtx), 0);
            EXPECT_EQ(o->getCloudId(), id);
            // Cleared again so the lookup read is not counted among the calls a row's checks
            // inspect.
            be.reset();
        }
        return o;
    } else {
        return std::make_unique<C>(id);
    }
}

// The entity the walker hands to a row: the rows belong to several classes,
// so each call makes its own object of the row's class for component id
// (as<Class>()), runs `before` on it, and keeps it so that its stored status
// and text can be read after the call (status(), error()). A setter writes
// `value` in place of the walker's sample when one is given (valueFor).
struct Setting {
    unsigned long id = 0;
    Before before;
    std::optional<Value> value;
    // Holds the object from the latest as() so that status() and error() can still read it after
    // the row's reference is gone.
    std::shared_ptr<ComponentLookup> object;

    template <class C>
    C& as()
    {
        // A fresh object on each call. The unique_ptr converts to shared_ptr so that object can
        // keep it alive.
        std::shared_ptr<C> o = makeObject<C>(id);
        // The reset comes after construction and before `before`, so only calls made by `before`
        // and by the row itself are recorded. Any answers `before` scripts therefore survive into
        // the row's call.
        tb::ScriptableBackend::instance().reset();
        if (before) before(*o);
        object = o;
        return *o;
    }
    template <class V>
    V valueFor(const V& sample) const
    {
        // When no value is set, the walker's sample is written unchanged.
        return value ? toT<V>(*value) : sample;
    }
    // Returns 0 before any as() call, so a row that never built an object reads as success.
    int status() const { return object ? object->getStatus() : 0; }
    std::string error() const { return object ? object->getErrorString() : std::string(); }
};

using RowCase = tb::RowCase<Setting>;

// Each row of the included .def expands through YK_ROW, which is mapped to YK_CASE here. The
// entity, key and context macros are set just before the include, and the end header follows it.
std::vector<RowCase> settingRows()
{
    std::vector<RowCase> rows;
#define YK_CASE_ENTITY Setting
#define YK_CASE_KEY(name) tb::rowKey(name)
#define YK_CASE_CTX kCtx
#define YK_ROW YK_CASE
#include "AppMgr/rows/ComponentSettingsRows.def"
#include "RowCasesEnd.h"
    return rows;
}

bool isText(PROPERTY_ENUM kind) { return kind == APPMGR_PROP_STRING; }
bool isWide(PROPERTY_ENUM kind) { return kind == APPMGR_PROP_INT64; }
// A row's code field holds its value kind.
PROPERTY_ENUM kindOf(const RowCase& r) { return static_cast<PROPERTY_ENUM>(r.code); }
// The row key is the decimal property number. std::stoul throws if the key is not numeric.
unsigned long propOf(const RowCase& r) { return std::stoul(r.key); }
bool onCloud(const RowCase& r) { return r.cls == "ContentIndexEngine"; }

class ComponentSettingsTest : public tb::ComponentTest {
protected:
    // Outputs the back end fills on every read: 7 numeric, 9 64-bit.
    void serveValues()
    {
        // The three outputs are deliberately different, so the getter's result shows which one it
        // read: text rows give "stored", 64-bit rows "9", and all others "7".
        backend().on<AdaptersInterface, 111>([](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                                unsigned long& num, long long& i64, std::string& text,
                                                unsigned long&, unsigned long, std::string&, void*) {
            num = 7;
            i64 = 9;
            text = "stored";
        });
    }

    // Leaves status 0x1234 and "earlier failure" on the object.
    static Before earlierFailure()
    {
        // `before` uses this to make one failing read on the object, so the object itself records
        // status 0x1234 and its text. Refusal checks then prove the status survives.
        return [](ComponentLookup& o) {
            auto& be = tb::ScriptableBackend::instance();
            be.reset();
            be.answer<AdaptersInterface, 111>(0x1234, "earlier failure");
            unsigned long n = 0, f = 0;
            long long w = 0;
            std::string t, e;
            // The object's own error string is passed as the error argument of this client-group
            // read.
            o.getComponentProp(1, COMPONENT_TYPE_CLIENT_GROUP, 1, APPMGR_PROP_STRING, n, w, t, f, 0,
                               o.getErrorString(), nullptr);
            // Cleared so this preliminary read does not show up in the calls the refusal check
            // expects to be empty.
            be.reset();
        };
    }

    // Component properties kept in the test: reads answer what writes stored,
    // YK_PROP_NOT_FOUND for the rest.
    using Key = std::tuple<unsigned long, int, unsigned long>;
    // Keyed by property, component type and id. Reader and writer must address the same triple to
    // meet.
    std::map<Key, Value> store_;
    void serveStore()
    {
        backend().on<AdaptersInterface, 111>([this](unsigned long prop, ComponentTypeEnum type, unsigned long id,
                                                    PROPERTY_ENUM, unsigned long& num, long long& i64,
                                                    std::string& text, unsigned long& found, unsigned long,
                                                    std::string& err, void*) {
            // A miss answers YK_PROP_NOT_FOUND with "not stored". This is how getters see an
            // absent value.
            auto it = store_.find({prop, type, id});
            if (it == store_.end()) {
                err = "not stored";
                return YK_PROP_NOT_FOUND;
            }
            // Both numeric outputs carry the stored number, so a getter gets the value whichever
            // output its kind reads. found echoes the id asked for.
            num = static_cast<unsigned long>(it->second.num);
            i64 = it->second.num;
            text = it->second.text;
            found = id;
            return 0;
        });
        backend().on<AdaptersInterface, 112>([this](unsigned long&, unsigned long prop, ComponentTypeEnum type,
                                                    unsigned long& id, PROPERTY_ENUM kind, bool, unsigned long num,
                                                    long long i64, const std::string& text, std::string&, bool,
                                                    void*) {
            // A 64-bit write keeps the i64 argument; any other kind keeps num widened to long
            // long. The text is always kept, and so is the kind, for stored() to render.
            store_[{prop, type, id}] =
                Value{kind == APPMGR_PROP_INT64 ? i64 : static_cast<long long>(num), text, kind};
            return 0;
        });
    }
    // Wraps serveStore as a Before, so the handlers are installed after as() resets the back end.
    Before store() { return [this](ComponentLookup&) { serveStore(); }; }
    // Op 111 is the read and anything else the write. text is captured as a pointer, so callers
    // pass literals.
    Before answer(int op, int status, const char* text)
    {
        return [this, op, status, text](ComponentLookup&) {
            if (op == 111)
                backend().answer<AdaptersInterface, 111>(status, text);
            else
                backend().answer<AdaptersInterface, 112>(status, text);
        };
    }

    // The walker's view of the store: the rows' objects over serveStore.
    tb::RowHarness<Setting> harness(const std::vector<RowCase>& rows)
    {
        tb::RowHarness<Setting> h;
        // Run by the walker between rows, so one row's handlers and stored values cannot leak into
        // the next.
        h.restart = [this] {
            backend().reset();
            store_.clear();
        };
        // Id 12 matches the writer and reader in the round-trip check.
        h.make = [this] { return std::make_unique<Setting>(Setting{12, store(), {}, {}}); };
        h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
            // Matches on property number alone and returns the first entry in map order, whatever
            // its type or id. Texts are reported as stored; numbers as decimal.
            for (const auto& [k, v] : store_)
                if (std::get<0>(k) == std::stoul(key))
                    return tb::RowStored{key, static_cast<unsigned long>(v.kind),
                                         isText(v.kind) ? v.text : std::to_string(v.num)};
            return std::nullopt;
        };
        h.lastWritePit = [this]() -> std::optional<bool> {
            auto w = writes();
            if (w.empty()) return std::nullopt;
            // Argument 5 of the write carries the row's pit flag; setterWritesTheArgumentOfItsKind
            // checks the same position.
            return w.back().arg<bool>(5);
        };
        // rows is captured by reference and must outlive the walk. Get rows take the three getter
        // checks; every other shape takes the two setter checks. Every row then takes the refusal
        // check.
        h.extra = [this, &rows](const RowCase& r) {
            if (r.shape == tb::RowShape::Get) {
                getterReadsTheOutputOfItsKind(r);
                getterTreatsAnAbsentValueAsItsRowSays(r);
                getterPassesOtherFailuresThrough(r);
            } else {
                setterWritesTheArgumentOfItsKind(r);
                setterRoundTripsThroughAStore(r, rows);
            }
            missingTargetIsRefusedWithoutACall(r);
        };
        return h;
    }

    void getterReadsTheOutputOfItsKind(const RowCase& r)
    {
        backend().reset();
        // Id 31 differs from the walker's 12. For cloud rows it becomes the bound cloud id, so
        // argument 2 is 31 in both cases.
        Setting s{31, [this](ComponentLookup&) { serveValues(); }, {}, {}};
        std::string shown;
        bool kept = false;
        EXPECT_EQ(r.read(s, shown, kept), 0);
        EXPECT_EQ(shown, isText(kindOf(r)) ? "stored" : isWide(kindOf(r)) ? "9" : "7");
        auto calls = reads();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), propOf(r));
        // Cloud rows address the search-engine type, all other rows a client group.
        EXPECT_EQ(calls[0].arg<ComponentTypeEnum>(1),
                  onCloud(r) ? COMPONENT_TYPE_SEARCH_ENGINE : COMPONENT_TYPE_CLIENT_GROUP);
        EXPECT_EQ(calls[0].arg<unsigned long>(2), 31UL);
        EXPECT_EQ(calls[0].arg<PROPERTY_ENUM>(3), kindOf(r));
        // Argument 8 of a getter read is expected to be 0 for every row.
        EXPECT_EQ(calls[0].arg<unsigned long>(8), 0UL);
        EXPECT_EQ(calls[0].ctx, kCtx);
    }

    void getterTreatsAnAbsentValueAsItsRowSays(const RowCase& r)
    {
        // Both YK_PROP_NOT_FOUND and status 100 are treated as an absent value here. Each one is
        // checked against the row's absent rule.
        for (int absentStatus : {YK_PROP_NOT_FOUND, 100}) {
            SCOPED_TRACE("status " + std::to_string(absentStatus));
            backend().reset();
            Setting s{31, answer(111, absentStatus, "missing"), {}, {}};
            std::string shown;
            bool kept = false;
            int rc = r.read(s, shown, kept);
            // A Pass row returns the back-end status and stores it on the object. `kept` reports
            // the variable as left as the back end left it.
            if (r.absent == YkAbsent::Pass) {
                EXPECT_EQ(rc, absentStatus);
                EXPECT_EQ(s.status(), absentStatus);
                // The variable keeps what the back end left (here: nothing).
                EXPECT_TRUE(kept) << shown;
            } else {
                // Default rows succeed with status 0 and show the row's default text. Only
                // DefaultClearText also empties the object's error string; other defaults keep
                // "missing".
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(s.status(), 0);
                EXPECT_EQ(shown, r.defText);
                EXPECT_EQ(s.error(), r.absent == YkAbsent::DefaultClearText ? "" : "missing");
            }
        }
    }

    void getterPassesOtherFailuresThrough(const RowCase& r)
    {
        backend().reset();
        // 0x5555 is neither absent status, so every row must return it and keep the back-end text,
        // whatever its absent rule.
        Setting s{31, answer(111, 0x5555, "database down"), {}, {}};
        std::string shown;
        bool kept = false;
        EXPECT_EQ(r.read(s, shown, kept), 0x5555);
        EXPECT_EQ(s.error(), "database down");
    }

    void setterWritesTheArgumentOfItsKind(const RowCase& r)
    {
        backend().reset();
        // Writing -1 shows the argument of each kind. A numeric row sends ULONG_MAX in argument 6
        // and 0 in 7; a 64-bit row sends 0 in 6 and -1 in 7; a text row sends "new text" in 8 and
        // zeros elsewhere.
        Setting s{31, answer(112, 0x4321, "write refused"), Value{-1, "new text"}, {}};
        std::string sent;
        EXPECT_EQ(r.write(s, 0, sent), 0x4321);
        EXPECT_EQ(s.error(), "write refused");
        auto calls = writes();
        ASSERT_EQ(calls.size(), 1u);
        const tb::Call& c = calls[0];
        const PROPERTY_ENUM kind = kindOf(r);
        EXPECT_EQ(c.arg<unsigned long>(1), propOf(r));
        EXPECT_EQ(c.arg<ComponentTypeEnum>(2), onCloud(r) ? COMPONENT_TYPE_SEARCH_ENGINE : COMPONENT_TYPE_CLIENT_GROUP);
        EXPECT_EQ(c.arg<unsigned long>(3), 31UL);
        EXPECT_EQ(c.arg<PROPERTY_ENUM>(4), kind);
        // The pit flag follows the row: true only for YkPit::On.
        EXPECT_EQ(c.arg<bool>(5), r.pit == YkPit::On);
        const bool numeric = !isText(kind) && !isWide(kind);
        EXPECT_EQ(c.arg<unsigned long>(6), numeric ? static_cast<unsigned long>(-1) : 0UL);
        EXPECT_EQ(c.arg<long long>(7), isWide(kind) ? -1 : 0);
        EXPECT_EQ(c.arg<std::string>(8), isText(kind) ? "new text" : "");
        // Argument 10 of a setter write is expected to be false for every row.
        EXPECT_FALSE(c.arg<bool>(10));
        EXPECT_EQ(c.ctx, kCtx);
    }

    // A value of the row's own (negative for 64-bit) written and read back
    // by the getter of the same class and property, where there is one.
    void setterRoundTripsThroughAStore(const RowCase& r, const std::vector<RowCase>& rows)
    {
        const RowCase* getter = nullptr;
        // The loop keeps the last Get row of the same class and key. Setters without one are
        // skipped.
        for (const RowCase& g : rows)
            if (g.shape == tb::RowShape::Get && g.cls == r.cls && g.key == r.key) getter = &g;
        if (!getter) return;
        backend().reset();
        store_.clear();
        const PROPERTY_ENUM kind = kindOf(r);
        // Three times the property number makes each row's value distinct, negated for 64-bit
        // rows. For example, property 1004 of kind INT64 writes -3012 and expects "-3012" back.
        // Text rows write "value of 1004".
        Value v{isText(kind) ? 0 : static_cast<long long>(propOf(r)) * 3, "value of " + r.key};
        if (isWide(kind)) v.num = -v.num;
        // Writer and reader use id 12 and the same store handlers, so the reader's key is exactly
        // the one the write created.
        Setting writer{12, store(), v, {}};
        std::string sent;
        ASSERT_EQ(r.write(writer, 0, sent), 0);
        Setting reader{12, store(), {}, {}};
        std::string shown;
        bool kept = false;
        EXPECT_EQ(getter->read(reader, shown, kept), 0);
        EXPECT_EQ(shown, isText(kind) ? v.text : std::to_string(v.num));
    }

    // An unbound cloud refuses every accessor; client group 0 refuses the
    // setters and still reads. A refusal leaves the earlier status and text.
    void missingTargetIsRefusedWithoutACall(const RowCase& r)
    {
        backend().reset();
        // Id 0 leaves a cloud unbound and gives client-group objects group 0. earlierFailure gives
        // the object a status to preserve.
        Setting s{0, earlierFailure(), Value{1, "x"}, {}};
        std::string out;
        bool kept = false;
        const bool getter = r.shape == tb::RowShape::Get;
        const int rc = getter ? r.read(s, out, kept) : r.write(s, 0, out);
        // Every cloud row and every setter must refuse. Only client-group getters go through,
        // reading with id 0.
        if (onCloud(r) || !getter) {
            EXPECT_EQ(rc, YK_INVALID_DATA);
            EXPECT_EQ(s.status(), 0x1234);
            EXPECT_EQ(s.error(), "earlier failure");
            // Requires earlierFailure's reset; otherwise its own read would be listed here.
            EXPECT_TRUE(backend().calls().empty());
        } else {
            EXPECT_EQ(rc, 0);
            ASSERT_EQ(reads().size(), 1u);
            EXPECT_EQ(reads()[0].arg<unsigned long>(2), 0UL);
        }
    }
};

// Every row: the default or status of an absent value, the round trip, the
// property number and value kind, and for each row the checks of the
// shapes above (the output and argument of its kind, failures passed
// through, the refusal without a target).
TEST_F(ComponentSettingsTest, EveryRowWalks)
{
    const std::vector<RowCase> rows = settingRows();
    // The same vector feeds both the walk and the harness, because the round-trip check searches
    // it for a row's getter.
    tb::walkRows(rows, harness(rows));
}

// ------------------------------------------------------------------ client-group operations by hand

TEST_F(ComponentSettingsTest, PasswordsPassUnchangedAndStayOutOfTheLog)
{
    serveStore();
    // The value mixes spaces, quotes and markup characters. It must reach the back end byte for
    // byte and be read back equal.
    const std::string secret = "p@ss w0rd<&>\"'";
    ClientGroupAuth auth(4);
    ASSERT_EQ(auth.setMSSQLUserPassword(secret, kCtx), 0);
    std::string back;
    ASSERT_EQ(auth.getMSSQLUserPassword(back, kCtx), 0);
    EXPECT_EQ(back, secret);
    EXPECT_EQ(writes()[0].arg<std::string>(8), secret);
    // Any part of the value appearing in the captured log would fail here.
    EXPECT_EQ(logText().find("p@ss"), std::string::npos);
}

TEST_F(ComponentSettingsTest, QuotaLimitTravelsAsSigned64Bits)
{
    // No handlers are scripted; the test only inspects the recorded write.
    ClientGroupQuotaLimit quota(5);
    const int64_t minusOne = -1;
    EXPECT_EQ(quota.setClientGroupQuotaLimit(minusOne, kCtx), 0);
    ASSERT_EQ(writes().size(), 1u);
    // -1 travels in the signed 64-bit argument, while the numeric argument stays 0.
    EXPECT_EQ(writes()[0].arg<long long>(7), -1);
    EXPECT_EQ(writes()[0].arg<unsigned long>(6), 0UL);
    EXPECT_EQ(writes()[0].arg<PROPERTY_ENUM>(4), APPMGR_PROP_INT64);
}

TEST_F(ComponentSettingsTest, UpdateAgentRefusesGroupZeroAndKeepsTheBackendTextOut)
{
    // A default-constructed object addresses group 0. Both accessors refuse it before any back-end
    // call and leave value at 9.
    ClientGroupUpdateAgent zero;
    uint64_t value = 9;
    EXPECT_EQ(zero.getClientGroupUA(value, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(zero.setClientGroupUA(1, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_EQ(value, 9u);

    ClientGroupUpdateAgent ua(6);
    // An absent value reads as 0 with status 0. The back-end text is not copied, so the error
    // string stays empty.
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND, "no update agent");
    EXPECT_EQ(ua.getClientGroupUA(value, kCtx), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(ua.getStatus(), 0);
    EXPECT_EQ(ua.getErrorString(), "");

    backend().reset();
    backend().answer<AdaptersInterface, 111>(0x777, "read failed");
    // Other read failures are returned, but their text still does not reach the object.
    EXPECT_EQ(ua.getClientGroupUA(value, kCtx), 0x777);
    EXPECT_EQ(ua.getErrorString(), "");

    backend().answer<AdaptersInterface, 112>(0x778, "write failed");
    // A failed write stores its status on the object but not its text. The write goes to property
    // 1300 of group 6 as ULONG, with the argument in the numeric slot.
    EXPECT_EQ(ua.setClientGroupUA(3, kCtx), 0x778);
    EXPECT_EQ(ua.getStatus(), 0x778);
    EXPECT_EQ(ua.getErrorString(), "");
    auto w = writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].arg<unsigned long>(1), 1300UL);
    EXPECT_EQ(w[0].arg<ComponentTypeEnum>(2), COMPONENT_TYPE_CLIENT_GROUP);
    EXPECT_EQ(w[0].arg<unsigned long>(3), 6UL);
    EXPECT_EQ(w[0].arg<PROPERTY_ENUM>(4), APPMGR_PROP_ULONG);
    EXPECT_EQ(w[0].arg<unsigned long>(6), 3UL);

    // Without an interface the object keeps the fetch's own text.
    backend().serve(AdaptersInterfaceType, false);
    EXPECT_EQ(ua.setClientGroupUA(3, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(ua.getErrorString(), "get Interface failed");
}

TEST_F(ComponentSettingsTest, SingleSignOnUrlIsWrittenWithItsFlag)
{
    // Reads are served from the store, so the getter returns whatever the last setter wrote.
    serveStore();
    YkAccountsSSOLogin sso(7);
    EXPECT_EQ(sso.setYkAccountsSSOUrl("https://sso.example/login", true, kCtx), 0);
    EXPECT_EQ(sso.setYkAccountsSSOUrl("https://sso.example/other", false, kCtx), 0);
    auto w = writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].arg<unsigned long>(1), 1035UL);
    EXPECT_EQ(w[0].arg<PROPERTY_ENUM>(4), APPMGR_PROP_STRING);
    // The bool flag is sent in the numeric argument: 1 for true, 0 for false. The URL goes in the
    // text argument.
    EXPECT_EQ(w[0].arg<unsigned long>(6), 1UL);
    EXPECT_EQ(w[0].arg<std::string>(8), "https://sso.example/login");
    EXPECT_EQ(w[1].arg<unsigned long>(6), 0UL);
    std::string url;
    EXPECT_EQ(sso.getYkAccountsSSOUrl(url, kCtx), 0);
    EXPECT_EQ(url, "https://sso.example/other");

    YkAccountsSSOLogin zero;
    // Group 0 refuses the setter. The unchanged count of 2 shows no third write was made.
    EXPECT_EQ(zero.setYkAccountsSSOUrl("u", true, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(writes().size(), 2u);
}

TEST_F(ComponentSettingsTest, WebSearchServerListUsesItsArgumentAndNoRepeat)
{
    ClientGroupWebSearchServer web(1);
    std::list<WebServerData> servers(1);
    uint64_t zero = 0;
    // Earlier failure, then the zero id: cleared status, YK_INVALID_DATA, list untouched.
    earlierFailure()(web);
    EXPECT_EQ(web.getWebSearchServerList(zero, servers, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(web.getStatus(), 0);
    EXPECT_EQ(web.getErrorString(), "");
    EXPECT_EQ(servers.size(), 1u);
    EXPECT_TRUE(backend().calls().empty());

    backend().on<AdaptersInterface, 155>(
        [](unsigned long&, std::string&, std::list<WebServerData>& list, void*) {
            WebServerData d;
            d.clientId = 3;
            d.hostName = "search.example";
            list.push_back(d);
        });
    backend().answer<AdaptersInterface, 155>(YK_APPMGR_LQSDB_NET_FALLBACK, "offline");
    uint64_t gid = 44;
    // Operation 155 gets the id passed as argument, not the object's own id 1. The status and text
    // are kept on the object, and the call is recorded with normalRoad false.
    EXPECT_EQ(web.getWebSearchServerList(gid, servers, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(web.getErrorString(), "offline");
    auto calls = backend().calls<AdaptersInterface, 155>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 44UL);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_FALSE(calls[0].normalRoad);
    // The earlier entry stays and the new one follows it.
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers.back().hostName, "search.example");
}

TEST_F(ComponentSettingsTest, ThrottleFlagsChangeOneBitOfTheWord)
{
    serveStore();
    // All flags live in one word: property 3650 of client group 9.
    const Key word{3650, COMPONENT_TYPE_CLIENT_GROUP, 9};
    ClientGroupJobThrottleParams t(9);
    bool on = true;

    // No word stored: the tests answer false, the setters start from 0.
    EXPECT_EQ(t.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(t.getStatus(), 0);
    EXPECT_EQ(t.setLimitRunningJobs(true, kCtx), 0);
    // Limit is bit 1 and exclude is bit 2, confirmed by the constants below. 0 becomes 1, then 1|2
    // = 3; clearing limit gives 3 & ~1 = 2.
    EXPECT_EQ(store_[word].num, 1);
    EXPECT_EQ(t.excludeImmediateJobsForThrottle(true, kCtx), 0);
    EXPECT_EQ(store_[word].num, 3);
    EXPECT_EQ(t.setLimitRunningJobs(false, kCtx), 0);
    EXPECT_EQ(store_[word].num, 2);
    EXPECT_EQ(t.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(t.isExcludeImmediateJobsForThrottle(on, kCtx), 0);
    EXPECT_TRUE(on);

    // Other bits are kept.
    store_[word].num = 6;
    EXPECT_EQ(t.isExcludeImmediateJobsForThrottle(on, kCtx), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(t.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(t.setLimitRunningJobs(true, kCtx), 0);
    EXPECT_EQ(store_[word].num, 7);
    EXPECT_EQ(t.setClientGroupJobThrottle(0, kCtx), 0);
    EXPECT_EQ(store_[word].num, 0);
    EXPECT_EQ(YK_PROP_JOB_THROTTLE_ENABLED, 1u);
    EXPECT_EQ(YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS, 2u);
}

TEST_F(ComponentSettingsTest, ThrottleFlagFailuresWriteNothing)
{
    // A failed read ends a flag setter before anything is written.
    backend().serve(AdaptersInterfaceType, false);
    ClientGroupJobThrottleParams t(9);
    EXPECT_EQ(t.setLimitRunningJobs(true, kCtx), YK_GET_INTERFACE_FAILED);
    backend().serve(AdaptersInterfaceType, true);
    backend().answer<AdaptersInterface, 111>(0x999, "broken");
    EXPECT_EQ(t.excludeImmediateJobsForThrottle(true, kCtx), 0x999);
    bool on = true;
    EXPECT_EQ(t.isLimitRunningJobs(on, kCtx), 0x999);
    // A failing flag test leaves the caller's variable as it was.
    EXPECT_TRUE(on);  // untouched
    EXPECT_TRUE(writes().empty());

    // Group 0: the setters refuse, the tests still ask.
    ClientGroupJobThrottleParams zero;
    backend().reset();
    // The setter refuses group 0 before reading, so the scripted answer is used only by the flag
    // test that follows.
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND, "absent");
    EXPECT_EQ(zero.setLimitRunningJobs(true, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_EQ(zero.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(zero.getErrorString(), "absent");  // the text stays as the back end set it
}

}  // namespace
