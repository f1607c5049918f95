// The member-server operations of the cloud-app classes, until the
// member-server lookup (proxy lists, routing by instance type, the requests
// to the Ruvadare, client-group expansion) is built: each answers
// YK_NOT_IMPLEMENTED, appends nothing and keeps an error text that names it.
// The lookup's own unit replaces this one.
#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/appMgrStructDefines.h"

namespace {
const char* const kNotBuilt = " is not available: the cloud-app member-server lookup is not built yet";
}

#define YK_CLOUD_NOT_BUILT(Class, fn) storeStatus(YK_NOT_IMPLEMENTED, std::string(#Class "::" #fn) + kNotBuilt)

int CloudAppsInstance::getMemberServers(std::list<unsigned long>&, void*)
{
    return YK_CLOUD_NOT_BUILT(CloudAppsInstance, getMemberServers);
}
int CloudAppsInstance::getMemberServerIds(std::list<unsigned long>&, void*)
{
    return YK_CLOUD_NOT_BUILT(CloudAppsInstance, getMemberServerIds);
}
int CloudAppsInstance::getVSAProxyListFromClientGroup(unsigned long, std::list<unsigned long>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(CloudAppsInstance, getVSAProxyListFromClientGroup);
}
int GoogleInstance::getMemberServers(std::list<unsigned long>&, void*)
{
    return YK_CLOUD_NOT_BUILT(GoogleInstance, getMemberServers);
}
int OneDriveInstance::getMemberServers(std::list<unsigned long>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(OneDriveInstance, getMemberServers);
}
int OneDriveInstance::getMemberServerNames(std::vector<std::string>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(OneDriveInstance, getMemberServerNames);
}
int OneDriveInstance::getProxyListFromClientGroup(unsigned long, std::list<std::pair<unsigned long, std::string>>&,
                                                  void*, int)
{
    return YK_CLOUD_NOT_BUILT(OneDriveInstance, getProxyListFromClientGroup);
}
int V2CloudAppsInstance::getMemberServers(std::list<unsigned long>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(V2CloudAppsInstance, getMemberServers);
}
int V2CloudAppsInstance::getMemberServerNames(std::vector<std::string>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(V2CloudAppsInstance, getMemberServerNames);
}
int V2CloudAppsInstance::getProxyListFromClientGroup(unsigned long,
                                                     std::list<std::pair<unsigned long, std::string>>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(V2CloudAppsInstance, getProxyListFromClientGroup);
}
int V2CloudAppsInstance::getProxyListFromClientGroup(unsigned long, std::list<unsigned long>&, void*, int)
{
    return YK_CLOUD_NOT_BUILT(V2CloudAppsInstance, getProxyListFromClientGroup);
}
