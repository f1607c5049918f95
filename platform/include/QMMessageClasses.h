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

#endif
