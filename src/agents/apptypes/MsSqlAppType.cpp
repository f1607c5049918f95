// The SQL Server agent type: its settings (rows of MsSqlAppTypeRows.def), the
// Windows-authentication getter that writes its default back, and the cloud
// proxy list kept as UTF-8 text.
#include "AppMgr/ClientProperties.h"
#include "AppMgr/utilities.h"
#include "agents/apptypes/AppTypeUnit2.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeMSSQL, YKApplicationType)

#include "AppMgr/rows/MsSqlAppTypeRows.def"

int ApplicationTypeMSSQL::getMSSQLUseWindowsAuth(unsigned long& value, void* ctx)
{
    const unsigned long absent = YK_DEFAULT_ULONG_PROP_VALUE;
    int status = rowGet<unsigned long, YkAbsent::NotFound>(local::kMSSQLUseWindowsAuth, APPMGR_PROP_ULONG, value,
                                                           absent, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    // A read as of a reference time looks at the past: nothing is written
    // into it.
    if (getRefTime() == nullptr) setMSSQLUseWindowsAuth(absent, ctx);
    clearErrors();
    return 0;
}

namespace {

// The wide form of stored UTF-8 text; text that is not UTF-8 leaves wide as
// it was.
int widenStored(const std::string& text, std::wstring& wide)
{
    return utf8ToUnicode(text, wide) == YK_UTF_SUCCESS ? 0 : YK_UTF8_TO_UCS2_CONV_FAILED;
}

}  // namespace

int ApplicationTypeMSSQL::getCloudProxyServers(std::wstring& servers, void* ctx)
{
    return guarded("ApplicationTypeMSSQL::getCloudProxyServers", [&] {
        std::string text;
        int status = readSetting<std::string>(local::YK_PROP_CLOUD_PROXY_SERVERS, text, std::string(),
                                              YK_PROP_NOT_FOUND, ctx);
        if (status == YK_PROP_NOT_FOUND) {
            // None of its own: the client's proxy list.
            ClientProperties client(getClientId());
            status = client.getProxyServers(text, ctx);
            if (status != 0) return storeStatus(status, client.getErrorString());
        } else if (status != 0) {
            return status;
        }
        status = widenStored(text, servers);
        return status == 0 ? storeStatus(0, std::string()) : storeStatus(status, statusTextOf(status));
    });
}

int ApplicationTypeMSSQL::setCloudProxyServers(const std::wstring& servers, void* ctx)
{
    return guarded("ApplicationTypeMSSQL::setCloudProxyServers", [&] {
        clearErrors();
        std::string text;
        if (unicodeToUtf8(servers, text) != YK_UTF_SUCCESS)
            return storeStatus(YK_UCS2_TO_UTF8_CONV_FAILED, statusTextOf(YK_UCS2_TO_UTF8_CONV_FAILED));
        return writeSetting(local::YK_PROP_CLOUD_PROXY_SERVERS, APPMGR_PROP_STRING, text, ctx);
    });
}
