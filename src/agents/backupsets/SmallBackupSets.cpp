// The SAP HANA, Hadoop, distributed-system, SharePoint Office 365 and
// directory backup sets.
#include "AppMgr/DerivedBackupSets.h"

#include "BackupSetPropNames.h"

// Each of these five constructors only hands the id to BackupSet, and each destructor is
// defaulted; the row accessors come from the row table included below.
SAPHANABackupSet::SAPHANABackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
SAPHANABackupSet::~SAPHANABackupSet() = default;

HadoopAppsBackupSet::HadoopAppsBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
HadoopAppsBackupSet::~HadoopAppsBackupSet() = default;

DistributedSystemBackupSet::DistributedSystemBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
DistributedSystemBackupSet::~DistributedSystemBackupSet() = default;

SharePointOffice365BackupSet::SharePointOffice365BackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
SharePointOffice365BackupSet::~SharePointOffice365BackupSet() = default;

AzureActiveDirectoryBackupSet::AzureActiveDirectoryBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
AzureActiveDirectoryBackupSet::~AzureActiveDirectoryBackupSet() = default;

#include "AppMgr/rows/SmallBackupSetRows.def"

// ---- per-user entries -------------------------------------------------------

int SharePointOffice365BackupSet::getSharePointOffice365UserInfo(std::string user, std::string& info, void* ctx)
{
    // info is passed both as the target and as the default, so a user with no entry leaves the
    // caller's info as it came in.
    const int status = rowGet<std::string, YkAbsent::Keep>(user, APPMGR_PROP_O365_USER, info, info, 0, ctx);
    // Only a missing property is turned into YK_CONTENT_NOT_FOUND and kept as the object's status;
    // any other result, 0 included, is returned unchanged.
    return status == YK_PROP_NOT_FOUND ? keepStatus(YK_CONTENT_NOT_FOUND) : status;
}

int SharePointOffice365BackupSet::setSharePointOffice365UserInfo(std::string user, std::string info, void* ctx)
{
    return rowSet<std::string>(user, APPMGR_PROP_O365_USER, info, ctx);
}

int SharePointOffice365BackupSet::removeSharePointOffice365UserInfo(std::string user, void* ctx)
{
    // Clearing first means the status kept below comes from this removal alone.
    clearErrors();
    return keepStatus(rowRemove(user, APPMGR_PROP_O365_USER, ctx));
}
