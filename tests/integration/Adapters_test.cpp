// The lists and resolvers of the adapters interface over the reference back
// end, through the library and the real dynamic-loading road.
#include <sqlite3.h>

#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/CustomCalendar.h"
#include "AppMgr/NameResolvers.h"
#include "AppMgr/OperationWindowRule.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

using namespace tb;

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

// Creates a client through ClientInterface and returns the id createClient wrote into the record,
// plus its GUID when guid is given. A failed create is reported with EXPECT_EQ rather than ASSERT
// because the helper returns a value; the caller then gets whatever id the record holds.
unsigned long newClient(const std::string& name, unsigned long korvelId, std::string* guid = nullptr)
{
    _AppClientInfo rec;
    rec.clientName = name;
    rec.KorvelId = korvelId;
    std::string err;
    EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    if (guid) *guid = rec.GUID;
    return rec.clientId;
}

class AdaptersBackendTest : public ::testing::Test {
protected:
    // Each test stops here, before touching the back end, when the library's interface entry is
    // missing. home has already been constructed by the time SetUp runs.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"adapters"};
};

TEST_F(AdaptersBackendTest, ClientListsByKorvelAndById)
{
    unsigned long a = newClient("alpha", 2);
    unsigned long b = newClient("beta", 3);
    unsigned long c = newClient("gamma", 2);
    ClientApplicationList list;
    IdList ids{999};
    NameList names{"kept"};
    // The lists are appended to: 999 and "kept" stay in front, followed by all three clients in
    // creation order, since 0 as the KorvelId filter keeps every client.
    ASSERT_EQ(list.getClientList(ids, names, 0UL, nullptr, 0), 0) << list.getErrorString();
    EXPECT_EQ(ids, (IdList{999, a, b, c}));
    EXPECT_EQ(names, (NameList{"kept", "alpha", "beta", "gamma"}));

    ids.clear();
    names.clear();
    // A KorvelId of 2 keeps alpha and gamma and drops beta, whose KorvelId is 3.
    ASSERT_EQ(list.getClientList(ids, names, 2UL, nullptr, 0), 0);
    EXPECT_EQ(names, (NameList{"alpha", "gamma"}));

    ids.clear();
    names.clear();
    // The id-list form skips the unknown 424242 and returns a before c, although c was asked
    // first.
    ASSERT_EQ(list.getClientList(ids, names, IdList{c, 424242, a}, nullptr, false), 0);
    EXPECT_EQ(ids, (IdList{a, c}));
}

TEST_F(AdaptersBackendTest, TheHierarchyBelowAClient)
{
    std::string err;
    unsigned long client = newClient("host", 2);
    // Builds the chain client, app types 29 and 33, instance 90 under 33, backup set 50 under 90,
    // and subclients 70 and 71 under 50, linking each record to its parent with linkTo.
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, 29, 0, 0, err, nullptr), 0) << err;
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, 33, 0, 0, err, nullptr), 0) << err;
    std::string name = "Instance001";
    unsigned long flags = 0;
    tb::seedRecord(InstInterfaceType, 90);
    tb::seedRecord(BSInterfaceType, 50);
    tb::seedRecord(SCInterfaceType, 70);
    tb::seedRecord(SCInterfaceType, 71);
    ASSERT_EQ(iface<InstInterface>()->updateInstance(90, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    std::string bsName = "defaultBackupSet";
    // Flag 8 is what the isDefault lists below report as true; subclient 71, stored with flags 0,
    // reports false.
    flags = 8;
    ASSERT_EQ(iface<BSInterface>()->updateBackupSet(50, bsName, flags, 1, 0, 0, 0, "", err, nullptr), 0) << err;
    for (unsigned long sc : {70UL, 71UL}) {
        std::string scName = sc == 70 ? "default" : "logs";
        flags = sc == 70 ? 8 : 0;
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(sc, scName, flags, 1, 0, 0, err, nullptr), 0) << err;
        linkTo(home.db(), SCInterfaceType, sc, BSInterfaceType, 50, 0);
    }
    linkTo(home.db(), InstInterfaceType, 90, AppTypeInterfaceType, 33, client);
    linkTo(home.db(), BSInterfaceType, 50, InstInterfaceType, 90, 0);

    ClientApplicationList list;
    IdList ids;
    NameList names;
    ASSERT_EQ(list.getApplicationTypes(ids, names, client, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{29, 33}));

    ids.clear();
    names.clear();
    ASSERT_EQ(list.getInstanceList(ids, names, 0UL, client, 33UL, nullptr, 1), 0);
    EXPECT_EQ(ids, (IdList{90}));
    EXPECT_EQ(names, (NameList{"Instance001"}));

    ids.clear();
    names.clear();
    std::list<bool> isDefault;
    ASSERT_EQ(list.getBackupSetList(ids, names, isDefault, client, 33, 90, nullptr, 1), 0);
    EXPECT_EQ(names, (NameList{"defaultBackupSet"}));
    EXPECT_EQ(isDefault, (std::list<bool>{true}));

    ids.clear();
    names.clear();
    isDefault.clear();
    ASSERT_EQ(list.getSubclientList(ids, names, isDefault, 33UL, 50UL, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{70, 71}));
    EXPECT_EQ(isDefault, (std::list<bool>{true, false}));
    ids.clear();
    names.clear();
    // The second overload reaches the same subclients from client, app type and instance instead
    // of from the backup set.
    ASSERT_EQ(list.getSubclientList(ids, names, client, 33UL, 90UL, 0UL, nullptr, 1), 0);
    EXPECT_EQ(names, (NameList{"default", "logs"}));

    ClientFromInstanceId byInstance;
    unsigned long found = 0, appType = 0;
    ASSERT_EQ(byInstance.getClientId(90, found, nullptr), 0) << byInstance.getErrorString();
    EXPECT_EQ(found, client);
    ASSERT_EQ(byInstance.getAppType(90, appType, nullptr), 0);
    EXPECT_EQ(appType, 33u);
    // Instance 91 was never seeded, so the resolver returns YK_INSTANCE_NOT_FOUND.
    EXPECT_EQ(byInstance.getClientId(91, found, nullptr), YK_INSTANCE_NOT_FOUND);
}

TEST_F(AdaptersBackendTest, GuidResolversAndOperationsNotServed)
{
    std::string guid;
    unsigned long client = newClient("guided", 2, &guid);
    ClientFromGUID q(guid);
    unsigned long id = 0;
    ASSERT_EQ(q.getClientId(id, nullptr), 0) << q.getErrorString();
    EXPECT_EQ(id, client);
    // A well-formed GUID that no client has; the lookup must fail and leave id at 5.
    ClientFromGUID missing("00000000-0000-4000-8000-000000000000");
    id = 5;
    EXPECT_EQ(missing.getClientId(id, nullptr), YK_CLIENT_NOT_FOUND);
    EXPECT_EQ(id, 5u);

    ClientApplicationList list;
    IdList ids;
    NameList names, texts;
    std::list<bool> flags;
    IdList numbers;
    std::string text;
    // The back end answers YK_NOT_IMPLEMENTED and names the unserved call in text.
    EXPECT_EQ(list.getProvidersList(ids, names, texts, flags, numbers, text, 0, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(text, "AdaptersInterface::getProvidersList is not served by this back end");
}

TEST_F(AdaptersBackendTest, CustomCalendarsAndTheirMonthsAreStoredAsRecords)
{
    CustomCalendar cal;
    CustomCalendarInfo fiscal;
    fiscal.name = "Fiscal";
    fiscal.description = "April to March";
    fiscal.startMonth = 4;
    fiscal.startYear = 2026;
    ASSERT_EQ(cal.setCustomCalList(fiscal, nullptr), 0) << cal.getErrorString();
    fiscal.description = "April to March, revised";
    // Storing a calendar under the same name updates it, so a single calendar remains and it
    // carries the revised description.
    ASSERT_EQ(cal.setCustomCalList(fiscal, nullptr), 0) << "the same name is the same calendar";
    std::list<CustomCalendarInfo> calendars;
    ASSERT_EQ(cal.getCustomCalList(calendars, nullptr), 0);
    ASSERT_EQ(calendars.size(), 1u);
    const CustomCalendarInfo stored = calendars.front();
    EXPECT_NE(stored.calendarId, 0u);
    EXPECT_EQ(stored.description, "April to March, revised");
    EXPECT_EQ(stored.startMonth, 4);

    std::list<CustomCalendarMonthInfo> months;
    // Months are stored in the order 2, 1 and must read back sorted by month.
    for (int m : {2, 1}) {
        CustomCalendarMonthInfo month;
        month.calendarId = stored.calendarId;
        month.year = 2026;
        month.month = m;
        month.name = "P" + std::to_string(m);
        month.startTime = 1000 * m;
        months.push_back(month);
    }
    long count = 0;
    ASSERT_EQ(cal.setCustomCalMonthList(months, count, nullptr), 0) << cal.getErrorString();
    EXPECT_EQ(count, 2);
    // months.front() is month 2. Storing again updates it, so read.back() shows the new name and
    // its start time of 2 * 1000.
    months.front().name = "Second";
    ASSERT_EQ(cal.setCustomCalMonthList(months, count, nullptr), 0);
    std::list<CustomCalendarMonthInfo> read;
    ASSERT_EQ(cal.getCustomCalMonthList(stored.calendarId, read, nullptr), 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.front().month, 1);
    EXPECT_EQ(read.back().name, "Second");
    EXPECT_EQ(read.back().startTime, 2000);

    CustomCalendarMonthInfo orphan;
    orphan.calendarId = stored.calendarId + 100;
    // A month whose calendar id belongs to no calendar is refused with YK_DB_NODATA.
    EXPECT_EQ(cal.setCustomCalMonthList({orphan}, count, nullptr), YK_DB_NODATA);

    // months.back() is month 1, so only month 2 remains.
    ASSERT_EQ(cal.removeCustomCalMonthList({months.back()}, nullptr), 0);
    read.clear();
    ASSERT_EQ(cal.getCustomCalMonthList(stored.calendarId, read, nullptr), 0);
    EXPECT_EQ(read.size(), 1u);
    ASSERT_EQ(cal.removeCustomCalList({stored}, nullptr), 0);
    calendars.clear();
    read.clear();
    ASSERT_EQ(cal.getCustomCalList(calendars, nullptr), 0);
    // Reading the months of a removed calendar still succeeds, but returns nothing.
    ASSERT_EQ(cal.getCustomCalMonthList(stored.calendarId, read, nullptr), 0);
    EXPECT_TRUE(calendars.empty());
    EXPECT_TRUE(read.empty()) << "the months go with their calendar";
}

TEST_F(AdaptersBackendTest, OperationWindowRulesAreStoredAndDecideTheAllowedTest)
{
    using Numbers = std::list<unsigned long>;
    OperationWindowRule rules;
    std::list<std::string> texts{"nightly backups"};
    // No backups on Wednesdays (mask 8) between 09:00 and 17:00.
    ASSERT_EQ(rules.setOpRules(5, Numbers{8}, Numbers{9 * 3600}, Numbers{17 * 3600}, {}, {}, {}, {}, texts, {true},
                               nullptr),
              0);
    Numbers l1, l2, l3, l4, l5, l6, l7, l8;
    std::list<bool> flags;
    std::list<std::string> readTexts;
    ASSERT_EQ(rules.getOpRules(5, l1, l2, l3, l4, l5, l6, l7, l8, flags, readTexts, nullptr), 0);
    EXPECT_EQ(l1, Numbers{8});
    EXPECT_EQ(l3, Numbers{17 * 3600});
    EXPECT_EQ(readTexts, texts);
    EXPECT_EQ(flags, std::list<bool>{true});

    bool allowed = false;
    // Day mask 8 at 10:00 falls inside the window, so the operation is refused. 18:00 on the same
    // day, or 10:00 on day mask 4, lies outside and is allowed.
    EXPECT_EQ(rules.IsOperationAllowed(5, 0, 8, 10 * 3600, 0, allowed, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(allowed);
    EXPECT_EQ(rules.IsOperationAllowed(5, 0, 8, 18 * 3600, 0, allowed, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(rules.IsOperationAllowed(5, 0, 4, 10 * 3600, 0, allowed, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(allowed);

    ASSERT_EQ(rules.deleteOpRules(5, nullptr), 0);
    // Deleted rules read back as YK_DB_NODATA, and with no rule left the longer overload allows
    // the operation.
    EXPECT_EQ(rules.getOpRules(5, l1, l2, l3, l4, l5, l6, l7, l8, flags, readTexts, nullptr), YK_DB_NODATA);
    allowed = false;
    bool second = true;
    OpwindowRuleLevel level{};
    EXPECT_EQ(rules.IsOperationAllowed(5, 1000, 0, 0, 0, 0, allowed, second, level, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(allowed);
}

// The allowed test receives key numbers 4 and 5 as the int the library
// narrows them to: a rule is found by their low 32 bits, whichever of their
// two 64-bit forms (below 2^32, or widened with the sign) it was stored
// under, and a key number that no int gives back is refused.
TEST_F(AdaptersBackendTest, RulesAreKeyedByTheLow32BitsOfKeyNumbersFourAndFive)
{
    using Numbers = std::list<unsigned long>;
    // kEveryDay sets all seven day bits, 1 + 2 + ... + 64 = 127; kWholeDay is 86400 seconds.
    constexpr unsigned long kWholeDay = 24 * 3600, kEveryDay = 127;
    OperationWindowRule rules;
    // Stores one window per day mask, each running from 0 to the end of the day, under first,
    // 1000, 0 and key numbers 4 and 5.
    auto store = [&](unsigned long first, unsigned long k4, unsigned long k5, const Numbers& days) {
        std::list<std::string> texts;
        return rules.setOpRules(first, 1000, 0, k4, k5, days, Numbers(days.size(), 0), Numbers(days.size(), kWholeDay),
                                {}, {}, {}, {}, texts, {}, nullptr, 0);
    };
    auto allowedNow = [&](unsigned long first, unsigned long k4, unsigned long k5, OpwindowRuleLevel& level) {
        // allowed starts as true, so a false result can only come from the call.
        bool allowed = true, second = false;
        std::string err;
        EXPECT_EQ(rules.IsOperationAllowed(first, 1000, 0, k4, k5, 0, 8, 12 * 3600, 0, err, allowed, second, level,
                                           nullptr, nullptr, 0),
                  0)
            << err;
        return allowed;
    };
    auto storedDays = [&](unsigned long first, unsigned long k4, unsigned long k5, Numbers& days) {
        Numbers l2, l3, l4, l5, l6, l7, l8;
        std::list<bool> flags;
        std::list<std::string> texts;
        days.clear();
        return rules.getOpRules(first, 1000, 0, k4, k5, 0, days, l2, l3, l4, l5, l6, l7, l8, flags, texts, nullptr, 0);
    };

    const struct {
        unsigned long k4, k5;        // as stored
        unsigned long askK4, askK5;  // the same rule in the other form
    } keys[] = {
        {0x80000000UL, 0, 0xFFFFFFFF80000000UL, 0},  // 2^31: INT_MIN to the allowed test
        {0, 0xFFFFFFFFUL, 0, 0xFFFFFFFFFFFFFFFFUL},  // -1
        {0xFFFFFFFF80000000UL, 0xFFFFFFFEUL, 0x80000000UL, 0xFFFFFFFFFFFFFFFEUL},  // stored widened
        {7, 0x7FFFFFFFUL, 7, 0x7FFFFFFFUL},          // one form only
    };
    unsigned long first = 10;
    // For each pair, a rule stored under one form must be found through the other form, and
    // storing an empty rule set through the other form must replace it.
    for (const auto& k : keys) {
        SCOPED_TRACE("key numbers 4 and 5: " + std::to_string(k.k4) + ", " + std::to_string(k.k5));
        ++first;
        ASSERT_EQ(store(first, k.k4, k.k5, Numbers{kEveryDay}), 0);
        OpwindowRuleLevel level{};
        EXPECT_FALSE(allowedNow(first, k.k4, k.k5, level)) << "the stored rule forbids every day and hour";
        // Level 1 is reported when a stored rule decided the answer; the refused numbers below
        // leave it at 0.
        EXPECT_EQ(level, static_cast<OpwindowRuleLevel>(1));
        EXPECT_FALSE(allowedNow(first, k.askK4, k.askK5, level));
        Numbers days;
        EXPECT_EQ(storedDays(first, k.askK4, k.askK5, days), 0);
        EXPECT_EQ(days, Numbers{kEveryDay});
        // Stored again under the other form, it is the same rule set.
        ASSERT_EQ(store(first, k.askK4, k.askK5, Numbers{}), 0);
        EXPECT_TRUE(allowedNow(first, k.k4, k.k5, level));
        EXPECT_EQ(storedDays(first, k.k4, k.k5, days), 0);
        EXPECT_TRUE(days.empty());
    }

    // Numbers whose low 32 bits do not give them back are refused, and no
    // rule is stored under them.
    const struct {
        unsigned long k4, k5;
    } refused[] = {{0x100000000UL, 0}, {0, 0x100000005UL}, {0xFFFFFFFF7FFFFFFFUL, 0}, {0x8000000000000000UL, 0}};
    // Each of these numbers fails the round trip through int. 0x100000000 has low bits 0, which
    // give back 0. 0xFFFFFFFF7FFFFFFF has low bits 0x7FFFFFFF, which widen back to 0x7FFFFFFF
    // rather than to the number given.
    for (const auto& k : refused) {
        SCOPED_TRACE("key numbers 4 and 5: " + std::to_string(k.k4) + ", " + std::to_string(k.k5));
        ++first;
        EXPECT_EQ(store(first, k.k4, k.k5, Numbers{kEveryDay}), YK_BAD_ARGS);
        Numbers days;
        EXPECT_EQ(storedDays(first, k.k4, k.k5, days), YK_DB_NODATA);
        OpwindowRuleLevel level{};
        // With nothing stored under these numbers, the allowed test permits the operation.
        EXPECT_TRUE(allowedNow(first, k.k4, k.k5, level));
        EXPECT_EQ(level, static_cast<OpwindowRuleLevel>(0));
    }
}

// An earlier version stored one rule set under both forms of a key number
// of 2^31 and above. Stored again through either form, the rule set is
// replaced under both: the allowed test (asked with the form widened with
// the sign) and reads through either form find what was stored last, and
// deleting the rule sets of the first key number leaves neither form.
TEST_F(AdaptersBackendTest, ARuleSetStoredUnderBothFormsOfItsKeyIsReplacedUnderBoth)
{
    using Numbers = std::list<unsigned long>;
    // Both forms share the low 32 bits 0x80000000, which as an int is INT_MIN.
    constexpr unsigned long kPlain = 0x80000000UL, kWidened = 0xFFFFFFFF80000000UL, kWholeDay = 24 * 3600;
    OperationWindowRule rules;
    auto store = [&](unsigned long first, unsigned long k4, const Numbers& days) {
        std::list<std::string> texts;
        return rules.setOpRules(first, 1000, 0, k4, 0, days, Numbers(days.size(), 0), Numbers(days.size(), kWholeDay),
                                {}, {}, {}, {}, texts, {}, nullptr, 0);
    };
    auto storedDays = [&](unsigned long first, unsigned long k4, Numbers& days) {
        Numbers l2, l3, l4, l5, l6, l7, l8;
        std::list<bool> flags;
        std::list<std::string> texts;
        days.clear();
        return rules.getOpRules(first, 1000, 0, k4, 0, 0, days, l2, l3, l4, l5, l6, l7, l8, flags, texts, nullptr, 0);
    };
    auto allowedNow = [&](unsigned long first, unsigned long k4) {
        bool allowed = false, second = false;
        OpwindowRuleLevel level{};
        std::string err;
        EXPECT_EQ(rules.IsOperationAllowed(first, 1000, 0, k4, 0, 0, 8, 12 * 3600, 0, err, allowed, second, level,
                                           nullptr, nullptr, 0),
                  0)
            << err;
        return allowed;
    };
    // The twin an earlier version left: the stored rule set copied under the
    // other form of key number 4.
    auto plantTwin = [&](unsigned long first, unsigned long from, unsigned long to) {
        // The display key of a rule set joins first, 1000, 0, key number 4 and 0 for key number 5
        // with colons.
        const std::string key = std::to_string(first) + ":1000:0:";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(home.db().c_str(), &db), SQLITE_OK);
        // Copies the one row stored under from into a new row whose display names to and whose id1
        // is 1000000 higher, keeping every other column.
        const std::string sql =
            "INSERT INTO entity (kind, id1, id2, scope, name, host, port, guid, display, record, modified) "
            "SELECT kind, id1 + 1000000, id2, scope, name, host, port, guid, '" + key + std::to_string(to) +
            ":0', record, modified FROM entity WHERE display='" + key + std::to_string(from) + ":0'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Exactly one row must match, so the copy is known to exist before the case goes on.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    };
    const struct {
        const char* road;
        unsigned long storedWith, storedAgainWith;
    } cases[] = {
        {"stored again through the unsigned form", kPlain, kPlain},
        {"stored again through the form widened with the sign", kPlain, kWidened},
        {"first stored widened, again through the unsigned form", kWidened, kPlain},
    };
    unsigned long first = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        ++first;
        ASSERT_EQ(store(first, c.storedWith, Numbers{127}), 0);  // every day, the whole day
        // ASSERT_NO_FATAL_FAILURE stops the case when an ASSERT inside plantTwin failed, because
        // that ASSERT only returns from the lambda.
        ASSERT_NO_FATAL_FAILURE(plantTwin(first, c.storedWith, c.storedWith == kPlain ? kWidened : kPlain));
        // With both forms in place, the allowed test sees the every-day rule and refuses.
        ASSERT_FALSE(allowedNow(first, kPlain));
        ASSERT_EQ(store(first, c.storedAgainWith, Numbers{}), 0);
        EXPECT_TRUE(allowedNow(first, kPlain)) << "the allowed test reads the rule set stored before";
        for (unsigned long form : {kPlain, kWidened}) {
            SCOPED_TRACE("read through " + std::to_string(form));
            Numbers days;
            EXPECT_EQ(storedDays(first, form, days), 0);
            EXPECT_TRUE(days.empty());
        }
        // Deleting by the first key number must remove the rule sets under both forms, the copied
        // row included.
        ASSERT_EQ(rules.deleteOpRules(first, nullptr), 0);
        for (unsigned long form : {kPlain, kWidened}) {
            Numbers days;
            EXPECT_EQ(storedDays(first, form, days), YK_DB_NODATA);
        }
    }
}

// A window whose end lies before its start runs across midnight.
TEST_F(AdaptersBackendTest, AWindowEndingBeforeItStartsCoversTheHoursAcrossMidnight)
{
    using Numbers = std::list<unsigned long>;
    constexpr unsigned long h = 3600;
    OperationWindowRule rules;
    std::list<std::string> texts;
    // Wednesdays (mask 8) from 22:00 to 06:00, and Fridays (mask 32) from 09:00 to 17:00.
    ASSERT_EQ(rules.setOpRules(5, Numbers{8, 32}, Numbers{22 * h, 9 * h}, Numbers{6 * h, 17 * h}, {}, {}, {}, {},
                               texts, {}, nullptr),
              0);
    // The start hour is inside the window and the end hour is not: 22:00 and 05:59:59 are refused,
    // while 06:00 and 21:59:59 are allowed. The hours before 06:00 are refused on Wednesday
    // itself, and Tuesday (mask 4) at 23:00 stays allowed. Friday's window does not wrap, so 23:00
    // and 03:00 are allowed.
    const struct {
        unsigned long dayMask, timeOfDay;
        bool allowed;
    } cases[] = {
        {8, 23 * h, false}, {8, 22 * h, false}, {8, 0, false},         {8, 6 * h - 1, false},
        {8, 6 * h, true},   {8, 12 * h, true},  {8, 22 * h - 1, true}, {4, 23 * h, true},
        {32, 10 * h, false}, {32, 23 * h, true}, {32, 3 * h, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("day mask " + std::to_string(c.dayMask) + " at " + std::to_string(c.timeOfDay) + " s");
        // allowed starts as the opposite of the expected answer, so a match shows that the call
        // wrote it.
        bool allowed = !c.allowed;
        EXPECT_EQ(rules.IsOperationAllowed(5, 0, c.dayMask, c.timeOfDay, 0, allowed, nullptr, nullptr, 0), 0);
        EXPECT_EQ(allowed, c.allowed);
    }
}

}  // namespace
