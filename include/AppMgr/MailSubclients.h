// The subclient classes of the mail and groupware agents: MsExchangeSubclient
// (over the SQL Server subclient) and the classes built on it.
//
// Every setting is one named property of the subclient, read from its
// property cache (loaded on first use) and written through it to the back
// end at once. Each accessor clears the errors first, stores its status with
// the error text and returns it; a getter meets an absent property as its
// row says (AppMgr/rows/MailSubclientRows.def: its default with status 0,
// its default with YK_PROP_NOT_FOUND, or the caller's value kept with
// YK_PROP_NOT_FOUND) and leaves the caller's value as it was on any other
// failure. Passwords and PST texts are stored and returned as given and
// never logged.
//
// Class tree (application types the node factories build each for):
//   MsExchangeSubclient (8, 9, 26, 27) > MsExchange2000Subclient (14, 15, 30,
//     31) > TitaniumSubclient (53, 105)
//   MsExchangeSubclient > MSExchangeMBoxPubFolderSubclient (35) >
//     MSXchg2KMBoxPubFolderSubclient (44) > TitaniumMBoxPubFolderSubclient (55)
//   MsExchangeSubclient > MsSharePointDBSubclient (32) >
//     MsSharePointV2DBSubclient (69)
//   MsExchangeSubclient > MsSharePointDocSubclient (46, 78) >
//     MsSharePointMVSubclient (89)
//   MsExchangeSubclient > GroupwiseSubclient (71), AzureActiveDirectorySubclient
//     (139)
//   MsExchangeSubclient > MsXchg55MBoxMovariSubclient (57) >
//     MsXchg2KMBoxMovariSubclient (45) > TitaniumMBoxMovariSubclient (56),
//     MSExchangePubFolderMVSubclient (82), MsXchgArchiverSubclient (54, 67,
//     68, 137)
//   MsXchg55MBoxMovariSubclient > LotusNotesMVSubclient (90)
//   SubclientConf > LotusNotesSubclient (6, 7, 51, 52) > LotusNotes6Subclient
//     (59, 60, 77)
// ExchangeSinglorSubclient (over MsExchangeSubclient) is built by its
// callers only.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "AppMgr/MsSqlSubclient.h"
#include "AppMgr/YKDate.h"
#include "QMMessageClasses.h"
#include "AppMgr/rows/YkRows.h"

// ---- Declarations of each class's rows: a class body defines
// YK_ROW_IN_<Class> and includes AppMgr/rows/MailSubclientRuns.h.
#define YK_ROWS_KEEP
#define YK_MAIL_SET_PARAMS_Plain(fn, T) fn(T value, void* ctx)
#define YK_MAIL_SET_PARAMS_Fixed(fn, T) fn(void* ctx)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_IN(Class, YK_MAIL_VIRTUAL int fn(T& value, void* ctx) YK_MAIL_OVERRIDE;)
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_ROW_IN(Class, YK_MAIL_VIRTUAL int YK_MAIL_SET_PARAMS_##how(fn, T) YK_MAIL_OVERRIDE;)
#define YK_ROW_REMOVE(Class, fn, name, code, how) YK_ROW_IN(Class, YK_MAIL_VIRTUAL int fn(void* ctx) YK_MAIL_OVERRIDE;)
#define YK_ROW_OWN(Class, fn, params) YK_ROW_IN(Class, YK_MAIL_VIRTUAL int fn params YK_MAIL_OVERRIDE;)

// The Exchange subclient. Beyond the rows:
//   - the like-archiving flag lives in memory only (constructor,
//     setIsLikeMV); its one reader is isAutoAddNewMailBoxToDefault;
//   - getMVRuleFlag leaves the caller's value and answers YK_PROP_NOT_FOUND
//     when no rule flag is stored, so on every class of this family the
//     packaged image-archiving rule set (setImageArchivingOEMDefaultsFromTKR)
//     stops at its first step with YK_PROP_NOT_FOUND until a rule flag is
//     stored; setMVRuleFlag writes with the preserve-PIT flag as it stands;
//   - setBackupLevel takes 1, 2 or 4 only: any other level is YK_INVALID_DATA
//     with "Invalid data.", nothing written;
//   - the three DAG copy readers test bit 1, 2 or 4 of "DAG Backup Copy
//     option" (absent: true, false, false); another failure gives false;
//   - isAutoAddNewMailBoxToDefault / setAutoAddNewMailBoxToDefault: only the
//     default subclient reads or writes the switch (the record is looked up
//     first); any other gives false / writes nothing, with the lookup's
//     status (0 when it is simply not the default one). Absent: the negation
//     of the like-archiving flag;
//   - the event-check time is kept as seconds since the epoch, all 64 bits;
//     absent or unreadable, the epoch (a failed read keeps its status);
//   - the list getters append the stored items (each decoded for ' '/'+'),
//     except getFoldersToMigrateList, which empties the caller's list first
//     whatever the outcome; absent adds nothing (status 0). The list setters
//     store the encoded items joined by one space;
//   - setStoreAssociations / setActiveDirectoryAssociations hand the list
//     unchanged to the back end (operations 11 and 12 of the subclient
//     interface, fetched through getSCInterface, no repeat) and write
//     nothing to the cache; they leave the record's looked-up state as it
//     was, so a later update still carries the stored name and flags;
//   - the Exchange filters are content list 5: the filter members neither
//     clear nor store the status, they answer the content layer's;
//   - the quota warning texts read, when absent, the localized text of their
//     message (GetLocalizedMessageRaw, locale of the event log) with status
//     0, also when that text is one of the failure texts;
//   - setPSTMailboxGuids writes component property 2300 (component type 6)
//     of the subclient through ComponentLookup; it does not clear the status
//     first.
class MsExchangeSubclient : public MsSqlSubclient {
public:
    MsExchangeSubclient(unsigned long subclientId, bool likeArchiving);
    ~MsExchangeSubclient() override;
    void setIsLikeMV(bool likeArchiving) { likeArchiving_ = likeArchiving; }
#define YK_ROW_IN_MsExchangeSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_MsExchangeSubclient

    int getStoreAssociations(std::list<std::string>& stores, void* ctx);
    int getActiveDirectoryAssociations(std::list<std::string>& directories, void* ctx);
    int getWilcardExpAssociation(std::list<std::string>& expressions, void* ctx);
    int SetWilcardExpAssociation(const std::list<std::string>& expressions, void* ctx);
    int getFoldersToMigrateList(std::list<std::string>& folders, void* ctx);
    int setFoldersToMigrateList(std::list<std::string> folders, void* ctx);
    int getFoldersToExcludeList(std::list<std::string>& folders, void* ctx);
    int setFoldersToExcludeList(std::list<std::string> folders, void* ctx);
    int setStoreAssociations(const std::list<std::string>& stores, void* ctx);
    int setActiveDirectoryAssociations(const std::list<std::string>& directories, void* ctx);

    int getExchangeFilters(BackupContent& filters, void* ctx);
    int updateExchangeFilters(const BackupContent& add, const BackupContent& del, void* ctx);
    int addToExchangeFilters(const BackupContent& add, void* ctx);
    int removeFromExchangeFilters(const BackupContent& del, void* ctx);

    int getQuotaNearWarningSubject(std::string& text, void* ctx);
    int getQuotaNearWarningBody(std::string& text, void* ctx);
    int getQuotaOverWarningSubject(std::string& text, void* ctx);
    int getQuotaOverWarningBody(std::string& text, void* ctx);
    int setPSTMailboxGuids(std::string& guids, void* ctx);
    // The text of a message of the platform's message library (locale 0: the
    // event log's), or one of "Unable to load library for locale messages",
    // "Unable to get process address for locale messages" and "Unable to get
    // localized message".
    std::string GetLocalizedMessageRaw(unsigned long messageId, unsigned long localeId);

protected:
    // One default of a createDefaults list: name, type code and stored text.
    struct DefaultEntry {
        std::string name;
        int type;
        std::string value;
    };
    // Sends the entries, in order, as one PropertiesList through one
    // setProperties; the status is stored and the error text copied into
    // text.
    int writeDefaults(const std::vector<DefaultEntry>& entries, std::string& text, void* ctx);
    // A date kept as seconds since the epoch (all 64 bits): absent or
    // unreadable, the epoch; the read's status is returned.
    int readDate(const std::string& name, int code, YKDate& date, void* ctx);

private:
    int readDagBit(int bit, bool absentValue, bool& value, void* ctx);
    int readList(const std::string& name, std::list<std::string>& items, void* ctx);
    int writeList(const std::string& name, const std::list<std::string>& items, void* ctx);
    int writeAssociations(bool stores, const std::list<std::string>& names, void* ctx);
    int readQuotaText(const std::string& name, unsigned long messageId, std::string& text, void* ctx);

    bool likeArchiving_;
};

class MsExchange2000Subclient : public MsExchangeSubclient {
public:
    explicit MsExchange2000Subclient(unsigned long subclientId);
    ~MsExchange2000Subclient() override;
};

class TitaniumSubclient : public MsExchange2000Subclient {
public:
    explicit TitaniumSubclient(unsigned long subclientId);
    ~TitaniumSubclient() override;
};

class MSExchangeMBoxPubFolderSubclient : public MsExchangeSubclient {
public:
    explicit MSExchangeMBoxPubFolderSubclient(unsigned long subclientId);
    ~MSExchangeMBoxPubFolderSubclient() override;
};

class MSXchg2KMBoxPubFolderSubclient : public MSExchangeMBoxPubFolderSubclient {
public:
    explicit MSXchg2KMBoxPubFolderSubclient(unsigned long subclientId);
    ~MSXchg2KMBoxPubFolderSubclient() override;
};

class TitaniumMBoxPubFolderSubclient : public MSXchg2KMBoxPubFolderSubclient {
public:
    explicit TitaniumMBoxPubFolderSubclient(unsigned long subclientId);
    ~TitaniumMBoxPubFolderSubclient() override;
};

// The mail subclient of the combined backup-and-archive mailbox agent: the
// Exchange subclient with its mailbox type and its PST ingestion records.
// Each record is one property of type code 136 named by the record's key (its
// text field 1) and valued by its XML text; a key is found without regard to
// case. Each stored text is read into a fresh record. A record without a key,
// with an empty key, or that does not serialise is refused with
// YK_MESSAGE_UNSERIALIZE_FAILED and nothing written; a stored text that does
// not parse gives the same status (a get leaves the caller's record as it
// was, getAll goes on with the next entry). A get of a key with no record is
// YK_CONTENT_NOT_FOUND; getAll of a subclient without any is YK_DB_NODATA
// (100), and it appends to the caller's vector, never clearing it.
class ExchangeSinglorSubclient : public MsExchangeSubclient {
public:
    explicit ExchangeSinglorSubclient(unsigned long subclientId);
    ~ExchangeSinglorSubclient() override;
#define YK_ROW_IN_ExchangeSinglorSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_ExchangeSinglorSubclient
    int getPstIngestionAssociation(std::string key, Plx::PSTIngestion& record, void* ctx);
    int getAllPstIngestionAssociations(std::vector<Plx::PSTIngestion>& records, void* ctx);
    int setPstIngestionAssociation(Plx::PSTIngestion& record, void* ctx);
    int removePstIngestionAssociation(Plx::PSTIngestion& record, void* ctx);

private:
    // The record's key and XML text; YK_MESSAGE_UNSERIALIZE_FAILED (stored)
    // for a record without a key or that does not serialise.
    int keyAndText(Plx::PSTIngestion& record, std::string& key, std::string& text);
};

// ---- SharePoint, Groupwise and directory subclients: the Exchange
// subclient's members; the document subclient adds "SPDBInfo".
#define YK_MAIL_PLAIN_CLASS(Class, Base)            \
    class Class : public Base {                     \
    public:                                         \
        explicit Class(unsigned long subclientId);  \
        ~Class() override;                          \
    };
YK_MAIL_PLAIN_CLASS(MsSharePointDBSubclient, MsExchangeSubclient)
YK_MAIL_PLAIN_CLASS(MsSharePointV2DBSubclient, MsSharePointDBSubclient)
YK_MAIL_PLAIN_CLASS(GroupwiseSubclient, MsExchangeSubclient)
YK_MAIL_PLAIN_CLASS(AzureActiveDirectorySubclient, MsExchangeSubclient)

class MsSharePointDocSubclient : public MsExchangeSubclient {
public:
    explicit MsSharePointDocSubclient(unsigned long subclientId);
    ~MsSharePointDocSubclient() override;
#define YK_ROW_IN_MsSharePointDocSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_MsSharePointDocSubclient
};

// The SharePoint archiving subclient: the archiving rules read as the
// Exchange subclient's do (the rule flag: the caller's value kept and
// YK_PROP_NOT_FOUND when absent), but the rule flag is written with the
// preserve-PIT flag off.
class MsSharePointMVSubclient : public MsSharePointDocSubclient {
public:
    explicit MsSharePointMVSubclient(unsigned long subclientId);
    ~MsSharePointMVSubclient() override;
#define YK_ROW_IN_MsSharePointMVSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_MsSharePointMVSubclient
};

// ---- Mailbox archiving subclients (the like-archiving flag true). The
// watermarks, archival time, minimum message size and the three PST texts
// leave the caller's value and answer YK_PROP_NOT_FOUND when absent. The
// attachment filters are content lists 11 and 12; their members neither
// clear nor store the status. createDefaults writes the sixteen archiving
// defaults in one write.
class MsXchg55MBoxMovariSubclient : public MsExchangeSubclient {
public:
    explicit MsXchg55MBoxMovariSubclient(unsigned long subclientId);
    ~MsXchg55MBoxMovariSubclient() override;
#define YK_ROW_IN_MsXchg55MBoxMovariSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_MsXchg55MBoxMovariSubclient

protected:
    // The sixteen mailbox archiving defaults, in the order they are sent.
    static std::vector<DefaultEntry> archivingDefaults();
};

class MsXchg2KMBoxMovariSubclient : public MsXchg55MBoxMovariSubclient {
public:
    explicit MsXchg2KMBoxMovariSubclient(unsigned long subclientId);
    ~MsXchg2KMBoxMovariSubclient() override;
};
YK_MAIL_PLAIN_CLASS(TitaniumMBoxMovariSubclient, MsXchg2KMBoxMovariSubclient)
YK_MAIL_PLAIN_CLASS(MSExchangePubFolderMVSubclient, MsXchg2KMBoxMovariSubclient)
#undef YK_MAIL_PLAIN_CLASS

// The mail archiver. The for-Exchange-mailbox flag (memory only, false after
// construction) picks createDefaults' set: the thirteen common defaults and
// then the ten mailbox ones (rule flag 8, file age and size rules, the
// default message classes) or the two plain ones (rule flag 16 again).
// getArchiverRules replaces the caller's vector with the stored classes
// (absent: left as it was, status 0).
class MsXchgArchiverSubclient : public MsXchg2KMBoxMovariSubclient {
public:
    explicit MsXchgArchiverSubclient(unsigned long subclientId);
    ~MsXchgArchiverSubclient() override;
    void setIsForExchangeMB(bool forExchangeMailbox) { forExchangeMailbox_ = forExchangeMailbox; }
#define YK_ROW_IN_MsXchgArchiverSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_MsXchgArchiverSubclient

private:
    bool forExchangeMailbox_;
};

// ---- Lotus Notes. The Notes filters are content list 5; their members
// neither clear nor store the status.
class LotusNotesSubclient : public SubclientConf {
public:
    explicit LotusNotesSubclient(unsigned long subclientId);
    ~LotusNotesSubclient() override;
#define YK_ROW_IN_LotusNotesSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_LotusNotesSubclient
};

// The pending upgrade check is removed with the preserve-PIT flag off.
class LotusNotes6Subclient : public LotusNotesSubclient {
public:
    explicit LotusNotes6Subclient(unsigned long subclientId);
    ~LotusNotes6Subclient() override;
#define YK_ROW_IN_LotusNotes6Subclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_LotusNotes6Subclient
};

// The Notes archiving subclient. getBackfillCutoffDate gives the epoch when
// the date is absent or unreadable (a failed read keeps its status).
// createDefaults writes the mailbox archiving defaults with "Use Size
// Watermark" false and the rule flag 8208.
class LotusNotesMVSubclient : public MsXchg55MBoxMovariSubclient {
public:
    explicit LotusNotesMVSubclient(unsigned long subclientId);
    ~LotusNotesMVSubclient() override;
#define YK_ROW_IN_LotusNotesMVSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MailSubclientRuns.h"
#undef YK_ROW_IN_LotusNotesMVSubclient
};

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_MAIL_SET_PARAMS_Plain
#undef YK_MAIL_SET_PARAMS_Fixed
