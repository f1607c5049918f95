/*
 * Stores and reads email policy associations, sending most requests over the service roads but
 * keeping associations of the PST ingestion discovery type on the subclient through
 * ExchangeSinglorSubclient. The store method builds its request, reads the discovery type back
 * from it, and either runs the road or hands the serialized request to setPstAssociation. The
 * three read forms meet in the request form, which runs the road and appends the answer's
 * associations. The form without search text turns to getPstAssociation for PST ingestion,
 * wrapping each PST record in an association. Both PST paths run their body through ykNoThrow with
 * the object's status and error text.
 */
#include "AppMgr/EmailPolicyAssociation.h"

#include <cstdint>

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/appMgrStructDefines.h"
#include "services/AnswerLists.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

using namespace ykservice;

namespace {

constexpr std::uint32_t kAssociationTag = 14950213u;
constexpr std::uint32_t kFlagTag = 667208u;
constexpr std::uint32_t kDetailsTag = 8836563u;
constexpr std::uint32_t kSubclientTag = 8052174u;
constexpr std::uint32_t kOperationTag = 1893038u;
constexpr std::uint32_t kDiscoveryTag = 13639034u;
constexpr std::uint32_t kPstRecordTag = 8849235u;
constexpr std::uint32_t kPstKeyTag = 7573409u;
constexpr std::uint32_t kDiscoverByTag = 3169987u;
constexpr std::uint32_t kSearchTag = 10627702u;
constexpr std::uint32_t kSearchFlagTag = 2578290u;
constexpr std::uint32_t kSearchTextTag = 16580503u;

// Tag ids of the association, details and PST record sub-messages, given as the owner tag when
// their fields are read.
constexpr std::uint32_t kAssociationId = 379443155u;
constexpr std::uint32_t kDetailsId = 373066195u;
constexpr std::uint32_t kPstRecordId = 378396531u;

// The level that the association queries always ask for.
constexpr std::int64_t kQueryLevel = 30;
// Field 5 of the association equal to 1 removes the PST task; any other value, or no field 5 at
// all, adds it.
constexpr int kOperationRemove = 1;

const char* const kSetPstLabel = "EmailPolicyAssociation::setPstAssociation";
const char* const kGetPstLabel = "EmailPolicyAssociation::getPstAssociation";
const char* const kPlainGetLabel = "EmailPolicyAssociation::getEmailPolicyAssociation";

bool isPstIngestion(std::int64_t discoveryType)
{
    // Only the low 32 bits are compared, so a 64-bit value whose low half equals the enum counts
    // as PST ingestion.
    return static_cast<std::int32_t>(discoveryType) == Plx::EMAIL_DISCOVER_BY_PST_INGESTION;
}

// A sub-message that is set; null otherwise. Reading never adds a field.
QMMessageBase* setField(QMMessageBase& message, int index, std::uint32_t fieldTag, int family, int type)
{
    const std::uint32_t owner = message.getTagID();
    if (!message.isSet(index, owner, fieldTag)) return nullptr;
    return &message.getObjectAccessor(true, false, index, index, owner, fieldTag, family, type);
}

// The XML text of a sub-message, to be read into a record of its own class.
std::string serializedText(const QMMessageBase& message)
{
    // The PST record arrives as a generic sub-message; going through its XML text lets it be read
    // into a Plx::PSTIngestion.
    std::string text;
    message.serialize(text, false);
    return text;
}

// An association whose field 12 holds the record.
Plx::EmailAssociation wrapped(const Plx::PSTIngestion& pst)
{
    Plx::EmailAssociation association;
    // The PST record goes into field 12 under the PST record tag, so road answers and PST answers
    // share one type.
    association.setObjectAccessor(pst, 12, 12, association.getTagID(), kPstRecordTag);
    return association;
}

// The subclient id of an association, with all its 64 bits.
std::int64_t subclientIdOf(QMMessageBase& subclient)
{
    // Field 0 of the subclient entity; callers narrow it to unsigned long for
    // ExchangeSinglorSubclient.
    return subclient.getint64(0, ykTag::kSubclientEntityType, ykTag::kSubclientId);
}

// The get-request of the two built forms: the association, its discovery
// type and the fixed level.
void fillQuery(Plx::GetEmailPolicyAssociationReq& request, const Plx::EmailPolicyAssociation& association,
               Plx::EmailDiscoverByType discoverBy)
{
    const std::uint32_t tag = request.getTagID();
    // Association in field 2, discover-by in field 3 and level 30 in field 1; getPstAssociation
    // and the discover-by check read these positions back.
    request.setObjectAccessor(association, 2, 2, tag, kAssociationTag);
    request.setint64(3, 3, discoverBy, tag, kDiscoverByTag);
    request.setint64(1, 1, kQueryLevel, tag, ykTag::kLevel);
}

}  // namespace

int EmailPolicyAssociation::setEmailPolicyAssociation(Plx::EmailPolicyAssociation* association,
                                                      std::string& errorText, bool flag, void* ctx)
{
    clearErrors();
    if (!association) return status = YK_BAD_ARGS;
    Plx::SetEmailPolicyAssociationReq request;
    Plx::EmailAssociationsResp answer;
    const std::uint32_t tag = request.getTagID();
    request.setObjectAccessor(*association, 1, 1, tag, kAssociationTag);
    // The flag goes into field 2 as 1 or 0.
    request.setint64(2, 2, flag ? 1 : 0, tag, kFlagTag);
    // Every store request carries a header naming user 1, also on the PST path.
    setRequestHeader(request, 1);

    // The discovery type is read from the association as placed in the request, walking field 1
    // then details field 1, not from the caller's object.
    QMMessageBase* sent = setField(request, 1, kAssociationTag, 22, 330);
    QMMessageBase* details = sent ? setField(*sent, 1, kDetailsTag, 22, 326) : nullptr;
    // Both tests are needed: an absent discovery type, or any type other than PST ingestion, sends
    // the request over the road.
    if (details && details->isSet(1, kDetailsId, kDiscoveryTag) &&
        isPstIngestion(details->getint64(1, kDetailsId, kDiscoveryTag))) {
        // Stays on the subclient: nothing goes to the Ruvadare.
        std::string requestText;
        // The UTF-8 text only serves the PST path's log lines; a serialization failure stops here
        // with that status and no PST change.
        status = request.serializeUTF8(requestText, false);
        if (status != 0) {
            EvDebug().Error("EmailPolicyAssociation::setEmailPolicyAssociation", "Failed to serialize XML Response.");
            return status;
        }
        return setPstAssociation(request, requestText, errorText, ctx);
    }
    // All other associations go over the road, whose step results land in status and errorString.
    return runServiceRoad(Road::EmailSetAssociation, request, answer, ctx, status, errorString);
}

int EmailPolicyAssociation::setPstAssociation(Plx::SetEmailPolicyAssociationReq& request, std::string requestText,
                                              std::string&, void*)
{
    return ykNoThrow(status, errorString, kSetPstLabel, [&] {
        EvDebug log;
        // The same chain as the store method, plus the subclient entity in field 4 and the PST
        // record in details field 10.
        QMMessageBase* association = setField(request, 1, kAssociationTag, 22, 330);
        QMMessageBase* subclient = association ? setField(*association, 4, kSubclientTag, 18, 10) : nullptr;
        QMMessageBase* details = association ? setField(*association, 1, kDetailsTag, 22, 326) : nullptr;
        QMMessageBase* record = details ? setField(*details, 10, kPstRecordTag, 22, 575) : nullptr;
        // Without both the subclient and the record nothing is changed; kNoPstSubclient is stored
        // and returned.
        if (!subclient || !record) {
            status = kNoPstSubclient;
            log.Error(kSetPstLabel, "No subclient entity or PST info found for given request %s ",
                      maskSecretXml(requestText).c_str());
            return status;
        }
        const long long subclientId = subclientIdOf(*subclient);
        // An absent operation field reads as 0, which adds.
        const int operation = association->isSet(5, kAssociationId, kOperationTag)
                                  ? static_cast<int>(association->getint64(5, kAssociationId, kOperationTag))
                                  : 0;
        EvEventWrapper ev(kSetPstLabel);
        // The 64-bit subclient id is narrowed to unsigned long for the subclient object.
        ExchangeSinglorSubclient singlor(static_cast<unsigned long>(subclientId));
        Plx::PSTIngestion pst;
        pst.unserialize(serializedText(*record));
        const bool remove = operation == kOperationRemove;
        ev.Debug(kSetPstLabel, 7,
                 remove ? "Received remove PST task request for subclient %lld"
                        : "Received add PST task request for subclient %lld",
                 subclientId);
        // The add or remove call gets no context, and its result becomes the stored status.
        status = remove ? singlor.removePstIngestionAssociation(pst, nullptr)
                        : singlor.setPstIngestionAssociation(pst, nullptr);
        // Success and failure are both logged with the masked request text; a failure also logs
        // the subclient object's own error text.
        if (status == 0)
            ev.Debug(kSetPstLabel, 7, remove ? "Removed PST to subclient: %lld task: %s." : "Added PST to subclient: %lld task: %s.",
                     subclientId, maskSecretXml(requestText).c_str());
        else
            log.Error(kSetPstLabel,
                      remove ? "Failed to remove PST for given error: [%d][%s] subclientid: %lld PST: %s."
                             : "Failed to set PST for given error: [%d][%s] subclientid: %lld PST: %s.",
                      status, singlor.getErrorString().c_str(), subclientId, maskSecretXml(requestText).c_str());
        return status;
    });
}

int EmailPolicyAssociation::getEmailPolicyAssociation(Plx::GetEmailPolicyAssociationReq* request,
                                                      std::vector<Plx::EmailAssociation>* out, std::string&,
                                                      void* ctx)
{
    clearErrors();
    // Both pointers are needed; the search form below relies on this check for out.
    if (!request || !out) return status = YK_BAD_ARGS;
    Plx::GetEmailAssociationsResp answer;
    const int result = runServiceRoad(Road::EmailGetAssociation, *request, answer, ctx, status, errorString);
    // Associations are appended after what out already holds, and only on success.
    if (result == 0) appendListField<Plx::EmailAssociation>(answer, 1, ykTag::kAssociationList, *out);
    return result;
}

int EmailPolicyAssociation::getEmailPolicyAssociation(Plx::EmailPolicyAssociation* association,
                                                      Plx::EmailDiscoverByType discoverBy, std::string searchText,
                                                      std::vector<Plx::EmailAssociation>* out,
                                                      std::string& errorText, void* ctx)
{
    Plx::GetEmailPolicyAssociationReq request;
    // Only the association is checked here; a null out is caught by the request form after the
    // request is built.
    if (!association) {
        clearErrors();
        return status = YK_BAD_ARGS;
    }
    // The first form checks out.
    fillQuery(request, *association, discoverBy);
    Plx::SearchInfo search;
    // Search info: flag 1 in field 1 and the search text in field 2, placed in field 8 of the
    // request.
    search.setint64(1, 1, 1, search.getTagID(), kSearchFlagTag);
    search.setstring(2, 2, searchText, search.getTagID(), kSearchTextTag);
    request.setObjectAccessor(search, 8, 8, request.getTagID(), kSearchTag);
    // The request form clears the errors and runs the road; the search form never takes the PST
    // path.
    return getEmailPolicyAssociation(&request, out, errorText, ctx);
}

int EmailPolicyAssociation::getEmailPolicyAssociation(Plx::EmailPolicyAssociation* association,
                                                      Plx::EmailDiscoverByType discoverBy,
                                                      std::vector<Plx::EmailAssociation>* out,
                                                      std::string& errorText, void* ctx)
{
    if (!association || !out) {
        clearErrors();
        return status = YK_BAD_ARGS;
    }
    Plx::GetEmailPolicyAssociationReq request;
    fillQuery(request, *association, discoverBy);
    std::string requestText;
    // This serialization's status is stored in status; its text only feeds the PST path's log
    // lines.
    status = request.serializeUTF8(requestText, false);
    if (status != 0) {
        EvDebug().Error(kPlainGetLabel, "Failed to serialize XML Response.");
        return status;
    }
    // The discover-by value is read back from field 3: a PST ingestion discoverBy goes to
    // getPstAssociation, any other to the road.
    if (isPstIngestion(request.getint64(3, request.getTagID(), kDiscoverByTag)))
        return getPstAssociation(request, requestText, *out, errorText, ctx);
    return getEmailPolicyAssociation(&request, out, errorText, ctx);
}

int EmailPolicyAssociation::getPstAssociation(Plx::GetEmailPolicyAssociationReq& request, std::string requestText,
                                              std::vector<Plx::EmailAssociation>& out, std::string&, void* ctx)
{
    return ykNoThrow(status, errorString, kGetPstLabel, [&] {
        EvDebug log;
        // The get request holds the association in field 2, not field 1 as in the store request.
        QMMessageBase* association = setField(request, 2, kAssociationTag, 22, 330);
        QMMessageBase* subclient = association ? setField(*association, 4, kSubclientTag, 18, 10) : nullptr;
        // A subclient entity is required; the PST record is optional and chooses between one task
        // and all tasks.
        if (!subclient) {
            status = kNoPstSubclient;
            log.Error(kGetPstLabel, "No subclient entity not found for given request %s ",
                      maskSecretXml(requestText).c_str());
            return status;
        }
        const long long subclientId = subclientIdOf(*subclient);
        ExchangeSinglorSubclient singlor(static_cast<unsigned long>(subclientId));
        QMMessageBase* details = setField(*association, 1, kDetailsTag, 22, 326);
        QMMessageBase* record = details ? setField(*details, 10, kPstRecordTag, 22, 575) : nullptr;
        EvEventWrapper ev(kGetPstLabel);
        if (record) {
            // The record's field 1 string is the key of the single task looked up.
            const std::string key = record->getstring(1, 1, kPstRecordId, kPstKeyTag);
            ev.Debug(kGetPstLabel, 5, "Received get PST %s request for subclient %lld ", key.c_str(), subclientId);
            Plx::PSTIngestion pst;
            status = singlor.getPstIngestionAssociation(key, pst, ctx);
            if (status == 0)
                out.push_back(wrapped(pst));
            else
                log.Error(kGetPstLabel, "Failed to get PST details for %s  subclient %lld", key.c_str(), subclientId);
            return status;
        }
        ev.Debug(kGetPstLabel, 5, "Received get all PST tasks request for subclient %lld", subclientId);
        std::vector<Plx::PSTIngestion> records;
        status = singlor.getAllPstIngestionAssociations(records, ctx);
        if (status == 0) {
            for (const Plx::PSTIngestion& pst : records) out.push_back(wrapped(pst));
            // out.size() counts every entry in out, including any the caller had placed there
            // before.
            ev.Debug(kGetPstLabel, 5, "Found %zd PST tasks for subclient %lld", out.size(), subclientId);
        } else if (status == YK_DB_NODATA) {
            log.Error(kGetPstLabel, "No PST associations configured on subclient:%lld request:%s", subclientId,
                      maskSecretXml(requestText).c_str());
            status = 0;
        } else {
            // Any other failure keeps its status as the result.
            log.Error(kGetPstLabel, "Failed to get PST subclient:%lld request:%s", subclientId,
                      maskSecretXml(requestText).c_str());
        }
        return status;
    });
}
