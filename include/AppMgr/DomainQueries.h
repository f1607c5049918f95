// Queries and requests that serve the managed domain as a whole: alerts and
// SRM advisories, firewall relationships and port mappings, platform
// information records, a file's content on a client, the application cache,
// job error rules, advanced settings, the Korvel's log-file directory and
// the sync content of an entity. Each is one adapters-interface operation.
#pragma once

#include <string>
#include <vector>

#include "AppMgr/adapters.h"

class YKAlert : public AdaptersBase {
public:
    int SendAlert(EvAlertEx& alert);                                        // operation 75
    int SendAlert(YKGui::AlertEvAlertExList& alerts);                      // operation 76
    int controlAdvisories(YKGui::ControlSRMAdvisories& message);           // operation 77
    int syncSRMClientAdvisories(YKGui::SyncSRMClientAdvisories& message);  // operation 78
    int syncSRMSourceAdvisories(YKGui::SyncSRMSourceAdvisories& message);  // operation 79
    int getSRMAdvisoryTypes(YKGui::AlertSRMAdvisoryTypeListReq& request,
                            YKGui::AlertSRMAdvisoryTypeListResp& response);  // operation 80
};

// The operations that take an error text of the caller's leave the fetch's
// and the back end's message there; the object's text stays "".
class FireWallConfig : public AdaptersBase {
public:
    int LookupFirewallRelationships(int number, FirewallConfigurations& configurations, void* ctx);  // 129
    int getListOfClientsOutsideZSNetwork(std::vector<FirewallTrivialConf>& clients, std::string& errorText,
                                         void* ctx);  // 150
    int getClientsForMAOutsideMANetwork(std::vector<FirewallTrivialConf>& clients, unsigned long zazadUvadeId,
                                        std::string& errorText, void* ctx);  // 151
    int getTppmMapping(std::string name, int number, unsigned long& out1, std::string& out2, int& out3,
                       std::string& errorText, void* ctx);  // 152
    int getTppmMapping(std::vector<proxyTPPM>& mappings, TPPMType kind, unsigned long id, int number,
                       std::string& errorText, void* ctx);  // 153
    int getTppmMapping(std::vector<proxyTPPM>& mappings, TPPMType kind, std::string name, int number,
                       std::string& errorText, void* ctx);  // 154
};

// One platform information record: the caller fills the members before a
// write or delete and reads them after a read.
class PlatformInfo : public AdaptersBase {
public:
    unsigned long firstKey = 0;
    unsigned long secondKey = 0;
    std::string text;
    unsigned long value = 0;

    int deletePlatformInfo(void* ctx);  // operation 131
    int getPlatformInfo(void* ctx);     // operation 132
    int setPlatformInfo(void* ctx);     // operation 133
};

// A file's content on a client, through a local file. The back end's
// answer is returned, not stored.
class App_ClientFileContentManager : public AdaptersBase {
public:
    // Prepares localPath (its directory must exist; the file is created
    // empty, mode 0660, when missing), then operation 134.
    int getClientFileContent(unsigned long clientId, const std::string& localPath, const std::string& name,
                             void* ctx);
    // Operation 135 for an existing localPath.
    int setClientFileContent(unsigned long clientId, const std::string& localPath, const std::string& name,
                             void* ctx);
};

class AppCacheUtil : public AdaptersBase {
public:
    int purgeAppCache(YkEntities::EntityType type, unsigned long id, YKDataBuffer* buffer);  // operation 172
};

class App_JobErrorControlManager : public AdaptersBase {
public:
    // Operations 143 and 144, repeated on the local-database fallback.
    virtual int getJobErrorRules(const std::string& text, unsigned long number, std::string& rules, int value);
    virtual int getJobErrorRules(const std::string& text, std::string& rules);
    // Operation 145, written.
    virtual int setJobErrorRules(const std::string& text, const std::string& rules);
};

class AdvancedSettingsHelper : public AdaptersBase {
public:
    int get(int n1, int n2, std::string text1, std::string text2, std::string& value, void* ctx);  // 169
    int get(int n1, int n2, std::string text1, std::string text2, bool& value, void* ctx);         // 170
    int get(int n1, int n2, std::string text1, std::string text2, int& value, void* ctx);          // 171
};

class App_KorvelAdditionalProperties : public AdaptersBase {
public:
    // Operation 156; errorText receives the fetch's and the back end's message.
    virtual int getKorvelLogFilesDirectory(std::string& directory, std::string& errorText, void* ctx);
};

class App_SyncManager : public AdaptersBase {
public:
    int getSyncContent(unsigned long id, std::vector<unsigned long>& ids, std::vector<std::string>& names);  // 157
};
