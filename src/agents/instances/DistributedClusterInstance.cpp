// The distributed-cluster instance: cluster type, coordinator node, data
// access nodes, the type name and the generic accessors by name.
#include "AppMgr/ClusterInstances.h"

#include <cstdint>

#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/appMgrStructDefines.h"
#include "QMMessageClasses.h"
#include "agents/instances/FamilyNames.h"

namespace {

// The node list of an App::DataAccessNodes message (field 1).
constexpr std::uint32_t kDataAccessNodesTag = 518983043u;
constexpr std::uint32_t kNodeListTag = 6051235u;

// The data access nodes when none are stored.
const char* const kNoDataAccessNodes = "<App_DataAccessNodes />";

// The cluster types whose coordinator node is kept elsewhere.
constexpr int kGreenplum = 1;
constexpr int kSolrIndexed = 6;
constexpr int kGlusterFS = 11;
constexpr int kLustreFS = 13;

const char* clusterTypeName(int type)
{
    switch (type) {
    case 1: return "Greenplum";
    case 2: return "Hadoop";
    case 3: return "GPFS";
    case 4: return "UXFS";
    case 5: return "winfs";
    case 6:
    case 7: return "solr";
    case 8: return "MongoDB";
    case 9: return "Cassandra";
    case 11: return "GLUSTERFS";
    case 13: return "LUSTREFS";
    case 16: return "Splunk";
    default: return "Unknown";
    }
}

// The property that holds the coordinator node of a cluster type (types 11
// and 13 read theirs from the data access nodes but write it here).
const std::string& coordinatorProperty(int type)
{
    switch (type) {
    case kGreenplum: return ykfam::YK_GREENPLUM_MASTER_CLIENTID;
    case kSolrIndexed: return ykfam::YK_SOLR_INDEX_CLIENTID;
    default: return ykfam::YK_DFS_COORDINATOR_NODE;
    }
}

// The client id of the first data access node in text; false when the text
// does not parse or holds no node.
bool firstDataAccessNode(const std::string& text, unsigned long& clientId)
{
    App::DataAccessNodes nodes;
    (void)nodes.unserialize(text);
    if (!nodes.isSet(1, kDataAccessNodesTag, kNodeListTag)) return false;
    const std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, kDataAccessNodesTag, kNodeListTag, false);
    if (list.empty()) return false;
    // All 64 bits of the id.
    clientId = static_cast<unsigned long>(list.front().getint64(0, ykTag::kClientEntityType, ykTag::kClientId));
    return true;
}

}  // namespace

DistributedClusterInstance::DistributedClusterInstance(unsigned long instanceId) : Instance(instanceId) {}

DistributedClusterInstance::~DistributedClusterInstance() = default;

int DistributedClusterInstance::getCoordinatorNode(unsigned long& clientId, void* ctx)
{
    clearErrors();
    App::DistributedClusterType type = App::DistributedClusterType(0);
    (void)getClusterType(type, ctx);  // a failed read counts as type 0
    const int kind = type;
    if (kind != kGlusterFS && kind != kLustreFS)
        return readInstanceProperty<unsigned long>(coordinatorProperty(type), APPMGR_PROP_ULONG, clientId,
                                                   YK_DEFAULT_ULONG_PROP_VALUE, ctx);

    std::string text;
    const int status = readInstanceProperty<std::string>(ykfam::YK_PROP_DATA_ACCESS_NODES, APPMGR_PROP_STRING, text,
                                                         std::string(kNoDataAccessNodes), ctx);
    if (status != 0) return status;
    const int parsed = guarded("DistributedClusterInstance::getCoordinatorNode", [&] {
        return firstDataAccessNode(text, clientId) ? 0 : YK_DB_NODATA;
    });
    if (parsed == YK_DB_NODATA) clientId = 0;
    return parsed;
}

int DistributedClusterInstance::setCoordinatorNode(const unsigned long& clientId, void* ctx)
{
    clearErrors();
    App::DistributedClusterType type = App::DistributedClusterType(0);
    (void)getClusterType(type, ctx);  // a failed read counts as type 0
    return writeInstanceProperty(coordinatorProperty(type), APPMGR_PROP_ULONG, clientId, ctx);
}

int DistributedClusterInstance::getDistributedBackupClusterTypeName(std::string& name, void* ctx)
{
    App::DistributedClusterType type = App::DistributedClusterType(0);
    const int status = getClusterType(type, ctx);
    name = clusterTypeName(type);
    return status;
}

int DistributedClusterInstance::getStringProperty(std::string name, std::string& value, void* ctx)
{
    return readInstanceProperty<std::string>(name, APPMGR_PROP_STRING, value, YK_DEFAULT_STR_PROP_VALUE, ctx);
}

int DistributedClusterInstance::setStringProperty(std::string name, std::string value, void* ctx)
{
    return writeInstanceProperty(name, APPMGR_PROP_STRING, value, ctx);
}

int DistributedClusterInstance::getIntProperty(std::string name, int& value, void* ctx)
{
    return readInstanceProperty<int>(name, APPMGR_PROP_INT, value, YK_DEFAULT_INT_PROP_VALUE, ctx);
}

int DistributedClusterInstance::setIntProperty(std::string name, int value, void* ctx)
{
    return writeInstanceProperty(name, APPMGR_PROP_INT, value, ctx);
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_DistributedClusterInstance YK_ROW_SELECTED
#include "AppMgr/rows/ClusterInstanceRows.def"
