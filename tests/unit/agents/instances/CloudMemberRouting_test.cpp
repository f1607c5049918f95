// Member servers of the cloud-app classes: the choice of the source by
// instance type, the requests through the classes, the Salesforce backup
// client, and the client-group expansion of OneDrive and the
// second-generation connector.
#include <typeindex>
#include <typeinfo>

#include <gtest/gtest.h>

#include "AppMgr/CloudAppInstances.h"
#include "AppMgr/CloudServiceInstances.h"
#include "agents/instances/CloudMemberServers.h"
#include "CloudMemberTexts.h"
#include "EvDebug.h"

namespace {

using namespace cloudmember;

// An arbitrary pointer value that the tests only compare and never dereference; each sent request
// must carry it unchanged as its context.
void* const kCtx = reinterpret_cast<void*>(0x7d);
// An id above 32 bits, so a reader that cut it to 32 bits would fail the instanceId checks; it
// prints as 4294967305 in the log lines checked below.
constexpr unsigned long kId = 0x100000009UL;

// Every proxy-client key with a proxy of its own, so the one read shows.
const std::vector<std::pair<const char*, unsigned long>> kProxyKeys = {
    {"Amazon S3 Proxy Clients", 205},    {"Azure Proxy Clients", 206},    {"Oracle Cloud Proxy Clients", 208},
    {"Openstack Proxy Clients", 215},    {"Google Cloud Proxy Clients", 220}, {"Azure DL Proxy Clients", 221},
    {"IBM COS Proxy Clients", 224},      {"Ali OSS Proxy Clients", 225},  {"Git App Proxy Clients", 233},
};

// The store (instances), the canned answers (replies), the sent requests (sent()) and the log
// (logText()) used by these tests all come from GatewayTest.
class CloudMemberRoutingTest : public GatewayTest {
protected:
    void storeType(long long type) { instances.put(kId, "Cloud Apps Instance Type", 7, std::to_string(type)); }
    // Stores every source a type could read, each with its own id, so the ids that come back show
    // which source was read.
    void storeEverySource()
    {
        // Each proxy key also holds member server 999; since 999 appears in no expectation, a
        // per-key reader that read member servers would fail the test.
        for (const auto& [key, proxy] : kProxyKeys)
            instances.put(kId, key, 1, generalText({{static_cast<std::int64_t>(proxy), "p"}}, {{999, "m", {}}}));
        // Google, OneDrive and the second-generation connector.
        instances.put(kId, "Proxy Clients", 1, generalText({{101, "p101"}}, {{102, "m102", {}}}));
        // This backup client never shows in the expectations because every call starts from the
        // non-empty list {1}, and the Salesforce cases show a non-empty list never gets it.
        instances.put(kId, "Salesforce backup client", 10, "600");
        // The member-server request answers 500, so 500 marks the request-served types.
        replies[kMemberServersId] = {0, memberAnswer({{500, "r500", {}}})};
    }
};

// Walks types -1 to 40; every type missing from the map must fail with status 1, leave the list
// alone and send nothing.
TEST_F(CloudMemberRoutingTest, EveryTypeTakesItsSource)
{
    // google holds both the proxy and the member server of "Proxy Clients"; proxiesOnly is what
    // the group-expanding readers return when the proxy list is not empty, since proxies win over
    // member servers.
    const Ids request = {500}, google = {101, 102}, proxiesOnly = {101};
    std::map<long long, Ids> expected = {
        {1, google}, {2, google}, {3, request}, {4, request}, {5, {205}}, {6, {206}}, {7, proxiesOnly},
        {8, {208}}, {14, {208}}, {15, {215}}, {19, {208}}, {20, {220}}, {21, {221}}, {22, request},
        {23, request}, {24, {224}}, {25, {225}}, {26, request}, {27, request}, {32, request}, {33, {233}},
        {34, {233}}, {35, proxiesOnly}, {36, proxiesOnly}, {37, {220}},
    };
    // At level 1 the failure lines checked after the loop are written to the log.
    EvDebug::setDebugLevel(1);
    for (long long type = -1; type <= 40; ++type) {
        SCOPED_TRACE(type);
        // Each type starts from restart() and a full store, so sent() and the log hold only what
        // this type caused.
        restart();
        storeEverySource();
        storeType(type);
        CloudAppsInstance instance(kId);
        // Starting from {1} shows the readers append rather than replace.
        Ids ids = {1};
        const int status = instance.getMemberServers(ids, kCtx);
        auto it = expected.find(type);
        if (it == expected.end()) {
            // A failure is both the returned status and the one getStatus() keeps.
            EXPECT_EQ(status, 1);
            EXPECT_EQ(instance.getStatus(), 1);
            EXPECT_EQ(ids, Ids({1}));
            EXPECT_TRUE(sent().empty());
            continue;
        }
        EXPECT_EQ(status, 0);
        Ids want = {1};
        want.insert(want.end(), it->second.begin(), it->second.end());
        EXPECT_EQ(ids, want);
        const auto calls = sent();
        // Exactly one request for the types answered by the request (500), none for the types read
        // from the store.
        EXPECT_EQ(calls.size(), it->second == request ? 1u : 0u);
        if (!calls.empty()) {
            EXPECT_EQ(calls[0].ctx, kCtx);
            const MemberRequest r = parseMemberRequest(calls[0].request);
            EXPECT_EQ(r.instanceType, type);
            EXPECT_EQ(r.instanceId, static_cast<std::int64_t>(kId));
            // App type 134 goes only with types 3 and 23, 106 with all others, the same split
            // MemberServerRequestCarriesTypeAgentAndInstance checks on the request function
            // directly.
            EXPECT_EQ(r.appType, type == 3 || type == 23 ? 134 : 106);
        }
    }
    // Unlisted types fail by different paths: 9 and 31 are logged as invalid, 38 as incorrect
    // information with error 0, 12 as a failed member-server list with error 1.
    const std::string log = logText();
    EXPECT_NE(log.find("Invalid instanceType received: [9]"), std::string::npos) << log;
    EXPECT_NE(log.find("Invalid instanceType received: [31]"), std::string::npos);
    EXPECT_NE(log.find("Incorrect instance information received. InstanceId [4294967305], Instance Type [38], "
                       "errorCode [0]"),
              std::string::npos);
    EXPECT_NE(log.find("Failed to get member servers list for instanceId [4294967305], instanceType [12], errorCode [1]"),
              std::string::npos);
    // Restores the level so later tests see the starting level.
    EvDebug::setDebugLevel(1);  // the level a process starts with
}

// The object each type's reader runs on: its concrete class, built for the
// instance's id; none for the request, Salesforce and invalid types.
TEST_F(CloudMemberRoutingTest, EveryTypeBuildsItsClass)
{
    // Types served by the request (3, 4, 22, 23, 26, 27, 32), Salesforce and invalid types have no
    // entry and must get a null source.
    const std::map<long long, std::type_index> expected = {
        {1, typeid(GoogleInstance)},           {2, typeid(GoogleInstance)},
        {5, typeid(AmazonS3Instance)},         {6, typeid(AzureInstance)},
        {7, typeid(OneDriveInstance)},         {8, typeid(OracleCloudInstance)},
        {14, typeid(OracleCloudInstance)},     {15, typeid(OpenstackInstance)},
        {19, typeid(OracleCloudInfraInstance)}, {20, typeid(GoogleCloudInstance)},
        {21, typeid(AzureDataLakeInstance)},   {24, typeid(IbmCosInstance)},
        {25, typeid(AlibabaInstance)},         {33, typeid(GitAppInstance)},
        {34, typeid(GitAppInstance)},          {35, typeid(V2CloudAppsInstance)},
        {36, typeid(V2CloudAppsInstance)},     {37, typeid(GoogleCloudSpannerInstance)},
    };
    for (long long type = -1; type <= 40; ++type) {
        SCOPED_TRACE(type);
        // The type is converted to unsigned int, so -1 arrives as the largest value and must still
        // give null.
        const std::unique_ptr<CloudAppsInstance> source =
            ykcloud::memberServerSource(static_cast<unsigned int>(type), kId);
        auto it = expected.find(type);
        if (it == expected.end()) {
            EXPECT_EQ(source, nullptr);
            continue;
        }
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(std::type_index(typeid(*source)), it->second);
        // Each source is built for the id it was asked for.
        EXPECT_EQ(source->getInstanceId(), kId);
    }
    // Building sources alone sends no request.
    EXPECT_TRUE(sent().empty());
}

// Each service class's own reader, called directly: its own key's proxy
// clients, never the member servers; a failed load is its status.
TEST_F(CloudMemberRoutingTest, ServiceClassReadersReadTheirOwnKey)
{
    // Oracle types 8, 14 and 19 share the Oracle key (208), and 37 shares the Google Cloud key
    // (220) with type 20.
    const std::vector<std::pair<long long, unsigned long>> byType = {
        {5, 205}, {6, 206}, {8, 208}, {19, 208}, {15, 215}, {20, 220},
        {21, 221}, {24, 224}, {25, 225}, {33, 233}, {37, 220},
    };
    for (const auto& [type, proxy] : byType) {
        SCOPED_TRACE(type);
        restart();
        storeEverySource();
        const std::unique_ptr<CloudAppsInstance> source =
            ykcloud::memberServerSource(static_cast<unsigned int>(type), kId);
        ASSERT_NE(source, nullptr);
        Ids ids = {1};
        EXPECT_EQ(source->getMemberServers(ids, kCtx), 0);
        // Only the key's proxy 205…233 is appended; the key's member server 999 is never read.
        EXPECT_EQ(ids, Ids({1, proxy}));
        EXPECT_EQ(source->getStatus(), 0);
        restart();
        // Makes the load fail with 0x71: the reader returns it, stores it as its status and
        // appends nothing.
        instances.fail(6, 0x71);
        const std::unique_ptr<CloudAppsInstance> failing =
            ykcloud::memberServerSource(static_cast<unsigned int>(type), kId);
        Ids none;
        EXPECT_EQ(failing->getMemberServers(none, kCtx), 0x71);
        EXPECT_EQ(failing->getStatus(), 0x71);
        EXPECT_TRUE(none.empty());
    }
    // The Git hosts read the Git key, absent: the empty default message.
    restart();
    Ids git;
    EXPECT_EQ(GitHubInstance(kId).getMemberServers(git, kCtx), 0);
    EXPECT_TRUE(git.empty());
    instances.put(kId, "Git App Proxy Clients", 1, generalText({{41, "g"}}, {}));
    // The same list is reused, so 41 lands on an empty list.
    EXPECT_EQ(AzureDevopsInstance(kId).getMemberServers(git, kCtx), 0);
    EXPECT_EQ(git, Ids({41}));
}

// Each bad input here makes getMemberServers return 1.
TEST_F(CloudMemberRoutingTest, IncorrectInstanceInformation)
{
    EvDebug::setDebugLevel(1);
    // Nothing stored: type 0.
    Ids ids = {1};
    // With nothing stored the type reads as 0, which no source serves.
    EXPECT_EQ(CloudAppsInstance(kId).getMemberServers(ids, kCtx), 1);
    // Instance id 0.
    storeEverySource();
    // A valid type stored for id 0 still fails, since id 0 itself is refused.
    instances.put(0, "Cloud Apps Instance Type", 7, "6");
    EXPECT_EQ(CloudAppsInstance(0).getMemberServers(ids, kCtx), 1);
    // The type does not read: the load's status is printed with type 0.
    restart();
    instances.fail(6, 0x71);
    // The failed load (0x71, logged as 113) gives type 0, yet the result is 1 and the list stays
    // {1}.
    EXPECT_EQ(CloudAppsInstance(kId).getMemberServers(ids, kCtx), 1);
    EXPECT_EQ(ids, Ids({1}));
    EXPECT_NE(logText().find("Instance Type [0], errorCode [113]"), std::string::npos);
    // The request still goes out, with type 0.
    replies[kMemberServersId] = {0, memberAnswer({{77, "", {}}})};
    CloudAppsInstance failing(kId);
    // getMemberServerIds sends the request despite the failed type load; 77 is appended after the
    // 1 left by the earlier calls.
    EXPECT_EQ(failing.getMemberServerIds(ids, kCtx), 0);
    EXPECT_EQ(ids, Ids({1, 77}));
    EXPECT_EQ(parseMemberRequest(sent().back().request).instanceType, 0);
    EvDebug::setDebugLevel(1);  // the level a process starts with
}

TEST_F(CloudMemberRoutingTest, SalesforceBackupClient)
{
    struct Case {
        const char* what;
        // Drives whether a canned answer is registered before the call.
        bool answers;           // the request answers (else the reference back end's YK_NOT_IMPLEMENTED)
        Ids answer;             // what it answers
        const char* backup;     // stored backup client, or none
        // The list on entry and the list expected after the call.
        Ids before, after;
        // The expected return of getMemberServers.
        int status;
    };
    // The backup client is appended only when the list was empty on entry, nothing was added and
    // the stored value is not 0; when it is appended it also masks a failed request's status.
    const Case cases[] = {
        {"nothing found: the backup client", true, {}, "600", {}, {600}, 0},
        {"found: no backup client", true, {500}, "600", {}, {500}, 0},
        {"a list not empty on entry never gets it", true, {}, "600", {9}, {9}, 0},
        {"backup client 0 appends nothing", true, {}, "0", {}, {}, 0},
        {"failed request, backup client found", false, {}, "600", {}, {600}, 0},
        {"failed request, nothing made up for it: the request's failure", false, {}, nullptr, {}, {},
         static_cast<int>(YK_NOT_IMPLEMENTED)},
        {"failed request, backup client 0", false, {}, "0", {}, {}, static_cast<int>(YK_NOT_IMPLEMENTED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Clearing replies lets a case without an answer leave the request unanswered.
        replies.clear();
        // Type 3 is served by the member-server request.
        storeType(3);
        if (c.backup) instances.put(kId, "Salesforce backup client", 10, c.backup);
        if (c.answers) {
            std::vector<Member> members;
            for (unsigned long id : c.answer) members.push_back({static_cast<std::int64_t>(id), "", {}});
            replies[kMemberServersId] = {0, memberAnswer(members)};
        }
        CloudAppsInstance instance(kId);
        Ids ids = c.before;
        EXPECT_EQ(instance.getMemberServers(ids, kCtx), c.status);
        EXPECT_EQ(ids, c.after);
    }
}

TEST_F(CloudMemberRoutingTest, ProxyListReadersOfStoredText)
{
    // Absent: 0, nothing. A failed load: its status, nothing.
    storeType(6);
    Ids ids = {1};
    EXPECT_EQ(CloudAppsInstance(kId).getMemberServers(ids, kCtx), 0);
    EXPECT_EQ(ids, Ids({1}));
    // Twice on one list: the same ids twice; the member servers unread.
    instances.put(kId, "Azure Proxy Clients", 1, generalText({{11, "a"}, {12, "b"}}, {{13, "c", {}}}));
    CloudAppsInstance azure(kId);
    // Two calls on one object append the same ids twice; the list is neither deduplicated nor kept
    // between calls.
    EXPECT_EQ(azure.getMemberServers(ids, kCtx), 0);
    EXPECT_EQ(azure.getMemberServers(ids, kCtx), 0);
    EXPECT_EQ(ids, Ids({1, 11, 12, 11, 12}));
    // Google's reader: proxies, then member servers.
    instances.put(kId, "Proxy Clients", 1, generalText({{11, "a"}, {12, "b"}}, {{13, "c", {}}, {{}, "no id", 4}}));
    GoogleInstance google(kId);
    Ids g;
    EXPECT_EQ(google.getMemberServers(g, kCtx), 0);
    EXPECT_EQ(g, Ids({11, 12, 13}));
    restart();
    instances.fail(6, 0x71);
    Ids none;
    EXPECT_EQ(GoogleInstance(kId).getMemberServers(none, kCtx), 0x71);
    EXPECT_TRUE(none.empty());
}

// The client-group expansion of both classes, by the same text and groups.
TEST_F(CloudMemberRoutingTest, OneDriveAndSecondGenerationExpandGroups)
{
    // Group 7 answers two clients, group 8 one, and group 66 fails with 0x66.
    groups[7] = {{21, "c21"}, {22, "c22"}};
    groups[8] = {{31, "c31"}};
    groupFailures[66] = 0x66;
    struct Case {
        const char* what;
        std::string text;
        Ids ids;
        std::vector<std::string> names;
        int status;
    };
    const Case cases[] = {
        {"proxies only", generalText({{11, "p11"}, {12, "p12"}}, {{13, "m13", 7}}), {11, 12}, {"p11", "p12"}, 0},
        {"member servers and a group", generalText({}, {{13, "m13", {}}, {{}, "", 7}}, true), {13, 21, 22},
         {"m13", "c21", "c22"}, 0},
        {"a failed group, a later one answers: the first failure",
         generalText({}, {{{}, "", 66}, {14, "m14", 8}}), {14, 31}, {"m14", "c31"}, 0x66},
        {"absent text", "", {}, {}, 0},
    };
    for (const Case& c : cases) {
        // Option 0 sends no option in the group request, while 5 sends one.
        for (int option : {0, 5}) {
            SCOPED_TRACE(std::string(c.what) + " option " + std::to_string(option));
            restart();
            if (!c.text.empty()) instances.put(kId, "Proxy Clients", 1, c.text);
            OneDriveInstance oneDrive(kId);
            V2CloudAppsInstance v2(kId);
            Ids ids1 = {1}, ids2 = {1};
            // Name lists start with "x" to show names are appended too.
            std::vector<std::string> names1 = {"x"}, names2 = {"x"};
            EXPECT_EQ(oneDrive.getMemberServers(ids1, kCtx, option), c.status);
            EXPECT_EQ(v2.getMemberServers(ids2, kCtx, option), c.status);
            EXPECT_EQ(oneDrive.getMemberServerNames(names1, kCtx, option), c.status);
            EXPECT_EQ(v2.getMemberServerNames(names2, kCtx, option), c.status);
            Ids want = {1};
            want.insert(want.end(), c.ids.begin(), c.ids.end());
            std::vector<std::string> wantNames = {"x"};
            wantNames.insert(wantNames.end(), c.names.begin(), c.names.end());
            EXPECT_EQ(ids1, want);
            EXPECT_EQ(ids2, want);
            EXPECT_EQ(names1, wantNames);
            EXPECT_EQ(names2, wantNames);
            // Every request sent is a group-members request carrying kCtx.
            for (const Sent& s : sent()) {
                EXPECT_EQ(s.messageId, kGroupMembersId);
                EXPECT_EQ(s.ctx, kCtx);
                const GroupRequest r = parseGroupRequest(s.messageId, s.request);
                EXPECT_EQ(r.option.has_value(), option != 0);
            }
        }
    }
    // Through the base's routing (types 7, 35, 36): option 0.
    restart();
    instances.put(kId, "Proxy Clients", 1, generalText({}, {{{}, "", 7}}));
    storeType(36);
    Ids ids;
    EXPECT_EQ(CloudAppsInstance(kId).getMemberServers(ids, kCtx), 0);
    EXPECT_EQ(ids, Ids({21, 22}));
    EXPECT_FALSE(parseGroupRequest(kGroupMembersId, sent().at(0).request).option.has_value());
}

TEST_F(CloudMemberRoutingTest, GroupRequestsKeepTheErrorTextAndStoreTheirStatus)
{
    groups[7] = {{21, "c21"}};
    groupFailures[66] = 0x66;
    // An earlier failure leaves an error text behind.
    CloudAppsInstance base(kId);
    OneDriveInstance oneDrive(kId);
    V2CloudAppsInstance v2(kId);
    std::string unused;
    for (Instance* i : std::vector<Instance*>{&base, &oneDrive, &v2}) {
        instances.fail(6, 0x71, "load failed");
        i->getGenericString("x", unused, kCtx);
    }
    // One text stands for all three, since each got the same failure.
    const std::string before = base.getErrorString();
    ASSERT_FALSE(before.empty());
    for (std::int64_t group : {7, 66}) {
        SCOPED_TRACE(group);
        const int want = group == 7 ? 0 : 0x66;
        Ids ids;
        Pairs pairs;
        // The base class asks for group proxies with option 2, while the other two ask for group
        // members.
        EXPECT_EQ(base.getVSAProxyListFromClientGroup(group, ids, kCtx, 2), want);
        EXPECT_EQ(base.getStatus(), want);
        EXPECT_EQ(base.getErrorString(), before);
        EXPECT_EQ(oneDrive.getProxyListFromClientGroup(group, pairs, kCtx, 0), want);
        EXPECT_EQ(oneDrive.getStatus(), want);
        EXPECT_EQ(oneDrive.getErrorString(), before);
        EXPECT_EQ(v2.getProxyListFromClientGroup(group, ids, kCtx, 0), want);
        // The second-generation class has one overload for ids and one for pairs, so the single
        // group-7 member is added twice to each list.
        EXPECT_EQ(v2.getProxyListFromClientGroup(group, pairs, kCtx, 0), want);
        EXPECT_EQ(v2.getErrorString(), before);
        if (group == 7) {
            EXPECT_EQ(ids, Ids({21, 21}));
            EXPECT_EQ(pairs, Pairs({{21, "c21"}, {21, "c21"}}));
        } else {
            EXPECT_TRUE(ids.empty());
            EXPECT_TRUE(pairs.empty());
        }
    }
    const auto calls = sent();
    ASSERT_FALSE(calls.empty());
    // The base class's call comes first and carries its option 2; the next call is the OneDrive
    // members request.
    EXPECT_EQ(calls[0].messageId, kGroupProxiesId);
    EXPECT_EQ(parseGroupRequest(kGroupProxiesId, calls[0].request).option, std::optional<std::int64_t>(2));
    EXPECT_EQ(calls[1].messageId, kGroupMembersId);
}

}  // namespace
