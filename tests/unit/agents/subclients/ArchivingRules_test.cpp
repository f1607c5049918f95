// The archiving rules every content-bearing subclient carries: what an absent
// rule reads, the 64-bit reading of every number, the rule flag word written
// without preserving point-in-time data, and the two packaged rule sets.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/SubclientConf.h"
#include "GlobalParamStore.h"
#include "InstanceBackend.h"

namespace {

// Subclient id that every test reads and writes, and that value() looks properties up under.
constexpr unsigned long kId = 41;

// Fixture that empties the global-parameter LRU cache before and after each test, so that a
// parameter cached by one test cannot answer the next. It also serves the parameter store through
// the backend.
class ArchivingRulesTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        // The cache is cleared before the store is served, so the first read of any parameter in a
        // test reaches params.
        GlobalParamCacheLRU::getInstance()->clearLru();
        params.serve(backend());
    }
    void TearDown() override
    {
        GlobalParamCacheLRU::getInstance()->clearLru();
        EntityBackendTest::TearDown();
    }
    // Returns the stored text, or the marker "<absent>" when no property exists, so that absence
    // and a stored value compare in one expectation.
    std::string value(const std::string& key)
    {
        const tb::StoredProperty* p = subclients.find(kId, key);
        return p ? p->value : "<absent>";
    }
    // Reads the third argument (index 2) of the most recent kind-6 call on SCInterfaceType as a
    // bool. The tests treat it as the preserve-PIT flag that the write went out with.
    bool lastWritePit() { return last(SCInterfaceType, 6).arg<bool>(2); }

    // Global parameter store served to the backend in SetUp. The brand test fills its MiniBrandId
    // entry or makes reading it fail.
    tb::GlobalParamStore params;
};

TEST_F(ArchivingRulesTest, AbsentRetentionAndRuleFlagReadTheirOwnDefaults)
{
    SubclientConf sc(kId);
    // Both outputs start at 1, so a getter that returned 0 without writing its output would fail
    // the checks.
    unsigned long retention = 1, flag = 1;
    EXPECT_EQ(sc.getStubRetentionTime(retention, nullptr), 0);
    EXPECT_EQ(retention, 4294967295UL);  // the low 32 bits only
    EXPECT_EQ(sc.getMVRuleFlag(flag, nullptr), 0);
    EXPECT_EQ(flag, 16u);
}

// Every number is read as the unsigned 64-bit text it is stored as and then
// narrowed, so the signed ones come back with their sign.
TEST_F(ArchivingRulesTest, NumbersAreReadAs64BitAndNarrowed)
{
    SubclientConf sc(kId);
    ASSERT_EQ(sc.setStubPruningOptions(-1, nullptr), 0);
    ASSERT_EQ(sc.setNASSubclientReferenceTime(-5, nullptr), 0);
    // 0x123456789 needs more than 32 bits, so it only comes back whole if the id is read at full
    // 64-bit width.
    ASSERT_EQ(sc.setNASCatalogSubclientId(0x123456789ULL, nullptr), 0);
    // 4294967298 is 0x100000002, and narrowing it to unsigned int keeps the low 32 bits, which
    // gives the 2 expected below.
    subclients.put(kId, "Percent Disk Space Free", 8, "4294967298");
    SubclientConf fresh(kId);
    int pruning = 0;
    long refTime = 0;
    unsigned long catalog = 0;
    unsigned int percent = 0;
    EXPECT_EQ(fresh.getStubPruningOptions(pruning, nullptr), 0);
    EXPECT_EQ(pruning, -1);
    EXPECT_EQ(fresh.getNASSubclientReferenceTime(refTime, nullptr), 0);
    EXPECT_EQ(refTime, -5);
    EXPECT_EQ(fresh.getNASCatalogSubclientId(catalog, nullptr), 0);
    EXPECT_EQ(catalog, 0x123456789UL);
    EXPECT_EQ(fresh.getPercentFreeDiskSpace(percent, nullptr), 0);
    EXPECT_EQ(percent, 2u);
    EXPECT_EQ(value("Stub pruning Options"), "-1");
    EXPECT_EQ(value("NAS Subclient Reference Time"), "-5");
}

TEST_F(ArchivingRulesTest, FailedReadLeavesTheValue)
{
    // Makes loading (call kind 5) fail with 0x5151 and "load failed". The getter must return that
    // status and leave flag at its sentinel 77.
    subclients.fail(5, 0x5151, "load failed");
    SubclientConf sc(kId);
    unsigned long flag = 77;
    EXPECT_EQ(sc.getMVRuleFlag(flag, nullptr), 0x5151);
    EXPECT_EQ(flag, 77u);
    EXPECT_EQ(sc.getErrorString(), "load failed");
}

// The rule flag word goes out with the preserve-PIT flag off, which is put
// back afterwards, also when the write fails.
TEST_F(ArchivingRulesTest, RuleFlagIsWrittenWithPreservePitOff)
{
    // Both starting values are tried, to show the flag is restored to whatever it was, not just
    // set to true or false.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        SubclientConf sc(kId);
        sc.setPreservePIT(before);
        ASSERT_EQ(sc.setMVRuleFlag(3, nullptr), 0);
        EXPECT_FALSE(lastWritePit());
        EXPECT_EQ(sc.getPreservePIT(), before);
        // Makes the next write (call kind 6) fail, to show the restore also runs on the error
        // path.
        subclients.fail(6, 0x6161, "write failed");
        EXPECT_EQ(sc.setMVRuleFlag(4, nullptr), 0x6161);
        EXPECT_EQ(sc.getPreservePIT(), before);
    }
    // Only the successful write of 3 reached the store; the failed write of 4 left it as it was.
    EXPECT_EQ(value("Movari Rule Flag"), "3");
}

TEST_F(ArchivingRulesTest, ImageArchivingDefaults)
{
    SubclientConf sc(kId);
    ASSERT_EQ(sc.setImageArchivingOEMDefaultsFromTKR(nullptr), 0);
    const std::map<std::string, std::string> expected = {
        {"Movari Rule Flag", "18"},          {"Minimum File Size", "1000"},
        {"Num of Days Old", "90"},           {"Num of Days Old Modified", "90"},
        {"Percent Disk Space Free", "80"},   {"Low Percent Disk Space Free", "50"},
        {"Turbo Mode Enable Stubbing", "1"}, {"Is Turbo Subclient", "1"},
        {"Backup Only Files qualified for archiving", "1"}, {"Keep items past their expiration", "0"},
        {"Archived expiration days", "-1"},
    };
    // The key is streamed into each failure message so that a mismatch names its property.
    for (const auto& [key, text] : expected) EXPECT_EQ(value(key), text) << key;

    // A stored word keeps its bits.
    subclients.clear();
    // The package ORs 2 into the flag word it reads. An absent word reads as 16, giving 16|2 = 18;
    // a stored 5 gives 5|2 = 7.
    subclients.put(kId, "Movari Rule Flag", 10, "5");
    SubclientConf stored(kId);
    ASSERT_EQ(stored.setImageArchivingOEMDefaultsFromTKR(nullptr), 0);
    EXPECT_EQ(value("Movari Rule Flag"), "7");
}

TEST_F(ArchivingRulesTest, ImageArchivingDefaultsStopAtTheFirstFailure)
{
    SubclientConf sc(kId);
    // The rule flag is the first write in the package. Failing it must stop the sequence: exactly
    // one write is attempted and Minimum File Size is never written.
    subclients.fail(6, 0x6262, "flag refused");
    const int writesBefore = count(SCInterfaceType, 6);
    EXPECT_EQ(sc.setImageArchivingOEMDefaultsFromTKR(nullptr), 0x6262);
    EXPECT_EQ(count(SCInterfaceType, 6), writesBefore + 1);
    EXPECT_EQ(sc.getStatus(), 0x6262);
    EXPECT_EQ(value("Minimum File Size"), "<absent>");
}

TEST_F(ArchivingRulesTest, AdvancedFsDefaultsByBrand)
{
    // brand is the stored MiniBrandId text, brandFails is the status a failing read of it returns,
    // and writes says whether the three expiration defaults are expected to be written.
    struct Case {
        const char* brand;  // nullptr: not stored
        int brandFails;
        bool writes;
    } cases[] = {{"107", 0, false}, {nullptr, 0, true}, {"0", 0, true}, {"107abc", 0, false},
                 {"12", 0, true},   {nullptr, 0x7171, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brand ? c.brand : "absent");
        subclients.clear();
        // Clearing the store, the parameters and the cache makes each case read its brand fresh
        // rather than from a previous case.
        params.clear();
        GlobalParamCacheLRU::getInstance()->clearLru();
        // "107abc" behaves like "107", so only the text's leading digits decide. An absent brand,
        // or a brand read that fails, still writes the defaults.
        if (c.brand) params.stored["MiniBrandId"] = c.brand;
        if (c.brandFails) params.failRead["MiniBrandId"] = c.brandFails;
        SubclientConf sc(kId);
        const int writesBefore = count(SCInterfaceType, 6);
        const int status = sc.setAdvancedFSDefaultsFromTKR(nullptr);
        if (c.writes) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(value("Keep items past their expiration"), "1");
            EXPECT_EQ(value("Days to keep items past their expiration"), "0");
            EXPECT_EQ(value("Archived expiration days"), "-1");
        } else {
            // Skipping the defaults still reports success, and no write call is made.
            EXPECT_EQ(status, 0);
            EXPECT_EQ(count(SCInterfaceType, 6), writesBefore);
        }
    }
}

}  // namespace
