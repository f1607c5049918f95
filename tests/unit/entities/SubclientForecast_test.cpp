// Runtime forecasts: runtimes and calculation times under the caller's keys,
// phase percentages and timings under keys made of six arguments, and the
// ARIMA parameter list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

constexpr unsigned long kId = 7;
const YKOpType kBackup = static_cast<YKOpType>(4);
const YKOpType kAux = static_cast<YKOpType>(14);
const YKBkpLevel kFull = static_cast<YKBkpLevel>(1);

class SubclientForecastTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "fc", "GUID-7", 0x1, 0, 0, 2});
    }
    // Reads the stored text straight from the store and does not go through Subclient. "<absent>"
    // marks a missing row, so a missing row can be told apart from a stored empty text.
    std::string value(const std::string& name)
    {
        const tb::StoredProperty* p = store.find(kId, name);
        return p ? p->value : "<absent>";
    }
};

TEST_F(SubclientForecastTest, RuntimesShareTheirKeysAndKeepThirtyTwoBits)
{
    Subclient sc(kId);
    // 4294967295 is the largest 32-bit unsigned value, and it must be stored and read back whole.
    ASSERT_EQ(sc.setForecastedRuntime("k", 4294967295U, nullptr), 0);
    EXPECT_EQ(value("k"), "4294967295");
    EXPECT_EQ(store.find(kId, "k")->type, 10u);
    unsigned int runtime = 0;
    ASSERT_EQ(Subclient(kId).getForecastedRuntime("k", runtime, nullptr), 0);
    EXPECT_EQ(runtime, 4294967295U);
    // The anomalous getter reads the same key "k" that the forecasted setter wrote, so both
    // runtimes share one key space.
    ASSERT_EQ(Subclient(kId).getAnomalousRuntime("k", runtime, nullptr), 0);
    EXPECT_EQ(runtime, 4294967295U);
    ASSERT_EQ(sc.setAnomalousRuntime("a", 3, nullptr), 0);
    EXPECT_EQ(value("a"), "3");

    // Puts 4294967296, one past the 32-bit range, straight into the store. The getter still
    // returns 0 as its status and gives 0 as the runtime.
    store.put(kId, "big", 10, "4294967296");
    runtime = 9;
    ASSERT_EQ(Subclient(kId).getForecastedRuntime("big", runtime, nullptr), 0);
    EXPECT_EQ(runtime, 0u);
    runtime = 9;
    // A missing key is not an error for this getter: the status stays 0 and the output is reset
    // from 9 to 0.
    ASSERT_EQ(Subclient(kId).getForecastedRuntime("none", runtime, nullptr), 0);
    EXPECT_EQ(runtime, 0u);

    // A negative calculation time is kept signed and reads back as -5.
    ASSERT_EQ(sc.setArimaParamCalcTime("t", -5, nullptr), 0);
    EXPECT_EQ(store.find(kId, "t")->type, 10u);
    int time = 0;
    ASSERT_EQ(Subclient(kId).getArimaParamCalcTime("t", time, nullptr), 0);
    EXPECT_EQ(time, -5);
}

TEST_F(SubclientForecastTest, PhaseKeysAndPercentageTexts)
{
    Subclient sc(kId);
    ASSERT_EQ(sc.setDynamicPhasePercentage(kBackup, kAux, kFull, 0, 2, -1, {10, 20, 70}, nullptr), 0);
    EXPECT_EQ(value("Dynamic Phase Percentages_4_14_1_0_2_-1"), "10,20,70");
    // Unlike the PIT-off setters tested below, this write goes out with the default preserve-PIT
    // flag, which is on.
    EXPECT_TRUE(store.history().back().preservePIT);
    std::string text = "old";
    ASSERT_EQ(Subclient(kId).getDynamicPhasePercentage(kBackup, kAux, kFull, 0, 2, -1, text, nullptr), 0);
    EXPECT_EQ(text, "10,20,70");
    // Any other argument, or the timings of the same six: not stored.
    text = "old";
    // Only the sixth argument differs (0 instead of -1), so the key differs and nothing matches.
    // The output is cleared, not left as "old".
    EXPECT_EQ(sc.getDynamicPhasePercentage(kBackup, kAux, kFull, 0, 2, 0, text, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_EQ(sc.getDynamicPhaseTimings(kBackup, kAux, kFull, 0, 2, -1, text, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "");
    // Negative enumeration values print sign-extended.
    ASSERT_EQ(sc.setDynamicPhasePercentage(static_cast<YKOpType>(-1), kAux, kFull, 1, 1, 1, {}, nullptr), 0);
    // -1 converted to a 64-bit unsigned value is 2^64-1, which appears as 18446744073709551615 in
    // the key. An empty vector is stored as an empty text.
    EXPECT_EQ(value("Dynamic Phase Percentages_18446744073709551615_14_1_1_1_1"), "");

    // Timings keys have their own prefix. Whatever text is stored comes back unchanged.
    store.put(kId, "Dynamic Phase Timings_4_14_1_0_2_-1", 1, "any text");
    text.clear();
    ASSERT_EQ(Subclient(kId).getDynamicPhaseTimings(kBackup, kAux, kFull, 0, 2, -1, text, nullptr), 0);
    EXPECT_EQ(text, "any text");

    Subclient failing(kId);
    // The failure is queued after the object is built. The read then returns 0x61 and still clears
    // the output.
    store.fail(5, 0x61);
    text = "old";
    EXPECT_EQ(failing.getDynamicPhaseTimings(kBackup, kAux, kFull, 0, 2, -1, text, nullptr), 0x61);
    EXPECT_EQ(text, "");
}

TEST_F(SubclientForecastTest, ArimaParametersEndEveryValueWithAComma)
{
    Subclient sc(kId);
    ASSERT_EQ(sc.setArimaParam("m", {2, 1, 0}, nullptr), 0);
    EXPECT_EQ(value("m"), "2,1,0,");
    EXPECT_EQ(store.find(kId, "m")->type, 1u);
    ASSERT_EQ(sc.setArimaParam("e", {}, nullptr), 0);
    EXPECT_EQ(value("e"), "");
}

// The PIT-off setters write with the flag off and put the caller's value
// back, also after a failed write.
TEST_F(SubclientForecastTest, PitOffSettersPutTheFlagBack)
{
    // Each setter runs twice for each flag value: once succeeding and once against a queued 0x62
    // failure.
    const std::vector<std::function<int(Subclient&)>> setters = {
        [](Subclient& s) { return s.setForecastedRuntime("k", 1, nullptr); },
        [](Subclient& s) { return s.setAnomalousRuntime("k", 1, nullptr); },
        [](Subclient& s) { return s.setArimaParam("k", {1}, nullptr); },
        [](Subclient& s) { return s.setArimaParamCalcTime("k", 1, nullptr); },
    };
    for (const auto& set : setters) {
        for (bool pit : {true, false}) {
            Subclient sc(kId);
            sc.setPreservePIT(pit);
            ASSERT_EQ(set(sc), 0);
            // Whatever flag the caller set, the stored write goes out with preserve-PIT off.
            EXPECT_FALSE(store.history().back().preservePIT);
            EXPECT_EQ(sc.getPreservePIT(), pit);
            store.fail(6, 0x62);
            EXPECT_EQ(set(sc), 0x62);
            EXPECT_EQ(sc.getPreservePIT(), pit);
        }
    }
}

}  // namespace
