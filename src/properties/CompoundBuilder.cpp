// The compound-record builder: one row per compound type code, naming how its
// record is made from a stored name, value and id, and the class it is
// destroyed as.
#include <new>
#include <string>

#include "AppMgr/DerivedProperties.h"

namespace {

using MakeRecord = ApplProperty* (*)(const std::string& name, int type, const std::string& value,
                                     unsigned long long id);

// Each maker states which of the given values its record keeps.
template <class R>
ApplProperty* fromNameTypeValue(const std::string& name, int type, const std::string& value, unsigned long long)
{
    return new R(name, type, value);
}

template <class R>
ApplProperty* fromNameValue(const std::string& name, int, const std::string& value, unsigned long long)
{
    return new R(name, value);
}

template <class R>
ApplProperty* keepingId(const std::string& name, int type, const std::string& value, unsigned long long id)
{
    R* record = new R(name, type, value, static_cast<int>(id));
    record->setPropId(id);
    return record;
}

// Records have no virtual destructor: each is destroyed as its own class.
template <class R>
void destroyAs(const ApplProperty* record)
{
    delete static_cast<const R*>(record);
}

struct CompoundClass {
    int type;
    MakeRecord make;
    void (*destroy)(const ApplProperty*);
};

// One row per compound type code: how its record is made, and the class it
// is destroyed as.
#define YK_COMPOUND(code, maker, R) {code, maker<R>, destroyAs<R>}
constexpr CompoundClass kCompoundClasses[] = {
    YK_COMPOUND(APPMGR_PROP_LOTUS_NOTES_DOC, fromNameTypeValue, LotusNotesDocProperty),
    YK_COMPOUND(APPMGR_PROP_LOTUS_NOTES_DB, fromNameTypeValue, LotusNotesDBProperty),
    YK_COMPOUND(APPMGR_PROP_EXCHANGE_MBOX, keepingId, ExchangeMBoxProperty),
    YK_COMPOUND(APPMGR_PROP_EXCHANGE_DB, fromNameTypeValue, ExchangeDBProperty),
    YK_COMPOUND(APPMGR_PROP_SHAREPOINT_DB, fromNameTypeValue, SharePointDBProperty),
    YK_COMPOUND(APPMGR_PROP_SHAREPOINT_DOC, fromNameTypeValue, SharePointDocProperty),
    YK_COMPOUND(APPMGR_PROP_SHAREPOINT_V2_DB, fromNameTypeValue, SharePointV2DBProperty),
    YK_COMPOUND(APPMGR_PROP_SYBASE, fromNameValue, SybaseProperty),
    YK_COMPOUND(APPMGR_PROP_ORACLE_RAC_DB, fromNameValue, OracleRACDBProperty),
    YK_COMPOUND(APPMGR_PROP_MSSQL_DB, fromNameValue, MSSQLDBProperty),
    YK_COMPOUND(APPMGR_PROP_MSSQL_FFG, fromNameValue, MSSQLFFGProperty),
    YK_COMPOUND(APPMGR_PROP_MYSQL, fromNameValue, MySqlProperty),
    YK_COMPOUND(APPMGR_PROP_VIRTUAL_SERVER, keepingId, VirtualServerProperty),
    YK_COMPOUND(APPMGR_PROP_POSTGRESQL, fromNameValue, PostgreSqlProperty),
    YK_COMPOUND(APPMGR_PROP_SYBASE_IQ, fromNameValue, SybaseIQProperty),
    YK_COMPOUND(APPMGR_PROP_SYMBOLIC_LINK, fromNameValue, SymbolicLinkProperty),
    YK_COMPOUND(APPMGR_PROP_DAG_MEMBER_SERVER, fromNameTypeValue, DAGMemberServerProperty),
    YK_COMPOUND(APPMGR_PROP_DAG_DB, fromNameTypeValue, DAGDBProperty),
    YK_COMPOUND(APPMGR_PROP_CLOUD_CONNECTOR, keepingId, CloudConnectorProperty),
    YK_COMPOUND(APPMGR_PROP_CLOUD_CONNECTOR_2, keepingId, CloudConnectorProperty),
};
#undef YK_COMPOUND

const CompoundClass* compoundClassOf(long type)
{
    for (const CompoundClass& c : kCompoundClasses) {
        if (c.type == type)
            return &c;
    }
    return nullptr;
}

}  // namespace

ApplProperty* buildCompoundProperty(const std::string& name, int type, const std::string& value,
                                    unsigned long long id)
{
    const CompoundClass* c = compoundClassOf(type);
    if (c == nullptr)
        return nullptr;
    try {
        return c->make(name, type, value, id);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool destroyCompoundProperty(const ApplProperty* record)
{
    const CompoundClass* c = record != nullptr ? compoundClassOf(record->getType()) : nullptr;
    if (c == nullptr)
        return false;
    c->destroy(record);
    return true;
}
