// File activity anomaly of a client: the seven anomaly properties, the
// data-aging switch that a positive flag may ask the Ruvadare for, and the
// report of setFileActivityAnomaly.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "GlobalParamStore.h"
#include "QMMessageClasses.h"
#include "YKPlatformInfo.h"

namespace {

constexpr unsigned long kClient = 42;
void* const kCtx = reinterpret_cast<void*>(0x5e7);
// The two message ids the adapters handler tells apart: the set-properties request is captured and
// answered with its status, and every other message, such as the alert list query, is answered
// with the current alerts text.
constexpr unsigned long kAlertListId = 16778217;
constexpr unsigned long kSetPropsId = 519516847;

struct Alert {
    std::string name;
    std::int64_t state;
};

// Builds the serialized alert list answer that the handler hands back, with one item per alert
// carrying its name and state. A failed serialization fails the test but still returns the text.
std::string alertsXml(const std::vector<Alert>& alerts)
{
    YKGui::AlertListResp resp;
    auto& list = resp.getlistobject(1, 1, 16778218u, 13738010u, true);
    for (const Alert& a : alerts) {
        YKGui::AlertListItem item;
        item.getObjectAccessor(true, true, 1, 1, 16777220u, 9013596u, 1, 50)
            .setstring(2, 2, a.name, 16777219u, 3373707u);
        item.setint64(12, 12, a.state, 16777220u, 13488114u);
        list.push_back(item);
    }
    std::string xml;
    EXPECT_EQ(resp.serialize(xml, false), 0);
    return xml;
}

// Each test drives ClientProperties against the fake backend. The handler installed in SetUp
// records every adapters message id in sent, so a test can check both what was sent and in what
// order.
class AnomalyTest : public tb::ClientBackendTest {
protected:
    void SetUp() override
    {
        tb::ClientBackendTest::SetUp();
        params.serve(backend());
        backend().on<AdaptersInterface, 140>([this](unsigned long kind, unsigned long messageId, std::string& request,
                                                    std::string& error, std::string, unsigned long) -> int {
            EXPECT_EQ(kind, 1u);
            sent.push_back(messageId);
            // The request text is overwritten with the reply, so the captured copy must be taken
            // first. A nonzero setPropsStatus also fills the error text.
            if (messageId == kSetPropsId) {
                setPropsXml = request;
                request = "<done/>";
                if (setPropsStatus != 0) error = "refused";
                return setPropsStatus;
            }
            request = alerts;
            return 0;
        });
    }
    void TearDown() override
    {
        YKPI_Focus::setFocus("");  // the report pins the process focus
        tb::ClientBackendTest::TearDown();
    }
    std::vector<unsigned long> sent;
    // Defaults to an empty alert list, so a test that never sets alerts sees no matching alert.
    std::string alerts = alertsXml({});
    std::string setPropsXml;
    int setPropsStatus = 0;
    tb::GlobalParamStore params;
};

// The five counts are int properties stored with type code 7, and the size is a 64-bit one stored
// with code 10. Each reads 0 when absent, overwriting the sentinel 9.
TEST_F(AnomalyTest, PlainAccessorsReadZeroWhenAbsent)
{
    using CP = ClientProperties;
    using IntGet = int (CP::*)(int&, void*);
    using IntSet = int (CP::*)(int, void*);
    struct Row {
        const char* name;
        IntGet get;
        IntSet set;
    };
    const Row rows[] = {
        {"Anomaly Created Files", &CP::getAnomalyCreatedFiles, &CP::setAnomalyCreatedFiles},
        {"Anomaly Renamed Files", &CP::getAnomalyRenamedFiles, &CP::setAnomalyRenamedFiles},
        {"Anomaly Modified Files", &CP::getAnomalyModifiedFiles, &CP::setAnomalyModifiedFiles},
        {"Anomaly Deleted Files", &CP::getAnomalyDeletedFiles, &CP::setAnomalyDeletedFiles},
        {"Anomaly Total Files", &CP::getAnomalyTotalFiles, &CP::setAnomalyTotalFiles},
    };
    CP cp(kClient);
    for (const Row& r : rows) {
        int value = 9;
        EXPECT_EQ((cp.*r.get)(value, kCtx), 0) << r.name;
        EXPECT_EQ(value, 0) << r.name;
        ASSERT_EQ((cp.*r.set)(-12, kCtx), 0) << r.name;
        // store.find returning null would crash here, so this also relies on the setter having
        // written under exactly this name.
        EXPECT_EQ(store.find(kClient, r.name)->value, "-12") << r.name;
        EXPECT_EQ(store.find(kClient, r.name)->type, 7u) << r.name;
        EXPECT_EQ((cp.*r.get)(value, kCtx), 0) << r.name;
        EXPECT_EQ(value, -12) << r.name;
    }
    int flag = 9;
    EXPECT_EQ(cp.getAnomalyFlag(flag, kCtx), 0);
    EXPECT_EQ(flag, 0);

    unsigned long size = 9;
    EXPECT_EQ(cp.getAnomalyApplicationSize(size, kCtx), 0);
    EXPECT_EQ(size, 0u);
    // 1UL << 40 does not fit in 32 bits, so the round trip shows the size is kept at full width.
    ASSERT_EQ(cp.setAnomalyApplicationSize(1UL << 40, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Anomaly Application Size")->type, 10u);
    EXPECT_EQ(cp.getAnomalyApplicationSize(size, kCtx), 0);
    EXPECT_EQ(size, 1UL << 40);
}

// A positive flag asks for the alert list only when bDisableDataAgingOnFileAnomaly is exactly
// "true". The cases cover a zero and a negative flag with "true", two other spellings, an unset
// parameter and "false". None of them sends anything, and the flag itself is still stored each
// time.
TEST_F(AnomalyTest, NothingIsSentUnlessTheParameterIsExactlyTrue)
{
    // The debug level is raised so that the parameter's value is logged; the last line refreshes
    // the debug parameters.
    EvDebug::setDebugLevel(10);
    ClientProperties cp(kClient);
    struct Case {
        int flag;
        const char* param;  // null: not set
    };
    const Case cases[] = {{0, "true"}, {-1, "true"}, {3, "True"}, {3, "TRUE"}, {3, nullptr}, {3, "false"}};
    for (const Case& c : cases) {
        params.stored.clear();
        if (c.param != nullptr) params.stored["bDisableDataAgingOnFileAnomaly"] = c.param;
        EXPECT_EQ(cp.setAnomalyFlag(c.flag, kCtx), 0);
        int flag = 99;
        EXPECT_EQ(cp.getAnomalyFlag(flag, kCtx), 0);
        EXPECT_EQ(flag, c.flag);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(logText().find("bDisableDataAgingOnFileAnomaly [false]."), std::string::npos);
    EXPECT_NE(logText().find("bDisableDataAgingOnFileAnomaly [True]."), std::string::npos);
    EvDebug().refreshAllParams();
}

TEST_F(AnomalyTest, DataAgingIsSwitchedOffWhenTheFirstMatchingAlertIsActive)
{
    params.stored["bDisableDataAgingOnFileAnomaly"] = "true";
    // Shifting the id past 32 bits checks that the captured request below carries the full 64-bit
    // client id.
    ClientProperties cp(kClient << 33);
    struct Case {
        std::vector<Alert> alerts;
        bool switched;
    };
    // The first alert whose name contains "File Activity Anomaly Alert" decides, and a longer name
    // still matches. In the fourth case the first match's state 1 stops the switch even though a
    // later match has state 0. Only states 0 and 4 switch here.
    const Case cases[] = {
        {{}, false},
        {{{"Other alert", 0}}, false},
        {{{"My File Activity Anomaly Alert copy", 0}}, true},
        {{{"File Activity Anomaly Alert", 1}, {"File Activity Anomaly Alert", 0}}, false},
        {{{"File Activity Anomaly Alert", 2}}, false},
        {{{"File Activity Anomaly Alert", 4}}, true},
    };
    for (const Case& c : cases) {
        sent.clear();
        alerts = alertsXml(c.alerts);
        EXPECT_EQ(cp.setAnomalyFlag(1, kCtx), 0);
        // Each flag write asks for the alert list once, and the set-properties request follows
        // only when the switch is made.
        std::vector<unsigned long> expected{kAlertListId};
        if (c.switched) expected.push_back(kSetPropsId);
        EXPECT_EQ(sent, expected);
    }

    // setPropsXml holds the request of the last switching case. It names the client and carries
    // exactly one option, whose value is 16.
    App::SetClientPropertiesRequest req;
    ASSERT_EQ(req.unserialize(setPropsXml), 0);
    QMMessageBase& props = req.getObjectAccessor(true, false, 2, 2, 519516847u, 3693406u, 30, 163);
    QMMessageBase& client = props.getObjectAccessor(true, false, 1, 1, 511888185u, 1242059u, 30, 115)
                                .getObjectAccessor(true, false, 1, 1, 511172587u, 6586254u, 18, 4);
    EXPECT_EQ(client.getint64(0, 305124270u, 2438726u), static_cast<std::int64_t>(kClient << 33));
    auto& options = props.getObjectAccessor(true, false, 3, 3, 511888185u, 13732965u, 30, 136)
                        .getObjectAccessor(true, false, 57, 78, 507196485u, 9740291u, 30, 294)
                        .getlistobject(2, 2, 509201611u, 11673456u, false);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].getint64(1, 519752592u, 1431273u), 16);
}

TEST_F(AnomalyTest, AFailedSwitchIsReportedAndLogged)
{
    params.stored["bDisableDataAgingOnFileAnomaly"] = "true";
    alerts = alertsXml({{"File Activity Anomaly Alert", 0}});
    setPropsStatus = 0x7030;
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setAnomalyFlag(2, kCtx), 0x7030);
    EXPECT_EQ(cp.getErrorCode(), 0x7030);
    EXPECT_NE(logText().find("in switching data aging off"), std::string::npos);

    // "garbage" is not an alert list, so parsing the answer fails; the log gives only its size (7
    // bytes) and a digest.
    alerts = "garbage";
    EXPECT_NE(cp.setAnomalyFlag(2, kCtx), 0);
    // A refused answer is logged by its size and digest only.
    EXPECT_NE(logText().find("unserialization failed for xml[(7 bytes, not a message: "), std::string::npos);
}

// The backend's write failures are consumed one write at a time, with a 0 letting one write
// through. A failed reset of the flag is only logged, while a failed write of the flag itself is
// returned and ends the request before the alert list is asked for.
TEST_F(AnomalyTest, AFailedFlagWriteEndsTheRequest)
{
    params.stored["bDisableDataAgingOnFileAnomaly"] = "true";
    alerts = alertsXml({{"File Activity Anomaly Alert", 0}});
    ClientProperties cp(kClient);
    store.fail(7, 0x7031, "reset refused");
    EXPECT_EQ(cp.setAnomalyFlag(1, kCtx), 0);  // only the reset failed
    EXPECT_NE(logText().find("Failed to reset the Anomaly flag"), std::string::npos);
    sent.clear();
    store.fail(7, 0);
    store.fail(7, 0x7032, "flag refused");
    EXPECT_EQ(cp.setAnomalyFlag(1, kCtx), 0x7032);
    EXPECT_TRUE(sent.empty());
}

TEST_F(AnomalyTest, FileActivityAnomalyStoresEverythingAndReports)
{
    params.stored["WebConsoleURL"] = "https://cs:443/webconsole/x/webconsole/api";
    setString("Base", "sClientName", "fs-client-7");
    ClientProperties cp(kClient);
    // After the flag, the arguments are the created, modified, deleted and renamed counts, as the
    // stored values show. The event lists them in the order modified, deleted, renamed, created.
    EXPECT_EQ(cp.setFileActivityAnomaly(15, 1, 2, 3, 4, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Anomaly Flag")->value, "15");
    EXPECT_EQ(store.find(kClient, "Anomaly Created Files")->value, "1");
    EXPECT_EQ(store.find(kClient, "Anomaly Modified Files")->value, "2");
    EXPECT_EQ(store.find(kClient, "Anomaly Deleted Files")->value, "3");
    EXPECT_EQ(store.find(kClient, "Anomaly Renamed Files")->value, "4");

    // The formatted event is logged, then the event is raised with the same
    // arguments: kinds, modified, deleted, renamed, created, console link.
    const std::string event =
        "File activity anomaly detected: Created Renamed Modified Deleted activity seen. Modified files [2], "
        "deleted files [3], renamed files [4], created files [1]. Details: "
        "https://cs:443/webconsole/x/adminconsole/#/fileAnomaly/42/?clientName=fs-client-7";
    const std::string log = logText();
    EXPECT_NE(log.find("setting anomaly flag " + event), std::string::npos);
    EXPECT_NE(log.find("Critical event [0x07000125] module [2] category [0x1893D9D1]: " + event), std::string::npos);
}

TEST_F(AnomalyTest, TheEventNamesTheKindsOfTheFlagAndIsRaisedWhateverTheFlag)
{
    struct Case {
        int flag;
        const char* kinds;
    };
    // The kinds come from the flag's low four bits: 0x1 Created, 0x2 Renamed, 0x4 Modified, 0x8
    // Deleted, each followed by a space. So 15 names all four and 0x30 names none.
    const Case cases[] = {
        {0, ""},
        {0x5, "Created Modified "},
        {0xA, "Renamed Deleted "},
        {0x30, ""},  // other bits are named nowhere
    };
    setString("Base", "sClientName", "fs-client-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Only the log written during this iteration is searched, so an earlier case's event
        // cannot satisfy the check.
        const std::size_t before = logText().size();
        ClientProperties cp(kClient);
        // The return value is ignored; the event must be raised whatever the flag, including 0.
        cp.setFileActivityAnomaly(c.flag, 0, 0, 0, 0, kCtx);
        const std::string log = logText().substr(before);
        EXPECT_NE(log.find(std::string("Critical event [0x07000125] module [2] category [0x1893D9D1]: "
                                       "File activity anomaly detected: ") +
                           c.kinds + "activity seen."),
                  std::string::npos);
    }
}

// Without WebConsoleURL, the lookup is logged with an empty value and the link keeps only its
// relative part.
TEST_F(AnomalyTest, FileActivityAnomalyWithoutConsoleUrl)
{
    setString("Base", "sClientName", "fs-client-9");
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setFileActivityAnomaly(0, 0, 0, 0, 0, kCtx), 0);
    std::string log = logText();
    EXPECT_NE(log.find("Could not find proper webconsole URL []"), std::string::npos);
    EXPECT_NE(log.find("Details: /adminconsole/#/fileAnomaly/42/?clientName=fs-client-9"), std::string::npos);
}

TEST_F(AnomalyTest, FileActivityAnomalyReturnsTheFirstFailureAfterEveryWrite)
{
    ClientProperties cp(kClient);
    // Queued answers: the first write, the reset, fails; the second passes; the next two fail. The
    // result is 0x7041, the first failure after the reset, with its text. The modified and renamed
    // counts are still stored and the event is still logged, so no failure cuts the writes short.
    store.fail(7, 0x7040, "first");  // the reset of the flag
    store.fail(7, 0);
    store.fail(7, 0x7041, "deleted count");
    store.fail(7, 0x7042, "created count");
    EXPECT_EQ(cp.setFileActivityAnomaly(1, 5, 6, 7, 8, kCtx), 0x7041);
    EXPECT_EQ(cp.getErrorString(), "deleted count");
    EXPECT_EQ(store.find(kClient, "Anomaly Modified Files")->value, "6");
    EXPECT_EQ(store.find(kClient, "Anomaly Renamed Files")->value, "8");
    EXPECT_NE(logText().find("setting anomaly flag"), std::string::npos);
    EXPECT_NE(logText().find("Critical event [0x07000125]"), std::string::npos);
}

}  // namespace
