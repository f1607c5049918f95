// The DB2 database backup set's own rules: the storage-paths list and its
// stored form, the write flag around the flagged writes, and the default
// storage policies behind the association check.
#include <gtest/gtest.h>

#include "BackupSetFamilyCases.h"
#include "StoragePolicyCheckAnswer.h"

namespace {

using bsfamily::kBackupSet;
using bsfamily::kCtx;
using Paths = std::list<std::string>;

class DB2BackupSetTest : public bsfamily::FamilyTest {
protected:
    // The Ruvadare's answer to the association check: error code, verdict
    // (0: allowed with a warning).
    void answerCheck(long long errorCode, long long verdict)
    {
        tb::answerStoredProcedure(backend(), tb::storagePolicyCheckAnswer(errorCode, verdict));
    }
    const tb::StoredProperty* paths() { return store.find("DB2 Storage Paths"); }
};

TEST_F(DB2BackupSetTest, StoragePathsRoundTrip)
{
    struct Case {
        Paths paths;
        const char* stored;
    } cases[] = {
        {{"a b", "c+d"}, "a+1b?c+2d"},
        {{}, ""},
        {{""}, "`"},
        {{"`x", "y"}, "``x?y"},
        {{"one", "", "two words"}, "one?`?two+1words"},
    };
    for (const Case& c : cases) {
        restart();
        DB2DatabaseBackupSet bs(kBackupSet);
        EXPECT_EQ(bs.setStoragePaths(c.paths, kCtx), 0);
        ASSERT_NE(paths(), nullptr);
        EXPECT_EQ(paths()->value, c.stored);
        EXPECT_EQ(paths()->type, 1u);
        DB2DatabaseBackupSet reader(kBackupSet);
        Paths read;
        EXPECT_EQ(reader.getStoragePaths(read, kCtx), 0);
        EXPECT_EQ(read, c.paths) << c.stored;
    }
}

TEST_F(DB2BackupSetTest, StoragePathsReadAppendsAndKeeps)
{
    // Absent: the list as it was, status 0.
    DB2DatabaseBackupSet absent(kBackupSet);
    Paths list = {"kept"};
    EXPECT_EQ(absent.getStoragePaths(list, kCtx), 0);
    EXPECT_EQ(list, Paths({"kept"}));
    // Stored: appended after what the list holds; a trailing '?' is one
    // empty path more.
    restart();
    store.put("DB2 Storage Paths", 1, "x+1y?");
    DB2DatabaseBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.getStoragePaths(list, kCtx), 0);
    EXPECT_EQ(list, Paths({"kept", "x y", ""}));
    // A failed load: its status, the list untouched.
    restart();
    backend().answer<BSInterface, 12>(0x71);
    DB2DatabaseBackupSet failing(kBackupSet);
    Paths untouched = {"a"};
    EXPECT_EQ(failing.getStoragePaths(untouched, kCtx), 0x71);
    EXPECT_EQ(untouched, Paths({"a"}));
}

// The separator is not escaped: a path holding it would come back as two.
TEST_F(DB2BackupSetTest, PathWithTheSeparatorIsRefused)
{
    for (bool flagBefore : {false, true}) {
        restart();
        DB2DatabaseBackupSet bs(kBackupSet);
        if (flagBefore) {
            FsBackupSet fs(kBackupSet);
            fs.setFLRrepSetId(1, kCtx);
            static_cast<BackupSet&>(bs) = static_cast<BackupSet&>(fs);
        }
        const size_t writes = calls<13>().size();
        EXPECT_EQ(bs.setStoragePaths({"ok", "what?now"}, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(bs.getErrorCode(), YK_INVALID_DATA);
        EXPECT_EQ(calls<13>().size(), writes) << "nothing written";
        EXPECT_EQ(paths(), nullptr);
        EXPECT_EQ(bs.getWriteFlag(), flagBefore) << "the flag as it was";
    }
}

// Flag before the call -> flag the write carries, flag after it.
TEST_F(DB2BackupSetTest, WriteFlagAroundTheFlaggedWrites)
{
    using Set = int (*)(DB2DatabaseBackupSet&);
    struct Case {
        const char* what;
        Set set;
        bool after;  // the flag after the call (it was raised before)
    } cases[] = {
        {"storage groups", [](DB2DatabaseBackupSet& b) { return b.setStorageGroups("g", kCtx); }, true},
        {"encryption library", [](DB2DatabaseBackupSet& b) { return b.setEncryptionLibrary("lib", kCtx); }, true},
        {"encryption options", [](DB2DatabaseBackupSet& b) { return b.setEncryptionOptions("o", kCtx); }, true},
        {"storage paths", [](DB2DatabaseBackupSet& b) { return b.setStoragePaths({"p"}, kCtx); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh object: raised for the write, then as it was (false).
        restart();
        DB2DatabaseBackupSet bs(kBackupSet);
        EXPECT_EQ(c.set(bs), 0);
        EXPECT_EQ(lastWriteFlag(), true);
        EXPECT_FALSE(bs.getWriteFlag());
        // An object whose flag some earlier write left raised.
        restart();
        DB2DatabaseBackupSet raised(kBackupSet);
        FsBackupSet fs(kBackupSet);
        fs.setFLRrepSetId(1, kCtx);
        BackupSet& base = raised;
        base = static_cast<BackupSet&>(fs);  // the flag travels with assignment
        ASSERT_TRUE(raised.getWriteFlag());
        EXPECT_EQ(c.set(raised), 0);
        EXPECT_EQ(lastWriteFlag(), true);
        EXPECT_EQ(raised.getWriteFlag(), c.after);
    }
    // The other setters leave the flag low.
    restart();
    DB2DatabaseBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setSQLConnectPwd("secret", kCtx), 0);
    EXPECT_EQ(lastWriteFlag(), false);
}

TEST_F(DB2BackupSetTest, DefaultPoliciesBehindTheAssociationCheck)
{
    using Set = int (DB2DatabaseBackupSet::*)(const int&, void*, int*);
    using Get = int (DB2DatabaseBackupSet::*)(int&, void*);
    struct Policy {
        const char* key;
        Set set;
        Get get;
    } policies[] = {{"DB2 Default Index SP", &DB2DatabaseBackupSet::setDefaultIndexSP,
                     &DB2DatabaseBackupSet::getDefaultIndexSP},
                    {"DB2 Default Command SP", &DB2DatabaseBackupSet::setDefaultCommandLineSP,
                     &DB2DatabaseBackupSet::getDefaultCommandLineSP}};
    struct Case {
        long long errorCode, verdict;
        bool useWarning;
        int status;
        int warning;        // after the call (preset -1)
        const char* stored;  // null: nothing written
    } cases[] = {
        {0, 1, true, 0, -1, "12"},                 // allowed
        {0, 0, true, 0, 0x500000cb, "12"},         // allowed with the warning
        {0, 0, false, 0, -1, "12"},                // the warning, nowhere to copy it
        {5, 1, true, 0x50000012, -1, nullptr},     // refused
    };
    for (const Policy& p : policies) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.key) + " " + std::to_string(c.errorCode) + "/" + std::to_string(c.verdict));
            restart();
            answerCheck(c.errorCode, c.verdict);
            DB2DatabaseBackupSet bs(kBackupSet);
            int warning = -1;
            EXPECT_EQ((bs.*p.set)(12, kCtx, c.useWarning ? &warning : nullptr), c.status);
            EXPECT_EQ(bs.getErrorCode(), c.status);
            EXPECT_EQ(bs.getErrorString(), "");
            EXPECT_EQ(warning, c.warning);
            const tb::StoredProperty* stored = store.find(p.key);
            if (c.stored) {
                ASSERT_NE(stored, nullptr);
                EXPECT_EQ(stored->value, c.stored);
                EXPECT_EQ(stored->type, 7u);
            } else {
                EXPECT_EQ(stored, nullptr);
                EXPECT_TRUE(calls<13>().empty());
            }
            // The check never sees the caller's context.
            auto checks = backend().calls<AdaptersInterface, 122>();
            ASSERT_EQ(checks.size(), 1u);
            EXPECT_EQ(checks[0].ctx, nullptr);
        }
        // Nothing stored: the default policy 1.
        restart();
        DB2DatabaseBackupSet fresh(kBackupSet);
        int policy = 0;
        EXPECT_EQ((fresh.*p.get)(policy, kCtx), 0);
        EXPECT_EQ(policy, 1);
    }
    // A check that cannot be asked refuses with its own status.
    restart();
    backend().serve(AdaptersInterfaceType, false);
    DB2DatabaseBackupSet bs(kBackupSet);
    const int status = bs.setDefaultIndexSP(3, kCtx, nullptr);
    EXPECT_NE(status, 0);
    EXPECT_EQ(bs.getErrorCode(), status);
    EXPECT_EQ(store.find("DB2 Default Index SP"), nullptr);
}

}  // namespace
