// The requests of the database agents (Oracle, Sybase, DB2, SAP HANA): each
// operation serialises a request message to XML, hands the text with the
// request's message id to the agent-request interface (kind 14,
// handleXMLRequest) and, for most requests, parses the answer back into a
// message of the caller. A new interface object per request, fetched
// through the virtual getPlxBackupInterface on the direct road only (no
// interface switch, no local database, no repeat on
// YK_APPMGR_LQSDB_NET_FALLBACK), deleted on every path.
//
// Traces go to the global log writer (signature texts, levels 3, 5, 6 and
// -1 for errors) or to the platform debug log (levels 3, 5, 10), as each
// request has always written them.
#pragma once

#include <string>
#include <vector>

#include "AppMgr/appMgrInterfaces.h"
#include "QMMessageClasses.h"

struct YkPlxLog;
struct YkPlxJobTexts;

class PlxBackup {
public:
    PlxBackup();
    virtual ~PlxBackup();
    // A new interface object that the caller owns, or null with
    // YK_GET_INTERFACE_FAILED ("get Interface failed", logged once).
    virtual PlxBackupInterface* getPlxBackupInterface();

    void clearErrors();
    int getStatus() const { return status; }
    const std::string& getErrorString() const { return errorText; }

    // Plain-text requests: xml holds the request on entry and the answer on
    // return; n is the first number of the request.
    int setSybaseCatalogEntries(unsigned long n, std::string& xml, void* ctx);
    int getVSMemberServers(unsigned long n, std::string& xml, void* ctx);

    // Oracle job requests: the caller's message is the request and, but for
    // updateOracleProperties, receives the answer. The job id only marks
    // the log lines.
    int updateOracleProperties(const unsigned int&, const long long& jobId, Plx::OraDatabase& msg);
    int getObjectList(const unsigned int&, const long long& jobId, Plx::OraObjectList& msg);
    int getDatabaseContent(const unsigned int&, const long long& jobId, Plx::OraDatabaseContent& msg);
    int checkOraPhaseSkip(const unsigned int&, const long long& jobId, Plx::OraBkpPhaseCheck& msg);
    int getDataSize(const unsigned int&, const long long& jobId, Plx::OraDataSize& msg);
    // These two parse the answer over the request's fields (no reset).
    int setBrowseError(const unsigned int&, const long long& jobId, Plx::OraBrowseError& msg);
    int fetchRegKeys(const unsigned int&, const long long& jobId, Plx::RegKeyList& msg);

    // Plain requests: the answer replaces the message's fields.
    int getDatabasePathsForClient(Plx::ClientDatabasePaths& msg);
    int getRacJobControlHost(Plx::GetRacJobControlHostReq& msg);
    int disableBlockTrackingOnRacNode(Plx::DisableBlockLevelOnRacNodeWorkQReq& msg);
    int getProxyDBInstallDir(Plx::GetProxyDBInstallDirReq& request, Plx::GetProxyDBInstallDirResp& answer);
    // The answer is parsed over the answer message's fields (no reset).
    int createNewAppClusterEntities(Plx::DiscoverAppClusterEntities& request, Plx::GenericResp& answer);

    // Sybase backup details (request kind 1 with a last value, 2 without)
    // and archive-file details (kind 3); on success the answer's details
    // replace info.
    int getSybaseDBBackupDetails(Plx::SybaseDBBackupInfo& info, const unsigned int& first, const long long& jobId,
                                 const unsigned int& second, const std::string& text,
                                 const unsigned int& instanceId, const unsigned int& fourth, const int& last,
                                 void* ctx);
    int getSybaseArchFileDetails(Plx::SybaseDBBackupInfo& info, const unsigned int& first,
                                 const unsigned int& second);
    int& getSybaseDBInfo(const char* operation, Plx::SybaseDBBackupInfo& info);
    // Every failure status is also left in the message's error-code field.
    int getOracleDB2RedirectRestorePaths(const unsigned int& first, const long long& jobId,
                                         Plx::OracleDB2DatabasePaths& msg, const long long& last);
    int getUTCToClientLocalTime(unsigned long n, unsigned long clientId, Plx::GetUTCToLocalTimeofClient& msg,
                                unsigned long utcTime);
    // An error answer is only logged: status 0, version untouched.
    int getClientBaseVersion(int clientId, std::string& version);
    // A missing job id is only logged: status 0, jobId untouched.
    int getHanaSnapBackupJobId(const std::string& internalBackupId, int& jobId);
    int getAssociatedDBInstances(int clientId, int appTypeId, App::GetAssociatedDBInstanceListResp& answer,
                                 void* ctx);

    // Oracle RAC discovery: marks each discovered database of the node new
    // (5, 14) = 1, or configured (0) with its pseudo-client id (6, 15), keeps
    // only the instances not yet members of the matching configured entity
    // and drops a configured database left with none. The configured
    // entities come from the associated-instances request (associated set;
    // they replace `configured`) or from the list queries over all Oracle
    // RAC clients (appended to `configured`). 0, or -1 when the configured
    // entities cannot be had (the node is then unchanged). Leaves the
    // object's status alone but for the associated-instances request.
    int filterOldRACEntitiesFromDiscoverListForClient(Plx::DiscoverRACNode* node, unsigned long clientId,
                                                      std::vector<App::InstanceInformation>& configured,
                                                      bool associated, void* ctx);

private:
    enum class Answer { None, Reset, Keep };
    int jobRequest(const char* signature, long long jobId, unsigned int messageId, QMMessageBase& msg,
                   const YkPlxJobTexts& texts, Answer answer, QMMessageBase* pathsErrorCode = nullptr);
    int plainRequest(const YkPlxLog& log, unsigned int messageId, QMMessageBase& request, QMMessageBase& answer,
                     const char* serializedTrace, const char* parseFailure, const char* requestFailure = nullptr,
                     bool traceRequest = false, std::string* answerText = nullptr);
    int requestThenParse(const YkPlxLog& log, unsigned int messageId, QMMessageBase& request, QMMessageBase& answer,
                         bool traceAnswer);

    unsigned long platformType = 0;
    int status = 0;
    std::string errorText;
};
