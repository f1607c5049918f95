// The domain's global filter lists (every family of the table), the Tolven
// lists behind their switch, and YKKorvel's table of virtual operations.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/Content.h"
#include "AppMgr/Korvel.h"
#include "GlobalParamStore.h"
#include "RowCases.h"
#include "VirtualTable.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x5f);
const char* const kSwitch = "Use TOLVEN Global Filters";

using Setter = int (YKKorvel::*)(const BackupContent&, void*);
using Getter = int (YKKorvel::*)(BackupContent&, bool, void*);
using TolvenGetter = int (YKKorvel::*)(BackupContent&, void*);

using RowCase = tb::RowCase<YKKorvel>;

struct Family {
    const char* name;
    std::string parameter;
    char delimiter;
    Setter set = nullptr;
    Getter get = nullptr;
    TolvenGetter tolven = nullptr;
    std::string tolvenParameter;   // what the getter appends with the switch on
};

std::vector<RowCase> filterRows();

// Every family with its operations, from the tables the class is built from.
std::vector<Family> families()
{
    std::vector<Family> all = {
#define YK_KORVEL_FILTER_FAMILY(family, parameter, delimiter) {#family, parameter, delimiter, nullptr, nullptr, nullptr, {}},
#include "AppMgr/KorvelFilterFamilies.def"
    };
    auto at = [&](const std::string& name) -> Family& {
        for (Family& f : all)
            if (name == f.name) return f;
        throw std::logic_error(name);
    };
    for (const RowCase& r : filterRows()) {
        if (const Getter* get = std::any_cast<Getter>(&r.op)) {
            at(r.nameId).get = *get;
        } else if (const Setter* set = std::any_cast<Setter>(&r.op)) {
            at(r.nameId).set = *set;
        } else if (const TolvenGetter* tolven = std::any_cast<TolvenGetter>(&r.op)) {
            // The name id of a Tolven list is "kTolvenPrefix <family>".
            Family& f = at(r.nameId.substr(r.nameId.find(' ') + 1));
            f.tolven = *tolven;
            f.tolvenParameter = "QM_" + f.parameter;
        }
    }
    for (const char* own : {"IBMiFSExclude", "OpenVMSExclude"})
        at(own).tolvenParameter = "QM_Unix FS Exclude Filters";
    at("IBMiFSExclude").set = &YKKorvel::setIBMiFSExcludeFilters;
    at("IBMiFSExclude").get = &YKKorvel::getIBMiFSExcludeFilters;
    at("OpenVMSExclude").set = &YKKorvel::setOpenVMSExcludeFilters;
    at("OpenVMSExclude").get = &YKKorvel::getOpenVMSExcludeFilters;
    return all;
}

// The texts of the family table by id: each family's parameter, and the
// names of the filter operations.
std::map<std::string, std::string> filterNames()
{
    std::map<std::string, std::string> names;
#define YK_KORVEL_FILTER_FAMILY(family, parameter, delimiter) names[#family] = parameter;
#define YK_KORVEL_FILTER_NAME(id, text) names[#id] = text;
#include "AppMgr/KorvelFilterFamilies.def"
    return names;
}

std::vector<std::string> items(const BackupContent& list)
{
    std::vector<std::string> out;
    for (const std::string* item : list.getList()) out.push_back(*item);
    return out;
}

BackupContent content(const std::vector<std::string>& texts)
{
    BackupContent list;
    for (const std::string& t : texts) list.addToContent(t);
    return list;
}

// A list as the walker compares it: its items joined by '|'.
std::string joined(const BackupContent& list)
{
    std::string text;
    for (const std::string& item : items(list)) text += (text.empty() ? "" : "|") + item;
    return text;
}

// A list travels through the walker as one item's text (a setter sends the
// sample as its one item); a getter that appends nothing leaves the walker's
// value alone.
struct ListText {
    static void show(const BackupContent& list, int, std::string& seen)
    {
        if (list.size() > 0) seen = joined(list);
    }
    static BackupContent make(const std::string& item) { return content({item}); }
};
using ListView = tb::RowTextView<BackupContent, ListText>;

// The filter operations in their order: the rows named by the family table
// (the class's other rows are numbered component properties of the domain).
// The name id of a Tolven list is "kTolvenPrefix <family>": its key is the
// prefix and the family's parameter.
std::vector<RowCase> filterRows()
{
    const std::map<std::string, std::string> names = filterNames();
    auto key = [&](const std::string& id) {
        const size_t blank = id.find(' ');
        if (blank == std::string::npos) return names.count(id) ? names.at(id) : id;
        return names.at(id.substr(0, blank)) + names.at(id.substr(blank + 1));
    };
    std::vector<RowCase> rows;
#define YK_CASE_ENTITY YKKorvel
#define YK_CASE_KEY(name) key(#name)
#define YK_CASE_CTX kCtx
#undef YK_CASE_VIEW
#define YK_CASE_VIEW ListView
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/KorvelRows.def"
#include "RowCasesEnd.h"
#undef YK_CASE_VIEW
#define YK_CASE_VIEW tb::RowSame
    std::vector<RowCase> filters;
    for (RowCase& r : rows) {
        if (!names.count(r.nameId)) continue;
        if (r.how == YkHow::TolvenList) {
            r.nameId = "kTolvenPrefix " + r.nameId;
            r.key = key(r.nameId);
        }
        filters.push_back(std::move(r));
    }
    return filters;
}

// YKKorvel's table of virtual operations from init on (the destructor's two
// entries stand before it), written out, not taken from the table the class
// is built from. Subclasses built against the class rely on this order.
#define YK_SLOT(fn) {#fn, tb::tableEntry(&YKKorvel::fn)}
const std::vector<std::pair<std::string, long>>& virtualOrder()
{
    static const std::vector<std::pair<std::string, long>> order = {
        YK_SLOT(init), YK_SLOT(lookup), YK_SLOT(update), YK_SLOT(create),
        YK_SLOT(modify), YK_SLOT(remove), YK_SLOT(getErrorString),
        YK_SLOT(getKorvelId), YK_SLOT(setKorvelId), YK_SLOT(getKorvelNumber),
        YK_SLOT(setKorvelNumber), YK_SLOT(getClientId), YK_SLOT(setClientId),
        YK_SLOT(getKorvelName), YK_SLOT(setKorvelName), YK_SLOT(getSMTPServerName),
        YK_SLOT(setSMTPServerName), YK_SLOT(getSmtpMaxMessageSizeKB),
        YK_SLOT(setSmtpMaxMessageSizeKB), YK_SLOT(getUserName), YK_SLOT(setUserName),
        YK_SLOT(getUserPassword), YK_SLOT(setUserPassword), YK_SLOT(getTimeZone),
        YK_SLOT(setTimeZone), YK_SLOT(getParentKorvelId), YK_SLOT(setParentKorvelId),
        YK_SLOT(getFlags), YK_SLOT(setFlags), YK_SLOT(getAlertSendersAddress),
        YK_SLOT(setAlertSendersAddress), YK_SLOT(getOldSmtpServerPort),
        YK_SLOT(getSmtpServerPort), YK_SLOT(setSmtpServerPort),
        YK_SLOT(getDataReplicationUpdateMin), YK_SLOT(setDataReplicationUpdateMin),
        YK_SLOT(getDataReplicationWatchdogMin), YK_SLOT(setDataReplicationWatchdogMin),
        YK_SLOT(getDataClassificationUpdateMin), YK_SLOT(setDataClassificationUpdateMin),
        YK_SLOT(isSNMPAlertsEnabled), YK_SLOT(setSNMPAlerts), YK_SLOT(isHideNCOEnabled),
        YK_SLOT(setHideNCO), YK_SLOT(isUseExactIndexForRestore),
        YK_SLOT(setUseExactIndexForRestore),
        YK_SLOT(setUnixFSExcludeFilters), YK_SLOT(getUnixFSExcludeFilters),
        YK_SLOT(setWindowsFSExcludeFilters), YK_SLOT(getWindowsFSExcludeFilters),
        YK_SLOT(setNetwareFSExcludeFilters), YK_SLOT(getNetwareFSExcludeFilters),
        YK_SLOT(setExchangeMBExcludeFilters), YK_SLOT(getExchangeMBExcludeFilters),
        YK_SLOT(setExchangeMBNoFilesFilters), YK_SLOT(getExchangeMBNoFilesFilters),
        YK_SLOT(setExchangeMVExcludeFilters), YK_SLOT(getExchangeMVExcludeFilters),
        YK_SLOT(setExchangeMVNoFilesFilters), YK_SLOT(getExchangeMVNoFilesFilters),
        YK_SLOT(setExchangeDAExcludeFilters), YK_SLOT(getExchangeDAExcludeFilters),
        YK_SLOT(setExchangeDANoFilesFilters), YK_SLOT(getExchangeDANoFilesFilters),
        YK_SLOT(getTolvenUnixFSExcludeFilters), YK_SLOT(getTolvenWindowsFSExcludeFilters),
        YK_SLOT(getTolvenNetwareFSExcludeFilters), YK_SLOT(getTolvenExchangeMBExcludeFilters),
        YK_SLOT(getTolvenExchangeMBNoFilesFilters), YK_SLOT(getTolvenExchangeMVExcludeFilters),
        YK_SLOT(getTolvenExchangeMVNoFilesFilters), YK_SLOT(getTolvenExchangeDAExcludeFilters),
        YK_SLOT(getTolvenExchangeDANoFilesFilters), YK_SLOT(setExchangeOnlineCI_ExcludeFilters),
        YK_SLOT(getExchangeOnlineCI_ExcludeFilters), YK_SLOT(getTolvenExchangeOnlineCI_ExcludeFilters),
        YK_SLOT(setExchangeOnlineCI_NoFilesFilters), YK_SLOT(getTolvenExchangeOnlineCI_NoFilesFilters),
        YK_SLOT(getExchangeOnlineCI_NoFilesFilters), YK_SLOT(getUseTolvenGlobalFilters),
        YK_SLOT(setUseTolvenGlobalFilters), YK_SLOT(setVirtualServerExcludeFilters),
        YK_SLOT(getVirtualServerExcludeFilters), YK_SLOT(getTolvenVirtualServerExcludeFilters),
        YK_SLOT(setVirtualServerNoFilesFilters), YK_SLOT(getTolvenVirtualServerNoFilesFilters),
        YK_SLOT(getVirtualServerNoFilesFilters), YK_SLOT(setFSMVExcludeFilters),
        YK_SLOT(getFSMVExcludeFilters), YK_SLOT(setFSMVNoFilesFilters),
        YK_SLOT(getFSMVNoFilesFilters), YK_SLOT(getTolvenFSMVExcludeFilters),
        YK_SLOT(getTolvenFSMVNoFilesFilters), YK_SLOT(setWBAExcludeFilters),
        YK_SLOT(getWBAExcludeFilters), YK_SLOT(setWBANoFilesFilters),
        YK_SLOT(getWBANoFilesFilters), YK_SLOT(getTolvenWBAExcludeFilters),
        YK_SLOT(getTolvenWBANoFilesFilters), YK_SLOT(setContentIndexingExcludeFilters),
        YK_SLOT(getContentIndexingExcludeFilters), YK_SLOT(setContentIndexingNoFilesFilters),
        YK_SLOT(getContentIndexingNoFilesFilters), YK_SLOT(getTolvenContentIndexingExcludeFilters),
        YK_SLOT(getTolvenContentIndexingNoFilesFilters), YK_SLOT(setNASAgentExcludeFilters),
        YK_SLOT(getNASAgentExcludeFilters), YK_SLOT(getTolvenNASAgentExcludeFilters),
        YK_SLOT(getKorvelLocale), YK_SLOT(setKorvelLocale), YK_SLOT(getSmtpPassword),
        YK_SLOT(setSmtpPassword), YK_SLOT(getIsSLLRequired), YK_SLOT(setIsSLLRequired),
        YK_SLOT(getIsCredRequired), YK_SLOT(setIsCredRequired), YK_SLOT(getSMTPUsername),
        YK_SLOT(setSMTPUsername), YK_SLOT(getSMTPDisplayName), YK_SLOT(setSMTPDisplayName),
        YK_SLOT(setIBMiFSExcludeFilters), YK_SLOT(getIBMiFSExcludeFilters),
    };
    return order;
}
#undef YK_SLOT

class KorvelFiltersTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        store.serve(backend());
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    tb::GlobalParamStore store;

    void restart()
    {
        backend().reset();
        backend().install();
        store = tb::GlobalParamStore();
        store.serve(backend());
    }

    // The walker's view: a Korvel over the parameter store, the texts of the
    // family table, the written-out order of the virtual operations.
    tb::RowHarness<YKKorvel> harness(const std::vector<RowCase>& rows)
    {
        tb::RowHarness<YKKorvel> h;
        h.restart = [this] { restart(); };
        h.make = [] { return std::make_unique<YKKorvel>(2UL); };
        h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
            auto it = store.stored.find(key);
            if (it == store.stored.end()) return std::nullopt;
            unsigned long code = 0;
            for (const tb::ParamWrite& w : store.writes)
                if (w.name == key) code = static_cast<unsigned long>(w.type);
            return tb::RowStored{key, code, it->second};
        };
        h.lastWritePit = [this]() -> std::optional<bool> {
            if (store.writes.empty()) return std::nullopt;
            return store.writes.back().preserve;
        };
        h.literalOf = [names = filterNames()](const std::string& id) -> std::optional<std::string> {
            const size_t blank = id.find(' ');
            const std::string first = id.substr(0, blank);
            if (!names.count(first)) return std::nullopt;
            if (blank == std::string::npos) return names.at(first);
            return names.at(first) + names.at(id.substr(blank + 1));
        };
        // getKorvelInterface and the two before it, then the destructor's two.
        const long init = 5;
        const auto& order = virtualOrder();
        for (size_t i = 0; i < order.size(); ++i) h.pinnedSlots[order[i].first] = init + long(i);
        h.extra = [this, &rows](const RowCase& r) {
            if (r.shape == tb::RowShape::Get)
                readsItsKey(r);
            else
                roundTrips(r, rows);
        };
        return h;
    }

    // A getter reads the stored key of its row.
    void readsItsKey(const RowCase& r)
    {
        restart();
        const std::string value = r.how == YkHow::Remembered ? "1" : "item";
        store.stored[r.key] = value;
        YKKorvel korvel(2UL);
        std::string shown;
        bool kept = false;
        EXPECT_EQ(r.read(korvel, shown, kept), 0);
        EXPECT_EQ(shown, value);
        EXPECT_EQ(store.reads, std::vector<std::string>{r.key});
    }

    // A setter's value comes back through the getter of its list (or of the
    // switch) on a fresh object.
    void roundTrips(const RowCase& r, const std::vector<RowCase>& rows)
    {
        const RowCase* getter = nullptr;
        for (const RowCase& g : rows)
            if (g.shape == tb::RowShape::Get && g.key == r.key &&
                (g.how == YkHow::FilterList || g.how == YkHow::Remembered))
                getter = &g;
        ASSERT_NE(getter, nullptr) << "no getter reads " << r.key;
        for (int i = 0; i < 2; ++i) {
            restart();
            YKKorvel writer(2UL);
            std::string sent;
            ASSERT_EQ(r.write(writer, i, sent), 0);
            YKKorvel reader(2UL);
            std::string shown;
            bool kept = false;
            EXPECT_EQ(getter->read(reader, shown, kept), 0);
            EXPECT_EQ(shown, sent) << "read back by " << getter->fn;
        }
    }
};

// Every filter row: what a read finds when nothing is stored, the key, type
// code and preserve flag of a write, the key a read asks for, the round
// trip, and its entry in the table of virtual operations.
TEST_F(KorvelFiltersTest, EveryRowWalks)
{
    const std::vector<RowCase> rows = filterRows();
    tb::walkRows(rows, harness(rows));
}

TEST_F(KorvelFiltersTest, EveryFamilyRoundTripsByteForByte)
{
    const std::vector<std::string> written = {"core", "My Files", "A+B", "`tick", "", "x,y"};
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.set && f.get);
        const bool ci = f.delimiter == ',';
        std::vector<std::string> list = written;
        if (ci) list.pop_back();   // refused there, below
        YKKorvel korvel(2UL);
        BackupContent in = content(list);
        store.writes.clear();
        EXPECT_EQ((korvel.*f.set)(in, kCtx), 0);
        ASSERT_EQ(store.writes.size(), 1u);
        EXPECT_EQ(store.writes[0].name, f.parameter);
        EXPECT_EQ(store.writes[0].type, 1);
        EXPECT_TRUE(store.writes[0].preserve);
        EXPECT_EQ(store.writes[0].value, ci ? "core,My+1Files,A+2B,``tick,`" : "core My+1Files A+2B ``tick ` x,y");
        EXPECT_EQ(items(in), list) << "the caller's list is left unchanged";

        // Reads append after what the list holds.
        BackupContent out = content({"first"});
        EXPECT_EQ((korvel.*f.get)(out, false, kCtx), 0);
        std::vector<std::string> expected = {"first"};
        expected.insert(expected.end(), list.begin(), list.end());
        EXPECT_EQ(items(out), expected);
        EXPECT_EQ(korvel.getErrorString(), "");
    }
}

TEST_F(KorvelFiltersTest, StoredTextsSplitAtTheFamilysDelimiter)
{
    YKKorvel korvel(2UL);
    struct Case {
        const char* stored;
        std::vector<std::string> unix, ci;
    } cases[] = {
        {"", {}, {}},
        {"a  b", {"a", "", "b"}, {"a  b"}},
        {"a,b c", {"a,b", "c"}, {"a", "b c"}},
        {"+1x+2 ", {" x+", ""}, {" x+ "}},
    };
    for (const Case& c : cases) {
        store.stored["Unix FS Exclude Filters"] = c.stored;
        store.stored["Content Indexing Exclude Filters"] = c.stored;
        BackupContent unix, ci;
        EXPECT_EQ(korvel.getUnixFSExcludeFilters(unix, false, kCtx), 0);
        EXPECT_EQ(korvel.getContentIndexingExcludeFilters(ci, false, kCtx), 0);
        EXPECT_EQ(items(unix), c.unix) << c.stored;
        EXPECT_EQ(items(ci), c.ci) << c.stored;
    }
    // Not stored: nothing appended, YK_PROP_NOT_FOUND.
    BackupContent none;
    EXPECT_EQ(korvel.getWBAExcludeFilters(none, false, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(none.size(), 0u);
    // An empty list is written as the empty text, not removed.
    EXPECT_EQ(korvel.setWBAExcludeFilters(BackupContent(), kCtx), 0);
    EXPECT_EQ(store.stored["WBA Exclude Filters"], "");
    EXPECT_EQ(korvel.getWBAExcludeFilters(none, false, kCtx), 0);
}

TEST_F(KorvelFiltersTest, ContentIndexingItemsHoldingACommaAreRefused)
{
    YKKorvel korvel(2UL);
    store.stored["Content Indexing NoFiles Filters"] = "kept";
    EXPECT_EQ(korvel.setContentIndexingNoFilesFilters(content({"a", "b,c"}), kCtx), YK_INVALID_DATA);
    EXPECT_EQ(korvel.getErrorString(), "Invalid data.");
    EXPECT_EQ(store.stored["Content Indexing NoFiles Filters"], "kept");
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(KorvelFiltersTest, TolvenItemsFollowWhenTheSwitchIsOn)
{
    store.stored["Unix FS Exclude Filters"] = "own";
    store.stored["QM_Unix FS Exclude Filters"] = "tolven";
    store.stored["Windows FS Exclude Filters"] = "win";
    store.stored[kSwitch] = "1";
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        store.stored[f.parameter] = "own";
        store.stored[f.tolvenParameter] = "tolven";
        YKKorvel korvel(2UL);
        BackupContent list;
        EXPECT_EQ((korvel.*f.get)(list, true, kCtx), 0);
        EXPECT_EQ(items(list), (std::vector<std::string>{"own", "tolven"}));
        if (f.tolven) {
            BackupContent tolven;
            EXPECT_EQ((korvel.*f.tolven)(tolven, kCtx), 0);
            EXPECT_EQ(items(tolven), std::vector<std::string>{"tolven"});
        }
        // Without the boolean the switch is not read at all.
        YKKorvel fresh(2UL);
        store.reads.clear();
        BackupContent plain;
        EXPECT_EQ((fresh.*f.get)(plain, false, kCtx), 0);
        EXPECT_EQ(items(plain), std::vector<std::string>{"own"});
        EXPECT_EQ(store.reads, std::vector<std::string>{f.parameter});
    }
}

TEST_F(KorvelFiltersTest, StatusTellsAboutTheStoredListsOnly)
{
    store.stored["FSMV Exclude Filters"] = "a";
    YKKorvel korvel(2UL);
    // Switch not set: the family's status, on the first call as on later ones.
    for (int call = 0; call < 2; ++call) {
        BackupContent list;
        EXPECT_EQ(korvel.getFSMVExcludeFilters(list, true, kCtx), 0) << call;
        EXPECT_EQ(items(list), std::vector<std::string>{"a"});
    }
    // Switch on: one of the two lists stored is enough; none gives
    // YK_PROP_NOT_FOUND.
    store.stored[kSwitch] = "1";
    YKKorvel on(2UL);
    BackupContent list;
    EXPECT_EQ(on.getFSMVExcludeFilters(list, true, kCtx), 0);
    store.stored["QM_FSMV NoFiles Filters"] = "t";
    EXPECT_EQ(on.getFSMVNoFilesFilters(list, true, kCtx), 0);
    EXPECT_EQ(on.getWBANoFilesFilters(list, true, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(items(list), (std::vector<std::string>{"a", "t"}));
    // A failed Tolven read is reported, with the items that were read.
    store.fail("QM_FSMV Exclude Filters", YK_APPMGR_GENERIC_ERROR);
    BackupContent partial;
    EXPECT_EQ(on.getFSMVExcludeFilters(partial, true, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(items(partial), std::vector<std::string>{"a"});
    EXPECT_EQ(on.getErrorString(), "");
    // So is a failed family read.
    store.fail("FSMV Exclude Filters", 0xa0042);
    EXPECT_EQ(on.getFSMVExcludeFilters(partial, false, kCtx), 0xa0042);
}

TEST_F(KorvelFiltersTest, TheSwitchIsRememberedOnceRead)
{
    YKKorvel korvel(2UL);
    unsigned long use = 9;
    EXPECT_EQ(korvel.getUseTolvenGlobalFilters(use, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(use, 0UL);
    store.reads.clear();
    EXPECT_EQ(korvel.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 0UL);
    EXPECT_TRUE(store.reads.empty());
    // A write does not change what this object remembers; a new one reads it.
    EXPECT_EQ(korvel.setUseTolvenGlobalFilters((1UL << 32) + 1, kCtx), 0);
    EXPECT_EQ(store.stored[kSwitch], "1");
    EXPECT_EQ(store.writes.back().type, 7);
    EXPECT_TRUE(store.writes.back().preserve);
    EXPECT_EQ(korvel.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 0UL);
    YKKorvel fresh(2UL);
    EXPECT_EQ(fresh.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 1UL);

    // A negative switch is handed out widened and read again every time; a
    // text without a number reads as 0.
    store.stored[kSwitch] = "-2";
    YKKorvel negative(2UL);
    EXPECT_EQ(negative.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, static_cast<unsigned long>(-2L));
    store.stored[kSwitch] = "on";
    EXPECT_EQ(negative.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 0UL);

    // A failed read is not remembered.
    store.fail(kSwitch, YK_APPMGR_GENERIC_ERROR);
    YKKorvel failing(2UL);
    EXPECT_EQ(failing.getUseTolvenGlobalFilters(use, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(use, 0UL);
    store.failRead.clear(); store.failWrite.clear();
    store.stored[kSwitch] = "1";
    EXPECT_EQ(failing.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 1UL);
}

// Subclasses built against the class rely on this order.
TEST(KorvelVirtualTable, OperationsStandInTheirOrder)
{
    using tb::tableEntry;
    using K = YKKorvel;
    const std::vector<long> before = {
        tableEntry(&K::extractTimeZone), tableEntry(&K::encodeTimeZone), tableEntry(&K::getKorvelInterface),
    };
    // The destructor takes two entries.
    const std::vector<std::pair<std::string, long>>& after = virtualOrder();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], long(i)) << "operation " << i;
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].second, long(before.size() + 2 + i)) << "operation " << i << ": " << after[i].first;

    // Plain members.
    const long plain[] = {
        tableEntry(&K::getIsStartTLS), tableEntry(&K::setIsStartTLS), tableEntry(&K::getOpenVMSExcludeFilters),
        tableEntry(&K::setOpenVMSExcludeFilters), tableEntry(&K::getKorvelGUID), tableEntry(&K::setKorvelGUID),
        tableEntry(&K::initMembers), tableEntry(&K::clearErrors), tableEntry(&K::getRefTime),
        tableEntry(&K::get_ca_certificate), tableEntry(&K::set_korvel_rsa_private),
        tableEntry(&K::get_korvel_sla_interval), tableEntry(&K::set_korvel_sla_CountVSAAndPLXs),
    };
    for (long entry : plain) EXPECT_EQ(entry, -1);
}

}  // namespace
