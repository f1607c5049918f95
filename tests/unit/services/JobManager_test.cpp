// Questions to the job manager: token check over the network back end, job
// details and job status over the stored-procedure gateway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppMgr/JobManagerHelper.h"
#include "AppMgr/appMgrStructDefines.h"
#include "ServiceFixture.h"

namespace {

// The tests never dereference this pointer; they only compare it against the context the gateway
// call received, to show that the helper passes the caller's context through unchanged.
void* const kCtx = reinterpret_cast<void*>(0x21);
// The fake answers put their fields under these tags. The expectations below hold only if the
// helper reads the same tags, so changing one here makes that field look absent to the helper.
constexpr std::uint32_t kValidTag = 15742541u;
constexpr std::uint32_t kErrorRecordTag = 12898824u;
constexpr std::uint32_t kErrorRecordId = 368229927u;
constexpr std::uint32_t kErrorListTag = 13136803u;
constexpr std::uint32_t kErrorTextTag = 14363496u;
constexpr std::uint32_t kJobsTag = 3044681u;
// After each token test, the log is searched for this exact text, so it has to be distinctive
// enough not to show up by chance.
const char* const kToken = "tok-SECRET-93";

// Serializes a message for use as a fake answer. A non-zero serializeUTF8 result is recorded as a
// test failure without aborting, so the caller still gets whatever text was produced.
std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serializeUTF8(xml), 0);
    return xml;
}

// A null valid leaves the validity field out entirely, and withRecord false leaves out the error
// record, so the tests can tell a missing field apart from a zero or empty one.
JobManager::ValidateJobTokenResponse tokenAnswer(const long long* valid, std::vector<std::string> errors,
                                                 bool withRecord = true)
{
    JobManager::ValidateJobTokenResponse answer;
    if (valid) answer.setint64(2, 2, *valid, answer.getTagID(), kValidTag);
    if (withRecord) {
        QMMessageBase& record =
            answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), kErrorRecordTag, 21, 0);
        auto& list = record.getlistobject(4, 13, kErrorRecordId, kErrorListTag, true);
        // Errors are pushed in the given order; the "two errors" case relies on the first text
        // staying first in the list.
        for (const std::string& text : errors) {
            JobManager::Error e;
            e.setstring(2, 2, text, e.getTagID(), kErrorTextTag);
            list.push_back(e);
        }
    }
    return answer;
}

class JobManagerTest : public ServiceTestBase {
protected:
    // The handler behind the network back end answers with text and status.
    void handlerAnswers(std::string text, int status = 0, std::string err = {})
    {
        // Fakes method 140: the lambda overwrites the request string argument with the answer
        // text, so the helper reads its answer from the same string it sent. A non-empty err
        // replaces the error text, and status becomes the call's return code.
        backend().on<AdaptersInterface, 140>([text, status, err](unsigned long, unsigned long, std::string& request,
                                                                 std::string& e, std::string, unsigned long) {
            request = text;
            if (!err.empty()) e = err;
            return status;
        });
    }
    void jobsAnswer(const JobManager::JobInfoResp& answer, int status = 0)
    {
        // The answer is serialized once and copied into the lambda, so every call during the test
        // gets the same text.
        const std::string xml = xmlOf(answer);
        backend().on<AdaptersInterface, 162>(
            [xml, status](unsigned long, const std::string&, std::string& response, std::string&, void*) {
                response = xml;
                return status;
            });
    }
};

TEST_F(JobManagerTest, TokenCheckAsksTheNetworkBackEndWithJobAndToken)
{
    // Logging is fully enabled so that the final check for the token covers every log level.
    logEverything();
    const long long one = 1;
    // The answer says valid = 1 and carries an empty error list.
    handlerAnswers(xmlOf(tokenAnswer(&one, {})));
    JobManagerHelper helper;
    bool valid = false;
    std::string text;
    // 0x123456789 needs more than 32 bits, so the later check of the sent job id shows that it
    // travels as a full 64-bit value.
    EXPECT_EQ(helper.validateJobToken(0x123456789LL, kToken, valid, text), 0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(text, "");

    const auto calls = backend().calls<AdaptersInterface, 140>();
    ASSERT_EQ(calls.size(), 1u);
    // The two leading numeric arguments are fixed values the helper must send; they are compared
    // exactly as given.
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 365296285u);
    JobManager::ValidateJobTokenRequest sent;
    // The request is decoded back from what the fake received, to check the job id and token
    // fields by their tags.
    ASSERT_EQ(sent.unserialize(calls[0].arg<std::string>(2)), 0);
    EXPECT_EQ(sent.getint64(1, sent.getTagID(), 633240u), 0x123456789LL);
    EXPECT_EQ(sent.getstring(2, 2, sent.getTagID(), 2030652u), kToken);
    // Not over the platform's own road: the platform singleton was never
    // asked for an interface of its back end.
    EXPECT_FALSE(calls[0].normalRoad);
    // The token went out in the request, but it must not appear anywhere in the log.
    EXPECT_EQ(logText().find(kToken), std::string::npos) << logText();
}

TEST_F(JobManagerTest, TokenCheckReadsValidityAndTheFirstError)
{
    struct Case {
        const char* name;
        bool hasValid;
        long long valid;
        std::vector<std::string> errors;
        bool withRecord;
        bool expectValid;
        std::string expectText;
    };
    // Traces: "validity missing" starts with valid true and ends false, so an absent field counts
    // as not valid. "valid" uses 7, which shows any non-zero value counts as valid. Without errors
    // the preset text stays, while "two errors" replaces it with only the first error.
    const std::vector<Case> cases{
        {"validity missing", false, 0, {}, true, false, "handler said"},
        {"valid", true, 7, {}, false, true, "handler said"},
        {"invalid", true, 0, {}, true, false, "handler said"},
        {"two errors", true, 0, {"first error", "second error"}, true, false, "first error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handlerAnswers(xmlOf(tokenAnswer(c.hasValid ? &c.valid : nullptr, c.errors, c.withRecord)));
        JobManagerHelper helper;
        // valid starts as the opposite of the expected result, so a helper that leaves it
        // untouched fails the check.
        bool valid = !c.expectValid;
        // This preset shows the text is overwritten only when the answer actually holds an error
        // entry.
        std::string text = "handler said";
        EXPECT_EQ(helper.validateJobToken(5, kToken, valid, text), 0);
        EXPECT_EQ(valid, c.expectValid);
        EXPECT_EQ(text, c.expectText);
    }
}

TEST_F(JobManagerTest, TokenCheckFailuresAreNeverAValidToken)
{
    logEverything();
    const long long one = 1;
    struct Case {
        const char* name;
        std::string answer;
        int status;
        std::string err;
        std::string token;
        // When expect is 0, the case only checks that the result is non-zero, without pinning the
        // exact code.
        int expect;  // 0: any non-zero status
        std::string expectText;
        std::size_t sent;
    };
    // The third case's token has an embedded NUL byte and is expected to fail request
    // serialization. Its sent count is therefore 0: the back end is never called. The other two
    // cases reach the back end once.
    const std::vector<Case> cases{
        // The answer text may still say valid: a failed exchange decides.
        {"failed exchange", xmlOf(tokenAnswer(&one, {})), 0x7001, "job manager unreachable", kToken, 0x7001,
         "job manager unreachable", 1},
        {"answer that does not decode", "<broken", 0, "", kToken, 0, "Failed to Unserialize XML response.", 1},
        {"token that cannot be written", xmlOf(tokenAnswer(&one, {})), 0, "", std::string("to\0k", 4), 0,
         "Failed to serialize XML request.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call record is cleared for each case because the number of sent requests is checked
        // per case.
        backend().reset();
        handlerAnswers(c.answer, c.status, c.err);
        JobManagerHelper helper;
        // valid starts true, so every failure path has to clear it explicitly.
        bool valid = true;
        std::string text;
        const int result = helper.validateJobToken(5, c.token, valid, text);
        if (c.expect) {
            EXPECT_EQ(result, c.expect);
        }
        EXPECT_NE(result, 0);
        EXPECT_FALSE(valid);
        EXPECT_EQ(text, c.expectText);
        EXPECT_EQ((backend().calls<AdaptersInterface, 140>().size()), c.sent);
    }
    // The token must stay out of the log on the failure paths too, including when the request
    // could not be written.
    EXPECT_EQ(logText().find(kToken), std::string::npos) << logText();
}

TEST_F(JobManagerTest, TokenCheckWithoutTheNetworkBackEndFails)
{
    // Both the library file in the fixture home and the serving of AdaptersInterfaceType are taken
    // away. The helper's interface lookup then fails, and it reports YK_GET_INTERFACE_FAILED with
    // its fixed text.
    ASSERT_EQ(std::remove((home() + "/libYKVevOvuRud.so").c_str()), 0);
    backend().serve(AdaptersInterfaceType, false);
    JobManagerHelper helper;
    bool valid = true;
    std::string text;
    EXPECT_EQ(helper.validateJobToken(5, kToken, valid, text), YK_GET_INTERFACE_FAILED);
    EXPECT_FALSE(valid);
    EXPECT_EQ(text, "get Interface failed");
}

TEST_F(JobManagerTest, JobDetailsAskForOneJobWithTheCallersContext)
{
    JobManager::JobInfoResp answer;
    JobManager::JobInfo job;
    // A single job entry with only its status field set is enough to check that the answer list
    // reaches the caller's info.
    job.setint64(8, 8, 4, job.getTagID(), 5101071u);
    answer.setlistobject(2, 2, std::vector<QMMessageBase>{job}, answer.getTagID(), kJobsTag);
    jobsAnswer(answer);
    JobManagerHelper helper;
    JobManager::JobInfoResp info;
    // 0x7FFFFFFFFF is a 39-bit id, checked below to arrive whole inside the query.
    EXPECT_EQ(helper.getJobDetails(0x7FFFFFFFFFLL, info, kCtx), 0);
    EXPECT_EQ(info.getlistobject(2, 2, info.getTagID(), kJobsTag, false).size(), 1u);

    const auto calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 356978355u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    JobManager::JobInfoReq sent;
    ASSERT_EQ(sent.unserialize(calls[0].arg<std::string>(1)), 0);
    // The request must carry exactly one query. Its first field must be 1 and its second field the
    // job id, both compared as given.
    const auto& queries = sent.getlistobject(2, 2, sent.getTagID(), 12564308u, false);
    ASSERT_EQ(queries.size(), 1u);
    const std::uint32_t q = JobManager::QueryInfo().getTagID();
    EXPECT_EQ(queries[0].getint64(1, q, 9756901u), 1);
    EXPECT_EQ(queries[0].getint64(2, q, 633240u), 0x7FFFFFFFFFLL);
}

TEST_F(JobManagerTest, JobStatusReadsTheFirstEntryOverTheDefaults)
{
    struct Entry {
        const long long* status;
        const long long* subState;
        const long long* subStatus;
    };
    // Values are passed by pointer, so a null pointer means that field is left out of the job
    // entry.
    const long long four = 4, five = 5, six = 6, nine = 9, high = 0x100000003LL;
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int expect[3];
    };
    // Defaults are status 0, sub-state 101 and sub-status 17. In "two entries", the first entry
    // has only sub-state 5, so status and sub-status fall back to defaults and the second entry's
    // 9s are ignored. In "low 32 bits", 0x100000003 reads as 3.
    const std::vector<Case> cases{
        {"only the status", {{&four, nullptr, nullptr}}, {4, 101, 17}},
        {"all three", {{&four, &five, &six}}, {4, 5, 6}},
        {"two entries", {{nullptr, &five, nullptr}, {&nine, &nine, &nine}}, {0, 5, 17}},
        {"low 32 bits", {{&high, nullptr, nullptr}}, {3, 101, 17}},
        {"no entries", {}, {0, 101, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobManager::JobInfoResp answer;
        std::vector<QMMessageBase> jobs;
        for (const Entry& e : c.entries) {
            JobManager::JobInfo job;
            if (e.status) job.setint64(8, 8, *e.status, job.getTagID(), 5101071u);
            if (e.subState) job.setint64(9, 9, *e.subState, job.getTagID(), 16380174u);
            if (e.subStatus) job.setint64(10, 10, *e.subStatus, job.getTagID(), 4469525u);
            jobs.push_back(job);
        }
        // With no entries, the list field is not set at all, which produces the "No information
        // found" log checked at the end.
        if (!jobs.empty()) answer.setlistobject(2, 2, jobs, answer.getTagID(), kJobsTag);
        jobsAnswer(answer);
        JobManagerHelper helper;
        // The outputs start at -1, so each expectation shows the helper wrote a value rather than
        // leaving the caller's.
        JobManager::JobStatus status = JobManager::JobStatus(-1);
        JobManager::JobSubState subState = JobManager::JobSubState(-1);
        JobManager::JobSubStatus subStatus = JobManager::JobSubStatus(-1);
        EXPECT_EQ(helper.getJobStatus(77, status, subState, subStatus, kCtx), 0);
        EXPECT_EQ(status, c.expect[0]);
        EXPECT_EQ(subState, c.expect[1]);
        EXPECT_EQ(subStatus, c.expect[2]);
    }
    EXPECT_NE(logText().find("No information found for job id [77]."), std::string::npos) << logText();
}

TEST_F(JobManagerTest, JobStatusOfAFailedRequestKeepsTheDefaults)
{
    struct Case {
        const char* name;
        std::string answer;
        int status;
    };
    const std::vector<Case> cases{
        {"failed gateway", "", 0x9001},
        {"answer that does not decode", "<broken", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is captured by value because the lambda can outlive this loop iteration.
        backend().on<AdaptersInterface, 162>(
            [c](unsigned long, const std::string&, std::string& response, std::string&, void*) {
                response = c.answer;
                return c.status;
            });
        JobManagerHelper helper;
        JobManager::JobStatus status = JobManager::JobStatus(-1);
        JobManager::JobSubState subState = JobManager::JobSubState(-1);
        JobManager::JobSubStatus subStatus = JobManager::JobSubStatus(-1);
        const int result = helper.getJobStatus(77, status, subState, subStatus, kCtx);
        // A decode failure has no fixed code here, so only a non-zero result is required. A failed
        // gateway must return its own status, and getStatus must mirror whatever was returned.
        EXPECT_NE(result, 0);
        if (c.status) {
            EXPECT_EQ(result, c.status);
        }
        EXPECT_EQ(helper.getStatus(), result);
        // Even on failure the outputs are overwritten with the defaults 0, 101 and 17, not left at
        // -1.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(subState, 101);
        EXPECT_EQ(subStatus, 17);
    }
}

}  // namespace
