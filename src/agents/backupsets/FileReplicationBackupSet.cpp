// The file-replication backup set: its options, the queries the back end
// answers, and the change time stamps.
#include "AppMgr/DerivedBackupSets.h"

#include "AppMgr/ClientProperties.h"
#include "AppMgr/SubclientTypes.h"  // YK_CHANGE_TYPE_*
#include "BackupSetPropNames.h"
#include "EvDebug.h"
#include "YKPlatformInfo.h"

namespace {
// Where the lock-data password default lives in the local configuration
// store, and its value when the store holds none.
constexpr char kLockDataPasswordSection[] = "AppMgr";
// lockDataPasswordDefault reads this through YKPlatformInfo on every call; nothing is cached.
constexpr char kLockDataPasswordKey[] = "sFLRLockDataDefaultPassword";
constexpr char kLockDataPasswordFallback[] = "*";
// getMaxCountConsistPoints reports this count for the default backup set when no count is stored;
// other sets get YK_DEFAULT_ULONG_PROP_VALUE.
constexpr unsigned long kDefaultSetConsistPoints = 256;
// The block-level snapshot driver's package.
constexpr unsigned long kVorticPackage = 1007;

// The key of a change time stamp; null for a change type that keeps none.
const std::string* changeTimeKey(int changeType)
{
    // Five change types have a key. Any other gives null, and setChangeTimeStamp then refuses the
    // change with YK_INVALID_DATA.
    switch (changeType) {
    case YK_CHANGE_TYPE_PRE_COMMAND: return &ykbsnames::kFrLastPreCmdChange;
    case YK_CHANGE_TYPE_POST_COMMAND: return &ykbsnames::kFrLastPostCmdChange;
    case YK_CHANGE_TYPE_CONTENT: return &ykbsnames::kFrLastContentChange;
    case YK_CHANGE_TYPE_DATA_ARCHIVE_GROUP: return &ykbsnames::kFrLastDataArchChange;
    case YK_CHANGE_TYPE_INDEX_ARCHIVE_GROUP: return &ykbsnames::kFrLastIdxArchChange;
    default: return nullptr;
    }
}
}  // namespace

FileReplicationBackupSet::FileReplicationBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
FileReplicationBackupSet::~FileReplicationBackupSet() = default;

std::string FileReplicationBackupSet::lockDataPasswordDefault()
{
    YKPlatformInfo info;
    std::string password;
    // When getString answers false, the fallback "*" is returned instead.
    if (!info.getString(kLockDataPasswordSection, kLockDataPasswordKey, password)) password = kLockDataPasswordFallback;
    return password;
}

#include "AppMgr/rows/FileReplicationBackupSetRows.def"

int FileReplicationBackupSet::setDestinationHostId(int hostId, void* ctx)
{
    static const char* const kLabel = "FileReplicationBackupSet::setDestinationHostId";
    clearErrors();
    int current = 0;
    // The current id is read only to decide on the debug event. Its status is ignored, and a
    // failed read leaves current at 0 so nothing is logged.
    getDestinationHostId(current, ctx);
    // Logs only a real change of an id already set: 5 to 7 logs, but 0 to 7 or 7 to 7 does not.
    // The write below happens in every case.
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
    // Any answer but absent, failure included, is returned as is, with count as the read left it.
    if (status != YK_PROP_NOT_FOUND) return status;
    bool isDefault = false;
    // The status of isDefaultBackupSet is ignored; if the call fails, isDefault stays false and
    // the ordinary default applies.
    isDefaultBackupSet(isDefault, ctx);
    count = isDefault ? kDefaultSetConsistPoints : YK_DEFAULT_ULONG_PROP_VALUE;
    // An absent row is reported as success.
    return keepStatus(0);
}

// ---- Queries the back end answers -------------------------------------------

int FileReplicationBackupSet::doesNewPairConflict(bool& conflict, const std::string& source,
                                                  const std::string& destination, DataPairConflict& first,
                                                  DataPairConflict& second, void* ctx)
{
    return directQuery("FileReplicationBackupSet::doesNewPairConflict", [&](BSInterface& iface) {
        // The back end fills conflict and both pair descriptions for this set's id.
        return iface.isNewPairConflicting(getBackupSetId(), conflict, source, destination, first, second, ctx);
    });
}

int FileReplicationBackupSet::getFRdataInterfacePair(unsigned long& first, unsigned long& second,
                                                     std::string& firstText, std::string& secondText, void* ctx)
{
    return directQuery("FileReplicationBackupSet::getFRdataInterfacePair", [&](BSInterface& iface) {
        std::string scratch;  // the back end's own, discarded
        return iface.getDataInterfacePair(first, getBackupSetId(), second, firstText, secondText, scratch, ctx);
    });
}

int FileReplicationBackupSet::getLastSetXferUTC(int& time, void* ctx)
{
    return directQuery("FileReplicationBackupSet::getLastSetXferUTC", [&](BSInterface& iface) {
        return iface.getLastTransferTime(getBackupSetId(), time, ctx);
    });
}

int FileReplicationBackupSet::getFLRSystemStateInfo(unsigned long number, std::string text,
                                                    std::list<FLRSystemStateInfo>& infos, void* /*ctx*/)
{
    return directQuery("FileReplicationBackupSet::getFLRSystemStateInfo", [&](BSInterface& iface) {
        // The caller's ctx is not passed on; the back end gets nullptr.
        return iface.getSystemStateInfo(number, text, infos, nullptr);
    });
}

// ---- Destination host and change time stamps ----------------------------------

int FileReplicationBackupSet::isVorticInstalledOnDestination(bool& installed, void* ctx)
{
    // The host id is read whole (signed 64-bit) and widened with its sign to
    // the client id.
    long hostId = 0;
    const int status =
        rowGet<long, YkAbsent::Default>(ykbsnames::kFrDestinationHostId, APPMGR_PROP_INT, hostId, 0L, 0, ctx);
    // A failed read of the host id stops before any client lookup; an absent row reads as 0 under
    // YkAbsent::Default.
    if (status != 0) return status;
    return guarded("FileReplicationBackupSet::isVorticInstalledOnDestination", [&] {
        // The destination host's client properties answer whether the package is installed there,
        // also with a null context.
        ClientProperties destination(static_cast<unsigned long>(hostId));
        return destination.isInstalled(kVorticPackage, installed, nullptr);
    });
}

int FileReplicationBackupSet::setChangeTimeStamp(ChangeRefTime& change, void* ctx)
{
    clearErrors();
    const std::string* key = changeTimeKey(change.getChangeType());
    // An unknown change type returns YK_INVALID_DATA at once, with nothing written and no status
    // kept.
    if (key == nullptr) return YK_INVALID_DATA;
    // The time is stored as the signed value of toUnixTime, under the key of its change type.
    return rowSet<long, YkPit::Off>(*key, APPMGR_PROP_ULONG, change.toUnixTime(), ctx);
}
