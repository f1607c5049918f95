// ClientProperties: the Indexing V2 switches of a client.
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

// ---- Indexing V2 ------------------------------------------------------------------------

namespace {

// The switch of a cloud-application instance type: 35 Dynamics 365 (bit 11),
// 36 Teams (bit 12); null for any other type.
const std::string* cloudAppSwitch(int cloudAppType, unsigned int& bit)
{
    // Unknown types return null and leave bit as it was, and callers treat that as nothing to do.
    switch (cloudAppType) {
    case 35: bit = 11; return &YK_PROP_MS_DYNAMICS_365_INDEXING_V2;
    case 36: bit = 12; return &YK_PROP_MS_TEAMS_INDEXING_V2;
    default: return nullptr;
    }
}

}  // namespace

// The mask is updated only after the property write succeeds. If the mask update then fails, the
// property is already written, and its status is what gets returned.
int ClientProperties::setIndexingV2Switch(const std::string& name, unsigned int bit, bool on, void* ctx)
{
    int status = setProp(name, APPMGR_PROP_BOOL, on, ctx);
    return status == 0 ? updateIndexingV2EnabledMask(on, bit, ctx) : status;
}

int ClientProperties::setUseIndexingV2(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_INDEXING_V2, 0, on, ctx);
}

// Each getter reads its switch with false as the default value.
int ClientProperties::getUseIndexingV2(bool& on, void* ctx)
{
    return getProp(YK_PROP_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForVSA(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_VSA_INDEXING_V2, 1, on, ctx);
}

int ClientProperties::getUseIndexingV2ForVSA(bool& on, void* ctx)
{
    return getProp(YK_PROP_VSA_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForNDMP(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_NDMP_INDEXING_V2, 2, on, ctx);
}

int ClientProperties::getUseIndexingV2ForNDMP(bool& on, void* ctx)
{
    return getProp(YK_PROP_NDMP_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForAzureAD(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_AZURE_AD_INDEXING_V2, 4, on, ctx);
}

int ClientProperties::getUseIndexingV2ForAzureAD(bool& on, void* ctx)
{
    return getProp(YK_PROP_AZURE_AD_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForExchangeMailbox(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_EXCHANGE_MAILBOX_INDEXING_V2, 5, on, ctx);
}

int ClientProperties::getUseIndexingV2ForExchangeMailbox(bool& on, void* ctx)
{
    return getProp(YK_PROP_EXCHANGE_MAILBOX_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForMSSQL(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_MSSQL_INDEXING_V2, 6, on, ctx);
}

int ClientProperties::getUseIndexingV2ForMSSQL(bool& on, void* ctx)
{
    return getProp(YK_PROP_MSSQL_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForOneDrive(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_ONEDRIVE_INDEXING_V2, 7, on, ctx);
}

int ClientProperties::getUseIndexingV2ForOneDrive(bool& on, void* ctx)
{
    return getProp(YK_PROP_ONEDRIVE_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForOracle(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_ORACLE_INDEXING_V2, 8, on, ctx);
}

int ClientProperties::getUseIndexingV2ForOracle(bool& on, void* ctx)
{
    return getProp(YK_PROP_ORACLE_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForSAPHANA(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_SAPHANA_INDEXING_V2, 9, on, ctx);
}

int ClientProperties::getUseIndexingV2ForSAPHANA(bool& on, void* ctx)
{
    return getProp(YK_PROP_SAPHANA_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForSharepoint(bool on, void* ctx)
{
    return setIndexingV2Switch(YK_PROP_SHAREPOINT_INDEXING_V2, 10, on, ctx);
}

int ClientProperties::getUseIndexingV2ForSharepoint(bool& on, void* ctx)
{
    return getProp(YK_PROP_SHAREPOINT_INDEXING_V2, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setUseIndexingV2ForV2CloudApps(bool on, int cloudAppType, void* ctx)
{
    clearErrors();
    unsigned int bit = 0;
    const std::string* name = cloudAppSwitch(cloudAppType, bit);
    // An unknown cloud-app type writes nothing and returns 0.
    return name ? setIndexingV2Switch(*name, bit, on, ctx) : 0;
}

int ClientProperties::getUseIndexingV2ForV2CloudApps(bool& on, int cloudAppType, void* ctx)
{
    clearErrors();
    unsigned int bit = 0;
    const std::string* name = cloudAppSwitch(cloudAppType, bit);
    // An unknown type reports the switch as off with status 0.
    if (name == nullptr) {
        on = false;
        return 0;
    }
    return getProp(*name, APPMGR_PROP_BOOL, on, false, ctx);
}

int ClientProperties::setIndexingV2EnabledMask(unsigned long mask, void* ctx)
{
    return setProp(YK_PROP_INDEXING_V2_ENABLED_MASK, APPMGR_PROP_ULONG, mask, ctx);
}

int ClientProperties::getIndexingV2EnabledMask(unsigned long& mask, void* ctx)
{
    // Read unsigned: every bit, bit 63 included, reads back as written.
    return getProp(YK_PROP_INDEXING_V2_ENABLED_MASK, APPMGR_PROP_LONG, mask, 0UL, ctx);
}

// A read-modify-write of the whole mask: the current mask is read and the one-bit mask 1UL << bit
// is passed with on to changeFlag before the result is written back. For bit 6 the one-bit mask is
// 0x40. A bit of 64 or more sets status_ and errorText_ to YK_INVALID_DATA and reads or writes
// nothing.
int ClientProperties::updateIndexingV2EnabledMask(bool on, unsigned int bit, void* ctx)
{
    if (bit >= 64) {
        status_ = YK_INVALID_DATA;
        errorText_ = ykStatusText(YK_INVALID_DATA);
        return status_;
    }
    unsigned long mask = 0;
    int status = getIndexingV2EnabledMask(mask, ctx);
    // A failed read returns early, so the mask is never written from a default value.
    if (status != 0) return status;
    ykentity::changeFlag(mask, 1UL << bit, on);
    return setIndexingV2EnabledMask(mask, ctx);
}
