// The entry into the back end's log-monitoring interface (kind 13): a
// request that carries a message text with two numbers, and the read of
// one named property of a log-monitoring entity. The message texts pass
// through unread. Each operation takes a new interface object on the
// direct road only (no interface switch, no local database, no repeat on
// YK_APPMGR_LQSDB_NET_FALLBACK) and deletes it before returning.
#pragma once

#include <string>
#include <vector>

#include "AppMgr/BackendCall.h"

// The log-monitoring vocabulary (AppMgr/LogMonitorNames.def).
#define YK_LM_NAME(id, literal) extern const std::string id;
#include "AppMgr/LogMonitorNames.def"

class LogMonitor {
public:
    LogMonitor();
    virtual ~LogMonitor();
    // A new interface object that the caller owns, or null with
    // YK_GET_INTERFACE_FAILED ("get Interface failed", logged once).
    virtual LogMonitorInterface* getLogMonitorInterface();

    // Requests: the two numbers and the message go to the back end as given;
    // the message may come back replaced by the answer.
    int getListOfTemplates(unsigned long first, unsigned long second, std::string& message);
    int getIndexedTimeInterval(unsigned long first, unsigned long second, std::string& message);
    int getMonitoringPolicyCriteriaList(unsigned long first, unsigned long second, std::string& message);
    int getMonitoringPolicyIDListForContinuous(unsigned long first, unsigned long second, std::string& message);
    int getSynchedMPDetailsForContinuous(unsigned long first, unsigned long second, std::string& message);
    int setCurrentStatus(unsigned long first, unsigned long second, std::string& message);
    int getClinetsUnderLMCloud(unsigned long first, unsigned long second, std::string& message);
    int logMonitoringOperation(unsigned long first, unsigned long second, std::string& message);
    // The same request with fixed numbers: (2, 591059416) and (2, 591550040).
    int getIdFromName(std::string& message);
    int updateLMUploadedFileStatus(std::string& message);

    // One named property; the back end gets a null context whatever the
    // caller passes.
    int getProperties(unsigned long id, unsigned int type, const std::string& name, std::string& value,
                      std::string& error, void* ctx);
    // The "Content" property split at every 0x12 character, appended to
    // contents (never cleared); an absent property appends nothing, status 0.
    int getContents(unsigned long id, unsigned int type, std::vector<std::string>& contents, std::string& error,
                    void* ctx);

    void clearErrors();
    int getStatus() const { return status; }
    const std::string& getErrorText() const { return errorText; }

private:
    YkBackendCall<LogMonitorInterface> call(const char* label);
    int request(unsigned long first, unsigned long second, std::string& message);

    unsigned long platformType = 0;
    int status = 0;
    std::string errorText;
};
