// Member servers and proxy clients of cloud-app instances: the readers of
// the general cloud properties text that the cloud-app classes store, and
// the Ruvadare's answers about an instance's member servers and about the
// clients of a client group. Every reader appends to the caller's list in
// the source's order, keeps duplicates and never clears the list; ids keep
// all 64 bits.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "foundation/ServiceRoad.h"

class CloudAppsInstance;

namespace ykcloud {

// One client a reader found: its id and, where the source names it, its name.
using ClientSink = std::function<void(unsigned long clientId, const std::string& clientName)>;
// Expands one client group; returns the request's status.
using GroupExpander = std::function<int(unsigned long groupId)>;

// The proxy clients of a general cloud properties text (its proxyServers
// list), in order; with memberServers also, behind them, the client of
// each member server that names one (a client id that is set and not 0).
// A text that does not decode appends nothing.
void appendProxyClientIds(const std::string& text, std::list<unsigned long>& ids, bool memberServers);

// The clients of a general cloud properties text whose member servers may
// name client groups: the proxy clients when the proxyServers list holds
// any (the member servers are then not read); otherwise, for each member
// server in order, its client (when its id is not 0) and then, when it
// names a client group with an id above 0, that group through expand. The
// walk goes on after a failed expansion; the first failure is returned, 0
// when none failed. A text that does not decode gives nothing and 0.
int walkCloudClients(const std::string& text, const ClientSink& client, const GroupExpander& expand);

// The Ruvadare's member servers of an instance (its id and cloud-app
// instance type): request, answer and the client ids appended in the
// answer's order (a member server without a client id is skipped). status
// receives each step's result; the error text is left alone. Returns the
// serialiser's, the gateway's or the decoder's status, 0 on success.
int requestMemberServerIds(unsigned long instanceId, unsigned int instanceType, std::list<unsigned long>& ids,
                           void* ctx, int& status);

// The clients of a client group, over road CloudGroupProxies or
// CloudGroupMembers, logged under label: the request names the group and,
// when option is not 0, carries the option in its header. Each member of
// the answer goes to client in order, and only after the answer decoded.
// status receives each step's result; the error text is left alone.
int requestClientGroup(ykservice::Road road, const char* label, unsigned long groupId, int option,
                       const ClientSink& client, void* ctx, int& status);

// The proxy-list reader of the cloud-app classes that keep their proxy
// clients as one stored text: reads it with the instance's own (virtual)
// getProxyServers and, when that gives 0 and a text, appends its proxy
// clients (with memberServers, also its member servers' clients). Returns
// the read's status.
int readProxyList(CloudAppsInstance& instance, std::list<unsigned long>& ids, void* ctx, bool memberServers);

// The object whose member-server reader answers for a cloud-app instance
// type, built for the instance id: the concrete class of the type (19: an
// OracleCloudInfraInstance; 7: a OneDriveInstance; 35, 36: a
// V2CloudAppsInstance); null for the types answered by the Ruvadare's
// request or the Salesforce fallback and for invalid types.
std::unique_ptr<CloudAppsInstance> memberServerSource(unsigned int instanceType, unsigned long instanceId);

// The application type the member-server request names for a cloud-app
// instance type: the cloud-app agent's for the types it answers itself,
// otherwise the virtual-server agent's.
unsigned int memberServerAppType(unsigned int instanceType);

}  // namespace ykcloud
