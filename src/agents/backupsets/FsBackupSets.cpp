// The file-system backup sets: FsBackupSet, its Windows, granular Active
// Directory, archiving and PostgreSQL variants.
#include "AppMgr/DerivedBackupSets.h"

#include "AppMgr/ApplProperty.h"
#include "BackupSetPropNames.h"

// Each constructor only hands the backup-set id to its base; the classes differ in the rows and
// methods defined for them.
FsBackupSet::FsBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
FsBackupSet::~FsBackupSet() = default;

Win2KFsBackupSet::Win2KFsBackupSet(unsigned long backupSetId) : FsBackupSet(backupSetId) {}
Win2KFsBackupSet::~Win2KFsBackupSet() = default;

GranADBackupSet::GranADBackupSet(unsigned long backupSetId) : FsBackupSet(backupSetId) {}
GranADBackupSet::~GranADBackupSet() = default;

WinFSMovariBackupSet::WinFSMovariBackupSet(unsigned long backupSetId) : FsBackupSet(backupSetId) {}
WinFSMovariBackupSet::~WinFSMovariBackupSet() = default;

UnixFSMovariBackupSet::UnixFSMovariBackupSet(unsigned long backupSetId) : WinFSMovariBackupSet(backupSetId) {}
UnixFSMovariBackupSet::~UnixFSMovariBackupSet() = default;

PostgreSQLBackupSet::PostgreSQLBackupSet(unsigned long backupSetId) : FsBackupSet(backupSetId) {}
PostgreSQLBackupSet::~PostgreSQLBackupSet() = default;

// ---- named settings ---------------------------------------------------------

#include "AppMgr/rows/FsBackupSetRows.def"

// A stored value, or any failure other than absence, is returned straight from the read.
int FsBackupSet::hasPre70SystemStateArchiveFiles(bool& value, void* ctx)
{
    const int status = rowGet<bool, YkAbsent::NotFound>(ykbsnames::kPre70SystemStateArchiveFiles, APPMGR_PROP_BOOL,
                                                         value, false, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    // Absent: false. What is read as of a reference time is history, so the
    // default is written back only for the present.
    keepStatus(0);
    if (getRefTime() != nullptr) return 0;
    // The status of the write becomes the result of the read.
    return setPre70SystemStateArchiveFiles(false, ctx);
}

// ---- creation defaults ------------------------------------------------------

int FsBackupSet::writeBoolDefaults(std::initializer_list<std::pair<const std::string*, bool>> defaults,
                                   std::string& errText, void* ctx)
{
    // Builds one bool property per pair, in the order given, and hands them all to writeDefaults
    // in a single call whose status is returned.
    PropertiesList list;
    for (const auto& d : defaults) list.addToPropList(ApplNativeProperty(*d.first, APPMGR_PROP_BOOL, d.second, 0));
    return writeDefaults(list, errText, ctx);
}

int FsBackupSet::createDefaults(std::string& errText, void* ctx)
{
    // The base file-system set starts with the change journal off.
    return writeBoolDefaults({{&ykbsnames::kUseChangeJournal, false}}, errText, ctx);
}

int Win2KFsBackupSet::createDefaults(std::string& errText, void* ctx)
{
    // The Windows set starts with the change journal on and the pre-70 system-state flag
    // explicitly false.
    return writeBoolDefaults(
        {{&ykbsnames::kUseChangeJournal, true}, {&ykbsnames::kPre70SystemStateArchiveFiles, false}}, errText, ctx);
}
