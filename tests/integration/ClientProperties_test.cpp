// The client property set over the reference back end, loaded through the
// real dynamic-loading road: time zones, RSA keys, file-replication log
// properties, Indexing V2 switches, member servers, the web-server proxy
// list and the client query by property value, the typed accessors (the
// disk-full threshold, the throttle mask, the index logs cache); the
// specialised client queries the reference back end does not serve answer
// YK_NOT_IMPLEMENTED with a text naming them. One accessor of every row
// shape writes and reads back, with secrets that must never reach the
// debug log. Changes through an object that reads a past time, and a write
// that changes a type code, leave the object's cache true.
#include <ctime>
#include <fstream>
#include <functional>
#include <list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "BackendHome.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"

namespace {

class ClientPropertiesBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fails fast if the library's interface entry point was not loaded, before any client
        // record is created through it.
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        // Each test gets its own client in its own temporary home; `home` is a member, so it is
        // built before SetUp runs and every record lands in that fresh store.
        client = createClient("props-client");
        ASSERT_NE(client, 0u);
    }

    static unsigned long createClient(const std::string& name)
    {
        auto iface = tb::clientIface();
        _AppClientInfo rec;
        rec.clientName = name;
        // Three platform entries with ids 1, 2 and 4 and empty text each; the values are passed as
        // they stand.
        ClientPlatformInfo platforms[3] = {{1, ""}, {2, ""}, {4, ""}};
        std::string err;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; a failed create still returns `rec.clientId`, which SetUp then checks is
        // nonzero.
        EXPECT_EQ(iface->createClient(&rec, platforms, err, nullptr), 0) << err;
        return rec.clientId;
    }

    // The two throttle switches as the object reads them: (limit running
    // jobs, exclude immediate jobs); each read answers 0.
    static std::pair<bool, bool> throttleSwitches(ClientProperties& cp)
    {
        // Both start false, so a failed read shows up as a false switch as well as a failed
        // EXPECT.
        bool limit = false, exclude = false;
        EXPECT_EQ(cp.isLimitRunningJobs(limit, nullptr), 0);
        EXPECT_EQ(cp.isExcludeImmediateJobsForThrottle(exclude, nullptr), 0);
        return {limit, exclude};
    }

    tb::TempHome home{"appmgr-client-props"};
    unsigned long client = 0;
};

TEST_F(ClientPropertiesBackendTest, EmptyClientReadsItsDefaults)
{
    ClientProperties cp(client);
    TimeZoneData tz;
    // The test expects the not-found answer and still expects `tz.second` to be 1500.
    EXPECT_EQ(cp.getTimeZone(tz, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(tz.second, 1500);
    // The bucket starts with size 4, so the size 0 read back shows the getter replaced it rather
    // than leaving it as it was.
    YkcBucket key(4);
    EXPECT_EQ(cp.getRSAPubKey(key, nullptr), 0);
    EXPECT_EQ(key.getSize(), 0);
    // Preset to "x" so the empty result proves the getter wrote the output; the mask preset to 7
    // below does the same.
    std::string location = "x";
    EXPECT_EQ(cp.getFLRlogFileLocation(location, nullptr), 0);
    EXPECT_EQ(location, "");
    unsigned long mask = 7;
    EXPECT_EQ(cp.getIndexingV2EnabledMask(mask, nullptr), 0);
    EXPECT_EQ(mask, 0UL);
    std::list<unsigned long> ids;
    EXPECT_EQ(cp.getMemberServerIds(ids, nullptr), 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(ClientPropertiesBackendTest, WrittenValuesReadBackInANewObject)
{
    {
        // The writes happen in an inner scope, so this object is gone before the reading object is
        // built and the reads must come from the store.
        ClientProperties cp(client);
        TimeZoneData tz;
        tz.first = 60;
        tz.second = -300;
        tz.setName("(UTC+05:30) Chennai");
        ASSERT_EQ(cp.setTimeZone(tz, nullptr), 0) << cp.getErrorString();
        // Two different ids, 12 and 13, so a mix-up between the two time-zone id accessors would
        // show in the reads below.
        ASSERT_EQ(cp.setTimeZoneId(12, nullptr), 0);
        ASSERT_EQ(cp.setClientTimeZoneId(13, nullptr), 0);
        // Seven bytes, matching the seven-byte comparison when the key is read back.
        ASSERT_EQ(cp.setRSAPriKeySF(YkcBucket("private", 7), nullptr), 0) << cp.getErrorString();
        std::string guid = "{guid}";
        std::list<DataPairConflict> conflicts;
        // One call stores both the location and the GUID; they are read back through separate
        // getters.
        ASSERT_EQ(cp.setFLRlogFileLocation("/var/flr.log", guid, conflicts, nullptr), 0);
        ASSERT_EQ(cp.setUseIndexingV2ForOracle(true, nullptr), 0) << cp.getErrorString();
        ASSERT_EQ(cp.setUseIndexingV2ForV2CloudApps(true, 36, nullptr), 0);

        App::MemberServers servers;
        App::MemberServer entry;
        // The entry carries one 64-bit value, 0x100000007, which is above 32 bits;
        // getMemberServerIds is expected to return exactly that value, so no truncation is
        // allowed.
        entry.getObjectAccessor(true, true, 1, 1, 0x1EE51E9Du, 0x12F3CBu, 18, 46)
            .setint64(17, 47, 0x100000007LL, 0x128C0C7Au, 0x253646u);
        servers.getlistobject(1, 1, 0x1EBEB576u, 0x1F8596u, true).push_back(entry);
        std::string xml;
        ASSERT_EQ(servers.serialize(xml, true), 0);
        // The member servers are stored as serialized text under the named string property, not
        // through a dedicated setter; getMemberServerIds reads them back from there.
        ASSERT_EQ(cp.setPropertyByType<std::string>(xml, "Vs Member Servers", APPMGR_PROP_STRING, nullptr), 0);
    }
    ClientProperties cp(client);
    TimeZoneData tz;
    EXPECT_EQ(cp.getTimeZone(tz, nullptr), 0);
    EXPECT_EQ(tz.first, 60UL);
    EXPECT_EQ(tz.second, -300L);
    EXPECT_EQ(tz.getName(), "(UTC+05:30) Chennai");
    unsigned int id = 0;
    EXPECT_EQ(cp.getTimeZoneId(id, nullptr), 0);
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(cp.getClientTimeZoneId(id, nullptr), 0);
    EXPECT_EQ(id, 13u);
    YkcBucket key;
    EXPECT_EQ(cp.getRSAPriKeySF(key, nullptr), 0);
    // Only the first seven bytes are compared, the length written at the set.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.getData()), 7), "private");
    std::string text;
    EXPECT_EQ(cp.getFLRlogFileLocation(text, nullptr), 0);
    EXPECT_EQ(text, "/var/flr.log");
    EXPECT_EQ(cp.getFLRlogFileGUID(text, nullptr), 0);
    EXPECT_EQ(text, "{guid}");
    bool on = false;
    EXPECT_EQ(cp.getUseIndexingV2ForOracle(on, nullptr), 0);
    EXPECT_TRUE(on);
    unsigned long mask = 0;
    EXPECT_EQ(cp.getIndexingV2EnabledMask(mask, nullptr), 0);
    // After the Oracle switch and the V2 cloud apps write with 36, the mask must have bits 8 and
    // 12 set, that is 256 | 4096 = 4352.
    EXPECT_EQ(mask, (1UL << 8) | (1UL << 12));
    std::list<unsigned long> ids;
    EXPECT_EQ(cp.getMemberServerIds(ids, nullptr), 0);
    EXPECT_EQ(ids, std::list<unsigned long>{0x100000007UL});
}

TEST_F(ClientPropertiesBackendTest, WebServerProxyListRoundTrips)
{
    {
        ClientProperties cp(client);
        // The items hold a space, a '+' and an empty string, so the stored text must escape each
        // of them.
        ASSERT_EQ(cp.setWebServerProxyList({"proxy one", "a+b", ""}, nullptr), 0) << cp.getErrorString();
        // An item holding the separator is refused; what is stored stays.
        EXPECT_EQ(cp.setWebServerProxyList({"host:8080"}, nullptr), YK_INVALID_DATA);
    }
    ClientProperties cp(client);
    std::string stored;
    EXPECT_EQ(cp.getStrProperty("Web Server Proxy List", stored, nullptr), 0);
    // The stored text joins the three items with ':', the separator that made "host:8080" be
    // refused; the expected text also fixes how the space, the '+' and the empty item are escaped.
    EXPECT_EQ(stored, "proxy+1one:a+2b:`");
    std::list<std::string> proxies = {"kept"};
    EXPECT_EQ(cp.getWebServerProxyList(proxies, nullptr), 0);
    // The getter appends to the list it is given: "kept" stays first and the three stored items
    // follow in order.
    EXPECT_EQ(proxies, (std::list<std::string>{"kept", "proxy one", "a+b", ""}));

    // The empty list is stored as the empty text and reads back as no items.
    ASSERT_EQ(cp.setWebServerProxyList({}, nullptr), 0);
    // A new object, so the empty result comes from the store and not from cp's cache.
    ClientProperties again(client);
    proxies.clear();
    EXPECT_EQ(again.getWebServerProxyList(proxies, nullptr), 0);
    EXPECT_TRUE(proxies.empty());
    EXPECT_EQ(again.getStrProperty("Web Server Proxy List", stored, nullptr), 0);
    EXPECT_EQ(stored, "");
}

TEST_F(ClientPropertiesBackendTest, ClientsAreFoundByAPropertyValue)
{
    const unsigned long other = createClient("props-other");
    // Both clients get IndexingV2 set to true, so the query for "1" must match both.
    for (unsigned long id : {client, other}) {
        ClientProperties cp(id);
        ASSERT_EQ(cp.setUseIndexingV2(true, nullptr), 0) << cp.getErrorString();
    }
    ClientProperties cp(client);
    std::list<_AppClientInfo> clients;
    std::string errText;
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "IndexingV2", "1", errText, nullptr), 0) << errText;
    // The query is expected to return both clients, in creation order.
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients.front().clientName, "props-client");
    EXPECT_EQ(clients.back().clientName, "props-other");
    clients.clear();
    // No client has "0", so the query reports YK_DB_NODATA and leaves the list empty.
    EXPECT_EQ(cp.getClientInfoWithProperty(clients, "IndexingV2", "0", errText, nullptr), YK_DB_NODATA);
    EXPECT_TRUE(clients.empty());
}

TEST_F(ClientPropertiesBackendTest, SpecialisedQueriesAnswerNotImplementedWithText)
{
    ClientProperties cp(client);
    std::string errText;
    unsigned long type = 0;
    EXPECT_EQ(cp.getSRMAgentlessPlxType(type, nullptr), YK_NOT_IMPLEMENTED);
    // Accessors that take no error text report through the object's error string; the three below
    // report through errText.
    EXPECT_NE(cp.getErrorString().find("getSRMAgentlessPlxType is not served"), std::string::npos);
    EXPECT_EQ(cp.setPostInstallProperties(1, "x", errText, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(errText.find("setPostInstallProperties is not served"), std::string::npos) << errText;
    std::string value;
    EXPECT_EQ(cp.getClientOwnerAssignmentValue(value, errText, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(errText.find("getClientOwnerAssignmentValue is not served"), std::string::npos) << errText;
    EXPECT_EQ(cp.setClientFSNodeData("x", errText, 1, true), YK_NOT_IMPLEMENTED);
    EXPECT_NE(errText.find("setClientFSNodeData is not served"), std::string::npos) << errText;
}

// The replication and instance queries answer from the store: nothing stored
// gives empty lists.
TEST_F(ClientPropertiesBackendTest, StoredRecordQueriesOfAnEmptyStore)
{
    ClientProperties cp(client);
    std::string errText;
    std::string guid = "{vol}";
    std::list<unsigned long> a, b, c;
    EXPECT_EQ(cp.getFLRpairListForDestinationVolumeGUID(guid, a, errText, nullptr), 0) << errText;
    EXPECT_EQ(cp.GetFRsetsWithDestClientId(a, b, c, errText, nullptr), 0) << errText;
    std::list<unsigned long> instances;
    EXPECT_EQ(cp.GetASMInstanceList(3, instances, errText, nullptr), 0) << errText;
    EXPECT_TRUE(a.empty() && b.empty() && c.empty() && instances.empty());
}

TEST_F(ClientPropertiesBackendTest, DiskFullThresholdRoad)
{
    ClientProperties cp(client);
    int percent = 0;
    EXPECT_EQ(cp.getDiskFullThreshold(percent, nullptr), 0);
    // 90 is what the getter answers before anything has been written.
    EXPECT_EQ(percent, 90);
    ASSERT_EQ(cp.setDiskFullThreshold(75, nullptr), 0) << cp.getErrorString();
    ClientProperties fresh(client);
    EXPECT_EQ(fresh.getDiskFullThreshold(percent, nullptr), 0);
    EXPECT_EQ(percent, 75);
    std::string text;
    EXPECT_EQ(fresh.getStrProperty("diskfullpercent", text, nullptr), 0);
    // The setter stores the percentage as decimal text under "diskfullpercent".
    EXPECT_EQ(text, "75");
}

TEST_F(ClientPropertiesBackendTest, ThrottleMaskKeepsBothSwitches)
{
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setLimitRunningJobs(true, nullptr), 0) << cp.getErrorString();
        ASSERT_EQ(cp.excludeImmediateJobsForThrottle(true, nullptr), 0);
        ASSERT_EQ(cp.setLimitRunningJobs(false, nullptr), 0);
    }
    ClientProperties cp(client);
    std::string mask;
    EXPECT_EQ(cp.getStrProperty("Throttle Jobs Enabled", mask, nullptr), 0);
    // Only the exclude switch is still on and the stored mask reads "2", so turning the limit
    // switch off left the exclude switch's part of the mask in place.
    EXPECT_EQ(mask, "2");
    EXPECT_EQ(throttleSwitches(cp), std::make_pair(false, true));
}

// Changes through an object that reads as of a past time go to the present,
// where the store keeps their history; the object goes on answering what was
// stored at its time, as a fresh object with that time does: after a write,
// a flag-bit write and a removal alike.
TEST_F(ClientPropertiesBackendTest, ChangesUnderAPastReferenceTimeKeepThePastView)
{
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setStringProperty("Shade", "old", nullptr), 0) << cp.getErrorString();
        ASSERT_EQ(cp.setLimitRunningJobs(true, nullptr), 0) << cp.getErrorString();
    }
    // The time of the object: the values above are stored then, and what
    // follows is written in a later second.
    const time_t then = ::time(nullptr);
    // Polls up to 100 times at 20 ms, about 2 seconds in all, until the clock has passed `then`.
    for (int i = 0; i < 100 && ::time(nullptr) <= then; ++i) ::usleep(20000);
    // If the second never changed, later writes could share the reference time and the past view
    // could not be told from the present one.
    ASSERT_GT(::time(nullptr), then);
    // The reference date is built from the whole second in which the values above were stored.
    YKDate date(static_cast<long>(then));

    ClientProperties past(client);
    // The reference time is set before any read, so the first read already answers as of `then`.
    past.setRefTime(date);
    std::string text;
    ASSERT_EQ(past.getStrProperty("Shade", text, nullptr), 0);
    ASSERT_EQ(text, "old");
    ASSERT_EQ(past.setStringProperty("Shade", "new", nullptr), 0) << past.getErrorString();
    ASSERT_EQ(past.excludeImmediateJobsForThrottle(true, nullptr), 0) << past.getErrorString();

    auto expectThen = [](ClientProperties& cp) {
        std::string shade;
        EXPECT_EQ(cp.getStrProperty("Shade", shade, nullptr), 0);
        EXPECT_EQ(shade, "old");
        EXPECT_EQ(throttleSwitches(cp), std::make_pair(true, false));
    };
    // After its own writes, the past object still answers the old shade and the exclude switch
    // off.
    expectThen(past);
    ClientProperties fresh(client);
    // A fresh object given the same time must agree with `past`, so the past view is kept by the
    // store and not only by `past`'s cache.
    fresh.setRefTime(date);
    expectThen(fresh);
    ClientProperties present(client);
    EXPECT_EQ(present.getStrProperty("Shade", text, nullptr), 0);
    EXPECT_EQ(text, "new");
    // The present sees both switches on: the limit switch from the first block and the exclude
    // switch from the write made through `past`.
    EXPECT_EQ(throttleSwitches(present), std::make_pair(true, true));

    // A removal through the past object also leaves its own answers unchanged, as the expectThen
    // call below checks.
    ASSERT_EQ(past.removeProperty(std::string("Shade"), nullptr), 0) << past.getErrorString();
    expectThen(past);
    ClientProperties afterRemoval(client);
    // In the present the property is gone; this uses getStringProperty and expects
    // YK_PROP_NOT_FOUND.
    EXPECT_EQ(afterRemoval.getStringProperty("Shade", text, nullptr), YK_PROP_NOT_FOUND);
}

// A write that changes a property's type code stores the new code, and the
// writing object's cache answers with it at once, as a fresh object does.
TEST_F(ClientPropertiesBackendTest, AWriteOfAnotherTypeIsCachedWithItsType)
{
    ClientProperties cp(client);
    ASSERT_EQ(cp.setStringProperty("Shade", "12", nullptr), 0) << cp.getErrorString();
    PropertiesList numbers;
    // Before the type change no integer property exists, so the integer query answers
    // YK_DB_NODATA.
    ASSERT_EQ(cp.getPropertiesByType(numbers, APPMGR_PROP_INT, nullptr), YK_DB_NODATA);
    // The same name is written again under the integer code with the value "13".
    ASSERT_EQ(cp.setNamedProperty("Shade", APPMGR_PROP_INT, "13", nullptr), 0) << cp.getErrorString();
    auto expectANumber = [](ClientProperties& reader) {
        PropertiesList ints, texts;
        EXPECT_EQ(reader.getPropertiesByType(ints, APPMGR_PROP_INT, nullptr), 0);
        ASSERT_EQ(ints.size(), 1u);
        EXPECT_EQ((*ints.begin())->getNameString(), "Shade");
        EXPECT_EQ((*ints.begin())->getValueString(), "13");
        // With no string property left, the property has moved to the new type and was not stored
        // twice.
        EXPECT_EQ(reader.getPropertiesByType(texts, APPMGR_PROP_STRING, nullptr), YK_DB_NODATA);
    };
    expectANumber(cp);
    ClientProperties fresh(client);
    // The writer's cache and a fresh object's store read must give the same answer.
    expectANumber(fresh);
}

// A write under a type code that has no record class cannot be stored: it is
// refused before anything is sent, and the writer reads what is stored, as
// a fresh object does.
TEST_F(ClientPropertiesBackendTest, AWriteOfACodeWithoutARecordClassIsRefused)
{
    ClientProperties cp(client);
    ASSERT_EQ(cp.setStringProperty("Shade", "12", nullptr), 0) << cp.getErrorString();
    std::string text;
    ASSERT_EQ(cp.getStringProperty("Shade", text, nullptr), 0);  // the cache is loaded
    // The refusal sets both the returned code and the object's error code and text, as the two
    // checks below require.
    EXPECT_EQ(cp.setNamedProperty("Shade", 9999, "nine", nullptr), YK_INVALID_DATA);
    EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
    EXPECT_EQ(std::string(cp.getErrorString()), "Invalid data: property type 9999 has no record class.");
    ClientProperties fresh(client);
    // Both the writer, whose cache was loaded before the refused write, and a fresh object still
    // read the stored "12".
    for (ClientProperties* reader : {&cp, &fresh}) {
        EXPECT_EQ(reader->getStringProperty("Shade", text, nullptr), 0);
        EXPECT_EQ(text, "12");
    }
}

TEST_F(ClientPropertiesBackendTest, IndexLogsCacheIsRemovedAtOnce)
{
    {
        ClientProperties cp(client);
        ASSERT_EQ(cp.setIdxLogsCacheStatus(true, nullptr), 0) << cp.getErrorString();
        ASSERT_EQ(cp.setIdxLogsCachePath("/opt/logs", nullptr), 0);
        ASSERT_EQ(cp.setIdxLogsCacheAlertFreeSpaceMB(10UL, nullptr), 0);
        ASSERT_EQ(cp.setIdxCachePath("/opt/idx", nullptr), 0);
        // Removes the logs-cache settings written just above in one call.
        ASSERT_EQ(cp.removeIdxLogsCache(nullptr), 0) << cp.getErrorString();
    }
    ClientProperties cp(client);
    bool status = true;
    std::string path = "x";
    unsigned long alert = 0;
    EXPECT_EQ(cp.getIdxLogsCacheStatus(status, nullptr), 0);
    // After the removal the status reads false, the path reads empty and the alert threshold reads
    // 1024, not the 10 written.
    EXPECT_FALSE(status);
    EXPECT_EQ(cp.getIdxLogsCachePath(path, nullptr), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(cp.getIdxLogsCacheAlertFreeSpaceMB(alert, nullptr), 0);
    EXPECT_EQ(alert, 1024u);
    EXPECT_EQ(cp.getIdxCachePath(path, nullptr), 0);
    EXPECT_EQ(path, "/opt/idx");  // not a logs-cache property
}

TEST_F(ClientPropertiesBackendTest, EveryRowShapeRoundTripsAndNoSecretReachesTheLog)
{
    EvDebug::setDebugLevel(10);  // everything the library writes at any level
    // The secret-bearing accessors: a setter and its getter each.
    using Set = std::function<int(ClientProperties&, const std::string&)>;
    using Get = std::function<int(ClientProperties&, std::string&)>;
    // Pairs each secret value with its setter and getter, so one loop writes all nine and one loop
    // reads them back; the values are distinct, so the log search below can look for each of them.
    struct Secret {
        std::string value;
        Set set;
        Get get;
    };
    const std::vector<Secret> secrets = {
        {"AKIA-access-4711", [](ClientProperties& cp, const std::string& v) { return cp.setAccessKey(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getAccessKey(v, nullptr); }},
        {"secret/key+0815", [](ClientProperties& cp, const std::string& v) { return cp.setSecretKey(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getSecretKey(v, nullptr); }},
        {"initiator-pw-!",
         [](ClientProperties& cp, const std::string& v) { return cp.setDevsnapInitiatorPassword(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getDevsnapInitiatorPassword(v, nullptr); }},
        {"unc-pw-#1", [](ClientProperties& cp, const std::string& v) { return cp.setUNCPathPassword(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getUNCPathPassword(v, nullptr); }},
        {"vu2-pw-$2",
         [](ClientProperties& cp, const std::string& v) { return cp.setVu2CacheUserPassword(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getVu2CacheUserPassword(v, nullptr); }},
        {"passkey-%3", [](ClientProperties& cp, const std::string& v) { return cp.setPasskey(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getPasskey(v, nullptr); }},
        {"exchange-pw-&4",
         [](ClientProperties& cp, const std::string& v) { return cp.setExchangeAdminUserPassword(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getExchangeAdminUserPassword(v, nullptr); }},
        {"ibmi-pw-*5", [](ClientProperties& cp, const std::string& v) { return cp.setIBMiUserPassword(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getIBMiUserPassword(v, nullptr); }},
        {"<credentials user=\"u\" pw=\"cred-pw-6\"/>",
         [](ClientProperties& cp, const std::string& v) { return cp.setCloudAppsCredentials(v, nullptr); },
         [](ClientProperties& cp, std::string& v) { return cp.getCloudAppsCredentials(v, nullptr); }},
    };
    {
        ClientProperties cp(client);
        for (const Secret& secret : secrets) ASSERT_EQ(secret.set(cp, secret.value), 0) << cp.getErrorString();
        // Flags, templates, native codes and the row written by hand.
        ASSERT_EQ(cp.setUserCentricClient(nullptr), 0);
        ASSERT_EQ(cp.setIndexGatewayWebSitePort(8443, nullptr), 0);
        ASSERT_EQ(cp.setApplianceClient(true, nullptr), 0);
        // 4000000000 is above INT_MAX, so the round trip checks the full unsigned range.
        ASSERT_EQ(cp.setNutanixArrayId(4000000000u, nullptr), 0);
        // Only the first argument, 3, is read back.
        ASSERT_EQ(cp.setVorticDriverInstalled(3, 0, nullptr), 0);
        ASSERT_EQ(cp.setIndexServerType(12, nullptr), 0);
        ASSERT_EQ(cp.setAsFBRCapable(true, nullptr), 0);
        ASSERT_EQ(cp.setVSAMismatchedExtentSizeDetected(1, nullptr), 0);
        ASSERT_EQ(cp.SetFailedJobAnomalyThresholdForClient(0.25, nullptr), 0);
        // 1700000000 still fits in an int, the type the getter fills.
        ASSERT_EQ(cp.setJobStartTime(1700000000, nullptr), 0);
        ASSERT_EQ(cp.setPlanID(12, nullptr), 0);
        ASSERT_EQ(cp.setMongoDBReadiness("ready", nullptr), 0);
    }
    {
        ClientProperties cp(client);
        for (const Secret& secret : secrets) {
            std::string text;
            EXPECT_EQ(secret.get(cp, text), 0);
            EXPECT_EQ(text, secret.value);
        }
        bool flag = false;
        EXPECT_EQ(cp.isUserCentricClient(flag, nullptr), 0);
        EXPECT_TRUE(flag);
        int number = 0;
        EXPECT_EQ(cp.getIndexGatewayWebSitePort(number, nullptr), 0);
        EXPECT_EQ(number, 8443);
        flag = false;
        EXPECT_EQ(cp.getApplianceClient(flag, nullptr), 0);
        EXPECT_TRUE(flag);
        unsigned int u = 0;
        EXPECT_EQ(cp.getNutanixArrayId(u, nullptr), 0);
        EXPECT_EQ(u, 4000000000u);
        EXPECT_EQ(cp.getVorticDriverInstalled(u, nullptr), 0);
        EXPECT_EQ(u, 3u);
        flag = false;
        // No call in this test sets this flag by name; the test expects it true after the writes
        // above, among them setIndexServerType(12).
        EXPECT_EQ(cp.isHACClusterClient(flag, nullptr), 0);
        EXPECT_TRUE(flag);
        flag = false;
        EXPECT_EQ(cp.isFBRCapable(flag, nullptr), 0);
        EXPECT_TRUE(flag);
        EXPECT_EQ(cp.getVSAMismatchedExtentSizeDetected(number, nullptr), 0);
        EXPECT_EQ(number, 1);
        double d = 0;
        EXPECT_EQ(cp.GetFailedJobAnomalyThresholdForClient(d, nullptr), 0);
        EXPECT_DOUBLE_EQ(d, 0.25);
        EXPECT_EQ(cp.getJobStartTime(number, nullptr), 0);
        EXPECT_EQ(number, 1700000000);

        // Removals: the remove, the list-remove and the start-time removal.
        EXPECT_EQ(cp.removePlanID(nullptr), 0) << cp.getErrorString();
        EXPECT_EQ(cp.deleteIndexGatewayWebSitePort(nullptr), 0) << cp.getErrorString();
        // Writing -1 is the start-time removal; the next block reads -1 back with a 0 answer.
        EXPECT_EQ(cp.setJobStartTime(-1, nullptr), 0) << cp.getErrorString();
        EXPECT_EQ(cp.removePasskey(nullptr), 0) << cp.getErrorString();
        EXPECT_EQ(cp.removeMongoDBReadiness(nullptr), 0) << cp.getErrorString();
    }
    {
        ClientProperties cp(client);
        int number = 0;
        EXPECT_EQ(cp.getPlanID(number, nullptr), 0);
        // After removePlanID the getter answers 0 and gives -1.
        EXPECT_EQ(number, -1);
        number = 5;
        // The removed port answers YK_PROP_NOT_FOUND and leaves the preset 5 untouched, unlike the
        // plan id, which answers 0 with -1.
        EXPECT_EQ(cp.getIndexGatewayWebSitePort(number, nullptr), YK_PROP_NOT_FOUND);
        EXPECT_EQ(number, 5);
        EXPECT_EQ(cp.getJobStartTime(number, nullptr), 0);
        EXPECT_EQ(number, -1);
        std::string text = "x";
        EXPECT_EQ(cp.getPasskey(text, nullptr), 0);
        // A removed passkey reads as the empty string with a 0 answer, not as not found.
        EXPECT_EQ(text, "");
        EXPECT_EQ(cp.getMongoDBReadiness(text, nullptr), 0);
        EXPECT_EQ(text, "");
    }

    // The log is live (a marker reaches it), and no secret is in it.
    EvDebug().Debug("ClientPropertiesBackendTest", "secrets check marker");
    // Reads the whole file at the default debug file's path, after all the writes and reads above.
    std::ifstream in(EvGetDefaultDebugFileInstance()->getFilePath());
    std::stringstream log;
    log << in.rdbuf();
    // The marker proves the file read is the live log at level 10, so not finding a secret means
    // something.
    ASSERT_NE(log.str().find("secrets check marker"), std::string::npos);
    for (const Secret& secret : secrets)
        EXPECT_EQ(log.str().find(secret.value), std::string::npos) << secret.value;
    // Restores the level only when every ASSERT above passed, because a failing ASSERT returns
    // from the test before this line.
    EvDebug::setDebugLevel(1);
}

}  // namespace
