// The settings group of the adapters interface over the reference back end,
// through the library's own operations and the real dynamic-loading road:
// calendar arithmetic, job options and error rules, VSA links, advanced
// settings, credential associations, extended rules, the one-domain answers
// and the numbered store queries.
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/App_MiscOptions.h"
#include "AppMgr/ClientGroupSettings.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/CredentialMgrHelper.h"
#include "AppMgr/CustomCalendar.h"
#include "AppMgr/DomainQueries.h"
#include "AppMgr/OperationWindowRule.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/VSALinks.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/utilities.h"
#include "AppMgr/ykGlobalParam.h"
#include "BackendHome.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"

using namespace tb;

namespace {

using UL = unsigned long;

// Seconds since the epoch of a UTC date.
UL utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    // Zero-initialised, so the fields left unset (weekday, day of the year, summer-time flag)
    // start at 0. timegm reads the rest as UTC, so the expected days below do not depend on the
    // machine's time zone: utc(2024, 2, 29) is 1709164800, which is 1704067200 for 1 January plus
    // 59 days of 86400 seconds.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = hh;
    t.tm_min = mm;
    t.tm_sec = ss;
    // Every date used here is after 1970, so the signed time turns into the same unsigned count.
    return static_cast<UL>(timegm(&t));
}

// Makes a client through the client interface and returns the id that createClient leaves in the
// record. It uses EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function
// that answers a value; a failed create is recorded and the test goes on.
UL newClient(const std::string& name, const std::string& host = "")
{
    _AppClientInfo rec;
    rec.clientName = name;
    rec.netHostName = host;
    rec.KorvelId = 2;
    std::string err;
    EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

// The home is a member, so each test gets one of its own. SetUp ends the test early when the
// library's interface function is not found on the loading road.
class SettingsServedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"settings-served"};
};

// Calendar id 0 is asked throughout, and each case is traced against February 2024 below.
TEST_F(SettingsServedTest, CalendarArithmeticOverTheGregorianCalendar)
{
    // February 2024: a leap month that starts on a Thursday.
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they turn into plain function pointers and one table can
        // hold every kind of question.
        int (*ask)(CustomCalendar&, UL&);
        UL day;
    };
    // Traces: 1 February is a Thursday, so the weekdays run 1, 2, then 5, making the third the
    // 5th. Counting from the end gives 29 and then 28. Saturday 3 and Sunday 4 are the first
    // weekend days, and the last Sunday is the 25th. getDay(-1, 1, 1, …) moves one month and one
    // year on from February 2024, to March 2025, and picks its last day, the 31st. Eleven months
    // on from February is January 2025.
    const Case cases[] = {
        {"start", [](CustomCalendar& c, UL& d) { return c.getStartDay(0, 2024, 2, d, nullptr); }, utc(2024, 2, 1)},
        {"end", [](CustomCalendar& c, UL& d) { return c.getEndDay(0, 2024, 2, d, nullptr); }, utc(2024, 2, 29)},
        {"day 10", [](CustomCalendar& c, UL& d) { return c.getDay(10, 0, 0, 0, 2024, 2, d, nullptr); },
         utc(2024, 2, 10)},
        {"last day of the next month, a year on",
         [](CustomCalendar& c, UL& d) { return c.getDay(-1, 1, 1, 0, 2024, 2, d, nullptr); }, utc(2025, 3, 31)},
        {"eleven months on crosses the year",
         [](CustomCalendar& c, UL& d) { return c.getDay(1, 11, 0, 0, 2024, 2, d, nullptr); }, utc(2025, 1, 1)},
        {"last weekday", [](CustomCalendar& c, UL& d) { return c.getLastWeekDay(0, 2024, 2, d, nullptr); },
         utc(2024, 2, 29)},
        {"last Monday",
         [](CustomCalendar& c, UL& d) { return c.getLastWeekDayOfMonth(1, 0, 2024, 2, d, nullptr); },
         utc(2024, 2, 26)},
        {"last weekend day", [](CustomCalendar& c, UL& d) { return c.getLastWeekend(0, 2024, 2, d, nullptr); },
         utc(2024, 2, 25)},
        {"third weekday", [](CustomCalendar& c, UL& d) { return c.getNthWeekDay(3, 0, 2024, 2, d, nullptr); },
         utc(2024, 2, 5)},
        {"second weekday from the end",
         [](CustomCalendar& c, UL& d) { return c.getNthWeekDay(-2, 0, 2024, 2, d, nullptr); }, utc(2024, 2, 28)},
        {"second weekend day",
         [](CustomCalendar& c, UL& d) { return c.getNthWeekendDay(2, 0, 2024, 2, d, nullptr); }, utc(2024, 2, 4)},
    };
    // A calendar object per case, so the error string printed on a failure belongs to that case
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomCalendar cal;
        UL day = 0;
        ASSERT_EQ(c.ask(cal, day), 0) << cal.getErrorString();
        EXPECT_EQ(day, c.day);
    }

    CustomCalendar cal;
    UL year = 0, month = 0, first = 0, last = 0, weekday = 0, second = 0;
    // From Saturday 10 February at 12:00:05 the call answers the month around it: its first and
    // last day, the weekday of the time with Sunday as 0, and the seconds into the day, 12 × 3600
    // + 5 = 43205.
    ASSERT_EQ(cal.getStartDayTime(static_cast<long>(utc(2024, 2, 10, 12, 0, 5)), 0, year, month, first, last, weekday,
                                  second, nullptr),
              0)
        << cal.getErrorString();
    EXPECT_EQ(year, 2024u);
    EXPECT_EQ(month, 2u);
    EXPECT_EQ(first, utc(2024, 2, 1));
    EXPECT_EQ(last, utc(2024, 2, 29));
    EXPECT_EQ(weekday, 6u);  // a Saturday
    EXPECT_EQ(second, 12u * 3600 + 5);

    // Preset to 7 so the check below shows that a failing call leaves the out value untouched.
    UL day = 7;
    EXPECT_EQ(cal.getStartDay(0, 2024, 13, day, nullptr), YK_INVALID_DATA);
    // At most ten, because a 31-day month that starts on a Saturday has five Saturdays and five
    // Sundays.
    EXPECT_EQ(cal.getNthWeekendDay(11, 0, 2024, 2, day, nullptr), YK_DB_NODATA);  // a month has ten at most
    EXPECT_EQ(day, 7u);
}

// A stored calendar answers from its stored month bounds rather than from the Gregorian months.
TEST_F(SettingsServedTest, CalendarArithmeticOverTheStoredMonthsOfACustomCalendar)
{
    CustomCalendar cal;
    CustomCalendarInfo info;
    info.name = "retail 4-4-5";
    ASSERT_EQ(cal.setCustomCalList(info, nullptr), 0) << cal.getErrorString();
    std::list<CustomCalendarInfo> calendars;
    ASSERT_EQ(cal.getCustomCalList(calendars, nullptr), 0);
    ASSERT_EQ(calendars.size(), 1u);
    // There is exactly one calendar, so the front of the list carries the id the store gave it.
    const UL id = calendars.front().calendarId;
    // Its January runs from Sunday 31 December 2023 to Saturday 27 January
    // 2024 (the end is the first second after it).
    CustomCalendarMonthInfo jan;
    jan.calendarId = id;
    jan.year = 2024;
    jan.month = 1;
    jan.startTime = static_cast<long>(utc(2023, 12, 31));
    jan.endTime = static_cast<long>(utc(2024, 1, 28));
    // Receives a count from the call; the test does not check it.
    long stored = 0;
    ASSERT_EQ(cal.setCustomCalMonthList({jan}, stored, nullptr), 0) << cal.getErrorString();

    UL day = 0;
    ASSERT_EQ(cal.getStartDay(id, 2024, 1, day, nullptr), 0) << cal.getErrorString();
    EXPECT_EQ(day, utc(2023, 12, 31));
    ASSERT_EQ(cal.getEndDay(id, 2024, 1, day, nullptr), 0);
    // The stored end is the first second after the month, so the end day is the day before it,
    // Saturday 27 January. The last weekday is then Friday the 26th.
    EXPECT_EQ(day, utc(2024, 1, 27));
    ASSERT_EQ(cal.getLastWeekDay(id, 2024, 1, day, nullptr), 0);
    EXPECT_EQ(day, utc(2024, 1, 26));

    UL year = 0, month = 0, first = 0, last = 0, weekday = 0, second = 0;
    // 23:00 on the last day still falls in the month.
    ASSERT_EQ(cal.getStartDayTime(static_cast<long>(utc(2024, 1, 27, 23)), id, year, month, first, last, weekday,
                                  second, nullptr),
              0);
    EXPECT_EQ(month, 1u);
    EXPECT_EQ(first, utc(2023, 12, 31));
    // A time after the stored month, and a month that is not stored.
    EXPECT_EQ(cal.getStartDayTime(static_cast<long>(utc(2024, 1, 28)), id, year, month, first, last, weekday, second,
                                  nullptr),
              YK_DB_NODATA);
    EXPECT_EQ(cal.getStartDay(id, 2024, 2, day, nullptr), YK_DB_NODATA);
    EXPECT_NE(cal.getErrorString().find("has no month 2024-2"), std::string::npos) << cal.getErrorString();
}

TEST_F(SettingsServedTest, MiscellaneousOptionsAreKeptPerJobAndType)
{
    // The id is 1099511627779. Asking for 3, which shares its low 32 bits, must find nothing, so a
    // store that cut the id to 32 bits would fail here.
    const long job = (1L << 40) + 3;  // all 64 bits of the job id count
    App_MiscOptions options;
    ASSERT_EQ(options.setWorkFlowBackupForDFMJobReady(job, 9, nullptr), 0) << options.getErrorString();
    bool flag = false;
    // A fresh object for the read, so the answer comes from the store and not from the object that
    // wrote it.
    EXPECT_EQ(App_MiscOptions().isreadyForVSAbackup(job, flag, 9, nullptr), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(App_MiscOptions().isreadyForVSAbackup(job - (1L << 40), flag, 9, nullptr), YK_DB_NODATA);
    // A call that finds nothing also resets the flag to false.
    EXPECT_FALSE(flag);

    ASSERT_EQ(options.setWorkFlowDFMJobId(job, -5, 9, nullptr), 0);
    std::string name;
    // The snap-name read answers the value last set by setWorkFlowDFMJobId, as text.
    ASSERT_EQ(options.getDestinationSnapName(job, name, 9, nullptr), 0);
    EXPECT_EQ(name, "-5");
    ASSERT_EQ(options.setWorkFlowDFMJobId(job, 77, 9, nullptr), 0);  // replaces
    long dfm = 0;
    ASSERT_EQ(options.getWorkFlowDFMJobId(job, dfm, 9, nullptr), 0);
    EXPECT_EQ(dfm, 77);

    ASSERT_EQ(options.setMiscOption(job, 29, 7, 2, "notify me", 11, nullptr), 0);
    int first = 0, second = 0;
    std::string text;
    unsigned int qualifier = 0;
    ASSERT_EQ(options.getMiscOption(job, 29, first, second, text, qualifier, nullptr), 0);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(text, "notify me");
    EXPECT_EQ(qualifier, 11u);
}

// Rules are keyed by their owner text: an owner with none answers 0 with an empty text (not
// YK_DB_NODATA), and another owner's rules do not cover client 7's.
TEST_F(SettingsServedTest, JobErrorRulesAreKeptPerOwner)
{
    App_JobErrorControlManager rules;
    std::string text = "kept";
    ASSERT_EQ(rules.getJobErrorRules("client 7", text), 0);
    EXPECT_EQ(text, "");
    const std::string written = "<rules><rule code=\"5\" action=\"skip\"/></rules>";
    ASSERT_EQ(rules.setJobErrorRules("client 7", written), 0);
    ASSERT_EQ(rules.setJobErrorRules("client 8", "other"), 0);
    ASSERT_EQ(App_JobErrorControlManager().getJobErrorRules("client 7", text), 0);
    EXPECT_EQ(text, written);
    // The overload with further arguments answers the same stored text.
    ASSERT_EQ(App_JobErrorControlManager().getJobErrorRules("client 7", 3, text, 1), 0);
    EXPECT_EQ(text, written);
}

TEST_F(SettingsServedTest, ArchiveFileAndJobLinksAreWrittenAndQueried)
{
    App_ArchVsaAFLink af;
    ASSERT_EQ(af.addAFMappingEntry(100, 200, 3, 6, "vm-a", 2, nullptr), 0) << af.getErrorString();
    int third = 0, parent = 0, fourth = 9;
    std::string link;
    // Lookup is by the child id, 200. Fourth is preset to 9 to show the call overwrites it with 0.
    ASSERT_EQ(af.getParentIndexAfidForChildAFid(200, third, link, 6, parent, fourth, 2, nullptr), 0);
    EXPECT_EQ(parent, 100);
    EXPECT_EQ(third, 3);
    EXPECT_EQ(fourth, 0);
    EXPECT_EQ(link, "vm-a");
    parent = -1;
    // An unknown child answers YK_DB_NODATA and leaves parent untouched.
    EXPECT_EQ(af.getParentIndexAfidForChildAFid(201, third, link, 6, parent, fourth, 2, nullptr), YK_DB_NODATA);
    EXPECT_EQ(parent, -1);

    App_JMVSAAppJobLink jobs;
    // The parent job id, 8589934593, needs more than 32 bits.
    const std::int64_t parentJob = (std::int64_t(1) << 33) + 1;
    ASSERT_EQ(jobs.setMappingJMVSAAppJobLink(parentJob, 501, 10, 11, 4, 3, nullptr), 0) << jobs.getErrorString();
    ASSERT_EQ(jobs.setMappingJMVSAAppJobLink(parentJob, 502, 10, 12, 4, 3, nullptr), 0);
    // Stored under qualifier 5, so the query for qualifier 4 below skips it and finds two
    // children.
    ASSERT_EQ(jobs.setMappingJMVSAAppJobLink(parentJob, 503, 10, 13, 5, 3, nullptr), 0);  // another qualifier
    std::list<VSAJobLinkInfo> children;
    ASSERT_EQ(jobs.getChildJobsInfoForGivenParentJob(parentJob, 4, children, 0, nullptr), 0);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children.front().childJobId, 501);
    EXPECT_EQ(children.back().childJobId, 502);
    EXPECT_EQ(children.back().linkNumber, 3);

    VSAJobLinkInfo found;
    ASSERT_EQ(jobs.getParentJobInfoForGivenChildAppid(12, 4, found, 0, nullptr), 0);
    EXPECT_EQ(found.parentJobId, parentJob);
    EXPECT_EQ(found.childJobId, 502);
    VSAJobLinkInfo none;
    // An unknown child job answers 0 with an empty record (parent id 0), not YK_DB_NODATA.
    ASSERT_EQ(jobs.getParentJobInfoForGivenChildJob(999, 4, none, 0, nullptr), 0);
    EXPECT_EQ(none.parentJobId, 0);
}

// The helper finds each parameter whether its name comes as the second argument under a section,
// or as the first with an empty second. The leading numbers (0, 0 or 1, 2) do not change the
// answer. The text "True" reads as the bool true.
TEST_F(SettingsServedTest, AdvancedSettingsReadTheGlobalParameters)
{
    YKGlobalParam gp;
    ASSERT_EQ(gp.set("bEnableSmartIndexing", std::string("True"), nullptr), 0) << gp.getErrorString();
    ASSERT_EQ(gp.set("nIndexStreams", 12, nullptr), 0);
    ASSERT_EQ(gp.set("sIndexCachePath", std::string("/var/index"), nullptr), 0);

    AdvancedSettingsHelper helper;
    bool on = false;
    EXPECT_EQ(helper.get(0, 0, "Indexing", "bEnableSmartIndexing", on, nullptr), 0);
    EXPECT_TRUE(on);
    int streams = 0;
    EXPECT_EQ(helper.get(0, 0, "nIndexStreams", "", streams, nullptr), 0);
    EXPECT_EQ(streams, 12);
    std::string path;
    EXPECT_EQ(helper.get(1, 2, "Indexing", "sIndexCachePath", path, nullptr), 0);
    EXPECT_EQ(path, "/var/index");
    path = "kept";
    // A parameter never set answers YK_DB_NODATA and leaves the out value as it was.
    EXPECT_EQ(helper.get(0, 0, "Indexing", "sNotSet", path, nullptr), YK_DB_NODATA);
    EXPECT_EQ(path, "kept");
}

TEST_F(SettingsServedTest, CredentialAssociationsAndTheStoredCredential)
{
    // A credential as the credential manager stores it: its password
    // enciphered (entity kind 1064, table 3 of the back end's records).
    PasswordWrapper wrapper("s3cret!");
    // Copied at once into a string of the test's own. Its length goes into the record in front of
    // it, so the size must be taken from this text.
    const char* sealedText = wrapper.encrypt();
    ASSERT_NE(sealedText, nullptr);
    const std::string sealed = sealedText;
    const std::string record = "t5:admint" + std::to_string(sealed.size()) + ":" + sealed + "n1;t0:n4;";
    {
        // Make the store, then add the credential beside it.
        CredentialMgrHelper probe;
        std::string name;
        // Besides making the store, this shows that credential 7 is unknown before the row goes
        // in.
        EXPECT_EQ(probe.getCredentialNameForId(7, name, nullptr), YK_DB_NODATA);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO entity (kind, id1, id2, name, record) VALUES (1064, 7, 3, "
                                     "'backup admin', ?1)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the step, so the record string need
        // not outlive the bind.
        sqlite3_bind_blob(st, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    CredentialMgrHelper manager;
    int assoc = 0;
    // assoc is an out value: the store answers a new association id above 0.
    ASSERT_EQ(manager.setAssocIdforEntity(assoc, 7, 42, 3, nullptr), 0) << manager.getErrorString();
    EXPECT_GT(assoc, 0);
    int credential = 0, entity = 0, type = 0;
    ASSERT_EQ(manager.getCredentialIdFromAssocIdForEntity(assoc, credential, entity, type, nullptr), 0);
    EXPECT_EQ(credential, 7);
    EXPECT_EQ(entity, 42);
    EXPECT_EQ(type, 3);

    int value1 = 0, value4 = 0;
    std::string user, password, text3;
    ASSERT_EQ(manager.getCredentialsFromAssocIdForEntity(assoc, 0, value1, user, password, text3, value4, nullptr), 0);
    EXPECT_EQ(user, "admin");
    // The password is handed out still sealed, and the test itself unseals it to match what went
    // in.
    EXPECT_EQ(password, sealed);  // handed out as stored
    EXPECT_STREQ(PasswordWrapper(password).decrypt(), "s3cret!");
    EXPECT_EQ(value1, 1);
    EXPECT_EQ(value4, 4);
    std::string name;
    ASSERT_EQ(manager.getCredentialNameForId(7, name, nullptr), 0);
    EXPECT_EQ(name, "backup admin");
    int rights = 0;
    // Credential 7 exists and gives rights 1. For 8, which does not exist, the call still answers
    // 0, with rights 0.
    ASSERT_EQ(manager.getRightsOnCredentialsForUser(5, 7, rights, nullptr), 0);
    EXPECT_EQ(rights, 1);
    ASSERT_EQ(manager.getRightsOnCredentialsForUser(5, 8, rights, nullptr), 0);
    EXPECT_EQ(rights, 0);

    // Rewritten under its id, then removed (for another entity nothing goes).
    ASSERT_EQ(manager.setAssocIdforEntity(assoc, 7, 43, 3, nullptr), 0);
    // A delete names the association and the entity. With the old entity, 42, nothing goes,
    // because the association now belongs to 43.
    ASSERT_EQ(manager.deleteAssocIdForEntity(assoc, 42, 3, nullptr), 0);
    ASSERT_EQ(manager.getCredentialIdFromAssocIdForEntity(assoc, credential, entity, type, nullptr), 0);
    EXPECT_EQ(entity, 43);
    ASSERT_EQ(manager.deleteAssocIdForEntity(assoc, 43, 3, nullptr), 0);
    EXPECT_EQ(manager.getCredentialIdFromAssocIdForEntity(assoc, credential, entity, type, nullptr), YK_DB_NODATA);
}

TEST_F(SettingsServedTest, TheExtendedRuleIsAnOperationWindowRuleSet)
{
    OperationWindowRule rule;
    std::string text = "nightly";
    UL number = 0;
    // Mondays (day mask 2) from 01:00 to 03:00.
    ASSERT_EQ(rule.setOpRule(55, 9, {2}, 0, 0, {3600}, {10800}, {}, {}, true, text, number, false, nullptr), 0)
        << rule.getErrorString();
    EXPECT_EQ(number, 1u);
    std::list<UL> l1, l2, l3, l4, l5, l6, l7, l8;
    std::list<bool> flags;
    std::list<std::string> texts;
    ASSERT_EQ(OperationWindowRule().getOpRules(55, l1, l2, l3, l4, l5, l6, l7, l8, flags, texts, nullptr), 0);
    EXPECT_EQ(l1, std::list<UL>{2});
    EXPECT_EQ(l3, std::list<UL>{10800});
    // l7 and flags each come back with two entries for the one rule set.
    EXPECT_EQ(l7, (std::list<UL>{0, 9}));
    EXPECT_EQ(texts, std::list<std::string>{"nightly"});
    EXPECT_EQ(flags, (std::list<bool>{true, false}));
}

TEST_F(SettingsServedTest, OneDomainAllowsAccessAndHoldsEveryClientInOneCompany)
{
    // With a single domain, access is granted for any pair asked.
    EXPECT_EQ(AccessController().canAccess(1, 2), 1);
    const UL a = newClient("a"), b = newClient("b");
    ClientCompanyHelper helper;
    int status = -1;
    std::string err;
    EXPECT_TRUE(helper.checkClientsBelongToRelatedCompanies(a, b, status, err, nullptr));
    EXPECT_EQ(status, 0);
    // b + 100 names no client here, so the check fails and its status says YK_DB_NODATA.
    EXPECT_FALSE(helper.checkClientsBelongToRelatedCompanies(a, b + 100, status, err, nullptr));
    EXPECT_EQ(status, YK_DB_NODATA);
}

TEST_F(SettingsServedTest, TheWebSearchServerOfAClientGroup)
{
    const UL server = newClient("searcher", "searcher.example.com");
    // Any group number serves; it starts with no web search server.
    std::uint64_t group = 31;
    std::list<WebServerData> servers;
    ClientGroupWebSearchServer settings(group);
    ASSERT_EQ(settings.getWebSearchServerList(group, servers, nullptr), 0) << settings.getErrorString();
    EXPECT_TRUE(servers.empty());
    // The server is given by client id; the list then answers that client's stored name and host.
    ASSERT_EQ(settings.setClientGroupWebSearchServer(server, nullptr), 0) << settings.getErrorString();
    ASSERT_EQ(settings.getWebSearchServerList(group, servers, nullptr), 0);
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers.front().clientId, server);
    EXPECT_EQ(servers.front().clientName, "searcher");
    EXPECT_EQ(servers.front().hostName, "searcher.example.com");
}

TEST_F(SettingsServedTest, NumberedQueriesReadTheStoreByColumnName)
{
    // The ampersand checks that a name comes back exactly as stored.
    const UL a = newClient("first & one"), b = newClient("second");
    YKGlobalParam gp;
    ASSERT_EQ(gp.set("JobStreamLimit", 10, nullptr), 0);

    QueryExecutor clients;
    clients.setQueryId(1);
    // Query 1 lists the entities of the kind given. Both clients come back in creation order, and
    // column names match without regard to case (Name, name, ID, id).
    clients.setParameters("kind", std::to_string(ClientInterfaceType));
    App::DbQueryExecutorResp resp;
    ASSERT_EQ(clients.executeQuery(resp), 0);
    DbResultSet rows = clients.getDbResultSet(resp);
    std::string value;
    ASSERT_EQ(rows.getStringValue("Name", value), 0);
    EXPECT_EQ(value, "first & one");
    ASSERT_EQ(rows.getStringValue("ID", value), 0);
    EXPECT_EQ(value, std::to_string(a));
    // nextDbResultSet answers the next row, or null after the last.
    ASSERT_NE(rows.nextDbResultSet(), nullptr);
    ASSERT_EQ(rows.getStringValue("name", value), 0);
    EXPECT_EQ(value, "second");
    int id = 0;
    ASSERT_EQ(rows.getIntValue("id", id), 0);
    EXPECT_EQ(static_cast<UL>(id), b);
    EXPECT_EQ(rows.nextDbResultSet(), nullptr);

    QueryExecutor globals;
    // Query 3 reads the global parameters and needs no parameter.
    globals.setQueryId(3);
    App::DbQueryExecutorResp globalResp;
    ASSERT_EQ(globals.executeQuery(globalResp), 0);
    DbResultSet params = globals.getDbResultSet(globalResp);
    ASSERT_EQ(params.getStringValue("value", value), 0);
    EXPECT_EQ(value, "10");

    // An empty answer, a query that is not known, a parameter missing; and
    // a parameter that is no number is never part of a statement.
    QueryExecutor none;
    none.setQueryId(1);
    none.setParameters("kind", "4242");
    App::DbQueryExecutorResp empty;
    ASSERT_EQ(none.executeQuery(empty), 0);
    // An answer with no rows still succeeds; reading a column from it then answers 1.
    EXPECT_EQ(none.getDbResultSet(empty).getStringValue("name", value), 1);
    // 99 is no query. Query 2 also needs an id parameter (as the next test gives it), so kind
    // alone fails.
    for (int queryId : {99, 2}) {
        QueryExecutor bad;
        bad.setQueryId(queryId);
        bad.setParameters("kind", "4");
        App::DbQueryExecutorResp r;
        EXPECT_EQ(bad.executeQuery(r), 1) << queryId;
    }
    QueryExecutor injected;
    injected.setQueryId(1);
    // A parameter that is not a number fails the whole query, so it never reaches a statement.
    injected.setParameters("kind", "4 OR 1=1");
    App::DbQueryExecutorResp r;
    EXPECT_EQ(injected.executeQuery(r), 1);
}

// At debug level 7 the numbered queries log their answers: the value of a
// secret global parameter (query 3) and of a secret property of an entity
// (query 2) never shows there, while the answers carry them as stored.
TEST_F(SettingsServedTest, NumberedQueriesLogNoSecretValue)
{
    // Both secrets share the text S3cr3t, so one search of the log covers them both.
    const std::string smtp = "smtp-pw-S3cr3t", unc = "unc-pw-S3cr3t";
    YKGlobalParam gp;
    ASSERT_EQ(gp.set("SmtpPassword", smtp, nullptr), 0);
    ASSERT_EQ(gp.set("JobStreamLimit", 10, nullptr), 0);
    const UL client = newClient("holder");
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setUNCPathPassword(unc, nullptr), 0) << cp.getErrorString();
    }
    // Level 7 makes the queries log their responses; it is set back to 1 right after the two
    // queries.
    EvDebug::setDebugLevel(7);
    // The values the query answers, row by row.
    auto valuesOf = [](int queryId, const std::vector<std::pair<std::string, std::string>>& parameters) {
        QueryExecutor query;
        query.setQueryId(queryId);
        for (const auto& p : parameters) query.setParameters(p.first, p.second);
        App::DbQueryExecutorResp resp;
        std::vector<std::string> values;
        EXPECT_EQ(query.executeQuery(resp), 0) << queryId;
        DbResultSet rows = query.getDbResultSet(resp);
        // rows is the first row itself; rows without a "value" column add nothing.
        for (DbResultSet* row = &rows; row; row = row->nextDbResultSet()) {
            std::string value;
            if (row->getStringValue("value", value) == 0) values.push_back(value);
        }
        return values;
    };
    const std::vector<std::string> globals = valuesOf(3, {});
    const std::vector<std::string> properties =
        valuesOf(2, {{"kind", std::to_string(ClientInterfaceType)}, {"id", std::to_string(client)}});
    EvDebug::setDebugLevel(1);
    EXPECT_NE(std::find(globals.begin(), globals.end(), smtp), globals.end());
    EXPECT_NE(std::find(globals.begin(), globals.end(), "10"), globals.end());
    EXPECT_NE(std::find(properties.begin(), properties.end(), unc), properties.end());

    std::ifstream in(EvGetDefaultDebugFileInstance()->getFilePath());
    std::stringstream log;
    log << in.rdbuf();
    // The responses and the secret parameter's name are in the log, so the rows were logged with
    // their values left out.
    EXPECT_NE(log.str().find("Response: /n["), std::string::npos);
    EXPECT_NE(log.str().find("SmtpPassword"), std::string::npos);
    EXPECT_EQ(log.str().find("S3cr3t"), std::string::npos) << log.str();
}

// Every served slot of the group with value-initialised arguments and null
// pointers answers without crashing and without "not implemented"; the
// slots that serve only some messages answer the rest so.
TEST_F(SettingsServedTest, ServedSlotsTakeEmptyArguments)
{
    auto a = iface<AdaptersInterface>();
    ASSERT_TRUE(a);
    std::string err, s1, s2, s3, s4;
    UL u = 0, u1 = 0, u2 = 0, u3 = 0, u4 = 0, u5 = 0;
    int i1 = 0, i2 = 0, i3 = 0;
    unsigned int q = 0;
    bool b = false;
    std::list<UL> none;
    std::list<WebServerData> servers;
    VSAAFLinkInfo af;
    VSAJobLinkInfo job;
    std::list<VSAJobLinkInfo> jobs;
    // The braced list runs every call in order, left to right. A failure prints the call's place
    // in the list, so the failing slot can be found by counting.
    const int answers[] = {
        a->getStartDay(0, 0, 0, u, err, nullptr),
        a->getEndDay(0, 0, 0, u, err, nullptr),
        a->getDay(0, 0, 0, 0, 0, 0, u, err, nullptr),
        a->getLastWeekDay(0, 0, 0, u, err, nullptr),
        a->getLastWeekDayOfMonth(0, 0, 0, 0, u, err, nullptr),
        a->getLastWeekend(0, 0, 0, u, err, nullptr),
        a->getNthWeekDay(0, 0, 0, 0, u, err, nullptr),
        a->getNthWeekendDay(0, 0, 0, 0, u, err, nullptr),
        a->getStartDayTime(0, 0, u, u1, u2, u3, u4, u5, err, nullptr),
        a->handleXMLRequest(0, 514344353UL, s1, err, "", 0),
        a->getJobErrorRules("", 0, s1, 0),
        a->getJobErrorRulesText("", s1),
        a->setJobErrorRules("", ""),
        a->getWebSearchServerList(u, err, servers, nullptr),
        a->setMiscOption(0, 0, err, 0, 0, "", 0, nullptr),
        a->getMiscOption(0, 0, err, i1, i2, s1, q, nullptr),
        a->executeSetStoredProcedure(514344353UL, "", s1, err, nullptr),
        a->executeGetStoredProcedure(514344353UL, "", s1, err, nullptr),
        a->lookupVSAAFLink(af, err, nullptr),
        a->setVSAAFLink(af, err, nullptr),
        a->setVSAJobLink(job, err, nullptr),
        a->getVSAJobLink(job, jobs, err, nullptr),
        a->getAdvancedSettingText(0, 0, s1, s2, s3, nullptr),
        a->getAdvancedSettingBool(0, 0, s1, s2, b, nullptr),
        a->getAdvancedSettingInt(0, 0, s1, s2, i1, nullptr),
        a->purgeAppCache(YkEntities::EntityType(0), 0, nullptr),
        a->deleteAssocIdForEntity(0, 0, 0, nullptr),
        a->getCredentialIdFromAssocIdForEntity(0, i1, i2, i3, nullptr),
        a->setAssocIdforEntity(i1, 0, 0, 0, nullptr),
        a->getCredentialsFromAssocIdForEntity(0, 0, i1, s1, s2, s4, i2, nullptr),
        a->getRightsOnCredentialsForUser(0, 0, i1, nullptr),
        a->getCredentialNameForId(0, s1, nullptr),
        a->setOpRuleExtended(0, 0, 0, 0, 0, 0, 0, none, 0, 0, none, none, none, none, false, s1, u, false, nullptr, 0),
        a->canAccess(0, 0),
        a->checkClientsBelongToRelatedCompanies(0, 0, i1, err, nullptr),
    };
    // sizeof of the array over sizeof of one entry counts the calls in the list.
    for (size_t n = 0; n < sizeof answers / sizeof answers[0]; ++n) EXPECT_NE(answers[n], YK_NOT_IMPLEMENTED) << n;

    // The message number used above is one these slots serve; any other, such as 1 here or 0
    // below, answers YK_NOT_IMPLEMENTED with exactly this error text.
    EXPECT_EQ(a->handleXMLRequest(1, 0, s1, err, "", 0), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(err, "AdaptersInterface::handleXMLRequest is not served by this back end");
    EXPECT_EQ(a->executeGetStoredProcedure(0, "", s1, err, nullptr), YK_NOT_IMPLEMENTED);
}

}  // namespace
