// The agent-specific subclient classes, one header per family.
#pragma once

#include "AppMgr/ReplicationSubclients.h"
