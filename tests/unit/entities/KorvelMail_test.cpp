// The domain's mail, interval and locale settings: defaults written back,
// the SMTP port's fallbacks, number conversions, failures, and the SMTP
// password kept out of the log.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "AppMgr/Korvel.h"
#include "EvDebug.h"
#include "GlobalParamStore.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x4d);

// Each test gets a fresh store served to the back end and a YKKorvel with id 5. The debug level is
// raised to 10 for the test and put back to 1 in TearDown, before the check that every interface
// object a call fetched was released again.
class KorvelMailTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        EvDebug::setDebugLevel(10);
        store.serve(backend());
    }
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    tb::GlobalParamStore store;
    YKKorvel korvel{5UL};
};

// One global parameter's getter and setter as member pointers, its stored name, the default the
// getter must hand out and the preserve flag its default write must carry. T is the getter's out
// type and S the setter's argument type, so numbers (by value) and switches and texts (by const
// reference) share one table form.
template <class T, class S>
struct Setting {
    int (YKKorvel::*get)(T&, void*);
    int (YKKorvel::*set)(S, void*);
    const char* name;
    T def;
    bool preserve;
};

// Each getter not finding its parameter hands out its default and stores it.
TEST_F(KorvelMailTest, GettersWriteTheirDefaultsBack)
{
    const Setting<unsigned long, unsigned long> numbers[] = {
        {&YKKorvel::getSmtpMaxMessageSizeKB, &YKKorvel::setSmtpMaxMessageSizeKB, "ZADIDOMaxMessKB", 0, false},
        {&YKKorvel::getDataReplicationUpdateMin, &YKKorvel::setDataReplicationUpdateMin,
         "Data Replication Update Interval Minutes", 15, false},
        {&YKKorvel::getDataReplicationWatchdogMin, &YKKorvel::setDataReplicationWatchdogMin,
         "Data Replication Update Watchdog Minutes", 10, false},
        {&YKKorvel::getDataClassificationUpdateMin, &YKKorvel::setDataClassificationUpdateMin,
         "Data Classification Update Interval Minutes", 5, false},
        {&YKKorvel::getKorvelLocale, &YKKorvel::setKorvelLocale, "Korvel Locale", 0, true},
    };
    const Setting<int, const int&> switches[] = {
        {&YKKorvel::getIsSLLRequired, &YKKorvel::setIsSLLRequired, "ZADIDOSSL", 0, false},
        {&YKKorvel::getIsStartTLS, &YKKorvel::setIsStartTLS, "ZADIDOTLS", 0, false},
        {&YKKorvel::getIsCredRequired, &YKKorvel::setIsCredRequired, "ZADIDOIsCredentialRequired", 0, false},
    };
    const Setting<std::string, const std::string&> texts[] = {
        {&YKKorvel::getSmtpPassword, &YKKorvel::setSmtpPassword, "ZADIDOPassword", "", false},
        {&YKKorvel::getSMTPUsername, &YKKorvel::setSMTPUsername, "ZADIDOUsername", "", false},
        {&YKKorvel::getSMTPDisplayName, &YKKorvel::setSMTPDisplayName, "ZADIDODisplayName", "", false},
    };
    // For one setting: clear the recorded writes and erase its stored value so the getter finds
    // nothing, then expect the default and exactly one write with the name, the type code passed
    // in and the setting's preserve flag. A set then stores storedText, the getter hands it back,
    // and the only new write is the setter's, so writes ends at 2.
    auto check = [&](const auto& s, const auto& stored, auto assigned, const std::string& storedText, long type) {
        store.writes.clear();
        store.stored.erase(s.name);
        // out starts at a value other than the default (77, 9 or "x"), so a getter that left it
        // untouched would fail.
        auto out = assigned;
        EXPECT_EQ((korvel.*s.get)(out, kCtx), 0) << s.name;
        EXPECT_EQ(out, s.def) << s.name;
        ASSERT_EQ(store.writes.size(), 1u) << s.name;
        EXPECT_EQ(store.writes[0].name, s.name);
        EXPECT_EQ(store.writes[0].type, type) << s.name;
        EXPECT_EQ(store.writes[0].preserve, s.preserve) << s.name;
        // A stored value is handed out and nothing more is written.
        EXPECT_EQ((korvel.*s.set)(stored, kCtx), 0) << s.name;
        EXPECT_EQ(store.stored[s.name], storedText) << s.name;
        EXPECT_EQ((korvel.*s.get)(out, kCtx), 0) << s.name;
        EXPECT_EQ(out, stored) << s.name;
        EXPECT_EQ(store.writes.size(), 2u) << s.name;
        EXPECT_EQ(korvel.getErrorString(), "");
    };
    // Numbers and switches are expected with type code 7 and texts with 1; 1033 is stored as the
    // text "1033", and "a b+c" keeps its space and plus.
    for (const auto& s : numbers) check(s, 1033UL, 77UL, "1033", 7);
    for (const auto& s : switches) check(s, 1, 9, "1", 7);
    for (const auto& s : texts) check(s, std::string("a b+c"), std::string("x"), "a b+c", 1);
    // Each interval keeps its own value.
    EXPECT_EQ(store.stored["Data Replication Update Interval Minutes"], "1033");
}

TEST_F(KorvelMailTest, NumbersCrossAnInt)
{
    // With a 64-bit unsigned long, (1UL << 32) + 5 is 4294967301; the expected stored text is "5",
    // its low 32 bits.
    EXPECT_EQ(korvel.setSmtpMaxMessageSizeKB((1UL << 32) + 5, kCtx), 0);
    EXPECT_EQ(store.stored["ZADIDOMaxMessKB"], "5");
    // The text "-1" read back comes out as ULONG_MAX, which is -1 converted to unsigned long.
    store.stored["ZADIDOMaxMessKB"] = "-1";
    unsigned long size = 0;
    EXPECT_EQ(korvel.getSmtpMaxMessageSizeKB(size, kCtx), 0);
    EXPECT_EQ(size, ULONG_MAX);
    // The interval setter writes without the preserve flag, while the locale setter writes with
    // it, as in the defaults table.
    EXPECT_EQ(korvel.setDataClassificationUpdateMin(1033, kCtx), 0);
    EXPECT_FALSE(store.writes.back().preserve);
    EXPECT_EQ(korvel.setKorvelLocale(1033, kCtx), 0);
    EXPECT_TRUE(store.writes.back().preserve);
}

TEST_F(KorvelMailTest, SendersAddressIsNeverWrittenBack)
{
    std::string address = "old";
    // Unlike the getters in the table, finding nothing stored hands out an empty string over "old"
    // and records no write.
    EXPECT_EQ(korvel.getAlertSendersAddress(address, kCtx), 0);
    EXPECT_EQ(address, "");
    EXPECT_TRUE(store.writes.empty());

    // The setter leaves the object's status as the last operation left it.
    store.fail("Korvel Locale", YK_APPMGR_GENERIC_ERROR);
    unsigned long locale = 7;
    // The failing store answers the locale read with YK_APPMGR_GENERIC_ERROR; the getter returns
    // that status and sets the out value to 0, not its earlier 7.
    EXPECT_EQ(korvel.getKorvelLocale(locale, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(locale, 0UL);
    EXPECT_EQ(korvel.setAlertSendersAddress("ops@example.com", kCtx), 0);
    // setAlertSendersAddress returns 0 and stores the address, yet getErrorCode still reports the
    // locale read's failure.
    EXPECT_EQ(korvel.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(store.stored["ZADIDOSender"], "ops@example.com");
    // A failed read other than "not stored" writes nothing back.
    EXPECT_EQ(store.writes.size(), 1u);
    // An error text of a failed read stays inside the parameter object.
    EXPECT_EQ(korvel.getErrorString(), "");
}

TEST_F(KorvelMailTest, SmtpPortFallsBackToTheLocalPortOr25)
{
    unsigned short port = 0;
    // Neither stored nor configured on this machine: 25, every time.
    for (int call = 0; call < 2; ++call) {
        // The second pass erases the "25" the first pass wrote back, so it checks the fallback
        // again rather than a stored value.
        store.stored.erase("ZADIDOport");
        EXPECT_EQ(korvel.getSmtpServerPort(port, kCtx), 0);
        EXPECT_EQ(port, 25);
        EXPECT_EQ(store.stored["ZADIDOport"], "25");
    }
    // The machine's port.
    store.stored.erase("ZADIDOport");
    setNumber("Alert", "SmtpPort", 2525);
    unsigned short local = 0;
    EXPECT_EQ(korvel.getOldSmtpServerPort(local, kCtx), 0);
    EXPECT_EQ(local, 2525);
    // With nothing stored, the port comes from the machine's value and is written back as "2525".
    EXPECT_EQ(korvel.getSmtpServerPort(port, kCtx), 0);
    EXPECT_EQ(port, 2525);
    EXPECT_EQ(store.stored["ZADIDOport"], "2525");
    // A local port of 0 is no port: 25.
    store.stored.erase("ZADIDOport");
    setNumber("Alert", "SmtpPort", 0);
    EXPECT_EQ(korvel.getSmtpServerPort(port, kCtx), 0);
    EXPECT_EQ(port, 25);
    // A stored port keeps its low 16 bits.
    store.stored["ZADIDOport"] = "70000";
    EXPECT_EQ(korvel.getSmtpServerPort(port, kCtx), 0);
    // 70000 is 0x11170; keeping 16 bits gives 0x1170, which is 4464.
    EXPECT_EQ(port, 70000 & 0xffff);
}

TEST_F(KorvelMailTest, PortZeroIsNeverStored)
{
    store.stored["ZADIDOport"] = "587";
    // 0 is refused with YK_INVALID_DATA and "Invalid data."; the stored "587" stays and no write
    // is recorded.
    EXPECT_EQ(korvel.setSmtpServerPort(0, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(korvel.getErrorString(), "Invalid data.");
    EXPECT_EQ(store.stored["ZADIDOport"], "587");
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(korvel.setSmtpServerPort(465, kCtx), 0);
    EXPECT_EQ(store.stored["ZADIDOport"], "465");

    // A failed read hands out 0 and writes nothing.
    store.fail("ZADIDOport", YK_APPMGR_GENERIC_ERROR);
    unsigned short port = 9;
    EXPECT_EQ(korvel.getSmtpServerPort(port, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(port, 0);
    // The one write is the earlier "465"; the failed read adds none, unlike a read that finds
    // nothing stored.
    EXPECT_EQ(store.writes.size(), 1u);
}

TEST_F(KorvelMailTest, SmtpPasswordNeverReachesTheLog)
{
    const std::string secret = "Pa55 w0rd+Secret";
    EXPECT_EQ(korvel.setSmtpPassword(secret, kCtx), 0);
    std::string password;
    EXPECT_EQ(korvel.getSmtpPassword(password, kCtx), 0);
    EXPECT_EQ(password, secret);
    // A failed write logs, still without the value.
    store.fail("ZADIDOPassword", YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(korvel.setSmtpPassword(secret, kCtx), YK_APPMGR_GENERIC_ERROR);
    // The log names the parameter but holds no part of its value, checked by its first four
    // characters.
    EXPECT_NE(logText().find("ZADIDOPassword"), std::string::npos);
    EXPECT_EQ(logText().find("Pa55"), std::string::npos);
}

TEST_F(KorvelMailTest, NoBackEndWritesNothing)
{
    // The back end hands out no global-parameter object: the getter returns
    // YK_GET_INTERFACE_FAILED, zeroes its out value, and slot 3, the write slot in the parameter
    // store's install, is never called.
    backend().serve(GlobalParamInterfaceType, false);
    unsigned long locale = 7;
    EXPECT_EQ(korvel.getKorvelLocale(locale, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(locale, 0UL);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ((backend().calls<GlobalParamInterface, 3>().size()), 0u);
}

// A getter writes its default back through the object's own setter.
class AuditedKorvel : public YKKorvel {
public:
    using YKKorvel::YKKorvel;
    // Records the minutes it is asked to write, then does the real write, so a test can see
    // whether a getter's default goes through this virtual setter.
    int setDataReplicationUpdateMin(unsigned long minutes, void* ctx) override
    {
        written = minutes;
        return YKKorvel::setDataReplicationUpdateMin(minutes, ctx);
    }
    unsigned long written = 0;
};

TEST_F(KorvelMailTest, DefaultsGoThroughTheObjectsOwnSetter)
{
    AuditedKorvel audited(3UL);
    unsigned long minutes = 0;
    EXPECT_EQ(audited.getDataReplicationUpdateMin(minutes, kCtx), 0);
    // 15 is the replication interval's default from the table above; it reached the overriding
    // setter and the store.
    EXPECT_EQ(audited.written, 15UL);
    EXPECT_EQ(store.stored["Data Replication Update Interval Minutes"], "15");
}

}  // namespace
