// The agent-specific backup sets over the reference back end, through the
// library and the real dynamic-loading road: settings stored and read back
// as the back end keeps them, the DB2 default policies behind the back end's
// association check, and the stored procedures it does not serve.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "YKPassword.h"

using namespace tb;

namespace {

class BackupSetFamiliesTest : public ::testing::Test {
protected:
    // Setup fails at once if the library entry point did not load; otherwise it seeds the
    // backup-set record for kId and names it through the interface, so each test starts from an
    // existing set.
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string err, name = "bs";
        unsigned long flags = 0;
        tb::seedRecord(BSInterfaceType, kId);
        ASSERT_EQ(iface<BSInterface>()->updateBackupSet(kId, name, flags, 1, 0, 0, 0, "", err, nullptr), 0) << err;
    }
    // 4294967301 is 2^32 + 5, so an id cut to 32 bits would land on 5 instead.
    static constexpr unsigned long kId = 4294967301UL;  // beyond 32 bits
    TempHome home{"bsfamilies"};
};

TEST_F(BackupSetFamiliesTest, DB2PoliciesAndStoragePaths)
{
    DB2DatabaseBackupSet bs(kId);
    // Because warning starts at -1, an unchanged value shows the setter wrote no warning.
    int warning = -1;
    ASSERT_EQ(bs.setDefaultIndexSP(12, nullptr, &warning), 0) << bs.getErrorString();
    EXPECT_EQ(warning, -1) << "allowed without a warning";
    ASSERT_EQ(bs.setDefaultCommandLineSP(13, nullptr, nullptr), 0) << bs.getErrorString();
    ASSERT_EQ(bs.setStoragePaths({"/db2/path one", "/db2/a+b", ""}, nullptr), 0) << bs.getErrorString();
    // After the successful sets, the object reports no pending write.
    EXPECT_FALSE(bs.getWriteFlag());

    // A second object reads back the stored values, including the embedded space, the '+' and the
    // empty last path.
    DB2DatabaseBackupSet reader(kId);
    int index = 0, command = 0;
    EXPECT_EQ(reader.getDefaultIndexSP(index, nullptr), 0);
    EXPECT_EQ(reader.getDefaultCommandLineSP(command, nullptr), 0);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(command, 13);
    std::list<std::string> paths;
    EXPECT_EQ(reader.getStoragePaths(paths, nullptr), 0);
    EXPECT_EQ(paths, (std::list<std::string>{"/db2/path one", "/db2/a+b", ""}));
}

TEST_F(BackupSetFamiliesTest, StoredProceduresOtherThanThePolicyCheckAreNotServed)
{
    std::string response, err;
    // The back end refuses this stored procedure with YK_NOT_IMPLEMENTED and puts a fixed message
    // in err.
    EXPECT_EQ(iface<AdaptersInterface>()->executeStoredProcedure(505275275UL, "<x/>", response, err, nullptr),
              YK_NOT_IMPLEMENTED);
    EXPECT_NE(err.find("executeStoredProcedure is not served by this back end"), std::string::npos) << err;
}

TEST_F(BackupSetFamiliesTest, SettingsRoundTrip)
{
    {
        Win2KFsBackupSet fs(kId);
        // errText starts non-empty, so the check below shows createDefaults clears it on success.
        std::string errText = "old";
        ASSERT_EQ(fs.createDefaults(errText, nullptr), 0) << errText;
        EXPECT_EQ(errText, "");
        ASSERT_EQ(fs.setFLRrepSetId(4294967296UL, nullptr), 0);
    }
    {
        // A plain FsBackupSet reads the defaults that createDefaults stored: change journal on and
        // no pre-7.0 files. It also reads the 2^32 replica set id without truncation.
        FsBackupSet fs(kId);
        bool journal = false, pre70 = true;
        unsigned long repSet = 0;
        EXPECT_EQ(fs.isUseChangeJournal(journal, nullptr), 0);
        EXPECT_TRUE(journal);
        EXPECT_EQ(fs.hasPre70SystemStateArchiveFiles(pre70, nullptr), 0);
        EXPECT_FALSE(pre70);
        EXPECT_EQ(fs.getFLRrepSetId(repSet, nullptr), 0);
        EXPECT_EQ(repSet, 4294967296UL);
    }
    // The hosts string holds U+00E9 and U+4E2D to check that non-ASCII wide characters round-trip.
    const std::wstring hosts = std::wstring(L"vm-") + wchar_t(0xE9) + wchar_t(0x4E2D);
    ASSERT_EQ(VirtualServerBackupSet(kId).setResourcePoolBlob(hosts, nullptr), 0);
    std::wstring read;
    EXPECT_EQ(VirtualServerBackupSet(kId).getResourcePoolBlob(read, nullptr), 0);
    EXPECT_EQ(read, hosts);

    char sealed[1024] = {};
    unsigned long size = sizeof sealed;
    // The size starts at the buffer's capacity, and the test requires a nonzero result from
    // encrypt.
    ASSERT_NE(YKPassword().encrypt("token-1", sealed, &size), 0);
    ASSERT_EQ(SalesforceBackupSet(kId).setAPIToken(sealed, nullptr), 0);
    std::string token;
    // The sealed token is stored, and the getter returns the plain text "token-1".
    EXPECT_EQ(SalesforceBackupSet(kId).getAPIToken(token, nullptr), 0);
    EXPECT_EQ(token, "token-1");

    SharePointOffice365BackupSet sp(kId);
    ASSERT_EQ(sp.setSharePointOffice365UserInfo("Alice", "info", nullptr), 0);
    std::string info;
    // The user was stored as "Alice" and is found as "alice", so this lookup ignores case. After
    // removal, the same lookup gives YK_CONTENT_NOT_FOUND.
    EXPECT_EQ(SharePointOffice365BackupSet(kId).getSharePointOffice365UserInfo("alice", info, nullptr), 0);
    EXPECT_EQ(info, "info");
    EXPECT_EQ(sp.removeSharePointOffice365UserInfo("Alice", nullptr), 0);
    EXPECT_EQ(SharePointOffice365BackupSet(kId).getSharePointOffice365UserInfo("alice", info, nullptr),
              YK_CONTENT_NOT_FOUND);

    std::string number;
    // The instance number was never set here, and it reads back as "00".
    EXPECT_EQ(SAPHANABackupSet(kId).getDbInstanceNumber(number, nullptr), 0);
    EXPECT_EQ(number, "00");
}

}  // namespace
