/*
 * Asks the backend about links between Pelto Drive users and subclients, and fetches a user's
 * selective-sync content. PeltoDrive's two lookups share check, which builds an association check
 * request for one entity, sends it on the PeltoDriveCheck road and reads the answer. It then runs
 * a reader specific to each method over that answer, inside ykNoThrow with the status_ and
 * errorText_ members. Small helpers pull the error code, warning code and an entity id out of the
 * answer. PeltoDriveSelectiveSyncHelper keeps the user, client, subclient and level given at
 * construction and sends them in one content request.
 */
#include "AppMgr/PeltoDrive.h"

#include <cstdint>

#include "EvDebug.h"
#include "QMMessageClasses.h"

#include "AppMgr/BackendCall.h"
#include "AppMgr/appMgrStructDefines.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

namespace {

constexpr std::uint32_t kAnswerEntityField = 13174399u;
constexpr std::uint32_t kEntityTag = 311168122u;
constexpr std::uint32_t kWarningCodeField = 5022633u;
constexpr std::int64_t kUserEntity = 13;
constexpr std::int64_t kSubclientEntity = 7;
// Error code of a Pelto Drive subclient whose user is not valid.
constexpr std::int64_t kInvalidUser = 2;

constexpr std::uint32_t kSyncClientField = 9538117u;
constexpr std::uint32_t kSyncSubclientField = 6478030u;
constexpr std::uint32_t kSyncLevelField = 3357091u;
constexpr std::uint32_t kContentField = 2707354u;
// A message that cannot be written or read.
constexpr int kMessageFailure = YK_MESSAGE_UNSERIALIZE_FAILED;

// A 64-bit field of a sub-message of the answer, when the sub-message and the
// field are both there.
bool answerField(App::PeltoDriveAssocCheckResp& answer, int at, std::uint32_t holder, int family, int type,
                 int index, int position, std::uint32_t ownerTag, std::uint32_t field, std::int64_t& value)
{
    // The holder is checked before the accessor is reached, and the field before it is read, so an
    // absent value returns false and leaves value as it was.
    if (!answer.isSet(at, answer.getTagID(), holder)) return false;
    QMMessageBase& sub = answer.getObjectAccessor(false, false, at, at, answer.getTagID(), holder, family, type);
    if (!sub.isSet(index, ownerTag, field)) return false;
    value = sub.getint64(position, ownerTag, field);
    return true;
}

bool errorCode(App::PeltoDriveAssocCheckResp& answer, std::int64_t& code)
{
    // Error and warning codes live in the same entity response sub-message; they differ only in
    // field index and position.
    return answerField(answer, 1, ykTag::kEntityResponse, 30, 291, 3, 6, ykTag::kEntityResponseType, ykTag::kErrorCode,
                       code);
}

bool warningCode(App::PeltoDriveAssocCheckResp& answer, std::int64_t& code)
{
    return answerField(answer, 1, ykTag::kEntityResponse, 30, 291, 4, 7, ykTag::kEntityResponseType, kWarningCodeField,
                       code);
}

bool entityId(App::PeltoDriveAssocCheckResp& answer, int index, int position, std::uint32_t field, std::int64_t& id)
{
    // Entity ids come from field 2 of the answer; each caller picks which id through index,
    // position and field tag.
    return answerField(answer, 2, kAnswerEntityField, 18, 46, index, position, kEntityTag, field, id);
}

}  // namespace

void PeltoDrive::clearErrors()
{
    // Resets the outcome that check reports; each public lookup calls this first.
    status_ = 0;
    errorText_.clear();
}

template <class Read>
int PeltoDrive::check(const char* label, const CheckedEntity& asked, App::PeltoDriveAssocCheckResp& answer,
                      Read&& read)
{
    // The body stops at its first failure and returns that code; read runs only after the answer
    // has been read in.
    return ykNoThrow(status_, errorText_, label, [&] {
        EvDebug log;
        App::PeltoDriveAssocCheckReq request;
        // QMMessageBase::Initialize runs on every check, before any message field is set.
        int status = QMMessageBase::Initialize();
        if (status != 0) {
            log.Error(label, "Error [%d] returned from QMMessageBase::Initialize.", status);
            return status;
        }
        QMMessageBase& entity = request.getObjectAccessor(true, true, 1, 1, request.getTagID(), ykTag::kEntity, 18, 46);
        // The entity type goes at index 0, and the asked id goes at the index, position and field
        // the caller names, so one request shape serves both users and subclients.
        entity.setint64(0, 0, asked.type, kEntityTag, ykTag::kEntityType);
        entity.setint64(asked.index, asked.position, asked.id, kEntityTag, asked.field);
        std::string xml;
        status = request.serialize(xml, false);
        if (status != 0) {
            log.Error(label, "Failed to serialize XML Request.");
            return status;
        }
        std::string answerText, gatewayText;
        ykservice::RoadOverrides overrides;
        overrides.label = label;
        status = ykservice::sendServiceRequest(ykservice::serviceRoad(ykservice::Road::PeltoDriveCheck, overrides), xml,
                                               answerText, nullptr, gatewayText);
        if (status != 0) {
            log.Error(label, "Error while calling executeStoredProcedure. ErrorCode : [%d]", status);
            return status;
        }
        // An answer that cannot be read returns 1 rather than the unserialize code, and is logged
        // only in its masked form.
        if (answer.unserialize(answerText) != 0) {
            log.Error(label, "Failed to unserialize XML Response. Output XML [%s]",
                      ykservice::maskSecretXml(answerText).c_str());
            return 1;
        }
        return read();
    });
}

int PeltoDrive::getPeltoDriveSubclientForUser(int userId, int& subclientId, bool& hasAssociations)
{
    static const char* const label = "PeltoDrive::getPeltoDriveSubclientForUser";
    clearErrors();
    // Defaults: associations are assumed present and the subclient is 0, which stays so when the
    // answer names none or reports an error.
    hasAssociations = true;
    subclientId = 0;
    App::PeltoDriveAssocCheckResp answer;
    // Asks about a user entity, with userId under kUserId at index 43, position 115.
    return check(label, {kUserEntity, 43, 115, ykTag::kUserId, userId}, answer, [&] {
        std::int64_t code = 0;
        // The warning is judged on its low 32 bits; a non-zero warning clears hasAssociations but
        // is not a failure, and the error check still runs.
        if (warningCode(answer, code) && static_cast<std::int32_t>(code) != 0) {
            hasAssociations = false;
            EvDebug().Error(label,
                            "No Valid Pelto Drive Client/UserGroup associations present for User : [%d]. Warning "
                            "Code :[%d]",
                            userId, static_cast<int>(code));
        }
        // Any non-zero error code fails with 1; subclientId keeps 0 and hasAssociations keeps what
        // the warning check left.
        if (errorCode(answer, code) && code != 0) {
            EvDebug().Error(label, "Error Returned from Stored Procedure Execution.");
            return 1;
        }
        std::int64_t id = 0;
        if (entityId(answer, 5, 11, ykTag::kSubclientId, id)) subclientId = static_cast<int>(id);
        return 0;
    });
}

int PeltoDrive::isPeltoDriveSubclient(int subclientId, int& userId, bool& isPeltoDrive)
{
    static const char* const label = "PeltoDrive::isPeltoDriveSubclient";
    clearErrors();
    App::PeltoDriveAssocCheckResp answer;
    // Asks about a subclient entity, with subclientId under kSubclientId.
    return check(label, {kSubclientEntity, 5, 11, ykTag::kSubclientId, subclientId}, answer, [&] {
        std::int64_t answerUser = 0;
        // The user id is read before the error check, so it can be logged and returned even for an
        // invalid user.
        const bool hasEntity = entityId(answer, 43, 115, ykTag::kUserId, answerUser);
        // A code counts when it is there and not 0.
        std::int64_t code = 0;
        const bool failed = errorCode(answer, code) && code != 0;
        // Three outcomes. No code or 0 sets isPeltoDrive from whether a non-zero user came back.
        // kInvalidUser sets it true and still returns 0. Any other code returns 1 and leaves
        // userId and isPeltoDrive as passed in. For example code 2 with user 0 gives isPeltoDrive
        // true and userId 0 when the entity is there.
        if (failed) {
            if (code != kInvalidUser) {
                EvDebug().Error(label, "Error Returned from Stored Procedure.");
                return 1;
            }
            EvDebug().Error(label, "Pelto Drive Subclient [%d] has Invalid User Id : [%d].", subclientId,
                            static_cast<int>(answerUser));
            isPeltoDrive = true;
        }
        if (hasEntity) userId = static_cast<int>(answerUser);
        if (!failed) isPeltoDrive = answerUser != 0;
        return 0;
    });
}

PeltoDriveSelectiveSyncHelper::PeltoDriveSelectiveSyncHelper(int userId, int subclientId, int clientId)
    : userId_(userId), clientId_(clientId)
{
    // A subclient is kept only when it is positive, and then level 2 is sent; otherwise
    // subclientId_ and level_ keep their member defaults.
    if (subclientId > 0) {
        subclientId_ = subclientId;
        level_ = 2;
    }
}

int PeltoDriveSelectiveSyncHelper::getContent(std::vector<App::PeltoDriveContent>& content)
{
    static const char* const label = "PeltoDriveSelectiveSyncHelper::getContent";
    EvDebug log;
    try {
        App::GetPeltoDriveSelectiveSyncContentReq request;
        App::GetPeltoDriveSelectiveSyncContentResp answer;
        const std::uint32_t tag = request.getTagID();
        // Request fields: user at 1, client at 2 and subclient at 3, each in its own entity
        // sub-message, then the level at 4.
        request.getObjectAccessor(true, true, 1, 1, tag, ykTag::kUser, 18, 15)
            .setint64(0, 0, userId_, ykTag::kUserEntityType, ykTag::kUserId);
        request.getObjectAccessor(true, true, 3, 3, tag, kSyncSubclientField, 18, 10)
            .setint64(0, 0, subclientId_, ykTag::kSubclientEntityType, ykTag::kSubclientId);
        request.getObjectAccessor(true, true, 2, 2, tag, kSyncClientField, 18, 4)
            .setint64(0, 0, clientId_, ykTag::kClientEntityType, ykTag::kClientId);
        request.setint64(4, 4, level_, tag, kSyncLevelField);

        std::string xml;
        int status = request.serialize(xml, false);
        if (status != 0) {
            log.Error(label, "Failed to serialize [App::GetPeltoDriveSelectiveSyncContentReq]. Error [%d].", status);
            // Serialize and unserialize failures both map to kMessageFailure; a road failure maps
            // to YK_APPMGR_GENERIC_ERROR.
            return kMessageFailure;
        }
        std::string answerText, errorText;
        // The user id, sign-extended, is the kind the handler gets.
        ykservice::RoadOverrides overrides;
        // For example, where long is 64 bits, a userId_ of -1 becomes an all-ones unsigned long,
        // not 4294967295.
        overrides.handlerKind = static_cast<unsigned long>(static_cast<long>(userId_));
        status = ykservice::sendServiceRequest(ykservice::serviceRoad(ykservice::Road::PeltoDriveSelectiveSync, overrides),
                                               xml, answerText, nullptr, errorText);
        if (status != 0) {
            log.Error(label, "Handle XML Request for [App::GetPeltoDriveSelectiveSyncContentReq] returned error [%d - %s]",
                      status, errorText.c_str());
            return YK_APPMGR_GENERIC_ERROR;
        }
        status = answer.unserialize(answerText);
        if (status != 0) {
            log.Error(label, "Failed to unserialize [App::GetPeltoDriveSelectiveSyncContentResp]. Error [%d].", status);
            return kMessageFailure;
        }
        const std::uint32_t answerTag = answer.getTagID();
        if (answer.isSet(2, answerTag, ykTag::kEntityResponse)) {
            QMMessageBase& error =
                answer.getObjectAccessor(false, false, 2, 2, answerTag, ykTag::kEntityResponse, 30, 1595);
            const std::int32_t code =
                static_cast<std::int32_t>(error.getint64(1, ykTag::kAppGenericResp, ykTag::kErrorCode));
            // Only a positive code fails; a code of 0 or below lets the content be read.
            if (code > 0) {
                log.Error(label, "Handle XML Request returned error [%d - %s]", code,
                          error.getstringByRef(2, 2, ykTag::kAppGenericResp, ykTag::kErrorText).c_str());
                return YK_APPMGR_GENERIC_ERROR;
            }
        }
        // Items build up in a local vector and are swapped in only on success, so after any error
        // content keeps what the caller had; the old contents go away with items.
        std::vector<App::PeltoDriveContent> items;
        if (answer.isSet(1, answerTag, kContentField)) {
            for (const QMMessageBase& item : answer.getlistobject(1, 1, answerTag, kContentField, false)) {
                App::PeltoDriveContent copy;
                static_cast<QMMessageBase&>(copy) = item;
                items.push_back(std::move(copy));
            }
        }
        content.swap(items);
        return 0;
    } catch (...) {
        // Any exception is logged under the label and returned as YK_NEW_UNKNOWN_EXCEPTION, with
        // content unchanged.
        ykLogUnhandledException(label);
        return YK_NEW_UNKNOWN_EXCEPTION;
    }
}
