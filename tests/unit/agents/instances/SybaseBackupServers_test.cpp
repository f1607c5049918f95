// The Sybase backup-server list: content type 14, one entry of six
// space-separated fields per position of the six parallel lists.
#include <climits>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DatabaseInstances.h"
#include "InstanceBackend.h"

namespace {

using Items = std::vector<std::string>;
using Numbers = std::list<unsigned long>;
using Texts = std::list<std::string>;
constexpr unsigned long kId = 12;
constexpr int kType = 14;

struct Servers {
    Numbers n1, n2;
    Texts t3;
    Numbers n4;
    Texts t5, t6;

    int read(SybaseInstance& inst) { return inst.getBackupServerList(n1, n2, t3, n4, t5, t6, nullptr); }
    int write(SybaseInstance& inst) const { return inst.setBackupServerList(n1, n2, t3, n4, t5, t6, nullptr); }
    bool operator==(const Servers& o) const
    {
        return n1 == o.n1 && n2 == o.n2 && t3 == o.t3 && n4 == o.n4 && t5 == o.t5 && t6 == o.t6;
    }
};

class SybaseBackupServersTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        instances.putRecord(kId, {"syb1", 0, 0, 0, 2, "GUID-12"});
    }
    Items stored() { return content.items(tb::kInstance, kId, kType); }
};

TEST_F(SybaseBackupServersTest, EntriesAreSixEncodedFields)
{
    Servers s{{7, 0, 9, 9}, {2, 5, 1, 1}, {"SYB BS", "skipped", "", ""}, {4096, 6, 0, 0}, {"x", "y", "`q", "`q"},
              {"a+b", "z", "+ +", "+ +"}};
    SybaseInstance inst(kId);
    inst.setPreservePIT(true);
    ASSERT_EQ(s.write(inst), 0);
    // Position 2 (list 1 holds 0) makes no entry; the duplicate position
    // makes a second, equal entry.
    const Items expected = {"7 2 SYB+1BS 4096 x a+2b", "9 1 ` 0 ``q +2+1+2", "9 1 ` 0 ``q +2+1+2"};
    ASSERT_EQ(content.writes().size(), 1u);
    const tb::ContentWrite& w = content.writes().back();
    EXPECT_EQ(w.type, kType);
    EXPECT_EQ(w.add, expected);
    EXPECT_TRUE(w.del.empty());
    EXPECT_TRUE(w.full);
    EXPECT_TRUE(w.preservePIT);

    SybaseInstance fresh(kId);
    Servers back;
    EXPECT_EQ(back.read(fresh), 0);
    Servers wanted{{7, 9}, {2, 1}, {"SYB BS", ""}, {4096, 0}, {"x", "`q"}, {"a+b", "+ +"}};
    EXPECT_EQ(back, wanted);  // the store keeps one copy of equal entries
}

TEST_F(SybaseBackupServersTest, NumbersKeepSixtyFourBitsAndTextsComeBackUnchanged)
{
    Servers s{{ULONG_MAX, 1}, {ULONG_MAX - 1, 2}, {"  two  blanks ", "``"}, {3000000000ul, 3}, {"+", "a b+c"},
              {"", "`"}};
    SybaseInstance inst(kId);
    ASSERT_EQ(s.write(inst), 0);
    SybaseInstance fresh(kId);
    Servers back;
    EXPECT_EQ(back.read(fresh), 0);
    EXPECT_EQ(back, s);
}

// Reads append after what the lists hold; a second read appends again.
TEST_F(SybaseBackupServersTest, ReadsAppend)
{
    content.put(tb::kInstance, kId, kType, "1 2 a 3 b c");
    content.put(tb::kInstance, kId, 3, "not a server");
    SybaseInstance inst(kId);
    Servers s{{99}, {98}, {"kept"}, {97}, {"kept"}, {"kept"}};
    EXPECT_EQ(s.read(inst), 0);
    EXPECT_EQ(s.read(inst), 0);
    Servers wanted{{99, 1, 1}, {98, 2, 2}, {"kept", "a", "a"}, {97, 3, 3}, {"kept", "b", "b"}, {"kept", "c", "c"}};
    EXPECT_EQ(s, wanted);
}

// Stored entries not written by this class: missing fields read as 0 or
// empty, fields after the sixth are ignored, a non-number reads as 0.
TEST_F(SybaseBackupServersTest, OddEntriesArePaddedOrCut)
{
    content.put(tb::kInstance, kId, kType, "5 6");
    content.put(tb::kInstance, kId, kType, "1 2 t 4 u v extra more");
    content.put(tb::kInstance, kId, kType, "x 2y t z u v");
    SybaseInstance inst(kId);
    Servers s;
    EXPECT_EQ(s.read(inst), 0);
    Servers wanted{{5, 1, 0}, {6, 2, 2}, {"", "t", "t"}, {0, 4, 0}, {"", "u", "u"}, {"", "v", "v"}};
    EXPECT_EQ(s, wanted);
}

// A failed content read leaves the lists untouched and is kept.
TEST_F(SybaseBackupServersTest, FailedReadLeavesTheLists)
{
    content.put(tb::kInstance, kId, kType, "1 2 a 3 b c");
    content.fail(tb::kInstance, true, 0x5678, "no content", true);
    SybaseInstance inst(kId);
    Servers s{{1}, {1}, {"x"}, {1}, {"x"}, {"x"}};
    const Servers before = s;
    EXPECT_EQ(s.read(inst), 0x5678);
    EXPECT_EQ(inst.getStatus(), 0x5678);
    EXPECT_EQ(inst.getErrorString(), "no content");
    EXPECT_EQ(s, before);
}

// An empty list 1 is a full update with no entries: off the Ruvadare the
// back end receives two empty lists.
TEST_F(SybaseBackupServersTest, EmptyListSendsAnEmptyUpdate)
{
    content.put(tb::kInstance, kId, kType, "1 2 a 3 b c");
    SybaseInstance inst(kId);
    ASSERT_EQ(Servers{}.write(inst), 0);
    ASSERT_EQ(content.writes().size(), 1u);
    EXPECT_TRUE(content.writes().back().add.empty());
    EXPECT_TRUE(content.writes().back().del.empty());
    EXPECT_TRUE(content.writes().back().full);
}

// On the Ruvadare the update deletes the stored entries the new list lacks.
TEST_F(SybaseBackupServersTest, OnTheRuvadareTheStoredListBecomesTheNewOne)
{
    onRuvadare(true);
    content.put(tb::kInstance, kId, kType, "1 2 a 3 b c");
    content.put(tb::kInstance, kId, kType, "4 4 d 4 e f");
    SybaseInstance inst(kId);
    ASSERT_EQ((Servers{{4}, {4}, {"d"}, {4}, {"e"}, {"f"}}.write(inst)), 0);
    EXPECT_EQ(stored(), Items{"4 4 d 4 e f"});
    ASSERT_EQ(content.writes().size(), 1u);
    EXPECT_EQ(content.writes().back().del, Items{"1 2 a 3 b c"});
}

// A deleted instance refuses the update before anything is sent; the check
// looks the instance up.
TEST_F(SybaseBackupServersTest, DeletedInstanceIsUnavailable)
{
    instances.putRecord(kId, {"syb1", 0x2, 0, 0, 2, "GUID-12"});
    SybaseInstance inst(kId);
    EXPECT_EQ((Servers{{1}, {1}, {"a"}, {1}, {"b"}, {"c"}}.write(inst)), YK_INSTANCE_UNAVAILABLE);
    EXPECT_EQ(inst.getErrorString(), "Instance logically uninstalled, hence not available for modifications.");
    EXPECT_EQ(count(InstInterfaceType, 2), 1);
    EXPECT_TRUE(content.writes().empty());
}

// Lists 2 to 6 shorter than list 1 are refused: YK_INVALID_DATA, kept with
// its text, nothing sent (no read past their ends).
TEST_F(SybaseBackupServersTest, ShortListsAreRefused)
{
    const Servers full{{1, 2}, {1, 2}, {"a", "b"}, {1, 2}, {"a", "b"}, {"a", "b"}};
    for (int shortened = 1; shortened < 6; ++shortened) {
        SCOPED_TRACE(shortened);
        Servers s = full;
        switch (shortened) {
        case 1: s.n2.pop_back(); break;
        case 2: s.t3.pop_back(); break;
        case 3: s.n4.clear(); break;
        case 4: s.t5.pop_back(); break;
        case 5: s.t6.clear(); break;
        }
        SybaseInstance inst(kId);
        EXPECT_EQ(s.write(inst), YK_INVALID_DATA);
        EXPECT_EQ(inst.getStatus(), YK_INVALID_DATA);
        EXPECT_EQ(inst.getErrorString(), "Invalid data.");
    }
    EXPECT_EQ(backend().created(), 0);
    EXPECT_TRUE(content.writes().empty());
    // Longer lists are fine: the walk follows list 1.
    Servers longer = full;
    longer.t6.push_back("extra");
    SybaseInstance inst(kId);
    EXPECT_EQ(longer.write(inst), 0);
    EXPECT_EQ(content.writes().back().add.size(), 2u);
}

// A failed write is returned and kept.
TEST_F(SybaseBackupServersTest, FailedWriteIsKept)
{
    content.fail(tb::kInstance, false, 0x1234, "disk full");
    SybaseInstance inst(kId);
    EXPECT_EQ((Servers{{1}, {1}, {"a"}, {1}, {"b"}, {"c"}}.write(inst)), 0x1234);
    EXPECT_EQ(inst.getStatus(), 0x1234);
    EXPECT_EQ(inst.getErrorString(), "disk full");
}

}  // namespace
