// The replication agent types: credentials per application, the settings of
// each Oracle instance (keys formed at run time), the device-detection
// account (rows of ReplicationAppTypeRows.def), and the listings that scan
// the names of the loaded properties.
#include "agents/apptypes/AppTypeUnit.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeReplication, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeUnixReplication, ApplicationTypeReplication)

#include "AppMgr/rows/ReplicationAppTypeRows.def"
// The later includes of the table are for its Oracle settings alone: they
// define no class's rows.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED

namespace {

// The application a credentials property belongs to. A name that ends in
// " credentials" names the application before that suffix, so an application
// whose own name holds "credentials" comes back whole. Any other name holding
// "credentials" at position at loses the character in front of it (the
// separator where there is one); at 0 gives the whole name.
std::string credentialsOwner(const std::string& name, size_t at)
{
    const std::string& word = local::YK_PROP_REP_CREDENTIALS;
    const size_t suffix = word.size() + 1;
    if (name.size() >= suffix && name.compare(name.size() - word.size(), word.size(), word) == 0 &&
        name[name.size() - suffix] == YK_APPTYPE_PROP_DELIM)
        return name.substr(0, name.size() - suffix);
    return at == 0 ? name : name.substr(0, at - 1);
}

}  // namespace

int ApplicationTypeReplication::setAppCredentials(const std::string& appName, const std::string& credentials,
                                                  void* ctx)
{
    return guarded("ApplicationTypeReplication::setAppCredentials", [&] {
        return rowSet<std::string>(appName + YK_APPTYPE_PROP_DELIM + local::YK_PROP_REP_CREDENTIALS,
                                   APPMGR_PROP_STRING, credentials, ctx);
    });
}

// Both listings load first (any status but 0, the back end's no-data 100
// included, is returned with nothing appended), then walk the cache in its
// order, matching case-sensitively, and append.
int ApplicationTypeReplication::getAppCredentialsList(PropertiesList& list, void* ctx)
{
    return guarded("ApplicationTypeReplication::getAppCredentialsList", [&] {
        int status = initProperties(ctx);
        if (status != 0) return status;
        const PropertyBuilder builder;
        for (const ApplProperty* p : getPropCache()) {
            if (p == nullptr) continue;
            const std::string& name = p->getNameString();
            const size_t at = name.find(local::YK_PROP_REP_CREDENTIALS);
            if (at == std::string::npos) continue;
            // A record the builder cannot make again (an unknown type code)
            // is skipped.
            PropertyPtr record(builder.build64(credentialsOwner(name, at), static_cast<int>(p->getType()),
                                               p->getValueString(), p->getPropId()));
            if (record) list.adopt(record.release());
        }
        return 0;
    });
}

int ApplicationTypeReplication::getOracleInstanceList(std::list<std::string>& instances, void* ctx)
{
    return guarded("ApplicationTypeReplication::getOracleInstanceList", [&] {
        int status = initProperties(ctx);
        if (status != 0) return status;
        const std::string& prefix = local::YK_UNIX_REP_ORACLE_USER;
        for (const ApplProperty* p : getPropCache()) {
            if (p == nullptr) continue;
            const std::string& name = p->getNameString();
            const size_t at = name.find(prefix);
            if (at != std::string::npos) instances.emplace_back(name, at + prefix.size());
        }
        return 0;
    });
}

// The Oracle settings: the key is the prefix followed by the instance name.
#define YK_APPTYPE_ORACLE_SETTING(getter, setter, prefix, removed)                                             \
    int ApplicationTypeReplication::getter(const std::string& instance, std::string& value, void* ctx)         \
    {                                                                                                           \
        return guarded("ApplicationTypeReplication::" #getter, [&] {                                            \
            return rowGet<std::string, YkAbsent::Default>(local::prefix + instance, APPMGR_PROP_STRING, value,  \
                                                          YK_DEFAULT_STR_PROP_VALUE, 0, ctx);                   \
        });                                                                                                     \
    }                                                                                                           \
    int ApplicationTypeReplication::setter(const std::string& instance, const std::string& value, void* ctx)   \
    {                                                                                                           \
        return guarded("ApplicationTypeReplication::" #setter, [&] {                                            \
            return rowSet<std::string>(local::prefix + instance, APPMGR_PROP_STRING, value, ctx);               \
        });                                                                                                     \
    }
#include "AppMgr/rows/ReplicationAppTypeRows.def"

// One removal of the instance's settings, in the order of the table, whether
// or not each is stored; the NT password is not among them and stays.
int ApplicationTypeReplication::removeOracleProperties(const std::string& instance, std::string& errText, void* ctx)
{
    int status = guarded("ApplicationTypeReplication::removeOracleProperties", [&] {
        clearErrors();
        PropertiesList list;
#define YK_APPTYPE_ORACLE_SETTING(getter, setter, prefix, removed) \
    if (removed) list.addToPropList(local::prefix + instance, APPMGR_PROP_STRING, std::string(), 0);
#include "AppMgr/rows/ReplicationAppTypeRows.def"
        return removeProperties(list, ctx, nullptr);
    });
    return handBackErrorText(status, getErrorString(), errText);
}
