// The service request road, row by row, against the scriptable back end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "SentFields.h"
#include "ServiceFixture.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

#include "AppMgr/BackendCall.h"
#include "AppMgr/ConfigurationPolicy.h"
#include "AppMgr/JobManagerHelper.h"
#include "AppMgr/VSASiteReplication.h"
#include "AppMgr/appMgrStructDefines.h"

namespace {

using namespace ykservice;

// Compared by identity with the context each recorded call carried.
void* const kCtx = reinterpret_cast<void*>(0x5e);
// The tag shared by the answer answerOf builds and the empty one emptyAnswerOf builds, so a
// scripted answer decodes into the same shape.
constexpr std::uint32_t kAnswerTag = 519000099u;

class ServiceRoadTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        // Answer lines and masked texts reach the log only at this level, and several tests search
        // the log for them.
        logEverything();
    }

    // The gateway of the row answers text with status (and error text).
    void script(const ServiceRoad& row, std::string text, int status = 0, std::string err = {})
    {
        // The three stored-procedure gateways share one slot signature, so one lambda serves all
        // of them.
        auto sp = [text, status, err](unsigned long, const std::string&, std::string& response, std::string& e,
                                      void*) {
            response = text;
            if (!err.empty()) e = err;
            return status;
        };
        switch (row.gateway) {
        case Gateway::GetSP: backend().on<AdaptersInterface, 162>(sp); break;
        case Gateway::SetSP: backend().on<AdaptersInterface, 161>(sp); break;
        case Gateway::ExecuteSP: backend().on<AdaptersInterface, 122>(sp); break;
        case Gateway::Handler:
        case Gateway::HandlerService:
            // The handler slot hands its answer back in the request string it received, which is
            // replaced with text.
            backend().on<AdaptersInterface, 140>([text, status, err](unsigned long, unsigned long,
                                                                     std::string& request, std::string& e,
                                                                     std::string, unsigned long) {
                request = text;
                if (!err.empty()) e = err;
                return status;
            });
            break;
        case Gateway::PlxAgent:
            // The agent-request interface has no error text of its own.
            backend().on<PlxBackupInterface, 2>([text, status](unsigned long, unsigned int, std::string& xml) {
                xml = text;
                return status;
            });
            break;
        }
    }
    // Reads back the slot that script chose for the row; both handler gateways fall to the
    // default.
    std::vector<tb::Call> sent(const ServiceRoad& row)
    {
        switch (row.gateway) {
        case Gateway::GetSP: return backend().calls<AdaptersInterface, 162>();
        case Gateway::SetSP: return backend().calls<AdaptersInterface, 161>();
        case Gateway::ExecuteSP: return backend().calls<AdaptersInterface, 122>();
        case Gateway::PlxAgent: return backend().calls<PlxBackupInterface, 2>();
        default: return backend().calls<AdaptersInterface, 140>();
        }
    }
    // The message id a call carried, and the position of the request text
    // after it.
    static unsigned long sentId(const ServiceRoad& row, const tb::Call& call)
    {
        switch (row.gateway) {
        case Gateway::Handler:
        case Gateway::HandlerService: return call.arg<unsigned long>(1);
        case Gateway::PlxAgent: return call.arg<unsigned int>(1);
        default: return call.arg<unsigned long>(0);
        }
    }
    // Stored-procedure calls carry the request text right after the id, at 1; handler and agent
    // calls carry it at 2.
    static std::size_t textArg(const ServiceRoad& row)
    {
        return row.gateway == Gateway::GetSP || row.gateway == Gateway::SetSP || row.gateway == Gateway::ExecuteSP
                   ? 1
                   : 2;
    }
    // The error text the gateway hands back with a failure.
    static std::string gatewayErrorText(const ServiceRoad& row, const std::string& text)
    {
        // What the caller's text must hold after a failure: nothing arrives through the agent
        // gateway, so the text stays empty.
        return row.gateway == Gateway::PlxAgent ? std::string() : text;
    }
};

// An answer of the row's shape whose error code is code (none when absent).
QMMessageBase answerOf(const ServiceRoad& row, const long long* code, bool withElement = true)
{
    // Bare rows read the code from field 1 of the top-level generic answer; all others read it
    // from field 1 of an element under field 1.
    if (row.errorRule == ErrorRule::Bare) {
        App::GenericResp bare;
        bare.setstring(2, 2, "said so", bare.getTagID(), 12053727u);
        if (code) bare.setint64(1, 1, *code, bare.getTagID(), 10268693u);
        return bare;
    }
    QMMessageBase answer(30, 998, kAnswerTag, "App_RoadTestResp");
    answer.setstring(3, 3, "payload", kAnswerTag, 4444444u);
    if (withElement) {
        QMMessageBase& element = answer.getObjectAccessor(true, true, 1, 1, kAnswerTag, 3496912u, 30, 1595);
        if (code) element.setint64(1, 1, *code, 519224871u, 10268693u);
    }
    return answer;
}

QMMessageBase emptyAnswerOf(const ServiceRoad& row)
{
    if (row.errorRule == ErrorRule::Bare) return App::GenericResp();
    return QMMessageBase(30, 998, kAnswerTag, "App_RoadTestResp");
}

std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros work only in functions returning
    // void.
    EXPECT_EQ(m.serializeUTF8(xml), 0);
    return xml;
}

TEST_F(ServiceRoadTest, EveryRowSendsItsIdThroughItsGatewayWithItsContext)
{
    for (const ServiceRoad& row : kServiceRoads) {
        SCOPED_TRACE(row.name);
        backend().reset();
        // Each request carries the row's own id as its tag, and the text "asked" that is looked
        // for at textArg in the sent text.
        QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
        request.setstring(1, 1, "asked", row.messageId, 5555555u);
        const long long five = 5;
        // The answer carries code 5, so rows that read a code must return 5 and rows with
        // ErrorRule::None must return 0.
        script(row, xmlOf(answerOf(row, &five)));
        QMMessageBase answer = emptyAnswerOf(row);
        int status = -1;
        std::string text = "old";
        const int result = runServiceRoad(row, request, answer, kCtx, status, text);

        auto calls = sent(row);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(sentId(row, calls[0]), row.messageId);
        // Rows marked Context::Caller pass the caller's context on; every other row sends a null
        // one.
        EXPECT_EQ(calls[0].ctx, row.context == Context::Caller ? kCtx : nullptr);
        EXPECT_NE(calls[0].arg<std::string>(textArg(row)).find("asked"), std::string::npos);
        // The error code is returned, never stored.
        EXPECT_EQ(result, row.errorRule == ErrorRule::None ? 0 : 5);
        EXPECT_EQ(status, 0);
        const std::string log = logText();
        if (row.answerLog) {
            EXPECT_NE(log.find(std::string(row.label)), std::string::npos);
            // head is the format up to its first '%', its fixed part, so the line can be found
            // without filling in arguments. For example, a format "answer [%s]" gives "answer [".
            const std::string head(row.answerLog, std::string(row.answerLog).find('%'));
            EXPECT_NE(log.find(head), std::string::npos);
        }
    }
}

TEST_F(ServiceRoadTest, AnElementWithoutCodeIsASuccess)
{
    for (const ServiceRoad& row : kServiceRoads) {
        SCOPED_TRACE(row.name);
        backend().reset();
        QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
        // answerOf with no code still builds the element, so on every row an element alone must
        // read as success.
        script(row, xmlOf(answerOf(row, nullptr)));
        QMMessageBase answer = emptyAnswerOf(row);
        int status = -1;
        std::string text;
        EXPECT_EQ(runServiceRoad(row, request, answer, kCtx, status, text), 0);
        EXPECT_EQ(status, 0);
    }
}

TEST_F(ServiceRoadTest, AFailedGatewayIsNeverASuccess)
{
    for (const ServiceRoad& row : kServiceRoads) {
        SCOPED_TRACE(row.name);
        backend().reset();
        QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
        // Nothing came back: the gateway's status and text are stored.
        script(row, "", 0x1234, "no server");
        QMMessageBase answer = emptyAnswerOf(row);
        int status = 0;
        std::string text;
        EXPECT_EQ(runServiceRoad(row, request, answer, kCtx, status, text), 0x1234);
        EXPECT_EQ(status, 0x1234);
        EXPECT_EQ(text, gatewayErrorText(row, "no server"));
        // A decodable answer that carries a code: the code wins.
        if (row.errorRule != ErrorRule::None) {
            const long long seven = 7;
            // The same failing status, now with a decodable answer coded 7. The result is 7, while
            // the stored status stays the gateway's 0x1234.
            script(row, xmlOf(answerOf(row, &seven)), 0x1234, "no server");
            EXPECT_EQ(runServiceRoad(row, request, answer, kCtx, status, text), 7);
            EXPECT_EQ(status, 0x1234);
        }
    }
}

// Through the operations on the road: a failed gateway whose answer carries
// an error code of 2^32 or -2^32 (0 in the 32 bits an operation returns)
// answers the gateway's status; another code still comes back as it is. The
// job details read no error code: the gateway's status whatever the answer,
// and the job status keeps its defaults instead of reading the failed
// answer's job.
TEST_F(ServiceRoadTest, AFailedGatewayWhoseCodeCutsToZeroAnswersItsStatus)
{
    // The failing status every caller's gateway returns; any other result must come from the
    // answer's code.
    constexpr int kGatewayStatus = 0x4321;
    struct Caller {
        const char* name;
        Road road;
        // Whether the operation reads an error code from its answer at all; only the job details
        // do not.
        bool readsCode;
        std::function<QMMessageBase(long long)> answer;  // the answer carrying the code
        std::function<int()> run;
    };
    const std::vector<Caller> callers{
        {"VSASiteReplication::setFlags", Road::VsaSetReplication, true,
         [](long long code) {
             App::VSAReplicationResp answer;
             answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 3496912u, 30, 1595)
                 .setint64(1, 1, code, 519224871u, 10268693u);
             return QMMessageBase(answer);
         },
         [] { return VSASiteReplication().setFlags("a", "b", "c", 1, kCtx); }},
        {"ConfigurationPolicy::setConfigurationPolicy", Road::ConfigSetPolicy, true,
         [](long long code) { return QMMessageBase(plxCodeAnswer<Plx::ConfigurationPolicyResp>(code)); },
         [] {
             Plx::ConfigurationPolicy policy;
             std::string err;
             return ConfigurationPolicy().setConfigurationPolicy(&policy, err, kCtx);
         }},
        {"ConfigurationPolicy::removeConfigurationPolicy", Road::ConfigRemovePolicy, true,
         [](long long code) {
             Plx::GenericResp bare;
             bare.setint64(1, 1, code, bare.getTagID(), 10268693u);
             return QMMessageBase(bare);
         },
         [] {
             YkEntities::ConfigurationPolicyEntity entity;
             std::string err;
             return ConfigurationPolicy().removeConfigurationPolicy(&entity, err, kCtx);
         }},
        {"JobManagerHelper::getJobStatus", Road::JobDetails, false,
         [](long long) {
             JobManager::JobInfoResp answer;
             JobManager::JobInfo job;
             job.setint64(8, 8, 4, job.getTagID(), 5101071u);
             answer.setlistobject(2, 2, std::vector<QMMessageBase>{job}, answer.getTagID(), 3044681u);
             return QMMessageBase(answer);
         },
         [] {
             // Each output starts at -1, so the defaults checked below can only come from
             // getJobStatus.
             JobManager::JobStatus status = JobManager::JobStatus(-1);
             JobManager::JobSubState subState = JobManager::JobSubState(-1);
             JobManager::JobSubStatus subStatus = JobManager::JobSubStatus(-1);
             const int result = JobManagerHelper().getJobStatus(77, status, subState, subStatus, kCtx);
             EXPECT_EQ(status, JobManagerHelper::kDefaultStatus);
             EXPECT_EQ(subState, JobManagerHelper::kDefaultSubState);
             EXPECT_EQ(subStatus, JobManagerHelper::kDefaultSubStatus);
             return result;
         }},
    };
    for (const Caller& c : callers) {
        // 2^32 and -2^32 both have zero low 32 bits, so the operation sees no code and returns the
        // gateway's 0x4321. The code 7 keeps its value and is returned by each operation that
        // reads a code.
        for (const long long code : {1LL << 32, -(1LL << 32), 7LL}) {
            SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(code));
            backend().reset();
            // serviceRoad gives the table row of the operation's road, so the answer is scripted
            // on the slot that operation uses.
            script(serviceRoad(c.road), xmlOf(c.answer(code)), kGatewayStatus, "down");
            EXPECT_EQ(c.run(), c.readsCode && code == 7 ? 7 : kGatewayStatus);
        }
    }
}

TEST_F(ServiceRoadTest, AnAnswerThatDoesNotDecodeIsLoggedByItsSizeAndDigest)
{
    for (const ServiceRoad& row : kServiceRoads) {
        SCOPED_TRACE(row.name);
        backend().reset();
        QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
        // Seven bytes that cannot be decoded.
        script(row, "<broken");
        QMMessageBase answer = emptyAnswerOf(row);
        int status = 0;
        std::string text;
        ServiceExchange ex;
        // The exchange records the failed step and the raw answer, even though the log must not
        // show that answer.
        const int result = runServiceRoad(row, request, answer, kCtx, status, text, &ex);
        EXPECT_NE(result, 0);
        EXPECT_EQ(status, result);
        EXPECT_EQ(ex.failed, Step::Decode);
        EXPECT_EQ(ex.answerText, "<broken");
        // A row without its own text leaves the line to its operation.
        if (!row.decodeFailure) continue;
        // Only the first 26 characters, the byte count and a fixed phrase, are checked; the digest
        // after them is not.
        const std::string shown = ykservice::maskSecretXml("<broken");
        EXPECT_EQ(shown.compare(0, 26, "(7 bytes, not a message: X"), 0) << shown;
        char expected[300];
        // Fills the row's decode-failure format with the masked text, as the road's log line must.
        // A result longer than the buffer is cut to 299 characters.
        std::snprintf(expected, sizeof expected, row.decodeFailure, shown.c_str());
        EXPECT_NE(logText().find(expected), std::string::npos);
        // The raw answer itself never reaches the log.
        EXPECT_EQ(logText().find("<broken"), std::string::npos);
    }
}

TEST_F(ServiceRoadTest, TheExchangeCarriesTextsKindAndTheFailedStep)
{
    // A handler row, whose call carries the handler kind as its first argument.
    const ServiceRoad& row = serviceRoad(Road::CloneSubclientProperties);
    QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
    request.setstring(1, 1, "asked", row.messageId, 5555555u);
    const std::string answerXml = xmlOf(answerOf(row, nullptr));
    script(row, answerXml);
    QMMessageBase answer = emptyAnswerOf(row);
    int status = -1;
    std::string text;
    ServiceExchange ex;
    // A kind set on the exchange before the call replaces the row's kind, as the 42 found below
    // shows.
    ex.handlerKind = 42;
    EXPECT_EQ(runServiceRoad(row, request, answer, kCtx, status, text, &ex), 0);
    EXPECT_EQ(ex.failed, Step::None);
    EXPECT_EQ(ex.answerText, answerXml);
    EXPECT_NE(ex.requestText.find("asked"), std::string::npos);
    auto calls = sent(row);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 42u);

    script(row, "", 0x77, "handler down");
    ServiceExchange failed;
    EXPECT_EQ(runServiceRoad(row, request, answer, kCtx, status, text, &failed), 0x77);
    EXPECT_EQ(failed.failed, Step::Gateway);
    EXPECT_EQ(failed.gatewayText, "handler down");
    // Without a kind of the caller's the row's kind goes.
    EXPECT_EQ(sent(row).back().arg<unsigned long>(0), row.handlerKind);
}

TEST_F(ServiceRoadTest, TheAgentGatewaySendsThroughTheCallersInterfaceOrOneOfItsOwn)
{
    // Only the handler kind is overridden, and the agent call below must carry 9 as its first
    // argument.
    RoadOverrides first;
    first.handlerKind = 9;
    const ServiceRoad row = serviceRoad(Road::PlxSybaseDBInfo, first);
    backend().on<PlxBackupInterface, 2>([](unsigned long, unsigned int, std::string& xml) {
        xml = "<answer/>";
        return 0;
    });
    {
        // The caller's object is used as it is and left to the caller.
        unsigned long platformType = 0;
        int fetched = 0;
        std::string fetchText;
        YkIfacePtr<PlxBackupInterface> mine(
            ykDirectInterface<PlxBackupInterface>(platformType, fetched, fetchText, "test"));
        ASSERT_TRUE(mine);
        std::string request = "<asked/>", answer, text;
        // Given an interface, sendServiceRequest uses it and leaves it alive, so live stays 1. It
        // is released when mine leaves this block.
        EXPECT_EQ(sendServiceRequest(row, request, answer, kCtx, text, mine.get()), 0);
        EXPECT_EQ(answer, "<answer/>");
        // The request string is left as it was; only answer is written.
        EXPECT_EQ(request, "<asked/>");
        EXPECT_EQ(backend().created(), 1);
        EXPECT_EQ(backend().live(), 1);
        auto calls = backend().calls<PlxBackupInterface, 2>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 9u);
        EXPECT_EQ(calls[0].arg<unsigned int>(1), 371855493u);
        EXPECT_EQ(calls[0].arg<std::string>(2), "<asked/>");
    }
    // None given: one of its own, released.
    std::string request = "<asked/>", answer, text;
    // Without an interface given, the call makes its own and releases it: two made in all, none
    // left alive.
    EXPECT_EQ(sendServiceRequest(row, request, answer, kCtx, text), 0);
    EXPECT_EQ(answer, "<answer/>");
    EXPECT_EQ(backend().created(), 2);
    EXPECT_EQ(backend().live(), 0);
    // None to be had: nothing is sent.
    backend().serve(PlxBackupInterfaceType, false);
    EXPECT_EQ(sendServiceRequest(row, request, answer, kCtx, text), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    // Still only the two earlier calls: without an interface nothing was sent.
    EXPECT_EQ((backend().calls<PlxBackupInterface, 2>().size()), 2u);
}

TEST_F(ServiceRoadTest, AnExceptionStopsAtTheRoad)
{
    const ServiceRoad& row = serviceRoad(Road::VsaSetReplication);
    backend().on<AdaptersInterface, 161>(
        [](unsigned long, const std::string&, std::string&, std::string&, void*) -> int { throw 3; });
    QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
    QMMessageBase answer = emptyAnswerOf(row);
    int status = 0;
    std::string text;
    const int result = runServiceRoad(row, request, answer, kCtx, status, text);
    EXPECT_NE(result, 0);
    EXPECT_EQ(status, result);
}

TEST_F(ServiceRoadTest, ARequestThatCannotBeWrittenSendsNothing)
{
    const ServiceRoad& row = serviceRoad(Road::VsaSetReplication);
    QMMessageBase request(30, 997, row.messageId, "App_RoadTestReq");
    request.setstring(1, 1, std::string("a\0b", 3), row.messageId, 5555555u);  // a NUL cannot be written
    QMMessageBase answer = emptyAnswerOf(row);
    int status = 0;
    std::string text;
    ServiceExchange ex;
    // Serialising fails before the gateway is reached. The result and the status are
    // QM_ERR_UNREPRESENTABLE, and the exchange names the serialise step.
    EXPECT_EQ(runServiceRoad(row, request, answer, kCtx, status, text, &ex), QM_ERR_UNREPRESENTABLE);
    EXPECT_EQ(status, QM_ERR_UNREPRESENTABLE);
    EXPECT_EQ(ex.failed, Step::Serialize);
    EXPECT_TRUE((backend().calls<AdaptersInterface, 161>().empty()));
    // The exact text the road logs for a request it cannot write.
    EXPECT_NE(logText().find("Failed to serialize XML Response."), std::string::npos);
}

TEST_F(ServiceRoadTest, TheRequestHeaderNamesTheUser)
{
    QMMessageBase request(30, 997, 519000077u, "App_RoadTestReq");
    // The user id has a bit above the low 32, so any narrowing would read back as 5.
    setRequestHeader(request, 0x1'0000'0005LL);
    QMMessageBase copy(30, 997, 519000077u, "App_RoadTestReq");
    // The header is checked after a round trip through the text form, so it must survive
    // serialising and not only sit in memory.
    ASSERT_EQ(copy.unserialize(xmlOf(request)), 0);
    ASSERT_TRUE(copy.isSet(0, 519000077u, 13288137u));
    // The id is reached the way headerUser reads it: the header in field 0, the user in the
    // header's field 1, and the id in the user's field 0.
    QMMessageBase& header = copy.getObjectAccessor(true, false, 0, 0, 519000077u, 13288137u, 18, 74);
    QMMessageBase& user = header.getObjectAccessor(true, false, 1, 1, 306532009u, 3599307u, 18, 15);
    EXPECT_EQ(user.getint64(0, 310399918u, 2829894u), 0x1'0000'0005LL);
}

}  // namespace
