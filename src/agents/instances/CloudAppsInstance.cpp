// The cloud-app instance base: its rows, the short and display names of the
// instance type, the proxy pair over Instance's cloud access nodes, the
// region end points as a list, and the Cosmos DB instance.
#include <cstddef>
#include <strings.h>

#include "AppMgr/CloudAppInstances.h"
#include "agents/instances/FamilyNames.h"
#include "agents/instances/VirtualServerShapes.h"

namespace {

// The host of the Azure blob service: a type-6 instance whose host URL is
// this name (in any case) serves blob storage, any other file storage.
const char* const kAzureBlobHost = "blob.core.windows.net";

// The short name of an instance type ("" for a type without one).
const char* shortNameOf(std::uint32_t type)
{
    switch (type) {
    case 3: return "SF";
    case 4: return "RDS";
    case 5: case 6: case 14: case 15: case 20: case 21: case 24: case 25: return "Cloud";
    case 8: return "ODCS";
    case 9: return "OJS";
    case 10: return "OMS";
    case 11: return "OACS";
    case 13: return "OSOA";
    case 19: return "OCIDB";
    case 22: return "DynamoDB";
    case 23: return "CosmosDBCore";
    case 26: return "Redshift";
    case 27: return "DocumentDB";
    case 32: return "AzureTableStorage";
    case 33: case 34: return "Git";
    case 37: return "Spanner";
    default: return "";
    }
}

// The display name a type falls back to when none is stored (type 6 is
// decided by its host URL, not here).
const char* fallbackDisplayNameOf(std::uint32_t type)
{
    switch (type) {
    case 5: return "Amazon S3";
    case 14: return "Oracle Storage Service";
    case 20: return "Google Cloud";
    case 21: return "Azure Data Lake Storage Gen2";
    case 24: return "IBM Cloud Object Storage";
    case 25: return "Alibaba Cloud OSS";
    default: return "";
    }
}

bool isRegionSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void regexTokenize(const std::string& text, const std::regex& separators, std::vector<std::string>& items)
{
    items.clear();
    std::sregex_token_iterator piece(text.begin(), text.end(), separators, -1);
    for (const std::sregex_token_iterator end; piece != end; ++piece)
        if (piece->length() > 0) items.push_back(piece->str());
}

CloudAppsInstance::CloudAppsInstance(unsigned long instanceId) : Instance(instanceId) {}

CloudAppsInstance::~CloudAppsInstance() = default;

void CloudAppsInstance::splitRegionEndPoints(const std::string& text, std::vector<std::string>& items)
{
    items.clear();
    std::size_t start = 0;
    const std::size_t size = text.size();
    while (start < size) {
        while (start < size && isRegionSeparator(text[start])) ++start;
        std::size_t stop = start;
        while (stop < size && !isRegionSeparator(text[stop])) ++stop;
        if (stop > start) items.emplace_back(text, start, stop - start);
        start = stop;
    }
}

int CloudAppsInstance::getRegionEndPoints(std::vector<std::string>& endPoints, void* ctx)
{
    return guarded("CloudAppsInstance::getRegionEndPoints", [&] {
        std::string text;
        const int status = CloudAppsInstance::getRegionEndPoints(text, ctx);
        splitRegionEndPoints(text, endPoints);
        return status;
    });
}

int CloudAppsInstance::getInstanceTypeName(std::string& name, void* ctx)
{
    clearErrors();
    name.clear();
    App::CloudAppsInstanceType type = App::CloudAppsInstanceType(0);
    CloudAppsInstance::getInstanceType(type, ctx);  // its status stays in the status word
    name = shortNameOf(type);
    return 0;
}

int CloudAppsInstance::getInstanceTypeDisplayName(std::string& name, void* ctx)
{
    clearErrors();
    name.clear();
    const int status = rowGet<std::string, YkAbsent::Default>(ykfam::YK_CLOUDAPPS_INST_TYPE_DISP_NAME,
                                                              APPMGR_PROP_STRING, name, std::string(), 0, ctx);
    if (!name.empty()) return status;
    App::CloudAppsInstanceType type = App::CloudAppsInstanceType(0);
    CloudAppsInstance::getInstanceType(type, ctx);
    if (type == App::CLOUDAPPS_AZURE) {
        std::string host;
        rowGet<std::string, YkAbsent::Default>(ykfam::YK_AZURE_HOSTRUL, APPMGR_PROP_STRING, host, std::string(), 0,
                                               ctx);
        name = strcasecmp(host.c_str(), kAzureBlobHost) == 0 ? "Azure Blob" : "Azure File";
    } else {
        name = fallbackDisplayNameOf(type);
    }
    return getStatus();
}

int CloudAppsInstance::getProxyServers(std::string& value, void* ctx) { return getCloudDBAccessNodes(value, ctx); }

int CloudAppsInstance::setProxyServers(const std::string& value, void* ctx)
{
    return setCloudDBAccessNodes(value, ctx);
}

CosmosDBInstance::CosmosDBInstance(unsigned long instanceId) : CloudAppsInstance(instanceId) {}

CosmosDBInstance::~CosmosDBInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_CloudAppsInstance YK_ROW_SELECTED
#define YK_ROW_IN_CosmosDBInstance YK_ROW_SELECTED
#include "AppMgr/rows/CloudInstanceRows.def"
