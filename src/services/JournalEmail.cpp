/*
 * Sends journal recipient requests (add, list, remove) and an SMTP gateway report through
 * runServiceRoad. Each method clears earlier errors and returns YK_BAD_ARGS, also stored in
 * status, when a required pointer is null. Otherwise it wraps the caller's message in a typed
 * request. Only getRecipients reads the answer: it checks an error element first and then copies
 * the returned recipient list out.
 */
#include "AppMgr/JournalEmail.h"

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/appMgrStructDefines.h"
#include "foundation/ServiceRoad.h"

using namespace ykservice;

namespace {
constexpr std::uint32_t kRecipientsTag = 10425477u;
constexpr std::uint32_t kListTag = 3225628u;
// The level that the e-mail association queries always send.
constexpr std::int64_t kSentLevel = 30;
}  // namespace

int JournalEmail::AddRecipients(Plx::JournalRecipientsInfo* recipients, std::string&, void* ctx)
{
    clearErrors();
    if (!recipients) return status = YK_BAD_ARGS;
    Plx::SetJuornalRecipientsInfoReq request;
    Plx::JuornalRecipientsResp answer;
    // The caller's recipients message goes whole into field 1 of the request under kRecipientsTag.
    request.setObjectAccessor(*recipients, 1, 1, request.getTagID(), kRecipientsTag);
    return runServiceRoad(Road::JournalAddRecipients, request, answer, ctx, status, errorString);
}

int JournalEmail::getRecipients(Plx::JournalRecipientsInfo* query, std::vector<Plx::JournalRecipientsInfo>* out,
                                std::string& errorText, Plx::ListPropertyLevels, void* ctx)
{
    clearErrors();
    if (!query || !out) return status = YK_BAD_ARGS;
    Plx::GetJuornalRecipientsInfoReq request;
    Plx::JuornalRecipientsResp answer;
    request.setObjectAccessor(*query, 2, 2, request.getTagID(), kRecipientsTag);
    request.setint64(1, 1, kSentLevel, request.getTagID(), ykTag::kLevel);
    const int result = runServiceRoad(Road::JournalGetRecipients, request, answer, ctx, status, errorString);
    // When the road call fails, its result is returned and out is not touched.
    if (result != 0) return result;
    if (answer.isSet(1, answer.getTagID(), ykTag::kErrorElement)) {
        long long code = 0;
        // An error element can set status from its code and replace errorText with its text; an
        // empty text leaves the caller's errorText. With a code of 0 the call goes on to read the
        // list.
        if (answerErrorCode(answer, ErrorRule::Element, code)) status = static_cast<int>(code);
        const std::string text = answerErrorText(answer, ErrorRule::Element);
        if (!text.empty()) errorText = text;
        if (status != 0) {
            EvDebug().Error(serviceRoad(Road::JournalGetRecipients).label,
                            "Call to get journal recipients returned error [%s]", errorText.c_str());
            return status;
        }
    }
    if (answer.isSet(2, answer.getTagID(), kListTag)) {
        // Items are appended, so recipients already in out are kept, and a repeated call adds them
        // again.
        for (const QMMessageBase& item : answer.getlistobject(2, 2, answer.getTagID(), kListTag, false)) {
            Plx::JournalRecipientsInfo copy;
            // Each item is copied into a fresh JournalRecipientsInfo through its QMMessageBase
            // part.
            static_cast<QMMessageBase&>(copy) = item;
            out->push_back(std::move(copy));
        }
    }
    return status;
}

int JournalEmail::removeRecipients(Plx::JournalRecipientsInfo* recipients, std::string&, void* ctx)
{
    clearErrors();
    if (!recipients) return status = YK_BAD_ARGS;
    Plx::RemoveJuornalRecipientsReq request;
    Plx::GenericResp answer;
    request.setObjectAccessor(*recipients, 1, 1, request.getTagID(), kRecipientsTag);
    return runServiceRoad(Road::JournalRemoveRecipients, request, answer, ctx, status, errorString);
}

int SmtpGatewayAlertsReports::SetSmtpGatewayReport(ExchangeVirtualAgent::SmtpGatewayReport* report, std::string&,
                                                   void* ctx)
{
    clearErrors();
    if (!report) return status = YK_BAD_ARGS;
    Plx::EmailAssociationsResp answer;
    // The report itself is sent as the request, and the answer is read into an
    // EmailAssociationsResp.
    return runServiceRoad(Road::SmtpGatewayReport, *report, answer, ctx, status, errorString);
}
