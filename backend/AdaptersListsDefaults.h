// The searches for a default level among the places of AdaptersLists.cpp
// that the list operations there share with AdaptersListsDefaults.cpp.
#pragma once

#include "Store.h"

namespace ykbackend {
namespace lists {

// The row keys of the entities of kind ?1 and id ?2 (each second id).
inline const char* const kLevelKeys = "SELECT ekey FROM entity WHERE kind=?1 AND id1=?2";

// The default subclient of a default backup set among a client's places
// (of the agent type when appTypeId is not 0, of one instance when
// instanceId is not 0), 0 when there is none.
unsigned long defaultSubclientOfClient(Session& s, unsigned long clientId, unsigned long appTypeId,
                                       unsigned long instanceId);
// The same among the places of an instance (any client).
unsigned long defaultSubclientOfInstance(Session& s, unsigned long appTypeId, unsigned long instanceId);

}  // namespace lists
}  // namespace ykbackend
