// Extended properties of a node: the property road over the adapters
// interface (load, write, removals, reference time, copies).
#include <gtest/gtest.h>

#include "AppMgr/ExtendedProperties.h"
#include "ExtendedStore.h"
#include "VirtualTable.h"

namespace {

// Never dereferenced; it only serves to check that the context reaches the back end unchanged.
void* const kCtx = reinterpret_cast<void*>(0xe7);

class ExtendedPropertiesTest : public tb::ExtendedStoreTest {
protected:
    // Returns the property's value string, or "<absent N>" with the status getProperty left when
    // no record is found.
    std::string read(ExtendedProperties& ext, const std::string& name)
    {
        std::string value;
        int status = 0;
        const ApplProperty* record = ext.getProperty(name, status, kCtx);
        return record ? record->getValueString() : "<absent " + std::to_string(status) + ">";
    }
    // Argument 0 of a recorded call, read as the AppIdInfo that identifies the node.
    const AppIdInfo& identityOf(const tb::Call& call) { return *call.arg<const AppIdInfo*>(0); }
};

TEST_F(ExtendedPropertiesTest, ConstructorsNameTheNode)
{
    struct Case {
        ExtendedProperties ext;
        unsigned long client, appType, instance, backupSet, subclient;
    };
    AppIdInfo info;
    info.appId = 9;
    info.korvelId = 8;
    info.clientId = 7;
    info.subclientName = "sc";
    // The fourth positional argument fills backupSetId, not instanceId: (1, 2, 3, 4) gives
    // instance 0 and backup set 4. From an AppIdInfo only clientId, korvelId and subclientName are
    // expected through.
    Case cases[] = {
        {ExtendedProperties(), 0, 0, 0, 0, 0},
        {ExtendedProperties(1), 1, 0, 0, 0, 0},
        {ExtendedProperties(1, 2), 1, 2, 0, 0, 0},
        {ExtendedProperties(1, 2, 3), 1, 2, 3, 0, 0},
        {ExtendedProperties(1, 2, 3, 4), 1, 2, 0, 4, 0},
        {ExtendedProperties(1, 2, 3, 4, 5), 1, 2, 0, 4, 5},
        {ExtendedProperties(info), 7, 0, 0, 0, 0},
    };
    for (Case& c : cases) {
        // restart clears the recorded calls, so calls<96>() holds only this case's single load.
        restart();
        // The store is empty, so loading gives YK_DB_NODATA.
        EXPECT_EQ(c.ext.initProperties(kCtx), YK_DB_NODATA);
        ASSERT_EQ(calls<96>().size(), 1u);
        const AppIdInfo& sent = identityOf(calls<96>()[0]);
        EXPECT_EQ(sent.clientId, c.client);
        EXPECT_EQ(sent.appTypeId, c.appType);
        EXPECT_EQ(sent.instanceId, c.instance);
        EXPECT_EQ(sent.backupSetId, c.backupSet);
        EXPECT_EQ(sent.subclientId, c.subclient);
        // Only the AppIdInfo case, at index 6, expects korvelId 8 and the name "sc".
        EXPECT_EQ(sent.korvelId, &c == &cases[6] ? 8u : 0u);
        EXPECT_EQ(sent.subclientName, &c == &cases[6] ? "sc" : "");
        EXPECT_EQ(sent.accessMode, 0);
    }
}

TEST_F(ExtendedPropertiesTest, FirstReadLoadsOnceAsOfNow)
{
    // Stored with mixed case; the lowercase read below must find it, so lookup ignores case.
    store.put("Service Pack Info", 1, "SP3");
    ExtendedProperties ext(42);
    EXPECT_EQ(read(ext, "service pack info"), "SP3");
    EXPECT_EQ(read(ext, "Service Pack Info"), "SP3");
    // Two reads but one load; argument 1 is 0 because no reference time has been set.
    auto loads = calls<96>();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].arg<long>(1), 0);
    EXPECT_EQ(loads[0].ctx, kCtx);
    // The load takes the normal road, may use a local database and is not a database-writer call.
    EXPECT_TRUE(loads[0].normalRoad);
    EXPECT_TRUE(loads[0].allowLocalDb);
    EXPECT_FALSE(loads[0].isDbWriterAPI);
    EXPECT_EQ(ext.getStatus(), 0);
}

TEST_F(ExtendedPropertiesTest, ReferenceTimeChangesReload)
{
    store.put("a", 1, "1");
    ExtendedProperties ext(42);
    YKDate first(1000L), same(1000L), second(2000L);
    // Each setRefTime returns 0; the first read after it loads with the time as argument 1, here
    // 1000.
    EXPECT_EQ(ext.setRefTime(first), 0);
    read(ext, "a");
    ASSERT_EQ(loads(), 1);
    EXPECT_EQ(calls<96>()[0].arg<long>(1), 1000);
    // An equal time (1000 again) keeps the cache, so the load count stays at 1.
    EXPECT_EQ(ext.setRefTime(same), 0);
    read(ext, "a");
    EXPECT_EQ(loads(), 1);
    // A different time, 2000, forces a second load that carries 2000.
    EXPECT_EQ(ext.setRefTime(second), 0);
    read(ext, "a");
    ASSERT_EQ(loads(), 2);
    EXPECT_EQ(calls<96>()[1].arg<long>(1), 2000);
    // Clearing a held time drops it and the cache: the next load carries 0, and getRefTime returns
    // nullptr.
    ext.clearRefTime();
    read(ext, "a");
    ASSERT_EQ(loads(), 3);
    EXPECT_EQ(calls<96>()[2].arg<long>(1), 0);
    EXPECT_EQ(ext.getRefTime(), nullptr);
    ext.clearRefTime();  // none held: the cache stays loaded
    read(ext, "a");
    EXPECT_EQ(loads(), 3);
}

TEST_F(ExtendedPropertiesTest, NoDataLeavesTheCacheUnloaded)
{
    ExtendedProperties ext(42);
    // YK_DB_NODATA leaves the cache marked as not loaded.
    EXPECT_EQ(ext.initProperties(kCtx), YK_DB_NODATA);
    EXPECT_FALSE(ext.arePropsInitialized());
    std::string query = "old";
    // So this read loads again, for 2 loads in all, returns 0 and empties the caller's query.
    EXPECT_EQ(ext.getDataClassificationQuery(query, kCtx), 0);
    EXPECT_EQ(query, "");
    EXPECT_EQ(loads(), 2);
}

TEST_F(ExtendedPropertiesTest, LoadRepeatsOnFallbackThroughTheGetterWithinTheLimit)
{
    store.put("a", 1, "1");
    store.put("b", 1, "2");
    // Three answers are queued in order: a fallback with "offline", a plain fallback, and then
    // success.
    backend().answer<AdaptersInterface, 96>(YK_APPMGR_LQSDB_NET_FALLBACK, "offline");
    backend().answer<AdaptersInterface, 96>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().answer<AdaptersInterface, 96>(0);
    ExtendedProperties ext(42);
    EXPECT_EQ(ext.initProperties(kCtx), 0);
    auto loaded = calls<96>();
    ASSERT_EQ(loaded.size(), 3u);
    // Only the first call takes the normal road; both repeats go the other way.
    EXPECT_TRUE(loaded[0].normalRoad);
    EXPECT_FALSE(loaded[1].normalRoad);
    EXPECT_FALSE(loaded[2].normalRoad);
    EXPECT_EQ(ext.getPropCache().size(), 2u);  // only what the last call handed over
    // The "offline" text from the first answer does not remain after the load succeeds.
    EXPECT_EQ(ext.getErrorString(), "");

    // A back end that never stops answering the fallback: one call and the
    // library-wide number of repeats, then the status, with an empty cache.
    restart();
    store.put("a", 1, "1");
    // Only the fallback is queued, and the test expects it back on each of the 1 +
    // YK_MAX_NET_FALLBACK_REPEATS calls.
    backend().answer<AdaptersInterface, 96>(YK_APPMGR_LQSDB_NET_FALLBACK);
    ExtendedProperties stuck(42);
    EXPECT_EQ(stuck.initProperties(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(loads(), 1 + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_TRUE(stuck.getPropCache().empty());
    EXPECT_FALSE(stuck.arePropsInitialized());
}

TEST_F(ExtendedPropertiesTest, FailedLoadIsStoredAndReturned)
{
    store.put("a", 1, "1");
    // Slot 96 fails with 0x1234 and the text "db down".
    backend().answer<AdaptersInterface, 96>(0x1234, "db down");
    ExtendedProperties ext(42);
    std::string query = "kept";
    // The read returns the load's status and leaves the caller's query unchanged.
    EXPECT_EQ(ext.getDataClassificationQuery(query, kCtx), 0x1234);
    EXPECT_EQ(query, "kept");
    EXPECT_EQ(ext.getStatus(), 0x1234);
    // getErrorString returns the same stored text whatever number it is given; the next line
    // checks it is the same object for 1 and 2.
    EXPECT_EQ(ext.getErrorString(7), "db down");
    EXPECT_EQ(&ext.getErrorString(1), &ext.getErrorString(2));

    // Without the interface, loads and writes both return YK_GET_INTERFACE_FAILED, and the log
    // names getAdaptersInterface.
    backend().serve(AdaptersInterfaceType, false);
    EXPECT_EQ(ext.initProperties(kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(ext.getErrorString(), "get Interface failed");
    EXPECT_EQ(ext.setDataClassificationQuery("q", kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_NE(logText().find("ExtendedProperties::getAdaptersInterface"), std::string::npos);
}

TEST_F(ExtendedPropertiesTest, WritesTakeTheGetterAndNeverRepeat)
{
    ExtendedProperties ext(42);
    // Each of the three writes goes to its own slot: 97, 98 and 99.
    EXPECT_EQ(ext.setDataClassificationQuery("q", kCtx), 0);
    PropNameList names{"x"};
    EXPECT_EQ(ext.removeProperties(names, kCtx, nullptr), 0);
    PropertiesList records;
    records.addToPropList("y", 1, "", 0);
    int extra = 0;
    EXPECT_EQ(ext.removeProperties(records, kCtx, &extra), 0);
    // Each slot is called once, off the normal road, with argument 2 true and the caller's
    // context.
    for (int slot : {97, 98, 99}) {
        auto c = backend().calls(AdaptersInterfaceType, slot);
        ASSERT_EQ(c.size(), 1u) << slot;
        EXPECT_FALSE(c[0].normalRoad) << slot;
        EXPECT_TRUE(c[0].arg<bool>(2)) << slot;  // the write flag
        EXPECT_EQ(c[0].ctx, kCtx);
    }
    // The record form of removeProperties passes the caller's int pointer through at argument 5.
    EXPECT_EQ(calls<98>()[0].arg<int*>(5), &extra);

    backend().answer<AdaptersInterface, 97>(YK_APPMGR_LQSDB_NET_FALLBACK);
    // A write that gets the fallback returns it at once; the two slot-97 calls are the earlier
    // write and this one, with no repeat.
    EXPECT_EQ(ext.setDataClassificationQuery("q2", kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<97>().size(), 2u);
}

TEST_F(ExtendedPropertiesTest, WritesFollowTheCacheOutsideTheRuvadare)
{
    store.put("Data Classifier Query", 1, "old");
    ExtendedProperties loaded(42);
    std::string q;
    // After one load, the write updates the loaded cache, so the next read sees "new" with the
    // load count still at 1.
    EXPECT_EQ(loaded.getDataClassificationQuery(q, kCtx), 0);
    EXPECT_EQ(loaded.setDataClassificationQuery("new", kCtx), 0);
    EXPECT_EQ(loaded.getDataClassificationQuery(q, kCtx), 0);
    EXPECT_EQ(q, "new");
    EXPECT_EQ(loads(), 1);

    // A removal on an unloaded cache leaves it unloaded: the next read loads
    // and still sees the node's other properties.
    store.put("Sharepoint Doc Pattern", 1, "*.doc");
    // A fresh object whose cache has not been loaded yet.
    ExtendedProperties fresh(42);
    PropNameList names{"Data Classifier Query"};
    // The removal does not load the cache or mark it loaded, so the next read does one load and
    // finds the other property.
    EXPECT_EQ(fresh.removeProperties(names, kCtx, nullptr), 0);
    EXPECT_FALSE(fresh.arePropsInitialized());
    EXPECT_EQ(fresh.getSharePointDocPattern(q, kCtx), 0);
    EXPECT_EQ(q, "*.doc");
    EXPECT_EQ(loads(), 2);
}

TEST_F(ExtendedPropertiesTest, WriteOnTheRuvadareReloads)
{
    // With platform type 1 set before restart, a write marks the cache not loaded, and the read
    // after it loads again, for 2 loads.
    setPlatformType(1);
    restart();
    ExtendedProperties ext(42);
    std::string q;
    EXPECT_EQ(ext.getDataClassificationQuery(q, kCtx), 0);
    EXPECT_EQ(ext.setDataClassificationQuery("new", kCtx), 0);
    EXPECT_FALSE(ext.arePropsInitialized());
    EXPECT_EQ(ext.getDataClassificationQuery(q, kCtx), 0);
    EXPECT_EQ(q, "new");
    EXPECT_EQ(loads(), 2);
}

TEST_F(ExtendedPropertiesTest, CopiesOwnTheirReferenceTime)
{
    store.put("a", 1, "1");
    // (5, 6) sets the client id to 5 and the app type to 6, which the copy must keep.
    ExtendedProperties source(5, 6);
    YKDate date(1234L);
    source.setRefTime(date);
    source.initProperties(kCtx);
    // The copy holds its own date object at a different address, so clearing the source's time
    // leaves the copy's 1234.
    ExtendedProperties copy(source);
    ASSERT_NE(copy.getRefTime(), nullptr);
    EXPECT_NE(copy.getRefTime(), source.getRefTime());
    source.clearRefTime();
    ASSERT_NE(copy.getRefTime(), nullptr);
    EXPECT_EQ(copy.getRefTime()->toUnixTime(), 1234);
    EXPECT_TRUE(copy.arePropsInitialized());
    EXPECT_EQ(copy.getIdentity().appTypeId, 6u);

    ExtendedProperties assigned;
    // Copy-assignment and then self-assignment through alias must both keep the time and the
    // loaded cache; the read needs no new load.
    assigned = copy;
    ExtendedProperties& alias = assigned;
    assigned = alias;
    ASSERT_NE(assigned.getRefTime(), nullptr);
    EXPECT_EQ(assigned.getRefTime()->toUnixTime(), 1234);
    EXPECT_EQ(read(assigned, "a"), "1");
    EXPECT_EQ(loads(), 1);
    // Assigning from an object that has no time leaves assigned with none.
    assigned = ExtendedProperties(9);
    EXPECT_EQ(assigned.getRefTime(), nullptr);
}

TEST_F(ExtendedPropertiesTest, CallbackKeepsTheWholeIdAndInitRunsBothSteps)
{
    ExtendedProperties ext(1);
    // Calls through the PropCallBack base to reach the callback form that takes an unsigned long
    // id.
    PropCallBack& cb = ext;
    // 0x100000001 needs more than 32 bits; the cached record must keep the whole id.
    EXPECT_EQ(cb.getPropertiesCallback("n", 1, "v", 0x100000001UL), 0);
    ASSERT_EQ(ext.getPropCache().size(), 1u);
    EXPECT_EQ((*ext.getPropCache().begin())->getPropId(), 0x100000001ULL);

    store.put("a", 1, "1");
    ExtendedProperties fresh(1);
    // init loads the cache, and initAll on the loaded object also returns 0.
    EXPECT_EQ(fresh.init(kCtx), 0);
    EXPECT_TRUE(fresh.arePropsInitialized());
    EXPECT_EQ(fresh.initAll(kCtx), 0);
}

TEST_F(ExtendedPropertiesTest, VirtualOperationsKeepTheirOrder)
{
    // The expected order of the ExtendedProperties operations; only their relative order is
    // checked, not their numbers.
    const long entries[] = {
        tb::tableEntry(&ExtendedProperties::initAll),
        tb::tableEntry(&ExtendedProperties::getAdaptersInterface),
        tb::tableEntry(static_cast<int (ExtendedProperties::*)(const std::string&, unsigned long, const std::string&,
                                                               unsigned long)>(&ExtendedProperties::getPropertiesCallback)),
        tb::tableEntry(static_cast<ExtendedProperties& (ExtendedProperties::*)(const ExtendedProperties&)>(
            &ExtendedProperties::operator=)),
        tb::tableEntry(&ExtendedProperties::getRefTime),
        tb::tableEntry(&ExtendedProperties::setRefTime),
        tb::tableEntry(&ExtendedProperties::clearRefTime),
        tb::tableEntry(&ExtendedProperties::getErrorString),
    };
    // The list-of-names form of ApplProperties::removeProperties is the starting point: every
    // entry above must be greater than it and than the entry before.
    const long cacheLast = tb::tableEntry(
        static_cast<int (ApplProperties::*)(const PropNameList&, void*, int*)>(&ApplProperties::removeProperties));
    long previous = cacheLast;
    for (long e : entries) {
        EXPECT_GT(e, previous);
        previous = e;
    }
}

}  // namespace
