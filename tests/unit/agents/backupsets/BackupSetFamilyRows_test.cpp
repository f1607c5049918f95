// Every accessor row of the backup-set family tables, walked by the one row
// walker: absent values, round trips under the exact key and type code, the
// write flag each setter sends, the name table's text as the key, and the
// table entries of the virtual rows; and the family's name tables.
#include <gtest/gtest.h>

#include "BackupSetFamilyCases.h"

namespace {

using bsfamily::FamilyTest;

// The table entries of a class's own virtual operations, in their order,
// after the base's last: the two protected subclient queries that follow
// BackupSet::setDedupBackupset.
std::map<std::string, long> slotsAfterBase(std::initializer_list<const char*> order)
{
    // The entry after BackupSet::setDedupBackupset's own is the first of the two protected
    // queries, so adding 3 skips that entry and both queries. For example, if setDedupBackupset
    // sits at entry 40, the first name in the order gets 43, the next 44, and so on.
    const long first = tb::tableEntry(&BackupSet::setDedupBackupset) + 3;
    std::map<std::string, long> slots;
    long slot = first;
    // Names receive consecutive entries in the order given. A name given twice would keep only its
    // later entry and still use up a slot, shifting every name after it.
    for (const char* fn : order) slots[fn] = slot++;
    return slots;
}

// These two mappings and YK_ROWS_KEEP stay defined for every test below, up to the inclusion of
// YkRowsEnd.h, so each included row table expands its getter and setter rows through the YK_CASE_
// forms.
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROWS_KEEP

TEST_F(FamilyTest, FileSystemRows)
{
    std::vector<tb::RowCase<FsBackupSet>> rows;
// YK_CASE_ENTITY names the class the cases are built for, and the two selection macros pick that
// class's rows from the shared table. The same table yields 28 rows here and 4 for
// PostgreSQLBackupSet. All three are undefined after the include, so the next test can select a
// different class from the same table.
#define YK_CASE_ENTITY FsBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_FsBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_IN_FsBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The count stops the test before the walk if the selection picks up a row added to, or loses
    // a row from, this class's part of the table.
    ASSERT_EQ(rows.size(), 28u);
    tb::RowHarness<FsBackupSet> h = harness<FsBackupSet>();
    // 23 names take consecutive entries from slotsAfterBase's first. isMyBackupset and
    // isUseDCforBackup are not in the order; they are pinned to the base's entries below.
    h.pinnedSlots = slotsAfterBase({"isUseArchiveBit", "setUseArchiveBit", "isUseChangeJournal", "setUseChangeJournal",
                                    "isResetFileAccessTimes", "resetFileAccessTimes", "isPreserveFileAccessTimes",
                                    "preserveFileAccessTimes", "getFLRrepSetId", "setFLRrepSetId",
                                    "hasPre70SystemStateArchiveFiles", "setPre70SystemStateArchiveFiles",
                                    "setMyBackupset", "hasSingleInstanceSilo", "setSingleInstanceSilo",
                                    "isNetAppImageBackupset", "setNetAppImageBackupset", "isILMClass", "setILMClass",
                                    "getPeltoDriveUserId", "setPeltoDriveUserId", "isAdAppAwareBackupset",
                                    "setIsAdAppAwareBackupset"});
    // This ties one counted slot to the real table. hasPre70SystemStateArchiveFiles is the 11th
    // name, so it must sit at first + 10. A mismatch means the counted order no longer matches the
    // class's declarations, and every pinned slot after it would be off.
    EXPECT_EQ(tb::tableEntry(&FsBackupSet::hasPre70SystemStateArchiveFiles),
              h.pinnedSlots["hasPre70SystemStateArchiveFiles"]);
    // The overrides keep the base's entries.
    h.pinnedSlots["isMyBackupset"] = tb::tableEntry(&BackupSet::isMyBackupset);
    h.pinnedSlots["isUseDCforBackup"] = tb::tableEntry(&BackupSet::isUseDCforBackup);
    // These four are pinned at -1, the value the other tests give to every row of the classes they
    // do not pin to counted entries.
    for (const char* plain : {"getNFSOSType", "setNFSOSType", "getCustomApplicationType", "setCustomApplicationType"})
        h.pinnedSlots[plain] = -1;
    tb::walkRows(rows, h);
}

TEST_F(FamilyTest, PostgreSQLRows)
{
    std::vector<tb::RowCase<PostgreSQLBackupSet>> rows;
#define YK_CASE_ENTITY PostgreSQLBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_PostgreSQLBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/FsBackupSetRows.def"
#undef YK_ROW_IN_PostgreSQLBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // Four rows, and none is pinned to a counted entry; every one is set to -1.
    ASSERT_EQ(rows.size(), 4u);
    tb::RowHarness<PostgreSQLBackupSet> h = harness<PostgreSQLBackupSet>();
    for (const auto& r : rows) h.pinnedSlots[r.fn] = -1;
    tb::walkRows(rows, h);
}

TEST_F(FamilyTest, DB2Rows)
{
    std::vector<tb::RowCase<DB2DatabaseBackupSet>> rows;
#define YK_CASE_ENTITY DB2DatabaseBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_DB2DatabaseBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/DB2BackupSetRows.def"
#undef YK_ROW_IN_DB2DatabaseBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The order on the next line names 24 functions while only 20 rows are selected, so the slot
    // map is longer than the row list.
    ASSERT_EQ(rows.size(), 20u);
    tb::RowHarness<DB2DatabaseBackupSet> h = harness<DB2DatabaseBackupSet>();
    h.pinnedSlots = slotsAfterBase({"getDefaultIndexSP", "setDefaultIndexSP", "getDefaultCommandLineSP",
                                    "setDefaultCommandLineSP", "getDBStatus", "setDBStatus", "getSQLConnectName",
                                    "setSQLConnectName", "getSQLConnectPwd", "setSQLConnectPwd", "isUseSQLConnect",
                                    "setUseSQLConnect", "getCatalogPartitionNumber", "setCatalogPartitionNumber",
                                    "getAutoStorage", "setAutoStorage", "getStoragePaths", "setStoragePaths",
                                    "getStorageGroups", "setStorageGroups", "getEncryptionLibrary",
                                    "setEncryptionLibrary", "getEncryptionOptions", "setEncryptionOptions"});
    // The loop checks four spread-out positions against the real table. setDefaultIndexSP is the
    // 2nd name, at first + 1. setDefaultCommandLineSP is first + 3, getStoragePaths first + 16,
    // and setStoragePaths first + 17.
    for (const char* own : {"setDefaultIndexSP", "setDefaultCommandLineSP", "getStoragePaths", "setStoragePaths"}) {
        // Each of the four names is in the order, so operator[] reads its counted slot instead of
        // inserting a 0.
        long expected = h.pinnedSlots[own];
        // Any name other than the first three falls through to setStoragePaths, so a fifth name
        // added to the loop would be checked against the wrong function.
        long actual = std::string(own) == "setDefaultIndexSP"      ? tb::tableEntry(&DB2DatabaseBackupSet::setDefaultIndexSP)
                      : std::string(own) == "setDefaultCommandLineSP" ? tb::tableEntry(&DB2DatabaseBackupSet::setDefaultCommandLineSP)
                      : std::string(own) == "getStoragePaths"         ? tb::tableEntry(&DB2DatabaseBackupSet::getStoragePaths)
                                                                       : tb::tableEntry(&DB2DatabaseBackupSet::setStoragePaths);
        EXPECT_EQ(actual, expected) << own;
    }
    tb::walkRows(rows, h);
}

TEST_F(FamilyTest, VirtualServerRows)
{
    std::vector<tb::RowCase<VirtualServerBackupSet>> rows;
#define YK_CASE_ENTITY VirtualServerBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_VirtualServerBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/VirtualServerBackupSetRows.def"
#undef YK_ROW_IN_VirtualServerBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    ASSERT_EQ(rows.size(), 27u);
    tb::RowHarness<VirtualServerBackupSet> h = harness<VirtualServerBackupSet>();
    // Every row is pinned at -1, so only the extra check below adds to the walker's own checks.
    for (const auto& r : rows) h.pinnedSlots[r.fn] = -1;
    // The lists travel as UTF-8.
    h.extra = [&](const tb::RowCase<VirtualServerBackupSet>& row) {
        // Only string-typed setter rows get the extra check; every other row returns at once.
        if (row.shape != tb::RowShape::Set || row.code != APPMGR_PROP_STRING) return;
        // The restart gives the write a fresh fixture, so the key found afterwards can only come
        // from this row's write.
        restart();
        VirtualServerBackupSet bs(bsfamily::kBackupSet);
        std::string sent;
        ASSERT_EQ(row.write(bs, 0, sent), 0);
        ASSERT_NE(store.find(row.key), nullptr);
        // The stored value must hold the sample's bytes exactly, including its non-ASCII tail,
        // with no conversion on the way to the store.
        EXPECT_EQ(store.find(row.key)->value, "row sample \xc3\xa9\xe4\xb8\xad");
    };
    tb::walkRows(rows, h);
}

template <class E>
void walkPlainRows(FamilyTest& t, std::vector<tb::RowCase<E>>& rows, size_t count, tb::RowHarness<E> h)
{
    // A failing ASSERT inside this helper returns from the helper only. A count mismatch in one
    // block of a test still lets that test's later blocks run.
    ASSERT_EQ(rows.size(), count);
    // The harness is taken by value, so pinning every row at -1 here leaves the caller's copy
    // unchanged.
    for (const auto& r : rows) h.pinnedSlots[r.fn] = -1;
    tb::walkRows(rows, h);
    (void)t;
}

TEST_F(FamilyTest, CloudRows)
{
    {
        std::vector<tb::RowCase<CloudConnectorBackupSet>> rows;
#define YK_CASE_ENTITY CloudConnectorBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_CloudConnectorBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/CloudBackupSetRows.def"
#undef YK_ROW_IN_CloudConnectorBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // Three classes are selected in turn from the one table, with 22, 2 and 22 rows.
        walkPlainRows(*this, rows, 22, harness<CloudConnectorBackupSet>());
    }
    {
        std::vector<tb::RowCase<CloudAppsBackupSet>> rows;
#define YK_CASE_ENTITY CloudAppsBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_CloudAppsBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/CloudBackupSetRows.def"
#undef YK_ROW_IN_CloudAppsBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        walkPlainRows(*this, rows, 2, harness<CloudAppsBackupSet>());
    }
    {
        std::vector<tb::RowCase<SalesforceBackupSet>> rows;
#define YK_CASE_ENTITY SalesforceBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SalesforceBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/CloudBackupSetRows.def"
#undef YK_ROW_IN_SalesforceBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        walkPlainRows(*this, rows, 22, harness<SalesforceBackupSet>());
    }
}

TEST_F(FamilyTest, HanaHadoopDirectoryRows)
{
    {
        std::vector<tb::RowCase<SAPHANABackupSet>> rows;
// YK_ROW_NAME maps each row's name to its bsfamily::names constant. It stays defined across all
// three blocks and is undefined only after the last include.
#define YK_ROW_NAME(name) bsfamily::names::name
#define YK_CASE_ENTITY SAPHANABackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SAPHANABackupSet YK_ROW_SELECTED
#include "AppMgr/rows/SmallBackupSetRows.def"
#undef YK_ROW_IN_SAPHANABackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // The walker uses the same name-table text as the key for all 14 rows.
        walkPlainRows(*this, rows, 14, harness<SAPHANABackupSet>());
    }
    {
        std::vector<tb::RowCase<HadoopAppsBackupSet>> rows;
#define YK_CASE_ENTITY HadoopAppsBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_HadoopAppsBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/SmallBackupSetRows.def"
#undef YK_ROW_IN_HadoopAppsBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        walkPlainRows(*this, rows, 2, harness<HadoopAppsBackupSet>());
    }
    {
        std::vector<tb::RowCase<AzureActiveDirectoryBackupSet>> rows;
#define YK_CASE_ENTITY AzureActiveDirectoryBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_AzureActiveDirectoryBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/SmallBackupSetRows.def"
#undef YK_ROW_IN_AzureActiveDirectoryBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
#undef YK_ROW_NAME
        walkPlainRows(*this, rows, 2, harness<AzureActiveDirectoryBackupSet>());
    }
}

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"

// ---- the name tables --------------------------------------------------------

TEST(BackupSetFamilyNames, TwoUnitTablesInBuildOrder)
{
    std::vector<std::pair<std::string, std::string>> whole, fileReplication;
#define YK_PROPNAME(id, literal) whole.emplace_back(#id, literal);
#include "names/BackupSetDerivedPropNames.def"
#define YK_PROPNAME(id, literal) fileReplication.emplace_back(#id, literal);
#include "names/BackupSetFileReplicationPropNames.def"
    // The counts hold the two tables to their sizes before any entry is compared by index.
    ASSERT_EQ(whole.size(), 54u);
    ASSERT_EQ(fileReplication.size(), 13u);
    // The file-replication table must be exactly the first 13 entries of the whole table, with the
    // same id and text in the same order.
    for (size_t i = 0; i < fileReplication.size(); ++i) EXPECT_EQ(fileReplication[i], whole[i]);
    // Entry 13 is the first entry after the shared prefix. Its text is a comma-separated list,
    // compared verbatim.
    EXPECT_EQ(whole[13], std::make_pair(std::string("JMBackupOptypeListForBLR"), std::string("4, 14, 18, 30, 43, 59, 60, 65")));
    // The value is compared as the two-character text "00", not as a number.
    EXPECT_EQ(whole[47].second, "00");
    EXPECT_EQ(whole.back().first, "YK_HADOOP_APP_TYPE");
    // Letter case and blanks are part of the keys.
    EXPECT_EQ(bsfamily::names::YK_PROP_PREPOST_CREDENTIAL_REF_ID, "prepost Credential Assoc Id");
    // Each key is compared with its exact spelling. A lookup under any other spelling would
    // address a different property.
    EXPECT_EQ(bsfamily::names::YK_SALESFORCE_USERNAME, "Salesforce username");
    EXPECT_EQ(bsfamily::names::YK_SALESFORCE_REFRESH_TOKEN, "Salesforce Refresh token");
    EXPECT_EQ(bsfamily::names::kDB2UseSQLConnect, "use SQL Connect");
    EXPECT_EQ(bsfamily::names::kDB2StorageGroups, "DB2 Storage groups info");
    EXPECT_EQ(bsfamily::names::kEnableDicovery, "Enable Dicovery");
    // The unit's copy of the cloud-app type names the key the instance
    // family exports.
    EXPECT_EQ(bsfamily::names::YK_CLOUDAPPS_INSTANCE_TYPE, "Cloud Apps Instance Type");
}

}  // namespace
