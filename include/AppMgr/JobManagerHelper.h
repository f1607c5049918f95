// Questions to the Ruvadare's job manager about one job: whether a job
// token is valid for it, its details, and its status, sub-state and
// sub-status. The requests are XML messages of the job manager's family.
#pragma once

#include <cstdint>
#include <string>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

namespace JobManager {
// The job manager's 32-bit state values; this library only carries them.
enum JobStatus : std::int32_t {};
enum JobSubState : std::int32_t {};
enum JobSubStatus : std::int32_t {};
}  // namespace JobManager

class JobManagerHelper : public AdaptersBase {
public:
    // What getJobStatus reports for a job the job manager has nothing on.
    static constexpr JobManager::JobStatus kDefaultStatus = JobManager::JobStatus(0);
    static constexpr JobManager::JobSubState kDefaultSubState = JobManager::JobSubState(101);
    static constexpr JobManager::JobSubStatus kDefaultSubStatus = JobManager::JobSubStatus(17);

    // Asks the job manager, over the network back end, whether token is a
    // token of job jobId. isValid is false unless the answer says valid. A
    // failed exchange returns its status with the handler's text in
    // errorText; otherwise errorText receives the first error the answer
    // lists. Neither the token nor the exchanged texts are logged.
    int validateJobToken(long long jobId, const std::string& token, bool& isValid, std::string& errorText);
    // Fills info with the job manager's answer about jobId.
    int getJobDetails(long long jobId, JobManager::JobInfoResp& info, void* ctx);
    // The three state values of the job's first entry; a value the entry
    // does not carry, or a job without entries, keeps its default.
    int getJobStatus(long long jobId, JobManager::JobStatus& jobStatus, JobManager::JobSubState& subState,
                     JobManager::JobSubStatus& subStatus, void* ctx);
};
