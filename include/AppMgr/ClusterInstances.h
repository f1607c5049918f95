// The instances of the distributed-cluster agent (agent type 64): the
// cluster instance and its kinds (Greenplum, the distributed file systems,
// Hadoop, Cassandra, MongoDB, Splunk). Each is an Instance whose settings
// are named properties of the instance, read through its property cache and
// written through it at once (the rows of AppMgr/rows/ClusterInstanceRows.def).
// None holds data of its own, and constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A getter
// fills its value from the stored text; a setting that is not stored gives
// the row's default with status 0 (where a row keeps the caller's value
// instead, it answers YK_PROP_NOT_FOUND); any other failure leaves the value
// as the caller passed it. Passwords are stored and returned exactly as
// given.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

namespace App {
// Kind of a distributed cluster; stored as its int value.
enum DistributedClusterType : int;
}

// The cluster instance and base of every kind. What a kind is follows the
// stored "Distributed Cluster Type" (absent: 0), not the class:
//   coordinator node  type 1 "Greenplum Master Client Id", 6 "Solr Index
//                     Client Id", 11 and 13 the client id of the first data
//                     access node, any other "Coordinator Node"; written
//                     under the same names, except that 11 and 13 write
//                     "Coordinator Node" (which their read never consults)
//   type name         1 "Greenplum", 2 "Hadoop", 3 "GPFS", 4 "UXFS",
//                     5 "winfs", 6 and 7 "solr", 8 "MongoDB", 9 "Cassandra",
//                     11 "GLUSTERFS", 13 "LUSTREFS", 16 "Splunk", any other
//                     "Unknown"
// The data access nodes are the XML text of an App::DataAccessNodes message,
// stored and returned unchanged; only the coordinator-node read parses it.
class DistributedClusterInstance : public Instance {
public:
    explicit DistributedClusterInstance(unsigned long instanceId);
    ~DistributedClusterInstance() override;

    // ---- Virtual operations added behind those of Instance, in order -----

    // The coordinator node by the stored cluster type (a failed type read
    // counts as type 0 and is not reported). A property absent: 0, status 0.
    // Types 11 and 13 without a usable node (no text, no list, an empty list,
    // text that does not parse): 0 with YK_DB_NODATA.
    virtual int getCoordinatorNode(unsigned long& clientId, void* ctx);
    virtual int setCoordinatorNode(const unsigned long& clientId, void* ctx);
    // The name of the stored cluster type; after a failed read "Unknown" with
    // the read's status.
    virtual int getDistributedBackupClusterTypeName(std::string& name, void* ctx);
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 51)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

    // ---- Plain members -----------------------------------------------------

#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 50)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Any property by name: texts with type code 1 (absent: ""), ints with
    // type code 7 (absent: 0). They hide the property cache's own text
    // accessors.
    int getStringProperty(std::string name, std::string& value, void* ctx);
    int setStringProperty(std::string name, std::string value, void* ctx);
    int getIntProperty(std::string name, int& value, void* ctx);
    int setIntProperty(std::string name, int value, void* ctx);
};

// Greenplum database cluster (type 1). Its coordinator node is the master's
// client id alone, whatever the stored type: absent, YK_PROP_NOT_FOUND with
// the caller's value kept.
class GreenplumInstance : public DistributedClusterInstance {
public:
    explicit GreenplumInstance(unsigned long instanceId);
    ~GreenplumInstance() override;

    int getCoordinatorNode(unsigned long& clientId, void* ctx) override;
    int setCoordinatorNode(const unsigned long& clientId, void* ctx) override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 60)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// The distributed file systems: a cluster instance under the name of its
// kind, with nothing of its own.
class GPFSInstance : public DistributedClusterInstance {
public:
    explicit GPFSInstance(unsigned long instanceId);
    ~GPFSInstance() override;
};

class UXFSInstance : public DistributedClusterInstance {
public:
    explicit UXFSInstance(unsigned long instanceId);
    ~UXFSInstance() override;
};

class GlusterFSInstance : public DistributedClusterInstance {
public:
    explicit GlusterFSInstance(unsigned long instanceId);
    ~GlusterFSInstance() override;
};

class LustreFSInstance : public DistributedClusterInstance {
public:
    explicit LustreFSInstance(unsigned long instanceId);
    ~LustreFSInstance() override;
};

class DistributedWinFSInstance : public DistributedClusterInstance {
public:
    explicit DistributedWinFSInstance(unsigned long instanceId);
    ~DistributedWinFSInstance() override;
};

// Hadoop cluster (type 2): three XML texts kept opaque. The Hadoop
// configuration has no default (absent: YK_PROP_NOT_FOUND, the caller's text
// kept).
class HadoopInstance : public DistributedClusterInstance {
public:
    explicit HadoopInstance(unsigned long instanceId);
    ~HadoopInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 70)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Cassandra cluster (type 9), reached through its gateway node.
class CassandraInstance : public DistributedClusterInstance {
public:
    explicit CassandraInstance(unsigned long instanceId);
    ~CassandraInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 80)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// MongoDB deployment (type 8). The instance id keeps all 64 bits.
class MongoDBInstance : public DistributedClusterInstance {
public:
    explicit MongoDBInstance(unsigned long instanceId);
    ~MongoDBInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 90)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Splunk deployment (type 16): its settings are what the generic accessors
// of the base read and write under its names. The primary node's client id
// is an int.
class SplunkInstance : public DistributedClusterInstance {
public:
    explicit SplunkInstance(unsigned long instanceId);
    ~SplunkInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 100)
#include "AppMgr/rows/ClusterInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};
