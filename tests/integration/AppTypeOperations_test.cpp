// Agent-type operations over the reference back end, loaded through the real
// dynamic-loading road: classification volumes added, listed, updated and
// deleted; the access-time switch walking stored subclients; the update
// interval's fall-back on the domain; the operations only the domain server
// answers.

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/DerivedAppTypes.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/Subclient.h"
#include "BackendHome.h"

namespace {

// The client that owns every agent type here; the volume test adds `kClient + 1` as a second
// client so its volume can show that listing and purging stay within one agent type.
constexpr unsigned long kClient = 7;

class AppTypeOperationsBackendTest : public ::testing::Test {
protected:
    // Stops the test at once if the dynamic loader produced no back-end entry point, since every
    // later call would otherwise fail with unrelated errors.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-apptype-ops"};
};

TEST_F(AppTypeOperationsBackendTest, VolumesAddListUpdateDeletePurge)
{
    ApplicationTypeDataClassification dc(kClient, 85);
    ASSERT_EQ(dc.create(nullptr), 0) << dc.getErrorString();
    unsigned long first = 0, second = 0;
    std::string err;
    ASSERT_EQ(dc.addDCVolume(first, "/mnt/a", 1, 2, 3, 0x500000000ULL, err, nullptr), 0) << err;
    ASSERT_EQ(dc.addDCVolume(second, "/mnt/b", 0, 0, 0, 0, err, nullptr), 0) << err;
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    bool online = false;
    // Once the two adds have succeeded, the agent type is expected to report itself online.
    ASSERT_EQ(dc.isOnline(online, nullptr), 0);
    EXPECT_TRUE(online);

    ApplicationTypeDataClassification other(kClient + 1, 85);
    unsigned long elsewhere = 0;
    // Same agent type 85 on another client: its volume must not be counted in `dc`'s list below.
    ASSERT_EQ(other.addDCVolume(elsewhere, "/mnt/z", 0, 0, 0, 0, err, nullptr), 0) << err;

    std::list<DCVolAndMountPathData> volumes;
    ASSERT_EQ(dc.getVolAndMountPathData(volumes, nullptr), 0) << dc.getErrorString();
    ASSERT_EQ(volumes.size(), 2u);
    // The test expects the first-added volume at the front of the list, with a timestamp that the
    // back end filled in (not zero).
    EXPECT_EQ(volumes.front().volumeId, first);
    EXPECT_EQ(volumes.front().mountPath, "/mnt/a");
    EXPECT_EQ(volumes.front().fourth, 0x500000000ULL);
    EXPECT_NE(volumes.front().timeStamp, 0);

    ASSERT_EQ(dc.updateDCVolume(second, "/mnt/c", 9, 0, 0, 0, err, nullptr), 0) << err;
    ASSERT_EQ(dc.delDCVolume(first, err, nullptr), 0) << err;
    // Deleting an id that is already gone must fail and leave a message in `err`.
    EXPECT_NE(dc.delDCVolume(first, err, nullptr), 0);
    EXPECT_FALSE(err.empty());
    volumes.clear();
    ASSERT_EQ(dc.getVolAndMountPathData(volumes, nullptr), 0);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes.front().mountPath, "/mnt/c");
    EXPECT_EQ(volumes.front().first, 9u);

    // The purge empties this agent type's volumes only.
    ASSERT_EQ(dc.purgeDCVolume(0, err, nullptr), 0) << err;
    volumes.clear();
    ASSERT_EQ(dc.getVolAndMountPathData(volumes, nullptr), 0);
    EXPECT_TRUE(volumes.empty());
    // `volumes` is empty at this point, so a size of 1 holds whether the call appends or replaces.
    ASSERT_EQ(other.getVolAndMountPathData(volumes, nullptr), 0);
    EXPECT_EQ(volumes.size(), 1u);
}

// A database of the version before the volume table gains it on first open.
TEST_F(AppTypeOperationsBackendTest, AnEarlierDatabaseGainsTheVolumeTable)
{
    ApplicationTypeDataClassification dc(kClient, 85);
    ASSERT_EQ(dc.create(nullptr), 0) << dc.getErrorString();

    tb::TempHome earlier("appmgr-apptype-ops-v5");
    // The current database is copied into `earlier` with its volume table dropped and
    // `user_version` set to 5; the add and list that follow must still succeed.
    tb::copyAsEarlier(home.db(), earlier, "DROP TABLE dc_volume; PRAGMA user_version=5");

    unsigned long id = 0;
    std::string err;
    ASSERT_EQ(dc.addDCVolume(id, "/mnt/a", 0, 0, 0, 0, err, nullptr), 0) << err;
    std::list<DCVolAndMountPathData> volumes;
    ASSERT_EQ(dc.getVolAndMountPathData(volumes, nullptr), 0);
    EXPECT_EQ(volumes.size(), 1u);
}

// The switch reaches the stored subclients of the client's agent type (not
// those of another agent type), leaving a policy-bound one alone.
TEST_F(AppTypeOperationsBackendTest, AccessTimeSwitchWalksStoredSubclients)
{
    std::vector<unsigned long> ids;
    // Three subclients under agent type 33 of the client; their ids are kept for the checks after
    // the switch.
    for (const char* name : {"sc1", "sc2", "sc3"}) {
        ApplicationId node(2, kClient, 33, "inst", "bs", name);
        ASSERT_EQ(node.createApplicationId(nullptr), 0) << node.getErrorString();
        ids.push_back(node.getAppIdInfo()->subclientId);
    }
    // Under agent type 58, so the switch on type 33 must leave it untouched.
    ApplicationId foreign(2, kClient, 58, "inst", "bs", "other");
    ASSERT_EQ(foreign.createApplicationId(nullptr), 0) << foreign.getErrorString();
    {
        // The scope ends both `Subclient` objects before the switch runs; `ids[1]` is policy-bound
        // and `ids[0]` has VSS turned off explicitly.
        Subclient bound(ids[1]);
        ASSERT_EQ(bound.setSubclientPolicyId(4, nullptr), 0);
        Subclient off(ids[0]);
        ASSERT_EQ(off.setUseVSSEnabled(false, nullptr), 0);
    }

    ApplicationTypeFS fs(kClient, 33);
    const int created = fs.create(nullptr);
    // A fresh create or `YK_APPTYPE_EXISTS` is accepted, so the test passes whether or not the
    // subclient creation already stored this agent type.
    ASSERT_TRUE(created == 0 || created == YK_APPTYPE_EXISTS) << fs.getErrorString();
    ASSERT_EQ(fs.setEnableAccessTimeCollection(true, nullptr), 0) << fs.getErrorString();

    // Formats a subclient's VSS state as "enabled/options"; for example, enabled true with options
    // 1 gives "1/1".
    auto vss = [](unsigned long id) {
        Subclient sc(id);
        bool enabled = false;
        int options = 0;
        EXPECT_EQ(sc.isUseVSSEnabled(enabled, nullptr), 0);
        EXPECT_EQ(sc.getUseVSSOptions(options, nullptr), 0);
        return std::to_string(enabled) + "/" + std::to_string(options);
    };
    // `ids[0]` had VSS turned off before the switch, so reading "1/1" shows that the switch
    // rewrote it.
    EXPECT_EQ(vss(ids[0]), "1/1");
    EXPECT_EQ(vss(ids[1]), "1/2");  // untouched: what absence reads
    EXPECT_EQ(vss(ids[2]), "1/1");
    EXPECT_EQ(vss(foreign.getAppIdInfo()->subclientId), "1/2");
    bool on = false;
    ASSERT_EQ(fs.isEnableAccessTimeCollection(on, nullptr), 0);
    EXPECT_TRUE(on);

    ASSERT_EQ(fs.setEnableAccessTimeCollection(false, nullptr), 0);
    // Turning the switch off returns the walked subclients to the untouched reading "1/2".
    EXPECT_EQ(vss(ids[0]), "1/2");
    EXPECT_EQ(vss(ids[2]), "1/2");
}

// Nothing stored: the domain's minutes, and 5 stored as the domain's
// parameter when it has none.
TEST_F(AppTypeOperationsBackendTest, UpdateIntervalFallsBackOnTheDomain)
{
    ApplicationTypeDataClassification dc(kClient, 85);
    ASSERT_EQ(dc.create(nullptr), 0) << dc.getErrorString();
    unsigned long minutes = 0;
    // Nothing is stored for this agent type, so the interval comes from domain Korvel 2, and 5 is
    // written there as a side effect.
    ASSERT_EQ(dc.getUpdateInterval(minutes, nullptr), 0);
    EXPECT_EQ(minutes, 5u);
    YKKorvel domain(2UL);
    unsigned long stored = 0;
    ASSERT_EQ(domain.getDataClassificationUpdateMin(stored, nullptr), 0);
    EXPECT_EQ(stored, 5u);

    // A new object is used after the domain change, so the 30 cannot come from anything held by
    // `dc`.
    ASSERT_EQ(domain.setDataClassificationUpdateMin(30, nullptr), 0);
    ApplicationTypeDataClassification fresh(kClient, 85);
    ASSERT_EQ(fresh.getUpdateInterval(minutes, nullptr), 0);
    EXPECT_EQ(minutes, 30u);
}

TEST_F(AppTypeOperationsBackendTest, OperationsOnlyTheDomainServerAnswers)
{
    ApplicationTypeWinFSMovari fs(kClient, 58);
    // Preset to 3 so the check below can tell whether the refused call wrote to it.
    unsigned long id = 3;
    std::string text;
    EXPECT_EQ(fs.getCurrentSRMActionSubClient(id, text, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(id, 3u);
    unsigned long number = 0;
    std::string err;
    EXPECT_EQ(fs.getFSAppTypeNumber(1, number, err, nullptr), YK_NOT_IMPLEMENTED);
    // The error text must name the refused operation.
    EXPECT_NE(err.find("getFSAppTypeNumber"), std::string::npos) << err;
}

}  // namespace
