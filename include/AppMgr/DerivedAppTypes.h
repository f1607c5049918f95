// The agent-type classes: typed facades over the property store of one agent
// type on one client, derived from YKApplicationType. They add no data: every
// accessor reads or writes one named property through the base's property
// cache, clears the object's status and error text first and keeps its answer
// as the object's status. Passwords, keys and credentials are stored and
// handed back exactly as the caller gives them (no cipher) and never logged.
//
// The accessors are rows of the tables in AppMgr/rows/ (FsAppTypeRows.def,
// NetwareAppTypeRows.def, ExchangeAppTypeRows.def, NotesAppTypeRows.def,
// SharePointAppTypeRows.def, ReplicationAppTypeRows.def), declared here run by
// run so that each class's virtual operations keep their order after the
// base's; the operations with logic of their own are declared by hand between
// the runs.
#pragma once

#include <list>
#include <string>

#include "AppMgr/ApplicationType.h"

// The exported names of the agent-type classes, one extern declaration per
// row of AppMgr/names/AppTypePropNamesExported.def.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/AppTypePropNamesExported.def"

// The agent-type names (AppMgr/SubclientPropNames.h has the row), in build
// order: the shared definitions first, the exported ones where they stand.
struct YkPropNameRow;
const YkPropNameRow* ykAppTypePropNameTable(size_t& count);

// ---- File system ------------------------------------------------------------

// The file-system agent type; base of most other agent types.
class ApplicationTypeFS : public YKApplicationType {
public:
    ApplicationTypeFS(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/FsAppTypeRows.def"
#undef YK_ROW_SECTION
    // Writes the archive flag only while the stored one reads false: a stored
    // true is never cleared here (0, nothing written). value is not changed.
    virtual int setEnableArchiveProperties(bool& value, void* ctx);
    // The back end's file-system application type number for id.
    virtual int getFSAppTypeNumber(unsigned long id, unsigned long& number, std::string& errorText, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/FsAppTypeRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/FsAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // The true-up pair: the flag, and the days when the flag reads true.
    int getTrueUpOptionsForSinglor(bool& enabled, int& days, void* ctx);
    // Writes the access-time switch and brings the subclients' VSS settings
    // into line with it.
    int setEnableAccessTimeCollection(bool enable, void* ctx);
    // Writes the archiving defaults (and, for some agent types, the archiver
    // driver switch).
    int setImageArchivingOEMDefaultsFromRIR(void* ctx);
};

// ---- NetWare family ---------------------------------------------------------

// Agent types with a file-system account of their own.
class ApplicationTypeNetwareFS : public ApplicationTypeFS {
public:
    ApplicationTypeNetwareFS(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeNDS : public ApplicationTypeNetwareFS {
public:
    ApplicationTypeNDS(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeGroupwise : public ApplicationTypeNetwareFS {
public:
    ApplicationTypeGroupwise(unsigned long clientId, unsigned long appTypeId);
};

// Answers "root" as the user id when none is stored.
class ApplicationTypeNASFS : public ApplicationTypeNetwareFS {
public:
    ApplicationTypeNASFS(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Answers "root" as the user id when none is stored; adds its client name
// and resource file.
class ApplicationTypeCenteraFS : public ApplicationTypeNetwareFS {
public:
    ApplicationTypeCenteraFS(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 4 || (n) == 5)
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Exchange -----------------------------------------------------------------

class ApplicationTypeExchangeMB : public ApplicationTypeFS {
public:
    ApplicationTypeExchangeMB(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/ExchangeAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

protected:
    // The defaults of the X2K and X55 archiving types: one write of one
    // record, "new index if fail" true; errText := the object's error text.
    int writeNewIndexDefault(std::string& errText, void* ctx);
};

class ApplicationTypeExchange2000MB : public ApplicationTypeExchangeMB {
public:
    ApplicationTypeExchange2000MB(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeTitaniumMB : public ApplicationTypeExchange2000MB {
public:
    ApplicationTypeTitaniumMB(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeTitaniumMovari : public ApplicationTypeTitaniumMB {
public:
    ApplicationTypeTitaniumMovari(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeXchgArchiver : public ApplicationTypeTitaniumMB {
public:
    ApplicationTypeXchgArchiver(unsigned long clientId, unsigned long appTypeId);
};

// The mail-archiving types whose defaults are one flag: "new index if fail"
// true. They write no other default and leave KRPid and KRPtime alone.
class ApplicationTypeX2KMovari : public ApplicationTypeExchange2000MB {
public:
    ApplicationTypeX2KMovari(unsigned long clientId, unsigned long appTypeId);
    int createDefaults(std::string& errText, void* ctx) override;
};

class ApplicationTypeX55Movari : public ApplicationTypeExchangeMB {
public:
    ApplicationTypeX55Movari(unsigned long clientId, unsigned long appTypeId);
    int createDefaults(std::string& errText, void* ctx) override;
};

// The Exchange database agent type (not a file-system type).
class ApplicationTypeTitaniumDB : public YKApplicationType {
public:
    ApplicationTypeTitaniumDB(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/ExchangeAppTypeRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
    // The DAG settings (AppMgr/rows/DatabaseAppTypeRows.def), plain members.
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Notes, object server, directory ------------------------------------------

class ApplicationTypeLNotesDoc : public ApplicationTypeFS {
public:
    ApplicationTypeLNotesDoc(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeLNotes6Doc : public ApplicationTypeLNotesDoc {
public:
    ApplicationTypeLNotes6Doc(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/NotesAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeLNotesDB : public ApplicationTypeFS {
public:
    ApplicationTypeLNotesDB(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeLNotes6DB : public ApplicationTypeLNotesDB {
public:
    ApplicationTypeLNotes6DB(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeObjectServer : public ApplicationTypeFS {
public:
    ApplicationTypeObjectServer(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/NotesAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Granular Active Directory: the account the agent uses.
class ApplicationTypeGranAD : public ApplicationTypeFS {
public:
    ApplicationTypeGranAD(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/NotesAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- SharePoint ---------------------------------------------------------------

class ApplicationTypeSharePointDoc : public ApplicationTypeFS {
public:
    ApplicationTypeSharePointDoc(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeSharePointV2Doc : public ApplicationTypeSharePointDoc {
public:
    ApplicationTypeSharePointV2Doc(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/SharePointAppTypeRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/SharePointAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeMsSharePointV2DB : public ApplicationTypeSharePointV2Doc {
public:
    ApplicationTypeMsSharePointV2DB(unsigned long clientId, unsigned long appTypeId);
};

// SharePoint archiving: the retention time of archive stubs.
class ApplicationTypeSharePointMV : public ApplicationTypeSharePointV2Doc {
public:
    ApplicationTypeSharePointMV(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/SharePointAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Replication --------------------------------------------------------------

// The replication agent type: credentials per application ("<name>
// credentials"), eleven settings per Oracle instance ("<prefix><instance>")
// and the device-detection account. Every operation is virtual.
class ApplicationTypeReplication : public ApplicationTypeFS {
public:
    ApplicationTypeReplication(unsigned long clientId, unsigned long appTypeId);

    // Appends one record per stored "<name> credentials" property (the name,
    // the stored type code, value and 64-bit property id); loads first.
    virtual int getAppCredentialsList(PropertiesList& list, void* ctx);
    virtual int setAppCredentials(const std::string& appName, const std::string& credentials, void* ctx);
    // Appends the name of every instance that has an "oracle user:" setting.
    virtual int getOracleInstanceList(std::list<std::string>& instances, void* ctx);
#define YK_APPTYPE_ORACLE_SETTING(getter, setter, prefix, removed)                     \
    virtual int getter(const std::string& instance, std::string& value, void* ctx); \
    virtual int setter(const std::string& instance, const std::string& value, void* ctx);
#define YK_APPTYPE_ORACLE_SECTION(n) ((n) == 1)
#include "AppMgr/rows/ReplicationAppTypeRows.def"
    // One removal of the instance's settings (all but its NT password); the
    // object's error text is copied into errText.
    virtual int removeOracleProperties(const std::string& instance, std::string& errText, void* ctx);
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/ReplicationAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
#define YK_APPTYPE_ORACLE_SETTING(getter, setter, prefix, removed)                     \
    virtual int getter(const std::string& instance, std::string& value, void* ctx); \
    virtual int setter(const std::string& instance, const std::string& value, void* ctx);
#define YK_APPTYPE_ORACLE_SECTION(n) ((n) == 2)
#include "AppMgr/rows/ReplicationAppTypeRows.def"
};

class ApplicationTypeUnixReplication : public ApplicationTypeReplication {
public:
    ApplicationTypeUnixReplication(unsigned long clientId, unsigned long appTypeId);
};

// The file-archiving, image-level and data-classification agent types.
#include "AppMgr/ArchiveAppTypes.h"

// The SQL Server to distributed-system agent types.
#include "AppMgr/DerivedAppTypes2.h"
