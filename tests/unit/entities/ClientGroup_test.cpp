// The client group: direct road only, no repeat, record writes and flags.
#include <gtest/gtest.h>

#include "AppMgr/ClientGroup.h"
#include "ScriptableBackend.h"

namespace {

// Non-null context value passed to each call, so every operation receives one fixed context from
// the test.
void* const kCtx = reinterpret_cast<void*>(0xc6);

class ClientGroupTest : public tb::BackendTest {
protected:
    void TearDown() override
    {
        // live() counts interface objects still outstanding, so any accessor that fetches an
        // interface and does not release it fails the test here.
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    // Returns the recorded calls to operation Slot of ClientGroupInterface, in call order;
    // operation 2 is the lookup and operation 4 the update.
    template <int Slot>
    std::vector<tb::Call> calls() { return backend().calls<ClientGroupInterface, Slot>(); }
};

TEST_F(ClientGroupTest, LookupTakesTheDirectRoadOnceAndNeverRepeats)
{
    // The lookup handler fills the record the group passes in, so id 12 and the VPN client flag
    // reach the group only through this lookup.
    backend().on<ClientGroupInterface, 2>([](_AppClientGroupInfo* rec, std::string&, void*) {
        rec->clientGroupId = 12;
        rec->groupFlags = YK_CLIENT_GROUP_VPN_CLIENT;
    });
    // A name given at construction comes back as is, leading spaces kept, and reading it makes no
    // lookup.
    YKClientGroup group(3, "  Group A");
    std::string name;
    EXPECT_EQ(group.getName(name, kCtx), 0);
    EXPECT_EQ(name, "  Group A");
    EXPECT_TRUE(calls<2>().empty());
    unsigned long id = 0;
    // Two id reads make a single lookup: the first loads the record and the second reads the
    // loaded copy; normalRoad false shows the direct road.
    EXPECT_EQ(group.getClientGroupId(id, kCtx), 0);
    EXPECT_EQ(group.getClientGroupId(id, kCtx), 0);
    EXPECT_EQ(id, 12UL);
    ASSERT_EQ(calls<2>().size(), 1u);
    EXPECT_FALSE(calls<2>()[0].normalRoad);

    YKClientGroup other(5UL);
    // A lookup that answers the fallback status hands that status straight to the caller and is
    // not retried, so the count rises by exactly one.
    backend().answer<ClientGroupInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK);
    bool vpn = false;
    EXPECT_EQ(other.isVpnClientEnabled(vpn, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<2>().size(), 2u);
}

TEST_F(ClientGroupTest, AfterAnUpdateTheRuvadareLooksUpAgainAndAClientDoesNot)
{
    // Each pass drops the platform-info singleton and reinstalls the backend, so platform types 4
    // and 1 each start with fresh platform info and no recorded calls.
    for (unsigned long platform : {4UL, 1UL}) {
        setPlatformType(platform);
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        backend().reset();
        backend().install();
        YKClientGroup group(8UL);
        group.enableVpnClient(kCtx);
        ASSERT_EQ(group.update(kCtx), 0);
        // The update sends the object's own record: operation 4 receives its address.
        EXPECT_EQ(calls<4>()[0].arg<_AppClientGroupInfo*>(0), &group.getRecord());
        bool vpn = false;
        EXPECT_EQ(group.isVpnClientEnabled(vpn, kCtx), 0);
        // After the update, platform 1 looks the record up again for the read, and platform 4
        // reads what the update left, with no lookup.
        EXPECT_EQ(calls<2>().size(), platform == 1 ? 1u : 0u) << platform;
    }
}

TEST_F(ClientGroupTest, NoInterfaceReportsGetInterfaceFailed)
{
    // With the interface withheld, remove returns YK_GET_INTERFACE_FAILED, keeps its text as the
    // error string and leaves the group not looked up.
    backend().serve(ClientGroupInterfaceType, false);
    YKClientGroup group(1UL);
    EXPECT_EQ(group.remove(kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(group.getErrorString(), "get Interface failed");
    EXPECT_FALSE(group.isLookedUp());
}

TEST_F(ClientGroupTest, FlagsHeldOnTheObject)
{
    // A group built from an id alone reads as manual; setName, unlike the constructor, trims
    // spaces on both ends.
    YKClientGroup group(1UL);
    bool manual = false;
    group.getIsManualClientGroup(manual);
    EXPECT_TRUE(manual);
    group.setName("  Group A  ");
    std::string name;
    group.getName(name, kCtx);
    EXPECT_EQ(name, "Group A");
    group.unsetVUZInstanceAssociation(kCtx);
    group.setIsDistributedSystemClientGroup();
    group.enableNetworkThrottle(kCtx);
    group.resetIsDistributedSystemClientGroup();
    // Only the VUZ-disassociating and throttle bits remain: the distributed-system flag, set and
    // then reset, leaves nothing in the word.
    EXPECT_EQ(group.getRecord().groupFlags, YK_CLIENT_GROUP_VUZ_DISASSOCIATING | YK_CLIENT_GROUP_NETWORK_THROTTLE);
    group.getIsManualClientGroup(manual);
    EXPECT_FALSE(manual);
    EXPECT_EQ(group.setVUZInstanceType(12, kCtx), 0);
    EXPECT_EQ(group.setVUZInstanceType(0, kCtx), 0);
    int type = -1;
    group.getAssociatedVUZInstanceType(type, kCtx);
    // After type 12 and then 0, the getter leaves the caller's -1 untouched; a later 7 reads back
    // as 7.
    EXPECT_EQ(type, -1);
    group.setVUZInstanceType(7, kCtx);
    group.getAssociatedVUZInstanceType(type, kCtx);
    EXPECT_EQ(type, 7);
    // Every step above worked on the object alone; the backend recorded no call.
    EXPECT_TRUE(backend().calls().empty());
}

TEST_F(ClientGroupTest, FlagReadersByTheirRules)
{
    // Readers that look the record up once, and their bits.
    struct LookedUp {
        // Each row names a reader and the group and status words the lookup serves; each expects
        // true after exactly one lookup, and 0x100 and 0x200 each make isVUZAssociated true.
        int (YKClientGroup::*read)(bool&, void*);
        unsigned long groupFlags, statusFlags;
    } lookedUp[] = {
        {&YKClientGroup::isDeleted, 0, 0x4},
        {&YKClientGroup::isVUZAssociated, 0x100, 0},
        {&YKClientGroup::isVUZAssociated, 0x200, 0},
        {&YKClientGroup::isNetworkThrottleEnabled, 0x800, 0},
        {&YKClientGroup::isVpnClientEnabled, 0x4000, 0},
        {&YKClientGroup::isVpnRouterEnabled, 0x8000, 0},
        {&YKClientGroup::isVpnRemoteClientAccessEnabled, 0x10000, 0},
    };
    for (const LookedUp& row : lookedUp) {
        // The backend is reset per row, so the lookup count starts from zero for every reader.
        backend().reset();
        backend().install();
        backend().on<ClientGroupInterface, 2>([&](_AppClientGroupInfo* rec, std::string&, void*) {
            rec->groupFlags = row.groupFlags;
            rec->statusFlags = row.statusFlags;
        });
        YKClientGroup group(4UL);
        bool on = false;
        EXPECT_EQ((group.*row.read)(on, kCtx), 0);
        EXPECT_TRUE(on) << std::hex << row.groupFlags;
        EXPECT_EQ(calls<2>().size(), 1u);
    }

    // Readers of the word as the object holds it: no lookup, false first.
    struct Held {
        // These readers use the word the object already holds. A fresh group reads false without a
        // lookup, and reads true only after an explicit lookup serves the bits.
        int (*read)(YKClientGroup&, bool&);
        unsigned long bits;
    } held[] = {
        {[](YKClientGroup& g, bool& b) { return g.isSmartClientGroup(b, kCtx); }, 0x1000},
        {[](YKClientGroup& g, bool& b) { return g.isPeltoDriveSmartClientGroup(b, kCtx); }, 0x1000 | 0x2000000},
        {[](YKClientGroup& g, bool& b) { return g.isKorvelGroup(b, kCtx); }, 0x40000},
        {[](YKClientGroup& g, bool& b) { return g.isCompanyClientGroup(b, kCtx); }, 0x40000000},
        {[](YKClientGroup& g, bool& b) { return g.isPlanClientGroup(b, kCtx); }, 0x20000000},
        {[](YKClientGroup& g, bool& b) { return g.getIsDiscoveryClientGroup(b); }, 0x4000000},
        {[](YKClientGroup& g, bool& b) { return g.getIsDistributedSystemClientGroup(b); }, 0x80000000},
    };
    // served is captured by reference, so each explicit lookup serves the current row's bits.
    unsigned long served = 0;
    backend().reset();
    backend().install();
    backend().on<ClientGroupInterface, 2>(
        [&](_AppClientGroupInfo* rec, std::string&, void*) { rec->groupFlags = served; });
    for (const Held& row : held) {
        YKClientGroup group(4UL);
        // on starts true, so the false that follows shows the reader wrote its answer without
        // looking anything up.
        bool on = true;
        EXPECT_EQ(row.read(group, on), 0);
        EXPECT_FALSE(on) << std::hex << row.bits;
        served = row.bits;
        ASSERT_EQ(group.lookup(kCtx), 0);
        EXPECT_EQ(row.read(group, on), 0);
        EXPECT_TRUE(on) << std::hex << row.bits;
    }
    // There is one lookup per row, all of them the explicit ones: none of the readers looked up on
    // its own.
    EXPECT_EQ(calls<2>().size(), sizeof(held) / sizeof(held[0]));  // only the explicit lookups
    // The smart bit alone is not enough: the Pelto drive reader needs both 0x1000 and 0x2000000.
    served = 0x1000;
    YKClientGroup smartOnly(4UL);
    ASSERT_EQ(smartOnly.lookup(kCtx), 0);
    bool pelto = true;
    smartOnly.isPeltoDriveSmartClientGroup(pelto, kCtx);
    EXPECT_FALSE(pelto);
}

}  // namespace
