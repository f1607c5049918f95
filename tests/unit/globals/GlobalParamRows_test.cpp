// The two accessor tables of YKGlobalParam walked by the table walker over
// the global-parameter store of the scriptable back end: every row of
// AppMgr/rows/GlobalParamRows.def (named parameters) and of
// AppTypeGlobalParamRows.def (settings per application type). Besides the
// walker's checks, each row here is checked for what its own behaviours
// promise: the literal default, the name read with the caller's context,
// a stored value read back, a refused read, the record a write sends, the
// widest values of its type, the limits of a range, the report server's
// names, and the fixed answers for application type 1000.
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AppMgr/GlobalParamNames.h"
#include "GlobalParamAccessorsFixture.h"
#include "RowCases.h"
#include "names/WbaConfiguration.h"

// This unit's copies of the names that the name table keeps private, made as
// the accessors' unit makes them.
#define YK_GPN_UNIT(row, id, literal) \
    namespace {                       \
    const std::string id = literal;   \
    }
#define YK_GPN_SHARED(row, id, literal) YK_GPN_UNIT(row, id, literal)
#include "names/GlobalParamNames.def"

namespace {

using gpa::kCtx;
using gpa::RowTarget;

// What a row runs on, as the cases of the rows take it: as<C>() the object,
// callArg<H>() the choice an operation of `how` H takes besides its value
// (the report server; the application type), and valueFor<V>() the value a
// setter sends: `value` when it holds a V, else the walker's sample.
struct Target : RowTarget {
    template <class C>
    C& as()
    {
        return gp;
    }
    template <YkHow H>
    auto callArg() const
    {
        if constexpr (H == YkHow::ReportServer)
            return reportServer;
        else
            return appTypeId;
    }
    template <class V>
    V valueFor(const V& sample) const
    {
        if (const V* own = std::any_cast<V>(&value)) return *own;
        return sample;
    }
    std::any value;
};
using Case = tb::RowCase<Target>;

// The fixture's view of the store for the walker, on targets.
tb::RowHarness<Target> onTargets(const tb::RowHarness<RowTarget>& base)
{
    tb::RowHarness<Target> h;
    h.restart = base.restart;
    h.make = [] { return std::make_unique<Target>(); };
    h.stored = base.stored;
    h.put = base.put;
    h.lastWritePit = base.lastWritePit;
    h.notFoundStatus = base.notFoundStatus;
    return h;
}

// The name table's text of every name id.
const std::map<std::string, std::string>& nameTable()
{
    static const std::map<std::string, std::string> table = {
#define YK_GPN_NAME(row, id, literal) {#id, literal},
#define YK_GPN_ALIAS(row, id, source, literal) {#id, literal},
#include "names/GlobalParamNames.def"
    };
    return table;
}

// The defaults the rows name, as the texts a reader of the table expects.
const char kSSOBuiltIn[] = "3a7f0c25e91d84b6f03c7e2a95d18b4c6e0";
const char kWba[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><ZARiz_DesktopGuiProperties allowBackupControl=\"1\""
    " bandwidthBeforeBackupAttempted=\"128\" isRecoveryPageDisplayed=\"1\" isSchedulingPageDisplayed=\"1\""
    " journalChunkSize=\"1024\" successiveBackupJobsFailed=\"5\" allowContentManagement=\"1\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:noNamespaceSchemaLocation=\"ZARiz_DesktopGuiPropertiesType.xsd\"/>";
const char kFirewall[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><ZARiz_GetFirewallConfigResp"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:noNamespaceSchemaLocation=\"ZARiz_GetFirewallConfigResp.xsd\"/>";

// The text a row's def column stands for: a named default's literal, a
// flag as "1"/"0", a quoted text without its quotes, a number as written.
std::string literalDefault(const std::string& column)
{
    static const std::map<std::string, std::string> named = {
        {"YK_DEFAULT_STR_PROP_VALUE", ""},
        {"YK_GP_DEFAULT_PASSWORD", "0"},
        {"ykSSODefaultPassword()", kSSOBuiltIn},
        {"YK_DEFAULT_WBA_CONFIGURATION", kWba},
        {"YK_DEFAULT_FIREWALL_CONFIGURATION", kFirewall},
        {"YK_CLIENT_GROUP_LIST_LAPTOP_DEFAULT", "Administrators,admin,"},
    };
    auto it = named.find(column);
    if (it != named.end()) return it->second;
    if (column == "false") return "0";
    if (column == "true") return "1";
    if (column.size() >= 2 && column.front() == '"') return column.substr(1, column.size() - 2);
    return column;
}

// The widest values of a number type, the texts a round trip must keep.
template <class T>
constexpr bool kIsNumber = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <class T>
std::vector<T> widest()
{
    if constexpr (std::is_signed_v<T>)
        return {std::numeric_limits<T>::max(), std::numeric_limits<T>::min(), T(-1)};
    else
        return {std::numeric_limits<T>::max()};
}

class GlobalParamRowsTest : public gpa::AccessorTest {
public:
    // ---- the named parameters

    // A getter row, on the main server and, for a report-server row, on the
    // report server.
    template <class T>
    void namedGet(const Case& c)
    {
        if (c.how == YkHow::Once) return;  // one value per process: FirstReleaseIdIsReadOncePerProcess
        const bool keeps = c.absent == YkAbsent::Keep;
        const std::string def = literalDefault(c.defColumn);
        for (const auto& [server, key] : servers(c)) {
            SCOPED_TRACE(server ? "report server " + key : key);
            std::string shown;
            bool kept = false;
            // Nothing stored: the default over a preset, or the preset kept.
            restart();
            Target t;
            t.reportServer = server;
            EXPECT_EQ(c.read(t, shown, kept), 0);
            EXPECT_EQ(t.gp.getErrorCode(), 0);
            if (keeps)
                EXPECT_TRUE(kept) << shown;
            else
                EXPECT_EQ(shown, def);
            ASSERT_EQ(reads.size(), 1u);
            EXPECT_EQ(reads[0], key);
            EXPECT_EQ(readCtx[0], kCtx);

            // A stored value, and the widest numbers, read back.
            std::vector<std::string> texts = {tb::rowText(tb::rowSample<T>(0))};
            if constexpr (kIsNumber<T>)
                for (T w : widest<T>()) texts.push_back(tb::rowText(w));
            for (const std::string& text : texts) {
                restart();
                stored[key] = c.how == YkHow::Trim ? " " + text + " " : text;
                EXPECT_EQ(c.read(t, shown, kept), 0);
                EXPECT_EQ(shown, text);
            }

            // A refused read: its status and text, the caller's value kept.
            restart();
            failRead[key] = 0xa0099;
            EXPECT_EQ(c.read(t, shown, kept), 0xa0099);
            EXPECT_EQ(t.gp.getErrorString(), "read refused");
            EXPECT_TRUE(kept) << shown;
        }
    }

    // A setter row: the record each write sends (name, type code, text,
    // context), the widest numbers, and a range's limits.
    template <class V>
    void namedSet(const Case& c)
    {
        // Values the getter reads back (samples, or a range's limits), then
        // the widest numbers, whose record text alone is checked (a getter
        // may read another type: the getter rows read them back themselves).
        std::vector<V> values = {tb::rowSample<V>(0), tb::rowSample<V>(1)};
        std::vector<V> refused;
        if (c.how == YkHow::Ranged) {
            ASSERT_EQ(c.bounds.size(), 2u);
            if constexpr (kIsNumber<V>) {
                const V low = V(c.bounds[0]), high = V(c.bounds[1]);
                values = {low, high};
                refused.push_back(V(low - 1));
                if (high < std::numeric_limits<V>::max()) refused.push_back(V(high + 1));
            } else {
                ADD_FAILURE() << "a range of a value that is no number";
            }
        }
        const size_t readBack = values.size();
        if constexpr (kIsNumber<V>)
            if (c.how != YkHow::Ranged)
                for (V w : widest<V>()) values.push_back(w);
        for (const auto& [server, key] : servers(c)) {
            SCOPED_TRACE(server ? "report server " + key : key);
            std::string sent;
            for (V value : refused) {
                restart();
                Target t;
                t.value = value;
                EXPECT_EQ(c.write(t, 0, sent), YK_INVALID_DATA) << tb::rowText(value);
                EXPECT_EQ(t.gp.getErrorString(), "Invalid data.");
                EXPECT_TRUE(reads.empty());
                EXPECT_TRUE(writes.empty());
            }
            for (size_t i = 0; i < values.size(); ++i) {
                const V value = values[i];
                restart();
                Target t;
                t.reportServer = server;
                t.value = value;
                ASSERT_EQ(c.write(t, 0, sent), 0) << tb::rowText(value);
                ASSERT_EQ(writes.size(), 1u);
                EXPECT_EQ(writes[0].name, key);
                EXPECT_EQ(static_cast<unsigned long>(writes[0].type), c.code);
                EXPECT_EQ(writes[0].value, tb::rowText(value));
                EXPECT_EQ(writes[0].ctx, kCtx);
                // The getter of the same row key reads it back.
                if (const Case* getter = i < readBack ? getterOf(c.key) : nullptr) {
                    std::string shown;
                    bool kept = false;
                    Target fresh;
                    fresh.reportServer = server;
                    EXPECT_EQ(getter->read(fresh, shown, kept), 0) << getter->fn;
                    EXPECT_EQ(shown, tb::rowText(value)) << getter->fn;
                }
            }
        }
    }

    // ---- the settings per application type

    template <class T>
    void appGet(const Case& c)
    {
        const unsigned long index = std::stoul(c.key);
        std::string shown;
        bool kept = false;
        // A stored text read back from the row's property of the row's type.
        restart();
        appStored[{gpa::kWalkAppType, index}] = tb::rowText(tb::rowSample<T>(0));
        Target t;
        EXPECT_EQ(c.read(t, shown, kept), 0);
        EXPECT_EQ(shown, tb::rowText(tb::rowSample<T>(0)));
        ASSERT_EQ(appReads.size(), 1u);
        EXPECT_EQ(appReads[0].appTypeId, static_cast<unsigned long>(gpa::kWalkAppType));
        EXPECT_EQ(appReads[0].index, index);
        EXPECT_EQ(appReads[0].ctx, kCtx);
        auto calls = backend().calls<GlobalParamInterface, 6>();
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.back().allowLocalDb);
        EXPECT_FALSE(calls.back().isDbWriterAPI);

        // Nothing stored: the back end's status and text stay on the object.
        restart();
        EXPECT_EQ(c.read(t, shown, kept), YK_INVALID_GLOBAL_PROP);
        EXPECT_EQ(t.gp.getErrorCode(), YK_DB_NODATA);
        EXPECT_EQ(t.gp.getErrorString(), "no such setting");

        // A number that does not parse leaves the caller's value.
        if constexpr (kIsNumber<T>) {
            restart();
            appStored[{gpa::kWalkAppType, index}] = "abc";
            EXPECT_EQ(c.read(t, shown, kept), 0);
            EXPECT_TRUE(kept) << shown;
        }

        // Application type 1000: the fixed answer (the arg column) without
        // the back end, or the back end asked for type 1000.
        restart();
        const int before = backend().created();
        Target fixed;
        fixed.appTypeId = 1000;
        appStored[{1000, index}] = tb::rowText(tb::rowSample<T>(0));
        EXPECT_EQ(c.read(fixed, shown, kept), 0);
        if (c.how == YkHow::AppTypeFixed) {
            EXPECT_EQ(shown, literalDefault(c.argText));
            EXPECT_EQ(backend().created(), before);
        } else {
            EXPECT_EQ(shown, tb::rowText(tb::rowSample<T>(0)));
            ASSERT_EQ(appReads.size(), 1u);
            EXPECT_EQ(appReads[0].appTypeId, 1000u);
        }
    }

    void appSet(const Case& c)
    {
        const unsigned long index = std::stoul(c.key);
        for (int i = 0; i < 2; ++i) {
            restart();
            Target t;
            std::string sent;
            ASSERT_EQ(c.write(t, i, sent), 0);
            ASSERT_EQ(appWrites.size(), 1u);
            EXPECT_EQ(appWrites[0].appTypeId, static_cast<unsigned long>(gpa::kWalkAppType));
            EXPECT_EQ(appWrites[0].index, index);
            EXPECT_EQ(appWrites[0].value, sent);
            EXPECT_EQ(appWrites[0].ctx, kCtx);
            auto calls = backend().calls<GlobalParamInterface, 7>();
            ASSERT_FALSE(calls.empty());
            EXPECT_TRUE(calls.back().isDbWriterAPI);
        }
    }

protected:
    // The servers a row reaches with the key it reaches each with: the main
    // server under the row's name; a report-server row the report server
    // under the name table's text of its arg column.
    static std::vector<std::pair<bool, std::string>> servers(const Case& c)
    {
        std::vector<std::pair<bool, std::string>> all = {{false, c.key}};
        if (c.how == YkHow::ReportServer) {
            auto it = nameTable().find(c.argText);
            EXPECT_TRUE(it != nameTable().end()) << c.argText << " is not in the name table";
            if (it != nameTable().end()) all.push_back({true, it->second});
        }
        return all;
    }

    const Case* getterOf(const std::string& key) const
    {
        for (const Case& c : cases)
            if (c.shape == tb::RowShape::Get && c.key == key && c.how != YkHow::Once) return &c;
        return nullptr;
    }

    // Runs the checks the row's types made (TypedChecks).
    void runChecks(const Case& c);

    std::vector<Case> cases;
};

// The checks of each row, made from its types when the row's case is made.
using Check = std::function<void(GlobalParamRowsTest&, const Case&)>;
struct TypedChecks : tb::RowSame {
    template <tb::RowShape S, class T, class R>
    static Check typed(const Case& c)
    {
        const bool app = c.how == YkHow::AppType || c.how == YkHow::AppTypeFixed;
        if constexpr (S == tb::RowShape::Get) {
            if (app) return [](GlobalParamRowsTest& t, const Case& r) { t.appGet<T>(r); };
            return [](GlobalParamRowsTest& t, const Case& r) { t.namedGet<T>(r); };
        } else {
            if (app) return [](GlobalParamRowsTest& t, const Case& r) { t.appSet(r); };
            return [](GlobalParamRowsTest& t, const Case& r) { t.namedSet<T>(r); };
        }
    }
};

void GlobalParamRowsTest::runChecks(const Case& c)
{
    const Check* check = std::any_cast<Check>(&c.typed);
    ASSERT_NE(check, nullptr) << "no checks made for " << c.fn;
    (*check)(*this, c);
}

// The cases of a table's rows, with the checks their types make.
#define YK_CASE_ENTITY Target
#define YK_CASE_KEY(name) tb::rowKey(name)
#define YK_CASE_CTX kCtx
#undef YK_CASE_OUT
#define YK_CASE_OUT cases
#undef YK_CASE_VIEW
#define YK_CASE_VIEW TypedChecks

// ---- the named parameters

TEST_F(GlobalParamRowsTest, EveryNamedParameterRow)
{
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/GlobalParamRows.def"
    ASSERT_EQ(cases.size(), 286u);

    tb::RowHarness<Target> h = onTargets(rowHarness());
    h.literalOf = [](const std::string& id) -> std::optional<std::string> {
        auto it = nameTable().find(id);
        if (it == nameTable().end()) return std::nullopt;
        return it->second;
    };
    h.readsBack = [](const Case& getter) {
        return getter.how == YkHow::AbsentOk || getter.how == YkHow::Trim || getter.how == YkHow::ReportServer;
    };
    // Checked here rather than by the walker: a read that keeps the caller's
    // value answers 0; the once-per-process value; a range's writes.
    h.ownCheck = [](const Case& c) {
        return c.how == YkHow::AbsentOk || c.how == YkHow::Once || c.how == YkHow::Ranged;
    };
    h.extra = [this](const Case& c) { runChecks(c); };
    tb::walkRows(cases, h);
}

// Hand-written getters of parameters that a row's setter writes: the
// default over any preset, the name read with the caller's context, the
// setter's record read back, and a refused read.
TEST_F(GlobalParamRowsTest, HandWrittenGettersReadWhatTheRowSettersWrite)
{
    struct Pair {
        std::string name;
        std::string def;
        long code;
        std::function<int(YKGlobalParam&, std::string&, bool preset)> get;
        std::function<int(YKGlobalParam&)> set;  // writes the sample
        std::string sample;
        bool failureKeepsTheValue;
    };
    const Pair pairs[] = {
        {"FLRAllowChaining", "0", 1,
         [](YKGlobalParam& gp, std::string& out, bool preset) {
             bool v = preset;
             int st = gp.getFLRAllowChaining(v, kCtx);
             out = tb::rowText(v);
             return st;
         },
         [](YKGlobalParam& gp) { return gp.setFLRAllowChaining(true, kCtx); }, "1", true},
        {"ClientOwnerAssignmentType", "0", 7,
         [](YKGlobalParam& gp, std::string& out, bool preset) {
             auto v = App::ClientOwnerAssignmentType(preset ? 77 : 78);
             int st = gp.getClientOwnerAssignmentType(v, kCtx);
             out = tb::rowText(v);
             return st;
         },
         [](YKGlobalParam& gp) { return gp.setClientOwnerAssignmentType(App::ClientOwnerAssignmentType(3), kCtx); },
         "3", false},  // a failure gives 0: ClientOwnerAssignmentTypeIsZeroOnAnyFailure
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        restart();
        YKGlobalParam gp;
        for (bool preset : {false, true}) {
            std::string out;
            EXPECT_EQ(p.get(gp, out, preset), 0);
            EXPECT_EQ(gp.getErrorCode(), 0);
            EXPECT_EQ(out, p.def);
        }
        ASSERT_FALSE(reads.empty());
        EXPECT_EQ(reads.front(), p.name);
        EXPECT_EQ(readCtx.front(), kCtx);

        forget();
        EXPECT_EQ(p.set(gp), 0);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].name, p.name);
        EXPECT_EQ(writes[0].type, p.code);
        EXPECT_EQ(writes[0].value, p.sample);
        EXPECT_EQ(writes[0].ctx, kCtx);
        std::string out;
        EXPECT_EQ(p.get(gp, out, false), 0);
        EXPECT_EQ(out, p.sample);

        if (!p.failureKeepsTheValue) continue;
        failRead[p.name] = 0xa0099;
        for (bool preset : {false, true}) {
            EXPECT_EQ(p.get(gp, out, preset), 0xa0099);
            EXPECT_EQ(gp.getErrorString(), "read refused");
            EXPECT_EQ(out, preset ? "1" : "0");
        }
    }
}

// ---- the settings per application type

TEST_F(GlobalParamRowsTest, EveryApplicationTypeRow)
{
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/AppTypeGlobalParamRows.def"
    ASSERT_EQ(cases.size(), 26u);

    tb::RowHarness<Target> h = onTargets(appRowHarness());
    h.readsBack = [](const Case& getter) {
        return getter.how == YkHow::AppType || getter.how == YkHow::AppTypeFixed;
    };
    h.extra = [this](const Case& c) { runChecks(c); };
    tb::walkRows(cases, h);
}

#include "RowCasesEnd.h"
#undef YK_CASE_OUT
#define YK_CASE_OUT rows
#undef YK_CASE_VIEW
#define YK_CASE_VIEW tb::RowSame

}  // namespace
