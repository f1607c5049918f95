// ClientProperties: OpenVMS and IBM i proxy clients.
#include "AppMgr/ClientProperties.h"


#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"
#include "entities/ClientPropertiesInternal.h"

// ---- OpenVMS and IBM i proxy clients --------------------------------------------------------

namespace {

// Message and field identifiers passed to setint64 and getlistobject below to address the
// request's and the answer's fields.
constexpr std::uint32_t kProxyListReqTag = 0x1E98D279u;
constexpr std::uint32_t kProxyListReqClientField = ykTag::kClientId;
constexpr std::uint32_t kProxyListReqSelectorField = 0x2B2E46u;
constexpr std::uint32_t kConfigNodesTag = 0x1E3980DDu;
constexpr std::uint32_t kConfigNodesListField = 0x201B81u;
constexpr std::uint32_t kEntityTypeField = ykTag::kEntityType;
constexpr std::uint32_t kEntityField360 = 0x9B3DBDu;
// Default returned by the string form of getOpenVMSProxyClientList when the property is absent: an
// element with no nodes.
const char* const kEmptyProxyList = "<App_BackupConfigurationNodes />";

}  // namespace

int ClientProperties::getOpenVMSProxyClientList(std::vector<unsigned long>& ids, int selector, void* ctx)
{
    static const char* const op = "getOpenVMSProxyClientList";
    clearErrors();
    return guarded("ClientProperties::getOpenVMSProxyClientList", [&] {
        App::OpenVMSProxyClientListReq request;
        // The request carries this client's id and the caller's selector as 64-bit fields.
        request.setint64(1, 1, static_cast<std::int64_t>(getClientId()), kProxyListReqTag,
                         kProxyListReqClientField);
        request.setint64(2, 2, selector, kProxyListReqTag, kProxyListReqSelectorField);
        std::string requestXml;
        request.serialize(requestXml, false);
        EvEvent log(op);
        // Secrets in the XML are masked before logging, both here and for the answer below.
        log.DebugLvl(op, 3, "Request XML to get Open VMS/IBMi proxy list [%s]",
                     ykservice::maskSecretXmlAt(3, requestXml).c_str());
        std::string answer, gatewayText;
        int status = ykservice::sendServiceRequest(ykservice::serviceRoad(ykservice::Road::OpenVMSProxyClients),
                                                   requestXml, answer, ctx, gatewayText);
        log.DebugLvl(op, 3, "Response XML of Open VMS/IBMi proxy list [%s]",
                     ykservice::maskSecretXmlAt(3, answer).c_str());
        // A failed send or an empty answer returns the send status and leaves ids as the caller
        // gave it. With an empty answer, that status may be 0.
        if (status != 0 || answer.empty()) {
            log.Debug(op, "Failed to get Open VMS/IBMi proxy list. Request XML [%s]. Error [%s]",
                      ykservice::maskSecretXmlAt(1, requestXml).c_str(),
                      gatewayText.c_str());
            return status;
        }
        App::BackupConfigurationNodes nodes;
        // An answer that does not parse also returns 0 and leaves ids unchanged.
        if (nodes.unserialize(answer) != 0) return 0;
        std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, kConfigNodesTag, kConfigNodesListField, false);
        if (list.empty()) return 0;
        // ids is replaced only when the answer holds at least one node.
        ids.clear();
        for (const QMMessageBase& node : list)
            ids.push_back(static_cast<unsigned long>(node.getint64(47, kGenericEntityTag, kEntityClientIdField)));
        return 0;
    });
}

int ClientProperties::getOpenVMSProxyClientId(int& id, void* ctx)
{
    std::vector<unsigned long> ids;
    int status = getOpenVMSProxyClientList(ids, 1, ctx);
    // Asks with selector 1 and takes the first id, or -1 when none came back. For example, ids
    // {42, 57} gives 42.
    id = ids.empty() ? -1 : static_cast<int>(ids.front());
    return status;
}

int ClientProperties::setOpenVMSProxyClientId(int id, void* ctx)
{
    int first = setProp(YK_PROP_OPEN_VMS_PROXY_CLIENT, APPMGR_PROP_INT, id, ctx);
    // Saved because the list write below may overwrite errorText_.
    std::string firstText = errorText_;
    std::string xml;
    // Builds a one-node list whose entity holds the id and fixed values for the type field and
    // field 360, then serializes it.
    int built = guarded("ClientProperties::setOpenVMSProxyClientId", [&] {
        App::BackupConfigurationNodes nodes;
        YkEntities::GenericEntity entity;
        entity.setint64(17, 47, id, kGenericEntityTag, kEntityClientIdField);
        entity.setint64(0, 0, 3, kGenericEntityTag, kEntityTypeField);
        entity.setint64(147, 360, 3, kGenericEntityTag, kEntityField360);
        nodes.getlistobject(1, 1, kConfigNodesTag, kConfigNodesListField, true).push_back(entity);
        return nodes.serialize(xml, true);
    });
    // The list is written only if the XML was built. Otherwise the build status stands in for the
    // write result.
    int second = built == 0 ? setOpenVMSProxyClientList(xml, ctx) : built;
    // The first failure is the answer.
    if (first != 0) {
        errorText_ = firstText;
        return status_ = first;
    }
    return second;
}

int ClientProperties::getOpenVMSProxyClientList(std::string& text, void* ctx)
{
    return getProp(YK_PROP_OPEN_VMS_PROXY_CLIENT_LIST, APPMGR_PROP_STRING, text, std::string(kEmptyProxyList), ctx);
}

int ClientProperties::setOpenVMSProxyClientList(const std::string& text, void* ctx)
{
    return setProp(YK_PROP_OPEN_VMS_PROXY_CLIENT_LIST, APPMGR_PROP_STRING, text, ctx);
}
