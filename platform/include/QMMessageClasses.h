// Named message classes of the product's message catalogue: each one a
// QMMessageBase of one kind (family, type) with its type identifier and root
// element name, adding nothing of its own. Fields are addressed by the
// caller with (index, position, type identifier, field identifier).
#ifndef YK_QMMESSAGECLASSES_H
#define YK_QMMESSAGECLASSES_H

#include "QMMessageBase.h"

// A client's member servers: a list of App::MemberServer.
QM_MESSAGE_CLASS(App, MemberServers, 30, 255, 0x1EBEB576u)
// One entry of App::MemberServers (a list element, no message type of its
// own): the member server as a YkEntities::GenericEntity.
QM_MESSAGE_CLASS(App, MemberServer, 30, 0, 0x1EE51E9Du)
// An entity of the hierarchy named by whichever of its ids are set.
QM_MESSAGE_CLASS(YkEntities, GenericEntity, 18, 46, 0x128C0C7Au)
// Whether client-side caching is enabled on one client: the request carries
// the client as a YkEntities::ClientEntity (family 18, type 4), the answer
// the flag.
QM_MESSAGE_CLASS(App, GetCachingParameters, 30, 2133, 505670259u)

// The Ruvadare's list of a client's OpenVMS / IBM i proxy clients: the
// request names the client and a selector; the answer is an
// App::BackupConfigurationNodes, a list of YkEntities::GenericEntity.
QM_MESSAGE_CLASS(App, OpenVMSProxyClientListReq, 30, 2134, 0x1E98D279u)
QM_MESSAGE_CLASS(App, BackupConfigurationNodes, 30, 1639, 0x1E3980DDu)
// A stored credential of the credential manager, by its id.
QM_MESSAGE_CLASS(YkEntities, CredentialEntity, 18, 149, 0x12BB1F3Au)
// A user name and its enciphered password.
QM_MESSAGE_CLASS(Common, UserPassword, 20, 0, 0x148F63A6u)
// The domain's alerts: request, answer, and one entry of the answer's list.
QM_MESSAGE_CLASS(YKGui, AlertListReq, 1, 168, 16778217u)
QM_MESSAGE_CLASS(YKGui, AlertListResp, 1, 41, 16778218u)
QM_MESSAGE_CLASS(YKGui, AlertListItem, 1, 0, 16777220u)
// Changes to client properties on the Ruvadare (activity control among them).
QM_MESSAGE_CLASS(App, SetClientPropertiesRequest, 30, 293, 519516847u)
QM_MESSAGE_CLASS(App, ActivityControlOptions, 30, 295, 519752592u)
QM_MESSAGE_CLASS(YkEntities, ClientEntity, 18, 4, 305124270u)

#endif
