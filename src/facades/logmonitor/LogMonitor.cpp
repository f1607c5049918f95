/*
 * Client facade for log-monitoring operations. Each call builds a one-off backend call through
 * ykFacadeCall, whose getter fetches the interface with ykDirectInterface, and the outcome is kept
 * in the shared status and errorText members. Most named operations forward their two numbers and
 * message unchanged to the same generic request. getContents instead reads a single property and
 * splits it into a list.
 */
#include "AppMgr/LogMonitor.h"

#include "facades/FacadeCall.h"
#include "AppMgr/BasicConversion.h"

// Expands each entry of the included table into a namespace-scope std::string constant.
#define YK_LM_NAME(id, literal) const std::string id = literal;
#include "AppMgr/LogMonitorNames.def"

LogMonitor::LogMonitor() = default;

LogMonitor::~LogMonitor() = default;

void LogMonitor::clearErrors()
{
    status = 0;
    errorText.clear();
}

LogMonitorInterface* LogMonitor::getLogMonitorInterface()
{
    return ykDirectInterface<LogMonitorInterface>(platformType, status, errorText,
                                                  "LogMonitor::getLogMonitorInterface");
}

YkBackendCall<LogMonitorInterface> LogMonitor::call(const char* label)
{
    // The lambda captures this, so the interface is fetched only when the call runs, and any
    // failure of the getter lands in this object's status and errorText.
    return ykFacadeCall<LogMonitorInterface>(status, errorText, platformType,
                                             [this] { return getLogMonitorInterface(); }, label);
}

int LogMonitor::request(unsigned long first, unsigned long second, std::string& message)
{
    return call("LogMonitor::request").run([&](LogMonitorInterface& iface) { return iface.logMonitoringRequest(first, second, message); });
}

int LogMonitor::getListOfTemplates(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::getIndexedTimeInterval(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::getMonitoringPolicyCriteriaList(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::getMonitoringPolicyIDListForContinuous(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::getSynchedMPDetailsForContinuous(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::setCurrentStatus(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::getClinetsUnderLMCloud(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
int LogMonitor::logMonitoringOperation(unsigned long a, unsigned long b, std::string& m) { return request(a, b, m); }
// These two operations fix both request numbers instead of taking them from the caller.
int LogMonitor::getIdFromName(std::string& m) { return request(2, 591059416, m); }
int LogMonitor::updateLMUploadedFileStatus(std::string& m) { return request(2, 591550040, m); }

int LogMonitor::getProperties(unsigned long id, unsigned int type, const std::string& name, std::string& value,
                              std::string& error, void*)
{
    return call("LogMonitor::getProperties").run([&](LogMonitorInterface& iface) { return iface.getProperties(id, type, name, value, error, nullptr); });
}

int LogMonitor::getContents(unsigned long id, unsigned int type, std::vector<std::string>& contents,
                            std::string& error, void* ctx)
{
    clearErrors();
    std::string value;
    // The return value is not used; the branches below read the status member that the backend
    // call writes.
    getProperties(id, type, LM_MONITORING_POLICY_CONTENT, value, error, ctx);
    // A missing content property is not an error here. Status is cleared, contents gets no new
    // entries, and the caller receives 0.
    if (status == YK_PROP_NOT_FOUND) {
        status = 0;
    } else if (status == 0) {
        // The result of ykNoThrow replaces status, so whatever it reports for the parse becomes
        // the method's result.
        status = ykNoThrow(status, errorText, "LogMonitor::getContents", [&] {
            // Pieces are separated by the 0x12 control byte. Each is moved onto the end of
            // contents, so entries already in the vector are kept.
            StringParser parser(value, '\x12');
            for (std::string& piece : parser.getComponents(0)) contents.push_back(std::move(piece));
            return 0;
        });
    }
    return status;
}
