// The back end's backup-set interface (AppMgrLibInterfaceType 7,
// "BSInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/BSInterface.def (one row per slot, slot 2 onwards; 0 and
// 1 are the destructor pair). The types its rows name are declared in
// AppMgr/appMgrInterfaceTypes.h; including this header gives the class.
//
// Slots: 2 lookupBackupSet, 3 updateBackupSet (the record, BackupSet);
// 6 setSubclientPolicyId, 7 reassociateSubclientPolicy,
// 8 UpdateAssocBackupset, 9 CloneSubclientPolicy (subclient policies);
// 10 deleteAllBackupSet, 11 undeleteAllBackupSet;
// 12 loadBackupSetProperties, 13 writeBackupSetProperties,
// 14 removeBackupSetProperties, 15 removeBackupSetPropertiesByName (the
// property road); 4 createBackupSet, 5 deleteBackupSet; 16 to 18 the
// mailbox stores, 19 to 22 file replication; 23 getClientIdForBackupSet.
#pragma once

#include "AppMgr/appMgrInterfaces.h"
