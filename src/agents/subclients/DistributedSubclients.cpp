// The distributed subclient classes: the names, the constructors, one
// definition per row of AppMgr/rows/DistributedSubclientRows.def (one call of
// Subclient::RowAccess each), the node-list filling and the cluster-type
// lookup.
#include "AppMgr/DistributedSubclients.h"

#include <cstdint>
#include <string>
#include <vector>

#include "AppMgr/Client.h"
#include "AppMgr/ClusterInstances.h"
#include "QMMessageClasses.h"
#include "agents/subclients/DynamicContent.h"
#include "entities/SubclientInternal.h"

// The extern definition gives each exported const name external linkage, so declarations of it in
// other units bind to this single definition.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#include "AppMgr/names/DistributedSubclientNames.def"

namespace {

// The node list of an App::DataAccessNodes message (index 1, position 1).
constexpr std::uint32_t kDataAccessNodesTag = 518983043u;
constexpr std::uint32_t kNodeListTag = 6051235u;

}  // namespace

// ---------------------------------------------------------------- classes

#define YK_DS_CLASS(Class, Base)                                   \
    Class::Class(unsigned long subclientId) : Base(subclientId) {} \
    Class::~Class() = default;
// CosmosDBSubclient derives from AmazonDynamoDBSubclient and so inherits its getDynamicContent.
YK_DS_CLASS(DistributedSubclient, SubclientConf)
YK_DS_CLASS(GreenplumSubclient, DistributedSubclient)
YK_DS_CLASS(HadoopSubclient, DistributedSubclient)
YK_DS_CLASS(GPFSSubclient, DistributedSubclient)
YK_DS_CLASS(UXFSSubclient, DistributedSubclient)
YK_DS_CLASS(MongoDbSubclient, DistributedSubclient)
YK_DS_CLASS(CassandraSubclient, DistributedSubclient)
YK_DS_CLASS(GlusterFSSubclient, DistributedSubclient)
YK_DS_CLASS(LustreFSSubclient, DistributedSubclient)
YK_DS_CLASS(SplunkSubclient, DistributedSubclient)
YK_DS_CLASS(AmazonDynamoDBSubclient, DistributedSubclient)
YK_DS_CLASS(CosmosDBSubclient, AmazonDynamoDBSubclient)
#undef YK_DS_CLASS

// ---------------------------------------------------------------- table rows

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/DistributedSubclientRows.def"

// ---------------------------------------------------------------- node lists

std::string getAccessNodesFromClientId(std::string nodes)
{
    // Each step that cannot go on returns the input text unchanged: empty text, a message that
    // fails to parse, no node list, an empty list, or a first node without a client id.
    if (nodes.empty()) return nodes;
    App::DataAccessNodes message;
    if (message.unserialize(nodes) != 0) return nodes;
    if (!message.isSet(1, kDataAccessNodesTag, kNodeListTag)) return nodes;
    // Only the first node of the list is looked up and filled.
    std::vector<QMMessageBase>& list = message.getlistobject(1, 1, kDataAccessNodesTag, kNodeListTag, true);
    if (list.empty()) return nodes;
    QMMessageBase& first = list.front();
    if (!first.isSet(0, ykTag::kClientEntityType, ykTag::kClientId)) return nodes;
    // All 64 bits of the id.
    const unsigned long clientId =
        static_cast<unsigned long>(first.getint64(0, ykTag::kClientEntityType, ykTag::kClientId));
    // A zero id, or a node that already carries a client name, returns the text as it is, so text
    // that was filled once is not looked up again.
    if (clientId == 0 || first.isSet(1, ykTag::kClientEntityType, ykTag::kClientName)) return nodes;

    std::string name, hostName;
    // The client is read without a ctx; failures of either getter are ignored and leave an empty
    // name or host name in the node.
    YKClient client(clientId);
    (void)client.getName(name, nullptr);  // an unreadable client leaves the names empty
    (void)client.getNetworkHostname(hostName, nullptr);
    first.setstring(1, 1, name, ykTag::kClientEntityType, ykTag::kClientName);
    first.setstring(2, 5, hostName, ykTag::kClientEntityType, ykTag::kClientHostName);
    std::string filled;
    // If serializing again fails, the caller gets the original text, not a partial one.
    if (message.serialize(filled, false) != 0) return nodes;
    return filled;
}

// An absent property sets the subclient's status to 0 and returns an empty value. Any other read
// error is returned as it is. A stored text is expanded by getAccessNodesFromClientId.
int DistributedSubclient::getSolrIndexNodes(std::string& value, void* ctx)
{
    std::string stored;
    const int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(*this, kSolrIndexClientId,
                                                                                 APPMGR_PROP_STRING, stored,
                                                                                 std::string(), 0, ctx);
    if (status == YK_PROP_NOT_FOUND) {
        value.clear();
        return status_ = 0;
    }
    if (status != 0) return status;
    return guarded("DistributedSubclient::getSolrIndexNodes", [&] {
        // The stored text is moved because it is not needed after the expansion.
        value = getAccessNodesFromClientId(std::move(stored));
        return 0;
    });
}

int DistributedSubclient::getClusterType(unsigned long instanceId, App::DistributedClusterType& type)
{
    // Local status and text: the subclient's own stay as they are.
    int status = 0;
    std::string text;
    // The cluster instance is built from the instanceId argument, not from this subclient, and is
    // asked without a ctx. type holds whatever that call leaves in it.
    ykNoThrow(status, text, "DistributedSubclient::getClusterType", [&] {
        DistributedClusterInstance instance(instanceId);
        return instance.getClusterType(type, nullptr);
    });
    return status;
}

// ---------------------------------------------------------------- cloud databases

int AmazonDynamoDBSubclient::getDynamicContent(std::string& value, void* ctx)
{
    // Uses the same dynamic-content read as CloudAppsSubclient, with errors cleared first.
    clearErrors();
    return guarded("AmazonDynamoDBSubclient::getDynamicContent",
                   [&] { return yksc::readDynamicContent(*this, value, ctx); });
}
