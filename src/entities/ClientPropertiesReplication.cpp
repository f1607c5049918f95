// ClientProperties: file replication and cloud member servers.
#include "AppMgr/ClientProperties.h"


#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/adapters.h"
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
#include "entities/ClientPropertiesInternal.h"

namespace {

// Names the file-replication accessors carry as literals.
const std::string kFLRLogFilePath = "FLR Log Filepath";
const std::string kFLRLogFilePathGUID = "FLR Log Filepath GUID";

}  // namespace

// ---- File replication ------------------------------------------------------------------

int ClientProperties::getFLRlogFileLocation(std::string& location, void* ctx)
{
    // An absent property gives YK_DEFAULT_STR_PROP_VALUE, as the GUID read below does.
    return getProp(kFLRLogFilePath, APPMGR_PROP_STRING, location, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int ClientProperties::getFLRlogFileGUID(std::string& guid, void* ctx)
{
    return getProp(kFLRLogFilePathGUID, APPMGR_PROP_STRING, guid, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int ClientProperties::setFLRlogFileGUID(const std::string& guid, void* ctx)
{
    return setProp(kFLRLogFilePathGUID, APPMGR_PROP_STRING, guid, ctx);
}

int ClientProperties::setFLRlogFileLocation(const std::string& location, std::string& guid,
                                            std::list<DataPairConflict>&, void* ctx)
{
    // Both writes are made; a failed GUID write is not hidden by a location
    // write that succeeds.
    const int guidStatus = setFLRlogFileGUID(guid, ctx);
    // Saved because the location write overwrites errorText_.
    const std::string guidText = errorText_;
    // The location is written whatever the GUID write returned.
    const int status = setProp(kFLRLogFilePath, APPMGR_PROP_STRING, location, ctx);
    // The GUID failure's status and text win over the location write's.
    if (guidStatus != 0) {
        status_ = guidStatus;
        errorText_ = guidText;
        return guidStatus;
    }
    return status;
}

int ClientProperties::getFLRpairListForDestinationVolumeGUID(std::string& volumeGUID,
                                                             std::list<unsigned long>& pairIds,
                                                             std::string& errText, void* ctx)
{
    // The reference time is taken once, before the call, and handed to the interface.
    const long refTime = refSeconds();
    // A read-access call on the direct road. The lambda runs against the client interface, and its
    // result is returned.
    return clientCall(YK_ACCESS_READ, "ClientProperties::getFLRpairListForDestinationVolumeGUID")
        .directRoad()
        .run([&](ClientInterface& iface) {
            return iface.getFLRpairListForDestinationVolumeGUID(volumeGUID, pairIds, errText, refTime, ctx);
        });
}

int ClientProperties::GetFRsetsWithDestClientId(std::list<unsigned long>& ids1, std::list<unsigned long>& ids2,
                                                std::list<unsigned long>& ids3, std::string& errText, void* ctx)
{
    return clientCall(YK_ACCESS_READ, "ClientProperties::GetFRsetsWithDestClientId")
        .directRoad()
        .run([&](ClientInterface& iface) {
            // The three id lists are filled by the interface for this object's client id.
            return iface.GetFRsetsWithDestClientId(clientId_, ids1, ids2, ids3, errText, ctx);
        });
}

// ---- Cloud member servers --------------------------------------------------------------

int ClientProperties::getMemberServerIds(std::list<unsigned long>& ids, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getMemberServerIds", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_PROP_CLOUD_VS_MEMBER_SERVERS, status, ctx);
        // An absent property is success with ids unchanged; any other read error is returned as
        // is.
        if (record == nullptr) return status == YK_PROP_NOT_FOUND ? 0 : status;

        App::MemberServers servers;
        // An unparseable value returns -1 before anything is added to ids.
        if (servers.unserialize(getPropertyValue<std::string>(*record)) != 0) return -1;
        std::list<unsigned long> found;
        for (QMMessageBase& entry :
             servers.getlistobject(1, 1, ykTag::kMemberServersType, ykTag::kMemberServerList, false)) {
            // The member-server entity inside each list entry.
            QMMessageBase& entity =
                entry.getObjectAccessor(true, false, 1, 1, ykTag::kMemberServerType, ykTag::kMemberServerEntity,
                                       18, 46);
            // The id of a field that is set, all 64 bits of it.
            auto take = [&](int index, int tag, std::uint32_t field) {
                if (!entity.isSet(index, kGenericEntityTag, field)) return false;
                found.push_back(static_cast<unsigned long>(entity.getint64(tag, kGenericEntityTag, field)));
                return true;
            };
            // The client id is preferred. Only if it is unset is the client group id taken, and an
            // entry with neither adds nothing.
            if (!take(17, 47, kEntityClientIdField)) take(25, 73, ykTag::kClientGroupId);
        }
        // Ids are appended to the caller's list only after every entry has been read.
        ids.splice(ids.end(), found);
        return 0;
    });
}
