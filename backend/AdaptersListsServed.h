// Adapters interface (kind 1) operations served from the store: the lists
// group. AdaptersListsServed<Base> adds its slots to an adapters interface
// class Base (see AdaptersBackend.cpp, which stacks the groups). Each slot
// calls one function of AdaptersLists.cpp or AdaptersListsMembers.cpp,
// where what it answers is described.
#pragma once

#include <list>
#include <string>

#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {
namespace lists {

using Ids = std::list<unsigned long>;
using Names = std::list<std::string>;

// Client groups and their clients (AdaptersListsMembers.cpp).
int clientsOfGroup(Ids& ids, Names& names, std::string& errText, unsigned long korvelId, unsigned long groupId);
// The reverse of clientsOfGroup. It fills the same id and name lists, but keyed by a client to
// give that client's groups. Both wrappers below pass the Korvel id through unchanged.
int groupsOfClient(Ids& ids, Names& names, std::string& errText, unsigned long korvelId, unsigned long clientId);
// byClient sets how id and list pair up. When it is true, id is a client and list its groups
// (setClientGroupList). When it is false, id is a group and list its clients (setClientList).
// number comes unchanged from the caller.
int addMembers(bool byClient, unsigned long id, const Ids& list, unsigned long number, std::string& errText);
// byClient pairs id and list as it does for addMembers; removeClientGroup passes true and
// removeClient false, and no count is passed.
int removeMembers(bool byClient, unsigned long id, const Ids& list, std::string& errText);

// The clients of a search-engine cloud (AdaptersListsMembers.cpp).
int cloudClients(Ids& first, Ids& second, unsigned long cloudId, std::string& errText);
int setCloudClients(const Ids& first, const Ids& second, unsigned long cloudId, std::string& errText);
int addCloudClient(unsigned long first, unsigned long second, unsigned long cloudId, std::string& errText);
int delCloudClient(unsigned long first, unsigned long cloudId, std::string& errText);
// status is the result of Base::removeCloud, which removeCloud works out before this is called.
int forgetCloudClients(unsigned long cloudId, int status, std::string& errText);

// Moving an instance between clients (AdaptersListsMembers.cpp).
int moveInstance(const std::string& instanceName, const std::string& fromClient, const std::string& toClient,
                 unsigned long& appTypeId, long& result, std::string& text);

// Lists and lookups of the hierarchy (AdaptersLists.cpp).
int mediaAgents(Ids& ids, Names& names, std::string& errText, unsigned long korvelId, const char* op);
// Takes the same Korvel id as mediaAgents but answers with one text rather than id and name lists;
// getMAList serves it.
int mediaAgentText(unsigned long korvelId, std::string& list, std::string& errText);
int clientHostNames(unsigned long korvelId, Ids& ids, Names& names, std::string& errText);
int clientsWithAppType(Ids& ids, Names& names, std::string& errText, unsigned long appTypeId);
int clientSystem(unsigned long clientId, std::string& errText, unsigned long& osId, std::string& name,
                 std::string& host, std::string& guid, int& statusFlags);
// The five out ids after names come back in the order Korvel, client, agent type, instance, backup
// set, and getSiblingSubclientList passes its n1..n5 in that order.
int siblingSubclients(unsigned long subclientId, Ids& ids, Names& names, unsigned long& korvelId,
                      unsigned long& clientId, unsigned long& appTypeId, unsigned long& instanceId,
                      unsigned long& backupSetId, std::string& errText, bool withDeleted);
int subclientPlace(unsigned long subclientId, std::string& clientName, unsigned long& clientId,
                   unsigned long& appTypeId, bool& isDefault, std::string& errText);
int subclientDeletedTime(unsigned long subclientId, long& deletedTime, std::string& errText);
int defaultBackupSetOfClient(const std::string& clientName, unsigned long appTypeId, unsigned long& clientId,
                             unsigned long& instanceId, std::string& instanceName, unsigned long& backupSetId,
                             unsigned long& subclientId, std::string& errText);
int subclientsWithPolicy(Ids& ids, std::string& errText, unsigned long policyId, unsigned long clientId);
int indexingSubclient(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                      unsigned long& subclientId, std::string& errText);
int countEncryptedClients(unsigned long& count, std::string& errText);
int countMultiStreamSubclients(unsigned long& count, std::string& errText);
int defaultSubclientOfBackupSet(unsigned long backupSetId, unsigned long& subclientId, std::string& errText);
int defaultSubclientOfAgent(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                            unsigned long& subclientId, std::string& errText);
int backupSetsWithFlags(Ids& ids, Names& names, std::list<int>& values, std::string& errText,
                        unsigned long clientId, unsigned long appTypeId, unsigned long instanceId);
// Reads local time a day at a time from now, for at most 367 days, and stops once both a standard
// and a daylight time have been seen. bias is the standard offset in minutes west and standardBias
// is always 0. For a zone at UTC+1 with summer time at UTC+2, the offsets are 3600 and 7200, so
// bias is -60 and daylightBias is -(7200-3600)/60 = -60. When no day is standard, the daylight
// reading is swapped in as standard and the daylight fields stay empty.
int backEndTimeZone(TimeZoneInfo& timeZone, std::string& errText);
// Appends to ids, in YK_ID_ORDER, the first ids of the workflow-kind entities with second id 0 and
// scope volumeId. Whether volumeId is 0 changes only which statement is prepared; the bound values
// are the same.
int snapshotWorkflows(unsigned long volumeId, Ids& ids, std::string& errText);
// Picks one of three statements: form 0 for client 0, otherwise a probe for instance 0 among the
// client's instances chooses form 1 (found) or 2. It reads every member row in id order and keeps
// the port of the first row whose record's first number equals nodeNumber, or of the first row
// when nodeNumber is 0. For example, rows with nodes 2 then 1 give the second port for nodeNumber
// 1 and the first for 0. Without a match it fails with YK_DB_NODATA and leaves physicalClientId as
// it was.
int racPhysicalClient(unsigned long racClientId, int nodeNumber, unsigned long& physicalClientId,
                      std::string& errText);

}  // namespace lists

// Each override forwards to one lists function and drops the trailing void* context, any extra int
// and any argument the function has no parameter for. Only removeCloud also calls into Base
// itself.
template <class Base>
class AdaptersListsServed : public Base {
public:
    // korvelId and groupId move after errText to match clientsOfGroup, and the context pointer and
    // the int are ignored.
    int getClientListByIds(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& errText,
                           unsigned long korvelId, unsigned long groupId, void*, int) override
    {
        return lists::clientsOfGroup(ids, names, errText, korvelId, groupId);
    }
    // Mirrors getClientListByIds with a client id in place of the group id, and likewise ignores
    // the context and the int.
    int getClientGroupListByIds(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& errText,
                                unsigned long korvelId, unsigned long clientId, void*, int) override
    {
        return lists::groupsOfClient(ids, names, errText, korvelId, clientId);
    }
    // number goes to addMembers unchanged, after the client id and its group list.
    int setClientGroupList(unsigned long clientId, const std::list<unsigned long>& groups, unsigned long number,
                           std::string& errText, void*) override
    {
        return lists::addMembers(true, clientId, groups, number, errText);
    }
    int setClientList(unsigned long groupId, const std::list<unsigned long>& clients, unsigned long number,
                      std::string& errText, void*) override
    {
        return lists::addMembers(false, groupId, clients, number, errText);
    }
    // Removes the listed groups from the client; removeClient below is the same with a group and
    // its clients.
    int removeClientGroup(unsigned long clientId, const std::list<unsigned long>& groups, std::string& errText,
                          void*) override
    {
        return lists::removeMembers(true, clientId, groups, errText);
    }
    int removeClient(unsigned long groupId, const std::list<unsigned long>& clients, std::string& errText,
                     void*) override
    {
        return lists::removeMembers(false, groupId, clients, errText);
    }
    // The list type, option and flag are ignored, so every call returns the same media agent list
    // for korvelId, under this slot's own operation name.
    int getZazadUvadeList(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& errText,
                          unsigned long korvelId, YkZazadUvadeListType, YkZazadUvadeListOption,
                          YkZazadUvadeListFlag) override
    {
        return lists::mediaAgents(ids, names, errText, korvelId, "AdaptersInterface::getZazadUvadeList");
    }
    // withDeleted is the one flag forwarded; the context pointer is dropped.
    int getSiblingSubclientList(unsigned long subclientId, std::list<unsigned long>& ids,
                                std::list<std::string>& names, unsigned long& n1, unsigned long& n2,
                                unsigned long& n3, unsigned long& n4, unsigned long& n5, std::string& errText, void*,
                                bool withDeleted) override
    {
        return lists::siblingSubclients(subclientId, ids, names, n1, n2, n3, n4, n5, errText, withDeleted);
    }
    int getRirOSType(unsigned long clientId, std::string& errText, unsigned long& osId, std::string& name,
                     std::string& host, std::string& guid, int& statusFlags, void*) override
    {
        return lists::clientSystem(clientId, errText, osId, name, host, guid, statusFlags);
    }
    // The first unsigned long is ignored, so only appTypeId selects the clients.
    int getClientListByAppType(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& errText,
                               unsigned long, unsigned long appTypeId, void*) override
    {
        return lists::clientsWithAppType(ids, names, errText, appTypeId);
    }
    // clientName arrives as a non-const reference but is forwarded to a function that takes it as
    // const.
    int getDefaultBackupsetInstanceId(std::string& clientName, unsigned long appTypeId, unsigned long& clientId,
                                      unsigned long& instanceId, std::string& instanceName,
                                      unsigned long& backupSetId, unsigned long& subclientId, std::string& errText,
                                      void*) override
    {
        return lists::defaultBackupSetOfClient(clientName, appTypeId, clientId, instanceId, instanceName,
                                               backupSetId, subclientId, errText);
    }
    int getAssociatedSubclient(std::list<unsigned long>& ids, std::string& errText, unsigned long policyId,
                               unsigned long clientId, void*) override
    {
        return lists::subclientsWithPolicy(ids, errText, policyId, clientId);
    }
    // snapshotWorkflows appends to ids, so entries already in the caller's list stay ahead of the
    // new ones.
    int getSnapshotWorkflowList(unsigned long volumeId, std::list<unsigned long>& ids, std::string& errText,
                                void*) override
    {
        return lists::snapshotWorkflows(volumeId, ids, errText);
    }
    int getAllClientNetHostName(unsigned long korvelId, std::list<unsigned long>& ids, std::list<std::string>& names,
                                std::string& errText, void*) override
    {
        return lists::clientHostNames(korvelId, ids, names, errText);
    }
    int getMAList(unsigned long korvelId, std::string& list, std::string& errText, void*) override
    {
        return lists::mediaAgentText(korvelId, list, errText);
    }
    int getIndexingSubclient(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                             unsigned long& subclientId, std::string& errText, void*) override
    {
        return lists::indexingSubclient(clientId, appTypeId, instanceId, subclientId, errText);
    }
    int getEncryptedClientCount(unsigned long& count, std::string& errText, void*) override
    {
        return lists::countEncryptedClients(count, errText);
    }
    int getMultipleStreamSublientCount(unsigned long& count, std::string& errText, void*) override
    {
        return lists::countMultiStreamSubclients(count, errText);
    }
    // The first unsigned long is ignored, and the default subclient is looked up by backup set
    // alone.
    int getDefaultSubclient(unsigned long, unsigned long backupSetId, unsigned long& subclientId,
                            std::string& errText, void*) override
    {
        return lists::defaultSubclientOfBackupSet(backupSetId, subclientId, errText);
    }
    int getDefaultSubclientByIds(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                                 unsigned long& subclientId, std::string& errText, void*) override
    {
        return lists::defaultSubclientOfAgent(clientId, appTypeId, instanceId, subclientId, errText);
    }
    // timeZone is assigned only at the end of backEndTimeZone, after every field has been worked
    // out.
    int getTimeZone(TimeZoneInfo& timeZone, std::string& errText, void*) override
    {
        return lists::backEndTimeZone(timeZone, errText);
    }
    int moveInstanceToClient(const std::string& instanceName, const std::string& fromClient,
                             const std::string& toClient, unsigned long& appTypeId, long& result, std::string& text,
                             void*) override
    {
        return lists::moveInstance(instanceName, fromClient, toClient, appTypeId, result, text);
    }
    int getSubclientDeletedTime(unsigned long subclientId, long& deletedTime, std::string& errText, void*) override
    {
        return lists::subclientDeletedTime(subclientId, deletedTime, errText);
    }
    int getCloudClientList(std::list<unsigned long>& first, std::list<unsigned long>& second, unsigned long cloudId,
                           std::string& errText, void*) override
    {
        return lists::cloudClients(first, second, cloudId, errText);
    }
    // The lists arrive non-const but go to setCloudClients, which takes them as const.
    int setCloudClientList(std::list<unsigned long>& first, std::list<unsigned long>& second, unsigned long cloudId,
                           std::string& errText, void*) override
    {
        return lists::setCloudClients(first, second, cloudId, errText);
    }
    int addCloudClient(unsigned long first, unsigned long second, unsigned long cloudId, std::string& errText,
                       void*) override
    {
        return lists::addCloudClient(first, second, cloudId, errText);
    }
    int delCloudClient(unsigned long first, unsigned long cloudId, std::string& errText, void*) override
    {
        return lists::delCloudClient(first, cloudId, errText);
    }
    // The cloud (Base) and then its clients.
    int removeCloud(unsigned int cloudId, std::string& errText, void* ctx) override
    {
        // Base::removeCloud runs first, as an argument, and its status then goes to
        // forgetCloudClients with cloudId widened from unsigned int. What is returned is
        // forgetCloudClients's result.
        return lists::forgetCloudClients(cloudId, Base::removeCloud(cloudId, errText, ctx), errText);
    }
    int getSubclientClientAppTypeInfo(unsigned long subclientId, std::string& clientName, unsigned long& clientId,
                                      unsigned long& appTypeId, bool& isDefault, std::string& errText,
                                      void*) override
    {
        return lists::subclientPlace(subclientId, clientName, clientId, appTypeId, isDefault, errText);
    }
    // The trailing int and the context are ignored; values is a third out list beside ids and
    // names.
    int getBackupSetListWithFlags(std::list<unsigned long>& ids, std::list<std::string>& names,
                                  std::list<int>& values, std::string& errText, unsigned long clientId,
                                  unsigned long appTypeId, unsigned long instanceId, void*, int) override
    {
        return lists::backupSetsWithFlags(ids, names, values, errText, clientId, appTypeId, instanceId);
    }
    int getPhysicalClientIdfromRACClientId(unsigned long racClientId, int nodeNumber, unsigned long& physicalClientId,
                                           std::string& errText, void*) override
    {
        // nodeNumber 0 asks for the first member in id order; a node number no member has fails
        // with YK_DB_NODATA.
        return lists::racPhysicalClient(racClientId, nodeNumber, physicalClientId, errText);
    }
};

}  // namespace ykbackend
