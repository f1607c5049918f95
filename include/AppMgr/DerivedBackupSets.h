// The agent-specific backup-set classes: typed views of the named properties
// that BackupSet keeps in the backup set's property cache. None holds data
// of its own: status, error text, property-write flag and cache are the
// base's. Most accessors are rows of the family tables under
// AppMgr/rows/ (FsBackupSetRows.def, DB2BackupSetRows.def,
// VirtualServerBackupSetRows.def, CloudBackupSetRows.def,
// SmallBackupSetRows.def); a getter answers its row's default with status 0
// when nothing is stored, and any other failure leaves the caller's value.
#pragma once

#include <initializer_list>
#include <list>
#include <string>
#include <utility>

#include "AppMgr/BackupSet.h"
#include "AppMgr/appMgrFLRdbDefines.h"

// ---- File-system backup sets ------------------------------------------------

class FsBackupSet : public BackupSet {
public:
    explicit FsBackupSet(unsigned long backupSetId);
    ~FsBackupSet() override;

    // The base's setMyBackupset(ctx) and clearMyBackupset(ctx) keep working
    // on the flags word's bit; isMyBackupset reads "My Backupset" instead.
    using BackupSet::setMyBackupset;

    // "Use Change Journal" = false, in one write; errText receives what the
    // write left as error text.
    int createDefaults(std::string& errText, void* ctx) override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_SECTION
    // Whether "Pre 7.0 System State Archive Files Exist" is set. Absent
    // without a reference time: false, "0" is written back and the write's
    // status answers; absent with a reference time: false, status 0, nothing
    // written.
    virtual int hasPre70SystemStateArchiveFiles(bool& value, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
#define YK_ROW_VIRTUAL
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE override
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

protected:
    // The creation defaults: one bool record per (key, value), in order, sent
    // in one write.
    int writeBoolDefaults(std::initializer_list<std::pair<const std::string*, bool>> defaults,
                          std::string& errText, void* ctx);
};

class Win2KFsBackupSet : public FsBackupSet {
public:
    explicit Win2KFsBackupSet(unsigned long backupSetId);
    ~Win2KFsBackupSet() override;
    // "Use Change Journal" = true, then "Pre 7.0 System State Archive Files
    // Exist" = false, in one write.
    int createDefaults(std::string& errText, void* ctx) override;
};

class GranADBackupSet : public FsBackupSet {
public:
    explicit GranADBackupSet(unsigned long backupSetId);
    ~GranADBackupSet() override;
};

class WinFSMovariBackupSet : public FsBackupSet {
public:
    explicit WinFSMovariBackupSet(unsigned long backupSetId);
    ~WinFSMovariBackupSet() override;
};

class UnixFSMovariBackupSet : public WinFSMovariBackupSet {
public:
    explicit UnixFSMovariBackupSet(unsigned long backupSetId);
    ~UnixFSMovariBackupSet() override;
};

class PostgreSQLBackupSet : public FsBackupSet {
public:
    explicit PostgreSQLBackupSet(unsigned long backupSetId);
    ~PostgreSQLBackupSet() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 5)
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Virtual server ---------------------------------------------------------

class VirtualServerBackupSet : public FsBackupSet {
public:
    explicit VirtualServerBackupSet(unsigned long backupSetId);
    ~VirtualServerBackupSet() override;

    // The guest-host lists are wide texts stored as UTF-8: a list with no
    // UTF-8 form is refused with YK_UCS2_TO_UTF8_CONV_FAILED and nothing is
    // written; a stored text that is not UTF-8 answers
    // YK_UTF8_TO_UCS2_CONV_FAILED and leaves the caller's list.
    // setESXautodiscoverType and setBackupType raise the property-write flag
    // for good.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/VirtualServerBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- DB2 --------------------------------------------------------------------

class DB2DatabaseBackupSet : public BackupSet {
public:
    explicit DB2DatabaseBackupSet(unsigned long backupSetId);
    ~DB2DatabaseBackupSet() override;

    // The stored form of a list of storage paths: each path with its blanks
    // and plus signs escaped (transform_string_encode, blank, '+'), joined by
    // '?'. A path holding '?' has no stored form: false.
    static bool encodeStoragePaths(const std::list<std::string>& paths, std::string& text);
    // Appends the paths of a stored text to paths (an empty text holds none).
    static void decodeStoragePaths(const std::string& text, std::list<std::string>& paths);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/DB2BackupSetRows.def"
#undef YK_ROW_SECTION
    // The default storage policies: the association check is asked first
    // (without the caller's context). Refused: the check's code (0x50000012),
    // or YK_APPMGR_GENERIC_ERROR when it gave none, is stored and returned
    // and nothing is written. Allowed with the warning 0x500000cb: the code
    // is copied to *warning (when given) and the write goes on.
    virtual int setDefaultIndexSP(const int& policyId, void* ctx, int* warning);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/DB2BackupSetRows.def"
#undef YK_ROW_SECTION
    virtual int setDefaultCommandLineSP(const int& policyId, void* ctx, int* warning);
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/DB2BackupSetRows.def"
#undef YK_ROW_SECTION
    // Appends the stored paths to paths (kept as they are when none are
    // stored).
    virtual int getStoragePaths(std::list<std::string>& paths, void* ctx);
    // Writes the paths with the property-write flag raised, and leaves the
    // flag false. A path holding '?' refuses the list: YK_INVALID_DATA,
    // nothing written, the flag as it was.
    virtual int setStoragePaths(std::list<std::string> paths, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/DB2BackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    int setStoragePolicy(const std::string& key, int policyId, void* ctx, int* warning);
};

// ---- Cloud connector, cloud apps, Salesforce ------------------------------

class CloudConnectorBackupSet : public BackupSet {
public:
    explicit CloudConnectorBackupSet(unsigned long backupSetId);
    ~CloudConnectorBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/CloudBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class CloudAppsBackupSet : public BackupSet {
public:
    explicit CloudAppsBackupSet(unsigned long backupSetId);
    ~CloudAppsBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/CloudBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class SalesforceBackupSet : public CloudAppsBackupSet {
public:
    explicit SalesforceBackupSet(unsigned long backupSetId);
    ~SalesforceBackupSet() override;

    // The tokens, deciphered on read with the password cipher; a token the
    // cipher does not take reads back as stored. A failed read empties the
    // caller's text and answers its status.
    int getAPIToken(std::string& token, void* ctx);
    int getRefreshToken(std::string& token, void* ctx);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/CloudBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    int readToken(const std::string& key, std::string& token, void* ctx);
};

// ---- SAP HANA, Hadoop, distributed system ---------------------------------

class SAPHANABackupSet : public BackupSet {
public:
    explicit SAPHANABackupSet(unsigned long backupSetId);
    ~SAPHANABackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/SmallBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class HadoopAppsBackupSet : public BackupSet {
public:
    explicit HadoopAppsBackupSet(unsigned long backupSetId);
    ~HadoopAppsBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/SmallBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class DistributedSystemBackupSet : public BackupSet {
public:
    explicit DistributedSystemBackupSet(unsigned long backupSetId);
    ~DistributedSystemBackupSet() override;
};

// ---- SharePoint Office 365, directory -------------------------------------

class SharePointOffice365BackupSet : public BackupSet {
public:
    explicit SharePointOffice365BackupSet(unsigned long backupSetId);
    ~SharePointOffice365BackupSet() override;

    // One entry per user: a property named by the user text (names match
    // without regard to case, so a user text equal to another setting's key
    // addresses that setting), type code 137. An absent entry answers
    // YK_CONTENT_NOT_FOUND and leaves info as it was.
    int getSharePointOffice365UserInfo(std::string user, std::string& info, void* ctx);
    int setSharePointOffice365UserInfo(std::string user, std::string info, void* ctx);
    int removeSharePointOffice365UserInfo(std::string user, void* ctx);
};

class AzureActiveDirectoryBackupSet : public BackupSet {
public:
    explicit AzureActiveDirectoryBackupSet(unsigned long backupSetId);
    ~AzureActiveDirectoryBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/SmallBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Mailbox family ---------------------------------------------------------
// The store, wildcard and directory lists and the default subclient of a
// store are the back end's: each query asks it once on the direct road,
// hands the caller's list or id to it unchanged (a list is not cleared
// first) and answers its status, with the error text it wrote. No interface
// object: YK_GET_INTERFACE_FAILED, the caller's value untouched.

class ExchangeMBoxBackupSet : public BackupSet {
public:
    explicit ExchangeMBoxBackupSet(unsigned long backupSetId);
    ~ExchangeMBoxBackupSet() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
    virtual int getDefaultSubclientForStore(const std::string& storeName, unsigned long& subclientId, void* ctx);
    virtual int getStoreList(std::list<std::string>& stores, void* ctx);
    // The store list under another name: the same query.
    virtual int getActiveDirectoryList(std::list<std::string>& stores, void* ctx);
    virtual int getWildcardExpressionList(std::list<std::string>& expressions, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class Exchange2000MBoxBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit Exchange2000MBoxBackupSet(unsigned long backupSetId);
    ~Exchange2000MBoxBackupSet() override;
};

// A user-mailbox (type 1, the default) or journal-mailbox (type 2) backup
// set of the combined backup-and-archive agent.
class ExchangeSinglorBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit ExchangeSinglorBackupSet(unsigned long backupSetId);
    ~ExchangeSinglorBackupSet() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
    // Whether the stored type is 1 (2): false on any other type, and on a
    // failed read, whose status answers.
    int isUserMailBoxes(bool& value, void* ctx);
    int isJournalMailBoxes(bool& value, void* ctx);

private:
    int isBackupsetType(unsigned long type, bool& value, void* ctx);
};

class ExchangeMBoxPubFolderBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit ExchangeMBoxPubFolderBackupSet(unsigned long backupSetId);
    ~ExchangeMBoxPubFolderBackupSet() override;
};

class Exchange2KMBoxPubFolderBackupSet : public ExchangeMBoxPubFolderBackupSet {
public:
    explicit Exchange2KMBoxPubFolderBackupSet(unsigned long backupSetId);
    ~Exchange2KMBoxPubFolderBackupSet() override;
};

class TitaniumMBoxPubFolderBackupSet : public Exchange2KMBoxPubFolderBackupSet {
public:
    explicit TitaniumMBoxPubFolderBackupSet(unsigned long backupSetId);
    ~TitaniumMBoxPubFolderBackupSet() override;
};

class Exchange2KMBoxMovariBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit Exchange2KMBoxMovariBackupSet(unsigned long backupSetId);
    ~Exchange2KMBoxMovariBackupSet() override;
};

class TitaniumMovariBackupSet : public Exchange2KMBoxMovariBackupSet {
public:
    explicit TitaniumMovariBackupSet(unsigned long backupSetId);
    ~TitaniumMovariBackupSet() override;
};

class Exchange55MBoxMovariBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit Exchange55MBoxMovariBackupSet(unsigned long backupSetId);
    ~Exchange55MBoxMovariBackupSet() override;
};

class ExchangeArchiverBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit ExchangeArchiverBackupSet(unsigned long backupSetId);
    ~ExchangeArchiverBackupSet() override;
};

class SharePointDocBackupSet : public ExchangeMBoxBackupSet {
public:
    explicit SharePointDocBackupSet(unsigned long backupSetId);
    ~SharePointDocBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 6)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class TitaniumMBoxBackupSet : public Exchange2000MBoxBackupSet {
public:
    explicit TitaniumMBoxBackupSet(unsigned long backupSetId);
    ~TitaniumMBoxBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 7)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Notes, DB2 on Unix -------------------------------------------------------

// "Enable Dicovery" is the mailbox backup sets' discovery switch as well.
class LotusNotesBackupSet : public BackupSet {
public:
    explicit LotusNotesBackupSet(unsigned long backupSetId);
    ~LotusNotesBackupSet() override;
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 5)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class LotusNotes6BackupSet : public LotusNotesBackupSet {
public:
    explicit LotusNotes6BackupSet(unsigned long backupSetId);
    ~LotusNotes6BackupSet() override;
};

class UnixDB2DatabaseBackupSet : public DB2DatabaseBackupSet {
public:
    explicit UnixDB2DatabaseBackupSet(unsigned long backupSetId);
    ~UnixDB2DatabaseBackupSet() override;
};

// ---- Subclient policy -------------------------------------------------------

// A subclient policy, stored as a backup set of its own: created and removed
// through the back end, its settings kept as backup-set properties.
class SubclientPolicy : public BackupSet {
public:
    // By id (the agent type 0).
    explicit SubclientPolicy(unsigned long backupSetId);
    // A policy to create: id 0, the whole name (a NUL byte included),
    // trimmed of white space at both ends.
    SubclientPolicy(const std::string& name, int agentType);
    ~SubclientPolicy() override;

    // Creates the policy under its name (the object then carries the new
    // id) and stores the agent type; answers the write's status. An empty
    // name: YK_SUBCLIENT_POLICY_CREATION_FAILED with its text, nothing sent
    // (that status is not kept as the object's). A name holding a NUL byte
    // cannot be stored: YK_INVALID_DATA with "Invalid data." kept as the
    // object's status, the back end not reached.
    virtual int create(void* ctx);
    // Looks the policy up, then removes it under the id the lookup left.
    virtual int remove(void* ctx);
    // The looked-up name (getBackupSetName).
    virtual int getSubclientPolicyName(std::string& name, void* ctx);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 8)
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    int agentType_ = 0;
};

// ---- File replication -------------------------------------------------------

// One replication set; its options are named properties of the backup set.
// Text setters store the text exactly as given; the lock-data password is
// stored as the caller gives it, neither ciphered nor deciphered.
class FileReplicationBackupSet : public BackupSet {
public:
    explicit FileReplicationBackupSet(unsigned long backupSetId);
    ~FileReplicationBackupSet() override;

    // What getLockDataPassword answers when nothing is stored: the local
    // configuration store's setting, else "*". Never logged.
    static std::string lockDataPasswordDefault();

    // ---- Queries the back end answers -----------------------------------
    // Each asks once on the direct road (one interface object per call, no
    // repeat on fallback) and answers the back end's status; the
    // out-arguments hold exactly what the back end wrote (neither preset nor
    // cleared). The back end hands back no error text. No interface object:
    // YK_GET_INTERFACE_FAILED, nothing touched.
    //
    // Whether the new pair (the two texts) conflicts with an existing one;
    // the two records describe the conflict.
    virtual int doesNewPairConflict(bool& conflict, const std::string& source, const std::string& destination,
                                    DataPairConflict& first, DataPairConflict& second, void* ctx);
    // The data-interface pair: first goes in by value and is never written.
    virtual int getFRdataInterfacePair(unsigned long& first, unsigned long& second, std::string& firstText,
                                       std::string& secondText, void* ctx);
    // The time of the set's last transfer.
    virtual int getLastSetXferUTC(int& time, void* ctx);
    // System-state information for number and text (not the set's id),
    // appended to infos; the caller's context is not passed on.
    int getFLRSystemStateInfo(unsigned long number, std::string text, std::list<FLRSystemStateInfo>& infos,
                              void* ctx);

    // Whether the block-level snapshot driver (package 1007) is installed on
    // the destination host, asked of that client's properties (client 0 when
    // no destination is stored; the caller's context is not passed on). A
    // failed read of the host id answers its status, installed untouched.
    int isVorticInstalledOnDestination(bool& installed, void* ctx);
    // Stores the date, in seconds since the epoch, under the key of its
    // change type (type code 10), with the property-write flag lowered for
    // the write and put back after it. Another change type: YK_INVALID_DATA,
    // nothing written, and the object's status left at 0.
    int setChangeTimeStamp(ChangeRefTime& change, void* ctx);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#include "AppMgr/rows/FileReplicationBackupSetRows.def"
#include "AppMgr/rows/YkRowsDeclareEnd.h"
    // Logs a change from a stored non-zero id to another, and writes with
    // the property-write flag raised, leaving it false.
    int setDestinationHostId(int hostId, void* ctx);
    // Absent: 256 for the default backup set, else 0 (also when the record
    // cannot be read), with status 0.
    int getMaxCountConsistPoints(unsigned long& count, void* ctx);
};
