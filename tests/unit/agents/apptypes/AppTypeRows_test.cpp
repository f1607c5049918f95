// Every accessor row of the agent-type tables, walked class by class: what
// an absent value gives, the stored key, type code and text, the round trip
// through a fresh object, one write per setter, and the table entry of every
// virtual operation. Rows that a class overrides or inherits are walked on
// objects of the classes below it, through a pointer to the class that
// declares them.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/SubclientPropNames.h"
#include "AppTypeBackend.h"
#include "RowCases.h"

namespace {

// Every object under test is built by maker() with these two ids. kCtx is the context pointer that
// YK_CASE_CTX hands to each row's accessor call.
constexpr unsigned long kClient = 42;
constexpr unsigned long kAppType = 33;
void* const kCtx = reinterpret_cast<void*>(0xa77);

// The names as the tests address them: the exported constants, and copies of
// the units' own.
namespace names {
// The names .def expands through these three forms. Shared and unit names become local string
// copies, while exported names are brought in with a using-declaration, so rows keyed by them
// compare against the library's own objects.
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/AppTypePropNames.def"
// Only the unit form is defined for the literal-key list, so that list is expanded as local
// copies.
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/AppTypeLiteralKeys.def"
}  // namespace names

// Maps each name id's spelling (#id) to its stored key. walk() hands it to the harness as
// literalOf, so a row's key can be checked against the table's text. On a duplicate id, std::map's
// initializer-list construction keeps the first entry and ignores the later one.
std::map<std::string, std::string> nameTable()
{
    return {
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/AppTypePropNames.def"
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/AppTypeLiteralKeys.def"
    };
}

// A row that names a key id resolves it to the constant in names above. Each accessor call
// receives kCtx as its context.
#define YK_CASE_KEY(name) names::name
#define YK_CASE_CTX kCtx
// (Each table's end undefines the row macros: every include below defines
// the ones it expands.)

template <class E>
using Rows = std::vector<tb::RowCase<E>>;

// Table entries: operations in their class's order from `first` on.
std::map<std::string, long> entriesFrom(long first, std::initializer_list<const char*> fns)
{
    // Numbers the names in list order from first. For example, entriesFrom(43, {"a", "b"}) gives
    // a→43 and b→44. A repeated name keeps the later number while the counter still advances.
    std::map<std::string, long> pinned;
    for (const char* fn : fns) pinned[fn] = first++;
    return pinned;
}

// The base's table ends at entry 42.
constexpr long kFirstOwn = 43;

// The fixture over the agent-type property store. walk() adds one setter check to the shared row
// harness, and maker() builds objects seen through the class that declares the rows.
class AppTypeRowsTest : public tb::EntityStoreTest<tb::AppTypePropertyStore> {
protected:
    // Walks rows on objects that make() builds, with the table entries given.
    template <class E>
    void walk(const Rows<E>& rows, std::function<std::unique_ptr<E>()> make, std::map<std::string, long> pinned)
    {
        // make is moved into the harness here, so the hook below must capture h.make rather than
        // the moved-from parameter.
        tb::RowHarness<E> h = rowHarness<E>(std::move(make));
        h.literalOf = tb::literalsOf(nameTable());
        // Each operation named here must sit at the given table entry. An entry of -1 marks an
        // operation that is not virtual.
        h.pinnedSlots = std::move(pinned);
        // rows is captured by reference. This is only valid because walkRows finishes before
        // walk() returns.
        h.extra = [&, make = h.make](const tb::RowCase<E>& row) {
            // Only setter rows get this extra check; getters are fully covered by the harness.
            if (row.shape != tb::RowShape::Set) return;
            // restart() comes before the object is built, so the write and load counts below
            // reflect only this setter's work.
            restart();
            std::unique_ptr<E> e = make();
            bool read = false;
            // A getter sharing the setter's key means the value can be read back. For example, a
            // setter and a getter both keyed YK_PROP_X send the row to expectOneWrite, which
            // checks the write against a load.
            for (const tb::RowCase<E>& r : rows) read |= r.shape == tb::RowShape::Get && r.key == row.key;
            if (read) return expectOneWrite(rows, row, *e);
            // A setter without a getter: one write, nothing loaded.
            std::string sent;
            // A write-only setter is driven with 0. It must succeed before the counts are worth
            // checking, so ASSERT ends this row early on failure.
            ASSERT_EQ(row.write(*e, 0, sent), 0);
            // A lone setter must issue exactly one write call and must trigger no load at all.
            EXPECT_EQ(calls<tb::AppTypePropertyStore::kWriteSlot>().size(), 1u);
            EXPECT_EQ(loads(), 0);
        };
        tb::walkRows(rows, h);
    }
    // Builds Made but returns it as unique_ptr<E>, so rows declared on E run through a base
    // pointer and reach Made's overrides by virtual dispatch. For example,
    // maker<ApplicationTypeFS, ApplicationTypeCenteraFS>() tests the Centera overrides of
    // file-system rows.
    template <class E, class Made>
    static std::function<std::unique_ptr<E>()> maker()
    {
        return [] { return std::unique_ptr<E>(std::make_unique<Made>(kClient, kAppType)); };
    }
};

// ---- file system --------------------------------------------------------------

Rows<ApplicationTypeFS> fsRows()
{
    // The row .def files append to a variable named rows. That is why each block below binds a
    // reference named rows to its own target vector.
    Rows<ApplicationTypeFS> rows;
#define YK_CASE_ENTITY ApplicationTypeFS
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_REMOVE YK_CASE_REMOVE
#include "AppMgr/rows/FsAppTypeRows.def"
#undef YK_CASE_ENTITY
    // Called from a test body, so this expectation is reported against the calling test.
    EXPECT_TRUE(tb::absentStatusesOf(rows).empty());
    return rows;
}

// Built once as a function-local static. The 17 names take entries 43 through 59: isCreateNewIndex
// gets 43 and setIsArchiverDriverEnabled gets 59. Hence the NetWare family starts at 43 + 17 = 60.
const std::map<std::string, long>& fsEntries()
{
    static const std::map<std::string, long> entries = entriesFrom(
        kFirstOwn, {"isCreateNewIndex", "setCreateNewIndex", "isNewIndexIfFail", "setNewIndexIfFail",
                    "getMaxSimultStubRecoveries", "setMaxSimultStubRecoveries", "getTimeBtwRecalls",
                    "setTimeBtwRecalls", "getTimeToWaitAfterMax", "setTimeToWaitAfterMax", "isEnableOCS",
                    "setEnableOCS", "isEnableArchiveProperties", "setEnableArchiveProperties",
                    "getFSAppTypeNumber", "getIsArchiverDriverEnabled", "setIsArchiverDriverEnabled"});
    return entries;
}

TEST_F(AppTypeRowsTest, FileSystemRowsOnTheClassAndItsDescendants)
{
    const Rows<ApplicationTypeFS> rows = fsRows();
    // Only 17 of the 44 rows are pinned by fsEntries(). The remaining rows are walked without a
    // pinned table entry.
    EXPECT_EQ(rows.size(), 44u);
    walk(rows, maker<ApplicationTypeFS, ApplicationTypeFS>(), fsEntries());
    // Each descendant is walked with the same entries, because an override keeps the table entry
    // of the operation it overrides.
    walk(rows, maker<ApplicationTypeFS, ApplicationTypeUnixReplication>(), fsEntries());
    walk(rows, maker<ApplicationTypeFS, ApplicationTypeSharePointMV>(), fsEntries());
    walk(rows, maker<ApplicationTypeFS, ApplicationTypeCenteraFS>(), fsEntries());
    walk(rows, maker<ApplicationTypeFS, ApplicationTypeX55Movari>(), fsEntries());
}

TEST_F(AppTypeRowsTest, FileSystemOperationsWrittenByHandHoldTheirEntries)
{
    // These two operations are written by hand rather than generated from rows, so their entries
    // are checked directly: 56 and 57 from fsEntries().
    EXPECT_EQ(tb::tableEntry(&ApplicationTypeFS::setEnableArchiveProperties),
              fsEntries().at("setEnableArchiveProperties"));
    EXPECT_EQ(tb::tableEntry(&ApplicationTypeFS::getFSAppTypeNumber), fsEntries().at("getFSAppTypeNumber"));
}

// ---- NetWare family -----------------------------------------------------------

constexpr long kFirstNetware = kFirstOwn + 17;

const std::map<std::string, long>& netwareEntries()
{
    // The four account operations take entries 60 through 63, directly after the 17 file-system
    // entries.
    static const std::map<std::string, long> entries =
        entriesFrom(kFirstNetware, {"getFsUserId", "setFsUserId", "getFsUserPassword", "setFsUserPassword"});
    return entries;
}

// A class's rows that override the NetWare account operations (overrides),
// or its own others.
template <class E>
Rows<E> netwareOverrides(Rows<E> rows, bool overrides)
{
    // With overrides true, only rows whose operation is one of the four account entries survive;
    // with false, only the others survive. For example, getCenteraClientName has a count of 0, so
    // 0 != true holds and the row is removed when overrides is true.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [overrides](const tb::RowCase<E>& r) {
                                  return (netwareEntries().count(r.fn) != 0) != overrides;
                              }),
               rows.end());
    return rows;
}

TEST_F(AppTypeRowsTest, NetwareAccountRowsAnswerEmptyTextsOnThreeClasses)
{
    Rows<ApplicationTypeNetwareFS> rows;
#define YK_CASE_ENTITY ApplicationTypeNetwareFS
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
// These two defines make the .def expand only the rows listed for ApplicationTypeNetwareFS.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeNetwareFS YK_ROW_SELECTED
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeNetwareFS
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    ASSERT_EQ(rows.size(), 4u);
    walk(rows, maker<ApplicationTypeNetwareFS, ApplicationTypeNetwareFS>(), netwareEntries());
    // NDS and Groupwise inherit the account rows and must answer them the same way at the same
    // entries.
    walk(rows, maker<ApplicationTypeNetwareFS, ApplicationTypeNDS>(), netwareEntries());
    walk(rows, maker<ApplicationTypeNetwareFS, ApplicationTypeGroupwise>(), netwareEntries());
}

// The NAS and Centera getters override the NetWare ones: through a pointer to
// ApplicationTypeNetwareFS they answer "root" for an absent user id.
TEST_F(AppTypeRowsTest, NasAndCenteraOverridesAnswerRootThroughTheBase)
{
    Rows<ApplicationTypeNetwareFS> nas, centera;
// Both vectors hold rows typed on the base class, so the NAS and Centera getters are reached
// through an ApplicationTypeNetwareFS pointer. Only YK_ROW_GET is defined in these blocks.
#define YK_CASE_ENTITY ApplicationTypeNetwareFS
    {
        auto& rows = nas;
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeNASFS YK_ROW_SELECTED
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeNASFS
#undef YK_ROW_ONLY_NAMED_CLASSES
    }
    {
        auto& rows = centera;
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeCenteraFS YK_ROW_SELECTED
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeCenteraFS
#undef YK_ROW_ONLY_NAMED_CLASSES
        // Keeps only the Centera rows that override the four account operations.
        rows = netwareOverrides(std::move(rows), true);
    }
#undef YK_CASE_ENTITY
    ASSERT_EQ(nas.size(), 2u);
    ASSERT_EQ(centera.size(), 2u);
    // The first row of each list must carry "root" as its absent-value text.
    EXPECT_EQ(nas[0].defText, "root");
    EXPECT_EQ(centera[0].defText, "root");
    walk(nas, maker<ApplicationTypeNetwareFS, ApplicationTypeNASFS>(), netwareEntries());
    walk(centera, maker<ApplicationTypeNetwareFS, ApplicationTypeCenteraFS>(), netwareEntries());
}

TEST_F(AppTypeRowsTest, DirectoryTreeAndCenteraNames)
{
    // NDS and Centera rows are typed on their own classes here, because these operations are first
    // declared there rather than on the NetWare base.
    Rows<ApplicationTypeNDS> nds;
    Rows<ApplicationTypeCenteraFS> centera;
    {
        auto& rows = nds;
#define YK_CASE_ENTITY ApplicationTypeNDS
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeNDS YK_ROW_SELECTED
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeNDS
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    }
    {
        auto& rows = centera;
#define YK_CASE_ENTITY ApplicationTypeCenteraFS
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeCenteraFS YK_ROW_SELECTED
#include "AppMgr/rows/NetwareAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeCenteraFS
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // Drops the Centera overrides of the account operations, which the previous test covers,
        // leaving Centera's own rows.
        rows = netwareOverrides(std::move(rows), false);
    }
    // Both tables continue after the four account entries at 60 + 4 = 64. NDS takes 64 and 65;
    // Centera takes 64 through 67.
    walk(nds, maker<ApplicationTypeNDS, ApplicationTypeNDS>(),
         entriesFrom(kFirstNetware + 4, {"getTreeName", "setTreeName"}));
    walk(centera, maker<ApplicationTypeCenteraFS, ApplicationTypeCenteraFS>(),
         entriesFrom(kFirstNetware + 4, {"getCenteraClientName", "getCenteraResourceFileName",
                                         "setCenteraClientName", "setCenteraResourceFileName"}));
}

// ---- Exchange -----------------------------------------------------------------

TEST_F(AppTypeRowsTest, MailboxRowsOnEveryMailboxClass)
{
    Rows<ApplicationTypeExchangeMB> rows;
#define YK_CASE_ENTITY ApplicationTypeExchangeMB
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeExchangeMB YK_ROW_SELECTED
#include "AppMgr/rows/ExchangeAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeExchangeMB
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The eight mailbox rows match the eight pinned names, numbered 60 through 67.
    ASSERT_EQ(rows.size(), 8u);
    const auto entries = entriesFrom(
        kFirstOwn + 17, {"isAutoDiscoveryEnabled", "setAutoDiscoveryEnabled", "isHostedExchange",
                         "setHostedExchange", "isAutoDiscoverContentEnabled", "setAutoDiscoverContentEnabled",
                         "isOptimizeDataForSearchEnabled", "setOptimizeDataForSearchEnabled"});
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeExchangeMB>(), entries);
    // Each mailbox class below ExchangeMB is walked through an ExchangeMB pointer with the same
    // entries.
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeExchange2000MB>(), entries);
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeTitaniumMB>(), entries);
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeTitaniumMovari>(), entries);
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeXchgArchiver>(), entries);
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeX2KMovari>(), entries);
    walk(rows, maker<ApplicationTypeExchangeMB, ApplicationTypeX55Movari>(), entries);
}

TEST_F(AppTypeRowsTest, ExchangeDatabaseRows)
{
    Rows<ApplicationTypeTitaniumDB> rows;
#define YK_CASE_ENTITY ApplicationTypeTitaniumDB
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeTitaniumDB YK_ROW_SELECTED
#include "AppMgr/rows/ExchangeAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeTitaniumDB
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The 18 rows match the 18 pinned names, which run from 43 through 60 on the Titanium database
    // class.
    ASSERT_EQ(rows.size(), 18u);
    walk(rows, maker<ApplicationTypeTitaniumDB, ApplicationTypeTitaniumDB>(),
         entriesFrom(kFirstOwn, {"isUseSnapshotWriter", "setUseSnapshotWriter", "isBackupFromReplica",
                                 "setBackupFromReplica", "isContinueFromReplicaAfterFallover",
                                 "setContinueFromReplicaAfterFallover", "isGenerateActivityLogEnabled",
                                 "setGenerateActivityLogEnabled", "getLogLocation", "setLogLocation",
                                 "getChangeJournalUserName", "setChangeJournalUserName",
                                 "getChangeJournalPassword", "setChangeJournalPassword", "isCopyBackupEnabled",
                                 "setCopyBackupEnabled", "isAutoDiscoverContentEnabled",
                                 "setAutoDiscoverContentEnabled"}));
}

// ---- Notes, object server, directory ------------------------------------------

TEST_F(AppTypeRowsTest, NotesObjectServerAndDirectoryRows)
{
    Rows<ApplicationTypeLNotes6Doc> notes;
    Rows<ApplicationTypeObjectServer> objectServer;
    Rows<ApplicationTypeGranAD> directory;
    {
        auto& rows = notes;
#define YK_CASE_ENTITY ApplicationTypeLNotes6Doc
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeLNotes6Doc YK_ROW_SELECTED
#include "AppMgr/rows/NotesAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeLNotes6Doc
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    }
    {
        auto& rows = objectServer;
#define YK_CASE_ENTITY ApplicationTypeObjectServer
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeObjectServer YK_ROW_SELECTED
#include "AppMgr/rows/NotesAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeObjectServer
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    }
    {
        auto& rows = directory;
#define YK_CASE_ENTITY ApplicationTypeGranAD
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeGranAD YK_ROW_SELECTED
#include "AppMgr/rows/NotesAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeGranAD
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    }
    // Entry -1 for both names: the harness expects these Notes and object-server rows to be plain,
    // non-virtual calls.
    walk(notes, maker<ApplicationTypeLNotes6Doc, ApplicationTypeLNotes6Doc>(),
         {{"getRestoreToRecoveredItemsFolder", -1}, {"setRestoreToRecoveredItemsFolder", -1}});
    walk(objectServer, maker<ApplicationTypeObjectServer, ApplicationTypeObjectServer>(),
         {{"getIntervalTime", -1}, {"setIntervalTime", -1}});
    // The directory operations take entries 60 through 63.
    walk(directory, maker<ApplicationTypeGranAD, ApplicationTypeGranAD>(),
         entriesFrom(kFirstOwn + 17, {"getADUserName", "getADUserPassword", "setADUserName", "setADUserPassword"}));
}

// ---- SharePoint ---------------------------------------------------------------

TEST_F(AppTypeRowsTest, SharePointRowsOnTheSecondGenerationAndBelow)
{
    Rows<ApplicationTypeSharePointV2Doc> rows;
#define YK_CASE_ENTITY ApplicationTypeSharePointV2Doc
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeSharePointV2Doc YK_ROW_SELECTED
#include "AppMgr/rows/SharePointAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeSharePointV2Doc
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The 28 rows split into 24 virtual operations at entries 60 through 83 and four plain ones
    // pinned at -1 below; 24 + 4 = 28.
    ASSERT_EQ(rows.size(), 28u);
    // The list follows the class's declaration order, not pairing order. This is why
    // setSQLDBHostedRemoteSQLSrv precedes its getter and takes entry 70.
    std::map<std::string, long> entries = entriesFrom(
        kFirstOwn + 17,
        {"getSiteColAdminName", "getSiteColAdminPassword", "setSiteColAdminName", "setSiteColAdminPassword",
         "getRemoteSQLSrvUserName", "getRemoteSQLSrvUserPassword", "setRemoteSQLSrvUserName",
         "setRemoteSQLSrvUserPassword", "isReleaseTopologyManagerLock", "setReleaseTopologyManagerLock",
         "setSQLDBHostedRemoteSQLSrv", "isSQLDBHostedRemoteSQLSrv", "getIndexBackupRestorePath",
         "setIndexBackupRestorePath", "setOffice365Username", "getOffice365Username", "setOffice365Password",
         "getOffice365Password", "setAzureUserAccount", "getAzureUserAccount", "setAzureAccountKey",
         "getAzureAccountKey", "setTenantUrl", "getTenantUrl"});
    for (const char* plain : {"getMemberServers", "setMemberServers", "getIndexServer", "setIndexServer"})
        entries[plain] = -1;
    walk(rows, maker<ApplicationTypeSharePointV2Doc, ApplicationTypeSharePointV2Doc>(), entries);
    walk(rows, maker<ApplicationTypeSharePointV2Doc, ApplicationTypeMsSharePointV2DB>(), entries);
    // The archiving class is walked through the V2Doc pointer with the V2Doc entries, which is
    // legal because it descends from that class.
    walk(rows, maker<ApplicationTypeSharePointV2Doc, ApplicationTypeSharePointMV>(), entries);

    Rows<ApplicationTypeSharePointMV> archiving;
    {
        auto& rows = archiving;
#define YK_CASE_ENTITY ApplicationTypeSharePointMV
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeSharePointMV YK_ROW_SELECTED
#include "AppMgr/rows/SharePointAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeSharePointMV
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    }
    // The archiving class has just one getter–setter pair of its own, and both members are plain
    // calls.
    ASSERT_EQ(archiving.size(), 2u);
    EXPECT_EQ(archiving[0].defText, "4294967295");
    walk(archiving, maker<ApplicationTypeSharePointMV, ApplicationTypeSharePointMV>(),
         {{"getStubRetentionTime", -1}, {"setStubRetentionTime", -1}});
}

// ---- replication --------------------------------------------------------------

constexpr long kFirstReplication = kFirstOwn + 17;

TEST_F(AppTypeRowsTest, ReplicationDeviceDetectionRows)
{
    Rows<ApplicationTypeReplication> rows;
#define YK_CASE_ENTITY ApplicationTypeReplication
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeReplication YK_ROW_SELECTED
#include "AppMgr/rows/ReplicationAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeReplication
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    ASSERT_EQ(rows.size(), 6u);
    // Device detection takes entries 84 through 89 on the replication table.
    const auto entries = entriesFrom(kFirstReplication + 24,
                                     {"getDeviceDetectionUser", "setDeviceDetectionUser", "getDeviceDetectionPassword",
                                      "setDeviceDetectionPassword", "getDeviceDetectionDomain",
                                      "setDeviceDetectionDomain"});
    walk(rows, maker<ApplicationTypeReplication, ApplicationTypeReplication>(), entries);
    walk(rows, maker<ApplicationTypeReplication, ApplicationTypeUnixReplication>(), entries);
}

// The Oracle settings of one instance, as rows keyed "<prefix>ORCL".
TEST_F(AppTypeRowsTest, ReplicationOracleSettingRows)
{
    using R = ApplicationTypeReplication;
    Rows<R> rows;
    const std::string instance = "ORCL";
// Each Oracle setting becomes a string getter row and a string setter row. Both are keyed by the
// prefix name followed by "ORCL", and both call the accessor with the instance as their first
// argument. The lambdas capture instance by reference, which holds because the rows are walked
// before this test returns.
#define YK_APPTYPE_ORACLE_SETTING(getter, setter, prefix, removed)                                               \
    rows.push_back(tb::rowGet<R, std::string>(                                                                    \
        "ApplicationTypeReplication", #getter, "", names::prefix + instance, APPMGR_PROP_STRING,                  \
        YkAbsent::Default, std::string(), YkHow::Plain,                                                           \
        [&](R& e, std::string& v) { return e.getter(instance, v, kCtx); }, tb::tableEntry(&R::getter)));          \
    rows.push_back(tb::rowSet<R, std::string>(                                                                    \
        "ApplicationTypeReplication", #setter, "", names::prefix + instance, APPMGR_PROP_STRING, YkPit::Keep,     \
        YkHow::Plain, [&](R& e, std::string v) { return e.setter(instance, v, kCtx); }, tb::tableEntry(&R::setter)));
#include "AppMgr/rows/ReplicationAppTypeRows.def"
    // There are 11 settings, each giving a getter and a setter, for 22 rows. Twenty of them take
    // entries 63 through 82; the agent-type pair sits at 90 and 91.
    ASSERT_EQ(rows.size(), 22u);
    std::map<std::string, long> entries = entriesFrom(
        kFirstReplication + 3,
        {"getOracleUser", "setOracleUser", "getOracleNTPassword", "setOracleNTPassword", "getOracleHome",
         "setOracleHome", "getOracleSQLConnect", "setOracleSQLConnect", "getOracleSQLConnectPwd",
         "setOracleSQLConnectPwd", "getOracleSQLConnectSvc", "setOracleSQLConnectSvc", "getOracleTNSAdmin",
         "setOracleTNSAdmin", "getOracleStatus", "setOracleStatus", "getOracleVersion", "setOracleVersion",
         "getOracleControlPath", "setOracleControlPath"});
    // The agent-type pair is pinned after device detection (84–89). This leaves 83 for
    // removeOracleProperties, so the replication table runs contiguously from 60 to 91.
    entries["getOracleAgentType"] = kFirstReplication + 30;
    entries["setOracleAgentType"] = kFirstReplication + 31;
    walk(rows, maker<R, R>(), entries);
    walk(rows, maker<R, ApplicationTypeUnixReplication>(), entries);
}

TEST_F(AppTypeRowsTest, ReplicationOperationsWrittenByHandHoldTheirEntries)
{
    using R = ApplicationTypeReplication;
    // These operations are written by hand and have no row. They fill the entries the Oracle rows
    // skip: 60, 61 and 62 before the settings, and 83 after them.
    EXPECT_EQ(tb::tableEntry(&R::getAppCredentialsList), kFirstReplication);
    EXPECT_EQ(tb::tableEntry(&R::setAppCredentials), kFirstReplication + 1);
    EXPECT_EQ(tb::tableEntry(&R::getOracleInstanceList), kFirstReplication + 2);
    EXPECT_EQ(tb::tableEntry(&R::removeOracleProperties), kFirstReplication + 23);
}

// ---- names --------------------------------------------------------------------

TEST(AppTypePropNames, TheTableInBuildOrderWithItsExportedRows)
{
    size_t count = 0;
    // The count is returned through the out-parameter, and the table pointer is used for exactly
    // that many rows.
    const YkPropNameRow* rows = ykAppTypePropNameTable(count);
    ASSERT_EQ(count, 134u);
    std::vector<std::string> exported;
    size_t shared = 0;
    for (size_t i = 0; i < count; ++i) {
        // Tags every failure inside this iteration with the row's identifier.
        SCOPED_TRACE(rows[i].identifier);
        // ASSERT stops the test before a null constant could be dereferenced below.
        ASSERT_NE(rows[i].constant, nullptr);
        // Compares against exactly length characters of the literal, so neither a shorter constant
        // nor a longer one passes.
        EXPECT_EQ(*rows[i].constant, std::string(rows[i].literal, rows[i].length));
        if (rows[i].scope == YkPropNameRow::Exported) exported.push_back(rows[i].identifier);
        if (rows[i].scope == YkPropNameRow::Shared) {
            // All 18 shared rows must sit below index 18. Together with the count check below,
            // this means they fill entries 0 through 17.
            EXPECT_LT(i, 18u) << "the shared rows come first";
            ++shared;
        }
    }
    EXPECT_EQ(shared, 18u);
    EXPECT_EQ(exported.size(), 22u);
    // Spot checks fix the build order: the first row after the shared block, a row near the end,
    // and the last of the 134 rows.
    EXPECT_EQ(std::string(rows[18].identifier), "YK_PROP_CREATE_NEW_INDEX");
    EXPECT_EQ(std::string(rows[129].literal), "Run true up after days for Singlor");
    EXPECT_EQ(std::string(rows[133].identifier), "YK_PROP_RETIRE_AGENT_PHASE");
    // The exported constants are the library's objects under their names.
#define YK_PROPNAME_EXPORTED(id, literal) EXPECT_EQ(id, std::string(literal)) << #id;
#include "AppMgr/names/AppTypePropNamesExported.def"
    // The delimiter constant must be a single space character.
    EXPECT_EQ(YK_APPTYPE_PROP_DELIM, ' ');
}

}  // namespace
