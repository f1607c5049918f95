// The back end's client-group interface (AppMgrLibInterfaceType 10,
// "ClientGroupInterface").
//
// The client-group record, which the record operations exchange, is
// defined here.
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/ClientGroupInterface.def (one row per slot, slot 2
// onwards; 0 and 1 are the destructor pair). The types its rows name are
// declared in AppMgr/appMgrInterfaceTypes.h; including this header gives the
// class.
//
// Slots: 2 lookupClientGroup, 3 createClientGroup, 4 updateClientGroup,
// 5 removeClientGroup (the record, YKClientGroup).
#pragma once

#include <string>

#include "AppMgr/appMgrInterfaces.h"

// The client-group record, exchanged with the back end as one structure.
struct _AppClientGroupInfo {
    unsigned long clientGroupId;
    unsigned long KorvelId;
    unsigned long userId;
    unsigned long groupFlags;
    unsigned long statusFlags;
    std::string name;
    std::string description;
    std::string GUID;
    unsigned long origKRId;
};
