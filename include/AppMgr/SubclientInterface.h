// The back end's subclient interface (AppMgrLibInterfaceType 8,
// "SCInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/SCInterface.def (one row per slot, slot 2 onwards; 0 and
// 1 are the destructor pair). The types its rows name are declared in
// AppMgr/appMgrInterfaceTypes.h; including this header gives the class.
//
// Slots: 2 lookupSubclientById, 3 lookupSubclientByGUID, 4 updateSubclient,
// 5 loadSubclientProperties, 6 writeSubclientProperties,
// 7 removeSubclientProperties, 8 removeSubclientPropertiesByName,
// 9 loadSubclientContent, 10 writeSubclientContent, 11 writeStoreAssociations,
// 12 writeActiveDirectoryAssociations, 13 readOverlappingSubclients,
// 14 readBackupHost, 15 readPairField, 16 writePairField,
// 17 readSRMActionSubclient, 18 expandFileTypes, 19 readFSBackupsetContent,
// 20 readSmartCopySubclients, 21 writeContentGroups.
#pragma once

#include "AppMgr/appMgrInterfaces.h"
