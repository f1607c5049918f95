// The virtual-machine subclient: one definition per row of
// AppMgr/rows/VirtualMachineSubclientRows.def and the change-tracking getter.
#include "AppMgr/VirtualMachineSubclient.h"

#include <algorithm>
#include <iterator>

#include "agents/subclients/SubclientFamilyInternal.h"

VirtualServerSubclientConfiguration::VirtualServerSubclientConfiguration(unsigned long subclientId)
    : SubclientConf(subclientId)
{
}

VirtualServerSubclientConfiguration::~VirtualServerSubclientConfiguration() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/VirtualMachineSubclientRows.def"

namespace {
// The type numbers whose virtual machines track changed blocks unless the
// subclient says otherwise.
constexpr int kTrackingByDefault[] = {100, 101, 103, 301, 402, 601, 801};
}  // namespace

int VirtualServerSubclientConfiguration::isChangeTrackingEnabled(bool& value, int typeNumber, void* ctx)
{
    const bool tracking = std::find(std::begin(kTrackingByDefault), std::end(kTrackingByDefault), typeNumber) !=
                          std::end(kTrackingByDefault);
    return RowAccess::get<bool, YkAbsent::Default, YkHow::Plain>(*this, YK_VM_CHANGE_TRACKING, APPMGR_PROP_BOOL,
                                                                  value, tracking, 0, ctx);
}
