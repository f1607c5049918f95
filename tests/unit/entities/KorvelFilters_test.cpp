// The domain's global filter lists (every family of the table), the Tolven
// lists behind their switch, and YKKorvel's table of virtual operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppMgr/Content.h"
#include "AppMgr/Korvel.h"
#include "KorvelParamStore.h"
#include "VirtualTable.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x5f);
const char* const kSwitch = "Use TOLVEN Global Filters";

using Setter = int (YKKorvel::*)(const BackupContent&, void*);
using Getter = int (YKKorvel::*)(BackupContent&, bool, void*);
using TolvenGetter = int (YKKorvel::*)(BackupContent&, void*);

struct Family {
    const char* name;
    std::string parameter;
    char delimiter;
    Setter set = nullptr;
    Getter get = nullptr;
    TolvenGetter tolven = nullptr;
    std::string tolvenParameter;   // what the getter appends with the switch on
};

// Every family with its operations, from the table the class is built from.
std::vector<Family> families()
{
    std::vector<Family> all = {
#define YK_KORVEL_FILTER_FAMILY(family, parameter, delimiter) {#family, parameter, delimiter, nullptr, nullptr, nullptr, {}},
#include "AppMgr/KorvelFilters.def"
    };
    auto at = [&](const char* name) -> Family& {
        for (Family& f : all)
            if (std::string(f.name) == name) return f;
        throw std::logic_error(name);
    };
#define YK_KORVEL_FILTER_SET(setter, family) at(#family).set = &YKKorvel::setter;
#define YK_KORVEL_FILTER_GET(getter, family, tolven) at(#family).get = &YKKorvel::getter;
#define YK_KORVEL_FILTER_TOLVEN(getter, family) \
    at(#family).tolven = &YKKorvel::getter;     \
    at(#family).tolvenParameter = "QM_" + at(#family).parameter;
#include "AppMgr/KorvelFilters.def"
    for (const char* own : {"IBMiFSExclude", "OpenVMSExclude"})
        at(own).tolvenParameter = "QM_Unix FS Exclude Filters";
    at("IBMiFSExclude").set = &YKKorvel::setIBMiFSExcludeFilters;
    at("IBMiFSExclude").get = &YKKorvel::getIBMiFSExcludeFilters;
    at("OpenVMSExclude").set = &YKKorvel::setOpenVMSExcludeFilters;
    at("OpenVMSExclude").get = &YKKorvel::getOpenVMSExcludeFilters;
    return all;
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

class KorvelFiltersTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        store.install(backend());
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    tb::KorvelParamStore store;
};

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
        EXPECT_TRUE(store.writes[0].preservePIT);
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
        store.values["Unix FS Exclude Filters"] = c.stored;
        store.values["Content Indexing Exclude Filters"] = c.stored;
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
    EXPECT_EQ(store.values["WBA Exclude Filters"], "");
    EXPECT_EQ(korvel.getWBAExcludeFilters(none, false, kCtx), 0);
}

TEST_F(KorvelFiltersTest, ContentIndexingItemsHoldingACommaAreRefused)
{
    YKKorvel korvel(2UL);
    store.values["Content Indexing NoFiles Filters"] = "kept";
    EXPECT_EQ(korvel.setContentIndexingNoFilesFilters(content({"a", "b,c"}), kCtx), YK_INVALID_DATA);
    EXPECT_EQ(korvel.getErrorString(), "Invalid data.");
    EXPECT_EQ(store.values["Content Indexing NoFiles Filters"], "kept");
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(KorvelFiltersTest, TolvenItemsFollowWhenTheSwitchIsOn)
{
    store.values["Unix FS Exclude Filters"] = "own";
    store.values["QM_Unix FS Exclude Filters"] = "tolven";
    store.values["Windows FS Exclude Filters"] = "win";
    store.values[kSwitch] = "1";
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        store.values[f.parameter] = "own";
        store.values[f.tolvenParameter] = "tolven";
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
    store.values["FSMV Exclude Filters"] = "a";
    YKKorvel korvel(2UL);
    // Switch not set: the family's status, on the first call as on later ones.
    for (int call = 0; call < 2; ++call) {
        BackupContent list;
        EXPECT_EQ(korvel.getFSMVExcludeFilters(list, true, kCtx), 0) << call;
        EXPECT_EQ(items(list), std::vector<std::string>{"a"});
    }
    // Switch on: one of the two lists stored is enough; none gives
    // YK_PROP_NOT_FOUND.
    store.values[kSwitch] = "1";
    YKKorvel on(2UL);
    BackupContent list;
    EXPECT_EQ(on.getFSMVExcludeFilters(list, true, kCtx), 0);
    store.values["QM_FSMV NoFiles Filters"] = "t";
    EXPECT_EQ(on.getFSMVNoFilesFilters(list, true, kCtx), 0);
    EXPECT_EQ(on.getWBANoFilesFilters(list, true, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(items(list), (std::vector<std::string>{"a", "t"}));
    // A failed Tolven read is reported, with the items that were read.
    store.failing["QM_FSMV Exclude Filters"] = YK_APPMGR_GENERIC_ERROR;
    BackupContent partial;
    EXPECT_EQ(on.getFSMVExcludeFilters(partial, true, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(items(partial), std::vector<std::string>{"a"});
    EXPECT_EQ(on.getErrorString(), "");
    // So is a failed family read.
    store.failing["FSMV Exclude Filters"] = 0xa0042;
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
    EXPECT_EQ(store.values[kSwitch], "1");
    EXPECT_EQ(store.writes.back().type, 7);
    EXPECT_TRUE(store.writes.back().preservePIT);
    EXPECT_EQ(korvel.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 0UL);
    YKKorvel fresh(2UL);
    EXPECT_EQ(fresh.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 1UL);

    // A negative switch is handed out widened and read again every time; a
    // text without a number reads as 0.
    store.values[kSwitch] = "-2";
    YKKorvel negative(2UL);
    EXPECT_EQ(negative.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, static_cast<unsigned long>(-2L));
    store.values[kSwitch] = "on";
    EXPECT_EQ(negative.getUseTolvenGlobalFilters(use, kCtx), 0);
    EXPECT_EQ(use, 0UL);

    // A failed read is not remembered.
    store.failing[kSwitch] = YK_APPMGR_GENERIC_ERROR;
    YKKorvel failing(2UL);
    EXPECT_EQ(failing.getUseTolvenGlobalFilters(use, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(use, 0UL);
    store.failing.clear();
    store.values[kSwitch] = "1";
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
    const std::vector<long> after = {
        tableEntry(&K::init), tableEntry(&K::lookup), tableEntry(&K::update), tableEntry(&K::create),
        tableEntry(&K::modify), tableEntry(&K::remove), tableEntry(&K::getErrorString),
        tableEntry(&K::getKorvelId), tableEntry(&K::setKorvelId), tableEntry(&K::getKorvelNumber),
        tableEntry(&K::setKorvelNumber), tableEntry(&K::getClientId), tableEntry(&K::setClientId),
        tableEntry(&K::getKorvelName), tableEntry(&K::setKorvelName), tableEntry(&K::getSMTPServerName),
        tableEntry(&K::setSMTPServerName), tableEntry(&K::getSmtpMaxMessageSizeKB),
        tableEntry(&K::setSmtpMaxMessageSizeKB), tableEntry(&K::getUserName), tableEntry(&K::setUserName),
        tableEntry(&K::getUserPassword), tableEntry(&K::setUserPassword), tableEntry(&K::getTimeZone),
        tableEntry(&K::setTimeZone), tableEntry(&K::getParentKorvelId), tableEntry(&K::setParentKorvelId),
        tableEntry(&K::getFlags), tableEntry(&K::setFlags), tableEntry(&K::getAlertSendersAddress),
        tableEntry(&K::setAlertSendersAddress), tableEntry(&K::getOldSmtpServerPort),
        tableEntry(&K::getSmtpServerPort), tableEntry(&K::setSmtpServerPort),
        tableEntry(&K::getDataReplicationUpdateMin), tableEntry(&K::setDataReplicationUpdateMin),
        tableEntry(&K::getDataReplicationWatchdogMin), tableEntry(&K::setDataReplicationWatchdogMin),
        tableEntry(&K::getDataClassificationUpdateMin), tableEntry(&K::setDataClassificationUpdateMin),
        tableEntry(&K::isSNMPAlertsEnabled), tableEntry(&K::setSNMPAlerts), tableEntry(&K::isHideNCOEnabled),
        tableEntry(&K::setHideNCO), tableEntry(&K::isUseExactIndexForRestore),
        tableEntry(&K::setUseExactIndexForRestore),
        // The filter operations in their order (written out, not taken from
        // the table the class is built from).
        tableEntry(&K::setUnixFSExcludeFilters), tableEntry(&K::getUnixFSExcludeFilters),
        tableEntry(&K::setWindowsFSExcludeFilters), tableEntry(&K::getWindowsFSExcludeFilters),
        tableEntry(&K::setNetwareFSExcludeFilters), tableEntry(&K::getNetwareFSExcludeFilters),
        tableEntry(&K::setExchangeMBExcludeFilters), tableEntry(&K::getExchangeMBExcludeFilters),
        tableEntry(&K::setExchangeMBNoFilesFilters), tableEntry(&K::getExchangeMBNoFilesFilters),
        tableEntry(&K::setExchangeMVExcludeFilters), tableEntry(&K::getExchangeMVExcludeFilters),
        tableEntry(&K::setExchangeMVNoFilesFilters), tableEntry(&K::getExchangeMVNoFilesFilters),
        tableEntry(&K::setExchangeDAExcludeFilters), tableEntry(&K::getExchangeDAExcludeFilters),
        tableEntry(&K::setExchangeDANoFilesFilters), tableEntry(&K::getExchangeDANoFilesFilters),
        tableEntry(&K::getTolvenUnixFSExcludeFilters), tableEntry(&K::getTolvenWindowsFSExcludeFilters),
        tableEntry(&K::getTolvenNetwareFSExcludeFilters), tableEntry(&K::getTolvenExchangeMBExcludeFilters),
        tableEntry(&K::getTolvenExchangeMBNoFilesFilters), tableEntry(&K::getTolvenExchangeMVExcludeFilters),
        tableEntry(&K::getTolvenExchangeMVNoFilesFilters), tableEntry(&K::getTolvenExchangeDAExcludeFilters),
        tableEntry(&K::getTolvenExchangeDANoFilesFilters), tableEntry(&K::setExchangeOnlineCI_ExcludeFilters),
        tableEntry(&K::getExchangeOnlineCI_ExcludeFilters), tableEntry(&K::getTolvenExchangeOnlineCI_ExcludeFilters),
        tableEntry(&K::setExchangeOnlineCI_NoFilesFilters), tableEntry(&K::getTolvenExchangeOnlineCI_NoFilesFilters),
        tableEntry(&K::getExchangeOnlineCI_NoFilesFilters), tableEntry(&K::getUseTolvenGlobalFilters),
        tableEntry(&K::setUseTolvenGlobalFilters), tableEntry(&K::setVirtualServerExcludeFilters),
        tableEntry(&K::getVirtualServerExcludeFilters), tableEntry(&K::getTolvenVirtualServerExcludeFilters),
        tableEntry(&K::setVirtualServerNoFilesFilters), tableEntry(&K::getTolvenVirtualServerNoFilesFilters),
        tableEntry(&K::getVirtualServerNoFilesFilters), tableEntry(&K::setFSMVExcludeFilters),
        tableEntry(&K::getFSMVExcludeFilters), tableEntry(&K::setFSMVNoFilesFilters),
        tableEntry(&K::getFSMVNoFilesFilters), tableEntry(&K::getTolvenFSMVExcludeFilters),
        tableEntry(&K::getTolvenFSMVNoFilesFilters), tableEntry(&K::setWBAExcludeFilters),
        tableEntry(&K::getWBAExcludeFilters), tableEntry(&K::setWBANoFilesFilters),
        tableEntry(&K::getWBANoFilesFilters), tableEntry(&K::getTolvenWBAExcludeFilters),
        tableEntry(&K::getTolvenWBANoFilesFilters), tableEntry(&K::setContentIndexingExcludeFilters),
        tableEntry(&K::getContentIndexingExcludeFilters), tableEntry(&K::setContentIndexingNoFilesFilters),
        tableEntry(&K::getContentIndexingNoFilesFilters), tableEntry(&K::getTolvenContentIndexingExcludeFilters),
        tableEntry(&K::getTolvenContentIndexingNoFilesFilters), tableEntry(&K::setNASAgentExcludeFilters),
        tableEntry(&K::getNASAgentExcludeFilters), tableEntry(&K::getTolvenNASAgentExcludeFilters),
        tableEntry(&K::getKorvelLocale), tableEntry(&K::setKorvelLocale), tableEntry(&K::getSmtpPassword),
        tableEntry(&K::setSmtpPassword), tableEntry(&K::getIsSLLRequired), tableEntry(&K::setIsSLLRequired),
        tableEntry(&K::getIsCredRequired), tableEntry(&K::setIsCredRequired), tableEntry(&K::getSMTPUsername),
        tableEntry(&K::setSMTPUsername), tableEntry(&K::getSMTPDisplayName), tableEntry(&K::setSMTPDisplayName),
        tableEntry(&K::setIBMiFSExcludeFilters), tableEntry(&K::getIBMiFSExcludeFilters),
    };
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], long(i)) << "operation " << i;
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], long(before.size() + 2 + i)) << "operation " << i;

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
