// The client group: direct road only, no repeat, record writes and flags.
#include <gtest/gtest.h>

#include "AppMgr/ClientGroup.h"
#include "ScriptableBackend.h"

namespace {

// An arbitrary non-null pointer passed as the context of every call; the tests compare it only by
// identity.
void* const kCtx = reinterpret_cast<void*>(0xc6);

class ClientGroupTest : public tb::BackendTest {
protected:
    void TearDown() override
    {
        // Fails the test when any interface object fetched from the scripted back end was not
        // released.
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    template <int Slot>
    std::vector<tb::Call> calls() { return backend().calls<ClientGroupInterface, Slot>(); }
};

TEST_F(ClientGroupTest, LookupTakesTheDirectRoadOnceAndNeverRepeats)
{
    // Slot 2 acts as the lookup; the handler fills the record that the group passes in.
    backend().on<ClientGroupInterface, 2>([](_AppClientGroupInfo* rec, std::string&, void*) {
        rec->clientGroupId = 12;
        rec->groupFlags = YK_CLIENT_GROUP_VPN_CLIENT;
    });
    YKClientGroup group(3, "  Group A");
    std::string name;
    // getName answers from the constructor's name, leading blanks kept, and makes no lookup.
    EXPECT_EQ(group.getName(name, kCtx), 0);
    EXPECT_EQ(name, "  Group A");
    EXPECT_TRUE(calls<2>().empty());
    unsigned long id = 0;
    EXPECT_EQ(group.getClientGroupId(id, kCtx), 0);
    EXPECT_EQ(group.getClientGroupId(id, kCtx), 0);
    EXPECT_EQ(id, 12UL);
    // The second id read reuses the record from the first lookup.
    ASSERT_EQ(calls<2>().size(), 1u);
    // The lookup is made with normalRoad false.
    EXPECT_FALSE(calls<2>()[0].normalRoad);

    YKClientGroup other(5UL);
    backend().answer<ClientGroupInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK);
    bool vpn = false;
    // A fallback status comes back as it is and is not retried: exactly one more slot-2 call.
    EXPECT_EQ(other.isVpnClientEnabled(vpn, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<2>().size(), 2u);
}

TEST_F(ClientGroupTest, AfterAnUpdateTheRuvadareLooksUpAgainAndAClientDoesNot)
{
    for (unsigned long platform : {4UL, 1UL}) {
        // The platform info singleton is deleted so that the next use reads the new type; reset
        // and install clear the recorded calls.
        setPlatformType(platform);
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        backend().reset();
        backend().install();
        YKClientGroup group(8UL);
        group.enableVpnClient(kCtx);
        ASSERT_EQ(group.update(kCtx), 0);
        // Slot 4 receives the group's own record, not a copy of it.
        EXPECT_EQ(calls<4>()[0].arg<_AppClientGroupInfo*>(0), &group.getRecord());
        bool vpn = false;
        EXPECT_EQ(group.isVpnClientEnabled(vpn, kCtx), 0);
        // With platform type 1 the read after the update looks up again (one slot-2 call); with
        // type 4 it uses the record just written.
        EXPECT_EQ(calls<2>().size(), platform == 1 ? 1u : 0u) << platform;
    }
}

TEST_F(ClientGroupTest, NoInterfaceReportsGetInterfaceFailed)
{
    // The back end refuses to hand out a ClientGroupInterface.
    backend().serve(ClientGroupInterfaceType, false);
    YKClientGroup group(1UL);
    EXPECT_EQ(group.remove(kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(group.getErrorString(), "get Interface failed");
    // A failed interface fetch leaves the group not looked up.
    EXPECT_FALSE(group.isLookedUp());
}

TEST_F(ClientGroupTest, FlagsHeldOnTheObject)
{
    YKClientGroup group(1UL);
    bool manual = false;
    group.getIsManualClientGroup(manual);
    EXPECT_TRUE(manual);
    group.setName("  Group A  ");
    std::string name;
    group.getName(name, kCtx);
    // setName trims blanks at both ends, whereas the constructor kept them.
    EXPECT_EQ(name, "Group A");
    group.unsetVUZInstanceAssociation(kCtx);
    group.setIsDistributedSystemClientGroup();
    group.enableNetworkThrottle(kCtx);
    group.resetIsDistributedSystemClientGroup();
    // After the sequence above groupFlags holds exactly these two bits; the distributed bit, set
    // and then reset, is not among them.
    EXPECT_EQ(group.getRecord().groupFlags, YK_CLIENT_GROUP_VUZ_DISASSOCIATING | YK_CLIENT_GROUP_NETWORK_THROTTLE);
    group.getIsManualClientGroup(manual);
    EXPECT_FALSE(manual);
    EXPECT_EQ(group.setVUZInstanceType(12, kCtx), 0);
    EXPECT_EQ(group.setVUZInstanceType(0, kCtx), 0);
    int type = -1;
    group.getAssociatedVUZInstanceType(type, kCtx);
    // After type 0 is set, the getter leaves type at -1.
    EXPECT_EQ(type, -1);
    group.setVUZInstanceType(7, kCtx);
    group.getAssociatedVUZInstanceType(type, kCtx);
    EXPECT_EQ(type, 7);
    // None of these name, flag and type operations reached the back end.
    EXPECT_TRUE(backend().calls().empty());
}

}  // namespace
