// Small requests with nothing in common but their road: an access test, a
// related-companies test and the HTTP proxy settings of a client (each one
// adapters-interface operation), the virtual-server instance of a VM backup
// set, a data agent's database-information update, and data fetched from
// the network back end while the product is not installed yet.
#pragma once

#include <string>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class AccessController : public AdaptersBase {
public:
    // 1 only when operation 181 answers 1 for (firstId, secondId); 0 for any
    // other answer and on every failure (no interface, an exception, a
    // repeat that stays on the local-database fallback). The answer is not
    // stored; a failure leaves its status and text in the object.
    int canAccess(unsigned long firstId, unsigned long secondId);
};

class ClientCompanyHelper : public AdaptersBase {
public:
    // Operation 182's answer; false when no interface could be had, whose
    // status then goes to status and its text to the object's text.
    bool checkClientsBelongToRelatedCompanies(unsigned long clientId1, unsigned long clientId2, int& status,
                                              std::string& errorText, void* ctx);
};

class HTTPProxySettingsHelper : public AdaptersBase {
public:
    // Operation 183's answer. When no interface could be had: its status
    // (stored in the object, never 0) with its text in errorText.
    virtual long long GetHTTPProxySettings(App::GetHTTPProxySettingsReq& request, App::HTTPProxySettings& settings,
                                           std::string& errorText);
    // The request for one client (0: no client named), sent through the
    // form above as this object's class has it.
    virtual long long GetHTTPProxySettings(App::HTTPProxySettings& settings, std::string& errorText, int clientId);
};

class VSAVMBackupSet : public AdaptersBase {
public:
    // The virtual-server instance of a VM backup set: through the job
    // manager's job data links of the set's first subclient, or, when there
    // are none, by asking the Ruvadare. 1 with parentInstanceId set when an
    // instance was found; otherwise 0 with parentInstanceId untouched (every
    // failure is logged, never returned).
    int GetParentInstanceFromChildBackupSet(unsigned long backupSetId, unsigned long& parentInstanceId);
};

class PlxDBUtil {
public:
    // Sends the update to the Ruvadare: 0, or -1 on any failure. The
    // update's text is never logged (it may hold a password). errorText and
    // ctx are not used.
    static int updateDbInfo(Plx::DBInfoUpdate& update, std::string& errorText, void* ctx);
};

class YkAppMgrPreInstallWrapper {
public:
    // Loads the network back end for this call only and asks its
    // "GetDataInPreInstallMode" for url; true when the entry answered 1.
    static bool GetWebconsoleUrlInPreInstallMode(std::string first, std::string& url, std::string third);
};
