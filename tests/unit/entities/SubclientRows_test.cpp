// Subclient's table rows (AppMgr/rows/SubclientRows.def) walked as one table
// by tb::walkRows: absence, round trip, stored name and type code, the
// preserve-PIT flag, the name tables' texts and every pinned table slot; and
// for every row what a failing load or write leaves, the stored text form,
// and the flags-word bits with when each change reaches the back end. Then
// the access helper's behaviours that no row uses yet, and the places of
// the virtual accessors in the class's table of virtual operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/Subclient.h"
#include "RowWalker.h"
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

// A stored text as a getter's reader takes it: numbers from the start of
// the text, flags by the bool rule, texts unchanged.
template <class R>
R readAs(const std::string& text)
{
    if constexpr (std::is_same<R, std::string>::value)
        return text;
    else if constexpr (std::is_same<R, bool>::value)
        return !(text.empty() || text[0] == '0' || text == "false");
    else if constexpr (std::is_signed<R>::value)
        return static_cast<R>(std::strtoll(text.c_str(), nullptr, 10));
    else
        return static_cast<R>(std::strtoull(text.c_str(), nullptr, 10));
}

// The code a typed constructor of ApplNativeProperty fixes for a value type.
template <class V>
int typedCode()
{
    if constexpr (std::is_same<V, bool>::value) return APPMGR_PROP_BOOL;
    if constexpr (std::is_same<V, int>::value) return APPMGR_PROP_INT;
    if constexpr (std::is_same<V, unsigned int>::value) return APPMGR_PROP_UINT;
    if constexpr (std::is_same<V, long>::value) return APPMGR_PROP_LONG;
    if constexpr (std::is_same<V, unsigned long>::value) return APPMGR_PROP_ULONG;
    return -1;
}

// The text of a getter's `arg` as T (what PresetArg puts first); "" where
// the column holds nothing of T.
template <class T, class A>
std::string argText(const A& arg)
{
    if constexpr (std::is_constructible<T, A>::value)
        return tb::rowText(static_cast<T>(arg));
    else
        return std::string();
}

// What the walker's rows leave out: per operation.
struct RowInfo {
    bool inVirtualRun = false;
    // Get rows.
    std::string argText;
    bool lossy = false;  // read as bool into a wider type
    std::function<int(Probe&, const std::string& text, bool& asStored)> readStored;
    // Set rows.
    int typedCodeOfValue = -1;
    // Flag rows.
    unsigned long bit = 0;
    YkFlagWrite write = YkFlagWrite::Deferred;
    std::map<std::string, long> changeSlots;  // set and clear by name
};

struct Table {
    std::vector<tb::RowCase<Probe>> rows;
    std::map<std::string, RowInfo> info;
    bool inVirtualRun = false;

    void add(tb::RowCase<Probe> row, RowInfo i)
    {
        i.inVirtualRun = inVirtualRun;
        info[row.fn] = std::move(i);
        rows.push_back(std::move(row));
    }
};

template <class T, class R>
RowInfo getInfo(YkHow how, std::string arg, std::function<int(Probe&, const std::string&, bool&)> readStored)
{
    RowInfo i;
    if (how == YkHow::PresetArg) i.argText = std::move(arg);
    i.lossy = std::is_same<R, bool>::value && !std::is_same<T, bool>::value;
    i.readStored = std::move(readStored);
    return i;
}

RowInfo flagInfo(unsigned long bit, YkFlagWrite write, std::map<std::string, long> changeSlots)
{
    RowInfo i;
    i.bit = bit;
    i.write = write;
    i.changeSlots = std::move(changeSlots);
    return i;
}

// Every row of the table, the plain members' first, then the virtual runs'.
const Table& table()
{
    static const Table t = [] {
        Table t;
#define YK_ROWS_KEEP
#define YK_ROW_SECTION(n) (((n) != 0) == YK_TEST_VIRTUAL_RUNS)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                       \
    t.add(tb::rowGet<Probe, T>(#Class, #fn, #name, tb::rowKey(name), code, YkAbsent::absent, static_cast<T>(def),      \
                               YkHow::how, [](Probe& e, T& v) { return e.fn(v, nullptr); },                 \
                               tableEntry(static_cast<int (Class::*)(T&, void*)>(&Class::fn))),             \
          getInfo<T, R>(YkHow::how, argText<T>(arg), [](Probe& e, const std::string& text, bool& asStored) { \
              T v{};                                                                                         \
              const int status = e.fn(v, nullptr);                                                           \
              asStored = v == static_cast<T>(readAs<R>(text));                                               \
              return status;                                                                                 \
          }));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_TEST_SET_##how(Class, fn, T, R, name, code, pit, arg)
#define YK_TEST_SET_Plain(Class, fn, T, R, name, code, pit, arg)                                       \
    {                                                                                                 \
        RowInfo i;                                                                                    \
        i.typedCodeOfValue = typedCode<R>();                                                          \
        t.add(tb::rowSet<Probe, R>(#Class, #fn, #name, tb::rowKey(name), code, YkPit::pit, YkHow::Plain,     \
                                   [](Probe& e, R& v) { return e.fn(v, nullptr); },                   \
                                   tableEntry(static_cast<int (Class::*)(T, void*)>(&Class::fn))),    \
              i);                                                                                     \
    }
#define YK_TEST_SET_Fixed(Class, fn, T, R, name, code, pit, arg)                                       \
    {                                                                                                 \
        tb::RowCase<Probe> c = tb::rowSet<Probe, R>(                                                  \
            #Class, #fn, #name, tb::rowKey(name), code, YkPit::pit, YkHow::Fixed,                            \
            [](Probe& e, R&) { return e.fn(nullptr); },                                               \
            tableEntry(static_cast<int (Class::*)(void*)>(&Class::fn)));                              \
        c.write = [](Probe& e, int, std::string& sent) {                                              \
            sent = tb::rowText(static_cast<R>(arg));                                                  \
            return e.fn(nullptr);                                                                     \
        };                                                                                            \
        t.add(c, RowInfo{});                                                                          \
    }
#define YK_ROW_REMOVE(Class, fn, name, code, how)                                                       \
    t.add(tb::rowRemove<Probe>(#Class, #fn, #name, tb::rowKey(name), code,                             \
                               [](Probe& e) { return e.fn(nullptr); },                                 \
                               tableEntry(static_cast<int (Class::*)(void*)>(&Class::fn))),            \
          RowInfo{});
#define YK_ROW_FLAG(Class, is, set, clear, name, code, bit, write) \
    YK_TEST_FLAG_##write(Class, is, set, clear, name, code, bit, YkFlagWrite::write)
#define YK_TEST_FLAG(Class, is, name, code, bit, write, on, off, slots)                                      \
    t.add(tb::rowFlag<Probe>(#Class, #is, #name, "", code, [](Probe& e, bool& v) { return e.is(v, nullptr); }, \
                             on, off, tableEntry(static_cast<int (Class::*)(bool&, void*)>(&Class::is))),     \
          flagInfo(bit, write, slots));
#define YK_TEST_SLOT(Class, fn, Params) {#fn, tableEntry(static_cast<int (Class::*) Params>(&Class::fn))}
#define YK_TEST_FLAG_Deferred(Class, is, set, clear, name, code, bit, write)                               \
    YK_TEST_FLAG(Class, is, name, code, bit, write, [](Probe& e) { return e.set(nullptr); },               \
                 [](Probe& e) { return e.clear(nullptr); },                                                \
                 (std::map<std::string, long>{YK_TEST_SLOT(Class, set, (void*)), YK_TEST_SLOT(Class, clear, (void*))}))
#define YK_TEST_FLAG_Immediate YK_TEST_FLAG_Deferred
#define YK_TEST_FLAG_ImmediateClearAnswersZero YK_TEST_FLAG_Deferred
#define YK_TEST_FLAG_ImmediateSetOnly(Class, is, set, clear, name, code, bit, write)             \
    YK_TEST_FLAG(Class, is, name, code, bit, write, [](Probe& e) { return e.set(nullptr); }, nullptr, \
                 (std::map<std::string, long>{YK_TEST_SLOT(Class, set, (void*))}))
#define YK_TEST_FLAG_DeferredSetOnly YK_TEST_FLAG_ImmediateSetOnly
#define YK_TEST_FLAG_ImmediateSwitch(Class, is, set, clear, name, code, bit, write)                        \
    YK_TEST_FLAG(Class, is, name, code, bit, write, [](Probe& e) { return e.set(true, nullptr); },         \
                 [](Probe& e) { return e.set(false, nullptr); },                                           \
                 (std::map<std::string, long>{YK_TEST_SLOT(Class, set, (bool, void*))}))
#define YK_TEST_VIRTUAL_RUNS 0
        t.inVirtualRun = false;
#include "AppMgr/rows/SubclientRows.def"
#undef YK_TEST_VIRTUAL_RUNS
#define YK_TEST_VIRTUAL_RUNS 1
        t.inVirtualRun = true;
#include "AppMgr/rows/SubclientRows.def"
#undef YK_TEST_VIRTUAL_RUNS
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_TEST_SLOT
#undef YK_TEST_SET_Plain
#undef YK_TEST_SET_Fixed
#undef YK_TEST_FLAG
#undef YK_TEST_FLAG_Deferred
#undef YK_TEST_FLAG_Immediate
#undef YK_TEST_FLAG_ImmediateClearAnswersZero
#undef YK_TEST_FLAG_ImmediateSetOnly
#undef YK_TEST_FLAG_DeferredSetOnly
#undef YK_TEST_FLAG_ImmediateSwitch
        return t;
    }();
    return t;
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

bool hasClear(YkFlagWrite w)
{
    return w != YkFlagWrite::ImmediateSetOnly && w != YkFlagWrite::DeferredSetOnly;
}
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
    void checkGet(const tb::RowCase<Probe>& row, const RowInfo& info);
    void checkSet(const tb::RowCase<Probe>& row, const RowInfo& info);
    void checkFlag(const tb::RowCase<Probe>& row, const RowInfo& info);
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
        if (row.shape == tb::RowShape::Flag) return !hasClear(table().info.at(row.fn).write);
        if (row.shape != tb::RowShape::Set) return false;
        for (const tb::RowCase<Probe>& getter : table().rows)  // the getter the walker reads back with
            if (getter.shape == tb::RowShape::Get && getter.cls == row.cls && getter.key == row.key &&
                (getter.how == YkHow::Plain || getter.how == YkHow::Preset || getter.how == YkHow::WriteBack))
                return table().info.at(getter.fn).lossy;
        return false;
    };
    h.extra = [this](const tb::RowCase<Probe>& row) {
        const RowInfo& info = table().info.at(row.fn);
        EXPECT_EQ(row.slot >= 0, info.inVirtualRun) << "virtual exactly in the virtual runs";
        if (row.slot >= 0) {
            EXPECT_EQ(kPinnedSlots.count(row.fn), 1u) << "a virtual row without a pinned slot";
        }
        switch (row.shape) {
        case tb::RowShape::Get: checkGet(row, info); break;
        case tb::RowShape::Set: checkSet(row, info); break;
        case tb::RowShape::Flag: checkFlag(row, info); break;
        default: break;
        }
    };
    return h;
}

// A failing load answers its status and text and leaves the value as it was
// (or as preset); a stored text is read through the row's reader.
void SubclientRowsTest::checkGet(const tb::RowCase<Probe>& row, const RowInfo& info)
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
            EXPECT_EQ(shown, info.argText) << "a failing read leaves the preset";
        else
            EXPECT_TRUE(kept) << "a failing read changed the value to " << shown;
    }
    store.put(kId, row.key, APPMGR_PROP_STRING, "5");
    Probe stored(kId);
    bool asStored = false;
    EXPECT_EQ(info.readStored(stored, "5", asStored), 0);
    EXPECT_TRUE(asStored) << "a stored \"5\" read through the row's reader";
    restart();
}

// Each write is one record of the row's key, code and text, with the
// object's preserve-PIT flag unless the row lowers it, and the object's flag
// as it was afterwards, whether or not the write succeeded.
void SubclientRowsTest::checkSet(const tb::RowCase<Probe>& row, const RowInfo& info)
{
    (void)info;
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
        for (const tb::RowCase<Probe>& getter : table().rows) {
            if (getter.shape != tb::RowShape::Get || getter.key != row.key) continue;
            Probe fresh(kId);
            bool asStored = false;
            EXPECT_EQ(table().info.at(getter.fn).readStored(fresh, sent, asStored), 0) << getter.fn;
            EXPECT_TRUE(asStored) << getter.fn << " reads back " << sent;
        }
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
void SubclientRowsTest::checkFlag(const tb::RowCase<Probe>& row, const RowInfo& info)
{
    EXPECT_EQ(info.bit, kBits.at(row.fn)) << "flags-word bit";
    for (const auto& slot : info.changeSlots) {
        auto pinned = kPinnedSlots.find(slot.first);
        EXPECT_EQ(slot.second, pinned != kPinnedSlots.end() ? pinned->second : -1) << slot.first << " table entry";
        EXPECT_EQ(slot.second >= 0, info.inVirtualRun) << slot.first;
    }
    const bool later = deferred(info.write);
    restart(kForeignBits);
    {
        Probe sc(kId);
        bool on = true;
        ASSERT_EQ(row.test(sc, on), 0);
        EXPECT_FALSE(on);
        const int updates = count<4>();
        ASSERT_EQ(row.on(sc), 0);
        EXPECT_EQ(sc.flags(), kForeignBits | info.bit);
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
        EXPECT_EQ(store.record(kId)->flags, kForeignBits | info.bit);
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
        if (row.off && info.write != YkFlagWrite::ImmediateClearAnswersZero) {
            store.fail(2, 0x69);
            EXPECT_EQ(row.off(sc), 0x69);
        }
        EXPECT_EQ(store.record(kId)->flags, kForeignBits);
    }
    restart();
}

TEST_F(SubclientRowsTest, EveryRowOfTheTableWalks)
{
    tb::walkRows(table().rows, harness());
}

// One row per accessor of the two tables the table replaced, by shape.
TEST_F(SubclientRowsTest, TheTableHoldsEveryAccessor)
{
    std::map<tb::RowShape, int> shapes;
    int pitOff = 0;
    for (const tb::RowCase<Probe>& row : table().rows) {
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
    for (const tb::RowCase<Probe>& row : table().rows) {
        virtualOps += row.slot >= 0;
        for (const auto& slot : table().info.at(row.fn).changeSlots) virtualOps += slot.second >= 0;
    }
    EXPECT_EQ(virtualOps, kPinnedSlots.size());
}

// Typed rows write the record their typed constructor builds: the code of
// the value's type.
TEST_F(SubclientRowsTest, TypedSettersCarryTheirValueTypesCode)
{
    int typed = 0;
    for (const tb::RowCase<Probe>& row : table().rows) {
        if (row.shape != tb::RowShape::Set || kTypedSetters.count(row.fn) == 0) continue;
        SCOPED_TRACE(row.fn);
        ++typed;
        EXPECT_EQ(static_cast<int>(row.code), table().info.at(row.fn).typedCodeOfValue);
    }
    EXPECT_EQ(typed, 17);
}

// ---------------------------------------------------------------- the access helper

using Access = Probe::RowAccess;

TEST_F(SubclientRowsTest, HelperAbsencePresetKeepAndWriteBack)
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
    {
        // Write-back: the default is stored, with the getter's code.
        Probe sc(kId);
        int v = 3;
        EXPECT_EQ((Access::get<int, YkAbsent::Default, YkHow::WriteBack>(sc, name, APPMGR_PROP_INT, v, 90, 0, nullptr)),
                  0);
        EXPECT_EQ(v, 90);
        ASSERT_NE(store.find(kId, name), nullptr);
        EXPECT_EQ(store.find(kId, name)->value, "90");
        EXPECT_EQ(store.find(kId, name)->type, 7u);
        // Stored now: read, nothing written.
        const std::size_t writes = store.history().size();
        v = 0;
        EXPECT_EQ((Access::get<int, YkAbsent::Default, YkHow::WriteBack>(sc, name, APPMGR_PROP_INT, v, 90, 0, nullptr)),
                  0);
        EXPECT_EQ(v, 90);
        EXPECT_EQ(store.history().size(), writes);
    }
    {
        // A failed write-back is the answer, with its text.
        Probe sc(kId);
        std::string v;
        store.fail(6, 0x44, "read only");
        EXPECT_EQ((Access::get<std::string, YkAbsent::Default, YkHow::WriteBack>(sc, "Other", APPMGR_PROP_STRING, v,
                                                                                   std::string("x"), 0, nullptr)),
                  0x44);
        EXPECT_EQ(v, "x");
        EXPECT_EQ(sc.getErrorString(), "read only");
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
