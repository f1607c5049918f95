// ClientProperties: the time zone of a client.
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

// ---- Time zones -------------------------------------------------------------------


void ClientProperties::extractTimeZone(const std::string& text, TimeZoneData& tz) const
{
    // Parsing is delegated. The method name is passed for the helper's messages.
    yktz::extractTimeZone(text, tz, "ClientProperties::extractTimeZone");
}

void ClientProperties::encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    yktz::encodeTimeZone(tz, text);
}

int ClientProperties::getTimeZone(TimeZoneData& tz, void* ctx)
{
    // Same as asking with wholeText false: the stored text is parsed.
    return getTimeZone(tz, false, ctx);
}

int ClientProperties::getTimeZone(TimeZoneData& tz, bool wholeText, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getTimeZone", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_PROP_CLIENT_TIMEZONE, status, ctx);
        if (record == nullptr) {
            // When the property is absent, tz gets the default zone, yet YK_PROP_NOT_FOUND is
            // still returned. Callers cannot treat that status as a total failure.
            if (status == YK_PROP_NOT_FOUND) yktz::setDefaultTimeZone(tz, YK_DEFAULT_CLIENT_TZ_NAME);
            return status;
        }
        const std::string text = getPropertyValue<std::string>(*record);
        // wholeText stores the raw text as the zone name without parsing it.
        if (wholeText)
            tz.setName(text);
        else
            extractTimeZone(text, tz);
        return 0;
    });
}

int ClientProperties::setTimeZone(const TimeZoneData& tz, void* ctx)
{
    std::string text;
    // The zone is encoded into one string property, the text extractTimeZone parses back.
    encodeTimeZone(tz, text);
    return setProp(YK_PROP_CLIENT_TIMEZONE, APPMGR_PROP_STRING, text, ctx);
}

int ClientProperties::getTimeZoneId(unsigned int& id, void* ctx)
{
    // Reads the unsigned id, with 0u as the default argument. This property is separate from the
    // one getClientTimeZoneId reads.
    return getProp(YK_PROP_KORVEL_TIMEZONE_ID, APPMGR_PROP_UINT, id, 0u, ctx, YK_PROP_NOT_FOUND);
}

int ClientProperties::setTimeZoneId(unsigned int id, void* ctx)
{
    return setProp(YK_PROP_KORVEL_TIMEZONE_ID, APPMGR_PROP_UINT, id, ctx);
}

int ClientProperties::getClientTimeZoneId(unsigned int& id, void* ctx)
{
    // The same read as getTimeZoneId, but of YK_PROP_TIMEZONE_ID.
    return getProp(YK_PROP_TIMEZONE_ID, APPMGR_PROP_UINT, id, 0u, ctx, YK_PROP_NOT_FOUND);
}

int ClientProperties::setClientTimeZoneId(unsigned int id, void* ctx)
{
    return setProp(YK_PROP_TIMEZONE_ID, APPMGR_PROP_UINT, id, ctx);
}
