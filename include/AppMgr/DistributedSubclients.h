// The subclient classes of distributed clusters (application type 64) and of
// two cloud databases: a content-bearing subclient with two node lists and
// the lookup of its cluster's kind, and one class per kind of cluster.
//
// Every setting is one named property of the subclient (the rows of
// AppMgr/rows/DistributedSubclientRows.def): a getter reads it from the
// property cache, a setter writes it through to the back end; each clears the
// errors first, stores its status and returns it; absent values give the
// row's default with status 0, other failures leave the output as it was.
//
// Node lists are the XML text of an App::DataAccessNodes message, written
// with code 10. getSolrIndexNodes fills the client name and host name of the
// first node from its client id (ykAccessNodesFromClientId); the data access
// nodes come back as stored.
//
// Class tree (cluster type of the instance the factory reads):
//   DistributedSubclient (any other) > GreenplumSubclient (1), HadoopSubclient
//     (2), GPFSSubclient (3), UXFSSubclient (4), MongoDbSubclient (8),
//     CassandraSubclient (9), GlusterFSSubclient (11), LustreFSSubclient (13),
//     SplunkSubclient (16), AmazonDynamoDBSubclient (cloud type 22) >
//     CosmosDBSubclient (cloud type 23)
#pragma once

#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/rows/YkRows.h"

namespace App {
enum DistributedClusterType : int;
}  // namespace App

// ---- Names: the keys of the distributed subclients.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/DistributedSubclientNames.def"

// The node-list text with the client name and host name of its first node
// filled in from that node's client id (all 64 bits), read from the client.
// Any text it cannot fill (empty, unparsable, no node, no or a zero id, a
// name already set) and a text whose re-serialisation fails come back
// unchanged; a client that cannot be read gives empty names.
std::string getAccessNodesFromClientId(std::string nodes);

// ---- Declarations of each class's rows.
#define YK_ROWS_KEEP
#define YK_DS_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == YK_DS_RUN)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_IN(Class, YK_DS_VIRTUAL int fn(T& value, void* ctx);)
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_ROW_IN(Class, YK_DS_VIRTUAL int fn(T value, void* ctx);)
#define YK_ROW_OWN(Class, fn, params) YK_ROW_IN(Class, int fn params;)

class DistributedSubclient : public SubclientConf {
public:
    explicit DistributedSubclient(unsigned long subclientId);
    ~DistributedSubclient() override;
#define YK_ROW_IN_DistributedSubclient YK_ROW_SELECTED
#undef YK_DS_VIRTUAL
#define YK_DS_VIRTUAL virtual
#define YK_DS_RUN 1
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_DS_VIRTUAL
#define YK_DS_VIRTUAL
#undef YK_DS_RUN
#define YK_DS_RUN 0
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_ROW_IN_DistributedSubclient
    // The cluster type of the given instance, read through a
    // DistributedClusterInstance (absent: 0 with status 0). Neither clears
    // nor stores this subclient's status and error text.
    int getClusterType(unsigned long instanceId, App::DistributedClusterType& type);
};

// The kinds that add nothing: callers tell the cluster by the class.
#define YK_DS_CLASS(Class, Base)                   \
    class Class : public Base {                    \
    public:                                        \
        explicit Class(unsigned long subclientId); \
        ~Class() override;                         \
    };
YK_DS_CLASS(GreenplumSubclient, DistributedSubclient)
YK_DS_CLASS(UXFSSubclient, DistributedSubclient)
YK_DS_CLASS(MongoDbSubclient, DistributedSubclient)
YK_DS_CLASS(GlusterFSSubclient, DistributedSubclient)
YK_DS_CLASS(LustreFSSubclient, DistributedSubclient)
#undef YK_DS_CLASS

class HadoopSubclient : public DistributedSubclient {
public:
    explicit HadoopSubclient(unsigned long subclientId);
    ~HadoopSubclient() override;
#define YK_ROW_IN_HadoopSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_ROW_IN_HadoopSubclient
};

class GPFSSubclient : public DistributedSubclient {
public:
    explicit GPFSSubclient(unsigned long subclientId);
    ~GPFSSubclient() override;
#define YK_ROW_IN_GPFSSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_ROW_IN_GPFSSubclient
};

class CassandraSubclient : public DistributedSubclient {
public:
    explicit CassandraSubclient(unsigned long subclientId);
    ~CassandraSubclient() override;
#define YK_ROW_IN_CassandraSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_ROW_IN_CassandraSubclient
};

class SplunkSubclient : public DistributedSubclient {
public:
    explicit SplunkSubclient(unsigned long subclientId);
    ~SplunkSubclient() override;
#define YK_ROW_IN_SplunkSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_ROW_IN_SplunkSubclient
};

// Cloud databases. getDynamicContent: the stored text; absent, the default
// XML for the default subclient of its backup set (asked first: a failed
// lookup is answered before any property is read) and YK_PROP_NOT_FOUND, the
// text untouched, for any other.
class AmazonDynamoDBSubclient : public DistributedSubclient {
public:
    explicit AmazonDynamoDBSubclient(unsigned long subclientId);
    ~AmazonDynamoDBSubclient() override;
#define YK_ROW_IN_AmazonDynamoDBSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DistributedSubclientRows.def"
#undef YK_ROW_IN_AmazonDynamoDBSubclient
};

class CosmosDBSubclient : public AmazonDynamoDBSubclient {
public:
    explicit CosmosDBSubclient(unsigned long subclientId);
    ~CosmosDBSubclient() override;
};

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_DS_VIRTUAL
#undef YK_DS_RUN
