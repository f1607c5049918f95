// The cloud-app classes that are typed facades over the property cache:
// Salesforce, the Google connector, the cloud relational database, OneDrive
// and the second-generation connector. Their rows are all plain reads and
// writes; the member-server operations of the Google, OneDrive and
// second-generation classes live with the other member-server lookups.
#include "AppMgr/CloudAppInstances.h"
#include "agents/instances/CloudAppsKeys.h"
#include "agents/instances/FamilyNames.h"
#include "agents/instances/VirtualServerShapes.h"

SalesforceInstance::SalesforceInstance(unsigned long instanceId) : CloudAppsInstance(instanceId) {}
SalesforceInstance::~SalesforceInstance() = default;

GoogleInstance::GoogleInstance(unsigned long instanceId) : CloudAppsInstance(instanceId) {}
GoogleInstance::~GoogleInstance() = default;

RDSInstance::RDSInstance(unsigned long instanceId) : CloudAppsInstance(instanceId) {}
RDSInstance::~RDSInstance() = default;

OneDriveInstance::OneDriveInstance(unsigned long instanceId) : CloudAppsInstance(instanceId) {}
OneDriveInstance::~OneDriveInstance() = default;

V2CloudAppsInstance::V2CloudAppsInstance(unsigned long instanceId) : CloudAppsInstance(instanceId) {}
V2CloudAppsInstance::~V2CloudAppsInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SalesforceInstance YK_ROW_SELECTED
#define YK_ROW_IN_GoogleInstance YK_ROW_SELECTED
#define YK_ROW_IN_RDSInstance YK_ROW_SELECTED
#define YK_ROW_IN_OneDriveInstance YK_ROW_SELECTED
#define YK_ROW_IN_V2CloudAppsInstance YK_ROW_SELECTED
#include "AppMgr/rows/CloudInstanceRows.def"
