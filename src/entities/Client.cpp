// A client: record, back-end operations, fields and flags.
#include "AppMgr/Client.h"

#include <cstring>
#include <vector>

#include "EvDebug.h"
#include "FXString.h"
#include "YKPassword.h"
#include "YKPlatformInfo.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Korvel.h"
#include "entities/EntityAccessors.h"
#include "entities/PasswordCipher.h"

namespace {

const char* const kClientIdKey = "nTempCLIENTID";

}  // namespace

namespace ykentity {

// Overwrites a buffer in a way the compiler cannot drop.
void wipe(char* data, std::size_t size)
{
    // Each store goes through a volatile pointer, so it counts as an observable write and is kept
    // even when the buffer is freed right afterwards; a size of 0 writes nothing.
    volatile char* p = data;
    while (size-- > 0) *p++ = 0;
}

// Runs a text through the platform's password cipher in a buffer of
// `capacity` bytes; on failure `why` receives the cipher's reason (never a
// key or the text). The buffer is wiped afterwards; the text itself is never
// logged.
bool runCipher(bool encrypt, const std::string& in, std::string& out, std::string& why, std::size_t capacity)
{
    // Only enciphering checks the input; a deciphering call passes the stored text to the cipher
    // as it is.
    if (encrypt && !isSealable(in)) {
        why = "the text holds a NUL byte";
        return false;
    }
    // The buffer is zero-filled to `capacity` bytes, and `size` starts as that full capacity. It
    // is passed by address, so the value read back after the call decides how much of the buffer
    // becomes `out`.
    std::vector<char> buffer(capacity, '\0');
    unsigned long size = buffer.size();
    YKPassword cipher;
    // A nonzero result means success here, and both the copy below and the return value test it
    // that way.
    int ok = encrypt ? cipher.encrypt(in.c_str(), buffer.data(), &size) : cipher.decrypt(in.c_str(), buffer.data(), &size);
    // `out` is assigned only on success and only when the reported size is below the capacity.
    // Otherwise `out` keeps whatever it held before.
    if (ok != 0 && size < buffer.size()) out.assign(buffer.data(), size);
    // On failure, `why` gets only the text for the cipher's last status code.
    if (ok == 0) why = YKPassword::statusText(cipher.getLastStatus());
    // The whole buffer is wiped, not just the first `size` bytes, whether the call succeeded or
    // failed.
    wipe(buffer.data(), buffer.size());
    return ok != 0;
}

}  // namespace ykentity

using ykentity::runCipher;
using ykentity::wipe;

// ---- construction -----------------------------------------------------------

void YKClient::construct()
{
    // Every constructor calls this first, so the fields it sets next land on a freshly reset
    // record.
    clearClientInfo();
}

YKClient::YKClient(unsigned long clientId)
{
    // Each constructor runs the same order: reset the record, fill the fields it was given, then
    // set up the three platform slots and clear the error state.
    construct();
    record_.clientId = clientId;
    initPlatforms();
    clearErrors();
}

YKClient::YKClient(unsigned long KorvelId, unsigned long clientId)
{
    construct();
    record_.clientId = clientId;
    record_.KorvelId = KorvelId;
    initPlatforms();
    clearErrors();
}

// A host name is stored with its port; any other name goes into the client name and the port is
// ignored. `label` names the calling constructor for the deprecation hook.
void YKClient::nameForLookup(const std::string& value, bool isHostName, unsigned long port, const char* label)
{
    if (isHostName) {
        record_.netHostName = value;
        record_.YKDPort = port;
        // A host name without a port goes to the deprecation hook. That hook's body in this file
        // is empty.
        if (port == 0) handleDeprecatedUseOfNetHostName(label, "Client", __LINE__, value.c_str(), nullptr);
    } else {
        record_.clientName = value;
    }
}

YKClient::YKClient(const std::string& value, bool isHostName, unsigned long port)
{
    construct();
    nameForLookup(value, isHostName, port, "YKClient(1)");
    initPlatforms();
    clearErrors();
}

YKClient::YKClient(unsigned long KorvelId, const std::string& value, bool isHostName, unsigned long port)
{
    construct();
    record_.KorvelId = KorvelId;
    nameForLookup(value, isHostName, port, "YKClient(2)");
    initPlatforms();
    clearErrors();
}

YKClient::YKClient(YKKorvel& korvel, const std::string& value, bool isHostName, unsigned long port)
{
    construct();
    // Only the address is kept, so the `YKKorvel` passed in must outlive this client. Both
    // `lookup` and `getKorvelName` call through this pointer.
    korvel_ = &korvel;
    nameForLookup(value, isHostName, port, "YKClient(3)");
    initPlatforms();
    clearErrors();
}

// Looks the client up at once; whatever the lookups answer, the new object
// reports status 0 (a failed lookup is reported by the next getter).
YKClient::YKClient(const std::string& value, YKNameType kind, unsigned long port, void* ctx)
{
    construct();
    // Here the platform slots are set up before any lookup, because `lookup` hands `platforms_` to
    // the back end to be filled.
    initPlatforms();
    switch (kind) {
    case YK_NAME_IS_HOSTNAME:
        nameForLookup(value, true, port, "YKClient(4)");
        lookup(ctx);
        break;
    case YK_NAME_IS_CLIENTNAME:
        record_.clientName = value;
        lookup(ctx);
        break;
    case YK_NAME_IS_GUID:
        record_.GUID = value;
        lookup(ctx);
        break;
    case YK_NAME_IS_DISPLAYNAME:
        record_.displayName = value;
        lookup(ctx);
        break;
    // An unknown kind is tried first as a host name with the given port. If that leaves the client
    // id at 0, it is tried as a client name with port 0. For example, "alpha" with port 8400 is
    // looked up by host name first; on no match, the host name is cleared and "alpha" is looked up
    // again as a client name. The second lookup runs because `lookedUp_` is set only by a
    // successful one.
    default:
        record_.netHostName = value;
        record_.YKDPort = port;
        lookup(ctx);
        if (record_.clientId == 0) {
            record_.netHostName.clear();
            record_.clientName = value;
            record_.YKDPort = 0;
            lookup(ctx);
        }
        break;
    }
    clearErrors();
}

YKClient::~YKClient()
{
    // The property object is released before the trace event is created.
    props_.reset();
    EvEventWrapper ev("YKClient::~YKClient");
}

void YKClient::handleDeprecatedUseOfNetHostName(const char*, const char*, unsigned long, const char*, const char*) {}

void YKClient::clearClientInfo()
{
    // Everything in the record is value-initialised except `reserved`, which is carried over the
    // reset.
    unsigned long reserved = record_.reserved;
    record_ = _AppClientInfo();
    record_.reserved = reserved;
}

void YKClient::initPlatforms()
{
    // The three slot types are single bits, so `getORdPlatformTypes` can OR them into one mask
    // without overlap.
    const unsigned long types[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        platforms_[i].platformType = types[i];
        platforms_[i].installDirectory.clear();
    }
}

// Returns the slot index 0 to 2 for a matching type, or -1 otherwise. For example, type 2 gives 1,
// while 3 gives -1 because no slot holds the combined value.
int YKClient::getInstallDirIndex(unsigned long platformType)
{
    for (int i = 0; i < 3; ++i)
        if (platforms_[i].platformType == platformType) return i;
    return -1;
}

void YKClient::clearErrors()
{
    errorCode_ = 0;
    errorText_.clear();
}

// Both overloads return a reference to the same member, and the int argument is ignored.
std::string& YKClient::getErrorString(int) { return errorText_; }
std::string& YKClient::getErrorString() { return errorText_; }

// ---- the back-end road ------------------------------------------------------

ClientInterface* YKClient::getClientInterface()
{
    EvEvent ev("YKClient::getClientInterface");
    // `platformType_` chooses the interface; a failure to get one is reported through `errorCode_`
    // and `errorText_`, which are passed by reference.
    return ykDirectInterface<ClientInterface>(platformType_, errorCode_, errorText_, "YKClient::getClientInterface");
}

template <class Op>
int YKClient::callBackend(bool write, const char* label, Op&& op, bool sendsRecord)
{
    // Reads are repeated on fallback and writes are not. `sendsRecord` is false only for `remove`,
    // which sends the client id alone.
    EvEvent ev(label);
    YkBackendCall<ClientInterface> call(errorCode_, errorText_);
    call.platformType(platformType_).getter([this] { return getClientInterface(); }).label(label);
    // The texts a client is found by; a write sends every text of the record
    // and the install directories too. One that holds a NUL byte is refused
    // (YK_INVALID_DATA) before anything is sent, so no reader that stops at
    // the NUL sees another text than the one stored.
    if (sendsRecord) {
        call.sends({&record_.clientName, &record_.netHostName, &record_.GUID, &record_.displayName});
        if (write) {
            call.sends({&record_.ZSHostName, &record_.password, &record_.clientDescription,
                        &record_.jobResultDirectory});
            for (const ClientPlatformInfo& entry : platforms_) call.sends({&entry.installDirectory});
        }
    }
    if (write)
        call.write();
    else
        call.read().repeatOnFallback();
    return call.run(op);
}

int YKClient::lookup(void* ctx)
{
    clearErrors();
    // The Korvel id is taken from the attached Korvel object before the looked-up check below, so
    // it is filled in even on a client that was already looked up.
    if (korvel_ != nullptr && record_.KorvelId == 0) {
        int status = korvel_->getKorvelId(record_.KorvelId, ctx);
        if (status != 0) return errorCode_ = status;
    }
    // After one successful lookup, later calls return the just-cleared error code (0) without
    // reaching the back end, so the held record is not refreshed.
    if (lookedUp_) return errorCode_;
    int status = callBackend(false, "YKClient::lookup", [&](ClientInterface& iface) {
        return iface.lookupClient(&record_, platforms_, errorText_, ctx);
    });
    if (status == 0) lookedUp_ = true;
    return status;
}

int YKClient::update(void* ctx)
{
    clearErrors();
    // A client that was looked up is modified, and any other client is created. The result is kept
    // in `errorCode_` as well as returned.
    return errorCode_ = lookedUp_ ? modify(ctx) : create(ctx);
}

int YKClient::send(bool isCreate, void* ctx)
{
    int status = callBackend(true, isCreate ? "YKClient::create" : "YKClient::modify", [&](ClientInterface& iface) {
        return isCreate ? iface.createClient(&record_, platforms_, errorText_, ctx)
                        : iface.modifyClient(&record_, platforms_, errorText_, ctx);
    });
    // After a successful write, the client counts as looked up only when bit 1 of `platformType_`
    // is clear. For example, type 2 sets `lookedUp_`, while type 3 clears it, so the next `lookup`
    // goes to the back end again.
    if (status == 0) lookedUp_ = (platformType_ & 1) == 0;
    return status;
}

int YKClient::create(void* ctx) { return send(true, ctx); }
int YKClient::modify(void* ctx) { return send(false, ctx); }

int YKClient::remove(void* ctx)
{
    int status = callBackend(
        true, "YKClient::remove",
        [&](ClientInterface& iface) { return iface.removeClient(record_.clientId, errorText_, ctx); }, false);
    // The same rule as after create and modify: a platform type with bit 1 set forces the next
    // `lookup` to query the back end.
    if (status == 0) lookedUp_ = (platformType_ & 1) == 0;
    return status;
}

// ---- the property object ----------------------------------------------------

int YKClient::init(void* ctx)
{
    clearErrors();
    // The lookup comes first, so the property object is built for the resolved client id rather
    // than 0.
    int status = lookup(ctx);
    if (status != 0) return errorCode_ = status;
    // An existing property object is reused and only given the current client id.
    if (!props_)
        props_.reset(new ClientProperties(record_.clientId));
    else
        props_->setClientId(record_.clientId);
    return errorCode_ = props_->init(ctx);
}

ClientProperties* YKClient::getClientProperties(void* ctx)
{
    clearErrors();
    // `init` runs only when no property object exists yet; later calls return the held object
    // without a new lookup.
    if (!props_) errorCode_ = init(ctx);
    return errorCode_ == 0 ? props_.get() : nullptr;
}

int YKClient::createDefaults(unsigned long appTypeId, std::string& errText, void* ctx)
{
    clearErrors();
    if (!props_) errorCode_ = init(ctx);
    if (errorCode_ == 0) return props_->createDefaults(appTypeId, errText, ctx);
    // When `init` fails, the caller's error text gets this object's error text.
    errText = errorText_;
    return errorCode_;
}

int YKClient::getORdPlatformTypes(unsigned long& mask, bool skipDeleted, std::list<int>* types, void* ctx)
{
    clearErrors();
    if (!props_) {
        errorCode_ = init(ctx);
        if (errorCode_ != 0) return errorCode_;
    }
    // The mask is built from the slots as currently held. No lookup runs here once a property
    // object exists.
    mask = 0;
    for (const ClientPlatformInfo& entry : platforms_) {
        int p = static_cast<int>(entry.platformType);
        bool deleted = false;
        // A failed deleted-platform query counts as "not deleted", so `skipDeleted` drops a slot
        // only when the query succeeds and reports deletion. For example, with directories for
        // types 1 and 4 and type 4 deleted, the mask is 1 with `skipDeleted` and 5 without it.
        bool known = props_->isDeletedPlatform(deleted, p, ctx) == 0;
        if (!entry.installDirectory.empty() && (!skipDeleted || !(known && deleted))) {
            mask |= static_cast<unsigned long>(p);
            if (types) types->push_back(p);
        }
    }
    // Failures from `isDeletedPlatform` are not recorded, so this is 0 unless `init` failed above.
    return errorCode_;
}

// ---- client id --------------------------------------------------------------

int YKClient::getClientId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.clientId, v, ctx); }
int YKClient::setClientId(unsigned long v) { record_.clientId = v; return 0; }

bool YKClient::isLocalClient(std::string name, std::string& localName)
{
    // Matches `name` against every client registered on the local machine, comparing it with both
    // the listed client name and that client's host name. On a match, `localName` receives the
    // listed client name.
    EvEvent ev("YKClient::isLocalClient");
    YKPlatformInfo info;
    info.setFocus(YKPI_Focus::getFocus());
    std::vector<std::string> clients;
    info.getClientList(clients);
    for (const std::string& listed : clients) {
        std::string host;
        // A zero result is treated as failure here. The host is then cleared, so only the listed
        // name can match.
        if (info.getClientHostName(listed, host) == 0) {
            ev.Debug("YKClient::isLocalClient", "Failed to retrieve hostname for client: %s", listed.c_str());
            host.clear();
        }
        if (name == host || name == listed) {
            localName = listed;
            return true;
        }
    }
    return false;
}

int YKClient::getClientIdCached(unsigned long& clientId, void* ctx)
{
    clearErrors();
    // The id is resolved in order: the id already on the record, then the number stored locally
    // for a local client, then a back-end lookup.
    if (record_.clientId != 0) {
        clientId = record_.clientId;
        return 0;
    }
    // The client name is preferred as the key; the host name is used only when the client name is
    // empty.
    std::string key = record_.clientName.empty() ? record_.netHostName : record_.clientName;
    std::string localName;
    bool local = !key.empty() && isLocalClient(key, localName);
    if (local && !localName.empty()) {
        YKPlatformInfo info;
        info.setFocus(YKPI_Focus::getFocus());
        unsigned long long stored = 0;
        // A nonzero result is taken as "found". The stored id is returned without a lookup and
        // without being copied into the record.
        if (info.getNumber("Machines/" + localName, kClientIdKey, stored) != 0) {
            clientId = static_cast<unsigned long>(stored);
            return 0;
        }
    }
    int status = lookup(ctx);
    if (status == 0) {
        clientId = record_.clientId;
        // After a successful lookup for a local client, the id is stored locally under the
        // looked-up client name, so the next call can skip the lookup.
        if (local) {
            YKPlatformInfo info;
            info.setFocus(YKPI_Focus::getFocus());
            info.setNumber("Machines/" + record_.clientName, kClientIdKey, record_.clientId);
        }
    }
    return status;
}

// ---- record fields ----------------------------------------------------------

int YKClient::getKorvelId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.KorvelId, v, ctx); }
int YKClient::setKorvelId(unsigned long v) { record_.KorvelId = v; return 0; }
int YKClient::getKRPid(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.KRPid, v, ctx); }
int YKClient::setKRPid(unsigned long v) { record_.KRPid = v; return 0; }
int YKClient::getKRPtime(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.KRPtime, v, ctx); }
int YKClient::setKRPtime(unsigned long v) { record_.KRPtime = v; return 0; }
// The Korvel id of origin is 32-bit on the record: the getter widens it with
// its sign, the setter keeps the low 32 bits.
int YKClient::getOrigKRId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.origKRId, v, ctx); }
int YKClient::setOrigKRId(unsigned long v) { record_.origKRId = static_cast<int>(static_cast<unsigned int>(v)); return 0; }
// The operating system id is 64-bit on the record: the setter widens the int
// with its sign, the getter keeps the low 32 bits.
int YKClient::getOperatingSystemId(int& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.operatingSystemId, v, ctx); }
int YKClient::setOperatingSystemId(int v) { record_.operatingSystemId = v; return 0; }
int YKClient::getYKDPort(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.YKDPort, v, ctx); }
int YKClient::setYKDPort(unsigned long v) { record_.YKDPort = v; return 0; }
int YKClient::getEvtMgrPort(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.evtMgrPort, v, ctx); }
int YKClient::setEvtMgrPort(unsigned long v) { record_.evtMgrPort = v; return 0; }
int YKClient::getClientSkewTime(long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.clientSkewTime, v, ctx); }
int YKClient::setClientSkewTime(long v) { record_.clientSkewTime = v; return 0; }
int YKClient::getReleaseId(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.releaseId, v, ctx); }
int YKClient::setReleaseId(unsigned long v) { record_.releaseId = v; return 0; }
int YKClient::getSpaceCheckFlags(unsigned long& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.spaceCheckFlags, v, ctx); }
int YKClient::setSpaceCheckFlags(unsigned long v) { record_.spaceCheckFlags = v; return 0; }
// The special client flags and the GUID are read through `getLookedUp`; the other fields go
// through `getCachedFirst`.
int YKClient::getSpecialClientFlags(unsigned long& v, void* ctx) { return ykentity::getLookedUp(*this, record_.specialClientFlags, v, ctx); }
// The context argument is unused; the value only changes the held record.
int YKClient::setSpecialClientFlags(const unsigned long& v, void*) { record_.specialClientFlags = v; return 0; }
int YKClient::getName(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.clientName, v, ctx); }
int YKClient::setName(const std::string& v) { return ykentity::setTrimmed(record_.clientName, v); }
// The short name is the same field as the name, in both directions.
int YKClient::getShortName(std::string& v, void* ctx) { return getName(v, ctx); }
int YKClient::setShortName(const std::string& v) { return setName(v); }
int YKClient::getNetworkHostname(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.netHostName, v, ctx); }
int YKClient::setNetworkHostname(const std::string& v) { return ykentity::setTrimmed(record_.netHostName, v); }
int YKClient::getZSHostname(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.ZSHostName, v, ctx); }
int YKClient::setZSHostname(const std::string& v) { return ykentity::setTrimmed(record_.ZSHostName, v); }
int YKClient::getClientDescription(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.clientDescription, v, ctx); }
int YKClient::setClientDescription(const std::string& v) { return ykentity::setTrimmed(record_.clientDescription, v); }
int YKClient::getjobResultDirectory(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.jobResultDirectory, v, ctx); }
int YKClient::setjobResultDirectory(const std::string& v) { return ykentity::setTrimmed(record_.jobResultDirectory, v); }
int YKClient::getDisplayName(std::string& v, void* ctx) { return ykentity::getCachedFirst(*this, record_.displayName, v, ctx); }
int YKClient::setDisplayName(const std::string& v) { return ykentity::setTrimmed(record_.displayName, v); }
int YKClient::getGUIDStr(std::string& v, void* ctx) { return ykentity::getLookedUp(*this, record_.GUID, v, ctx); }

int YKClient::getStatus(unsigned long& flags, void*)
{
    // Returns the held flags without any lookup, unlike the per-flag testers, which go through
    // `testFlag`.
    flags = record_.statusFlags;
    return 0;
}

// The record holds the password enciphered; the caller sees it in clear.
int YKClient::getPassword(std::string& v, void* ctx)
{
    std::string sealed;
    int status = ykentity::getCachedFirst(*this, record_.password, sealed, ctx);
    // A failed read returns its status and leaves `v` untouched. An empty stored password gives an
    // empty `v` and status 0 without calling the cipher.
    if (status != 0 || sealed.empty()) {
        if (status == 0) v.clear();
        return status;
    }
    std::string plain, why;
    if (!runCipher(false, sealed, plain, why)) {
        errorText_ = "Failed to decrypt the client password: " + why + ".";
        return errorCode_ = YK_DECRYPT_PSWD_FAILED;
    }
    v.swap(plain);
    // After the swap, `plain` holds the caller's previous string, so that old value is wiped
    // before it is destroyed. On a decrypt failure, `v` is left as it was.
    wipe(&plain[0], plain.size());
    return 0;
}

int YKClient::setPassword(const std::string& v)
{
    // A password holding a NUL byte cannot be enciphered whole (isSealable).
    // Refused; the held password stays.
    if (!ykentity::isSealable(v)) {
        errorText_ = ykStatusText(YK_INVALID_DATA);
        return errorCode_ = YK_INVALID_DATA;
    }
    // The NUL check comes before the empty check, and an empty password clears the record without
    // calling the cipher.
    if (v.empty()) {
        record_.password.clear();
        return 0;
    }
    std::string sealed, why;
    if (!runCipher(true, v, sealed, why)) {
        errorText_ = "Failed to encrypt the client password: " + why + ".";
        return errorCode_ = YK_ENCRYPT_PSWD_FAILED;
    }
    // The record's password is replaced only after enciphering succeeds.
    record_.password.swap(sealed);
    return 0;
}

int YKClient::getInstallDirectory(std::string& dir, int platformType, void* ctx)
{
    clearErrors();
    // The type is sign-extended, so a negative value such as -1 matches no slot and gives
    // `YK_CLIENT_BAD_PLATFORM`.
    int idx = getInstallDirIndex(static_cast<unsigned long>(static_cast<long>(platformType)));
    if (idx < 0) {
        errorText_ = "Bad Platform type specified.";
        return errorCode_ = YK_CLIENT_BAD_PLATFORM;
    }
    return ykentity::getCachedFirst(*this, platforms_[idx].installDirectory, dir, ctx);
}

int YKClient::setInstallDirectory(const std::string& dir, int platformType)
{
    clearErrors();
    int idx = getInstallDirIndex(static_cast<unsigned long>(static_cast<long>(platformType)));
    if (idx < 0) {
        errorText_ = "Bad Platform type specified.";
        return errorCode_ = YK_CLIENT_BAD_PLATFORM;
    }
    // The directory is stored exactly as given. Unlike the text setters, no `setTrimmed` is
    // applied, and nothing is sent until the next write.
    platforms_[idx].installDirectory = dir;
    return errorCode_;
}

int YKClient::setGUIDStr(const std::string& guid, void* ctx)
{
    clearErrors();
    // A successful lookup sets `lookedUp_`, so the `update` below always takes the modify path.
    int status = lookup(ctx);
    if (status != 0) return status;
    // The comparison uses the argument as given, before `setTrimmed` is applied.
    if (record_.GUID == guid) return 0;
    std::string old = record_.GUID;
    ykentity::setTrimmed(record_.GUID, guid);
    status = update(ctx);
    // If the write fails, the previous GUID is put back on the record, so the held record matches
    // what the back end still has.
    if (status != 0) record_.GUID = old;
    return errorCode_ = status;
}

int YKClient::getNetworkHostnameMangled(std::string& out, void* ctx)
{
    clearErrors();
    // A lookup runs only when either name is missing. Both ports are narrowed to int for
    // `MangleHostName`.
    if (record_.netHostName.empty() || record_.clientName.empty()) errorCode_ = lookup(ctx);
    if (errorCode_ == 0)
        out = MangleHostName(record_.netHostName, record_.clientName, static_cast<int>(record_.YKDPort),
                             static_cast<int>(record_.evtMgrPort));
    return errorCode_;
}

// Without a Korvel object the name comes from a Korvel object made for the
// client's Korvel id.
int YKClient::getKorvelName(std::string& out, void* ctx)
{
    clearErrors();
    // A lookup runs only when the Korvel id is still 0.
    if (record_.KorvelId == 0) {
        int status = lookup(ctx);
        if (status != 0) return errorCode_ = status;
    }
    if (korvel_ != nullptr) {
        korvel_->getKorvelName(out, ctx);
    } else {
        // This temporary Korvel object is built from the client's Korvel id and exists only for
        // this call.
        YKKorvel korvel(record_.KorvelId);
        korvel.getKorvelName(out, ctx);
    }
    return errorCode_;
}

// ---- flags ------------------------------------------------------------------

int YKClient::testFlagBit(unsigned long bit, bool& out, void* ctx)
{
    return ykentity::testFlag(*this, record_.statusFlags, bit, out, ctx);
}

int YKClient::changeFlagBit(unsigned long bit, bool on)
{
    clearErrors();
    // Only the held record changes; the bit reaches the back end with the next `update` or
    // `modify`.
    ykentity::changeFlag(record_.statusFlags, bit, on);
    return 0;
}

// Each macro defines a member function. A tester reads through `testFlagBit`, while a setter and a
// clearer call `changeFlagBit` and ignore their context.
#define YK_CLIENT_FLAG_TEST(bit, tester) \
    int YKClient::tester(bool& out, void* ctx) { return testFlagBit(bit, out, ctx); }
#define YK_CLIENT_FLAG_SET(bit, setter) \
    int YKClient::setter(void*) { return changeFlagBit(bit, true); }
#define YK_CLIENT_FLAG_CLEAR(bit, clearer) \
    int YKClient::clearer(void*) { return changeFlagBit(bit, false); }
#define YK_CLIENT_FLAG(bit, tester, setter, clearer) \
    YK_CLIENT_FLAG_TEST(bit, tester) YK_CLIENT_FLAG_SET(bit, setter) YK_CLIENT_FLAG_CLEAR(bit, clearer)
// Most flags get a tester, a setter and a clearer. Some flags below get only a tester, or only a
// tester and a setter.
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DELETED, isDeleted, setDeleted, setUndeleted)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DUMMY, isDummyClient, setDummyClient, clearDummyClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_RAC, isRacClient, setRacClient, clearRacClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_NAS, isNASClient, setNASClient, clearNASClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_FAST_SERVER, IsFastServer, setFastServer, clearFastServer)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DPF, isDpfClient, setDpfClient, clearDpfClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_SRM, isSRMClient, setSRMClient, clearSRMClient)
YK_CLIENT_FLAG_TEST(YK_CLIENT_FLAG_PERSONAL_WORKSTATION, isPersonalWorkstationEnabled)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DESKTOP_SERVER, IsDesktopServer, setDesktopServer, clearDesktopServer)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_PRECONFIGURED, isPreConfigured, setPreConfigured, clearPreConfigured)
YK_CLIENT_FLAG_TEST(YK_CLIENT_FLAG_KRP, isKRPclient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DUMMY_FOR_FIREWALL_SET, isDummyClientForFirewallSet, setDummyClientForFirewallSet,
               clearDummyClientForFirewallSet)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DAG, isDAGClient, setDAGClient, clearDAGClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_OBJECT_SERVER, isObjectServerClient, setObjectServerClient, clearObjectServerClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_CLOUD_CONNECTOR, isCloudConnectorClient, setCloudConnectorClient,
               clearCloudConnectorClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_DAG_ASSOCIATED, isDAGAssociatedClient, setDAGAssociatedClient, clearDAGAssociatedClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_SAP_HANA, isSAPHANAClient, setSAPHANAClient, clearSAPHANAClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_REFERENCE_COPY, isReferenceCopyClient, setReferenceCopyClient, clearReferenceCopyClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_NON_NDMP, isNonNDMPClient, setNonNDMPClient, clearNonNDMPClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_PELTO_DRIVE, isPeltoDriveClient, setPeltoDriveClient, clearPeltoDriveClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_MSSQL_AG, isMSSQLAGClient, setMSSQLAGClient, clearMSSQLAGClient)
YK_CLIENT_FLAG_TEST(YK_CLIENT_FLAG_SYSTEM_DRIVE, isSystemDriveClient)
YK_CLIENT_FLAG_SET(YK_CLIENT_FLAG_SYSTEM_DRIVE, setSystemDriveClient)
YK_CLIENT_FLAG(YK_CLIENT_FLAG_MDM, isMDMClient, setMDMClient, clearMDMClient)
YK_CLIENT_FLAG_SET(YK_CLIENT_FLAG_AZURE_AD, setAzureADClientStatus)
YK_CLIENT_FLAG_TEST(YK_CLIENT_FLAG_DISTRIBUTED_SYSTEM, isDistributedSystemClient)
YK_CLIENT_FLAG_SET(YK_CLIENT_FLAG_DISTRIBUTED_SYSTEM, setDistributedSystemClient)
#undef YK_CLIENT_FLAG
#undef YK_CLIENT_FLAG_TEST
#undef YK_CLIENT_FLAG_SET
#undef YK_CLIENT_FLAG_CLEAR

// ---- settings in the client's property set ----------------------------------

// The client id of a client named by name or host name is known only after a
// lookup; a property object built before it would read or write client 0.
int YKClient::resolveClientId(unsigned long& clientId, void* ctx)
{
    // The client id is resolved through `getClientId`, and thus through `getCachedFirst` on the
    // record.
    return getClientId(clientId, ctx);
}

// Runs op on a property object made for the client for this one call.
template <class Op>
int YKClient::withClientProperties(bool resolveFirst, Op&& op, void* ctx)
{
    unsigned long clientId = record_.clientId;  // resolved already when looked up
    if (resolveFirst) {
        int status = resolveClientId(clientId, ctx);
        if (status != 0) return errorCode_ = status;
    }
    // The property object lives on the stack for this one call, and any error text it reports is
    // copied into `errorText_`.
    ClientProperties props(clientId);
    int status = op(props);
    if (status != 0) errorText_ = props.getErrorString();
    return errorCode_ = status;
}

// The flag bit goes on the object after the lookup that resolves the client
// id, so that the record the lookup brings does not overwrite it.
int YKClient::writePersonalWorkstation(bool on, void* ctx)
{
    clearErrors();
    unsigned long clientId = record_.clientId;
    int status = resolveClientId(clientId, ctx);
    // The bit changes before the status is checked, so a failed resolve still leaves the new bit
    // on the held record.
    ykentity::changeFlag(record_.statusFlags, YK_CLIENT_FLAG_PERSONAL_WORKSTATION, on);
    if (status != 0) return errorCode_ = status;
    return withClientProperties(
        false,
        [&](ClientProperties& props) {
            return props.setPersonalWorkstation(on ? 1 : 0, ctx);
        },
        ctx);
}

int YKClient::setPersonalWorkstationEnabled(void* ctx) { return writePersonalWorkstation(true, ctx); }
int YKClient::clearPersonalWorkstationEnabled(void* ctx) { return writePersonalWorkstation(false, ctx); }

int YKClient::isDistributedAgentClient(bool& out, void* ctx)
{
    clearErrors();
    // Unlike the setter and the clearer below, this reads with the held client id and does not
    // resolve it first.
    return withClientProperties(
        false,
        [&](ClientProperties& props) {
            return props.isDistributedAppClient(out, ctx);
        },
        ctx);
}

int YKClient::setDistributedAgentClient(void* ctx)
{
    clearErrors();
    return withClientProperties(
        true,
        [&](ClientProperties& props) {
            return props.setDistributedAppClient(ctx);
        },
        ctx);
}

int YKClient::clearDistributedAgentClient(void* ctx)
{
    clearErrors();
    return withClientProperties(
        true,
        [&](ClientProperties& props) {
            return props.clearDistributedAppClient(ctx);
        },
        ctx);
}

template <class Getter>
int YKClient::powerTest(Getter&& getter, bool& out, void* ctx)
{
    clearErrors();
    int value = 0;
    // The property object is initialised with a null context, while the getter call below gets
    // `ctx`.
    ClientProperties* props = getClientProperties(nullptr);
    if (props != nullptr) errorCode_ = getter(*props, value, ctx);
    // When no property object can be had, `value` stays 0, so `out` is false and the result is the
    // error from `init`.
    out = value != 0;
    return errorCode_;
}

int YKClient::isPowerManagementEnabled(bool& out, void* ctx)
{
    return powerTest(
        [](ClientProperties& props, int& value, void* c) { return props.getPowerManagementEnabled(value, c); },
        out, ctx);
}

int YKClient::isPowerOnRequestPending(bool& out, void* ctx)
{
    return powerTest(
        [](ClientProperties& props, int& value, void* c) { return props.getIsPowerRequestPending(value, c); },
        out, ctx);
}
