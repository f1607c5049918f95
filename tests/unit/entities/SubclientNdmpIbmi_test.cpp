// NDMP Unicode information (three texts read, written and removed together)
// and the IBM i DR backup library paths read out of their stored XML run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

constexpr unsigned long kId = 7;
// The three NDMP names map, in order, to the a, b and c arguments of the get and set calls.
const char* const kUtf8 = "NDMP UTF8";
const char* const kNotUtf8 = "NDMP Not UTF8";
const char* const kUnknown = "NDMP UTF8 Unknown";
const char* const kLibraries = "IBMi DR Backup Library Paths";

class SubclientNdmpIbmiTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "ndmp", "GUID-7", 0x1, 0, 0, 2});
    }
};

TEST_F(SubclientNdmpIbmiTest, EmptyTextsAreRemovedAndReadBackEmpty)
{
    // Gives the middle text a prior value, so the empty argument has a row to remove.
    store.put(kId, kNotUtf8, 1, "old");
    Subclient sc(kId);
    ASSERT_EQ(sc.setNdmpUnicodeInfo("A", "", "C", nullptr), 0);
    // Three calls follow in argument order: write "A", remove the middle row because its text is
    // empty, then write "C".
    ASSERT_EQ(store.history().size(), 3u);
    EXPECT_EQ(store.history()[0].slot, 6);
    EXPECT_NE(store.history()[1].slot, 6);
    EXPECT_EQ(store.history()[1].name, kNotUtf8);
    EXPECT_EQ(store.history()[2].value, "C");
    // All three calls go out with preserve-PIT off. The object's own flag, on by default, is left
    // as it was.
    for (const tb::SubclientPropertyOp& op : store.history()) EXPECT_FALSE(op.preservePIT);
    EXPECT_TRUE(sc.getPreservePIT());

    std::string a = "x", b = "y", c = "z";
    // A fresh object reads from the store rather than from sc's cache. The removed middle text
    // reads back as empty, with success.
    ASSERT_EQ(Subclient(kId).getNdmpUnicodeInfo(a, b, c, nullptr), 0);
    EXPECT_EQ(a, "A");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "C");

    ASSERT_EQ(sc.removeNdmpUnicodeInfo(nullptr), 0);
    ASSERT_EQ(Subclient(kId).getNdmpUnicodeInfo(a, b, c, nullptr), 0);
    EXPECT_EQ(a + b + c, "");
    // The removal deletes all three rows, so the subclient has no properties left.
    EXPECT_TRUE(store.properties(kId).empty());
}

TEST_F(SubclientNdmpIbmiTest, SetAndRemoveStopAtTheFirstFailureAndPutTheFlagBack)
{
    for (bool pit : {true, false}) {
        Subclient sc(kId);
        sc.setPreservePIT(pit);
        // The first queued result of 0 lets the first write pass. The second write fails with
        // 0x71, and its text becomes the error string.
        store.fail(6, 0);
        store.fail(6, 0x71, "write refused");
        EXPECT_EQ(sc.setNdmpUnicodeInfo("A", "B", "C", nullptr), 0x71);
        EXPECT_EQ(sc.getErrorString(), "write refused");
        EXPECT_EQ(sc.getPreservePIT(), pit);
        // Once the second write fails, the third text is never written.
        EXPECT_EQ(store.find(kId, kUnknown), nullptr);
        // The counts are taken before the failures are queued, so the comparison below counts only
        // this removal.
        const int removals = count<7>() + count<8>();
        // Failures are queued on both slots 7 and 8. The count rising by exactly one shows that no
        // removal ran after the first failed one.
        store.fail(7, 0x72);
        store.fail(8, 0x72);
        EXPECT_EQ(sc.removeNdmpUnicodeInfo(nullptr), 0x72);
        EXPECT_EQ(count<7>() + count<8>(), removals + 1);
        EXPECT_EQ(sc.getPreservePIT(), pit);
    }
}

// The first failure is the answer: a failed first read ends the read, a
// failed second one is not hidden by a good third.
TEST_F(SubclientNdmpIbmiTest, ReadAnswersTheFirstFailure)
{
    store.put(kId, kUtf8, 1, "A");
    store.put(kId, kUnknown, 1, "C");
    struct Probe : Subclient {
        using Subclient::Subclient;
        // failAt picks which initProperties call fails, counting from 0; -1 means no call fails.
        int failAt = -1, calls = 0;
        // Every read asks for the cache first; one of them fails.
        int initProperties(void* ctx) override
        {
            if (calls++ == failAt) {
                errorText_ = "cache broken";
                return 0x5a;
            }
            return Subclient::initProperties(ctx);
        }
    };
    {
        Probe sc(kId);
        // The second read fails. By then the first text is already set, the second keeps "keep",
        // and the third is still read, yet the call returns the second read's 0x5a.
        sc.failAt = 1;
        std::string a, b = "keep", c;
        EXPECT_EQ(sc.getNdmpUnicodeInfo(a, b, c, nullptr), 0x5a);
        EXPECT_EQ(sc.getStatus(), 0x5a);
        EXPECT_EQ(sc.getErrorString(), "cache broken");
        EXPECT_EQ(a, "A");
        EXPECT_EQ(b, "keep");
        EXPECT_EQ(c, "C");
    }
    {
        Probe sc(kId);
        // When the first read fails, initProperties runs only once and no output changes.
        sc.failAt = 0;
        std::string a = "keep", b = "keep", c = "keep";
        EXPECT_EQ(sc.getNdmpUnicodeInfo(a, b, c, nullptr), 0x5a);
        EXPECT_EQ(sc.calls, 1);
        EXPECT_EQ(a + b + c, "keepkeepkeep");
    }
}

TEST_F(SubclientNdmpIbmiTest, LibraryPathsAreReadOutOfTheElementRun)
{
    // The element name matches in either case, as the first case's lowercase element shows. Any
    // text between elements ends the run, so the newline keeps only /A, and an enclosing <Libs>
    // element yields no paths.
    struct Case {
        const char* xml;
        std::vector<std::string> paths;
    } cases[] = {
        {"<App_IBMIDRBackupLibraryPath path=\"/QSYS.LIB/A.LIB\"/><app_ibmidrbackuplibrarypath path=\"/QSYS.LIB/B.LIB\"/>",
         {"/QSYS.LIB/A.LIB", "/QSYS.LIB/B.LIB"}},
        {"<App_IBMIDRBackupLibraryPath path=\"/A\"/>\n<App_IBMIDRBackupLibraryPath path=\"/B\"/>", {"/A"}},
        {"<Libs><App_IBMIDRBackupLibraryPath path=\"/A\"/></Libs>", {}},
        // Only the three characters "/> close an element: a '/' or '>' alone
        // stays in the path.
        {"<App_IBMIDRBackupLibraryPath path=\"/Q/A>B\"/>", {"/Q/A>B"}},
        {"", {}},
    };
    // Each case gets its own id above kId, so XML stored by an earlier case cannot be read by a
    // later one.
    unsigned long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        ++id;
        Subclient writer(id);
        // The XML is stored exactly as given, even when no paths can be read from it.
        ASSERT_EQ(writer.setIbmiDrBackupLibraryPathXML(c.xml, nullptr), 0);
        EXPECT_EQ(store.find(id, kLibraries)->value, c.xml);
        // Paths are appended, so the existing "before" entry stays first.
        std::vector<std::string> paths = {"before"};
        ASSERT_EQ(Subclient(id).getIbmiDrBackupLibraryPaths(paths, nullptr), 0);
        std::vector<std::string> expected = {"before"};
        expected.insert(expected.end(), c.paths.begin(), c.paths.end());
        EXPECT_EQ(paths, expected);
    }
    std::vector<std::string> paths = {"before"};
    // kId never had the XML set, so the read reports not-found and leaves the vector untouched.
    EXPECT_EQ(Subclient(kId).getIbmiDrBackupLibraryPaths(paths, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(paths, std::vector<std::string>{"before"});
}

}  // namespace
