/*
 * Wraps three job-manager service calls: checking a job token, fetching a job's details, and
 * reading a job's status out of those details. Each call clears earlier errors, fills a typed
 * request by field index and tag, and hands it to runServiceRoad, which sends it, reads the answer
 * and sets the status member and an error text. getJobStatus is built on getJobDetails and picks
 * three fields out of the first job that call returns.
 */
#include "AppMgr/JobManagerHelper.h"

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "foundation/ServiceRoad.h"

using namespace ykservice;

namespace {
constexpr std::uint32_t kValidTag = 15742541u;
constexpr std::uint32_t kErrorRecordId = 368229927u;
constexpr std::uint32_t kErrorListTag = 13136803u;
constexpr std::uint32_t kErrorTextTag = 14363496u;
constexpr std::uint32_t kQueryKindTag = 9756901u;
constexpr std::uint32_t kQueriesTag = 12564308u;
constexpr std::uint32_t kJobsTag = 3044681u;
constexpr std::uint32_t kStatusTag = 5101071u;
constexpr std::uint32_t kSubStateTag = 16380174u;
constexpr std::uint32_t kSubStatusTag = 4469525u;

const char* const kSerializeFailed = "Failed to serialize XML request.";
const char* const kDecodeFailed = "Failed to Unserialize XML response.";

// The text of the first error the answer's error record lists, or none.
bool firstErrorText(JobManager::ValidateJobTokenResponse& answer, std::string& text)
{
    // Each missing level returns false before anything is read, so text keeps whatever the caller
    // had; when several errors are listed only the first is used.
    if (!answer.isSet(1, answer.getTagID(), ykTag::kEntityResponse)) return false;
    QMMessageBase& record =
        answer.getObjectAccessor(true, false, 1, 1, answer.getTagID(), ykTag::kEntityResponse, 21, 0);
    if (!record.isSet(4, kErrorRecordId, kErrorListTag)) return false;
    const auto& errors = record.getlistobject(4, 13, kErrorRecordId, kErrorListTag, false);
    if (errors.empty()) return false;
    text = errors.front().getstring(2, 2, JobManager::Error().getTagID(), kErrorTextTag);
    return true;
}
}  // namespace

int JobManagerHelper::validateJobToken(long long jobId, const std::string& token, bool& isValid,
                                       std::string& errorText)
{
    clearErrors();
    // isValid starts false so that every failing path reports the token as not valid.
    isValid = false;
    JobManager::ValidateJobTokenRequest request;
    JobManager::ValidateJobTokenResponse answer;
    request.setstring(2, 2, token, request.getTagID(), ykTag::kJobToken);
    request.setint64(1, 1, jobId, request.getTagID(), ykTag::kJob);
    // A request that cannot be written is known before anything is sent;
    // the road logs it, the caller gets the fixed text.
    std::string probe;
    // The request is serialized here only to learn whether it can be written; the text is dropped
    // before the real call.
    const bool writable = request.serializeUTF8(probe, false) == 0;
    probe.clear();
    std::string roadText;
    const int result = runServiceRoad(Road::JobValidateToken, request, answer, nullptr, status, roadText);
    if (result != 0) {
        // The error text is chosen in this order: an unwritable request gives kSerializeFailed
        // even when the road reported a text, otherwise the road's own text, otherwise
        // kDecodeFailed; for example a writable request with an empty roadText gives
        // kDecodeFailed.
        errorText = !writable ? kSerializeFailed : !roadText.empty() ? roadText : kDecodeFailed;
        return result;
    }
    // Any non-zero value in the valid field counts as a valid token.
    isValid = answer.getint64(2, answer.getTagID(), kValidTag) != 0;
    // An error listed in the answer is copied out even when the token is valid; with none listed,
    // errorText keeps the caller's value. The status member set by runServiceRoad is returned, not
    // result.
    firstErrorText(answer, errorText);
    return status;
}

int JobManagerHelper::getJobDetails(long long jobId, JobManager::JobInfoResp& info, void* ctx)
{
    clearErrors();
    JobManager::JobInfoReq request;
    JobManager::QueryInfo query;
    // The request holds exactly one query, with its kind set to 1 and the job id.
    query.setint64(1, 1, 1, query.getTagID(), kQueryKindTag);
    query.setint64(2, 2, jobId, query.getTagID(), ykTag::kJob);
    request.setlistobject(2, 2, std::vector<QMMessageBase>{query}, request.getTagID(), kQueriesTag);
    // ctx is passed on to the road untouched; the road fills info and the errorString member.
    return runServiceRoad(Road::JobDetails, request, info, ctx, status, errorString);
}

int JobManagerHelper::getJobStatus(long long jobId, JobManager::JobStatus& jobStatus,
                                   JobManager::JobSubState& subState, JobManager::JobSubStatus& subStatus,
                                   void* ctx)
{
    // Outputs get their defaults first, so every early return, including a failed lookup, leaves
    // them defined.
    jobStatus = kDefaultStatus;
    subState = kDefaultSubState;
    subStatus = kDefaultSubStatus;
    JobManager::JobInfoResp info;
    // The status member takes getJobDetails' result, so a caller that reads status later sees the
    // same code.
    status = getJobDetails(jobId, info, ctx);
    if (status != 0) return status;
    const auto& jobs = info.getlistobject(2, 2, info.getTagID(), kJobsTag, false);
    if (jobs.empty()) {
        EvDebug().Error("JobManagerHelper::getJobStatus", "No information found for job id [%lld].", jobId);
        // An empty job list is logged but still returns 0 here, with the defaults kept.
        return status;
    }
    // Only the first job is read; each of the three fields replaces its default only when set, and
    // is narrowed to 32 bits before it becomes the enum.
    const QMMessageBase& job = jobs.front();
    const std::uint32_t tag = JobManager::JobInfo().getTagID();
    if (job.isSet(8, tag, kStatusTag))
        jobStatus = JobManager::JobStatus(static_cast<std::int32_t>(job.getint64(8, tag, kStatusTag)));
    if (job.isSet(9, tag, kSubStateTag))
        subState = JobManager::JobSubState(static_cast<std::int32_t>(job.getint64(9, tag, kSubStateTag)));
    if (job.isSet(10, tag, kSubStatusTag))
        subStatus = JobManager::JobSubStatus(static_cast<std::int32_t>(job.getint64(10, tag, kSubStatusTag)));
    return status;
}
