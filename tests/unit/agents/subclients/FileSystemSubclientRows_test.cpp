// The file-system subclient accessor table (AppMgr/rows/FileSystemSubclientRows.def)
// walked as one table by tb::walkRows: absence, round trip, stored name and
// type code, the name tables' texts; for every row what a failing load or
// write leaves; and the place of each class's new virtual operations. The
// walk runs through the classes that declare the rows and through the
// classes derived from them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "RowWalker.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"
#include "agents/subclients/FileSystemSubclientNames.h"

namespace {

constexpr unsigned long kId = 57;

// One object of every class over the same subclient; as<C>() gives the object
// a row of class C runs on: C itself or, with `derived`, a class below it.
struct Objects {
    explicit Objects(bool derived)
        : derived(derived), classes(kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId)
    {
    }
    template <class C>
    C& as()
    {
        if constexpr (std::is_same_v<C, Win2KFsSubclientConfiguration>) {
            if (derived) return std::get<WinDotNetFsSubclientConfiguration>(classes);
        } else if constexpr (std::is_same_v<C, NASFsSubclientConfiguration>) {
            if (derived) return std::get<CenteraFsSubclientConfiguration>(classes);
        } else if constexpr (std::is_same_v<C, ProxyHostSubclientConfiguration>) {
            if (derived) return std::get<UnixProxyHostSubclientConfiguration>(classes);
        } else if constexpr (std::is_same_v<C, WinFSMovariSubclientConfiguration>) {
            if (derived) return std::get<UnixFSMovariSubclientConfiguration>(classes);
        }
        return std::get<C>(classes);
    }
    bool derived;
    std::tuple<Win2KFsSubclientConfiguration, WinDotNetFsSubclientConfiguration, NASFsSubclientConfiguration,
               CenteraFsSubclientConfiguration, SANVolWin2KSubclientConfiguration, SANVolUnixSubclientConfiguration,
               ImageWinFSSubclient, WinFSMovariSubclientConfiguration, UnixFSMovariSubclientConfiguration,
               NTAPMovariSubclientConfiguration, MiningSubclientConf, FsSnapSubclientConfiguration,
               GranADSubclientConfiguration, ProxyHostSubclientConfiguration, UnixProxyHostSubclientConfiguration,
               SRMAgentSubClientConfiguration>
        classes;
};

struct Table {
    std::vector<tb::RowCase<Objects>> rows;
    std::map<std::string, std::function<Subclient&(Objects&)>> object;  // by class::fn
    std::map<std::string, std::vector<std::string>> virtualRun;        // by class, in table order
};

std::string rowId(const std::string& cls, const std::string& fn) { return cls + "::" + fn; }

const Table& table()
{
    static const Table t = [] {
        Table t;
        int run = 0;
#define YK_FS_SET_Plain(Class, fn, V, R, arg)                                                        \
    tb::rowSet<Objects, V>(#Class, #fn, "", "", 0, YkPit::Keep, YkHow::Plain,                        \
                           [](Objects& o, V v) { return o.as<Class>().fn(v, nullptr); })
#define YK_FS_SET_Fixed(Class, fn, V, R, arg)                                                        \
    [] {                                                                                             \
        tb::RowCase<Objects> c = tb::rowSet<Objects, V>(#Class, #fn, "", "", 0, YkPit::Keep,          \
                                                        YkHow::Fixed, [](Objects&, V) { return 0; }); \
        c.write = [](Objects& o, int, std::string& sent) {                                           \
            sent = tb::rowText(static_cast<R>(arg));                                                 \
            return o.as<Class>().fn(nullptr);                                                        \
        };                                                                                           \
        return c;                                                                                    \
    }()
#define YK_FS_SLOT_Plain(Class, fn, T) static_cast<int (Class::*)(T, void*)>(&Class::fn)
#define YK_FS_SLOT_Fixed(Class, fn, T) static_cast<int (Class::*)(void*)>(&Class::fn)
#define YK_FS_NOTE(Class, fn)                                                                       \
    t.object[rowId(#Class, #fn)] = [](Objects& o) -> Subclient& { return o.as<Class>(); };          \
    if (run == 1) t.virtualRun[#Class].push_back(#fn);
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                        \
    {                                                                                                         \
        t.rows.push_back(tb::rowGet<Objects, T>(#Class, #fn, #name, tb::rowKey(ykfs::name), code,             \
                                                YkAbsent::absent, static_cast<T>(def), YkHow::how,            \
                                                [](Objects& o, T& v) { return o.as<Class>().fn(v, nullptr); }, \
                                                run == 1 ? tb::tableEntry(static_cast<int (Class::*)(T&, void*)>(&Class::fn)) : -1)); \
        YK_FS_NOTE(Class, fn)                                                                                 \
    }
#define YK_ROW_SET(Class, fn, T, R, name, code_, pit_, how, arg)                               \
    {                                                                                            \
        tb::RowCase<Objects> c = YK_FS_SET_##how(Class, fn, std::decay_t<T>, R, arg);            \
        c.nameId = #name;                                                                        \
        c.key = tb::rowKey(ykfs::name);                                                          \
        c.code = code_;                                                                          \
        c.pit = YkPit::pit_;                                                                     \
        c.slot = run == 1 ? tb::tableEntry(YK_FS_SLOT_##how(Class, fn, T)) : -1;                 \
        t.rows.push_back(c);                                                                     \
        YK_FS_NOTE(Class, fn)                                                                    \
    }
#define YK_ROW_REMOVE(Class, fn, name, code, how)                                                             \
    {                                                                                                         \
        t.rows.push_back(tb::rowRemove<Objects>(#Class, #fn, #name, tb::rowKey(ykfs::name), code,             \
                                                [](Objects& o) { return o.as<Class>().fn(nullptr); }));       \
        YK_FS_NOTE(Class, fn)                                                                                 \
    }
#define YK_ROW_OWN(Class, fn, params) \
    if (run == 1) t.virtualRun[#Class].push_back(#fn);
#define YK_ROWS_KEEP
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/FileSystemSubclientRows.def"
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 1)
        run = 1;
#include "AppMgr/rows/FileSystemSubclientRows.def"
#undef YK_ROW_SECTION
#define YK_ROW_SECTION(n) ((n) == 2)
        run = 2;
#include "AppMgr/rows/FileSystemSubclientRows.def"
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_FS_NOTE
#undef YK_FS_SLOT_Plain
#undef YK_FS_SLOT_Fixed
#undef YK_FS_SET_Plain
#undef YK_FS_SET_Fixed
        return t;
    }();
    return t;
}

class FileSystemSubclientRowsTest : public tb::OneSubclientTest, public ::testing::WithParamInterface<bool> {
protected:
    FileSystemSubclientRowsTest() : OneSubclientTest({kId, "fs", "GUID-57", 0, 0, 0, 0}) {}
};

TEST_P(FileSystemSubclientRowsTest, WalkEveryRow)
{
    const bool derived = GetParam();
    tb::RowHarness<Objects> h = rowHarness<Objects>(derived);
    h.literalOf = tb::rowLiterals([](std::map<std::string, std::string>& m) {
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/SubclientDerivedPropNames.def"
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/FileSystemSubclientNames.def"
#define YK_PROPNAME_UNIT(id, literal) m[#id] = literal;
#include "names/SubclientUnitNames.def"
#define YK_PROPNAME_EXPORTED(id, literal) m[#id] = literal;
#include "AppMgr/names/SubclientPropNamesExported.def"
    });
    h.extra = [this, derived](const tb::RowCase<Objects>& row) {
        const auto object = table().object.at(rowId(row.cls, row.fn));
        if (row.shape == tb::RowShape::Get) {
            // A failing load answers its status and text, the value kept.
            restart();
            Objects o(derived);
            tb::rowLoadFails(row, o, store, object(o));
        } else if (row.shape == tb::RowShape::Set) {
            restart();
            Objects o(derived);
            tb::rowWriteStores(row, o, store, kId);
            EXPECT_TRUE(store.history().back().preservePIT);
            restart();
            Objects failing(derived);
            tb::rowWriteFails(row, failing, store, kId, object(failing));
        }
    };
    tb::walkRows(table().rows, h);
}

INSTANTIATE_TEST_SUITE_P(DeclaringAndDerivedClasses, FileSystemSubclientRowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Derived") : std::string("Declaring");
                         });

// Each class's new virtual operations follow the last one of SubclientConf,
// in table order; the rows of run 0 are plain members.
TEST(FileSystemSubclientVirtualRuns, NewOperationsFollowSubclientConfsTable)
{
    const long first = tb::tableEntry(&SubclientConf::setNumDaysOldCreated) + 2;  // after getFilters
    EXPECT_EQ(tb::tableEntry(&SubclientConf::getFilters), first - 1);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Win2KFsSubclientConfiguration",
         {"isSystemStateSubclient", "setSystemStateSubclient", "clearSystemStateSubclient", "isUseVSSforSystemState",
          "setUseVSSforSystemState", "hasSingleInstanceSilo", "setSingleInstanceSilo", "isOCSEnabled", "setOCS",
          "clearOCS", "getOCSPassword", "setOCSPassword", "setOCSUserName", "getOCSUserName", "getSnapFailureAction",
          "setSnapFailureAction", "isAdAppAwareSubclient", "setIsAdAppAwareSubclient"}},
        {"NASFsSubclientConfiguration",
         {"isExcludeQuotaTrees", "setExcludeQuotaTrees", "clearExcludeQuotaTrees", "isCaseSensitive",
          "setCaseSensitive", "updateFilters"}},
        {"SANVolWin2KSubclientConfiguration", {"isUseHotSpot", "setUseHotSpot", "clearUseHotSpot"}},
        {"SANVolUnixSubclientConfiguration", {"isUseHotSpot", "setUseHotSpot", "clearUseHotSpot"}},
        {"ImageWinFSSubclient",
         {"isSkipSnapshot", "setSkipSnapshot", "clearSkipSnapshot", "isChecksumBasedIncremental",
          "setChecksumBasedIncremental", "clearChecksumBasedIncremental"}},
        {"ProxyHostSubclientConfiguration",
         {"getProxyHost", "setProxyHost", "getAlternatePaths", "getFiles", "updateFiles", "setAlternatePaths",
          "isChecksumBasedIncremental", "setChecksumBasedIncremental", "clearChecksumBasedIncremental"}},
        {"UnixProxyHostSubclientConfiguration", {"updateFiles"}},
        {"NTAPMovariSubclientConfiguration",
         {"getFilerUserName", "setFilerUserName", "getFilerPassword", "setFilerPassword", "getFilerName",
          "setFilerName"}},
    };
    EXPECT_EQ(table().virtualRun, expected);
    for (const tb::RowCase<Objects>& row : table().rows) {
        SCOPED_TRACE(row.cls + "::" + row.fn);
        auto run = expected.find(row.cls);
        long slot = -1;
        if (run != expected.end())
            for (size_t i = 0; i < run->second.size(); ++i)
                if (run->second[i] == row.fn) slot = first + static_cast<long>(i);
        if (row.cls == "UnixProxyHostSubclientConfiguration" && slot >= 0) slot += 9;  // after the proxy host's
        EXPECT_EQ(row.slot, slot);
    }
    // Overrides of SubclientConf's operations take their base's entry; an
    // override of the content base's own takes a new one in its place;
    // hand-written members are plain.
    EXPECT_EQ(tb::tableEntry(&NASFsSubclientConfiguration::updateFilters), first + 5);
    EXPECT_EQ(tb::tableEntry(static_cast<int (ProxyHostSubclientConfiguration::*)(
                  const BackupContent&, const BackupContent&, void*, int*)>(&ProxyHostSubclientConfiguration::updateFiles)),
              first + 4);
    EXPECT_EQ(tb::tableEntry(&ProxyHostSubclientConfiguration::initContent), tb::tableEntry(&SubclientConf::initContent));
    EXPECT_EQ(tb::tableEntry(&Win2KFsSubclientConfiguration::isUseShadowCopy),
              tb::tableEntry(&Subclient::isUseShadowCopy));
    EXPECT_EQ(tb::tableEntry(&Win2KFsSubclientConfiguration::getUseVSSCommonOptions),
              tb::tableEntry(&Subclient::getUseVSSCommonOptions));
    EXPECT_EQ(tb::tableEntry(&Win2KFsSubclientConfiguration::isForOpenFilesOnly), -1);
    EXPECT_EQ(tb::tableEntry(&WinFSMovariSubclientConfiguration::getSRMactionSubClient), -1);
    EXPECT_EQ(tb::tableEntry(&MiningSubclientConf::getConfiguredMinableSubclient), -1);
    EXPECT_EQ(tb::tableEntry(static_cast<int (UnixProxyHostSubclientConfiguration::*)(const BackupContent&,
                                                                                      const BackupContent&, void*)>(
                  &UnixProxyHostSubclientConfiguration::updateFiles)),
              first + 9);
    EXPECT_EQ(tb::tableEntry(static_cast<int (ProxyHostSubclientConfiguration::*)(BackupContent&, void*)>(
                  &ProxyHostSubclientConfiguration::getFiles)),
              first + 3);
    EXPECT_EQ(tb::tableEntry(&SRMAgentSubClientConfiguration::getSRMDataCollectionOptions),
              tb::tableEntry(&Subclient::getSRMDataCollectionOptions));
}

}  // namespace
