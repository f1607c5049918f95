// The Oracle and SQL Server instances over the reference back end, through
// the library and the real dynamic-loading road: settings that round-trip
// through the store, the validation switch read from the stored global
// parameter, the cloud proxy fallback from the instance to its client's SQL
// Server agent type, and the availability group's own property write.
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationType.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/DerivedInstances.h"
#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/ykGlobalParam.h"
#include "BackendHome.h"

using namespace tb;

namespace {

// Tests the Oracle, SQL Server and availability-group instance classes against the back end loaded
// from a temporary home. The fixture checks that the library loads and empties the
// global-parameter cache before and after each test, so no test sees a value cached by another.
// clientWithInstance is called first in every test; it builds a client with agent type 81 and
// links instance 90 under it. Most tests write through one instance object and read back through a
// newly constructed one.
constexpr unsigned long kInstance = 90;
constexpr unsigned long kMsSqlAgentType = 81;

class OracleMsSqlBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        // Emptied here so a parameter cached by an earlier test is not served to this one.
        GlobalParamCacheLRU::getInstance()->clearLru();
    }
    void TearDown() override { GlobalParamCacheLRU::getInstance()->clearLru(); }

    // A client with the SQL Server agent type and one instance below it.
    unsigned long clientWithInstance()
    {
        _AppClientInfo rec;
        rec.clientName = "sqlhost";
        rec.KorvelId = 2;
        std::string err;
        // createClient is expected to fill rec.clientId, which the next call and the return value
        // use.
        EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
        EXPECT_EQ(iface<AppTypeInterface>()->createAppType(rec.clientId, kMsSqlAgentType, 0, 0, err, nullptr), 0)
            << err;
        // The suffix is stored on purpose; the proxy test expects getInstanceName to answer only
        // "SQL1".
        std::string name = "SQL1 Analysis Services";
        unsigned long flags = 0;
        tb::seedRecord(InstInterfaceType, kInstance);
        EXPECT_EQ(iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        // This link places the instance under the client's agent type, which the cloud proxy
        // fallback walks.
        linkTo(home.db(), InstInterfaceType, kInstance, AppTypeInterfaceType, kMsSqlAgentType, rec.clientId);
        return rec.clientId;
    }

    // A member, so the home exists before SetUp runs and lasts through the whole test.
    TempHome home{"oramssql"};
};

TEST_F(OracleMsSqlBackendTest, OracleSettingsRoundTrip)
{
    clientWithInstance();
    OracleInstance oracle(kInstance);
    ASSERT_EQ(oracle.setOracleHome("/u01/app/oracle", nullptr), 0) << oracle.getErrorString();
    ASSERT_EQ(oracle.setArchiveDest(10, "use_db_recovery_file_dest", nullptr), 0);
    ASSERT_EQ(oracle.setFRALocation("+FRA", nullptr), 0);
    // The largest 64-bit unsigned value, to show the block size is stored without truncation.
    ASSERT_EQ(oracle.setBlockSize(18446744073709551615UL, nullptr), 0);

    OracleInstance fresh(kInstance);
    std::string text;
    EXPECT_EQ(fresh.getTNSAdmin(text, nullptr), 0);
    // Derived from the Oracle home, never set: "/u01/app/oracle" plus "/network/admin".
    EXPECT_EQ(text, "/u01/app/oracle/network/admin");
    EXPECT_EQ(fresh.getArchiveDest(10, text, nullptr), 0);
    // Destination 10 reads back the recovery area "+FRA" rather than the keyword stored for it.
    EXPECT_EQ(text, "+FRA");
    unsigned long block = 0;
    EXPECT_EQ(fresh.getBlockSize(block, nullptr), 0);
    EXPECT_EQ(block, 18446744073709551615UL);
    bool archiveLog = false;
    EXPECT_EQ(fresh.getArchiveLogMode(archiveLog, nullptr), 0);
    // Never set directly; expected true after the archive settings above.
    EXPECT_TRUE(archiveLog);
}

// Absent parameter: the checks run; stored "0": they are off.
TEST_F(OracleMsSqlBackendTest, ValidationSwitchReadsTheStoredParameter)
{
    clientWithInstance();
    MsSqlInstance inst(kInstance);
    ASSERT_EQ(inst.setInstanceStatus("1", nullptr), 0) << inst.getErrorString();
    ASSERT_EQ(inst.setServerType("Aws DataBase Engine", nullptr), 0);
    unsigned int reason = 0;
    EXPECT_EQ(MsSqlInstance(kInstance).IsInstanceValidated(reason, nullptr), 0);
    // With the parameter absent the check runs, returns 0 and reports this reason code.
    EXPECT_EQ(reason, 0x1E0001B2u);

    // This call answers 1, and afterwards the stored status reads "3".
    EXPECT_EQ(MsSqlInstance(kInstance).SetInstanceValidationPending(nullptr), 1);
    EXPECT_EQ(MsSqlInstance(kInstance).IsInstanceValidationPending(nullptr), 0);
    std::string status;
    EXPECT_EQ(MsSqlInstance(kInstance).getInstanceStatus(status, nullptr), 0);
    EXPECT_EQ(status, "3");

    YKGlobalParam gp;
    ASSERT_EQ(gp.set("EnableInstanceStatusCheck", 0, nullptr), 0) << gp.getErrorString();
    // Without this the cached, absent parameter would still be read.
    GlobalParamCacheLRU::getInstance()->clearLru();
    // With the switch stored as 0, validation answers 1 and clears the reason.
    EXPECT_EQ(MsSqlInstance(kInstance).IsInstanceValidated(reason, nullptr), 1);
    EXPECT_EQ(reason, 0u);
    EXPECT_EQ(MsSqlInstance(kInstance).IsInstanceValidationPending(nullptr), 1);
}

// Instance, then the agent type of the instance's client (operation 37),
// then that client's own proxy servers.
TEST_F(OracleMsSqlBackendTest, CloudProxyServersFallBackToTheAgentType)
{
    const unsigned long client = clientWithInstance();
    MsSqlInstance inst(kInstance);
    // Preset so each assertion shows the getter overwrote it.
    std::wstring servers = L"kept";

    ClientProperties props(client);
    ASSERT_EQ(props.setProxyServers("clientproxy", nullptr), 0) << props.getErrorString();
    EXPECT_EQ(inst.getCloudProxyServers(servers, nullptr), 0) << inst.getErrorString();
    // Only the client's own proxy exists yet, so it is the answer.
    EXPECT_EQ(servers, L"clientproxy");

    YKApplicationType agentType(client, kMsSqlAgentType);
    ASSERT_EQ(agentType.setNamedProperty("Cloud Proxy Servers", 1, "typeproxy", nullptr, nullptr), 0);
    EXPECT_EQ(MsSqlInstance(kInstance).getCloudProxyServers(servers, nullptr), 0);
    // The agent type's property now outranks the client's.
    EXPECT_EQ(servers, L"typeproxy");

    ASSERT_EQ(inst.setCloudProxyServers(L"instproxy", nullptr), 0);
    EXPECT_EQ(MsSqlInstance(kInstance).getCloudProxyServers(servers, nullptr), 0);
    // The instance's own value outranks both.
    EXPECT_EQ(servers, L"instproxy");

    std::string name;
    EXPECT_EQ(inst.getInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "SQL1");
}

TEST_F(OracleMsSqlBackendTest, AvailabilityGroupWritesThroughItsOwnOperation)
{
    clientWithInstance();
    MSSQLAGInstance group(kInstance);
    ASSERT_EQ(group.setAvailabilityGroup("AG1", nullptr), 0) << group.getErrorString();
    ASSERT_EQ(group.setProxyClientId(18446744073709551615UL, nullptr), 0);
    MSSQLAGInstance fresh(kInstance);
    std::string text;
    EXPECT_EQ(fresh.getAvailabilityGroup(text, nullptr), 0);
    EXPECT_EQ(text, "AG1");
    unsigned long id = 0;
    EXPECT_EQ(fresh.getProxyClientId(id, nullptr), 0);
    EXPECT_EQ(id, 18446744073709551615UL);

    MsSqlInstance server(kInstance);
    // Preset to 7 so reading 0 proves the getter wrote it, through the same object and a fresh
    // one.
    unsigned long windowsAuth = 7;
    EXPECT_EQ(server.getMSSQLUseWindowsAuth(windowsAuth, nullptr), 0);
    EXPECT_EQ(windowsAuth, 0u);
    EXPECT_EQ(MsSqlInstance(kInstance).getMSSQLUseWindowsAuth(windowsAuth, nullptr), 0);
    EXPECT_EQ(windowsAuth, 0u);
}

}  // namespace
