// The rows of AppMgr/rows/ComponentSettingsRows.def, and the client-group operations
// that differ from the common shape.
#include "components/ComponentSettings.h"

// Masks of the bits in the one job-throttle word stored under kJobThrottleProp: mask 1 limits
// running jobs, and mask 2 excludes immediate jobs. Both can be set at once.
const uint64_t YK_PROP_JOB_THROTTLE_ENABLED = 1;
const uint64_t YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS = 2;

// Every row is one call of ComponentSettingAccess (components/ComponentSettings.h).
#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/ComponentSettingsRows.def"

namespace {
constexpr unsigned long kSSOUrlProp = 1035;
constexpr unsigned long kUpdateAgentProp = 1300;
constexpr unsigned long kJobThrottleProp = 3650;
}  // namespace

// ------------------------------------------------------------------ web search servers

int ClientGroupWebSearchServer::getWebSearchServerList(uint64_t& clientGroupId, std::list<WebServerData>& servers,
                                                       void* ctx)
{
    clearErrors();
    // A zero group id is refused before any call, and the status is returned without being stored.
    if (clientGroupId == 0) return YK_INVALID_DATA;
    return adaptersCall()
        .directRoad()
        .label("ClientGroupWebSearchServer::getWebSearchServerList")
        .run([&](AdaptersInterface& iface) {
            return iface.getWebSearchServerList(clientGroupId, errorString, servers, ctx);
        });
}

// ------------------------------------------------------------------ single sign-on

int YkAccountsSSOLogin::setYkAccountsSSOUrl(const std::string& url, bool flag, void* ctx)
{
    if (m_clientGroupId == 0) return YK_INVALID_DATA;
    unsigned long created = 0;
    // flag travels as the number 1 or 0 beside the URL text; created receives the component id and
    // is then dropped.
    return setComponentProp(created, kSSOUrlProp, COMPONENT_TYPE_CLIENT_GROUP, m_clientGroupId, APPMGR_PROP_STRING,
                            flag ? 1 : 0, 0, url, errorString, false, ctx);
}

// ------------------------------------------------------------------ update agent

int ClientGroupUpdateAgent::getClientGroupUA(uint64_t& value, void* ctx)
{
    if (m_clientGroupId == 0) return YK_INVALID_DATA;
    std::string dropped;  // the back end's text stays out of the object
    ComponentSettingAccess::read(*this, COMPONENT_TYPE_CLIENT_GROUP, m_clientGroupId, kUpdateAgentProp,
                                 APPMGR_PROP_ULONG, value, dropped, ctx);
    // The read's own return value is not used, and its outcome is taken from the member status. An
    // absent property reads as 0 with success, so a group with no update agent gives 0.
    if (ykComponentPropAbsent(status)) {
        value = 0;
        status = 0;
    }
    return status;
}

int ClientGroupUpdateAgent::setClientGroupUA(uint64_t value, void* ctx)
{
    if (m_clientGroupId == 0) return YK_INVALID_DATA;
    std::string dropped;
    return ComponentSettingAccess::write(*this, COMPONENT_TYPE_CLIENT_GROUP, m_clientGroupId, kUpdateAgentProp,
                                         APPMGR_PROP_ULONG, value, dropped, ctx);
}

// ------------------------------------------------------------------ job throttle flags

int ClientGroupJobThrottleParams::setFlag(uint64_t mask, bool on, void* ctx)
{
    if (m_clientGroupId == 0) return YK_INVALID_DATA;
    uint64_t word = 0;
    int rc = ComponentSettingAccess::read(*this, COMPONENT_TYPE_CLIENT_GROUP, m_clientGroupId, kJobThrottleProp,
                                          APPMGR_PROP_UINT, word, errorString, ctx);
    // Read-modify-write keeps the other flag's bit, and an absent word starts from 0 with its
    // error cleared. For example, word 2 with mask 1 turned on gives 3, and word 2 with mask 2
    // turned off gives 0.
    if (ykComponentPropAbsent(rc)) {
        word = 0;
        clearErrors();
    } else if (rc != 0) {
        return rc;
    }
    word = on ? (word | mask) : (word & ~mask);
    return setClientGroupJobThrottle(word, ctx);
}

int ClientGroupJobThrottleParams::testFlag(uint64_t mask, bool& on, void* ctx)
{
    uint64_t word = 0;
    int rc = ComponentSettingAccess::read(*this, COMPONENT_TYPE_CLIENT_GROUP, m_clientGroupId, kJobThrottleProp,
                                          APPMGR_PROP_UINT, word, errorString, ctx);
    if (rc == 0) {
        // A flag counts as on only when all of its mask's bits are set; with these one-bit masks,
        // that is when its single bit is set.
        on = (word & mask) == mask;
    } else if (ykComponentPropAbsent(rc)) {
        // An absent word reads as off with success, while the back end's text stays. Any other
        // failure leaves on unchanged and returns status.
        on = false;
        status = 0;  // the back end's text stays
    }
    return status;
}

int ClientGroupJobThrottleParams::excludeImmediateJobsForThrottle(bool on, void* ctx)
{
    return setFlag(YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS, on, ctx);
}

int ClientGroupJobThrottleParams::setLimitRunningJobs(bool on, void* ctx)
{
    return setFlag(YK_PROP_JOB_THROTTLE_ENABLED, on, ctx);
}

int ClientGroupJobThrottleParams::isExcludeImmediateJobsForThrottle(bool& on, void* ctx)
{
    return testFlag(YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS, on, ctx);
}

int ClientGroupJobThrottleParams::isLimitRunningJobs(bool& on, void* ctx)
{
    return testFlag(YK_PROP_JOB_THROTTLE_ENABLED, on, ctx);
}
