// The agent-specific subclient classes, one header per family.
#pragma once

#include "AppMgr/CloudAppSubclients.h"
#include "AppMgr/VirtualMachineSubclient.h"
#include "AppMgr/FileSystemSubclients.h"
#include "AppMgr/DistributedSubclients.h"

// Database, discovery, object-server and document-repository subclients.
#include "AppMgr/DiscoverySubclient.h"
#include "AppMgr/DocumentumSubclient.h"
#include "AppMgr/MsSqlSubclient.h"
#include "AppMgr/MySqlSubclient.h"
#include "AppMgr/SybaseSubclient.h"
#include "AppMgr/MailSubclients.h"

// Replication-pair and snapshot-volume subclients.
#include "AppMgr/ReplicationSubclients.h"
