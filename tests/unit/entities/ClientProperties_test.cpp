// The client property set: load, write-through, removal, reference time,
// copies and the back-end roads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"  // the client record of the interface rows
#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "VirtualTable.h"

namespace {

// Client id that most tests load. Rows stored under kClient + 1 check that a load keeps only this
// client's rows.
constexpr unsigned long kClient = 42;
// Opaque context pointer. The tests only check that it reaches each back-end call unchanged, so
// its value carries no meaning.
void* const kCtx = reinterpret_cast<void*>(0x5eed);

// Fixture for the property-set tests. The store, backend(), clientCalls<N>(), loads(), writes()
// and logText() used below are reached unqualified through it.
class ClientPropertiesTest : public tb::ClientBackendTest {
protected:
    // Reads an int property with the given default and returns the call's status. The tests show
    // out set to def when the property is absent, and left as the caller had it when the load
    // fails.
    int readInt(ClientProperties& cp, const std::string& name, int& out, int def = -1)
    {
        return cp.getPropertyByType<int>(out, name, APPMGR_PROP_INT, def, kCtx, true);
    }
    // Counts the cached entries, which tells a fresh load apart from one that kept earlier rows.
    int cachedCount(const ClientProperties& cp) { return static_cast<int>(cp.getPropCache().size()); }
};

// The first read loads every row of the client in one getProperties call (slot 6, per the slot
// test at the end), and a read of another name is then served from that cache. Name lookup ignores
// case, so "diskfullpercent" finds "DiskFullPercent".
TEST_F(ClientPropertiesTest, FirstReadLoadsEverythingOnceAsOfNow)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    store.put(kClient, "JMPriority", 7, "3");
    // This row belongs to another client; the cache count of 2 below shows it was left out.
    store.put(kClient + 1, "DiskFullPercent", 7, "10");
    ClientProperties cp(kClient);

    int value = 0;
    EXPECT_EQ(readInt(cp, "diskfullpercent", value), 0);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(readInt(cp, "JMPriority", value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(cachedCount(cp), 2);

    // These are the recorded slot-6 calls; there is only one because the second read did not
    // reload.
    auto calls = clientCalls<6>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), kClient);
    EXPECT_EQ(calls[0].arg<long>(1), 0);  // no reference time: now
    // The object passes itself, as its PropCallBack base, to receive the delivered rows.
    EXPECT_EQ(calls[0].arg<PropCallBack*>(3), static_cast<PropCallBack*>(&cp));
    EXPECT_EQ(calls[0].ctx, kCtx);
    // Loads take the normal road, may use the local database and are not writer calls; the write
    // test below shows writes differ on the last two.
    EXPECT_TRUE(calls[0].normalRoad);
    EXPECT_TRUE(calls[0].allowLocalDb);
    EXPECT_FALSE(calls[0].isDbWriterAPI);
}

// A client with no rows still counts as loaded. Both reads give the caller's defaults with status
// 0, and only one load happens, so an empty set is not reloaded on every read.
TEST_F(ClientPropertiesTest, ClientWithoutPropertiesIsLoadedAndEmpty)
{
    ClientProperties cp(kClient);
    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value, 90), 0);
    EXPECT_EQ(value, 90);
    EXPECT_EQ(readInt(cp, "AgingDays", value, 7), 0);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(loads(), 1);
}

// A NODATA answer counts as success for the caller but leaves the cache unloaded, so every read
// loads again. Trace: loads 1 and 2 meet the two queued NODATA answers and give the default 90;
// load 3 meets none and delivers 80.
TEST_F(ClientPropertiesTest, LoadAnsweringNoDataLeavesCacheNotLoaded)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    // The load counts below show that each queued answer is used up by one slot-6 call, in order.
    store.fail(6, YK_DB_NODATA, "", true);
    store.fail(6, YK_DB_NODATA, "", true);
    ClientProperties cp(kClient);

    // Whatever came before the answer is not kept: the property reads absent.
    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value, 90), 0);
    EXPECT_EQ(value, 90);
    EXPECT_FALSE(cp.arePropsInitialized());
    EXPECT_EQ(cachedCount(cp), 0);
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value, 90), 0);
    // This second read has reloaded and met the second NODATA answer.
    EXPECT_EQ(loads(), 2);
    // The third load finds no queued failure, so its rows are kept and the cache is marked loaded.
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value, 90), 0);
    EXPECT_EQ(value, 80);
    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(loads(), 3);
}

// A fallback answer on the normal road makes the load run again on the direct road with the same
// context. Rows from the first delivery are dropped, so the count is 2 and not 4, and the error
// code and text end clean.
TEST_F(ClientPropertiesTest, FallbackRepeatsTheLoadThroughTheDirectRoadFromAnEmptyCache)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    store.put(kClient, "JMPriority", 7, "3");
    // Only the first slot-6 call meets this answer; the repeat on the direct road succeeds.
    store.fail(6, YK_APPMGR_LQSDB_NET_FALLBACK, "go direct", true);
    ClientProperties cp(kClient);

    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(cp.getErrorCode(), 0);
    EXPECT_EQ(cp.getErrorString(), "");
    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(cachedCount(cp), 2);  // only the second delivery is kept

    auto calls = clientCalls<6>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].normalRoad);
    EXPECT_FALSE(calls[1].normalRoad);
    EXPECT_EQ(calls[1].ctx, kCtx);
}

// Turning the interface off during the fallback leaves the direct road unable to get an interface.
// The read then ends with YK_GET_INTERFACE_FAILED and its fixed text, not with the fallback
// status.
TEST_F(ClientPropertiesTest, FallbackWithoutDirectInterfaceEndsWithGetInterfaceFailed)
{
    // This slot-6 handler switches ClientInterfaceType off, then answers fallback.
    backend().on<ClientInterface, 6>([this](unsigned long, long, std::string&, PropCallBack*, void*) {
        backend().serve(ClientInterfaceType, false);
        return YK_APPMGR_LQSDB_NET_FALLBACK;
    });
    ClientProperties cp(kClient);
    int value = 5;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(cp.getErrorCode(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");
    EXPECT_FALSE(cp.arePropsInitialized());
    // The failure is logged under the method that fetches the interface.
    EXPECT_NE(logText().find("ClientProperties::getClientInterface"), std::string::npos);
}

// Every load answers fallback, so the repeats are capped. After one normal call plus
// YK_MAX_NET_FALLBACK_REPEATS direct ones, the fallback status itself comes back and the cache
// stays unloaded.
TEST_F(ClientPropertiesTest, EndlessFallbackStopsAfterABoundedNumberOfRepeats)
{
    backend().answer<ClientInterface, 6>(YK_APPMGR_LQSDB_NET_FALLBACK);
    // The handler is empty, so no rows are ever delivered.
    backend().on<ClientInterface, 6>([](unsigned long, long, std::string&, PropCallBack*, void*) {});
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.initProperties(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(loads(), 1 + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_FALSE(cp.arePropsInitialized());
}

// An ordinary load failure reports the back end's code and text, leaves the value and the cache
// untouched, and keeps the set unloaded. The next read therefore loads again, and its success
// clears the error text.
TEST_F(ClientPropertiesTest, FailedLoadKeepsTheCallersValueAndRetriesNextRead)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    store.fail(6, 0x7001, "database offline", true);
    ClientProperties cp(kClient);

    int value = 5;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0x7001);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(cp.getErrorCode(), 0x7001);
    EXPECT_EQ(cp.getErrorString(), "database offline");
    EXPECT_FALSE(cp.arePropsInitialized());
    EXPECT_EQ(cachedCount(cp), 0);

    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(cp.getErrorString(), "");
    EXPECT_EQ(loads(), 2);
}

// With the client interface not served, reads, writes and removals each fail with
// YK_GET_INTERFACE_FAILED, and no back-end object is ever created.
TEST_F(ClientPropertiesTest, NoInterfaceFailsReadsAndWrites)
{
    backend().serve(ClientInterfaceType, false);
    ClientProperties cp(kClient);
    int value = 5;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");

    EXPECT_EQ(cp.setPropertyByType<int>(1, "DiskFullPercent", APPMGR_PROP_INT, kCtx),
              YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorCode(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");
    EXPECT_EQ(cp.removeProperty(std::string("DiskFullPercent"), kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(backend().created(), 0);
}

// With nDisableAppMgrGetInterface set under "Plorix", both the load and the write go straight to
// the direct road without first trying the normal one.
TEST_F(ClientPropertiesTest, InterfaceSwitchSendsEveryCallThroughTheDirectRoad)
{
    setNumber("Plorix", "nDisableAppMgrGetInterface", 1);
    PlatformInfoSingleton::getPlatformInfoSingleton();  // reads the switch
    ClientProperties cp(kClient);
    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(cp.setPropertyByType<int>(1, "DiskFullPercent", APPMGR_PROP_INT, kCtx), 0);
    auto calls = backend().calls();
    // Exactly two calls are recorded: any normal-road attempt would add to the count.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].normalRoad);
    EXPECT_FALSE(calls[1].normalRoad);
}

// ---- Writes and removals -----------------------------------------------------

TEST_F(ClientPropertiesTest, WriteGoesOutAtOnceWithItsFlagsAndUpdatesALoadedCache)
{
    // A write is sent at once through setProperties (slot 7). Because the read before it loaded
    // the cache, the write is also applied there: the existing name, matched without regard to
    // case, is updated in place and the new name is appended, with no reload.
    store.put(kClient, "DiskFullPercent", 7, "80");
    ClientProperties cp(kClient);
    int value = 0;
    ASSERT_EQ(readInt(cp, "DiskFullPercent", value), 0);

    int change = 0;
    PropertiesList list;
    // This name is lower case but must still update the cached "DiskFullPercent".
    list.addToPropList("diskfullpercent", 7, "95", 0);
    list.addToPropList("New One", 1, "x", 0);
    EXPECT_EQ(cp.setProperties(list, kCtx, &change), 0);

    auto calls = clientCalls<7>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), kClient);
    EXPECT_FALSE(calls[0].arg<bool>(2));  // preserve-PIT flag
    EXPECT_EQ(calls[0].ctx, kCtx);
    // The caller's change pointer reaches the back end as argument 5, as the same pointer.
    EXPECT_EQ(calls[0].arg<int*>(5), &change);
    // Writes go to the writer API and may not use the local database.
    EXPECT_FALSE(calls[0].allowLocalDb);
    EXPECT_TRUE(calls[0].isDbWriterAPI);

    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 95);
    std::string text;
    // The appended entry is found under a different case too.
    EXPECT_EQ(cp.getPropertyByType<std::string>(text, "new one", APPMGR_PROP_STRING, "", kCtx, true), 0);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(cachedCount(cp), 2);  // updated in place, one appended
    EXPECT_EQ(loads(), 1);
}

// A write before any read neither loads nor marks the cache. The next read loads every row,
// including the written 95, so nothing set earlier is lost and one load serves both names.
TEST_F(ClientPropertiesTest, WriteBeforeAnyReadLeavesTheCacheNotLoaded)
{
    store.put(kClient, "JMPriority", 7, "3");
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setPropertyByType<int>(95, "DiskFullPercent", APPMGR_PROP_INT, kCtx), 0);
    EXPECT_FALSE(cp.arePropsInitialized());

    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 95);
    EXPECT_EQ(readInt(cp, "JMPriority", value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(cachedCount(cp), 2);
}

// With platform type 1 the set does not patch its cache. Each successful write or removal marks it
// unloaded, so the next read loads again (loads 2, then 3) and sees the back end's state.
TEST_F(ClientPropertiesTest, OnTheRuvadareEverySuccessfulChangeDropsTheCache)
{
    setPlatformType(1);
    store.put(kClient, "DiskFullPercent", 7, "80");
    store.put(kClient, "JMPriority", 7, "3");
    ClientProperties cp(kClient);
    int value = 0;
    ASSERT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    // The platform type read back from the object has its low bit set, as setPlatformType gave it.
    EXPECT_EQ(cp.getPlatformType() & 1UL, 1UL);

    EXPECT_EQ(cp.setPropertyByType<int>(95, "DiskFullPercent", APPMGR_PROP_INT, kCtx), 0);
    EXPECT_FALSE(cp.arePropsInitialized());
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 95);
    EXPECT_EQ(loads(), 2);

    EXPECT_EQ(cp.removeProperty(std::string("JMPriority"), kCtx), 0);
    EXPECT_FALSE(cp.arePropsInitialized());
    EXPECT_EQ(readInt(cp, "JMPriority", value, -1), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(loads(), 3);
    // Only JMPriority was removed, so DiskFullPercent remains as the one entry.
    EXPECT_EQ(cachedCount(cp), 1);
}

// A failed write returns the back end's code and text and leaves the loaded cache as it was, so
// the old 80 is still read without a reload.
TEST_F(ClientPropertiesTest, FailedWriteLeavesTheCacheAndReportsTheBackEndsText)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    ClientProperties cp(kClient);
    int value = 0;
    ASSERT_EQ(readInt(cp, "DiskFullPercent", value), 0);

    // Only the next slot-7 call fails.
    store.fail(7, 0x7002, "write refused");
    EXPECT_EQ(cp.setPropertyByType<int>(95, "DiskFullPercent", APPMGR_PROP_INT, kCtx), 0x7002);
    EXPECT_EQ(cp.getErrorCode(), 0x7002);
    EXPECT_EQ(cp.getErrorString(), "write refused");
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(loads(), 1);
}

// Only loads are repeated on fallback. A write (slot 7) and a removal by name (slot 9) each return
// the fallback status after a single call.
TEST_F(ClientPropertiesTest, WritesAndRemovalsAreNotRepeatedOnFallback)
{
    ClientProperties cp(kClient);
    store.fail(7, YK_APPMGR_LQSDB_NET_FALLBACK);
    store.fail(9, YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(cp.setPropertyByType<int>(1, "A", APPMGR_PROP_INT, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(cp.removeProperty(std::string("A"), kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(clientCalls<9>().size(), 1u);
}

// On a loaded set, removal by name or by record drops the matching entries, ignoring case, and
// keeps the loaded mark. Later reads give defaults without a reload, and only AgingDays stays
// cached.
TEST_F(ClientPropertiesTest, RemovalElsewhereDropsTheEntriesAndKeepsTheLoadedMark)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    store.put(kClient, "JMPriority", 7, "3");
    store.put(kClient, "AgingDays", 7, "30");
    ClientProperties cp(kClient);
    int value = 0;
    ASSERT_EQ(readInt(cp, "DiskFullPercent", value), 0);

    // By name (slot 9) and by record (slot 8).
    EXPECT_EQ(cp.removeProperty(std::string("diskfullpercent"), kCtx), 0);
    // The record's name is upper case but still removes the cached JMPriority entry.
    EXPECT_EQ(cp.removeProperty(ApplNativeProperty("JMPRIORITY", 7, "", 0), kCtx), 0);
    EXPECT_EQ(clientCalls<9>().size(), 1u);
    auto byRecord = clientCalls<8>();
    ASSERT_EQ(byRecord.size(), 1u);
    // Removal by record is a writer call without the local database, like a write.
    EXPECT_FALSE(byRecord[0].allowLocalDb);
    EXPECT_TRUE(byRecord[0].isDbWriterAPI);

    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value, -1), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(readInt(cp, "JMPriority", value, -1), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(cachedCount(cp), 1);
    EXPECT_EQ(loads(), 1);
}

// Removal before any read leaves the cache unloaded. The later load sees the back end without the
// removed row, hence one entry.
TEST_F(ClientPropertiesTest, RemovalBeforeAnyReadLeavesTheCacheNotLoaded)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    store.put(kClient, "JMPriority", 7, "3");
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.removeProperty(std::string("DiskFullPercent"), kCtx), 0);
    EXPECT_FALSE(cp.arePropsInitialized());
    int value = 0;
    EXPECT_EQ(readInt(cp, "JMPriority", value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(cachedCount(cp), 1);
}

// A failed removal reports the back end's text and keeps the cached entry, so 80 still reads.
TEST_F(ClientPropertiesTest, FailedRemovalKeepsTheCachedEntry)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    ClientProperties cp(kClient);
    int value = 0;
    ASSERT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    store.fail(9, 0x7003, "busy");
    EXPECT_EQ(cp.removeProperty(std::string("DiskFullPercent"), kCtx), 0x7003);
    EXPECT_EQ(cp.getErrorString(), "busy");
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 80);
}

// ---- Identity, reference time, copies ---------------------------------------

TEST_F(ClientPropertiesTest, ReferenceTimeChangesReloadAsOfThatTime)
{
    // The reference time is argument 1 of each load. Setting a different time, or clearing one
    // that is set, marks the cache unloaded; the same time, or clearing when none is set, keeps it
    // loaded. Trace: loads pass 0 at first, then 1700000000, then 1600000000, then 0 after the
    // clear, four loads in all.
    ClientProperties cp(kClient);
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    EXPECT_EQ(cp.getRefTime(), nullptr);
    cp.clearRefTime();  // none set: nothing changes
    EXPECT_TRUE(cp.arePropsInitialized());

    YKDate date(1700000000L);
    EXPECT_EQ(cp.setRefTime(date), 0);
    EXPECT_FALSE(cp.arePropsInitialized());
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    EXPECT_EQ(clientCalls<6>().back().arg<long>(1), 1700000000L);

    // This is a new YKDate with the same value, so dates are compared by value and not by
    // identity.
    EXPECT_EQ(cp.setRefTime(YKDate(1700000000L)), 0);  // the same date
    EXPECT_TRUE(cp.arePropsInitialized());
    EXPECT_EQ(cp.setRefTime(YKDate(1600000000L)), 0);
    EXPECT_FALSE(cp.arePropsInitialized());
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    EXPECT_EQ(clientCalls<6>().back().arg<long>(1), 1600000000L);

    cp.clearRefTime();
    EXPECT_EQ(cp.getRefTime(), nullptr);
    EXPECT_FALSE(cp.arePropsInitialized());
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    EXPECT_EQ(clientCalls<6>().back().arg<long>(1), 0);
    EXPECT_EQ(loads(), 4);
}

// setClientId marks the cache unloaded even for the same id and returns 0. The next read loads
// under the new id, here 7, whose row holds 70.
TEST_F(ClientPropertiesTest, NewClientIdMarksTheCacheNotLoaded)
{
    store.put(7, "DiskFullPercent", 7, "70");
    ClientProperties cp(kClient);
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    EXPECT_EQ(cp.setClientId(kClient), 0);  // the same id too
    EXPECT_FALSE(cp.arePropsInitialized());
    cp.setClientId(7);
    EXPECT_EQ(cp.getClientId(), 7UL);
    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 70);
    EXPECT_EQ(clientCalls<6>().back().arg<unsigned long>(0), 7UL);
}

// Copy construction and assignment carry the id, the loaded mark, the cached rows and a reference
// time object of their own. A copy therefore reads without loading, and later changes to one
// object leave the other alone.
TEST_F(ClientPropertiesTest, CopiesAreDeepAndIndependent)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    ClientProperties source(kClient);
    ASSERT_EQ(source.setRefTime(YKDate(1700000000L)), 0);
    ASSERT_EQ(source.initProperties(kCtx), 0);

    ClientProperties copy(source);
    EXPECT_TRUE(copy.arePropsInitialized());
    EXPECT_EQ(copy.getClientId(), kClient);
    ASSERT_NE(copy.getRefTime(), nullptr);
    // The pointers differ because the copy owns a separate YKDate.
    EXPECT_NE(copy.getRefTime(), source.getRefTime());
    int value = 0;
    EXPECT_EQ(readInt(copy, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 80);
    // The copy's read is served from the copied cache, so there is still one load.
    EXPECT_EQ(loads(), 1);

    copy.setRefTime(YKDate(1600000000L));
    EXPECT_FALSE(copy.arePropsInitialized());
    EXPECT_TRUE(source.arePropsInitialized());
    EXPECT_EQ(source.getRefTime()->toUnixTime(), 1700000000L);

    ClientProperties other(9);
    // Assignment replaces id 9 with the source's id.
    other = source;
    EXPECT_EQ(other.getClientId(), kClient);
    EXPECT_TRUE(other.arePropsInitialized());
    EXPECT_EQ(other.getRefTime()->toUnixTime(), 1700000000L);
    other = other;  // self-assignment changes nothing
    EXPECT_EQ(other.getRefTime()->toUnixTime(), 1700000000L);
    ClientProperties none(9);
    other = none;  // the reference time that is replaced goes
    EXPECT_EQ(other.getRefTime(), nullptr);
    // Assigning from an unloaded set also carries over the unloaded mark.
    EXPECT_FALSE(other.arePropsInitialized());
}

// Rows pushed through the PropCallBack base update an entry of the same name, in any case, and
// append new names, so the callback feeds the same cache the reads use.
TEST_F(ClientPropertiesTest, CallbackUpdateReachesTheWholeObject)
{
    store.put(kClient, "DiskFullPercent", 7, "80");
    ClientProperties cp(kClient);
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    PropCallBack& cb = cp;
    // Capitals in the name still hit the cached "DiskFullPercent".
    EXPECT_EQ(cb.getPropertiesCallbackUpdate("DISKFULLPERCENT", 7, "91", 0, true), 0);
    EXPECT_EQ(cb.getPropertiesCallbackUpdate("Fresh", 1, "yes", 5, false), 0);
    int value = 0;
    EXPECT_EQ(readInt(cp, "DiskFullPercent", value), 0);
    EXPECT_EQ(value, 91);
    EXPECT_EQ(cachedCount(cp), 2);
}

// init reports a failed load's code and text as initProperties does. getErrorString gives the same
// text for arguments 5 and -1, and a following successful init clears it.
TEST_F(ClientPropertiesTest, InitLoadsAndKeepsTheFailureText)
{
    ClientProperties cp(kClient);
    store.fail(6, 0x7004, "no route");
    EXPECT_EQ(cp.init(kCtx), 0x7004);
    EXPECT_EQ(cp.getErrorCode(), 0x7004);
    EXPECT_EQ(cp.getErrorString(5), "no route");
    EXPECT_EQ(cp.getErrorString(-1), "no route");
    EXPECT_EQ(cp.init(kCtx), 0);
    EXPECT_EQ(cp.getErrorString(), "");
    EXPECT_TRUE(cp.arePropsInitialized());
}

// ---- Defaults -------------------------------------------------------------------

TEST_F(ClientPropertiesTest, CreateDefaultsMarksNasClientsOnly)
{
    // App types 13 and 88 each write one row, while 0, 12 and 89 write none. The neighbours of 13
    // and 88 show the match is exact.
    struct Case {
        unsigned long appType;
        bool writes;
    } cases[] = {{13, true}, {88, true}, {0, false}, {12, false}, {89, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appType);
        // Clearing the store drops rows from the earlier case, so find() sees only this case.
        store.clear();
        int before = writes();
        ClientProperties cp(kClient);
        // Starting non-empty shows that success overwrites the caller's text with "".
        std::string errText = "stale";
        EXPECT_EQ(cp.createDefaults(c.appType, errText, kCtx), 0);
        EXPECT_EQ(errText, "");
        EXPECT_EQ(writes() - before, c.writes ? 1 : 0);
        // The written row is named "NAS FS Plx", with type 2 and value "1".
        const tb::StoredProperty* p = store.find(kClient, "NAS FS Plx");
        ASSERT_EQ(p != nullptr, c.writes);
        if (p) {
            EXPECT_EQ(p->value, "1");
            EXPECT_EQ(p->type, 2UL);
        }
    }
}

// When the write fails, createDefaults returns its status, copies the back end's text into the
// caller's string and keeps the code on the object.
TEST_F(ClientPropertiesTest, CreateDefaultsHandsTheFailureTextToTheCaller)
{
    ClientProperties cp(kClient);
    store.fail(7, 0x7005, "not allowed");
    std::string errText;
    EXPECT_EQ(cp.createDefaults(88, errText, kCtx), 0x7005);
    EXPECT_EQ(errText, "not allowed");
    EXPECT_EQ(cp.getErrorCode(), 0x7005);
}

// ---- Virtual tables -----------------------------------------------------------

using tb::tableEntry;

// Checks the layout of ClientProperties' virtual table. The first four entries are the cache's own
// operations, overridden in place, and every later method sits exactly one entry after the one
// listed before it. Inserting, removing or reordering a virtual method shifts the entries after it
// and makes this check fail.
TEST(ClientPropertiesTable, OperationsKeepTheirOrderAfterTheCacheOperations)
{
    using CP = ClientProperties;
    // name is only used for SCOPED_TRACE; entry is the number that is compared.
    struct Entry {
        const char* name;
        long entry;
    } entries[] = {
        // The four operations every entity supplies to the cache, in the
        // cache's own entries.
        {"initProperties", tableEntry(&CP::initProperties)},
        {"setProperties", tableEntry(&CP::setProperties)},
        {"removeProperties(records)",
         tableEntry(static_cast<int (CP::*)(const PropertiesList&, void*, int*)>(&CP::removeProperties))},
        {"removeProperties(names)",
         tableEntry(static_cast<int (CP::*)(const PropNameList&, void*, int*)>(&CP::removeProperties))},
        // This class's own, in order.
        {"initAll", tableEntry(&CP::initAll)},
        {"getClientInterface", tableEntry(&CP::getClientInterface)},
        {"getPropertiesCallback", tableEntry(&CP::getPropertiesCallback)},
        {"getPropertiesCallbackUpdate", tableEntry(&CP::getPropertiesCallbackUpdate)},
        {"operator=", tableEntry(static_cast<CP& (CP::*)(const CP&)>(&CP::operator=))},
        {"getClientId", tableEntry(&CP::getClientId)},
        {"setClientId", tableEntry(&CP::setClientId)},
        {"getRefTime", tableEntry(&CP::getRefTime)},
        {"setRefTime", tableEntry(&CP::setRefTime)},
        {"clearRefTime", tableEntry(&CP::clearRefTime)},
        {"getErrorString", tableEntry(&CP::getErrorString)},
        {"isDeletedPlatform", tableEntry(&CP::isDeletedPlatform)},
        {"setDeletedPlatform", tableEntry(&CP::setDeletedPlatform)},
        {"setUndeletedPlatform", tableEntry(&CP::setUndeletedPlatform)},
        {"isVirtualClient", tableEntry(&CP::isVirtualClient)},
        {"setVirtualClient", tableEntry(&CP::setVirtualClient)},
        {"clearVirtualClient", tableEntry(&CP::clearVirtualClient)},
        {"getOldSimsystemOSId", tableEntry(&CP::getOldSimsystemOSId)},
        {"setOldSimsystemOSId", tableEntry(&CP::setOldSimsystemOSId)},
        {"SetPackageInstallState", tableEntry(&CP::SetPackageInstallState)},
        {"GetPackageInstallState", tableEntry(&CP::GetPackageInstallState)},
        {"getDataEncType", tableEntry(&CP::getDataEncType)},
        {"setDataEncType", tableEntry(&CP::setDataEncType)},
        {"getDataKeyLen", tableEntry(&CP::getDataKeyLen)},
        {"setDataKeyLen", tableEntry(&CP::setDataKeyLen)},
        {"isDCinstalledOnClient", tableEntry(&CP::isDCinstalledOnClient)},
        {"setDCinstalledOnClient", tableEntry(&CP::setDCinstalledOnClient)},
        {"setDCnotInstalledOnClient", tableEntry(&CP::setDCnotInstalledOnClient)},
        {"getDiskFullThreshold", tableEntry(&CP::getDiskFullThreshold)},
        {"setDiskFullThreshold", tableEntry(&CP::setDiskFullThreshold)},
        {"getJobResultsFolderThreshold", tableEntry(&CP::getJobResultsFolderThreshold)},
        {"setJobResultsFolderThreshold", tableEntry(&CP::setJobResultsFolderThreshold)},
        {"getDataPipeInterface", tableEntry(&CP::getDataPipeInterface)},
        {"setDataPipeInterface", tableEntry(&CP::setDataPipeInterface)},
        {"getProxyForContentSearching", tableEntry(&CP::getProxyForContentSearching)},
        {"setProxyForContentSearching", tableEntry(&CP::setProxyForContentSearching)},
        {"getPriority", tableEntry(&CP::getPriority)},
        {"setPriority", tableEntry(&CP::setPriority)},
        {"getCacheAgingThreshold", tableEntry(&CP::getCacheAgingThreshold)},
        {"setCacheAgingThreshold", tableEntry(&CP::setCacheAgingThreshold)},
        {"getBinarySetID", tableEntry(&CP::getBinarySetID)},
        {"setBinarySetID", tableEntry(&CP::setBinarySetID)},
        {"getZazadUvadeStatus", tableEntry(&CP::getZazadUvadeStatus)},
        {"setZazadUvadeStatus", tableEntry(&CP::setZazadUvadeStatus)},
        {"getPatchLocalLocation", tableEntry(&CP::getPatchLocalLocation)},
        {"setPatchLocalLocation", tableEntry(&CP::setPatchLocalLocation)},
        {"getPatchLocationFlag", tableEntry(&CP::getPatchLocationFlag)},
        {"setPatchLocationFlag", tableEntry(&CP::setPatchLocationFlag)},
        {"setCacheCurrentSpace", tableEntry(&CP::setCacheCurrentSpace)},
        {"setCacheExpectedSpace", tableEntry(&CP::setCacheExpectedSpace)},
        {"setFreeSpaceOnDisk", tableEntry(&CP::setFreeSpaceOnDisk)},
        {"getGuid", tableEntry(&CP::getGuid)},
        {"setGuid", tableEntry(&CP::setGuid)},
        {"getVMGuid", tableEntry(&CP::getVMGuid)},
        {"setVMGuid", tableEntry(&CP::setVMGuid)},
        {"getVirtualServerIPAddress", tableEntry(&CP::getVirtualServerIPAddress)},
        {"setVirtualServerIPAddress", tableEntry(&CP::setVirtualServerIPAddress)},
        {"getVMName", tableEntry(&CP::getVMName)},
        {"setVMName", tableEntry(&CP::setVMName)},
        {"getVMHostName", tableEntry(&CP::getVMHostName)},
        {"setVMHostName", tableEntry(&CP::setVMHostName)},
        {"getVMReserveUntil", tableEntry(&CP::getVMReserveUntil)},
        {"setVMReserveUntil", tableEntry(&CP::setVMReserveUntil)},
        {"getVMCreatedBy", tableEntry(&CP::getVMCreatedBy)},
        {"setVMCreatedBy", tableEntry(&CP::setVMCreatedBy)},
        {"getVMDataCenterLocation", tableEntry(&CP::getVMDataCenterLocation)},
        {"setVMDataCenterLocation", tableEntry(&CP::setVMDataCenterLocation)},
        {"getProxyHostName", tableEntry(&CP::getProxyHostName)},
        {"setProxyHostName", tableEntry(&CP::setProxyHostName)},
        {"getIndexRetentionTime", tableEntry(&CP::getIndexRetentionTime)},
        {"setIndexRetentionTime", tableEntry(&CP::setIndexRetentionTime)},
        {"getIndexCleanupPercent", tableEntry(&CP::getIndexCleanupPercent)},
        {"setIndexCleanupPercent", tableEntry(&CP::setIndexCleanupPercent)},
        {"getResourceFilename", tableEntry(&CP::getResourceFilename)},
        {"setResourceFilename", tableEntry(&CP::setResourceFilename)},
        {"getClientEncryption", tableEntry(&CP::getClientEncryption)},
        {"setClientEncryption", tableEntry(&CP::setClientEncryption)},
        {"getRestoreAccessFlag", tableEntry(&CP::getRestoreAccessFlag)},
        {"setRestoreAccessFlag", tableEntry(&CP::setRestoreAccessFlag)},
        {"getDrToolAccessFlag", tableEntry(&CP::getDrToolAccessFlag)},
        {"setDrToolAccessFlag", tableEntry(&CP::setDrToolAccessFlag)},
        {"getAltCachePartition", tableEntry(&CP::getAltCachePartition)},
        {"setAltCachePartition", tableEntry(&CP::setAltCachePartition)},
        {"getCurrentPhysicalNode", tableEntry(&CP::getCurrentPhysicalNode)},
        {"setCurrentPhysicalNode", tableEntry(&CP::setCurrentPhysicalNode)},
        {"getZentravCurrentPhysicalNode", tableEntry(&CP::getZentravCurrentPhysicalNode)},
        {"setZentravCurrentPhysicalNode", tableEntry(&CP::setZentravCurrentPhysicalNode)},
        {"getRSAPubKey", tableEntry(&CP::getRSAPubKey)},
        {"setRSAPubKey", tableEntry(&CP::setRSAPubKey)},
        {"getRSAPriKeyBPF", tableEntry(&CP::getRSAPriKeyBPF)},
        {"setRSAPriKeyBPF", tableEntry(&CP::setRSAPriKeyBPF)},
        {"getRSAPriKeyUPF", tableEntry(&CP::getRSAPriKeyUPF)},
        {"setRSAPriKeyUPF", tableEntry(&CP::setRSAPriKeyUPF)},
        {"getRSAPriKeySF", tableEntry(&CP::getRSAPriKeySF)},
        {"setRSAPriKeySF", tableEntry(&CP::setRSAPriKeySF)},
        {"isRSAPubKeyPresent", tableEntry(&CP::isRSAPubKeyPresent)},
        {"getTimeZone(tz)", tableEntry(static_cast<int (CP::*)(TimeZoneData&, void*)>(&CP::getTimeZone))},
        {"getTimeZone(tz, whole)",
         tableEntry(static_cast<int (CP::*)(TimeZoneData&, bool, void*)>(&CP::getTimeZone))},
        {"setTimeZone", tableEntry(&CP::setTimeZone)},
        {"getTimeZoneId", tableEntry(&CP::getTimeZoneId)},
        {"setTimeZoneId", tableEntry(&CP::setTimeZoneId)},
        {"createDefaults", tableEntry(&CP::createDefaults)},
        {"getStrProperty", tableEntry(&CP::getStrProperty)},
        {"getFASTQPSUrl", tableEntry(&CP::getFASTQPSUrl)},
        {"setFASTQPSUrl", tableEntry(&CP::setFASTQPSUrl)},
        {"getFastFreeSpace", tableEntry(&CP::getFastFreeSpace)},
        {"setFastFreeSpace", tableEntry(&CP::setFastFreeSpace)},
        {"getFastIndexSize", tableEntry(&CP::getFastIndexSize)},
        {"setFastIndexSize", tableEntry(&CP::setFastIndexSize)},
        {"getComplianceSearchURL", tableEntry(&CP::getComplianceSearchURL)},
        {"setComplianceSearchURL", tableEntry(&CP::setComplianceSearchURL)},
        {"getEndUserSearchURL", tableEntry(&CP::getEndUserSearchURL)},
        {"setEndUserSearchURL", tableEntry(&CP::setEndUserSearchURL)},
        {"getAdminURL", tableEntry(&CP::getAdminURL)},
        {"setAdminURL", tableEntry(&CP::setAdminURL)},
        {"getWebServerForSearch", tableEntry(&CP::getWebServerForSearch)},
        {"setWebServerForSearch", tableEntry(&CP::setWebServerForSearch)},
        {"getSnapShotEngine", tableEntry(&CP::getSnapShotEngine)},
        {"setSnapShotEngine", tableEntry(&CP::setSnapShotEngine)},
        {"getFLRpairListForDestinationVolumeGUID", tableEntry(&CP::getFLRpairListForDestinationVolumeGUID)},
        {"GetFRsetsWithDestClientId", tableEntry(&CP::GetFRsetsWithDestClientId)},
        {"getClientInfoWithProperty", tableEntry(&CP::getClientInfoWithProperty)},
        {"getProxyForExchange", tableEntry(&CP::getProxyForExchange)},
        {"setProxyForExchange", tableEntry(&CP::setProxyForExchange)},
        {"getGlobalZoneHost", tableEntry(&CP::getGlobalZoneHost)},
        {"setGlobalZoneHost", tableEntry(&CP::setGlobalZoneHost)},
        {"getWebServerProxyList", tableEntry(&CP::getWebServerProxyList)},
        {"setWebServerProxyList", tableEntry(&CP::setWebServerProxyList)},
        {"getCloudId", tableEntry(&CP::getCloudId)},
        {"setCloudId", tableEntry(&CP::setCloudId)},
        {"getCloudType", tableEntry(&CP::getCloudType)},
        {"setCloudType", tableEntry(&CP::setCloudType)},
        {"isCollectDelegateInfoEnabled", tableEntry(&CP::isCollectDelegateInfoEnabled)},
        {"setCollectDelegateInfoEnabled", tableEntry(&CP::setCollectDelegateInfoEnabled)},
        {"isDonotSingleInstanceEmailEnabled", tableEntry(&CP::isDonotSingleInstanceEmailEnabled)},
        {"setDonotSingleInstanceEmailEnabled", tableEntry(&CP::setDonotSingleInstanceEmailEnabled)},
        {"getCPUCount", tableEntry(&CP::getCPUCount)},
        {"setCPUCount", tableEntry(&CP::setCPUCount)},
        {"getNetworkErrorRetryFlag", tableEntry(&CP::getNetworkErrorRetryFlag)},
        {"setNetworkErrorRetryFlag", tableEntry(&CP::setNetworkErrorRetryFlag)},
        {"getNetworkErrorRetryFreq", tableEntry(&CP::getNetworkErrorRetryFreq)},
        {"setNetworkErrorRetryFreq", tableEntry(&CP::setNetworkErrorRetryFreq)},
        {"getNetworkErrorRetryCount", tableEntry(&CP::getNetworkErrorRetryCount)},
        {"setNetworkErrorRetryCount", tableEntry(&CP::setNetworkErrorRetryCount)},
        {"setIgnoreKorvelOperationRules", tableEntry(&CP::setIgnoreKorvelOperationRules)},
        {"getIgnoreKorvelOperationRules", tableEntry(&CP::getIgnoreKorvelOperationRules)},
        {"getClientTimeZoneId", tableEntry(&CP::getClientTimeZoneId)},
        {"setClientTimeZoneId", tableEntry(&CP::setClientTimeZoneId)},
    };
    // This is the same entry as ApplProperties::initProperties, so ClientProperties overrides it
    // rather than adding a new one.
    EXPECT_EQ(entries[0].entry, tableEntry(&ApplProperties::initProperties));
    // The fourth entry is the name-list overload of removeProperties; the cast picks it among the
    // overloads.
    EXPECT_EQ(entries[3].entry,
              tableEntry(static_cast<int (ApplProperties::*)(const PropNameList&, void*, int*)>(
                  &ApplProperties::removeProperties)));
    // Starting at 1 compares each entry with the one before it, so a gap or swap shows under that
    // entry's name.
    for (std::size_t i = 1; i < sizeof(entries) / sizeof(entries[0]); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(entries[i].entry, entries[i - 1].entry + 1);
    }
}

// Calls entry Slot of the object's virtual table directly, as a back end
// built against the interface header lines up, with empty arguments of the
// operation's row.
template <class Fn>
struct RawEntry;
// Calls one table entry as a plain function, with the object as first argument and
// value-initialised arguments of the row's types. The table's address is read from the object's
// first word.
template <class... A>
struct RawEntry<int(A...)> {
    static int call(ClientInterface* object, int slot)
    {
        // Decay strips references and const so each argument has storage; the lambda passes them
        // as lvalues, so reference parameters bind to these.
        std::tuple<std::decay_t<A>...> args{};
        // The object's first pointer-sized word is taken as the address of its virtual table.
        void** table = *reinterpret_cast<void***>(object);
        using Entry = int (*)(ClientInterface*, A...);
        return std::apply([&](auto&... a) { return reinterpret_cast<Entry>(table[slot])(object, a...); },
                          args);
    }
};

// Calls entries Slot + 2 in rising order, skipping slots 0 and 1. The comma fold runs left to
// right, so recorded call i belongs to slot i + 2.
template <int... Slot>
void callEntries(ClientInterface* object, std::integer_sequence<int, Slot...>)
{
    (RawEntry<typename YkIfaceOp<ClientInterface, Slot + 2>::Fn>::call(object, Slot + 2), ...);
}

// Calls each of the sixteen ClientInterface operations by raw slot number and checks that the back
// end recorded the expected name for that slot. A declaration moved in the interface therefore
// shows up as a name mismatch.
TEST_F(ClientPropertiesTest, ClientInterfaceOperationsSitAtTheirNumberedEntries)
{
    const char* const names[] = {
        "lookupClient",          "createClient",
        "modifyClient",          "removeClient",
        "getProperties",         "setProperties",
        "removeProperties",      "removePropertiesByName",
        "getFLRpairListForDestinationVolumeGUID", "GetFRsetsWithDestClientId",
        "getClientInfoWithProperty", "getASMInstanceList",
        "getSRMAgentlessPlxType", "setPostInstallProperties",
        "getClientOwnerAssignmentValue", "setClientFSNodeData",
    };
    constexpr int kCount = sizeof(names) / sizeof(names[0]);
    unsigned long platformType = 0;
    int status = 0;
    std::string text;
    ClientInterface* object = ykPlatformInterface<ClientInterface>(platformType, status, text, YK_ACCESS_READ);
    ASSERT_NE(object, nullptr);
    callEntries(object, std::make_integer_sequence<int, kCount>{});
    delete object;  // entries 0 and 1: the destructors

    auto calls = backend().calls();
    // The destructor adds no recorded call, so the count equals the number of operations called.
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(names[i]);
        // names[i] is the operation expected at slot i + 2: for example getProperties at 6,
        // setProperties at 7, removeProperties at 8 and removePropertiesByName at 9.
        EXPECT_EQ(calls[i].slot, i + 2);
        EXPECT_EQ(calls[i].name, names[i]);
    }
}

}  // namespace
