// The cloud-app service instances: every row walked (absence, round trip,
// stored name and type code, a failed load, the table entry of each
// override), then what the walker does not see: keys that do or do not fall
// back to the hosting client, the S3 switch's readings, the DynamoDB
// defaults, the Spanner instance name, the Git proxy default and remover,
// and the Oracle Cloud Infrastructure forwarding to the virtual-server
// instance it owns.
#include <climits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "ClientBackend.h"
#include "ClientFallbackChecks.h"
#include "InstanceBackend.h"
#include "InstanceRowCases.h"
#include "RowCases.h"
#include "SealedText.h"

namespace {

constexpr unsigned long kId = 0x100000015UL;  // all 64 bits travel
constexpr unsigned long kClient = 0x200000021UL;
constexpr int kLoadFailure = 0xa0001;
const char* const kEmptyProxyList = "<App_GeneralCloudProperties><proxyServers/></App_GeneralCloudProperties>";

using tb::clearOf;

class CloudServiceTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        clients.serve(backend());
        instances.putRecord(kId, {"cloud-21", 0, 0, 0, 0, "GUID-21"});
        tb::answerOwner(backend(), kId, kClient, 134);
    }

    std::optional<std::string> stored(const std::string& name)
    {
        const tb::StoredProperty* p = instances.find(kId, name);
        if (p == nullptr) return std::nullopt;
        return p->value;
    }
    int writes() { return count(InstInterfaceType, 7); }
    int ownerLookups() { return static_cast<int>(backend().calls<AdaptersInterface, 37>().size()); }

    tb::ClientPropertyStore clients;
};

// ---------------------------------------------------------------- rows

// The rows of the table as walker cases, one list per class.
struct CloudRows {
#define CS_LIST(Class) std::vector<tb::RowCase<Class>> Class##_rows;
    CS_LIST(AzureInstance)
    CS_LIST(AmazonS3Instance)
    CS_LIST(AmazonDynamoDBInstance)
    CS_LIST(OracleCloudInstance)
    CS_LIST(OpenstackInstance)
    CS_LIST(GoogleCloudInstance)
    CS_LIST(AzureDataLakeInstance)
    CS_LIST(IbmCosInstance)
    CS_LIST(AlibabaInstance)
    CS_LIST(GoogleCloudSpannerInstance)
    CS_LIST(GitAppInstance)
#undef CS_LIST
};

CloudRows cloudRows()
{
    CloudRows out;
#undef YK_CASE_ENTITY_OF
#undef YK_CASE_OUT_OF
#define YK_CASE_ENTITY_OF(Class) Class
#define YK_CASE_OUT_OF(Class) out.Class##_rows
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/CloudServiceInstanceRows.def"
    return out;
}

// The walk of one class: the walker's checks, a failed load for every
// getter (status passed on, the caller's value kept), and the table entry of
// every row: an override stands in the base's entry, any other row is a
// plain member.
template <class E>
void walk(const std::vector<tb::RowCase<E>>& rows, tb::InstanceStore& instances)
{
    SCOPED_TRACE(rows.front().cls);
    tb::RowHarness<E> h;
    h.restart = [&] { instances.clear(); };
    h.make = [] { return std::make_unique<E>(kId); };
    h.stored = tb::storedIn(instances, kId);
    h.literalOf = tb::literalsOf(tb::familyLiterals());
    h.pinnedSlots = {
        {"getProxyServers", tb::tableEntry(&CloudAppsInstance::getProxyServers)},
        {"setProxyServers", tb::tableEntry(&CloudAppsInstance::setProxyServers)},
        {"getAccessKey", tb::tableEntry(&CloudAppsInstance::getAccessKey)},
        {"setAccessKey", tb::tableEntry(&CloudAppsInstance::setAccessKey)},
        {"getInstanceName", tb::tableEntry(&Instance::getInstanceName)},
        {"setInstanceName", tb::tableEntry(&Instance::setInstanceName)},
    };
    h.extra = [&](const tb::RowCase<E>& row) {
        if (!h.pinnedSlots.count(row.fn)) {
            EXPECT_EQ(row.slot, -1) << "a plain member";
        } else {
            EXPECT_GE(row.slot, 0);
        }
        if (row.shape != tb::RowShape::Get) return;
        instances.clear();
        instances.put(kId, row.key, row.code, "stored");
        instances.fail(6, kLoadFailure, "load failed");
        std::unique_ptr<E> e = h.make();
        std::string shown;
        bool kept = false;
        EXPECT_EQ(row.read(*e, shown, kept), kLoadFailure) << "failed load";
        EXPECT_TRUE(kept) << "a failed load changed the caller's value to " << shown;
        EXPECT_EQ(e->getStatus(), kLoadFailure);
    };
    tb::walkRows(rows, h);
}

TEST_F(CloudServiceTest, EveryRow)
{
    const CloudRows rows = cloudRows();
    size_t count = 0;
#define CS_COUNT(Class) count += rows.Class##_rows.size();
    CS_COUNT(AzureInstance)
    CS_COUNT(AmazonS3Instance)
    CS_COUNT(AmazonDynamoDBInstance)
    CS_COUNT(OracleCloudInstance)
    CS_COUNT(OpenstackInstance)
    CS_COUNT(GoogleCloudInstance)
    CS_COUNT(AzureDataLakeInstance)
    CS_COUNT(IbmCosInstance)
    CS_COUNT(AlibabaInstance)
    CS_COUNT(GoogleCloudSpannerInstance)
    CS_COUNT(GitAppInstance)
#undef CS_COUNT
    EXPECT_EQ(count, 98u);
    walk(rows.AzureInstance_rows, instances);
    walk(rows.AmazonS3Instance_rows, instances);
    walk(rows.AmazonDynamoDBInstance_rows, instances);
    walk(rows.OracleCloudInstance_rows, instances);
    walk(rows.OpenstackInstance_rows, instances);
    walk(rows.GoogleCloudInstance_rows, instances);
    walk(rows.AzureDataLakeInstance_rows, instances);
    walk(rows.IbmCosInstance_rows, instances);
    walk(rows.AlibabaInstance_rows, instances);
    walk(rows.GoogleCloudSpannerInstance_rows, instances);
    walk(rows.GitAppInstance_rows, instances);
}

// No class adds a virtual operation: each one's last operations stand where
// the base's do, and the classes without rows override nothing but the
// destructor.
TEST_F(CloudServiceTest, VirtualTablesAreTheBases)
{
    const long last = tb::tableEntry(&CloudAppsInstance::getArrayId);
    EXPECT_EQ(tb::tableEntry(&AzureInstance::getArrayId), last);
    EXPECT_EQ(tb::tableEntry(&OracleCloudInfraInstance::getProxyServers),
              tb::tableEntry(&CloudAppsInstance::getProxyServers));
    EXPECT_EQ(tb::tableEntry(&OracleCloudInfraInstance::getOracleCloudInfrastructureTenancyId), -1);
    EXPECT_EQ(tb::tableEntry(&GitAppInstance::removeStagingPathCredentialAssocId), -1);
    EXPECT_EQ(tb::tableEntry(&AmazonDynamoDBInstance::getHostURL), -1);
}

// The proxy-list readers: each class that keeps its own proxy-client text
// declares getMemberServers itself, in the base's entry; the Oracle Cloud
// Infrastructure instance and the two Git hosts inherit their base's.
using MemberServersOf = int (CloudAppsInstance::*)(std::list<unsigned long>&, void*);
template <class Declaring, class Class>
void expectMemberServersOf(const char* name)
{
    SCOPED_TRACE(name);
    using Own = int (Declaring::*)(std::list<unsigned long>&, void*);
    EXPECT_TRUE((std::is_same<decltype(&Class::getMemberServers), Own>::value)) << "not declared by its reader's class";
    EXPECT_EQ(tb::tableEntry(static_cast<Own>(&Class::getMemberServers)),
              tb::tableEntry(static_cast<MemberServersOf>(&CloudAppsInstance::getMemberServers)));
    EXPECT_GE(tb::tableEntry(static_cast<Own>(&Class::getMemberServers)), 0);
}

TEST_F(CloudServiceTest, MemberServerReadersOverrideTheBase)
{
#define CS_READER(Declaring, Class) expectMemberServersOf<Declaring, Class>(#Class);
    CS_READER(AzureInstance, AzureInstance)
    CS_READER(AmazonS3Instance, AmazonS3Instance)
    CS_READER(OracleCloudInstance, OracleCloudInstance)
    CS_READER(OracleCloudInstance, OracleCloudInfraInstance)
    CS_READER(OpenstackInstance, OpenstackInstance)
    CS_READER(GoogleCloudInstance, GoogleCloudInstance)
    CS_READER(AzureDataLakeInstance, AzureDataLakeInstance)
    CS_READER(IbmCosInstance, IbmCosInstance)
    CS_READER(AlibabaInstance, AlibabaInstance)
    CS_READER(GoogleCloudSpannerInstance, GoogleCloudSpannerInstance)
    CS_READER(GitAppInstance, GitAppInstance)
    CS_READER(GitAppInstance, GitHubInstance)
    CS_READER(GitAppInstance, AzureDevopsInstance)
    CS_READER(CloudAppsInstance, AmazonDynamoDBInstance)
#undef CS_READER
}

// ---------------------------------------------------------------- keys

// Azure's access key is its own "Azure Access Key" without a client
// fallback, also through a CloudAppsInstance reference; the secret key is
// the base's, which falls back. A plain CloudAppsInstance of the same
// instance reads the base's key with its fallback.
TEST_F(CloudServiceTest, AzureAccessKeyIsTheStorageKey)
{
    clients.put(kClient, "Amazon Center Access Key", APPMGR_PROP_STRING, "client-access");
    clients.put(kClient, "Amazon Center Secret Key", APPMGR_PROP_STRING, "client-secret");
    std::string value = "before";
    AzureInstance azure(kId);
    EXPECT_EQ(azure.getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(ownerLookups(), 0);
    EXPECT_EQ(CloudAppsInstance(kId).getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "client-access");

    instances.put(kId, "Amazon Center Access Key", APPMGR_PROP_STRING, "base-access");
    CloudAppsInstance& asBase = azure;
    ASSERT_EQ(asBase.setAccessKey("storage-key", nullptr), 0);
    EXPECT_EQ(stored("Azure Access Key"), "storage-key");
    EXPECT_EQ(stored("Amazon Center Access Key"), "base-access");
    EXPECT_EQ(AzureInstance(kId).getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "storage-key");

    EXPECT_EQ(AzureInstance(kId).getSecretKey(value, nullptr), 0);
    EXPECT_EQ(value, "client-secret");
    ASSERT_EQ(azure.setSecretKey("own-secret", nullptr), 0);
    EXPECT_EQ(stored("Amazon Center Secret Key"), "own-secret");
}

// S3's key id and secret access key are properties of their own; the
// base's key pair keeps its keys and its fallback.
TEST_F(CloudServiceTest, AmazonS3KeysLeaveTheBasePairAlone)
{
    clients.put(kClient, "Amazon Center Access Key", APPMGR_PROP_STRING, "client-access");
    AmazonS3Instance s3(kId);
    ASSERT_EQ(s3.setAccessKeyId("AKIA-ID", nullptr), 0);
    ASSERT_EQ(s3.setSecretAccessKey("s3-secret", nullptr), 0);
    EXPECT_FALSE(stored("Amazon Center Access Key").has_value());
    EXPECT_FALSE(stored("Amazon Center Secret Key").has_value());
    std::string value;
    EXPECT_EQ(AmazonS3Instance(kId).getAccessKey(value, nullptr), 0);
    EXPECT_EQ(value, "client-access");
    ASSERT_EQ(s3.setAccessKey("base-access", nullptr), 0);
    EXPECT_EQ(stored("Amazon Center Access Key"), "base-access");
    EXPECT_EQ(stored("Amazon S3 Access Key Id"), "AKIA-ID");
    EXPECT_EQ(logText().find("s3-secret"), std::string::npos);
}

// The IAM switch: true stores "1" (type code 2); "0", "false" and "" read
// false, any other text true.
TEST_F(CloudServiceTest, AmazonUseIamRoleReadings)
{
    AmazonS3Instance s3(kId);
    ASSERT_EQ(s3.setAmazonUseIamRole(true, nullptr), 0);
    EXPECT_EQ(stored("Amazon Use IAM Role"), "1");
    EXPECT_EQ(instances.find(kId, "Amazon Use IAM Role")->type, static_cast<unsigned long>(APPMGR_PROP_BOOL));
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"false", false}, {"", false},
                                                  {"1", true},  {"yes", true},    {"00", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        instances.clear();
        instances.put(kId, "Amazon Use IAM Role", APPMGR_PROP_BOOL, c.first);
        bool value = !c.second;
        EXPECT_EQ(AmazonS3Instance(kId).getAmazonUseIamRole(value, nullptr), 0);
        EXPECT_EQ(value, c.second);
    }
}

// An IBM API key is its own property: the base's keys stay unwritten.
TEST_F(CloudServiceTest, IbmApiKeyIsItsOwnProperty)
{
    IbmCosInstance ibm(kId);
    ASSERT_EQ(ibm.setApiKey("ibm-key", nullptr), 0);
    EXPECT_EQ(stored("IBM COS Cloud API Key"), "ibm-key");
    EXPECT_FALSE(stored("Amazon Center Access Key").has_value());
    EXPECT_FALSE(stored("Amazon Center Secret Key").has_value());
}

// ---------------------------------------------------------------- proxies

// Each class reads only its own proxy-client key; the classes without one
// (the cloud databases) read the base's. Spanner and the Google Cloud object
// store share theirs.
TEST_F(CloudServiceTest, EachClassReadsItsOwnProxyKey)
{
    instances.put(kId, "Vs Member Servers", APPMGR_PROP_STRING, "<base/>");
    std::string value = "before";
    EXPECT_EQ(OpenstackInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(AmazonDocumentDBInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, "<base/>");
    EXPECT_EQ(AmazonRedshiftInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, "<base/>");
    EXPECT_EQ(AzureTableStorageInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, "<base/>");

    // A text that is not XML is kept as it is.
    CloudAppsInstance&& spanner = GoogleCloudSpannerInstance(kId);
    ASSERT_EQ(spanner.setProxyServers("not < xml", nullptr), 0);
    EXPECT_EQ(stored("Google Cloud Proxy Clients"), "not < xml");
    EXPECT_EQ(GoogleCloudInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, "not < xml");
    EXPECT_EQ(stored("Vs Member Servers"), "<base/>");
}

// Git: an absent proxy text reads as the empty message; a stored one, even
// "", as stored. GitHub and Azure DevOps use the same keys.
TEST_F(CloudServiceTest, GitProxyDefaultAndSubclasses)
{
    std::string value;
    EXPECT_EQ(GitAppInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, kEmptyProxyList);
    instances.put(kId, "Git App Proxy Clients", APPMGR_PROP_STRING, "");
    EXPECT_EQ(GitHubInstance(kId).getProxyServers(value, nullptr), 0);
    EXPECT_EQ(value, "");

    ASSERT_EQ(GitHubInstance(kId).setHostURL("https://github.example", nullptr), 0);
    ASSERT_EQ(AzureDevopsInstance(kId).setAccessToken("tok-1", nullptr), 0);
    EXPECT_EQ(GitAppInstance(kId).getHostURL(value, nullptr), 0);
    EXPECT_EQ(value, "https://github.example");
    EXPECT_EQ(GitHubInstance(kId).getAccessToken(value, nullptr), 0);
    EXPECT_EQ(value, "tok-1");
    EXPECT_EQ(logText().find("tok-1"), std::string::npos);
}

// The association id: -5 stored as "-5" (type code 7); the remover sends
// one record of the key with the id's text and type code 7, after which the
// getter reads 0. A failed removal is answered and kept.
TEST_F(CloudServiceTest, GitCredentialAssocIdRemover)
{
    const std::string key = "Git App Staging Path Impersonation Credential Assoc ID";
    GitAppInstance git(kId);
    ASSERT_EQ(git.setStagingPathCredentialAssocId(-5, nullptr), 0);
    EXPECT_EQ(stored(key), "-5");
    int id = 0;
    EXPECT_EQ(GitAppInstance(kId).getStagingPathCredentialAssocId(id, nullptr), 0);
    EXPECT_EQ(id, -5);

    std::vector<tb::StoredProperty> sent;
    backend().on<InstInterface, 8>([&](unsigned long inst, const std::list<const ApplProperty*>& records, bool,
                                       std::string&, void*, int*) {
        EXPECT_EQ(inst, kId);
        for (const ApplProperty* r : records)
            sent.push_back({r->getNameString(), static_cast<unsigned long>(r->getType()), r->getValueString()});
        instances.clear();
        return 0;
    });
    EXPECT_EQ(git.removeStagingPathCredentialAssocId(-5, nullptr), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, key);
    EXPECT_EQ(sent[0].value, "-5");
    EXPECT_EQ(sent[0].type, static_cast<unsigned long>(APPMGR_PROP_INT));
    id = 9;
    EXPECT_EQ(GitAppInstance(kId).getStagingPathCredentialAssocId(id, nullptr), 0);
    EXPECT_EQ(id, 0);

    backend().on<InstInterface, 8>([](unsigned long, const std::list<const ApplProperty*>&, bool, std::string& err,
                                      void*, int*) {
        err = "locked";
        return 0x1234;
    });
    EXPECT_EQ(git.removeStagingPathCredentialAssocId(3, nullptr), 0x1234);
    EXPECT_EQ(git.getStatus(), 0x1234);
}

// ---------------------------------------------------------------- DynamoDB

// The defaults apply only to absent values: a stored "" and a written 0
// read back as they are; the largest throughput travels whole.
TEST_F(CloudServiceTest, DynamoDBDefaultsOnlyWhenAbsent)
{
    AmazonDynamoDBInstance db(kId);
    std::string host;
    unsigned long read = 1, write = 1;
    EXPECT_EQ(db.getHostURL(host, nullptr), 0);
    EXPECT_EQ(host, "default");
    EXPECT_EQ(db.getTemporaryReadThroughput(read, nullptr), 0);
    EXPECT_EQ(db.getTemporaryWriteThroughput(write, nullptr), 0);
    EXPECT_EQ(read, 500UL);
    EXPECT_EQ(write, 500UL);

    ASSERT_EQ(db.setHostURL("", nullptr), 0);
    ASSERT_EQ(db.setTemporaryReadThroughput(0, nullptr), 0);
    ASSERT_EQ(db.setTemporaryWriteThroughput(ULONG_MAX, nullptr), 0);
    EXPECT_EQ(stored("Amazon DynamoDB Write Throughput"), "18446744073709551615");
    AmazonDynamoDBInstance fresh(kId);
    host = "x";
    EXPECT_EQ(fresh.getHostURL(host, nullptr), 0);
    EXPECT_EQ(host, "");
    EXPECT_EQ(fresh.getTemporaryReadThroughput(read, nullptr), 0);
    EXPECT_EQ(read, 0UL);
    EXPECT_EQ(fresh.getTemporaryWriteThroughput(write, nullptr), 0);
    EXPECT_EQ(write, ULONG_MAX);
}

// ---------------------------------------------------------------- Spanner

// The instance name is the property, as given: no record lookup or update,
// also through Instance; a plain CloudAppsInstance answers the record's.
TEST_F(CloudServiceTest, SpannerInstanceNameIsAProperty)
{
    GoogleCloudSpannerInstance spanner(kId);
    std::string name = "before";
    EXPECT_EQ(spanner.getInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "");

    Instance& asInstance = spanner;
    ASSERT_EQ(asInstance.setInstanceName("  spanner-prod  ", nullptr), 0);
    EXPECT_EQ(stored("Google Cloud Spanner Instance"), "  spanner-prod  ");
    EXPECT_EQ(instances.record(kId)->name, "cloud-21");
    EXPECT_EQ(GoogleCloudSpannerInstance(kId).getInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "  spanner-prod  ");
    EXPECT_EQ(count(InstInterfaceType, 2), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 0);

    EXPECT_EQ(CloudAppsInstance(kId).getInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "cloud-21");
}

// ---------------------------------------------------------------- OCI

// The credentials go to the owned virtual-server instance: a value written
// through the object is read back through it and by a new virtual-server
// instance of the id; the private key password is stored enciphered and
// read back in that form.
TEST_F(CloudServiceTest, OciCredentialsLiveWithTheVirtualServerInstance)
{
    using Get = int (OracleCloudInfraInstance::*)(std::string&, void*);
    using Set = int (OracleCloudInfraInstance::*)(const std::string&, void*);
    using VsGet = int (InstanceTypeVirtualServer::*)(std::string&, void*);
    struct Case {
        Get get;
        Set set;
        VsGet vsGet;
        const char* key;
    };
    using O = OracleCloudInfraInstance;
    using VS = InstanceTypeVirtualServer;
    const Case cases[] = {
        {&O::getOracleCloudInfrastructureTenancyId, &O::setOracleCloudInfrastructureTenancyId,
         &VS::getOracleCloudInfrastructureTenancyId, "Oracle Cloud Infrastructure Tenancy Id"},
        {&O::getOracleCloudInfrastructureUserId, &O::setOracleCloudInfrastructureUserId,
         &VS::getOracleCloudInfrastructureUserId, "Oracle Cloud Infrastructure User Id"},
        {&O::getOracleCloudInfrastructureFingerPrint, &O::setOracleCloudInfrastructureFingerPrint,
         &VS::getOracleCloudInfrastructureFingerPrint, "Oracle Cloud Infrastructure Finger Print"},
        {&O::getOracleCloudInfrastructurePrivateKeyFileName, &O::setOracleCloudInfrastructurePrivateKeyFileName,
         &VS::getOracleCloudInfrastructurePrivateKeyFileName, "Oracle Cloud Infrastructure Private File Name"},
        {&O::getOracleCloudInfrastructurePrivateKeyPassword, &O::setOracleCloudInfrastructurePrivateKeyPassword,
         &VS::getOracleCloudInfrastructurePrivateKeyPassword, "Oracle Cloud Infrastructure Private Key Password"},
        {&O::getOracleCloudInfrastructureRegionName, &O::setOracleCloudInfrastructureRegionName,
         &VS::getOracleCloudInfrastructureRegionName, "Oracle Cloud Infrastructure Region Name"},
    };
    const std::string given = "oci-value-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        instances.clear();
        std::string value = "before";
        EXPECT_EQ((O(kId).*c.get)(value, nullptr), 0);
        EXPECT_EQ(value, "");
        O oci(kId);
        ASSERT_EQ((oci.*c.set)(given, nullptr), 0);
        ASSERT_TRUE(stored(c.key).has_value());
        const bool secret = std::string(c.key).find("Password") != std::string::npos;
        EXPECT_EQ(*stored(c.key), secret ? *stored(c.key) : given);
        if (secret) {
            EXPECT_NE(*stored(c.key), given);
            EXPECT_EQ(clearOf(*stored(c.key)), given);
        }
        EXPECT_EQ((oci.*c.get)(value, nullptr), 0);
        EXPECT_EQ(value, *stored(c.key));
        EXPECT_EQ((VS(kId).*c.vsGet)(value, nullptr), 0);
        EXPECT_EQ(value, *stored(c.key));
    }
    EXPECT_EQ(logText().find(given), std::string::npos);
}

// The inherited settings are the Oracle cloud instance's keys.
TEST_F(CloudServiceTest, OciInheritsTheOracleCloudSettings)
{
    OracleCloudInfraInstance oci(kId);
    ASSERT_EQ(oci.setEndpointURL("https://oci.example", nullptr), 0);
    ASSERT_EQ(oci.setProxyServers("<proxies/>", nullptr), 0);
    EXPECT_EQ(stored("Oracle Cloud Endpoint URL"), "https://oci.example");
    EXPECT_EQ(stored("Oracle Cloud Proxy Clients"), "<proxies/>");
}

// A forwarder answers the owned instance's status and leaves the outer
// object's status word and error text as its own last operation left them.
TEST_F(CloudServiceTest, OciForwardersLeaveTheOuterStatusAlone)
{
    OracleCloudInfraInstance oci(kId);
    std::string url;
    ASSERT_EQ(oci.getEndpointURL(url, nullptr), 0);  // the outer cache is loaded

    instances.fail(6, kLoadFailure, "load failed");  // the owned cache's first load
    std::string tenancy = "kept";
    EXPECT_EQ(oci.getOracleCloudInfrastructureTenancyId(tenancy, nullptr), kLoadFailure);
    EXPECT_EQ(tenancy, "kept");
    EXPECT_EQ(oci.getStatus(), 0);
    EXPECT_EQ(oci.getErrorString(), "");

    instances.fail(7, 0x1234, "disk full");
    ASSERT_EQ(oci.getUserName(url, nullptr), 0);
    EXPECT_EQ(oci.setOracleCloudInfrastructureRegionName("eu-frankfurt-1", nullptr), 0x1234);
    EXPECT_EQ(oci.getStatus(), 0);
}

// The owned instance keeps the id the object was built with.
TEST_F(CloudServiceTest, OciOwnedInstanceKeepsItsId)
{
    constexpr unsigned long kOther = 0x100000016UL;
    OracleCloudInfraInstance oci(kId);
    oci.setInstanceId(kOther);
    ASSERT_EQ(oci.setOracleCloudInfrastructureTenancyId("ocid1.tenancy", nullptr), 0);
    EXPECT_EQ(stored("Oracle Cloud Infrastructure Tenancy Id"), "ocid1.tenancy");
    EXPECT_EQ(instances.find(kOther, "Oracle Cloud Infrastructure Tenancy Id"), nullptr);
}

// A private key password the cipher refuses: -1, nothing written, the
// property's name (never the text) in the log; the outer object untouched.
TEST_F(CloudServiceTest, OciRefusedPasswordWritesNothing)
{
    const std::string key = "Oracle Cloud Infrastructure Private Key Password";
    instances.put(kId, key, APPMGR_PROP_STRING, "earlier");
    const std::string tooLong = "pw" + std::string(482, 'x');
    OracleCloudInfraInstance oci(kId);
    const int writesBefore = writes();
    const std::string logBefore = logText();
    EXPECT_EQ(oci.setOracleCloudInfrastructurePrivateKeyPassword(tooLong, nullptr), -1);
    EXPECT_EQ(writes(), writesBefore);
    EXPECT_EQ(stored(key), "earlier");
    EXPECT_EQ(oci.getStatus(), 0);
    EXPECT_NE(logText().substr(logBefore.size()).find("encryption failed for prop " + key), std::string::npos);
    EXPECT_EQ(logText().find(tooLong), std::string::npos);
}

// A private key password holding a NUL byte would be sealed only up to it:
// the owned instance refuses it whole (YK_INVALID_DATA), nothing written;
// the outer object is left alone, as by every forwarder.
TEST_F(CloudServiceTest, OciPasswordHoldingANulByteWritesNothing)
{
    const std::string key = "Oracle Cloud Infrastructure Private Key Password";
    instances.put(kId, key, APPMGR_PROP_STRING, "earlier");
    OracleCloudInfraInstance oci(kId);
    const int writesBefore = writes();
    EXPECT_EQ(oci.setOracleCloudInfrastructurePrivateKeyPassword(std::string("pw\0tail", 7), nullptr),
              YK_INVALID_DATA);
    EXPECT_EQ(writes(), writesBefore);
    EXPECT_EQ(stored(key), "earlier");
    EXPECT_EQ(oci.getStatus(), 0);
    EXPECT_EQ(oci.getErrorString(), "");
}

// The object owns its virtual-server instance alone: it cannot be copied
// (a copy would delete the owned instance twice), and deleting it through
// any base deletes the owned instance with it (the sanitizer build sees a
// leak or a double delete).
TEST_F(CloudServiceTest, OciOwnsItsVirtualServerInstanceAlone)
{
    EXPECT_FALSE(std::is_copy_constructible<OracleCloudInfraInstance>::value);
    EXPECT_FALSE(std::is_copy_assignable<OracleCloudInfraInstance>::value);
    std::unique_ptr<Instance> asInstance = std::make_unique<OracleCloudInfraInstance>(kId);
    std::string value;
    EXPECT_EQ(static_cast<OracleCloudInfraInstance&>(*asInstance).getOracleCloudInfrastructureUserId(value, nullptr),
              0);
    asInstance.reset();
    std::unique_ptr<CloudAppsInstance> asCloud = std::make_unique<OracleCloudInfraInstance>(kId);
    asCloud.reset();
}

}  // namespace
