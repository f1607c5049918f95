// The agent-specific subclient classes, one header per family.
#pragma once

// Database, discovery, object-server and document-repository subclients.
#include "AppMgr/DiscoverySubclient.h"
#include "AppMgr/DocumentumSubclient.h"
#include "AppMgr/MsSqlSubclient.h"
#include "AppMgr/MySqlSubclient.h"
#include "AppMgr/SybaseSubclient.h"
