/*
 * Wraps adapter-interface calls for access checks, related-company checks and proxy settings, plus
 * two direct routes: a database-information update sent as serialized XML, and a pre-install
 * lookup resolved from a back-end library at run time. The adapter wrappers clear errors first and
 * hand adaptersOp a lambda. A captured flag or list records whether the adapter was reached,
 * because adaptersOp's own result or status is used only when it was not. The direct routes log
 * each failed step, turn it into -1 or false, and catch every exception so none escapes them.
 */
#include "AppMgr/ServiceHelpers.h"

#include <exception>
#include <vector>

#include "CWyLibrary.h"
#include "EvDebug.h"
#include "FXString.h"
#include "QMMessageClasses.h"
#include "YKPlatformInfo.h"

#include "AppMgr/APPEventWrapper.h"
#include "foundation/LibraryPath.h"
#include "foundation/ServiceRoad.h"
#include "foundation/LogMask.h"

namespace {
// Tag under which the proxy request's field 2 is written with 0.
constexpr std::uint32_t kProxyFirstTag = 8120076u;
// Exported symbol looked up in the back-end library; its signature is taken to match Entry.
const char* const kPreInstallEntry = "GetDataInPreInstallMode";

}  // namespace

// ------------------------------------------------------------------ access, company, proxy

int AccessController::canAccess(unsigned long firstId, unsigned long secondId)
{
    clearErrors();
    // The answer of the last attempt; a repeat drops the one before.
    std::vector<int> answers;
    adaptersOp<181>(
        nullptr, nullptr,
        [&](AdaptersInterface& iface, std::string&, void*) {
            const int answer = iface.canAccess(firstId, secondId);
            answers.push_back(answer);
            return answer;
        },
        answers);
    // An empty list means the lambda never ran; 0 is returned and status keeps whatever adaptersOp
    // left in it.
    if (answers.empty()) return 0;
    status = 0;
    // Status is cleared only once an answer arrived. Only an answer of exactly 1 grants access, so
    // 2 or -1 both give 0.
    return answers.back() == 1 ? 1 : 0;
}

bool ClientCompanyHelper::checkClientsBelongToRelatedCompanies(unsigned long clientId1, unsigned long clientId2,
                                                               int& callerStatus, std::string& errorText, void* ctx)
{
    clearErrors();
    bool reached = false;
    int answer = 0;
    adaptersOp<182>(nullptr, ctx, [&](AdaptersInterface& iface, std::string&, void* passed) {
        answer = iface.checkClientsBelongToRelatedCompanies(clientId1, clientId2, callerStatus, errorText, passed);
        reached = true;
        return answer;
    });
    // If the adapter was never reached, the caller gets the status adaptersOp set; if it was
    // reached, the adapter wrote callerStatus itself.
    if (!reached) callerStatus = status;
    status = 0;
    // Any nonzero adapter answer counts as true, for example 2 or -1.
    return reached && answer != 0;
}

long long HTTPProxySettingsHelper::GetHTTPProxySettings(App::GetHTTPProxySettingsReq& request,
                                                        App::HTTPProxySettings& settings, std::string& errorText)
{
    clearErrors();
    bool reached = false;
    long long answer = 0;
    // errorText is passed to adaptersOp, and the lambda forwards whatever text it is given. Once
    // the lambda has run, the adapter's answer is returned in place of adaptersOp's result.
    const int result = adaptersOp<183>(&errorText, nullptr, [&](AdaptersInterface& iface, std::string& text, void*) {
        const int r = iface.getHTTPProxySettings(request, settings, text);
        answer = r;
        reached = true;
        return r;
    });
    return reached ? answer : result;
}

long long HTTPProxySettingsHelper::GetHTTPProxySettings(App::HTTPProxySettings& settings, std::string& errorText,
                                                        int clientId)
{
    clearErrors();
    App::GetHTTPProxySettingsReq request;
    const std::uint32_t tag = request.getTagID();
    // Fields 2 and 3 are written as 0 in every case. The entity block is added only for a nonzero
    // clientId, so clientId 0 sends a request with no client in it.
    request.setint64(2, 2, 0, tag, kProxyFirstTag);
    if (clientId != 0) {
        QMMessageBase& entity = request.getObjectAccessor(true, true, 1, 1, tag, ykTag::kEntity, 18, 46);
        // The client id is stored in the entity's own tag space, not the request's.
        entity.setint64(17, 47, clientId, YkEntities::GenericEntity().getTagID(), ykTag::kClientId);
    }
    request.setint64(3, 3, 0, tag, ykTag::kLevel);
    return GetHTTPProxySettings(request, settings, errorText);
}

// ------------------------------------------------------------------ database-information update

int PlxDBUtil::updateDbInfo(Plx::DBInfoUpdate& update, std::string&, void*)
{
    static const char* const label = "updateDbInfo";
    EvDebug log;
    // The update may carry a password: it is named in the log by its
    // element, never by its text.
    const std::string name = update.getElementName();
    // Every failure below is logged and returns -1 rather than its own code, so callers see one
    // failure value.
    try {
        std::string request, answerText;
        // serialize returns 0 on success; any other value is logged as the error.
        const int written = update.serialize(request, false);
        if (written != 0) {
            log.Error(label, "Failed to serialize XML request. Req [%s]. Error [%d]", name.c_str(), written);
            return -1;
        }
        // The route's message id is replaced with the update's own tag id.
        ykservice::RoadOverrides overrides;
        overrides.messageId = update.getTagID();
        std::string gatewayText;
        const int sent = ykservice::sendServiceRequest(
            ykservice::serviceRoad(ykservice::Road::PlxUpdateDbInfo, overrides), request, answerText, nullptr,
            gatewayText);
        if (sent != 0) {
            log.Error(label, "Failed to update DB info to Ruvadarer. Req [%s]. ErrorCode [%d].", name.c_str(), sent);
            return -1;
        }
        Plx::GenericResp answer;
        const int decoded = answer.unserialize(answerText);
        if (decoded != 0) {
            // The answer text reaches the log only through maskSecretXml.
            log.Error(label, "Unable to parse response xml from Ruvadarer. XML [%s]. Error[%d]",
                      ykservice::maskSecretXml(answerText).c_str(),
                      decoded);
            return -1;
        }
        long long code = 0;
        // An answer without an error code counts as success. When a code is present, only its
        // value cast to 32 bits is compared with 0.
        if (ykservice::answerErrorCode(answer, ykservice::ErrorRule::Bare, code) &&
            static_cast<std::int32_t>(code) != 0) {
            log.Error(label, "Update DB info procedure failed. Req [%s]. Resp [%s]", name.c_str(),
                      ykservice::maskSecretXml(answerText).c_str());
            return -1;
        }
        if (EvDebug::getDebugLevel() >= 3)
            EvEventWrapper(label).Debug(label, 3, "Request [%s] and response [%s]", name.c_str(),
                                        ykservice::maskSecretXml(answerText).c_str());
        // sent is 0 at this point, so success returns 0.
        return sent;
    } catch (...) {
        ykLogUnhandledException(label);
        return -1;
    }
}

// ------------------------------------------------------------------ pre-install data

bool YkAppMgrPreInstallWrapper::GetWebconsoleUrlInPreInstallMode(std::string first, std::string& url,
                                                                 std::string third)
{
    static const char* const label = "GetWebconsoleUrlInPreInstallMode";
    using Entry = int (*)(std::string, std::string&, std::string);
    EvDebug log;
    try {
        // Released again when the call ends.
        CWyLibrary library;
        const std::string path = backEndLibraryPath(kNetworkBackEndLibrary);
        CWyError error = library.Load(path, CWyLibrary::WY_LAZY);
        if (error.IsError()) {
            log.Error(label, "Load library [%s] failed. Error [%s]", path.c_str(), error.AsString().c_str());
            return false;
        }
        void* address = nullptr;
        error = library.GetAddress(kPreInstallEntry, &address);
        // A lookup that reports no error but yields a null address also fails, and is logged with
        // its own text.
        if (error.IsError() || !address) {
            log.Error(label, "GetProcAddress [%s] failed. Error [%s]", kPreInstallEntry,
                      error.IsError() ? error.AsString().c_str() : "NULL function pointer");
            return false;
        }
        // The entry gets copies of first and third and writes url directly. Only a return of
        // exactly 1 counts as success.
        const int answer = reinterpret_cast<Entry>(address)(first, url, third);
        if (answer != 1) {
            log.Error(label, "[%s] failed to fetch Webconsole url", kPreInstallEntry);
            return false;
        }
        return true;
    } catch (...) {
        ykLogUnhandledException(label);
        return false;
    }
}
