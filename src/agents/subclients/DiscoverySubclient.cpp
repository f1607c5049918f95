// The discovery (VUZ) and object-server subclients: one definition per row of
// AppMgr/rows/DiscoverySubclientRows.def, and the id lists.
#include "AppMgr/DiscoverySubclient.h"

#include "agents/subclients/DatabaseSubclientInternal.h"
#include "agents/subclients/IdListCodec.h"

VUZSubclient::VUZSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
VUZSubclient::~VUZSubclient() = default;
ObjectServerSubclient::ObjectServerSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
ObjectServerSubclient::~ObjectServerSubclient() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/DiscoverySubclientRows.def"

// ---------------------------------------------------------------- id lists

namespace {

// The stored text of a list read by name: absent reads as the empty text,
// which holds no id, so the caller's list stays as it was.
template <class Access, class Sc>
int readIdList(Sc& sc, const std::string& name, std::list<unsigned long>& ids, void* ctx)
{
    std::string text;
    const int status = Access::template get<std::string, YkAbsent::Default, YkHow::Plain>(
        sc, name, APPMGR_PROP_STRING, text, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
    if (status == 0) subclients::decodeIdList(text, ids);
    return status;
}

}  // namespace

int VUZSubclient::setAppTypesForDiscover(std::list<unsigned long> ids, void* ctx)
{
    return RowAccess::set<YkPit::Keep, std::string>(*this, ykscd::YK_VUZ_DISCOVER_AGENTS, APPMGR_PROP_STRING,
                                                    subclients::encodeIdList(ids), ctx);
}

int VUZSubclient::getAppTypesForDiscover(std::list<unsigned long>& ids, void* ctx)
{
    return readIdList<RowAccess>(*this, ykscd::YK_VUZ_DISCOVER_AGENTS, ids, ctx);
}

int VUZSubclient::setAppgroupsForDiscover(std::list<unsigned long> ids, void* ctx)
{
    return RowAccess::set<YkPit::Keep, std::string>(*this, ykscd::YK_VUZ_DISCOVER_APPGROUP, APPMGR_PROP_STRING,
                                                    subclients::encodeIdList(ids), ctx);
}

int VUZSubclient::getAppgroupsForDiscover(std::list<unsigned long>& ids, void* ctx)
{
    return readIdList<RowAccess>(*this, ykscd::YK_VUZ_DISCOVER_APPGROUP, ids, ctx);
}
