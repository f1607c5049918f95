// The cloud-app instances: every row walked on its own class (absence, round
// trip, stored key and type code, a failed load, the table entries of the
// virtual runs), then what the walker does not see: the instance type's short
// and display names, the client fallbacks, the region end points as a list,
// the proxy pairs, the keys shared between classes, the interim member-server
// operations, and construction and destruction.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "ClientBackend.h"
#include "ClientFallbackChecks.h"
#include "InstanceBackend.h"
#include "InstanceFamilyNames.h"
#include "RowCases.h"
#include "SealedText.h"

namespace {

constexpr unsigned long kId = 0x100000007UL;  // all 64 bits travel
constexpr unsigned long kClient = 0x200000009UL;
constexpr int kReadFailure = 0xa0001;

// The stored key of a row's name: the family table's text, or the literal a
// unit holds itself.
std::string keyOf(const char* id)
{
    if (std::string(id) == "kMSCloudRegionType") return "MSCloud Region Type";
    return tb::familyKeyOf(id);
}

std::unique_ptr<CloudAppsInstance> makeCloud(const std::string& cls, unsigned long id)
{
    if (cls == "CosmosDBInstance") return std::make_unique<CosmosDBInstance>(id);
    if (cls == "SalesforceInstance") return std::make_unique<SalesforceInstance>(id);
    if (cls == "GoogleInstance") return std::make_unique<GoogleInstance>(id);
    if (cls == "RDSInstance") return std::make_unique<RDSInstance>(id);
    if (cls == "OneDriveInstance") return std::make_unique<OneDriveInstance>(id);
    if (cls == "V2CloudAppsInstance") return std::make_unique<V2CloudAppsInstance>(id);
    return std::make_unique<CloudAppsInstance>(id);
}

using CloudRow = tb::RowCase<CloudAppsInstance>;

std::vector<CloudRow> cloudRows()
{
    std::vector<CloudRow> rows;
#define YK_CASE_ENTITY CloudAppsInstance
#define YK_CASE_KEY(name) keyOf(#name)
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/CloudInstanceRows.def"
#include "RowCasesEnd.h"
    return rows;
}

class CloudAppsInstanceTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        clients.serve(backend());
        instances.putRecord(kId, {"cloud-seven", 0, 0, 0, 0, "GUID-7"});
        ownedBy(kClient);
    }

    // Operation 37 answers `client` for this instance (0x99 for any other,
    // and for every instance when the owner is unknown).
    void ownedBy(unsigned long client, bool known = true) { tb::answerOwner(backend(), kId, client, 134, known); }
    void ownerUnknown() { ownedBy(0, false); }

    std::optional<std::string> stored(const std::string& name)
    {
        const tb::StoredProperty* p = instances.find(kId, name);
        if (p == nullptr || p->name != name) return std::nullopt;
        return p->value;
    }
    void storeType(int type) { instances.put(kId, "Cloud Apps Instance Type", APPMGR_PROP_INT, std::to_string(type)); }

    tb::ClientPropertyStore clients;
};

// ---------------------------------------------------------------- rows

// Every row of AppMgr/rows/CloudInstanceRows.def on an object of its class:
// absent values, round trips under the exact key with the row's type code,
// the name table's text as the key, a failed load (status returned and kept,
// the caller's value untouched), and the table entries of the two virtual
// runs: the base's fifteen behind Instance's, Salesforce's twenty-six behind
// them, setter first.
TEST_F(CloudAppsInstanceTest, EveryRow)
{
    const std::vector<CloudRow> rows = cloudRows();
    EXPECT_EQ(rows.size(), 160u);

    const long first = tb::tableEntry(&CloudAppsInstance::getInstanceType);
    EXPECT_EQ(first, 56);  // behind getIgnoreKorvelOperationRules
    const std::vector<std::pair<long, long>> baseRun = {
        {tb::tableEntry(&CloudAppsInstance::getInstanceType), 0},
        {tb::tableEntry(&CloudAppsInstance::setInstanceType), 1},
        {tb::tableEntry(&CloudAppsInstance::getPhysicalClientId), 2},
        {tb::tableEntry(&CloudAppsInstance::getMemberServers), 3},
        {tb::tableEntry(&CloudAppsInstance::getInstanceTypeName), 4},
        {tb::tableEntry(&CloudAppsInstance::getMemberServerIds), 5},
        {tb::tableEntry(&CloudAppsInstance::getVSAProxyListFromClientGroup), 6},
        {tb::tableEntry(&CloudAppsInstance::getProxyServers), 7},
        {tb::tableEntry(&CloudAppsInstance::setProxyServers), 8},
        {tb::tableEntry(&CloudAppsInstance::setAccessKey), 9},
        {tb::tableEntry(&CloudAppsInstance::getAccessKey), 10},
        {tb::tableEntry(&CloudAppsInstance::setSecretKey), 11},
        {tb::tableEntry(&CloudAppsInstance::getSecretKey), 12},
        {tb::tableEntry(&CloudAppsInstance::setArrayId), 13},
        {tb::tableEntry(&CloudAppsInstance::getArrayId), 14},
    };
    for (const auto& [entry, offset] : baseRun) EXPECT_EQ(entry, first + offset) << "base slot " << offset + 1;
    // Overrides keep their slots; the plain operations are no slots.
    EXPECT_EQ(tb::tableEntry(&GoogleInstance::getMemberServers), first + 3);
    EXPECT_EQ(tb::tableEntry(&GoogleInstance::getProxyServers), first + 7);
    EXPECT_EQ(tb::tableEntry(&GoogleInstance::setProxyServers), first + 8);
    EXPECT_EQ(tb::tableEntry(&OneDriveInstance::getProxyServers), first + 7);
    EXPECT_EQ(tb::tableEntry(&OneDriveInstance::setProxyServers), first + 8);
    EXPECT_EQ(tb::tableEntry(&CloudAppsInstance::getInstanceTypeDisplayName), -1);

    std::map<std::string, long> pinned;
    long salesforce = first + 15;
    for (const CloudRow& row : rows) {
        if (row.cls == "SalesforceInstance") pinned[row.fn] = salesforce++;
        else if (row.cls != "CloudAppsInstance" && row.fn != "getProxyServers" && row.fn != "setProxyServers")
            pinned[row.fn] = -1;
    }
    EXPECT_EQ(salesforce, first + 41);
    EXPECT_EQ(pinned["setBackupClientId"], first + 15);
    EXPECT_EQ(pinned["getSalesforceStats"], first + 40);

    std::string cls;
    tb::RowHarness<CloudAppsInstance> h;
    h.restart = [&] { instances.clear(); };
    h.make = [&] { return makeCloud(cls, kId); };
    h.stored = tb::storedIn(instances, kId);
    h.literalOf = tb::literalsOf(tb::familyLiterals());
    h.pinnedSlots = pinned;
    h.readsBack = [](const CloudRow& getter) { return getter.how == YkHow::ClientFallback; };
    h.extra = [&](const CloudRow& row) {
        cls = row.cls;
        if (row.shape != tb::RowShape::Get) return;
        instances.clear();
        instances.fail(6, kReadFailure, "no database");
        std::unique_ptr<CloudAppsInstance> e = makeCloud(cls, kId);
        std::string shown;
        bool kept = false;
        EXPECT_EQ(row.read(*e, shown, kept), kReadFailure) << "failed load";
        EXPECT_TRUE(kept) << "a failed load changed the caller's value to " << shown;
        EXPECT_EQ(e->getStatus(), kReadFailure);
    };
    tb::walkRows(rows, h);
}

// The stored keys the walker's name check cannot see: the unit's own literal,
// the odd spellings of the table, and the keys that two accessors share.
TEST_F(CloudAppsInstanceTest, StoredKeys)
{
    EXPECT_EQ(keyOf("YK_AZURE_HOSTRUL"), "Azure Host URL");
    EXPECT_EQ(keyOf("YK_VS_HOST"), "Virtual Server Host");
    EXPECT_EQ(keyOf("YK_ONEDRIVE_DISCOVER_STATE"), "Discovery State");
    OneDriveInstance oneDrive(kId);
    ASSERT_EQ(oneDrive.setMSCloudRegion(App::MSCloudRegion(3), nullptr), 0);
    EXPECT_EQ(stored("MSCloud Region Type"), "3");
    EXPECT_EQ(instances.find(kId, "MSCloud Region Type")->type, static_cast<unsigned long>(APPMGR_PROP_INT));
    App::MSCloudRegion region = App::MSCloudRegion(0);
    EXPECT_EQ(V2CloudAppsInstance(kId).getMSCloudRegion(region, nullptr), 0);
    EXPECT_EQ(static_cast<int>(region), 3);

    // The region end points and the Azure server name are one property.
    CloudAppsInstance base(kId);
    ASSERT_EQ(base.setAzureServerName("eastus.example.net", nullptr), 0);
    std::string text;
    EXPECT_EQ(base.getRegionEndPoints(text, nullptr), 0);
    EXPECT_EQ(text, "eastus.example.net");
    std::vector<std::string> list{"old"};
    EXPECT_EQ(base.getRegionEndPoints(list, nullptr), 0);
    EXPECT_EQ(list, std::vector<std::string>{"eastus.example.net"});

    // 64-bit values travel whole; the physical client is Salesforce's backup
    // client whatever the type.
    SalesforceInstance sf(kId);
    ASSERT_EQ(sf.setBackupClientId(kClient, nullptr), 0);
    EXPECT_EQ(stored("Salesforce backup client"), std::to_string(kClient));
    unsigned long id = 0;
    storeType(5);
    EXPECT_EQ(CloudAppsInstance(kId).getPhysicalClientId(id, nullptr), 0);
    EXPECT_EQ(id, kClient);
    ASSERT_EQ(base.setArrayId(0x7fffffff00000001UL, nullptr), 0);
    EXPECT_EQ(CloudAppsInstance(kId).getArrayId(id, nullptr), 0);
    EXPECT_EQ(id, 0x7fffffff00000001UL);
    RDSInstance rds(kId);
    ASSERT_EQ(rds.setVSAInstanceId(~0UL, nullptr), 0);
    EXPECT_EQ(stored("Virtual Server Instance Id"), "18446744073709551615");
    EXPECT_EQ(RDSInstance(kId).getVSAInstanceId(id, nullptr), 0);
    EXPECT_EQ(id, ~0UL);

    // Secrets are stored exactly as given.
    ASSERT_EQ(sf.setPassword("p@ss word\t<&>", nullptr), 0);
    EXPECT_EQ(stored("Salesforce password"), "p@ss word\t<&>");
    instances.put(kId, "Salesforce Enable REST", APPMGR_PROP_BOOL, "false");
    bool on = true;
    EXPECT_EQ(SalesforceInstance(kId).getEnableREST(on, nullptr), 0);
    EXPECT_FALSE(on);
}

// ---------------------------------------------------------------- type names

// Short and display names by stored type, on a plain CloudAppsInstance (the
// node factories read them before they know the class).
TEST_F(CloudAppsInstanceTest, ShortAndDisplayNamesByType)
{
    struct Case {
        std::optional<long long> type;
        const char* shortName;
        const char* display;
    };
    const Case cases[] = {
        {std::nullopt, "", ""}, {0, "", ""},          {1, "", ""},        {2, "", ""},
        {3, "SF", ""},          {4, "RDS", ""},       {5, "Cloud", "Amazon S3"},
        {7, "", ""},            {8, "ODCS", ""},      {9, "OJS", ""},     {10, "OMS", ""},
        {11, "OACS", ""},       {12, "", ""},         {13, "OSOA", ""},
        {14, "Cloud", "Oracle Storage Service"},      {15, "Cloud", ""},  {16, "", ""},
        {17, "", ""},           {18, "", ""},         {19, "OCIDB", ""},
        {20, "Cloud", "Google Cloud"},                {21, "Cloud", "Azure Data Lake Storage Gen2"},
        {22, "DynamoDB", ""},   {23, "CosmosDBCore", ""},
        {24, "Cloud", "IBM Cloud Object Storage"},    {25, "Cloud", "Alibaba Cloud OSS"},
        {26, "Redshift", ""},   {27, "DocumentDB", ""}, {28, "", ""},     {31, "", ""},
        {32, "AzureTableStorage", ""},                {33, "Git", ""},    {34, "Git", ""},
        {35, "", ""},           {36, "", ""},         {37, "Spanner", ""}, {38, "", ""},
        {4294967295LL, "", ""}, {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? std::to_string(*c.type) : "absent");
        instances.clear();
        if (c.type) instances.put(kId, "Cloud Apps Instance Type", APPMGR_PROP_INT, std::to_string(*c.type));
        CloudAppsInstance inst(kId);
        std::string name = "before";
        EXPECT_EQ(inst.getInstanceTypeName(name, nullptr), 0);
        EXPECT_EQ(name, c.shortName);
        name = "before";
        EXPECT_EQ(inst.getInstanceTypeDisplayName(name, nullptr), 0);
        EXPECT_EQ(name, c.display);
    }

    // A stored display name wins; a stored "" falls back like an absent one.
    instances.clear();
    storeType(5);
    CloudAppsInstance named(kId);
    ASSERT_EQ(named.setInstanceTypeDisplayName("My bucket store", nullptr), 0);
    std::string name;
    EXPECT_EQ(named.getInstanceTypeDisplayName(name, nullptr), 0);
    EXPECT_EQ(name, "My bucket store");
    ASSERT_EQ(named.setInstanceTypeDisplayName("", nullptr), 0);
    EXPECT_EQ(CloudAppsInstance(kId).getInstanceTypeDisplayName(name, nullptr), 0);
    EXPECT_EQ(name, "Amazon S3");

    // setInstanceType writes the decimal text with type code 7.
    instances.clear();
    ASSERT_EQ(CloudAppsInstance(kId).setInstanceType(App::CLOUDAPPS_IBM_COS, nullptr), 0);
    EXPECT_EQ(stored("Cloud Apps Instance Type"), "24");
    EXPECT_EQ(instances.find(kId, "Cloud Apps Instance Type")->type, static_cast<unsigned long>(APPMGR_PROP_INT));
    App::CloudAppsInstanceType type = App::CloudAppsInstanceType(0);
    EXPECT_EQ(CloudAppsInstance(kId).getInstanceType(type, nullptr), 0);
    EXPECT_EQ(type, App::CLOUDAPPS_IBM_COS);
}

// Type 6: blob or file storage by the whole host URL, compared without case.
TEST_F(CloudAppsInstanceTest, AzureDisplayNameFollowsTheHostUrl)
{
    struct Case {
        std::optional<std::string> host;
        const char* display;
    };
    const Case cases[] = {
        {std::nullopt, "Azure File"},
        {"", "Azure File"},
        {"blob.core.windows.net", "Azure Blob"},
        {"BLOB.CORE.WINDOWS.NET", "Azure Blob"},
        {"Blob.Core.Windows.Net", "Azure Blob"},
        {"file.core.windows.net", "Azure File"},
        {"account.blob.core.windows.net", "Azure File"},
        {"blob.core.windows.net ", "Azure File"},
        {"blob.core.windows.ne", "Azure File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host ? "'" + *c.host + "'" : "absent");
        instances.clear();
        storeType(6);
        if (c.host) instances.put(kId, "Azure Host URL", APPMGR_PROP_STRING, *c.host);
        std::string name;
        CloudAppsInstance inst(kId);
        EXPECT_EQ(inst.getInstanceTypeDisplayName(name, nullptr), 0);
        EXPECT_EQ(name, c.display);
        std::string shortName;
        EXPECT_EQ(inst.getInstanceTypeName(shortName, nullptr), 0);
        EXPECT_EQ(shortName, "Cloud");
    }
}

// A failed load: the short name is "" and the operation answers 0, with the
// failure in the status word; the display name answers the failure with "".
// Both empty the caller's text first.
TEST_F(CloudAppsInstanceTest, NamesAfterAFailedLoad)
{
    storeType(24);
    instances.fail(6, kReadFailure, "no database");
    CloudAppsInstance inst(kId);
    std::string name = "before";
    EXPECT_EQ(inst.getInstanceTypeName(name, nullptr), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(inst.getStatus(), kReadFailure);

    // Both reads fail (the display name's and the type's).
    instances.fail(6, kReadFailure, "no database");
    instances.fail(6, kReadFailure, "no database");
    CloudAppsInstance other(kId);
    name = "before";
    EXPECT_EQ(other.getInstanceTypeDisplayName(name, nullptr), kReadFailure);
    EXPECT_EQ(name, "");
    EXPECT_EQ(other.getStatus(), kReadFailure);

    // Only the display name's read fails: the type's fallback, with the
    // status of the last read.
    instances.fail(6, kReadFailure, "no database");
    CloudAppsInstance third(kId);
    EXPECT_EQ(third.getInstanceTypeDisplayName(name, nullptr), 0);
    EXPECT_EQ(name, "IBM Cloud Object Storage");
    EXPECT_EQ(third.getStatus(), 0);
}

// The provider of the Google, OneDrive and second-generation classes is the
// base's instance type.
TEST_F(CloudAppsInstanceTest, ProviderIsTheInstanceType)
{
    using SetProvider = std::function<int(int)>;
    using GetProvider = std::function<int(int&)>;
    const std::vector<std::pair<SetProvider, GetProvider>> classes = {
        {[](int v) { return GoogleInstance(kId).setProvider(v, nullptr); },
         [](int& v) { return GoogleInstance(kId).getProvider(v, nullptr); }},
        {[](int v) { return OneDriveInstance(kId).setProvider(v, nullptr); },
         [](int& v) { return OneDriveInstance(kId).getProvider(v, nullptr); }},
        {[](int v) { return V2CloudAppsInstance(kId).setProvider(v, nullptr); },
         [](int& v) { return V2CloudAppsInstance(kId).getProvider(v, nullptr); }},
    };
    for (const auto& [set, get] : classes) {
        instances.clear();
        ASSERT_EQ(set(7), 0);
        App::CloudAppsInstanceType type = App::CloudAppsInstanceType(0);
        EXPECT_EQ(CloudAppsInstance(kId).getInstanceType(type, nullptr), 0);
        EXPECT_EQ(type, App::CLOUDAPPS_ONEDRIVE);
        ASSERT_EQ(CloudAppsInstance(kId).setInstanceType(App::CLOUDAPPS_GOOGLE_DRIVE, nullptr), 0);
        int provider = 0;
        EXPECT_EQ(get(provider), 0);
        EXPECT_EQ(provider, 2);
    }
}

// ---------------------------------------------------------------- client fallbacks

// The six getters that fall back to the client hosting the instance: only
// when the instance has no value (a stored "" is an answer), "" and 0 when
// the host cannot be found, the client's status otherwise; the password in
// the client's stored form. No value reaches the log.
TEST_F(CloudAppsInstanceTest, ClientFallbacks)
{
    using Read = std::function<int(CloudAppsInstance&, std::string&)>;
    struct Case {
        const char* getter;
        const char* ownName;
        const char* clientName;
        Read read;
    };
    const std::vector<Case> cases = {
        {"getAccessKey", "Amazon Center Access Key", "Amazon Center Access Key",
         [](CloudAppsInstance& c, std::string& s) { return c.getAccessKey(s, nullptr); }},
        {"getSecretKey", "Amazon Center Secret Key", "Amazon Center Secret Key",
         [](CloudAppsInstance& c, std::string& s) { return c.getSecretKey(s, nullptr); }},
        {"getAzureSubscriptionId", "Azure Subscription Id", "Azure Subscription Id",
         [](CloudAppsInstance& c, std::string& s) { return c.getAzureSubscriptionId(s, nullptr); }},
        {"getAzureTenantId", "Azure Tenant Id", "Azure Tenant Id",
         [](CloudAppsInstance& c, std::string& s) { return c.getAzureTenantId(s, nullptr); }},
        {"getAzureUserName", "Virtual Server User", "Cloud User ID",
         [](CloudAppsInstance& c, std::string& s) { return c.getAzureUserName(s, nullptr); }},
        {"getAzurePassword", "Virtual Server Password", "Cloud User Password",
         [](CloudAppsInstance& c, std::string& s) { return c.getAzurePassword(s, nullptr); }},
    };
    // The client keeps its password sealed; the fallback hands out the
    // sealed text as it is.
    const std::string clientValue = tb::sealedOf("client-value-42");

    tb::FallbackScene scene{backend(), instances, clients, kId, kClient, [this] { ownedBy(kClient); },
                            [this] { ownerUnknown(); }, kReadFailure};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.getter);
        tb::checkClientFallback<CloudAppsInstance>(scene, c.ownName, c.clientName, clientValue, clientValue, c.read);
        // A value of the instance's own is answered as stored.
        instances.put(kId, c.ownName, APPMGR_PROP_STRING, "own-value");
        std::string value;
        EXPECT_EQ(c.read(*std::make_unique<CloudAppsInstance>(kId), value), 0);
        EXPECT_EQ(value, "own-value");
    }
    EXPECT_EQ(logText().find(clientValue), std::string::npos);
    EXPECT_EQ(logText().find("own-value"), std::string::npos);
}

// ---------------------------------------------------------------- region end points

// The list form splits at runs of white space and ',' and replaces the
// caller's list; it agrees with the regular expression it stands for.
TEST_F(CloudAppsInstanceTest, RegionEndPointsAsAList)
{
    struct Case {
        std::optional<std::string> text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {" , ,\t\n", {}},
        {"us-east-1, eu-west-2", {"us-east-1", "eu-west-2"}},
        {",us-east-1,,eu-west-2 ", {"us-east-1", "eu-west-2"}},
        {"a\tb\nc\rd\fe\vf", {"a", "b", "c", "d", "e", "f"}},
        {"one", {"one"}},
        {"x;y|z", {"x;y|z"}},
    };
    const std::regex separators("[\\s,]+", std::regex::ECMAScript);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? "'" + *c.text + "'" : "absent");
        instances.clear();
        if (c.text) instances.put(kId, "Virtual Server Host", APPMGR_PROP_STRING, *c.text);
        std::vector<std::string> items{"left", "over"};
        EXPECT_EQ(CloudAppsInstance(kId).getRegionEndPoints(items, nullptr), 0);
        EXPECT_EQ(items, c.items);
        std::vector<std::string> byRegex{"left"};
        regexTokenize(c.text.value_or(""), separators, byRegex);
        EXPECT_EQ(byRegex, c.items);
    }

    // A failed read: its status, an empty list.
    instances.put(kId, "Virtual Server Host", APPMGR_PROP_STRING, "a,b");
    instances.fail(6, kReadFailure, "no database");
    std::vector<std::string> items{"left"};
    CloudAppsInstance failing(kId);
    EXPECT_EQ(failing.getRegionEndPoints(items, nullptr), kReadFailure);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(failing.getStatus(), kReadFailure);
}

// A long run of separators splits like a short one. Split with the regular
// expression, "a", 100 000 blanks, "b" overflowed the stack.
TEST_F(CloudAppsInstanceTest, LongSeparatorRunsSplitWithoutRecursion)
{
    const std::string text = "a" + std::string(100000, ' ') + "b," + std::string(50000, ',') + "c";
    instances.put(kId, "Virtual Server Host", APPMGR_PROP_STRING, text);
    std::vector<std::string> items;
    EXPECT_EQ(CloudAppsInstance(kId).getRegionEndPoints(items, nullptr), 0);
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
    const std::string oneLongItem(200000, 'x');
    CloudAppsInstance::splitRegionEndPoints(" " + oneLongItem + " ", items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].size(), oneLongItem.size());
}

// ---------------------------------------------------------------- proxy pairs and shared keys

// The base's proxy pair is "Vs Member Servers"; Google and OneDrive read and
// write "Proxy Clients" through the same slots, V2 keeps the base's pair and
// reaches "Proxy Clients" only through its member-server text.
TEST_F(CloudAppsInstanceTest, ProxyPairsByClass)
{
    struct Case {
        const char* cls;
        const char* key;
    };
    const Case cases[] = {{"CloudAppsInstance", "Vs Member Servers"},
                          {"SalesforceInstance", "Vs Member Servers"},
                          {"GoogleInstance", "Proxy Clients"},
                          {"OneDriveInstance", "Proxy Clients"},
                          {"V2CloudAppsInstance", "Vs Member Servers"},
                          {"RDSInstance", "Vs Member Servers"}};
    const std::string text = "<not well-formed <xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        instances.clear();
        std::unique_ptr<CloudAppsInstance> inst = makeCloud(c.cls, kId);
        CloudAppsInstance& base = *inst;
        ASSERT_EQ(base.setProxyServers(text, nullptr), 0);
        EXPECT_EQ(stored(c.key), text);
        EXPECT_EQ(instances.properties(kId).size(), 1u);
        std::string read;
        EXPECT_EQ(makeCloud(c.cls, kId)->getProxyServers(read, nullptr), 0);
        EXPECT_EQ(read, text);
    }

    instances.clear();
    instances.put(kId, "Vs Member Servers", APPMGR_PROP_STRING, "<vs/>");
    V2CloudAppsInstance v2(kId);
    ASSERT_EQ(v2.setMemberServers("<proxy/>", nullptr), 0);
    std::string read;
    EXPECT_EQ(v2.getProxyServers(read, nullptr), 0);
    EXPECT_EQ(read, "<vs/>");
    EXPECT_EQ(V2CloudAppsInstance(kId).getMemberServers(read, nullptr), 0);
    EXPECT_EQ(read, "<proxy/>");
}

// OneDrive and V2 share the connector's keys but keep their own index server,
// service accounts, Azure connections, domain name and discovery state.
TEST_F(CloudAppsInstanceTest, OneDriveAndV2ShareSomeKeys)
{
    V2CloudAppsInstance v2(kId);
    ASSERT_EQ(v2.setIndexServer(4, nullptr), 0);
    ASSERT_EQ(v2.setIsEnterprise(true, nullptr), 0);
    ASSERT_EQ(v2.setDiscoverState("running", nullptr), 0);
    EXPECT_EQ(stored("Cloud Connector Enterprise"), "1");
    OneDriveInstance oneDrive(kId);
    int index = 9;
    EXPECT_EQ(oneDrive.getIndexServer(index, nullptr), 0);
    EXPECT_EQ(index, 0);
    bool enterprise = false;
    EXPECT_EQ(oneDrive.getIsEnterprise(enterprise, nullptr), 0);
    EXPECT_TRUE(enterprise);
    std::string state = "before";
    EXPECT_EQ(oneDrive.getDiscoverState(state, nullptr), 0);
    EXPECT_EQ(state, "");
    bool google = false;
    EXPECT_EQ(GoogleInstance(kId).getIsEnterprise(google, nullptr), 0);
    EXPECT_TRUE(google);

    // The region reads 1 when absent; a failed load keeps the caller's value.
    App::MSCloudRegion region = App::MSCloudRegion(5);
    EXPECT_EQ(oneDrive.getMSCloudRegion(region, nullptr), 0);
    EXPECT_EQ(static_cast<int>(region), 1);
    instances.fail(6, kReadFailure, "no database");
    region = App::MSCloudRegion(5);
    EXPECT_EQ(V2CloudAppsInstance(kId).getMSCloudRegion(region, nullptr), kReadFailure);
    EXPECT_EQ(static_cast<int>(region), 5);
}

// ---------------------------------------------------------------- member servers, life cycle

// Construction reads nothing; deletion through any base destroys the whole
// object (the sanitizer build sees a partial destruction).
TEST_F(CloudAppsInstanceTest, ConstructionReadsNothingAndDeletionThroughABase)
{
    const int before = count(InstInterfaceType, 6);
    {
        std::unique_ptr<Instance> a = std::make_unique<SalesforceInstance>(kId);
        std::unique_ptr<CloudAppsInstance> b = std::make_unique<OneDriveInstance>(kId);
        std::unique_ptr<ApplProperties> c(new V2CloudAppsInstance(kId));
        std::unique_ptr<CloudAppsInstance> d = std::make_unique<CosmosDBInstance>(kId);
        std::unique_ptr<CloudAppsInstance> e = std::make_unique<RDSInstance>(kId);
        std::unique_ptr<CloudAppsInstance> f = std::make_unique<GoogleInstance>(kId);
    }
    EXPECT_EQ(count(InstInterfaceType, 6), before);
}

}  // namespace
