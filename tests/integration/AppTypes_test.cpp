// Agent-type classes over the reference back end loaded through the real
// dynamic-loading road: a file-system and a NAS agent type write their
// settings and passwords, a new object reads them back with their property
// ids, and no password reaches the debug log.
#include <fstream>
#include <list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedAppTypes.h"
#include "BackendHome.h"
#include "EvDebug.h"

namespace {

// Client and agent type ids; `SetUp` creates these types, plus 12 and 47, before each test.
constexpr unsigned long kClient = 7;
constexpr unsigned long kFs = 33;
constexpr unsigned long kNas = 13;
// Distinct marker secrets, so the final log search cannot match unrelated text.
const std::string kNasPassword = "nas-Pa55word-7f3c";
const std::string kCredentials = "<cred pwd='repl-S3cret-91a'/>";
const std::string kOraclePassword = "ora-Secr3t-55e1";

// Reads the whole debug log as bytes; the tests compare its length before and after to isolate
// what they added.
std::string logFileText()
{
    std::ifstream in(EvGetDefaultDebugFileInstance()->getFilePath(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class AppTypesBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        // Gives each agent type a stored record on the client before any setter writes properties
        // to it.
        for (unsigned long appType : {kFs, kNas, 12UL, 47UL}) {
            std::string err;
            ASSERT_EQ(tb::iface<AppTypeInterface>()->createAppType(kClient, appType, 0, 0, err, nullptr), 0) << err;
        }
    }
    tb::TempHome home{"appmgr-apptypes"};
};

TEST_F(AppTypesBackendTest, SettingsAndPasswordsReadBackAndStayOutOfTheLog)
{
    const size_t logBefore = logFileText().size();
    {
        ApplicationTypeFS fs(kClient, kFs);
        bool archive = true;
        ASSERT_EQ(fs.setEnableArchiveProperties(archive, nullptr), 0) << fs.getErrorString();
        ASSERT_EQ(fs.setTimeBtwRecalls(18446744073709551615UL, nullptr), 0) << fs.getErrorString();
        ASSERT_EQ(fs.setCreateNewIndex(false, nullptr), 0);
        ASSERT_EQ(fs.setRetireAgentPhase(2, nullptr), 0);
        ASSERT_EQ(fs.removeRetireAgentPhase(nullptr), 0) << fs.getErrorString();

        ApplicationTypeNASFS nas(kClient, kNas);
        ASSERT_EQ(nas.setFsUserPassword(kNasPassword, nullptr), 0) << nas.getErrorString();
        ASSERT_EQ(nas.setFPolicyProxyClientId(12, nullptr), 0);
    }
    ApplicationTypeFS fs(kClient, kFs);
    bool flag = true;
    EXPECT_EQ(fs.isCreateNewIndex(flag, nullptr), 0);
    EXPECT_FALSE(flag);
    EXPECT_EQ(fs.isEnableArchiveProperties(flag, nullptr), 0);
    EXPECT_TRUE(flag);
    bool off = false;
    EXPECT_EQ(fs.setEnableArchiveProperties(off, nullptr), 0);
    ApplicationTypeFS again(kClient, kFs);
    EXPECT_EQ(again.isEnableArchiveProperties(flag, nullptr), 0);
    // Writing false over a stored true is expected to leave true in place.
    EXPECT_TRUE(flag) << "a stored true stays";
    unsigned long interval = 0;
    EXPECT_EQ(fs.getTimeBtwRecalls(interval, nullptr), 0);
    EXPECT_EQ(interval, 18446744073709551615UL);
    EXPECT_FALSE(fs.isProperty("Retire Agent Phase"));

    ApplicationTypeNASFS nas(kClient, kNas);
    std::string text;
    EXPECT_EQ(nas.getFsUserId(text, nullptr), 0);
    // The user id was never set, so this is the default value the back end is expected to supply.
    EXPECT_EQ(text, "root");
    EXPECT_EQ(nas.getFsUserPassword(text, nullptr), 0);
    EXPECT_EQ(text, kNasPassword);
    unsigned long proxy = 0;
    EXPECT_EQ(nas.getFPolicyProxyClientId(proxy, nullptr), 0);
    EXPECT_EQ(proxy, 12UL);
    // Another agent type on the same client keeps its own settings.
    ApplicationTypeNetwareFS netware(kClient, 12);
    EXPECT_EQ(netware.getFsUserPassword(text, nullptr), 0);
    EXPECT_EQ(text, "");

    const std::string log = logFileText();
    // If the log has become shorter than before (for example, truncated), the whole log is
    // searched instead of just the tail.
    const std::string added = log.size() >= logBefore ? log.substr(logBefore) : log;
    EXPECT_EQ(added.find(kNasPassword), std::string::npos);
}

TEST_F(AppTypesBackendTest, ReplicationListsWhatTheBackEndStored)
{
    const size_t logBefore = logFileText().size();
    {
        ApplicationTypeReplication rep(kClient, 47);
        ASSERT_EQ(rep.setAppCredentials("SQL", kCredentials, nullptr), 0) << rep.getErrorString();
        ASSERT_EQ(rep.setOracleUser("ORCL", "scott", nullptr), 0);
        ASSERT_EQ(rep.setOracleNTPassword("ORCL", kOraclePassword, nullptr), 0);
        ASSERT_EQ(rep.setOracleHome("ORCL", "/u01", nullptr), 0);
    }
    ApplicationTypeReplication rep(kClient, 47);
    PropertiesList list;
    ASSERT_EQ(rep.getAppCredentialsList(list, nullptr), 0) << rep.getErrorString();
    ASSERT_EQ(list.size(), 1u);
    const ApplProperty* listed = *list.begin();
    EXPECT_EQ(listed->getNameString(), "SQL");
    EXPECT_EQ(listed->getValueString(), kCredentials);
    EXPECT_NE(listed->getPropId(), 0ULL) << "the back end's property id";
    std::list<std::string> instances;
    ASSERT_EQ(rep.getOracleInstanceList(instances, nullptr), 0);
    EXPECT_EQ(instances, std::list<std::string>{"ORCL"});

    std::string errText;
    // Removing the Oracle properties clears the instance list and the home, but the test expects
    // the NT password to still read back.
    ASSERT_EQ(rep.removeOracleProperties("ORCL", errText, nullptr), 0) << errText;
    ApplicationTypeReplication fresh(kClient, 47);
    instances.clear();
    ASSERT_EQ(fresh.getOracleInstanceList(instances, nullptr), 0);
    EXPECT_TRUE(instances.empty());
    std::string text;
    EXPECT_EQ(fresh.getOracleHome("ORCL", text, nullptr), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(fresh.getOracleNTPassword("ORCL", text, nullptr), 0);
    EXPECT_EQ(text, kOraclePassword);

    const std::string log = logFileText();
    const std::string added = log.size() >= logBefore ? log.substr(logBefore) : log;
    EXPECT_EQ(added.find("repl-S3cret"), std::string::npos);
    EXPECT_EQ(added.find(kOraclePassword), std::string::npos);
}

}  // namespace
