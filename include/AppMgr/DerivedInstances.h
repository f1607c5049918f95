// The agent-specific instance classes, one header per family.
#pragma once

#include "AppMgr/ClusterInstances.h"
#include "AppMgr/DatabaseInstances.h"
#include "AppMgr/MsSqlInstances.h"
#include "AppMgr/OracleInstance.h"
#include "AppMgr/MailInstances.h"
#include "AppMgr/FileSystemInstances.h"
#include "AppMgr/VirtualServerInstance.h"
