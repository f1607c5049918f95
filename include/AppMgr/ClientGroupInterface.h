// The back end's client-group interface (AppMgrLibInterfaceType 10,
// "ClientGroupInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/ClientGroupInterface.def (one row per slot, slot 2
// onwards; 0 and 1 are the destructor pair). This header declares the types
// those rows name; appMgrInterfaces.h includes it before it builds the
// classes, and including this header gives the class.
//
// Slots: 2 lookupClientGroup, 3 createClientGroup, 4 updateClientGroup,
// 5 removeClientGroup (the record, YKClientGroup).
#pragma once

#include <string>

// The client-group record (defined with the client-group entity).
struct _AppClientGroupInfo;

#include "AppMgr/appMgrInterfaces.h"
