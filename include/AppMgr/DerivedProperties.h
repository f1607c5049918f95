// Compound property records: properties whose value text packs several typed
// attributes of one object (a Notes database, an Exchange mailbox, a SQL
// Server database, a virtual machine, ...). Each record keeps its attributes
// as members and exposes a getter and a setter for each; the value text stays
// the stored form (see CompoundRecord.h).
#pragma once

#include <list>
#include <string>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/CompoundRecord.h"

// ------------------------------------------------------------------ constants
// Components of each record's value text.
extern const int YK_MAX_LNDOC_PROP_COMPONENTS;           // 8
extern const int YK_MAX_LNDB_PROP_COMPONENTS;            // 5
extern const int YK_MAX_LNDB_DBIID_COMPONENTS;           // 6 (pieces read from an instance id)
extern const int YK_MAX_EXCH_MBOX_PROP_COMPONENTS;       // 8
extern const int YK_MAX_EXCH_DB_PROP_COMPONENTS;         // 5
extern const int YK_MAX_SHPOINT_PROP_COMPONENTS;         // 5
extern const int YK_MAX_SHPOINTV2_PROP_COMPONENTS;       // 5
extern const int YK_MAX_SYBASE_PROP_COMPONENTS;          // 12
extern const int YK_MAX_ORACLE_RAC_DB_PROP_COMPONENTS;   // 3 (numbers in one entry)
extern const int YK_MAX_SQL_DB_PROP_COMPONENTS;          // 3
extern const int YK_MAX_SQL_FFG_PROP_COMPONENTS;         // 4

extern const char prop_delimiter;       // ' '  joins the components
extern const char prop_no_char;         // ' '  the character the encoder removes
extern const char prop_yes_char;        // '+'  the encoder's escape
extern const char ln_dbiid_delimiter;   // ':'  joins the numbers of a Notes instance id
extern const char prop_path_delimiter;  // ','

extern const std::string no_value_prop;                  // "nothing": an empty text attribute
extern const std::string empty_prop;                     // ""
extern const std::string YK_ORACLE_RAC_DATA_PROPERTIES;  // "Oracle RAC Data Properties"
extern const std::string YK_ORACLE_RAC_LOG_PROPERTIES;   // "Oracle RAC Log Properties"
extern const char* const cloudConnector_delimiter;       // "::"

// Returns a new compound record of the class of `type` (101, 102, 111 to 126,
// 134, 135) made from the name and the value text, or nullptr when the type
// code has no compound record. The caller owns the record. Only the mailbox,
// virtual-server and cloud-connector records keep the given id; the others
// hold 0.
ApplProperty* buildCompoundProperty(const std::string& name, int type, const std::string& value,
                                    unsigned long long id);
// Destroys a record of a compound type code as the class that
// buildCompoundProperty makes for that code, and returns true; false (and
// nothing done) for any other code.
bool destroyCompoundProperty(const ApplProperty* record);

// ------------------------------------------------------------------ Lotus Notes
struct LotusNotesDocFields {
    std::string title, preferredView, relativePath, links;
    bool backedUp;
    int flags;
    std::string replicaId, canonicalName;
};

// Type code 101; the property name is the database path.
class LotusNotesDocProperty : public CompoundRecord<LotusNotesDocFields> {
public:
    LotusNotesDocProperty(const std::string& name, int type, const std::string& value);
    LotusNotesDocProperty(const std::string& pathname, const std::string& title, const std::string& preferredView,
                          const std::string& relativePath, const std::string& links, bool backedUp, int flags,
                          const std::string& replicaId, const std::string& canonicalName);
    // A copy takes the name and the value text; its property id is 0.
    LotusNotesDocProperty(const LotusNotesDocProperty& other);
    LotusNotesDocProperty& operator=(const LotusNotesDocProperty&) = default;

    void setValue(const std::string& title, const std::string& preferredView, const std::string& relativePath,
                  const std::string& links, bool backedUp, int flags, const std::string& replicaId,
                  const std::string& canonicalName);

    const char* getPathname() const { return getName(); }
    const char* getDatabaseTitle() { return text(&Fields::title); }
    const char* getPreferredView() { return text(&Fields::preferredView); }
    const char* getRelativePath() { return text(&Fields::relativePath); }
    const char* getLinks() { return text(&Fields::links); }
    std::string getReplicaId() { return get(&Fields::replicaId); }
    std::string getCanonicalName() { return get(&Fields::canonicalName); }
    bool getDBbackedUp() { return get(&Fields::backedUp); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setDatabaseTitle(const std::string& v) { assign(&Fields::title, v); }
    void setPreferredView(const std::string& v) { assign(&Fields::preferredView, v); }
    void setRelativePath(const std::string& v) { assign(&Fields::relativePath, v); }
    void setLinks(const std::string& v) { assign(&Fields::links, v); }
    void setReplicaId(const std::string& v) { assign(&Fields::replicaId, v); }
    void setCanonicalName(const std::string& v) { assign(&Fields::canonicalName, v); }
    void setDBbackedUp(bool v) { assign(&Fields::backedUp, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

// The Notes database instance id: four numbers, written "first:second:third:fourth".
struct LN_DBIID {
    long first;
    long second;
    long third;
    long fourth;
};

struct LotusNotesDBFields {
    std::string title;
    LN_DBIID dbiid;
    std::string links;
    bool backedUp;
    int flags;
};

// Type code 102; the property name is the database path.
class LotusNotesDBProperty : public CompoundRecord<LotusNotesDBFields> {
public:
    LotusNotesDBProperty(const std::string& name, int type, const std::string& value);
    LotusNotesDBProperty(const std::string& pathname, const std::string& title, const LN_DBIID& dbiid,
                         const std::string& links, bool backedUp, int flags);
    // A copy takes the name and the value text; its property id is 0.
    LotusNotesDBProperty(const LotusNotesDBProperty& other);
    LotusNotesDBProperty& operator=(const LotusNotesDBProperty&) = default;

    void setValue(const std::string& title, const LN_DBIID& dbiid, const std::string& links, bool backedUp,
                  int flags);
    // The instance id's component text: four decimal numbers joined by ':'.
    static void encodeDBIID(const LN_DBIID& dbiid, std::string& out);

    const char* getPathname() const { return getName(); }
    const char* getDatabaseTitle() { return text(&Fields::title); }
    const LN_DBIID& getDBIID() { initProperty(); return fields_.dbiid; }
    const char* getLinks() { return text(&Fields::links); }
    bool getDBbackedUp() { return get(&Fields::backedUp); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setDatabaseTitle(const std::string& v) { assign(&Fields::title, v); }
    void setDBIID(const LN_DBIID& v) { assign(&Fields::dbiid, v); }
    void setLinks(const std::string& v) { assign(&Fields::links, v); }
    void setDBbackedUp(bool v) { assign(&Fields::backedUp, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

// ------------------------------------------------------------------ Exchange
struct ExchangeMBoxFields {
    std::string mailBoxName, userName, container, displayName;
    bool configured;
    std::string storeName, mailboxGUID;
    int flags;
};

// Type code 111; the property name is the mailbox path. Keeps the property id
// given to its text constructor.
class ExchangeMBoxProperty : public CompoundRecord<ExchangeMBoxFields> {
public:
    ExchangeMBoxProperty(const std::string& name, int type, const std::string& value, int propId);
    ExchangeMBoxProperty(const std::string& pathname, const std::string& mailBoxName, const std::string& userName,
                         const std::string& container, const std::string& displayName, bool configured,
                         const std::string& storeName, const std::string& mailboxGUID, int flags);

    void setValue(const std::string& mailBoxName, const std::string& userName, const std::string& container,
                  const std::string& displayName, bool configured, const std::string& storeName,
                  const std::string& mailboxGUID, int flags);

    // The bool argument has no effect on the result.
    const char* getPathname() const { return getName(); }
    const char* getMailBoxName(bool = false) { return text(&Fields::mailBoxName); }
    const char* getUserName(bool = false) { return text(&Fields::userName); }
    const char* getDisplayName(bool = false) { return text(&Fields::displayName); }
    const char* getMailboxGUID(bool = false) { return text(&Fields::mailboxGUID); }
    const char* getContainer() { return text(&Fields::container); }
    const char* getStoreName() { return text(&Fields::storeName); }
    bool isConfigured() { return get(&Fields::configured); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setMailBoxName(const std::string& v) { assign(&Fields::mailBoxName, v); }
    void setUserName(const std::string& v) { assign(&Fields::userName, v); }
    void setContainer(const std::string& v) { assign(&Fields::container, v); }
    void setDisplayName(const std::string& v) { assign(&Fields::displayName, v); }
    void setStoreName(const std::string& v) { assign(&Fields::storeName, v); }
    void setMailboxGUID(const std::string& v) { assign(&Fields::mailboxGUID, v); }
    void setConfigured(bool v) { assign(&Fields::configured, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct ExchangeDBFields {
    std::string description, databasePath, logPath;
    bool forceFull;
    int flags;
};

// Type code 112; the property name is the store name.
class ExchangeDBProperty : public CompoundRecord<ExchangeDBFields> {
public:
    ExchangeDBProperty(const std::string& name, int type, const std::string& value);
    ExchangeDBProperty(const std::string& storeName, const std::string& description, bool forceFull,
                       const std::string& databasePath, const std::string& logPath, int flags);

    void setValue(const std::string& description, bool forceFull, const std::string& databasePath,
                  const std::string& logPath, int flags);

    const char* getStoreName() const { return getName(); }
    const char* getDescription() { return text(&Fields::description); }
    const char* getDatabasePath() { return text(&Fields::databasePath); }
    const char* getLogPath() { return text(&Fields::logPath); }
    bool isForceFullOnNextBackup() { return get(&Fields::forceFull); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setDescription(const std::string& v) { assign(&Fields::description, v); }
    void setDatabasePath(const std::string& v) { assign(&Fields::databasePath, v); }
    void setLogPath(const std::string& v) { assign(&Fields::logPath, v); }
    void setForceFullOnNextBackup(bool v) { assign(&Fields::forceFull, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

// ------------------------------------------------------------------ SharePoint
struct SharePointDBFields {
    std::string prefix, databasePath, logPath;
    bool forceFull;
    int flags;
};

// Type code 113; the property name is the workspace.
class SharePointDBProperty : public CompoundRecord<SharePointDBFields> {
public:
    SharePointDBProperty(const std::string& name, int type, const std::string& value);
    SharePointDBProperty(const std::string& workspace, const std::string& prefix, bool forceFull,
                         const std::string& databasePath, const std::string& logPath, int flags);

    void setValue(const std::string& prefix, bool forceFull, const std::string& databasePath,
                  const std::string& logPath, int flags);

    const char* getWorkspace() const { return getName(); }
    const char* getPrefix() { return text(&Fields::prefix); }
    const char* getDatabasePath() { return text(&Fields::databasePath); }
    const char* getLogPath() { return text(&Fields::logPath); }
    bool isForceFullOnNextBackup() { return get(&Fields::forceFull); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setPrefix(const std::string& v) { assign(&Fields::prefix, v); }
    void setDatabasePath(const std::string& v) { assign(&Fields::databasePath, v); }
    void setLogPath(const std::string& v) { assign(&Fields::logPath, v); }
    void setForceFullOnNextBackup(bool v) { assign(&Fields::forceFull, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct SharePointV2DBFields {
    std::string dataType, databasePath, logPath;
    bool forceFull;
    int flags;
};

// Type code 115; the property name is the data path.
class SharePointV2DBProperty : public CompoundRecord<SharePointV2DBFields> {
public:
    SharePointV2DBProperty(const std::string& name, int type, const std::string& value);
    SharePointV2DBProperty(const std::string& dataPath, const std::string& dataType, bool forceFull,
                           const std::string& databasePath, const std::string& logPath, int flags);

    void setValue(const std::string& dataType, bool forceFull, const std::string& databasePath,
                  const std::string& logPath, int flags);

    const char* getDataPath() const { return getName(); }
    const char* getDataType() { return text(&Fields::dataType); }
    const char* getDatabasePath() { return text(&Fields::databasePath); }
    const char* getLogPath() { return text(&Fields::logPath); }
    bool isForceFullOnNextBackup() { return get(&Fields::forceFull); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setDataType(const std::string& v) { assign(&Fields::dataType, v); }
    void setDatabasePath(const std::string& v) { assign(&Fields::databasePath, v); }
    void setLogPath(const std::string& v) { assign(&Fields::logPath, v); }
    void setForceFullOnNextBackup(bool v) { assign(&Fields::forceFull, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct SharePointDocFields {
    int flags;
};

// Type code 114: the flags word alone.
class SharePointDocProperty : public CompoundRecord<SharePointDocFields> {
public:
    SharePointDocProperty(const std::string& name, int type, const std::string& value);

    void setValue(int flags);

    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

// ------------------------------------------------------------------ Sybase
struct SybaseFields {
    std::string owner;
    long databaseId, creationTime, options, options2, status, status2, systemFlags;
    long long databaseSize;
    long recoveryOrder, restoreTime;
    int flags;
};

// Type code 116; the property name is the database name.
class SybaseProperty : public CompoundRecord<SybaseFields> {
public:
    SybaseProperty(const std::string& name, const std::string& value);
    SybaseProperty(long databaseId, const std::string& name, const std::string& owner, long long databaseSize,
                   long creationTime, long options, long options2, long status, long status2, long systemFlags,
                   long recoveryOrder, long restoreTime, int flags);

    void setValue(long databaseId, const std::string& owner, long long databaseSize, long creationTime,
                  long options, long options2, long status, long status2, long systemFlags, long recoveryOrder,
                  long restoreTime, int flags);

    const char* getDatabaseName() const { return getName(); }
    const char* getOwner() { return text(&Fields::owner); }
    long getDatabaseId() { return get(&Fields::databaseId); }
    long getCreationTime() { return get(&Fields::creationTime); }
    long getOptions() { return get(&Fields::options); }
    long getOptions2() { return get(&Fields::options2); }
    long getStatus() { return get(&Fields::status); }
    long getStatus2() { return get(&Fields::status2); }
    long getsystemFlags() { return get(&Fields::systemFlags); }
    long long getDatabaseSize() { return get(&Fields::databaseSize); }
    long getdbRecoveryOrder() { return get(&Fields::recoveryOrder); }
    long getRestoreTime() { return get(&Fields::restoreTime); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setOwner(const std::string& v) { assign(&Fields::owner, v); }
    void setDatabseId(long v) { assign(&Fields::databaseId, v); }
    void setCreationTime(long v) { assign(&Fields::creationTime, v); }
    void setOptions(long v) { assign(&Fields::options, v); }
    void setOptions2(long v) { assign(&Fields::options2, v); }
    void setStatus(long v) { assign(&Fields::status, v); }
    void setStatus2(long v) { assign(&Fields::status2, v); }
    void setsystemFlags(long v) { assign(&Fields::systemFlags, v); }
    void setDatabaseSize(long long v) { assign(&Fields::databaseSize, v); }
    void setdbRecoveryOrder(long v) { assign(&Fields::recoveryOrder, v); }
    void setRestoreTime(long v) { assign(&Fields::restoreTime, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct SybaseIQFields {
    unsigned long field;
    std::string path, segmentType;
    unsigned long dbSize;
};

// Type code 123; the property name is the data-space name.
class SybaseIQProperty : public CompoundRecord<SybaseIQFields> {
public:
    SybaseIQProperty(const std::string& name, const std::string& value);
    SybaseIQProperty(unsigned long field, const std::string& name, const std::string& path,
                     const std::string& segmentType, unsigned long dbSize);

    void setValue(unsigned long field, const std::string& path, const std::string& segmentType,
                  unsigned long dbSize);

    std::string getDataSpaceName() const { return getName(); }
    unsigned long getfield() { return get(&Fields::field); }
    std::string getPath() { return get(&Fields::path); }
    std::string getSegmentType() { return get(&Fields::segmentType); }
    unsigned long getDBsize() { return get(&Fields::dbSize); }

    void setfield(unsigned long v) { assign(&Fields::field, v); }
    void setPath(const std::string& v) { assign(&Fields::path, v); }
    void setSegmentType(const std::string& v) { assign(&Fields::segmentType, v); }
    void setDBSize(unsigned long v) { assign(&Fields::dbSize, v); }
};

// ------------------------------------------------------------------ SQL Server, MySQL, PostgreSQL
struct MSSQLDBFields {
    unsigned long dbId;
    int flags;
};

// Type code 118; the property name is the database name.
class MSSQLDBProperty : public CompoundRecord<MSSQLDBFields> {
public:
    MSSQLDBProperty(const std::string& name, const std::string& value);
    MSSQLDBProperty(const std::string& name, unsigned long& dbId, const int& flags);

    void setValue(unsigned long dbId, int flags);

    const char* getDBName() const { return getName(); }
    unsigned long getDBId() { return get(&Fields::dbId); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setDBId(unsigned long v) { assign(&Fields::dbId, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct MSSQLFFGFields {
    unsigned long fileId, fileGroupId;
    bool isFile;
    int flags;
};

// Type code 119; the property name is the file or file-group name.
class MSSQLFFGProperty : public CompoundRecord<MSSQLFFGFields> {
public:
    MSSQLFFGProperty(const std::string& name, const std::string& value);
    MSSQLFFGProperty(const std::string& name, unsigned long fileId, unsigned long fileGroupId, bool isFile,
                     int flags);

    void setValue(unsigned long fileId, unsigned long fileGroupId, bool isFile, int flags);

    const char* getFFGName() const { return getName(); }
    unsigned long getFileId() { return get(&Fields::fileId); }
    unsigned long getFileGroupId() { return get(&Fields::fileGroupId); }
    bool isFileType() { return get(&Fields::isFile); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setFileId(unsigned long v) { assign(&Fields::fileId, v); }
    void setFileGroupId(unsigned long v) { assign(&Fields::fileGroupId, v); }
    void setFileType(bool v) { assign(&Fields::isFile, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct MySqlFields {
    long creationTime;
    long long databaseSize;
    int flags;
};

// Type code 120; the property name is the database name.
class MySqlProperty : public CompoundRecord<MySqlFields> {
public:
    MySqlProperty(const std::string& name, const std::string& value);
    MySqlProperty(const std::string& name, long long databaseSize, long creationTime, int flags);

    void setValue(long long databaseSize, long creationTime, int flags);

    const char* getDatabaseName() const { return getName(); }
    long getCreationTime() { return get(&Fields::creationTime); }
    long long getDatabaseSize() { return get(&Fields::databaseSize); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setCreationTime(long v) { assign(&Fields::creationTime, v); }
    void setDatabaseSize(long long v) { assign(&Fields::databaseSize, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct PostgreSqlFields {
    long creationTime;
    long long databaseSize;
};

// Type code 122; the property name is the database name.
class PostgreSqlProperty : public CompoundRecord<PostgreSqlFields> {
public:
    PostgreSqlProperty(const std::string& name, const std::string& value);
    PostgreSqlProperty(const std::string& name, long long databaseSize, long creationTime);

    void setValue(long long databaseSize, long creationTime);

    const char* getDatabaseName() const { return getName(); }
    long getCreationTime() { return get(&Fields::creationTime); }
    long long getDatabaseSize() { return get(&Fields::databaseSize); }

    void setCreationTime(long v) { assign(&Fields::creationTime, v); }
    void setDatabaseSize(long long v) { assign(&Fields::databaseSize, v); }
};

// ------------------------------------------------------------------ Oracle RAC
// Type code 117: a list of entries of three numbers, kept as three parallel
// lists. Entries are joined by '+', the numbers of an entry by a space.
class OracleRACDBProperty : public ApplProperty {
public:
    using List = std::list<unsigned long>;

    OracleRACDBProperty(const std::string& name, const std::string& value);
    OracleRACDBProperty(const std::string& name, List first, List second, List third);

    // Writes one entry per element of the first list; an element missing from
    // the second or third list is written as an empty number (read back as 0).
    void setValue(List first, List second, List third);
    void initProperty();
    void GetValue(List& first, List& second, List& third);

private:
    List first_, second_, third_;
};

// ------------------------------------------------------------------ virtual server, DAG, cloud connector
struct VirtualServerFields {
    std::string guestOS, esxServerName;
    bool configured;
    int flags;
};

// Type code 121; the property name is the GUID of the virtual machine. Keeps
// the property id given to its text constructor. The GUID is not part of the
// value text and no member copies it: getVMguid answers the property name.
class VirtualServerProperty : public CompoundRecord<VirtualServerFields> {
public:
    VirtualServerProperty(const std::string& name, int type, const std::string& value, int propId);
    VirtualServerProperty(const std::string& name, const std::string& guestOS, const std::string& esxServerName,
                          bool configured, int flags);

    void setValue(const std::string& guestOS, const std::string& esxServerName, bool configured, int flags);

    const char* getVMguid() const { return getName(); }
    const char* getGuestOS() { return text(&Fields::guestOS); }
    const char* getESXserverName() { return text(&Fields::esxServerName); }
    bool isConfigured() { return get(&Fields::configured); }
    bool isContentAutoDiscovered() { return testBit0(&Fields::flags); }

    void setGuestOS(const std::string& v) { assign(&Fields::guestOS, v); }
    void setESXserverName(const std::string& v) { assign(&Fields::esxServerName, v); }
    void setConfigured(bool v) { assign(&Fields::configured, v); }
    void setContentAutoDiscovered() { setBit0(&Fields::flags); }
};

struct DAGMemberServerFields {
    bool selectedForDAGClient, exchDBPlxInstalled;
};

// Type code 125 (the text constructor keeps the code it is given).
class DAGMemberServerProperty : public CompoundRecord<DAGMemberServerFields> {
public:
    DAGMemberServerProperty(const std::string& name, int type, const std::string& value);
    DAGMemberServerProperty(const std::string& name, bool selectedForDAGClient, bool exchDBPlxInstalled);

    void setvalues(bool selectedForDAGClient, bool exchDBPlxInstalled);

    bool isSelectedForDAGClient() { return get(&Fields::selectedForDAGClient); }
    bool isExchDBPlxInstalled() { return get(&Fields::exchDBPlxInstalled); }
    void setSelectedForDAGClient() { assign(&Fields::selectedForDAGClient, true); }
    void setExchDBPlxInstalled() { assign(&Fields::exchDBPlxInstalled, true); }
};

struct DAGDBFields {
    std::string associatedServer;
};

// Type code 126; the value text is the associated server's name, unencoded.
class DAGDBProperty : public CompoundRecord<DAGDBFields> {
public:
    DAGDBProperty(const std::string& name, int type, const std::string& value);
    DAGDBProperty(const std::string& name, const std::string& associatedServer);

    void setValues(const std::string& associatedServer);

    // The part of the property name before the first "0x12" (four plain
    // characters), or the whole name.
    std::string getDBName() const;
    const char* getAssociatedServer() { return text(&Fields::associatedServer); }
    void setAssociatedServer(const std::string& v) { assign(&Fields::associatedServer, v); }
};

struct CloudConnectorFields {
    bool autoDiscovered, enterpriseBackupSet;
    int provider;
    std::string domainName, adminUserName;
};

// Type codes 134 and 135 (every constructor keeps the code it is given); the
// property name is the enterprise account. Keeps the property id given to its
// text constructor.
class CloudConnectorProperty : public CompoundRecord<CloudConnectorFields> {
public:
    CloudConnectorProperty(const std::string& name, int type, const std::string& value, int propId);
    CloudConnectorProperty(int type, const std::string& name, bool autoDiscovered, bool enterpriseBackupSet,
                           int provider, const std::string& domainName, const std::string& adminUserName);

    void setValue(bool autoDiscovered, bool enterpriseBackupSet, const int& provider, const std::string& domainName,
                  const std::string& adminUserName);

    const char* getEnterpriseAccount() const { return getName(); }
    // The part of the value text before the first "::", or the whole text.
    std::string getEnterpriseAccountUser() const;
    bool isAutoDiscovered() { return get(&Fields::autoDiscovered); }
    bool isEnterpriseBackupSet() { return get(&Fields::enterpriseBackupSet); }
    int getProvider() { return get(&Fields::provider); }
    const char* getDomainName() { return text(&Fields::domainName); }
    const char* getAdminUserName() { return text(&Fields::adminUserName); }

    void setAutoDiscovered() { assign(&Fields::autoDiscovered, true); }
    void setEnterpriseBackupSet() { assign(&Fields::enterpriseBackupSet, true); }
    void setProvider(int v) { assign(&Fields::provider, v); }
    void setDomainName(const std::string& v) { assign(&Fields::domainName, v); }
    void setAdminUserName(const std::string& v) { assign(&Fields::adminUserName, v); }
};

// ------------------------------------------------------------------ symbolic link
// Type code 124: a list of texts joined by the control character 0x15, stored
// byte for byte (neither encoded nor padded).
class SymbolicLinkProperty : public ApplProperty {
public:
    using List = std::list<std::string>;

    SymbolicLinkProperty(const std::string& name, const std::string& value);
    SymbolicLinkProperty(const std::string& name, const List& items);

    void setValue(const List& items);
    void initProperty();
    void GetValue(List& items);
    void setAssociations(const List& items);

private:
    List items_;
};

extern template class CompoundRecord<LotusNotesDocFields>;
extern template class CompoundRecord<LotusNotesDBFields>;
extern template class CompoundRecord<ExchangeMBoxFields>;
extern template class CompoundRecord<ExchangeDBFields>;
extern template class CompoundRecord<SharePointDBFields>;
extern template class CompoundRecord<SharePointV2DBFields>;
extern template class CompoundRecord<SharePointDocFields>;
extern template class CompoundRecord<SybaseFields>;
extern template class CompoundRecord<SybaseIQFields>;
extern template class CompoundRecord<MSSQLDBFields>;
extern template class CompoundRecord<MSSQLFFGFields>;
extern template class CompoundRecord<MySqlFields>;
extern template class CompoundRecord<PostgreSqlFields>;
extern template class CompoundRecord<VirtualServerFields>;
extern template class CompoundRecord<DAGMemberServerFields>;
extern template class CompoundRecord<DAGDBFields>;
extern template class CompoundRecord<CloudConnectorFields>;
