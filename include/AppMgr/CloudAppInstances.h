// The instances of the cloud-application agent (agent type 134): the
// cloud-app instance base and the classes of the cloud applications it serves
// (Salesforce, the Google connector, OneDrive, the second-generation
// connector), the cloud relational database and Cosmos DB. Each is an
// Instance whose settings are named properties of the instance, read through
// its property cache and written through it at once (the rows of
// AppMgr/rows/CloudInstanceRows.def). None holds data of its own, and
// constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with its
// error text in the object and takes the caller's context last. A setting
// that is not stored gives the row's default with status 0 (where a row keeps
// the caller's value instead, it answers YK_PROP_NOT_FOUND); any other
// failure leaves the caller's value as it was. Keys, passwords, tokens and
// secrets are stored and returned exactly as given.
#pragma once

#include <list>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/Instance.h"
#include "QMMessageEnums.h"

namespace ykvs {
struct Shapes;
}

// Appends to `items` (emptied first) the non-empty pieces of `text` between
// the matches of `separators`, in order.
void regexTokenize(const std::string& text, const std::regex& separators, std::vector<std::string>& items);

// The cloud-app instance: the instance type with its short and display
// names, the member servers of the instance, and the settings every cloud-app
// instance keeps whatever its type.
//
// Virtual operations behind those of Instance, in this order (the table's
// run 200): getInstanceType, setInstanceType, getPhysicalClientId,
// getMemberServers, getInstanceTypeName, getMemberServerIds,
// getVSAProxyListFromClientGroup, getProxyServers, setProxyServers,
// setAccessKey, getAccessKey, setSecretKey, getSecretKey, setArrayId,
// getArrayId. Every cloud-app class keeps this order.
//
//   getInstanceTypeName         the short name of the stored type ("" for a
//                               type without one); empties the text first
//                               and answers 0 even when the type read fails
//                               (the status word keeps that failure)
//   getInstanceTypeDisplayName  the stored display name; when it is empty
//                               (absent, stored "", or unreadable) the
//                               type's fallback name, type 6 telling blob
//                               from file storage by "Azure Host URL"
//   getPhysicalClientId         "Salesforce backup client", whatever the type
//   getProxyServers / set       "Vs Member Servers" (Instance's cloud access
//                               nodes)
//   getAccessKey, getSecretKey, getAzureSubscriptionId, getAzureTenantId,
//   getAzureUserName, getAzurePassword
//                               absent on the instance (a stored "" is an
//                               answer): the setting of the client hosting
//                               the instance ("" and 0 when none is found),
//                               the password in its stored form
//   getRegionEndPoints (list)   the region text split at runs of white space
//                               and ','; the list is replaced
//   getCredentialId / Type      absent: YK_PROP_NOT_FOUND, the value kept
// The member-server operations (getMemberServers, getMemberServerIds,
// getVSAProxyListFromClientGroup) read the stored general cloud properties
// or ask the Ruvadare; a back end that does not serve the request answers
// for them.
class CloudAppsInstance : public Instance {
public:
    explicit CloudAppsInstance(unsigned long instanceId);
    ~CloudAppsInstance() override;

    // ---- Virtual operations behind those of Instance, in order -----------
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_OWN(Class, fn, params) YK_ROW_VIRTUAL int fn params YK_ROW_OVERRIDE;
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 200)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

    // ---- Plain members -----------------------------------------------------
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 201)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // The list form's splitting of a region text: the pieces between runs of
    // white space (' ', '\t', '\n', '\v', '\f', '\r') and ',', in order, with
    // no empty piece; `items` is emptied first. One pass, no recursion: any
    // length of text or of a run of separators splits alike.
    static void splitRegionEndPoints(const std::string& text, std::vector<std::string>& items);

protected:
    // The access of the rows: ykvs::Shapes (the library's sources).
    using RowAccess = ykvs::Shapes;

private:
    friend struct ykvs::Shapes;
};

// Cosmos DB (type 23): its direct mode.
class CosmosDBInstance : public CloudAppsInstance {
public:
    explicit CosmosDBInstance(unsigned long instanceId);
    ~CosmosDBInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 210)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Salesforce (type 3): the organisation, its connection settings, the client
// that runs its backups, two sizing settings and a statistics text. Its
// accessors are virtual operations behind the base's, setter first (run
// 220). Absent, files per backup reads 50.
class SalesforceInstance : public CloudAppsInstance {
public:
    explicit SalesforceInstance(unsigned long instanceId);
    ~SalesforceInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 220)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// The Google connector (types 1 and 2). Its proxy pair reads and writes
// "Proxy Clients" in place of the base's property; getMemberServers reads
// the member servers out of that text. The provider is the instance type as
// a plain int.
class GoogleInstance : public CloudAppsInstance {
public:
    explicit GoogleInstance(unsigned long instanceId);
    ~GoogleInstance() override;

    int getMemberServers(std::list<unsigned long>& clientIds, void* ctx) override;
#include "AppMgr/rows/YkRowsDeclare.h"
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE override
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 230)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE
#define YK_ROW_SECTION(n) ((n) == 231)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// The cloud relational database (type 4): the virtual-server instance type
// ("Virtual Server Instance Type", shared with the virtual-server instance)
// and the id of a virtual-server instance.
class RDSInstance : public CloudAppsInstance {
public:
    explicit RDSInstance(unsigned long instanceId);
    ~RDSInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 240)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// OneDrive (types 7, 35 and 36). Its proxy pair reads and writes "Proxy
// Clients" in place of the base's property; the settings it shares with the
// Google connector use the same keys; the region reads 1 when absent. The
// member servers out of "Proxy Clients", client groups resolved into their
// members (option: handed to every client-group request, which carries it
// when it is not 0), are plain members beside the base's routing.
class OneDriveInstance : public CloudAppsInstance {
public:
    explicit OneDriveInstance(unsigned long instanceId);
    ~OneDriveInstance() override;

    using CloudAppsInstance::getMemberServers;
    int getMemberServers(std::list<unsigned long>& clientIds, void* ctx, int option);
    int getMemberServerNames(std::vector<std::string>& clientNames, void* ctx, int option);
    int getProxyListFromClientGroup(unsigned long clientGroupId,
                                    std::list<std::pair<unsigned long, std::string>>& members, void* ctx,
                                    int option);

#include "AppMgr/rows/YkRowsDeclare.h"
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE override
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 250)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE
#define YK_ROW_SECTION(n) ((n) == 251)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// The second-generation connector (types 35 and 36). Its member-server text
// ("Proxy Clients") is reached through getMemberServers / setMemberServers
// with a text only; its inherited proxy pair stays the base's. Index server,
// service accounts, Azure connections, domain name and discovery state have
// keys of their own ("V2CloudApps ..."); the rest it shares with OneDrive.
class V2CloudAppsInstance : public CloudAppsInstance {
public:
    explicit V2CloudAppsInstance(unsigned long instanceId);
    ~V2CloudAppsInstance() override;

    using CloudAppsInstance::getMemberServers;
    int getMemberServers(std::list<unsigned long>& clientIds, void* ctx, int option);
    int getMemberServerNames(std::vector<std::string>& clientNames, void* ctx, int option);
    int getProxyListFromClientGroup(unsigned long clientGroupId,
                                    std::list<std::pair<unsigned long, std::string>>& members, void* ctx,
                                    int option);
    int getProxyListFromClientGroup(unsigned long clientGroupId, std::list<unsigned long>& clientIds, void* ctx,
                                    int option);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 260)
#include "AppMgr/rows/CloudInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};
