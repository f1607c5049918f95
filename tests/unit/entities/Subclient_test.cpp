// The subclient entity: construction, copy, record lookup and update, the
// roads to the subclient interface, the flags word.
#include <gtest/gtest.h>

#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

using tb::SubclientRecord;

// Shows the record fields without a back-end call.
class Probe : public Subclient {
public:
    using Subclient::Subclient;
    // These read the protected fields directly, so a check never triggers the lookup that the
    // public getters may start.
    unsigned long flags() const { return flags_; }
    const std::string& name() const { return name_; }
    const std::string& guid() const { return guid_; }
    unsigned long krpId() const { return krpId_; }
    unsigned long krpTime() const { return krpTime_; }
    unsigned long origKrId() const { return origKrId_; }
    // After a successful read lookedUp is set. After a setter it is modified, and update clears
    // modified again.
    bool lookedUp() const { return lookedUp_; }
    bool modified() const { return modified_; }
};

class SubclientTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        // Record 7 has name "docs", GUID "GUID-7", flags 0x1, KRP id 11, KRP time 12 and original
        // KR id 13, as LookupReadsOnceAndFillsTheRecord reads back.
        store.addSubclient({7, "docs", "GUID-7", 0x1, 11, 12, 13});
    }
};

TEST_F(SubclientTest, ConstructionByIdAndByGuid)
{
    Probe byId(7);
    EXPECT_EQ(byId.getSubclientId(), 7u);
    EXPECT_EQ(byId.getRefTime(), nullptr);
    // A new object keeps the point in time by default and has no reference time.
    EXPECT_TRUE(byId.getPreservePIT());
    unsigned long orig = 0;
    EXPECT_EQ(byId.getOrigKRId(orig, nullptr), 0);
    EXPECT_EQ(orig, 2u);  // no lookup for the starting value
    // count<2> counts reads by id and count<3> counts reads by GUID. Construction alone makes
    // neither.
    EXPECT_EQ(count<2>() + count<3>(), 0);

    // An object built from a GUID has id 0 until its first read. getSubclientName reads by GUID
    // and fills in id 7 from the record.
    Probe byGuid(std::string("GUID-7"));
    EXPECT_EQ(byGuid.getSubclientId(), 0u);
    std::string name;
    ASSERT_EQ(byGuid.getSubclientName(name, nullptr), 0);
    EXPECT_EQ(name, "docs");
    EXPECT_EQ(byGuid.getSubclientId(), 7u);
    EXPECT_EQ(count<3>(), 1);
    EXPECT_EQ(scCalls<3>()[0].arg<std::string>(0), "GUID-7");

    // Once the id is known the record is read by id.
    ASSERT_EQ(byGuid.setSubclientId(7), 0);
    ASSERT_EQ(byGuid.lookup(nullptr), 0);
    EXPECT_EQ(count<2>(), 1);

    // Neither id nor GUID: read by id 0.
    Probe none(0);
    // With id 0 and no GUID the read still goes out by id and answers YK_SUBCLIENT_NOT_FOUND.
    EXPECT_EQ(none.lookup(nullptr), YK_SUBCLIENT_NOT_FOUND);
    EXPECT_EQ(scCalls<2>().back().arg<unsigned long>(0), 0u);
}

TEST_F(SubclientTest, LookupReadsOnceAndFillsTheRecord)
{
    Probe sc(7);
    int ctx = 0;
    // The second lookup finds the record already read and makes no call. The context pointer
    // reaches the back end unchanged, over the normal road, with the local database allowed and
    // not as a writer call.
    ASSERT_EQ(sc.lookup(&ctx), 0);
    ASSERT_EQ(sc.lookup(&ctx), 0);
    ASSERT_EQ(count<2>(), 1);
    const tb::Call call = scCalls<2>()[0];
    EXPECT_EQ(call.ctx, &ctx);
    EXPECT_TRUE(call.normalRoad);
    EXPECT_TRUE(call.allowLocalDb);
    EXPECT_FALSE(call.isDbWriterAPI);
    EXPECT_EQ(sc.name(), "docs");
    EXPECT_EQ(sc.guid(), "GUID-7");
    EXPECT_EQ(sc.flags(), 0x1u);
    EXPECT_EQ(sc.krpId(), 11u);
    EXPECT_EQ(sc.krpTime(), 12u);
    EXPECT_EQ(sc.origKrId(), 13u);

    unsigned long v = 0;
    EXPECT_EQ(sc.getKRPid(v, nullptr), 0);
    EXPECT_EQ(v, 11u);
    EXPECT_EQ(sc.getKRPtime(v, nullptr), 0);
    EXPECT_EQ(v, 12u);

    // setSubclientId clears the read state even when the id is unchanged, so the next lookup reads
    // again.
    sc.setSubclientId(7);
    ASSERT_EQ(sc.lookup(nullptr), 0);
    EXPECT_EQ(count<2>(), 2);
}

// A failed lookup leaves no partial values behind, even when the back end
// wrote its out-arguments before it failed.
TEST_F(SubclientTest, FailedLookupLeavesTheRecordAsItWas)
{
    Probe sc(7);
    // The final true has the back end fill its out-arguments before failing. The object keeps its
    // starting values anyway: empty name and GUID, flags 0, and original KR id 2.
    store.fail(2, 0x1234, "no such thing", true);
    EXPECT_EQ(sc.lookup(nullptr), 0x1234);
    EXPECT_EQ(sc.getErrorString(), "no such thing");
    EXPECT_FALSE(sc.lookedUp());
    EXPECT_EQ(sc.name(), "");
    EXPECT_EQ(sc.guid(), "");
    EXPECT_EQ(sc.flags(), 0u);
    EXPECT_EQ(sc.krpId(), 0u);
    EXPECT_EQ(sc.origKrId(), 2u);

    bool flag = true;
    store.fail(2, 0x1234);
    // Getters that need the record return the read's error code and leave their out-argument
    // alone.
    EXPECT_EQ(sc.isHidden(flag, nullptr), 0x1234);
    EXPECT_TRUE(flag);  // untouched
}

TEST_F(SubclientTest, FallbackRepeatsThroughTheDirectRoadBounded)
{
    Probe sc(7);
    // One fallback answer on the normal road makes the read repeat once over the direct road,
    // which then succeeds, so the caller sees 0.
    store.fail(2, YK_APPMGR_LQSDB_NET_FALLBACK);
    ASSERT_EQ(sc.lookup(nullptr), 0);
    std::vector<tb::Call> calls = scCalls<2>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].normalRoad);
    EXPECT_FALSE(calls[1].normalRoad);

    Probe again(7);
    // With ten fallbacks queued, the read stops after the first call plus
    // YK_MAX_NET_FALLBACK_REPEATS repeats. It returns the fallback code and stays not looked up.
    // The extra 2 are the calls from the first object.
    for (int i = 0; i < 10; ++i) store.fail(2, YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(again.lookup(nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<2>(), 2 + 1 + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_FALSE(again.lookedUp());

    // Writes never repeat.
    store.fail(4, YK_APPMGR_LQSDB_NET_FALLBACK);
    // Kind 4 is the record write. A fallback answer there is returned as it is, after a single
    // call.
    EXPECT_EQ(sc.setSubclientName("other", nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<4>(), 1);
}

TEST_F(SubclientTest, SwitchOffTakesTheObjectsOwnGetter)
{
    // With the switch on, even the first read skips the normal road and goes through the object's
    // own getter.
    setAppMgrGetInterfaceDisabled(true);
    Probe sc(7);
    ASSERT_EQ(sc.lookup(nullptr), 0);
    EXPECT_FALSE(scCalls<2>()[0].normalRoad);
}

TEST_F(SubclientTest, NoBackEndAnswersGetInterfaceFailed)
{
    // Refusing the interface makes each operation answer YK_GET_INTERFACE_FAILED with that error
    // text, before any out-argument is touched.
    backend().serve(SCInterfaceType, false);
    Probe sc(7);
    std::string name = "kept";
    EXPECT_EQ(sc.getSubclientName(name, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_EQ(name, "kept");

    // The legacy road reports its own getter's failure.
    setAppMgrGetInterfaceDisabled(true);
    unsigned long number = 0;
    std::string text, err;
    // The pair-data request takes the legacy getter: it answers the failure, leaves no interface
    // pointer and writes the same text to the log.
    EXPECT_EQ(sc.getFRPairData(7, 10001, number, text, err, 0, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getSCInterface(), nullptr);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_NE(logText().find("get Interface failed"), std::string::npos);
}

TEST_F(SubclientTest, UpdateWithoutLookupSendsNothing)
{
    Probe sc(7);
    // Without a prior lookup, update logs the two L1 lines and returns 0 without a write.
    EXPECT_EQ(sc.update(nullptr), 0);
    EXPECT_EQ(count<4>(), 0);
    const std::string log = logText();
    EXPECT_NE(log.find("L1 [Subclient::update] Subclient object is getting modified without having initilized."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("L1 [Subclient::update] No update will be done on Subclient Object."), std::string::npos);

    // Without a back end the fetch's failure is the answer; still nothing is sent.
    backend().serve(SCInterfaceType, false);
    // update still fetches the interface first, so a missing back end turns into its failure code.
    EXPECT_EQ(sc.update(nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_EQ(count<4>(), 0);
}

TEST_F(SubclientTest, UpdateSendsTheRecordAndRereadsOnlyOnTheRuvadare)
{
    Probe sc(7);
    ASSERT_EQ(sc.lookup(nullptr), 0);
    // These setters only change memory and mark the object modified. The write happens at update.
    sc.setKRPid(21);
    sc.setKRPtime(22);
    EXPECT_TRUE(sc.modified());
    int ctx = 0;
    ASSERT_EQ(sc.update(&ctx), 0);
    ASSERT_EQ(count<4>(), 1);
    const tb::Call call = scCalls<4>()[0];
    // The write carries id 7, the name read from the record, flags 1 and the new KRP id and time.
    // It goes as a writer call with the local database off, and the caller's context is passed
    // through.
    EXPECT_EQ(call.arg<unsigned long>(0), 7u);
    EXPECT_EQ(call.arg<std::string>(1), "docs");
    EXPECT_EQ(call.arg<int>(3), 1);
    EXPECT_EQ(call.arg<unsigned long>(4), 21u);
    EXPECT_EQ(call.arg<unsigned long>(5), 22u);
    EXPECT_EQ(call.ctx, &ctx);
    EXPECT_TRUE(call.isDbWriterAPI);
    EXPECT_FALSE(call.allowLocalDb);
    EXPECT_FALSE(sc.modified());
    std::string name;
    sc.getSubclientName(name, nullptr);
    EXPECT_EQ(count<2>(), 1);  // not on the Ruvadare: still looked up
}

TEST_F(SubclientTest, UpdateOnTheRuvadareRereadsTheRecord)
{
    // Platform type 1 puts the object on the Ruvadare. There update also drops the read state, so
    // the next getter reads the record again.
    setPlatformType(1);
    Probe sc(7);
    ASSERT_EQ(sc.lookup(nullptr), 0);
    ASSERT_EQ(sc.update(nullptr), 0);
    std::string name;
    ASSERT_EQ(sc.getSubclientName(name, nullptr), 0);
    EXPECT_EQ(count<2>(), 2);
}

TEST_F(SubclientTest, SetSubclientName)
{
    Probe sc(7);
    // A name equal to the stored one sends nothing. A different name sends one write, and the
    // store then holds it.
    EXPECT_EQ(sc.setSubclientName("docs", nullptr), 0);
    EXPECT_EQ(count<4>(), 0);

    EXPECT_EQ(sc.setSubclientName("mail", nullptr), 0);
    ASSERT_EQ(count<4>(), 1);
    EXPECT_EQ(scCalls<4>()[0].arg<std::string>(1), "mail");
    EXPECT_EQ(store.record(7)->name, "mail");

    // A refused write returns the back end's code and text, and the object keeps the last name
    // that was written.
    store.fail(4, 0x99, "refused");
    EXPECT_EQ(sc.setSubclientName("other", nullptr), 0x99);
    EXPECT_EQ(sc.getErrorString(), "refused");
    std::string name;
    sc.getSubclientName(name, nullptr);
    EXPECT_EQ(name, "mail");

    // Only the default subclient may be called "default".
    EXPECT_EQ(sc.setSubclientName("Default", nullptr), -1);
    EXPECT_EQ(sc.getErrorString(), "");
    EXPECT_EQ(sc.getStatus(), 0);
    EXPECT_EQ(count<4>(), 2);
    // Once setDefaultSubclient has written the YK_SC_FLAG_DEFAULT bit, the same name is accepted.
    ASSERT_EQ(sc.setDefaultSubclient(nullptr), 0);
    EXPECT_EQ(sc.setSubclientName("Default", nullptr), 0);
    EXPECT_EQ(store.record(7)->name, "Default");
    EXPECT_EQ(store.record(7)->flags & YK_SC_FLAG_DEFAULT, YK_SC_FLAG_DEFAULT);
}

TEST_F(SubclientTest, RecordFieldAccessors)
{
    Probe sc(7);
    unsigned long v = 99;
    // A value set in memory is served without reading the record.
    sc.setKRPid(5);
    EXPECT_EQ(sc.getKRPid(v, nullptr), 0);
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(count<2>(), 0);

    // OrigKRId 0 means not read: the record is looked up.
    sc.setOrigKRId(0);
    EXPECT_EQ(sc.getOrigKRId(v, nullptr), 0);
    EXPECT_EQ(v, 13u);
    EXPECT_EQ(count<2>(), 1);

    std::string guid;
    // The GUID getter serves the GUID already known from construction, since no read is counted
    // here.
    EXPECT_EQ(sc.getGUIDStr(guid, nullptr), 0);
    EXPECT_EQ(guid, "GUID-7");
    EXPECT_EQ(sc.setGUIDStr("GUID-7", nullptr), 0);
    EXPECT_EQ(count<4>(), 0);
    // Surrounding spaces are trimmed, so "  GUID-8 " is stored and written as "GUID-8". An
    // unchanged GUID sends nothing.
    EXPECT_EQ(sc.setGUIDStr("  GUID-8 ", nullptr), 0);
    EXPECT_EQ(sc.guid(), "GUID-8");
    EXPECT_EQ(count<4>(), 1);
    store.fail(4, 0x55);
    // A failed GUID write returns the code and keeps the previous GUID in memory.
    EXPECT_EQ(sc.setGUIDStr("GUID-9", nullptr), 0x55);
    EXPECT_EQ(sc.guid(), "GUID-8");
}

TEST_F(SubclientTest, CopyAndAssignment)
{
    Probe sc(7);
    ASSERT_EQ(sc.lookup(nullptr), 0);
    // The reference time is stored as a YKDate one million seconds after the Unix epoch.
    YKDate when(1000000L);
    sc.setRefTime(when);

    // The copy carries the record fields its looked-up flag vouches for.
    auto copy = std::make_unique<Probe>(sc);
    EXPECT_TRUE(copy->lookedUp());
    EXPECT_EQ(copy->krpId(), 11u);
    EXPECT_EQ(copy->krpTime(), 12u);
    EXPECT_EQ(copy->origKrId(), 13u);
    unsigned long v = 0;
    EXPECT_EQ(copy->getKRPid(v, nullptr), 0);
    EXPECT_EQ(v, 11u);
    ASSERT_NE(copy->getRefTime(), nullptr);
    // The copy owns a separate date of the same value, not the source's pointer.
    EXPECT_NE(copy->getRefTime(), sc.getRefTime());
    EXPECT_EQ(copy->getRefTime()->toUnixTime(), 1000000L);

    Probe target(8);
    target.setRefTime(YKDate(5L));
    // target's failed lookup sets its status to 0x77. The assignment below keeps that status while
    // taking id, record fields and reference time.
    store.fail(2, 0x77);
    EXPECT_EQ(target.lookup(nullptr), 0x77);
    target = *copy;
    // The copy is destroyed before the checks, so target's reference time must be its own date.
    copy.reset();
    EXPECT_EQ(target.getSubclientId(), 7u);
    EXPECT_EQ(target.getStatus(), 0x77);  // the target's status stays
    EXPECT_EQ(target.krpId(), 11u);
    EXPECT_EQ(target.origKrId(), 13u);
    ASSERT_NE(target.getRefTime(), nullptr);
    EXPECT_EQ(target.getRefTime()->toUnixTime(), 1000000L);

    Subclient& self = target;
    // Assigning an object to itself through a base reference keeps its date usable.
    target = static_cast<const Probe&>(self);
    EXPECT_EQ(target.getRefTime()->toUnixTime(), 1000000L);
    // The two reads are sc's lookup and target's failed one. Copying and assigning read nothing.
    EXPECT_EQ(count<2>(), 2);
}

TEST_F(SubclientTest, CreateDefaults)
{
    Probe sc(7);
    std::string text = "x";
    // Kind 3 clears the text and writes nothing.
    EXPECT_EQ(sc.createDefaults(3, text, nullptr), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(writes(), 0);

    // Kind 5 stores "use prepost username" as "1".
    EXPECT_EQ(sc.createDefaults(5, text, nullptr), 0);
    ASSERT_NE(store.find(7, "use prepost username"), nullptr);
    EXPECT_EQ(store.find(7, "use prepost username")->value, "1");

    // When the property write fails, createDefaults returns the code and puts the back end's error
    // text into the out-string.
    store.fail(6, 0x42, "no space");
    EXPECT_EQ(sc.createDefaults(5, text, nullptr), 0x42);
    EXPECT_EQ(text, "no space");
}

// ---------------------------------------------------------------- flags word

// Every flag row (test, set, clear; Deferred and Immediate) is walked with
// the table in SubclientRows_test.cpp.

TEST_F(SubclientTest, ImmediateFlagFailureRestoresOnlyItsBit)
{
    Probe sc(7);
    ASSERT_EQ(sc.setHidden(nullptr), 0);  // deferred, in memory only
    store.fail(4, 0x31, "locked");
    // setHidden only changed memory. The immediate set fails, rolls back just its own bit and
    // keeps the hidden bit.
    EXPECT_EQ(sc.setCommandLineSubclient(nullptr), 0x31);
    EXPECT_EQ(sc.getErrorString(), "locked");
    EXPECT_EQ(sc.flags(), 0x1u | YK_SC_FLAG_HIDDEN);
    bool on = true;
    sc.isCommandLineSubclient(on, nullptr);
    EXPECT_FALSE(on);

    // One update carries every change made before it.
    ASSERT_EQ(sc.setCommandLineSubclient(nullptr), 0);
    // The stored word holds the hidden bit too, though setHidden never wrote by itself.
    EXPECT_EQ(store.record(7)->flags, 0x1u | YK_SC_FLAG_HIDDEN | YK_SC_FLAG_COMMAND_LINE);
}

TEST_F(SubclientTest, SharedBitsServeBothFlags)
{
    Probe sc(7);
    bool on = false;
    // Log command line and SRM discovery share their bits. Setting one reads back as the other,
    // and clearing SRM discovery clears log command line.
    ASSERT_EQ(sc.setLogCommandLineSubclient(nullptr), 0);
    sc.isSRMdiscoverySubclient(on, nullptr);
    EXPECT_TRUE(on);
    ASSERT_EQ(sc.clearSRMdiscoverySubclient(nullptr), 0);
    sc.isLogCommandLineSubclient(on, nullptr);
    EXPECT_FALSE(on);

    // The mining set turns on YK_SC_FLAG_USER_CENTRIC.
    ASSERT_EQ(sc.setMiningSubclient(nullptr), 0);
    EXPECT_EQ(sc.flags() & YK_SC_FLAG_USER_CENTRIC, YK_SC_FLAG_USER_CENTRIC);
}

TEST_F(SubclientTest, FlagOperationsWithAFailedLookupChangeNothing)
{
    Probe sc(7);
    // Flag operations read the record first. When that read fails they return its code, mark
    // nothing modified, send no write and leave the flags at 0.
    store.fail(2, 0x66);
    EXPECT_EQ(sc.setHidden(nullptr), 0x66);
    EXPECT_FALSE(sc.modified());
    store.fail(2, 0x66);
    EXPECT_EQ(sc.setSPDB(nullptr), 0x66);
    EXPECT_EQ(count<4>(), 0);
    EXPECT_EQ(sc.flags(), 0u);
}

}  // namespace
