// Miscellaneous per-job options the back end keeps (job id, option type,
// two integers, a text and a qualifier), through which a workflow job and
// the jobs it drives exchange state. Two general operations carry one
// option record each; the typed accessors fix the option type and keep
// numbers in the text as decimal text.
#pragma once

#include <string>

#include "AppMgr/adapters.h"

// Option types of the typed accessors.
enum : int {
    YK_MISC_OPTION_DFM_JOB_ID = 17,
    YK_MISC_OPTION_WORKFLOW_BACKUP_STATUS = 18,
    YK_MISC_OPTION_VSA_INDEX_ARCHIVE_FILE = 24,
    YK_MISC_OPTION_JOB_COMPLETION_NOTIFICATION = 29,
};

// Values of the workflow backup status (option type 18).
enum : long {
    YK_WORKFLOW_BACKUP_RUNNING = 1,
    YK_WORKFLOW_BACKUP_READY = 2,
    YK_WORKFLOW_BACKUP_FAILED = 3,
    YK_WORKFLOW_BACKUP_COMPLETED_WITH_ERROR = 4,
    YK_WORKFLOW_BACKUP_COMPLETED = 5,
};

class App_MiscOptions : public AdaptersBase {
public:
    // Operation 158, written.
    int setMiscOption(long jobId, int optionType, int first, int second, const char* text, unsigned int qualifier,
                      void* ctx);
    // Operation 159: the out-arguments as the back end leaves them.
    int getMiscOption(long jobId, int optionType, int& first, int& second, std::string& text,
                      unsigned int& qualifier, void* ctx);

    int setWorkFlowDFMJobId(long jobId, long dfmJobId, unsigned int qualifier, void* ctx);
    int getWorkFlowDFMJobId(long jobId, long& dfmJobId, unsigned int qualifier, void* ctx);
    int setWorkFlowBackupForDFMJobStatus(long jobId, long value, unsigned int qualifier, void* ctx);
    int getWorkFlowBackupForDFMJobStatus(long jobId, long& value, unsigned int qualifier, void* ctx);

    int setWorkFlowBackupForDFMJobRunning(long jobId, unsigned int qualifier, void* ctx);
    int setWorkFlowBackupForDFMJobReady(long jobId, unsigned int qualifier, void* ctx);
    int setWorkFlowBackupForDFMJobFailed(long jobId, unsigned int qualifier, void* ctx);
    int setWorkFlowBackupForDFMJobCompletedWithError(long jobId, unsigned int qualifier, void* ctx);
    int setWorkFlowBackupForDFMJobCompleted(long jobId, unsigned int qualifier, void* ctx);
    int setReadyForVSABackup(long jobId, unsigned int qualifier, void* ctx);
    int setReadyForDestinationSnap(long jobId, unsigned int qualifier, void* ctx);

    // flag := the stored status is the one asked about (false when the read
    // failed or found no number); returns the read's status.
    int isWorkFlowBackupForDFMJobRunning(long jobId, bool& flag, unsigned int qualifier, void* ctx);
    int isWorkFlowBackupForDFMJobReady(long jobId, bool& flag, unsigned int qualifier, void* ctx);
    int isWorkFlowBackupForDFMJobFailed(long jobId, bool& flag, unsigned int qualifier, void* ctx);
    int isWorkFlowBackupForDFMJobCompletedWithError(long jobId, bool& flag, unsigned int qualifier, void* ctx);
    int isWorkFlowBackupForDFMJobCompleted(long jobId, bool& flag, unsigned int qualifier, void* ctx);
    int isreadyForVSAbackup(long jobId, bool& flag, unsigned int qualifier, void* ctx);

    int setVSAIndexArchiveFileIdForWorkflowJobId(long jobId, int archiveFileId, unsigned int qualifier, void* ctx);
    int getVSAIndexArchiveFileIdForWorkFlowJobId(long jobId, int& archiveFileId, unsigned int qualifier, void* ctx);
    // The option 17 text, unconverted.
    int getDestinationSnapName(long jobId, std::string& name, unsigned int qualifier, void* ctx);
    // Option 29: the caller's integer and the notification type in the two
    // integers, the caller's text.
    int requestJobCompletionNotification(long jobId, unsigned int qualifier, int value, int notificationType,
                                         std::string text, void* ctx);

private:
    // The text of an option, read with scratch integers and qualifier.
    int readText(long jobId, int optionType, std::string& text, unsigned int qualifier, void* ctx);
    int statusIs(long jobId, long value, bool& flag, unsigned int qualifier, void* ctx);
};
