// The hand-written behaviour of the file-system subclients: the Windows
// shadow-copy, change-journal, DC and VSS-mode rules, the NAS filter list and
// the archiving subclients' question to the back end.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "AppMgr/DerivedSubclients.h"
#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/ykGlobalParam.h"
#include "EvDebug.h"
#include "GlobalParamStore.h"
#include "InstanceBackend.h"

namespace {

using tb::contentOf;
using tb::texts;
constexpr unsigned long kId = 61;

// Fixture for the Windows, NAS and archiving subclients. Each test starts and ends in a fresh
// domain, so a release id or default cached by one test is never seen by the next, and the domain
// settings are answered by `params` through the back end.
class FileSystemSubclientsTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; only then are the caches dropped and the parameter store
        // hooked into its back end.
        EntityBackendTest::SetUp();
        newDomain();
        params.serve(backend());
    }
    void TearDown() override
    {
        // Clearing again on the way out keeps this test's cached settings from reaching a later
        // test of another fixture.
        newDomain();
        EntityBackendTest::TearDown();
    }
    // Forget what the process kept of the domain's settings.
    void newDomain()
    {
        GlobalParamCacheLRU::getInstance()->clearLru();
        // Both the LRU cache and the once-only values are reset, so the next read of a domain
        // setting asks the back end again.
        ykResetOnceValuesForTesting();
    }
    // Gives the stored text of a property of subclient kId, or the marker "<absent>", which the
    // VSS table later maps to "-".
    std::string value(const std::string& key)
    {
        const tb::StoredProperty* p = subclients.find(kId, key);
        return p ? p->value : "<absent>";
    }
    // Counts back-end calls of entry 6 on the subclient interface, the same entry that
    // subclients.fail(6, ...) refuses; a count of 0 proves a read wrote nothing back.
    int writes() { return count(SCInterfaceType, 6); }

    // The domain's settings ("ZSFirstReleaseId").
    tb::GlobalParamStore params;
};

TEST_F(FileSystemSubclientsTest, AbsentShadowCopyIsWrittenForSystemStateOnly)
{
    Win2KFsSubclientConfiguration sc(kId);
    bool on = true;
    EXPECT_EQ(sc.isUseShadowCopy(on, nullptr), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(writes(), 0);

    // Marking the subclient as system state changes the answer: the object below reads true and
    // stores "1" as the default.
    ASSERT_EQ(sc.setSystemStateSubclient(nullptr), 0);
    // A second object over the same id sees the flag, so the system-state mark travels through the
    // store, not through the first object.
    WinXPFsSubclientConfiguration systemState(kId);
    EXPECT_EQ(systemState.get90OldUseShadowCopy(on, nullptr), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(value("Use Shadow Copy"), "1");
}

// Read as of a past time, a system-state subclient reports true and writes
// nothing: only a read of the present writes the default back.
TEST_F(FileSystemSubclientsTest, PastReadOfShadowCopyWritesNothing)
{
    subclients.put(kId, "System State Subclient", 2, "1");
    Win2KFsSubclientConfiguration sc(kId);
    // A reference time one hour back makes the read historical, which is what keeps the default
    // from being written.
    sc.setRefTime(YKDate(static_cast<long>(std::time(nullptr)) - 3600));
    bool on = false;
    EXPECT_EQ(sc.isUseShadowCopy(on, nullptr), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(value("Use Shadow Copy"), "<absent>");
}

// The write-back of a system-state subclient fails: still true with status 0.
TEST_F(FileSystemSubclientsTest, FailedShadowCopyWriteBackStillReportsTrue)
{
    subclients.put(kId, "System State Subclient", 2, "1");
    Win2KFsSubclientConfiguration sc(kId);
    // The failure is planted after construction and before the read, so it lands on the default's
    // write-back.
    subclients.fail(6, 0x6a6a, "write refused");
    bool on = false;
    EXPECT_EQ(sc.isUseShadowCopy(on, nullptr), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(sc.getStatus(), 0);
    EXPECT_EQ(sc.getErrorString(), "");
    EXPECT_EQ(value("Use Shadow Copy"), "<absent>");
}

// One line tells of the failed write-back; it holds no value.
TEST_F(FileSystemSubclientsTest, FailedShadowCopyWriteBackIsLoggedOnce)
{
    // The level is raised so that debug lines are emitted at all, and it is lowered again before
    // the log is examined.
    EvDebug::setDebugLevel(100);
    subclients.put(kId, "System State Subclient", 2, "1");
    const std::size_t before = logText().size();
    Win2KFsSubclientConfiguration sc(kId);
    subclients.fail(6, 0x6a6a, "write refused");
    bool on = false;
    EXPECT_EQ(sc.isUseShadowCopy(on, nullptr), 0);
    EvDebug::setDebugLevel(1);
    const std::string log = logText().substr(before);
    // 27242 is 0x6a6a written in decimal, the status planted for the refused write.
    const std::string line = "Failed [27242] to store the shadow-copy default";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // A second search starting one character past the first match must find nothing.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one line only";
}

// The OCS and filer passwords are kept as given and never logged, also when
// their writes fail.
TEST_F(FileSystemSubclientsTest, PasswordsStayPlainAndOutOfTheLog)
{
    EvDebug::setDebugLevel(100);
    const std::size_t before = logText().size();
    const std::string ocs = "Ocs#Secret 1", filer = "Filer#Secret 2";
    Win2KFsSubclientConfiguration win(kId);
    NTAPMovariSubclientConfiguration ntap(kId);
    ASSERT_EQ(win.setOCSPassword(ocs, nullptr), 0);
    ASSERT_EQ(ntap.setFilerPassword(filer, nullptr), 0);
    // The failure is planted after both successful writes, so only the changed filer password is
    // refused and the stored one stays `filer`.
    subclients.fail(6, 0x6f6f, "refused");
    EXPECT_EQ(ntap.setFilerPassword(filer + "x", nullptr), 0x6f6f);
    EXPECT_EQ(value("OCS User  Password"), ocs);
    EXPECT_EQ(value("NTAP MV password"), filer);
    Win2KFsSubclientConfiguration freshWin(kId);
    NTAPMovariSubclientConfiguration freshNtap(kId);
    std::string text;
    EXPECT_EQ(freshWin.getOCSPassword(text, nullptr), 0);
    EXPECT_EQ(text, ocs);
    EXPECT_EQ(freshNtap.getFilerPassword(text, nullptr), 0);
    EXPECT_EQ(text, filer);
    EvDebug::setDebugLevel(1);
    const std::string log = logText().substr(before);
    // Searching for "Secret" covers both passwords and the refused one with its trailing "x".
    EXPECT_EQ(log.find("Secret"), std::string::npos) << log;
}

TEST_F(FileSystemSubclientsTest, Set90OldUseShadowCopyKeepsTheStatusUntilItsWrite)
{
    Win2KFsSubclientConfiguration sc(kId);
    subclients.fail(6, 0x6b6b, "earlier");
    // The failure planted for setOCS leaves its status on the object; the next write still goes
    // out, answers 0 and stores "1".
    EXPECT_EQ(sc.setOCS(nullptr), 0x6b6b);
    EXPECT_EQ(sc.set90OldUseShadowCopy(true, nullptr), 0);
    EXPECT_EQ(value("Use Shadow Copy"), "1");
}

TEST_F(FileSystemSubclientsTest, ChangeJournalAndDcFollowTheFirstRelease)
{
    struct Case {
        std::optional<std::string> release;
        bool journal, dc;
    } cases[] = {{std::string("14"), true, false}, {std::string("15"), false, true}, {std::nullopt, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release.value_or("absent"));
        // Without resetting the caches and the parameters, the first case's cached release would
        // answer every later case.
        newDomain();
        params.clear();
        if (c.release) params.stored["ZSFirstReleaseId"] = *c.release;
        Win2KFsSubclientConfiguration sc(kId);
        // Each output starts opposite to the expected value, so the check proves that the getter
        // set it.
        bool journal = !c.journal, dc = !c.dc;
        EXPECT_EQ(sc.isUseChangeJournal(journal, nullptr), 0);
        EXPECT_EQ(sc.isUseDCforBackup(dc, nullptr), 0);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(dc, c.dc);
        // Defaults that follow the release are reported and never written back.
        EXPECT_EQ(writes(), 0);
    }
    // A stored value wins; a failed query reports false with its status.
    subclients.put(kId, "Use Change Journal", 2, "0");
    Win2KFsSubclientConfiguration stored(kId);
    bool journal = true;
    EXPECT_EQ(stored.isUseChangeJournal(journal, nullptr), 0);
    EXPECT_FALSE(journal);
    newDomain();
    // The domain is reset so the release is asked again, and that read then fails with 0x7a7a.
    params.failRead["ZSFirstReleaseId"] = 0x7a7a;
    bool dc = true;
    EXPECT_EQ(stored.isUseDCforBackup(dc, nullptr), 0x7a7a);
    EXPECT_FALSE(dc);
    bool classic = true;
    // The classic-scan flag still reads false with status 0 after the failed release query.
    EXPECT_EQ(stored.isUseClassicScanforBackup(classic, nullptr), 0);
    EXPECT_FALSE(classic);
}

// The VSS mode as reported, and what switching the two modes on and off
// stores ("-" for nothing written).
TEST_F(FileSystemSubclientsTest, VssModeTransitions)
{
    enum Op { OpenOn, OpenOff, LiveOn, LiveOff };
    struct Case {
        const char* stored;  // "Use VSS Options" before, nullptr: absent
        bool systemState;
        Op op;
        const char* mode;    // stored after
        const char* shadow;  // "Use Shadow Copy" after
    } cases[] = {
        {nullptr, false, OpenOn, "2", "0"}, {nullptr, false, LiveOn, "3", "0"},
        {"3", false, OpenOff, "3", "-"},    {"2", false, OpenOff, "3", "-"},
        {nullptr, false, LiveOff, "1", "-"}, {nullptr, true, LiveOff, "-", "-"},
        {"3", true, LiveOff, "1", "-"},     {"5", false, LiveOff, "5", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "absent") << " " << c.systemState << " " << c.op);
        // Every case starts from an empty store, so no case sees another's writes.
        subclients.clear();
        if (c.stored) subclients.put(kId, "Use VSS Options", 7, c.stored);
        if (c.systemState) subclients.put(kId, "System State Subclient", 2, "1");
        Win2KFsSubclientConfiguration sc(kId);
        const int status = c.op == OpenOn    ? sc.setForOpenFilesOnly(true, nullptr)
                           : c.op == OpenOff ? sc.setForOpenFilesOnly(false, nullptr)
                           : c.op == LiveOn  ? sc.setBackupFromLiveVolume(true, nullptr)
                                             : sc.setBackupFromLiveVolume(false, nullptr);
        EXPECT_EQ(status, 0);
        const std::string mode = value("Use VSS Options");
        EXPECT_EQ(mode == "<absent>" ? "-" : mode, c.mode);
        const std::string shadow = value("Use Shadow Copy");
        EXPECT_EQ(shadow == "<absent>" ? "-" : shadow, c.shadow);
    }
    subclients.clear();
    Win2KFsSubclientConfiguration plain(kId);
    int mode = 0;
    bool live = false, open = true;
    // With nothing stored, a plain subclient reports mode 3, which reads as live volume on and
    // open files only off.
    EXPECT_EQ(plain.getUseVSSCommonOptions(mode, nullptr), 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(plain.isBackupFromLiveVolume(live, nullptr), 0);
    EXPECT_EQ(plain.isForOpenFilesOnly(open, nullptr), 0);
    EXPECT_TRUE(live);
    EXPECT_FALSE(open);
    subclients.put(kId, "System State Subclient", 2, "1");
    Win2KFsSubclientConfiguration systemState(kId);
    // A system-state subclient with nothing stored reports mode 1 instead, and live volume off.
    EXPECT_EQ(systemState.getUseVSSCommonOptions(mode, nullptr), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(systemState.isBackupFromLiveVolume(live, nullptr), 0);
    EXPECT_FALSE(live);
}

// Switching a mode on makes both writes; the first failure is the answer.
TEST_F(FileSystemSubclientsTest, ModeSwitchReportsTheShadowCopyFailure)
{
    Win2KFsSubclientConfiguration sc(kId);
    subclients.fail(6, 0x6c6c, "shadow copy refused");
    EXPECT_EQ(sc.setBackupFromLiveVolume(true, nullptr), 0x6c6c);
    EXPECT_EQ(sc.getErrorString(), "shadow copy refused");
    // The mode is stored while the shadow-copy write is refused, and the refused write's status
    // and text are what the object keeps.
    EXPECT_EQ(value("Use VSS Options"), "3");
    EXPECT_EQ(value("Use Shadow Copy"), "<absent>");
}

TEST_F(FileSystemSubclientsTest, SingleInstanceSiloIsAPositiveCopyId)
{
    // Only a copy id above zero counts as a silo: "0" and "-1" read false, "1" reads true.
    for (const auto& [text, expected] : std::map<std::string, bool>{{"0", false}, {"-1", false}, {"1", true}}) {
        subclients.clear();
        subclients.put(kId, "SILO Copy ID", 7, text);
        Win2KFsSubclientConfiguration sc(kId);
        bool silo = !expected;
        EXPECT_EQ(sc.hasSingleInstanceSilo(silo, nullptr), 0);
        EXPECT_EQ(silo, expected) << text;
    }
}

TEST_F(FileSystemSubclientsTest, NasWritesFilterListThreeOnly)
{
    NASFsSubclientConfiguration nas(kId);
    // Writes are counted from this point, so only writes caused by the filter calls below are
    // seen.
    const size_t before = content.writes().size();
    // Filter lists 2 and 5 are taken without any content write; only list 3 makes exactly one
    // write, tagged with type 3.
    EXPECT_EQ(nas.updateFilters(2, contentOf({"*.tmp"}), BackupContent(), nullptr, nullptr), 0);
    EXPECT_EQ(nas.addToFilters(5, contentOf({"*.log"}), nullptr), 0);
    EXPECT_EQ(content.writes().size(), before);
    EXPECT_EQ(nas.updateFilters(3, contentOf({"*.bak"}), BackupContent(), nullptr, nullptr), 0);
    ASSERT_EQ(content.writes().size(), before + 1);
    EXPECT_EQ(content.writes().back().type, 3);
}

TEST_F(FileSystemSubclientsTest, SrmActionSubclientAsksTheBackEnd)
{
    WinFSMovariSubclientConfiguration sc(kId);
    unsigned long first = 1, second = 2;
    backend().serve(SCInterfaceType, false);
    // Without an interface object the call answers YK_GET_INTERFACE_FAILED with its text and
    // leaves both outputs as they were.
    EXPECT_EQ(sc.getSRMactionSubClient(first, second, nullptr), static_cast<int>(YK_GET_INTERFACE_FAILED));
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);

    backend().serve(SCInterfaceType, true);
    unsigned long seen = 0;
    backend().on<SCInterface, 17>([&](unsigned long& a, unsigned long& b, std::string& err, void*) {
        seen = a;
        // The handler returns a value above 32 bits, to show the full unsigned long comes back to
        // the caller.
        a = 0x100000001UL;
        b = 9;
        err = "no action subclient";
        return 0x1717;
    });
    EXPECT_EQ(sc.getSRMactionSubClient(first, second, nullptr), 0x1717);
    EXPECT_FALSE((backend().calls<SCInterface, 17>()).at(0).normalRoad);  // the subclient's own getter
    // The subclient's id travels to the back end in the first argument.
    EXPECT_EQ(seen, kId);
    EXPECT_EQ(first, 0x100000001UL);
    EXPECT_EQ(second, 9u);
    // The handler's status is also stored on the object, and its text becomes the object's error
    // string.
    EXPECT_EQ(sc.getStatus(), 0x1717);
    EXPECT_EQ(sc.getErrorString(), "no action subclient");
}

}  // namespace
