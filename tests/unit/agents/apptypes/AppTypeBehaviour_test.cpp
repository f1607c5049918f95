// The agent-type classes beyond their rows: the documented values of a fresh
// object, the stored keys with their odd spellings, the archive switch that
// keeps a stored true, the Movari defaults, the replication listings and the
// removal of an instance's Oracle settings, and what a failure or an
// exception leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/DerivedAppTypes.h"
#include "AppTypeBackend.h"
#include "FailingAllocation.h"

namespace {

// These are the client and application-type ids passed to most constructors; some tests pass their
// own type ids (13, 45, 47, 50, 56, 57) instead.
constexpr unsigned long kClient = 42;
constexpr unsigned long kAppType = 33;
// An opaque context pointer handed to every accessor; the tests only pass it through and never
// dereference it.
void* const kCtx = reinterpret_cast<void*>(0xa77);
// Every bit of unsigned long is set; this is the value the recall timers read when nothing is
// stored.
constexpr unsigned long kAllBits = std::numeric_limits<unsigned long>::max();

// store, backend(), calls<>(), loads(), restart() and logText() come from EntityStoreTest. The
// loops call restart at the top of each case so their counts and store checks see only that case.
class AppTypeBehaviourTest : public tb::EntityStoreTest<tb::AppTypePropertyStore> {
protected:
    // kWrite is the store's own write slot. kRemove is the AppTypeInterface slot that the removal
    // tests hook with on and fail with answer.
    static constexpr int kWrite = tb::AppTypePropertyStore::kWriteSlot;
    static constexpr int kRemove = 10;

    // The names of every removal of records, one list per call.
    std::vector<std::vector<std::string>> recordRemovals()
    {
        // Copies removed, one inner list per removal call, in call order.
        std::vector<std::vector<std::string>> removals;
        for (const std::vector<std::string>& r : removed) removals.push_back(r);
        return removals;
    }
    // Records the removals (and still removes from the store).
    void watchRemovals()
    {
        // This hook replaces the removal slot. For each record it lists the name and erases the
        // first store property with exactly that name, compared case-sensitively. The break stops
        // after one match and avoids reusing the iterator that erase invalidated. Names absent
        // from the store are still listed, so every call contributes its full record list.
        backend().on<AppTypeInterface, kRemove>([this](unsigned long, unsigned long,
                                                       const std::list<const ApplProperty*>& records, bool,
                                                       std::string&, void*, int*) {
            std::vector<std::string> names;
            for (const ApplProperty* r : records) {
                names.push_back(r->getNameString());
                for (auto it = store.props().begin(); it != store.props().end(); ++it)
                    if (it->name == r->getNameString()) {
                        store.props().erase(it);
                        break;
                    }
            }
            // Pushed once per call, after the loop, so ten records in one call give one entry of
            // ten names.
            removed.push_back(names);
        });
    }
    std::vector<std::vector<std::string>> removed;
};

// ---- fresh objects ----------------------------------------------------------------

TEST_F(AppTypeBehaviourTest, AFreshFileSystemTypeReadsItsDocumentedValues)
{
    ApplicationTypeFS fs(kClient, kAppType);
    bool flag = false;
    int number = 0;
    unsigned long big = 1;
    std::string text = "x";
    // isTrue checks the status and returns flag. The getter in its argument runs first, so flag
    // already holds what that getter wrote. flag is never reset: isCreateNewIndex leaves it true,
    // so each later false shows that the getter wrote false rather than leaving the old value.
    auto isTrue = [&](int status) { EXPECT_EQ(status, 0); return flag; };
    EXPECT_FALSE(isTrue(fs.isTrueUpOptionEnabledForSinglor(flag, kCtx)));
    EXPECT_EQ(fs.getRunTrueUpJobAfterDaysForSinglor(number, kCtx), 0);
    EXPECT_EQ(number, 30);
    EXPECT_TRUE(isTrue(fs.isCreateNewIndex(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isNewIndexIfFail(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isEnableOCS(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isEnableAccessTimeCollection(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isEnableArchiveProperties(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isHonorArchiverRetention(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.getIsArchiverDriverEnabled(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isExplorerBasedEndUserRecallEnabled(flag, kCtx)));
    EXPECT_FALSE(isTrue(fs.isEnableRecallMonitoring(flag, kCtx)));
    // Set to 9 so that reading 0 shows the getter wrote its default.
    number = 9;
    EXPECT_EQ(fs.getRecallMonitoringPolicy(number, kCtx), 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(fs.getMaxSimultStubRecoveries(number, kCtx), 0);
    EXPECT_EQ(number, -1);
    for (auto get : {&ApplicationTypeFS::getCeleraNasHTTPport, &ApplicationTypeFS::getFPolicyPrimaryClientId,
                     &ApplicationTypeFS::getFPolicySecondaryClientId, &ApplicationTypeFS::getFPolicyProxyClientId}) {
        // Reset before each getter so the expected 0 cannot be left over from the previous one.
        big = 1;
        EXPECT_EQ((fs.*get)(big, kCtx), 0);
        EXPECT_EQ(big, 0UL);
    }
    for (auto get : {&ApplicationTypeFS::getTimeBtwRecalls, &ApplicationTypeFS::getTimeToWaitAfterMax}) {
        big = 1;
        EXPECT_EQ((fs.*get)(big, kCtx), 0);
        EXPECT_EQ(big, kAllBits);
    }
    for (auto get : {&ApplicationTypeFS::getCeleraCIFSpath, &ApplicationTypeFS::getProxyStubAddress,
                     &ApplicationTypeFS::getProxyStubPath}) {
        // Reset to x on each round, so the empty result must be written by each getter.
        text = "x";
        EXPECT_EQ((fs.*get)(text, kCtx), 0);
        EXPECT_EQ(text, "");
    }
    // Every read above shares a single load.
    EXPECT_EQ(loads(), 1);
}

TEST_F(AppTypeBehaviourTest, FreshObjectsOfTheOtherFamiliesReadTheirDocumentedValues)
{
    bool flag = false;
    std::string text;
    ApplicationTypeTitaniumMB mailbox(kClient, kAppType);
    EXPECT_EQ(mailbox.isAutoDiscoverContentEnabled(flag, kCtx), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(mailbox.isOptimizeDataForSearchEnabled(flag, kCtx), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(mailbox.isHostedExchange(flag, kCtx), 0);
    EXPECT_FALSE(flag);

    ApplicationTypeTitaniumDB database(kClient, kAppType);
    EXPECT_EQ(database.isContinueFromReplicaAfterFallover(flag, kCtx), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(database.isAutoDiscoverContentEnabled(flag, kCtx), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(database.isBackupFromReplica(flag, kCtx), 0);
    EXPECT_FALSE(flag);

    ApplicationTypeSharePointMV sharePoint(kClient, kAppType);
    EXPECT_EQ(sharePoint.isReleaseTopologyManagerLock(flag, kCtx), 0);
    EXPECT_TRUE(flag);
    unsigned long retention = 0;
    EXPECT_EQ(sharePoint.getStubRetentionTime(retention, kCtx), 0);
    EXPECT_EQ(retention, 4294967295UL);
    int indexServer = 3;
    EXPECT_EQ(sharePoint.getIndexServer(indexServer, kCtx), 0);
    EXPECT_EQ(indexServer, 0);

    ApplicationTypeObjectServer objectServer(kClient, kAppType);
    unsigned long interval = 0;
    EXPECT_EQ(objectServer.getIntervalTime(interval, kCtx), 0);
    EXPECT_EQ(interval, 5UL);

    // Both objects are allocated before the loop. Each is handed to a unique_ptr as its round
    // begins, so both are freed by the end.
    for (ApplicationTypeNetwareFS* account :
         std::initializer_list<ApplicationTypeNetwareFS*>{new ApplicationTypeNASFS(kClient, 13),
                                                          new ApplicationTypeCenteraFS(kClient, 13)}) {
        std::unique_ptr<ApplicationTypeNetwareFS> owned(account);
        EXPECT_EQ(account->getFsUserId(text, kCtx), 0);
        // root is what a NAS or Centera object reads when no user id is stored;
        // AStoredEmptyUserIdIsNotRoot shows that a stored empty id wins over it.
        EXPECT_EQ(text, "root");
        text = "x";
        EXPECT_EQ(account->getFsUserPassword(text, kCtx), 0);
        EXPECT_EQ(text, "");
    }
}

// ---- stored keys --------------------------------------------------------------

struct KeyCase {
    const char* what;
    // set receives the base reference and may cast it to the class that has the setter. make must
    // therefore build that class or one derived from it; the two are paired per case.
    std::function<int(ApplicationTypeFS&)> set;  // on an object of the class that has it
    std::function<ApplicationTypeFS*()> make;
    // key, code and text are the exact name, type code and value text of the one property the
    // setter must store.
    const char* key;
    unsigned long code;
    const char* text;
};

template <class C>
std::function<ApplicationTypeFS*()> make()
{
    // Returns a factory; each call allocates a new object that the caller owns.
    return [] { return new C(kClient, kAppType); };
}

TEST_F(AppTypeBehaviourTest, SettersStoreUnderTheExactKeys)
{
    // Keys are compared exactly, odd spellings and trailing blank included, so changing a key
    // string in the class fails its case here. The 64-bit case expects the full decimal text
    // 18446744073709551615, so the value must be stored without truncation.
    const std::vector<KeyCase> cases = {
        {"recall interval (trailing blank)", [](ApplicationTypeFS& e) { return e.setTimeBtwRecalls(9, kCtx); },
         make<ApplicationTypeFS>(), "MV Time Btw Recall ", APPMGR_PROP_ULONG, "9"},
        {"proxy client (FPOLIXY)", [](ApplicationTypeFS& e) { return e.setFPolicyProxyClientId(7, kCtx); },
         make<ApplicationTypeFS>(), "FPOLIXY PROXY CLIENT", APPMGR_PROP_ULONG, "7"},
        {"true-up days (capital R)",
         [](ApplicationTypeFS& e) { return e.setRunTrueUpJobAfterDaysForSinglor(12, kCtx); },
         make<ApplicationTypeFS>(), "Run true up after days for Singlor", APPMGR_PROP_INT, "12"},
        {"true-up flag", [](ApplicationTypeFS& e) { return e.setIsTrueUpOptionEnabledForSinglor(true, kCtx); },
         make<ApplicationTypeFS>(), "Is true up enabled for Singlor", APPMGR_PROP_BOOL, "1"},
        {"64-bit recall wait",
         [](ApplicationTypeFS& e) { return e.setTimeToWaitAfterMax(18446744073709551615UL, kCtx); },
         make<ApplicationTypeFS>(), "MV Time to wait after max", APPMGR_PROP_ULONG, "18446744073709551615"},
        {"restore folder (Revocered)",
         [](ApplicationTypeFS& e) {
             return static_cast<ApplicationTypeLNotes6Doc&>(e).setRestoreToRecoveredItemsFolder(true, kCtx);
         },
         make<ApplicationTypeLNotes6Doc>(), "LMMV Restore to Revocered Items Folder", APPMGR_PROP_BOOL, "1"},
        {"member servers (lower-case p)",
         [](ApplicationTypeFS& e) {
             return static_cast<ApplicationTypeSharePointV2Doc&>(e).setMemberServers("a;b c", kCtx);
         },
         make<ApplicationTypeMsSharePointV2DB>(), "Sharepoint Member Servers", APPMGR_PROP_STRING, "a;b c"},
        {"object-server interval",
         [](ApplicationTypeFS& e) { return static_cast<ApplicationTypeObjectServer&>(e).setIntervalTime(0, kCtx); },
         make<ApplicationTypeObjectServer>(), "Object Server Interval In Minutes", APPMGR_PROP_ULONG, "0"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a restarted store, so the size check proves the setter wrote
        // exactly one property.
        restart();
        std::unique_ptr<ApplicationTypeFS> e(c.make());
        ASSERT_EQ(c.set(*e), 0);
        ASSERT_EQ(store.props().size(), 1u);
        EXPECT_EQ(store.props()[0].name, c.key);
        EXPECT_EQ(store.props()[0].type, c.code);
        EXPECT_EQ(store.props()[0].value, c.text);
    }
    restart();
    ApplicationTypeTitaniumDB database(kClient, kAppType);
    ASSERT_EQ(database.setLogLocation("D:\\logs", kCtx), 0);
    // The stored key really is spelled Locatiion.
    EXPECT_EQ(store.props().at(0).name, "Exchange Mailbox Log Locatiion");
}

TEST_F(AppTypeBehaviourTest, KeysMatchWithoutRegardToCaseAndATrailingBlankCounts)
{
    // These are stored before the object exists and are picked up by its first read. CREATE NEW
    // INDEX matches isCreateNewIndex's key whatever the case, and its 0 overrides the default
    // true, so flag turns false.
    store.put("CREATE NEW INDEX", APPMGR_PROP_BOOL, "0");
    store.put("MV Time Btw Recall", APPMGR_PROP_ULONG, "5");  // no trailing blank: another property
    // The text false reads as false; flag starts true, so the read must write it.
    store.put("is TRUE up enabled for singlor", APPMGR_PROP_BOOL, "false");
    ApplicationTypeFS fs(kClient, kAppType);
    bool flag = true;
    EXPECT_EQ(fs.isCreateNewIndex(flag, kCtx), 0);
    EXPECT_FALSE(flag);
    unsigned long interval = 0;
    EXPECT_EQ(fs.getTimeBtwRecalls(interval, kCtx), 0);
    // The key without the trailing blank did not match, so the all-bits default comes back, not 5.
    EXPECT_EQ(interval, kAllBits);
    flag = true;
    EXPECT_EQ(fs.isTrueUpOptionEnabledForSinglor(flag, kCtx), 0);
    EXPECT_FALSE(flag);
}

TEST_F(AppTypeBehaviourTest, AStoredEmptyUserIdIsNotRoot)
{
    // An empty stored value is returned as it is; root is read only when no user id is stored at
    // all.
    store.put("fs user id", APPMGR_PROP_STRING, "");
    ApplicationTypeNASFS nas(kClient, 13);
    std::string id = "x";
    EXPECT_EQ(nas.getFsUserId(id, kCtx), 0);
    EXPECT_EQ(id, "");
}

// ---- the archive switch ---------------------------------------------------------

TEST_F(AppTypeBehaviourTest, TheArchiveSwitchNeverClearsAStoredTrue)
{
    // For each case, stored is the text put under Enable Archive, passed is the value given to the
    // setter, writes is the expected number of store writes, and readsAfter is the value read
    // back.
    struct Case {
        const char* stored;  // null: nothing stored
        bool passed;
        int writes;
        bool readsAfter;
    };
    // Tracing the cases: a stored 1 with false or true writes nothing and still reads true; with
    // nothing stored there is one write and the passed value reads back; a stored 0 with true
    // writes once and reads true.
    for (const Case& c : {Case{"1", false, 0, true}, Case{"1", true, 0, true}, Case{nullptr, false, 1, false},
                          Case{nullptr, true, 1, true}, Case{"0", true, 1, true}}) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + (c.passed ? " <- true" : " <- false"));
        restart();
        if (c.stored) store.put("Enable Archive", APPMGR_PROP_BOOL, c.stored);
        ApplicationTypeFS fs(kClient, kAppType);
        bool value = c.passed;
        EXPECT_EQ(fs.setEnableArchiveProperties(value, kCtx), 0);
        // The setter leaves the caller's value as passed, even when a stored true is kept.
        EXPECT_EQ(value, c.passed);
        EXPECT_EQ(static_cast<int>(calls<kWrite>().size()), c.writes);
        // Starts at the opposite of the expected value, so the read must write it.
        bool now = !c.readsAfter;
        EXPECT_EQ(fs.isEnableArchiveProperties(now, kCtx), 0);
        EXPECT_EQ(now, c.readsAfter);
    }
    // A failed read writes nothing and is returned.
    restart();
    // With the read failing, the setter returns that status and never reaches a write.
    backend().answer<AppTypeInterface, 8>(YK_APPMGR_GENERIC_ERROR, "database down");
    ApplicationTypeFS fs(kClient, kAppType);
    bool value = true;
    EXPECT_EQ(fs.setEnableArchiveProperties(value, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_TRUE(calls<kWrite>().empty());
}

// ---- failures -----------------------------------------------------------------

TEST_F(AppTypeBehaviourTest, AFailedLoadLeavesTheValueAndKeepsTheText)
{
    // While this answer stands, every accessor below fails with the same status and text.
    backend().answer<AppTypeInterface, 8>(YK_APPMGR_GENERIC_ERROR, "database down");
    ApplicationTypeReplication rep(kClient, 47);
    std::string text = "kept";
    EXPECT_EQ(rep.getDeviceDetectionPassword(text, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(text, "kept");
    // The failure's status and text are kept on the object, where getErrorCode and getErrorString
    // return them.
    EXPECT_EQ(rep.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(rep.getErrorString(), "database down");
    unsigned long port = 3;
    EXPECT_EQ(rep.getCeleraNasHTTPport(port, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(port, 3UL);
    EXPECT_EQ(rep.getOracleHome("ORCL", text, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(text, "kept");
}

// An exception inside an accessor (here: no room for the value's copy) is
// caught there: YK_NEW_UNKNOWN_EXCEPTION, the caller's value untouched, logged.
TEST_F(AppTypeBehaviourTest, AnExceptionInAnAccessorBecomesAStatus)
{
    // 64 characters is long enough that common std::string implementations allocate on the heap to
    // copy it, which gives the failed allocation below something to hit.
    const std::string stored(64, 'p');
    store.put("CELERA_CIFS_PATH", APPMGR_PROP_STRING, stored);
    ApplicationTypeCenteraFS centera(kClient, kAppType);
    bool loaded = false;
    // These two calls take the load and the name-index build out of the way, so the single failed
    // allocation lands in the copy of the value.
    ASSERT_EQ(centera.isCreateNewIndex(loaded, kCtx), 0);  // the load happens here
    std::string warm;
    ASSERT_EQ(centera.getCeleraCIFSpath(warm, kCtx), 0);  // a second lookup builds the name index
    std::string path = "kept";
    tb::failNextAllocation = 1;
    EXPECT_EQ(centera.getCeleraCIFSpath(path, kCtx), YK_NEW_UNKNOWN_EXCEPTION);
    // Cleared straight away so no later allocation, by this test or by the framework, is failed.
    tb::failNextAllocation = 0;
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(centera.getErrorCode(), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_NE(logText().find("Unhandled exception occurred!"), std::string::npos);
    // The next read works.
    EXPECT_EQ(centera.getCeleraCIFSpath(path, kCtx), 0);
    EXPECT_EQ(path, stored);
}

// ---- Movari defaults ------------------------------------------------------------

TEST_F(AppTypeBehaviourTest, MovariDefaultsWriteOneRecordAndKeepTheRecordFields)
{
    // Both Movari kinds go through the same checks, each with its own type id and a restart so the
    // counts start at zero.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "X2K" : "X55");
        restart();
        std::unique_ptr<ApplicationTypeExchangeMB> movari;
        if (kind == 0)
            movari = std::make_unique<ApplicationTypeX2KMovari>(kClient, 45);
        else
            movari = std::make_unique<ApplicationTypeX55Movari>(kClient, 57);
        // The record fields are set before createDefaults, so the reads at the end show that it
        // did not reset them.
        movari->setKRPid(11);
        movari->setKRPtime(1700000000123UL);
        std::string errText = "old";
        ASSERT_EQ(movari->createDefaults(errText, kCtx), 0);
        EXPECT_EQ(errText, "");
        // There is exactly one write: the new-index-if-fail flag stored as 1, which
        // isNewIndexIfFail then reads as true.
        ASSERT_EQ(calls<kWrite>().size(), 1u);
        ASSERT_EQ(store.props().size(), 1u);
        EXPECT_EQ(store.props()[0].name, "new index if fail");
        EXPECT_EQ(store.props()[0].type, static_cast<unsigned long>(APPMGR_PROP_BOOL));
        EXPECT_EQ(store.props()[0].value, "1");
        bool flag = false;
        EXPECT_EQ(movari->isNewIndexIfFail(flag, kCtx), 0);
        EXPECT_TRUE(flag);
        unsigned long id = 0, time = 0;
        // The statuses of these two getters are not checked; only the values are.
        movari->getKRPid(id, kCtx);
        movari->getKRPtime(time, kCtx);
        EXPECT_EQ(id, 11UL);
        EXPECT_EQ(time, 1700000000123UL);
    }
}

TEST_F(AppTypeBehaviourTest, AFailedMovariWriteHandsBackItsTextEvenIntoTheObjectsOwn)
{
    backend().answer<AppTypeInterface, kWrite>(YK_APPMGR_GENERIC_ERROR, "no write");
    ApplicationTypeX55Movari movari(kClient, 57);
    // The object's own error string is passed as the output, so the failure text must come out
    // right even when the output and the object's text are the same string.
    EXPECT_EQ(movari.createDefaults(movari.getErrorString(), kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(movari.getErrorString(), "no write");
    EXPECT_EQ(movari.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
}

TEST_F(AppTypeBehaviourTest, OtherMailboxTypesKeepTheBaseDefaults)
{
    // This type writes nothing in createDefaults and still returns 0. id starts at 1, so the 0
    // read back shows the getter wrote 0, not the 11 given to setKRPid.
    ApplicationTypeTitaniumMovari movari(kClient, 56);
    movari.setKRPid(11);
    std::string errText = "old";
    EXPECT_EQ(movari.createDefaults(errText, kCtx), 0);
    EXPECT_TRUE(calls<kWrite>().empty());
    unsigned long id = 1;
    movari.getKRPid(id, kCtx);
    EXPECT_EQ(id, 0UL);
}

// ---- replication ----------------------------------------------------------------

TEST_F(AppTypeBehaviourTest, CredentialsAreStoredUnderTheApplicationsName)
{
    ApplicationTypeReplication rep(kClient, 47);
    // The key is the application name followed by " credentials"; the value text is stored exactly
    // as given.
    ASSERT_EQ(rep.setAppCredentials("SQL", "<c pwd='s3cret'/>", kCtx), 0);
    ASSERT_EQ(store.props().size(), 1u);
    EXPECT_EQ(store.props()[0].name, "SQL credentials");
    EXPECT_EQ(store.props()[0].value, "<c pwd='s3cret'/>");
    EXPECT_EQ(store.props()[0].type, static_cast<unsigned long>(APPMGR_PROP_STRING));
}

// Listed names: a name that ends in " credentials" gives the text before that
// suffix; other names holding "credentials" lose the character in front of
// the first occurrence (none at position 0).
TEST_F(AppTypeBehaviourTest, TheCredentialsListNamesEachApplication)
{
    // Traced against the rule above: "SQL credentials" gives SQL; the second name ends in the
    // suffix, so only its last credentials is cut; a bare credentials has no leading blank and its
    // occurrence sits at 0, so it stays whole; "Oracle_credentials" keeps only the text before the
    // underscore, giving Oracle.
    store.put("SQL credentials", APPMGR_PROP_STRING, "c1", 5);
    store.put("my credentials tool credentials", APPMGR_PROP_STRING, "c2", 6);
    store.put("credentials", APPMGR_PROP_STRING, "c3", 7);
    store.put("Oracle_credentials", APPMGR_PROP_STRING, "c4", 8);
    store.put("Exchange Credentials", APPMGR_PROP_STRING, "upper", 9);  // not "credentials": skipped
    store.put("oracle home:ORCL", APPMGR_PROP_STRING, "/u01", 10);
    // "x credentials" keeps its id above 32 bits, 0x100000002, in the listing. "odd credentials",
    // whose type code no record has, is left out of the expected list.
    store.put("x credentials", APPMGR_PROP_INT, "42", 0x100000002UL);  // a 64-bit id
    store.put("odd credentials", 0x7fffffff, "?", 12);                   // a type code no record has
    ApplicationTypeUnixReplication rep(kClient, 50);
    PropertiesList list;
    ASSERT_EQ(rep.getAppCredentialsList(list, kCtx), 0);
    // Compares all four fields, so a wrong id or type fails just as a wrong name does.
    struct Listed {
        std::string name, value;
        long type;
        unsigned long long id;
        bool operator==(const Listed& o) const
        {
            return name == o.name && value == o.value && type == o.type && id == o.id;
        }
    };
    std::vector<Listed> listed;
    for (const ApplProperty* p : list)
        listed.push_back({p->getNameString(), p->getValueString(), p->getType(), p->getPropId()});
    const std::vector<Listed> expected = {
        {"SQL", "c1", APPMGR_PROP_STRING, 5},
        {"my credentials tool", "c2", APPMGR_PROP_STRING, 6},
        {"credentials", "c3", APPMGR_PROP_STRING, 7},
        {"Oracle", "c4", APPMGR_PROP_STRING, 8},
        {"x", "42", APPMGR_PROP_INT, 0x100000002ULL},
    };
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_TRUE(listed[i] == expected[i]) << listed[i].name << " " << listed[i].id;
    }
    // Appended, never cleared.
    ASSERT_EQ(rep.getAppCredentialsList(list, kCtx), 0);
    EXPECT_EQ(list.size(), 2 * expected.size());
    EXPECT_EQ(loads(), 1);
}

TEST_F(AppTypeBehaviourTest, TheOracleInstanceListTakesTheNamesAfterTheUserPrefix)
{
    // Only names containing the lower-case prefix "oracle user:" count, and the prefix need not
    // start the name. The capital-O entry and the home entry are skipped, the bare prefix gives an
    // empty name, and "old oracle user:B" gives B.
    store.put("oracle user:ORCL", APPMGR_PROP_STRING, "scott");
    store.put("Oracle user:X", APPMGR_PROP_STRING, "capital O");
    store.put("oracle home:HOMEONLY", APPMGR_PROP_STRING, "/u01");
    store.put("oracle user:", APPMGR_PROP_STRING, "empty");
    store.put("old oracle user:B", APPMGR_PROP_STRING, "b");
    ApplicationTypeReplication rep(kClient, 47);
    // "first" shows that the instances are appended after what the list already held.
    std::list<std::string> instances = {"first"};
    ASSERT_EQ(rep.getOracleInstanceList(instances, kCtx), 0);
    EXPECT_EQ(instances, (std::list<std::string>{"first", "ORCL", "", "B"}));
}

TEST_F(AppTypeBehaviourTest, ListingsReturnAFailedLoadUnchangedAndAppendNothing)
{
    // A no-data status and a generic error are both returned unchanged, and neither listing
    // appends anything, although the store holds matching entries.
    for (int status : {YK_DB_NODATA, YK_APPMGR_GENERIC_ERROR}) {
        SCOPED_TRACE(status);
        restart();
        store.put("SQL credentials", APPMGR_PROP_STRING, "c1");
        store.put("oracle user:ORCL", APPMGR_PROP_STRING, "scott");
        backend().answer<AppTypeInterface, 8>(status);
        ApplicationTypeReplication rep(kClient, 47);
        PropertiesList list;
        std::list<std::string> instances;
        EXPECT_EQ(rep.getAppCredentialsList(list, kCtx), status);
        EXPECT_EQ(rep.getOracleInstanceList(instances, kCtx), status);
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(instances.empty());
        EXPECT_EQ(rep.getErrorCode(), status);
    }
}

TEST_F(AppTypeBehaviourTest, RemovingAnInstanceSendsTenRecordsAndKeepsItsNtPassword)
{
    // Records each removal call and erases the matching store entries, so later reads see the
    // removal.
    watchRemovals();
    ApplicationTypeReplication rep(kClient, 47);
    ASSERT_EQ(rep.setOracleUser("ORCL", "scott", kCtx), 0);
    ASSERT_EQ(rep.setOracleHome("ORCL", "/u01", kCtx), 0);
    ASSERT_EQ(rep.setOracleNTPassword("ORCL", "tiger", kCtx), 0);
    ASSERT_EQ(rep.setOracleAgentType("ORCL", "22", kCtx), 0);
    std::string errText = "old";
    ASSERT_EQ(rep.removeOracleProperties("ORCL", errText, kCtx), 0);
    EXPECT_EQ(errText, "");
    // The ten names go out in this order in one call; the NT password key is not among them.
    const std::vector<std::string> sent = {
        "oracle user:ORCL",         "oracle home:ORCL",           "oracle sql connect:ORCL",
        "oracle sql connect pwd:ORCL", "oracle sql connect svc:ORCL", "oracle tns admin:ORCL",
        "oracle status:ORCL",       "oracle version:ORCL",        "oracle control path:ORCL",
        "oracle agentType:ORCL"};
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], sent);

    std::list<std::string> instances;
    // The user entry is gone, so the instance list is empty, and the home now reads empty.
    ASSERT_EQ(rep.getOracleInstanceList(instances, kCtx), 0);
    EXPECT_TRUE(instances.empty());
    std::string text = "x";
    EXPECT_EQ(rep.getOracleHome("ORCL", text, kCtx), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(rep.getOracleNTPassword("ORCL", text, kCtx), 0);
    EXPECT_EQ(text, "tiger");
    // A fresh object reads the store anew and still finds the password, so the store kept it.
    ApplicationTypeReplication fresh(kClient, 47);
    EXPECT_EQ(fresh.getOracleNTPassword("ORCL", text, kCtx), 0);
    EXPECT_EQ(text, "tiger");

    // An instance without settings still sends the whole list.
    ASSERT_EQ(rep.removeOracleProperties("NONE", errText, kCtx), 0);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1].size(), 10u);
}

TEST_F(AppTypeBehaviourTest, AFailedRemovalHandsBackItsText)
{
    // The removal's error text reaches the caller's errText, and its status is kept as the
    // object's error code.
    backend().answer<AppTypeInterface, kRemove>(YK_APPMGR_GENERIC_ERROR, "no removal");
    ApplicationTypeReplication rep(kClient, 47);
    std::string errText;
    EXPECT_EQ(rep.removeOracleProperties("ORCL", errText, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(errText, "no removal");
    EXPECT_EQ(rep.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
}

TEST_F(AppTypeBehaviourTest, TheRetirePhaseRemoverKeepsItsStatus)
{
    // removeRetireAgentPhase returns the removal's status and keeps its code and text on the
    // object.
    backend().answer<AppTypeInterface, kRemove>(YK_APPMGR_GENERIC_ERROR, "no removal");
    ApplicationTypeFS fs(kClient, kAppType);
    EXPECT_EQ(fs.removeRetireAgentPhase(kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(fs.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(fs.getErrorString(), "no removal");
}

}  // namespace
