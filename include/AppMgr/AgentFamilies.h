// Every agent family the node factories build: each header that defines a
// class of the node-class table (src/identity/NodeClasses.def), the base
// classes of the six levels included. A host that builds nodes of any agent
// type, or walks the classes of the table, includes this one header.
//
// The list is kept in step with the table by the build: the agentfamilies
// test fails when a header that defines a class of the table is missing
// here, or when a header named here does not exist or defines none of them.
#pragma once

#include "AppMgr/ApplicationType.h"
#include "AppMgr/ArchiveAppTypes.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/Client.h"
#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/CloudAppSubclients.h"
#include "AppMgr/CloudServiceInstances.h"
#include "AppMgr/ClusterInstances.h"
#include "AppMgr/DB2Instances.h"
#include "AppMgr/DatabaseInstances.h"
#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/DerivedAppTypes2.h"
#include "AppMgr/DerivedBackpacks.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/DiscoverySubclient.h"
#include "AppMgr/DistributedSubclients.h"
#include "AppMgr/DocumentumSubclient.h"
#include "AppMgr/FileSystemSubclients.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/MailInstances.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/MsSqlInstances.h"
#include "AppMgr/MsSqlSubclient.h"
#include "AppMgr/MySqlSubclient.h"
#include "AppMgr/OracleInstance.h"
#include "AppMgr/ReplicationSubclients.h"
#include "AppMgr/SmallDatabaseInstances.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/SybaseSubclient.h"
#include "AppMgr/VirtualMachineSubclient.h"
#include "AppMgr/VirtualServerInstance.h"
