// The settings of a client group kept as component properties of component
// type 8 with the group's id (m_clientGroupId): one small class per area.
//
// Common shape (the rows of AppMgr/rows/ComponentSettingsRows.def): a getter reads
// the property into the caller's variable with the object's error text and
// passes an absent value's status through (YK_PROP_NOT_FOUND, or 100 from
// some back ends) unless its row gives a default; it asks the back end
// even for group 0. A setter refuses group 0 with YK_INVALID_DATA, calling
// nothing and leaving the stored status and text alone, and otherwise
// writes the value with the object's error text and add-new false.
// Passwords and other texts pass through unchanged; nothing here logs them.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/ComponentSettingRows.h"
#include "AppMgr/appMgrPropDefaults.h"  // the bits of the job-throttle word

// SQL Server authentication of the group's clients.
class ClientGroupAuth : public ComponentLookup {
public:
    explicit ClientGroupAuth(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupAuth YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupAuth

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// The group's web search server, and the list of web search servers.
class ClientGroupWebSearchServer : public ComponentLookup {
public:
    explicit ClientGroupWebSearchServer(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupWebSearchServer YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupWebSearchServer
    // Adapters operation 155 for the group given here (not m_clientGroupId):
    // group 0 is refused with YK_INVALID_DATA after the stored status and
    // text are cleared; never repeated.
    int getWebSearchServerList(uint64_t& clientGroupId, std::list<WebServerData>& servers, void* ctx);

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// The single sign-on URL (property 1035), written together with a number
// (1 or 0) that no getter hands back.
class YkAccountsSSOLogin : public ComponentLookup {
public:
    explicit YkAccountsSSOLogin(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_YkAccountsSSOLogin YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_YkAccountsSSOLogin
    int setYkAccountsSSOUrl(const std::string& url, bool flag, void* ctx);

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// Client-side caching of the group, and the caching question for one
// client put to the Ruvadare.
class ClientGroupCachingParams : public ComponentLookup {
public:
    explicit ClientGroupCachingParams(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupCachingParams YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupCachingParams
    // Asks the Ruvadare (message App::GetCachingParameters through the
    // stored-procedure gateway) whether caching is enabled on the client.
    // 0 on success (enabled set), 1 when both client id and name are
    // missing, otherwise the failing step's status (enabled untouched).
    // Uses none of the object's state.
    int isCachingEnabledOnClient(bool& enabled, uint64_t clientId, std::string clientName, void* ctx);

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// The group's update agent (property 1300). Both operations refuse group 0
// and keep the back end's text out of the object's error text; an absent
// value reads as 0.
class ClientGroupUpdateAgent : public ComponentLookup {
public:
    explicit ClientGroupUpdateAgent(uint64_t gid = 0) : m_clientGroupId(gid) {}
    int getClientGroupUA(uint64_t& value, void* ctx);
    int setClientGroupUA(uint64_t value, void* ctx);

    uint64_t m_clientGroupId;
};

// The group's quota limit (property 3400, 64-bit); an absent value reads as 0.
class ClientGroupQuotaLimit : public ComponentLookup {
public:
    explicit ClientGroupQuotaLimit(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupQuotaLimit YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupQuotaLimit

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// The show-DLP switch of the group.
class ClientGroupAdminControl : public ComponentLookup {
public:
    explicit ClientGroupAdminControl(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupAdminControl YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupAdminControl

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// The group's service-level agreement settings.
class ClientGroupSLAParams : public ComponentLookup {
public:
    explicit ClientGroupSLAParams(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupSLAParams YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupSLAParams

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};

// The group's job throttling: the throttle word with its two flag bits and
// the data and log thresholds. A flag operation reads and then writes the
// word in two back-end calls; nothing holds the word between them.
class ClientGroupJobThrottleParams : public ComponentLookup {
public:
    explicit ClientGroupJobThrottleParams(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupJobThrottleParams YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupJobThrottleParams
    // Set or clear one bit of the word (an absent word counts as 0).
    int excludeImmediateJobsForThrottle(bool on, void* ctx);
    int setLimitRunningJobs(bool on, void* ctx);
    // Test one bit (an absent word answers false with status 0).
    int isExcludeImmediateJobsForThrottle(bool& on, void* ctx);
    int isLimitRunningJobs(bool& on, void* ctx);

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
    int setFlag(uint64_t mask, bool on, void* ctx);
    int testFlag(uint64_t mask, bool& on, void* ctx);
};

// The group's job priority.
class ClientGroupJobParams : public ComponentLookup {
public:
    explicit ClientGroupJobParams(uint64_t gid = 0) : m_clientGroupId(gid) {}
#define YK_ROW_IN_ClientGroupJobParams YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ClientGroupJobParams

    uint64_t m_clientGroupId;

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
};
