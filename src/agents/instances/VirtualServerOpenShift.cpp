// The OpenShift instance: the gluster credentials and the service token,
// through the same shapes as the virtual-server instance's accessors.
#include "AppMgr/VirtualServerInstance.h"

#include "agents/instances/FamilyNames.h"
#include "agents/instances/VirtualServerShapes.h"

RedHatOpenShiftInstance::RedHatOpenShiftInstance(unsigned long instanceId) : Instance(instanceId) {}

RedHatOpenShiftInstance::~RedHatOpenShiftInstance() = default;

#define YK_ROW_GET YK_VS_DEFINE_GET
#define YK_ROW_SET YK_VS_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 111)
#include "AppMgr/rows/VirtualServerInstanceRows.def"
