// The agent-type ids that the node-class table (NodeClasses.def) tells
// apart at each level. The node factories keep one slot per id of this
// range and share one more among the id 0 and every id beyond it, which
// all build the level's default class.
#pragma once

#include "AppMgr/AppTypeIds.h"

// The subclient, backup-set and agent-type levels: the ids 1 to this one,
// and the subclient policy (YK_APPTYPE_SubclientPolicy).
constexpr unsigned long kLastDistinguished = YK_APPTYPE_DistributedSystem;

// The instance level: the ids 1 to this one.
constexpr unsigned long kLastInstanceDistinguished = YK_APPTYPE_ExchangeMailbox_137;
