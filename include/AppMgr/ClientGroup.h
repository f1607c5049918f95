// A client group of the Korvel: its record (ids, name, description, GUID,
// owner, flags) read from and written to the back end through the
// client-group interface (kind 10). The group always takes the direct road
// (its own interface getter) and never repeats a request.
#pragma once

#include <string>

#include "AppMgr/ClientGroupInterface.h"

// Bits of groupFlags.
enum : unsigned long {
    // Spans the low four bits, so it holds a value from 0 to 15 rather than one switch; every
    // other constant below is a single bit above 0xf, so none overlaps this field.
    YK_CLIENT_GROUP_VUZ_TYPE_MASK = 0xf,
    YK_CLIENT_GROUP_VUZ_ASSOCIATED = 0x100,
    YK_CLIENT_GROUP_VUZ_DISASSOCIATING = 0x200,
    YK_CLIENT_GROUP_NETWORK_THROTTLE = 0x800,
    YK_CLIENT_GROUP_SMART = 0x1000,
    YK_CLIENT_GROUP_VPN_CLIENT = 0x4000,
    YK_CLIENT_GROUP_VPN_ROUTER = 0x8000,
    YK_CLIENT_GROUP_VPN_REMOTE_ACCESS = 0x10000,
    YK_CLIENT_GROUP_KORVEL = 0x40000,
    YK_CLIENT_GROUP_PELTO_DRIVE = 0x2000000,
    YK_CLIENT_GROUP_DISCOVERY = 0x4000000,
    YK_CLIENT_GROUP_PLAN = 0x20000000,
    YK_CLIENT_GROUP_COMPANY = 0x40000000,
    // This is the top bit of a 32-bit word, which still fits because the enum's base type is
    // unsigned long rather than a signed int.
    YK_CLIENT_GROUP_DISTRIBUTED_SYSTEM = 0x80000000,
};
// Bit of statusFlags.
constexpr unsigned long YK_CLIENT_GROUP_STATUS_DELETED = 0x4;

// The class keeps one client-group record with its status and error text; the back-end operations
// take the caller's context pointer last and return an int status.
class YKClientGroup {
public:
    // Being explicit, it keeps a bare unsigned long from turning into a group object by implicit
    // conversion.
    explicit YKClientGroup(unsigned long clientGroupId);
    YKClientGroup(unsigned long KorvelId, const std::string& name);
    // Copying and assignment are deleted, so each object alone holds its record, its looked-up
    // mark and its error text.
    YKClientGroup(const YKClientGroup&) = delete;
    YKClientGroup& operator=(const YKClientGroup&) = delete;

    virtual ClientGroupInterface* getClientGroupInterface();
    virtual int init(void* ctx);
    virtual ~YKClientGroup();
    virtual int getClientGroupId(unsigned long& id, void* ctx);
    virtual int getKorvelId(unsigned long& id, void* ctx);
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual int create(void* ctx);
    virtual int remove(void* ctx);
    virtual std::string& getErrorString(int unused);
    virtual std::string& getErrorString();
    virtual int getUserId(unsigned long& id, void* ctx);
    virtual int setUserId(unsigned long id);
    virtual int setVUZInstanceAssociation(void* ctx);
    virtual int unsetVUZInstanceAssociation(void* ctx);
    virtual int isVUZAssociated(bool& out, void* ctx);
    virtual int setVUZInstanceType(int type, void* ctx);
    virtual int getAssociatedVUZInstanceType(int& type, void* ctx);
    virtual int isDeleted(bool& out, void* ctx);
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
    virtual int getName(std::string& name, void* ctx);
    virtual int setName(const std::string& name);
    virtual int getDescription(std::string& description, void* ctx);
    virtual int setDescription(const std::string& description);
    virtual int getGUID(std::string& guid, void* ctx);
    virtual int setGUID(const std::string& guid);
    virtual int getorigKRId(unsigned long& id, void* ctx);
    virtual int setorigKRId(unsigned long id);
    virtual int enableNetworkThrottle(void* ctx);
    virtual int disableNetworkThrottle(void* ctx);
    virtual int isNetworkThrottleEnabled(bool& out, void* ctx);
    virtual int isSmartClientGroup(bool& out, void* ctx);
    virtual int enableVpnClient(void* ctx);
    virtual int disableVpnClient(void* ctx);
    virtual int isVpnClientEnabled(bool& out, void* ctx);
    virtual int enableVpnRouter(void* ctx);
    virtual int disableVpnRouter(void* ctx);
    virtual int isVpnRouterEnabled(bool& out, void* ctx);
    virtual int enableVpnRemoteClientAccess(void* ctx);
    virtual int disableVpnRemoteClientAccess(void* ctx);
    virtual int isVpnRemoteClientAccessEnabled(bool& out, void* ctx);
    virtual int isPeltoDriveSmartClientGroup(bool& out, void* ctx);
    virtual int setIsDiscoveryClientGroup();
    virtual int getIsDiscoveryClientGroup(bool& out);
    virtual int resetIsDiscoveryClientGroup();
    virtual int getIsManualClientGroup(bool& out);

    // The members from here on are not virtual, so a derived class cannot override them as it can
    // the ones above.
    void clearErrors();
    int enableKorvelGroup(void* ctx);
    int disableKorvelGroup(void* ctx);
    int isKorvelGroup(bool& out, void* ctx);
    int isCompanyClientGroup(bool& out, void* ctx);
    int isPlanClientGroup(bool& out, void* ctx);
    int setIsDistributedSystemClientGroup();
    int getIsDistributedSystemClientGroup(bool& out);
    int resetIsDistributedSystemClientGroup();

    // This answers from the stored status and makes no back-end call.
    int getErrorCode() const { return status; }
    bool isLookedUp() const { return lookedUp; }
    // The reference points into this object and stays valid only as long as the object lives.
    const _AppClientGroupInfo& getRecord() const { return record; }

private:
    // sendsRecord: the operation sends the record, whose texts must then be
    // storable (BackendCall.h).
    template <class Op>
    int send(const char* label, Op&& op, bool sendsRecord = true);
    // Like every flag operation here, it takes one bit mask from the enum above.
    int changeGroupFlag(unsigned long bit, bool on);
    // It takes the caller's context, unlike cachedGroupFlag, which is const and takes none.
    int testGroupFlag(unsigned long bit, bool& out, void* ctx);
    int cachedGroupFlag(unsigned long bits, bool& out) const;

    // The record is exchanged with the back end as one structure, and the flag constants above are
    // bits of its groupFlags and statusFlags.
    _AppClientGroupInfo record;
    // It starts false, and isLookedUp reports its current value.
    bool lookedUp = false;
    // It starts at 0, and no getter for it is declared in this class.
    unsigned long platformType = 0;
    // It starts at 0, and getErrorCode returns it.
    int status = 0;
    std::string errorString;
};
