/*
 * Forwards agent-side queries to single AdaptersInterface methods. Each wrapper gives adaptersOp
 * or adaptersOpOn a call number, an optional text pointer, the context and a lambda that receives
 * the interface, a text slot and a context. The wrapper returns whatever adaptersOp returns.
 * adaptersOpOn also takes an adaptersCall() whose sends() lists the string inputs of the call.
 * isMSSQLAGConfigured works differently: it builds an App request itself, runs it on the
 * SqlAvailabilityGroup service road and turns the error code in the entity response into a flag.
 */
#include "AppMgr/AgentQueries.h"

#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "foundation/ServiceRoad.h"

#include "AppMgr/ContentIndexEngine.h"
#include "foundation/LogMask.h"

int BackupsetContent::getContent(unsigned long backupSetId, YK_FILTERS_TYPES filterType,
                                 std::list<SubclientContentInfo>& content, void* ctx)
{
    // content is captured by reference, so the interface fills the caller's list directly and
    // nothing is copied back afterwards.
    return adaptersOp<100>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getBackupsetContent(backupSetId, filterType, content, t, c);
    });
}

int InstanceMove::moveToClient(const std::string& text1, const std::string& text2, const std::string& text3,
                               unsigned long number, long& result, std::string& text, void* ctx)
{
    // Only the three input strings are listed in sends(); result and text are outputs. The lambda
    // ignores its text slot and hands the interface a fresh local copy of number each time it
    // runs, so anything the callee does to that argument never reaches the captured parameter.
    return adaptersOpOn<102>(adaptersCall().sends({&text1, &text2, &text3}), nullptr, nullptr, ctx,
                             [&](AdaptersInterface& i, std::string&, void* c) {
                                 unsigned long copy = number;
                                 return i.moveInstanceToClient(text1, text2, text3, copy, result, text, c);
                             });
}

int GetFileSystemDefaultSCArchGrpId::getFileSystemDefaultSCArchGrpId(unsigned long id, unsigned long& archiveGroupId,
                                                                     void* ctx)
{
    return adaptersOp<121>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getFileSystemDefaultSCArchGrpId(id, archiveGroupId, t, c);
    });
}

int MSSQLInstanceInterfaceCreate::setMSSQLInstanceList(std::list<MSSQLInstanceInfo90>& instances,
                                                       unsigned long& result, void* ctx)
{
    return adaptersOp<120>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.setMSSQLInstanceList(instances, result, t, c);
    });
}

int MSSQLInstanceInterfaceCreate::isMSSQLAGConfigured(bool& configured, void* ctx)
{
    using namespace ykservice;
    // Set false first so that every exit except the error-code-0 path leaves it false, including
    // the early return after a failed road run.
    configured = false;
    clearErrors();
    const ServiceRoad& row = serviceRoad(Road::SqlAvailabilityGroup);
    App::GetSqlClientAndInstanceReq request;
    request.setint64(1, 1, 2, request.getTagID(), 8113473u);
    App::GetSqlClientAndInstanceResp answer;
    // The answer decides; the object's status and text stay clear.
    int walked = 0;
    std::string walkedText;
    ServiceExchange ex;
    // A nonzero road result is returned as it is. ex keeps the raw answer text, which the log
    // lines below pass through maskSecretXml before printing.
    int result = runServiceRoad(row, request, answer, ctx, walked, walkedText, &ex);
    if (result != 0) return result;

    EvDebug log;
    const std::uint32_t tag = answer.getTagID();
    if (!answer.isSet(3, tag, ykTag::kEntityResponse)) {
        log.Error(row.label, "No entity response in the answer. Input XML[%s]", maskSecretXml(ex.answerText).c_str());
        return YK_APPMGR_GENERIC_ERROR;
    }
    const QMMessageBase& element = answer.getObjectAccessor(true, false, 3, 3, tag, ykTag::kEntityResponse, 30, 291);
    // The entity response's error code picks the outcome. 0 means an availability group exists:
    // configured becomes true and 0 is returned. -1 means none was found: configured stays false
    // and 0 is still returned. Any other code, say 5, is logged as an error and returned, with
    // configured false.
    result = static_cast<int>(element.getint64(6, ykTag::kEntityResponseType, ykTag::kErrorCode));
    if (result == 0) {
        configured = true;
        return 0;
    }
    if (result == -1) {
        // The level test comes first, so maskSecretXml runs only when the debug line will actually
        // be written.
        if (EvDebug::getDebugLevel() >= 10)
            log.DebugLvl(row.label, 10, "No Availability Group Found[%s]", maskSecretXml(ex.answerText).c_str());
        return 0;
    }
    log.Error(row.label, "Error in Executiong stored Procedure[%s]", maskSecretXml(ex.answerText).c_str());
    return result;
}

int MSSQLAuthentication::getMSSQLAuthentication(unsigned long id, unsigned long& number, std::string& text1,
                                                std::string& text2, bool flag, int* value, void* ctx)
{
    return adaptersOp<124>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getMSSQLAuthentication(id, number, text1, text2, t, flag, value, c);
    });
}

int OutlookAddIn::getJavaGUIWebURL(std::string& url)
{
    // No context is given to adaptersOp here; the lambda forwards whatever context it is handed.
    return adaptersOp<118>(nullptr, nullptr, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getJavaGUIWebURL(url, t, c);
    });
}

int OutlookAddIn::setAddInSessionInfo(std::string& text, std::wstring& wideText, unsigned long number)
{
    // Only text is listed in sends(); wideText and number go to the interface without being
    // listed.
    return adaptersOpOn<119>(adaptersCall().sends({&text}), nullptr, nullptr, nullptr,
                             [&](AdaptersInterface& i, std::string& t, void* c) {
                                 return i.setAddInSessionInfo(text, wideText, number, t, c);
                             });
}

int App_VSDiscoveryData::pushVSData(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4,
                                    const std::string& data, int number, void* ctx)
{
    return adaptersOpOn<136>(
        adaptersCall().sends({&data}), nullptr, nullptr, ctx,
        [&](AdaptersInterface& i, std::string&, void* c) { return i.pushVSData(n1, n2, n3, n4, data, number, c); });
}

int ExchangeMBox::GetGUIDFromSMTPAdd(const std::string& smtpAddress, std::string& guid, void* ctx)
{
    // The interface method takes no text argument, so the lambda's text slot is ignored.
    return adaptersOp<142>(nullptr, ctx, [&](AdaptersInterface& i, std::string&, void* c) {
        return i.getGUIDFromSMTPAdd(smtpAddress, guid, c);
    });
}

int ContentIndexEngine::getCIEntityTagListBlob(unsigned long id1, unsigned long id2, std::string& blob, void* ctx)
{
    return adaptersOp<109>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getCIEntityTagListBlob(id1, id2, blob, t, c);
    });
}
