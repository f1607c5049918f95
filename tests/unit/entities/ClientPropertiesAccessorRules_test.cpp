// The client accessors whose behaviour goes beyond their table row: the
// defaults of a client without properties, the widths of the readers, the
// accessors with steps of their own (data-pipe interface, logs-cache
// removal, throttle mask, data-security mark, ASM instance list) and the
// write flag of the two setters that set it.
#include <climits>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"

namespace {

using CP = ClientProperties;
// Client id of every object here; the defaults that follow the client id read as 42.
constexpr unsigned long kClient = 42;
// Non-null context the tests expect the backend to receive unchanged, as checked through the
// recorded ctx of a call.
void* const kCtx = reinterpret_cast<void*>(0xc0ffee);

template <class T>
std::string text(const T& value)
{
    // Renders a value the way the tables compare it: a string as is, an enum through its integer
    // value, anything else through std::to_string, so true becomes "1".
    if constexpr (std::is_same<T, std::string>::value) return value;
    else if constexpr (std::is_enum<T>::value) return std::to_string(static_cast<long long>(value));
    else return std::to_string(value);
}

// A getter's delivered value as text, and its status.
template <class T>
std::function<std::string(CP&, int&)> reads(int (CP::*m)(T&, void*))
{
    // Wraps a getter so rows of different value types share one signature. The value starts
    // value-initialised, so a getter that writes nothing yields "0" or "", as the two
    // YK_PROP_NOT_FOUND rows show.
    return [m](CP& cp, int& status) {
        T value{};
        status = (cp.*m)(value, kCtx);
        return text(value);
    };
}

class AccessorRulesTest : public tb::ClientBackendTest {
protected:
    // Record the fake store holds for kClient under that name, as last written.
    const tb::StoredProperty* stored(const std::string& name) { return store.find(kClient, name); }
};

TEST_F(AccessorRulesTest, AClientWithoutPropertiesReadsTheStatedDefaults)
{
    // One row holds a getter's label, the text it must deliver and the status it must return.
    struct Case {
        const char* label;
        std::function<std::string(CP&, int&)> read;
        std::string value;
        int status;
    } cases[] = {
        {"getDiskFullThreshold", reads(&CP::getDiskFullThreshold), "90", 0},
        {"getPriority", reads(&CP::getPriority), "6", 0},
        {"getCacheAgingThreshold", reads(&CP::getCacheAgingThreshold), "7", 0},
        {"getZazadUvadeStatus", reads(&CP::getZazadUvadeStatus), "-1", 0},
        {"getIndexRetentionTime", reads(&CP::getIndexRetentionTime), "15", 0},
        {"getIndexCleanupPercent", reads(&CP::getIndexCleanupPercent), "90", 0},
        {"getCurrentPhysicalNode", reads(&CP::getCurrentPhysicalNode), "42", 0},
        {"getZentravCurrentPhysicalNode", reads(&CP::getZentravCurrentPhysicalNode), "42", 0},
        {"getJobResultsFolderThreshold", reads(&CP::getJobResultsFolderThreshold), "500", 0},
        {"getDataEncType", reads(&CP::getDataEncType), "2", 0},
        {"getDataKeyLen", reads(&CP::getDataKeyLen), "128", 0},
        {"getIdxCleanupPercent", reads(&CP::getIdxCleanupPercent), "90", 0},
        {"getIdxAlertFreeSpaceMB", reads(&CP::getIdxAlertFreeSpaceMB), "1024", 0},
        {"getIdxLogsCacheAlertFreeSpaceMB", reads(&CP::getIdxLogsCacheAlertFreeSpaceMB), "1024", 0},
        {"getIdxAgeDays", reads(&CP::getIdxAgeDays), "15", 0},
        {"getIdxCacheEnabled", reads(&CP::getIdxCacheEnabled), "-1", 0},
        {"getIdxV2UpgradeAllowed", reads(&CP::getIdxV2UpgradeAllowed), "1", 0},
        {"getPatchLocationFlag", reads(&CP::getPatchLocationFlag), "1", 0},
        {"getVU2ClientWebServiceClientId", reads(&CP::getVU2ClientWebServiceClientId), "42", 0},
        {"getVU2ClientWebSearchClientPort", reads(&CP::getVU2ClientWebSearchClientPort), "81", 0},
        {"getVU2WebServiceWebSitePort", reads(&CP::getVU2WebServiceWebSitePort), "81", 0},
        {"getFileCacheWebServicePort", reads(&CP::getFileCacheWebServicePort), "81", 0},
        {"getWebConsolePort", reads(&CP::getWebConsolePort), "80", 0},
        {"getAdminConsolePort", reads(&CP::getAdminConsolePort), "80", 0},
        {"getClinicalArchivingPort", reads(&CP::getClinicalArchivingPort), "80", 0},
        {"getNetworkErrorRetryFlag", reads(&CP::getNetworkErrorRetryFlag), "1", 0},
        {"getNetworkErrorRetryFreq", reads(&CP::getNetworkErrorRetryFreq), "30", 0},
        {"getNetworkErrorRetryCount", reads(&CP::getNetworkErrorRetryCount), "40", 0},
        {"getNoPhysicalMachinePresent", reads(&CP::getNoPhysicalMachinePresent), "-1", 0},
        {"getProxyFSClientId", reads(&CP::getProxyFSClientId), "-1", 0},
        {"getIgnoreKorvelOperationRules", reads(&CP::getIgnoreKorvelOperationRules), "0", YK_PROP_NOT_FOUND},
        {"getFASTQPSUrl", reads(&CP::getFASTQPSUrl), "", YK_PROP_NOT_FOUND},
        {"getClientConfigurationForWBA", reads(&CP::getClientConfigurationForWBA), YK_DEFAULT_WBA_CONFIGURATION, 0},
        {"getEXDCConfigParameterList", reads(&CP::getEXDCConfigParameterList), YK_DEFAULT_WBA_CONFIGURATION, 0},
        {"getEXDCStateParameterList", reads(&CP::getEXDCStateParameterList), "", 0},
        {"getDeDupFlags", reads(&CP::getDeDupFlags), "2", 0},
        {"getBufferCacheSize", reads(&CP::getBufferCacheSize), "1024", 0},
        {"getMaxCacheDBSize", reads(&CP::getMaxCacheDBSize), "4096", 0},
        {"getObjSrvWebServicePort", reads(&CP::getObjSrvWebServicePort), "8080", 0},
        {"isACLCollectionEnabled", reads(&CP::isACLCollectionEnabled), "1", 0},
        {"getEnableSystemReports", reads(&CP::getEnableSystemReports), "-1", 0},
        {"getThrottleDataThreshold", reads(&CP::getThrottleDataThreshold), "1", 0},
        {"getThrottleLogThreshold", reads(&CP::getThrottleLogThreshold), "1", 0},
        {"getDlpScanIntervalMins", reads(&CP::getDlpScanIntervalMins), "15", 0},
        {"getDlpMinFileAgeMins", reads(&CP::getDlpMinFileAgeMins), "5", 0},
        {"getDlpRmOfflineDays", reads(&CP::getDlpRmOfflineDays), "30", 0},
        {"getJobResultsDirUserPassword", reads(&CP::getJobResultsDirUserPassword), "0", 0},
        {"getAssociatedNameServerPassword", reads(&CP::getAssociatedNameServerPassword), "0", 0},
        {"isDeDupEnabled", reads(&CP::isDeDupEnabled), "0", 0},
        {"isDataSecuritySet", reads(&CP::isDataSecuritySet), "0", 0},
    };
    // One object reads every row against an empty store, so each getter gives its default; all
    // return 0 except the two that report YK_PROP_NOT_FOUND.
    CP cp(kClient);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int status = -1;
        EXPECT_EQ(c.read(cp, status), c.value);
        EXPECT_EQ(status, c.status);
    }
    // The length of the default WBA configuration is pinned, so any change to that text is caught
    // here.
    EXPECT_EQ(std::string(YK_DEFAULT_WBA_CONFIGURATION).size(), 405u);

    // The client-id defaults follow the object's current id.
    cp.setClientId(7);
    unsigned long node = 0;
    EXPECT_EQ(cp.getCurrentPhysicalNode(node, kCtx), 0);
    EXPECT_EQ(node, 7u);
}

TEST_F(AccessorRulesTest, StoredValuesReadWithTheirReadersWidth)
{
    CP cp(kClient);
    // Unsigned long read by name through the signed 32-bit reader.
    ASSERT_EQ(cp.setIdxTotalDiskMB(3000000000UL, kCtx), 0);
    // 3000000000 is stored as text under type 10, but the reader is signed 32-bit, so it does not
    // read back; 2147483647 is the largest value that does.
    EXPECT_EQ(stored("Idx: total disk size")->value, "3000000000");
    EXPECT_EQ(stored("Idx: total disk size")->type, 10u);
    unsigned long mb = 0;
    EXPECT_EQ(cp.getIdxTotalDiskMB(mb, kCtx), 0);
    EXPECT_NE(mb, 3000000000UL);
    ASSERT_EQ(cp.setIdxTotalDiskMB(2147483647UL, kCtx), 0);
    EXPECT_EQ(cp.getIdxTotalDiskMB(mb, kCtx), 0);
    EXPECT_EQ(mb, 2147483647UL);
    unsigned long release = 0;
    // The previous release id has the same reader width, so 3000000000 does not survive it either.
    ASSERT_EQ(cp.setPreviousReleaseId(3000000000UL, kCtx), 0);
    EXPECT_EQ(stored("Previous Release")->value, "3000000000");
    EXPECT_EQ(cp.getPreviousReleaseId(release, kCtx), 0);
    EXPECT_NE(release, 3000000000UL);

    // Native writes store the value's own code.
    ASSERT_EQ(cp.setIdxCacheEnabled(-1, kCtx), 0);
    EXPECT_EQ(stored("Idx: cache enabled")->value, "-1");
    EXPECT_EQ(stored("Idx: cache enabled")->type, 7u);
    int enabled = 0;
    EXPECT_EQ(cp.getIdxCacheEnabled(enabled, kCtx), 0);
    EXPECT_EQ(enabled, -1);
    ASSERT_EQ(cp.setIdxLogsCacheStatus(true, kCtx), 0);
    EXPECT_EQ(stored("Idx: logs cache status")->value, "1");
    EXPECT_EQ(stored("Idx: logs cache status")->type, 2u);

    // A long long travels as signed text and reads back bit for bit.
    ASSERT_EQ(cp.setNasCapabilities(-1, kCtx), 0);
    EXPECT_EQ(stored("NAS Capabilities")->value, "-1");
    long long caps = 0;
    EXPECT_EQ(cp.getNasCapabilities(caps, kCtx), 0);
    EXPECT_EQ(caps, -1);
    ASSERT_EQ(cp.setFastIndexSize(1LL << 40, kCtx), 0);
    long long size = 0;
    EXPECT_EQ(cp.getFastIndexSize(size, kCtx), 0);
    EXPECT_EQ(size, 1LL << 40);
    ASSERT_EQ(cp.setVMBackupJobSuccessfullyCataloged(ULONG_MAX, kCtx), 0);
    unsigned long job = 0;
    EXPECT_EQ(cp.getVMBackupJobSuccessfullyCataloged(job, kCtx), 0);
    EXPECT_EQ(job, ULONG_MAX);

    // Ints stored under code 10, read unsigned and cut to 32 bits.
    ASSERT_EQ(cp.setDlpRmOfflineDays(-1, kCtx), 0);
    EXPECT_EQ(stored("dlpRmOfflineDays")->type, 10u);
    int days = 0;
    EXPECT_EQ(cp.getDlpRmOfflineDays(days, kCtx), 0);
    EXPECT_EQ(days, -1);

    // The setters of a non-const reference leave the caller's value.
    unsigned long dbSize = 8192;
    // The setter takes a non-const reference but leaves the caller's 8192 as it was.
    EXPECT_EQ(cp.setMaxCacheDBSize(dbSize, kCtx), 0);
    EXPECT_EQ(dbSize, 8192u);
    EXPECT_EQ(stored("Client Max DB Cache Size")->value, "8192");
}

TEST_F(AccessorRulesTest, SharedKeysAndZeroRules)
{
    CP cp(kClient);
    unsigned short port = 0;
    unsigned long searchPort = 0;
    // The ObjSrv setter shares its key with the VU2 search port, so 9000 reads back there while
    // the ObjSrv getter still reads its 8080 default. The ObjSrv getter shares a key with the
    // web-site port, so 8443 shows up in it.
    ASSERT_EQ(cp.setObjSrvWebServicePort(9000, kCtx), 0);
    EXPECT_EQ(cp.getObjSrvWebServicePort(port, kCtx), 0);
    EXPECT_EQ(port, 8080);
    EXPECT_EQ(cp.getVU2ClientWebSearchClientPort(searchPort, kCtx), 0);
    EXPECT_EQ(searchPort, 9000u);
    ASSERT_EQ(cp.setVU2WebServiceWebSitePort(8443, kCtx), 0);
    EXPECT_EQ(cp.getObjSrvWebServicePort(port, kCtx), 0);
    EXPECT_EQ(port, 8443);

    unsigned long clinical = 0;
    // A clinical port of 0 is stored as "0" but reads as the default 80, because zero counts as
    // unset.
    ASSERT_EQ(cp.setClinicalArchivingPort(0, kCtx), 0);
    EXPECT_EQ(stored("ClinicalArchivingPort")->value, "0");
    EXPECT_EQ(cp.getClinicalArchivingPort(clinical, kCtx), 0);
    EXPECT_EQ(clinical, 80u);

    unsigned long node = 5;
    // The physical node has no such zero rule: a stored 0 reads 0.
    ASSERT_EQ(cp.setCurrentPhysicalNode(0, kCtx), 0);
    EXPECT_EQ(cp.getCurrentPhysicalNode(node, kCtx), 0);
    EXPECT_EQ(node, 0u);

    // "Enable DeDuplication": every value but 2 is on.
    for (int v : {0, 1, 2, 3}) {
        SCOPED_TRACE(v);
        ASSERT_EQ(cp.setDeDuplication(static_cast<ClientDeduplication>(v), kCtx), 0);
        // on is preset to the opposite of the expected answer, so each getter has to write its
        // result.
        bool on = v == 2;
        EXPECT_EQ(cp.isDeDupEnabled(on, kCtx), 0);
        EXPECT_EQ(on, v != 2);
    }

    std::string text;
    // getStrProperty matches names regardless of case, so the lower-case name finds the stored
    // value. An absent name returns 0 and overwrites the text with empty, where getFASTQPSUrl
    // returns YK_PROP_NOT_FOUND.
    store.put(kClient, "JobResultsThresholdMB", 7, "250");
    CP fresh(kClient);
    EXPECT_EQ(fresh.getStrProperty("jobresultsthresholdmb", text, kCtx), 0);
    EXPECT_EQ(text, "250");
    EXPECT_EQ(fresh.getStrProperty("FAST_QPS_URL", text, kCtx), 0);
    EXPECT_EQ(text, "");
}

TEST_F(AccessorRulesTest, FailedLoadsLeaveWhatTheirGetterPromises)
{
    store.put(kClient, "Encrypt: Type", 7, "5");
    CP cp(kClient);
    // The failure applies to the next load only. That failed load returns its code and sets
    // NO_CIPHER, and the following call loads and reads the stored 5.
    store.fail(6, 0x7010, "load failed");
    Ykc::CIPHER cipher = Ykc::AES;
    EXPECT_EQ(cp.getDataEncType(cipher, kCtx), 0x7010);
    EXPECT_EQ(cipher, Ykc::NO_CIPHER);
    EXPECT_EQ(cp.getDataEncType(cipher, kCtx), 0);
    EXPECT_EQ(cipher, static_cast<Ykc::CIPHER>(5));

    store.fail(6, 0x7010, "load failed");
    bool on = true;
    CP other(kClient);
    // A failed load makes isDeDupEnabled return the load's code and write false.
    EXPECT_EQ(other.isDeDupEnabled(on, kCtx), 0x7010);
    EXPECT_FALSE(on);
}

TEST_F(AccessorRulesTest, DataPipeInterfaceReportsItsAbsence)
{
    CP cp(kClient);
    std::string pipe = "kept";
    // An absent pipe leaves the output unchanged and sets the status and error string; a
    // successful read clears the error string.
    EXPECT_EQ(cp.getDataPipeInterface(pipe, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(pipe, "kept");
    EXPECT_EQ(cp.getErrorCode(), YK_PROP_NOT_FOUND);
    EXPECT_EQ(cp.getErrorString(), "DataPipeInterfaceProperty not found.");
    ASSERT_EQ(cp.setDataPipeInterface("10.0.0.1", kCtx), 0);
    EXPECT_EQ(cp.getDataPipeInterface(pipe, kCtx), 0);
    EXPECT_EQ(pipe, "10.0.0.1");
    EXPECT_EQ(cp.getErrorString(), "");
}

TEST_F(AccessorRulesTest, RemoveIdxLogsCacheSendsTheNineRecordsInOneCall)
{
    // The nine records, with their type codes, in the order they must be sent.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Idx: logs cache status", 2},          {"Idx: logs cache disabled reason", 1},
        {"Idx: logs cache path", 1},            {"Idx: logs cache disk", 1},
        {"Idx: logs cache total disk size", 9}, {"Idx: logs cache used disk size", 9},
        {"Idx: logs cache free disk size", 9},  {"Idx: logs cache min space", 1},
        {"Idx: logs cache alert space", 1},
    };
    CP cp(kClient);
    // Three values are written and one read back, so the cache is loaded before the removal.
    ASSERT_EQ(cp.setIdxLogsCacheStatus(true, kCtx), 0);
    ASSERT_EQ(cp.setIdxLogsCacheAlertFreeSpaceMB(10UL, kCtx), 0);
    ASSERT_EQ(cp.setIdxLogsCachePath("/cache", kCtx), 0);
    bool status = false;
    ASSERT_EQ(cp.getIdxLogsCacheStatus(status, kCtx), 0);  // the cache is loaded
    ASSERT_TRUE(status);

    std::vector<std::pair<std::string, int>> sent;
    // Operation 8 receives all nine records in one list, each with an empty value.
    backend().on<ClientInterface, 8>([&](unsigned long, const std::list<const ApplProperty*>& records, bool,
                                         std::string&, void*, int*) {
        for (const ApplProperty* r : records) {
            sent.emplace_back(r->getName(), r->getType());
            EXPECT_STREQ(r->getValue(), "");
        }
    });
    EXPECT_EQ(cp.removeIdxLogsCache(kCtx), 0);
    EXPECT_EQ(clientCalls<8>().size(), 1u);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(clientCalls<8>()[0].ctx, kCtx);

    // After the removal, the getters return the defaults false, 1024 and empty from the object's
    // cache, without another load.
    const int loadsBefore = loads();
    unsigned long alert = 0;
    std::string path = "x";
    EXPECT_EQ(cp.getIdxLogsCacheStatus(status, kCtx), 0);
    EXPECT_FALSE(status);
    EXPECT_EQ(cp.getIdxLogsCacheAlertFreeSpaceMB(alert, kCtx), 0);
    EXPECT_EQ(alert, 1024u);
    EXPECT_EQ(cp.getIdxLogsCachePath(path, kCtx), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(loads(), loadsBefore);

    // When operation 8 fails, its status becomes the return value and its text becomes the error
    // string.
    backend().answer<ClientInterface, 8>(0x7020, "remove failed");
    EXPECT_EQ(cp.removeIdxLogsCache(kCtx), 0x7020);
    EXPECT_EQ(cp.getErrorString(), "remove failed");
}

TEST_F(AccessorRulesTest, ThrottleSwitchesChangeOnlyTheirBit)
{
    CP cp(kClient);
    bool on = true;
    EXPECT_EQ(cp.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    // The stored mask traces the bits: limit is 1 and exclude is 2. Limit on gives 1, exclude on
    // gives 1|2=3, and limit off gives 3 with bit 1 cleared, which is 2; each is stored under type
    // 10.
    struct Step {
        const char* label;
        int (CP::*set)(bool, void*);
        bool on;
        const char* stored;
    } steps[] = {
        {"limit on", &CP::setLimitRunningJobs, true, "1"},
        {"exclude on", &CP::excludeImmediateJobsForThrottle, true, "3"},
        {"limit off", &CP::setLimitRunningJobs, false, "2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        EXPECT_EQ((cp.*s.set)(s.on, kCtx), 0);
        EXPECT_EQ(stored("Throttle Jobs Enabled")->value, s.stored);
        EXPECT_EQ(stored("Throttle Jobs Enabled")->type, 10u);
    }
    EXPECT_EQ(cp.isLimitRunningJobs(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(cp.isExcludeImmediateJobsForThrottle(on, kCtx), 0);
    EXPECT_TRUE(on);

    // Other bits pass through; only the low 32 bits are kept.
    store.clear();
    // Other bits pass through: 4 with limit on becomes 5. 2^32+7 is cut to 7, and clearing the
    // exclude bit 2 leaves 5.
    store.put(kClient, "Throttle Jobs Enabled", 10, "4");
    CP four(kClient);
    EXPECT_EQ(four.setLimitRunningJobs(true, kCtx), 0);
    EXPECT_EQ(stored("Throttle Jobs Enabled")->value, "5");
    store.clear();
    store.put(kClient, "Throttle Jobs Enabled", 10, "4294967303");  // 2^32 + 7
    CP wide(kClient);
    EXPECT_EQ(wide.excludeImmediateJobsForThrottle(false, kCtx), 0);
    EXPECT_EQ(stored("Throttle Jobs Enabled")->value, "5");

    // A mask that cannot be read is never overwritten.
    store.clear();
    store.put(kClient, "Throttle Jobs Enabled", 10, "3");
    CP failing(kClient);
    // When the mask cannot be loaded, the setter returns and records the load's code and makes no
    // write, so "3" stays stored.
    store.fail(6, 0x7010, "load failed");
    const int writesBefore = writes();
    EXPECT_EQ(failing.setLimitRunningJobs(false, kCtx), 0x7010);
    EXPECT_EQ(failing.getErrorCode(), 0x7010);
    EXPECT_EQ(writes(), writesBefore);
    EXPECT_EQ(stored("Throttle Jobs Enabled")->value, "3");
}

TEST_F(AccessorRulesTest, DataSecurityMarkMatchesOnlyTheExactMarker)
{
    // Upper-cased copy of the marker, used to show that the match is case-sensitive.
    std::string upper = YK_CA_DATA_SECURITY_MARKER;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* label;
        std::string value;
        bool set;
    } cases[] = {
        {"marker", YK_CA_DATA_SECURITY_MARKER, true},
        {"other case", upper, false},
        {"one more", YK_CA_DATA_SECURITY_MARKER + "0", false},
        {"one less", YK_CA_DATA_SECURITY_MARKER.substr(1), false},
        {"empty", "", false},
    };
    EXPECT_EQ(YK_CA_KEY_DATA_SECURITY.size(), 80u);
    EXPECT_EQ(YK_CA_DATA_SECURITY_MARKER.size(), 80u);
    // Each case gets a fresh store and object, and set is preset to the opposite of the expected
    // answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store.clear();
        store.put(kClient, YK_CA_KEY_DATA_SECURITY, 1, c.value);
        CP cp(kClient);
        bool set = !c.set;
        EXPECT_EQ(cp.isDataSecuritySet(set, kCtx), 0);
        EXPECT_EQ(set, c.set);
    }
}

TEST_F(AccessorRulesTest, DefaultServicePasswordComesFromTheConfigurationStore)
{
    CP cp(kClient);
    std::string password;
    // With nothing stored and nothing configured, the getter returns the fallback text. After a
    // configuration-store write, whose result must be non-zero, both password getters read the
    // configured value.
    EXPECT_EQ(cp.getJobResultsDirUserPassword(password, kCtx), 0);
    EXPECT_EQ(password, YK_CA_DEFAULT_PASSWORD_FALLBACK);
    ASSERT_NE(YKPlatformInfo().setString(YK_CA_DEFAULT_PASSWORD_SECTION, YK_CA_DEFAULT_PASSWORD_KEY, "s3cret"), 0);
    EXPECT_EQ(cp.getJobResultsDirUserPassword(password, kCtx), 0);
    EXPECT_EQ(password, "s3cret");
    EXPECT_EQ(cp.getAssociatedNameServerPassword(password, kCtx), 0);
    EXPECT_EQ(password, "s3cret");
    // A stored empty password is a password, not the default.
    ASSERT_EQ(cp.setJobResultsDirUserPassword("", kCtx), 0);
    EXPECT_EQ(cp.getJobResultsDirUserPassword(password, kCtx), 0);
    EXPECT_EQ(password, "");
}

TEST_F(AccessorRulesTest, OnlyTheTwoFlaggedSettersWriteWithTheWriteFlag)
{
    CP cp(kClient);
    ASSERT_EQ(cp.setGeoLocation("52.5,13.4", kCtx), 0);
    // Operation 7 is the write, and its third argument is the write flag. The flag is true for the
    // geo-location and previous-release setters, even when the write fails with 0x7011, and false
    // for setVersionInfo.
    store.fail(7, 0x7011, "refused");
    EXPECT_EQ(cp.setPreviousReleaseId(11UL, kCtx), 0x7011);
    ASSERT_EQ(cp.setVersionInfo("11.28", kCtx), 0);
    auto calls = clientCalls<7>();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].arg<bool>(2));
    EXPECT_TRUE(calls[1].arg<bool>(2));
    EXPECT_FALSE(calls[2].arg<bool>(2));
    std::string location;
    EXPECT_EQ(cp.getGeoLocation(location, kCtx), 0);
    EXPECT_EQ(location, "52.5,13.4");
}

TEST_F(AccessorRulesTest, OsTextsTakeNullAsTheEmptyText)
{
    CP cp(kClient);
    // A null text is stored as the empty text.
    EXPECT_EQ(cp.setRirOSInfo(nullptr, kCtx), 0);
    EXPECT_EQ(stored("Rir OS Info")->value, "");
    EXPECT_EQ(cp.setRirOSDetails(nullptr, kCtx), 0);
    EXPECT_EQ(stored("Rir OS Details")->value, "");
    EXPECT_EQ(cp.setRirOSInfo("Linux 6.1", kCtx), 0);
    std::string info;
    EXPECT_EQ(cp.getRirOSInfo(info, kCtx), 0);
    EXPECT_EQ(info, "Linux 6.1");
}

TEST_F(AccessorRulesTest, AsmInstanceListGoesToClientOperation13OnTheDirectRoad)
{
    CP cp(kClient);
    // The handler appends to the list it receives, so the caller's 9 stays in front. Its error
    // text goes to the caller's string, and the object's error string stays empty.
    backend().on<ClientInterface, 13>([](unsigned long, unsigned long id, std::list<unsigned long>& ids,
                                         std::string& err, void*) {
        ids.push_back(id + 1);
        ids.push_back(1UL << 40);
        err = "from the back end";
    });
    std::list<unsigned long> ids{9};
    std::string errText;
    EXPECT_EQ(cp.GetASMInstanceList(5, ids, errText, kCtx), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{9, 6, 1UL << 40}));
    EXPECT_EQ(errText, "from the back end");
    EXPECT_EQ(cp.getErrorString(), "");
    auto calls = clientCalls<13>();
    ASSERT_EQ(calls.size(), 1u);
    // The call carries the client id, the instance id 5 and the test's context, and goes by the
    // direct road.
    EXPECT_EQ(calls[0].arg<unsigned long>(0), kClient);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 5u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_FALSE(calls[0].normalRoad);

    // The fallback answer is not repeated.
    backend().answer<ClientInterface, 13>(YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(cp.GetASMInstanceList(5, ids, errText, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(clientCalls<13>().size(), 2u);
    EXPECT_EQ(backend().live(), 0);

    // No interface: the object holds the fetch's failure; nothing else moves.
    backend().serve(ClientInterfaceType, false);
    ids = {1};
    errText = "caller's";
    EXPECT_EQ(cp.GetASMInstanceList(5, ids, errText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");
    EXPECT_EQ(ids, std::list<unsigned long>{1});
    EXPECT_EQ(errText, "caller's");
}

TEST_F(AccessorRulesTest, TheRuvadaresGuidAlsoGoesToItsKorvel)
{
    CP other(kClient);
    // For client 42 the GUID is only stored, and no Korvel lookup (operation 2) is made.
    ASSERT_EQ(other.setGuid("{client-guid}", kCtx), 0);
    EXPECT_EQ(stored("GUID")->value, "{client-guid}");
    EXPECT_TRUE((backend().calls<KorvelInterface, 2>().empty()));

    // For client 2, the lookup reports Korvel id 2 with an old GUID, and the Korvel update
    // (operation 4) captures the GUID it is sent.
    backend().on<KorvelInterface, 2>([](unsigned long& korvelId, unsigned long&, unsigned long&, unsigned long&,
                                        std::string&, std::string&, std::string&, std::string&, std::string&,
                                        int&, std::string& guid, std::string&, void*) {
        korvelId = 2;
        guid = "{old}";
    });
    std::string sent;
    backend().on<KorvelInterface, 4>([&](unsigned long&, unsigned long&, unsigned long&, unsigned long&,
                                         std::string&, std::string&, std::string&, std::string&, std::string&,
                                         int&, std::string& guid, std::string&, void*) { sent = guid; });
    // The GUID write fails with 0x7011, yet the Korvel still receives the new GUID; setGuid
    // returns the write's status and keeps its text.
    store.fail(7, 0x7011, "refused");
    CP ruvadare(2);
    EXPECT_EQ(ruvadare.setGuid("{ruvadare-guid}", kCtx), 0x7011);  // the write's status
    EXPECT_EQ(ruvadare.getErrorString(), "refused");
    EXPECT_EQ((backend().calls<KorvelInterface, 2>().size()), 1u);
    EXPECT_EQ(sent, "{ruvadare-guid}");
    EXPECT_EQ(backend().live(), 0);
}

}  // namespace
