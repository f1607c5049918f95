// Every table accessor of YKGlobalParam walked from one table of its own:
// the stored name, the default when nothing is stored (or the caller's
// value kept), the record a write sends (name, type code, text) and the
// value read back.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "GlobalParamAccessorsFixture.h"

namespace {

using gpa::kCtx;

// show turns every value type into the text used for comparison, so rows of different types fit
// one Row. bool gives "true" or "false", which is why bool rows write "1" but read back "true".
std::string show(bool v) { return v ? "true" : "false"; }
std::string show(const std::string& v) { return v; }
// The enum is shown by its int value, so the sample App::ClientOwnerAssignmentType(3) reads back
// as "3".
std::string show(App::ClientOwnerAssignmentType v) { return std::to_string(static_cast<int>(v)); }
// Fallback for the numeric types through std::to_string. For bool, std::string and the enum, the
// non-template overloads above are preferred over it.
template <class T>
std::string show(T v)
{
    return std::to_string(v);
}

// Two presets per type: a getter that keeps the caller's value is seen
// keeping both, one that gives a default is seen giving it over both.
template <class T>
T preset(int which)
{
    return static_cast<T>(which ? 77 : 78);
}
// With bool, a keeping getter shows "false" over preset 0, the same as a default of false, so only
// preset 1 tells the two kinds apart.
template <>
bool preset<bool>(int which)
{
    return which != 0;
}
// Both string presets are non-empty, so a getter that writes an empty default is seen overwriting
// them.
template <>
std::string preset<std::string>(int which)
{
    return which ? "preset-a" : "preset-b";
}

// One accessor under test, with all its expectations already in text form, so a single loop can
// check accessors of every value type.
struct Row {
    // The getter's name, with " main" or " report" added for server rows. It is shown by
    // SCOPED_TRACE and matched by the skip in the failed-read test.
    std::string label;
    std::string name;     // stored name
    const char* def;      // text form of the default; nullptr: the caller's value stays
    int code;             // type code of the write; 0 when there is no setter
    std::string sample;   // text form of the value written (or stored) and read back
    std::string written;  // text the write sends
    // Runs the getter over the given preset; the output's text form.
    std::function<int(YKGlobalParam&, int, std::string&)> get;
    std::function<int(YKGlobalParam&)> set;  // writes the sample
    // Text form of preset which; it is the expected output when def is nullptr or when the read
    // fails.
    std::function<std::string(int)> shownPreset;
};

// The rows' accessors arrive as plain functions: one instantiation per value type.
template <class T>
Row row(const char* label, const char* name, const char* def, int code, T sample, const char* written,
        int (*get)(YKGlobalParam&, T&), int (*set)(YKGlobalParam&, const T&))
{
    Row r;
    r.label = label;
    r.name = name;
    r.def = def;
    r.code = code;
    r.sample = show(sample);
    r.written = written;
    // Starts from the chosen preset, runs the getter on it and shows whatever the variable holds
    // afterwards, so a kept preset and a written default give different text in out.
    r.get = [get](YKGlobalParam& gp, int which, std::string& out) {
        T v = preset<T>(which);
        int st = get(gp, v);
        out = show(v);
        return st;
    };
    // set stays empty when code is 0, and calling it would then throw std::bad_function_call, so
    // the test checks code before calling set.
    if (code) r.set = [set, sample](YKGlobalParam& gp) { return set(gp, sample); };
    r.shownPreset = [](int which) { return show(preset<T>(which)); };
    return r;
}

// These expand to captureless generic lambdas. row<T> takes plain function pointers, and the
// conversion to them fixes auto to T& or const T&.
#define GETTER(fn) [](YKGlobalParam& gp, auto& v) { return gp.fn(v, kCtx); }
#define SETTER(fn) [](YKGlobalParam& gp, const auto& v) { return gp.fn(v, kCtx); }
// Placeholder setter for getter-only rows; it is never called because those rows carry code 0.
#define NOSET [](YKGlobalParam&, const auto&) { return -1; }
// A getter and setter pair; a getter without setter (code 0, the sample is
// stored as its text); a server pair for each server.
#define PAIR(T, get, set, name, def, code, sample, text) \
    row<T>(#get, name, def, code, sample, text, GETTER(get), SETTER(set))
#define ONLY(T, get, name, def, sample, text) row<T>(#get, name, def, 0, sample, text, GETTER(get), NOSET)
// Expands to two rows. Flag false goes with the plain name and flag true with the report name;
// both share the default, code, sample and written text.
#define SRV(T, get, set, name, reportName, def, code, sample, text)                                            \
    row<T>(#get " main", name, def, code, sample, text,                                                        \
           [](YKGlobalParam& gp, auto& v) { return gp.get(v, false, kCtx); },                                  \
           [](YKGlobalParam& gp, const auto& v) { return gp.set(v, false, kCtx); }),                           \
        row<T>(#get " report", reportName, def, code, sample, text,                                            \
               [](YKGlobalParam& gp, auto& v) { return gp.get(v, true, kCtx); },                               \
               [](YKGlobalParam& gp, const auto& v) { return gp.set(v, true, kCtx); })

using S = std::string;
using UL = unsigned long;
using ULL = unsigned long long;
// Default marker for rows whose getter keeps the caller's value when nothing is stored.
const char* const kKeep = nullptr;
const char kPw[] = "0";  // the default password text
// Default text of the WBA configuration getter, compared byte for byte once the escaped quotes are
// taken as plain quotes.
const char kWba[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><ZARiz_DesktopGuiProperties allowBackupControl=\"1\""
    " bandwidthBeforeBackupAttempted=\"128\" isRecoveryPageDisplayed=\"1\" isSchedulingPageDisplayed=\"1\""
    " journalChunkSize=\"1024\" successiveBackupJobsFailed=\"5\" allowContentManagement=\"1\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:noNamespaceSchemaLocation=\"ZARiz_DesktopGuiPropertiesType.xsd\"/>";
// Default text of the firewall configuration getter, compared as written.
const char kFirewall[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><ZARiz_GetFirewallConfigResp"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:noNamespaceSchemaLocation=\"ZARiz_GetFirewallConfigResp.xsd\"/>";
// Default that the SSO password getter gives with nothing stored; the test compares it as it
// stands.
const char kSSOBuiltIn[] = "3a7f0c25e91d84b6f03c7e2a95d18b4c6e0";

// Built afresh on each call, so each test walks its own copy of every row.
std::vector<Row> rows()
{
    // Samples sit at the edges where a type allows: INT_MAX, ULONG_MAX, ULLONG_MAX, -1 and -4, so
    // the written text must carry every digit and the sign. For getter-only rows, the written text
    // is what is placed in the store rather than a setter record. Password rows mostly default to
    // kPw, while most name and address rows default to empty.
    return {
        // job and operation options
        PAIR(int, getAuditTrailLevel, setAuditTrailLevel, "AuditTrailRecordingLevel", "2", 7, 3, "3"),
        PAIR(bool, getJobsCompletePastOperWindowOption, setJobsCompletePastOperWindowOption,
             "JobsCompletePastOperationalWindow", "false", 2, true, "1"),
        PAIR(bool, getJobsCompleteIfActDisabledOption, setJobsCompleteIfActDisabledOption,
             "JobsCompleteIfActivityDisabled", "false", 2, true, "1"),
        PAIR(bool, getJobsQueuedIfJobsRunningOption, setJobsQueuedIfJobsRunningOption, "JobsQueuedIfJobsRunning",
             "false", 2, true, "1"),
        PAIR(bool, getShowAgedDataOption, setShowAgedDataOption, "ShowAgedDataForBrowseAndRecovery", "false", 2, true,
             "1"),
        PAIR(bool, getAutoSuspendWebRestoresOption, setAutoSuspendWebRestoresOption, "AutoSuspendWebRestores",
             "false", 2, true, "1"),
        PAIR(int, getCompliancePolicyJobDelay, setCompliancePolicyJobDelay, "VarnholtJobDelay", "72", 7, INT_MAX,
             "2147483647"),
        PAIR(bool, getExchangeDelegateSearch, setExchangeDelegateSearch, "Exchange Delegate Search", "false", 2, true,
             "1"),
        PAIR(int, getSNMPSupportLevel, setSNMPSupportLevel, "SnmpTrapsSupportLevel", "0", 7, 1, "1"),
        PAIR(int, getSchedulerEnabledProperty, setSchedulerEnabledProperty, "Scheduler Enabled", "1", 7, 0, "0"),
        PAIR(UL, getJobControllerJobRetentionTime, setJobControllerJobRetentionTime, "Job Controller Retention Time",
             "0", 10, ULONG_MAX, "18446744073709551615"),
        PAIR(int, getConfirmKillRestore, setConfirmKillRestore, "ConfirmKillNonRestartableRestores", "0", 7, -4, "-4"),
        PAIR(int, getJobHighPriorityMark, setJobHighPriorityMark, "JobHighPriorityMark", "100", 7, 55, "55"),
        PAIR(bool, isJobHighPriorityMarkEnable, setJobHighPriorityMarkEnable, "JobHighPriorityMarkEnable", "false", 2,
             true, "1"),
        PAIR(int, getAutoCopyPrecedence, setAutoCopyPrecedence, "AutoCopyPrecedence", "1", 7, 2, "2"),
        PAIR(bool, getPreComputeDeletedFilesOption, setPreComputeDeletedFilesOption, "PreComputeDeletedFiles",
             "false", 2, true, "1"),
        PAIR(bool, getSkipEmptyBackupOption, setSkipEmptyBackupOption, "SkipEmptyBackup", "false", 2, true, "1"),
        PAIR(bool, getEnableDedupeforArchiveIndexOption, setEnableDedupeforArchiveIndexOption,
             "EnableDedupeforArchiveIndex", "false", 2, true, "1"),
        PAIR(int, getOverwriteStubsOnRecall, setOverwriteStubsOnRecall, "OverwriteStubsOnRecall", "0", 7, 1, "1"),
        PAIR(int, getRestoreAppleEncodedFilesOption, setRestoreAppleEncodedFilesOption,
             "RestoreAppleEncodedFileOnNonMacFS", "0", 7, 1, "1"),
        ONLY(int, getHideBackupSystemStateOnFullOption, "HideBackupSystemStateOnFullSubclientOption", "0", 1, "1"),
        PAIR(bool, getUseSecureAgentInstall, setUseSecureAgentInstall, "Secure Agent Install", "false", 2, true, "1"),

        // patch download settings
        PAIR(S, getRuvadarePatchDownloadProtocol, setRuvadarePatchDownloadProtocol, "Patch Download Protocol", "", 1,
             S("http"), "http"),
        PAIR(S, getRuvadareHTTPSite, setRuvadareHTTPSite, "Patch HTTP Site", "", 1, S("h.example"), "h.example"),
        ONLY(S, getRuvadareHTTPSiteUserName, "Patch HTTP Site UserName", "", S("u"), "u"),
        ONLY(S, getRuvadareHTTPSitePassword, "Patch HTTP Site Password", "", S("p"), "p"),
        PAIR(S, getRuvadareFTPSite, setRuvadareFTPSite, "Patch FTP Site", "", 1, S("f.example"), "f.example"),
        PAIR(S, getRuvadareFTPSiteUserName, setRuvadareFTPSiteUserName, "Patch FTP Site UserName", "", 1, S("fu"),
             "fu"),
        PAIR(S, getRuvadareFTPSitePassword, setRuvadareFTPSitePassword, "Patch FTP Site Password", "", 1, S("fp"),
             "fp"),
        PAIR(S, getRuvadarePatchDirectoryUserName, setRuvadarePatchDirectoryUserName, "Patch Directory UserName", "",
             1, S("du"), "du"),
        PAIR(S, getRuvadarePatchDirectoryPassword, setRuvadarePatchDirectoryPassword, "Patch Directory Password", kPw,
             1, S("dp"), "dp"),
        ONLY(int, getRuvadarePatchHTTPOperationType, "Patch Download HTTP Operation Type", "1", 2, "2"),
        PAIR(int, getRuvadarePatchFTPOperationType, setRuvadarePatchFTPOperationType,
             "Patch Download FTP Operation Type", "1", 7, 2, "2"),
        PAIR(int, getRuvadarePatchShouldUsePassiveFTP, setRuvadarePatchShouldUsePassiveFTP,
             "Patch Download Use Passive FTP", "1", 7, 0, "0"),
        PAIR(int, getRuvadarePatchShouldUsePassiveFTPProxy, setRuvadarePatchShouldUsePassiveFTPProxy,
             "Patch Download FTP Proxy Use Passive FTP", "0", 7, 1, "1"),
        PAIR(int, getRuvadarePatchShouldUseHTTPProxy, setRuvadarePatchShouldUseHTTPProxy,
             "Patch Download Use HTTP Proxy", "0", 7, 1, "1"),
        PAIR(S, getRuvadarePatchHTTPProxyUsername, setRuvadarePatchHTTPProxyUsername,
             "Patch Download HTTP Proxy Username", "", 1, S("hu"), "hu"),
        PAIR(S, getRuvadarePatchHTTPProxyPassword, setRuvadarePatchHTTPProxyPassword,
             "Patch Download HTTP Proxy Password", kPw, 1, S("hp"), "hp"),
        PAIR(S, getRuvadarePatchFTPProxyUsername, setRuvadarePatchFTPProxyUsername,
             "Patch Download FTP Proxy Username", "", 1, S("pu"), "pu"),
        PAIR(S, getRuvadarePatchFTPProxyPassword, setRuvadarePatchFTPProxyPassword,
             "Patch Download FTP Proxy Password", kPw, 1, S("pp"), "pp"),
        PAIR(S, getRuvadarePatchFTPProxyLocation, setRuvadarePatchFTPProxyLocation,
             "Patch Download FTP Proxy Location", "", 1, S("loc"), "loc"),
        PAIR(S, getRuvadarePatchUnixShareLocation, setRuvadarePatchUnixShareLocation, "Patch Unix Share location", "",
             1, S("/share"), "/share"),
        PAIR(S, getRuvadarePatchUnixUserName, setRuvadarePatchUnixUserName, "Patch Unix UserName", "", 1, S("root"),
             "root"),
        PAIR(int, getRuvadarePatchUnixShareClient, setRuvadarePatchUnixShareClient, "Patch Unix Share Client", "0", 7,
             12, "12"),
        PAIR(UL, getRuvadarePatchUnixShareFlag, setRuvadarePatchUnixShareFlag, "Patch Unix Share Flag", "0", 10,
             ULONG_MAX, "18446744073709551615"),
        PAIR(bool, getPatchDisableRebootOption, setPatchDisableRebootOption, "Disable Wyrolin Update Reboot", "false",
             2, true, "1"),
        PAIR(bool, getAllowSAPArchiveLinkUpgrade, setAllowSAPArchiveLinkUpgrade,
             "Patch Allow SAP Archive Link Upgrade", "false", 7, true, "1"),

        // web server settings
        SRV(bool, IsIISServerSelected, setIISServerSelected, "IIS Server selected", "Report IIS Server selected",
            "false", 2, true, "1"),
        SRV(S, getIISServerName, setIISServerName, "IIS Server name", "Report IIS Server name", "", 1, S("web1"),
            "web1"),
        SRV(int, getIISServerPort, setIISServerPort, "IIS Server port", "Report IIS Server port", "80", 7, 8081,
            "8081"),
        SRV(int, getIISServerSSLPort, setIISServerSSLPort, "IIS Server SSL port", "Report IIS Server SSL port", "443",
            7, 8443, "8443"),
        SRV(int, getIISServerHttpProtocol, setIISServerHttpProtocol, "IIS Server HTTP Protocol",
            "Report IIS Server HTTP Protocol", "1", 7, 2, "2"),
        SRV(S, getIISServerInstallLocation, setIISServerInstallLocation, "IIS Server install dir",
            "Report IIS Server install dir", "", 1, S("/opt/iis"), "/opt/iis"),
        SRV(S, getIISServerUserName, setIISServerUserName, "IIS Server username", "Report IIS Server username", "", 1,
            S("iu"), "iu"),
        SRV(S, getIISServerPassword, setIISServerPassword, "IIS Server password", "Report IIS Server password", kPw, 1,
            S("ip"), "ip"),
        PAIR(S, getIISServerBooksOnlineAlias, setIISServerBooksOnlineAlias, "IIS Server books online alias",
             "OrvaneBooksOnline", 1, S("Books"), "Books"),

        // disaster-recovery dump
        PAIR(S, getDRDumpClientLogWildCard, setDRDumpClientLogWildCard, "DRDumpClientLogWildCard", "", 1, S("*.log"),
             "*.log"),

        // console, documentation, support and sign-on settings
        PAIR(UL, getGuiTimeout, setGuiTimeout, "Gui timeout", "0", 10, ULONG_MAX, "18446744073709551615"),
        PAIR(int, getAutoRefreshGUI, setAutoRefreshGUI, "AutoRefreshGUI", "0", 7, 30, "30"),
        row<int>("getMaxJavaConnections", "MaxJavaConnections", "50", 7, 60, "60", GETTER(getMaxJavaConnections),
                 [](YKGlobalParam& gp, const int& v) { return gp.setMaxJavaConnections(unsigned(v), kCtx); }),
        row<int>("getMaxOutlookAddinConnections", "MaxOutlookAddinConnections", "100", 7, 120, "120",
                 GETTER(getMaxOutlookAddinConnections),
                 [](YKGlobalParam& gp, const int& v) { return gp.setMaxOutlookAddinConnections(unsigned(v), kCtx); }),
        row<int>("getMaxOutlookAddinInactivityMinutes", "MaxOutlookAddinInactivityMinutes", "3", 7, 9, "9",
                 GETTER(getMaxOutlookAddinInactivityMinutes),
                 [](YKGlobalParam& gp, const int& v) { return gp.setMaxOutlookAddinInactivityMinutes(unsigned(v), kCtx); }),
        ONLY(int, getHideSRMAgentlessNode, "HideSRMAgentlessNode", "1", 0, "0"),
        ONLY(int, getPerformancedata, "Performancedata", "0", 1, "1"),
        PAIR(bool, isLumoavailable, setLumoavailable, "Lumoavailable", "false", 2, true, "1"),
        PAIR(S, getUserDescription, setUserDescription, "User Description", "", 1, S("desc"), "desc"),
        PAIR(S, getLinkToDocumentationWebSite, setLinkToDocumentationWebSite, "LinkToDocumentationWebSite", "", 1,
             S("d"), "d"),
        PAIR(S, getCustomLinkToDocumentationWebSite, setCustomLinkToDocumentationWebSite,
             "CustomLinkToDocumentationWebSite", "", 1, S("c"), "c"),
        PAIR(S, getLinkToKBforJPR, setLinkToKBforJPR, "LinkToKBforJPR", "", 1, S("k"), "k"),
        PAIR(S, getLinkToKBforJPRUsername, setLinkToKBforJPRUsername, "LinkToKBforJPRUsername", "", 1, S("ku"), "ku"),
        PAIR(S, getLinkToKBforJPRPassword, setLinkToKBforJPRPassword, "LinkToKBforJPRPassword", kPw, 1, S("kp"),
             "kp"),
        PAIR(S, getSennickUserName, setSennickUserName, "SennickUsername", "", 1, S("su"), "su"),
        PAIR(S, getSennickPassword, setSennickPassword, "SennickPassword", kPw, 1, S("sp"), "sp"),
        PAIR(S, getSSOTrustedHostAddress, setSSOTrustedHostAddress, "SSO HostName", "", 1, S("sso"), "sso"),
        PAIR(S, getSSOTrustedHostUserName, setSSOTrustedHostUserName, "SSO UserName", "", 1, S("ssou"), "ssou"),
        PAIR(S, getSSOTrustedHostPassword, setSSOTrustedHostPassword, "SSO Password", kSSOBuiltIn, 1, S("ssop"),
             "ssop"),
        PAIR(S, getMSSQLUserPassword, setMSSQLUserPassword, "MSSQL password", kPw, 1, S("mp"), "mp"),

        // agent and backup options
        PAIR(S, getMSSQLUserName, setMSSQLUserName, "MSSQL username", "", 1, S("mu"), "mu"),
        PAIR(S, getGlobalConfigurationForWBA, setGlobalConfigurationForWBA, "WBA Configuration Parameters", kWba, 1,
             S("<w/>"), "<w/>"),
        PAIR(S, getFirewallConfiguration, setFirewallConfiguration, "Firewall Configuration", kFirewall, 1, S("<f/>"),
             "<f/>"),
        PAIR(S, getCtrlLocation, setCtrlLocation, "Oracle Instance Control File", "", 1, S("/ctl"), "/ctl"),
        PAIR(S, getLNSRMDataCollectionPolicy, setLNSRMDataCollectionPolicy, "LN SRM Data Collection Policy", "", 1,
             S("pol"), "pol"),
        ONLY(int, getFileSystemArchiverCheck, "FileSystemArchiverCheck", "0", 1, "1"),
        PAIR(bool, getFLRAllowChaining, setFLRAllowChaining, "FLRAllowChaining", "false", 1, true, "1"),
        ONLY(int, GetInstanceStatusCheckEnable, "EnableInstanceStatusCheck", kKeep, 0, "0"),

        // laptop, virtual-machine and client-ownership parameters
        PAIR(S, getClientGroupForLaptop, setClientGroupForLaptop, "ClientGroupForLaptop", "Administrators,admin,", 1,
             S("g1,g2"), "g1,g2"),
        PAIR(S, getZSvmInstnaceName, setZSvmInstnaceName, "ZSvmInstnaceName", "", 1, S("vm"), "vm"),
        PAIR(bool, isCreateClientGroupforVSClientsSet, setCreateClientGroupforVSClients,
             "CreateClientGroupForVSDiscoveredClients", "true", 7, false, "0"),
        PAIR(bool, getKorvelSharedLaptopUsage, setKorvelSharedLaptopUsage, "Prefer Machine Centric Client", "true", 2,
             false, "0"),
        PAIR(App::ClientOwnerAssignmentType, getClientOwnerAssignmentType, setClientOwnerAssignmentType,
             "ClientOwnerAssignmentType", "0", 7, App::ClientOwnerAssignmentType(3), "3"),
        PAIR(S, getClientOwnerAssignmentValue, setClientOwnerAssignmentValue, "ClientOwnerAssignmentValue", "", 1,
             S("owner"), "owner"),
        PAIR(bool, getEnableClientGroupQuotaLimit, setEnableClientGroupQuotaLimit,
             "Enable Quota Limits at Client Group", "false", 2, true, "1"),

        // release, software share and failover parameters
        PAIR(bool, getCustomerDBMode, setCustomerDBMode, "Customer DB Mode", "false", 2, true, "1"),
        PAIR(S, getSoftwareShare, setSoftwareShare, "Software Share Directory", "", 1, S("/sw"), "/sw"),
        PAIR(S, getSoftwareShareUsername, setSoftwareShareUsername, "Software Share Username", "", 1, S("swu"), "swu"),
        PAIR(S, getSoftwareSharePassword, setSoftwareSharePassword, "Software Share Password", "", 1, S("swp"), "swp"),
        PAIR(S, getRuvadareConfigFilePrefix, setRuvadareConfigFilePrefix, "Patch Config URL Prefix", "", 1, S("pre"),
             "pre"),
        PAIR(bool, getRuvadareHTTPUseToken, setRuvadareHTTPUseToken, "Patch HTTP Use Token", "false", 7, true, "1"),
        PAIR(bool, getUseNewDownload, setUseNewDownload, "Patch Use New Download", "false", 7, true, "1"),
        ONLY(S, getFailoverConfigDetails, "Failover Details", "", S("<d/>"), "<d/>"),
        ONLY(bool, isUndoFailoverAllowed, "bAllowUndoFailover", "false", true, "1"),
        ONLY(int, getDelayTimeBeforeSync, "ndelayTimeBeforeSync", "60", 5, "5"),

        // console, web and job-display parameters
        PAIR(S, getWebConsoleURL, setWebConsoleURL, "WebConsoleURL", "", 1, S("https://wc"), "https://wc"),
        PAIR(S, getWebServerURL, setWebServerURL, "WebServerURL", "", 1, S("https://ws"), "https://ws"),
        PAIR(S, getReportConsoleURL, setReportConsoleURL, "KorvelReportsUrl", "", 1, S("https://rc"), "https://rc"),
        PAIR(UL, getWebSearchServerForSuperSearch, setWebSearchServerForSuperSearch,
             "Web Search Server for Super Search", "0", 10, ULONG_MAX, "18446744073709551615"),
        PAIR(S, getSCOMDetail, setSCOMDetail, "SCOMDetailsXML", "", 1, S("<s/>"), "<s/>"),
        PAIR(int, getGlobalPageSize, setGlobalPageSize, "GlobalPageSizeValue", "10000", 7, -1, "-1"),
        PAIR(int, getVU2EndUserRestoreSuspenededState, setVU2EndUserRestoreSuspenededState,
             "EndUserRestoreForBrowseAndRecovery", "0", 7, 1, "1"),
        PAIR(int, getVU2ComplianceUserRestoreSuspenededState, setVU2ComplianceUserRestoreSuspenededState,
             "ComplianceUserRestoreForBrowseAndRecovery", "0", 7, 1, "1"),
        PAIR(bool, IsThrottleJobsEnabled, setThrottleJobs, "ThrottleJobsFeature", "false", 2, true, "1"),
        PAIR(bool, IsJMShowPseudoVMJobsEnabled, setJMShowPseudoVMJobs, "JMShowPseudoVMJobs", "false", 2, true, "1"),
        ONLY(bool, getHideRebootInInstallUpdatesGUI, "HideRebootClientOptionInInstallUpdatesGUI", "false", true, "1"),
        ONLY(bool, getPeltoOEMBrandStatus, "PeltoOEMConfigured", "false", true, "1"),
        ONLY(bool, isMSPKorvel, "IsMSPKorvel", "false", true, "1"),

        // security and certificate parameters
        PAIR(UL, getCACertificateRotation, setCACertificateRotation, "CACertRotationPeriodYears", "5", 9, 3UL, "3"),
        PAIR(UL, getClientCertificateRotation, setClientCertificateRotation, "ClientCertRotationPeriodMonths", "6", 9,
             ULONG_MAX, "18446744073709551615"),
        PAIR(bool, getZSAllowBuiltinCertificates, setZSAllowBuiltinCertificates, "ZSAllowBuiltInCerts", "true", 2,
             false, "0"),
        PAIR(unsigned, getCertificateKeyLength, setCertificateKeyLength, "nCertificateKeyLength", "2048", 8, 4096u,
             "4096"),
        PAIR(bool, isClientWhitelistEnabled, setEnableClientWhitelist, "enableClientWhitelist", "false", 2, true, "1"),
        PAIR(bool, isMandateEncryptionEnabled, setMandateEncryption, "mandateEncryption", "false", 2, true, "1"),
        PAIR(bool, getExpressPasswordCheckEnabled, setExpressPasswordCheckEnabled,
             "Enable password check for Korvel Console", "true", 2, false, "0"),
        PAIR(long long, getSystemOwnerCapabilities, setSystemOwnerCapabilities, "SystemOwnerCapibilities", "0", 9,
             -1LL, "-1"),
        PAIR(S, getSafeNetPropFilePath, setSafeNetPropFilePath, "SafeNetPropertiesFilePath", "", 1, S("/sn"), "/sn"),
        PAIR(int, getSafeNetEncAlgorithm, setSafeNetEncAlgorithm, "SafeNetEncryptionAlgorithm", kKeep, 7, 2, "2"),
        PAIR(int, getSafeNetEncKeyLength, setSafeNetEncKeyLength, "SafeNetEncryptionKeyLength", kKeep, 7, 256, "256"),

        // mail, directory and user-notification parameters
        PAIR(bool, getSMTPSSLMode, setSMTPSSLMode, "ZADIDOSSL", "false", 2, true, "1"),
        PAIR(S, getSmtpPassword, setSmtpPassword, "ZADIDOPassword", "", 1, S("smp"), "smp"),
        PAIR(int, getRequiredCredential, setRequiredCredential, "ZADIDOIsCredentialRequired", "0", 7, 1, "1"),
        PAIR(S, getSMTPUsername, setSMTPUsername, "ZADIDOUsername", "", 1, S("smu"), "smu"),
        PAIR(S, getSMTPDisplayName, setSMTPDisplayName, "ZADIDODisplayName", "", 1, S("Ops"), "Ops"),
        PAIR(S, getSMTPRegisterEmailTemplate, setSMTPRegisterEmailTemplate, "ZADIDORegisterUserEmailTemplate", "", 1,
             S("reg"), "reg"),
        PAIR(S, getSMTPResetPasswordTemplate, setSMTPResetPasswordTemplate, "ZADIDOResetPasswordEmailTemplate", "", 1,
             S("rst"), "rst"),
        PAIR(bool, getSendEmailForUserCreation, setSendEmailForUserCreation, "SendEmailForUserCreation", "false", 2,
             true, "1"),
        PAIR(bool, getSendEmailForUserPasswordModification, setSendEmailForUserPasswordModification,
             "SendEmailForUserPasswordModification", "false", 2, true, "1"),
        PAIR(bool, getUseUPNForEmail, setUseUPNForEmail, "Use UPN For Email", "false", 2, true, "1"),
        PAIR(int, getNTAlertLastEventId, setNTAlertLastEventId, "NTAlertLastEventId", kKeep, 7, 0, "0"),

        // indexing, pruning and retention parameters
        PAIR(int, isIndexPruningEnabled, setEnableIndexPruning, "Enable Index Pruning", kKeep, 7, 1, "1"),
        PAIR(int, getIndexPruningRetDays, setIndexPruningRetDays, "IndexPruning_DBRetentionDays", kKeep, 7, 30, "30"),
        PAIR(int, getIndexPruningRetCycle, setIndexPruningRetCycle, "IndexPruning_DBRetentionCycle", kKeep, 7, 2, "2"),
        PAIR(int, getIndexPruningType, setIndexPruningType, "IndexPruning_Type", kKeep, 7, 1, "1"),
        PAIR(bool, getEnableRetentionRoutineOption, setEnableRetentionRoutineOption, "AutomaticDeletionExpiredData",
             "false", 2, true, "1"),
        PAIR(int, getNumDaysBeforeHonouringRetentionSettingOption, setNumDaysBeforeHonouringRetentionSettingOption,
             "NumDaysBeforeHonouringRetentionRoutine", "2", 7, 9, "9"),
        PAIR(int, getWaitForIndexProp, setWaitForIndexProp, "WaitForIndexToUpdate", kKeep, 7, 1, "1"),
        PAIR(int, getDoNotShowIndexRestoreJobsInHistoryProp, setDoNotShowIndexRestoreJobsInHistoryProp,
             "DoNotShowIndexRestoreJobsInHistory", kKeep, 7, 1, "1"),
        PAIR(int, getDoInlineIndexBackupProp, setDoInlineIndexBackupProp, "DoInlineIndexBackup", kKeep, 7, 1, "1"),
        PAIR(ULL, getCINumDocumentReachesLimit, setCINumDocumentReachesLimit, "CINumDocumentReachesLimit", "0", 9,
             ULLONG_MAX, "18446744073709551615"),
        PAIR(ULL, getCINumDocumentMaxLimit, setCINumDocumentMaxLimit, "CINumDocumentMaxLimit", "0", 9, ULLONG_MAX,
             "18446744073709551615"),
        PAIR(int, getSyntheticFullAppSizeDecreaseThreshold, setSyntheticFullAppSizeDecreaseThreshold,
             "SyntheticFullAppSizeDecreaseThreshold", "100", 7, 80, "80"),
    };
}

// stored, failRead, reads, readCtx, writes and forget() are used below without being declared
// here. They come with gpa::AccessorTest from the fixture header and hold the scripted store and
// the recorded reads and writes.
class GlobalAccessorTableTest : public gpa::AccessorTest {};

// For each row: two reads with nothing stored, then a write through the setter or a value placed
// straight in the store, then a read that must give the sample.
TEST_F(GlobalAccessorTableTest, EveryAccessorReadsItsDefaultWritesItsRecordAndReadsItBack)
{
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.label);
        // Clearing stored and calling forget() for each row keeps one row's values and records out
        // of the next, and gp is rebuilt so each row starts from a new object.
        stored.clear();
        forget();
        YKGlobalParam gp;

        // Nothing stored: the default over either preset, or the preset kept.
        for (int which = 0; which < 2; ++which) {
            std::string out;
            // Both reads must succeed with error code 0 even though nothing is stored, so a
            // missing value does not count as a failure.
            EXPECT_EQ(r.get(gp, which, out), 0);
            EXPECT_EQ(gp.getErrorCode(), 0);
            if (r.def)
                EXPECT_EQ(out, r.def);
            else
                EXPECT_EQ(out, r.shownPreset(which)) << "the caller's value must stay";
        }
        // Only the first recorded read is checked: it must name this row's parameter and carry
        // kCtx.
        ASSERT_FALSE(reads.empty());
        EXPECT_EQ(reads.front(), r.name);
        EXPECT_EQ(readCtx.front(), kCtx);

        // Round trip.
        forget();
        if (r.code) {
            EXPECT_EQ(r.set(gp), 0);
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].name, r.name);
            EXPECT_EQ(writes[0].type, r.code);
            // The written text is compared, not the sample. For a bool row the setter sends "1",
            // while the read back must show "true".
            EXPECT_EQ(writes[0].value, r.written);
            EXPECT_EQ(writes[0].ctx, kCtx);
        } else {
            // Getter-only rows have their text placed straight in the store, and the getter must
            // parse it back to the sample; for example, "1" stored for a bool row reads back as
            // true.
            stored[r.name] = r.written;
        }
        std::string out;
        // With a value stored, keeping and defaulting getters alike must give the sample, so one
        // preset is enough here.
        EXPECT_EQ(r.get(gp, 0, out), 0);
        EXPECT_EQ(out, r.sample);
    }
}

// A read the back end refuses: every table getter returns the failure and
// keeps the caller's value.
TEST_F(GlobalAccessorTableTest, AFailedReadKeepsTheCallersValue)
{
    // Each row's name is made to fail on read with status 0xa0099. The getter must pass that
    // status back unchanged, the object must report "read refused" as its error string, and both
    // presets must survive.
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.label);
        // For PAIR rows the label is the getter's name through #get, so this matches exactly one
        // row.
        if (r.label == "getClientOwnerAssignmentType") continue;  // gives 0, own test
        failRead.clear();
        // Cleared for each row so that only the current name fails.
        failRead[r.name] = 0xa0099;
        YKGlobalParam gp;
        for (int which = 0; which < 2; ++which) {
            std::string out;
            EXPECT_EQ(r.get(gp, which, out), 0xa0099);
            EXPECT_EQ(gp.getErrorString(), "read refused");
            EXPECT_EQ(out, r.shownPreset(which));
        }
    }
}

}  // namespace
