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
#include "RowCases.h"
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

using Table = tb::RowsByClass<Objects, Subclient>;

const Table& table()
{
    static const Table t = [] {
        Table t;
#define YK_CASE_ENTITY Objects
#define YK_CASE_KEY(name) tb::rowKey(ykfs::name)
#define YK_CASE_CTX nullptr
#undef YK_CASE_OUT_OF
#define YK_CASE_OUT_OF(Class) t.of<Class>(#Class)
#define YK_ROW YK_CASE
#include "AppMgr/rows/FileSystemSubclientRows.def"
#include "RowCasesEnd.h"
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
        const auto& object = table().object.at(row.cls);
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
// in table order; every other row is a plain member or an override of a
// base's operation (an entry of the base's table).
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
    // Every operation at an entry past SubclientConf's, by its class: the
    // rows', and the hand-written ones of the runs.
    std::map<std::string, std::vector<std::string>> placed;
    auto place = [&](const std::string& cls, const std::string& fn, long entry) {
        if (entry < first) return;
        // The Unix proxy host's follow the proxy host's nine.
        const long at = entry - first - (cls == "UnixProxyHostSubclientConfiguration" ? 9 : 0);
        ASSERT_GE(at, 0) << cls << "::" << fn;
        std::vector<std::string>& run = placed[cls];
        if (run.size() <= static_cast<size_t>(at)) run.resize(static_cast<size_t>(at) + 1);
        EXPECT_EQ(run[at], "") << "two operations at entry " << entry;
        run[at] = fn;
    };
    for (const tb::RowCase<Objects>& row : table().rows) place(row.cls, row.fn, row.slot);
    place("NASFsSubclientConfiguration", "updateFilters", tb::tableEntry(&NASFsSubclientConfiguration::updateFilters));
    using ProxyHost = ProxyHostSubclientConfiguration;
    place("ProxyHostSubclientConfiguration", "getAlternatePaths", tb::tableEntry(&ProxyHost::getAlternatePaths));
    place("ProxyHostSubclientConfiguration", "getFiles",
          tb::tableEntry(static_cast<int (ProxyHost::*)(BackupContent&, void*)>(&ProxyHost::getFiles)));
    place("ProxyHostSubclientConfiguration", "updateFiles",
          tb::tableEntry(static_cast<int (ProxyHost::*)(const BackupContent&, const BackupContent&, void*, int*)>(
              &ProxyHost::updateFiles)));
    place("ProxyHostSubclientConfiguration", "setAlternatePaths", tb::tableEntry(&ProxyHost::setAlternatePaths));
    place("UnixProxyHostSubclientConfiguration", "updateFiles",
          tb::tableEntry(static_cast<int (UnixProxyHostSubclientConfiguration::*)(
                             const BackupContent&, const BackupContent&, void*)>(
              &UnixProxyHostSubclientConfiguration::updateFiles)));
    EXPECT_EQ(placed, expected);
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
