// Configuration policies: the record requests on the service road and the
// association queries that hand the answer text back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "AppMgr/ConfigurationPolicy.h"
#include "AppMgr/appMgrStructDefines.h"
#include "SentFields.h"
#include "ServiceFixture.h"

namespace {

// A distinct non-null context pointer, checked to reach the recorded call unchanged.
void* const kCtx = reinterpret_cast<void*>(0x4d);
// Tag of the name field that namedPolicy sets and the tests read back.
constexpr std::uint32_t kNameTag = 1234567u;

class ConfigurationPolicyTest : public ServiceTestBase {
protected:
    // The base set-up runs first; logging everything afterwards lets the tests search for the xml
    // lines.
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        logEverything();
    }
    // The shared object that the tests call, so its status can carry over from one call to the
    // next.
    ConfigurationPolicy policies;
    std::string err;
};

// Builds a policy with only its name set.
Plx::ConfigurationPolicy namedPolicy(const std::string& name)
{
    Plx::ConfigurationPolicy policy;
    policy.setstring(1, 1, name, policy.getTagID(), kNameTag);
    return policy;
}

TEST_F(ConfigurationPolicyTest, RecordRequestsCarryTheirFieldsAndReturnTheAnswersCode)
{
    struct Case {
        const char* name;
        // Either 161 or 162; it chooses which slot's call records are checked below.
        int slot;
        unsigned long messageId;
        std::function<int(ConfigurationPolicy&)> run;
        std::function<void()> answerWithCode5;  // scripts the slot
        int expected;                           // the get request reads no error element
        // Each triple is handed to fieldSent with the sent request text; every listed field must
        // be found.
        std::vector<std::array<std::uint32_t, 3>> fields;
        long long user;                         // header user, -1 for none
    };
    // These are static so the capture-less run lambdas can reach them; as static locals they
    // outlive the case loop.
    static Plx::ConfigurationPolicy policy = namedPolicy("weekly");
    static YkEntities::ConfigurationPolicyEntity entity;
    static std::vector<Plx::ConfigurationPolicy> out;
    Plx::GenericResp bare;
    // The bare answer carries 5 in field 1, the value the remove case expects back.
    bare.setint64(1, 1, 5, bare.getTagID(), 10268693u);
    // set uses slot 161 with id 369658008, get uses slot 162 with id 382004364, and remove uses
    // slot 161 with id 382597473. Only remove carries a header, naming user 1.
    const std::vector<Case> cases{
        {"set", 161, 369658008u,
         [](ConfigurationPolicy& p) {
             std::string e;
             return p.setConfigurationPolicy(&policy, e, kCtx);
         },
         [&] { answerWith<161>(plxCodeAnswer<Plx::ConfigurationPolicyResp>(5)); }, 5,
         {{1, 1, 7185714u}}, -1},
        {"get", 162, 382004364u,
         [](ConfigurationPolicy& p) {
             std::string e;
             return p.getConfigurationPolicy(&policy, Plx::LIST_PROPERTY_LEVEL_DETAILED, &out, e, kCtx);
         },
         [&] { answerWith<162>(plxCodeAnswer<Plx::GetConfigurationPolicyResp>(5)); }, 0,
         {{1, 1, 7185714u}, {2, 2, 2828975u}}, -1},
        {"remove", 161, 382597473u,
         [](ConfigurationPolicy& p) {
             std::string e;
             return p.removeConfigurationPolicy(&entity, e, kCtx);
         },
         [&] { answerWith<161>(bare); }, 5, {{1, 1, 14174133u}, {0, 0, 13288137u}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        // Scripts the slot's answer before the run, since the operation reads it during the call.
        c.answerWithCode5();
        // A fresh object per case keeps one case's status from affecting the next.
        ConfigurationPolicy object;
        EXPECT_EQ(c.run(object), c.expected);
        EXPECT_EQ(object.getStatus(), 0);  // a returned code is never stored
        EXPECT_EQ(object.getErrorString(), "");
        // Two branches are needed because the slot is a template argument and must be known when
        // compiling.
        auto calls = c.slot == 161 ? backend().calls<AdaptersInterface, 161>()
                                   : backend().calls<AdaptersInterface, 162>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), c.messageId);
        EXPECT_EQ(calls[0].ctx, kCtx);
        const std::string xml = calls[0].arg<std::string>(1);
        // The streamed tag is printed together with the xml, so a missing field is easy to locate.
        for (const auto& f : c.fields) EXPECT_TRUE(fieldSent(xml, f[0], f[1], f[2])) << f[2] << " in " << xml;
        QMMessageBase sent(22, 0);
        ASSERT_EQ(sent.unserialize(xml), 0);
        // set and get send no header (-1); remove adds one naming user 1.
        EXPECT_EQ(headerUser(sent), c.user);
    }
}

TEST_F(ConfigurationPolicyTest, GetAppendsThePoliciesOfTheAnswer)
{
    Plx::ConfigurationPolicy query = namedPolicy("q");
    std::vector<Plx::ConfigurationPolicy> out{namedPolicy("kept")};

    // An answer with no list returns 0 and leaves out with its single "kept" entry.
    answerWith<162>(Plx::GetConfigurationPolicyResp());  // no list
    EXPECT_EQ(policies.getConfigurationPolicy(&query, Plx::LIST_PROPERTY_LEVEL_ALL, &out, err, kCtx), 0);
    ASSERT_EQ(out.size(), 1u);

    Plx::GetConfigurationPolicyResp answer;
    // Two policies in the answer are appended after "kept", in answer order.
    answer.setlistobject(1, 1, std::vector<Plx::ConfigurationPolicy>{namedPolicy("a"), namedPolicy("b")},
                         answer.getTagID(), 10023248u);
    answerWith<162>(answer);
    EXPECT_EQ(policies.getConfigurationPolicy(&query, Plx::LIST_PROPERTY_LEVEL_ALL, &out, err, kCtx), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].getstring(1, 1, out[0].getTagID(), kNameTag), "kept");
    EXPECT_EQ(out[1].getstring(1, 1, out[1].getTagID(), kNameTag), "a");
    EXPECT_EQ(out[2].getstring(1, 1, out[2].getTagID(), kNameTag), "b");
    EXPECT_NE(logText().find("output xml = ["), std::string::npos);

    // An answer that does not decode: its status, stored, and nothing added.
    backend().on<AdaptersInterface, 162>(
        [](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = "<x"; });
    const int result = policies.getConfigurationPolicy(&query, Plx::LIST_PROPERTY_LEVEL_ALL, &out, err, kCtx);
    EXPECT_NE(result, 0);
    EXPECT_EQ(policies.getStatus(), result);
    EXPECT_EQ(out.size(), 3u);
    // The log line reports the raw answer's length of 2 bytes.
    EXPECT_NE(logText().find("Unserialize Failed. Output XML[(2 bytes, not a message: "), std::string::npos);

    // Each of the three record operations rejects a null input with YK_BAD_ARGS.
    EXPECT_EQ(policies.getConfigurationPolicy(nullptr, Plx::LIST_PROPERTY_LEVEL_ALL, &out, err, kCtx), YK_BAD_ARGS);
    EXPECT_EQ(policies.setConfigurationPolicy(nullptr, err, kCtx), YK_BAD_ARGS);
    EXPECT_EQ(policies.removeConfigurationPolicy(nullptr, err, kCtx), YK_BAD_ARGS);
}

TEST_F(ConfigurationPolicyTest, AssociationQueriesHandTheAnswerTextBack)
{
    struct Case {
        const char* name;
        unsigned long messageId;
        // Both association queries share this signature, so one case table drives them.
        int (ConfigurationPolicy::*query)(unsigned long, Plx::ConfigurationPolicyType,
                                          Plx::PLXConfigurationPolicyType, std::string&, void*);
        // The logged label differs between the queries: one is a qualified name, the other a full
        // signature.
        const char* label;
        const char* found;
        const char* failure;
    };
    const Case cases[] = {
        {"subclients", 382273505u, &ConfigurationPolicy::getSubclientsForConfigurationPolicy,
         "ConfigurationPolicy::getSubclientsForConfigurationPolicy",
         "Found subclients associated for configuration policy [<answer/>]",
         "Failed to execute Plx::Tag_GetSubclientsForConfigurationPolicyReq. Input XML ["},
        {"nodes", 372014174u, &ConfigurationPolicy::getNodesAssociatedForConfigurationPolicy,
         "int ConfigurationPolicy::getNodesAssociatedForConfigurationPolicy(long unsigned int, "
         "Plx::ConfigurationPolicyType, Plx::PLXConfigurationPolicyType, std::string&, void*)",
         "Found data access nodes associated for configuration policy [<answer/>]",
         "Failed to execute Plx::Tag_GetNodesAssociatedForConfigurationPolicyReq. Input XML ["},
    };
    // The id sets a bit above 32, so a narrowing on the way would change the value read back from
    // the request.
    const unsigned long policyId = 0x1'0000'0007UL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        // A previous operation's status and text stay in place.
        backend().on<AdaptersInterface, 161>(
            [](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = "<x"; });
        Plx::ConfigurationPolicy policy;
        const int earlier = policies.setConfigurationPolicy(&policy, err, kCtx);
        ASSERT_NE(earlier, 0);

        // Slot 122 answers "<answer/>", which the query must hand back unparsed in its answer
        // string.
        backend().on<AdaptersInterface, 122>(
            [](unsigned long, const std::string&, std::string& response, std::string&, void*) {
                response = "<answer/>";
            });
        std::string answer;
        EXPECT_EQ((policies.*c.query)(policyId, Plx::CONFIGURATION_POLICY_TYPE_JOURNAL,
                                      Plx::PLX_CONFIGURATION_POLICY_DETAIL_EMAIL, answer, kCtx),
                  0);
        EXPECT_EQ(answer, "<answer/>");
        // The status still holds the earlier failure: a successful query neither clears nor sets
        // it.
        EXPECT_EQ(policies.getStatus(), earlier);
        auto calls = backend().calls<AdaptersInterface, 122>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), c.messageId);
        EXPECT_EQ(calls[0].ctx, kCtx);
        const std::string xml = calls[0].arg<std::string>(1);
        // Fields 2 and 3 carry the two policy-type arguments, checked as text here and as values
        // below.
        EXPECT_TRUE(fieldSent(xml, 2, 2, 16498572u)) << xml;
        EXPECT_TRUE(fieldSent(xml, 3, 3, 1816061u)) << xml;
        QMMessageBase sent(22, 0);
        ASSERT_EQ(sent.unserialize(xml), 0);
        // The policy id keeps its 64 bits.
        EXPECT_EQ(sent.getint64(1, sent.getTagID(), 10037741u), static_cast<long long>(policyId));
        EXPECT_EQ(sent.getint64(2, sent.getTagID(), 16498572u), Plx::CONFIGURATION_POLICY_TYPE_JOURNAL);
        EXPECT_EQ(sent.getint64(3, sent.getTagID(), 1816061u), Plx::PLX_CONFIGURATION_POLICY_DETAIL_EMAIL);
        const std::string log = logText();
        EXPECT_NE(log.find(c.label), std::string::npos);
        EXPECT_NE(log.find("APP_ExecuteSP request xml ["), std::string::npos);
        EXPECT_NE(log.find(c.found), std::string::npos);

        // A failed gateway: its status, the request logged, the answer as the
        // gateway left it.
        backend().on<AdaptersInterface, 122>(
            [](unsigned long, const std::string&, std::string& response, std::string&, void*) {
                response = "partial";
                return 0x4711;
            });
        EXPECT_EQ((policies.*c.query)(policyId, Plx::CONFIGURATION_POLICY_TYPE_JOURNAL,
                                      Plx::PLX_CONFIGURATION_POLICY_DETAIL_EMAIL, answer, kCtx),
                  0x4711);
        EXPECT_EQ(answer, "partial");
        EXPECT_EQ(policies.getStatus(), earlier);
        EXPECT_NE(logText().find(c.failure), std::string::npos);
    }
}

}  // namespace
