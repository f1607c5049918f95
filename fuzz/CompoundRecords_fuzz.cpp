// Every compound record reads an arbitrary value text without crashing, and a
// record rewritten by a setter holds a canonical text: reading and rewriting
// it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/PropBuilder.h"

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Builds the record of `type` from the text, reads it, rewrites it twice and
// checks that the second rewrite keeps the first one's text.
template <class R, class Rewrite>
R& roundTrip(PropertyPtr& holder, int type, const std::string& text, Rewrite rewrite,
             bool canonical = true)
{
    holder.reset(buildCompoundProperty("fuzz", type, text, 1));
    check(holder != nullptr);
    check(holder->getType() == type);
    R* record = static_cast<R*>(holder.get());  // the class of the type code
    record->initProperty();
    rewrite(*record);
    const std::string once = record->getValueString();
    rewrite(*record);
    check(!canonical || record->getValueString() == once);
    return *record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PropertyPtr p;

    roundTrip<LotusNotesDocProperty>(p, 101, text, [](auto& r) { r.setReplicaId(r.getReplicaId()); });
    roundTrip<LotusNotesDBProperty>(p, 102, text, [](auto& r) { r.setDBIID(r.getDBIID()); });
    roundTrip<ExchangeMBoxProperty>(p, 111, text, [](auto& r) { r.setContainer(r.getContainer()); });
    roundTrip<ExchangeDBProperty>(p, 112, text, [](auto& r) { r.setLogPath(r.getLogPath()); });
    roundTrip<SharePointDBProperty>(p, 113, text, [](auto& r) { r.setPrefix(r.getPrefix()); });
    roundTrip<SharePointDocProperty>(p, 114, text, [](auto& r) { r.setContentAutoDiscovered(); });
    roundTrip<SharePointV2DBProperty>(p, 115, text, [](auto& r) { r.setDataType(r.getDataType()); });
    roundTrip<SybaseProperty>(p, 116, text, [](auto& r) { r.setOwner(r.getOwner()); });
    roundTrip<MSSQLDBProperty>(p, 118, text, [](auto& r) { r.setDBId(r.getDBId()); });
    roundTrip<MSSQLFFGProperty>(p, 119, text, [](auto& r) { r.setFileType(r.isFileType()); });
    roundTrip<MySqlProperty>(p, 120, text, [](auto& r) { r.setDatabaseSize(r.getDatabaseSize()); });
    roundTrip<VirtualServerProperty>(p, 121, text, [](auto& r) { r.setGuestOS(r.getGuestOS()); });
    roundTrip<PostgreSqlProperty>(p, 122, text, [](auto& r) { r.setCreationTime(r.getCreationTime()); });
    roundTrip<SybaseIQProperty>(p, 123, text, [](auto& r) { r.setSegmentType(r.getSegmentType()); });
    roundTrip<DAGMemberServerProperty>(p, 125, text, [](auto& r) { r.setSelectedForDAGClient(); });
    roundTrip<CloudConnectorProperty>(p, 134, text, [](auto& r) { r.setDomainName(r.getDomainName()); });
    roundTrip<CloudConnectorProperty>(p, 135, text, [](auto& r) { r.setProvider(r.getProvider()); });
    check(CloudConnectorProperty("fuzz", 135, text, 0).getEnterpriseAccountUser().size() <= text.size());

    // The DAG database record writes its text unencoded, so a rewrite need not be canonical.
    roundTrip<DAGDBProperty>(p, 126, text, [](auto& r) { r.setAssociatedServer(r.getAssociatedServer()); }, false);
    (void)DAGDBProperty(text, 126, text).getDBName();

    // Records of their own format: equal-length lists, and a rewrite that reads back the same.
    roundTrip<OracleRACDBProperty>(p, 117, text, [](auto& r) {
        OracleRACDBProperty::List a, b, c;
        r.GetValue(a, b, c);
        check(a.size() == b.size() && b.size() == c.size());
        r.setValue(a, b, c);
    });
    roundTrip<SymbolicLinkProperty>(p, 124, text, [](auto& r) {
        SymbolicLinkProperty::List items;
        r.GetValue(items);
        r.setAssociations(items);
    });
    return 0;
}
