// The OpenShift instance: the gluster credentials and the service token,
// through the same shapes as the virtual-server instance's accessors.
#include "AppMgr/VirtualServerInstance.h"

#include "agents/instances/FamilyNames.h"
#include "agents/instances/VirtualServerShapes.h"

RedHatOpenShiftInstance::RedHatOpenShiftInstance(unsigned long instanceId) : Instance(instanceId) {}

RedHatOpenShiftInstance::~RedHatOpenShiftInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_RedHatOpenShiftInstance YK_ROW_SELECTED
#include "AppMgr/rows/VirtualServerInstanceRows.def"
