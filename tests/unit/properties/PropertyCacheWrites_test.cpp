// The property cache under long runs of writes and removals of one property:
// what writes replace is kept only while the property lives, and writes keep
// one entry a property. Heap blocks are counted by FailingAllocation.h (this
// is the one file of the program that includes it).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppMgr/Properties.h"
#include "FailingAllocation.h"

namespace {

constexpr int kNoClass = 9999;  // a code the builder makes no record for

// A cache whose entity takes every write and removal; loaded from the start
// with `Before` and `After`, which the property the cases write follows.
class Host : public ApplProperties {
public:
    Host()
    {
        addLoadedProperty("Before", APPMGR_PROP_STRING, "b", 1);
        addLoadedProperty("After", APPMGR_PROP_INT, "2", 3);
        setPropsInitialized();
    }
    int initProperties(void*) override { return 0; }
    int setProperties(const PropertiesList&, void*, int*) override { return 0; }
    int removeProperties(const PropertiesList&, void*, int*) override { return 0; }
    int removeProperties(const PropNameList&, void*, int*) override { return 0; }
};

std::vector<std::string> entries(const ApplProperties& cache)
{
    std::vector<std::string> out;
    for (const ApplProperty* r : cache.getPropCache())
        out.push_back(r == nullptr ? "(null)" : r->getNameString() + "=" + r->getValueString());
    return out;
}

using Step = std::function<void(Host&)>;

Step write(int type, const std::string& value)
{
    return [type, value](Host& h) { ASSERT_EQ(h.setNamedProperty("Kind", type, value, nullptr), 0); };
}
Step update(int type, const std::string& value)
{
    return [type, value](Host& h) { h.updatePropCache(ApplNativeProperty("KIND", type, value, 0)); };
}
Step removeByRecord()
{
    return [](Host& h) { ASSERT_EQ(h.removeNamedProperty("kind", APPMGR_PROP_STRING, nullptr), 0); };
}
Step removeByName()
{
    return [](Host& h) { ASSERT_EQ(h.removeProperty(std::string("Kind"), nullptr), 0); };
}
Step delByName()
{
    return [](Host& h) { h.delFromPropCache(std::string("kind")); };
}

// Each cycle run again and again, by writes and by the cache's own update and
// removal: once a few cycles have settled, more cycles leave the heap and the
// entries as they were (the cache keeps at most one replaced record of each
// class for the property, and one entry for it), and a cycle that ends in a
// removal leaves the property absent with no entry of its own.
TEST(PropertyCacheWritesTest, RepeatedCyclesOfOnePropertyKeepTheCacheBounded)
{
    struct Case {
        const char* what;
        std::vector<Step> cycle;
        std::vector<std::string> after;  // the entries after a cycle
        bool present;                    // a read of the property finds it
    };
    const std::vector<std::string> gone = {"Before=b", "After=2"};
    const std::vector<std::string> nulled = {"Before=b", "After=2", "(null)"};
    const std::vector<Case> cases = {
        {"plain, compound, removed by record",
         {write(APPMGR_PROP_STRING, "p"), write(APPMGR_PROP_EXCHANGE_MBOX, "c"), removeByRecord()},
         gone, false},
        {"plain, compound, removed from the cache",
         {update(APPMGR_PROP_STRING, "p"), update(APPMGR_PROP_EXCHANGE_MBOX, "c"), delByName()},
         gone, false},
        {"two compound classes and a plain code, removed by name",
         {write(APPMGR_PROP_VIRTUAL_SERVER, "v"), write(APPMGR_PROP_EXCHANGE_DB, "d"), write(APPMGR_PROP_INT, "5"),
          removeByName()},
         gone, false},
        {"plain, no class, removed by name",
         {write(APPMGR_PROP_STRING, "p"), write(kNoClass, "u"), removeByName()},
         gone, false},
        {"no class on an absent name, removed from the cache", {update(kNoClass, "u"), delByName()}, gone, false},
        {"plain and no class alternating (update)", {update(APPMGR_PROP_STRING, "p"), update(kNoClass, "u")}, nulled, false},
        {"plain and no class alternating (write)", {write(APPMGR_PROP_INT, "7"), write(kNoClass, "u")}, nulled, false},
        {"no class first, then plain", {update(kNoClass, "u"), update(APPMGR_PROP_STRING, "p")},
         {"Before=b", "After=2", "KIND=p"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        int status = -1;
        host.getProperty("After", status, nullptr);
        host.getProperty("Before", status, nullptr);  // the second lookup builds the index
        auto run = [&](int cycles) {
            for (int i = 0; i < cycles; ++i)
                for (const Step& step : c.cycle)
                    step(host);
        };
        run(4);
        const long long settled = tb::liveAllocations;
        run(64);
        EXPECT_EQ(tb::liveAllocations - settled, 0) << "heap blocks left by 64 more cycles";
        EXPECT_EQ(entries(host), c.after);
        EXPECT_EQ(host.getProperty("kind", status, nullptr) != nullptr, c.present);
        EXPECT_EQ(status, c.present ? 0 : YK_PROP_NOT_FOUND);
        EXPECT_NE(host.getProperty("after", status, nullptr), nullptr);
    }
}

// A record handed out before a write that gives its property a record of
// another class stays readable, as it was; a later write of its class takes
// it back into the property's entry, also where a code without a record class
// left that entry null, and the holder reads that write. The entries stay in
// their order, one for the property.
TEST(PropertyCacheWritesTest, AHandedRecordOutlivesRetypingWritesAndComesBack)
{
    struct Case {
        const char* what;
        int held;                  // the code the held record is written with
        std::vector<int> between;  // codes written between
    };
    const std::vector<Case> cases = {
        {"plain, then no class", APPMGR_PROP_STRING, {kNoClass}},
        {"plain, then a compound and no class", APPMGR_PROP_INT, {APPMGR_PROP_VIRTUAL_SERVER, kNoClass}},
        {"compound, then no class", APPMGR_PROP_EXCHANGE_DB, {kNoClass, kNoClass}},
        {"compound, then plain and no class", APPMGR_PROP_VIRTUAL_SERVER, {APPMGR_PROP_STRING, kNoClass}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        int status = -1;
        ASSERT_EQ(host.setNamedProperty("Kind", c.held, "held", nullptr), 0);
        host.getProperty("After", status, nullptr);
        const ApplProperty* held = host.getProperty("kind", status, nullptr);
        ASSERT_NE(held, nullptr);
        for (size_t i = 0; i < c.between.size(); ++i) {
            ASSERT_EQ(host.setNamedProperty("KIND", c.between[i], "w" + std::to_string(i), nullptr), 0);
            EXPECT_EQ(held->getValueString(), "held");
            EXPECT_EQ(held->getType(), c.held);
        }
        EXPECT_EQ(host.getProperty("Kind", status, nullptr), nullptr);
        EXPECT_EQ(status, YK_PROP_NOT_FOUND);

        ASSERT_EQ(host.setNamedProperty("kind", c.held, "again", nullptr), 0);
        EXPECT_EQ(host.getProperty("Kind", status, nullptr), held);
        EXPECT_EQ(held->getValueString(), "again");
        EXPECT_EQ(held->getType(), c.held);
        EXPECT_EQ(entries(host), (std::vector<std::string>{"Before=b", "After=2", "Kind=again"}));
        EXPECT_NE(host.getProperty("after", status, nullptr), nullptr);
    }
}

}  // namespace
