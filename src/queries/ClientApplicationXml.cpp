// The XML requests of ClientApplicationList: subclient policies, the ids of
// a SAP HANA node and the backup configuration nodes of a client and agent
// type (those of a node are in nodequeries/ClientApplicationNodes.cpp). Each
// is one row of the service road (foundation/ServiceRoads.def).
#include <cstdint>
#include <cstdio>
#include <list>
#include <string>

#include "EvDebug.h"
#include "QMMessageBase.h"
#include "QMMessageClasses.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"
#include "queries/BackupConfigNodes.h"
#include "queries/Untouched.h"

using ykservice::Road;
using ykservice::serviceRoad;

namespace {

// A field of a message: index, value position, field tag.
struct Field {
    // isSet, getObjectAccessor, getlistobject, getstring, setstring and setint64 take index, while
    // getint64 reads by position alone, as widened shows; the two differ only for kHanaSecond (3,
    // 6) and kHanaNumber (4, 10).
    int index;
    int position;
    // tag names the field inside the message whose own tag is passed alongside it as owner.
    std::uint32_t tag;
};

// Subclient policies.
constexpr std::uint32_t kPoliciesReqTag = 504719227u, kPoliciesRespTag = 513247379u;
// Owner tags of the three nested levels getSubclientPoliciesList walks: each listed policy, its
// record and the record's entity.
constexpr std::uint32_t kPolicyTag = 514370333u, kPolicyRecordTag = ykTag::kBackupSetInfoType,
                        kPolicyEntityTag = 311031587u;
// kPoliciesSecond is the only request field; the rest are read from the answer, kPolicyNumber from
// the record and the id and name from the entity.
constexpr Field kPoliciesSecond{1, 1, 4054990u}, kPoliciesList{1, 1, 6566267u}, kPolicyRecord{1, 1, 1438525u},
    kPolicyEntity{1, 1, 16203587u}, kPolicyId{0, 0, ykTag::kBackupSetId}, kPolicyName{1, 1, 11769355u},
    kPolicyNumber{2, 2, ykTag::kStatus};

// SAP HANA ids.
constexpr std::uint32_t kHanaReqTag = 507493007u, kHanaRespTag = 515348479u, kHanaRowTag = ykTag::kClientEntityType,
                        kHanaSubclientTag = ykTag::kSubclientEntityType;
// kHanaRow is an object inside the request that holds only the id; the two strings and the number
// sit on the request itself.
constexpr Field kHanaRow{1, 1, 5071249u}, kHanaRowId{0, 0, ykTag::kClientId}, kHanaFirst{2, 2, 2622284u},
    kHanaSecond{3, 6, 35839u}, kHanaNumber{4, 10, 4464433u};
// Three sub-objects of the answer, each read with kHanaSubclientTag as the owner of its fields.
constexpr Field kHanaAnswer1{1, 1, 13747402u}, kHanaAnswer2{2, 2, 2683261u}, kHanaAnswer3{3, 3, 6803681u};
// kHanaOut3 is read from all three sub-objects, giving out3, out4 and out5; kHanaOut1 and
// kHanaOut2 are read only from the first.
constexpr Field kHanaOut1{37, 37, ykTag::kClientId}, kHanaOut2{19, 19, ykTag::kInstanceId},
    kHanaOut3{0, 0, ykTag::kSubclientId};

// Backup configuration nodes: 64-bit fields at the position of their index.
constexpr std::uint32_t kConfigNodesTag = 506209297u;
// kCfgSecond is the only one sendBackupConfigNodes may leave unset; kCfgNumber is sent as given,
// the four ids through asId and the two flags as 1 or 0.
constexpr Field kCfgNumber{5, 5, ykTag::kJob}, kCfgKorvel{4, 4, 11270153u}, kCfgClient{1, 1, 2438694u},
    kCfgAppType{2, 2, 16469814u}, kCfgSubclient{3, 3, 10794086u}, kCfgFirst{6, 6, 13622013u},
    kCfgSecond{7, 7, 13807898u};

// Writes value as a 64-bit field at both the index and the position of f, inside the message whose
// tag is owner.
void setNumber(QMMessageBase& m, std::uint32_t owner, const Field& f, std::int64_t value)
{
    m.setint64(f.index, f.position, value, owner, f.tag);
}
// Ids travel as signed 32-bit values.
std::int64_t asId(unsigned long id) { return static_cast<std::int32_t>(id); }
// A number of an answer, taken as a signed 32-bit value and widened.
unsigned long widened(const QMMessageBase& m, std::uint32_t owner, const Field& f)
{
    // Keeps only the low 32 bits and sign-extends them: with a 64-bit long, a stored 4294967295
    // becomes -1 and then 18446744073709551615, and 4294967301 becomes 5.
    return static_cast<unsigned long>(static_cast<long>(static_cast<std::int32_t>(m.getint64(f.position, owner, f.tag))));
}

}  // namespace

// Appends one id, name and number per policy that has both a record and an entity, so the three
// lists grow by the same count and in answer order; nothing already in them is removed.
int ClientApplicationList::getSubclientPoliciesList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                                    std::list<int>& values, int userId, void* ctx, int second)
{
    clearErrors();
    QMMessageBase request(30, 1671, kPoliciesReqTag, "App_GetSubclientPoliciesListReq");
    QMMessageBase answer(30, 1672, kPoliciesRespTag, "App_GetSubclientPoliciesListResp");
    ykservice::setRequestHeader(request, userId);
    setNumber(request, kPoliciesReqTag, kPoliciesSecond, second);
    // The road fills the status and errorString members; rc is what this method returns when the
    // call fails.
    const int rc = ykservice::runServiceRoad(Road::SubclientPoliciesList, request, answer, ctx, status, errorString);
    // A successful answer with no list returns 0 and leaves the output lists unchanged.
    if (rc != 0 || !answer.isSet(kPoliciesList.index, kPoliciesRespTag, kPoliciesList.tag)) return rc;
    return ykNoThrow(status, errorString, "ClientApplicationList::getSubclientPoliciesList", [&]() {
        for (QMMessageBase& policy : answer.getlistobject(kPoliciesList.index, kPoliciesList.position,
                                                          kPoliciesRespTag, kPoliciesList.tag, false)) {
            // A policy without a record, or (below) a record without an entity, adds nothing to
            // any list, so the lists never go out of step.
            if (!policy.isSet(kPolicyRecord.index, kPolicyTag, kPolicyRecord.tag)) continue;
            QMMessageBase& record = policy.getObjectAccessor(true, false, kPolicyRecord.index, kPolicyRecord.position,
                                                             kPolicyTag, kPolicyRecord.tag, 30, 289);
            if (!record.isSet(kPolicyEntity.index, kPolicyRecordTag, kPolicyEntity.tag)) continue;
            QMMessageBase& entity = record.getObjectAccessor(true, false, kPolicyEntity.index, kPolicyEntity.position,
                                                             kPolicyRecordTag, kPolicyEntity.tag, 18, 9);
            // The id is cut to its low 32 bits and sign-extended by widened.
            ids.push_back(widened(entity, kPolicyEntityTag, kPolicyId));
            names.push_back(entity.getstring(kPolicyName.index, kPolicyName.position, kPolicyEntityTag, kPolicyName.tag));
            // The number comes from the record, not the entity, and is narrowed from 64 bits to
            // int.
            values.push_back(static_cast<int>(record.getint64(kPolicyNumber.position, kPolicyRecordTag, kPolicyNumber.tag)));
        }
        // status as the road left it, since the loop does not change it.
        return status;
    });
}

// Sends id, first, second and number in one request, then reads out1 to out3 from the answer's
// first part and out4 and out5 from its second and third parts.
int ClientApplicationList::getSAPHANAClientAndInstanceIds(unsigned long id, std::string first, std::string second,
                                                          unsigned long& out1, unsigned long& out2,
                                                          unsigned long& out3, unsigned long& out4,
                                                          unsigned long& out5, int number, void* ctx)
{
    clearErrors();
    // The road's label names both the log entries and the ykNoThrow scope.
    const ykservice::ServiceRoad& row = serviceRoad(Road::SapHanaClientAndInstanceIds);
    return ykNoThrow(status, errorString, row.label, [&]() {
        QMMessageBase request(30, 1715, kHanaReqTag, "App_GetSAPHANAClientAndInstanceIdsReq");
        QMMessageBase answer(30, 1716, kHanaRespTag, "App_GetSAPHANAClientAndInstanceIdsResp");
        QMMessageBase& rowMsg = request.getObjectAccessor(true, true, kHanaRow.index, kHanaRow.position, kHanaReqTag,
                                                          kHanaRow.tag, 18, 4);
        // asId keeps the low 32 bits as a signed value: an id of 4294967295 is sent as -1.
        setNumber(rowMsg, kHanaRowTag, kHanaRowId, asId(id));
        request.setstring(kHanaFirst.index, kHanaFirst.position, first, kHanaReqTag, kHanaFirst.tag);
        request.setstring(kHanaSecond.index, kHanaSecond.position, second, kHanaReqTag, kHanaSecond.tag);
        setNumber(request, kHanaReqTag, kHanaNumber, number);

        EvDebug log;
        std::string requestText, answerText;
        // A serialize failure returns its code with nothing sent; status keeps that code.
        status = request.serialize(requestText, false);
        if (status != 0) {
            log.Debug(row.label, "Failed to serialize [App::GetSAPHANAClientAndInstanceIdsReq] with errorCode [%d].",
                      status);
            return status;
        }
        std::string gatewayText;
        // Only on failure is the gateway's text copied into errorString; on success it is dropped.
        status = ykservice::sendServiceRequest(row, requestText, answerText, ctx, gatewayText);
        if (status != 0) {
            errorString = gatewayText;
            return status;
        }
        status = answer.unserialize(answerText);
        if (status != 0) {
            log.Error(row.label,
                      "Failed to unserialize [App::GetSAPHANAClientAndInstanceIdsResp] with errorCode [%d] for XML [%s].",
                      status, ykservice::maskSecretXml(answerText).c_str());
            return status;
        }
        // An absent part of the answer leaves its output as it was.
        auto read = [&](const Field& holder, const Field& f, unsigned long& out) {
            if (!answer.isSet(holder.index, kHanaRespTag, holder.tag)) return;
            const QMMessageBase& sub = answer.getObjectAccessor(true, false, holder.index, holder.position,
                                                                kHanaRespTag, holder.tag, 18, 10);
            if (sub.isSet(f.index, kHanaSubclientTag, f.tag)) out = widened(sub, kHanaSubclientTag, f);
        };
        // out1, out2 and out3 come from three fields of the first part; out4 and out5 from the
        // same field of the second and third parts.
        read(kHanaAnswer1, kHanaOut1, out1);
        read(kHanaAnswer1, kHanaOut2, out2);
        read(kHanaAnswer1, kHanaOut3, out3);
        read(kHanaAnswer2, kHanaOut3, out4);
        read(kHanaAnswer3, kHanaOut3, out5);
        // 0 here, since the unserialize above succeeded.
        return status;
    });
}

// Builds a request from ids, sends it on the given road and leaves the raw answer text in result
// without parsing it; returns the serialize code, the send code or 0. The caller supplies the
// message logged on a serialize failure.
int ykservice::sendBackupConfigNodes(Road road, const BackupConfigNodesIds& ids, std::string& result, void* ctx,
                                     const std::string& serializeFailure)
{
    QMMessageBase request(30, 1758, kConfigNodesTag, "App_BackupConfigNodesReq");
    // number goes in unchanged; the four ids below are cut to signed 32 bits by asId.
    setNumber(request, kConfigNodesTag, kCfgNumber, ids.number);
    setNumber(request, kConfigNodesTag, kCfgKorvel, asId(ids.korvelId));
    setNumber(request, kConfigNodesTag, kCfgClient, asId(ids.clientId));
    setNumber(request, kConfigNodesTag, kCfgAppType, asId(ids.appTypeId));
    setNumber(request, kConfigNodesTag, kCfgSubclient, asId(ids.subclientId));
    setNumber(request, kConfigNodesTag, kCfgFirst, ids.first ? 1 : 0);
    // Set only when ids.second holds a value, and then as 1 or 0 of that value; an empty one
    // leaves the field out of the request.
    if (ids.second) setNumber(request, kConfigNodesTag, kCfgSecond, *ids.second ? 1 : 0);
    const ykservice::ServiceRoad& row = serviceRoad(road);
    EvDebug log;
    std::string requestText;
    const int serialized = request.serialize(requestText, false);
    if (serialized != 0) {
        // The caller's text is passed as a format argument, so a percent sign in it is printed,
        // not read as a conversion.
        log.Error(row.label, "%s", serializeFailure.c_str());
        return serialized;
    }
    std::string gatewayText;
    // On failure the gateway text is not kept; the masked request is logged instead.
    const int rc = ykservice::sendServiceRequest(row, requestText, result, ctx, gatewayText);
    if (rc != 0) {
        log.Error(row.label, "Failed to execute App::Tag_BackupConfigNodesReq. Input XML [%s]",
                  ykservice::maskSecretXml(requestText).c_str());
        return rc;
    }
    // The masked answer is logged only at debug level 3 or above, so the masking runs only then.
    if (EvDebug::getDebugLevel() >= 3)
        EvEventWrapper(row.label).Debug(row.label, 3, "Found backup config nodes [%s]",
                                        ykservice::maskSecretXml(result).c_str());
    return 0;
}

// Resolves clientName to an id and asks the PLX road for that client's config nodes of appTypeId;
// the korvel, subclient, number and second fields stay as BackupConfigNodesIds sets them.
int ClientApplicationList::getPlxBackupConfigNodesXML(const std::string& clientName, unsigned long appTypeId,
                                                      std::string& result, bool flag, void* ctx)
{
    const char* label = serviceRoad(Road::PlxBackupConfigNodes).label;
    return ykUntouched(label, -1, [&]() {
        EvDebug log;
        // Rejected before any lookup: an empty name or an app type of 0 returns -1.
        if (clientName.empty() || appTypeId == 0) {
            log.Error(label, "ClientName or AppTypeId cannot be empty. Failed to get backup config nodes");
            return -1;
        }
        unsigned long clientId = 0;
        YKClient client(clientName, false, 0);
        // The return of getClientId is not checked; a clientId still 0 afterwards is taken as the
        // failure.
        client.getClientId(clientId, nullptr);
        if (clientId == 0) {
            log.Error(label, "Failed to get client ID");
            return -1;
        }
        ykservice::BackupConfigNodesIds ids;
        ids.clientId = clientId;
        ids.appTypeId = appTypeId;
        ids.first = flag;
        // 200 bytes hold the fixed text with two 20-digit numbers; snprintf would cut anything
        // longer.
        char failure[200];
        std::snprintf(failure, sizeof failure, "Unable to serialize request XML. ClientID [%lu], appTypeID [%lu]",
                      clientId, appTypeId);
        return ykservice::sendBackupConfigNodes(Road::PlxBackupConfigNodes, ids, result, ctx, failure);
    });
}
