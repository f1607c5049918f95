// The mailbox family, Notes and DB2-on-Unix backup sets.
#include "AppMgr/DerivedBackupSets.h"

#include "BackupSetPropNames.h"

// Every constructor here only passes the backup-set id up its chain. For example,
// TitaniumMBoxPubFolderBackupSet goes through Exchange2KMBoxPubFolderBackupSet and
// ExchangeMBoxPubFolderBackupSet to ExchangeMBoxBackupSet and BackupSet.
ExchangeMBoxBackupSet::ExchangeMBoxBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
ExchangeMBoxBackupSet::~ExchangeMBoxBackupSet() = default;

Exchange2000MBoxBackupSet::Exchange2000MBoxBackupSet(unsigned long backupSetId) : ExchangeMBoxBackupSet(backupSetId) {}
Exchange2000MBoxBackupSet::~Exchange2000MBoxBackupSet() = default;

ExchangeSinglorBackupSet::ExchangeSinglorBackupSet(unsigned long backupSetId) : ExchangeMBoxBackupSet(backupSetId) {}
ExchangeSinglorBackupSet::~ExchangeSinglorBackupSet() = default;

ExchangeMBoxPubFolderBackupSet::ExchangeMBoxPubFolderBackupSet(unsigned long backupSetId)
    : ExchangeMBoxBackupSet(backupSetId)
{
}
ExchangeMBoxPubFolderBackupSet::~ExchangeMBoxPubFolderBackupSet() = default;

Exchange2KMBoxPubFolderBackupSet::Exchange2KMBoxPubFolderBackupSet(unsigned long backupSetId)
    : ExchangeMBoxPubFolderBackupSet(backupSetId)
{
}
Exchange2KMBoxPubFolderBackupSet::~Exchange2KMBoxPubFolderBackupSet() = default;

TitaniumMBoxPubFolderBackupSet::TitaniumMBoxPubFolderBackupSet(unsigned long backupSetId)
    : Exchange2KMBoxPubFolderBackupSet(backupSetId)
{
}
TitaniumMBoxPubFolderBackupSet::~TitaniumMBoxPubFolderBackupSet() = default;

Exchange2KMBoxMovariBackupSet::Exchange2KMBoxMovariBackupSet(unsigned long backupSetId)
    : ExchangeMBoxBackupSet(backupSetId)
{
}
Exchange2KMBoxMovariBackupSet::~Exchange2KMBoxMovariBackupSet() = default;

TitaniumMovariBackupSet::TitaniumMovariBackupSet(unsigned long backupSetId) : Exchange2KMBoxMovariBackupSet(backupSetId) {}
TitaniumMovariBackupSet::~TitaniumMovariBackupSet() = default;

Exchange55MBoxMovariBackupSet::Exchange55MBoxMovariBackupSet(unsigned long backupSetId)
    : ExchangeMBoxBackupSet(backupSetId)
{
}
Exchange55MBoxMovariBackupSet::~Exchange55MBoxMovariBackupSet() = default;

ExchangeArchiverBackupSet::ExchangeArchiverBackupSet(unsigned long backupSetId) : ExchangeMBoxBackupSet(backupSetId) {}
ExchangeArchiverBackupSet::~ExchangeArchiverBackupSet() = default;

SharePointDocBackupSet::SharePointDocBackupSet(unsigned long backupSetId) : ExchangeMBoxBackupSet(backupSetId) {}
SharePointDocBackupSet::~SharePointDocBackupSet() = default;

// TitaniumMBoxBackupSet derives from Exchange2000MBoxBackupSet, not straight from
// ExchangeMBoxBackupSet.
TitaniumMBoxBackupSet::TitaniumMBoxBackupSet(unsigned long backupSetId) : Exchange2000MBoxBackupSet(backupSetId) {}
TitaniumMBoxBackupSet::~TitaniumMBoxBackupSet() = default;

LotusNotesBackupSet::LotusNotesBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
LotusNotesBackupSet::~LotusNotesBackupSet() = default;

LotusNotes6BackupSet::LotusNotes6BackupSet(unsigned long backupSetId) : LotusNotesBackupSet(backupSetId) {}
LotusNotes6BackupSet::~LotusNotes6BackupSet() = default;

// UnixDB2DatabaseBackupSet derives from DB2DatabaseBackupSet, so it shares that class's
// storage-policy and storage-path methods.
UnixDB2DatabaseBackupSet::UnixDB2DatabaseBackupSet(unsigned long backupSetId) : DB2DatabaseBackupSet(backupSetId) {}
UnixDB2DatabaseBackupSet::~UnixDB2DatabaseBackupSet() = default;

// The rows of the table's mailbox classes (the subclient policy's live in
// its own unit).
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
// Each YK_ROW_IN_ define marks one class whose rows the table below defines in this unit; a class
// not marked here gets none of its rows from this include.
#define YK_ROW_IN_ExchangeMBoxBackupSet YK_ROW_SELECTED
#define YK_ROW_IN_ExchangeSinglorBackupSet YK_ROW_SELECTED
#define YK_ROW_IN_LotusNotesBackupSet YK_ROW_SELECTED
#define YK_ROW_IN_SharePointDocBackupSet YK_ROW_SELECTED
#define YK_ROW_IN_TitaniumMBoxBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"

// ---- back-end queries -------------------------------------------------------

int ExchangeMBoxBackupSet::getDefaultSubclientForStore(const std::string& storeName, unsigned long& subclientId,
                                                       void* ctx)
{
    return directQuery("ExchangeMBoxBackupSet::getDefaultSubclientForStore", [&](BSInterface& iface) {
        // The back end fills subclientId for the named store of this set and is handed errorText()
        // for its message.
        return iface.getDefaultSubclientForStore(subclientId, getBackupSetId(), storeName, errorText(), ctx);
    });
}

int ExchangeMBoxBackupSet::getStoreList(std::list<std::string>& stores, void* ctx)
{
    return directQuery("ExchangeMBoxBackupSet::getStoreList", [&](BSInterface& iface) {
        // The store names of this set come from the back end, with its message going to
        // errorText().
        return iface.getStoreList(getBackupSetId(), stores, errorText(), ctx);
    });
}

int ExchangeMBoxBackupSet::getActiveDirectoryList(std::list<std::string>& stores, void* ctx)
{
    return directQuery("ExchangeMBoxBackupSet::getActiveDirectoryList", [&](BSInterface& iface) {
        // Makes the same back-end call as getStoreList, so both methods return the same list for a
        // set.
        return iface.getStoreList(getBackupSetId(), stores, errorText(), ctx);
    });
}

int ExchangeMBoxBackupSet::getWildcardExpressionList(std::list<std::string>& expressions, void* ctx)
{
    return directQuery("ExchangeMBoxBackupSet::getWildcardExpressionList", [&](BSInterface& iface) {
        // The wildcard expressions of this set come straight from the back end.
        return iface.getWildcardExpressionList(getBackupSetId(), expressions, errorText(), ctx);
    });
}

// ---- Singlor type -------------------------------------------------------------

int ExchangeSinglorBackupSet::isBackupsetType(unsigned long type, bool& value, void* ctx)
{
    // stored starts at 0, so a failed read compares 0 with type: value is false for types 1 and 2,
    // and the failure status is returned.
    unsigned long stored = 0;
    const int status = getBackupsetType(stored, ctx);
    // Example: a stored 2 gives value false for type 1 and true for type 2.
    value = stored == type;
    return status;
}

// Tests for stored type 1; isJournalMailBoxes below tests type 2, so at most one of them is true.
int ExchangeSinglorBackupSet::isUserMailBoxes(bool& value, void* ctx) { return isBackupsetType(1, value, ctx); }

int ExchangeSinglorBackupSet::isJournalMailBoxes(bool& value, void* ctx) { return isBackupsetType(2, value, ctx); }
