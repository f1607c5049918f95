// The agent-type classes of the SQL Server, file-replication, database,
// storage-resource, virtual-server, combined backup-and-archive, directory
// cloud and distributed-system agents. Like the classes of
// AppMgr/DerivedAppTypes.h (which includes this header) they add no data and
// no virtual operation: every accessor reads or writes one named property
// through the base's property cache, clears the object's status and error
// text first and keeps its answer as the object's status.
//
// The accessors are rows of the tables in AppMgr/rows/ (MsSqlAppTypeRows.def,
// FileReplicationAppTypeRows.def, DatabaseAppTypeRows.def,
// SrmAppTypeRows.def, SinglorAppTypeRows.def); the operations with logic of
// their own are declared by hand.
#pragma once

#include <list>
#include <string>

#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/appMgrFLRdbDefines.h"
#include "QMMessageEnums.h"

// ---- SQL Server -------------------------------------------------------------

class ApplicationTypeMSSQL : public YKApplicationType {
public:
    ApplicationTypeMSSQL(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#include "AppMgr/rows/MsSqlAppTypeRows.def"
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Absent: 0 with status 0. Without a reference time the 0 is also
    // written back (whatever that write answers, 0 is returned); with one
    // nothing is written.
    int getMSSQLUseWindowsAuth(unsigned long& value, void* ctx);
    // The list is kept as UTF-8 text. Absent here: the client's own proxy
    // list ("Vs Member Servers"). Stored text that is not UTF-8:
    // YK_UTF8_TO_UCS2_CONV_FAILED and the caller's text kept.
    int getCloudProxyServers(std::wstring& servers, void* ctx);
    // A wide text without a UTF-8 form (a lone surrogate, a character above
    // 0xFFFF, U+0000): YK_UCS2_TO_UTF8_CONV_FAILED and nothing written.
    int setCloudProxyServers(const std::wstring& servers, void* ctx);
};

// ---- File replication ---------------------------------------------------------

class ApplicationTypeFileReplication : public ApplicationTypeReplication {
public:
    ApplicationTypeFileReplication(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#include "AppMgr/rows/FileReplicationAppTypeRows.def"
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Writes the GUID, then the path (both are always tried); the status of
    // the first write that failed, else 0. The conflict list is not touched.
    int setLogFileLocation(const std::string& path, std::string& guid, std::list<DataPairConflict>& conflicts,
                           void* ctx);
};

// ---- Oracle, DB2 and the database agents with auto discovery -------------------

// The archive switch shares its key with the file-system agent type's, but
// the class does not derive from it.
class ApplicationTypeOracle : public YKApplicationType {
public:
    ApplicationTypeOracle(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeDB2 : public YKApplicationType {
public:
    ApplicationTypeDB2(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeMySQL : public YKApplicationType {
public:
    ApplicationTypeMySQL(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypePostgres : public YKApplicationType {
public:
    ApplicationTypePostgres(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 5)
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeInformix : public YKApplicationType {
public:
    ApplicationTypeInformix(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 6)
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Storage resource, virtual server ---------------------------------------------

class ApplicationTypeVirtualServer : public ApplicationTypeFS {
public:
    ApplicationTypeVirtualServer(unsigned long clientId, unsigned long appTypeId);
};

class ApplicationTypeSRM : public ApplicationTypeFS {
public:
    ApplicationTypeSRM(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#include "AppMgr/rows/SrmAppTypeRows.def"
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Asks the back end whether this client is a storage-resource proxy
    // agent: isProxy := the answer is not 0, *answer (when not null) := the
    // answer, after every call of the back end, failed or not (the answer
    // starts at 0). No interface: YK_GET_INTERFACE_FAILED, nothing touched.
    int isSRMproxyAgent(bool& isProxy, unsigned long* answer, void* ctx);
};

class ApplicationTypeSRMproxy : public YKApplicationType {
public:
    ApplicationTypeSRMproxy(unsigned long clientId, unsigned long appTypeId);
};

// ---- Combined backup-and-archive agents, directory cloud, distributed systems ------
class ApplicationTypeSinglor : public YKApplicationType {
public:
    ApplicationTypeSinglor(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// The Exchange mailbox variant. Its list of Exchange servers and DAGs is one
// text property in one of two forms: the plain form (names encoded with
// (' ', '+') and joined by single blanks; an item may hold several names
// joined by ';'), and the XML text of App::ListOfPhysicalAndDagServer, which
// other components write.
class ApplicationTypeExchangeSinglor : public ApplicationTypeSinglor {
public:
    ApplicationTypeExchangeSinglor(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Writes the plain form of the list. A name holding ';' (the readers
    // would split it) is refused: YK_INVALID_DATA, nothing written.
    int setServerList(const std::list<std::string>& servers, void* ctx);
    // Writes the text as it is, whichever form it has.
    int setServerList(std::string text, void* ctx);
    // Appends the names of the plain form. Absent: nothing, 0.
    int getServerList(std::list<std::string>& servers, void* ctx);
    // Appends physical servers (and every name of the plain form) to
    // physical, DAGs to dags. Application type 137: YK_NOT_IMPLEMENTED,
    // returned but not stored, nothing read.
    int getServerList(std::list<std::string>& physical, std::list<std::string>& dags, void* ctx);

    // The plain form of a list of names.
    static std::string encodeServerList(const std::list<std::string>& servers);
    // Appends the names of a plain-form text: each blank-separated item
    // decoded, then split at its ';' from the last one on (a ';' at the very
    // start stays).
    static void decodeServerList(const std::string& text, std::list<std::string>& servers);
    // Appends the names of a message text: kind 0 to physical, any other
    // kind to dags; elements without a name or kind are skipped. 0 when the
    // text parsed as the message, else the parser's status.
    static int decodeServerMessage(const std::string& text, std::list<std::string>& physical,
                                   std::list<std::string>& dags);
};

// The directory cloud agent type. Its member servers, index server and
// administrator accounts hide the bases' accessors of the same names: through
// this type they use keys of its own, through a base type the base's.
class ApplicationTypeAzureActiveDirectory : public ApplicationTypeExchangeSinglor {
public:
    ApplicationTypeAzureActiveDirectory(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

class ApplicationTypeDistributedSystem : public YKApplicationType {
public:
    ApplicationTypeDistributedSystem(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // A text setting stored under the caller's name (matched without regard
    // to case); absent: "" with status 0.
    int getDistributedSystemProperty(std::string& name, std::string& value, void* ctx);
    int setDistributedSystemProperty(const std::string& name, const std::string& value, void* ctx);
};
