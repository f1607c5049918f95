// Direct back-end queries of the client property set: clients by property
// value, the agentless SRM type, post-install settings, the owner-assignment
// value, file-system node data, and the file-replication queries; and the
// file-replication log properties.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"

namespace {

// Exercises the ClientProperties calls that go straight to the client interface instead of through
// property loads: finding clients by a property value, the agentless type, post-install settings,
// owner assignment, file-system node data and the replication queries, plus the replication log
// location and GUID properties. Each test scripts a handler by call number, runs the method, then
// inspects the recorded calls, the returned status, the caller's error text and the object's error
// code. The recorded calls show the arguments, the context, which road was taken, and the
// local-database and writer flags. Several tests show how YK_APPMGR_LQSDB_NET_FALLBACK is handled:
// some methods repeat on the direct road, while others return it at once.
constexpr unsigned long kClient = 42;
// A non-null marker, so tests can see which calls pass the caller's context and which pass null.
void* const kCtx = reinterpret_cast<void*>(0xbee5);

class QueriesTest : public tb::ClientBackendTest {
protected:
    // The interface-disable switch: every fetch takes the direct road.
    void useDirectRoad()
    {
        setNumber("Plorix", "nDisableAppMgrGetInterface", 1);
        PlatformInfoSingleton::getPlatformInfoSingleton();
    }
    // Builds a record with only the client id set, which is enough for the id comparisons.
    static _AppClientInfo client(unsigned long id)
    {
        _AppClientInfo info;
        info.clientId = id;
        return info;
    }
    // Reduces a result list to its ids, so a whole list compares in one assertion.
    static std::list<unsigned long> ids(const std::list<_AppClientInfo>& clients)
    {
        std::list<unsigned long> out;
        for (const _AppClientInfo& c : clients) out.push_back(c.clientId);
        return out;
    }
};

// ---- getClientInfoWithProperty ------------------------------------------------

TEST_F(QueriesTest, ClientsWithAPropertyValueComeFromOneReadCall)
{
    // Appends 5 and 6 only for this exact name and value, so seeing them proves both were passed
    // unchanged.
    backend().on<ClientInterface, 12>([](std::list<_AppClientInfo>& clients, std::string name, std::string value,
                                         std::string&, void*) {
        if (name == "Vortic installed" && value == "1") {
            clients.push_back(client(5));
            clients.push_back(client(6));
        }
    });
    // Objects with different own ids give the same answer, each appended after the caller's entry
    // 1.
    for (unsigned long own : {kClient, 7UL}) {
        ClientProperties cp(own);
        std::list<_AppClientInfo> clients{client(1)};
        std::string errText;
        EXPECT_EQ(cp.getClientInfoWithProperty(clients, "Vortic installed", "1", errText, kCtx), 0);
        EXPECT_EQ(ids(clients), (std::list<unsigned long>{1, 5, 6}));
    }
    auto calls = clientCalls<12>();
    ASSERT_EQ(calls.size(), 2u);
    for (const tb::Call& c : calls) {
        // The object's own client id is no part of the call.
        EXPECT_EQ(c.arg<std::string>(1), "Vortic installed");
        EXPECT_EQ(c.arg<std::string>(2), "1");
        EXPECT_EQ(c.ctx, kCtx);
        // A first attempt goes on the normal road, may use the local database and is not a writer
        // call.
        EXPECT_TRUE(c.normalRoad);
        EXPECT_TRUE(c.allowLocalDb);
        EXPECT_FALSE(c.isDbWriterAPI);
    }
}

TEST_F(QueriesTest, FallbackRepeatsFromTheListAsTheCallerGaveIt)
{
    // The first call appends 101 and answers fallback; the second appends 102 and succeeds. The
    // result {1, 102} shows that the list is reset to the caller's {1} before the direct repeat,
    // which keeps the caller's context.
    int call = 0;
    backend().on<ClientInterface, 12>([&](std::list<_AppClientInfo>& clients, std::string, std::string,
                                          std::string& err, void*) {
        ++call;
        clients.push_back(client(100 + call));
        if (call == 1) {
            err = "go direct";
            return YK_APPMGR_LQSDB_NET_FALLBACK;
        }
        return 0;
    });
    ClientProperties cp(kClient);
    std::list<_AppClientInfo> clients{client(1)};
    std::string errText;
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "n", "v", errText, kCtx), 0);
    // What the failed attempt appended is gone before the repeat.
    EXPECT_EQ(ids(clients), (std::list<unsigned long>{1, 102}));
    EXPECT_EQ(cp.getErrorCode(), 0);
    auto calls = clientCalls<12>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].normalRoad);
    EXPECT_FALSE(calls[1].normalRoad);
    EXPECT_EQ(calls[1].ctx, kCtx);
}

TEST_F(QueriesTest, EndlessFallbackStopsAfterTheLibraryWideRepeats)
{
    backend().on<ClientInterface, 12>([](std::list<_AppClientInfo>& clients, std::string, std::string,
                                         std::string&, void*) {
        clients.push_back(client(9));
        // Answering fallback every time makes the object try once plus YK_MAX_NET_FALLBACK_REPEATS
        // more, then return fallback as both its status and its error code.
        return YK_APPMGR_LQSDB_NET_FALLBACK;
    });
    ClientProperties cp(kClient);
    std::list<_AppClientInfo> clients{client(1)};
    std::string errText;
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "n", "v", errText, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(cp.getErrorCode(), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<12>().size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
    // Only the last attempt's items stay.
    EXPECT_EQ(ids(clients), (std::list<unsigned long>{1, 9}));
}

TEST_F(QueriesTest, FallbackWithoutADirectInterfaceReportsTheFetchFailure)
{
    // Serving of the client interface is turned off during the first call, so the direct repeat
    // cannot fetch an interface. The call returns YK_GET_INTERFACE_FAILED with its text, and the
    // list is restored to the caller's empty one.
    backend().on<ClientInterface, 12>([this](std::list<_AppClientInfo>& clients, std::string, std::string,
                                             std::string&, void*) {
        clients.push_back(client(9));
        backend().serve(ClientInterfaceType, false);
        return YK_APPMGR_LQSDB_NET_FALLBACK;
    });
    ClientProperties cp(kClient);
    std::list<_AppClientInfo> clients;
    std::string errText;
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "n", "v", errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");
    EXPECT_TRUE(clients.empty());
}

TEST_F(QueriesTest, ClientInfoFailuresLandInTheCallersText)
{
    ClientProperties cp(kClient);
    // A plain failure is copied into the caller's text and the object's code, and a later fetch
    // failure sets the caller's text to the fetch-failure message.
    backend().answer<ClientInterface, 12>(0x7021, "no such property");
    std::list<_AppClientInfo> clients;
    std::string errText;
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "n", "v", errText, kCtx), 0x7021);
    EXPECT_EQ(errText, "no such property");
    EXPECT_EQ(cp.getErrorCode(), 0x7021);

    backend().serve(ClientInterfaceType, false);
    errText.clear();
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "n", "v", errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(errText, "get Interface failed");
    EXPECT_EQ(cp.getErrorCode(), YK_GET_INTERFACE_FAILED);
}

// ---- getSRMAgentlessPlxType ---------------------------------------------------

TEST_F(QueriesTest, SrmTypeOfTheClientRepeatsOnFallback)
{
    // Fallback on the first call is repeated on the direct road with the caller's context, and the
    // type from that repeat is returned.
    int call = 0;
    backend().on<ClientInterface, 14>([&](unsigned long, unsigned long& type, std::string&, void*) {
        type = 0x1122334455667788UL;
        return ++call == 1 ? YK_APPMGR_LQSDB_NET_FALLBACK : 0;
    });
    ClientProperties cp(kClient);
    unsigned long type = 0;
    EXPECT_EQ(cp.getSRMAgentlessPlxType(type, kCtx), 0);
    EXPECT_EQ(type, 0x1122334455667788UL);
    auto calls = clientCalls<14>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), kClient);
    EXPECT_TRUE(calls[0].allowLocalDb);
    EXPECT_FALSE(calls[1].normalRoad);
    EXPECT_EQ(calls[1].ctx, kCtx);

    backend().on<ClientInterface, 14>([](unsigned long, unsigned long&, std::string& err, void*) {
        err = "agent unknown";
        return 0x7022;
    });
    EXPECT_EQ(cp.getSRMAgentlessPlxType(type, kCtx), 0x7022);
    EXPECT_EQ(cp.getErrorString(), "agent unknown");
    backend().on<ClientInterface, 14>(
        [](unsigned long, unsigned long&, std::string&, void*) { return YK_APPMGR_LQSDB_NET_FALLBACK; });
    EXPECT_EQ(cp.getSRMAgentlessPlxType(type, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    // Calls in all: 2 from the first run, 1 from the plain failure, then 1 +
    // YK_MAX_NET_FALLBACK_REPEATS when fallback never ends.
    EXPECT_EQ(clientCalls<14>().size(), 3u + 1u + YK_MAX_NET_FALLBACK_REPEATS);
}

// ---- setPostInstallProperties -------------------------------------------------

TEST_F(QueriesTest, PostInstallSettingsAreOneWriteAndAFailureIsLogged)
{
    // Post-install settings go to the writer API with the local database not allowed, and a
    // success writes nothing to the log.
    ClientProperties cp(kClient);
    std::string errText;
    EXPECT_EQ(cp.setPostInstallProperties(17, "settings", errText, kCtx), 0);
    auto calls = clientCalls<15>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), kClient);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 17UL);
    EXPECT_EQ(calls[0].arg<std::string>(2), "settings");
    EXPECT_FALSE(calls[0].allowLocalDb);
    EXPECT_TRUE(calls[0].isDbWriterAPI);
    EXPECT_EQ(logText().find("setClientPostInstallProperties"), std::string::npos);

    // Fallback is not repeated here: it is returned with the back end's text, kept as the error
    // code, and logged with the text, a code and the client id.
    backend().answer<ClientInterface, 15>(YK_APPMGR_LQSDB_NET_FALLBACK, "disk full");
    EXPECT_EQ(cp.setPostInstallProperties(17, "settings", errText, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(errText, "disk full");
    EXPECT_EQ(cp.getErrorCode(), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<15>().size(), 2u);  // no repeat
    const std::string log = logText();
    EXPECT_NE(log.find("ERROR [ClientProperties::setClientPostInstallProperties] Error[disk full], code[10485784] "
                       "returned for clientId[42]"),
              std::string::npos)
        << log;
}

// ---- getClientOwnerAssignmentValue ----------------------------------------------

TEST_F(QueriesTest, OwnerAssignmentValueKeepsTheObjectsErrorCode)
{
    // The owner lookup leaves the object's error state alone: the earlier induced failure stays as
    // its code and text even after this call fails.
    backend().on<ClientInterface, 16>([](unsigned long, std::string& value, std::string&, void*) { value = "owner"; });
    ClientProperties cp(kClient);
    store.fail(7, 0x7030, "earlier");
    cp.setPropertyByType<int>(1, "x", APPMGR_PROP_INT, kCtx);  // leaves 0x7030 in the object
    std::string value, errText;
    EXPECT_EQ(cp.getClientOwnerAssignmentValue(value, errText, kCtx), 0);
    EXPECT_EQ(value, "owner");
    EXPECT_EQ(clientCalls<16>()[0].arg<unsigned long>(0), kClient);

    // This failure goes only to the caller's text and to the log.
    backend().answer<ClientInterface, 16>(0x7031, "no owner");
    EXPECT_EQ(cp.getClientOwnerAssignmentValue(value, errText, kCtx), 0x7031);
    EXPECT_EQ(errText, "no owner");
    EXPECT_EQ(cp.getErrorCode(), 0x7030);
    EXPECT_EQ(cp.getErrorString(), "earlier");
    EXPECT_NE(logText().find("ERROR [ClientProperties::getClientOwnerAssignmentValue] Error[no owner], "
                             "code[28721] returned for clientId[42]"),
              std::string::npos);
}

TEST_F(QueriesTest, OwnerAssignmentValueWithoutAnInterfaceFailsOnEitherRoad)
{
    backend().serve(ClientInterfaceType, false);
    ClientProperties cp(kClient);
    std::string value = "kept", errText;
    // With the interface not served, the normal road reports YK_GET_INTERFACE_FAILED in the
    // caller's text, while the object's code stays 0.
    EXPECT_EQ(cp.getClientOwnerAssignmentValue(value, errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(errText, "get Interface failed");
    EXPECT_EQ(cp.getErrorCode(), 0);

    // On the direct road the same failure leaves the value as given, and nothing is created.
    useDirectRoad();
    errText.clear();
    EXPECT_EQ(cp.getClientOwnerAssignmentValue(value, errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(backend().created(), 0);
}

// ---- setClientFSNodeData ------------------------------------------------------

TEST_F(QueriesTest, NodeDataTakesTheDirectRoadWithTheLow32BitsAndNoContext)
{
    // Only the low 32 bits of the id reach the call, so 2^32 + 5 passes 5 and 2^32 passes 0. Calls
    // go direct with a null context.
    ClientProperties cp((1UL << 32) + 5);
    std::string errText;
    EXPECT_EQ(cp.setClientFSNodeData("node", errText, 3, true), 0);
    ClientProperties wide(1UL << 32);
    EXPECT_EQ(wide.setClientFSNodeData("node", errText, 3, false), 0);
    auto calls = clientCalls<17>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].normalRoad);
    EXPECT_EQ(calls[0].arg<unsigned int>(0), 5u);
    EXPECT_EQ(calls[0].arg<std::string>(1), "node");
    EXPECT_EQ(calls[0].arg<int>(2), 3);
    EXPECT_TRUE(calls[0].arg<bool>(3));
    EXPECT_EQ(calls[0].ctx, nullptr);
    EXPECT_EQ(calls[1].arg<unsigned int>(0), 0u);

    // Fallback is not repeated for node data, so three calls are made in all.
    backend().answer<ClientInterface, 17>(YK_APPMGR_LQSDB_NET_FALLBACK, "busy");
    EXPECT_EQ(cp.setClientFSNodeData("node", errText, 3, true), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(errText, "busy");
    EXPECT_EQ(cp.getErrorCode(), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<17>().size(), 3u);
}

// ---- texts holding a NUL byte --------------------------------------------------

// The post-install settings and the node data are stored as texts by the
// domain server, which reads them as C strings: one holding a NUL byte is
// refused before any interface object is fetched.
TEST_F(QueriesTest, SettingsAndNodeDataHoldingANulAreRefusedBeforeTheBackEnd)
{
    // Built with an explicit length, so the NUL and the bytes after it stay in the string.
    const std::string cut("node\0rest", 9);
    ClientProperties cp(kClient);
    std::string errText;
    EXPECT_EQ(cp.setPostInstallProperties(17, cut, errText, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
    EXPECT_EQ(cp.getErrorString(), "Invalid data.");
    EXPECT_EQ(errText, "Invalid data.");  // the caller's text too, as the back end's answer would be
    EXPECT_EQ(cp.setClientFSNodeData(cut, errText, 3, true), YK_INVALID_DATA);
    EXPECT_EQ(cp.getErrorString(), "Invalid data.");
    EXPECT_TRUE(clientCalls<15>().empty());
    EXPECT_TRUE(clientCalls<17>().empty());
    EXPECT_EQ(backend().created(), 0);
}

// ---- File replication ----------------------------------------------------------

TEST_F(QueriesTest, ReplicationQueriesGoDirectAsOfTheReferenceTime)
{
    // The pairs handler appends one 64-bit value after the caller's 7, and the sets handler puts
    // one item in each of the three lists.
    backend().on<ClientInterface, 10>([](std::string&, std::list<unsigned long>& pairs, std::string&, long,
                                         void*) { pairs.push_back(0x100000001UL); });
    backend().on<ClientInterface, 11>([](unsigned long, std::list<unsigned long>& a, std::list<unsigned long>& b,
                                         std::list<unsigned long>& c, std::string&, void*) {
        a.push_back(1);
        b.push_back(2);
        c.push_back(3);
    });
    ClientProperties cp(kClient);
    std::string guid = "{vol}", errText;
    std::list<unsigned long> pairs{7};
    EXPECT_EQ(cp.getFLRpairListForDestinationVolumeGUID(guid, pairs, errText, kCtx), 0);
    EXPECT_EQ(pairs, (std::list<unsigned long>{7, 0x100000001UL}));
    // Before setRefTime the time argument is 0; afterwards it carries the value given to YKDate.
    cp.setRefTime(YKDate(1700000000L));
    EXPECT_EQ(cp.getFLRpairListForDestinationVolumeGUID(guid, pairs, errText, kCtx), 0);

    std::list<unsigned long> a, b, c;
    EXPECT_EQ(cp.GetFRsetsWithDestClientId(a, b, c, errText, kCtx), 0);
    EXPECT_EQ(a, std::list<unsigned long>{1});
    EXPECT_EQ(b, std::list<unsigned long>{2});
    EXPECT_EQ(c, std::list<unsigned long>{3});

    auto pairCalls = clientCalls<10>();
    ASSERT_EQ(pairCalls.size(), 2u);
    EXPECT_EQ(pairCalls[0].arg<std::string>(0), "{vol}");
    EXPECT_EQ(pairCalls[0].arg<long>(3), 0);
    EXPECT_EQ(pairCalls[1].arg<long>(3), 1700000000L);
    // Both replication queries go direct with the caller's context, and the sets query passes the
    // client id.
    EXPECT_FALSE(pairCalls[0].normalRoad);
    EXPECT_EQ(pairCalls[0].ctx, kCtx);
    auto setCalls = clientCalls<11>();
    ASSERT_EQ(setCalls.size(), 1u);
    EXPECT_EQ(setCalls[0].arg<unsigned long>(0), kClient);
    EXPECT_FALSE(setCalls[0].normalRoad);
}

TEST_F(QueriesTest, ReplicationQueriesAnswerFallbackAndFetchFailureAsTheyCome)
{
    ClientProperties cp(kClient);
    std::string guid = "{vol}", errText;
    std::list<unsigned long> pairs, a, b, c;
    // Fallback is returned at once with the back end's text, with no repeat.
    backend().answer<ClientInterface, 10>(YK_APPMGR_LQSDB_NET_FALLBACK, "x");
    backend().answer<ClientInterface, 11>(YK_APPMGR_LQSDB_NET_FALLBACK, "y");
    EXPECT_EQ(cp.getFLRpairListForDestinationVolumeGUID(guid, pairs, errText, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(errText, "x");
    EXPECT_EQ(cp.GetFRsetsWithDestClientId(a, b, c, errText, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(errText, "y");
    EXPECT_EQ(cp.getErrorCode(), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<10>().size(), 1u);
    EXPECT_EQ(clientCalls<11>().size(), 1u);

    // A fetch failure sets only the object's error text; the caller's text and list keep what they
    // held.
    backend().serve(ClientInterfaceType, false);
    errText = "caller's";
    pairs = {4};
    EXPECT_EQ(cp.getFLRpairListForDestinationVolumeGUID(guid, pairs, errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.GetFRsetsWithDestClientId(a, b, c, errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");
    EXPECT_EQ(errText, "caller's");
    EXPECT_EQ(pairs, std::list<unsigned long>{4});
}

TEST_F(QueriesTest, LogLocationAndGuidAreTextsStoredAsGiven)
{
    ClientProperties cp(kClient);
    std::string location = "stale", guid = "stale";
    // With nothing stored, both reads succeed and clear the texts to empty.
    EXPECT_EQ(cp.getFLRlogFileLocation(location, kCtx), 0);
    EXPECT_EQ(cp.getFLRlogFileGUID(guid, kCtx), 0);
    EXPECT_EQ(location, "");
    EXPECT_EQ(guid, "");

    std::string newGuid = "{A-B}";
    std::list<DataPairConflict> conflicts(1);
    conflicts.front().pairId = 9;
    // Writes the GUID property first, then the location as type 1, with one write call each; the
    // conflicts list is left unchanged.
    EXPECT_EQ(cp.setFLRlogFileLocation("/var/log/flr", newGuid, conflicts, kCtx), 0);
    auto writes = clientCalls<7>();
    ASSERT_EQ(writes.size(), 2u);  // the GUID first, then the location
    EXPECT_EQ(store.properties(kClient)[0].name, "FLR Log Filepath GUID");
    EXPECT_EQ(store.properties(kClient)[1].name, "FLR Log Filepath");
    EXPECT_EQ(store.properties(kClient)[1].type, 1UL);
    EXPECT_EQ(conflicts.front().pairId, 9UL);

    // A fresh object loads what was written.
    ClientProperties reader(kClient);
    EXPECT_EQ(reader.getFLRlogFileLocation(location, kCtx), 0);
    EXPECT_EQ(reader.getFLRlogFileGUID(guid, kCtx), 0);
    EXPECT_EQ(location, "/var/log/flr");
    EXPECT_EQ(guid, "{A-B}");

    // Empty texts are written, not removed.
    std::string empty;
    EXPECT_EQ(cp.setFLRlogFileLocation("", empty, conflicts, kCtx), 0);
    ASSERT_NE(store.find(kClient, "FLR Log Filepath"), nullptr);
    EXPECT_EQ(store.find(kClient, "FLR Log Filepath")->value, "");
    EXPECT_EQ(store.find(kClient, "FLR Log Filepath GUID")->value, "");
}

TEST_F(QueriesTest, FailedGuidWriteIsNotHiddenByTheLocationWrite)
{
    ClientProperties cp(kClient);
    std::string guid = "{A-B}";
    std::list<DataPairConflict> conflicts;
    // The GUID write fails, yet the location write is still made and stored, and the GUID failure
    // is what the call returns.
    store.fail(7, 0x7041, "guid refused");
    EXPECT_EQ(cp.setFLRlogFileLocation("/var/log/flr", guid, conflicts, kCtx), 0x7041);
    EXPECT_EQ(cp.getErrorCode(), 0x7041);
    EXPECT_EQ(cp.getErrorString(), "guid refused");
    // Both writes were made: the location is stored.
    EXPECT_EQ(clientCalls<7>().size(), 2u);
    ASSERT_NE(store.find(kClient, "FLR Log Filepath"), nullptr);
    EXPECT_EQ(store.find(kClient, "FLR Log Filepath GUID"), nullptr);

    // A failed read leaves the caller's text.
    ClientProperties reader(kClient);
    store.fail(6, 0x7043, "offline");
    std::string location = "mine";
    EXPECT_EQ(reader.getFLRlogFileLocation(location, kCtx), 0x7043);
    EXPECT_EQ(location, "mine");

    // A location write that fails after a good GUID write reports its own.
    backend().on<ClientInterface, 7>([](unsigned long, const std::list<const ApplProperty*>& records, bool,
                                        std::string& err, void*, int*) {
        if (std::string(records.front()->getName()) != "FLR Log Filepath") return 0;
        err = "location refused";
        return 0x7042;
    });
    EXPECT_EQ(cp.setFLRlogFileLocation("/other", guid, conflicts, kCtx), 0x7042);
    EXPECT_EQ(cp.getErrorString(), "location refused");
}

}  // namespace
