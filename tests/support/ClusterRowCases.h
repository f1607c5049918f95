// Test pieces of the cluster instances, for the unit tests (scriptable back
// end) and the integration tests (reference back end) alike.
//
// The rows of AppMgr/rows/ClusterInstanceRows.def as tb::RowCase values on
// the cluster instance base, each operation called on the row's own class,
// and a maker of each class by name, for the unit walk (scriptable back end)
// and the integration walk (reference back end) alike. A harness makes the
// class of the row being walked: its `extra` (called first for every row)
// notes the row's class, its `make` builds that class.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/ClusterInstances.h"
#include "InstanceFamilyNames.h"
#include "QMMessageClasses.h"
#include "RowCases.h"
#include "VirtualTable.h"

namespace tb {

using ClusterRow = RowCase<DistributedClusterInstance>;

inline std::vector<ClusterRow> clusterRowCases(const std::function<std::string(const char*)>& keyOf)
{
    std::vector<ClusterRow> rows;
#define YK_CASE_ENTITY DistributedClusterInstance
#define YK_CASE_KEY(name) keyOf(#name)
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/ClusterInstanceRows.def"
#include "RowCasesEnd.h"
    return rows;
}

// An object of the named cluster class for the instance id.
inline std::unique_ptr<DistributedClusterInstance> makeClusterInstance(const std::string& cls, unsigned long id)
{
    if (cls == "GreenplumInstance") return std::make_unique<GreenplumInstance>(id);
    if (cls == "HadoopInstance") return std::make_unique<HadoopInstance>(id);
    if (cls == "CassandraInstance") return std::make_unique<CassandraInstance>(id);
    if (cls == "MongoDBInstance") return std::make_unique<MongoDBInstance>(id);
    if (cls == "SplunkInstance") return std::make_unique<SplunkInstance>(id);
    return std::make_unique<DistributedClusterInstance>(id);
}

// The text of an App::DataAccessNodes message listing these client ids.
inline std::string dataAccessNodesText(const std::vector<std::int64_t>& clientIds)
{
    App::DataAccessNodes nodes;
    std::vector<QMMessageBase>& list = nodes.getlistobject(1, 1, 518983043u, 6051235u, true);
    for (std::int64_t id : clientIds) {
        YkEntities::ClientEntity client;
        client.setint64(0, 0, id, ykTag::kClientEntityType, ykTag::kClientId);
        list.push_back(client);
    }
    std::string xml;
    nodes.serializeUTF8(xml);
    return xml;
}

}  // namespace tb
