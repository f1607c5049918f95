/*
 * Forwards alert, firewall, platform info, client file, cache, job error rule, advanced setting,
 * log directory and sync requests to AdaptersInterface methods, each through adaptersOp under its
 * own number. Methods that take an errorText pass its address as adaptersOp's first argument; the
 * others pass null, and several also ignore the interface's text or context. PlatformInfo works on
 * its own members, so they must be set before setPlatformInfo runs. App_ClientFileContentManager
 * checks the names and the local file before its call and returns adaptersOp's code when nonzero,
 * else the interface's.
 */
#include "AppMgr/DomainQueries.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CWyLibrary.h"
#include "EvDebug.h"

using Iface = AdaptersInterface;

// ------------------------------------------------------------------ YKAlert

int YKAlert::SendAlert(EvAlertEx& alert)
{
    // YKAlert calls take no context: null goes to adaptersOp and the lambda ignores the one it
    // gets.
    return adaptersOp<75>(nullptr, nullptr, [&](Iface& i, std::string& t, void*) { return i.sendAlert(alert, t); });
}

int YKAlert::SendAlert(YKGui::AlertEvAlertExList& alerts)
{
    // The list overload maps to sendAlertList, under a separate number.
    return adaptersOp<76>(nullptr, nullptr, [&](Iface& i, std::string& t, void*) { return i.sendAlertList(alerts, t); });
}

int YKAlert::controlAdvisories(YKGui::ControlSRMAdvisories& message)
{
    return adaptersOp<77>(nullptr, nullptr,
                          [&](Iface& i, std::string& t, void*) { return i.controlAdvisories(message, t); });
}

int YKAlert::syncSRMClientAdvisories(YKGui::SyncSRMClientAdvisories& message)
{
    return adaptersOp<78>(nullptr, nullptr,
                          [&](Iface& i, std::string& t, void*) { return i.syncSRMClientAdvisories(message, t); });
}

int YKAlert::syncSRMSourceAdvisories(YKGui::SyncSRMSourceAdvisories& message)
{
    return adaptersOp<79>(nullptr, nullptr,
                          [&](Iface& i, std::string& t, void*) { return i.syncSRMSourceAdvisories(message, t); });
}

int YKAlert::getSRMAdvisoryTypes(YKGui::AlertSRMAdvisoryTypeListReq& request,
                                 YKGui::AlertSRMAdvisoryTypeListResp& response)
{
    return adaptersOp<80>(nullptr, nullptr,
                          [&](Iface& i, std::string& t, void*) { return i.getSRMAdvisoryTypes(request, response, t); });
}

// ------------------------------------------------------------------ FireWallConfig

int FireWallConfig::LookupFirewallRelationships(int number, FirewallConfigurations& configurations, void* ctx)
{
    // The lambda drops t; the interface takes only number, configurations and the context.
    return adaptersOp<129>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.lookupFirewallRelationships(number, configurations, c);
    });
}

int FireWallConfig::getListOfClientsOutsideZSNetwork(std::vector<FirewallTrivialConf>& clients,
                                                     std::string& errorText, void* ctx)
{
    // errorText's address is adaptersOp's first argument; the interface's text argument is t.
    return adaptersOp<150>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getListOfClientsOutsideZSNetwork(clients, t, c);
    });
}

int FireWallConfig::getClientsForMAOutsideMANetwork(std::vector<FirewallTrivialConf>& clients,
                                                    unsigned long zazadUvadeId, std::string& errorText, void* ctx)
{
    return adaptersOp<151>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientsForMAOutsideMANetwork(clients, zazadUvadeId, t, c);
    });
}

// Three getTppmMapping overloads reach three differently named interface methods: by name with
// single outputs, by id into a list, and by name into a list.
int FireWallConfig::getTppmMapping(std::string name, int number, unsigned long& out1, std::string& out2, int& out3,
                                   std::string& errorText, void* ctx)
{
    return adaptersOp<152>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getTppmMappingByName(name, number, out1, out2, out3, t, c);
    });
}

int FireWallConfig::getTppmMapping(std::vector<proxyTPPM>& mappings, TPPMType kind, unsigned long id, int number,
                                   std::string& errorText, void* ctx)
{
    return adaptersOp<153>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getTppmMappingById(mappings, kind, id, number, t, c);
    });
}

int FireWallConfig::getTppmMapping(std::vector<proxyTPPM>& mappings, TPPMType kind, std::string name, int number,
                                   std::string& errorText, void* ctx)
{
    return adaptersOp<154>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getTppmMappingListByName(mappings, kind, name, number, t, c);
    });
}

// ------------------------------------------------------------------ PlatformInfo

int PlatformInfo::deletePlatformInfo(void* ctx)
{
    // All three PlatformInfo calls key on the members firstKey and secondKey; none takes them as
    // arguments.
    return adaptersOp<131>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.deletePlatformInfo(firstKey, secondKey, c);
    });
}

int PlatformInfo::getPlatformInfo(void* ctx)
{
    return adaptersOp<132>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        // text and value are the object's members, handed to the interface for the lookup.
        return i.getPlatformInfo(firstKey, secondKey, text, value, c);
    });
}

int PlatformInfo::setPlatformInfo(void* ctx)
{
    // text is registered with sends on the call; value is not.
    return adaptersOpOn<133>(
        adaptersCall().sends({&text}), nullptr, nullptr, ctx,
        [&](Iface& i, std::string&, void* c) { return i.setPlatformInfo(firstKey, secondKey, text, value, c); });
}

// ------------------------------------------------------------------ App_ClientFileContentManager

namespace {
const char* const kGetFileLabel = "App_ClientFileContentManager::getClientFileContent";
const char* const kSetFileLabel = "App_ClientFileContentManager::setClientFileContent";

// access() with mode 0 as the platform's error object.
CWyError accessError(const std::string& path)
{
    // F_OK tests existence only; failure gives the negated errno with its strerror text, so ENOENT
    // gives -ENOENT, and success gives a default-made CWyError.
    if (::access(path.c_str(), F_OK) == 0) return CWyError();
    int e = errno;
    return CWyError(-e, std::strerror(e));
}

// A local path or a file name holding a NUL byte would have the file system
// and the back end act on the file its part before the NUL names: refused
// with YK_INVALID_DATA before either is asked anything.
bool refusedNames(const std::string& localPath, const std::string& name, int& status, std::string& errorText)
{
    if (ykIsStorableName(localPath) && ykIsStorableName(name)) return false;
    // Both the text and the code land on the caller's members, and the caller returns the code.
    errorText = ykStatusText(YK_INVALID_DATA);
    status = YK_INVALID_DATA;
    return true;
}
}  // namespace

int App_ClientFileContentManager::getClientFileContent(unsigned long clientId, const std::string& localPath,
                                                       const std::string& name, void* ctx)
{
    clearErrors();
    if (refusedNames(localPath, name, status, errorString)) return status;
    // Only the directory check uses this copy cut to 1023 characters; the file check, open and
    // interface call use the full localPath.
    std::string path = localPath.substr(0, 1023);
    std::string::size_type slash = path.rfind('/');
    // A path with no slash, or whose only slash is its first character such as "/a", skips all
    // local checks and creation and goes straight to the interface.
    if (slash != std::string::npos && slash > 0) {
        std::string dir = path.substr(0, slash);
        EvDebug log;
        CWyError dirError = accessError(dir);
        // An inaccessible directory sets status to the negated errno but returns 1, not that code.
        if (dirError.GetErrorCode() != 0) {
            log.Debug(kGetFileLabel, "Directory %s can't be accessed, error=%s", dir.c_str(),
                      dirError.AsString().c_str());
            status = dirError.GetErrorCode();
            return 1;
        }
        // An existing file is left as it is here; a missing one is created empty with mode 0660,
        // less the umask, and closed at once, so the path exists when the interface is called.
        if (accessError(localPath).GetErrorCode() == 0) {
            log.Debug(kGetFileLabel, "File %s already exists. Content will be overridden.", localPath.c_str());
        } else {
            int fd = ::open(localPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
            if (fd < 0) {
                log.Debug(kGetFileLabel, "Can't open file %s to write because %s.", localPath.c_str(),
                          std::strerror(errno));
                // Returns 1 without setting status.
                return 1;
            }
            ::close(fd);
        }
    }
    int result = 0;
    // The lambda always returns 0 and keeps the interface's code in result; a nonzero code from
    // adaptersOp wins, else result is returned.
    int fetched = adaptersOp<134>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        result = i.getClientFileContent(clientId, localPath, name, c);
        return 0;
    });
    return fetched != 0 ? fetched : result;
}

int App_ClientFileContentManager::setClientFileContent(unsigned long clientId, const std::string& localPath,
                                                       const std::string& name, void* ctx)
{
    clearErrors();
    if (refusedNames(localPath, name, status, errorString)) return status;
    // Setting needs the local file to exist; if access fails, status gets the negated errno and 1
    // is returned, as in getClientFileContent.
    CWyError fileError = accessError(localPath);
    if (fileError.GetErrorCode() != 0) {
        EvDebug log;
        log.Debug(kSetFileLabel, "File %s can't be accessed because %s.", localPath.c_str(),
                  fileError.AsString().c_str());
        status = fileError.GetErrorCode();
        return 1;
    }
    int result = 0;
    int fetched = adaptersOp<135>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        result = i.setClientFileContent(clientId, localPath, name, c);
        return 0;
    });
    return fetched != 0 ? fetched : result;
}

// ------------------------------------------------------------------ the rest

int AppCacheUtil::purgeAppCache(YkEntities::EntityType type, unsigned long id, YKDataBuffer* buffer)
{
    // Neither the interface's text nor a context is used.
    return adaptersOp<172>(nullptr, nullptr,
                           [&](Iface& i, std::string&, void*) { return i.purgeAppCache(type, id, buffer); });
}

int App_JobErrorControlManager::getJobErrorRules(const std::string& text, unsigned long number, std::string& rules,
                                                 int value)
{
    // The two getJobErrorRules overloads map to different interface methods and numbers, 143 with
    // number and value, 144 with text only.
    return adaptersOp<143>(nullptr, nullptr, [&](Iface& i, std::string&, void*) {
        return i.getJobErrorRules(text, number, rules, value);
    });
}

int App_JobErrorControlManager::getJobErrorRules(const std::string& text, std::string& rules)
{
    return adaptersOp<144>(nullptr, nullptr,
                           [&](Iface& i, std::string&, void*) { return i.getJobErrorRulesText(text, rules); });
}

int App_JobErrorControlManager::setJobErrorRules(const std::string& text, const std::string& rules)
{
    // Both text and rules are registered with sends; no context is passed.
    return adaptersOpOn<145>(adaptersCall().sends({&text, &rules}), nullptr, nullptr, nullptr,
                             [&](Iface& i, std::string&, void*) { return i.setJobErrorRules(text, rules); });
}

int AdvancedSettingsHelper::get(int n1, int n2, std::string text1, std::string text2, std::string& value, void* ctx)
{
    // The three get overloads are told apart by the type of value, text, bool or int, each
    // reaching its own interface method.
    return adaptersOp<169>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getAdvancedSettingText(n1, n2, text1, text2, value, c);
    });
}

int AdvancedSettingsHelper::get(int n1, int n2, std::string text1, std::string text2, bool& value, void* ctx)
{
    return adaptersOp<170>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getAdvancedSettingBool(n1, n2, text1, text2, value, c);
    });
}

int AdvancedSettingsHelper::get(int n1, int n2, std::string text1, std::string text2, int& value, void* ctx)
{
    return adaptersOp<171>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getAdvancedSettingInt(n1, n2, text1, text2, value, c);
    });
}

int App_KorvelAdditionalProperties::getKorvelLogFilesDirectory(std::string& directory, std::string& errorText,
                                                               void* ctx)
{
    // errorText's address goes to adaptersOp, as in the firewall queries.
    return adaptersOp<156>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getKorvelLogFilesDirectory(directory, t, c);
    });
}

int App_SyncManager::getSyncContent(unsigned long id, std::vector<unsigned long>& ids, std::vector<std::string>& names)
{
    // No context is passed; id, ids and names go straight to the interface.
    return adaptersOp<157>(nullptr, nullptr,
                           [&](Iface& i, std::string&, void*) { return i.getSyncContent(id, ids, names); });
}
