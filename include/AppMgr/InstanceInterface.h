// The back end's instance interface (AppMgrLibInterfaceType 6,
// "InstInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/InstInterface.def (one row per slot, slot 2 onwards; 0
// and 1 are the destructor pair). The types its rows name are declared in
// AppMgr/appMgrInterfaceTypes.h; including this header gives the class.
//
// Slots: 2 lookupInstance, 3 updateInstance, 4 deleteAllOfInstance,
// 5 undeleteAllOfInstance, 6 loadInstanceProperties,
// 7 writeInstanceProperties, 8 removeInstanceProperties,
// 9 removeInstancePropertiesByName, 10 loadInstanceContent,
// 11 writeInstanceContent, 12 writeAGInstanceProperties.
#pragma once

#include "AppMgr/appMgrInterfaces.h"
