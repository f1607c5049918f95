// Ad hoc subclient operations: cloning through the XML handler, the
// data-masking policy, the Turbo NAS list and the filer name.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "AppMgr/AdHocInfo.h"
#include "AppMgr/Subclient.h"
#include "AdapterCases.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"

namespace {

// Message ids that cloneSubclientEntity sends through the handler; the fixture keys answers,
// requests and kinds by them.
constexpr std::uint32_t kPropertiesId = 507238087u;
constexpr std::uint32_t kCreateId = 504987424u;
// kInfosField tags the subclient list in a properties answer and the info object in the create
// request; kErrorsField tags the error list.
constexpr std::uint32_t kInfosField = 3792318u;
constexpr std::uint32_t kErrorsField = 13987691u;
// Each error entry holds its code and message under this tag. The next constant places the
// credential inside a stored subclient.
constexpr std::uint32_t kEntityResponseTag = 518941403u;
constexpr std::uint32_t kSecretFieldTag = 1234567u;

// Any non-zero serialise status fails the current test. The text is still returned.
std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serializeUTF8(xml), 0);
    return xml;
}

// A stored subclient as the Ruvadare describes it: its entity, a setting and
// a credential whose password must never reach a log.
App::SubClientInfo subclientInfo()
{
    // The entity holds id 44 and the name "original". The clone test expects the create request to
    // replace these with 0 and "copy" and to keep the setting. The password must appear in that
    // request but never in the log.
    App::SubClientInfo info;
    QMMessageBase& entity = info.getObjectAccessor(true, true, 1, 1, info.getTagID(), 4600302u, 18, 10);
    entity.setint64(0, 0, 44, 316205518u, 10794118u);
    entity.setstring(1, 1, "original", 316205518u, 4977462u);
    info.setstring(7, 7, "setting kept", info.getTagID(), 7777777u);
    Common::UserPassword credential;
    credential.setstring(1, 1, "dbuser", credential.getTagID(), 0x1AFCF6u);
    credential.setstring(2, 5, "s3cret", credential.getTagID(), 0x89BA9Bu);
    info.setObjectAccessor(credential, 9, 9, info.getTagID(), kSecretFieldTag);
    return info;
}

// infos copies of the stored subclient, plus one error entry with code 12 and the given text when
// error is set. With neither, only an unrelated string is set, so the answer parses but holds no
// subclient, which is what the "no properties" case needs.
std::string propertiesAnswer(int infos, const char* error)
{
    App::GetSubClientPropertiesResponse answer;
    auto& list = answer.getlistobject(1, 1, answer.getTagID(), kInfosField, infos > 0);
    for (int i = 0; i < infos; ++i) list.push_back(subclientInfo());
    if (error) {
        App::GenericEntityResponse e;
        e.setint64(3, 6, 12, kEntityResponseTag, 10268693u);
        e.setstring(2, 2, error, kEntityResponseTag, 13334585u);
        answer.getlistobject(2, 2, answer.getTagID(), kErrorsField, true).push_back(e);
    }
    if (infos == 0 && !error) answer.setstring(5, 5, "nothing", answer.getTagID(), 5555555u);
    return xmlOf(answer);
}

// A null code leaves the code field unset. The message is always set, and to empty text when none
// is given, so "create without code" and "create code 0" differ only in that field.
std::string createAnswer(const long long* code, const char* message)
{
    App::CreateSubClientResponse answer;
    QMMessageBase& e = answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 11998273u, 30, 291);
    if (code) e.setint64(3, 6, *code, kEntityResponseTag, 10268693u);
    e.setstring(2, 2, message ? message : "", kEntityResponseTag, 13334585u);
    return xmlOf(answer);
}

// text becomes the handler's response, status is its return value, and errorText is copied into
// the error output only when non-empty. The default is an empty response with status 0.
struct HandlerAnswer {
    HandlerAnswer(std::string t = {}, int s = 0, std::string e = {})
        : text(std::move(t)), status(s), errorText(std::move(e))
    {
    }
    std::string text;
    int status;
    std::string errorText;
};

class AdHocInfoTest : public tb::BackendTest {
protected:
    // answers is keyed by message id. requests keeps the last request text seen for each id, and
    // kinds the first handler argument passed with it.
    std::map<std::uint32_t, HandlerAnswer> answers;
    std::map<std::uint32_t, std::string> requests;
    std::map<std::uint32_t, unsigned long> kinds;

    void SetUp() override
    {
        tb::BackendTest::SetUp();
        serveHandler();
    }
    // The handler answers each message id with its entry of answers.
    void serveHandler()
    {
        // The text argument carries the request in and the response out, so it is recorded before
        // being overwritten. answers[messageId] inserts a default empty, status-0 answer for an id
        // the test did not set.
        backend().on<AdaptersInterface, 140>([this](unsigned long kind, unsigned long id, std::string& text,
                                                    std::string& err, std::string, unsigned long) {
            const auto messageId = static_cast<std::uint32_t>(id);
            requests[messageId] = text;
            kinds[messageId] = kind;
            const HandlerAnswer& a = answers[messageId];
            text = a.text;
            if (!a.errorText.empty()) err = a.errorText;
            return a.status;
        });
    }
    void TearDown() override
    {
        // The debug level goes back to 1, so a test that raised it to 3 does not change the
        // logging of later tests.
        EvDebug::setDebugLevel(1);
        EXPECT_EQ(backend().live(), 0);
        tb::BackendTest::TearDown();
    }
};

TEST_F(AdHocInfoTest, CloneCreatesTheCopyUnderItsNewName)
{
    // Level 3 turns on the request and response log lines checked at the end of the test.
    EvDebug::setDebugLevel(3);
    const long long ok = 0;
    answers[kPropertiesId] = {propertiesAnswer(1, nullptr)};
    answers[kCreateId] = {createAnswer(&ok, "")};
    // The id has a bit above 32 set, and the properties request must carry only its low 32 bits,
    // 5.
    Subclient source(0x1'0000'0005UL);
    AdHocInfo adHoc;
    EXPECT_EQ(adHoc.cloneSubclientEntity(31, &source, "copy", nullptr), 0);
    EXPECT_EQ(adHoc.getStatus(), 0);
    EXPECT_EQ(kinds[kPropertiesId], 31u);
    EXPECT_EQ(kinds[kCreateId], 31u);

    // The properties request names the subclient (entity type 7, the id in
    // 32 bits) and selection 30.
    App::GetSubClientPropertiesRequest asked;
    ASSERT_EQ(asked.unserialize(requests[kPropertiesId]), 0);
    QMMessageBase& entities = asked.getObjectAccessor(true, false, 1, 1, asked.getTagID(), 13163649u, 30, 290);
    auto& list = entities.getlistobject(1, 1, 505284658u, 10347491u, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getint64(0, 311168122u, 12041062u), 7);
    EXPECT_EQ(list[0].getint64(11, 311168122u, 10794118u), 5);
    QMMessageBase& selection = asked.getObjectAccessor(true, false, 2, 2, asked.getTagID(), 14220294u, 30, 181);
    EXPECT_EQ(selection.getint64(5, 512346112u, 2828975u), 30);

    // The create request carries the source's subclient with the new name,
    // id 0 and everything else as it came.
    App::CreateSubClientRequest create;
    ASSERT_EQ(create.unserialize(requests[kCreateId]), 0);
    QMMessageBase& info = create.getObjectAccessor(true, false, 1, 1, create.getTagID(), kInfosField, 30, 27);
    QMMessageBase& entity = info.getObjectAccessor(true, false, 1, 1, 515565913u, 4600302u, 18, 10);
    EXPECT_EQ(entity.getstring(1, 1, 316205518u, 4977462u), "copy");
    EXPECT_TRUE(entity.isSet(0, 316205518u, 10794118u));
    EXPECT_EQ(entity.getint64(0, 316205518u, 10794118u), 0);
    EXPECT_EQ(info.getstring(7, 7, 515565913u, 7777777u), "setting kept");
    // The create request carries the password unchanged, while the log below must show the mask in
    // its place.
    EXPECT_NE(requests[kCreateId].find("s3cret"), std::string::npos);

    // Both level-3 lines are written, without the password.
    const std::string log = logText();
    EXPECT_NE(log.find("Get Subclient properties request response ["), std::string::npos);
    EXPECT_NE(log.find("Request message to create subclient ["), std::string::npos);
    EXPECT_NE(log.find("Successfully created subclient [copy]"), std::string::npos);
    EXPECT_NE(log.find("******"), std::string::npos);
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
}

TEST_F(AdHocInfoTest, CloneFailuresEndWithTheirResultStatusAndText)
{
    // Each case gives the return value, the status left behind, the error text and whether a
    // create request was sent. Handler failures pass their status through. Unparseable XML returns
    // -1 with status 0. A refused create returns -1 with the answer's code, 5, as status.
    const long long refused = 5, ok = 0;
    struct Case {
        const char* name;
        HandlerAnswer properties;
        HandlerAnswer create;
        int expected;
        int status;
        const char* text;
        bool created;
    } cases[] = {
        {"properties error", {propertiesAnswer(1, "no access")}, {}, -1, 0, "no access", false},
        {"no properties", {propertiesAnswer(0, nullptr)}, {}, -1, 0, "No subclient properties returned.", false},
        {"properties handler", {"", 0x99, "handler down"}, {}, 0x99, 0x99, "handler down", false},
        {"properties broken", {"<broken"}, {}, -1, 0, "Failed to unserialize subclient properties XML.", false},
        {"create refused", {propertiesAnswer(1, nullptr)}, {createAnswer(&refused, "exists")}, -1, 5, "exists", true},
        {"create handler", {propertiesAnswer(1, nullptr)}, {"", 0x98, "no room"}, 0x98, 0x98, "no room", true},
        {"create broken", {propertiesAnswer(1, nullptr)}, {"<broken"}, -1, 0,
         "Failed to unserialize CreateSubClientResponse.", true},
        {"create code 0", {propertiesAnswer(1, nullptr)}, {createAnswer(&ok, "fine")}, 0, 0, "", true},
        {"create without code", {propertiesAnswer(1, nullptr)}, {createAnswer(nullptr, "no code")}, 0, 0, "", true},
    };
    EvDebug::setDebugLevel(3);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The handler is registered again after each reset, and requests is cleared so that the
        // count of create requests reflects only this case. answers is overwritten rather than
        // cleared.
        backend().reset();
        serveHandler();
        requests.clear();
        answers[kPropertiesId] = k.properties;
        answers[kCreateId] = k.create;
        Subclient source(44);
        AdHocInfo adHoc;
        EXPECT_EQ(adHoc.cloneSubclientEntity(2, &source, "copy", nullptr), k.expected);
        EXPECT_EQ(adHoc.getStatus(), k.status);
        EXPECT_EQ(adHoc.getErrorString(), k.text);
        EXPECT_EQ(requests.count(kCreateId), k.created ? 1u : 0u);
        EXPECT_EQ(backend().live(), 0);
    }
    EXPECT_EQ(logText().find("s3cret"), std::string::npos);
}

TEST_F(AdHocInfoTest, CloneOfNoSubclientSendsNothing)
{
    // A null source fails with -1 before any message is built, so no request reaches the handler
    // and the status stays 0.
    AdHocInfo adHoc;
    EXPECT_EQ(adHoc.cloneSubclientEntity(2, nullptr, "copy", nullptr), -1);
    EXPECT_EQ(adHoc.getErrorString(), "subclient object is null, cannot perform clone");
    EXPECT_EQ(adHoc.getStatus(), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_NE(logText().find("subclient object is null, cannot perform clone"), std::string::npos);
}

// count policies with the texts "policy 1" to "policy N". With none, only an unrelated field is
// set.
std::string policiesAnswer(int count)
{
    App::GetDataMaskingPoliciesResponse answer;
    auto& list = answer.getlistobject(1, 1, answer.getTagID(), 10023248u, count > 0);
    for (int i = 0; i < count; ++i) {
        QMMessageBase policy(30, 1817, 513000001u, "App_DBDMPolicy");
        policy.setstring(1, 1, "policy " + std::to_string(i + 1), 513000001u, 3333333u);
        list.push_back(policy);
    }
    if (count == 0) answer.setstring(4, 4, "none", answer.getTagID(), 2222222u);
    return xmlOf(answer);
}

TEST_F(AdHocInfoTest, MaskingPolicyAnswers)
{
    struct Case {
        const char* name;
        std::string answer;
        int gatewayStatus;
        int expected;
        const char* policy;  // the first policy's text when copied
        const char* logged;
    } cases[] = {
        {"two policies", policiesAnswer(2), 0, 0, "policy 1", nullptr},
        {"no policies", policiesAnswer(0), 0, 1, nullptr, "Policy detials are not returned from server."},
        {"empty answer", "", 0, 1, nullptr, "failed to get masking policy configuration for policy id [17]"},
        {"broken answer", "<broken", 0, 1, nullptr, "Policy detials are not returned from server."},
        {"failed gateway", "", 0x31, 0x31, nullptr, "error [49]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        backend().reset();
        // Besides answering, the stub checks that the request names entity 17, the id passed to
        // getMaskingPolicyConfig.
        backend().on<AdaptersInterface, 122>([&](unsigned long, const std::string& request, std::string& response,
                                                 std::string&, void*) {
            App::GetDataMaskingPoliciesReq sent;
            EXPECT_EQ(sent.unserialize(request), 0);
            QMMessageBase& entity = sent.getObjectAccessor(true, false, 2, 2, sent.getTagID(), 7185714u, 18, 147);
            EXPECT_EQ(entity.getint64(0, 317513761u, 10037741u), 17);
            response = k.answer;
            return k.gatewayStatus;
        });
        AdHocInfo adHoc;
        App::DBDMPolicy policy;
        policy.setstring(1, 1, "untouched", 513000001u, 3333333u);
        // The return value and the status agree. Every case without policies returns 1, except a
        // failed gateway, whose status is passed through (0x31, logged as 49).
        EXPECT_EQ(adHoc.getMaskingPolicyConfig(17, policy), k.expected);
        EXPECT_EQ(adHoc.getStatus(), k.expected);
        // Only an answer holding policies overwrites the caller's policy, and then with the first
        // one.
        EXPECT_EQ(policy.getstring(1, 1, 513000001u, 3333333u), k.policy ? k.policy : "untouched");
        auto calls = backend().calls<AdaptersInterface, 122>();
        ASSERT_EQ(calls.size(), 1u);
        // One gateway call per request, with this message id as its first argument and no context.
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 513270264u);
        EXPECT_EQ(calls[0].ctx, nullptr);
        if (k.logged) {
            EXPECT_NE(logText().find(k.logged), std::string::npos);
        }
    }
}

TEST_F(AdHocInfoTest, TurboNasListTakesItsRowsRoad)
{
    auto& subclients = tq::opaque<std::list<nasSubClientConf>>();
    std::vector<tq::OpCase> cases = {
        {141, [&](void* c, std::string& ct, std::string& ot) {
             return tq::onFresh<AdHocInfo>(ot, [&](AdHocInfo& a) {
                 return a.GetTurboNASsubClientsUsingProxyClient(0xfffffffeu, subclients, ct, c);
             });
         }, [](const tb::Call& c) { tq::expectArg(c, 0, 0xfffffffeUL); }},
    };
    tq::runOpCases(backend(), cases);
}

TEST_F(AdHocInfoTest, GlobalFilerNameIsNotServed)
{
    AdHocInfo adHoc;
    std::wstring name = L"old";
    // The lookup is not served. It clears the name, leaves YK_NOT_IMPLEMENTED as the status and
    // makes no backend call.
    EXPECT_EQ(adHoc.getGlobalFilerNameFromId(3, name, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(name, L"");
    EXPECT_EQ(adHoc.getStatus(), YK_NOT_IMPLEMENTED);
    EXPECT_TRUE(backend().calls().empty());
}

}  // namespace
