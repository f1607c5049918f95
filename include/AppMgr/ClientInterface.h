// The back end's client interface (AppMgrLibInterfaceType 4,
// "ClientInterface").
//
// The client record and its installation entries, which the record
// operations exchange, are defined here.
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/ClientInterface.def (one row per slot, slot 2 onwards; 0
// and 1 are the destructor pair). The types its rows name are declared in
// AppMgr/appMgrInterfaceTypes.h; including this header gives the class.
//
// Slots: 2 lookupClient, 3 createClient, 4 modifyClient, 5 removeClient
// (the client record, YKClient); 6 getProperties, 7 setProperties,
// 8 removeProperties, 9 removePropertiesByName (the property set,
// ClientProperties); 10 getFLRpairListForDestinationVolumeGUID,
// 11 GetFRsetsWithDestClientId, 12 getClientInfoWithProperty,
// 13 getASMInstanceList, 14 getSRMAgentlessPlxType,
// 15 setPostInstallProperties, 16 getClientOwnerAssignmentValue,
// 17 setClientFSNodeData (direct queries of ClientProperties).
#pragma once

#include <string>

#include "AppMgr/appMgrInterfaces.h"

// The client record, handed by address to the back end.
struct _AppClientInfo {
    unsigned long clientId = 0;
    unsigned long KorvelId = 0;
    unsigned long KRPid = 0;
    unsigned long KRPtime = 0;
    long operatingSystemId = 0;
    unsigned long YKDPort = 0;
    unsigned long evtMgrPort = 0;
    long clientSkewTime = 0;
    unsigned long statusFlags = 0;
    unsigned long releaseId = 0;
    std::string clientName;
    std::string netHostName;
    std::string ZSHostName;
    std::string password;  // enciphered (password cipher); "" when none
    std::string clientDescription;
    std::string jobResultDirectory;
    unsigned long spaceCheckFlags = 0;
    int origKRId = 2;
    std::string GUID;
    unsigned long reserved = 0;  // the back end's; never read or written here
    unsigned long specialClientFlags = 0;
    std::string displayName;
};

// One installation entry of the client.
struct ClientPlatformInfo {
    unsigned long platformType = 0;
    std::string installDirectory;
};
