// Subclient properties: the load/write/remove plumbing, text forms at their
// edges, and the accessors that do more than read or write (every table row
// is walked in SubclientRows_test.cpp).
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <functional>
#include <sstream>
#include <utility>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

// Tests how a Subclient reads, writes and removes its properties through a fake backend that
// counts calls per slot: slot 5 loads the property cache, slot 6 writes and slot 7 removes. Each
// test seeds the store with put or queues failures with fail, runs Subclient calls, then checks
// returned codes, stored rows and the call history. The history records, for each operation, the
// slot, name, type code, value and preserve-PIT flag. Many tests create a second Subclient so that
// it must load from the store instead of from its own cache. This template turns any streamable
// getter result into text, so results of every type can be compared.
template <class T>
std::string text(const T& v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}
// The non-template overload wins for std::string, so text getters are compared exactly as
// returned.
std::string text(const std::string& v) { return v; }

// Every test starts with subclient 7 registered; tests that need an empty subclient use ids
// nothing was put under, such as 8.
class SubclientPropertiesTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({7, "docs", "GUID-7", 0, 1, 2, 3});
    }
    // Null when subclient 7 has no row of that name, so tests can check that a row was removed or
    // never written.
    const tb::StoredProperty* stored(const std::string& name) { return store.find(7, name); }
    std::string value(const std::string& name)
    {
        // "<absent>" lets a missing row show up in an equality check instead of dereferencing
        // null.
        const tb::StoredProperty* p = stored(name);
        return p ? p->value : "<absent>";
    }
};

// ---------------------------------------------------------------- plumbing

TEST_F(SubclientPropertiesTest, OneLoadServesEveryReadCaseIgnored)
{
    // The two rows use different cases, and the reads below use the getter's own spelling; both
    // are found, so name lookup ignores case.
    store.put(7, "SYS:NSTREAMS", 7, "3");
    store.put(7, "retention time", 7, "30");
    Subclient sc(7);
    int ctx = 0;
    int n = 0;
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, &ctx), 0);
    EXPECT_EQ(n, 3);
    // The second read is answered from the cache filled by the first, so the count of loads stays
    // at one.
    ASSERT_EQ(sc.getRetentionTime(n, nullptr), 0);
    EXPECT_EQ(n, 30);
    ASSERT_EQ(loads(), 1);
    // The load gets the subclient id as argument 0 and the reference time as argument 1, where 0
    // means no reference time is set. It also carries the caller's context pointer and may use the
    // local database.
    const tb::Call load = scCalls<5>()[0];
    EXPECT_EQ(load.arg<unsigned long>(0), 7u);
    EXPECT_EQ(load.arg<long>(1), 0L);
    EXPECT_EQ(load.ctx, &ctx);
    EXPECT_TRUE(load.allowLocalDb);
}

TEST_F(SubclientPropertiesTest, LoadFailuresAndNoData)
{
    Subclient sc(7);
    int n = 42;
    // The injected code becomes the getter's return and the message its error string; the output
    // keeps its old value 42.
    store.fail(5, 0x4711, "db down");
    EXPECT_EQ(sc.getRetentionTime(n, nullptr), 0x4711);
    EXPECT_EQ(sc.getErrorString(), "db down");
    EXPECT_EQ(n, 42);

    // No rows: the defaults, and the next read asks again.
    store.put(7, "retention time", 7, "30");
    // When a load reports no data, the getter returns 0 with its default (1 for streams). The
    // cache is not marked loaded, so the retention read loads again and finds 30, for three loads
    // in all.
    store.fail(5, YK_DB_NODATA, "", true);
    EXPECT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(sc.getRetentionTime(n, nullptr), 0);
    EXPECT_EQ(n, 30);
    EXPECT_EQ(loads(), 3);
}

TEST_F(SubclientPropertiesTest, FallbackOnLoadEmptiesTheCacheBeforeTheRepeat)
{
    store.put(7, "sys:nStreams", 7, "3");
    // The first load answers with the network-fallback code, so the Subclient repeats the load.
    // One property after two loads shows that the repeat left no extra copy in the cache.
    store.fail(5, YK_APPMGR_LQSDB_NET_FALLBACK, "", true);
    Subclient sc(7);
    PropertiesList all;
    ASSERT_EQ(sc.getProperties(all, nullptr), 0);
    EXPECT_EQ(all.size(), 1u);
    ASSERT_EQ(loads(), 2);
    // The repeated load goes off the normal road.
    EXPECT_FALSE(scCalls<5>()[1].normalRoad);
}

TEST_F(SubclientPropertiesTest, WritesUpdateTheCacheOffTheRuvadare)
{
    Subclient sc(7);
    int n = 0;
    // A write on a cache never loaded leaves it not loaded.
    ASSERT_EQ(sc.setMaxNumberOfStreams(4, nullptr), 0);
    // The earlier write did not mark the cache loaded, so this read loads and gets 4 from the
    // store.
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(loads(), 1);
    // Now that the cache is loaded, the write updates it in place, so 5 is read back with no
    // second load.
    ASSERT_EQ(sc.setMaxNumberOfStreams(5, nullptr), 0);
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(loads(), 1);
    // Index 1 is the second write; writes go through the DB writer API and never through the local
    // database.
    const tb::Call write = scCalls<6>()[1];
    EXPECT_TRUE(write.isDbWriterAPI);
    EXPECT_FALSE(write.allowLocalDb);

    // Removals also update the cache: after the streams row is removed, the read gives the default
    // 1 without a reload.
    ASSERT_EQ(sc.removeSQLFileGroupID(nullptr), 0);
    PropNameList names{"sys:nStreams"};
    ASSERT_EQ(sc.removeProperties(names, nullptr, nullptr), 0);
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(loads(), 1);

    // A failed write leaves the cache as it was.
    store.fail(6, 0x33, "quota");
    EXPECT_EQ(sc.setMaxNumberOfStreams(9, nullptr), 0x33);
    EXPECT_EQ(sc.getErrorString(), "quota");
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    EXPECT_EQ(n, 1);
}

// A compound record keeps a NUL byte of a text attribute in its value, so
// the write refuses it whole instead of storing the attribute cut.
TEST_F(SubclientPropertiesTest, ACompoundRecordWithANulInATextIsRefusedWhole)
{
    // The explicit length keeps the NUL and the tail, making an eight-byte string.
    const std::string withNul("box\0tail", 8);
    ExchangeMBoxProperty byMailbox("mbox", withNul, "user", "c", "d", true, "s", "g", 0);
    ExchangeMBoxProperty byUser("mbox", "box", withNul, "c", "d", true, "s", "g", 0);
    // Each record gets a fresh Subclient, so the status and error string come from that record
    // alone.
    for (const ExchangeMBoxProperty* record : {&byMailbox, &byUser}) {
        Subclient sc(7);
        EXPECT_EQ(sc.setProperty(*record, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(sc.getStatus(), YK_INVALID_DATA);
        EXPECT_EQ(sc.getErrorString(), "Invalid data.");
    }
    // Neither record reached the backend.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(stored("mbox"), nullptr);
}

TEST_F(SubclientPropertiesTest, WritesDropTheCacheOnTheRuvadare)
{
    // With platform type 1 a successful write empties the cache instead of updating it, so the
    // next read loads again (two loads).
    setPlatformType(1);
    Subclient sc(7);
    int n = 0;
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    ASSERT_EQ(sc.setMaxNumberOfStreams(6, nullptr), 0);
    ASSERT_EQ(sc.getMaxNumberOfStreams(n, nullptr), 0);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(loads(), 2);
}

TEST_F(SubclientPropertiesTest, CallbacksAppendAndUpdate)
{
    Subclient sc(7);
    // Callbacks feed the cache directly, as a load would. For names that differ only in case the
    // first record wins, so the second one is not applied.
    sc.getPropertiesCallback("retention time", 7, "1", 0);
    sc.getPropertiesCallback("Retention Time", 7, "2", 0);
    // Marking the properties initialized stops any read from loading, so the loads count stays at
    // zero.
    sc.setPropsInitialized();
    int n = 0;
    ASSERT_EQ(sc.getRetentionTime(n, nullptr), 0);
    EXPECT_EQ(n, 1);
    // The update callback replaces the value of a name that is already cached, matching it
    // regardless of case.
    sc.getPropertiesCallbackUpdate("RETENTION TIME", 7, "3", 0, false);
    ASSERT_EQ(sc.getRetentionTime(n, nullptr), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(loads(), 0);
}

TEST_F(SubclientPropertiesTest, ReferenceTimeGovernsTheLoad)
{
    Subclient sc(7);
    int n = 0;
    sc.getRetentionTime(n, nullptr);
    // A new reference time makes the cache stale; the next read loads again and passes 5000 as
    // argument 1.
    sc.setRefTime(YKDate(5000L));
    sc.getRetentionTime(n, nullptr);
    ASSERT_EQ(loads(), 2);
    EXPECT_EQ(scCalls<5>()[1].arg<long>(1), 5000L);
    sc.setRefTime(YKDate(5000L));  // the same date keeps the cache
    sc.getRetentionTime(n, nullptr);
    EXPECT_EQ(loads(), 2);
    // Clearing the reference time reloads once with 0; clearing it a second time changes nothing
    // and keeps the cache.
    sc.clearRefTime();
    sc.getRetentionTime(n, nullptr);
    EXPECT_EQ(loads(), 3);
    EXPECT_EQ(scCalls<5>()[2].arg<long>(1), 0L);
    sc.clearRefTime();
    sc.getRetentionTime(n, nullptr);
    EXPECT_EQ(loads(), 3);
}

TEST_F(SubclientPropertiesTest, GenericIntegerProperties)
{
    // Type code 15 holds a 64-bit value, and the largest unsigned value reads back whole.
    store.put(7, "big", 15, "18446744073709551615");
    Subclient sc(7);
    unsigned long long v = 1;
    ASSERT_EQ(sc.getU64Property("big", v, nullptr), 0);
    EXPECT_EQ(v, ULLONG_MAX);
    // An absent integer property gives 0 with status 0, not an error.
    ASSERT_EQ(sc.getU64Property("absent", v, nullptr), 0);
    EXPECT_EQ(v, 0u);
    // The generic setter stores the signed value as text under type code 15.
    ASSERT_EQ(sc.setIntegerProperty("minus", APPMGR_PROP_INT64, -1LL, nullptr), 0);
    EXPECT_EQ(value("minus"), "-1");
    EXPECT_EQ(stored("minus")->type, 15u);
}

TEST_F(SubclientPropertiesTest, PreservePITTravelsAndComesBack)
{
    Subclient sc(7);
    // The preserve-PIT flag starts on; an ordinary setter sends it on, while the cycle-number
    // setter sends it off for that call alone.
    ASSERT_EQ(sc.setMaxNumberOfStreams(2, nullptr), 0);
    ASSERT_EQ(sc.setFullBackupCycleNum(3UL, nullptr), 0);  // written with the flag off
    // The failed write adds nothing to the history and still leaves the flag on.
    store.fail(6, 0x10);
    EXPECT_EQ(sc.setArchivalCycleNum(4, nullptr), 0x10);
    EXPECT_TRUE(sc.getPreservePIT());
    PropNameList names{"x"};
    // This removeProperties overload takes the flag as an argument and goes through slot 8 rather
    // than 7; it sends false, and the object's own flag is left unchanged.
    ASSERT_EQ(sc.removeProperties(names, false, nullptr, nullptr), 0);
    EXPECT_TRUE(sc.getPreservePIT());
    const auto& h = store.history();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_TRUE(h[0].preservePIT);
    EXPECT_FALSE(h[1].preservePIT);
    EXPECT_FALSE(h[2].preservePIT);
    EXPECT_EQ(h[2].slot, 8);

    // After the flag is set to false, the bookkeeping write leaves it false: the flag is restored
    // to what it was, not forced back on.
    sc.setPreservePIT(false);
    ASSERT_EQ(sc.setFullBackupCycleNum(3UL, nullptr), 0);
    EXPECT_FALSE(sc.getPreservePIT());
}

// Every remover sends one record of its name and the remover's type code;
// the bookkeeping ones go with the preserve-PIT flag off.
TEST_F(SubclientPropertiesTest, EveryRemoverSendsItsRecord)
{
    // Each case pairs a remover with the row it should remove and the flag value it must send.
    struct Case {
        const char* label;
        std::function<int(Subclient&)> remove;
        const char* name;
        unsigned long type;
        bool preservePIT;
    };
    const Case cases[] = {
        {"removeSQLFileGroupID", [](Subclient& s) { return s.removeSQLFileGroupID(nullptr); }, "SQLFileGrpID", 7, true},
        {"removePlanID", [](Subclient& s) { return s.removePlanID(nullptr); }, "Associated Plan", 7, true},
        {"removeBackupTime full", [](Subclient& s) { return s.removeBackupTime(YK_BACKUP_TYPE_FULL, nullptr); },
         "sys:last full", 8, false},
        {"removeBackupTime backup copy incr",
         [](Subclient& s) { return s.removeBackupTime(YK_BACKUP_TYPE_BACKUP_COPY_INCR, nullptr); },
         "sys:last backupcopy incr", 8, false},
        {"removeBackupTime analytics incr",
         [](Subclient& s) { return s.removeBackupTime(YK_BACKUP_TYPE_ANALYTICS_INCR, nullptr); },
         "Analytics IncrRefTime", 8, false},
        {"clearRemoveBackupTimeAfterCurrentJob full",
         [](Subclient& s) { return s.clearRemoveBackupTimeAfterCurrentJob(YK_BACKUP_TYPE_FULL, nullptr); },
         "Remove Full RefTime", 8, false},
        {"delPreCommand", [](Subclient& s) { return s.delPreCommand("PreSnap", nullptr, nullptr); },
         "sys:pre PreSnap", 1, true},
        {"delPostCommand", [](Subclient& s) { return s.delPostCommand("PostIfind", nullptr, nullptr); },
         "sys:post PostIfind", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The row is put first, so the last history entry and the missing row both come from the
        // remover itself.
        store.put(7, c.name, c.type, "1");
        Subclient sc(7);
        ASSERT_EQ(c.remove(sc), 0);
        ASSERT_FALSE(store.history().empty());
        const tb::SubclientPropertyOp& op = store.history().back();
        EXPECT_EQ(op.slot, 7);
        EXPECT_EQ(op.name, c.name);
        EXPECT_EQ(op.type, c.type);
        EXPECT_EQ(op.value, "");
        EXPECT_EQ(op.preservePIT, c.preservePIT);
        // Even the removers that send the flag off leave the object's own flag on.
        EXPECT_TRUE(sc.getPreservePIT());
        EXPECT_EQ(stored(c.name), nullptr);
    }
    // Exactly one removal call per case, so no remover sends more than one.
    EXPECT_EQ(count<7>(), static_cast<int>(sizeof(cases) / sizeof(cases[0])));
}

// A bool getter reads "", a text beginning with '0' and "false" as false,
// anything else as true.
TEST_F(SubclientPropertiesTest, BoolGettersReadTheStoredText)
{
    // Only the exact lower-case "false" counts as false; "False" is read as true. Any text
    // starting with '0' is false.
    const std::pair<const char*, bool> cases[] = {{"", false},     {"0", false},    {"0abc", false}, {"false", false},
                                                  {"False", true}, {"1", true},     {"yes", true},   {"2", true}};
    // Each case uses a new id, so no row from an earlier case is read.
    unsigned long id = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ++id;
        store.put(id, "Recall Link Body", 2, c.first);
        store.put(id, "use SCP filters", 2, c.first);
        Subclient sc(id);
        // The output starts as the opposite of the expected value, so a getter that did not write
        // it would fail the check.
        bool v = !c.second;
        ASSERT_EQ(sc.isRecallLinkBody(v, nullptr), 0);
        EXPECT_EQ(v, c.second);
        v = !c.second;
        ASSERT_EQ(sc.isUseSCPFilters(v, nullptr), 0);  // default true: the stored text wins
        EXPECT_EQ(v, c.second);
    }
}

// ---------------------------------------------------------------- text forms

// Every table row is walked in SubclientRows_test.cpp. Here: values at the
// edges of their text form, and the range-checked setters written by hand,
// each stored under its name and code and read back the same.
TEST_F(SubclientPropertiesTest, EdgeValuesAndHandWrittenSettersRoundTrip)
{
    // The get member returns the value as text and passes the status out through its int&
    // argument.
    struct Case {
        const char* label;
        std::function<int(Subclient&)> set;
        const char* name;
        unsigned long code;
        std::string written;
        std::function<std::string(Subclient&, int&)> get;
    };
// EDGE uses the setter's name as the trace label, and declares a value-initialized variable of
// type T that it reads through the getter.
#define EDGE(setter, value, name, code, written, T, getter)                                          \
    Case{#setter, [](Subclient& s) { return s.setter(value, nullptr); }, name, code, written,        \
         [](Subclient& s, int& status) { T v{}; status = s.getter(v, nullptr); return text(v); }}
    const Case cases[] = {
        EDGE(setOldDataArchiveGroup, ULONG_MAX, "last data SP", 10, "18446744073709551615", unsigned long,
             getOldDataArchiveGroup),
        EDGE(setRetentionTime, -3, "retention time", 7, "-3", int, getRetentionTime),
        EDGE(setMaxNumberOfStreamsForSnapBkup, -2, "sys:nStreamsSnapBackup", 7, "-2", int,
             getMaxNumberOfStreamsForSnapBkup),
        EDGE(setLastBkupStartForSPChange, -5, "sys:last full start with SP Change", 10, "-5", int,
             getLastBkupStartForSPChange),
        EDGE(setUNCPathUserName, std::string("DOM\\u"), "UNCPath user name", 1, "DOM\\u", std::string,
             getUNCPathUserName),
        EDGE(setUNCPathPassword, std::string(" p@ss wd\t"), "UNCPath password", 1, " p@ss wd\t", std::string,
             getUNCPathPassword),
        EDGE(setPrePostUserPassword, std::string("\x01 s3cr+t "), "prepost password", 1, "\x01 s3cr+t ",
             std::string, getPrePostUserPassword),
        EDGE(setUserDescription, std::string("a  b "), "User Description", 1, "a  b ", std::string,
             getUserDescription),
        EDGE(setUseCMUser, 3, "Use Credential Record", 7, "3", int, getUseCMUser),
        EDGE(setUsePrePostUser, 2, "use prepost username", 7, "2", int, getUsePrePostUser),
        EDGE(setSingleInstancingOption, 2UL, "Single Instancing Option", 7, "2", unsigned long,
             getSingleInstancingOption),
    };
#undef EDGE
    // Each case gets its own newly registered subclient, so exactly one row must appear after the
    // setter runs.
    unsigned long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++id;
        store.addSubclient({id, "s", "", 0, 0, 0, 0});
        Subclient sc(id);
        ASSERT_EQ(c.set(sc), 0);
        ASSERT_EQ(store.properties(id).size(), 1u);
        const tb::StoredProperty& p = store.properties(id)[0];
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.type, c.code);
        EXPECT_EQ(p.value, c.written);
        // A fresh Subclient must load the row from the store, which proves the text written can be
        // read back.
        Subclient reread(id);
        int status = -1;
        EXPECT_EQ(c.get(reread, status), c.written);
        EXPECT_EQ(status, 0);
    }
}

// ---------------------------------------------------------------- settings that do more

TEST_F(SubclientPropertiesTest, PlanParentEntityIsWrittenWholeOrNotAtAll)
{
    Subclient sc(7);
    int type = 0, id = 0, plan = 0;
    // When no parent entity is stored, both outputs become -1.
    ASSERT_EQ(sc.getPlanParentEntity(type, id, nullptr), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(id, -1);

    // The failure queue answers each write in turn, so the set below makes two writes and the
    // second one fails.
    store.fail(6, 0);  // the first write passes, the second fails
    store.fail(6, 0x21, "second failed");
    Subclient other(7);
    EXPECT_EQ(other.setPlanParentEntity(3, 4, nullptr), 0x21);
    EXPECT_EQ(other.getErrorString(), "second failed");
    // The failed set leaves no parent entity type row in the store.
    EXPECT_EQ(stored("Associated Plan Parent EntityType"), nullptr);

    ASSERT_EQ(sc.setPlanParentEntity(3, 4, nullptr), 0);
    EXPECT_EQ(value("Associated Plan Parent EntityType"), "3");
    EXPECT_EQ(value("Associated Plan Parent EntityId"), "4");
    ASSERT_EQ(sc.getPlanParentEntity(type, id, nullptr), 0);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(id, 4);
    // Removing the parent entity removes both of its rows.
    ASSERT_EQ(sc.removePlanParentEntity(nullptr), 0);
    EXPECT_TRUE(store.properties(7).empty());

    store.put(7, "Associated DC Plan", 7, "9");
    Subclient dc(7);
    type = id = 0;
    // The DC plan id is read from its own row; the parent entity outputs still get -1 when none is
    // stored.
    ASSERT_EQ(dc.getDCPlanID(plan, type, id, nullptr), 0);
    EXPECT_EQ(plan, 9);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(id, -1);
}

TEST_F(SubclientPropertiesTest, IndexingStatusIsStoredAsItsInt)
{
    Subclient sc(7);
    // A value cast from a plain int is stored as that int's text.
    ASSERT_EQ(sc.setAdvancedIndexingStatus(static_cast<App::Indexingstatus>(4), nullptr), 0);
    EXPECT_EQ(value("Advanced indexing status"), "4");
    App::Indexingstatus st{};
    ASSERT_EQ(sc.getAdvancedIndexingStatus(st, nullptr), 0);
    EXPECT_EQ(static_cast<int>(st), 4);
}

TEST_F(SubclientPropertiesTest, UncPasswordReadsWhateverTypeCodeItHas)
{
    // The name's case and type code 124 differ from what the setter writes, and the getter still
    // returns the raw value.
    store.put(7, "uncpath PASSWORD", 124, "x\x15y");
    Subclient sc(7);
    std::string pwd;
    ASSERT_EQ(sc.getUNCPathPassword(pwd, nullptr), 0);
    EXPECT_EQ(pwd, "x\x15y");
}

TEST_F(SubclientPropertiesTest, VorticDefaultFollowsReleaseAndDdbFlag)
{
    struct Case {
        const char* release;  // null: not stored
        const char* ddb;
        bool expected;
    } cases[] = {{"16", "1", true}, {"16", nullptr, false}, {"15", "1", false}, {nullptr, "1", false}};
    unsigned long id = 50;
    for (const Case& c : cases) {
        ++id;
        // A null field means that row is not put at all.
        if (c.release) store.put(id, "Client Release ID", 10, c.release);
        if (c.ddb) store.put(id, "DDB Backup", 2, c.ddb);
        Subclient sc(id);
        bool on = !c.expected;
        ASSERT_EQ(sc.isUseVORTIC(on, nullptr), 0);
        EXPECT_EQ(on, c.expected) << (c.release ? c.release : "-");
    }
    // A stored "Use VORTIC" value beats the default that the release and DDB rows would give.
    store.put(60, "Use VORTIC", 2, "0");
    store.put(60, "Client Release ID", 10, "20");
    store.put(60, "DDB Backup", 2, "1");
    Subclient stored0(60);
    bool on = true;
    ASSERT_EQ(stored0.isUseVORTIC(on, nullptr), 0);
    EXPECT_FALSE(on);
    // Clearing writes "0" rather than removing the row.
    ASSERT_EQ(stored0.clearUseVORTIC(nullptr), 0);
    EXPECT_EQ(store.find(60, "Use VORTIC")->value, "0");
}

TEST_F(SubclientPropertiesTest, GlobalFilterSwitchesExcludeEachOther)
{
    Subclient sc(7);
    // Turning one switch on also writes the other one as "0".
    ASSERT_EQ(sc.setUseGlobalFilters(true, nullptr), 0);
    EXPECT_EQ(value("use global filters"), "1");
    EXPECT_EQ(value("use zs setting for global filters"), "0");
    ASSERT_EQ(sc.setUseZSSettingForGlobalFilters(true, nullptr), 0);
    EXPECT_EQ(value("use global filters"), "0");
    EXPECT_EQ(value("use zs setting for global filters"), "1");
    const size_t before = store.history().size();
    // Turning a switch off writes only that switch, one history entry.
    ASSERT_EQ(sc.setUseGlobalFilters(false, nullptr), 0);
    EXPECT_EQ(store.history().size(), before + 1);

    // If the write fails, the other switch keeps its stored "1".
    store.fail(6, 0x12);
    EXPECT_EQ(sc.setUseGlobalFilters(true, nullptr), 0x12);
    EXPECT_EQ(value("use zs setting for global filters"), "1");
}

TEST_F(SubclientPropertiesTest, PreAndPostCommandsAreStoredExactly)
{
    Subclient sc(7);
    const std::string cmd = "/opt/run.sh -u admin -p 's3cr3t' \"x\"  ";
    int change = 0;
    // The row name is "sys:pre " plus the label, and the second add replaces the first command.
    ASSERT_EQ(sc.addPreCommand("PreBackup", "first", nullptr, &change), 0);
    ASSERT_EQ(sc.addPreCommand("PreBackup", cmd, nullptr, &change), 0);
    ASSERT_NE(stored("sys:pre PreBackup"), nullptr);
    EXPECT_EQ(stored("sys:pre PreBackup")->type, 1u);
    std::string out;
    ASSERT_EQ(sc.getPreCommand("PreBackup", out, nullptr), 0);
    EXPECT_EQ(out, cmd);
    // Without a change indicator no change is reported and no change-time row is written.
    EXPECT_EQ(change, 0);  // no change reported
    EXPECT_EQ(stored("last pre cmd change"), nullptr);

    // The post prefix is used whatever the label says.
    ASSERT_EQ(sc.addPostCommand("PreBackup", "post", nullptr, nullptr), 0);
    EXPECT_EQ(value("sys:post PreBackup"), "post");
    out = "x";
    // A command that is not stored reads as empty text with status 0.
    ASSERT_EQ(sc.getPostCommand("PostSnap", out, nullptr), 0);
    EXPECT_EQ(out, "");

    // A reported change records the time of the change.
    store.put(7, "sys:post PostLog", 1, "old");
    // Once the subclient's change indicator is set, a removal with a change pointer reports the
    // post-command change type. It also stores the current time, under type code 10, with the flag
    // off.
    store.setChangeIndicator(7, YK_COMMAND_CHANGED_INDICATOR);
    const long before = ::time(nullptr);
    ASSERT_EQ(sc.delPostCommand("PostLog", nullptr, &change), 0);
    EXPECT_EQ(change, YK_CHANGE_TYPE_POST_COMMAND);
    EXPECT_EQ(stored("sys:post PostLog"), nullptr);
    ASSERT_NE(stored("last post cmd change"), nullptr);
    EXPECT_GE(std::stol(value("last post cmd change")), before);
    EXPECT_EQ(stored("last post cmd change")->type, 10u);
    EXPECT_FALSE(store.history().back().preservePIT);

    // Without a pointer only the removal happens.
    store.setChangeIndicator(7, YK_COMMAND_CHANGED_INDICATOR);
    const size_t ops = store.history().size();
    ASSERT_EQ(sc.delPreCommand("PreBackup", nullptr, nullptr), 0);
    EXPECT_EQ(store.history().size(), ops + 1);

    // A failed write reports nothing.
    change = 5;
    // After a failed add, the caller's change value is left as it was.
    store.fail(6, 0x13);
    EXPECT_EQ(sc.addPreCommand("PreLog", "x", nullptr, &change), 0x13);
    EXPECT_EQ(change, 5);

    // Commands and their credentials never reach the log.
    EXPECT_EQ(logText().find("s3cr3t"), std::string::npos);
}

TEST_F(SubclientPropertiesTest, RangeCheckedSwitches)
{
    Subclient sc(7);
    // Values 1, -1 and 4 are refused; 0 and 3 (the EDGE case) are accepted.
    for (int bad : {1, -1, 4}) {
        EXPECT_EQ(sc.setUseCMUser(bad, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(sc.getErrorString(), "Invalid data.");
    }
    for (int bad : {-1, 3}) EXPECT_EQ(sc.setUsePrePostUser(bad, nullptr), YK_INVALID_DATA);
    EXPECT_EQ(sc.setSingleInstancingOption(3, nullptr), YK_INVALID_DATA);
    // The last refusal is kept as the object's status, and no refused value reached the backend.
    EXPECT_EQ(sc.getStatus(), YK_INVALID_DATA);
    EXPECT_EQ(writes(), 0);
    for (int ok : {0, 1, 2}) EXPECT_EQ(sc.setUsePrePostUser(ok, nullptr), 0);
    ASSERT_EQ(sc.setUseCMUser(3, nullptr), 0);
    // Clearing stores "0" under the same name rather than removing the row.
    ASSERT_EQ(sc.clearUseCMUser(nullptr), 0);
    EXPECT_EQ(value("Use Credential Record"), "0");
    ASSERT_EQ(sc.clearUsePrePostUser(nullptr), 0);
    EXPECT_EQ(value("use prepost username"), "0");
}

TEST_F(SubclientPropertiesTest, StreamsSpecials)
{
    store.put(7, "sys:nStreams", 7, "3");
    Subclient sc(7);
    int n = 0;
    // The Exchange stream getter and setter use the same "sys:nStreams" row, and default to 1 when
    // it is absent.
    ASSERT_EQ(sc.getMaxNumberOfStreamsExchange(n, nullptr), 0);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(sc.setMaxNumberOfStreamsExchange(6, nullptr), 0);
    ASSERT_EQ(sc.getMaxNumberOfStreamsExchange(n, nullptr), 0);
    EXPECT_EQ(n, 6);
    Subclient none(8);
    ASSERT_EQ(none.getMaxNumberOfStreamsExchange(n, nullptr), 0);
    EXPECT_EQ(n, 1);

    bool isSet = true;
    // An absent row gives YK_PROP_NOT_FOUND and false.
    EXPECT_EQ(none.isUseMultipleStreamsWithinDriveSet(isSet, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(isSet);
    // After a write, even of false, the check answers true: it reports whether the row exists, not
    // its value.
    ASSERT_EQ(none.setUseMultipleStreamsWithinDrive(false, nullptr), 0);
    EXPECT_EQ(none.isUseMultipleStreamsWithinDriveSet(isSet, nullptr), 0);
    EXPECT_TRUE(isSet);
}

TEST_F(SubclientPropertiesTest, BackupReferenceTimes)
{
    Subclient sc(7);
    BackupRefTime t(0);
    // An absent time gives 0, and the output takes the requested backup type.
    ASSERT_EQ(sc.getBackupTime(YK_BACKUP_TYPE_INCR, t, nullptr), 0);
    EXPECT_EQ(t.toUnixTime(), 0L);
    EXPECT_EQ(t.getBackupType(), YK_BACKUP_TYPE_INCR);

    // Unsupported types are refused without touching the output and without changing the object's
    // status.
    for (int bad : {3, 8, 0x200000}) {
        BackupRefTime keep(9, YKDate(123L));
        EXPECT_EQ(sc.getBackupTime(bad, keep, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(keep.getBackupType(), 9);
        EXPECT_EQ(keep.toUnixTime(), 123L);
        EXPECT_EQ(sc.getStatus(), 0);
    }

    // A full time goes to its name and to the turbo name, flag off for both;
    // times past the 32-bit range come back whole.
    const long when = 5000000000L;
    BackupRefTime full(YK_BACKUP_TYPE_FULL, YKDate(when));
    ASSERT_EQ(sc.addBackupTime(full, nullptr), 0);
    EXPECT_EQ(value("sys:last full"), "5000000000");
    EXPECT_EQ(stored("sys:last full")->type, 8u);
    EXPECT_EQ(value("turbo:last full"), "5000000000");
    // Both rows are written with the flag off, and the object's own flag is back on afterwards.
    for (const auto& op : store.history()) EXPECT_FALSE(op.preservePIT);
    EXPECT_TRUE(sc.getPreservePIT());
    BackupRefTime back(0);
    ASSERT_EQ(sc.getBackupTime(YK_BACKUP_TYPE_FULL, back, nullptr), 0);
    EXPECT_EQ(back.toUnixTime(), when);
    long turbo = 0;
    ASSERT_EQ(sc.getTurboReferenceTime(turbo, YK_BACKUP_TYPE_FULL, nullptr), 0);
    EXPECT_EQ(turbo, when);

    // Other types make no turbo copy.
    BackupRefTime diff(YK_BACKUP_TYPE_DIFF, YKDate(77L));
    ASSERT_EQ(sc.addBackupTime(diff, nullptr), 0);
    EXPECT_EQ(value("sys:last diff"), "77");
    // Three rows: the full time, its turbo copy, and the diff time, which has no copy.
    EXPECT_EQ(store.properties(7).size(), 3u);

    // A failed write is the answer, and no copy follows.
    const size_t ops = store.history().size();
    store.fail(6, 0x44, "no");
    BackupRefTime incr(YK_BACKUP_TYPE_INCR, YKDate(88L));
    // The failed write is returned directly, and neither the write nor a copy appears in the
    // history.
    EXPECT_EQ(sc.addBackupTime(incr, nullptr), 0x44);
    EXPECT_EQ(store.history().size(), ops);

    Subclient empty(8);
    // Copying a reference time that does not exist succeeds and writes nothing.
    EXPECT_EQ(empty.copyRefTime(YK_BACKUP_TYPE_FULL, nullptr), 0);
    EXPECT_TRUE(store.properties(8).empty());

    ASSERT_EQ(sc.removeBackupTime(YK_BACKUP_TYPE_FULL, nullptr), 0);
    EXPECT_EQ(stored("sys:last full"), nullptr);
    EXPECT_FALSE(store.history().back().preservePIT);
    EXPECT_EQ(sc.removeBackupTime(3, nullptr), YK_INVALID_DATA);
}

TEST_F(SubclientPropertiesTest, RemoveAfterCurrentJob)
{
    Subclient sc(7);
    // Type 2 here uses the "Remove Incr RefTime" row and stores the reason as its int.
    ASSERT_EQ(sc.removeBackupTimeAfterCurrentJob(2, static_cast<YKClearReason>(5), nullptr), 0);
    EXPECT_EQ(value("Remove Incr RefTime"), "5");
    YKClearReason r = YK_CLEAR_REASON_NONE;
    ASSERT_EQ(sc.isRemoveBackupTimeAfterCurrentJob(2, r, nullptr), 0);
    EXPECT_EQ(static_cast<int>(r), 5);
    ASSERT_EQ(sc.clearRemoveBackupTimeAfterCurrentJob(2, nullptr), 0);
    r = static_cast<YKClearReason>(9);
    // Once the row is cleared, the check returns YK_PROP_NOT_FOUND and leaves the caller's 9.
    EXPECT_EQ(sc.isRemoveBackupTimeAfterCurrentJob(2, r, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(static_cast<int>(r), 9);
    // Type 4 is refused.
    EXPECT_EQ(sc.removeBackupTimeAfterCurrentJob(4, r, nullptr), YK_INVALID_DATA);

    ASSERT_EQ(sc.setReasonForClearBackupTime(static_cast<YKClearReason>(3), nullptr), 0);
    ASSERT_EQ(sc.getReasonForClearBackupTime(r, nullptr), 0);
    EXPECT_EQ(static_cast<int>(r), 3);
}

TEST_F(SubclientPropertiesTest, CycleNumbers)
{
    Subclient sc(7);
    // With a job id the name gets "_" plus the id, and the row without a suffix stays unwritten.
    ASSERT_EQ(sc.setFullBackupCycleNum(42, 3UL, nullptr), 0);
    EXPECT_EQ(value("sys:full cycle num_42"), "3");
    EXPECT_EQ(stored("sys:full cycle num"), nullptr);
    ASSERT_EQ(sc.incrementFullBackupCycleNum(42, nullptr), 0);
    EXPECT_EQ(value("sys:full cycle num_42"), "4");

    // Incrementing an absent count starts from 0, so two increments store "2"; the version with a
    // job id starts its own row at 1.
    ASSERT_EQ(sc.incrementNonFullBackupCycleNum(nullptr), 0);
    ASSERT_EQ(sc.incrementNonFullBackupCycleNum(nullptr), 0);
    EXPECT_EQ(value("sys:non full cycle num"), "2");
    ASSERT_EQ(sc.incrementNonFullBackupCycleNum(9, nullptr), 0);
    EXPECT_EQ(value("sys:non full cycle num_9"), "1");

    unsigned long n = 5;
    // Absent archival and index cycle counts give YK_PROP_NOT_FOUND and leave the output at 5.
    EXPECT_EQ(sc.getArchivalCycleNum(n, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(sc.getNewIndexCycle(n, nullptr), YK_PROP_NOT_FOUND);
    ASSERT_EQ(sc.incrementArchivalCycleNum(nullptr), 0);
    EXPECT_EQ(value("Archival Cycle Num"), "1");
    ASSERT_EQ(sc.setNewIndexCycle(4, nullptr), 0);
    ASSERT_EQ(sc.getNewIndexCycle(n, nullptr), 0);
    EXPECT_EQ(n, 4u);

    // A failed read never overwrites a stored count.
    Subclient other(7);
    store.fail(5, 0x61);
    EXPECT_EQ(other.incrementFullBackupCycleNum(nullptr), 0x61);
    store.fail(5, 0x61);
    EXPECT_EQ(other.incrementArchivalCycleNum(nullptr), 0x61);
    EXPECT_EQ(value("Archival Cycle Num"), "1");
}

TEST_F(SubclientPropertiesTest, ChangeTimeStamps)
{
    Subclient sc(7);
    ChangeRefTime content(YK_CHANGE_TYPE_CONTENT, YKDate(1234L));
    // The content change type is stored under "last content change" as seconds.
    ASSERT_EQ(sc.setChangeTimeStamp(content, nullptr), 0);
    EXPECT_EQ(value("last content change"), "1234");
    ChangeRefTime read(YK_CHANGE_TYPE_CONTENT, YKDate(1L));
    ASSERT_EQ(sc.getChangeTimeStamp(read, nullptr), 0);
    EXPECT_EQ(read.toUnixTime(), 1234L);
    ChangeRefTime absent(YK_CHANGE_TYPE_DATA_ARCHIVE_GROUP, YKDate(1L));
    // A change type with no row reads as time 0 with status 0.
    ASSERT_EQ(sc.getChangeTimeStamp(absent, nullptr), 0);
    EXPECT_EQ(absent.toUnixTime(), 0L);
    ChangeRefTime bad(0x6000, YKDate(1L));
    // An unknown change type is refused.
    EXPECT_EQ(sc.setChangeTimeStamp(bad, nullptr), YK_INVALID_DATA);
}

TEST_F(SubclientPropertiesTest, SecondGroupSpecials)
{
    Subclient sc(7);
    bool flag = true;
    // An absent rule flag gives YK_PROP_NOT_FOUND and sets the output to false.
    EXPECT_EQ(sc.getIgnoreKorvelOperationRules(flag, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(flag);

    // The client id and the name share one stored value: an id written as 7 reads back as the name
    // "7", and the name "12" reads back as id 12.
    ASSERT_EQ(sc.setSRBootServerClientId(7, nullptr), 0);
    std::string name;
    ASSERT_EQ(sc.getSRBootServerName(name, nullptr), 0);
    EXPECT_EQ(name, "7");
    ASSERT_EQ(sc.setSRBootServerName("12", nullptr), 0);
    unsigned long id = 0;
    ASSERT_EQ(sc.getSRBootServerClientId(id, nullptr), 0);
    EXPECT_EQ(id, 12u);

    // Selector 1 writes the full failover row; the other selectors tried write the non-full row
    // with the given flag.
    ASSERT_EQ(sc.setFailOverToSPdataPaths(1, true, nullptr), 0);
    EXPECT_EQ(value("Full Failover to SP dataPaths"), "1");
    for (unsigned long selector : {0UL, 2UL, 64UL}) {
        ASSERT_EQ(sc.setFailOverToSPdataPaths(selector, selector == 64, nullptr), 0);
        EXPECT_EQ(value("Non-Full Failover to SP dataPaths"), selector == 64 ? "1" : "0");
    }

    // The stored "-1" read into an unsigned long wraps around to ULONG_MAX.
    store.put(8, "Content Indexing Word Count", 7, "-1");
    Subclient words(8);
    unsigned long count = 0;
    ASSERT_EQ(words.getContentIndexingWordCount(count, nullptr), 0);
    EXPECT_EQ(count, ULONG_MAX);

    const long before = ::time(nullptr);
    // The current time is stored with the flag off, so the value read back is at least the time
    // taken just before.
    ASSERT_EQ(sc.setVerifySyntheticFull(nullptr), 0);
    EXPECT_FALSE(store.history().back().preservePIT);
    long verified = 0;
    ASSERT_EQ(sc.getVerifySyntheticFull(verified, nullptr), 0);
    EXPECT_GE(verified, before);
    // The failed clear still leaves the object's flag on.
    store.fail(6, 0x71);
    EXPECT_EQ(sc.clearVerifySyntheticFull(nullptr), 0x71);
    EXPECT_TRUE(sc.getPreservePIT());
}

TEST_F(SubclientPropertiesTest, SnapCopyToTapeProxyList)
{
    Subclient sc(7);
    // As the stored text shows, a space is written as "+1", a plus as "+2", and the names are
    // joined with "?".
    ASSERT_EQ(sc.setSnapCopyToTapeProxyList({"proxy one", "a+b"}, nullptr), 0);
    EXPECT_EQ(value("Snap copy : proxy hosts"), "proxy+1one?a+2b");
    std::list<std::string> names{"mine"};
    // The getter appends to the list instead of replacing it, so "mine" stays first.
    ASSERT_EQ(sc.getSnapCopyToTapeProxyList(names, nullptr), 0);
    EXPECT_EQ(names, (std::list<std::string>{"mine", "proxy one", "a+b"}));

    // An empty list is stored as empty text, and reading it back adds no names.
    ASSERT_EQ(sc.setSnapCopyToTapeProxyList({}, nullptr), 0);
    EXPECT_EQ(value("Snap copy : proxy hosts"), "");
    names.clear();
    ASSERT_EQ(sc.getSnapCopyToTapeProxyList(names, nullptr), 0);
    EXPECT_TRUE(names.empty());

    // A single empty name is stored as the "`" marker, so it stays different from an empty list.
    ASSERT_EQ(sc.setSnapCopyToTapeProxyList({""}, nullptr), 0);
    EXPECT_EQ(value("Snap copy : proxy hosts"), "`");
    ASSERT_EQ(sc.getSnapCopyToTapeProxyList(names, nullptr), 0);
    EXPECT_EQ(names, (std::list<std::string>{""}));

    // The separator is not encoded: a name holding it comes back as two.
    ASSERT_EQ(sc.setSnapCopyToTapeProxyList({"a?b"}, nullptr), 0);
    EXPECT_EQ(value("Snap copy : proxy hosts"), "a?b");
    names.clear();
    ASSERT_EQ(sc.getSnapCopyToTapeProxyList(names, nullptr), 0);
    EXPECT_EQ(names, (std::list<std::string>{"a", "b"}));

    Subclient none(8);
    // With no stored row the list is left as it was.
    names = {"kept"};
    ASSERT_EQ(none.getSnapCopyToTapeProxyList(names, nullptr), 0);
    EXPECT_EQ(names, (std::list<std::string>{"kept"}));
}

TEST_F(SubclientPropertiesTest, BackupHostAndPairFields)
{
    Subclient sc(7);
    // Slot 14 sets the host to 99. The first answer is the fallback code and the second succeeds,
    // so the getter retries once and the retry goes off the normal road.
    backend().on<SCInterface, 14>([](unsigned long, unsigned long& host, std::string&, void*) { host = 99; });
    backend().answer<SCInterface, 14>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<SCInterface, 14>(0);
    unsigned long host = 0;
    ASSERT_EQ(sc.getBackupHost(host, nullptr), 0);
    EXPECT_EQ(host, 99u);
    ASSERT_EQ(count<14>(), 2);
    EXPECT_FALSE(scCalls<14>()[1].normalRoad);

    // Pair fields: the read always takes the object's own getter.
    unsigned long number = 0;
    std::string text, err;
    // The pair read goes straight to slot 15 off the normal road, passing the first argument and
    // the last number through as arguments 0 and 5.
    ASSERT_EQ(sc.getFRPairData(5, 10001, number, text, err, 77, nullptr), 0);
    const tb::Call read = scCalls<15>()[0];
    EXPECT_FALSE(read.normalRoad);
    EXPECT_EQ(read.arg<unsigned long>(0), 5u);
    EXPECT_EQ(read.arg<unsigned long>(5), 77u);

    // The pair write uses slot 16 through the DB writer API, and passes the bool through as
    // argument 5.
    ASSERT_EQ(sc.setFRPairData(5, 10002, 3, text, err, false, nullptr), 0);
    const tb::Call write = scCalls<16>()[0];
    EXPECT_TRUE(write.isDbWriterAPI);
    EXPECT_FALSE(write.arg<bool>(5));

    // When the interface is no longer served, the write fails with YK_GET_INTERFACE_FAILED. The
    // message goes into the caller's err string and the object's error string stays empty.
    backend().serve(SCInterfaceType, false);
    err.clear();
    EXPECT_EQ(sc.setFRPairData(5, 10002, 3, text, err, true, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(err, "get Interface failed");
    EXPECT_EQ(sc.getErrorString(), "");
}

// ---------------------------------------------------------------- symbolic links

class SymbolicLinksTest : public SubclientPropertiesTest {
protected:
    // Type code 124 marks a property as a link; its value joins the associations with the \x15
    // byte.
    void putLink(const std::string& link, const std::string& joined) { store.put(7, link, 124, joined); }
    std::vector<tb::SubclientPropertyOp> opsAfter(size_t n)
    {
        // Copies the history from index n on, so a test can look only at the operations it
        // started.
        return std::vector<tb::SubclientPropertyOp>(store.history().begin() + n, store.history().end());
    }
};

TEST_F(SymbolicLinksTest, ReadFillsTheMapFromLinkPropertiesOnly)
{
    // An empty value reads as a link with no associations; the type 1 row is not a link and is
    // skipped.
    putLink("/a", "x\x15y");
    putLink("/empty", "");
    store.put(7, "/other", 1, "not a link");
    Subclient sc(7);
    // Links already in the map and not stored are kept; a stored link replaces its entry.
    SymbolicLinkAssociations links{{"/kept", {"k"}}, {"/a", {"old"}}};
    ASSERT_EQ(sc.getSymbolicLinkContentAssociations(links, nullptr), 0);
    EXPECT_EQ(links.size(), 3u);
    EXPECT_EQ(links["/a"], (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(links["/empty"].empty());
    EXPECT_EQ(links["/kept"], (std::vector<std::string>{"k"}));

    Subclient failing(7);
    // A failed load returns its code and leaves the map exactly as it was.
    store.fail(5, 0x90);
    SymbolicLinkAssociations untouched{{"/z", {}}};
    EXPECT_EQ(failing.getSymbolicLinkContentAssociations(untouched, nullptr), 0x90);
    EXPECT_EQ(untouched.size(), 1u);
}

// Links whose names differ only in case are two links, each with its own
// associations; of two records of one name the first answers.
TEST_F(SymbolicLinksTest, ReadKeepsEveryLinkUnderItsOwnName)
{
    Subclient sc(7);
    // Callbacks fill the cache directly; the second "/a" record does not replace the first, and
    // the type 1 "/B" is not a link.
    sc.getPropertiesCallback("/a", 124, "lower", 0);
    sc.getPropertiesCallback("/A", 124, "upper", 0);
    sc.getPropertiesCallback("/a", 124, "again", 0);
    sc.getPropertiesCallback("/B", 1, "not a link", 0);
    sc.getPropertiesCallback("/b", 124, "link", 0);
    sc.setPropsInitialized();
    SymbolicLinkAssociations links;
    ASSERT_EQ(sc.getSymbolicLinkContentAssociations(links, nullptr), 0);
    const SymbolicLinkAssociations expected{
        {"/A", {"upper"}}, {"/a", {"lower"}}, {"/b", {"link"}}};
    EXPECT_EQ(links, expected);
    EXPECT_EQ(loads(), 0);
}

TEST_F(SymbolicLinksTest, UpdateMakesTheStoredLinksEqualTheMap)
{
    putLink("/same", "a\x15" "b");
    putLink("/changed", "a");
    putLink("/stale", "s");
    store.put(7, "/plain", 1, "text");
    Subclient sc(7);
    SymbolicLinkAssociations links{{"/same", {"a", "b"}}, {"/changed", {"b", "a"}}, {"/new", {"n"}}};
    // Links no longer in the map are removed first, one removal each. Then one write sends every
    // map link in map order, including the unchanged "/same".
    ASSERT_EQ(sc.updateSymbolicLinkAssociations(links, nullptr), 0);
    std::vector<tb::SubclientPropertyOp> ops = opsAfter(0);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].slot, 7);
    EXPECT_EQ(ops[0].name, "/stale");
    EXPECT_EQ(count<6>(), 1);  // one write with every link, in order
    EXPECT_EQ(ops[1].name, "/changed");
    EXPECT_EQ(ops[1].value, "b\x15" "a");
    EXPECT_EQ(ops[2].name, "/new");
    EXPECT_EQ(ops[2].type, 124u);
    EXPECT_EQ(ops[3].name, "/same");
    // Rows that are not links are never touched.
    EXPECT_EQ(value("/plain"), "text");
    EXPECT_EQ(stored("/stale"), nullptr);

    // The cache follows the write.
    SymbolicLinkAssociations read;
    // The cache is updated from the map, so the read matches it with no second load.
    ASSERT_EQ(sc.getSymbolicLinkContentAssociations(read, nullptr), 0);
    EXPECT_EQ(read, links);
    EXPECT_EQ(loads(), 1);
}

TEST_F(SymbolicLinksTest, EmptyMapRemovesEveryLinkThenWritesNothing)
{
    putLink("/a", "1");
    putLink("/b", "2");
    Subclient sc(7);
    // With an empty map each stored link is removed in its own call, and one write call still
    // follows.
    ASSERT_EQ(sc.updateSymbolicLinkAssociations({}, nullptr), 0);
    EXPECT_EQ(count<7>(), 2);
    ASSERT_EQ(count<6>(), 1);
    EXPECT_TRUE(store.properties(7).empty());
}

// The cache changes only after a successful write; a failed write leaves
// the cached associations as stored.
TEST_F(SymbolicLinksTest, FailedWriteLeavesTheCacheAsStored)
{
    putLink("/a", "old");
    Subclient sc(7);
    store.fail(6, 0x81, "write failed");
    // The write's code and message are returned and the cache is unchanged; the read is served
    // from the one earlier load.
    EXPECT_EQ(sc.updateSymbolicLinkAssociations({{"/a", {"new"}}}, nullptr), 0x81);
    EXPECT_EQ(sc.getErrorString(), "write failed");
    SymbolicLinkAssociations read;
    ASSERT_EQ(sc.getSymbolicLinkContentAssociations(read, nullptr), 0);
    EXPECT_EQ(read["/a"], (std::vector<std::string>{"old"}));
    EXPECT_EQ(loads(), 1);
}

TEST_F(SymbolicLinksTest, FailedRemovalIsReportedAndNothingIsWritten)
{
    putLink("/stale", "s");
    Subclient sc(7);
    // If the removal of a stale link fails, its code is returned before any write.
    store.fail(7, 0x82, "remove failed");
    EXPECT_EQ(sc.updateSymbolicLinkAssociations({{"/a", {"x"}}}, nullptr), 0x82);
    EXPECT_EQ(count<6>(), 0);
    EXPECT_EQ(value("/stale"), "s");
}

// Link names match exactly: a map link that differs from a stored one only
// in case replaces it under the map's spelling; other properties are never
// taken for links.
TEST_F(SymbolicLinksTest, NamesMatchByOneRule)
{
    putLink("/Dir", "a");
    store.put(7, "/text", 1, "plain");
    Subclient sc(7);
    // The stored "/Dir" is removed because "/dir" differs only in case. "/TEXT" is written as a
    // new link, and the type 1 "/text" is left alone.
    ASSERT_EQ(sc.updateSymbolicLinkAssociations({{"/dir", {"a"}}, {"/TEXT", {"t"}}}, nullptr), 0);
    std::vector<tb::SubclientPropertyOp> ops = opsAfter(0);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].slot, 7);
    EXPECT_EQ(ops[0].name, "/Dir");
    // Writes follow map order, and upper-case ASCII sorts first, so "/TEXT" comes before "/dir".
    EXPECT_EQ(ops[1].name, "/TEXT");
    EXPECT_EQ(ops[1].value, "t");
    EXPECT_EQ(ops[2].name, "/dir");
    EXPECT_EQ(ops[2].value, "a");
}

}  // namespace
