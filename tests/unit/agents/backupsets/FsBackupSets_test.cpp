// The file-system backup sets' own rules: the write flag that a replication
// set raises for good, the creation defaults, the system-state default
// written back, the replication-set id's 64 bits, the two my-backup-set
// markers, the silo flag, and a failed load.
#include <gtest/gtest.h>

#include "AppMgr/YKDate.h"
#include "BackupSetFamilyCases.h"

namespace {

using bsfamily::kBackupSet;
using bsfamily::kCtx;

class FsBackupSetTest : public bsfamily::FamilyTest {};

TEST_F(FsBackupSetTest, ReplicationSetRaisesTheWriteFlagForGood)
{
    // A fresh object that has never had a replication set written sends its writes with the flag
    // down. This is the baseline the rest of the test departs from.
    FsBackupSet fresh(kBackupSet);
    EXPECT_EQ(fresh.setUseArchiveBit(true, kCtx), 0);
    EXPECT_EQ(lastWriteFlag(), false);

    FsBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setFLRrepSetId(42, kCtx), 0);
    EXPECT_EQ(lastWriteFlag(), true);
    EXPECT_TRUE(bs.getWriteFlag());
    // The id is stored as its decimal text, under type code 7.
    EXPECT_EQ(store.find("FS FileReplication RepSet")->value, "42");
    EXPECT_EQ(store.find("FS FileReplication RepSet")->type, 7u);
    EXPECT_EQ(bs.setUseArchiveBit(false, kCtx), 0);
    EXPECT_EQ(lastWriteFlag(), true);
    // Once the flag is raised, it travels with every later write from this object, even one that
    // turns the archive bit off.
    EXPECT_EQ(bs.removeProperty(ApplNativeProperty("Use Archive Bit", 2, std::string(), 0), kCtx), 0);
    // removeProperty goes out as the slot-14 call, and that call's third argument is the write
    // flag. So the flag raised by the replication write also reaches removals.
    ASSERT_FALSE(calls<14>().empty());
    EXPECT_TRUE(calls<14>().back().arg<bool>(2));
    // A failed write leaves the flag raised as well.
    FsBackupSet failing(kBackupSet);
    // Slot 13 answers 0x1234, so the replication write fails. setFLRrepSetId hands that status
    // back unchanged, yet the flag has already been raised.
    backend().answer<BSInterface, 13>(0x1234);
    EXPECT_EQ(failing.setFLRrepSetId(7, kCtx), 0x1234);
    EXPECT_TRUE(failing.getWriteFlag());
}

// The id is stored as "%lu" under type code 7 and read back whole.
TEST_F(FsBackupSetTest, ReplicationSetIdKeepsAllItsBits)
{
    // The cases sit at and past the 32-bit limits: 2147483647 is 2^31-1, 4294967296 is 2^32 and
    // needs 33 bits, and 18446744073709551615 fills all 64 bits. A read that narrows the value
    // would fail on the last two.
    struct Case {
        const char* stored;
        unsigned long shown;
    } cases[] = {{"42", 42}, {"2147483647", 2147483647UL}, {"4294967296", 4294967296UL},
                 {"18446744073709551615", 18446744073709551615UL}};
    for (const Case& c : cases) {
        // restart empties the store and the call record, so each case sees only its own stored id.
        restart();
        store.put("FS FileReplication RepSet", 7, c.stored);
        FsBackupSet bs(kBackupSet);
        // id starts at 1, which no case expects, so a getter that leaves it untouched fails the
        // check.
        unsigned long id = 1;
        EXPECT_EQ(bs.getFLRrepSetId(id, kCtx), 0);
        EXPECT_EQ(id, c.shown) << c.stored;
    }
    // Round trip: one object writes an id past 32 bits and a second object reads it. The test
    // passes only if both the write's text form and the read's parse keep the high bits.
    restart();
    FsBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setFLRrepSetId(4294967296UL, kCtx), 0);
    FsBackupSet reader(kBackupSet);
    unsigned long id = 0;
    EXPECT_EQ(reader.getFLRrepSetId(id, kCtx), 0);
    EXPECT_EQ(id, 4294967296UL);
}

// createDefaults writes each class's defaults in one back-end write, all with type code 2. Six of
// the classes write only "Use Change Journal" as "0". Win2KFsBackupSet turns the journal on and
// also writes the system-state property as "0".
TEST_F(FsBackupSetTest, CreationDefaultsInOneWrite)
{
    struct Case {
        std::unique_ptr<FsBackupSet> bs;
        std::vector<std::pair<std::string, std::string>> written;
    };
    // The objects are held by unique_ptr so that classes of different types run through one loop.
    std::vector<Case> cases;
    const std::vector<std::pair<std::string, std::string>> fs = {{"Use Change Journal", "0"}};
    cases.push_back({std::make_unique<FsBackupSet>(kBackupSet), fs});
    cases.push_back({std::make_unique<GranADBackupSet>(kBackupSet), fs});
    cases.push_back({std::make_unique<WinFSMovariBackupSet>(kBackupSet), fs});
    cases.push_back({std::make_unique<UnixFSMovariBackupSet>(kBackupSet), fs});
    cases.push_back({std::make_unique<PostgreSQLBackupSet>(kBackupSet), fs});
    cases.push_back({std::make_unique<VirtualServerBackupSet>(kBackupSet), fs});
    cases.push_back({std::make_unique<Win2KFsBackupSet>(kBackupSet),
                     {{"Use Change Journal", "1"}, {"Pre 7.0 System State Archive Files Exist", "0"}}});
    for (Case& c : cases) {
        restart();
        bool journal = false;
        // Before any defaults exist, the journal property is absent, and every listed class reads
        // that as true.
        EXPECT_EQ(c.bs->isUseChangeJournal(journal, kCtx), 0);
        EXPECT_TRUE(journal) << "absent reads as true";
        // errText starts non-empty, so the check below shows that a successful createDefaults
        // clears it.
        std::string errText = "old";
        EXPECT_EQ(c.bs->createDefaults(errText, kCtx), 0);
        EXPECT_EQ(errText, "");
        ASSERT_EQ(calls<13>().size(), 1u);
        // The check is positional. The expected list is therefore also the expected order in which
        // the properties are written.
        ASSERT_EQ(store.props().size(), c.written.size());
        for (size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(store.props()[i].name, c.written[i].first);
            EXPECT_EQ(store.props()[i].value, c.written[i].second);
            EXPECT_EQ(store.props()[i].type, 2u);
        }
    }
    // A failed write: its status, and the error text it left, reach the caller.
    restart();
    // The failing write returns status 0x55 together with a text. Both must come back: as
    // createDefaults' return value, in its text out parameter, and as the object's error code.
    backend().answer<BSInterface, 13>(0x55, "refused by the back end");
    FsBackupSet bs(kBackupSet);
    std::string errText;
    EXPECT_EQ(bs.createDefaults(errText, kCtx), 0x55);
    EXPECT_EQ(errText, "refused by the back end");
    EXPECT_EQ(bs.getErrorCode(), 0x55);
}

// A stored value is read as it stands. An absent value reads false and is written back as "0", but
// only when no reference time is set. If the write-back fails, its status is returned and the
// value still reads false.
TEST_F(FsBackupSetTest, SystemStateDefaultWrittenBackOnlyForThePresent)
{
    // Stored: read as stored, nothing written.
    store.put("Pre 7.0 System State Archive Files Exist", 2, "1");
    {
        FsBackupSet bs(kBackupSet);
        bool exists = false;
        EXPECT_EQ(bs.hasPre70SystemStateArchiveFiles(exists, kCtx), 0);
        EXPECT_TRUE(exists);
        // A stored value needs no write-back, so no slot-13 call is made.
        EXPECT_TRUE(calls<13>().empty());
    }
    // Absent: false, and "0" is stored from then on.
    restart();
    {
        FsBackupSet bs(kBackupSet);
        // exists starts true, so reading false proves that the method set it.
        bool exists = true;
        EXPECT_EQ(bs.hasPre70SystemStateArchiveFiles(exists, kCtx), 0);
        EXPECT_FALSE(exists);
        ASSERT_NE(store.find("Pre 7.0 System State Archive Files Exist"), nullptr);
        EXPECT_EQ(store.find("Pre 7.0 System State Archive Files Exist")->value, "0");
    }
    // Absent, and the write-back fails: its status, the value false.
    restart();
    // The write-back answers 0x66. The getter returns that status instead of 0, while still
    // reporting false.
    backend().answer<BSInterface, 13>(0x66);
    {
        FsBackupSet bs(kBackupSet);
        bool exists = true;
        EXPECT_EQ(bs.hasPre70SystemStateArchiveFiles(exists, kCtx), 0x66);
        EXPECT_FALSE(exists);
    }
    // Absent as of a reference time: false, status 0, nothing written.
    restart();
    {
        FsBackupSet bs(kBackupSet);
        // Once setRefTime has been called, an absent value reads false without any write-back and
        // without setting an error code.
        YKDate past(1000000000L);
        bs.setRefTime(past);
        bool exists = true;
        EXPECT_EQ(bs.hasPre70SystemStateArchiveFiles(exists, kCtx), 0);
        EXPECT_FALSE(exists);
        EXPECT_EQ(bs.getErrorCode(), 0);
        EXPECT_TRUE(calls<13>().empty());
        EXPECT_EQ(store.find("Pre 7.0 System State Archive Files Exist"), nullptr);
    }
}

// The base's setMyBackupset(ctx) sets a flag on the record, and the slot-2 handler makes that
// record report YK_BS_FLAG_MY_BACKUPSET. FsBackupSet's isMyBackupset answers only from the "My
// Backupset" property, so it still reads false until setMyBackupset(true) writes "1".
TEST_F(FsBackupSetTest, MyBackupsetIsTheProperty)
{
    // The record's bit, set through the base's marker, does not answer.
    backend().on<BSInterface, 2>([](unsigned long, std::string&, unsigned long& flags, unsigned long&,
                                    unsigned long&, unsigned long&, std::string&, unsigned long&, std::string&,
                                    void*) { flags = YK_BS_FLAG_MY_BACKUPSET; });
    FsBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setMyBackupset(kCtx), 0);
    bool mine = true;
    EXPECT_EQ(bs.isMyBackupset(mine, kCtx), 0);
    EXPECT_FALSE(mine);
    BackupSet& base = bs;
    EXPECT_EQ(base.isMyBackupset(mine, kCtx), 0);
    EXPECT_FALSE(mine) << "the override answers through the base as well";
    EXPECT_EQ(bs.setMyBackupset(true, kCtx), 0);
    EXPECT_EQ(store.find("My Backupset")->value, "1");
    // A second object reading the same store sees the property the first one wrote.
    FsBackupSet reader(kBackupSet);
    EXPECT_EQ(reader.isMyBackupset(mine, kCtx), 0);
    EXPECT_TRUE(mine);
}

// The silo flag is true only when "SILO Copy ID" holds a positive number. Absent, "0" and "-1" all
// read false, and "3" reads true.
TEST_F(FsBackupSetTest, SiloFlagIsAPositiveCopyId)
{
    struct Case {
        const char* stored;
        bool silo;
    } cases[] = {{nullptr, false}, {"0", false}, {"-1", false}, {"3", true}};
    for (const Case& c : cases) {
        restart();
        if (c.stored) store.put("SILO Copy ID", 7, c.stored);
        FsBackupSet bs(kBackupSet);
        // silo starts as the opposite of the expected answer, so each case proves that the getter
        // wrote it.
        bool silo = !c.silo;
        EXPECT_EQ(bs.hasSingleInstanceSilo(silo, kCtx), 0);
        EXPECT_EQ(silo, c.silo) << (c.stored ? c.stored : "absent");
    }
}

// When the load fails (slot 12 answers 0x77), each getter returns 0x77 and leaves its out
// parameter as the caller set it. No write-back is attempted.
TEST_F(FsBackupSetTest, FailedLoadLeavesTheValues)
{
    backend().answer<BSInterface, 12>(0x77);
    FsBackupSet bs(kBackupSet);
    bool journal = false;
    unsigned long id = 5;
    EXPECT_EQ(bs.isUseChangeJournal(journal, kCtx), 0x77);
    // journal stays false even though an absent journal property reads true. The failed load stops
    // the getter before that default is applied.
    EXPECT_FALSE(journal);
    EXPECT_EQ(bs.getFLRrepSetId(id, kCtx), 0x77);
    EXPECT_EQ(id, 5UL);
    bool exists = true;
    EXPECT_EQ(bs.hasPre70SystemStateArchiveFiles(exists, kCtx), 0x77);
    EXPECT_TRUE(exists);
    // The system-state getter skips its write-back when the load has failed.
    EXPECT_TRUE(calls<13>().empty());
    PostgreSQLBackupSet pg(kBackupSet);
    bool marked = true;
    // isDefaultFSBackupSet follows the same rule and leaves marked at the caller's true.
    EXPECT_EQ(pg.isDefaultFSBackupSet(marked, kCtx), 0x77);
    EXPECT_TRUE(marked) << "a caller that ignores the status presets its flag";
}

}  // namespace
