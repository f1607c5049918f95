// What the interface classes of the back end share: the boundary that no
// exception crosses, and the property road of one stored entity.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AppMgr/AppIdInfo.h"
#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrStructDefines.h"
#include "Store.h"

namespace ykbackend {

// Runs one operation: its status, or for a failure inside it the failure's
// status with its text in errorText ("<operation>: <what went wrong>"). An
// operation that meets another process's upgrade of the store is run again
// from its start once that has ended (runAcrossUpgrades, Store.h).
template <class Fn>
int guarded(std::string& errorText, const char* operation, Fn&& fn) noexcept
{
    try {
        return runAcrossUpgrades(fn);
    } catch (const StoreError& e) {
        try {
            errorText = std::string(operation) + ": " + e.what();
        } catch (...) {
        }
        return e.status();
    } catch (const std::exception& e) {
        try {
            errorText = std::string(operation) + ": " + e.what();
        } catch (...) {
        }
        return YK_APPMGR_GENERIC_ERROR;
    } catch (...) {
        try {
            errorText = std::string(operation) + ": unexpected failure";
        } catch (...) {
        }
        return YK_APPMGR_GENERIC_ERROR;
    }
}

// Sets errorText to "<operation>: <text>" and returns status.
int failWith(std::string& errorText, const char* operation, int status, const std::string& text);

// The library refuses texts holding a NUL byte (holdsNul, Store.h) before
// they get here; a host that calls this back end directly gets the same
// answer from every write of a name or value, and nothing of the write is
// stored: YK_INVALID_DATA with errorText "<operation>: <what> holds a NUL
// byte".
int refuseNul(std::string& errorText, const char* operation, const char* what);

// How an entity's rows are found for its property and content roads.
struct EntityRef {
    int kind;
    unsigned long id1;
    unsigned long id2;
    int notFound;        // status of a write to an entity that is not stored
    const char* what;    // "client 12" style label start: "client"
};

// refuseNul for a write to the entity: errorText "<operation>: <what> for
// <entity label> holds a NUL byte".
int refuseNul(std::string& errorText, const char* operation, const char* what, const EntityRef& ref);

// Property road. Loads answer 0 when the callback received at least one
// property, YK_DB_NODATA when there was none (or no such entity); writes
// and removals answer ref.notFound when the entity is not stored.
int loadEntityProperties(const EntityRef& ref, long refTime, PropCallBack* callback,
                         std::string& errorText, const char* operation);
int writeEntityProperties(const EntityRef& ref, const std::list<const ApplProperty*>& records,
                          std::string& errorText, int* change, const char* operation);
int removeEntityProperties(const EntityRef& ref, const std::list<const ApplProperty*>& records,
                           std::string& errorText, int* change, const char* operation);
// One property (name, type code, text) written as the property road writes
// a record.
int writeEntityProperty(const EntityRef& ref, const std::string& name, long type, const std::string& value,
                        std::string& errorText, const char* operation);
int removeEntityPropertiesByName(const EntityRef& ref, const std::list<std::string>& names,
                                 std::string& errorText, int* change, const char* operation);

// Content road, as the property road, except that a load answers 0 for a
// stored entity without entries (YK_DB_NODATA only when the entity is not
// stored). Loads tell the callback that entries match case-sensitively. A
// full write (full true) makes the add list the whole content of the type,
// except on the Ruvadare, where the library has already turned it into
// additions and deletions; other writes add and remove the listed entries.
int loadEntityContent(const EntityRef& ref, long refTime, int contentType, ContentCallBack* callback,
                      std::string& errorText, const char* operation);
int writeEntityContent(const EntityRef& ref, int contentType, const std::list<std::string*>& adds,
                       const std::list<std::string*>& removes, bool full, std::string& errorText,
                       int* change, const char* operation);

std::string entityLabel(const EntityRef& ref);

// Removes the stored entity of (kind, id1, id2) with everything it owns, in
// one write transaction. False when no such entity is stored.
bool removeStoredEntity(int kind, unsigned long id1, unsigned long id2);

}  // namespace ykbackend

namespace ykbackend {
// New interface objects of the served kinds, as the entry point hands them
// out (a pointer to the kind's interface class, converted to void*).
void* newClientInterface();
void* newClientGroupInterface();
void* newAppTypeInterface();
void* newBackupSetInterface();
void* newSubclientInterface();
void* newInstanceInterface();
void* newGlobalParamInterface();
void* newKorvelInterface();
void* newSnapInterface();
void* newPlxBackupInterface();
void* newAppIdInterface();     // application rows
// The application id texts of the stored nodes under the given ids (0: any).
void listApplicationIds(std::list<std::string>& out, unsigned long korvelId, unsigned long clientId,
                        unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId);
void* newAdaptersInterface();  // lists, resolvers, calendars, op windows, component properties
// Inside a write: removes the client's nodes and what only they use (see
// AppIdBackend.cpp), part of removing the client.
void removeNodesOfClient(Session& s, unsigned long clientId);
// Inside a write: records who made the level entity (by row key): a node
// creation (byNode), whose levels go with their last node, or the level's
// own create operation, whose levels no node's removal and no creation's
// undo takes.
void recordLevelMaker(Session& s, std::int64_t ekey, bool byNode);
}  // namespace ykbackend

namespace ykbackend {
// Extended properties of the node the identity record names (the adapters
// interface's operations 96 to 99): a load answers YK_DB_NODATA when the
// node holds none; the first write stores the node; removals from a node
// that holds nothing succeed. extra, when given, receives how many changed.
int loadExtendedProperties(const AppIdInfo& identity, long refTime, std::string& errorText, PropCallBack* callback);
int writeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records,
                            std::string& errorText, int* extra);
int removeExtendedProperties(const AppIdInfo& identity, const std::list<const ApplProperty*>& records,
                             std::string& errorText, int* extra);
int removeExtendedPropertiesByName(const AppIdInfo& identity, const std::list<std::string>& names,
                                   std::string& errorText, int* extra);
// Inside a write, after a node was removed: its extended properties go
// unless another node stands on the same five level ids (they are kept by
// those ids, whatever the Korvel).
void removeExtendedPropertiesOfNode(Session& s, const AppIdInfo& node);
// Inside a write, part of removing a client: the extended properties kept
// under the client's id, of every node and level of it.
void removeExtendedPropertiesOfClient(Session& s, unsigned long clientId);
}  // namespace ykbackend

namespace ykbackend {
// A new random GUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in upper case.
std::string newGuid();
}  // namespace ykbackend

namespace ykbackend {
// The log-monitoring interface: properties of stored entities by kind.
void* newLogMonitorInterface();
// Kinds of the records that only this back end keeps, beside the interface
// kinds: one number each, so that no two groups of operations read each
// other's rows by mistake.
constexpr int kSettingsRecordKind = 1064;     // settings, links, credentials (AdaptersSettings.cpp)
constexpr int kClientGroupMemberKind = 6401;  // client-group membership
constexpr int kCloudClientKind = 6402;        // the clients of a search-engine cloud
constexpr int kWorkFlowKind = 7201;           // snapshot volume workflows and their operations
constexpr int kRacMemberKind = 7202;          // members of a RAC instance
constexpr int kGuidKind = 7203;
constexpr int kAddInSessionKind = 7204;
constexpr int kVsDataKind = 7205;
constexpr int kPlatformInfoKind = 7206;
constexpr int kClientFileKind = 7207;

}  // namespace ykbackend
