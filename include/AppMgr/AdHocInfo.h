// Subclient operations without an entity object of their own: cloning a
// subclient under a new name, one data-masking policy, the Turbo NAS
// subclients of a proxy client, and the global filer name (not served).
#pragma once

#include <list>
#include <string>

#include "AppMgr/adapters.h"

class Subclient;
namespace App {
class DBDMPolicy;
}

class AdHocInfo : public AdaptersBase {
public:
    AdHocInfo() = default;
    ~AdHocInfo() override = default;

    // Reads the source's properties from the Ruvadare and creates a copy
    // named newName, both through the XML handler with requestKind. 0 when
    // created; the handler's status when an exchange failed (stored); -1 for
    // any other failure, with its text: the stored status is then the last
    // handler status, or the Ruvadare's code when it refused the creation.
    // The status and text are not cleared first; a null source leaves the
    // status as it was.
    int cloneSubclientEntity(int requestKind, Subclient* source, std::string newName, void* context);
    // The policy's configuration, copied whole into policy; 1 when the
    // Ruvadare answers without one (also for an empty answer); the gateway's
    // status when it fails. policy is untouched on every failure.
    int getMaskingPolicyConfig(int policyId, App::DBDMPolicy& policy);
    // Adapters operation 141, repeated on the local-database fallback; the
    // back end's text goes to errorText.
    int GetTurboNASsubClientsUsingProxyClient(unsigned int proxyClientId, std::list<nasSubClientConf>& subclients,
                                              std::string& errorText, void* context);
    // Empties filerName; always YK_NOT_IMPLEMENTED.
    int getGlobalFilerNameFromId(unsigned long filerId, std::wstring& filerName, void* context);
};
