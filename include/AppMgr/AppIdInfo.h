// The identity record of one node of the configuration hierarchy (a Korvel,
// a client, an agent type, an instance, a backup set or a subclient), and
// the callback the back end calls after it has created a node.
#pragma once

#include <string>
#include <type_traits>

// A plain record without virtual operations; copied member by member. An id
// of 0 means that the id is not given.
struct AppIdInfo {
    unsigned long appId = 0;
    unsigned long dataArchiveGroupId = 0;
    unsigned long indexArchiveGroupId = 0;
    unsigned long korvelId = 0;
    unsigned long clientId = 0;
    unsigned long appTypeId = 0;
    unsigned long instanceId = 0;
    unsigned long backupSetId = 0;
    unsigned long subclientId = 0;
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    // How the node is named: 0 when no complete form is given.
    int accessMode = 0;

    // Derives accessMode from the fields (2 to 6, else 0; never 1).
    void setAccessMode();
};
static_assert(!std::is_polymorphic_v<AppIdInfo>, "AppIdInfo is a plain record");
static_assert(sizeof(unsigned long) == 8, "ids keep 64 bits");

// Called by the back end, inside its create operation, on the object that
// asked for the node.
class AppIdCallBack {
public:
    virtual int postCreateCallBack(int number, std::string text, void* ctx, unsigned long level) = 0;

protected:
    ~AppIdCallBack() = default;
};
