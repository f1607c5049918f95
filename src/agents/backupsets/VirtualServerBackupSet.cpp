// The virtual-server backup set: guest-host selection lists of automatic
// discovery (wide texts stored as UTF-8) and the discovery settings.
#include "AppMgr/DerivedBackupSets.h"

#include "BackupSetPropNames.h"

VirtualServerBackupSet::VirtualServerBackupSet(unsigned long backupSetId) : FsBackupSet(backupSetId) {}
VirtualServerBackupSet::~VirtualServerBackupSet() = default;

#include "AppMgr/rows/VirtualServerBackupSetRows.def"
