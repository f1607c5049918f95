// The operations of these agent types that are more than one row: the SQL
// Server Windows-authentication default and wide cloud proxy list, the
// file-replication log file and option flags, the storage-resource proxy
// query, the Exchange server list in both forms, the directory cloud's
// hidden accessors and the distributed system's named settings.
#include <climits>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/YKDate.h"
#include "AppTypeRowWalk.h"
#include "ClientBackend.h"
#include "QMMessageClasses.h"

namespace {

using apptypes2::kClient;
using apptypes2::kCtx;
using apptypes2::kLoadFailure;

class AgentTypeTest : public apptypes2::AppTypeRowsTest {
protected:
    // The client's property store is served through the same back end, so reads at client level
    // reach clientStore.
    void SetUp() override
    {
        AppTypeRowsTest::SetUp();
        clientStore.serve(backend());
    }
    // The agent type's stored properties (name, value, type code) in the
    // order they were first written.
    std::vector<std::string> writes()
    {
        // Each write shows as "name=value#type", for example "FLR Log Filepath=/var/log/flr#1".
        std::vector<std::string> out;
        for (const tb::StoredProperty& p : store.props())
            out.push_back(p.name + "=" + p.value + "#" + std::to_string(p.type));
        return out;
    }
    // Loads of the client's properties, made through ClientInterface slot 6.
    std::vector<tb::Call> clientLoads() { return backend().calls<ClientInterface, 6>(); }
    tb::ClientPropertyStore clientStore;
};

// Builds a raw byte string, one char for each value.
std::string bytes(std::initializer_list<unsigned> list)
{
    std::string s;
    for (unsigned b : list) s.push_back(static_cast<char>(b));
    return s;
}

// ---- SQL Server ----------------------------------------------------------------

TEST_F(AgentTypeTest, WindowsAuthDefaultIsWrittenBackOnlyWithoutReferenceTime)
{
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        unsigned long value = 9;
        EXPECT_EQ(sql.getMSSQLUseWindowsAuth(value, kCtx), 0);
        EXPECT_EQ(value, 0UL);
        // With nothing stored, the getter gives 0 and writes "0" back with type code 10.
        EXPECT_EQ(writes(), std::vector<std::string>{"MSSQL Use Windows Authentication=0#10"});
    }
    // A failed write-back is not reported.
    restart();
    // The write-back through slot 9 fails.
    backend().answer<AppTypeInterface, 9>(0x5123, "write refused");
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        unsigned long value = 9;
        EXPECT_EQ(sql.getMSSQLUseWindowsAuth(value, kCtx), 0);
        EXPECT_EQ(value, 0UL);
        EXPECT_EQ(sql.getErrorCode(), 0);
        // The failed write-back was attempted once, yet the call and the error code both stay 0.
        EXPECT_EQ(calls<9>().size(), 1u);
    }
    // As of a reference time: 0, status 0, nothing written.
    restart();
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        YKDate when(1700000000L);
        // Sets a reference time, so the reads below are made as of that time.
        ASSERT_EQ(sql.setRefTime(when), 0);
        unsigned long value = 9;
        EXPECT_EQ(sql.getMSSQLUseWindowsAuth(value, kCtx), 0);
        EXPECT_EQ(value, 0UL);
        EXPECT_EQ(sql.getErrorCode(), 0);
        // As of a reference time the default is 0 and nothing is written.
        EXPECT_TRUE(calls<9>().empty());
    }
    // The twin writes nothing; a stored value and a failed load are read as
    // every row reads them.
    restart();
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        unsigned long value = 9;
        EXPECT_EQ(sql.getMSSQLOverrideGlobalAuth(value, kCtx), 0);
        EXPECT_EQ(value, 0UL);
        // This getter also gives 0 but never writes a default back.
        EXPECT_TRUE(calls<9>().empty());
    }
    restart();
    // The key is stored in lower case and is still found by the getter.
    store.put("mssql use windows authentication", 10, "18446744073709551615");
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        unsigned long value = 9;
        EXPECT_EQ(sql.getMSSQLUseWindowsAuth(value, kCtx), 0);
        // The stored value is read as a full 64-bit number.
        EXPECT_EQ(value, ULONG_MAX);
    }
    restart();
    backend().answer<AppTypeInterface, 8>(kLoadFailure);
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        unsigned long value = 9;
        // A failed load returns its status, leaves the caller's value alone and writes nothing.
        EXPECT_EQ(sql.getMSSQLUseWindowsAuth(value, kCtx), kLoadFailure);
        EXPECT_EQ(value, 9UL);
        EXPECT_TRUE(calls<9>().empty());
    }
}

TEST_F(AgentTypeTest, CloudProxyServersFallBackToTheClientsList)
{
    struct Case {
        const char* what;
        std::optional<std::string> own;     // "Cloud Proxy Servers" of the agent type
        std::optional<std::string> client;  // "Vs Member Servers" of the client
        std::wstring expected;
        bool clientAsked;
    };
    const Case cases[] = {
        {"own list", std::string("px1,px2"), std::string("vs1"), L"px1,px2", false},
        {"own empty list", std::string(), std::string("vs1"), L"", false},
        {"client's list", std::nullopt, std::string(bytes({'v', 0xC3, 0xA9})), L"v\u00e9", true},
        {"neither", std::nullopt, std::nullopt, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        clientStore.clear();
        clientStore.serve(backend());
        // An own list, even an empty one, wins, and the client is never asked.
        if (c.own) store.put("Cloud Proxy Servers", 1, *c.own);
        if (c.client) clientStore.put(kClient, "Vs Member Servers", 1, *c.client);
        ApplicationTypeMSSQL sql(kClient, 81);
        std::wstring servers = L"before";
        EXPECT_EQ(sql.getCloudProxyServers(servers, kCtx), 0);
        EXPECT_EQ(servers, c.expected);
        // Only when the object has no own list does it load the client's list, once; if neither
        // exists the result is empty.
        EXPECT_EQ(clientLoads().size(), c.clientAsked ? 1u : 0u);
    }
}

TEST_F(AgentTypeTest, CloudProxyServersFailuresKeepTheCallersText)
{
    // The client's load fails: its status, the caller's text kept.
    clientStore.fail(6, 0x5aa1, "client load failed");
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        std::wstring servers = L"before";
        // The client load's status comes back, is kept as the error code, and the caller's text is
        // left as it was.
        EXPECT_EQ(sql.getCloudProxyServers(servers, kCtx), 0x5aa1);
        EXPECT_EQ(servers, L"before");
        EXPECT_EQ(sql.getErrorCode(), 0x5aa1);
    }
    // The agent type's load fails: the client is not asked.
    restart();
    clientStore.serve(backend());
    backend().answer<AppTypeInterface, 8>(kLoadFailure);
    {
        ApplicationTypeMSSQL sql(kClient, 81);
        std::wstring servers = L"before";
        EXPECT_EQ(sql.getCloudProxyServers(servers, kCtx), kLoadFailure);
        EXPECT_EQ(servers, L"before");
        // After the object's own load fails, the client is not loaded.
        EXPECT_TRUE(clientLoads().empty());
    }
    // Stored text that is not UTF-8 (own, or the client's): refused, text kept.
    for (bool own : {true, false}) {
        restart();
        clientStore.clear();
        clientStore.serve(backend());
        if (own)
            store.put("Cloud Proxy Servers", 1, bytes({'a', 0xC3}));
        else
            clientStore.put(kClient, "Vs Member Servers", 1, bytes({0xFF, 'b'}));
        ApplicationTypeMSSQL sql(kClient, 81);
        std::wstring servers = L"before";
        // Text that cannot be converted, whether the object's own or the client's, gives the
        // conversion error and leaves the caller's text alone.
        EXPECT_EQ(sql.getCloudProxyServers(servers, kCtx), YK_UTF8_TO_UCS2_CONV_FAILED) << own;
        EXPECT_EQ(servers, L"before");
        EXPECT_EQ(sql.getErrorCode(), YK_UTF8_TO_UCS2_CONV_FAILED);
    }
}

TEST_F(AgentTypeTest, CloudProxyServersAreStoredAsUtf8AndRefusedWithoutAUtf8Form)
{
    struct Case {
        std::wstring wide;
        std::string stored;
    };
    const Case good[] = {
        {L"px1;px2", "px1;px2"},
        {std::wstring{L'\u00e9', L'\u4e2d', L' ', L'x'}, bytes({0xC3, 0xA9, 0xE4, 0xB8, 0xAD, ' ', 'x'})},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, bytes({0xF0, 0x9F, 0x98, 0x80})},
        {L"", ""},
    };
    for (const Case& c : good) {
        restart();
        ApplicationTypeMSSQL sql(kClient, 81);
        ASSERT_EQ(sql.setCloudProxyServers(c.wide, kCtx), 0);
        ASSERT_NE(store.find("Cloud Proxy Servers"), nullptr);
        // Stored as UTF-8 text with type code 1; the surrogate pair is written as one four-byte
        // sequence.
        EXPECT_EQ(store.find("Cloud Proxy Servers")->value, c.stored);
        EXPECT_EQ(store.find("Cloud Proxy Servers")->type, 1UL);
        ApplicationTypeMSSQL fresh(kClient, 81);
        std::wstring back = L"before";
        EXPECT_EQ(fresh.getCloudProxyServers(back, kCtx), 0);
        // A fresh object reads back the same wide text.
        EXPECT_EQ(back, c.wide);
    }
    const std::wstring bad[] = {
        std::wstring(1, wchar_t(0x1F600)),               // no UTF-16 unit; never cut to U+F600
        std::wstring{L'a', wchar_t(0xDC00)},             // lone surrogate
        std::wstring(L"px1\0px2", 7),                    // U+0000 would cut the stored text
    };
    for (const std::wstring& w : bad) {
        restart();
        ApplicationTypeMSSQL sql(kClient, 81);
        EXPECT_EQ(sql.setCloudProxyServers(w, kCtx), YK_UCS2_TO_UTF8_CONV_FAILED);
        EXPECT_EQ(sql.getErrorCode(), YK_UCS2_TO_UTF8_CONV_FAILED);
        // Refused text is never written.
        EXPECT_TRUE(calls<9>().empty());
    }
}

// The SharePoint pair goes through the same conversion: U+0000 is refused
// there too, before anything is written.
TEST_F(AgentTypeTest, SharePointMemberServersRefuseAnEmbeddedZero)
{
    ClientProperties client(kClient);
    EXPECT_EQ(client.setSharePointMemberServers(std::wstring(L"sp1\0sp2", 7), kCtx), YK_UCS2_TO_UTF8_CONV_FAILED);
    // The refusal comes before any call to the back end.
    EXPECT_EQ(backend().calls().size(), 0u);
}

// ---- File replication ---------------------------------------------------------------

TEST_F(AgentTypeTest, ReplicationOptionFlagsReadAllSixtyFourBits)
{
    const std::pair<const char*, unsigned long> cases[] = {
        {"5", 5UL}, {"2147483647", 2147483647UL}, {"4294967296", 4294967296UL},
        {"18446744073709551615", ULONG_MAX}};
    for (const auto& [text, expected] : cases) {
        restart();
        store.put("FLR Replication Options", 7, text);
        ApplicationTypeFileReplication flr(kClient, 33);
        unsigned long flags = 1;
        EXPECT_EQ(flr.getReplicationOptionFlags(flags, kCtx), 0);
        // Values above 32 bits are read whole.
        EXPECT_EQ(flags, expected) << text;
    }
    restart();
    ApplicationTypeFileReplication flr(kClient, 33);
    ASSERT_EQ(flr.setReplicationOptionFlags(4294967296UL, kCtx), 0);
    // The flags are written in decimal with type code 7.
    EXPECT_EQ(writes(), std::vector<std::string>{"FLR Replication Options=4294967296#7"});
}

TEST_F(AgentTypeTest, LogFileLocationWritesTheGuidThenThePathAndReportsTheFirstFailure)
{
    DataPairConflict conflict;
    conflict.pairId = 77;
    conflict.sourcePath = "/src";
    std::list<DataPairConflict> conflicts{conflict};
    std::string guid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    struct Case {
        int guidAnswer, pathAnswer, expected;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0x5101, 0, 0x5101}, Case{0, 0x5202, 0x5202},
                          Case{0x5101, 0x5202, 0x5101}}) {
        restart();
        // Queued answers go to the two writes in order: GUID first, then path.
        backend().answer<AppTypeInterface, 9>(c.guidAnswer).answer<AppTypeInterface, 9>(c.pathAnswer);
        ApplicationTypeFileReplication flr(kClient, 33);
        // Both writes are made even when the first fails, and the call reports the GUID write's
        // failure ahead of the path's.
        EXPECT_EQ(flr.setLogFileLocation("/var/log/flr", guid, conflicts, kCtx), c.expected);
        EXPECT_EQ(flr.getErrorCode(), c.expected);
        EXPECT_EQ(writes(), (std::vector<std::string>{"FLR Log Filepath GUID=" + guid + "#1",
                                                      "FLR Log Filepath=/var/log/flr#1"}));
    }
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts.front().pairId, 77UL);
    // The conflict list passed in is left unchanged.
    EXPECT_EQ(conflicts.front().sourcePath, "/src");

    ApplicationTypeFileReplication flr(kClient, 33);
    std::string path, stored;
    EXPECT_EQ(flr.getLogFileLocation(path, kCtx), 0);
    EXPECT_EQ(flr.getLogFileGUID(stored, kCtx), 0);
    EXPECT_EQ(path, "/var/log/flr");
    // The path and the GUID read back from their separate keys.
    EXPECT_EQ(stored, guid);
}

TEST_F(AgentTypeTest, TheAbortThresholdKeyHoldsTwoBlanks)
{
    store.put("FLR Src Log Volume Abort PerCent", 10, "90");
    store.put("flr xfer rate mb per sec", 10, "12");
    ApplicationTypeFileReplication flr(kClient, 33);
    unsigned long abort = 0, rate = 0;
    EXPECT_EQ(flr.getSrcLogVolAbortPerCent(abort, kCtx), 0);
    // The stored key is not the one the getter reads, so it gives 15 and not the stored 90; the
    // rate key matches despite its lower case.
    EXPECT_EQ(abort, 15UL);
    EXPECT_EQ(flr.getXferRateMBsecs(rate, kCtx), 0);
    EXPECT_EQ(rate, 12UL);
}

// ---- Oracle --------------------------------------------------------------------------

TEST_F(AgentTypeTest, OracleArchiveSwitchLeavesTheCallersFlagAndSharesTheFileSystemKey)
{
    ApplicationTypeOracle oracle(kClient, 22);
    bool on = true;
    ASSERT_EQ(oracle.setEnableArchiveProperties(on, kCtx), 0);
    // The setter leaves the caller's flag as it was.
    EXPECT_TRUE(on);
    ApplicationTypeFS fs(kClient, 22);
    bool seen = false;
    EXPECT_EQ(fs.isEnableArchiveProperties(seen, kCtx), 0);
    // The file-system type reads the same key and sees true.
    EXPECT_TRUE(seen);
    // Unlike the file system's, this switch also clears a stored true.
    bool off = false;
    ASSERT_EQ(oracle.setEnableArchiveProperties(off, kCtx), 0);
    // Setting false stores "0".
    EXPECT_EQ(store.find("Enable Archive")->value, "0");
    for (const char* text : {"false", "0x1", ""}) {
        store.put("Enable Archive", 2, text);
        ApplicationTypeOracle fresh(kClient, 22);
        bool value = true;
        EXPECT_EQ(fresh.isEnableArchiveProperties(value, kCtx), 0);
        // "false", "0x1" and empty text all read as false.
        EXPECT_FALSE(value) << text;
    }
}

// ---- Storage resource ---------------------------------------------------------------

// Counts the fetches through the object's own (virtual) interface getter.
class CountingSRM : public ApplicationTypeSRM {
public:
    using ApplicationTypeSRM::ApplicationTypeSRM;
    AppTypeInterface* getAppTypeInterface() override
    {
        // Counts each call of the overridden getter, then delegates to the base.
        ++fetches;
        return ApplicationTypeSRM::getAppTypeInterface();
    }
    int fetches = 0;
};

TEST_F(AgentTypeTest, StorageResourceProxyQuery)
{
    struct Case {
        unsigned long answer;
        int status;
        bool withAnswer;
        bool proxy;
    };
    // Each case gives the back end's answer value, its status, whether an answer pointer is
    // passed, and the proxy flag expected.
    for (const Case& c : {Case{7, 0, true, true}, Case{0, 0, true, false}, Case{7, 0, false, true},
                          Case{3, 0x5404, true, true}}) {
        restart();
        backend().on<AppTypeInterface, 16>([&](unsigned long, unsigned long* answer, std::string& text, void*) {
            *answer = c.answer;
            if (c.status != 0) text = "query failed";
            // The handler writes the answer even when it fails.
            return c.status;
        });
        ApplicationTypeSRM srm(kClient, 58);
        bool proxy = !c.proxy;
        unsigned long answer = 99;
        EXPECT_EQ(srm.isSRMproxyAgent(proxy, c.withAnswer ? &answer : nullptr, kCtx), c.status);
        // The flag follows whether the answer is nonzero, even when the query fails, as in the
        // case with answer 3 and status 0x5404.
        EXPECT_EQ(proxy, c.proxy);
        EXPECT_EQ(answer, c.withAnswer ? c.answer : 99UL);
        EXPECT_EQ(srm.getErrorCode(), c.status);
        // The error text comes from the back end, and is empty on success.
        EXPECT_EQ(srm.getErrorString(), c.status ? "query failed" : "");
        auto q = calls<16>();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].arg<unsigned long>(0), kClient);
        // One query, made with the object's client id and the caller's context.
        EXPECT_EQ(q[0].ctx, kCtx);
        // The object's own getter, though the interface switch is off.
        EXPECT_FALSE(q[0].normalRoad);
    }
    // A back end that leaves the answer alone reads as no proxy agent.
    restart();
    // The back end returns the fallback status without writing the answer.
    backend().answer<AppTypeInterface, 16>(YK_APPMGR_LQSDB_NET_FALLBACK);
    {
        ApplicationTypeSRM srm(kClient, 58);
        bool proxy = true;
        unsigned long answer = 99;
        EXPECT_EQ(srm.isSRMproxyAgent(proxy, &answer, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
        EXPECT_FALSE(proxy);
        // The answer is reset to 0 before the query, so an untouched answer reads as no proxy.
        EXPECT_EQ(answer, 0UL);
        EXPECT_EQ(calls<16>().size(), 1u);  // no repeat
    }
    // The query fetches through the getter a derived class overrides.
    restart();
    {
        CountingSRM srm(kClient, 58);
        bool proxy = false;
        EXPECT_EQ(srm.isSRMproxyAgent(proxy, nullptr, kCtx), 0);
        // A derived class's getter is used for the single fetch, and the interface is released
        // afterwards.
        EXPECT_EQ(srm.fetches, 1);
        EXPECT_EQ(backend().live(), 0);
    }
    // No interface: nothing touched.
    restart();
    backend().serve(AppTypeInterfaceType, false);
    ApplicationTypeSRM srm(kClient, 58);
    bool proxy = true;
    unsigned long answer = 99;
    EXPECT_EQ(srm.isSRMproxyAgent(proxy, &answer, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(srm.getErrorString(), "get Interface failed");
    // Without an interface neither the flag nor the answer is touched.
    EXPECT_TRUE(proxy);
    EXPECT_EQ(answer, 99UL);
}

// ---- Exchange server list ----------------------------------------------------------

using Names = std::list<std::string>;

TEST_F(AgentTypeTest, ServerListPlainFormRoundTrips)
{
    ApplicationTypeExchangeSinglor ex(kClient, 128);
    ASSERT_EQ(ex.setServerList(Names{"ex1", "ex 2", ""}, kCtx), 0);
    // Names are joined by blanks, with "+1" for an inner blank and "`" for an empty name, and
    // stored with type code 1.
    EXPECT_EQ(store.find("Exchange Singlor Servers")->value, "ex1 ex+12 `");
    EXPECT_EQ(store.find("Exchange Singlor Servers")->type, 1UL);
    ApplicationTypeExchangeSinglor fresh(kClient, 128);
    Names got{"kept"};
    EXPECT_EQ(fresh.getServerList(got, kCtx), 0);
    // The reader appends after the list's existing contents.
    EXPECT_EQ(got, (Names{"kept", "ex1", "ex 2", ""}));

    restart();
    ASSERT_EQ(ex.setServerList(Names{}, kCtx), 0);
    // An empty list is stored as empty text.
    EXPECT_EQ(store.find("Exchange Singlor Servers")->value, "");
    Names one, first, second;
    ApplicationTypeExchangeSinglor empty(kClient, 128);
    EXPECT_EQ(empty.getServerList(one, kCtx), 0);
    EXPECT_EQ(empty.getServerList(first, second, kCtx), 0);
    // Empty text gives nothing from either reader.
    EXPECT_TRUE(one.empty() && first.empty() && second.empty());
}

TEST_F(AgentTypeTest, ServerListRefusesANameHoldingTheNameSeparator)
{
    ApplicationTypeExchangeSinglor ex(kClient, 128);
    EXPECT_EQ(ex.setServerList(Names{"ex1", "ex;2"}, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(ex.getErrorCode(), YK_INVALID_DATA);
    // A name containing ';' is refused before any write.
    EXPECT_TRUE(calls<9>().empty());
    // The text form is written as it is.
    EXPECT_EQ(ex.setServerList(std::string("srvA;srvB srvC"), kCtx), 0);
    // The text form is stored as given, ';' included.
    EXPECT_EQ(store.find("Exchange Singlor Servers")->value, "srvA;srvB srvC");
}

TEST_F(AgentTypeTest, ServerListReadersSplitItemsAtTheirSeparators)
{
    // A ';' splits an item: the part after it comes first, then the part before, and escapes are
    // decoded in both parts.
    const std::pair<const char*, Names> cases[] = {
        {"srvA;srvB srvC", {"srvB", "srvA", "srvC"}},
        {"a;b;c", {"c", "b", "a"}},
        {";a", {";a"}},
        {"a;;b", {"b", "", "a"}},
        {"x;", {"", "x"}},
        {"a  b", {"a", "", "b"}},
        {"ex+12;ex+23", {"ex+3", "ex 2"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        restart();
        store.put("Exchange Singlor Servers", 1, text);
        ApplicationTypeExchangeSinglor ex(kClient, 128);
        Names one{"front"};
        EXPECT_EQ(ex.getServerList(one, kCtx), 0) << text;
        Names want{"front"};
        want.insert(want.end(), expected.begin(), expected.end());
        EXPECT_EQ(one, want) << text;
        Names first{"front"}, second{"dag0"};
        EXPECT_EQ(ex.getServerList(first, second, kCtx), 0) << text;
        EXPECT_EQ(first, want) << text;
        // On plain text the two-list reader appends everything to the first list and leaves the
        // second as it was.
        EXPECT_EQ(second, Names{"dag0"}) << text;
    }
}

// The plain-form reader on its own: where an item starts and ends, what the
// escape swallows, and what the empty-name mark and ';' at the front do.
TEST(ServerListPlainReader, ItemEdges)
{
    using S = std::string;
    const std::pair<S, Names> cases[] = {
        {" ", {"", ""}},                       // two empty items
        {"a b ", {"a", "b", ""}},              // a trailing separator ends an empty item
        {" a", {"", "a"}},
        {"`", {""}},                           // the encoded empty name
        {"a ` b", {"a", "", "b"}},
        {"``x", {"`x"}},                       // a doubled mark keeps one
        {"`a;b", {"b", "a"}},
        {"`;a", {";a"}},                       // ';' first once the mark is gone stays
        {";", {";"}},
        {";;", {"", ";"}},
        {"a+;b", {"a+b"}},                     // the escape swallows the ';' after it
        {"a+x", {"a+"}},
        {"a+", {"a+"}},                        // an escape at the end of an item is kept
        {"a+ b", {"a+", "b"}},
        {"+1;a", {"a", " "}},
        {"+2+1", {"+ "}},
        {"x+1y;z+2 w", {"z+", "x y", "w"}},
        {S("a\0b c;\0", 7), {S("a\0b", 3), S("\0", 1), "c"}},  // NUL bytes are data to a reader
    };
    for (const auto& [text, expected] : cases) {
        Names got{"front"};
        // decodeServerList is static and appends to the list it is given.
        ApplicationTypeExchangeSinglor::decodeServerList(text, got);
        Names want{"front"};
        want.insert(want.end(), expected.begin(), expected.end());
        EXPECT_EQ(got, want) << '"' << text << '"';
    }
}

TEST(ServerListPlainReader, LongListsComeBackAsWritten)
{
    // 100,000 names of every shape the encoder escapes, among them empty
    // names at both ends; and the same items with a second name after ';'.
    Names names;
    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 6) {
            case 0: names.push_back(""); break;
            case 1: names.push_back("server " + n); break;
            case 2: names.push_back("`" + n); break;
            case 3: names.push_back("a+b " + n + " "); break;
            default: names.push_back("mbx" + n + std::string(i % 40, 'x')); break;
        }
    }
    names.push_back("");
    // The encoder is static and takes the whole list; decoding its output gives the list back
    // unchanged.
    const std::string text = ApplicationTypeExchangeSinglor::encodeServerList(names);
    Names back;
    ApplicationTypeExchangeSinglor::decodeServerList(text, back);
    EXPECT_EQ(back, names);

    // An empty name is written as the mark alone and so is never joined.
    std::string joined;
    Names pairs;
    for (const std::string& name : names) {
        std::string item = ApplicationTypeExchangeSinglor::encodeServerList(Names{name});
        if (!name.empty()) {
            // Every non-empty item gets a second name after ';', which the reader returns ahead of
            // the name.
            item += ";dag" + std::to_string(pairs.size());
            pairs.push_back("dag" + std::to_string(pairs.size()));
        }
        pairs.push_back(name);
        joined += (joined.empty() ? "" : " ") + item;
    }
    Names split;
    ApplicationTypeExchangeSinglor::decodeServerList(joined, split);
    // The second names, "dag0", "dag1" and so on, are numbered by the list's size at the time each
    // one is appended.
    EXPECT_EQ(split, pairs);
}

namespace servermsg {
// Tags passed to the message setters below.
constexpr std::uint32_t kList = 509296802u, kListField = 15323855u, kServer = 506772346u, kName = 2606190u,
                        kKind = 2808093u;

// A field left empty is not set on the message at all.
struct Element {
    std::optional<std::string> name;
    std::optional<std::int64_t> kind;
};

// Serializes a server-list message; with setList false its list field stays unset.
std::string xml(const std::vector<Element>& elements, bool setList = true)
{
    App::ListOfPhysicalAndDagServer message;
    if (setList) {
        std::vector<QMMessageBase> list;
        for (const Element& e : elements) {
            App::ExchageServerDagOrPhysical server;
            if (e.name) server.setstring(1, 1, *e.name, kServer, kName);
            if (e.kind) server.setint64(2, 2, *e.kind, kServer, kKind);
            list.push_back(server);
        }
        message.setlistobject(1, 1, list, kList, kListField);
    }
    std::string text;
    // Serializing must succeed.
    EXPECT_EQ(message.serialize(text), 0);
    return text;
}
}  // namespace servermsg

TEST_F(AgentTypeTest, ServerListMessageFormSortsServersFromDags)
{
    using servermsg::Element;
    const std::string text = servermsg::xml({{std::string("MBX1"), 0},
                                             {std::string("DAG1"), 1},
                                             {std::string("X"), std::nullopt},
                                             {std::nullopt, 0},
                                             {std::string("MBX2"), 0x100000000LL},  // kind read as 32 bits
                                             {std::string("DAG2"), -1}});
    store.put("Exchange Singlor Servers", 1, text);
    ApplicationTypeExchangeSinglor ex(kClient, 128);
    Names first{"p0"}, second{"d0"};
    EXPECT_EQ(ex.getServerList(first, second, kCtx), 0);
    EXPECT_EQ(first, (Names{"p0", "MBX1", "MBX2"}));
    // Kind 0 goes to the first list and kinds 1 and -1 to the second; an entry missing a name or a
    // kind is dropped, and a kind of 0x100000000 reads as 0.
    EXPECT_EQ(second, (Names{"d0", "DAG1", "DAG2"}));

    // The list field not set: nothing.
    restart();
    store.put("Exchange Singlor Servers", 1, servermsg::xml({}, false));
    ApplicationTypeExchangeSinglor bare(kClient, 128);
    Names a, b;
    EXPECT_EQ(bare.getServerList(a, b, kCtx), 0);
    // A message with no list field gives nothing, and status 0.
    EXPECT_TRUE(a.empty() && b.empty());
}

TEST_F(AgentTypeTest, ServerListTwoListReaderEdges)
{
    // Text that means to be a message but is none: nothing, status 0.
    store.put("Exchange Singlor Servers", 1, "<?xml version=\"1.0\"?><broken");
    {
        ApplicationTypeExchangeSinglor ex(kClient, 128);
        Names a, b;
        EXPECT_EQ(ex.getServerList(a, b, kCtx), 0);
        // Text that does not parse as a message gives nothing, and status 0.
        EXPECT_TRUE(a.empty() && b.empty());
    }
    // Application type 137: refused, the stored status stays cleared.
    {
        ApplicationTypeExchangeSinglor ex(kClient, 137);
        Names a{"a"}, b{"b"};
        // Application type 137 is refused without setting the error code or string, and the
        // caller's lists are untouched.
        EXPECT_EQ(ex.getServerList(a, b, kCtx), YK_NOT_IMPLEMENTED);
        EXPECT_EQ(ex.getErrorCode(), 0);
        EXPECT_EQ(ex.getErrorString(), "");
        EXPECT_EQ(a, Names{"a"});
        EXPECT_EQ(b, Names{"b"});
        Names one;
        // The one-list reader still works for this type.
        EXPECT_EQ(ex.getServerList(one, kCtx), 0);  // the one-list reader works for every id
    }
    // A failed load: its status, nothing appended.
    restart();
    backend().answer<AppTypeInterface, 8>(kLoadFailure);
    ApplicationTypeExchangeSinglor ex(kClient, 128);
    Names a, b;
    EXPECT_EQ(ex.getServerList(a, b, kCtx), kLoadFailure);
    EXPECT_EQ(ex.getErrorCode(), kLoadFailure);
    // A failed load returns its status and appends nothing.
    EXPECT_TRUE(a.empty() && b.empty());
    restart();
    backend().answer<AppTypeInterface, 8>(kLoadFailure);
    ApplicationTypeExchangeSinglor one(kClient, 128);
    EXPECT_EQ(one.getServerList(a, kCtx), kLoadFailure);
    // The one-list reader behaves the same on a failed load.
    EXPECT_TRUE(a.empty());
}

// ---- Directory cloud, distributed system -----------------------------------------

TEST_F(AgentTypeTest, DirectoryCloudAccessorsHideTheBasesOnes)
{
    ApplicationTypeAzureActiveDirectory ad(kClient, 139);
    ASSERT_EQ(ad.setMemberServers("ad1", kCtx), 0);
    ASSERT_EQ(ad.setIndexServer(-4, kCtx), 0);
    ASSERT_EQ(ad.setAdminAcounts("admin@ad", kCtx), 0);
    ApplicationTypeSinglor& asSinglor = ad;
    ApplicationTypeExchangeSinglor& asExchange = ad;
    ASSERT_EQ(asSinglor.setMemberServers("s1", kCtx), 0);
    ASSERT_EQ(asExchange.setAdminAcounts("admin@ex", kCtx), 0);
    // The object's own setters write under their own keys, and calls through the base references
    // write the bases' keys; the index is stored with type code 7.
    EXPECT_EQ(writes(), (std::vector<std::string>{"Azure AD Member Servers=ad1#1", "Azure AD Index Server=-4#7",
                                                  "Azure AD Admin Accounts=admin@ad#1",
                                                  "Singlor Member Servers=s1#1",
                                                  "Exchange Singlor Admin Accounts=admin@ex#1"}));
    ApplicationTypeAzureActiveDirectory fresh(kClient, 139);
    std::string own, base;
    int index = 0, baseIndex = 5;
    EXPECT_EQ(fresh.getMemberServers(own, kCtx), 0);
    EXPECT_EQ(static_cast<ApplicationTypeSinglor&>(fresh).getMemberServers(base, kCtx), 0);
    EXPECT_EQ(fresh.getIndexServer(index, kCtx), 0);
    EXPECT_EQ(static_cast<ApplicationTypeSinglor&>(fresh).getIndexServer(baseIndex, kCtx), 0);
    EXPECT_EQ(own, "ad1");
    EXPECT_EQ(base, "s1");
    EXPECT_EQ(index, -4);
    // The base's getter reads its own key, where nothing is stored, so it gives 0.
    EXPECT_EQ(baseIndex, 0);
}

TEST_F(AgentTypeTest, DistributedSystemSettingsUnderTheCallersName)
{
    ApplicationTypeDistributedSystem ds(kClient, 301);
    ASSERT_EQ(ds.setDistributedSystemProperty("Hadoop Home", "/opt/hadoop", kCtx), 0);
    // The setting is stored under the caller's name exactly as given, with type code 1.
    EXPECT_EQ(writes(), std::vector<std::string>{"Hadoop Home=/opt/hadoop#1"});
    ApplicationTypeDistributedSystem fresh(kClient, 301);
    std::string name = "hadoop home", value, absent = "kept";
    // It is found again with a different case of the same name.
    EXPECT_EQ(fresh.getDistributedSystemProperty(name, value, kCtx), 0);
    EXPECT_EQ(value, "/opt/hadoop");
    std::string other = "Spark Home";
    EXPECT_EQ(fresh.getDistributedSystemProperty(other, absent, kCtx), 0);
    // An absent setting clears the caller's value.
    EXPECT_EQ(absent, "");
    restart();
    backend().answer<AppTypeInterface, 8>(kLoadFailure);
    ApplicationTypeDistributedSystem failing(kClient, 301);
    std::string kept = "kept";
    EXPECT_EQ(failing.getDistributedSystemProperty(name, kept, kCtx), kLoadFailure);
    // A failed load leaves the caller's value as it was.
    EXPECT_EQ(kept, "kept");
}

// The other classes add nothing: the virtual server answers as the file
// system does.
TEST_F(AgentTypeTest, VirtualServerAnswersAsTheFileSystem)
{
    store.put("create new index", 2, "0");
    ApplicationTypeVirtualServer vs(kClient, 106);
    ApplicationTypeFS& fs = vs;
    bool index = true;
    EXPECT_EQ(fs.isCreateNewIndex(index, kCtx), 0);
    // Read through the file-system base, the lower-case key gives false.
    EXPECT_FALSE(index);
    ApplicationTypeSRMproxy proxy(kClient, 59);
    EXPECT_EQ(proxy.getClientId(), kClient);
    // The proxy type keeps the client and type ids it was built with.
    EXPECT_EQ(proxy.getAppTypeId(), 59UL);
}

}  // namespace
