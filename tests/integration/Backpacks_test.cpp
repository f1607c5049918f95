// Database-agent subclient options over the reference back end, loaded
// through the real dynamic-loading road: values written through
// OracleBackpack and MsSqlBackpack come back from fresh objects, the
// destination lists and the creation time included.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedBackpacks.h"
#include "AgentInstances.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kId = 71;

// Each test starts from the base fixture, which is given the name "appmgr-backpacks", the
// subclient id kId and "database", so both tests work on the same stored record id.
class BackpacksBackendTest : public tb::SubclientRecordTest {
protected:
    BackpacksBackendTest() : SubclientRecordTest("appmgr-backpacks", kId, "database") {}
};

TEST_F(BackpacksBackendTest, OracleOptionsReadBackInANewObject)
{
    {
        OracleBackpack oracle(kId);
        ASSERT_EQ(oracle.setBackupMode(YK_ORACLE_OFFLINE_MODE, nullptr), 0) << oracle.getErrorString();
        // A refused level returns -1, and the read below shows the stored level is 1, not 5.
        EXPECT_EQ(oracle.setBackupLevel(5, nullptr), -1);
        ASSERT_EQ(oracle.setArchLogDelete(false, nullptr), 0);
        // 4000000000 is beyond the signed 32-bit range, so reading it back unchanged shows the
        // value is not truncated.
        ASSERT_EQ(oracle.SetMaxOpenFiles(4000000000UL, nullptr), 0);
        ASSERT_EQ(oracle.setDisableSwitch(5, nullptr), 0);
        ASSERT_EQ(oracle.setTag("nightly tag", nullptr), 0);
        // The list mixes a path with a space, an empty entry and a '+' name; the read must keep
        // all three entries, their order and the empty one.
        ASSERT_EQ(oracle.setBackupArchiveLogDests({"/arch one", "", "+asm"}, nullptr), 0);
        // "a?b" is rejected with YK_INVALID_DATA, and the empty list read later shows nothing was
        // written.
        EXPECT_EQ(oracle.setDeleteArchiveLogDests({"a?b"}, nullptr), YK_INVALID_DATA);
    }
    // The reads go through a different class than the writer, and they still see the Oracle values
    // stored under kId.
    SAPforSAPDBBackpack oracle(kId);
    // Each output starts at a value different from what is expected, so a getter that leaves its
    // argument untouched fails the checks.
    int mode = 0, level = 9;
    bool archLogDelete = true;
    unsigned long openFiles = 0, disable = 0;
    std::string tag;
    std::list<std::string> dests, deleted;
    EXPECT_EQ(oracle.getBackupMode(mode, nullptr), 0);
    EXPECT_EQ(oracle.getBackupLevel(level, nullptr), 0);
    EXPECT_EQ(oracle.getArchLogDelete(archLogDelete, nullptr), 0);
    EXPECT_EQ(oracle.GetMaxOpenFiles(openFiles, nullptr), 0);
    EXPECT_EQ(oracle.getDisableSwitch(disable, nullptr), 0);
    EXPECT_EQ(oracle.getTag(tag, nullptr), 0);
    EXPECT_EQ(oracle.getBackupArchiveLogDests(dests, nullptr), 0);
    EXPECT_EQ(oracle.getDeleteArchiveLogDests(deleted, nullptr), 0);
    EXPECT_EQ(mode, YK_ORACLE_OFFLINE_MODE);
    EXPECT_EQ(level, 1) << "the refused level was not written";
    EXPECT_FALSE(archLogDelete);
    EXPECT_EQ(openFiles, 4000000000UL);
    EXPECT_EQ(disable, 5UL);
    EXPECT_EQ(tag, "nightly tag");
    EXPECT_EQ(dests, (std::list<std::string>{"/arch one", "", "+asm"}));
    EXPECT_TRUE(deleted.empty());
}

TEST_F(BackpacksBackendTest, SqlServerOptionsReadBackInANewObject)
{
    const std::string password = "pa ss?word";
    {
        MsSqlBackpack mssql(kId);
        // YKDate(-86400) is one day before the Unix epoch, which checks that a negative time is
        // stored and read back as -86400.
        ASSERT_EQ(mssql.setCreationTime(YKDate(-86400L), nullptr), 0) << mssql.getErrorString();
        ASSERT_EQ(mssql.setNumberOfStripes(-1, nullptr), 0);
        ASSERT_EQ(mssql.setFullRequired(true, nullptr), 0);
        ASSERT_EQ(mssql.setBackupStagingDirectory("D:\\stage", nullptr), 0);
        ASSERT_EQ(mssql.setBackupStagingDirPwd(password, nullptr), 0);
        ASSERT_EQ(mssql.setDBArchiveConfigXML("<config/>", nullptr), 0);
    }
    MsSqlBackpack mssql(kId);
    // created starts at 7 so that a getter that does not write it is caught.
    YKDate created(7L);
    int stripes = 0;
    bool full = false;
    std::string dir, readPassword, xml, oracleXml;
    EXPECT_EQ(mssql.getCreationTime(created, nullptr), 0);
    EXPECT_EQ(mssql.getNumberOfStripes(stripes, nullptr), 0);
    EXPECT_EQ(mssql.isFullRequired(full, nullptr), 0);
    EXPECT_EQ(mssql.getBackupStagingDirectory(dir, nullptr), 0);
    EXPECT_EQ(mssql.getBackupStagingDirPwd(readPassword, nullptr), 0);
    EXPECT_EQ(mssql.getDBArchiveConfigXML(xml, nullptr), 0);
    // A temporary OracleBackpack reads the XML written through MsSqlBackpack, so both classes read
    // the same stored setting for kId.
    EXPECT_EQ(OracleBackpack(kId).getDBArchiveConfigXML(oracleXml, nullptr), 0);
    EXPECT_EQ(created.toUnixTime(), -86400L);
    EXPECT_EQ(stripes, -1);
    EXPECT_TRUE(full);
    EXPECT_EQ(dir, "D:\\stage");
    EXPECT_EQ(readPassword, password);
    EXPECT_EQ(xml, "<config/>");
    EXPECT_EQ(oracleXml, "<config/>");
}

}  // namespace
