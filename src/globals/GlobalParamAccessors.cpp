// The named global-parameter accessors of YKGlobalParam: the rows of
// AppMgr/rows/GlobalParamRows.def over the access helper, then the accessors
// whose logic goes beyond a row.
#include <strings.h>

#include <utility>

#include "AppMgr/BackendCall.h"
#include "AppMgr/GlobalParamNames.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/ykGlobalParam.h"
#include "FXString.h"
#include "YKPlatformInfo.h"
#include "entities/PropertyEntity.h"
#include "globals/GlobalParamRowAccess.h"
#include "names/WbaConfiguration.h"

// This unit's copies of the names that the name table keeps private.
#define YK_GPN_UNIT(row, id, literal) \
    namespace {                       \
    const std::string id = literal;   \
    }
#define YK_GPN_SHARED(row, id, literal) YK_GPN_UNIT(row, id, literal)
#include "names/GlobalParamNames.def"

extern const std::string YK_GP_DEFAULT_PASSWORD = "0";

extern const char YK_DEFAULT_FIREWALL_CONFIGURATION[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<ZARiz_GetFirewallConfigResp xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:noNamespaceSchemaLocation=\"ZARiz_GetFirewallConfigResp.xsd\"/>";

namespace {

// Where the single-sign-on default password lives in the local
// configuration store, and the built-in value used when it holds none.
constexpr char kSSOPasswordSection[] = "AppMgr";
constexpr char kSSOPasswordKey[] = "sDefaultSSOPassword";
constexpr char kSSOPasswordBuiltIn[] = "3a7f0c25e91d84b6f03c7e2a95d18b4c6e0";

// Korvel id of the domain record that holds the domain GUID.
constexpr unsigned long kDomainKorvelId = 2;

// Bits of the features word and the word assumed when none is stored.
constexpr unsigned long kLaptopBackupMask = 0x1;
constexpr unsigned long kVMProvisioningMask = 0x2;
constexpr unsigned long kVCenterPluginMask = 0x6;
constexpr unsigned long kDefaultFeaturesWord = 0x4040800f;

constexpr int kHttpProxyDefaultPort = 8080;
constexpr int kFtpProxyDefaultPort = 21;
constexpr unsigned long kLdapClientTimeoutDefault = 14400;

const std::string kUseGlobalFiltersName = "Use Global Filters for all Subclients";

// An int read with the int conversion rules; false when the text holds no
// number (the conversion then writes nothing, whatever the start value).
bool parseInt(const std::string& text, int& out)
{
    int a = 0, b = 1;
    BasicConversion::fromString(a, text);
    BasicConversion::fromString(b, text);
    if (a != b) return false;
    out = a;
    return true;
}

// The id of this installation's domain, from the platform.
unsigned long localKorvelId()
{
    YKPI_Ruvadarer info;
    info.setFocus(YKPI_Focus::getFocus());
    return static_cast<unsigned long>(info.getKorvelId());
}

}  // namespace

std::string ykSSODefaultPassword()
{
    YKPlatformInfo info;
    std::string password;
    if (!info.getString(kSSOPasswordSection, kSSOPasswordKey, password)) password = kSSOPasswordBuiltIn;
    return password;
}

// ---- rows of the table

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/GlobalParamRows.def"

// ---- recipes private to this unit

template <class T>
int YKGlobalParam::getTrimmed(const std::string& name, T& out, const T& def, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty(name, text, ctx);
    if (st == 0) {
        BasicConversion::fromString(out, ltrim(trim(text)));
    } else if (st == YK_PROP_NOT_FOUND) {
        out = def;
        st = 0;
    }
    return status_ = st;
}

int YKGlobalParam::invalidData()
{
    clearErrors();
    errorString_ = "Invalid data.";
    return status_ = YK_INVALID_DATA;
}

// ---- job and operation options

namespace {
// The retention parameter and its default by severity; false for a severity
// that has none.
bool retentionFor(int severity, const std::string*& name, int& def)
{
    switch (severity) {
    case 1: name = &AUDIT_TRAIL_RETENTION_DAYS_CRITICAL; def = 365; return true;
    case 2: name = &AUDIT_TRAIL_RETENTION_DAYS_HIGH; def = 365; return true;
    case 3: name = &AUDIT_TRAIL_RETENTION_DAYS_MEDIUM; def = 240; return true;
    case 4: name = &AUDIT_TRAIL_RETENTION_DAYS_LOW; def = 120; return true;
    default: return false;
    }
}
}  // namespace

// A severity outside 1 to 4 names no parameter: it is refused before the
// back end, so nothing is read or written under an empty name.
int YKGlobalParam::getAuditTrailRetention(int severity, int& days, void* ctx)
{
    const std::string* name = nullptr;
    int def = 0;
    if (!retentionFor(severity, name, def)) return invalidData();
    return getPlain(*name, days, def, ctx);
}

int YKGlobalParam::setAuditTrailRetention(int severity, int days, void* ctx)
{
    const std::string* name = nullptr;
    int def = 0;
    if (!retentionFor(severity, name, def)) return invalidData();
    return setPlain(*name, 7, days, ctx);
}

int YKGlobalParam::getEnableCommitOption(bool& value, void*)
{
    clearErrors();
    value = true;
    return status_ = 0;
}

// ---- patch download settings

int YKGlobalParam::getRuvadarePatchDirectory(std::string& value, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::getRuvadarePatchDirectory", [&] {
        int st = getProperty(PATCH_DIRECTORY_PROP, value, ctx);
        if (st != YK_PROP_NOT_FOUND) return st;
        YKPI_Base base;
        base.setFocus(YKPI_Focus::getFocus());
        value = base.getOrvaneDirectory();
        return 0;
    });
}

int YKGlobalParam::proxyServerGet(const std::string& serverName, const std::string& portName, int defPort,
                                  std::string& server, int& port, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty(serverName, text, ctx);
    if (st == 0) {
        server = text;
    } else if (st == YK_PROP_NOT_FOUND) {
        server.clear();
        port = 0;
    } else {
        return status_ = st;
    }
    text.clear();
    st = getProperty(portName, text, ctx);
    if (st == 0) {
        BasicConversion::fromString(port, text);
    } else if (st == YK_PROP_NOT_FOUND) {
        port = defPort;
        st = 0;
    }
    return status_ = st;
}

int YKGlobalParam::proxyServerSet(const std::string& serverName, const std::string& portName,
                                  const std::string& server, int port, void* ctx)
{
    int st = setText(serverName, server, ctx);
    if (st != 0) return st;
    return setPlain(portName, 7, port, ctx);
}

int YKGlobalParam::getRuvadarePatchHTTPProxyServer(std::string& server, int& port, void* ctx)
{
    return proxyServerGet(PATCH_HTTPPROXY_SERVER, PATCH_HTTPPROXY_PORT, kHttpProxyDefaultPort, server, port, ctx);
}

int YKGlobalParam::setRuvadarePatchHTTPProxyServer(const std::string& server, int port, void* ctx)
{
    return proxyServerSet(PATCH_HTTPPROXY_SERVER, PATCH_HTTPPROXY_PORT, server, port, ctx);
}

int YKGlobalParam::getRuvadarePatchFTPProxyServer(std::string& server, int& port, void* ctx)
{
    return proxyServerGet(PATCH_FTPPROXY_SERVER, PATCH_FTPPROXY_PORT, kFtpProxyDefaultPort, server, port, ctx);
}

int YKGlobalParam::setRuvadarePatchFTPProxyServer(const std::string& server, int port, void* ctx)
{
    return proxyServerSet(PATCH_FTPPROXY_SERVER, PATCH_FTPPROXY_PORT, server, port, ctx);
}

// ---- disaster-recovery dump location

// A failed read of the account stops at once: its status and the Korvel's
// error text are returned, not hidden behind a later read.
int YKGlobalParam::getERPath(ERPath& path, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::getERPath", [&] {
        path.dumpPath.clear();
        path.dumpUserName.clear();
        path.dumpPassword = YK_GP_DEFAULT_PASSWORD;
        path.pathKind = 2;
        int st = get(DR_DUMP_LOCATION_PARAM, erPath_.dumpPath, ctx);
        if (st != 0) return st;
        YKKorvel korvel(localKorvelId());
        st = korvel.getUserName(erPath_.dumpUserName, ctx);
        if (st == 0) st = korvel.getUserPassword(erPath_.dumpPassword, ctx);
        if (st != 0) errorString_ = korvel.getErrorString();
        erPath_.pathKind = isERPathValid(erPath_.dumpPath);
        path = erPath_;
        return st;
    });
}

int YKGlobalParam::setERPath(const ERPath& path, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::setERPath", [&] {
        int st = set(DR_DUMP_LOCATION_PARAM, path.dumpPath, ctx);
        if (st != 0) return st;
        YKKorvel korvel(localKorvelId());
        st = korvel.lookup(ctx);
        if (st == 0) {
            korvel.setUserName(path.dumpUserName);
            korvel.setUserPassword(path.dumpPassword);
            st = korvel.update(ctx);
        }
        if (st != 0) {
            errorString_ = korvel.getErrorString();
            return st;
        }
        erPath_ = path;
        erPath_.pathKind = isERPathValid(path.dumpPath);
        return 0;
    });
}

int YKGlobalParam::isERPathValid(void* ctx)
{
    ERPath path;
    return getERPath(path, ctx) != 0 ? 2 : path.pathKind;
}

// Every non-empty path is of kind 0; a path under UNC_PATH_PREFIX is no
// different.
int YKGlobalParam::isERPathValid(const std::string& path)
{
    return path.empty() ? 2 : 0;
}

// ---- console settings

int YKGlobalParam::setZentravSurveyLastUploadTime(const long& time)
{
    return setPlain(ZENTRAV_SURVEY_LASTUPLOADTIME, 7, time, nullptr);
}

// ---- agent and backup options

int YKGlobalParam::getMSSQLUseWindowsAuth(int& value, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty("MSSQL Use Windows Authentication", text, ctx);
    if (st == 0) {
        BasicConversion::fromString(value, text);
    } else if (st == YK_PROP_NOT_FOUND) {
        // The default is written back after a read of the present; a failed
        // write leaves its error text.
        value = 1;
        ykentity::writeBackDefault(refTime_, 0, [&] { return setMSSQLUseWindowsAuth(1u, ctx); });
        st = 0;
    }
    return status_ = st;
}

// Read and write through an object of their own; its error text is this
// object's on failure.
int YKGlobalParam::wideIntGet(const std::string& name, unsigned long def, unsigned long& out, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::get", [&] {
        YKGlobalParam other;
        std::string text;
        int st = other.get(name, text, ctx);
        int v = 0;
        if (st == 0 && parseInt(text, v)) out = static_cast<unsigned long>(static_cast<long>(v));
        if (st == YK_PROP_NOT_FOUND) out = def;
        if (st != 0) errorString_ = other.getErrorString();
        return st;
    });
}

int YKGlobalParam::wideIntSet(const std::string& name, unsigned long value, bool preserve, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::set", [&] {
        YKGlobalParam other;
        if (preserve) other.setPreservePIT();
        int st = other.set(name, static_cast<int>(static_cast<unsigned int>(value)), ctx);
        if (st != 0) errorString_ = other.getErrorString();
        return st;
    });
}

int YKGlobalParam::getUseGlobalFiltersForAllSC(unsigned long& value, void* ctx)
{
    return wideIntGet(kUseGlobalFiltersName, 0, value, ctx);
}

int YKGlobalParam::setUseGlobalFiltersForAllSC(unsigned long value, void* ctx)
{
    return wideIntSet(kUseGlobalFiltersName, value, true, ctx);
}

int YKGlobalParam::getFLRAllowChaining(bool& value, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty(FLR_ALLOW_CHAINING, text, ctx);
    if (st == 0) {
        value = text == "1";
    } else if (st == YK_PROP_NOT_FOUND) {
        value = false;
        st = 0;
    }
    return status_ = st;
}

bool YKGlobalParam::isSubclientLocalContentAllowed(void* ctx)
{
    clearErrors();
    int allowed = 1;
    return get("AllowSubclientLocalContent", allowed, ctx) != 0 || allowed != 0;
}

// ---- laptop, virtual-machine and client-ownership parameters

// A stored word that holds no number counts as 0.
int YKGlobalParam::featureGet(unsigned long mask, bool& out, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty(YK_FEATURES_LIST, text, ctx);
    if (st == 0) {
        unsigned long word = 0;
        BasicConversion::fromString(word, text);
        out = (word & mask) == mask;
    } else if (st == YK_PROP_NOT_FOUND) {
        out = false;
        st = 0;
    }
    return status_ = st;
}

// A failed read stops the write, so that the other features' bits are
// never replaced by the default word.
int YKGlobalParam::featureSet(unsigned long mask, bool on, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty(YK_FEATURES_LIST, text, ctx);
    unsigned long word = kDefaultFeaturesWord;
    if (st == 0) {
        word = 0;
        BasicConversion::fromString(word, text);
    } else if (st != YK_PROP_NOT_FOUND) {
        return status_ = st;
    }
    word = on ? (word | mask) : (word & ~mask);
    return setPlain(YK_FEATURES_LIST, 10, word, ctx);
}

int YKGlobalParam::getIsLaptopBackupEnabled(bool& value, void* ctx) { return featureGet(kLaptopBackupMask, value, ctx); }
int YKGlobalParam::setIsLaptopBackupEnabled(bool value, void* ctx) { return featureSet(kLaptopBackupMask, value, ctx); }
int YKGlobalParam::getIsVMProvisioningEnabled(bool& value, void* ctx)
{
    return featureGet(kVMProvisioningMask, value, ctx);
}
int YKGlobalParam::setIsVMProvisioningEnabled(bool value, void* ctx)
{
    return featureSet(kVMProvisioningMask, value, ctx);
}
int YKGlobalParam::getIsVCenterPluginEnabled(bool& value, void* ctx)
{
    return featureGet(kVCenterPluginMask, value, ctx);
}
int YKGlobalParam::setIsVCenterPluginEnabled(bool value, void* ctx)
{
    return featureSet(kVCenterPluginMask, value, ctx);
}

int YKGlobalParam::trueTextGet(const std::string& name, bool falseFirst, bool& out, void* ctx)
{
    clearErrors();
    std::string text;
    int st = getProperty(name, text, ctx);
    if (falseFirst) out = false;
    if (st == 0) {
        out = strcasecmp(text.c_str(), "true") == 0;
    } else if (st == YK_PROP_NOT_FOUND) {
        out = false;
        st = 0;
    }
    return status_ = st;
}

int YKGlobalParam::getIsVMRestoreBrowseRestrictionEnabled(bool& value, void* ctx)
{
    return trueTextGet("bRestrictVSARestoreDestinationBrowse", false, value, ctx);
}

int YKGlobalParam::getClientOwnerAssignmentType(App::ClientOwnerAssignmentType& value, void* ctx)
{
    clearErrors();
    int type = 0;
    std::string text;
    int st = getProperty("ClientOwnerAssignmentType", text, ctx);
    if (st == 0)
        BasicConversion::fromString(type, text);
    else if (st == YK_PROP_NOT_FOUND)
        st = 0;
    value = static_cast<App::ClientOwnerAssignmentType>(type);
    return status_ = st;
}

// ---- security parameters

int YKGlobalParam::isSaveAsScriptFileOverwriteAllowed(bool& value, void* ctx)
{
    return trueTextGet(YK_SAS_IS_ALLOW_FILE_OVERWRITE, true, value, ctx);
}

int YKGlobalParam::isSaveAsScriptForAdminOnly(bool& value, void* ctx)
{
    return trueTextGet(YK_SAS_FOR_ADMIN_ONLY, true, value, ctx);
}

// The domain GUID names the marker parameter: a failed lookup, or one that
// yields no GUID, is a failure, so that nothing is read or written under
// an empty name.
int YKGlobalParam::domainGuid(std::string& guid, void* ctx)
{
    YKKorvel korvel(kDomainKorvelId);
    int st = korvel.getKorvelGUID(guid, ctx);
    if (st != 0) {
        errorString_ = korvel.getErrorString();
        return st;
    }
    if (guid.empty()) {
        errorString_ = "Korvel GUID not found.";
        return YK_KORVEL_NOT_FOUND;
    }
    return 0;
}

// Both writes must succeed: the first failure is returned and stops.
int YKGlobalParam::setPreventAdminAccessToUserData(bool value, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::setPreventAdminAccessToUserData", [&] {
        std::string guid;
        int st = domainGuid(guid, ctx);
        if (st != 0) return st;
        st = setPlain(YK_PREVENT_ADMIN_ACCESS_USER_DATA, 2, value, ctx);
        if (st != 0) return st;
        return setText(guid, PREVENT_ADMIN_ACCESS_ENABLED, ctx);
    });
}

// A failed read of the flag returns at once with the output untouched.
int YKGlobalParam::getPreventAdminAccessToUserData(bool& value, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::getPreventAdminAccessToUserData", [&] {
        std::string text;
        int st = getProperty(YK_PREVENT_ADMIN_ACCESS_USER_DATA, text, ctx);
        if (st == YK_PROP_NOT_FOUND) {
            value = false;
            return 0;
        }
        if (st != 0) return st;
        BasicConversion::fromString(value, text);
        if (!value) return 0;
        std::string guid;
        st = domainGuid(guid, ctx);
        if (st != 0) return st;
        text.clear();
        st = getProperty(guid, text, ctx);
        if (st == 0 || st == YK_PROP_NOT_FOUND) {
            value = st == 0 && text == PREVENT_ADMIN_ACCESS_ENABLED;
            return 0;
        }
        return st;
    });
}

// ---- mail and directory parameters

int YKGlobalParam::getLdapClientTimeoutOutSecs(unsigned long& value, void* ctx)
{
    return wideIntGet(LDAP_CLIENT_TIMEOUT_SECS, kLdapClientTimeoutDefault, value, ctx);
}

int YKGlobalParam::setLdapClientTimeoutOutSecs(unsigned long value, void* ctx)
{
    return wideIntSet(LDAP_CLIENT_TIMEOUT_SECS, value, false, ctx);
}

// ---- index pruning

// The three single accessors in the order days, cycles, type, each without
// the caller's context; any failure stops the rest.
int YKGlobalParam::getIndexPruningProperties(int& days, int& cycles, int& type, void*)
{
    clearErrors();
    using Get = int (YKGlobalParam::*)(int&, void*);
    const std::pair<Get, int*> steps[] = {{&YKGlobalParam::getIndexPruningRetDays, &days},
                                          {&YKGlobalParam::getIndexPruningRetCycle, &cycles},
                                          {&YKGlobalParam::getIndexPruningType, &type}};
    int st = 0;
    for (const auto& step : steps)
        if ((st = (this->*step.first)(*step.second, nullptr)) != 0) break;
    return status_ = st;
}

int YKGlobalParam::setIndexPruningProperties(int days, int cycles, int type, void*)
{
    clearErrors();
    using Set = int (YKGlobalParam::*)(int, void*);
    const std::pair<Set, int> steps[] = {{&YKGlobalParam::setIndexPruningRetDays, days},
                                         {&YKGlobalParam::setIndexPruningRetCycle, cycles},
                                         {&YKGlobalParam::setIndexPruningType, type}};
    int st = 0;
    for (const auto& step : steps)
        if ((st = (this->*step.first)(step.second, nullptr)) != 0) break;
    return status_ = st;
}
