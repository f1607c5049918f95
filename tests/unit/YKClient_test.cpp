// The client entity: record lifecycle, fields and flags, the password, and
// the settings reached through the client's property set.
#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Korvel.h"
#include "ClientBackend.h"

namespace {

// An arbitrary non-null context pointer; the tests only pass it through.
void* const kCtx = reinterpret_cast<void*>(0xc1);

class YKClientTest : public tb::ClientBackendTest {
protected:
    // The record the back end fills on a lookup.
    void serveClient(unsigned long id, const std::string& name, unsigned long flags = 0)
    {
        // Captures id, name and flags by value, so the handler stays valid after serveClient
        // returns; only platform entries 0 and 2 get an install directory.
        backend().on<ClientInterface, 2>([=](_AppClientInfo* rec, ClientPlatformInfo* platforms, std::string&, void*) {
            rec->clientId = id;
            rec->clientName = name;
            rec->statusFlags = flags;
            platforms[0].installDirectory = "/opt/a";
            platforms[2].installDirectory = "/opt/c";
        });
    }
};

TEST_F(YKClientTest, LookupOnceThenUpdateModifies)
{
    serveClient(42, "alpha");
    // The name constructor does not look up; the first getter does.
    YKClient client(std::string("alpha"), false, 0);
    unsigned long id = 0;
    EXPECT_EQ(client.getClientId(id, kCtx), 0);
    EXPECT_EQ(client.getClientId(id, kCtx), 0);
    EXPECT_EQ(id, 42UL);
    EXPECT_EQ(clientCalls<2>().size(), 1u);
    // The lookup is allowed to use the local database.
    EXPECT_TRUE(clientCalls<2>()[0].allowLocalDb);
    EXPECT_EQ(client.update(kCtx), 0);
    EXPECT_EQ(clientCalls<4>().size(), 1u);
    // A looked-up client's update goes to slot 4 and never to slot 3.
    EXPECT_TRUE(clientCalls<3>().empty());

    YKClient fresh(7UL);
    // A client built from an id alone and never looked up is created through slot 3, marked as a
    // database-writer call.
    EXPECT_EQ(fresh.update(kCtx), 0);
    EXPECT_EQ(clientCalls<3>().size(), 1u);
    EXPECT_TRUE(clientCalls<3>()[0].isDbWriterAPI);
}

TEST_F(YKClientTest, AfterAWriteTheRuvadareLooksUpAgainAndAClientDoesNot)
{
    for (unsigned long platform : {4UL, 1UL}) {
        setPlatformType(platform);
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        YKClient client(9UL);
        ASSERT_EQ(client.create(kCtx), 0);
        // After a create, platform type 1 leaves the client needing a new lookup, while type 4
        // keeps it looked up; remove behaves the same way.
        EXPECT_EQ(client.isLookedUp(), platform != 1) << platform;
        ASSERT_EQ(client.remove(kCtx), 0);
        EXPECT_EQ(client.isLookedUp(), platform != 1) << platform;
        // The record keeps the id given to the constructor throughout.
        EXPECT_EQ(client.getClientInfo().clientId, 9UL);
    }
}

TEST_F(YKClientTest, OnlyTheLookupRepeatsOnFallbackAndAtMostThreeTimes)
{
    serveClient(5, "beta");
    // Queued answers are used one per call: the first lookup gets the fallback status and the
    // second gets 0.
    backend().answer<ClientInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<ClientInterface, 2>(0);
    backend().answer<ClientInterface, 3>(YK_APPMGR_LQSDB_NET_FALLBACK);
    YKClient client(std::string("beta"), false, 0);
    EXPECT_EQ(client.lookup(kCtx), 0);
    ASSERT_EQ(clientCalls<2>().size(), 2u);
    // The lookup was retried once after the fallback, and the retry used normalRoad false.
    EXPECT_FALSE(clientCalls<2>()[1].normalRoad);
    YKClient fresh(6UL);
    EXPECT_EQ(fresh.create(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    // Create is not retried: a single slot-3 call, and its fallback status is returned.
    EXPECT_EQ(clientCalls<3>().size(), 1u);

    backend().reset();
    backend().install();
    // This fallback never clears, so the lookup stops after the first call plus
    // YK_MAX_NET_FALLBACK_REPEATS retries and returns the status.
    backend().answer<ClientInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK);
    YKClient endless(std::string("gamma"), false, 0);
    std::string name;
    EXPECT_EQ(endless.getNetworkHostname(name, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<2>().size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
}

TEST_F(YKClientTest, LookingUpConstructorKeepsNoStatus)
{
    // Every lookup now fails with 0x30001 and that text.
    backend().answer<ClientInterface, 2>(0x30001, "unknown client");
    YKClient client("guid-1", YK_NAME_IS_GUID, 0, kCtx);
    // The constructor that looks up keeps no status from its failed lookup, and it stores the GUID
    // in the record.
    EXPECT_EQ(client.getErrorCode(), 0);
    EXPECT_EQ(client.getClientInfo().GUID, "guid-1");
    std::string name;
    EXPECT_EQ(client.getName(name, kCtx), 0x30001);
    EXPECT_EQ(client.getErrorString(), "unknown client");
    // getName looks up again, so there are two slot-2 calls in all: one from the constructor and
    // one from getName.
    EXPECT_EQ(clientCalls<2>().size(), 2u);

    // Any other kind: host name first, then the client name.
    YKClient other("host", YKNameType(2), 8400, kCtx);
    // The constructor for this kind makes two lookups, moving the count from 2 to 4.
    EXPECT_EQ(clientCalls<2>().size(), 4u);
    EXPECT_EQ(other.getClientInfo().clientName, "host");
    // The port given to the constructor is not kept in the record.
    EXPECT_EQ(other.getClientInfo().YKDPort, 0UL);
}

TEST_F(YKClientTest, PropertyWritesGoToTheLookedUpClient)
{
    serveClient(42, "alpha");
    YKClient client(std::string("alpha"), false, 0);
    EXPECT_EQ(client.setPersonalWorkstationEnabled(kCtx), 0);
    EXPECT_EQ(client.setDistributedAgentClient(kCtx), 0);
    // Each property is stored under the looked-up id 42, with value "1".
    ASSERT_NE(store.find(42, "Personal Workstation"), nullptr);
    EXPECT_EQ(store.find(42, "Personal Workstation")->value, "1");
    EXPECT_EQ(store.find(42, "Distributed Plx Client")->value, "1");
    // Nothing is written under id 0, which the client held before its lookup.
    EXPECT_TRUE(store.properties(0).empty());
    for (const tb::Call& c : clientCalls<7>()) EXPECT_EQ(c.arg<unsigned long>(0), 42UL);
    unsigned long flags = 0;
    client.getStatus(flags, kCtx);
    // The property set also shows up in the client's status flags.
    EXPECT_EQ(flags & YK_CLIENT_FLAG_PERSONAL_WORKSTATION, YK_CLIENT_FLAG_PERSONAL_WORKSTATION);

    // The write's own status comes back.
    store.fail(7, 0x1234, "write failed");
    // The write's own status is returned, not the one from the lookup.
    EXPECT_EQ(client.clearPersonalWorkstationEnabled(kCtx), 0x1234);
    store.fail(7, 0x1235, "write failed");
    EXPECT_EQ(client.clearDistributedAgentClient(kCtx), 0x1235);
    EXPECT_EQ(client.getErrorString(), "write failed");

    // A client that cannot be looked up writes nothing.
    backend().answer<ClientInterface, 2>(0x30001);
    YKClient unknown(std::string("nobody"), false, 0);
    size_t writesBefore = clientCalls<7>().size();
    // An unknown client returns the lookup's status and makes no slot-7 write.
    EXPECT_EQ(unknown.setDistributedAgentClient(kCtx), 0x30001);
    EXPECT_EQ(clientCalls<7>().size(), writesBefore);
}

TEST_F(YKClientTest, PasswordIsHeldEncipheredAndNeverLogged)
{
    const std::string secret = "  s3cr3t-Pa55  ";
    YKClient client(11UL);
    ASSERT_EQ(client.setPassword(secret), 0);
    const std::string sealed = client.getClientInfo().password;
    // The record holds a sealed form that is non-empty and does not contain the plain text.
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("s3cr3t"), std::string::npos);
    std::string back;
    EXPECT_EQ(client.getPassword(back, kCtx), 0);
    // getPassword gives back the exact text, blanks included.
    EXPECT_EQ(back, secret);  // not trimmed
    ASSERT_EQ(client.create(kCtx), 0);
    // Create sends the sealed text unchanged.
    EXPECT_EQ(client.getClientInfo().password, sealed);

    // Text that the cipher did not make is refused, without echoing it.
    serveClient(12, "c");
    backend().on<ClientInterface, 2>([](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
        // Stores text the cipher did not produce.
        rec->password = "plain-s3cr3t";
    });
    YKClient foreign(12UL);
    back = "unchanged";
    // Decrypting fails, and the caller's string is left as it was.
    EXPECT_EQ(foreign.getPassword(back, kCtx), YK_DECRYPT_PSWD_FAILED);
    EXPECT_EQ(back, "unchanged");
    // Neither the stored text nor the secret appears in the log.
    EXPECT_EQ(logText().find("s3cr3t"), std::string::npos);
}

TEST_F(YKClientTest, FieldsFlagsAndInstallDirectories)
{
    // Bits 31, 34 and 36 are set, so the last two sit above 32 bits.
    serveClient(42, "alpha", (1UL << 31) | (1UL << 34) | (1UL << 36));
    YKClient client(std::string("alpha"), false, 0);
    std::string dir;
    // Platform 3 is refused, and the error string is set.
    EXPECT_EQ(client.getInstallDirectory(dir, 3, kCtx), YK_CLIENT_BAD_PLATFORM);
    EXPECT_EQ(client.getErrorString(), "Bad Platform type specified.");
    EXPECT_EQ(client.getInstallDirectory(dir, 4, kCtx), 0);
    // Platform 4 reads the directory filled in platform entry 2.
    EXPECT_EQ(dir, "/opt/c");
    bool mdm = false;
    EXPECT_EQ(client.isMDMClient(mdm, kCtx), 0);
    // Bit 31 is the MDM flag, as in the table below.
    EXPECT_TRUE(mdm);
    client.clearMDMClient(kCtx);
    unsigned long flags = 0;
    client.getStatus(flags, kCtx);
    // Clearing MDM removes bit 31 and leaves bits 34 and 36 in place.
    EXPECT_EQ(flags, (1UL << 34) | (1UL << 36));

    // Each row pairs a flag's test, set and clear members with the status bit they act on.
    struct Flag {
        int (YKClient::*test)(bool&, void*);
        int (YKClient::*set)(void*);
        int (YKClient::*clear)(void*);
        unsigned long bit;
    } table[] = {
        {&YKClient::isDeleted, &YKClient::setDeleted, &YKClient::setUndeleted, 0x2},
        {&YKClient::isDummyClient, &YKClient::setDummyClient, &YKClient::clearDummyClient, 0x10},
        {&YKClient::isRacClient, &YKClient::setRacClient, &YKClient::clearRacClient, 0x40},
        {&YKClient::isNASClient, &YKClient::setNASClient, &YKClient::clearNASClient, 0x80},
        {&YKClient::IsFastServer, &YKClient::setFastServer, &YKClient::clearFastServer, 0x100},
        {&YKClient::isDpfClient, &YKClient::setDpfClient, &YKClient::clearDpfClient, 0x200},
        {&YKClient::isSRMClient, &YKClient::setSRMClient, &YKClient::clearSRMClient, 0x400},
        {&YKClient::IsDesktopServer, &YKClient::setDesktopServer, &YKClient::clearDesktopServer, 0x2000},
        {&YKClient::isPreConfigured, &YKClient::setPreConfigured, &YKClient::clearPreConfigured, 0x4000},
        {&YKClient::isDummyClientForFirewallSet, &YKClient::setDummyClientForFirewallSet,
         &YKClient::clearDummyClientForFirewallSet, 0x100000},
        {&YKClient::isDAGClient, &YKClient::setDAGClient, &YKClient::clearDAGClient, 0x200000},
        {&YKClient::isObjectServerClient, &YKClient::setObjectServerClient, &YKClient::clearObjectServerClient, 0x400000},
        {&YKClient::isCloudConnectorClient, &YKClient::setCloudConnectorClient, &YKClient::clearCloudConnectorClient,
         0x800000},
        {&YKClient::isDAGAssociatedClient, &YKClient::setDAGAssociatedClient, &YKClient::clearDAGAssociatedClient,
         0x1000000},
        {&YKClient::isSAPHANAClient, &YKClient::setSAPHANAClient, &YKClient::clearSAPHANAClient, 0x2000000},
        {&YKClient::isReferenceCopyClient, &YKClient::setReferenceCopyClient, &YKClient::clearReferenceCopyClient,
         0x4000000},
        {&YKClient::isNonNDMPClient, &YKClient::setNonNDMPClient, &YKClient::clearNonNDMPClient, 0x8000000},
        {&YKClient::isPeltoDriveClient, &YKClient::setPeltoDriveClient, &YKClient::clearPeltoDriveClient, 0x10000000},
        {&YKClient::isMSSQLAGClient, &YKClient::setMSSQLAGClient, &YKClient::clearMSSQLAGClient, 0x20000000},
        {&YKClient::isMDMClient, &YKClient::setMDMClient, &YKClient::clearMDMClient, 0x80000000},
    };
    for (const Flag& f : table) {
        unsigned long before = 0, after = 0;
        client.getStatus(before, kCtx);
        bool on = false;
        (client.*f.set)(kCtx);
        EXPECT_EQ((client.*f.test)(on, kCtx), 0);
        EXPECT_TRUE(on) << std::hex << f.bit;
        (client.*f.clear)(kCtx);
        (client.*f.test)(on, kCtx);
        EXPECT_FALSE(on) << std::hex << f.bit;
        client.getStatus(after, kCtx);
        // Comparing against the value before set, with the bit cleared, shows that set then clear
        // touches no other bit and clears the bit even if it was on before.
        EXPECT_EQ(after, before & ~f.bit) << std::hex << f.bit;
    }
    // Every call in the loop works on the record from one lookup.
    EXPECT_EQ(clientCalls<2>().size(), 1u);
}

TEST_F(YKClientTest, OwnedPropertyObjectAndPlatformMask)
{
    serveClient(42, "alpha");
    // Marks platform 4 as deleted for client 42, with type code 2 and value "1".
    store.put(42, "PlatformDeleted 4", 2, "1");
    YKClient client(std::string("alpha"), false, 0);
    ClientProperties* props = client.getClientProperties(kCtx);
    ASSERT_NE(props, nullptr);
    // The property object is created once, owned by the client, and the same pointer comes back on
    // later calls.
    EXPECT_EQ(client.getClientProperties(kCtx), props);
    EXPECT_EQ(props->getClientId(), 42UL);
    // Reading the properties took one load.
    EXPECT_EQ(loads(), 1);

    unsigned long mask = 0;
    std::list<int> types;
    EXPECT_EQ(client.getORdPlatformTypes(mask, false, &types, kCtx), 0);
    // Platform types 1 and 4 ORed together give 5.
    EXPECT_EQ(mask, 5UL);
    EXPECT_EQ(types, (std::list<int>{1, 4}));
    types.clear();
    EXPECT_EQ(client.getORdPlatformTypes(mask, true, &types, kCtx), 0);
    // With the flag true, platform 4, which the stored property marks deleted, drops out.
    EXPECT_EQ(mask, 1UL);
    EXPECT_EQ(types, std::list<int>{1});

    backend().answer<ClientInterface, 2>(0x30001);
    YKClient unknown(std::string("nobody"), false, 0);
    // A client that cannot be looked up returns no property object.
    EXPECT_EQ(unknown.getClientProperties(kCtx), nullptr);
    bool enabled = true;
    EXPECT_EQ(unknown.isPowerManagementEnabled(enabled, kCtx), 0x30001);
    // Reading a setting for it returns the lookup status and sets the caller's flag to false.
    EXPECT_FALSE(enabled);
}

TEST_F(YKClientTest, KorvelNameComesFromTheLentKorvel)
{
    backend().on<KorvelInterface, 2>([](unsigned long&, unsigned long&, unsigned long&, unsigned long&,
                                        std::string& n, std::string&, std::string&, std::string&, std::string&,
                                        int&, std::string&, std::string&, void*) { n = "Main"; });
    // The korvel is built from id 3.
    YKKorvel korvel(3UL);
    // The client is built with this korvel lent to it.
    YKClient client(korvel, "alpha", false, 0);
    serveClient(42, "alpha");
    std::string name;
    // The name comes from the korvel's own lookup through KorvelInterface slot 2.
    EXPECT_EQ(client.getKorvelName(name, kCtx), 0);
    EXPECT_EQ(name, "Main");
    unsigned long korvelId = 0;
    EXPECT_EQ(client.getKorvelId(korvelId, kCtx), 0);
    // The id is the one the korvel was built with.
    EXPECT_EQ(korvelId, 3UL);
}

}  // namespace
