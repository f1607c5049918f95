// The SQL Server instances: a server instance and an availability group.
// Their settings are rows of the Oracle / SQL Server instance table; the
// server instance adds the name, validation-status and cloud-proxy rules.
#include "AppMgr/MsSqlInstances.h"

#include <cstdlib>

#include "AppMgr/ApplicationType.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/NameResolvers.h"
#include "AppMgr/ykGlobalParam.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "FXString.h"
#include "agents/instances/FamilyNames.h"
#include "entities/PropertyEntity.h"

// Keys the SQL Server instance stores without a constant of the name table.
namespace ykfam {
static const std::string kMsSqlUserName = "MSSQL username";
static const std::string kMsSqlPassword = "MSSQL password";
static const std::string kUseSnapshotWriter = "Use Snapshot Writer";
static const std::string kMsSqlOverrideGlobalAuth = "MSSQL Override Global Authentication";
static const std::string kMsSqlUseWindowsAuth = "MSSQL Use Windows Authentication";
}  // namespace ykfam

namespace {

// What follows the server name in the name of an Analysis Services instance.
constexpr const char* kAnalysisServices = "Analysis Services";

// Bits of the instance status mask.
constexpr long kNotValidatedBit = 0x1;
constexpr long kValidationPendingBit = 0x2;

// Why an instance is not validated, by its server type.
constexpr unsigned int kReasonAzure = 0x1E0001B3;
constexpr unsigned int kReasonAws = 0x1E0001B2;
constexpr unsigned int kReasonOnPremises = 0x1E0001B4;

// The SQL Server agent type, whose settings the cloud proxy list falls back to.
constexpr unsigned long kMsSqlAgentType = 81;

// The status mask of its stored text: leading blanks skipped, digits up to
// the first other character, 0 without digits.
long statusMask(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The domain-wide switch of the status checks: on unless the global
// parameter is stored as a number that reads 0. Its read status is not
// looked at: a parameter that cannot be read leaves the checks on.
bool statusChecksEnabled(void* ctx)
{
    YKGlobalParam param;
    int enabled = 1;
    param.GetInstanceStatusCheckEnable(enabled, ctx);
    return enabled != 0;
}

unsigned int notValidatedReason(const std::string& serverType)
{
    if (FXString::CompareNoCase(serverType, "Azure DataBase Engine") == 0 ||
        FXString::CompareNoCase(serverType, "Azure Managed DataBase Engine") == 0)
        return kReasonAzure;
    if (FXString::CompareNoCase(serverType, "Aws DataBase Engine") == 0) return kReasonAws;
    return kReasonOnPremises;
}

// The SQL Server agent type's cloud proxy servers for a client: its own
// "Cloud Proxy Servers", or, where it has none, the client's proxy servers.
int agentTypeCloudProxyServers(unsigned long clientId, std::wstring& servers, void* ctx)
{
    ApplicationTypeMSSQL agentType(clientId, kMsSqlAgentType);
    return agentType.getCloudProxyServers(servers, ctx);
}

}  // namespace

MsSqlInstance::MsSqlInstance(unsigned long instanceId) : Instance(instanceId) {}

MsSqlInstance::~MsSqlInstance() = default;

// Instance's own record code reads the held name, never this override, so
// renaming compares against the full stored name.
int MsSqlInstance::getInstanceName(std::string& name, void* ctx)
{
    std::string full;
    const int status = Instance::getInstanceName(full, ctx);
    if (status != 0) return status;
    return guarded("MsSqlInstance::getInstanceName", [&] {
        name = parseInstanceName(std::move(full));
        return 0;
    });
}

// The suffix is dropped with the one character in front of it, whatever
// that is (normally the separating blank).
std::string MsSqlInstance::parseInstanceName(std::string name)
{
    const std::string::size_type at = name.find(kAnalysisServices);
    if (at == std::string::npos || at == 0) return name;
    name.resize(at - 1);
    return name;
}

int MsSqlInstance::getSqlName(std::string& name, void* ctx) { return getInstanceName(name, ctx); }

int MsSqlInstance::setSqlName(const std::string& name, void* ctx) { return setInstanceName(name, ctx); }

// lookup tells a stored "DataBase Engine" (0) from the default
// (YK_PROP_NOT_FOUND); once the cache answered it is 0 even on failure.
int MsSqlInstance::getServerType(std::string& type, int& lookup, void* ctx)
{
    const int status = rowGet<std::string, YkAbsent::Keep>(ykfam::YK_MSSQL_SERVER_TYPE, APPMGR_PROP_STRING, type,
                                                           std::string(), 0, ctx);
    lookup = 0;
    if (status != YK_PROP_NOT_FOUND) return status;
    lookup = YK_PROP_NOT_FOUND;
    // The cache is loaded and lacks the type: the one-text form gives the
    // default with status 0.
    return getServerType(type, ctx);
}

// A failed write answers 0 like a failed read; its status stays stored.
int MsSqlInstance::SetInstanceValidationPending(void* ctx)
{
    std::string text;
    if (getInstanceStatus(text, ctx) != 0) return 0;
    const unsigned long mask = static_cast<unsigned long>(statusMask(text) | kValidationPendingBit);
    std::string stored;
    BasicConversion::toString(mask, stored);
    return setInstanceStatus(stored, ctx) == 0 ? 1 : 0;
}

int MsSqlInstance::IsInstanceValidated(unsigned int& reason, void* ctx)
{
    reason = 0;
    if (!statusChecksEnabled(ctx)) return 1;
    std::string text;
    if (getInstanceStatus(text, ctx) != 0) return 1;
    if ((statusMask(text) & kNotValidatedBit) == 0) return 1;
    // A server type that cannot be read stays empty: the on-premises reason.
    std::string serverType;
    getServerType(serverType, ctx);
    reason = notValidatedReason(serverType);
    return 0;
}

// 1 when nothing stands in the way (also when the status cannot be read),
// 0 while validation is pending.
int MsSqlInstance::IsInstanceValidationPending(void* ctx)
{
    if (!statusChecksEnabled(ctx)) return 1;
    std::string text;
    if (getInstanceStatus(text, ctx) != 0) return 1;
    return (statusMask(text) & kValidationPendingBit) != 0 ? 0 : 1;
}

int MsSqlInstance::getCloudProxyServers(std::wstring& servers, void* ctx)
{
    std::string nodes;
    const int status = getCloudDBAccessNodes(nodes, ctx);
    if (status != 0) return status;
    if (nodes.empty()) return getCloudProxyServersFromPLXLevel(servers, ctx);
    return guarded("MsSqlInstance::getCloudProxyServers", [&] {
        servers = FXString::ToWstring(nodes);
        return 0;
    });
}

// The client lookup's status is stored in the object; the agent type's read
// is answered without being stored.
int MsSqlInstance::getCloudProxyServersFromPLXLevel(std::wstring& servers, void* ctx)
{
    unsigned long clientId = 0;
    const int found = guarded("MsSqlInstance::getCloudProxyServersFromPLXLevel", [&] {
        ClientFromInstanceId query;
        const int status = query.getClientId(getInstanceId(), clientId, ctx);
        if (status != 0) errorText_ = query.getErrorString();
        return status;
    });
    if (found != 0) return found;
    int answer = 0;
    ykNoThrow(answer, errorText_, "MsSqlInstance::getCloudProxyServersFromPLXLevel",
              [&] { return agentTypeCloudProxyServers(clientId, servers, ctx); });
    return answer;
}

int MsSqlInstance::setCloudProxyServers(const std::wstring& servers, void* ctx)
{
    std::string nodes;
    const int converted = guarded("MsSqlInstance::setCloudProxyServers", [&] {
        nodes = FXString::ToString(servers);
        return 0;
    });
    if (converted != 0) return converted;
    return setCloudDBAccessNodes(nodes, ctx);
}

// A read as of a past time must not store today's default: only a read of
// the present writes it back. The write-back's failure is not reported (the
// answer stays 0 with value 0), but its error text stays in the object.
int MsSqlInstance::getMSSQLUseWindowsAuth(unsigned long& value, void* ctx)
{
    const int status = rowGet<unsigned long, YkAbsent::Keep>(ykfam::kMsSqlUseWindowsAuth, APPMGR_PROP_ULONG, value,
                                                              0UL, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    value = YK_DEFAULT_ULONG_PROP_VALUE;
    if (getRefTime() == nullptr) setMSSQLUseWindowsAuth(value, ctx);
    return status_ = 0;
}

MSSQLAGInstance::MSSQLAGInstance(unsigned long instanceId) : Instance(instanceId) {}

MSSQLAGInstance::~MSSQLAGInstance() = default;

// As Instance::setProperties, but on the object's own interface getter and
// the availability-group write.
int MSSQLAGInstance::setProperties(const PropertiesList& list, void* ctx, int* change)
{
    YkBackendCall<InstInterface> call = instCall(YK_ACCESS_WRITE, "MSSQLAGInstance::setProperties");
    call.directRoad();
    return ykentity::writeProperties(*this, *this, std::move(call), list, [&](InstInterface& iface) {
        return iface.writeAGInstanceProperties(instanceId_, list.getList(), preservePIT_, errorText_, ctx, change);
    });
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MsSqlInstance YK_ROW_SELECTED
#define YK_ROW_IN_MSSQLAGInstance YK_ROW_SELECTED
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
