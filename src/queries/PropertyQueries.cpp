// Property, content and application queries, client-group membership,
// subclient helpers and the billing associations.
#include "AppMgr/PropertyQueries.h"

#include <string>

#include "YKPlatformInfo.h"

#include "AppMgr/Content.h"
#include "AppMgr/SubclientDerivedPropNames.h"
#include "AppMgr/ApplicationType.h"
#include "queries/ServiceRequest.h"

// ---- PropertiesQuery --------------------------------------------------------

int PropertiesQuery::getIdsWithProp(PropTableType table, const std::string& name, const std::string& value,
                                    bool flag, std::list<unsigned long>& ids, void* ctx)
{
    return adaptersCall().plain().label("PropertiesQuery::getIdsWithProp").run([&](AdaptersInterface& iface) {
        return iface.getIdsWithProp(ids, errorString, table, name, value, flag, ctx);
    });
}

int PropertiesQuery::getSCListHavingRepPolicy(int, std::list<unsigned long>& ids, void* ctx)
{
    return getIdsWithProp(4, YK_REPLICATION_POLICY, YK_APPMGR_PROP_TRUE_STR_VAL, false, ids, ctx);
}

int PropertiesQuery::getCLListHavingNDMPRestoreEnablerInstalled(std::list<unsigned long>& ids, void* ctx)
{
    return getIdsWithProp(1, "NDMP Restore Enabler", YK_APPMGR_PROP_TRUE_STR_VAL, true, ids, ctx);
}

int PropertiesQuery::getExchMailBoxHistory(std::string& text, std::list<MailBoxHistory>& history,
                                           std::string& errorText, long number1, long number2,
                                           unsigned long number3, void* ctx)
{
    return adaptersCall()
        .plain()
        .fetchErrorText(errorText)
        .label("PropertiesQuery::getExchMailBoxHistory")
        .run([&](AdaptersInterface& iface) {
            return iface.getExchMailBoxHistory(text, history, errorText, number1, number2, number3, ctx);
        });
}

// A refusal, and every step that fails on the way (serialisation,
// decoding), answers false with that step's status as the notice code.
bool PropertiesQuery::checkIsStoragePolicyEntityAssociationAllowed(int storagePolicyId, int& noticeCode, void*)
{
    static const char* const label = "PropertiesQuery::checkIsStoragePolicyEntityAssociationAllowed";
    constexpr std::uint32_t kRequestTag = 505275274u;
    constexpr std::uint32_t kAnswerTag = 513707620u;
    clearErrors();
    unsigned long long consider = 0, ignore = 0;
    {
        YKPlatformInfo info;
        info.setFocus(YKPI_Focus::getFocus());
        info.getNumber("Ruvadare", "nConsiderAuxiliaryCopyAlertErrorParam", consider);
        info.getNumber("Ruvadare", "bIgnoreAuxiliaryCopyAlertError", ignore);
    }
    if (ignore != 0) return true;

    QMMessageBase request(30, 442, kRequestTag, "App_CheckStoragePolicyAssociationToSubclientReq");
    QMMessageBase answer(30, 443, kAnswerTag, "App_CheckStoragePolicyAssociationToSubclientResp");
    request.setint64(2, 2, static_cast<std::int64_t>(static_cast<int>(consider)), kRequestTag, 3104363u);
    request.setint64(1, 1, static_cast<std::int64_t>(storagePolicyId), kRequestTag, 3535960u);

    ykquery::ServiceRequestRoad road{label, kRequestTag};
    road.answerLog = nullptr;
    road.decodeFailure = "Unserialize Failed.Input XML[%s]";
    int stepStatus = 0;
    const int failed = ykquery::runServiceRequest(road, request, answer, nullptr, stepStatus);
    if (failed != 0) {
        noticeCode = failed;
        return false;
    }
    if (answer.getint64(2, kAnswerTag, 10268693u) != 0) {
        noticeCode = 0x50000012;
        return false;
    }
    if (answer.getint64(1, kAnswerTag, 2050334u) == 0) noticeCode = 0x500000cb;
    return true;
}

// ---- ContentQuery -----------------------------------------------------------

int ContentQuery::getIdsWithContent(ContentTableType table, const std::string& pattern, int number, bool flag,
                                    std::list<unsigned long>& ids, void* ctx)
{
    return adaptersCall().plain().label("ContentQuery::getIdsWithContent").run([&](AdaptersInterface& iface) {
        return iface.getIdsWithContent(ids, errorString, table, pattern, number, flag, ctx);
    });
}

// The pattern: the volume id in decimal, the compound-content delimiter and
// the back end's wildcard.
int ContentQuery::getSCListHavingVolId(int volumeId, std::list<unsigned long>& ids, void* ctx)
{
    std::string pattern = std::to_string(volumeId);
    pattern.push_back(YK_APPMAN_COMPOUND_CONTENT_DELIM);
    pattern.append(YK_DB_WILDCARD);
    return getIdsWithContent(2, pattern, 1, true, ids, ctx);
}

// ---- ApplicationQuery -------------------------------------------------------

int ApplicationQuery::updateAppIdsSPs(unsigned long id1, unsigned long id2, void* ctx)
{
    return adaptersCall().write().label("ApplicationQuery::updateAppIdsSPs").run([&](AdaptersInterface& iface) {
        return iface.updateAppIdsSPs(id1, id2, errorString, ctx);
    });
}

int ApplicationQuery::pruneUnusedData(unsigned long id, std::string& errorText, void* ctx)
{
    return adaptersCall()
        .write()
        .fetchErrorText(errorText)
        .label("ApplicationQuery::pruneUnusedData")
        .run([&](AdaptersInterface& iface) { return iface.pruneUnusedData(id, errorText, ctx); });
}

// ---- ClientGroupAssoc -------------------------------------------------------

int ClientGroupAssoc::setClientGroupList(unsigned long id, std::list<unsigned long> ids, unsigned long number,
                                         void* ctx)
{
    return adaptersCall().write().label("ClientGroupAssoc::setClientGroupList").run([&](AdaptersInterface& iface) {
        return iface.setClientGroupList(id, ids, number, errorString, ctx);
    });
}

int ClientGroupAssoc::setClientList(unsigned long id, std::list<unsigned long> ids, unsigned long number, void* ctx)
{
    return adaptersCall().write().label("ClientGroupAssoc::setClientList").run([&](AdaptersInterface& iface) {
        return iface.setClientList(id, ids, number, errorString, ctx);
    });
}

int ClientGroupAssoc::removeClientGroup(unsigned long id, std::list<unsigned long> ids, unsigned long, void* ctx)
{
    return adaptersCall().write().label("ClientGroupAssoc::removeClientGroup").run([&](AdaptersInterface& iface) {
        return iface.removeClientGroup(id, ids, errorString, ctx);
    });
}

int ClientGroupAssoc::removeClient(unsigned long id, std::list<unsigned long> ids, unsigned long, void* ctx)
{
    return adaptersCall().write().label("ClientGroupAssoc::removeClient").run([&](AdaptersInterface& iface) {
        return iface.removeClient(id, ids, errorString, ctx);
    });
}

// ---- SubclientHelper --------------------------------------------------------

int SubclientHelper::getDeletedTime(unsigned long subclientId, long& time, void* ctx)
{
    return adaptersCall()
        .read()
        .repeatOnFallback()
        .label("SubclientHelper::getDeletedTime")
        .run([&](AdaptersInterface& iface) { return iface.getDeletedTime(subclientId, time, errorString, ctx); });
}

int SubclientHelper::getSubclientClientAppTypeInfo(unsigned long subclientId, std::string& text,
                                                   unsigned long& number1, unsigned long& number2, bool& flag,
                                                   void* ctx)
{
    return adaptersCall().plain().label("SubclientHelper::getSubclientClientAppTypeInfo").run(
        [&](AdaptersInterface& iface) {
            return iface.getSubclientClientAppTypeInfo(subclientId, text, number1, number2, flag, errorString, ctx);
        });
}

int SubclientHelper::CleanRQXJobByPairId(unsigned long pairId, unsigned long id2, std::string& errorText, void* ctx)
{
    return adaptersCall()
        .write()
        .fetchErrorText(errorText)
        .label("SubclientHelper::CleanRQXJobByPairId")
        .run([&](AdaptersInterface& iface) { return iface.CleanRQXJobByPairId(pairId, id2, errorText, ctx); });
}

int SubclientHelper::configRepsetForDDRSnapSubclient(unsigned long subclientId, EvMessageContainer& container,
                                                     void* ctx)
{
    return adaptersCall().write().label("SubclientHelper::configRepsetForDDRSnapSubclient").run(
        [&](AdaptersInterface& iface) { return iface.configRepsetForDDRSnapSubclient(subclientId, container, ctx); });
}

// ---- BillingAssociations ----------------------------------------------------

int BillingAssociations::getEntitiesList(std::list<EntityInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::getEntityMembersList(unsigned long, std::list<EntityMemberInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::setEntityMembersList(std::list<EntityMemberInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::removeEntityMembersList(unsigned long, std::list<EntityMemberInfo>&, bool, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::getAssociatedEntityInfo(EntityInfo&, AssocLevel&, EntityMemberInfo&, void*) { return YK_NOT_IMPLEMENTED; }
int BillingAssociations::getCostCategories(std::list<CostCategoryInfo>&, void*) { return YK_NOT_IMPLEMENTED; }
