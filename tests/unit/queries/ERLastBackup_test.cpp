// The two questions about the last disaster-recovery backup.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppMgr/ERAppId.h"
#include "EvDebug.h"
#include "EvMessageContainer.h"
#include "QMMessageClasses.h"
#include "ScriptableBackend.h"

namespace {

// Tags passed as given to the message set and get calls; the answer's own fields use kAnswerTag
// and the nested event record uses kEventTag.
constexpr std::uint32_t kAnswerTag = 505493894u;
constexpr std::uint32_t kEventTag = 507830814u;

// What recordEvent keeps of one raised info event: its message id, the number passed with it, and
// each argument's code and value.
struct RaisedEvent {
    int id;
    long long number;
    std::vector<int> codes;
    std::vector<long long> values;
};
// Global because the sink is a plain function with no object; SetUp clears it before each test.
std::vector<RaisedEvent> g_raised;

void recordEvent(const EvMessageContainer& m, long long number)
{
    // Copies argument i's code and value into position i of the two vectors, so codes[i] and
    // values[i] describe the same argument.
    RaisedEvent e{m.GetMessageID(), number, {}, {}};
    for (std::size_t i = 0; i < m.Arguments().Count(); ++i) {
        e.codes.push_back(m.Arguments().CodeAt(i));
        e.values.push_back(m.Arguments().ValueAt(i));
    }
    g_raised.push_back(e);
}

// An answer: job id, the two times, and an event record when id is not 0.
std::string drAnswer(long long jobId, long long first, long long second, long long eventId = 0,
                     std::vector<long long> args = {})
{
    // Fields 1, 2 and 3 hold the job id, the first time and the second time; the trailing numbers
    // are passed as they are.
    App::GetLastSuccessfulDRBackupResp answer;
    answer.setint64(1, 1, jobId, kAnswerTag, 633272u);
    answer.setint64(2, 2, first, kAnswerTag, 6091538u);
    answer.setint64(3, 3, second, kAnswerTag, 11806667u);
    // The event record at field 4 is added only for a non-zero eventId, so drAnswer(1, 2, 3)
    // produces an answer with no event.
    if (eventId) {
        QMMessageBase& event = answer.getObjectAccessor(true, true, 4, 4, kAnswerTag, 1912318u, 30, 507);
        event.setint64(1, 1, eventId, kEventTag, 2432520u);
        // At most three arguments are written, argument i going to field i + 2; any arguments past
        // the third are dropped.
        const std::uint32_t tags[] = {15604529u, 11890820u, 7561091u};
        for (std::size_t i = 0; i < args.size() && i < 3; ++i)
            event.setint64(static_cast<int>(i + 2), static_cast<int>(i + 2), args[i], kEventTag, tags[i]);
    }
    std::string xml;
    // serialize must return 0, otherwise the test would hand over a broken answer without
    // noticing.
    EXPECT_EQ(answer.serialize(xml), 0);
    return xml;
}

class ERAppIdBackupTest : public tb::BackendTest {
protected:
    // Every request text the slot-162 handler received, in arrival order; lastRequest parses the
    // last one.
    std::vector<std::string> requests;
    void answerWith(std::string xml, int status = 0, std::string err = {})
    {
        // Replaces the slot-162 handler. It records the request, sets the response to xml,
        // overwrites the error text only when err is not empty, and returns status.
        backend().on<AdaptersInterface, 162>([this, xml, status, err](unsigned long, const std::string& request,
                                                                      std::string& response, std::string& e, void*) {
            requests.push_back(request);
            response = xml;
            if (!err.empty()) e = err;
            return status;
        });
    }
    void SetUp() override
    {
        // Base setup runs first; then the event list is emptied and recordEvent is installed as
        // the info-event sink.
        tb::BackendTest::SetUp();
        g_raised.clear();
        EvEvent::setInfoEventSink(&recordEvent);
    }
    void TearDown() override
    {
        // The sink is removed and the debug level reset to 1 so that later tests start the same
        // way; live() must be 0 when the test ends.
        EvEvent::setInfoEventSink(nullptr);
        EvDebug::setDebugLevel(1);
        EXPECT_EQ(backend().live(), 0);
        tb::BackendTest::TearDown();
    }
    App::GetLastSuccessfulDRBackupReq lastRequest()
    {
        // Expects at least one recorded request; the request must parse with status 0.
        App::GetLastSuccessfulDRBackupReq r;
        EXPECT_EQ(r.unserialize(requests.back()), 0);
        return r;
    }
};

TEST_F(ERAppIdBackupTest, LastBackupPicksTheTimeByTheFlag)
{
    // This tag must be argument 0 of the slot-162 call and is the tag used to read the request's
    // fields.
    const std::uint32_t tag = 518540328u;
    int ctx = 0;
    // The job id needs more than 32 bits (0x100000001), so a truncated id would fail the check
    // below.
    answerWith(drAnswer(0x1'0000'0001LL, 222, 333));
    ERAppId er;
    std::int64_t jobId = -1, jobTime = -1;
    // With the flag false, jobTime takes the second time, 333; the request holds 0 in field 1 and
    // leaves field 2 unset.
    EXPECT_EQ(er.getLastSuccessFulDRBackup(jobId, jobTime, "unused", false, &ctx), 0);
    EXPECT_EQ(jobId, 0x1'0000'0001LL);
    EXPECT_EQ(jobTime, 333);
    EXPECT_EQ(lastRequest().getint64(1, tag, 7114010u), 0);
    EXPECT_FALSE(lastRequest().isSet(2, tag, 14483979u));
    // With the flag true, jobTime takes the first time, 222, and the request's field 1 becomes 1.
    EXPECT_EQ(er.getLastSuccessFulDRBackup(jobId, jobTime, "unused", true, &ctx), 0);
    EXPECT_EQ(jobTime, 222);
    EXPECT_EQ(lastRequest().getint64(1, tag, 7114010u), 1);
    auto calls = backend().calls<AdaptersInterface, 162>();
    // The tag and the caller's context pointer both reach the back end as they are.
    EXPECT_EQ(calls.back().arg<unsigned long>(0), tag);
    EXPECT_EQ(calls.back().ctx, &ctx);
}

TEST_F(ERAppIdBackupTest, FailuresKeepTheCallersValues)
{
    // Each case gives the gateway's answer and status, the result expected from both calls, and a
    // log prefix or nullptr.
    struct Case {
        const char* name;
        std::string answer;
        int gatewayStatus;
        int expected;
        const char* logged;
    } cases[] = {
        {"failed gateway", "", 0x2222, 0x2222, nullptr},
        {"broken answer", "<broken", 0, QM_ERR_SYNTAX,
         "Failed to unserialize [App::GetLastSuccessfulDRBackupResp] with errorCode [5] for XML [(7 bytes, not a "
         "message: XML not well-formed, SHA-256 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both cases set the error text "no server"; neither one checks it.
        answerWith(k.answer, k.gatewayStatus, "no server");
        ERAppId er;
        // Sentinels: getLastSuccessFulDRBackup must leave these at 41 and 42 when it fails.
        std::int64_t jobId = 41, jobTime = 42;
        EXPECT_EQ(er.getLastSuccessFulDRBackup(jobId, jobTime, "", true, nullptr), k.expected);
        EXPECT_EQ(er.getStatus(), k.expected);
        EXPECT_EQ(jobId, 41);
        EXPECT_EQ(jobTime, 42);
        // Only the broken-answer case checks the log, and it checks only this prefix.
        if (k.logged) {
            EXPECT_NE(logText().find(k.logged), std::string::npos);
        }
        // The subclient form starts from 0 and always writes its closing line.
        std::string text = "old";
        // Unlike the first form, this one zeroes both outputs and empties text even on failure,
        // and returns the same status.
        EXPECT_EQ(er.getDRBackupTimeForDelayStubbing(-3, jobId, jobTime, text, 9, nullptr), k.expected);
        EXPECT_EQ(jobId, 0);
        EXPECT_EQ(jobTime, 0);
        EXPECT_EQ(text, "");
        EXPECT_NE(logText().find("For input subclient [-3] returned outJobId = [0] outJobTime = [0]."),
                  std::string::npos);
    }
    // Neither failure raises an event.
    EXPECT_TRUE(g_raised.empty());
}

TEST_F(ERAppIdBackupTest, SubclientFormRaisesTheAnswersEvent)
{
    struct Case {
        const char* name;
        long long eventId;
        std::vector<int> codes;
        std::vector<long long> values;
    } cases[] = {
        {"three arguments", 0x23000ad8, {5, 5, 5}, {3, 4, 5}},
        {"with the job id", 0x23000ad9, {5, 9, 5, 5}, {3, 0x1'0000'0007LL, 4, 5}},
        {"other id", 0x100, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_raised.clear();
        // Each answer carries the job id 0x100000007, first time 70, second time 80, and event
        // arguments 3, 4 and 5.
        answerWith(drAnswer(0x1'0000'0007LL, 70, 80, k.eventId, {3, 4, 5}));
        ERAppId er;
        std::int64_t jobId = 0, jobTime = 0;
        std::string text;
        // 12 is passed in and must come back as the raised event's number.
        EXPECT_EQ(er.getDRBackupTimeForDelayStubbing(-3, jobId, jobTime, text, 12, nullptr), 0);
        EXPECT_EQ(jobId, 0x1'0000'0007LL);
        // jobTime is the first time, 70, and the request sets field 1 to 1, as the flag-true case
        // of the other form does.
        EXPECT_EQ(jobTime, 70);
        App::GetLastSuccessfulDRBackupReq sent = lastRequest();
        EXPECT_EQ(sent.getint64(1, 518540328u, 7114010u), 1);
        // The subclient -3 is sent inside a nested object at field 2 of the request.
        QMMessageBase& subclient = sent.getObjectAccessor(true, false, 2, 2, 518540328u, 14483979u, 18, 10);
        EXPECT_EQ(subclient.getint64(0, 316205518u, 10794118u), -3);
        // Exactly one event is raised per answer that carries an event record.
        ASSERT_EQ(g_raised.size(), 1u);
        EXPECT_EQ(g_raised[0].id, k.eventId);
        EXPECT_EQ(g_raised[0].number, 12);
        EXPECT_EQ(g_raised[0].codes, k.codes);
        EXPECT_EQ(g_raised[0].values, k.values);
    }
    // No event record, or one without its id: nothing raised.
    g_raised.clear();
    // No event record at field 4, so nothing may be raised.
    answerWith(drAnswer(1, 2, 3));
    ERAppId er;
    std::int64_t jobId = 0, jobTime = 0;
    std::string text;
    EXPECT_EQ(er.getDRBackupTimeForDelayStubbing(1, jobId, jobTime, text, 12, nullptr), 0);
    EXPECT_TRUE(g_raised.empty());
}

TEST_F(ERAppIdBackupTest, EventTextReachesTheLogUnaltered)
{
    // The check expects %s and %n to appear literally in the log while %1, %2 and %3 become 3, 4
    // and 5.
    EvEvent::setMessageText(0x23000ad8, "100%s done %n on %1 of %2 and %3");
    answerWith(drAnswer(8, 9, 10, 0x23000ad8, {3, 4, 5}));
    ERAppId er;
    std::int64_t jobId = 0, jobTime = 0;
    std::string text;
    EXPECT_EQ(er.getDRBackupTimeForDelayStubbing(1, jobId, jobTime, text, 12, nullptr), 0);
    // The text is cleared before the checks so it cannot carry over into later tests.
    EvEvent::setMessageText(0x23000ad8, "");
    // The log line is prefixed with the method name in brackets; on failure the whole log is
    // printed.
    EXPECT_NE(logText().find("[ERAppId::getDRBackupTimeForDelayStubbing] 100%s done %n on 3 of 4 and 5"),
              std::string::npos)
        << logText();
}

}  // namespace
