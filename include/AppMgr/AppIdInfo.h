// The identity record of one node of the configuration hierarchy (a Korvel,
// a client, an agent type, an instance, a backup set or a subclient).
#pragma once

#include <string>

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
};
