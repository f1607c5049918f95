// Adapters interface (kind 1) operations served from the store: the records
// group. AdaptersRecordsServed<Base> adds its slots to an adapters interface
// class Base (see AdaptersBackend.cpp, which stacks the groups); each
// operation is one function of AdaptersRecords.cpp, which says what it
// stores and answers.
#pragma once

#include <list>
#include <string>

#include "AppMgr/QueryRecords.h"
#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {

using RecIds = std::list<unsigned long>;
using RecTexts = std::list<std::string>;

// Archive groups and application ids (the application node table).
int archiveGroupApplications(RecTexts& applications, unsigned long groupId, unsigned long clientId, bool& any,
                             std::string& errText);
// Served by getArchiveGroupInstanceList, which passes its first id as the group id and its second
// as the client id.
int archiveGroupInstances(RecIds& instances, unsigned long groupId, unsigned long clientId, std::string& errText);
// Served by updateAppIdsSPs: its first id is the group moved from and its second the group moved
// to.
int moveArchiveGroup(unsigned long fromGroup, unsigned long toGroup, std::string& errText);
// The group id is an out-parameter filled for the given client; getFileSystemDefaultSCArchGrpId
// forwards straight to it.
int fileSystemDefaultArchiveGroup(unsigned long clientId, unsigned long& groupId, std::string& errText);
// pruneUnusedData passes its only id here as the before value.
int pruneHistory(unsigned long before, std::string& errText);

// Entities found by what they hold.
int idsWithProperty(RecIds& ids, int table, const std::string& name, const std::string& value, bool anyCase,
                    std::string& errText);
// Both searches take the table as a plain int, so the interface's PropTableType and
// ContentTableType values convert to it at the call.
int idsWithContent(RecIds& ids, int table, const std::string& pattern, int contentType, bool like,
                   std::string& errText);
// op names the interface operation the lookup runs for; getActiveApplicationInfo and
// getDocumentumInstanceId share this function and differ only in that name.
int instanceByName(unsigned long clientId, const std::string& name, unsigned long& appTypeId,
                   unsigned long& instanceId, std::string& errText, const char* op);
// overrideGlobal is the pointer getMSSQLAuthentication receives from its caller, passed on as is.
int msSqlAuthentication(unsigned long clientId, unsigned long& windowsAuth, std::string& user,
                        std::string& password, int* overrideGlobal, std::string& errText);

// Operation window rule of ten numbers, through the rule sets of iface.
int setOneOpRule(AdaptersInterface& iface, const unsigned long (&n)[10], const RecIds& days, const RecIds& starts,
                 const RecIds& ends, std::string& text, unsigned long& count, bool flag, void* ctx,
                 unsigned long trailing);

// Snapshot-volume workflows and their work-flow operations.
int lookupWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errText);
// Create, update and lookup all take the workflow record by pointer, just as the interface slots
// receive it.
int createWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errText);
int updateWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errText);
int removeWorkFlow(unsigned long workFlowId, std::string& errText);
// Both take exactly four list pointers, ordered as the slots' ops1 to ops4; setting reads through
// const lists, while getting writes into the caller's lists.
int setWorkFlowOps(unsigned long workFlowId, const RecIds* const (&ops)[4]);
int getWorkFlowOps(unsigned long workFlowId, RecIds* const (&ops)[4]);

// Member instances of Oracle RAC instances.
int racMembers(unsigned long racInstanceId, std::list<OracleRacInstanceInfo>& members, std::string& errText);
// remove chooses between storing and removing the members; setRacInstanceList passes false and
// removeRacInstanceList passes true.
int storeRacMembers(const std::list<OracleRacInstanceInfo>& members, bool remove, std::string& errText);
// As with instanceByName, op is the name of the interface operation; getRacInstanceInfo supplies
// it.
int racMember(unsigned long racInstanceId, unsigned long clientId, OracleRacInstanceInfo& info,
              std::string& errText, const char* op);
// (RAC instance id, member client id): the member's instance name, its
// number (numbers[0]), its instance id (numbers[3]) and its seven numbers.
int racClientInstance(unsigned long racInstanceId, unsigned long clientId, std::string& name,
                      unsigned long& number, unsigned long& instanceId, std::list<long>& values,
                      std::string& errText);

// GUID lists.
int guidList(const std::string& name, std::list<GUIDNameInfo>& guids, std::string& errText);
// Takes a non-const list, as setGUIDList hands it over.
int storeGuidList(std::list<GUIDNameInfo>& guids, std::string& errText);
// Has no error text, so the return code alone reports the outcome; getGUIDFromSMTPAdd passes the
// SMTP address as the name.
int guidOfName(const std::string& name, std::string& guid);

// Records kept for their writers and readers.
int storeAddInSession(const std::string& text, const std::wstring& wideText, unsigned long number,
                      std::string& errText);
// Keyed by four numbers, in the order pushVSData receives them as n1 to n4.
int storeVsData(const unsigned long (&keys)[4], const std::string& data, int number);
// Read, store and remove all address a platform-info record by the same pair key1, key2.
int platformInfo(unsigned long key1, unsigned long key2, std::string& text, unsigned long& value);
int storePlatformInfo(unsigned long key1, unsigned long key2, const std::string& text, unsigned long value);
int removePlatformInfo(unsigned long key1, unsigned long key2);
// Read and store take the same triple of client id, local path and name, and neither has an error
// text.
int readClientFile(unsigned long clientId, const std::string& localPath, const std::string& name);
int storeClientFile(unsigned long clientId, const std::string& localPath, const std::string& name);
int clientFileList(const std::string& clientName, std::string& result, std::string& errText);

// Replication pairs by client.
int pairSourcePaths(unsigned long clientId, RecTexts& paths, std::string& errText);
// Each pair lookup is keyed by one client id; the interface slots pass an unsigned int, which
// widens to unsigned long here.
int pairDestinationPaths(unsigned long clientId, RecTexts& paths, std::string& errText);
int pairDestinationVolumes(unsigned long clientId, std::list<DestVolumesInfo>& volumes, std::string& errText);

// Each slot drops its trailing void* argument (getMSSQLAuthentication also drops its bool), puts
// the rest into the free function's order and returns that function's code unchanged; the class
// adds no state of its own.
template <class Base>
class AdaptersRecordsServed : public Base {
public:
    // firstId becomes the group id, secondId the client id and flag the any out-parameter.
    int getArchiveGroupApplications(RecTexts& applications, unsigned long firstId, unsigned long secondId,
                                    bool& flag, std::string& errText, void*) override
    {
        return archiveGroupApplications(applications, firstId, secondId, flag, errText);
    }
    int getArchiveGroupInstanceList(RecIds& instances, unsigned long firstId, unsigned long secondId,
                                    std::string& errText, void*) override
    {
        return archiveGroupInstances(instances, firstId, secondId, errText);
    }
    int updateAppIdsSPs(unsigned long id1, unsigned long id2, std::string& errText, void*) override
    {
        return moveArchiveGroup(id1, id2, errText);
    }
    // The id is passed as the before value of pruneHistory.
    int pruneUnusedData(unsigned long id, std::string& errText, void*) override { return pruneHistory(id, errText); }
    // tableType converts to the int table parameter, and flag becomes anyCase.
    int getIdsWithProp(RecIds& ids, std::string& errText, PropTableType tableType, const std::string& name,
                       const std::string& value, bool flag, void*) override
    {
        return idsWithProperty(ids, tableType, name, value, flag, errText);
    }
    // number is the content type, and flag chooses the like matching.
    int getIdsWithContent(RecIds& ids, std::string& errText, ContentTableType tableType, const std::string& pattern,
                          int number, bool flag, void*) override
    {
        return idsWithContent(ids, tableType, pattern, number, flag, errText);
    }
    // appName is the instance name; appTypeId and instanceId are filled by instanceByName.
    int getActiveApplicationInfo(unsigned long clientId, const std::string& appName, unsigned long& appTypeId,
                                 unsigned long& instanceId, std::string& errText, void*) override
    {
        return instanceByName(clientId, appName, appTypeId, instanceId, errText,
                              "AdaptersInterface::getActiveApplicationInfo");
    }
    // l1, l2 and l3 are the days, starts and ends lists of the rule, and the ten numbers are
    // passed in as separate arguments.
    int setOpRule(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4, unsigned long n5,
                  unsigned long n6, unsigned long n7, unsigned long n8, unsigned long n9, unsigned long n10,
                  const RecIds& l1, const RecIds& l2, const RecIds& l3, std::string& text, unsigned long& number,
                  bool flag, void* ctx, unsigned long trailing) override
    {
        // Packed in order, so n[0] is n1 and n[9] is n10; the array lives only for this call.
        const unsigned long n[10] = {n1, n2, n3, n4, n5, n6, n7, n8, n9, n10};
        // *this is passed as the AdaptersInterface, so setOneOpRule works through this object's
        // own rule-set slots; that binding requires Base to derive from AdaptersInterface.
        return setOneOpRule(*this, n, l1, l2, l3, text, number, flag, ctx, trailing);
    }
    int lookupSnapshotVolWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errorText, void*) override
    {
        return lookupWorkFlow(info, errorText);
    }
    int createSnapshotVolWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errorText, void*) override
    {
        return createWorkFlow(info, errorText);
    }
    int updateSnapshotVolWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errorText, void*) override
    {
        return updateWorkFlow(info, errorText);
    }
    int removeSnapshotVolWorkFlow(unsigned long workFlowId, std::string& errorText, void*) override
    {
        return removeWorkFlow(workFlowId, errorText);
    }
    // The four lists arrive by value, so this call owns its own copies of them.
    int setWorkFlowOperation(unsigned long workFlowId, RecIds ops1, RecIds ops2, RecIds ops3, RecIds ops4,
                             void*) override
    {
        // The pointers point only at these parameters and stay valid just until setWorkFlowOps
        // returns.
        const RecIds* const ops[4] = {&ops1, &ops2, &ops3, &ops4};
        return setWorkFlowOps(workFlowId, ops);
    }
    int getWorkFlowOperation(unsigned long workFlowId, RecIds& ops1, RecIds& ops2, RecIds& ops3, RecIds& ops4,
                             void*) override
    {
        // These point at the caller's own lists, so getWorkFlowOps fills them in place, with ops1
        // as ops[0].
        RecIds* const ops[4] = {&ops1, &ops2, &ops3, &ops4};
        return getWorkFlowOps(workFlowId, ops);
    }
    int getRacInstanceList(unsigned long instanceId, std::list<OracleRacInstanceInfo>& members, std::string& errText,
                           void*) override
    {
        return racMembers(instanceId, members, errText);
    }
    int setRacInstanceList(const std::list<OracleRacInstanceInfo>& members, std::string& errText, void*) override
    {
        return storeRacMembers(members, false, errText);
    }
    int removeRacInstanceList(const std::list<OracleRacInstanceInfo>& members, std::string& errText, void*) override
    {
        return storeRacMembers(members, true, errText);
    }
    // id1 is the RAC instance id and id2 the member client id; out1 gets the member's number and
    // out2 its instance id.
    int getRacClientInstanceId(unsigned long id1, unsigned long id2, std::string& text, unsigned long& out1,
                               unsigned long& out2, std::list<long>& values, std::string& errText, void*) override
    {
        return racClientInstance(id1, id2, text, out1, out2, values, errText);
    }
    // id1 is the RAC instance id and id2 the member's client id.
    int getRacInstanceInfo(unsigned long id1, unsigned long id2, OracleRacInstanceInfo& info, std::string& errText,
                           void*) override
    {
        return racMember(id1, id2, info, errText, "AdaptersInterface::getRacInstanceInfo");
    }
    // (client id, instance name): the agent type and id of the instance.
    int getDocumentumInstanceId(unsigned long id, const std::string& name, unsigned long& first,
                                unsigned long& second, std::string& errText, void*) override
    {
        // Shares instanceByName with getActiveApplicationInfo; only the operation name passed
        // differs.
        return instanceByName(id, name, first, second, errText, "AdaptersInterface::getDocumentumInstanceId");
    }
    // The name arrives by value and is passed to guidList as a const reference.
    int getGUIDList(std::string name, std::list<GUIDNameInfo>& guids, std::string& errText, void*) override
    {
        return guidList(name, guids, errText);
    }
    int setGUIDList(std::list<GUIDNameInfo>& guids, std::string& errText, void*) override
    {
        return storeGuidList(guids, errText);
    }
    int getGUIDFromSMTPAdd(const std::string& smtpAddress, std::string& guid, void*) override
    {
        return guidOfName(smtpAddress, guid);
    }
    // The non-const text and wide text bind to storeAddInSession's const parameters, so this path
    // does not change them.
    int setAddInSessionInfo(std::string& text, std::wstring& wideText, unsigned long number, std::string& errText,
                            void*) override
    {
        return storeAddInSession(text, wideText, number, errText);
    }
    int getFileSystemDefaultSCArchGrpId(unsigned long id, unsigned long& archiveGroupId, std::string& errText,
                                        void*) override
    {
        return fileSystemDefaultArchiveGroup(id, archiveGroupId, errText);
    }
    // name is a client's name, not an id, which is what clientFileList looks up by.
    int getModifiedFileList(const std::string& name, std::string& result, std::string& errText, void*) override
    {
        return clientFileList(name, result, errText);
    }
    // The unnamed bool is ignored; number becomes windowsAuth, text1 the user, text2 the password
    // and value the overrideGlobal pointer.
    int getMSSQLAuthentication(unsigned long id, unsigned long& number, std::string& text1, std::string& text2,
                               std::string& errText, bool, int* value, void*) override
    {
        return msSqlAuthentication(id, number, text1, text2, value, errText);
    }
    // The three replication slots have no trailing void* parameter, and their unsigned int client
    // id widens when passed on.
    int getAllRQXDestinationPathsByClient(unsigned int clientId, RecTexts& paths, std::string& errText) override
    {
        return pairDestinationPaths(clientId, paths, errText);
    }
    int getAllRQXSourcePathsByClient(unsigned int clientId, RecTexts& paths, std::string& errText) override
    {
        return pairSourcePaths(clientId, paths, errText);
    }
    int getRQXDestinationVolsByDestClient(unsigned int destClientId, std::list<DestVolumesInfo>& volumes,
                                          std::string& errText) override
    {
        return pairDestinationVolumes(destClientId, volumes, errText);
    }
    // Removes by the same key pair that getPlatformInfo and setPlatformInfo use.
    int deletePlatformInfo(unsigned long key1, unsigned long key2, void*) override
    {
        return removePlatformInfo(key1, key2);
    }
    // The keys arrive by reference but go to platformInfo by value, so this slot never changes
    // them.
    int getPlatformInfo(unsigned long& key1, unsigned long& key2, std::string& text, unsigned long& value,
                        void*) override
    {
        return platformInfo(key1, key2, text, value);
    }
    int setPlatformInfo(unsigned long key1, unsigned long key2, std::string& text, unsigned long value,
                        void*) override
    {
        return storePlatformInfo(key1, key2, text, value);
    }
    int getClientFileContent(unsigned long clientId, const std::string& localPath, const std::string& name,
                             void*) override
    {
        return readClientFile(clientId, localPath, name);
    }
    // Forwards the same client id, local path and name triple that getClientFileContent reads
    // with.
    int setClientFileContent(unsigned long clientId, const std::string& localPath, const std::string& name,
                             void*) override
    {
        return storeClientFile(clientId, localPath, name);
    }
    int pushVSData(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4, const std::string& data,
                   int number, void*) override
    {
        // Packed in order, so keys[0] is n1 and keys[3] is n4.
        const unsigned long keys[4] = {n1, n2, n3, n4};
        return storeVsData(keys, data, number);
    }
};

}  // namespace ykbackend
