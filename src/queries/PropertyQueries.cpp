// Property, content and application queries, client-group membership,
// subclient helpers and the billing associations.
#include "AppMgr/PropertyQueries.h"

#include <string>

#include "QMMessageClasses.h"
#include "YKPlatformInfo.h"

#include "AppMgr/Content.h"
#include "AppMgr/SubclientDerivedPropNames.h"
#include "AppMgr/ApplicationType.h"
#include "foundation/ServiceRoad.h"

// ---- PropertiesQuery --------------------------------------------------------

int PropertiesQuery::getIdsWithProp(PropTableType table, const std::string& name, const std::string& value,
                                    bool flag, std::list<unsigned long>& ids, void* ctx)
{
    return adaptersOp<40>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        // The back end receives ids and the text buffer first, then the table, name, value and
        // flag in that order.
        return iface.getIdsWithProp(ids, text, table, name, value, flag, c);
    });
}

int PropertiesQuery::getSCListHavingRepPolicy(int, std::list<unsigned long>& ids, void* ctx)
{
    // The int argument is ignored. This asks for subclients whose replication-policy property has
    // the true value, with flag false.
    return getIdsWithProp(YK_PROP_TABLE_SUBCLIENT, YK_REPLICATION_POLICY, YK_APPMGR_PROP_TRUE_STR_VAL, false, ids,
                          ctx);
}

int PropertiesQuery::getCLListHavingNDMPRestoreEnablerInstalled(std::list<unsigned long>& ids, void* ctx)
{
    // Clients whose named property has the true value, with flag true, unlike the subclient query
    // above.
    return getIdsWithProp(YK_PROP_TABLE_CLIENT, "NDMP Restore Enabler", YK_APPMGR_PROP_TRUE_STR_VAL, true, ids, ctx);
}

int PropertiesQuery::getExchMailBoxHistory(std::string& text, std::list<MailBoxHistory>& history,
                                           std::string& errorText, long number1, long number2,
                                           unsigned long number3, void* ctx)
{
    // text and history are forwarded as references alongside the three numbers; the call's own
    // error buffer is err.
    return adaptersOp<115>(&errorText, ctx, [&](AdaptersInterface& iface, std::string& err, void* c) {
        return iface.getExchMailBoxHistory(text, history, err, number1, number2, number3, c);
    });
}

// A refusal, and every step that fails on the way (serialisation,
// decoding), answers false with that step's status as the notice code.
bool PropertiesQuery::checkIsStoragePolicyEntityAssociationAllowed(int storagePolicyId, int& noticeCode, void*)
{
    // Message tags for the request and the answer; the field tags below are passed as given.
    constexpr std::uint32_t kRequestTag = 505275274u;
    constexpr std::uint32_t kAnswerTag = 513707620u;
    clearErrors();
    unsigned long long consider = 0, ignore = 0;
    {
        // info lives in a nested scope, so it is released before the request is built.
        YKPlatformInfo info;
        info.setFocus(YKPI_Focus::getFocus());
        info.getNumber("Ruvadare", "nConsiderAuxiliaryCopyAlertErrorParam", consider);
        info.getNumber("Ruvadare", "bIgnoreAuxiliaryCopyAlertError", ignore);
    }
    // A non-zero ignore setting allows the association outright, with no service call and
    // noticeCode left unchanged.
    if (ignore != 0) return true;

    QMMessageBase request(30, 442, kRequestTag, "App_CheckStoragePolicyAssociationToSubclientReq");
    QMMessageBase answer(30, 443, kAnswerTag, "App_CheckStoragePolicyAssociationToSubclientResp");
    // consider is narrowed to int before being widened to 64 bits, so only its int value is sent.
    request.setint64(2, 2, static_cast<std::int64_t>(static_cast<int>(consider)), kRequestTag, 3104363u);
    request.setint64(1, 1, static_cast<std::int64_t>(storagePolicyId), kRequestTag, 3535960u);

    int stepStatus = 0;
    std::string stepText;
    // Only the returned code is checked. stepStatus and stepText are collected but not used
    // afterwards.
    const int failed = ykservice::runServiceRoad(ykservice::Road::StoragePolicyAssociationCheck, request, answer,
                                                 nullptr, stepStatus, stepText);
    if (failed != 0) {
        noticeCode = failed;
        return false;
    }
    // A non-zero error code in the answer refuses the association with a fixed notice code.
    if (answer.getint64(2, kAnswerTag, ykTag::kErrorCode) != 0) {
        noticeCode = 0x50000012;
        return false;
    }
    // Field 1 being 0 still allows the association but sets a different fixed notice code.
    // Otherwise noticeCode keeps whatever the caller had in it.
    if (answer.getint64(1, kAnswerTag, 2050334u) == 0) noticeCode = 0x500000cb;
    return true;
}

// ---- ContentQuery -----------------------------------------------------------

int ContentQuery::getIdsWithContent(ContentTableType table, const std::string& pattern, int number, bool flag,
                                    std::list<unsigned long>& ids, void* ctx)
{
    return adaptersOp<41>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.getIdsWithContent(ids, text, table, pattern, number, flag, c);
    });
}

// The pattern: the volume id in decimal, the compound-content delimiter and
// the back end's wildcard.
int ContentQuery::getSCListHavingVolId(int volumeId, std::list<unsigned long>& ids, void* ctx)
{
    // For volume 42 the pattern is "42", then the delimiter character, then the wildcard string.
    std::string pattern = std::to_string(volumeId);
    pattern.push_back(YK_APPMAN_COMPOUND_CONTENT_DELIM);
    pattern.append(YK_DB_WILDCARD);
    // Both the number 1 and flag true are fixed for this query.
    return getIdsWithContent(YK_CONTENT_TABLE_SUBCLIENT, pattern, 1, true, ids, ctx);
}

// ---- ApplicationQuery -------------------------------------------------------

int ApplicationQuery::updateAppIdsSPs(unsigned long id1, unsigned long id2, void* ctx)
{
    return adaptersOp<38>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.updateAppIdsSPs(id1, id2, text, c);
    });
}

int ApplicationQuery::pruneUnusedData(unsigned long id, std::string& errorText, void* ctx)
{
    return adaptersOp<39>(&errorText, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.pruneUnusedData(id, text, c);
    });
}

// ---- ClientGroupAssoc -------------------------------------------------------
// The lists come by value: the back end gets this call's own copy.

int ClientGroupAssoc::setClientGroupList(unsigned long id, std::list<unsigned long> ids, unsigned long number,
                                         void* ctx)
{
    return adaptersOp<10>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        // number is forwarded as given, as it is in setClientList.
        return iface.setClientGroupList(id, ids, number, text, c);
    });
}

int ClientGroupAssoc::setClientList(unsigned long id, std::list<unsigned long> ids, unsigned long number, void* ctx)
{
    return adaptersOp<11>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.setClientList(id, ids, number, text, c);
    });
}

// The trailing number is ignored by both remove forms; only the two set forms forward it.
int ClientGroupAssoc::removeClientGroup(unsigned long id, std::list<unsigned long> ids, unsigned long, void* ctx)
{
    return adaptersOp<12>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.removeClientGroup(id, ids, text, c);
    });
}

int ClientGroupAssoc::removeClient(unsigned long id, std::list<unsigned long> ids, unsigned long, void* ctx)
{
    return adaptersOp<13>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.removeClient(id, ids, text, c);
    });
}

// ---- SubclientHelper --------------------------------------------------------

int SubclientHelper::getDeletedTime(unsigned long subclientId, long& time, void* ctx)
{
    return adaptersOp<103>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.getSubclientDeletedTime(subclientId, time, text, c);
    });
}

int SubclientHelper::getSubclientClientAppTypeInfo(unsigned long subclientId, std::string& text,
                                                   unsigned long& number1, unsigned long& number2, bool& flag,
                                                   void* ctx)
{
    return adaptersOp<125>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& err, void* c) {
        // text and the caller's values are forwarded as they are; err is the call's own text
        // buffer.
        return iface.getSubclientClientAppTypeInfo(subclientId, text, number1, number2, flag, err, c);
    });
}

int SubclientHelper::CleanRQXJobByPairId(unsigned long pairId, unsigned long id2, std::string& errorText, void* ctx)
{
    return adaptersOp<128>(&errorText, ctx, [&](AdaptersInterface& iface, std::string& text, void* c) {
        return iface.cleanRQXJobByPairId(pairId, id2, text, c);
    });
}

int SubclientHelper::configRepsetForDDRSnapSubclient(unsigned long subclientId, EvMessageContainer& container,
                                                     void* ctx)
{
    // The call's text buffer is unused; subclientId and the container are all that is forwarded.
    return adaptersOp<137>(nullptr, ctx, [&](AdaptersInterface& iface, std::string&, void* c) {
        return iface.configRepsetForDDRSnapSubclient(subclientId, container, c);
    });
}

// ---- BillingAssociations ----------------------------------------------------

int BillingAssociations::getEntitiesList(std::list<EntityInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
// Each billing method ignores its arguments and returns YK_NOT_IMPLEMENTED without a back-end
// call.
int BillingAssociations::getEntityMembersList(unsigned long, std::list<EntityMemberInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::setEntityMembersList(std::list<EntityMemberInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::removeEntityMembersList(unsigned long, std::list<EntityMemberInfo>&, bool, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::getAssociatedEntityInfo(EntityInfo&, AssocLevel&, EntityMemberInfo&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::getCostCategories(std::list<CostCategoryInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
