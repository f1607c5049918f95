// The file-replication backup set: its options.
#include "AppMgr/DerivedBackupSets.h"

#include "BackupSetPropNames.h"
#include "EvDebug.h"
#include "YKPlatformInfo.h"

namespace {
// Where the lock-data password default lives in the local configuration
// store, and its value when the store holds none.
constexpr char kLockDataPasswordSection[] = "AppMgr";
constexpr char kLockDataPasswordKey[] = "sFLRLockDataDefaultPassword";
constexpr char kLockDataPasswordFallback[] = "*";
constexpr unsigned long kDefaultSetConsistPoints = 256;
}  // namespace

FileReplicationBackupSet::FileReplicationBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
FileReplicationBackupSet::~FileReplicationBackupSet() = default;

std::string FileReplicationBackupSet::lockDataPasswordDefault()
{
    YKPlatformInfo info;
    std::string password;
    if (!info.getString(kLockDataPasswordSection, kLockDataPasswordKey, password)) password = kLockDataPasswordFallback;
    return password;
}

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#include "AppMgr/rows/FileReplicationBackupSetRows.def"

int FileReplicationBackupSet::setDestinationHostId(int hostId, void* ctx)
{
    static const char* const kLabel = "FileReplicationBackupSet::setDestinationHostId";
    clearErrors();
    int current = 0;
    getDestinationHostId(current, ctx);
    if (current != 0 && current != hostId) {
        EvEvent ev(kLabel);
        ev.Debug(kLabel, "Destination HostId is being changed from [%d] to [%d]", current, hostId);
    }
    return rowSet<int, YkPit::OnThenOff>(ykbsnames::kFrDestinationHostId, APPMGR_PROP_INT, hostId, ctx);
}

int FileReplicationBackupSet::getMaxCountConsistPoints(unsigned long& count, void* ctx)
{
    const int status = rowGet<unsigned long, YkAbsent::Keep>(ykbsnames::kFrMaxConsistPoints, APPMGR_PROP_ULONG, count,
                                                             count, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    bool isDefault = false;
    isDefaultBackupSet(isDefault, ctx);
    count = isDefault ? kDefaultSetConsistPoints : YK_DEFAULT_ULONG_PROP_VALUE;
    return keepStatus(0);
}
