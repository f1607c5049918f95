// Member servers of cloud-app instances, below the classes: the stored text
// of the general cloud properties (pinned), its readers, and the three
// requests to the Ruvadare with their answers and failures.
#include <gtest/gtest.h>

#include "CloudMemberTexts.h"
#include "EvDebug.h"
#include "agents/instances/CloudMemberServers.h"

namespace {

using namespace cloudmember;
using ykservice::Road;

// Only compared, never dereferenced: each request must carry it as its context.
void* const kCtx = reinterpret_cast<void*>(0x5c);
// An id above 32 bits, to catch any cut to 32 bits.
constexpr std::int64_t kBig = 0x1'0000'0007LL;  // an id beyond 32 bits

// ---- The stored text --------------------------------------------------------

// Stored proxy lists outlive this code: the text of a message with a proxy
// client and a member server naming a client and a client group is fixed.
const char* const kGoldenGeneral =
    R"(<App_GeneralCloudProperties><list idx="1" pos="1" tag="7085659">)"
    R"(<msg family="18" type="4" id="305124270"><int idx="0" pos="0" tag="2438726">11</int>)"
    R"(<str idx="1" pos="1" tag="11732214">proxy11</str></msg></list>)"
    R"(<list idx="5" pos="5" tag="2065814"><msg family="30" type="0" id="518332061">)"
    R"(<msg idx="1" pos="1" tag="1242059" family="18" type="46" id="311168122">)"
    R"(<int idx="0" pos="0" tag="12041062">3</int><int idx="17" pos="47" tag="2438726">13</int>)"
    R"(<str idx="18" pos="48" tag="11732214">member13</str>)"
    R"(<int idx="25" pos="73" tag="9057711">7</int></msg></msg></list></App_GeneralCloudProperties>)";

// The member-server request for instance 5 of type 6, with app type 106 and scope 1, exactly as
// built field by field in RequestTextsArePinned.
const char* const kGoldenMemberRequest =
    R"(<App_GetVSMemberServersRequest>)"
    R"(<msg idx="1" pos="1" tag="10347491" family="18" type="46" id="311168122">)"
    R"(<int idx="0" pos="0" tag="12041062">5</int><int idx="11" pos="29" tag="12831888">5</int></msg>)"
    R"(<int idx="2" pos="2" tag="4947740">1</int><int idx="4" pos="4" tag="3804273">106</int>)"
    R"(<int idx="5" pos="5" tag="6111976">6</int></App_GetVSMemberServersRequest>)";
// The answer groupAnswer must produce for a group whose one member is 21 named "c21".
const char* const kGoldenGroupAnswer =
    R"(<App_GetClientGroupMemberListResp><list idx="1" pos="1" tag="2733792">)"
    R"(<msg family="18" type="4" id="305124270"><int idx="0" pos="0" tag="2438726">21</int>)"
    R"(<str idx="1" pos="1" tag="11732214">c21</str></msg></list></App_GetClientGroupMemberListResp>)";

// generalText must produce the stored text byte for byte, and parsing that text and writing it
// again must give the same text back.
TEST(CloudMemberMessages, GeneralPropertiesTextIsPinned)
{
    const std::string text = generalText({{11, "proxy11"}}, {{13, "member13", 7}});
    EXPECT_EQ(text, kGoldenGeneral);
    App::GeneralCloudProperties back;
    ASSERT_EQ(back.unserialize(kGoldenGeneral), 0);
    EXPECT_EQ(textOf(back), text);
}

TEST(CloudMemberMessages, RequestTextsArePinned)
{
    // The member-server request of instance 5 of type 6, and a client-group
    // request for group 9 with option 2.
    App::GetVSMemberServersRequest member;
    // The request's own tag is the parent tag of each top-level field set below.
    const std::uint32_t tag = member.getTagID();
    member.setint64(4, 4, 106, tag, ykTag::kAppTypeId);
    member.setint64(5, 5, 6, tag, ykTag::kCloudInstanceType);
    member.setint64(2, 2, 1, tag, ykTag::kMemberServerScope);
    // The entity sub-message is made through the accessor, and its fields take the generic entity
    // type as parent tag; entity type 5 is what the request tests expect.
    QMMessageBase& entity = member.getObjectAccessor(true, true, 1, 1, tag, ykTag::kEntity, 18, 46);
    entity.setint64(11, 29, 5, ykTag::kGenericEntityType, ykTag::kInstanceId);
    entity.setint64(0, 0, 5, ykTag::kGenericEntityType, ykTag::kEntityType);
    EXPECT_EQ(textOf(member), kGoldenMemberRequest);
    EXPECT_EQ(groupAnswer(kGroupMembersId, {{21, "c21"}}), kGoldenGroupAnswer);
}

// An empty proxyServers element is not an error: it parses to an empty message.
TEST(CloudMemberMessages, AnEmptyProxyElementParsesToAnEmptyMessage)
{
    // The default text of the source-code host instances.
    App::GeneralCloudProperties general;
    EXPECT_EQ(general.unserialize("<App_GeneralCloudProperties><proxyServers/></App_GeneralCloudProperties>"), 0);
    EXPECT_TRUE(general.isEmpty());
    Ids ids = {1};
    // Even with member servers asked for, nothing is appended.
    ykcloud::appendProxyClientIds("<App_GeneralCloudProperties><proxyServers/></App_GeneralCloudProperties>", ids,
                                  true);
    EXPECT_EQ(ids, Ids({1}));
}

// ---- Readers of the stored text ----------------------------------------------

TEST(CloudMemberReaders, ProxyListAndGoogleReaders)
{
    // Each case gives the ids expected with proxies only and with member servers too.
    struct Case {
        const char* what;
        std::string text;
        Ids proxiesOnly, withMembers;
    };
    // Duplicates stay, member servers without a client id or with 0 are skipped, 64-bit ids
    // survive, and broken or foreign text adds nothing.
    const Case cases[] = {
        {"proxies and a member server", generalText({{11, "a"}, {12, "b"}}, {{13, "c", {}}}), {11, 12}, {11, 12, 13}},
        {"duplicates kept", generalText({{11, "a"}, {11, "a"}}, {{11, "a", {}}}), {11, 11}, {11, 11, 11}},
        {"member server without client id or with 0", generalText({}, {{{}, "x", 7}, {0, "y", {}}, {14, "z", {}}}),
         {}, {14}},
        {"64-bit ids", generalText({{kBig, "big"}}, {{kBig + 1, "bigger", {}}}),
         {static_cast<unsigned long>(kBig)}, {static_cast<unsigned long>(kBig), static_cast<unsigned long>(kBig + 1)}},
        {"empty message", generalText({}, {}), {}, {}},
        {"not a message", "<broken", {}, {}},
        {"another message", textOf(App::DataAccessNodes()), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With members false only proxies are read; with true, member servers follow the proxies.
        for (bool members : {false, true}) {
            Ids ids = {99};
            ykcloud::appendProxyClientIds(c.text, ids, members);
            Ids expected = {99};
            const Ids& added = members ? c.withMembers : c.proxiesOnly;
            expected.insert(expected.end(), added.begin(), added.end());
            EXPECT_EQ(ids, expected) << members;
        }
    }
}

// The walker that expands client groups, with groups answered from a table
// (a group listed in failing fails with its status).
struct WalkCase {
    // groupsAsked is the order in which the walker asked for groups; status is the walker's
    // return.
    const char* what;
    std::string text;
    Ids ids;
    std::vector<std::string> names;
    std::vector<std::int64_t> groupsAsked;
    int status;
};

TEST(CloudMemberReaders, GroupExpandingWalk)
{
    // Groups the callback answers, including one with a 64-bit id and member.
    const std::map<std::int64_t, std::vector<std::pair<unsigned long, std::string>>> groups = {
        {7, {{21, "c21"}, {22, "c22"}}}, {8, {{31, "c31"}}}, {kBig, {{kBig + 5, "far"}}}};
    // Groups whose request fails with the given status.
    const std::map<std::int64_t, int> failing = {{66, 0x66}, {67, 0x67}};
    // If any proxy is present, member servers and groups are skipped; groups at 0 or below are
    // never asked; a failure does not stop the walk, and the first failure is the result.
    const WalkCase cases[] = {
        {"proxies win over member servers", generalText({{11, "p11"}, {12, "p12"}}, {{13, "m13", 7}}), {11, 12},
         {"p11", "p12"}, {}, 0},
        {"empty proxies: member servers and groups",
         generalText({}, {{13, "m13", {}}, {{}, "", 7}}, true), {13, 21, 22}, {"m13", "c21", "c22"}, {7}, 0},
        {"a client and its group", generalText({}, {{14, "m14", 7}}), {14, 21, 22}, {"m14", "c21", "c22"}, {7}, 0},
        {"client 0 and no group", generalText({}, {{0, "zero", {}}}), {}, {}, {}, 0},
        {"group 0 and below ask nothing", generalText({}, {{{}, "", 0}, {{}, "", -3}}), {}, {}, {}, 0},
        {"64-bit group and members", generalText({}, {{{}, "", kBig}}), {static_cast<unsigned long>(kBig + 5)},
         {"far"}, {kBig}, 0},
        {"first group fails, second answers: the first failure",
         generalText({}, {{{}, "", 66}, {{}, "", 8}}), {31}, {"c31"}, {66, 8}, 0x66},
        {"two failures: the first one", generalText({}, {{{}, "", 66}, {{}, "", 67}, {15, "m15", {}}}), {15},
         {"m15"}, {66, 67}, 0x66},
        {"only the last fails: earlier members stay", generalText({}, {{{}, "", 8}, {{}, "", 67}}), {31}, {"c31"},
         {8, 67}, 0x67},
        {"not a message", "<App_GeneralCloudProperties", {}, {}, {}, 0},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ids ids = {1};
        std::vector<std::string> names;
        std::vector<std::int64_t> asked;
        // The walker gets the text, a sink for each client and a group callback that returns a
        // status; here the callback fills the same lists, so member and group ids interleave in
        // walk order.
        const int status = ykcloud::walkCloudClients(
            c.text,
            [&](unsigned long id, const std::string& name) {
                ids.push_back(id);
                names.push_back(name);
            },
            [&](unsigned long group) {
                asked.push_back(static_cast<std::int64_t>(group));
                auto f = failing.find(static_cast<std::int64_t>(group));
                if (f != failing.end()) return f->second;
                auto g = groups.find(static_cast<std::int64_t>(group));
                if (g != groups.end())
                    for (const auto& m : g->second) {
                        ids.push_back(m.first);
                        names.push_back(m.second);
                    }
                return 0;
            });
        Ids expected = {1};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(asked, c.groupsAsked);
        EXPECT_EQ(status, c.status);
    }
}

// ---- The requests ------------------------------------------------------------

class CloudMemberRequestTest : public GatewayTest {};

TEST_F(CloudMemberRequestTest, MemberServerRequestCarriesTypeAgentAndInstance)
{
    struct Case {
        unsigned int type;
        std::int64_t appType;
    };
    // App type 134 goes with types 3 and 23 and 106 with the rest; type 0 is still sent.
    for (const Case c : {Case{3, 134}, Case{23, 134}, Case{4, 106}, Case{22, 106}, Case{0, 106}}) {
        SCOPED_TRACE(c.type);
        restart();
        replies[kMemberServersId] = {0, memberAnswer({})};
        Ids ids;
        // Starts at -1 to show the function writes the status.
        int status = -1;
        EXPECT_EQ(ykcloud::requestMemberServerIds(static_cast<unsigned long>(kBig), c.type, ids, kCtx, status), 0);
        EXPECT_EQ(status, 0);
        const auto calls = sent();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].messageId, kMemberServersId);
        EXPECT_EQ(calls[0].ctx, kCtx);
        const MemberRequest r = parseMemberRequest(calls[0].request);
        EXPECT_EQ(r.appType, c.appType);
        EXPECT_EQ(r.instanceType, c.type);
        EXPECT_EQ(r.scope, 1);
        EXPECT_EQ(r.instanceId, kBig);
        EXPECT_EQ(r.entityType, 5);
    }
}

TEST_F(CloudMemberRequestTest, MemberServerAnswers)
{
    struct Case {
        const char* what;
        std::string answer;
        Ids added;
    };
    // Answers add ids in their own order with duplicates kept, and an answer with no record or no
    // list adds nothing yet succeeds.
    const Case cases[] = {
        {"in the answer's order, without client id skipped",
         memberAnswer({{21, "a", {}}, {{}, "no id", 7}, {kBig, "big", {}}, {21, "a", {}}}),
         {21, static_cast<unsigned long>(kBig), 21}},
        {"no record", memberAnswer({}, false), {}},
        {"record without list", memberAnswer({}, true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replies[kMemberServersId] = {0, c.answer};
        Ids ids = {5};
        int status = -1;
        EXPECT_EQ(ykcloud::requestMemberServerIds(9, 4, ids, kCtx, status), 0);
        Ids expected = {5};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(CloudMemberRequestTest, MemberServerFailuresAppendNothingAndAreLogged)
{
    // Level 10 makes the request and answer texts appear in the log.
    EvDebug::setDebugLevel(10);
    // The gateway fails (the reference back end's answer among others).
    for (int failure : {static_cast<int>(YK_NOT_IMPLEMENTED), 0x4321}) {
        replies.clear();
        if (failure != static_cast<int>(YK_NOT_IMPLEMENTED))
            replies[kMemberServersId] = {failure, memberAnswer({{21, "a", {}}})};
        Ids ids = {5};
        int status = 0;
        EXPECT_EQ(ykcloud::requestMemberServerIds(9, 4, ids, kCtx, status), failure);
        EXPECT_EQ(status, failure);
        EXPECT_EQ(ids, Ids({5}));
    }
    std::string log = logText();
    EXPECT_NE(log.find("getMemberServerIds"), std::string::npos);
    EXPECT_NE(log.find("APP_ExecuteSP request xml [<App_GetVSMemberServersRequest"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to execute App::Tag_GetVSMemberServersRequest. Input XML [<App_GetVSMemberServersRequest"),
              std::string::npos);
    EXPECT_NE(log.find("Output xml = ["), std::string::npos);
    // The answer does not decode.
    replies[kMemberServersId] = {0, "<App_GetVSMemberServersResponse"};
    Ids ids = {5};
    int status = 0;
    EXPECT_NE(ykcloud::requestMemberServerIds(9, 4, ids, kCtx, status), 0);
    EXPECT_NE(status, 0);
    EXPECT_EQ(ids, Ids({5}));
    EXPECT_NE(logText().find("Unserialize Failed. Output XML["), std::string::npos);
    EvDebug::setDebugLevel(1);  // the level a process starts with
}

TEST_F(CloudMemberRequestTest, ClientGroupRequestsOfBothKinds)
{
    groups[7] = {{21, "c21"}, {kBig, "big"}};
    struct Case {
        Road road;
        unsigned long id;
        const char* label;
    };
    // Each road goes to its own message id, and the label names the caller in the log.
    for (const Case c : {Case{Road::CloudGroupProxies, kGroupProxiesId, "CloudAppsInstance::getVSAProxyListFromClientGroup"},
                         Case{Road::CloudGroupMembers, kGroupMembersId, "V2CloudAppsInstance::getProxyListFromClientGroup"}}) {
        for (int option : {0, 2}) {
            SCOPED_TRACE(c.label + std::string(" option ") + std::to_string(option));
            restart();
            // The group is filled again after each restart().
            groups[7] = {{21, "c21"}, {kBig, "big"}};
            // Starts with one pair to show members are appended in answer order.
            Pairs got = {{1, "kept"}};
            int status = -1;
            EXPECT_EQ(ykcloud::requestClientGroup(
                          c.road, c.label, 7, option,
                          [&](unsigned long id, const std::string& name) { got.emplace_back(id, name); }, kCtx, status),
                      0);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(got, Pairs({{1, "kept"}, {21, "c21"}, {static_cast<unsigned long>(kBig), "big"}}));
            const auto calls = sent();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].messageId, c.id);
            EXPECT_EQ(calls[0].ctx, kCtx);
            const GroupRequest r = parseGroupRequest(c.id, calls[0].request);
            EXPECT_EQ(r.groupId, 7);
            // Option 0 is left out of the request, while any other option is sent as given.
            EXPECT_EQ(r.option.has_value(), option != 0);
            if (r.option) {
                EXPECT_EQ(*r.option, option);
            }
        }
    }
}

TEST_F(CloudMemberRequestTest, ClientGroupIdKeepsAll64Bits)
{
    groups[kBig] = {{3, "three"}};
    Pairs got;
    int status = -1;
    // The 64-bit group id passes as unsigned long and must reach the request whole.
    EXPECT_EQ(ykcloud::requestClientGroup(Road::CloudGroupMembers, "X::y", static_cast<unsigned long>(kBig), 0,
                                          [&](unsigned long id, const std::string& n) { got.emplace_back(id, n); },
                                          kCtx, status),
              0);
    EXPECT_EQ(got, Pairs({{3, "three"}}));
    EXPECT_EQ(parseGroupRequest(kGroupMembersId, sent().at(0).request).groupId, kBig);
}

TEST_F(CloudMemberRequestTest, ClientGroupFailuresAppendNothingAndAreLogged)
{
    EvDebug::setDebugLevel(10);
    // Builds a sink that appends to the given list through a reference, so the list must outlive
    // the sink.
    const auto sink = [](Pairs& into) {
        return [&into](unsigned long id, const std::string& name) { into.emplace_back(id, name); };
    };
    // The gateway fails.
    groupFailures[7] = 0x55;
    Pairs got;
    int status = 0;
    EXPECT_EQ(ykcloud::requestClientGroup(Road::CloudGroupProxies, "CloudAppsInstance::getVSAProxyListFromClientGroup",
                                          7, 0, sink(got), kCtx, status),
              0x55);
    EXPECT_EQ(status, 0x55);
    EXPECT_TRUE(got.empty());
    // The OneDrive label must appear in the log of this failed request.
    EXPECT_EQ(ykcloud::requestClientGroup(Road::CloudGroupMembers, "OneDriveInstance::getProxyListFromClientGroup", 7,
                                          0, sink(got), kCtx, status),
              0x55);
    std::string log = logText();
    EXPECT_NE(log.find("Failed to execute Plx::Tag_GetVSAClientGroupMemberListReqMsg. Input XML [<App_"),
              std::string::npos) << log;
    EXPECT_NE(log.find("Failed to execute Plx::Tag_GetClientGroupMemberListReqMsg. Input XML [<App_"),
              std::string::npos);
    EXPECT_NE(log.find("OneDriveInstance::getProxyListFromClientGroup"), std::string::npos);
    // An answer without list: nothing, 0.
    groupFailures.clear();
    restart();
    // Replaces the back end's handler so the answer has no list: nothing added, status 0.
    backend().on<AdaptersInterface, 122>([](unsigned long id, const std::string&, std::string& response,
                                            std::string&, void*) { response = groupAnswer(id, {}, false); });
    EXPECT_EQ(ykcloud::requestClientGroup(Road::CloudGroupMembers, "X::y", 7, 0, sink(got), kCtx, status), 0);
    EXPECT_TRUE(got.empty());
    // An answer that does not decode.
    backend().on<AdaptersInterface, 122>(
        [](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = "<x"; });
    EXPECT_NE(ykcloud::requestClientGroup(Road::CloudGroupMembers, "X::y", 7, 0, sink(got), kCtx, status), 0);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(got.empty());
    EXPECT_NE(logText().find("Unserialize Failed. Output XML["), std::string::npos);
    EvDebug::setDebugLevel(1);  // the level a process starts with
}

}  // namespace
