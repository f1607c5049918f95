// Lists of the nodes of the configuration hierarchy (Korvels, clients,
// client groups, agent types, instances, backup sets, subclients,
// application ids) and a few related items, each from one operation of the
// adapters interface.
//
// The virtual operations stand in a fixed order (a table other components
// are built against): AdaptersBase's five, then the rows below in order.
// Results go to the lists and references the caller passes; the caller's
// lists are not emptied first.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "AppMgr/adapters.h"

class ApplicationId;

class ClientApplicationList : public AdaptersBase {
public:
    ClientApplicationList();
    ~ClientApplicationList() override;

    // 1. Operation 2; errorText also receives a failed fetch's message.
    virtual int getProvidersList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 std::list<std::string>& texts, std::list<bool>& flags,
                                 std::list<unsigned long>& numbers, std::string& errorText, unsigned long id,
                                 void* ctx);
    // 2. Operation 3: application id texts ("<KorvelId>:<appId>").
    virtual int getApplications(std::list<std::string>& appIds, unsigned long korvelId, unsigned long clientId,
                                unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId,
                                void* ctx, bool flag);
    // 3. Operation 4.
    virtual int getKorvelList(std::list<unsigned long>& ids, std::list<std::string>& names, unsigned long id,
                              void* ctx, bool flag);
    // 4. Operation 5.
    virtual int getClientList(std::list<unsigned long>& ids, std::list<std::string>& names, unsigned long id,
                              void* ctx, int flag);
    // 5. Operation 6.
    virtual int getClientList(std::list<unsigned long>& ids, std::list<std::string>& names,
                              const std::list<unsigned long>& list3, void* ctx, bool flag);
    // 6. Operation 7.
    virtual int getClientList(std::list<unsigned long>& ids, std::list<std::string>& names, unsigned long id1,
                              unsigned long id2, void* ctx, int flag);
    // 7. Operation 8.
    virtual int getClientGroupList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                   unsigned long id, void* ctx, int flag);
    // 8. Operation 9.
    virtual int getClientGroupList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                   unsigned long id1, unsigned long id2, void* ctx, int flag);
    // 9. Operation 14 with the fixed arguments 2, 0, 0 and no context.
    virtual int getZazadUvadeList(unsigned long id, std::list<unsigned long>& ids, void* ctx);
    // 10. Operation 15.
    virtual int getApplicationTypes(std::list<unsigned long>& ids, std::list<std::string>& names,
                                    unsigned long clientId, void* ctx, int flag);
    // 11. Operation 16.
    virtual int getInstanceList(std::list<unsigned long>& ids, std::list<std::string>& names, unsigned long id1,
                                unsigned long clientId, unsigned long appTypeId, void* ctx, int flag);
    // 12. Operation 17.
    virtual int getInstanceList(std::list<unsigned long>& ids, std::list<std::string>& names, unsigned long id1,
                                unsigned long id2, void* ctx, int flag);
    // 13. Operation 18.
    virtual int getInstanceList(unsigned long id1, unsigned long id2, std::list<unsigned long>& ids,
                                std::list<std::string>& names, void* ctx, int flag);
    // 14. Operation 19.
    virtual int getBackupSetList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 std::list<bool>& isDefault, unsigned long id1, unsigned long id2,
                                 unsigned long id3, void* ctx, int flag);
    // 15. Operation 20.
    virtual int getSubclientList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 std::list<bool>& flags, unsigned long appTypeId, unsigned long backupSetId,
                                 void* ctx, int flag);
    // 16. Row 15 with a scratch list of flags.
    virtual int getSubclientList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 unsigned long appTypeId, unsigned long backupSetId, void* ctx, int flag);
    // 17. Operation 21.
    virtual int getSubclientList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                                 unsigned long backupSetId, void* ctx, int flag);
    // 18. Operation 22.
    virtual int getSiblingSubclientList(unsigned long subclientId, std::list<unsigned long>& ids,
                                        std::list<std::string>& names, unsigned long& n1, unsigned long& n2,
                                        unsigned long& n3, unsigned long& n4, unsigned long& n5, void* ctx,
                                        bool flag);
    // 19. Row 18 with five scratch numbers.
    virtual int getSiblingSubclientList(unsigned long subclientId, std::list<unsigned long>& ids,
                                        std::list<std::string>& names, void* ctx, bool flag);
    // 20, 21. The default backup set of a node: the first of row 14 flagged
    // default; 0 also when there is none (the outputs then stay).
    virtual int getDefaultBackupSet(unsigned long id1, unsigned long id2, unsigned long& backupSetId,
                                    std::string& backupSetName, void* ctx);
    virtual int getDefaultBackupSet(unsigned long id1, unsigned long id2, unsigned long id3,
                                    unsigned long& backupSetId, std::string& backupSetName, void* ctx);
    // 22. Whether an agent type is installed on the client and not deleted.
    virtual bool isAppTypeInstalled(unsigned long clientId, unsigned long appTypeId, void* ctx);
    // 23. Operation 23.
    virtual int getRirOSType(unsigned long id, unsigned long& out1, std::string& text1, std::string& text2,
                             std::string& text3, int& out2, void* ctx);
    // 24. Operation 24.
    virtual int getClientListByAppType(std::list<unsigned long>& ids, std::list<std::string>& names,
                                       unsigned long id1, unsigned long appTypeId, void* ctx);
    // 25. Operation 25.
    virtual int getDefaultBackupsetInstanceId(std::string& text1, unsigned long id, unsigned long& out1,
                                              unsigned long& out2, std::string& text2, unsigned long& out3,
                                              unsigned long& out4, void* ctx);
    // 26. Operation 64 (id3 goes before the out-reference).
    virtual int getIndexingSubclient(unsigned long id1, unsigned long id2, unsigned long& subclientId,
                                     unsigned long id3, void* ctx);
    // 27. Operation 26.
    virtual int getAssociatedSubclient(std::list<unsigned long>& ids, unsigned long id1, unsigned long id2,
                                       void* ctx);
    // 28. Operation 27.
    virtual int getSnapshotWorkflowList(unsigned long id, std::list<unsigned long>& ids, void* ctx);
    // 29. Operation 66.
    virtual int getEncryptedClientCount(unsigned long& count, void* ctx);
    // 30. Operation 67.
    virtual int getMultipleStreamSublientCount(unsigned long& count, void* ctx);
    // 31. Operation 68.
    virtual int getDefaultSubclient(unsigned long id1, unsigned long id2, unsigned long& subclientId, void* ctx);
    // 32. Operation 69.
    virtual int getDefaultSubclient(unsigned long id1, unsigned long id2, unsigned long id3,
                                    unsigned long& subclientId, void* ctx);
    // 33. Operation 28.
    virtual int getExMVClientDomainList(const std::string name, std::list<unsigned long>& ids1,
                                        std::list<unsigned long>& ids2, std::list<unsigned long>& ids3,
                                        std::list<unsigned long>& ids4, std::list<std::string>& names1,
                                        std::list<std::string>& names2, void* ctx, bool flag);
    // 34. Operation 126: replication destination paths of a client, local
    // (pathKind 0), network (1) or all (2).
    virtual int GetAllRQXDestinationPathsByClient(unsigned int clientId, std::list<std::string>& paths,
                                                  int pathKind);
    // 35. Operation 127; a failure's text is dropped, only the status tells.
    virtual int GetAllRQXSourcePathsByClient(unsigned int clientId, std::list<std::string>& paths);
    // 36. Operation 130: one entry per destination volume.
    virtual int GetRQXDestinationVolsByDestClient(unsigned int destClientId, std::list<DestVolumesInfo>& volumes,
                                                  std::string& errorText);
    // 37. A client's file-system agent type (0 when none).
    virtual int getDefaultFileSystemAppType(unsigned long clientId, unsigned long& appTypeId, void* ctx);
    // 38. Operation 29; errorText also receives a failed fetch's message.
    virtual int getAllClientNetHostName(unsigned long id, std::list<unsigned long>& ids,
                                        std::list<std::string>& names, std::string& errorText, void* ctx);
    // 39. Operation 138.
    virtual int getBackupSetList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 std::list<int>& values, unsigned long id1, unsigned long id2, unsigned long id3,
                                 void* ctx, int flag);
    // 40. The backup set flagged 0x1000 in row 39: 0, or 1 when none is.
    virtual int getWBABackupSet(unsigned long id1, unsigned long id2, unsigned long& backupSetId,
                                std::string& backupSetName, void* ctx);
    // 41. Operation 146.
    virtual int getClientListByAppGroup(std::list<unsigned long>& ids, std::list<std::string>& names,
                                        unsigned long id1, unsigned long id2, void* ctx);
    // 42. Operation 30; a back-end failure's text is dropped.
    virtual int getMAList(unsigned long id, std::string& list, void* ctx);
    // 43. Operation 123.
    virtual int getModifiedFileList(const std::string name, std::string& result, void* ctx);
    // 44. Client and instance ids of a SAP HANA node: the full form with
    // the second text "" and the number 0.
    virtual int getSAPHANAClientAndInstanceIds(unsigned long id, std::string first, unsigned long& out1,
                                               unsigned long& out2, unsigned long& out3, unsigned long& out4,
                                               unsigned long& out5, void* ctx);

    // Empties the object's own four lists.
    void clear();

    // XML requests to the Ruvadare (stored-procedure gateway).
    //
    // The subclient policies: id, name and the number of each policy, appended
    // (the lists are not emptied first). The road's status is stored.
    int getSubclientPoliciesList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 std::list<int>& values, int userId, void* ctx, int second);
    // Client and instance ids of a SAP HANA node; the outputs are written
    // only on success, each only when the answer holds it.
    int getSAPHANAClientAndInstanceIds(unsigned long id, std::string first, std::string second,
                                       unsigned long& out1, unsigned long& out2, unsigned long& out3,
                                       unsigned long& out4, unsigned long& out5, int number, void* ctx);
    // The backup configuration nodes of a node, or of a client named by
    // text with an agent type, as the answer's XML text. -1 for a missing
    // node or input, else the failing step's status; the object's status
    // and text are left alone.
    int getBackupConfigNodesXML(ApplicationId* node, std::string& result, bool first, long number, bool second,
                                void* ctx);
    int getPlxBackupConfigNodesXML(const std::string& clientName, unsigned long appTypeId, std::string& result,
                                   bool flag, void* ctx);

    // The first default subclient of the backup set among row 15's
    // subclients of the agent type; 0 also when none (the output stays).
    int getDefaultSubclient(YKAppType appType, unsigned long backupSetId, unsigned long& subclientId, void* ctx);
    // The file-system backup set of a PostgreSQL instance among row 39's:
    // 0, or 1 when none is, the list fails or backupSetId is null.
    int getPostgresFSBackupsetId(unsigned long id1, unsigned long id2, unsigned long id3,
                                 unsigned long* backupSetId, void* ctx);
    // The block-level replication subclients whose parent is the subclient.
    int getAssociatedBLRSubclients(unsigned long korvelId, unsigned long subclientId,
                                   std::vector<unsigned long>& result, void* ctx);

protected:
    std::list<unsigned long> idList;
    std::list<std::string> nameList;
    std::list<bool> flagList;
    std::list<std::string> textList;
};

// Appends a copy of entry unless the list holds an entry of the same path
// (compared exactly; the volume name plays no part).
void insertUniqeDestVolInfo(DestVolumesInfo entry, std::list<DestVolumesInfo>& volumes);
