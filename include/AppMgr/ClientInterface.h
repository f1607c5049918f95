// The back end's client interface (AppMgrLibInterfaceType 4,
// "ClientInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/ClientInterface.def (one row per slot, slot 2 onwards;
// 0 and 1 are the destructor pair). This header declares the types those
// rows name; appMgrInterfaces.h includes it before it builds the classes, and
// including this header gives the class.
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

#include <list>
#include <string>

class ApplProperty;
class PropCallBack;
// The client record and one of its per-platform installation entries
// (defined with the client entity).
struct _AppClientInfo;
struct ClientPlatformInfo;

#include "AppMgr/appMgrInterfaces.h"
