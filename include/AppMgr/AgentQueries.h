// Small query objects of single agents: backup-set content, moving an
// instance, the file-system default archive group, SQL Server instances,
// authentication and availability groups, the Outlook add-in, virtual-server
// discovery data and Exchange mailbox GUIDs. Each operation is one
// adapters-interface operation on the row of its slot (AppMgr/AdapterOps.def),
// never repeated; isMSSQLAGConfigured is one XML request to the Ruvadare.
// The Oracle RAC queries are in AppMgr/OracleRacInstance.h, the content-index
// blob in AppMgr/ContentIndexEngine.h.
#pragma once

#include <list>
#include <string>

#include "AppMgr/adapters.h"

class BackupsetContent : public AdaptersBase {
public:
    BackupsetContent() = default;
    ~BackupsetContent() override = default;
    // Operation 100.
    virtual int getContent(unsigned long backupSetId, YK_FILTERS_TYPES filterType,
                           std::list<SubclientContentInfo>& content, void* ctx);
};

class InstanceMove : public AdaptersBase {
public:
    InstanceMove() = default;
    ~InstanceMove() override = default;
    // Operation 102: the number is handed to the back end as a copy; what
    // the back end writes there is dropped, the caller's value never changes.
    virtual int moveToClient(const std::string& text1, const std::string& text2, const std::string& text3,
                             unsigned long number, long& result, std::string& text, void* ctx);
};

class GetFileSystemDefaultSCArchGrpId : public AdaptersBase {
public:
    GetFileSystemDefaultSCArchGrpId() = default;
    ~GetFileSystemDefaultSCArchGrpId() override = default;
    // Operation 121.
    virtual int getFileSystemDefaultSCArchGrpId(unsigned long id, unsigned long& archiveGroupId, void* ctx);
};

class MSSQLInstanceInterfaceCreate : public AdaptersBase {
public:
    MSSQLInstanceInterfaceCreate() = default;
    ~MSSQLInstanceInterfaceCreate() override = default;
    // Operation 120, written.
    virtual int setMSSQLInstanceList(std::list<MSSQLInstanceInfo90>& instances, unsigned long& result, void* ctx);

    // Whether an availability group is configured: asks the Ruvadare and
    // reads the error code of the answer's entity response: 0 configured;
    // -1 none (0 returned); another code is returned. An answer without the
    // entity response is YK_APPMGR_GENERIC_ERROR. configured is false on
    // every path but the first; the object's status and text stay clear.
    int isMSSQLAGConfigured(bool& configured, void* ctx);
};

class MSSQLAuthentication : public AdaptersBase {
public:
    MSSQLAuthentication() = default;
    ~MSSQLAuthentication() override = default;
    // Operation 124: the object's error text stands between the texts and
    // the flag.
    virtual int getMSSQLAuthentication(unsigned long id, unsigned long& number, std::string& text1,
                                       std::string& text2, bool flag, int* value, void* ctx);
};

class OutlookAddIn : public AdaptersBase {
public:
    OutlookAddIn() = default;
    ~OutlookAddIn() override = default;
    // Operation 118 with a null context; the back end's text is dropped, the
    // object's error text stays empty.
    int getJavaGUIWebURL(std::string& url);
    // Operation 119, written, with a null context.
    int setAddInSessionInfo(std::string& text, std::wstring& wideText, unsigned long number);
};

class App_VSDiscoveryData : public AdaptersBase {
public:
    App_VSDiscoveryData() = default;
    ~App_VSDiscoveryData() override = default;
    // Operation 136, written; it takes no error text.
    int pushVSData(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4, const std::string& data,
                   int number, void* ctx);
};

class ExchangeMBox : public AdaptersBase {
public:
    ExchangeMBox() = default;
    ~ExchangeMBox() override = default;
    // Operation 142; it takes no error text.
    int GetGUIDFromSMTPAdd(const std::string& smtpAddress, std::string& guid, void* ctx);
};
