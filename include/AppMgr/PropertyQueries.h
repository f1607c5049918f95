// Small query objects over the adapters interface that cut across the
// entity hierarchy: entities by property value or content pattern, the
// storage-policy association check, application-id maintenance, client
// group membership, subclient helpers and the billing associations.
//
// Each operation that reaches the back end clears the object's status and
// error text, fetches a new adapters interface, calls one numbered
// operation, releases the interface and stores and returns the status.
// Only SubclientHelper::getDeletedTime repeats on
// YK_APPMGR_LQSDB_NET_FALLBACK.
#pragma once

#include <list>
#include <string>

#include "AppMgr/QueryRecords.h"
#include "AppMgr/adapters.h"

class PropertiesQuery : public AdaptersBase {
public:
    // Operation 40: the ids of the entities whose property of that name has
    // that value; the table type says whose properties (client or subclient
    // ids), other values pass unchanged.
    virtual int getIdsWithProp(PropTableType table, const std::string& name, const std::string& value, bool flag,
                               std::list<unsigned long>& ids, void* ctx);
    // Subclients under a replication policy; the number is not used.
    virtual int getSCListHavingRepPolicy(int unused, std::list<unsigned long>& ids, void* ctx);
    // Clients with the NDMP restore enabler.
    virtual int getCLListHavingNDMPRestoreEnablerInstalled(std::list<unsigned long>& ids, void* ctx);
    // Operation 115; a failed fetch leaves its message in errorText.
    virtual int getExchMailBoxHistory(std::string& text, std::list<MailBoxHistory>& history, std::string& errorText,
                                      long number1, long number2, unsigned long number3, void* ctx);

    // Whether the Ruvadare lets the storage policy be associated. false is
    // a refusal, with noticeCode set to the failure; true with noticeCode
    // 0x500000cb is a pass to report as a notice. Stores no status.
    bool checkIsStoragePolicyEntityAssociationAllowed(int storagePolicyId, int& noticeCode, void* ctx);
};

class ContentQuery : public AdaptersBase {
public:
    // Operation 41: the ids of the entities whose content matches pattern.
    virtual int getIdsWithContent(ContentTableType table, const std::string& pattern, int number, bool flag,
                                  std::list<unsigned long>& ids, void* ctx);
    // The subclients whose content names the volume.
    virtual int getSCListHavingVolId(int volumeId, std::list<unsigned long>& ids, void* ctx);
};

class ApplicationQuery : public AdaptersBase {
public:
    // Operation 38, written.
    virtual int updateAppIdsSPs(unsigned long id1, unsigned long id2, void* ctx);
    // Operation 39, written; a failed fetch leaves its message in errorText.
    virtual int pruneUnusedData(unsigned long id, std::string& errorText, void* ctx);
};

class ClientGroupAssoc : public AdaptersBase {
public:
    // Operations 10 and 11, written, with the third number.
    virtual int setClientGroupList(unsigned long id, std::list<unsigned long> ids, unsigned long number, void* ctx);
    virtual int setClientList(unsigned long id, std::list<unsigned long> ids, unsigned long number, void* ctx);
    // Operations 12 and 13, written; the third number is not passed on.
    virtual int removeClientGroup(unsigned long id, std::list<unsigned long> ids, unsigned long number, void* ctx);
    virtual int removeClient(unsigned long id, std::list<unsigned long> ids, unsigned long number, void* ctx);
};

class SubclientHelper : public AdaptersBase {
public:
    // Operation 103, read with the local database allowed; repeats on
    // YK_APPMGR_LQSDB_NET_FALLBACK.
    virtual int getDeletedTime(unsigned long subclientId, long& time, void* ctx);
    // Operation 125.
    virtual int getSubclientClientAppTypeInfo(unsigned long subclientId, std::string& text, unsigned long& number1,
                                              unsigned long& number2, bool& flag, void* ctx);
    // Operation 128, written; a failed fetch leaves its message in errorText.
    int CleanRQXJobByPairId(unsigned long pairId, unsigned long id2, std::string& errorText, void* ctx);
    // Operation 137, written; no error text travels.
    int configRepsetForDDRSnapSubclient(unsigned long subclientId, EvMessageContainer& container, void* ctx);
};

// Every operation answers YK_NOT_IMPLEMENTED at once and leaves the status
// and error text as they were.
class BillingAssociations : public AdaptersBase {
public:
    virtual int getEntitiesList(std::list<EntityInfo>& entities, void* ctx);
    virtual int getEntityMembersList(unsigned long id, std::list<EntityMemberInfo>& members, void* ctx);
    virtual int setEntityMembersList(std::list<EntityMemberInfo>& members, void* ctx);
    virtual int removeEntityMembersList(unsigned long id, std::list<EntityMemberInfo>& members, bool flag, void* ctx);
    virtual int getAssociatedEntityInfo(EntityInfo& entity, AssocLevel& level, EntityMemberInfo& member, void* ctx);
    virtual int getCostCategories(std::list<CostCategoryInfo>& categories, void* ctx);
};
