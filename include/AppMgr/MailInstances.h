// The instances of the mail agents: the Exchange mailbox instance and its
// kinds (Exchange databases and public folders, the Titanium generation, the
// archiving instances, SharePoint), the mail archiver, the Lotus Notes
// instances and the storage-resource agent. Each is an Instance whose
// settings are named properties of the instance, read through its property
// cache and written through it at once (the rows of
// AppMgr/rows/MailInstanceRows.def). None holds data of its own, and
// constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A getter
// fills its value from the stored text; a setting that is not stored gives
// the row's default with status 0; any other failure leaves the value as the
// caller passed it. Passwords are stored and returned exactly as given.
#pragma once

#include <list>
#include <string>

#include "AppMgr/Instance.h"

// The Exchange mailbox instance and root of the Exchange and SharePoint
// instances. Not stored: texts "", switches false, journal threshold -1; the
// three recall messages give their built-in text with YK_PROP_NOT_FOUND
// (kept in the object), so the status tells the default apart.
class MsExchangeMBoxInstance : public Instance {
public:
    explicit MsExchangeMBoxInstance(unsigned long instanceId);
    ~MsExchangeMBoxInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 10)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Lists kept in one text ("All Associated Stores", "Associated AD Server
    // List"): the items escaped and joined with blanks (encodeStringList). A
    // read appends the decoded items to the caller's list; not stored, the
    // list stays as it was with status 0.
    int getAllStoreAssociations(std::list<std::string>& stores, void* ctx);
    int setAllStoreAssociations(const std::list<std::string>& stores, void* ctx);
    int getADServerList(std::list<std::string>& servers, void* ctx);
    int setADServerList(const std::list<std::string>& servers, void* ctx);

protected:
    int getEncodedList(const std::string& name, std::list<std::string>& items, void* ctx);
    int setEncodedList(const std::string& name, const std::list<std::string>& items, void* ctx);
};

// Exchange database instance: adds the database throttling parameter
// ("Exchange DB Throttling Parameter", int). The read parses the stored text
// into the caller's int: a text holding no number leaves it as it was, with
// status 0; not stored, 0.
class MsExchangeDbInstance : public MsExchangeMBoxInstance {
public:
    explicit MsExchangeDbInstance(unsigned long instanceId);
    ~MsExchangeDbInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 11)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// The kinds that add nothing of their own: X(Class, Base) for each.
#define YK_MAIL_INSTANCE_KINDS(X)                               \
    X(MsSharePointDBInstance, MsExchangeDbInstance)             \
    X(MsExchange2000MBoxInstance, MsExchangeMBoxInstance)       \
    X(MsExchange2000DbInstance, MsExchange2000MBoxInstance)     \
    X(MsSharePointV2DBInstance, MsExchange2000DbInstance)       \
    X(MsTitaniumMBoxInstance, MsExchange2000MBoxInstance)       \
    X(MsTitaniumDbInstance, MsTitaniumMBoxInstance)             \
    X(MsExchangePubFolderInstance, MsExchangeMBoxInstance)      \
    X(MsExchange2KPubFolderInstance, MsExchangePubFolderInstance) \
    X(MsTitaniumPubFolderInstance, MsExchange2KPubFolderInstance) \
    X(MsXchg2KMovariInstance, MsExchangeMBoxInstance)           \
    X(MsTitaniumMovariInstance, MsXchg2KMovariInstance)         \
    X(MsXchg55MovariInstance, MsExchangeMBoxInstance)           \
    X(MsSharePointDocInstance, MsExchangeMBoxInstance)

#define YK_MAIL_INSTANCE_KIND(Class, Base)              \
    class Class : public Base {                         \
    public:                                             \
        explicit Class(unsigned long instanceId);       \
        ~Class() override;                              \
    };
YK_MAIL_INSTANCE_KINDS(YK_MAIL_INSTANCE_KIND)
#undef YK_MAIL_INSTANCE_KIND

// The mail archiver: one property per target mailbox, "Target Mailboxes <i>"
// (i from 0, type code 111, the mailbox text as value). A property belongs to
// the list when its name contains "Target Mailboxes" (letter case counts).
class MsXchgArchiverInstance : public MsExchangeMBoxInstance {
public:
    explicit MsXchgArchiverInstance(unsigned long instanceId);
    ~MsXchgArchiverInstance() override;

    // Appends the stored mailboxes in the cache's order. A load that finds
    // no property at all (100) holds none: 0, nothing appended.
    int getTargetMailboxs(std::list<std::string>& mailboxes, void* ctx);
    // Writes the new list first, then removes in one call the stored
    // target-mailbox properties the write did not overwrite; a failed write
    // keeps the old list. An instance without properties (load 100) is
    // written like one without mailboxes.
    int setTargetMailboxs(const std::list<std::string>& mailboxes, void* ctx);
};

// Lotus Notes document-level instance: data path and instance name, and two
// content lists, profile-document names (content type 9) and default-view
// names (type 10). A read replaces the caller's list with the stored one
// (unchanged on failure); writes go through the instance's content update,
// which refuses a logically uninstalled instance (YK_INSTANCE_UNAVAILABLE).
class LotusNotesDocInstance : public Instance {
public:
    explicit LotusNotesDocInstance(unsigned long instanceId);
    ~LotusNotesDocInstance() override;

    // ---- Virtual operations added behind those of Instance, in order -----
    virtual int getProfileDocumentNames(BackupContent& names, void* ctx);
    virtual int updateProfileDocumentNames(const BackupContent& add, const BackupContent& del, void* ctx);
    virtual int addToProfileDocumentNames(const BackupContent& names, void* ctx);
    virtual int removeFromProfileDocumentNames(const BackupContent& names, void* ctx);
    virtual int getDefaultViewNames(BackupContent& names, void* ctx);
    virtual int updateDefaultViewNames(const BackupContent& add, const BackupContent& del, void* ctx);
    virtual int addToDefaultViewNames(const BackupContent& names, void* ctx);
    virtual int removeFromDefaultViewNames(const BackupContent& names, void* ctx);

    // ---- Plain members -----------------------------------------------------
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 20)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class LotusNotes6DocInstance : public LotusNotesDocInstance {
public:
    explicit LotusNotes6DocInstance(unsigned long instanceId);
    ~LotusNotes6DocInstance() override;
};

// The Notes archiving instance: a document-level instance with the Notes
// version ("Lotus Notes Version", text).
class LotusNotesMVInstance : public LotusNotesDocInstance {
public:
    explicit LotusNotesMVInstance(unsigned long instanceId);
    ~LotusNotesMVInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 22)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Lotus Notes database-level instance: data path and instance name, under
// keys of their own ("LNDB ...").
class LotusNotesDBInstance : public Instance {
public:
    explicit LotusNotesDBInstance(unsigned long instanceId);
    ~LotusNotesDBInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 21)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class LotusNotes6DBInstance : public LotusNotesDBInstance {
public:
    explicit LotusNotes6DBInstance(unsigned long instanceId);
    ~LotusNotes6DBInstance() override;
};

// The storage-resource agent: its XML settings, kept enciphered by the
// platform's password cipher in "XML Props" (text).
//
// getXMLprops / setXMLprops answer, besides 0 and the status of the read or
// write (kept in the object), codes that are only returned, never kept:
// -1111 the cipher's length query failed, -2222 no room for its output,
// -3333 the cipher failed on the text, -11111 and -33333 the UTF conversion
// (no room; a text it can not convert, such as an unpaired surrogate or a
// U+0000, which would cut the text). A failed step writes nothing. An absent
// or empty stored text reads as the empty text with 0, without the cipher.
// The settings text is never logged.
class InstanceTypeSRMAgent : public Instance {
public:
    explicit InstanceTypeSRMAgent(unsigned long instanceId);
    ~InstanceTypeSRMAgent() override;

    int getXMLprops(std::wstring& xml, void* ctx);
    int setXMLprops(const std::wstring& xml, void* ctx);
    // The stored text as it is, without the cipher.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 30)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};
