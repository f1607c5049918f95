// The value cache: LRU order and eviction, expiry edges, configuration,
// log lines (secret values masked), the name lists and the instance pointer.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/GlobalParamNames.h"
#include "EvDebug.h"
#include "GlobalParamCachePeer.h"
#include "ScriptableBackend.h"
#include "YKPlatformInfo.h"

namespace {

using Peer = GlobalParamCacheLRUTestPeer;

// SetUp raises the debug level to 10 and TearDown sets it back to 1 before the back end is torn
// down; the tests that match log text with logged() rely on what the cache writes while the level
// is raised.
class CacheTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        EvDebug::setDebugLevel(10);
    }
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        BackendTest::TearDown();
    }
    static std::string key(int i) { return "Param" + std::to_string(i); }
    // Inserts Param0 to Param(n-1) in that order, none flagged, so Param0 ends up least recently
    // used and Param(n-1) most recently used. A failed ASSERT here only returns from fill, not
    // from the calling test.
    void fill(GlobalParamCacheLRU& c, int n)
    {
        for (int i = 0; i < n; ++i) ASSERT_EQ(c.addToLru(key(i), "v" + std::to_string(i), false), 0);
    }
    // Searches the whole recorded log, so a line written by any earlier step of the same test also
    // counts.
    bool logged(const std::string& text) { return logText().find(text) != std::string::npos; }
};

// The defaults are 1000 entries, a 900 s time to live (15 minutes) and a 10 s gated interval.
// Adding a new name to a full cache keeps the count at 1000 and evicts only Param0, which was
// inserted first and never touched.
TEST_F(CacheTest, DefaultsAndFullCacheEvictsExactlyTheColdestEntry)
{
    GlobalParamCacheLRU c;
    EXPECT_EQ(c.getMaxEntries(), 1000u);
    EXPECT_EQ(c.getTtlSeconds(), 900u);
    EXPECT_EQ(c.getGatedUpdateIntervalSeconds(), 10u);
    fill(c, 1000);
    EXPECT_EQ(c.getEntryCount(), 1000u);
    EXPECT_FALSE(logged("deleting coldKey"));
    EXPECT_EQ(c.addToLru("Newcomer", "n", true), 0);
    EXPECT_EQ(c.getEntryCount(), 1000u);
    EXPECT_TRUE(logged("deleting coldKey [Param0] propValue [v0]"));
    EXPECT_FALSE(c.isInLru(key(0), false));
    EXPECT_TRUE(c.isInLru(key(1), false));
    EXPECT_TRUE(Peer::consistent(c));
}

// Refreshing a name that is already cached is not an insert. A full cache evicts nothing, the
// value and flag are replaced and the entry moves to the front.
TEST_F(CacheTest, RefreshOfAFullCacheEvictsNothing)
{
    GlobalParamCacheLRU c;
    fill(c, 1000);
    Peer::setAge(c, key(0), 500);
    EXPECT_EQ(c.addToLru(key(0), "fresh", true), 0);
    EXPECT_EQ(c.getEntryCount(), 1000u);
    EXPECT_FALSE(logged("deleting coldKey"));
    EXPECT_EQ(Peer::order(c).front(), key(0));
    std::string v;
    bool flag = false;
    EXPECT_TRUE(c.getFromLru(key(0), v, flag));
    EXPECT_EQ(v, "fresh");
    EXPECT_TRUE(flag);
    // Its time was renewed: still fresh under the default time to live.
    Peer::setAge(c, key(0), 0);
    EXPECT_TRUE(c.isInLru(key(0), true));
    // The next eviction takes Param1, now the coldest.
    c.addToLru("Other", "o", false);
    EXPECT_FALSE(c.isInLru(key(1), false));
    EXPECT_TRUE(c.isInLru(key(0), false));
}

// A hit through getFromLru moves the entry to the front, isInLru without the check leaves the
// order alone, and isInLru with the check promotes a fresh entry.
TEST_F(CacheTest, GetFromLruPromotesIsInLruWithoutTtlDoesNot)
{
    GlobalParamCacheLRU c;
    fill(c, 3);  // order: Param2 Param1 Param0
    EXPECT_TRUE(c.isInLru(key(0), false));
    EXPECT_EQ(Peer::order(c), (std::vector<std::string>{key(2), key(1), key(0)}));
    std::string v = "untouched";
    bool flag = true;
    // A miss leaves both output arguments as they were.
    EXPECT_FALSE(c.getFromLru("Missing", v, flag));
    EXPECT_EQ(v, "untouched");
    EXPECT_TRUE(flag);
    EXPECT_TRUE(c.getFromLru(key(0), v, flag));
    EXPECT_EQ(v, "v0");
    EXPECT_FALSE(flag);
    // Traced: Param2 Param1 Param0 becomes Param0 Param2 Param1 after the hit on Param0, and then
    // Param1 Param0 Param2 after the checked lookup of Param1.
    EXPECT_EQ(Peer::order(c), (std::vector<std::string>{key(0), key(2), key(1)}));
    EXPECT_TRUE(c.isInLru(key(1), true));  // fresh: promoted
    EXPECT_EQ(Peer::order(c), (std::vector<std::string>{key(1), key(0), key(2)}));
}

// Freshness edges: an age equal to the time to live (900) is still fresh, 901 is stale, and a time
// in the future (negative age) is stale too. A stale entry found by a checked lookup is removed,
// so the count drops to 0 and "remove propKey [P]" is logged.
TEST_F(CacheTest, TtlEdges)
{
    struct Case {
        std::int64_t age;
        bool fresh;
    } cases[] = {{0, true}, {900, true}, {901, false}, {-1, false}, {-100000, false}};
    for (const Case& k : cases) {
        GlobalParamCacheLRU c;
        c.addToLru("P", "v", false);
        Peer::setAge(c, "P", k.age);
        EXPECT_EQ(c.isInLru("P", false), true) << k.age;  // never expires without the check
        EXPECT_EQ(c.isInLru("P", true), k.fresh) << k.age;
        EXPECT_EQ(c.getEntryCount(), k.fresh ? 1u : 0u) << k.age;
        EXPECT_TRUE(Peer::consistent(c));
    }
    EXPECT_TRUE(logged("remove propKey [P]"));
}

// getFromLru returns an entry 100000 s old, far past the 900 s limit, without removing it.
TEST_F(CacheTest, GetFromLruIgnoresTheTtl)
{
    GlobalParamCacheLRU c;
    c.addToLru("Old", "value", true);
    Peer::setAge(c, "Old", 100000);
    std::string v;
    bool flag = false;
    EXPECT_TRUE(c.getFromLru("Old", v, flag));
    EXPECT_EQ(v, "value");
    EXPECT_TRUE(flag);
}

// Names are case-sensitive: "Name" and "name" are separate entries, and removing "NAME" removes
// neither. Removing an absent name still writes the remove line.
TEST_F(CacheTest, RemoveClearAndCase)
{
    GlobalParamCacheLRU c;
    c.removeFromLru("NotThere");
    EXPECT_TRUE(logged("remove propKey [NotThere]"));
    c.addToLru("Name", "1", false);
    c.addToLru("name", "2", false);
    EXPECT_EQ(c.getEntryCount(), 2u);
    c.removeFromLru("NAME");
    EXPECT_EQ(c.getEntryCount(), 2u);
    c.removeFromLru("name");
    EXPECT_TRUE(c.isInLru("Name", false));
    EXPECT_FALSE(c.isInLru("name", false));
    std::string v = "same";
    // Returns true both for a different value and for the cached value "1", and leaves the passed
    // string unchanged.
    EXPECT_TRUE(c.isUpdateNeeded("Name", v));
    v = "1";
    EXPECT_TRUE(c.isUpdateNeeded("Name", v));
    EXPECT_EQ(v, "1");
    // After clearLru, refilling to 1000 evicts nothing and the 1001st insert evicts Param0 again.
    // This shows that clearing empties the recency list as well as the index.
    c.clearLru();
    fill(c, 1000);
    c.clearLru();
    EXPECT_EQ(c.getEntryCount(), 0u);
    EXPECT_FALSE(c.isInLru(key(999), false));
    fill(c, 1000);
    EXPECT_FALSE(logged("deleting coldKey"));
    c.addToLru("One more", "x", false);
    EXPECT_TRUE(logged("deleting coldKey [Param0]"));
    EXPECT_TRUE(Peer::consistent(c));
}

// Each row stores one setting under "Ruvadare" before building a cache. Minutes are multiplied by
// 60 (16 → 960). A maximum of 5 and an interval of 1 leave the defaults in place, while 2 and 1001
// are taken; the value read is logged either way.
TEST_F(CacheTest, ConfigurationRows)
{
    struct Case {
        const char* key;
        unsigned long long value;
        std::uint64_t ttl, interval, max;
        const char* line;
    } cases[] = {
        {"GlobalParamCacheTtlInMinutes", 15, 900, 10, 1000, "GlobalParamCacheTtlInMinutes = [15]"},
        {"GlobalParamCacheTtlInMinutes", 16, 960, 10, 1000, "GlobalParamCacheTtlInMinutes = [16]"},
        // 64-bit product: 80 million minutes do not wrap in 32 bits.
        {"GlobalParamCacheTtlInMinutes", 80000000, 4800000000ULL, 10, 1000, "= [80000000]"},
        {"GlobalParamCacheGatedUpdateIntervalInSeconds", 1, 900, 10, 1000,
         "GlobalParamCacheGatedUpdateIntervalInSeconds = [1]"},
        {"GlobalParamCacheGatedUpdateIntervalInSeconds", 2, 900, 2, 1000, "IntervalInSeconds = [2]"},
        {"GlobalParamCacheMaxEntries", 1000, 900, 10, 1000, "GlobalParamCacheMaxEntries = [1000]"},
        {"GlobalParamCacheMaxEntries", 1001, 900, 10, 1001, "GlobalParamCacheMaxEntries = [1001]"},
        {"GlobalParamCacheMaxEntries", 5, 900, 10, 1000, "GlobalParamCacheMaxEntries = [5]"},
    };
    for (const Case& k : cases) {
        setNumber("Ruvadare", k.key, k.value);
        GlobalParamCacheLRU c;
        EXPECT_EQ(c.getTtlSeconds(), k.ttl) << k.key << " " << k.value;
        EXPECT_EQ(c.getGatedUpdateIntervalSeconds(), k.interval) << k.key << " " << k.value;
        EXPECT_EQ(c.getMaxEntries(), k.max) << k.key << " " << k.value;
        EXPECT_TRUE(logged(k.line)) << k.line;
        // Removing the key gives the next row's cache only its own setting.
        YKPlatformInfo().removeKey("Ruvadare", k.key);
    }
}

TEST_F(CacheTest, AbsentKeysWriteNoLine)
{
    GlobalParamCacheLRU c;
    EXPECT_FALSE(logged("GlobalParamCache"));
}

// The later setting is 100 minutes longer than the current time to live, yet getInstance returns
// the same object with an unchanged value, so the instance reads its settings only once.
TEST_F(CacheTest, ConfigurationIsReadOnceByTheInstance)
{
    GlobalParamCacheLRU* inst = GlobalParamCacheLRU::getInstance();
    std::uint64_t ttl = inst->getTtlSeconds();
    setNumber("Ruvadare", "GlobalParamCacheTtlInMinutes", ttl / 60 + 100);
    EXPECT_EQ(GlobalParamCacheLRU::getInstance(), inst);
    EXPECT_EQ(inst->getTtlSeconds(), ttl);
}

// The maximum is raised to 1001, so the 1002 inserts below evict exactly one entry: the tested
// name, which was inserted first.
TEST_F(CacheTest, SecretValuesAreMaskedWhenEvicted)
{
    setNumber("Ruvadare", "GlobalParamCacheMaxEntries", 1001);
    GlobalParamCacheLRU c;
    size_t count = 0;
    // The marker is the literal of the name-table row whose identifier is
    // PREVENT_ADMIN_ACCESS_ENABLED. The ASSERT below stops the test if no such row exists.
    const YkGlobalParamNameRow* rows = ykGlobalParamNameTable(count);
    std::string marker;
    for (size_t i = 0; i < count; ++i)
        if (std::string(rows[i].identifier) == "PREVENT_ADMIN_ACCESS_ENABLED") marker = rows[i].literal;
    ASSERT_FALSE(marker.empty());
    struct Case {
        std::string name, value;
        bool masked;
    } cases[] = {{"Patch Directory Password", "s3cret-1", true}, {"ZentravSurveyUploadsitePasswd", "s3cret-2", true},
                 {"SMTP_PWD", "s3cret-3", true},           {"Private KEY", "s3cret-4", true},
                 {"ApiToken", "s3cret-5", true},           {"0A1B-GUID", marker, true},
                 {"AuditTrailRecordingLevel", "plain-3", false}};
    for (const Case& k : cases) {
        c.clearLru();
        c.addToLru(k.name, k.value, false);
        fill(c, 1001);  // evicts k.name
        std::string line = "deleting coldKey [" + k.name + "] propValue [";
        EXPECT_TRUE(logged(line + (k.masked ? "******" : k.value) + "]")) << k.name;
        EXPECT_FALSE(logged(line + k.value + "]") && k.masked) << k.name;
    }
    // These checks run over the whole log, so a secret value or the marker must not appear in any
    // line, not only in eviction lines.
    EXPECT_FALSE(logged("s3cret"));
    EXPECT_FALSE(logged(marker));
}

// liveLookupList holds 86 distinct names, and isLiveLookupParam accepts every one of them. The
// match is case-sensitive: the lowercase spelling is rejected. "ZADIDOPassword" is accepted as
// well.
TEST_F(CacheTest, NameLists)
{
    EXPECT_EQ(std::size(liveLookupList), 86u);
    EXPECT_EQ(std::set<std::string>(std::begin(liveLookupList), std::end(liveLookupList)).size(), 86u);
    EXPECT_EQ(liveLookupList[0], "JMCurrentJobActivityLevel");
    EXPECT_EQ(liveLookupList[9], "Secure Agent Install");
    EXPECT_EQ(liveLookupList[85], "PushMetricReportContentonDemand");
    EXPECT_EQ(gatedUpdateList[0], "JMCurrentJobActivityLevel");
    GlobalParamCacheLRU c;
    for (const std::string& n : liveLookupList) EXPECT_TRUE(c.isLiveLookupParam(n)) << n;
    EXPECT_TRUE(c.isLiveLookupParam("ZADIDOPassword"));
    EXPECT_FALSE(c.isLiveLookupParam("pushmetricreportcontentondemand"));
    EXPECT_FALSE(c.isLiveLookupParam("AuditTrailRecordingLevel"));
}

// Destroying a cache other than the published one keeps m_instance. Deleting the published one
// sets it to null and logs its hash size, and the next getInstance builds a new instance.
TEST_F(CacheTest, DestroyingThePublishedInstanceResetsThePointer)
{
    GlobalParamCacheLRU* first = GlobalParamCacheLRU::getInstance();
    EXPECT_EQ(GlobalParamCacheLRU::m_instance, first);
    {
        GlobalParamCacheLRU other;  // not the published one: pointer kept
    }
    EXPECT_EQ(GlobalParamCacheLRU::m_instance, first);
    delete first;
    EXPECT_EQ(GlobalParamCacheLRU::m_instance, nullptr);
    EXPECT_TRUE(logged("hash size= ["));
    GlobalParamCacheLRU* second = GlobalParamCacheLRU::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GlobalParamCacheLRU::m_instance, second);
}

}  // namespace

// Random inserts, refreshes, removals and evictions of a small name pool
// leave the cache answering what a plain model answers (removals that open
// gaps in the index's runs included).
TEST_F(CacheTest, RandomOperationsAgreeWithAPlainModel)
{
    // Logging is lowered for the 20000 steps. Names are drawn from a pool of 1500, so the
    // 1000-entry limit is reached and evictions happen.
    EvDebug::setDebugLevel(1);
    GlobalParamCacheLRU c;
    std::map<std::string, std::string> model;
    // Mirrors the cache's LRU list, with the most recent name first; touch moves a name to the
    // front just as an insert or a hit does.
    std::list<std::string> recency;  // most recent first
    auto touch = [&recency](const std::string& name) {
        recency.remove(name);
        recency.push_front(name);
    };
    std::mt19937 gen(4242);
    for (int step = 0; step < 20000; ++step) {
        const std::string name = key(static_cast<int>(gen() % 1500));
        switch (gen() % 4) {
        case 0:
        case 1: {
            const std::string value = "v" + std::to_string(step);
            ASSERT_EQ(c.addToLru(name, value, false), 0);
            // The model evicts only when the name is new and 1000 entries are already held,
            // dropping the least recent name, as the cache does.
            if (!model.count(name) && model.size() == 1000) {
                model.erase(recency.back());
                recency.pop_back();
            }
            model[name] = value;
            touch(name);
            break;
        }
        case 2:
            // Many of these removals target names that are not cached; they must leave both sides
            // unchanged.
            c.removeFromLru(name);
            model.erase(name);
            recency.remove(name);
            break;
        // A lookup must agree with the model on both presence and value, and a hit promotes the
        // name in the model as getFromLru does in the cache.
        default: {
            std::string value;
            bool flag = true;
            const bool found = c.getFromLru(name, value, flag);
            ASSERT_EQ(found, model.count(name) == 1) << name << " at step " << step;
            if (found) {
                EXPECT_EQ(value, model[name]);
                touch(name);
            }
        }
        }
        // The full consistency walk visits every entry, so it runs only every 1000 steps.
        if (step % 1000 == 0) {
            ASSERT_TRUE(Peer::consistent(c)) << "step " << step;
        }
    }
    EXPECT_EQ(c.getEntryCount(), model.size());
    // The final order must equal the model's recency list exactly, not just hold the same names.
    EXPECT_EQ(Peer::order(c), std::vector<std::string>(recency.begin(), recency.end()));
}
