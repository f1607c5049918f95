// The Exchange subclient (AppMgr/MailSubclients.h): every row of
// AppMgr/rows/MailSubclientRows.def walked by tb::walkRows (absence, round
// trip, stored name and type code, preserve-PIT flag), and the operations
// written by hand: the backup level's accepted values, the DAG copy bits,
// the lists, the auto-add switch of the default subclient, the event-check
// time, the association writes, the Exchange filters, the quota texts and
// the PST mailbox GUIDs.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "AppMgr/appMgrInterfaces.h"
#include "CWyLibrary.h"
#include "ContentBackend.h"
#include "RowCases.h"
#include "SubclientBackend.h"

namespace {

// Subclient id used by every test; restart() registers the record under it.
constexpr unsigned long kId = 61;

namespace ykmailnames {
// The names file is expanded three ways. Shared and unit names become std::string constants here,
// and exported names are brought in from the global namespace.
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/SubclientDerivedPropNames.def"
}  // namespace ykmailnames

// Evaluates a row's key inside a lambda with ykmailnames in scope. A key written either as a name
// constant or as a string literal therefore becomes a std::string.
#define MAIL_KEY(name)                                         \
    ([]() -> std::string {                                     \
        using namespace ykmailnames;                           \
        return std::string(name);                              \
    }())

// One object of every class with rows, over the same subclient.
struct Pack {
    // Every object uses the same subclient id. Rows reach the object of their own class through
    // as<C>().
    MsExchangeSubclient exchange{kId, false};
    MsSharePointDocSubclient sharePointDoc{kId};
    MsSharePointMVSubclient sharePointArchiving{kId};
    MsXchg55MBoxMovariSubclient mailboxArchiving{kId};
    MsXchgArchiverSubclient archiver{kId};
    LotusNotesSubclient notes{kId};
    LotusNotes6Subclient notes6{kId};
    LotusNotesMVSubclient notesArchiving{kId};
    ExchangeSinglorSubclient singlor{kId};
    template <class C>
    C& as()
    {
        // The type is chosen at compile time. Any class not listed before the final else gets the
        // singlor object.
        if constexpr (std::is_same_v<C, MsExchangeSubclient>)
            return exchange;
        else if constexpr (std::is_same_v<C, MsSharePointDocSubclient>)
            return sharePointDoc;
        else if constexpr (std::is_same_v<C, MsSharePointMVSubclient>)
            return sharePointArchiving;
        else if constexpr (std::is_same_v<C, MsXchg55MBoxMovariSubclient>)
            return mailboxArchiving;
        else if constexpr (std::is_same_v<C, MsXchgArchiverSubclient>)
            return archiver;
        else if constexpr (std::is_same_v<C, LotusNotesSubclient>)
            return notes;
        else if constexpr (std::is_same_v<C, LotusNotes6Subclient>)
            return notes6;
        else if constexpr (std::is_same_v<C, LotusNotesMVSubclient>)
            return notesArchiving;
        else
            return singlor;
    }
};

const std::vector<tb::RowCase<Pack>>& table()
{
    // Built once on first use. Each row of MailSubclientRows.def becomes a RowCase through
    // YK_CASE, with Pack as its entity, MAIL_KEY for its key and a null context.
    static const std::vector<tb::RowCase<Pack>> rows = [] {
        std::vector<tb::RowCase<Pack>> rows;
#define YK_CASE_ENTITY Pack
#define YK_CASE_KEY(name) MAIL_KEY(name)
#define YK_CASE_CTX nullptr
#define YK_ROW YK_CASE
#include "AppMgr/rows/MailSubclientRows.def"
#include "RowCasesEnd.h"
        return rows;
    }();
    return rows;
}

// Turns a row's name token into the stored property name. A token that starts with a quote has its
// first and last characters removed; an identifier is looked up in a map built from the names
// file.
std::optional<std::string> literalOf(const std::string& nameId)
{
    if (!nameId.empty() && nameId[0] == '"') return nameId.substr(1, nameId.size() - 2);
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/SubclientDerivedPropNames.def"
        return m;
    }();
    auto it = names.find(nameId);
    // A name that appears in neither form yields nullopt.
    if (it == names.end()) return std::nullopt;
    return it->second;
}

class ExchangeSubclientTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        content.serve(backend());
        // Gives every test a store holding only the record, with no flags.
        restart();
    }
    void TearDown() override
    {
        // Resets the library load-failure switch, so a test that failed while the switch was set
        // does not pass it on to later tests.
        CWyLibrary::SetFailLoadsForTest(false);
        SubclientBackendTest::TearDown();
    }
    // Clears the whole store before adding the record again. Tests pass YK_SC_FLAG_DEFAULT to make
    // the record the default subclient.
    void restart(unsigned long flags = 0)
    {
        store.clear();
        store.addSubclient({kId, "mailboxes", "GUID-61", flags, 0, 0, 0});
    }
    // Returns null when the property is absent. Callers assert on this before reading the value.
    const tb::StoredProperty* stored(const std::string& name) { return store.find(kId, name); }
    tb::ContentStore content;
};

TEST_F(ExchangeSubclientTest, WalkEveryRow)
{
    // walkRows uses restart before each case and make for a fresh Pack. literalOf checks stored
    // names, and lastWritePit checks each write's preserve-PIT flag.
    tb::RowHarness<Pack> h;
    h.restart = [this] { restart(); };
    h.make = [] { return std::make_unique<Pack>(); };
    tb::rowStoreOf(h, store, kId);
    h.literalOf = literalOf;
    // Reads the flag of the most recent store write. When the history is empty there is nothing to
    // check, so the result is nullopt.
    h.lastWritePit = [this]() -> std::optional<bool> {
        if (store.history().empty()) return std::nullopt;
        return store.history().back().preservePIT;
    };
    tb::walkRows(table(), h);
}

// The mailbox archiving subclient's new virtual operations follow the
// content-bearing subclient's last one, in table order, and the archiver's
// two follow them; the overrides take their base's entries.
TEST_F(ExchangeSubclientTest, VirtualOperationsKeepTheirEntries)
{
    using Archiving = MsXchg55MBoxMovariSubclient;
    // The first entry after SubclientConf::getFilters. Entries below it belong to the base classes
    // and are skipped.
    const long first = tb::tableEntry(&SubclientConf::getFilters) + 1;
    // Every operation at an entry past SubclientConf's: the rows', in table
    // order, and the hand-written attachment filters, which stand between
    // the minimum message size and the PST file location.
    std::map<long, std::string> placed;
    long last = first - 1;
    // Each row at or above first must have a strictly larger entry than the row before it, so
    // entries follow table order. emplace failing would mean two operations share an entry.
    for (const tb::RowCase<Pack>& row : table()) {
        if (row.slot < first) continue;
        SCOPED_TRACE(row.cls + "::" + row.fn);
        EXPECT_GT(row.slot, last) << "table order";
        last = row.slot;
        EXPECT_TRUE(placed.emplace(row.slot, row.cls + "::" + row.fn).second);
    }
    const long filters[] = {tb::tableEntry(&Archiving::getIncAttachmentsFilter),
                            tb::tableEntry(&Archiving::updateIncAttachmentsFilter),
                            tb::tableEntry(&Archiving::addToIncAttachmentsFilter),
                            tb::tableEntry(&Archiving::removeFromIncAttachmentsFilter),
                            tb::tableEntry(&Archiving::getExcAttachmentsFilter),
                            tb::tableEntry(&Archiving::updateExcAttachmentsFilter),
                            tb::tableEntry(&Archiving::addToExcAttachmentsFilter),
                            tb::tableEntry(&Archiving::removeFromExcAttachmentsFilter)};
    const long minMsgSize = tb::tableEntry(&Archiving::setMinMsgSize);
    // The eight attachment-filter operations take entries minMsgSize+1 through minMsgSize+8, and
    // the PST file location comes next at +9.
    for (long i = 0; i < 8; ++i) {
        EXPECT_EQ(filters[i], minMsgSize + 1 + i) << "attachment filter " << i;
        EXPECT_TRUE(placed.emplace(filters[i], "attachment filter").second);
    }
    EXPECT_EQ(tb::tableEntry(&Archiving::getPSTFileLocation), minMsgSize + 9);
    // 46 distinct entries running from first to first+45 means the range has no gaps. The highest
    // entry belongs to the archiver class.
    ASSERT_EQ(placed.size(), 46u);
    EXPECT_EQ(placed.begin()->first, first);
    EXPECT_EQ(placed.rbegin()->first, first + 45);
    EXPECT_EQ(placed.rbegin()->second.rfind("MsXchgArchiverSubclient::", 0), 0u);
    // Each override shares the entry of the base operation it overrides rather than taking a new
    // one.
    EXPECT_EQ(tb::tableEntry(&MsExchangeSubclient::getMVRuleFlag), tb::tableEntry(&SubclientConf::getMVRuleFlag));
    EXPECT_EQ(tb::tableEntry(&MsExchangeSubclient::setMVRuleFlag), tb::tableEntry(&SubclientConf::setMVRuleFlag));
    EXPECT_EQ(tb::tableEntry(&MsExchangeSubclient::getStubRetentionTime),
              tb::tableEntry(&SubclientConf::getStubRetentionTime));
    EXPECT_EQ(tb::tableEntry(&MsSharePointMVSubclient::getMinFileSize), tb::tableEntry(&SubclientConf::getMinFileSize));
    EXPECT_EQ(tb::tableEntry(&MsXchgArchiverSubclient::getItemPastExpiryDays),
              tb::tableEntry(&Subclient::getItemPastExpiryDays));
    EXPECT_EQ(tb::tableEntry(&LotusNotesMVSubclient::createDefaults), tb::tableEntry(&Subclient::createDefaults));
    EXPECT_EQ(tb::tableEntry(&LotusNotesMVSubclient::getMVRuleFlag), tb::tableEntry(&SubclientConf::getMVRuleFlag));
    EXPECT_EQ(tb::tableEntry(&MsExchangeSubclient::setBackupLevel), -1);
    EXPECT_EQ(tb::tableEntry(&LotusNotesMVSubclient::getMVExtRuleFlag), -1);
}

// The removal of the upgrade check goes with the preserve-PIT flag off and
// leaves the object's flag as it was, also when it fails.
TEST_F(ExchangeSubclientTest, UpgradeCheckRemovalLowersTheFlagForItsCallOnly)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing removal" : "removal");
        restart();
        // The pending check starts stored as true, so the success case can show it read back as
        // false.
        store.put(kId, "Upgrade checks for Exchange Archiver", APPMGR_PROP_BOOL, "1");
        MsExchangeSubclient sc(kId, false);
        // The injected store failure makes the removal call return its status.
        if (fail) store.fail(7, 0x7171, "remove failed");
        EXPECT_EQ(sc.clearUpgradeCheckPending(nullptr), fail ? 0x7171 : 0);
        // The object's own preserve-PIT flag is still true afterwards, whether the removal
        // succeeded or failed.
        EXPECT_TRUE(sc.getPreservePIT());
        ASSERT_FALSE(store.history().empty());
        if (!fail) {
            // The removal's write went out with preserve-PIT off.
            EXPECT_FALSE(store.history().back().preservePIT);
            bool pending = true;
            EXPECT_EQ(sc.isUpgradeCheckPending(pending, nullptr), 0);
            EXPECT_FALSE(pending);
        }
    }
}

TEST_F(ExchangeSubclientTest, BackupLevelTakesOneTwoOrFour)
{
    // Each accepted level is stored as integer text. The last one written is 4.
    for (int level : {1, 2, 4}) {
        MsExchangeSubclient sc(kId, false);
        EXPECT_EQ(sc.setBackupLevel(level, nullptr), 0);
        ASSERT_NE(stored("Backup Level"), nullptr);
        EXPECT_EQ(stored("Backup Level")->value, std::to_string(level));
        EXPECT_EQ(stored("Backup Level")->type, APPMGR_PROP_INT);
    }
    for (int level : {0, 3, 5, -1}) {
        MsExchangeSubclient sc(kId, false);
        const int before = writes();
        // A refused level returns YK_INVALID_DATA and writes nothing. The stored value stays at
        // "4" from the loop above, because the store is not reset between the loops.
        EXPECT_EQ(sc.setBackupLevel(level, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(sc.getErrorString(), "Invalid data.");
        EXPECT_EQ(writes(), before);
        EXPECT_EQ(stored("Backup Level")->value, "4");
    }
}

TEST_F(ExchangeSubclientTest, DagCopyBits)
{
    struct Case {
        const char* stored;  // nullptr: absent
        bool active, passive, lastPreference;
    };
    // The bit values are read from the cases. With 6 = 2|4, passive and last preference are set
    // but active is not. With 1, only active is set; with 7, all three are. An absent value reads
    // as active only.
    for (const Case& c : {Case{nullptr, true, false, false}, Case{"6", false, true, true},
                          Case{"1", true, false, false}, Case{"7", true, true, true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        restart();
        if (c.stored) store.put(kId, "DAG Backup Copy option", APPMGR_PROP_INT, c.stored);
        MsExchangeSubclient sc(kId, false);
        // Each output starts as the opposite of its expected value, so the test sees that every
        // getter wrote it.
        bool a = !c.active, p = !c.passive, l = !c.lastPreference;
        EXPECT_EQ(sc.isDAGBackupFromActiveCopy(a, nullptr), 0);
        EXPECT_EQ(sc.isDAGBackupFromPassiveCopySet(p, nullptr), 0);
        EXPECT_EQ(sc.isDAGUseLastActivationPreferenceSet(l, nullptr), 0);
        EXPECT_EQ(a, c.active);
        EXPECT_EQ(p, c.passive);
        EXPECT_EQ(l, c.lastPreference);
    }
    // Another failure: false, and the failure.
    restart();
    store.fail(5, 0x5151, "load failed");
    MsExchangeSubclient sc(kId, false);
    bool a = true;
    // On a store failure the getter reports false and returns the failure's status, which also
    // becomes the object's status.
    EXPECT_EQ(sc.isDAGBackupFromActiveCopy(a, nullptr), 0x5151);
    EXPECT_FALSE(a);
    EXPECT_EQ(sc.getStatus(), 0x5151);
}

TEST_F(ExchangeSubclientTest, ListsAreEncodedAndJoinedByOneSpace)
{
    MsExchangeSubclient sc(kId, false);
    EXPECT_EQ(sc.setFoldersToExcludeList({"a b", "c"}, nullptr), 0);
    ASSERT_NE(stored("Mailbox Folders to Exclude"), nullptr);
    // The space inside "a b" is stored as "+1", and the items are joined by one space.
    EXPECT_EQ(stored("Mailbox Folders to Exclude")->value, "a+1b c");
    EXPECT_EQ(stored("Mailbox Folders to Exclude")->type, APPMGR_PROP_STRING);
    EXPECT_EQ(sc.SetWilcardExpAssociation({}, nullptr), 0);
    // An empty list stores the empty text.
    EXPECT_EQ(stored("Associated Wildcard Expression")->value, "");
    EXPECT_EQ(sc.setFoldersToMigrateList({"x"}, nullptr), 0);

    MsExchangeSubclient fresh(kId, false);
    std::list<std::string> exclude{"kept"};
    EXPECT_EQ(fresh.getFoldersToExcludeList(exclude, nullptr), 0);
    // The exclude getter appends after the caller's elements.
    EXPECT_EQ(exclude, (std::list<std::string>{"kept", "a b", "c"}));
    std::list<std::string> wildcards{"kept"};
    EXPECT_EQ(fresh.getWilcardExpAssociation(wildcards, nullptr), 0);
    // Reading the empty wildcard text adds nothing, so "kept" stays alone.
    EXPECT_EQ(wildcards, std::list<std::string>{"kept"});
    std::list<std::string> migrate{"dropped"};
    EXPECT_EQ(fresh.getFoldersToMigrateList(migrate, nullptr), 0);
    // The migrate getter clears the caller's list first: "dropped" is gone.
    EXPECT_EQ(migrate, std::list<std::string>{"x"});
}

TEST_F(ExchangeSubclientTest, ListGettersWhenAbsentOrFailing)
{
    // "s+12" reads back as "s 2", because "+1" in the stored form is a space.
    store.put(kId, "Associated Stores", APPMGR_PROP_STRING, "s1 s+12");
    {
        MsExchangeSubclient sc(kId, false);
        std::list<std::string> stores{"first"};
        EXPECT_EQ(sc.getStoreAssociations(stores, nullptr), 0);
        EXPECT_EQ(stores, (std::list<std::string>{"first", "s1", "s 2"}));
        std::list<std::string> dirs{"first"};
        EXPECT_EQ(sc.getActiveDirectoryAssociations(dirs, nullptr), 0);
        // An absent list leaves the caller's list as it was.
        EXPECT_EQ(dirs, std::list<std::string>{"first"});
        std::list<std::string> migrate{"dropped"};
        EXPECT_EQ(sc.getFoldersToMigrateList(migrate, nullptr), 0);
        // An absent migrate list still empties the caller's list.
        EXPECT_TRUE(migrate.empty());
    }
    store.fail(5, 0x5151, "load failed");
    MsExchangeSubclient sc(kId, false);
    std::list<std::string> migrate{"dropped"};
    EXPECT_EQ(sc.getFoldersToMigrateList(migrate, nullptr), 0x5151);
    EXPECT_TRUE(migrate.empty()) << "emptied whatever the outcome";
    // The failure is injected again before the second getter runs.
    store.fail(5, 0x5151, "load failed");
    std::list<std::string> exclude{"kept"};
    EXPECT_EQ(sc.getFoldersToExcludeList(exclude, nullptr), 0x5151);
    // The exclude getter keeps the caller's list on failure, unlike the migrate getter.
    EXPECT_EQ(exclude, std::list<std::string>{"kept"});
    EXPECT_EQ(sc.getStatus(), 0x5151);
}

TEST_F(ExchangeSubclientTest, AutoAddOnlyOnTheDefaultSubclient)
{
    // The record here is not the default subclient, so the stored "1" is ignored.
    store.put(kId, "Auto Add New Mailbox to Default SubClient", APPMGR_PROP_BOOL, "1");
    {
        MsExchangeSubclient sc(kId, false);
        bool value = true;
        EXPECT_EQ(sc.isAutoAddNewMailBoxToDefault(value, nullptr), 0);
        // A subclient that is not the default reads false even though "1" is stored.
        EXPECT_FALSE(value);
        const int before = writes();
        EXPECT_EQ(sc.setAutoAddNewMailBoxToDefault(false, nullptr), 0);
        EXPECT_EQ(writes(), before) << "nothing written for another subclient";
        EXPECT_EQ(stored("Auto Add New Mailbox to Default SubClient")->value, "1");
    }
    // The store is cleared, so the flag is now absent on a default subclient.
    restart(YK_SC_FLAG_DEFAULT);
    {
        MsExchangeSubclient sc(kId, false);
        bool value = false;
        EXPECT_EQ(sc.isAutoAddNewMailBoxToDefault(value, nullptr), 0);
        // An absent value reads true while the object is not set as like-archiving. Once
        // setIsLikeMV(true) is called, it reads false.
        EXPECT_TRUE(value) << "absent: not the like-archiving flag";
        sc.setIsLikeMV(true);
        EXPECT_EQ(sc.isAutoAddNewMailBoxToDefault(value, nullptr), 0);
        EXPECT_FALSE(value);
        EXPECT_EQ(sc.setAutoAddNewMailBoxToDefault(true, nullptr), 0);
        EXPECT_EQ(stored("Auto Add New Mailbox to Default SubClient")->value, "1");
    }
    // A record that cannot be looked up: false with the lookup's status.
    backend().answer<SCInterface, 2>(YK_SUBCLIENT_NOT_FOUND, "no such subclient");
    store.fail(2, YK_SUBCLIENT_NOT_FOUND, "no such subclient");
    MsExchangeSubclient sc(kId, false);
    bool value = true;
    EXPECT_EQ(sc.isAutoAddNewMailBoxToDefault(value, nullptr), YK_SUBCLIENT_NOT_FOUND);
    EXPECT_FALSE(value);
}

// The event-check time keeps all 64 bits of the seconds both ways.
TEST_F(ExchangeSubclientTest, EventCheckTimeKeepsSixtyFourBits)
{
    MsExchangeSubclient sc(kId, false);
    // 5000000000 is above 4294967295, so a 32-bit store or read would change it.
    YKDate date(5000000000L);
    EXPECT_EQ(sc.setLastExchangeEventCheckTime(date, nullptr), 0);
    ASSERT_NE(stored("Last Exchange Event Check Time"), nullptr);
    EXPECT_EQ(stored("Last Exchange Event Check Time")->value, "5000000000");
    // Stored as unsigned text in decimal.
    EXPECT_EQ(stored("Last Exchange Event Check Time")->type, APPMGR_PROP_UINT);
    MsExchangeSubclient fresh(kId, false);
    YKDate read(1L);
    EXPECT_EQ(fresh.getLastExchangeEventCheckTime(read, nullptr), 0);
    EXPECT_EQ(read.toUnixTime(), 5000000000L);

    restart();
    MsExchangeSubclient absent(kId, false);
    // An absent time reads as 0, overwriting the caller's value.
    EXPECT_EQ(absent.getLastExchangeEventCheckTime(read, nullptr), 0);
    EXPECT_EQ(read.toUnixTime(), 0L);
    store.fail(5, 0x5151, "load failed");
    MsExchangeSubclient failing(kId, false);
    YKDate kept(77L);
    // A failed read also sets the date to 0 rather than keeping the caller's 77.
    EXPECT_EQ(failing.getLastExchangeEventCheckTime(kept, nullptr), 0x5151);
    EXPECT_EQ(kept.toUnixTime(), 0L) << "the epoch also after a failed read";
}

// Operations 11 and 12 get the list unchanged, once, on the subclient's own
// interface object; nothing reaches the property cache.
TEST_F(ExchangeSubclientTest, AssociationWritesGoToTheirOperation)
{
    MsExchangeSubclient sc(kId, false);
    const std::list<std::string> stores{"store a", "b"};
    EXPECT_EQ(sc.setStoreAssociations(stores, nullptr), 0);
    // Exactly one SCInterface operation 11 call, with the subclient id as argument 0, a pointer to
    // the caller's list as argument 1, and normalRoad false.
    ASSERT_EQ(count<11>(), 1);
    EXPECT_EQ(scCalls<11>()[0].arg<unsigned long>(0), kId);
    EXPECT_EQ(*scCalls<11>()[0].arg<const std::list<std::string>*>(1), stores);
    EXPECT_FALSE(scCalls<11>()[0].normalRoad);
    // The recorded call holds a pointer to the list, so the list must be a named object that
    // outlives the check, not a temporary.
    const std::list<std::string> none;  // the call record keeps its address
    EXPECT_EQ(sc.setActiveDirectoryAssociations(none, nullptr), 0);
    ASSERT_EQ(count<12>(), 1);
    EXPECT_TRUE(scCalls<12>()[0].arg<const std::list<std::string>*>(1)->empty());
    // Neither association write went through the property store.
    EXPECT_EQ(writes(), 0);

    // A failing answer is returned after one call with no retry. Its message and status stay on
    // the object.
    backend().answer<SCInterface, 11>(YK_APPMGR_LQSDB_NET_FALLBACK, "fallback");
    EXPECT_EQ(sc.setStoreAssociations(stores, nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<11>(), 2) << "no repeat";
    EXPECT_EQ(sc.getErrorString(), "fallback");
    EXPECT_EQ(sc.getStatus(), YK_APPMGR_LQSDB_NET_FALLBACK);
}

// A successful association write leaves the record to be looked up, so a
// later update carries the stored name and flags.
TEST_F(ExchangeSubclientTest, UpdateAfterAnAssociationWriteKeepsTheRecord)
{
    // After the association write, update() must still write the stored name and the default flag,
    // not blanks.
    restart(YK_SC_FLAG_DEFAULT);
    MsExchangeSubclient sc(kId, false);
    EXPECT_EQ(sc.setStoreAssociations({"s"}, nullptr), 0);
    EXPECT_EQ(sc.update(nullptr), 0);
    ASSERT_NE(store.record(kId), nullptr);
    EXPECT_EQ(store.record(kId)->name, "mailboxes");
    EXPECT_EQ(store.record(kId)->flags, YK_SC_FLAG_DEFAULT);
}

TEST_F(ExchangeSubclientTest, AssociationWriteWithoutAnInterface)
{
    // Without an SCInterface served by the backend, the write fails with YK_GET_INTERFACE_FAILED
    // and its fixed error text.
    backend().serve(SCInterfaceType, false);
    MsExchangeSubclient sc(kId, false);
    EXPECT_EQ(sc.setStoreAssociations({"s"}, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
}

// The Exchange filters are content list 5, read with their groups expanded
// and written as additions and removals; the status is the content layer's.
TEST_F(ExchangeSubclientTest, ExchangeFiltersAreContentListFive)
{
    // The file-types answer defines an "Images" group, and content list 5 holds only "*.tmp". The
    // read returns just that one pattern.
    store.fileTypesAnswer = tb::fileTypesXml({{"Images", {"*.png"}}});
    content.put(tb::kSubclient, kId, 5, "*.tmp");
    MsExchangeSubclient sc(kId, false);
    BackupContent filters;
    EXPECT_EQ(sc.getExchangeFilters(filters, nullptr), 0);
    EXPECT_EQ(tb::texts(filters), std::vector<std::string>{"*.tmp"});
    // Additions go out as a partial write to list 5 that only adds.
    EXPECT_EQ(sc.addToExchangeFilters(tb::contentOf({"*.bak"}), nullptr), 0);
    ASSERT_EQ(content.writes().size(), 1u);
    EXPECT_EQ(content.writes().back().type, 5);
    EXPECT_EQ(content.writes().back().add, std::vector<std::string>{"*.bak"});
    EXPECT_FALSE(content.writes().back().full);
    // Removals go out as a partial write to list 5 that only deletes.
    EXPECT_EQ(sc.removeFromExchangeFilters(tb::contentOf({"*.tmp"}), nullptr), 0);
    EXPECT_EQ(content.writes().back().type, 5);
    EXPECT_TRUE(content.writes().back().add.empty());
    EXPECT_EQ(content.writes().back().del, std::vector<std::string>{"*.tmp"});
    EXPECT_FALSE(content.writes().back().full);
    // An update makes one more write to list 5, for three writes in all.
    EXPECT_EQ(sc.updateExchangeFilters(tb::contentOf({"*.x"}), tb::contentOf({"*.bak"}), nullptr), 0);
    EXPECT_EQ(content.writes().back().type, 5);
    EXPECT_EQ(content.writes().size(), 3u);

    content.fail(tb::kSubclient, true, 0x9191, "load failed");
    MsExchangeSubclient failing(kId, false);
    BackupContent none;
    const int stored = failing.getStatus();
    // A failed content read returns the content layer's status and leaves the filters empty.
    EXPECT_EQ(failing.getExchangeFilters(none, nullptr), 0x9191);
    EXPECT_EQ(none.size(), 0u);
    (void)stored;
}

TEST_F(ExchangeSubclientTest, QuotaTextsFallBackToTheLocalizedMessages)
{
    MsExchangeSubclient sc(kId, false);
    // Message 0x1C000159 resolves to real text rather than a text starting "Unable".
    const std::string nearSubject = sc.GetLocalizedMessageRaw(0x1C000159, 0);
    EXPECT_FALSE(nearSubject.empty());
    EXPECT_EQ(nearSubject.rfind("Unable", 0), std::string::npos) << nearSubject;
    EXPECT_EQ(sc.GetLocalizedMessageRaw(0x1C000159, 1033), nearSubject);
    // Message 0x1C000158 resolves to no text, so the lookup answers with its fixed fallback text.
    EXPECT_EQ(sc.GetLocalizedMessageRaw(0x1C000158, 0), "Unable to get localized message");

    using Getter = int (MsExchangeSubclient::*)(std::string&, void*);
    struct Case {
        Getter get;
        unsigned long message;
        const char* name;
    };
    // Only the over-warning body is stored, as an empty text. The other three quota texts are
    // absent.
    store.put(kId, "Exchange Mailbox Quota Over Warning Body", APPMGR_PROP_STRING, "");
    for (const Case& c : {Case{&MsExchangeSubclient::getQuotaNearWarningSubject, 0x1C000159,
                               "Exchange Mailbox Quota Near Warning Subject"},
                          Case{&MsExchangeSubclient::getQuotaNearWarningBody, 0x1C00015A,
                               "Exchange Mailbox Quota Near Warning Body"},
                          Case{&MsExchangeSubclient::getQuotaOverWarningSubject, 0x1C00015B,
                               "Exchange Mailbox Quota Over Warning Subject"}}) {
        SCOPED_TRACE(c.name);
        std::string text = "kept";
        // Each absent text reads as the localized message for its id.
        EXPECT_EQ((sc.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, sc.GetLocalizedMessageRaw(c.message, 0));
        EXPECT_EQ(text.rfind("Unable", 0), std::string::npos) << text;
    }
    std::string body = "kept";
    EXPECT_EQ(sc.getQuotaOverWarningBody(body, nullptr), 0);
    // A stored empty text is returned as it is, not replaced by the localized default.
    EXPECT_EQ(body, "") << "a stored empty text stays empty";

    // When the message library cannot load, the getter still returns 0 and gives the library's
    // failure text.
    CWyLibrary::SetFailLoadsForTest(true);
    std::string subject;
    EXPECT_EQ(sc.getQuotaNearWarningSubject(subject, nullptr), 0);
    EXPECT_EQ(subject, "Unable to load library for locale messages");
    CWyLibrary::SetFailLoadsForTest(false);

    store.fail(5, 0x5151, "load failed");
    MsExchangeSubclient failing(kId, false);
    std::string kept = "kept";
    // A store failure returns its status and leaves the caller's text unchanged.
    EXPECT_EQ(failing.getQuotaNearWarningSubject(kept, nullptr), 0x5151);
    EXPECT_EQ(kept, "kept");
}

// The GUIDs go to component property 2300 of the subclient as text, with
// the preserve-PIT flag off; the stored status is not cleared first.
TEST_F(ExchangeSubclientTest, PstMailboxGuidsAreAComponentProperty)
{
    MsExchangeSubclient sc(kId, false);
    std::string guids = "g1,g2";
    EXPECT_EQ(sc.setPSTMailboxGuids(guids, nullptr), 0);
    // A single AdaptersInterface operation 112 call carries property 2300, the subclient component
    // type, the id, the string type, false as argument 5, the GUID text as argument 8 and true as
    // argument 10.
    const auto calls = backend().calls<AdaptersInterface, 112>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 2300u);
    EXPECT_EQ(calls[0].arg<ComponentTypeEnum>(2), COMPONENT_TYPE_SUBCLIENT);
    EXPECT_EQ(calls[0].arg<unsigned long>(3), kId);
    EXPECT_EQ(calls[0].arg<PROPERTY_ENUM>(4), APPMGR_PROP_STRING);
    EXPECT_FALSE(calls[0].arg<bool>(5));
    EXPECT_EQ(calls[0].arg<std::string>(8), "g1,g2");
    EXPECT_TRUE(calls[0].arg<bool>(10));

    backend().answer<AdaptersInterface, 112>(0x1212, "component write failed");
    // A failing component write returns its status, which becomes the object's status. The error
    // string contains the backend's message.
    EXPECT_EQ(sc.setPSTMailboxGuids(guids, nullptr), 0x1212);
    EXPECT_EQ(sc.getStatus(), 0x1212);
    EXPECT_NE(sc.getErrorString().find("component write failed"), std::string::npos);
}

// Without a stored rule flag the Exchange family's rule flag read answers
// YK_PROP_NOT_FOUND, so the packaged image-archiving rule set stops at its
// first step and writes nothing.
TEST_F(ExchangeSubclientTest, ImageArchivingDefaultsStopWithoutARuleFlag)
{
    MsExchangeSubclient sc(kId, false);
    // With no rule flag stored, the first step's read answers YK_PROP_NOT_FOUND and the rule set
    // stops before writing.
    EXPECT_EQ(sc.setImageArchivingOEMDefaultsFromTKR(nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(writes(), 0);
    store.put(kId, "Movari Rule Flag", APPMGR_PROP_ULONG, "16");
    MsExchangeSubclient withFlag(kId, false);
    EXPECT_EQ(withFlag.setImageArchivingOEMDefaultsFromTKR(nullptr), 0);
    // With 16 stored, the rule set leaves 18, so 2 is added to the flag (16 | 2).
    EXPECT_EQ(stored("Movari Rule Flag")->value, "18");
}

}  // namespace
