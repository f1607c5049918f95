// Subclient's table rows (AppMgr/rows/SubclientRows.def) walked as one table
// by tb::walkRows: absence, round trip, stored name and type code, the
// preserve-PIT flag, the name tables' texts and every pinned table slot; and
// for every row what a failing load or write leaves, the stored text form,
// and the flags-word bits with when each change reaches the back end. Then
// the access helper's behaviours that no row uses yet, and the places of
// the virtual accessors in the class's table of virtual operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppMgr/Subclient.h"
#include "RowCases.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"
#include "entities/SubclientInternal.h"

namespace {

constexpr unsigned long kId = 7;

// Bits the library never touches; they go back as they came.
constexpr unsigned long kForeignBits = 0x1UL | 0x200000UL | 0x800000UL | 0xFE000000UL | (1UL << 63);

class Probe : public Subclient {
public:
    explicit Probe(unsigned long id) : Subclient(id) {}
    unsigned long flags() const { return flags_; }
    bool modified() const { return modified_; }
    using Subclient::RowAccess;
};

using tb::tableEntry;

// A stored text as a getter reads it through its R column and hands it out
// as its T column (both as written): numbers from the start of the text,
// flags by the bool rule, texts unchanged; the value's text.
std::string readAs(const tb::RowCase<Probe>& getter, const std::string& text)
{
    const std::string& r = getter.storedTypeText;
    if (r == "std::string") return text;
    if (r == "bool" || getter.typeText == "bool") {
        const bool on = r == "bool" ? !(text.empty() || text[0] == '0' || text == "false")
                                    : std::strtoll(text.c_str(), nullptr, 10) != 0;
        return on ? "1" : "0";
    }
    if (r.rfind("unsigned", 0) == 0) return std::to_string(std::strtoull(text.c_str(), nullptr, 10));
    return std::to_string(std::strtoll(text.c_str(), nullptr, 10));
}

// The code a typed constructor of ApplNativeProperty fixes for a value type
// (an R column as written).
int typedCode(const std::string& type)
{
    static const std::map<std::string, int> codes = {{"bool", APPMGR_PROP_BOOL},
                                                     {"int", APPMGR_PROP_INT},
                                                     {"unsigned int", APPMGR_PROP_UINT},
                                                     {"long", APPMGR_PROP_LONG},
                                                     {"unsigned long", APPMGR_PROP_ULONG}};
    auto found = codes.find(type);
    return found == codes.end() ? -1 : found->second;
}

// The text of a getter's `arg` as its T (what PresetArg puts first).
std::string argAsValue(const tb::RowCase<Probe>& getter)
{
    if (getter.typeText == "bool") return getter.argText == "true" || getter.argText == "1" ? "1" : "0";
    return std::to_string(std::strtoll(getter.argText.c_str(), nullptr, 10));
}

// A getter that reads a flag into a wider type.
bool lossy(const tb::RowCase<Probe>& getter)
{
    return getter.storedTypeText == "bool" && getter.typeText != "bool";
}

// The stored key of a row's name; a bit of the record's flags word has none.
template <class N>
std::string keyOf(const N& name)
{
    return tb::rowKey(name);
}
std::string keyOf(YkRecordFlags) { return std::string(); }

// Every row of the table.
const std::vector<tb::RowCase<Probe>>& table()
{
    static const std::vector<tb::RowCase<Probe>> rows = [] {
        std::vector<tb::RowCase<Probe>> rows;
#define YK_CASE_ENTITY Probe
#define YK_CASE_KEY(name) keyOf(name)
#define YK_CASE_CTX nullptr
#define YK_ROW YK_CASE
#include "AppMgr/rows/SubclientRows.def"
#include "RowCasesEnd.h"
        return rows;
    }();
    return rows;
}

// The table slot of every row operation that is a virtual operation.
const std::map<std::string, long> kPinnedSlots = {
    {"isDefaultSubclient", 18}, {"setDefaultSubclient", 19}, {"clearDefaultSubclient", 20}, {"isDeleted", 21},
    {"setDeleted", 22}, {"setUndeleted", 23}, {"isUninstalled", 24}, {"setUninstalled", 25},
    {"clearUninstalled", 26}, {"isHidden", 27}, {"setHidden", 28}, {"clearHidden", 29}, {"isDummy", 30},
    {"setDummy", 31}, {"clearDummy", 32}, {"isCommandLineSubclient", 33}, {"setCommandLineSubclient", 34},
    {"clearCommandLineSubclient", 35}, {"isLogCommandLineSubclient", 36}, {"setLogCommandLineSubclient", 37},
    {"clearLogCommandLineSubclient", 38}, {"isSPDB", 39}, {"setSPDB", 40}, {"clearSPDB", 41},
    {"isTranLogSubclient", 42}, {"setTranLogSubclient", 43}, {"clearTranLogSubclient", 44},
    {"isSystemRecoverySubclient", 45}, {"setSystemRecoverySubclient", 46}, {"clearSystemRecoverySubclient", 47},
    {"isEraseBackupSubclient", 48}, {"setEraseBackupSubclient", 49}, {"clearEraseBackupSubclient", 50},
    {"getUNCPathUserName", 51}, {"setUNCPathUserName", 52}, {"getUNCPathPassword", 53}, {"setUNCPathPassword",
    54}, {"getRetentionTime", 55}, {"setRetentionTime", 56}, {"getRetentionCycle", 57}, {"setRetentionCycle",
    58}, {"getSQLFileGroupID", 59}, {"setSQLFileGroupID", 60}, {"removeSQLFileGroupID", 61}, {"isUseShadowCopy",
    62}, {"setUseShadowCopy", 63}, {"clearUseShadowCopy", 64}, {"setUseVORTIC", 66}, {"clearUseVORTIC", 67},
    {"isILMClassSubclient", 68}, {"setILMClassSubclient", 69}, {"clearILMClassSubclient", 70},
    {"isMiningSubclient", 71}, {"setMiningSubclient", 72}, {"clearMiningSubclient", 73}, {"isUseGlobalFilters",
    74}, {"isUseZSSettingForGlobalFilters", 76}, {"getPrePostUserName", 84}, {"setPrePostUserName", 85},
    {"getPrePostUserPassword", 86}, {"setPrePostUserPassword", 87}, {"getUsePrePostUser", 88},
    {"clearUsePrePostUser", 90}, {"getPrePostOption", 91}, {"setPrePostOption", 92}, {"getEncryptionFlag", 93},
    {"setEncryptionFlag", 94}, {"getMaxNumberOfStreams", 95}, {"getVirtualServerMaxNumberOfStreams", 96},
    {"setMaxNumberOfStreams", 97}, {"getMaxNumberOfStreamsForSnapBkup", 98},
    {"setMaxNumberOfStreamsForSnapBkup", 99}, {"isUseMultipleStreamsWithinDrive", 100},
    {"setUseMultipleStreamsWithinDrive", 101}, {"isUseMultipleStreamsWithinDriveForSnapBkup", 102},
    {"setUseMultipleStreamsWithinDriveForSnapBkup", 103}, {"isSynthFullFinishPending", 104},
    {"setSynthFullFinishPending", 105}, {"setReasonForClearBackupTime", 109}, {"getReasonForClearBackupTime",
    110}, {"getLastBkupStartForSPChange", 111}, {"setLastBkupStartForSPChange", 112}, {"getFullBackupCycleNum",
    113}, {"setFullBackupCycleNum", 114}, {"getNonFullBackupCycleNum", 116}, {"setNonFullBackupCycleNum", 117},
    {"isForceFullOnNextBackup", 119}, {"setForceFullOnNextBackup", 120}, {"getOldDataArchiveGroup", 123},
    {"setOldDataArchiveGroup", 124}, {"getOldLogArchiveGroup", 125}, {"setOldLogArchiveGroup", 126},
    {"getSRBootServerName", 127}, {"setSRBootServerName", 128}, {"getSRBootServerClientId", 129},
    {"setSRBootServerClientId", 130}, {"getSRBootServerDir", 131}, {"setSRBootServerDir", 132},
    {"isUseSCPFilters", 133}, {"setUseSCPFilters", 134}, {"getNewIndexCycle", 135}, {"setNewIndexCycle", 136},
    {"getArchivalCycleNum", 137}, {"setArchivalCycleNum", 138}, {"isSystemState", 151}, {"setSystemState", 152},
    {"clearSystemState", 153}, {"isBackupSystemStateOnFullOnly", 154}, {"setBackupSystemStateOnFullOnly", 155},
    {"clearBackupSystemStateOnFullOnly", 156}, {"getSingleInstancingOption", 158}, {"getVerifySyntheticFull",
    161}, {"isSRMdiscoverySubclient", 162}, {"setSRMdiscoverySubclient", 163}, {"clearSRMdiscoverySubclient",
    164}, {"setIgnoreKorvelOperationRules", 165}, {"getIgnoreKorvelOperationRules", 166}, {"getUserDescription",
    167}, {"setUserDescription", 168}, {"setSnapCopyToTapeUseSource", 169}, {"getSnapCopyToTapeUseSource", 170},
    {"setSnapCopyToTapeProxyToUse", 171}, {"getSnapCopyToTapeProxyToUse", 172}, {"setSnapEngine", 175},
    {"getSnapEngine", 176}, {"setEnableSnapBackups", 177}, {"getEnableSnapBackups", 178},
    {"setUseRMANForTapeMovement", 179}, {"getUseRMANForTapeMovement", 180},
    {"isDonotSingleInstanceEmailEnabled", 181}, {"setDonotSingleInstanceEmailEnabled", 182},
    {"isSkipMetaFileCreation", 183}, {"setSkipMetaFileCreation", 184}, {"IsClientCacheDBDirty", 185},
    {"setClientCacheDBDirty", 186}, {"getItemPastExpiryDays", 187}, {"setItemPastExpiryDays", 188},
    {"isUseChangeJournal", 189}, {"setUseChangeJournal", 190}, {"isUseDCforBackup", 191}, {"setUseDCforBackup",
    192}, {"isUseClassicScanforBackup", 193}, {"setUseClassicScanforBackup", 194}, {"isPreserveFileAccessTimes",
    195}, {"setPreserveFileAccessTimes", 196}, {"setUseArchiveBit", 198}, {"isOnDemandSPDoc", 199},
    {"setOnDemandSPDoc", 200}, {"clearOnDemandSPDoc", 201}, {"isSPSiteCollection", 202}, {"setSPSiteCollection",
    203}, {"clearSPSiteCollection", 204}, {"getNumberOfSynthFullVersions", 211},
    {"setNumberOfSynthFullVersions", 212}, {"getUseVSSCommonOptions", 213}, {"setUseVSSCommonOptions", 214},
    {"getPrePostCMAssocId", 216}, {"getUNCPathCMAssocId", 217}, {"setPrePostCMAssocId", 218},
    {"setUNCPathCMAssocId", 219}, {"getUseCMUser", 220}, {"clearUseCMUser", 222}
};

// The flags-word bit of every flag row (by its test).
const std::map<std::string, unsigned long> kBits = {
    {"isDefaultSubclient", 0x8}, {"isDeleted", 0x4}, {"isUninstalled", 0x2}, {"isHidden", 0x20}, {"isDummy",
    0x10}, {"isCommandLineSubclient", 0x40}, {"isLogCommandLineSubclient", 0x1000}, {"isSPDB", 0x800},
    {"isTranLogSubclient", 0x80}, {"isSystemRecoverySubclient", 0x100}, {"isEraseBackupSubclient", 0x200},
    {"isILMClassSubclient", 0x400}, {"isMiningSubclient", 0x80000}, {"isSRMdiscoverySubclient", 0x1000},
    {"isOnDemandSPDoc", 0x4000}, {"isSPSiteCollection", 0x8000}, {"isLogOnlySubclient", 0x40000},
    {"isSPOffice365", 0x100000}, {"isObjServerDataStoreSubclient", 0x2000}, {"isReferenceCopySubclient",
    0x10000}, {"isPeltoDriveSubclient", 0x20000}, {"isUserCentricSubclient", 0x80000}, {"isPrecreatedSubclient",
    0x400000}, {"isAdhocArchiveRule", 0x1000000}
};

// Setters whose record is the one the typed constructor of their value type
// builds: their code is that type's own.
const std::set<std::string> kTypedSetters = {
    "setParentSubclientId",  "setItemPastExpiryDays",   "setItemPastExpiryDaysType", "setArchivedExpirationDays",
    "setUserDeletedStubsExpirationDays", "setLastBackupStartTime", "setLastBackupTime", "setUseVSSCommonOptions",
    "setIBMiBackupMaxTime",  "setIBMiNotifyDelay",      "setFolderLevelThreadCount", "setExtentSize",
    "setBigFileSize",        "setFileBackedupInExtent", "setGenSignatureOnIBMi",     "setCADestClient",
    "setSubclientTimeZoneId"};

bool deferred(YkFlagWrite w) { return w == YkFlagWrite::Deferred || w == YkFlagWrite::DeferredSetOnly; }

class SubclientRowsTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        restart();
    }
    void restart(unsigned long flags = 0x1)
    {
        store.clear();
        store.addSubclient({kId, "rows", "GUID-7", flags, 0, 0, 2});
    }
    const tb::SubclientPropertyOp& lastOp() { return store.history().back(); }

    tb::RowHarness<Probe> harness();
    void checkGet(const tb::RowCase<Probe>& row);
    void checkSet(const tb::RowCase<Probe>& row);
    void checkFlag(const tb::RowCase<Probe>& row);
    // A read of `text` stored under the getter's key, on a fresh object.
    void readsStored(const tb::RowCase<Probe>& getter, const std::string& text)
    {
        Probe fresh(kId);
        std::string shown;
        bool kept = false;
        EXPECT_EQ(getter.read(fresh, shown, kept), 0) << getter.fn;
        EXPECT_EQ(shown, readAs(getter, text)) << getter.fn << " reads back " << text;
    }
};

tb::RowHarness<Probe> SubclientRowsTest::harness()
{
    tb::RowHarness<Probe> h;
    h.restart = [this] { restart(); };
    h.make = [] { return std::make_unique<Probe>(kId); };
    tb::rowStoreOf(h, store, kId);
    h.lastWritePit = [this]() -> std::optional<bool> {
        if (store.history().empty()) return std::nullopt;
        return store.history().back().preservePIT;
    };
    // The stored keys by name id: the subclient name tables' texts.
    h.literalOf = tb::rowLiterals([](std::map<std::string, std::string>& m) {
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/SubclientPropNames.def"
#define YK_PROPNAME_UNIT(id, literal) m[#id] = literal;
#include "names/SubclientUnitNames.def"
    });
    h.pinnedSlots = kPinnedSlots;
    // Set-only flags have no clear for the walker's round trip, and setters
    // whose getter reads a flag into a wider type read back 1, not the
    // sample: checkFlag and checkSet hold their whole check.
    h.ownCheck = [](const tb::RowCase<Probe>& row) {
        if (row.shape == tb::RowShape::Flag) return !row.off;
        if (row.shape != tb::RowShape::Set) return false;
        for (const tb::RowCase<Probe>& getter : table())  // the getter the walker reads back with
            if (getter.shape == tb::RowShape::Get && getter.cls == row.cls && getter.key == row.key &&
                (getter.how == YkHow::Plain || getter.how == YkHow::Preset))
                return lossy(getter);
        return false;
    };
    h.extra = [this](const tb::RowCase<Probe>& row) {
        // Virtual exactly where pinned (the walker checks the entry).
        EXPECT_EQ(row.slot >= 0, kPinnedSlots.count(row.fn) == 1) << "table entry " << row.slot;
        switch (row.shape) {
        case tb::RowShape::Get: checkGet(row); break;
        case tb::RowShape::Set: checkSet(row); break;
        case tb::RowShape::Flag: checkFlag(row); break;
        default: break;
        }
    };
    return h;
}

// A failing load answers its status and text and leaves the value as it was
// (or as preset); a stored text is read through the row's reader.
void SubclientRowsTest::checkGet(const tb::RowCase<Probe>& row)
{
    restart();
    {
        Probe sc(kId);
        store.fail(5, 0x5151, "load failed");
        std::string shown;
        bool kept = false;
        EXPECT_EQ(row.read(sc, shown, kept), 0x5151);
        EXPECT_EQ(sc.getErrorString(), "load failed");
        if (row.how == YkHow::Preset)
            EXPECT_EQ(shown, row.defText) << "a failing read leaves the preset default";
        else if (row.how == YkHow::PresetArg)
            EXPECT_EQ(shown, argAsValue(row)) << "a failing read leaves the preset";
        else
            EXPECT_TRUE(kept) << "a failing read changed the value to " << shown;
    }
    store.put(kId, row.key, APPMGR_PROP_STRING, "5");
    readsStored(row, "5");
    restart();
}

// Each write is one record of the row's key, code and text, with the
// object's preserve-PIT flag unless the row lowers it, and the object's flag
// as it was afterwards, whether or not the write succeeded.
void SubclientRowsTest::checkSet(const tb::RowCase<Probe>& row)
{
    for (bool pit : {true, false}) {
        SCOPED_TRACE(pit ? "preserve-PIT on" : "preserve-PIT off");
        restart();
        Probe sc(kId);
        sc.setPreservePIT(pit);
        std::string sent;
        const std::size_t before = store.history().size();
        ASSERT_EQ(row.write(sc, 0, sent), 0);
        ASSERT_EQ(store.history().size(), before + 1);
        const tb::SubclientPropertyOp& op = lastOp();
        EXPECT_EQ(op.slot, 6);
        EXPECT_EQ(op.name, row.key);
        EXPECT_EQ(op.type, row.code);
        EXPECT_EQ(op.value, sent);
        EXPECT_EQ(op.preservePIT, row.pit == YkPit::Keep ? pit : row.pit == YkPit::On);
        EXPECT_EQ(sc.getPreservePIT(), pit);
        // Read back by every getter of the key on a fresh object.
        for (const tb::RowCase<Probe>& getter : table())
            if (getter.shape == tb::RowShape::Get && getter.key == row.key) readsStored(getter, sent);
        store.fail(6, 0x5252, "write failed");
        EXPECT_EQ(row.write(sc, 1, sent), 0x5252);
        EXPECT_EQ(sc.getErrorString(), "write failed");
        EXPECT_EQ(sc.getPreservePIT(), pit);
    }
    restart();
}

// The bit of the row, changed among bits the library does not touch:
// Deferred kinds in the object (the record marked modified, the back end's
// word unchanged until update), Immediate kinds through one update at once
// (again when the bit already has the value); a failed update puts the word
// back; a failed lookup changes nothing.
void SubclientRowsTest::checkFlag(const tb::RowCase<Probe>& row)
{
    EXPECT_EQ(row.bit, kBits.at(row.fn)) << "flags-word bit";
    for (const auto& slot : row.changeSlots) {
        auto pinned = kPinnedSlots.find(slot.first);
        EXPECT_EQ(slot.second, pinned != kPinnedSlots.end() ? pinned->second : -1) << slot.first << " table entry";
        EXPECT_EQ(slot.second >= 0, row.slot >= 0) << slot.first << " in the run of " << row.fn;
    }
    const bool later = deferred(row.flagWrite);
    restart(kForeignBits);
    {
        Probe sc(kId);
        bool on = true;
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_FALSE(on);
        const int updates = count<4>();
        ASSERT_EQ(row.on(sc), 0);
        EXPECT_EQ(sc.flags(), kForeignBits | row.bit);
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_TRUE(on);
        if (later) {
            EXPECT_EQ(count<4>(), updates);
            EXPECT_TRUE(sc.modified());
            EXPECT_EQ(store.record(kId)->flags, kForeignBits);
            Probe other(kId);
            ASSERT_EQ(row.test(other, on), 0);
            EXPECT_FALSE(on) << "seen by another object before the update";
            ASSERT_EQ(sc.update(nullptr), 0);
        } else {
            EXPECT_EQ(count<4>(), updates + 1);
            EXPECT_FALSE(sc.modified());
        }
        EXPECT_EQ(store.record(kId)->flags, kForeignBits | row.bit);
        // Setting a set flag still marks or writes.
        const int again = count<4>();
        ASSERT_EQ(row.on(sc), 0);
        EXPECT_EQ(count<4>(), again + (later ? 0 : 1));
        if (row.off) {
            ASSERT_EQ(row.off(sc), 0);
            ASSERT_EQ(row.test(sc, on), 0);
            EXPECT_FALSE(on);
            EXPECT_EQ(sc.flags(), kForeignBits);
            if (later) {
                ASSERT_EQ(sc.update(nullptr), 0);
            }
            EXPECT_EQ(store.record(kId)->flags, kForeignBits);
        }
    }
    restart(kForeignBits);
    if (!later) {
        Probe sc(kId);
        store.fail(4, 0x66, "locked");
        EXPECT_EQ(row.on(sc), 0x66);
        EXPECT_EQ(sc.getErrorString(), "locked");
        bool on = true;
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_FALSE(on) << "a failed update keeps the bit";
    }
    {
        Probe sc(kId);
        store.fail(2, 0x67);
        bool on = true;
        EXPECT_EQ(row.test(sc, on), 0x67);
        EXPECT_TRUE(on) << "a failed lookup keeps the caller's value";
        store.fail(2, 0x68);
        EXPECT_EQ(row.on(sc), 0x68);
        EXPECT_FALSE(sc.modified());
        if (row.off && row.flagWrite != YkFlagWrite::ImmediateClearAnswersZero) {
            store.fail(2, 0x69);
            EXPECT_EQ(row.off(sc), 0x69);
        }
        EXPECT_EQ(store.record(kId)->flags, kForeignBits);
    }
    restart();
}

TEST_F(SubclientRowsTest, EveryRowOfTheTableWalks)
{
    tb::walkRows(table(), harness());
}

// One row per accessor of the two tables the table replaced, by shape.
TEST_F(SubclientRowsTest, TheTableHoldsEveryAccessor)
{
    std::map<tb::RowShape, int> shapes;
    int pitOff = 0;
    for (const tb::RowCase<Probe>& row : table()) {
        ++shapes[row.shape];
        pitOff += row.shape == tb::RowShape::Set && row.pit == YkPit::Off;
    }
    EXPECT_EQ(shapes[tb::RowShape::Get], 295);
    EXPECT_EQ(shapes[tb::RowShape::Set], 286);
    EXPECT_EQ(shapes[tb::RowShape::Flag], 24);
    EXPECT_EQ(shapes[tb::RowShape::Remove], 2);
    EXPECT_EQ(pitOff, 29);
    // Every pinned slot is a row operation's.
    std::size_t virtualOps = 0;
    for (const tb::RowCase<Probe>& row : table()) {
        virtualOps += row.slot >= 0;
        for (const auto& slot : row.changeSlots) virtualOps += slot.second >= 0;
    }
    EXPECT_EQ(virtualOps, kPinnedSlots.size());
}

// Typed rows write the record their typed constructor builds: the code of
// the value's type.
TEST_F(SubclientRowsTest, TypedSettersCarryTheirValueTypesCode)
{
    int typed = 0;
    for (const tb::RowCase<Probe>& row : table()) {
        if (row.shape != tb::RowShape::Set || kTypedSetters.count(row.fn) == 0) continue;
        SCOPED_TRACE(row.fn);
        ++typed;
        EXPECT_EQ(static_cast<int>(row.code), typedCode(row.storedTypeText));
    }
    EXPECT_EQ(typed, 17);
}

// ---------------------------------------------------------------- the access helper

using Access = Probe::RowAccess;

TEST_F(SubclientRowsTest, HelperAbsencePresetAndKeep)
{
    const std::string name = "Probe Setting";
    {
        // Absent, NotFound: the default, and YK_PROP_NOT_FOUND.
        Probe sc(kId);
        int v = 3;
        EXPECT_EQ((Access::get<int, YkAbsent::NotFound, YkHow::Plain>(sc, name, APPMGR_PROP_INT, v, 0, 0, nullptr)),
                  YK_PROP_NOT_FOUND);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(sc.getStatus(), YK_PROP_NOT_FOUND);
        // Keep: the value as it was.
        v = 3;
        EXPECT_EQ((Access::get<int, YkAbsent::Keep, YkHow::Plain>(sc, name, APPMGR_PROP_INT, v, 0, 0, nullptr)),
                  YK_PROP_NOT_FOUND);
        EXPECT_EQ(v, 3);
    }
    {
        // A preset other than the default: a failing read leaves the preset,
        // an absent property gives the default.
        Probe sc(kId);
        long long v = 9;
        store.fail(5, 0x31);
        EXPECT_EQ((Access::get<unsigned long long, YkAbsent::Default, YkHow::PresetArg>(sc, name, APPMGR_PROP_INT64,
                                                                                          v, 1LL, 0LL, nullptr)),
                  0x31);
        EXPECT_EQ(v, 0);
        EXPECT_EQ((Access::get<unsigned long long, YkAbsent::Default, YkHow::PresetArg>(sc, name, APPMGR_PROP_INT64,
                                                                                          v, 1LL, 0LL, nullptr)),
                  0);
        EXPECT_EQ(v, 1);
    }
}

TEST_F(SubclientRowsTest, ClearingTheObjectServerFlagAnswersZeroWhateverHappened)
{
    store.addSubclient({kId, "fam", "GUID-7", 0x2000 | 0x8, 0, 0, 2});
    Subclient sc(kId);
    store.fail(4, 0x66, "locked");
    EXPECT_EQ(sc.clearObjServerDataStoreSubclient(nullptr), 0);
    EXPECT_EQ(sc.getStatus(), 0x66);
    EXPECT_EQ(sc.getErrorString(), "locked");
    bool on = false;
    ASSERT_EQ(sc.isObjServerDataStoreSubclient(on, nullptr), 0);
    EXPECT_TRUE(on);

    Subclient fresh(kId);
    store.fail(2, 0x67);
    EXPECT_EQ(fresh.clearObjServerDataStoreSubclient(nullptr), 0);
    EXPECT_EQ(fresh.getStatus(), 0x67);
    EXPECT_EQ(store.record(kId)->flags, 0x2008u);
}

// ---------------------------------------------------------------- virtual table

TEST(SubclientVirtualTable, FamilyAccessorsStandInTheirTwoRuns)
{
    using S = Subclient;
    using KeyedIncrement = int (S::*)(unsigned long, void*);
    const long runs[][16] = {
        {tableEntry(&S::setSkipMetaFileCreation), tableEntry(&S::IsClientCacheDBDirty),
         tableEntry(&S::setClientCacheDBDirty), tableEntry(&S::getItemPastExpiryDays),
         tableEntry(&S::setItemPastExpiryDays), tableEntry(&S::isUseChangeJournal), tableEntry(&S::setUseChangeJournal),
         tableEntry(&S::isUseDCforBackup), tableEntry(&S::setUseDCforBackup), tableEntry(&S::isUseClassicScanforBackup),
         tableEntry(&S::setUseClassicScanforBackup), tableEntry(&S::isPreserveFileAccessTimes),
         tableEntry(&S::setPreserveFileAccessTimes), tableEntry(&S::isUseArchiveBit), tableEntry(&S::setUseArchiveBit),
         tableEntry(&S::isOnDemandSPDoc)},
        {tableEntry(static_cast<KeyedIncrement>(&S::incrementNonFullBackupCycleNum)),
         tableEntry(&S::getNumberOfSynthFullVersions), tableEntry(&S::setNumberOfSynthFullVersions),
         tableEntry(&S::getUseVSSCommonOptions), tableEntry(&S::setUseVSSCommonOptions),
         tableEntry(&S::getSRMDataCollectionOptions), tableEntry(&S::getPrePostCMAssocId), -2},
    };
    for (const auto& run : runs) {
        ASSERT_GE(run[0], 0);
        for (int i = 1; i < 16 && run[i] != -2; ++i) EXPECT_EQ(run[i], run[0] + i) << "entry " << i;
    }
}

}  // namespace
