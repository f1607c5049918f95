/*
 * Resolves application type names and ids, clients, korvel ids, GUID lists, documentum instances
 * and archive-group lists through numbered AdaptersInterface calls, each wrapped in adaptersOp.
 * AppTypeNameId and ClientFromInstanceId keep what they fetched in their own members and reuse it.
 * AppTypeNameId asks only while the side requested is still empty or zero. ClientFromInstanceId
 * remembers the last instance it resolved. The two GUID resolvers share resolveGuid, which asks
 * only when a GUID is set and then hands out the held id.
 */
#include "AppMgr/NameResolvers.h"

#include <utility>

using Iface = AdaptersInterface;

// ------------------------------------------------------------------ ApplicationTypeNameFromId

int ApplicationTypeNameFromId::getApplicationTypeName(unsigned long appTypeId, std::string& name, void* ctx)
{
    return adaptersOp<34>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getApplicationTypeName(appTypeId, name, t, c);
    });
}

// ------------------------------------------------------------------ AppTypeNameId

AppTypeNameId::AppTypeNameId(unsigned long appTypeId) : appTypeId_(appTypeId) {}

AppTypeNameId::AppTypeNameId(std::string appTypeName) : appTypeName_(std::move(appTypeName)) {}

AppTypeNameId::~AppTypeNameId() = default;

int AppTypeNameId::GetNameIdPair(unsigned long& appTypeId, std::string& name, void* ctx)
{
    // Both arguments are references. GetAppTypeName and GetAppTypeId pass the object's own
    // appTypeId_ and appTypeName_ here, so whatever the back end writes lands in the held state
    // rather than in the caller's variables.
    return adaptersOp<63>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getAppTypeNameIdPair(appTypeId, name, t, c);
    });
}

int AppTypeNameId::GetAppTypeName(std::string& name, void* ctx)
{
    clearErrors();
    // The pair is fetched only while the held name is empty, so later calls reuse it without
    // asking. On a failed fetch, status is returned and the caller's name is left as it was.
    if (appTypeName_.empty() && GetNameIdPair(appTypeId_, appTypeName_, ctx) != 0) return status;
    name = appTypeName_;
    return status;
}

int AppTypeNameId::GetAppTypeId(unsigned long& appTypeId, void* ctx)
{
    clearErrors();
    // A held id of 0 counts as not yet known. An object built from a name therefore fetches the
    // pair on first use, and so does one built with id 0.
    if (appTypeId_ == 0 && GetNameIdPair(appTypeId_, appTypeName_, ctx) != 0) return status;
    appTypeId = appTypeId_;
    return status;
}

// ------------------------------------------------------------------ ClientFromInstanceId

ClientFromInstanceId::ClientFromInstanceId() = default;

ClientFromInstanceId::~ClientFromInstanceId() = default;

int ClientFromInstanceId::getClientId(unsigned long instanceId, unsigned long& clientId, void* ctx)
{
    clearErrors();
    // Instance 0 clears all three held fields and answers client 0 without a back-end call. The
    // next call for any instance then has to ask again.
    if (instanceId == 0) {
        appTypeId_ = clientId_ = lastInstanceId_ = 0;
        clientId = 0;
        return 0;
    }
    // A repeat query for the last successfully resolved instance is answered from clientId_ with
    // no call. lastInstanceId_ is never non-zero after a failure, so a stale value is not served
    // here.
    if (lastInstanceId_ != 0 && lastInstanceId_ == instanceId) {
        clientId = clientId_;
        return 0;
    }
    // The return value is ignored and success is judged from status below. clientId_ and
    // appTypeId_ are handed over by reference, so the back end fills the held fields directly.
    adaptersOp<37>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientFromInstanceId(instanceId, clientId_, appTypeId_, t, c);
    });
    if (status == 0) {
        lastInstanceId_ = instanceId;
        clientId = clientId_;
    } else {
        // What a failed lookup left in the held fields belongs to no
        // instance: the next call for the previous instance asks again.
        lastInstanceId_ = 0;
    }
    return status;
}

int ClientFromInstanceId::getAppType(unsigned long instanceId, unsigned long& appTypeId, void* ctx)
{
    // clientId_ is passed as the out-argument so the caller's variables are not touched.
    // getClientId refreshes appTypeId_ as it runs. The type id is copied out even when rc is not
    // zero; for instance 0 it is 0.
    int rc = getClientId(instanceId, clientId_, ctx);
    appTypeId = appTypeId_;
    return rc;
}

// ------------------------------------------------------------------ ClientFromGUID, KorvelFromGUID

namespace {
// The shared shape of the two GUID resolvers: ask when there is a GUID; a
// back-end answer other than 0 is returned without writing the
// out-argument; otherwise (a failed fetch included) a held id is handed out.
template <class Ask>
int resolveGuid(const std::string& guid, const int& status, const unsigned long& held, unsigned long& out, Ask ask)
{
    if (!guid.empty()) {
        // asked becomes true only if adaptersOp actually runs the lambda. A non-zero code returned
        // without reaching the back end is not returned here; control falls through to the held-id
        // path instead.
        bool asked = false;
        int rc = ask(asked);
        if (asked && rc != 0) return rc;
    }
    // A held id of 0 leaves out unchanged, so the caller's earlier value survives when nothing was
    // resolved.
    if (held != 0) out = held;
    // status is a reference, so it is read after the ask and reflects anything the fetch recorded.
    return status;
}
}  // namespace

ClientFromGUID::ClientFromGUID(std::string guid) : guid_(std::move(guid)) {}

ClientFromGUID::~ClientFromGUID() = default;

int ClientFromGUID::getClientId(unsigned long& clientId, void* ctx)
{
    clearErrors();
    return resolveGuid(guid_, status, clientId_, clientId, [&](bool& asked) {
        return adaptersOp<35>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
            asked = true;
            return i.getClientIdFromGUID(guid_, clientId_, t, c);
        });
    });
}

KorvelFromGUID::KorvelFromGUID(std::string guid) : guid_(std::move(guid)) {}

KorvelFromGUID::~KorvelFromGUID() = default;

int KorvelFromGUID::getKorvelId(unsigned long& korvelId, void* ctx)
{
    clearErrors();
    return resolveGuid(guid_, status, korvelId_, korvelId, [&](bool& asked) {
        return adaptersOp<36>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
            asked = true;
            return i.getKorvelIdFromGUID(guid_, korvelId_, t, c);
        });
    });
}

// ------------------------------------------------------------------ GUIDFromName

int GUIDFromName::getGUIDList(std::string name, std::list<GUIDNameInfo>& guids, void* ctx)
{
    return adaptersOp<116>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getGUIDList(name, guids, t, c);
    });
}

int GUIDFromName::setGUIDList(std::list<GUIDNameInfo>& guids, void* ctx)
{
    YkBackendCall<AdaptersInterface> road = adaptersCall();
    // The name and guid of each entry are passed to sends before the call runs. The list itself
    // reaches setGUIDList unchanged.
    for (const GUIDNameInfo& entry : guids) road.sends({&entry.name, &entry.guid});
    return adaptersOpOn<117>(road, nullptr, nullptr, ctx,
                             [&](Iface& i, std::string& t, void* c) { return i.setGUIDList(guids, t, c); });
}

// ------------------------------------------------------------------ DocInstance

int DocInstance::getDocumentumInstanceId(unsigned long id, const std::string& name, unsigned long& first,
                                         unsigned long& second, void* ctx)
{
    return adaptersOp<74>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getDocumentumInstanceId(id, name, first, second, t, c);
    });
}

// ------------------------------------------------------------------ ArchiveGroupApplicationList

int ArchiveGroupApplicationList::getApplications(std::list<std::string>& applications, unsigned long firstId,
                                                 unsigned long secondId, bool& flag, void* ctx)
{
    // applications is also given as adaptersOp's trailing argument, as instances is in
    // getInstanceList. The other lookups here pass none.
    return adaptersOp<31>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getArchiveGroupApplications(applications, firstId, secondId, flag, t, c);
    }, applications);
}

int ArchiveGroupApplicationList::verifyRetTimesForMovariSP(bool& verified, std::list<std::string>& first,
                                                           std::list<std::string>& second, unsigned long firstId,
                                                           unsigned long secondId, void* ctx)
{
    return adaptersOp<32>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        int rc = i.verifyRetTimesForMovariSP(first, second, t, firstId, secondId, c);
        // verified is true only when first is empty after the back end's call, and it is set
        // whatever rc is.
        verified = first.empty();
        return rc;
    });
}

int ArchiveGroupApplicationList::getInstanceList(std::list<unsigned long>& instances, unsigned long firstId,
                                                 unsigned long secondId, void* ctx)
{
    return adaptersOp<33>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getArchiveGroupInstanceList(instances, firstId, secondId, t, c);
    }, instances);
}
