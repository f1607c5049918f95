// The setting classes over component properties: every row of
// AppMgr/ComponentSettings.def walked as a table, then the operations of
// the client-group classes that differ from the common shape.
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <type_traits>

#include <gtest/gtest.h>

#include "AppMgr/ClientGroupSettings.h"
#include "AppMgr/ContentIndexEngine.h"
#include "ComponentFixture.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0xc0);

// A value of any row: numbers as long long, texts as text.
struct Value {
    long long num = 0;
    std::string text;
};
template <class T>
T toT(const Value& v)
{
    if constexpr (std::is_same_v<T, std::string>)
        return v.text;
    else
        return static_cast<T>(v.num);
}
template <class T>
Value fromT(const T& t)
{
    Value v;
    if constexpr (std::is_same_v<T, std::string>)
        v.text = t;
    else
        v.num = static_cast<long long>(t);
    return v;
}

// What one call of a row left.
struct Outcome {
    int rc = 0;
    int stored = 0;
    std::string err;
    Value value;
};

// An object of the row's class addressing component id (a client group, or
// a cloud bound by name); before runs on it first, after the binding has
// been forgotten by the back end: it scripts the answers of the case.
using Before = std::function<void(ComponentLookup&)>;

template <class C>
std::unique_ptr<C> makeObject(unsigned long id)
{
    if constexpr (std::is_same_v<C, ContentIndexEngine>) {
        auto o = std::make_unique<C>();
        if (id != 0) {
            auto& be = tb::ScriptableBackend::instance();
            be.reset();
            be.on<AdaptersInterface, 111>([id](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                               unsigned long&, long long&, std::string&, unsigned long& found,
                                               unsigned long, std::string&, void*) { found = id; });
            std::string name = "cloud";
            EXPECT_EQ(o->getCloudFromName(name, kCtx), 0);
            EXPECT_EQ(o->getCloudId(), id);
            be.reset();
        }
        return o;
    } else {
        return std::make_unique<C>(id);
    }
}

struct Row {
    const char* name;
    bool getter;
    bool cloud;  // ContentIndexEngine: type 2, refuses while unbound; else a client group (type 8)
    unsigned long prop;
    PROPERTY_ENUM kind;
    YkAbsent absent;
    bool pit;
    Value def;
    std::function<Outcome(unsigned long id, const Value& in, const Before& before)> run;
};

template <class C, class Op>
Outcome runRow(unsigned long id, const Before& before, Op&& op)
{
    auto o = makeObject<C>(id);
    tb::ScriptableBackend::instance().reset();
    if (before) before(*o);
    Outcome out;
    out.rc = op(*o);
    out.stored = o->getStatus();
    out.err = o->getErrorString();
    return out;
}

std::vector<Row> settingRows()
{
    std::vector<Row> rows;
#define YK_COMP_GET(Class, op, T, prop, kind, absent, def)                                                       \
    rows.push_back(Row{#Class "::" #op, true, std::is_same_v<Class, ContentIndexEngine>, prop, kind, absent,    \
                       false, fromT(static_cast<T>(def)),                                                       \
                       [](unsigned long id, const Value& in, const Before& before) {                            \
                           T value = toT<T>(in);                                                                \
                           Outcome out = runRow<Class>(id, before, [&](Class& o) { return o.op(value, kCtx); }); \
                           out.value = fromT(value);                                                            \
                           return out;                                                                          \
                       }});
#define YK_COMP_SET(Class, op, P, prop, kind, pit)                                                              \
    rows.push_back(Row{#Class "::" #op, false, std::is_same_v<Class, ContentIndexEngine>, prop, kind,            \
                       YkAbsent::Pass, pit, Value{},                                                            \
                       [](unsigned long id, const Value& in, const Before& before) {                            \
                           std::decay_t<P> value = toT<std::decay_t<P>>(in);                                    \
                           return runRow<Class>(id, before, [&](Class& o) { return o.op(value, kCtx); });       \
                       }});
#include "AppMgr/ComponentSettings.def"
    return rows;
}

bool isText(PROPERTY_ENUM kind) { return kind == APPMGR_PROP_STRING; }
bool isWide(PROPERTY_ENUM kind) { return kind == APPMGR_PROP_INT64; }

class ComponentSettingsTest : public tb::ComponentTest {
protected:
    // Outputs the back end fills on every read: 7 numeric, 9 64-bit.
    void serveValues()
    {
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
        return [](ComponentLookup& o) {
            auto& be = tb::ScriptableBackend::instance();
            be.reset();
            be.answer<AdaptersInterface, 111>(0x1234, "earlier failure");
            unsigned long n = 0, f = 0;
            long long w = 0;
            std::string t, e;
            o.getComponentProp(1, COMPONENT_TYPE_CLIENT_GROUP, 1, APPMGR_PROP_STRING, n, w, t, f, 0,
                               o.getErrorString(), nullptr);
            be.reset();
        };
    }

    // Component properties kept in the test: reads answer what writes stored,
    // YK_PROP_NOT_FOUND for the rest.
    using Key = std::tuple<unsigned long, int, unsigned long>;
    std::map<Key, Value> store_;
    void serveStore()
    {
        backend().on<AdaptersInterface, 111>([this](unsigned long prop, ComponentTypeEnum type, unsigned long id,
                                                    PROPERTY_ENUM, unsigned long& num, long long& i64,
                                                    std::string& text, unsigned long& found, unsigned long,
                                                    std::string& err, void*) {
            auto it = store_.find({prop, type, id});
            if (it == store_.end()) {
                err = "not stored";
                return YK_PROP_NOT_FOUND;
            }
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
            store_[{prop, type, id}] = Value{kind == APPMGR_PROP_INT64 ? i64 : static_cast<long long>(num), text};
            return 0;
        });
    }
};

TEST_F(ComponentSettingsTest, GettersReadTheOutputOfTheirKind)
{
    for (const Row& r : settingRows()) {
        if (!r.getter) continue;
        SCOPED_TRACE(r.name);
        Outcome out = r.run(31, Value{}, [this](ComponentLookup&) { serveValues(); });
        EXPECT_EQ(out.rc, 0);
        if (isText(r.kind))
            EXPECT_EQ(out.value.text, "stored");
        else
            EXPECT_EQ(out.value.num, isWide(r.kind) ? 9 : 7);
        auto calls = reads();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), r.prop);
        EXPECT_EQ(calls[0].arg<ComponentTypeEnum>(1),
                  r.cloud ? COMPONENT_TYPE_SEARCH_ENGINE : COMPONENT_TYPE_CLIENT_GROUP);
        EXPECT_EQ(calls[0].arg<unsigned long>(2), 31UL);
        EXPECT_EQ(calls[0].arg<PROPERTY_ENUM>(3), r.kind);
        EXPECT_EQ(calls[0].arg<unsigned long>(8), 0UL);
        EXPECT_EQ(calls[0].ctx, kCtx);
    }
}

TEST_F(ComponentSettingsTest, GettersTreatAnAbsentValueAsTheirRowSays)
{
    for (int absentStatus : {YK_PROP_NOT_FOUND, 100}) {
        for (const Row& r : settingRows()) {
            if (!r.getter) continue;
            SCOPED_TRACE(std::string(r.name) + " status " + std::to_string(absentStatus));
            Value in{55, "caller"};
            Outcome out = r.run(31, in, [&](ComponentLookup&) {
                backend().answer<AdaptersInterface, 111>(absentStatus, "missing");
            });
            if (r.absent == YkAbsent::Pass) {
                EXPECT_EQ(out.rc, absentStatus);
                EXPECT_EQ(out.stored, absentStatus);
                // The variable keeps what the back end left (here: nothing).
                EXPECT_EQ(isText(r.kind) ? out.value.text : std::to_string(out.value.num),
                          isText(r.kind) ? "caller" : "55");
            } else {
                EXPECT_EQ(out.rc, 0);
                EXPECT_EQ(out.stored, 0);
                EXPECT_EQ(out.value.num, r.def.num);
                EXPECT_EQ(out.value.text, r.def.text);
                EXPECT_EQ(out.err, r.absent == YkAbsent::DefaultClearText ? "" : "missing");
            }
        }
    }
}

TEST_F(ComponentSettingsTest, GettersPassOtherFailuresThrough)
{
    for (const Row& r : settingRows()) {
        if (!r.getter) continue;
        SCOPED_TRACE(r.name);
        Outcome out = r.run(31, Value{}, [&](ComponentLookup&) {
            backend().answer<AdaptersInterface, 111>(0x5555, "database down");
        });
        EXPECT_EQ(out.rc, 0x5555);
        EXPECT_EQ(out.err, "database down");
    }
}

TEST_F(ComponentSettingsTest, SettersWriteTheArgumentOfTheirKind)
{
    for (const Row& r : settingRows()) {
        if (r.getter) continue;
        SCOPED_TRACE(r.name);
        Outcome out = r.run(31, Value{-1, "new text"}, [&](ComponentLookup&) {
            backend().answer<AdaptersInterface, 112>(0x4321, "write refused");
        });
        EXPECT_EQ(out.rc, 0x4321);
        EXPECT_EQ(out.err, "write refused");
        auto calls = writes();
        ASSERT_EQ(calls.size(), 1u);
        const tb::Call& c = calls[0];
        EXPECT_EQ(c.arg<unsigned long>(1), r.prop);
        EXPECT_EQ(c.arg<ComponentTypeEnum>(2), r.cloud ? COMPONENT_TYPE_SEARCH_ENGINE : COMPONENT_TYPE_CLIENT_GROUP);
        EXPECT_EQ(c.arg<unsigned long>(3), 31UL);
        EXPECT_EQ(c.arg<PROPERTY_ENUM>(4), r.kind);
        EXPECT_EQ(c.arg<bool>(5), r.pit);
        const bool numeric = !isText(r.kind) && !isWide(r.kind);
        EXPECT_EQ(c.arg<unsigned long>(6), numeric ? static_cast<unsigned long>(-1) : 0UL);
        EXPECT_EQ(c.arg<long long>(7), isWide(r.kind) ? -1 : 0);
        EXPECT_EQ(c.arg<std::string>(8), isText(r.kind) ? "new text" : "");
        EXPECT_FALSE(c.arg<bool>(10));
        EXPECT_EQ(c.ctx, kCtx);
    }
}

TEST_F(ComponentSettingsTest, MissingTargetIsRefusedWithoutACall)
{
    // An unbound cloud refuses every accessor; client group 0 refuses the
    // setters and still reads. A refusal leaves the earlier status and text.
    for (const Row& r : settingRows()) {
        SCOPED_TRACE(r.name);
        Outcome out = r.run(0, Value{1, "x"}, earlierFailure());
        const bool refused = r.cloud || !r.getter;
        if (refused) {
            EXPECT_EQ(out.rc, YK_INVALID_DATA);
            EXPECT_EQ(out.stored, 0x1234);
            EXPECT_EQ(out.err, "earlier failure");
            EXPECT_TRUE(backend().calls().empty());
        } else {
            EXPECT_EQ(out.rc, 0);
            ASSERT_EQ(reads().size(), 1u);
            EXPECT_EQ(reads()[0].arg<unsigned long>(2), 0UL);
        }
    }
}

TEST_F(ComponentSettingsTest, RowsRoundTripThroughAStore)
{
    const Before store = [this](ComponentLookup&) { serveStore(); };
    std::map<std::string, Value> written;
    for (const Row& r : settingRows()) {
        if (r.getter) continue;
        Value v{isText(r.kind) ? 0 : static_cast<long long>(r.prop) * 3, "value of " + std::to_string(r.prop)};
        if (!isText(r.kind) && r.kind == APPMGR_PROP_INT64) v.num = -v.num;
        ASSERT_EQ(r.run(12, v, store).rc, 0) << r.name;
        written[std::to_string(r.prop) + (r.cloud ? "c" : "g")] = v;
    }
    for (const Row& r : settingRows()) {
        if (!r.getter) continue;
        SCOPED_TRACE(r.name);
        auto it = written.find(std::to_string(r.prop) + (r.cloud ? "c" : "g"));
        if (it == written.end()) continue;  // the single sign-on URL: its setter is written by hand
        Outcome out = r.run(12, Value{}, store);
        EXPECT_EQ(out.rc, 0);
        if (isText(r.kind))
            EXPECT_EQ(out.value.text, it->second.text);
        else
            EXPECT_EQ(out.value.num, it->second.num);
    }
}

// ------------------------------------------------------------------ client-group operations by hand

TEST_F(ComponentSettingsTest, PasswordsPassUnchangedAndStayOutOfTheLog)
{
    serveStore();
    const std::string secret = "p@ss w0rd<&>\"'";
    ClientGroupAuth auth(4);
    ASSERT_EQ(auth.setMSSQLUserPassword(secret, kCtx), 0);
    std::string back;
    ASSERT_EQ(auth.getMSSQLUserPassword(back, kCtx), 0);
    EXPECT_EQ(back, secret);
    EXPECT_EQ(writes()[0].arg<std::string>(8), secret);
    EXPECT_EQ(logText().find("p@ss"), std::string::npos);
}

TEST_F(ComponentSettingsTest, QuotaLimitTravelsAsSigned64Bits)
{
    ClientGroupQuotaLimit quota(5);
    const int64_t minusOne = -1;
    EXPECT_EQ(quota.setClientGroupQuotaLimit(minusOne, kCtx), 0);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].arg<long long>(7), -1);
    EXPECT_EQ(writes()[0].arg<unsigned long>(6), 0UL);
    EXPECT_EQ(writes()[0].arg<PROPERTY_ENUM>(4), APPMGR_PROP_INT64);
}

TEST_F(ComponentSettingsTest, UpdateAgentRefusesGroupZeroAndKeepsTheBackendTextOut)
{
    ClientGroupUpdateAgent zero;
    uint64_t value = 9;
    EXPECT_EQ(zero.getClientGroupUA(value, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(zero.setClientGroupUA(1, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_EQ(value, 9u);

    ClientGroupUpdateAgent ua(6);
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND, "no update agent");
    EXPECT_EQ(ua.getClientGroupUA(value, kCtx), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(ua.getStatus(), 0);
    EXPECT_EQ(ua.getErrorString(), "");

    backend().reset();
    backend().answer<AdaptersInterface, 111>(0x777, "read failed");
    EXPECT_EQ(ua.getClientGroupUA(value, kCtx), 0x777);
    EXPECT_EQ(ua.getErrorString(), "");

    backend().answer<AdaptersInterface, 112>(0x778, "write failed");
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
    serveStore();
    YkAccountsSSOLogin sso(7);
    EXPECT_EQ(sso.setYkAccountsSSOUrl("https://sso.example/login", true, kCtx), 0);
    EXPECT_EQ(sso.setYkAccountsSSOUrl("https://sso.example/other", false, kCtx), 0);
    auto w = writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].arg<unsigned long>(1), 1035UL);
    EXPECT_EQ(w[0].arg<PROPERTY_ENUM>(4), APPMGR_PROP_STRING);
    EXPECT_EQ(w[0].arg<unsigned long>(6), 1UL);
    EXPECT_EQ(w[0].arg<std::string>(8), "https://sso.example/login");
    EXPECT_EQ(w[1].arg<unsigned long>(6), 0UL);
    std::string url;
    EXPECT_EQ(sso.getYkAccountsSSOUrl(url, kCtx), 0);
    EXPECT_EQ(url, "https://sso.example/other");

    YkAccountsSSOLogin zero;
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
    EXPECT_EQ(web.getWebSearchServerList(gid, servers, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(web.getErrorString(), "offline");
    auto calls = backend().calls<AdaptersInterface, 155>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 44UL);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_FALSE(calls[0].normalRoad);
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers.back().hostName, "search.example");
}

TEST_F(ComponentSettingsTest, ThrottleFlagsChangeOneBitOfTheWord)
{
    serveStore();
    const Key word{3650, COMPONENT_TYPE_CLIENT_GROUP, 9};
    ClientGroupJobThrottleParams t(9);
    bool on = true;

    // No word stored: the tests answer false, the setters start from 0.
    EXPECT_EQ(t.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(t.getStatus(), 0);
    EXPECT_EQ(t.setLimitRunningJobs(true, kCtx), 0);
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
    EXPECT_TRUE(on);  // untouched
    EXPECT_TRUE(writes().empty());

    // Group 0: the setters refuse, the tests still ask.
    ClientGroupJobThrottleParams zero;
    backend().reset();
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND, "absent");
    EXPECT_EQ(zero.setLimitRunningJobs(true, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_EQ(zero.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(zero.getErrorString(), "absent");  // the text stays as the back end set it
}

}  // namespace
