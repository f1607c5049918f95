// A client group of the Korvel.
#include "AppMgr/ClientGroup.h"

#include "AppMgr/BackendCall.h"
#include "AppMgr/BasicConversion.h"
#include "entities/EntityAccessors.h"

namespace {

// Builds the record both constructors start from. User id and both flag words start at zero, so a
// new object reads as a manual group, and every cached flag test answers false until a lookup
// fills the record. origKRId starts at 2; the description and GUID keep their default-constructed
// values.
_AppClientGroupInfo newGroupRecord(unsigned long groupId, unsigned long korvelId, const std::string& name)
{
    _AppClientGroupInfo rec;
    rec.clientGroupId = groupId;
    rec.KorvelId = korvelId;
    rec.userId = 0;
    rec.groupFlags = 0;
    rec.statusFlags = 0;
    rec.name = name;
    rec.origKRId = 2;
    return rec;
}

// The process's platform type word, read when the platform singleton is made.
unsigned long processPlatformType()
{
    // The singleton is fetched before the static type getter runs, so the type is read from a
    // platform object that exists.
    PlatformInfoSingleton::getPlatformInfoSingleton();
    return PlatformInfoSingleton::getPlatformType();
}

}  // namespace

// Made for a group known by id, with Korvel id 0 and an empty name. No back-end call happens here;
// the record is read only by init or lookup.
YKClientGroup::YKClientGroup(unsigned long clientGroupId)
    : record(newGroupRecord(clientGroupId, 0, "")), platformType(processPlatformType())
{
    clearErrors();
}

// Made for a group known by its Korvel and name; the group id starts at 0.
YKClientGroup::YKClientGroup(unsigned long KorvelId, const std::string& name)
    : record(newGroupRecord(0, KorvelId, name)), platformType(processPlatformType())
{
    clearErrors();
}

YKClientGroup::~YKClientGroup() = default;

void YKClientGroup::clearErrors()
{
    status = 0;
    errorString.clear();
}

// Both overloads hand out the same member by reference, so a caller can read or change the text
// the last call left. The int argument is ignored.
std::string& YKClientGroup::getErrorString(int) { return errorString; }
std::string& YKClientGroup::getErrorString() { return errorString; }

ClientGroupInterface* YKClientGroup::getClientGroupInterface()
{
    // Each call asks again for the interface of this object's platform type. The object's status
    // and error text are passed by reference, and the label names the caller.
    return ykDirectInterface<ClientGroupInterface>(platformType, status, errorString,
                                                   "YKClientGroup::getClientGroupInterface");
}

// This is the shared write path of create, update and remove. With sendsRecord false, as remove
// passes it, the three text slots are null and no text of the record is checked. A failed call
// leaves lookedUp as it was. For example, platformType 3 has bit 0x1 set, so a successful update
// clears lookedUp and the next lookup reads the record again. With platformType 2, lookedUp
// becomes true instead.
template <class Op>
int YKClientGroup::send(const char* label, Op&& op, bool sendsRecord)
{
    int result = YkBackendCall<ClientGroupInterface>(status, errorString)
                     .platformType(platformType)
                     .getter([this] { return getClientGroupInterface(); })
                     .directRoad()
                     .write()
                     .label(label)
                     // Every text of the record it sends: one holding a NUL
                     // byte is refused (YK_INVALID_DATA), nothing sent.
                     .sends({sendsRecord ? &record.name : nullptr, sendsRecord ? &record.description : nullptr,
                             sendsRecord ? &record.GUID : nullptr})
                     .run(op);
    // After a write the Ruvadare reads the record again; elsewhere the
    // object keeps what it sent.
    if (result == 0) lookedUp = (platformType & 1) == 0;
    return result;
}

// Clears the errors, then keeps the lookup result in status as well as returning it. On an object
// already looked up, this returns 0 at once without reading again.
int YKClientGroup::init(void* ctx)
{
    clearErrors();
    return status = lookup(ctx);
}

int YKClientGroup::lookup(void* ctx)
{
    clearErrors();
    // Once a lookup has succeeded, later calls answer from the record. Only send, on platform
    // types with bit 0x1 set, makes the next call read again.
    if (lookedUp) return 0;
    int result = YkBackendCall<ClientGroupInterface>(status, errorString)
                     .platformType(platformType)
                     .getter([this] { return getClientGroupInterface(); })
                     .directRoad()
                     .read()
                     .label("YKClientGroup::lookup")
                     .sends({&record.name, &record.GUID})
                     .run([&](ClientGroupInterface& iface) {
                         return iface.lookupClientGroup(&record, errorString, ctx);
                     });
    // Only success marks the record as read, so after a failure every method that looks up tries
    // the back end again.
    if (result == 0) lookedUp = true;
    return result;
}

int YKClientGroup::create(void* ctx)
{
    // Sends the whole record, so its name, description and GUID go through the NUL check in send.
    return send("YKClientGroup::create",
                [&](ClientGroupInterface& iface) { return iface.createClientGroup(&record, errorString, ctx); });
}

int YKClientGroup::update(void* ctx)
{
    return send("YKClientGroup::update",
                [&](ClientGroupInterface& iface) { return iface.updateClientGroup(&record, errorString, ctx); });
}

// Only the group id is sent, so the texts are not checked and a NUL in the name does not block a
// removal.
int YKClientGroup::remove(void* ctx)
{
    return send(
        "YKClientGroup::remove",
        [&](ClientGroupInterface& iface) { return iface.removeClientGroup(record.clientGroupId, errorString, ctx); },
        false);
}

// Changes only the cached flag word and always returns 0. Nothing reaches the back end until
// update or create sends the record.
int YKClientGroup::changeGroupFlag(unsigned long bit, bool on)
{
    clearErrors();
    ykentity::changeFlag(record.groupFlags, bit, on);
    return 0;
}

// Looks up first, then answers true when any of the given bits is set. cachedGroupFlag, by
// contrast, needs all of them and never looks up. On a failed lookup, out is left untouched and
// the status is returned.
int YKClientGroup::testGroupFlag(unsigned long bits, bool& out, void* ctx)
{
    clearErrors();
    int result = lookup(ctx);
    if (result == 0) out = (record.groupFlags & bits) != 0;
    return result;
}

// Reads the cached word only, with no lookup, so an object that was never initialised sees the
// zero flags from newGroupRecord. For example, isPeltoDriveSmartClientGroup passes
// SMART|PELTO_DRIVE, so a group with only the smart bit reads false.
int YKClientGroup::cachedGroupFlag(unsigned long bits, bool& out) const
{
    out = (record.groupFlags & bits) == bits;
    return 0;
}

// ---- record fields ----------------------------------------------------------

int YKClientGroup::getClientGroupId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record.clientGroupId, v, ctx); }
int YKClientGroup::getKorvelId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record.KorvelId, v, ctx); }
int YKClientGroup::getUserId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record.userId, v, ctx); }
// Setters change only the cached record; the value is stored when create or update sends it.
int YKClientGroup::setUserId(unsigned long v) { record.userId = v; return 0; }
int YKClientGroup::getorigKRId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record.origKRId, v, ctx); }
int YKClientGroup::setorigKRId(unsigned long v) { record.origKRId = v; return 0; }
int YKClientGroup::getName(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record.name, v, ctx); }
int YKClientGroup::setName(const std::string& v) { return ykentity::setTrimmed(record.name, v); }
int YKClientGroup::getDescription(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record.description, v, ctx); }
int YKClientGroup::setDescription(const std::string& v) { return ykentity::setTrimmed(record.description, v); }
int YKClientGroup::getGUID(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record.GUID, v, ctx); }
int YKClientGroup::setGUID(const std::string& v) { return ykentity::setTrimmed(record.GUID, v); }

// ---- flags ------------------------------------------------------------------

int YKClientGroup::isDeleted(bool& out, void* ctx)
{
    clearErrors();
    int result = lookup(ctx);
    // Reads the deleted bit of statusFlags, not of groupFlags, after the usual lookup.
    if (result == 0) out = (record.statusFlags & YK_CLIENT_GROUP_STATUS_DELETED) != 0;
    return result;
}
// Marking deleted or undeleted changes only the cached status word. The context is ignored and no
// removal is sent.
int YKClientGroup::setDeleted(void*) { clearErrors(); record.statusFlags |= YK_CLIENT_GROUP_STATUS_DELETED; return 0; }
int YKClientGroup::setUndeleted(void*) { clearErrors(); record.statusFlags &= ~YK_CLIENT_GROUP_STATUS_DELETED; return 0; }

int YKClientGroup::setVUZInstanceAssociation(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VUZ_ASSOCIATED, true); }
// Clears the associated bit and sets the disassociating one. The first result is dropped, since
// changeGroupFlag always returns 0. isVUZAssociated tests either bit, so right after this call it
// still reports true.
int YKClientGroup::unsetVUZInstanceAssociation(void*)
{
    changeGroupFlag(YK_CLIENT_GROUP_VUZ_ASSOCIATED, false);
    return changeGroupFlag(YK_CLIENT_GROUP_VUZ_DISASSOCIATING, true);
}
int YKClientGroup::isVUZAssociated(bool& out, void* ctx)
{
    return testGroupFlag(YK_CLIENT_GROUP_VUZ_ASSOCIATED | YK_CLIENT_GROUP_VUZ_DISASSOCIATING, out, ctx);
}

// ORs the type number itself into the flag word and never clears earlier type bits. Types outside
// 1 to 11 are ignored, and 0 is returned either way. For example, setting 1 then 6 leaves the low
// bits 0x7, which getAssociatedVUZInstanceType reads as 7.
int YKClientGroup::setVUZInstanceType(int type, void*)
{
    if (type >= 1 && type <= 11) record.groupFlags |= static_cast<unsigned long>(type);
    return 0;
}

// Only the types 1 and 7 are told apart; the low three bits all set read as
// 7, otherwise bit 0x1 reads as 1, and any other pattern writes nothing.
int YKClientGroup::getAssociatedVUZInstanceType(int& type, void*)
{
    if ((record.groupFlags & 0x7) == 0x7)
        type = 7;
    else if ((record.groupFlags & 0x1) != 0)
        type = 1;
    return 0;
}

int YKClientGroup::enableNetworkThrottle(void*) { return changeGroupFlag(YK_CLIENT_GROUP_NETWORK_THROTTLE, true); }
int YKClientGroup::disableNetworkThrottle(void*) { return changeGroupFlag(YK_CLIENT_GROUP_NETWORK_THROTTLE, false); }
int YKClientGroup::isNetworkThrottleEnabled(bool& out, void* ctx) { return testGroupFlag(YK_CLIENT_GROUP_NETWORK_THROTTLE, out, ctx); }
int YKClientGroup::enableVpnClient(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VPN_CLIENT, true); }
int YKClientGroup::disableVpnClient(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VPN_CLIENT, false); }
int YKClientGroup::isVpnClientEnabled(bool& out, void* ctx) { return testGroupFlag(YK_CLIENT_GROUP_VPN_CLIENT, out, ctx); }
int YKClientGroup::enableVpnRouter(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VPN_ROUTER, true); }
int YKClientGroup::disableVpnRouter(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VPN_ROUTER, false); }
int YKClientGroup::isVpnRouterEnabled(bool& out, void* ctx) { return testGroupFlag(YK_CLIENT_GROUP_VPN_ROUTER, out, ctx); }
int YKClientGroup::enableVpnRemoteClientAccess(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VPN_REMOTE_ACCESS, true); }
int YKClientGroup::disableVpnRemoteClientAccess(void*) { return changeGroupFlag(YK_CLIENT_GROUP_VPN_REMOTE_ACCESS, false); }
int YKClientGroup::isVpnRemoteClientAccessEnabled(bool& out, void* ctx) { return testGroupFlag(YK_CLIENT_GROUP_VPN_REMOTE_ACCESS, out, ctx); }
// The Korvel bit is set and cleared here, but isKorvelGroup reads it from the cache without a
// lookup.
int YKClientGroup::enableKorvelGroup(void*) { return changeGroupFlag(YK_CLIENT_GROUP_KORVEL, true); }
int YKClientGroup::disableKorvelGroup(void*) { return changeGroupFlag(YK_CLIENT_GROUP_KORVEL, false); }
int YKClientGroup::setIsDiscoveryClientGroup() { return changeGroupFlag(YK_CLIENT_GROUP_DISCOVERY, true); }
int YKClientGroup::resetIsDiscoveryClientGroup() { return changeGroupFlag(YK_CLIENT_GROUP_DISCOVERY, false); }
int YKClientGroup::setIsDistributedSystemClientGroup() { return changeGroupFlag(YK_CLIENT_GROUP_DISTRIBUTED_SYSTEM, true); }
int YKClientGroup::resetIsDistributedSystemClientGroup() { return changeGroupFlag(YK_CLIENT_GROUP_DISTRIBUTED_SYSTEM, false); }

// This family reads the cached word only and ignores the context argument, so a caller who needs
// the stored flags calls init first.
int YKClientGroup::isSmartClientGroup(bool& out, void*) { return cachedGroupFlag(YK_CLIENT_GROUP_SMART, out); }
int YKClientGroup::isPeltoDriveSmartClientGroup(bool& out, void*) { return cachedGroupFlag(YK_CLIENT_GROUP_SMART | YK_CLIENT_GROUP_PELTO_DRIVE, out); }
int YKClientGroup::isKorvelGroup(bool& out, void*) { return cachedGroupFlag(YK_CLIENT_GROUP_KORVEL, out); }
int YKClientGroup::isCompanyClientGroup(bool& out, void*) { return cachedGroupFlag(YK_CLIENT_GROUP_COMPANY, out); }
int YKClientGroup::isPlanClientGroup(bool& out, void*) { return cachedGroupFlag(YK_CLIENT_GROUP_PLAN, out); }
int YKClientGroup::getIsDiscoveryClientGroup(bool& out) { return cachedGroupFlag(YK_CLIENT_GROUP_DISCOVERY, out); }
int YKClientGroup::getIsDistributedSystemClientGroup(bool& out) { return cachedGroupFlag(YK_CLIENT_GROUP_DISTRIBUTED_SYSTEM, out); }
int YKClientGroup::getIsManualClientGroup(bool& out)
{
    // Manual means no group flag at all. Any set bit, a VUZ type bit included, makes this false,
    // and a record never looked up reads as manual.
    out = record.groupFlags == 0;
    return 0;
}
