/*
 * Finds the parent instance id of a VM backup set and reports 1 when found, 0 otherwise. It looks
 * up the backup set's first VirtualServer subclient and fetches that subclient's job data links
 * over the VmJobDataLinks road. The first link whose Korvel and application ids resolve to an
 * instance gives the answer. Only when the link list is empty does it ask the Ruvadare over the
 * VmParentInstance road instead. Both requests go through exchange, which serialises, sends and
 * decodes, and every failure is logged under kLabel.
 */
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/AppTypeIds.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Instance.h"
#include "AppMgr/ServiceHelpers.h"
#include "foundation/ServiceRoad.h"

namespace {
const char* const kLabel = "GetParentInstanceFromChildBackupSet";
constexpr std::uint32_t kLinkSubclientTag = 1929024u;
constexpr std::uint32_t kLinksTag = 4692475u;
constexpr std::uint32_t kLinkKorvelTag = 1107017u;
constexpr std::uint32_t kLinkAppIdTag = 14312562u;
constexpr std::uint32_t kParentEntityTag = 16691476u;
constexpr std::uint32_t kParentAnswerEntityTag = 5029066u;

// The requests carry and answer these ids as 32-bit signed numbers.
unsigned long narrowed(std::int64_t value) { return static_cast<unsigned long>(static_cast<std::int32_t>(value)); }
// Works the other way for outgoing ids: only the low 32 bits of value survive, read as signed, so
// 4294967295 goes out as -1, while narrowed turns an incoming 0x100000005 into 5.
std::int64_t narrowedOut(unsigned long value) { return static_cast<std::int32_t>(value); }

// Serialises request, sends it to the Ruvadare over the row of road and
// decodes the answer. Each failure is logged; decodeFailure takes the
// decoder's status.
bool exchange(ykservice::Road road, const QMMessageBase& request, QMMessageBase& answer, const char* decodeFailure)
{
    EvDebug log;
    std::string requestText, answerText;
    // Serialising, sending and decoding each return 0 on success; a non-zero status from
    // serialising stops the exchange before anything is sent.
    const int written = request.serialize(requestText, false);
    if (written != 0) {
        log.Error(kLabel, "Failed to serialize XML request. Error [%d]", written);
        return false;
    }
    std::string gatewayText;
    const int sent =
        ykservice::sendServiceRequest(ykservice::serviceRoad(road), requestText, answerText, nullptr, gatewayText);
    if (sent != 0) {
        log.Error(kLabel, "Error [%d:%s] returned from App_ExecuteSP::executeStoredProcedure.", sent,
                  gatewayText.c_str());
        return false;
    }
    // Reached only after a successful send, so answer is filled only from a reply that was
    // received.
    const int decoded = answer.unserialize(answerText);
    if (decoded != 0) {
        log.Error(kLabel, decodeFailure, decoded);
        return false;
    }
    return true;
}

// The instance of the first link that resolves to an application with an
// instance; links that do not resolve are logged and skipped.
bool instanceFromLinks(const std::vector<QMMessageBase>& links, unsigned long& instanceId)
{
    // The link object's tag addresses the Korvel and application fields read from each link.
    const std::uint32_t tag = JobManager::JMJobDataLink().getTagID();
    for (const QMMessageBase& link : links) {
        const unsigned long korvelId = narrowed(link.getint64(1, tag, kLinkKorvelTag));
        const unsigned long linkedAppId = narrowed(link.getint64(4, tag, kLinkAppIdTag));
        ApplicationId app(korvelId, linkedAppId);
        unsigned long resolved = 0;
        // The return of getAppId is not checked; resolved starts at 0, so a lookup that fills
        // nothing counts as unresolved.
        app.getAppId(resolved, nullptr);
        Instance* instance = app.getInstance(nullptr);
        // A link needs both a resolved application id and an instance, and an instance id of 0
        // counts as no instance, so the loop moves on to the next link.
        const unsigned long id = resolved != 0 && instance ? instance->getInstanceId() : 0;
        if (id != 0) {
            instanceId = id;
            return true;
        }
        EvDebug().Error(kLabel, "Job data link of Korvel [%lu] application [%lu] gives no instance; skipped",
                        korvelId, linkedAppId);
    }
    return false;
}

// The Ruvadare's own answer for the backup set.
bool instanceFromRuvadare(unsigned long backupSetId, unsigned long& instanceId)
{
    App::GetVMParentInstanceIdReq request;
    // Builds the parent-entity object inside the request; the backup set id then goes into its
    // subclient-entity field, narrowed to 32 bits.
    QMMessageBase& entity = request.getObjectAccessor(true, true, 1, 1, request.getTagID(), kParentEntityTag, 18, 10);
    entity.setint64(4, 10, narrowedOut(backupSetId), YkEntities::SubClientEntity().getTagID(), ykTag::kBackupSetId);
    App::GetVMParentInstanceIdResp answer;
    if (!exchange(ykservice::Road::VmParentInstance, request, answer, "Unable to GetVMParentInstanceIdResp. Error[%d]"))
        return false;
    const QMMessageBase& found =
        answer.getObjectAccessor(true, false, 1, 1, answer.getTagID(), kParentAnswerEntityTag, 18, 10);
    // The instance id is read from the answer's parent entity in the subclient-entity tag space
    // and narrowed like the other ids.
    const unsigned long id = narrowed(found.getint64(19, YkEntities::SubClientEntity().getTagID(), ykTag::kInstanceId));
    EvDebug().Debug(kLabel, "Fetched parent InstanceId [%lu] for vm BackupSet[%lu]", id, backupSetId);
    // An id of 0 counts as not found and leaves instanceId untouched.
    if (id == 0) return false;
    instanceId = id;
    return true;
}
}  // namespace

// parentInstanceId is written only on the paths that return 1.
int VSAVMBackupSet::GetParentInstanceFromChildBackupSet(unsigned long backupSetId, unsigned long& parentInstanceId)
{
    try {
        ClientApplicationList list;
        std::list<unsigned long> ids;
        std::list<std::string> names;
        // A non-zero status and an empty subclient list both end the call with 0.
        if (list.getSubclientList(ids, names, YK_APPTYPE_VirtualServer, backupSetId, nullptr, 1) != 0 || ids.empty()) {
            EvDebug().Error(kLabel, "Error [%s] getting VM subclient for the BackupSet[%lu]",
                            list.getErrorString().c_str(), backupSetId);
            return 0;
        }
        // Only the first subclient of the list is used.
        const unsigned long subclientId = ids.front();
        JobManager::GetJMJobDataLinkReq request;
        request.setint64(5, 5, narrowedOut(subclientId), request.getTagID(), kLinkSubclientTag);
        JobManager::GetJMJobDataLinkResp answer;
        if (!exchange(ykservice::Road::VmJobDataLinks, request, answer, "Unable to Get JMJobDataLink. Error[%d]"))
            return 0;
        const auto& links = answer.getlistobject(1, 1, answer.getTagID(), kLinksTag, false);
        // When links exist but none resolves, the result is 0 and the Ruvadare is not asked.
        if (!links.empty()) return instanceFromLinks(links, parentInstanceId) ? 1 : 0;
        EvDebug().Error(kLabel, "jobIds list is empty for VM subclient [%lu]", subclientId);
        return instanceFromRuvadare(backupSetId, parentInstanceId) ? 1 : 0;
    } catch (...) {
        ykLogUnhandledException(kLabel);
        return 0;
    }
}
