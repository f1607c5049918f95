// Subclient accessors that do more than read or write one property: derived
// defaults, pairs of writes, combined reads, the last job ids, and the four
// queries that go straight to the subclient interface.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "AppMgr/Client.h"
#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

// Subclient id used by most tests. SetUp stores a record under it. Rows that need their own
// properties use fresh ids counted up from 100, 200 or 300 instead.
constexpr unsigned long kId = 7;
// Dummy target, so that kCtx is a fixed non-null pointer. Tests compare call.ctx against it to
// prove the caller's context reaches the back end unchanged.
int kCtxTarget = 0;
void* const kCtx = &kCtxTarget;

// Shared fixture. Each test starts with one stored subclient record under kId. Two helpers read
// back exactly what a setter left in the store.
class SubclientFamilyLogicTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        // Registers the kId record before any test builds a Subclient, so lookups and loads for
        // kId find it.
        store.addSubclient({kId, "logic", "GUID-7", 0x1, 0, 0, 2});
    }
    // Returns the stored text, or "<absent>" when nothing is stored. The marker keeps "removed"
    // apart from "stored as empty", which the tape and snap reference-time tests depend on.
    std::string value(const std::string& name, unsigned long id = kId)
    {
        const tb::StoredProperty* p = store.find(id, name);
        return p ? p->value : "<absent>";
    }
    // Returns 0 for a missing property, so a type check on an unwritten name fails cleanly instead
    // of dereferencing null.
    unsigned long type(const std::string& name, unsigned long id = kId)
    {
        const tb::StoredProperty* p = store.find(id, name);
        return p ? p->type : 0;
    }
};

// ---------------------------------------------------------------- derived defaults

TEST_F(SubclientFamilyLogicTest, SrmCollectionOptionsDefaultFollowsTheClientRelease)
{
    // With no stored option, the default follows the client release. Absent, 11 and 14 give 513.
    // 15 and 20 give 0. The switch therefore lies between 14 and 15.
    struct Case {
        const char* release;  // null: not stored
        unsigned long expected;
    } cases[] = {{nullptr, 513}, {"11", 513}, {"14", 513}, {"15", 0}, {"20", 0}};
    // Pre-incremented, so rows use ids 101 to 105 and no row sees a release left by an earlier
    // one.
    unsigned long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release ? c.release : "-");
        ++id;
        if (c.release) store.put(id, "Client Release ID", 10, c.release);
        Subclient sc(id);
        // Preset to 1, which matches neither expected default, so a getter that wrote nothing
        // fails the check.
        unsigned long options = 1;
        ASSERT_EQ(sc.getSRMDataCollectionOptions(options, kCtx), 0);
        EXPECT_EQ(options, c.expected);
    }
    // A release of 11 alone would give 513. An explicit 7 stored by the setter wins over the
    // derived default when read back.
    store.put(200, "Client Release ID", 10, "11");
    Subclient sc(200);
    ASSERT_EQ(sc.setSRMDataCollectionOptions(7, kCtx), 0);
    EXPECT_EQ(value("SRM Data Collection Options", 200), "7");
    EXPECT_EQ(type("SRM Data Collection Options", 200), 10u);
    unsigned long options = 0;
    ASSERT_EQ(sc.getSRMDataCollectionOptions(options, kCtx), 0);
    EXPECT_EQ(options, 7u);

    // The failure is queued after construction. Only this object's first load meets it, returns
    // 0x71 and leaves the caller's 42 in place.
    Subclient failing(kId);
    store.fail(5, 0x71, "down");
    options = 42;
    EXPECT_EQ(failing.getSRMDataCollectionOptions(options, kCtx), 0x71);
    EXPECT_EQ(options, 42u);
}

TEST_F(SubclientFamilyLogicTest, ArchiveBitDefaultIsTheNasAnswer)
{
    // A stored archive bit wins. Only when it is absent does the NAS answer decide, and an absent
    // NAS answer counts as false. Row "0"/"1": the stored 0 beats NAS 1 and gives false. Row
    // "1"/absent gives true.
    struct Case {
        const char* archiveBit;
        const char* nas;
        bool expected;
    } cases[] = {{nullptr, "1", true}, {nullptr, nullptr, false}, {nullptr, "0", false}, {"0", "1", false},
                 {"1", nullptr, true}};
    unsigned long id = 100;
    for (const Case& c : cases) {
        ++id;
        if (c.archiveBit) store.put(id, "Use Archive Bit", 2, c.archiveBit);
        if (c.nas) store.put(id, "Is NAS Client", 2, c.nas);
        Subclient sc(id);
        // Starts opposite to the expected answer, so only a real write by the getter can pass.
        bool on = !c.expected;
        ASSERT_EQ(sc.isUseArchiveBit(on, kCtx), 0);
        EXPECT_EQ(on, c.expected) << (c.archiveBit ? c.archiveBit : "-") << "/" << (c.nas ? c.nas : "-");
    }
    // A failed load returns the back end's code and keeps the caller's true rather than forcing
    // false.
    Subclient failing(kId);
    store.fail(5, 0x72);
    bool on = true;
    EXPECT_EQ(failing.isUseArchiveBit(on, kCtx), 0x72);
    EXPECT_TRUE(on);
}

// ---------------------------------------------------------------- pairs of writes

TEST_F(SubclientFamilyLogicTest, NothingToBackupAlsoRecordsTheDataProtectedTime)
{
    // Run with both preserve-PIT settings. The two writes must go out with the flag off, and the
    // object's own setting must read back unchanged afterwards.
    for (bool pit : {true, false}) {
        Subclient sc(kId);
        sc.setPreservePIT(pit);
        ASSERT_EQ(sc.setNothingToBackup(1700000000, kCtx), 0);
        EXPECT_EQ(value("Nothing to backup"), "1700000000");
        EXPECT_EQ(value("Last Data Protected Time"), "1700000000");
        EXPECT_EQ(type("Last Data Protected Time"), 7u);
        // The two newest history entries are the "Nothing to backup" write and then the
        // protected-time write. Both carry the flag off.
        const auto& h = store.history();
        ASSERT_GE(h.size(), 2u);
        EXPECT_FALSE(h[h.size() - 2].preservePIT);
        EXPECT_FALSE(h.back().preservePIT);
        EXPECT_EQ(sc.getPreservePIT(), pit);
    }
    // A failed first write leaves the protected time alone.
    Subclient sc(kId);
    // Failure queued for the next write, so the first of the pair fails.
    store.fail(6, 0x73);
    const std::size_t before = store.history().size();
    EXPECT_EQ(sc.setNothingToBackup(5, kCtx), 0x73);
    // History length is unchanged: no write was recorded at all, so the second write is never
    // attempted after the first fails.
    EXPECT_EQ(store.history().size(), before);
    EXPECT_EQ(value("Last Data Protected Time"), "1700000000");
    // A fresh object reads preserve-PIT as true. The failed path must restore the flag just as the
    // successful one does.
    EXPECT_TRUE(sc.getPreservePIT());
}

// Each setter call writes both "Extended Storage Policy Retention" and "Is Turbo Subclient" with
// the same value. The getter reads the first back.
TEST_F(SubclientFamilyLogicTest, ExtendedRetentionWritesBothAndAnswersTheFirstFailure)
{
    Subclient sc(kId);
    for (bool on : {false, true}) {
        ASSERT_EQ(sc.setExtendedStoragePolicyRetention(on, kCtx), 0);
        EXPECT_EQ(value("Extended Storage Policy Retention"), on ? "1" : "0");
        EXPECT_EQ(value("Is Turbo Subclient"), on ? "1" : "0");
        EXPECT_EQ(type("Is Turbo Subclient"), 2u);
        bool read = !on;
        ASSERT_EQ(sc.getExtendedStoragePolicyRetention(read, kCtx), 0);
        EXPECT_EQ(read, on);
    }
    // The first write fails, the second is still made: the failure stands.
    store.fail(6, 0x74, "first refused");
    EXPECT_EQ(sc.setExtendedStoragePolicyRetention(false, kCtx), 0x74);
    // Status and error string come from the first write's failure, even though the second write
    // then succeeded.
    EXPECT_EQ(sc.getStatus(), 0x74);
    EXPECT_EQ(sc.getErrorString(), "first refused");
    // "1" is left over from the earlier true write, since the refused write changed nothing. The
    // turbo flag did receive the new "0".
    EXPECT_EQ(value("Extended Storage Policy Retention"), "1");
    EXPECT_EQ(value("Is Turbo Subclient"), "0");
    // The second fails.
    store.fail(6, 0);
    store.fail(6, 0x75, "second refused");
    EXPECT_EQ(sc.setExtendedStoragePolicyRetention(true, kCtx), 0x75);
    EXPECT_EQ(sc.getErrorString(), "second refused");
    // The first write of true went through, so the retention value is "1". The error string is the
    // second write's.
    EXPECT_EQ(value("Extended Storage Policy Retention"), "1");
}

// Block-level value 1 also writes "Enable Snap Backups" as "1", both under type code 10. The snap
// getter then reports true.
TEST_F(SubclientFamilyLogicTest, BlockLevelOneAlsoSwitchesSnapBackupsOn)
{
    Subclient sc(kId);
    ASSERT_EQ(sc.setUseBlockLevelBackup(1, kCtx), 0);
    EXPECT_EQ(value("Use block level backup"), "1");
    EXPECT_EQ(type("Use block level backup"), 10u);
    EXPECT_EQ(value("Enable Snap Backups"), "1");
    EXPECT_EQ(type("Enable Snap Backups"), 10u);
    bool snap = false;
    ASSERT_EQ(sc.getEnableSnapBackups(snap, kCtx), 0);
    EXPECT_TRUE(snap);

    // Snap switch preset off, so the loop can show that SPOS values 0 and 2 leave it off.
    store.put(kId, "Enable Snap Backups", 2, "0");
    for (unsigned long v : {0UL, 2UL}) {
        Subclient other(kId);
        ASSERT_EQ(other.setUseBlockLevelSPOSBackup(v, kCtx), 0);
        EXPECT_EQ(value("Use block level SPOS backup"), std::to_string(v));
        EXPECT_EQ(value("Enable Snap Backups"), "0");
    }
    // Value 5 is stored and read back as 5. The setter does not clamp it to a flag.
    Subclient five(kId);
    ASSERT_EQ(five.setUseBlockLevelBackup(5, kCtx), 0);
    unsigned long read = 0;
    ASSERT_EQ(five.getUseBlockLevelBackup(read, kCtx), 0);
    EXPECT_EQ(read, 5u);

    // The first write fails, the snapshot switch is still written.
    store.fail(6, 0x76, "refused");
    EXPECT_EQ(five.setUseBlockLevelSPOSBackup(1, kCtx), 0x76);
    EXPECT_EQ(five.getErrorString(), "refused");
    // The SPOS write of 1 failed, yet "Enable Snap Backups" now reads "1". The snapshot write
    // happened regardless.
    EXPECT_EQ(value("Enable Snap Backups"), "1");
}

// ---------------------------------------------------------------- combined reads

TEST_F(SubclientFamilyLogicTest, ArchiverAgentRetentionFromFourProperties)
{
    // Rows as traced: without turbo "1" the answer is false whatever else is stored. With turbo
    // "1", honour "1" is enough. Otherwise archive mode "1" gives true unless backup mode is also
    // "1".
    struct Case {
        const char* turbo;
        const char* honour;
        const char* archiveMode;
        const char* backupMode;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, false}, {"1", "1", nullptr, nullptr, true},
        {"1", nullptr, "1", nullptr, true},          {"1", nullptr, "1", "1", false},
        {nullptr, "1", nullptr, nullptr, false},     {"0", "1", "1", nullptr, false},
        {"1", "0", "0", nullptr, false},
    };
    unsigned long id = 100;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(id);
        if (c.turbo) store.put(id, "Is Turbo Subclient", 2, c.turbo);
        if (c.honour) store.put(id, "Honor Archiver Agent Retention", 2, c.honour);
        if (c.archiveMode) store.put(id, "Is Archive Retention Mode Enabled", 2, c.archiveMode);
        if (c.backupMode) store.put(id, "Is Backup Retention Mode Enabled", 2, c.backupMode);
        Subclient sc(id);
        // Preset opposite to the expected answer, so each row proves the getter wrote.
        bool honoured = !c.expected;
        ASSERT_EQ(sc.isHonorArchiverAgentRetention(honoured, kCtx), 0);
        EXPECT_EQ(honoured, c.expected);
    }
    // The setter stores honour "1" under kId. kId has no turbo flag, so the combined read still
    // answers false.
    Subclient sc(kId);
    ASSERT_EQ(sc.setHonorArchiverAgentRetention(true, kCtx), 0);
    bool honoured = true;
    ASSERT_EQ(sc.isHonorArchiverAgentRetention(honoured, kCtx), 0);
    EXPECT_FALSE(honoured);  // not a turbo subclient

    // A failing load: the answer false, the load's status.
    Subclient failing(kId);
    // Four failures are queued on the load. The call must return 0x77 and force the answer to
    // false, not leave the caller's true.
    store.fail(5, 0x77);
    store.fail(5, 0x77);
    store.fail(5, 0x77);
    store.fail(5, 0x77);
    honoured = true;
    EXPECT_EQ(failing.isHonorArchiverAgentRetention(honoured, kCtx), 0x77);
    EXPECT_FALSE(honoured);
}

// One call fills all three outputs. When true-up is disabled, days and jobs keep the caller's
// values.
TEST_F(SubclientFamilyLogicTest, FileSystemTrueUpOptionsInOneCall)
{
    Subclient none(kId);
    bool enabled = true;
    int days = -1, jobs = -2;
    ASSERT_EQ(none.getTrueUpOptionsForFS(enabled, days, jobs, kCtx), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(days, -1);
    EXPECT_EQ(jobs, -2);

    // Enabling true-up alone brings the defaults of 30 days and 15 jobs into the outputs.
    store.put(kId, "Is true up enabled for FS", 2, "1");
    Subclient on(kId);
    ASSERT_EQ(on.getTrueUpOptionsForFS(enabled, days, jobs, kCtx), 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(days, 30);
    EXPECT_EQ(jobs, 15);

    // A stored jobs count overrides the default 15: a stored 4 reads as 4.
    store.put(kId, "run true up after jobs for FS", 7, "4");
    Subclient stored(kId);
    ASSERT_EQ(stored.getTrueUpOptionsForFS(enabled, days, jobs, kCtx), 0);
    EXPECT_EQ(jobs, 4);
}

// ---------------------------------------------------------------- defaults and codes, spot checks

// Absent values and setter codes that differ from the rule, checked apart
// from the rows that define them.
TEST_F(SubclientFamilyLogicTest, NotableDefaultsAndCodes)
{
    // kId carries none of these properties, so every getter below answers its absent-value
    // default.
    Subclient sc(kId);
    int i = -100;
    unsigned int u = 0;
    unsigned long ul = 99;
    bool b = false;
    // The comma expression calls the getter, discards its status and yields the output. Each line
    // therefore checks only the value left in i, u, ul or b.
    EXPECT_EQ((sc.getHashMinFileSize(i, kCtx), i), 256);
    EXPECT_EQ((sc.getHashBlockSize(i, kCtx), i), 64);
    EXPECT_EQ((sc.getArchivedExpirationDays(i, kCtx), i), 730);
    EXPECT_EQ((sc.getUserDeletedStubsExpirationDays(i, kCtx), i), -1);
    EXPECT_EQ((sc.getNumberOfDaysOfSynthFullVersions(i, kCtx), i), 730);
    EXPECT_EQ((sc.getOlderFileVersionMode(i, kCtx), i), 2);
    EXPECT_EQ((sc.getRetainDailyVersionPeriod(i, kCtx), i), 1);
    EXPECT_EQ((sc.getRetainWeeklyVersionPeriod(i, kCtx), i), 1);
    EXPECT_EQ((sc.getRetainMonthlyVersionPeriod(i, kCtx), i), 6);
    EXPECT_EQ((sc.getRunTrueUpJobAfterDaysForFS(i, kCtx), i), 30);
    EXPECT_EQ((sc.getRunTrueUpJobAfterJobsForFS(i, kCtx), i), 15);
    EXPECT_EQ((sc.getRunTrueUpJobAfterDays(i, kCtx), i), 30);
    EXPECT_EQ((sc.getUseVSSOptions(i, kCtx), i), 2);
    // Both time getters default to the largest unsigned int, not to 0.
    EXPECT_EQ((sc.getSynthFullDeletedItemTime(u, kCtx), u), 4294967295U);
    EXPECT_EQ((sc.getSynthFullVersionsTime(u, kCtx), u), 4294967295U);
    EXPECT_EQ((sc.getCurrentCycleType(ul, kCtx), ul), 1u);
    EXPECT_TRUE((sc.getIsKeepItemPastExpiryTime(b, kCtx), b));
    // b is reset to false before each check expecting true, so a getter that leaves b alone fails.
    b = false;
    EXPECT_TRUE((sc.isUseClassicScanforBackup(b, kCtx), b));
    b = false;
    EXPECT_TRUE((sc.getRetainItemsOnSourceIndefinitely(b, kCtx), b));
    b = false;
    EXPECT_TRUE((sc.isUseVSSEnabled(b, kCtx), b));
    b = true;
    EXPECT_FALSE((sc.getArchiveRetentionMode(b, kCtx), b));

    // Setter table: property name, the type code the write must carry, and a lambda that writes
    // through sc by reference.
    const struct {
        const char* name;
        unsigned long code;
        std::function<int()> write;
    } writes[] = {
        {"Client Cache DB Dirty", 10, [&] { return sc.setClientCacheDBDirty(1, kCtx); }},
        {"FS FLR Replication Options", 7, [&] { return sc.setReplicationOptionFlags(1, kCtx); }},
        {"Synth Full Deleted Item Time", 10, [&] { return sc.setSynthFullDeletedItemTime(1, kCtx); }},
        {"Current Cycle Type", 7, [&] { return sc.setCurrentCycleType(2, kCtx); }},
        {"Use Incremental", 7, [&] { return sc.setUseIncremental(1, kCtx); }},
        {"delete snapshot after backup", 10, [&] { return sc.setDeleteSnapShotAfterBackup(2, kCtx); }},
        {"Disable Archiving Turbo Rule", 2, [&] { return sc.setDisableArchivingTurboRule(true, kCtx); }},
        {"Use block-level backup with optimize recovery", 2,
         [&] { return sc.setBlockLevelBackupOptimizeRecovery(true, kCtx); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // A failing write stops the loop here, so a type check never runs against a stale or
        // missing property.
        ASSERT_EQ(w.write(), 0);
        EXPECT_EQ(type(w.name), w.code);
    }
    // Read with code 7, written with 10: the getter finds the int.
    ASSERT_EQ(sc.IsClientCacheDBDirty(i, kCtx), 0);
    EXPECT_EQ(i, 1);
    // The table wrote 2 for "delete snapshot after backup". The getter returns 1, collapsing any
    // nonzero stored value to a flag.
    ASSERT_EQ(sc.getDeleteSnapShotAfterBackup(ul, kCtx), 0);
    EXPECT_EQ(ul, 1u);  // read as a flag
}

// ---------------------------------------------------------------- edge values of the tables

TEST_F(SubclientFamilyLogicTest, StoredNumbersPastTheirRangeWrapAsTheReadersDo)
{
    // The stored texts are one and two past the unsigned int maximum. Read into unsigned int they
    // wrap: 4294967296 gives 0 and 4294967297 gives 1.
    store.put(kId, "Synth Full Deleted Item Time", 10, "4294967296");
    store.put(kId, "Synth Full Versions Time", 10, "4294967297");
    Subclient sc(kId);
    unsigned int t = 7;
    ASSERT_EQ(sc.getSynthFullDeletedItemTime(t, kCtx), 0);
    EXPECT_EQ(t, 0u);
    ASSERT_EQ(sc.getSynthFullVersionsTime(t, kCtx), 0);
    EXPECT_EQ(t, 1u);
    // The maximum unsigned int is written as its full decimal text and comes back unchanged.
    ASSERT_EQ(sc.setSynthFullVersionsTime(4294967295U, kCtx), 0);
    EXPECT_EQ(value("Synth Full Versions Time"), "4294967295");
    ASSERT_EQ(sc.getSynthFullVersionsTime(t, kCtx), 0);
    EXPECT_EQ(t, 4294967295U);

    // Option flags above the int range under the int code.
    ASSERT_EQ(sc.setReplicationOptionFlags(3000000000UL, kCtx), 0);
    EXPECT_EQ(value("FS FLR Replication Options"), "3000000000");
    EXPECT_EQ(type("FS FLR Replication Options"), 7u);
    unsigned long flags = 0;
    // 3000000000 exceeds int, yet it is read back intact into the unsigned long output despite the
    // int type code.
    ASSERT_EQ(sc.getReplicationOptionFlags(flags, kCtx), 0);
    EXPECT_EQ(flags, 3000000000UL);

    // The largest unsigned long long is written as a twenty-digit text under code 15 and read back
    // whole.
    ASSERT_EQ(sc.updateLastCatalogJobId(ULLONG_MAX, kCtx), 0);
    EXPECT_EQ(value("sys:last catalog jobId"), "18446744073709551615");
    EXPECT_EQ(type("sys:last catalog jobId"), 15u);
    unsigned long long catalog = 0;
    ASSERT_EQ(sc.getLastCatalogJobId(catalog, kCtx), 0);
    EXPECT_EQ(catalog, ULLONG_MAX);
}

// Both getters read the same property but default differently when it is absent: common gives 0
// and options gives 2. A write through either setter is seen by the other getter.
TEST_F(SubclientFamilyLogicTest, TwoGettersOfOneVssProperty)
{
    Subclient sc(kId);
    int common = -1, options = -1;
    ASSERT_EQ(sc.getUseVSSCommonOptions(common, kCtx), 0);
    ASSERT_EQ(sc.getUseVSSOptions(options, kCtx), 0);
    EXPECT_EQ(common, 0);
    EXPECT_EQ(options, 2);
    ASSERT_EQ(sc.setUseVSSOptions(1, kCtx), 0);
    ASSERT_EQ(sc.getUseVSSCommonOptions(common, kCtx), 0);
    EXPECT_EQ(common, 1);
    ASSERT_EQ(sc.setUseVSSCommonOptions(0, kCtx), 0);
    ASSERT_EQ(sc.getUseVSSOptions(options, kCtx), 0);
    EXPECT_EQ(options, 0);
}

TEST_F(SubclientFamilyLogicTest, MiningPasswordIsStoredAndReturnedUnchangedAndNeverLogged)
{
    // Contains spaces, a plus sign and a non-printing byte, to show the value is stored and
    // returned byte for byte.
    const std::string secret = " s3cr+t pa ss\x01";
    Subclient sc(kId);
    ASSERT_EQ(sc.setMiningUserPassword(secret, kCtx), 0);
    EXPECT_EQ(value("Mining User Password"), secret);
    std::string read;
    // A new Subclient loads from the store, so the round trip does not depend on anything cached
    // on sc.
    ASSERT_EQ(Subclient(kId).getMiningUserPassword(read, kCtx), 0);
    EXPECT_EQ(read, secret);
    store.fail(6, 0x78, "refused");
    EXPECT_EQ(sc.setMiningUserPassword(secret, kCtx), 0x78);
    // Checked after a refused write as well, since a failure path is where an error message might
    // carry the value.
    EXPECT_EQ(logText().find("s3cr+t"), std::string::npos);
}

// ---------------------------------------------------------------- last job ids

TEST_F(SubclientFamilyLogicTest, JobIdNamesByLevelAndSnapshotSwitch)
{
    // Level 1 selects the full-job name and level 2 the incremental one. The snapshot switch picks
    // the "snap" variant of each. Level 64 uses one synthFull name whatever the switch says.
    struct Case {
        int level;
        bool snapshot;
        const char* name;
    } cases[] = {{1, false, "sys:last full jobId"},      {1, true, "sys:last snap full jobId"},
                 {2, false, "sys:last incr jobId"},      {2, true, "sys:last snap incr jobId"},
                 {64, false, "sys:last synthFull jobId"}, {64, true, "sys:last synthFull jobId"}};
    unsigned long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        for (bool pit : {true, false}) {
            Subclient sc(id);
            sc.setPreservePIT(pit);
            // Written with type code 8, with the preserve-PIT flag off. The object's own flag is
            // restored afterwards.
            ASSERT_EQ(sc.updateBackupJobId(c.level, c.snapshot, 1234, kCtx), 0);
            const tb::SubclientPropertyOp& op = store.history().back();
            EXPECT_EQ(op.name, c.name);
            EXPECT_EQ(op.type, 8u);
            EXPECT_EQ(op.value, "1234");
            EXPECT_FALSE(op.preservePIT);
            EXPECT_EQ(sc.getPreservePIT(), pit);
        }
        // The read-back uses a new object, so it sees the store rather than values held on the
        // writer.
        Subclient reread(id);
        unsigned long jobId = 0;
        ASSERT_EQ(reread.getBackupJobId(c.level, c.snapshot, jobId, kCtx), 0);
        EXPECT_EQ(jobId, 1234u);
        // Removal is recorded on slot 7 with the same name and type code, again with the flag off.
        ASSERT_EQ(reread.removeBackupJobId(c.level, c.snapshot, kCtx), 0);
        const tb::SubclientPropertyOp& op = store.history().back();
        EXPECT_EQ(op.slot, 7);
        EXPECT_EQ(op.name, c.name);
        EXPECT_EQ(op.type, 8u);
        EXPECT_FALSE(op.preservePIT);
        EXPECT_TRUE(reread.getPreservePIT());
        // After removal the getter succeeds and reports 0.
        ASSERT_EQ(reread.getBackupJobId(c.level, c.snapshot, jobId, kCtx), 0);
        EXPECT_EQ(jobId, 0u);
    }
}

TEST_F(SubclientFamilyLogicTest, JobIdsKeepTheirSixtyFourBits)
{
    // 5000000000 exceeds 32 bits and the other value is the unsigned long maximum. Both must come
    // back unchanged.
    store.put(kId, "sys:last full jobId", 8, "5000000000");
    store.put(kId, "sys:last incr jobId", 8, "18446744073709551615");
    Subclient sc(kId);
    unsigned long jobId = 0;
    ASSERT_EQ(sc.getBackupJobId(1, false, jobId, kCtx), 0);
    EXPECT_EQ(jobId, 5000000000UL);
    ASSERT_EQ(sc.getBackupJobId(2, false, jobId, kCtx), 0);
    EXPECT_EQ(jobId, ULONG_MAX);
    ASSERT_EQ(sc.updateBackupJobId(64, false, 9000000000UL, kCtx), 0);
    EXPECT_EQ(value("sys:last synthFull jobId"), "9000000000");
    // Written without and read with the snapshot switch. Level 64 maps both to "sys:last synthFull
    // jobId", so 9000000000 is found.
    ASSERT_EQ(sc.getBackupJobId(64, true, jobId, kCtx), 0);
    EXPECT_EQ(jobId, 9000000000UL);
}

TEST_F(SubclientFamilyLogicTest, OtherLevelsAreRefusedAndFailedReadsGiveZero)
{
    Subclient sc(kId);
    // Levels other than 1, 2 and 64 are refused with YK_INVALID_DATA before any back-end call.
    // Status stays 0, the error string stays empty and the output keeps 99.
    for (int level : {3, 0, -1, 4}) {
        SCOPED_TRACE(level);
        unsigned long jobId = 99;
        EXPECT_EQ(sc.getBackupJobId(level, false, jobId, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(jobId, 99u);
        EXPECT_EQ(sc.getStatus(), 0);
        EXPECT_EQ(sc.updateBackupJobId(level, true, 5, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(sc.removeBackupJobId(level, true, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(sc.getStatus(), 0);
        EXPECT_EQ(sc.getErrorString(), "");
    }
    // Confirms that none of the twelve refused calls reached the back end.
    EXPECT_TRUE(backend().calls().empty());

    store.fail(5, 0x79);
    unsigned long jobId = 99;
    // Unlike a refused level, a failed load overwrites the output with 0.
    EXPECT_EQ(sc.getBackupJobId(1, false, jobId, kCtx), 0x79);
    EXPECT_EQ(jobId, 0u);
    store.fail(6, 0x7a);
    EXPECT_EQ(sc.updateBackupJobId(1, false, 5, kCtx), 0x7a);
    // The failed update still restores the object's preserve-PIT flag to its default true.
    EXPECT_TRUE(sc.getPreservePIT());
}

// ---------------------------------------------------------------- the direct queries

TEST_F(SubclientFamilyLogicTest, FileTypesRepeatOnceThroughTheDirectRoad)
{
    // Slot 18 answers with this text on each delivered attempt.
    store.fileTypesAnswer = "<FileTypesAndExtensionsResp/>";
    store.fail(18, YK_APPMGR_LQSDB_NET_FALLBACK, "", true);  // delivers, then asks for the repeat
    Subclient sc(kId);
    std::string xml = "<FileTypesAndExtensionsReq/>";
    ASSERT_EQ(sc.getExtensionForFileType(xml, kCtx), 0);
    EXPECT_EQ(xml, "<FileTypesAndExtensionsResp/>");
    // The fallback code makes the call repeat once. The second attempt succeeds and its answer is
    // returned with status 0.
    ASSERT_EQ(count<18>(), 2);
    // Both attempts received the caller's request.
    EXPECT_EQ(store.fileTypeRequests, (std::vector<std::string>{"<FileTypesAndExtensionsReq/>",
                                                                "<FileTypesAndExtensionsReq/>"}));
    const auto calls = scCalls<18>();
    // The first attempt goes with normalRoad set and local DB allowed, and not as a DB writer. The
    // repeat clears normalRoad and uses a new interface object.
    EXPECT_TRUE(calls[0].normalRoad);
    EXPECT_TRUE(calls[0].allowLocalDb);
    EXPECT_FALSE(calls[0].isDbWriterAPI);
    EXPECT_FALSE(calls[1].normalRoad);
    EXPECT_NE(calls[0].objectId, calls[1].objectId);
    EXPECT_EQ(calls[1].ctx, kCtx);
    EXPECT_EQ(backend().created(), 2);

    // Fallback twice: the answer after two calls, no third object.
    store.fail(18, YK_APPMGR_LQSDB_NET_FALLBACK);
    store.fail(18, YK_APPMGR_LQSDB_NET_FALLBACK);
    xml.clear();
    EXPECT_EQ(sc.getExtensionForFileType(xml, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<18>(), 4);
    EXPECT_EQ(backend().created(), 4);
    EXPECT_EQ(sc.getErrorString(), "");
}

TEST_F(SubclientFamilyLogicTest, InterfaceSwitchAndMissingInterface)
{
    // Turns on the switch under the names used by setNumber. The singleton reads it at the next
    // line.
    setNumber("Plorix", "nDisableAppMgrGetInterface", 1);
    PlatformInfoSingleton::getPlatformInfoSingleton();  // reads the switch
    Subclient sc(kId);
    std::string xml;
    ASSERT_EQ(sc.getExtensionForFileType(xml, kCtx), 0);
    std::vector<unsigned long> ids;
    std::string content, types;
    ASSERT_EQ(sc.getFSBackupsetContent(2, 3, 4, 5, 6, 0, false, content, types, ids, kCtx), 0);
    // With the switch on, even the first attempt of slots 18 and 19 goes without normalRoad.
    EXPECT_FALSE(scCalls<18>()[0].normalRoad);
    EXPECT_FALSE(scCalls<19>()[0].normalRoad);

    // The back end stops serving the subclient interface. Every direct query then returns
    // YK_GET_INTERFACE_FAILED with the same error string.
    backend().serve(SCInterfaceType, false);
    xml.clear();
    EXPECT_EQ(sc.getExtensionForFileType(xml, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_EQ(xml, "");
    std::string text = "groups";
    EXPECT_EQ(sc.setContentGroups(1, text, kCtx), YK_GET_INTERFACE_FAILED);
    std::vector<RefCopySCInfo> copies;
    EXPECT_EQ(sc.getSmartCopySubclients(copies, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_EQ(sc.getFSBackupsetContent(2, 3, 4, 5, 6, 0, false, content, types, ids, kCtx), YK_GET_INTERFACE_FAILED);
}

TEST_F(SubclientFamilyLogicTest, BackupSetContentPassesItsArgumentsAndRestoresOutputsBeforeTheRepeat)
{
    store.backupSetContent = "<content/>";
    store.fileTypesAnswer = "<types/>";
    store.backupSetIds = {11, 12};
    // As in the file-type test, the first attempt delivers its outputs and then asks for a repeat.
    store.fail(19, YK_APPMGR_LQSDB_NET_FALLBACK, "", true);
    Subclient sc(kId);
    std::string content = "in", types;
    std::vector<unsigned long> ids{1};
    ASSERT_EQ(sc.getFSBackupsetContent(2, 3, 4, 5, 6, 1700000000UL, true, content, types, ids, kCtx), 0);
    EXPECT_EQ(content, "<content/>");
    EXPECT_EQ(types, "<types/>");
    // The caller's ids start as {1}. Before the repeat they are restored to {1}, and the second
    // attempt appends 11 and 12. Without the restore the result would be {1, 11, 12, 11, 12}.
    EXPECT_EQ(ids, (std::vector<unsigned long>{1, 11, 12}));  // the failed attempt's ids are gone
    ASSERT_EQ(count<19>(), 2);
    // Each attempt receives all eight arguments. Argument 7 is still "in" on the repeat, so
    // content was restored as well.
    for (const tb::Call& call : scCalls<19>()) {
        EXPECT_EQ(call.arg<unsigned long>(0), 2u);
        EXPECT_EQ(call.arg<unsigned long>(1), 3u);
        EXPECT_EQ(call.arg<unsigned long>(2), 4u);
        EXPECT_EQ(call.arg<unsigned long>(3), 5u);
        EXPECT_EQ(call.arg<unsigned long>(4), 6u);
        EXPECT_EQ(call.arg<unsigned long>(5), 1700000000UL);
        EXPECT_TRUE(call.arg<bool>(6));
        EXPECT_EQ(call.arg<std::string>(7), "in");
        EXPECT_EQ(call.ctx, kCtx);
    }
    // A failure other than the fallback code is not repeated: 0x81 is returned after one more
    // call, for a total of three.
    store.fail(19, 0x81);
    EXPECT_EQ(sc.getFSBackupsetContent(2, 3, 4, 5, 6, 0, false, content, types, ids, kCtx), 0x81);
    EXPECT_EQ(count<19>(), 3);
}

TEST_F(SubclientFamilyLogicTest, ContentGroupsAreWrittenOnceOnTheWriteRoad)
{
    Subclient sc(kId);
    std::string text = "Documents,Images";
    // The content-group text reaches the store once, paired with the id 42 given to the call.
    ASSERT_EQ(sc.setContentGroups(42, text, kCtx), 0);
    ASSERT_EQ(store.contentGroups.size(), 1u);
    EXPECT_EQ(store.contentGroups[0].first, 42u);
    EXPECT_EQ(store.contentGroups[0].second, "Documents,Images");
    const tb::Call call = scCalls<21>()[0];
    // Written as a DB writer on the normal road, with the local DB not allowed.
    EXPECT_TRUE(call.normalRoad);
    EXPECT_FALSE(call.allowLocalDb);
    EXPECT_TRUE(call.isDbWriterAPI);
    EXPECT_EQ(call.ctx, kCtx);

    // No repeat on the fallback code: the count goes from 1 to 2 and the code is returned.
    store.fail(21, YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(sc.setContentGroups(43, text, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<21>(), 2);
}

TEST_F(SubclientFamilyLogicTest, SmartCopySubclientsAlwaysAskTheBackEnd)
{
    RefCopySCInfo first;
    first.subclientId = 70;
    first.subclientName = "copy";
    // The back end answers kId with one copy record.
    store.smartCopies[kId] = {first};
    Subclient sc(kId);
    std::vector<RefCopySCInfo> copies;
    ASSERT_EQ(sc.getSmartCopySubclients(copies, kCtx), 0);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].subclientId, 70u);
    EXPECT_EQ(copies[0].subclientName, "copy");

    // A later change is seen at once: no answer is kept on the object.
    RefCopySCInfo second;
    second.subclientId = 71;
    store.smartCopies[kId].push_back(second);
    copies.clear();
    ASSERT_EQ(sc.getSmartCopySubclients(copies, kCtx), 0);
    EXPECT_EQ(copies.size(), 2u);
    // Two calls for two queries. Each goes without normalRoad and passes kId as its first
    // argument.
    ASSERT_EQ(count<20>(), 2);
    for (const tb::Call& call : scCalls<20>()) {
        EXPECT_FALSE(call.normalRoad);
        EXPECT_EQ(call.arg<unsigned long>(0), kId);
    }
    // The record was never read: the next lookup asks for it.
    std::string name;
    ASSERT_EQ(sc.getSubclientName(name, kCtx), 0);
    // The name lookup makes the first slot-2 call, so the smart-copy queries never loaded the
    // subclient record.
    EXPECT_EQ(count<2>(), 1);
    // A looked-up subclient asks all the same.
    copies.clear();
    ASSERT_EQ(sc.getSmartCopySubclients(copies, kCtx), 0);
    EXPECT_EQ(copies.size(), 2u);

    // The fourth call fails with the fallback code. No repeat follows, so the count is 4.
    store.fail(20, YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(sc.getSmartCopySubclients(copies, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<20>(), 4);
}

}  // namespace

// ---------------------------------------------------------------- second-half families

class SubclientSecondHalfTest : public SubclientFamilyLogicTest {
protected:
    // The client record the back end fills on a lookup; the ids asked for
    // are kept in asked.
    void serveClient(const std::string& host)
    {
        // Serves client lookups. Each call records the id it was asked for and fills the client's
        // host name.
        backend().on<ClientInterface, 2>(
            [this, host](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
                asked.push_back(rec->clientId);
                rec->netHostName = host;
            });
    }
    // Runs op twice, with the preserve-PIT flag true and false: each write
    // or removal goes out with the flag off and the flag comes back.
    void expectPitOff(const std::function<int(Subclient&)>& op, int failSlot = 6)
    {
        // Each pass uses a fresh object. The op must add exactly one history entry with the flag
        // off and restore the object's setting, then fail with the queued 0x77 and still restore
        // it.
        for (bool pit : {true, false}) {
            Subclient sc(kId);
            sc.setPreservePIT(pit);
            const std::size_t before = store.history().size();
            EXPECT_EQ(op(sc), 0);
            ASSERT_EQ(store.history().size(), before + 1);
            EXPECT_FALSE(store.history().back().preservePIT);
            EXPECT_EQ(sc.getPreservePIT(), pit);
            store.fail(failSlot, 0x77);
            EXPECT_EQ(op(sc), 0x77);
            EXPECT_EQ(sc.getPreservePIT(), pit);
        }
    }
    // Client ids in the order they were looked up.
    std::vector<unsigned long> asked;
};

TEST_F(SubclientSecondHalfTest, PeltoWebServerDetailsReadIdUrlAndTheClientsHostName)
{
    // The id comes from "Pelto Web Server" and the URL from its own property. The host is the net
    // host name of the client looked up under that id, here 12.
    serveClient("web12.example");
    store.put(kId, "Pelto Web Server", 7, "12");
    store.put(kId, "Pelto Web Server URL", 1, "https://web12/pelto");
    Subclient sc(kId);
    int id = -1;
    std::string host, url;
    ASSERT_EQ(sc.getPeltoWebServerDetails(id, host, url, kCtx), 0);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(host, "web12.example");
    EXPECT_EQ(url, "https://web12/pelto");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], 12u);

    // Nothing stored: id 0 and "" and the client of id 0 is still asked.
    store.addSubclient({8, "bare", "", 0, 0, 0, 2});
    Subclient bare(8);
    id = -1;
    url = "x";
    ASSERT_EQ(bare.getPeltoWebServerDetails(id, host, url, kCtx), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(url, "");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], 0u);
}

TEST_F(SubclientSecondHalfTest, PeltoWebServerDetailsStopAtTheFirstFailure)
{
    serveClient("h");
    store.put(kId, "Pelto Web Server", 7, "12");
    store.put(kId, "Pelto Web Server URL", 1, "u");
    {
        Subclient sc(kId);
        // The load fails first. All three outputs keep their values and no client is looked up.
        store.fail(5, 0x51, "load failed");
        int id = -1;
        std::string host = "h0", url = "u0";
        EXPECT_EQ(sc.getPeltoWebServerDetails(id, host, url, kCtx), 0x51);
        EXPECT_EQ(id, -1);
        EXPECT_EQ(host, "h0");
        EXPECT_EQ(url, "u0");
        EXPECT_TRUE(asked.empty());
    }
    {
        Subclient sc(kId);
        // Here the client lookup fails. Id and URL were already filled from the load, the host
        // keeps "h0", and status holds 0x52.
        backend().answer<ClientInterface, 2>(0x52);
        int id = -1;
        std::string host = "h0", url;
        EXPECT_EQ(sc.getPeltoWebServerDetails(id, host, url, kCtx), 0x52);
        EXPECT_EQ(sc.getStatus(), 0x52);
        EXPECT_EQ(id, 12);
        EXPECT_EQ(url, "u");
        EXPECT_EQ(host, "h0");
    }
}

TEST_F(SubclientSecondHalfTest, PeltoClientReferenceTimesUnderFormattedNames)
{
    Subclient sc(kId);
    // Level 1 writes "Pelto:last full Client <id>" and level 2 writes "...last incr Client <id>".
    // A negative id keeps its minus sign in the name.
    ASSERT_EQ(sc.setPeltoClientRefTime(1, 42, 500, kCtx), 0);
    EXPECT_EQ(value("Pelto:last full Client 42"), "500");
    EXPECT_EQ(type("Pelto:last full Client 42"), 10u);
    // 4294967296 exceeds 32 bits and is stored and read back whole.
    ASSERT_EQ(sc.setPeltoClientRefTime(2, -3, 4294967296UL, kCtx), 0);
    EXPECT_EQ(value("Pelto:last incr Client -3"), "4294967296");
    ASSERT_EQ(sc.setPeltoClientRefTime(2, 42, 600, kCtx), 0);

    unsigned long t = 9;
    ASSERT_EQ(sc.getPeltoClientRefTime(1, 42, t, kCtx), 0);
    EXPECT_EQ(t, 500u);
    ASSERT_EQ(sc.getPeltoClientRefTime(2, 42, t, kCtx), 0);
    EXPECT_EQ(t, 600u);
    ASSERT_EQ(sc.getPeltoClientRefTime(2, -3, t, kCtx), 0);
    EXPECT_EQ(t, 4294967296UL);
    // No property for client 43, so the read gives 0 with status 0.
    ASSERT_EQ(sc.getPeltoClientRefTime(1, 43, t, kCtx), 0);
    EXPECT_EQ(t, 0u);

    // Clearing removes only the full time for client 42. Its incremental time of 600 stays.
    ASSERT_EQ(sc.clearPeltoClientRefTime(1, 42, kCtx), 0);
    EXPECT_EQ(value("Pelto:last full Client 42"), "<absent>");
    EXPECT_EQ(value("Pelto:last incr Client 42"), "600");
    t = 9;
    ASSERT_EQ(sc.getPeltoClientRefTime(1, 42, t, kCtx), 0);
    EXPECT_EQ(t, 0u);

    // A failing read leaves 0.
    Subclient failing(kId);
    store.fail(5, 0x53);
    t = 9;
    // A failed load sets the output to 0 instead of keeping the caller's 9.
    EXPECT_EQ(failing.getPeltoClientRefTime(2, 42, t, kCtx), 0x53);
    EXPECT_EQ(t, 0u);

    expectPitOff([](Subclient& s) { return s.setPeltoClientRefTime(1, 5, 1, kCtx); });
    // Clearing is a removal and fails on slot 7, unlike the set on the default slot 6.
    expectPitOff([](Subclient& s) { return s.clearPeltoClientRefTime(1, 5, kCtx); }, 7);
}

TEST_F(SubclientSecondHalfTest, PeltoReferenceTimesRefuseOtherLevels)
{
    // Levels other than 1 and 2 are refused with YK_INVALID_DATA before any load or write, and the
    // output keeps 9.
    for (int level : {0, 3, -1}) {
        SCOPED_TRACE(level);
        Subclient sc(kId);
        unsigned long t = 9;
        EXPECT_EQ(sc.setPeltoClientRefTime(level, 1, 5, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(sc.getPeltoClientRefTime(level, 1, t, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(t, 9u);
        EXPECT_EQ(sc.clearPeltoClientRefTime(level, 1, kCtx), YK_INVALID_DATA);
    }
    EXPECT_EQ(loads(), 0);
    EXPECT_TRUE(store.history().empty());
}

TEST_F(SubclientSecondHalfTest, PeltoJobIdsKeepSixtyFourBits)
{
    Subclient sc(kId);
    // Stored as "Pelto:last incr jobId client <id>" under code 15. 4294967301 for client 8 is kept
    // whole in the signed 64-bit output.
    ASSERT_EQ(sc.updateLastIncrPeltoJobId(7, 900, kCtx), 0);
    EXPECT_EQ(value("Pelto:last incr jobId client 7"), "900");
    EXPECT_EQ(type("Pelto:last incr jobId client 7"), 15u);
    ASSERT_EQ(sc.updateLastIncrPeltoJobId(8, 4294967301LL, kCtx), 0);
    long long job = -1;
    ASSERT_EQ(sc.getLastIncrPeltoJobId(7, job, kCtx), 0);
    EXPECT_EQ(job, 900);
    ASSERT_EQ(sc.getLastIncrPeltoJobId(8, job, kCtx), 0);
    EXPECT_EQ(job, 4294967301LL);
    job = -1;
    // Client 9 has nothing stored, so the read gives 0.
    ASSERT_EQ(sc.getLastIncrPeltoJobId(9, job, kCtx), 0);
    EXPECT_EQ(job, 0);
    expectPitOff([](Subclient& s) { return s.updateLastIncrPeltoJobId(7, 1, kCtx); });

    // The first job id: signed text, read back bit for bit; the flag stays.
    sc.setPreservePIT(true);
    // Unlike the other Pelto writes, this one keeps the object's flag: the history entry still has
    // preserve-PIT true.
    ASSERT_EQ(sc.setFirstJobIdForPelto(-5, kCtx), 0);
    EXPECT_EQ(value("Pelto:First Ful Job Id"), "-5");
    EXPECT_TRUE(store.history().back().preservePIT);
    job = 0;
    ASSERT_EQ(sc.getFirstJobIdForPelto(job, kCtx), 0);
    EXPECT_EQ(job, -5);

    // Failing reads: the incremental job id leaves 0, the first one keeps.
    Subclient failing(kId);
    // A failure is queued before each read, because each getter on the new object performs its own
    // load.
    store.fail(5, 0x54);
    job = 77;
    EXPECT_EQ(failing.getLastIncrPeltoJobId(7, job, kCtx), 0x54);
    EXPECT_EQ(job, 0);
    store.fail(5, 0x54);
    job = 77;
    EXPECT_EQ(failing.getFirstJobIdForPelto(job, kCtx), 0x54);
    EXPECT_EQ(job, 77);
}

TEST_F(SubclientSecondHalfTest, TapeAndSnapReferenceTimesReportAbsence)
{
    Subclient sc(kId);
    // true selects the temporary name. The text is stored unchanged under code 1.
    ASSERT_EQ(sc.setTapeBkpReferenceTime("2026-01-01 10:00", true, kCtx), 0);
    EXPECT_EQ(value("Temp Tape Backup Reference Time"), "2026-01-01 10:00");
    EXPECT_EQ(type("Temp Tape Backup Reference Time"), 1u);
    std::string t = "x";
    ASSERT_EQ(sc.getTapeBkpReferenceTime(t, true, kCtx), 0);
    EXPECT_EQ(t, "2026-01-01 10:00");
    t = "x";
    // The non-temporary property is absent. The call returns YK_PROP_NOT_FOUND, empties the output
    // and records the code as status.
    EXPECT_EQ(sc.getTapeBkpReferenceTime(t, false, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(t, "");
    EXPECT_EQ(sc.getStatus(), YK_PROP_NOT_FOUND);

    // A stored empty text is no absence.
    ASSERT_EQ(sc.setSnapBkpReferenceTime("", false, kCtx), 0);
    t = "x";
    ASSERT_EQ(sc.getSnapBkpReferenceTime(t, false, kCtx), 0);
    EXPECT_EQ(t, "");
    // Only the non-temporary snap time was stored, so asking for the temporary one reports
    // absence.
    EXPECT_EQ(sc.getSnapBkpReferenceTime(t, true, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(value("Tape Backup Reference Time"), "<absent>");

    Subclient failing(kId);
    store.fail(5, 0x55);
    t = "kept";
    // A failed load keeps the caller's text, whereas absence empties it.
    EXPECT_EQ(failing.getTapeBkpReferenceTime(t, true, kCtx), 0x55);
    EXPECT_EQ(t, "kept");

    expectPitOff([](Subclient& s) { return s.setTapeBkpReferenceTime("a", false, kCtx); });
    expectPitOff([](Subclient& s) { return s.setSnapBkpReferenceTime("a", true, kCtx); });
}

TEST_F(SubclientSecondHalfTest, ReferenceTimeCopyAndRemoval)
{
    struct Case {
        // fromTemporary true copies the temporary time into the permanent name. False copies the
        // permanent time into the temporary one.
        bool tape, fromTemporary;
        const char* source;
        const char* destination;
    } cases[] = {
        {true, true, "Temp Tape Backup Reference Time", "Tape Backup Reference Time"},
        {true, false, "Tape Backup Reference Time", "Temp Tape Backup Reference Time"},
        {false, true, "Temp Snap Backup Reference Time", "Snap Backup Reference Time"},
        {false, false, "Snap Backup Reference Time", "Temp Snap Backup Reference Time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Each row starts from an empty store, so the source is absent on the first call.
        store.clear();
        Subclient sc(kId);
        // Absent source: YK_PROP_NOT_FOUND, text emptied, nothing written.
        const std::size_t before = store.history().size();
        std::string t = "x";
        EXPECT_EQ(sc.copyBkpRefTime(t, c.tape, c.fromTemporary, kCtx), YK_PROP_NOT_FOUND);
        EXPECT_EQ(t, "");
        EXPECT_EQ(store.history().size(), before);

        store.put(kId, c.source, 1, "T1");
        Subclient again(kId);
        ASSERT_EQ(again.copyBkpRefTime(t, c.tape, c.fromTemporary, kCtx), 0);
        EXPECT_EQ(t, "T1");
        EXPECT_EQ(value(c.destination), "T1");
        // The copy leaves the source in place and returns the copied text through t.
        EXPECT_EQ(value(c.source), "T1");
        EXPECT_FALSE(store.history().back().preservePIT);
        EXPECT_TRUE(again.getPreservePIT());
        EXPECT_EQ(store.properties(kId).size(), 2u);  // the other kind untouched

        // Removal deletes the source named by the same two switches. The destination keeps "T1".
        ASSERT_EQ(again.removeBkpRefTime(c.tape, c.fromTemporary, kCtx), 0);
        EXPECT_EQ(value(c.source), "<absent>");
        EXPECT_EQ(value(c.destination), "T1");
    }
    store.clear();
    store.put(kId, "Snap Backup Reference Time", 1, "S");
    // The source stays stored, so each copy in the helper succeeds and writes once.
    expectPitOff([](Subclient& s) {
        std::string t;
        return s.copyBkpRefTime(t, false, false, kCtx);
    });
    // The temporary tape time is not stored. The removal still succeeds and records one entry,
    // failing only on the queued slot-7 code.
    expectPitOff([](Subclient& s) { return s.removeBkpRefTime(true, true, kCtx); }, 7);
}

TEST_F(SubclientSecondHalfTest, NasDataLossSwitchesWriteTheCycleSwitchOnly)
{
    Subclient sc(kId);
    store.put(kId, "Is Fast Incremental Enabled", 2, "0");
    // Enable writes "Fast Incremental For Cycle" as "1" under code 2. Disable writes "0". "Is Fast
    // Incremental Enabled" stays "0" throughout.
    ASSERT_EQ(sc.EnableNASDataLossOnBackupCycle(kCtx), 0);
    EXPECT_EQ(value("Fast Incremental For Cycle"), "1");
    EXPECT_EQ(type("Fast Incremental For Cycle"), 2u);
    bool on = false;
    ASSERT_EQ(sc.getFastIncrementalForCycle(on, kCtx), 0);
    EXPECT_TRUE(on);
    ASSERT_EQ(sc.DisableNASDataLossOnBackupCycle(kCtx), 0);
    EXPECT_EQ(value("Fast Incremental For Cycle"), "0");
    EXPECT_EQ(value("Is Fast Incremental Enabled"), "0");
    store.fail(6, 0x56);
    EXPECT_EQ(sc.EnableNASDataLossOnBackupCycle(kCtx), 0x56);
}

TEST_F(SubclientSecondHalfTest, SolrIndexClientByTheLengthOfItsText)
{
    struct Case {
        const char* text;  // null: not stored
        bool expected;
    } cases[] = {{nullptr, false}, {"", false}, {"12345", false}, {"123456", true}, {"abcdefgh", true}};
    unsigned long id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "-");
        ++id;
        // Each row adds its own record, ids 301 to 305.
        store.addSubclient({id, "s", "", 0, 0, 0, 2});
        if (c.text) store.put(id, "Solr Index Client Id", 1, c.text);
        Subclient sc(id);
        bool v = !c.expected;
        ASSERT_EQ(sc.isSolrIndexClient(v, kCtx), 0);
        EXPECT_EQ(v, c.expected);
    }
    store.put(kId, "Solr Index Client Id", 1, "123456");
    Subclient failing(kId);
    store.fail(5, 0x57);
    bool v = true;
    // A failed load forces false instead of keeping the caller's true.
    EXPECT_EQ(failing.isSolrIndexClient(v, kCtx), 0x57);
    EXPECT_FALSE(v);
}

// Rows of the second half whose answers depart from the plain getter.
TEST_F(SubclientSecondHalfTest, AbsenceReportedPresetsAndSixtyFourBitRows)
{
    Subclient sc(kId);
    int userId = 5;
    // Absent values report YK_PROP_NOT_FOUND. The int output becomes 0 and the string outputs are
    // emptied, but the case-sensitivity flag keeps the caller's true.
    EXPECT_EQ(sc.getPeltoDriveUserId(userId, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(userId, 0);
    std::string guid = "g";
    EXPECT_EQ(sc.getPeltoDriveUserGUID(guid, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(guid, "");
    bool caseSensitive = true;
    EXPECT_EQ(sc.get3dfsIsCaseSensitive(caseSensitive, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_TRUE(caseSensitive);
    std::string scan = "s";
    EXPECT_EQ(sc.getForceFullScanInfo(scan, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(scan, "");
    long long word = 0;
    // These getters answer a preset with status 0 when the property is absent.
    ASSERT_EQ(sc.getReferenceCopyFlag(word, kCtx), 0);
    EXPECT_EQ(word, 1);
    std::string nodes, path;
    ASSERT_EQ(sc.getBackupConfigNodesXML(nodes, kCtx), 0);
    EXPECT_EQ(nodes, "<App_BackupConfigurationNodes />");
    ASSERT_EQ(sc.getSaveAccessPath(path, kCtx), 0);
    EXPECT_EQ(path, "*SYSVAL");
    YKTDFSSquashType squash = YK_3DFS_SQUASH_ROOT;
    ASSERT_EQ(sc.get3dfsSquashType(squash, kCtx), 0);
    EXPECT_EQ(squash, YK_3DFS_SQUASH_NONE);
    unsigned int uid = 0;
    ASSERT_EQ(sc.get3dfsAnonUid(uid, kCtx), 0);
    EXPECT_EQ(uid, 4294967294u);

    // 64-bit values round trip whole; signed markers keep their sign.
    ASSERT_EQ(sc.setLastIndexCheckPointJob(ULLONG_MAX, kCtx), 0);
    EXPECT_EQ(value("Last Index CheckPoint JobID"), "18446744073709551615");
    unsigned long long checkpoint = 0;
    ASSERT_EQ(sc.getLastIndexCheckPointJob(checkpoint, kCtx), 0);
    EXPECT_EQ(checkpoint, ULLONG_MAX);
    ASSERT_EQ(sc.setLastJobWhenIndexWasQueried(-1, kCtx), 0);
    EXPECT_EQ(value("Last Job when index was queried"), "-1");
    long long marker = 0;
    ASSERT_EQ(sc.getLastJobWhenIndexWasQueried(marker, kCtx), 0);
    EXPECT_EQ(marker, -1);
    ASSERT_EQ(sc.setReferenceCopyFlag(-1, kCtx), 0);
    ASSERT_EQ(sc.getReferenceCopyFlag(word, kCtx), 0);
    EXPECT_EQ(word, -1);
    ASSERT_EQ(sc.setRTOMinutes(4294967301UL, kCtx), 0);
    unsigned long rto = 0;
    ASSERT_EQ(sc.getRTOMinutes(rto, kCtx), 0);
    EXPECT_EQ(rto, 4294967301UL);
    // Big File Size is written under code 9 and read back into a long beyond 32 bits.
    ASSERT_EQ(sc.setBigFileSize(8589934592L, kCtx), 0);
    EXPECT_EQ(type("Big File Size"), 9u);
    long big = 0;
    ASSERT_EQ(sc.getBigFileSize(big, kCtx), 0);
    EXPECT_EQ(big, 8589934592L);
    ASSERT_EQ(sc.set3dfsAnonUid(4294967295u, kCtx), 0);
    EXPECT_EQ(value("3dfs Anonymous UID"), "4294967295");
    ASSERT_EQ(sc.get3dfsAnonUid(uid, kCtx), 0);
    EXPECT_EQ(uid, 4294967295u);
    // The squash enum is stored as its number text and read back as the same enum value.
    ASSERT_EQ(sc.set3dfsSquashType(YK_3DFS_SQUASH_ALL, kCtx), 0);
    EXPECT_EQ(value("3dfs Squash Type"), "2");
    ASSERT_EQ(sc.get3dfsSquashType(squash, kCtx), 0);
    EXPECT_EQ(squash, YK_3DFS_SQUASH_ALL);
    ASSERT_EQ(sc.set3dfsVersionInterval(15, kCtx), 0);
    EXPECT_EQ(type("3dfs Version Interval Minutes"), 7u);
    int interval = 0;
    ASSERT_EQ(sc.get3dfsVersionInterval(interval, kCtx), 0);
    EXPECT_EQ(interval, 15);

    // Failing load: the presets stay, the others keep the caller's value.
    Subclient failing(kId);
    // A failure is queued before each getter, since each call performs its own load. Results
    // differ: two outputs are forced to 0 or false, and the played-back job keeps the caller's 5.
    store.fail(5, 0x58);
    marker = 5;
    EXPECT_EQ(failing.getLastJobWithIncompleteLargeFiles(marker, kCtx), 0x58);
    EXPECT_EQ(marker, 0);
    store.fail(5, 0x58);
    unsigned long long played = 5;
    EXPECT_EQ(failing.getLastPlayedBackJob(played, kCtx), 0x58);
    EXPECT_EQ(played, 5u);
    store.fail(5, 0x58);
    word = 5;
    EXPECT_EQ(failing.getReferenceCopyFlag(word, kCtx), 0x58);
    EXPECT_EQ(word, 0);
    store.fail(5, 0x58);
    bool spBased = true;
    EXPECT_EQ(failing.isUseSPBasedDaysRetention(spBased, kCtx), 0x58);
    EXPECT_FALSE(spBased);

    // The tagged company ids are found whatever the case of the stored name.
    store.put(kId, "tagged companyid", 1, "3,4");
    Subclient tagged(kId);
    std::string companies;
    ASSERT_EQ(tagged.getTaggedCompanyIds(companies, kCtx), 0);
    EXPECT_EQ(companies, "3,4");
}

TEST_F(SubclientSecondHalfTest, SubclientExcludeFromSlaIsNotTheClients)
{
    // A separate client property store is served on the same back end, to detect any write that
    // lands on the client.
    tb::ClientPropertyStore clients;
    clients.serve(backend());
    Subclient sc(kId);
    ASSERT_EQ(sc.setExcludeFromSLA(true, kCtx), 0);
    EXPECT_EQ(value("Exclude from SLA"), "1");
    // The write keeps the object's preserve-PIT flag on, and the client store holds nothing under
    // 2.
    EXPECT_TRUE(store.history().back().preservePIT);
    EXPECT_TRUE(clients.properties(2).empty());
}
