// The operations of the file-system agent type that go beyond one setting:
// the true-up pair, the access-time switch with its walk over the agent
// type's subclients, and the archiving defaults.
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/SubclientConf.h"
#include "agents/apptypes/AppTypeUnit.h"

namespace {

// VSS options a subclient takes with access-time collection on and off.
constexpr int kVssOptionsAccessTimeOn = 1;
constexpr int kVssOptionsAccessTimeOff = 2;

// Agent types whose archiving defaults also turn the archiver driver on.
bool usesArchiverDriver(unsigned long appTypeId)
{
    switch (appTypeId) {
    case 17: case 18: case 19: case 20: case 21: case 29: case 36: case 38: case 63: case 64: case 74:
        return true;
    default:
        return false;
    }
}

// Brings the VSS settings of one subclient into line with the access-time
// switch. A subclient bound to a subclient policy takes its settings from
// the policy and is left alone (a policy that cannot be read counts as none).
// Every status is passed over: the walk reports nothing of its own.
void alignSubclientVss(unsigned long subclientId, bool accessTime, void* ctx)
{
    SubclientConf subclient(subclientId);
    unsigned long policyId = 0;
    subclient.getSubclientPolicyId(policyId, ctx);
    if (policyId != 0) return;

    bool vss = false;
    subclient.isUseVSSEnabled(vss, ctx);
    if (!vss) subclient.setUseVSSEnabled(true, ctx);

    // Options that cannot be read are not compared, so they are not written.
    int options = 0;
    if (subclient.getUseVSSOptions(options, ctx) != 0) return;
    const int wanted = accessTime ? kVssOptionsAccessTimeOn : kVssOptionsAccessTimeOff;
    if (options != wanted) subclient.setUseVSSOptions(wanted, ctx);
}

}  // namespace

int ApplicationTypeFS::getTrueUpOptionsForSinglor(bool& enabled, int& days, void* ctx)
{
    clearErrors();
    int status = isTrueUpOptionEnabledForSinglor(enabled, ctx);
    if (status == 0 && enabled) status = getRunTrueUpJobAfterDaysForSinglor(days, ctx);
    return status;
}

// The switch's status is the answer; the subclients are walked whatever it
// is, and their reads and writes are side effects that report nothing.
int ApplicationTypeFS::setEnableAccessTimeCollection(bool enable, void* ctx)
{
    clearErrors();
    const int status = rowSet<bool>(local::YK_ENABLE_ACCESS_TIME, APPMGR_PROP_BOOL, enable, ctx);
    return guarded("ApplicationTypeFS::setEnableAccessTimeCollection", [&] {
        std::list<unsigned long> ids;
        std::list<std::string> names;
        ClientApplicationList list;
        list.getSubclientList(ids, names, getClientId(), getAppTypeId(), 0, 0, ctx, 1);
        for (unsigned long id : ids) alignSubclientVss(id, enable, ctx);
        return status;
    });
}

// Through the class's own (virtual) setters, stopping at the first failure.
int ApplicationTypeFS::setImageArchivingOEMDefaultsFromRIR(void* ctx)
{
    bool archive = true;
    int status = setEnableArchiveProperties(archive, ctx);
    if (status == 0) status = setMaxSimultStubRecoveries(30, ctx);
    if (status == 0) status = setTimeBtwRecalls(10, ctx);
    if (status == 0) status = setTimeToWaitAfterMax(30, ctx);
    if (status == 0 && usesArchiverDriver(getAppTypeId())) status = setIsArchiverDriverEnabled(true, ctx);
    return status;
}
