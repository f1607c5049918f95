// Component properties over the reference back end, loaded through the real
// dynamic-loading road: values of every kind per component, absent values,
// the client-group settings and the life of a search-engine cloud.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientGroupSettings.h"
#include "AppMgr/ComponentLookup.h"
#include "AppMgr/ContentIndexEngine.h"
#include "BackendHome.h"

namespace {

// Each test gets a temporary home of its own, and SetUp stops the test if the library entry
// function did not load.
class ComponentPropsBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-component-props"};
};

TEST_F(ComponentPropsBackendTest, ValuesOfEveryKindAreKeptPerComponent)
{
    // One component property: num holds the bool, uint and ulong kinds, i64 the INT64 kind, and
    // text the string kind; the read-back loop checks only the field that matches kind.
    struct Case {
        unsigned long prop;
        ComponentTypeEnum type;
        unsigned long id;
        PROPERTY_ENUM kind;
        unsigned long num;
        long long i64;
        std::string text;
    };
    // Property 2102 is stored for two client ids. One of them holds quote-and-comment text that
    // must come back byte for byte. The cases also cover values near the unsigned limits, a
    // negative 64-bit value and a subclient id above 32 bits.
    const Case cases[] = {
        {2102, COMPONENT_TYPE_CLIENT, 12, APPMGR_PROP_STRING, 0, 0, "10.0.0.1 10.0.0.2"},
        {2102, COMPONENT_TYPE_CLIENT, 13, APPMGR_PROP_STRING, 0, 0, "x'); DROP TABLE component_property; --"},
        {2101, COMPONENT_TYPE_CLIENT_GROUP, 12, APPMGR_PROP_STRING, 0, 0, "<firewall/>"},
        {1013, COMPONENT_TYPE_SEARCH_ENGINE, 12, APPMGR_PROP_BOOL, 1, 0, ""},
        {3300, COMPONENT_TYPE_KORVEL, 12, APPMGR_PROP_UINT, 4000000000UL, 0, ""},
        {1200, COMPONENT_TYPE_CLIENT_GROUP, 12, APPMGR_PROP_ULONG, 0xFFFF'FFFF'FFFF'FFFEUL, 0, ""},
        {3400, COMPONENT_TYPE_CLIENT_GROUP, 12, APPMGR_PROP_INT64, 0, -42, ""},
        {2300, COMPONENT_TYPE_SUBCLIENT, 0x1'0000'0007UL, APPMGR_PROP_STRING, 0, 0, "guid-1 guid-2"},
    };
    // A single ComponentLookup object performs every write and every read in this test.
    ComponentLookup c;
    for (const Case& k : cases) {
        unsigned long created = 0;
        std::string err;
        ASSERT_EQ(c.setComponentProp(created, k.prop, k.type, k.id, k.kind, k.num, k.i64, k.text, err, false, nullptr),
                  0)
            << err << c.getErrorString();
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prop);
        unsigned long num = 0, found = 0;
        long long i64 = 0;
        std::string text, err;
        // found receives the id of the component that holds the value; the loop expects it to
        // equal the id that was asked for.
        ASSERT_EQ(c.getComponentProp(k.prop, k.type, k.id, k.kind, num, i64, text, found, 0, err, nullptr), 0) << err;
        EXPECT_EQ(found, k.id);
        if (k.kind == APPMGR_PROP_STRING)
            EXPECT_EQ(text, k.text);
        else if (k.kind == APPMGR_PROP_INT64)
            EXPECT_EQ(i64, k.i64);
        else
            EXPECT_EQ(num, k.num);
    }

    // Another component, type or property is absent.
    unsigned long num = 0, found = 9;
    long long i64 = 0;
    std::string text = "kept", err;
    // Client 14 has no property 2102. The call reports YK_PROP_NOT_FOUND, leaves text untouched
    // and puts "is not stored" in err.
    EXPECT_EQ(c.getComponentProp(2102, COMPONENT_TYPE_CLIENT, 14, APPMGR_PROP_STRING, num, i64, text, found, 0, err,
                                 nullptr),
              YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "kept");
    EXPECT_NE(err.find("is not stored"), std::string::npos);
    // Property 2102 exists for id 12 only under the client type, so asking for it under the
    // client-group type is also not found.
    EXPECT_EQ(c.getComponentProp(2102, COMPONENT_TYPE_CLIENT_GROUP, 12, APPMGR_PROP_STRING, num, i64, text, found, 0,
                                 err, nullptr),
              YK_PROP_NOT_FOUND);

    ClientNetworkInfo net;
    std::string hosts;
    // Client 12's hostnames read as not found even though property 2102 was written for that
    // client above, so getHostnames is not served by that row.
    EXPECT_EQ(net.getHostnames(12, hosts, err, nullptr), YK_PROP_NOT_FOUND);
    ASSERT_EQ(net.setHostnames(12, "alpha beta", err, nullptr), 0) << err;
    EXPECT_EQ(net.getHostnames(12, hosts, err, nullptr), 0);
    EXPECT_EQ(hosts, "alpha beta");
}

TEST_F(ComponentPropsBackendTest, ClientGroupSettingsRoundTrip)
{
    // An absent quota reads as 0 with status 0; limit starts at 5 to show the call overwrites it.
    // Then -1 is stored and read back unchanged.
    ClientGroupQuotaLimit quota(21);
    int64_t limit = 5;
    EXPECT_EQ(quota.getClientGroupQuotaLimit(limit, nullptr), 0);
    EXPECT_EQ(limit, 0);
    const int64_t minusOne = -1;
    ASSERT_EQ(quota.setClientGroupQuotaLimit(minusOne, nullptr), 0) << quota.getErrorString();
    EXPECT_EQ(quota.getClientGroupQuotaLimit(limit, nullptr), 0);
    EXPECT_EQ(limit, -1);

    ClientGroupAuth auth(21);
    // The password mixes single and double quotes to check they are kept verbatim; group 22 never
    // got one and reports not found.
    const std::string password = "pa'ss\"word";
    ASSERT_EQ(auth.setMSSQLUserPassword(password, nullptr), 0) << auth.getErrorString();
    std::string back;
    EXPECT_EQ(auth.getMSSQLUserPassword(back, nullptr), 0);
    EXPECT_EQ(back, password);
    EXPECT_EQ(ClientGroupAuth(22).getMSSQLUserPassword(back, nullptr), YK_PROP_NOT_FOUND);

    YkAccountsSSOLogin sso(21);
    ASSERT_EQ(sso.setYkAccountsSSOUrl("https://sso.example/", true, nullptr), 0);
    std::string url;
    EXPECT_EQ(sso.getYkAccountsSSOUrl(url, nullptr), 0);
    EXPECT_EQ(url, "https://sso.example/");

    // An unset throttle reads as false. After setting the limit, setting the exclusion and
    // clearing the limit again, the word reads 2, so clearing the limit leaves what the exclusion
    // set.
    ClientGroupJobThrottleParams throttle(21);
    bool on = true;
    EXPECT_EQ(throttle.isLimitRunningJobs(on, nullptr), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(throttle.setLimitRunningJobs(true, nullptr), 0);
    EXPECT_EQ(throttle.excludeImmediateJobsForThrottle(true, nullptr), 0);
    EXPECT_EQ(throttle.setLimitRunningJobs(false, nullptr), 0);
    uint64_t word = 0;
    EXPECT_EQ(throttle.getClientGroupJobThrottle(word, nullptr), 0);
    EXPECT_EQ(word, 2u);

    // An update agent that was never set reads as 0 with status 0.
    ClientGroupUpdateAgent ua(21);
    uint64_t agent = 9;
    EXPECT_EQ(ua.getClientGroupUA(agent, nullptr), 0);
    EXPECT_EQ(agent, 0u);
}

TEST_F(ComponentPropsBackendTest, SearchEngineCloudLifecycle)
{
    ContentIndexEngine engine;
    std::string err;
    // The cloud starts with 10 objects, and the last argument 4 reads back later as 40 batch
    // slots.
    ASSERT_EQ(engine.addCloud("Archive", "archive index", 10, 0, 4, err, nullptr), 0) << err;
    const unsigned long id = engine.getCloudId();
    EXPECT_GE(id, 3UL);
    EXPECT_LE(id, 0xFFFF'FFFFUL);

    // A second cloud of the same name is refused; another name gets its own id.
    ContentIndexEngine twin;
    // "archive" differs from "Archive" only in case yet is refused, so cloud names match
    // regardless of case; the refused object keeps id 0.
    EXPECT_NE(twin.addCloud("archive", "", 0, 0, 0, err, nullptr), 0);
    EXPECT_EQ(twin.getCloudId(), 0UL);
    ContentIndexEngine other;
    ASSERT_EQ(other.addCloud("Mail", "", 0, 0, 0, err, nullptr), 0) << err;
    EXPECT_NE(other.getCloudId(), id);

    ContentIndexEngine found;
    std::string name = "Archive";
    ASSERT_EQ(found.getCloudFromName(name, nullptr), 0) << found.getErrorString();
    EXPECT_EQ(found.getCloudId(), id);
    std::string description;
    EXPECT_EQ(found.getDescription(description, nullptr), 0);
    EXPECT_EQ(description, "archive index");
    long long count = 0, slots = 0;
    EXPECT_EQ(found.getNumberOfObjects(count, nullptr), 0);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(found.getMaxNumberOfBatchSlots(slots, nullptr), 0);
    EXPECT_EQ(slots, 40);
    // Increments add to the stored values: the 10 objects become 15, and the index size reads 7
    // afterwards.
    EXPECT_EQ(found.incrNumberOfObjects(5, nullptr), 0);
    EXPECT_EQ(found.incrIndexSize(7, nullptr), 0);
    long long size = 0;
    EXPECT_EQ(found.getNumberOfObjects(count, nullptr), 0);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(found.getIndexSize(size, nullptr), 0);
    EXPECT_EQ(size, 7);

    std::string newName = "Archive 2024";
    EXPECT_EQ(found.setNewSearchEngineName(newName, nullptr), 0) << found.getErrorString();
    std::list<unsigned long> ids;
    std::list<std::string> names;
    // The list comes back in id order with the renamed cloud's new name.
    EXPECT_EQ(found.getCloudList(ids, names, 0, err, nullptr), 0) << err;
    EXPECT_EQ(ids, (std::list<unsigned long>{id, other.getCloudId()}));
    EXPECT_EQ(names, (std::list<std::string>{"Archive 2024", "Mail"}));

    EXPECT_EQ(found.removeCloud(id, err, nullptr), 0) << found.getErrorString();
    ContentIndexEngine gone;
    EXPECT_EQ(gone.getCloudFromName(newName, nullptr), YK_PROP_NOT_FOUND);
    // After removeCloud, the same object's getDescription reports not found, so it reads the store
    // and not what it loaded before; a second removal of the same id fails.
    EXPECT_EQ(found.getDescription(description, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_NE(found.removeCloud(id, err, nullptr), 0);
}

}  // namespace
