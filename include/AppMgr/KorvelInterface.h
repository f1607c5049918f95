// The back end's Korvel interface (AppMgrLibInterfaceType 3,
// "KorvelInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/KorvelInterface.def (one row per slot, slot 2 onwards; 0
// and 1 are the destructor pair). Its rows name only standard types;
// including this header gives the class.
//
// Slots: 2 lookupKorvel, 3 createKorvel, 4 modifyKorvel, 5 removeKorvel
// (the domain record, YKKorvel).
#pragma once

#include "AppMgr/appMgrInterfaces.h"
