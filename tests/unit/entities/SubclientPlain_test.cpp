// Plain subclient settings that do more than one row: the job start time's
// removal, the reported absences, the NAS snap-scan preset, the storage-policy
// retention's second write and the archiving defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

constexpr unsigned long kId = 7;

class SubclientPlainTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "plain", "GUID-7", 0x1, 0, 0, 2});
    }
    std::string value(const std::string& name)
    {
        const tb::StoredProperty* p = store.find(kId, name);
        return p ? p->value : "<absent>";
    }
    // Names of every recorded store call in order, including removals and failed writes.
    std::vector<std::string> writtenNames() const
    {
        std::vector<std::string> names;
        for (const tb::SubclientPropertyOp& op : store.history()) names.push_back(op.name);
        return names;
    }
};

TEST_F(SubclientPlainTest, JobStartTimeMinusOneRemovesTheProperty)
{
    Subclient sc(kId);
    // 0 is a real start time and is stored as "0".
    ASSERT_EQ(sc.setJobStartTime(0, nullptr), 0);
    EXPECT_EQ(value("JobStartTime"), "0");
    EXPECT_EQ(store.history().back().type, 7u);
    // -1 removes the row instead of storing it. The last recorded call is on a slot other than 6,
    // unlike the write above.
    ASSERT_EQ(sc.setJobStartTime(-1, nullptr), 0);
    EXPECT_NE(store.history().back().slot, 6);
    EXPECT_EQ(value("JobStartTime"), "<absent>");
    int t = 5;
    // An absent start time reads back as -1 with success, so setting -1 and reading it back
    // round-trips.
    ASSERT_EQ(Subclient(kId).getJobStartTime(t, nullptr), 0);
    EXPECT_EQ(t, -1);
    // The removal goes with the preserve-PIT flag the caller chose.
    store.put(kId, "JobStartTime", 7, "9");
    Subclient quiet(kId);
    quiet.setPreservePIT(false);
    ASSERT_EQ(quiet.setJobStartTime(-1, nullptr), 0);
    EXPECT_FALSE(store.history().back().preservePIT);
}

TEST_F(SubclientPlainTest, AbsenceIsReportedByTheExtentSwitchAndTheContentMapping)
{
    Subclient sc(kId);
    bool disabled = true;
    // When the switch is absent, the call reports not-found, sets the status as well, and leaves
    // the output untouched (it stays true).
    EXPECT_EQ(sc.IsFileExtentBackupDisabled(disabled, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(sc.getStatus(), YK_PROP_NOT_FOUND);
    EXPECT_TRUE(disabled);
    // Writing false creates the row, and after that the read succeeds.
    ASSERT_EQ(sc.DisableFileExtentBackup(false, nullptr), 0);
    EXPECT_EQ(sc.IsFileExtentBackupDisabled(disabled, nullptr), 0);
    EXPECT_FALSE(disabled);

    std::string mapping = "old";
    // The mapping getter, by contrast, clears its output when its row is absent.
    EXPECT_EQ(sc.getSourceContentMapping(mapping, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(mapping, "");
}

TEST_F(SubclientPlainTest, NasFasterSnapScanIsOnWhenAbsentAndOffWhenTheReadFails)
{
    bool on = false;
    // With no row stored, the faster scan reads as on.
    ASSERT_EQ(Subclient(kId).getIsNASShareFasterSnapScan(on, nullptr), 0);
    EXPECT_TRUE(on);
    Subclient failing(kId);
    store.fail(5, 0x5151, "load failed");
    // A failed read sets the flag to off and returns the failure code with it.
    EXPECT_EQ(failing.getIsNASShareFasterSnapScan(on, nullptr), 0x5151);
    EXPECT_FALSE(on);
}

TEST_F(SubclientPlainTest, StoragePolicyRetentionOnAlsoZeroesTheStubExpiry)
{
    Subclient sc(kId);
    // Turning retention off writes only the switch.
    ASSERT_EQ(sc.setUseStoragePolicyRetention(false, nullptr), 0);
    EXPECT_EQ(writtenNames(), std::vector<std::string>{"Use Storage Policy Retention"});
    // Turning retention on also writes the stub expiry days as "0", after the switch.
    ASSERT_EQ(sc.setUseStoragePolicyRetention(true, nullptr), 0);
    EXPECT_EQ(value("Use Storage Policy Retention"), "1");
    EXPECT_EQ(value("User deleted stubs expiration days"), "0");
    // A failed switch write is the answer; the expiry is not touched.
    store.clear();
    store.fail(6, 0x33, "denied");
    EXPECT_EQ(sc.setUseStoragePolicyRetention(true, nullptr), 0x33);
    EXPECT_EQ(sc.getErrorString(), "denied");
    EXPECT_EQ(value("User deleted stubs expiration days"), "<absent>");
}

TEST_F(SubclientPlainTest, ArchivingDefaultsOffOnlyTurnRedundancyOff)
{
    Subclient sc(kId);
    // Only the redundancy flag is written, and its value is "0".
    ASSERT_EQ(sc.setDefaultArchivingProperty(false, nullptr), 0);
    EXPECT_EQ(writtenNames(), std::vector<std::string>{"Enable Redundancy For Data Backedup"});
    EXPECT_EQ(value("Enable Redundancy For Data Backedup"), "0");
}

TEST_F(SubclientPlainTest, ArchivingDefaultsOnWriteEverySettingInOrder)
{
    Subclient sc(kId);
    // Seven writes go out in a fixed order. Turbo is written as "1", backup retention mode as "0"
    // and stub expiry as "-1", which differs from the "0" the retention switch writes.
    ASSERT_EQ(sc.setDefaultArchivingProperty(true, nullptr), 0);
    const std::vector<std::string> expected = {
        "Extended Storage Policy Retention", "Is Turbo Subclient", "Is Archive Retention Mode Enabled",
        "Is Backup Retention Mode Enabled",  "User deleted stubs expiration days",
        "Backup Only Files qualified for archiving", "Enable Redundancy For Data Backedup"};
    EXPECT_EQ(writtenNames(), expected);
    EXPECT_EQ(value("Is Turbo Subclient"), "1");
    EXPECT_EQ(value("Is Backup Retention Mode Enabled"), "0");
    EXPECT_EQ(value("User deleted stubs expiration days"), "-1");
}

// Any failing step ends the run with its status, a negative one too; what
// was written before stays.
TEST_F(SubclientPlainTest, ArchivingDefaultsStopAtTheFirstFailingStep)
{
    // 0x4411 and -7 are both tried, to show that a negative status ends the run as well.
    for (int failure : {0x4411, -7}) {
        SCOPED_TRACE(failure);
        store.clear();
        Subclient sc(kId);
        ASSERT_EQ(sc.setDefaultArchivingProperty(false, nullptr), 0);  // loads the cache
        // Taken after the first call, so the comparison below counts only the second run's calls.
        const int before = writes();
        // The extended retention and the turbo mark pass; the archive mode fails.
        store.fail(6, 0);
        store.fail(6, 0);
        store.fail(6, failure, "archive mode refused");
        EXPECT_EQ(sc.setDefaultArchivingProperty(true, nullptr), failure);
        EXPECT_EQ(sc.getStatus(), failure);
        EXPECT_EQ(sc.getErrorString(), "archive mode refused");
        // The two passing writes and the failed third are all recorded. None of the four later
        // settings is attempted.
        EXPECT_EQ(writes(), before + 3);
    }
}

}  // namespace
