// The client accessors that depart from the common shapes of their table
// rows: readers of another width or sign, defaults that are not empty or
// zero, getters that report absence, type codes that differ from the value's
// type, the start-time removal, the outputs set before anything else, and the
// free function UpdateDataInterfacePairs.
#include <climits>
#include <type_traits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"

namespace {

using CP = ClientProperties;
constexpr unsigned long kClient = 42;
void* const kCtx = reinterpret_cast<void*>(0xc0ffee);
// Status that the failed-load test arms the store with.
constexpr int kLoadFailed = 0x7020;

class DeparturesTest : public tb::ClientBackendTest {};

// One read: the stored text under key (null: not stored), the value the
// getter delivers (as text), its status and the error code it leaves.
struct ReadCase {
    const char* what;
    const char* key;
    const char* stored;
    std::function<int(CP&, std::string&)> read;
    std::string want;
    int status;
    // status is what the getter returns and code is getErrorCode afterwards. They differ for
    // getters that report absence without recording an error, such as the web site port.
    int code;
};

// Wraps a getter so each case can start the output at a chosen value and see whether the getter
// overwrites it. Strings are shown as they are, bools as "true"/"false", and numbers through
// std::to_string, so 0.25 shows as "0.250000".
template <class T>
std::function<int(CP&, std::string&)> reads(int (CP::*getter)(T&, void*), T start)
{
    return [getter, start](CP& cp, std::string& shown) {
        T value = start;
        int status = (cp.*getter)(value, kCtx);
        if constexpr (std::is_same<T, std::string>::value) shown = value;
        else if constexpr (std::is_same<T, bool>::value) shown = value ? "true" : "false";
        else shown = std::to_string(value);
        return status;
    };
}

TEST_F(DeparturesTest, ReadsAsTheirRowsSay)
{
    // Worked readings from the cases. "12abc" parses as 12, which is true, while "1" and absent
    // are false. "-1" widened to unsigned long gives ULONG_MAX. 4294967301 = 2^32 + 5 keeps its
    // low 32 bits, 5. An all-ones company id and an absent one both read as -1.
    const int NF = YK_PROP_NOT_FOUND;
    // More readings. Absent datastore and flags return not-found yet empty the output ("" and 0),
    // whereas the web site port and search alias keep the caller's value. Absent defaults are
    // "Instance001", an empty nodes element and true for Sync1; a stored empty text reads as
    // empty.
    const std::vector<ReadCase> cases = {
        {"HAC cluster client: 12", "Index Server Type", "12", reads(&CP::isHACClusterClient, true), "true", 0, 0},
        {"HAC cluster client: 12abc reads 12", "Index Server Type", "12abc", reads(&CP::isHACClusterClient, false),
         "true", 0, 0},
        {"HAC cluster client: 1", "Index Server Type", "1", reads(&CP::isHACClusterClient, true), "false", 0, 0},
        {"HAC cluster client: absent", "Index Server Type", nullptr, reads(&CP::isHACClusterClient, true), "false",
         0, 0},
        {"analytics port", "Analytics_baseport", "8443", reads(&CP::getCAAnalyticsPort, 0UL), "8443", 0, 0},
        {"analytics port: -1 widened with its sign", "Analytics_baseport", "-1", reads(&CP::getCAAnalyticsPort, 0UL),
         std::to_string(ULONG_MAX), 0, 0},
        {"Vortic driver: low 32 bits", "Vortic installed", "4294967301", reads(&CP::getVorticDriverInstalled, 0u), "5",
         0, 0},
        {"company id", "Installation Company ID", "42", reads(&CP::getAssociatedCompanyId, 0L), "42", 0, 0},
        {"company id: -1", "Installation Company ID", "-1", reads(&CP::getAssociatedCompanyId, 0L), "-1", 0, 0},
        {"company id: all bits", "Installation Company ID", "18446744073709551615",
         reads(&CP::getAssociatedCompanyId, 0L), "-1", 0, 0},
        {"company id: absent", "Installation Company ID", nullptr, reads(&CP::getAssociatedCompanyId, 0L), "-1", 0, 0},
        {"power management: a flag in an int", "Cloud VM Managment Power Management Enabled", "yes",
         reads(&CP::getPowerManagementEnabled, 7), "1", 0, 0},
        {"power management: false", "Cloud VM Managment Power Management Enabled", "false",
         reads(&CP::getPowerManagementEnabled, 7), "0", 0, 0},
        {"unsigned int read through int", "VSA HyperVisor Type", "4294967295", reads(&CP::getVSAHyperVisorProp, 0u),
         "4294967295", 0, 0},
        {"VM datastore: absent is reported and kept", "Virtual Machine Datastore", nullptr,
         reads(&CP::getVMDatastore, std::string("x")), "", NF, NF},
        {"VM flags: absent is reported and kept", "Virtual Entity Flags", nullptr,
         reads(&CP::getVMVirtualEntityFlags, 9UL), "0", NF, NF},
        {"filer migration: absent is reported", "Source Server Filer Migration Details", nullptr,
         reads(&CP::getSourceFilerMigrationDetails, std::string("x")), "", NF, NF},
        {"filer migration: stored empty", "Source Server Filer Migration Details", "",
         reads(&CP::getSourceFilerMigrationDetails, std::string("x")), "", 0, 0},
        {"web site port: absent leaves the output, stores nothing", "IndexStore Web Site Port", nullptr,
         reads(&CP::getIndexGatewayWebSitePort, 1234), "1234", NF, 0},
        {"web site port", "IndexStore Web Site Port", "8080", reads(&CP::getIndexGatewayWebSitePort, 1234), "8080", 0,
         0},
        {"search alias: absent leaves the output", "IndexStore Search Web Alias", nullptr,
         reads(&CP::getIndexGatewaySearchWebAlias, std::string("mine")), "mine", NF, 0},
        {"failover ZS instance: absent", "Failover ZS Instance", nullptr,
         reads(&CP::getFailoverZSInstance, std::string()), "Instance001", 0, 0},
        {"thin-client proxies: absent", "DB Thin Client Proxy Client List", nullptr,
         reads(&CP::getDBThinClientProxyClientList, std::string()), "<App_BackupConfigurationNodes/>", 0, 0},
        {"thin-client proxies: stored empty", "DB Thin Client Proxy Client List", "",
         reads(&CP::getDBThinClientProxyClientList, std::string("x")), "", 0, 0},
        {"message queue port is the whole text", "Message Queue Config", "host:9000, queue=a",
         reads(&CP::getMessageQTCPPort, std::string()), "host:9000, queue=a", 0, 0},
        {"double threshold", "Client Failed Job Anomaly Threshold", "0.250000",
         reads(&CP::GetFailedJobAnomalyThresholdForClient, 0.0), std::to_string(0.25), 0, 0},
        {"key matched without regard to case", "virtual machine heartbeat time", "77",
         reads(&CP::getVMHeartbeat, 0), "77", 0, 0},
        {"Sync1: absent is true", "Sync1 Feature Enabled", nullptr, reads(&CP::isSync1FeatureEnabled, false), "true",
         0, 0},
        {"serial version: absent empties the output", "Client Serial Version", nullptr,
         reads(&CP::getClientSerialVersion, std::string("old")), "", 0, 0},
    };
    // Each case gets an empty store and a fresh object, so no earlier load or write carries over.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        store.clear();
        if (c.stored != nullptr) store.put(kClient, c.key, 1, c.stored);
        CP cp(kClient);
        std::string shown;
        EXPECT_EQ(c.read(cp, shown), c.status);
        EXPECT_EQ(shown, c.want);
        EXPECT_EQ(cp.getErrorCode(), c.code);
    }
}

// One write: the stored text and type code it leaves under key.
struct WriteCase {
    const char* what;
    std::function<int(CP&)> write;
    const char* key;
    std::string text;
    unsigned long code;
};

TEST_F(DeparturesTest, WritesTheTextAndCodeOfTheirRows)
{
    // Each setter below makes exactly one write. The type codes come from the rows: a non-zero int
    // flag stores "1" with code 2, and unsigned ints store their unsigned text. Doubles are
    // rounded to six decimals, so 0.1234567 is stored as "0.123457". A job start time of 0 is
    // written, and an empty access key is still stored.
    std::string symptom = "leak in svc";
    const std::vector<WriteCase> cases = {
        {"power management: any non-zero int", [](CP& cp) { return cp.setPowerManagementEnabled(7, kCtx); },
         "Cloud VM Managment Power Management Enabled", "1", 2},
        {"power management: 0", [](CP& cp) { return cp.setPowerManagementEnabled(0, kCtx); },
         "Cloud VM Managment Power Management Enabled", "0", 2},
        {"Nutanix: the code of an unsigned int", [](CP& cp) { return cp.setNutanixArrayId(4294967295u, kCtx); },
         "Nutanix AFS Snap Control Host ID", "4294967295", 8},
        {"hypervisor: unsigned text, code 7", [](CP& cp) { return cp.setVSAHyperVisorProp(4294967295u, kCtx); },
         "VSA HyperVisor Type", "4294967295", 7},
        {"snap control host: unsigned text, code 7",
         [](CP& cp) { return cp.setVSASnapControlHostIDProp(3000000000u, kCtx); }, "Snap Control Host ID",
         "3000000000", 7},
        {"explorer plug-in: unsigned text, code 7",
         [](CP& cp) { return cp.setFSExplorerPluginEnabledProp(3000000000u, kCtx); },
         "FS Explorer Plugin Enabled Status", "3000000000", 7},
        {"Vortic driver: the int is ignored", [](CP& cp) { return cp.setVorticDriverInstalled(5, 99, kCtx); },
         "Vortic installed", "5", 8},
        {"memory-leak symptom: text with code 12",
         [&symptom](CP& cp) { return cp.SetClientMemoryLeakSymptom(symptom, kCtx); },
         "Client Memory Leak Symptom Detected", "leak in svc", 12},
        {"threshold: six decimals", [](CP& cp) { return cp.SetFailedJobAnomalyThresholdForClient(0.25, kCtx); },
         "Client Failed Job Anomaly Threshold", "0.250000", 12},
        {"threshold: rounded to six decimals",
         [](CP& cp) { return cp.SetClientHighCPUUsageTimeThreshold75(0.1234567, kCtx); },
         "Client High CPU Usage Time Interval Threshold For 75 Percent And More", "0.123457", 12},
        {"readiness for SP11: all bits", [](CP& cp) { return cp.setReadinessForSP11(ULONG_MAX, kCtx); },
         "Readiness for SP11", std::to_string(ULONG_MAX), 10},
        {"job start time 0 is written", [](CP& cp) { return cp.setJobStartTime(0, kCtx); }, "JobStartTime", "0", 7},
        {"index server ready", [](CP& cp) { return cp.setIsIndexServerReady(1, kCtx); },
         "Index Server Check Readiness Status", "1", 7},
        {"web server status", [](CP& cp) { return cp.setWebServerStatus(true, kCtx); },
         "Web Server Check Readiness Status", "1", 2},
        {"reference copy: the enumeration's int",
         [](CP& cp) { return cp.setInlineReferenceCopy(YK_REFCOPY_CLIENT_INLINE, kCtx); }, "ReferenceCopyClientType",
         "1", 7},
        {"clearer stores 0", [](CP& cp) { return cp.clearUserCentricClient(kCtx); }, "User Centric Client", "0", 2},
        {"an empty access key is stored", [](CP& cp) { return cp.setAccessKey("", kCtx); },
         "Amazon Center Access Key", "", 1},
        {"template setter", [](CP& cp) { return cp.setFailoverZSInstance("Instance002", kCtx); },
         "Failover ZS Instance", "Instance002", 1},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        store.clear();
        CP cp(kClient);
        const int before = writes();
        ASSERT_EQ(c.write(cp), 0);
        // Exactly one write per setter, even for a value equal to what is stored.
        EXPECT_EQ(writes(), before + 1);
        const tb::StoredProperty* p = store.find(kClient, c.key);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, c.key);
        EXPECT_EQ(p->value, c.text);
        EXPECT_EQ(p->type, c.code);
    }
}

TEST_F(DeparturesTest, ReadsBackWhatWasWritten)
{
    CP cp(kClient);
    unsigned int u = 0;
    ASSERT_EQ(cp.setVSAHyperVisorProp(4294967295u, kCtx), 0);
    EXPECT_EQ(cp.getVSAHyperVisorProp(u, kCtx), 0);
    EXPECT_EQ(u, 4294967295u);
    ASSERT_EQ(cp.setNutanixArrayId(4000000000u, kCtx), 0);
    EXPECT_EQ(cp.getNutanixArrayId(u, kCtx), 0);
    EXPECT_EQ(u, 4000000000u);
    // The int argument is ignored, so -1 does not disturb the stored 5.
    ASSERT_EQ(cp.setVorticDriverInstalled(5, -1, kCtx), 0);
    EXPECT_EQ(cp.getVorticDriverInstalled(u, kCtx), 0);
    EXPECT_EQ(u, 5u);

    double d = 0;
    ASSERT_EQ(cp.SetFailedJobAnomalyThresholdForMA(0.1234567, kCtx), 0);
    EXPECT_EQ(cp.GetFailedJobAnomalyThresholdForMA(d, kCtx), 0);
    // The value was rounded to six decimals on the way in, so it reads back as 0.123457 rather
    // than 0.1234567.
    EXPECT_DOUBLE_EQ(d, 0.123457);

    int power = -1;
    ASSERT_EQ(cp.setPowerManagementEnabled(7, kCtx), 0);
    EXPECT_EQ(cp.getPowerManagementEnabled(power, kCtx), 0);
    EXPECT_EQ(power, 1);

    // Secrets come back byte for byte.
    const std::string secret = "p@ss w0rd\t\"<&>";
    std::string back;
    ASSERT_EQ(cp.setUNCPathPassword(secret, kCtx), 0);
    EXPECT_EQ(cp.getUNCPathPassword(back, kCtx), 0);
    EXPECT_EQ(back, secret);
    ASSERT_EQ(cp.setVu2CacheUserPassword(secret, kCtx), 0);
    EXPECT_EQ(cp.getVu2CacheUserPassword(back, kCtx), 0);
    EXPECT_EQ(back, secret);
    ASSERT_EQ(cp.setPasskey(secret, kCtx), 0);
    EXPECT_EQ(cp.getPasskey(back, kCtx), 0);
    EXPECT_EQ(back, secret);
    ASSERT_EQ(cp.removePasskey(kCtx), 0);
    EXPECT_EQ(cp.getPasskey(back, kCtx), 0);
    EXPECT_EQ(back, "");
    // The same value written twice reaches the back end twice.
    const int before = writes();
    ASSERT_EQ(cp.setIBMiUserPassword(secret, kCtx), 0);
    ASSERT_EQ(cp.setIBMiUserPassword(secret, kCtx), 0);
    EXPECT_EQ(writes(), before + 2);
}

TEST_F(DeparturesTest, ThePasskeyIsStoredUnderItsFixedKey)
{
    // The passkey's property name is a fixed 64-character lowercase hexadecimal string, and the
    // value is stored with type 1.
    ASSERT_EQ(YK_CA_KEY_PASSKEY.size(), 64u);
    for (char c : YK_CA_KEY_PASSKEY) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    CP cp(kClient);
    ASSERT_EQ(cp.setPasskey("k", kCtx), 0);
    ASSERT_NE(store.find(kClient, YK_CA_KEY_PASSKEY), nullptr);
    EXPECT_EQ(store.find(kClient, YK_CA_KEY_PASSKEY)->type, 1UL);
}

TEST_F(DeparturesTest, TheVu2CachePasswordDefaultIsTheLocalSetting)
{
    CP cp(kClient);
    std::string password;
    // With no stored password and no local setting, the getter gives the one-character fallback.
    EXPECT_EQ(cp.getVu2CacheUserPassword(password, kCtx), 0);
    EXPECT_EQ(password, YK_CA_DEFAULT_PASSWORD_FALLBACK);
    EXPECT_EQ(password.size(), 1u);
    // A non-zero return from setString counts as success. Once the local setting exists, the
    // getter returns it instead of the fallback.
    ASSERT_NE(YKPlatformInfo().setString(YK_CA_DEFAULT_PASSWORD_SECTION, YK_CA_DEFAULT_PASSWORD_KEY, "#"), 0);
    EXPECT_EQ(cp.getVu2CacheUserPassword(password, kCtx), 0);
    EXPECT_EQ(password, "#");
}

TEST_F(DeparturesTest, StartTimeMinusOneRemovesTheProperty)
{
    store.put(kClient, "JobStartTime", 7, "1700000000");
    CP cp(kClient);
    int start = 0;
    ASSERT_EQ(cp.getJobStartTime(start, kCtx), 0);
    EXPECT_EQ(start, 1700000000);
    const int before = writes();
    // -1 removes the property without a write; the getter then yields -1 with status 0.
    EXPECT_EQ(cp.setJobStartTime(-1, kCtx), 0);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(store.find(kClient, "JobStartTime"), nullptr);
    EXPECT_EQ(cp.getJobStartTime(start, kCtx), 0);
    EXPECT_EQ(start, -1);
    // Also for a property that is not stored, the removal's status.
    EXPECT_EQ(cp.setJobStartTime(-1, kCtx), 0);
    EXPECT_EQ(cp.getErrorCode(), 0);
}

// When the load fails, the boolean getters and the extent-size check set their outputs (false, 0)
// before loading. The others return the load status with the caller's value untouched.
TEST_F(DeparturesTest, ThePresetOutputsOnAFailedLoad)
{
    struct Case {
        const char* what;
        std::function<int(CP&, std::string&)> read;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"HAC cluster client", reads(&CP::isHACClusterClient, true), "false"},
        {"preparing Mongo cache", reads(&CP::isPreparingIndexServerMongoCache, true), "false"},
        {"exclude from SLA", reads(&CP::isExcludeFromSLA, true), "false"},
        {"full disk access", reads(&CP::getFullDiskAccessRequired, true), "false"},
        {"LQS", reads(&CP::getLQSEnabled, true), "false"},
        {"FBR capable", reads(&CP::isFBRCapable, true), "false"},
        {"extent sizes", reads(&CP::getVSAMismatchedExtentSizeDetected, 5), "0"},
        {"old firewall configuration keeps", reads(&CP::isUsingOldFWConfig, true), "true"},
        {"RPO keeps", reads(&CP::getRPOMinutes, 5), "5"},
        {"encryption settings keep", reads(&CP::getClientEncryptionSettings, 5), "5"},
        {"template getter keeps", reads(&CP::getActiveZSClient, 5), "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.fail(6, kLoadFailed, "load failed");
        CP cp(kClient);
        std::string shown;
        EXPECT_EQ(c.read(cp, shown), kLoadFailed);
        EXPECT_EQ(shown, c.want);
    }
}

TEST_F(DeparturesTest, ExtentSizeCheckGivesZeroWhenNoInterfaceCanBeHad)
{
    // The client interface is made unavailable, so the check reports YK_GET_INTERFACE_FAILED and
    // still sets its output to 0.
    backend().serve(ClientInterfaceType, false);
    CP cp(kClient);
    int detected = 5;
    EXPECT_EQ(cp.getVSAMismatchedExtentSizeDetected(detected, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(detected, 0);
    EXPECT_EQ(cp.getErrorCode(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cp.getErrorString(), "get Interface failed");
}

TEST_F(DeparturesTest, IndexGatewaySettingsRoundTripAndDelete)
{
    CP cp(kClient);
    int port = 1;
    EXPECT_EQ(cp.getIndexGatewayWebSitePort(port, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(port, 1);
    ASSERT_EQ(cp.setIndexGatewayWebSitePort(8080, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "IndexStore Web Site Port")->type, 7UL);
    EXPECT_EQ(cp.getIndexGatewayWebSitePort(port, kCtx), 0);
    EXPECT_EQ(port, 8080);
    ASSERT_EQ(cp.deleteIndexGatewayWebSitePort(kCtx), 0);
    // After a delete the port is not found again, but, as with absence before, no error code is
    // recorded.
    EXPECT_EQ(cp.getIndexGatewayWebSitePort(port, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(cp.getErrorCode(), 0);
}

TEST_F(DeparturesTest, UpdateDataInterfacePairsHasNoEffect)
{
    // Called with a real client and with -1; neither call reaches ClientInterface calls 6 or 7,
    // and no backend object is left alive.
    UpdateDataInterfacePairs(42, App::WILDCARD_DIP_IP_ADDRESSES_CHANGED);
    UpdateDataInterfacePairs(-1, App::WILDCARD_DIP_HOST_NAMES_CHANGED);
    EXPECT_EQ(static_cast<int>(App::WILDCARD_DIP_IP_ADDRESSES_CHANGED), 6);
    EXPECT_EQ(static_cast<int>(App::WILDCARD_DIP_HOST_NAMES_CHANGED), 7);
    EXPECT_TRUE((backend().calls<ClientInterface, 6>().empty()));
    EXPECT_TRUE((backend().calls<ClientInterface, 7>().empty()));
    EXPECT_EQ(backend().live(), 0);
}

}  // namespace

// The reference-copy setter stores the enumeration's int, so YK_REFCOPY_CLIENT_INLINE is written
// as "1" with code 7.
static_assert(std::is_same<std::underlying_type_t<RefCopyClientType>, int>::value,
              "the reference-copy client type travels as an int");
