// The agent-specific subclient classes, one header per family.
#pragma once

#include "AppMgr/CloudAppSubclients.h"
#include "AppMgr/VirtualMachineSubclient.h"
#include "AppMgr/FileSystemSubclients.h"
#include "AppMgr/DistributedSubclients.h"
