// ClientProperties: the set of named properties of one client.
//
// The object caches every property stored for its client (name, type code,
// value text, property id). The first read loads the whole set with one call
// of the client interface (ClientInterface, kind 4) as of the object's
// reference time; later reads are answered from the cache. Every write and
// removal goes to the back end at once. After a successful write or removal
// the cache is marked not loaded on the Ruvadare (the next read loads
// everything again); elsewhere a loaded cache takes the change in place and a
// cache that was not loaded stays not loaded.
//
// Every operation that reaches the back end takes the caller's context
// pointer last and passes it on unread, returns an int status (0 for
// success) and, unless its comment says otherwise, stores it as the error
// code beside the error text. No exception leaves a public operation.
//
// Typed accessors are one line each over the access helper of this class
// (ClientProperties::RowAccess, below), which reads and writes through the
// property cache; the protected recipes getProp, getPropAs, getPropNoDefault,
// getPropFalseFirst, setProp, setPropNative, setPropLogged,
// setPropPreservePIT, removeProp and deleteProp are thin adaptors over it for
// the operations written by hand, and the public templates
// getPropertyByType / setPropertyByType are the typed reads and writes by a
// caller's key. The plain typed accessors are the rows of
// AppMgr/rows/ClientPropertiesRows.def, declared below by expanding that
// table.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "EvDebug.h"

#include "AppMgr/BackendCall.h"
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/Properties.h"
#include "AppMgr/TimeZoneData.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrFLRdbDefines.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/appMgrStructDefines.h"
#include "YKPassword.h"

#include "AppMgr/ClientPropertyDefs.h"
#include "AppMgr/rows/YkRows.h"

// Declarations of the rows of AppMgr/rows/ClientPropertiesRows.def (see
// there and AppMgr/rows/YkRows.h for the shapes). YK_CP_VIRTUAL is set per
// section before each expansion; a setter's parameters follow its `how` (a
// Fixed row takes no value).
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) YK_CP_VIRTUAL int fn(YK_ROW_GET_PARAMS(how, T));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_CP_VIRTUAL int fn(YK_ROW_SET_PARAMS(how, T));
#define YK_ROW_FLAG(Class, is, set, clear, name, code, bit, write) \
    YK_CP_VIRTUAL int is(bool& value, void* ctx);                  \
    YK_CP_VIRTUAL int set(bool on, void* ctx);  // every flag row of this class is one switch
#define YK_ROW_REMOVE(Class, fn, name, code, how) YK_CP_VIRTUAL int fn(void* ctx);
#define YK_ROW_OWN(Class, fn, params) YK_CP_VIRTUAL int fn params;
#define YK_CP_VIRTUAL virtual
#define YK_ROWS_KEEP

class ClientProperties : public ApplProperties, public virtual PropCallBack, protected YkEntityPlumbing {
protected:
    // Keeps a parameter out of template argument deduction, so that a default
    // given as a literal ("", 0) takes the type of the output.
    template <class T>
    struct Same {
        using type = T;
    };
    template <class T>
    using NoDeduce = typename Same<T>::type;

public:
    // Empty cache, not loaded; no reference time; preserve-PIT flag false;
    // error code 0 and text "". Reaches no back end.
    explicit ClientProperties(unsigned long clientId);
    // Deep copy: cache (records and loaded mark), ids, a copy of the
    // reference time, error code and text, preserve-PIT flag.
    ClientProperties(const ClientProperties& other);

    // ---- Operations of the cache, supplied by this class -----------------
    ~ClientProperties() override;
    using ApplProperties::operator=;
    // Loads the cache once (with the read flags). Only 0 marks it loaded; a
    // load answered with 100 leaves it empty and not loaded. On
    // YK_APPMGR_LQSDB_NET_FALLBACK the cache is emptied and the load repeated
    // through getClientInterface.
    int initProperties(void* ctx) override;
    // Writes the records (write flags) with the preserve-PIT flag; `change`
    // goes to the back end unchanged.
    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
    // Removes the properties of the records' names / of the names.
    int removeProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropNameList& names, void* ctx, int* change) override;

    // ---- Virtual operations of this class, in the order of its table -----
    // Hook for classes that cache more than properties; returns 0.
    virtual int initAll(void* ctx);
    // The direct road: a new client interface from the loaded back end,
    // owned by the caller. Clears the errors; null with
    // YK_GET_INTERFACE_FAILED and "get Interface failed" when there is none.
    virtual ClientInterface* getClientInterface();
    // Called by the back end once per loaded property: appends it. Returns 0.
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    // Replaces or adds one cached property; the flag is not used. Returns 0.
    int getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                    const std::string& value, unsigned long propId, bool flag) override;
    virtual ClientProperties& operator=(const ClientProperties& other);
    virtual unsigned long getClientId() const { return clientId_; }
    // Marks the cache not loaded (also for the same id). Returns 0, not stored.
    virtual int setClientId(unsigned long clientId);
    // The reference time, or null; the object keeps it.
    virtual YKDate* getRefTime() const { return refTime_.get(); }
    // Keeps a copy of the date; a first or a different date marks the cache
    // not loaded, an equal one changes nothing. Returns 0, not stored.
    // Reads answer as of the date, also after a write or a removal through
    // the object, which changes the present (AppMgr/EntityPlumbing.h).
    virtual int setRefTime(const YKDate& date);
    // Drops the reference time and marks the cache not loaded; nothing when
    // there is none.
    virtual void clearRefTime();
    // The stored error text; the number is not used.
    virtual const std::string& getErrorString(int unused = 0) const;

    // Package install state ("PackageStateForId <id>") and deleted-platform
    // markers ("PlatformDeleted <id>"), bool properties; absence reads false.
    virtual int isDeletedPlatform(bool& deleted, int platformId, void* ctx);
    virtual int setDeletedPlatform(int platformId, void* ctx);
    virtual int setUndeletedPlatform(int platformId, void* ctx);
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/ClientPropertiesRows.def"
    virtual int SetPackageInstallState(int packageId, bool installed, void* ctx);
    virtual int GetPackageInstallState(int packageId, bool& installed, void* ctx);
    // Whether the package is installed on the client: its install state as
    // GetPackageInstallState reads it (absent: false, status 0). Any other
    // failure sets the flag false, except YK_GET_INTERFACE_FAILED (no client
    // interface), which leaves it untouched. The status is kept and returned.
    int isInstalled(unsigned long packageId, bool& installed, void* ctx);

    // Typed accessors (AppMgr/rows/ClientPropertiesRows.def), virtual runs 3 to 6.
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/ClientPropertiesRows.def"
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/ClientPropertiesRows.def"
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 5)
#include "AppMgr/rows/ClientPropertiesRows.def"
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 6)
#include "AppMgr/rows/ClientPropertiesRows.def"

    // RSA keys ("Encrypt: rsaPubKey", "Encrypt: rsaPriKeyBPF", "Encrypt:
    // rsaPriKeyUPF", "Encrypt: rsaPriKeySF"). A key is stored only wrapped by
    // the platform's crypto library (Ykc::wrapKey) and written as hexadecimal
    // text; neither the key nor its stored text is ever logged.
    // Getters: found -> the unwrapped key and 0; absent -> an empty bucket and
    // 0; a stored text the crypto library refuses -> an empty bucket and
    // YK_INVALID_DATA; any other failure leaves the bucket as it was.
    // Setters: YK_APPMGR_GENERIC_ERROR and nothing written when the key cannot
    // be wrapped (an empty key among them); otherwise the write's status.
    virtual int getRSAPubKey(YkcBucket& key, void* ctx);
    virtual int setRSAPubKey(const YkcBucket& key, void* ctx);
    virtual int getRSAPriKeyBPF(YkcBucket& key, void* ctx);
    virtual int setRSAPriKeyBPF(const YkcBucket& key, void* ctx);
    virtual int getRSAPriKeyUPF(YkcBucket& key, void* ctx);
    virtual int setRSAPriKeyUPF(const YkcBucket& key, void* ctx);
    virtual int getRSAPriKeySF(YkcBucket& key, void* ctx);
    virtual int setRSAPriKeySF(const YkcBucket& key, void* ctx);
    // True when the public key reads with status 0 and is not empty. The
    // read's status stays in the object; the context is not passed on.
    virtual bool isRSAPubKeyPresent(void* ctx);

    // The client's time zone, property "timezone": "<first>:<second>:<name>"
    // (see encodeTimeZone). Found: the record parsed from it (with wholeText,
    // the stored text whole as the name and both numbers left as they were).
    // Absent: the default record {0, 1500, ""} and YK_PROP_NOT_FOUND, which
    // is also stored. Any other failure leaves the record as it was.
    virtual int getTimeZone(TimeZoneData& tz, void* ctx);
    virtual int getTimeZone(TimeZoneData& tz, bool wholeText, void* ctx);
    virtual int setTimeZone(const TimeZoneData& tz, void* ctx);
    // The Korvel's time-zone id kept on the client, "Korvel timezone Id"
    // (type code 8). Absent: 0 and YK_PROP_NOT_FOUND.
    virtual int getTimeZoneId(unsigned int& id, void* ctx);
    virtual int setTimeZoneId(unsigned int id, void* ctx);

    // Writes the default properties of an application type: "NAS FS Plx" =
    // true for the NAS agent types 13 and 88, nothing for any other. errText
    // receives the error text.
    virtual int createDefaults(unsigned long appTypeId, std::string& errText, void* ctx);

    // Typed accessors (AppMgr/rows/ClientPropertiesRows.def), virtual run 8.
    // getStrProperty reads any property by the caller's key, as a text
    // (absent: "" and 0).
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 8)
#include "AppMgr/rows/ClientPropertiesRows.def"

    // File replication: the pairs whose destination volume has that GUID, as
    // of the reference time, and the replication sets whose destination is
    // this client. Both go through getClientInterface only and are not
    // repeated on YK_APPMGR_LQSDB_NET_FALLBACK; the lists are handed to the
    // back end as they are. Status stored.
    virtual int getFLRpairListForDestinationVolumeGUID(std::string& volumeGUID,
                                                       std::list<unsigned long>& pairIds,
                                                       std::string& errText, void* ctx);
    virtual int GetFRsetsWithDestClientId(std::list<unsigned long>& ids1, std::list<unsigned long>& ids2,
                                          std::list<unsigned long>& ids3, std::string& errText, void* ctx);
    // Appends one record for each client whose property `name` has `value`
    // (this object's client plays no part). The errors are not cleared first;
    // a failed fetch and the back end leave their text in errText; the status
    // is stored. On YK_APPMGR_LQSDB_NET_FALLBACK the list is cut back to its
    // length before the call and the call repeated through
    // getClientInterface, at most YK_MAX_NET_FALLBACK_REPEATS times.
    virtual int getClientInfoWithProperty(std::list<_AppClientInfo>& clients, std::string name,
                                          std::string value, std::string& errText, void* ctx);
    // Typed accessors (AppMgr/rows/ClientPropertiesRows.def), virtual run 9.
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 9)
#include "AppMgr/rows/ClientPropertiesRows.def"
    // The client's own time-zone id, "timezone Id" (type code 8). Absent: 0
    // and YK_PROP_NOT_FOUND.
    virtual int getClientTimeZoneId(unsigned int& id, void* ctx);
    virtual int setClientTimeZoneId(unsigned int id, void* ctx);

    // ---- Typed accessors that are plain members ------------------------------
    // Rows of AppMgr/rows/ClientPropertiesRows.def. None is virtual. What they share:
    // - Credentials, keys, passkeys and passwords (cloud access and secret
    //   keys, cloud-application credentials, initiator, UNC-path, VU2-cache,
    //   Exchange and IBM i passwords, the restore passkey) are stored and
    //   returned exactly as the caller gives them: no cipher on either side,
    //   and never written to a log.
    // - An absent property gives the row's default and status 0, except: the
    //   six VM description getters (getVMDatastore, getVMHardwareVersion,
    //   getVMHostVersion, getVMInstanceSize, getVMOperatingSystem,
    //   getVMToolsVersion), getVMVirtualEntityFlags and
    //   getSourceFilerMigrationDetails give the default and return
    //   YK_PROP_NOT_FOUND, which also stays as the object's error code.
    // - The getters over getPropertyByType (getAutoProxyClient,
    //   getFailoverNodeHwConfig, getApplianceClient, getActiveZSClient,
    //   getLinkedZSClient, getFailoverZSInstance, getCustomRolesProp,
    //   getInitialInstallationUserID/Name, getIndexGatewayWebSitePort,
    //   getIndexGatewaySearchWebAlias) store nothing: the error code stays
    //   what the load left. The two index-gateway getters return
    //   YK_PROP_NOT_FOUND for an absent property and leave the output.
    // - A failed load leaves the output as it was, except in the getters that
    //   set a bool false first (their rows say so) and in
    //   getVSAMismatchedExtentSizeDetected, which gives 0 on any failure.
    // - A load whose own interface getter finds no interface after
    //   YK_APPMGR_LQSDB_NET_FALLBACK answers YK_GET_INTERFACE_FAILED, not 0:
    //   a getter never passes off a load that did not happen as an absent
    //   property.
    // - setJobStartTime(-1) removes "JobStartTime" (read back as -1);
    //   setVorticDriverInstalled ignores its int and writes type code 8.
    // Besides them:
    // removeIdxLogsCache removes the nine index-logs-cache properties in one
    // back-end call. GetASMInstanceList asks the back end (client operation
    // 13, always the client's own interface getter, never repeated) for the
    // client's ASM instances of `id`: the back end fills ids and errText;
    // without an interface the object holds YK_GET_INTERFACE_FAILED and
    // "get Interface failed" and ids and errText are untouched.
#undef YK_CP_VIRTUAL
#define YK_CP_VIRTUAL
#undef YK_ROWS_KEEP
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/ClientPropertiesRows.def"
#undef YK_CP_VIRTUAL

    // ---- Other operations -------------------------------------------------
    // Loads the cache, then runs initAll.
    int init(void* ctx);
    void clearErrors();
    int getErrorCode() const { return status_; }
    unsigned long getPlatformType() const { return platformType_; }

    static std::string getPackagePropertyName(int packageId);
    static std::string getDeletedPlatPropName(int platformId);

    // ---- Time-zone text ------------------------------------------------------
    // Parses "<first>:<second>:<name>": split at the first two ':' only (the
    // name keeps any further ':'); the numbers read as "%lu" and "%ld" (a
    // field without a number keeps its default); the name copied with bounds.
    // A text with fewer than two ':' gives the default record {0, 1500, ""}
    // and logs "Bad TimeZone found. Will use default values instead." once.
    void extractTimeZone(const std::string& text, TimeZoneData& tz) const;
    // The stored text of a record; replaces text.
    void encodeTimeZone(const TimeZoneData& tz, std::string& text);

    // ---- Direct back-end queries ---------------------------------------------
    // The type of the client's agentless SRM data agent. Errors not cleared
    // first; the object's text receives the failure; status stored; repeated
    // on YK_APPMGR_LQSDB_NET_FALLBACK like getClientInfoWithProperty.
    int getSRMAgentlessPlxType(unsigned long& type, void* ctx);
    // Post-install settings of the client (write flags). Errors not cleared
    // first; errText receives the failure, which is also logged as an error;
    // status stored; no repeat.
    int setPostInstallProperties(unsigned long number, std::string text, std::string& errText, void* ctx);
    // The client's owner-assignment value. errText receives the failure,
    // which is also logged as an error; the status is returned, not stored.
    int getClientOwnerAssignmentValue(std::string& value, std::string& errText, void* ctx);
    // File-system node data of the client: always through
    // getClientInterface, with the low 32 bits of the client id and a null
    // context. Errors cleared first; errText receives the back end's text;
    // status stored.
    int setClientFSNodeData(std::string text, std::string& errText, int number, bool flag);

    // ---- File-replication log -------------------------------------------------
    // "FLR Log Filepath" and "FLR Log Filepath GUID", texts stored as given.
    // Getters: absent -> "" and 0; other failures leave the text.
    int getFLRlogFileLocation(std::string& location, void* ctx);
    int getFLRlogFileGUID(std::string& guid, void* ctx);
    int setFLRlogFileGUID(const std::string& guid, void* ctx);
    // Writes the GUID, then the location (two writes, both always made).
    // Returns the first failure (its status and text stay in the object),
    // else 0. The conflict list is not touched.
    int setFLRlogFileLocation(const std::string& location, std::string& guid,
                              std::list<DataPairConflict>& conflicts, void* ctx);

    // ---- Cloud member servers ------------------------------------------------
    // Appends the ids named by "Vs Member Servers" (the XML text of an
    // App::MemberServers), in order: each entry's client id, else its client
    // group id, else nothing. Ids keep their 64 bits. An absent property
    // appends nothing and gives 0; a failed read returns its status without
    // parsing; a text that does not parse gives -1 and appends nothing.
    int getMemberServerIds(std::list<unsigned long>& ids, void* ctx);

    // ---- Host names, IP addresses, discovered subclients ------------------------
    // Kept as component properties of the client (2103 host names, 2102 IP
    // addresses), each one text of items joined by ",". Getters empty the
    // vector first and give the items in order (empty items kept; an absent
    // value is no item, status 0). setHostnames joins the names and trims
    // the separators at the right end; setIPAddresses joins without trimming.
    // An item holding "," would be split when read: refused with
    // YK_INVALID_DATA, nothing written. After a successful write
    // UpdateDataInterfacePairs follows (7 host names, 6 IP addresses).
    int getHostnames(std::vector<std::string>& names, void* ctx);
    int setHostnames(const std::vector<std::string>& names, void* ctx);
    int getIPAddresses(std::vector<std::string>& addresses, void* ctx);
    int setIPAddresses(const std::vector<std::string>& addresses, void* ctx);
    // Appends the ids of the subclients named by the int properties "VSA
    // Discover Subclient ID" (exact name) that look up with a non-zero id.
    // Status: that of the last lookup, else that of the read (100 when the
    // client has no int property).
    int getVSADiscoveredSubclientIdList(std::list<unsigned long>& ids, void* ctx);
    // The first of those ids; id kept when there is none.
    int getVSADiscoveredSubclientId(unsigned long& id, void* ctx);

    // ---- Lists kept in one property ------------------------------------------
    // Getters append the stored items to the caller's list (absent: nothing,
    // status 0; a failed read leaves the list). Setters write the items
    // joined by the separator (an empty list: the empty text).
    // Object-server member ids: "%ld" joined by ":", read back unsigned.
    int getObjServerMemberServers(std::list<unsigned long>& ids, void* ctx);
    int setObjServerMemberServers(const std::list<unsigned long>& ids, void* ctx);
    // Ints joined by ":" (user groups) or "," (AD servers).
    int getOutlookAdddinAssociatedUserGroups(std::list<int>& groups, void* ctx);
    int setOutlookAdddinAssociatedUserGroups(std::list<int> groups, void* ctx);
    int getAssociatedADservers(std::list<int>& servers, void* ctx);
    int setAssociatedADservers(std::list<int> servers, void* ctx);
    // The SharePoint member servers: component property 1046 of the client,
    // the UTF-8 form of the wide text. Absent: "" and 0. A stored text that
    // is not UTF-8 gives YK_UTF8_TO_UCS2_CONV_FAILED and leaves the text; a
    // wide text with no UTF-8 form gives YK_UCS2_TO_UTF8_CONV_FAILED and
    // writes nothing.
    int getSharePointMemberServers(std::wstring& servers, void* ctx);
    int setSharePointMemberServers(const std::wstring& servers, void* ctx);

    // ---- OpenVMS and IBM i proxy clients ----------------------------------------
    // The proxies as the Ruvadare lists them (a stored-procedure request with
    // the client id and `selector`). An answer with nodes replaces the ids;
    // no node, an empty answer or a failure leave them. Ids keep 64 bits.
    int getOpenVMSProxyClientList(std::vector<unsigned long>& ids, int selector, void* ctx);
    // The first proxy of that answer (selector 1), -1 when none came back.
    int getOpenVMSProxyClientId(int& id, void* ctx);
    // Writes "Open VMS proxy client" and a one-node list text; returns the
    // first failure of the two writes.
    int setOpenVMSProxyClientId(int id, void* ctx);
    // The list text as stored; absent: "<App_BackupConfigurationNodes />".
    int getOpenVMSProxyClientList(std::string& text, void* ctx);
    int setOpenVMSProxyClientList(const std::string& text, void* ctx);

    // ---- Passwords and credentials ------------------------------------------------
    // "Cloud User Password", kept enciphered by the platform's password
    // cipher. asStored true gives the stored cipher text, false the password
    // (a text that does not decipher: YK_INVALID_DATA, output kept). Absent:
    // "" and 0. A password the cipher cannot encipher is not written:
    // YK_APPMGR_GENERIC_ERROR; nor is one holding a NUL byte (the cipher
    // would take it only up to that byte): YK_INVALID_DATA.
    int getCloudUserPassword(std::string& password, bool asStored, void* ctx);
    int setCloudUserPassword(const std::string& password, void* ctx);
    // "File Server Credentials", an XML text kept as given. Absent: "" and
    // YK_PROP_NOT_FOUND.
    int setFileServerCredentials(const std::string& xml, void* ctx);
    int getFileServerCredentials(std::string& xml, void* ctx);
    // The user name and password of that text (a Common::UserPassword);
    // decrypt true deciphers the password (YK_INVALID_DATA, outputs kept, when
    // it does not decipher). No usable text: status 1, outputs kept. A
    // reference to the credential manager is answered from the manager
    // (CredentialMgrHelper): its status and error text on failure, the user
    // name and the (optionally deciphered) password on success.
    int getFileServerCredentials(std::string& user, std::string& password, bool decrypt, void* ctx);
    // The force-encryption switch: on unless the stored value is the off text
    // (absent: off, status 0). enabled is false first.
    int isForceEncryptionEnabled(bool& enabled, void* ctx);
    int setForceEncryption(bool on, void* ctx);

    // ---- File activity anomaly ------------------------------------------------------
    // Writes "Anomaly Flag" (0 first, then the flag). For a positive flag,
    // when the global parameter "bDisableDataAgingOnFileAnomaly" is "true"
    // and the first "File Activity Anomaly Alert" of the domain is active,
    // asks the Ruvadare to switch data aging off for the client; a failure
    // of that request is logged and returned.
    int setAnomalyFlag(int flag, void* ctx);
    // Writes the flag (setAnomalyFlag) and the four counts, every write made
    // whatever the others gave, then reports the anomaly with a link to the
    // client's page of the admin console. Returns the first failure.
    int setFileActivityAnomaly(int flag, int created, int modified, int deleted, int renamed, void* ctx);

    // ---- Indexing V2 -----------------------------------------------------------
    // One bool switch per family and the mask "IndexingV2_EnabledMask" of the
    // switches that are on (bit per family: client 0, VSA 1, NDMP 2, Azure AD
    // 4, Exchange mailbox 5, SQL Server 6, OneDrive 7, Oracle 8, SAP HANA 9,
    // SharePoint 10, Dynamics 365 11, Teams 12). A setter writes the switch
    // and, when that succeeded, sets or clears its bit of the mask; a getter
    // reads the switch alone (absent: false and 0).
    int setUseIndexingV2(bool on, void* ctx);
    int getUseIndexingV2(bool& on, void* ctx);
    int setUseIndexingV2ForVSA(bool on, void* ctx);
    int getUseIndexingV2ForVSA(bool& on, void* ctx);
    int setUseIndexingV2ForNDMP(bool on, void* ctx);
    int getUseIndexingV2ForNDMP(bool& on, void* ctx);
    int setUseIndexingV2ForAzureAD(bool on, void* ctx);
    int getUseIndexingV2ForAzureAD(bool& on, void* ctx);
    int setUseIndexingV2ForExchangeMailbox(bool on, void* ctx);
    int getUseIndexingV2ForExchangeMailbox(bool& on, void* ctx);
    int setUseIndexingV2ForMSSQL(bool on, void* ctx);
    int getUseIndexingV2ForMSSQL(bool& on, void* ctx);
    int setUseIndexingV2ForOneDrive(bool on, void* ctx);
    int getUseIndexingV2ForOneDrive(bool& on, void* ctx);
    int setUseIndexingV2ForOracle(bool on, void* ctx);
    int getUseIndexingV2ForOracle(bool& on, void* ctx);
    int setUseIndexingV2ForSAPHANA(bool on, void* ctx);
    int getUseIndexingV2ForSAPHANA(bool& on, void* ctx);
    int setUseIndexingV2ForSharepoint(bool on, void* ctx);
    int getUseIndexingV2ForSharepoint(bool& on, void* ctx);
    // Cloud-application instance type 35 (Dynamics 365) or 36 (Teams); any
    // other type writes nothing (setter) or reads false (getter), status 0.
    int setUseIndexingV2ForV2CloudApps(bool on, int cloudAppType, void* ctx);
    int getUseIndexingV2ForV2CloudApps(bool& on, int cloudAppType, void* ctx);
    // The mask as unsigned decimal text (type code 10); read back unsigned
    // (absent: 0 and status 0).
    int setIndexingV2EnabledMask(unsigned long mask, void* ctx);
    int getIndexingV2EnabledMask(unsigned long& mask, void* ctx);
    // Sets (on) or clears one bit of the stored mask: a read of the mask,
    // then a write of the whole mask. A bit of 64 or more is refused with
    // YK_INVALID_DATA ("Invalid data."); a failed read writes nothing.
    int updateIndexingV2EnabledMask(bool on, unsigned int bit, void* ctx);

    // ---- Typed templates ---------------------------------------------------
    // Typed read of `name`; the type code plays no part (a read matches by
    // name alone, without regard to case). Found: out := the value as T (0
    // for a number text that holds none) and 0. Absent: with useDefault
    // out := def and 0; without it out stays and YK_PROP_NOT_FOUND. Any other
    // status (a failed load): out stays. The result is returned, not stored:
    // the error code and text are those the load left.
    template <class T>
    int getPropertyByType(T& out, const std::string& name, const PROPERTY_ENUM& type,
                          const NoDeduce<T>& def, void* ctx, bool useDefault)
    {
        (void)type;
        clearErrors();
        int status = 0;
        ykNoThrow(status, errorText_, "ClientProperties::getPropertyByType", [&] {
            const T* absent = useDefault ? &def : nullptr;
            return readInto<T>(name, out, absent, useDefault ? 0 : YK_PROP_NOT_FOUND, ctx);
        });
        return status;
    }
    // Typed write of `name`: the value's text in a record of code `type`.
    // Stores and returns the write status.
    template <class T>
    int setPropertyByType(const T& value, const std::string& name, const PROPERTY_ENUM& type,
                          void* ctx)
    {
        return setProp(name, type, value, ctx);
    }

protected:
    // ---- Back-end road -----------------------------------------------------
    // The call builder preconfigured with this object's error code and text,
    // platform type and interface getter; add what the operation needs and run.
    YkBackendCall<ClientInterface> clientCall(YkAccessFlags access, const char* label);

    // Runs f (returning the int status) and stores its status; an exception
    // becomes YK_NEW_UNKNOWN_EXCEPTION.
    using YkEntityPlumbing::guarded;

    // ---- Access helper of the rows ---------------------------------------------
    // One getter, one setter, one remover and one mask-bit recipe for every
    // row of AppMgr/rows/ClientPropertiesRows.def, over the typed reads and
    // writes below (getPropAs, getPropNoDefault, getPropMarker, setProp,
    // removeProp, deleteProp); the row's YkAbsent, YkPit and YkHow values are
    // template arguments, so each accessor compiles to its own straight path.
    // Each recipe clears the errors first, stores its status and returns it,
    // except the removers (removeProperties clears and stores) and the ByType
    // reads (nothing stored). `name` is the stored key; `type` travels with
    // written records and plays no part in a read (a read matches by name
    // alone, without regard to case).
    struct RowAccess {
        // The behaviours these recipes serve.
        template <YkHow How>
        static constexpr bool can()
        {
            switch (How) {
                case YkHow::Plain: case YkHow::Preset: case YkHow::FailedValue: case YkHow::ClientIdDefault:
                case YkHow::NonZero: case YkHow::NotEqual: case YkHow::Equals: case YkHow::NotFoundText:
                case YkHow::ByType: case YkHow::Logged: case YkHow::RemoveOn: case YkHow::Fixed:
                case YkHow::Delete:
                    return true;
                default:
                    return false;
            }
        }

        // A row's value as T; no copy when it already is a T.
        template <class T, class D>
        static decltype(auto) as(const D& value)
        {
            if constexpr (std::is_same<T, D>::value) return (value);
            else return static_cast<T>(value);
        }

        // A getter row (shape YK_ROW_GET): Absent and How as the row says.
        template <class R, YkAbsent Absent, YkHow How, class T, class D, class A>
        static int get(ClientProperties& o, const std::string& name, int type, T& value, const D& def,
                       const A& arg, void* ctx)
        {
            (void)type;
            (void)arg;
            constexpr int absentStatus = Absent == YkAbsent::NotFound ? YK_PROP_NOT_FOUND : 0;
            if constexpr (How == YkHow::Plain) {
                static_assert(Absent == YkAbsent::Default || Absent == YkAbsent::NotFound, "a plain getter");
                return o.getPropAs<R>(name, type, value, as<T>(def), ctx, absentStatus);
            } else if constexpr (How == YkHow::Preset) {
                const T& d = as<T>(def);
                value = d;
                return o.getPropAs<R>(name, type, value, d, ctx, absentStatus);
            } else if constexpr (How == YkHow::FailedValue) {
                T work = as<T>(arg);
                int status = o.getPropAs<R>(name, type, work, as<T>(def), ctx, absentStatus);
                value = work;
                return status;
            } else if constexpr (How == YkHow::ClientIdDefault) {
                return o.getPropAs<R>(name, type, value, o.getClientId(), ctx, absentStatus);
            } else if constexpr (How == YkHow::NonZero) {
                const T& d = as<T>(def);
                int status = o.getPropAs<R>(name, type, value, d, ctx, absentStatus);
                if (status == 0 && value == T{}) value = d;
                return status;
            } else if constexpr (How == YkHow::NotEqual) {
                value = false;
                const R& off = as<R>(arg);
                R stored = off;
                int status = o.getPropAs<R>(name, type, stored, off, ctx);
                if (status == 0) value = stored != off;
                return status;
            } else if constexpr (How == YkHow::Equals && std::is_same<R, std::string>::value) {
                return o.getPropMarker(name, type, value, arg, ctx);
            } else if constexpr (How == YkHow::Equals) {
                value = false;
                R stored{};
                int status = o.getPropNoDefault<R>(name, type, stored, ctx);
                if (status == 0) value = stored == as<R>(arg);
                if (status == YK_PROP_NOT_FOUND) o.status_ = status = 0;
                return status;
            } else if constexpr (How == YkHow::NotFoundText) {
                static_assert(Absent == YkAbsent::Keep, "a not-found text keeps the value");
                int status = o.getPropNoDefault<R>(name, type, value, ctx);
                if (status == YK_PROP_NOT_FOUND) o.errorText_ = name + "Property not found.";
                return status;
            } else {
                static_assert(How == YkHow::ByType, "a getter's how");
                static_assert(std::is_same<R, T>::value, "a typed read reads T");
                return o.getPropertyByType<T>(value, name, static_cast<PROPERTY_ENUM>(type), as<T>(def), ctx,
                                              Absent != YkAbsent::Keep);
            }
        }

        // A setter row (shape YK_ROW_SET): the value written as R (a null
        // text as ""), in an event-log scope when How is Logged, with the
        // preserve-PIT flag raised for this one write when Pit is On.
        template <YkHow How, YkPit Pit, class R, class V, class A>
        static int setRow(ClientProperties& o, const std::string& name, int type, const V& value, void* ctx,
                          const A& arg)
        {
            static_assert(Pit != YkPit::Off, "no row of this class lowers the flag");
            (void)arg;
            if constexpr (How == YkHow::Logged) {
                EvEvent scope;  // opened and closed around the write; no text of its own
                return setRow<YkHow::Plain, Pit, R>(o, name, type, value, ctx, arg);
            } else if constexpr (Pit == YkPit::On) {
                PreservePIT on(o);
                return setRow<How, YkPit::Keep, R>(o, name, type, value, ctx, arg);
            } else if constexpr (How == YkHow::RemoveOn) {
                if (value != arg) return o.setProp(name, type, as<R>(value), ctx);
                o.clearErrors();
                return o.removeProp(name, type, ctx);
            } else if constexpr (std::is_same<V, const char*>::value) {
                return o.setProp(name, type, std::string(value != nullptr ? value : ""), ctx);
            } else {
                static_assert(How == YkHow::Plain || How == YkHow::Fixed, "a setter's how");
                return o.setProp(name, type, as<R>(value), ctx);
            }
        }

        // A remover row (shape YK_ROW_REMOVE).
        template <YkHow How>
        static int removeRow(ClientProperties& o, const std::string& name, int type, void* ctx)
        {
            if constexpr (How == YkHow::Delete) return o.deleteProp(name, type, ctx);
            else return o.removeProp(name, type, ctx);
        }

        // A mask-bit row (shape YK_ROW_FLAG): one bit of the low 32 bits of
        // a stored mask, read unsigned 64-bit. Absent: false, status 0; a
        // failed read leaves value.
        static int testBit(ClientProperties& o, const std::string& name, int type, bool& value,
                           unsigned long long bit, void* ctx)
        {
            unsigned long mask = 0;
            int status = o.getProp(name, type, mask, 0UL, ctx);
            if (status == 0) value = (static_cast<unsigned int>(mask) & bit) != 0;
            return status;
        }
        // Sets or clears the bit and writes the low 32 bits back ("%u"); an
        // absent mask starts empty. A read that fails writes nothing and
        // returns its status, so the other bits are never lost.
        template <YkFlagWrite Write>
        static int changeBit(ClientProperties& o, const std::string& name, int type, bool on,
                             unsigned long long bit, void* ctx)
        {
            static_assert(Write == YkFlagWrite::ImmediateSwitch, "a mask bit is one switch, written at once");
            unsigned long mask = 0;
            int status = o.getProp(name, type, mask, 0UL, ctx);
            if (status != 0) return status;
            unsigned int low = static_cast<unsigned int>(mask);
            low = on ? (low | static_cast<unsigned int>(bit)) : (low & ~static_cast<unsigned int>(bit));
            return o.setProp(name, type, low, ctx);
        }
    };

    // ---- The typed reads and writes under RowAccess ------------------------------
    // Each clears the errors first, stores its status and returns it, except
    // removeProp and deleteProp (see there). The operations written by hand
    // use them directly.
    //
    //   getProp            typed read: found -> the value as T; absent -> def
    //                      with status 0 (or absentStatus); other failures
    //                      leave value as it was
    //   getPropAs<R>       the same, the text read as R and converted to T
    //                      (an unsigned long read through int: getPropAs<int>)
    //   getPropNoDefault<R> absent -> YK_PROP_NOT_FOUND, value untouched
    //   getPropMarker      bool, false first: the stored text equals marker
    //                      exactly (length, bytes and letter case), compared
    //                      in place; absent: false, status 0
    //   setProp            write of the value's text with the given code
    //   removeProp         ApplProperties::removeProperty of (name, type)
    //   deleteProp         removeProperties of a one-record list
    // and thin adaptors over RowAccess, for the operations written by hand:
    //   getPropFalseFirst  bool read that sets value false before anything
    //   getPropZeroFirst   numeric read that sets value to 0 before anything
    //   setPropNative      write with the code of the value's own type
    //   setPropLogged      setProp inside an event-log scope
    //   setPropPreservePIT setProp with the preserve-PIT flag on for this one
    //                      write; the previous flag comes back on every path
    template <class R, class T>
    int getPropAs(const std::string& name, int type, T& value, const NoDeduce<T>& def, void* ctx,
                  int absentStatus = 0)
    {
        (void)type;
        clearErrors();
        return guarded("ClientProperties::getProperty",
                       [&] { return readInto<R>(name, value, &def, absentStatus, ctx); });
    }
    template <class T>
    int getProp(const std::string& name, int type, T& value, const NoDeduce<T>& def, void* ctx,
                int absentStatus = 0)
    {
        return getPropAs<T>(name, type, value, def, ctx, absentStatus);
    }
    template <class R, class T>
    int getPropNoDefault(const std::string& name, int type, T& value, void* ctx)
    {
        (void)type;
        clearErrors();
        return guarded("ClientProperties::getProperty", [&] {
            return readInto<R>(name, value, static_cast<const T*>(nullptr), YK_PROP_NOT_FOUND, ctx);
        });
    }
    int getPropMarker(const std::string& name, int type, bool& value, const std::string& marker, void* ctx)
    {
        (void)type;  // a read matches by name alone
        value = false;
        clearErrors();
        return guarded("ClientProperties::getProperty", [&] {
            int status = 0;
            const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
            if (record != nullptr) {
                value = record->getValueString() == marker;
                return 0;
            }
            return status == YK_PROP_NOT_FOUND ? 0 : status;
        });
    }
    template <class T>
    int setProp(const std::string& name, int type, const T& value, void* ctx)
    {
        clearErrors();
        return guarded("ClientProperties::setProperty",
                       [&] { return setNamedProperty(name, type, getStringValue(value), ctx); });
    }
    int getPropFalseFirst(const std::string& name, int type, bool& value, void* ctx)
    {
        return RowAccess::get<bool, YkAbsent::Default, YkHow::Preset>(*this, name, type, value, false, 0, ctx);
    }
    template <class T>
    int getPropZeroFirst(const std::string& name, int type, T& value, void* ctx)
    {
        return RowAccess::get<T, YkAbsent::Default, YkHow::Preset>(*this, name, type, value, T{}, 0, ctx);
    }
    template <class T>
    int setPropNative(const std::string& name, const T& value, void* ctx)
    {
        return setProp(name, nativePropertyType<T>(), value, ctx);
    }
    template <class T>
    int setPropLogged(const std::string& name, int type, const T& value, void* ctx)
    {
        return RowAccess::setRow<YkHow::Logged, YkPit::Keep, T>(*this, name, type, value, ctx, 0);
    }
    template <class T>
    int setPropPreservePIT(const std::string& name, int type, const T& value, void* ctx)
    {
        return RowAccess::setRow<YkHow::Plain, YkPit::On, T>(*this, name, type, value, ctx, 0);
    }
    // Not cleared or stored here: removeProperties clears and stores.
    int removeProp(const std::string& name, int type, void* ctx);
    int deleteProp(const std::string& name, int type, void* ctx);

    // Sets the preserve-PIT flag for one scope and puts the previous value
    // back on every path.
    class PreservePIT {
    public:
        explicit PreservePIT(ClientProperties& cp) : cp_(cp), kept_(cp.preservePIT_)
        {
            cp_.preservePIT_ = true;
        }
        ~PreservePIT() { cp_.preservePIT_ = kept_; }
        PreservePIT(const PreservePIT&) = delete;
        PreservePIT& operator=(const PreservePIT&) = delete;

    private:
        ClientProperties& cp_;
        bool kept_;
    };

    bool getPreservePIT() const { return preservePIT_; }

private:
    // The common read: the cached record of `name` read as R into value.
    // Absent: value := *def when def is given, and absentStatus.
    template <class R, class T>
    int readInto(const std::string& name, T& value, const T* def, int absentStatus, void* ctx)
    {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
        return takeCachedValue<R>(record, status, value, def, absentStatus);
    }

    using YkEntityPlumbing::onRuvadare;

    // The key recipes behind the four RSA key properties.
    int readKey(const std::string& name, YkcBucket& key, const char* label, void* ctx);
    int writeKey(const std::string& name, const YkcBucket& key, void* ctx);
    // Stores status with its catalogue text as the error; returns it.
    int failWith(int status);
    // The user name and password of a credential of the credential manager.
    int credentialsFromManager(int credentialId, std::string& user, std::string& password, bool decrypt);
    // The items of a list kept in one text property, split at `separator`
    // (empty items kept). Absent: no item and 0. Errors cleared first.
    int readListItems(const std::string& name, char separator, std::vector<std::string>& items, void* ctx);
    // Writes the items joined by `separator` as a text property.
    int writeListItems(const std::string& name, const std::vector<std::string>& items, char separator, void* ctx);
    // Host names or IP addresses (component property) read into a vector.
    int readNetworkList(bool hostnames, std::vector<std::string>& items, void* ctx);
    // Runs the list request for setAnomalyFlag; 0 when data aging was asked
    // to be switched off or did not need to be.
    int disableDataAgingOnAnomaly(EvEvent& log);
    // An Indexing V2 switch and then its bit of the mask.
    int setIndexingV2Switch(const std::string& name, unsigned int bit, bool on, void* ctx);

    // Status, error text, platform word and reference time: YkEntityPlumbing.
    unsigned long clientId_;
    bool preservePIT_;
};
