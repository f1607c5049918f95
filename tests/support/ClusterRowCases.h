// The rows of AppMgr/rows/ClusterInstanceRows.def as tb::RowCase values on
// the cluster instance base, each operation called on the row's own class,
// and a maker of each class by name, for the unit walk (scriptable back end)
// and the integration walk (reference back end) alike. A harness makes the
// class of the row being walked: its `extra` (called first for every row)
// notes the row's class, its `make` builds that class.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/ClusterInstances.h"
#include "RowWalker.h"
#include "VirtualTable.h"

namespace tb {

using ClusterRow = RowCase<DistributedClusterInstance>;

inline std::vector<ClusterRow> clusterRowCases(const std::function<std::string(const char*)>& keyOf)
{
    std::vector<ClusterRow> rows;
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                        \
    rows.push_back(tb::rowGet<DistributedClusterInstance, T>(                                               \
        #Class, #fn, #name, keyOf(#name), code, YkAbsent::absent, static_cast<T>(def), YkHow::how,           \
        [](DistributedClusterInstance& e, T& v) { return static_cast<Class&>(e).fn(v, nullptr); },          \
        tb::tableEntry(&Class::fn)));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg)                                                \
    rows.push_back(tb::rowSet<DistributedClusterInstance, std::decay_t<T>>(                                 \
        #Class, #fn, #name, keyOf(#name), code, YkPit::pit, YkHow::how,                                     \
        [](DistributedClusterInstance& e, std::decay_t<T> v) { return static_cast<Class&>(e).fn(v, nullptr); }, \
        tb::tableEntry(&Class::fn)));
#include "AppMgr/rows/ClusterInstanceRows.def"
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

}  // namespace tb
