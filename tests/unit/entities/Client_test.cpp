// The client entity: record lifecycle, fields and flags, the password, and
// the settings reached through the client's property set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Korvel.h"
#include "ClientBackend.h"
#include "FXString.h"
#include "YKPlatformInfo.h"

namespace {

// Opaque context pointer handed to each call; its value means nothing.
void* const kCtx = reinterpret_cast<void*>(0xc1);

// Returns the whole file as raw bytes, used to compare the configuration store before and after a
// call.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture sharing the back end and store used by the property-set tests.
class YKClientTest : public tb::ClientBackendTest {
protected:
    // The record the back end fills on a lookup.
    void serveClient(unsigned long id, const std::string& name, unsigned long flags = 0)
    {
        // Lookup (slot 2) handler. It fills the id, name and status flags, plus install
        // directories at platform indices 0 and 2, and leaves index 1 empty.
        backend().on<ClientInterface, 2>([=](_AppClientInfo* rec, ClientPlatformInfo* platforms, std::string&, void*) {
            rec->clientId = id;
            rec->clientName = name;
            rec->statusFlags = flags;
            platforms[0].installDirectory = "/opt/a";
            platforms[2].installDirectory = "/opt/c";
        });
    }
};

// A client built by name looks up once, and the second getClientId uses the kept record. update
// then modifies (slot 4) because the record was looked up, while a client built from an id alone
// creates (slot 3) through the writer API.
TEST_F(YKClientTest, LookupOnceThenUpdateModifies)
{
    serveClient(42, "alpha");
    YKClient client(std::string("alpha"), false, 0);
    unsigned long id = 0;
    EXPECT_EQ(client.getClientId(id, kCtx), 0);
    EXPECT_EQ(client.getClientId(id, kCtx), 0);
    EXPECT_EQ(id, 42UL);
    EXPECT_EQ(clientCalls<2>().size(), 1u);
    // Lookups may use the local database, unlike writes.
    EXPECT_TRUE(clientCalls<2>()[0].allowLocalDb);
    EXPECT_EQ(client.update(kCtx), 0);
    EXPECT_EQ(clientCalls<4>().size(), 1u);
    EXPECT_TRUE(clientCalls<3>().empty());

    YKClient fresh(7UL);
    EXPECT_EQ(fresh.update(kCtx), 0);
    EXPECT_EQ(clientCalls<3>().size(), 1u);
    EXPECT_TRUE(clientCalls<3>()[0].isDbWriterAPI);
}

// After create and remove, platform type 4 keeps the client marked as looked up, while type 1
// clears the mark. The record's id stays 9 in both cases.
TEST_F(YKClientTest, AfterAWriteTheRuvadareLooksUpAgainAndAClientDoesNot)
{
    for (unsigned long platform : {4UL, 1UL}) {
        setPlatformType(platform);
        // Deleting the singleton lets the next one pick up the platform type just set.
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        YKClient client(9UL);
        ASSERT_EQ(client.create(kCtx), 0);
        EXPECT_EQ(client.isLookedUp(), platform != 1) << platform;
        ASSERT_EQ(client.remove(kCtx), 0);
        EXPECT_EQ(client.isLookedUp(), platform != 1) << platform;
        EXPECT_EQ(client.getClientInfo().clientId, 9UL);
    }
}

// Only lookups repeat on fallback, on the direct road: fallback then success gives two slot-2
// calls. A create answered with fallback returns it after one call. When every lookup answers
// fallback, repeats stop after 1 + YK_MAX_NET_FALLBACK_REPEATS calls and the status reaches the
// getter's caller.
TEST_F(YKClientTest, OnlyTheLookupRepeatsOnFallbackAndAtMostThreeTimes)
{
    serveClient(5, "beta");
    // Answers are queued in order: first fallback, then success.
    backend().answer<ClientInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK).answer<ClientInterface, 2>(0);
    backend().answer<ClientInterface, 3>(YK_APPMGR_LQSDB_NET_FALLBACK);
    YKClient client(std::string("beta"), false, 0);
    EXPECT_EQ(client.lookup(kCtx), 0);
    ASSERT_EQ(clientCalls<2>().size(), 2u);
    EXPECT_FALSE(clientCalls<2>()[1].normalRoad);
    YKClient fresh(6UL);
    EXPECT_EQ(fresh.create(kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<3>().size(), 1u);

    // A fresh back end means the earlier slot-2 calls do not count.
    backend().reset();
    backend().install();
    backend().answer<ClientInterface, 2>(YK_APPMGR_LQSDB_NET_FALLBACK);
    YKClient endless(std::string("gamma"), false, 0);
    std::string name;
    EXPECT_EQ(endless.getNetworkHostname(name, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<2>().size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
}

// This constructor takes a name kind and a context, looks up at once, but keeps no status, so the
// error code is 0 after a failed lookup. The GUID kind puts the text in the GUID field.
TEST_F(YKClientTest, LookingUpConstructorKeepsNoStatus)
{
    backend().answer<ClientInterface, 2>(0x30001, "unknown client");
    YKClient client("guid-1", YK_NAME_IS_GUID, 0, kCtx);
    EXPECT_EQ(client.getErrorCode(), 0);
    EXPECT_EQ(client.getClientInfo().GUID, "guid-1");
    std::string name;
    // The failed lookup is not taken as done, so getName looks up again and reports that failure
    // and its text.
    EXPECT_EQ(client.getName(name, kCtx), 0x30001);
    EXPECT_EQ(client.getErrorString(), "unknown client");
    EXPECT_EQ(clientCalls<2>().size(), 2u);

    // Any other kind: host name first, then the client name.
    YKClient other("host", YKNameType(2), 8400, kCtx);
    // Kind 2 costs two more lookups; the text goes into clientName, and the port given is not
    // stored.
    EXPECT_EQ(clientCalls<2>().size(), 4u);
    EXPECT_EQ(other.getClientInfo().clientName, "host");
    EXPECT_EQ(other.getClientInfo().YKDPort, 0UL);
}

// Property writes go to the id found by lookup, here 42, and none to id 0. The personal
// workstation bit also shows in the status flags.
TEST_F(YKClientTest, PropertyWritesGoToTheLookedUpClient)
{
    serveClient(42, "alpha");
    YKClient client(std::string("alpha"), false, 0);
    EXPECT_EQ(client.setPersonalWorkstationEnabled(kCtx), 0);
    EXPECT_EQ(client.setDistributedAgentClient(kCtx), 0);
    ASSERT_NE(store.find(42, "Personal Workstation"), nullptr);
    EXPECT_EQ(store.find(42, "Personal Workstation")->value, "1");
    EXPECT_EQ(store.find(42, "Distributed Plx Client")->value, "1");
    EXPECT_TRUE(store.properties(0).empty());
    for (const tb::Call& c : clientCalls<7>()) EXPECT_EQ(c.arg<unsigned long>(0), 42UL);
    unsigned long flags = 0;
    client.getStatus(flags, kCtx);
    EXPECT_EQ(flags & YK_CLIENT_FLAG_PERSONAL_WORKSTATION, YK_CLIENT_FLAG_PERSONAL_WORKSTATION);

    // The write's own status comes back.
    store.fail(7, 0x1234, "write failed");
    // Each clear returns its own write's status, 0x1234 then 0x1235, and the error text is the
    // last one's.
    EXPECT_EQ(client.clearPersonalWorkstationEnabled(kCtx), 0x1234);
    store.fail(7, 0x1235, "write failed");
    EXPECT_EQ(client.clearDistributedAgentClient(kCtx), 0x1235);
    EXPECT_EQ(client.getErrorString(), "write failed");

    // A client that cannot be looked up writes nothing.
    backend().answer<ClientInterface, 2>(0x30001);
    YKClient unknown(std::string("nobody"), false, 0);
    size_t writesBefore = clientCalls<7>().size();
    // The lookup's status comes back and no slot-7 call is made.
    EXPECT_EQ(unknown.setDistributedAgentClient(kCtx), 0x30001);
    EXPECT_EQ(clientCalls<7>().size(), writesBefore);
}

// setPassword keeps only enciphered text in the record, with no copy of the plain text in it.
// getPassword gives back the exact text with its spaces, and create leaves the enciphered text as
// it was.
TEST_F(YKClientTest, PasswordIsHeldEncipheredAndNeverLogged)
{
    const std::string secret = "  s3cr3t-Pa55  ";
    YKClient client(11UL);
    ASSERT_EQ(client.setPassword(secret), 0);
    const std::string sealed = client.getClientInfo().password;
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("s3cr3t"), std::string::npos);
    std::string back;
    EXPECT_EQ(client.getPassword(back, kCtx), 0);
    EXPECT_EQ(back, secret);  // not trimmed
    ASSERT_EQ(client.create(kCtx), 0);
    EXPECT_EQ(client.getClientInfo().password, sealed);

    // Text that the cipher did not make is refused, without echoing it.
    serveClient(12, "c");
    // This lookup handler gives a password the cipher did not produce.
    backend().on<ClientInterface, 2>([](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
        rec->password = "plain-s3cr3t";
    });
    YKClient foreign(12UL);
    back = "unchanged";
    EXPECT_EQ(foreign.getPassword(back, kCtx), YK_DECRYPT_PSWD_FAILED);
    EXPECT_EQ(back, "unchanged");
    EXPECT_EQ(logText().find("s3cr3t"), std::string::npos);
}

// A damaged or lost cipher-key line in the local store: both directions fail
// with the password statuses and say why; no new key replaces the old one.
TEST_F(YKClientTest, PasswordFailsClearlyWhenTheCipherKeyIsDamaged)
{
    // The key line is damaged in two ways: its '=' becomes ':', or the whole line is removed.
    // After each, both directions fail with the password statuses and the damaged-key message, and
    // the store file stays byte for byte as written, so no new key was made.
    YKClient client(11UL);
    ASSERT_EQ(client.setPassword("first"), 0);
    // The first setPassword must have written the key line to this file, as the next assert
    // checks.
    const std::string path = YKPlatformInfo().getStorePath();
    const std::string good = fileText(path);
    const std::size_t at = good.find("sPasswordCipherKey=");
    ASSERT_NE(at, std::string::npos);
    std::string separator = good, removed = good;
    // at + strlen("sPasswordCipherKey") is the '=' just after the key name; for example, at 10
    // gives index 28.
    separator[at + std::strlen("sPasswordCipherKey")] = ':';
    // Removes from the key name through its newline. If the line were last with no newline, npos +
    // 1 would be 0, the length would wrap, and erase would stop at the end of the text.
    removed.erase(at, good.find('\n', at) + 1 - at);
    for (const std::string& text : {separator, removed}) {
        {
            // The text goes to a side file inside its own scope, so the stream is closed and
            // flushed before the rename replaces the store.
            std::ofstream(path + ".edit", std::ios::binary) << text;
        }
        ASSERT_EQ(std::rename((path + ".edit").c_str(), path.c_str()), 0);

        std::string back = "unchanged";
        EXPECT_EQ(client.getPassword(back, kCtx), YK_DECRYPT_PSWD_FAILED);
        EXPECT_EQ(back, "unchanged");
        EXPECT_NE(client.getErrorString().find("key in the configuration store is damaged"), std::string::npos)
            << client.getErrorString();
        EXPECT_EQ(client.setPassword("second"), YK_ENCRYPT_PSWD_FAILED);
        EXPECT_NE(client.getErrorString().find("key in the configuration store is damaged"), std::string::npos)
            << client.getErrorString();
        // The store was not rewritten.
        EXPECT_EQ(fileText(path), text);
    }
}

// The cipher takes the password as a NUL-terminated text, so "abc\0def"
// would be held as "abc". A password holding a NUL byte is refused and the
// password held before stays.
TEST_F(YKClientTest, PasswordHoldingANulByteIsRefused)
{
    // Each NUL placement (inside, alone, at the end) is refused with YK_INVALID_DATA and "Invalid
    // data.", and the earlier password stays readable.
    YKClient client(11UL);
    ASSERT_EQ(client.setPassword("before"), 0);
    const std::string sealed = client.getClientInfo().password;
    // The (pointer, length) form keeps the NUL and what follows it; a plain literal would stop at
    // the NUL.
    for (const std::string& bad : {std::string("abc\0def", 7), std::string("\0", 1), std::string("abc\0", 4)}) {
        EXPECT_EQ(client.setPassword(bad), YK_INVALID_DATA);
        EXPECT_EQ(client.getErrorCode(), YK_INVALID_DATA);
        EXPECT_EQ(client.getErrorString(), "Invalid data.");
        EXPECT_EQ(client.getClientInfo().password, sealed);
    }
    std::string back;
    EXPECT_EQ(client.getPassword(back, kCtx), 0);
    EXPECT_EQ(back, "before");
}

TEST_F(YKClientTest, FieldsFlagsAndInstallDirectories)
{
    // Bits 31, 34 and 36 are set; 34 and 36 need a 64-bit unsigned long.
    serveClient(42, "alpha", (1UL << 31) | (1UL << 34) | (1UL << 36));
    YKClient client(std::string("alpha"), false, 0);
    std::string dir;
    // Platform 3 is refused with its text, while platform 4 reads index 2 of the served record,
    // "/opt/c".
    EXPECT_EQ(client.getInstallDirectory(dir, 3, kCtx), YK_CLIENT_BAD_PLATFORM);
    EXPECT_EQ(client.getErrorString(), "Bad Platform type specified.");
    EXPECT_EQ(client.getInstallDirectory(dir, 4, kCtx), 0);
    EXPECT_EQ(dir, "/opt/c");
    bool mdm = false;
    // Bit 31 is 0x80000000, the MDM bit in the table below, so MDM reads true.
    EXPECT_EQ(client.isMDMClient(mdm, kCtx), 0);
    EXPECT_TRUE(mdm);
    client.clearMDMClient(kCtx);
    unsigned long flags = 0;
    client.getStatus(flags, kCtx);
    // Clearing MDM leaves only bits 34 and 36.
    EXPECT_EQ(flags, (1UL << 34) | (1UL << 36));

    // Each row gives a test, a set and a clear for one bit. Set then test must give true, clear
    // then test must give false, and the flags afterwards must equal those before with that bit
    // cleared, so no other bit moves.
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
        EXPECT_EQ(after, before & ~f.bit) << std::hex << f.bit;
    }
    // Every set and clear acted on the record from the single lookup.
    EXPECT_EQ(clientCalls<2>().size(), 1u);
}

// getClientProperties hands out one owned set for the looked-up id, the same pointer each time,
// loaded once. The served record has install directories at indices 0 and 2 and the mask comes out
// 5 (1|4). With true, platform 4, marked by "PlatformDeleted 4", is left out, giving 1.
TEST_F(YKClientTest, OwnedPropertyObjectAndPlatformMask)
{
    serveClient(42, "alpha");
    store.put(42, "PlatformDeleted 4", 2, "1");
    YKClient client(std::string("alpha"), false, 0);
    ClientProperties* props = client.getClientProperties(kCtx);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(client.getClientProperties(kCtx), props);
    EXPECT_EQ(props->getClientId(), 42UL);
    EXPECT_EQ(loads(), 1);

    unsigned long mask = 0;
    std::list<int> types;
    EXPECT_EQ(client.getORdPlatformTypes(mask, false, &types, kCtx), 0);
    EXPECT_EQ(mask, 5UL);
    EXPECT_EQ(types, (std::list<int>{1, 4}));
    types.clear();
    EXPECT_EQ(client.getORdPlatformTypes(mask, true, &types, kCtx), 0);
    EXPECT_EQ(mask, 1UL);
    EXPECT_EQ(types, std::list<int>{1});

    // For a client the lookup cannot find, no property set is given, and isPowerManagementEnabled
    // returns the lookup status with false.
    backend().answer<ClientInterface, 2>(0x30001);
    YKClient unknown(std::string("nobody"), false, 0);
    EXPECT_EQ(unknown.getClientProperties(kCtx), nullptr);
    bool enabled = true;
    EXPECT_EQ(unknown.isPowerManagementEnabled(enabled, kCtx), 0x30001);
    EXPECT_FALSE(enabled);
}

// A client built with a lent Korvel takes its Korvel id, 3, from that object, and its Korvel name
// from the Korvel's own lookup, which fills in "Main".
TEST_F(YKClientTest, KorvelNameComesFromTheLentKorvel)
{
    backend().on<KorvelInterface, 2>([](unsigned long&, unsigned long&, unsigned long&, unsigned long&,
                                        std::string& n, std::string&, std::string&, std::string&, std::string&,
                                        int&, std::string&, std::string&, void*) { n = "Main"; });
    YKKorvel korvel(3UL);
    YKClient client(korvel, "alpha", false, 0);
    // The record is served after construction because the client looks up only when a getter needs
    // it.
    serveClient(42, "alpha");
    std::string name;
    EXPECT_EQ(client.getKorvelName(name, kCtx), 0);
    EXPECT_EQ(name, "Main");
    unsigned long korvelId = 0;
    EXPECT_EQ(client.getKorvelId(korvelId, kCtx), 0);
    EXPECT_EQ(korvelId, 3UL);
}

// Values set on a fresh object come back from the getters with no lookup: numbers as given, text
// trimmed at both ends. ShortName is read back through getName.
TEST_F(YKClientTest, FieldsSetOnTheObjectAnswerWithoutTheBackEnd)
{
    struct NumberField {
        const char* name;
        std::function<int(YKClient&, unsigned long)> set;
        std::function<int(YKClient&, unsigned long&)> get;
    } numbers[] = {
        {"KorvelId", [](YKClient& c, unsigned long v) { return c.setKorvelId(v); },
         [](YKClient& c, unsigned long& v) { return c.getKorvelId(v, kCtx); }},
        {"KRPid", [](YKClient& c, unsigned long v) { return c.setKRPid(v); },
         [](YKClient& c, unsigned long& v) { return c.getKRPid(v, kCtx); }},
        {"KRPtime", [](YKClient& c, unsigned long v) { return c.setKRPtime(v); },
         [](YKClient& c, unsigned long& v) { return c.getKRPtime(v, kCtx); }},
        {"OrigKRId", [](YKClient& c, unsigned long v) { return c.setOrigKRId(v); },
         [](YKClient& c, unsigned long& v) { return c.getOrigKRId(v, kCtx); }},
        {"YKDPort", [](YKClient& c, unsigned long v) { return c.setYKDPort(v); },
         [](YKClient& c, unsigned long& v) { return c.getYKDPort(v, kCtx); }},
        {"EvtMgrPort", [](YKClient& c, unsigned long v) { return c.setEvtMgrPort(v); },
         [](YKClient& c, unsigned long& v) { return c.getEvtMgrPort(v, kCtx); }},
        {"ReleaseId", [](YKClient& c, unsigned long v) { return c.setReleaseId(v); },
         [](YKClient& c, unsigned long& v) { return c.getReleaseId(v, kCtx); }},
        {"SpaceCheckFlags", [](YKClient& c, unsigned long v) { return c.setSpaceCheckFlags(v); },
         [](YKClient& c, unsigned long& v) { return c.getSpaceCheckFlags(v, kCtx); }},
        {"ClientSkewTime", [](YKClient& c, unsigned long v) { return c.setClientSkewTime(static_cast<long>(v)); },
         [](YKClient& c, unsigned long& v) {
             long skew = 0;
             int st = c.getClientSkewTime(skew, kCtx);
             v = static_cast<unsigned long>(skew);
             return st;
         }},
        {"OperatingSystemId", [](YKClient& c, unsigned long v) { return c.setOperatingSystemId(static_cast<int>(v)); },
         [](YKClient& c, unsigned long& v) {
             int id = 0;
             int st = c.getOperatingSystemId(id, kCtx);
             v = static_cast<unsigned long>(id);
             return st;
         }},
    };
    for (const NumberField& f : numbers) {
        YKClient client(1UL);
        EXPECT_EQ(f.set(client, 777), 0) << f.name;
        unsigned long out = 0;
        EXPECT_EQ(f.get(client, out), 0) << f.name;
        EXPECT_EQ(out, 777UL) << f.name;
    }

    struct TextField {
        const char* name;
        std::function<int(YKClient&, const std::string&)> set;
        std::function<int(YKClient&, std::string&)> get;
    } texts[] = {
        {"Name", [](YKClient& c, const std::string& v) { return c.setName(v); },
         [](YKClient& c, std::string& v) { return c.getName(v, kCtx); }},
        {"ShortName", [](YKClient& c, const std::string& v) { return c.setShortName(v); },
         [](YKClient& c, std::string& v) { return c.getName(v, kCtx); }},
        {"NetworkHostname", [](YKClient& c, const std::string& v) { return c.setNetworkHostname(v); },
         [](YKClient& c, std::string& v) { return c.getNetworkHostname(v, kCtx); }},
        {"ZSHostname", [](YKClient& c, const std::string& v) { return c.setZSHostname(v); },
         [](YKClient& c, std::string& v) { return c.getZSHostname(v, kCtx); }},
        {"ClientDescription", [](YKClient& c, const std::string& v) { return c.setClientDescription(v); },
         [](YKClient& c, std::string& v) { return c.getClientDescription(v, kCtx); }},
        {"jobResultDirectory", [](YKClient& c, const std::string& v) { return c.setjobResultDirectory(v); },
         [](YKClient& c, std::string& v) { return c.getjobResultDirectory(v, kCtx); }},
        {"DisplayName", [](YKClient& c, const std::string& v) { return c.setDisplayName(v); },
         [](YKClient& c, std::string& v) { return c.getDisplayName(v, kCtx); }},
    };
    for (const TextField& f : texts) {
        YKClient client(1UL);
        EXPECT_EQ(f.set(client, "  value  "), 0) << f.name;
        std::string out;
        EXPECT_EQ(f.get(client, out), 0) << f.name;
        EXPECT_EQ(out, "value") << f.name;  // trimmed on the way in
    }
    EXPECT_TRUE(clientCalls<2>().empty());

    // The 32-bit Korvel id of origin widens with its sign; the 64-bit
    // operating system id keeps a negative int.
    YKClient client(1UL);
    // 0xffffffff is held as -1 and read back as the largest unsigned long.
    client.setOrigKRId(0xffffffffUL);
    unsigned long orig = 0;
    EXPECT_EQ(client.getOrigKRId(orig, kCtx), 0);
    EXPECT_EQ(orig, std::numeric_limits<unsigned long>::max());
    // The value is held as long -5 in operatingSystemId.
    client.setOperatingSystemId(-5);
    EXPECT_EQ(client.getClientInfo().operatingSystemId, -5L);
    EXPECT_EQ(client.getClientInfo().origKRId, -1);

    // A host name given with a port answers both without a lookup.
    YKClient byHost(std::string("alpha.host"), true, 8400);
    unsigned long port = 0;
    EXPECT_EQ(byHost.getYKDPort(port, kCtx), 0);
    EXPECT_EQ(port, 8400UL);
    std::string mangled;
    byHost.setName("alpha");
    EXPECT_EQ(byHost.getNetworkHostnameMangled(mangled, kCtx), 0);
    // The expected text comes from the same MangleHostName, with host, name, port and 0.
    EXPECT_EQ(mangled, MangleHostName("alpha.host", "alpha", 8400, 0));
    EXPECT_TRUE(clientCalls<2>().empty());
}

// getStatus on a never-looked-up client answers 0 without a lookup, and a bit set then is kept.
// The first isNASClient looks up and the served record replaces the earlier flags, so NAS reads
// false; after that, a set flag stays.
TEST_F(YKClientTest, TheRecordIsReadOnceAndWhatIsSetAfterwardsStays)
{
    serveClient(42, "alpha");
    YKClient fresh(std::string("alpha"), false, 0);
    unsigned long flags = 1;
    EXPECT_EQ(fresh.getStatus(flags, kCtx), 0);
    EXPECT_EQ(flags, 0UL);
    EXPECT_TRUE(clientCalls<2>().empty());
    fresh.setAzureADClientStatus(kCtx);
    fresh.getStatus(flags, kCtx);
    // 0x400000000 is bit 34.
    EXPECT_EQ(flags, 0x400000000UL);

    // Before the first lookup a flag set on the object is replaced by the
    // stored record; after it the object keeps it.
    bool nas = true;
    fresh.setNASClient(kCtx);
    EXPECT_EQ(fresh.isNASClient(nas, kCtx), 0);
    EXPECT_FALSE(nas);
    fresh.setNASClient(kCtx);
    EXPECT_EQ(fresh.isNASClient(nas, kCtx), 0);
    EXPECT_TRUE(nas);

    // A field that stays 0 after the lookup is given as 0 without asking again.
    unsigned long release = 9;
    // The lookup already left this field 0, so 0 is given without asking again.
    EXPECT_EQ(fresh.getReleaseId(release, kCtx), 0);
    EXPECT_EQ(release, 0UL);

    // A new id changes nothing else and reads nothing.
    EXPECT_EQ(fresh.setClientId(77), 0);
    std::string name;
    EXPECT_EQ(fresh.getName(name, kCtx), 0);
    EXPECT_EQ(name, "alpha");
    EXPECT_EQ(fresh.getClientInfo().clientId, 77UL);
    EXPECT_EQ(clientCalls<2>().size(), 1u);
}

// setGUIDStr compares with the looked-up GUID: the same text makes no modify call, while other
// text is trimmed, modified (slot 4) and kept. A failed modify returns its status, and the record
// keeps "g-2".
TEST_F(YKClientTest, GuidIsWrittenThroughAndKeptOnFailure)
{
    backend().on<ClientInterface, 2>([](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
        rec->clientId = 42;
        rec->GUID = "g-1";
    });
    YKClient client(42UL);
    EXPECT_EQ(client.setGUIDStr("g-1", kCtx), 0);
    EXPECT_TRUE(clientCalls<4>().empty());
    EXPECT_EQ(client.setGUIDStr("  g-2  ", kCtx), 0);
    ASSERT_EQ(clientCalls<4>().size(), 1u);
    EXPECT_EQ(client.getClientInfo().GUID, "g-2");

    backend().answer<ClientInterface, 4>(0x5555, "modify failed");
    EXPECT_EQ(client.setGUIDStr("g-3", kCtx), 0x5555);
    std::string guid;
    EXPECT_EQ(client.getGUIDStr(guid, kCtx), 0);
    EXPECT_EQ(guid, "g-2");
}

// getClientIdCached writes the found id into the configuration store only for a client of this
// machine, compared exactly: here the name "alpha" or the host name "alpha.host". Once kept, the
// id is given without a lookup.
TEST_F(YKClientTest, ALocalClientsIdIsKeptInTheConfigurationStore)
{
    setString("Machines/alpha", "sHOSTNAME", "alpha.host");
    serveClient(42, "alpha");

    // Not a client of this machine (names match exactly): looked up, not kept.
    YKClient other(std::string("ALPHA"), false, 0);
    unsigned long id = 0;
    EXPECT_EQ(other.getClientIdCached(id, kCtx), 0);
    EXPECT_EQ(id, 42UL);
    YKPlatformInfo info;
    unsigned long long stored = 0;
    // getNumber answers 0 here while nothing is kept, and nonzero below once a value is.
    EXPECT_EQ(info.getNumber("Machines/alpha", "nTempCLIENTID", stored), 0);

    // A local client without a kept id: looked up, then kept.
    YKClient local(std::string("alpha.host"), true, 8400);
    EXPECT_EQ(local.getClientIdCached(id, kCtx), 0);
    EXPECT_EQ(id, 42UL);
    EXPECT_NE(info.getNumber("Machines/alpha", "nTempCLIENTID", stored), 0);
    EXPECT_EQ(stored, 42ULL);
    EXPECT_EQ(clientCalls<2>().size(), 2u);

    // With a kept id the back end is not asked.
    setNumber("Machines/alpha", "nTempCLIENTID", 55);
    YKClient again(std::string("alpha"), false, 0);
    EXPECT_EQ(again.getClientIdCached(id, kCtx), 0);
    EXPECT_EQ(id, 55UL);
    EXPECT_EQ(clientCalls<2>().size(), 2u);
}

// A client built by name and never looked up reads client 0's property set, with no lookup. Once
// looked up, a client reads id 42's rows, and an absent power-management row gives false.
TEST_F(YKClientTest, SettingsReadThroughThePropertySet)
{
    // A client named by name and never looked up reads client 0's set.
    store.put(0, "Distributed Plx Client", 2, "1");
    YKClient byName(std::string("alpha"), false, 0);
    bool distributed = false;
    EXPECT_EQ(byName.isDistributedAgentClient(distributed, kCtx), 0);
    EXPECT_TRUE(distributed);
    EXPECT_TRUE(clientCalls<2>().empty());

    serveClient(42, "alpha");
    YKClient client(std::string("alpha"), false, 0);
    bool enabled = true, pending = true;
    EXPECT_EQ(client.isPowerManagementEnabled(enabled, kCtx), 0);
    EXPECT_FALSE(enabled);
    store.put(42, "Cloud VM Managment Power On Pending", 7, "1");
    // A new client is needed: the first one's property set was loaded before this row was stored.
    YKClient second(std::string("alpha"), false, 0);
    EXPECT_EQ(second.isPowerOnRequestPending(pending, kCtx), 0);
    EXPECT_TRUE(pending);

    // The client-level defaults answer as the property set does.
    std::string errText = "stale";
    // Goes through the client's property set: writes "NAS FS Plx" for id 42, clears errText and
    // leaves the error code 0.
    EXPECT_EQ(client.createDefaults(13, errText, kCtx), 0);
    EXPECT_EQ(errText, "");
    ASSERT_NE(store.find(42, "NAS FS Plx"), nullptr);
    EXPECT_EQ(client.getErrorCode(), 0);
}

// When a lent Korvel's own lookup fails, the client's lookup returns and keeps that status and
// never calls the client back end.
TEST_F(YKClientTest, ALentKorvelThatFailsEndsTheLookupBeforeTheBackEnd)
{
    backend().answer<KorvelInterface, 2>(0x20001, "no such Korvel");
    YKKorvel korvel(std::string("Main"));
    YKClient client(korvel, "alpha", false, 0);
    EXPECT_EQ(client.lookup(kCtx), 0x20001);
    EXPECT_EQ(client.getErrorCode(), 0x20001);
    EXPECT_TRUE(clientCalls<2>().empty());
}

}  // namespace
