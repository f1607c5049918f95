// The node factories over the reference back end: nodes of a file-system,
// a mail archiving, a distributed-cluster, a cloud-app and a subclient-policy
// agent type are created, their choosing codes stored, then resolved by a
// second object, whose objects are of the agent-specific classes; one
// setting of each node goes through the built subclient and is read back by
// a third object.
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/CloudAppSubclients.h"
#include "AppMgr/ClusterInstances.h"
#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/DistributedSubclients.h"
#include "AppMgr/FileSystemSubclients.h"
#include "AppMgr/MailInstances.h"
#include "AppMgr/MailSubclients.h"
#include "BackendHome.h"

namespace {

// The fixture's SetUp asserts that the back end's interface function was loaded, so a failed load
// stops the test before any node is created; each test works in the store of its own TempHome.
class NodeFactoriesBackend : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-factories"};
};

// Returns the name typeid gives for the object pointed to, or "-" for a null pointer, so a getter
// that yields null fails the comparison with a readable value instead of dereferencing null.
template <class T>
std::string nameOf(const T* p)
{
    return p ? typeid(*p).name() : "-";
}

TEST_F(NodeFactoriesBackend, ResolvedNodesGetTheirAgentClasses)
{
    // One agent type id, the call that stores its choosing code (null when the type needs none)
    // and the four classes the resolved node's getters must return.
    struct Case {
        unsigned long appTypeId;
        // Stores the code that chooses the classes, on the created node.
        std::function<int(const AppIdInfo&)> storeCode;
        const std::type_info& subclient;
        const std::type_info& backupSet;
        const std::type_info& instance;
        const std::type_info& appType;
    };
    const Case cases[] = {
        {33, nullptr, typeid(WinXPFsSubclientConfiguration), typeid(Win2KFsBackupSet), typeid(Instance),
         typeid(ApplicationTypeFS)},
        {57, nullptr, typeid(MsXchg55MBoxMovariSubclient), typeid(Exchange55MBoxMovariBackupSet),
         typeid(MsXchg55MovariInstance), typeid(ApplicationTypeX55Movari)},
        {64,
         [](const AppIdInfo& n) {
             // The code is stored on the created node's instance; the resolving object reads it
             // from the store to pick its classes.
             DistributedClusterInstance instance(n.instanceId);
             return instance.setClusterType(App::DistributedClusterType(2), nullptr);
         },
         typeid(HadoopSubclient), typeid(FsBackupSet), typeid(HadoopInstance), typeid(ApplicationTypeFS)},
        {134,
         [](const AppIdInfo& n) {
             CloudAppsInstance instance(n.instanceId);
             return instance.setInstanceType(App::CloudAppsInstanceType(3), nullptr);
         },
         typeid(SalesforceSubclient), typeid(SalesforceBackupSet), typeid(SalesforceInstance), typeid(ApplicationTypeFS)},
        {1030,
         [](const AppIdInfo& n) {
             // This type's code goes on the created node's backup set, not on its instance.
             SubclientPolicy policy(n.backupSetId);
             return policy.setSubclientPolicyPlxType(2, nullptr);
         },
         typeid(WinDotNetFsSubclientConfiguration), typeid(FsBackupSet), typeid(Instance), typeid(ApplicationTypeFS)},
    };
    // Raised before each write, so the cases write 41 to 45 in turn; a read that saw an earlier
    // case's value would fail.
    unsigned long cycle = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appTypeId);
        // Each type gets its own instance name, such as "inst33", so the five nodes never share an
        // instance.
        const std::string instanceName = "inst" + std::to_string(c.appTypeId);
        ApplicationId created(2, 7, c.appTypeId, instanceName, "bs", "sc");
        ASSERT_EQ(created.createApplicationId(nullptr), 0) << created.getErrorString();
        // A copy of the created node's ids, passed to storeCode and compared with the resolved
        // subclient.
        const AppIdInfo made = *created.getAppIdInfo();
        // The code is stored after creation and before the text is taken, so the resolving object
        // finds it in the store.
        if (c.storeCode) {
            ASSERT_EQ(c.storeCode(made), 0);
        }
        const std::string text = created.toString(nullptr);

        // Built from the text alone, so its classes and ids can come only from what was stored.
        ApplicationId resolved(text);
        ASSERT_EQ(resolved.getApplicationId(nullptr), 0) << resolved.getErrorString();
        EXPECT_EQ(nameOf(resolved.getSubclient(nullptr)), c.subclient.name());
        EXPECT_EQ(nameOf(resolved.getBackupSet(nullptr)), c.backupSet.name());
        EXPECT_EQ(nameOf(resolved.getInstance(nullptr)), c.instance.name());
        EXPECT_EQ(nameOf(resolved.getApplicationType(nullptr)), c.appType.name());
        // The resolved subclient carries the created node's subclient id, so resolution reached
        // the same node.
        EXPECT_EQ(resolved.getSubclient(nullptr)->getSubclientId(), made.subclientId);

        ++cycle;
        EXPECT_EQ(resolved.setFullBackupCycleNum(cycle, nullptr), 0) << resolved.getErrorString();
        // A third object built from the same text reads the cycle, so the value must have reached
        // the store and not just resolved's own state.
        ApplicationId reader(text);
        // Starts at 0, which no case writes, so a read that fills nothing fails.
        unsigned long read = 0;
        EXPECT_EQ(reader.getFullBackupCycleNum(read, nullptr), 0) << reader.getErrorString();
        EXPECT_EQ(read, cycle);
    }
}

}  // namespace
