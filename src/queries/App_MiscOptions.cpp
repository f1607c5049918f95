/*
 * Stores and reads per-job options as text through two adaptersOp calls, setMiscOption and
 * getMiscOption, and every typed helper here is built on them. Numeric values are written as
 * decimal text and parsed back with sscanf on read. The workflow status setters and testers all
 * share the YK_MISC_OPTION_WORKFLOW_BACKUP_STATUS option. The typed getters return the object's
 * status member rather than readText's code. They leave their output as it was when the read fails
 * or no number is found.
 */
#include "AppMgr/App_MiscOptions.h"

#include <cstdio>

using Iface = AdaptersInterface;

namespace {
// The number at the start of text (after blanks), scanf-style; out is left
// as it was when there is none.
void parseInto(const std::string& text, long& out)
{
    // Example: the text " 42abc" stores 42, while "abc" or an empty string leaves out unchanged.
    long long v = 0;
    if (std::sscanf(text.c_str(), "%lld", &v) == 1) out = static_cast<long>(v);
}
void parseInto(const std::string& text, int& out)
{
    int v = 0;
    if (std::sscanf(text.c_str(), "%d", &v) == 1) out = v;
}
// Example: -7 becomes "-7"; the setters use this to pass numbers as option text.
std::string decimal(long value) { return std::to_string(static_cast<long long>(value)); }
}  // namespace

int App_MiscOptions::setMiscOption(long jobId, int optionType, int first, int second, const char* text,
                                   unsigned int qualifier, void* ctx)
{
    // A null text pointer becomes the empty string, since constructing std::string from a null
    // pointer is undefined behaviour.
    const std::string value = text ? text : "";
    return adaptersOp<158>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        // The lambda's text slot t goes between optionType and first in the interface call, ahead
        // of the value text.
        return i.setMiscOption(jobId, optionType, t, first, second, value, qualifier, c);
    });
}

int App_MiscOptions::getMiscOption(long jobId, int optionType, int& first, int& second, std::string& text,
                                   unsigned int& qualifier, void* ctx)
{
    return adaptersOp<159>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getMiscOption(jobId, optionType, t, first, second, text, qualifier, c);
    });
}

int App_MiscOptions::readText(long jobId, int optionType, std::string& text, unsigned int qualifier, void* ctx)
{
    // first and second are scratch here; callers of readText only want the option text.
    int first = 0, second = 0;
    return getMiscOption(jobId, optionType, first, second, text, qualifier, ctx);
}

int App_MiscOptions::setWorkFlowDFMJobId(long jobId, long dfmJobId, unsigned int qualifier, void* ctx)
{
    return setMiscOption(jobId, YK_MISC_OPTION_DFM_JOB_ID, 0, 0, decimal(dfmJobId).c_str(), qualifier, ctx);
}

int App_MiscOptions::getWorkFlowDFMJobId(long jobId, long& dfmJobId, unsigned int qualifier, void* ctx)
{
    std::string text;
    // When the read fails, dfmJobId keeps whatever the caller put in it. The return value is
    // status, not readText's code.
    if (readText(jobId, YK_MISC_OPTION_DFM_JOB_ID, text, qualifier, ctx) == 0) parseInto(text, dfmJobId);
    return status;
}

int App_MiscOptions::setWorkFlowBackupForDFMJobStatus(long jobId, long value, unsigned int qualifier, void* ctx)
{
    return setMiscOption(jobId, YK_MISC_OPTION_WORKFLOW_BACKUP_STATUS, 0, 0, decimal(value).c_str(), qualifier,
                         ctx);
}

int App_MiscOptions::getWorkFlowBackupForDFMJobStatus(long jobId, long& value, unsigned int qualifier, void* ctx)
{
    std::string text;
    if (readText(jobId, YK_MISC_OPTION_WORKFLOW_BACKUP_STATUS, text, qualifier, ctx) == 0) parseInto(text, value);
    return status;
}

int App_MiscOptions::setWorkFlowBackupForDFMJobRunning(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_RUNNING, q, ctx);
}
int App_MiscOptions::setWorkFlowBackupForDFMJobReady(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_READY, q, ctx);
}
int App_MiscOptions::setWorkFlowBackupForDFMJobFailed(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_FAILED, q, ctx);
}
int App_MiscOptions::setWorkFlowBackupForDFMJobCompletedWithError(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_COMPLETED_WITH_ERROR, q, ctx);
}
int App_MiscOptions::setWorkFlowBackupForDFMJobCompleted(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_COMPLETED, q, ctx);
}
// Three setters write YK_WORKFLOW_BACKUP_READY: this one, setWorkFlowBackupForDFMJobReady and
// setReadyForDestinationSnap. A stored READY therefore cannot tell which of them wrote it.
int App_MiscOptions::setReadyForVSABackup(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_READY, q, ctx);
}
int App_MiscOptions::setReadyForDestinationSnap(long jobId, unsigned int q, void* ctx)
{
    return setWorkFlowBackupForDFMJobStatus(jobId, YK_WORKFLOW_BACKUP_READY, q, ctx);
}

int App_MiscOptions::statusIs(long jobId, long value, bool& flag, unsigned int qualifier, void* ctx)
{
    // stored starts at 0, so a failed read or unparsable text is compared as 0. flag is written
    // even when rc is nonzero.
    long stored = 0;
    int rc = getWorkFlowBackupForDFMJobStatus(jobId, stored, qualifier, ctx);
    flag = stored == value;
    return rc;
}

int App_MiscOptions::isWorkFlowBackupForDFMJobRunning(long jobId, bool& flag, unsigned int q, void* ctx)
{
    return statusIs(jobId, YK_WORKFLOW_BACKUP_RUNNING, flag, q, ctx);
}
int App_MiscOptions::isWorkFlowBackupForDFMJobReady(long jobId, bool& flag, unsigned int q, void* ctx)
{
    return statusIs(jobId, YK_WORKFLOW_BACKUP_READY, flag, q, ctx);
}
int App_MiscOptions::isWorkFlowBackupForDFMJobFailed(long jobId, bool& flag, unsigned int q, void* ctx)
{
    return statusIs(jobId, YK_WORKFLOW_BACKUP_FAILED, flag, q, ctx);
}
int App_MiscOptions::isWorkFlowBackupForDFMJobCompletedWithError(long jobId, bool& flag, unsigned int q, void* ctx)
{
    return statusIs(jobId, YK_WORKFLOW_BACKUP_COMPLETED_WITH_ERROR, flag, q, ctx);
}
int App_MiscOptions::isWorkFlowBackupForDFMJobCompleted(long jobId, bool& flag, unsigned int q, void* ctx)
{
    return statusIs(jobId, YK_WORKFLOW_BACKUP_COMPLETED, flag, q, ctx);
}
// Tests the same READY value as isWorkFlowBackupForDFMJobReady.
int App_MiscOptions::isreadyForVSAbackup(long jobId, bool& flag, unsigned int q, void* ctx)
{
    return statusIs(jobId, YK_WORKFLOW_BACKUP_READY, flag, q, ctx);
}

int App_MiscOptions::setVSAIndexArchiveFileIdForWorkflowJobId(long jobId, int archiveFileId, unsigned int qualifier,
                                                              void* ctx)
{
    return setMiscOption(jobId, YK_MISC_OPTION_VSA_INDEX_ARCHIVE_FILE, 0, 0, std::to_string(archiveFileId).c_str(),
                         qualifier, ctx);
}

int App_MiscOptions::getVSAIndexArchiveFileIdForWorkFlowJobId(long jobId, int& archiveFileId, unsigned int qualifier,
                                                              void* ctx)
{
    std::string text;
    if (readText(jobId, YK_MISC_OPTION_VSA_INDEX_ARCHIVE_FILE, text, qualifier, ctx) == 0)
        parseInto(text, archiveFileId);
    return status;
}

int App_MiscOptions::getDestinationSnapName(long jobId, std::string& name, unsigned int qualifier, void* ctx)
{
    std::string text;
    // Reads the YK_MISC_OPTION_DFM_JOB_ID option, the same one getWorkFlowDFMJobId parses, and
    // hands back its text whole. On a failed read, name is left unchanged.
    if (readText(jobId, YK_MISC_OPTION_DFM_JOB_ID, text, qualifier, ctx) == 0) name = text;
    return status;
}

int App_MiscOptions::requestJobCompletionNotification(long jobId, unsigned int qualifier, int value,
                                                      int notificationType, std::string text, void* ctx)
{
    // value and notificationType fill the option's first and second slots, and text becomes the
    // option text.
    return setMiscOption(jobId, YK_MISC_OPTION_JOB_COMPLETION_NOTIFICATION, value, notificationType, text.c_str(),
                         qualifier, ctx);
}
