// The file-replication backup set's options: every row walked, the option
// words beyond 32 bits, the destination host's change line and write flag,
// the consistency-point default of the default backup set, and the
// lock-data password default from the configuration store.
#include <gtest/gtest.h>

#include "BackupSetFamilyCases.h"
#include "YKPlatformInfo.h"

namespace {

using bsfamily::FamilyTest;
using bsfamily::kBackupSet;
using bsfamily::kCtx;

#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_BS_CASE_SET
#define YK_ROWS_KEEP

TEST_F(FamilyTest, FileReplicationRows)
{
    std::vector<tb::RowCase<FileReplicationBackupSet>> rows;
    std::map<std::string, int> absentStatuses;
#define YK_CASE_ENTITY FileReplicationBackupSet
#include "AppMgr/rows/FileReplicationBackupSetRows.def"
#undef YK_CASE_ENTITY
    ASSERT_EQ(rows.size(), 54u);
    tb::RowHarness<FileReplicationBackupSet> h = harness<FileReplicationBackupSet>();
    for (const auto& r : rows) h.pinnedSlots[r.fn] = -1;
    tb::walkRows(rows, h);
}

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"

class FileReplicationTest : public FamilyTest {
protected:
    const tb::EntityProperty* stored(const char* key) { return store.find(key); }
};

TEST_F(FileReplicationTest, OptionWordsKeepAll64Bits)
{
    using Get = int (FileReplicationBackupSet::*)(unsigned long&, void*);
    using Set = int (FileReplicationBackupSet::*)(unsigned long, void*);
    struct Case {
        const char* key;
        Get get;
        Set set;
    } cases[] = {
        {"last data SP", &FileReplicationBackupSet::getOldDataArchiveGroup,
         &FileReplicationBackupSet::setOldDataArchiveGroup},
        {"FLR Replication Options", &FileReplicationBackupSet::getReplicationOptionFlags,
         &FileReplicationBackupSet::setReplicationOptionFlags},
        {"FLR ReSync Options", &FileReplicationBackupSet::getReplicationResyncOptionFlags,
         &FileReplicationBackupSet::setReplicationResyncOptionFlags},
    };
    for (const Case& c : cases) {
        for (unsigned long value : {5ul, 2147483647ul, 2147483648ul, 0x1234567890abcdeful}) {
            restart();
            FileReplicationBackupSet writer(kBackupSet);
            EXPECT_EQ((writer.*c.set)(value, kCtx), 0);
            ASSERT_NE(stored(c.key), nullptr);
            EXPECT_EQ(stored(c.key)->value, std::to_string(value));
            EXPECT_EQ(stored(c.key)->type, 7u);
            FileReplicationBackupSet reader(kBackupSet);
            unsigned long read = 0;
            EXPECT_EQ((reader.*c.get)(read, kCtx), 0);
            EXPECT_EQ(read, value) << c.key;
        }
    }
}

TEST_F(FileReplicationTest, DestinationHostWritesWithTheFlagAndLeavesItFalse)
{
    struct Case {
        const char* before;  // null: absent
        bool logged;
    } cases[] = {{nullptr, false}, {"5", true}, {"7", false}, {"0", false}};
    for (const Case& c : cases) {
        restart();
        const size_t logBefore = logText().size();
        if (c.before) store.put("FLR Destination HostId", 7, c.before);
        FileReplicationBackupSet bs(kBackupSet);
        EXPECT_EQ(bs.setDestinationHostId(7, kCtx), 0);
        ASSERT_NE(stored("FLR Destination HostId"), nullptr);
        EXPECT_EQ(stored("FLR Destination HostId")->value, "7");
        EXPECT_EQ(lastWriteFlag(), std::optional<bool>(true));
        EXPECT_FALSE(bs.getWriteFlag());
        const bool logged = logText().find("Destination HostId is being changed from [5] to [7]", logBefore) !=
                            std::string::npos;
        EXPECT_EQ(logged, c.logged) << (c.before ? c.before : "absent");
    }
    // The write's status answers, the flag lowered all the same.
    restart();
    backend().answer<BSInterface, 13>(0x73);
    FileReplicationBackupSet failing(kBackupSet);
    EXPECT_EQ(failing.setDestinationHostId(3, kCtx), 0x73);
    EXPECT_FALSE(failing.getWriteFlag());
}

TEST_F(FileReplicationTest, ConsistencyPointsOfTheDefaultBackupSet)
{
    struct Case {
        unsigned long flags;
        int lookupStatus;
        unsigned long expected;
    } cases[] = {{YK_BS_FLAG_DEFAULT, 0, 256}, {0, 0, 0}, {YK_BS_FLAG_DEFAULT, 0x60001, 0}};
    for (const Case& c : cases) {
        restart();
        backend().on<BSInterface, 2>([f = c.flags](unsigned long, std::string&, unsigned long& flags, unsigned long&,
                                                   unsigned long&, unsigned long&, std::string&, unsigned long&,
                                                   std::string&, void*) { flags = f; });
        backend().answer<BSInterface, 2>(c.lookupStatus);
        FileReplicationBackupSet bs(kBackupSet);
        unsigned long count = 99;
        EXPECT_EQ(bs.getMaxCountConsistPoints(count, kCtx), 0);
        EXPECT_EQ(count, c.expected);
    }
    // A stored 0 is 0, also for the default backup set.
    restart();
    backend().on<BSInterface, 2>([](unsigned long, std::string&, unsigned long& flags, unsigned long&, unsigned long&,
                                    unsigned long&, std::string&, unsigned long&, std::string&,
                                    void*) { flags = YK_BS_FLAG_DEFAULT; });
    FileReplicationBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setMaxCountConsistPoints(0, kCtx), 0);
    EXPECT_EQ(stored("FLR Maximum Consistency Points")->type, 10u);
    unsigned long count = 99;
    EXPECT_EQ(bs.getMaxCountConsistPoints(count, kCtx), 0);
    EXPECT_EQ(count, 0ul);
}

TEST_F(FileReplicationTest, LockDataPasswordDefaultComesFromTheConfigurationStore)
{
    FileReplicationBackupSet bs(kBackupSet);
    std::string password;
    EXPECT_EQ(bs.getLockDataPassword(password, kCtx), 0);
    EXPECT_EQ(password, "*");
    ASSERT_NE(YKPlatformInfo().setString("AppMgr", "sFLRLockDataDefaultPassword", "l0ck"), 0);
    EXPECT_EQ(bs.getLockDataPassword(password, kCtx), 0);
    EXPECT_EQ(password, "l0ck");
    // Stored as given, blanks kept.
    EXPECT_EQ(bs.setLockDataPassword(" p w ", kCtx), 0);
    EXPECT_EQ(stored("FLR LD PASSWORD")->value, " p w ");
    EXPECT_EQ(bs.getLockDataPassword(password, kCtx), 0);
    EXPECT_EQ(password, " p w ");
}

}  // namespace
