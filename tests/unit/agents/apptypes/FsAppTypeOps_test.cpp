// The file-system agent type's own operations: the true-up pair, the
// access-time switch and its walk over the agent type's subclients, the
// archiving defaults and the application type number.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/DerivedAppTypes.h"
#include "AppTypeBackend.h"
#include "SubclientBackend.h"

namespace {

constexpr unsigned long kClient = 11;
constexpr unsigned long kAppType = 29;
void* const kCtx = reinterpret_cast<void*>(0x5eed);

class FsAppTypeOpsTest : public tb::EntityStoreTest<tb::AppTypePropertyStore> {
protected:
    void SetUp() override
    {
        EntityStoreTest::SetUp();
        subclients.serve(backend());
        backend().on<AdaptersInterface, 21>([this](std::list<unsigned long>& ids, std::list<std::string>& names,
                                                   std::string&, unsigned long, unsigned long, unsigned long,
                                                   unsigned long, void*, int) {
            for (unsigned long id : listed) {
                ids.push_back(id);
                names.push_back("sc" + std::to_string(id));
            }
        });
    }

    // The subclient writes that reached the store (from the first-th on), as
    // "id:name=value": each write sends one record, so the store's history
    // and the calls pair up in order.
    std::vector<std::string> subclientWrites(size_t first = 0)
    {
        std::vector<std::string> out;
        const std::vector<tb::Call> writes = backend().calls<SCInterface, 6>();
        std::vector<tb::SubclientPropertyOp> ops;
        for (const tb::SubclientPropertyOp& op : subclients.history())
            if (op.slot == 6) ops.push_back(op);
        EXPECT_EQ(ops.size(), writes.size());
        for (size_t i = first; i < writes.size() && i < ops.size(); ++i)
            out.push_back(std::to_string(writes[i].arg<unsigned long>(0)) + ":" + ops[i].name + "=" + ops[i].value);
        return out;
    }

    tb::SubclientStore subclients;
    std::vector<unsigned long> listed;
};

// ---- true-up pair ---------------------------------------------------------

TEST_F(FsAppTypeOpsTest, TrueUpDaysAreReadOnlyWhenTheFlagReadsTrue)
{
    struct Case {
        const char* flag;  // stored flag, null: none
        const char* days;  // stored days, null: none
        bool enabled;
        int days_;
    } cases[] = {
        {nullptr, nullptr, false, 7},  // nothing stored: days untouched
        {"1", nullptr, true, 30},      // flag true, days absent: 30
        {"1", "12", true, 12},
        {"0", "12", false, 7},         // flag false: days untouched
    };
    for (const Case& c : cases) {
        restart();
        if (c.flag) store.put("Is true up enabled for Singlor", APPMGR_PROP_BOOL, c.flag);
        if (c.days) store.put("Run true up after days for Singlor", APPMGR_PROP_INT, c.days);
        ApplicationTypeFS fs(kClient, kAppType);
        bool enabled = !c.enabled;
        int days = 7;
        EXPECT_EQ(fs.getTrueUpOptionsForSinglor(enabled, days, kCtx), 0);
        EXPECT_EQ(enabled, c.enabled) << (c.flag ? c.flag : "-");
        EXPECT_EQ(days, c.days_) << (c.flag ? c.flag : "-");
    }
}

TEST_F(FsAppTypeOpsTest, TrueUpFlagThatCannotBeReadLeavesTheDays)
{
    backend().answer<AppTypeInterface, 8>(0x1234, "load failed");
    ApplicationTypeFS fs(kClient, kAppType);
    bool enabled = true;
    int days = 7;
    EXPECT_EQ(fs.getTrueUpOptionsForSinglor(enabled, days, kCtx), 0x1234);
    EXPECT_EQ(fs.getErrorCode(), 0x1234);
    EXPECT_EQ(days, 7);
}

// ---- access-time switch ---------------------------------------------------------

TEST_F(FsAppTypeOpsTest, AccessTimeSwitchListsTheAgentTypesSubclients)
{
    ApplicationTypeFS fs(kClient, kAppType);
    EXPECT_EQ(fs.setEnableAccessTimeCollection(true, kCtx), 0);
    const tb::StoredProperty* p = store.find("Enable Access Time Collection");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, "1");
    EXPECT_EQ(p->type, unsigned(APPMGR_PROP_BOOL));

    auto lists = backend().calls<AdaptersInterface, 21>();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].arg<unsigned long>(3), kClient);
    EXPECT_EQ(lists[0].arg<unsigned long>(4), kAppType);
    EXPECT_EQ(lists[0].arg<unsigned long>(5), 0u);
    EXPECT_EQ(lists[0].arg<unsigned long>(6), 0u);
    EXPECT_EQ(lists[0].ctx, kCtx);
    EXPECT_EQ(lists[0].arg<int>(8), 1);
}

// Three subclients, one bound to a policy: the two others are brought into
// line (a stored false switch written true, the options written where they
// differ), the policy-bound one is not touched.
TEST_F(FsAppTypeOpsTest, AccessTimeSwitchAlignsSubclientsWithoutPolicy)
{
    listed = {1, 2, 3};
    subclients.put(1, "Use VSS Enabled", APPMGR_PROP_BOOL, "0");
    subclients.put(2, "Associated subclient Policy", APPMGR_PROP_ULONG, "5");
    subclients.put(2, "Use VSS Enabled", APPMGR_PROP_BOOL, "0");
    subclients.put(3, "Use VSS Options", APPMGR_PROP_INT, "1");
    ApplicationTypeFS fs(kClient, kAppType);
    EXPECT_EQ(fs.setEnableAccessTimeCollection(true, kCtx), 0);
    EXPECT_EQ(subclientWrites(), (std::vector<std::string>{"1:Use VSS Enabled=1", "1:Use VSS Options=1"}));
    EXPECT_EQ(subclients.find(3, "Use VSS Options")->value, "1");

    // Switched off: the options become 2 where they are not; an absent
    // switch reads true and absent options read 2, so nothing is written.
    const size_t before = backend().calls<SCInterface, 6>().size();
    listed = {1, 3, 4};
    EXPECT_EQ(fs.setEnableAccessTimeCollection(false, kCtx), 0);
    EXPECT_EQ(subclientWrites(before), (std::vector<std::string>{"1:Use VSS Options=2", "3:Use VSS Options=2"}));
    EXPECT_EQ(store.find("Enable Access Time Collection")->value, "0");
}

// The switch's own failure is the answer, and the walk runs all the same.
TEST_F(FsAppTypeOpsTest, AccessTimeSwitchWalksEvenWhenItsWriteFails)
{
    listed = {1};
    subclients.put(1, "Use VSS Enabled", APPMGR_PROP_BOOL, "0");
    backend().answer<AppTypeInterface, 9>(0x4321, "write refused");
    ApplicationTypeFS fs(kClient, kAppType);
    EXPECT_EQ(fs.setEnableAccessTimeCollection(true, kCtx), 0x4321);
    EXPECT_EQ(fs.getErrorCode(), 0x4321);
    EXPECT_EQ(subclientWrites(), (std::vector<std::string>{"1:Use VSS Enabled=1", "1:Use VSS Options=1"}));
}

// A subclient whose properties cannot be read: the policy counts as none and
// the switch (read as false) is written true, but options that could not be
// read are not compared and so not written.
TEST_F(FsAppTypeOpsTest, AccessTimeSwitchWritesNoOptionsItCouldNotRead)
{
    listed = {1};
    for (int i = 0; i < 3; ++i) subclients.fail(5, 0x1234, "load failed");
    ApplicationTypeFS fs(kClient, kAppType);
    EXPECT_EQ(fs.setEnableAccessTimeCollection(true, kCtx), 0);
    EXPECT_EQ(subclientWrites(), (std::vector<std::string>{"1:Use VSS Enabled=1"}));
}

// A failed listing reaches no subclient; the switch's status stands.
TEST_F(FsAppTypeOpsTest, AccessTimeSwitchWithoutAListWritesOnlyTheSwitch)
{
    listed = {1};
    backend().answer<AdaptersInterface, 21>(0x777, "no list");
    backend().on<AdaptersInterface, 21>([](auto&&...) {});
    ApplicationTypeFS fs(kClient, kAppType);
    EXPECT_EQ(fs.setEnableAccessTimeCollection(true, kCtx), 0);
    EXPECT_TRUE(subclientWrites().empty());
    EXPECT_EQ((backend().calls<SCInterface, 5>().size()), 0u);
}

// ---- archiving defaults -------------------------------------------------------

TEST_F(FsAppTypeOpsTest, ArchivingDefaultsTurnTheDriverOnOnlyForSomeAgentTypes)
{
    struct Case {
        unsigned long appType;
        bool driver;
    } cases[] = {{29, true}, {17, true}, {21, true}, {74, true}, {1, false}, {22, false}, {65, false}};
    for (const Case& c : cases) {
        restart();
        ApplicationTypeFS fs(kClient, c.appType);
        EXPECT_EQ(fs.setImageArchivingOEMDefaultsFromRIR(kCtx), 0) << c.appType;
        EXPECT_EQ(store.find("Enable Archive")->value, "1");
        EXPECT_EQ(store.find("MV Max Simultaneous Data Recovery")->value, "30");
        EXPECT_EQ(store.find("MV Time Btw Recall ")->value, "10");
        EXPECT_EQ(store.find("MV Time to wait after max")->value, "30");
        EXPECT_EQ(store.find("Use Archiver Driver") != nullptr, c.driver) << c.appType;
    }
}

TEST_F(FsAppTypeOpsTest, ArchivingDefaultsKeepAStoredArchiveSwitchAndStopAtAFailure)
{
    store.put("Enable Archive", APPMGR_PROP_BOOL, "1");
    ApplicationTypeFS fs(kClient, 29);
    EXPECT_EQ(fs.setImageArchivingOEMDefaultsFromRIR(kCtx), 0);
    EXPECT_EQ(calls<9>().size(), 4u);  // the three numbers and the driver

    restart();
    backend().answer<AppTypeInterface, 9>(0x99, "full");
    ApplicationTypeFS failing(kClient, 29);
    EXPECT_EQ(failing.setImageArchivingOEMDefaultsFromRIR(kCtx), 0x99);
    EXPECT_EQ(calls<9>().size(), 1u);
}

// ---- application type number --------------------------------------------------

TEST_F(FsAppTypeOpsTest, AppTypeNumberComesFromTheBackEnd)
{
    backend().on<AppTypeInterface, 19>([](unsigned long, unsigned long, unsigned long& number, std::string&,
                                          void*) { number = 0x1234567890ULL; });
    ApplicationTypeFS fs(kClient, kAppType);
    unsigned long number = 0;
    std::string text;
    EXPECT_EQ(fs.getFSAppTypeNumber(77, number, text, kCtx), 0);
    EXPECT_EQ(number, 0x1234567890ULL);
    auto c = calls<19>();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(c[0].normalRoad);
    EXPECT_TRUE(c[0].allowLocalDb);
    EXPECT_FALSE(c[0].isDbWriterAPI);
    EXPECT_EQ(c[0].arg<unsigned long>(0), kClient);
    EXPECT_EQ(c[0].arg<unsigned long>(1), 77u);
    EXPECT_EQ(c[0].ctx, kCtx);
}

// The fallback answer is asked again through the object's own getter, at
// most three times; then it stands.
TEST_F(FsAppTypeOpsTest, AppTypeNumberRepeatsAFallbackAtMostThreeTimes)
{
    backend().answer<AppTypeInterface, 19>(YK_APPMGR_LQSDB_NET_FALLBACK, "local database");
    ApplicationTypeFS fs(kClient, kAppType);
    unsigned long number = 0;
    std::string text;
    EXPECT_EQ(fs.getFSAppTypeNumber(1, number, text, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    auto c = calls<19>();
    ASSERT_EQ(c.size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_TRUE(c[0].normalRoad);
    for (size_t i = 1; i < c.size(); ++i) EXPECT_FALSE(c[i].normalRoad);

    restart();
    backend().answer<AppTypeInterface, 19>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<AppTypeInterface, 19>(0);
    EXPECT_EQ(fs.getFSAppTypeNumber(1, number, text, kCtx), 0);
    EXPECT_EQ(calls<19>().size(), 2u);
}

TEST_F(FsAppTypeOpsTest, AppTypeNumberFallbackWithoutAnotherInterface)
{
    backend().on<AppTypeInterface, 19>([this](unsigned long, unsigned long, unsigned long&, std::string&, void*) {
        backend().serve(AppTypeInterfaceType, false);
        return YK_APPMGR_LQSDB_NET_FALLBACK;
    });
    ApplicationTypeFS fs(kClient, kAppType);
    unsigned long number = 5;
    std::string text;
    EXPECT_EQ(fs.getFSAppTypeNumber(1, number, text, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(fs.getErrorString(), "get Interface failed");
    EXPECT_EQ(number, 5u);
}

// A normal-road fetch that fails leaves its message in the caller's text;
// the status is the object's.
TEST_F(FsAppTypeOpsTest, AppTypeNumberFetchFailureTextGoesToTheCaller)
{
    backend().serve(AppTypeInterfaceType, false);
    ApplicationTypeFS fs(kClient, kAppType);
    unsigned long number = 0;
    std::string text;
    const int status = fs.getFSAppTypeNumber(1, number, text, kCtx);
    EXPECT_NE(status, 0);
    EXPECT_EQ(fs.getErrorCode(), status);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(fs.getErrorString().empty());
}

}  // namespace
