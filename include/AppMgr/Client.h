// A client: one machine that the Korvel manages. The object mirrors the
// client's record and its three per-platform installation entries, reads them
// once with lookup and sends them with create, modify or update. The client's
// named properties belong to a ClientProperties object that the client makes
// on demand, owns and hands out through getClientProperties.
//
// After a successful record write the object counts as not looked up on the
// Ruvadare (the next getter that needs the record reads it again) and as
// looked up elsewhere.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "AppMgr/ClientInterface.h"

// Only declared here, because the class holds them only through a pointer and a unique_ptr; the
// out-of-line virtual destructor is what lets props_ destroy a ClientProperties that is incomplete
// at this point.
class ClientProperties;
class YKKorvel;

// How the text given to the looking-up constructor names the client.
enum YKNameType : int {
    // Each value is given explicitly, so the numbers are what count when a kind arrives as an int;
    // 2 has no enumerator in this list.
    YK_NAME_IS_HOSTNAME = 0,
    YK_NAME_IS_CLIENTNAME = 1,
    YK_NAME_IS_GUID = 3,
    YK_NAME_IS_DISPLAYNAME = 4,
};

// Bits of the client's status flags word.
enum : unsigned long {
    // Every value is a single bit, so several flags combine with | and are tested with &. The last
    // two lie above 32 bits; with the fixed underlying type they fit only where unsigned long is
    // 64 bits wide.
    YK_CLIENT_FLAG_DELETED = 0x2,
    YK_CLIENT_FLAG_DUMMY = 0x10,
    YK_CLIENT_FLAG_RAC = 0x40,
    YK_CLIENT_FLAG_NAS = 0x80,
    YK_CLIENT_FLAG_FAST_SERVER = 0x100,
    YK_CLIENT_FLAG_DPF = 0x200,
    YK_CLIENT_FLAG_SRM = 0x400,
    YK_CLIENT_FLAG_PERSONAL_WORKSTATION = 0x1000,
    YK_CLIENT_FLAG_DESKTOP_SERVER = 0x2000,
    YK_CLIENT_FLAG_PRECONFIGURED = 0x4000,
    YK_CLIENT_FLAG_KRP = 0x10000,
    YK_CLIENT_FLAG_DUMMY_FOR_FIREWALL_SET = 0x100000,
    YK_CLIENT_FLAG_DAG = 0x200000,
    YK_CLIENT_FLAG_OBJECT_SERVER = 0x400000,
    YK_CLIENT_FLAG_CLOUD_CONNECTOR = 0x800000,
    YK_CLIENT_FLAG_DAG_ASSOCIATED = 0x1000000,
    YK_CLIENT_FLAG_SAP_HANA = 0x2000000,
    YK_CLIENT_FLAG_REFERENCE_COPY = 0x4000000,
    YK_CLIENT_FLAG_NON_NDMP = 0x8000000,
    YK_CLIENT_FLAG_PELTO_DRIVE = 0x10000000,
    YK_CLIENT_FLAG_MSSQL_AG = 0x20000000,
    YK_CLIENT_FLAG_SYSTEM_DRIVE = 0x40000000,
    YK_CLIENT_FLAG_MDM = 0x80000000,
    YK_CLIENT_FLAG_AZURE_AD = 0x400000000,
    YK_CLIENT_FLAG_DISTRIBUTED_SYSTEM = 0x1000000000,
};

class YKClient {
public:
    // The constructors take either numeric ids, or a name text with a port, optionally through a
    // Korvel id, a YKKorvel reference or a YKNameType and context.
    explicit YKClient(unsigned long clientId);
    YKClient(unsigned long KorvelId, unsigned long clientId);
    YKClient(const std::string& value, bool isHostName, unsigned long port);
    YKClient(unsigned long KorvelId, const std::string& value, bool isHostName, unsigned long port);
    YKClient(YKKorvel& korvel, const std::string& value, bool isHostName, unsigned long port);
    YKClient(const std::string& value, YKNameType kind, unsigned long port, void* ctx);
    // Copying is refused: a copy would share the ClientProperties that props_ owns, and both
    // copies would try to destroy it.
    YKClient(const YKClient&) = delete;
    YKClient& operator=(const YKClient&) = delete;

    virtual int init(void* ctx);
    // The direct road: a new interface object from the back end's entry point.
    virtual ClientInterface* getClientInterface();
    virtual ~YKClient();
    // Getters take a context because they may have to read the record first when the object is not
    // looked up; most setters take none.
    virtual int getClientIdCached(unsigned long& clientId, void* ctx);
    virtual int getClientId(unsigned long& clientId, void* ctx);
    virtual int setClientId(unsigned long clientId);
    virtual int getKorvelId(unsigned long& id, void* ctx);
    virtual int setKorvelId(unsigned long id);
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual int create(void* ctx);
    virtual int modify(void* ctx);
    virtual int remove(void* ctx);
    virtual std::string& getErrorString(int unused);
    virtual std::string& getErrorString();
    // These is/set/clear triples work on single bits of the status flags word, through testFlagBit
    // and changeFlagBit; set and clear name no bit value of their own.
    virtual int isDeleted(bool& out, void* ctx);
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
    virtual int isDpfClient(bool& out, void* ctx);
    virtual int setDpfClient(void* ctx);
    virtual int clearDpfClient(void* ctx);
    virtual int isRacClient(bool& out, void* ctx);
    virtual int setRacClient(void* ctx);
    virtual int clearRacClient(void* ctx);
    virtual int isDAGClient(bool& out, void* ctx);
    virtual int setDAGClient(void* ctx);
    virtual int clearDAGClient(void* ctx);
    virtual int isDAGAssociatedClient(bool& out, void* ctx);
    virtual int setDAGAssociatedClient(void* ctx);
    virtual int clearDAGAssociatedClient(void* ctx);
    virtual int isNASClient(bool& out, void* ctx);
    virtual int setNASClient(void* ctx);
    virtual int clearNASClient(void* ctx);
    virtual int IsFastServer(bool& out, void* ctx);
    virtual int setFastServer(void* ctx);
    virtual int clearFastServer(void* ctx);
    virtual int IsDesktopServer(bool& out, void* ctx);
    virtual int setDesktopServer(void* ctx);
    virtual int clearDesktopServer(void* ctx);
    virtual int isSRMClient(bool& out, void* ctx);
    virtual int setSRMClient(void* ctx);
    virtual int clearSRMClient(void* ctx);
    virtual int isPreConfigured(bool& out, void* ctx);
    virtual int setPreConfigured(void* ctx);
    virtual int clearPreConfigured(void* ctx);
    virtual int getShortName(std::string& name, void* ctx);
    virtual int setShortName(const std::string& name);
    virtual int getName(std::string& name, void* ctx);
    virtual int setName(const std::string& name);
    // The password in clear; the record holds it enciphered by the platform's
    // password cipher. No password text is ever logged. A password holding a
    // NUL byte is refused (YK_INVALID_DATA) and the held one stays.
    virtual int getPassword(std::string& password, void* ctx);
    virtual int setPassword(const std::string& password);
    virtual int getNetworkHostname(std::string& name, void* ctx);
    virtual int getNetworkHostnameMangled(std::string& name, void* ctx);
    virtual int setNetworkHostname(const std::string& name);
    virtual int getClientDescription(std::string& text, void* ctx);
    virtual int setClientDescription(const std::string& text);
    virtual int getjobResultDirectory(std::string& dir, void* ctx);
    virtual int setjobResultDirectory(const std::string& dir);
    virtual int getYKDPort(unsigned long& port, void* ctx);
    virtual int setYKDPort(unsigned long port);
    virtual int getEvtMgrPort(unsigned long& port, void* ctx);
    virtual int setEvtMgrPort(unsigned long port);
    virtual int getClientSkewTime(long& skew, void* ctx);
    virtual int setClientSkewTime(long skew);
    virtual int getZSHostname(std::string& name, void* ctx);
    virtual int setZSHostname(const std::string& name);
    // The three installation entries are kept in platforms_. Any index that getInstallDirIndex
    // produces for platformType must be 0 to 2 to stay inside that array.
    virtual int getInstallDirectory(std::string& dir, int platformType, void* ctx);
    virtual int setInstallDirectory(const std::string& dir, int platformType);
    virtual int getOperatingSystemId(int& id, void* ctx);
    virtual int setOperatingSystemId(int id);
    virtual int getORdPlatformTypes(unsigned long& mask, bool skipDeleted, std::list<int>* types, void* ctx);
    // The returned object belongs to the client through props_; the caller must not delete it, and
    // it dies with the client.
    virtual ClientProperties* getClientProperties(void* ctx);
    virtual int createDefaults(unsigned long appTypeId, std::string& errText, void* ctx);
    virtual int getReleaseId(unsigned long& id, void* ctx);
    virtual int setReleaseId(unsigned long id);
    virtual int getSpaceCheckFlags(unsigned long& flags, void* ctx);
    virtual int setSpaceCheckFlags(unsigned long flags);
    virtual int isDummyClient(bool& out, void* ctx);
    virtual int setDummyClient(void* ctx);
    virtual int clearDummyClient(void* ctx);
    virtual int isReferenceCopyClient(bool& out, void* ctx);
    virtual int setReferenceCopyClient(void* ctx);
    virtual int clearReferenceCopyClient(void* ctx);

    // Remaining record fields.
    int getKRPid(unsigned long& id, void* ctx);
    int setKRPid(unsigned long id);
    int getKRPtime(unsigned long& time, void* ctx);
    int setKRPtime(unsigned long time);
    int getOrigKRId(unsigned long& id, void* ctx);
    int setOrigKRId(unsigned long id);
    int getSpecialClientFlags(unsigned long& flags, void* ctx);
    // Unlike the other setters here, this one takes the value by const reference together with a
    // context.
    int setSpecialClientFlags(const unsigned long& flags, void* ctx);
    int getDisplayName(std::string& name, void* ctx);
    int setDisplayName(const std::string& name);
    int getGUIDStr(std::string& guid, void* ctx);
    // Unlike setName or setDisplayName, this setter also takes a context.
    int setGUIDStr(const std::string& guid, void* ctx);
    int getStatus(unsigned long& flags, void* ctx);
    int getKorvelName(std::string& name, void* ctx);

    // Remaining flags of the status word.
    int isKRPclient(bool& out, void* ctx);
    int isPersonalWorkstationEnabled(bool& out, void* ctx);
    int setPersonalWorkstationEnabled(void* ctx);
    int clearPersonalWorkstationEnabled(void* ctx);
    int isDummyClientForFirewallSet(bool& out, void* ctx);
    int setDummyClientForFirewallSet(void* ctx);
    int clearDummyClientForFirewallSet(void* ctx);
    int isObjectServerClient(bool& out, void* ctx);
    int setObjectServerClient(void* ctx);
    int clearObjectServerClient(void* ctx);
    int isCloudConnectorClient(bool& out, void* ctx);
    int setCloudConnectorClient(void* ctx);
    int clearCloudConnectorClient(void* ctx);
    int isSAPHANAClient(bool& out, void* ctx);
    int setSAPHANAClient(void* ctx);
    int clearSAPHANAClient(void* ctx);
    int isNonNDMPClient(bool& out, void* ctx);
    int setNonNDMPClient(void* ctx);
    int clearNonNDMPClient(void* ctx);
    int isPeltoDriveClient(bool& out, void* ctx);
    int setPeltoDriveClient(void* ctx);
    int clearPeltoDriveClient(void* ctx);
    int isMSSQLAGClient(bool& out, void* ctx);
    int setMSSQLAGClient(void* ctx);
    int clearMSSQLAGClient(void* ctx);
    int isSystemDriveClient(bool& out, void* ctx);
    // No clear counterpart is declared for this bit, so the class gives no way to turn it off
    // again.
    int setSystemDriveClient(void* ctx);
    int isMDMClient(bool& out, void* ctx);
    int setMDMClient(void* ctx);
    int clearMDMClient(void* ctx);
    // Only a setter exists for this status; no is/clear pair is declared.
    int setAzureADClientStatus(void* ctx);
    int isDistributedSystemClient(bool& out, void* ctx);
    // No clear counterpart is declared here either.
    int setDistributedSystemClient(void* ctx);

    // Client settings kept in the client's property set.
    int isDistributedAgentClient(bool& out, void* ctx);
    int setDistributedAgentClient(void* ctx);
    int clearDistributedAgentClient(void* ctx);
    int isPowerManagementEnabled(bool& out, void* ctx);
    int isPowerOnRequestPending(bool& out, void* ctx);

    // The name is taken by value, so the caller's text is never changed; the answer goes to
    // localName.
    bool isLocalClient(std::string name, std::string& localName);
    void clearClientInfo();
    void initPlatforms();
    int getInstallDirIndex(unsigned long platformType);
    void clearErrors();
    void handleDeprecatedUseOfNetHostName(const char* label, const char* sourceFile, unsigned long line,
                                          const char* hostName, const char* other);

    // The three inline accessors take no context and never read the back end; they report only
    // what the object currently holds.
    int getErrorCode() const { return errorCode_; }
    bool isLookedUp() const { return lookedUp_; }
    // Returns a reference to the held record. When isLookedUp() is false its fields may not
    // reflect the stored client, and the reference is valid only as long as the client object
    // lives.
    const _AppClientInfo& getClientInfo() const { return record_; }

private:
    void construct();
    void nameForLookup(const std::string& value, bool isHostName, unsigned long port, const char* label);
    // sendsRecord: the operation sends the record, whose names (and for a
    // write every text, install directories included) must then be storable
    // (BackendCall.h).
    template <class Op>
    int callBackend(bool write, const char* label, Op&& op, bool sendsRecord = true);
    // The flag tells the send which of the two record writes to make.
    int send(bool create, void* ctx);
    // The shared helpers for the flag accessors. bit is one YK_CLIENT_FLAG value. testFlagBit puts
    // the bit's state into out, and changeFlagBit sets the bit when on is true and clears it
    // otherwise.
    int testFlagBit(unsigned long bit, bool& out, void* ctx);
    int changeFlagBit(unsigned long bit, bool on);
    int resolveClientId(unsigned long& clientId, void* ctx);
    int writePersonalWorkstation(bool on, void* ctx);
    template <class Op>
    int withClientProperties(bool resolveFirst, Op&& op, void* ctx);
    template <class Getter>
    int powerTest(Getter&& getter, bool& out, void* ctx);

    // The mirrored client record: lookup fills it, create, modify and update send it, and
    // getClientInfo exposes it read-only.
    _AppClientInfo record_;
    unsigned long platformType_ = 0;
    // One installation entry per platform, indexed 0 to 2; it is the store behind the
    // install-directory getters and setters.
    ClientPlatformInfo platforms_[3];
    // Null unless set; one constructor receives a YKKorvel by reference.
    YKKorvel* korvel_ = nullptr;
    // Empty until getClientProperties first needs it. Resetting or replacing it destroys the
    // object, so any pointer handed out earlier would be left dangling.
    std::unique_ptr<ClientProperties> props_;
    // Starts false. It drives whether getters read the record again, following the rule given with
    // the class.
    bool lookedUp_ = false;
    // The last status kept by the object, as returned by getErrorCode.
    int errorCode_ = 0;
    // The text of the last error, kept beside errorCode_.
    std::string errorText_;
};
